// Table rows taller than a page, in whole-document pagination: a row with an exact or at-least height beyond the
// page, or cells holding more lines than a page, is placed on the page it opens (cut at the page bottom, or
// split), and the rest of the table and of the document follows.
//
// Pages are small (PageFixture: a 2880-twip square text area); a paragraph of three short words takes one line
// of 276 twips, so a page holds ten of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "PaginationTestSupport.h"
#include "document/tables/TableRow.h"
#include "layout/view/DocView.h"

namespace {

using pagetest::PageFixture;
using pagetest::Words;

constexpr int32_t kBodyHeight = 2880;

class TableTallRow : public PageFixture {
protected:
    // A one-cell row whose cell holds `pars` one-line paragraphs; the row-end paragraph follows.
    TTableRow* AddRow(int pars, int32_t height = 0, bool cannotSplit = false) {
        auto* row = new TTableRow;
        row->SetCellCount(1);
        row->Cells[0].RightX = 2880;
        row->Height = height;
        row->CannotSplit = cannotSplit ? 1 : 0;
        doc->TableRows.Add(row);
        for (int i = 0; i < pars; ++i) {
            std::string text = Words(3);
            if (i == pars - 1) text.resize(text.size() - 3);  // the cell mark ends the cell instead
            Add(text + (i == pars - 1 ? "{cell}" : ""), stMain, DefaultTableParFormat);
        }
        Add("{row:" + std::to_string(row->Handle()) + "}", stMain, DefaultTableParFormat);
        return row;
    }
    // The first paragraph of the row's cell, which holds `pars` paragraphs.
    TPar* CellPar(const TTableRow* row, int pars) const {
        for (int32_t p = 0; p < doc->GetParCount(); ++p)
            if (doc->IsRowEndPar(p) && doc->GetTableRow(p) == row) return doc->GetPar(p - pars);
        return nullptr;
    }

