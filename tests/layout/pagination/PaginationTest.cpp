// Pagination: pages from the stories, page by page, with section starts, columns, headers, footers and notes;
// locating positions; and the guards that keep pagination finite.
//
// Pages are small (PageFixture: a 2880-twip square text area); a paragraph of a few short words takes one line
// of 276 twips, so a page holds ten of them.
#include <gtest/gtest.h>

#include <string>

#include "layout/PaginationTestSupport.h"
#include "document/services/ModelLayoutServices.h"
#include "layout/view/DocView.h"
#include "layout/LayoutDump.h"

namespace {

using pagetest::PageFixture;
using pagetest::Words;

class PaginationTest : public PageFixture {
protected:
    static int MainLines(const TBox& box) { return box.GetLineCount(StorySetOf(stMain)); }
};

TEST_F(PaginationTest, PagesTakeTheTextInOrderAndStopAtItsEnd) {
    AddLines(25);
    Paginate();
    EXPECT_EQ(PageMap(), "0-9 10-19 20-24");
    EXPECT_TRUE(doc->View().FullyPaginated);
    EXPECT_EQ(doc->View().FinalPageCount, 3);
    EXPECT_EQ(doc->View().PageLayoutPageCount, 3);
    EXPECT_TRUE(doc->View().PagesGrew);
    for (int p = 0; p < 3; ++p) EXPECT_EQ(doc->GetPage(p)->PageIndex, p);
    // The body fills the text area: the column set runs from the top margin down to the bottom margin.
    const TBox* set = ColumnSet(0);
    EXPECT_EQ(set->Bounds.top, 720);
    EXPECT_EQ(set->Bounds.bottom, 3600);
}

TEST_F(PaginationTest, PaginatingFromAPageKeepsThePagesBeforeItAndEndsAtTheRequestedPage) {
    AddLines(35);
    Paginate();
    const std::string full = PageMap();
    TPage* first = doc->GetPage(0);
    doc->Paginate(1, 1);  // pages 1 and on again, up to page index 1
    EXPECT_EQ(doc->GetPage(0), first);
    EXPECT_EQ(doc->GetPageCount(), 2);
    EXPECT_FALSE(doc->View().FullyPaginated);
    EXPECT_EQ(PageMap(), "0-9 10-19");
    doc->PaginateToEnd();
    EXPECT_EQ(PageMap(), full);
    EXPECT_TRUE(doc->View().FullyPaginated);
}

// A section break's kind decides where the next section starts; an even- or odd-page start may leave a page
// without text, and such a page shows no header or footer either.
TEST_F(PaginationTest, SectionStartsByBreakKind) {
    struct Case {
        uint8_t kind;
        int firstSection;  // one-line paragraphs in the first section, the last ending with the break
        const char* pages;
        int blankPage;     // index of the page left empty, -1 for none
    } cases[] = {
        {sbOddPage, 25, "0-9 10-19 20-24 - 25-26", 3},  // ends on page 3: page 4 stays empty
        {sbOddPage, 15, "0-9 10-14 15-16", -1},
        {sbEvenPage, 15, "0-9 10-14 - 15-16", 2},
        {sbEvenPage, 25, "0-9 10-19 20-24 25-26", -1},
        {sbNewPage, 15, "0-9 10-14 15-16", -1},
        {sbContinuous, 15, "0-9 10-16", -1},
    };
    for (const Case& c : cases) {
        SetUp();
        AddLines(c.firstSection - 1);
        AddSectionBreak("end", c.kind);
        AddLines(2);
        AddHeaderFooter(Section(0), hfOddHeader, "head");
        AddHeaderFooter(Section(0), hfOddFooter, "foot");
        Paginate();
        EXPECT_EQ(PageMap(), c.pages) << int(c.kind) << "/" << c.firstSection;
        for (int p = 0; p < doc->GetPageCount(); ++p) {
            const TPage* page = doc->GetPage(p);
            if (p == c.blankPage) {
                EXPECT_EQ(page->ChildCount(), 0);
                EXPECT_EQ(page->HeaderBox, nullptr);
                EXPECT_EQ(page->FooterBox, nullptr);
                EXPECT_EQ(page->HeaderField, nullptr);
            } else {
                EXPECT_NE(page->HeaderBox, nullptr) << "page " << p;
                EXPECT_NE(page->FooterBox, nullptr) << "page " << p;
            }
        }
        EXPECT_TRUE(doc->View().FullyPaginated);
        TearDown();
    }
}

TEST_F(PaginationTest, HeaderAndFooterFollowFirstPageAndOddEvenSettingsAndEarlierSections) {
    TPageParamsRec& pp = Section(0)->PageParams;
    pp.DifferentFirstPage = 1;
    pp.DifferentOddEven = 1;
    AddLines(39);
    AddSectionBreak("end", sbNewPage);
    AddLines(5);
    TField* first = AddHeaderFooter(Section(0), hfFirstHeader, "first");
    TField* odd = AddHeaderFooter(Section(0), hfOddHeader, "odd");
    TField* even = AddHeaderFooter(Section(0), hfEvenHeader, "even");
    TField* footer = AddHeaderFooter(Section(0), hfOddFooter, "foot");
    TField* second = AddHeaderFooter(Section(1), hfOddHeader, "second");
    Section(1)->PageParams.DifferentFirstPage = 0;
    Paginate();
    ASSERT_EQ(doc->GetPageCount(), 5);
    const TField* expected[] = {first, even, odd, even, second};
    for (int p = 0; p < 5; ++p) EXPECT_EQ(doc->GetPage(p)->HeaderField, expected[p]) << "page " << p;
    // The second section defines no footer: the first section's odd footer stands in on its page (an odd one).
    EXPECT_EQ(doc->GetPage(4)->FooterField, footer);
    EXPECT_EQ(doc->GetPage(1)->FooterField, nullptr);  // even pages of section 0 have no even footer

    const TPage* page = doc->GetPage(2);
    const TBox* header = page->HeaderBox;
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->Bounds.top, pp.HeaderDistance);
    EXPECT_EQ(header->Bounds.bottom, pp.TopMargin);  // one short line stays above the top margin
    EXPECT_EQ(header->MaxHeight, header->Height());
    EXPECT_EQ(header->ChildCount(), 0);  // laid out again when painted
    EXPECT_EQ(page->Insets.top, pp.HeaderDistance);
    EXPECT_EQ(ColumnSet(2)->Bounds.top, header->Bounds.bottom);
    EXPECT_EQ(doc->GetPage(0)->FooterBox, nullptr);  // the first page's own footer is not defined
    const TBox* foot = page->FooterBox;
    ASSERT_NE(foot, nullptr);
    EXPECT_EQ(foot->Bounds.top, pp.PageHeight - pp.BottomMargin);
    EXPECT_EQ(foot->Bounds.bottom, pp.PageHeight - pp.FooterDistance);
    EXPECT_EQ(page->Insets.bottom, pp.FooterDistance);
    EXPECT_EQ(page->LastChild(), foot);
}

