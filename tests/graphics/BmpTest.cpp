// BMP files and packed DIBs: round trips of every pixel format, the header variants, RLE, the
// pixel offset, and malformed files (a corpus and mutated copies) that must fail cleanly.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "GraphicsTestSupport.h"
#include "foundation/runtime/Errors.h"
#include "foundation/List.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"

namespace bmptest {

namespace {

// Pixel checks use COLORREF order, with red in the low byte. TBmpSpec has red in the high byte, so
// a table entry of 0xFF0000 reads back as kRed.
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0xFF0000;
constexpr uint32_t kWhite = 0xFFFFFF;

// Palette colours as 0x00RRGGBB for TBmpSpec.
const std::vector<uint32_t> kFourColours = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};

TBytes Save(TBitmap& b) {
    TMemoryStream out;
    b.SaveToStream(out);
    return StreamBytes(out);
}

void Load(TBitmap& b, const TBytes& bytes) {
    TBytesStream in(bytes);
    b.LoadFromStream(in);
}

// Copies the bytes because header fields need not be aligned: the file size, for example, sits at
// offset 2. The caller must make sure that four bytes are there.
uint32_t U32At(const TBytes& b, size_t at) {
    uint32_t v;
    std::memcpy(&v, &b[at], 4);
    return v;
}

// An 8-bit 4x2 image of indexes 0..3 (top row 0 1 2 3, bottom row 3 2 1 0) in the four colours.
TBmpSpec FourColourSpec() {
    TBmpSpec s;
    s.width = 4;
    s.height = 2;
    s.bits = 8;
    s.colors = kFourColours;
    // Pads the table with black to 256 entries, or 1024 bytes. Other tests count on this size when
    // they work out where the pixels start.
    s.colors.resize(256);
    s.pixels = PackRows(4, 8, {{0, 1, 2, 3}, {3, 2, 1, 0}});
    return s;
}

}  // namespace

TEST(Bmp, EveryPixelFormatSurvivesARoundTrip) {
    // Walking the formats by number relies on pf1bit to pf32bit being consecutive values.
    for (int format = pf1bit; format <= pf32bit; ++format) {
        TBitmap b;
        MakeFilled(b, 5, 3, kWhite);
        // Red cannot be stored in one bit, so the 1-bit case draws in black to have an exact
        // colour to compare.
        b.GetCanvas()->Brush().SetColor(static_cast<TColorValue>(format == pf1bit ? 0 : kRed));
        b.GetCanvas()->FillRect(TRect{0, 0, 2, 2});
        b.SetPixelFormat(format);
        const TBytes saved = Save(b);
        TBitmap back;
        Load(back, saved);
        EXPECT_EQ(back.GetPixelFormat(), format) << format;
        EXPECT_EQ(back.GetWidth(), 5);
        EXPECT_EQ(back.GetHeight(), 3);
        // The comparison covers the padding too: five 24-bit pixels take 15 bytes in a row of 16,
        // and all 16 must match.
        const int stride = TBitmap::RowBytes(5, b.GetBitsPerPixel());
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(std::memcmp(b.GetScanLine(row), back.GetScanLine(row), static_cast<size_t>(stride)), 0) << format;
        EXPECT_EQ(PixelOf(back, 4, 2), kWhite) << format;
        EXPECT_EQ(PixelOf(back, 0, 0), format == pf1bit ? 0u : kRed) << format;
        // Saving the reloaded bitmap must give the same bytes, which also covers the header and
        // the colour table.
        EXPECT_EQ(Save(back), saved) << format;
    }
}

TEST(Bmp, ADeviceBitmapSavesInTheScreenDepthAndStaysDrawable) {
    TBitmap b;
    b.SetSize(3, 3);
    b.GetCanvas()->Brush().SetColor(static_cast<TColorValue>(kRed));
    b.GetCanvas()->FillRect(TRect{0, 0, 3, 3});
    ASSERT_EQ(b.GetPixelFormat(), pfDevice);
    TBitmap back;
    Load(back, Save(b));
    EXPECT_EQ(back.GetBitsPerPixel(), b.GetBitsPerPixel());
    EXPECT_EQ(PixelOf(back, 2, 2), kRed);
    // Drawing after the save changes what the next save writes.
    b.GetCanvas()->Brush().SetColor(static_cast<TColorValue>(kGreen));
    b.GetCanvas()->FillRect(TRect{0, 0, 3, 3});
    // Saving needs the pixels in DIB form, but that must not change the bitmap itself: it stays
    // device dependent.
    EXPECT_EQ(b.GetPixelFormat(), pfDevice);
    Load(back, Save(b));
    EXPECT_EQ(PixelOf(back, 2, 2), kGreen);
}

