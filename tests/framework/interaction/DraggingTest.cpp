// Dragging controls onto other controls of the program, with the pointer set on the screen and the
// mouse messages sent to the window that holds the capture: the threshold, automatic dragging, the
// steps a target hears, drops and cancels, and the pending press that a drag ends.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/FormTestSupport.h"
#include "framework/FrameworkTestSupport.h"
#include "framework/application/App.h"
#include "framework/base/ControlServices.h"
#include "framework/interaction/DragObject.h"

namespace {

// Four panels of 100 by 100 pixels stand in a row on one form, and each test starts its drag from
// the leftmost, source. The handlers wired in SetUp append what source, b and c hear to log, and
// store the end of a drag in endTarget, endAt and ends. A test places the cursor, starts the drag
// by BeginDrag or a button press, and steers it with MoveOver and ReleaseOver, which need some
// window to hold the capture. Tests with several rounds reset the records they check between them.
class DraggingTest : public AppSuiteTest {
protected:
    void SetUp() override {
        form.reset(NewQuietForm());
        form->SetBounds(100, 100, 600, 300);
        source = Panel(10, "source");
        b = Panel(150, "b");
        c = Panel(300, "c");
        plain = Panel(450, "plain");
        // plain is left out so that one panel has no OnDragOver at all.
        for (TTestPanel* target : {b, c, source}) {
            target->OnDragOver = [this, target](TObject*, TObject* from, int, int, TDragState state, bool& accept) {
                log.push_back(target->Name() + (state == dsDragEnter ? " enter" : state == dsDragLeave ? " leave" : " move"));
                EXPECT_EQ(from, source);
                // Read when the handler runs, so a test can make the panels refuse by changing
                // acceptAll, without wiring them again.
                accept = acceptAll;
            };
            target->OnDragDrop = [this, target](TObject*, TObject*, int x, int y) {
                log.push_back(target->Name() + " drop " + std::to_string(x) + "," + std::to_string(y));
            };
        }
        source->OnEndDrag = [this](TObject*, TObject* target, int x, int y) {
            endTarget = target;
            endAt = {x, y};
            ++ends;
        };
        source->OnClick = [this](TObject*) { ++clicks; };
        source->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { ++mouseUps; };
        form->Show();
        app->ProcessMessages();
    }
    void TearDown() override {
        // A failed ASSERT can leave a test in the middle of a drag, so the drag and the capture
        // are ended while the panels still exist.
        CancelDrag();
        ReleaseCapture();
        form.reset();
        app->ProcessMessages();
    }
    TTestPanel* Panel(int left, const char* name) {
        auto* p = new TTestPanel(form.get());
        p->SetName(name);
        p->SetBounds(left, 10, 100, 100);
        p->SetParent(form.get());
        return p;
    }
    // The pointer goes to a client point of a control, and the capture window hears it.
    void MoveOver(TControl* control, int x, int y, uint32_t msg = WM_MOUSEMOVE) {
        const TPoint32 p = control->ClientToScreen({x, y});
        SetCursorPos(p.x, p.y);
        HWND capture = GetCapture();
        // In this void helper a failed ASSERT returns from MoveOver only; the calling test goes
        // on.
        ASSERT_NE(capture, nullptr);
        POINT client = {p.x, p.y};
        // The capture need not be held by the control under the pointer, nor by source, so the
        // point is converted from the screen to whichever window has it.
        ScreenToClient(capture, &client);
        SendMessageA(capture, msg, msg == WM_MOUSEMOVE ? MK_LBUTTON : 0, MAKELPARAM(client.x, client.y));
    }
    void ReleaseOver(TControl* control, int x, int y) { MoveOver(control, x, y, WM_LBUTTONUP); }
    // Sends no message, so it works before a drag, when nothing holds the capture and MoveOver
    // would fail.
    void PointAt(TControl* control, int x, int y) {
        const TPoint32 p = control->ClientToScreen({x, y});
        SetCursorPos(p.x, p.y);
    }

