// View commands: the Control Board's tab and placement rules without windows, then the settings the commands
// change and what they ask of the main window.
#include "commands/executors/ViewCommands.h"

#include <string>
#include <vector>

#include "commands/FormatCommandsTestSupport.h"
#include "dialogs/format/ModalDriver.h"
#include "foundation/CommandIds.h"

using fmtcmdtest::FormatCommandFixture;

namespace {
// Builds the bit mask in which the layout keeps a set of tabs: tab n is bit n, so Tabs({7, 8}) is
// 0x080 | 0x100 = 0x180.
uint16_t Tabs(std::initializer_list<int> tabs) {
    uint16_t mask = 0;
    for (int tab : tabs) mask |= static_cast<uint16_t>(1u << tab);
    return mask;
}
}  // namespace

// Each case starts from its own copy of a layout, so the order of the table does not matter. In
// the expected align values 0 is the left board alone, 1 the right board alone and 2 both.
TEST(ControlBoardPlacement, LeftAndRightAndTheOneBoardPlacements) {
    struct Case {
        const char* name;
        TControlBoardLayout before;
        int32_t id;
        uint8_t align;
        uint16_t hidden, second;
    };
    TControlBoardLayout plain;
    TControlBoardLayout tab6 = plain;
    tab6.activeTab[0] = 6;
    TControlBoardLayout someHidden = plain;
    someHidden.hidden = Tabs({2, 9});
    // Here the left board shows tabs 0, 2 to 6, 9 and 10, the right board shows 7 and 8, and tab 1
    // is hidden. This gives the one-board cases something to merge or to hide.
    TControlBoardLayout two = plain;
    two.align = 2;
    two.secondBoard = Tabs({7, 8});
    two.hidden = Tabs({1});
    // With nothing hidden, 6507 gives the right board 0x7C0, which is tabs 6 to 10. If tab 6 is
    // the active one it stays on the left and tab 5 goes instead: 0x7A0 is tabs 5 and 7 to 10. If
    // tabs are hidden, just those go right and the hidden mask empties. "Left only" and "right
    // only" merge both boards' tabs and leave tab 1 hidden, while closing a board adds its tabs to
    // the hidden ones.
    const Case cases[] = {
        {"both, nothing hidden", plain, 6507, 2, 0, 0x7C0},
        {"both, tab 6 active", tab6, 6507, 2, 0, 0x7A0},
        {"both, hidden tabs go right", someHidden, 6507, 2, 0, Tabs({2, 9})},
        {"right only", two, 6506, 1, Tabs({1}), 0},
        {"left only", two, 6505, 0, Tabs({1}), 0},
        {"close left", two, 6501, 1, static_cast<uint16_t>(kAllControlBoardTabs & ~Tabs({7, 8})), 0},
        {"close right", two, 6502, 0, Tabs({1, 7, 8}), 0},
    };
    for (const Case& c : cases) {
        TControlBoardLayout layout = c.before;
        PlaceControlBoards(layout, c.id);
        EXPECT_EQ(c.align, layout.align) << c.name;
        EXPECT_EQ(c.hidden, layout.hidden) << c.name;
        EXPECT_EQ(c.second, layout.secondBoard) << c.name;
        // Every board shows its active tab afterwards.
        const uint16_t firstShows = kAllControlBoardTabs & ~(layout.hidden | layout.secondBoard);
        // The mask leaves out tabs that are hidden or on the second board. The active tab's bit
        // must be in it, or the first board would have a selected tab that it does not show.
        if (firstShows) EXPECT_TRUE(firstShows & (1u << layout.activeTab[0])) << c.name;
    }
    // A single board is described by slot 0 even when it stands on the right. Closing the left
    // board must therefore carry the right board's active tab and width from slot 1 to slot 0.
    TControlBoardLayout layout = two;
    layout.activeTab[1] = 8;
    layout.width[1] = 321;
    PlaceControlBoards(layout, 6501);
    EXPECT_EQ(8, layout.activeTab[0]);
    EXPECT_EQ(321u, layout.width[0]);
}

