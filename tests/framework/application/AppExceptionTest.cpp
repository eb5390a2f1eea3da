// Exceptions reach the application's handler in one place: raised inside a window procedure, kept by
// the callback and reported by the loop once; the silent abort is swallowed; without a handler a
// task-modal box shows the message; the capture is cancelled first; the loop goes on.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/FrameworkTestSupport.h"
#include "foundation/runtime/Errors.h"
#include "foundation/runtime/PendingException.h"
#include "foundation/program/Thread.h"
#include "framework/application/App.h"

namespace {

// Posts messages to a real window, lets the application's loop pump them and checks what becomes
// of the exceptions raised on the way. The fixture puts Handle in front of the panel's own window
// procedure, so the private messages below become throws. A report ends up in one of two records:
// reported, filled by OnException, or boxes, filled by the hook that stands in for the message
// box. Idle work, a direct MessageBox call and a worker's synchronised call are checked against
// the same records.
constexpr UINT kRaise = WM_USER + 20;       // wParam: what to raise
constexpr UINT kRaiseTwice = WM_USER + 21;  // raises, after a sent message that raised too
constexpr UINT kCapture = WM_USER + 22;     // takes the capture, then raises
constexpr UINT kAfter = WM_USER + 23;

// Travels in wParam. Handle tests only for the abort and the other value, so whatever else arrives
// raises "boom".
enum TRaise : uintptr_t { raiseRuntime = 0, raiseAbort = 1, raiseOther = 2 };

struct TBox {
    std::string text;
    std::string caption;
    uint32_t flags;
    bool hostEnabled;
};

class AppExceptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestClasses();
        // A pending exception is kept outside the application object, so one left by an earlier
        // test would be reported here.
        ClearPendingException();
        app = std::make_unique<TApp>();
        panel = new TTestPanel(nullptr);
        panel->SetBounds(0, 0, 100, 100);
        panel->SetParentWindow(host.Handle());
        // Read before the replacement, because Handle passes on to it what it does not deal with
        // itself.
        previous = panel->WindowProc();
        panel->SetWindowProc([this](TMessage& m) { Handle(m); });
        // Set before the hook goes in: RecordBox is static and reaches the fixture through this
        // pointer without a null check.
        gCurrent = this;
        oldBoxes = Install<TAppMessageBoxTestHooks>({&RecordBox});
        app->OnException = [this](TObject* sender, const std::exception& e) {
            // The text is copied into a string, since the exception need not outlive the handler.
            EXPECT_EQ(sender, app.get());
            reported.push_back(e.what());
            captureWhenReported = GetCapture();
        };
        // Drains what creating the window has queued, so each test starts with its own messages
        // only.
        app->ProcessMessages();
    }
    // The hook goes before gCurrent is cleared, and the panel before the application. The host
    // window, a member, outlives both.
    void TearDown() override {
        Install<TAppMessageBoxTestHooks>(oldBoxes);
        gCurrent = nullptr;
        ReleaseCapture();
        delete panel;
        app.reset();
        ClearPendingException();
    }
    static int RecordBox(const std::string& text, const std::string& caption, uint32_t flags) {
        // The host's enabled state has to be sampled during the call, because the windows are
        // enabled again once the box returns.
        gCurrent->boxes.push_back({text, caption, flags, IsWindowEnabled(gCurrent->host.Handle()) != 0});
        return IDOK;
    }
    static inline AppExceptionTest* gCurrent = nullptr;
    TAppMessageBoxTestHooks oldBoxes;

    void Handle(TMessage& m) {
        switch (m.msg) {
            case kRaise:
                if (m.wParam == raiseAbort) Abort();
                // An int is not a std::exception, so a handler that catches only that type would
                // miss it.
                if (m.wParam == raiseOther) throw 42;
                throw std::runtime_error("boom");
            case kRaiseTwice:
                // A message sent to a window of the same thread runs its procedure at once, so
                // "boom" is already kept when "second" is thrown.
                SendMessageA(panel->Handle(), kRaise, raiseRuntime, 0);
                throw std::runtime_error("second");
            case kCapture:
                SetCapture(panel->Handle());
                throw std::runtime_error("captured");
            case kAfter: ++after; return;
            case FM_MOUSEENTER:
                if (raiseOnEnter) throw std::runtime_error("enter");
                break;
            case WM_CANCELMODE: ++cancelModes; break;
        }
        previous(m);
    }
    THostWindow host;
    std::unique_ptr<TApp> app;
    TTestPanel* panel = nullptr;
    TWndMethod previous;
    std::vector<std::string> reported;
    std::vector<TBox> boxes;
    HWND captureWhenReported = nullptr;
    int after = 0;
    int cancelModes = 0;
    bool raiseOnEnter = false;
};

}  // namespace

