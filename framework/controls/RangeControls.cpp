// TTrackBar, TProgressBar and TUpDown: thin wrappers whose fields are sent to the window once it
// exists and read back from the scroll notifications.
#include "framework/controls/RangeControls.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include "framework/components/PublishedTypes.h"

namespace {

// Keeps each control's settings in fields and hands them to a common-controls window once there is
// one. Setters may therefore run before a window exists: they store the value, and CreateWnd sends
// what the new window needs. User input comes back the other way, as scroll notifications that
// Dispatch turns into a stored position and an event. The progress bar gets no such input and asks
// its window for the position instead.
const TTypeInfo* OrientationType() {
    static const TTypeInfo* t = MakeEnumType("TTrackBarOrientation", {"trHorizontal", "trVertical"});
    return t;
}

// Without the two redraw styles a size change no longer invalidates the whole client area, and
// CS_DBLCLKS lets the window receive double-click messages. Callers run it after CreateSubClass.
void UseDoubleClickClassStyle(TWindowParams& params) {
    params.windowClass.style = (params.windowClass.style & ~(CS_HREDRAW | CS_VREDRAW)) | CS_DBLCLKS;
}

}  // namespace

// ---------------------------------------------------------------- TTrackBar

const TClassInfo& TTrackBar::StaticClass() {
    static const TClassInfo info(
        "TTrackBar", &TWinControl::StaticClass(), ClassCreator<TTrackBar>(),
        {Published<&TTrackBar::orientation_, &TTrackBar::SetOrientation>("Orientation", OrientationType()),
         Published<&TTrackBar::pageSize_, &TTrackBar::SetPageSize>("PageSize", IntegerType()),
         Published<&TTrackBar::OnChange>("OnChange", NotifyEventType())});
    return info;
}

TTrackBar::TTrackBar(TComponent* owner) : TWinControl(owner) {
    SetBounds(Left(), Top(), 150, 45);
    SetTabStop(true);
    SetControlStyle(ControlStyle() & ~csDoubleClicks);
}

void TTrackBar::FillWindowParams(TWindowParams& params) {
    TWinControl::FillWindowParams(params);
    CreateSubClass(params, TRACKBAR_CLASSA);
    // The orientation is fixed in the style at creation, so SetOrientation has to make the window
    // again. TBM_SETTICFREQ works only with TBS_AUTOTICKS.
    params.style |= (orientation_ == trVertical ? TBS_VERT : TBS_HORZ) | TBS_AUTOTICKS | TBS_ENABLESELRANGE;
    UseDoubleClickClassStyle(params);
}

void TTrackBar::CreateWnd() {
    TWinControl::CreateWnd();
    HWND h = Handle();
    SendMessageA(h, TBM_SETLINESIZE, 0, lineSize_);
    SendMessageA(h, TBM_SETPAGESIZE, 0, pageSize_);
    // Range before position: a new track bar spans 0 to 100 and clamps what it is sent, so a
    // position of 150 sent first would end at 100. Only the position message asks for a redraw.
    SendMessageA(h, TBM_SETRANGEMIN, FALSE, min_);
    SendMessageA(h, TBM_SETRANGEMAX, FALSE, max_);
    SendMessageA(h, TBM_SETPOS, TRUE, position_);
    SendMessageA(h, TBM_SETTICFREQ, frequency_, 1);
}

void TTrackBar::SetParams(int32_t position, int32_t min, int32_t max) {
    // Raising max to min keeps std::clamp defined, as it needs ordered bounds. With the default 0
    // to 10, SetMin(20) arrives as (0, 20, 10) and leaves min, max and position all at 20.
    if (max < min) max = min;
    position = std::clamp(position, min, max);
    const bool rangeChanged = min != min_ || max != max_;
    const bool positionChanged = position != position_;
    min_ = min;
    max_ = max;
    position_ = position;
    if (!HandleAllocated()) return;
    if (rangeChanged) {
        SendMessageA(Handle(), TBM_SETRANGEMIN, TRUE, min_);
        SendMessageA(Handle(), TBM_SETRANGEMAX, TRUE, max_);
    }
    if (positionChanged || rangeChanged) SendMessageA(Handle(), TBM_SETPOS, TRUE, position_);
}

void TTrackBar::SetFrequency(int32_t value) {
    frequency_ = value;
    if (HandleAllocated()) SendMessageA(Handle(), TBM_SETTICFREQ, value, 1);
}

void TTrackBar::SetLineSize(int32_t value) {
    lineSize_ = value;
    if (HandleAllocated()) SendMessageA(Handle(), TBM_SETLINESIZE, 0, value);
}

void TTrackBar::SetPageSize(int32_t value) {
    pageSize_ = value;
    if (HandleAllocated()) SendMessageA(Handle(), TBM_SETPAGESIZE, 0, value);
}

