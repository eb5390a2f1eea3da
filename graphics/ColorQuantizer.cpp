// The octree quantiser, the colour lookup and the ditherer.
//
// Octree: each pixel descends from the root; at depth d (0-7) the child index takes bit 7 - d of
// red (4), green (2) and blue (1). A node made at depth 8 is a leaf; the others are kept, per depth,
// in a list of reducible nodes, newest first. Whenever there are more leaves than colours wanted,
// the newest node of the deepest non-empty level absorbs its children (all leaves then) and becomes
// a leaf. The palette is the leaves' average colours, depth first, children in index order.
//
// Dithering: rows run top to bottom in serpentine order. Each channel is corrected by the error
// spread to the pixel so far (in 32nds, rounded), the corrected colour is looked up, and the
// difference to the palette colour is spread with the Sierra kernel, forward being the scan
// direction: this row +1: 5, +2: 3; next row -2: 2, -1: 4, 0: 5, +1: 4, +2: 2; the row after
// -1: 2, 0: 3, +1: 2.
#include "graphics/ColorQuantizer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "foundation/List.h"
#include "graphics/Bitmap.h"

// ---------------------------------------------------------------- octree

TOctreeNode::~TOctreeNode() {
    for (TOctreeNode* child : children) delete child;
}

TColorQuantizer::TColorQuantizer(int maxColors) : root_(new TOctreeNode), maxColors_(std::clamp(maxColors, 2, 256)) {
    reducible_[0] = root_;
}

TColorQuantizer::~TColorQuantizer() {
    delete root_;
}

void TColorQuantizer::AddColor(uint8_t red, uint8_t green, uint8_t blue) {
    TOctreeNode* node = root_;
    for (int depth = 0; !node->leaf; ++depth) {
        const int shift = 7 - depth;
        const int index = ((red >> shift) & 1) << 2 | ((green >> shift) & 1) << 1 | ((blue >> shift) & 1);
        TOctreeNode*& child = node->children[index];
        if (!child) {
            child = new TOctreeNode;
            if (depth + 1 == 8) {
                child->leaf = true;
                ++leafCount_;
            } else {
                child->nextReducible = reducible_[depth + 1];
                reducible_[depth + 1] = child;
            }
        }
        node = child;
    }
    ++node->pixelCount;
    node->redSum += red;
    node->greenSum += green;
    node->blueSum += blue;
    while (leafCount_ > maxColors_) Reduce();
}

void TColorQuantizer::Reduce() {
    int level = 7;
    while (level > 0 && !reducible_[level]) --level;
    TOctreeNode* node = reducible_[level];
    if (!node) return;  // only the root is left, and it is a leaf already
    reducible_[level] = node->nextReducible;
    int children = 0;
    for (TOctreeNode*& child : node->children) {
        if (!child) continue;
        node->pixelCount += child->pixelCount;
        node->redSum += child->redSum;
        node->greenSum += child->greenSum;
        node->blueSum += child->blueSum;
        delete child;
        child = nullptr;
        ++children;
    }
    node->leaf = true;
    leafCount_ -= children - 1;
}

void TColorQuantizer::AddBitmap(TBitmap& bitmap, const TProgressCallback& progress, int progressTotal) {
    TPooledList rows;
    Prepare24BitRows(bitmap, *rows);
    const int width = bitmap.GetWidth();
    for (int y = 0; y < rows->Count(); ++y) {
        const auto* p = static_cast<const uint8_t*>((*rows)[y]);
        for (int x = 0; x < width; ++x, p += 3) AddColor(p[2], p[1], p[0]);
        if (progress) progress(y + 1, progressTotal);
    }
}

void TColorQuantizer::GetPalette(TPaletteEntry* entries) const {
    std::fill(entries, entries + maxColors_, TPaletteEntry{});
    int count = 0;
    // Depth first, children in index order; the tree is at most nine levels deep.
    auto visit = [&](auto& self, const TOctreeNode* node) -> void {
        if (node->leaf) {
            if (count < maxColors_ && node->pixelCount) {
                entries[count] = {static_cast<uint8_t>(node->redSum / node->pixelCount),
                                  static_cast<uint8_t>(node->greenSum / node->pixelCount),
                                  static_cast<uint8_t>(node->blueSum / node->pixelCount), 0};
            }
            ++count;
            return;
        }
        for (const TOctreeNode* child : node->children)
            if (child) self(self, child);
    };
    visit(visit, root_);
}

// ---------------------------------------------------------------- lookup

namespace {

int Cell(int red, int green, int blue) {
    return (blue >> 3) * 1024 + (green >> 3) * 32 + (red >> 3);
}

}  // namespace

TColorLookup::TColorLookup(std::vector<TPaletteEntry> palette) : palette_(std::move(palette)) {
    std::fill(std::begin(cells_), std::end(cells_), static_cast<int16_t>(-1));
    for (size_t i = 0; i < palette_.size(); ++i) {
        int16_t& cell = cells_[Cell(palette_[i].red, palette_[i].green, palette_[i].blue)];
        if (cell < 0) cell = static_cast<int16_t>(i);
    }
}

