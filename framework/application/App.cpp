// TApp: life, the application window and its procedure, window hooks, topmost windows, minimising and
// restoring, and forgetting controls that are freed.
#include "framework/application/App.h"

#include <windows.h>

#include <exception>

#include "foundation/List.h"
#include "framework/application/AppInternal.h"
#include "framework/base/Control.h"
#include "framework/interaction/ControlInteraction.h"
#include "framework/base/ControlServices.h"
#include "framework/application/HintWindow.h"
#include "framework/themes/Themes.h"
#include "framework/base/UtilityWindow.h"
#include "framework/base/WinControl.h"
#include "framework/base/WindowClass.h"
#include "framework/base/WndProcObject.h"
#include "framework/menus/Menu.h"

namespace {

const char kAppClassName[] = "TApp";
// WS_POPUP | WS_CLIPSIBLINGS | WS_BORDER | WS_DLGFRAME | WS_SYSMENU | WS_MINIMIZEBOX.
constexpr DWORD kAppWindowStyle = 0x84CA0000;

TApp* gApplication = nullptr;

void RegisterAppClass() {
    WNDCLASSA cls = {};
    cls.lpfnWndProc = &DefWindowProcA;
    cls.hInstance = GetModuleHandleA(nullptr);
    cls.lpszClassName = kAppClassName;
    EnsureWindowClass(cls);
}

// The state of one topmost search. An exception inside the callback waits here until the
// enumeration is over.
struct TTopMostSearch {
    HWND owner;
    HWND mainWindow;
    bool includeHidden;
    TList* list;
    HWND stop = nullptr;
    std::exception_ptr error;
};

// The system lists topmost windows first: every owned topmost window comes before the first owned
// window that is not topmost, which ends the search and becomes the place to put the others behind.
BOOL CALLBACK TopMostProc(HWND window, LPARAM data) {
    auto* s = reinterpret_cast<TTopMostSearch*>(data);
    try {
        if (GetWindow(window, GW_OWNER) != s->owner) return TRUE;
        if (!(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST)) {
            s->stop = window;
            return FALSE;
        }
        if (s->includeHidden || (IsWindowVisible(window) && window != s->mainWindow)) s->list->Add(window);
        return TRUE;
    } catch (...) {
        s->error = std::current_exception();
        return FALSE;
    }
}

struct TTopWindowSearch {
    HWND skip;
    HWND found = nullptr;
};

BOOL CALLBACK TopWindowProc(HWND window, LPARAM data) {
    auto* s = reinterpret_cast<TTopWindowSearch*>(data);
    if (window == s->skip || !IsWindowVisible(window) || !IsWindowEnabled(window)) return TRUE;
    s->found = window;
    return FALSE;
}

}  // namespace

TApp* Application() {
    return gApplication;
}

void InitApplication() {
    if (!gApplication) new TApp();
}

void DoneApplication() {
    delete gApplication;
}

// ---------------------------------------------------------------- life

TApp::TApp() {
    topMostList_ = new TList();
    windowHooks_ = new TList();
    formList_ = new TList();
    activatedStack_ = new TList();
    RegisterAppClass();
    handle_ = CreateWindowExA(0, kAppClassName, "", kAppWindowStyle, 0, 0, 0, 0, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    if (handle_) {
        objectInstance_ = CreateMethodProcedure<&TApp::WindowProcedure>(this);
        SetWindowLongPtrA(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(objectInstance_));
    }
    hintWindow_ = new THintWindow(nullptr);
    if (!gApplication) {
        gApplication = this;
        SetApplicationWindow(handle_);
        InstallServices();
    }
}

TApp::~TApp() {
    active_ = false;
    CancelHint();
    StopHintTimer();
    delete hintWindow_;
    hintWindow_ = nullptr;
    if (gApplication == this) {
        RemoveServices();
        SetApplicationWindow(nullptr);
        gApplication = nullptr;
    }
    EnableTaskWindows(disabledWindows_);
    disabledWindows_ = nullptr;
    delete formList_;
    delete activatedStack_;
    if (handle_) {
        // The window must not call back into an object that is going.
        SetWindowLongPtrA(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProcA));
        DestroyWindow(handle_);
        handle_ = nullptr;
    }
    FreeMethodProcedure(objectInstance_);
    for (int i = 0; i < windowHooks_->Count(); ++i) delete static_cast<TWindowHook*>((*windowHooks_)[i]);
    delete windowHooks_;
    delete topMostList_;
}

// Only the process-wide application installs its answers, so they reach it through gApplication.
void TApp::InstallServices() {
    TControlServices s = Answers<TControlServices>();
    s.controlDestroyed = [](TControl* control) { gApplication->ControlDestroyed(control); };
    s.hintMouseMove = [](TControl* control, const TMessage& m) { gApplication->HintMouseMessage(control, m); };
    s.cursorHandle = [](int32_t index) { return gApplication->GetCursorHandle(index); };
    s.bringApplicationToFront = [] { gApplication->BringToFront(); };
    s.showPopupMenu = ShowControlPopupMenu;
    Install<TControlServices>(s);
    InstallControlInteraction();
}

