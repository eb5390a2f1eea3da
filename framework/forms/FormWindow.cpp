// TForm: the window: its parameters by border style and icons, creation (MDI children through the
// frame's client), the MDI client, the window messages, painting and showing.
#include <windows.h>

#include <algorithm>

#include "framework/application/App.h"
#include "framework/base/ControlCanvas.h"
#include "framework/forms/CurrentScreen.h"
#include "framework/forms/Form.h"
#include "framework/forms/FormInternal.h"
#include "framework/forms/FormMenu.h"
#include "framework/base/UtilityWindow.h"
#include "framework/base/WndProcObject.h"
#include "graphics/Brush.h"

namespace {

// Sets the bits for the length of a scope and clears them again, also when an exception passes.
class TFlagScope {
public:
    TFlagScope(uint8_t& flags, uint8_t bits) : flags_(flags), bits_(bits) { flags_ |= bits_; }
    ~TFlagScope() { flags_ &= static_cast<uint8_t>(~bits_); }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    uint8_t& flags_;
    uint8_t bits_;
};

HICON ApplicationIcon() {
    TApp* app = Application();
    return app ? app->Icon() : nullptr;
}

bool IsColorMessage(uint32_t message) {
    return (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) ||
           (message >= RM_CTLCOLORMSGBOX && message <= RM_CTLCOLORSTATIC);
}

}  // namespace

// ---------------------------------------------------------------- window parameters

// An MDI child always has a frame it can be sized with. Dialog and tool frames offer no minimising
// or maximising, and a dialog frame no menu bar and no icon.
void TForm::FillWindowParams(TWindowParams& params) {
    TScrollingWinControl::FillWindowParams(params);
    const bool topLevel = !Parent() && !ParentWindow();
    if (topLevel) {
        params.parentWindow = ApplicationWindow();
        params.style &= 0xBFFCFFFFu;  // no WS_CHILD, WS_GROUP, WS_TABSTOP
    }
    params.windowClass.style = CS_DBLCLKS;
    TFormBorderStyle style = borderStyle_;
    if (formStyle_ == fsMDIChild && (style == bsNone || style == bsDialog)) style = bsSizeable;
    TBorderIcons icons = borderIcons_;
    switch (style) {
        case bsNone:
            if (topLevel) params.style |= WS_POPUP;
            icons = 0;
            break;
        case bsSingle:
        case bsToolWindow: params.style |= WS_CAPTION; break;
        case bsSizeable:
        case bsSizeToolWin: params.style |= WS_CAPTION | WS_THICKFRAME; break;
        case bsDialog:
            params.style |= WS_POPUP | WS_CAPTION;
            params.exStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
            params.windowClass.style = CS_DBLCLKS | CS_SAVEBITS | CS_BYTEALIGNWINDOW;
            icons &= biSystemMenu | biHelp;
            break;
    }
    if (style == bsToolWindow || style == bsSizeToolWin) {
        params.exStyle |= WS_EX_TOOLWINDOW;
        icons &= biSystemMenu;
    }
    if (style == bsDialog || style == bsToolWindow || style == bsSizeToolWin) {
        windowState_ = wsNormal;
    } else {
        if (formStyle_ != fsMDIChild || (icons & biSystemMenu)) {
            if (icons & biMinimize) params.style |= WS_MINIMIZEBOX;
            if (icons & biMaximize) params.style |= WS_MAXIMIZEBOX;
        }
        if (windowState_ == wsMinimized) {
            params.style |= WS_MINIMIZE;
        } else if (windowState_ == wsMaximized) {
            params.style |= WS_MAXIMIZE;
        }
    }
    if (icons & biSystemMenu) params.style |= WS_SYSMENU;
    if (icons & biHelp) params.exStyle |= WS_EX_CONTEXTHELP;
    if (formStyle_ == fsMDIChild) {
        params.windowClass.lpfnWndProc = reinterpret_cast<void*>(&DefMDIChildProcA);
        if (Visible()) params.style |= WS_VISIBLE;
    }
}

// An MDI child's window is made by the main form's MDI client; without an MDI frame it gets none.
void TForm::CreateWindowHandle(const TWindowParams& params) {
    if (formStyle_ != fsMDIChild || Parent() || ParentWindow()) {
        TScrollingWinControl::CreateWindowHandle(params);
        return;
    }
    TForm* frame = AppMainForm();
    if (!frame || frame == this || frame->FormStyle() != fsMDIForm || !frame->ClientHandle()) return;
    MDICREATESTRUCTA create = {};
    create.szClass = params.className;
    create.szTitle = params.caption;
    create.hOwner = params.windowClass.hInstance;
    create.x = params.x;
    create.y = params.y;
    create.cx = params.width;
    create.cy = params.height;
    create.style = params.style;
    create.lParam = reinterpret_cast<LPARAM>(params.param);
    // The first message binds the window to this form, so Handle follows by itself.
    SendMessageA(frame->ClientHandle(), WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create));
    if (HandleAllocated()) formFlags_ |= kMDIWindow;
}

