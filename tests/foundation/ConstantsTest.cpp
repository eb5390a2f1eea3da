// The shared constant tables: special codes, word separators, shape properties, hex digits.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

#include "foundation/Constants.h"

// Holds the shared lookup tables and the small functions over them to fixed values, and walks the
// shape-property, hex-digit and accent tables to check their order and pairing. The two
// word-separator tables are state that changes while the program runs: the apostrophe test
// switches entries in both and must switch them back, because the separator test reads the same
// tables in the same process.
TEST(Constants, UnicodeToSpecialCode) {
    struct Case {
        int c;
        // 255 is the answer for a character without a special code, such as the plain space 32. A
        // dash is known under two numbers: 150 and 8211 both give 14, 151 and 8212 both give 13.
        int code;
    } cases[] = {{9, 9},     {150, 14},  {8211, 14}, {151, 13},  {8212, 13},  {160, 11}, {173, 15},
                 {8194, 18}, {8195, 19}, {8197, 20}, {8209, 12}, {32, 255},   {45, 255}, {8196, 255},
                 {0, 255},   {10, 255},  {0xFFFF, 255}};
    for (const Case& c : cases) EXPECT_EQ(UnicodeToSpecialCode(static_cast<wchar_t>(c.c)), c.code) << c.c;
}

// An entry of 1 makes the character a separator, 0 leaves it part of a word. Both tables have to
// change together.
TEST(Constants, ApostrophesAreWordCharactersUntilExcluded) {
    for (uint8_t c : kApostropheChars) {
        EXPECT_EQ(WordSeparators[c], 0) << int(c);
        EXPECT_EQ(SeparatorsNoSpace[c], 0) << int(c);
    }
    ExcludeApostrophesFromWords();
    for (uint8_t c : kApostropheChars) {
        EXPECT_EQ(WordSeparators[c], 1) << int(c);
        EXPECT_EQ(SeparatorsNoSpace[c], 1) << int(c);
    }
    IncludeApostrophesInWords();
    EXPECT_EQ(WordSeparators[146], 0);
    EXPECT_EQ(SeparatorsNoSpace[146], 0);
    {
        // The scope object makes apostrophes separators for its lifetime only; its destructor puts
        // entry 39 back to 0, which the check after the block relies on.
        TApostrophesSeparateScope separate;
        EXPECT_EQ(WordSeparators[39], 1);
    }
    EXPECT_EQ(WordSeparators[39], 0);
}

TEST(Constants, SeparatorTablesDifferOnlyInTheSpaces) {
    const std::initializer_list<int> separators = {0,   2,   9,   13,  32,  '.', ',', '!', '"', '(',
                                                   ')', '-', '/', ':', '?', '@', '[', '_', '{', '~'};
    for (int c : separators)
        EXPECT_EQ(WordSeparators[c], 1) << c;
    for (int c : std::initializer_list<int>{'a', 'Z', '0', '9', 127, 200, 233}) EXPECT_EQ(WordSeparators[c], 0) << c;
    for (int c = 0; c < 256; ++c) {
        // These five kinds of space are 0 in SeparatorsNoSpace whatever WordSeparators holds; for
        // every other code the two tables must agree.
        const bool space = c == 32 || c == scNoBreakSpace || c == scEnSpace || c == scEmSpace || c == scFourPerEmSpace;
        EXPECT_EQ(SeparatorsNoSpace[c], space ? 0 : WordSeparators[c]) << c;
    }
}

// The whole identifier counts, not just its language part: 2057 (0x0809) and 1033 (0x0409) share
// the low byte 0x09 but give 0 and 1.
TEST(Constants, LocaleFamily) {
    EXPECT_EQ(GetLocaleFamily(0x0C0C), 2);
    EXPECT_EQ(GetLocaleFamily(1036), 2);
    EXPECT_EQ(GetLocaleFamily(2057), 0);
    EXPECT_EQ(GetLocaleFamily(1033), 1);
    EXPECT_EQ(GetLocaleFamily(1031), 0);
}

