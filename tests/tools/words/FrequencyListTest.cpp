// The frequency list built from a real collection: merged forms with their places in document order, numerals and
// phrases on request, the two orders with unwanted entries first, stepping through occurrences, the clipboard text,
// and the word-list editors' tidying and checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "document/TextDocSupport.h"
#include "document/statistics/WordFrequencies.h"
#include "foundation/Seam.h"
#include "foundation/strings/OverusedWordsData.h"
#include "tools/words/FrequencyList.h"
#include "tools/words/OverusedWordsServices.h"
#include "tools/words/RepetitionSearch.h"
#include "tools/words/WordForms.h"

namespace frequencylisttest {

using doctest::DocOf;

namespace {

// Runs small marked-up documents through the collection of word frequencies, builds a frequency
// list from each and compares texts, counts, places and order; the ordering, stepping and text
// functions are also fed hand-made entries. Data goes from the document to its WordFrequencies,
// from there through BuildFrequencyList to entries, and OrderFrequencyList then sorts these in
// place. The word groups of US English are shared data, so a test that depends on them sets them
// through a guard object before it builds a list. The last test pins down the whole result for one
// fixture as text digests.
constexpr int32_t kEnglishUS = 1033;
// Grouping of forms is not part of this set; a test that wants merged entries adds ooGroupForms
// itself.
constexpr uint8_t kAll = ooNumerals | ooPhrases;

// The 1033 in the wrapper is the same locale as kEnglishUS, with which the lists are built and
// sorted. The wrapper does not shift positions: in the fixture below the first "The" is found at 0
// to 3.
std::string English(const std::string& text) {
    return "<22=1033>" + text + "{2}";
}

// The user's inflected-form groups set for a test and put back after it.
class TUserGroups {
public:
    // Each string is one group, its forms joined by commas. The old groups are copied before the
    // new ones move in, then the index is rebuilt from the new groups and the word forms are
    // forgotten. The destructor takes the same steps in the same order, so the shared data and its
    // index agree again for the next test.
    explicit TUserGroups(std::vector<std::string> groups) : kept_(Data().userGroups) {
        Data().userGroups = std::move(groups);
        Data().BuildGroupIndex();
        ForgetWordForms(kEnglishUS);
    }
    ~TUserGroups() {
        Data().userGroups = kept_;
        Data().BuildGroupIndex();
        ForgetWordForms(kEnglishUS);
    }
    // A copy would put the old groups back at the end of its own life, possibly while the test
    // still relies on the new ones.
    TUserGroups(const TUserGroups&) = delete;
    TUserGroups& operator=(const TUserGroups&) = delete;
    // Returns a reference to the shared data, not a copy, so what the guard sets is what Build
    // hands to BuildFrequencyList. It is static so that tests without a guard can reach the data
    // as well.
    static TOverusedWords_LangData& Data() { return OverusedLanguageData(kEnglishUS); }

private:
    // Held by value, because the shared vector it was taken from is overwritten while the guard
    // lives.
    std::vector<std::string> kept_;
};

// Collects afresh on each call and then builds with the groups in force at that moment, so a guard
// has to exist before the call. The list is not put through OrderFrequencyList. The check is an
// EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
TFrequencyEntries Build(TDoc& doc, uint8_t options) {
    EXPECT_TRUE(doc.CollectWordFrequencies());
    return BuildFrequencyList(*doc.WordFrequencies, options, kEnglishUS, TUserGroups::Data());
}

// The key is the exact text, case included. Should two entries share a text, the later one's count
// replaces the earlier.
std::map<std::string, int32_t> Counts(const TFrequencyEntries& entries) {
    std::map<std::string, int32_t> counts;
    for (const auto& e : entries) counts[e.text] = e.Count();
    return counts;
}

// Compares the exact text, so "Closing" does not find "closing". The pointer leads into the
// caller's list and dies with it, so the list must be kept in a variable and not passed as a
// temporary.
const TFrequencyEntry* Find(const TFrequencyEntries& entries, const std::string& text) {
    for (const auto& e : entries)
        if (e.text == text) return &e;
    return nullptr;
}

// The count is not stored by itself: the entry gets that many blank places, and Count() follows
// from them. With 0 there is no place at all, so places[0] may not be touched.
TFrequencyEntry Entry(const std::string& text, int32_t count, bool unwanted = false) {
    TFrequencyEntry e;
    e.text = text;
    e.places.resize(static_cast<size_t>(count));
    e.unwanted = unwanted;
    return e;
}

// Keeps the list's order, so comparing the result with a vector checks order and content at once.
std::vector<std::string> Texts(const TFrequencyEntries& entries) {
    std::vector<std::string> texts;
    for (const auto& e : entries) texts.push_back(e.text);
    return texts;
}

}  // namespace

TEST(FrequencyList, AUserGroupMergesFormsIntoOneEntryInDocumentOrder) {
    // Must stand before Build, which reads the groups; at the end of the test it puts the old ones
    // back.
    TUserGroups groups({"close,closing"});
    auto doc = DocOf({English("We close early."), English("Closing time is near."), English("The shops close now.")});
    const TFrequencyEntries grouped = Build(*doc, ooGroupForms);
    // The merged entry is named by its forms joined with " / ". "Closing" in the second paragraph
    // counts towards it although the group is written in lower case, which makes three places.
    const TFrequencyEntry* merged = Find(grouped, "close / closing");
    ASSERT_NE(merged, nullptr);
    ASSERT_EQ(merged->Count(), 3);
    EXPECT_EQ(merged->places[0].Par, 0);
    EXPECT_EQ(merged->places[1].Par, 1);
    EXPECT_EQ(merged->places[2].Par, 2);
    // The merged forms may not also appear on their own, or their places would be counted twice.
    EXPECT_EQ(Find(grouped, "close"), nullptr);
    EXPECT_EQ(Find(grouped, "Closing"), nullptr);

    // Without grouping the forms stay apart.
    const auto apart = Counts(Build(*doc, 0));
    // "close" in the first and third paragraphs. Both lists come from the same document, so the
    // difference lies in the options alone.
    EXPECT_EQ(apart.at("close"), 2);
    EXPECT_EQ(apart.count("close / closing"), 0u);
}

TEST(FrequencyList, RuleFormsMergeOnlyWordsOfOneCaseClass) {
    // No user groups, so whatever merges here does so by the rules for word forms.
    TUserGroups groups({});
    auto doc = DocOf({English("He walked and walks a lot."), English("Walking helps.")});
    const TFrequencyEntries entries = Build(*doc, ooGroupForms);
    // "walked" and "walks" share the form "walk" and are both lower case; "Walking" is capitalised and stays apart.
    const TFrequencyEntry* merged = nullptr;
    // Looks for both forms within one text, whichever comes first, because the order of forms in a
    // merged name is not what this test is about.
    for (const auto& e : entries)
        if (e.text.find("walked") != std::string::npos && e.text.find("walks") != std::string::npos) merged = &e;
    ASSERT_NE(merged, nullptr);
    EXPECT_NE(merged->text.find(" / "), std::string::npos);
    EXPECT_EQ(merged->Count(), 2);
    const TFrequencyEntry* walking = Find(entries, "Walking");
    ASSERT_NE(walking, nullptr);
    EXPECT_EQ(walking->Count(), 1);
}

TEST(FrequencyList, NumeralsAndPhrasesOnlyOnRequest) {
    auto doc = DocOf({English("In 1999 the red house stood."), English("In 1999 the red house fell.")});
    // Each flag is tried alone and together with the other, to show that neither brings in the
    // other's entries. The two sentences repeat "1999" and "red house", so there is a numeral and
    // a phrase to be found.
    struct {
        uint8_t options;
        bool numeral, phrase;
    } const cases[] = {{0, false, false}, {ooNumerals, true, false}, {ooPhrases, false, true}, {kAll, true, true}};
    for (const auto& c : cases) {
        const TFrequencyEntries entries = Build(*doc, c.options);
        const bool numeral = Find(entries, "1999") != nullptr;
        // Asks for the mark on the entry, not for a certain text, so the test does not depend on
        // which word sequences count as phrases.
        const bool phrase =
            std::any_of(entries.begin(), entries.end(), [](const TFrequencyEntry& e) { return e.phrase; });
        EXPECT_EQ(numeral, c.numeral) << int(c.options);
        EXPECT_EQ(phrase, c.phrase) << int(c.options);
        // An ordinary word has to be there under each of the option sets; otherwise an empty list
        // would satisfy the first case.
        EXPECT_NE(Find(entries, "house"), nullptr) << int(c.options);
    }
}

TEST(FrequencyList, OrdersByCountOrAlphabetWithUnwantedFirst) {
    // "beta" and "Alpha" tie on 2, so in the order by count their texts decide. "delta" has the
    // lowest count and is unwanted, so it moves from last place to first once unwanted entries
    // lead.
    const TFrequencyEntries base = {Entry("beta", 2), Entry("Alpha", 2), Entry("gamma", 5), Entry("delta", 1, true)};
    struct {
        uint8_t options;
        std::vector<std::string> expected;
    } const cases[] = {
        {0, {"gamma", "Alpha", "beta", "delta"}},
        {ooAlphabetical, {"Alpha", "beta", "delta", "gamma"}},
        {ooUnwantedFirst, {"delta", "gamma", "Alpha", "beta"}},
        {ooAlphabetical | ooUnwantedFirst, {"delta", "Alpha", "beta", "gamma"}},
    };
    for (const auto& c : cases) {
        // The sort works in place, so each case starts from a fresh copy and not from the previous
        // case's order.
        TFrequencyEntries entries = base;
        OrderFrequencyList(entries, c.options, kEnglishUS);
        EXPECT_EQ(Texts(entries), c.expected) << int(c.options);
    }
}

// Equal texts (ignoring case) and equal counts keep the order they had, through re-sorts one after the other; the
// list matches a stable sort by the definition (count, then the locale's order of the texts).
TEST(FrequencyList, ReSortsKeepTiesInTheirOrder) {
    const char* words[] = {"beta", "Beta", "alpha", "ALPHA", "gamma", "delta", "Delta", "epsilon"};
    TFrequencyEntries entries;
    for (int i = 0; i < 64; ++i) {
        // 5 and 8 have no common factor, so eight steps in a row use each word once; counts run
        // from 1 to 4. Entries 1 and 9 are both "delta" with count 4, but 9 is unwanted. Word and
        // count repeat every eight entries, which gives plenty of ties. The count is at least 1,
        // so the place written next exists.
        entries.push_back(Entry(words[(i * 5) % 8], 1 + (i * 7) % 4, i % 9 == 0));
        entries.back().places[0].Par = i;  // tells equal entries apart
    }
    auto ids = [](const TFrequencyEntries& l) {
        std::vector<int32_t> out;
        for (const TFrequencyEntry& e : l) out.push_back(e.places[0].Par);
        return out;
    };
    // The same list goes through all five passes, so each pass meets ties in the order the last
    // one left. It ends on the options it began with, to cover the way back from the other orders.
    for (const uint8_t options : {uint8_t{0}, uint8_t{ooAlphabetical}, uint8_t{ooUnwantedFirst},
                                  uint8_t{ooAlphabetical | ooUnwantedFirst}, uint8_t{0}}) {
        // Copied before the sort under test runs: a stable sort has to start from the same order
        // of ties to be a fair measure.
        TFrequencyEntries expected = entries;
        // Unwanted entries come first if asked for, then higher counts unless the order is
        // alphabetical, then the texts. Equal entries compare false both ways, which leaves their
        // order to the stable sort. "beta" and "Beta" are equal here, so in the alphabetical
        // passes they stay mixed as they came.
        std::stable_sort(expected.begin(), expected.end(), [&](const TFrequencyEntry& a, const TFrequencyEntry& b) {
            if ((options & ooUnwantedFirst) && a.unwanted != b.unwanted) return a.unwanted;
            if (!(options & ooAlphabetical) && a.Count() != b.Count()) return a.Count() > b.Count();
            return _stricmp(a.text.c_str(), b.text.c_str()) < 0;
        });
        OrderFrequencyList(entries, options, kEnglishUS);
        EXPECT_EQ(ids(entries), ids(expected)) << int(options);
    }
}

// The collection's sort keys order the list only when they were made in the list's locale: keys from another
// locale (here forged in reverse) are made again.
TEST(FrequencyList, SortKeysOfAnotherLocaleAreNotReused) {
    auto doc = DocOf({English("beta alpha gamma delta.{2}")});
    ASSERT_TRUE(doc->CollectWordFrequencies());
    TWordFrequencies& f = *doc->WordFrequencies;
    // One key per collected entry; reversing them below therefore gives each entry a key that
    // exists but belongs to another word.
    ASSERT_EQ(f.SortKeys.size(), static_cast<size_t>(f.Count()));
    // Were these keys used, "alpha" would sort by the key of "gamma", and the list would come out
    // backwards.
    std::reverse(f.SortKeys.begin(), f.SortKeys.end());
    f.SortKeyLocale = 0x0407;  // German
    // Calls BuildFrequencyList directly, because the helper Build would collect again before
    // building and so might replace the forged keys.
    TFrequencyEntries entries = BuildFrequencyList(f, kAll, kEnglishUS, TUserGroups::Data());
    OrderFrequencyList(entries, kAll | ooAlphabetical, kEnglishUS);
    EXPECT_EQ(Texts(entries), (std::vector<std::string>{"alpha", "beta", "delta", "gamma"}));
}

TEST(FrequencyList, OccurrencesStepFromTheCaretAndWrap) {
    TFrequencyEntry e = Entry("x", 0);
    // Three places in document order: paragraph 0 at 5, paragraph 2 at 0 and paragraph 2 at 9. Two
    // of them share a paragraph, so both the paragraph and the character have to be compared.
    e.places = {{0, 5, 6, 0, 0, 0, 0, 3}, {2, 0, 1, 0, 0, 0, 0, 0}, {2, 9, 10, 0, 0, 0, 0, 0}};
    // A caret standing exactly on an occurrence steps off it: from 0,5 forwards the answer is 2,0,
    // not 0,5 again. From 1,0, a paragraph without any occurrence, stepping back finds 0,5 because
    // the paragraph is compared before the character.
    struct {
        int32_t par, chr;
        bool next;
        int32_t wantPar, wantFirst;
    } const cases[] = {
        {0, 0, true, 0, 5},  {0, 5, true, 2, 0},  {2, 9, true, 0, 5},   // after the last: the first
        {2, 9, false, 2, 0}, {0, 5, false, 2, 9}, {1, 0, false, 0, 5},  // before the first: the last
    };
    for (const auto& c : cases) {
        const TWordPosRec* r = StepOccurrence(e, c.par, c.chr, c.next);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->Par, c.wantPar) << c.par << "," << c.chr << " next " << c.next;
        EXPECT_EQ(r->First, c.wantFirst) << c.par << "," << c.chr << " next " << c.next;
    }
    // An entry without places has nothing to wrap to, so callers must be ready for a null result.
    EXPECT_EQ(StepOccurrence(Entry("none", 0), 0, 0, true), nullptr);
}

