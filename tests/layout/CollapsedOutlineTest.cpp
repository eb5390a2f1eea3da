// The collapsed outline: which paragraphs a collapsed heading hides (tables and notes included), what layout
// and the document's services make of them, and expanding them again.
#include <gtest/gtest.h>

#include <string>

#include "PaginationTestSupport.h"
#include "document/services/ModelLayoutServices.h"
#include "document/tables/TableRow.h"
#include "layout/view/CollapsedOutline.h"

using namespace pagetest;

namespace {

TParFormatRec Level(int8_t level) {
    TParFormatRec format = DefaultParFormat;
    format.OutlineLevel = level;
    return format;
}

TDocPosRec At(int32_t par, int32_t chr) {
    TDocPosRec pos{};
    SetDocPos(par, chr, pos);
    pos.LineIndex = kLineToLookUp;
    return pos;
}

// 0 Intro (level 0), 1 body, 2 Sub (level 1), 3 body, 4-5 cells (4 at level 0) and 6 row end of a table,
// 7 body, 8 Next (level 0), 9 body.
class CollapsedOutline : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        Add("Intro{2}", stMain, Level(0));
        Add(Words(3));
        Add("Sub{2}", stMain, Level(1));
        Add(Words(3));
        auto* row = new TTableRow;
        row->SetCellCount(2);
        row->Cells[0].RightX = 1440;
        row->Cells[1].RightX = 2880;
        doc->TableRows.Add(row);
        TParFormatRec cellHeading = DefaultTableParFormat;
        cellHeading.OutlineLevel = 0;  // a heading's level inside a table does not end the span
        Add("a{cell}", stMain, cellHeading);
        Add("b{cell}", stMain, DefaultTableParFormat);
        Add("{row:" + std::to_string(row->Handle()) + "}", stMain, DefaultTableParFormat);
        Add(Words(3));
        Add("Next{2}", stMain, Level(0));
        Add(Words(3));
        Paginate();
    }

    // "first-last" of the span holding each main-story paragraph through the document's services, "." when none.
    std::string Spans() {
        std::string out;
        for (int32_t p = 0; p < doc->StoryParCounts[stMain]; ++p) {
            int32_t first = -1, last = -1;
            const bool in = Answers<TModelLayoutServices>().collapsedSpanOfPar(*doc, p, first, last);
            out += (p ? " " : "") + (in ? std::to_string(first) + "-" + std::to_string(last) : std::string("."));
        }
        return out;
    }

    // The main-story paragraphs with a line on a page.
    std::string Placed() {
        std::string out;
        for (int32_t p = 0; p < doc->StoryParCounts[stMain]; ++p) {
            bool placed = false;
            for (int page : LinePages(*doc->GetPar(p))) placed = placed || page >= 0;
            if (placed) out += (out.empty() ? "" : " ") + std::to_string(p);
        }
        return out;
    }
};

}  // namespace

TEST_F(CollapsedOutline, ALevelOneHeadingHidesEverythingUpToTheNextOneTablesIncluded) {
    ToggleHeadingCollapsed(*doc, At(0, 0));
    EXPECT_EQ(doc->GetPar(0)->Format.Collapsed, 1);
    EXPECT_EQ(GetCollapsedRangeCount(*doc), 1);
    EXPECT_EQ(Spans(), ". 1-7 1-7 1-7 1-7 1-7 1-7 1-7 . .");
    doc->PaginateToEnd();
    EXPECT_EQ(Placed(), "0 8 9");
    EXPECT_EQ(layouttest::BrokenLayoutInvariants(*doc), "");
    EXPECT_EQ(doc->CaretPos.ParIndex, 0);

    ToggleHeadingCollapsed(*doc, At(0, 0));
    EXPECT_EQ(GetCollapsedRangeCount(*doc), 0);
    EXPECT_EQ(Spans(), ". . . . . . . . . .");
    doc->PaginateToEnd();
    EXPECT_EQ(Placed(), "0 1 2 3 4 5 6 7 8 9");
}

TEST_F(CollapsedOutline, ALowerHeadingHidesItsDeeperParagraphs) {
    ToggleHeadingCollapsed(*doc, At(2, 0));
    EXPECT_EQ(Spans(), ". . . 3-7 3-7 3-7 3-7 3-7 . .");
    ToggleHeadingCollapsed(*doc, At(0, 0));  // the outer span takes the inner one in
    EXPECT_EQ(GetCollapsedRangeCount(*doc), 1);
    EXPECT_EQ(Spans(), ". 1-7 1-7 1-7 1-7 1-7 1-7 1-7 . .");
}

TEST_F(CollapsedOutline, WhichParagraphsCanBeCollapsed) {
    Add("{2}", stMain, Level(9));  // body text after Next's body
    struct Case {
        int32_t par;
        bool collapsible;
    } cases[] = {
        {0, true},    // level 0 before body text
        {2, true},    // level 1 before body text
        {3, false},   // body text before a table
        {1, false},   // body text before a heading
        {4, false},   // inside a table
        {7, false},   // body text before a heading
        {10, false},  // the main story's last paragraph
    };
    for (const Case& c : cases) EXPECT_EQ(IsCollapsibleHeading(*doc, c.par), c.collapsible) << c.par;
    doc->GetPar(3)->Format.OutlineLevel = 2;
    EXPECT_TRUE(IsCollapsibleHeading(*doc, 3)) << "a heading before a table";

    ToggleHeadingCollapsed(*doc, At(1, 0));  // body text before a heading: left alone
    EXPECT_EQ(doc->GetPar(1)->Format.Collapsed, 0);
    doc->GetPar(9)->Format.Collapsed = 1;  // set by hand on body text: hides nothing
    MarkCollapsedSpansDirty(*doc);
    EXPECT_EQ(GetCollapsedRangeCount(*doc), 0);
}

