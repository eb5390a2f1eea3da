// Suggestions of the program's own engine over a small word list: edit candidates, the English rules, splits into
// two words, the capitalisation of what comes back, and the limits of the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "editing/autocorrect/AutocorrectManager.h"
#include "foundation/settings/Options.h"
#include "tests/tools/spelling/SpellingTestSupport.h"
#include "tools/spelling/Spellchecker.h"
#include "tools/spelling/SpellcheckManager.h"

namespace {

const char kWords[] =
    "able\r\nbasically\r\nboat\r\nship\r\ncities\r\ncity\r\ncountries\r\ncountry\r\ndisable\r\nend\r\nhello\r\n"
    "phone\r\nsome\r\nstart\r\ntext\r\nunable\r\nworld\r\nwrong\r\ncat\r\nact\r\nat\r\nbat\r\ncut\r\ncot\r\n"
    "cart\r\ncast\r\ncoat\r\ncab\r\ncan\r\ncap\r\ncar\r\ncam\r\ncaw\r\ncolour\r\ncolor\r\n"
    "anti\r\nink\r\nwar\r\nelect\r\nload\r\nover\r\nback\r\nParis\r\nease\r\nfore\r\ntech\r\n";

class SuggestionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldFlags_ = Options().misc.spellFlags;
        Options().misc.spellFlags = 0x1F0;
        folder_.Write("words.tlx", kWords);
        folder_.Write("user.tlx", "-colour\r\n");
        folder_.Describe("en.vqc", 1033, {"words.tlx"}, {"user.tlx"});
        folder_.Describe("gb.vqc", 2057, {"words.tlx"}, {"user.tlx"});
        manager_ = std::make_unique<TSpellcheckManager>(folder_.Path());
        manager_->ScanSpellcheckers();
        s_ = manager_->GetSpellchecker(1033, true);
        ASSERT_NE(s_, nullptr);
    }
    void TearDown() override { Options().misc.spellFlags = oldFlags_; }

    std::vector<std::string> Suggest(const std::string& word, int language = 1033) {
        TSpellchecker* s = language == 1033 ? s_ : manager_->GetSpellchecker(static_cast<LCID32>(language), true);
        std::vector<std::string> list;
        EXPECT_NE(s, nullptr) << language;
        if (s) {
            EXPECT_EQ(s->CheckWord(word, false, &list), srMisspelt) << word;
        }
        return list;
    }

    uint16_t oldFlags_ = 0;
    TSpellFolder folder_;
    std::unique_ptr<TSpellcheckManager> manager_;
    TSpellchecker* s_ = nullptr;
};