    std::unique_ptr<TForm> form;
    TTestPanel* source = nullptr;
    TTestPanel* b = nullptr;
    TTestPanel* c = nullptr;
    TTestPanel* plain = nullptr;
    bool acceptAll = true;
    std::vector<std::string> log;
    // A marker that is never dereferenced: a cancelled drag reports nullptr, so starting from a
    // non-null value shows that OnEndDrag really ran. The -1 values of endAt do the same for a
    // reported 0,0.
    TObject* endTarget = reinterpret_cast<TObject*>(1);
    TPoint32 endAt = {-1, -1};
    int ends = 0;
    int clicks = 0;
    int mouseUps = 0;
};

TEST_F(DraggingTest, AReleaseWithinTheThresholdCancels) {
    PointAt(source, 50, 50);
    source->BeginDrag(false);
    EXPECT_TRUE(source->Dragging());
    MoveOver(source, 54, 46);  // 4 pixels each way: not yet
    ReleaseOver(source, 54, 46);
    // Within the threshold no panel hears even an enter, yet source still gets its one OnEndDrag.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(endTarget, nullptr);
    EXPECT_EQ(endAt.x, 0);
    EXPECT_EQ(endAt.y, 0);
    EXPECT_FALSE(source->Dragging());
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(DraggingTest, MovingBetweenAcceptingControlsLeavesOneAndEntersTheOther) {
    PointAt(source, 50, 50);
    source->BeginDrag(false);
    // From x 60 on the form to x 170, far past the threshold, so this single move gives both "b
    // enter" and "b move". The move to c gives three steps: leave, enter, move. The release adds
    // no move, only "c leave" and then the drop.
    MoveOver(b, 20, 20);
    MoveOver(b, 30, 30);
    MoveOver(c, 41, 42);
    ReleaseOver(c, 41, 42);  // the drop is where the last move was
    const std::vector<std::string> expected = {"b enter", "b move", "b move", "b leave", "c enter", "c move",
                                               "c leave", "c drop 41,42"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(endTarget, c);
    EXPECT_EQ(endAt.x, 41);
    EXPECT_EQ(endAt.y, 42);
}

TEST_F(DraggingTest, ATargetWithoutDragOverOrRefusingIsACancel) {
    struct TCase {
        const char* name;
        TTestPanel* over;
        bool accept;
    };
    for (const TCase& k : {TCase{"no OnDragOver", plain, true}, TCase{"refused", b, false}}) {
        SCOPED_TRACE(k.name);
        acceptAll = k.accept;
        // OnEndDrag overwrites endTarget and endAt, so a count of exactly 1 shows that the values
        // checked below belong to this round.
        ends = 0;
        PointAt(source, 50, 50);
        source->BeginDrag(false);
        MoveOver(k.over, 20, 20);
        ReleaseOver(k.over, 20, 20);
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(endTarget, nullptr);
        EXPECT_EQ(endAt.x, 0);
        EXPECT_EQ(endAt.y, 0);
        // A refusing b still logs the steps it hears, so only the absence of a drop is checked,
        // not an empty log.
        for (const std::string& line : log) EXPECT_EQ(line.find("drop"), std::string::npos);
        log.clear();
    }
}

TEST_F(DraggingTest, AnAutomaticDragDropsInPlaceWithoutAClick) {
    source->SetDragMode(dmAutomatic);
    PointAt(source, 50, 50);
    SendMessageA(source->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 50));
    ASSERT_TRUE(source->Dragging());
    ASSERT_NE(GetCapture(), source->Handle());
    // No move comes before this release, and still it drops: the automatic drag has no threshold
    // to cross, unlike BeginDrag(false). source has drag handlers too, so it can be its own
    // target.
    ReleaseOver(source, 50, 50);
    EXPECT_EQ(clicks, 0);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "source enter");
    EXPECT_EQ(log.back(), "source drop 50,50");
    EXPECT_EQ(endTarget, source);
}

TEST_F(DraggingTest, BeginDragEndsThePendingPressAsARelease) {
    PointAt(source, 50, 50);
    SendMessageA(source->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 50));
    ASSERT_TRUE(source->ControlState() & csLButtonDown);
    source->BeginDrag(false);
    // Both counts are already 1 before any button-up message has been sent: BeginDrag itself
    // completes the press.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(mouseUps, 1);
    EXPECT_FALSE(source->ControlState() & csLButtonDown);
    EXPECT_TRUE(source->Dragging());
    // The real release later goes to the drag, not to the control.
    ReleaseOver(source, 50, 50);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(mouseUps, 1);
}

