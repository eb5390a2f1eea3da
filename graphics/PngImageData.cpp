// The PNG image data: inflating, unfiltering and converting rows into the bitmap, and filtering and
// deflating the bitmap's rows when saving.
//
// Loading: the header's size, colour type and bit depth are checked before anything is allocated
// (a depth must be one the colour type allows; the bitmap's bounds hold; a picture of more than 4 MB
// needs enough compressed data to inflate to it). The inflated data is read
// in 64 KB blocks and rows are taken from the block; data that fails to inflate or ends before the
// last row is a failure, never an image with rows left undefined. Rows are unfiltered in place
// against the previous one (zeros at the start of the image and of each interlace pass) and
// converted with plain pointer loops: palette and grey samples become indexes (2-bit ones the 4-bit
// values 5 × v, 16-bit ones their high byte), RGB becomes blue, green, red through the gamma table,
// and alpha (of RGBA and of grey with alpha alike) composites the pixel over white.
//
// Saving: each row (RGB for 24 bits) is filtered with None, Sub, Average and Paeth; the filter whose
// output holds the most bytes equal to each of the four before them wins, the lower number on a tie.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "foundation/zip/Compression.h"
#include "foundation/runtime/Errors.h"
#include "foundation/List.h"
#include "graphics/BitmapPixels.h"
#include "graphics/Png.h"

namespace {

constexpr int64_t kFreeAllocation = 4 << 20;
constexpr int64_t kMaxInflateRatio = 1100;
constexpr int kPassStartRow[7] = {0, 0, 4, 0, 2, 0, 1};
constexpr int kPassStartColumn[7] = {0, 4, 0, 2, 0, 1, 0};
constexpr int kPassRowStep[7] = {8, 8, 8, 4, 4, 2, 2};
constexpr int kPassColumnStep[7] = {8, 8, 4, 4, 2, 2, 1};

struct TSampleFormat {
    int colorType;
    int depth;
    int channels;
    int filterBytes;  // bytes per complete pixel for filtering, at least 1

    size_t RowLength(int width) const {
        return static_cast<size_t>((static_cast<int64_t>(width) * channels * depth + 7) / 8);
    }
};

bool DepthFitsColorType(int colorType, int depth) {
    switch (colorType) {
        case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2:
        case 4:
        case 6: return depth == 8 || depth == 16;
        default: return false;
    }
}

TSampleFormat FormatOf(int colorType, int depth) {
    if (!DepthFitsColorType(colorType, depth)) Abort();
    static const int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
    const int channels = kChannels[colorType];
    return {colorType, depth, channels, std::max(1, channels * depth / 8)};
}

int PixelFormatOf(const TSampleFormat& f) {
    if (f.colorType == 2 || f.colorType == 6) return pf24bit;
    return f.depth == 1 ? pf1bit : f.depth <= 4 ? pf4bit : pf8bit;
}

// The inflated image data, handed out row by row from 64 KB blocks.
class TInflatedData {
public:
    explicit TInflatedData(TMemoryStream& data) {
        data.MoveTo(0);
        z_ = std::make_unique<TZDecompressionStream>(data);
        z_->SetReadLimit(data.Size());
    }
    // Exactly n bytes, or EAbort when the data is corrupt or ends first.
    void Take(uint8_t* out, size_t n) {
        while (n > 0) {
            if (position_ == length_) {
                const int32_t got = z_->Read(block_.get(), kBlockSize);
                if (got <= 0) Abort();
                position_ = 0;
                length_ = static_cast<size_t>(got);
            }
            const size_t k = std::min(n, length_ - position_);
            std::memcpy(out, block_.get() + position_, k);
            position_ += k;
            out += k;
            n -= k;
        }
    }

private:
    static constexpr int32_t kBlockSize = 65536;
    std::unique_ptr<TZDecompressionStream> z_;
    std::unique_ptr<uint8_t[]> block_{new uint8_t[kBlockSize]};
    size_t position_ = 0;
    size_t length_ = 0;
};

inline uint8_t Paeth(int left, int up, int upperLeft) {
    const int p = left + up - upperLeft;
    const int pa = std::abs(p - left);
    const int pb = std::abs(p - up);
    const int pc = std::abs(p - upperLeft);
    if (pa <= pb && pa <= pc) return static_cast<uint8_t>(left);
    return static_cast<uint8_t>(pb <= pc ? up : upperLeft);
}

void Unfilter(int filter, uint8_t* row, const uint8_t* previous, size_t length, size_t bpp) {
    switch (filter) {
        case 0: return;
        case 1:
            for (size_t i = bpp; i < length; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - bpp]);
            return;
        case 2:
            for (size_t i = 0; i < length; ++i) row[i] = static_cast<uint8_t>(row[i] + previous[i]);
            return;
        case 3:
            for (size_t i = 0; i < bpp && i < length; ++i) row[i] = static_cast<uint8_t>(row[i] + (previous[i] >> 1));
            for (size_t i = bpp; i < length; ++i)
                row[i] = static_cast<uint8_t>(row[i] + ((row[i - bpp] + previous[i]) >> 1));
            return;
        case 4:
            for (size_t i = 0; i < bpp && i < length; ++i) row[i] = static_cast<uint8_t>(row[i] + previous[i]);
            for (size_t i = bpp; i < length; ++i)
                row[i] = static_cast<uint8_t>(row[i] + Paeth(row[i - bpp], previous[i], previous[i - bpp]));
            return;
        default: Abort();
    }
}

