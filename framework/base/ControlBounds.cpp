// TControl: bounds, client size and coordinates, alignment requests and scaling.
#include <windows.h>

#include "framework/base/Control.h"
#include "framework/Geometry.h"
#include "framework/base/WinControl.h"

// Keeps a control's rectangle in its parent's coordinates and turns each change into repainting, a
// message and realignment. The setters for one side, for a whole rectangle and for the client size
// all go through SetBounds, which does nothing when the four values stay the same. Screen
// conversion rests on GetClientOrigin, which adds left_ and top_ to the parent's own origin and so
// climbs the chain of parents. ChangeScale works out all new values from the old ones before its
// single SetBounds call.
TPoint32 TControl::GetClientOrigin() {
    TPoint32 origin = parent_ ? parent_->GetClientOrigin() : TPoint32{};
    return {WrapAdd(origin.x, left_), WrapAdd(origin.y, top_)};
}

TRect TControl::GetClientRect() {
    return MakeSizeRect(width_, height_);
}

// The old rectangle is invalidated as not opaque (what lay under it shows again), the new one as the
// control is.
void TControl::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    // An alignment that arrives at the bounds the control already has ends here, without a new
    // message or align request.
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    // Must come before the fields change, because InvalidateControl takes the rectangle from them.
    InvalidateControl(visible_, false);
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    Invalidate();
    Perform(WM_WINDOWPOSCHANGED, 0, 0);
    RequestAlign();
}

void TControl::SetLeft(int32_t value) {
    SetBounds(value, top_, width_, height_);
    // Marked even when the value was already the same, since ChangeScale scales only marked values
    // while loading.
    scalingFlags_ |= sfLeft;
}

void TControl::SetTop(int32_t value) {
    SetBounds(left_, value, width_, height_);
    scalingFlags_ |= sfTop;
}

void TControl::SetWidth(int32_t value) {
    SetBounds(left_, top_, value, height_);
    scalingFlags_ |= sfWidth;
}

void TControl::SetHeight(int32_t value) {
    SetBounds(left_, top_, width_, value);
    scalingFlags_ |= sfHeight;
}

void TControl::MoveTo(int32_t left, int32_t top) {
    SetBounds(left, top, width_, height_);
}

TRect TControl::GetBoundsRect() const {
    return MakeBounds(left_, top_, width_, height_);
}

void TControl::SetBoundsRect(const TRect& rect) {
    SetBounds(rect.left, rect.top, rect.Width(), rect.Height());
}

int32_t TControl::GetClientWidth() {
    return GetClientRect().right;
}

int32_t TControl::GetClientHeight() {
    return GetClientRect().bottom;
}

void TControl::SetClientSize(int32_t width, int32_t height) {
    const TRect client = GetClientRect();
    // The frame around the client area is kept by adding the difference: with width 200, client
    // width 184 and 300 wanted, the new width is 200 + (300 - 184) = 316.
    SetBounds(left_, top_, WrapAdd(width_, WrapSub(width, client.right)),
              WrapAdd(height_, WrapSub(height, client.bottom)));
}

void TControl::SetClientWidth(int32_t width) {
    SetClientSize(width, GetClientHeight());
}

void TControl::SetClientHeight(int32_t height) {
    SetClientSize(GetClientWidth(), height);
}

TPoint32 TControl::ClientToScreen(TPoint32 point) {
    const TPoint32 origin = GetClientOrigin();
    return {WrapAdd(point.x, origin.x), WrapAdd(point.y, origin.y)};
}

TPoint32 TControl::ScreenToClient(TPoint32 point) {
    const TPoint32 origin = GetClientOrigin();
    return {WrapSub(point.x, origin.x), WrapSub(point.y, origin.y)};
}

namespace {

bool IsHorizontalSide(TAlign a) {
    return a == alTop || a == alBottom;
}

bool IsVerticalSide(TAlign a) {
    return a == alLeft || a == alRight;
}

}  // namespace

void TControl::SetAlign(TAlign value) {
    if (value != align_) {
        const TAlign old = align_;
        align_ = value;
        // Moving between a horizontal and a vertical side swaps width and height, so a 200 by 20
        // bar at the top becomes 20 by 200 at the left. align_ is already new by then, because
        // SetBounds asks the parent to align.
        const bool crossesSides =
            (IsHorizontalSide(old) && IsVerticalSide(value)) || (IsVerticalSide(old) && IsHorizontalSide(value));
        if (crossesSides && !IsLoading() && !(controlState_ & csKeepSizeOnAlign))
            SetBounds(left_, top_, height_, width_);
    }
    // Asked for even when the value did not change.
    RequestAlign();
}

void TControl::RequestAlign() {
    if (parent_) parent_->AlignControl(this);
}

// While loading, only the values that the form resource set are scaled; otherwise all four. The
// width and height of a control whose left (or top) is scaled follow its scaled right (or bottom)
// edge, so adjacent controls stay adjacent.
void TControl::ChangeScale(int multiplier, int divisor) {
    // MulDiv answers -1 for a zero divisor, so that case leaves the bounds alone.
    if (multiplier != divisor && divisor != 0) {
        const uint8_t flags = IsLoading() ? scalingFlags_ : static_cast<uint8_t>(sfLeft | sfTop | sfWidth | sfHeight);
        int32_t left = left_, top = top_, width = width_, height = height_;
        if (flags & sfLeft) left = MulDiv(left_, multiplier, divisor);
        if (flags & sfTop) top = MulDiv(top_, multiplier, divisor);
        if ((flags & sfWidth) && !(controlStyle_ & csFixedWidth)) {
            // With left 3, width 5 and scale 3/2, left becomes 5 and the right edge 8 becomes 12,
            // so the width is 7. Scaling the width alone would give 8 and overlap a neighbour that
            // moved from 8 to 12.
            width = (flags & sfLeft) ? WrapSub(MulDiv(WrapAdd(left_, width_), multiplier, divisor), left)
                                     : MulDiv(width_, multiplier, divisor);
        }
        if ((flags & sfHeight) && !(controlStyle_ & csFixedHeight)) {
            height = (flags & sfTop) ? WrapSub(MulDiv(WrapAdd(top_, height_), multiplier, divisor), top)
                                     : MulDiv(height_, multiplier, divisor);
        }
        SetBounds(left, top, width, height);
    }
    // Cleared even when nothing was scaled, so a second call during loading does not scale the
    // same values again.
    scalingFlags_ = 0;
}
