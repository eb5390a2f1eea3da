// Controls: alignment changes that swap the size, clicks and double clicks, button releases outside
// the control, handlers that free their control, context menus up the parent chain, captions,
// scaling, the windowless text messages, colours from the parent, z-order and the mouse capture.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "framework/FrameworkTestSupport.h"
#include "framework/base/Control.h"
#include "framework/base/ControlServices.h"
#include "framework/base/WinControl.h"

namespace {

// Counts the events of a control.
struct TEvents {
    int clicks = 0;
    int doubleClicks = 0;
    int downs = 0;
    int ups = 0;
    TShiftState lastDownShift = 0;
    // The handlers capture this object's address, so it must stay in place for as long as the
    // control can raise these events.
    void Attach(TControl& c) {
        c.OnClick = [this](TObject*) { ++clicks; };
        c.OnDblClick = [this](TObject*) { ++doubleClicks; };
        c.OnMouseDown = [this](TObject*, TMouseButton, TShiftState s, int, int) {
            ++downs;
            lastDownShift = s;
        };
        c.OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { ++ups; };
    }
};

intptr_t At(int x, int y) {
    return PointParam(x, y);
}

// A windowless control in a parent that has no window.
class ControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestClasses();
        // No window is created, so tests reach the controls with Perform, which calls the control
        // directly without the message queue.
        parent = new TTestPanel(nullptr);
        parent->SetBounds(0, 0, 300, 200);
        control = new TTestGraphic(nullptr);
        control->SetBounds(10, 10, 50, 20);
        control->SetParent(parent);
    }
    // Only the parent is deleted, so a test that has freed the control itself needs nothing more
    // here.
    void TearDown() override { delete parent; }
    TTestPanel* parent = nullptr;
    TTestGraphic* control = nullptr;
};

}  // namespace

TEST_F(ControlTest, TopToLeftSwapsTheSizeOtherChangesKeepIt) {
    struct TCase {
        TAlign from;
        TAlign to;
        bool swaps;
    };
    // The swap happens only between a horizontal edge (top, bottom) and a vertical one (left,
    // right). From top to left, 200 by 30 becomes 30 by 200, so the bar keeps its thickness of 30.
    // Neither alNone nor alClient takes part.
    const TCase cases[] = {{alTop, alLeft, true},   {alLeft, alBottom, true}, {alRight, alTop, true},
                           {alTop, alBottom, false}, {alNone, alLeft, false},  {alLeft, alRight, false},
                           {alTop, alClient, false}};
    for (const TCase& c : cases) {
        control->SetAlign(c.from);
        // Set after the starting alignment, so a swap caused by that change cannot disturb the 200
        // by 30 each case begins with.
        control->SetBounds(0, 0, 200, 30);
        control->SetAlign(c.to);
        EXPECT_EQ(control->Width(), c.swaps ? 30 : 200) << int(c.from) << "->" << int(c.to);
        EXPECT_EQ(control->Height(), c.swaps ? 200 : 30) << int(c.from) << "->" << int(c.to);
        control->SetAlign(alNone);
    }
    // Not while loading, nor when its creator asked to keep the size.
    control->SetAlign(alTop);
    control->SetBounds(0, 0, 200, 30);
    // From top to left would swap, as in the table; this flag alone must hold the width at 200.
    // The same is then tried with csLoading.
    control->SetControlState(control->ControlState() | csKeepSizeOnAlign);
    control->SetAlign(alLeft);
    EXPECT_EQ(control->Width(), 200);
    control->SetControlState(control->ControlState() & ~csKeepSizeOnAlign);
    control->SetAlign(alTop);
    control->SetBounds(0, 0, 200, 30);
    control->SetStateBits(csLoading);
    control->SetAlign(alRight);
    EXPECT_EQ(control->Width(), 200);
}

