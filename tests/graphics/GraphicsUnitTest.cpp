// The graphics unit's shared state, colours, the shared image record and the TGraphic defaults.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GraphicsTestSupport.h"
#include "foundation/runtime/Errors.h"
#include "foundation/streams/Stream.h"
#include "graphics/Bitmap.h"
#include "graphics/DibRoutines.h"
#include "graphics/GraphicsUnit.h"
#include "graphics/SharedImage.h"

// Checks the graphics unit against GDI's own answers, then the shared image record, a graphic's
// file round trip and the headers read from a bitmap handle. The screen DC and the 16-colour
// palette belong to the whole process, so these tests read them and must leave them alive for
// later tests. Handles are judged with GetObjectType, which returns 0 once an object is deleted.
// Bitmaps are filled with one known colour, so a single pixel or byte shows whether the data
// survived.
TEST(GraphicsUnit, ScreenValues) {
    ASSERT_TRUE(ScreenDC());
    EXPECT_EQ(ScreenPixelsPerInchY(), GetDeviceCaps(ScreenDC(), LOGPIXELSY));
    EXPECT_EQ(ScreenBitsPerPixel(), GetDeviceCaps(ScreenDC(), BITSPIXEL) * GetDeviceCaps(ScreenDC(), PLANES));
    EXPECT_EQ(StockBlackPen(), GetStockObject(BLACK_PEN));
    EXPECT_EQ(StockNullBrush(), GetStockObject(NULL_BRUSH));
    EXPECT_EQ(StockSystemFont(), GetStockObject(SYSTEM_FONT));
}

// An extra InitGraphics and DoneGraphics pair must not tear down what was already running: the
// screen DC stays the same handle and the shared palette is still a live GDI object.
TEST(GraphicsUnit, StartUpNests) {
    HDC screen = ScreenDC();
    InitGraphics();
    DoneGraphics();
    EXPECT_EQ(ScreenDC(), screen);
    EXPECT_EQ(GetObjectType(DefaultPalette16()), static_cast<DWORD>(OBJ_PAL));
}

TEST(GraphicsUnit, TheSharedPaletteHasTheSixteenStandardColours) {
    HPALETTE palette = DefaultPalette16();
    ASSERT_TRUE(palette);
    PALETTEENTRY e[17];
    // Asking for 17 entries and getting 16 shows that the palette ends there.
    ASSERT_EQ(GetPaletteEntries(palette, 0, 17, e), 16u);
    if (GetDeviceCaps(ScreenDC(), SIZEPALETTE) < 16) {
        for (int i = 0; i < 16; ++i) EXPECT_EQ(RGB(e[i].peRed, e[i].peGreen, e[i].peBlue), kStandardColors16[i]) << i;
    }
    // Neither the shared palette nor null may be deleted here, which the next check confirms.
    DeletePaletteUnlessShared(palette);
    DeletePaletteUnlessShared(nullptr);
    EXPECT_EQ(GetObjectType(palette), static_cast<DWORD>(OBJ_PAL));
    // A palette with the same colours but its own handle is deleted, so the handle decides and not
    // the contents.
    HPALETTE own = MakePalette16(kStandardColors16);
    DeletePaletteUnlessShared(own);
    EXPECT_EQ(GetObjectType(own), 0u);
}

TEST(GraphicsUnit, ResolveColor) {
    struct {
        TColorValue value;
        uint32_t rgb;
    } cases[] = {{0, 0}, {0x123456, 0x123456}, {kColorWhite, 0xFFFFFF}, {kColorBtnFace, GetSysColor(COLOR_BTNFACE)},
                 {kColorInfoBk, GetSysColor(COLOR_INFOBK)}, {kColorWindowText, GetSysColor(COLOR_WINDOWTEXT)}};
    for (const auto& c : cases) EXPECT_EQ(ResolveColor(c.value), c.rgb) << c.value;
}

namespace {

// Counts through references because the object destroys itself on its last release; the counters
// must outlive it.
class TCountingImage : public TSharedImage {
public:
    TCountingImage(int& drops, int& deaths) : drops_(drops), deaths_(deaths) {}
    ~TCountingImage() override { ++deaths_; }
    void DropHandles() override { ++drops_; }

private:
    int& drops_;
    int& deaths_;
};

}  // namespace

