// The Table Properties dialog from its resource, driven with real messages on row images: the row label, the
// heading rule, a height typed for the chosen rows only, mixed values shown grayed and given back, and Esc.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/format/ModalDriver.h"
#include "dialogs/tables/TablePropsForm.h"
#include "foundation/OptionsScope.h"
#include "framework/base/WndProcObject.h"
#include "framework/controls/TabControls.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"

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
        const bool accepted = ShowTablePropertiesDialog(images, {1, 2}, true);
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
                                      char text[32] = {};
                                      GetWindowTextA(D::Control(d, "RowLbl"), text, sizeof text);
                                      label = text;
                                  },
                                  ClickBox("CantSplitChkBx"), D::ClickOn("OK")});
    ASSERT_TRUE(ShowTablePropertiesDialog(images, {0, 1}, true));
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
        EXPECT_FALSE(ShowTablePropertiesDialog(copy, {0}, false));
        EXPECT_EQ(0, copy[1].Alignment);
    }
    const D::TStep tablePage = [](HWND d) {
        auto* form = dynamic_cast<TTablePropsForm*>(FindControl(d));
        ASSERT_NE(form, nullptr);
        form->Pages->SetActivePage(form->TableSheet);
    };
    D driver("Table Properties", {tablePage, D::TypeInto("LeftIndentEdt", "1"), D::ClickOn("&Center"),
                                  D::ClickOn("OK")});
    ASSERT_TRUE(ShowTablePropertiesDialog(images, {0}, false));
    for (const TTableRowImage& image : images) {
        EXPECT_EQ(1, image.Alignment);
        EXPECT_EQ(1440, image.LeftOffset);
        EXPECT_EQ(3440, image.Cells[0].RightX);
        EXPECT_EQ(5440, image.Cells[1].RightX);
    }
}
