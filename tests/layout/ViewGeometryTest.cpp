// View geometry: pages arranged in rows in the window, hidden white space, strips, estimated slots, visible
// pages, scrolling by moving the window contents, the normal-view width, and relaying out one edited paragraph.
//
// At 100 % and 96 dots per inch the fixture's pages (4320 twips square) are 288 pixels square.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "PaginationTestSupport.h"
#include "document/services/ModelLayoutServices.h"
#include "document/tables/TableRow.h"
#include "layout/view/DocView.h"
#include "layout/LayoutWindowServices.h"

namespace viewgeometrytest {

namespace {

using pagetest::PageFixture;
using pagetest::Words;

constexpr int32_t kPagePx = 288;

int32_t gWindowWidth = 1000, gWindowHeight = 600;
bool FakeClient(TDoc&, bool, int32_t& w, int32_t& h) {
    w = gWindowWidth;
    h = gWindowHeight;
    return true;
}

int gRepaints = 0;
void CountRepaint(TDoc&) {
    ++gRepaints;
}

uint32_t gDisplayFlags = 0;
uint32_t FakeDisplayFlags() {
    return gDisplayFlags;
}

HWND gWindow = nullptr;
void* FakeWindow(TDoc&) {
    return gWindow;
}
bool gSplit = false;
bool FakeSplit(TDoc&) {
    return gSplit;
}

class ViewGeometryTest : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        gWindowWidth = 1000;
        gWindowHeight = 600;
        gRepaints = 0;
        gDisplayFlags = 0;
        TLayoutWindowServices view = Answers<TLayoutWindowServices>();
        view.clientSize = FakeClient;
        Install<TLayoutWindowServices>(view);
        TModelLayoutServices layout = Answers<TModelLayoutServices>();
        layout.repaint = CountRepaint;
        Install<TModelLayoutServices>(layout);
        TViewServices q = Answers<TViewServices>();
        q.displayFlags = FakeDisplayFlags;
        Install<TViewServices>(q);
    }

    RECT PageRect(int i) {
        RECT r;
        doc->GetPageRect(i, r);
        return r;
    }

    void Arrange(uint8_t zoomMode) {
        doc->ZoomMode = zoomMode;
        doc->ArrangePages();
    }

    static std::string Str(const RECT& r) {
        return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
               std::to_string(r.bottom);
    }
};

TEST_F(ViewGeometryTest, PagesPerRowFollowTheWindowAndTheZoomMode) {
    AddLines(45);  // five pages
    Paginate();
    ASSERT_EQ(doc->GetPageCount(), 5);
    struct Case {
        int32_t window;
        uint8_t zoomMode;
        int32_t perRow;
        int32_t firstX;  // of page 0
    } cases[] = {
        {1000, 0, 3, (1000 - 3 * 298 + 10) / 2},
        {2000, 0, 5, (2000 - 5 * 298 + 10) / 2},
        {600, 0, 1, (600 - 298 + 10) / 2},
        {100, 0, 1, (308 - 298 + 10) / 2},  // the document is at least one page wide
        {2000, 1, 1, (2000 - 298 + 10) / 2},
        {2000, 3, 1, (2000 - 298 + 10) / 2},
    };
    for (const Case& c : cases) {
        gWindowWidth = c.window;
        Arrange(c.zoomMode);
        EXPECT_EQ(doc->View().PagesPerRow, c.perRow) << c.window << "/" << int(c.zoomMode);
        EXPECT_EQ(PageRect(0).left, c.firstX) << c.window << "/" << int(c.zoomMode);
        EXPECT_EQ(PageRect(0).top, 10);
        EXPECT_EQ(PageRect(0).right - PageRect(0).left, kPagePx);
        const int rows = (5 + c.perRow - 1) / c.perRow;
        EXPECT_EQ(doc->View().DocHeight, std::max(10 + rows * (kPagePx + 10), gWindowHeight));
        if (c.perRow > 1) {
            EXPECT_EQ(PageRect(1).left, PageRect(0).left + kPagePx + 10);
        }
    }
}