inline uint8_t OverWhite(int alpha, int c) {
    return static_cast<uint8_t>((alpha * c + 65025 - 255 * alpha) / 255);
}

inline void PutNibble(uint8_t* row, int x, int v) {
    uint8_t& b = row[x >> 1];
    b = (x & 1) ? static_cast<uint8_t>((b & 0xF0) | v) : static_cast<uint8_t>((b & 0x0F) | v << 4);
}

inline void PutBit(uint8_t* row, int x, int v) {
    const uint8_t mask = static_cast<uint8_t>(0x80 >> (x & 7));
    row[x >> 3] = static_cast<uint8_t>(v ? row[x >> 3] | mask : row[x >> 3] & ~mask);
}

// count pixels of a row of samples into the bitmap row at columns start, start + step, ...
void ConvertRow(const TSampleFormat& f, const uint8_t* src, uint8_t* dst, int start, int step, int count,
                const uint8_t* gamma) {
    const int sampleBytes = f.depth == 16 ? 2 : 1;
    switch (f.colorType) {
        case 0:
        case 3:
            if (f.depth == 8) {
                if (step == 1)
                    std::memcpy(dst + start, src, static_cast<size_t>(count));
                else
                    for (int k = 0, x = start; k < count; ++k, x += step) dst[x] = src[k];
            } else if (f.depth == 16) {
                for (int k = 0, x = start; k < count; ++k, x += step) dst[x] = src[2 * k];
            } else if (f.depth == 2) {
                for (int k = 0, x = start; k < count; ++k, x += step)
                    PutNibble(dst, x, 5 * ((src[k >> 2] >> (6 - 2 * (k & 3))) & 3));
            } else if (step == 1) {
                std::memcpy(dst, src, f.RowLength(count));
            } else if (f.depth == 4) {
                for (int k = 0, x = start; k < count; ++k, x += step)
                    PutNibble(dst, x, (src[k >> 1] >> ((k & 1) ? 0 : 4)) & 15);
            } else {
                for (int k = 0, x = start; k < count; ++k, x += step)
                    PutBit(dst, x, (src[k >> 3] >> (7 - (k & 7))) & 1);
            }
            return;
        case 4: {
            const int stride = 2 * sampleBytes;
            for (int k = 0, x = start; k < count; ++k, x += step, src += stride)
                dst[x] = OverWhite(src[sampleBytes], src[0]);
            return;
        }
        case 2:
        case 6: {
            const bool alpha = f.colorType == 6;
            const int stride = (alpha ? 4 : 3) * sampleBytes;
            uint8_t* out = dst + 3 * start;
            const int outStep = 3 * step;
            for (int k = 0; k < count; ++k, src += stride, out += outStep) {
                uint8_t r = src[0];
                uint8_t g = src[sampleBytes];
                uint8_t b = src[2 * sampleBytes];
                if (gamma) {
                    r = gamma[r];
                    g = gamma[g];
                    b = gamma[b];
                }
                if (alpha) {
                    const int a = src[3 * sampleBytes];
                    if (a != 255) {
                        r = OverWhite(a, r);
                        g = OverWhite(a, g);
                        b = OverWhite(a, b);
                    }
                }
                out[0] = b;
                out[1] = g;
                out[2] = r;
            }
            return;
        }
    }
}

