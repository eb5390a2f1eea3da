// A language's AutoCorrect options: stored values and their bounds, the spacing sets, one object per primary
// language, ordinal suffixes, quotation marks and ligatures; and the manager's answers to the lower folders.
#include <gtest/gtest.h>

#include <string>

#include "document/words/WritingToolsQueries.h"
#include "editing/autocorrect/AutocorrectManager.h"
#include "editing/autocorrect/MemoryStore.h"
#include "editing/commands/SmartSpacing.h"
#include "foundation/strings/CharTables.h"
#include "foundation/strings/TextCodecs.h"

namespace {

// Checks one language's AutoCorrect options directly, over an empty or in-memory store, and then
// through the manager that shares such objects between callers. Most tests build an options
// object, change its public fields and ask the matching function for an answer. The tests that
// need the manager go through a scope object, which points gStore at the test's store, creates the
// manager with a loader that returns that store, and frees it at the end. Settings are planted
// before an options object is constructed, because construction reads them.
TMemoryStore* gStore = nullptr;

// The root is set again at each call, since the store builds its keys from Root() and the lookups
// by At expect them under kBase. It dereferences gStore, so it may be called only while a
// ManagerScope is alive.
TSettingsStorage& TestLoadStore() {
    gStore->SetRoot(TMemoryStore::kBase);
    return *gStore;
}

// The manager made as the start-up makes it, over a store of the test's.
class ManagerScope {
public:
    // Only the address of the store is kept, so the store must be declared before the scope and
    // outlive it.
    explicit ManagerScope(TMemoryStore& store) {
        // Set before the manager is created, because the loader passed to it dereferences gStore.
        gStore = &store;
        CreateAutocorrectManager(TestLoadStore);
    }
    ~ManagerScope() {
        // The manager goes first, while the loader still has a store to return.
        FreeAutocorrectManager();
        gStore = nullptr;
    }
    TAutocorrectManager& operator*() { return *AutocorrectManager(); }
    TAutocorrectManager* operator->() { return AutocorrectManager(); }
};

TEST(AutocorrectOptionsTest, StoredValuesAreClampedAndDefaultsFollowTheLanguage) {
    BuildCharTables(false);
    const struct {
        const char* name;
        int32_t language;
        // Null leaves the value out of the store, so the language's own default is expected. The
        // French default 0x7FFFFFFD is 0x7FFFFFFF without the bit of value 2. A stored 6 (4 + 2)
        // has that bit set, so the stored number replaces the default as a whole.
        const char* flags;   // stored, or null
        const char* quotes;  // stored, or null
        uint32_t expectedFlags;
        uint8_t expectedQuotes;
    } cases[] = {
        {"English defaults", kPrimaryLangEnglish, nullptr, nullptr, 0x7FFFFFFF, 0},
        {"German quotes", kPrimaryLangGerman, nullptr, nullptr, 0x7FFFFFFF, 2},
        {"French: thousands off, guillemets", kPrimaryLangFrench, nullptr, nullptr, 0x7FFFFFFD, 1},
        {"quotes 7 read as 3", kPrimaryLangEnglish, nullptr, "7", 0x7FFFFFFF, 3},
        {"quotes -1 read as 0", kPrimaryLangGerman, nullptr, "-1", 0x7FFFFFFF, 0},
        {"flags -5 read as 0", kPrimaryLangEnglish, "-5", nullptr, 0, 0},
        {"flags kept", kPrimaryLangFrench, "6", nullptr, 6, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each case, so that no stored value carries over into the next one.
        TMemoryStore store;
        store.SetRoot(TMemoryStore::kBase);
        const std::string key = "Autocorrect\\" + std::to_string(c.language) + "|";
        if (c.flags) store.At(key + "Flags") = c.flags;
        if (c.quotes) store.At(key + "Quotes") = c.quotes;
        TAutocorrectLangOptions o(c.language, store);
        EXPECT_EQ(c.expectedFlags, o.Flags);
        EXPECT_EQ(c.expectedQuotes, o.Quotes);
        EXPECT_TRUE(o.AllowQuotes);
        EXPECT_TRUE(o.TwoSentSpcs);
        // Loading must leave the root as it found it, because later keys are appended to it.
        EXPECT_EQ(TMemoryStore::kBase, store.Root());
    }
}

TEST(AutocorrectOptionsTest, StoredSpacingSetsKeepTheControlCodesAndAddOnlySeparators) {
    BuildCharTables(false);
    TMemoryStore store;
    store.SetRoot(TMemoryStore::kBase);
    store.At("Autocorrect\\9|SepR") = "%a\x96";  // a letter is no separator; byte 150 stands for code 14
    store.At("Autocorrect\\9|SepL") = "";
    TAutocorrectLangOptions o(kPrimaryLangEnglish, store);
    EXPECT_TRUE(o.SepR['%']);
    // The stored text replaces the printable separators instead of adding to them: only '%' was
    // named, so the full stop and comma are out.
    EXPECT_FALSE(o.SepR['.']);
    EXPECT_FALSE(o.SepR[',']);
    EXPECT_FALSE(o.SepR['a']);
    EXPECT_TRUE(o.SepR[9]);   // the control codes of the default set stay
    EXPECT_TRUE(o.SepR[16]);
    EXPECT_TRUE(o.SepR[14]);
    EXPECT_FALSE(o.SepL['(']);
    EXPECT_TRUE(o.SepL[9]);

    // Written back, the sets name the dashes by their bytes and leave the control codes to the defaults.
    o.SepL['('] = 1;
    o.SepL[13] = 1;
    o.WriteSettings(store);
    // Code 13 is written as byte 0x97, ahead of '(' (code 40). SepL[9] is set as well but is not
    // written.
    EXPECT_EQ("\x97(", store.At("Autocorrect\\9|SepL"));
    TAutocorrectLangOptions again(kPrimaryLangEnglish, store);
    EXPECT_TRUE(again.SepL['(']);
    EXPECT_TRUE(again.SepL[13]);
    EXPECT_TRUE(again.SepR['%']);
    EXPECT_FALSE(again.SepR['.']);
}

TEST(AutocorrectOptionsTest, SublanguagesShareOneObjectAndEveryStoredLanguageIsSaved) {
    TMemoryStore store;
    ManagerScope manager(store);
    TAutocorrectLangOptions& france = manager->GetLangOptions(0x040C);
    // Both identifiers have 12 in their low ten bits, the primary language. The addresses are
    // compared, since two equal but separate objects would let edits drift apart.
    EXPECT_EQ(&france, &manager->GetLangOptions(0x0C0C));
    EXPECT_EQ(kPrimaryLangFrench, france.Language);
    EXPECT_EQ(1u, manager->Languages.size());

    // German has stored settings but was not used: a copy of the settings still gets them.
    store.At("Autocorrect\\7|Quotes") = "3";
    TMemoryStore copy;
    // This store does not come from TestLoadStore, so the test sets its root itself; otherwise At
    // and Has would look under other keys than those written.
    copy.SetRoot(TMemoryStore::kBase);
    // With false only the languages already in use are written, here French. With true German is
    // loaded from the manager's own store first, which is why the manager then holds two
    // languages.
    manager->SaveSettings(copy, false);
    EXPECT_FALSE(copy.Has("Autocorrect\\7|Quotes"));
    EXPECT_EQ("1", copy.At("Autocorrect\\12|Quotes"));
    manager->SaveSettings(copy, true);
    EXPECT_EQ("3", copy.At("Autocorrect\\7|Quotes"));
    EXPECT_EQ(2u, manager->Languages.size());
}

TEST(AutocorrectOptionsTest, OrdinalSuffixes) {
    TSettingsStorage none;
    TAutocorrectLangOptions english(kPrimaryLangEnglish, none);
    TAutocorrectLangOptions french(kPrimaryLangFrench, none);
    const struct {
        TAutocorrectLangOptions* options;
        const char* word;
        const char* suffix;  // "" for none
    } cases[] = {
        {&english, "21st", "st"},  {&english, "11st", ""},   {&english, "11th", "th"}, {&english, "XXIst", "st"},
        {&english, "LIVth", ""},   {&english, "3RD", "RD"},  {&english, "XXIST", ""},  {&english, "102nd", "nd"},
        {&english, "st", ""},      {&english, "21", ""},     {&french, "Ier", "er"},   {&french, "Ce", ""},
        {&french, "XIXe", "e"},    {&french, "1ER", ""},     {&french, "21e", "e"},    {&french, "2ème", "ème"},
        {&french, "XXIst", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        const std::string word = c.word;
        const TOrdinalSuffix s = c.options->FindOrdinalSuffix(word);
        // The suffix is a position and length within the word: "21st" gives offset 2 and length 2.
        // With length 0 substr yields an empty string, provided the offset is not past the end of
        // the word.
        EXPECT_EQ(c.suffix, word.substr(s.offset, s.length));
        if (s.length) EXPECT_EQ(word.size(), static_cast<size_t>(s.offset + s.length));
    }
    // A word of the never-correct list keeps its suffix plain.
    english.OtherEx.insert(english.OtherEx.begin(), "21st");  // digits sort first
    EXPECT_EQ(0, english.FindOrdinalSuffix("21st").length);
    // Ordinals are the built-in resource, not user data; a language without one keeps its own.
    EXPECT_FALSE(english.OrdinalsCustom);
    EXPECT_EQ(84u, french.Ordinals.size());
    TAutocorrectLangOptions german(kPrimaryLangGerman, none);
    EXPECT_TRUE(german.OrdinalsCustom);
    EXPECT_TRUE(german.Ordinals.empty());
}

TEST(AutocorrectOptionsTest, OrdinalsSplitIntoNumberAndSuffix) {
    const struct {
        const char* text;
        bool roman;
        bool ok;
        const char* number;
        bool isRoman;
        const char* suffix;
    } cases[] = {
        {"21st", true, true, "21", false, "st"}, {"XXIst", true, true, "21", true, "st"},
        {"XXIst", false, false, "", false, "XXIst"}, {"MMXXIV", true, false, "2024", true, ""},
        {"", true, false, "", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string number, suffix;
        // Starts as true so that the cases expecting false pass only if the call really writes it.
        bool isRoman = true;
        EXPECT_EQ(c.ok, SplitOrdinal(c.text, c.roman, number, isRoman, suffix));
        // A failed split may still yield a number: "MMXXIV" has no suffix, yet reads as 1000 +
        // 1000 + 20 + 4 = 2024. The suffix is compared only after success.
        if (c.ok || c.number[0]) EXPECT_EQ(c.number, number);
        EXPECT_EQ(c.isRoman, isRoman);
        if (c.ok) EXPECT_EQ(c.suffix, suffix);
    }
}

TEST(AutocorrectOptionsTest, QuotationMarksByStyle) {
    TSettingsStorage none;
    TAutocorrectLangOptions o(kPrimaryLangEnglish, none);
    const struct {
        uint8_t quotes;
        const char* opening;
        const char* closing;
    } cases[] = {
        {0, "\x84\x93\xAB", "\x94\xBB"},
        {1, "\x84\x93\xAB", "\x94\xBB"},
        {2, "\x84\xAB", "\x94\x93\xBB"},
        {3, "\x84\x93\xBB", "\x94\xAB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quotes);
        o.Quotes = c.quotes;
        const std::string opening = c.opening, closing = c.closing;
        // Every byte of the upper half is tried in both directions, so a byte missing from a
        // case's strings must be refused. Style 2 moves 0x93 from opening to closing, and style 3
        // swaps 0xAB and 0xBB.
        for (int ch = 0x80; ch < 0x100; ++ch) {
            EXPECT_EQ(opening.find(static_cast<char>(ch)) != std::string::npos,
                      IsOpeningQuoteMark(o, static_cast<uint8_t>(ch))) << ch;
            EXPECT_EQ(closing.find(static_cast<char>(ch)) != std::string::npos,
                      IsClosingQuoteMark(o, static_cast<uint8_t>(ch))) << ch;
        }
    }
    EXPECT_TRUE(IsOpeningQuoteOrBracket(o, '['));
    EXPECT_TRUE(IsClosingQuoteOrBracket(o, '}'));
    EXPECT_FALSE(IsClosingQuoteOrBracket(o, '('));
}

TEST(AutocorrectOptionsTest, LigaturesAndBack) {
    TSettingsStorage none;
    TAutocorrectLangOptions french(kPrimaryLangFrench, none);
    TAutocorrectLangOptions english(kPrimaryLangEnglish, none);
    const struct {
        TAutocorrectLangOptions* options;
        const char* text;
        const char* expected;
    } cases[] = {
        {&french, "coeur", "c\x9Cur"},
        {&french, "Coefficient", "Coefficient"},  // a doubled f follows
        {&french, "loess", "l\x9Css"},
        {&french, "Boer", "Boer"},                // a listed word
        {&french, "GOETHE", "GOETHE"},            // listed, in any case
        {&french, "AEsop", "\xC6sop"},
        {&french, "soeur\tvoeu", "s\x9Cur\tv\x9Cu"},  // each run on its own
        {&french, "caecum", "c\xE6" "cum"},
        {&english, "Boer", "B\x9Cr"},             // the list is French
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.expected, ApplyLigatures(*c.options, c.text));
    }
    // The flag stays off for the rest of the test, so the cases below also show that taking
    // ligatures apart does not depend on it.
    french.Flags &= ~kLigaturesApplied;
    EXPECT_EQ("coeur", ApplyLigatures(french, "coeur"));

    const struct {
        const char* word;
        const char* expected;
        // One capital ligature has two expansions, chosen by the case of the word: "Oe" in
        // "Oeuvre" but "OE" in "OEUVRE".
        bool changed;
    } back[] = {
        {"\x8Cuvre", "Oeuvre", true}, {"\x8CUVRE", "OEUVRE", true}, {"c\x9Cur", "coeur", true},
        {"\xC6sop", "Aesop", true},   {"word", "word", false},
    };
    for (const auto& c : back) {
        SCOPED_TRACE(c.word);
        // A copy, because the word is changed in place.
        std::string w = c.word;
        EXPECT_EQ(c.changed, RemoveLigatures(french, w));
        EXPECT_EQ(c.expected, w);
    }
}

// The answers the manager installs: abbreviations, the French capital accents and the spacing options.
TEST(AutocorrectOptionsTest, TheManagerAnswersTheLowerFolders) {
    BuildCharTables(false);
    EXPECT_FALSE(IsListedAbbreviation(0x040C, "apr."));  // before: a short English list
    TMemoryStore store;
    {
        // The inner block ends the manager's life before the last check of the test.
        ManagerScope manager(store);
        EXPECT_TRUE(IsListedAbbreviation(1033, "approx."));
        EXPECT_TRUE(IsListedAbbreviation(1033, "Assoc."));
        EXPECT_FALSE(IsListedAbbreviation(1033, "xyz."));
        EXPECT_TRUE(IsListedAbbreviation(0x040C, "apr."));

        // French capitals match their accented forms while its option says so.
        EXPECT_TRUE(SameTextFolded(0x040C, "EDITION", "\xC9" "DITION", 7, 7));
        manager->GetLangOptions(kPrimaryLangFrench).Flags &= ~kFrenchUnaccentedCapitals;
        // The accented capital is one byte, so both texts are 7 long. Its literal is split because
        // the D after it would be read as another hex digit.
        EXPECT_FALSE(SameTextFolded(0x040C, "EDITION", "\xC9" "DITION", 7, 7));

        // Smart spacing reads the language's sets.
        TSpacingLangOptions spacing;
        GetSpacingLangOptions(0x040C, spacing);
        EXPECT_FALSE(spacing.SepR[':']);
        manager->GetLangOptions(kPrimaryLangFrench).SepR[':'] = 1;
        manager->GetLangOptions(kPrimaryLangFrench).Quotes = 3;
        // Filled again after the edits, which reach the answer without any save or reload.
        GetSpacingLangOptions(0x040C, spacing);
        EXPECT_TRUE(spacing.SepR[':']);
        EXPECT_EQ(3, spacing.Quotes);
    }
    EXPECT_FALSE(IsListedAbbreviation(1033, "approx."));  // freed: the fallbacks again
}

}  // namespace
