// Benchmarks of the document window's paint on a document of about 1,000 Letter pages (12 pt prose, 12 pt after
// each paragraph): one dense page at 100 % into the off-screen bitmap; the repaint after scrolling one line (the
// strip that came into view, painted and copied to a window); the page at 400 % and in normal view; and the tint
// of a selection that fills the window.
//
// The window is 840 x 1000 pixels, a Letter page (816 x 1056 at 100 %) nearly filling it. The copy needs a
// display; without one the strip is painted into the bitmap alone.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "Bench.h"
#include "BenchHelpers.h"
#include "DocumentBuilder.h"
#include "document/Doc.h"
#include "document/services/DocViewServices.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "graphics/ServiceBitmap.h"
#include "layout/boxes/Box.h"
#include "layout/LayoutWindowServices.h"
#include "layout/paint/DocPaintInternal.h"
#include "layout/view/DocView.h"
#include "layout/LayoutEngine.h"
#include "layout/pagination/Pagination.h"
#include "layout/paint/Painting.h"

namespace {

constexpr int32_t kTargetPage = 499;  // page 500
HWND gWindow = nullptr;

void* BenchWindow(TDoc&) {
    return gWindow;
}

// The view's top at the page's top, less the gap above it.
// The paint of one view, timed; the invalid region is the whole window each time.
void BenchViewPaint(TDoc& doc, const char* name, long ops) {
    Bench(name, ops, [&] {
        for (long i = 0; i < ops; ++i) PaintDoc(doc, nullptr, nullptr);
    });
}

int32_t LineHeightPixels(TDoc& doc) {
    const TPage* page = doc.GetPage(kTargetPage);
    const TLine* line = page ? page->GetFirstLine(StorySetOf(stMain)) : nullptr;
    return line ? line->GetPixelHeight() : 16;
}

// Scrolling one line down: the window keeps what it showed, moved up, and the strip at the bottom is painted
// and copied. Down and back up by turns, so the view stays on the page.
void BenchScrollRepaint(TDoc& doc) {
    const int32_t line = LineHeightPixels(doc);
    long ops = 200;
    Bench(gWindow ? "Paint: repaint after scrolling one line, strip + copy"
                  : "Paint: repaint after scrolling one line, strip",
          ops, [&] {
              for (long i = 0; i < ops; ++i) {
                  TDocView& view = doc.View();
                  const bool down = i % 2 == 0;
                  view.ScrollY += down ? line : -line;
                  view.Regions.Invalid =
                      down ? CreateRectRgn(0, kBenchClientHeight - line, kBenchClientWidth, kBenchClientHeight)
                           : CreateRectRgn(0, 0, kBenchClientWidth, line);
                  PaintDoc(doc, nullptr, nullptr);
              }
          });
    std::printf("  (strips of %d pixels)\n", line);
}

void BenchFullWindowTint() {
    TServiceBitmap& bitmap = ServiceBitmap();
    HRGN region = CreateRectRgn(0, 0, kBenchClientWidth, kBenchClientHeight);
    const long ops = 100;
    for (int pass : {hpSelection, hpLocked}) {
        const std::string name =
            std::string("Paint: tint of the whole window, ") + (pass == hpSelection ? "selection" : "locked stripes");
        // Text on white: runs of equal pixels, as a page gives them.
        bitmap.FillRect(TRect{0, 0, kBenchClientWidth, kBenchClientHeight}, 0xFFFFFF);
        for (int32_t y = 0; y < kBenchClientHeight; y += 18) bitmap.FillRect(TRect{40, y, kBenchClientWidth - 40, y + 9}, 0);
        Bench(name.c_str(), ops, [&] {
            for (long i = 0; i < ops; ++i)
                docpaint::TintRegion(bitmap, region, 0xEFC999, pass, static_cast<int32_t>(i));
        });
    }
    DeleteObject(region);
}

void RunPaintBenchmarks() {
    InitLayoutEngine();
    const TLayoutWindowServices savedWindow = Answers<TLayoutWindowServices>();
    TLayoutWindowServices window = savedWindow;
    window.clientSize = BenchClient;
    window.windowHandle = BenchWindow;
    window.beginPaint = [](TDoc& doc, TWindowPaint& paint) {
        paint.window = BenchWindow(doc);
        return true;
    };
    Install<TLayoutWindowServices>(window);

    TDoc doc(true);
    docbench::BuildSpacedProse(doc);
    doc.PaginateToEnd();
    std::printf("  (%d pages; window %d x %d; the page and line painters as built at this commit)\n",
                doc.GetPageCount(), kBenchClientWidth, kBenchClientHeight);

    ScrollViewToPage(doc, kTargetPage);
    BenchViewPaint(doc, "Paint: one dense page at 100 % into the bitmap", 200);

    gWindow = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, kBenchClientWidth, kBenchClientHeight, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    if (!gWindow) std::printf("  (no window could be made: the copy is not measured)\n");
    BenchScrollRepaint(doc);
    BenchViewPaint(doc, gWindow ? "Paint: the page at 100 % with the copy to the window" : "Paint: the page again",
                   200);
    if (gWindow) DestroyWindow(gWindow);
    gWindow = nullptr;

    doc.SetZoom(400);
    ScrollViewToPage(doc, kTargetPage);
    BenchViewPaint(doc, "Paint: the page at 400 %", 100);
    doc.SetZoom(100);

    doc.ViewMode = vmNormal;
    doc.InvalidateAllPars();
    doc.ClearPages();
    doc.PaginateToEnd();
    ScrollViewToPage(doc, std::min(kTargetPage, doc.GetPageCount() - 1));
    BenchViewPaint(doc, "Paint: normal view at 100 %", 200);

    BenchFullWindowTint();

    doc.ClearPages();
    Install<TLayoutWindowServices>(savedWindow);
}

}  // namespace

VELMORAN_BENCH_GROUP("paint", RunPaintBenchmarks);
