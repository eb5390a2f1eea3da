// A push button that draws itself so that a glyph its owner draws can stand right of the caption (the More/Less
// chevrons of the find window), keeping the look of the system's buttons: face, default frame, focus, press and
// the highlight under the pointer.
#pragma once
#include <cstdint>
#include <functional>

#include "framework/controls/Buttons.h"

// Draws the glyph into rect (GlyphWidth wide, the face's content height) in the given colour.
using TButtonGlyphEvent = std::function<void(HDC dc, const TRect& rect, uint32_t color)>;

class TGlyphButton : public TButton {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TGlyphButton(TComponent* owner) : TButton(owner) {}

    void Dispatch(TMessage& message) override;
    void FillWindowParams(TWindowParams& params) override;
    // The window keeps drawing itself: the default frame is painted, not a style of the system's button.
    void SetButtonStyle(bool isDefault) override;

    // The pointer is over the button: drawn in the theme's hot state, as system buttons are.
    bool Hot() const { return hot_; }

    int32_t GlyphWidth = 0;
    TButtonGlyphEvent OnDrawGlyph;

private:
    void SetHot(bool hot);
    bool hot_ = false;
};
