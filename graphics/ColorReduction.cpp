// Colour counting, reduction to palette bitmaps, and whole-bitmap conversions.
#include "graphics/ColorReduction.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/List.h"
#include "graphics/Bitmap.h"
#include "graphics/BitmapPixels.h"
#include "graphics/ColorQuantizer.h"

// Re-encodes bitmaps with smaller palettes, and turns or lightens whole bitmaps.
// ReduceBitmapColors gathers the distinct colours, sorts them into a palette and finds pixel
// indexes through a hash table. CreatePaletteBitmap counts frequencies instead and keeps the
// commonest colours, handing over to QuantizeAndDither for larger palettes or when counting gives
// up. Where a second bitmap is built, its rows are prepared and filled and Changed is called; the
// in-place functions then Assign it back and restore the transparent colour setting. Pixels are
// compared as 24-bit values, so 0xFFFFFFFF can mean "none" in the hash tables and run caches.
bool gReducePadToSeventeen = false;
int gLightenFactor = 7;

namespace {

// The top byte stays zero, so no pixel can equal the 0xFFFFFFFF marker used for free slots and for
// "no previous colour".
uint32_t ColorAt(const uint8_t* p) {
    return p[0] | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16;
}

// Red comes from the third byte and blue from the lowest, the reverse of a COLORREF: 0xFF0000
// gives red 255, green 0, blue 0.
TPaletteEntry PaletteColorOf(uint32_t color) {
    return {static_cast<uint8_t>(color >> 16), static_cast<uint8_t>(color >> 8), static_cast<uint8_t>(color), 0};
}

// A set of colour values: open addressing, grown at half full (0xFFFFFFFF marks a free slot).
class TColorSet {
public:
    TColorSet() : slots_(1024, kFree) {}
    // True when the colour was new.
    bool Insert(uint32_t color) {
        // Growing before the insertion keeps at least half of the slots free, which is what ends
        // the probe loop in Place. With 1,024 slots, the call made when 512 colours are stored
        // doubles the table.
        if (2 * (count_ + 1) > slots_.size()) Grow();
        if (!Place(slots_, color)) return false;
        ++count_;
        return true;
    }

private:
    static constexpr uint32_t kFree = 0xFFFFFFFF;
    // Linear probing from the hashed slot; reaching a free slot proves the colour absent, which
    // holds because nothing is ever removed.
    static bool Place(std::vector<uint32_t>& slots, uint32_t color) {
        // Works as a wrap-around mask only while the size is a power of two.
        const size_t mask = slots.size() - 1;
        for (size_t i = (color * 2654435761u) & mask;; i = (i + 1) & mask) {
            if (slots[i] == color) return false;
            if (slots[i] == kFree) {
                slots[i] = color;
                return true;
            }
        }
    }
    // A colour's slot depends on the table size, so the colours are placed afresh rather than
    // copied across. The count does not change.
    void Grow() {
        std::vector<uint32_t> larger(slots_.size() * 2, kFree);
        for (uint32_t c : slots_)
            if (c != kFree) Place(larger, c);
        slots_.swap(larger);
    }
    std::vector<uint32_t> slots_;  // a power of two in size
    size_t count_ = 0;
};

// The colour of the transparent colour setting in the form of this file.
uint32_t TransparentColorValue(TBitmap& bitmap) {
    // The setting is a COLORREF with red in the lowest byte, so red and blue change places before
    // it can be compared with pixel values.
    const uint32_t colorRef = bitmap.EffectiveTransparentColor() & 0xFFFFFF;
    return static_cast<uint32_t>(SwapRedBlue(static_cast<TColorValue>(colorRef)));
}

// Colour value to palette index for at most 256 colours: open addressing over 1,024 slots.
class TColorIndex {
public:
    TColorIndex() { std::fill(std::begin(keys_), std::end(keys_), kFree); }
    // Setting a colour again overwrites its index. At most 256 colours in 1,024 slots leave free
    // ones, without which a search for an absent colour would not end.
    void Set(uint32_t color, int index) {
        size_t i = Slot(color);
        while (keys_[i] != kFree && keys_[i] != color) i = (i + 1) & 1023;
        keys_[i] = color;
        values_[i] = static_cast<int16_t>(index);
    }
    // -1 when absent.
    int Get(uint32_t color) const {
        for (size_t i = Slot(color);; i = (i + 1) & 1023) {
            if (keys_[i] == color) return values_[i];
            if (keys_[i] == kFree) return -1;
        }
    }

private:
    static constexpr uint32_t kFree = 0xFFFFFFFF;
    // The top 10 bits of the 32-bit product give a slot from 0 to 1,023, matching the table size.
    static size_t Slot(uint32_t color) { return (color * 2654435761u) >> 22; }
    uint32_t keys_[1024];
    int16_t values_[1024] = {};
};

}  // namespace

