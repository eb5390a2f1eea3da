// Edge sizing of side panes: a press in the grip zone at a pane's inner edge tracks an inverted line
// across the screen; the release applies the width, clamped (the minimum wins then, the maximum while
// tracking) and passed to the pane's handlers; Esc, a right click or a lost capture cancel.
//
// The line is drawn by inverting screen pixels, so it must come off on every path that ends the
// tracking: the rectangle drawn is kept, and removing it needs neither the control nor its window.
#include "framework/interaction/EdgeSizing.h"

#include <windows.h>

#include <algorithm>

#include "framework/base/Control.h"
#include "framework/interaction/ControlCursor.h"
#include "framework/base/ControlServices.h"
#include "framework/forms/CurrentScreen.h"
#include "framework/application/HintWindow.h"
#include "framework/base/WinControl.h"

namespace {

// A record that exists but is disabled counts as none, so the handlers below need only one null
// test.
TEdgeSizing* ActiveRecord(TControl* control) {
    TEdgeSizing* sizing = control ? control->EdgeSizingRecord() : nullptr;
    return sizing && sizing->enabled ? sizing : nullptr;
}

// The width the pane would have with its edge moved as far as the pointer has moved since the
// press. A left pane 200 wide, pressed at 198 and now at 248, gives 248 + 200 - 198 = 250; a right
// pane pressed at 2 and now at -48 gives 2 + 200 + 48 = 250. This holds only while the control
// keeps the width it had at the press.
int32_t TrackingWidth(TControl* control, const TEdgeSizing& s, int32_t x) {
    return EffectiveSizingSide(control, s) == alLeft ? x + control->Width() - s.startX
                                                     : s.startX + control->Width() - x;
}

// A maximum of 0 is a record whose limit was never set: no upper limit, rather than a pane sized to
// nothing.
int32_t ClampMaxFirst(const TEdgeSizing& s, int32_t width) {
    width = std::max(width, s.minWidth);
    if (s.maxWidth > 0) width = std::min(width, s.maxWidth);
    return width;
}

// The order matters only when the limits conflict: with a minimum of 100 and a maximum of 80, a
// width of 90 becomes 100 here but 80 in ClampMaxFirst.
int32_t ClampMinFirst(const TEdgeSizing& s, int32_t width) {
    if (s.maxWidth > 0) width = std::min(width, s.maxWidth);
    return std::max(width, s.minWidth);
}

// Inverting the same pixels a second time restores them, so one call draws and the next with the
// same rectangle erases, provided nothing repainted there in between.
void InvertScreenRect(const TRect& r) {
    HDC dc = GetDC(nullptr);
    if (!dc) return;
    RECT rect = {r.left, r.top, r.right, r.bottom};
    InvertRect(dc, &rect);
    ReleaseDC(nullptr, dc);
}

// The flag makes repeated calls harmless; a second inversion would bring the line back.
void RemoveLine(TEdgeSizing& s) {
    if (!s.lineShown) return;
    s.lineShown = 0;
    InvertScreenRect(s.shownLine);
}

BOOL CALLBACK UpdateThreadWindow(HWND window, LPARAM) {
    if (IsWindowVisible(window)) UpdateWindow(window);
    return TRUE;
}

// The forms repaint now, so that no hint pixels stay under a line inverted afterwards.
void UpdateAllForms() {
    EnumThreadWindows(GetCurrentThreadId(), UpdateThreadWindow, 0);
}

void FreeHintWindow(TEdgeSizing& s) {
    delete s.hintWindow;
    s.hintWindow = nullptr;
}

void ShowSizeHint(TControl* control, TEdgeSizing& s, int32_t x) {
    if (!s.hintWindow) {
        s.hintWindow = new THintWindow(nullptr);  // the record owns it, so it can go on any path
        s.hintWindow->SetColor(static_cast<TColorValue>(0x80000018));
    }
    const int32_t width = s.side == alLeft ? x + s.offset + 1 : control->Width() - (x + s.offset);
    std::wstring text;
    if (s.onSizeText) s.onSizeText(width, text);
    TRect r = s.hintWindow->CalcHintRect(ScreenWidth(), text, nullptr);
    int32_t top = s.shownLine.bottom + 2;
    if (s.hintBelowPointer) {
        POINT p = {};
        GetCursorPos(&p);
        top = p.y + 10;
    }
    const int32_t w = r.Width();
    const int32_t h = r.Height();
    // Keeps the hint at least 5 pixels short of the right screen edge: with origin 0, a screen
    // 1920 wide and a hint of 60, left is at most 1855.
    const int32_t left = std::min(s.shownLine.left + 1, ScreenOrigin().x + ScreenWidth() - w - 5);
    s.hintWindow->ActivateHint({left, top, left + w, top + h}, text);
    s.hintWindow->Repaint();
}

}  // namespace

