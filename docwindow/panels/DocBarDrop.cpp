// The document bar's drop target: the COM object that hands the drag's events to the bar.
#include "docwindow/panels/DocBarDrop.h"

#include <windows.h>
#include <ole2.h>

#include "docwindow/panels/DocBar.h"
#include "foundation/program/UnknownOf.h"

// Lets an OLE drag act on the document bar without ever taking the dragged data. The COM object
// passes pointer events to the bar and writes the bar's answer back as the effect.
// TDocBarDragHover keeps what lasts between those events: the allowed effects, the hovered
// document and whether the wait for it runs.
const char* const kDocBarDropNotice =
    "You cannot drop an item onto a document button.\r\rBut if you drag the item over a document button without "
    "releasing the mouse button for about a second, the corresponding document window will be activated and you "
    "can then drag the item into the document window.";

void TDocBarDragHover::Over(TDoc* under, TDoc* active) {
    // DragOver repeats while the pointer rests, so an unchanged document must leave the wait
    // alone. It also keeps a wait that has fired from starting again over the same button.
    if (under == dragOverDoc_) return;
    timerRunning_ = false;
    dragOverDoc_ = under;
    if (under && under != active) timerRunning_ = true;
}

TDoc* TDocBarDragHover::Fire() {
    if (!timerRunning_) return nullptr;
    timerRunning_ = false;
    return dragOverDoc_;
}

uint32_t TDocBarDragHover::Effect(uint32_t keys, bool dragDropOn, bool overButton) const {
    if (!dragDropOn || !overButton || !(allowed_ & (DROPEFFECT_COPY | DROPEFFECT_MOVE))) return DROPEFFECT_NONE;
    const bool ctrlAlone = (keys & MK_CONTROL) && !(keys & MK_SHIFT) && !(keys & MK_ALT);
    // With copy and move both allowed, Ctrl gives copy, while Ctrl+Shift or no key gives move.
    return (allowed_ & DROPEFFECT_MOVE) && !ctrlAlone ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
}

namespace {

class TDocBarDropTarget final : public TUnknownOf<IDropTarget> {
public:
    explicit TDocBarDropTarget(TDocBar& bar) : bar_(bar) {}

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject*, DWORD keys, POINTL at, DWORD* effect) override {
        if (!effect) return E_INVALIDARG;
        *effect = bar_.DragEnterAt(keys, at.x, at.y, *effect);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL at, DWORD* effect) override {
        if (!effect) return E_INVALIDARG;
        *effect = bar_.DragOverAt(keys, at.x, at.y);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override {
        bar_.DragLeft();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject*, DWORD, POINTL, DWORD* effect) override {
        bar_.Dropped();
        // Reporting no effect tells the source that nothing was taken, so a move must not delete
        // the original.
        if (effect) *effect = DROPEFFECT_NONE;
        return S_OK;
    }

private:
    TDocBar& bar_;
};

}  // namespace

IDropTarget* NewDocBarDropTarget(TDocBar& bar) {
    return new TDocBarDropTarget(bar);
}
