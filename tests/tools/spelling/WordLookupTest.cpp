// Word lookup: the option flags, numerals, capitalisation against dictionary entries, negative entries, clitics,
// the language variants of the lookup, compressed lexicons and Hunspell with Debian's dictionaries.
#include <gtest/gtest.h>

#include <algorithm>

#include "editing/autocorrect/AutocorrectManager.h"
#include "foundation/settings/Options.h"
#include "tests/tools/spelling/SpellingTestSupport.h"
#include "tools/spelling/HunspellEngine.h"
#include "tools/spelling/Spellchecker.h"
#include "tools/spelling/SpellcheckManager.h"

namespace {

// The default spellcheck flags: capitalisation must agree, capitals and digits are not waved through.
class WordLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldFlags_ = Options().misc.spellFlags;
        Options().misc.spellFlags = 0x1F0;
    }
    void TearDown() override { Options().misc.spellFlags = oldFlags_; }

    TSpellchecker& Load(int language, const std::vector<std::string>& fixed, const std::vector<std::string>& editable = {}) {
        folder_.Describe("s.vqc", language, fixed, editable);
        manager_ = std::make_unique<TSpellcheckManager>(folder_.Path());
        manager_->ScanSpellcheckers();
        TSpellchecker* s = manager_->GetSpellchecker(language, true);
        EXPECT_NE(s, nullptr);
        return *s;
    }

    uint16_t oldFlags_ = 0;
    TSpellFolder folder_;
    std::unique_ptr<TSpellcheckManager> manager_;
};

TEST_F(WordLookupTest, EnglishWordsAgainstWordListsAndACompressedLexicon) {
    folder_.Write("words.tlx", "Paris\r\ncolor\r\nJohn\r\nMcDonald\r\nlondon\r\n");
    folder_.Write("user.tlx", "-color\r\n");
    const std::string stream = std::string("Aachen\x7F") + "\x01" "ardvark" + std::string(1, '\0') + "\x7F" +
                               "\x01" "bbey" + std::string(1, '\0') + "\x7Frecieve\treceive\x7F";
    folder_.Write("own.zlx", CompressedLexicon(4, stream.size(), 38, 1033, stream, true));
    TSpellchecker& s = Load(1033, {"words.tlx", "own.zlx"}, {"user.tlx"});
    struct TCase {
        const char* word;
        TSpellResult expected;
    } cases[] = {
        {"MCMXC", srCorrect},   // 1990
        {"MMMC", srMisspelt},   // 3100 is beyond the numerals taken
        {"DID", srCorrect},     // 999
        {"&", srCorrect},
        {"12-3.5", srCorrect},  // digits, hyphens and stops
        {"Paris", srCorrect},
        {"PARIS", srCorrect},
        {"paris", srMisspelt},  // the entry is capitalised
        {"pARIS", srMisspelt},  // mixed case
        {"london", srCorrect},
        {"London", srCorrect},
        {"LONDON", srCorrect},
        {"color", srMisspelt},  // a user dictionary's "-color" rejects it
        {"John's", srCorrect},
        {"JOHN'S", srCorrect},
        {"John\x92s", srCorrect},  // a typographic apostrophe
        {"John'S", srMisspelt},
        {"McDONALD", srCorrect},
        {"MACDONALD", srMisspelt},
        {"aachen", srMisspelt},
        {"AARDVARK", srCorrect},
        {"abbey", srMisspelt},  // the entry is capitalised
        {"ABBEY", srCorrect},
        {"recieve", srMisspelt},  // a known misspelling in the lexicon
        {"zorp", srMisspelt},
    };
    for (const TCase& c : cases) EXPECT_EQ(s.CheckWord(c.word, true, nullptr), c.expected) << c.word;
    // The cache answers the second time the same way.
    for (const TCase& c : cases) EXPECT_EQ(s.CheckWord(c.word, true, nullptr), c.expected) << c.word;

    std::vector<std::string> suggestions;
    EXPECT_EQ(s.CheckWord("John'S", false, &suggestions), srMisspelt);
    ASSERT_FALSE(suggestions.empty());
    EXPECT_EQ(suggestions[0], "John's");
    EXPECT_EQ(s.CheckWord("John\x92S", false, &suggestions), srMisspelt);
    ASSERT_FALSE(suggestions.empty());
    EXPECT_EQ(suggestions[0], "John\x92s");
}

