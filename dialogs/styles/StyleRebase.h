// Re-basing a style by dragging it onto another in the Styles pane's tree: which drops are allowed, the
// cursor they show, and the drop as one undoable change of the style list.
#pragma once
#include <cstdint>

class TDoc;
class TStyleList;

// The application's cursor table: text dragging where a drop is allowed, no drop elsewhere.
constexpr int32_t kRebaseAllowedCursor = 8;
constexpr int32_t kRebaseRefusedCursor = 7;

// The dragged style may take target as its base: target is another style, not already its base and not
// derived from it (a drop on a descendant would make a loop of bases).
bool CanRebase(const TStyleList& styles, int32_t dragged, int32_t target);
int32_t RebaseDragCursor(const TStyleList& styles, int32_t dragged, int32_t target);
// Makes target the dragged style's base in one eoChangeStyleList step, the dragged style and every style
// derived from it recorded as changed. False, and nothing done, when the drop is not allowed.
bool DropRebase(TDoc& doc, int32_t dragged, int32_t target);