TEST(Bmp, SavedFileLayout) {
    // The offset is 14 bytes of file header, 40 of information header and then the colour table at
    // 4 bytes an entry, so 16 colours add 64. The 565 format adds three 4-byte masks instead,
    // while 555 is the default 16-bit layout and needs none.
    struct {
        int format;
        uint32_t pixelOffset;
        uint16_t bits;
        uint32_t compression;
        uint32_t clrUsed;
    } cases[] = {{pf1bit, 14 + 40 + 8, 1, BI_RGB, 2},    {pf4bit, 14 + 40 + 64, 4, BI_RGB, 16},
                 {pf8bit, 14 + 40 + 1024, 8, BI_RGB, 256}, {pf15bit, 54, 16, BI_RGB, 0},
                 {pf16bit, 54 + 12, 16, BI_BITFIELDS, 0}, {pf24bit, 54, 24, BI_RGB, 0},
                 {pf32bit, 54, 32, BI_RGB, 0}};
    for (const auto& c : cases) {
        TBitmap b;
        b.SetPixelFormat(c.format);
        b.SetSize(3, 2);
        const TBytes f = Save(b);
        // Two padded rows: at 24 bits, 3 pixels take 12 bytes, so the image has 24 and the file 54
        // + 24 = 78.
        const uint32_t imageSize = static_cast<uint32_t>(TBitmap::RowBytes(3, c.bits) * 2);
        ASSERT_EQ(f.size(), c.pixelOffset + imageSize) << c.format;
        EXPECT_EQ(f[0], 'B');
        EXPECT_EQ(f[1], 'M');
        // File header fields: total size at 2, reserved words at 6, pixel offset at 10. The
        // information header starts at 14, with depth at 28, compression at 30, image size at 34
        // and colours used at 46.
        EXPECT_EQ(U32At(f, 2), f.size());
        EXPECT_EQ(U32At(f, 6), 0u);
        EXPECT_EQ(U32At(f, 10), c.pixelOffset);
        EXPECT_EQ(U32At(f, 14), 40u);
        EXPECT_EQ(f[28] | (f[29] << 8), c.bits);
        EXPECT_EQ(U32At(f, 30), c.compression);
        EXPECT_EQ(U32At(f, 34), imageSize);
        EXPECT_EQ(U32At(f, 46), c.clrUsed);
        if (c.compression == BI_BITFIELDS) {
            // The masks follow directly after the 54 header bytes in the order red, green, blue,
            // with 5, 6 and 5 bits.
            EXPECT_EQ(U32At(f, 54), 0xF800u);
            EXPECT_EQ(U32At(f, 58), 0x07E0u);
            EXPECT_EQ(U32At(f, 62), 0x001Fu);
        }
    }
}