// A new image starts at zero references, so two AddRef calls give 2. The first release leaves 1
// and the second drops the handles once and destroys the image, which must not be touched
// afterwards. Null is accepted.
TEST(SharedImage, TheLastReleaseDropsHandlesAndDestroys) {
    int drops = 0, deaths = 0;
    auto* image = new TCountingImage(drops, deaths);
    image->AddRef();
    image->AddRef();
    EXPECT_EQ(image->RefCount(), 2);
    TSharedImage::ReleaseImage(image);
    EXPECT_EQ(deaths, 0);
    TSharedImage::ReleaseImage(image);
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(deaths, 1);
    TSharedImage::ReleaseImage(nullptr);
}

TEST(Graphic, TransparencyAndFiles) {
    TBitmap b;
    int changes = 0;
    b.OnChange = [&](TObject*) { ++changes; };
    b.SetTransparent(true);
    // Setting the value it already has must not raise OnChange a second time.
    b.SetTransparent(true);
    EXPECT_TRUE(b.GetTransparent());
    EXPECT_EQ(changes, 1);

    MakeFilled(b, 2, 2, 0x00FF00);
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    // The process id keeps test processes running side by side from overwriting each other's file.
    // GetTempPathA ends the folder with a backslash.
    const std::string path = std::string(folder) + "VelGfxGraphic" + std::to_string(GetCurrentProcessId()) + ".bmp";
    b.SaveToFile(path);
    TBitmap back;
    back.LoadFromFile(path);
    DeleteFileA(path.c_str());
    EXPECT_EQ(PixelOf(back, 1, 1), 0x00FF00u);
}

TEST(DibRoutines, HeadersSizesAndBits) {
    TBitmap b;
    MakeFilled(b, 3, 2, 0x0000FF);
    b.SetPixelFormat(pf8bit);
    HBITMAP handle = b.RequireHandle();
    BITMAPINFOHEADER h;
    // Mode 0 keeps the bitmap's own depth; the others are colour counts, so 2, 16 and 256 give 1,
    // 4 and 8 bits.
    struct {
        int mode;
        int bits;
    } modes[] = {{0, 8}, {2, 1}, {16, 4}, {256, 8}};
    for (const auto& m : modes) {
        ReadDIBHeader(handle, h, m.mode);
        EXPECT_EQ(h.biSize, 40u);
        EXPECT_EQ(h.biWidth, 3);
        EXPECT_EQ(h.biBitCount, m.bits);
        EXPECT_EQ(h.biSizeImage, static_cast<DWORD>(TBitmap::RowBytes(3, m.bits) * 2));
    }
    int infoSize, imageSize;
    MeasureDIB(handle, infoSize, imageSize);
    // The header takes 40 bytes and the 256 table entries 4 each, 1064 in all. A row of 3 one-byte
    // pixels is padded to 4, and two rows make 8.
    EXPECT_EQ(infoSize, 40 + 4 * 256);
    EXPECT_EQ(imageSize, 8);

    b.SetPixelFormat(pf16bit);
    MeasureDIB(b.RequireHandle(), infoSize, imageSize);
    // At 16 bits the 40-byte header is followed by three 4-byte colour masks instead of a table.
    EXPECT_EQ(infoSize, 52);

    b.SetPixelFormat(pfDevice);
    handle = b.RequireHandle();
    ReadDIBHeader(handle, h);
    EXPECT_EQ(h.biBitCount, ScreenBitsPerPixel());
    MeasureDIB(handle, infoSize, imageSize);
    std::vector<uint8_t> info(static_cast<size_t>(infoSize) + 12), bits(static_cast<size_t>(imageSize));
    ASSERT_TRUE(ExtractDIB(handle, nullptr, reinterpret_cast<BITMAPINFO*>(info.data()), bits.data()));
    // The fill 0x0000FF is red as COLORREF, while a 32-bit DIB stores blue first, so red is byte
    // 2. Other depths pack pixels differently and are not compared.
    if (h.biBitCount == 32) {
        EXPECT_EQ(bits[0], 0);
        EXPECT_EQ(bits[2], 255);
    }
    EXPECT_THROW(ReadDIBHeader(nullptr, h), EAbort);
}
