// The Control Board's window in a real frame: the header holds a button for each tab whose pane exists, in
// balanced centred rows; a tab whose pane has not landed is left off without touching the switched-off set; one
// pane instance is made and moves between the boards; activating a tab ends the format picker unless it is the
// palette; the close button runs the board's own close command.
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <vector>

#include "dialogs/bars/BarMetrics.h"
#include "dialogs/bars/CommandBar.h"
#include "dialogs/bars/CommandBarServices.h"
#include "dialogs/bars/ToolbarImages.h"
#include "docwindow/panels/BoardPane.h"
#include "docwindow/panels/ControlBoard.h"
#include "docwindow/panels/ControlBoardTabs.h"
#include "docwindow/panels/DocMap.h"
#include "docwindow/panels/SelPanel.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/settings/Options.h"
#include "framework/base/CustomControl.h"
#include "graphics/DrawUtils.h"
#include "tests/docwindow/DocWindowFixture.h"
#include "tests/docwindow/panels/PicturePixels.h"

namespace {

// A pane that records what the board asks of it.
class TRecordingPane : public TCustomControl, public TBoardPane {
public:
    // The pane starts hidden, so a test that finds it visible knows the board has shown it.
    explicit TRecordingPane(TComponent* owner) : TCustomControl(owner) { SetVisible(false); }
    // This runs while both base parts still exist, so the address passed on is still that of a
    // whole TBoardPane, whichever way the control is deleted.
    ~TRecordingPane() override { BoardPaneDestroyed(this); }
    TWinControl& Control() override { return *this; }
    void Refresh(TDoc* doc) override {
        ++refreshes;
        lastDoc = doc;
    }
    int refreshes = 0;
    TDoc* lastDoc = nullptr;
};

// The counters and flags are globals because the free functions below, handed out as callbacks,
// have no fixture to reach; SetUp resets them so no test inherits another's values.
int gMade = 0;
// The tab number is ignored: each tab gets the same kind of pane, and gMade tells whether a second
// one was built.
TBoardPane* MakeRecordingPane(int, TComponent* owner) {
    ++gMade;
    return new TRecordingPane(owner);
}

std::vector<int32_t> gRan;
// Commands are noted but not carried out, so a close command leaves the board standing for the
// checks that follow.
void RecordCommand(int32_t id) {
    gRan.push_back(id);
}
bool gPicker = false;
bool PickerOn() {
    return gPicker;
}

class ControlBoardTest : public docwindowtest::DocWindowFixture {
protected:
    // The services and options are in place before any board exists, because Board creates one
    // only when a test asks for it.
    void SetUp() override {
        DocWindowFixture::SetUp();
        gMade = 0;
        gRan.clear();
        gPicker = false;
        TCommandBarServices bars;
        bars.execute = RecordCommand;
        // Install hands back the set that was there before, which TearDown puts back.
        savedBars_ = Install<TCommandBarServices>(bars);
        TControlBoardServices board;
        board.formatPickerOn = PickerOn;
        savedBoard_ = Install<TControlBoardServices>(board);
        // From these zeros a board starts with no tab switched off, none given to the second
        // board, tab 0 active and no extra width. A test that needs other values sets them before
        // its first call to Board.
        Options().view.disCBTabs = 0;
        Options().view.cbTabs2 = 0;
        Options().view.cbAlign = 0;
        Options().view.cbTab[0] = Options().view.cbTab[1] = 0;
        Options().view.cbCx = 0;
    }
    // Undoes SetUp from the inside out: boards, then panes, then services, and the fixture's own
    // window last. The services are thus still installed while the boards and panes are destroyed.
    void TearDown() override {
        delete boards_[0];
        delete boards_[1];
        SetControlBoards(nullptr, nullptr);
        FreeBoardPanes();
        // The pane registry outlives a test, so the recording makers are cleared for all tabs and
        // the two real ones registered again. Without this, the test that expects just two header
        // buttons would depend on which test ran before it.
        for (int tab = 0; tab < kBoardTabCount; ++tab) RegisterBoardPane(tab, nullptr);
        RegisterBoardPane(btHeadings, &MakeDocMapPane);
        RegisterBoardPane(btSelection, &MakeSelPanelPane);
        Install<TCommandBarServices>(savedBars_);
        Install<TControlBoardServices>(savedBoard_);
        DocWindowFixture::TearDown();
    }
    // Makes the board on the first call and returns the same one afterwards. Index 0 stands on the
    // left and 1 on the right, which also decides the close command the board runs.
    TControlBoard& Board(int index) {
        if (!boards_[index]) {
            boards_[index] = new TControlBoard(frame_, index);
            boards_[index]->SetParent(frame_);
            boards_[index]->SetAlign(index == 0 ? alLeft : alRight);
            boards_[index]->SetVisible(true);
            // Both slots are passed each time, and the one not made yet is null, so the code must
            // cope with a single board.
            SetControlBoards(boards_[0], boards_[1]);
            boards_[index]->StoreWidthAndLayout();
            Pump();
        }
        return *boards_[index];
    }
    // Gives the visible command buttons in header order, skipping other kinds of item. A position
    // equals the tab number only when every tab has a pane and is shown on this board.
    std::vector<TCommandBarButton*> HeaderButtons(TControlBoard& board) {
        std::vector<TCommandBarButton*> buttons;
        for (TControl* item : board.HeaderBar()->Items())
            if (auto* b = dynamic_cast<TCommandBarButton*>(item); b && b->Visible()) buttons.push_back(b);
        return buttons;
    }
    // Call this before Board; otherwise the header is laid out with just the panes registered at
    // that time.
    void RegisterAll() {
        for (int tab = 0; tab < kBoardTabCount; ++tab) RegisterBoardPane(tab, &MakeRecordingPane);
    }