// One layout passes through all three branches, so each step relies on the state the step before
// it left behind.
TEST(ControlBoardTabs, TheFirstBoardsTabRule) {
    TControlBoardLayout layout;
    layout.align = 2;
    layout.hidden = Tabs({3});
    layout.secondBoard = Tabs({5});
    TBoardEffects effects = ToggleFirstBoardTab(layout, 3);  // hidden: shown again, activated
    EXPECT_EQ(0, layout.hidden);
    EXPECT_EQ(3, effects.activate[0]);
    effects = ToggleFirstBoardTab(layout, 5);  // on the second board: comes back
    EXPECT_EQ(0, layout.secondBoard);
    EXPECT_EQ(5, layout.activeTab[0]);
    EXPECT_TRUE(effects.layout[1]);
    layout.activeTab[0] = 0;
    // Tab 0 was both shown and active, so hiding it moves the active tab to 1, the next one still
    // shown. The effect is -1 because no tab was asked to come up.
    effects = ToggleFirstBoardTab(layout, 0);  // shown: hidden, the active tab repaired
    EXPECT_EQ(Tabs({0}), layout.hidden);
    EXPECT_EQ(1, layout.activeTab[0]);
    EXPECT_EQ(-1, effects.activate[0]);
}

// The masks cover tabs 0 to 9, which leaves tab 10 as the only one on the left board. Moving it
// away would empty that board, so the layout turns into a right board alone: the second mask is
// cleared and the activation is reported for board 0, not board 1.
TEST(ControlBoardTabs, MovingTheLeftBoardsLastTabRightLeavesOneBoardOnTheRight) {
    TControlBoardLayout layout;
    layout.align = 2;
    layout.secondBoard = Tabs({0, 1, 2, 3, 4});
    layout.hidden = Tabs({5, 6, 7, 8, 9});
    layout.activeTab[0] = 10;
    TBoardEffects effects = ToggleSecondBoardTab(layout, 10);
    EXPECT_EQ(1, layout.align);
    EXPECT_EQ(0, layout.secondBoard);
    EXPECT_EQ(10, layout.activeTab[0]);
    EXPECT_EQ(10, effects.activate[0]);

    TControlBoardLayout other;
    other.align = 2;
    other.activeTab[0] = 4;
    effects = ToggleSecondBoardTab(other, 4);  // moves right; the left board takes its highest tab
    EXPECT_EQ(Tabs({4}), other.secondBoard);
    EXPECT_EQ(10, other.activeTab[0]);
    EXPECT_EQ(4, effects.activate[1]);
    // Three calls with the same tab walk the cycle: from the left board to the right, from the
    // right board to hidden, and from hidden back to the right. This toggle does not return the
    // tab to the left board.
    ToggleSecondBoardTab(other, 4);  // on the second board: hidden
    EXPECT_EQ(Tabs({4}), other.hidden);
    EXPECT_EQ(0, other.secondBoard);
    ToggleSecondBoardTab(other, 4);  // hidden: shown on the second board
    EXPECT_EQ(0, other.hidden);
    EXPECT_EQ(Tabs({4}), other.secondBoard);
}

// A command sets either a fit mode with percent 0 or a percentage with fit 0. Both outputs start
// at 7, a value no case expects, so an output left unwritten would show up.
TEST(ZoomRecords, FitModesAndOneHundredPercent) {
    const struct {
        int32_t id;
        uint16_t percent;
        uint8_t fit;
    } cases[] = {{6170, 0, 1}, {6171, 0, 2}, {6172, 0, 3}, {6173, 0, 4}, {6174, 100, 0}};
    for (const auto& c : cases) {
        uint16_t percent = 7;
        uint8_t fit = 7;
        ASSERT_TRUE(ZoomOfCommand(c.id, percent, fit)) << c.id;
        EXPECT_EQ(c.percent, percent) << c.id;
        EXPECT_EQ(c.fit, fit) << c.id;
    }
    uint16_t percent = 0;
    uint8_t fit = 0;
    // 6175 is the id just past the last zoom record and must be refused.
    EXPECT_FALSE(ZoomOfCommand(6175, percent, fit));
}

