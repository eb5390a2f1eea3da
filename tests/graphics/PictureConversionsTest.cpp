// Metafiles drawn into bitmaps, bitmap handles and JPEG images, and bitmaps recorded as metafiles.
#include <windows.h>

#include <gtest/gtest.h>

#include "foundation/runtime/Errors.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/GraphicsTestSupport.h"
#include "graphics/GraphicsUnit.h"
#include "graphics/Jpeg.h"
#include "graphics/Metafile.h"
#include "graphics/MetafileCanvas.h"
#include "graphics/PictureConversions.h"

namespace pictureconversionstest {

namespace {

// Colours have red in the low byte and blue in the high one, 0xBBGGRR.
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kBlue = 0xFF0000;
constexpr uint32_t kWhite = 0xFFFFFF;

// A metafile of 40 × 20 pixels: its left half red, its right half left empty.
void RecordHalfRed(TMetafile& metafile) {
    // The size must be set before the canvas is created, as it becomes the size of the recording.
    // The canvas ends with the function, so the caller gets a finished metafile.
    metafile.SetSize(40, 20);
    TMetafileCanvas canvas(metafile);
    canvas.Brush().SetColor(static_cast<TColorValue>(kRed));
    canvas.FillRect(TRect{0, 0, 20, 20});
}

// A metafile whose frame is the given rectangle in 0.01 mm.
HENHMETAFILE MetafileWithFrame(const RECT& frame) {
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
    // The frame was fixed at creation, so this short line is only some content and does not set
    // the size. The caller deletes the returned handle.
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, 1, 1);
    return CloseEnhMetaFile(dc);
}

// Pixels of a metafile played over a bitmap of the size.
uint32_t PlayedPixel(HENHMETAFILE metafile, int width, int height, int x, int y) {
    TBitmap target;
    // Green appears in none of the test pictures, so a pixel the metafile leaves unpainted cannot
    // pass for red, blue or white.
    MakeFilled(target, width, height, 0x00FF00);
    HDC dc = target.GetCanvas()->RequireHandle();
    const RECT all = {0, 0, width, height};
    PlayEnhMetaFile(dc, metafile, &all);
    // GDI drew through the raw handle, past the canvas, so the bitmap is told of the change before
    // its pixels are read.
    target.GetCanvas()->Changed();
    return PixelOf(target, x, y);
}

}  // namespace

TEST(PictureConversions, MetafileToBitmapDrawsOverWhiteAndReducesTheColours) {
    TMetafile metafile;
    RecordHalfRed(metafile);
    TBitmap bitmap;
    // The 40 by 20 picture is stretched to 80 by 10: red now covers columns 0 to 39, so x = 5 is
    // red and x = 75 is the white background.
    MetafileToBitmap(metafile.Handle(), bitmap, TSize32{80, 10});
    ASSERT_EQ(bitmap.GetWidth(), 80);
    ASSERT_EQ(bitmap.GetHeight(), 10);
    EXPECT_EQ(PixelOf(bitmap, 5, 5), kRed);
    EXPECT_EQ(PixelOf(bitmap, 75, 5), kWhite);
    EXPECT_EQ(bitmap.GetPixelFormat(), pf1bit);  // two colours
}

TEST(PictureConversions, MetafileToBitmapOfZeroSizeTakesTheFrameInScreenPixels) {
    HENHMETAFILE inch = MetafileWithFrame(RECT{0, 0, 2540, 1270});
    TBitmap bitmap;
    MetafileToBitmap(inch, bitmap);
    HDC screen = ScreenDC();
    // HORZSIZE is in millimetres and the frame in 0.01 mm, hence the factor 100. A screen 1920
    // pixels and 508 mm wide gives 2540 * 1920 / 50800 = 96.
    EXPECT_EQ(bitmap.GetWidth(),
              MulDiv(2540, GetDeviceCaps(screen, HORZRES), GetDeviceCaps(screen, HORZSIZE) * 100));
    EXPECT_EQ(bitmap.GetHeight(),
              MulDiv(1270, GetDeviceCaps(screen, VERTRES), GetDeviceCaps(screen, VERTSIZE) * 100));
    DeleteEnhMetaFile(inch);

    // A frame smaller than a pixel still gives a picture of one pixel.
    HENHMETAFILE tiny = MetafileWithFrame(RECT{0, 0, 1, 1});
    // On that screen 0.01 mm is about 0.04 pixel, which rounds to 0 and has to be raised to 1.
    MetafileToBitmap(tiny, bitmap, TSize32{0, 0});
    EXPECT_EQ(bitmap.GetWidth(), 1);
    EXPECT_EQ(bitmap.GetHeight(), 1);
    DeleteEnhMetaFile(tiny);
}