bool Holds(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

TEST_F(SuggestionsTest, CandidatesByWord) {
    struct TCase {
        const char* word;
        const char* offered;  // nil: only the absence below is checked
        const char* notOffered;
    } cases[] = {
        {"WROGN", "WRONG", "wrong"},       // capitals come back in capitals
        {"Wrogn", "Wrong", "wrong"},
        {"basicly", "basically", nullptr},
        {"countrys", "countries", nullptr},
        {"citys", "city", "cities"},       // too short for the ending rule
        {"inable", "disable", nullptr},
        {"inable", "unable", nullptr},
        {"sometext", "some text", nullptr},
        {"boatship", nullptr, "boat ship"},  // "ship" is never split off
        {"end.Start", "end. Start", nullptr},
        {"end.start", "end. Start", nullptr},
        {"hello,world", "hello, world", nullptr},
        {"hello!world", "hello! World", nullptr},
        {"fone", "phone", nullptr},
        {"mcmxc", "MCMXC", nullptr},
        {"colour", nullptr, "colour"},     // rejected by the user dictionary, never offered back
    };
    for (const TCase& c : cases) {
        const std::vector<std::string> list = Suggest(c.word);
        std::string shown;
        for (const std::string& e : list) shown += e + "|";
        if (c.offered) EXPECT_TRUE(Holds(list, c.offered)) << c.word << ": " << shown;
        if (c.notOffered) EXPECT_FALSE(Holds(list, c.notOffered)) << c.word << ": " << shown;
    }
}

TEST_F(SuggestionsTest, AtMostSixAndNoDuplicates) {
    const std::string longWord = std::string(70, 'c') + "at";  // edits stop after 63 characters
    for (const std::string& word : {std::string("cta"), std::string("caa"), std::string("ct"), std::string("WROGN"),
                                    std::string("hello,world"), longWord}) {
        const std::vector<std::string> list = Suggest(word);
        EXPECT_LE(list.size(), 6u) << word;
        EXPECT_EQ(std::set<std::string>(list.begin(), list.end()).size(), list.size()) << word;
    }
    EXPECT_EQ(Suggest("caa").size(), 6u);  // seven one-letter edits are words
}

std::string Shown(const std::vector<std::string>& list) {
    std::string shown;
    for (const std::string& e : list) shown += e + "|";
    return shown;
}

// A compound of a known English prefix: hyphenated and spaced forms by the prefix's row, the vowel clash and the
// spellchecker's language; the plain split after the prefix is never offered beside them.
TEST_F(SuggestionsTest, PrefixCompoundsByRowAndLanguage) {
    struct TCase {
        int language;
        const char* word;
        std::vector<const char*> offered, notOffered;
    } cases[] = {
        {1033, "antiwar", {}, {"anti-war", "anti war"}},     // US: no hyphen without a clash, the split skipped
        {2057, "antiwar", {"anti-war"}, {"anti war"}},
        {2057, "Antiwar", {"Anti-war"}, {}},                 // the prefix as typed
        {1033, "antiparis", {"anti-Paris"}, {}},             // a name after the prefix takes its dictionary form
        {1033, "antiink", {"anti-ink"}, {}},                 // mode 1 under US English: the vowel clash
        {1033, "antiease", {}, {"anti-ease"}},               // no clash: "e" after "I"
        {1033, "foreease", {"fore-ease"}, {}},               // mode 0: the vowel clash
        {1033, "foreload", {}, {"fore-load", "fore load"}},  // mode 0, no clash, not spaced
        {1033, "reelect", {}, {"re-elect"}},                 // RE is left out of the vowel rule
        {1033, "overload", {"over load"}, {"over-load"}},    // spaced, mode 1 without a clash
        {1033, "backload", {"back-load", "back load"}, {}},  // mode 2 and spaced
        {1033, "overxyzzy", {}, {"over xyzzy", "over-xyzzy"}},  // the rest is no word
        {1036, "antiwar", {}, {"anti-war"}},                 // only for English
    };
    folder_.Describe("fr.vqc", 1036, {"words.tlx"}, {});
    manager_->ScanSpellcheckers();
    s_ = manager_->GetSpellchecker(1033, true);
    for (const TCase& c : cases) {
        const std::vector<std::string> list = Suggest(c.word, c.language);
        for (const char* o : c.offered) {
            EXPECT_TRUE(Holds(list, o)) << c.language << " " << c.word << ": " << Shown(list);
        }
        for (const char* o : c.notOffered) {
            EXPECT_FALSE(Holds(list, o)) << c.language << " " << c.word << ": " << Shown(list);
        }
    }
}

// The words the user writes most come first among the edit candidates, and can push out one that would have
// been kept: a first typed dictionary word counts 0, a collected one 1.
TEST_F(SuggestionsTest, CandidatesTheUserWritesComeFirst) {
    std::vector<std::string> list = Suggest("caa");
    ASSERT_EQ(list.size(), 6u);
    EXPECT_FALSE(Holds(list, "caw")) << Shown(list);  // the seventh one-letter edit is cut off
    s_->CountDictionaryWord("caw");
    list = Suggest("caa");
    EXPECT_FALSE(Holds(list, "caw")) << "a first count is 0: " << Shown(list);
    s_->CountDictionaryWord("caw");
    list = Suggest("caa");
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list[0], "caw") << Shown(list);
    s_->CountTypedWord("car");
    s_->CountTypedWord("car");
    list = Suggest("Caa");
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list[0], "Car") << Shown(list);  // weight 2 before 1, then capitalised as typed
    EXPECT_EQ(list[1], "Caw") << Shown(list);
    EXPECT_EQ(list[2], "Cab") << Shown(list);  // equal weights keep the order they were found in
}

// A text AutoCorrect replaces is offered its replacement first, in the word's capitalisation, ahead of edit
// candidates however often those are written.
TEST_F(SuggestionsTest, TheAutoCorrectReplacementComesFirst) {
    const bool made = !AutocorrectManager();
    if (made) CreateAutocorrectManager(nullptr);
    for (int i = 0; i < 4; ++i) s_->CountDictionaryWord("tech");
    struct TCase {
        const char* word;
        const char* first;
    } cases[] = {{"teh", "the"}, {"Teh", "The"}, {"TEH", "THE"}};
    for (const TCase& c : cases) {
        const std::vector<std::string> list = Suggest(c.word);
        ASSERT_FALSE(list.empty()) << c.word;
        EXPECT_EQ(list[0], c.first) << Shown(list);
        EXPECT_TRUE(Holds(list, c.first[0] == 't' ? "tech" : c.first[1] == 'h' ? "Tech" : "TECH")) << Shown(list);
    }
    if (made) FreeAutocorrectManager();
}

// A straight quotation mark between two words: offered as the opening mark before the second word and as the
// closing one after the first, typographic in AutoCorrect's style for the language.
TEST_F(SuggestionsTest, AStraightQuoteBetweenWordsOpensOrCloses) {
    const bool made = !AutocorrectManager();
    if (made) CreateAutocorrectManager(nullptr);
    TAutocorrectLangOptions& options = AutocorrectManager()->GetLangOptions(1033);
    const bool savedAllow = options.AllowQuotes;
    const uint8_t savedStyle = options.Quotes;
    struct TCase {
        bool allow;
        uint8_t style;
        const char* opening;
        const char* closing;
    } cases[] = {
        {true, 0, "hello \x93world", "hello\x94 world"},
        {true, 1, "hello \xABworld", "hello\xBB world"},
        {false, 0, "hello \"world", "hello\" world"},
    };
    for (const TCase& c : cases) {
        options.AllowQuotes = c.allow;
        options.Quotes = c.style;
        const std::vector<std::string> list = Suggest("hello\"world");
        EXPECT_TRUE(Holds(list, c.opening)) << Shown(list);
        EXPECT_TRUE(Holds(list, c.closing)) << Shown(list);
    }
    options.AllowQuotes = savedAllow;
    options.Quotes = savedStyle;
    if (made) FreeAutocorrectManager();
}