TEST_F(PaginationTest, TallHeaderPushesTheBodyDown) {
    AddLines(30);
    AddHeaderFooter(Section(0), hfOddHeader, "a b c d e f g h i j k l m n o p q r s t u v w x y z a b c d e f");
    Paginate();
    const TPage* page = doc->GetPage(0);
    ASSERT_NE(page->HeaderBox, nullptr);
    EXPECT_GT(page->HeaderBox->Bounds.bottom, 720);
    EXPECT_EQ(ColumnSet(0)->Bounds.top, page->HeaderBox->Bounds.bottom);
    EXPECT_LT(MainLines(*ColumnSet(0)), 10);
}

// A continuous break ending a two-column section balances its columns; the next section goes on below them.
TEST_F(PaginationTest, ContinuousTwoColumnSectionIsBalanced) {
    SetPage(Section(0), 8640, 4320, 720);
    for (int n : {6, 7}) {
        SetUp();
        SetPage(Section(0), 8640, 4320, 720);
        AddLines(n - 1);
        TSection* twoColumns = AddSectionBreak("end", sbContinuous, 2);
        twoColumns->PageParams = Section(1)->PageParams;
        AddLines(2);
        Paginate();
        ASSERT_EQ(doc->GetPageCount(), 1);
        const TBox* set = ColumnSet(0);
        ASSERT_NE(set, nullptr);
        ASSERT_EQ(set->ChildCount(), 2);
        const int left = MainLines(*set->Child(0)), right = MainLines(*set->Child(1));
        EXPECT_EQ(left, (n + 1) / 2) << n;
        EXPECT_EQ(right, n / 2) << n;
        EXPECT_EQ(set->Child(0)->Height(), set->Child(1)->Height());
        EXPECT_EQ(set->Child(0)->Column, 0);
        EXPECT_EQ(set->Child(1)->Column, 1);
        const TBox* next = ColumnSet(0, 1);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->Bounds.top, set->Bounds.bottom);
        EXPECT_EQ(MainLines(*next), 2);
        EXPECT_EQ(doc->View().BalancingColumns, 0);
        TearDown();
    }
}