    TOptionsScope options_;
    TControlBoard* boards_[2] = {nullptr, nullptr};
    TCommandBarServices savedBars_;
    TControlBoardServices savedBoard_;
};

TEST_F(ControlBoardTest, TheHeaderStandsInTheBalancedCentredRowsOfTheLayout) {
    RegisterAll();
    TControlBoard& board = Board(0);
    const std::vector<TCommandBarButton*> buttons = HeaderButtons(board);
    ASSERT_EQ(buttons.size(), 11u);
    std::vector<int32_t> commands;
    for (int tab = 0; tab < kBoardTabCount; ++tab) commands.push_back(kCmdHeadings + tab);
    // The expected places come from the layout function itself, given the board's real width. This
    // test therefore checks that the window applies the layout; the arithmetic has its own tests.
    const THeaderLayout layout = LayoutBoardHeader(commands, board.Width(), BarMetrics());
    ASSERT_EQ(layout.buttons.size(), 11u);
    for (size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->Command(), layout.buttons[i].command);
        EXPECT_EQ(buttons[i]->Left(), layout.buttons[i].x) << i;
        EXPECT_EQ(buttons[i]->Top(), layout.buttons[i].y) << i;
    }
    EXPECT_EQ(board.Width(), ToolbarRowWidth(BarMetrics())) << "no extra width stored: the narrowest board";
}

TEST_F(ControlBoardTest, ATabWithoutItsPaneIsLeftOffWithoutSwitchingItOff) {
    TControlBoard& board = Board(0);  // only the map and the selection pane are built in
    const std::vector<TCommandBarButton*> buttons = HeaderButtons(board);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->Command(), kCmdHeadings + btHeadings);
    EXPECT_EQ(buttons[1]->Command(), kCmdHeadings + btSelection);
    EXPECT_EQ(Options().view.disCBTabs, 0) << "the setting is not touched";
    board.ActivateTab(btBookmarks);
    // The board stays on tab 0, where SetUp's zeros put it.
    EXPECT_EQ(board.ShownTab(), btHeadings) << "a tab without its pane cannot be activated";
    // A pane that lands later gets its button at the next layout.
    RegisterBoardPane(btBookmarks, &MakeRecordingPane);
    board.LayoutPanes();
    EXPECT_EQ(HeaderButtons(board).size(), 3u);
}

