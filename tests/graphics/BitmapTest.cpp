// TBitmap: sharing and copy-on-write, pixel formats, size, scan lines, palettes, handle kinds,
// transparency and masks, and the bound on memory contexts.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "GraphicsTestSupport.h"
#include "foundation/runtime/Errors.h"
#include "foundation/List.h"
#include "graphics/Bitmap.h"
#include "graphics/BitmapCanvas.h"
#include "graphics/Canvas.h"
#include "graphics/GraphicsErrors.h"
#include "graphics/GraphicsUnit.h"

namespace {

// Colours here are COLORREF values with red in the low byte, so 0x0000FF is red and 0xFF0000 is
// blue.
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0xFF0000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

// Red, green / blue, white in the four quadrants of a 4x4 bitmap.
void MakeQuadrants(TBitmap& b) {
    // The whole bitmap starts red, so only three quadrants need painting. Later tests also count
    // on the result being a 24-bit DIB with rows of 12 bytes.
    MakeFilled(b, 4, 4, kRed);
    TCanvas* c = b.GetCanvas();
    c->Brush().SetColor(static_cast<TColorValue>(kGreen));
    // Right and bottom edges are exclusive: this covers columns 2 and 3 of rows 0 and 1, and
    // leaves the top-left quadrant red.
    c->FillRect(TRect{2, 0, 4, 2});
    c->Brush().SetColor(static_cast<TColorValue>(kBlue));
    c->FillRect(TRect{0, 2, 2, 4});
    c->Brush().SetColor(static_cast<TColorValue>(kWhite));
    c->FillRect(TRect{2, 2, 4, 4});
}

// Samples one outer corner of each quadrant, so it still holds after the bitmap has grown to the
// right or downwards.
void ExpectQuadrants(TBitmap& b, const char* what) {
    EXPECT_EQ(PixelOf(b, 0, 0), kRed) << what;
    EXPECT_EQ(PixelOf(b, 3, 0), kGreen) << what;
    EXPECT_EQ(PixelOf(b, 0, 3), kBlue) << what;
    EXPECT_EQ(PixelOf(b, 3, 3), kWhite) << what;
}

}  // namespace

TEST(Bitmap, NewBitmapIsEmptyAndSizingMakesADeviceBitmap) {
    TBitmap b;
    EXPECT_TRUE(b.GetEmpty());
    EXPECT_EQ(b.GetWidth(), 0);
    EXPECT_EQ(b.GetHeight(), 0);
    EXPECT_EQ(b.GetPixelFormat(), pfDevice);
    b.SetSize(5, 3);
    EXPECT_FALSE(b.GetEmpty());
    EXPECT_EQ(b.GetWidth(), 5);
    EXPECT_EQ(b.GetHeight(), 3);
    EXPECT_EQ(b.GetPixelFormat(), pfDevice);
    EXPECT_EQ(b.GetHandleType(), kDeviceDependentBitmap);
    // Fresh pixels are white without any drawing; the last column and row are read to show that
    // the whole area was set.
    EXPECT_EQ(PixelOf(b, 4, 2), kWhite);
}

TEST(Bitmap, PixelFormatsConvertThePixels) {
    // The bits column is the storage size, so the 15-bit format reports 16. One bit cannot hold
    // red, green and blue, hence the weaker check for that case.
    struct {
        int format;
        int bits;
        bool exactColours;
    } cases[] = {{pf1bit, 1, false}, {pf4bit, 4, true},   {pf8bit, 8, true},   {pf15bit, 16, true},
                 {pf16bit, 16, true}, {pf24bit, 24, true}, {pf32bit, 32, true}};
    for (const auto& c : cases) {
        TBitmap b;
        MakeQuadrants(b);
        b.SetPixelFormat(c.format);
        EXPECT_EQ(b.GetPixelFormat(), c.format);
        EXPECT_EQ(b.GetBitsPerPixel(), c.bits);
        // Naming a concrete format turns the pixels into a DIB, whatever the screen depth is.
        EXPECT_EQ(b.GetHandleType(), kDibBitmap);
        EXPECT_EQ(b.GetWidth(), 4);
        if (c.exactColours) {
            ExpectQuadrants(b, "converted");
        } else {
            EXPECT_EQ(PixelOf(b, 3, 3), kWhite);
            EXPECT_TRUE(b.IsMonochrome());
        }
    }
}