TEST(Bmp, CoreHeaderReadsLikeTheInfoHeader) {
    TBmpSpec info = FourColourSpec();
    TBmpSpec core = info;
    // The 12-byte core header has 16-bit dimensions and a colour table of three-byte entries, so a
    // reader using the other layout would get the colours wrong.
    core.headerSize = 12;
    TBitmap a, b;
    Load(a, MakeBmp(info));
    Load(b, MakeBmp(core));
    for (TBitmap* bm : {&a, &b}) {
        EXPECT_EQ(bm->GetPixelFormat(), pf8bit);
        EXPECT_EQ(PixelOf(*bm, 0, 0), 0x000000u);
        EXPECT_EQ(PixelOf(*bm, 1, 0), kRed);  // 0xFF0000 as 0xRRGGBB
        EXPECT_EQ(PixelOf(*bm, 2, 0), kGreen);
        EXPECT_EQ(PixelOf(*bm, 3, 0), kBlue);
        // The bottom row starts with index 3, which shows that the rows were not swapped.
        EXPECT_EQ(PixelOf(*bm, 0, 1), kBlue);
    }
    EXPECT_EQ(std::memcmp(a.GetScanLine(0), b.GetScanLine(0), 4), 0);
    PALETTEENTRY pa[256], pb[256];
    ASSERT_EQ(GetPaletteEntries(a.GetPalette(), 0, 256, pa), 256u);
    ASSERT_EQ(GetPaletteEntries(b.GetPalette(), 0, 256, pb), 256u);
    EXPECT_EQ(std::memcmp(pa, pb, sizeof pa), 0);
    // The files differ only in the resolution the information header carried.
    TBytes fileA = Save(a), fileB = Save(b);
    ASSERT_EQ(fileA.size(), fileB.size());
    // Bytes 38 to 45 hold the two four-byte resolution fields. Clearing them in both files lets
    // everything else be compared byte for byte.
    std::fill(fileA.begin() + 38, fileA.begin() + 46, 0);
    std::fill(fileB.begin() + 38, fileB.begin() + 46, 0);
    EXPECT_EQ(fileA, fileB);
}

TEST(Bmp, BitFieldsWithoutMasksReadAs565AndSaveThem) {
    TBmpSpec s;
    s.width = 2;
    s.height = 1;
    s.bits = 16;
    s.compression = BI_BITFIELDS;
    s.masks = {0, 0, 0};
    // Full red and full green in 565 layout. Read as 555, 0x07E0 would spill into the red bits and
    // not come out as pure green.
    s.pixels = PackRows(2, 16, {{0xF800, 0x07E0}});
    TBitmap b;
    Load(b, MakeBmp(s));
    EXPECT_EQ(b.GetPixelFormat(), pf16bit);
    EXPECT_EQ(PixelOf(b, 0, 0), kRed);
    EXPECT_EQ(PixelOf(b, 1, 0), kGreen);
    const TBytes f = Save(b);
    EXPECT_EQ(U32At(f, 54), 0xF800u);
    EXPECT_EQ(U32At(f, 58), 0x07E0u);
    EXPECT_EQ(U32At(f, 62), 0x001Fu);
}

TEST(Bmp, MasksInsideALargerHeader) {
    // From 52 bytes on, these headers have the three masks among their own fields, so none follow
    // the header.
    for (uint32_t headerSize : {52u, 56u, 108u, 124u}) {
        TBmpSpec s;
        s.headerSize = headerSize;
        s.width = 1;
        s.height = 1;
        s.bits = 16;
        s.compression = BI_BITFIELDS;
        // These are 555 masks, and 0x03E0 is full green under them. Under 565 the same value is
        // only about half green, so a reader that missed the masks would fail.
        s.masks = {0x7C00, 0x03E0, 0x001F};
        s.pixels = PackRows(1, 16, {{0x03E0}});
        TBitmap b;
        Load(b, MakeBmp(s));
        EXPECT_EQ(PixelOf(b, 0, 0), kGreen) << headerSize;
    }
}

// Headers of sizes the reader knows by no name are read by their size: the fields of the 40-byte
// header from the front, the colour table after the whole header, the pixels where the file says.
TEST(Bmp, HeadersOfOtherSizesReadByTheirSize) {
    for (uint32_t headerSize : {64u, 44u, 48u, 60u, 96u, 200u}) {
        for (size_t gap : {0u, 10u}) {
            TBmpSpec s = FourColourSpec();
            s.headerSize = headerSize;
            // The filler separates the colour table from the pixels. With 10 bytes of it, the
            // colours come out right only if the pixel offset in the file is followed.
            s.gap = TBytes(gap, 0xEE);
            TBitmap b;
            Load(b, MakeBmp(s));
            EXPECT_EQ(b.GetWidth(), 4) << headerSize;
            EXPECT_EQ(b.GetPixelFormat(), pf8bit) << headerSize;
            EXPECT_EQ(PixelOf(b, 1, 0), kRed) << headerSize << " " << gap;
            EXPECT_EQ(PixelOf(b, 2, 0), kGreen) << headerSize << " " << gap;
            EXPECT_EQ(PixelOf(b, 0, 1), kBlue) << headerSize << " " << gap;
        }
        // Bit masks follow a header with no room for them.
        TBmpSpec bf;
        bf.headerSize = headerSize;
        bf.bits = 16;
        bf.compression = BI_BITFIELDS;
        bf.masks = {0x7C00, 0x03E0, 0x001F};
        // One pixel of full green under the 555 masks, so masks read from the wrong place show up
        // as a wrong colour.
        bf.pixels = PackRows(1, 16, {{0x03E0}});
        TBitmap b;
        if (headerSize == 64) {  // compression 3 is Huffman coding in the OS/2 header
            EXPECT_THROW(Load(b, MakeBmp(bf)), EAbort);
            continue;
        }
        Load(b, MakeBmp(bf));
        EXPECT_EQ(PixelOf(b, 0, 0), kGreen) << headerSize;
    }
}

