// TWinControl: painting the window and its windowless children, erasing the background, and
// invalidation.
#include <windows.h>

#include "framework/base/ControlInternal.h"
#include "framework/Geometry.h"
#include "framework/themes/Themes.h"
#include "framework/base/WinControl.h"
#include "graphics/Brush.h"
#include "graphics/Font.h"
#include "graphics/GdiScope.h"

namespace {

// BeginPaint and EndPaint as a pair, when the message brought no device context of its own.
class TPaintScope {
public:
    TPaintScope(HWND window, HDC given) : window_(window), dc_(given) {
        if (!dc_) {
            dc_ = BeginPaint(window_, &ps_);
            began_ = true;
        }
    }
    ~TPaintScope() {
        if (began_) EndPaint(window_, &ps_);
    }
    TPaintScope(const TPaintScope&) = delete;
    TPaintScope& operator=(const TPaintScope&) = delete;
    HDC dc() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
    PAINTSTRUCT ps_ = {};
    bool began_ = false;
};


}  // namespace

void TWinControl::WMPaint(TMessage& m) {
    if (ControlCount() == 0 && !customPaint_) {
        DefaultHandler(m);
        return;
    }
    PaintHandler(m);
}

// The opaque windowless children are clipped out first, so the control paints only what they leave;
// when they cover everything it does not paint at all. Then the children paint over it.
void TWinControl::PaintHandler(TMessage& m) {
    if (!handle_) return;
    TPaintScope paint(handle_, reinterpret_cast<HDC>(m.wParam));
    HDC dc = paint.dc();
    if (!dc) return;
    if (WindowlessCount() == 0) {
        PaintWindow(dc);
        RunAfterPaint(dc);
        return;
    }
    int clip = SIMPLEREGION;
    {
        TSavedDC saved(dc);
        for (int i = 0; i < WindowlessCount() && clip != NULLREGION; ++i) {
            TControl* c = Windowless(i);
            if (!c->Visible() || !(c->ControlStyle() & csOpaque)) continue;
            const TRect r = c->GetBoundsRect();
            ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
            // What is left is read from the clip box: ExcludeClipRect's own answer describes the
            // region before the window's visible area limits it (Wine answers COMPLEXREGION there).
            RECT box;
            clip = GetClipBox(dc, &box);
        }
        if (clip != NULLREGION) PaintWindow(dc);
    }
    PaintControls(dc, nullptr);
    if (clip != NULLREGION) RunAfterPaint(dc);
}

void TWinControl::RunAfterPaint(HDC dc) {
    for (TWinControl* c = this; c; c = c->Parent()) {
        if (c->AfterPaintHandler) c->AfterPaintHandler(this, dc);
    }
}

void TWinControl::PaintControls(HDC dc, TControl* first) {
    int start = first ? WindowlessIndexOf(first) : 0;
    if (start < 0) start = 0;
    for (int i = start; i < WindowlessCount(); ++i) {
        TControl* c = Windowless(i);
        if (!c->Visible()) continue;
        const TRect r = c->GetBoundsRect();
        if (!RectVisible(dc, AsRect(r))) continue;
        TSavedDC saved(dc);
        POINT origin;
        GetWindowOrgEx(dc, &origin);
        SetWindowOrgEx(dc, origin.x - c->Left(), origin.y - c->Top(), nullptr);
        IntersectClipRect(dc, 0, 0, c->Width(), c->Height());
        c->Perform(WM_PAINT, reinterpret_cast<uintptr_t>(dc), 0);
    }
}

void TWinControl::PaintWindow(HDC dc) {
    TMessage m;
    m.msg = WM_PAINT;
    m.wParam = reinterpret_cast<uintptr_t>(dc);
    DefaultHandler(m);
}

void TWinControl::RepaintAll() {
    Repaint();
    for (int i = 0; i < WindowedCount(); ++i) Windowed(i)->RepaintAll();
}

// With visual styles, a control that asks for it shows its parent's themed background; otherwise
// the brush fills the client area unless erasing is switched off. Either way the background counts
// as erased.
void TWinControl::WMEraseBkgnd(TMessage& m) {
    HDC dc = reinterpret_cast<HDC>(m.wParam);
    m.result = 1;
    if (!dc || !handle_) return;
    if (Parent() && (ControlStyle() & csParentBackground) && ThemeServices().IsEnabled()) {
        ThemeServices().PaintParentBackground(handle_, dc, nullptr, false, nullptr);
        return;
    }
    if (noErase_) return;
    const TRect r = GetClientRect();
    FillRect(dc, AsRect(r), brush_->RequireHandle());
}

void TWinControl::Invalidate() {
    Perform(FM_INVALIDATE, 0, 0);
}

// Windows Vista and later (every system this program runs on) show the parent's background through
// every themed child, so all children repaint with it.
void TWinControl::FMInvalidate(TMessage& m) {
    if (!handle_) return;
    if (TWinControl* parent = Parent()) parent->Perform(FM_INVALIDATE, 1, 0);
    if (m.wParam != 0) return;
    InvalidateRect(handle_, nullptr, !(ControlStyle() & csOpaque));
    if (ThemeServices().IsEnabled()) {
        for (int i = 0; i < ControlCount(); ++i) GetControl(i)->Invalidate();
    }
}

void TWinControl::Repaint() {
    Invalidate();
    Update();
}

void TWinControl::Update() {
    if (handle_) UpdateWindow(handle_);
}