void TForm::CreateWnd() {
    TScrollingWinControl::CreateWnd();
    if (!HandleAllocated()) return;
    if (borderStyle_ != bsDialog) {
        HICON icon = icon_ ? icon_ : ApplicationIcon();
        SendMessageA(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    }
    if (formStyle_ == fsStayOnTop)
        SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (formStyle_ == fsMDIForm) CreateMDIClient();
}

void TForm::CreateMDIClient() {
    CLIENTCREATESTRUCT create = {};
    create.hWindowMenu = nullptr;
    create.idFirstChild = 0xFF00;
    RECT client = {};
    ::GetClientRect(Handle(), &client);
    clientHandle_ = CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr,
                                    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_GROUP | WS_TABSTOP |
                                        MDIS_ALLCHILDSTYLES,
                                    0, 0, client.right, client.bottom, Handle(), nullptr, GetModuleHandleA(nullptr),
                                    &create);
    if (!clientHandle_) return;
    if (!clientProc_) clientProc_ = CreateMethodProcedure<&TForm::ClientWndProc>(this);
    clientDefProc_ = reinterpret_cast<void*>(
        SetWindowLongPtrA(clientHandle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(clientProc_)));
}

// The client shows the form's background, and lets the mouse through to the form where it shows
// nothing, so the form's own controls under it can be reached.
void TForm::ClientWndProc(TMessage& m) {
    const HWND client = clientHandle_;
    if (!client || !clientDefProc_) return;
    if (m.msg == WM_ERASEBKGND) {
        RECT r = {};
        ::GetClientRect(client, &r);
        FillRect(reinterpret_cast<HDC>(m.wParam), &r, Brush().RequireHandle());
        m.result = 1;
        return;
    }
    m.result = CallWindowProcA(reinterpret_cast<WNDPROC>(clientDefProc_), client, m.msg, m.wParam, m.lParam);
    if (m.msg == WM_NCHITTEST && m.result == HTCLIENT) m.result = HTTRANSPARENT;
}

void TForm::DestroyWindowHandle() {
    if ((formFlags_ & kMDIWindow) && HandleAllocated()) {
        TForm* frame = AppMainForm();
        const HWND client = frame ? frame->ClientHandle() : nullptr;
        if (client && IsChild(client, Handle()))
            SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(Handle()), 0);
    }
    TScrollingWinControl::DestroyWindowHandle();
    formFlags_ &= static_cast<uint8_t>(~kMDIWindow);
    clientHandle_ = nullptr;
}

// Without a window the client area is what the frame of the window to come leaves; a minimised
// window reports the client area of its restored size.
TRect TForm::GetClientRect() {
    const bool iconic = HandleAllocated() && IsIconic(Handle());
    if (HandleAllocated() && !iconic) return TScrollingWinControl::GetClientRect();
    int32_t width = Width();
    int32_t height = Height();
    RECT frame = {};
    DWORD style = 0;
    DWORD exStyle = 0;
    if (iconic) {
        WINDOWPLACEMENT placement = {};
        placement.length = sizeof placement;
        GetWindowPlacement(Handle(), &placement);
        width = placement.rcNormalPosition.right - placement.rcNormalPosition.left;
        height = placement.rcNormalPosition.bottom - placement.rcNormalPosition.top;
        style = static_cast<DWORD>(GetWindowLongA(Handle(), GWL_STYLE));
        exStyle = static_cast<DWORD>(GetWindowLongA(Handle(), GWL_EXSTYLE));
    } else {
        TWindowParams params;
        const TWindowState state = windowState_;
        FillWindowParams(params);
        windowState_ = state;
        style = params.style;
        exStyle = params.exStyle;
    }
    const bool menuBar = FormMenu() && borderStyle_ != bsDialog && formStyle_ != fsMDIChild;
    AdjustWindowRectEx(&frame, style & ~static_cast<DWORD>(WS_MINIMIZE | WS_MAXIMIZE), menuBar, exStyle);
    width -= frame.right - frame.left;
    height -= frame.bottom - frame.top;
    return {0, 0, width > 0 ? width : 0, height > 0 ? height : 0};
}