// Above 8 bits a colour table is only a palette hint: one of any declared size is skipped, as far as
// the pixel offset or, without one, the data allow.
TEST(Bmp, ColourTablesOfDeepBitmapsAreSkipped) {
    // Two pixels, red then blue, written as 0xRRGGBB. The 24-bit row has 6 bytes of colour and 2
    // of padding.
    const TBytes rows24 = PackRows(2, 24, {{0xFF0000, 0x0000FF}});
    const TBytes rows32 = PackRows(2, 32, {{0xFF0000, 0x0000FF}});
    struct Case {
        const char* name;
        uint16_t bits;
        size_t entries;   // present in the file
        int32_t clrUsed;  // declared
        bool packed;      // without the file header and its pixel offset
    } cases[] = {
        {"24 bits, 300 entries", 24, 300, 300, false},
        {"32 bits, 300 entries", 32, 300, 300, false},
        {"24 bits, 300 declared, none there", 24, 0, 300, false},
        {"32 bits, 100000 declared, 2 there", 32, 2, 100000, false},
        {"packed, 24 bits, 300 entries", 24, 300, 300, true},
    };
    for (const Case& c : cases) {
        TBmpSpec s;
        s.width = 2;
        s.bits = c.bits;
        // An entry colour that differs from both pixel colours, so table bytes mistaken for pixels
        // would be noticed.
        s.colors.assign(c.entries, 0x123456);
        // The declared count is set apart from the entries written. Where it claims more than
        // there are, the file's pixel offset has to win.
        s.clrUsed = c.clrUsed;
        s.pixels = c.bits == 24 ? rows24 : rows32;
        const TBytes file = MakeBmp(s);
        TBitmap b;
        if (c.packed) {
            // Dropping the 14-byte file header also drops the pixel offset. The reader must then
            // skip the declared table, here 300 entries or 1200 bytes.
            TBytesStream in(TBytes(file.begin() + 14, file.end()));
            b.LoadFromPackedDib(in, static_cast<int64_t>(file.size() - 14));
        } else {
            Load(b, file);
        }
        EXPECT_EQ(b.GetWidth(), 2) << c.name;
        EXPECT_EQ(PixelOf(b, 0, 0), kRed) << c.name;
        EXPECT_EQ(PixelOf(b, 1, 0), kBlue) << c.name;
    }
    // Without a pixel offset a table that runs past the data leaves no pixels: refused.
    TBmpSpec s;
    s.width = 2;
    // A table of 1200 bytes is declared, but only the 8 bytes of pixel data follow the header, and
    // there is no offset to correct it.
    s.clrUsed = 300;
    s.pixels = rows24;
    const TBytes file = MakeBmp(s);
    TBytesStream in(TBytes(file.begin() + 14, file.end()));
    TBitmap b;
    EXPECT_THROW(b.LoadFromPackedDib(in, static_cast<int64_t>(file.size() - 14)), EAbort);
}

TEST(Bmp, EmptyStreamGivesAnEmptyBitmapAndOtherSignaturesAbort) {
    TBitmap b;
    MakeFilled(b, 2, 2, kRed);
    // An empty stream is valid input and replaces the old image with an empty bitmap.
    Load(b, {});
    EXPECT_TRUE(b.GetEmpty());
    MakeFilled(b, 2, 2, kRed);
    TBytes wrong = MakeBmp(FourColourSpec());
    wrong[0] = 'X';
    EXPECT_THROW(Load(b, wrong), EAbort);
    // A refused file leaves the previous picture in place.
    EXPECT_EQ(PixelOf(b, 1, 1), kRed);
}