    // In page coordinates: the bottom of the page's body, the bottom of the cell box that holds the paragraph's
    // first line on the page, and the lowest bottom of any box under a box.
    static const TBox* BodyOf(const TPage& page) {
        const TLine* line = page.GetLastLine(StorySetOf(stMain));
        return line && line->Box ? line->Box->GetBodyBox() : nullptr;
    }
    static int32_t BodyBottom(const TPage& page) {
        const TBox* body = BodyOf(page);
        if (!body) return INT32_MAX;
        return body->Parent->TwipsPointToAncestor(TPoint32{0, body->Bounds.bottom}, &page).y;
    }
    static int32_t CellBottom(const TPar& par, const TPage& page) {
        for (int i = 0; i < par.GetLineCount(); ++i) {
            const TLine* line = par.GetLine(i);
            if (!line->Box || line->Box->Page != &page) continue;
            const TBox* cell = line->Box->GetCellBox();
            return cell->Parent->TwipsPointToAncestor(TPoint32{0, cell->Bounds.bottom}, &page).y;
        }
        return INT32_MIN;
    }
    // Every box on the page stays inside its body: a row cut at the page bottom reaches no further.
    void ExpectBoxesInsideTheBody(const char* what) {
        for (int p = 0; p < doc->GetPageCount(); ++p) {
            const TPage& page = *doc->GetPage(p);
            const TBox* body = BodyOf(page);
            ASSERT_NE(body, nullptr) << what << ", page " << p;
            EXPECT_LE(LowestBoxBottom(*body, page), BodyBottom(page)) << what << ", page " << p;
        }
    }
    static int32_t LowestBoxBottom(const TBox& box, const TPage& page) {
        int32_t lowest = INT32_MIN;
        for (int i = 0; i < box.ChildCount(); ++i) {
            const TBox& child = *box.Child(i);
            lowest = std::max({lowest, box.TwipsPointToAncestor(TPoint32{0, child.Bounds.bottom}, &page).y,
                               LowestBoxBottom(child, page)});
        }
        return lowest;
    }
};

// Two paragraphs, a table of three rows whose middle row does not fit on any page, two paragraphs after it. The
// middle row opens the second page: cut at the page bottom when its height asks for more than a page, split when
// its lines do not fit; the last row and the text after the table follow.
TEST_F(TableTallRow, ARowTallerThanThePageIsPlacedAndTheRestFollows) {
    struct Case {
        const char* what;
        int32_t height;  // of the middle row
        int pars;        // one-line paragraphs in its cell
        bool cannotSplit;
        const char* pages;
        bool cut;  // the row's cell box ends at the bottom of the second page
    } cases[] = {
        // Paragraphs: 0-1 before, 2-3 the first row, 4-5 the middle row's cell and row end, 6-7 the last row,
        // 8-9 after the table.
        {"exact height of 1.5 pages", -kBodyHeight * 3 / 2, 1, false, "0-3 4-5 6-9", true},
        {"exact height of 1.5 pages, cannot split", -kBodyHeight * 3 / 2, 1, true, "0-3 4-5 6-9", true},
        {"at-least height of 1.5 pages", kBodyHeight * 3 / 2, 1, false, "0-3 4-5 6-9", true},
        {"at-least height of 1.5 pages, cannot split", kBodyHeight * 3 / 2, 1, true, "0-3 4-5 6-9", true},
        // Fourteen lines: paragraphs 4-17 are the cell's, 18 its row end, which stays with the row's first part.
        // A row that may not split is split all the same when it opens a page.
        {"cannot split, more lines than a page", 0, 14, true, "0-3 4-18 14-22", false},
        // Each part of a split row is as tall as its height asks: the second part takes the third page too.
        {"at-least height of 1.5 pages, more lines than a page", kBodyHeight * 3 / 2, 14, false,
         "0-3 4-18 14-17 19-22", true},
    };
    for (const Case& c : cases) {
        SetUp();
        AddLines(2);
        AddRow(1);
        TTableRow* tall = AddRow(c.pars, c.height, c.cannotSplit);
        AddRow(1);
        AddLines(2);
        Paginate();
        EXPECT_FALSE(doc->View().PaginationStalled) << c.what;
        EXPECT_TRUE(doc->View().FullyPaginated) << c.what;
        EXPECT_EQ(PageMap(), c.pages) << c.what;
        ExpectEveryLinePlacedOnceInOrder(true);
        ExpectBoxesInsideTheBody(c.what);
        if (const TPage* second = doc->GetPage(1)) {
            const int32_t bottom = CellBottom(*CellPar(tall, c.pars), *second);
            EXPECT_EQ(bottom == BodyBottom(*second), c.cut) << c.what << ": " << bottom;
        }
        TearDown();
    }
}

// Heading rows repeat at the top of each page the table goes on to; a heading row that takes a whole page leaves
// no room there, so the table goes on without the repeat rather than never.
TEST_F(TableTallRow, AHeadingRowAsTallAsThePageIsNotRepeated) {
    struct Case {
        const char* what;
        int32_t height;  // of the heading row, the table's first
        int before;      // one-line paragraphs before the table
        const char* pages;
    } cases[] = {
        // The heading row (cell and row end) fills a page; two one-line rows and two paragraphs follow.
        {"exact height of 1.5 pages", -kBodyHeight * 3 / 2, 0, "0-1 2-7"},
        {"at-least height of 1.5 pages", kBodyHeight * 3 / 2, 0, "0-1 2-7"},
        {"exact height of 1.5 pages, after text", -kBodyHeight * 3 / 2, 2, "0-1 2-3 4-9"},
    };
    for (const Case& c : cases) {
        SetUp();
        AddLines(c.before);
        AddRow(1, c.height)->HeadingRow = 1;
        AddRow(1);
        AddRow(1);
        AddLines(2);
        Paginate();
        EXPECT_FALSE(doc->View().PaginationStalled) << c.what;
        EXPECT_TRUE(doc->View().FullyPaginated) << c.what;
        EXPECT_EQ(PageMap(), c.pages) << c.what;
        ExpectEveryLinePlacedOnceInOrder(true);
        ExpectBoxesInsideTheBody(c.what);
        // The last page shows no heading rows over its text.
        const TPage* last = doc->GetPage(doc->GetPageCount() - 1);
        EXPECT_TRUE(last && !(last->Flags & bfHeadingRows)) << c.what;
        TearDown();
    }
}

// A row that keeps with the next and cannot go on the page after the rows before it (it may not split, or its
// first paragraph breaks the page) moves to the next page; the rows before it stay where they are. They were
// counted as nothing placed and went along, and every page after met the same rows again: pagination stalled.
TEST_F(TableTallRow, AKeptRowThatDoesNotFitLeavesTheRowsBeforeItOnThePage) {
    struct Case {
        const char* what;
        bool cannotSplit;     // the kept row may not split: ten lines do not fit below the first row
        bool pageBreakBefore;  // the kept row's first paragraph breaks the page
    } cases[] = {
        {"a row that may not split", true, false},
        {"a row whose first paragraph breaks the page", false, true},
    };
    for (const Case& c : cases) {
        SetUp();
        AddRow(1);
        AddRow(10, 0, c.cannotSplit);
        AddLines(2);
        TPar* kept = doc->GetPar(2);
        kept->Format.KeepWithNext = 1;
        if (c.pageBreakBefore) kept->Format.PageBreakBefore = 1;
        Paginate();
        EXPECT_FALSE(doc->View().PaginationStalled) << c.what;
        EXPECT_TRUE(doc->View().FullyPaginated) << c.what;
        EXPECT_EQ(PageMap(), "0-1 2-12 13-14") << c.what;
        ExpectEveryLinePlacedOnceInOrder(true);
        TearDown();
    }
}

// A keep-with-next chain that begins at a later row of a table and runs on past it leaves the box when its end does
// not fit: the rows before it stay, counted as placed. Taken back as nothing placed, they went too, and every page
// after met the same table again.
TEST_F(TableTallRow, AChainFromALaterRowThatDoesNotFitLeavesTheRowsBeforeIt) {
    AddRow(1);
    AddRow(1);
    doc->GetPar(2)->Format.KeepWithNext = 1;
    for (int i = 0; i < 8; ++i) Add(Words(3))->Format.KeepWithNext = 1;
    AddLines(3);
    Paginate();
    EXPECT_FALSE(doc->View().PaginationStalled);
    EXPECT_TRUE(doc->View().FullyPaginated);
    EXPECT_EQ(PageMap(), "0-1 2-12 13-14");
    ExpectEveryLinePlacedOnceInOrder(true);
}

}  // namespace
