// The document window's hit test on a document of about 1,000 Letter pages, scrolled to page 500: the
// question every mouse move asks. Points over the text, in the margins and in the gap above the page, in page
// layout and in normal view.
#include <windows.h>

#include <cstdio>

#include "Bench.h"
#include "BenchHelpers.h"
#include "DocumentBuilder.h"
#include "document/Doc.h"
#include "document/services/DocViewServices.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocHitTest.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"
#include "layout/LayoutEngine.h"
#include "layout/LayoutWindowServices.h"
#include "layout/pagination/Pagination.h"

namespace {

constexpr int32_t kTargetPage = 499;  // page 500
constexpr int kGrid = 20;             // points across and down the window

// A grid of points over the whole window, each asked once per round.
void BenchGrid(TDocForm& form, const char* name) {
    Bench(name, kGrid * kGrid, [&] {
        for (int i = 0; i < kGrid; ++i)
            for (int j = 0; j < kGrid; ++j) {
                TDocHitTestRec rec;
                form.HitTest(i * kBenchClientWidth / kGrid + 3, j * kBenchClientHeight / kGrid + 3, rec, 0);
                gBenchSink = gBenchSink + static_cast<uintptr_t>(rec.Pos.CharIndex);
            }
    });
}

void RunHitTestBenchmarks() {
    InitLayoutEngine();
    const TLayoutWindowServices savedView = Answers<TLayoutWindowServices>();
    TLayoutWindowServices view = savedView;
    view.clientSize = BenchClient;
    Install<TLayoutWindowServices>(view);

    TDoc doc(true);
    docbench::BuildSpacedProse(doc);
    doc.PaginateToEnd();
    std::printf("  (%d pages; window %d x %d)\n", doc.GetPageCount(), kBenchClientWidth, kBenchClientHeight);
    {
        // A window object without a handle: the hit test reads only its document, flags and view rectangle.
        TDocForm form(nullptr);
        form.Doc = &doc;
        form.ViewRect =
            TDocFormRect{0, 0, kBenchClientWidth, kBenchClientHeight, kBenchClientWidth, kBenchClientHeight};
        ScrollViewToPage(doc, kTargetPage);
        BenchGrid(form, "Hit test: a point of page 500 in page layout (20 x 20 grid)");
        RECT r;
        doc.GetPageRect(kTargetPage, r);
        const int32_t x = (r.left + r.right) / 2 - doc.View().ScrollX, y = r.top - 2 - doc.View().ScrollY;
        Bench("Hit test: the gap above page 500", 1000, [&] {
            for (int i = 0; i < 1000; ++i) {
                TDocHitTestRec rec;
                form.HitTest(x, y, rec, 0);
                gBenchSink = gBenchSink + rec.OnPageGap;
            }
        });

        doc.ViewMode = vmNormal;
        doc.InvalidateAllPars();
        doc.ClearPages();
        doc.PaginateToEnd();
        ScrollViewToPage(doc, std::min(kTargetPage, doc.GetPageCount() - 1));
        BenchGrid(form, "Hit test: a point in normal view (20 x 20 grid)");
        form.Doc = nullptr;
    }
    doc.ClearPages();
    Install<TLayoutWindowServices>(savedView);
}

}  // namespace

VELMORAN_BENCH_GROUP("hittest", RunHitTestBenchmarks);
