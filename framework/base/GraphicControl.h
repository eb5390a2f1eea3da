// TGraphicControl: a windowless control that paints itself, through its canvas, on its parent's window.
#pragma once
#include <memory>

#include "framework/base/Control.h"
#include "framework/base/ControlCanvas.h"

class TGraphicControl : public TControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TGraphicControl(TComponent* owner);
    ~TGraphicControl() override;

    void Dispatch(TMessage& message) override;

    TControlCanvas& Canvas() const { return *canvas_; }
    // SetBounds without invalidating the old and the new place, for a parent that is invalidated whole afterwards.
    void SetBoundsUnpainted(int32_t left, int32_t top, int32_t width, int32_t height);

protected:
    // Draws the control on Canvas, in its own coordinates; nothing here.
    virtual void Paint();

private:
    std::unique_ptr<TControlCanvas> canvas_;  // owned; draws on this control
};