TEST_F(ControlTest, ADoubleClickWithoutTheStyleIsTwoClicks) {
    TEvents e;
    e.Attach(*control);
    control->SetControlStyle(control->ControlStyle() & ~csDoubleClicks);
    // The order in which Windows reports a double click: down, up, double click, up. There is no
    // second WM_LBUTTONDOWN.
    control->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    control->Perform(WM_LBUTTONUP, 0, At(5, 5));
    control->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, At(5, 5));
    control->Perform(WM_LBUTTONUP, 0, At(5, 5));
    // Without the style the double-click message is treated as a plain press, so each of the two
    // releases makes a click.
    EXPECT_EQ(e.clicks, 2);
    EXPECT_EQ(e.doubleClicks, 0);
    EXPECT_EQ(e.lastDownShift & ssDouble, 0);
    // With the style: one click, then the double click at once, and the double-click bit.
    control->SetControlStyle(control->ControlStyle() | csDoubleClicks);
    e = TEvents();
    e.Attach(*control);
    control->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    control->Perform(WM_LBUTTONUP, 0, At(5, 5));
    control->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, At(5, 5));
    control->Perform(WM_LBUTTONUP, 0, At(5, 5));
    // The first release makes the only click. The release after the double click must not add
    // another.
    EXPECT_EQ(e.clicks, 1);
    EXPECT_EQ(e.doubleClicks, 1);
    EXPECT_EQ(e.lastDownShift & ssDouble, ssDouble);
}

TEST_F(ControlTest, AReleaseOutsideTheControlRaisesMouseUpButNoClick) {
    TEvents e;
    e.Attach(*control);
    control->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    // The press is remembered in the control's state until the release. Both flags must be gone
    // afterwards, even though no click came of it.
    EXPECT_TRUE(control->ControlState() & csLButtonDown);
    control->Perform(WM_LBUTTONUP, 0, At(60, 5));  // beyond the width of 50
    EXPECT_EQ(e.clicks, 0);
    EXPECT_EQ(e.ups, 1);
    EXPECT_FALSE(control->ControlState() & csLButtonDown);
    EXPECT_FALSE(control->ControlState() & csClicked);
}

TEST_F(ControlTest, AClickHandlerThatFreesItsControlEndsTheButtonUp) {
    TEvents e;
    e.Attach(*control);
    // Replaces only the click handler; the others still count. After the delete, the rest of the
    // button-up processing must not touch the control.
    control->OnClick = [this](TObject*) {
        delete control;
        control = nullptr;
    };
    control->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    control->Perform(WM_LBUTTONUP, 0, At(5, 5));
    EXPECT_EQ(control, nullptr);
    // The click comes before the mouse-up event, so with the control gone that event is never
    // raised.
    EXPECT_EQ(e.ups, 0);
    EXPECT_EQ(parent->ControlCount(), 0);
}

