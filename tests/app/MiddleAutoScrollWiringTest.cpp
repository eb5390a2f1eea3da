// Middle-button auto-scroll as the program's start-up wires it, driven by real input: the press shows the origin
// mark and, once the user rests, the cursor of the scroll; the main window's timer then moves the view by a
// twentieth of the pointer's distance from the origin per tick; the release, Esc, a left press or the loss of the
// focus end it, after which the timer moves nothing.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "ProgramDriver.h"
#include "StartedProgram.h"
#include "app/DocMouseForwarding.h"
#include "app/IdleWork.h"
#include "app/ShellState.h"
#include "document/Doc.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocFormMouse.h"
#include "commands/hotkeys/HotKeyManager.h"
#include "foundation/interaction/UserActivity.h"
#include "layout/view/DocView.h"

namespace {

constexpr UINT_PTR kAutoScrollTimerId = tmAutoScroll;
constexpr int32_t kWheelOriginCursor = 34;  // "WhlScl11": within the dead zone both ways

class MiddleAutoScrollWiring : public apptest::TStartedProgram {
protected:
    void SetUp() override {
        TStartedProgram::SetUp();
        starting_ = ShellState().startingUp;
        ShellState().startingUp = false;  // the main window's timers run
    }
    void TearDown() override {
        // Whatever failed, no button stays down and no capture is left for the next suite.
        if (doc_ && FormOf(*doc_) && FormOf(*doc_)->HandleAllocated()) {
            apptest::MouseTo(FormOf(*doc_)->Handle(), origin_, MOUSEEVENTF_MIDDLEUP);
            Serve(50);
        }
        if (GetCapture()) ReleaseCapture();
        ShellState().startingUp = starting_;
        TStartedProgram::TearDown();
    }

    // A document long enough to scroll, its window active under a shown main window.
    TDocForm& OpenLong() {
        form_->SetBounds(0, 0, 1000, 760);
        form_->Show();
        std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 ";
        for (int i = 0; i < 200; ++i) rtf += "Line " + std::to_string(i) + " of a long text to scroll through\\par ";
        rtf += "}";
        doc_ = OpenRtf("long.rtf", rtf);
        EXPECT_NE(doc_, nullptr);
        TDocForm* form = doc_ ? FormOf(*doc_) : nullptr;
        EXPECT_NE(form, nullptr);
        SetForegroundWindow(form_->Handle());
        SetFocus(form->Handle());
        Serve(200);
        origin_ = POINT{form->ViewRect.left + 200, form->ViewRect.top + form->ViewRect.height / 2};
        return *form;
    }

    // The program's loop for a while: its messages in order, its idle work when the queue is empty. Returns the
    // view's vertical moves that ticks of the main window's auto-scroll timer made.
    std::vector<int32_t> Serve(DWORD ms) {
        std::vector<int32_t> moves;
        const DWORD end = GetTickCount() + ms;
        while (static_cast<int32_t>(GetTickCount() - end) < 0) {
            MSG msg;
            if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                AppIdle();
                Sleep(1);
                continue;
            }
            const bool tick = msg.message == WM_TIMER && msg.hwnd == form_->Handle() && msg.wParam == kAutoScrollTimerId;
            const int32_t before = doc_ ? doc_->View().ScrollY : 0;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            if (tick && doc_ && doc_->View().ScrollY != before) moves.push_back(doc_->View().ScrollY - before);
        }
        return moves;
    }

    // Real input at a point of the document window.
    void Input(TDocForm& form, POINT at, DWORD buttons = 0) {
        apptest::MouseTo(form.Handle(), at, buttons);
        Serve(60);
    }
    static void Key(WORD vk) {
        apptest::KeyEvent(vk, false);
        apptest::KeyEvent(vk, true);
    }
    static POINT Below(POINT p, int dy) { return POINT{p.x, p.y + dy}; }

    TDoc* doc_ = nullptr;
    POINT origin_{};
    bool starting_ = true;
};

}  // namespace

