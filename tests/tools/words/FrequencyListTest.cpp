// The frequency list built from a real collection: merged forms with their places in document order, numerals and
// phrases on request, the two orders with unwanted entries first, stepping through occurrences, the clipboard text,
// and the word-list editors' tidying and checks.
#include <gtest/gtest.h>

#include <map>

#include "document/TextDocSupport.h"
#include "document/statistics/WordFrequencies.h"
#include "foundation/strings/OverusedWordsData.h"
#include "tools/words/FrequencyList.h"
#include "tools/words/OverusedWordsServices.h"
#include "tools/words/RepetitionSearch.h"
#include "tools/words/WordForms.h"

using doctest::DocOf;

namespace {

constexpr int32_t kEnglishUS = 1033;
constexpr uint8_t kAll = ooNumerals | ooPhrases;

std::string English(const std::string& text) {
    return "<22=1033>" + text + "{2}";
}

// The user's inflected-form groups set for a test and put back after it.
class TUserGroups {
public:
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
    TUserGroups(const TUserGroups&) = delete;
    TUserGroups& operator=(const TUserGroups&) = delete;
    static TOverusedWords_LangData& Data() { return OverusedLanguageData(kEnglishUS); }

private:
    std::vector<std::string> kept_;
};

TFrequencyEntries Build(TDoc& doc, uint8_t options) {
    EXPECT_TRUE(doc.CollectWordFrequencies());
    return BuildFrequencyList(*doc.WordFrequencies, options, kEnglishUS, TUserGroups::Data());
}

std::map<std::string, int32_t> Counts(const TFrequencyEntries& entries) {
    std::map<std::string, int32_t> counts;
    for (const auto& e : entries) counts[e.text] = e.Count();
    return counts;
}

const TFrequencyEntry* Find(const TFrequencyEntries& entries, const std::string& text) {
    for (const auto& e : entries)
        if (e.text == text) return &e;
    return nullptr;
}

TFrequencyEntry Entry(const std::string& text, int32_t count, bool unwanted = false) {
    TFrequencyEntry e;
    e.text = text;
    e.places.resize(static_cast<size_t>(count));
    e.unwanted = unwanted;
    return e;
}

std::vector<std::string> Texts(const TFrequencyEntries& entries) {
    std::vector<std::string> texts;
    for (const auto& e : entries) texts.push_back(e.text);
    return texts;
}

}  // namespace

TEST(FrequencyList, AUserGroupMergesFormsIntoOneEntryInDocumentOrder) {
    TUserGroups groups({"close,closing"});
    auto doc = DocOf({English("We close early."), English("Closing time is near."), English("The shops close now.")});
    const TFrequencyEntries grouped = Build(*doc, ooGroupForms);
    const TFrequencyEntry* merged = Find(grouped, "close / closing");
    ASSERT_NE(merged, nullptr);
    ASSERT_EQ(merged->Count(), 3);
    EXPECT_EQ(merged->places[0].Par, 0);
    EXPECT_EQ(merged->places[1].Par, 1);
    EXPECT_EQ(merged->places[2].Par, 2);
    EXPECT_EQ(Find(grouped, "close"), nullptr);
    EXPECT_EQ(Find(grouped, "Closing"), nullptr);

    // Without grouping the forms stay apart.
    const auto apart = Counts(Build(*doc, 0));
    EXPECT_EQ(apart.at("close"), 2);
    EXPECT_EQ(apart.count("close / closing"), 0u);
}

TEST(FrequencyList, RuleFormsMergeOnlyWordsOfOneCaseClass) {
    TUserGroups groups({});
    auto doc = DocOf({English("He walked and walks a lot."), English("Walking helps.")});
    const TFrequencyEntries entries = Build(*doc, ooGroupForms);
    // "walked" and "walks" share the form "walk" and are both lower case; "Walking" is capitalised and stays apart.
    const TFrequencyEntry* merged = nullptr;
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
    struct {
        uint8_t options;
        bool numeral, phrase;
    } const cases[] = {{0, false, false}, {ooNumerals, true, false}, {ooPhrases, false, true}, {kAll, true, true}};
    for (const auto& c : cases) {
        const TFrequencyEntries entries = Build(*doc, c.options);
        const bool numeral = Find(entries, "1999") != nullptr;
        const bool phrase =
            std::any_of(entries.begin(), entries.end(), [](const TFrequencyEntry& e) { return e.phrase; });
        EXPECT_EQ(numeral, c.numeral) << int(c.options);
        EXPECT_EQ(phrase, c.phrase) << int(c.options);
        EXPECT_NE(Find(entries, "house"), nullptr) << int(c.options);
    }
}

TEST(FrequencyList, OrdersByCountOrAlphabetWithUnwantedFirst) {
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
        TFrequencyEntries entries = base;
        OrderFrequencyList(entries, c.options, kEnglishUS);
        EXPECT_EQ(Texts(entries), c.expected) << int(c.options);
    }
}

TEST(FrequencyList, OccurrencesStepFromTheCaretAndWrap) {
    TFrequencyEntry e = Entry("x", 0);
    e.places = {{0, 5, 6, 0, 0, 0, 0, 3}, {2, 0, 1, 0, 0, 0, 0, 0}, {2, 9, 10, 0, 0, 0, 0, 0}};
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
    EXPECT_EQ(StepOccurrence(Entry("none", 0), 0, 0, true), nullptr);
}

TEST(FrequencyList, ClipboardTextIsTextTabCountJoinedByCrLf) {
    EXPECT_EQ(FrequencyListText({Entry("close / closing", 3), Entry("red", 1)}), "close / closing\t3\r\nred\t1");
    EXPECT_EQ(FrequencyListText({}), "");
}

TEST(FrequencyList, RememberedEntryIsFoundByTextThenByPart) {
    const TFrequencyEntries entries = {Entry("red", 1), Entry("close / closing", 3)};
    EXPECT_EQ(FindRememberedEntry(entries, "close / closing", false), 1);
    EXPECT_EQ(FindRememberedEntry(entries, "closing", true), 1);
    EXPECT_EQ(FindRememberedEntry(entries, "closing", false), 0);
    EXPECT_EQ(FindRememberedEntry({}, "red", false), -1);
}

TEST(FrequencyList, WordListEntriesAreCheckedAndTidied) {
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
    EXPECT_EQ(TidyWordListEntries({" close , closing ", "a,,b,", "alone", ", ,x"}),
              (std::vector<std::string>{"close,closing", "a,b"}));
}