TEST_F(ControlTest, TheContextMenuIsSearchedUpTheParentsUnlessAControlStopsIt) {
    // Static, so the handler below can reach it without a capture. It outlives the test, hence the
    // reset before use.
    static struct TShown {
        TComponent* menu = nullptr;
        TControl* owner = nullptr;
        TPoint32 at;
        int count = 0;
    } shown;
    shown = {};
    TControlServices services = Answers<TControlServices>();
    services.showPopupMenu = [](TComponent* menu, TControl* owner, TPoint32 p) {
        shown = {menu, owner, p, shown.count + 1};
        return true;
    };
    // Install hands back the services that were in place. They are put back at the end so that
    // later tests do not reach this handler.
    const TControlServices saved = Install<TControlServices>(services);
    auto* middle = new TTestPanel(nullptr);
    middle->SetBounds(100, 50, 100, 100);
    middle->SetParent(parent);
    // The chain is now control, middle, parent, with a menu on the parent only, so the search has
    // to pass through middle.
    control->SetParent(middle);
    TComponent* menu = new TComponent(nullptr);
    parent->SetPopupMenu(menu);
    control->Perform(WM_RBUTTONUP, 0, At(3, 4));
    EXPECT_EQ(shown.count, 1);
    EXPECT_EQ(shown.menu, menu);
    // The owner reported is the control whose menu was found, not the one clicked.
    EXPECT_EQ(shown.owner, parent);
    EXPECT_EQ(shown.at.x, 100 + 10 + 3);  // the click point on the screen, from the clicked control
    EXPECT_EQ(shown.at.y, 50 + 10 + 4);
    middle->SetControlStyle(middle->ControlStyle() | csNoPopupSearch);
    control->Perform(WM_RBUTTONUP, 0, At(3, 4));
    // The search stops at middle before it reaches the parent's menu, so the count does not move.
    EXPECT_EQ(shown.count, 1);
    // A control's own menu needs no search; freeing the menu clears it.
    middle->SetControlStyle(middle->ControlStyle() & ~csNoPopupSearch);
    control->SetPopupMenu(menu);
    control->Perform(WM_RBUTTONUP, 0, At(3, 4));
    EXPECT_EQ(shown.owner, control);
    // Both the control and the parent refer to this menu, and each must drop its reference when
    // the menu is freed.
    delete menu;
    EXPECT_EQ(control->PopupMenu(), nullptr);
    EXPECT_EQ(parent->PopupMenu(), nullptr);
    Install<TControlServices>(saved);
}

TEST_F(ControlTest, SettingTheSameCaptionSendsNothing) {
    control->SetCaption("Name");
    // Attached after the first caption, so only the later changes are counted.
    TMessageLog log(control);
    control->SetCaption("Name");
    EXPECT_EQ(log.Count(WM_SETTEXT), 0);
    EXPECT_EQ(log.Count(FM_TEXTCHANGED), 0);
    control->SetCaption("name");  // compared exactly
    EXPECT_EQ(log.Count(WM_SETTEXT), 1);
    EXPECT_EQ(log.Count(FM_TEXTCHANGED), 1);
    EXPECT_EQ(control->GetCaption(), "name");
}

TEST_F(ControlTest, WindowlessTextMessagesCountTheZero) {
    control->SetCaption("Hello");
    // Filled with x so that a missing terminator would show: the comparison with "He" holds only
    // if a zero was written after it.
    char buffer[8] = "xxxxxxx";
    // The size of 3 includes the zero, leaving room for two characters, and the answer counts that
    // zero as well. GetTextLen does not: 5 for "Hello". An empty caption answers 0, not 1.
    EXPECT_EQ(control->Perform(WM_GETTEXT, 3, reinterpret_cast<intptr_t>(buffer)), 3);
    EXPECT_STREQ(buffer, "He");
    EXPECT_EQ(control->GetTextLen(), 5);
    control->SetCaption("");
    EXPECT_EQ(control->Perform(WM_GETTEXT, 8, reinterpret_cast<intptr_t>(buffer)), 0);
    EXPECT_EQ(control->GetCaption(), "");
}

