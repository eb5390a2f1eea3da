// The selection pane's contents without windows: the pieces of the locked or current selection as texts, the
// header caption, and a piece fitted to its row.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TDoc;

constexpr int32_t kSelPieceLimit = 100;
extern const char* const kNoSelectedFragments;

struct TSelPanelContent {
    bool empty = true;     // nothing selected and nothing locked: the disabled header alone
    bool locked = false;   // the locked fragments are listed, and several rows may be selected
    std::string caption;
    std::vector<std::wstring> pieces;
};

// Each piece clipped to its first paragraph and to 100 characters; the document's fields are re-indexed first by
// the caller, so the locked fragments are current.
TSelPanelContent SelPanelContentOf(TDoc& doc);
// A piece's row text: trimmed, and when wider than the room cut and ended with "...", never after a space.
std::wstring FitSelPieceText(const std::wstring& text, int32_t room, int32_t (*textWidth)(const std::wstring&));
