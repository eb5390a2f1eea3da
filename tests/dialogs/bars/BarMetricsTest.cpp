// The command bars' sizes by button size, spacing and resolution, and the kinds of entries a bar shows.
#include <gtest/gtest.h>

#include "dialogs/bars/BarMetrics.h"
#include "foundation/CommandIds.h"

// At 96 dpi compact spacing expects a button 6 pixels larger than its image and a gap of 2, normal
// spacing 8 larger and a gap of 4.
TEST(BarMetrics, SizesByButtonSizeSpacingAndDpi) {
    struct {
        uint8_t size;
        bool compact;
        int dpi;
        // The first two rows differ only in dpi: 120 / 96 = 1.25 takes the arrow from 7 to 8.75,
        // expected as 9, and the button from 26 to 32.5, expected as 32.
        int32_t image, button, gap, dropPart, arrow;
    } const cases[] = {
        {bbsSmall, true, 120, 25, 32, 2, 11, 9},
        {bbsSmall, true, 96, 20, 26, 2, 9, 7},
        {bbsNormal, false, 96, 24, 32, 4, 13, 9},
        {bbsLarge, false, 144, 42, 54, 6, 22, 15},
        {bbsLarge, true, 96, 28, 34, 2, 12, 10},
    };
    for (const auto& c : cases) {
        const TBarMetrics m = ComputeBarMetrics(c.size, c.compact, c.dpi);
        // The cast prints the size as a number; a uint8_t would stream as a character.
        EXPECT_EQ(m.imageSize, c.image) << int(c.size) << " " << c.compact << " " << c.dpi;
        EXPECT_EQ(m.buttonSize, c.button) << int(c.size) << " " << c.compact << " " << c.dpi;
        EXPECT_EQ(m.buttonGap, c.gap) << int(c.size) << " " << c.compact << " " << c.dpi;
        EXPECT_EQ(m.dropPartWidth, c.dropPart) << int(c.size) << " " << c.compact << " " << c.dpi;
        EXPECT_EQ(m.dropArrowWidth, c.arrow) << int(c.size) << " " << c.compact << " " << c.dpi;
    }
}

TEST(BarMetrics, SplitButtonsAndComboBoxes) {
    for (int32_t id : {kCmdCreateANewDocument, kCmdFormatBrush, kCmdInsertTable, kCmdHomeSite, kCmdUnderline})
        EXPECT_TRUE(IsDropDownCommand(id)) << id;
    // Zoom is a combo box, so it must not count as a split button too.
    for (int32_t id : {kCmdSaveDocument, kCmdBold, kCmdZoom, 0, -2})
        EXPECT_FALSE(IsDropDownCommand(id)) << id;
    for (int32_t id : {kCmdZoom, kCmdStyle209050, kCmdOutlineLevel, kCmdFont, kCmdFontSize})
        EXPECT_TRUE(IsComboCommand(id)) << id;
    EXPECT_FALSE(IsComboCommand(kCmdToolbarSeparator));
}