void TApp::RemoveServices() {
    TControlServices s = Answers<TControlServices>();
    s.controlDestroyed = nullptr;
    s.hintMouseMove = nullptr;
    s.cursorHandle = nullptr;
    s.bringApplicationToFront = nullptr;
    s.showPopupMenu = nullptr;
    Install<TControlServices>(s);
    RemoveControlInteraction();
}

void TApp::SetIcon(HICON icon) {
    icon_ = icon;
    if (handle_) SendMessageA(handle_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
}

// A hint whose control goes is cancelled with it: a hint window left showing for a freed control
// would otherwise stay up, since every later step asks the (now missing) control first.
void TApp::ControlDestroyed(TControl* control) {
    if (!control) return;
    if (control == hintControl_) CancelHint();
    if (FormControl(mainForm_) == control) mainForm_ = nullptr;
    if (mouseControl_ == control) mouseControl_ = nullptr;
    if (activeControl_ == control) activeControl_ = nullptr;
    if (FormControl(activeForm_) == control) activeForm_ = nullptr;
    if (FormControl(activatedForm_) == control) activatedForm_ = nullptr;
    if (hintControl_ == control) hintControl_ = nullptr;
    if (hintWindow_ == control) hintWindow_ = nullptr;
}

// ---------------------------------------------------------------- the window procedure

void TApp::DefaultProcedure(TMessage& m) {
    m.result = DefWindowProcA(handle_, m.msg, m.wParam, m.lParam);
}

// The hooks see every message first. An exception goes to the window procedure object, which keeps it
// for the loop.
void TApp::WindowProcedure(TMessage& m) {
    m.result = 0;
    for (int i = 0; i < windowHooks_->Count(); ++i) {
        const auto* hook = static_cast<const TWindowHook*>((*windowHooks_)[i]);
        if (hook->proc(hook->data, m)) return;
    }
    switch (m.msg) {
        case WM_SETFOCUS:
            PostMessageA(handle_, FM_ENTER, 0, 0);
            DefaultProcedure(m);
            return;
        case WM_ENABLE:
            if (m.wParam) {
                RestoreTopMosts();
                TTaskWindow* list = disabledWindows_;
                disabledWindows_ = nullptr;
                EnableTaskWindows(list);
                DefaultProcedure(m);
            } else {
                DefaultProcedure(m);
                if (!disabledWindows_) {
                    disabledWindows_ = DisableTaskWindows(handle_);
                    NormalizeTopMosts(true);
                }
            }
            return;
        case WM_CLOSE:
            if (mainForm_) CloseForm(mainForm_);
            return;
        case WM_ERASEBKGND:
            m.result = DefWindowProcA(handle_, WM_ICONERASEBKGND, m.wParam, m.lParam);
            return;
        case WM_ENDSESSION:
            if (m.wParam) ExitProcess(0);
            return;
        case WM_ACTIVATEAPP:
            if (terminated_) return;
            DefaultProcedure(m);
            active_ = m.wParam != 0;
            if (active_) {
                RestoreTopMosts();
                PostMessageA(handle_, FM_ACTIVATE, 0, 0);
            } else {
                NormalizeTopMosts(false);
                PostMessageA(handle_, FM_DEACTIVATE, 0, 0);
            }
            return;
        case WM_CANCELMODE:
            if (TWinControl* main = FormControl(mainForm_)) main->Perform(WM_CANCELMODE, m.wParam, m.lParam);
            return;
        case WM_SYSCOMMAND:
            switch (m.wParam & 0xFFF0) {
                case SC_MINIMIZE: Minimize(); return;
                case SC_RESTORE: Restore(); return;
            }
            DefaultProcedure(m);
            return;
        case WM_THEMECHANGED:
            ThemeServices().ThemeChanged();
            return;
        case FM_APPSYSCOMMAND:
            AppSysCommand(m);
            return;
        case FM_ENTER:
            if (!IsIconic(handle_) && GetFocus() == handle_) FocusTopWindow();
            return;
        case FM_WINDOWHOOK:
            if (m.wParam == 0) {
                AddWindowHook(reinterpret_cast<const TWindowHook*>(m.lParam));
            } else {
                RemoveWindowHook(reinterpret_cast<const TWindowHook*>(m.lParam));
            }
            return;
    }
    if (m.msg >= WM_CTLCOLORMSGBOX && m.msg <= WM_CTLCOLORSTATIC) {
        m.result = SendMessageA(reinterpret_cast<HWND>(m.lParam), REFLECTED_BASE + m.msg, m.wParam, m.lParam);
        return;
    }
    DefaultProcedure(m);
}

// The system command of a form without a menu of its own (an MDI child, a dialog) runs on the main
// form's system menu; the focus moves there for the command and comes back, without the forms seeing
// the focus go and return.
void TApp::AppSysCommand(TMessage& m) {
    HWND main = FormWindow(mainForm_);
    if (!main || !IsWindowEnabled(main) || !IsWindowVisible(main)) return;
    const bool wasOn = FocusMessagesOn();
    EnableFocusMessages(false);
    struct TRestore {
        bool on;
        ~TRestore() { EnableFocusMessages(on); }
    } restore{wasOn};
    HWND previous = GetFocus();
    SetFocus(main);
    SendMessageA(main, WM_SYSCOMMAND, m.wParam, m.lParam);
    SetFocus(previous);
    m.result = 1;
}

// The application window keeps no focus of its own: it hands it to the top window of the application.
void TApp::FocusTopWindow() {
    TTopWindowSearch search;
    search.skip = handle_;
    EnumThreadWindows(GetCurrentThreadId(), &TopWindowProc, reinterpret_cast<LPARAM>(&search));
    if (search.found) SetFocus(search.found);
}

// ---------------------------------------------------------------- window hooks

void TApp::HookMainWindow(TWindowHookProc proc, void* data) {
    if (!proc || !handle_) return;
    TWindowHook hook{proc, data};
    SendMessageA(handle_, FM_WINDOWHOOK, 0, reinterpret_cast<LPARAM>(&hook));
}

void TApp::UnhookMainWindow(TWindowHookProc proc, void* data) {
    if (!proc || !handle_) return;
    TWindowHook hook{proc, data};
    SendMessageA(handle_, FM_WINDOWHOOK, 1, reinterpret_cast<LPARAM>(&hook));
}

// The record is copied: the caller's record lives only for the call.
void TApp::AddWindowHook(const TWindowHook* hook) {
    if (!hook || !hook->proc) return;
    windowHooks_->Add(new TWindowHook(*hook));
}

void TApp::RemoveWindowHook(const TWindowHook* hook) {
    if (!hook) return;
    for (int i = 0; i < windowHooks_->Count(); ++i) {
        auto* h = static_cast<TWindowHook*>((*windowHooks_)[i]);
        if (h->proc == hook->proc && h->data == hook->data) {
            windowHooks_->Delete(i);
            delete h;
            return;
        }
    }
}

// ---------------------------------------------------------------- topmost windows and visibility

void TApp::NormalizeTopMosts(bool includeHidden) {
    if (topMostLevel_ == 0 && handle_) {
        TTopMostSearch search;
        search.owner = handle_;
        search.mainWindow = FormWindow(mainForm_);
        search.includeHidden = includeHidden;
        search.list = topMostList_;
        EnumWindows(&TopMostProc, reinterpret_cast<LPARAM>(&search));
        if (search.error) std::rethrow_exception(search.error);
        HWND after = search.stop;
        if (!after || (GetWindowLongA(after, GWL_EXSTYLE) & WS_EX_TOPMOST)) after = HWND_NOTOPMOST;
        for (int i = 0; i < topMostList_->Count(); ++i) {
            SetWindowPos(static_cast<HWND>((*topMostList_)[i]), after, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    }
    ++topMostLevel_;
}

// A restore without a normalisation before it changes nothing.
void TApp::RestoreTopMosts() {
    if (topMostLevel_ == 0) return;
    if (--topMostLevel_ > 0) return;
    for (int i = topMostList_->Count(); i-- > 0;) {
        HWND window = static_cast<HWND>((*topMostList_)[i]);
        if (IsWindow(window))
            SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    topMostList_->Clear();
}

void TApp::UpdateVisible() {
    if (!handle_) return;
    bool anyVisible = false;
    for (int i = 0; i < formList_->Count() && !anyVisible; ++i) {
        anyVisible = FormControl(static_cast<TForm*>((*formList_)[i]))->Visible();
    }
    // Every form made or shown asks again; under Wine even a call that changes nothing costs a position pass.
    if ((IsWindowVisible(handle_) != FALSE) == anyVisible) return;
    const UINT flags = SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
    SetWindowPos(handle_, nullptr, 0, 0, 0, 0, flags | (anyVisible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

// ---------------------------------------------------------------- minimising and restoring

void TApp::Minimize() {
    if (!handle_ || IsIconic(handle_)) return;
    NormalizeTopMosts(true);
    SetActiveWindow(handle_);
    ShowWindowNoAnimation(handle_, SW_MINIMIZE);
}

void TApp::Restore() {
    if (!handle_ || !IsIconic(handle_)) return;
    SetActiveWindow(handle_);
    ShowWindowNoAnimation(handle_, SW_RESTORE);
    ShowHiddenMinimizedForm(mainForm_);
    RestoreTopMosts();
    if (activeControl_ && activeControl_->HandleAllocated()) SetFocus(activeControl_->Handle());
}

void TApp::BringToFront() {
    if (!handle_) return;
    HWND popup = GetLastActivePopup(handle_);
    if (popup && popup != handle_ && IsWindowVisible(popup) && IsWindowEnabled(popup)) SetForegroundWindow(popup);
}
