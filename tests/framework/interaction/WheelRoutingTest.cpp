// The mouse wheel scrolls what is under the pointer: a list under the pointer while an edit has the
// focus, an own-drawn bar by the system's lines per notch or a page, a wheel handler that takes it
// all, a hand-over that happens once, and a hung window of another thread that is given up on.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <memory>
#include <thread>

#include "framework/FormTestSupport.h"
#include "framework/FrameworkTestSupport.h"
#include "framework/application/App.h"
#include "framework/controls/Edit.h"
#include "framework/controls/ListBox.h"
#include "framework/panels/ScrollBarEx.h"

namespace {

// The wheel-lines setting for one test, put back after it.
class TWheelLines {
public:
    explicit TWheelLines(UINT lines) {
        SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &saved_, 0);
        SystemParametersInfoA(SPI_SETWHEELSCROLLLINES, lines, nullptr, 0);
    }
    ~TWheelLines() { SystemParametersInfoA(SPI_SETWHEELSCROLLLINES, saved_, nullptr, 0); }

private:
    UINT saved_ = 3;
};

// Shift held for the thread's key state while it lives.
class TShiftHeld {
public:
    TShiftHeld() { Set(0x80); }
    ~TShiftHeld() { Set(0); }

private:
    static void Set(BYTE value) {
        BYTE state[256];
        GetKeyboardState(state);
        state[VK_SHIFT] = value;
        SetKeyboardState(state);
    }
};

class WheelRoutingTest : public AppSuiteTest {
protected:
    void SetUp() override {
        form.reset(NewQuietForm());
        form->SetBounds(100, 100, 600, 300);
    }
    void TearDown() override {
        form.reset();
        app->ProcessMessages();
    }
    template <class T>
    T* Add(int left, int top, int width, int height) {
        auto* c = new T(form.get());
        c->SetParent(form.get());
        c->SetBounds(left, top, width, height);
        return c;
    }
    void Show() {
        form->Show();
        app->ProcessMessages();
    }
    static void PointAt(TControl* control, int x = 20, int y = 20) {
        const TPoint32 p = control->ClientToScreen({x, y});
        SetCursorPos(p.x, p.y);
    }
    // notches > 0: away from the user.
    static intptr_t Wheel(TWinControl* to, int notches) {
        POINT p;
        GetCursorPos(&p);
        return SendMessageA(to->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<int16_t>(notches * WHEEL_DELTA)),
                            MAKELPARAM(p.x, p.y));
    }
    // A panel whose wheel target is its own-drawn bar: 0..100, page 10, small 2, large 20.
    TScrollBarEx* BarPanel(TTestPanel*& panel) {
        panel = Add<TTestPanel>(10, 10, 200, 200);
        auto* bar = new TScrollBarEx(form.get());
        bar->Vertical = true;
        bar->SetParent(panel);
        bar->SetBounds(180, 0, 20, 200);
        bar->Max = 100;
        bar->PageSize = 10;
        bar->SmallChange = 2;
        bar->LargeChange = 20;
        bar->SetPosition(50);
        panel->WheelTarget = bar;
        return bar;
    }

    std::unique_ptr<TForm> form;
};

TEST_F(WheelRoutingTest, TheListUnderThePointerScrollsNotTheFocusedEdit) {
    TWheelLines lines(3);
    auto* edit = Add<TEdit>(10, 10, 150, 24);
    auto* list = Add<TListBox>(200, 10, 200, 100);
    for (int i = 0; i < 60; ++i) list->Items().Add("Item " + std::to_string(i));
    Show();
    SetFocus(edit->Handle());
    PointAt(list, 50, 50);
    ASSERT_EQ(SendMessageA(list->Handle(), LB_GETTOPINDEX, 0, 0), 0);
    Wheel(edit, -1);
    app->ProcessMessages();
    EXPECT_GT(SendMessageA(list->Handle(), LB_GETTOPINDEX, 0, 0), 0);
}

struct TBarCase {
    const char* name;
    UINT lines;  // WHEEL_PAGESCROLL: a page per notch
    bool shift;
    int32_t smallChange;
    int notches;
    int32_t expected;  // from 50
};