TEST(PictureConversions, MetafileToBitmapFailuresLeaveTheBitmap) {
    TBitmap bitmap;
    MakeFilled(bitmap, 3, 3, kBlue);
    TMetafile metafile;
    RecordHalfRed(metafile);
    // A null metafile, a huge width and a single zero side all abort. Only a size of zero on both
    // sides stands for the metafile's own frame.
    EXPECT_THROW(MetafileToBitmap(nullptr, bitmap, TSize32{10, 10}), EAbort);
    EXPECT_THROW(MetafileToBitmap(metafile.Handle(), bitmap, TSize32{100000, 10}), EAbort);
    EXPECT_THROW(MetafileToBitmap(metafile.Handle(), bitmap, TSize32{10, 0}), EAbort);
    EXPECT_EQ(bitmap.GetWidth(), 3);
    EXPECT_EQ(PixelOf(bitmap, 1, 1), kBlue);
    // The variant that returns a handle reports failure as null and does not throw.
    EXPECT_EQ(MetafileToBitmapHandle(nullptr, TSize32{10, 10}), nullptr);
    EXPECT_EQ(MetafileToBitmapHandle(metafile.Handle(), TSize32{-5, 10}), nullptr);
}

TEST(PictureConversions, MetafileToBitmapHandleOutlivesItsTemporaryBitmap) {
    TMetafile metafile;
    RecordHalfRed(metafile);
    HBITMAP handle = MetafileToBitmapHandle(metafile.Handle(), TSize32{40, 20});
    ASSERT_NE(handle, nullptr);
    BITMAP info = {};
    // For a bitmap, GetObject returns the number of bytes it stored, so this also proves that the
    // handle is still a live bitmap.
    ASSERT_EQ(GetObjectA(handle, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 40);
    EXPECT_EQ(info.bmHeight, 20);
    TBitmap reader;
    reader.LoadFromBitmapHandle(handle, nullptr);
    EXPECT_EQ(PixelOf(reader, 2, 2), kRed);
    EXPECT_EQ(PixelOf(reader, 38, 2), kWhite);
    EXPECT_TRUE(DeleteObject(handle));  // the caller's to delete
}

TEST(PictureConversions, MetafileToJPEG) {
    TMetafile metafile;
    RecordHalfRed(metafile);
    TJPEGImage jpeg;
    MetafileToJPEG(metafile.Handle(), jpeg, TSize32{64, 32});
    ASSERT_EQ(jpeg.GetWidth(), 64);
    EXPECT_EQ(jpeg.GetHeight(), 32);
    // Both samples lie far from the colour edge at x = 32, where scaling could blend the halves.
    const uint32_t left = PixelOf(jpeg.Bitmap(), 4, 16);
    const uint32_t right = PixelOf(jpeg.Bitmap(), 60, 16);
    EXPECT_EQ(left, kRed);  // the bitmap as drawn; JPEG losses come only with saving
    EXPECT_EQ(right, kWhite);
    EXPECT_FALSE(jpeg.Data().empty());
}

TEST(PictureConversions, BitmapToMetafileDrawsTheBitmap) {
    TBitmap bitmap;
    MakeFilled(bitmap, 30, 20, kBlue);
    bitmap.GetCanvas()->Brush().SetColor(static_cast<TColorValue>(kRed));
    bitmap.GetCanvas()->FillRect(TRect{0, 0, 15, 20});
    HENHMETAFILE metafile = BitmapToMetafile(bitmap);
    ASSERT_NE(metafile, nullptr);
    TMetafile holder;
    // The holder now owns the handle and deletes it, so the test must not. The raw handle stays
    // usable below while the holder lives.
    holder.AdoptHandle(metafile);
    EXPECT_EQ(holder.GetWidth(), 30);
    EXPECT_EQ(holder.GetHeight(), 20);
    EXPECT_EQ(PlayedPixel(metafile, 30, 20, 3, 10), kRed);
    EXPECT_EQ(PlayedPixel(metafile, 30, 20, 27, 10), kBlue);
}

TEST(PictureConversions, TransparentBitmapIsRecordedOverWhite) {
    TBitmap bitmap;
    MakeFilled(bitmap, 30, 20, kBlue);
    bitmap.GetCanvas()->Brush().SetColor(static_cast<TColorValue>(kRed));
    bitmap.GetCanvas()->FillRect(TRect{0, 0, 15, 20});
    // Red becomes the transparent colour, so the left half should vanish from the recording.
    bitmap.SetTransparentColorSetting(static_cast<TColorValue>(kRed));
    bitmap.SetTransparent(true);
    HENHMETAFILE metafile = BitmapToMetafile(bitmap);
    ASSERT_NE(metafile, nullptr);
    // White and not the green of PlayedPixel's background: the metafile itself paints white there
    // and does not leave the area open.
    EXPECT_EQ(PlayedPixel(metafile, 30, 20, 3, 10), kWhite);
    EXPECT_EQ(PlayedPixel(metafile, 30, 20, 27, 10), kBlue);
    // No TMetafile adopted this handle, so it is deleted here.
    DeleteEnhMetaFile(metafile);

    TBitmap empty;
    // A bitmap without pixels gives a null handle, not an exception.
    EXPECT_EQ(BitmapToMetafile(empty), nullptr);
}

}  // namespace pictureconversionstest
