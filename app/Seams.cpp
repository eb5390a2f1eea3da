// Plugs the answers of higher folders into the seams that lower folders declare.
//
// Each lower folder declares what it asks and keeps a fallback until an answer is installed; only the top of
// the program knows both sides, so the wiring lives here, in one place.
#include "app/Seams.h"

#include "document/ColorManager.h"
#include "document/ColorScheme.h"
#include "framework/CurrentScreen.h"
#include "framework/PreviewPictures.h"
#include "framework/msgbox/MessageBox.h"
#include "layout/Pagination.h"

namespace {

// The preview pictures are drawn in the colours of the colour manager's current palette.
TPreviewColors PaletteColors() {
    TColorPalette& p = ColorManager().CurrentPalette();
    TPreviewColors colors;
    colors.silhouette = static_cast<TColorValue>(p.Color(seAutoText));
    colors.background = static_cast<TColorValue>(p.Color(sePageBackground));
    colors.frame = static_cast<TColorValue>(p.Color(sePageBorder));
    colors.lines = static_cast<TColorValue>(p.Color(seRulerMargin));
    return colors;
}

}  // namespace

// Each installs only its own entries of a shared set, so the other parts' entries stay.
void InstallSeams() {
    TColorManagerServices colors = ColorManagerServices();
    colors.picturesStale = FreePreviewPictures;
    SetColorManagerServices(colors);
    SetPreviewPictureServices({PaletteColors});
    TViewServices view = ViewServices();
    view.screenHeight = ScreenHeight;  // the monitor of the main window
    SetViewServices(view);
    InstallMessageBox();  // every question of the lower folders goes through the program's own box
}

void RemoveSeams() {
    RemoveMessageBox();
    TViewServices view = ViewServices();
    view.screenHeight = nullptr;
    SetViewServices(view);
    SetPreviewPictureServices({});
    TColorManagerServices colors = ColorManagerServices();
    colors.picturesStale = nullptr;
    SetColorManagerServices(colors);
}
