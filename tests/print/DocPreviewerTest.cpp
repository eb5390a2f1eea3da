// The previewer: a document file read into a private document and its first page painted into a bitmap; the
// bitmap's size, what is painted where, a second load, a failed load and the cipher of a reading under way.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "formats/FormatsTestSupport.h"
#include "formats/RtfReaderSupport.h"
#include "document/colors/ColorManager.h"
#include "document/colors/ColorScheme.h"
#include "document/Doc.h"
#include "formats/DocDialogs.h"
#include "formats/DocSave.h"
#include "foundation/numbers/Units.h"
#include "foundation/streams/EncryptionManager.h"
#include "framework/forms/CurrentScreen.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/GraphicsTestSupport.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"
#include "print/DocPreviewer.h"

using formatstest::TTempFile;

namespace {

// One page of the given size (twips), 1 inch margins, a line of W's at the top of the text.
std::string PageRtf(int32_t width, int32_t height, const std::string& text = "WWWWWWWWWW") {
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\paperw" + std::to_string(width) + "\\paperh" +
           std::to_string(height) + "\\margl1440\\margr1440\\margt1440\\margb1440\\fs48 " + text + "\\par}";
}

// The screen the bitmap is measured against, put back afterwards.
class TScreenScope {
public:
    TScreenScope(int32_t width, int32_t height) : origin_(ScreenOrigin()) { SetCurrentScreen(origin_, width, height); }
    ~TScreenScope() { SetCurrentScreen(origin_, 0, 0); }

private:
    TPoint32 origin_;
};

bool IsDark(uint32_t color) {
    return GetRValue(color) < 100 && GetGValue(color) < 100 && GetBValue(color) < 100;
}

// Whether a rectangle of the bitmap holds a dark pixel (sampled every second pixel).
bool HasDarkPixel(TBitmap& bitmap, int left, int top, int right, int bottom) {
    for (int y = top; y < bottom; y += 2)
        for (int x = left; x < right; x += 2)
            if (IsDark(PixelOf(bitmap, x, y))) return true;
    return false;
}

}  // namespace

TEST(DocPreviewer, WithoutFitTheBitmapHoldsThePageAt100PercentAndAtLeastTheScreen) {
    TScreenScope screen(1920, 1080);
    struct TCase {
        int32_t width, height;
    };
    const TCase cases[] = {
        {12240, 15840},  // Letter: smaller than the screen
        {12240, 31680},  // 22 in tall: taller than the screen
        {31680, 12240},  // 22 in wide
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        TTempFile file(PageRtf(c.width, c.height), ".rtf");
        TDocPreviewer previewer;
        ASSERT_TRUE(previewer.LoadDocument(file.Path()));
        TBitmap bitmap;
        bitmap.SetSize(10, 10);
        previewer.RenderFirstPage(bitmap, false);
        EXPECT_EQ(std::max(1920, TwipsToPixels(c.width) + 20), bitmap.GetWidth());
        EXPECT_EQ(std::max(1080, TwipsToPixels(c.height) + 20), bitmap.GetHeight());
        EXPECT_EQ(100, previewer.Doc->zoom);
    }
}

TEST(DocPreviewer, ThePageIsPaintedWithItsTextOnTheDesk) {
    TScreenScope screen(1920, 1080);
    TTempFile file(PageRtf(12240, 15840), ".rtf");
    TDocPreviewer previewer;
    ASSERT_TRUE(previewer.LoadDocument(file.Path()));
    TBitmap bitmap;
    previewer.RenderFirstPage(bitmap, false);
    ASSERT_GE(previewer.Doc->GetPageCount(), 1);
    const TRect page = previewer.Doc->GetPage(0)->ViewBounds;
    EXPECT_EQ(TwipsToPixels(12240), page.right - page.left);
    const int inch = TwipsToPixels(1440);
    // The text's line at the top margin; the bottom margin and the desk beside the page hold nothing.
    EXPECT_TRUE(HasDarkPixel(bitmap, page.left + inch, page.top + inch, page.right - inch, page.top + 2 * inch));
    EXPECT_FALSE(HasDarkPixel(bitmap, page.left + inch, page.bottom - inch, page.right - inch, page.bottom - 2));
    const uint32_t desk = ColorManager().CurrentPalette().Color(seInterpageSpace) & 0xFFFFFF;
    const uint32_t paper = ColorManager().CurrentPalette().Color(sePageBackground) & 0xFFFFFF;
    EXPECT_EQ(desk, PixelOf(bitmap, page.right + 200, page.top + 100) & 0xFFFFFF);
    EXPECT_EQ(paper, PixelOf(bitmap, page.left + inch / 2, page.bottom - inch / 2) & 0xFFFFFF);
}

