// The document window's paint: the visible pages, paginated on demand, into the off-screen service bitmap with
// the desk between them and a frame round each; then the spotlight, the highlight tints and the wrap polygon on
// the bitmap's pixels; then the bitmap to the window, whole or only the strips a partial paint repainted.
//
// Paints never nest (one service bitmap, one set of regions per document). A paint asked for while another
// runs is not lost: its area joins the document's invalid region (for the document being painted, the one
// that region becomes when that paint ends) and a repaint is scheduled at once, which the idle handler runs.
//
// Only the invalid region reaches the window (its context is clipped to it), so the desk and page fills and
// the dimming cover the rows of its box alone; the rest of the bitmap may hold anything.
#include <windows.h>

#include <algorithm>
#include <vector>

#include "document/colors/ColorManager.h"
#include "document/Doc.h"
#include "document/services/DocServices.h"
#include "document/services/DocViewInternal.h"
#include "document/services/DocViewServices.h"
#include "document/services/DocWatcher.h"
#include "document/services/ModelLayoutServices.h"
#include "foundation/settings/Options.h"
#include "graphics/ServiceBitmap.h"
#include "layout/boxes/Box.h"
#include "layout/LayoutWindowServices.h"
#include "layout/paint/DocPaintInternal.h"
#include "layout/view/DocView.h"
#include "layout/pagination/Pagination.h"
#include "layout/paint/Painting.h"

using docpaint::TPaintFrame;

namespace {

// The dispatcher's painting flag (0x10) and the document whose paint it marks.
bool gPainting = false;
TDoc* gPaintingDoc = nullptr;

class TPaintingFlag {
public:
    explicit TPaintingFlag(TDoc& doc) {
        gPainting = true;
        gPaintingDoc = &doc;
    }
    ~TPaintingFlag() {
        gPainting = false;
        gPaintingDoc = nullptr;
    }
    TPaintingFlag(const TPaintingFlag&) = delete;
    TPaintingFlag& operator=(const TPaintingFlag&) = delete;
};

HRGN NewRegion(const TRect& rect = TRect{}) {
    return CreateRectRgn(rect.left, rect.top, rect.right, rect.bottom);
}

void DeleteRegion(HRGN__*& region) {
    if (region) DeleteObject(region);
    region = nullptr;
}

// The highlight and partial-repaint regions exist only during a paint; they go on every way out of it.
class TPaintRegionsScope {
public:
    TPaintRegionsScope(TDocView& view, bool partial) : regions_(view.Regions) {
        regions_.Selection = NewRegion();
        for (HRGN__*& alternate : regions_.Alternate) alternate = NewRegion();
        regions_.ShapeFrame = nullptr;
        regions_.Partial = partial ? NewRegion() : nullptr;
    }
    ~TPaintRegionsScope() {
        DeleteRegion(regions_.ShapeFrame);
        for (HRGN__*& alternate : regions_.Alternate) DeleteRegion(alternate);
        DeleteRegion(regions_.Selection);
        DeleteRegion(regions_.Partial);
    }
    TPaintRegionsScope(const TPaintRegionsScope&) = delete;
    TPaintRegionsScope& operator=(const TPaintRegionsScope&) = delete;

private:
    TDocView::TPaintRegions& regions_;
};

// The invalid region goes at the end of every paint; what was asked for meanwhile takes its place.
class TInvalidRegionEnd {
public:
    explicit TInvalidRegionEnd(TDocView& view) : view_(view) {}
    ~TInvalidRegionEnd() {
        DeleteRegion(view_.Regions.Invalid);
        view_.Regions.Invalid = view_.DeferredInvalid;
        view_.DeferredInvalid = nullptr;
    }
    TInvalidRegionEnd(const TInvalidRegionEnd&) = delete;
    TInvalidRegionEnd& operator=(const TInvalidRegionEnd&) = delete;

private:
    TDocView& view_;
};

// The context the bitmap is copied to: the caller's, or the window's own, taken when first needed; either
// clipped to the invalid region until the end.
class TTargetDC {
public:
    // A printer's context (clip nil) is left as it is.
    TTargetDC(HDC given, HWND window, HRGN clip) : dc_(given), window_(window), clip_(clip) {
        if (dc_ && clip_) {
            saved_ = SaveDC(dc_);
            SelectClipRgn(dc_, clip_);
        }
    }
    ~TTargetDC() {
        if (!dc_) return;
        if (window_) {
            SelectClipRgn(dc_, nullptr);
            ReleaseDC(window_, dc_);
        } else if (saved_) {
            RestoreDC(dc_, saved_);
        }
    }
    TTargetDC(const TTargetDC&) = delete;
    TTargetDC& operator=(const TTargetDC&) = delete;