// Two-page zoom: the first page stands alone on the right of the first row, pages 2 and 3 side by side below.
TEST_F(ViewGeometryTest, TwoPageZoomStartsWithTheFirstPageOnTheRight) {
    AddLines(25);
    Paginate();
    gWindowWidth = 1000;
    Arrange(4);
    EXPECT_EQ(doc->View().PagesPerRow, 2);
    const int32_t x0 = (1000 - 2 * 298 + 10) / 2;
    EXPECT_EQ(Str(PageRect(0)), Str(RECT{x0 + 298, 10, x0 + 298 + kPagePx, 10 + kPagePx}));
    EXPECT_EQ(Str(PageRect(1)), Str(RECT{x0, 308, x0 + kPagePx, 308 + kPagePx}));
    EXPECT_EQ(Str(PageRect(2)), Str(RECT{x0 + 298, 308, x0 + 298 + kPagePx, 308 + kPagePx}));
    doc->View().ScrollY = 0;
    EXPECT_EQ(doc->GetFirstVisiblePage(), 0);
    EXPECT_EQ(doc->GetLastVisiblePage(), 2);
}

// With white space hidden a page shows its text area and 100 twips around it, rows stand 2 pixels apart, the
// header and footer go, and a page without text takes no room at all.
TEST_F(ViewGeometryTest, HiddenWhiteSpaceShowsOnlyTheTextAreas) {
    AddLines(24);
    AddSectionBreak("end", sbOddPage);  // page 4 (index 3) stays empty
    AddLines(3);
    AddHeaderFooter(Section(0), hfOddHeader, "head");
    Paginate();
    ASSERT_EQ(PageMap(), "0-9 10-19 20-24 - 25-27");
    gDisplayFlags = dfHideWhiteSpace;
    gWindowWidth = 400;
    Arrange(0);
    const int32_t cut = 720 - kCompactMargin;  // the body starts at the top margin
    EXPECT_EQ(doc->GetPage(0)->CompactOffset, cut);
    EXPECT_EQ(doc->GetPage(0)->HeaderBox, nullptr);
    EXPECT_EQ(PageRect(0).top, 5);
    const int32_t height0 = doc->TwipsToPixelsY(3600 + kCompactMargin - cut);
    EXPECT_EQ(PageRect(0).bottom - PageRect(0).top, height0);
    EXPECT_EQ(PageRect(1).top, 5 + height0 + kHiddenWhiteSpaceGap);
    // The empty page: -2 pixels cancel the gap, so the next page stands where it would have.
    EXPECT_EQ(PageRect(3).bottom - PageRect(3).top, -kHiddenWhiteSpaceGap);
    EXPECT_EQ(PageRect(4).top, PageRect(3).top);
    // The last page of a finished document runs down to its full height.
    EXPECT_EQ(PageRect(4).bottom - PageRect(4).top, doc->TwipsToPixelsY(4320 - cut));
    EXPECT_EQ(doc->View().DocHeight, std::max<int32_t>(PageRect(4).bottom + 5, gWindowHeight));
    // The children's view rectangles move up with the cut.
    const TBox* set = doc->GetPage(0)->Child(0);
    EXPECT_EQ(set->ViewBounds.top, doc->TwipsToPixelsY(720) - doc->TwipsToPixelsY(cut));
}

TEST_F(ViewGeometryTest, NormalViewStripsAdjoinAtTheMargin) {
    doc->ViewMode = vmNormal;
    AddLines(12);
    Paginate();
    ASSERT_EQ(doc->GetPageCount(), 1);
    Arrange(0);
    int32_t margin = 0, text = 0, wrap = 0;
    doc->CalcNormalViewWidth(margin, text, wrap);
    const RECT r = PageRect(0);
    EXPECT_EQ(r.top, 10);
    EXPECT_EQ(r.left, doc->TwipsToPixelsX(margin));
    // The strip runs from its first content to its last, one pixel shorter.
    EXPECT_EQ(r.bottom - r.top, doc->TwipsToPixelsY(12 * 276 + 48) - 1);
    gDisplayFlags = dfCentredNormalView;
    Arrange(0);
    EXPECT_EQ(PageRect(0).left, (1000 - doc->TwipsToPixelsX(2 * margin + text)) / 2);
}