namespace {
// The hooks below are lambdas without captures, so they log to globals. The order of the entries
// matters, as several tests compare which request came first.
std::vector<std::string> gCalls;
// Holds the argument of the latest storeViewParts call, which tells whether the view parts were
// stored for the print preview.
bool gPreviewStored = false;
}  // namespace

class ViewCommandsTest : public FormatCommandFixture {
protected:
    // The hooks go in after the base fixture is ready, and the ones they replace are kept for
    // TearDown. Each request leaves one entry in gCalls; bandVisible only answers a question and
    // so logs nothing.
    void SetUp() override {
        FormatCommandFixture::SetUp();
        gCalls.clear();
        TViewCommandHooks hooks;
        hooks.relayoutAllDocs = [] { gCalls.push_back("relayout"); };
        hooks.arrangeBars = [] { gCalls.push_back("arrange"); };
        hooks.invalidateBand = [] { gCalls.push_back("band"); };
        hooks.bandVisible = [] { return true; };
        hooks.storeViewParts = [](bool preview) {
            gPreviewStored = preview;
            gCalls.push_back("store");
        };
        // Logs board and tab together, so "board1:-1" means that the second board was laid out
        // with no particular tab to activate.
        hooks.layoutBoard = [](int board, int tab) {
            gCalls.push_back("board" + std::to_string(board) + ":" + std::to_string(tab));
        };
        savedHooks_ = Install<TViewCommandHooks>(hooks);
    }
    // The former hooks are put back before the base fixture goes down, the reverse of the order in
    // SetUp.
    void TearDown() override {
        Install<TViewCommandHooks>(savedHooks_);
        FormatCommandFixture::TearDown();
    }
    TViewCommandHooks savedHooks_;
};

TEST_F(ViewCommandsTest, SwitchesChangeTheirSettingAndAskTheWindowToFollow) {
    Add("One{0}");
    struct Case {
        int32_t id;
        const char* call;  // the first request to the window
    };
    // The log is cleared before each id and only its first entry is compared, so a command may
    // make further requests.
    const Case cases[] = {{6060, "store"}, {6065, "store"}, {6080, "store"}, {6140, "store"}, {6020, "relayout"},
                          {6131, "arrange"}, {6076, "arrange"}, {6123, "arrange"}};
    for (const Case& c : cases) {
        gCalls.clear();
        Run(c.id);
        ASSERT_FALSE(gCalls.empty()) << c.id;
        EXPECT_EQ(c.call, gCalls.front()) << c.id;
    }
    // These checks come after the whole table has run, so they see the sum of all eight commands.
    // The ones written with ^ compare with the saved settings, which lets them hold whatever value
    // the test started from.
    EXPECT_FALSE(Options().view.ruler);
    EXPECT_FALSE(Options().view.verticalRuler);
    EXPECT_EQ(savedOptions_.scrollBars ^ 1, Options().view.scrollBars);
    EXPECT_EQ(1, Options().view.toolbarAlign);
    EXPECT_EQ(3, Options().view.docBarAlign);
    // Bits 0x20 and 0x80 must both have flipped: a saved value of 0x20 would now be 0x80.
    EXPECT_EQ(savedViewFlags_ ^ 0xA0, Options().viewFlags);
    // Running 6000 twice must cancel out and leave the flags exactly as they were after the table.
    Run(6000);
    Run(6000);
    EXPECT_EQ(savedViewFlags_ ^ 0xA0, Options().viewFlags);
}

TEST_F(ViewCommandsTest, TheRulerInPrintPreviewIsStoredForThePreview) {
    Add("One{0}");
    doc->PrintPreview = true;
    Run(6060);
    EXPECT_TRUE(gPreviewStored);
    doc->PrintPreview = false;
    Run(6060);
    EXPECT_FALSE(gPreviewStored);
}

