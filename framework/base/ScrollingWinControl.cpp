// TControlScrollBar, TScrollingWinControl and TScrollBox: automatic ranges from the children, the
// window's scroll bars kept in step with them, scrolling and scaling.
#include "framework/base/ScrollingWinControl.h"

#include <windows.h>

#include <algorithm>

#include "framework/components/ClassRegistry.h"
#include "framework/Geometry.h"
#include "framework/components/PublishedTypes.h"

// ---------------------------------------------------------------- published types

const TTypeInfo* FormBorderStyleType() {
    // The function's static is built on the first call, and later calls return that same pointer.
    static const TTypeInfo* t = MakeEnumType(
        "TFormBorderStyle", {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"});
    return t;
}

const TTypeInfo* BorderStyleType() {
    static const TTypeInfo* t = MakeEnumType("TBorderStyle", {"bsNone", "bsSingle"});
    return t;
}

const TClassInfo& TControlScrollBar::StaticClass() {
    static const TClassInfo info(
        "TControlScrollBar", &PersistentClassInfo(), nullptr,
        {Published<&TControlScrollBar::increment_>("Increment", WordType()),
         Published<&TControlScrollBar::position_, &TControlScrollBar::SetPosition>("Position", IntegerType()),
         Published<&TControlScrollBar::range_, &TControlScrollBar::SetRange>("Range", IntegerType()),
         Published<&TControlScrollBar::visible_, &TControlScrollBar::SetVisible>("Visible", BooleanType())});
    return info;
}

const TTypeInfo* ControlScrollBarType() {
    static const TTypeInfo* t = MakeClassType("TControlScrollBar", &TControlScrollBar::StaticClass);
    return t;
}

// ---------------------------------------------------------------- TControlScrollBar

TControlScrollBar::TControlScrollBar(TScrollingWinControl* control, TScrollBarKind kind)
    : control_(control), kind_(kind) {}

// Position goes last because SetPosition clamps it to the destination's maxPosition_, which
// SetVisible and SetRange have just recalculated through UpdateScrollBars if its control has a
// window. SetRange also turns the destination control's automatic ranges off, so the copied range
// is not replaced by one taken from its children.
void TControlScrollBar::CopyInto(TPersistent* destination) {
    auto* bar = dynamic_cast<TControlScrollBar*>(destination);
    if (!bar) {
        TPersistent::CopyInto(destination);
        return;
    }
    bar->SetVisible(visible_);
    bar->SetRange(range_);
    bar->SetPosition(position_);
    bar->increment_ = increment_;
}

int TControlScrollBar::BarCode() const {
    return kind_ == sbVertical ? SB_VERT : SB_HORZ;
}

// The other bar's size is taken one pixel smaller on a bordered window, whose frame overlaps it.
int32_t TControlScrollBar::ControlSize(bool controlBar, bool assumeBar) const {
    // Example for a vertical bar with a client height of 300, a horizontal bar 17 high and a
    // bordered window, so barSize is 16: assumed but not shown gives 284, shown but not assumed
    // gives 316, and both or neither leaves 300.
    const TRect client = control_->GetClientRect();
    int32_t size = kind_ == sbVertical ? client.bottom : client.right;
    if (controlBar) return size;
    const HWND window = control_->Handle();
    // Without a window the style counts as 0: no other bar is shown and there is no border to
    // allow for.
    const LONG style = window ? GetWindowLongA(window, GWL_STYLE) : 0;
    const bool otherShown = (style & (kind_ == sbVertical ? WS_HSCROLL : WS_VSCROLL)) != 0;
    int32_t barSize = kind_ == sbVertical ? GetSystemMetrics(SM_CYHSCROLL) : GetSystemMetrics(SM_CXVSCROLL);
    if (style & (WS_BORDER | WS_THICKFRAME)) --barSize;
    if (assumeBar && !otherShown) size = WrapSub(size, barSize);
    if (!assumeBar && otherShown) size = WrapAdd(size, barSize);
    return size;
}

// Measured as if the other bar were absent, so the answer does not depend on what the window
// happens to show now. A range equal to the extent needs no bar.
bool TControlScrollBar::NeedsScrollBar() const {
    return ControlSize(false, false) < range_;
}

// A control being read only stores the value: its window and children are not ready to scroll.
void TControlScrollBar::SetPosition(int32_t value) {
    // The value is stored unclamped, since the range may not be known yet; the SetPosition at the
    // end of Update clamps it once reading is over.
    if (control_->ControlState() & csReadingState) {
        position_ = value;
        return;
    }
    // The inner max keeps the upper bound from falling below 0, as std::clamp requires low <=
    // high.
    value = std::clamp(value, 0, std::max(maxPosition_, 0));
    if (value != position_) {
        // Old minus new, because children move against the position: going from 0 to 30 gives -30,
        // which shifts them up or left by 30. position_ is stored before ScrollBy, so code that
        // runs during the scroll and reads it, such as AlignControls, gets the new value.
        const int32_t delta = WrapSub(position_, value);
        position_ = value;
        if (kind_ == sbHorizontal) {
            control_->ScrollBy(delta, 0);
        } else {
            control_->ScrollBy(0, delta);
        }
    }
    // Done even when the position did not change, so that a thumb standing elsewhere is brought
    // back to position_; the comparison spares a redraw when it already agrees.
    if (const HWND window = control_->Handle()) {
        if (GetScrollPos(window, BarCode()) != position_) SetScrollPos(window, BarCode(), position_, TRUE);
    }
}

void TControlScrollBar::SetRange(int32_t value) {
    // The field is cleared directly because SetAutoScroll(false) would set both ranges to 0,
    // losing the other bar's range as well.
    control_->autoScroll_ = false;
    scaled_ = true;
    SetRangeInternal(value);
}

void TControlScrollBar::SetRangeInternal(int32_t value) {
    // The range is kept even without a window. UpdateScrollBars then returns at once, and
    // CreateWnd calls it again when there is a bar to set.
    range_ = std::max(value, 0);
    control_->UpdateScrollBars();
}

void TControlScrollBar::SetVisible(bool value) {
    visible_ = value;
    control_->UpdateScrollBars();
}

// The page is one more than the visible extent, so the window's bar stops exactly at MaxPosition; a
// range of 0 hides the bar.
void TControlScrollBar::Update(bool controlBar, bool assumeBar) {
    const int32_t visibleSize = ControlSize(controlBar, assumeBar);
    // With a range of 500 and a visible extent of 300, maxPosition_ is 200. The window gets nMax
    // 500 and nPage 301, and Windows limits the thumb to nMax - nPage + 1, which is also 200.
    maxPosition_ = visible_ ? std::max(WrapSub(range_, visibleSize), 0) : 0;
    if (const HWND window = control_->Handle()) {
        SCROLLINFO info = {};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMin = 0;
        info.nMax = maxPosition_ > 0 ? range_ : 0;
        info.nPage = static_cast<UINT>(std::max(WrapAdd(visibleSize, 1), 0));
        info.nPos = position_;
        SetScrollInfo(window, BarCode(), &info, TRUE);
    }
    // Run again after the maximum changed: if position_ is 200 and the range shrinks so that
    // maxPosition_ is 100, SetPosition pulls it back to 100 and scrolls the content by 100.
    SetPosition(position_);
}

void TControlScrollBar::ScrollMessage(const TMessage& message) {
    // The targets below may lie outside the range, and SetPosition clamps them: a line up from
    // position 5 with the step of 8 gives -3 and ends at 0. Codes not listed, such as
    // SB_ENDSCROLL, leave the position alone.
    int32_t target = position_;
    switch (LOWORD(message.wParam)) {
        case SB_LINEUP: target = WrapSub(position_, increment_); break;
        case SB_LINEDOWN: target = WrapAdd(position_, increment_); break;
        case SB_PAGEUP: target = WrapSub(position_, ControlSize(true, false)); break;
        case SB_PAGEDOWN: target = WrapAdd(position_, ControlSize(true, false)); break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: target = HIWORD(message.wParam); break;
        case SB_TOP: target = 0; break;
        case SB_BOTTOM: target = maxPosition_; break;
        default: return;
    }
    SetPosition(target);
}

// From the last child to the first: unaligned children reach out to their far edge in the content;
// children aligned to the far side add their size, since they take room from the content.
void TControlScrollBar::CalcAutoRange() {
    if (!control_->autoScroll_) return;
    const bool horizontal = kind_ == sbHorizontal;
    // 64-bit sums cannot overflow when positions and sizes are added; the result is brought back
    // into the int32_t range at the end.
    int64_t extent = 0;
    int64_t alignMargin = 0;
    for (int i = control_->ControlCount(); i-- > 0;) {
        TControl* c = control_->GetControl(i);
        if (!c->Visible()) continue;
        if (c->Align() == alNone) {
            if (c->ControlState() & csNoScrollRange) continue;
            // Left and Top are already shifted by scrolling, so the position is added to get the
            // place in the content. At position 50, a child at Top 100 with Height 40 reaches 190;
            // a visible bottom-aligned child 30 high then makes the range 220.
            const int64_t reach = horizontal ? int64_t{position_} + c->Left() + c->Width()
                                             : int64_t{position_} + c->Top() + c->Height();
            extent = std::max(extent, reach);
        } else if (horizontal && c->Align() == alRight) {
            alignMargin += c->Width();
        } else if (!horizontal && c->Align() == alBottom) {
            alignMargin += c->Height();
        }
    }
    // SetRangeInternal and not SetRange, which would switch autoScroll_ off and end the automatic
    // ranges after the first calculation.
    SetRangeInternal(static_cast<int32_t>(std::clamp<int64_t>(extent + alignMargin, 0, INT32_MAX)));
}

// ---------------------------------------------------------------- TScrollingWinControl

const TClassInfo& TScrollingWinControl::StaticClass() {
    static const TClassInfo info(
        "TScrollingWinControl", &TWinControl::StaticClass(), ClassCreator<TScrollingWinControl>(),
        {Published<&TScrollingWinControl::GetHorzScrollBar, &TScrollingWinControl::SetHorzScrollBar>(
             "HorzScrollBar", ControlScrollBarType()),
         Published<&TScrollingWinControl::GetVertScrollBar, &TScrollingWinControl::SetVertScrollBar>(
             "VertScrollBar", ControlScrollBarType())});
    return info;
}

// Both bars receive this while the control is still being constructed; that works because their
// constructor only stores the pointer.
TScrollingWinControl::TScrollingWinControl(TComponent* owner)
    : TWinControl(owner),
      horz_(std::make_unique<TControlScrollBar>(this, sbHorizontal)),
      vert_(std::make_unique<TControlScrollBar>(this, sbVertical)) {}

TScrollingWinControl::~TScrollingWinControl() = default;

// The settings are assigned to the existing bar, which is not replaced, so pointers from
// GetHorzScrollBar stay valid. Null and the bar itself are ignored.
void TScrollingWinControl::SetHorzScrollBar(TControlScrollBar* value) {
    if (value && value != horz_.get()) horz_->Assign(value);
}

void TScrollingWinControl::SetVertScrollBar(TControlScrollBar* value) {
    if (value && value != vert_.get()) vert_->Assign(value);
}

void TScrollingWinControl::SetAutoScroll(bool value) {
    if (value == autoScroll_) return;
    // Stored before the calls below, since each bar's CalcAutoRange returns early while
    // autoScroll_ is false.
    autoScroll_ = value;
    if (value) {
        CalcAutoRange();
    } else {
        horz_->SetRange(0);
        vert_->SetRange(0);
    }
}

// The bar that is needed first is updated last, counting itself, after the other was updated
// assuming it; so each bar sees the client area that the other bar leaves.
void TScrollingWinControl::UpdateScrollBars() {
    // Setting a bar can resize the client area and bring a WM_SIZE, whose handler calls this
    // method again, and SetRangeInternal calls it too; updating_ makes such nested calls return at
    // once.
    if (updating_ || !HandleAllocated()) return;
    updating_ = true;
    try {
        if (vert_->NeedsScrollBar()) {
            horz_->Update(false, true);
            vert_->Update(true, false);
        } else {
            // A vertical bar that is not needed alone may become so beside the horizontal one.
            // With client height 300, range 290 and a 17-pixel horizontal bar on a window without
            // a border, the extent is 283 and maxPosition_ becomes 7, so the vertical bar appears
            // after all.
            vert_->Update(false, horz_->NeedsScrollBar());
            horz_->Update(true, false);
        }
    } catch (...) {
        // Without this reset, later calls would return at the guard and the bars would stop
        // following the ranges.
        updating_ = false;
        throw;
    }
    updating_ = false;
}

void TScrollingWinControl::CalcAutoRange() {
    if (sizeDepth_ > 0) return;
    horz_->CalcAutoRange();
    vert_->CalcAutoRange();
}

void TScrollingWinControl::ScrollInView(const TRect& rect) {
    int32_t width = Width();
    int32_t height = Height();
    // Visible is the bar's setting, not whether the window shows it now, so the room is taken off
    // even while the range needs no bar.
    if (vert_->Visible()) width = WrapSub(width, VerticalScrollBarWidth());
    if (horz_->Visible()) height = WrapSub(height, HorizontalScrollBarHeight());
    const TRect area = MakeBounds(horz_->Position(), vert_->Position(), width, height);
    if (rect.left < area.left) {
        horz_->SetPosition(WrapSub(horz_->Position(), WrapSub(area.left, rect.left)));
    } else if (rect.right > area.right) {
        // The smaller distance wins, so the left edge is not pushed out of view. With the area at
        // 0 to 200, a rectangle from 150 to 260 scrolls by 60; one from 50 to 400 is too wide to
        // fit and scrolls by 50, which puts its left edge at the border.
        const int32_t by = std::min(WrapSub(rect.right, area.right), WrapSub(rect.left, area.left));
        horz_->SetPosition(WrapAdd(horz_->Position(), by));
    }
    if (rect.top < area.top) {
        vert_->SetPosition(WrapSub(vert_->Position(), WrapSub(area.top, rect.top)));
    } else if (rect.bottom > area.bottom) {
        const int32_t by = std::min(WrapSub(rect.bottom, area.bottom), WrapSub(rect.top, area.top));
        vert_->SetPosition(WrapAdd(vert_->Position(), by));
    }
}

// While loading, only ranges the resource gave are scaled; a range that follows the children is
// recalculated from the scaled children instead.
void TScrollingWinControl::ScaleScrollBars(int multiplier, int divisor) {
    if (multiplier != divisor && divisor != 0) {
        if (!IsLoading()) {
            horz_->scaled_ = true;
            vert_->scaled_ = true;
        }
        horz_->position_ = 0;
        vert_->position_ = 0;
        // SetRange would switch automatic ranges off, so it is called only when they already are.
        // A range of 300 scaled by 120 / 96 becomes 375. SetRange also sets scaled_ again, which
        // is why the flags are cleared at the very end.
        if (!autoScroll_) {
            if (horz_->scaled_) horz_->SetRange(MulDiv(horz_->range_, multiplier, divisor));
            if (vert_->scaled_) vert_->SetRange(MulDiv(vert_->range_, multiplier, divisor));
        }
    }
    horz_->scaled_ = false;
    vert_->scaled_ = false;
}

// The aligned children span the whole content, not only the part that shows.
void TScrollingWinControl::AlignControls(TControl* control, TRect rect) {
    // The ranges must be current before they set the size of the area. With range 600, position 50
    // and a 300-pixel rect, the children are aligned in an area that starts at -50 and is 600
    // long. During WM_SIZE this call does nothing and the last range is used.
    CalcAutoRange();
    const int32_t width = std::max(horz_->Range(), rect.Width());
    const int32_t height = std::max(vert_->Range(), rect.Height());
    TWinControl::AlignControls(control, MakeBounds(-horz_->Position(), -vert_->Position(), width, height));
}

void TScrollingWinControl::FillWindowParams(TWindowParams& params) {
    TWinControl::FillWindowParams(params);
    // With these styles Windows would repaint the whole client area at every size change.
    params.windowClass.style &= ~static_cast<uint32_t>(CS_HREDRAW | CS_VREDRAW);
}

void TScrollingWinControl::CreateWnd() {
    TWinControl::CreateWnd();
    // Ranges and positions set before the window existed reach its scroll bars here.
    UpdateScrollBars();
}

void TScrollingWinControl::ChangeScale(int multiplier, int divisor) {
    ScaleScrollBars(multiplier, divisor);
    TWinControl::ChangeScale(multiplier, divisor);
}

// Automatic ranges wait until the size change is through: the bars' own appearance changes the
// client area and would otherwise recalculate inside it.
void TScrollingWinControl::WMSize(TMessage& m) {
    // A count and not a flag, so that a nested WM_SIZE does not release the ranges while an outer
    // one is still being handled.
    ++sizeDepth_;
    try {
        TWinControl::Dispatch(m);
    } catch (...) {
        --sizeDepth_;
        throw;
    }
    --sizeDepth_;
    if (horz_->Visible() || vert_->Visible()) UpdateScrollBars();
}

void TScrollingWinControl::Dispatch(TMessage& m) {
    switch (m.msg) {
        case WM_SIZE: WMSize(m); return;
        case WM_HSCROLL:
        case WM_VSCROLL: {
            TControlScrollBar& bar = m.msg == WM_HSCROLL ? *horz_ : *vert_;
            // A non-zero lParam names a scroll bar control as the sender, so the message does not
            // concern the window's own bar and goes on to TWinControl.
            if (m.lParam != 0 || !bar.Visible()) break;
            bar.ScrollMessage(m);
            return;
        }
    }
    TWinControl::Dispatch(m);
}

// ---------------------------------------------------------------- TScrollBox

const TClassInfo& TScrollBox::StaticClass() {
    static const TClassInfo info(
        "TScrollBox", &TScrollingWinControl::StaticClass(), ClassCreator<TScrollBox>(),
        {Published<&TScrollBox::borderStyle_, &TScrollBox::SetBorderStyle>("BorderStyle", BorderStyleType())});
    return info;
}

TScrollBox::TScrollBox(TComponent* owner) : TScrollingWinControl(owner) {
    SetControlStyle(csCaptureMouse | csClickEvents | csDoubleClicks);
}

void TScrollBox::SetBorderStyle(TBorderStyle value) {
    if (value == borderStyle_) return;
    borderStyle_ = value;
    // The border is part of the window parameters, which FillWindowParams supplies when the window
    // is created.
    RecreateWnd();
}

// The single border is drawn as the sunken client edge.
void TScrollBox::FillWindowParams(TWindowParams& params) {
    TScrollingWinControl::FillWindowParams(params);
    // Puts back the two styles that the base class has just removed, so this must follow the base
    // call.
    params.windowClass.style |= CS_HREDRAW | CS_VREDRAW;
    if (borderStyle_ == bsSingle) params.exStyle |= WS_EX_CLIENTEDGE;
}

void TScrollBox::Dispatch(TMessage& m) {
    switch (m.msg) {
        case WM_NCHITTEST: DefaultHandler(m); return;
        // Tells dialog keyboard handling to leave the arrow keys to the box and not use them to
        // move the focus.
        case WM_GETDLGCODE: m.result = DLGC_WANTARROWS; return;
        case WM_SIZE:
            TScrollingWinControl::Dispatch(m);
            // The alignment inside the base handler could not recalculate while sizeDepth_ was
            // above 0, so the ranges are brought up to date here, after it has returned.
            CalcAutoRange();
            return;
    }
    TScrollingWinControl::Dispatch(m);
}