TEST_F(ControlBoardTest, OnePaneIsMadeAndMovesBetweenTheBoards) {
    RegisterAll();
    // Two boards are set up here, with the styles tab belonging to the second and active on it.
    // This must come before Board, since the second board opens on its stored tab.
    Options().view.cbAlign = 2;
    Options().view.cbTabs2 = 1u << btStyles;
    Options().view.cbTab[1] = btStyles;
    TControlBoard& first = Board(0);
    first.ActivateTab(btBookmarks);
    ASSERT_EQ(first.ShownTab(), btBookmarks);
    TBoardPane* pane = ExistingBoardPane(btBookmarks);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->Control().Parent(), &first);
    EXPECT_EQ(Options().view.cbTab[0], btBookmarks) << "stored as the board's active tab";
    first.RefreshActiveTab(doc_);
    // The cast holds because RegisterAll gave each tab the recording maker. A count of exactly one
    // also shows that activating the tab did not refresh the pane by itself.
    EXPECT_EQ(static_cast<TRecordingPane*>(pane)->refreshes, 1);
    TControlBoard& second = Board(1);
    EXPECT_EQ(second.ShownTab(), btStyles);
    // Taken once both boards exist, so panes made while the second was being built do not count.
    const int madeBefore = gMade;
    // The bookmarks tab is not in the second board's set, yet it may be activated there; the
    // header checked below still lists only the styles tab.
    second.ActivateTab(btBookmarks);
    EXPECT_EQ(gMade, madeBefore) << "no second instance";
    EXPECT_EQ(pane->Control().Parent(), &second) << "taken from the other board";
    EXPECT_TRUE(pane->Control().Visible());
    // The second board's header holds only its own tabs.
    const std::vector<TCommandBarButton*> header = HeaderButtons(second);
    ASSERT_EQ(header.size(), 1u);
    EXPECT_EQ(header[0]->Command(), kCmdHeadings + btStyles);
}

TEST_F(ControlBoardTest, ActivatingATabEndsTheFormatPickerUnlessItIsThePalette) {
    RegisterAll();
    TControlBoard& board = Board(0);
    gPicker = true;
    // Drops anything recorded while the board was being made, so the checks below see only what
    // the activations ran.
    gRan.clear();
    board.ActivateTab(btPalette);
    EXPECT_EQ(board.ShownTab(), btPalette);
    EXPECT_TRUE(gRan.empty()) << "the palette keeps the picker";
    board.ActivateTab(btStyles);
    EXPECT_EQ(gRan, (std::vector<int32_t>{kCmdNormalPointer}));
    // A switched-off tab is ignored.
    Options().view.disCBTabs = 1u << btLists;
    // The switched-off set changed while the board was open and no layout followed, so ActivateTab
    // must read the option at the moment of the call.
    board.ActivateTab(btLists);
    EXPECT_EQ(board.ShownTab(), btStyles);
}

TEST_F(ControlBoardTest, TheFindTabHasNoToolbarAndItsPaneReachesTheBottom) {
    RegisterAll();
    TControlBoard& board = Board(0);
    board.ActivateTab(btFind);
    EXPECT_FALSE(board.TabToolbar()->Visible());
    EXPECT_EQ(board.ContentRect(btFind).bottom, board.Height());
    board.ActivateTab(btHeadings);
    EXPECT_TRUE(board.TabToolbar()->Visible());
    // The comparison is strict: the content must end above the toolbar with some space between
    // them.
    EXPECT_LT(board.ContentRect(btHeadings).bottom, board.TabToolbar()->Top());
    EXPECT_EQ(board.TabToolbar()->Items().size(), BoardTabToolbar(btHeadings).size());
}