// The MDI client takes what the aligned children leave, below them in the z-order. Its pixels move with it: a band
// growing or shrinking above the documents repaints only the strip it uncovers, not the whole document area.
void TForm::AlignControls(TControl* control, TRect rect) {
    TScrollingWinControl::AlignControls(control, rect);
    if (!clientHandle_) return;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = GetControl(i);
        if (!c->Visible()) continue;
        switch (c->Align()) {
            case alTop: rect.top = std::max(rect.top, c->Top() + c->Height()); break;
            case alBottom: rect.bottom = std::min(rect.bottom, c->Top()); break;
            case alLeft: rect.left = std::max(rect.left, c->Left() + c->Width()); break;
            case alRight: rect.right = std::min(rect.right, c->Left()); break;
            default: break;
        }
    }
    // A realignment that leaves the client where it is (a child re-aligned at its own place) asks the window server
    // nothing: an empty move still costs it four round trips.
    const int width = std::max(rect.Width(), 0), height = std::max(rect.Height(), 0);
    RECT now{};
    if (GetWindowRect(clientHandle_, &now)) MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&now), 2);
    if (now.right > now.left && now.left == rect.left && now.top == rect.top && now.right - now.left == width &&
        now.bottom - now.top == height && !GetWindow(clientHandle_, GW_HWNDNEXT))
        return;
    SetWindowPos(clientHandle_, HWND_BOTTOM, rect.left, rect.top, width, height, SWP_NOACTIVATE);
}

// ---------------------------------------------------------------- messages

// While focus messages are off the form ignores activation and focus. The form's own focus passes on
// to the control that should have it.
void TForm::WindowProcedure(TMessage& m) {
    switch (m.msg) {
        case WM_ACTIVATE:
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            if (!FocusMessagesEnabled()) return;
            if (m.msg == WM_SETFOCUS) {
                HWND target = nullptr;
                if (formStyle_ == fsMDIForm) {
                    if (TForm* child = GetActiveMDIChild()) target = child->Handle();
                } else if (activeControl_ && activeControl_ != this) {
                    target = activeControl_->Handle();
                }
                if (target) {
                    ::SetFocus(target);
                    return;
                }
            }
            break;
    }
    TScrollingWinControl::WindowProcedure(m);
}

void TForm::Dispatch(TMessage& m) {
    switch (m.msg) {
        case WM_NCCREATE: WMNCCreate(m); return;
        case WM_DESTROY: WMDestroy(m); return;
        case WM_NCDESTROY:
            TScrollingWinControl::Dispatch(m);
            clientHandle_ = nullptr;
            formFlags_ &= static_cast<uint8_t>(~kMDIWindow);
            return;
        case WM_COMMAND:
            if (m.lParam == 0) {
                IFormMenu* menu = FormMenu();
                if (menu && menu->DispatchMenuCommand(LOWORD(m.wParam))) return;
            }
            break;
        case WM_INITMENUPOPUP:
            if (IFormMenu* menu = FormMenu()) menu->PreparePopup(reinterpret_cast<HMENU>(m.wParam));
            return;
        case WM_ACTIVATE:
            if (formStyle_ == fsMDIForm) break;
            SetActive(LOWORD(m.wParam) != WA_INACTIVE);
            return;
        case WM_NCACTIVATE:
            if (KeepCaptionActive()) m.wParam = 1;
            break;
        case WM_SIZE: WMSize(m); return;
        case WM_CLOSE: Close(); return;
        case WM_QUERYENDSESSION: m.result = CloseQuery() ? 1 : 0; return;
        case WM_SYSCOMMAND:
            if ((m.wParam & 0xFFF0) == SC_MINIMIZE && AppMainForm() == this) {
                Application()->Minimize();
                return;
            }
            break;
        case WM_SHOWWINDOW: WMShowWindow(m); return;
        case WM_ENTERMENULOOP: SendCancelMode(nullptr); break;
        case WM_PAINT:
            if (HandleAllocated() && IsIconic(Handle())) {
                WMPaintIconic(m);
                return;
            }
            break;
        case FM_MENUCHANGED:
            RefreshMDIMenu();
            SetMenu(menu_);
            return;
        case FM_APPSYSCOMMAND: FMAppSysCommand(m); return;
        case FM_ACTIVATE: Activate(); return;
        case FM_DEACTIVATE: Deactivate(); return;
        case FM_RELEASE: delete this; return;
        case FM_SHOWINGCHANGED: FMShowingChanged(m); return;
        case FM_DIALOGKEY: FMDialogKey(m); return;
        case FM_COLORCHANGED:
            TScrollingWinControl::Dispatch(m);
            if (canvas_) canvas_->Brush().SetColor(Color());
            return;
        case FM_FONTCHANGED:
            TScrollingWinControl::Dispatch(m);
            if (canvas_) canvas_->AssignFont(&Font());
            return;
    }
    TScrollingWinControl::Dispatch(m);
}

