// The Help menu's commands: the help pages, the maker's web links, the update check and the About box.
#pragma once
#include <cstdint>

#include "foundation/Seam.h"

// The address a web-link command opens (the support page and the six links); nil for another identifier.
const char* HelpLinkOf(int32_t id);

// What the help commands need from neighbours not in this folder. Null entries are "not installed".
struct THelpCommandServices {
    // Whether the internet library loaded at start-up; the update check needs it. Fallback: false.
    bool (*updateCheckAvailable)() = nullptr;
    // The update-check dialog, which also stores the date of the check. Fallback: the command stays unavailable.
    void (*runUpdateCheck)() = nullptr;
    // The About box. Fallback: the dialogs folder's box.
    void (*showAboutBox)() = nullptr;
};

// Registers the executor of the help identifiers and answers the dialogs' help with the help manager.
void InstallHelpCommands();
