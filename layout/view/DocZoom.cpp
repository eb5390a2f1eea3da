// Zoom, fit modes, view modes, print preview and temporary view modes of a document, and the pixel metrics of
// its sections that follow the zoom.
//
// A zoom change keeps in view what was in view: the visible area is remembered in unzoomed units relative to the
// most visible page and brought back at the new zoom once the pages are arranged again.
#include <windows.h>

#include <algorithm>

#include "document/services/DocServices.h"
#include "document/services/DocViewInternal.h"
#include "document/services/DocViewServices.h"
#include "document/services/DocWatcher.h"
#include "document/services/ModelLayoutServices.h"
#include "document/sections/PageParams.h"
#include "document/sections/Section.h"
#include "document/ZoomAnchor.h"
#include "foundation/settings/Options.h"
#include "layout/view/DocView.h"
#include "layout/view/ZoomStep.h"
#include "layout/LayoutWindowServices.h"

using namespace view_internal;

namespace {

constexpr int32_t kMinZoom = 10;
constexpr int32_t kMaxZoom = 500;

int32_t ClampZoom(int32_t percent) {
    return std::clamp(percent, kMinZoom, kMaxZoom);
}

// The rectangle is cleared first, so callers that ignore the result still read zeros when no
// service answers.
bool PageRect(TDoc& doc, int32_t page, RECT& rect) {
    rect = RECT{0, 0, 0, 0};
    return Answers<TModelLayoutServices>().getPageRect && Answers<TModelLayoutServices>().getPageRect(doc, page, rect);
}

void UpdateUI() {
    Tell(&TDocWatcher::InterfaceStale, true);
}

void ReformatAll(TDoc& doc) {
    if (Answers<TModelLayoutServices>().reformatAll) Answers<TModelLayoutServices>().reformatAll(doc);
}

}  // namespace

void TDoc::SetZoom(int32_t percent) {
    ApplyZoom(percent, nullptr);
}

// Returns false when the limits leave the zoom as it is, and then keeps the fit mode too. From 495
// a step of 10 stops at 500; the next step in does nothing.
bool StepZoom(TDoc& doc, bool zoomIn, int32_t step, const TZoomAnchor* anchor) {
    const int32_t target = ClampZoom(zoomIn ? doc.zoom + step : doc.zoom - step);
    if (target == doc.zoom) return false;
    const uint8_t fitBefore = doc.ZoomMode;
    // The fit must be switched off first: ApplyZoom passes its percentage through GetFitZoom,
    // which would replace the target while a fit mode is active.
    doc.SetZoomMode(0);
    doc.ApplyZoom(target, anchor);
    // Leaving a fit changes what the client area holds (the preview's bars, the scroll bars).
    if (fitBefore != 0 && Answers<TLayoutWindowServices>().layoutClientArea)
        Answers<TLayoutWindowServices>().layoutClientArea(doc);
    return true;
}