// The columns split the page: the outer ones reach the page edges with the margins as insets, the gaps are
// shared as insets of the columns beside them.
TEST_F(PaginationTest, ColumnGeometryFollowsTheSectionsColumns) {
    SetPage(Section(0), 8640, 4320, 720);
    Section(0)->Format.ColumnCount = 3;
    Section(0)->Format.Spacing = 360;
    AddLines(40);
    Paginate();
    const TBox* set = ColumnSet(0);
    ASSERT_EQ(set->ChildCount(), 3);
    const int32_t width = (7200 - 2 * 360) / 3;
    const TBox* c0 = set->Child(0);
    const TBox* c1 = set->Child(1);
    const TBox* c2 = set->Child(2);
    EXPECT_EQ(c0->Bounds.left, 0);
    EXPECT_EQ(c0->Insets.left, 720);
    EXPECT_EQ(c0->Bounds.right - c0->Insets.left - c0->Insets.right, width);
    EXPECT_EQ(c1->Bounds.left, c0->Bounds.right);
    EXPECT_EQ(c1->Insets.left, 180);
    EXPECT_EQ(c1->Bounds.Width() - c1->Insets.left - c1->Insets.right, width);
    EXPECT_EQ(c2->Bounds.right, 8640);
    EXPECT_EQ(c2->Insets.right, 720);
    EXPECT_EQ(MainLines(*c0), 10);
    EXPECT_EQ(MainLines(*c2), 10);
    EXPECT_EQ(doc->GetPageCount(), 2);
}

// Counts from a damaged file or a dialog never reach the layout unclamped.
TEST_F(PaginationTest, ColumnCountsOutsideTheRangeAreClamped) {
    struct Case {
        int32_t count;
        int columns;
    } cases[] = {{0, 1}, {-3, 1}, {static_cast<int32_t>(0x80000000u), 1}, {2, 2}, {1000, kMaxColumns}};
    for (const Case& c : cases) {
        const int32_t count = c.count;
        SetUp();
        SetPage(Section(0), 8640, 4320, 720);
        Section(0)->Format.ColumnCount = count;
        AddLines(12);
        Paginate();
        EXPECT_TRUE(doc->View().FullyPaginated) << count;
        const TBox* set = ColumnSet(0);
        ASSERT_NE(set, nullptr);
        EXPECT_GE(set->ChildCount(), 1) << count;
        EXPECT_LE(set->ChildCount(), c.columns) << count;
        EXPECT_EQ(set->Child(0)->Column, c.columns > 1 ? 0 : kNoColumn) << count;
        TearDown();
    }
}

