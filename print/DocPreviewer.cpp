// The previewer's document is a headless one: it has no window, so the view it is painted in is the bitmap, and
// the pages the bitmap covers are painted one by one, as the document window paints the pages in its view.
#include "print/DocPreviewer.h"

#include <windows.h>

#include <algorithm>

#include "document/colors/ColorManager.h"
#include "document/colors/ColorScheme.h"
#include "document/Doc.h"
#include "document/sections/Section.h"
#include "formats/DocOpen.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"
#include "foundation/streams/EncryptionManager.h"
#include "framework/forms/CurrentScreen.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"

namespace {

constexpr int32_t kPageEdge = 20;  // pixels round the page in a bitmap sized for it
constexpr int32_t kFitTextMargin = 40;
constexpr int32_t kMinZoom = 10, kMaxZoom = 500;

// The reading of another encrypted document may be under way (a question it asked runs the message loop):
// the cipher's whole working state is put back, however the load ends.
class TCipherStateKeeper {
public:
    TCipherStateKeeper() : saved_(GetEncryptionManager()) {}
    ~TCipherStateKeeper() { GetEncryptionManager() = saved_; }
    TCipherStateKeeper(const TCipherStateKeeper&) = delete;
    TCipherStateKeeper& operator=(const TCipherStateKeeper&) = delete;

private:
    TEncryptionManager saved_;
};

// A preview shows the page as it prints: no formatting marks and no field shading, whatever the views show.
class TPrintedLookScope {
public:
    TPrintedLookScope() : flags_(Options().viewFlags), shading_(Options().fieldShading) {
        Options().viewFlags &= ~static_cast<uint32_t>(vfFormattingMarks);
        Options().fieldShading = 0;
    }
    ~TPrintedLookScope() {
        Options().viewFlags = flags_;
        Options().fieldShading = shading_;
    }
    TPrintedLookScope(const TPrintedLookScope&) = delete;
    TPrintedLookScope& operator=(const TPrintedLookScope&) = delete;

private:
    uint32_t flags_;
    uint8_t shading_;
};

// A preview's reading says nothing on the status bar: the message there stays as it was.
class TQuietLoad {
public:
    TQuietLoad() : saved_(ShowProgressFlag()) { ShowProgressFlag() = false; }
    ~TQuietLoad() { ShowProgressFlag() = saved_; }
    TQuietLoad(const TQuietLoad&) = delete;
    TQuietLoad& operator=(const TQuietLoad&) = delete;

private:
    bool saved_;
};

void FillEntry(HDC dc, const RECT& rect, int entry) {
    FillRect(dc, &rect, ColorManager().CurrentPalette().Brush(entry));
}

constexpr int32_t kPageViewGap = 10;  // pixels above the first page and beside the pages

// Lays the pages out as far as page i; false when the document has no page i.
bool PageBuilt(TDoc& doc, int32_t i) {
    if (i < doc.GetPageCount()) return true;
    if (doc.View().FullyPaginated) return false;
    doc.Paginate(doc.GetPageCount(), i);
    return i < doc.GetPageCount();
}

}  // namespace

int32_t TextWidthFitZoom(TDoc& doc, int32_t viewWidth) {
    doc.RebuildSectionIndex();
    const int32_t textWidth = TwipsToPixels(doc.MaxPage.TextWidth);
    if (textWidth <= 0) return doc.zoom;
    return std::clamp(MulDiv(viewWidth - kFitTextMargin, 100, textWidth), kMinZoom, kMaxZoom);
}

TDocPreviewer::TDocPreviewer() = default;

TDocPreviewer::~TDocPreviewer() {
    Clear();
}

void TDocPreviewer::Clear() {
    if (!loaded_) return;
    Doc.reset();
    loaded_ = false;
}

bool TDocPreviewer::LoadDocument(const std::string& fileName, int32_t formatId) {
    TDocOpeningOptions options;
    options.Source = 0;
    options.FormatId = formatId;
    options.FileName = fileName;
    Clear();
    Doc = std::make_unique<TDoc>(true);
    Doc->SetStateFlag(sfCopyWithoutAsking, true);
    Doc->SetStateFlag(sfFixedFormat, true);
    {
        TCipherStateKeeper cipher;
        TQuietLoad quiet;
        loaded_ = Doc->Open(options);
    }
    if (!loaded_) Doc.reset();
    return loaded_;
}