TEST(FrequencyList, ClipboardTextIsTextTabCountJoinedByCrLf) {
    // The line break stands between entries and not after the last, so two entries give one CR LF.
    EXPECT_EQ(FrequencyListText({Entry("close / closing", 3), Entry("red", 1)}), "close / closing\t3\r\nred\t1");
    EXPECT_EQ(FrequencyListText({}), "");
}

TEST(FrequencyList, RememberedEntryIsFoundByTextThenByPart) {
    // The merged entry stands at index 1 on purpose, so that finding it differs from the answer 0
    // given when nothing matches.
    const TFrequencyEntries entries = {Entry("red", 1), Entry("close / closing", 3)};
    EXPECT_EQ(FindRememberedEntry(entries, "close / closing", false), 1);
    EXPECT_EQ(FindRememberedEntry(entries, "closing", true), 1);
    // Without the search by part "closing" matches no whole text, and the answer falls back to the
    // first entry. An index of 0 therefore does not prove a match, while -1 comes back for an
    // empty list, which has no first entry.
    EXPECT_EQ(FindRememberedEntry(entries, "closing", false), 0);
    EXPECT_EQ(FindRememberedEntry({}, "red", false), -1);
}

TEST(FrequencyList, WordListEntriesAreCheckedAndTidied) {
    // With the flag true an entry needs exactly two forms, with false two or more:
    // "bad,worse,worst" passes just the second check. An empty part makes an entry invalid either
    // way.
    struct {
        const char* text;
        bool pair, group;
    } const cases[] = {
        {"close,closing", true, true},
        {"bad,worse,worst", false, true},
        {"close,", false, false},
        {"a,,b", false, false},
        {"", false, false},
        {"alone", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ValidWordListEntry(c.text, true), c.pair) << c.text;
        EXPECT_EQ(ValidWordListEntry(c.text, false), c.group) << c.text;
    }
    // Tidying mends what the check would refuse: blanks around forms and empty parts go, so
    // "a,,b," becomes "a,b". An entry left with fewer than two forms is dropped, as with "alone"
    // and ", ,x", of which just "x" remains.
    EXPECT_EQ(TidyWordListEntries({" close , closing ", "a,,b,", "alone", ", ,x"}),
              (std::vector<std::string>{"close,closing", "a,b"}));
}

