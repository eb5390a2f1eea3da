// Windowed controls: windows made and bound to their controls, text kept across a new window,
// showing, mouse messages routed to windowless children, painting with opaque children clipped out,
// notifications reflected to the child they concern, the reflected key answers that the message loop
// asks for, and exceptions inside window procedures kept for the loop.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/FrameworkTestSupport.h"
#include "foundation/runtime/PendingException.h"
#include "framework/base/KeyReflection.h"
#include "framework/base/WinControl.h"
#include "framework/base/WndProcObject.h"
#include "graphics/Brush.h"

namespace {

// Each test drives a 300 by 200 panel hosted in a real window, mostly by sending it Win32
// messages, and then compares what the control reports with what the system reports. SetUp
// registers the test classes, sizes the panel and hosts it; the tests hang children under it,
// usually through MakeChild. Freeing the panel frees the children still parented to it, so a test
// deletes a child itself just when it has detached it or wants to watch it die. The key tests add
// LoopStep, which stands in for the message loop.
class WinControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestClasses();
        panel = new TTestPanel(nullptr);
        panel->SetBounds(0, 0, 300, 200);
        panel->SetParentWindow(host.Handle());
    }
    // Runs before the fixture's members are destroyed, so the panel goes while its host window
    // still exists. Locals of the test body are already gone by then.
    void TearDown() override { delete panel; }
    THostWindow host;
    TTestPanel* panel = nullptr;
};

// The child has no owner: it belongs to the parent, which frees it. A caller that detaches it with
// SetParent(nullptr) has to delete it. Bounds are set before the parent, so the child already has
// its place when it joins; left and top are in the parent's coordinates.
TTestPanel* MakeChild(TWinControl* parent, int left, int top, int width, int height) {
    auto* child = new TTestPanel(nullptr);
    child->SetBounds(left, top, width, height);
    child->SetParent(parent);
    return child;
}

}  // namespace

TEST_F(WinControlTest, AHostedControlGetsAWindowBoundToIt) {
    HWND window = panel->Handle();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(FindControl(window), panel);
    EXPECT_EQ(GetParent(window), host.Handle());
    EXPECT_TRUE(panel->Showing());
    EXPECT_TRUE(IsWindowVisible(window));
    char cls[64] = {};
    GetClassNameA(window, cls, sizeof cls);
    // GWL_ID is read as 32 bits, so the handle is cut to a LONG before the comparison. The
    // owner-drawing test relies on this same number to address a child.
    EXPECT_STREQ(cls, "TTestPanel");
    // A child window made with identifier 0 carries its own handle as identifier.
    EXPECT_EQ(GetWindowLongA(window, GWL_ID), static_cast<LONG>(reinterpret_cast<LONG_PTR>(window)));
    RECT r;
    GetWindowRect(window, &r);
    EXPECT_EQ(r.right - r.left, 300);
    // A child joins inside the parent's window, in the parent's coordinates.
    TTestPanel* child = MakeChild(panel, 10, 20, 50, 40);
    ASSERT_TRUE(child->HandleAllocated());
    EXPECT_EQ(GetParent(child->Handle()), window);
    child->SetBounds(15, 25, 60, 45);
    GetWindowRect(child->Handle(), &r);
    // A count of 2 makes the call treat the rectangle as two points and convert both corners from
    // screen to panel coordinates. Left and top can then be compared with the bounds, while the
    // width stays 75 - 15 = 60.
    MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 15);
    EXPECT_EQ(r.top, 25);
    EXPECT_EQ(r.right - r.left, 60);
    EXPECT_EQ(child->Left(), 15);
    // Its window goes when it is freed, and leaves no control behind.
    HWND childWindow = child->Handle();
    delete child;
    EXPECT_FALSE(IsWindow(childWindow));
    EXPECT_EQ(panel->ControlCount(), 0);
}

