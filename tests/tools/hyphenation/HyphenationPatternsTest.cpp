// The syllable split and the pattern pass: the splits without patterns, the hyphen a forbidding value drops or
// moves, a pattern that counts at its first match only, and the positions a hyphenated word gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/hyphenation/HyphenationPatterns.h"

namespace {

using TPositions = std::vector<int32_t>;

std::string Applied(std::initializer_list<const char*> patterns, const char* word, bool english) {
    THyphPatterns p;
    for (const char* pattern : patterns) p.Add(pattern);
    return p.Apply(word, english);
}

}  // namespace

TEST(SyllablePrePass, SplitsWordsWithoutPatterns) {
    struct {
        const char* word;
        bool english;
        const char* split;
    } const cases[] = {
        {"computer", true, "com-pu-ter"},
        {"beautiful", true, "beau-ti-ful"},
        {"silbentrennung", false, "sil-ben-tren-nung"},
        {"constitution", false, "con-sti-tu-tion"},
        // English prefixes come off first; the rest is split on its own.
        {"underground", true, "un-der-gro-und"},
        {"reaction", true, "re-ac-tion"},
        // No syllable ends in the consonants before the first vowel.
        {"strength", true, "strength"},
        // Three characters or fewer are never split, not even a prefix.
        {"cat", true, "cat"},
        {"une", true, "une"},
        {"", false, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.split, SyllablePrePass(c.word, c.english)) << c.word;
}

TEST(FindPatternMatch, FirstPlaceAndWildcards) {
    EXPECT_EQ(2, FindPatternMatch("an", ".ananas."));
    EXPECT_EQ(1, FindPatternMatch(".a", ".ananas."));
    EXPECT_EQ(0, FindPatternMatch("?.", "."));              // shorter text
    EXPECT_EQ(0, FindPatternMatch("s?", ".ananas."));       // the edge is no character
    EXPECT_EQ(2, FindPatternMatch("?n", ".ananas."));
    EXPECT_EQ(0, FindPatternMatch("xy", ".ananas."));
}

TEST(HyphenPositions, CountsTheCharactersBeforeEachHyphen) {
    TPositions p;
    HyphenPositions("com-bi-na-tion", p);
    EXPECT_EQ((TPositions{3, 5, 7}), p);
    HyphenPositions("draught", p);
    EXPECT_TRUE(p.empty());
    HyphenPositions("-a--b-", p);  // edges and doubled hyphens give no position of their own
    EXPECT_EQ((TPositions{1}), p);
}

TEST(THyphPatterns, ValuesKeepMoveOrDropThePrePassHyphens) {
    struct {
        std::initializer_list<const char*> patterns;
        const char* word;
        bool english;
        const char* result;
        const char* why;
    } const cases[] = {
        {{}, "computer", true, "com-pu-ter", "no pattern: the pre-pass stands"},
        {{"m1p"}, "computer", true, "com-pu-ter", "an odd value keeps the hyphen"},
        {{"m2p"}, "computer", true, "compu-ter",
         "English, forbidden before a consonant: the hyphen would go after it, but one follows the next letter"},
        {{"5m2p"}, "computer", true, "co-mpu-ter", "a strong value just before: the hyphen moves one left"},
        {{"3m2p"}, "computer", true, "compu-ter", "English: a shift right comes before a weak odd value"},
        {{"3m2p2u"}, "computer", true, "co-mpu-ter", "English: a weak odd value before moves it left"},
        {{"n2t"}, "silbentrennung", false, "sil-be-ntren-nung", "other languages: moved left unless forbidden"},
        {{"2n2t"}, "silbentrennung", false, "sil-bentren-nung", "forbidden on both sides: dropped"},
        {{"n2t5r"}, "silbentrennung", false, "sil-bent-ren-nung",
         "other languages: a strong value after it moves it right"},
        {{".2c"}, "computer", true, "com-pu-ter", "a value before the word touches no hyphen"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.result, Applied(c.patterns, c.word, c.english)) << c.why;
}

TEST(THyphPatterns, APatternCountsAtItsFirstMatchOnly) {
    // "ana-nas": "2n" matches before both n; only the first, which has no hyphen, counts.
    EXPECT_EQ("ana-nas", Applied({"2n"}, "ananas", false));
    // A pattern of its own for the second n does forbid that hyphen.
    EXPECT_EQ("an-anas", Applied({"na2nas"}, "ananas", false));
}

TEST(THyphPatterns, PatternsWithTheSameLettersGiveTheirGreatestValues) {
    // Folded into one entry, the order of the two does not matter.
    EXPECT_EQ(Applied({"m1p", "m2p"}, "computer", true), Applied({"m2p", "m1p"}, "computer", true));
    EXPECT_EQ("compu-ter", Applied({"m1p", "m2p"}, "computer", true));
}

TEST(THyphPatterns, WildcardPatternsMatchAnyCharacterButTheEdge) {
    EXPECT_EQ("compu-ter", Applied({"?2p"}, "computer", true));
    EXPECT_EQ("com-pu-ter", Applied({"?2."}, "computer", true));
}
