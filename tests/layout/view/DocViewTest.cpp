// The view record the layout engine keeps for a document: made on first use, one per document, freed with the
// document before its paragraphs; pooled boxes that outlive their document; and whether the selection is in view,
// which follows the record's scroll position.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

#include "layout/PaginationTestSupport.h"
#include "document/Doc.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/services/DocViewServices.h"
#include "document/ViewDocSupport.h"
#include "document/shapes/Shape.h"
#include "foundation/runtime/Heap.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"
#include "layout/LayoutEngine.h"
#include "layout/LayoutWindowServices.h"

namespace {

// Forty one-line paragraphs on pages with room for a few lines each.
std::unique_ptr<TDoc> PaginatedDoc() {
    auto doc = std::make_unique<TDoc>(true);
    doc->ViewMode = vmPageLayout;
    TPageParamsRec& pp = static_cast<TSection*>(doc->Sections[0])->PageParams;
    pp.PageWidth = pp.PageHeight = 4320;
    pp.LeftMargin = pp.RightMargin = pp.TopMargin = pp.BottomMargin = 720;
    pp.TextWidth = 2880;
    for (int i = 0; i < 40; ++i) {
        TPar* par = i == 0 ? doc->GetPar(0) : new TPar(doc.get());
        par->Format = DefaultParFormat;
        doctest::Append(*par, pagetest::Words(3));
        if (i > 0) doc->AppendPar(par);
    }
    doc->RebuildSectionIndex();
    doc->UpdateSectionPixelMetrics();
    doc->PaginateToEnd();
    return doc;
}

int32_t gWidth = 400, gHeight = 300;
bool FakeClient(TDoc&, bool, int32_t& width, int32_t& height) {
    width = gWidth;
    height = gHeight;
    return true;
}

}  // namespace

TEST(DocView, IsMadeOnFirstUseOncePerDocument) {
    TDoc doc(true), other(true);
    EXPECT_EQ(doc.ViewState.get(), nullptr);  // the model alone never makes one
    const TDoc& asked = doc;
    EXPECT_EQ(asked.GetPageCount(), 0);  // a question through a const document makes it too
    ASSERT_NE(doc.ViewState.get(), nullptr);
    TDocView* view = &doc.View();
    EXPECT_EQ(static_cast<TDocViewState*>(view), doc.ViewState.get());
    doc.PaginateToEnd();
    EXPECT_EQ(&doc.View(), view);  // pagination keeps the record
    EXPECT_EQ(doc.GetPageCount(), view->Pages.Count());
    EXPECT_NE(&other.View(), view);
}

// Pages and lines go back to the heap when the document goes; the current table box goes with the pages while
// the record naming it is being freed. The first round leaves what stays (fonts, pool slots). The handle table's
// free queue takes or gives back a block of its own now and then, as each document's section handle comes and
// goes, but not in two of three rounds in a row: one of three rounds shows the exact balance.
TEST(DocView, FreeingAPaginatedDocumentLeavesNothingBehind) {
    PaginatedDoc().reset();
    TrimLayoutPools();
    int64_t smallest = INT64_MAX;
    for (int round = 0; round < 3; ++round) {
        const int64_t before = HeapAllocatedBytes();
        const int pooledPages = PooledBoxCount(bcPage), pooledBoxes = PooledBoxCount(bcBox);
        {
            std::unique_ptr<TDoc> doc = PaginatedDoc();
            ASSERT_GE(doc->GetPageCount(), 3);
            ASSERT_GT(doc->GetPage(0)->ChildCount(), 0);
            doc->View().CurrentTableBox = doc->GetPage(0)->Child(0);
            EXPECT_GT(HeapAllocatedBytes(), before + 4096);
        }
        EXPECT_EQ(PooledBoxCount(bcPage), pooledPages);  // freed with the document, not pooled
        EXPECT_EQ(PooledBoxCount(bcBox), pooledBoxes);
        TrimLayoutPools();
        smallest = std::min(smallest, std::abs(HeapAllocatedBytes() - before));
    }
    EXPECT_EQ(smallest, 0);
}

// A closed document's lines must not stay pooled for the life of the process, pinning the heap in small
// pieces.
TEST(DocView, ClosingADocumentFreesItsLines) {
    {
        std::unique_ptr<TDoc> doc = PaginatedDoc();
        ASSERT_GE(doc->GetPageCount(), 3);
        ASSERT_GT(doc->GetPar(0)->GetLineCount(), 0);
    }
    EXPECT_EQ(PooledLineCount(), 0);
}

// The pools may be trimmed long after the document of a pooled box is gone: the box names no document.
TEST(DocView, APooledBoxNamesNoDocument) {
    TrimBoxPools();
    TPage* page = nullptr;
    {
        TDoc doc(true);
        doc.View();
        page = NewPage(&doc);
        ReleaseBox(page);
        EXPECT_EQ(page->Doc, nullptr);
    }
    EXPECT_EQ(PooledBoxCount(bcPage), 1);
    TrimBoxPools();
    EXPECT_EQ(PooledBoxCount(bcPage), 0);
}

// A selected shape at 96 to 192 pixels in a window of 400 x 300: in view while any of it shows, by the layout
// engine's answer for its view rectangle and by the fallback without one.
TEST(DocView, ASelectedShapeIsInViewByTheScrollPosition) {
    TLayoutWindowServices window = Answers<TLayoutWindowServices>();
    window.clientSize = FakeClient;
    TSeamScope<TLayoutWindowServices> scope(window);
    TDoc doc(true);
    TShape shape(&doc);
    shape.Rect = TRect{1440, 1440, 2880, 2880};
    doc.SelectedShapes.Add(&shape);
    struct Case {
        int32_t scrollX, scrollY;
        bool inView;
    };
    const Case cases[] = {
        {0, 0, true}, {100, 100, true}, {0, 191, true}, {0, 192, false}, {192, 0, false}, {0, 5000, false},
    };
    const TModelLayoutServices layout = Answers<TModelLayoutServices>();
    for (bool answered : {true, false}) {
        Install<TModelLayoutServices>(answered ? layout : viewtest::WithoutShapeLayout(layout));
        for (const Case& c : cases) {
            doc.View().ScrollX = c.scrollX;
            doc.View().ScrollY = c.scrollY;
            EXPECT_EQ(doc.IsSelectionAllInView(), c.inView) << c.scrollX << "," << c.scrollY << " " << answered;
            EXPECT_EQ(doc.IsSelectionOutOfView(), !c.inView) << c.scrollX << "," << c.scrollY << " " << answered;
        }
    }
    Install<TModelLayoutServices>(layout);
    doc.SelectedShapes.Clear();
}
