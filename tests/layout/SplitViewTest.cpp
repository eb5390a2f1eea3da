// Split view: splitting and joining, swapping and switching panes, and the inactive pane's picture.
#include <gtest/gtest.h>
#include <windows.h>

#include "ViewFeaturesTestSupport.h"
#include "document/ViewDocSupport.h"
#include "graphics/ServiceBitmap.h"
#include "layout/LayoutWindowServices.h"
#include "layout/view/SplitView.h"

using namespace featuretest;
using viewtest::Range;
using viewtest::Str;

namespace {

// The probe points of the bitmap test are chosen against this rectangle: (150, 0) and (299, 199)
// are its corner pixels, and x = 149 lies one pixel outside its left edge.
TRect gPaneRect{150, 0, 300, 200};

// Replaces the real lookup of the inactive pane's rectangle, so the bitmap test knows exactly
// which pixels belong to the pane. Returning true reports that there is a pane to paint.
bool FakePaneRect(TDoc&, TRect& rect) {
    rect = gPaneRect;
    return true;
}

// Scales each colour channel by 10/12, multiplying before the integer division so that only the
// final fraction is lost. For 0x408CC8 the channels 64, 140 and 200 become 53, 116 and 166, giving
// 0x3574A6. The top byte is dropped, so callers compare 24-bit values.
uint32_t Dimmed(uint32_t pixel) {
    const uint32_t r = ((pixel >> 16) & 0xFF) * 10 / 12, g = ((pixel >> 8) & 0xFF) * 10 / 12,
                   b = (pixel & 0xFF) * 10 / 12;
    return (r << 16) | (g << 8) | b;
}

class SplitView : public FeatureFixture {
protected:
    // 60 lines; paragraph 3 selected with the caret at its end, scrolled down by 100 pixels.
    void SetUp() override {
        FeatureFixture::SetUp();
        PaginatedLines(60);
        doc->Select(3, 0, 3, 2);
        doc->MoveCaretTo(3, 2, kLineToLookUp, cpfNoRefresh);
        doc->ScrollTo(0, 100);
        ASSERT_EQ(doc->View().ScrollY, 100);
    }

    // Gives selection, caret and vertical scroll as one string, "3:0-3:2 3:2 100" after SetUp.
    // Other() uses the same layout, so a test can show that two panes traded states by comparing
    // the strings crosswise.
    std::string Live() {
        return Str(*doc->Selection) + " " + PosStr(doc->CaretPos) + " " + std::to_string(doc->View().ScrollY);
    }
    std::string Other() {
        const TSplitView_PaneData* pane = doc->View().OtherPane;
        if (!pane) return "none";
        return Str(*pane) + " " + PosStr(pane->Caret) + " " + std::to_string(pane->ScrollY);
    }
};

}  // namespace

TEST_F(SplitView, SplittingCopiesTheLivePaneAndJoiningDropsIt) {
    // Set before the toggle, because the split takes its direction from the flags at that moment.
    gDisplayFlags = dfSplitVertically;
    ToggleSplitView(*doc);
    const TDocView& view = doc->View();
    EXPECT_TRUE(view.SplitOn);
    EXPECT_TRUE(view.SplitVertical);
    // Positions run from 0 to 10000, so a new split starts with the divider in the middle.
    EXPECT_EQ(view.SplitPosition, 5000);
    EXPECT_TRUE(Answers<TViewServices>().isSplit(*doc));
    EXPECT_EQ(Other(), "3:0-3:2 3:2 100");
    EXPECT_EQ(view.OtherPane->ScrollX, 0);
    EXPECT_EQ(view.OtherPane->Zoom, doc->zoom);
    EXPECT_EQ(view.OtherPane->ViewMode, doc->ViewMode);
    EXPECT_EQ(Live(), "3:0-3:2 3:2 100");  // rendering the other pane gave the live one back

    ToggleSplitView(*doc);
    EXPECT_FALSE(view.SplitOn);
    EXPECT_FALSE(Answers<TViewServices>().isSplit(*doc));
    EXPECT_EQ(Other(), "none");
}

TEST_F(SplitView, SwappingTwiceRestoresTheDividerAndTheActivePane) {
    ToggleSplitView(*doc);
    TDocView& view = doc->View();
    // Gives the other pane a scroll position unlike the live pane's 100, so a state that ended up
    // in the wrong pane would show in the last check of the loop.
    view.OtherPane->ScrollY = 5000;
    struct Case {
        // A swap mirrors the divider to 10000 minus its position: 3000 becomes 7000, and 10000
        // becomes 0. At 5000 the position stays the same, so there only the change of ActivePane
        // shows that a swap took place.
        int32_t position, swapped;
    } cases[] = {{5000, 5000}, {3000, 7000}, {10000, 0}};
    for (const Case& c : cases) {
        view.SplitPosition = c.position;
        const uint8_t active = view.ActivePane;
        SwapSplitPanes(*doc);
        EXPECT_EQ(view.SplitPosition, c.swapped);
        EXPECT_NE(view.ActivePane, active);
        SwapSplitPanes(*doc);
        EXPECT_EQ(view.SplitPosition, c.position);
        EXPECT_EQ(view.ActivePane, active);
        EXPECT_EQ(view.OtherPane->ScrollY, 5000);
    }
}