void CollectBitmapColors(TBitmap& bitmap, TList& colors) {
    const bool transparent = bitmap.GetTransparent();
    TPooledList rows;
    Prepare24BitRows(bitmap, *rows);
    const int width = bitmap.GetWidth();
    TColorSet seen;
    // Colours already in the list count as seen, so a list can be carried through several bitmaps
    // without duplicates, and they count towards the limit of 256.
    for (int i = 0; i < colors.Count(); ++i) seen.Insert(static_cast<uint32_t>(colors.IntAt(i)) & 0xFFFFFF);
    // The limit is tested between rows only, so the list can end well above 256; callers can rely
    // on "more than 256", not on the exact number.
    for (int y = rows->Count() - 1; y >= 0 && colors.Count() <= 256; --y) {
        const auto* row = static_cast<const uint8_t*>((*rows)[y]);
        uint32_t last = 0xFFFFFFFF;
        for (int x = width - 1; x >= 0; --x) {
            const uint32_t color = ColorAt(row + 3 * x);
            // Skips the hash lookup within a run of equal pixels.
            if (color == last) continue;
            last = color;
            if (seen.Insert(color)) colors.AddInt(static_cast<int32_t>(color));
        }
    }
    // White may be the 257th colour: a transparent bitmap with 256 other colours is then too rich
    // for ReduceBitmapColors.
    if (transparent && seen.Insert(0xFFFFFF)) colors.AddInt(0xFFFFFF);
}

// The palette bitmap is made as the bitmap file would describe it (2^depth colour table entries, the
// sorted colours first, then zeros) straight into a new section, and the bitmap takes its image.
void ReduceBitmapColors(TBitmap& bitmap) {
    if (bitmap.GetEmpty()) return;
    bitmap.SetPixelFormat(pf24bit);
    TPooledList colors;
    CollectBitmapColors(bitmap, *colors);
    // The bitmap stays converted to 24 bits per pixel here, although it is not reduced.
    if (colors->Count() > 256) return;
    // Fills up with the smallest values not yet present. Colours 0, 5 and 0xFFFFFF gain 1 to 4 and
    // 6 to 15, which makes 17 and so selects 8 bits per pixel below.
    if (gReducePadToSeventeen && colors->Count() >= 3 && colors->Count() <= 16) {
        for (int32_t v = 0; colors->Count() < 17; ++v)
            if (!colors->Contains(TList::FromInt(v))) colors->AddInt(v);
    }
    colors->SortAsIntegers();
    const int count = colors->Count();
    // The smallest depth that holds the colours: 2 give 1 bit, 3 to 16 give 4 bits, 17 to 256 give
    // 8.
    const int depth = count <= 2 ? 1 : count <= 16 ? 4 : 8;
    const int width = bitmap.GetWidth();
    const int height = bitmap.GetHeight();
    TPaletteEntry entries[256] = {};
    TColorIndex indexes;
    for (int i = 0; i < count; ++i) {
        const auto c = static_cast<uint32_t>(colors->IntAt(i));
        entries[i] = PaletteColorOf(c);
        indexes.Set(c, i);
    }
    // Pixels of the transparent colour are redirected to white, which CollectBitmapColors has put
    // in the list of a transparent bitmap. Otherwise the marker matches no pixel.
    const uint32_t transparentColor = bitmap.GetTransparent() ? TransparentColorValue(bitmap) : 0xFFFFFFFF;
    const int whiteIndex = indexes.Get(0xFFFFFF);

    TBitmap reduced;
    TPooledList targetRows;
    PrepareBitmap(reduced, depth == 1 ? pf1bit : depth == 4 ? pf4bit : pf8bit, CreatePaletteOf(entries, 1 << depth),
                  width, height, *targetRows);
    TPooledList rows;
    bitmap.GetScanLines(*rows);
    for (int y = 0; y < height; ++y) {
        const auto* source = static_cast<const uint8_t*>((*rows)[y]);
        auto* target = static_cast<uint8_t*>((*targetRows)[y]);
        uint32_t lastColor = 0xFFFFFFFF;
        int index = 0;
        for (int x = 0; x < width; ++x) {
            const uint32_t color = ColorAt(source + 3 * x);
            if (color != lastColor) {
                lastColor = color;
                index = color == transparentColor ? whiteIndex : indexes.Get(color);
                // A negative index shifted into a packed byte would also set the bits of
                // neighbouring pixels.
                if (index < 0) index = 0;
            }
            // Packed pixels run from the high bits down: at 1 bit, x = 10 is bit 5 of byte 1; at 4
            // bits, x = 5 is the low half of byte 2. The OR relies on the target rows starting as
            // zeros.
            switch (depth) {
                case 1: target[x >> 3] |= static_cast<uint8_t>(index << (7 - (x & 7))); break;
                case 4: target[x >> 1] |= static_cast<uint8_t>(index << ((x & 1) ? 0 : 4)); break;
                default: target[x] = static_cast<uint8_t>(index);
            }
        }
    }
    reduced.Changed();
    // Read before Assign replaces the bitmap's contents, then put back, so that the caller's
    // setting survives the exchange.
    const TColorValue transparentSetting = bitmap.GetTransparentColorSetting();
    bitmap.Assign(&reduced);
    bitmap.SetTransparentColorSetting(transparentSetting);
}

