// The symbol window's "Special Characters" page: the 22 rows, each the character shown (a Windows-1252
// code), its name and the command that inserts it.
#pragma once
#include <cstdint>

struct TSpecSymbol {
    uint8_t code;
    const char* name;
    int32_t command;
};

constexpr int kSpecSymbolCount = 22;
extern const TSpecSymbol kSpecSymbols[kSpecSymbolCount];