TEST_F(SplitView, SwitchingPanesExchangesTheirStates) {
    ToggleSplitView(*doc);
    // Splitting leaves both panes with equal states, so the other one is changed here in
    // selection, caret and scroll; otherwise an exchange could not be seen.
    TSplitView_PaneData& other = *doc->View().OtherPane;
    other.SetSingleRange(40, 0, 40, 3);
    SetDocPos(40, 3, other.Caret);
    other.ScrollY = 600;

    SwitchSplitPane(*doc, false);
    EXPECT_EQ(doc->View().ActivePane, 1);
    EXPECT_EQ(Live(), "40:0-40:3 40:3 600");
    EXPECT_EQ(Other(), "3:0-3:2 3:2 100");
    SwitchSplitPane(*doc, false);
    EXPECT_EQ(doc->View().ActivePane, 0);
    EXPECT_EQ(Live(), "3:0-3:2 3:2 100");
    EXPECT_EQ(Other(), "40:0-40:3 40:3 600");

    SwitchSplitPane(*doc, true);  // the selection and caret stay; the view is the other pane's
    EXPECT_EQ(Live(), "3:0-3:2 3:2 600");
}

TEST_F(SplitView, TheInactivePaneIsPaintedIntoItsBitmapDimmedOnRequest) {
    // Starts from the current answers and replaces only the pane rectangle, leaving the other
    // window services as they were. The scope object has to outlive the loop, since both passes
    // render through it.
    TLayoutWindowServices window = Answers<TLayoutWindowServices>();
    window.inactivePaneRect = FakePaneRect;
    TSeamScope<TLayoutWindowServices> scope(window);
    TServiceBitmap& shared = ServiceBitmap();
    // The first pass paints the pane through the split itself, undimmed; the second finds the view
    // already split and renders it again directly, dimmed.
    for (bool dim : {false, true}) {
        gDisplayFlags = dim ? uint32_t{dfDimInactivePane} : 0u;
        shared.FillRect(TRect{0, 0, 300, 200}, 0x00408CC8);
        if (doc->View().SplitOn) {
            RenderInactivePane(*doc);
        } else {
            ToggleSplitView(*doc);
        }
        const TServiceBitmap* pane = doc->View().PaneBitmap;
        ASSERT_NE(pane, nullptr);
        // GDI may still hold drawing calls in its batch; they must be finished before pixels are
        // read straight from the bitmaps.
        GdiFlush();
        for (const TPoint32 at : {TPoint32{150, 0}, TPoint32{200, 100}, TPoint32{299, 199}}) {
            // The expected colour is read back from the shared bitmap after rendering, not assumed
            // to be the fill colour, because the document may have painted over it.
            const uint32_t painted = shared.PixelAt(at.x, at.y) & 0xFFFFFF;
            EXPECT_EQ(pane->PixelAt(at.x, at.y) & 0xFFFFFF, dim ? Dimmed(painted) : painted) << dim << " " << at.x;
        }
        EXPECT_EQ(pane->PixelAt(149, 100) & 0xFFFFFF, 0u) << "outside the pane";
    }
}

TEST_F(SplitView, RenderRequestsAndFollowingIntoTheNextPane) {
    RequestInactivePaneRender(*doc);
    EXPECT_FALSE(RenderInactivePaneIfRequested(*doc));  // not split: the request goes
    EXPECT_FALSE(doc->View().PaneRenderRequested);
    ToggleSplitView(*doc);
    RequestInactivePaneRender(*doc);
    // Rendering uses up the request, so the second call has nothing to do and answers false.
    EXPECT_TRUE(RenderInactivePaneIfRequested(*doc));
    EXPECT_FALSE(RenderInactivePaneIfRequested(*doc));

    FollowIntoNextPane(*doc);
    EXPECT_EQ(doc->View().ActivePane, 0);  // the option is off
    gDisplayFlags = dfFollowIntoNextPane;
    FollowIntoNextPane(*doc);
    EXPECT_EQ(doc->View().ActivePane, 1);
    EXPECT_EQ(Str(*doc->Selection), "3:0-3:2");
}

TEST_F(SplitView, PrintPreviewJoinsThePanesAndSplittingLeavesIt) {
    ToggleSplitView(*doc);
    doc->SetPrintPreview(true);
    EXPECT_FALSE(doc->View().SplitOn);
    ToggleSplitView(*doc);
    // Splitting during print preview sends the command to leave it, and the split goes ahead even
    // though the fake leaves the preview on.
    EXPECT_EQ(gCommands, std::vector<int>{kCmdPrintPreview});  // the fake command leaves the preview on
    EXPECT_TRUE(doc->View().SplitOn);
    ToggleSplitView(*doc);  // joining does not need to leave it
    EXPECT_EQ(gCommands.size(), 1u);

    TViewFeatureServices services = Answers<TViewFeatureServices>();
    services.executeCommand = nullptr;  // without the command system the document leaves preview itself
    TFeatureServicesScope scope(services);
    ToggleSplitView(*doc);
    EXPECT_EQ(doc->PrintPreview, 0);
    EXPECT_TRUE(doc->View().SplitOn);
}