TEST_F(PaginationTest, EndnotesAtTheEndOfTheDocumentFollowTheMainStory) {
    AddLines(3);
    for (int i = 0; i < 12; ++i) Add(Words(2, "n"), stEndnotes);
    ASSERT_EQ(Section(0)->EndnoteOptions.Position, 3);
    Paginate();
    ASSERT_EQ(doc->GetPageCount(), 2);
    const TBox* column = ColumnSet(0)->Child(0);
    ASSERT_EQ(column->ChildCount(), 2);
    const TBox* main = column->Child(0);
    const TBox* notes = column->Child(1);
    EXPECT_EQ(main->Kind, stMain);
    EXPECT_EQ(notes->Kind, stEndnotes);
    EXPECT_EQ(notes->Bounds.top, main->Bounds.bottom);
    const int onFirst = notes->GetLineCount(kAnyStory);
    EXPECT_GT(onFirst, 0);
    // The rest continue on the next page, where there is no main text.
    const TBox* next = ColumnSet(1)->Child(0);
    EXPECT_EQ(MainLines(*ColumnSet(1)), 0);
    EXPECT_EQ(onFirst + next->GetLineCount(kAnyStory), 12);
    EXPECT_TRUE(doc->View().FullyPaginated);
    EXPECT_TRUE(IsFragmentEmpty(doc->GetPage(1)->PendingEndnotes));
}

TEST_F(PaginationTest, FootnotesAtTheBottomOfThePageStandAtTheColumnsBottom) {
    AddLines(2);
    AddFootnote("ref", "note text");
    AddLines(1);
    Paginate();
    ASSERT_EQ(doc->GetPageCount(), 1);
    const TBox* column = ColumnSet(0)->Child(0);
    const TBox* notes = column->LastChild();
    ASSERT_EQ(notes->Kind, stFootnotes);
    EXPECT_EQ(notes->GetLineCount(kAnyStory), 1);
    EXPECT_EQ(notes->Insets.top, kNoteSeparatorHeight);
    EXPECT_EQ(notes->Bounds.bottom, column->Height() - column->Insets.bottom);
    EXPECT_EQ(column->Height(), 2880);
}

// Notes on later pages go on counting: every automatic reference shows its own number, not the first page's
// count nor a mark it cannot draw.
TEST_F(PaginationTest, AutomaticNoteReferencesCountOnAcrossPages) {
    std::vector<TPar*> refs;
    for (int i = 0; i < 6; ++i) {
        refs.push_back(AddFootnote("ref" + std::to_string(i + 1), "note " + std::to_string(i + 1)));
        static_cast<TField*>(doc->Fields[doc->Fields.Count() - 2])->Flags = 1;  // numbered automatically
        AddLines(3);
    }
    Paginate();
    ASSERT_GE(doc->GetPageCount(), 3) << "six notes of a line each and their text fill more than two pages";
    int number = 1;
    for (TPar* par : refs) {
        TField* ref = nullptr;
        for (int i = 0; i < doc->Fields.Count() && !ref; ++i) {
            auto* field = static_cast<TField*>(doc->Fields[i]);
            if (field->Kind == fkNoteReference && field->Range.StartPos.ParIndex == par->Index) ref = field;
        }
        ASSERT_NE(ref, nullptr);
        EXPECT_EQ(ref->NoteNumber, number);
        EXPECT_EQ(ref->NoteNumberText, std::to_string(number));
        ++number;
    }
}

TEST_F(PaginationTest, NormalViewSplitsTheTextIntoStrips) {
    doc->ViewMode = vmNormal;
    const int lines = kStripHeight / 276 + 20;
    AddLines(lines);
    Paginate();
    ASSERT_EQ(doc->GetPageCount(), 2);
    const TPage* page = doc->GetPage(0);
    EXPECT_EQ(page->Height(), kStripHeight);
    EXPECT_EQ(page->HeaderBox, nullptr);
    int32_t margin = 0, text = 0, wrap = 0;
    doc->CalcNormalViewWidth(margin, text, wrap);
    EXPECT_EQ(page->Width(), 2 * margin + text);
    EXPECT_EQ(ColumnSet(0)->Child(0)->Column, kNoColumn);
    EXPECT_EQ(MainLines(*ColumnSet(0)) + MainLines(*ColumnSet(1)), lines);
}