TEST_F(DraggingTest, EscALostCaptureOrAModalFormEndTheDragAsCancelled) {
    // Never shown; it exists only to take the capture away in the second case.
    HWND other = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    struct TCase {
        const char* name;
        std::function<void()> end;
    };
    const TCase cases[] = {
        {"Esc", [] { SendMessageA(GetCapture(), WM_CANCELMODE, 0, 0); }},
        {"capture taken", [&] { SetCapture(other); }},
        {"modal form",
         [&] {
             std::unique_ptr<TForm> dialog(NewQuietForm());
             app->OnIdle = [&](TObject*) {
                 dialog->SetModalResult(mrOK);
                 // Setting the result posts nothing by itself here, so an empty message wakes the
                 // modal loop if it is waiting.
                 PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);
             };
             dialog->ShowModal();
             // The handler refers to the local dialog, so it has to go before the dialog is
             // destroyed at the end of this scope.
             app->OnIdle = nullptr;
         }},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.name);
        ends = 0;
        log.clear();
        PointAt(source, 50, 50);
        source->BeginDrag(false);
        MoveOver(b, 20, 20);
        k.end();
        EXPECT_FALSE(source->Dragging());
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(endTarget, nullptr);
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), "b leave");
        // After "capture taken" the other window still has the capture; it is freed so that the
        // next round starts without one.
        ReleaseCapture();
        EXPECT_EQ(DragTarget(), nullptr);
    }
    DestroyWindow(other);
}

// At namespace scope because the lambdas that set it capture nothing.
bool gEscRegistered = false;

TEST_F(DraggingTest, EscIsAHotKeyOnlyWhileDragging) {
    TControlServices services = Answers<TControlServices>();
    services.registerEscKey = [] { gEscRegistered = true; };
    services.unregisterEscKey = [] { gEscRegistered = false; };
    const TControlServices saved = Install<TControlServices>(services);
    // The case that deletes source must stay last, since each round begins a drag on it. Nulling
    // the pointer also selects the expected count of 0 below.
    const std::function<void()> endings[] = {
        [&] { ReleaseOver(b, 20, 20); },
        [&] { SendMessageA(GetCapture(), WM_CANCELMODE, 0, 0); },
        [&] { ReleaseCapture(); },
        [&] { delete source; source = nullptr; },
    };
    for (const auto& end : endings) {
        ends = 0;
        PointAt(source, 50, 50);
        source->BeginDrag(false);
        // The key is registered by BeginDrag itself, before any move has passed the threshold.
        EXPECT_TRUE(gEscRegistered);
        MoveOver(b, 20, 20);
        end();
        EXPECT_FALSE(gEscRegistered);
        EXPECT_EQ(DragControl(), nullptr);
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_EQ(ends, source ? 1 : 0);  // a freed control hears no end of its drag
    }
    // Puts back the services that Install returned, so that later tests do not run with these
    // lambdas.
    Install<TControlServices>(saved);
}

TEST_F(DraggingTest, KeysToTheDraggedControlAreDropped) {
    int keys = 0;
    source->OnKeyDown = [&](TObject*, uint16_t&, TShiftState) { ++keys; };
    source->Perform(WM_KEYDOWN, 'A', 0);
    // Shows that the handler hears keys outside a drag, so a count still at 1 below is due to the
    // drag.
    EXPECT_EQ(keys, 1);
    PointAt(source, 50, 50);
    source->BeginDrag(false);
    source->Perform(WM_KEYDOWN, 'A', 0);
    EXPECT_EQ(keys, 1);
    CancelDrag();
}

}  // namespace
