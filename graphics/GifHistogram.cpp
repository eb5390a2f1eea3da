// The colour histogram that reduces a 24-bit bitmap to 256 colours for the GIF writer.
//
// Each pixel's channels are masked (all masks start at 0xFF) and counted in a table of at most 2,049
// distinct colours, found by the hash ((r + g) × (b + g) × (r + b)) mod 5,191 with linear probing.
// When a 2,050th colour turns up, one mask loses its lowest remaining bit and counting starts over:
// green when the red mask is below the green mask, otherwise red when the red mask is above the blue
// mask, otherwise blue (blue, red, green, blue, ...). The palette is the 256 most frequent colours
// (the first found wins a tie), then grey (128, 128, 128); every other colour takes the palette
// entry at the smallest squared distance (the first wins a tie); each pixel the index of its masked
// colour.
#include <algorithm>
#include <numeric>

#include "graphics/GifInternal.h"

namespace {

constexpr int kHashSize = 5191;
constexpr int kMaxColors = 2049;

struct TCount {
    uint32_t color;  // red << 16 | green << 8 | blue, masked
    uint32_t count;
    int index;       // the palette index the colour takes
};

// The colour of a pixel (blue, green, red) with the masks (red, green, blue) applied.
uint32_t MaskedColor(const uint8_t* p, const int masks[3]) {
    return static_cast<uint32_t>(p[2] & masks[0]) << 16 | static_cast<uint32_t>(p[1] & masks[1]) << 8 |
           static_cast<uint32_t>(p[0] & masks[2]);
}

int Hash(uint32_t color) {
    const uint32_t r = color >> 16, g = (color >> 8) & 0xFF, b = color & 0xFF;
    return static_cast<int>((r + g) * (b + g) * (r + b) % kHashSize);
}

// The slot that holds the colour, or the empty slot where it would go.
int16_t& SlotOf(std::vector<int16_t>& slots, const std::vector<TCount>& counts, uint32_t color) {
    size_t slot = static_cast<size_t>(Hash(color));
    while (slots[slot] >= 0 && counts[static_cast<size_t>(slots[slot])].color != color)
        slot = slot + 1 == kHashSize ? 0 : slot + 1;
    return slots[slot];
}

// Counts with the masks; false when there are more than kMaxColors colours.
bool CountColors(void* const* rows, int width, int height, const int masks[3], std::vector<TCount>& counts,
                 std::vector<int16_t>& slots) {
    counts.clear();
    std::fill(slots.begin(), slots.end(), static_cast<int16_t>(-1));
    for (int y = 0; y < height; ++y) {
        const auto* p = static_cast<const uint8_t*>(rows[y]);
        uint32_t lastColor = 0xFFFFFFFF;
        size_t lastEntry = 0;
        for (int x = 0; x < width; ++x, p += 3) {
            const uint32_t color = MaskedColor(p, masks);
            if (color != lastColor) {
                int16_t& entry = SlotOf(slots, counts, color);
                if (entry < 0) {
                    if (static_cast<int>(counts.size()) == kMaxColors) return false;
                    entry = static_cast<int16_t>(counts.size());
                    counts.push_back({color, 0, 0});
                }
                lastColor = color;
                lastEntry = static_cast<size_t>(entry);
            }
            ++counts[lastEntry].count;
        }
    }
    return true;
}

}  // namespace

void ReduceByHistogram(void* const* rows, int width, int height, uint8_t palette[256][3],
                       std::vector<uint8_t>& indexes) {
    int masks[3] = {0xFF, 0xFF, 0xFF};  // red, green, blue
    std::vector<TCount> counts;
    counts.reserve(kMaxColors);
    std::vector<int16_t> slots(kHashSize);
    while (!CountColors(rows, width, height, masks, counts, slots)) {
        int& mask = masks[0] < masks[1] ? masks[1] : masks[0] > masks[2] ? masks[0] : masks[2];
        mask &= mask - 1;
    }

    // Most frequent first, the first found first among equals.
    std::vector<int> order(counts.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return counts[static_cast<size_t>(a)].count > counts[static_cast<size_t>(b)].count;
    });
    const int used = std::min<int>(256, static_cast<int>(order.size()));
    for (int i = 0; i < 256; ++i) {
        if (i < used) {
            const uint32_t c = counts[static_cast<size_t>(order[static_cast<size_t>(i)])].color;
            palette[i][0] = static_cast<uint8_t>(c >> 16);
            palette[i][1] = static_cast<uint8_t>(c >> 8);
            palette[i][2] = static_cast<uint8_t>(c);
            counts[static_cast<size_t>(order[static_cast<size_t>(i)])].index = i;
        } else {
            palette[i][0] = palette[i][1] = palette[i][2] = 128;
        }
    }
    for (size_t k = static_cast<size_t>(used); k < order.size(); ++k) {
        TCount& other = counts[static_cast<size_t>(order[k])];
        const int r = static_cast<int>(other.color >> 16);
        const int g = static_cast<int>((other.color >> 8) & 0xFF);
        const int b = static_cast<int>(other.color & 0xFF);
        int best = 0;
        int bestDistance = INT32_MAX;
        for (int i = 0; i < used; ++i) {
            const int dr = palette[i][0] - r;
            const int dg = palette[i][1] - g;
            const int db = palette[i][2] - b;
            const int d = dr * dr + dg * dg + db * db;
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        other.index = best;
    }

    indexes.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    uint8_t* out = indexes.data();
    for (int y = 0; y < height; ++y) {
        const auto* p = static_cast<const uint8_t*>(rows[y]);
        uint32_t lastColor = 0xFFFFFFFF;
        uint8_t lastIndex = 0;
        for (int x = 0; x < width; ++x, p += 3) {
            const uint32_t color = MaskedColor(p, masks);
            if (color != lastColor) {
                lastColor = color;
                lastIndex = static_cast<uint8_t>(counts[static_cast<size_t>(SlotOf(slots, counts, color))].index);
            }
            *out++ = lastIndex;
        }
    }
}
