// The edge sizing of side panes, driven by mouse messages at cursor positions set on the screen: the
// grip zone, clamping while tracking and at the release, the adjust and apply handlers, and every way
// of ending without applying (Esc, a right click, a lost capture, the pane freed).
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "framework/FormTestSupport.h"
#include "framework/FrameworkTestSupport.h"
#include "framework/application/App.h"
#include "framework/base/ControlServices.h"
#include "framework/interaction/EdgeSizing.h"
#include "framework/application/HintWindow.h"

namespace {

class EdgeSizingTest : public AppSuiteTest {
protected:
    void SetUp() override {
        form.reset(NewQuietForm());
        form->SetBounds(100, 100, 600, 300);
        pane = new TTestPanel(form.get());
        pane->SetBounds(0, 0, 200, 300);
        pane->SetParent(form.get());
        pane->SetAlign(alLeft);
        pane->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { ++mouseDowns; };
        TEdgeSizing& s = pane->GetEdgeSizing();
        s.enabled = 1;
        s.gripWidth = 3;
        s.minWidth = 50;
        s.maxWidth = 500;
        s.onApplyWidth = [this](TControl* c, int32_t& width) {
            applied = width;
            c->SetWidth(width);
        };
        form->Show();
        app->ProcessMessages();
    }
    void TearDown() override {
        ReleaseCapture();
        form.reset();
        app->ProcessMessages();
    }
    void Send(uint32_t msg, int x, int y, uintptr_t keys = 0) {
        const TPoint32 p = pane->ClientToScreen({x, y});
        SetCursorPos(p.x, p.y);
        SendMessageA(pane->GetHandle(), msg, keys, PointParam(x, y));
    }
    void Press(int x) { Send(WM_LBUTTONDOWN, x, 100, MK_LBUTTON); }
    void Move(int x) { Send(WM_MOUSEMOVE, x, 100, MK_LBUTTON); }
    void Release(int x) { Send(WM_LBUTTONUP, x, 100); }
    TEdgeSizing& Sizing() { return pane->GetEdgeSizing(); }
    // The pointer x at which the line was drawn.
    int LineX() { return Sizing().lastX; }
    // The middle of the 3-pixel line, in the pane's client coordinates: the pane's edge at the width
    // the line stands for.
    int LineMiddle() { return Sizing().shownLine.left + 1 - pane->ClientToScreen({0, 0}).x; }

