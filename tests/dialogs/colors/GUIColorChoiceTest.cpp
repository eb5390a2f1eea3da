// The interface colour pop-up's choices: Light and Dark remember their last colours, sliders stay in their band,
// slider moves wait for 200 ms of rest, and a choice of the colour already set changes nothing.
#include <gtest/gtest.h>

#include "dialogs/colors/GUIColorChoice.h"

namespace {

// Stands for the layout whose colour is edited. TGUIColorChoice changes color and customized in
// place, so the layout has to outlive the choice; declaring it first ensures that.
struct TLayout {
    uint32_t color;
    bool customized = false;
    int applied = 0;
};

}  // namespace

TEST(GUIColorChoice, LightAndDarkGoBackToTheirLastColours) {
    // With no dark colour used yet, Dark gives black; with no light one, Light gives white. A
    // start that already lies in a look counts as its last colour, so 0xD0FFD0 comes back after a
    // visit to Dark.
    struct {
        uint32_t start, firstDark, backToLight;
    } const cases[] = {{0xFFFFFF, 0x000000, 0xFFFFFF}, {0xD0FFD0, 0x000000, 0xD0FFD0}, {0x303030, 0x303030, 0xFFFFFF}};
    for (const auto& c : cases) {
        TLayout l{c.start};
        TGUIColorChoice choice(l.color, l.customized, [&] { ++l.applied; });
        choice.ChooseDark();
        EXPECT_EQ(l.color, c.firstDark) << std::hex << c.start;
        EXPECT_TRUE(choice.Dark());
        choice.ChooseLight();
        EXPECT_EQ(l.color, c.backToLight) << std::hex << c.start;
        // A preset also becomes the remembered colour of its look, replacing the earlier dark one.
        choice.ChoosePreset(kDarkGUIPresets[2]);
        choice.ChooseLight();
        choice.ChooseDark();
        EXPECT_EQ(l.color, kDarkGUIPresets[2]);
        EXPECT_TRUE(l.customized);
    }
}

TEST(GUIColorChoice, SlidersStayInTheirBand) {
    TLayout dark{0x303030};
    TGUIColorChoice d(dark.color, dark.customized, nullptr);
    EXPECT_EQ(d.SliderRange().min, -80);
    EXPECT_EQ(d.SliderRange().max, -32);
    // Positions are negated channel values, so -200 asks for red 200 and is held at 80, and 0 asks
    // for blue 0 and is held at 32. Green isn't moved and keeps 0x30.
    d.MoveSlider(0, -200, 1000);
    d.MoveSlider(2, 0, 1000);
    EXPECT_EQ(dark.color, 0x203050u);  // red 80, blue 32
    EXPECT_EQ(d.SliderPosition(0), -80);
    EXPECT_EQ(d.SliderPosition(2), -32);

    TLayout light{0xFFFFFF};
    TGUIColorChoice l(light.color, light.customized, nullptr);
    EXPECT_EQ(l.SliderRange().min, -255);
    EXPECT_EQ(l.SliderRange().tickFrequency, 6);
    l.MoveSlider(1, -10, 1000);
    EXPECT_EQ(light.color, 0xFFA0FFu);  // green 160
    EXPECT_FALSE(l.Dark());
}

TEST(GUIColorChoice, ASliderAppliesAfter200msOfRestAndAtOnceOnClose) {
    TLayout l{0xFFFFFF};
    TGUIColorChoice choice(l.color, l.customized, [&] { ++l.applied; });
    choice.MoveSlider(0, -200, 5000);
    choice.Tick(5100);
    // The second move restarts the wait: at 5300 only 150 ms have passed since 5150, though 300
    // since the first move. At 5351 it is 201 ms, and the change is applied once.
    choice.MoveSlider(0, -190, 5150);
    choice.Tick(5300);
    EXPECT_EQ(l.applied, 0);
    EXPECT_TRUE(choice.Pending());
    choice.Tick(5351);
    EXPECT_EQ(l.applied, 1);
    EXPECT_FALSE(choice.Pending());
    choice.Tick(9000);
    EXPECT_EQ(l.applied, 1);

    choice.ChoosePreset(kLightGUIPresets[3]);  // a click: the next tick applies it
    choice.Tick(9010);
    EXPECT_EQ(l.applied, 2);

    choice.MoveSlider(2, -170, 10000);
    // Close doesn't wait for the rest. The second Close finds nothing pending and applies nothing.
    choice.Close();
    EXPECT_EQ(l.applied, 3);
    choice.Close();
    EXPECT_EQ(l.applied, 3);
}

TEST(GUIColorChoice, TheColourAlreadySetChangesNothing) {
    TLayout l{kLightGUIPresets[1]};
    {
        // The inner scope ends the choice before the counts are read, so a change wrongly left
        // pending would show up in applied.
        TGUIColorChoice choice(l.color, l.customized, [&] { ++l.applied; });
        choice.ChoosePreset(kLightGUIPresets[1]);
        choice.ChooseLight();
        EXPECT_FALSE(choice.Pending());
        choice.MoveSlider(0, -0xD0, 100);  // the red it has
        EXPECT_FALSE(choice.Pending());
    }
    EXPECT_FALSE(l.customized);
    EXPECT_EQ(l.applied, 0);
    // A pending change is applied when the pop-up goes.
    {
        TGUIColorChoice choice(l.color, l.customized, [&] { ++l.applied; });
        // Neither Tick nor Close follows; the destructor alone has to apply the move.
        choice.MoveSlider(0, -200, 100);
    }
    EXPECT_EQ(l.applied, 1);
}
