// The drag rides on the tree's hyperlink box, which starts a link drag past the threshold and ends it on
// release; the target is read from the pointer itself at each step, since the box's hot link follows only the
// last move it saw.
#include "dialogs/styles/StyleTreeDrag.h"

#include <windows.h>

#include <utility>

#include "dialogs/styles/StyleRebase.h"
#include "framework/panels/HyperBox.h"
#include "framework/panels/TreeViewEx.h"

namespace {

// A node's name link carries its key; its expand box carries the complement, which is no style.
int32_t KeyOfLink(const THyperBoxHLink* link) {
    return link && !link->Disabled && link->LinkId >= 0 ? link->LinkId : -1;
}

int32_t TargetUnderPointer(TTreeViewEx& tree) {
    POINT p{};
    GetCursorPos(&p);
    return StyleTreeKeyAt(tree, p.x, p.y);
}

}  // namespace

int32_t StyleTreeKeyAt(TTreeViewEx& tree, int32_t screenX, int32_t screenY) {
    THyperBox* box = tree.Box;
    if (!box || !box->HandleAllocated()) return -1;
    const TPoint32 client = box->ScreenToClient({screenX, screenY});
    if (client.x < 0 || client.y < 0 || client.x >= box->Width() || client.y >= box->Height()) return -1;
    return KeyOfLink(box->LinkAt(client.x, client.y));
}

void EnableStyleTreeDrag(TTreeViewEx& tree, TStyleTreeStyles styles, TStyleTreeDrop drop) {
    THyperBox* box = tree.Box;
    box->DragEnabled = 1;
    box->OnDragMove = [&tree, styles](THyperBox* source, int32_t& cursor) {
        const TStyleList* list = styles ? styles() : nullptr;
        const int32_t dragged = KeyOfLink(source->PressedLink);
        cursor = list && dragged >= 0 ? RebaseDragCursor(*list, dragged, TargetUnderPointer(tree))
                                      : kRebaseRefusedCursor;
    };
    box->OnDragEnd = [&tree, styles = std::move(styles), drop = std::move(drop)](THyperBox* source) {
        const TStyleList* list = styles ? styles() : nullptr;
        const int32_t dragged = KeyOfLink(source->PressedLink);
        const int32_t target = TargetUnderPointer(tree);
        if (list && dragged >= 0 && CanRebase(*list, dragged, target) && drop) drop(dragged, target);
    };
}
