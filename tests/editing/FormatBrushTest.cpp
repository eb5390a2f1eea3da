// The format brush (code 4): the picked character and paragraph formats over the selection or the caret, and
// picked table rows over the cells of a selection in one table, cell by cell and row by row in order, with
// excluded cells left alone; each step undone and redone exactly.
#include <gtest/gtest.h>

#include "FormatTestSupport.h"
#include "document/tables/TableRow.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/format/FormatBrush.h"

namespace {

// Runs the format brush command on small documents and checks which characters, paragraphs and
// cells change. The tests fill the shared brush state by hand instead of picking a format, place a
// selection or caret, and call Brush, which also undoes and redoes a recorded step. What is
// asserted afterwards is therefore the redone document. The table tests build a new document for
// each case, so the row pointers must be filled again after each SetUp.
constexpr uint32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;

class FormatBrushTest : public formattest::FormatFixture {
protected:
    // The brush state is shared beyond a single test, so it is emptied before and after. Tests
    // that loop over cases call this again to get a new document and an empty brush.
    void SetUp() override {
        FormatFixture::SetUp();
        FormatBrushState().Clear();
    }
    void TearDown() override {
        FormatBrushState().Clear();
        FormatFixture::TearDown();
    }
    // True only when the command recorded an undo step. The item is null because the formats come
    // from FormatBrushState, not from the arguments.
    bool Brush() {
        void* const items[] = {nullptr};
        return Run(eoFormatBrush, items);
    }
    // A picked row of cells shaded with the colours; a colour of 0 is a cell the brush leaves out.
    static TPickedRow PickedRow(std::initializer_list<uint32_t> colours, int32_t height = 0) {
        TPickedRow row;
        row.Image.Height = height;
        row.Image.CellCount = static_cast<int32_t>(colours.size());
        int i = 0;
        for (uint32_t colour : colours) {
            row.Image.Cells[i].BackColor = colour;
            // A second property beside the shading: the state compared around undo and redo
            // includes this inset, so more than the colour is covered.
            row.Image.Cells[i].Insets[0] = 55;
            row.ExcludedCells[i] = colour == 0;
            ++i;
        }
        return row;
    }
    // Two rows of three cells: paragraphs 0-3 and 4-7, the row ends 3 and 7.
    void AddTable() {
        rows[0] = AddRow({"a", "b", "c"}, {1000, 2000, 3000});
        rows[1] = AddRow({"d", "e", "f"}, {1000, 2000, 3000});
        Add("after{2}");
    }
    uint32_t Shade(int row, int cell) const { return rows[row]->Cells[static_cast<size_t>(cell)].BackColor; }

