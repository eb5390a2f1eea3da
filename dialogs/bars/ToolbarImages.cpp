// The toolbar picture strip: palette tiles whose index 0 is transparent, kept as a colour bitmap (black where
// transparent) and a mask, so a tile goes onto any background in two blits.
#include "dialogs/bars/ToolbarImages.h"

#include <windows.h>

#include <algorithm>
#include <iterator>
#include <list>
#include <memory>
#include <vector>

#include "dialogs/bars/BarPaintSurface.h"
#include "foundation/CommandIds.h"
#include "foundation/runtime/Errors.h"
#include "graphics/DibRoutines.h"
#include "graphics/GdiScope.h"
#include "graphics/PictureResources.h"
#include "graphics/Png.h"

namespace {

constexpr int32_t kTile = 24;

// Commands that show another command's picture.
struct TImageAlias {
    int32_t command;
    int32_t imageOf;
};
constexpr TImageAlias kAliases[] = {
    {kCmdClosePrintPreview, kCmdCloseHeaderFooter}, {kCmdCloseHyperlinkHistory, kCmdCloseHeaderFooter},
    {kCmdCloseSpotlight, kCmdCloseHeaderFooter}, {kCmdCloseSplit, kCmdCloseHeaderFooter},
    {kCmdFind4230, kCmdFind3640}, {kCmdFindReplace, kCmdFind3640}, {kCmdGraphic, kCmdPictureMenu},
    {kCmdHeading, kCmdHeadings}, {kCmdSection, kCmdSections}, {kCmdPage, kCmdCreateANewDocument},
    {kCmdField, kCmdInsertField}, {kCmdHyperlink, kCmdInsertHyperlink}, {kCmdBookmark, kCmdNewBookmark}, {kCmdNewBookmarkOnBoard, kCmdNewBookmark},
    {kCmdNewIndexEntryOnBoard, kCmdNewIndexEntry},
    {kCmdFootnote, kCmdInsertFootnote}, {kCmdEndnote, kCmdInsertEndnote}, {kCmdTable, kCmdInsertTable},
    {kCmdSortIndexEntriesAlphabetically, kCmdSortBookmarksByName}, {kCmdFindParagraphFormat, kCmdParagraphFormat},
    {kCmdReplaceParagraphFormat, kCmdParagraphFormat}, {kCmdFindStyle, kCmdStyle9300},
    {kCmdReplaceStyle, kCmdStyle9300}, {kCmdStyles, kCmdStyle9300},
    {kCmdAddNewListFormat, kCmdSpecifyListFormattingForTheDocumentSelectionNewList},
    {kCmdEditHighlightedListFormat9503, kCmdEditHighlightedListFormat9334},
    {kCmdEditListFormat9560, kCmdEditHighlightedListFormat9334},
    {kCmdDeleteHighlightedListFormat, kCmdRemoveHighlightedListFormat},
    {kCmdRemoveBullets, kCmdRemoveHighlightedListFormat}, {kCmdMoveHighlightedItemLeft, kCmdPromoteHeadingS},
    {kCmdMoveHighlightedItemRight, kCmdDemoteHeadingS}, {kCmdSelectList9562, kCmdSelectListInDocument},
    {kCmdUpdateHighlightedStyleToMatchDocumentSelection, kCmdUpdateStyle}, {kCmdFindFontFormat, kCmdFontFormat},
    {kCmdReplaceFontFormat, kCmdFontFormat}, {kCmdFindLanguage, kCmdLanguage}, {kCmdReplaceLanguage, kCmdLanguage},
    {kCmdDeleteSectionBreakAndMergeNextSectionIntoPreviousOne, kCmdMergeHighlightedAndPreviousSection},
    {kCmdDeleteSectionBreakAndMergePreviousSectionIntoNextOne, kCmdMergeHighlightedAndNextSection},
    {kCmdRestoreDefaultFormatPalette, kCmdRestoreDefaultListGallery}, {kCmdTileHorizontally, kCmdTileHorizontal},
    {kCmdTileVertically, kCmdTileVertical}, {kCmdIndex150232, kCmdIndex5295}, {kCmdLists, kCmdList},
};

const std::vector<uint32_t>& ImageCommands() {
    static const std::vector<uint32_t> commands = [] {
        std::vector<uint32_t> list;
        HRSRC found = FindResourceA(nullptr, "TOOLBARIMAGECOMMANDS", "TOOLBARIMAGECOMMANDS");
        HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
        const auto* bytes = loaded ? static_cast<const uint8_t*>(LockResource(loaded)) : nullptr;
        const DWORD size = found ? SizeofResource(nullptr, found) : 0;
        for (DWORD at = 0; bytes && at + 4 <= size; at += 4)
            list.push_back(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24);
        return list;
    }();
    return commands;
}

// A strip made from the pictures' own one has its mask at once (one call) and each colour tile on first use: the
// bars show a fraction of the tiles, and scaling a tile is most of what a load at another size costs.
struct TStrip {
    int32_t size = 0;
    int32_t count = 0;
    TGdiObject<HBITMAP> color;  // 32-bit, black where transparent
    TGdiObject<HBITMAP> mask;   // monochrome, white where transparent
    std::vector<uint8_t> unscaled;  // by tile: 1 while its colours are still to be scaled from the own strip
    // The tiles over white, for faces drawn on white: one transfer a tile instead of the mask's and the colours'
    // with their selections and colours, most of what drawing a button's face cost. Made a tile at its first use.
    TGdiObject<HBITMAP> onWhite;
    std::vector<uint8_t> onWhiteMade;  // by tile: 1 once its square of onWhite holds it
};
TStrip gOwn;  // the pictures at their own size, decoded once a load
// The strips at other sizes, the bars' and those of the few buttons whose picture has a size of its own, each made
// once and kept until the pictures are freed: a list, as a strip owns its bitmaps and does not move.
std::list<TStrip> gSizedStrips;
int32_t gBarsSize = 0;  // the size the bars' pictures were loaded at

// Contexts and pixel copies kept for painting: a context made for every tile, and a copy and a context for every
// button's face, were most of what painting a bar cost.
std::unique_ptr<TMemoryDC> gTileDC;  // the strips are selected into it while a tile is drawn
// The tiles over white stay selected here between draws: a strip's onWhite is selected into no other context.
std::unique_ptr<TMemoryDC> gOnWhiteDC;
HGDIOBJ gOnWhiteDCFirst = nullptr;  // the bitmap the context was made with
struct TFaceCopy {
    int32_t width = 0, height = 0;
    TGdiObject<HBITMAP> bitmap;
    uint32_t* bits = nullptr;
};
std::unique_ptr<TMemoryDC> gFaceDC;
HGDIOBJ gFaceDCFirst = nullptr;  // the bitmap the context was made with
std::list<TFaceCopy> gFaceCopies;  // by size: a bar's buttons, arrows and separators have a few

// The strip as the pictures are drawn, 24 pixels a tile; false when the resource is missing or not 8-bit.
bool LoadOwnSize(TStrip& strip) {
    TPNGImage png;
    try {
        LoadPNGResource("TOOLBARIMAGES", png);
    } catch (const EAbort&) {
        return false;
    }
    if (png.GetPixelFormat() != pf8bit || png.GetHeight() < kTile || png.GetWidth() < kTile) return false;
    PALETTEENTRY entries[256]{};
    const UINT colours = png.GetPalette() ? GetPaletteEntries(png.GetPalette(), 0, 256, entries) : 0;
    uint32_t rgb[256]{};  // black for index 0 and for indexes past the palette: transparent
    for (UINT i = 1; i < colours; ++i)
        rgb[i] = static_cast<uint32_t>(entries[i].peRed) << 16 | static_cast<uint32_t>(entries[i].peGreen) << 8 |
                 entries[i].peBlue;
    const int width = png.GetWidth() / kTile * kTile;
    uint32_t* bits = nullptr;
    TGdiObject<HBITMAP> color(NewPixelSection(width, kTile, &bits));
    if (!color || !bits) return false;
    // Monochrome rows are padded to 16 bits.
    const int maskStride = (width + 15) / 16 * 2;
    std::vector<uint8_t> maskBits(static_cast<size_t>(maskStride) * kTile, 0);
    for (int y = 0; y < kTile; ++y) {
        const auto* row = static_cast<const uint8_t*>(png.GetScanLine(y));
        uint32_t* out = bits + static_cast<size_t>(y) * width;
        uint8_t* maskRow = maskBits.data() + static_cast<size_t>(y) * maskStride;
        for (int x = 0; x < width; ++x) {
            const uint8_t index = row[x];
            out[x] = rgb[index];
            if (index == 0 || index >= colours) maskRow[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
    }
    strip.mask.reset(CreateBitmap(width, kTile, 1, 1, maskBits.data()));
    strip.color.reset(color.release());
    strip.size = kTile;
    strip.count = width / kTile;
    strip.unscaled.clear();
    return strip.mask != nullptr;
}

// The mask takes the nearest pixel, and the tiles' edges fall on whole pixels at every size (tile i, from
// i * fromSize to (i + 1) * fromSize, becomes i * size to (i + 1) * size), so the whole strip goes in one call,
// which gives the same bits as one a tile. The colours wait for ScaleTile.
bool StartScaledStrip(const TStrip& from, int32_t size, TStrip& into) {
    uint32_t* bits = nullptr;
    TGdiObject<HBITMAP> color(NewPixelSection(from.count * size, size, &bits));
    TGdiObject<HBITMAP> mask(CreateBitmap(from.count * size, size, 1, 1, nullptr));
    if (!color || !mask) return false;
    {
        TMemoryDC source(nullptr), target(nullptr);
        TSelection in(source, from.mask), out(target, mask);
        SetStretchBltMode(target, COLORONCOLOR);
        StretchBlt(target, 0, 0, from.count * size, size, source, 0, 0, from.count * from.size, from.size, SRCCOPY);
    }
    into.color.reset(color.release());
    into.mask.reset(mask.release());
    into.size = size;
    into.count = from.count;
    into.unscaled.assign(static_cast<size_t>(from.count), 1);
    return true;
}

// The colours tile by tile: the smoothing filter would mix a tile's edge with its neighbour's.
void ScaleTile(TStrip& strip, int32_t index) {
    strip.unscaled[static_cast<size_t>(index)] = 0;
    if (gOwn.count == 0) return;
    const int32_t size = strip.size;
    TMemoryDC source(nullptr), target(nullptr);
    TSelection in(source, gOwn.color), out(target, strip.color);
    SetStretchBltMode(target, HALFTONE);
    SetBrushOrgEx(target, 0, 0, nullptr);
    StretchBlt(target, index * size, 0, size, size, source, index * kTile, 0, kTile, kTile, SRCCOPY);
}

// Scaled from the pictures' own size, not from another scaled strip, so a small picture is not a copy of a copy.
TStrip* StripOfSize(int32_t size) {
    if (size <= 0 || gOwn.count == 0) return nullptr;
    if (size == kTile) return &gOwn;
    for (TStrip& strip : gSizedStrips)
        if (strip.size == size) return &strip;
    TStrip& strip = gSizedStrips.emplace_back();
    if (StartScaledStrip(gOwn, size, strip)) return &strip;
    gSizedStrips.pop_back();
    return nullptr;
}

}  // namespace

int32_t ImageIndexOfCommand(int32_t command) {
    for (const TImageAlias& alias : kAliases)
        if (alias.command == command) {
            command = alias.imageOf;
            break;
        }
    const std::vector<uint32_t>& commands = ImageCommands();
    if (command <= 0 || commands.size() < 2) return -1;
    const auto first = commands.begin() + 1;
    const auto it = std::lower_bound(first, commands.end(), static_cast<uint32_t>(command));
    return it != commands.end() && *it == static_cast<uint32_t>(command) ? static_cast<int32_t>(it - commands.begin()) : -1;
}

void LoadToolbarImages(int32_t imageSize) {
    if (imageSize <= 0 || imageSize == gBarsSize) return;
    if (gOwn.count == 0 && !LoadOwnSize(gOwn)) return;
    if (StripOfSize(imageSize)) gBarsSize = imageSize;
}

void FreeToolbarImages() {
    FreeBarPaintSurface();
    gTileDC.reset();
    if (gOnWhiteDC) SelectObject(*gOnWhiteDC, gOnWhiteDCFirst);
    gOnWhiteDC.reset();
    if (gFaceDC) SelectObject(*gFaceDC, gFaceDCFirst);
    gFaceDC.reset();
    gFaceCopies.clear();
    gSizedStrips.clear();
    gOwn.color.reset();
    gOwn.mask.reset();
    gOwn.size = 0;
    gOwn.count = 0;
    gBarsSize = 0;
}

int32_t ToolbarImagesSize() {
    return gBarsSize;
}

namespace {

void DrawTile(TStrip& strip, HDC dc, int32_t index, int32_t x, int32_t y) {
    if (!dc || strip.size == 0 || index <= 0 || index >= strip.count) return;
    if (!strip.unscaled.empty() && strip.unscaled[static_cast<size_t>(index)]) ScaleTile(strip, index);
    const int32_t s = strip.size;
    if (!gTileDC) gTileDC = std::make_unique<TMemoryDC>(nullptr);
    const HDC tiles = gTileDC->get();
    if (!tiles) {
        gTileDC.reset();
        return;
    }
    TColorsScope colours(dc);
    // A monochrome source takes the context's text colour for 0 bits and its background colour for 1 bits.
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    {
        TSelection mask(tiles, strip.mask);
        BitBlt(dc, x, y, s, s, tiles, index * s, 0, SRCAND);
    }
    TSelection color(tiles, strip.color);
    BitBlt(dc, x, y, s, s, tiles, index * s, 0, SRCPAINT);
}

// The tile over white from its square of the strip's copy, the square made first if need be: white, the mask's
// black kept, the colours added, as DrawTile leaves a white square.
void DrawTileOnWhite(TStrip& strip, HDC dc, int32_t index, int32_t x, int32_t y) {
    if (!dc || strip.size == 0 || index <= 0 || index >= strip.count) return;
    const int32_t s = strip.size;
    if (!gOnWhiteDC) {
        gOnWhiteDC = std::make_unique<TMemoryDC>(nullptr);
        gOnWhiteDCFirst = gOnWhiteDC->get() ? GetCurrentObject(*gOnWhiteDC, OBJ_BITMAP) : nullptr;
    }
    const HDC tiles = gOnWhiteDC->get();
    if (!tiles) {
        gOnWhiteDC.reset();
        return DrawTile(strip, dc, index, x, y);
    }
    if (!strip.onWhite) {
        uint32_t* bits = nullptr;
        strip.onWhite.reset(NewPixelSection(strip.count * s, s, &bits));
        if (!strip.onWhite) return DrawTile(strip, dc, index, x, y);
        strip.onWhiteMade.assign(static_cast<size_t>(strip.count), 0);
    }
    if (GetCurrentObject(tiles, OBJ_BITMAP) != strip.onWhite.get()) SelectObject(tiles, strip.onWhite.get());
    if (!strip.onWhiteMade[static_cast<size_t>(index)]) {
        strip.onWhiteMade[static_cast<size_t>(index)] = 1;
        const RECT square{index * s, 0, (index + 1) * s, s};
        FillRect(tiles, &square, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        DrawTile(strip, tiles, index, index * s, 0);
    }
    BitBlt(dc, x, y, s, s, tiles, index * s, 0, SRCCOPY);
}

}  // namespace

HDC ToolbarFaceSurface(int32_t width, int32_t height, uint32_t** bits) {
    *bits = nullptr;
    if (width <= 0 || height <= 0) return nullptr;
    if (!gFaceDC) {
        gFaceDC = std::make_unique<TMemoryDC>(nullptr);
        gFaceDCFirst = GetCurrentObject(*gFaceDC, OBJ_BITMAP);
    }
    const HDC faces = gFaceDC->get();
    if (!faces) {
        gFaceDC.reset();
        return nullptr;
    }
    auto copy = std::find_if(gFaceCopies.begin(), gFaceCopies.end(), [&](const TFaceCopy& c) {
        return c.width == width && c.height == height;
    });
    if (copy == gFaceCopies.end()) {
        uint32_t* madeBits = nullptr;
        HBITMAP made = NewPixelSection(width, height, &madeBits);
        if (!made || !madeBits) {
            if (made) DeleteObject(made);
            return nullptr;
        }
        copy = gFaceCopies.emplace(gFaceCopies.begin());
        copy->bitmap.reset(made);
        copy->bits = madeBits;
        copy->width = width;
        copy->height = height;
        // A few sizes are in use at a time; a size no longer used goes when more have come.
        if (gFaceCopies.size() > 8) {
            if (GetCurrentObject(faces, OBJ_BITMAP) == gFaceCopies.back().bitmap.get())
                SelectObject(faces, gFaceDCFirst);
            gFaceCopies.pop_back();
        }
    }
    SelectObject(faces, copy->bitmap.get());
    *bits = copy->bits;
    return faces;
}

void DrawToolbarImageTile(HDC dc, int32_t index, int32_t x, int32_t y) {
    if (gBarsSize == 0) return;
    if (TStrip* strip = StripOfSize(gBarsSize)) DrawTile(*strip, dc, index, x, y);
}

void DrawToolbarImageTileOnWhite(HDC dc, int32_t index, int32_t x, int32_t y) {
    if (gBarsSize == 0) return;
    if (TStrip* strip = StripOfSize(gBarsSize)) DrawTileOnWhite(*strip, dc, index, x, y);
}

void DrawToolbarImageTileSized(HDC dc, int32_t index, int32_t x, int32_t y, int32_t size) {
    if (gBarsSize == 0 || size <= 0) return;  // nothing loaded: the bars show no pictures either
    if (TStrip* strip = StripOfSize(size)) DrawTile(*strip, dc, index, x, y);
}

bool DrawCommandPicture(HDC dc, int32_t command, int32_t x, int32_t y, int32_t size) {
    const int32_t index = ImageIndexOfCommand(command);
    if (index <= 0 || gBarsSize == 0 || size <= 0) return false;
    DrawToolbarImageTileSized(dc, index, x, y, size);
    return true;
}

// Worked on a copy, since a pixel at a time through the context costs a round trip each.
void GreyToolbarPicture(HDC dc, int32_t left, int32_t top, int32_t size, uint32_t under) {
    uint32_t* bits = nullptr;
    TGdiObject<HBITMAP> copy(NewPixelSection(size, size, &bits));
    if (!copy || !bits || under == CLR_INVALID) return;
    TMemoryDC work(dc);
    TSelection selected(work, copy);
    BitBlt(work, 0, 0, size, size, dc, left, top, SRCCOPY);
    GdiFlush();
    const int ur = GetRValue(under), ug = GetGValue(under), ub = GetBValue(under);
    const uint32_t skip = static_cast<uint32_t>(ur) << 16 | ug << 8 | ub;
    for (int i = 0; i < size * size; ++i) {
        const uint32_t c = bits[i] & 0xFFFFFF;
        if (c == skip) continue;
        const int grey = (static_cast<int>(c >> 16 & 0xFF) * 30 + static_cast<int>(c >> 8 & 0xFF) * 59 +
                          static_cast<int>(c & 0xFF) * 11) / 100;
        bits[i] = static_cast<uint32_t>((grey + ur) / 2) << 16 | static_cast<uint32_t>((grey + ug) / 2) << 8 |
                  static_cast<uint32_t>((grey + ub) / 2);
    }
    BitBlt(dc, left, top, size, size, work, 0, 0, SRCCOPY);
}