TEST(Bitmap, FormatZeroMakesTheBitmapDeviceDependentAgain) {
    TBitmap b;
    MakeQuadrants(b);
    EXPECT_EQ(b.GetPixelFormat(), pf24bit);
    b.SetPixelFormat(pfDevice);
    EXPECT_EQ(b.GetPixelFormat(), pfDevice);
    EXPECT_EQ(b.GetHandleType(), kDeviceDependentBitmap);
    ExpectQuadrants(b, "device");
    // Only the kind of handle is requested here, no format; the bitmap is expected to come back as
    // 24 bits with its colours intact.
    b.SetHandleType(kDibBitmap);
    EXPECT_EQ(b.GetPixelFormat(), pf24bit);
    ExpectQuadrants(b, "dib again");
}

TEST(Bitmap, AFormatSetOnAnEmptyBitmapIsUsedWhenSized) {
    TBitmap b;
    // With no pixels to convert yet, the format is only remembered. The later SetSize must honour
    // it instead of falling back to pfDevice.
    b.SetPixelFormat(pf8bit);
    EXPECT_TRUE(b.GetEmpty());
    EXPECT_EQ(b.GetPixelFormat(), pf8bit);
    b.SetSize(3, 3);
    EXPECT_EQ(b.GetPixelFormat(), pf8bit);
    EXPECT_TRUE(b.GetPalette());
    EXPECT_EQ(PixelOf(b, 1, 1), kWhite);
}

TEST(Bitmap, SetSizeKeepsThePixelsAtTheTopLeftAndChangesOnlyWhenNeeded) {
    TBitmap b;
    MakeQuadrants(b);
    int changes = 0;
    b.OnChange = [&](TObject*) { ++changes; };
    // The image pointer serves as an identity check: if it is unchanged after SetSize, nothing was
    // reallocated.
    const TBitmapImage* image = b.Image();
    b.SetSize(4, 4);
    EXPECT_EQ(b.Image(), image);
    EXPECT_EQ(changes, 0);
    b.SetSize(6, 5);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(b.GetPixelFormat(), pf24bit);
    ExpectQuadrants(b, "grown");
    // Both new areas are sampled: (5, 4) lies beyond the old right and bottom edges, (5, 0) beyond
    // the right edge only. Added pixels are white.
    EXPECT_EQ(PixelOf(b, 5, 4), kWhite);
    EXPECT_EQ(PixelOf(b, 5, 0), kWhite);
    b.SetSize(2, 2);
    // Shrinking to 2x2 keeps the top-left quadrant, so its last pixel is still red.
    EXPECT_EQ(PixelOf(b, 1, 1), kRed);
    b.SetSize(0, 0);
    EXPECT_TRUE(b.GetEmpty());
}

TEST(Bitmap, AbsurdSizesAreRefused) {
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    EXPECT_THROW(b.SetSize(kMaxBitmapDimension + 1, 1), EAbort);
    // At 24 bits this needs 90000 bytes a row and 2.7 billion bytes in all, more than a signed
    // 32-bit size can hold.
    EXPECT_THROW(b.SetSize(30000, 30000), EAbort);
    EXPECT_TRUE(b.GetEmpty());
    // A negative side is not an error like an oversized one: it gives an empty bitmap.
    b.SetSize(-3, 4);
    EXPECT_TRUE(b.GetEmpty());
}

TEST(Bitmap, DrawingOnOneOfTwoSharingBitmapsLeavesTheOtherUnchanged) {
    TBitmap a, b;
    MakeQuadrants(a);
    b.Assign(&a);
    // Assign copies no pixels: both bitmaps refer to one image until one of them is about to
    // change it.
    EXPECT_EQ(a.Image(), b.Image());
    // Drawing must first give b an image of its own. Without that step the black fill would also
    // show up in a.
    b.GetCanvas()->Brush().SetColor(0);
    b.GetCanvas()->FillRect(TRect{0, 0, 4, 4});
    EXPECT_NE(a.Image(), b.Image());
    ExpectQuadrants(a, "the original");
    EXPECT_EQ(PixelOf(b, 3, 3), kBlack);
}