    TTableRow* rows[2] = {};
};

TEST_F(FormatBrushTest, ThePickedFormatsGoToTheSelection) {
    Add("some words{2}");
    Add("next{2}");
    FormatBrushState().CharFormat[cpBold] = 1;
    FormatBrushState().ParFormat.Alignment = 2;
    // Covers characters 6 to 10, the word without the space before it. The paragraph format still
    // goes to the whole of paragraph 0 and stops there.
    Select(0, 5, 0, 10);
    EXPECT_TRUE(Brush());
    EXPECT_EQ(0, ValueAt(0, 5, cpBold));
    EXPECT_EQ(1, ValueAt(0, 6, cpBold));
    EXPECT_EQ(2, doc->GetPar(0)->Format.Alignment);
    EXPECT_EQ(0, doc->GetPar(1)->Format.Alignment);
}

TEST_F(FormatBrushTest, AtABareCaretTheParagraphTakesItsFormatAndTypingTheCharacters) {
    Add("some words{2}");
    Options().optionFlags &= ~ofFormatWithoutSelection;
    FormatBrushState().CharFormat[cpItalic] = 1;
    Caret(0, 7);
    EXPECT_FALSE(Brush()) << "a bare caret records no character format";
    EXPECT_EQ(1, doc->CurCharFormat[cpItalic]);
    EXPECT_EQ(0, ValueAt(0, 8, cpItalic));

    // Drops the italic, so the next run carries only the spacing. That change is recorded although
    // nothing is selected.
    FormatBrushState().Clear();
    FormatBrushState().ParFormat.SpaceAfter = 120;
    EXPECT_TRUE(Brush());
    EXPECT_EQ(120, doc->GetPar(0)->Format.SpaceAfter);
}

// A picked style is applied with its formats, and then nothing else of the brush; a style the document lacks
// applies nothing.
TEST_F(FormatBrushTest, APickedStyleIsAppliedByItsName) {
    TStyleList& styles = doc->GetStyles();
    auto* normal = new TStyle(&styles);
    normal->DisplayName = "Normal";
    styles.AddStyle(normal);
    auto* quote = new TStyle(&styles);
    quote->DisplayName = "Quote";
    quote->CharFormat[cpItalic] = 1;
    quote->ParFormat.LeftIndent = 720;
    const int index = styles.AddStyle(quote);
    Add("first{2}");
    Add("second{2}");
    // Neither format may show up below: with a style name on the brush they are passed over, even
    // when the document has no such style.
    FormatBrushState().CharFormat[cpBold] = 1;
    FormatBrushState().ParFormat.Alignment = 2;

    FormatBrushState().StyleName = "Missing";
    Select(0, 0, 0, 3);
    EXPECT_FALSE(Brush());
    EXPECT_EQ(0, ValueAt(0, 1, cpBold));

    FormatBrushState().StyleName = "Quote";
    Caret(1, 2);
    EXPECT_TRUE(Brush());
    EXPECT_EQ(index, doc->GetPar(1)->Format.StyleIndex);
    EXPECT_EQ(720, doc->GetPar(1)->Format.LeftIndent);
    EXPECT_EQ(1, ValueAt(1, 1, cpItalic)) << "the whole paragraph of the caret";
    EXPECT_EQ(0, ValueAt(1, 1, cpBold));
    EXPECT_EQ(0, doc->GetPar(1)->Format.Alignment);
    EXPECT_EQ(0, doc->GetPar(0)->Format.StyleIndex);
}

TEST_F(FormatBrushTest, PickedCellsGoToTheCellsInOrderAndExcludedOnesAreLeftOut) {
    struct Case {
        const char* name;
        std::vector<TPickedRow> picked;
        uint8_t mode;
        uint32_t want[2][3];
        int32_t wantHeight[2];
    };
    // In the first case the middle colour is 0, so both middle cells keep 0xFF000000, and the
    // picked height of 500 is ignored because the mode is 0. In the second, cells 0 and 1 take red
    // and green and cell 2 takes green again. In the third, picked row 0 serves table row 0 and
    // picked row 1 serves table row 1, and kBrushRowsMode brings the heights 400 and -300 along.
    const Case cases[] = {
        {"one picked row for both rows", {PickedRow({kRed, 0, kBlue}, 500)}, 0,
         {{kRed, 0xFF000000u, kBlue}, {kRed, 0xFF000000u, kBlue}}, {0, 0}},
        {"the last picked cell repeats", {PickedRow({kRed, kGreen})}, 0,
         {{kRed, kGreen, kGreen}, {kRed, kGreen, kGreen}}, {0, 0}},
        {"a row for each row, with the rows' own properties", {PickedRow({kRed}, 400), PickedRow({kBlue}, -300)},
         kBrushRowsMode, {{kRed, kRed, kRed}, {kBlue, kBlue, kBlue}}, {400, -300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        AddTable();
        FormatBrushState().Rows = c.picked;
        FormatBrushState().Mode = c.mode;
        // Ends in paragraph 7, the second row's end, so the selection spans all six cells.
        Select(0, 0, 7, 1);
        EXPECT_TRUE(Brush());
        for (int r = 0; r < 2; ++r) {
            for (int k = 0; k < 3; ++k) EXPECT_EQ(c.want[r][k], Shade(r, k)) << "row " << r << " cell " << k;
            EXPECT_EQ(c.wantHeight[r], rows[r]->Height) << "row " << r;
        }
        EXPECT_EQ(1000, rows[0]->Cells[0].RightX) << "the cells keep their widths";
    }
}

TEST_F(FormatBrushTest, RowsAreBrushedOnlyInOneTableAndNotFromARowEndUnlessTheModeCopiesRows) {
    struct Case {
        const char* name;
        int32_t startPar, startChar, endPar, endChar;
        uint8_t mode;
        bool brushed;
    };
    // Paragraph 1 is the cell "b", paragraph 3 the first row's end and paragraph 8 the text after
    // the table. The last two cases differ only in the mode, which alone decides whether a row end
    // can be brushed.
    const Case cases[] = {
        {"a cell's text", 1, 0, 1, 1, 0, true},
        {"the selection leaves the table", 2, 0, 8, 2, 0, false},
        {"the caret at a row end", 3, 0, 3, 0, 0, false},
        {"the caret at a row end, copying rows", 3, 0, 3, 0, kBrushRowsMode, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        AddTable();
        FormatBrushState().Rows = {PickedRow({kRed}, 700)};
        FormatBrushState().Mode = c.mode;
        // Equal ends mean a bare caret, which needs the selection cleared rather than set to an
        // empty range.
        if (c.startPar == c.endPar && c.startChar == c.endChar)
            Caret(c.startPar, c.startChar);
        else
            Select(c.startPar, c.startChar, c.endPar, c.endChar);
        EXPECT_EQ(c.brushed, Brush());
        // Either sign counts, the red cell or the height of 700, so this shows that the first row
        // was reached but not which of its properties changed.
        const bool rowChanged = Shade(0, 1) == kRed || rows[0]->Height == 700;
        EXPECT_EQ(c.brushed, rowChanged);
        EXPECT_EQ(0xFF000000u, Shade(1, 0)) << "the other row is not touched";
    }
}

}  // namespace