// The percentage is held to 10..500 on every path, headless documents included: a zoom of 0 would divide by
// zero in every unzoomed conversion.
void TDoc::ApplyZoom(int32_t percent, const TZoomAnchor* anchor) {
    const TDocViewServices& view = Answers<TDocViewServices>();
    const TLayoutWindowServices& window = Answers<TLayoutWindowServices>();
    const TModelLayoutServices& layout = Answers<TModelLayoutServices>();
    TDocView& state = View();
    // The old zoom divides the remembered positions below, so a value of zero or less is replaced
    // by 100.
    const int32_t oldZoom = zoom > 0 ? zoom : 100;
    int32_t page = 0;
    RECT area{0, 0, 0, 0};  // unzoomed; top relative to the page's top when no rectangle was given
    if (!GetStateFlag(sfNoView)) {
        page = layout.mostVisiblePage ? layout.mostVisiblePage(*this) : 0;
        RECT pageRect;
        PageRect(*this, page, pageRect);
        if (anchor) {
            area.left = MulDiv(anchor->docX, 100, oldZoom);
            area.top = MulDiv(anchor->docY, 100, oldZoom);
        } else {
            int32_t width = 0, height = 0;
            if (window.clientSize) window.clientSize(*this, false, width, height);
            area.left = MulDiv(state.ScrollX, 100, oldZoom);
            // With the scroll at 1500, the page's top at 1000 and a zoom of 200, this stores 250.
            // At 100 percent the view then goes to the page's new top plus 250.
            area.top = MulDiv(state.ScrollY - pageRect.top, 100, oldZoom);
            area.right = MulDiv(state.ScrollX + width, 100, oldZoom);
            area.bottom = MulDiv(state.ScrollY + height, 100, oldZoom);
        }
    }
    zoom = ClampZoom(percent);
    // GetFitZoom reads the zoom just set, so it must come after that assignment. Mode 0 keeps the
    // percentage; an active fit computes its own and may request a scroll to the page top.
    if (!GetStateFlag(sfConstructing) && !GetStateFlag(sfHeadless)) zoom = GetFitZoom();
    ZoomX = setZoom = zoom;
    // At 96 dpi a zoom of 150 gives 144 pixels per inch on both axes.
    PixelsPerInchX = PixelsPerInchY = MulDiv(ScreenDpi(), zoom, 100);
    UpdateSectionPixelMetrics();
    if (GetStateFlag(sfNoView)) return;

    if (window.hideCaret) window.hideCaret(*this);
    const int32_t perRowBefore = state.PagesPerRow;
    {
        TStateFlagScope storeOnly(*this, sfScrollStoreOnly, true);
        // In web view the wrap width in twips shrinks as the zoom grows, so a changed zoom needs
        // new line breaks. In the other case arranging the pages is enough.
        if (ViewMode == vmWeb && zoom != oldZoom) {
            TStateFlagScope keepShapes(*this, sfKeepSelectedShapes, true);
            if (layout.invalidateLayout) layout.invalidateLayout(*this, true);
        } else if (layout.arrangePages) {
            layout.arrangePages(*this);
        }
        if (!GetStateFlag(sfKeepScrollOnZoom)) {
            int32_t width = 0, height = 0;
            if (window.clientSize) window.clientSize(*this, false, width, height);
            if (anchor) {
                // The remembered place at the new zoom, on its page as the pages now lie, back under the point.
                RECT pageRect{0, 0, 0, 0};
                if (anchor->page != TZoomAnchor::kNoPage) PageRect(*this, anchor->page, pageRect);
                // An unzoomed offset of 300 at 150 percent lies 450 pixels into the page; with the
                // point 200 pixels into the window, the scroll becomes the page's left plus 250.
                // Without a page the offset counts from the document's origin.
                const int32_t x = pageRect.left + MulDiv(area.left, zoom, 100) - anchor->viewX;
                const int32_t y = pageRect.top + MulDiv(area.top, zoom, 100) - anchor->viewY;
                // The inner max keeps the upper bound from falling below 0 when the document is
                // smaller than the window; std::clamp requires ordered bounds.
                ScrollTo(std::clamp(x, 0, std::max(state.DocWidth - width, 0)),
                         std::clamp(y, 0, std::max(state.DocHeight - height, 0)));
            } else if (GetStateFlag(sfScrollToPageTop)) {
                RECT pageRect;
                PageRect(*this, page, pageRect);
                // GetFitZoom raises this flag for modes 3 and 4. It is cleared here so that it
                // serves one zoom change and later ones keep their place.
                SetStateFlag(sfScrollToPageTop, false);
                ScrollTo(state.ScrollX, pageRect.top - 10);
            } else {
                RECT show;
                // With several pages in a row, before or after the change, the remembered area is
                // not used; the view goes to the caret's page, or to page 0 when no service names
                // one.
                if (perRowBefore > 1 || state.PagesPerRow > 1) {
                    PageRect(*this, layout.caretPage ? layout.caretPage(*this) : 0, show);
                } else {
                    RECT pageRect;
                    PageRect(*this, page, pageRect);
                    show.left = MulDiv(area.left, zoom, 100);
                    show.right = MulDiv(area.right, zoom, 100);
                    show.top = pageRect.top + MulDiv(area.top, zoom, 100);
                    show.bottom = show.top + (MulDiv(area.bottom, zoom, 100) - MulDiv(area.top, zoom, 100));
                }
                // The area's top left corner is the starting value and also the result when no
                // service refines it.
                int32_t x = show.left, y = show.top;
                if (layout.calcScrollToShow) layout.calcScrollToShow(*this, show, x, y);
                ScrollTo(x, y);
            }
        }
    }
    // A zoom chosen in the preview of an open document becomes the default that
    // UseDefaultZoomSettings loads at the next preview.
    if (PrintPreview && view.isOpenDoc && view.isOpenDoc(*this)) {
        Options().defaultZoom = zoom;
        Options().defaultZoomMode = ZoomMode;
    }
    if (GetStateFlag(sfCaretFollowsView) && window.rebuildCaret) window.rebuildCaret(*this);
    RequestSpotlightCentering();
    if (!GetStateFlag(sfNoViewRepaint) && layout.repaint) layout.repaint(*this);
}

