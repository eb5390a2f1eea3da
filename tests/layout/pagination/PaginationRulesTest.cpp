// The flow's keep rules as whole-document pagination applies them: widows and orphans, page-break-before and
// keep-with-next chains into tables, checked on the pages TDoc::Paginate builds.
//
// Pages are small (PageFixture: a 2880-twip square text area); a paragraph of a few short words takes one line
// of 276 twips, so a page holds ten of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/PaginationTestSupport.h"
#include "document/tables/TableRow.h"
#include "layout/view/DocView.h"
#include "layout/LayoutDump.h"

namespace {

using pagetest::PageFixture;
using pagetest::Words;

using PaginationRules = PageFixture;

// The number of words that make a paragraph of exactly n lines on the fixture's page, found by laying out a
// scratch document (the real line builder decides).
int WordsForLines(int n) {
    for (int words = 3 * n; words < 30 * n; ++words) {
        TDoc scratch(true);
        scratch.ViewMode = vmPageLayout;
        auto* section = static_cast<TSection*>(scratch.Sections[0]);
        section->PageParams.PageWidth = section->PageParams.PageHeight = 4320;
        section->PageParams.LeftMargin = section->PageParams.RightMargin = 720;
        section->PageParams.TopMargin = section->PageParams.BottomMargin = 720;
        section->PageParams.TextWidth = 2880;
        TPar* par = scratch.GetPar(0);
        par->Format = DefaultParFormat;
        doctest::Append(*par, Words(words));
        scratch.RebuildSectionIndex();
        scratch.UpdateSectionPixelMetrics();
        scratch.PaginateToEnd();
        if (par->GetLineCount() == n) return words;
        if (par->GetLineCount() > n) break;
    }
    return -1;
}

// A paragraph after `before` one-line paragraphs: what widow and orphan control leave on the first page.
TEST_F(PaginationRules, WidowAndOrphanControlMoveLinesToTheNextPage) {
    struct Case {
        int lines;   // of the paragraph
        int before;  // one-line paragraphs before it; a page holds ten lines
        bool widowControl;
        std::vector<int> pages;  // the page of each of its lines
    } cases[] = {
        {4, 7, true, {0, 0, 1, 1}},      // the last line alone would move: the last two go
        {4, 7, false, {0, 0, 0, 1}},
        {3, 8, true, {0, 0, 1}},         // three lines of which two fit: the last one moves alone
        {4, 9, true, {1, 1, 1, 1}},      // only the first line fits: the whole paragraph moves
        {4, 9, false, {0, 1, 1, 1}},
        {5, 6, true, {0, 0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        const int words = WordsForLines(c.lines);
        ASSERT_GT(words, 0) << c.lines;
        SetUp();
        AddLines(c.before);
        TParFormatRec format = DefaultParFormat;
        format.WidowControl = c.widowControl ? 1 : 0;
        TPar* par = Add(Words(words), stMain, format);
        AddLines(2);
        Paginate();
        ASSERT_EQ(par->GetLineCount(), c.lines);
        EXPECT_EQ(LinePages(*par), c.pages) << c.lines << " lines after " << c.before << ", widow control "
                                            << c.widowControl;
        EXPECT_TRUE(doc->View().FullyPaginated);
        ExpectEveryLinePlacedOnceInOrder();
        TearDown();
    }
}

// Page-break-before breaks only a page that already holds text: at the top of the document, at the top of a
// page reached by flow or after a page-break character it adds no blank page.
TEST_F(PaginationRules, PageBreakBeforeOnAnEmptyPageAddsNoBlankPage) {
    struct Case {
        int before;          // one-line paragraphs before the one with page-break-before
        bool breakCharacter; // the paragraph before it ends with a page-break character
        const char* pages;
    } cases[] = {
        {0, false, "0-2"},            // the document's first paragraph
        {10, false, "0-9 10-12"},     // the page before is full: the paragraph opens the next one by flow
        {3, true, "0-3 4-6"},         // a page-break character already began the page
        {3, false, "0-2 3-5"},        // a page holding text is broken
    };
    for (const Case& c : cases) {
        SetUp();
        AddLines(c.before);
        if (c.breakCharacter) Add("a b{8}{2}");
        TParFormatRec format = DefaultParFormat;
        format.PageBreakBefore = 1;
        Add(Words(3), stMain, format);
        AddLines(2);
        Paginate();
        EXPECT_EQ(PageMap(), c.pages) << c.before << (c.breakCharacter ? " with a break character" : "");
        EXPECT_TRUE(doc->View().FullyPaginated);
        TearDown();
    }
}

// A keep-with-next heading at the bottom of a page goes to the next page with what follows it: a paragraph whose
// first line does not fit, or a table whose first row may not split and does not fit.
TEST_F(PaginationRules, AKeepWithNextHeadingGoesWithTheParagraphOrTableAfterIt) {
    const int threeLines = WordsForLines(3);
    ASSERT_GT(threeLines, 0);
    struct Case {
        int before;  // one-line paragraphs before the heading
        bool table;  // followed by a one-cell table of a three-line row, else by a paragraph of three lines
        const char* pages;
    } cases[] = {
        {9, false, "0-8 9-11"},
        {8, true, "0-7 8-11"},  // the heading, the cell, the row end and the paragraph after
        {5, true, "0-8"},       // the row fits
    };
    for (const Case& c : cases) {
        SetUp();
        AddLines(c.before);
        TParFormatRec heading = DefaultParFormat;
        heading.KeepWithNext = 1;
        Add(Words(2), stMain, heading);
        if (c.table) {
            auto* row = new TTableRow;
            row->SetCellCount(1);
            row->Cells[0].RightX = 2880;
            row->CannotSplit = 1;
            doc->TableRows.Add(row);
            std::string cell = Words(threeLines);
            cell.resize(cell.size() - 3);  // the cell mark ends it instead of a paragraph mark
            Add(cell + "{cell}", stMain, DefaultTableParFormat);
            Add("{row:" + std::to_string(row->Handle()) + "}", stMain, DefaultTableParFormat);
        } else {
            Add(Words(threeLines));
        }
        AddLines(1);
        Paginate();
        EXPECT_EQ(PageMap(), c.pages) << c.before << (c.table ? " table" : " paragraph");
        EXPECT_TRUE(doc->View().FullyPaginated);
        ExpectEveryLinePlacedOnceInOrder();
        TearDown();
    }
}

}  // namespace

namespace {

// A page break just before a paragraph's mark shares the mark's line unless the paragraph is its story's last. A
// paragraph that gains or loses that place keeps its text, and so its lines: a pagination over it builds them
// again as a layout from scratch does.
TEST_F(PaginationRules, APageBreakBeforeTheMarkFollowsTheParagraphsPlaceInItsStory) {
    struct Case {
        const char* name;
        bool last;  // the paragraph starts as the story's last; then one comes after it, else the one after goes
        int lines;  // its lines afterwards
    } cases[] = {
        {"a paragraph comes after it", true, 1},
        {"the paragraph after it goes", false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        AddLines(2);
        TPar* broken = Add("a b{8}{2}");
        if (!c.last) AddLines(1);
        Paginate();
        ASSERT_EQ(c.last ? 2 : 1, broken->GetLineCount());
        doc->ClearPages();
        if (c.last) {
            AddLines(1);
        } else {
            const int32_t gone = doc->GetStoryLastPar(stMain);
            delete doc->GetPar(gone);
            doc->Pars.Delete(gone);
            --doc->StoryParCounts[stMain];
            doc->RenumberPars(gone);
        }
        Paginate();
        EXPECT_EQ(c.lines, broken->GetLineCount());
        const std::string incremental = DumpLayout(*doc);
        doc->InvalidateAllPars();
        doc->Paginate(0, 0x7FFFFFFF);
        EXPECT_EQ(DumpLayout(*doc), incremental);
        TearDown();
    }
}

}  // namespace
