// The colour palette: where the grid puts its buttons for the palette, the specials and the current colour;
// choosing, adding and "More Colors..." on the real control; the pop-up form hiding on Esc; the palette
// editor's list rules and its dialog, whose Cancel and Esc leave the palette alone.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/colors/ColorPal.h"
#include "dialogs/colors/ColorPalList.h"
#include "dialogs/colors/EditColPalForm.h"
#include "dialogs/format/ModalDriver.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "foundation/settings/Options.h"
#include "framework/application/App.h"
#include "framework/controls/Label.h"

namespace {

using D = TModalDriver;

// Builds greys that name their own position: entry i is 0x010101 * (i + 1), so Colors(9) runs from
// 0x010101 to 0x090909. The tests rely on this to tell from a colour which cell it came from.
std::vector<uint32_t> Colors(int count) {
    std::vector<uint32_t> colors;
    for (int i = 0; i < count; ++i) colors.push_back(static_cast<uint32_t>(0x010101 * (i + 1)));
    return colors;
}

// The stored palette keeps the automatic colour as entry 0, ahead of the colours that become
// cells. Stored(Colors(9)) therefore has 10 entries, and Stored({}) still has one.
std::vector<uint32_t> Stored(const std::vector<uint32_t>& colors) {
    std::vector<uint32_t> palette(1, kPalAutoColor);
    palette.insert(palette.end(), colors.begin(), colors.end());
    return palette;
}

// These globals outlive a single test, so a test that uses the hook must set gAsked and gChooseOk
// itself before the first click.
uint32_t gChosen = 0;
bool gChooseOk = false;
int gAsked = 0;
// Plays the colour dialog. When it answers false it leaves the colour as it was passed in, the way
// a cancelled dialog would.
bool ChooseColorHook(uint32_t& color) {
    ++gAsked;
    if (gChooseOk) color = gChosen;
    return gChooseOk;
}

}  // namespace

TEST(ColorPalTest, TheGridFollowsThePaletteTheSpecialsAndTheCurrentColour) {
    struct Case {
        const char* name;
        int colors;
        uint32_t current;
        bool special1, special2;
        int32_t height;
        bool custom;
        size_t cells;
    };
    // Colors() yields greys only, so this value can't be in a palette built by it and must be
    // shown as a custom colour.
    constexpr uint32_t kOutside = 0x123456;
    // d = 21: one special 25 high, 14 for the custom row's gap, a row 21 per cell row plus the bottom row, 18.
    const Case cases[] = {
        {"9 colours make 2 rows", 9, 0x010101, true, false, 25 + 21 * 3 + 18, false, 9},
        {"a colour outside adds the custom row", 9, kOutside, true, false, 25 + 14 + 21 * 4 + 18, true, 10},
        {"undefined: no custom cell", 9, kPalUndefinedColor, true, false, 25 + 21 * 3 + 18, false, 9},
        {"special 1's value is no custom colour", 9, kPalAutoColor, true, false, 25 + 21 * 3 + 18, false, 9},
        {"unless special 1 is hidden", 9, kPalAutoColor, false, false, 14 + 21 * 4 + 18, true, 10},
        {"two specials", 16, 0x020202, true, true, 50 + 21 * 3 + 18, false, 16},
        {"an empty palette: specials and the bottom buttons", 0, kPalUndefinedColor, true, false, 25 + 21 + 18, false,
         0},
    };
    // Nine colours in eight columns need 2 cell rows; with the bottom row that is 25 + 63 + 18 =
    // 106. The custom colour adds its gap of 14 and one more row of 21, giving 141. Sixteen
    // colours fill exactly 2 rows, so no empty third row may be counted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TColorPalLayoutRequest request;
        request.palette = Colors(c.colors);
        request.current = c.current;
        request.showSpecial[0] = c.special1;
        request.showSpecial[1] = c.special2;
        request.cell = 21;
        request.customLabelWidth = 60;
        const TColorPalLayout layout = ComputeColorPalLayout(request);
        // Eight columns of 21 plus a margin of 7 on either side, 182 in all, whatever the number
        // of colours.
        EXPECT_EQ(layout.width, 8 * 21 + 14);
        EXPECT_EQ(layout.height, c.height);
        EXPECT_EQ(layout.custom, c.custom);
        // Fatal on purpose, as the checks further down index into the cells.
        ASSERT_EQ(layout.cells.size(), c.cells);
        EXPECT_EQ(layout.cellColors.size(), c.cells);
        // The bottom buttons share the width and stand 7 above the foot.
        EXPECT_EQ(layout.more.top + layout.more.height, layout.height - 7);
        // Half of the 168 between the margins is 84, so the second button starts at 91.
        EXPECT_EQ(layout.customize.left, 7 + (layout.width - 14) / 2);
        // The empty palette has no ninth cell to look at.
        if (c.colors > 8) {
            // The ninth cell starts the second row.
            EXPECT_EQ(layout.cells[8].left, 7);
            EXPECT_EQ(layout.cells[8].top, layout.cells[0].top + 21);
        }
    }
    // The custom cell: half a cell under the last row, right of the label on whole cells, the add button after it.
    TColorPalLayoutRequest request;
    request.palette = Colors(9);
    request.current = kOutside;
    request.cell = 21;
    request.customLabelWidth = 60;
    // Worked through: 60 + 14 = 74 needs 4 cells of 21, so the custom cell starts at 7 + 84 = 91
    // and the add button at 112. Its top is 7 + 25 + 42 + 10 = 84, where 10 is half of 21 rounded
    // down, and the bevel lies at 78. The 25 is one special, shown by the request's defaults.
    const TColorPalLayout layout = ComputeColorPalLayout(request);
    EXPECT_EQ(layout.cellColors.back(), kOutside);
    EXPECT_EQ(layout.cells.back().left, 7 + 84);  // 60 + 14 rounded up to 4 cells
    EXPECT_EQ(layout.cells.back().top, 7 + 25 + 2 * 21 + 10);
    EXPECT_EQ(layout.add.left, layout.cells.back().left + 21);
    EXPECT_EQ(layout.bevel.top, layout.cells.back().top - 6);
}

