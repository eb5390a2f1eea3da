// The Page Settings dialog's paper matching, orientation swap and printable-area check.
#include <gtest/gtest.h>

#include <windows.h>

#include "dialogs/format/PageSetupState.h"
#include "document/services/DocViewServices.h"
#include "foundation/Seam.h"
#include "foundation/numbers/PaperSizes.h"

namespace pagesetupstatetest {

namespace {

// Positions in the paper list, compared with what PaperIndex returns.
constexpr int kUsLetter = 0, kA4 = 9;

// The top margin of 144 and the header distance of 100 lie below the 360 minimum used here, the
// other distances above it, so raising may change just those two.
TPageSetupState Page(int32_t w, int32_t h, int32_t landscape = 0) {
    TPageSetupState s;
    s.rec.PageWidth = w;
    s.rec.PageHeight = h;
    s.rec.Orientation = landscape;
    s.rec.LeftMargin = s.rec.RightMargin = 1440;
    s.rec.TopMargin = 144;  // 0.1 in
    s.rec.BottomMargin = 1440;
    s.rec.HeaderDistance = 100;
    s.rec.FooterDistance = 720;
    return s;
}

// A printer that needs 360 twips, 0.25 in, on each side.
bool QuarterInch(int32_t, RECT& margins) {
    margins = RECT{360, 360, 360, 360};
    return true;
}

}  // namespace

// The tolerance includes its end: 12260 x 15860 is 20 off on both sides of 12240 x 15840 and still
// matches, while 12261 is 21 off and does not. 16838 x 11905 is A4 on its side, found although the
// landscape flag is 0.
TEST(PageSetupState, PaperMatchesWithinTwentyTwipsInEitherOrientation) {
    struct Case {
        int32_t w, h;
        int index;
    } const cases[] = {{12250, 15830, kUsLetter},
                       {12300, 15840, kCustomPaperSize},
                       {16838, 11905, kA4},
                       {12260, 15860, kUsLetter},
                       {12261, 15840, kCustomPaperSize}};
    for (const Case& c : cases) EXPECT_EQ(Page(c.w, c.h).PaperIndex(), c.index) << c.w << " x " << c.h;
}

TEST(PageSetupState, ChoosingPaperAndOrientationKeepsTheShape) {
    TPageSetupState s = Page(12240, 15840, 1);
    s.ChoosePaper(kA4);  // landscape: exchanged
    EXPECT_EQ(s.rec.PageWidth, 16838);
    EXPECT_EQ(s.rec.PageHeight, 11905);
    // Custom has no size of its own, so the current one stays.
    s.ChoosePaper(kCustomPaperSize);
    EXPECT_EQ(s.rec.PageWidth, 16838);

    TPageSetupState wide = Page(15840, 12240, 0);
    wide.SetLandscape(true);  // already wider than tall: only the flag
    EXPECT_EQ(wide.rec.PageWidth, 15840);
    EXPECT_EQ(wide.rec.Orientation, 1);
    // Turning back to portrait does exchange the sides, 15840 x 12240 to 12240 x 15840, because
    // the page is wider than tall.
    wide.SetLandscape(false);
    EXPECT_EQ(wide.rec.PageWidth, 12240);
    EXPECT_EQ(wide.rec.Orientation, 0);
}

TEST(PageSetupState, MarginsOutsideThePrinterMinimumAreRaised) {
    EXPECT_TRUE(MarginsPrintable(Page(12240, 15840).rec, true));  // no printer: nothing to ask

    TDocViewServices services;
    services.printerMinMargins = QuarterInch;
    TSeamScope<TDocViewServices> scope(services);
    TPageSetupState s = Page(12240, 15840);
    // The second argument says whether header and footer distances count. Here the top margin
    // alone fails, 144 against 360.
    EXPECT_FALSE(MarginsPrintable(s.rec, false));
    RaiseMarginsToPrintable(s.rec, false);
    EXPECT_EQ(s.rec.TopMargin, 360);
    EXPECT_EQ(s.rec.LeftMargin, 1440);
    EXPECT_EQ(s.rec.HeaderDistance, 100);  // no header shown: the distance does not count
    EXPECT_TRUE(MarginsPrintable(s.rec, false));
    // The same record fails again once the header counts, since its distance is still 100; the
    // footer's 720 is enough and must stay.
    EXPECT_FALSE(MarginsPrintable(s.rec, true));
    RaiseMarginsToPrintable(s.rec, true);
    EXPECT_EQ(s.rec.HeaderDistance, 360);
    EXPECT_EQ(s.rec.FooterDistance, 720);
    EXPECT_TRUE(MarginsPrintable(s.rec, true));
}

}  // namespace pagesetupstatetest
