// Re-basing a style by dragging its line in a style tree onto another style's line: the pointer tells at every
// step whether the style under it may become the dragged style's base, and only an allowed drop reaches the
// owner. A drag cancelled on the way (Esc, another window taking the mouse) drops nothing.
#pragma once
#include <cstdint>
#include <functional>

#include "foundation/program/WinAdditions.h"

class TStyleList;
class TTreeViewEx;

// The styles whose indexes the tree's node keys are, as they are at the moment asked (nil: no drops).
using TStyleTreeStyles = std::function<const TStyleList*()>;
using TStyleTreeDrop = std::function<void(int32_t dragged, int32_t target)>;

// Lets the tree's lines be dragged; drop runs only for a drop CanRebase allows.
void EnableStyleTreeDrag(TTreeViewEx& tree, TStyleTreeStyles styles, TStyleTreeDrop drop);
// The style line under the screen point, -1 over an expand box, empty space or outside the tree.
int32_t StyleTreeKeyAt(TTreeViewEx& tree, int32_t screenX, int32_t screenY);

// The registered message a style tree's dialog answers with the point on the name of the style whose display
// name is the global atom wParam, as MAKELONG(x, y) in the dialog's client coordinates, or -1 when that line does
// not show. Programs that drive the dialog from outside (the scenario harness) use it.
constexpr const char* kStyleTreeLinePointMessage = "VelmoranStyleTreeLinePoint";

// The point, in the tree's box, on the middle of the shown name of the style with that key; false when not shown.
bool StyleTreePoint(TTreeViewEx& tree, int32_t key, TPoint32& point);