TEST_F(AppExceptionTest, AnExceptionInAWindowProcedureReachesTheHandlerOnceAndTheLoopGoesOn) {
    PostMessageA(panel->Handle(), kRaise, raiseRuntime, 0);
    PostMessageA(panel->Handle(), kAfter, 0, 0);
    app->ProcessMessages();
    EXPECT_EQ(reported, std::vector<std::string>{"boom"});
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(HasPendingException());
    EXPECT_TRUE(boxes.empty());
    // Two raised while one message was handled: the first is the one reported.
    reported.clear();
    PostMessageA(panel->Handle(), kRaiseTwice, 0, 0);
    PostMessageA(panel->Handle(), kAfter, 0, 0);
    app->ProcessMessages();
    EXPECT_EQ(reported, std::vector<std::string>{"boom"});
    // The counter is not reset between the halves: 1 from before and 1 now.
    EXPECT_EQ(after, 2);
}

TEST_F(AppExceptionTest, TheSilentAbortIsSwallowed) {
    PostMessageA(panel->Handle(), kRaise, raiseAbort, 0);
    PostMessageA(panel->Handle(), kAfter, 0, 0);
    app->ProcessMessages();
    EXPECT_TRUE(reported.empty());
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(HasPendingException());
}

TEST_F(AppExceptionTest, WithoutAHandlerATaskModalBoxShowsTheMessage) {
    app->OnException = nullptr;
    app->SetTitle("Velmoran test");
    PostMessageA(panel->Handle(), kRaise, raiseRuntime, 0);
    app->ProcessMessages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "boom");
    EXPECT_EQ(boxes[0].caption, "Velmoran test");
    // MB_OK is 0, so this exact value means the error icon with a single OK button.
    EXPECT_EQ(boxes[0].flags, static_cast<uint32_t>(MB_ICONERROR));
    // Every other window of the thread was disabled while the box showed, and is enabled again.
    EXPECT_FALSE(boxes[0].hostEnabled);
    EXPECT_TRUE(IsWindowEnabled(host.Handle()));
    // What is not an exception of the runtime is reported all the same.
    PostMessageA(panel->Handle(), kRaise, raiseOther, 0);
    app->ProcessMessages();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].caption, "Velmoran test");
    // Only some text is required, since an int carries no message of its own.
    EXPECT_FALSE(boxes[1].text.empty());
}

TEST_F(AppExceptionTest, TheCaptureIsCancelledBeforeTheReport) {
    PostMessageA(panel->Handle(), kCapture, 0, 0);
    app->ProcessMessages();
    EXPECT_EQ(reported, std::vector<std::string>{"captured"});
    // The member also starts as null; the check above proves that the handler ran and set it.
    EXPECT_EQ(captureWhenReported, nullptr);
    EXPECT_EQ(cancelModes, 1);
}

TEST_F(AppExceptionTest, AnExceptionKeptWhileTheQueueWasEmptyIsReportedByTheNextStep) {
    // Sent from outside the loop: the window procedure keeps it.
    SendMessageA(panel->Handle(), kRaise, raiseRuntime, 0);
    ASSERT_TRUE(HasPendingException());
    // False because no message was taken from the queue; the kept exception is reported all the
    // same.
    EXPECT_FALSE(app->ProcessMessage());
    EXPECT_EQ(reported, std::vector<std::string>{"boom"});
    EXPECT_FALSE(HasPendingException());
}

