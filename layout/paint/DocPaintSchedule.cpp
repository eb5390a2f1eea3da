// When documents paint: at once (Repaint), later from the main window's idle handler (ScheduleRepaint), not
// while painting is held; the full relayout that ends in a repaint; and painting's answers to the services.
#include <windows.h>

#include "document/Doc.h"
#include "document/services/DocViewServices.h"
#include "document/services/ModelLayoutServices.h"
#include "document/shapes/Shape.h"
#include "layout/LayoutWindowServices.h"
#include "layout/paint/DocPaintInternal.h"
#include "layout/view/DocView.h"
#include "layout/pagination/Pagination.h"
#include "layout/paint/Painting.h"

namespace {

bool gPaintingHeld = false;

void SetPaintingHeld(bool held) {
    gPaintingHeld = held;
}

void PaintRanges(TDoc& doc, const TCompoundFragment* ranges) {
    PaintDoc(doc, nullptr, ranges);
}

}  // namespace

namespace docpaint {

bool PaintingHeldEverywhere() {
    return gPaintingHeld;
}

}  // namespace docpaint

// A delay of 0 (or less) makes the document due whatever the tick, even one that has wrapped round.
void ScheduleDocRepaint(TDoc& doc, int32_t delay) {
    TDocView& view = doc.View();
    view.RepaintAtOnce = delay <= 0 ? 1 : 0;
    view.RepaintDueTick = delay > 0 ? GetTickCount() + static_cast<uint32_t>(delay) : 0;
    view.RepaintPending = 1;
}

// Ticks wrap after 49 days: the due tick is reached when the tick is at most half the range past it.
bool IsRepaintDue(const TDoc& doc, uint32_t tick) {
    const TDocView& view = doc.View();
    if (!view.RepaintPending || view.PaintingHeld || gPaintingHeld) return false;
    return view.RepaintAtOnce || static_cast<int32_t>(tick - view.RepaintDueTick) >= 0;
}

// The flag is cleared first, so that a repaint asked for during this one stays pending.
bool RepaintIfDue(TDoc& doc, uint32_t tick) {
    if (!IsRepaintDue(doc, tick)) return false;
    TDocView& view = doc.View();
    view.RepaintPending = 0;
    view.RepaintAtOnce = 0;
    RepaintDoc(doc);
    return true;
}

void ReformatAllDoc(TDoc& doc) {
    const auto window = Answers<TLayoutWindowServices>().windowHandle;
    if (HWND handle = window ? static_cast<HWND>(window(doc)) : nullptr) SendMessageW(handle, WM_CANCELMODE, 0, 0);
    const TDocPaintServices& hooks = Answers<TDocPaintServices>();
    if (doc.EditedHeaderFooter && hooks.leaveHeaderFooterEditing) hooks.leaveHeaderFooterEditing(doc);
    doc.InvalidateAllPars();
    doc.ClearPages();
    doc.LocatePosition(doc.CaretPos, 0);
    {
        TStateFlagScope storeOnly(doc, sfScrollStoreOnly, true);
        const TDocPosRec caret = doc.CaretPos;
        doc.SetCaretPos(caret, 0);
    }
    doc.RequestSpotlightCentering();
    RepaintDoc(doc);
}

void InstallPaintServices() {
    TModelLayoutServices view = Answers<TModelLayoutServices>();
    view.paint = PaintRanges;
    view.repaint = RepaintDoc;
    view.scheduleRepaint = ScheduleDocRepaint;
    view.reformatAll = ReformatAllDoc;
    view.setPaintingHeld = SetPaintingHeld;
    view.addSelectionRect = AddSelectionRect;
    Install<TModelLayoutServices>(view);
}