// An MDI frame hands its messages to the frame procedure, except WM_SIZE: the frame places its
// client itself (AlignControls). Colour messages still go to the child they colour.
void TForm::DefaultHandler(TMessage& m) {
    if (clientHandle_ && HandleAllocated() && !IsColorMessage(m.msg)) {
        if (m.msg == WM_SIZE) {
            m.result = DefWindowProcA(Handle(), m.msg, m.wParam, m.lParam);
        } else {
            m.result = DefFrameProcA(Handle(), clientHandle_, m.msg, m.wParam, m.lParam);
        }
        return;
    }
    TScrollingWinControl::DefaultHandler(m);
}

// A dialog frame keeps only moving and closing in its system menu; other frames grey what their
// border icons leave out.
void TForm::WMNCCreate(TMessage& m) {
    TScrollingWinControl::Dispatch(m);
    SetMenu(menu_);
    if (borderStyle_ == bsNone || !(borderIcons_ & biSystemMenu) || formStyle_ == fsMDIChild) return;
    HMENU system = GetSystemMenu(Handle(), FALSE);
    if (!system) return;
    if (borderStyle_ == bsDialog) {
        DeleteMenu(system, SC_TASKLIST, MF_BYCOMMAND);
        DeleteMenu(system, 7, MF_BYPOSITION);
        DeleteMenu(system, 5, MF_BYPOSITION);
        DeleteMenu(system, SC_MAXIMIZE, MF_BYCOMMAND);
        DeleteMenu(system, SC_MINIMIZE, MF_BYCOMMAND);
        DeleteMenu(system, SC_SIZE, MF_BYCOMMAND);
        DeleteMenu(system, SC_RESTORE, MF_BYCOMMAND);
    } else {
        if (!(borderIcons_ & biMinimize)) EnableMenuItem(system, SC_MINIMIZE, MF_BYCOMMAND | MF_GRAYED);
        if (!(borderIcons_ & biMaximize)) EnableMenuItem(system, SC_MAXIMIZE, MF_BYCOMMAND | MF_GRAYED);
    }
}

void TForm::WMDestroy(TMessage& m) {
    if (HandleAllocated()) SendMessageA(Handle(), WM_SETICON, ICON_BIG, 0);
    if (IFormMenu* menu = FormMenu(); menu && formStyle_ != fsMDIChild) {
        if (HandleAllocated()) ::SetMenu(Handle(), nullptr);
        menu->SetMenuWindow(nullptr);
    }
    TScrollingWinControl::Dispatch(m);
}

void TForm::WMSize(TMessage& m) {
    TScrollingWinControl::Dispatch(m);
    switch (m.wParam) {
        case SIZE_RESTORED: windowState_ = wsNormal; break;
        case SIZE_MINIMIZED: windowState_ = wsMinimized; break;
        case SIZE_MAXIMIZED: windowState_ = wsMaximized; break;
        default: break;
    }
    if (m.wParam == SIZE_MAXIMIZED) RenewFrameTitle();
    CalcAutoRange();
}

// When the owner window hides (the application minimises), the form remembers how it was shown and
// shows itself that way again when the owner comes back.
void TForm::WMShowWindow(TMessage& m) {
    if (m.lParam == SW_PARENTCLOSING) {
        const HWND h = Handle();
        rememberedState_ = IsIconic(h) ? 2 : IsZoomed(h) ? 3 : 1;
    } else if (m.lParam == SW_PARENTOPENING && rememberedState_ != 0) {
        static const int kCommands[] = {SW_SHOWNOACTIVATE, SW_SHOWMINNOACTIVE, SW_SHOWMAXIMIZED};
        ShowWindow(Handle(), kCommands[rememberedState_ - 1]);
        rememberedState_ = 0;
        return;
    }
    DefaultHandler(m);
}

void TForm::WMPaintIconic(TMessage&) {
    PAINTSTRUCT ps = {};
    HDC dc = BeginPaint(Handle(), &ps);
    if (!dc) return;
    if (HICON icon = icon_ ? icon_ : ApplicationIcon()) DrawIcon(dc, 0, 0, icon);
    EndPaint(Handle(), &ps);
}

