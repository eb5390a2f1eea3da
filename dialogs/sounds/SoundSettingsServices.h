// What the Sounds dialog asks of the sound manager, which lives in the shell above it.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Seam.h"
#include "foundation/interaction/SoundChoices.h"

struct TSoundSettingsServices {
    // The manager's own choices, edited in place so that every change is heard at once; nil without a manager.
    TSoundChoices* (*choices)() = nullptr;
    // Loads the scheme the choices name; a damaged one asks whether to keep its name (and may clear it).
    void (*loadScheme)() = nullptr;
    bool (*schemeLoaded)() = nullptr;
    bool (*schemeHasSample)(int32_t event) = nullptr;
    // Plays the wave file, or with an empty path the scheme's recording of the event; false when nothing started.
    bool (*play)(const std::string& path, int32_t event) = nullptr;
    // The events a user can set one by one, in identifier order, with their display names.
    std::vector<std::pair<int32_t, std::string>> (*events)() = nullptr;
    // Where the scheme chooser starts: the program's folder in the user's documents.
    std::string (*schemesFolder)() = nullptr;
};