int TColorLookup::Find(uint8_t red, uint8_t green, uint8_t blue) {
    int16_t& cell = cells_[Cell(red, green, blue)];
    if (cell >= 0) return cell;
    int best = 0;
    int bestDistance = INT32_MAX;
    for (size_t i = 0; i < palette_.size(); ++i) {
        const TPaletteEntry& e = palette_[i];
        const int d = std::abs(e.red - red) + std::abs(e.green - green) + std::abs(e.blue - blue);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    cell = static_cast<int16_t>(best);
    return best;
}

// ---------------------------------------------------------------- ditherer

TDitherer::TDitherer(int width, TColorLookup& lookup, bool noDithering)
    : lookup_(lookup), width_(std::max(width, 0)), noDithering_(noDithering) {
    for (auto& channel : rows_)
        for (auto& row : channel) row.assign(static_cast<size_t>(width_) + 4, 0);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) current_[c][r] = rows_[c][r].data() + 2;
}

int TDitherer::Process(uint8_t red, uint8_t green, uint8_t blue) {
    if (noDithering_) {
        column_ += direction_;
        return lookup_.Find(red, green, blue);
    }
    const int d = direction_;
    const int d2 = direction2_;
    const int channels[3] = {red, green, blue};
    uint8_t corrected[3];
    for (int c = 0; c < 3; ++c) {
        const int value = channels[c] + (current_[c][0][0] + kDivisor / 2) / kDivisor;
        corrected[c] = static_cast<uint8_t>(std::clamp(value, 0, 255));
    }
    const int index = lookup_.Find(corrected[0], corrected[1], corrected[2]);
    const TPaletteEntry& entry = lookup_.Entry(index);
    const int chosen[3] = {entry.red, entry.green, entry.blue};
    for (int c = 0; c < 3; ++c) {
        const int32_t e = corrected[c] - chosen[c];
        int32_t* row0 = current_[c][0];
        int32_t* row1 = current_[c][1];
        int32_t* row2 = current_[c][2];
        row0[d] += 5 * e;
        row0[d2] += 3 * e;
        row1[-d2] += 2 * e;
        row1[-d] += 4 * e;
        row1[0] += 5 * e;
        row1[d] += 4 * e;
        row1[d2] += 2 * e;
        row2[-d] += 2 * e;
        row2[0] += 3 * e;
        row2[d] += 2 * e;
        for (int r = 0; r < 3; ++r) current_[c][r] += d;
    }
    column_ += d;
    return index;
}

void TDitherer::NextRow() {
    for (auto& channel : rows_) {
        std::swap(channel[0], channel[1]);  // this row <- next
        std::swap(channel[1], channel[2]);  // next <- the one after; the old row is now last
        std::fill(channel[2].begin(), channel[2].end(), 0);
    }
    direction_ = -direction_;
    direction2_ = -direction2_;
    column_ = direction_ > 0 ? 0 : width_ - 1;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) current_[c][r] = rows_[c][r].data() + 2 + column_;
}

// ---------------------------------------------------------------- quantise and dither

std::unique_ptr<TBitmap> QuantizeAndDither(TBitmap& bitmap, int n, const TProgressCallback& progress) {
    n = std::clamp(n, 0, 7);
    const int colors = 2 << n;
    auto result = std::make_unique<TBitmap>();
    TPooledList sourceRows;
    Prepare24BitRows(bitmap, *sourceRows);
    const int width = bitmap.GetWidth();
    const int height = sourceRows->Count();
    if (height == 0 || width == 0) return result;
    const int total = 2 * height;

    std::vector<TPaletteEntry> palette(static_cast<size_t>(colors));
    if (n == 0) {
        palette[1] = {255, 255, 255, 0};
    } else {
        TColorQuantizer quantizer(colors);
        quantizer.AddBitmap(bitmap, progress, total);
        quantizer.GetPalette(palette.data());
    }
    if (n == 0 && progress)
        for (int y = 0; y < height; ++y) progress(y + 1, total);

    auto lookup = std::make_unique<TColorLookup>(palette);
    TPooledList rows;
    PrepareBitmap(*result, pf8bit, CreatePaletteOf(palette.data(), colors), width, height, *rows);
    // Making the result may have moved the source's pixels: take its rows again.
    Prepare24BitRows(bitmap, *sourceRows);
    TDitherer ditherer(width, *lookup, n <= 4);
    for (int y = 0; y < height; ++y) {
        const auto* source = static_cast<const uint8_t*>((*sourceRows)[y]);
        auto* target = static_cast<uint8_t*>((*rows)[y]);
        if (ditherer.Direction() > 0) {
            for (int x = 0; x < width; ++x)
                target[x] = static_cast<uint8_t>(ditherer.Process(source[3 * x + 2], source[3 * x + 1], source[3 * x]));
        } else {
            for (int x = width - 1; x >= 0; --x)
                target[x] = static_cast<uint8_t>(ditherer.Process(source[3 * x + 2], source[3 * x + 1], source[3 * x]));
        }
        ditherer.NextRow();
        if (progress) progress(height + y + 1, total);
    }
    result->Changed();
    return result;
}
