// TGraphicControl: the canvas of a windowless control and its painting.
#include "framework/base/GraphicControl.h"

#include <windows.h>

const TClassInfo& TGraphicControl::StaticClass() {
    static const TClassInfo info("TGraphicControl", &TControl::StaticClass(), ClassCreator<TGraphicControl>());
    return info;
}

TGraphicControl::TGraphicControl(TComponent* owner)
    : TControl(owner), canvas_(std::make_unique<TControlCanvas>(this)) {}

// The canvas goes first, giving back any context it borrowed from the parent while the control can
// still name its parent.
TGraphicControl::~TGraphicControl() {
    canvas_.reset();
}

// The parent's PaintControls sends WM_PAINT with its context already moved and clipped to this
// control; without a context there is nothing to paint on.
void TGraphicControl::Dispatch(TMessage& m) {
    if (m.msg == WM_PAINT) {
        HDC dc = reinterpret_cast<HDC>(m.wParam);
        if (!dc) return;
        TCanvasPaintScope scope(*canvas_, dc);
        Paint();
        return;
    }
    TControl::Dispatch(m);
}

void TGraphicControl::Paint() {}

// Each invalidation is a round trip to the window server: a parent that moves many of its controls and then repaints
// whole spares two of them per control.
void TGraphicControl::SetBoundsUnpainted(int32_t left, int32_t top, int32_t width, int32_t height) {
    if (left == Left() && top == Top() && width == Width() && height == Height()) return;
    StoreBounds(left, top, width, height);
    Perform(WM_WINDOWPOSCHANGED, 0, 0);
    RequestAlign();
}
