// The toolbar manager's layouts and their storage.
#include "commands/toolbars/ToolbarManager.h"

#include "dialogs/bars/BarColors.h"
#include "dialogs/bars/ToolbarImages.h"
#include "foundation/settings/Options.h"
#include "foundation/settings/Settings.h"

#include "framework/themes/ToolbarLook.h"

namespace {
// Keeps the process's two toolbar layouts, moves them between memory and a settings store, and
// gives the framework its look from the current one. Loading and saving share one value name per
// layout, so a name changed here loses what was stored under the old one. The look is computed
// anew at each call, so a changed style or background colour needs no second installation.
constexpr const char* kBandsValue = "Toolbars";
constexpr const char* kClassicValue = "ToolbarsClassic";

void CurrentLook(TToolbarLook& look) {
    ComputeToolbarLook(ToolbarManager().CurrentSettings().BackgroundColor, look);
}
}  // namespace

TToolbarManager::TToolbarManager() : bands_(tsToolBands), classic_(tsClassic) {}

TToolbarSettings& TToolbarManager::CurrentSettings() {
    return Settings(Options().view.toolbarStyle);
}

// Loading twice (another store chosen) must not keep the first store's layout, so both are reset first.
void TToolbarManager::LoadLayouts(TSettingsStorage& store) {
    bands_.ResetToDefaults();
    classic_.ResetToDefaults();
    bands_.LoadFromStorage(store, kBandsValue);
    classic_.LoadFromStorage(store, kClassicValue);
}

void TToolbarManager::SaveLayouts(TSettingsStorage& store) const {
    bands_.SaveToStorage(store, kBandsValue);
    classic_.SaveToStorage(store, kClassicValue);
}

TToolbarManager& ToolbarManager() {
    // Built at the first call, which fills both layouts with defaults.
    static TToolbarManager manager;
    return manager;
}

void InstallToolbarLook() {
    // Starts from the installed answers, so members not set here keep their values; the removal
    // works the same way.
    TToolbarLookServices services = Answers<TToolbarLookServices>();
    services.look = CurrentLook;
    services.imageSize = ToolbarImagesSize;
    services.drawImage = DrawToolbarImageTile;
    services.drawImageOnWhite = DrawToolbarImageTileOnWhite;
    Install<TToolbarLookServices>(services);
}

void RemoveToolbarLook() {
    TToolbarLookServices services = Answers<TToolbarLookServices>();
    services.look = nullptr;
    services.imageSize = nullptr;
    services.drawImage = nullptr;
    services.drawImageOnWhite = nullptr;
    Install<TToolbarLookServices>(services);
}
