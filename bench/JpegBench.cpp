// Benchmark of JPEG decoding: a 2048 × 1536 photograph-like picture (smooth shading with a little noise,
// encoded at quality 85 with our own encoder, so 4:2:0 like most camera files) loaded through TJPEGImage,
// as documents load their pictures. libjpeg decoding the same file into a plain buffer is the yardstick:
// the difference is our copying into the bitmap.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "Bench.h"
#include "BenchPictures.h"
#include "foundation/streams/BlockStream.h"
#include "foundation/List.h"
#include "graphics/Bitmap.h"
#include "graphics/Jpeg.h"

namespace {

constexpr int kWidth = 2048;
constexpr int kHeight = 1536;
constexpr int kQuality = 85;
constexpr long kDecodesPerRound = 4;

// libjpeg alone, rows into one buffer; valid data only, so libjpeg's default error handling will do.
size_t DecodeWithLibjpeg(const std::vector<uint8_t>& file, std::vector<uint8_t>& pixels) {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&info);
    const size_t rowBytes = static_cast<size_t>(info.output_width) * 3;
    pixels.resize(rowBytes * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.data() + rowBytes * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return pixels.size();
}

void PrintRate(double bestRoundSeconds) {
    const double megapixels = static_cast<double>(kWidth) * kHeight * kDecodesPerRound / 1e6;
    std::printf("  (%.1f megapixels per second)\n", megapixels / bestRoundSeconds);
}

void RunJpegBenchmarks() {
    TBitmap picture;
    MakeShadedPicture(picture, kWidth, kHeight);
    const std::vector<uint8_t> file = EncodeJpeg(picture, kQuality);
    std::printf("  (JPEG of %d x %d at quality %d: %zu bytes)\n", kWidth, kHeight, kQuality, file.size());

    TBlockStream stream(file.data(), static_cast<int64_t>(file.size()));
    const double loaded = Bench("JPEG decode 2048x1536 q85 by TJPEGImage (per decode)", kDecodesPerRound, [&] {
        for (long i = 0; i < kDecodesPerRound; ++i) {
            stream.MoveTo(0);
            TJPEGImage image;
            image.LoadFromStream(stream);
            gBenchSink = static_cast<uintptr_t>(image.GetWidth());
        }
    });
    PrintRate(loaded);

    std::vector<uint8_t> pixels;
    const double plain = Bench("libjpeg alone into a buffer (yardstick, per decode)", kDecodesPerRound, [&] {
        for (long i = 0; i < kDecodesPerRound; ++i) gBenchSink = DecodeWithLibjpeg(file, pixels);
    });
    PrintRate(plain);
}

}  // namespace

VELMORAN_BENCH_GROUP("jpeg", RunJpegBenchmarks);
