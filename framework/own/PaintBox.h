// TPaintBox: a windowless area its owner paints in OnPaint.
#pragma once
#include "framework/base/GraphicControl.h"

class TPaintBox : public TGraphicControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TPaintBox(TComponent* owner) : TGraphicControl(owner) {}

    TNotifyEvent OnPaint;

protected:
    void Paint() override;
};
