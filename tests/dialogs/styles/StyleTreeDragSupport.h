// Drags in a style tree with the real pointer and real mouse messages: the press on one style's name, the
// moves that start the drag and reach the other style's name, then the release (or a cancelled drag).
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>

#include "dialogs/styles/StyleTreeDrag.h"
#include "framework/base/WndProcObject.h"
#include "framework/panels/HyperBox.h"
#include "framework/panels/TreeViewEx.h"

namespace styletest {

// The client point of the box over the name of the style with that key; {-1, -1} when its line is not shown.
inline TPoint32 PointOfStyle(TTreeViewEx& tree, int32_t key) {
    TPoint32 point{-1, -1};
    StyleTreePoint(tree, key, point);
    return point;
}

// The first tree in the window or below it.
inline TTreeViewEx* FindStyleTree(HWND top) {
    TTreeViewEx* found = nullptr;
    auto visit = [&found](HWND window) {
        if (!found) found = dynamic_cast<TTreeViewEx*>(FindControl(window));
    };
    visit(top);
    EnumChildWindows(
        top,
        [](HWND child, LPARAM param) -> BOOL {
            (*reinterpret_cast<decltype(visit)*>(param))(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&visit));
    return found;
}

// How the drag ends: released, or cancelled first (another window taking the mouse, Alt+Tab).
enum class TDragEnd { Drop, CancelMode };

// Drags the style's name onto the other's; the cursor shown over the target.
inline int32_t DragStyle(TTreeViewEx& tree, int32_t dragged, int32_t target, TDragEnd end = TDragEnd::Drop) {
    HWND box = tree.Box->Handle();
    auto at = [box](TPoint32 p, UINT message, WPARAM keys) {
        POINT screen{p.x, p.y};
        ClientToScreen(box, &screen);
        SetCursorPos(screen.x, screen.y);
        SendMessageA(box, message, keys, MAKELPARAM(p.x, p.y));
    };
    const TPoint32 from = PointOfStyle(tree, dragged);
    at(from, WM_MOUSEMOVE, 0);
    at(from, WM_LBUTTONDOWN, MK_LBUTTON);
    // The drag starts on the first move past the threshold; the line under the pointer is read afresh at the
    // next, after the press has selected the dragged style.
    at({from.x, from.y + 1}, WM_MOUSEMOVE, MK_LBUTTON);
    at({from.x + 8, from.y + 8}, WM_MOUSEMOVE, MK_LBUTTON);
    const TPoint32 to = PointOfStyle(tree, target);
    at(to, WM_MOUSEMOVE, MK_LBUTTON);
    const int32_t cursor = tree.Box->Cursor();
    if (end == TDragEnd::CancelMode) SendMessageA(box, WM_CANCELMODE, 0, 0);
    at(to, WM_LBUTTONUP, 0);
    return cursor;
}

}  // namespace styletest
