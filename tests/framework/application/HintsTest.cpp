// Hints, run by the program's own loop with real timers: shown after the pause below the cursor,
// hidden after the hide time, re-shown after the short pause when the mouse moves on, cancelled by an
// empty hint, a button press, a freed control or no active window of ours; placed above or beside the
// control; a control may refuse and ask to be asked again.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "framework/FormTestSupport.h"
#include "framework/FrameworkTestSupport.h"
#include "framework/application/App.h"
#include "framework/forms/Form.h"
#include "framework/forms/CurrentScreen.h"
#include "framework/application/HintWindow.h"
#include "framework/application/Hints.h"

namespace {

// One activated window for the whole suite: hints show only while a window of ours is active, and
// under Wine without a window manager an activated window takes long to go.
HWND gActiveWindow = nullptr;
// The control that frees itself when asked for its hint.
TControl* gDoomed = nullptr;

// A hint window class of its own, to be chosen by a control's hint query.
class TOtherHintWindow : public THintWindow {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TOtherHintWindow(TComponent* owner) : THintWindow(owner) {}
};

const TClassInfo& TOtherHintWindow::StaticClass() {
    static const TClassInfo info("TOtherHintWindow", &THintWindow::StaticClass(), ClassCreator<TOtherHintWindow>());
    return info;
}

class HintsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static THostWindow* host = new THostWindow(600, 300);
        gActiveWindow = host->Handle();
        SetWindowPos(gActiveWindow, nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Out of the way of later tests, without the cost of hiding it.
    static void TearDownTestSuite() {
        SetActiveWindow(nullptr);
        SetWindowPos(gActiveWindow, HWND_BOTTOM, -3000, -3000, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    }
    void SetUp() override {
        RegisterTestClasses();
        SetActiveWindow(gActiveWindow);
        app = std::make_unique<TApp>();
        app->SetHintPause(30);
        app->SetHintShortPause(10);
        app->SetHintHidePause(300);
        panel = new TTestPanel(nullptr);
        panel->SetBounds(0, 0, 600, 300);
        panel->SetParentWindow(gActiveWindow);
        a = Child(20, 20, "Alpha");
        b = Child(200, 20, "Beta");
        e = Child(380, 20, "");
        app->ProcessMessages();
    }
    void TearDown() override {
        delete panel;
        app->ProcessMessages();
        app.reset();
        SetCurrentScreen({0, 0}, 0, 0);
        SetCursorPos(1270, 1010);
    }
    TTestPanel* Child(int left, int top, const std::string& hint) {
        auto* child = new TTestPanel(nullptr);
        child->SetBounds(left, top, 120, 80);
        child->SetHint(hint);
        child->SetParent(panel);
        return child;
    }
    // The cursor goes to the control's client point and the control hears the move through the loop.
    void MoveTo(TWinControl* control, int x = 40, int y = 30) {
        const TPoint32 p = control->ClientToScreen({x, y});
        SetCursorPos(p.x, p.y);
        PostMessageA(control->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        app->ProcessMessages();
    }
    bool PumpUntil(const std::function<bool()>& done, DWORD timeout = 2000) {
        const DWORD start = GetTickCount();
        for (;;) {
            app->ProcessMessages();
            if (done()) return true;
            if (GetTickCount() - start > timeout) return false;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        }
    }
    // Pumps for a while whatever happens.
    void PumpFor(DWORD ms) {
        PumpUntil([] { return false; }, ms);
    }
    bool HintVisible() {
        THintWindow* w = app->HintWindow();
        return w && w->HandleAllocated() && IsWindowVisible(w->Handle());
    }
    TRect HintBounds() {
        RECT r;
        GetWindowRect(app->HintWindow()->Handle(), &r);
        return {r.left, r.top, r.right, r.bottom};
    }
    std::unique_ptr<TApp> app;
    TTestPanel* panel = nullptr;
    TTestPanel* a = nullptr;
    TTestPanel* b = nullptr;
    TTestPanel* e = nullptr;
};

}  // namespace

TEST_F(HintsTest, TheTimesStartAtHalfASecondFiftyMillisecondsAndFifteenSeconds) {
    TApp fresh;
    EXPECT_EQ(fresh.HintPause(), 500);
    EXPECT_EQ(fresh.HintShortPause(), 50);
    EXPECT_EQ(fresh.HintHidePause(), 15000);
    ASSERT_NE(fresh.HintWindow(), nullptr);
    EXPECT_EQ(fresh.HintWindow()->Color(), kColorInfoBk);
}

TEST_F(HintsTest, AHintShowsAfterThePauseBelowTheCursorAndHidesAfterTheHideTime) {
    a->SetHint("Caf\xE9 menu");
    MoveTo(a);
    EXPECT_EQ(app->HintControl(), a);
    EXPECT_EQ(app->HintTimerMode(), htmShow);
    EXPECT_FALSE(HintVisible());
    ASSERT_TRUE(PumpUntil([&] { return HintVisible(); }));
    EXPECT_TRUE(app->HintShowing());
    EXPECT_EQ(app->HintWindow()->Text(), L"Caf\u00E9 menu");
    EXPECT_EQ(app->HintTimerMode(), htmHide);
    const TPoint32 cursor = a->ClientToScreen({40, 30});
    const TRect bounds = HintBounds();
    EXPECT_EQ(bounds.left, cursor.x);
    EXPECT_EQ(bounds.top, cursor.y + GetSystemMetrics(SM_CYCURSOR) * 3 / 5);
    EXPECT_NE(GetActiveWindow(), app->HintWindow()->Handle());
    // The hide time ends the hint; the control stays the hint control, so resting shows nothing new.
    ASSERT_TRUE(PumpUntil([&] { return !HintVisible(); }));
    EXPECT_EQ(app->HintControl(), a);
    MoveTo(a, 50, 35);
    PumpFor(100);
    EXPECT_FALSE(HintVisible());
}

TEST_F(HintsTest, MovingOnWhileAHintShowsUsesTheShortPause) {
    MoveTo(a);
    ASSERT_TRUE(PumpUntil([&] { return HintVisible(); }));
    app->SetHintPause(60000);
    MoveTo(b);
    EXPECT_EQ(app->HintControl(), b);
    EXPECT_TRUE(app->HintShowing());
    ASSERT_TRUE(PumpUntil([&] { return HintVisible() && app->HintWindow()->Text() == L"Beta"; }, 1000));
    // Without a hint showing, the long pause applies.
    app->CancelHint();
    MoveTo(a);
    PumpFor(150);
    EXPECT_FALSE(HintVisible());
}

TEST_F(HintsTest, AControlWithAnEmptyHintShowsNothingAndCancelsTheHintItIsMovedOntoFrom) {
    int asked = 0;
    e->HintHandler = [&](TMessage&) { ++asked; };
    MoveTo(a);
    ASSERT_TRUE(PumpUntil([&] { return HintVisible(); }));
    const TPoint32 overE = e->ClientToScreen({40, 30});
    SetCursorPos(overE.x, overE.y);
    SendMessageA(e->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(40, 30));
    EXPECT_FALSE(HintVisible());
    EXPECT_EQ(app->HintControl(), nullptr);
    EXPECT_EQ(app->HintTimerId(), 0u);
    // Coming from nowhere, the control is asked, and an empty text shows nothing.
    MoveTo(e, 60, 40);
    EXPECT_EQ(app->HintControl(), e);
    ASSERT_TRUE(PumpUntil([&] { return asked > 0; }));
    PumpFor(60);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(HintVisible());
    EXPECT_EQ(app->HintControl(), nullptr);
}

TEST_F(HintsTest, AControlThatRefusesWithAReshowTimeIsAskedAgain) {
    int asked = 0;
    a->HintHandler = [&](TMessage& m) {
        ++asked;
        reinterpret_cast<THintInfo*>(m.lParam)->ReshowTimeout = 20;
        m.result = 1;
    };
    MoveTo(a);
    ASSERT_TRUE(PumpUntil([&] { return asked >= 3; }));
    EXPECT_FALSE(HintVisible());
    EXPECT_EQ(app->HintControl(), a);
    // Refusing without a re-show time ends it.
    a->HintHandler = [&](TMessage& m) {
        ++asked;
        m.result = 1;
    };
    ASSERT_TRUE(PumpUntil([&] { return app->HintControl() == nullptr; }));
    EXPECT_EQ(app->HintTimerId(), 0u);
}

TEST_F(HintsTest, AReshownHintWithTheSameDataStaysAsItIs) {
    int asked = 0;
    int token = 0;
    void* data = &token;
    a->HintHandler = [&](TMessage& m) {
        auto* info = reinterpret_cast<THintInfo*>(m.lParam);
        ++asked;
        info->HintStr = L"Count " + std::to_wstring(asked);
        info->HintData = data;
        info->ReshowTimeout = 20;
    };
    MoveTo(a);
    ASSERT_TRUE(PumpUntil([&] { return asked >= 3; }));
    EXPECT_TRUE(HintVisible());
    EXPECT_EQ(app->HintWindow()->Text(), L"Count 1");
    EXPECT_EQ(app->HintWindow()->HintData(), data);
    // A hint that keeps asking to be shown again outlives the hide time (300 ms here).
    PumpFor(450);
    EXPECT_TRUE(HintVisible());
    // Without data every answer shows.
    data = nullptr;
    const int before = asked;
    ASSERT_TRUE(PumpUntil([&] { return asked >= before + 2; }));
    EXPECT_EQ(app->HintWindow()->Text(), L"Count " + std::to_wstring(asked));
}

TEST_F(HintsTest, TheControlPlacesItsHintAboveOrBesideItself) {
    struct Case {
        const char* name;
        bool above;
        bool beside;
        bool atCursor;
        bool noRoomRight;  // the current screen ends 40 pixels right of the control
    };
    const Case cases[] = {
        {"above", true, false, false, false},
        {"beside", false, true, false, false},
        {"beside at the cursor", false, true, true, false},
        {"beside, no room on the right", false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TPoint32 origin = a->GetClientOrigin();
        if (c.noRoomRight) SetCurrentScreen({0, 0}, origin.x + a->Width() + 40, GetSystemMetrics(SM_CYSCREEN));
        a->HintHandler = [&c](TMessage& m) {
            auto* info = reinterpret_cast<THintInfo*>(m.lParam);
            info->PlaceAbove = c.above;
            info->PlaceBeside = c.beside;
            info->BesideAtCursor = c.atCursor;
        };
        app->CancelHint();
        MoveTo(a);
        ASSERT_TRUE(PumpUntil([&] { return HintVisible(); }));
        const TRect r = HintBounds();
        const TPoint32 cursor = a->ClientToScreen({40, 30});
        // The hint window adds 2 pixels to the right and bottom for its border.
        if (c.above) {
            EXPECT_EQ(r.left, cursor.x);
            EXPECT_EQ(r.bottom, origin.y - 5 + 2);
        } else if (c.noRoomRight) {
            EXPECT_EQ(r.right, origin.x - 5 + 2);
            EXPECT_EQ(r.top, origin.y);
        } else {
            EXPECT_EQ(r.left, origin.x + a->Width() + 5);
            EXPECT_EQ(r.top, c.atCursor ? cursor.y : origin.y);
        }
        SetCurrentScreen({0, 0}, 0, 0);
    }
}

// Where the screen ends just below the cursor, the hint pushed up onto it would lie under the pointer and take
// the click meant for the control: it goes above the cursor instead, clear of the pointer, and over a bar's row
// (the control's top near above the cursor) above the whole row, clear of what the pointer goes to next.
TEST_F(HintsTest, AtTheScreensBottomTheHintGoesAboveTheCursorOrTheRow) {
    enum Place { below, aboveCursor, aboveControl };
    struct Case {
        int32_t down;       // the cursor's distance below the control's top
        int32_t roomBelow;  // pixels of the screen below the cursor
        Place place;
    } cases[] = {{30, 200, below}, {30, 12, aboveControl}, {30, 1, aboveControl}, {70, 5, aboveCursor}};
    const int32_t top = a->ClientToScreen({0, 0}).y;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.down << " " << c.roomBelow);
        const TPoint32 cursor = a->ClientToScreen({40, c.down});
        SetCurrentScreen({0, 0}, GetSystemMetrics(SM_CXSCREEN), cursor.y + c.roomBelow);
        app->CancelHint();
        MoveTo(a, 40, c.down);
        ASSERT_TRUE(PumpUntil([&] { return HintVisible(); }));
        const TRect r = HintBounds();
        EXPECT_EQ(r.left, cursor.x);
        if (c.place == below) EXPECT_EQ(r.top, cursor.y + GetSystemMetrics(SM_CYCURSOR) * 3 / 5);
        if (c.place == aboveCursor) EXPECT_EQ(r.bottom, cursor.y - 2);
        if (c.place == aboveControl) EXPECT_EQ(r.bottom, top - 2);
        const POINT pointer{cursor.x, cursor.y};
        RECT bounds{r.left, r.top, r.right, r.bottom};
        EXPECT_FALSE(PtInRect(&bounds, pointer)) << "the hint never lies under the pointer";
        SetCurrentScreen({0, 0}, 0, 0);
    }
}

TEST_F(HintsTest, AButtonPressHidesTheHintAndAMouseMoveDoesNot) {
    MoveTo(a);
    ASSERT_TRUE(PumpUntil([&] { return HintVisible(); }));
    PostMessageA(a->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(40, 30));
    app->ProcessMessages();
    EXPECT_TRUE(HintVisible());
    PostMessageA(a->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 30));
    PostMessageA(a->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(40, 30));
    app->ProcessMessages();
    EXPECT_FALSE(HintVisible());
    EXPECT_EQ(app->HintControl(), nullptr);
}

