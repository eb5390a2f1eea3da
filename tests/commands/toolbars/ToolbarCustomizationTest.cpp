// Toolbar customisation on the layouts: which bars are on, adding, moving and removing buttons with the stored
// value read back, the palette's offer, and Cancel's and Restore Default's copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "commands/CommandTables.h"
#include "commands/toolbars/ToolbarCustomization.h"
#include "commands/toolbars/ToolbarManager.h"
#include "dialogs/bars/BarMetrics.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/settings/Options.h"
#include "framework/forms/CurrentScreen.h"

namespace {

class ToolbarCustomizationTest : public testing::Test {
protected:
    void SetUp() override {
        bands_.Assign(ToolbarManager().Settings(tsToolBands));
        classic_.Assign(ToolbarManager().Settings(tsClassic));
        ToolbarManager().Settings(tsToolBands).ResetToDefaults();
        ToolbarManager().Settings(tsClassic).ResetToDefaults();
        Options().view.toolbarStyle = tsToolBands;
    }
    void TearDown() override {
        ToolbarManager().Settings(tsToolBands).Assign(bands_);
        ToolbarManager().Settings(tsClassic).Assign(classic_);
    }
    static TToolbarSettings& Bands() { return ToolbarManager().Settings(tsToolBands); }
    // The bar's list as a restarted program reads it from the stored value.
    static std::vector<int32_t> AfterRestart(int bar) {
        TToolbarSettings restarted(tsToolBands);
        restarted.LoadFromBytes(Bands().SaveToBytes());
        EXPECT_TRUE(restarted.Customized);
        return restarted.EffectiveCommands(bar);
    }
    static std::vector<int32_t> Category(int bar) {
        const TCommandCategory& c = CommandCategory(bar);
        return {c.ids, c.ids + c.count};
    }

    TOptionsScope options_;
    TToolbarSettings bands_{tsToolBands};
    TToolbarSettings classic_{tsClassic};
};

}  // namespace

TEST_F(ToolbarCustomizationTest, WhichBarsAreOn) {
    struct {
        const char* what;
        uint8_t style;
        bool docBar;
        uint8_t docBarAlign;
        int bar;
        bool on;
    } const cases[] = {
        {"the File bar", tsToolBands, true, 2, tbFile, true},
        {"a custom bar off by default", tsToolBands, true, 2, tbCustom2, false},
        {"the classic toolbar in tool bands", tsToolBands, true, 2, tbCustom1, false},
        {"the classic toolbar in classic style", tsClassic, true, 2, tbCustom1, true},
        {"the document bar on its own", tsToolBands, true, 2, tbDocumentBar, true},
        {"the document bar embedded", tsToolBands, true, 0, tbDocumentBar, false},
        {"the document bar switched off", tsToolBands, false, 2, tbDocumentBar, false},
    };
    for (const auto& c : cases) {
        Options().view.toolbarStyle = c.style;
        Options().view.docBar = c.docBar;
        Options().view.docBarAlign = c.docBarAlign;
        EXPECT_EQ(IsBarEnabled(c.bar), c.on) << c.what;
    }
    // Switching bar 7 off in the classic style leaves it on, and the band is not told to leave it out.
    Options().view.toolbarStyle = tsClassic;
    ToolbarManager().Settings(tsClassic).SetBarDisabled(tbCustom1, true);
    EXPECT_TRUE(IsBarEnabled(tbCustom1));
    EXPECT_EQ(DisabledBarsMask() & (1u << tbCustom1), 0u);
    Options().view.toolbarStyle = tsToolBands;
    Bands().SetBarDisabled(tbFile, true);
    EXPECT_NE(DisabledBarsMask() & (1u << tbFile), 0u);
}

TEST_F(ToolbarCustomizationTest, AddedMovedAndRemovedButtonsAreReadBackAfterARestart) {
    std::vector<int32_t> list = Category(tbFile);
    ASSERT_GE(list.size(), 3u);
    const int32_t first = list[0], second = list[1];

    // Removing the first button.
    ASSERT_TRUE(RemoveBarCommand(tbFile, 0));
    list.erase(list.begin());
    EXPECT_EQ(AfterRestart(tbFile), list);
    // Adding it back at the end, then moving it to the front.
    ASSERT_TRUE(InsertBarCommand(tbFile, first, -1));
    list.push_back(first);
    EXPECT_EQ(AfterRestart(tbFile), list);
    ASSERT_TRUE(MoveBarCommand(tbFile, static_cast<int>(list.size()) - 1, 0));
    list.insert(list.begin(), first);
    list.pop_back();
    EXPECT_EQ(AfterRestart(tbFile), list);
    // Moving the first behind the second: the place counts in the list as it was.
    ASSERT_TRUE(MoveBarCommand(tbFile, 0, 2));
    EXPECT_EQ(AfterRestart(tbFile)[0], second);
    EXPECT_EQ(AfterRestart(tbFile)[1], first);
    // Other bars keep their category's list.
    EXPECT_EQ(AfterRestart(tbEdit), Category(tbEdit));
}