TEST(Bmp, TopDownRowsReadInOrder) {
    TBmpSpec s = FourColourSpec();
    TBmpSpec down = s;
    // A negative height marks rows stored from the top down; the bitmap must still report 2.
    down.height = -2;
    down.pixels = PackRows(4, 8, {{3, 2, 1, 0}, {0, 1, 2, 3}});  // rows given top first, stored reversed
    TBitmap a, b;
    Load(a, MakeBmp(s));
    Load(b, MakeBmp(down));
    EXPECT_EQ(b.GetHeight(), 2);
    // Only the four pixels of each row are compared, which is a full row here since 4 bytes need
    // no padding.
    for (int row = 0; row < 2; ++row) EXPECT_EQ(std::memcmp(a.GetScanLine(row), b.GetScanLine(row), 4), 0);
}

TEST(Bmp, PixelOffsetOfTheFileHeaderIsHonouredWhenSound) {
    const TBmpSpec base = FourColourSpec();
    // A gap before the pixels is skipped; an offset inside the colour table is not believed.
    struct {
        TBytes gap;
        int32_t offsetDelta;  // added to the natural offset (which counts the gap)
    } cases[] = {{TBytes(16, 0xEE), 0}, {{}, 0}, {{}, -100}};
    for (const auto& c : cases) {
        TBmpSpec s = base;
        s.gap = c.gap;
        // The natural offset is 1078 without a gap and 1094 with 16 bytes of it. The delta of -100
        // gives 978, inside the table that spans 54 to 1078, so the reader must use 1078 instead.
        const size_t natural = 14 + 40 + 1024 + c.gap.size();
        s.pixelOffset = static_cast<int32_t>(natural) + c.offsetDelta;
        TBitmap b;
        Load(b, MakeBmp(s));
        EXPECT_EQ(PixelOf(b, 1, 0), kRed);
        EXPECT_EQ(PixelOf(b, 3, 0), kBlue);
    }
    // An offset beyond the end is ignored: the pixels follow the table.
    TBmpSpec s = base;
    // The file has only 1078 + 8 = 1086 bytes, so this offset cannot be right.
    s.pixelOffset = 100000;
    TBitmap b;
    Load(b, MakeBmp(s));
    EXPECT_EQ(PixelOf(b, 1, 0), kRed);
}

TEST(Bmp, RunLengthEncodingDecodes) {
    // RLE8, 6x3: bottom row: run of 3 x index 1, absolute 2 3 2; next: delta (2, 0), run 2 x 3, EOL;
    // top row: absolute 3 bytes 1 2 1 (padded), end of bitmap.
    TBytes rle8 = {3, 1, 0, 3, 2, 3, 2, 0, 0, 0, 0, 2, 2, 0, 2, 3, 0, 0, 0, 3, 1, 2, 1, 0, 0, 1};
    TBmpSpec s;
    s.width = 6;
    s.height = 3;
    s.bits = 8;
    s.compression = BI_RLE8;
    s.colors = kFourColours;
    s.pixels = rle8;
    TBitmap b;
    Load(b, MakeBmp(s));
    EXPECT_EQ(b.GetPixelFormat(), pf8bit);
    // Pixels that no code writes are index 0: in the middle row the two skipped by the delta and
    // the two after the run, in the top row the last three.
    const uint8_t bottom[] = {1, 1, 1, 2, 3, 2};
    const uint8_t middle[] = {0, 0, 3, 3, 0, 0};
    const uint8_t top[] = {1, 2, 1, 0, 0, 0};
    EXPECT_EQ(std::memcmp(b.GetScanLine(2), bottom, 6), 0);
    EXPECT_EQ(std::memcmp(b.GetScanLine(1), middle, 6), 0);
    EXPECT_EQ(std::memcmp(b.GetScanLine(0), top, 6), 0);

    // RLE4, 7x1: run of 3 alternating 1 and 2, absolute 3 pixels 3 3 2 (two bytes), run of 1, end.
    TBmpSpec s4 = s;
    s4.width = 7;
    s4.height = 1;
    s4.bits = 4;
    s4.compression = BI_RLE4;
    s4.pixels = {3, 0x12, 0, 3, 0x33, 0x20, 1, 0x10, 0, 1};
    TBitmap b4;
    Load(b4, MakeBmp(s4));
    EXPECT_EQ(b4.GetPixelFormat(), pf4bit);
    // The decoded pixels are 1 2 1, then 3 3 2, then 1. Packed two to a byte with the left one in
    // the high half, they give these four bytes, the last half being unused.
    const uint8_t row4[] = {0x12, 0x13, 0x32, 0x10};
    EXPECT_EQ(std::memcmp(b4.GetScanLine(0), row4, 4), 0);
}

