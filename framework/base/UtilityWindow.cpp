// Utility windows, task windows and the application window.
#include "framework/base/UtilityWindow.h"

#include <windows.h>

#include <exception>

#include "framework/base/WindowClass.h"

namespace {

const char kUtilityClassName[] = "TPUtilWindow";
// Null until SetApplicationWindow is called. FindWindowToActivate skips this window, and
// SendAppMessage sends to it.
HWND gApplicationWindow = nullptr;
uint32_t gFocusCount = 0;

void RegisterUtilityClass() {
    WNDCLASSA cls = {};
    cls.lpfnWndProc = &DefWindowProcA;
    cls.hInstance = GetModuleHandleA(nullptr);
    cls.lpszClassName = kUtilityClassName;
    EnsureWindowClass(cls);
}

// The state of one search; each call has its own, so calls nest. An exception inside the callback
// is kept here and raised again once the enumeration is over.
struct TDisableSearch {
    HWND active;
    TTaskWindow* list = nullptr;
    std::exception_ptr error;
};

BOOL CALLBACK DisableProc(HWND window, LPARAM data) {
    auto* s = reinterpret_cast<TDisableSearch*>(data);
    try {
        if (window != s->active && IsWindowVisible(window) && IsWindowEnabled(window)) {
            // The entry is made before the window is disabled, so if new throws, no window stays
            // disabled without being listed. Windows that were hidden or already disabled are not
            // listed, and EnableTaskWindows leaves them as they were.
            s->list = new TTaskWindow{s->list, window};
            EnableWindow(window, FALSE);
        }
        return TRUE;
    } catch (...) {
        // A C++ exception must not pass through the Windows enumeration that called this, so it is
        // stored and the enumeration stops.
        s->error = std::current_exception();
        return FALSE;
    }
}

struct TActivateSearch {
    HWND skip;
    HWND topmost = nullptr;
    HWND other = nullptr;
};

BOOL CALLBACK ActivateProc(HWND window, LPARAM data) {
    auto* s = reinterpret_cast<TActivateSearch*>(data);
    if (window == s->skip || window == gApplicationWindow || !IsWindowVisible(window) || !IsWindowEnabled(window))
        return TRUE;
    if (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) {
        // Only the first topmost window is kept, as a fallback; the search goes on because an
        // ordinary window is preferred and ends at the first one found.
        if (!s->topmost) s->topmost = window;
        return TRUE;
    }
    s->other = window;
    return FALSE;
}

}  // namespace

HWND AllocateUtilityWindow(TWndMethodFn method, void* object) {
    RegisterUtilityClass();
    HWND window = CreateWindowExA(WS_EX_TOOLWINDOW, kUtilityClassName, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    // Messages sent during creation, such as WM_CREATE, still go to DefWindowProcA, as the method
    // is installed afterwards. Without a method the window keeps that procedure.
    if (window && method) {
        TWndProcObject* procedure = CreateMethodProcedure(method, object);
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
    }
    return window;
}

void DeallocateUtilityWindow(HWND window) {
    if (!window) return;
    // Read while the window still exists. The procedure is freed only after DestroyWindow, because
    // WM_DESTROY and WM_NCDESTROY still run through it.
    void* procedure = reinterpret_cast<void*>(GetWindowLongPtrA(window, GWLP_WNDPROC));
    DestroyWindow(window);
    if (procedure != reinterpret_cast<void*>(&DefWindowProcA) && IsMethodProcedure(procedure))
        FreeMethodProcedure(static_cast<TWndProcObject*>(procedure));
}

// The caller owns the returned list and hands it to EnableTaskWindows, which enables the windows
// and frees the entries. If the search fails, the windows disabled so far are enabled again before
// the exception goes on.
TTaskWindow* DisableTaskWindows(HWND activeWindow) {
    TDisableSearch search;
    search.active = activeWindow;
    EnumThreadWindows(GetCurrentThreadId(), &DisableProc, reinterpret_cast<LPARAM>(&search));
    if (search.error) {
        EnableTaskWindows(search.list);
        std::rethrow_exception(search.error);
    }
    return search.list;
}

void EnableTaskWindows(TTaskWindow* list) {
    while (list) {
        TTaskWindow* next = list->next;
        // A window may have been destroyed since it was disabled; its entry is freed all the same.
        if (IsWindow(list->window)) EnableWindow(list->window, TRUE);
        delete list;
        list = next;
    }
}

HWND FindWindowToActivate(HWND window) {
    TActivateSearch search;
    search.skip = window;
    EnumThreadWindows(GetCurrentThreadId(), &ActivateProc, reinterpret_cast<LPARAM>(&search));
    return search.other ? search.other : search.topmost;
}

bool ActiveWindowIsOurs() {
    HWND active = GetActiveWindow();
    return active && GetWindowThreadProcessId(active, nullptr) == GetCurrentThreadId();
}

HWND ApplicationWindow() {
    return gApplicationWindow;
}

void SetApplicationWindow(HWND window) {
    gApplicationWindow = window;
}

intptr_t SendAppMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return gApplicationWindow ? SendMessageA(gApplicationWindow, message, wParam, lParam) : 0;
}

uint32_t FocusCount() {
    return gFocusCount;
}

void IncrementFocusCount() {
    ++gFocusCount;
}

void SetFocusCount(uint32_t count) {
    gFocusCount = count;
}

// True when the count is the same after the message as before it. If it was 7 and the handler
// causes one IncrementFocusCount, it is 8 and the result is false, telling the caller that the
// focus moved meanwhile. A handler that puts the old count back with SetFocusCount yields true.
bool SendFocusNotice(HWND window, uint32_t message) {
    const uint32_t before = gFocusCount;
    SendMessageA(window, message, 0, 0);
    return gFocusCount == before;
}
