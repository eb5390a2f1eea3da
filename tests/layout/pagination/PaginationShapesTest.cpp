// Pagination with floating shapes and with content that cannot be placed: balanced columns around a shape,
// shapes placed with the line that holds their anchor, and the guard that ends pagination when pages stop
// moving the text on.
//
// Pages are small (PageFixture: a 2880-twip square text area unless a test widens it); a paragraph of a few
// short words takes one line of 276 twips.
#include <gtest/gtest.h>

#include <string>

#include "layout/PaginationTestSupport.h"
#include "document/services/ModelLayoutServices.h"
#include "layout/view/DocView.h"
#include "layout/LayoutDump.h"

namespace {

using pagetest::PageFixture;
using pagetest::Words;

class PaginationShapes : public PageFixture {
protected:
    // The bottom of the last main-story line of the column, relative to the column.
    static int32_t TextBottom(const TBox& column) {
        int32_t bottom = 0;
        for (int i = 0; i < column.ChildCount(); ++i) {
            const TBox* story = column.Child(i);
            if (story->Kind != stMain || story->IsEmpty()) continue;
            TList* lines = story->CollectLines(StorySetOf(stMain));
            for (int k = 0; k < lines->Count(); ++k) {
                const auto* line = static_cast<const TLine*>((*lines)[k]);
                const TPoint32 top = line->Box->TwipsPointToAncestor(TPoint32{0, line->Top}, &column);
                bottom = std::max(bottom, top.y + line->Height);
            }
            delete lines;
        }
        return bottom;
    }
};

// A continuous two-column section holding a floating shape placed relative to its column and paragraph: every
// try of the balancing places the shape again, and pagination still ends with the columns balanced as well as
// the shape allows and every paragraph placed once.
TEST_F(PaginationShapes, ABalancedSectionAroundAFloatingShapeEnds) {
    struct Case {
        int32_t layout;
        int32_t relative;  // posrelh and posrelv: 2 column and paragraph, 1 page
        int lines;         // one-line paragraphs in the section (the shape's anchor paragraph is the third)
    } cases[] = {
        {lkSquare, 2, 12},
        {lkTopAndBottom, 2, 12},
        {lkTopAndBottom, 2, 7},
        {lkSquare, 1, 12},
        {lkNoWrap, 2, 12},
    };
    for (const Case& c : cases) {
        SetUp();
        SetPage(Section(0), 8640, 4320, 720);
        AddLines(2);
        TPar* anchored = nullptr;
        TShape* shape = AddFloatingShape("ab ", "cd{2}", TRect{0, 0, 1400, 700}, c.layout, anchored);
        shape->Props->SetProp(spPosRelH, c.relative);
        shape->Props->SetProp(spPosRelV, c.relative);
        AddLines(c.lines - 4);
        TSection* twoColumns = AddSectionBreak("end", sbContinuous, 2);
        twoColumns->PageParams = Section(1)->PageParams;
        AddLines(1);
        Paginate();
        const std::string label = std::to_string(c.layout) + "/" + std::to_string(c.relative) + "/" +
                                  std::to_string(c.lines);
        EXPECT_TRUE(doc->View().FullyPaginated) << label;
        EXPECT_EQ(doc->View().BalancingColumns, 0) << label;
        ExpectEveryLinePlacedOnceInOrder();
        ASSERT_EQ(doc->GetPageCount(), 1) << label << "\n" << DumpLayout(*doc);
        const TPage* page = doc->GetPage(0);
        EXPECT_EQ(page->Shapes.Count(), 1) << label;
        EXPECT_TRUE(shape->IsPlaced()) << label;
        EXPECT_EQ(page->CheckpointCount(), 0) << label;
        // Both columns hold text, and the next section goes on below them on the same page.
        const TBox* set = ColumnSet(0);
        ASSERT_NE(set, nullptr);
        ASSERT_EQ(set->ChildCount(), 2) << label;
        const int32_t left = TextBottom(*set->Child(0)), right = TextBottom(*set->Child(1));
        EXPECT_GT(left, 0) << label;
        EXPECT_GT(right, 0) << label;
        const TBox* next = ColumnSet(0, 1);
        ASSERT_NE(next, nullptr) << label;
        EXPECT_EQ(next->Bounds.top, set->Bounds.bottom) << label;
        // Balanced: no column could give a line to the other and end lower than the taller one does now.
        EXPECT_LE(std::abs(left - right), 276 + shape->Rect.Height() + 200) << label << ": " << left << " " << right;
        EXPECT_LT(set->Height(), 2880) << label;
        TearDown();
    }
}

// Text that can never be placed (here a table branch that places nothing) stops pagination after a few pages
// without progress. What it leaves holds: the pages that placed text, a state that says so apart from background
// pagination's page limit, and no further pages however often callers go on.
TEST_F(PaginationShapes, TextThatCannotBePlacedStopsPaginationSoundly) {
    AddLines(12);
    TParFormatRec inTable = DefaultParFormat;
    inTable.InTable = 1;
    TPar* stuck = Add(Words(2), stMain, inTable);
    AddLines(2);
    TFlowServices flow = Answers<TFlowServices>();
    flow.layoutTable = [](TRangeLayout& layout) {
        if (!(layout.result & frPart)) layout.result |= frNothing;
        return false;
    };
    Install<TFlowServices>(flow);
    Paginate();
    EXPECT_EQ(PageMap(), "0-9 10-11");
    EXPECT_TRUE(doc->View().PaginationStalled);
    EXPECT_FALSE(doc->View().BackgroundStop);
    EXPECT_FALSE(doc->View().FullyPaginated);
    for (int p = 0; p < doc->GetPageCount(); ++p) {
        EXPECT_EQ(doc->GetPage(p)->PageIndex, p);
        EXPECT_EQ(doc->GetPage(p)->CheckpointCount(), 0);
    }
    // Going on from the end adds nothing, whichever way it is asked for.
    const int pages = doc->GetPageCount();
    doc->PaginateToEnd();
    EXPECT_EQ(doc->GetPageCount(), pages);
    doc->Paginate(pages, pages + 10);
    EXPECT_EQ(doc->GetPageCount(), pages);
    EXPECT_TRUE(doc->View().PaginationStalled);
    TDocPosRec pos{};
    SetDocPos(doc->GetStoryLastPar(stMain), 0, pos);
    pos.LineIndex = kLineToLookUp;
    doc->LocatePosition(pos, 0);
    EXPECT_EQ(doc->GetPageCount(), pages);
    EXPECT_FALSE(PaginateInBackground(*doc, kBackgroundIdleMs));
    EXPECT_FALSE(Answers<TModelLayoutServices>().paginateMore(*doc, 8));
    EXPECT_EQ(doc->GetPageCount(), pages);
    // From the start again: the same pages.
    doc->Paginate(0, 0x7FFFFFFF);
    EXPECT_EQ(PageMap(), "0-9 10-11");

    // Once the text can be placed, a pagination clears the stall and finishes the document.
    stuck->Format.InTable = 0;
    stuck->ResetLayout(false, 0);
    doc->Paginate(0, 0x7FFFFFFF);
    EXPECT_FALSE(doc->View().PaginationStalled);
    EXPECT_TRUE(doc->View().FullyPaginated);
    EXPECT_EQ(PageMap(), "0-9 10-14");
    ExpectEveryLinePlacedOnceInOrder();
}

// A pagination that stops at its last page before the stall shows leaves the pages it built without progress;
// one that goes on from the end counts them with its own and drops them all, as a pagination from the start does.
TEST_F(PaginationShapes, PagesWithoutProgressLeftByAShortPaginationGoWithTheStall) {
    AddLines(12);
    TParFormatRec inTable = DefaultParFormat;
    inTable.InTable = 1;
    Add(Words(2), stMain, inTable);
    AddLines(2);
    TFlowServices flow = Answers<TFlowServices>();
    flow.layoutTable = [](TRangeLayout& layout) {
        if (!(layout.result & frPart)) layout.result |= frNothing;
        return false;
    };
    Install<TFlowServices>(flow);
    for (int32_t upTo = 2; upTo <= 3; ++upTo) {
        SCOPED_TRACE(upTo);
        doc->ClearPages();
        doc->RebuildSectionIndex();
        doc->UpdateSectionPixelMetrics();
        doc->Paginate(0, upTo);
        ASSERT_EQ(upTo + 1, doc->GetPageCount());
        ASSERT_FALSE(doc->View().PaginationStalled);
        doc->PaginateToEnd();
        EXPECT_TRUE(doc->View().PaginationStalled);
        EXPECT_EQ(PageMap(), "0-9 10-11");
    }
}

// After a stall no pagination comes that would reach the text not placed: the layout's own dirty marking of such a
// paragraph asks for pagination from the last page, which clears the stall once the text fits.
TEST_F(PaginationShapes, MarkingAParagraphLeftByAStallPaginatesFromTheLastPage) {
    AddLines(12);
    TParFormatRec inTable = DefaultParFormat;
    inTable.InTable = 1;
    TPar* stuck = Add(Words(2), stMain, inTable);
    AddLines(2);
    TFlowServices flow = Answers<TFlowServices>();
    flow.layoutTable = [](TRangeLayout& layout) {
        if (!(layout.result & frPart)) layout.result |= frNothing;
        return false;
    };
    Install<TFlowServices>(flow);
    Paginate();
    ASSERT_TRUE(doc->View().PaginationStalled);
    TPostActions& post = *doc->PostActions[0];
    post.FirstDirtyPage = kNoDirtyPage;
    stuck->Format.InTable = 0;
    MarkParDirtyForLayout(*doc, stuck->Index);
    const int32_t dirty = post.FirstDirtyPage;
    EXPECT_EQ(doc->GetPageCount() - 1, dirty);
    doc->Paginate(dirty, 0x7FFFFFFF);
    EXPECT_TRUE(doc->View().FullyPaginated);
    EXPECT_EQ(PageMap(), "0-9 10-14");
}

// A paragraph whose anchor does not fit at the bottom of a page goes to the next, where its shape stands at the
// paragraph's top, as it does when the paragraph starts that page: the line cut before the anchor on the page
// before is no line of the new page. Kept, it put the anchor on the second line and the shape a line lower.
TEST_F(PaginationShapes, AShapeWhoseAnchorMovesToTheNextPageStandsAtItsParagraphsTop) {
    AddLines(10);
    TPar* anchored = nullptr;
    TShape* shape = AddFloatingShape("Pictures ", "float here{2}", TRect{0, 0, 720, 720}, lkSquare, anchored);
    AddLines(2);
    Paginate();
    ASSERT_TRUE(doc->View().FullyPaginated);
    ASSERT_GE(anchored->GetLineCount(), 1);
    const TLine* first = anchored->GetLine(0);
    ASSERT_NE(first->Box, nullptr);
    ASSERT_NE(first->Box->Page, nullptr);
    EXPECT_EQ(1, first->Box->Page->PageIndex);
    const TPoint32 top = first->Box->TwipsPointToAncestor(TPoint32{0, first->Top}, first->Box->Page);
    EXPECT_EQ(top.y, shape->Rect.top) << DumpLayout(*doc);
    ExpectEveryLinePlacedOnceInOrder();
}

}  // namespace