TEST(Bmp, RunsBeyondTheBitmapAreClipped) {
    // Runs and deltas that reach past the right edge and the top never write outside the rows.
    TBmpSpec s;
    s.width = 2;
    s.height = 2;
    s.bits = 8;
    s.compression = BI_RLE8;
    s.colors = kFourColours;
    // A run of 255 in a row of 2, a delta of 200 both ways, another long run, then a literal block
    // that claims 255 bytes but has 3. There is no end code either, so the data simply run out.
    s.pixels = {255, 1, 0, 2, 200, 200, 255, 2, 0, 255, 1, 2, 3};
    TBitmap b;
    Load(b, MakeBmp(s));
    // The first run still fills the bottom row before the rest is cut off.
    const uint8_t bottom[] = {1, 1};
    EXPECT_EQ(std::memcmp(b.GetScanLine(1), bottom, 2), 0);
}

TEST(Bmp, TruncatedPixelsLeaveTheMissingRowsBlack) {
    TBmpSpec s;
    s.width = 2;
    s.height = 3;
    s.bits = 24;
    s.pixels = PackRows(2, 24, {{0xFFFFFF, 0xFFFFFF}, {0xFFFFFF, 0xFFFFFF}, {0xFFFFFF, 0xFFFFFF}});
    TBytes file = MakeBmp(s);
    file.resize(file.size() - 10);  // rows of 8 bytes: the middle row keeps 6, the top row is gone
    for (bool topDown : {false, true}) {
        if (topDown) std::memcpy(&file[22], "\xFD\xFF\xFF\xFF", 4);  // height -3: the first row is the top
        TBitmap b;
        Load(b, file);
        // Rows are stored from the bottom up by default, so the first stored row is row 2. With a
        // negative height it is row 0, and the missing row moves to the other end.
        const int first = topDown ? 0 : 2;
        const int last = topDown ? 2 : 0;
        EXPECT_EQ(PixelOf(b, 0, first), kWhite);
        // Six bytes remain of the middle row, exactly its two pixels; only the padding is lost.
        EXPECT_EQ(PixelOf(b, 1, 1), kWhite);
        EXPECT_EQ(PixelOf(b, 0, last), 0u);
    }
}

TEST(Bmp, PackedDibWithoutFileHeader) {
    TBytes file = MakeBmp(FourColourSpec());
    // A packed DIB is the same data without the 14-byte file header, so the reader has to find the
    // pixels from the header and the colour table.
    TBytes packed(file.begin() + 14, file.end());
    TBytesStream in(packed);
    TBitmap b;
    b.LoadFromPackedDib(in, static_cast<int64_t>(packed.size()));
    EXPECT_EQ(PixelOf(b, 2, 0), kGreen);
}

TEST(Bmp, BitmapResource) {
    TBitmap b;
    // The resource has to be linked into the test program. The expected pixels agree with
    // FourColourSpec: index 1 at (1, 0) and index 0 at (3, 1).
    b.LoadBitmapResource("GFX_TEST_BITMAP");
    EXPECT_EQ(b.GetWidth(), 4);
    EXPECT_EQ(b.GetHeight(), 2);
    EXPECT_EQ(PixelOf(b, 1, 0), kRed);
    EXPECT_EQ(PixelOf(b, 3, 1), 0u);
    TBitmap missing;
    EXPECT_THROW(missing.LoadBitmapResource("NO_SUCH_BITMAP"), EAbort);
}