HPALETTE GreyPalette(int depth, const uint8_t* gamma) {
    const int n = depth == 16 ? 256 : 1 << depth;
    TPaletteEntry entries[256];
    for (int i = 0; i < n; ++i) {
        uint8_t grey = static_cast<uint8_t>(i * 255 / (n - 1));
        if (gamma) grey = gamma[grey];
        entries[i] = {grey, grey, grey, PC_NOCOLLAPSE};
    }
    int count = n;
    if (depth == 2) {
        for (int i = 4; i < 16; ++i) entries[i] = entries[i & 3];
        count = 16;
    }
    return CreatePaletteOf(entries, count);
}

int Score(const uint8_t* row, size_t length) {
    int score = 0;
    int run = 1;
    for (size_t i = 1; i < length; ++i) {
        run = row[i] == row[i - 1] ? run + 1 : 1;
        if (run >= 5) ++score;
    }
    return score;
}

}  // namespace

TChunkIDAT::TChunkIDAT(TChunkList& list) : TChunk(list, &kClass) {}

void TChunkIDAT::Decode() {
    TChunkList& list = List();
    if (list.FindChunk(&kClass) != this) return;  // only the first holds data
    const TChunkIHDR* header = list.Header();
    if (!header) Abort();
    const uint32_t width = header->Width();
    const uint32_t height = header->Height();
    const TSampleFormat f = FormatOf(header->ColorType(), header->BitDepth());
    const int interlace = header->InterlaceMethod();
    if (interlace != 0 && interlace != 1) Abort();
    const int pixelFormat = PixelFormatOf(f);
    static const int kBits[] = {0, 1, 4, 8, 16, 16, 24, 32};
    CheckPictureSize(width, height, kBits[pixelFormat]);
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    // Deflate expands at most about 1,032 times: data that cannot hold the picture is refused before
    // its bitmap is made (small pictures may always be tried).
    int64_t rawBytes = 0;
    for (int pass = 0; pass < (interlace ? 7 : 1); ++pass) {
        const int startColumn = interlace ? kPassStartColumn[pass] : 0;
        const int columnStep = interlace ? kPassColumnStep[pass] : 1;
        const int startRow = interlace ? kPassStartRow[pass] : 0;
        const int rowStep = interlace ? kPassRowStep[pass] : 1;
        if (w <= startColumn || h <= startRow) continue;
        const int passWidth = (w - startColumn + columnStep - 1) / columnStep;
        rawBytes += static_cast<int64_t>(f.RowLength(passWidth) + 1) * ((h - startRow + rowStep - 1) / rowStep);
    }
    const int64_t bitmapBytes = static_cast<int64_t>(TBitmap::RowBytes(w, kBits[pixelFormat])) * h;
    if (bitmapBytes > kFreeAllocation && rawBytes / kMaxInflateRatio > Size()) Abort();

    TChunkGAMA* gamaChunk = list.Find<TChunkGAMA>();
    const uint8_t* gamma = gamaChunk ? gamaChunk->Table() : nullptr;
    HPALETTE palette = nullptr;
    if (f.colorType == 0 || f.colorType == 4) {
        palette = GreyPalette(f.depth, gamma);
    } else if (f.colorType == 3) {
        auto* plte = list.Find<TChunkPLTE>();
        if (!plte) Abort();
        plte->MakePalette(f.depth);
        palette = plte->ReleasePalette();
    }
    TBitmap& image = list.Image();
    TPooledList rows;
    PrepareBitmap(image, pixelFormat, palette, w, h, *rows);

    TInflatedData data(Data());
    const size_t rowLength = f.RowLength(w);
    std::vector<uint8_t> current(rowLength + 1);
    std::vector<uint8_t> previous(rowLength + 1);
    if (interlace == 0) {
        for (int y = 0; y < h; ++y) {
            data.Take(current.data(), rowLength + 1);
            Unfilter(current[0], current.data() + 1, previous.data() + 1, rowLength,
                     static_cast<size_t>(f.filterBytes));
            ConvertRow(f, current.data() + 1, static_cast<uint8_t*>((*rows)[y]), 0, 1, w, gamma);
            current.swap(previous);
        }
    } else {
        for (int pass = 0; pass < 7; ++pass) {
            const int startColumn = kPassStartColumn[pass];
            const int columnStep = kPassColumnStep[pass];
            if (w <= startColumn || h <= kPassStartRow[pass]) continue;
            const int passWidth = (w - startColumn + columnStep - 1) / columnStep;
            const size_t passLength = f.RowLength(passWidth);
            std::fill(previous.begin(), previous.end(), 0);
            for (int y = kPassStartRow[pass]; y < h; y += kPassRowStep[pass]) {
                data.Take(current.data(), passLength + 1);
                Unfilter(current[0], current.data() + 1, previous.data() + 1, passLength,
                         static_cast<size_t>(f.filterBytes));
                ConvertRow(f, current.data() + 1, static_cast<uint8_t*>((*rows)[y]), startColumn, columnStep,
                           passWidth, gamma);
                current.swap(previous);
            }
        }
    }
    image.Changed();
}

