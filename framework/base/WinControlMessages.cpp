// TWinControl: the window procedure (focus, mouse routing to windowless children), the dispatch of
// its messages, the reflection of notifications to the child they concern, and the default handler.
#include <windows.h>

#include "framework/base/ControlInternal.h"
#include "framework/base/ControlServices.h"
#include "framework/interaction/EdgeSizing.h"
#include "framework/forms/FormHost.h"
#include "framework/Geometry.h"
#include "framework/base/UtilityWindow.h"
#include "framework/base/WinControl.h"
#include "framework/base/WndProcObject.h"
#include "framework/controls/LabelNameWindow.h"
#include "graphics/Brush.h"
#include "graphics/Font.h"
#include "graphics/GraphicsUnit.h"

namespace {

// Control identifiers travel as 32-bit values; a window handle is sign-extended back from them.
HWND HandleFromId(uintptr_t id) {
    // The identifier is cut to 32 bits, then widened with its sign. In a 64-bit build 0xFFFF1234
    // becomes 0xFFFFFFFFFFFF1234, while 0x00051234 keeps its value.
    return reinterpret_cast<HWND>(static_cast<intptr_t>(static_cast<int32_t>(static_cast<uint32_t>(id))));
}

}  // namespace

// A case that returns keeps the message from going further; a case that breaks hands it to
// TControl::WindowProcedure at the end. WM_NCHITTEST is the exception: it calls the inherited
// procedure first, because it only corrects the answer.
void TWinControl::WindowProcedure(TMessage& m) {
    switch (m.msg) {
        case WM_SETFOCUS:
            if (IFormHost* form = ParentFormHost(this)) {
                // The form can refuse the focus. The inherited handling is then skipped, so this
                // control does not react as if it had become the focused one.
                if (!form->SetFocusedControl(this)) return;
            }
            break;
        case WM_KILLFOCUS:
            // While csFocusing is set, the loss of focus stops here and the inherited handling
            // does not see it.
            if (ControlState() & csFocusing) return;
            break;
        case WM_CANCELMODE:
            if (handle_ && GetCapture() == handle_) {
                TControl* child = WindowlessCaptureControl();
                // A windowless child has no window to receive the cancel itself, so the window
                // that holds the capture for it passes the message on.
                if (child && child->Parent() == this) child->Perform(WM_CANCELMODE, 0, 0);
            }
            break;
        case WM_NCHITTEST:
            TControl::WindowProcedure(m);
            // lParam holds screen coordinates in this message, hence the conversion. A window that
            // reports itself transparent must still take the mouse where an enabled windowless
            // child lies, or that child would get no clicks.
            if (m.result == HTTRANSPARENT && ControlAtPos(ScreenToClient({PointX(m.lParam), PointY(m.lParam)}), false))
                m.result = HTCLIENT;
            return;
        default:
            if (m.msg >= WM_KEYFIRST && m.msg <= WM_KEYLAST) {
                // The service is optional: without it no control counts as dragged and keys go
                // their normal way. Keys for a control being dragged are dropped.
                const auto& dragged = Answers<TControlServices>().isBeingDragged;
                if (dragged && dragged(this)) return;
            } else if (m.msg >= WM_MOUSEFIRST && m.msg <= WM_MBUTTONDBLCLK) {
                // The range ends at WM_MBUTTONDBLCLK, so the wheel is not routed to children here.
                // Its lParam is in screen coordinates, and IsControlMouseMsg works in client
                // coordinates.
                if (IsControlMouseMsg(m)) return;
            }
            break;
    }
    TControl::WindowProcedure(m);
}

