// TForm: reading from form resources, scaling to the system font, linking labels to their controls,
// and the client size a resource gives.
//
// Forms are designed for a system font whose "A" is 13 pixels high. After each resource is read, the
// controls it set up scale by the measured height over 13: only the values the resource set (their
// scaling flags), so that a derived class's resource does not scale its base's controls twice. The
// client size the resource gives waits until then and scales the same way; the form's own position
// and font stay as designed.
#include <windows.h>

#include "foundation/numbers/Units.h"
#include "framework/base/FocusLabel.h"
#include "framework/forms/Form.h"
#include "graphics/Font.h"

namespace {

constexpr int kDesignFontHeight = 13;

// The height of "A" in the font on the screen.
int MeasureCharHeight(TFont& font) {
    HDC dc = GetDC(nullptr);
    if (!dc) return 0;
    HGDIOBJ old = SelectObject(dc, font.RequireHandle());
    SIZE size = {};
    const BOOL measured = GetTextExtentPoint32A(dc, "A", 1, &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return measured ? size.cy : 0;
}

}  // namespace

void TForm::ScaleChildren(int multiplier, int divisor) {
    for (int i = 0; i < ControlCount(); ++i) GetControl(i)->ChangeScale(multiplier, divisor);
}

// Alignment waits until the controls are scaled and the client size is applied, so aligned children
// are placed once, in the final client area.
void TForm::ReadFromForm(TReader& reader) {
    DisableAlign();
    try {
        keptClientWidth_ = 0;
        keptClientHeight_ = 0;
        TScrollingWinControl::ReadFromForm(reader);
        if (LargeFontHeight() <= 0) SetLargeFontHeight(MeasureCharHeight(Font()));
        const int height = LargeFontHeight();
        if (height > 0 && height != kDesignFontHeight) {
            ScaleScrollBars(height, kDesignFontHeight);
            ScaleChildren(height, kDesignFontHeight);
            keptClientWidth_ = MulDiv(keptClientWidth_, height, kDesignFontHeight);
            keptClientHeight_ = MulDiv(keptClientHeight_, height, kDesignFontHeight);
        } else {
            ScaleScrollBars(1, 1);
            ScaleChildren(1, 1);
        }
        if (keptClientWidth_ > 0) TControl::SetClientWidth(keptClientWidth_);
        if (keptClientHeight_ > 0) TControl::SetClientHeight(keptClientHeight_);
        SetScalingFlags(0);
    } catch (...) {
        EnableAlign();
        throw;
    }
    EnableAlign();
}

void TForm::SetClientWidth(int32_t width) {
    if (ControlState() & csReadingState) {
        keptClientWidth_ = width;
        SetScalingFlags(ScalingFlags() | sfWidth);
        return;
    }
    TControl::SetClientWidth(width);
}

void TForm::SetClientHeight(int32_t height) {
    if (ControlState() & csReadingState) {
        keptClientHeight_ = height;
        SetScalingFlags(ScalingFlags() | sfHeight);
        return;
    }
    TControl::SetClientHeight(height);
}

// The active control the resource named is kept only when it can take the focus. A label without a
// control of its own gets the windowed control made right after it (that is not a label itself).
void TForm::AfterFormLoad() {
    TScrollingWinControl::AfterFormLoad();
    if (TWinControl* named = activeControl_) {
        activeControl_ = nullptr;
        if (named->CanFocus()) SetActiveControl(named);
    }
    for (int i = OwnedCount() - 2; i >= 0; --i) {
        auto* label = dynamic_cast<IFocusLabel*>(Owned(i));
        if (!label || label->FocusControl()) continue;
        TComponent* next = Owned(i + 1);
        auto* control = dynamic_cast<TWinControl*>(next);
        if (control && !dynamic_cast<IFocusLabel*>(next)) label->SetFocusControl(control);
    }
}

// A form scaled as a whole: its scroll ranges, its children, its client size and its font.
void TForm::ChangeScale(int multiplier, int divisor) {
    ScaleScrollBars(multiplier, divisor);
    DisableAlign();
    try {
        ScaleChildren(multiplier, divisor);
        if (multiplier != divisor && divisor != 0) {
            const int32_t width = MulDiv(GetClientWidth(), multiplier, divisor);
            const int32_t height = MulDiv(GetClientHeight(), multiplier, divisor);
            SetClientSize(width, height);
            Font().SetHeight(MulDiv(Font().GetHeight(), multiplier, divisor));
        }
        SetScalingFlags(0);
    } catch (...) {
        EnableAlign();
        throw;
    }
    EnableAlign();
}