// Every box's view rectangles, page after page.
void CollectViewRects(const TBox& box, std::string& out) {
    const TRect& v = box.ViewBounds;
    const TRect& i = box.ViewInsets;
    out += std::to_string(v.left) + "," + std::to_string(v.top) + "," + std::to_string(v.right) + "," +
           std::to_string(v.bottom) + "/" + std::to_string(i.left) + "," + std::to_string(i.top) + " ";
    for (int k = 0; k < box.ChildCount(); ++k) CollectViewRects(*box.Child(k), out);
}

// A pagination from a later page re-arranges the view: the pages before it that keep their slots keep their
// boxes' view rectangles, and every page ends as an arrangement from scratch places it.
TEST_F(ViewGeometryTest, ArrangingAfterAPaginationFromALaterPageMatchesAFullArrangement) {
    struct Case {
        const char* name;
        uint8_t viewMode;
        uint8_t zoomMode;
        uint32_t displayFlags;
    } cases[] = {
        {"page layout, several pages a row", vmPageLayout, 0, 0},
        {"two-page zoom", vmPageLayout, 4, 0},
        {"white space hidden", vmPageLayout, 1, dfHideWhiteSpace},
        {"one page a row", vmPageLayout, 1, 0},
    };
    // The view rectangles, then the rows and the extent.
    auto arrangement = [this] {
        std::string out;
        for (int i = 0; i < doc->GetPageCount(); ++i) CollectViewRects(*doc->GetPage(i), out);
        const TDocView& view = doc->View();
        out += "| rows";
        for (int i = 0; i < view.RowTops.Count(); ++i) out += " " + std::to_string(view.RowTops.IntAt(i));
        out += " | last " + std::to_string(view.LastRow) + " height " + std::to_string(view.DocHeight) + " width " +
               std::to_string(view.DocWidth) + " estimated " + std::to_string(view.LastEstimatedPage);
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        doc->ViewMode = c.viewMode;
        doc->ZoomMode = c.zoomMode;
        gDisplayFlags = c.displayFlags;
        AddLines(30);
        TPar* grown = Add(Words(40));  // on page 4
        AddLines(30);
        AddHeaderFooter(Section(0), hfOddHeader, "head");
        Paginate();
        ASSERT_GE(doc->GetPageCount(), 6);
        const TPage* kept = doc->GetPage(1);
        grown->SetContent(nullptr, 0);
        doctest::Append(*grown, Words(80));
        grown->ContentChanged();
        grown->ResetLayout(false, 0);
        doc->Paginate(2, 0x7FFFFFFF);
        ASSERT_EQ(doc->GetPage(1), kept);
        const std::string incremental = arrangement();
        doc->ArrangePages();
        EXPECT_EQ(arrangement(), incremental);
        // A pagination that stops short of the end leaves estimated slots after its pages, placed alike.
        grown->ResetLayout(false, 0);
        doc->Paginate(3, 4);
        const std::string partial = arrangement();
        doc->ArrangePages();
        EXPECT_EQ(arrangement(), partial);
        TearDown();
    }
}

// Until the document is finished the slots after the built pages take the last page's size, as far down as the
// extent already reached, so the scrollable height never shrinks meanwhile.
TEST_F(ViewGeometryTest, SlotsAfterTheBuiltPagesAreEstimated) {
    AddLines(35);
    gWindowWidth = 400;
    gWindowHeight = 300;
    Paginate();
    const int32_t fullHeight = doc->View().DocHeight;
    ASSERT_EQ(fullHeight, 10 + 4 * 298);
    doc->Paginate(1, 1);
    ASSERT_EQ(doc->GetPageCount(), 2);
    EXPECT_FALSE(doc->View().FullyPaginated);
    EXPECT_EQ(doc->View().DocHeight, fullHeight);
    EXPECT_EQ(doc->View().LastEstimatedPage, 3);
    EXPECT_EQ(PageRect(2).top, 10 + 2 * 298);
    EXPECT_EQ(PageRect(2).bottom - PageRect(2).top, kPagePx);
    EXPECT_EQ(Str(PageRect(9)), Str(PageRect(3)));
    EXPECT_EQ(doc->View().LastRow, 3);
}

