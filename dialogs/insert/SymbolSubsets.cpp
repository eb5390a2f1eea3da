// The list follows the font's own order of characters, so a block the table splits over two runs shows
// twice, the way the font has it; only a block repeating the entry just before is dropped.
#include "dialogs/insert/SymbolSubsets.h"

#include "foundation/strings/UnicodeRanges.h"

int32_t SymbolSubsetOf(uint16_t code) {
    const int32_t block = FindUnicodeRange(code);
    return block >= 0 && block < kUnicodeRangeCount ? block : kSpecialsSubset;
}

std::vector<TSymbolSubset> ListSymbolSubsets(const std::vector<uint16_t>& codes) {
    std::vector<TSymbolSubset> subsets;
    bool specials = false;
    for (uint16_t code : codes) {
        const int32_t block = SymbolSubsetOf(code);
        if (block == kSpecialsSubset) {
            specials = true;
            continue;
        }
        if (!subsets.empty() && subsets.back().number == block) continue;
        subsets.push_back({kUnicodeRanges[block].name, block});
    }
    if (specials) subsets.push_back({"Specials", kSpecialsSubset});
    return subsets;
}

TSubsetSpan FindSubsetSpan(const std::vector<uint16_t>& codes, int32_t number) {
    TSubsetSpan span;
    for (size_t i = 0; i < codes.size(); ++i) {
        if (SymbolSubsetOf(codes[i]) != number) continue;
        if (span.first < 0) span.first = static_cast<int32_t>(i);
        span.last = static_cast<int32_t>(i);
    }
    return span;
}