    // Nil without a window (a document painted into the bitmap alone).
    HDC Get() {
        if (!dc_ && window_) {
            dc_ = GetDC(window_);
            if (dc_) SelectClipRgn(dc_, clip_);
        }
        return dc_;
    }

private:
    HDC dc_;
    HWND window_;  // set when the context is the window's own
    HRGN clip_;
    int saved_ = 0;
};

TRect ClientRect(TDoc& doc) {
    return WindowDocumentArea(doc);
}

TRect Intersect(const TRect& a, const TRect& b) {
    TRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (r.left >= r.right || r.top >= r.bottom) r = TRect{};
    return r;
}

TRect RegionBox(HRGN region) {
    RECT box{};
    if (!region || GetRgnBox(region, &box) == NULLREGION) return TRect{};
    return TRect{box.left, box.top, box.right, box.bottom};
}

// Fills on screen go into the bitmap, within the area the paint delivers; printing fills with the brush.
void Fill(HDC printer, const TRect& rect, const TRect& area, int entry) {
    TColorPalette& palette = ColorManager().CurrentPalette();
    if (printer) {
        const RECT r{rect.left, rect.top, rect.right, rect.bottom};
        FillRect(printer, &r, palette.Brush(entry));
    } else {
        const TRect part = Intersect(rect, area);
        if (part.right > part.left) ServiceBitmap().FillRect(part, static_cast<TColorValue>(palette.Color(entry)));
    }
}

// On screen, the desk around the pages in view: its colour goes only where no page's background will go, so
// no pixel is filled twice. False (nothing filled) while a page in view is not laid out yet.
bool FillDesk(TDoc& doc, const TRect& client, const TRect& area, int entry) {
    const TDocView& view = doc.View();
    const int32_t first = doc.GetFirstVisiblePage();
    int32_t last = view.ShowsSinglePage ? first : doc.GetLastVisiblePage();
    if (last >= doc.GetPageCount()) {
        if (!view.FullyPaginated) return false;
        last = doc.GetPageCount() - 1;  // the last row of pages is not full
    }
    const TRect part = Intersect(client, area);
    if (part.right <= part.left) return true;
    HRGN desk = NewRegion(part);
    const int32_t dx = client.left - view.ScrollX, dy = client.top - view.ScrollY;
    for (int32_t i = first; i <= last; ++i) {
        const TRect& bounds = doc.GetPage(i)->ViewBounds;
        HRGN page = CreateRectRgn(bounds.left + dx, bounds.top + dy, bounds.right + dx, bounds.bottom + dy);
        CombineRgn(desk, desk, page, RGN_DIFF);
        DeleteObject(page);
    }
    const DWORD size = GetRegionData(desk, 0, nullptr);
    std::vector<uint8_t> buffer(size);
    auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
    const bool got = size >= sizeof(RGNDATAHEADER) && GetRegionData(desk, size, data) != 0;
    DeleteObject(desk);
    if (!got) {
        Fill(nullptr, client, area, entry);
        return true;
    }
    const auto* rects = reinterpret_cast<const RECT*>(data->Buffer);
    for (DWORD i = 0; i < data->rdh.nCount; ++i)
        Fill(nullptr, TRect{rects[i].left, rects[i].top, rects[i].right, rects[i].bottom}, area, entry);
    return true;
}

void Frame(HDC printer, const TRect& rect, int entry) {
    TColorPalette& palette = ColorManager().CurrentPalette();
    if (printer) {
        const RECT r{rect.left, rect.top, rect.right, rect.bottom};
        FrameRect(printer, &r, palette.Brush(entry));
    } else {
        ServiceBitmap().FrameRect(rect, static_cast<TColorValue>(palette.Color(entry)));
    }
}

void CopyRegion(HDC target, HRGN region) {
    const DWORD size = GetRegionData(region, 0, nullptr);
    if (size < sizeof(RGNDATAHEADER)) return;
    std::vector<uint8_t> buffer(size);
    auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
    if (GetRegionData(region, size, data) == 0) return;
    const auto* rects = reinterpret_cast<const RECT*>(data->Buffer);
    const HDC source = ServiceBitmap().DC();
    for (DWORD i = 0; i < data->rdh.nCount; ++i) {
        const RECT& r = rects[i];
        BitBlt(target, r.left, r.top, r.right - r.left, r.bottom - r.top, source, r.left, r.top, SRCCOPY);
    }
}

// A paint asked for during another: the area joins what must be painted, and the idle handler paints it.
void DeferPaint(TDoc& doc) {
    TDocView& view = doc.View();
    const TRect client = ClientRect(doc);
    if (&doc == gPaintingDoc) {
        // The paint in progress covers its own invalid region and deletes it; this one needs the whole client.
        if (!view.DeferredInvalid) view.DeferredInvalid = NewRegion();
        const HRGN wanted = NewRegion(client);
        CombineRgn(view.DeferredInvalid, view.DeferredInvalid, wanted, RGN_OR);
        DeleteObject(wanted);
    } else if (!view.Regions.Invalid) {
        // Spelt out: a region the window adds before the repaint must not narrow it.
        view.Regions.Invalid = NewRegion(client);
    }
    ScheduleDocRepaint(doc, 0);
}

// One paint; true when it stopped to centre the spotlight band and must run again.
bool PaintOnce(TDoc& doc, HDC dc, const TCompoundFragment* ranges) {
    TDocView& view = doc.View();
    const TDocPaintServices& hooks = Answers<TDocPaintServices>();
    TInvalidRegionEnd invalidEnd(view);
    const TRect client = ClientRect(doc);
    if (!dc && (client.right <= client.left || client.bottom <= client.top)) return false;  // nothing shows

    const HDC printer = dc && doc.Printing ? dc : nullptr;
    const bool spotlight = doc.IsSpotlightActive();
    const bool full = !ranges || spotlight;
    if (full) ranges = nullptr;
    const bool plain = Options().plainDesk;
    const bool normal = doc.ViewMode != vmPageLayout;
    if (spotlight && Answers<TModelLayoutServices>().getSpotlightRange)
        Answers<TModelLayoutServices>().getSpotlightRange(doc, doc.SpotlightRange);
    TPaintRegionsScope regions(view, !full);
    if (!view.Regions.Invalid) view.Regions.Invalid = NewRegion(client);

    if (hooks.applyColorMode) hooks.applyColorMode(doc);
    TServiceBitmap& bitmap = ServiceBitmap();
    bitmap.SetPatternOrigin(view.ScrollX, view.ScrollY);
    TPaintFrame frame;
    frame.client = client;
    frame.rows = printer ? client : Intersect(client, RegionBox(view.Regions.Invalid));
    frame.scrollX = view.ScrollX;
    frame.scrollY = view.ScrollY;

    // Each page's background is filled below; in page layout the desk goes around the pages, elsewhere the
    // pages take the client's own colour and are not filled again.
    const bool desk = full && !normal && !plain && !printer && FillDesk(doc, client, frame.rows, seInterpageSpace);
    if (full && !desk) {
        Fill(printer, client, frame.rows, normal || plain ? sePageBackground : seInterpageSpace);
    } else if (normal) {
        Fill(printer, client, frame.rows, sePageBackground);
    }

    // Drawing starts: the window's drawn caret and feedback go, and it tells its handle and focus.
    TWindowPaint window;
    const auto begin = Answers<TLayoutWindowServices>().beginPaint;
    if (!begin || !begin(doc, window)) window = TWindowPaint{};
    TStateFlagScope noCaretUpdates(doc, sfCaretFollowsView, false);
    TTargetDC target(dc, dc ? nullptr : static_cast<HWND>(window.window), printer ? nullptr : view.Regions.Invalid);

    const int32_t pagesBefore = doc.GetPageCount();
    const int32_t first = doc.GetFirstVisiblePage();
    int32_t last = view.ShowsSinglePage ? first : doc.GetLastVisiblePage();
    for (int32_t i = first; i <= last; ++i) {
        if (i >= doc.GetPageCount()) {
            if (view.FullyPaginated) break;
            doc.Paginate(doc.GetPageCount(), last);
            last = view.ShowsSinglePage ? first : doc.GetLastVisiblePage();
            if (!printer) Tell(&TDocWatcher::StatusChanged);
            if (i >= doc.GetPageCount()) break;
        }
        target.Get();
        TPage* page = doc.GetPage(i);
        const TRect& bounds = page->ViewBounds;
        const int32_t dx = client.left - view.ScrollX, dy = client.top - view.ScrollY;
        const TRect rect{bounds.left + dx, bounds.top + dy, bounds.right + dx, bounds.bottom + dy};
        if (!plain && (!normal || printer)) Fill(printer, rect, frame.rows, sePageBackground);
        page->Paint(printer ? printer : bitmap.DC(), rect.left, rect.top, ranges);
        if (!normal && !plain && full)
            Frame(printer, TRect{rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1}, sePageBorder);
    }

    bool aborted = false;
    if (!printer) {
        if (!full) frame.rows = Intersect(frame.rows, RegionBox(view.Regions.Partial));
        const auto suspended = hooks.spotlightSuspended;
        if (spotlight && !IsDocRangeEmpty(doc.SpotlightRange) && !(suspended && suspended()))
            aborted = docpaint::PaintSpotlight(doc, bitmap, frame);
        if (!aborted) {
            docpaint::TintHighlightSets(doc, bitmap, frame);
            docpaint::DrawWrapPolygon(doc, bitmap, frame);
            if (const HDC to = target.Get()) {
                GdiFlush();
                if (full) {
                    BitBlt(to, client.left, client.top, client.right - client.left, client.bottom - client.top,
                           bitmap.DC(), client.left, client.top, SRCCOPY);
                } else {
                    CopyRegion(to, view.Regions.Partial);
                }
            }
        }
    }

    if (!aborted) {
        if (hooks.applyColorMode)
            if (TDoc* active = ShellActiveDoc()) hooks.applyColorMode(*active);
        if ((view.CaretUpdateAfterPaint || window.caretTaken) && window.focused)
            if (const auto mark = Answers<TLayoutWindowServices>().markCaretPending) mark(doc);
        if (doc.GetPageCount() != pagesBefore) Tell(&TDocWatcher::InterfaceStale, true);
        view.PaintedOnce = 1;
        if (!printer) view.FindHighlightShown = HighlightPassShown(doc, hpFindMatches) ? 1 : 0;
    }
    return aborted;
}

}  // namespace