// Without a window, or when the largest page is not known yet (no width to divide by), the zoom stays.
int32_t TDoc::GetFitZoom() {
    const TLayoutWindowServices& view = Answers<TLayoutWindowServices>();
    int32_t result = zoom;
    int32_t w = 0, h = 0;
    const bool fresh = (ZoomMode == 3 || ZoomMode == 4) && !GetStateFlag(sfKeepClientSize);
    if (view.clientSize && view.clientSize(*this, fresh, w, h)) {
        RebuildSectionIndex();
        const int32_t pageWidth = TwipsToPixels(MaxPage.PageWidth), pageHeight = TwipsToPixels(MaxPage.PageHeight);
        const int32_t textWidth = TwipsToPixels(MaxPage.TextWidth);
        // Lowers the zoom only if the page would be too tall. For a page 1000 pixels high, a
        // window of 820 and a zoom of 125, 1250 exceeds 800, so the result is 80.
        auto fitHeight = [&](int64_t z) {
            if (pageHeight > 0 && static_cast<int64_t>(pageHeight) * z / 100 > h - 20)
                z = static_cast<int64_t>(h - 20) * 100 / pageHeight;
            return z;
        };
        int64_t z = result;
        if (ViewMode == vmPageLayout) {
            if (ZoomMode == 1 && pageWidth > 0) {
                // A window of 1020 and a page of 800 pixels give 1000 * 100 / 800 = 125.
                z = static_cast<int64_t>(w - 20) * 100 / pageWidth;
            } else if (ZoomMode == 2 && textWidth > 0) {
                z = MulDiv(w - 40, 100, textWidth);
            } else if (ZoomMode == 3 && pageWidth > 0) {
                z = fitHeight(static_cast<int64_t>(w - 20) * 100 / pageWidth);
                SetStateFlag(sfScrollToPageTop, true);
            } else if (ZoomMode == 4 && pageWidth > 0) {
                // Two pages share the width: a window of 1633 and pages of 800 pixels give 1600 *
                // 100 / 1600 = 100.
                z = fitHeight(static_cast<int64_t>(w - 33) * 100 / (2 * static_cast<int64_t>(pageWidth)));
                SetStateFlag(sfScrollToPageTop, true);
            }
        } else if (ViewMode == vmNormal && ZoomMode == 2 && textWidth > 0) {
            const int32_t margin = view.normalViewMargin ? view.normalViewMargin(*this) : 0;
            z = MulDiv(w - ScaleForLargeFont(margin + 48), 100, textWidth);
        }
        // A window smaller than the subtracted borders gives a negative value, which ends at 10.
        // Clamping comes before the cast, so the narrowing cannot lose digits.
        result = static_cast<int32_t>(std::clamp<int64_t>(z, kMinZoom, kMaxZoom));
    }
    return ClampZoom(result);
}

// Stores the settings only; pixel metrics and pages follow when SetZoom is called afterwards, as
// SetPrintPreview does. A mode above 4 becomes 0.
void TDoc::ApplyZoomSettings(int32_t zoomValue, uint8_t zoomMode) {
    zoom = ClampZoom(zoomValue);
    ZoomMode = zoomMode <= 4 ? zoomMode : 0;
}

void TDoc::RestoreZoomSettings() {
    const TDocView& view = View();
    ApplyZoomSettings(view.SavedZoom, view.SavedZoomMode);
}

// Saves the current settings before overwriting them, for RestoreZoomSettings. There is one saved
// pair, so a second call before restoring would replace it.
void TDoc::UseDefaultZoomSettings() {
    TDocView& view = View();
    view.SavedZoom = zoom;
    view.SavedZoomMode = ZoomMode;
    ApplyZoomSettings(Options().defaultZoom, Options().defaultZoomMode);
}

// A mode outside the three views is ignored: it would index past the views everywhere.
void TDoc::SetViewMode(uint8_t mode) {
    if (mode == ViewMode || mode > vmWeb) return;
    ViewMode = mode;
    (FormatId == ffPlainText ? Options().defaultTextViewMode : Options().defaultViewMode) = mode;
    {
        // The flags cover the window's relayout only; ApplyZoom, for one, skips its repaint while
        // sfNoViewRepaint is set.
        TStateFlagScope a(*this, sfScrollStoreOnly, true), b(*this, sfKeepClientSize, true),
            c(*this, sfNoViewRepaint, true);
        if (Answers<TLayoutWindowServices>().relayoutWindow) Answers<TLayoutWindowServices>().relayoutWindow(*this);
    }
    if (EditedHeaderFooter) {
        ReformatAll(*this);
    } else {
        TStateFlagScope keepShapes(*this, sfKeepSelectedShapes, true);
        ReformatAll(*this);
    }
    UpdateUI();
}

