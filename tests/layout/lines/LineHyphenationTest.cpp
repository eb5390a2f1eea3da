// Automatic hyphenation in line breaking, with a small fake hyphenator: the hyphen at the line end, the words
// that are not hyphenated (too long, web addresses, own optional hyphens, capitals, language 1024), the options
// (automatic hyphenation, capitals, zone, consecutive limit) and the forms of the word looked up.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "layout/LineTestSupport.h"
#include "foundation/Constants.h"
#include "layout/lines/Hyphenator.h"

using namespace linetest;

namespace {

// Breaks every word after every second character; records what it was asked.
std::vector<std::string> gAsked;
// Points are counted in characters from the start of the word. The end of the word is left out, so
// ten letters give 2, 4, 6 and 8. The language is ignored, which leaves it to the layout to decide
// whether a language is hyphenated at all.
bool EverySecond(int32_t, std::string_view word, std::vector<int32_t>& points) {
    gAsked.emplace_back(word);
    for (int32_t k = 2; k < static_cast<int32_t>(word.size()); k += 2) points.push_back(k);
    return true;
}

// Puts a word across the right edge of a line and checks where it is broken and which words the
// fake hyphenator was asked about. The layout reads the document's options and calls the installed
// hyphenator, which logs each request in gAsked. That list is global, so it has to be cleared
// before every layout whose requests are checked.
class LineHyphenation : public LineFixture {
protected:
    void SetUp() override {
        LineFixture::SetUp();
        gAsked.clear();
        doc->Hyphenation = THyphenationOptions{};
        // With a zone of 0 the room left on the line never keeps a word from being hyphenated, so
        // each test depends only on what it sets itself.
        doc->Hyphenation.Zone = 0;
    }
    // "aaaa " and then the word, in English, on a line that holds "aaaa " and about half the word.
    TPar* LayOutWord(const std::string& word, int32_t extraWidth = 0) {
        // For "abcdefghij" the line is as wide as "aaaa abcde", plus the extra twips a test asks
        // for against rounding.
        const int32_t width = Twips(TextWidth("aaaa " + word.substr(0, word.size() / 2))) + extraWidth;
        return LaidOut("<22=1033>aaaa " + word + " end{2}", width);
    }
    // As a member it stays installed for the whole test, and a test may put another scope over it.
    THyphenatorScope hyphenator_{{EverySecond}};
};

TEST_F(LineHyphenation, AWordThatDoesNotFitIsBrokenAtAPointAndShowsAHyphen) {
    const TPar* par = LayOutWord("abcdefghij", 2);
    ASSERT_GE(par->GetLineCount(), 2);
    const TLine* line = par->GetLine(0);
    const std::string text = LineText(*line);
    // Part of the word must be on the line; otherwise the remainder check below would pass with 0
    // letters.
    ASSERT_GT(text.size(), 5u);
    EXPECT_EQ(text.substr(0, 5), "aaaa ");
    EXPECT_EQ((text.size() - 5) % 2, 0u);  // after a point of the fake hyphenator
    EXPECT_TRUE(line->Flags & lfHyphenated);
    // The hyphen's width is at the end and still fits.
    const int32_t last = line->CharCount;
    // The hyphen is not a character of the line. Its width is added to the last letter, so
    // CharCount and the text stay those of the paragraph.
    EXPECT_EQ(line->X(last) - line->X(last - 1), Widths()[static_cast<uint8_t>(text.back())] + Widths()['-']);
    EXPECT_LE(Twips(line->X(last)), line->Width);
    EXPECT_EQ(gAsked, std::vector<std::string>{"abcdefghij"});
    EXPECT_FALSE(par->GetLine(1)->Flags & lfHyphenated);
}

TEST_F(LineHyphenation, WithoutAHyphenatorTheWordMovesWhole) {
    // An empty set of services hides the fixture's hyphenator until the end of this test.
    THyphenatorScope none(THyphenatorServices{});
    const TPar* par = LayOutWord("abcdefghij", 2);
    EXPECT_EQ(LineText(*par->GetLine(0)), "aaaa ");
    EXPECT_FALSE(par->GetLine(0)->Flags & lfHyphenated);
}

TEST_F(LineHyphenation, WordsThatAreNotHyphenated) {
    struct {
        const char* word;
        const char* why;
    } const cases[] = {
        {"abcdefghijabcdefghijabcdefghijabcdefghijabcdefghi", "49 characters"},
        {"www.example.com/abcdefghij", "a web address"},
        {"abcdefgh{15}ij", "its own optional hyphen"},
    };
    for (const auto& c : cases) {
        gAsked.clear();
        const TPar* par = LayOutWord(c.word, 2);
        // In the last case half of the 14 characters written is "abcdefg", so the line ends before
        // the optional hyphen after h and cannot break there either.
        EXPECT_EQ(LineText(*par->GetLine(0)), "aaaa ") << c.why;
        EXPECT_FALSE(par->GetLine(0)->Flags & lfHyphenated) << c.why;
        // The hyphenator is not asked about the word (only, later, about "end").
        EXPECT_TRUE(std::all_of(gAsked.begin(), gAsked.end(), [](const std::string& w) { return w == "end"; }))
            << c.why;
    }
    // 48 characters still are.
    gAsked.clear();
    const TPar* par = LayOutWord("abcdefghijabcdefghijabcdefghijabcdefghijabcdefgh", 2);
    EXPECT_TRUE(par->GetLine(0)->Flags & lfHyphenated);
    ASSERT_FALSE(gAsked.empty());
    // The longest word still tried has 48 letters, and it is handed over whole.
    EXPECT_EQ(gAsked[0].size(), 48u);
}

TEST_F(LineHyphenation, TheOptionsAndTheParagraphCanTurnItOff) {
    struct {
        const char* what;
        void (*set)(TDoc&, TPar&);
        bool hyphenated;
    } const cases[] = {
        {"on", [](TDoc&, TPar&) {}, true},
        {"automatic hyphenation off", [](TDoc& d, TPar&) { d.Hyphenation.AutoHyphenate = 0; }, false},
        {"do not hyphenate", [](TDoc&, TPar& p) { p.Format.NoHyphenation = 1; }, false},
        {"a wide zone", [](TDoc& d, TPar&) { d.Hyphenation.Zone = 20000; }, false},
        {"a narrow zone", [](TDoc& d, TPar&) { d.Hyphenation.Zone = 1; }, true},
    };
    for (const auto& c : cases) {
        TPar* par = AddPar("<22=1033>aaaa abcdefghij end{2}");
        // All cases share one document, so the options are put back before each one changes a
        // single setting.
        doc->Hyphenation = THyphenationOptions{};
        doc->Hyphenation.Zone = 0;
        c.set(*doc, *par);
        // Moving the word whole would leave about five letters of room. That is more than a zone
        // of 1, so the word is hyphenated, but far less than 20000, so there it moves.
        LayOut(par, Twips(TextWidth("aaaa abcde")) + 2);
        EXPECT_EQ((par->GetLine(0)->Flags & lfHyphenated) != 0, c.hyphenated) << c.what;
    }
}

TEST_F(LineHyphenation, WordsInCapitalsOnlyWithTheOptionForCapitals) {
    doc->Hyphenation.HyphenateCaps = 0;
    EXPECT_FALSE(LayOutWord("ABCDEFGHIJ", 2)->GetLine(0)->Flags & lfHyphenated);
    doc->Hyphenation.HyphenateCaps = 1;
    EXPECT_TRUE(LayOutWord("ABCDEFGHIJ", 2)->GetLine(0)->Flags & lfHyphenated);
    doc->Hyphenation.HyphenateCaps = 0;
    // One capital at the start does not make a word in capitals, so it is hyphenated even with the
    // option off.
    EXPECT_TRUE(LayOutWord("Abcdefghij", 2)->GetLine(0)->Flags & lfHyphenated);
}

TEST_F(LineHyphenation, TheLimitOfConsecutiveHyphenatedLines) {
    std::string text = "<22=1033>";
    for (int i = 0; i < 30; ++i) text += "abcdefghijklmnop ";
    // A line holds one word and about five letters of the next, so without a limit many lines in a
    // row end inside a word.
    const int32_t width = Twips(TextWidth("abcdefghijklmnop abcde")) + 2;
    auto longestRun = [&](int32_t limit) {
        doc->Hyphenation.ConsecutiveLimit = limit;
        TPar* par = LaidOut(text + "{2}", width);
        int run = 0, longest = 0;
        for (int i = 0; i < par->GetLineCount(); ++i) {
            run = (par->GetLine(i)->Flags & lfHyphenated) ? run + 1 : 0;
            longest = std::max(longest, run);
            // The count covers the unbroken run of hyphenated lines directly above, not the line
            // itself. After two hyphenated lines and a plain one the counts are 0, 1, 2, and the
            // line after the plain one is back at 0.
            EXPECT_EQ(par->GetLine(i)->CountHyphenatedAbove(), i > 0 && (par->GetLine(i - 1)->Flags & lfHyphenated)
                                                                   ? par->GetLine(i - 1)->CountHyphenatedAbove() + 1
                                                                   : 0);
        }
        return longest;
    };
    // A limit of 0 means no limit. The run of at least 3 also shows that the limits of 2 and 1
    // below really cut something off.
    EXPECT_GE(longestRun(0), 3);
    EXPECT_EQ(longestRun(2), 2);
    EXPECT_EQ(longestRun(1), 1);
}

TEST_F(LineHyphenation, EnglishEndingsAndElidedArticlesAreLookedUpWithoutThem) {
    struct {
        const char* language;
        const char* word;
        const char* asked;
    } const cases[] = {
        {"1033", "abcdefghin'", "abcdefghing"},
        {"1033", "abcdefghij's", "abcdefghij"},
        {"1033", "abcdefghij'", "abcdefghij"},
        {"1036", "l'abcdefghij", "abcdefghij"},
    };
    for (const auto& c : cases) {
        gAsked.clear();
        const std::string word = c.word;
        // Six characters of the word fit, wherever the apostrophe stands, so each word crosses the
        // edge.
        const int32_t width = Twips(TextWidth("aaaa " + word.substr(0, 6))) + 2;
        LaidOut(std::string("<22=") + c.language + ">aaaa " + word + " end{2}", width);
        ASSERT_FALSE(gAsked.empty()) << c.word;
        // In the first case the apostrophe stands for a dropped g, which is put back; in the
        // others the ending or the article is cut off. Only the first request counts, as "end" may
        // be asked about later.
        EXPECT_EQ(gAsked[0], c.asked) << c.word;
    }
}

TEST_F(LineHyphenation, ALanguageWithoutProofingIsNotHyphenated) {
    const int32_t width = Twips(TextWidth("aaaa abcde")) + 2;
    const TPar* par = LaidOut("<22=1024>aaaa abcdefghij end{2}", width);
    EXPECT_FALSE(par->GetLine(0)->Flags & lfHyphenated);
    // The language is ruled out before the hyphenator is called, so not even "end" is asked about.
    EXPECT_TRUE(gAsked.empty());
}

TEST_F(LineHyphenation, TheWordBeforeClosingPunctuationIsTried) {
    // Only the closing bracket does not fit: the word before the punctuation is hyphenated.
    const int32_t width = Twips(TextWidth("aaaa abcdefghij.")) + 2;
    const TPar* par = LaidOut("<22=1033>aaaa abcdefghij.) end{2}", width);
    EXPECT_TRUE(par->GetLine(0)->Flags & lfHyphenated);
    // The last point, after h, is taken: dropping "ij." makes room for the hyphen.
    EXPECT_EQ(LineText(*par->GetLine(0)), "aaaa abcdefgh");
    ASSERT_FALSE(gAsked.empty());
    // The full stop and the bracket are removed before the word is looked up.
    EXPECT_EQ(gAsked.front(), "abcdefghij");
}

}  // namespace
