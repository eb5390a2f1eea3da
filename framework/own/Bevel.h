// TBevel: a windowless etched or raised line, box or frame.
#pragma once
#include <cstdint>

#include "framework/base/GraphicControl.h"

// Shape and style values of a bevel and the control that holds them. Both setters feed Paint,
// which the control overrides; a new bevel starts as a lowered box.
enum TBevelShape : uint8_t { bsBox = 0, bsFrame = 1, bsTopLine = 2, bsRect = 3 };
enum TBevelStyle : uint8_t { bvsLowered = 0, bvsRaised = 1 };

class TBevel : public TGraphicControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TBevel(TComponent* owner);

    TBevelShape Shape() const { return shape_; }
    void SetShape(TBevelShape shape);
    TBevelStyle BevelStyle() const { return style_; }
    void SetBevelStyle(TBevelStyle style);

protected:
    void Paint() override;

private:
    TBevelShape shape_ = bsBox;
    TBevelStyle style_ = bvsLowered;
};
