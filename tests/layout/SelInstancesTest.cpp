// Selected-text instances: which selections arm a search, the search in slices, and the exchange with the
// selection around painting.
#include <gtest/gtest.h>

#include <string>

#include "ViewFeaturesTestSupport.h"
#include "document/TextDocSupport.h"
#include "document/ViewDocSupport.h"
#include "foundation/settings/Options.h"
#include "foundation/OptionsScope.h"
#include "layout/view/CollapsedOutline.h"
#include "layout/view/DocView.h"
#include "layout/paint/Painting.h"
#include "layout/view/SelInstances.h"

using doctest::DocOf;
using viewtest::Range;
using viewtest::SetRanges;
using viewtest::Str;

namespace {

// Runs the search to its end in one slice.
void SearchAll(TDoc& doc) {
    for (int guard = 0; guard < 1000 && SearchSelInstancesSlice(doc, 100000); ++guard) {
    }
}

std::string Instances(TDoc& doc) {
    const TCompoundFragment* list = doc.View().SelInstances;
    return IsFragmentEmpty(list) ? "" : Str(*list);
}

}  // namespace

// A short word finds every whole-word instance, whatever its case, in the paragraphs after the selection too;
// parts of longer words do not count. The state runs -1, then a paragraph, then -2.
TEST(SelInstances, AWordFindsEveryWholeWordInstance) {
    auto doc = DocOf({"cat dog cat{2}", "Cat category cat.{2}", "concat cat{2}"});
    EXPECT_EQ(doc->View().InstancesState, kInstancesNone);
    doc->Select(0, 0, 0, 3);
    FindSelInstances(*doc);
    EXPECT_EQ(doc->View().InstancesState, 0);
    EXPECT_EQ(doc->View().InstancesText, L"cat");
    SearchAll(*doc);
    EXPECT_EQ(doc->View().InstancesState, kInstancesShown);
    EXPECT_EQ(Instances(*doc), "0:0-0:3, 0:8-0:11, 1:0-1:3, 1:13-1:16, 2:7-2:10");
    EXPECT_TRUE(ShowsSelInstances(*doc));
}

TEST(SelInstances, OnlyAShortWholeWordSelectionWithALetterArmsTheSearch) {
    const std::string longWord(1025, 'a');
    const std::string justShort(1024, 'b');
    auto doc = DocOf({longWord + " x{2}", justShort + " x{2}", "a . b, c{2}", "word here{2}", "word{2}"});
    struct Case {
        const char* what;
        TDocRangeRec range;
        int32_t state;
    } cases[] = {
        {"1025 characters", Range(0, 0, 0, 1025), kInstancesNone},
        {"1024 characters", Range(1, 0, 1, 1024), 0},
        {"a punctuation mark alone", Range(2, 2, 2, 3), kInstancesNone},
        {"part of a word", Range(3, 0, 3, 3), kInstancesNone},
        {"over two paragraphs", Range(3, 5, 4, 4), kInstancesNone},
        {"a word", Range(3, 5, 3, 9), 0},
    };
    for (const Case& c : cases) {
        doc->Select(c.range.StartPos.ParIndex, c.range.StartPos.CharIndex, c.range.EndPos.ParIndex,
                    c.range.EndPos.CharIndex);
        FindSelInstances(*doc);
        EXPECT_EQ(doc->View().InstancesState, c.state) << c.what;
    }
}

TEST(SelInstances, SettingsAndSelectionShapesThatArmNoSearch) {
    TOptionsScope options;
    auto doc = DocOf({"cat dog cat{2}", "cat{2}"});
    doc->Select(0, 0, 0, 3);
    Options().hideSelInstances = true;
    FindSelInstances(*doc);
    EXPECT_EQ(doc->View().InstancesState, kInstancesNone) << "instance highlighting off";
    Options().hideSelInstances = false;
    doc->Spotlight = 1;
    FindSelInstances(*doc);
    EXPECT_EQ(doc->View().InstancesState, kInstancesNone) << "spotlight viewing";
    doc->Spotlight = 0;
    SetRanges(*doc->Selection, {Range(0, 0, 0, 3), Range(1, 0, 1, 3)});
    FindSelInstances(*doc);
    EXPECT_EQ(doc->View().InstancesState, kInstancesNone) << "two ranges";
}

// Each slice searches one paragraph at least, a budget of 0 giving one paragraph a slice; the next slice is
// due kInstancesSliceMs after the last one ended.
TEST(SelInstances, TheSearchGoesOnInSlices) {
    TSeamScope<TTickClockTestHooks> clock({featuretest::FakeTick});
    featuretest::gTick = 5000;
    auto doc = DocOf({"cat{2}", "no{2}", "cat{2}"});
    EXPECT_FALSE(InstancesSearchDue(*doc, featuretest::gTick));
    doc->Select(0, 0, 0, 3);
    FindSelInstances(*doc);
    EXPECT_TRUE(InstancesSearchDue(*doc, featuretest::gTick));
    const int32_t expected[] = {1, 2, kInstancesShown};
    for (int32_t state : expected) {
        const bool more = SearchSelInstancesSlice(*doc, 0);
        EXPECT_EQ(doc->View().InstancesState, state);
        EXPECT_EQ(more, state >= 0);
        EXPECT_EQ(InstancesSearchDue(*doc, featuretest::gTick + kInstancesSliceMs - 1), false);
        EXPECT_EQ(InstancesSearchDue(*doc, featuretest::gTick + kInstancesSliceMs), more);
    }
    EXPECT_EQ(Instances(*doc), "0:0-0:3, 2:0-2:3");
}