// The record's own side wins over the control's alignment. Any side but left or right yields 0,
// for which InSizingGrip finds no grip.
int EffectiveSizingSide(TControl* control, const TEdgeSizing& s) {
    const int side = s.side ? static_cast<int>(s.side) : static_cast<int>(control->Align());
    return side == alLeft || side == alRight ? side : 0;
}

// With a width of 200 and a grip of 4, a left pane's grip starts at x = 194 and a right pane's
// covers x below 6; widened, these become 193 and 7.
bool InSizingGrip(TControl* control, const TEdgeSizing& s, int32_t x, bool widened) {
    const int32_t extra = widened ? 3 : 2;
    switch (EffectiveSizingSide(control, s)) {
        case alLeft: return x >= control->Width() - s.gripWidth - extra;
        case alRight: return x < s.gripWidth + extra;
    }
    return false;
}

void TrackSizingEdge(TControl* control, int32_t x, bool show) {
    TEdgeSizing* sizing = control->EdgeSizingRecord();
    if (!sizing) return;
    TEdgeSizing& s = *sizing;
    // With no line to take off, only the position is noted.
    if (!show && !s.lineShown) {
        s.lastX = x;
        return;
    }
    TRect line;
    const TPoint32 origin = control->ClientToScreen({0, 0});
    if (s.thinLine) {
        line.left = origin.x + x + s.offset + (s.side == alLeft ? 1 : -1);
        line.right = line.left + 1;
    } else {
        line.left = origin.x + x + s.offset - 1;
        line.right = line.left + 3;
    }
    // Equal top and bottom mean that no span was set, so the line takes the control's height;
    // otherwise both are used as screen coordinates.
    if (s.lineTop == s.lineBottom) {
        line.top = origin.y;
        line.bottom = origin.y + control->Height();
    } else {
        line.top = s.lineTop;
        line.bottom = s.lineBottom;
    }
    // The hint must be gone and the forms repainted before any pixels are inverted, or the
    // inversion would act on hint pixels that vanish later.
    if (s.showSizeHint && s.hintWindow && (s.hintBelowPointer || !show)) {
        ShowWindow(s.hintWindow->GetHandle(), SW_HIDE);
        UpdateAllForms();
    }
    if (show) {
        RemoveLine(s);  // never two lines at once
        s.shownLine = line;
        s.lineShown = 1;
        InvertScreenRect(line);
        if (s.showSizeHint) ShowSizeHint(control, s, x);
    } else {
        RemoveLine(s);
    }
    s.lastX = x;
}

// Clearing tracking before the capture is given up keeps EdgeSizingCaptureChanged from starting a
// second clean-up. The control may be null: the line and hint depend on the record alone. If the
// capture is already lost, the Esc key is unregistered directly.
void AbandonEdgeSizing(TControl* control, TEdgeSizing& s) {
    const bool wasTracking = s.tracking;
    s.tracking = 0;
    s.releasing = 0;
    RemoveLine(s);
    FreeHintWindow(s);
    if (!wasTracking) return;
    if (control && control->GetMouseCapture()) {
        control->SetMouseCapture(false);  // gives back the Esc key too
    } else if (const auto& unregister = Answers<TControlServices>().unregisterEscKey) {
        unregister();
    }
}

// Returns true when the press starts a tracking and is thereby used up; false leaves it to the
// caller.
bool EdgeSizingMouseDown(TControl* control, TMessage& m) {
    TEdgeSizing* sizing = ActiveRecord(control);
    const int32_t x = PointX(m.lParam);
    if (!sizing || !InSizingGrip(control, *sizing, x)) return false;
    TEdgeSizing& s = *sizing;
    // The capture first: taking it may cost another window its capture, but not this tracking.
    SetCaptureControl(control);
    s.tracking = 1;
    s.releasing = 0;
    s.startX = x;
    // Makes x + offset the pane's edge column at the press: for a left pane 200 wide pressed at
    // 198, the offset is 1 and the sum is 199; for a right pane the sum is 0.
    s.offset = EffectiveSizingSide(control, s) == alLeft ? control->Width() - 1 - x : -x;
    TrackSizingEdge(control, x, true);
    m.result = 0;
    return true;
}

