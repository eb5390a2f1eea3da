// What the edit-operation dispatcher and end-of-command processing ask of the windows, the command manager,
// the writing tools and the index commands, none of them built yet. A null entry is "not installed"; each
// entry's fallback is stated beside it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "document/DocPos.h"
#include "foundation/Seam.h"

class TCompoundFragment;
class TDoc;
class TShape;

// One index entry of the document: an identity that stays while the entry exists, and where it stands.
struct TIndexEntryPlace {
    intptr_t Id = 0;
    TDocPosRec Pos{};
};

struct TDispatchServices {
    // The command manager's paste-target document (nil after the paste). Fallback: nothing.
    void (*setPasteTarget)(TDoc* doc) = nullptr;
    // The status bar's message is cleared (mode 0). Fallback: nothing.
    void (*clearStatusMessage)() = nullptr;
    // A confirmation the user may switch off under the identifier; true for Yes. Fallback: a Yes/No box.
    bool (*msgBoxOptional)(const std::string& text, int32_t identifier) = nullptr;
    // The document's index entries, rebuilt (the document is paginated to its end first). Fallback: none.
    void (*collectIndexEntries)(TDoc& doc, std::vector<TIndexEntryPlace>& entries) = nullptr;
    // The shape has its place on a page. Fallback: TShape::IsPlaced.
    bool (*shapePlaced)(TDoc& doc, TShape* shape) = nullptr;

    // ---- going to the last edit
    // The place of a last edit made in another document (a drop there), forgotten once taken; false when none is
    // remembered (the fallback).
    bool (*takeLastEdit)(TDoc*& doc, TCompoundFragment*& ranges, int32_t& parIndex, int32_t& charIndex) = nullptr;
    // The document becomes the active one, its window in front (the last edit's, a linked undo's). Fallback:
    // nothing.
    void (*activateDoc)(TDoc& doc) = nullptr;
    // The command manager's caret-marker flag: the caret is drawn with its marker while it is on. Fallback: nothing.
    void (*setCaretMarker)(bool on) = nullptr;
    // The main window rebuilds the active window's caret at its next idle time. Fallback: nothing.
    void (*caretMoved)() = nullptr;
};

// The answers with their fallbacks.
bool MsgBoxOptional(const std::string& text, int32_t identifier);
bool IsShapePlaced(TDoc& doc, TShape* shape);
// Nothing for nil.
void ActivateDoc(TDoc* doc);
