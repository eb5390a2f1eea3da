// The search options, alone so that the window and the commands name them without the pattern compiler.
#pragma once
#include <cstdint>

struct TFindOptions {
    bool exactMatch = false;
    bool wholeWords = false;
    bool backward = false;
    bool wildcards = false;
};

// The search options byte ("FindTextFlags").
enum TFindFlags : uint8_t {
    ffExactMatch = 1,
    ffWholeWords = 2,
    ffBackward = 4,
    ffWildcards = 8,
};
TFindOptions FindOptionsOfFlags(uint32_t flags);
uint8_t FlagsOfFindOptions(const TFindOptions& options);