TEST(ColorPalTest, TheEditorsListRefusesWhatCannotBeDone) {
    // One list is carried through the steps below, so each expectation depends on the order and
    // selection left by the step before.
    TColorPalEditList list({0x10, 0x20, 0x30});
    EXPECT_EQ(list.Selected(), 0);
    EXPECT_FALSE(list.CanMoveUp());
    EXPECT_TRUE(list.CanMoveDown());
    list.MoveUp();  // refused at the top
    EXPECT_EQ(list.Colors(), (std::vector<uint32_t>{0x10, 0x20, 0x30}));
    // A listed colour is not added twice: its item is selected.
    EXPECT_TRUE(list.Add(0x30));
    EXPECT_EQ(list.Colors().size(), 3u);
    EXPECT_EQ(list.Selected(), 2);
    EXPECT_FALSE(list.CanMoveDown());
    list.MoveDown();
    EXPECT_EQ(list.Selected(), 2);
    // The selection travels with the item: 0x30 goes from index 2 to index 1 and stays selected.
    list.MoveUp();
    EXPECT_EQ(list.Colors(), (std::vector<uint32_t>{0x10, 0x30, 0x20}));
    EXPECT_EQ(list.Selected(), 1);
    list.Change(0x40);  // the moved item stays selected and is the one changed
    EXPECT_EQ(list.Colors(), (std::vector<uint32_t>{0x10, 0x40, 0x20}));
    // Deleting the last item selects the new last one; deleting every one leaves nothing to change.
    list.Select(2);
    list.Delete();
    EXPECT_EQ(list.Selected(), 1);
    // The list is now 0x10, 0x40 with the second selected. The first of these calls leaves 0x10
    // alone, the second empties the list and the selection becomes -1.
    list.Delete();
    list.Delete();
    EXPECT_TRUE(list.Colors().empty());
    EXPECT_EQ(list.Selected(), -1);
    EXPECT_FALSE(list.CanChange());
    EXPECT_FALSE(list.CanDelete());
    // With nothing selected both calls must do nothing by themselves, without the caller asking
    // CanDelete or CanChange first.
    list.Delete();
    list.Change(0x50);
    EXPECT_TRUE(list.Colors().empty());
    // Restoring works from an empty list too and brings a selection back.
    list.RestoreDefault();
    ASSERT_EQ(list.Colors().size(), 72u);
    EXPECT_EQ(list.Colors()[1], 0x4F4F2Fu);
    EXPECT_EQ(list.Selected(), 0);
    // A full palette takes no more colours.
    std::vector<uint32_t> colors(kMaxPaletteColors);
    // The values are distinct and leave out 0xABCDEF. That matters because Add returns true for a
    // colour already listed, so only an unlisted one shows the refusal for lack of room.
    for (size_t i = 0; i < colors.size(); ++i) colors[i] = static_cast<uint32_t>(i);
    TColorPalEditList full(colors);
    EXPECT_FALSE(full.Add(0xABCDEF));
    EXPECT_EQ(full.Colors().size(), kMaxPaletteColors);
}

