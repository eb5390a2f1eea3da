// The main window's window: creation with its marker, timers, clipboard-viewer link and drive watch; the
// message handlers of hot keys, sizing, full screen, the clipboard chain and dropped files.
#include <windows.h>
// after <windows.h>
#include <dbt.h>
#include <shellapi.h>

#include "app/CommandWiring.h"
#include "commands/CommandManager.h"
#include "commands/hotkeys/HotKeyInstall.h"
#include "commands/hotkeys/HotKeyManager.h"
#include "app/DocumentsBridge.h"
#include "app/IdleWork.h"
#include "app/InstanceHandOver.h"
#include "app/MainForm.h"
#include "app/RunningInstance.h"
#include "app/ShellState.h"
#include "app/StatusBar.h"
#include "foundation/settings/Options.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/interaction/UserActivity.h"
#include "framework/application/App.h"
#include "framework/forms/CurrentScreen.h"
#include "framework/DesktopUtils.h"
#include "framework/FrameworkMessages.h"
#include "framework/interaction/DragObject.h"
#include "framework/base/WndProcObject.h"
#include "framework/menus/Menu.h"

namespace {

constexpr uint32_t kDropFilesFlag = 0x1;  // of the "Edit" flags
constexpr uint32_t kFsKeepMenu = 0x1;
constexpr uint32_t kFsKeepTaskbar = 0x80;
constexpr uint32_t kLongOperation = 0x4000;
constexpr uint32_t kCancelRequest = 0x8000;
constexpr LRESULT kBroadcastQueryDeny = 0x424D5144;

using TRegisterNotification = HDEVNOTIFY(WINAPI*)(HANDLE, LPVOID, DWORD);
using TUnregisterNotification = BOOL(WINAPI*)(HDEVNOTIFY);

void* RegisterDriveNotification(HWND window, void* filter) {
    if (Answers<TDriveWatchTestHooks>().registerNotification)
        return Answers<TDriveWatchTestHooks>().registerNotification(window, filter);
    auto reg = reinterpret_cast<TRegisterNotification>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "RegisterDeviceNotificationA")));
    return reg ? reg(window, filter, DEVICE_NOTIFY_WINDOW_HANDLE) : nullptr;
}

void UnregisterDriveNotification(void* notification) {
    if (Answers<TDriveWatchTestHooks>().unregisterNotification) {
        Answers<TDriveWatchTestHooks>().unregisterNotification(notification);
        return;
    }
    auto unreg = reinterpret_cast<TUnregisterNotification>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "UnregisterDeviceNotification")));
    if (unreg) unreg(static_cast<HDEVNOTIFY>(notification));
}

// The documents and commands of a request of another instance.
bool OpenFromInstance(const std::string& path) {
    return OpenDocumentFile(path);
}
void ExecuteFromInstance(int32_t id) {
    RunShellCommand(id);
}
bool ActiveDocumentBusy() {
    return false;
}

}  // namespace

void TMainForm::CreateWindowHandle(const TWindowParams& params) {
    TForm::CreateWindowHandle(params);
    if (!HandleAllocated()) return;
    SetPropA(Handle(), kInstanceMarker, reinterpret_cast<HANDLE>(1));
    FollowDropOption();
    StartMainTimers(Handle());
    // The system sends WM_DRAWCLIPBOARD at once on joining: that one is ours, not a change of the clipboard.
    viewerLink_.Join(Handle());
    WatchProgramDrive();
}

void TMainForm::FollowDropOption() {
    if (HandleAllocated()) DragAcceptFiles(Handle(), (Options().optionFlags & kDropFilesFlag) != 0);
}

