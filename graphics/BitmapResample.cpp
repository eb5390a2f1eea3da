// TBitmap: stretching, resampling and scaled copies.
//
// Resampling is a separable cubic filter, rows first, then columns. The kernel is Mitchell and
// Netravali's with B = C = 1/3, which neither rings much nor blurs much:
//   k(x) = (7|x|³ - 12|x|² + 16/3) / 6                  for |x| < 1
//          (-7/3 |x|³ + 12|x|² - 20|x| + 32/3) / 6      for 1 <= |x| < 2, else 0.
// The scale s maps the first and last pixels onto each other: (target - 1) / (source - 1), or the
// target size for a one-pixel source. Destination pixel i sits at c = i / s in the source; enlarging,
// its contributors are the source pixels within 2 of c, weighted k(c - j); reducing, the kernel is
// widened by 1/s (support 2 / s, weight k((c - j) s) s) so that every source pixel is heard. A
// contributor before the first pixel mirrors back into the image, one after the last is the last.
// When enlarging the weights sum to 1 by themselves; when reducing they only approach 1, so there
// they are divided by their sum, or a one-colour picture would come out a shade lighter or darker.
// Weights are 32-bit floats; each channel sum is clamped to 0-255 and rounded half to even.
//
// Sharpening afterwards, for interface pictures made smaller: nearly white pixels (all channels
// above 250) become white, so backgrounds stay clean, then a 3 × 3 kernel (-1 -2 -1 / -2 28 -2 /
// -1 -2 -1, sum 16) is applied to a copy, pixels beyond the edge taking the centre's value, each
// sum divided by 16 towards zero and clamped.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/List.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"

namespace {

struct TContributor {
    int index;
    float weight;
};

// Contributors of every destination index, back to back; first[i] .. first[i + 1] belong to i.
struct TContributions {
    std::vector<int> first;
    std::vector<TContributor> items;
};

float MitchellKernel(float x) {
    x = std::fabs(x);
    if (x < 1.0f) return (7.0f * x * x * x - 12.0f * x * x + 16.0f / 3.0f) / 6.0f;
    if (x < 2.0f) return (-7.0f / 3.0f * x * x * x + 12.0f * x * x - 20.0f * x + 32.0f / 3.0f) / 6.0f;
    return 0.0f;
}

// A one-pixel target has no last pixel to map: its scale is taken as 1 / source, the reduction
// that averages the picture around its first pixel.
float Scale(int sourceSize, int targetSize) {
    if (sourceSize == 1) return static_cast<float>(targetSize);
    if (targetSize == 1) return 1.0f / static_cast<float>(sourceSize);
    return static_cast<float>(targetSize - 1) / static_cast<float>(sourceSize - 1);
}

TContributions Contributions(int sourceSize, int targetSize) {
    TContributions result;
    result.first.reserve(static_cast<size_t>(targetSize) + 1);
    const float s = Scale(sourceSize, targetSize);
    const bool reducing = s < 1.0f;
    const float support = reducing ? 2.0f / s : 2.0f;
    for (int i = 0; i < targetSize; ++i) {
        result.first.push_back(static_cast<int>(result.items.size()));
        const float c = static_cast<float>(i) / s;
        const int low = static_cast<int>(std::floor(c - support));
        const int high = static_cast<int>(std::ceil(c + support));
        float sum = 0.0f;
        for (int j = low; j <= high; ++j) {
            const float d = c - static_cast<float>(j);
            const float weight = reducing ? MitchellKernel(d * s) * s : MitchellKernel(d);
            if (weight == 0.0f) continue;
            const int index = std::min(std::abs(j), sourceSize - 1);
            result.items.push_back(TContributor{index, weight});
            sum += weight;
        }
        if (reducing && sum != 0.0f) {
            for (size_t k = static_cast<size_t>(result.first.back()); k < result.items.size(); ++k)
                result.items[k].weight /= sum;
        }
    }
    result.first.push_back(static_cast<int>(result.items.size()));
    return result;
}

uint8_t ToChannel(float v) {
    if (v > 255.0f) return 255;
    if (v < 0.0f) return 0;
    return static_cast<uint8_t>(std::lrint(v));  // the default rounding: half to even
}

// Rows of width × 3 bytes (blue, green, red), packed.
struct TPixels {
    TPixels() = default;
    TPixels(int w, int h) : width(w), height(h), bytes(static_cast<size_t>(w) * h * 3) {}
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bytes;
    uint8_t* At(int x, int y) { return &bytes[(static_cast<size_t>(y) * width + x) * 3]; }
};

// A copy of the bitmap's pixels; a bitmap of another format is read through a 24-bit copy.
TPixels ReadPixels(TBitmap& bitmap) {
    TBitmap copy;
    copy.Assign(&bitmap);
    copy.SetPixelFormat(pf24bit);
    TPixels pixels(copy.GetWidth(), copy.GetHeight());
    TList rows;
    copy.GetScanLines(rows);
    const size_t rowBytes = static_cast<size_t>(pixels.width) * 3;
    for (int y = 0; y < pixels.height; ++y) std::memcpy(pixels.At(0, y), rows[y], rowBytes);
    return pixels;
}

// One destination pixel from the contributors of destination index i, whose source pixels lie
// stride bytes apart from first.
void Blend(const TContributions& contributions, int i, const uint8_t* first, size_t stride, uint8_t* out) {
    float b = 0.0f, g = 0.0f, r = 0.0f;
    for (int k = contributions.first[i]; k < contributions.first[i + 1]; ++k) {
        const TContributor& c = contributions.items[k];
        const uint8_t* p = first + c.index * stride;
        b += p[0] * c.weight;
        g += p[1] * c.weight;
        r += p[2] * c.weight;
    }
    out[0] = ToChannel(b);
    out[1] = ToChannel(g);
    out[2] = ToChannel(r);
}

void ResampleRows(TPixels& source, TPixels& target, const TContributions& columns) {
    for (int y = 0; y < target.height; ++y) {
        for (int x = 0; x < target.width; ++x) Blend(columns, x, source.At(0, y), 3, target.At(x, y));
    }
}

void ResampleColumns(TPixels& source, TPixels& target, const TContributions& rows) {
    const size_t stride = static_cast<size_t>(source.width) * 3;
    for (int y = 0; y < target.height; ++y) {
        for (int x = 0; x < target.width; ++x) Blend(rows, y, source.At(x, 0), stride, target.At(x, y));
    }
}

void Sharpen(TPixels& pixels) {
    for (size_t i = 0; i + 2 < pixels.bytes.size(); i += 3) {
        uint8_t* p = &pixels.bytes[i];
        if (p[0] > 250 && p[1] > 250 && p[2] > 250) p[0] = p[1] = p[2] = 255;
    }
    static const int kKernel[3][3] = {{-1, -2, -1}, {-2, 28, -2}, {-1, -2, -1}};
    TPixels original = pixels;
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            const uint8_t* centre = original.At(x, y);
            int sums[3] = {0, 0, 0};
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    const bool inside = nx >= 0 && nx < pixels.width && ny >= 0 && ny < pixels.height;
                    const uint8_t* p = inside ? original.At(nx, ny) : centre;
                    const int weight = kKernel[dy + 1][dx + 1];
                    for (int ch = 0; ch < 3; ++ch) sums[ch] += weight * p[ch];
                }
            }
            uint8_t* out = pixels.At(x, y);
            for (int ch = 0; ch < 3; ++ch) out[ch] = static_cast<uint8_t>(std::clamp(sums[ch] / 16, 0, 255));
        }
    }
}

}  // namespace