namespace {

// Takes the bytes by value, so each call patches a copy and the calls can be nested to change
// several fields of one good file.
TBytes WithU32(TBytes b, size_t at, uint32_t v) {
    std::memcpy(&b[at], &v, 4);
    return b;
}

TBytes WithU16(TBytes b, size_t at, uint16_t v) {
    std::memcpy(&b[at], &v, 2);
    return b;
}

TBytes Truncated(TBytes b, size_t n) {
    b.resize(n);
    return b;
}

}  // namespace

TEST(Bmp, BrokenFilesAbortAndKeepThePreviousImage) {
    const TBytes good = MakeBmp(FourColourSpec());
    TBmpSpec bf;
    bf.bits = 16;
    bf.compression = BI_BITFIELDS;
    bf.pixels = {0, 0, 0, 0};
    const TBytes bitfieldsNoRoom = MakeBmp(bf);  // 4 bytes after the header, not 12
    // Offsets patched below: header size 14, width 18, height 22, planes 26, depth 28, compression
    // 30, colours used 46. Except for the bit-field case, each entry starts from the good file of
    // 1086 bytes.
    struct {
        const char* name;
        TBytes bytes;
    } corpus[] = {
        {"only the file header", Truncated(good, 14)},
        {"truncated info header", Truncated(good, 30)},
        {"two bytes", Truncated(good, 2)},
        {"cut in the pixel offset", Truncated(good, 12)},
        {"header size 20", WithU32(good, 14, 20)},
        {"header size 39", WithU32(good, 14, 39)},
        {"header size 200", WithU32(good, 14, 200)},
        {"header size larger than the file", Truncated(WithU32(good, 14, 124), 100)},
        {"two planes", WithU16(good, 26, 2)},
        {"3 bits per pixel", WithU16(good, 28, 3)},
        {"JPEG compression", WithU32(good, 30, 4)},
        {"RLE8 at 4 bits", WithU16(WithU32(good, 30, BI_RLE8), 28, 4)},
        {"RLE8 top-down", WithU32(WithU32(good, 30, BI_RLE8), 22, static_cast<uint32_t>(-2))},
        {"zero width", WithU32(good, 18, 0)},
        {"negative width", WithU32(good, 18, static_cast<uint32_t>(-4))},
        {"zero height", WithU32(good, 22, 0)},
        {"most negative height", WithU32(good, 22, 0x80000000u)},
        {"width beyond the limit", WithU32(good, 18, kMaxBitmapDimension + 1)},
        {"more pixel bytes than allowed", WithU32(WithU32(good, 18, 20000), 22, 20000)},
        {"large picture from a small file", WithU32(WithU32(good, 18, 8000), 22, 8000)},
        {"1000 colours", WithU32(good, 46, 1000)},
        {"colour table past the end", Truncated(good, 14 + 40 + 500)},
        {"bit fields without room for the masks", bitfieldsNoRoom},
    };
    for (const auto& c : corpus) {
        TBitmap b;
        // A picture of another size and colour is loaded first, so a failed load that had already
        // replaced or resized it would be noticed.
        MakeFilled(b, 3, 3, kGreen);
        // Missing rows alone are accepted in a truncated file, but 8000 by 8000 pixels, or 64
        // million bytes, claimed by a file of about one kilobyte must be refused.
        EXPECT_THROW(Load(b, c.bytes), EAbort) << c.name;
        EXPECT_EQ(b.GetWidth(), 3) << c.name;
        EXPECT_EQ(PixelOf(b, 2, 2), kGreen) << c.name;
    }
}