// In portable mode the program's own file is held open so that the removal of its drive is announced.
void TMainForm::WatchProgramDrive() {
    if (!ShellState().runsFromRemovableDrive) return;
    HANDLE file = CreateFileW(WideFileName(ProgramFile()).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DEV_BROADCAST_HANDLE filter = {};
    filter.dbch_size = sizeof filter;
    filter.dbch_devicetype = DBT_DEVTYP_HANDLE;
    filter.dbch_handle = file;
    programFile_ = file;
    deviceNotify_ = RegisterDriveNotification(Handle(), &filter);
}

void TMainForm::ReleaseWindowLinks() {
    if (deviceNotify_) {
        UnregisterDriveNotification(deviceNotify_);
        deviceNotify_ = nullptr;
    }
    if (programFile_) {
        CloseHandle(static_cast<HANDLE>(programFile_));
        programFile_ = nullptr;
    }
    if (HandleAllocated()) {
        StopMainTimers(Handle());
        DragAcceptFiles(Handle(), FALSE);
        viewerLink_.Leave();
        RemovePropA(Handle(), kInstanceMarker);
    }
}

void TMainForm::DestroyWindowHandle() {
    ReleaseWindowLinks();
    TForm::DestroyWindowHandle();
}

void TMainForm::WindowProcedure(TMessage& m) {
    switch (m.msg) {
        case WM_DRAWITEM:
        case WM_MEASUREITEM:
            // Menu items (control type 1) are the menu's to measure and paint.
            if (mainMenu_ && m.lParam && *reinterpret_cast<const UINT*>(m.lParam) == ODT_MENU &&
                MenuOwnerDrawMessage(*mainMenu_, m, Handle()))
                return;
            break;
        case WM_MENUCHAR:
            if (mainMenu_ &&
                mainMenu_->MenuChar(reinterpret_cast<HMENU>(m.lParam), LOWORD(m.wParam), HIWORD(m.wParam), m.result))
                return;
            break;
        case WM_MENUSELECT: WMMenuSelect(m); break;
        case WM_NCPAINT:
        case WM_NCACTIVATE:
            TForm::WindowProcedure(m);
            PaintMenuBarGaps();
            return;
        case WM_DEVICECHANGE:
            WMDeviceChange(m);
            if (m.result != 0) return;
            break;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
        case WM_SYSCHAR:
            // Keys the hot-key manager acts on never reach the menu bar or the system.
            if (HotKeyMessage(m)) return;
            break;
        case RM_KEYDOWN:
        case RM_SYSKEYDOWN:
        case RM_SYSCHAR:
            // The message loop offers the MDI client's keys here. With no document open the client has the focus,
            // and the keys it would swallow are the program's hot keys (Ctrl+N, Ctrl+O). Keys sent to this window
            // itself come back as the messages above, so they are not offered twice.
            if (ClientHandle() && GetFocus() == ClientHandle() && HotKeyMessage(m)) return;
            break;
        default: break;
    }
    TForm::WindowProcedure(m);
}

// Wine paints the menu bar's empty part in the system menu colour whatever background the menu names, so the bar
// would show two colours beside its own-drawn items: the part no item covers is filled with the menu's brush.
void TMainForm::PaintMenuBarGaps() {
    HMENU menu = GetMenu(Handle());
    MENUINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = MIM_BACKGROUND;
    if (!menu || !GetMenuInfo(menu, &info) || !info.hbrBack) return;
    MENUBARINFO bar = {};
    bar.cbSize = sizeof bar;
    if (!GetMenuBarInfo(Handle(), OBJID_MENU, 0, &bar) || IsRectEmpty(&bar.rcBar)) return;
    struct TRegion {
        HRGN handle;
        ~TRegion() { DeleteObject(handle); }
    } gaps{CreateRectRgnIndirect(&bar.rcBar)};
    const int count = GetMenuItemCount(menu);
    for (int i = 1; i <= count; ++i) {
        MENUBARINFO item = {};
        item.cbSize = sizeof item;
        if (!GetMenuBarInfo(Handle(), OBJID_MENU, i, &item)) continue;
        TRegion covered{CreateRectRgnIndirect(&item.rcBar)};
        CombineRgn(gaps.handle, gaps.handle, covered.handle, RGN_DIFF);
    }
    RECT window;
    GetWindowRect(Handle(), &window);
    OffsetRgn(gaps.handle, -window.left, -window.top);
    struct TWindowDc {
        HWND window;
        HDC dc;
        ~TWindowDc() { ReleaseDC(window, dc); }
    } paint{Handle(), GetWindowDC(Handle())};
    FillRgn(paint.dc, gaps.handle, info.hbrBack);
}

void TMainForm::Dispatch(TMessage& m) {
    switch (m.msg) {
        case WM_ACTIVATEAPP: WMActivateApp(m); return;
        case WM_WINDOWPOSCHANGING: WMWindowPosChanging(m); return;
        case WM_WINDOWPOSCHANGED: WMWindowPosChanged(m); return;
        case WM_GETMINMAXINFO: WMGetMinMaxInfo(m); return;
        case WM_HOTKEY: WMHotKey(m); return;
        case WM_TIMER: WMTimer(m); return;
        case WM_DRAWCLIPBOARD: WMDrawClipboard(m); return;
        case WM_CHANGECBCHAIN: WMChangeCBChain(m); return;
        case WM_DROPFILES: WMDropFiles(m); return;
        case WM_QUERYENDSESSION: WMQueryEndSession(m); return;
        case kSingleInstanceMessage: {
            TInstanceReceiver receiver = ApplicationInstanceReceiver();
            receiver.documentCount = OpenDocumentCount;
            receiver.activeDocumentBusy = ActiveDocumentBusy;
            receiver.openFile = OpenFromInstance;
            receiver.executeCommand = ExecuteFromInstance;
            m.result = HandleSingleInstanceRequest(receiver, m.wParam, m.lParam);
            return;
        }
        case kStartupDoneMessage: WMStartupDone(m); return;
        case WM_SYSCOLORCHANGE:
        case WM_FONTCHANGE:
            // Colours and fonts show through the bars and menus: they are drawn again at the next refresh.
            RequestUIUpdate();
            break;
        default: break;
    }
    TForm::Dispatch(m);
}

// A highlighted menu command that cannot run says why on the status bar; another item, or the menu closing,
// gives the bar its sections back.
void TMainForm::WMMenuSelect(const TMessage& m) {
    TStatusBar* bar = MainStatusBar();
    if (!bar) return;
    const UINT flags = HIWORD(m.wParam);
    std::string reason;
    if (mainMenu_ && m.lParam && !(flags & MF_POPUP) && (flags & (MF_GRAYED | MF_DISABLED)))
        if (TMenuItem* item = mainMenu_->FindItem(LOWORD(m.wParam), TMenu::fkCommand); item && item->Tag() > 0)
            reason = CommandManager().UnavailableText(item->Tag());
    if (!reason.empty())
        bar->SetMessage(smMessage, reason);
    else if (bar->MessageMode == smMessage)
        bar->SetMessage(smSections, {});
}

// The drive the program runs from: a removal query closes the program when it can, else refuses; a completed
// removal closes it without saving anything.
void TMainForm::WMDeviceChange(TMessage& m) {
    TShellState& state = ShellState();
    if (!deviceNotify_ || state.closingForDriveRemoval || !m.lParam) return;
    const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(m.lParam);
    if (header->dbch_devicetype != DBT_DEVTYP_HANDLE) return;
    if (m.wParam == DBT_DEVICEQUERYREMOVE) {
        if (CloseQuery()) {
            state.closingForDriveRemoval = true;
            Close();
        } else {
            m.result = kBroadcastQueryDeny;
        }
    } else if (m.wParam == DBT_DEVICEREMOVECOMPLETE) {
        state.closingForDriveRemoval = true;
        state.programDriveGone = true;
        Close();
    }
}

// The system-wide hot keys belong to the program while it is active; another program gets them back.
void TMainForm::WMActivateApp(TMessage& m) {
    TForm::Dispatch(m);
    if (m.wParam) {
        RequestUIUpdate();
        if (!ShellState().startingUp) RegisterProgramHotKeys();
    } else {
        UnregisterProgramHotKeys();
    }
}

void TMainForm::WMWindowPosChanging(TMessage& m) {
    TForm::Dispatch(m);
    if (ProgramEnding() || InExceptionHandler()) return;
    auto* pos = reinterpret_cast<WINDOWPOS*>(m.lParam);
    if (pos && !(pos->flags & SWP_NOSIZE)) {
        if (pos->cx < minWidth_) pos->cx = minWidth_;
        if (pos->cy < minHeight_) pos->cy = minHeight_;
    }
}

// The screen is the tile of the monitor's size that holds the window's centre.
void TMainForm::WMWindowPosChanged(TMessage& m) {
    TForm::Dispatch(m);
    if (!HandleAllocated()) return;
    HMONITOR monitor = MonitorFromWindow(Handle(), MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (!monitor || !GetMonitorInfoA(monitor, &info)) return;
    const int32_t width = info.rcMonitor.right - info.rcMonitor.left;
    const int32_t height = info.rcMonitor.bottom - info.rcMonitor.top;
    RECT r;
    GetWindowRect(Handle(), &r);
    SetCurrentScreen(ScreenOriginFor({r.left, r.top, r.right, r.bottom}, width, height), width, height);
}

// Full screen and maximised: the frames (and the menu bar unless it stays) lie outside the screen.
void TMainForm::WMGetMinMaxInfo(TMessage& m) {
    TForm::Dispatch(m);
    if (!fullScreen_ || !HandleAllocated() || !IsZoomed(Handle())) return;
    auto* info = reinterpret_cast<MINMAXINFO*>(m.lParam);
    if (recomputeMaxSize_) {
        TFullScreenInput in;
        const TRect work = GetWorkArea();
        in.workArea = work;
        in.origin = ScreenOrigin();
        in.screenWidth = ScreenWidth();
        in.screenHeight = ScreenHeight();
        in.cxFrame = GetSystemMetrics(SM_CXFRAME);
        in.cyFrame = GetSystemMetrics(SM_CYFRAME);
        in.cyMenu = GetSystemMetrics(SM_CYMENU);
        in.keepTaskbar = (Options().view.fsGui & kFsKeepTaskbar) != 0;
        in.keepMenu = (Options().view.fsGui & kFsKeepMenu) != 0;
        if (const auto edge = Answers<TTaskbarTestHooks>().autoHideEdge) {
            in.autoHideTaskbar = edge(in.autoHideEdge);
        } else {
            APPBARDATA bar = {};
            bar.cbSize = sizeof bar;
            for (UINT e = ABE_LEFT; e <= ABE_BOTTOM && !in.autoHideTaskbar; ++e) {
                bar.uEdge = e;
                if (SHAppBarMessage(ABM_GETAUTOHIDEBAR, &bar)) {
                    in.autoHideTaskbar = true;
                    in.autoHideEdge = e;
                }
            }
        }
        savedMax_ = FullScreenMaxRect(in);
        recomputeMaxSize_ = false;
    }
    info->ptMaxPosition = {savedMax_.x, savedMax_.y};
    info->ptMaxSize = {savedMax_.width, savedMax_.height};
    if (info->ptMaxTrackSize.x < savedMax_.width) info->ptMaxTrackSize.x = savedMax_.width;
    if (info->ptMaxTrackSize.y < savedMax_.height) info->ptMaxTrackSize.y = savedMax_.height;
    m.result = 0;
}

// Esc (50) ends a long operation, a capture or a drag; any other identifier is a command.
void TMainForm::WMHotKey(TMessage& m) {
    const auto id = static_cast<int32_t>(m.wParam);
    if (id != kEscHotKey) {
        CommandManager().ExecuteCommand(id);
        return;
    }
    TShellState& state = ShellState();
    uint32_t& flags = CommandManager().Flags;
    if (((state.commandFlags | flags) & kLongOperation) && Application() && Application()->Active()) {
        if (state.commandFlags & kLongOperation) state.commandFlags |= kCancelRequest;
        if (flags & kLongOperation) flags |= kCancelRequest;
        HotKeyManager().UnregisterEscKey();
        return;
    }
    HWND capture = GetCapture();
    if (capture) {
        if (DragControl()) {
            CancelDrag();
        } else if (TWinControl* control = FindControl(capture)) {
            control->Perform(WM_CANCELMODE, 0, 0);
        }
    }
    HotKeyManager().UnregisterEscKey();  // the manager's record follows, so the next capture takes Esc again
    if (!capture) {
        keybd_event(VK_ESCAPE, 0, 0, 0);
        keybd_event(VK_ESCAPE, 0, KEYEVENTF_KEYUP, 0);
    }
}

void TMainForm::WMTimer(TMessage& m) {
    if (ShellState().startingUp) return;
    MainFormTimer(m.wParam);
}

void TMainForm::WMDrawClipboard(TMessage& m) {
    const bool ending = ProgramEnding() || InExceptionHandler();
    if (!ending && !viewerLink_.Joining()) {
        clipboardChanged_ = true;
        CommandManager().Flags |= cfClipboardChanged;
        MarkUserActivity();
        RequestUIUpdate();
    }
    viewerLink_.DrawClipboard(m.wParam, m.lParam);
}

// The missed change is taken as if it had been announced, but it is no user activity: the capture need not wait.
void TMainForm::CheckClipboardChain(uint32_t now) {
    if (!HandleAllocated() || !viewerLink_.RepairIfSilent(now)) return;
    clipboardChanged_ = true;
    CommandManager().Flags |= cfClipboardChanged;
    RequestUIUpdate();
}

void TMainForm::WMChangeCBChain(TMessage& m) {
    viewerLink_.ChainChanged(m.wParam, m.lParam);
}

void TMainForm::WMDropFiles(TMessage& m) {
    auto drop = reinterpret_cast<HDROP>(m.wParam);
    OpenDroppedDocuments(drop);
    DragFinish(drop);
}