void TChunkIDAT::SaveToStream(TStream& stream) {
    const TChunkIHDR* header = List().Header();
    if (!header) Abort();
    TBitmap& image = List().Image();
    const TSampleFormat f = FormatOf(header->ColorType(), header->BitDepth());
    const int width = image.GetWidth();
    const size_t length = f.RowLength(width);
    const size_t bpp = static_cast<size_t>(f.filterBytes);
    TPooledList rows;
    image.GetScanLines(*rows);
    // raw: this row and the one before, unfiltered; out: the four candidates with their filter byte.
    std::vector<uint8_t> raw(length), previous(length, 0);
    std::vector<uint8_t> out[4];
    for (auto& candidate : out) candidate.resize(length + 1);
    static const uint8_t kFilters[4] = {0, 1, 3, 4};
    const int unusedBits = static_cast<int>(length * 8 - static_cast<size_t>(width) * f.channels * f.depth);
    Data().Reset();
    {
        TZCompressionStream z(Data(), List().CompressionLevel);
        for (int y = 0; y < rows->Count(); ++y) {
            const auto* row = static_cast<const uint8_t*>((*rows)[y]);
            if (f.colorType == 2) {
                for (int x = 0; x < width; ++x) {
                    raw[3 * x] = row[3 * x + 2];
                    raw[3 * x + 1] = row[3 * x + 1];
                    raw[3 * x + 2] = row[3 * x];
                }
            } else {
                std::memcpy(raw.data(), row, length);
                if (unusedBits > 0) raw[length - 1] &= static_cast<uint8_t>(0xFF << unusedBits);
            }
            uint8_t* none = out[0].data() + 1;
            uint8_t* sub = out[1].data() + 1;
            uint8_t* average = out[2].data() + 1;
            uint8_t* paeth = out[3].data() + 1;
            for (size_t i = 0; i < length; ++i) {
                const int left = i >= bpp ? raw[i - bpp] : 0;
                const int up = previous[i];
                const int upperLeft = i >= bpp ? previous[i - bpp] : 0;
                none[i] = raw[i];
                sub[i] = static_cast<uint8_t>(raw[i] - left);
                average[i] = static_cast<uint8_t>(raw[i] - ((left + up) >> 1));
                paeth[i] = static_cast<uint8_t>(raw[i] - Paeth(left, up, upperLeft));
            }
            int best = 0;
            int bestScore = -1;
            for (int c = 0; c < 4; ++c) {
                const int score = Score(out[c].data() + 1, length);
                if (score > bestScore) {
                    bestScore = score;
                    best = c;
                }
            }
            out[best][0] = kFilters[best];
            z.Write(out[best].data(), static_cast<int32_t>(length + 1));
            raw.swap(previous);
        }
        z.Finish();
    }
    TChunk::SaveToStream(stream);
}