namespace {

// One line per entry, in list order: its text, count, unwanted mark and first place.
std::string Digest(const TFrequencyEntries& entries) {
    std::string out;
    for (const auto& e : entries) {
        out += e.text + "=" + std::to_string(e.Count()) + (e.unwanted ? "!" : "");
        // front() on an empty vector is undefined, so an entry without places is written without
        // the "@" part.
        if (!e.places.empty())
            out += "@" + std::to_string(e.places.front().Par) + ":" + std::to_string(e.places.front().First);
        out += "\n";
    }
    return out;
}

std::string Digest(const TWordFrequencies& f) {
    std::string out;
    for (int i = 0; i < f.Count(); ++i) {
        // The occurrences of one entry lie in a row, and the first record speaks for the run: its
        // Count gives the length, and the marks are read from it. "in 1999=2#+ 1:53-60 1:65-72" is
        // a phrase with a numeral, found twice. The end is exclusive: "in" takes 53 to 55, the
        // space is 55, and "1999" takes 56 to 60.
        const TWordPosRec* first = f.Occurrences(i);
        out += f.Text(i) + "=" + std::to_string(first->Count) + (first->Ignored ? "!" : "") +
               (first->Number ? "#" : "") + (first->Phrase ? "+" : "");
        for (int32_t k = 0; k < first->Count; ++k)
            out += " " + std::to_string(first[k].Par) + ":" + std::to_string(first[k].First) + "-" +
                   std::to_string(first[k].End);
        out += "\n";
    }
    return out;
}

}  // namespace

