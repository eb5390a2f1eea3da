// TPanel: a windowed container with an outer and an inner bevel, a border between them and a centred
// caption; under visual styles the parent's themed background shows through it.
#pragma once
#include <cstdint>

#include "framework/base/CustomControl.h"

class TCanvas;

enum TPanelBevel : uint8_t { bvNone = 0, bvLowered = 1, bvRaised = 2 };

class TPanel : public TCustomControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TPanel(TComponent* owner);

    void Dispatch(TMessage& message) override;
    void FillWindowParams(TWindowParams& params) override;
    // The children are aligned inside the bevels and the border.
    void AlignControls(TControl* control, TRect rect) override;

    TPanelBevel BevelInner() const { return bevelInner_; }
    void SetBevelInner(TPanelBevel value);
    TPanelBevel BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TPanelBevel value);
    int32_t BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int32_t value);
    int32_t BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int32_t value);
    uint8_t BorderStyle() const { return borderStyle_; }
    // A change re-creates the window (a single border is the client edge).
    void SetBorderStyle(uint8_t value);

protected:
    void Paint() override;

private:
    void Changed();

    TPanelBevel bevelInner_ = bvNone;
    TPanelBevel bevelOuter_ = bvRaised;
    int32_t bevelWidth_ = 1;
    int32_t borderWidth_ = 0;
    uint8_t borderStyle_ = 0;
};

// Width rings inside rect: top and left in one colour, bottom and right in the other; rect comes back
// reduced by width on every side.
void Frame3D(TCanvas& canvas, TRect& rect, TColorValue top, TColorValue bottom, int width);
