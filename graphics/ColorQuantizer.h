// The octree colour quantiser, the colour lookup over a palette, and the error-diffusion ditherer
// that together make palette bitmaps of 32 to 256 colours.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/BitmapPixels.h"
#include "graphics/ColorReduction.h"

class TBitmap;

struct TOctreeNode {
    TOctreeNode() = default;
    ~TOctreeNode();
    TOctreeNode(const TOctreeNode&) = delete;
    TOctreeNode& operator=(const TOctreeNode&) = delete;

    bool leaf = false;
    uint32_t pixelCount = 0;
    // 64-bit: a leaf of a large bitmap sums more than 2^32 / 255 pixels.
    uint64_t redSum = 0;
    uint64_t greenSum = 0;
    uint64_t blueSum = 0;
    TOctreeNode* nextReducible = nullptr;  // the next reducible node of the same level
    TOctreeNode* children[8] = {};         // owned
};

class TColorQuantizer {
public:
    // maxColors: 2 to 256.
    explicit TColorQuantizer(int maxColors);
    ~TColorQuantizer();
    TColorQuantizer(const TColorQuantizer&) = delete;
    TColorQuantizer& operator=(const TColorQuantizer&) = delete;

    void AddColor(uint8_t red, uint8_t green, uint8_t blue);
    // Every pixel of a 24-bit bitmap (converted when it is not), rows from the top.
    void AddBitmap(TBitmap& bitmap, const TProgressCallback& progress = {}, int progressTotal = 0);
    // maxColors entries: the leaves' average colours in depth-first order, then black.
    void GetPalette(TPaletteEntry* entries) const;
    int LeafCount() const { return leafCount_; }

private:
    void Reduce();

    TOctreeNode* root_;
    int leafCount_ = 0;                   // invariant: the number of leaves under root_
    TOctreeNode* reducible_[8] = {};      // per level, newest first, through nextReducible
    int maxColors_;
};

class TColorLookup {
public:
    explicit TColorLookup(std::vector<TPaletteEntry> palette);
    // The index of the palette entry for the colour: the one its 5-bit-per-channel cell holds, or the
    // nearest (smallest sum of channel differences, the first of equals), remembered for the cell.
    int Find(uint8_t red, uint8_t green, uint8_t blue);
    const TPaletteEntry& Entry(int index) const { return palette_[static_cast<size_t>(index)]; }
    int Count() const { return static_cast<int>(palette_.size()); }

private:
    std::vector<TPaletteEntry> palette_;
    int16_t cells_[32768];  // blue div 8 × 1024 + green div 8 × 32 + red div 8; -1 while not known
};

class TDitherer {
public:
    TDitherer(int width, TColorLookup& lookup, bool noDithering);
    // The palette index for the next pixel of the row, in the current direction.
    int Process(uint8_t red, uint8_t green, uint8_t blue);
    // Rotates the error rows and reverses the direction.
    void NextRow();
    // +1: the row runs left to right; -1: right to left.
    int Direction() const { return direction_; }

private:
    int direction_ = 1;
    int direction2_ = 2;
    int column_ = 0;
    TColorLookup& lookup_;
    int width_;
    // Per channel (red, green, blue): this row, the next and the one after; width + 4 entries each,
    // two guard entries at either end take the spread beyond the edges.
    std::vector<int32_t> rows_[3][3];
    int32_t* current_[3][3] = {};  // the current pixel's entry in each row
    static constexpr int kDivisor = 32;
    bool noDithering_;
};

// The octree and dithering path of CreatePaletteBitmap (n 0 to 7): no dithering up to n = 4.
std::unique_ptr<TBitmap> QuantizeAndDither(TBitmap& bitmap, int n, const TProgressCallback& progress = {});
