// The four highlight sets of a paint: each collects its rectangles into a region of its own, so that the window
// painter can tint each set in its own pattern.
#include <windows.h>

#include <utility>

#include "document/Doc.h"
#include "document/DocPos.h"
#include "foundation/settings/Options.h"
#include "graphics/DrawUtils.h"
#include "graphics/ServiceBitmap.h"
#include "layout/view/DocView.h"
#include "layout/view/FindHighlight.h"
#include "layout/paint/Painting.h"
#include "layout/view/SelInstances.h"

namespace {

TCompoundFragment*& PassRanges(TDoc& doc, int pass) {
    TDocView& view = doc.View();
    switch (pass) {
        case hpLocked:
            return doc.LockedRanges;
        case hpInstances:
            return view.SelInstances;
        default:
            return view.FindMatches;
    }
}

}  // namespace

void AddSelectionRect(TDoc& doc, const TRect& rect) {
    TDocView& view = doc.View();
    if (!view.Regions.Selection) return;
    const TServiceBitmap& bitmap = ServiceBitmap();
    TRect clipped{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, bitmap.Width()),
                  std::min(rect.bottom, bitmap.Height())};
    if (clipped.left >= clipped.right || clipped.top >= clipped.bottom) return;
    if ((view.HighlightStep == 3 || view.HighlightStep == 5) && !view.HighlightSuspended) {
        clipped.left -= 2;
        clipped.top -= 2;
        clipped.right += 2;
        clipped.bottom += 2;
    }
    AddRectToRgn(clipped, reinterpret_cast<HRGN>(view.Regions.Selection));
}

void SwapHighlightPass(TDoc& doc, int pass) {
    if (pass <= hpSelection || pass >= kHighlightPasses) return;
    // The instances stand in for the selection less the selected instance; the find matches have their own rule.
    if (pass == hpInstances) return SwapSelInstances(doc);
    if (pass == hpFindMatches) return SwapFindHighlight(doc);
    TDocView& view = doc.View();
    std::swap(doc.Selection, PassRanges(doc, pass));
    std::swap(view.Regions.Selection, view.Regions.Alternate[pass - 1]);
}

bool HighlightPassShown(TDoc& doc, int pass) {
    switch (pass) {
        case hpSelection:
            return true;
        case hpLocked:
            return doc.ShowsLockedRanges();
        case hpInstances:
            return ShowsSelInstances(doc);
        default:
            return ShowsFindHighlight(doc);
    }
}
