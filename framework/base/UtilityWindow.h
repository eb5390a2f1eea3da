// Hidden utility windows that receive messages for non-visual objects; the disabling of the thread's
// other windows around a modal window (task windows), the window to activate when a form hides, and
// the application window that other parts address.
#pragma once
#include <cstdint>

#include "framework/base/WndProcObject.h"
#include "graphics/GdiHandles.h"

// A hidden window of the class "TPUtilWindow" (WS_POPUP, WS_EX_TOOLWINDOW, no size); with a method,
// its messages go to method(object, message) through a window procedure object.
HWND AllocateUtilityWindow(TWndMethodFn method, void* object);
template <auto Method, class C>
HWND AllocateUtilityWindow(C* object) {
    return AllocateUtilityWindow([](void* o, TMessage& m) { (static_cast<C*>(o)->*Method)(m); }, object);
}
// Destroys the window and frees its window procedure object, when it has one of ours.
void DeallocateUtilityWindow(HWND window);

// The windows that DisableTaskWindows disabled, to be enabled again by EnableTaskWindows.
struct TTaskWindow {
    TTaskWindow* next;
    HWND window;
};
// Disables every visible, enabled window of the current thread except the given one, and answers
// them. Calls nest: each keeps its own list.
TTaskWindow* DisableTaskWindows(HWND activeWindow);
// Enables each window of the list that still exists, and frees the list.
void EnableTaskWindows(TTaskWindow* list);

// The two as a pair for the length of a scope.
class TTaskWindowsDisabled {
public:
    explicit TTaskWindowsDisabled(HWND activeWindow) : list_(DisableTaskWindows(activeWindow)) {}
    ~TTaskWindowsDisabled() { EnableTaskWindows(list_); }
    TTaskWindowsDisabled(const TTaskWindowsDisabled&) = delete;
    TTaskWindowsDisabled& operator=(const TTaskWindowsDisabled&) = delete;

private:
    TTaskWindow* list_;
};

// Over the current thread's windows, leaving out the given window, the application window and
// invisible or disabled ones: the first that is not topmost, else the first topmost, else nil.
HWND FindWindowToActivate(HWND window);
// True when the active window is one of the current thread's windows.
bool ActiveWindowIsOurs();

// The application window (the task-bar window of the process), set by the application object.
HWND ApplicationWindow();
void SetApplicationWindow(HWND window);
// Sends to the application window; 0 without one.
intptr_t SendAppMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);

// The counter that every focus change of a form raises.
uint32_t FocusCount();
void IncrementFocusCount();
// A modal form puts the counter back as it found it when its loop ends.
void SetFocusCount(uint32_t count);
// Sends the message with zero parameters; true when no focus change happened meanwhile.
bool SendFocusNotice(HWND window, uint32_t message);
