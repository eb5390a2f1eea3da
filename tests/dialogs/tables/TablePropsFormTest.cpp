// The Table Properties dialog from its resource, driven with real messages on row images: the row label, the
// heading rule, a height typed for the chosen rows only, mixed values shown grayed and given back, Esc; the table,
// column and cell widths, the margins, the vertical alignment and shading over merged cells, the navigation
// buttons and the refusal of a bad number.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/colors/ColorPal.h"
#include "dialogs/format/ModalDriver.h"
#include "dialogs/tables/TablePropsForm.h"
#include "foundation/OptionsScope.h"
#include "framework/base/WndProcObject.h"
#include "framework/controls/TabControls.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/Seam.h"

namespace tablepropsformtest {

namespace {

using D = TModalDriver;

std::vector<TTableRowImage> Rows(int count) {
    std::vector<TTableRowImage> images(static_cast<size_t>(count));
    for (TTableRowImage& image : images) {
        image.LeftOffset = 0;
        image.CellCount = 2;
        image.Cells[0].RightX = 2000;
        image.Cells[1].RightX = 4000;
    }
    return images;
}

// Runs the dialog on the images with the rows (and cells) chosen, from the first page unless whole rows are.
bool Show(std::vector<TTableRowImage>& images, const std::vector<int32_t>& rows, bool wholeRows,
          std::vector<TCellRef> cells = {}, int32_t available = 8000) {
    TablePropsPage() = 0;
    TTablePropsRequest request;
    request.images = images;
    request.selection.rows = rows;
    request.selection.cells = std::move(cells);
    request.selection.wholeRows = wholeRows;
    request.selection.hasSelection = !request.selection.cells.empty();
    request.availableWidth = available;
    const bool accepted = ShowTablePropertiesDialog(request);
    images = request.images;
    return accepted;
}

// Checks the box and waits for nothing: BM_CLICK cycles a box that allows the grayed state.
D::TStep ClickBox(const char* name) {
    return [name](HWND d) { D::Click(D::Control(d, name)); };
}

}  // namespace

TEST(TablePropsRulesTest, TheRowLabelNamesOneRowARunOrACount) {
    struct Case {
        std::vector<int32_t> rows;
        const char* caption;
    } const cases[] = {{{2}, "Row 3"}, {{1, 2, 3}, "Rows 2-4"}, {{0, 2}, "2 rows"}};
    for (const Case& c : cases) EXPECT_EQ(c.caption, RowCaption(c.rows));
}

TEST(TablePropsRulesTest, HeadingRowsMayOnlyExtendTheBlockAtTheTop) {
    std::vector<TTableRowImage> images = Rows(4);
    images[0].HeadingRow = 1;
    struct Case {
        std::vector<int32_t> rows;
        bool allowed;
    } const cases[] = {{{0}, true}, {{1}, true}, {{2}, false}, {{0, 2}, false}, {{1, 2}, true}};
    for (const Case& c : cases) EXPECT_EQ(c.allowed, HeaderRowAllowed(c.rows, images)) << c.rows.size() << c.rows[0];
}

TEST(TablePropsFormTest, AnExactHeightGoesToTheChosenRowsOnly) {
    TOptionsScope options;
    Options().measurementUnit = muInches;
    std::vector<TTableRowImage> images = Rows(3);
    ASSERT_TRUE(([&] {
        D driver("Table Properties", {ClickBox("RowHeightChkBx"), D::ChooseIn("RowHeightCmbBx", 1),
                                      D::TypeInto("RowHeightEdt", "0.5"), D::ClickOn("OK")});
        const bool accepted = Show(images, {1, 2}, true);
        EXPECT_TRUE(driver.Finished());
        return accepted;
    })());
    EXPECT_EQ(0, images[0].Height);
    EXPECT_EQ(-720, images[1].Height);
    EXPECT_EQ(-720, images[2].Height);
}

TEST(TablePropsFormTest, MixedValuesShowGrayedAndStayUnlessSet) {
    TOptionsScope options;
    std::vector<TTableRowImage> images = Rows(2);
    images[0].Height = 400;
    images[1].Height = -600;
    images[1].CannotSplit = 1;
    int heightState = -1, splitState = -1;
    std::string label;
    D driver("Table Properties", {[&](HWND d) {
                                      heightState = static_cast<int>(SendMessageA(D::Control(d, "RowHeightChkBx"), BM_GETCHECK, 0, 0));
                                      splitState = static_cast<int>(SendMessageA(D::Control(d, "CantSplitChkBx"), BM_GETCHECK, 0, 0));
                                      label = D::Caption(d, "RowLbl");
                                  },
                                  ClickBox("CantSplitChkBx"), D::ClickOn("OK")});
    ASSERT_TRUE(Show(images, {0, 1}, true));
    EXPECT_EQ(BST_INDETERMINATE, heightState);
    EXPECT_EQ(BST_INDETERMINATE, splitState);
    EXPECT_EQ("Rows 1-2", label);
    EXPECT_EQ(400, images[0].Height);
    EXPECT_EQ(-600, images[1].Height);
    // Grayed, then one click: checked, so both rows may break.
    EXPECT_EQ(0, images[0].CannotSplit);
    EXPECT_EQ(0, images[1].CannotSplit);
}

TEST(TablePropsFormTest, AlignmentAndIndentMoveEveryRowAndEscChangesNothing) {
    TOptionsScope options;
    Options().measurementUnit = muInches;
    std::vector<TTableRowImage> images = Rows(2);
    {
        D driver("Table Properties", {[](HWND d) { TModalDriver::PressEscape(d); }});
        std::vector<TTableRowImage> copy = images;
        EXPECT_FALSE(Show(copy, {0}, false));
        EXPECT_EQ(0, copy[1].Alignment);
    }
    const D::TStep tablePage = [](HWND d) {
        auto* form = dynamic_cast<TTablePropsForm*>(FindControl(d));
        ASSERT_NE(form, nullptr);
        form->Pages->SetActivePage(form->TableSheet);
    };
    D driver("Table Properties", {tablePage, D::TypeInto("LeftIndentEdt", "1"), D::ClickOn("&Center"),
                                  D::ClickOn("OK")});
    ASSERT_TRUE(Show(images, {0}, false));
    for (const TTableRowImage& image : images) {
        EXPECT_EQ(1, image.Alignment);
        EXPECT_EQ(1440, image.LeftOffset);
        EXPECT_EQ(3440, image.Cells[0].RightX);
        EXPECT_EQ(5440, image.Cells[1].RightX);
    }
}

namespace {

// One row image of the widths (from x = 0).
TTableRowImage RowOf(const std::vector<int32_t>& widths) {
    TTableRowImage image;
    image.CellCount = static_cast<int32_t>(widths.size());
    int32_t x = 0;
    for (size_t c = 0; c < widths.size(); ++c) image.Cells[c].RightX = x += widths[c];
    return image;
}

std::vector<int32_t> WidthsOf(const TTableRowImage& image) {
    std::vector<int32_t> widths;
    for (int32_t c = 0; c < image.CellCount; ++c) widths.push_back(CellWidth(image, c));
    return widths;
}

D::TStep OnPage(TTabSheet* TTablePropsForm::*sheet) {
    return [sheet](HWND d) {
        auto* form = dynamic_cast<TTablePropsForm*>(FindControl(d));
        ASSERT_NE(form, nullptr);
        form->Pages->SetActivePage(form->*sheet);
    };
}

// The shading box's palette dropped and its special button of that index clicked, as the user would.
D::TStep ChooseInPalette(int special) {
    return [special](HWND d) {
        auto* form = dynamic_cast<TTablePropsForm*>(FindControl(d));
        ASSERT_NE(form, nullptr);
        TColorPal& palette = *form->ShadingColorCmbBx->Palette();
        palette.BuildLayout();
        ASSERT_LT(special, static_cast<int>(palette.SpecialButtons().size()));
        palette.SpecialButtons()[static_cast<size_t>(special)]->Click();
    };
}

std::string TextOf(HWND d, const char* control) {
    return D::Caption(d, control);
}

std::vector<std::string> gBoxes;
int RecordBox(const std::string& text, TMsgKind, uint16_t) {
    gBoxes.push_back(text);
    return mrOK;
}

}  // namespace

TEST(TablePropsRulesTest, TheColumnLabelNamesOneColumnARunOrACount) {
    struct Case {
        std::vector<int32_t> columns;
        const char* caption;
    } const cases[] = {{{0}, "Column 1"}, {{1, 2}, "Columns 2-3"}, {{0, 2, 3}, "3 columns"}};
    for (const Case& c : cases) EXPECT_EQ(c.caption, ColumnCaption(c.columns));
}

// What a width typed for cells does to one row: absolute widths push the cells to the right; a percentage keeps
// the row's width, taking from the other cells (right first, none below 180 twips) or giving the surplus to one.
TEST(TableColumnsTest, CellWidthsKeepTheRowAndEveryOtherCellAtLeastTheMinimum) {
    struct Case {
        const char* what;
        std::vector<int32_t> widths;
        std::vector<int32_t> targets;
        int32_t value;
        bool relative;
        std::vector<int32_t> expected;
    } const cases[] = {
        {"absolute", {2000, 2000, 2000}, {1}, 1440, false, {2000, 1440, 2000}},
        {"50 %, taken from the right", {1000, 3000, 1000}, {0}, 500, true, {2500, 1500, 1000}},
        {"90 % between narrow cells", {300, 400, 300}, {0}, 900, true, {640, 180, 180}},
        {"narrower: surplus to the right", {2000, 2000, 1000}, {1}, 200, true, {2000, 1000, 2000}},
        {"narrower at the end: surplus to the left", {2000, 2000, 1000}, {2}, 100, true, {2000, 2500, 500}},
        {"two cells share their part", {1000, 1000, 3000}, {0, 1}, 300, true, {1500, 1500, 2000}},
        {"wider, taken from the left", {3000, 1000, 1000}, {2}, 400, true, {2820, 180, 2000}},
    };
    for (const Case& c : cases) {
        std::vector<TTableRowImage> images{RowOf(c.widths)};
        std::vector<TCellRef> targets;
        for (int32_t cell : c.targets) targets.push_back({0, cell});
        SetCellWidths(images, targets, c.value, c.relative);
        EXPECT_EQ(c.expected, WidthsOf(images[0])) << c.what;
    }
}

TEST(TableColumnsTest, NearEdgesAreOneColumnAndAMergeStartTakesTheCellsItCovers) {
    std::vector<TTableRowImage> images{RowOf({2000, 2000}), RowOf({2002, 1998}), RowOf({1000, 3000})};
    const std::vector<TTableColumn> columns = TableColumns(images);
    ASSERT_EQ(4u, columns.size());
    EXPECT_EQ((TTableColumn{0, 1000}), columns[0]);
    EXPECT_EQ((TTableColumn{0, 2000}), columns[1]);
    EXPECT_EQ((std::vector<TCellRef>{{0, 1}, {1, 1}}), ColumnCells(images, {ColumnOfCell(columns, images[0], 1)}));
    images[0].Cells[1].MergeFirst = 1;
    images[1].Cells[1].Merged = 1;
    EXPECT_EQ((std::vector<TCellRef>{{0, 1}, {1, 1}}), WithMergeContinuations(images, {{0, 1}}));
    EXPECT_EQ((std::vector<TCellRef>{{0, 0}}), WithoutMergeContinuations(images, {{0, 0}, {1, 1}}));
}

// The table width typed in the unit or, after choosing Percent, in percent of the available width: every row's
// edges scale about the table's left edge.
TEST(TablePropsFormTest, TheTableWidthScalesEveryRowInTheUnitOrInPercent) {
    TOptionsScope options;
    Options().measurementUnit = muInches;
    struct Case {
        bool percent;
        const char* typed;
        int32_t right0, right1, relative;
    } const cases[] = {
        {false, "4", 2880, 5760, 0},      // 4 inches from 2000 + 2000 twips
        {true, "25", 1000, 2000, 1250},   // the table is 50 % of 8000 twips: halved
        {true, nullptr, 2000, 4000, 2500},  // Percent alone keeps the edges and records the share
    };
    for (const Case& c : cases) {
        std::vector<TTableRowImage> images = Rows(2);
        std::vector<D::TStep> steps{OnPage(&TTablePropsForm::TableSheet)};
        if (c.percent) steps.push_back(D::ChooseIn("TableWidthCmbBx", 0));
        if (c.typed) steps.push_back(D::TypeInto("TableWidthEdt", c.typed));
        steps.push_back(D::ClickOn("OK"));
        D driver("Table Properties", steps);
        ASSERT_TRUE(Show(images, {0}, false));
        EXPECT_TRUE(driver.Finished());
        for (const TTableRowImage& image : images) {
            EXPECT_EQ(c.right0, image.Cells[0].RightX) << c.typed;
            EXPECT_EQ(c.right1, image.Cells[1].RightX) << c.typed;
            EXPECT_EQ(c.relative, image.RelativeWidth) << c.typed;
        }
    }
}

TEST(TablePropsFormTest, DefaultMarginsGoToEveryRowAndAColumnWidthToThatColumnInEveryRow) {
    TOptionsScope options;
    Options().measurementUnit = muInches;
    std::vector<TTableRowImage> images{RowOf({2000, 2000, 2000}), RowOf({2000, 2000, 2000})};
    std::string label, cellWidth;
    D driver("Table Properties", {OnPage(&TTablePropsForm::TableSheet), D::TypeInto("DefLMarginEdt", "0.1"),
                                  OnPage(&TTablePropsForm::ColumnSheet),
                                  [&](HWND d) { label = TextOf(d, "ColLbl"); }, D::TypeInto("ColWidthEdt", "1"),
                                  [](HWND d) {  // to the Cell page as a click on its tab goes
                                      auto* form = dynamic_cast<TTablePropsForm*>(FindControl(d));
                                      const HWND tabs = form->Pages->Handle();
                                      SendMessageA(tabs, TCM_SETCURSEL, 3, 0);
                                      NMHDR note{tabs, static_cast<UINT_PTR>(GetDlgCtrlID(tabs)), TCN_SELCHANGE};
                                      SendMessageA(GetParent(tabs), WM_NOTIFY, note.idFrom, reinterpret_cast<LPARAM>(&note));
                                  },
                                  [&](HWND d) { cellWidth = TextOf(d, "CellWidthEdt"); }, D::ClickOn("OK")});
    ASSERT_TRUE(Show(images, {0}, false, {{0, 1}}));
    EXPECT_EQ("Column 2", label);
    EXPECT_EQ("1\"", cellWidth);  // the column's new width, not the width the dialog opened with
    for (const TTableRowImage& image : images) {
        EXPECT_EQ(144, image.DefaultInsets[0]);
        EXPECT_EQ((std::vector<int32_t>{2000, 1440, 2000}), WidthsOf(image));
    }
}

// The buttons step through rows and columns, wrapping at the ends, and move the document's selection with them.
TEST(TablePropsFormTest, PreviousAndNextWrapAroundAndMoveTheSelection) {
    TOptionsScope options;
    TablePropsPage() = 0;
    TTablePropsRequest request;
    request.images = {RowOf({1000, 1000, 1000}), RowOf({1000, 1000, 1000}), RowOf({1000, 1000, 1000})};
    request.selection.rows = {0};
    request.selection.cells = {{0, 2}};
    request.availableWidth = 9000;
    std::vector<int32_t> rowsSelected;
    std::vector<std::vector<TCellRef>> cellsSelected;
    request.selectRow = [&](int32_t row) { rowsSelected.push_back(row); };
    request.selectCells = [&](const std::vector<TCellRef>& cells) { cellsSelected.push_back(cells); };
    std::string rowLabel, rowLabelAfterNext, colLabel;
    D driver("Table Properties", {OnPage(&TTablePropsForm::RowSheet), ClickBox("PrevRowBtn"),
                                  [&](HWND d) { rowLabel = TextOf(d, "RowLbl"); }, ClickBox("NextRowBtn"),
                                  [&](HWND d) { rowLabelAfterNext = TextOf(d, "RowLbl"); },
                                  OnPage(&TTablePropsForm::ColumnSheet), ClickBox("NextColBtn"),
                                  [&](HWND d) { colLabel = TextOf(d, "ColLbl"); },
                                  [](HWND d) { TModalDriver::PressEscape(d); }});
    EXPECT_FALSE(ShowTablePropertiesDialog(request));
    EXPECT_EQ("Row 3", rowLabel);
    EXPECT_EQ("Row 1", rowLabelAfterNext);
    EXPECT_EQ((std::vector<int32_t>{2, 0}), rowsSelected);
    // From the first row's cells the columns are 1 to 3; the next after column 3 is column 1.
    EXPECT_EQ("Column 1", colLabel);
    ASSERT_EQ(1u, cellsSelected.size());
    EXPECT_EQ((std::vector<TCellRef>{{0, 0}, {1, 0}, {2, 0}}), cellsSelected[0]);
}

// The cell page on the start of a vertical merge: the alignment and margins reach the cell it covers below; the
// other cells keep theirs. "Same as the whole table" unchecked starts from the table's default margins.
TEST(TablePropsFormTest, CellChangesReachTheCellsAMergeCovers) {
    TOptionsScope options;
    Options().measurementUnit = muInches;
    std::vector<TTableRowImage> images{RowOf({2000, 2000}), RowOf({2000, 2000})};
    for (TTableRowImage& image : images) {
        image.DefaultInsets[0] = image.DefaultInsets[2] = 108;
    }
    images[0].Cells[1].MergeFirst = 1;
    images[1].Cells[1].Merged = 1;
    int sameState = -1;
    D driver("Table Properties",
             {OnPage(&TTablePropsForm::CellSheet),
              [&](HWND d) {
                  sameState = static_cast<int>(SendMessageA(D::Control(d, "SameAsTableChkBx"), BM_GETCHECK, 0, 0));
              },
              ClickBox("CellCAlignRadBtn"), ClickBox("SameAsTableChkBx"), D::TypeInto("CellLMarginEdt", "0.2"),
              D::ClickOn("OK")});
    ASSERT_TRUE(Show(images, {0}, false, {{0, 1}}));
    EXPECT_EQ(BST_CHECKED, sameState);
    for (int row = 0; row < 2; ++row) {
        const TTableCellImage& merged = images[row].Cells[1];
        EXPECT_EQ(1, merged.VertAlign) << row;
        EXPECT_EQ(288, merged.Insets[0]) << row;
        EXPECT_EQ(0, merged.Insets[1]) << row;
        EXPECT_EQ(108, merged.Insets[2]) << row;
        EXPECT_EQ(0, images[row].Cells[0].VertAlign) << row;
        EXPECT_EQ(kUndefinedCellValue, images[row].Cells[0].Insets[0]) << row;
    }
}

// Shading one cell of a shaded row: the row's colour first goes to its other cells, so they look as before.
TEST(TablePropsFormTest, ShadingACellHandsTheRowsColourToItsOtherCells) {
    TOptionsScope options;
    std::vector<TTableRowImage> images{RowOf({2000, 2000, 2000}), RowOf({2000, 2000, 2000})};
    images[0].BackColor = 0x0000FFu;
    std::string target;
    D driver("Table Properties", {OnPage(&TTablePropsForm::ShadingSheet),
                                  [&](HWND d) { target = TextOf(d, "ShadingCmbBx"); },
                                  ChooseInPalette(0), D::ClickOn("OK")});
    ASSERT_TRUE(Show(images, {0}, false, {{0, 1}}));
    EXPECT_EQ("selected cells", target);
    EXPECT_EQ(0xFF000000u, images[0].BackColor);
    EXPECT_EQ(0x0000FFu, images[0].Cells[0].BackColor);
    EXPECT_EQ(0xFF000000u, images[0].Cells[1].BackColor);
    EXPECT_EQ(0x0000FFu, images[0].Cells[2].BackColor);
    EXPECT_EQ(0xFF000000u, images[1].Cells[1].BackColor);
}

// A number out of range keeps the dialog open with its message; an edit the user left alone is never checked,
// even when it shows a value outside its range (a table narrower than the smallest width one may type).
TEST(TablePropsFormTest, OnlyAChangedBadNumberKeepsTheDialogOpen) {
    TOptionsScope options;
    Options().measurementUnit = muInches;
    TSeamScope<TAskUserServices> boxes{{&RecordBox}};
    gBoxes.clear();
    {
        std::vector<TTableRowImage> images{RowOf({2000, 2000})};
        bool stillOpen = false;
        D driver("Table Properties", {OnPage(&TTablePropsForm::ColumnSheet), D::TypeInto("ColWidthEdt", "99"),
                                      D::ClickOn("OK"),
                                      [&](HWND d) { stillOpen = IsWindowVisible(d) != FALSE; },
                                      [](HWND d) { TModalDriver::PressEscape(d); }});
        EXPECT_FALSE(Show(images, {0}, false, {{0, 0}}));
        EXPECT_TRUE(stillOpen);
        ASSERT_EQ(1u, gBoxes.size());
        EXPECT_EQ("The number must be between 0.13\" and 22\".", gBoxes[0]);
        EXPECT_EQ(2000, images[0].Cells[0].RightX);
    }
    gBoxes.clear();
    std::vector<TTableRowImage> narrow{RowOf({50, 50})};
    D driver("Table Properties", {D::ClickOn("OK")});
    EXPECT_TRUE(Show(narrow, {0}, false, {{0, 0}}));
    EXPECT_TRUE(gBoxes.empty());
}

// A short palette shows as a grid on the Shading page, and a cell of the grid shades the target cells; a palette of
// 50 colours or more drops down from the combo box instead.
TEST(TablePropsFormTest, AShortPaletteShadesFromTheGridALongOneFromTheComboBox) {
    TOptionsScope options;
    std::vector<uint32_t>& palette = ColorPaletteList();
    palette.resize(50, 0x00FF00u);
    bool gridShown = true, comboShown = false;
    {
        std::vector<TTableRowImage> images{RowOf({2000, 2000})};
        D driver("Table Properties", {OnPage(&TTablePropsForm::ShadingSheet),
                                      [&](HWND d) {
                                          auto* form = dynamic_cast<TTablePropsForm*>(FindControl(d));
                                          ASSERT_NE(form, nullptr);
                                          gridShown = form->ShadingColorPal->Visible();
                                          comboShown = form->ShadingColorCmbBx->Visible();
                                      },
                                      D::ClickOn("OK")});
        ASSERT_TRUE(Show(images, {0}, false, {{0, 0}}));
    }
    EXPECT_FALSE(gridShown);
    EXPECT_TRUE(comboShown);

    palette.resize(12);
    palette[11] = 0x123456u;
    std::vector<TTableRowImage> images{RowOf({2000, 2000})};
    D driver("Table Properties", {OnPage(&TTablePropsForm::ShadingSheet),
                                  [&](HWND d) {
                                      auto* form = dynamic_cast<TTablePropsForm*>(FindControl(d));
                                      ASSERT_NE(form, nullptr);
                                      gridShown = form->ShadingColorPal->Visible();
                                      comboShown = form->ShadingColorCmbBx->Visible();
                                      for (TColorPalButton* cell : form->ShadingColorPal->CellButtons())
                                          if (cell->Value == 0x123456u) {
                                              cell->Click();
                                              return;
                                          }
                                      ADD_FAILURE() << "no grid cell of the palette's last colour";
                                  },
                                  D::ClickOn("OK")});
    ASSERT_TRUE(Show(images, {0}, false, {{0, 1}}));
    EXPECT_TRUE(gridShown);
    EXPECT_FALSE(comboShown);
    EXPECT_EQ(0xFF000000u, images[0].Cells[0].BackColor);
    EXPECT_EQ(0x123456u, images[0].Cells[1].BackColor);
}

}  // namespace tablepropsformtest