// Passes a mouse message to the windowless child it belongs to and reports whether one took it.
// With false, m is unchanged and the window handles the message itself.
bool TWinControl::IsControlMouseMsg(TMessage& m) {
    TControl* target = nullptr;
    const TPoint32 p = {PointX(m.lParam), PointY(m.lParam)};
    // Under capture the position does not matter: the capturing child gets the message even when
    // the mouse is outside it. If the window captured for itself, no target is set and the message
    // stays here.
    if (handle_ && GetCapture() == handle_) {
        TControl* child = WindowlessCaptureControl();
        if (child && child->Parent() == this) target = child;
    } else {
        target = ControlAtPos(p, false);
    }
    if (!target) return false;
    // The child gets the position relative to its own corner. A press at (30, 20) on a child with
    // Left 10 and Top 5 arrives as (20, 15).
    m.result = target->Perform(m.msg, m.wParam, PointParam(p.x - target->Left(), p.y - target->Top()));
    return true;
}

// Finds the topmost windowless child at a client position, or null. Windowed children are not
// considered, since Windows sends them their own messages.
TControl* TWinControl::ControlAtPos(TPoint32 point, bool allowDisabled) {
    // PaintControls draws from the first index to the last, so the last child lies on top and must
    // be asked first.
    for (int i = WindowlessCount(); i-- > 0;) {
        TControl* c = Windowless(i);
        const TPoint32 p = {WrapSub(point.x, c->Left()), WrapSub(point.y, c->Top())};
        if (!PointInRect(c->GetClientRect(), p)) continue;
        if (!c->Visible() || !(c->Enabled() || allowDisabled)) continue;
        // Being inside the rectangle is not enough: a child that answers FM_HITTEST with zero lets
        // the point through to the children below it.
        if (c->Perform(FM_HITTEST, 0, PointParam(p.x, p.y)) != 0) return c;
    }
    return nullptr;
}

// The window a notification names, when a control of ours carries it. By identifier (owner-drawn
// items): the identifier of a child window is its handle, and the window must be a child of this one,
// so that an identifier that merely equals some other window's handle reaches nobody.
TWinControl* TWinControl::ReflectionTarget(const TMessage& m) {
    switch (m.msg) {
        case WM_COMMAND:
        case WM_HSCROLL:
        case WM_VSCROLL:
        case WM_CHARTOITEM:
        case WM_VKEYTOITEM: return FindControl(reinterpret_cast<HWND>(m.lParam));
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(m.lParam);
            // The sender is named in the header, not in the parameters, so a null header leaves
            // nobody to reflect to.
            return header ? FindControl(header->hwndFrom) : nullptr;
        }
        case WM_COMPAREITEM:
        case WM_DELETEITEM:
        case WM_DRAWITEM:
        case WM_MEASUREITEM: {
            HWND child = HandleFromId(m.wParam);
            // A zero identifier, which owner-drawn menus send, names no child and is turned away
            // before IsChild is asked.
            return child && handle_ && IsChild(handle_, child) ? FindControl(child) : nullptr;
        }
        case WM_PARENTNOTIFY: {
            const UINT event = LOWORD(m.wParam);
            // Only for creation and destruction does lParam hold the child's handle. For the mouse
            // events it holds a cursor position, which must not be read as a handle.
            return event == WM_CREATE || event == WM_DESTROY ? FindControl(reinterpret_cast<HWND>(m.lParam)) : nullptr;
        }
    }
    return nullptr;
}

