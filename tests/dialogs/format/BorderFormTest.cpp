// The borders and shading dialog from its resource, driven by mouse messages on its preview, button clicks and
// list choices; the spacing dialog's range; and the paragraph dialog's "More" items, each opening its dialog
// on the record (the items run from the dialog's own loop, never through the menu's).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/format/BorderForm.h"
#include "dialogs/format/ModalDriver.h"
#include "dialogs/format/ParFormatForm.h"
#include "dialogs/format/PickColor.h"
#include "dialogs/format/RecordedBoxes.h"
#include "document/formatting/FormatOps.h"
#include "document/formatting/TabTable.h"
#include "foundation/FormatRec.h"
#include "foundation/HelpTopics.h"
#include "foundation/OptionsScope.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"
#include "framework/menus/Menu.h"
#include "framework/own/PaintBox.h"

namespace {

using D = TModalDriver;
const char* const kCaption = "Paragraph Borders & Shading";

std::vector<std::string>& gBoxes = TRecordedBoxes::texts;

TBorderForm* BorderFormOf(HWND d) {
    return dynamic_cast<TBorderForm*>(FindControl(d));
}

// A left-button press and release on the middle of a side's band, held for that long.
D::TStep ClickSide(int side, DWORD heldMs = 0) {
    return [side, heldMs](HWND d) {
        TBorderForm* form = BorderFormOf(d);
        const TRect r = form->SideRect(side);
        const LPARAM at =
            MAKELPARAM(form->PaintBox->Left() + (r.left + r.right) / 2, form->PaintBox->Top() + (r.top + r.bottom) / 2);
        SendMessageA(d, WM_MOUSEMOVE, 0, at);
        SendMessageA(d, WM_LBUTTONDOWN, MK_LBUTTON, at);
        if (heldMs) Sleep(heldMs);
        SendMessageA(d, WM_LBUTTONUP, 0, at);
    };
}

std::string Styles(int32_t index) {
    const TBorderSetRec* set = GetBorderSet(index);
    std::string out;
    for (const TBorderRec& b : set->Borders) out += b.Style == kNoBorderLine ? "-" : std::to_string(b.Width);
    return out;
}

TParFormatRec Plain() {
    TParFormatRec rec{};
    for (int i = 0; i < kParPropCount; ++i) SetParProp(rec, i, 0);
    SetParProp(rec, ppLineSpacing, 240);
    SetParProp(rec, ppLineSpacingMultiple, 1);
    return rec;
}

// The "More" menu's item, clicked from the paragraph dialog's loop.
D::TStep MoreItem(int index) {
    return D::Later([index](HWND d) {
        auto* form = dynamic_cast<TParFormatForm*>(FindControl(d));
        form->MoreMenu->Items()->GetItem(index)->Click();
    });
}

class BorderFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        Options().measurementUnit = muInches;
        ClearBorderBuffer();
        gBoxes.clear();
    }
    bool Run(int32_t& index, int32_t& shading, std::vector<D::TStep> steps) {
        D driver(kCaption, std::move(steps));
        const bool ok = ShowBordersDialog(index, shading, false);
        EXPECT_TRUE(driver.Finished());
        return ok;
    }
    TOptionsScope options_;
    TRecordedBoxes boxes_;
};

}  // namespace

TEST_F(BorderFormTest, ClicksOnThePreviewAndPresetsComeBackAsTheSet) {
    struct Case {
        const char* name;
        std::vector<D::TStep> steps;
        std::string styles;  // left, top, right, bottom, between
        int32_t topColor;
    };
    const Case cases[] = {
        {"top of an empty set", {ClickSide(bdTop), D::ClickOn("OK")}, "-10---", kAutoColorValue},
        {"top twice", {ClickSide(bdTop), ClickSide(bdTop), D::ClickOn("OK")}, "-----", kAutoColorValue},
        {"3 pt red on the top", {D::ChooseIn("BorderWidthCmbBx", 6), PickColorIn("BorderColorCmbBx", 0x0000FF),
                                 ClickSide(bdTop), D::ClickOn("OK")}, "-60---", 0x0000FF},
        {"all", {D::ClickOn("&All"), D::ClickOn("OK")}, "1010101010", kAutoColorValue},
        {"inside", {D::ClickOn("&Inside"), D::ClickOn("OK")}, "----10", kAutoColorValue},
        {"outside then between", {D::ClickOn("&Outside"), ClickSide(bdInside), D::ClickOn("OK")}, "1010101010",
         kAutoColorValue},
    };
    for (const Case& c : cases) {
        int32_t index = 0, shading = kAutoColorValue;
        EXPECT_TRUE(Run(index, shading, c.steps)) << c.name;
        EXPECT_EQ(c.styles, Styles(index)) << c.name;
        if (GetBorderSet(index)->Borders[bdTop].Style == kSingleBorderLine) {
            EXPECT_EQ(c.topColor, GetBorderSet(index)->Borders[bdTop].Color) << c.name;
        }
        EXPECT_EQ(kAutoColorValue, shading) << c.name;
        EXPECT_TRUE(gBoxes.empty()) << c.name;
    }
}

