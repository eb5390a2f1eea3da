// The built-in word lists as linked resources, their front coding, the stored replacement form, the replacement
// lookup and the merge of the user's changes with the built-in lists across a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editing/autocorrect/AutocorrectLangOptions.h"
#include "editing/autocorrect/MemoryStore.h"
#include "foundation/strings/TxtResources.h"

namespace {

constexpr int32_t kItalian = 16;

bool Contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

// The replaced texts of the list, in list order.
std::vector<std::string> Replaced(const TAutocorrectLangOptions& o) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < static_cast<int32_t>(o.RplcTxt.size()); ++i) out.push_back(o.GetReplacePair(i).replace);
    return out;
}

TEST(AutocorrectListsTest, EveryListResourceReadsBackWithItsEntryCount) {
    const struct {
        const char* name;
        size_t lines;
    } cases[] = {
        {"RplcTxt_Def", 8}, {"CapSentEx_9", 128}, {"OtherEx_9", 15}, {"OtherEx_7", 11}, {"OtherEx_10", 10},
        {"OtherEx_12", 24}, {"Ordinals_9", 13},   {"Ordinals_12", 84}, {"RplcTxt_9", 15}, {"RplcTxt_12", 14},
        {"CapSentEx_7", 42}, {"CapSentEx_10", 35}, {"CapSentEx_12", 30}, {"RplcTxt_7", 12}, {"RplcTxt_10", 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = LoadTxtResource(c.name);
        ExpandFrontCodedList(lines);
        EXPECT_EQ(c.lines, lines.size());
        for (const auto& l : lines) EXPECT_TRUE(l[0] < 14 || l[0] > 31) << l;  // nothing left coded
    }
    EXPECT_TRUE(LoadTxtResource("RplcTxt_16").empty());  // no such resource: no lines
}

TEST(AutocorrectListsTest, FrontCodedAbbreviationsExpandFromThePreviousLine) {
    std::vector<std::string> raw = LoadTxtResource("CapSentEx_9");
    const auto at = std::find(raw.begin(), raw.end(), "approx.");
    ASSERT_NE(raw.end(), at);
    const std::vector<std::string> coded(at, at + 5);
    EXPECT_EQ((std::vector<std::string>{"approx.", "\x0Fr.", "\x0Ft.", "assoc.", "\x10t."}), coded);
    std::vector<std::string> lines = coded;
    ExpandFrontCodedList(lines);
    EXPECT_EQ((std::vector<std::string>{"approx.", "apr.", "apt.", "assoc.", "asst."}), lines);

    // Both columns of a pair list, each from its own column; code 31 reuses eighteen characters.
    std::vector<std::string> pairs = {"abcdefghijklmnopqrstu\tone", "\x1Fz\t\x0F" "e", "x"};
    ExpandFrontCodedList(pairs);
    EXPECT_EQ((std::vector<std::string>{"abcdefghijklmnopqrstu\tone", "abcdefghijklmnopqrz\tone", "x"}), pairs);
    // The comma coding runs on across lines.
    EXPECT_EQ((std::vector<std::string>{"aah", "aahs", "aahed"}), ExpandFrontCodedCommaList("aah,\x10s,\x10" "ed"));
}

TEST(AutocorrectListsTest, ReplacementLinesTakeTheHexFormOnce) {
    const struct {
        const char* line;
        const char* stored;
    } cases[] = {
        {"abc\tx", "abc\t^_#U7800"},
        {"abc\t^_#U7800", "abc\t^_#U7800"},       // never converted twice
        {"(c)\t\xA9", "(c)\t^_#UA900"},           // code page 1252 to UTF-16
        {"\x80\t", "\x80\t^_#U"},                 // an empty replacement
        {"ab", "^_#U61006200"},                   // no TAB: the whole line
        {"^_#U", "^_#U5E005F0023005500"},         // the marker alone is text
        {"^_#U6100", "^_#U6100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(c.stored, ToHexReplaceLine(c.line, 1252));
    }
}

TEST(AutocorrectListsTest, PairsLookupAndTheIndexFollowTheList) {
    TSettingsStorage none;
    TAutocorrectLangOptions o(kPrimaryLangEnglish, none);
    const int32_t teh = o.FindReplacement("teh");
    ASSERT_GE(teh, 0);
    EXPECT_EQ(L"the", o.GetReplacePair(teh).withW);
    EXPECT_EQ("^_#U740068006500", o.GetReplacePair(teh).with);
    EXPECT_EQ(-1, o.FindReplacement("xyz"));
    EXPECT_EQ(L"\x2122", o.GetReplacePair(o.FindReplacement("(tm)")).withW);
    EXPECT_EQ(7u, o.MaxReplaceLen);  // "recieve"
    EXPECT_LE(o.FirstLine('t'), teh);
    EXPECT_GE(o.LastLine('t'), teh);

    // "The" and "the" each find their own line, whichever the bisection lands on; adding one keeps the other.
    o.AddReplacement("the", "THE");
    o.AddReplacement("The", "Thee");
    EXPECT_EQ(L"THE", o.GetReplacePair(o.FindReplacement("the")).withW);
    EXPECT_EQ(L"Thee", o.GetReplacePair(o.FindReplacement("The")).withW);
    for (const char* only : {"the", "The"}) {
        SCOPED_TRACE(only);
        TAutocorrectLangOptions one(kPrimaryLangEnglish, none);
        one.RplcTxt = {"aaa\t^_#U6100", "The\t^_#U5400", "the\t^_#U7400", "zzz\t^_#U7A00"};
        one.BuildReplaceIndex();
        EXPECT_EQ(std::wstring(1, only[0]), one.GetReplacePair(one.FindReplacement(only)).withW);
    }
    // Adding an existing pair overwrites it.
    const size_t count = o.RplcTxt.size();
    o.AddReplacement("teh", "tea");
    EXPECT_EQ(count, o.RplcTxt.size());
    EXPECT_EQ(L"tea", o.GetReplacePair(o.FindReplacement("teh")).withW);

    // A line without a TAB and odd-length hex decode as far as they go.
    o.RplcTxt = {"lonely", "odd\t^_#U610062"};
    o.BuildReplaceIndex();
    EXPECT_EQ("lonely", o.GetReplacePair(0).replace);
    EXPECT_EQ(L"", o.GetReplacePair(0).withW);
    EXPECT_EQ(L"a", o.GetReplacePair(1).withW);
    EXPECT_TRUE(o.RplcTxtChanged);
}

TEST(AutocorrectListsTest, ARemovedBuiltInPairStaysAbsentAfterARestart) {
    TMemoryStore store;
    store.SetRoot(TMemoryStore::kBase);
    TAutocorrectLangOptions first(kPrimaryLangEnglish, store);
    ASSERT_GE(first.FindReplacement("teh"), 0);
    first.RplcTxt.erase(first.RplcTxt.begin() + first.FindReplacement("teh"));
    first.AddReplacement("mine", "my own");
    first.WriteSettings(store);
    EXPECT_EQ("teh\t^_#U740068006500", store.At("Autocorrect\\9\\RplcTxt_Rmv|0"));
    EXPECT_EQ("mine\t^_#U6D00790020006F0077006E00", store.At("Autocorrect\\9\\RplcTxt|0"));
    EXPECT_EQ(TMemoryStore::kBase, store.Root());

    TAutocorrectLangOptions second(kPrimaryLangEnglish, store);
    EXPECT_EQ(-1, second.FindReplacement("teh"));
    const int32_t mine = second.FindReplacement("mine");
    ASSERT_NE(-1, mine) << "the user's own pair is read back";
    EXPECT_EQ(L"my own", second.GetReplacePair(mine).withW);
    EXPECT_EQ(Replaced(first), Replaced(second));

    // Adding the pair back takes it off the removals at the next save.
    second.AddReplacement("teh", "the");
    second.WriteSettings(store);
    EXPECT_EQ("0", store.At("Autocorrect\\9\\RplcTxt_Rmv|Count"));
    TAutocorrectLangOptions third(kPrimaryLangEnglish, store);
    EXPECT_GE(third.FindReplacement("teh"), 0);
}

TEST(AutocorrectListsTest, AnEmptyStoreGivesExactlyTheBuiltInLists) {
    TMemoryStore store;
    store.SetRoot(TMemoryStore::kBase);
    TAutocorrectLangOptions english(kPrimaryLangEnglish, store);
    std::vector<std::string> builtIn = LoadTxtResource("CapSentEx_9");
    ExpandFrontCodedList(builtIn);
    EXPECT_EQ(builtIn.size(), english.CapSentEx.size());
    EXPECT_TRUE(english.IsCapSentException("APPROX."));  // ignoring case
    EXPECT_FALSE(english.IsCapSentException("xyz."));
    EXPECT_TRUE(english.IsOtherException("eBook"));
    // Saving unchanged lists writes no additions and no removals.
    english.WriteSettings(store);
    for (const char* v : {"CapSentEx", "CapSentEx_Rmv", "OtherEx", "OtherEx_Rmv", "RplcTxt", "RplcTxt_Rmv"})
        EXPECT_EQ("0", store.At(std::string("Autocorrect\\9\\") + v + "|Count")) << v;

    // Italian has no list of its own: the default pairs, saved against them.
    TAutocorrectLangOptions italian(kItalian, store);
    EXPECT_EQ(8u, italian.RplcTxt.size());
    EXPECT_GE(italian.FindReplacement("..."), 0);
    EXPECT_TRUE(italian.CapSentEx.empty());
    italian.RplcTxt.erase(italian.RplcTxt.begin() + italian.FindReplacement("<<"));
    italian.WriteSettings(store);
    EXPECT_EQ("<<\t^_#UAB00", store.At("Autocorrect\\16\\RplcTxt_Rmv|0"));
    EXPECT_EQ(7u, TAutocorrectLangOptions(kItalian, store).RplcTxt.size());
}

// Stored additions come in through the older plain form too, and a stored duplicate of a built-in line is kept once.
TEST(AutocorrectListsTest, StoredLinesOfTheOldFormJoinTheList) {
    TMemoryStore store;
    store.SetRoot(TMemoryStore::kBase);
    store.At("Autocorrect\\9\\RplcTxt|Count") = "1";
    store.At("Autocorrect\\9\\RplcTxt|0") = "abc\tx||teh\tthe";
    store.At("Autocorrect\\9\\CapSentEx|Count") = "1";
    store.At("Autocorrect\\9\\CapSentEx|0") = "zzz.||ApProx.";
    TAutocorrectLangOptions o(kPrimaryLangEnglish, store);
    EXPECT_EQ("abc\t^_#U7800", o.RplcTxt[o.FindReplacement("abc")]);
    EXPECT_EQ(1, std::count(o.RplcTxt.begin(), o.RplcTxt.end(), "teh\t^_#U740068006500"));
    EXPECT_TRUE(Contains(o.CapSentEx, "zzz."));
    EXPECT_EQ(129u, o.CapSentEx.size());  // "ApProx." is "approx." ignoring case
}

}  // namespace
