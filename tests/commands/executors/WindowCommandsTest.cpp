// The window commands on real MDI children: cascade and tile, "Minimize all" and its undo, window states, swapping
// the side-by-side pair's placements; and the pure rules without windows.
#include <windows.h>

#include <vector>

#include "commands/ExecutorTestSupport.h"
#include "commands/MdiTestFrame.h"
#include "commands/DocSetServices.h"
#include "commands/executors/PartlyBuiltCommands.h"
#include "foundation/Seam.h"

namespace {

// Plays the rule on plain records: window 2 is minimised from the start, and the other three are
// to be minimised and marked.
TEST(MinimizeAllRuleTest, MarksTheWindowsNotMinimisedAndTheUndoRestoresOnlyThoseStillChanged) {
    std::vector<TMinimizeRec> windows(4);
    windows[0].state = dwsNormal;
    windows[1].state = dwsMaximized;
    windows[2].state = dwsMinimized;
    windows[3].state = dwsNormal;
    // Indices come back from last to first. Window 2 is left out and stays unmarked, so a later
    // undo cannot open it.
    EXPECT_EQ((std::vector<int>{3, 1, 0}), MinimizeAllRule(windows));
    EXPECT_FALSE(windows[2].marked);
    EXPECT_EQ(dwsMaximized, windows[1].remembered);
    // The rule only returns a list and changes no state, so the test does the minimising itself.
    for (int i : {0, 1, 3}) windows[static_cast<size_t>(i)].state = dwsMinimized;
    windows[3].state = dwsNormal;  // restored by hand
    // Window 3 is marked but no longer minimised, so it is not listed. Its mark is cleared all the
    // same, as the loop below checks, so a second undo finds nothing.
    EXPECT_EQ((std::vector<int>{1, 0}), UndoMinimizeAllRule(windows));
    for (const TMinimizeRec& rec : windows) EXPECT_FALSE(rec.marked);
    EXPECT_TRUE(UndoMinimizeAllRule(windows).empty());  // the marks are gone
}

using mditest::gClient;

// A frame with its MDI client and three children, all real windows.
class WindowCommandsTest : public exectest::ExecutorFixture {
protected:
    // The frame comes first because MDI children need its client window as their parent. Only the
    // mdiClient service is filled in here; tests that need more add it themselves.
    void SetUp() override {
        ExecutorFixture::SetUp();
        frame_ = mditest::CreateMdiFrame();
        for (int i = 0; i < 3; ++i) children_.push_back(NewChild(i));
        TWindowCommandServices services;
        services.mdiClient = [] { return gClient; };
        savedWindows_ = Install<TWindowCommandServices>(services);
    }
    // The former services return before the frame is destroyed, so the installed ones do not
    // outlive the window they point to.
    void TearDown() override {
        Install<TWindowCommandServices>(savedWindows_);
        mditest::DestroyMdiFrame(frame_);
        ExecutorFixture::TearDown();
    }
    // Each child gets a different offset, 10, 30 and 50, so they do not start on top of one
    // another.
    HWND NewChild(int i) { return mditest::NewMdiChild(10 + 20 * i); }
    // Gives screen coordinates, so compare its results with each other and not with the numbers
    // passed to MoveWindow, which are relative to the MDI client.
    RECT Rect(HWND wnd) {
        RECT r{};
        GetWindowRect(wnd, &r);
        return r;
    }
    HWND frame_ = nullptr;
    std::vector<HWND> children_;
    TWindowCommandServices savedWindows_;
};

// Compares only how two children lie relative to each other, since exact sizes depend on the
// client area and the system's metrics.
TEST_F(WindowCommandsTest, CascadeAndTileArrangeTheChildren) {
    // Only visible children are arranged; shown without activation (no window manager to wait for).
    SetWindowPos(frame_, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    Run(90020);  // horizontal: one above the other, full width
    const RECT a = Rect(children_[0]), b = Rect(children_[1]);
    EXPECT_EQ(a.right - a.left, b.right - b.left);
    EXPECT_NE(a.top, b.top);
    EXPECT_EQ(a.left, b.left);
    Run(90040);  // vertical: side by side
    const RECT c = Rect(children_[0]), d = Rect(children_[1]);
    EXPECT_NE(c.left, d.left);
    EXPECT_EQ(c.top, d.top);
    Run(90000);  // cascade: each offset from the next
    const RECT e = Rect(children_[0]), f = Rect(children_[1]);
    EXPECT_NE(e.left, f.left);
    EXPECT_NE(e.top, f.top);
}

TEST_F(WindowCommandsTest, UndoMinimizeAllRestoresOnlyTheStillMinimisedEachToItsState) {
    // Child 2 is minimised before the command runs, so it must not be marked and has to stay
    // minimised after the undo.
    ShowWindow(children_[2], SW_MINIMIZE);
    // An MDI client ties the maximised state to its active child, so child 1 is activated before
    // it is maximised.
    SendMessageA(gClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(children_[1]), 0);
    ShowWindow(children_[1], SW_MAXIMIZE);
    ASSERT_EQ(dwsMaximized, WindowStateOf(children_[1]));
    Run(90060);
    for (HWND child : children_) EXPECT_EQ(dwsMinimized, WindowStateOf(child));
    // One refresh serves the whole command, not one for each window.
    EXPECT_EQ(1, exectest::gUpdates);
    // Window animation was switched off in balanced pairs, so the depth is back at zero once the
    // command ends.
    EXPECT_EQ(0, WindowAnimationOffDepth());
    ShowWindow(children_[0], SW_RESTORE);  // by hand
    // The new position differs from the one the child had before "Minimize all". If the undo
    // wrongly touched this window, the left edge compared below would give it away.
    MoveWindow(children_[0], 5, 5, 250, 150, TRUE);
    const RECT byHand = Rect(children_[0]);
    Run(90080);
    EXPECT_EQ(dwsNormal, WindowStateOf(children_[0]));
    EXPECT_EQ(byHand.left, Rect(children_[0]).left);
    EXPECT_EQ(dwsMaximized, WindowStateOf(children_[1]));
    EXPECT_EQ(dwsMinimized, WindowStateOf(children_[2]));  // it was minimised before: not marked
    // Reset so that the check below counts only the second undo.
    exectest::gUpdates = 0;
    Run(90080);  // marks gone: nothing listed, no refresh
    EXPECT_EQ(0, exectest::gUpdates);
}

TEST_F(WindowCommandsTest, TheStateCommandsSetTheActiveChildsState) {
    struct Case {
        int32_t id;
        // 90160 appears twice on purpose: it must lead back to normal from maximised as well as
        // from minimised.
        uint8_t state;
    } cases[] = {{90162, dwsMaximized}, {90160, dwsNormal}, {90161, dwsMinimized}, {90160, dwsNormal}};
    for (const Case& c : cases) {
        // Asked again in every round and before the command runs, because minimising can make
        // another child active while the check is about the window the command acted on.
        const HWND active = reinterpret_cast<HWND>(SendMessageA(gClient, WM_MDIGETACTIVE, 0, 0));
        ASSERT_NE(nullptr, active);
        Run(c.id);
        EXPECT_EQ(c.state, WindowStateOf(active)) << c.id;
    }
}

// Globals, because the service lambdas below capture nothing and need to reach the documents, the
// pair and their windows.
TDoc* gDocs[3] = {};
TDoc* gPair[2] = {};
HWND gDocWindows[3] = {};

TEST_F(WindowCommandsTest, SwapWindowsTwiceGivesTheArrangementBack) {
    TDoc other(true);
    gDocs[0] = doc.get(), gDocs[1] = &other, gDocs[2] = nullptr;
    gPair[0] = doc.get(), gPair[1] = &other;
    // Document i belongs to window i. The swap exchanges the order of the pair and the placements,
    // but this mapping stays fixed.
    gDocWindows[0] = children_[0], gDocWindows[1] = children_[1];
    TWindowCommandServices services = Answers<TWindowCommandServices>();
    services.openDoc = [](int i) { return i >= 0 && i < 3 ? gDocs[i] : nullptr; };
    services.sideBySideDoc = [](int which) { return gPair[which]; };
    services.setSideBySide = [](TDoc* a, TDoc* b) { gPair[0] = a, gPair[1] = b; };
    services.swapSideBySide = [] { std::swap(gPair[0], gPair[1]); };
    services.windowOfDoc = [](TDoc* d) { return d == gDocs[0] ? gDocWindows[0] : gDocWindows[1]; };
    TSeamScope<TWindowCommandServices> scope(services);
    // The rectangles differ in both position and size, so an exchange that moved the windows
    // without resizing them would fail one of the edge checks.
    MoveWindow(children_[0], 0, 0, 200, 100, TRUE);
    MoveWindow(children_[1], 300, 50, 250, 120, TRUE);
    const RECT a = Rect(children_[0]), b = Rect(children_[1]);
    Run(90406);
    EXPECT_EQ(&other, gPair[0]);
    // After one swap, window 0 has the left edge of b and window 1 the right edge of a. The second
    // swap must bring back both rectangles and the order of the pair.
    EXPECT_EQ(b.left, Rect(children_[0]).left);
    EXPECT_EQ(a.right, Rect(children_[1]).right);
    Run(90406);
    EXPECT_EQ(doc.get(), gPair[0]);
    EXPECT_EQ(a.left, Rect(children_[0]).left);
    EXPECT_EQ(b.bottom, Rect(children_[1]).bottom);
    // Both toggles end the view; with two documents open it starts without a choice, current document first.
    Run(90407);
    EXPECT_EQ(nullptr, gPair[0]);
    // Makes the second document current, so the pair starts as other, doc. Had the command taken
    // the order of the open list, it would be doc, other.
    exectest::gActive = &other;
    Run(90400);
    EXPECT_EQ(&other, gPair[0]);
    EXPECT_EQ(doc.get(), gPair[1]);
    // The same id ends the view when a pair is already set.
    Run(90400);
    EXPECT_EQ(nullptr, gPair[1]);
}

// With three documents open, the partner of the current one is no longer obvious, so the command
// has to ask. The test covers no way to ask, a cancelled choice and a made choice.
TEST_F(WindowCommandsTest, ThreeDocumentsAskAndCancellingLeavesTheWindowsAlone) {
    TDoc second(true), third(true);
    gDocs[0] = doc.get(), gDocs[1] = &second, gDocs[2] = &third;
    gPair[0] = gPair[1] = nullptr;
    TWindowCommandServices services = Answers<TWindowCommandServices>();
    services.openDoc = [](int i) { return i >= 0 && i < 3 ? gDocs[i] : nullptr; };
    services.sideBySideDoc = [](int which) { return gPair[which]; };
    services.setSideBySide = [](TDoc* a, TDoc* b) { gPair[0] = a, gPair[1] = b; };
    {
        // The inner scope ends before chooseOpenDocument is added, so the first run has no chooser
        // to call.
        TSeamScope<TWindowCommandServices> scope(services);
        Run(90400);  // no document list yet: says so, changes nothing
        EXPECT_EQ(nullptr, gPair[0]);
        ASSERT_EQ(1u, exectest::gMessages.size());
        EXPECT_NE(std::string::npos, exectest::gMessages[0].find("not available yet"));
    }
    // Static, so that the lambda can read it without a capture and each run can be given a
    // different answer.
    static TDoc* choice = nullptr;
    services.chooseOpenDocument = [](const char*, int32_t, TDoc*) { return choice; };
    TSeamScope<TWindowCommandServices> scope(services);
    // A null answer stands for cancelling and must leave the pair empty.
    choice = nullptr;
    Run(90400);
    EXPECT_EQ(nullptr, gPair[0]);
    choice = &third;
    Run(90400);
    // The current document takes the first place and the chosen one the second.
    EXPECT_EQ(doc.get(), gPair[0]);
    EXPECT_EQ(&third, gPair[1]);
}

TEST_F(WindowCommandsTest, CommandsWaitingForTheShellAreUnavailableAndIdsWithoutACaseDoNothing) {
    // Installs services with nothing filled in for the length of the test, hiding the ones SetUp
    // provided.
    TSeamScope<TWindowCommandServices> none(TWindowCommandServices{});
    for (int32_t id : {90000, 90060, 90100, 90105, 90400, 90406}) {
        EXPECT_FALSE(Enabled(id)) << id;
        EXPECT_EQ(kReasonNotAvailableYet, Reason()) << id;
    }
    // An id without a case needs no service, so it stays enabled, and running it shows no message.
    EXPECT_TRUE(Enabled(90001));
    Run(90001);
    EXPECT_TRUE(exectest::gMessages.empty());
}

// The depth counts the live scopes. The end of the inner one only lowers it from 2 to 1, and it
// reaches 0 when the outer one ends.
TEST(WindowAnimationOffTest, NestedScopesRestoreOnlyAtTheOutermostEnd) {
    EXPECT_EQ(0, WindowAnimationOffDepth());
    {
        TWindowAnimationOff outer;
        {
            TWindowAnimationOff inner;
            EXPECT_EQ(2, WindowAnimationOffDepth());
        }
        EXPECT_EQ(1, WindowAnimationOffDepth());
    }
    EXPECT_EQ(0, WindowAnimationOffDepth());
}

}  // namespace