TEST_F(WinControlTest, AControlWithNowhereToLiveGetsNoWindow) {
    TTestPanel orphan(nullptr);
    // GetHandle answers nullptr here because the control has neither a parent nor a parent window
    // to be created in.
    EXPECT_EQ(orphan.GetHandle(), nullptr);
    // On the heap because its parent frees it: orphan is a local and takes the child along when
    // the test body ends, still ahead of TearDown.
    auto* child = new TTestPanel(nullptr);
    child->SetParent(&orphan);
    EXPECT_EQ(child->GetHandle(), nullptr);
    EXPECT_EQ(CreatingControl(), nullptr);  // no later window binds to it by mistake
    orphan.SetParentWindow(host.Handle());
    // Hosting the topmost control is enough: the child, refused a window a moment ago, now gets
    // one through its parent.
    EXPECT_NE(child->Handle(), nullptr);
}

TEST_F(WinControlTest, ShowingFollowsVisible) {
    TTestPanel* child = MakeChild(panel, 0, 0, 20, 20);
    child->SetVisible(false);
    EXPECT_FALSE(child->Showing());
    // The window still exists while hidden; SetVisible(false) changes its visibility and does not
    // destroy it.
    EXPECT_FALSE(IsWindowVisible(child->Handle()));
    child->SetVisible(true);
    EXPECT_TRUE(child->Showing());
    // IsWindowVisible also demands that the ancestors are visible, so this holds only because the
    // panel and its host are showing too.
    EXPECT_TRUE(IsWindowVisible(child->Handle()));
    // A control hidden before its parent shows gets no window until it must show.
    auto* hidden = new TTestPanel(nullptr);
    hidden->SetVisible(false);
    hidden->SetParent(panel);
    EXPECT_FALSE(hidden->HandleAllocated());
    // HandleAllocated merely looks, whereas GetHandle makes the window on demand, even for a
    // control that is still hidden.
    EXPECT_NE(hidden->GetHandle(), nullptr);
}

TEST_F(WinControlTest, TheTextOutlivesTheWindow) {
    auto* child = new TTestPanel(nullptr);
    // Set while there is no window, so the control has to hold the text itself and hand it over
    // when SetParent leads to a window.
    child->SetCaption("Before");
    child->SetParent(panel);
    ASSERT_TRUE(child->HandleAllocated());
    char text[32] = {};
    GetWindowTextA(child->Handle(), text, sizeof text);
    EXPECT_STREQ(text, "Before");
    child->SetCaption("Window text");
    child->DestroyHandle();
    EXPECT_FALSE(child->HandleAllocated());
    // With the window gone there is nothing left to query, so this answer comes from the text the
    // control saved on destruction.
    EXPECT_EQ(child->GetCaption(), "Window text");
    // Brings the window back without an explicit request for a handle, since the control is
    // visible and its parent is showing.
    child->UpdateControlState();
    ASSERT_TRUE(child->HandleAllocated());
    GetWindowTextA(child->Handle(), text, sizeof text);
    EXPECT_STREQ(text, "Window text");
}

TEST_F(WinControlTest, RecreatingAFocusedEditKeepsTheFocusAndTheText) {
    auto* edit = new TTestEdit(nullptr);
    edit->SetBounds(10, 10, 120, 24);
    edit->SetParent(panel);
    ASSERT_TRUE(edit->HandleAllocated());
    edit->SetCaption("typed text");
    SetFocus(edit->Handle());
    // Both checks are preconditions: if the edit never had the focus, finding it focused after the
    // new window is made would prove nothing.
    ASSERT_EQ(GetFocus(), edit->Handle());
    ASSERT_TRUE(edit->Focused());
    // Kept so that the test can tell a real replacement from a window that was simply left alone:
    // the old handle must be dead afterwards.
    const HWND old = edit->Handle();
    edit->RecreateWnd();
    EXPECT_NE(edit->Handle(), nullptr);
    EXPECT_FALSE(IsWindow(old));
    EXPECT_EQ(GetFocus(), edit->Handle());
    EXPECT_EQ(edit->GetCaption(), "typed text");
    // The window is of the system's EDIT class underneath.
    EXPECT_EQ(SendMessageA(edit->Handle(), EM_GETLIMITTEXT, 0, 0) > 0, true);
    // Takes the focus off the edit before TearDown destroys it.
    SetFocus(nullptr);
}