TEST_F(HintsTest, NoHintShowsWhileNoWindowOfOursIsActive) {
    int asked = 0;
    a->HintHandler = [&](TMessage&) { ++asked; };
    MoveTo(a);
    SetActiveWindow(nullptr);
    ASSERT_EQ(GetActiveWindow(), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return app->HintControl() == nullptr; }));
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(HintVisible());
    SetActiveWindow(gActiveWindow);
}

TEST_F(HintsTest, NoHintShowsWhileTheMouseIsCaptured) {
    MoveTo(a);
    SetCapture(b->Handle());
    PumpFor(120);
    ReleaseCapture();
    EXPECT_FALSE(HintVisible());
}

TEST_F(HintsTest, AFreedControlTakesItsHintWithIt) {
    a->HintHandler = [](TMessage& m) { reinterpret_cast<THintInfo*>(m.lParam)->ReshowTimeout = 20; };
    MoveTo(a);
    ASSERT_TRUE(PumpUntil([&] { return HintVisible(); }));
    delete a;
    a = nullptr;
    EXPECT_FALSE(HintVisible());
    EXPECT_EQ(app->HintControl(), nullptr);
    EXPECT_EQ(app->HintTimerId(), 0u);
    // A control that frees itself while it is asked ends the hint there.
    gDoomed = b;
    b->HintHandler = [](TMessage&) {
        TControl* doomed = gDoomed;
        gDoomed = nullptr;
        delete doomed;
    };
    MoveTo(b);
    ASSERT_TRUE(PumpUntil([&] { return gDoomed == nullptr; }));
    b = nullptr;
    EXPECT_FALSE(HintVisible());
    EXPECT_EQ(app->HintControl(), nullptr);
}

