// TSpeedButton: tracking the press, and the face in its themed and classic looks.
#include "framework/own/SpeedButton.h"

#include <windows.h>

#include "framework/application/HintWindow.h"
#include "framework/themes/Themes.h"
#include "framework/base/WinControl.h"
#include "graphics/DrawUtils.h"
#include "graphics/GdiScope.h"

// Runs a push button without a window of its own: mouse events move state_ between up, pressed and
// latched, and Paint turns that state into a themed or classic face. MouseDown starts tracking,
// MouseMove follows the pointer in and out, and MouseUp ends it and fires the click. A latched
// button, with down_ set, keeps its face through all of this. mouseInControl_ carries the hover
// look and is set through the enter and leave messages.
const TClassInfo& TSpeedButton::StaticClass() {
    static const TClassInfo info("TSpeedButton", &TGraphicControl::StaticClass(), ClassCreator<TSpeedButton>());
    return info;
}

TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner) {
    SetControlStyle(csCaptureMouse | csOpaque | csDoubleClicks);
}

void TSpeedButton::SetDown(bool down) {
    if (down == down_) return;
    down_ = down;
    if (down) {
        // Tested before state_ is overwritten; a button already shown pressed is not invalidated
        // again.
        if (state_ == sbUp) Invalidate();
        state_ = sbDown;
    } else {
        state_ = sbUp;
        Repaint();
    }
}

void TSpeedButton::SetFlat(bool flat) {
    if (flat == flat_) return;
    flat_ = flat;
    // A flat button draws no full face in the classic look, so it must not claim to cover what
    // lies behind it.
    SetControlStyle(flat ? ControlStyle() & ~csOpaque : ControlStyle() | csOpaque);
    Invalidate();
}

void TSpeedButton::Dispatch(TMessage& m) {
    switch (m.msg) {
        case FM_TEXTCHANGED: Invalidate(); return;
        case FM_MOUSEENTER:
        case FM_MOUSELEAVE:
            TGraphicControl::Dispatch(m);
            mouseInControl_ = m.msg == FM_MOUSEENTER;
            Repaint();
            return;
    }
    TGraphicControl::Dispatch(m);
}

bool TSpeedButton::Inside(int x, int y) {
    const TRect r = GetClientRect();
    // Right and bottom are exclusive: a width of 20 accepts x from 0 to 19.
    return x >= 0 && x < r.Width() && y >= 0 && y < r.Height();
}

void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseDown(button, shift, x, y);
    if (button != mbLeft) return;
    if (!down_) {
        state_ = sbPressed;
        Invalidate();
    }
    // Set for a latched button as well, so that releasing over it still clicks.
    tracking_ = true;
}

void TSpeedButton::MouseMove(TShiftState shift, int x, int y) {
    TGraphicControl::MouseMove(shift, x, y);
    if (!tracking_) return;
    // Dragging out lifts the face and dragging back presses it again, while the button stays
    // tracked.
    const TSpeedButtonState next = down_ ? sbDown : Inside(x, y) ? sbPressed : sbUp;
    if (next != state_) {
        state_ = next;
        Invalidate();
    }
}

// The click needs the release inside; a release outside only puts the face back.
void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseUp(button, shift, x, y);
    if (!tracking_) return;
    tracking_ = false;
    const bool inside = Inside(x, y);
    if (!down_) state_ = sbUp;
    // Dropped here, then set again by UpdateTracking if a flat, enabled button is still under the
    // cursor.
    mouseInControl_ = false;
    if (inside && state_ != sbPressed && state_ != sbDown) Invalidate();
    UpdateTracking();
    // The click comes last, so its handler finds tracking ended and the state settled.
    if (inside) Click();
}

void TSpeedButton::UpdateTracking() {
    if (!flat_ || !Enabled()) return;
    POINT p;
    GetCursorPos(&p);
    const bool over = FindControlAtPos({p.x, p.y}, false) == this;
    // Goes through Dispatch, which updates mouseInControl_ and repaints, just as a real enter or
    // leave does.
    Perform(over ? FM_MOUSEENTER : FM_MOUSELEAVE, 0, 0);
}

