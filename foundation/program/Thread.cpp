// TThread and the hidden window that runs synchronised calls on the main thread.
#include "foundation/program/Thread.h"

#include <windows.h>

#include "foundation/runtime/PendingException.h"

namespace {

constexpr UINT kSyncMessage = 0x8FFF;
constexpr UINT kDestroyMessage = 0x8FFE;
const char kWindowClass[] = "TThrdWnd";

HWND gThreadWindow = nullptr;
int gThreadWindowUsers = 0;
const DWORD gMainThreadId = GetCurrentThreadId();

}  // namespace

struct TThreadWindowAccess {
    // The method runs inside a window procedure (or for it): its exception stays on the main thread, stored
    // for the message loop, which reports it; the worker goes on.
    static void RunSync(TThread* t) {
        GuardCallback([t] {
            if (t->syncMethod_) t->syncMethod_();
        });
    }
};

namespace {

LRESULT CALLBACK ThreadWndProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == kSyncMessage) {
        TThreadWindowAccess::RunSync(reinterpret_cast<TThread*>(lp));
        return 0;
    }
    if (msg == kDestroyMessage) {
        DestroyWindow(wnd);
        if (gThreadWindow == wnd) gThreadWindow = nullptr;
        return 0;
    }
    return DefWindowProcA(wnd, msg, wp, lp);
}

}  // namespace

uint32_t MainThreadId() {
    return gMainThreadId;
}

void AddThreadWindowRef() {
    if (gThreadWindowUsers == 0 || !gThreadWindow) {
        HINSTANCE inst = GetModuleHandleA(nullptr);
        WNDCLASSA wc{};
        if (GetClassInfoA(inst, kWindowClass, &wc) && wc.lpfnWndProc != ThreadWndProc)
            UnregisterClassA(kWindowClass, inst);
        if (!GetClassInfoA(inst, kWindowClass, &wc)) {
            wc = WNDCLASSA{};
            wc.lpfnWndProc = ThreadWndProc;
            wc.hInstance = inst;
            wc.lpszClassName = kWindowClass;
            RegisterClassA(&wc);
        }
        if (!gThreadWindow) gThreadWindow = CreateWindowExA(0, kWindowClass, "", 0, 0, 0, 0, 0, nullptr, nullptr, inst, nullptr);
    }
    ++gThreadWindowUsers;
}

void ReleaseThreadWindowRef() {
    if (--gThreadWindowUsers == 0 && gThreadWindow) PostMessageA(gThreadWindow, kDestroyMessage, 0, 0);
}

TThread::TThread() {
    AddThreadWindowRef();
}

// The OS thread is created suspended and let go only here, after the derived object exists.
void TThread::Launch(bool createSuspended) {
    suspended_ = createSuspended;
    DWORD id = 0;
    handle_ = CreateThread(nullptr, 0, ThreadEntry, this, CREATE_SUSPENDED, &id);
    threadId_ = id;
    if (!createSuspended) ResumeThread(handle_);
}

unsigned long __stdcall TThread::ThreadEntry(void* param) {
    auto* t = static_cast<TThread*>(param);
    try {
        t->Execute();
    } catch (...) {
        // A worker's failure ends the worker, never the process.
    }
    const bool freeIt = t->freeOnTerminate_;
    const int32_t result = t->returnValue_;
    t->finished_ = true;
    t->DoTerminate();
    if (freeIt) delete t;
    return static_cast<unsigned long>(result);
}

void TThread::DoTerminate() {
    if (OnTerminate) Synchronize([this] { OnTerminate(this); });
}

void TThread::Synchronize(std::function<void()> method) {
    syncMethod_ = std::move(method);
    if (GetCurrentThreadId() == gMainThreadId)
        TThreadWindowAccess::RunSync(this);
    else
        SendMessageA(gThreadWindow, kSyncMessage, 0, reinterpret_cast<LPARAM>(this));
    syncMethod_ = nullptr;
}

void TThread::Suspend() {
    suspended_ = true;
    SuspendThread(handle_);
}

void TThread::Resume() {
    if (ResumeThread(handle_) == 1) suspended_ = false;
}

uint32_t TThread::WaitFor() {
    HANDLE h = handle_;
    if (GetCurrentThreadId() == gMainThreadId) {
        for (;;) {
            DWORD r = MsgWaitForMultipleObjects(1, &h, FALSE, INFINITE, QS_SENDMESSAGE);
            if (r != WAIT_OBJECT_0 + 1) break;
            MSG msg;
            PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
        }
    } else
        WaitForSingleObject(h, INFINITE);
    DWORD code = 0;
    GetExitCodeThread(h, &code);
    return code;
}

void TThread::Free() {
    if (handle_ && !finished_ && !suspended_) {
        Terminate();
        WaitFor();
    }
    delete this;
}

TThread::~TThread() {
    if (handle_) CloseHandle(handle_);
    ReleaseThreadWindowRef();
}