TEST_F(HintsTest, NoControlUnderTheMouseCancelsTheHint) {
    MoveTo(a);
    ASSERT_TRUE(PumpUntil([&] { return HintVisible(); }));
    SetCursorPos(1270, 1010);
    app->Idle();
    EXPECT_FALSE(HintVisible());
    EXPECT_EQ(app->HintControl(), nullptr);
}

TEST_F(HintsTest, TheControlMayChooseTheHintWindowClass) {
    a->HintHandler = [](TMessage& m) {
        reinterpret_cast<THintInfo*>(m.lParam)->HintWindowClass = &TOtherHintWindow::StaticClass();
    };
    MoveTo(a);
    ASSERT_TRUE(PumpUntil([&] { return HintVisible(); }));
    EXPECT_NE(dynamic_cast<TOtherHintWindow*>(app->HintWindow()), nullptr);
    // Back to the plain one with the next control.
    MoveTo(b);
    ASSERT_TRUE(PumpUntil([&] { return HintVisible() && app->HintWindow()->Text() == L"Beta"; }));
    EXPECT_EQ(&app->HintWindow()->ClassInfo(), &THintWindow::StaticClass());
}

TEST_F(HintsTest, TheMainFormsClientAreaShowsNoHintOfTheMainForm) {
    RegisterFormTestClasses();
    TForm* main = NewQuietForm();
    main->SetHint("Main");
    main->SetBounds(700, 420, 200, 150);
    // Kept out of the application's list, so that the application window does not show for it.
    app->FormList().Remove(main);
    main->SetVisible(true);
    app->SetMainForm(main);
    int asked = 0;
    main->HintHandler = [&](TMessage& m) {
        ++asked;
        main->DefaultHandler(m);
    };
    // A pause long enough that a loaded machine still sees the main form as the hint control first.
    app->SetHintPause(400);
    MoveTo(main, 50, 50);
    ASSERT_EQ(app->HintControl(), main);
    ASSERT_TRUE(PumpUntil([&] { return app->HintControl() == nullptr; }));
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(HintVisible());
    // Outside its client area the main form is asked, wherever the cursor is.
    MoveTo(main, 60, 60);
    SetCursorPos(1270, 1010);
    ASSERT_TRUE(PumpUntil([&] { return HintVisible(); }));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(app->HintWindow()->Text(), L"Main");
    app->SetMainForm(nullptr);
    delete main;
}