bool DocPaintInProgress() {
    return gPainting;
}

void PaintDoc(TDoc& doc, HDC__* dc, const TCompoundFragment* ranges) {
    if (gPainting) {
        DeferPaint(doc);
        return;
    }
    bool aborted;
    {
        TPaintingFlag painting(doc);
        aborted = PaintOnce(doc, dc, ranges);
    }
    if (!aborted) return;
    // The view scrolled to centre the spotlight band: everything is painted again where it now stands.
    PaintDoc(doc, nullptr, nullptr);
    if (const auto rebuild = Answers<TLayoutWindowServices>().rebuildCaret) rebuild(doc);
}

void RepaintDoc(TDoc& doc) {
    const TDocView& view = doc.View();
    if (view.PaintingHeld || docpaint::PaintingHeldEverywhere()) return;
    PaintDoc(doc, nullptr, nullptr);
    if (!view.KeepRulers) Tell(&TDocWatcher::RulersStale, doc, rcRepaint);
}

void FreePaintRegions(TDocView& view) {
    TDocView::TPaintRegions& regions = view.Regions;
    DeleteRegion(regions.Invalid);
    DeleteRegion(regions.Selection);
    for (HRGN__*& alternate : regions.Alternate) DeleteRegion(alternate);
    DeleteRegion(regions.ShapeFrame);
    DeleteRegion(regions.Partial);
    DeleteRegion(view.DeferredInvalid);
}
