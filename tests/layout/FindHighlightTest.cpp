// The find panel's match highlight: when it shows, the exchange around painting it, and clearing it.
#include <gtest/gtest.h>

#include "ViewFeaturesTestSupport.h"
#include "document/TextDocSupport.h"
#include "document/ViewDocSupport.h"
#include "layout/view/FindHighlight.h"
#include "layout/paint/Painting.h"
#include "layout/view/SelInstances.h"

using doctest::DocOf;
using viewtest::Range;
using viewtest::SetRanges;
using viewtest::Str;

namespace {

// Runs the highlight functions on a one-paragraph document whose view points at a match list held
// by the fixture. The three flags drive a faked find panel: its callbacks read them on each call,
// so a test can flip one after the services are installed. They outlive a single test, which is
// why SetUp turns them back on.
bool gPageShown = true, gHighlights = true, gInScope = true;

bool PageShown() {
    return gPageShown;
}
bool Highlights() {
    return gHighlights;
}
// Ignores its argument, so the document counts as searched or not purely by the flag.
bool InScope(TDoc&) {
    return gInScope;
}

class FindHighlight : public testing::Test {
protected:
    void SetUp() override {
        gPageShown = gHighlights = gInScope = true;
        doc = DocOf({"cat dog cat{2}"});
        // Characters 4 to 7 of "cat dog cat" are "dog", so the match differs from the "cat" at 0
        // to 3 that tests select.
        SetRanges(*matches, {Range(0, 4, 0, 7)});
        doc->View().FindMatches = matches.get();
        doc->View().FindMatchesValid = 1;
    }
    // The view holds only a raw pointer to the fixture's list. Members are destroyed in reverse
    // order, the document before the list, so the pointer is dropped first.
    void TearDown() override { doc->View().FindMatches = nullptr; }

    featuretest::TFeatureServicesScope panel{[] {
        TViewFeatureServices services = featuretest::FakeFeatureServices();
        services.findPageShown = PageShown;
        services.findPanelHighlights = Highlights;
        services.isFindScopeDoc = InScope;
        return services;
    }()};
    TPooledFragment matches;
    std::unique_ptr<TDoc> doc;
};

}  // namespace

TEST_F(FindHighlight, ShownOnlyWhenThePanelShowsValidMatchesOfThisDocument) {
    struct Case {
        const char* what;
        bool pageShown, highlights, valid, inScope, preview, shown;
    } cases[] = {
        {"everything", true, true, true, true, false, true},
        {"the Control Board shows another page", false, true, true, true, false, false},
        {"match highlighting off", true, false, true, true, false, false},
        {"the matches are stale", true, true, false, true, false, false},
        {"another document was searched", true, true, true, false, false, false},
        {"print preview", true, true, true, true, true, false},
    };
    // Each row after the first changes one condition, so a wrong result points at that condition.
    for (const Case& c : cases) {
        gPageShown = c.pageShown;
        gHighlights = c.highlights;
        gInScope = c.inScope;
        doc->View().FindMatchesValid = c.valid ? 1 : 0;
        doc->PrintPreview = c.preview ? 1 : 0;
        EXPECT_EQ(ShowsFindHighlight(*doc), c.shown) << c.what;
        EXPECT_EQ(HighlightPassShown(*doc, hpFindMatches), c.shown) << c.what;
    }
    // The last row left print preview on; with that undone, the missing list is the only reason
    // left to hide the highlight.
    doc->PrintPreview = 0;
    doc->View().FindMatchesValid = 1;
    doc->View().FindMatches = nullptr;
    EXPECT_FALSE(ShowsFindHighlight(*doc)) << "no matches";
}

// While the find highlight shows, the selected-text instances do not.
TEST_F(FindHighlight, TheFindHighlightHidesTheInstances) {
    doc->Select(0, 0, 0, 3);
    FindSelInstances(*doc);
    // The search works in slices, so it is repeated until it reports nothing left to do.
    while (SearchSelInstancesSlice(*doc, 100000)) {
    }
    EXPECT_FALSE(ShowsSelInstances(*doc));
    gHighlights = false;
    EXPECT_TRUE(ShowsSelInstances(*doc));
}

TEST_F(FindHighlight, SwappingTwiceRestoresTheSelection) {
    doc->Select(0, 0, 0, 3);
    TCompoundFragment* selection = doc->Selection;
    TDocView& view = doc->View();
    // Made-up handles that are only compared; they are taken out again at the end so that no later
    // code meets them as real regions.
    auto* selectionRegion = reinterpret_cast<HRGN__*>(0x10);
    auto* findRegion = reinterpret_cast<HRGN__*>(0x30);
    view.Regions.Selection = selectionRegion;
    view.Regions.Alternate[2] = findRegion;
    SwapHighlightPass(*doc, hpFindMatches);
    EXPECT_EQ(Str(*doc->Selection), "0:4-0:7");
    EXPECT_EQ(view.Regions.Selection, findRegion);
    SwapHighlightPass(*doc, hpFindMatches);
    // Compares pointers, not text: the very same selection object must come back, not an equal
    // copy.
    EXPECT_EQ(doc->Selection, selection);
    EXPECT_EQ(view.FindMatches, matches.get());
    EXPECT_EQ(view.Regions.Selection, selectionRegion);

    view.FindMatches = nullptr;  // without matches only the regions change places
    SwapFindHighlight(*doc);
    EXPECT_EQ(doc->Selection, selection);
    EXPECT_EQ(view.Regions.Selection, findRegion);
    SwapFindHighlight(*doc);
    EXPECT_EQ(view.Regions.Selection, selectionRegion);
    view.Regions.Selection = view.Regions.Alternate[2] = nullptr;
}

// Clearing repaints soon only when the last paint showed the highlight.
TEST_F(FindHighlight, ClearingRepaintsWhenTheHighlightWasShown) {
    for (bool shown : {false, true}) {
        TDocView& view = doc->View();
        view.RepaintPending = 0;
        // Set again on each round, because the clearing below resets it.
        view.FindMatchesValid = 1;
        view.FindHighlightShown = shown ? 1 : 0;
        ClearFindHighlight(*doc);
        EXPECT_EQ(view.FindMatchesValid, 0) << shown;
        EXPECT_EQ(view.RepaintPending != 0, shown) << shown;
        // Even when a repaint is pending, it must not be flagged as immediate.
        EXPECT_FALSE(view.RepaintAtOnce) << shown;
    }
}
