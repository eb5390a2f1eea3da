// TWinControl: the window itself: its class and creation, destruction with the text kept, showing
// and hiding, the bounds that follow the window, z-order, and the window procedure's entry.
#include <windows.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "foundation/List.h"
#include "foundation/runtime/PendingException.h"
#include "foundation/program/Thread.h"
#include "framework/base/ControlInternal.h"
#include "framework/base/ControlServices.h"
#include "framework/base/WinControl.h"
#include "framework/base/WindowClass.h"
#include "framework/base/WndProcObject.h"
#include "graphics/BitmapCanvas.h"
#include "graphics/Font.h"

// The two convert by bit_cast, field for field.
static_assert(sizeof(TWindowClassA) == sizeof(WNDCLASSA), "TWindowClassA has the layout of WNDCLASSA");
// Equal size alone would not show that the fields stand in the same places, and a shifted field
// would send a wrong pointer to RegisterClass without any error from the compiler.
static_assert(offsetof(TWindowClassA, lpfnWndProc) == offsetof(WNDCLASSA, lpfnWndProc) &&
                  offsetof(TWindowClassA, cbWndExtra) == offsetof(WNDCLASSA, cbWndExtra) &&
                  offsetof(TWindowClassA, hInstance) == offsetof(WNDCLASSA, hInstance) &&
                  offsetof(TWindowClassA, hbrBackground) == offsetof(WNDCLASSA, hbrBackground) &&
                  offsetof(TWindowClassA, lpszClassName) == offsetof(WNDCLASSA, lpszClassName),
              "TWindowClassA has the layout of WNDCLASSA");

namespace {

// Clears the control being created when the creation ends, also when no message arrived to bind it.
class TCreatingScope {
public:
    // Must surround the CreateWindowExA call: the first message arrives inside that call, and
    // InitialWindowProcedure learns from this setting which control it belongs to.
    explicit TCreatingScope(TWinControl* control) { SetCreatingControl(control); }
    ~TCreatingScope() { SetCreatingControl(nullptr); }
    TCreatingScope(const TCreatingScope&) = delete;
    TCreatingScope& operator=(const TCreatingScope&) = delete;
};

}  // namespace

// Describes a plain child window from the control's current state. Nothing is created here, and
// the caption points into text_, so text_ must not change until the window exists.
void TWinControl::FillWindowParams(TWindowParams& params) {
    params = TWindowParams();
    params.caption = text_.c_str();
    params.style = WS_CHILD | WS_CLIPSIBLINGS;
    // WS_EX_CONTROLPARENT lets dialog keyboard navigation enter the container's children, and
    // WS_CLIPCHILDREN keeps the container from painting over their windows.
    if (ControlStyle() & csAcceptsControls) {
        params.style |= WS_CLIPCHILDREN;
        params.exStyle |= WS_EX_CONTROLPARENT;
    }
    if (!Enabled()) params.style |= WS_DISABLED;
    if (tabStop_) params.style |= WS_TABSTOP;
    params.x = Left();
    params.y = Top();
    params.width = Width();
    params.height = Height();
    // The parent's handle is read as it is and not created on demand. GetHandle therefore makes
    // the parent's window before this one.
    params.parentWindow = Parent() ? Parent()->handle_ : parentWindow_;
    params.windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    params.windowClass.lpfnWndProc = reinterpret_cast<void*>(&DefWindowProcA);
    params.windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    params.windowClass.hInstance = GetModuleHandleA(nullptr);
    const std::string& name = ClassName();
    // A name too long for the buffer is cut, with one byte kept for the terminator.
    const size_t n = std::min(name.size(), sizeof params.className - 1);
    std::memcpy(params.className, name.data(), n);
    params.className[n] = '\0';
}

