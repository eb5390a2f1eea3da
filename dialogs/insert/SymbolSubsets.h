// The symbol window's "Subset" list: the Unicode blocks a font's characters fall in, in the order the
// characters come, and "Specials" for characters outside every block.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The entry number of "Specials" (the blocks' own numbers are their indexes, 0 to 119).
constexpr int32_t kSpecialsSubset = static_cast<int32_t>(0x80000000u);

struct TSymbolSubset {
    std::string name;
    int32_t number;
};

// One entry per run of characters in the same block (a block equal to the one just added is skipped),
// then "Specials" when any character lies outside all blocks.
std::vector<TSymbolSubset> ListSymbolSubsets(const std::vector<uint16_t>& codes);
// The subset number a code belongs to.
int32_t SymbolSubsetOf(uint16_t code);

struct TSubsetSpan {
    int32_t first = -1;  // indexes into the codes; -1 when no character belongs to the subset
    int32_t last = -1;
};
// The first and the last character of the list that belong to the subset.
TSubsetSpan FindSubsetSpan(const std::vector<uint16_t>& codes, int32_t number);
