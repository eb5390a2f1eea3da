// The side panels' list boxes and hint boxes erase in the "palette background" as the program's start-up wires
// it: the page colour of the palette documents are painted with, following the user's colour scheme, and the
// built-in palette's while that one is current (printing).
#include <gtest/gtest.h>

#include <windows.h>

#include "StartedProgram.h"
#include "document/colors/ColorManager.h"
#include "document/colors/ColorScheme.h"
#include "framework/panels/PanelServices.h"

namespace {

class PanelColorWiringTest : public apptest::TStartedProgram {
protected:
    PanelColorWiringTest() : TStartedProgram(AnswerOk) {}
    void SetUp() override {
        TStartedProgram::SetUp();
        saved_ = CurrentInterfaceScheme().Raw(sePageBackground);
    }
    void TearDown() override {
        CurrentInterfaceScheme().SetRaw(sePageBackground, saved_);
        ColorManager().ApplyCurrentScheme();
        TStartedProgram::TearDown();
    }
    int32_t saved_ = kUnsetSchemeColor;
};

}  // namespace

TEST_F(PanelColorWiringTest, ThePanelsBackgroundIsThePalettesPageColour) {
    ASSERT_NE(Answers<TPanelServices>().paletteBackground, nullptr) << "the start-up leaves the fallback";
    // A scheme with a page colour unlike the window colour the fallback would give.
    const uint32_t cream = RGB(250, 240, 200);
    CurrentInterfaceScheme().SetRaw(sePageBackground, static_cast<int32_t>(cream));
    ColorManager().ApplyCurrentScheme();
    ASSERT_EQ(ColorManager().CurrentPalette().Color(sePageBackground), cream);
    EXPECT_EQ(PaletteBackgroundColor(), cream);
    {
        TBuiltInPaletteScope printing;
        EXPECT_EQ(PaletteBackgroundColor(), BuiltInFixedScheme().GetColor(sePageBackground))
            << "the built-in palette is the current one while it is in use";
    }
    EXPECT_EQ(PaletteBackgroundColor(), cream);
}