TEST_F(WinControlTest, AClickOnAWindowlessChildReachesItInItsOwnCoordinates) {
    auto* child = new TTestGraphic(nullptr);
    child->SetBounds(20, 30, 40, 40);
    child->SetParent(panel);
    std::vector<TPoint32> childDowns;
    int panelDowns = 0;
    child->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) { childDowns.push_back({x, y}); };
    panel->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++panelDowns; };
    // The point is in panel coordinates. The child sits at (20, 30), so it should see 25 - 20 = 5
    // and 35 - 30 = 5.
    SendMessageA(panel->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(25, 35));
    SendMessageA(panel->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(25, 35));
    ASSERT_EQ(childDowns.size(), 1u);
    EXPECT_EQ(childDowns[0].x, 5);
    EXPECT_EQ(childDowns[0].y, 5);
    EXPECT_EQ(panelDowns, 0);
    // Outside the child the panel has it; a disabled child lets it through.
    SendMessageA(panel->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(panel->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    child->SetEnabled(false);
    SendMessageA(panel->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(25, 35));
    SendMessageA(panel->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(25, 35));
    // One press landed outside the child at (5, 5), the other on the disabled child at (25, 35).
    // The child's own count stays at the single press it took while enabled.
    EXPECT_EQ(panelDowns, 2);
    EXPECT_EQ(childDowns.size(), 1u);
}

TEST_F(WinControlTest, AnOpaqueChildCoveringTheClientAreaSparesThePanelsPainting) {
    auto* cover = new TTestGraphic(nullptr);
    cover->SetControlStyle(cover->ControlStyle() | csOpaque);
    cover->SetColor(0x0000FF);
    cover->SetBounds(0, 0, 300, 200);
    cover->SetParent(panel);
    // RDW_UPDATENOW paints before the call returns, so the counters and pixels can be checked at
    // once without pumping messages.
    RedrawWindow(panel->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_GT(cover->paints, 0);
    // The cover has the panel's full 300 by 200, so clipping it out leaves the panel no area to
    // paint. The counter is not reset in this test, so an earlier paint of the panel would show up
    // here as well.
    EXPECT_EQ(panel->paintWindowCalls, 0);
    HDC dc = GetDC(panel->Handle());
    // The middle of the panel, which must show the cover's colour. The value is a COLORREF, with
    // red in the lowest byte.
    EXPECT_EQ(GetPixel(dc, 150, 100), 0x0000FFu);
    ReleaseDC(panel->Handle(), dc);
    // Uncovered in part: the panel paints what the child leaves.
    cover->SetBounds(0, 0, 100, 100);
    RedrawWindow(panel->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    // The cover now takes 100 by 100 of the 300 by 200 area, so the clip region is no longer empty
    // and the panel's own painting runs.
    EXPECT_GT(panel->paintWindowCalls, 0);
    // Painting with children also runs the after-paint chain, for the control and its ancestors.
    std::vector<TWinControl*> painted;
    panel->AfterPaintHandler = [&](TWinControl* who, HDC) { painted.push_back(who); };
    RedrawWindow(panel->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_FALSE(painted.empty());
    EXPECT_EQ(painted[0], panel);
}

TEST_F(WinControlTest, TheBrushFillsTheBackgroundUnlessErasingIsOff) {
    panel->SetColor(0x00FF00);
    // Setting the control's colour also sets its brush, and that brush is what the erase message
    // below fills with.
    EXPECT_EQ(panel->Brush().GetColor(), 0x00FF00);
    HDC dc = GetDC(panel->Handle());
    SendMessageA(panel->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    EXPECT_EQ(GetPixel(dc, 10, 10), 0x00FF00u);
    panel->SetColor(0xFF0000);
    panel->SetNoErase(true);
    // The answer 1 tells Windows that the background has been dealt with, although nothing was
    // drawn.
    EXPECT_EQ(SendMessageA(panel->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
    // The brush has changed to 0xFF0000, so a pixel still at 0x00FF00 proves that the second erase
    // left the surface alone.
    EXPECT_EQ(GetPixel(dc, 10, 10), 0x00FF00u);
    ReleaseDC(panel->Handle(), dc);
}

TEST_F(WinControlTest, OwnerDrawingNotificationsReachTheChildByItsIdentifier) {
    TTestPanel* child = MakeChild(panel, 0, 0, 50, 50);
    // The notice of its window's creation came back to it first.
    ASSERT_EQ(child->reflected.size(), 1u);
    EXPECT_EQ(child->reflected[0], Reflected(WM_PARENTNOTIFY));
    // Drops the creation notice so that the counts and indexes below start from zero.
    child->reflected.clear();
    // An arbitrary, recognisable value. Getting it back from a message sent to the panel shows
    // that the child's answer is returned to the sender.
    child->reflectedAnswer = 77;
    DRAWITEMSTRUCT item = {};
    item.CtlID = static_cast<UINT>(GetWindowLongA(child->Handle(), GWL_ID));
    item.hwndItem = child->Handle();
    EXPECT_EQ(SendMessageA(panel->Handle(), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item)), 77);
    ASSERT_EQ(child->reflected.size(), 1u);
    EXPECT_EQ(child->reflected[0], Reflected(WM_DRAWITEM));
    // An identifier that is no child's handle reaches nobody (the panel's own handle, say).
    const UINT notChild = static_cast<UINT>(reinterpret_cast<uintptr_t>(panel->Handle()));
    EXPECT_EQ(SendMessageA(panel->Handle(), WM_DRAWITEM, notChild, reinterpret_cast<LPARAM>(&item)), 0);
    EXPECT_EQ(child->reflected.size(), 1u);
    // Commands and notifications by window.
    SendMessageA(panel->Handle(), WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), reinterpret_cast<LPARAM>(child->Handle()));
    NMHDR header = {child->Handle(), 1, static_cast<UINT>(-2)};  // NM_CLICK
    SendMessageA(panel->Handle(), WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&header));
    // The draw request, the command and the notification: the one sent with a foreign identifier
    // added nothing.
    ASSERT_EQ(child->reflected.size(), 3u);
    EXPECT_EQ(child->reflected[1], RM_COMMAND);
    EXPECT_EQ(child->reflected[2], RM_NOTIFY);
    // A menu command names no window: the panel's default handling.
    EXPECT_EQ(SendMessageA(panel->Handle(), WM_COMMAND, 5, 0), 0);
}

TEST_F(WinControlTest, AChildAnswersItsColourMessageWithItsBrush) {
    auto* edit = new TTestEdit(nullptr);
    edit->SetBounds(0, 0, 80, 20);
    edit->SetParent(panel);
    edit->SetColor(0x00FFFF);
    edit->Font().SetColor(0x0000FF);
    HDC dc = GetDC(edit->Handle());
    // Sent to the panel, as an edit control does with its parent, with the edit named in lParam.
    // The panel passes it on, and the edit both sets the colours in the device context and answers
    // with its brush.
    const LRESULT brush = SendMessageA(panel->Handle(), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                                       reinterpret_cast<LPARAM>(edit->Handle()));
    EXPECT_EQ(brush, reinterpret_cast<LRESULT>(edit->Brush().RequireHandle()));
    // Both colours are read before ReleaseDC, because a common device context loses its settings
    // when it is released.
    EXPECT_EQ(GetTextColor(dc), 0x0000FFu);
    EXPECT_EQ(GetBkColor(dc), 0x00FFFFu);
    ReleaseDC(edit->Handle(), dc);
}

TEST_F(WinControlTest, InsertingAndRemovingTellTheParentInOrder) {
    std::vector<std::pair<uint32_t, intptr_t>> notices;
    const TWndMethod previous = panel->WindowProc();
    // The replacement records the two list notices and passes each message on to the previous
    // procedure, so the panel keeps working normally while it is watched.
    panel->SetWindowProc([&](TMessage& m) {
        if (m.msg == FM_CONTROLLISTCHANGE || m.msg == FM_CONTROLCHANGE) notices.push_back({m.msg, m.lParam});
        previous(m);
    });
    auto* child = new TTestGraphic(nullptr);
    child->SetParent(panel);
    EXPECT_STREQ(panel->BrokenInvariant(), nullptr);
    // Detaches the child without freeing it, which is why the test deletes it at the end.
    child->SetParent(nullptr);
    EXPECT_STREQ(panel->BrokenInvariant(), nullptr);
    // The replacement captures locals by reference, and the panel outlives them until TearDown, so
    // the previous procedure has to be back in place first.
    panel->SetWindowProc(previous);
    // The second value is lParam: 1 on insertion, 0 on removal. Removal mirrors insertion, so the
    // list change comes first on the way in and last on the way out.
    const std::vector<std::pair<uint32_t, intptr_t>> expected = {
        {FM_CONTROLLISTCHANGE, 1}, {FM_CONTROLCHANGE, 1}, {FM_CONTROLCHANGE, 0}, {FM_CONTROLLISTCHANGE, 0}};
    EXPECT_EQ(notices, expected);
    delete child;
}

TEST_F(WinControlTest, FreeingAParentFreesItsChildrenAndTheirWindows) {
    auto* parent = new TTestPanel(nullptr);
    parent->SetBounds(0, 0, 100, 100);
    parent->SetParent(panel);
    TTestPanel* windowed = MakeChild(parent, 0, 0, 10, 10);
    auto* windowless = new TTestGraphic(nullptr);
    windowless->SetParent(parent);
    TComponent owner(nullptr);
    auto* owned = new TTestPanel(&owner);  // owned elsewhere, but freed with its parent all the same
    owned->SetParent(parent);
    const HWND childWindow = windowed->Handle();
    // Windowed and windowless children count alike, and so does the one with a separate owner.
    ASSERT_EQ(parent->ControlCount(), 3);
    EXPECT_STREQ(parent->BrokenInvariant(), nullptr);
    delete parent;
    EXPECT_STREQ(panel->BrokenInvariant(), nullptr);
    EXPECT_FALSE(IsWindow(childWindow));
    // The freed child must have left its owner's list too, or the owner's destructor would free it
    // a second time at the end of the test.
    EXPECT_EQ(owner.OwnedCount(), 0);
    EXPECT_EQ(panel->ControlCount(), 0);
}

TEST_F(WinControlTest, AWindowedControlFreedByItsOwnClickEndsQuietly) {
    TTestPanel* child = MakeChild(panel, 0, 0, 50, 50);
    const HWND window = child->Handle();
    int ups = 0;
    child->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { ++ups; };
    // Deletes the control while its own window procedure is still handling the button release, so
    // the code that resumes after this handler must not touch the control again.
    child->OnClick = [&](TObject*) { delete child; };
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_FALSE(IsWindow(window));
    // The click is raised before the mouse-up event. With the control gone after the click, that
    // later event must not fire.
    EXPECT_EQ(ups, 0);
    EXPECT_EQ(panel->ControlCount(), 0);
    EXPECT_EQ(FindControl(window), nullptr);
}

TEST_F(WinControlTest, ScrollingMovesTheChildren) {
    auto* windowless = new TTestGraphic(nullptr);
    windowless->SetBounds(10, 10, 5, 5);
    windowless->SetParent(panel);
    TTestPanel* windowed = MakeChild(panel, 50, 50, 10, 10);
    // The offsets are added to each child's position: (10, 10) becomes (15, 7) and (50, 50)
    // becomes (55, 47). Windowless children must move along even though no window carries them.
    panel->ScrollBy(5, -3);
    EXPECT_EQ(windowless->Left(), 15);
    EXPECT_EQ(windowless->Top(), 7);
    EXPECT_EQ(windowed->Left(), 55);
    EXPECT_EQ(windowed->Top(), 47);
}

TEST_F(WinControlTest, TheWindowedZOrderFollowsTheList) {
    TTestPanel* a = MakeChild(panel, 0, 0, 10, 10);
    TTestPanel* b = MakeChild(panel, 0, 0, 10, 10);
    TTestPanel* c = MakeChild(panel, 0, 0, 10, 10);
    // The windowed list runs bottom to top; the window order, top first, is its reverse.
    EXPECT_EQ(GetWindow(panel->Handle(), GW_CHILD), c->Handle());
    a->BringToFront();
    EXPECT_STREQ(panel->BrokenInvariant(), nullptr);
    // With three windowed children, index 2 is the end of the list and so the front.
    EXPECT_EQ(panel->Windowed(2), a);
    EXPECT_EQ(GetWindow(panel->Handle(), GW_CHILD), a->Handle());
    a->SendToBack();
    EXPECT_STREQ(panel->BrokenInvariant(), nullptr);
    EXPECT_EQ(panel->Windowed(0), a);
    EXPECT_EQ(GetWindow(a->Handle(), GW_HWNDNEXT), nullptr);  // the bottom window
    (void)b;
}

TEST_F(WinControlTest, AHandlerExceptionWaitsForTheMessageLoop) {
    // The pending exception is reached through free functions, not through the fixture, so one
    // left by earlier code would otherwise be mistaken for this test's.
    ClearPendingException();
    panel->OnMouseDown = [](TObject*, TMouseButton, TShiftState, int, int) {
        throw std::runtime_error("in a handler");
    };
    // Returns normally although the handler throws: the window procedure catches the exception and
    // stores it, since it must not unwind through the system's message dispatch.
    SendMessageA(panel->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_TRUE(HasPendingException());
    EXPECT_THROW(RethrowPendingException(), std::runtime_error);
    SendMessageA(panel->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    ClearPendingException();
}

TEST_F(WinControlTest, MovingToAnotherHostKeepsTheWindow) {
    // A local, so this host is destroyed before TearDown deletes the panel. The panel has left it
    // by then.
    THostWindow other;
    const HWND window = panel->Handle();
    panel->SetParentWindow(other.Handle());
    // The same handle shows that the window was moved to the new parent rather than destroyed and
    // made again.
    EXPECT_EQ(panel->Handle(), window);
    EXPECT_EQ(GetParent(window), other.Handle());
    panel->SetParentWindow(nullptr);
    // Without a host the window is given up, while the control itself lives on for TearDown.
    EXPECT_FALSE(panel->HandleAllocated());
}

// ---------------------------------------------------------------- the reflected keys

namespace {

// The message loop's step for one queued key message: reflected first, translated and dispatched
// only when nobody took it. Answers whether it was dispatched.
bool LoopStep(HWND target, UINT message, WPARAM key) {
    // Empties the queue first, so that the message taken below is the one posted here and not a
    // leftover.
    PumpMessages();
    PostMessageA(target, message, key, 1);
    MSG msg;
    // The same message as lower and upper bound keeps other traffic out of the step. Finding
    // nothing also counts as not dispatched.
    if (!PeekMessageA(&msg, target, message, message, PM_REMOVE)) return false;
    if (ReflectKeyMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam)) return false;
    // For a key that makes a character this posts a WM_CHAR, which stays queued when the step
    // returns. CharQueued looks for it to tell whether translation took place.
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    return true;
}

// Only peeks: the character stays in the queue, so the caller has to pump it away before going on.
bool CharQueued(HWND target) {
    MSG msg;
    return PeekMessageA(&msg, target, WM_CHAR, WM_CHAR, PM_NOREMOVE) != 0;
}

}  // namespace

TEST_F(WinControlTest, AKeyTheControlAnswersIsNeitherTranslatedNorDispatched) {
    TTestPanel* child = MakeChild(panel, 0, 0, 50, 50);
    child->logging = true;
    // A nonzero answer means that the control has taken the key, so ReflectKeyMessage returns true
    // and LoopStep stops early.
    child->reflectedAnswer = 1;
    EXPECT_FALSE(LoopStep(child->Handle(), WM_KEYDOWN, 'A'));
    ASSERT_FALSE(child->reflected.empty());
    // The last entry is checked rather than the first, because the notice of the window's creation
    // is already in the list.
    EXPECT_EQ(child->reflected.back(), RM_KEYDOWN);
    EXPECT_FALSE(CharQueued(child->Handle()));
    for (uint32_t m : child->seen) EXPECT_NE(m, static_cast<uint32_t>(WM_KEYDOWN));
    // A control that does not answer gets the key, translated.
    child->reflectedAnswer = 0;
    // Clears the log so that a WM_KEYDOWN found below must come from the second step.
    child->seen.clear();
    EXPECT_TRUE(LoopStep(child->Handle(), WM_KEYDOWN, 'A'));
    bool gotKey = false;
    for (uint32_t m : child->seen) gotKey |= m == WM_KEYDOWN;
    EXPECT_TRUE(gotKey);
    EXPECT_TRUE(CharQueued(child->Handle()));
    // Removes the WM_CHAR that the second step left in the queue.
    PumpMessages();
}

TEST_F(WinControlTest, AParentThatTakesTheChildKeyDropsIt) {
    TTestPanel* child = MakeChild(panel, 0, 0, 50, 50);
    // The baseline: neither the child nor the panel takes the key, so the answer is 0 and a loop
    // would go on to dispatch it.
    EXPECT_EQ(SendMessageA(child->Handle(), RM_KEYDOWN, 'A', 0), 0);
    int childKeys = 0;
    const TWndMethod previous = panel->WindowProc();
    panel->SetWindowProc([&](TMessage& m) {
        // Before the child answers, its parent is offered the key as FM_CHILDKEY, with the child's
        // address in lParam. A result of 1 here becomes the child's answer, and returning early
        // keeps the previous procedure out of it.
        if (m.msg == FM_CHILDKEY && m.lParam == reinterpret_cast<intptr_t>(child)) {
            ++childKeys;
            m.result = 1;
            return;
        }
        previous(m);
    });
    EXPECT_EQ(SendMessageA(child->Handle(), RM_KEYDOWN, 'A', 0), 1);
    EXPECT_EQ(childKeys, 1);
    panel->SetWindowProc(previous);
    // Keys that no framework control answers, and any key while the mouse is captured, go on.
    EXPECT_FALSE(ReflectKeyMessage(host.Handle(), WM_KEYDOWN, 'A', 0));
    child->reflectedAnswer = 1;
    SetCapture(child->Handle());
    EXPECT_FALSE(ReflectKeyMessage(child->Handle(), WM_KEYDOWN, 'A', 0));
    ReleaseCapture();
    // The same call as under capture now succeeds, so the capture alone was holding the key back.
    EXPECT_TRUE(ReflectKeyMessage(child->Handle(), WM_KEYDOWN, 'A', 0));
    // The child would still answer 1, but a message that is not a key message is never offered to
    // it.
    EXPECT_FALSE(ReflectKeyMessage(child->Handle(), WM_MOUSEMOVE, 0, 0));
}

TEST_F(WinControlTest, KeyEventsCanSwallowTheKey) {
    auto* edit = new TTestEdit(nullptr);
    edit->SetBounds(0, 0, 100, 20);
    edit->SetParent(panel);
    edit->OnKeyPress = [](TObject*, char& c) {
        // The character is passed by reference: 0 swallows it, another value replaces it. Typing x
        // and then a therefore leaves just "b" in the edit.
        if (c == 'x') c = 0;
        if (c == 'a') c = 'b';
    };
    SendMessageA(edit->Handle(), WM_CHAR, 'x', 1);
    SendMessageA(edit->Handle(), WM_CHAR, 'a', 1);
    EXPECT_EQ(edit->GetCaption(), "b");
    uint16_t seenKey = 0;
    edit->OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) {
        seenKey = key;
        key = 0;
    };
    SendMessageA(edit->Handle(), WM_KEYDOWN, VK_HOME, 1);
    EXPECT_EQ(seenKey, VK_HOME);
}

// Children come and go, move in the z-order and the tab order, the window comes and goes: the lists and flags
// keep their invariants throughout.
TEST_F(WinControlTest, ChildListsKeepTheirInvariantsThroughEveryChange) {
    auto* windowless = new TTestGraphic(nullptr);
    struct Step {
        const char* name;
        std::function<void()> run;
    };
    // Null until the first two steps fill them. The steps capture them by reference, so later ones
    // see the controls made earlier, and the order of the table cannot be changed freely.
    TTestPanel *a = nullptr, *b = nullptr;
    const Step steps[] = {
        {"windowed child", [&] { a = MakeChild(panel, 0, 0, 10, 10); }},
        {"second windowed child", [&] { b = MakeChild(panel, 0, 0, 10, 10); }},
        {"windowless child", [&] { windowless->SetParent(panel); }},
        {"tab order", [&] { b->SetTabOrder(0); }},
        {"to front", [&] { a->BringToFront(); }},
        {"window made", [&] { panel->Handle(); }},
        {"hidden", [&] { panel->SetVisible(false); }},
        {"shown", [&] { panel->SetVisible(true); }},
        {"window gone", [&] { panel->DestroyWnd(); }},
        {"windowless child leaves", [&] { windowless->SetParent(nullptr); }},
        {"windowed child freed", [&] { delete a; }},
        {"last windowed child leaves", [&] { b->SetParent(nullptr); }},
    };
    for (const Step& step : steps) {
        step.run();
        // Checked after each step, with the step's name in the message, so a failure points at the
        // change that caused it.
        EXPECT_STREQ(panel->BrokenInvariant(), nullptr) << step.name;
    }
    EXPECT_EQ(panel->ControlCount(), 0);
    // Detached by the last step, so it no longer has a parent to free it. The same goes for the
    // windowless child.
    delete b;
    delete windowless;
}

// Gives the test below direct access to the control's internal fields, so that it can produce
// states which the normal methods are meant to prevent.
template <>
struct TInvariantProbe<TWinControl> {
    static void SetShowing(TWinControl& c, bool on) { c.showing_ = on; }
    static void SetAlignLevel(TWinControl& c, int16_t level) { c.alignLevel_ = level; }
    // Returns the control's own list pointer by reference, so edits made through it change the
    // real tab list and not a copy.
    static TList*& TabList(TWinControl& c) { return c.tabList_; }
};

// Each invariant broken by hand is reported; put back, the control is sound again.
TEST_F(WinControlTest, TheInvariantCheckReportsWhatIsBroken) {
    using Probe = TInvariantProbe<TWinControl>;
    TTestPanel* a = MakeChild(panel, 0, 0, 10, 10);
    MakeChild(panel, 0, 0, 10, 10);
    // Removes the window so that setting the showing flag alone is enough to break the first rule.
    panel->DestroyWnd();
    ASSERT_STREQ(panel->BrokenInvariant(), nullptr);
    Probe::SetShowing(*panel, true);
    EXPECT_STREQ(panel->BrokenInvariant(), "TWinControl: showing_ false while handle_ is nil");
    // Each fault is undone before the next is made, so the message reported belongs to a single
    // broken rule.
    Probe::SetShowing(*panel, false);
    Probe::SetAlignLevel(*panel, -1);
    EXPECT_STREQ(panel->BrokenInvariant(), "TWinControl: alignLevel_ >= 0");
    Probe::SetAlignLevel(*panel, 0);
    // With children a and b the list goes from [a, b] to [b], which a comparison of counts would
    // already catch.
    Probe::TabList(*panel)->Remove(a);
    EXPECT_STREQ(panel->BrokenInvariant(), "TWinControl: tabList_ holds the same controls as windowed_");
    // Now the list is [b, b]: the count is right again but a is missing, so the check has to
    // compare the members as well.
    Probe::TabList(*panel)->Add(Probe::TabList(*panel)->Last());
    EXPECT_STREQ(panel->BrokenInvariant(), "TWinControl: tabList_ holds the same controls as windowed_");
    // Overwrites the duplicate, giving [a, b] again. The list must be whole before TearDown frees
    // the panel and its children.
    Probe::TabList(*panel)->At(0) = a;
    EXPECT_STREQ(panel->BrokenInvariant(), nullptr);
}