namespace {

// Exact counting for up to 16 colours: groups keyed by the blue byte, each a sorted list of colours
// with their counts. False when some group would hold more than 256 colours.
bool CountColors(const TList& rows, int width, std::vector<std::pair<uint32_t, uint32_t>>& counted,
                 const TProgressCallback& progress, int total) {
    std::vector<std::vector<uint32_t>> groupColors(256);
    std::vector<std::vector<uint32_t>> groupCounts(256);
    const int height = rows.Count();
    for (int y = height - 1; y >= 0; --y) {
        const auto* row = static_cast<const uint8_t*>(rows[y]);
        for (int x = 0; x < width; ++x) {
            const uint32_t color = ColorAt(row + 3 * x);
            // The group is the blue byte, so colours within one group differ only in green and
            // red. The two vectors stay parallel: position i of the counts belongs to position i
            // of the colours.
            auto& colorsOfGroup = groupColors[color & 0xFF];
            auto& countsOfGroup = groupCounts[color & 0xFF];
            const auto it = std::lower_bound(colorsOfGroup.begin(), colorsOfGroup.end(), color);
            // Kept as an offset because it also locates the count, and the insertion below
            // invalidates the iterator.
            const size_t at = static_cast<size_t>(it - colorsOfGroup.begin());
            if (it != colorsOfGroup.end() && *it == color) {
                ++countsOfGroup[at];
                continue;
            }
            // Gives up before counted is touched, so the caller gets an empty list with the false.
            if (colorsOfGroup.size() >= 256) return false;
            colorsOfGroup.insert(it, color);
            countsOfGroup.insert(countsOfGroup.begin() + static_cast<ptrdiff_t>(at), 1);
        }
        // Rows run bottom up, so this reports 1 to height, the first half of the total; the
        // mapping pass in CreatePaletteBitmap reports the second half.
        if (progress) progress(height - y, total);
    }
    for (int g = 0; g < 256; ++g)
        for (size_t i = 0; i < groupColors[g].size(); ++i) counted.emplace_back(groupColors[g][i], groupCounts[g][i]);
    // Most frequent first; equal counts in ascending colour order.
    std::stable_sort(counted.begin(), counted.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    return true;
}

}  // namespace

std::unique_ptr<TBitmap> CreatePaletteBitmap(TBitmap& bitmap, int n, const TProgressCallback& progress) {
    n = std::clamp(n, 0, 7);
    if (n >= 4) return QuantizeAndDither(bitmap, n, progress);
    TPooledList sourceRows;
    Prepare24BitRows(bitmap, *sourceRows);
    const int width = bitmap.GetWidth();
    const int height = sourceRows->Count();
    auto result = std::make_unique<TBitmap>();
    // An empty source gives an empty bitmap, not a null pointer.
    if (width == 0 || height == 0) return result;
    const int total = 2 * height;
    std::vector<std::pair<uint32_t, uint32_t>> counted;
    if (!CountColors(*sourceRows, width, counted, progress, total)) return QuantizeAndDither(bitmap, n, progress);

    // n = 0 gives 2 entries, n = 3 gives 16.
    const int entries = 2 << n;
    std::vector<TPaletteEntry> palette(static_cast<size_t>(entries));
    // Two entries are fixed as black and white, whatever the counts say; entry 0 is black from the
    // zero initialisation.
    if (n == 0) {
        palette[1] = {255, 255, 255, 0};
    } else {
        // With fewer colours than entries the rest stay black.
        for (size_t i = 0; i < counted.size() && i < palette.size(); ++i) palette[i] = PaletteColorOf(counted[i].first);
    }
    TPooledList rows;
    PrepareBitmap(*result, pf8bit, CreatePaletteOf(palette.data(), entries), width, height, *rows);
    Prepare24BitRows(bitmap, *sourceRows);
    for (int y = 0; y < height; ++y) {
        const auto* source = static_cast<const uint8_t*>((*sourceRows)[y]);
        auto* target = static_cast<uint8_t*>((*rows)[y]);
        uint32_t lastColor = 0xFFFFFFFF;
        int index = 0;
        for (int x = 0; x < width; ++x) {
            const uint32_t color = ColorAt(source + 3 * x);
            if (color != lastColor) {
                lastColor = color;
                // The smallest sum of channel differences; among equals the highest index.
                int best = INT32_MAX;
                // With black and white only, grey 128 is 384 from black and 381 from white, so it
                // turns white; grey 127 turns black. Unused black entries take part too: a black
                // pixel gets the last of them.
                for (int i = 0; i < entries; ++i) {
                    const TPaletteEntry& e = palette[static_cast<size_t>(i)];
                    const int d = std::abs(e.red - static_cast<int>(color >> 16)) +
                                  std::abs(e.green - static_cast<int>((color >> 8) & 0xFF)) +
                                  std::abs(e.blue - static_cast<int>(color & 0xFF));
                    if (d <= best) {
                        best = d;
                        index = i;
                    }
                }
            }
            target[x] = static_cast<uint8_t>(index);
        }
        if (progress) progress(height + y + 1, total);
    }
    result->Changed();
    return result;
}

// The rows of the turned bitmap are filled column by column from the source rows.
void RotateBitmap90(TBitmap& bitmap) {
    if (bitmap.GetEmpty()) return;
    // After this the format is one of the two whose pixels fill whole bytes, which the copying by
    // 1 or 3 bytes needs.
    if (bitmap.GetPixelFormat() != pf8bit && bitmap.GetPixelFormat() != pf24bit) bitmap.SetPixelFormat(pf24bit);
    const int format = bitmap.GetPixelFormat();
    const int bytes = format == pf8bit ? 1 : 3;
    const int width = bitmap.GetWidth();
    const int height = bitmap.GetHeight();
    HPALETTE palette = nullptr;
    // The turned bitmap gets a palette of its own with the same entries in the same order, so
    // pixel indexes can be copied unchanged.
    if (format == pf8bit) {
        TPaletteEntry entries[256];
        const int count = PaletteColors(bitmap.GetPalette(), entries, 256);
        palette = CreatePaletteOf(entries, count);
    }
    TBitmap turned;
    TPooledList targetRows;
    // Width and height change places: a 3 × 2 bitmap becomes 2 × 3, and its top left pixel lands
    // in column 0 of row 2, the bottom row.
    PrepareBitmap(turned, format, palette, height, width, *targetRows);
    TPooledList sourceRows;
    bitmap.GetScanLines(*sourceRows);
    for (int y = 0; y < height; ++y) {
        const auto* source = static_cast<const uint8_t*>((*sourceRows)[y]);
        for (int x = 0; x < width; ++x) {
            auto* target = static_cast<uint8_t*>((*targetRows)[width - 1 - x]) + static_cast<size_t>(y) * bytes;
            std::memcpy(target, source + static_cast<size_t>(x) * bytes, static_cast<size_t>(bytes));
        }
    }
    turned.Changed();
    const TColorValue transparentColor = bitmap.GetTransparentColorSetting();
    bitmap.Assign(&turned);
    bitmap.SetTransparentColorSetting(transparentColor);
}

TColorValue LightenColor(TColorValue color) {
    const uint32_t rgb = ResolveColor(color);
    uint32_t result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int c = static_cast<int>((rgb >> shift) & 0xFF);
        // Channel 100 with factor 7 becomes 100 + 1085 div 10 = 208. Factors 0 to 10 keep the sum
        // within a byte; nothing here clamps it, and a larger sum would spill into the next
        // channel.
        result |= static_cast<uint32_t>(c + gLightenFactor * (255 - c) / 10) << shift;
    }
    return static_cast<TColorValue>(result);
}