TEST_F(ControlBoardTest, TheHeaderButtonsActivateTheirTabAndTheCloseButtonClosesThisBoard) {
    RegisterAll();
    TControlBoard& board = Board(0);
    std::vector<TCommandBarButton*> buttons = HeaderButtons(board);
    // The button is picked by tab number below, so a short header must stop the test here and not
    // read past the vector.
    ASSERT_GT(buttons.size(), static_cast<size_t>(btIndex));
    // The handler is called directly with the button as its own sender, so no mouse message is
    // involved.
    buttons[btIndex]->OnClick(buttons[btIndex]);
    EXPECT_EQ(board.ShownTab(), btIndex);
    board.RefreshActiveTab(doc_);
    // These pointers were taken before the click, so neither the activation nor the refresh may
    // replace the header's buttons; if one did, they would dangle here.
    EXPECT_EQ(buttons[btIndex]->DownState, 1);
    EXPECT_EQ(buttons[btHeadings]->DownState, 0);
    gRan.clear();
    // Button 2 is the close button; 0 is settings and 1 is help.
    const TRect close = board.SmallButtonRect(2);
    const int32_t x = (close.left + close.right) / 2, y = (close.top + close.bottom) / 2;
    // The point is the middle of the button in client coordinates, and press and release both land
    // there. SendMessage returns only after the window has handled the message, so the command is
    // already recorded when it is checked.
    SendMessageA(board.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageA(board.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    EXPECT_EQ(gRan, (std::vector<int32_t>{kCmdCloseLeftBoard}));
}

// The settings, help and close buttons at the top right show their own pictures, each filling its button.
TEST_F(ControlBoardTest, TheSmallButtonsShowTheirPictures) {
    // A local object frees the images even when a failed ASSERT leaves the test early.
    struct TStripLoaded {
        TStripLoaded() { LoadToolbarImages(BarMetrics().imageSize); }
        ~TStripLoaded() { FreeToolbarImages(); }
    } strip;
    TControlBoard& board = Board(0);
    // The order must match the indexes SmallButtonRect takes.
    const int32_t pictures[3] = {kPictureBoardSettings, kPictureBoardHelp, kPictureBoardClose};
    for (int which = 0; which < 3; ++which) {
        SCOPED_TRACE(which);
        const TRect r = board.SmallButtonRect(which);
        const int32_t size = r.right - r.left;
        ASSERT_EQ(size, ScaleToScreenDpi(12));
        const paneltest::TPixels shown = paneltest::Shown(board.Handle(), r.left, r.top, size, size);
        const std::optional<POINT> at = paneltest::FindPicture(shown, paneltest::PictureAt(pictures[which], size), size);
        ASSERT_TRUE(at.has_value()) << "its picture";
        // Looking for the other two pictures as well catches a swapped pair, and a search so loose
        // that it would match anything.
        for (int other = 0; other < 3; ++other)
            if (other != which)
                EXPECT_FALSE(paneltest::FindPicture(shown, paneltest::PictureAt(pictures[other], size), size))
                    << "not another's picture";
    }
}

TEST_F(ControlBoardTest, AWideBoardIsClampedToHalfTheScreenAndStoresItsExtraWidth) {
    // Set before the board is made, because its first layout already reads the stored width.
    Options().view.cbCx = 0xFFFF;  // far too wide
    TControlBoard& board = Board(0);
    EXPECT_EQ(board.Width(), GetSystemMetrics(SM_CXSCREEN) / 2);
    // Changing the width directly must be enough to store it: the row width is taken off and 40
    // remains. The result has to stay under half the screen, or the limit would cut it.
    board.SetWidth(ToolbarRowWidth(BarMetrics()) + 40);
    Pump();
    // Only the low 16 bits are compared, the part that holds board 0's extra width.
    EXPECT_EQ(Options().view.cbCx & 0xFFFF, 40u);
}

}  // namespace