namespace {

// Valid files of every kind the reader knows, to mutate.
std::vector<TBytes> Fixtures() {
    std::vector<TBytes> out;
    out.push_back(MakeBmp(FourColourSpec()));
    TBmpSpec core = FourColourSpec();
    core.headerSize = 12;
    out.push_back(MakeBmp(core));
    TBmpSpec rle8;
    rle8.width = 6;
    rle8.height = 3;
    rle8.bits = 8;
    rle8.compression = BI_RLE8;
    rle8.colors = kFourColours;
    rle8.pixels = {3, 1, 0, 3, 2, 3, 2, 0, 0, 0, 0, 2, 2, 0, 2, 3, 0, 0, 0, 3, 1, 2, 1, 0, 0, 1};
    out.push_back(MakeBmp(rle8));
    TBmpSpec rle4 = rle8;
    rle4.bits = 4;
    rle4.compression = BI_RLE4;
    rle4.pixels = {3, 0x12, 0, 4, 0x33, 0x21, 0, 0, 6, 0x01, 0, 0, 2, 0x22, 0, 1};
    out.push_back(MakeBmp(rle4));
    TBmpSpec os2 = FourColourSpec();
    os2.headerSize = 64;
    out.push_back(MakeBmp(os2));
    TBmpSpec deepTable;
    deepTable.width = 2;
    deepTable.colors.assign(20, 0x123456);
    // Declares more entries than the 20 present, so the path that skips a table by the pixel
    // offset is mutated as well.
    deepTable.clrUsed = 300;
    deepTable.pixels = PackRows(2, 24, {{0xFF0000, 0x0000FF}});
    out.push_back(MakeBmp(deepTable));
    // The 8-bit format is left out because the hand-built files above already cover it.
    for (int format : {pf1bit, pf4bit, pf15bit, pf16bit, pf24bit, pf32bit}) {
        TBitmap b;
        MakeFilled(b, 5, 4, kRed);
        b.SetPixelFormat(format);
        out.push_back(Save(b));
    }
    return out;
}

}  // namespace

TEST(Bmp, MutatedFilesReturnCleanly) {
    const std::vector<TBytes> fixtures = Fixtures();
    // The seed is fixed and the generator's output is defined by the C++ standard, so a failing
    // run can be repeated.
    std::mt19937 random(20240611);
    int loaded = 0;
    // Small values suit size, depth and count fields. The large ones sit at the edges of 8, 16 and
    // 32 bits, including the largest and smallest signed numbers, where size arithmetic may
    // overflow.
    const uint32_t interesting[] = {0, 1, 2, 3, 4, 8, 12, 16, 24, 32, 40, 0x7F, 0x80, 0xFF, 0xFFFF, 0x7FFFFFFF,
                                    0x80000000u, 0xFFFFFFFFu};
    for (int run = 0; run < 4000; ++run) {
        TBytes bytes = fixtures[random() % fixtures.size()];
        const int mutations = 1 + static_cast<int>(random() % 4);
        // A truncation at position 0 leaves no bytes, and the loop must stop then because the next
        // modulo would divide by zero.
        for (int m = 0; m < mutations && !bytes.empty(); ++m) {
            const size_t at = random() % bytes.size();
            switch (random() % 5) {
                case 0: bytes[at] = static_cast<uint8_t>(random()); break;
                case 1: bytes[at] ^= static_cast<uint8_t>(1u << (random() % 8)); break;
                case 2:
                    // The four bytes must fit inside the buffer; near its end this mutation does
                    // nothing.
                    if (at + 4 <= bytes.size()) {
                        const uint32_t v = interesting[random() % std::size(interesting)];
                        std::memcpy(&bytes[at], &v, 4);
                    }
                    break;
                case 3: bytes.resize(at); break;
                default:
                    // An inserted byte shifts everything after it, so later fields are read from
                    // the wrong place.
                    bytes.insert(bytes.begin() + static_cast<ptrdiff_t>(at), static_cast<uint8_t>(random()));
                    break;
            }
        }
        TBitmap b;
        // Refusal by EAbort is an accepted outcome. Another kind of exception is not caught here
        // and fails the test.
        try {
            Load(b, bytes);
            ++loaded;
            if (!b.GetEmpty()) {
                TList rows;
                // A load that succeeds must leave a usable bitmap: there is one row address for
                // each line, and saving reads the pixels and the colour table back.
                b.GetScanLines(rows);
                ASSERT_EQ(rows.Count(), b.GetHeight());
                Save(b);
            }
        } catch (const EAbort&) {
        }
    }
    // If every mutated file were refused, the checks on loaded bitmaps would never run, so at
    // least one must get through.
    EXPECT_GT(loaded, 0);
}

}  // namespace bmptest
