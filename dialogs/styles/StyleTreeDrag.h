// Re-basing a style by dragging its line in a style tree onto another style's line: the pointer tells at every
// step whether the style under it may become the dragged style's base, and only an allowed drop reaches the
// owner. A drag cancelled on the way (Esc, another window taking the mouse) drops nothing.
#pragma once
#include <cstdint>
#include <functional>

class TStyleList;
class TTreeViewEx;

// The styles whose indexes the tree's node keys are, as they are at the moment asked (nil: no drops).
using TStyleTreeStyles = std::function<const TStyleList*()>;
using TStyleTreeDrop = std::function<void(int32_t dragged, int32_t target)>;

// Lets the tree's lines be dragged; drop runs only for a drop CanRebase allows.
void EnableStyleTreeDrag(TTreeViewEx& tree, TStyleTreeStyles styles, TStyleTreeDrop drop);
// The style line under the screen point, -1 over an expand box, empty space or outside the tree.
int32_t StyleTreeKeyAt(TTreeViewEx& tree, int32_t screenX, int32_t screenY);