TEST_F(WheelRoutingTest, AnOwnDrawnBarScrollsByLinesOrPages) {
    const TBarCase cases[] = {
        {"3 lines down", 3, false, 2, -1, 56},
        {"3 lines up", 3, false, 2, 1, 44},
        {"two notches", 3, false, 2, -2, 62},
        {"shift: a page", 3, true, 2, -1, 70},
        {"page setting", WHEEL_PAGESCROLL, false, 2, -1, 70},
        {"lines reach the large change", 3, false, 7, -1, 70},
        {"never past the end", 3, true, 2, -3, 91},
    };
    TTestPanel* panel = nullptr;
    TScrollBarEx* bar = BarPanel(panel);
    Show();
    PointAt(panel);
    for (const TBarCase& c : cases) {
        SCOPED_TRACE(c.name);
        TWheelLines lines(c.lines);
        bar->SmallChange = c.smallChange;
        bar->SetPosition(50);
        std::unique_ptr<TShiftHeld> shift(c.shift ? new TShiftHeld : nullptr);
        Wheel(panel, c.notches);
        EXPECT_EQ(bar->Position, c.expected);
    }
}

TEST_F(WheelRoutingTest, CtrlWithoutAHandlerDoesNothing) {
    TWheelLines lines(3);
    TTestPanel* panel = nullptr;
    TScrollBarEx* bar = BarPanel(panel);
    Show();
    PointAt(panel);
    BYTE state[256];
    GetKeyboardState(state);
    state[VK_CONTROL] = 0x80;
    SetKeyboardState(state);
    Wheel(panel, -1);
    state[VK_CONTROL] = 0;
    SetKeyboardState(state);
    EXPECT_EQ(bar->Position, 50);
}

TEST_F(WheelRoutingTest, AWheelHandlerGetsTheDistanceAndDirectionAndNothingMoves) {
    TWheelLines lines(4);
    TTestPanel* panel = nullptr;
    TScrollBarEx* bar = BarPanel(panel);
    int calls = 0;
    panel->WheelHandler = [&](uint8_t keys, int32_t distance, int32_t direction, int32_t perNotch) {
        ++calls;
        EXPECT_EQ(keys, 0);
        EXPECT_EQ(distance, 240);
        EXPECT_EQ(direction, -1);
        EXPECT_EQ(perNotch, 4);
    };
    Show();
    PointAt(panel);
    Wheel(panel, 2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(bar->Position, 50);
}

TEST_F(WheelRoutingTest, TheHandOverHappensOncePerNotch) {
    auto* focused = Add<TTestPanel>(10, 10, 100, 100);
    auto* other = Add<TTestPanel>(200, 10, 100, 100);
    Show();
    int heard = 0;
    TWndMethod previous = other->WindowProc();
    other->SetWindowProc([&, previous](TMessage& m) {
        if (m.msg == WM_MOUSEWHEEL) ++heard;
        previous(m);
    });
    PointAt(other);
    // The other panel passes it to its window's default handling, which offers it to the form, whose
    // window is not under the pointer either: the form's hand-over back to the panel is skipped.
    Wheel(focused, -1);
    EXPECT_EQ(heard, 1);
    other->SetWindowProc(previous);
}

TEST_F(WheelRoutingTest, AHungWindowOfAnotherThreadIsGivenUpOn) {
    auto* focused = Add<TTestPanel>(10, 10, 100, 100);
    Show();
    std::atomic<HWND> hung{nullptr};
    std::atomic<bool> finished{false}, heldUntilReleased{false};
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // A child of the form, so that going away costs no unmapping of a top-level window.
    HWND parentWindow = form->Handle();
    std::thread owner([&] {
        HWND w = CreateWindowExA(WS_EX_NOPARENTNOTIFY, "STATIC", "", WS_CHILD | WS_VISIBLE, 400, 150, 100, 100, parentWindow,
                                 nullptr, nullptr, nullptr);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        hung = w;
        // Not answering messages meanwhile; a wheel still waiting after the bound was not given up on.
        heldUntilReleased = WaitForSingleObject(release, 10000) == WAIT_OBJECT_0;
        DestroyWindow(w);
        finished = true;
    });
    // Messages the new child sends its parent are answered meanwhile.
    while (!hung) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    }
    POINT at = {450, 200};
    ClientToScreen(parentWindow, &at);
    SetCursorPos(at.x, at.y);
    EXPECT_EQ(WindowFromPoint(at), hung.load());
    Wheel(focused, -1);
    SetEvent(release);  // only now does the window answer again
    while (!finished) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    }
    owner.join();
    CloseHandle(release);
    EXPECT_TRUE(heldUntilReleased);
}

}  // namespace
