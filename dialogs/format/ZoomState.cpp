// Zoom choices. The dialog applies each choice at once and restores the remembered zoom on Cancel, so a
// choice is always computed from the document's current zoom, never accumulated in the dialog.
#include "dialogs/format/ZoomState.h"

#include "document/Doc.h"

namespace {

// Also turns away -1, the index that stands for the edit.
bool ValidButton(int button) {
    return button >= 0 && button < kZoomButtonCount;
}

}  // namespace

const TZoomButton kZoomButtons[kZoomButtonCount] = {
    {200, fmNone}, {100, fmNone}, {75, fmNone}, {0, fmPageWidth}, {0, fmTextWidth}, {0, fmWholePages}, {0, fmTwoPages}};

bool ZoomButtonEnabled(int button, uint8_t viewMode) {
    if (!ValidButton(button)) return false;
    const uint8_t fit = kZoomButtons[button].fitMode;
    // Percentages work in every view, and page layout takes all the fit modes; past this line only
    // text width can still be allowed.
    if (fit == fmNone || viewMode == vmPageLayout) return true;
    return fit == fmTextWidth && viewMode != vmWeb;
}

bool ZoomButtonChecked(int button, TZoomChoice zoom) {
    if (!ValidButton(button)) return false;
    const TZoomButton& b = kZoomButtons[button];
    if (b.fitMode != fmNone) return zoom.fitMode == b.fitMode;
    // A fit mode leaves the percentage buttons unchecked, even when percent happens to be 100.
    return zoom.fitMode == fmNone && zoom.percent == b.percent;
}

TZoomChoice ZoomAfterChoice(TZoomChoice current, int button, int32_t typedPercent) {
    // Starting from fmNone makes a percentage end any fit, while a fit keeps the old percentage:
    // {75, fmNone} with button 3 gives {75, fmPageWidth}.
    TZoomChoice next{current.percent, fmNone};
    if (!ValidButton(button))
        next.percent = typedPercent;
    else if (kZoomButtons[button].fitMode != fmNone)
        next.fitMode = kZoomButtons[button].fitMode;
    else
        next.percent = kZoomButtons[button].percent;
    return next;
}

void TDefZoomState::Choose(int button) {
    if (!ValidButton(button)) return;
    const TZoomButton& b = kZoomButtons[button];
    // The sign separates the two kinds: button 4 stores -2 for fmTextWidth, button 0 stores 200.
    value = b.fitMode != fmNone ? -static_cast<int32_t>(b.fitMode) : b.percent;
}

std::optional<int32_t> TDefZoomState::EditShown() const {
    if (value > 0) return value;
    return std::nullopt;
}

bool TDefZoomState::ButtonChecked(int button) const {
    if (!ValidButton(button)) return false;
    const TZoomButton& b = kZoomButtons[button];
    // While the value is 0 no button matches, as the percentages are positive and the fit modes
    // negative.
    return b.fitMode != fmNone ? value == -static_cast<int32_t>(b.fitMode) : value == b.percent;
}
