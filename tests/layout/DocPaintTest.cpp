// The document window's paint, read back from the service bitmap's pixels: the desk and the page frames, the
// tint of the four highlight sets, spotlight dimming and its band, the copy to a target context within the
// invalid region, printing, nested paint requests, scheduled repaints, GDI objects over many paints, and
// documents that are empty or at extreme zooms.
//
// The pages of the fixture (4320 twips square) are 288 pixels square at 100 %. Highlight rectangles are added
// where the paint hides the window's caret: its regions exist then, and the pages are not painted yet.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "PaginationTestSupport.h"
#include "PaintTestSupport.h"
#include "document/colors/ColorManager.h"
#include "document/services/ModelLayoutServices.h"
#include "document/NoticeLog.h"
#include "foundation/settings/Options.h"
#include "foundation/OptionsScope.h"
#include "graphics/ServiceBitmap.h"
#include "layout/LayoutWindowServices.h"
#include "layout/paint/DocPaintInternal.h"
#include "layout/view/DocView.h"
#include "layout/paint/Painting.h"

namespace docpainttest {

namespace {

using pagetest::PageFixture;

// SetUp puts these into the interface scheme, so the expected pixels don't depend on the colours
// of the machine. Magenta is not part of the scheme: tests fill with it first, and where it
// survives nothing was painted.
constexpr COLORREF kSelection = RGB(153, 201, 239);
constexpr COLORREF kDarkSelection = RGB(0, 0, 128);
constexpr COLORREF kPageColor = RGB(255, 255, 255);
constexpr COLORREF kDesk = RGB(120, 130, 140);
constexpr COLORREF kFrame = RGB(30, 40, 50);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// The service bitmap holds 0x00RRGGBB.
constexpr uint32_t Px(COLORREF c) {
    // A COLORREF is 0x00BBGGRR, so red and blue change places and green stays. For example
    // kSelection, 0xEFC999, becomes 0x99C9EF.
    return (c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
// Repeats the value in the three channels, so 85 (0x55) gives 0x555555. Red and blue are equal, so
// the order of the channels doesn't matter.
constexpr uint32_t Grey(uint32_t v) {
    return v * 0x010101u;
}

using painttest::FakeArea;
using painttest::FakeBeginPaint;
using painttest::FakeClient;
using painttest::gClientHeight;
using painttest::gClientWidth;
using painttest::gOriginX;
using painttest::gOriginY;
using painttest::gWindow;

// A test's way into the middle of a paint: the beginPaint answer installed by SetUp calls it with
// the document being painted. It often captures a test's locals by reference, so it must not
// outlive the test, and both SetUp and TearDown clear it.
std::function<void(TDoc&)> gDuringPaint;

void DuringPaint(TDoc& doc) {
    // Calling an empty std::function throws, and most paints run without a hook.
    if (gDuringPaint) gDuringPaint(doc);
}

// Paints a document without a real window: the client area comes from the gClient and gOrigin
// globals, and the result is read from the service bitmap. A test changes those globals, the
// options or the scheme, calls Paint and then looks at pixels with At. The services and the scheme
// saved in SetUp are put back in TearDown.
class DocPaintTest : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        // Saved before the first Install, otherwise TearDown would put back this fixture's own
        // answers.
        savedView_ = Answers<TDocViewServices>();
        savedPaint_ = Answers<TDocPaintServices>();
        savedQueries_ = Answers<TViewServices>();
        savedScheme_.Assign(CurrentInterfaceScheme());
        gClientWidth = 1000;
        gClientHeight = 600;
        gOriginX = gOriginY = 0;
        gWindow = nullptr;
        gDuringPaint = nullptr;

        // Starts from a copy of the present answers, so entries not replaced below go on working.
        TLayoutWindowServices view = Answers<TLayoutWindowServices>();
        view.clientSize = FakeClient;
        view.clientArea = FakeArea;
        // The hook runs before FakeBeginPaint, thus before the pages are painted. What it draws
        // into the bitmap is covered again wherever the paint fills a background, which is why
        // many tests turn plainDesk on.
        view.beginPaint = [](TDoc& doc, TWindowPaint& paint) {
            DuringPaint(doc);
            return FakeBeginPaint(doc, paint);
        };
        view.rebuildCaret = nullptr;
        Install<TLayoutWindowServices>(view);
        TModelLayoutServices layout = Answers<TModelLayoutServices>();
        layout.getSpotlightRange = nullptr;  // the range stays as the test sets it
        Install<TModelLayoutServices>(layout);
        // An empty set, so no paint service is answered during these tests.
        Install<TDocPaintServices>({});

        TColorScheme& scheme = CurrentInterfaceScheme();
        scheme.SetRaw(seSelection, static_cast<int32_t>(kSelection));
        scheme.SetRaw(sePageBackground, static_cast<int32_t>(kPageColor));
        scheme.SetRaw(seInterpageSpace, static_cast<int32_t>(kDesk));
        scheme.SetRaw(sePageBorder, static_cast<int32_t>(kFrame));
        ColorManager().UseDefaultPalette();
        // The scheme's colours reach the colour manager through this call, so it has to follow the
        // SetRaw calls. A test that changes a scheme colour later must call it again before
        // painting.
        ColorManager().ApplyCurrentScheme();
    }
    void TearDown() override {
        // Cleared first, so that nothing done during the teardown can run a lambda whose captured
        // locals are gone.
        gDuringPaint = nullptr;
        Install<TDocViewServices>(savedView_);
        Install<TDocPaintServices>(savedPaint_);
        Install<TViewServices>(savedQueries_);
        CurrentInterfaceScheme().Assign(savedScheme_);
        // After the old scheme is assigned the colour manager still holds the test's colours, so
        // it is told once more. The base class comes last, in the reverse order of SetUp.
        ColorManager().ApplyCurrentScheme();
        PageFixture::TearDown();
    }

    // With a null target the picture is not copied anywhere and stays in the service bitmap, where
    // At reads it.
    void Paint() { PaintDoc(*doc, nullptr, nullptr); }
    static uint32_t At(int32_t x, int32_t y) { return ServiceBitmap().PixelAt(x, y); }
    // Right and bottom are the first pixels outside, as in the other rectangles here.
    TRect Client() const { return TRect{gOriginX, gOriginY, gOriginX + gClientWidth, gOriginY + gClientHeight}; }
    // A page's rectangle in the window.
    TRect PageInWindow(int i) {
        RECT r;
        doc->GetPageRect(i, r);
        const TDocView& view = doc->View();
        // GetPageRect answers in the view's coordinates. Taking off the scroll offset and adding
        // the client's origin gives window coordinates: with a scroll of 150 and an origin of 30 a
        // page stands 120 pixels higher than its view rectangle says.
        const int32_t dx = gOriginX - view.ScrollX, dy = gOriginY - view.ScrollY;
        return TRect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    }
    // The top of a line in the window and its height.
    int32_t LineTop(const TLine& line) const {
        // The line must have been laid out, because its box is used without a check.
        const TBox& box = *line.Box;
        // Adds the box's top in the view, its top inset and the line's own offset, which is in
        // twips and is converted at the document's resolution. The scroll offset and the origin
        // then lead to the window.
        return box.PointToView(TPoint32{0, 0}).y + box.ViewInsets.top + doc->TwipsToPixelsY(line.Top) -
               doc->View().ScrollY + gOriginY;
    }

    // Every built page in the window has the page colour inside and, when it stands inside the client area,
    // the frame one pixel outside.
    void ExpectPagesFramed(bool framed) {
        const TRect client = Client();
        int seen = 0;
        for (int i = 0; i < doc->GetPageCount(); ++i) {
            const TRect r = PageInWindow(i);
            // Passes over pages whose left or upper frame lies outside the client, or whose third
            // row does, as those are the pixels read below.
            if (r.left - 1 < client.left || r.top - 1 < client.top || r.top + 2 >= client.bottom) continue;
            ++seen;
            const int32_t y = std::min(r.top + 2, client.bottom - 1);
            EXPECT_EQ(At(r.left, y), Px(kPageColor)) << "page " << i;
            // Without a frame the pixel beside the page must look like its neighbour further out,
            // so the check needs no knowledge of the desk colour.
            EXPECT_EQ(At(r.left - 1, y), framed ? Px(kFrame) : At(r.left - 2, y)) << "page " << i;
            EXPECT_EQ(At(r.left - 1, r.top - 1), framed ? Px(kFrame) : At(r.left - 2, y)) << "page " << i;
        }
        // If the loop passed over each page, the expectations above would never run and the test
        // would succeed without having looked at anything.
        EXPECT_GT(seen, 0);
    }

    // Adds a rectangle to a highlight pass's region while the paint runs, over pixels of the given colour.
    void HighlightDuringPaint(int pass, const TRect& rect, COLORREF under) {
        // The values are captured by copy because the hook runs later, inside Paint, when this
        // function's arguments are gone. Filling the rectangle first gives the tint a known colour
        // to work on. This relies on plainDesk, as a painted desk or page background would cover
        // the fill.
        gDuringPaint = [pass, rect, under](TDoc& d) {
            ServiceBitmap().FillRect(rect, static_cast<TColorValue>(under));
            // Swapping makes the pass's region the one AddSelectionRect adds to. The second swap
            // with the same pass puts the selection's region back, so the calls must stay in
            // pairs.
            SwapHighlightPass(d, pass);
            AddSelectionRect(d, rect);
            SwapHighlightPass(d, pass);
        };
    }

    TNoticeLog notices_;

private:
    TDocViewServices savedView_;
    TDocPaintServices savedPaint_;
    TViewServices savedQueries_;
    TOptionsScope options_;
    TColorScheme savedScheme_;
};

TEST_F(DocPaintTest, TheDeskSurroundsFramedPagesInPageLayoutView) {
    AddLines(45);  // five pages
    Paginate();
    struct Case {
        uint8_t viewMode;
        bool plainDesk;
        int32_t originX, originY;
        COLORREF desk;
        bool framed;
    } cases[] = {
        {vmPageLayout, false, 0, 0, kDesk, true},
        {vmPageLayout, false, 20, 30, kDesk, true},  // the document area starts inside the window
        {vmPageLayout, true, 0, 0, kPageColor, false},
        {vmNormal, false, 0, 0, kPageColor, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << int(c.viewMode) << " plain " << c.plainDesk << " origin "
                                        << c.originX);
        doc->ViewMode = c.viewMode;
        // The view mode changes how pages are laid out and arranged, so the pages of the case
        // before are dropped and built again.
        doc->ClearPages();
        Paginate();
        Options().plainDesk = c.plainDesk;
        gOriginX = c.originX;
        gOriginY = c.originY;
        // The fill reaches beyond the client in each case: with the origin at 20, 30 the client
        // ends at 1020, 630. The magenta left around it shows whether the paint kept within its
        // area.
        ServiceBitmap().FillRect(TRect{0, 0, 1100, 700}, static_cast<TColorValue>(kMagenta));
        Paint();
        // The corner of the client area is desk in every view (rows of pages start 10 pixels down, or 20 px).
        EXPECT_EQ(At(gOriginX + 1, gOriginY + 1), Px(c.desk));
        EXPECT_EQ(At(gOriginX + gClientWidth - 1, gOriginY + gClientHeight - 1), Px(c.desk));
        if (c.viewMode == vmPageLayout) ExpectPagesFramed(c.framed);
        // Nothing outside the client area is painted.
        if (gOriginX > 0) {
            // With the origin at 0 there is no pixel to the left of the client to look at.
            EXPECT_EQ(At(gOriginX - 1, gOriginY + 1), Px(kMagenta));
        }
        EXPECT_EQ(At(gOriginX + gClientWidth, gOriginY + 1), Px(kMagenta));
    }
}

// Every pixel of the client is painted once a full paint ends: desk or frame outside the pages, never the desk
// inside one, whether the pages in view were laid out before or the paint lays them out, wherever the view stands.
TEST_F(DocPaintTest, AFullPaintCoversTheClientWithDeskAroundThePagesAndNoDeskOnThem) {
    AddLines(45);  // five pages
    // With laidOut false the document comes to the paint without pages, so the paint has to build
    // them and still leave desk around them. The scroll of 150 cuts through the first row of
    // pages.
    struct Case {
        bool laidOut;
        int32_t originX, originY, scrollY;
    } cases[] = {
        {true, 0, 0, 0}, {true, 20, 30, 0}, {true, 0, 0, 150}, {false, 0, 0, 0}, {false, 20, 30, 150},
    };
    const TServiceBitmap& bitmap = ServiceBitmap();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "laid out " << c.laidOut << " origin " << c.originX << " scroll " << c.scrollY);
        doc->ViewMode = vmPageLayout;
        Options().plainDesk = false;
        doc->ClearPages();
        if (c.laidOut) Paginate();
        gOriginX = c.originX;
        gOriginY = c.originY;
        doc->View().ScrollY = c.scrollY;
        ServiceBitmap().FillRect(TRect{0, 0, 1100, 700}, static_cast<TColorValue>(kMagenta));
        Paint();
        // With fewer than two pages there would be no desk between pages to check.
        ASSERT_GE(doc->GetPageCount(), 2);
        // Collected after the paint, because in two of the cases the pages don't exist before it.
        std::vector<TRect> pages;
        for (int i = 0; i < doc->GetPageCount(); ++i) pages.push_back(PageInWindow(i));
        const TRect client = Client();
        int onPages = 0, wrong = 0;
        // Both loops stop after five wrong pixels. A completely wrong picture would otherwise
        // report up to 1000 x 600 failures.
        for (int32_t y = client.top; y < client.bottom && wrong < 5; ++y) {
            for (int32_t x = client.left; x < client.right && wrong < 5; ++x) {
                // Reads the bitmap's memory directly, row by row from the top. Rows are as long as
                // the bitmap is wide, which is not the client's width.
                const uint32_t pixel = bitmap.Bits()[static_cast<size_t>(y) * bitmap.Width() + x];
                bool inside = false, ring = false;
                for (const TRect& r : pages) {
                    // A page excludes its right and bottom coordinate, while the ring includes
                    // them: it reaches one pixel beyond the page on each side. The ring also
                    // covers the page itself, but it is consulted just for pixels outside the
                    // pages.
                    inside = inside || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
                    ring = ring || (x >= r.left - 1 && x <= r.right && y >= r.top - 1 && y <= r.bottom);
                }
                // On a page text may have many colours, so it is enough that the pixel is neither
                // magenta nor desk. Off the pages it must be desk exactly, or the frame colour
                // within the ring.
                const bool right = inside ? pixel != Px(kMagenta) && pixel != Px(kDesk)
                                          : pixel == Px(kDesk) || (ring && pixel == Px(kFrame));
                if (inside) ++onPages;
                if (!right) {
                    ++wrong;
                    ADD_FAILURE() << "pixel " << x << ", " << y << (inside ? " on a page" : " off the pages") << " is "
                                  << std::hex << pixel;
                }
            }
        }
        // Proves that pages were really in view. A whole page has 288 x 288 = 82,944 pixels.
        EXPECT_GT(onPages, 10000);
    }
}