TEST_F(MiddleAutoScrollWiring, APressAndAFortyPixelMoveScrollTwoPixelsPerTickUntilTheRelease) {
    TDocForm& form = OpenLong();
    EXPECT_EQ(MainTimerPeriod(tmAutoScroll), 0u) << "no document scrolls: the timer has stopped";
    Input(form, origin_);
    Input(form, origin_, MOUSEEVENTF_MIDDLEDOWN);
    ASSERT_TRUE(form.Flags & dmfMiddleAutoScroll);
    EXPECT_EQ(MainTimerPeriod(tmAutoScroll), 1u) << "the press starts the timer";
    EXPECT_EQ(GetCapture(), form.Handle());
    // A paint of the opening that a loaded machine delivers late takes the mark away; the timer's next tick at
    // rest draws it again.
    for (int i = 0; i < 20 && !form.AutoScrollMarkShown; ++i) Serve(50);
    EXPECT_TRUE(form.AutoScrollMarkShown);
    Serve(150);
    EXPECT_EQ(form.MouseCursor, kWheelOriginCursor) << "the cursor of the scroll shows before the pointer moves";
    // The main window forwards a move at once to a resting user: the cursor is chosen anew at rest.
    const TDocMouseServices& mouse = Answers<TDocMouseServices>();
    ASSERT_NE(mouse.forwardMouseMoves, nullptr);
    form.MouseCursor = 0;
    mouse.forwardMouseMoves(&form);
    EXPECT_EQ(form.MouseCursor, kWheelOriginCursor);
    EXPECT_FALSE(DocCursorRecomputeRequested());
    EXPECT_TRUE(Serve(150).empty()) << "at the origin the view rests";
    EXPECT_EQ(doc_->View().ScrollY, 0);

    Input(form, Below(origin_, 40));
    const std::vector<int32_t> moves = Serve(400);
    ASSERT_FALSE(moves.empty()) << "the timer scrolls the view";
    for (int32_t m : moves) EXPECT_EQ(m, 2);
    EXPECT_GT(doc_->View().ScrollY, 0);
    EXPECT_TRUE(form.AutoScrollMarkShown);

    Input(form, Below(origin_, 40), MOUSEEVENTF_MIDDLEUP);
    EXPECT_FALSE(form.Flags & dmfMiddleAutoScroll);
    EXPECT_FALSE(form.AutoScrollMarkShown);
    EXPECT_NE(GetCapture(), form.Handle());
    EXPECT_FALSE(HotKeyManager().EscRegistered) << "Esc is no longer taken from every program";
    const int32_t y = doc_->View().ScrollY;
    EXPECT_TRUE(Serve(200).empty());
    EXPECT_EQ(doc_->View().ScrollY, y);
    EXPECT_NE(form.MouseCursor, kWheelOriginCursor) << "the cursor follows the release at rest";
    // Right after the user did something the move waits for the idle handler, which sends it once they rest.
    MarkUserActivity();
    form.MouseCursor = 0;
    mouse.forwardMouseMoves(nullptr);
    EXPECT_EQ(form.MouseCursor, 0);
    EXPECT_TRUE(DocCursorRecomputeRequested());
    Sleep(60);
    AppIdle();
    EXPECT_FALSE(DocCursorRecomputeRequested())
        << "rested " << UserIdleTime() << " ms; the document " << (doc_->IsBusy() ? "busy" : "free");
    EXPECT_NE(form.MouseCursor, 0) << "the idle handler forwarded the move";
    EXPECT_NE(form.MouseCursor, kWheelOriginCursor);
}

// Each way out leaves the view where it is, the mark gone and the capture free; Esc twice in a row shows the
// system-wide Esc key is there again for the second capture.
TEST_F(MiddleAutoScrollWiring, EscALeftPressAndTheLossOfFocusEndTheScrolling) {
    TDocForm& form = OpenLong();
    struct TEnding {
        const char* name;
        std::function<void()> end;
    };
    const TEnding endings[] = {
        {"Esc", [] { Key(VK_ESCAPE); }},
        {"Esc again", [] { Key(VK_ESCAPE); }},
        {"left press",
         [&] {
             apptest::MouseTo(form.Handle(), Below(origin_, 40), MOUSEEVENTF_LEFTDOWN);
             apptest::MouseTo(form.Handle(), Below(origin_, 40), MOUSEEVENTF_LEFTUP);
         }},
        {"focus elsewhere", [&] { SetFocus(form_->Handle()); }},
    };
    for (const TEnding& ending : endings) {
        SCOPED_TRACE(ending.name);
        SetFocus(form.Handle());
        Input(form, origin_);
        Input(form, origin_, MOUSEEVENTF_MIDDLEDOWN);
        ASSERT_TRUE(form.Flags & dmfMiddleAutoScroll);
        Input(form, Below(origin_, 40));
        bool scrolled = false;
        for (int i = 0; i < 20 && !scrolled; ++i) scrolled = !Serve(50).empty();  // a loaded machine ticks late
        EXPECT_TRUE(scrolled);
        const TDocPosRec caret = doc_->CaretPos;
        ending.end();
        Serve(100);
        EXPECT_FALSE(form.Flags & dmfMiddleAutoScroll);
        EXPECT_FALSE(form.AutoScrollMarkShown);
        EXPECT_NE(GetCapture(), form.Handle());
        EXPECT_FALSE(HotKeyManager().EscRegistered) << "Esc is no longer taken from every program";
        EXPECT_EQ(doc_->CaretPos.ParIndex, caret.ParIndex) << "nothing was clicked";
        EXPECT_EQ(doc_->CaretPos.CharIndex, caret.CharIndex);
        const int32_t y = doc_->View().ScrollY;
        EXPECT_TRUE(Serve(150).empty());
        EXPECT_EQ(doc_->View().ScrollY, y);
        Input(form, Below(origin_, 40), MOUSEEVENTF_MIDDLEUP);
    }
}