TEST_F(WordLookupTest, OptionFlagsWaveWordsThrough) {
    TSpellchecker& s = Load(1033, {});
    struct TCase {
        uint16_t flags;
        const char* word;
        TSpellResult expected;
    } cases[] = {
        {0x1F0, "Zorp", srMisspelt}, {0x1F1, "Zorp", srCorrect},   {0x1F0, "ZORP", srMisspelt},
        {0x1F2, "ZORP", srCorrect},  {0x1F0, "zorp9", srMisspelt}, {0x1F4, "zorp9", srCorrect},
        {0x1F0, "zoRp", srMisspelt}, {0x1F8, "zoRp", srCorrect},
    };
    for (const TCase& c : cases) {
        Options().misc.spellFlags = c.flags;
        EXPECT_EQ(s.CheckWord(c.word, false, nullptr), c.expected) << c.word << " " << c.flags;
    }
}

TEST_F(WordLookupTest, SwissGermanSharpSAndUnaccentedFrenchCapitals) {
    folder_.Write("de.tlx", "Stra\xDF" "e\r\n");
    TSpellchecker& swiss = Load(2055, {"de.tlx"});
    EXPECT_EQ(swiss.CheckWord("Strasse", false, nullptr), srCorrect);
    EXPECT_EQ(swiss.CheckWord("Sstrasse", false, nullptr), srMisspelt);

    TSpellFolder fr;
    fr.Write("fr.tlx", "\xE9" "cole\r\n");
    fr.Describe("fr.vqc", 1036, {"fr.tlx"});
    TSpellcheckManager manager(fr.Path());
    manager.ScanSpellcheckers();
    TSpellchecker* french = manager.GetSpellchecker(1036, true);
    ASSERT_NE(french, nullptr);
    EXPECT_EQ(french->LookupWord("ECOLE", nullptr, 1036), srMisspelt);
    EXPECT_EQ(french->LookupWord("ECOLE", nullptr, 3084), srCorrect);
    EXPECT_EQ(french->LookupWord("\xC9" "COLE", nullptr, 1036), srCorrect);
}

TEST_F(WordLookupTest, DictionaryCaseOfWords) {
    folder_.Write("words.tlx", "Paris\r\nlondon\r\n");
    TSpellchecker& s = Load(1033, {"words.tlx"});
    // In order: each answer may depend on what the ones before cached.
    const std::pair<const char*, const char*> cases[] = {
        {"PARIS", "Paris"}, {"paris", "Paris"}, {"LONDON", "london"}, {"London", "london"},
        {"ZoRP", "ZoRP"},   // unknown: as typed
        {"ZORP", "ZoRP"},   // the form with fewer capitals stays
        {"Zorp", "Zorp"},   // fewer capitals win and are kept
        {"ZORP", "Zorp"},
    };
    for (const auto& [typed, expected] : cases) EXPECT_EQ(s.GetDictionaryCase(typed), expected) << typed;
    s.AddUserWord("zorp", 0);  // a dictionary change forgets what was typed
    EXPECT_EQ(s.GetDictionaryCase("ZORP"), "zorp");
}