TEST(Constants, ShapePropertiesByNameIgnoringCase) {
    struct Case {
        const char* name;
        int id;
    } cases[] = {{"FILLCOLOR", 385}, {"fillColor", 385}, {"fillcolour", -1}, {"alignHR", 916}, {"ALIGNHR", 916},
                 {"shapeType", 1},   {"pWrapPolygonVertices", 899},        {"posrelv", 914},  {"", -1},
                 {"a", -1},          {"zzz", -1},        {"fLine ", -1},    {"fLin", -1}};
    for (const Case& c : cases) EXPECT_EQ(ShapePropNameToId(c.name), c.id) << c.name;
    // Sorted ignoring case, so every entry is found by the search.
    for (size_t i = 1; i < std::size(kShapeProps); ++i)
        EXPECT_LT(strcasecmp(kShapeProps[i - 1].name, kShapeProps[i].name), 0) << kShapeProps[i].name;
    // The way back from id to name also proves the ids unique: of two entries sharing an id, one
    // would get the other's name.
    for (const TShapeProp& p : kShapeProps) {
        EXPECT_EQ(ShapePropNameToId(p.name), p.id) << p.name;
        EXPECT_EQ(ShapePropIdToName(p.id), p.name);
    }
}

TEST(Constants, ShapePropertyNamesAndDefaults) {
    EXPECT_EQ(ShapePropIdToName(911), "posh");
    EXPECT_EQ(ShapePropIdToName(12345), "");
    EXPECT_EQ(GetShapePropDefault(900), 114305);
    EXPECT_EQ(GetShapePropDefault(385), 0xFFFFFF);
    EXPECT_EQ(GetShapePropDefault(917), kUndefinedValue);
    EXPECT_EQ(GetShapePropDefault(944), 1);
    EXPECT_EQ(GetShapePropDefault(912), 2);
    // An unknown id yields the sentinel, the lowest 32-bit value, which cannot be mistaken for a
    // real default such as 1 or 2.
    EXPECT_EQ(GetShapePropDefault(12345), kUndefinedValue);
    EXPECT_EQ(kUndefinedValue, static_cast<int32_t>(0x80000000));
}

TEST(Constants, HexDigitValuesHoldTheTwentyTwoDigits) {
    int digits = 0;
    for (int c = 0; c < 256; ++c)
        if (HexDigitValues[c] != 255) ++digits;
    // Ten decimal digits plus six letters in each case make 22; 255 marks the rest, since 0 is the
    // value of the digit '0'.
    EXPECT_EQ(digits, 22);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(HexDigitValues[static_cast<uint8_t>(kHexDigitsLower[i])], i);
        EXPECT_EQ(HexDigitValues[static_cast<uint8_t>(kHexDigitsUpper[i])], i);
    }
    EXPECT_EQ(HexDigitValues['g'], 255);
    EXPECT_EQ(HexDigitValues[0], 255);
}

TEST(Constants, AccentFoldingTableIsSortedAndPaired) {
    // The tables are paired by index, as entry 4 shows with É and E, so a letter added to one
    // needs its partner at the same place in the other.
    EXPECT_EQ(std::strlen(kAccentBaseLetters), std::size(kAccentedCapitals));
    for (size_t i = 1; i < std::size(kAccentedCapitals); ++i) EXPECT_LT(kAccentedCapitals[i - 1], kAccentedCapitals[i]);
    EXPECT_EQ(kAccentedCapitals[4], static_cast<uint8_t>('É'));
    EXPECT_EQ(kAccentBaseLetters[4], 'E');
}

TEST(Constants, NoteSymbolsAndNames) {
    EXPECT_EQ(kNoteSymbols[0], '*');
    EXPECT_EQ(kNoteSymbols[1], 134);
    EXPECT_EQ(kNoteSymbols[2], 135);
    EXPECT_EQ(kNoteSymbols[3], static_cast<uint8_t>('§'));
    EXPECT_STREQ(kDefaultInterfaceFont, "Arial");
    EXPECT_STREQ(kUrlSchemes[2], "https");
    EXPECT_STREQ(kUrlSchemes[10], "prospero");
    EXPECT_STREQ(kPictureExtensions[5], "png");
}
