// TCustomControl: the canvas of a windowed control and its painting.
#include "framework/base/CustomControl.h"

const TClassInfo& TCustomControl::StaticClass() {
    static const TClassInfo info("TCustomControl", &TWinControl::StaticClass(), ClassCreator<TCustomControl>());
    return info;
}

// WM_PAINT goes through the windowed-control paint handler even without children, so PaintWindow
// runs for every paint.
TCustomControl::TCustomControl(TComponent* owner)
    : TWinControl(owner), canvas_(std::make_unique<TControlCanvas>(this)) {
    SetCustomPaint(true);
}

TCustomControl::~TCustomControl() {
    canvas_.reset();
}

void TCustomControl::PaintWindow(HDC dc) {
    TCanvasPaintScope scope(*canvas_, dc);
    Paint();
}

void TCustomControl::Paint() {}
