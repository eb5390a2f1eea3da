// The borders and shading dialog from its resource, driven by mouse messages on its preview, button clicks and
// list choices; its preview read back from the bitmap it paints; the spacing dialog's range; and the paragraph
// dialog's "More" items, each opening its dialog on the record (the items run from the dialog's own loop, never
// through the menu's).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/bars/ToolbarImages.h"
#include "dialogs/format/BorderForm.h"
#include "dialogs/format/BorderFormSteps.h"
#include "dialogs/format/BorderPreview.h"
#include "dialogs/format/ModalDriver.h"
#include "dialogs/format/ParFormatForm.h"
#include "dialogs/format/PickColor.h"
#include "dialogs/format/RecordedBoxes.h"
#include "document/colors/ColorManager.h"
#include "document/colors/ColorScheme.h"
#include "document/formatting/FormatOps.h"
#include "document/formatting/TabTable.h"
#include "foundation/FormatRec.h"
#include "foundation/HelpTopics.h"
#include "foundation/OptionsScope.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"
#include "framework/FrameworkMessages.h"
#include "framework/controls/GlyphButton.h"
#include "framework/menus/Menu.h"
#include "framework/own/PaintBox.h"

namespace borderformtest {

namespace {

using D = TModalDriver;
using bordersteps::BorderFormOf;
using bordersteps::ClickPreset;
using bordersteps::ClickSide;
using bordersteps::MouseOnPreview;
const char* const kCaption = "Paragraph Borders & Shading";

std::vector<std::string>& gBoxes = TRecordedBoxes::texts;

// A step that looks at the dialog's form as it stands.
D::TStep Check(std::function<void(TBorderForm&)> check) {
    return [check](HWND d) { check(*BorderFormOf(d)); };
}

// Part of a side's band away from the other sides' lines: the bands overlap at the corners, and the between
// border crosses the left and right bands halfway down.
TRect BandCore(const TBorderPreview& preview, int side) {
    TRect r = preview.SideRect(side);
    if (side == bdLeft || side == bdRight) return TRect{r.left, r.top + 10, r.right, (r.top + r.bottom) / 2 - 10};
    return TRect{r.left + 10, r.top, r.right - 10, r.bottom};
}

int PixelsOf(const TBorderPreview& preview, const TRect& r, COLORREF color) {
    int n = 0;
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x) n += preview.Pixel(x, y) == color;
    return n;
}

// The palette entry the side under the mouse is tinted with, set for one test.
class TTintScope {
public:
    explicit TTintScope(COLORREF color) : saved_(ColorManager().CurrentPalette().Color(seSelection)) {
        ColorManager().CurrentPalette().Entry(seSelection).SetColor(color);
    }
    ~TTintScope() { ColorManager().CurrentPalette().Entry(seSelection).SetColor(saved_); }

private:
    uint32_t saved_;
};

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
        {"all", {ClickPreset("AllBtn"), D::ClickOn("OK")}, "1010101010", kAutoColorValue},
        {"all then none", {ClickPreset("AllBtn"), ClickPreset("RemoveBtn"), D::ClickOn("OK")}, "-----",
         kAutoColorValue},
        {"inside", {ClickPreset("InsideBtn"), D::ClickOn("OK")}, "----10", kAutoColorValue},
        {"outside then between", {ClickPreset("OutsideBtn"), ClickSide(bdInside), D::ClickOn("OK")}, "1010101010",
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

// The preview is a table laid out in its own page: its cells stand 25 pixels inside the paint box, and a click on
// a side's band around them draws that side's line there and nowhere else (the bands' corners overlap, so only
// their middles are compared). The shading fills the cells.
TEST_F(BorderFormTest, EachSideIsClickedAndDrawnOnTheLaidOutCells) {
    const COLORREF red = RGB(255, 0, 0);
    for (int side = 0; side < kBorderSideCount; ++side) {
        int32_t index = 0, shading = kAutoColorValue;
        std::string drawn;  // per side: whether the band's middle shows red
        TRect first{}, second{};
        int width = 0, height = 0;
        EXPECT_TRUE(Run(index, shading,
                        {D::ChooseIn("BorderWidthCmbBx", 6), PickColorIn("BorderColorCmbBx", red), ClickSide(side),
                         Check([&](TBorderForm& f) {
                             // The mouse off the bands, so that none is tinted.
                             const TRect cell = f.Preview().CellRect(0);
                             MouseOnPreview(f.Handle(), (cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2 - 5);
                             for (int s = 0; s < kBorderSideCount; ++s)
                                 drawn += PixelsOf(f.Preview(), BandCore(f.Preview(), s), red) > 0 ? "x" : "-";
                             first = f.Preview().CellRect(0);
                             second = f.Preview().CellRect(1);
                             width = f.PaintBox->Width();
                             height = f.PaintBox->Height();
                         }),
                         D::ClickOn("OK")}))
            << side;
        std::string wanted = "-----";
        wanted[side] = 'x';
        EXPECT_EQ(wanted, drawn) << side;
        EXPECT_EQ(std::string(side, '-') + "60" + std::string(kBorderSideCount - 1 - side, '-'), Styles(index))
            << side;
        EXPECT_EQ(red, static_cast<COLORREF>(GetBorderSet(index)->Borders[side].Color)) << side;
        // Two rows of one cell between 25-pixel margins (moved in by half a 4-pixel line that needs the room), the
        // second right below the first.
        EXPECT_NEAR(25, first.left, 2) << side;
        EXPECT_NEAR(25, first.top, 2) << side;
        EXPECT_NEAR(width - 25, second.right, 2) << side;
        EXPECT_NEAR(height - 25, second.bottom, 2) << side;
        EXPECT_EQ(first.bottom, second.top) << side;
        EXPECT_NEAR(first.bottom - first.top, second.bottom - second.top, 1) << side;
    }

    int32_t index = 0, shading = kAutoColorValue;
    uint32_t inside = 0;
    EXPECT_TRUE(Run(index, shading,
                    {PickColorIn("ShadingCmbBox", 0x00FFFF), Check([&](TBorderForm& f) {
                         const TRect cell = f.Preview().CellRect(1);
                         inside = f.Preview().Pixel(cell.right - 3, (cell.top + cell.bottom) / 2);
                     }),
                     D::ClickOn("OK")}));
    EXPECT_EQ(0x00FFFFu, inside);
}

// The band under the mouse is tinted towards palette entry 1: each pixel becomes the entry less two thirds of the
// pixel's distance from white, per channel; the rest of the preview is left as drawn, and the tint goes when the
// mouse leaves the band. The hint follows the side.
TEST_F(BorderFormTest, TheSideUnderTheMouseIsTintedFromPaletteEntryOne) {
    TTintScope tint(RGB(250, 200, 180));
    TBorderSetRec set;
    InitBorderSet(set);
    for (TBorderRec& b : set.Borders) b = TBorderRec{60, kSingleBorderLine, kAutoColorValue, 20};
    int32_t index = InternBorderSet(set), shading = kAutoColorValue;
    std::vector<uint32_t> plain, tinted, after;
    std::vector<uint32_t> bottomPlain, bottomTinted;
    std::string hint, hintAway;
    const auto pixels = [](const TBorderPreview& p, const TRect& r) {
        std::vector<uint32_t> out;
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x) out.push_back(p.Pixel(x, y));
        return out;
    };
    const auto middle = [](const TBorderForm& f) {
        const TRect cell = f.Preview().CellRect(0);
        return POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2 - 5};
    };
    EXPECT_FALSE(Run(index, shading,
                    {Check([&](TBorderForm& f) {
                         const POINT m = middle(f);
                         MouseOnPreview(f.Handle(), m.x, m.y);
                         plain = pixels(f.Preview(), f.SideRect(bdTop));
                         bottomPlain = pixels(f.Preview(), f.SideRect(bdBottom));
                         hintAway = f.PaintBox->Hint();
                     }),
                     Check([&](TBorderForm& f) {
                         const TRect r = f.SideRect(bdTop);
                         MouseOnPreview(f.Handle(), (r.left + r.right) / 2, r.top + 1);
                         EXPECT_EQ(bdTop, f.HoverSide());
                         tinted = pixels(f.Preview(), r);
                         bottomTinted = pixels(f.Preview(), f.SideRect(bdBottom));
                         hint = f.PaintBox->Hint();
                     }),
                     Check([&](TBorderForm& f) {
                         const POINT m = middle(f);
                         MouseOnPreview(f.Handle(), m.x, m.y);
                         after = pixels(f.Preview(), f.SideRect(bdTop));
                     }),
                     D::ClickOn("Cancel")}));
    ASSERT_FALSE(plain.empty());
    ASSERT_EQ(plain.size(), tinted.size());
    int dark = 0;
    for (size_t i = 0; i < plain.size(); ++i) {
        const int r = GetRValue(plain[i]), g = GetGValue(plain[i]), b = GetBValue(plain[i]);
        dark += r < 128;
        const COLORREF want = RGB(std::max(0, 250 - (255 - r) * 2 / 3), std::max(0, 200 - (255 - g) * 2 / 3),
                                  std::max(0, 180 - (255 - b) * 2 / 3));
        ASSERT_EQ(want, tinted[i]) << "pixel " << i << " of the top band";
    }
    EXPECT_GT(dark, 0);  // the band holds the line, which is tinted too
    EXPECT_EQ(bottomPlain, bottomTinted);
    EXPECT_EQ(plain, after);
    EXPECT_EQ("Width: 3 pt\rColor: Auto", hint);
    EXPECT_EQ("", hintAway);
}

// The pointer can leave a side's band without a mouse message over the preview: for another program's window (the
// system's leave message to the dialog) or for another control (the framework's leave notice, which the paint box
// passes on). Either ends the hover: no side is current, the tint and the hint go, and a preset clicked afterwards
// does not find the side again where the pointer last was.
TEST_F(BorderFormTest, TheHoverEndsWhenThePointerLeavesThePreview) {
    struct Case {
        const char* name;
        std::function<void(TBorderForm&)> leave;
    };
    const Case cases[] = {
        {"the system's leave message", [](TBorderForm& f) { SendMessageA(f.Handle(), WM_MOUSELEAVE, 0, 0); }},
        {"the framework's leave notice", [](TBorderForm& f) { f.PaintBox->Perform(FM_MOUSELEAVE, 0, 0); }},
    };
    for (const Case& c : cases) {
        int32_t index = 0, shading = kAutoColorValue;
        int hovered = kNoBorderSide, afterLeave = -1, afterPreset = -1;
        std::string hint, hintAfter = "(unread)";
        COLORREF plain = CLR_INVALID, tinted = CLR_INVALID, left = CLR_INVALID;
        EXPECT_FALSE(Run(index, shading,
                         {Check([&](TBorderForm& f) {
                              const TRect r = f.SideRect(bdTop);
                              const int x = (r.left + r.right) / 2;
                              plain = f.Preview().Pixel(x, r.top);
                              MouseOnPreview(f.Handle(), x, r.top + 1);
                              hovered = f.HoverSide();
                              hint = f.PaintBox->Hint();
                              tinted = f.Preview().Pixel(x, r.top);
                              c.leave(f);
                              afterLeave = f.HoverSide();
                              hintAfter = f.PaintBox->Hint();
                              left = f.Preview().Pixel(x, r.top);
                          }),
                          ClickPreset("AllBtn"), Check([&](TBorderForm& f) { afterPreset = f.HoverSide(); }),
                          D::ClickOn("Cancel")}))
            << c.name;
        EXPECT_EQ(bdTop, hovered) << c.name;
        EXPECT_EQ("No border", hint) << c.name;
        EXPECT_NE(plain, tinted) << c.name;
        EXPECT_EQ(kNoBorderSide, afterLeave) << c.name;
        EXPECT_EQ("", hintAfter) << c.name;
        EXPECT_EQ(plain, left) << c.name;
        EXPECT_EQ(kNoBorderSide, afterPreset) << c.name;
    }
}

// A side without a line shows a dotted guide where its line would go; a side with a 1-pixel line shows the line
// unbroken along its band, never dotted over by a guide (the text boundaries on the margins' edges among them).
// Both with the view's gridlines and text boundaries shown, as the program starts, and with both hidden.
TEST_F(BorderFormTest, GuidesOfUnsetSidesLeaveTheLinesOfSetSidesWhole) {
    for (const uint32_t view : {uint32_t{vfGridlines | vfTextBoundaries}, uint32_t{0}}) {
        Options().viewFlags = view;
        struct Case {
            const char* name;
            std::vector<int> sides;
        } cases[] = {{"outside", {bdLeft, bdTop, bdRight, bdBottom}},
                     {"top and right", {bdTop, bdRight}},
                     {"left, bottom and between", {bdLeft, bdBottom, bdInside}}};
        const COLORREF line = ColorManager().CurrentPalette().Color(seAutoText);
        const COLORREF background = ColorManager().CurrentPalette().Color(sePageBackground);
        for (const Case& c : cases) {
            TBorderSetRec set;
            InitBorderSet(set);
            for (int side : c.sides) set.Borders[side] = TBorderRec{10, kSingleBorderLine, kAutoColorValue, 20};
            TBorderPreview preview;
            preview.Draw(set, kAutoColorValue, 180, 150);
            preview.Finish(kNoBorderSide);
            for (int side = 0; side < kBorderSideCount; ++side) {
                const std::string where = std::string(c.name) + ", view " + std::to_string(view) + ": side " +
                                          std::to_string(side);
                const TRect core = BandCore(preview, side);
                const bool vertical = side == bdLeft || side == bdRight;
                // Per row (or column) across the band: its pixels along the band in the line's colour, and in
                // neither the line's nor the background's.
                int bestLine = 0, bestGuide = 0;
                const int length = vertical ? core.bottom - core.top + 1 : core.right - core.left + 1;
                for (int across = vertical ? core.left : core.top; across <= (vertical ? core.right : core.bottom);
                     ++across) {
                    int lined = 0, other = 0;
                    for (int along = 0; along < length; ++along) {
                        const COLORREF p = vertical ? preview.Pixel(across, core.top + along)
                                                    : preview.Pixel(core.left + along, across);
                        lined += p == line;
                        other += p != line && p != background;
                    }
                    bestLine = std::max(bestLine, lined);
                    bestGuide = std::max(bestGuide, other);
                }
                const bool isSet = std::find(c.sides.begin(), c.sides.end(), side) != c.sides.end();
                if (isSet) {
                    EXPECT_EQ(length, bestLine) << where << ": the line is broken";
                } else {
                    EXPECT_GE(bestGuide, length / 6) << where << ": no guide";
                    EXPECT_LT(bestLine, length / 2) << where << ": a line";
                }
            }
        }
    }
}

// The four presets are picture buttons with hints, square, one every other button width in a row under the
// preview (what each sets: ClicksOnThePreviewAndPresetsComeBackAsTheSet).
TEST_F(BorderFormTest, ThePresetsArePictureButtonsWithHints) {
    struct Preset {
        const char* name;
        const char* hint;
        int32_t picture;
    };
    const Preset presets[] = {{"RemoveBtn", "Remove all borders", kPictureTwoRowsNoBorders},
                              {"InsideBtn", "Set inside borders", kPictureTwoRowsInsideBorder},
                              {"OutsideBtn", "Set outside borders", kPictureTwoRowsOutsideBorders},
                              {"AllBtn", "Set all borders", kPictureTwoRowsAllBorders}};
    int32_t index = 0, shading = kAutoColorValue;
    EXPECT_TRUE(Run(index, shading,
                    {Check([&](TBorderForm& f) {
                         int previousLeft = -1;
                         for (const Preset& p : presets) {
                             auto* button = dynamic_cast<TGlyphButton*>(f.FindOwnedByName(p.name));
                             ASSERT_NE(nullptr, button) << p.name;
                             EXPECT_EQ(p.hint, button->Hint()) << p.name;
                             EXPECT_EQ("", button->GetCaption()) << p.name;
                             EXPECT_GT(button->GlyphWidth, 0) << p.name;
                             EXPECT_GT(ImageIndexOfCommand(p.picture), 0) << p.name;
                             EXPECT_EQ(button->Width(), button->Height()) << p.name;
                             EXPECT_GE(button->Top(), f.PaintBox->Top() + f.PaintBox->Height()) << p.name;
                             if (previousLeft >= 0) EXPECT_EQ(2 * button->Width(), button->Left() - previousLeft);
                             previousLeft = button->Left();
                         }
                     }),
                     D::ClickOn("OK")}));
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
        D::WhenShown(kCaption, ClickPreset("OutsideBtn")),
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

}  // namespace borderformtest