// Latched classic buttons show a dither of the highlight colour: every pixel whose x and y share parity.
static void Dither(HDC dc, const TRect& r) {
    const COLORREF c = GetSysColor(COLOR_BTNHIGHLIGHT);
    for (int y = r.top; y < r.bottom; ++y) {
        // With left = 3, row 0 starts at x = 4 and row 1 at x = 3, so the pattern depends on the
        // coordinates and not on where r begins.
        for (int x = r.left + ((r.left ^ y) & 1); x < r.right; x += 2) SetPixelV(dc, x, y, c);
    }
}

void TSpeedButton::Paint() {
    TCanvas& canvas = Canvas();
    canvas.AssignFont(&Font());
    HDC dc = canvas.RequireHandle();
    int dx = 0, dy = 0;
    TRect r = GetClientRect();
    const bool pressed = state_ == sbPressed || state_ == sbDown;
    TThemeServices& themes = ThemeServices();
    if (themes.IsEnabled()) {
        PaintParentBackgroundOf(this, dc);
        const int state = pressed ? 3 : mouseInControl_ ? 2 : 1;
        const TThemedElementDetails details = flat_ ? ToolbarPart(state) : ButtonPart(state);
        themes.PaintElement(dc, details, r);
        // From here r is the content area, and the caption and arrow are centred in that.
        r = themes.ElementContentRect(dc, details, r);
        // The themed face shifts its content sideways only; the classic one below moves it both
        // ways.
        dx = state == 3 && !NoPressOffset ? 1 : 0;
    } else {
        RECT wr{r.left, r.top, r.right, r.bottom};
        if (!flat_) {
            // DFCS_ADJUSTRECT shrinks wr to the area inside the button's edge, which then becomes
            // r.
            DrawFrameControl(dc, &wr, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (pressed ? DFCS_PUSHED : 0));
            r = {wr.left, wr.top, wr.right, wr.bottom};
        } else {
            if (pressed || mouseInControl_) {
                DrawEdge(dc, &wr, pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
            }
            r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        }
        if (pressed) {
            if (state_ == sbDown && !(flat_ && mouseInControl_)) Dither(dc, r);
            if (!NoPressOffset) dx = dy = 1;
        }
    }
    const int c = canvas.TextWidth(GetCaption());
    int g = 0;
    if (DropDownArrow) {
        int a = ScaleToScreenDpi(7);
        // An odd size gives the arrow a single middle column for its tip.
        if (a % 2 == 0) ++a;
        const int m = a > 0 ? HintTextMargin() : 0;
        // With r from 0 to 80, caption 30, margin 4 and arrow 7, free is 39: the arrow starts at
        // 54 and the caption, placed below, at 19.
        const int free = r.Width() - c - m - a;
        const int x0 = r.right - free / 2 - a;
        const int y0 = (r.top + r.bottom - a) / 2;
        const COLORREF text = GetSysColor(COLOR_BTNTEXT);
        for (int i = 0; i <= a / 2; ++i) {
            // For a = 7 the middle column fills rows 3 to 6 and the outermost columns only row 3,
            // which makes a triangle pointing down.
            for (int j = a / 2; j <= a - 1 - i; ++j) {
                SetPixelV(dc, x0 + a / 2 + i + dx, y0 + j + dy, text);
                SetPixelV(dc, x0 + a / 2 - i + dx, y0 + j + dy, text);
            }
        }
        g = a;
    } else if (OnDrawGlyph) {
        // The handler's result is taken as the glyph's width; zero or less adds no margin to the
        // caption's placing.
        g = OnDrawGlyph(this, r, dx, dy);
    }
    canvas.Brush().SetStyle(bsClear);
    const int x = (r.left + r.right - c - (g > 0 ? HintTextMargin() : 0) - g) / 2 + dx;
    const int y = (r.top + r.bottom - canvas.GetCharHeight()) / 2 + dy;
    canvas.TextOut(x, y, GetCaption());
}
