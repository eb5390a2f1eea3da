// The panel controls' seam and its fallbacks.
#include "framework/panels/PanelServices.h"

#include <windows.h>

namespace {

TPanelServices gServices;

// The light look's menu background rule: each channel × 9 / 10.
TColorValue Dimmed(TColorValue color) {
    const uint32_t rgb = ResolveColor(color);
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) out |= ((((rgb >> shift) & 0xFF) * 9 / 10) & 0xFF) << shift;
    return static_cast<TColorValue>(out);
}

}  // namespace

TPanelServices SetPanelServices(const TPanelServices& services) {
    const TPanelServices previous = gServices;
    gServices = services;
    return previous;
}

const TPanelServices& PanelServices() {
    return gServices;
}

TToolbarLook CurrentToolbarLook() {
    TToolbarLook look;
    if (gServices.toolbarLook) {
        gServices.toolbarLook(look);
        return look;
    }
    look.barColor = kColorBtnFace;
    look.menuBackground = Dimmed(kColorBtnFace);
    look.text = SystemColor(COLOR_BTNTEXT);
    look.secondText = SystemColor(COLOR_GRAYTEXT);
    look.selectionText = SystemColor(COLOR_HIGHLIGHTTEXT);
    look.selectionBackground = SystemColor(COLOR_HIGHLIGHT);
    look.hotFrame = SystemColor(COLOR_HIGHLIGHT);
    look.darkRedMark = 0x0000E0;
    look.stockBrush = GRAY_BRUSH;
    return look;
}

TColorValue PaletteBackgroundColor() {
    return gServices.paletteBackground ? gServices.paletteBackground() : kColorWindow;
}

// Without the sound manager every event is silent.
void PlayPanelSound(int32_t eventId) {
    if (gServices.playEventSound) gServices.playEventSound(eventId);
}