TEST_F(DocPaintTest, TheSelectionTintsItsRectangleAndNothingElse) {
    Paginate();
    Options().plainDesk = true;  // the desk is the page colour and pages get no background: nothing covers it
    const TRect rect{700, 100, 760, 140};
    struct Case {
        COLORREF selection;
        COLORREF under;
        // On a light selection a grey v takes (255 - v) x 2 / 3 off each channel, stopping at 0:
        // 170 for black, so that red 153 becomes 0, and 84 for 128. On a dark selection the colour
        // below is inverted and the selection added, up to 255: for blue 50 that is 205 + 128,
        // held at 255, while red 200 gives 55.
        uint32_t expected;
    } cases[] = {
        {kSelection, RGB(255, 255, 255), Px(kSelection)},  // white turns exactly the selection colour
        {kSelection, RGB(0, 0, 0), Px(RGB(0, 201 - 170, 239 - 170))},
        {kSelection, RGB(128, 128, 128), Px(RGB(153 - 84, 201 - 84, 239 - 84))},
        {kDarkSelection, RGB(255, 255, 255), Px(kDarkSelection)},
        {kDarkSelection, RGB(0, 0, 0), Px(RGB(255, 255, 255))},  // black text turns light
        {kDarkSelection, RGB(200, 100, 50), Px(RGB(55, 155, 255))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "selection " << c.selection << " under " << c.under);
        CurrentInterfaceScheme().SetRaw(seSelection, static_cast<int32_t>(c.selection));
        ColorManager().ApplyCurrentScheme();
        HighlightDuringPaint(hpSelection, rect, c.under);
        Paint();
        // Goes one pixel beyond the rectangle on each side, so a tint that spills over its edge by
        // one pixel is noticed.
        for (int32_t y = rect.top - 1; y <= rect.bottom; ++y) {
            for (int32_t x = rect.left - 1; x <= rect.right; ++x) {
                const bool inside = x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
                ASSERT_EQ(At(x, y), inside ? c.expected : Px(kPageColor)) << x << "," << y;
            }
        }
    }
}

