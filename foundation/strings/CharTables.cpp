// The character tables of the text engine.
#include "foundation/strings/CharTables.h"

#include <initializer_list>

// Holds lookup tables that classify or translate an 8-bit character code with a single index.
// BuildCharTables clears and refills them all, so it can run again with another language setting
// and leave nothing behind from the previous build. A first, non-Spanish build runs during static
// initialisation, from a constant defined after the tables so that they are constructed before it.
TByteTable WordDelimiterTable;
TByteTable WordDelimiterTableNoBlank;
TByteTable BreakCodeTable;
TByteTable LineBreakAfterTable;
TByteTable SentenceEndTable;
TByteTable BlankCodeTable;
TByteTable WordPrefixTable;
TByteTable WordSuffixTable;
TByteTable WordPrefixTable2;
TByteTable WordSuffixTable2;
TByteTable DigitTable;
TByteTable RtfPlainCharTable;
TByteTable PathForbiddenCharTable;
TByteTable LowerCaseTable;
TByteTable AsciiLetterTable;
TByteTable ControlCodeGlyphs;
TByteTable TextToSpecialCode;

namespace {

// Members as single codes and as {first, last} ranges.
struct TSpan {
    // Both ends are inclusive.
    int first, last;
    // Implicit on purpose: a member list can mix plain codes such as 16 with pairs such as {18,
    // 20}.
    TSpan(int c) : first(c), last(c) {}
    TSpan(int a, int b) : first(a), last(b) {}
};

void Fill(TByteTable& t, std::initializer_list<TSpan> members) {
    t.fill(0);
    for (const TSpan& s : members)
        for (int c = s.first; c <= s.last; ++c) t[c] = 1;
}

struct TMapping {
    uint8_t from, to;
};

// Codes not listed stay 0, which readers take as no mapping.
void Map(TByteTable& t, std::initializer_list<TMapping> entries) {
    t.fill(0);
    for (const TMapping& m : entries) t[m.from] = m.to;
}

}  // namespace

void BuildCharTables(bool spanish) {
    Fill(WordDelimiterTable, {{2, 14}, 16, {18, 20}, {32, 37}, {40, 47}, {58, 64}, {91, 95}, {123, 126}, 128, 130,
                              132, 133, 147, 148, 153, 169, 171, 174, 187});
    Fill(BreakCodeTable, {{2, 8}});
    Fill(LineBreakAfterTable, {9, {13, 15}, {18, 20}, 32, 45});
    Fill(SentenceEndTable, {33, 46, 63});
    Fill(BlankCodeTable, {{2, 9}, 11, {18, 20}, 32});
    Fill(WordPrefixTable, {{2, 9}, 11, 12, {18, 20}, 32, 35, 36, 40, 42, 43, 45, 47, 61, 64, 91, 94, 95, 123, 126,
                           128, 132, 147, 171});
    Fill(WordSuffixTable, {{2, 9}, 11, 12, 16, {18, 20}, 32, 33, 37, {41, 47}, 58, 59, 63, 64, {93, 95}, 125, 126,
                           130, 148, 187});
    Fill(WordPrefixTable2,
         {{2, 9}, 11, 12, {18, 20}, 32, 35, 40, 42, 43, 45, 47, 61, 64, 91, 94, 95, 123, 126, 132, 147});
    Fill(WordSuffixTable2, {{2, 9}, 11, 12, 16, {18, 20}, 32, {41, 47}, 59, 61, 64, {93, 95}, 125, 126, 130, 148});
    Fill(DigitTable, {{48, 57}});
    // Leaves out 92, 123 and 125, the backslash and braces that are RTF syntax, as well as 150,
    // 151 and 160.
    Fill(RtfPlainCharTable, {{32, 91}, {93, 122}, 124, {126, 149}, {152, 159}, {161, 255}});
    Fill(PathForbiddenCharTable, {34, 42, 47, 58, 60, 62, 63, {91, 93}, {123, 125}, 132, 147, 148, 171, 187});
    // Must follow the Fill calls, which would clear these entries.
    if (spanish) {
        WordDelimiterTable[161] = WordDelimiterTable[191] = 1;
        WordPrefixTable[161] = WordPrefixTable[191] = 1;
    }
    for (int c = 0; c < 256; ++c) {
        const bool upper = c >= 'A' && c <= 'Z', lower = c >= 'a' && c <= 'z';
        // Only ASCII letters change: 'G' (71) gives 103 in both tables, while '5' (53) stays 53
        // here and gives 0 in the letter table.
        LowerCaseTable[c] = static_cast<uint8_t>(upper ? c + 32 : c);
        AsciiLetterTable[c] = static_cast<uint8_t>(upper ? c + 32 : lower ? c : 0);
    }
    // Copied after the Spanish additions so that 161 and 191 carry over.
    WordDelimiterTableNoBlank = WordDelimiterTable;
    for (int c : {32, 11, 19, 18, 20}) WordDelimiterTableNoBlank[c] = 0;
    Map(ControlCodeGlyphs, {{2, 182}, {4, 164}, {5, 164}, {11, 176}, {12, 150}, {13, 151}, {14, 150}, {15, 45}});
    // The entry {9, 9} is needed although it changes nothing, since 0 would mean that a tab has no
    // special code.
    Map(TextToSpecialCode,
        {{9, 9}, {11, 7}, {12, 8}, {15, 6}, {16, 12}, {31, 15}, {150, 14}, {151, 13}, {160, 11}});
}

namespace {

// Usable before the command line is parsed (tests, and code that runs before start-up ends).
const bool gBuilt = (BuildCharTables(false), true);

}  // namespace
