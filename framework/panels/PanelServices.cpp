// The panel controls' seam and its fallback.
#include "framework/panels/PanelServices.h"

TColorValue PaletteBackgroundColor() {
    return Answers<TPanelServices>().paletteBackground ? Answers<TPanelServices>().paletteBackground() : kColorWindow;
}
