// Paragraph word lists, the document's main language and the collection of word frequencies.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "document/TextDocSupport.h"
#include "document/paragraphs/Par.h"
#include "document/words/ParWordList.h"
#include "document/statistics/WordFrequencies.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/interaction/Progress.h"
#include "foundation/Seam.h"

namespace wordfrequenciestest {

using doctest::DocOf;

namespace {

using TFrequencyScope = TSeamScope<TWordFrequencyServices>;
constexpr int32_t kEnglish = 0x0409;
constexpr int32_t kGerman = 0x0407;
constexpr int32_t kFrench = 0x040C;

std::string English(const std::string& text) {
    return "<22=" + std::to_string(kEnglish) + ">" + text;
}

std::vector<std::string> Items(TDoc& doc, int32_t par) {
    doc.GetPar(par)->BuildWordList(par);
    const TParWordList& list = *doc.GetPar(par)->WordList;
    std::vector<std::string> out;
    for (int i = 0; i < list.Items.Count(); ++i) out.push_back(list.Items[i]);
    return out;
}

// The collected phrases (texts with a space), sorted.
std::vector<std::string> Phrases(const TWordFrequencies& f) {
    std::vector<std::string> out;
    for (int i = 0; i < f.Count(); ++i)
        if (f.Occurrences(i)->Phrase) out.push_back(f.Text(i));
    std::sort(out.begin(), out.end());
    return out;
}

int IndexOfText(const TWordFrequencies& f, const std::string& text) {
    for (int i = 0; i < f.Count(); ++i)
        if (f.Text(i) == text) return i;
    return -1;
}

}  // namespace

TEST(ParWordList, WordsThenPhrasesOfEachSentenceInReadingOrder) {
    auto doc = DocOf({English("Big cats run. Dogs bark!{2}")});
    const std::vector<std::string> expected = {"Big", "Big cats", "Big cats run", "cats", "cats run",
                                               "run", "Dogs",     "Dogs bark",    "bark"};
    EXPECT_EQ(Items(*doc, 0), expected);
    const TParWordList& list = *doc->GetPar(0)->WordList;
    EXPECT_EQ(list.WordCount(), 5);
    EXPECT_EQ(list.Entries[2].First, 0);  // "Big cats run" spans from its first word to its last
    EXPECT_EQ(list.Entries[2].End, 12);
    EXPECT_EQ(list.Entries[2].Phrase, 1);
    EXPECT_EQ(reinterpret_cast<intptr_t>(list.Items.GetObject(6)), 1);  // the second sentence
    for (const TWordListEntry& e : list.Entries) EXPECT_EQ(e.Par, 0);
    // The sorted texts point back to the items.
    const TStringList& sorted = doc->GetPar(0)->WordList->Sorted();
    ASSERT_EQ(sorted.Count(), 9);
    EXPECT_EQ(sorted[0], "bark");
    EXPECT_EQ(reinterpret_cast<intptr_t>(sorted.GetObject(0)), 8);
    EXPECT_EQ(sorted[8], "run");
}

TEST(ParWordList, WordsAsTheTextGivesThem) {
    struct Case {
        const char* text;
        std::vector<std::string> words;  // the items that are not phrases
    } cases[] = {
        {"Pi is 3.14 or 3,5.{2}", {"Pi", "is", "3.14", "or", "3,5"}},  // numbers keep their inner points
        {"Tom\x92s car{2}", {"Tom's", "car"}},                         // a typographic apostrophe is folded
        {"rock&roll{2}", {"rockroll"}},                                // "&" does not separate and is dropped
        {"Mail bob@example.com today{2}", {"Mail", "today"}},          // no words inside an address
        {"dogs' toys{2}", {"dogs", "toys"}},                           // a trailing apostrophe goes
        {"{2}", {}},
    };
    for (const Case& c : cases) {
        auto doc = DocOf({English(c.text)});
        doc->GetPar(0)->BuildWordList(0);
        const TParWordList& list = *doc->GetPar(0)->WordList;
        std::vector<std::string> words;
        for (int i = 0; i < list.Items.Count(); ++i)
            if (!list.Entries[static_cast<size_t>(i)].Phrase) words.push_back(list.Items[i]);
        EXPECT_EQ(words, c.words) << c.text;
    }
    // In French an apostrophe separates: "l'homme" is two words.
    auto french = DocOf({"<22=" + std::to_string(kFrench) + ">l'homme{2}"});
    EXPECT_EQ(Items(*french, 0), (std::vector<std::string>{"l", "l'homme", "homme"}));
}

TEST(ParWordList, PhrasesStopAtQuotesAndBracketsAndDashes) {
    struct Case {
        const char* text;
        std::vector<std::string> phrases;
    } cases[] = {
        {"red (big box) now{2}", {"big box"}},      // not across a bracket
        {"say \"hi there\" now{2}", {"hi there"}},  // nor across a quotation mark
        // Not beginning right after a dash ("known fact") nor ending right before one ("big well").
        {"big well-known fact{2}", {"big well-known", "big well-known fact", "well-known", "well-known fact"}},
    };
    for (const Case& c : cases) {
        auto doc = DocOf({English(c.text)});
        doc->GetPar(0)->BuildWordList(0);
        const TParWordList& list = *doc->GetPar(0)->WordList;
        std::vector<std::string> phrases;
        for (int i = 0; i < list.Items.Count(); ++i)
            if (list.Entries[static_cast<size_t>(i)].Phrase) phrases.push_back(list.Items[i]);
        EXPECT_EQ(phrases, c.phrases) << c.text;
    }
}

TEST(MainLanguage, TheMostParagraphsWinAndTiesGoToTheOneNearerTheStart) {
    struct Case {
        std::vector<int32_t> languages;
        int32_t main;
    } cases[] = {
        {{kEnglish}, kEnglish},
        {{kGerman, kEnglish, kEnglish}, kEnglish},
        {{kEnglish, kGerman, kGerman, kEnglish}, kGerman},
        {{kGerman, kEnglish}, kGerman},
        {{kEnglish, kGerman}, kEnglish},
    };
    for (const Case& c : cases) {
        auto doc = std::make_unique<TDoc>(true);
        for (size_t i = 0; i < c.languages.size(); ++i) {
            TPar* par = i == 0 ? doc->GetPar(0) : new TPar(doc.get());
            doctest::Append(*par, "<22=" + std::to_string(c.languages[i]) + ">Text{2}");
            if (i > 0) doc->AppendPar(par);
        }
        EXPECT_EQ(doc->GetMainLanguage(), c.main) << c.languages.size();
    }
}

TEST(WordFrequencies, WordsGroupWithoutRegardToCaseAndListTheirPlacesInOrder) {
    auto doc = DocOf({English("The cat sat.{2}"), English("the CAT ran. Cat!{2}")});
    ASSERT_TRUE(doc->CollectWordFrequencies());
    const TWordFrequencies& f = *doc->WordFrequencies;
    int cats = 0;
    for (int i = 0; i < f.Count(); ++i)
        if (SameTextLoc(f.Text(i), "cat")) ++cats;
    EXPECT_EQ(cats, 1);  // one group for "cat", "CAT" and "Cat"
    const int cat = std::max({IndexOfText(f, "cat"), IndexOfText(f, "CAT"), IndexOfText(f, "Cat")});
    ASSERT_GE(cat, 0);
    ASSERT_EQ(f.OccurrenceCount(cat), 3);
    const TWordPosRec* places = f.Occurrences(cat);
    const int32_t expected[3][2] = {{0, 4}, {1, 4}, {1, 13}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(places[k].Par, expected[k][0]) << k;
        EXPECT_EQ(places[k].First, expected[k][1]) << k;
        EXPECT_EQ(places[k].End, expected[k][1] + 3) << k;
    }
    EXPECT_EQ(doc->MainLanguage, kEnglish);
}

TEST(WordFrequencies, PhrasesMetOnceOrOnlyAsPartOfALongerOneAndEnglishFillersAreDropped) {
    auto doc = DocOf({English("I want to be free.{2}"), English("You want to be free.{2}"),
                      English("The house is red.{2}"), English("The house is big.{2}")});
    ASSERT_TRUE(doc->CollectWordFrequencies());
    // Kept: "want to be free" (the longest), "to be free" (three words from "to"), "be free", "house is"
    // (not only part of a longer phrase met as often). Dropped among others: "want to be" (part of "want to be
    // free"), "want to" (ends with "to"), "to be" (two words from "to"), "The house" and "The house is" ("the"),
    // "house is red" (met once).
    EXPECT_EQ(Phrases(*doc->WordFrequencies),
              (std::vector<std::string>{"be free", "house is", "to be free", "want to be free"}));
    // Words are never dropped, even when met once.
    EXPECT_GE(IndexOfText(*doc->WordFrequencies, "red"), 0);
    EXPECT_EQ(doc->WordFrequencies->OccurrenceCount(IndexOfText(*doc->WordFrequencies, "want to be free")), 2);
}

TEST(WordFrequencies, ListedWordsAreFlaggedOnly) {
    static TStringList ignored;
    ignored.Clear();
    ignored.Add("house");
    TWordFrequencyServices services;
    services.ignoreList = [](int32_t language) -> const TStringList* {
        return (language & 0x3FF) == 9 ? &ignored : nullptr;
    };
    TFrequencyScope scope(services);
    auto doc = DocOf({English("The house is red. The house is big.{2}")});
    ASSERT_TRUE(doc->CollectWordFrequencies());
    const TWordFrequencies& f = *doc->WordFrequencies;
    const int house = IndexOfText(f, "house");
    ASSERT_GE(house, 0);
    EXPECT_EQ(f.Occurrences(house)->Ignored, 1);
    EXPECT_EQ(f.Occurrences(IndexOfText(f, "red"))->Ignored, 0);
}

// A listed phrase stays (flagged) even when met only once, whatever the case the list spells it in; the
// collection drops other phrases met once before they are counted.
TEST(WordFrequencies, AListedPhraseMetOnceStaysFlagged) {
    static TStringList ignored;
    ignored.Clear();
    ignored.Add("IS RED");
    ignored.Add("House");
    TWordFrequencyServices services;
    services.ignoreList = [](int32_t) -> const TStringList* { return &ignored; };
    TFrequencyScope scope(services);
    auto doc = DocOf({English("The house is red. The house is big.{2}")});
    ASSERT_TRUE(doc->CollectWordFrequencies());
    const TWordFrequencies& f = *doc->WordFrequencies;
    const int isRed = IndexOfText(f, "is red");
    ASSERT_GE(isRed, 0);
    EXPECT_EQ(f.OccurrenceCount(isRed), 1);
    EXPECT_EQ(f.Occurrences(isRed)->Ignored, 1);
    EXPECT_EQ(f.Occurrences(IndexOfText(f, "house"))->Ignored, 1);
    EXPECT_LT(IndexOfText(f, "is big"), 0);
}

// A listed phrase met once whose first word is met only once too: the words met once are never extended into
// phrases, except toward a listed one.
TEST(WordFrequencies, AListedPhraseFromAWordMetOnceStaysFlagged) {
    static TStringList ignored;
    ignored.Clear();
    ignored.Add("lantern glows softly");
    TWordFrequencyServices services;
    services.ignoreList = [](int32_t) -> const TStringList* { return &ignored; };
    TFrequencyScope scope(services);
    auto doc = DocOf({English("The Lantern glows softly. The house glows.{2}")});
    ASSERT_TRUE(doc->CollectWordFrequencies());
    const TWordFrequencies& f = *doc->WordFrequencies;
    const int phrase = IndexOfText(f, "Lantern glows softly");
    ASSERT_GE(phrase, 0);
    EXPECT_EQ(f.OccurrenceCount(phrase), 1);
    EXPECT_EQ(f.Occurrences(phrase)->Ignored, 1);
    EXPECT_EQ(f.Occurrences(phrase)->First, 4);
    EXPECT_LT(IndexOfText(f, "Lantern glows"), 0);
    EXPECT_EQ(f.OccurrenceCount(IndexOfText(f, "glows")), 2);
}

// The list is in the locale's order, case and accents weighed as the locale weighs them.
TEST(WordFrequencies, TheListIsInTheLocalesOrder) {
    auto doc = DocOf({English("Zebra apple \xe9" "clair Eclair co-op coop don't Dont 10 9 \xc6ther aether b.{2}")});
    ASSERT_TRUE(doc->CollectWordFrequencies());
    const TWordFrequencies& f = *doc->WordFrequencies;
    ASSERT_GE(f.Count(), 10);
    for (int i = 0; i + 1 < f.Count(); ++i)
        EXPECT_LE(CompareTextLoc(f.Text(i), f.Text(i + 1)), 0) << f.Text(i) << " before " << f.Text(i + 1);
}

TEST(WordFrequencies, RepeatingWithoutAChangeDoesNothing) {
    static int begun = 0;
    begun = 0;
    TProgressServices progress;
    progress.beginProgress = [](int64_t, const std::string& message) {
        EXPECT_EQ(message, "Retrieving word frequencies... Press Esc to cancel.");
        ++begun;
    };
    TSeamScope<TProgressServices> scope(progress);
    auto doc = DocOf({English("One two two.{2}")});
    ASSERT_TRUE(doc->CollectWordFrequencies());
    const TWordFrequencies* first = doc->WordFrequencies.get();
    ASSERT_TRUE(doc->CollectWordFrequencies());
    EXPECT_EQ(begun, 1);
    EXPECT_EQ(doc->WordFrequencies.get(), first);
    {
        TDocChangeScope change(*doc);  // a change advances the stamps
    }
    ASSERT_TRUE(doc->CollectWordFrequencies());
    EXPECT_EQ(begun, 2);
}

TEST(WordFrequencies, EscCancelsAndFreesTheCollection) {
    static int looked = 0;
    looked = 0;
    TWordFrequencyServices services;
    services.processMessages = [] { ++looked; };
    services.cancelRequested = [] { return true; };
    auto doc = DocOf({English("Word.{2}")});
    for (int i = 0; i < 60; ++i) {
        auto* par = new TPar(doc.get());
        doctest::Append(*par, English("More words.{2}"));
        doc->AppendPar(par);
    }
    {
        TFrequencyScope scope(services);
        EXPECT_FALSE(doc->CollectWordFrequencies());
    }
    EXPECT_EQ(looked, 1);  // after the first 50 paragraphs
    EXPECT_EQ(doc->WordFrequencies, nullptr);
    EXPECT_TRUE(doc->CollectWordFrequencies());  // without Esc
}

namespace {

// Everything a collection holds, one line per record, with each text's sort key.
std::vector<std::string> Dump(const TWordFrequencies& f) {
    std::vector<std::string> out;
    for (int i = 0; i < f.Count(); ++i) {
        std::string line = f.Text(i) + " | " + std::to_string(f.OccurrenceCount(i)) + " |";
        for (int32_t k = 0; k < f.OccurrenceCount(i); ++k) {
            const TWordPosRec& p = f.Occurrences(i)[k];
            line += " " + std::to_string(p.Par) + ":" + std::to_string(p.First) + "-" + std::to_string(p.End) +
                    (p.Number ? "n" : "") + (p.Phrase ? "p" : "") + (p.Ignored ? "i" : "");
        }
        out.push_back(line);
        out.push_back(f.SortKeys[static_cast<size_t>(i)]);
    }
    return out;
}

}  // namespace

// A collection made again after an edit reuses the last one's memory and sort keys; it must hold exactly what a
// first collection of the same text holds, whether the edit added texts, removed some or made a phrase longer.
TEST(WordFrequencies, CollectingAgainAfterAnEditGivesWhatAFirstCollectionGives) {
    const std::string kept[] = {English("The red lantern by the river.{2}"), English("A red lantern by the gate.{2}"),
                                English("Letters came in the morning, letters again at midnight.{2}")};
    const std::string gone = English("Harbour lights and harbour bells, the harbour at 1999.{2}");
    const std::string added[] = {English("A red lantern by the river again.{2}"),
                                 English("Orchard, ORCHARD and the orchard in 21st weather.{2}")};
    auto doc = DocOf({kept[0], gone, kept[1], kept[2]});
    ASSERT_TRUE(doc->CollectWordFrequencies());
    ASSERT_GE(IndexOfText(*doc->WordFrequencies, "Harbour"), 0);
    for (int round = 0; round < 2; ++round) {
        {
            TDocChangeScope change(*doc);
            if (round == 0) delete doc->RemovePar(1);
            for (const std::string& text : added) {
                auto* par = new TPar(doc.get());
                doctest::Append(*par, text);
                doc->AppendPar(par);
            }
        }
        ASSERT_TRUE(doc->CollectWordFrequencies());
        auto fresh = DocOf({kept[0], kept[1], kept[2], added[0], added[1]});
        if (round == 1) {
            for (const std::string& text : added) {
                auto* par = new TPar(fresh.get());
                doctest::Append(*par, text);
                fresh->AppendPar(par);
            }
        }
        ASSERT_TRUE(fresh->CollectWordFrequencies());
        EXPECT_EQ(Dump(*doc->WordFrequencies), Dump(*fresh->WordFrequencies)) << "round " << round;
    }
    EXPECT_EQ(IndexOfText(*doc->WordFrequencies, "Harbour"), -1);
    EXPECT_GE(IndexOfText(*doc->WordFrequencies, "red lantern by the river"), 0);
}

}  // namespace wordfrequenciestest