TEST_F(ViewGeometryTest, VisiblePagesFollowTheScrollPosition) {
    AddLines(35);
    gWindowWidth = 400;
    gWindowHeight = 300;
    Paginate();
    struct Case {
        int32_t scroll;
        int32_t first, last, most;
    } cases[] = {
        {0, 0, 0, 0},
        {250, 0, 1, 1},    // page 1 covers the window best
        {308, 1, 2, 1},    // page 1 lies wholly inside; two pixels of page 2 show below it
        {600, 1, 2, 2},
        {5000, 3, 3, 3},   // past the end: the last row
    };
    for (const Case& c : cases) {
        doc->View().ScrollY = c.scroll;
        EXPECT_EQ(doc->GetFirstVisiblePage(), c.first) << c.scroll;
        EXPECT_EQ(doc->GetLastVisiblePage(), c.last) << c.scroll;
        EXPECT_EQ(doc->GetMostVisiblePage(), c.most) << c.scroll;
    }
}

// A scroll shorter than 17/20 of the window moves the window's contents; a longer one, or any in a split view,
// repaints.
TEST_F(ViewGeometryTest, ShortScrollsMoveTheWindowContents) {
    gWindow = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(gWindow, nullptr);
    TViewServices q = Answers<TViewServices>();
    q.isSplit = FakeSplit;
    Install<TViewServices>(q);
    TLayoutWindowServices window = Answers<TLayoutWindowServices>();
    window.windowHandle = FakeWindow;
    Install<TLayoutWindowServices>(window);
    AddLines(60);
    gWindowHeight = 300;
    Paginate();
    struct Case {
        bool split;
        int32_t to;
        int repaints;
    } cases[] = {{false, 254, 0}, {false, 0, 0}, {false, 255, 1}, {false, 1000, 1}, {true, 900, 1}};
    for (const Case& c : cases) {
        gSplit = c.split;
        gRepaints = 0;
        doc->ScrollToY(c.to);
        EXPECT_EQ(doc->View().ScrollY, c.to);
        EXPECT_EQ(gRepaints, c.repaints) << c.to;
    }
    gRepaints = 0;
    gSplit = false;
    doc->ScrollToX(doc->View().ScrollX + 100);
    EXPECT_EQ(doc->View().ScrollX, 100);
    EXPECT_EQ(gRepaints, 0);
    DestroyWindow(gWindow);
    gWindow = nullptr;
}

TEST_F(ViewGeometryTest, NormalViewWidthCoversTheWidestTable) {
    AddLines(2);
    int32_t margin = 0, text = 0, wrap = 0;
    doc->CalcNormalViewWidth(margin, text, wrap);
    EXPECT_EQ(text, 2880);
    EXPECT_EQ(wrap, 2880);
    EXPECT_GT(margin, 0);
    EXPECT_TRUE(doc->View().NormalView.Changed);
    auto* row = new TTableRow;
    row->SetCellCount(2);
    row->LeftOffset = -200;
    row->Cells[0].RightX = 2000;
    row->Cells[1].RightX = 4000;
    doc->TableRows.Add(row);
    doc->View().NormalView.Valid = 0;
    doc->View().NormalView.Changed = 0;
    doc->CalcNormalViewWidth(margin, text, wrap);
    EXPECT_EQ(text, 4200);
    EXPECT_EQ(wrap, 2880);
    EXPECT_TRUE(doc->View().NormalView.Changed);
}

class RelayoutTest : public PageFixture {
protected:
    // Two pages; paragraph 12 (on page 2) has two lines, the second one short.
    void SetUp() override {
        PageFixture::SetUp();
        for (int i = 0; i < 12; ++i) Add(Words(3));
        target = Add(Words(10));
        for (int i = 0; i < 3; ++i) Add(Words(3));
        Paginate();
        ASSERT_EQ(doc->GetPageCount(), 2);
        ASSERT_EQ(target->GetLineCount(), 2);
        doc->PostActions[0]->Reset();
    }