TEST_F(ViewCommandsTest, ShowToolbarsWhileTheyAutoHideInvalidatesTheBandFirst) {
    Add("One{0}");
    // 2 is the auto-hide state and 1 the state in which the toolbars stay shown.
    Options().view.toolbars = 2;
    Run(6071);
    // Stops the test before the two indexed reads if fewer requests were logged.
    ASSERT_GE(gCalls.size(), 2u);
    EXPECT_EQ("band", gCalls[0]);
    EXPECT_EQ("arrange", gCalls[1]);
    EXPECT_EQ(1, Options().view.toolbars);
}

TEST_F(ViewCommandsTest, LeftAndRightBoardsAreStoredAndBothBoardsLaidOut) {
    Add("One{0}");
    // Every setting that enters the placement is fixed here, so the result does not depend on the
    // saved options. With tab 6 active the right board gets 0x7A0, tabs 5 and 7 to 10, as in the
    // placement test.
    Options().view.controlBoard = true;
    Options().view.cbAlign = 0;
    Options().view.disCBTabs = 0;
    Options().view.cbTabs2 = 0;
    Options().view.cbTab[0] = 6;
    Run(6507);
    EXPECT_EQ(2, Options().view.cbAlign);
    EXPECT_EQ(0x7A0, Options().view.cbTabs2);
    EXPECT_EQ((std::vector<std::string>{"board0:-1", "board1:-1"}), gCalls);
}

TEST_F(ViewCommandsTest, ZoomCommandsRunTheZoomDataCommand) {
    Add("One{0}");
    Run(6172);
    EXPECT_EQ(3, doc->ZoomMode);
    Run(6174);
    EXPECT_EQ(0, doc->ZoomMode);
    EXPECT_EQ(100, doc->zoom);
}

TEST_F(ViewCommandsTest, MapDialogAndDerodiZoriCommandsStayDisabled) {
    Add("One{0}");
    for (int32_t id : {6160, 6400, 6550, 6570, 6585, 6590}) {
        InvalidateCommandContext();
        EXPECT_FALSE(CommandManager().IsCommandEnabled(id)) << id;
    }
}

// The Zoom dialog applies each choice through the zoom data command at once; Cancel puts the zoom back.
TEST_F(ViewCommandsTest, TheZoomDialogAppliesLiveAndCancelRestores) {
    Add("One{0}");
    InvalidateCommandContext();
    EXPECT_TRUE(CommandManager().IsCommandEnabled(kCmdShowZoomDialog));
    const int32_t zoom = doc->zoom;
    uint8_t modeWhileOpen = 0;
    // Cancel runs first, so it has to restore mode 0, and the OK round then starts from that same
    // mode.
    for (const char* closing : {"Cancel", "OK"}) {
        // The steps are set up before the command runs because the dialog is modal and Run returns
        // only once it has closed. The middle step reads the mode while the dialog is still open,
        // which is what shows that the choice applies at once.
        TModalDriver driver("Zoom", {TModalDriver::ClickOn("&Whole pages"),
                                     [&modeWhileOpen, this](HWND) { modeWhileOpen = doc->ZoomMode; },
                                     TModalDriver::ClickOn(closing)});
        Run(kCmdShowZoomDialog);
        EXPECT_TRUE(driver.Finished()) << closing;
        EXPECT_EQ(3, modeWhileOpen) << closing;
        EXPECT_EQ(std::string(closing) == "OK" ? 3 : 0, doc->ZoomMode) << closing;
        // Choosing a fit mode changes ZoomMode only; the percentage stays the same after either
        // button.
        EXPECT_EQ(zoom, doc->zoom) << closing;
    }
    Run(6174);                    // 100 %
    EXPECT_EQ(0, doc->ZoomMode);
    // This holds because the document starts at 100 percent, the value 6174 sets.
    EXPECT_EQ(zoom, doc->zoom);
}