TEST_F(ToolbarCustomizationTest, EditsThatChangeNothingAreRefused) {
    const std::vector<int32_t> list = Category(tbFont);
    ASSERT_FALSE(list.empty());
    EXPECT_FALSE(InsertBarCommand(tbFont, list[0], 0));  // a command shows once per bar
    EXPECT_FALSE(MoveBarCommand(tbFont, 0, 0));
    EXPECT_FALSE(MoveBarCommand(tbFont, 0, 1));
    EXPECT_FALSE(RemoveBarCommand(tbFont, static_cast<int>(list.size())));
    EXPECT_FALSE(RemoveBarCommand(kToolbarCount, 0));
    EXPECT_FALSE(InsertBarCommand(tbDocumentBar, kCmdBold, 0));
    EXPECT_FALSE(Bands().Customized);
    EXPECT_EQ(Bands().OwnCommands(tbFont), nullptr);
    // Separators may show as often as wanted.
    EXPECT_TRUE(InsertBarCommand(tbFont, kCmdToolbarSeparator, 1));
    EXPECT_TRUE(InsertBarCommand(tbFont, kCmdToolbarSeparator, 1));
    const std::vector<int32_t> now = Bands().EffectiveCommands(tbFont);
    EXPECT_EQ(std::count(now.begin(), now.end(), kCmdToolbarSeparator),
              std::count(list.begin(), list.end(), kCmdToolbarSeparator) + 2);
}

TEST_F(ToolbarCustomizationTest, ThePaletteOffersWhatTheBarLacks) {
    std::vector<int32_t> palette = PaletteCommands(tbFont, tbFont);
    ASSERT_GE(palette.size(), 2u);
    EXPECT_EQ(palette[palette.size() - 2], kCmdToolbarSeparator);
    EXPECT_EQ(palette.back(), kCmdToolbarRowBreak);
    const std::vector<int32_t> shown = Bands().EffectiveCommands(tbFont);
    for (size_t i = 0; i + 2 < palette.size(); ++i)
        EXPECT_EQ(std::find(shown.begin(), shown.end(), palette[i]), shown.end()) << palette[i];
    // A box taken off the bar is offered again (pictures are not loaded here: the combo boxes need none).
    const auto font = std::find(shown.begin(), shown.end(), kCmdFont);
    ASSERT_NE(font, shown.end());
    ASSERT_TRUE(RemoveBarCommand(tbFont, static_cast<int>(font - shown.begin())));
    palette = PaletteCommands(tbFont, tbFont);
    EXPECT_NE(std::find(palette.begin(), palette.end(), kCmdFont), palette.end());
    // A custom bar takes commands of the category the dialog names.
    palette = PaletteCommands(tbCustom2, tbFont);
    EXPECT_NE(std::find(palette.begin(), palette.end(), kCmdFontSize), palette.end());
    std::vector<int32_t> defaults;
    DefaultBarCommands(tbFont, defaults);
    EXPECT_EQ(defaults, Category(tbFont));
    Options().view.toolbarStyle = tsClassic;
    defaults.clear();
    DefaultBarCommands(tbCustom1, defaults);
    EXPECT_EQ(defaults, std::vector<int32_t>(std::begin(kClassicToolbarCommands), std::end(kClassicToolbarCommands)));
}

TEST_F(ToolbarCustomizationTest, TheOpeningCopiesPutBackStyleWidthAndBars) {
    SetCurrentScreen({0, 0}, 1600, 900);
    Options().view.docBar = true;
    Options().view.docBarAlign = 0;
    TCustomizeSnapshot opening;
    opening.Take();
    const std::vector<uint8_t> stored = Bands().SaveToBytes();

    // Resize the File bar, switch it off, drop a button, switch to classic toolbars and edit those too.
    StoreBarWidth(tbFile, 400);
    EXPECT_EQ(Bands().BarWidths[tbFile], 400);
    Bands().SetBarDisabled(tbFile, true);
    RemoveBarCommand(tbFile, 0);
    Options().view.toolbarStyle = tsClassic;
    RemoveBarCommand(tbCustom1, 0);
    Options().view.docBarAlign = 3;
    opening.Restore();

    EXPECT_EQ(Options().view.toolbarStyle, tsToolBands);
    EXPECT_EQ(Options().view.docBarAlign, 0);
    EXPECT_EQ(Bands().SaveToBytes(), stored);
    EXPECT_FALSE(Bands().IsBarDisabled(tbFile));
    EXPECT_EQ(Bands().BarWidths[tbFile], 0);
    EXPECT_EQ(ToolbarManager().Settings(tsClassic).OwnCommands(tbCustom1), nullptr);
    SetCurrentScreen({0, 0}, 0, 0);
}

TEST_F(ToolbarCustomizationTest, RestoreDefaultWritesAnEmptyValue) {
    SetCurrentScreen({0, 0}, 1600, 900);
    Options().view.docBar = true;
    Options().view.docBarAlign = 2;
    TCustomizeSnapshot opening;
    opening.Take();
    RemoveBarCommand(tbEdit, 1);
    StoreBarWidth(tbEdit, 300);
    Options().view.docBar = false;
    ASSERT_FALSE(Bands().SaveToBytes().empty());
    RestoreDefaultLayout(opening);
    EXPECT_FALSE(Bands().Customized);
    EXPECT_TRUE(Bands().SaveToBytes().empty());
    EXPECT_TRUE(Options().view.docBar);
    // A width resized back to the default is stored as none.
    const int32_t standard = Bands().GetBarWidth(tbEdit, BarMetrics(), ScreenWidth());
    StoreBarWidth(tbEdit, standard + 10);
    StoreBarWidth(tbEdit, standard);
    EXPECT_EQ(Bands().BarWidths[tbEdit], 0);
    SetCurrentScreen({0, 0}, 0, 0);
}