// A system key of an MDI child or of a form without a menu bar opens the main form's menu instead.
void TForm::FMAppSysCommand(TMessage& m) {
    m.result = 0;
    if (formStyle_ != fsMDIChild && menu_) return;
    SendCancelMode(nullptr);
    const auto* system = reinterpret_cast<const TMessage*>(m.lParam);
    if (system && SendAppMessage(FM_APPSYSCOMMAND, system->wParam, system->lParam) != 0) m.result = 1;
}

// ---------------------------------------------------------------- painting

void TForm::PaintWindow(HDC dc) {
    TCanvasPaintScope scope(*canvas_, dc);
    Paint();
}

void TForm::Paint() {
    if (OnPaint) OnPaint(this);
}

// ---------------------------------------------------------------- showing

// A form centred on the screen is centred once; a modal form hides without activating anything (its
// loop activates the window that was active before). Any other form that hides while active hands
// the activation to the next window of the program, so the activation does not leave the program.
void TForm::FMShowingChanged(TMessage&) {
    if (!HandleAllocated()) return;
    UpdateAppVisible();
    TFlagScope changing(formFlags_, kShowingChange);
    const HWND h = Handle();
    if (Showing()) {
        if (formFlags_ & kMDIWindow) {
            if (!IsWindowVisible(h))
                SetWindowPos(h, nullptr, 0, 0, 0, 0,
                             SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            const LPARAM size = MAKELPARAM(Width(), Height());
            if (windowState_ == wsMaximized) {
                DefMDIChildProcA(h, WM_SIZE, SIZE_MAXIMIZED, size);
            } else {
                DefMDIChildProcA(h, WM_SIZE, SIZE_RESTORED, size);
                DefMDIChildProcA(h, WM_CHILDACTIVATE, 0, 0);
            }
            return;
        }
        if (position_ == poScreenCenter) {
            const TPoint32 origin = ScreenOrigin();
            SetBounds((ScreenWidth() - Width()) / 2 + origin.x, (ScreenHeight() - Height()) / 2 + origin.y, Width(),
                      Height());
        }
        if (stayTopmost_) {
            SetWindowPos(h, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        } else {
            static const int kCommands[] = {SW_SHOWNORMAL, SW_SHOWMINNOACTIVE, SW_SHOWMAXIMIZED};
            ShowWindow(h, kCommands[windowState_ <= wsMaximized ? windowState_ : wsNormal]);
        }
        if (position_ == poScreenCenter) position_ = poDesigned;
        return;
    }
    const UINT hide = SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    if (formFlags_ & kModal) {
        SetWindowPos(h, nullptr, 0, 0, 0, 0, hide);
    } else if (GetActiveWindow() == h && !IsIconic(h)) {
        if (HWND next = FindWindowToActivate(h)) {
            SetWindowPos(h, nullptr, 0, 0, 0, 0, hide);
            SetActiveWindow(next);
        } else {
            ShowWindow(h, SW_HIDE);
        }
    } else {
        ShowWindow(h, SW_HIDE);
    }
}

void TForm::SetUnicodeCaption(const std::wstring& caption) {
    unicodeCaption_ = caption;
    if (!HandleAllocated() || caption.empty()) return;
    const auto text = reinterpret_cast<LPARAM>(caption.c_str());
    if (formFlags_ & kMDIWindow)
        DefMDIChildProcW(Handle(), WM_SETTEXT, 0, text);
    else
        DefWindowProcW(Handle(), WM_SETTEXT, 0, text);
    RenewFrameTitle();
}

// The system makes a maximised child's frame title "frame - [child]" from the child's text read through its 8-bit
// procedure, which loses a name outside the code page: the bracketed part is put right afterwards.
void TForm::RenewFrameTitle() {
    if (unicodeCaption_.empty() || !(formFlags_ & kMDIWindow) || !HandleAllocated() || !IsZoomed(Handle())) return;
    const HWND frame = GetParent(GetParent(Handle()));
    std::wstring title(1024, L'\0');
    title.resize(static_cast<size_t>(std::max(0, InternalGetWindowText(frame, title.data(), 1024))));
    const size_t open = title.rfind(L" - [");
    if (open == std::wstring::npos || title.back() != L']') return;
    title = title.substr(0, open + 4) + unicodeCaption_ + L"]";
    DefWindowProcW(frame, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(title.c_str()));
}

std::wstring TForm::UnicodeCaption() const {
    if (!HandleAllocated()) return {};
    // The length through the 8-bit procedure would count the code page's bytes: a bound of its own instead.
    std::wstring text(1024, L'\0');
    text.resize(static_cast<size_t>(std::max(0, InternalGetWindowText(Handle(), text.data(), 1024))));
    return text;
}