// Preview forces page-layout view without making it the user's default view.
void TDoc::SetPrintPreview(bool on) {
    // Entering twice must stop here, or the preview's own view mode, scroll and zoom would
    // overwrite the saved ones.
    if ((PrintPreview != 0) == on) return;
    const TDocViewServices& view = Answers<TDocViewServices>();
    const TLayoutWindowServices& window = Answers<TLayoutWindowServices>();
    const TModelLayoutServices& layout = Answers<TModelLayoutServices>();
    TDocView& state = View();
    if (layout.joinSplitView) layout.joinSplitView(*this);
    if (layout.setPaintingHeld) layout.setPaintingHeld(true);
    PushStateFlagOn(sfScrollStoreOnly);
    PushStateFlagOn(sfNoViewRepaint);
    if (on) {
        state.PreviewSavedViewMode = ViewMode;
        state.PreviewScrollX = state.ScrollX;
        state.PreviewScrollY = state.ScrollY;
        PrintPreview = 1;
        UseDefaultZoomSettings();
        SetZoom(zoom);
        if (ViewMode != vmPageLayout || Options().previewReformat) {
            ViewMode = vmPageLayout;
            ReformatAll(*this);
        }
    } else {
        // Cleared before SetZoom, because ApplyZoom would otherwise store the restored document
        // zoom as the preview's default.
        PrintPreview = 0;
        RestoreZoomSettings();
        SetStateFlag(sfNormalWidthStale, true);
        SetZoom(zoom);
        if (state.PreviewSavedViewMode != ViewMode || Options().previewReformat) {
            // A saved mode outside the known views falls back to page layout.
            ViewMode = state.PreviewSavedViewMode <= vmWeb ? state.PreviewSavedViewMode : uint8_t{vmPageLayout};
            ReformatAll(*this);
        }
    }
    PopStateFlag();
    if (window.layoutClientArea) window.layoutClientArea(*this);
    if (layout.arrangePages) layout.arrangePages(*this);
    if (on) {
        if (view.updateFieldsForPreview) view.updateFieldsForPreview(*this, Options().previewUpdateFields);
    } else {
        // Scrolling back waits until the pages are arranged, since SetZoom has moved the scroll
        // position in between.
        ScrollTo(state.PreviewScrollX, state.PreviewScrollY);
    }
    UpdateUI();
    PopStateFlag();
    if (layout.setPaintingHeld) layout.setPaintingHeld(false);
    if (layout.repaint) layout.repaint(*this);
}

// Pushes six state flags in two groups, two before the mode changes and four after.
// EndTempViewMode pops them in the same groups, so a flag added here needs its count changed
// there.
void TDoc::BeginTempViewMode(uint8_t mode) {
    TDocView& view = View();
    view.TempViewMode = ViewMode;
    view.TempScrollX = view.ScrollX;
    view.TempScrollY = view.ScrollY;
    PushStateFlagOn(sfKeepClientSize);
    PushStateFlagOn(kFlagTempView);
    if (mode <= vmWeb) ViewMode = mode;
    PushStateFlagOn(sfScrollStoreOnly);
    PushStateFlagOn(sfKeepClientSize);
    PushStateFlagOn(sfNoViewRepaint);
    PushStateFlagOff(sfCaretFollowsView);
    if (Answers<TModelLayoutServices>().invalidateLayout) Answers<TModelLayoutServices>().invalidateLayout(*this, false);
    SetStateFlag(sfTempViewMode, true);
}

// The scroll position comes back only when the work in between left no page to lay out again.
void TDoc::EndTempViewMode(bool restore) {
    if (!GetStateFlag(sfTempViewMode)) return;
    TDocView& state = View();
    const TModelLayoutServices& view = Answers<TModelLayoutServices>();
    if (restore) {
        ViewMode = state.TempViewMode;
        if (view.invalidateLayout) view.invalidateLayout(*this, false);
    }
    // Drops the inner four flags; the outer two stay on while the scroll position and caret are
    // restored.
    PopStateFlags(4);
    const TPostActions* post = PostActions[0];
    if (restore && (!post || post->FirstDirtyPage == kNoDirtyPage)) {
        state.ScrollX = state.TempScrollX;
        state.ScrollY = state.TempScrollY;
        if (view.paginateToEnd) view.paginateToEnd(*this);
        if (view.relocateCaret) view.relocateCaret(*this);
    }
    PopStateFlags(2);
    SetStateFlag(sfTempViewMode, false);
}

// ApplyZoom calls this just before its repaint, so the request is already set when painting
// starts.
void TDoc::RequestSpotlightCentering() {
    if (IsSpotlightActive() && (Options().spotlightFlags & 0x40)) SetStateFlag(sfCentreSpotlight, true);
}