// Bases the window class on an existing Windows class. Its window procedure comes along in the
// copied structure, and CreateWnd later keeps it as defWndProc_, where DefaultHandler sends what
// the control does not handle.
void TWinControl::CreateSubClass(TWindowParams& params, const char* windowsClassName) {
    const HINSTANCE instance = params.windowClass.hInstance;
    WNDCLASSA found = {};
    // The class is looked up in the program's module, then among the system classes, then under
    // the instance in params. If none has it, params stays as it was.
    if (!GetClassInfoA(GetModuleHandleA(nullptr), windowsClassName, &found) &&
        !GetClassInfoA(nullptr, windowsClassName, &found) && !GetClassInfoA(instance, windowsClassName, &found))
        return;
    params.windowClass = std::bit_cast<TWindowClassA>(found);
    // The copied structure carries the instance of the class it came from, while the new class
    // must be registered and created under our own instance.
    params.windowClass.hInstance = instance;
    params.windowClass.style = (params.windowClass.style & ~0x40E0u) | CS_VREDRAW | CS_HREDRAW;
}

// No menu or identifier is passed, so a child window starts with identifier 0 and
// BindCreatedWindow can give it its handle instead.
void TWinControl::CreateWindowHandle(const TWindowParams& params) {
    HWND window = CreateWindowExA(params.exStyle, params.className, params.caption, params.style, params.x, params.y,
                                  params.width, params.height, params.parentWindow, nullptr,
                                  params.windowClass.hInstance, params.param);
    // The first message bound the window already; a creation that failed leaves no handle.
    handle_ = window;
}

// The class is registered under the framework's initial procedure, which binds each new window to
// the control being created on its first message.
void TWinControl::CreateWnd() {
    TWindowParams params;
    FillWindowParams(params);
    // Saved before the procedure in the class is replaced; otherwise the original behaviour of a
    // subclassed control would be lost.
    defWndProc_ = params.windowClass.lpfnWndProc;
    WNDCLASSA cls = std::bit_cast<WNDCLASSA>(params.windowClass);
    cls.lpfnWndProc = reinterpret_cast<WNDPROC>(&InitialWindowProcedure);
    cls.lpszClassName = params.className;
    // A failed registration leaves handle_ null, which is how the callers learn that no window was
    // made.
    if (!EnsureWindowClass(cls)) return;
    {
        TCreatingScope creating(this);
        CreateWindowHandle(params);
    }
    if (!handle_) return;
    // From here on the window holds the text, passed to it as the caption. DestroyWnd fetches it
    // back before the window goes.
    text_.clear();
    UpdateBounds();
    Perform(WM_SETFONT, reinterpret_cast<uintptr_t>(Font().RequireHandle()), 1);
}

// Runs for the first message of a new window, before CreateWindowExA has returned. It replaces the
// window's procedure with the control's own, so later messages come straight to the control, and
// then delivers this first message there so that it is not lost.
intptr_t TWinControl::BindCreatedWindow(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    handle_ = window;
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procObject_));
    // The handle becomes the identifier, which lets ReflectionTarget find the child for
    // owner-drawn items. Windows without WS_CHILD and children that already have an identifier are
    // left alone.
    if ((GetWindowLongA(window, GWL_STYLE) & WS_CHILD) && GetWindowLongPtrA(window, GWLP_ID) == 0)
        SetWindowLongPtrA(window, GWLP_ID, reinterpret_cast<LONG_PTR>(window));
    SetControlProperty(window, this);
    return CallWindowProcA(reinterpret_cast<WNDPROC>(procObject_), window, message, wParam, lParam);
}