void TTrackBar::SetOrientation(TTrackBarOrientation value) {
    if (value == orientation_) return;
    orientation_ = value;
    // Both sizes are read before the call, so 150 by 45 becomes 45 by 150. A loading control keeps
    // its bounds, or a size already meant for the new orientation would be turned.
    if (!IsLoading()) SetBounds(Left(), Top(), Height(), Width());
    if (HandleAllocated()) RecreateWnd();
}

void TTrackBar::Dispatch(TMessage& m) {
    if (m.msg == Reflected(WM_HSCROLL) || m.msg == Reflected(WM_VSCROLL)) {
        // The window handles the notification first and is then asked for its position, because
        // the message carries one only for thumb codes, and only 16 bits of it. OnChange follows
        // each notification, even one that leaves the position as it was.
        DefaultHandler(m);
        position_ = static_cast<int32_t>(SendMessageA(Handle(), TBM_GETPOS, 0, 0));
        if (OnChange) OnChange(this);
        m.result = 0;
        return;
    }
    TWinControl::Dispatch(m);
}

// ---------------------------------------------------------------- TProgressBar

const TClassInfo& TProgressBar::StaticClass() {
    static const TClassInfo info("TProgressBar", &TWinControl::StaticClass(), ClassCreator<TProgressBar>());
    return info;
}

TProgressBar::TProgressBar(TComponent* owner) : TWinControl(owner) {
    SetNoErase(true);
    SetBounds(Left(), Top(), 150, GetSystemMetrics(SM_CYVSCROLL));
}

void TProgressBar::FillWindowParams(TWindowParams& params) {
    TWinControl::FillWindowParams(params);
    CreateSubClass(params, PROGRESS_CLASSA);
}

void TProgressBar::CreateWnd() {
    TWinControl::CreateWnd();
    // The range goes first, since a new bar's own 0 to 100 would clamp the position.
    SendMessageA(Handle(), PBM_SETRANGE32, min_, max_);
    SendMessageA(Handle(), PBM_SETPOS, position_, 0);
}

// The window clamps and the field does not: after SetPosition(150) in a range of 0 to 100,
// position_ holds 150 but the window answers 100.
int32_t TProgressBar::GetPosition() {
    if (HandleAllocated()) return static_cast<int32_t>(SendMessageA(Handle(), PBM_GETPOS, 0, 0));
    return position_;
}

void TProgressBar::SetPosition(int32_t value) {
    position_ = value;
    if (HandleAllocated()) SendMessageA(Handle(), PBM_SETPOS, value, 0);
}

void TProgressBar::SetRange(int32_t min, int32_t max) {
    if (min == min_ && max == max_) return;
    // Compared before min_ is overwritten. Going from 0 to -50 with a window moves the position to
    // -50.
    const bool lower = min < min_;
    min_ = min;
    max_ = max;
    if (!HandleAllocated()) return;
    SendMessageA(Handle(), PBM_SETRANGE32, min, max);
    if (lower) SetPosition(min);
}

// ---------------------------------------------------------------- TUpDown

const TClassInfo& TUpDown::StaticClass() {
    static const TClassInfo info("TUpDown", &TWinControl::StaticClass(), ClassCreator<TUpDown>());
    return info;
}

TUpDown::TUpDown(TComponent* owner) : TWinControl(owner) {
    // Multiplying before dividing matters in integers: 17 gives 51 / 2 = 25, while 3 / 2 first
    // would give 1.
    SetBounds(Left(), Top(), GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYVSCROLL) * 3 / 2);
    SetControlStyle(ControlStyle() & ~csDoubleClicks);
}

void TUpDown::FillWindowParams(TWindowParams& params) {
    TWinControl::FillWindowParams(params);
    CreateSubClass(params, UPDOWN_CLASSA);
    UseDoubleClickClassStyle(params);
}

void TUpDown::CreateWnd() {
    TWinControl::CreateWnd();
    // The limits are those of int16_t, matching position_ and the 16 bits a notification carries.
    // With the low bound first, the up arrow raises the position, which Dispatch relies on.
    SendMessageA(Handle(), UDM_SETRANGE32, static_cast<WPARAM>(-32768), 32767);
}

void TUpDown::Dispatch(TMessage& m) {
    if (m.msg == Reflected(WM_VSCROLL)) {
        if (LOWORD(m.wParam) == SB_THUMBPOSITION) {
            // The cast restores the sign: 0xFFFF is -1. From 4, a move to 5 reports 0 and a move
            // to 3 reports 1. OnClick runs before the field is updated, so Position() still gives
            // the old value there.
            const auto position = static_cast<int16_t>(HIWORD(m.wParam));
            if (position != position_ && OnClick) OnClick(this, position > position_ ? 0 : 1);
            position_ = position;
        }
        m.result = 0;
        return;
    }
    if (m.msg == WM_SIZE) {
        // The class lacks the redraw-on-size styles, so a resize has to invalidate the arrows
        // here.
        InvalidateRect(Handle(), nullptr, FALSE);
    }
    TWinControl::Dispatch(m);
}
