// The toolbar look's seam and its fallbacks: system colours, no images, silence.
#include "framework/themes/ToolbarLook.h"

#include <windows.h>

// Each call reads the installed callbacks afresh and keeps nothing, so a callback installed later
// takes effect at the next call. An installed look callback receives a default-filled
// TToolbarLook, and the fallback colours are not added to what it leaves unset. Without one, dark
// stays false. The image functions treat images as present only when both size and drawing are
// installed.
TToolbarLook CurrentToolbarLook() {
    TToolbarLook look;
    if (Answers<TToolbarLookServices>().look) {
        Answers<TToolbarLookServices>().look(look);
        return look;
    }
    look.barColor = kColorBtnFace;
    look.background = 0xFFFFFF;  // the bars' default colour, which leaves their pictures as drawn
    look.text = SystemColor(COLOR_BTNTEXT);
    look.secondText = SystemColor(COLOR_GRAYTEXT);
    look.hotFrame = SystemColor(COLOR_HIGHLIGHT);
    look.darkRedMark = 0x0000E0;  // the light look's mark: no system colour plays that part
    look.menuBackground = SystemColor(COLOR_MENU);
    look.menuText = SystemColor(COLOR_MENUTEXT);
    look.menuDisabledText = SystemColor(COLOR_GRAYTEXT);
    look.selectionText = SystemColor(COLOR_HIGHLIGHTTEXT);
    look.selectionBackground = SystemColor(COLOR_HIGHLIGHT);
    look.stockBrush = GRAY_BRUSH;
    return look;
}

bool ToolbarLookDark() {
    return CurrentToolbarLook().dark;
}

// Testing drawImage too keeps layout and drawing in step: no caller reserves room for an image
// that DrawToolbarImage would then skip.
int32_t ToolbarImageSize() {
    return Answers<TToolbarLookServices>().imageSize && Answers<TToolbarLookServices>().drawImage
               ? Answers<TToolbarLookServices>().imageSize()
               : 0;
}

void DrawToolbarImage(HDC dc, int32_t index, int32_t x, int32_t y) {
    if (Answers<TToolbarLookServices>().imageSize && Answers<TToolbarLookServices>().drawImage)
        Answers<TToolbarLookServices>().drawImage(dc, index, x, y);
}

void DrawToolbarImageOnWhite(HDC dc, int32_t index, int32_t x, int32_t y) {
    const TToolbarLookServices& services = Answers<TToolbarLookServices>();
    // Plain drawImage can stand in because the caller's square is already white.
    if (!services.imageSize || !services.drawImage) return;
    (services.drawImageOnWhite ? services.drawImageOnWhite : services.drawImage)(dc, index, x, y);
}

