// What the user chose of the program's sounds: the scheme file, the events that never sound, and the wave files
// that replace single events. The sound manager plays by them; the Sounds dialog edits them in place.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct TSoundChoices {
    std::string SchemeFileName;  // empty for none
    std::vector<int32_t> DisabledEvents;
    // The user's wave files: path and the event it replaces.
    std::vector<std::pair<std::string, int32_t>> Overrides;

    bool operator==(const TSoundChoices&) const = default;
};
