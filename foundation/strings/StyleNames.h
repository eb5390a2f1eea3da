// The French names of the built-in styles with their English names, for documents written by
// French versions of word processors.
#pragma once
#include <string>
#include <string_view>

struct TStyleNamePair {
    const char* french;
    const char* english;
};

constexpr int kBuiltInStyleNameCount = 92;
extern const TStyleNamePair kBuiltInStyleNames[kBuiltInStyleNameCount];

// The English built-in name for a French one, ignoring case in the comparison locale; empty when unknown.
std::string FrenchStyleNameToEnglish(std::string_view name);
