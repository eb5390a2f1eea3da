// Language tags ("de-DE", "fr") and Windows language identifiers, both ways.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

struct TLanguageTag {
    const char* tag;
    uint16_t id;
};

// Locale tags with their language identifiers, and two-letter codes with their primary
// language numbers; both sorted by byte value.
extern const TLanguageTag kLocaleTags[175];
extern const TLanguageTag kLanguageCodes[71];

// 0 for a tag neither table knows; a tag of digits is taken as the identifier itself.
int LanguageTagToId(std::string_view tag);
// The identifier in decimal when no locale tag has it.
std::string LanguageIdToTag(int id);