void LightenBitmap(TBitmap& bitmap, int factor) {
    if (bitmap.GetEmpty()) return;
    uint8_t table[256];
    // The clamp admits factors outside 0 to 10: a negative one darkens, so -5 takes 100 to 23.
    for (int c = 0; c < 256; ++c) table[c] = static_cast<uint8_t>(std::clamp(c + factor * (255 - c) / 10, 0, 255));
    TPooledList rows;
    Prepare24BitRows(bitmap, *rows);
    // Covers the pixel bytes only, not any padding at the end of a row. One table serves the three
    // channels, so their order does not matter.
    const int rowBytes = bitmap.GetWidth() * 3;
    for (int y = 0; y < rows->Count(); ++y) {
        auto* p = static_cast<uint8_t*>((*rows)[y]);
        for (int i = 0; i < rowBytes; ++i) p[i] = table[p[i]];
    }
    bitmap.Changed();
}

TColorValue SwapRedBlue(TColorValue color) {
    const auto v = static_cast<uint32_t>(color);
    // Green and the top byte stay in place: 0x00112233 becomes 0x00332211. Applying it twice
    // restores the value.
    return static_cast<TColorValue>((v & 0xFF00FF00u) | (v & 0xFF) << 16 | (v >> 16 & 0xFF));
}