void TWinControl::Dispatch(TMessage& m) {
    switch (m.msg) {
        case WM_COMMAND:
        case WM_NOTIFY:
        case WM_HSCROLL:
        case WM_VSCROLL:
        case WM_COMPAREITEM:
        case WM_DELETEITEM:
        case WM_DRAWITEM:
        case WM_MEASUREITEM:
        case WM_CHARTOITEM:
        case WM_VKEYTOITEM:
        case WM_PARENTNOTIFY:
            if (TWinControl* target = ReflectionTarget(m)) {
                // The reflected number is the original one moved up by REFLECTED_BASE, so the
                // child can tell its own notification from one sent by its children. The child's
                // answer becomes the answer to the sender.
                m.result = target->Perform(REFLECTED_BASE + m.msg, m.wParam, m.lParam);
            } else {
                DefaultHandler(m);
            }
            return;
        // The edge sizing of side panes follows the normal mouse handling (its press is taken earlier,
        // in the window procedure of every control).
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP:
        case WM_CANCELMODE:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_CAPTURECHANGED: EdgeSizingDispatch(m); return;
        case FM_DRAG: FMDrag(m); return;
        case WM_PAINT: WMPaint(m); return;
        // A screen reader or automation is looking at the form: its labels give their controls names.
        case WM_GETOBJECT:
            // The name windows are made before the default handling answers the query, so that the
            // answer can already take them into account.
            MakeLabelNameWindows(this);
            DefaultHandler(m);
            return;
        case WM_ERASEBKGND: WMEraseBkgnd(m); return;
        // Windowless captions underline their accelerators by the window's keyboard cues: they are drawn again.
        case WM_UPDATEUISTATE:
            // The default handling changes the window's cue state, so it has to come before the
            // redraw that depends on it.
            DefaultHandler(m);
            for (int i = 0; i < WindowlessCount(); ++i) Windowless(i)->Invalidate();
            return;
        case WM_WINDOWPOSCHANGED:
            // DefWindowProc sends WM_SIZE and WM_MOVE from within this message. Updating first
            // means that their handlers already find the new bounds.
            UpdateBounds();
            DefaultHandler(m);
            return;
        case WM_SIZE:
            UpdateBounds();
            DefaultHandler(m);
            // Children are aligned last, once the stored bounds and the window class have both
            // taken the new size.
            Realign();
            return;
        case WM_MOVE:
            DefaultHandler(m);
            UpdateBounds();
            return;
        case WM_SETCURSOR: WMSetCursor(m); return;
        case WM_SYSCOLORCHANGE:
            SystemColorsChanged();
            NotifyControls(FM_SYSCOLORCHANGE);
            DefaultHandler(m);
            return;
        case WM_FONTCHANGE:
            Perform(FM_FONTCHANGE, 0, 0);
            DefaultHandler(m);
            return;
        case WM_QUERYNEWPALETTE:
            SetControlState(ControlState() | csPalette);
            m.result = PaletteChanged(true) ? 1 : 0;
            return;
        case WM_PALETTECHANGED: m.result = PaletteChanged(false) ? 1 : 0; return;
        case WM_DESTROY:
            // The property is removed only after the default handling, so the window can still be
            // traced to this control while that runs.
            DefaultHandler(m);
            if (handle_) RemoveControlProperty(handle_);
            return;
        case WM_NCDESTROY:
            DefaultHandler(m);
            // This is the last message of a window. The handle is cleared after DefaultHandler,
            // which needs it to reach the window class's procedure.
            handle_ = nullptr;
            showing_ = false;
            return;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: {
            // The key is copied first because a handler may change the message, and the keyboard
            // cues must follow the key that was really pressed.
            const auto key = static_cast<uint16_t>(m.wParam);
            TControlLifeGuard alive(this);
            if (!DoKeyDown(m)) DefaultHandler(m);
            // A key handler may free the control, for instance by closing its form, so the guard
            // is asked before a member is used again.
            if (alive.Alive()) UpdateKeyboardCues(key);
            return;
        }
        case WM_SYSCOMMAND: WMSysCommand(m); return;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            if (!DoKeyUp(m)) DefaultHandler(m);
            return;
        case WM_CHAR:
            if (!DoKeyPress(m)) DefaultHandler(m);
            return;
        case RM_KEYDOWN: RMKeyDown(m); return;
        case RM_KEYUP: RMKeyUp(m); return;
        case RM_CHAR: RMChar(m); return;
        case RM_SYSKEYDOWN: RMSysKeyDown(m); return;
        case RM_SYSCHAR: RMSysChar(m); return;
        case FM_ENTER:
            if (OnEnter) OnEnter(this);
            return;
        case FM_EXIT:
            if (OnExit) OnExit(this);
            return;
        case FM_VISIBLECHANGED:
            // The focus is moved away before UpdateControlState hides the window, while the
            // control still has its place in the form.
            if (!Visible() && Parent()) RemoveFocus(false);
            UpdateControlState();
            return;
        case FM_ENABLEDCHANGED:
            // Here too the focus leaves first; a window disabled while it holds the focus would
            // keep it and leave the keyboard dead.
            if (!Enabled() && Parent()) RemoveFocus(false);
            if (handle_) EnableWindow(handle_, Enabled());
            return;
        case FM_SHOWINGCHANGED: FMShowingChanged(m); return;
        case FM_RECREATEWND: FMRecreateWnd(m); return;
        case FM_INVALIDATE: FMInvalidate(m); return;
        case FM_COLORCHANGED:
            TControl::Dispatch(m);
            // The brush keeps its own copy of the colour for erasing and for the reflected colour
            // messages, so it has to follow each change before the children are told.
            brush_->SetColor(Color());
            NotifyControls(FM_PARENTCOLORCHANGED);
            return;
        case FM_FONTCHANGED:
            TControl::Dispatch(m);
            // Without a window there is nothing to tell: CreateWnd sends the current font when the
            // window is made.
            if (handle_) Perform(WM_SETFONT, reinterpret_cast<uintptr_t>(Font().RequireHandle()), 0);
            return;
        case FM_CURSORCHANGED: FMCursorChanged(m); return;
        case FM_CHANGED:
        case FM_CONTROLLISTCHANGE:
        case FM_CHILDKEY:
            if (TWinControl* parent = Parent()) {
                // These messages climb through the parent's WindowProc, so a parent with a
                // replaced window procedure sees them as well.
                const TWndMethod proc = parent->WindowProc();
                proc(m);
            }
            return;
        case FM_SYSCOLORCHANGE:
        case FM_DIALOGKEY:
        case FM_DIALOGCHAR:
        case FM_FOCUSCHANGED: Broadcast(m); return;
    }
    TControl::Dispatch(m);
}

