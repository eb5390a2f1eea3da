// TScrollBar: range and position kept in step with the window, and the scroll notifications turned into
// positions.
#include "framework/controls/ScrollBar.h"

#include <windows.h>

#include <algorithm>

#include "framework/components/PropInfo.h"
#include "framework/components/PublishedTypes.h"

namespace {

// Turns scroll notifications into a clamped position and keeps range and position the same in the
// fields and in the window. A notification passes through ScrollTarget, which computes the wanted
// position, then the virtual Scroll, where a handler may alter it, and then SetPosition. All range
// and position changes end in SetParams, which updates the window and raises the change event. The
// derived class adds a page size for the thumb and silences the scroll event.
const TTypeInfo* ScrollBarKindType() {
    static const TTypeInfo* t = MakeEnumType("TScrollBarKind", {"sbHorizontal", "sbVertical"});
    return t;
}

const TTypeInfo* ScrollEventType() {
    static const TTypeInfo* t = MakeMethodType<void(TObject*, int32_t, int32_t&)>("TScrollEvent");
    return t;
}

}  // namespace

const TClassInfo& TScrollBar::StaticClass() {
    // SmallChange and LargeChange need no setter: nothing is sent to the window, and ScrollTarget
    // reads them at the next notification.
    static const TClassInfo info(
        "TScrollBar", &TWinControl::StaticClass(), ClassCreator<TScrollBar>(),
        {Published<&TScrollBar::kind_, &TScrollBar::SetKind>("Kind", ScrollBarKindType()),
         Published<&TScrollBar::position_, &TScrollBar::SetPosition>("Position", IntegerType()),
         Published<&TScrollBar::min_, &TScrollBar::SetMin>("Min", IntegerType()),
         Published<&TScrollBar::max_, &TScrollBar::SetMax>("Max", IntegerType()),
         Published<&TScrollBar::SmallChange>("SmallChange", SmallIntType()),
         Published<&TScrollBar::LargeChange>("LargeChange", SmallIntType()),
         Published<&TScrollBar::OnChange>("OnChange", NotifyEventType()),
         Published<&TScrollBar::OnScroll>("OnScroll", ScrollEventType())});
    return info;
}

TScrollBar::TScrollBar(TComponent* owner) : TWinControl(owner) {
    SetControlStyle(csDoubleClicks);
    SetBounds(Left(), Top(), 121, GetSystemMetrics(SM_CYHSCROLL));
    SetTabStop(true);
}

void TScrollBar::FillWindowParams(TWindowParams& params) {
    TWinControl::FillWindowParams(params);
    CreateSubClass(params, "SCROLLBAR");
    params.style |= kind_ == sbVertical ? SBS_VERT : SBS_HORZ;
}

void TScrollBar::CreateWnd() {
    TWinControl::CreateWnd();
    if (!HandleAllocated()) return;
    // A new scroll bar control has an empty range, so a position sent first would be cut to 0.
    // Only the second call redraws.
    SetScrollRange(Handle(), SB_CTL, min_, max_, FALSE);
    SetScrollPos(Handle(), SB_CTL, position_, TRUE);
}

void TScrollBar::SetKind(TScrollBarKind kind) {
    if (kind == kind_) return;
    kind_ = kind;
    if (!(ComponentState() & csLoading)) SetBounds(Left(), Top(), Height(), Width());
    if (HandleAllocated()) RecreateWnd();
}

void TScrollBar::SetParams(int32_t position, int32_t min, int32_t max) {
    // The bounds are sorted for the clamp alone; min_ and max_ are stored as given, even reversed.
    // SetMin(150) with position 0 and max 100 clamps into 100 to 150 and gives position 100.
    position = std::clamp(position, std::min(min, max), std::max(min, max));
    if (min != min_ || max != max_) {
        min_ = min;
        max_ = max;
        // Redraws here only when the position stays; otherwise SetScrollPos below draws, so the
        // bar is painted once.
        if (HandleAllocated()) SetScrollRange(Handle(), SB_CTL, min_, max_, position == position_);
    }
    if (position != position_) {
        position_ = position;
        if (HandleAllocated()) SetScrollPos(Handle(), SB_CTL, position_, TRUE);
        // Field and window already hold the new position, so a handler that sets the same value
        // again ends at the comparison above. A change of range alone raises no event.
        Changed();
        if (OnChange) OnChange(this);
    }
}

// Computes without storing anything. At 99 with SmallChange 5 and max 100, a line down gives 104,
// clamped to 100.
int32_t TScrollBar::ScrollTarget(int32_t code) {
    int32_t position = position_;
    switch (code) {
        case SB_LINEUP: position -= SmallChange; break;
        case SB_LINEDOWN: position += SmallChange; break;
        case SB_PAGEUP: position -= LargeChange; break;
        case SB_PAGEDOWN: position += LargeChange; break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: {
            SCROLLINFO info{};
            info.cbSize = sizeof info;
            info.fMask = SIF_ALL;
            // The message's high word holds 16 bits, so 70000 would arrive as 4464; nTrackPos has
            // all 32. If the call fails the position stays.
            if (GetScrollInfo(Handle(), SB_CTL, &info)) position = info.nTrackPos;
            break;
        }
        case SB_TOP: position = min_; break;
        case SB_BOTTOM: position = max_; break;
        default: break;  // the end of scrolling keeps the position
    }
    return std::clamp(position, std::min(min_, max_), std::max(min_, max_));
}

void TScrollBar::Scroll(int32_t code, int32_t& position) {
    if (OnScroll) OnScroll(this, code, position);
}

void TScrollBar::Dispatch(TMessage& m) {
    switch (m.msg) {
        case Reflected(WM_HSCROLL):
        case Reflected(WM_VSCROLL): {
            const int32_t code = LOWORD(m.wParam);
            int32_t position = ScrollTarget(code);
            Scroll(code, position);
            // SetPosition clamps again, so a handler cannot push the position out of range. Until
            // this call Position() still returns the old value, even inside OnScroll.
            SetPosition(position);
            m.result = 0;
            return;
        }
        case Reflected(WM_CTLCOLORSCROLLBAR):
            // Answers with the system's default scroll bar brush and bypasses the base class.
            m.result = DefWindowProcA(Handle(), WM_CTLCOLORSCROLLBAR, m.wParam, m.lParam);
            return;
        case WM_ERASEBKGND:
            DefaultHandler(m);
            return;
    }
    TWinControl::Dispatch(m);
}

// ---------------------------------------------------------------- TScrollBar95

const TClassInfo& TScrollBar95::StaticClass() {
    static const TClassInfo info("TScrollBar95", &TScrollBar::StaticClass(), ClassCreator<TScrollBar95>(),
                                 {Published<&TScrollBar95::pageSize_, &TScrollBar95::SetPageSize>("PageSize", IntegerType())});
    return info;
}

void TScrollBar95::CreateWnd() {
    TScrollBar::CreateWnd();
    // Sent after the base has set the range, because the system limits a page to the size of the
    // range.
    if (HandleAllocated()) SetPageSize(pageSize_);
}

// The page also limits how far the thumb travels: with 0 to 100 and a page of 18, dragging stops
// at 100 - 17 = 83.
void TScrollBar95::SetPageSize(int32_t n) {
    pageSize_ = n;
    if (!HandleAllocated()) return;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_PAGE;
    info.nPage = static_cast<UINT>(n);
    SetScrollInfo(Handle(), SB_CTL, &info, TRUE);
}

// Leaves the position untouched, so Dispatch applies ScrollTarget's answer as it is and OnChange
// still fires.
void TScrollBar95::Scroll(int32_t, int32_t&) {}