TEST_F(ControlTest, ScalingFollowsTheFlagsSetWhileLoading) {
    struct TCase {
        TRect bounds;  // left, top, width, height
        uint8_t flags;
        bool loading;
        TRect expected;
    };
    // All cases scale by 5/4 and round to the nearest: 41 becomes 51.25 and so 51, 10 becomes 12.5
    // and so 13. While loading, a value without its flag stays, as the left of 10 does in the
    // first case.
    const TCase cases[] = {
        {{10, 0, 41, 0}, sfWidth, true, {10, 0, 51, 0}},
        {{0, 100, 0, 20}, sfHeight, true, {0, 100, 0, 25}},
        {{10, 100, 41, 20}, 0, true, {10, 100, 41, 20}},
        // The left scaled too: the width follows the scaled right edge (51 * 5/4 = 64, less 13).
        {{10, 0, 41, 0}, sfLeft | sfWidth, true, {13, 0, 51, 0}},
        // Not loading: everything scales.
        {{10, 100, 41, 20}, 0, false, {13, 125, 51, 25}},
    };
    for (const TCase& c : cases) {
        TTestGraphic g(nullptr);
        g.SetBounds(c.bounds.left, c.bounds.top, c.bounds.right, c.bounds.bottom);
        if (c.loading) g.SetStateBits(csLoading);
        g.SetScalingFlags(c.flags);
        g.ChangeScale(5, 4);
        EXPECT_EQ(g.Left(), c.expected.left);
        EXPECT_EQ(g.Top(), c.expected.top);
        EXPECT_EQ(g.Width(), c.expected.right);
        EXPECT_EQ(g.Height(), c.expected.bottom);
        // Scaling uses the flags up, so they cannot affect a later call.
        EXPECT_EQ(g.ScalingFlags(), 0);
    }
    TTestGraphic fixed(nullptr);
    fixed.SetBounds(0, 0, 40, 40);
    // The fixed width stays at 40 while the height still doubles to 80.
    fixed.SetControlStyle(fixed.ControlStyle() | csFixedWidth);
    fixed.ChangeScale(2, 1);
    EXPECT_EQ(fixed.Width(), 40);
    EXPECT_EQ(fixed.Height(), 80);
}

TEST_F(ControlTest, ColoursComeFromTheParentUntilSetOwnColour) {
    EXPECT_TRUE(control->ParentColor());
    parent->SetColor(0x123456);
    // Taking over the parent's colour leaves ParentColor on; only setting a colour directly turns
    // it off.
    EXPECT_EQ(control->Color(), 0x123456);
    EXPECT_TRUE(control->ParentColor());
    control->SetColor(0x00FF00);
    EXPECT_FALSE(control->ParentColor());
    parent->SetColor(0x654321);
    EXPECT_EQ(control->Color(), 0x00FF00);
    // Turning it back on fetches the parent's present colour at once, including the change made
    // while it was off.
    control->SetParentColor(true);
    EXPECT_EQ(control->Color(), 0x654321);
}

TEST_F(ControlTest, VisibilityAndEnabledSendTheirNoticesOnce) {
    TMessageLog log(control);
    control->SetVisible(false);
    // Repeating the value already set must not send a second notice.
    control->SetVisible(false);
    control->SetEnabled(false);
    control->SetEnabled(false);
    EXPECT_EQ(log.Count(FM_VISIBLECHANGED), 1);
    EXPECT_EQ(log.Count(FM_ENABLEDCHANGED), 1);
    // The style is changed on the font object, not through the control, and the control must still
    // hear of it.
    control->Font().SetStyle(fsBold);
    EXPECT_EQ(log.Count(FM_FONTCHANGED), 1);
    control->SetCursor(kCursorHorizontalSize);
    control->SetCursor(kCursorHorizontalSize);
    EXPECT_EQ(log.Count(FM_CURSORCHANGED), 1);
}

TEST_F(ControlTest, WindowlessSiblingsChangeTheirZOrder) {
    auto* second = new TTestGraphic(nullptr);
    auto* third = new TTestGraphic(nullptr);
    second->SetParent(parent);
    third->SetParent(parent);
    // A higher index is nearer the front. Of the three siblings the control was added first, so it
    // starts at 0 and goes to 2 when brought to the front.
    ASSERT_EQ(parent->WindowlessIndexOf(control), 0);
    control->BringToFront();
    EXPECT_EQ(parent->WindowlessIndexOf(control), 2);
    control->SetZOrderPosition(-7);  // clamped
    EXPECT_EQ(parent->WindowlessIndexOf(control), 0);
    third->SendToBack();
    EXPECT_EQ(parent->Windowless(0), third);
}