    std::unique_ptr<TForm> form;
    TTestPanel* pane = nullptr;
    int mouseDowns = 0;
    int32_t applied = -1;
};

TEST_F(EdgeSizingTest, ThePressTracksInsideTheGripAndClicksOutsideIt) {
    Press(195);
    EXPECT_EQ(Sizing().tracking, 1);
    EXPECT_EQ(GetCapture(), pane->Handle());
    EXPECT_EQ(Sizing().lineShown, 1);
    EXPECT_EQ(mouseDowns, 0);  // the press ends with the tracking
    Release(195);
    EXPECT_EQ(Sizing().tracking, 0);
    EXPECT_EQ(Sizing().lineShown, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(applied, 200);

    applied = -1;
    Press(194);
    EXPECT_EQ(Sizing().tracking, 0);
    EXPECT_EQ(mouseDowns, 1);
    Release(194);
    EXPECT_EQ(applied, -1);
}

TEST_F(EdgeSizingTest, ADoubleClickInTheWidenedZoneRunsTheHandler) {
    int doubleClicks = 0;
    Sizing().onDoubleClick = [&](TControl* c) {
        EXPECT_EQ(c, pane);
        ++doubleClicks;
    };
    Send(WM_LBUTTONDBLCLK, 194, 100, MK_LBUTTON);
    EXPECT_EQ(doubleClicks, 1);
    Send(WM_LBUTTONUP, 194, 100);
    Send(WM_LBUTTONDBLCLK, 193, 100, MK_LBUTTON);
    EXPECT_EQ(doubleClicks, 1);
    Send(WM_LBUTTONUP, 193, 100);
}

TEST_F(EdgeSizingTest, TheCursorShowsTheGripOnHover) {
    Send(WM_MOUSEMOVE, 196, 100);
    EXPECT_EQ(pane->Cursor(), kCursorHorizontalSize);
    Send(WM_MOUSEMOVE, 100, 100);
    EXPECT_EQ(pane->Cursor(), kCursorArrow);
}

// Tracking clamps with the maximum last (it wins when the limits conflict); the release with the
// minimum last.
struct TClampCase {
    const char* name;
    int32_t minWidth, maxWidth, to;
    int32_t lineWidth, appliedWidth;
};

TEST_F(EdgeSizingTest, TrackingAndReleaseClampInOppositeOrders) {
    const TClampCase cases[] = {
        {"within", 50, 500, 245, 250, 250},
        {"max 220", 50, 220, 245, 220, 220},
        {"min 300 max 200", 300, 200, 260, 200, 300},
        {"below min", 150, 500, 95, 150, 150},
        {"no max set", 50, 0, 395, 400, 400},
    };
    for (const TClampCase& c : cases) {
        SCOPED_TRACE(c.name);
        pane->SetWidth(200);
        Sizing().minWidth = c.minWidth;
        Sizing().maxWidth = c.maxWidth;
        Press(195);
        Move(c.to);
        // The line stands where the pane's edge would be at the tracked width.
        EXPECT_EQ(LineX(), 195 + c.lineWidth - 200);
        EXPECT_EQ(LineMiddle(), c.lineWidth - 1);
        EXPECT_EQ(Sizing().shownLine.Width(), 3);
        Release(c.to);
        EXPECT_EQ(applied, c.appliedWidth);
        EXPECT_EQ(pane->Width(), c.appliedWidth);
    }
}

TEST_F(EdgeSizingTest, ARightPaneSizesFromItsLeftEdge) {
    pane->SetAlign(alRight);
    app->ProcessMessages();
    ASSERT_EQ(pane->Width(), 200);
    Press(5);
    EXPECT_EQ(Sizing().tracking, 0);  // outside: 3 + 2
    Release(5);
    Press(4);
    ASSERT_EQ(Sizing().tracking, 1);
    Move(-36);  // 40 to the left: 40 wider
    EXPECT_EQ(LineX(), -36);
    EXPECT_EQ(LineMiddle(), -40);
    Release(-36);
    EXPECT_EQ(applied, 240);
}

TEST_F(EdgeSizingTest, RoundingMovesTheLineInStepsAndAppliesTheClampedWidth) {
    int asked = 0;
    Sizing().onAdjustWidth = [&](TControl*, int32_t& width) {
        ++asked;
        width = (width + 5) / 10 * 10;
    };
    Press(195);
    Move(198);  // 203 rounds to 200: the line stays
    EXPECT_EQ(LineX(), 195);
    Move(201);  // 206 rounds to 210
    EXPECT_EQ(LineX(), 205);
    Move(208);  // 213 rounds to 210: the line stays
    EXPECT_EQ(LineX(), 205);
    Move(212);  // 217: 220
    EXPECT_EQ(LineX(), 215);
    const int askedWhileTracking = asked;
    Release(208);
    EXPECT_EQ(applied, 213);
    EXPECT_EQ(asked, askedWhileTracking);  // never asked at the release
}

TEST_F(EdgeSizingTest, EscARightClickOrALostCaptureKeepTheWidth) {
    struct TCancel {
        const char* name;
        std::function<void()> cancel;
    };
    HWND other = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    const TCancel cancels[] = {
        // Esc, as the hot key of the main window delivers it to the control of the capture window.
        {"Esc", [&] { SendMessageA(GetCapture(), WM_CANCELMODE, 0, 0); }},
        {"right click", [&] { Send(WM_RBUTTONDOWN, 260, 100, MK_LBUTTON | MK_RBUTTON); }},
        {"capture taken", [&] { SetCapture(other); }},
    };
    for (const TCancel& c : cancels) {
        SCOPED_TRACE(c.name);
        Press(195);
        Move(260);
        ASSERT_EQ(Sizing().lineShown, 1);
        c.cancel();
        EXPECT_EQ(Sizing().tracking, 0);
        EXPECT_EQ(Sizing().lineShown, 0);
        EXPECT_NE(GetCapture(), pane->Handle());
        ReleaseCapture();
        Release(260);
        EXPECT_EQ(applied, -1);
        EXPECT_EQ(pane->Width(), 200);
    }
    DestroyWindow(other);
}

TEST_F(EdgeSizingTest, TheSizeHintShowsTheWidthAndGoesWithTheTracking) {
    Sizing().showSizeHint = 1;
    Sizing().side = alLeft;
    std::wstring lastText;
    Sizing().onSizeText = [&](int32_t width, std::wstring& text) {
        text = std::to_wstring(width) + L" px";
        lastText = text;
    };
    Press(195);
    Move(225);
    EXPECT_EQ(lastText, L"230 px");
    ASSERT_NE(Sizing().hintWindow, nullptr);
    EXPECT_TRUE(IsWindowVisible(Sizing().hintWindow->Handle()));
    EXPECT_EQ(Sizing().hintWindow->Text(), L"230 px");
    Release(225);
    EXPECT_EQ(Sizing().hintWindow, nullptr);
}

TEST_F(EdgeSizingTest, FreeingThePaneWhileTrackingLeavesNothingBehind) {
    Sizing().showSizeHint = 1;
    Press(195);
    Move(230);
    ASSERT_EQ(GetCapture(), pane->Handle());
    delete pane;
    pane = nullptr;
    EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace

namespace {

bool gSizingEscRegistered = false;
int gEscRegistrations = 0;

// Esc is a hot key only while the tracking holds the mouse, whichever way the tracking ends.
TEST_F(EdgeSizingTest, EscIsAHotKeyOnlyWhileTracking) {
    TControlServices services = Answers<TControlServices>();
    services.registerEscKey = [] {
        gSizingEscRegistered = true;
        ++gEscRegistrations;
    };
    services.unregisterEscKey = [] { gSizingEscRegistered = false; };
    const TControlServices saved = Install<TControlServices>(services);
    const std::function<void()> ends[] = {
        [&] { Release(230); },
        [&] { SendMessageA(GetCapture(), WM_CANCELMODE, 0, 0); },
        [&] { Send(WM_RBUTTONDOWN, 230, 100, MK_LBUTTON | MK_RBUTTON); },
        [&] { ReleaseCapture(); },
    };
    for (const auto& end : ends) {
        gEscRegistrations = 0;
        Press(195);
        EXPECT_TRUE(gSizingEscRegistered);
        EXPECT_GT(gEscRegistrations, 0);
        Move(230);
        end();
        EXPECT_FALSE(gSizingEscRegistered);
        EXPECT_EQ(Sizing().tracking, 0);
        pane->SetWidth(200);
    }
    Install<TControlServices>(saved);
}

}  // namespace
