// The character tables of the text engine.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/strings/CharTables.h"

namespace {

// Lists the codes with a nonzero entry in ascending order. Comparing the whole list catches a code
// too many as well as one that is absent.
std::vector<int> Members(const TByteTable& t) {
    std::vector<int> m;
    for (int c = 0; c < 256; ++c)
        if (t[c]) m.push_back(c);
    return m;
}

}  // namespace

TEST(CharTables, ClassTables) {
    // The tables are shared by the whole program and keep what the last build put there, so each
    // test builds the variant it needs first.
    BuildCharTables(false);
    using V = std::vector<int>;
    EXPECT_EQ(Members(BreakCodeTable), (V{2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(Members(LineBreakAfterTable), (V{9, 13, 14, 15, 18, 19, 20, 32, 45}));
    EXPECT_EQ(Members(SentenceEndTable), (V{33, 46, 63}));
    EXPECT_EQ(Members(BlankCodeTable), (V{2, 3, 4, 5, 6, 7, 8, 9, 11, 18, 19, 20, 32}));
    EXPECT_EQ(Members(DigitTable), (V{48, 49, 50, 51, 52, 53, 54, 55, 56, 57}));
    EXPECT_EQ(Members(PathForbiddenCharTable),
              (V{34, 42, 47, 58, 60, 62, 63, 91, 92, 93, 123, 124, 125, 132, 147, 148, 171, 187}));
    // The terms add up to 58 delimiters. The two loops below only sample codes on either side, so
    // this total is what notices an extra or lost one elsewhere.
    EXPECT_EQ(Members(WordDelimiterTable).size(), 13u + 1 + 3 + 6 + 8 + 7 + 5 + 4 + 11);
    for (int c : {2, 14, 16, 32, 37, 40, 47, 58, 64, 91, 95, 123, 126, 128, 153, 187}) EXPECT_TRUE(WordDelimiterTable[c]);
    for (int c : {0, 1, 15, 17, 21, 38, 39, 48, 65, 96, 97, 127, 145, 146, 161, 191}) EXPECT_FALSE(WordDelimiterTable[c]);
    // The variant without the spaces keeps every other delimiter.
    for (int c = 0; c < 256; ++c) {
        const bool blank = c == 32 || c == 11 || c == 18 || c == 19 || c == 20;
        EXPECT_EQ(WordDelimiterTableNoBlank[c], blank ? 0 : WordDelimiterTable[c]) << c;
    }
    // Codes 128 and 187 belong to the first prefix and suffix tables only, and 61 to the second
    // suffix table only, so neither suffix table contains the other.
    EXPECT_TRUE(WordPrefixTable[128]);
    EXPECT_FALSE(WordPrefixTable2[128]);
    EXPECT_TRUE(WordSuffixTable[187]);
    EXPECT_FALSE(WordSuffixTable2[187]);
    EXPECT_TRUE(WordSuffixTable2[61]);
    EXPECT_FALSE(WordSuffixTable[61]);
    int plain = 0;
    for (int c = 0; c < 256; ++c) plain += RtfPlainCharTable[c];
    // 218 codes are plain. The 32 control codes are out, and so are the six others sampled below:
    // 92, 123, 125, 150, 151 and 160. Summing the entries also requires each member to be stored
    // as 1.
    EXPECT_EQ(plain, 256 - 32 - 6);
    for (int c : {0, 31, 92, 123, 125, 150, 151, 160}) EXPECT_FALSE(RtfPlainCharTable[c]) << c;
}

// With the argument true, 161 and 191 become delimiters and prefixes, but neither second-table
// prefixes nor suffixes.
TEST(CharTables, SpanishInvertedMarks) {
    BuildCharTables(true);
    for (int c : {161, 191}) {
        EXPECT_TRUE(WordDelimiterTable[c]);
        EXPECT_TRUE(WordDelimiterTableNoBlank[c]);
        EXPECT_TRUE(WordPrefixTable[c]);
        EXPECT_FALSE(WordPrefixTable2[c]);
        EXPECT_FALSE(WordSuffixTable[c]);
    }
    // Building again must take the two marks out, not just add to what is there. It also leaves
    // the shared tables in the ordinary variant for later tests.
    BuildCharTables(false);
    EXPECT_FALSE(WordDelimiterTable[161]);
    EXPECT_FALSE(WordPrefixTable[191]);
}

TEST(CharTables, Mappings) {
    BuildCharTables(false);
    EXPECT_EQ(LowerCaseTable['A'], 'a');
    EXPECT_EQ(LowerCaseTable['Z'], 'z');
    EXPECT_EQ(LowerCaseTable['a'], 'a');
    EXPECT_EQ(LowerCaseTable[192], 192);
    EXPECT_EQ(AsciiLetterTable['Q'], 'q');
    EXPECT_EQ(AsciiLetterTable['q'], 'q');
    // Zero means "not an ASCII letter", so this table serves as a test and a lower-casing at once.
    // LowerCaseTable instead gives back codes it does not change, such as 192.
    EXPECT_EQ(AsciiLetterTable['1'], 0);
    EXPECT_EQ(AsciiLetterTable[233], 0);
    // An expected 0 means the code has no glyph. The mapping cannot be reversed: 4 and 5 share
    // 164, and 12 and 14 share 150.
    struct Pair {
        int from, to;
    } glyphs[] = {{2, 182}, {4, 164}, {5, 164}, {11, 176}, {12, 150}, {13, 151}, {14, 150}, {15, 45}, {3, 0}, {32, 0}};
    for (const Pair& p : glyphs) EXPECT_EQ(ControlCodeGlyphs[p.from], p.to) << p.from;
    // Here too 0 stands for "no special code", as for the ordinary space 32, while 9 maps to
    // itself.
    Pair special[] = {{9, 9},   {11, 7},   {12, 8},   {15, 6},   {16, 12}, {31, 15},
                      {150, 14}, {151, 13}, {160, 11}, {32, 0},  {10, 0},  {173, 0}};
    for (const Pair& p : special) EXPECT_EQ(TextToSpecialCode[p.from], p.to) << p.from;
}