TEST(SelInstances, HiddenParagraphsAreNotSearched) {
    auto doc = DocOf({"cat{2}", "Heading{2}", "cat{2}", "Next{2}", "cat{2}"});
    for (int32_t p = 0; p < doc->GetParCount(); ++p) doc->GetPar(p)->Format.OutlineLevel = 9;
    doc->GetPar(1)->Format.OutlineLevel = 0;
    doc->GetPar(1)->Format.Collapsed = 1;
    doc->GetPar(3)->Format.OutlineLevel = 0;
    MarkCollapsedSpansDirty(*doc);
    doc->Select(0, 0, 0, 3);
    FindSelInstances(*doc);
    SearchAll(*doc);
    EXPECT_EQ(Instances(*doc), "0:0-0:3, 4:0-4:3");
}

// A single instance (the selection itself) or print preview shows nothing.
TEST(SelInstances, TwoInstancesAtLeastAndNoPreview) {
    auto doc = DocOf({"cat dog cat{2}"});
    doc->Select(0, 4, 0, 7);
    FindSelInstances(*doc);
    SearchAll(*doc);
    EXPECT_EQ(Instances(*doc), "0:4-0:7");
    EXPECT_FALSE(ShowsSelInstances(*doc));
    doc->Select(0, 0, 0, 3);
    FindSelInstances(*doc);
    SearchAll(*doc);
    EXPECT_TRUE(ShowsSelInstances(*doc));
    doc->PrintPreview = 1;
    EXPECT_FALSE(ShowsSelInstances(*doc));
    doc->PrintPreview = 0;
}

// The painters' two calls: the instances less the selected one stand in for the selection, and then the
// selection, regions and alternate flag are all as before.
TEST(SelInstances, SwappingTwiceRestoresTheSelection) {
    auto doc = DocOf({"cat dog cat cat{2}"});
    doc->Select(0, 8, 0, 11);
    FindSelInstances(*doc);
    SearchAll(*doc);
    TDocView& view = doc->View();
    auto* selectionRegion = reinterpret_cast<HRGN__*>(0x10);
    auto* instancesRegion = reinterpret_cast<HRGN__*>(0x20);
    view.Regions.Selection = selectionRegion;
    view.Regions.Alternate[1] = instancesRegion;
    const bool alt = doc->GetStateFlag(sfAltSelection);

    ASSERT_TRUE(HighlightPassShown(*doc, hpInstances));
    SwapHighlightPass(*doc, hpInstances);
    EXPECT_EQ(Str(*doc->Selection), "0:0-0:3, 0:12-0:15");
    EXPECT_EQ(view.Regions.Selection, instancesRegion);
    EXPECT_NE(doc->GetStateFlag(sfAltSelection), alt);
    ClearSelInstances(*doc);  // the document holds them: nothing happens
    EXPECT_EQ(view.InstancesState, kInstancesShown);

    SwapHighlightPass(*doc, hpInstances);
    EXPECT_EQ(Str(*doc->Selection), "0:8-0:11");
    EXPECT_EQ(view.Regions.Selection, selectionRegion);
    EXPECT_EQ(view.Regions.Alternate[1], instancesRegion);
    EXPECT_EQ(doc->GetStateFlag(sfAltSelection), alt);
    EXPECT_EQ(Instances(*doc), "0:0-0:3, 0:8-0:11, 0:12-0:15");
    view.Regions.Selection = view.Regions.Alternate[1] = nullptr;
}

TEST(SelInstances, ClearingAndSelectingTheInstances) {
    auto doc = DocOf({"cat dog cat{2}"});
    doc->Select(0, 0, 0, 3);
    FindSelInstances(*doc);
    SearchAll(*doc);
    SelectSelInstances(*doc);
    EXPECT_EQ(Str(*doc->Selection), "0:0-0:3, 0:8-0:11");
    EXPECT_EQ(doc->View().InstancesState, kInstancesNone);
    EXPECT_EQ(doc->View().SelInstances, nullptr);

    // A new selection clears them through the document's services; the window is repainted soon when more than
    // one was shown.
    struct Case {
        TDocRangeRec selected;
        bool repaint;
    } cases[] = {{Range(0, 0, 0, 3), true}, {Range(0, 4, 0, 7), false}};
    for (const Case& c : cases) {
        doc->Select(c.selected.StartPos.ParIndex, c.selected.StartPos.CharIndex, c.selected.EndPos.ParIndex,
                    c.selected.EndPos.CharIndex);
        FindSelInstances(*doc);
        SearchAll(*doc);
        doc->View().RepaintPending = 0;
        doc->Select(0, 0, 0, 0);
        EXPECT_EQ(doc->View().InstancesState, kInstancesNone);
        EXPECT_EQ(doc->View().SelInstances, nullptr);
        EXPECT_EQ(doc->View().RepaintPending != 0, c.repaint) << Str(c.selected);
        EXPECT_FALSE(doc->View().RepaintAtOnce);
    }
}
