// Word completion: the candidates for typed text against a vocabulary (prefix, capitals, minimum added length,
// determiners, the full stop, the phrases typed before), and what a document's typing teaches it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editing/UndoTestSupport.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/StringList.h"
#include "tests/tools/spelling/SpellingTestSupport.h"
#include "tools/spelling/DocumentSpelling.h"
#include "tools/spelling/RadedEzav.h"
#include "tools/spelling/Spellchecker.h"
#include "tools/spelling/SpellcheckManager.h"

namespace radedezavtest {

namespace {

std::string Joined(const std::vector<std::string>& list) {
    std::string out;
    for (const std::string& s : list) out += (out.empty() ? "" : " ") + s;
    return out;
}

intptr_t CountOf(const TStringList& list, const std::string& word) {
    int at = 0;
    return list.Find(word, at) ? reinterpret_cast<intptr_t>(list.GetObject(at)) : -1;
}

// A spellchecker of the program's own engine over a small word list, its vocabulary the words given with their
// frequencies.
class RadedEzavCandidates : public testing::Test {
protected:
    void SetUp() override {
        folder_.Write("words.tlx",
                      "the\r\ntheir\r\nthem\r\ntheme\r\nthen\r\nthere\r\nthereby\r\nthermal\r\nthese\r\nthesis\r\n"
                      "theory\r\nthey\r\nbook\r\nbooks\r\nbookcase\r\nhouse\r\nhousing\r\n");
        folder_.Describe("en.vqc", 1033, {"words.tlx"});
        manager_ = std::make_unique<TSpellcheckManager>(folder_.Path());
        manager_->ScanSpellcheckers();
        s_ = manager_->GetSpellchecker(1033, true);
        ASSERT_NE(s_, nullptr);
    }
    void Vocabulary(std::initializer_list<std::pair<const char*, int>> words) {
        for (const auto& [w, frequency] : words)
            for (int i = 0; i <= frequency; ++i) s_->CountDictionaryWord(w);
    }
    // A spellchecker without the counts of the test so far (they were written to the cache file).
    void Fresh() {
        manager_.reset();
        DeleteFileA((folder_ / "en.cache").c_str());
        SetUp();
    }
    std::string Complete(const std::string& before, int addedLength = 2) {
        TRadedEzavText text;
        text.before = before;
        text.addedLength = addedLength;
        TRadedEzavResult result;
        FindRadedEzavCandidates(*s_, text, result);
        start_ = result.phraseStart;
        return Joined(result.candidates);
    }