// A fixture's collection and the lists built from it under several option sets, as the program has always made
// them: every text, count, mark, place and the order, so that a faster collection or sort cannot change a result.
TEST(FrequencyList, AFixturesCollectionAndListsStayAsTheyWere) {
    TUserGroups groups({"close,closing"});
    // Static because the lambda below captures nothing and can name it just for that reason. It
    // outlives the test, so it is cleared first in case the test runs again in the same process.
    static TStringList ignored;
    ignored.Clear();
    ignored.Add("red");
    // Written in capitals while the document has "to make sure the", so a match has to ignore
    // case. Matching goes by the whole text: "red" marks the word but not "red house", and "is
    // green and" leaves "is green and bold" unmarked.
    ignored.Add("TO MAKE SURE THE");
    ignored.Add("is green and");
    TWordFrequencyServices services;
    services.ignoreList = [](int32_t) -> const TStringList* { return &ignored; };
    // Has to be in place before the collection, since the ignore marks already show in the digest
    // of the collected data.
    TSeamScope<TWordFrequencyServices> scope(services);
    // The paragraphs mix cases on purpose. Spellings that differ in case are collected under the
    // first one met: "END" and "End" give "END=2", and the capitalised and plain forms of
    // "caf\xe9" give one entry with a capital.
    auto doc = DocOf({
        English("The walked dog walks to make sure the red house is red. The red house is big, and the red house "
                "stands."),
        English("We close early, closing time is near; close the door in 1999 and in 1999 again."),
        English("To make sure the Caf\xe9 opens, the caf\xe9 owner walked to make sure it was the 21st."),
        English("\xc4rger und \xe4rger: the wolves and the wolf ran. THE END. the End."),
        English("He said \"the red house is big\" - then left - the red house is big and the red house is red."),
        English("Walking, walking (the red house) is green and bold; is green and bold."),
    });
    ASSERT_TRUE(doc->CollectWordFrequencies());
    // The collection comes in alphabetical order with numerals ahead, before any list is sorted.
    // The two ignored phrases are listed although "sure the" and "green and", which occur as
    // often, have no entry of their own.
    EXPECT_EQ(Digest(*doc->WordFrequencies),
        "1999=2# 1:56-60 1:68-72\n"
        "21st=1# 2:75-79\n"
        "again=1 1:73-78\n"
        "and=6 0:78-81 1:61-64 3:28-31 4:66-69 5:42-45 5:61-64\n"
        "\xc4" "rger=2 3:0-5 3:10-15\n"
        "big=3 0:73-76 4:26-29 4:62-65\n"
        "bold=2 5:46-50 5:65-69\n"
        "Caf\xe9" "=2 2:17-21 2:33-37\n"
        "close=2 1:3-8 1:38-43\n"
        "closing=1 1:16-23\n"
        "dog=1 0:11-14\n"
        "door=1 1:48-52\n"
        "early=1 1:9-14\n"
        "END=2 3:50-53 3:59-62\n"
        "green=2 5:36-41 5:55-60\n"
        "green and bold=2+ 5:36-50 5:55-69\n"
        "He=1 4:0-2\n"
        "house=7 0:42-47 0:64-69 0:90-95 4:17-22 4:53-58 4:78-83 5:26-31\n"
        "house is=5+ 0:42-50 0:64-72 4:17-25 4:53-61 4:78-86\n"
        "house is big=3+ 0:64-76 4:17-29 4:53-65\n"
        "house is red=2+ 0:42-54 4:78-90\n"
        "in=2 1:53-55 1:65-67\n"
        "in 1999=2#+ 1:53-60 1:65-72\n"
        "is=8 0:48-50 0:70-72 1:29-31 4:23-25 4:59-61 4:84-86 5:33-35 5:52-54\n"
        "is big=3+ 0:70-76 4:23-29 4:59-65\n"
        "is green and=2!+ 5:33-45 5:52-64\n"
        "is green and bold=2+ 5:33-50 5:52-69\n"
        "is red=2+ 0:48-54 4:84-90\n"
        "it=1 2:64-66\n"
        "left=1 4:38-42\n"
        "make=3 0:24-28 2:3-7 2:54-58\n"
        "make sure=3+ 0:24-33 2:3-12 2:54-63\n"
        "near=1 1:32-36\n"
        "opens=1 2:22-27\n"
        "owner=1 2:38-43\n"
        "ran=1 3:41-44\n"
        "red=9! 0:38-41 0:51-54 0:60-63 0:86-89 4:13-16 4:49-52 4:74-77 4:87-90 5:22-25\n"
        "red house=7+ 0:38-47 0:60-69 0:86-95 4:13-22 4:49-58 4:74-83 5:22-31\n"
        "red house is=5+ 0:38-50 0:60-72 4:13-25 4:49-61 4:74-86\n"
        "red house is big=3+ 0:60-76 4:13-29 4:49-65\n"
        "red house is red=2+ 0:38-54 4:74-90\n"
        "said=1 4:3-7\n"
        "stands=1 0:96-102\n"
        "sure=3 0:29-33 2:8-12 2:59-63\n"
        "The=16 0:0-3 0:34-37 0:56-59 0:82-85 1:44-47 2:13-16 2:29-32 2:71-74 3:17-20 3:32-35 3:46-49 3:55-58 4:9-12 4:45-48 4:70-73 5:18-21\n"
        "then=1 4:33-37\n"
        "time=1 1:24-28\n"
        "to=3 0:21-23 2:0-2 2:51-53\n"
        "to make sure=3+ 0:21-33 2:0-12 2:51-63\n"
        "to make sure the=2!+ 0:21-37 2:0-16\n"
        "und=1 3:6-9\n"
        "walked=2 0:4-10 2:44-50\n"
        "Walking=2 5:0-7 5:9-16\n"
        "walks=1 0:15-20\n"
        "was=1 2:67-70\n"
        "We=1 1:0-2\n"
        "wolf=1 3:36-40\n"
        "wolves=1 3:21-27\n");

    // Merged counts are sums and the place is the earliest of any form: "walked" twice and "walks"
    // once give "walks / walked=3@0:4", where 0:4 is "walked". The entry "Walking" is capitalised
    // and stays apart. The second set asks for neither numerals nor phrases, so "1999" and "21st"
    // are missing, and "red" keeps its mark but stands at its alphabetical place.
    struct {
        uint8_t options;
        const char* expected;
    } const cases[] = {
        {kAll | ooGroupForms | ooUnwantedFirst,
        "red=9!@0:38\n"
        "is green and=2!@5:33\n"
        "to make sure the=2!@0:21\n"
        "The=16@0:0\n"
        "is=8@0:48\n"
        "house=7@0:42\n"
        "red house=7@0:38\n"
        "and=6@0:78\n"
        "house is=5@0:42\n"
        "red house is=5@0:38\n"
        "big=3@0:73\n"
        "close / closing=3@1:3\n"
        "house is big=3@0:64\n"
        "is big=3@0:70\n"
        "make=3@0:24\n"
        "make sure=3@0:24\n"
        "red house is big=3@0:60\n"
        "sure=3@0:29\n"
        "to=3@0:21\n"
        "to make sure=3@0:21\n"
        "walks / walked=3@0:4\n"
        "1999=2@1:56\n"
        "\xc4" "rger=2@3:0\n"
        "bold=2@5:46\n"
        "Caf\xe9" "=2@2:17\n"
        "END=2@3:50\n"
        "green=2@5:36\n"
        "green and bold=2@5:36\n"
        "house is red=2@0:42\n"
        "in=2@1:53\n"
        "in 1999=2@1:53\n"
        "is green and bold=2@5:33\n"
        "is red=2@0:48\n"
        "red house is red=2@0:38\n"
        "Walking=2@5:0\n"
        "wolf / wolves=2@3:21\n"
        "21st=1@2:75\n"
        "again=1@1:73\n"
        "dog=1@0:11\n"
        "door=1@1:48\n"
        "early=1@1:9\n"
        "He=1@4:0\n"
        "it=1@2:64\n"
        "left=1@4:38\n"
        "near=1@1:32\n"
        "opens=1@2:22\n"
        "owner=1@2:38\n"
        "ran=1@3:41\n"
        "said=1@4:3\n"
        "stands=1@0:96\n"
        "then=1@4:33\n"
        "time=1@1:24\n"
        "und=1@3:6\n"
        "was=1@2:67\n"
        "We=1@1:0\n"},
        {ooGroupForms | ooAlphabetical,
        "again=1@1:73\n"
        "and=6@0:78\n"
        "\xc4" "rger=2@3:0\n"
        "big=3@0:73\n"
        "bold=2@5:46\n"
        "Caf\xe9" "=2@2:17\n"
        "close / closing=3@1:3\n"
        "dog=1@0:11\n"
        "door=1@1:48\n"
        "early=1@1:9\n"
        "END=2@3:50\n"
        "green=2@5:36\n"
        "He=1@4:0\n"
        "house=7@0:42\n"
        "in=2@1:53\n"
        "is=8@0:48\n"
        "it=1@2:64\n"
        "left=1@4:38\n"
        "make=3@0:24\n"
        "near=1@1:32\n"
        "opens=1@2:22\n"
        "owner=1@2:38\n"
        "ran=1@3:41\n"
        "red=9!@0:38\n"
        "said=1@4:3\n"
        "stands=1@0:96\n"
        "sure=3@0:29\n"
        "The=16@0:0\n"
        "then=1@4:33\n"
        "time=1@1:24\n"
        "to=3@0:21\n"
        "und=1@3:6\n"
        "Walking=2@5:0\n"
        "walks / walked=3@0:4\n"
        "was=1@2:67\n"
        "We=1@1:0\n"
        "wolf / wolves=2@3:21\n"},
    };
    for (const auto& c : cases) {
        // Both option sets build from the one collection made above, so building a list must not
        // alter the collected data.
        TFrequencyEntries entries = BuildFrequencyList(*doc->WordFrequencies, c.options, kEnglishUS, TUserGroups::Data());
        OrderFrequencyList(entries, c.options, kEnglishUS);
        EXPECT_EQ(Digest(entries), c.expected) << int(c.options);
        // A forced re-sort of the built list in the other order, and back.
        OrderFrequencyList(entries, c.options ^ ooAlphabetical, kEnglishUS);
        // The line before flips the alphabetical bit and this one sorts back. No two texts in
        // these lists are equal, so count and text settle each position, and the detour may not
        // leave a trace.
        OrderFrequencyList(entries, c.options, kEnglishUS);
        EXPECT_EQ(Digest(entries), c.expected) << "re-sorted " << int(c.options);
    }
}

}  // namespace frequencylisttest
