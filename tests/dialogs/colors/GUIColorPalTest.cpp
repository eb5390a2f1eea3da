// The interface colour picker's windows with the layout played by the test: the combo box opens the pop-up below
// itself (above near the work area's bottom), Dark and a preset change the colour and are applied at the next
// tick, a slider's move waits for 200 ms of rest, the sliders take the band of the look, and Esc closes.
#include <gtest/gtest.h>

#include <windows.h>

#include "dialogs/bars/BarFormFixture.h"
#include "dialogs/bars/BarColors.h"
#include "dialogs/colors/GUIColorPal.h"
#include "framework/DesktopUtils.h"
#include "framework/application/App.h"
#include "framework/application/StartupClasses.h"
#include "framework/forms/Form.h"
#include "framework/themes/Themes.h"
#include "graphics/GraphicsUnit.h"

namespace {

uint32_t gColor = 0xFFFFFF;
bool gCustomized = false;
int gRebuilt = 0;

TGUIColorServices PlayedLayout() {
    TGUIColorServices s;
    s.color = [] { return &gColor; };
    s.customized = [] { return &gCustomized; };
    s.rebuildToolbars = [] { ++gRebuilt; };
    return s;
}

class GUIColorPalTest : public testing::Test {
protected:
    static void SetUpTestSuite() { bartest::InitBarSuite(); }

    void SetUp() override {
        gColor = 0xFFFFFF;
        gCustomized = false;
        gRebuilt = 0;
        form_ = new TForm(nullptr);
        form_->SetBounds(60, 60, 300, 120);
        combo_ = new TGUIColorPalComboBox(form_);
        combo_->SetParent(form_);
        combo_->SetBounds(10, 10, 120, 24);
        form_->GetHandle();
        form_->SetVisible(true);
        combo_->GetHandle();
    }

    void TearDown() override { delete form_; }

    TGUIColorPal& Pal() const { return *combo_->PopupForm()->Palette; }

    TSeamScope<TGUIColorServices> services_{PlayedLayout()};
    TForm* form_ = nullptr;
    TGUIColorPalComboBox* combo_ = nullptr;
};

TEST_F(GUIColorPalTest, DarkAndAPresetChangeTheLayoutsColourAndApplyAtTheNextTick) {
    combo_->OpenPopup();
    TGUIColorPalForm* popup = combo_->PopupForm();
    ASSERT_TRUE(popup->Visible());
    RECT box{}, pop{};
    GetWindowRect(combo_->Handle(), &box);
    GetWindowRect(popup->Handle(), &pop);
    EXPECT_EQ(pop.top, box.bottom);
    EXPECT_EQ(pop.left, box.left);
    EXPECT_TRUE(Pal().Light->Checked());
    EXPECT_EQ(Pal().Sliders[0]->Min(), -255);
    EXPECT_EQ(Pal().Sliders[0]->Max(), -160);

    // Dark the first time is black; nothing is rebuilt until the timer's step.
    Pal().Dark->SetChecked(true);
    EXPECT_EQ(gColor, 0x000000u);
    EXPECT_TRUE(gCustomized);
    EXPECT_EQ(gRebuilt, 0);
    Pal().Tick(GetTickCount());
    EXPECT_EQ(gRebuilt, 1);
    // The sliders now move within the dark band, and the current-colour box shows it.
    EXPECT_EQ(Pal().Sliders[1]->Min(), -80);
    EXPECT_EQ(Pal().Sliders[1]->Max(), -32);

    // A light preset: the Light button follows and the next step applies it.
    Pal().LightBoxes[2]->Click();
    EXPECT_EQ(gColor, kLightGUIPresets[2]);
    EXPECT_TRUE(Pal().Light->Checked());
    Pal().Tick(GetTickCount());
    EXPECT_EQ(gRebuilt, 2);
    // The preset already set changes nothing and applies nothing.
    Pal().LightBoxes[2]->Click();
    Pal().Tick(GetTickCount());
    EXPECT_EQ(gRebuilt, 2);

    // Esc closes the pop-up.
    SendMessageA(popup->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(popup->Visible());
}

TEST_F(GUIColorPalTest, ASliderAppliesOnlyAfterItRested200ms) {
    combo_->OpenPopup();
    TGUITrackBar* green = Pal().Sliders[1];
    green->SetPosition(-200);
    const uint32_t moved = GetTickCount();
    Pal().ControlChange(green);
    EXPECT_EQ((gColor >> 8) & 0xFF, 200u);
    EXPECT_EQ(gColor & 0xFF, 0xFFu);
    Pal().Tick(moved + 100);
    EXPECT_EQ(gRebuilt, 0);
    Pal().Tick(moved + 250);
    EXPECT_EQ(gRebuilt, 1);
}

TEST_F(GUIColorPalTest, ThePopupOpensAboveTheBoxWhenTheWorkAreaEndsBelowIt) {
    const TRect work = GetWorkArea();
    form_->SetBounds(60, work.bottom - 80, 300, 70);
    combo_->OpenPopup();
    RECT box{}, pop{};
    GetWindowRect(combo_->Handle(), &box);
    GetWindowRect(combo_->PopupForm()->Handle(), &pop);
    EXPECT_EQ(pop.bottom, box.top);
}

}  // namespace
