// TSpeedButton: a windowless push button that can be flat, latched down, themed, and carry a drop-down
// arrow or a glyph its owner draws after the caption.
#pragma once
#include <cstdint>
#include <functional>

#include "framework/base/GraphicControl.h"

class TSpeedButton;

// Draws the glyph into the content rectangle (offsets dx, dy already include the press offset) and
// answers its width.
using TDrawGlyphEvent = std::function<int(TSpeedButton* button, const TRect& content, int& dx, int& dy)>;

enum TSpeedButtonState : uint8_t { sbUp = 0, sbPressed = 1, sbDown = 2 };

class TSpeedButton : public TGraphicControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TSpeedButton(TComponent* owner);

    void Dispatch(TMessage& message) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

    bool Down() const { return down_; }
    void SetDown(bool down);
    bool Flat() const { return flat_; }
    void SetFlat(bool flat);
    TSpeedButtonState ButtonState() const { return state_; }
    bool MouseInControl() const { return mouseInControl_; }
    bool NoPressOffset = false;  // the face is not moved when pressed (the colour cells)
    bool DropDownArrow = false;
    TDrawGlyphEvent OnDrawGlyph;

protected:
    void Paint() override;

private:
    bool Inside(int x, int y);
    // A flat button tells itself whether the mouse is still over it.
    void UpdateTracking();

    bool down_ = false;
    bool flat_ = false;
    TSpeedButtonState state_ = sbUp;
    bool mouseInControl_ = false;
    bool tracking_ = false;  // the left button went down on it and is not released yet
};