void TDocPreviewer::RenderFirstPage(TBitmap& bitmap, bool fit) {
    if (!Doc || Doc->GetParCount() == 0) return;
    TDoc& doc = *Doc;
    if (!fit) {
        const TSection* section = doc.GetPageSectionOfPar(0);
        const int32_t pageWidth = section ? TwipsToPixels(section->PageParams.PageWidth) : 0;
        const int32_t pageHeight = section ? TwipsToPixels(section->PageParams.PageHeight) : 0;
        bitmap.SetSize(std::max(ScreenWidth(), pageWidth + kPageEdge), std::max(ScreenHeight(), pageHeight + kPageEdge));
    }
    const int32_t width = bitmap.GetWidth(), height = bitmap.GetHeight();
    if (width <= 0 || height <= 0) return;

    doc.SetStateFlag(sfCaretFollowsView, false);
    doc.SetStateFlag(sfKeepClientSize, true);
    doc.ZoomMode = fit ? 2 : 0;
    doc.SetZoom(fit ? TextWidthFitZoom(doc, width) : 100);
    doc.ArrangePages();
    doc.SetStateFlag(sfNoInactiveLayer, true);

    HDC dc = bitmap.GetCanvas()->RequireHandle();
    SetHalftoneStretchMode(dc);
    SetBkMode(dc, TRANSPARENT);
    const bool pageLayout = doc.ViewMode == vmPageLayout;
    FillEntry(dc, RECT{0, 0, width, height}, pageLayout ? seInterpageSpace : sePageBackground);
    const TDocView& view = doc.View();
    TPrintedLookScope printedLook;
    for (int32_t i = 0;; ++i) {
        if (i >= doc.GetPageCount()) {
            if (view.FullyPaginated) break;
            doc.Paginate(doc.GetPageCount(), i);
            if (i >= doc.GetPageCount()) break;
        }
        TPage* page = doc.GetPage(i);
        const TRect& bounds = page->ViewBounds;
        if (bounds.top >= height) break;
        if (bounds.left >= width) continue;
        FillEntry(dc, RECT{bounds.left, bounds.top, bounds.right, bounds.bottom}, sePageBackground);
        page->Paint(dc, bounds.left, bounds.top, nullptr);
        if (pageLayout) {
            const RECT frame{bounds.left - 1, bounds.top - 1, bounds.right + 1, bounds.bottom + 1};
            FrameRect(dc, &frame, ColorManager().CurrentPalette().Brush(sePageBorder));
        }
    }
    doc.SetStateFlag(sfFullyPaginated, view.FullyPaginated != 0);
    GdiFlush();
}

// The whole page fits the area: the zoom is the smaller of the two fits, less the gaps round the page.
void TDocPreviewer::PreparePageView(int32_t width, int32_t height, int32_t fixedZoom) {
    if (!Doc) return;
    TDoc& doc = *Doc;
    doc.ViewMode = vmPageLayout;
    doc.RebuildSectionIndex();
    const int32_t pageWidth = TwipsToPixels(doc.MaxPage.PageWidth), pageHeight = TwipsToPixels(doc.MaxPage.PageHeight);
    int32_t zoom = fixedZoom > 0 ? fixedZoom : 100;
    if (fixedZoom <= 0 && pageWidth > 0 && pageHeight > 0)
        zoom = std::min(MulDiv(width - 2 * kPageViewGap, 100, pageWidth),
                        MulDiv(height - 2 * kPageViewGap, 100, pageHeight));
    doc.SetStateFlag(sfCaretFollowsView, false);
    doc.SetStateFlag(sfKeepClientSize, true);
    doc.ZoomMode = fixedZoom > 0 ? 0 : 3;
    doc.SetZoom(std::clamp(zoom, kMinZoom, kMaxZoom));
    doc.ArrangePages();
    doc.SetStateFlag(sfNoInactiveLayer, true);
}

int32_t TDocPreviewer::PaintPageView(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                     int32_t scrollY) {
    if (dc) FillEntry(dc, RECT{left, top, right, bottom}, seInterpageSpace);
    if (!Doc || Doc->GetParCount() == 0 || !PageBuilt(*Doc, 0)) return -1;
    TDoc& doc = *Doc;
    TPrintedLookScope printedLook;
    const TRect first = doc.GetPage(0)->ViewBounds;
    const int32_t dx = left + (right - left - first.Width()) / 2 - first.left;
    const int32_t dy = top + kPageViewGap - first.top - scrollY;
    int saved = 0;
    if (dc) {
        SetHalftoneStretchMode(dc);
        SetBkMode(dc, TRANSPARENT);
        saved = SaveDC(dc);
        IntersectClipRect(dc, left, top, right, bottom);
    }
    int32_t shown = -1;
    for (int32_t i = 0; PageBuilt(doc, i); ++i) {
        TPage* page = doc.GetPage(i);
        const TRect& bounds = page->ViewBounds;
        const RECT at{bounds.left + dx, bounds.top + dy, bounds.right + dx, bounds.bottom + dy};
        if (at.top >= bottom) break;
        if (at.bottom <= top) continue;
        if (shown < 0) shown = i;
        if (!dc) continue;
        FillEntry(dc, at, sePageBackground);
        page->Paint(dc, at.left, at.top, nullptr);
        const RECT frame{at.left - 1, at.top - 1, at.right + 1, at.bottom + 1};
        FrameRect(dc, &frame, ColorManager().CurrentPalette().Brush(sePageBorder));
    }
    if (dc) {
        RestoreDC(dc, saved);
        GdiFlush();
    }
    return shown;
}

int32_t TDocPreviewer::PageViewScrollLimit(int32_t areaHeight) {
    if (!Doc || Doc->GetPageCount() == 0) return 0;
    const TRect first = Doc->GetPage(0)->ViewBounds;
    const TRect last = Doc->GetPage(Doc->GetPageCount() - 1)->ViewBounds;
    return std::max(0, last.bottom - first.top + 2 * kPageViewGap - areaHeight);
}