// Colour messages go to the child they colour; a child answers its reflected colour message with its
// font and brush colours and its brush. Everything else goes to the window class's procedure.
void TWinControl::DefaultHandler(TMessage& m) {
    // Without a window there is no class procedure to call. This holds before creation and again
    // after WM_NCDESTROY.
    if (!handle_) {
        TControl::DefaultHandler(m);
        return;
    }
    if (m.msg >= WM_CTLCOLORMSGBOX && m.msg <= WM_CTLCOLORSTATIC) {
        if (TWinControl* child = FindControl(reinterpret_cast<HWND>(m.lParam))) {
            // The parent receives the colour message but the child knows its colours, so the
            // child's brush is returned to Windows. When no control is found, the message falls
            // through to the class procedure.
            m.result = child->Perform(REFLECTED_BASE + m.msg, m.wParam, m.lParam);
            return;
        }
    } else if (m.msg >= RM_CTLCOLORMSGBOX && m.msg <= RM_CTLCOLORSTATIC) {
        // This is the child's side of the exchange: the text and background colours are set on the
        // device context that came in wParam, and the brush handle is the answer.
        HDC dc = reinterpret_cast<HDC>(m.wParam);
        SetTextColor(dc, ResolveColor(Font().GetColor()));
        SetBkColor(dc, ResolveColor(brush_->GetColor()));
        m.result = reinterpret_cast<intptr_t>(brush_->RequireHandle());
        return;
    }
    m.result = CallWindowProcA(reinterpret_cast<WNDPROC>(defWndProc_), handle_, m.msg, m.wParam, m.lParam);
}

