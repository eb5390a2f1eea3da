// The find panel's match highlight: whether it shows, and the exchange the painters make around painting it.
#include "layout/view/FindHighlight.h"

#include <utility>

#include "document/Doc.h"
#include "layout/view/DocView.h"
#include "layout/view/ViewFeatures.h"
#include "layout/view/ViewFeaturesInternal.h"

using namespace features_internal;

bool ShowsFindHighlight(TDoc& doc) {
    if (doc.PrintPreview) return false;
    const TViewFeatureServices& services = Answers<TViewFeatureServices>();
    if (!services.findPageShown || !services.findPageShown()) return false;
    if (!services.findPanelHighlights || !services.findPanelHighlights()) return false;
    const TDocView& view = doc.View();
    if (!view.FindMatchesValid || IsFragmentEmpty(view.FindMatches)) return false;
    return services.isFindScopeDoc && services.isFindScopeDoc(doc);
}

// Without matches only the regions are exchanged: the selection never becomes nil.
void SwapFindHighlight(TDoc& doc) {
    TDocView& view = doc.View();
    if (view.FindMatches) std::swap(doc.Selection, view.FindMatches);
    std::swap(view.Regions.Selection, view.Regions.Alternate[2]);
    doc.SetStateFlag(sfAltSelection, !doc.GetStateFlag(sfAltSelection));
}

// What the last paint showed decides whether the window must lose the highlight.
void ClearFindHighlight(TDoc& doc) {
    TDocView& view = doc.View();
    if (view.FindHighlightShown) ScheduleRepaint(doc, 100);
    view.FindMatchesValid = 0;
}
