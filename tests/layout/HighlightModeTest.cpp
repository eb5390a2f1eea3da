// The highlight mode: selecting and showing its ranges step by step, and ending with or without the view it
// found.
#include <gtest/gtest.h>

#include "ViewFeaturesTestSupport.h"
#include "document/ViewDocSupport.h"
#include "layout/view/CollapsedOutline.h"
#include "layout/view/HighlightMode.h"
#include "foundation/OptionsScope.h"

using namespace featuretest;
using viewtest::Range;
using viewtest::Str;

namespace {

class HighlightMode : public FeatureFixture {
protected:
    // 60 lines over several pages; paragraph 2 selected with the caret at its end, the view scrolled a little.
    void SetUp() override {
        FeatureFixture::SetUp();
        PaginatedLines(60);
        doc->Select(2, 0, 2, 2);
        doc->MoveCaretTo(2, 2, kLineToLookUp, cpfNoRefresh);
        doc->ScrollTo(0, 30);
        ASSERT_EQ(doc->View().ScrollY, 30);
    }

    void ExpectViewAsItWas() {
        EXPECT_EQ(Str(*doc->Selection), "2:0-2:2");
        EXPECT_EQ(PosStr(doc->CaretPos), "2:2");
        EXPECT_EQ(doc->View().ScrollY, 30);
        EXPECT_EQ(doc->View().HighlightStep, 0);
    }
};

}  // namespace

// Step 1 selects the range far below and scrolls it into view; steps 2 to 6 animate, 6 going back to 2 with
// the next item.
TEST_F(HighlightMode, StepsSelectAndShowTheRanges) {
    const TDocRangeRec farRange = Range(50, 0, 50, 2);
    BeginHighlightMode(*doc, nullptr, &farRange, false);
    EXPECT_EQ(doc->View().HighlightStep, 1);
    EXPECT_EQ(Str(*doc->Selection), "2:0-2:2");  // nothing moves before the first step
    StepHighlightMode(*doc);
    EXPECT_EQ(doc->View().HighlightStep, 2);
    EXPECT_EQ(Str(*doc->Selection), "50:0-50:2");
    EXPECT_EQ(PosStr(doc->CaretPos), "50:2");
    EXPECT_NE(doc->View().ScrollY, 30);
    EXPECT_TRUE(doc->IsRangeVisible(farRange));
    const int32_t steps[] = {3, 4, 5, 6, 2};
    for (int32_t step : steps) {
        StepHighlightMode(*doc);
        EXPECT_EQ(doc->View().HighlightStep, step);
    }
    EXPECT_EQ(gNextItemShown, 1);
}

TEST_F(HighlightMode, CancellingRestoresSelectionCaretAndScroll) {
    const TDocRangeRec first = Range(50, 0, 50, 2), second = Range(40, 1, 40, 3);
    BeginHighlightMode(*doc, nullptr, &first, false);
    StepHighlightMode(*doc);
    BeginHighlightMode(*doc, nullptr, &second, false);  // running already: the saved view stays the first one
    StepHighlightMode(*doc);
    EXPECT_EQ(Str(*doc->Selection), "40:1-40:3");
    CancelHighlightMode(*doc);
    ExpectViewAsItWas();
}

TEST_F(HighlightMode, EndingKeepsTheViewAndMayCollapseTheSelection) {
    const TDocRangeRec farRange = Range(50, 1, 50, 3);
    BeginHighlightMode(*doc, nullptr, &farRange, false);
    StepHighlightMode(*doc);
    const int32_t scrolled = doc->View().ScrollY;
    EndHighlightMode(*doc, true);
    EXPECT_FALSE(doc->HasSelection());
    EXPECT_EQ(PosStr(doc->CaretPos), "50:1");
    EXPECT_EQ(doc->View().ScrollY, scrolled);
    EXPECT_EQ(doc->View().HighlightStep, 0);
    CancelHighlightMode(*doc);  // ended: nothing to put back
    EXPECT_EQ(PosStr(doc->CaretPos), "50:1");
}

// The special symbols follow the request while the mode shows its ranges and come back as they were.
TEST_F(HighlightMode, SpecialSymbolsFollowTheRequestAndComeBack) {
    struct Case {
        bool shownAtStart, requested, shownWhileRunning;
    } cases[] = {
        {false, true, true},
        {false, false, false},
        {true, true, true},
        {true, false, true},  // shown by the user before: left shown
    };
    const TDocRangeRec farRange = Range(50, 0, 50, 2);
    TOptionsScope options;
    // The display flags' bit of the same value is another setting: it must not be taken for the marks.
    gDisplayFlags = dfSpecialSymbols;
    for (const Case& c : cases) {
        Options().viewFlags = c.shownAtStart ? uint32_t{vfFormattingMarks} : 0u;
        BeginHighlightMode(*doc, nullptr, &farRange, c.requested);
        StepHighlightMode(*doc);
        EXPECT_EQ((Options().viewFlags & vfFormattingMarks) != 0, c.shownWhileRunning) << c.shownAtStart << c.requested;
        CancelHighlightMode(*doc);
        EXPECT_EQ((Options().viewFlags & vfFormattingMarks) != 0, c.shownAtStart) << c.shownAtStart << c.requested;
    }
}

TEST_F(HighlightMode, StepsFallDueEvery500Milliseconds) {
    const TDocRangeRec farRange = Range(50, 0, 50, 2);
    EXPECT_FALSE(HighlightStepDue(*doc, gTick + 10000));  // off
    BeginHighlightMode(*doc, nullptr, &farRange, false);
    EXPECT_FALSE(HighlightStepDue(*doc, gTick + kHighlightStepMs - 1));
    EXPECT_TRUE(HighlightStepDue(*doc, gTick + kHighlightStepMs));
}

// A range end inside collapsed text moves to the end of the heading that hides it.
TEST_F(HighlightMode, RangesInCollapsedTextMoveToTheirHeading) {
    doc->GetPar(10)->Format.OutlineLevel = 0;
    doc->GetPar(10)->Format.Collapsed = 1;
    doc->GetPar(20)->Format.OutlineLevel = 0;
    MarkCollapsedSpansDirty(*doc);
    const int32_t headingEnd = doc->GetParLength(10) - 1;
    TPooledFragment ranges;
    viewtest::SetRanges(*ranges, {Range(5, 1, 12, 2), Range(15, 0, 15, 3)});
    BeginHighlightMode(*doc, ranges.get(), nullptr, false);
    EXPECT_EQ(Str(*doc->View().HighlightRanges), "5:1-10:" + std::to_string(headingEnd));
}