TEST(Bitmap, AssignCopiesTheTransparentColourAndNilEmpties) {
    TBitmap a, b;
    MakeQuadrants(a);
    a.SetTransparentColorSetting(static_cast<TColorValue>(kGreen));
    b.Assign(&a);
    EXPECT_EQ(b.GetTransparentColorSetting(), static_cast<TColorValue>(kGreen));
    // Assigning null empties only the receiver; a had shared its image with b and must keep it.
    b.Assign(nullptr);
    EXPECT_TRUE(b.GetEmpty());
    EXPECT_FALSE(a.GetEmpty());
}

TEST(Bitmap, ScanLinesRunTopRowFirst) {
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(3, 4);
    // Rows are padded to a multiple of four bytes: 3 pixels of 24 bits take 9 bytes, rounded up to
    // 12.
    const int stride = TBitmap::RowBytes(3, 24);
    EXPECT_EQ(stride, 12);
    auto* top = static_cast<uint8_t*>(b.GetScanLine(0));
    auto* bottom = static_cast<uint8_t*>(b.GetScanLine(3));
    // Bottom-up storage: row 0 is the last stored row.
    EXPECT_EQ(top, bottom + 3 * stride);
    TList rows;
    b.GetScanLines(rows);
    ASSERT_EQ(rows.Count(), 4);
    // The list holds the same addresses as the single calls, top row first, although the rows lie
    // in memory the other way round.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(rows[i], b.GetScanLine(i));
    // Blue, green, red bytes: the top-left pixel becomes red.
    top[0] = 0;
    top[1] = 0;
    top[2] = 255;
    // Writes through a row pointer bypass the canvas, so the bitmap has to be told that its pixels
    // changed.
    b.Changed();
    EXPECT_EQ(PixelOf(b, 0, 0), kRed);
    EXPECT_EQ(PixelOf(b, 0, 3), kWhite);
}

TEST(Bitmap, ScanLinesOfADeviceBitmapAddressThePixelsItShows) {
    TBitmap b;
    b.SetSize(2, 2);
    ASSERT_EQ(b.GetPixelFormat(), pfDevice);
    // A device-dependent bitmap has no directly addressable rows, so asking for one turns it into
    // a DIB. The format therefore differs afterwards.
    auto* row = static_cast<uint8_t*>(b.GetScanLine(1));
    EXPECT_NE(b.GetPixelFormat(), pfDevice);
    // The row length is worked out from the depth after the conversion, which depends on the
    // screen and cannot be written as a constant.
    std::memset(row, 0, static_cast<size_t>(TBitmap::RowBytes(2, b.GetBitsPerPixel())));
    EXPECT_EQ(PixelOf(b, 0, 1), kBlack);
    EXPECT_EQ(PixelOf(b, 0, 0), kWhite);
}

TEST(Bitmap, WritingScanLinesOfASharedImageLeavesTheCopyAlone) {
    TBitmap a, b;
    MakeQuadrants(a);
    b.Assign(&a);
    // Twelve bytes are exactly one row of four 24-bit pixels. Asking for the pointer has to
    // separate b from a, because the write itself cannot be noticed.
    std::memset(b.GetScanLine(0), 0, 12);
    EXPECT_EQ(PixelOf(b, 0, 0), kBlack);
    ExpectQuadrants(a, "shared original");
}

TEST(Bitmap, ScanLineOutsideTheBitmapIsRefused) {
    TBitmap b;
    // An empty bitmap has no row 0. For a height of 4 the accepted rows are 0 to 3, and both
    // neighbours of that range are refused.
    EXPECT_THROW(b.GetScanLine(0), EInvalidGraphicOperation);
    MakeQuadrants(b);
    EXPECT_THROW(b.GetScanLine(-1), EInvalidGraphicOperation);
    EXPECT_THROW(b.GetScanLine(4), EInvalidGraphicOperation);
    EXPECT_NO_THROW(b.GetScanLine(3));
}

