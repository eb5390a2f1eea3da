// The special symbols of the find and replace patterns: "^" and a letter, the element code it stands for, the
// boxes that accept it and its caption in the "Add special symbol" menus. The pattern compiler and the text
// written in pattern notation read this one table.
#pragma once
#include <cstdint>
#include <span>

// Element codes of a pattern that no document character has (the special characters keep their own codes).
enum TPatternCode : uint16_t {
    pcAnyChar = 21,
    pcAnyDigit = 22,
    pcAnyLetter = 23,
    pcAnyUpper = 24,
    pcAnyLower = 25,
    pcWhiteSpace = 26,
    pcFootnoteMark = 27,
    pcEndnoteMark = 28,
    pcFoundText = 29,
    pcClipboard = 30,
    pcCaret = 94,
};

// Where a symbol may be typed.
enum TFindBoxes : uint8_t {
    fbFindWhat = 1,
    fbReplaceWith = 2,
    fbBoth = fbFindWhat | fbReplaceWith,
};

struct TFindSymbol {
    char letter;  // case-sensitive
    uint16_t code;
    uint8_t boxes;  // TFindBoxes
    const char* caption;
};

// The 23 symbols in menu order.
std::span<const TFindSymbol> FindSymbols();
// nullptr when the letter names no symbol.
const TFindSymbol* FindSymbolOfLetter(wchar_t letter);
