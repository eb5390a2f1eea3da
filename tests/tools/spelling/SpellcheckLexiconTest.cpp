// Lexicon files: the compressed word block with its front coding, case-merged ranges and untrusted header, and
// the text lexicon of user dictionaries.
#include <gtest/gtest.h>

#include "tests/tools/spelling/SpellingTestSupport.h"
#include "tools/spelling/SpellcheckLexicon.h"

namespace spellchecklexicontest {

namespace {

// Feeds hand-made byte images to TSpellcheckLexicon and checks what it holds afterwards.
// Compressed images come from CompressedLexicon, which writes the header numbers as given, so a
// test can make header and stream disagree; ReadCompressed judges them, and entries, letter ranges
// and alphabet are looked at after an ok. Word lists go in through ReadText and come back out
// through TextBytes.
constexpr uint32_t kEnglish = 1033;
using TRead = TSpellcheckLexicon::TReadResult;

// Aachen whole; aardvark and Abbey each share the first letter of the entry before them with the case of that
// letter inverted.
const std::string kThreeEntries = std::string("Aachen\x7F") + "\x01" "ardvark" + std::string(1, '\0') + "\x7F" + "\x01" "bbey" + std::string(1, '\0') + "\x7F";

TEST(SpellcheckLexicon, EntriesOfBothCasesShareOneRange) {
    TSpellcheckLexicon lex("x.zlx", lkCompressed);
    // DataSize counts each rebuilt word plus one end byte: 7 for Aachen, 9 for aardvark, 6 for
    // Abbey, 22 in all. The stream is 24 bytes long, since it holds prefix counts and case marks
    // in place of the shared letters.
    ASSERT_EQ(lex.ReadCompressed(CompressedLexicon(3, kThreeEntries.size(), 22, kEnglish, kThreeEntries)), TRead::ok);
    EXPECT_EQ(lex.EntryWord(0), "Aachen");
    EXPECT_EQ(lex.EntryWord(1), "aardvark");
    EXPECT_EQ(lex.EntryWord(2), "Abbey");
    // The entries are ordered without regard to case, so a range for a alone would be 1 to 1 and
    // miss Aachen and Abbey.
    for (const uint8_t b : {'A', 'a'}) {
        EXPECT_EQ(lex.FirstIndex[b], 0) << b;
        EXPECT_EQ(lex.LastIndex[b], 2) << b;
    }
    EXPECT_EQ(lex.FirstIndex['B'], kNoLexiconEntry);
    int32_t index = -1;
    EXPECT_TRUE(lex.FindEntry("ABBEY", index));
    EXPECT_EQ(index, 2);
    // Aardwolf falls inside the range for A and shares four letters with entry 1, so only
    // comparing further letters can reject it.
    EXPECT_FALSE(lex.FindEntry("Aardwolf", index));
    EXPECT_EQ(lex.Alphabet.IndexOf("v") >= 0, true);
    EXPECT_EQ(lex.Alphabet.IndexOf("z"), -1);
}

TEST(SpellcheckLexicon, PrefixWithCaseMarkMakesTheCapitalisedNeighbour) {
    // The second entry takes all 5 letters of paris, inverts the case of the first and adds none
    // of its own. It still counts 6 toward DataSize, hence 12.
    const std::string stream = std::string("paris\x7F") + "\x05" + std::string(1, '\0') + "\x7F";
    TSpellcheckLexicon lex("x.zlx", lkCompressed);
    ASSERT_EQ(lex.ReadCompressed(CompressedLexicon(2, stream.size(), 12, kEnglish, stream)), TRead::ok);
    EXPECT_EQ(lex.EntryWord(0), "paris");
    EXPECT_EQ(lex.EntryWord(1), "Paris");
}

TEST(SpellcheckLexicon, TabFlagSplitsAKnownMisspellingFromItsSuggestions) {
    const std::string stream = "recieve\treceive\x7F";
    TSpellcheckLexicon lex("x.zlx", lkCompressed);
    ASSERT_EQ(lex.ReadCompressed(CompressedLexicon(1, stream.size(), 16, kEnglish, stream, true)), TRead::ok);
    EXPECT_EQ(lex.EntryWord(0), "recieve");
    // The tab comes back as a zero byte, where EntryWord stops, while Entry spans 7 + 1 + 7 = 15
    // bytes. Without the explicit length the expected view would end at that zero too.
    EXPECT_EQ(lex.Entry(0), std::string_view("recieve\0receive", 15));
}

// Headers that lie, and streams that end early, discard the lexicon rather than size anything from them.
TEST(SpellcheckLexicon, UntrustedHeadersAreRefused) {
    const uint32_t n = static_cast<uint32_t>(kThreeEntries.size());
    std::string truncated = CompressedLexicon(3, n, 22, kEnglish, kThreeEntries);
    // A zlib stream ends in a 4-byte checksum, so cutting 6 bytes also takes the last 2 of the
    // deflated data.
    truncated.resize(truncated.size() - 6);
    // The second entry claims 9 letters of a predecessor that has 2.
    const std::string noPrefixSource = std::string("ab\x7F") + "\x09" "c\x7F";
    struct TCase {
        const char* what;
        std::string bytes;
        // The notCompressed rows are all shorter than the 24-byte header; the damaged ones have a
        // full header that its stream contradicts.
        TRead expected;
    } cases[] = {
        {"sound", CompressedLexicon(3, n, 22, kEnglish, kThreeEntries), TRead::ok},
        {"short zlib stream", truncated, TRead::damaged},
        {"more entries than announced", CompressedLexicon(2, n, 22, kEnglish, kThreeEntries), TRead::damaged},
        {"count beyond the entries", CompressedLexicon(4, n, 22, kEnglish, kThreeEntries), TRead::damaged},
        {"huge count", CompressedLexicon(0x7FFFFFF0, n, 22, kEnglish, kThreeEntries), TRead::damaged},
        {"DataSize beyond the entries", CompressedLexicon(3, n, 23, kEnglish, kThreeEntries), TRead::damaged},
        {"DataSize short", CompressedLexicon(3, n, 21, kEnglish, kThreeEntries), TRead::damaged},
        {"stream length beyond the inflated bytes", CompressedLexicon(3, n + 5, 22, kEnglish, kThreeEntries), TRead::damaged},
        {"prefix longer than the previous entry", CompressedLexicon(2, noPrefixSource.size(), 6, kEnglish, noPrefixSource), TRead::damaged},
        {"unterminated entry", CompressedLexicon(1, 3, 4, kEnglish, "abc"), TRead::damaged},
        {"20 bytes", std::string("\x02\x4C\xE5\xBF", 4) + std::string(16, '\0'), TRead::notCompressed},
        {"nothing", "", TRead::notCompressed},
        {"the magic alone", std::string("\x02\x4C\xE5\xBF", 4), TRead::notCompressed},
        {"a header one byte short", CompressedLexicon(3, n, 22, kEnglish, kThreeEntries).substr(0, 23), TRead::notCompressed},
        {"text", "hello\r\nworld\r\n", TRead::notCompressed},
    };
    for (const TCase& c : cases) {
        TSpellcheckLexicon lex("x.zlx", lkCompressed);
        EXPECT_EQ(lex.ReadCompressed(c.bytes), c.expected) << c.what;
        if (c.expected != TRead::ok) {
            EXPECT_EQ(lex.WordCount, 0) << c.what;
        }
    }
}

TEST(SpellcheckLexicon, TextLexiconDropsCommentsAndBlankLinesAndIsRewrittenSorted) {
    TSpellcheckLexicon lex("my.tlx", lkWordList);
    // Mixes CR LF, lone CR and lone LF, and leaves the last line open. Of seven lines, two
    // comments and a blank one go, which leaves four.
    lex.ReadText("zebra\r\n# a comment\r\n\r\nad hoc\r; another\napple\rmango", kEnglish);
    ASSERT_EQ(lex.Words.Count(), 4);
    EXPECT_TRUE(lex.Modified);
    EXPECT_EQ(lex.TextBytes(), "ad hoc\r\napple\r\nmango\r\nzebra\r\n");

    TSpellcheckLexicon clean("my.tlx", lkWordList);
    // Already sorted, with CR LF throughout and nothing to drop, so it counts as unchanged.
    clean.ReadText("one\r\ntwo\r\n", kEnglish);
    EXPECT_FALSE(clean.Modified);
    EXPECT_EQ(clean.Words.Count(), 2);
}

}  // namespace

}  // namespace spellchecklexicontest