// Debian's dictionaries through the engine, in the languages' code pages.
TEST_F(WordLookupTest, HunspellWithDebianDictionaries) {
    struct TCase {
        int language;
        const char* base;
        const char* good;
        const char* bad;
        const char* suggested;  // among the first six suggestions for the bad word
    } cases[] = {
        {1033, "en_US", "the", "teh", "the"},
        {1031, "de_DE", "Stra\xDF" "e", "Strase", "Stra\xDF" "e"},
        {1049, "ru_RU", "\xEC\xEE\xEB\xEE\xEA\xEE", "\xEC\xE0\xEB\xEE\xEA\xEE", "\xEC\xEE\xEB\xEE\xEA\xEE"},  // cp1251
        {1036, "fr", "\xE9" "cole", "ecole", "\xE9" "cole"},
    };
    for (const TCase& c : cases) {
        TSpellFolder folder;
        ASSERT_TRUE(folder.CopyDebianDictionary(c.base)) << c.base << ": scripts/setup.sh installs the dictionaries";
        folder.Describe("h.vqc", c.language, {std::string(c.base) + ".dic"}, {}, "hunspell");
        TSpellcheckManager manager(folder.Path());
        manager.ScanSpellcheckers();
        TSpellchecker* s = manager.GetSpellchecker(c.language, true);
        ASSERT_NE(s, nullptr) << c.base;
        ASSERT_NE(s->Engine(), nullptr) << c.base;
        EXPECT_EQ(s->CheckWord(c.good, true, nullptr), srCorrect) << c.base;
        std::vector<std::string> suggestions;
        EXPECT_EQ(s->CheckWord(c.bad, true, &suggestions), srMisspelt) << c.base;
        EXPECT_LE(suggestions.size(), 6u) << c.base;
        EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), c.suggested), suggestions.end()) << c.base;
    }
}

TEST_F(WordLookupTest, HunspellWithRawBytesPassesTheCodePageUnchanged) {
    // A Latin-1 dictionary: with "UTF" 0 the bytes go to the engine as they are.
    folder_.Write("l1.aff", "SET ISO8859-1\n");
    folder_.Write("l1.dic", "2\nStra\xDF" "e\nhaus\n");
    auto engine = THunspellEngine::Create(folder_ / "l1.aff", folder_ / "l1.dic", false, 1252);
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(engine->Spell("Stra\xDF" "e"));
    EXPECT_TRUE(engine->Spell("haus"));
    EXPECT_FALSE(engine->Spell("Strasse"));
    std::vector<std::string> none;
    engine->Suggest("qqqqqqqqqqqqqq", none);  // an empty list is freed as well
    EXPECT_EQ(THunspellEngine::Create(folder_ / "l1.aff", folder_ / "missing.dic", false, 1252), nullptr);
}

}  // namespace

// English and French text may carry «œ» and «æ» where the dictionaries spell the pair out; a dictionary that
// keeps the ligature itself (Debian's French) still knows the word as typed.
TEST_F(WordLookupTest, LigaturesAreSpeltOutAndTheFormAsTypedStillCounts) {
    const bool made = !AutocorrectManager();
    if (made) CreateAutocorrectManager(nullptr);
    struct TCase {
        int language;
        std::vector<std::string> lexicon;  // own-engine word list; empty: Debian's dictionary "base"
        const char* base;
        const char* word;  // cp1252
        TSpellResult expected;
    } cases[] = {
        {1033, {"encyclopaedia"}, "", "encyclop\xE6" "dia", srCorrect},
        {1036, {"oeuvre"}, "", "\x9C" "uvre", srCorrect},
        {1036, {"oeuvre"}, "", "\x9C" "uvres", srMisspelt},
        {1036, {}, "fr", "\x9C" "uvre", srCorrect},
        {1036, {}, "fr", "\x9C" "uvrx", srMisspelt},
    };
    for (const TCase& c : cases) {
        TSpellFolder folder;
        if (c.lexicon.empty()) {
            ASSERT_TRUE(folder.CopyDebianDictionary(c.base)) << c.base;
            folder.Describe("h.vqc", c.language, {std::string(c.base) + ".dic"}, {}, "hunspell");
        } else {
            folder.Write("words.tlx", c.lexicon[0] + "\r\n");
            folder.Describe("s.vqc", c.language, {}, {"words.tlx"});
        }
        TSpellcheckManager manager(folder.Path());
        manager.ScanSpellcheckers();
        TSpellchecker* s = manager.GetSpellchecker(c.language, true);
        ASSERT_NE(s, nullptr) << c.word;
        EXPECT_EQ(s->CheckWord(c.word, true, nullptr), c.expected) << c.language << " " << c.word;
        EXPECT_EQ(s->CheckWord(c.word, true, nullptr), c.expected) << "again, from the cache: " << c.word;
    }
    if (made) FreeAutocorrectManager();
}