TEST_F(ControlTest, CoordinatesGoThroughTheParents) {
    parent->SetBounds(5, 7, 300, 200);
    // Without a window the parent's own position counts as its place on the screen, so the point
    // is the sum of both positions and the offset: 16, 19.
    const TPoint32 screen = control->ClientToScreen({1, 2});
    EXPECT_EQ(screen.x, 5 + 10 + 1);
    EXPECT_EQ(screen.y, 7 + 10 + 2);
    const TPoint32 back = control->ScreenToClient(screen);
    EXPECT_EQ(back.x, 1);
    EXPECT_EQ(back.y, 2);
    // This windowless control has no border, so its client size and its full size are the same.
    control->SetClientSize(70, 40);
    EXPECT_EQ(control->Width(), 70);
    EXPECT_EQ(control->Height(), 40);
}

TEST_F(ControlTest, ControlsAtAPointAnswerTheHitTest) {
    // Spans x from 30 to 80 over the first control's 10 to 60, so 35 lies in both, 15 only in the
    // first and 5 in neither.
    auto* top = new TTestGraphic(nullptr);
    top->SetBounds(30, 10, 50, 20);
    top->SetParent(parent);
    EXPECT_EQ(parent->ControlAtPos({35, 15}, false), top);  // the later one is on top
    EXPECT_EQ(parent->ControlAtPos({15, 15}, false), control);
    EXPECT_EQ(parent->ControlAtPos({5, 5}, false), nullptr);
    top->SetEnabled(false);
    // With false a disabled control is passed over and the one beneath answers; with true it is
    // found as well.
    EXPECT_EQ(parent->ControlAtPos({35, 15}, false), control);
    EXPECT_EQ(parent->ControlAtPos({35, 15}, true), top);
    top->SetWindowProc([top](TMessage& m) {
        if (m.msg == FM_HITTEST) return;  // answers 0: not hit
        top->WindowProcedure(m);
    });
    EXPECT_EQ(parent->ControlAtPos({35, 15}, true), control);
}

TEST_F(ControlTest, AWindowlessControlCapturesThroughItsParentsWindow) {
    // Windows gives the mouse capture to a window, so this test needs a real one behind the
    // parent.
    THostWindow host;
    parent->SetParentWindow(host.Handle());
    ASSERT_TRUE(parent->HandleAllocated());
    // Static so that the service handlers can count without a capture.
    static int registered, unregistered;
    registered = unregistered = 0;
    TControlServices services = Answers<TControlServices>();
    services.registerEscKey = [] { ++registered; };
    services.unregisterEscKey = [] { ++unregistered; };
    const TControlServices saved = Install<TControlServices>(services);
    control->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    // Windows knows only the parent's window as the holder; which control inside it gets the mouse
    // is recorded separately.
    EXPECT_EQ(GetCapture(), parent->Handle());
    EXPECT_EQ(GetCaptureControl(), control);
    EXPECT_TRUE(control->GetMouseCapture());
    // The Esc key is registered for as long as the capture lasts and given up when it ends.
    EXPECT_EQ(registered, 1);
    control->Perform(WM_LBUTTONUP, 0, At(5, 5));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetCaptureControl(), nullptr);
    EXPECT_GE(unregistered, 1);
    // Freed while capturing: it stops being the capture control, and its parent's window lets the
    // mouse go rather than hold it for nobody.
    control->SetMouseCapture(true);
    delete control;
    control = nullptr;
    EXPECT_EQ(GetCaptureControl(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    Install<TControlServices>(saved);
    // Without a parent a windowless control does not capture.
    TTestGraphic orphan(nullptr);
    orphan.SetMouseCapture(true);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ControlTest, CancelModeEndsACaptureWithAButtonUpOutside) {
    THostWindow host;
    parent->SetParentWindow(host.Handle());
    TEvents e;
    e.Attach(*control);
    control->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    ASSERT_TRUE(control->GetMouseCapture());
    // Sent to the parent's window, since the control has none; it must still reach the control
    // that holds the capture.
    SendMessageA(parent->Handle(), WM_CANCELMODE, 0, 0);
    EXPECT_FALSE(control->GetMouseCapture());
    EXPECT_EQ(e.ups, 1);
    EXPECT_EQ(e.clicks, 0);  // released at (-1, -1), outside
}
