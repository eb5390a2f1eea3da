// The view features' seams: what they ask of the windows and the tools, the helpers they share, and their
// answers installed into the document's view services.
#include "layout/view/ViewFeatures.h"

#include <windows.h>

#include "document/services/DocServices.h"
#include "document/services/DocViewServices.h"
#include "document/services/DocWatcher.h"
#include "document/services/ModelLayoutServices.h"
#include "foundation/program/TickClock.h"
#include "graphics/ServiceBitmap.h"
#include "layout/LayoutWindowServices.h"
#include "layout/view/CollapsedOutline.h"
#include "layout/view/DocView.h"
#include "layout/flow/Flow.h"
#include "layout/pagination/Pagination.h"
#include "layout/paint/Painting.h"
#include "layout/view/SelInstances.h"
#include "layout/view/SplitView.h"
#include "layout/view/Spotlight.h"
#include "layout/view/ViewFeaturesInternal.h"

namespace {

// Joins the view features to the service tables other code calls through. InstallViewFeatures
// publishes the answers, with small adapters here giving them the shape the tables expect. The
// features_internal helpers go the other way and wrap what the features ask of painting, windows
// and watchers; those that fetch an optional service pointer test it first and do nothing when it
// is unset. ReleaseViewFeatures frees what a view owns for these features.
int CollapsedSpanCount(TDoc& doc) {
    return GetCollapsedRangeCount(doc);
}

// An index below zero or past the count returns false and leaves first and last untouched, and the
// span list is indexed only after that check.
bool CollapsedSpanByIndex(TDoc& doc, int index, int32_t& first, int32_t& last) {
    const int count = GetCollapsedRangeCount(doc);
    if (index < 0 || index >= count) return false;
    const TDocView::TCollapsedSpan& span = doc.View().CollapsedSpans[static_cast<size_t>(index)];
    first = span.first;
    last = span.last;
    return true;
}

bool CollapsedSpanOfPar(TDoc& doc, int32_t par, int32_t& first, int32_t& last) {
    GetCollapsedRange(doc, par, first, last);
    return first >= 0;
}

// ToggleSplitView works both ways, so without the test a call on an unsplit window would split it.
void JoinSplitView(TDoc& doc) {
    if (doc.View().SplitOn) ToggleSplitView(doc);
}

bool IsSplit(TDoc& doc) {
    return doc.View().SplitOn != 0;
}

}  // namespace

uint32_t ViewFeatureTick() {
    return TickCount();
}

// The preview is forgotten first, while the instance lists still exist. Each pointer is cleared
// right after its object goes, so the view keeps no pointer to freed memory.
void ReleaseViewFeatures(TDocView& view) {
    ForgetSelInstancesPreview(view);
    ReleaseFragment(view.SelInstances);
    view.SelInstances = nullptr;
    ReleaseFragment(view.ShownInstances);
    view.ShownInstances = nullptr;
    ReleaseFragment(view.HighlightRanges);
    view.HighlightRanges = nullptr;
    ReleaseFragment(view.HighlightSavedSelection);
    view.HighlightSavedSelection = nullptr;
    delete view.OtherPane;
    view.OtherPane = nullptr;
    delete view.PaneBitmap;
    view.PaneBitmap = nullptr;
}

void InstallViewFeatures() {
    // Each table is copied, changed and installed again, so entries that are not assigned here
    // keep their current values.
    TModelLayoutServices docView = Answers<TModelLayoutServices>();
    docView.clearSelInstances = ClearSelInstances;
    docView.collapsedSpanCount = CollapsedSpanCount;
    docView.collapsedSpan = CollapsedSpanByIndex;
    docView.collapsedSpanOfPar = CollapsedSpanOfPar;
    docView.isNoteAnchorCollapsed = IsNoteAnchorCollapsed;
    docView.getSpotlightRange = GetSpotlightRange;
    docView.joinSplitView = JoinSplitView;
    Install<TModelLayoutServices>(docView);

    TViewServices view = Answers<TViewServices>();
    view.findSelInstances = FindSelInstances;
    view.isSplit = IsSplit;
    Install<TViewServices>(view);

    TFlowServices flow = Answers<TFlowServices>();
    flow.isParHidden = IsParHidden;
    Install<TFlowServices>(flow);
}

namespace features_internal {

void Paint(TDoc& doc) {
    PaintDoc(doc, nullptr, nullptr);
}

void Repaint(TDoc& doc) {
    RepaintDoc(doc);
}

void ScheduleRepaint(TDoc& doc, int32_t delay) {
    ScheduleDocRepaint(doc, delay);
}

void RequestUIUpdate() {
    Tell(&TDocWatcher::InterfaceStale, false);
}

void UpdateUI() {
    Tell(&TDocWatcher::InterfaceStale, true);
}

void RelayoutWindow(TDoc& doc) {
    if (Answers<TLayoutWindowServices>().relayoutWindow) Answers<TLayoutWindowServices>().relayoutWindow(doc);
}

void RebuildCaret(TDoc& doc) {
    if (Answers<TLayoutWindowServices>().rebuildCaret) Answers<TLayoutWindowServices>().rebuildCaret(doc);
}

void LeaveHeaderFooterEditing(TDoc& doc) {
    const auto leave = Answers<TDocPaintServices>().leaveHeaderFooterEditing;
    if (doc.EditedHeaderFooter && leave) leave(doc);
}

void InvalidateWindow(TDoc& doc) {
    const auto handle = Answers<TLayoutWindowServices>().windowHandle;
    // InvalidateRect with a null handle would invalidate every window on the desktop, hence the
    // test. FALSE leaves the background unerased.
    if (HWND window = handle ? static_cast<HWND>(handle(doc)) : nullptr) InvalidateRect(window, nullptr, FALSE);
}

bool IsCurrentDoc(TDoc& doc) {
    return Answers<TDocViewServices>().isCurrentDoc && Answers<TDocViewServices>().isCurrentDoc(doc);
}

// The order matters: the list is normalised before SelectionChanged runs, so whatever reacts to
// the change sees the normalised ranges.
void TakeSelection(TDoc& doc, const TCompoundFragment& list) {
    doc.Selection->Assign(list);
    doc.NormalizeSelection();
    doc.SelectionChanged();
}

void RepaginatePane(TDoc& doc) {
    // Holds the flag off until the function returns, so it also covers the pagination at the end.
    TStateFlagScope caretOff(doc, sfCaretFollowsView, false);
    if (doc.ViewMode == vmWeb) {
        doc.View().NormalView.Valid = 0;
        doc.InvalidateAllPars();
        doc.ClearPages();
    }
    doc.PaginateToEnd();
}

}  // namespace features_internal