TEST(DocPreviewer, WithFitTheBitmapKeepsItsSizeAndTheTextWidthFillsIt) {
    TTempFile file(PageRtf(12240, 15840), ".rtf");
    TDocPreviewer previewer;
    ASSERT_TRUE(previewer.LoadDocument(file.Path()));
    TBitmap bitmap;
    bitmap.SetSize(400, 300);
    previewer.RenderFirstPage(bitmap, true);
    EXPECT_EQ(400, bitmap.GetWidth());
    EXPECT_EQ(300, bitmap.GetHeight());
    // 6.5 in of text in 400 - 40 pixels.
    EXPECT_EQ(MulDiv(360, 100, TwipsToPixels(12240 - 2 * 1440)), previewer.Doc->zoom);
    EXPECT_EQ(2, previewer.Doc->ZoomMode);
    const TRect page = previewer.Doc->GetPage(0)->ViewBounds;
    EXPECT_TRUE(HasDarkPixel(bitmap, page.left, page.top, std::min(page.right, 400), std::min(page.bottom, 300)));
}

TEST(DocPreviewer, ASecondLoadReplacesTheFirstAndAFailedOneLeavesNoDocument) {
    TTempFile first(PageRtf(12240, 15840, "First"), ".rtf");
    TTempFile second(PageRtf(12240, 15840, "Second"), ".rtf");
    formatstest::TMessageCapture messages;
    TDocPreviewer previewer;
    ASSERT_TRUE(previewer.LoadDocument(first.Path()));
    ASSERT_TRUE(previewer.LoadDocument(second.Path()));
    const std::string text = rtftest::MainText(*previewer.Doc);
    EXPECT_EQ(0u, text.find("Second")) << text;
    EXPECT_TRUE(previewer.Loaded());

    EXPECT_FALSE(previewer.LoadDocument(first.Path() + ".missing"));
    EXPECT_FALSE(previewer.Loaded());
    EXPECT_EQ(nullptr, previewer.Doc);
    TBitmap bitmap;
    bitmap.SetSize(50, 40);
    previewer.RenderFirstPage(bitmap, false);  // nothing loaded: nothing painted, nothing resized
    EXPECT_EQ(50, bitmap.GetWidth());
}

namespace {

struct TPassword {
    static inline std::string typed;
    static bool Ask(const std::string&, std::string& password) {
        password = typed;
        return !typed.empty();
    }
};

std::string Bytes(const TCipherBlock& b) {
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}
std::string CipherState() {
    const TEncryptionManager& m = GetEncryptionManager();
    const TPC1State& a = m.StateA();
    const TPC1State& b = m.StateB();
    return std::string(reinterpret_cast<const char*>(a.Key), 16) + std::to_string(a.Si) + "/" +
           std::to_string(a.X1a2) + std::string(reinterpret_cast<const char*>(b.Key), 16) + std::to_string(b.Si) +
           "/" + std::to_string(b.X1a2) + Bytes(m.Checksum());
}

}  // namespace

TEST(DocPreviewer, PreviewingAnEncryptedFileLeavesAReadingUnderWayUndisturbed) {
    // An encrypted file to preview.
    TTempFile file("", ".vrq");
    {
        auto read = rtftest::ReadRtfText("{\\rtf1\\ansi Secret\\par}");
        ASSERT_TRUE(read.Ok);
        read.Doc->FileName = file.Path();
        read.Doc->Password = GetEncryptionManager().ProtectString("preview");
        read.Doc->SetModified(true);
        TDocSavingOptions options;
        options.FormatId = ffEncrypted;
        read.Doc->GetWholeRange(options.Range);
        ASSERT_EQ(0, read.Doc->Save(options));
    }
    // Another document's reading half way: its keys set up and some bytes deciphered.
    uint8_t header[kEncryptedHeaderSize] = {};
    GetEncryptionManager().BeginEncryption(header, "other", false);
    GetEncryptionManager().BeginDecryption(header, "other");
    uint8_t block[37] = {1, 2, 3};
    GetEncryptionManager().DecryptBuffer(block, sizeof(block));
    const std::string before = CipherState();

    TPassword::typed = "preview";
    TDocDialogServices dialogs;
    dialogs.askOpenPassword = TPassword::Ask;
    TSeamScope<TDocDialogServices> scope(dialogs);
    TDocPreviewer previewer;
    ASSERT_TRUE(previewer.LoadDocument(file.Path()));
    EXPECT_EQ(0u, rtftest::MainText(*previewer.Doc).find("Secret"));
    EXPECT_EQ(before, CipherState());

    // A wrong password given up on: the state is put back as well.
    TPassword::typed.clear();
    formatstest::TMessageCapture messages;
    EXPECT_FALSE(previewer.LoadDocument(file.Path()));
    EXPECT_EQ(before, CipherState());
}

