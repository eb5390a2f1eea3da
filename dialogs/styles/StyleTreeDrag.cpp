// The drag rides on the tree's hyperlink box, which starts a link drag past the threshold and ends it on
// release; the target is read from the pointer itself at each step, since the box's hot link follows only the
// last move it saw.
#include "dialogs/styles/StyleTreeDrag.h"

#include <windows.h>

#include <algorithm>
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

// A character of the name is looked for whose middle the box itself finds on the name's link.
bool StyleTreePoint(TTreeViewEx& tree, int32_t key, TPoint32& point) {
    THyperBox& box = *tree.Box;
    const int32_t height = box.GetLineHeight();
    const auto& lines = box.Lines();
    for (const auto& link : box.Links()) {
        if (link->LinkId != key) continue;
        for (size_t k = static_cast<size_t>(std::max(0, box.FirstVisibleLine())); k < lines.size(); ++k) {
            const THyperBoxLine& line = *lines[k];
            const auto shown = static_cast<int32_t>(k) - box.FirstVisibleLine();
            const int32_t y = box.TopMargin + shown * height + height / 2;
            int32_t x = THyperBox::LeftMargin() + box.LeftOffset;
            for (int32_t i = 0; i < line.Length; ++i) {
                const int32_t w = line.Widths[static_cast<size_t>(i)];
                const int32_t pos = line.Start + i;
                if (w > 0 && pos > link->MarkStart && pos < link->MarkEnd) {
                    const THyperBoxHLink* hit = box.LinkAt(x + w / 2, y);
                    if (hit && hit->LinkId == key) {
                        point = {x + w / 2, y};
                        return true;
                    }
                }
                x += w;
            }
        }
    }
    return false;
}
