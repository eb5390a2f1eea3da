// What the Go To dialog offers and where a typed number leads: the kinds of objects in its list, the object a
// number picks (absolute, or relative with a sign), and the states of its Previous and Go/Next buttons.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The kinds, numbered as the list's item objects.
enum TGoToKind : int32_t {
    gkPage = 0,
    gkSection = 1,
    gkParagraph = 2,
    gkLine = 3,
    gkBookmark = 4,
    gkFootnote = 5,
    gkEndnote = 6,
    gkTable = 7,
};
constexpr int32_t kGoToKindCount = 8;

// The list's item and the prompt above the number box; empty for an unknown kind.
const char* GoToKindItem(int32_t kind);
const char* GoToKindPrompt(int32_t kind);
// The kinds the list shows in a view mode: pages only in page layout.
std::vector<int32_t> GoToKindsIn(uint8_t viewMode);

struct TGoToTarget {
    bool valid = false;
    int32_t index = -1;   // 0-based among the kind's objects
    std::string refusal;  // the number box's own message when not valid
};
// current: the caret's object (-1 for none); count: the kind's objects. Empty text: the next object; "-n" and
// "+n": n objects back or forward, kept within the objects; "n": the n-th, which must exist.
TGoToTarget GoToTargetOf(const std::string& typed, int32_t current, int32_t count);

struct TGoToButtons {
    std::string goCaption;  // "&Go" or "&Next"
    bool goEnabled = false;
    bool previousEnabled = false;
};
TGoToButtons GoToButtonStates(int32_t kind, const std::string& typed, int32_t current, int32_t count);