// Runs the palette inside its real pop-up form, with nine stored colours and handlers that count
// each event. options_ is constructed before SetUp changes the options and destroyed only after
// TearDown has deleted the form.
class ColorPalControlTest : public testing::Test {
protected:
    void SetUp() override {
        InitApplication();
        Options().colors.palette = Stored(Colors(9));
        form_ = new TColorPalForm(nullptr);
        pal_ = form_->Palette;
        pal_->OnSelect = [this] { ++selected_; };
        // Notes whether the close came while no selection had been reported. Every close
        // overwrites the note, so it describes the latest one.
        pal_->OnClose = [this] {
            closedBeforeSelect_ = selected_ == 0;
            ++closed_;
        };
        pal_->OnPaletteChange = [this] { ++changed_; };
    }
    // The form was created without an owner, so the test has to delete it. pal_ was only taken
    // from the form and isn't deleted separately.
    void TearDown() override { delete form_; }

    TOptionsScope options_;
    TColorPalForm* form_ = nullptr;
    TColorPal* pal_ = nullptr;
    int selected_ = 0, closed_ = 0, changed_ = 0;
    bool closedBeforeSelect_ = false;
};

TEST_F(ColorPalControlTest, ACellChoosesAndTheAddButtonMakesTheCustomColourAnOrdinaryCell) {
    // The current colour is set before BuildLayout because the layout depends on it: nine palette
    // cells plus the custom one make 10.
    pal_->CurrentColor = 0x123456;
    pal_->BuildLayout();
    ASSERT_EQ(pal_->CellButtons().size(), 10u);
    EXPECT_TRUE(pal_->AddButton()->Visible());
    EXPECT_TRUE(pal_->CustomLabel()->Visible());
    EXPECT_TRUE(pal_->CellButtons().back()->Down());
    EXPECT_EQ(form_->GetClientWidth(), pal_->Width());  // the form takes the palette's size
    pal_->AddButton()->Click();
    EXPECT_EQ(changed_, 1);
    // The automatic colour, the nine greys and the added colour make 11 entries.
    EXPECT_EQ(Options().colors.palette.size(), 11u);
    EXPECT_EQ(Options().colors.palette.back(), 0x123456u);
    EXPECT_FALSE(pal_->Layout().custom);
    EXPECT_FALSE(pal_->AddButton()->Visible());
    // Still 10, but for another reason: the custom cell is gone and the added colour has become
    // the tenth ordinary cell. It stays down because the current colour hasn't changed.
    ASSERT_EQ(pal_->CellButtons().size(), 10u);
    EXPECT_TRUE(pal_->CellButtons().back()->Down());

    pal_->CellButtons()[2]->Click();
    EXPECT_EQ(selected_, 1);
    EXPECT_EQ(pal_->CurrentColor, 0x030303u);
    // Exactly one cell may be down, so the previously chosen last cell must have been released.
    for (size_t i = 0; i < pal_->CellButtons().size(); ++i) EXPECT_EQ(pal_->CellButtons()[i]->Down(), i == 2) << i;
    pal_->SpecialButtons()[0]->Click();
    EXPECT_EQ(pal_->CurrentColor, kPalAutoColor);
    EXPECT_TRUE(pal_->SpecialButtons()[0]->Down());
}