TEST_F(CollapsedOutline, ExpandingARangeOpensEveryHeadingAboveIt) {
    ToggleHeadingCollapsed(*doc, At(2, 0));
    ToggleHeadingCollapsed(*doc, At(0, 0));
    TPooledFragment ranges;
    ranges->SetSingleRange(9, 0, 9, 2);
    EXPECT_FALSE(ExpandHeadingsInRange(*doc, *ranges));  // nothing hidden there
    ranges->SetSingleRange(4, 0, 4, 1);
    EXPECT_TRUE(ExpandHeadingsInRange(*doc, *ranges));
    EXPECT_EQ(doc->GetPar(0)->Format.Collapsed, 0);
    EXPECT_EQ(doc->GetPar(2)->Format.Collapsed, 0);
    EXPECT_EQ(GetCollapsedRangeCount(*doc), 0);
}

TEST_F(CollapsedOutline, AHiddenParagraphsPositionMovesToItsHeading) {
    ToggleHeadingCollapsed(*doc, At(0, 0));
    struct Case {
        int32_t par, chr;
        const char* clipped;
    } cases[] = {
        {3, 2, "0:5"},  // hidden: the end of "Intro" before its mark
        {8, 2, "8:2"},  // shown: unchanged
    };
    for (const Case& c : cases) {
        TDocPosRec pos = At(c.par, c.chr);
        ClipPosToVisible(*doc, pos);
        EXPECT_EQ(std::to_string(pos.ParIndex) + ":" + std::to_string(pos.CharIndex), c.clipped) << c.par;
    }
    EXPECT_EQ(GetVisiblePar(*doc, 5), 0);
    EXPECT_TRUE(IsParHidden(*doc, 5));
    {
        TCollapsingSuspendedScope suspended(*doc);
        EXPECT_FALSE(IsParHidden(*doc, 5));
    }
    EXPECT_TRUE(IsParHidden(*doc, 5));
}

// A note whose reference lies under a collapsed heading is hidden with it, and expanded when navigated to.
TEST_F(CollapsedOutline, ANoteHidesWithItsReference) {
    PageFixture::SetUp();  // a new document: a note referred to from the hidden body, one from the shown text
    Add("Intro{2}", stMain, Level(0));
    AddFootnote("hidden", "first note");
    Add("Next{2}", stMain, Level(0));
    AddFootnote("shown", "second note");
    Paginate();
    const int32_t firstNote = doc->GetStoryFirstPar(stFootnotes);
    ToggleHeadingCollapsed(*doc, At(0, 0));
    EXPECT_TRUE(IsNoteAnchorCollapsed(*doc, firstNote));
    EXPECT_FALSE(IsNoteAnchorCollapsed(*doc, firstNote + 1));
    EXPECT_FALSE(IsNoteAnchorCollapsed(*doc, 1));  // a main-story paragraph is not a note
    EXPECT_TRUE(IsParHidden(*doc, firstNote));
    EXPECT_EQ(GetVisiblePar(*doc, firstNote), firstNote - 1);

    TPooledFragment ranges;
    ranges->SetSingleRange(firstNote, 0, firstNote, 1);
    EXPECT_TRUE(ExpandHeadingsInRange(*doc, *ranges));
    EXPECT_FALSE(IsNoteAnchorCollapsed(*doc, firstNote));
    EXPECT_EQ(doc->GetPar(0)->Format.Collapsed, 0);
}

// A covered cell is hidden from the flow; the cell that starts a vertical merge shows its text.
TEST_F(CollapsedOutline, ACoveredCellIsHiddenButAMergeStartIsNot) {
    TTableRow* row = doc->GetTableRow(4);
    ASSERT_NE(row, nullptr);
    row->Cells[0].MergeFirst = row->Cells[0].Merged = 1;
    row->Cells[1].Merged = 1;
    EXPECT_FALSE(IsParHidden(*doc, 4));
    EXPECT_TRUE(IsParHidden(*doc, 5));
    EXPECT_FALSE(IsParHidden(*doc, 6));
}

// Paragraphs coming and going in a document without a collapsed mark hide nothing, but one that arrives
// carrying a mark must hide what follows it at once.
TEST_F(CollapsedOutline, AParagraphArrivingWithACollapsedMarkHidesWhatFollowsIt) {
    EXPECT_EQ(Spans(), ". . . . . . . . . .");
    Add(Words(2));  // the count moves with no mark anywhere
    EXPECT_EQ(Spans(), ". . . . . . . . . . .");
    TParFormatRec collapsed = Level(1);
    collapsed.Collapsed = 1;
    auto* heading = new TPar(&*doc);
    heading->Format = collapsed;
    doctest::Append(*heading, "H{2}");
    doc->InsertPar(3, heading, stMain);
    Paginate();
    EXPECT_EQ(Spans(), ". . . . 4-8 4-8 4-8 4-8 4-8 . . .");
}
