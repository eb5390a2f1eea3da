// TWinControl: the alignment of children to the sides and the middle of the client area.
//
// For each side in the order top, bottom, left, right, then the middle (client), the visible children
// with that alignment are put in order: the control that asked for the alignment comes first, and
// every other child goes before the first collected child it strictly precedes on that side (a
// smaller Top for the top, a larger bottom edge for the bottom, a smaller Left for the left, a larger
// right edge for the right), else at the end. Each is then placed against the remaining rectangle,
// which shrinks by its size; a client child takes what is left, unless nothing is.
#include <vector>

#include "framework/Geometry.h"
#include "framework/base/WinControl.h"

namespace {

bool Precedes(TAlign side, const TControl* a, const TControl* b) {
    switch (side) {
        case alTop: return a->Top() < b->Top();
        case alBottom: return WrapAdd(a->Top(), a->Height()) > WrapAdd(b->Top(), b->Height());
        case alLeft: return a->Left() < b->Left();
        case alRight: return WrapAdd(a->Left(), a->Width()) > WrapAdd(b->Left(), b->Width());
        default: return false;
    }
}

void Place(TAlign side, TControl* c, TRect& rect) {
    const int32_t rectWidth = WrapSub(rect.right, rect.left);
    const int32_t rectHeight = WrapSub(rect.bottom, rect.top);
    switch (side) {
        case alTop: {
            const int32_t h = c->Height();
            c->SetBounds(rect.left, rect.top, rectWidth < 0 ? c->Width() : rectWidth, h);
            rect.top = WrapAdd(rect.top, c->Height());
            break;
        }
        case alBottom: {
            const int32_t h = c->Height();
            c->SetBounds(rect.left, WrapSub(rect.bottom, h), rectWidth < 0 ? c->Width() : rectWidth, h);
            rect.bottom = WrapSub(rect.bottom, c->Height());
            break;
        }
        case alLeft: {
            const int32_t w = c->Width();
            c->SetBounds(rect.left, rect.top, w, rectHeight < 0 ? c->Height() : rectHeight);
            rect.left = WrapAdd(rect.left, c->Width());
            break;
        }
        case alRight: {
            const int32_t w = c->Width();
            c->SetBounds(WrapSub(rect.right, w), rect.top, w, rectHeight < 0 ? c->Height() : rectHeight);
            rect.right = WrapSub(rect.right, c->Width());
            break;
        }
        case alClient:
            if (rectWidth > 0 && rectHeight > 0) c->SetBounds(rect.left, rect.top, rectWidth, rectHeight);
            break;
        default: break;
    }
}

}  // namespace

void TWinControl::DisableAlign() {
    ++alignLevel_;
}

void TWinControl::EnableAlign() {
    if (alignLevel_ == 0) return;
    if (--alignLevel_ == 0 && (ControlState() & csAlignmentNeeded)) Realign();
}

void TWinControl::AlignControl(TControl* control) {
    if (!handle_ || IsDestroying()) return;
    if (alignLevel_ != 0) {
        SetControlState(ControlState() | csAlignmentNeeded);
        return;
    }
    DisableAlign();
    try {
        AlignControls(control, GetClientRect());
    } catch (...) {
        SetControlState(ControlState() & static_cast<uint16_t>(~csAlignmentNeeded));
        --alignLevel_;
        throw;
    }
    SetControlState(ControlState() & static_cast<uint16_t>(~csAlignmentNeeded));
    EnableAlign();
}

void TWinControl::AlignControls(TControl* control, TRect rect) {
    bool anyAligned = false;
    for (int i = 0; i < ControlCount() && !anyAligned; ++i) anyAligned = GetControl(i)->Align() != alNone;
    if (!anyAligned) return;
    static const TAlign kOrder[] = {alTop, alBottom, alLeft, alRight, alClient};
    std::vector<TControl*> list;
    for (TAlign side : kOrder) {
        list.clear();
        if (control && control->Parent() == this && control->Visible() && control->Align() == side)
            list.push_back(control);
        for (int i = 0; i < ControlCount(); ++i) {
            TControl* c = GetControl(i);
            if (c == control || !c->Visible() || c->Align() != side) continue;
            size_t at = 0;
            while (at < list.size() && !Precedes(side, c, list[at])) ++at;
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), c);
        }
        for (TControl* c : list) Place(side, c, rect);
    }
}