TEST_F(AppExceptionTest, AHandlerThatRaisesIsReportedByTheBox) {
    app->OnException = [](TObject*, const std::exception&) { throw std::runtime_error("handler failed"); };
    PostMessageA(panel->Handle(), kRaise, raiseRuntime, 0);
    PostMessageA(panel->Handle(), kAfter, 0, 0);
    app->ProcessMessages();
    ASSERT_EQ(boxes.size(), 1u);
    // The box carries the handler's own failure, not the "boom" that led to it.
    EXPECT_EQ(boxes[0].text, "handler failed");
    EXPECT_EQ(after, 1);
}

TEST_F(AppExceptionTest, TheIdleHandlerReportsRuntimeExceptionsAndLetsOthersThrough) {
    app->OnIdle = [](TObject*) { throw std::runtime_error("idle"); };
    app->Idle();
    EXPECT_EQ(reported, std::vector<std::string>{"idle"});
    app->OnIdle = [](TObject*) { Abort(); };
    app->Idle();
    // Still the one entry from "idle": the abort added nothing.
    EXPECT_EQ(reported.size(), 1u);
    app->OnIdle = [](TObject*) { throw 7; };
    // Unlike in a window procedure, where the thrown 42 ends in a box, an int leaves Idle and
    // reaches the caller.
    EXPECT_THROW(app->Idle(), int);
}

TEST_F(AppExceptionTest, AMouseNoticeThatRaisesIsReportedAndTheIdleWorkGoesOn) {
    raiseOnEnter = true;
    int idles = 0;
    app->OnIdle = [&](TObject*) { ++idles; };
    const TPoint32 p = panel->ClientToScreen({50, 50});
    SetCursorPos(p.x, p.y);
    app->Idle();
    EXPECT_EQ(reported, std::vector<std::string>{"enter"});
    // The panel counts as the control under the mouse although its enter notice raised.
    EXPECT_EQ(app->MouseControl(), panel);
    EXPECT_EQ(idles, 1);
    SetCursorPos(1270, 1010);
    app->Idle();
}

TEST_F(AppExceptionTest, TheMessageBoxGivesTheWindowsBackEvenWhenItRaises) {
    // The explicit int return type is needed, as a lambda that only throws would deduce void.
    // TearDown still restores the hooks saved in SetUp.
    Install<TAppMessageBoxTestHooks>(
        {[](const std::string&, const std::string&, uint32_t) -> int { throw std::runtime_error("box failed"); }});
    EXPECT_THROW(app->MessageBox("text", "caption", MB_OK), std::runtime_error);
    EXPECT_TRUE(IsWindowEnabled(host.Handle()));
    EXPECT_TRUE(IsWindowEnabled(panel->Handle()));
}

namespace {

class TRaisingSyncWorker : public TThread {
protected:
    void Execute() override { Synchronize([] { throw std::runtime_error("from a worker"); }); }
};

}  // namespace

// A worker's synchronised call runs on the main thread: what it raises is reported by the loop, like an
// exception of a window procedure, and the worker ends normally.
TEST_F(AppExceptionTest, AnExceptionOfASynchronisedCallIsReportedByTheLoop) {
    auto* worker = TThread::Start<TRaisingSyncWorker>(false);
    // Keeps the object alive after the thread ends, for Finished below and the Free at the end.
    worker->SetFreeOnTerminate(false);
    HANDLE thread = worker->Handle();
    // Waits for the thread and for messages together: the worker is held in Synchronize until this
    // thread runs its call, so waiting for the thread alone would hang. The wait is bounded, at
    // most 1000 rounds of 50 ms, or 50 seconds.
    for (int i = 0; i < 1000 && MsgWaitForMultipleObjects(1, &thread, FALSE, 50, QS_ALLINPUT) != WAIT_OBJECT_0; ++i)
        app->ProcessMessages();
    ASSERT_TRUE(worker->Finished());
    app->ProcessMessages();
    EXPECT_EQ(reported, std::vector<std::string>{"from a worker"});
    EXPECT_FALSE(HasPendingException());
    worker->Free();
}