// With a parent, the new window goes behind the window of the next windowed sibling that has one,
// so the windows keep the order of the windowed list. A new window starts on top of its siblings, so
// one with no such sibling (children made in order) is already where it belongs: a move there would
// cost each child of a dialog another round of window messages.
void TWinControl::CreateHandle() {
    if (handle_) return;
    CreateWnd();
    if (!handle_) return;
    SetControlProperty(handle_, this);
    if (TWinControl* parent = Parent()) {
        HWND after = HWND_TOP;
        // The search starts one place above this control in the list. If the control is not in the
        // list, the index -1 gives a start of 0 and the loop does not run. With A, B, C in the
        // list and only B missing its window, B finds C and goes directly behind it.
        for (int i = parent->WindowedIndexOf(this) + 1; i > 0 && i < parent->WindowedCount(); ++i) {
            if (HWND sibling = parent->Windowed(i)->handle_) {
                after = sibling;
                break;
            }
        }
        if (after != HWND_TOP || GetWindow(handle_, GW_HWNDPREV))
            SetWindowPos(handle_, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

HWND TWinControl::GetHandle() {
    if (!handle_) {
        // The parent's window must exist first, since FillWindowParams only reads its handle. If
        // making it also made this window, CreateHandle returns at once.
        if (Parent()) Parent()->GetHandle();
        CreateHandle();
    }
    return handle_;
}

void TWinControl::DestroyWindowHandle() {
    if (handle_) DestroyWindow(handle_);
    handle_ = nullptr;
    showing_ = false;
}

void TWinControl::DestroyWnd() {
    if (!handle_) return;
    // The text has to be read while the window still exists. It is put back into text_ after the
    // destruction, so a window created later starts with the same caption.
    std::string text = GetCaption();
    // Cached canvas contexts are released first, because a device context must not outlive the
    // window it was taken from.
    if (const auto& release = Answers<TControlServices>().releaseCanvasContexts) release();
    DestroyWindowHandle();
    text_ = std::move(text);
}

void TWinControl::DestroyHandle() {
    if (!handle_) return;
    // Children go first, so each can save its text through its own DestroyWnd; destroying the
    // parent's window directly would take theirs along. The index is checked again because a
    // destruction may shorten the list.
    for (int i = WindowedCount(); i-- > 0;) {
        if (i < WindowedCount()) Windowed(i)->DestroyHandle();
    }
    DestroyWnd();
}

void TWinControl::RecreateWnd() {
    if (handle_) Perform(FM_RECREATEWND, 0, 0);
}

void TWinControl::FMRecreateWnd(TMessage&) {
    // Noted before the window goes, since destroying it loses the focus.
    const bool hadFocus = handle_ && GetFocus() == handle_;
    DestroyHandle();
    // Makes the window again only if the control should be showing now. Otherwise handle_ stays
    // null and the window is made when it is next needed.
    UpdateControlState();
    if (hadFocus && handle_) ::SetFocus(handle_);
}

// Places a control without a parent control inside a plain window. The call does nothing when the
// control has a Parent.
void TWinControl::SetParentWindow(HWND window) {
    if (Parent() || window == parentWindow_) return;
    // Only a move from one window to another keeps the existing window. When either side is null
    // it is destroyed, and UpdateControlState makes a new one if a parent window is given.
    if (handle_ && parentWindow_ && window) {
        ::SetParent(handle_, window);
        // The window starts afresh with its keyboard cues, since it now belongs to another window
        // tree.
        SendMessageA(handle_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_INITIALIZE, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
    } else {
        DestroyHandle();
    }
    parentWindow_ = window;
    UpdateControlState();
}

// Brings the window in line with Visible, creating it and the windows of its children on the way.
// A hidden control does not descend to its children: their windows disappear with it.
void TWinControl::UpdateShowing() {
    const bool showing = Visible() && !(ControlState() & csReadingState);
    if (showing) {
        if (!handle_) CreateHandle();
        // The children are handled before this window is shown, so they appear together with it
        // and not one after another.
        for (int i = 0; i < WindowedCount(); ++i) Windowed(i)->UpdateShowing();
    }
    if (handle_ && showing_ != showing) {
        // Set before the message is sent, because FMShowingChanged reads it to choose between
        // showing and hiding.
        showing_ = showing;
        Perform(FM_SHOWINGCHANGED, 0, 0);
    }
}

// Acts only when each ancestor is showing and the topmost control is a form or sits in a given
// parent window. Below a hidden ancestor nothing happens yet; UpdateShowing reaches this control
// when that ancestor is shown.
void TWinControl::UpdateControlState() {
    const TWinControl* top = this;
    while (top->Parent()) {
        top = top->Parent();
        if (!top->showing_) return;
    }
    if (const_cast<TWinControl*>(top)->FormHost() || top->parentWindow_) UpdateShowing();
}

void TWinControl::FMShowingChanged(TMessage&) {
    if (!handle_) return;
    const UINT flags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
    SetWindowPos(handle_, nullptr, 0, 0, 0, 0, flags | (showing_ ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

// ---------------------------------------------------------------- bounds

void TWinControl::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    if (left == Left() && top == Top() && width == Width() && height == Height()) return;
    if (handle_ && !IsIconic(handle_)) {
        // The new bounds are not stored here: Windows answers with WM_WINDOWPOSCHANGED, and
        // UpdateBounds stores what the window really got, which may differ from the request.
        SetWindowPos(handle_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        StoreBounds(left, top, width, height);
        if (handle_) {
            WINDOWPLACEMENT placement = {};
            placement.length = sizeof placement;
            GetWindowPlacement(handle_, &placement);
            // A minimized window keeps its icon state; only the rectangle it returns to is
            // changed. It holds edges and not sizes, so left 10 with width 100 gives right 110.
            placement.rcNormalPosition = {left, top, left + width, top + height};
            SetWindowPlacement(handle_, &placement);
        }
    }
    RequestAlign();
}

// Reads the bounds back from the window into the control. For a minimized window the restored
// rectangle is used, so the small size of the icon is not stored as the control's own.
void TWinControl::UpdateBounds() {
    if (!handle_) return;
    RECT r;
    if (IsIconic(handle_)) {
        WINDOWPLACEMENT placement = {};
        placement.length = sizeof placement;
        GetWindowPlacement(handle_, &placement);
        r = placement.rcNormalPosition;
    } else {
        GetWindowRect(handle_, &r);
        if (GetWindowLongA(handle_, GWL_STYLE) & WS_CHILD) {
            if (HWND parent = GetParent(handle_)) {
                // A child's bounds count from its parent's client corner. The rectangle is
                // converted as two points: with that corner at (100, 100) on the screen, (110,
                // 120) to (210, 170) becomes left 10, top 20, width 100, height 50.
                MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
            }
        }
    }
    StoreBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

TPoint32 TWinControl::GetClientOrigin() {
    if (!handle_) return TControl::GetClientOrigin();
    POINT p = {0, 0};
    ::ClientToScreen(handle_, &p);
    return {p.x, p.y};
}

TRect TWinControl::GetClientRect() {
    if (!handle_) return TControl::GetClientRect();
    RECT r = {};
    ::GetClientRect(handle_, &r);
    return {r.left, r.top, r.right, r.bottom};
}

HDC TWinControl::GetDeviceContext(HWND& window) {
    // Makes the window if needed and hands it back to the caller, because ReleaseDC needs the
    // window as well as the context.
    window = GetHandle();
    return window ? GetDC(window) : nullptr;
}

// A visible window moves its children's windows itself (ScrollWindow); otherwise each windowed child
// moves its own. Windowless children and children without a window change their position directly.
void TWinControl::ScrollBy(int32_t dx, int32_t dy) {
    const bool visible = handle_ && IsWindowVisible(handle_);
    if (visible) ScrollWindow(handle_, dx, dy, nullptr, nullptr);
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = GetControl(i);
        auto* w = dynamic_cast<TWinControl*>(c);
        if (w && w->handle_) {
            if (!visible)
                SetWindowPos(w->handle_, nullptr, c->Left() + dx, c->Top() + dy, 0, 0,
                             SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
        } else {
            c->StoreBounds(c->Left() + dx, c->Top() + dy, c->Width(), c->Height());
        }
    }
    Realign();
}

// The position counts all children, windowless ones first, so their number is subtracted and the
// rest clamped. With 2 windowless and 3 windowed children, position 3 is index 1 and position 0
// becomes index 0.
void TWinControl::SetZOrderPosition(int position) {
    TWinControl* parent = Parent();
    if (!parent) return;
    const int count = parent->WindowedCount();
    const int current = parent->WindowedIndexOf(this);
    if (current < 0 || count == 0) return;
    int index = std::clamp(position - parent->WindowlessCount(), 0, count - 1);
    // The list is changed before the neighbour is looked up, so that index + 1 already names the
    // sibling that belongs directly above.
    if (index != current) parent->windowed_->Move(current, index);
    if (!handle_) return;
    // The first index is the bottom of the z-order and the last is the top. A single windowed
    // child matches the first test.
    HWND after = index == 0 ? HWND_BOTTOM : index == count - 1 ? HWND_TOP : parent->Windowed(index + 1)->handle_;
    SetWindowPos(handle_, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TWinControl::SetZOrder(bool top) {
    if (TWinControl* parent = Parent()) {
        SetZOrderPosition(top ? parent->ControlCount() - 1 : parent->WindowlessCount());
    } else if (handle_) {
        SetWindowPos(handle_, top ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

// ---------------------------------------------------------------- entry and capture

// The window procedure object calls this. Nothing of the control is touched after WindowProc, since
// a handler may have freed it.
void TWinControl::MainWndProc(TMessage& message) {
    try {
        const TWndMethod proc = WindowProc();
        proc(message);
    } catch (...) {
        // An exception must not pass through the Windows code that called the window procedure, so
        // it is kept here as pending.
        StorePendingException();
    }
    // Contexts are given back after each message, also after one that threw.
    if (const auto& release = Answers<TControlServices>().releaseCanvasContexts) release();
    TBitmapCanvas::ReleaseAllContexts();
}

void CaptureMouse(TWinControl* control) {
    if (!control) return;
    if (HWND window = control->GetHandle()) SetCapture(window);
    if (const auto& registerEsc = Answers<TControlServices>().registerEscKey) registerEsc();
}

void TWinControl::ReleaseMouseCapture() {
    // Capture held by another window is left untouched, and so is the Esc registration.
    if (!handle_ || GetCapture() != handle_) return;
    ReleaseCapture();
    if (const auto& unregister = Answers<TControlServices>().unregisterEscKey) unregister();
}

TWinControl* FindWindowControl(TPoint32 screenPoint) {
    HWND window = WindowFromPoint(POINT{screenPoint.x, screenPoint.y});
    // Windows of other threads and programs are ruled out before their handles are looked up.
    if (!window || GetWindowThreadProcessId(window, nullptr) != MainThreadId()) return nullptr;
    // The window under the point may be an inner part of a control, such as the edit field of a
    // combo box, so the search climbs until a window belongs to a control.
    for (; window; window = GetParent(window)) {
        if (TWinControl* control = FindControl(window)) return control;
    }
    return nullptr;
}

TControl* FindControlAtPos(TPoint32 screenPoint, bool allowDisabled) {
    TWinControl* windowed = FindWindowControl(screenPoint);
    if (!windowed) return nullptr;
    const TPoint32 p = windowed->ScreenToClient(screenPoint);
    if (TControl* child = windowed->ControlAtPos(p, allowDisabled)) return child;
    if (allowDisabled) {
        // WindowFromPoint passes over disabled windows and yields the one behind, so disabled
        // children are looked for by their bounds, the topmost first. The right and bottom edges
        // are outside: a child at left 10 with width 20 covers 10 to 29.
        for (int i = windowed->WindowedCount(); i-- > 0;) {
            TWinControl* c = windowed->Windowed(i);
            const TRect r = c->GetBoundsRect();
            if (!c->Enabled() && p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) return c;
        }
    }
    return windowed;
}