// The target's context is taken first: making the target's image private may release contexts that
// hold the image the two bitmaps shared.
void TBitmap::StretchTo(TBitmap& target) {
    if (&target == this || GetEmpty() || target.GetEmpty()) return;
    TCanvas* targetCanvas = target.GetCanvas();
    HDC dc = targetCanvas->RequireHandle();
    TCanvas* own = GetCanvas();
    own->MakeValid(csHandleValid);
    SetHalftoneStretchMode(dc);
    StretchBlt(dc, 0, 0, target.GetWidth(), target.GetHeight(), own->Handle(), 0, 0, GetWidth(), GetHeight(), SRCCOPY);
    targetCanvas->Changed();
}

void TBitmap::ResampleTo(TBitmap& target, bool sharpen) {
    if (GetEmpty() || target.GetEmpty()) return;
    TPixels source = ReadPixels(*this);
    const int width = target.GetWidth();
    const int height = target.GetHeight();
    TPixels wide(width, source.height);
    ResampleRows(source, wide, Contributions(source.width, width));
    source = TPixels();
    TPixels result(width, height);
    ResampleColumns(wide, result, Contributions(wide.height, height));
    if (sharpen) Sharpen(result);
    if (target.GetPixelFormat() != pf24bit) target.SetPixelFormat(pf24bit);
    TList rows;
    target.GetScanLines(rows);
    for (int y = 0; y < height; ++y) std::memcpy(rows[y], result.At(0, y), static_cast<size_t>(width) * 3);
    target.Changed();
}

std::unique_ptr<TBitmap> TBitmap::CreateScaledCopy(int width, int height, bool sharpen) {
    auto result = std::make_unique<TBitmap>();
    if (width == GetWidth() && height == GetHeight()) {
        result->Assign(this);
        return result;
    }
    result->SetPixelFormat(pf24bit);
    result->SetSize(width, height);
    ResampleTo(*result, sharpen);
    return result;
}
