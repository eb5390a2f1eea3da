// The toolbar pictures as the program's resources hold them: which tile a command shows, borrowed pictures, and a
// tile drawn onto a background that stays where the picture is transparent.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "dialogs/bars/ToolbarImages.h"
#include "graphics/DibRoutines.h"
#include "foundation/CommandIds.h"

namespace {

TEST(ToolbarImagesTest, CommandsFindTheirTileAndBorrowedPicturesTheOwnersTile) {
    const int32_t newDocument = ImageIndexOfCommand(kCmdCreateANewDocument);
    EXPECT_EQ(newDocument, 1);  // the first command after the blank tile
    const struct {
        int32_t command;
        int32_t expected;
    } cases[] = {
        {4234, newDocument},                                   // borrows the new document's picture
        {kCmdEditHighlightedListFormat9503, ImageIndexOfCommand(kCmdEditHighlightedListFormat9334)},
        {9001, ImageIndexOfCommand(kCmdParagraphFormat)},      // and the paragraph dialog's
        {291, ImageIndexOfCommand(kCmdCloseHeaderFooter)},     // closing the preview looks like closing a header
        {0, -1},                                               // the blank tile belongs to no command
        {-3, -1},
        {kCmdFont, -1},                                        // a list box, no picture
        {999999, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(ImageIndexOfCommand(c.command), c.expected) << c.command;
    EXPECT_GT(ImageIndexOfCommand(kCmdParagraphFormat), 0);
    EXPECT_GT(ImageIndexOfCommand(kCmdEditHighlightedListFormat9334), 0);
    EXPECT_GT(ImageIndexOfCommand(kCmdBold), ImageIndexOfCommand(kCmdParagraphFormat));  // ascending commands
    EXPECT_GT(ImageIndexOfCommand(151130), ImageIndexOfCommand(kCmdBold));              // the drop-down arrow
}

TEST(ToolbarImagesTest, ATileKeepsTheBackgroundWhereItIsTransparent) {
    for (const int size : {24, 20}) {
        FreeToolbarImages();
        LoadToolbarImages(size);
        ASSERT_EQ(ToolbarImagesSize(), size);
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 40, 40);
        ReleaseDC(nullptr, screen);
        HGDIOBJ old = SelectObject(dc, bitmap);
        const COLORREF back = RGB(10, 200, 30);
        HBRUSH brush = CreateSolidBrush(back);
        const RECT all{0, 0, 40, 40};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        DrawToolbarImageTile(dc, ImageIndexOfCommand(kCmdBold), 8, 8);
        // The corner of the tile is transparent; the letter's stem is dark.
        EXPECT_EQ(GetPixel(dc, 8, 8), back) << size;
        EXPECT_EQ(GetPixel(dc, 4, 4), back) << size;
        int dark = 0;
        for (int y = 8; y < 8 + size; ++y)
            for (int x = 8; x < 8 + size; ++x) {
                const COLORREF c = GetPixel(dc, x, y);
                dark += GetRValue(c) < 80 && GetGValue(c) < 80 && GetBValue(c) < 80;
            }
        EXPECT_GT(dark, size * 2) << size;
        // A tile index past the strip draws nothing.
        DrawToolbarImageTile(dc, 100000, 8, 8);
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    FreeToolbarImages();
    EXPECT_EQ(ToolbarImagesSize(), 0);
}

// A picture of its own size (the find pane's 12 and 16 pixels beside 24-pixel bars) fills exactly its square: dark
// strokes inside, the background untouched around it; nothing at all before the strip is loaded.
TEST(ToolbarImagesTest, ASizedTileFillsItsOwnSquareOnly) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 48, 48);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const COLORREF back = RGB(10, 200, 30);
    const auto drawn = [&](int32_t size, int& inside, int& outside) {
        HBRUSH brush = CreateSolidBrush(back);
        const RECT all{0, 0, 48, 48};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        DrawToolbarImageTileSized(dc, ImageIndexOfCommand(kCmdBold), 8, 8, size);
        inside = outside = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x) {
                if (GetPixel(dc, x, y) == back) continue;
                (x >= 8 && x < 8 + size && y >= 8 && y < 8 + size ? inside : outside)++;
            }
    };
    int inside = 0, outside = 0;
    FreeToolbarImages();
    drawn(16, inside, outside);
    EXPECT_EQ(inside + outside, 0) << "no strip loaded";
    LoadToolbarImages(24);
    for (const int32_t size : {12, 16, 24}) {
        drawn(size, inside, outside);
        EXPECT_GT(inside, size) << size;
        EXPECT_EQ(outside, 0) << size;
    }
    EXPECT_EQ(ToolbarImagesSize(), 24) << "the bars keep their own size";
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    FreeToolbarImages();
}