TEST_F(PaginationTest, LocatePositionPaginatesOnlyAsFarAsThePosition) {
    AddLines(400);
    TDocPosRec pos{};
    SetDocPos(55, 2, pos);
    pos.LineIndex = kLineToLookUp;
    doc->LocatePosition(pos, 0);
    EXPECT_EQ(pos.PageIndex, 5);
    EXPECT_EQ(pos.LineIndex, 0);
    EXPECT_FALSE(doc->View().FullyPaginated);
    EXPECT_GE(doc->GetPageCount(), 6);
    EXPECT_LT(doc->GetPageCount(), 20);
    SetDocPos(399, 0, pos);
    doc->LocatePosition(pos, 0);
    EXPECT_EQ(pos.PageIndex, 39);
}

// A paragraph no page shows (a header's story is laid out only when painted) ends the search at the document's
// end instead of paginating for ever.
TEST_F(PaginationTest, LocatingAParagraphNoPageShowsStopsAtTheDocumentsEnd) {
    AddLines(15);
    AddHeaderFooter(Section(0), hfOddHeader, "head");
    const int32_t headerPar = doc->GetStoryFirstPar(stHeadersFooters);
    TDocPosRec pos{};
    SetDocPos(headerPar, 0, pos);
    doc->LocatePosition(pos, 0);
    EXPECT_TRUE(doc->View().FullyPaginated);
    EXPECT_EQ(doc->GetPageCount(), 2);
    EXPECT_EQ(pos.PageIndex, 0);
}

// Shapes wait for their anchors page by page; at the document's end there is nothing more to wait for.
TEST_F(PaginationTest, PaginatingMorePagesReportsTheDocumentsEnd) {
    AddLines(25);
    const auto more = Answers<TModelLayoutServices>().paginateMore;
    ASSERT_NE(more, nullptr);
    EXPECT_TRUE(more(*doc, 1));
    EXPECT_EQ(doc->GetPageCount(), 2);
    EXPECT_TRUE(more(*doc, 8));
    EXPECT_EQ(doc->GetPageCount(), 3);
    EXPECT_TRUE(doc->View().FullyPaginated);
    EXPECT_FALSE(more(*doc, 8));
    EXPECT_EQ(doc->GetPageCount(), 3);
}

TEST_F(PaginationTest, DroppingTheLayoutAfterAnErrorLeavesNoPagesOrLines) {
    AddLines(15);
    Paginate();
    doc->DropLayoutAfterError();
    EXPECT_EQ(doc->GetPageCount(), 0);
    EXPECT_FALSE(doc->View().FullyPaginated);
    for (int32_t i = 0; i < doc->GetParCount(); ++i) EXPECT_EQ(doc->GetPar(i)->GetLineCount(), 0);
    Paginate();
    EXPECT_EQ(PageMap(), "0-9 10-14");
}

TEST_F(PaginationTest, SideMarginsSwapOnEvenPagesWhenMirrored) {
    TPageParamsRec pp{};
    InitPageParams(pp);
    pp.LeftMargin = 1000;
    pp.RightMargin = 400;
    pp.DeviceMetrics[pmLeft] = 67;
    pp.DeviceMetrics[pmRight] = 27;
    struct Case {
        uint8_t mirror;
        int32_t page, left, right, leftPx;
    } cases[] = {{0, 0, 1000, 400, 67}, {0, 1, 1000, 400, 67}, {1, 0, 1000, 400, 67}, {1, 1, 400, 1000, 27},
                 {1, 2, 1000, 400, 67}};
    for (const Case& c : cases) {
        pp.MirrorMargins = c.mirror;
        const TPageSideMargins m = GetPageSideMargins(pp, c.page);
        EXPECT_EQ(m.left, c.left) << int(c.mirror) << "/" << c.page;
        EXPECT_EQ(m.right, c.right);
        EXPECT_EQ(m.leftPx, c.leftPx);
    }
}

}  // namespace

