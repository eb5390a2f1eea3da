// The writing target over the background counts: the base a new target takes, the progress measured after a
// count, the reached state with its single report, the status text and fill, and what a save may store.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "document/TextDocSupport.h"
#include "document/paragraphs/Par.h"
#include "document/statistics/WritingTarget.h"

using doctest::DocOf;

namespace {

// n words of four letters in one paragraph.
std::string Words(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += i == 0 ? "word" : " word";
    return text + "{2}";
}

void AddParagraph(TDoc& doc, int words) {
    auto* par = new TPar(&doc);
    doctest::Append(*par, Words(words));
    doc.AppendPar(par);
}

void ReplaceParagraph(TDoc& doc, int32_t index, int words) {
    TPar edited(nullptr);
    doctest::Append(edited, Words(words));
    doc.GetPar(index)->SetContent(edited.Content.Data(), edited.Content.Length());
    doc.GetPar(index)->ContentChanged();
}

// What the idle pass does: count to the end, then measure. True when this measurement reached the target.
bool CountAndMeasure(TDoc& doc) {
    if (doc.StatisticsMarker < 0) doc.StatisticsMarker = INT_MAX;
    while (doc.StatisticsMarker >= 0) doc.StepBackgroundStatistics(INT_MAX);
    return MeasureWritingTarget(doc);
}

std::unique_ptr<TDoc> DocOfWords(int words) {
    auto doc = DocOf({Words(words)});
    return doc;
}

}  // namespace

TEST(WritingTarget, ProgressFromTheBaseAFreshTargetTakes) {
    auto doc = DocOfWords(1200);
    ChooseWritingTarget(*doc, true, 500, tuWords);
    EXPECT_EQ(1200, doc->WritingTargetBase);
    EXPECT_EQ(500, doc->WritingTargetValue);
    EXPECT_EQ(tuWords, doc->WritingTargetKind);
    EXPECT_EQ(INT_MAX, doc->StatisticsMarker);  // the idle pass counts again

    EXPECT_FALSE(CountAndMeasure(*doc));
    EXPECT_EQ(0, WritingTargetProgress(*doc));
    AddParagraph(*doc, 50);
    EXPECT_FALSE(CountAndMeasure(*doc));
    EXPECT_EQ(50, WritingTargetProgress(*doc));
    EXPECT_EQ("   50 of 500 words   ", WritingTargetStatusText(*doc));
    EXPECT_EQ(20, WritingTargetFillWidth(*doc, 200));  // a tenth
    EXPECT_FALSE(WritingTargetBelowBase(*doc));
    EXPECT_TRUE(WritingTargetStored(*doc));
}

TEST(WritingTarget, RemovedTextGivesNegativeProgressShownAsZero) {
    auto doc = DocOf({Words(600), Words(600)});
    ChooseWritingTarget(*doc, true, 500, tuWords);
    ReplaceParagraph(*doc, 1, 100);
    CountAndMeasure(*doc);
    EXPECT_EQ(-500, WritingTargetProgress(*doc));
    EXPECT_EQ("   0 of 500 words   ", WritingTargetStatusText(*doc));
    EXPECT_EQ(0, WritingTargetFillWidth(*doc, 200));
    EXPECT_TRUE(WritingTargetBelowBase(*doc));
}

TEST(WritingTarget, ReachedOnceShownFullAndNotStored) {
    auto doc = DocOfWords(10);
    ChooseWritingTarget(*doc, true, 20, tuWords);
    AddParagraph(*doc, 25);
    EXPECT_TRUE(CountAndMeasure(*doc));
    EXPECT_TRUE(WritingTargetReached(*doc));
    EXPECT_EQ(kTargetReached, WritingTargetProgress(*doc));
    EXPECT_EQ("   20 of 20 words   ", WritingTargetStatusText(*doc));
    EXPECT_EQ(200, WritingTargetFillWidth(*doc, 200));
    EXPECT_FALSE(WritingTargetStored(*doc));
    // Later counts report nothing new, whatever is typed.
    AddParagraph(*doc, 5);
    EXPECT_FALSE(CountAndMeasure(*doc));
    EXPECT_TRUE(WritingTargetReached(*doc));

    // The section's click clears it; a target never reached is left alone.
    ClearReachedWritingTarget(*doc);
    EXPECT_FALSE(HasWritingTarget(*doc));
    EXPECT_EQ("", WritingTargetStatusText(*doc));
    ChooseWritingTarget(*doc, true, 1000, tuWords);
    ClearReachedWritingTarget(*doc);
    EXPECT_TRUE(HasWritingTarget(*doc));
}

TEST(WritingTarget, ChangingTheAmountKeepsTheBaseChangingTheUnitStartsOver) {
    struct Case {
        const char* what;
        int32_t amount;
        uint8_t unit;
        int32_t base;  // expected after the change
        const char* shown;
    } cases[] = {
        {"a larger amount", 900, tuWords, 100, "   50 of 900 words   "},
        {"a smaller amount", 30, tuWords, 100, "   30 of 30 words   "},  // reached again at the next count
        {"characters without spaces", 900, tuCharsWithoutSpaces, 600, "   0 of 900 chars   "},
        {"characters with spaces", 900, tuCharsWithSpaces, 748, "   0 of 900 chars   "},
    };
    for (const Case& c : cases) {
        auto doc = DocOfWords(100);
        ChooseWritingTarget(*doc, true, 500, tuWords);
        AddParagraph(*doc, 50);
        CountAndMeasure(*doc);
        ChooseWritingTarget(*doc, true, c.amount, c.unit);
        EXPECT_EQ(c.base, doc->WritingTargetBase) << c.what;
        CountAndMeasure(*doc);
        EXPECT_EQ(c.shown, WritingTargetStatusText(*doc)) << c.what;
    }
}

TEST(WritingTarget, UncheckedRemovesTheTargetAndNothingIsMeasured) {
    auto doc = DocOfWords(100);
    ChooseWritingTarget(*doc, true, 500, tuWords);
    ChooseWritingTarget(*doc, false, 500, tuWords);
    EXPECT_FALSE(HasWritingTarget(*doc));
    EXPECT_FALSE(WritingTargetStored(*doc));
    AddParagraph(*doc, 600);
    EXPECT_FALSE(CountAndMeasure(*doc));
    EXPECT_EQ("", WritingTargetStatusText(*doc));
}

// Documents made one after another never share a progress, even where one takes the memory another freed.
TEST(WritingTarget, ProgressBelongsToItsDocument) {
    auto first = DocOfWords(10);
    ChooseWritingTarget(*first, true, 10, tuWords);
    AddParagraph(*first, 20);
    EXPECT_TRUE(CountAndMeasure(*first));
    first.reset();
    auto second = DocOfWords(10);
    second->WritingTargetValue = 10;  // as an opened file gives it
    second->WritingTargetBase = 10;
    EXPECT_FALSE(WritingTargetReached(*second));
    EXPECT_TRUE(WritingTargetStored(*second));
}