TEST(Bitmap, AutomaticTransparentColour) {
    TBitmap colour;
    MakeQuadrants(colour);
    // With no colour set, the bottom-left pixel decides, which is blue here. The palette-relative
    // flag is added to the result.
    EXPECT_EQ(colour.EffectiveTransparentColor(), kBlue | kPaletteRelative);
    TBitmap mono;
    mono.SetMonochromeFormat(true);
    mono.SetSize(3, 3);
    // The bitmap is painted black to show that a monochrome one answers white regardless of its
    // bottom-left pixel. An empty bitmap gives the same answer.
    mono.GetCanvas()->Brush().SetColor(0);
    mono.GetCanvas()->FillRect(TRect{0, 0, 3, 3});
    EXPECT_EQ(mono.EffectiveTransparentColor(), 0x02FFFFFFu);
    TBitmap empty;
    EXPECT_EQ(empty.EffectiveTransparentColor(), 0x02FFFFFFu);
    colour.SetTransparentColorSetting(kColorWindow);
    // A system colour is resolved to its current RGB value before the flag is added, so the
    // expectation follows the user's settings.
    EXPECT_EQ(colour.EffectiveTransparentColor(), GetSysColor(COLOR_WINDOW) | kPaletteRelative);
}

TEST(Bitmap, MaskMarksTheTransparentColour) {
    TBitmap b;
    MakeQuadrants(b);
    b.SetTransparentColorSetting(static_cast<TColorValue>(kGreen));
    HBITMAP mask = b.GetMaskHandle();
    BITMAP bm;
    ASSERT_EQ(GetObjectA(mask, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmBitsPixel, 1);
    HDC dc = CreateCompatibleDC(nullptr);
    // GDI reads pixels only through a device context. The mask is deselected before the context is
    // deleted, and the test does not delete it because the bitmap owns it.
    HGDIOBJ old = SelectObject(dc, mask);
    // White in the mask stands for transparent and black for opaque, so only the green quadrant is
    // white.
    EXPECT_EQ(GetPixel(dc, 3, 0), kWhite);
    EXPECT_EQ(GetPixel(dc, 0, 0), kBlack);
    EXPECT_EQ(GetPixel(dc, 3, 3), kBlack);
    SelectObject(dc, old);
    DeleteDC(dc);
}

TEST(Bitmap, SharingBitmapsWithDifferentTransparentColoursEachGetTheirMask) {
    TBitmap a, b;
    MakeQuadrants(a);
    b.Assign(&a);
    a.SetTransparentColorSetting(static_cast<TColorValue>(kRed));
    b.SetTransparentColorSetting(static_cast<TColorValue>(kWhite));
    a.SetTransparent(true);
    b.SetTransparent(true);
    TBitmap target;
    // Bitmap a is drawn again after b, so a mask left over from b's colour would be caught. Where
    // the source is transparent, the black target shows through.
    for (TBitmap* source : {&a, &b, &a}) {
        MakeFilled(target, 4, 4, kBlack);
        target.GetCanvas()->Draw(0, 0, source);
        const bool redHidden = source == &a;
        EXPECT_EQ(PixelOf(target, 0, 0), redHidden ? kBlack : kRed);
        EXPECT_EQ(PixelOf(target, 3, 3), redHidden ? kWhite : kBlack);
    }
}

TEST(Bitmap, TransparentDrawingShowsTheBackgroundThroughStretchedOrNot) {
    TBitmap b;
    MakeQuadrants(b);  // bottom-left is blue: the automatic transparent colour
    b.SetTransparent(true);
    // Scale 1 draws the 4x4 source at its own size and scale 3 fills the 12x12 target, where the
    // far corner is pixel 4 * 3 - 1 = 11.
    for (int scale : {1, 3}) {
        TBitmap target;
        MakeFilled(target, 12, 12, kBlack);
        target.GetCanvas()->DrawStretched(TRect{0, 0, 4 * scale, 4 * scale}, &b);
        EXPECT_EQ(PixelOf(target, 0, 4 * scale - 1), kBlack) << scale;
        EXPECT_EQ(PixelOf(target, 0, 0), kRed) << scale;
        EXPECT_EQ(PixelOf(target, 4 * scale - 1, 4 * scale - 1), kWhite) << scale;
    }
}

TEST(Bitmap, MakeMaskTurnsTheBitmapIntoItsMask) {
    TBitmap b;
    MakeQuadrants(b);
    b.MakeMask(static_cast<TColorValue>(kGreen));
    EXPECT_TRUE(b.IsMonochrome());
    EXPECT_EQ(PixelOf(b, 3, 0), kWhite);
    EXPECT_EQ(PixelOf(b, 0, 0), kBlack);
}

TEST(Bitmap, MonochromeFormat) {
    TBitmap b;
    MakeQuadrants(b);
    b.SetMonochromeFormat(true);
    EXPECT_TRUE(b.IsMonochrome());
    EXPECT_EQ(b.GetPixelFormat(), pfDevice);
    EXPECT_EQ(PixelOf(b, 3, 3), kWhite);
    // Red does not survive in one bit and turns black, while white stays white.
    EXPECT_EQ(PixelOf(b, 0, 0), kBlack);
    b.SetMonochromeFormat(false);
    EXPECT_FALSE(b.IsMonochrome());
    EXPECT_EQ(PixelOf(b, 3, 3), kWhite);
}

TEST(Bitmap, RequireHandleGivesAPrivateImage) {
    TBitmap a, b;
    MakeQuadrants(a);
    b.Assign(&a);
    HBITMAP handle = b.RequireHandle();
    EXPECT_NE(a.Image(), b.Image());
    // A raw handle lets a caller change pixels unseen, so b gets its own image first. Asking again
    // must return the same handle and not another copy.
    EXPECT_NE(handle, a.RequireHandle());
    EXPECT_EQ(b.RequireHandle(), handle);
}

TEST(Bitmap, SetHandleTakesOverAndLoadFromBitmapHandleCopies) {
    HDC screen = GetDC(nullptr);
    HBITMAP ddb = CreateCompatibleBitmap(screen, 3, 2);
    ReleaseDC(nullptr, screen);
    {
        // The inner scope ends b's life before the check below: b took ownership of the handle, so
        // its destructor deletes it and GetObjectType then returns 0.
        TBitmap b;
        b.SetHandle(ddb);
        EXPECT_EQ(b.GetWidth(), 3);
        EXPECT_EQ(b.GetHeight(), 2);
        EXPECT_EQ(b.RequireHandle(), ddb);
        EXPECT_EQ(b.GetPixelFormat(), pfDevice);
    }
    EXPECT_EQ(GetObjectType(ddb), 0u);

    TBitmap source;
    MakeQuadrants(source);
    TBitmap copy;
    copy.LoadFromBitmapHandle(source.RequireHandle(), nullptr);
    // Loading from a handle leaves it with its owner, so copy must end up with a different one.
    EXPECT_NE(copy.RequireHandle(), source.RequireHandle());
    EXPECT_EQ(copy.GetPixelFormat(), pf24bit);
    ExpectQuadrants(copy, "copy");
    EXPECT_THROW(copy.LoadFromBitmapHandle(nullptr, nullptr), EAbort);
}

TEST(Bitmap, SetPaletteTakesThePaletteAndBecomesTheColourTable) {
    TBitmap b;
    b.SetPixelFormat(pf8bit);
    b.SetSize(2, 2);
    // LOGPALETTE declares room for one entry only; the three that follow it in memory make up the
    // four announced in its count.
    struct {
        LOGPALETTE head;
        PALETTEENTRY more[3];
    } lp = {{0x300, 4, {{10, 20, 30, 0}}}, {{40, 50, 60, 0}, {70, 80, 90, 0}, {255, 255, 255, 0}}};
    HPALETTE palette = CreatePalette(&lp.head);
    TBitmap shared;
    // Sharing the image first shows that SetPalette separates b, leaving the other bitmap with its
    // own palette.
    shared.Assign(&b);
    b.SetPalette(palette);
    EXPECT_EQ(b.GetPalette(), palette);
    EXPECT_TRUE(b.PaletteModified());
    EXPECT_NE(shared.GetPalette(), palette);
    // Index 1 shows the palette's second colour.
    static_cast<uint8_t*>(b.GetScanLine(0))[0] = 1;
    b.Changed();
    EXPECT_EQ(PixelOf(b, 0, 0), RGB(40, 50, 60));
    // The bitmap owned the palette, so clearing it deletes the GDI object. The colours stay in the
    // DIB's colour table.
    b.SetPalette(nullptr);
    EXPECT_EQ(GetObjectType(palette), 0u);
    // Made again from the colour table when asked for.
    HPALETTE remade = b.GetPalette();
    ASSERT_TRUE(remade);
    PALETTEENTRY e;
    GetPaletteEntries(remade, 1, 1, &e);
    EXPECT_EQ(RGB(e.peRed, e.peGreen, e.peBlue), RGB(40, 50, 60));
}

TEST(Bitmap, HighColourBitmapsHaveNoPaletteOnATrueColourScreen) {
    TBitmap b;
    MakeQuadrants(b);
    // On a screen with fewer colours a palette may be needed, so the null result is expected only
    // from 24 bits up.
    if (ScreenBitsPerPixel() >= 24) {
        EXPECT_EQ(b.GetPalette(), nullptr);
    }
    TBitmap four;
    four.SetPixelFormat(pf4bit);
    four.SetSize(1, 1);
    EXPECT_TRUE(four.GetPalette());
}

TEST(Bitmap, ChangesAreAnnounced) {
    TBitmap b;
    int changes = 0;
    b.OnChange = [&](TObject*) { ++changes; };
    b.SetSize(2, 2);
    b.SetPixelFormat(pf24bit);
    b.GetCanvas()->FillRect(TRect{0, 0, 1, 1});
    b.SetTransparent(true);
    // One notice for each of the four calls: sizing, format, drawing and the transparent flag.
    EXPECT_EQ(changes, 4);
}

TEST(Bitmap, MemoryContextsStayFewAndComeBackWhenNeeded) {
    std::vector<std::unique_ptr<TBitmap>> bitmaps;
    for (int i = 0; i < TBitmapCanvas::kMaxContexts + 40; ++i) {
        auto b = std::make_unique<TBitmap>();
        // Each bitmap is filled with its own index as colour, so a pixel read later shows whether
        // the right bitmap was selected.
        MakeFilled(*b, 2, 2, static_cast<uint32_t>(i));
        bitmaps.push_back(std::move(b));
    }
    EXPECT_LE(BitmapContextOwners().Count(), TBitmapCanvas::kMaxContexts);
    // The oldest bitmaps are the likeliest to have lost their contexts; reading them must obtain
    // new ones and find the pixels unharmed.
    EXPECT_EQ(PixelOf(*bitmaps[0], 1, 1), 0u);
    EXPECT_EQ(PixelOf(*bitmaps[5], 1, 1), 5u);
    const int held = BitmapContextOwners().Count();
    bitmaps.clear();
    EXPECT_LT(BitmapContextOwners().Count(), held);
}

TEST(Bitmap, ABitmapIsSelectedIntoOneContextAtATime) {
    TBitmap a, b;
    MakeQuadrants(a);
    b.Assign(&a);
    a.GetCanvas()->MakeValid(csHandleValid);
    EXPECT_TRUE(a.GetCanvas()->Handle());
    // Reading b's pixels selects the shared handle into b's context: a's lets go.
    EXPECT_EQ(PixelOf(b, 0, 0), kRed);
    // GDI allows a bitmap in only one device context at a time, so sharing forces a's canvas to
    // give up its handle. Reading a below must obtain one again.
    EXPECT_FALSE(a.GetCanvas()->Handle());
    EXPECT_EQ(PixelOf(a, 3, 3), kWhite);
}

TEST(Bitmap, TheLastBitmapOfAnImageDeletesItsHandles) {
    auto a = std::make_unique<TBitmap>();
    MakeQuadrants(*a);
    a->SetPixelFormat(pf8bit);
    HPALETTE palette = a->GetPalette();
    a->SetHandleType(kDeviceDependentBitmap);  // a DDB beside the section
    a->SetTransparent(true);
    HBITMAP mask = a->GetMaskHandle();
    HBITMAP handle = a->RequireHandle();
    ASSERT_TRUE(palette && mask && handle);
    auto b = std::make_unique<TBitmap>();
    b->Assign(a.get());
    a.reset();
    // While b still shares the image, destroying a must not delete the handles. GetObjectType
    // reports 0 once an object is gone, as checked after b.reset().
    EXPECT_EQ(GetObjectType(handle), static_cast<DWORD>(OBJ_BITMAP));
    EXPECT_EQ(GetObjectType(palette), static_cast<DWORD>(OBJ_PAL));
    b.reset();
    EXPECT_EQ(GetObjectType(handle), 0u);
    EXPECT_EQ(GetObjectType(mask), 0u);
    EXPECT_EQ(GetObjectType(palette), 0u);
}