void EdgeSizingMouseMove(TWinControl* control, const TMessage& m) {
    TEdgeSizing* sizing = ActiveRecord(control);
    if (!sizing) return;
    TEdgeSizing& s = *sizing;
    const int32_t x = PointX(m.lParam);
    const int32_t y = PointY(m.lParam);
    // Without a tracking, a move only switches the cursor as the pointer enters or leaves the
    // grip.
    if (!s.tracking) {
        const int32_t wanted = InSizingGrip(control, s, x) ? kCursorHorizontalSize : control->GetCursorAt(x, y);
        if (wanted != control->Cursor()) SetControlCursor(control, wanted);
        return;
    }
    int32_t candidate = ClampMaxFirst(s, TrackingWidth(control, s, x));
    if (s.onAdjustWidth) s.onAdjustWidth(control, candidate);
    // The reverse of TrackingWidth, so the line stops at a limit while the pointer goes on. In the
    // left pane pressed at 198, a candidate of 220 puts the line at 220 + 198 - 200 = 218.
    const int32_t lineX = EffectiveSizingSide(control, s) == alLeft ? candidate + s.startX - control->Width()
                                                                   : control->Width() + s.startX - candidate;
    if (lineX != s.lastX || !s.lineShown) {
        TrackSizingEdge(control, s.lastX, false);
        TrackSizingEdge(control, lineX, true);
    }
}

// Marks the coming capture loss as part of a normal release. Without the mark,
// EdgeSizingCaptureChanged would abandon the tracking before EdgeSizingMouseUp could apply the
// width.
void EdgeSizingBeforeRelease(TWinControl* control) {
    if (TEdgeSizing* s = ActiveRecord(control)) {
        if (s->tracking) s->releasing = 1;
    }
}

void EdgeSizingMouseUp(TWinControl* control, const TMessage& m) {
    TEdgeSizing* sizing = ActiveRecord(control);
    if (!sizing) return;
    TEdgeSizing& s = *sizing;
    s.releasing = 0;
    const bool wasTracking = s.tracking;
    // Cleared before the capture is released, so that the resulting capture change finds nothing
    // to abandon.
    s.tracking = 0;
    control->ReleaseMouseCapture();
    if (const auto& unregister = Answers<TControlServices>().unregisterEscKey) unregister();
    if (!wasTracking) return;
    // The line comes off before the width changes: a resize repaints pixels under it, and
    // inverting those afterwards would leave a stray line.
    RemoveLine(s);
    FreeHintWindow(s);
    int32_t width = ClampMinFirst(s, TrackingWidth(control, s, PointX(m.lParam)));
    if (s.onApplyWidth) {
        s.onApplyWidth(control, width);
    } else {
        control->SetWidth(width);
    }
}

void EdgeSizingCancelMode(TWinControl* control) {
    TEdgeSizing* sizing = ActiveRecord(control);
    if (!sizing) return;
    TEdgeSizing& s = *sizing;
    // Read first, because AbandonEdgeSizing clears it.
    const bool wasTracking = s.tracking;
    AbandonEdgeSizing(control, s);
    control->ReleaseMouseCapture();
    if (!wasTracking) return;
    // The pointer may be far from the grip by now, so the cursor is chosen afresh for its present
    // place.
    POINT p = {};
    GetCursorPos(&p);
    const TPoint32 client = control->ScreenToClient({p.x, p.y});
    SetControlCursor(control, control->GetCursorAt(client.x, client.y));
}

void EdgeSizingCaptureChanged(TWinControl* control, const TMessage& m) {
    TEdgeSizing* sizing = ActiveRecord(control);
    if (!sizing || !sizing->tracking || sizing->releasing) return;
    // lParam names the window gaining the capture; if it is the control's own, the tracking goes
    // on.
    if (reinterpret_cast<HWND>(m.lParam) == control->Handle()) return;
    AbandonEdgeSizing(control, *sizing);
}

void EdgeSizingDoubleClick(TWinControl* control, const TMessage& m) {
    TEdgeSizing* sizing = ActiveRecord(control);
    if (!sizing || !InSizingGrip(control, *sizing, PointX(m.lParam), true)) return;
    TControlLifeGuard alive(control);
    // Ends whatever tracking the presses began before the handler runs. The message may cost the
    // control its life, hence the guard before the record is touched again.
    control->Perform(WM_CANCELMODE, 0, 0);
    if (!alive.Alive()) return;
    if (sizing->onDoubleClick) sizing->onDoubleClick(control);
}

// Returns true only when there was a tracking to cancel, so other right clicks keep their usual
// meaning.
bool EdgeSizingRightDown(TWinControl* control) {
    TEdgeSizing* sizing = ActiveRecord(control);
    if (!sizing || !sizing->tracking) return false;
    control->Perform(WM_CANCELMODE, 0, 0);
    return true;
}
