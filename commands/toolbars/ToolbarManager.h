// The toolbar manager: the two toolbar layouts (tool bands and classic toolbars), which one is current, and
// their place in the stored settings.
#pragma once
#include "commands/toolbars/ToolbarSettings.h"

class TSettingsStorage;

class TToolbarManager {
public:
    TToolbarManager();

    TToolbarSettings& Settings(uint8_t style) { return style == tsClassic ? classic_ : bands_; }
    // The layout of the toolbar style the options choose.
    TToolbarSettings& CurrentSettings();

    // "Toolbars" into the tool bands, "ToolbarsClassic" into the classic toolbars; both start at their defaults.
    void LoadLayouts(TSettingsStorage& store);
    void SaveLayouts(TSettingsStorage& store) const;

private:
    TToolbarSettings bands_;
    TToolbarSettings classic_;
};

// The one toolbar manager of the process.
TToolbarManager& ToolbarManager();

// The framework's toolbar look follows the current layout's background colour from these on.
void InstallToolbarLook();
void RemoveToolbarLook();