// A picture at a size of its own is the same whichever size the bars load: scaled from the bars' strip when that
// has the pictures' own size, from the pictures themselves otherwise, never from a strip scaled already.
TEST(ToolbarImagesTest, ASizedTileIsTheSameWhateverSizeTheBarsUse) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 32, 32);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const auto pixels = [&](int32_t barSize, int32_t size) {
        FreeToolbarImages();
        LoadToolbarImages(barSize);
        HBRUSH brush = CreateSolidBrush(RGB(10, 200, 30));
        const RECT all{0, 0, 32, 32};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        DrawToolbarImageTileSized(dc, ImageIndexOfCommand(kCmdBold), 4, 4, size);
        std::vector<COLORREF> square;
        for (int y = 4; y < 4 + size; ++y)
            for (int x = 4; x < 4 + size; ++x) square.push_back(GetPixel(dc, x, y));
        return square;
    };
    for (const int32_t size : {12, 16, 20}) {
        const std::vector<COLORREF> fromBars = pixels(24, size);
        EXPECT_EQ(fromBars, pixels(size == 20 ? 16 : 20, size)) << size;
        EXPECT_EQ(fromBars, pixels(32, size)) << size;
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    FreeToolbarImages();
}

// A tile drawn in one transfer where its square is white is what the tile drawn with its mask leaves over white, at
// the pictures' own size and a scaled one, the first time and again; a tile past the strip draws nothing.
TEST(ToolbarImagesTest, ATileOverWhiteInOneTransferIsTheTileDrawnOnWhite) {
    for (const int size : {24, 30}) {
        SCOPED_TRACE(size);
        FreeToolbarImages();
        LoadToolbarImages(size);
        ASSERT_EQ(ToolbarImagesSize(), size);
        uint32_t* masked = nullptr;
        uint32_t* once = nullptr;
        HBITMAP first = NewPixelSection(size, size, &masked);
        HBITMAP second = NewPixelSection(size, size, &once);
        HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
        HGDIOBJ oldA = SelectObject(a, first), oldB = SelectObject(b, second);
        const RECT all{0, 0, size, size};
        for (const int32_t command : {kCmdBold, kCmdItalic, kCmdBold}) {
            SCOPED_TRACE(command);
            FillRect(a, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            FillRect(b, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            DrawToolbarImageTile(a, ImageIndexOfCommand(command), 0, 0);
            DrawToolbarImageTileOnWhite(b, ImageIndexOfCommand(command), 0, 0);
            GdiFlush();
            int differing = 0, coloured = 0;
            for (int p = 0; p < size * size; ++p) {
                differing += (masked[p] & 0xFFFFFF) != (once[p] & 0xFFFFFF);
                coloured += (masked[p] & 0xFFFFFF) != 0xFFFFFF;
            }
            EXPECT_EQ(differing, 0);
            EXPECT_GT(coloured, size);
        }
        FillRect(b, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        DrawToolbarImageTileOnWhite(b, 100000, 0, 0);
        GdiFlush();
        EXPECT_EQ(once[0] & 0xFFFFFF, 0u);
        SelectObject(a, oldA);
        SelectObject(b, oldB);
        DeleteDC(a);
        DeleteDC(b);
        DeleteObject(first);
        DeleteObject(second);
    }
    FreeToolbarImages();
}

}  // namespace

namespace {

// A tile over black shows its colours as they are (transparent parts are black in the strip).
std::vector<uint32_t> TileOverBlack(int32_t index, int32_t size) {
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), size, -size, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, section);
    if (size == ToolbarImagesSize()) DrawToolbarImageTile(dc, index, 0, 0);
    else DrawToolbarImageTileSized(dc, index, 0, 0, size);
    GdiFlush();
    const auto* pixels = static_cast<const uint32_t*>(bits);
    std::vector<uint32_t> out(pixels, pixels + size * size);
    SelectObject(dc, old);
    DeleteObject(section);
    DeleteDC(dc);
    return out;
}

// Each tile of a scaled strip is the same whichever tiles were drawn before it and whichever sizes were loaded in
// between; a size loaded again is the one kept, and a tile of the bars' strip is not drawn from the own one.
TEST(ToolbarImagesTest, ATileOfAScaledStripIsTheSameWhateverWasDrawnBefore) {
    const int32_t bold = ImageIndexOfCommand(kCmdBold), italic = ImageIndexOfCommand(kCmdItalic);
    FreeToolbarImages();
    LoadToolbarImages(30);
    const std::vector<uint32_t> boldFirst = TileOverBlack(bold, 30), italicAfter = TileOverBlack(italic, 30);
    FreeToolbarImages();
    LoadToolbarImages(30);
    EXPECT_EQ(TileOverBlack(italic, 30), italicAfter) << "drawn first";
    EXPECT_EQ(TileOverBlack(bold, 30), boldFirst) << "drawn after its neighbour";
    for (const int32_t size : {20, 40, 24}) {
        LoadToolbarImages(size);
        ASSERT_EQ(ToolbarImagesSize(), size);
        EXPECT_NE(TileOverBlack(bold, size), std::vector<uint32_t>(static_cast<size_t>(size * size), 0)) << size;
    }
    LoadToolbarImages(30);
    EXPECT_EQ(TileOverBlack(bold, 30), boldFirst) << "the size kept";
    FreeToolbarImages();
    EXPECT_EQ(ToolbarImagesSize(), 0);
}

}  // namespace
