// Paste into tables: the 63-cell limit refused with its message and nothing changed, the source's paragraphs
// spread over selected cells in turn, new rows above the caret's row, and one undo for each of them.
#include <gtest/gtest.h>

#include "ClipboardTestSupport.h"
#include "document/tables/TableRow.h"
#include "editing/undo/UndoHistory.h"

using namespace cliptest;

namespace {

// A table of rows x cells, each cell holding its row letter and column number ("a0", "a1" ...), then "end".
std::string TableRtf(int rows, int cells, const char* head = "") {
    // The head lands directly after \ansi and before the first \trowd, so a caller can put a table
    // control word such as \tblseltype1 in front of the first row.
    std::string rtf = std::string("{\\rtf1\\ansi") + head;
    for (int r = 0; r < rows; ++r) {
        rtf += "\\trowd";
        // The right edges rise by 100 a cell (100, 200, 300), and a row states them before its
        // first cell's text.
        for (int c = 0; c < cells; ++c) rtf += "\\cellx" + std::to_string(100 * (c + 1));
        for (int c = 0; c < cells; ++c) rtf += "\\intbl " + std::string(1, static_cast<char>('a' + r)) +
                                               std::to_string(c) + "\\cell";
        rtf += "\\row";
    }
    return rtf + "\\pard end\\par}";
}

class PasteTablesTest : public ClipboardFixture {
protected:
    // Gives one entry for each paragraph in a table, not for each cell: a cell with two paragraphs
    // would appear twice. Row-end paragraphs and text outside tables are passed over, so the
    // closing "end" is not listed.
    std::vector<std::wstring> Cells(TDoc& doc) {
        std::vector<std::wstring> cells;
        for (int32_t p = 0; p <= doc.GetStoryLastPar(stMain); ++p) {
            if (!doc.GetPar(p)->Format.InTable || doc.IsRowEndPar(p)) continue;
            std::wstring text;
            // Trailing characters below 32, such as a cell or paragraph mark, are cut off next. An
            // empty cell therefore still adds an empty string, and the list keeps its place for
            // it.
            doc.GetParTextW(p, text);
            while (!text.empty() && text.back() < 32) text.pop_back();
            cells.push_back(text);
        }
        return cells;
    }
};

TEST_F(PasteTablesTest, NewColumnsBeyond63CellsAreRefusedWithTheMessage) {
    // 62 cells and the 2 that are pasted make 64, one more than a row may hold.
    auto doc = FromRtf(TableRtf(2, 62));
    Place(*doc, 0, 0);
    const std::vector<std::wstring> before = Texts(*doc);
    // The count is taken before the paste, so that a change recorded and then taken back in some
    // other way would still show.
    const int32_t steps = doc->UndoHistory().Count();
    ASSERT_TRUE(Put({{cfRichText, Zero(TableRtf(1, 2, "\\tblseltype1"))}}));
    // The capture has to stand before the paste runs, since the message is read from it
    // afterwards.
    formatstest::TMessageCapture messages(mrOK);
    PasteClipboard(*doc);
    EXPECT_EQ(steps, doc->UndoHistory().Count()) << "nothing recorded";
    ASSERT_EQ(1u, messages.Texts().size());
    EXPECT_EQ("This operation would exceed the maximum number of columns in a table row.", messages.Texts()[0]);
    EXPECT_EQ(before, Texts(*doc));
    // Cells 0 to 61 are paragraphs 0 to 61, so paragraph 62 is the end of the first row.
    EXPECT_EQ(62, doc->GetTableRow(62)->GetCellCount());
    EXPECT_EQ(0, manager->IsOpen);
}

TEST_F(PasteTablesTest, ABlockOfCellsInTheFirstRowGoesInAsNewColumns) {
    auto doc = FromRtf(TableRtf(2, 2));
    Place(*doc, 1, 0);  // the first row's second cell
    ASSERT_TRUE(Put({{cfRichText, Zero("{\\rtf1\\ansi\\tblseltype1\\trowd\\cellx300\\intbl n\\cell\\row}")}}));
    PasteClipboard(*doc);
    // The new cell goes in before the caret's cell, and the row below keeps its two cells.
    EXPECT_EQ(std::vector<std::wstring>({L"a0", L"n", L"a1", L"b0", L"b1"}), Cells(*doc));
    // With three cells the first row ends at paragraph 3; after the undo it ends at paragraph 2
    // again, hence the different index below.
    EXPECT_EQ(3, doc->GetTableRow(3)->GetCellCount());
    doc->Undo(false);
    EXPECT_EQ(std::vector<std::wstring>({L"a0", L"a1", L"b0", L"b1"}), Cells(*doc));
    EXPECT_EQ(2, doc->GetTableRow(2)->GetCellCount());
}

TEST_F(PasteTablesTest, OurCopyOfCellsPastedInTheFirstRowBecomesNewColumns) {
    auto source = FromRtf(TableRtf(1, 3));
    source->Select(0, 0, 1, source->GetParLength(1));  // the first two cells
    {
        // The scope holds the clipboard open for the copy, and the inner block ends it before the
        // paste below.
        TClipboardOpenScope open(*manager, 10000);
        manager->CopySelection(*source, 0, nullptr);
    }
    auto doc = FromRtf(TableRtf(1, 2));
    Place(*doc, 1, 0);
    PasteClipboard(*doc);
    // The source's a0 and a1 stand between the target's own a0 and a1.
    EXPECT_EQ(std::vector<std::wstring>({L"a0", L"a0", L"a1", L"a1"}), Cells(*doc));
}

TEST_F(PasteTablesTest, CellsBeyond63AreRefusedButWithinTheRowTheyReplace) {
    struct Case {
        const char* name;
        int cells;
        int caretCell;
        bool refused;
    };
    // The caret's cell counts as the first one replaced. From cell 62 two cells would need columns
    // 62 and 63, which makes 64 cells; from cell 1 they take columns 1 and 2 of a row of 3.
    for (const Case& c : {Case{"63 + 2 from the last cell", 63, 62, true}, Case{"3 cells from the second", 3, 1, false}}) {
        SCOPED_TRACE(c.name);
        auto doc = FromRtf(TableRtf(2, c.cells));
        Place(*doc, c.caretCell, 0);
        ASSERT_TRUE(Put({{cfRichText, Zero("{\\rtf1\\ansi\\tblseltype0\\trowd\\cellx100\\cellx200\\intbl x\\cell "
                                           "y\\cell\\row\\pard\\par}")}}));
        formatstest::TMessageCapture messages(mrOK);
        const std::vector<std::wstring> before = Cells(*doc);
        PasteClipboard(*doc);
        EXPECT_EQ(c.refused ? 1u : 0u, messages.Texts().size());
        std::vector<std::wstring> expected = before;
        if (!c.refused) {
            expected[static_cast<size_t>(c.caretCell)] = L"x";
            expected[static_cast<size_t>(c.caretCell) + 1] = L"y";
        }
        EXPECT_EQ(expected, Cells(*doc));
        // The undo also runs after the refused case, where the cells must stay as they were.
        doc->Undo(false);
        EXPECT_EQ(before, Cells(*doc));
    }
}

TEST_F(PasteTablesTest, CellsReachingBeyondTheTableAddCellsAndRows) {
    auto doc = FromRtf(TableRtf(2, 2));
    Place(*doc, 4, 0);  // the second row's second cell
    // Both source rows start at the caret's column 1. So z and w go to columns 1 and 2 of the new
    // row, and its column 0 is the empty string in the expected list.
    ASSERT_TRUE(Put({{cfRichText, Zero("{\\rtf1\\ansi\\tblseltype0\\trowd\\cellx100\\cellx200\\intbl x\\cell "
                                       "y\\cell\\row\\trowd\\cellx100\\cellx200\\intbl z\\cell w\\cell\\row}")}}));
    PasteClipboard(*doc);
    // Row b gets a third cell; a new row c, made from the last row, takes the second source row.
    EXPECT_EQ(std::vector<std::wstring>({L"a0", L"a1", L"b0", L"x", L"y", L"", L"z", L"w"}), Cells(*doc));
    TDocRangeRec table{};
    doc->GetTableRange(0, table);
    // The paragraph before the range's end belongs to the last row, and row numbers count from 0,
    // so adding 1 gives the number of rows.
    EXPECT_EQ(3, doc->GetRowNumber(table.EndPos.ParIndex - 1) + 1);
    doc->Undo(false);
    EXPECT_EQ(std::vector<std::wstring>({L"a0", L"a1", L"b0", L"b1"}), Cells(*doc));
}

TEST_F(PasteTablesTest, SixSelectedCellsTakeTwoParagraphsInTurn) {
    auto doc = FromRtf(TableRtf(2, 3));
    const std::vector<std::wstring> before = Cells(*doc);
    // Two rows of three cells take paragraphs 0 to 7 with their row ends, and "end" is paragraph
    // 8. Two back from there is 6, the cell b2.
    const int32_t last = doc->GetStoryLastPar(stMain) - 2;  // the last cell of the second row
    doc->Select(0, 0, last, doc->GetParLength(last));
    ASSERT_TRUE(doc->IsTableCellSelection(*doc->Selection));
    // Two paragraphs for six cells: cell i gets paragraph i modulo 2.
    ASSERT_TRUE(Put({{CF_UNICODETEXT, Wide(L"one\r\ntwo")}}));
    PasteClipboard(*doc);
    EXPECT_EQ(std::vector<std::wstring>({L"one", L"two", L"one", L"two", L"one", L"two"}), Cells(*doc));
    doc->Undo(false);
    EXPECT_EQ(before, Cells(*doc));
}

TEST_F(PasteTablesTest, TabSeparatedWordsFillThreeCellsInOrder) {
    auto doc = FromRtf(TableRtf(1, 3));
    doc->Select(0, 0, 2, doc->GetParLength(2));
    doc->SplitRangesAtCells(*doc->Selection);  // one range per cell, as a selection of cells is made
    // One line without a break, so here the tabs divide the source, one word for each of the three
    // ranges.
    ASSERT_TRUE(Put({{CF_UNICODETEXT, Wide(L"red\tgreen\tblue")}}));
    PasteClipboard(*doc);
    EXPECT_EQ(std::vector<std::wstring>({L"red", L"green", L"blue"}), Cells(*doc));
}

TEST_F(PasteTablesTest, ARangeOverSeveralCellsTakesTheSourceInEachCell) {
    auto doc = FromRtf(TableRtf(1, 3));
    // This stays one range, unlike the split selection above. It covers just the "0" of a0 and the
    // "a" of a1, yet both cells end up holding z alone: the rest of their text goes too.
    doc->Select(0, 1, 1, 1);  // from inside the first cell into the second
    ASSERT_TRUE(Put({{CF_UNICODETEXT, Wide(L"z")}}));
    PasteClipboard(*doc);
    EXPECT_EQ(std::vector<std::wstring>({L"z", L"z", L"a2"}), Cells(*doc));
    doc->Undo(false);
    EXPECT_EQ(std::vector<std::wstring>({L"a0", L"a1", L"a2"}), Cells(*doc));
}

TEST_F(PasteTablesTest, WholeRowsGoInAboveTheCaretsRow) {
    auto doc = FromRtf(TableRtf(2, 2));
    // The first row takes paragraphs 0 to 2 with its row end, so the second begins at 3.
    Place(*doc, 3, 0);  // the second row's first cell
    ASSERT_TRUE(Put({{cfRichText, Zero("{\\rtf1\\ansi\\tblseltype2\\trowd\\cellx100\\cellx200\\intbl x\\cell "
                                       "y\\cell\\row}")}}));
    PasteClipboard(*doc);
    EXPECT_EQ(std::vector<std::wstring>({L"a0", L"a1", L"x", L"y", L"b0", L"b1"}), Cells(*doc));
    doc->Undo(false);
    EXPECT_EQ(std::vector<std::wstring>({L"a0", L"a1", L"b0", L"b1"}), Cells(*doc));
}

}  // namespace