namespace {

// A floating shape whose placement leaves no room for its anchor's line on the page goes to the next page with
// that line; the page before ends just before the anchor.
TEST_F(PaginationTest, AShapeThatPushesItsAnchorOffThePageMovesOnWithIt) {
    for (int i = 0; i < 8; ++i) Add(Words(3));
    auto* shape = new TShape(doc.get());
    doc->AddShape(shape);
    shape->Props->LayoutKind = lkTopAndBottom;
    shape->Props->FloatRect = TRect{0, 0, 2000, 1200};
    auto* anchor = new TField;
    doc->Fields.Add(anchor);
    anchor->Kind = fkObjectAnchor;
    LinkAnchorField(anchor, shape);
    const std::string h = std::to_string(anchor->Handle());
    TPar* anchored = Add("ab[" + h + "]" + h + "cd{2}");
    Add(Words(3));
    Paginate();
    ASSERT_EQ(doc->GetPageCount(), 2);
    EXPECT_EQ(doc->GetPage(0)->Shapes.Count(), 0);
    ASSERT_EQ(doc->GetPage(1)->Shapes.Count(), 1);
    EXPECT_EQ(doc->GetPage(1)->Shapes[0], shape);
    ASSERT_EQ(anchored->GetLineCount(), 2);
    EXPECT_EQ(anchored->GetLine(0)->Box->Page, doc->GetPage(0));
    const TLine* anchorLine = anchored->GetLine(1);
    EXPECT_EQ(anchorLine->Box->Page, doc->GetPage(1));
    // The shape stands at the top of the body; its anchor's line below it.
    EXPECT_EQ(shape->Rect.top, 720);
    EXPECT_GE(anchorLine->Top, shape->Rect.Height());
    EXPECT_EQ(doc->GetPage(1)->DeferredShapes, nullptr);
    EXPECT_TRUE(doc->View().FullyPaginated);
}

}  // namespace

namespace {

// Idle pagination waits for the user to pause, goes on in slices and gives up at its page limit.
TEST_F(PaginationTest, BackgroundPaginationWaitsForIdleAndStopsAtItsLimit) {
    AddLines(30);
    EXPECT_FALSE(PaginateInBackground(*doc, kBackgroundIdleMs - 1));
    EXPECT_EQ(doc->GetPageCount(), 0);
    for (int guard = 0; guard < 10 && !doc->View().FullyPaginated; ++guard)
        PaginateInBackground(*doc, kBackgroundIdleMs);
    EXPECT_TRUE(doc->View().FullyPaginated);
    EXPECT_EQ(PageMap(), "0-9 10-19 20-29");
    EXPECT_FALSE(PaginateInBackground(*doc, kBackgroundIdleMs));

    SetUp();
    AddLines(10 * kBackgroundPageLimit + 30);
    for (int guard = 0; guard < 10000 && !doc->View().BackgroundStop; ++guard)
        PaginateInBackground(*doc, kBackgroundIdleMs);
    EXPECT_TRUE(doc->View().BackgroundStop);
    EXPECT_FALSE(doc->View().FullyPaginated);
    EXPECT_GE(doc->GetPageCount(), kBackgroundPageLimit);
    EXPECT_LT(doc->GetPageCount(), kBackgroundPageLimit + kBackgroundStep + 1);
    EXPECT_FALSE(PaginateInBackground(*doc, kBackgroundIdleMs));
    // Any pagination clears the stop.
    doc->PaginateToEnd();
    EXPECT_FALSE(doc->View().BackgroundStop);
    EXPECT_TRUE(doc->View().FullyPaginated);
    EXPECT_EQ(doc->GetPageCount(), kBackgroundPageLimit + 3);
}

}  // namespace