TEST_F(DocPaintTest, LockedRangesAreStripedAndInstancesCheckered) {
    Paginate();
    Options().plainDesk = true;
    // Each channel c of the other sets' tint: max(208, c + (255 - c) / 3).
    EXPECT_EQ(docpaint::HighlightTint(kSelection, hpLocked), RGB(208, 219, 244));
    // The selection's own colour is used unchanged. In the line above, red 153 + 102 / 3 = 187 is
    // raised to 208, green is 201 + 18 = 219 and blue is 239 + 5 = 244, with the division cut to
    // whole numbers.
    EXPECT_EQ(docpaint::HighlightTint(kSelection, hpSelection), kSelection);
    // Locked ranges get diagonal stripes, two pixels in six, the other two sets a checkerboard.
    // The scroll offsets belong to the sum: at pixel 700, 100 it is 800, and 800 % 6 = 2 is not
    // tinted, but scrolled by 3 and 7 it is 810, and 810 % 6 = 0 is.
    struct Case {
        int pass;
        int32_t scrollX, scrollY;
        bool (*tinted)(int32_t sum);  // by x + y + both scroll offsets
    } cases[] = {
        {hpLocked, 0, 0, [](int32_t s) { return s % 6 < 2; }},
        {hpLocked, 3, 7, [](int32_t s) { return s % 6 < 2; }},
        {hpInstances, 0, 0, [](int32_t s) { return s % 2 == 1; }},
        {hpFindMatches, 0, 5, [](int32_t s) { return s % 2 == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pass " << c.pass << " scroll " << c.scrollX << "," << c.scrollY);
        doc->View().ScrollX = c.scrollX;
        doc->View().ScrollY = c.scrollY;
        const TRect rect{700, 100, 730, 124};
        // The rectangle is filled with white, and white takes the tint's colour exactly, so two
        // colours are enough to describe the expected pattern.
        HighlightDuringPaint(c.pass, rect, kPageColor);
        Paint();
        const uint32_t tint = Px(docpaint::HighlightTint(kSelection, c.pass));
        for (int32_t y = rect.top; y < rect.bottom; ++y)
            for (int32_t x = rect.left; x < rect.right; ++x)
                ASSERT_EQ(At(x, y), c.tinted(x + y + c.scrollX + c.scrollY) ? tint : Px(kPageColor)) << x << "," << y;
    }
}

TEST_F(DocPaintTest, StripesStayOnTheDocumentWhileItScrolls) {
    Paginate();
    Options().plainDesk = true;
    // The same document pixels before and after a scroll of 7 pixels: stripes on the same ones.
    std::set<std::pair<int32_t, int32_t>> before, after;
    for (int32_t scroll : {0, 7}) {
        doc->View().ScrollY = scroll;
        // The rectangle moves up with the document, so both rounds cover the same document pixels.
        const TRect rect{700, 100 - scroll, 760, 160 - scroll};
        HighlightDuringPaint(hpLocked, rect, kPageColor);
        Paint();
        auto& tinted = scroll == 0 ? before : after;
        // Stored with the scroll added back, as a position in the document. The two sets can then
        // be compared directly.
        for (int32_t y = rect.top; y < rect.bottom; ++y)
            for (int32_t x = rect.left; x < rect.right; ++x)
                if (At(x, y) != Px(kPageColor)) tinted.emplace(x, y + scroll);
    }
    // Two of any six neighbouring pixels in a row are tinted, and 60 is a multiple of 6, so
    // exactly a third is: 1200 pixels. The count also keeps two empty sets from passing as equal.
    EXPECT_EQ(before.size(), 60u * 60u / 3u);
    EXPECT_EQ(before, after);
}

TEST_F(DocPaintTest, SpotlightDimsEverythingOutsideItsBand) {
    AddLines(12);
    doc->Spotlight = 1;
    Options().plainDesk = true;
    struct Case {
        uint8_t viewMode;
        uint32_t flags;
        // The grey that white turns into outside the band. 765 is the sum of white's three
        // channels, and at level n the result is (6 - n) x 765 / 18, cut to a whole number: 5 x
        // 765 / 18 = 212.5 gives 212 at level 1. The level is chosen by a bit, 0x02 for 1, 0x08
        // for 3 and 0x10 for 4.
        uint32_t dimmedWhite;
    } cases[] = {
        {vmNormal, 0x10, 85},   // level 4: (6 - 4) x 765 / 18
        {vmNormal, 0x02, 212},  // level 1
        {vmPageLayout, 0x10, 85},
        {vmPageLayout, 0x08, 127},  // level 3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << int(c.viewMode) << " flags " << c.flags);
        doc->ViewMode = c.viewMode;
        doc->ClearPages();
        Paginate();
        Options().spotlightFlags = c.flags;
        const TPar* par = doc->GetPar(4);
        // The paint keeps this range because SetUp removed the getSpotlightRange answer. It is set
        // after Paginate, and the line read below comes from the same layout.
        SetDocRange(4, 0, 4, par->GetCharCount(), doc->SpotlightRange);
        Paint();
        const TLine& line = *par->GetLine(0);
        // The band reaches one pixel above and one below the line. Bottom is the first row outside
        // it, so bottom - 1 is still bright and bottom is dimmed.
        const int32_t top = LineTop(line) - 1, bottom = LineTop(line) + line.GetPixelHeight() + 1;
        int32_t left = 0, right = gClientWidth;
        if (c.viewMode == vmPageLayout) {
            const TBox* body = line.Box->GetBodyBox();
            // In page layout the band is as wide as the body box that holds the line, moved by the
            // horizontal scroll. The origin is 0 in this test and is left out.
            left = body->PointToView(TPoint32{0, 0}).x - doc->View().ScrollX;
            right = left + body->ViewBounds.Width();
            EXPECT_EQ(At(left - 1, top), Grey(c.dimmedWhite));
            EXPECT_EQ(At(right, bottom - 1), Grey(c.dimmedWhite));
        }
        // In normal view the band spans the window.
        EXPECT_EQ(At(left, top), Px(kPageColor));
        EXPECT_EQ(At(right - 1, bottom - 1), Px(kPageColor));
        EXPECT_EQ(At(left, top - 1), Grey(c.dimmedWhite));
        EXPECT_EQ(At(right - 1, bottom), Grey(c.dimmedWhite));
        // The far corner is desk, so the dimming covers the area outside the pages as well.
        EXPECT_EQ(At(gClientWidth - 1, gClientHeight - 1), Grey(c.dimmedWhite));
    }
}

TEST_F(DocPaintTest, BlurSmearsADarkPixelOverFivePixelsEachSide) {
    AddLines(12);
    doc->Spotlight = 1;
    doc->ViewMode = vmNormal;
    Options().plainDesk = true;
    // Bit 0x01 adds the blur to the level given by 0x10.
    Options().spotlightFlags = 0x11;  // level 4 with blur
    Paginate();
    SetDocRange(4, 0, 4, doc->GetPar(4)->GetCharCount(), doc->SpotlightRange);
    // Below the band and 100 pixels from the right edge, so neither the band nor the rule for the
    // client's edge touches the smear.
    const int32_t x0 = 900, y0 = gClientHeight - 20;
    // The dot is drawn before the dimming runs. With plainDesk on and normal view no background
    // covers it in between.
    gDuringPaint = [&](TDoc&) { ServiceBitmap().PutPixel(x0, y0, 0); };
    Paint();
    // Eleven pixels in the sum: one black of them takes 765 x 2 / 198 off the grey.
    for (int32_t dx = -7; dx <= 7; ++dx) EXPECT_EQ(At(x0 + dx, y0), Grey(dx >= -5 && dx <= 5 ? 77 : 85)) << dx;
    // At the client's edge the positions beyond count as white.
    EXPECT_EQ(At(gClientWidth - 1, y0), Grey(85));
}

TEST_F(DocPaintTest, CentringTheSpotlightScrollsAndPaintsAgain) {
    AddLines(45);
    doc->Spotlight = 1;
    Options().spotlightFlags = 0x50;  // level 4, centred
    Paginate();
    SetDocRange(30, 0, 30, doc->GetPar(30)->GetCharCount(), doc->SpotlightRange);
    // The request for centring is this state flag together with bit 0x40 of the options.
    doc->SetStateFlag(sfCentreSpotlight, true);
    int paints = 0;
    gDuringPaint = [&](TDoc&) { ++paints; };
    Paint();
    // The hook counts the passes: the first finds the new scroll position, the second paints the
    // document there.
    EXPECT_EQ(paints, 2);
    // The flag is used up by the paint. If it stayed set, later paints would pull the view back to
    // the spotlight after the user has scrolled away.
    EXPECT_FALSE(doc->GetStateFlag(sfCentreSpotlight));
    const TLine& line = *doc->GetPar(30)->GetLine(0);
    const int32_t centre = (2 * LineTop(line) + line.GetPixelHeight()) / 2;
    // One pixel of tolerance, since halving an odd height can round either way.
    EXPECT_NEAR(centre, gClientHeight / 2, 1);
}

TEST_F(DocPaintTest, TheEditedWrapPolygonOfTheSelectedShapeShowsItsVertices) {
    // A colour that nothing else in this test's scheme uses, so finding it at a vertex means a
    // handle was drawn.
    constexpr COLORREF kAutoText = RGB(10, 200, 10);
    CurrentInterfaceScheme().SetRaw(seAutoText, static_cast<int32_t>(kAutoText));
    ColorManager().ApplyCurrentScheme();
    Options().plainDesk = true;
    // An origin other than 0 shows that the handles move with the client area. Without it,
    // forgetting the origin would go unnoticed.
    gOriginX = 12;
    gOriginY = 8;
    AddLines(2);
    TPar* anchored = nullptr;
    TShape* shape = AddFloatingShape("ab ", "cd{2}", TRect{0, 0, 1400, 700}, lkTight, anchored);
    auto* other = new TShape(doc.get());
    doc->AddShape(other);
    Paginate();
    ASSERT_TRUE(shape->IsPlaced());
    std::vector<TPoint32> points;
    shape->GetWrapPolygonPoints(points);
    ASSERT_EQ(points.size(), 5u);  // the default square, closed
    // Handles appear when the shape is both the active one and the single selected one. The other
    // two rows take away one condition each.
    struct Case {
        bool edited;
        bool alone;  // the one selected shape
        bool handles;
    } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "edited " << c.edited << " alone " << c.alone);
        doc->SelectedShapes.Clear();
        doc->SelectedShapes.Add(shape);
        if (!c.alone) doc->SelectedShapes.Add(other);
        doc->ActiveShape = c.edited ? shape : nullptr;
        Paint();
        // A handle of 8 pixels on each vertex but the closing one: one frame in the page colour, then the fill.
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            // The points are in the view's coordinates. The view is not scrolled here, so adding
            // the origin is enough.
            const int32_t x = points[i].x + gOriginX, y = points[i].y + gOriginY;
            EXPECT_EQ(At(x, y) == Px(kAutoText), c.handles) << "vertex " << i;
            if (c.handles) {
                // The handle covers x - 4 to x + 3. Its outermost pixels, at -4 and +3, are the
                // frame, and the fill runs from -3 to +2, which is why the last probe is at -3,
                // +2.
                EXPECT_EQ(At(x - 4, y - 4), Px(kPageColor)) << "vertex " << i;
                EXPECT_EQ(At(x + 3, y + 3), Px(kPageColor)) << "vertex " << i;
                EXPECT_EQ(At(x - 3, y + 2), Px(kAutoText)) << "vertex " << i;
            }
        }
    }
    // Leaves neither a selected nor an active shape behind for the teardown of the document.
    doc->SelectedShapes.Clear();
    doc->ActiveShape = nullptr;
}