TEST_F(BorderFormTest, AHeldPressPicksTheBordersWidthAndColourUp) {
    TBorderSetRec set;
    InitBorderSet(set);
    set.Borders[bdBottom] = TBorderRec{60, kSingleBorderLine, 0x008000, 20};
    const int32_t green = InternBorderSet(set);
    int32_t index = green, shading = kAutoColorValue;
    LRESULT width = -1;
    uint32_t colorShown = kPalUndefinedColor;
    EXPECT_TRUE(Run(index, shading,
                    {ClickSide(bdBottom, 1200),
                     [&](HWND d) {
                         width = SendMessageA(D::Control(d, "BorderWidthCmbBx"), CB_GETCURSEL, 0, 0);
                         colorShown = ColorShownIn(d, "BorderColorCmbBx");
                     },
                     ClickSide(bdTop), D::ClickOn("OK")}));
    EXPECT_EQ(6, width);  // "3 pt"
    EXPECT_EQ(0x008000u, colorShown);
    const TBorderSetRec* out = GetBorderSet(index);
    EXPECT_EQ(60, out->Borders[bdBottom].Width);  // unchanged by the held press
    EXPECT_EQ(60, out->Borders[bdTop].Width);     // the next click draws with what was picked up
    EXPECT_EQ(0x008000, out->Borders[bdTop].Color);
}

TEST_F(BorderFormTest, MixedBordersTakeAllFiveAtOneClickAndCancelLeavesThem) {
    int32_t index = kUndefined, shading = kUndefined;
    EXPECT_FALSE(Run(index, shading, {ClickSide(bdLeft), D::ClickOn("Cancel")}));
    EXPECT_EQ(kUndefined, index);
    EXPECT_FALSE(Run(index, shading, {D::ClickOn("OK")}));  // nothing defined: nothing handed back
    EXPECT_EQ(kUndefined, index);
    EXPECT_TRUE(Run(index, shading, {ClickSide(bdLeft), PickColorIn("ShadingCmbBox", 0x00FFFF), D::ClickOn("OK")}));
    EXPECT_EQ("1010101010", Styles(index));
    EXPECT_EQ(0x00FFFF, shading);  // yellow
}

TEST_F(BorderFormTest, BorderSpacingRefusesMoreThan31Points) {
    int32_t distances[4] = {80, 20, 80, 20};
    {
        D driver("Border Spacing", {D::TypeInto("TEdt", "32"), D::ClickOn("OK"), D::TypeInto("TEdt", "10"),
                                    D::TypeInto("BEdt", ""), D::ClickOn("OK"), D::TypeInto("BEdt", "0"),
                                    D::ClickOn("OK")});
        EXPECT_TRUE(ShowBorderSpacingDialog(distances));
        EXPECT_TRUE(driver.Finished());
    }
    ASSERT_EQ(2u, gBoxes.size());
    EXPECT_EQ("The number must be between 0 pt and 31 pt.", gBoxes[0]);
    EXPECT_EQ("The specified number is invalid.", gBoxes[1]);  // an emptied edit is refused too
    EXPECT_EQ((std::vector<int32_t>{80, 200, 80, 0}), std::vector<int32_t>(distances, distances + 4));
}

TEST_F(BorderFormTest, TheParagraphDialogsMoreItemsEditTabStopsAndBorders) {
    TParFormatRec rec = Plain();
    bool intervalShown = true;
    std::vector<D::TStep> steps = {
        MoreItem(0),
        D::WhenShown("Tabs", [&](HWND t) { intervalShown = IsWindowVisible(D::Control(t, "DefTabStopUpDnEdt")); }),
        D::Within("Tabs", D::PostClickOn("&Add...")),
        D::WhenShown("Tab position", D::TypeInto("TabStopUpDnEdt", "1")),
        D::WhenShown("Tab position", D::ClickOn("OK")),
        D::Within("Tabs", D::ClickOn("OK")),
        MoreItem(1),
        D::WhenShown(kCaption, D::ClickOn("&Outside")),
        D::Within(kCaption, D::ClickOn("OK")),
        D::ClickOn("OK")};
    D driver("Paragraph Format", steps);
    EXPECT_TRUE(ShowParFormatDialog(rec, 0, kHelpParFormat));
    EXPECT_TRUE(driver.Finished());
    EXPECT_FALSE(intervalShown);  // the paragraph has stops, not an interval
    const int32_t table = GetParProp(rec, ppTabTable);
    ASSERT_NE(0, table);
    ASSERT_EQ(1, TabManager().GetTable(table)->Count());
    EXPECT_EQ(1440, UnpackTabStop(TabManager().GetTable(table)->IntAt(0)).position);
    EXPECT_EQ("10101010-", Styles(GetParProp(rec, ppBorderSet)));
    EXPECT_TRUE(gBoxes.empty());
}