TEST_F(ColorPalControlTest, MoreColorsClosesFirstAndChoosesOnlyOnOk) {
    // Puts ChooseColorHook in place of the colour dialog, so the clicks below don't wait for a
    // user.
    TSeamScope<TColorPalTestHooks> hooks{{ChooseColorHook, nullptr}};
    Options().colors.moreCols = 0x000010;
    pal_->CurrentColor = 0x010101;
    pal_->BuildLayout();
    gAsked = 0;
    gChooseOk = false;
    // A cancelled dialog still closes the pop-up, but reports no selection and keeps both the
    // current colour and the one in moreCols.
    pal_->MoreColorsButton()->Click();
    EXPECT_EQ(gAsked, 1);
    EXPECT_EQ(closed_, 1);
    EXPECT_EQ(selected_, 0);
    EXPECT_EQ(pal_->CurrentColor, 0x010101u);
    EXPECT_EQ(Options().colors.moreCols, 0x10);
    gChooseOk = true;
    gChosen = 0xABCDEF;
    pal_->MoreColorsButton()->Click();
    EXPECT_EQ(closed_, 2);
    // On OK the order counts: OnClose has to come while selected_ is still 0, and OnSelect after
    // it.
    EXPECT_TRUE(closedBeforeSelect_);
    EXPECT_EQ(selected_, 1);
    EXPECT_EQ(pal_->CurrentColor, 0xABCDEFu);
    EXPECT_EQ(Options().colors.moreCols, 0xABCDEF);
    EXPECT_TRUE(pal_->Layout().custom);  // the chosen colour is outside the palette
}

TEST_F(ColorPalControlTest, EscHidesThePopUp) {
    pal_->BuildLayout();
    form_->ShowAt(100, 100, true);
    ASSERT_TRUE(form_->Visible());
    // The key goes to the palette's window, not to the form's, yet the form must hide.
    // SendMessageA returns only once the message is handled, so the result can be checked at once.
    SendMessageA(static_cast<HWND>(pal_->Handle()), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(form_->Visible());
}

TEST(EditColPalFormTest, OkTakesTheEditedListAndCancelOrEscLeavesThePalette) {
    TOptionsScope options;
    InitApplication();
    const std::vector<uint32_t> start = Stored({0x0000FF, 0x00FF00, 0xFF0000});
    struct Case {
        const char* name;
        std::vector<D::TStep> steps;
        bool accepted;
        std::vector<uint32_t> palette;
    };
    // Deleting starts at the first colour and the next one takes its place, so two deletions
    // remove 0x0000FF and 0x00FF00 and leave 0xFF0000. The cancelled cases edit the list first, to
    // show that the edits are dropped.
    const Case cases[] = {
        {"Delete twice, then OK",
         {D::ClickOn("&Delete"), D::ClickOn("&Delete"), D::ClickOn("OK")},
         true,
         Stored({0xFF0000})},
        {"deleting every colour leaves an empty palette",
         {D::ClickOn("&Delete"), D::ClickOn("&Delete"), D::ClickOn("&Delete"), D::ClickOn("OK")},
         true,
         Stored({})},
        {"Restore Default, then Cancel", {D::ClickOn("&Restore Default"), D::ClickOn("Cancel")}, false, start},
        {"Esc", {D::ClickOn("&Delete"), [](HWND d) { D::PressEscape(d); }}, false, start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Accepted cases overwrite the stored palette, so each case starts from a fresh copy.
        Options().colors.palette = start;
        // The driver must exist before EditColorPalette is called, as that call returns only when
        // the dialog has ended.
        D driver("Customize Colors", c.steps);
        EXPECT_EQ(EditColorPalette(), c.accepted);
        EXPECT_TRUE(driver.Finished());
        EXPECT_EQ(Options().colors.palette, c.palette);
    }
    Options().colors.palette = start;
    D driver("Customize Colors", {D::ClickOn("&Restore Default"), D::ClickOn("OK")});
    EXPECT_TRUE(EditColorPalette());
    EXPECT_EQ(Options().colors.palette, DefaultColorPalette());
}
