// Helpers of the picture tests: PNG and GIF files built independently of the codecs (zlib, a plain
// LZW coder of single-pixel codes), bitmaps from pixel functions, pixels and palettes read back.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "graphics/BitmapPixels.h"

class TBitmap;
class TGraphic;

using TRgb = std::array<uint8_t, 3>;

// ---------------------------------------------------------------- PNG

// A zlib stream of the bytes.
std::string Zlib(const std::string& raw, int level = 6);
// Length, type, data and CRC (wrong on purpose when badCrc).
std::string PngChunk(const std::string& type, const std::string& data, bool badCrc = false);
std::string BigEndian32(uint32_t v);

struct TPngLayout {
    uint32_t width = 1;
    uint32_t height = 1;
    int depth = 8;
    int colorType = 2;
    int interlace = 0;
    // Samples, channels per pixel in file order, rows top first: width × height × channels values.
    std::vector<uint16_t> samples;
    std::string plte;                 // written when not empty
    std::string trns;                 // written when not empty
    uint32_t gamma = 0;               // a gAMA chunk when not 0
    bool gammaAfterData = false;      // the gAMA chunk after the image data
    std::string extraBeforeData;      // whole chunks written between the palette and the data
    int dataChunks = 1;               // the zlib stream split over this many IDAT chunks
    int filter = 0;                   // 0-4, or -1 for each row the next filter in turn
};
int PngChannels(int colorType);
// The raw image data (filter bytes and rows, Adam7 passes when interlaced).
std::string PngImageData(const TPngLayout& layout);
std::string MakePng(const TPngLayout& layout);
// The chunks of a PNG file (type, data) in order; empty when the signature is wrong.
std::vector<std::pair<std::string, std::string>> PngChunks(const std::string& file);

// ---------------------------------------------------------------- GIF

// Sub-blocks of single-pixel codes, with a clear code before the code size would grow.
std::string PlainLzw(const std::vector<uint8_t>& pixels, int minimumCodeSize);
std::string SubBlocks(const std::string& bytes);

struct TGifFrameLayout {
    uint16_t left = 0;
    uint16_t top = 0;
    uint16_t width = 1;
    uint16_t height = 1;
    std::vector<uint8_t> pixels;     // top row first, in plain order (the builder interlaces)
    bool interlaced = false;
    std::vector<TRgb> localTable;    // a power of two entries, or none
    int minimumCodeSize = 0;         // 0: from the table size
    int transparentIndex = -1;       // a graphic control extension before the frame
    std::string lzw;                 // the data (minimum code size byte, sub-blocks) when not empty
};
struct TGifLayout {
    std::string signature = "GIF89a";
    uint16_t width = 0;              // 0: the first frame's
    uint16_t height = 0;
    std::vector<TRgb> globalTable;
    std::vector<TGifFrameLayout> frames;
    std::string beforeFrames;        // bytes after the header (extensions)
    bool trailer = true;
};
std::string MakeGif(const TGifLayout& layout);
// The rows of a frame in the order an interlaced file stores them.
std::vector<uint8_t> InterlaceRows(const std::vector<uint8_t>& pixels, int width, int height);

// ---------------------------------------------------------------- bitmaps and streams

// A 24-bit bitmap whose pixel (x, y) has the colour color(x, y) (0xRRGGBB).
void Fill24(TBitmap& bitmap, int width, int height, const std::function<uint32_t(int, int)>& color);
// A palette bitmap (pf1bit, pf4bit or pf8bit) of the colours (0xRRGGBB) with index(x, y).
void FillIndexed(TBitmap& bitmap, int format, const std::vector<uint32_t>& colors, int width, int height,
                 const std::function<int(int, int)>& index);
// The colour of pixel (x, y) as 0xRRGGBB, from the rows and (for palette bitmaps) the colour table.
uint32_t RgbAt(TBitmap& bitmap, int x, int y);
// Every pixel as 0xRRGGBB, rows top first.
std::vector<uint32_t> AllRgb(TBitmap& bitmap);
// The stored value of pixel (x, y) of a 1-, 4- or 8-bit bitmap.
int IndexAt(TBitmap& bitmap, int x, int y);
// The palette's entries as 0xRRGGBB.
std::vector<uint32_t> PaletteOf(TBitmap& bitmap);
std::string SaveBytes(TGraphic& graphic);
// Loads the bytes into the graphic; false when it raised EAbort (any other exception passes).
bool LoadBytes(TGraphic& graphic, const std::string& bytes);
// A resource of the test program (RCDATA).
std::string ResourceBytes(const char* name);
// The pixels of a binary PPM (P6) as 0xRRGGBB, rows top first.
std::vector<uint32_t> PpmPixels(const std::string& ppm, int& width, int& height);
