// Window procedure objects, the binding of framework windows, utility windows, task windows, the
// shift-state conversions and the store-and-rethrow of exceptions raised inside window procedures.
#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <stdexcept>
#include <vector>

#include "framework/FrameworkTestSupport.h"
#include "foundation/runtime/PendingException.h"
#include "foundation/program/Thread.h"
#include "framework/FrameworkMessages.h"
#include "framework/interaction/ShiftState.h"
#include "framework/base/UtilityWindow.h"
#include "framework/base/WndProcObject.h"

namespace {

// Copies each message before acting on the flags, so a message is on record even when the handler
// throws. The throw skips the last assignment, so on that path the answer does not reach the
// caller.
struct TReceiver {
    std::vector<TMessage> seen;
    intptr_t answer = 0;
    TWndProcObject* self = nullptr;
    bool freeSelf = false;
    bool raise = false;
    void Handle(TMessage& m) {
        seen.push_back(m);
        if (freeSelf) FreeMethodProcedure(self);
        if (raise) throw std::runtime_error("raised in a window procedure");
        m.result = answer;
    }
};

// Runs the procedure at once, without a window or a message queue. The object's own address is
// passed as the WNDPROC, so the object itself has to begin with something the system can call.
LRESULT Call(TWndProcObject* p, UINT msg, WPARAM w, LPARAM l) {
    return CallWindowProcA(reinterpret_cast<WNDPROC>(p), nullptr, msg, w, l);
}

// Visible windows of this thread made for one test, destroyed at its end. They are shown without
// activation: under Wine without a window manager, hiding an activated window waits two seconds.
class TWindows {
public:
    ~TWindows() {
        // A test may have destroyed one of these windows itself, and a failed creation leaves a
        // null handle in the list; IsWindow is false for both, so neither is destroyed here.
        for (HWND w : windows_) {
            if (IsWindow(w)) DestroyWindow(w);
        }
    }
    HWND Make(DWORD exStyle = 0, bool visible = true) {
        HWND w = CreateWindowExA(exStyle, "STATIC", "w", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        if (visible) ShowWindow(w, SW_SHOWNA);
        windows_.push_back(w);
        return w;
    }

private:
    std::vector<HWND> windows_;
};

}  // namespace

TEST(WndProcObject, CallsTheMethodWithTheMessageAndReturnsItsResult) {
    TReceiver r;
    r.answer = 1234;
    TWndProcObject* p = CreateMethodProcedure<&TReceiver::Handle>(&r);
    // Both arguments are chosen to expose a cut to 32 bits: wParam has bits set in its upper half,
    // and an lParam of -5 cut and widened with zeros would arrive as 4294967291.
    EXPECT_EQ(Call(p, 0x0401, 0x1122334455667788ull, -5), 1234);
    ASSERT_EQ(r.seen.size(), 1u);
    EXPECT_EQ(r.seen[0].msg, 0x0401u);
    EXPECT_EQ(r.seen[0].wParam, 0x1122334455667788ull);  // the full width of a pointer
    EXPECT_EQ(r.seen[0].lParam, -5);
    FreeMethodProcedure(p);
}

TEST(WndProcObject, ManyStayDistinctAndFreedOnesAreReused) {
    std::vector<TReceiver> receivers(300);
    std::vector<TWndProcObject*> procs;
    for (TReceiver& r : receivers) {
        r.answer = static_cast<intptr_t>(procs.size());
        procs.push_back(CreateMethodProcedure<&TReceiver::Handle>(&r));
    }
    EXPECT_EQ(std::set<TWndProcObject*>(procs.begin(), procs.end()).size(), procs.size());
    for (size_t i = 0; i < procs.size(); ++i) {
        EXPECT_TRUE(IsMethodProcedure(procs[i]));
        EXPECT_EQ(Call(procs[i], WM_USER, 0, 0), static_cast<LRESULT>(i));
    }
    TWndProcObject* freed = procs[150];
    FreeMethodProcedure(freed);
    EXPECT_FALSE(IsMethodProcedure(freed));
    EXPECT_FALSE(IsMethodProcedure(reinterpret_cast<uint8_t*>(procs[0]) + 1));
    EXPECT_FALSE(IsMethodProcedure(&receivers));
    TWndProcObject* again = CreateMethodProcedure<&TReceiver::Handle>(&receivers[0]);
    // The slot just given back serves the next creation, so a pointer kept after freeing may come
    // to name a different procedure.
    EXPECT_EQ(again, freed);
    procs[150] = again;
    for (TWndProcObject* p : procs) FreeMethodProcedure(p);
    FreeMethodProcedure(nullptr);
}

TEST(WndProcObject, AProcedureFreedWhileItRunsFinishesNormally) {
    TReceiver r;
    r.answer = 7;
    r.freeSelf = true;
    // self is set before the call because the handler frees through it. The result is written
    // after that free, so 7 comes back only if the running call can finish without the freed
    // object.
    r.self = CreateMethodProcedure<&TReceiver::Handle>(&r);
    EXPECT_EQ(Call(r.self, WM_USER, 0, 0), 7);
    EXPECT_FALSE(IsMethodProcedure(r.self));
}

TEST(WndProcObject, AnExceptionIsStoredForTheLoopAndRaisedThereOnce) {
    ClearPendingException();
    TReceiver r;
    r.raise = true;
    TWndProcObject* p = CreateMethodProcedure<&TReceiver::Handle>(&r);
    EXPECT_EQ(Call(p, WM_USER, 0, 0), 0);  // no exception crossed the call
    // A second exception arrives while the first is still waiting. It is counted as dropped and
    // not stored, which is why the count below is 1.
    EXPECT_EQ(Call(p, WM_USER + 1, 0, 0), 0);
    EXPECT_TRUE(HasPendingException());
    EXPECT_EQ(DroppedPendingExceptions(), 1);  // the first one is kept
    EXPECT_THROW(RethrowPendingException(), std::runtime_error);
    EXPECT_FALSE(HasPendingException());
    EXPECT_NO_THROW(RethrowPendingException());
    FreeMethodProcedure(p);
}

TEST(WndProcObject, GuardCallbackAnswersTheFallback) {
    ClearPendingException();
    // The lambda names its return type because a body that only throws would be deduced as void,
    // which does not fit the fallback's type.
    EXPECT_EQ(GuardCallback(-1, []() -> int { throw std::logic_error("x"); }), -1);
    EXPECT_EQ(GuardCallback(-1, [] { return 5; }), 5);
    EXPECT_TRUE(HasPendingException());
    ClearPendingException();
}

TEST(WndProcObject, TheControlPropertyIsAnAtomOfTheMainThread) {
    char name[32] = {};
    ASSERT_NE(ControlAtom(), 0);
    GlobalGetAtomNameA(ControlAtom(), name, sizeof name);
    char expected[32];
    // The precision pads the id with zeros to eight hexadecimal digits: 0x1A2C becomes
    // "_00001A2C".
    wsprintfA(expected, "_%.8X", static_cast<unsigned>(MainThreadId()));
    EXPECT_STREQ(name, expected);
    EXPECT_EQ(FindControl(nullptr), nullptr);
    EXPECT_EQ(FindControl(GetDesktopWindow()), nullptr);
}

TEST(UtilityWindow, ItsMessagesReachTheMethodUntilItIsDeallocated) {
    TReceiver r;
    r.answer = 99;
    HWND w = AllocateUtilityWindow<&TReceiver::Handle>(&r);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(IsWindowVisible(w));
    char cls[32] = {};
    GetClassNameA(w, cls, sizeof cls);
    EXPECT_STREQ(cls, "TPUtilWindow");
    EXPECT_EQ(SendMessageA(w, WM_USER + 5, 1, 2), 99);
    EXPECT_EQ(r.seen.back().msg, static_cast<uint32_t>(WM_USER + 5));
    // Read while the window still exists, because the handle cannot be queried after deallocation,
    // and the check below needs the address to show that the procedure went with its window.
    void* proc = reinterpret_cast<void*>(GetWindowLongPtrA(w, GWLP_WNDPROC));
    EXPECT_TRUE(IsMethodProcedure(proc));
    DeallocateUtilityWindow(w);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_FALSE(IsMethodProcedure(proc));
    // Without a method the window keeps the default procedure.
    HWND plain = AllocateUtilityWindow(nullptr, nullptr);
    EXPECT_EQ(reinterpret_cast<void*>(GetWindowLongPtrA(plain, GWLP_WNDPROC)),
              reinterpret_cast<void*>(&DefWindowProcA));
    DeallocateUtilityWindow(plain);
}

TEST(TaskWindows, NestedModalWindowsEnableExactlyWhatTheyDisabled) {
    TWindows windows;
    HWND main = windows.Make();
    HWND outer = windows.Make(0, false);
    TTaskWindow* outerList = DisableTaskWindows(outer);
    ShowWindow(outer, SW_SHOWNA);
    EXPECT_FALSE(IsWindowEnabled(main));
    HWND inner = windows.Make(0, false);
    // main is already disabled at this point, so this list takes in outer alone. That is what
    // keeps main disabled when the inner list is undone; the lists are undone in reverse order of
    // making.
    TTaskWindow* innerList = DisableTaskWindows(inner);
    ShowWindow(inner, SW_SHOWNA);
    EXPECT_FALSE(IsWindowEnabled(outer));
    EnableTaskWindows(innerList);
    EXPECT_TRUE(IsWindowEnabled(outer));
    EXPECT_FALSE(IsWindowEnabled(main));  // not the inner dialog's to enable
    EnableTaskWindows(outerList);
    EXPECT_TRUE(IsWindowEnabled(main));
}

TEST(TaskWindows, AWindowDestroyedWhileDisabledIsSkipped) {
    TWindows windows;
    HWND doomed = windows.Make();
    HWND survivor = windows.Make();
    HWND dialog = windows.Make(0, false);
    {
        TTaskWindowsDisabled disabled(dialog);
        EXPECT_FALSE(IsWindowEnabled(survivor));
        // Destroyed inside the scope, so the re-enabling at its end meets a handle that no longer
        // names a window and has to go on to survivor.
        DestroyWindow(doomed);
    }
    EXPECT_TRUE(IsWindowEnabled(survivor));
    EXPECT_TRUE(IsWindowEnabled(dialog));  // the window left out was never disabled
}

TEST(TaskWindows, TheWindowToActivatePrefersOnesThatAreNotTopmost) {
    // Windows that earlier tests keep on this thread (a suite's shared host) would be candidates too.
    TTaskWindowsDisabled others(nullptr);
    // Declared after others, so these windows are created once the earlier ones are disabled, stay
    // enabled themselves, and are gone before the earlier ones are enabled again.
    TWindows windows;
    HWND topmost = windows.Make(WS_EX_TOPMOST);
    HWND hidden = windows.Make(0, false);
    HWND disabled = windows.Make();
    EnableWindow(disabled, FALSE);
    HWND leaving = windows.Make();
    (void)hidden;
    EXPECT_EQ(FindWindowToActivate(leaving), topmost);
    HWND normal = windows.Make();
    EXPECT_EQ(FindWindowToActivate(leaving), normal);
    SetApplicationWindow(normal);
    EXPECT_EQ(FindWindowToActivate(leaving), topmost);  // the application window never
    // The application window is shared state, so it is reset for later tests. With none set, the
    // message sent below has no receiver and the answer is 0.
    SetApplicationWindow(nullptr);
    EXPECT_EQ(SendAppMessage(WM_USER, 0, 0), 0);
}

TEST(ShiftStates, MouseFlagsAndKeyData) {
    EXPECT_EQ(MouseKeysToShiftState(MK_SHIFT | MK_LBUTTON), ssShift | ssLeft);
    EXPECT_EQ(MouseKeysToShiftState(MK_CONTROL | MK_RBUTTON | MK_MBUTTON), ssCtrl | ssRight | ssMiddle);
    // Bit 29 of a key message's lParam is set while Alt is down. Masking with ssAlt leaves out the
    // other flags, which this test does not control.
    EXPECT_EQ(ShiftStateOfKeyData(0x20000000) & ssAlt, ssAlt);
    EXPECT_EQ(ShiftStateOfKeyData(0) & ssAlt, 0);
}

TEST(ShiftStates, Accelerators) {
    struct TCase {
        uint32_t key;
        const char* caption;
        bool expected;
    };
    // In "a&&b &c" the pair is passed over and the single ampersand marks c, so C matches and B
    // does not. In "&&&x" the first two form the pair and the third marks x. An ampersand at the
    // very end has no character after it and marks nothing.
    const TCase cases[] = {
        {'A', "&Apply", true},  {'a', "&Apply", true},    {'A', "&&Apply", false}, {'&', "&&Apply", false},
        {'A', "Apply&", false}, {'P', "&Apply", false},   {'A', "Apply", false},   {'S', "Save &as", false},
        {'A', "Save &as", true}, {'A', "", false},
        // "&&" is a literal ampersand: the mnemonic is the first single "&" after it, if any.
        {'S', "Find && &Select All", true}, {'&', "Find && &Select All", false}, {' ', "Find && &Select All", false},
        {'C', "a&&b &c", true},  {'B', "a&&b &c", false},  {'X', "&&&x", true},  {'&', "&&&x", false},
        {'A', "&&", false},      {'&', "&&", false},       {'B', "a&&b&", false}, {'&', "a&&b&", false},
        {'B', "a&&b&&", false},
    };
    for (const TCase& c : cases) EXPECT_EQ(IsAccelerator(c.key, c.caption), c.expected) << c.caption << " " << c.key;
}