namespace {

// pages pages of the size, each a line of W's (the text's first page also "First").
std::string PagesRtf(int32_t pages) {
    std::string body = "First WWWWWWWW";
    for (int32_t i = 1; i < pages; ++i) body += "\\par\\page WWWWWWWWWW";
    return PageRtf(12240, 15840, body);
}

}  // namespace

// The page view of the preview panel: the first page whole in the area, centred, its text painted; only the pages
// the area reaches are laid out, and scrolling lays out what it comes to.
TEST(DocPreviewer, ThePageViewShowsTheFirstPageWholeAndLaysOutOnlyWhatItShows) {
    TTempFile file(PagesRtf(60), ".rtf");
    TDocPreviewer previewer;
    ASSERT_TRUE(previewer.LoadDocument(file.Path()));
    TBitmap bitmap;
    bitmap.SetSize(300, 400);
    previewer.PreparePageView(300, 400);
    // Whole page: Letter (8.5 x 11 in) is wider for its height than the 280 x 380 pixels inside the gaps, so the
    // width decides; at the height's 36 % the page would be 294 pixels wide.
    EXPECT_EQ(MulDiv(300 - 20, 100, TwipsToPixels(12240)), previewer.Doc->zoom);
    EXPECT_LT(MulDiv(300 - 20, 100, TwipsToPixels(12240)), MulDiv(400 - 20, 100, TwipsToPixels(15840)));
    HDC dc = bitmap.GetCanvas()->RequireHandle();
    EXPECT_EQ(0, previewer.PaintPageView(dc, 0, 0, 300, 400, 0));
    EXPECT_LT(previewer.Doc->GetPageCount(), 10);  // not the 60 pages of the document
    const TRect page = previewer.Doc->GetPage(0)->ViewBounds;
    const int32_t width = page.right - page.left, height = page.bottom - page.top;
    const int32_t left = (300 - width) / 2, top = 10;
    const uint32_t desk = ColorManager().CurrentPalette().Color(seInterpageSpace) & 0xFFFFFF;
    const uint32_t paper = ColorManager().CurrentPalette().Color(sePageBackground) & 0xFFFFFF;
    EXPECT_EQ(desk, PixelOf(bitmap, 2, 2) & 0xFFFFFF);
    EXPECT_EQ(paper, PixelOf(bitmap, left + 3, top + height - 3) & 0xFFFFFF);
    const int margin = MulDiv(TwipsToPixels(1440), previewer.Doc->zoom, 100);
    EXPECT_TRUE(HasDarkPixel(bitmap, left + margin, top + margin, left + width - margin, top + 2 * margin));
    // Scrolled past the first page, the next one is the first shown, and the limit grows as pages are laid out.
    EXPECT_EQ(1, previewer.PaintPageView(dc, 0, 0, 300, 400, height + 15));
    EXPECT_GT(previewer.PageViewScrollLimit(400), 0);
    // Without a dc nothing is painted, but the pages the area reaches are laid out.
    const int32_t before = previewer.Doc->GetPageCount();
    EXPECT_GE(previewer.PaintPageView(nullptr, 0, 0, 300, 400, 20 * (height + 10)), 10);
    EXPECT_GT(previewer.Doc->GetPageCount(), before);
    // At a fixed zoom (the document viewer) the zoom is kept.
    previewer.PreparePageView(1000, 700, 100);
    EXPECT_EQ(100, previewer.Doc->zoom);
}

TEST(DocPreviewer, ThePageViewOfNothingPaintsTheDeskOnly) {
    TDocPreviewer previewer;
    TBitmap bitmap;
    bitmap.SetSize(50, 40);
    previewer.PreparePageView(50, 40);
    EXPECT_EQ(-1, previewer.PaintPageView(bitmap.GetCanvas()->RequireHandle(), 0, 0, 50, 40, 0));
    EXPECT_EQ(0, previewer.PageViewScrollLimit(40));
}