    void Retype(const std::string& notation) {
        target->SetContent(nullptr, 0);
        doctest::Append(*target, notation);
        target->ContentChanged();
        doc->RelayoutPar(target->Index);
        EXPECT_EQ(layouttest::BrokenLayoutInvariants(*doc), "");
    }

    TPar* target = nullptr;
};

// Typing that keeps the line count and heights puts the new lines where the old ones stood: no page is laid
// out again.
TEST_F(RelayoutTest, TypingThatKeepsTheLinesLeavesThePagesUntouched) {
    TPage* pages[2] = {doc->GetPage(0), doc->GetPage(1)};
    TBox* boxes[2] = {target->GetLine(0)->Box, target->GetLine(1)->Box};
    const int32_t tops[2] = {target->GetLine(0)->Top, target->GetLine(1)->Top};
    const uint16_t indexes[2] = {target->GetLine(0)->BoxIndex, target->GetLine(1)->BoxIndex};
    TLine* after = doc->GetPar(target->Index + 1)->GetLine(0);
    const int32_t lastLineChars = target->GetLine(1)->CharCount;
    Retype("w1 w2 w3 w4 w5 w6 w7 w8 w9 w10x{2}");
    const TPostActions& post = *doc->PostActions[0];
    EXPECT_EQ(post.FirstDirtyPage, kNoDirtyPage);
    EXPECT_EQ(post.RepaintRange.StartPos.ParIndex, target->Index);
    EXPECT_EQ(post.RepaintRange.EndPos.CharIndex, target->GetCharCount());
    ASSERT_EQ(target->GetLineCount(), 2);
    for (int i = 0; i < 2; ++i) {
        TLine* line = target->GetLine(i);
        EXPECT_EQ(line->Box, boxes[i]);
        EXPECT_EQ(line->Top, tops[i]);
        EXPECT_EQ(line->BoxIndex, indexes[i]);
        EXPECT_EQ(boxes[i]->GetLine(indexes[i]), line);
    }
    EXPECT_EQ(doc->GetPage(0), pages[0]);
    EXPECT_EQ(doc->GetPage(1), pages[1]);
    EXPECT_EQ(doc->GetPar(target->Index + 1)->GetLine(0), after);
    EXPECT_EQ(target->GetLine(1)->CharCount, lastLineChars + 1);  // the new lines hold the new text
}

TEST_F(RelayoutTest, TypingThatAddsALineLeavesItToPagination) {
    Retype(Words(17));
    const TPostActions& post = *doc->PostActions[0];
    EXPECT_EQ(post.FirstDirtyPage, 0);  // one page before the paragraph's page
    EXPECT_FALSE(target->IsPlaced());
    doc->Paginate(post.FirstDirtyPage, 0x7FFFFFFF);
    EXPECT_EQ(layouttest::BrokenLayoutInvariants(*doc), "");
    EXPECT_TRUE(target->IsPlaced());
    EXPECT_EQ(target->GetLineCount(), 3);
    EXPECT_EQ(PageMap(), "0-9 10-15");
}

TEST_F(RelayoutTest, ParagraphsWithBreaksOrAPendingDirtyPageAreNotRelaidInPlace) {
    struct Case {
        const char* text;
        bool dirtyBefore;
    } cases[] = {{"w1 w2 w3 w4 w5{7}w6 w7 w8 w9 w10{2}", false}, {"w1 w2 w3 w4 w5 w6 w7 w8 w9 w10x{2}", true}};
    for (const Case& c : cases) {
        SetUp();
        if (c.dirtyBefore) doc->PostActions[0]->FirstDirtyPage = 1;
        Retype(c.text);
        EXPECT_NE(doc->PostActions[0]->FirstDirtyPage, kNoDirtyPage) << c.text;
        EXPECT_EQ(target->GetLineCount(), 0) << c.text;  // pagination lays it out again
        TearDown();
    }
}

}  // namespace

}  // namespace viewgeometrytest
