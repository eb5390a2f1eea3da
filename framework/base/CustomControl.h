// TCustomControl: a windowed control that paints itself through its canvas.
#pragma once
#include <memory>

#include "framework/base/ControlCanvas.h"
#include "framework/base/WinControl.h"

class TCustomControl : public TWinControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TCustomControl(TComponent* owner);
    ~TCustomControl() override;

    // The canvas draws on the paint message's context while Paint runs.
    void PaintWindow(HDC dc) override;

    TControlCanvas& Canvas() const { return *canvas_; }

protected:
    // Draws the client area on Canvas; nothing here.
    virtual void Paint();

private:
    std::unique_ptr<TControlCanvas> canvas_;  // owned; draws on this control
};
