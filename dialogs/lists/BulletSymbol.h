// The bullet character of a list level, picked in the symbols window.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct TListLevel;

// The symbols window's picking call (ChooseSymbol): the chosen code, 0 when cancelled; the font's exact name in
// and out.
using TSymbolChooser = int32_t (*)(std::wstring& fontName, int32_t code, const std::vector<uint16_t>& allowed,
                                   int32_t mode);

// Offers the level's font ("Arial" when it has none) and its first character (a space when none); a pick makes
// the level's text that one character in the picked font and drops its picture bullet. True when one was picked.
bool ChooseBulletSymbol(TListLevel& level, TSymbolChooser choose);
bool ChooseBulletSymbol(TListLevel& level);
