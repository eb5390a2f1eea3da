// What the panel controls (own scroll bar, themed lists and tree, advanced combo box) need from the
// colour manager above them: its palette background. Their look, images and sounds come from the
// toolbar look (framework/themes/ToolbarLook.h). Null until installed; the fallback is the window colour.
#pragma once

#include "foundation/Seam.h"
#include "graphics/GraphicsTypes.h"

struct TPanelServices {
    // The background colour of the colour manager's current palette.
    TColorValue (*paletteBackground)() = nullptr;
};

TColorValue PaletteBackgroundColor();