    TSpellFolder folder_;
    std::unique_ptr<TSpellcheckManager> manager_;
    TSpellchecker* s_ = nullptr;
    int32_t start_ = -1;
};

}  // namespace

TEST_F(RadedEzavCandidates, PrefixCaseAndAddedLength) {
    Vocabulary({{"their", 9}, {"theme", 8}, {"there", 7}, {"thereby", 6}, {"thermal", 5}, {"these", 4}, {"thesis", 3},
                {"theory", 2}, {"them", 1}, {"then", 0}, {"house", 3}, {"housing", 1}});
    struct TCase {
        const char* typed;
        int addedLength;
        const char* expected;
    } cases[] = {
        {"th", 2, ""},                                                   // two characters are no phrase
        {"the", 2, "their theme there thereby thermal these"},          // six, by frequency, none 1 longer
        {"THE", 2, "THEIR THEME THERE THEREBY THERMAL THESE"},          // typed in capitals
        {"The", 2, "Their Theme There Thereby Thermal These"},          // a capital first letter
        {"hous", 2, "housing"},                                          // "house" adds one character only
        {"hous", 1, "house housing"},
        {"in theo", 2, "theory"},                                        // the last word when the phrase is unknown
        {"xyzzy", 2, ""},
    };
    for (const TCase& c : cases) EXPECT_EQ(Complete(c.typed, c.addedLength), c.expected) << c.typed;
    Complete("in theo");
    EXPECT_EQ(start_, 3) << "the replaced text starts at the word completed";
}

// A candidate too short to offer takes the much weaker ones after it along: the user most likely means it.
TEST_F(RadedEzavCandidates, AStrongShortCandidateDropsTheWeakOnesAfterIt) {
    Vocabulary({{"house", 9}, {"housing", 1}, {"household", 6}});
    EXPECT_EQ(Complete("hous"), "household") << "housing (2) is less than half of house (10)";
}

// A full stop right before the word: no candidates, and no fall-back to a shorter phrase.
TEST_F(RadedEzavCandidates, AFullStopBeforeTheWordOffersNothing) {
    Vocabulary({{"their", 3}, {"theory", 1}});
    EXPECT_EQ(Complete("Stop.the"), "");
    EXPECT_EQ(Complete("Stop. the"), "their theory");
}

// A plural determiner adds the plural (English keeps the singular too); a singular one takes the "s" off.
TEST_F(RadedEzavCandidates, DeterminersAgreeInNumber) {
    Vocabulary({{"book", 5}, {"bookcase", 2}});
    EXPECT_EQ(Complete("boo"), "bookcase") << "\"book\" adds one character only";
    const std::string plural = Complete("these boo");
    EXPECT_NE(plural.find("books"), std::string::npos) << plural;
    EXPECT_NE(plural.find("bookcase"), std::string::npos) << plural;
    Fresh();
    Vocabulary({{"books", 5}});
    EXPECT_EQ(Complete("every boo"), "") << "\"book\" in place of \"books\" adds one character only";
    EXPECT_EQ(Complete("every bo", 2), "") << "two characters are no phrase";
    EXPECT_EQ(Complete("many boo"), "books");
}

// The phrases the user typed rank the candidates over their frequency.
TEST_F(RadedEzavCandidates, TypedPhrasesRankFirst) {
    Vocabulary({{"their", 9}, {"these", 1}, {"theory", 0}});
    EXPECT_EQ(Complete("of the"), "their these theory");
    s_->CountTypedWord("of these");
    s_->CountTypedWord("of these");
    EXPECT_EQ(Complete("of the"), "these their theory");
    EXPECT_EQ(Complete("the"), "their these theory") << "without the word before, frequency decides";
}

namespace {

std::unique_ptr<TEnglishInSpellFolder> gEnglish;

// Typing in a document with Debian's en_US dictionary: what the typed-word check teaches, and the caret's
// candidates.
class RadedEzavInDocument : public undotest::UndoFixture {
protected:
    static void SetUpTestSuite() { gEnglish = std::make_unique<TEnglishInSpellFolder>(); }
    static void TearDownTestSuite() { gEnglish.reset(); }
    void SetUp() override {
        ASSERT_TRUE(gEnglish->ok()) << "scripts/setup.sh installs Debian's en_US dictionary";
        UndoFixture::SetUp();
        savedFlags_ = Options().optionFlags;
        Options().optionFlags |= kRadedEzavEnabled;
    }
    void TearDown() override {
        Options().optionFlags = savedFlags_;
        UndoFixture::TearDown();
    }
    void Caret(int32_t par, int32_t chr) {
        doc->ClearSelection();
        SetDocPos(par, chr, doc->CaretPos);
    }
    TSpellchecker& English() { return *SpellcheckManager().GetSpellchecker(1033, true); }
    uint32_t savedFlags_ = 0;
};

}  // namespace

// A correct word ended by a separator joins the vocabulary and its phrases are collected; a misspelt one
// teaches nothing.
TEST_F(RadedEzavInDocument, TypedWordsAreLearnt) {
    // The vocabulary of the spellcheck folder may remember earlier runs: counts are compared with what they were.
    const intptr_t word = CountOf(English().RadedEzavDictionaryWords(), "yesterday");
    const intptr_t pair = CountOf(English().RadedEzavCollectedWords(), "met yesterday");
    const intptr_t triple = CountOf(English().RadedEzavCollectedWords(), "we met yesterday");
    Add("<22=1033>we met yesterday {2}");
    Caret(0, 17);
    CheckWhileTyping(*doc, true);
    EXPECT_EQ(CountOf(English().RadedEzavDictionaryWords(), "yesterday"), word < 0 ? 0 : word + 1) << "new: count 0";
    EXPECT_EQ(CountOf(English().RadedEzavCollectedWords(), "met yesterday"), pair < 0 ? 1 : pair + 1);
    EXPECT_EQ(CountOf(English().RadedEzavCollectedWords(), "we met yesterday"), triple < 0 ? 1 : triple + 1);
    const intptr_t once = CountOf(English().RadedEzavDictionaryWords(), "yesterday");
    CheckWhileTyping(*doc, true);
    EXPECT_EQ(CountOf(English().RadedEzavDictionaryWords(), "yesterday"), once + 1);

    SetUp();
    Add("<22=1033>we met yesterdya {2}");
    Caret(0, 17);
    CheckWhileTyping(*doc, true);
    EXPECT_EQ(CountOf(English().RadedEzavDictionaryWords(), "yesterdya"), -1) << "a misspelt word is not learnt";
    EXPECT_EQ(CountOf(English().RadedEzavCollectedWords(), "met yesterdya"), -1);
}

TEST_F(RadedEzavInDocument, CaretCandidatesFollowTheRules) {
    for (int i = 0; i < 3; ++i) English().CountDictionaryWord("xylophone");
    struct TCase {
        const char* text;
        int32_t caret;
        bool selection, enabled;
        const char* expected;
        int32_t start;
    } cases[] = {
        {"so xyl", 6, false, true, "xylophone", 3},
        {"so Xyl", 6, false, true, "Xylophone", 3},
        {"so XYL", 6, false, true, "XYLOPHONE", 3},
        {"so xyl", 6, true, true, "", 0},          // a selection
        {"so xyl", 6, false, false, "", 0},        // switched off
        {"so xyl ", 7, false, true, "", 0},        // after a separator
        {"so xylqzv", 6, false, true, "", 0},      // inside a word nobody knows
        {"xyl", 3, false, true, "xylophone", 0},   // three characters at the paragraph's start
        {"xy", 2, false, true, "", 0},             // the caret after the second character only
    };
    for (const TCase& c : cases) {
        SetUp();
        Add(std::string("<22=1033>") + c.text + "{2}");
        Caret(0, c.caret);
        if (c.selection) doc->Select(0, 0, 0, 2);
        if (!c.enabled) Options().optionFlags &= ~kRadedEzavEnabled;
        std::vector<std::string> candidates;
        int32_t start = -1;
        const bool found = UpdateRadedEzav(*doc, candidates, start);
        EXPECT_EQ(Joined(candidates), c.expected) << c.text << " @" << c.caret;
        EXPECT_EQ(found, *c.expected != 0) << c.text;
        if (found) EXPECT_EQ(start, c.start) << c.text;
        TearDown();
    }
}

}  // namespace radedezavtest
