// TControl: invalidation and painting of a windowless control on its parent, its device context,
// its z-order among the parent's windowless children, and palettes.
#include <windows.h>

#include "framework/base/Control.h"
#include "framework/base/ControlInternal.h"
#include "framework/Geometry.h"
#include "framework/base/WinControl.h"

namespace {

// Equal edges count as covered, so a rectangle covers itself.
bool Covers(const TRect& outer, const TRect& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

}  // namespace

void TControl::InvalidateControl(bool isVisible, bool isOpaque) {
    if (!isVisible || !parent_ || !parent_->HandleAllocated()) return;
    const TRect rect = GetBoundsRect();
    // The background is erased only if it could show: not when the control or its parent is
    // opaque, nor when an opaque sibling beneath hides it.
    const bool erase = !(isOpaque || (parent_->ControlStyle() & csOpaque) || BackgroundClipped());
    InvalidateRect(parent_->Handle(), AsRect(rect), erase);
}

bool TControl::BackgroundClipped() {
    if (!parent_) return false;
    const TRect rect = GetBoundsRect();
    for (int i = 0; i < parent_->WindowlessCount(); ++i) {
        TControl* c = parent_->Windowless(i);
        // Later entries lie higher, so the search ends at the control itself and sees only
        // siblings beneath it. One of them must cover the whole rectangle alone; two that cover it
        // together do not count.
        if (c == this) return false;
        if (c->Visible() && (c->ControlStyle() & csOpaque) && Covers(c->GetBoundsRect(), rect)) return true;
    }
    return false;
}

void TControl::Invalidate() {
    InvalidateControl(visible_, (controlStyle_ & csOpaque) != 0);
}

// An opaque control paints at once into its parent's context; any other is invalidated and the
// parent updated, so what lies under it paints first.
void TControl::Repaint() {
    if (!visible_ || !parent_ || !parent_->HandleAllocated()) return;
    if (controlStyle_ & csOpaque) {
        HDC dc = GetDC(parent_->Handle());
        if (!dc) return;
        // The saved state brings back the parent's clipping before the context is released.
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, left_, top_, WrapAdd(left_, width_), WrapAdd(top_, height_));
        parent_->PaintControls(dc, this);
        RestoreDC(dc, saved);
        ReleaseDC(parent_->Handle(), dc);
    } else {
        Invalidate();
        Update();
    }
}

void TControl::Update() {
    if (parent_) parent_->Update();
}

HDC TControl::GetDeviceContext(HWND& window) {
    window = nullptr;
    if (!parent_) return nullptr;
    HDC dc = parent_->GetDeviceContext(window);
    if (!dc) return nullptr;
    // Puts (0, 0) at the control's top left corner. The clip rectangle after it is given in these
    // new coordinates, so the order matters. The caller releases the context to the window
    // returned here.
    SetViewportOrgEx(dc, left_, top_, nullptr);
    IntersectClipRect(dc, 0, 0, width_, height_);
    return dc;
}

void TControl::SetZOrderPosition(int position) {
    if (!parent_) return;
    const int count = parent_->WindowlessCount();
    const int current = parent_->WindowlessIndexOf(this);
    if (current < 0 || count == 0) return;
    // Out-of-range positions are clamped: among 4 siblings, -2 becomes 0 and 9 becomes 3.
    if (position < 0) position = 0;
    if (position >= count) position = count - 1;
    if (position == current) return;
    parent_->MoveWindowless(current, position);
    // Passed as opaque because only the stacking changed, so the background need not be erased.
    InvalidateControl(visible_, true);
    if (TWinControl* form = GetParentForm(this)) {
        if (form->ControlState() & csPalette) form->PaletteChanged(true);
    }
}

void TControl::SetZOrder(bool top) {
    // The last index is the top of the stack and index 0 the bottom.
    if (parent_) SetZOrderPosition(top ? parent_->WindowlessCount() - 1 : 0);
}

HPALETTE TControl::GetPalette() {
    // With no palette, PaletteChanged answers false before it asks for a context.
    return nullptr;
}

bool TControl::PaletteChanged(bool foreground) {
    HPALETTE palette = visible_ ? GetPalette() : nullptr;
    if (!palette) return false;
    HWND window = nullptr;
    HDC dc = GetDeviceContext(window);
    if (!dc) return false;
    // The last argument forces the palette into the background, hence the negation.
    HPALETTE old = SelectPalette(dc, palette, !foreground);
    const UINT mapped = RealizePalette(dc);
    // Zero means that no entries were remapped, so the picture on screen still holds and no
    // repaint is needed.
    if (mapped != 0 && mapped != GDI_ERROR) Invalidate();
    // The old palette goes back in before the release, so the context does not keep the control's
    // palette selected.
    SelectPalette(dc, old, TRUE);
    ReleaseDC(window, dc);
    return true;
}