TEST_F(DocPaintTest, TheBitmapReachesTheTargetWithinTheInvalidRegion) {
    Paginate();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = gClientWidth;
    // A negative height makes the rows run from the top down, which targetAt relies on when it
    // takes y * width + x as the position.
    info.bmiHeader.biHeight = -gClientHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC target = CreateCompatibleDC(nullptr);
    HBITMAP dib = CreateDIBSection(target, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    HGDIOBJ old = SelectObject(target, dib);
    auto targetAt = [&](int32_t x, int32_t y) {
        // GDI may hold drawing calls back in a batch, so they are flushed before the memory is
        // read directly. The mask drops the fourth byte, which carries no colour.
        GdiFlush();
        return static_cast<const uint32_t*>(bits)[y * gClientWidth + x] & 0xFFFFFF;
    };
    struct Case {
        TRect invalid;  // empty: none
        bool printing;
        TPoint32 probe;
        uint32_t expected;
    } cases[] = {
        {TRect{}, false, {5, 5}, Px(kDesk)},
        {TRect{}, false, {995, 595}, Px(kDesk)},
        {TRect{0, 0, 50, 50}, false, {20, 20}, Px(kDesk)},
        {TRect{0, 0, 50, 50}, false, {60, 20}, Px(kMagenta)},  // outside the invalid region: left alone
        {TRect{}, true, {5, 5}, Px(kDesk)},                    // printing fills with the palette's brushes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "probe " << c.probe.x << "," << c.probe.y << " printing " << c.printing);
        // The target is filled again for each case, so a pixel painted by the case before can't
        // pass for one painted now.
        const RECT all{0, 0, gClientWidth, gClientHeight};
        HBRUSH magenta = CreateSolidBrush(kMagenta);
        FillRect(target, &all, magenta);
        DeleteObject(magenta);
        // Right is above 0 just in the rows that give a rectangle. The region is handed over to
        // the view: the paint uses it up, as the check for null below shows, so the test must not
        // delete it.
        if (c.invalid.right > 0)
            doc->View().Regions.Invalid =
                CreateRectRgn(c.invalid.left, c.invalid.top, c.invalid.right, c.invalid.bottom);
        doc->Printing = c.printing ? 1 : 0;
        PaintDoc(*doc, target, nullptr);
        doc->Printing = 0;
        EXPECT_EQ(targetAt(c.probe.x, c.probe.y), c.expected);
        EXPECT_EQ(doc->View().Regions.Invalid, nullptr);
        // The target keeps no clip region of the paint.
        HRGN clip = CreateRectRgn(0, 0, 0, 0);
        // GetClipRgn answers 0 when the context has no clip region, and it needs an existing
        // region to write to. A clip left behind would cut off whatever the caller draws next.
        EXPECT_EQ(GetClipRgn(target, clip), 0);
        DeleteObject(clip);
    }
    // Printing frames the page on the target itself.
    doc->Printing = 1;
    PaintDoc(*doc, target, nullptr);
    doc->Printing = 0;
    const TRect page = PageInWindow(0);
    EXPECT_EQ(targetAt(page.left - 1, page.top + 5), Px(kFrame));
    EXPECT_EQ(targetAt(page.left + 5, page.top + 5), Px(kPageColor));
    // A bitmap can't be deleted while it is selected into a context, so the old one goes back
    // first.
    SelectObject(target, old);
    DeleteObject(dib);
    DeleteDC(target);
}

TEST_F(DocPaintTest, APaintAskedForDuringAnotherIsScheduledWithItsArea) {
    Paginate();
    auto other = std::make_unique<TDoc>(true);
    int outer = 0;
    // Asks for a paint in three ways while one is running: for the same document, for another one,
    // and through RepaintDoc. None may paint at once, because the service bitmap and the state of
    // the running paint are shared.
    gDuringPaint = [&](TDoc& d) {
        ++outer;
        EXPECT_TRUE(DocPaintInProgress());
        PaintDoc(d, nullptr, nullptr);       // the document being painted
        PaintDoc(*other, nullptr, nullptr);  // another one
        RepaintDoc(d);
    };
    Paint();
    // RepaintIfDue below paints for real, and with the hook still in place it would ask for new
    // repaints and leave the document pending.
    gDuringPaint = nullptr;
    // A nested paint of either document would have come through the hook again and raised the
    // count.
    EXPECT_EQ(outer, 1);  // nothing nested
    EXPECT_FALSE(DocPaintInProgress());
    // Both documents must remember the request, each with an invalid region the size of the whole
    // client, 1000 x 600, and be due at once.
    for (TDoc* d : {doc.get(), other.get()}) {
        const TDocView& view = d->View();
        EXPECT_TRUE(view.RepaintPending);
        EXPECT_TRUE(IsRepaintDue(*d, GetTickCount()));
        ASSERT_NE(view.Regions.Invalid, nullptr);
        RECT box;
        GetRgnBox(view.Regions.Invalid, &box);
        EXPECT_EQ(box.right - box.left, gClientWidth);
        EXPECT_EQ(box.bottom - box.top, gClientHeight);
    }
    // The idle handler paints it, which uses up the region.
    EXPECT_TRUE(RepaintIfDue(*doc, GetTickCount()));
    EXPECT_FALSE(doc->View().RepaintPending);
    EXPECT_EQ(doc->View().Regions.Invalid, nullptr);
    // With the request used up there is nothing left to paint, and a second call says so.
    EXPECT_FALSE(RepaintIfDue(*doc, GetTickCount()));
}

TEST_F(DocPaintTest, AScheduledRepaintIsDueAfterItsDelay) {
    struct Case {
        int32_t delay;
        int32_t tickOffset;  // from the tick at scheduling
        bool due;
    } cases[] = {
        {0, 0, true}, {200, 0, false}, {200, 199, false}, {200, 200, true}, {200, 5000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << " tick +" << c.tickOffset);
        // Read before scheduling, so the due time is now + delay or slightly later.
        const uint32_t now = GetTickCount();
        ScheduleDocRepaint(*doc, c.delay);
        // Scheduling may read a tick one later than now.
        const uint32_t tick = now + static_cast<uint32_t>(c.tickOffset) + (c.due ? 1u : 0u);
        // If scheduling reads now + 1, a delay of 200 ends at now + 201, so the cases that expect
        // true look one tick later. The others need no allowance, as a later start only makes them
        // less due.
        EXPECT_EQ(IsRepaintDue(*doc, tick), c.due);
        // Removes the request, so the next case starts without one pending.
        doc->View().RepaintPending = 0;
    }
    // Without a delay any tick will do, whatever the wrap-round.
    ScheduleDocRepaint(*doc, 0);
    // Tick counts are unsigned and wrap round, and an ordinary comparison with the time of
    // scheduling would refuse about half of these values.
    for (uint32_t tick : {0u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) EXPECT_TRUE(IsRepaintDue(*doc, tick)) << tick;
    // Nothing is due while painting is held.
    Answers<TModelLayoutServices>().setPaintingHeld(true);
    EXPECT_FALSE(IsRepaintDue(*doc, GetTickCount()));
    Answers<TModelLayoutServices>().setPaintingHeld(false);
    // Holding only postpones: the request made before is still there once painting is released.
    EXPECT_TRUE(IsRepaintDue(*doc, GetTickCount()));
}

TEST_F(DocPaintTest, RepaintPaintsAndRepaintsTheRulersUnlessHeld) {
    Paginate();
    Answers<TModelLayoutServices>().setPaintingHeld(true);
    RepaintDoc(*doc);
    Answers<TModelLayoutServices>().setPaintingHeld(false);
    // While held, RepaintDoc neither paints nor sends the notice that has the rulers repainted.
    EXPECT_FALSE(doc->View().PaintedOnce);
    EXPECT_EQ(notices_.Count(rcRepaint), 0);
    RepaintDoc(*doc);
    EXPECT_TRUE(doc->View().PaintedOnce);
    EXPECT_EQ(notices_.Count(rcRepaint), 1);
    // With KeepRulers set the notice is not sent, so the count stays at 1.
    doc->View().KeepRulers = 1;
    RepaintDoc(*doc);
    EXPECT_EQ(notices_.Count(rcRepaint), 1);
}

TEST_F(DocPaintTest, ReformatAllLaysTheDocumentOutAgainAndPaints) {
    AddLines(20);
    Paginate();
    const int32_t pages = doc->GetPageCount();
    Answers<TModelLayoutServices>().reformatAll(*doc);
    // The same content on the same page size must give the same number of pages, so lines neither
    // vanish nor appear twice in the new layout.
    EXPECT_EQ(doc->GetPageCount(), pages);
    EXPECT_TRUE(doc->GetPar(0)->IsPlaced());
    EXPECT_TRUE(doc->View().PaintedOnce);
    // One notice for the whole operation, although it both lays out and paints.
    EXPECT_EQ(notices_.Count(rcRepaint), 1);
}

// The live GDI objects are counted (Wine's GetGuiResources answers 0, so LiveGdiObjects reads the handle table),
// and the regions each paint made are checked to be gone.
TEST_F(DocPaintTest, ManyPaintsLeaveNoGdiObjectsBehind) {
    AddLines(30);
    Paginate();
    // STATIC is a window class Windows provides, so none has to be registered. The window is
    // created without WS_VISIBLE and stays hidden.
    gWindow = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, gClientWidth, gClientHeight, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(gWindow, nullptr);
    TPooledFragment ranges;
    SetDocRange(3, 0, 3, 2, *ranges->GetRange(0));
    std::vector<HGDIOBJ> made;
    // Notes the region handles that exist in the middle of a paint, so that each can be looked up
    // afterwards. Null entries are left out, as not each paint has an invalid or a partial region.
    gDuringPaint = [&made](TDoc& d) {
        const TDocView::TPaintRegions& regions = d.View().Regions;
        for (HRGN r : {regions.Invalid, regions.Selection, regions.Alternate[0], regions.Alternate[1],
                       regions.Alternate[2], regions.Partial})
            if (r) made.push_back(r);
        // Gives the selection and the instances something to paint, so the code that uses their
        // regions runs too. The two swaps enclose the second rectangle and restore the order.
        AddSelectionRect(d, TRect{700, 100, 760, 140});
        SwapHighlightPass(d, hpInstances);
        AddSelectionRect(d, TRect{700, 200, 760, 240});
        SwapHighlightPass(d, hpInstances);
    };
    // Varies four things with periods 7, 5, 3 and 2. These share no factor, so each combination
    // comes up once in 210 rounds, and 1000 rounds go through them at least four times.
    auto paintRound = [&](int i) {
        doc->View().HighlightStep = i % 7;
        doc->Spotlight = i % 5 == 4 ? 1 : 0;
        if (i % 3 == 2) doc->View().Regions.Invalid = CreateRectRgn(0, 0, 300, 200);
        PaintDoc(*doc, nullptr, i % 2 ? ranges.get() : nullptr);
    };
    for (int i = 0; i < 7; ++i) paintRound(i);  // the palette's brushes are made on first use
    const size_t before = painttest::LiveGdiObjects();
    // Drops the handles of the seven warm-up rounds, so the count below is for the 1000 measured
    // ones alone.
    made.clear();
    for (int i = 0; i < 1000; ++i) paintRound(i);
    // An equal count shows that nothing piles up, whatever kind of object it is. One object lost
    // per paint would show as 1000 more.
    EXPECT_EQ(painttest::LiveGdiObjects(), before);
    // At least five regions a paint, which proves that the hook really saw them and that the check
    // below is not made on an empty list.
    EXPECT_GE(made.size(), 5000u);
    int alive = 0;
    // GetObjectType answers 0 for a handle that no longer names an object.
    for (HGDIOBJ object : made) alive += GetObjectType(object) != 0;
    EXPECT_EQ(alive, 0);
    // The last round, 999, leaves the spotlight on, because 999 % 5 = 4.
    doc->Spotlight = 0;
    DestroyWindow(gWindow);
    gWindow = nullptr;
}

TEST_F(DocPaintTest, EmptyDocumentsAndExtremeZoomsPaintSafely) {
    struct Case {
        int lines;
        int32_t zoom;
        uint8_t viewMode;
    } cases[] = {
        {0, 100, vmPageLayout},  {0, 100, vmNormal}, {20, 10, vmPageLayout},
        {20, 500, vmPageLayout}, {20, 10, vmNormal}, {20, 500, vmNormal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lines << " lines at " << c.zoom << " %, view " << int(c.viewMode));
        // Replaces the fixture's document, so neither pages nor view state are carried from one
        // case to the next. The page size has to be set again for the new document.
        doc = std::make_unique<TDoc>(true);
        SetPage(Section(0));
        doc->ViewMode = c.viewMode;
        for (int i = 0; i < c.lines; ++i) Add(pagetest::Words(3));
        doc->SetZoom(c.zoom);
        doc->RebuildSectionIndex();
        // The sections' pixel sizes depend on the zoom and on the section index, so they are
        // brought up to date after both and before the paint lays out pages with them.
        doc->UpdateSectionPixelMetrics();
        doc->ClearPages();
        // Set to 0 right before the paint, so refreshes caused by building the document are not
        // counted.
        notices_.refreshesNow = 0;
        Paint();  // paginates as far as the window shows
        // Holds for the cases without lines too: an empty document still has a page.
        ASSERT_GE(doc->GetPageCount(), 1);
        EXPECT_EQ(notices_.refreshesNow, 1);  // the page count changed
        // At 500 % a page is 288 x 5 = 1440 pixels wide and high, more than the 1000 x 600 client,
        // so the frame is checked at up to 100 %.
        if (c.viewMode == vmPageLayout && c.zoom <= 100) ExpectPagesFramed(true);
        // The second paint finds the pages already built, which is another path than the first one
        // took.
        Paint();
        EXPECT_EQ(doc->View().Regions.Invalid, nullptr);
        EXPECT_TRUE(doc->View().PaintedOnce);
    }
}

}  // namespace

}  // namespace docpainttest
