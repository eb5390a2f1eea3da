// Zoom and fit modes, resolutions and section pixel metrics, view modes, print preview, temporary view modes,
// spotlight and the scroll position.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "document/sections/Section.h"
#include "document/ViewDocSupport.h"
#include "document/ZoomAnchor.h"
#include "foundation/settings/Options.h"
#include "foundation/OptionsScope.h"
#include "layout/view/DocView.h"
#include "layout/LayoutWindowServices.h"

namespace zoomtest {

namespace {

// The client size that FakeClient reports. It is read at the moment of each call, so a test
// resizes the window by assigning these. The values carry over from one test to the next, so a
// test that depends on a size sets its own.
int32_t gClientWidth = 0, gClientHeight = 0;
bool FakeClient(TDoc&, bool, int32_t& w, int32_t& h) {
    w = gClientWidth;
    h = gClientHeight;
    return true;
}

// The window calls made so far, in order. The log is shared by the tests, so a test clears it just
// before the step whose calls it compares.
std::vector<std::string> gCalls;
void Repainted(TDoc&) {
    gCalls.push_back("repaint");
}
void Reformatted(TDoc& doc) {
    // The suffix tells whether sfKeepSelectedShapes was set while the reformat ran. The flag is
    // back to its old state once the caller returns, so it has to be recorded here.
    gCalls.push_back(std::string("reformat") + (doc.GetStateFlag(sfKeepSelectedShapes) ? "+18" : ""));
}
void ScrolledX(TDoc& doc, int32_t x) {
    gCalls.push_back("x" + std::to_string(x));
    // The fake also stores the position, as later ScrollTo calls are compared with it. Without
    // this a second call with the same x would again look like a horizontal move.
    doc.View().ScrollX = x;
}
void ScrolledY(TDoc& doc, int32_t y) {
    gCalls.push_back("y" + std::to_string(y));
    doc.View().ScrollY = y;
}

// Returned by value, so a test can add hooks of its own before it hands the set to a
// TViewServicesScope.
viewtest::TViewFakes WindowServices() {
    viewtest::TViewFakes services;
    services.layout.repaint = Repainted;
    services.layout.reformatAll = Reformatted;
    services.layout.scrollWindowX = ScrolledX;
    services.layout.scrollWindowY = ScrolledY;
    return services;
}

// The document window of these tests: its client area is the given size.
class TWindowScope {
public:
    // The fake client size is tied to the lifetime of this object. A test declares one as a local,
    // after any check that needs a document without a window.
    TWindowScope() : scope_(Fakes()) {}

private:
    static TLayoutWindowServices Fakes() {
        TLayoutWindowServices window;
        window.clientSize = FakeClient;
        return window;
    }
    TSeamScope<TLayoutWindowServices> scope_;
};

// Keeps the options these tests change.
class OptionsFixture : public testing::Test {
private:
    // gtest builds a new fixture object for each test, so this scope opens before the test body
    // runs and closes after it, even when an assertion ends the body early.
    TOptionsScope options_;
};

}  // namespace

TEST(Zoom, FitModesAndTheirLimits) {
    viewtest::TViewServicesScope scope(WindowServices());
    TWindowScope window;
    auto doc = std::make_unique<TDoc>(true);
    // 150 is not the result of any fit below, so a case that expects it shows that the zoom was
    // left alone.
    doc->zoom = 150;
    // A page of 8.5 by 11 inches with one inch margins: the text is 12240 - 2 * 1440 = 9360 twips
    // wide. At 96 dpi these are 816, 1056 and 624 pixels.
    const int32_t page = TwipsToPixels(12240), pageHeight = TwipsToPixels(15840), text = TwipsToPixels(9360);
    struct Case {
        uint8_t viewMode, zoomMode;
        int32_t width, height, zoom;
    };
    // The constant in a size is the space the fit sets aside before it divides: 20 for a page's
    // width or height, 33 for two pages, 40 for the text width, or 48 in normal view. At 96 dpi
    // the text case has 40 + 312 pixels, and 312 * 100 / 624 gives 50 %.
    const Case cases[] = {
        {vmPageLayout, 1, 20 + 9 * page, 2000, 500},          // 900 % gives 500 %
        {vmPageLayout, 1, 20 + page * 7 / 100, 2000, 10},     // 7 % gives 10 %
        {vmPageLayout, 1, 20 + page, 2000, 100},
        {vmPageLayout, 2, 40 + text / 2, 2000, 50},
        {vmPageLayout, 3, 5000, 20 + pageHeight / 2, 50},     // the page's height decides
        {vmPageLayout, 3, 20 + page, 5000, 100},
        {vmPageLayout, 4, 33 + 2 * page, 5000, 100},
        {vmPageLayout, 0, 20 + page, 2000, 150},              // no fit: the zoom stays
        {vmNormal, 2, 48 + text, 2000, 100},
        {vmNormal, 1, 20 + page, 2000, 150},                  // normal view fits only the text width
    };
    for (const Case& c : cases) {
        doc->ViewMode = c.viewMode;
        doc->ZoomMode = c.zoomMode;
        gClientWidth = c.width;
        gClientHeight = c.height;
        // GetFitZoom sets this flag in the whole-page modes and does not clear it in the others,
        // so it is reset here to keep one case from showing through in the next.
        doc->SetStateFlag(sfScrollToPageTop, false);
        EXPECT_EQ(doc->GetFitZoom(), c.zoom) << int(c.viewMode) << " " << int(c.zoomMode) << " " << c.width;
        // Modes 3 and 4 fit whole pages and so ask for a scroll to the page top. The width modes
        // leave the scroll position alone.
        EXPECT_EQ(doc->GetStateFlag(sfScrollToPageTop), c.zoomMode >= 3 && c.viewMode == vmPageLayout);
    }
}

TEST(Zoom, FitWithoutAWindowOrAPageKeepsTheZoom) {
    auto doc = std::make_unique<TDoc>(true);
    doc->zoom = 130;
    doc->ZoomMode = 1;
    EXPECT_EQ(doc->GetFitZoom(), 130);  // no window
    viewtest::TViewServicesScope scope(WindowServices());
    TWindowScope window;
    gClientWidth = 800;
    static_cast<TSection*>(doc->Sections[0])->PageParams.PageWidth = 0;  // nothing to divide by
    // The page width was written straight into the section's record, so the index is marked stale
    // by hand.
    doc->SetStateFlag(sfSectionIndexStale, true);
    EXPECT_EQ(doc->GetFitZoom(), 130);
}

TEST(Zoom, SettingTheZoomSetsResolutionsAndSectionMetrics) {
    auto doc = std::make_unique<TDoc>(true);
    doc->SetZoom(150);
    EXPECT_EQ(doc->zoom, 150);
    EXPECT_EQ(doc->ZoomX, 150);
    // The resolution is the screen's, scaled by the zoom: 96 dpi at 150 % gives 144 pixels an
    // inch.
    EXPECT_EQ(doc->PixelsPerInchY, MulDiv(ScreenDpi(), 150, 100));
    EXPECT_EQ(doc->PixelsPerInchX, doc->PixelsPerInchY);
    const TPageParamsRec& pp = static_cast<TSection*>(doc->Sections[0])->PageParams;
    // ScreenMetrics hold pixels at 100 %, whatever the zoom. DeviceMetrics hold the zoomed ones.
    EXPECT_EQ(pp.ScreenMetrics[pmWidth], TwipsToPixels(12240));
    EXPECT_EQ(pp.DeviceMetrics[pmWidth], doc->TwipsToPixelsX(12240));
    // The margin is turned into screen pixels first and then zoomed, while the width above goes
    // from twips to zoomed pixels in one step. The two ways can round differently, so each is
    // expected by its own route.
    EXPECT_EQ(pp.DeviceMetrics[pmLeft], doc->ScaleByZoomX(TwipsToPixels(1440)));
    // The text height is the page less an inch at the top and at the bottom, in pixels at 100 %.
    // TextWidth stays in twips.
    EXPECT_EQ(pp.TextHeightPx, TwipsToPixels(15840 - 2880));
    EXPECT_EQ(pp.TextWidth, 9360);
    struct Case {
        int32_t asked, zoom;
    };
    // Requests are held to 10 to 500 %, both ends included.
    for (const Case& c : {Case{0, 10}, Case{-50, 10}, Case{9999, 500}, Case{10, 10}, Case{500, 500}}) {
        doc->SetZoom(c.asked);
        EXPECT_EQ(doc->zoom, c.zoom) << c.asked;
        // A zoom of 0 would make the resolution 0, and conversions from pixels to twips divide by
        // it.
        EXPECT_GT(doc->PixelsPerInchY, 0);
    }
}

TEST(Zoom, AWindowedDocumentFitsAndRepaints) {
    viewtest::TViewServicesScope scope(WindowServices());
    TWindowScope window;
    auto doc = std::make_unique<TDoc>(false);
    // The rest of the test depends on a document that has a view, so it stops here if the
    // constructor argument did not give one.
    ASSERT_FALSE(doc->GetStateFlag(sfNoView));
    doc->ZoomMode = 1;
    // Twice the page width plus the 20 pixels the fit sets aside, so the fit comes to exactly 200
    // %.
    gClientWidth = 20 + TwipsToPixels(12240) * 2;
    gClientHeight = 600;
    gCalls.clear();
    // The fit mode overrides the zoom asked for: 100 goes in and 200 comes out, with a single
    // repaint.
    doc->SetZoom(100);
    EXPECT_EQ(doc->zoom, 200);
    EXPECT_EQ(gCalls, std::vector<std::string>{"repaint"});
    // SetZoom pushes state flags while it works. A level left on the stack would keep them changed
    // for later operations.
    EXPECT_EQ(doc->GetFlagStackUsed(), 0);
    {
        // With flag 16 set, SetZoom makes no window calls.
        TStateFlagScope quiet(*doc, 16, true);
        gCalls.clear();
        doc->SetZoom(100);
        EXPECT_TRUE(gCalls.empty());
    }
}

// No window is installed, so mode 3 has nothing to fit to and the default zoom of 75 is kept as it
// is.
TEST_F(OptionsFixture, ZoomSettings) {
    auto doc = std::make_unique<TDoc>(true);
    doc->zoom = 120;
    doc->ZoomMode = 2;
    Options().defaultZoom = 75;
    Options().defaultZoomMode = 3;
    doc->UseDefaultZoomSettings();
    EXPECT_EQ(doc->zoom, 75);
    EXPECT_EQ(doc->ZoomMode, 3);
    EXPECT_EQ(doc->View().SavedZoom, 120);
    // The zoom and its mode come back together. Restoring the zoom alone would leave mode 3 to
    // override it at the next fit.
    doc->RestoreZoomSettings();
    EXPECT_EQ(doc->zoom, 120);
    EXPECT_EQ(doc->ZoomMode, 2);
    doc->ApplyZoomSettings(0, 77);  // out of range: held to the limits and "none"
    EXPECT_EQ(doc->zoom, 10);
    EXPECT_EQ(doc->ZoomMode, 0);
}

TEST_F(OptionsFixture, ViewModesAreTheDefaultsOfTheirKindOfDocument) {
    viewtest::TViewServicesScope scope(WindowServices());
    TWindowScope window;
    auto doc = std::make_unique<TDoc>(true);
    // Both defaults start at page layout, so a change to one shows that the other was not written.
    Options().defaultViewMode = vmPageLayout;
    Options().defaultTextViewMode = vmPageLayout;
    gCalls.clear();
    doc->SetViewMode(vmNormal);
    EXPECT_EQ(doc->ViewMode, vmNormal);
    EXPECT_EQ(Options().defaultViewMode, vmNormal);
    EXPECT_EQ(Options().defaultTextViewMode, vmPageLayout);
    doc->SetViewMode(vmNormal);  // unchanged: nothing happens
    doc->SetViewMode(7);         // not a view mode: ignored
    EXPECT_EQ(doc->ViewMode, vmNormal);
    // The document's format decides which default a new view mode is stored in: plain text has its
    // own.
    doc->FormatId = ffPlainText;
    doc->SetViewMode(vmWeb);
    EXPECT_EQ(Options().defaultTextViewMode, vmWeb);
    EXPECT_EQ(Options().defaultViewMode, vmNormal);
    // Four calls but two reformats: the repeated mode and the invalid one do no work. Selected
    // shapes are kept during both.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"reformat+18", "reformat+18"}));
    EXPECT_EQ(doc->GetFlagStackUsed(), 0);
}

TEST_F(OptionsFixture, PrintPreviewOnAndOffRestoresViewZoomAndScroll) {
    viewtest::TViewServicesScope scope(WindowServices());
    TWindowScope window;
    gClientWidth = 400;
    gClientHeight = 300;
    auto doc = std::make_unique<TDoc>(true);
    doc->ViewMode = vmNormal;
    doc->SetZoom(150);
    // No fit mode, so the 150 % expected at the end can come from the saved zoom alone.
    doc->ZoomMode = 0;
    // Large enough for the saved position to survive clamping: with a client of 400 by 300 the
    // limits are 2600 and 8700.
    doc->View().DocWidth = 3000;
    doc->View().DocHeight = 9000;
    doc->View().ScrollX = 30;
    doc->View().ScrollY = 400;
    Options().defaultZoom = 75;
    Options().defaultViewMode = vmNormal;
    doc->SetPrintPreview(true);
    EXPECT_EQ(doc->PrintPreview, 1);
    EXPECT_EQ(doc->ViewMode, vmPageLayout);
    EXPECT_EQ(doc->zoom, 75);
    EXPECT_EQ(Options().defaultViewMode, vmNormal);  // forcing page layout is not the user's choice
    // Cleared so that the values checked after leaving the preview must come from what was saved
    // on entering it.
    doc->View().ScrollX = doc->View().ScrollY = 0;
    doc->SetPrintPreview(false);
    EXPECT_EQ(doc->PrintPreview, 0);
    EXPECT_EQ(doc->ViewMode, vmNormal);
    EXPECT_EQ(doc->zoom, 150);
    EXPECT_EQ(doc->View().ScrollX, 30);
    EXPECT_EQ(doc->View().ScrollY, 400);
    EXPECT_TRUE(doc->GetStateFlag(152));  // the normal-view width is stale
    EXPECT_EQ(doc->GetFlagStackUsed(), 0);
}

TEST(Zoom, TemporaryViewModes) {
    auto doc = std::make_unique<TDoc>(true);
    doc->ViewMode = vmNormal;
    doc->View().ScrollX = 5;
    doc->View().ScrollY = 60;
    // Set beforehand to show that the temporary mode clears flag 11 and that ending it brings the
    // old value back.
    doc->SetStateFlag(11, true);
    doc->BeginTempViewMode(vmWeb);
    EXPECT_EQ(doc->ViewMode, vmWeb);
    EXPECT_TRUE(doc->GetStateFlag(sfTempViewMode));
    EXPECT_TRUE(doc->GetStateFlag(sfScrollStoreOnly));
    EXPECT_FALSE(doc->GetStateFlag(11));
    doc->View().ScrollY = 0;
    // True returns to the earlier view mode and scroll position. False, at the end of this test,
    // keeps the temporary mode as the document's own.
    doc->EndTempViewMode(true);
    EXPECT_EQ(doc->ViewMode, vmNormal);
    EXPECT_EQ(doc->View().ScrollY, 60);
    EXPECT_TRUE(doc->GetStateFlag(11));
    EXPECT_FALSE(doc->GetStateFlag(sfScrollStoreOnly));
    EXPECT_FALSE(doc->GetStateFlag(sfTempViewMode));
    EXPECT_EQ(doc->GetFlagStackUsed(), 0);
    // An unmatched end must not pop the flag stack, which would undo a level that belongs to
    // another caller.
    doc->EndTempViewMode(true);  // not in a temporary mode: nothing
    EXPECT_EQ(doc->GetFlagStackUsed(), 0);

    doc->BeginTempViewMode(vmPageLayout);
    doc->View().ScrollY = 0;
    doc->PostActions[0]->FirstDirtyPage = 3;  // pages to lay out again: the scroll position is not restored
    doc->EndTempViewMode(true);
    EXPECT_EQ(doc->View().ScrollY, 0);
    EXPECT_EQ(doc->ViewMode, vmNormal);
    doc->BeginTempViewMode(vmWeb);
    doc->EndTempViewMode(false);
    EXPECT_EQ(doc->ViewMode, vmWeb);
}

TEST_F(OptionsFixture, Spotlight) {
    auto doc = std::make_unique<TDoc>(true);
    EXPECT_FALSE(doc->IsSpotlightActive());
    doc->Spotlight = 1;
    EXPECT_TRUE(doc->IsSpotlightActive());
    // The request is dropped while option bit 0x40 is clear. With the bit set it is noted in flag
    // 162.
    doc->RequestSpotlightCentering();
    EXPECT_FALSE(doc->GetStateFlag(162));
    Options().spotlightFlags = 0x40;
    doc->RequestSpotlightCentering();
    EXPECT_TRUE(doc->GetStateFlag(162));
    doc->PrintPreview = 1;
    EXPECT_FALSE(doc->IsSpotlightActive());
}

namespace {

bool ColumnArea(TDoc&, int32_t& x) {
    x = 300;
    return true;
}

}  // namespace

TEST(Zoom, ClampingTheScrollPosition) {
    viewtest::TViewFakes services = WindowServices();
    services.layout.caretColumnAreaLeft = ColumnArea;
    viewtest::TViewServicesScope scope(services);
    TWindowScope window;
    gClientWidth = 500;
    gClientHeight = 400;
    auto doc = std::make_unique<TDoc>(true);
    doc->View().DocWidth = 2000;
    doc->View().DocHeight = 5000;
    struct Case {
        int32_t x, y, cx, cy;
    };
    // The upper limit is the document's size less the client's: 2000 - 500 = 1500 across and 5000
    // - 400 = 4600 down.
    const Case cases[] = {
        {100, 200, 100, 200}, {-5, -7, 0, 0}, {1600, 4700, 1500, 4600}, {1500, 4600, 1500, 4600},
    };
    for (const Case& c : cases) {
        int32_t x = c.x, y = c.y;
        doc->ClampScrollPos(x, y);
        EXPECT_EQ(x, c.cx) << c.x;
        EXPECT_EQ(y, c.cy) << c.y;
    }
    // The document is now smaller than the window, so both upper limits are negative: -400 across,
    // which becomes 0, and 100 - 400 = -300 down.
    doc->View().DocWidth = 100;
    doc->View().DocHeight = 100;
    int32_t x = 50, y = 50;
    doc->ClampScrollPos(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, -300);  // a negative upper limit is kept vertically
    {
        // With flag 19 set a position beyond the document passes through unchanged.
        TStateFlagScope locate(*doc, 19, true);
        x = y = 9999;
        doc->ClampScrollPos(x, y);
        EXPECT_EQ(x, 9999);
    }
    doc->ViewMode = vmWeb;
    doc->ZoomMode = 2;
    x = 0;
    doc->ClampScrollPos(x, y);
    // In web view with the text width fitted, x follows the caret's column: 300 - 20 = 280. The
    // document's width of 100 would have held it to 0.
    EXPECT_EQ(x, 280);  // the caret's text column, 20 pixels in
}

namespace {

TDoc* gPartner = nullptr;
TDoc* gLeader = nullptr;
// The pairing works both ways, so the partner could scroll the leader back. IsLeader names one of
// them as current, and the expected calls show no such echo.
TDoc* Partner(TDoc& doc) {
    return &doc == gLeader ? gPartner : gLeader;
}
bool IsLeader(TDoc& doc) {
    return &doc == gLeader;
}

}  // namespace

TEST(Zoom, ScrollingMovesTheWindowAndTheSideBySidePartner) {
    viewtest::TViewFakes services = WindowServices();
    services.view.syncScrollPartner = Partner;
    services.view.isCurrentDoc = IsLeader;
    viewtest::TViewServicesScope scope(services);
    TWindowScope window;
    gClientWidth = 500;
    gClientHeight = 400;
    auto doc = std::make_unique<TDoc>(true);
    auto other = std::make_unique<TDoc>(true);
    // Both documents have room for the positions used here, so clamping changes none of the logged
    // numbers.
    for (TDoc* d : {doc.get(), other.get()}) {
        d->View().DocWidth = 2000;
        d->View().DocHeight = 5000;
    }
    gLeader = doc.get();
    gPartner = other.get();
    doc->View().ScrollExtra = 7;
    gCalls.clear();
    doc->ScrollTo(100, 0);    // horizontal only; the partner follows vertically, this one's extra added
    doc->ScrollTo(100, 250);  // vertical only
    doc->ScrollTo(10, 20);  // both: stored and repainted
    {
        TStateFlagScope store(*doc, sfScrollStoreOnly, true);
        doc->ScrollTo(40, 50);
    }
    // The log does not say which document moved. A partner's entry is the leader's y plus 7: 0
    // gives y7, 250 gives y257, 20 gives y27 and 50 gives y57. The last ScrollTo logs the partner
    // alone, as the leader's own position is just stored.
    const std::vector<std::string> expected = {"x100", "y7", "y250", "y257", "repaint", "y27", "y57"};
    EXPECT_EQ(gCalls, expected);
    EXPECT_EQ(doc->View().ScrollX, 40);
    EXPECT_EQ(other->View().ScrollY, 57);
    // The documents end with this test, so the globals must not keep pointing at them.
    gLeader = gPartner = nullptr;
}

namespace {

bool PageAt500(TDoc&, int32_t, RECT& rect) {
    rect = RECT{10, 500, 800, 1500};
    return true;
}

bool LetterMargins(int32_t paperSize, RECT& margins) {
    // Refuses without touching the margins, so zeros seen by a caller were written by
    // GetPrinterMinMargins.
    if (paperSize != 1) return false;
    margins = RECT{360, 300, 360, 300};
    return true;
}

}  // namespace

TEST(Zoom, WholePageFitScrollsToThePageTop) {
    viewtest::TViewFakes services = WindowServices();
    services.layout.getPageRect = PageAt500;
    viewtest::TViewServicesScope scope(services);
    TWindowScope window;
    gClientWidth = 2000;
    // The width leaves ample room, so the height decides: half a page plus the 20 pixels set aside
    // gives 50 %.
    gClientHeight = 20 + TwipsToPixels(15840) / 2;
    auto doc = std::make_unique<TDoc>(false);
    doc->View().DocWidth = 5000;
    doc->View().DocHeight = 9000;
    doc->ZoomMode = 3;
    doc->SetZoom(100);
    EXPECT_EQ(doc->zoom, 50);
    EXPECT_FALSE(doc->GetStateFlag(sfScrollToPageTop));  // used once
    EXPECT_EQ(doc->View().ScrollY, 490);                        // 10 pixels above the page
    {
        // With this flag the zoom is still fitted, but the scroll to the page top is left out.
        TStateFlagScope keep(*doc, sfKeepScrollOnZoom, true);
        doc->View().ScrollY = 7;
        doc->SetZoom(100);
        EXPECT_EQ(doc->View().ScrollY, 7);
    }
}

namespace {

// Pages that grow with the zoom from a margin that grows too: page 1 lies below page 0.
bool PagesAtZoom(TDoc& doc, int32_t page, RECT& rect) {
    // At 100 % page 1 runs from 2200 to 3300 and starts 20 from the left. At 200 % it starts at
    // 4400 and 40.
    const int32_t z = doc.zoom;
    rect = RECT{20 * z / 100, (1000 + 1200 * page) * z / 100, 820 * z / 100, (2100 + 1200 * page) * z / 100};
    return true;
}

}  // namespace

TEST(Zoom, AnAnchoredZoomKeepsThePlaceUnderThePointStill) {
    viewtest::TViewFakes services = WindowServices();
    services.layout.getPageRect = PagesAtZoom;
    viewtest::TViewServicesScope scope(services);
    TWindowScope window;
    gClientWidth = 600;
    gClientHeight = 400;
    struct Case {
        int32_t page, zoom;
    };
    for (const Case c : {Case{1, 200}, Case{1, 50}, Case{TZoomAnchor::kNoPage, 200}}) {
        // A new document for each case, so that the zoom and scroll position of the last one do
        // not carry over.
        auto doc = std::make_unique<TDoc>(false);
        // Far larger than the scroll positions that result, so clamping cannot move the anchored
        // place.
        doc->View().DocWidth = 40000;
        doc->View().DocHeight = 90000;
        doc->SetZoom(100);
        doc->View().ScrollX = 1000;
        doc->View().ScrollY = 2100;
        TZoomAnchor anchor;
        anchor.viewX = 200;
        anchor.viewY = 150;
        anchor.page = c.page;
        // Stays zero when there is no page, which makes the offsets below count from the
        // document's origin.
        RECT page{};
        if (c.page != TZoomAnchor::kNoPage) PagesAtZoom(*doc, c.page, page);
        anchor.docX = 1000 + 200 - page.left;  // 1180 into page 1, or 1200 into the document
        anchor.docY = 2100 + 150 - page.top;  // 50 into page 1, or 2250 into the document
        doc->ApplyZoom(c.zoom, &anchor);
        ASSERT_EQ(doc->zoom, c.zoom);
        RECT moved{};
        if (c.page != TZoomAnchor::kNoPage) PagesAtZoom(*doc, c.page, moved);
        // Page 1 at 200 %: the offset 1180 becomes 2360, so ScrollX must be 2360 + 40 - 200 =
        // 2200. Vertically 50 becomes 100, and ScrollY must be 100 + 4400 - 150 = 4350.
        const int32_t underX = doc->View().ScrollX + anchor.viewX - moved.left;
        const int32_t underY = doc->View().ScrollY + anchor.viewY - moved.top;
        EXPECT_EQ(underX, anchor.docX * c.zoom / 100) << "page " << c.page << " at " << c.zoom << "%";
        EXPECT_EQ(underY, anchor.docY * c.zoom / 100) << "page " << c.page << " at " << c.zoom << "%";
    }
}

TEST(Zoom, PrinterMinimumMarginsComeFromThePrintingCode) {
    // Starts with values other than zero, so the check below shows that the margins were cleared
    // and not just left alone.
    RECT margins{1, 2, 3, 4};
    GetPrinterMinMargins(1, margins);
    EXPECT_EQ(margins.left | margins.top | margins.right | margins.bottom, 0);  // no printing code: none
    viewtest::TViewFakes services;
    services.view.printerMinMargins = LetterMargins;
    viewtest::TViewServicesScope scope(services);
    GetPrinterMinMargins(1, margins);
    EXPECT_EQ(margins.left, 360);
    EXPECT_EQ(margins.bottom, 300);
    margins = RECT{1, 2, 3, 4};
    GetPrinterMinMargins(9, margins);  // unknown paper: none
    EXPECT_EQ(margins.left | margins.top | margins.right | margins.bottom, 0);
}

}  // namespace zoomtest