// Combines the edge sizing with the inherited handling of the same message. Each case fixes which
// of the two goes first; the guard is asked before the second one runs wherever the first may have
// freed the control.
void TWinControl::EdgeSizingDispatch(TMessage& m) {
    if (!EdgeSizingRecord()) {
        TControl::Dispatch(m);
        return;
    }
    TControlLifeGuard alive(this);
    switch (m.msg) {
        case WM_MOUSEMOVE:
            TControl::Dispatch(m);
            if (alive.Alive()) EdgeSizingMouseMove(this, m);
            return;
        case WM_LBUTTONUP:
            // This step has to come before the inherited handling of the release;
            // EdgeSizingMouseUp completes the work after it.
            EdgeSizingBeforeRelease(this);
            TControl::Dispatch(m);
            if (alive.Alive()) EdgeSizingMouseUp(this, m);
            return;
        case WM_CANCELMODE:
            TControl::Dispatch(m);
            if (alive.Alive()) EdgeSizingCancelMode(this);
            return;
        case WM_LBUTTONDBLCLK:
            EdgeSizingDoubleClick(this, m);
            if (alive.Alive()) TControl::Dispatch(m);
            return;
        case WM_RBUTTONDOWN:
            // A right press that the edge sizing takes for itself is not seen by the inherited
            // handling.
            if (!EdgeSizingRightDown(this)) TControl::Dispatch(m);
            return;
        case WM_CAPTURECHANGED:
            EdgeSizingCaptureChanged(this, m);
            if (alive.Alive()) TControl::Dispatch(m);
            return;
    }
}

void TWinControl::WMSetCursor(TMessage& m) {
    // Child windows pass this message up to their parents, with wParam still naming the child.
    // Only the cursor over this window itself is chosen here.
    if (reinterpret_cast<HWND>(m.wParam) == handle_) {
        // The hit code is signed and must be widened as 16 bits: 0xFFFE has to become -2, which is
        // HTERROR, and not 65534.
        const int hit = static_cast<int16_t>(LOWORD(m.lParam));
        if (hit == HTERROR) {
            // HTERROR with a button press means a click on a disabled window, as happens behind a
            // modal dialog. If the application's last active popup is not in front, the
            // application is brought forward.
            if (HIWORD(m.lParam) == WM_LBUTTONDOWN) {
                HWND app = ApplicationWindow();
                if (app && GetLastActivePopup(app) != GetForegroundWindow()) {
                    if (const auto& bring = Answers<TControlServices>().bringApplicationToFront) bring();
                }
            }
        } else if (hit == HTCLIENT) {
            int32_t cursor = Cursor();
            POINT p;
            GetCursorPos(&p);
            ::ScreenToClient(handle_, &p);
            if (TControl* child = ControlAtPos({p.x, p.y}, false)) {
                // A child set to kCursorNone has no cursor of its own and takes the one of this
                // window.
                if (child->Cursor() != kCursorNone) cursor = child->Cursor();
            }
            if (cursor != kCursorNone) {
                HCURSOR handle = nullptr;
                // When the lookup service is set, it alone decides. Without it only the arrow can
                // be loaded, and other cursors go to the default handling.
                if (const auto& lookup = Answers<TControlServices>().cursorHandle) {
                    handle = lookup(cursor);
                } else if (cursor == kCursorArrow) {
                    handle = LoadCursorA(nullptr, IDC_ARROW);
                }
                if (handle) {
                    ::SetCursor(handle);
                    // The answer 1 tells Windows that the cursor is set; otherwise the default
                    // handling could replace it.
                    m.result = 1;
                    return;
                }
            }
        }
    }
    DefaultHandler(m);
}

void TWinControl::FMCursorChanged(TMessage&) {
    // While a window of this thread has the mouse captured, the cursor is left alone.
    if (!handle_ || GetCapture()) return;
    POINT p;
    if (!GetCursorPos(&p)) return;
    // WM_SETCURSOR is simulated so that the new cursor shows without a mouse movement, but only
    // when the mouse is over this control itself and not over a child.
    if (FindControlAtPos({p.x, p.y}, false) == this)
        Perform(WM_SETCURSOR, reinterpret_cast<uintptr_t>(handle_), HTCLIENT);
}