// With Debian's en_US through the engine, the AutoCorrect pair still stands first and the engine's own follow,
// the pair's word not shown twice.
TEST(HunspellSuggestions, TheAutoCorrectPairStandsBeforeTheEnginesOwn) {
    const bool made = !AutocorrectManager();
    if (made) CreateAutocorrectManager(nullptr);
    TSpellFolder folder;
    ASSERT_TRUE(folder.CopyDebianDictionary("en_US")) << "scripts/setup.sh installs the dictionaries";
    folder.Describe("h.vqc", 1033, {"en_US.dic"}, {}, "hunspell");
    TSpellcheckManager manager(folder.Path());
    manager.ScanSpellcheckers();
    TSpellchecker* s = manager.GetSpellchecker(1033, true);
    ASSERT_NE(s, nullptr);
    std::vector<std::string> list;
    EXPECT_EQ(s->CheckWord("teh", false, &list), srMisspelt);
    ASSERT_GE(list.size(), 2u) << Shown(list);
    EXPECT_EQ(list[0], "the") << Shown(list);
    EXPECT_EQ(std::count(list.begin(), list.end(), "the"), 1) << Shown(list);
    EXPECT_LE(list.size(), 6u);
    if (made) FreeAutocorrectManager();
}

// Debian's English and German dictionaries through the engine: the whole list, in its order, for words whose lists
// mix the engine's own suggestions with the edits, splits and capitalisation added after them (cp1252).
TEST(HunspellSuggestions, EnglishAndGermanListsKeepTheirOrder) {
    const bool made = !AutocorrectManager();
    if (made) CreateAutocorrectManager(nullptr);
    const struct {
        int language;
        const char* word;
        std::vector<std::string> list;
        // Hunspell stops looking for compound suggestions after a twentieth of a second of the wall clock, so on a
        // starved core a long compound's list comes out shorter: it must then be the start and an ordered part of
        // the whole one.
        bool timeLimited = false;
    } cases[] = {
        {1033, "wrold", {"world", "wold"}},
        {1033, "basicly", {"basically", "basic", "BASIC"}},
        {1033, "Countrys", {"Country", "Country's", "Country s", "Countries"}},
        {1033, "NOTEBOK", {"NOTEBOOK", "BONTEBOK"}},
        {1033, "boatship", {"boat ship", "boat-ship", "boats hip", "boats-hip", "boatswain"}},
        {1031, "Strase", {"Strass", "Strafe", "Stra\xDF" "e", "Trasse"}},
        {1031, "Shule", {"Schule", "Spule", "S\xE4" "ule"}},
        {1031, "fenstter", {"erstens"}},
        {1031, "HAUSS", {"HAUSE", "HAUST", "HAUS-", "HAUS", "HASS", "HAUSSE"}},
        {1031, "Kinderbuchh", {"Kinderbuch", "Kinderbuchs", "Kinderbucht", "Kinderbuch-", "Kinderreich", "Kinderbuch h"}, true},
    };
    const uint16_t flags = Options().misc.spellFlags;
    Options().misc.spellFlags = 0x1F0;  // capitals are checked too
    TSpellFolder folder;
    for (const char* base : {"en_US", "de_DE"})
        ASSERT_TRUE(folder.CopyDebianDictionary(base)) << "scripts/setup.sh installs the dictionaries";
    folder.Describe("en.vqc", 1033, {"en_US.dic"}, {}, "hunspell");
    folder.Describe("de.vqc", 1031, {"de_DE.dic"}, {}, "hunspell");
    TSpellcheckManager manager(folder.Path());
    manager.ScanSpellcheckers();
    for (const auto& c : cases) {
        TSpellchecker* s = manager.GetSpellchecker(static_cast<LCID32>(c.language), true);
        ASSERT_NE(s, nullptr) << c.language;
        std::vector<std::string> list;
        EXPECT_EQ(s->CheckWord(c.word, false, &list), srMisspelt) << c.word;
        if (!c.timeLimited) {
            EXPECT_EQ(list, c.list) << c.word << ": " << Shown(list);
            continue;
        }
        ASSERT_FALSE(list.empty()) << c.word;
        EXPECT_EQ(list[0], c.list[0]) << c.word << ": " << Shown(list);
        auto next = c.list.begin();
        for (const std::string& w : list) {
            next = std::find(next, c.list.end(), w);
            ASSERT_NE(next, c.list.end()) << c.word << ": " << w << " is new or out of order in " << Shown(list);
            ++next;
        }
    }
    Options().misc.spellFlags = flags;
    if (made) FreeAutocorrectManager();
}

}  // namespace
