// The toolbar look from the bars' background colour: light or dark, the bars' colour and the menu colours.
#include <gtest/gtest.h>

#include <windows.h>

#include "dialogs/bars/BarColors.h"
#include "framework/themes/ToolbarLook.h"

// The limit is inclusive and applies to each channel: 0x505050 is dark, while a single channel at
// 0x51, as in 0x505051 or 0x515050, makes the colour light. IsDarkColor and the computed look must
// agree.
TEST(BarColors, DarkWhenNoChannelIsAbove80) {
    struct {
        uint32_t color;
        bool dark;
    } const cases[] = {
        {0x505050, true}, {0x505051, false}, {0x515050, false}, {0x000000, true}, {0xFFFFFF, false}, {0x002050, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsDarkColor(c.color), c.dark) << std::hex << c.color;
        TToolbarLook look;
        ComputeToolbarLook(c.color, look);
        EXPECT_EQ(look.dark, c.dark) << std::hex << c.color;
    }
}

// D is the share missing to white, and each channel grows by itself times D. White has D = 0 and
// black has nothing to multiply, so both stay; for 0x50 the sum 134.9 is cut to 134, or 0x86.
TEST(BarColors, TheBarsColourIsTheBackgroundLightenedByItsDarkness) {
    EXPECT_EQ(BarColorOf(0xFFFFFF), 0xFFFFFFu);
    EXPECT_EQ(BarColorOf(0xC0C0C0), 0xEFEFEFu);  // D = 0.247: 191.8 + 47.4
    EXPECT_EQ(BarColorOf(0x000000), 0x000000u);
    EXPECT_EQ(BarColorOf(0x505050), 0x868686u);  // D = 0.686: 80 + 54.9
}

TEST(BarColors, MenuColours) {
    TToolbarLook light;
    ComputeToolbarLook(0xFFFFFF, light);
    EXPECT_EQ(light.menuBackground, 0xE5E5E5);  // 255 * 9 / 10
    EXPECT_EQ(light.menuText, 0x000000);        // black pushed further from the grey stays black
    EXPECT_EQ(light.selectionBackground, 0xFF902A);
    EXPECT_EQ(light.stockBrush, GRAY_BRUSH);

    TToolbarLook dark;
    ComputeToolbarLook(0x505050, dark);
    EXPECT_EQ(dark.barColor, 0x868686);
    EXPECT_EQ(dark.menuBackground, 0xB6B6B6);  // 134 + 48
    EXPECT_EQ(dark.menuText, 0xFFFFFF);        // 240 + (765 - 174) / 30, limited
    EXPECT_EQ(dark.selectionText, 0x000000);
    EXPECT_EQ(dark.stockBrush, LTGRAY_BRUSH);
}

// Here d is the sum of the channel differences, text minus background, and k is (765 - |d|) / 30
// cut to a whole number, negative when the text is darker. For d = 456 that is 309 / 30 = 10. The
// first case gives k = -2, which stops at 0.
TEST(BarColors, TextIsPushedAwayFromItsBackground) {
    EXPECT_EQ(TextColorAgainst(0x000000, 0xE5E5E5), 0x000000u);
    EXPECT_EQ(TextColorAgainst(0x808080, 0x808080), 0x999999u);  // d = 0: k = 25
    EXPECT_EQ(TextColorAgainst(0xB8B8B8, 0x202020), 0xC2C2C2u);  // d = 456: k = 10
    EXPECT_EQ(TextColorAgainst(0x404040, 0xF0F0F0), 0x393939u);  // d = -528: k = -7
}
