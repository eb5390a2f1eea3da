// Benchmarks of the picture codecs and the colour reduction: PNG decoding and encoding of a
// 4000 × 4000 24-bit picture (made with our own encoder first; plain zlib inflation of its data is
// the yardstick), GIF encoding and decoding of a 1000 × 1000 8-bit picture, the reduction of a
// 2000 × 2000 picture to a palette bitmap, and the refusal of a JPEG whose size its data cannot fill.
// A second group times the picture holder of shapes.
#include <windows.h>
#include <zlib.h>

#include <memory>
#include <string>
#include <vector>

#include "Bench.h"
#include "BenchHelpers.h"
#include "BenchPictures.h"
#include "document/shapes/DocGraphic.h"
#include "document/shapes/Shape.h"
#include "foundation/streams/BlockStream.h"
#include "foundation/runtime/Errors.h"
#include "foundation/List.h"
#include "foundation/runtime/Memory.h"
#include "foundation/streams/Stream.h"
#include "graphics/Bitmap.h"
#include "graphics/BitmapPixels.h"
#include "graphics/Canvas.h"
#include "graphics/ColorReduction.h"
#include "graphics/Gif.h"
#include "graphics/Jpeg.h"
#include "graphics/Png.h"

namespace {

// Each sample picture is made and encoded once, outside the timed code, and the lambdas handed to
// Bench capture it by reference, so a figure covers only the codec call and the objects made
// inside the lambda. Bench gets the pixel count, the number of paints or 1 as its number of
// operations, which sets the unit of the figure. Nearly every round leaves a result in gBenchSink,
// so that the work has a visible use. The two groups registered at the end share no data, but
// within the first the order matters: the inflated rows become the input of the deflate yardstick.
std::string StreamBytes(TMemoryStream& stream) {
    return std::string(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
}

// The zlib data of a PNG's IDAT chunks.
std::string ImageData(const std::string& png) {
    std::string data;
    // The walk starts behind the 8-byte PNG signature. A chunk is a 4-byte length, a 4-byte type,
    // the data and a 4-byte checksum, so it takes 12 bytes more than its data: a header chunk of
    // 13 bytes at offset 8 puts the next one at 8 + 12 + 13 = 33.
    for (size_t at = 8; at + 12 <= png.size();) {
        const auto* p = reinterpret_cast<const uint8_t*>(png.data() + at);
        // The length is stored high byte first. The first byte is widened before the shift, since
        // 24 bits up it could reach the sign bit of an int.
        const size_t length = static_cast<size_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
        // An encoder may split one zlib stream over several IDAT chunks, so their data is joined
        // in file order, without the lengths and checksums between.
        if (png.compare(at + 4, 4, "IDAT") == 0) data += png.substr(at + 8, length);
        at += 12 + length;
    }
    return data;
}

void RunPicturesBenchmarks() {
    const long kPngPixels = 4000L * 4000L;
    TPNGImage photo;
    MakeShadedPicture(photo, 4000, 4000);
    TMemoryStream encoded;
    photo.SaveToStream(encoded);
    const std::string png = StreamBytes(encoded);
    std::printf("  (PNG of 4000 x 4000 x 24 bits: %zu bytes)\n", png.size());

    const std::string data = ImageData(png);
    // A row of the filtered data is one filter byte and 4000 × 3 colour bytes, so the buffer holds
    // 4000 × 12,001 = 48,004,000 bytes, the exact inflated size.
    std::vector<uint8_t> raw(static_cast<size_t>(4000 * (4000 * 3 + 1)));
    Bench("zlib inflate of that image data (yardstick)", kPngPixels, [&] {
        // uncompress takes the room in the buffer from this variable and overwrites it with the
        // bytes written, so it is set anew each round.
        uLongf size = static_cast<uLongf>(raw.size());
        uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()));
        gBenchSink = size;
    });
    Bench("first touch of 48 MB of new memory (yardstick)", kPngPixels, [&] {
        std::unique_ptr<uint8_t[]> m(new uint8_t[48000000]);
        // One write into each 4096-byte page is enough to make the system supply it: 11,719 writes
        // for the 48,000,000 bytes. The array is allocated without initialisation, so these writes
        // are the first touch.
        for (size_t i = 0; i < 48000000; i += 4096) m[i] = 1;
        gBenchSink = m[4096];
    });
    TBlockStream pngStream(png.data(), static_cast<int64_t>(png.size()));
    Bench("PNG decode 4000x4000 24-bit (ns per pixel)", kPngPixels, [&] {
        TBlockStream& stream = pngStream;
        // The stream is shared by all rounds and the last one left it behind the data it read, so
        // it goes back to the start.
        stream.MoveTo(0);
        TPNGImage image;
        image.LoadFromStream(stream);
        gBenchSink = static_cast<uintptr_t>(image.GetWidth());
    });
    {
        // Deflate alone at the same settings over the same filtered rows, timed once: the floor of encoding.
        const double start = Seconds();
        z_stream z = {};
        deflateInit2(&z, 9, Z_DEFLATED, 15, 9, Z_DEFAULT_STRATEGY);
        // The bound depends on the level and window chosen, so it is asked for after deflateInit2.
        // With that much room one deflate call with Z_FINISH can complete the stream.
        std::vector<uint8_t> out(deflateBound(&z, static_cast<uLong>(raw.size())));
        // These rows were put here by the inflate benchmark above, so that one has to run first;
        // before it the buffer holds only zeros, which would compress far too quickly.
        z.next_in = raw.data();
        z.avail_in = static_cast<uInt>(raw.size());
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        deflate(&z, Z_FINISH);
        deflateEnd(&z);
        const double seconds = Seconds() - start;
        // This run bypasses Bench, so it prints its own line. The time is divided by the
        // 16,000,000 pixels: 1.6 s would show as 100 ns/op.
        std::printf("%-52s %10ld ops %9.1f ms %10.2f ns/op\n", "zlib deflate of those rows, level 9 (yardstick, once)",
                    kPngPixels, seconds * 1e3, seconds * 1e9 / kPngPixels);
    }
    Bench("PNG encode 4000x4000 24-bit, zlib level 9", kPngPixels, [&] {
        TMemoryStream stream;
        photo.SaveToStream(stream);
        gBenchSink = static_cast<uintptr_t>(stream.Size());
    });

    const long kGifPixels = 1000L * 1000L;
    TBitmap picture;
    MakeShadedPicture(picture, 1000, 1000);
    std::unique_ptr<TBitmap> eightBit = CreatePaletteBitmap(picture, 7);
    TGIFImage sample;
    sample.AddFrame(eightBit.get());
    TMemoryStream gifStream;
    sample.SaveToStream(gifStream);
    const std::string gif = StreamBytes(gifStream);
    std::printf("  (GIF of 1000 x 1000 x 8 bits: %zu bytes)\n", gif.size());
    Bench("GIF encode 1000x1000 8-bit", kGifPixels, [&] {
        TGIFImage image;
        image.AddFrame(eightBit.get());
        TMemoryStream stream;
        image.SaveToStream(stream);
        gBenchSink = static_cast<uintptr_t>(stream.Size());
    });
    TBlockStream gifBlock(gif.data(), static_cast<int64_t>(gif.size()));
    Bench("GIF decode 1000x1000 8-bit", kGifPixels, [&] {
        TBlockStream& stream = gifBlock;
        stream.MoveTo(0);
        TGIFImage image;
        image.LoadFromStream(stream);
        gBenchSink = static_cast<uintptr_t>(image.GetWidth());
    });

    const long kReducePixels = 2000L * 2000L;
    TBitmap photo2000;
    MakeShadedPicture(photo2000, 2000, 2000);
    std::unique_ptr<TBitmap> fewColors = CreatePaletteBitmap(photo2000, 7);
    fewColors->SetPixelFormat(pf24bit);  // 256 colours in a 24-bit bitmap
    Bench("ReduceBitmapColors 2000x2000, 256 colours", kReducePixels, [&] {
        TBitmap b;
        // The reduction works on the bitmap it is given, so each round starts from a new
        // assignment of the source; otherwise later rounds would get an already reduced picture.
        // The assignment is part of the time.
        b.Assign(fewColors.get());
        ReduceBitmapColors(b);
        gBenchSink = static_cast<uintptr_t>(b.GetPixelFormat());
    });
    Bench("ReduceBitmapColors 2000x2000, many colours", kReducePixels, [&] {
        TBitmap b;
        b.Assign(&photo2000);
        ReduceBitmapColors(b);
        gBenchSink = static_cast<uintptr_t>(b.GetPixelFormat());
    });

    // A 16 x 16 JPEG whose frame header claims 9000 x 9000: within the bitmap bounds, so the decoder starts, and
    // the data ends at once.
    TBitmap small;
    MakeShadedPicture(small, 16, 16);
    std::vector<uint8_t> claimsMore = EncodeJpeg(small, 75);
    // The bound keeps i + 8, the last byte patched below, inside the data.
    for (size_t i = 0; i + 8 < claimsMore.size(); ++i) {
        // FF C0 marks the start of a baseline frame. Behind the marker come a 2-byte length and a
        // 1-byte precision, which puts the height at offsets 5 and 6 and the width at 7 and 8.
        if (claimsMore[i] == 0xFF && claimsMore[i + 1] == 0xC0) {
            // Both sizes are stored high byte first: 9000 is 35 × 256 + 40, so 35 goes into the
            // high bytes and 40 into the low ones.
            claimsMore[i + 5] = claimsMore[i + 7] = 9000 >> 8;
            claimsMore[i + 6] = claimsMore[i + 8] = 9000 & 0xFF;
            break;
        }
    }
    bool refused = false;
    Bench("JPEG: refuse a 9000x9000 frame over 16x16 data", 1, [&] {
        TBitmap decoded;
        try {
            DecodeJpeg(claimsMore.data(), claimsMore.size(), decoded);
        } catch (const EAbort&) {
            refused = true;
        }
    });
    std::printf("  (%s)\n", refused ? "refused" : "NOT REFUSED");
}

// The picture holder of shapes: tracing the wrap contour of a 2000 x 2000 PNG (decoding it included) and
// painting a decoded picture again, at its own size and through its scaled copy.
void RunPictureHolderBenchmarks() {
    TPNGImage blob;
    blob.SetPixelFormat(pf24bit);
    blob.SetSize(2000, 2000);
    {
        TCanvas* canvas = blob.GetCanvas();
        canvas->Brush().SetColor(kColorWhite);
        canvas->FillRect(TRect{0, 0, 2000, 2000});
        HDC dc = canvas->RequireHandle();
        SelectObject(dc, GetStockObject(BLACK_BRUSH));
        // The two ellipses do not touch: their centres lie about 1,044 pixels apart, while the
        // radii add up to at most 750 + 250. The outline therefore has two separate dark areas to
        // deal with.
        Ellipse(dc, 200, 300, 1700, 1800);
        Ellipse(dc, 1500, 100, 1950, 600);
        // The ellipses were drawn through the device context, past the canvas's own methods, so
        // the canvas is told of the change before the picture is saved.
        canvas->Changed();
    }
    TMemoryStream encoded;
    blob.SaveToStream(encoded);
    TShape shape(nullptr);
    shape.Picture->SetKind(pkPng);
    shape.Picture->AttachFile(std::string(), encoded.Memory(), static_cast<int32_t>(encoded.Size()));
    Bench("TraceWrapPolygon 2000x2000 PNG, decoded first (ms)", 1, [&] {
        // Marking the picture unloaded makes every round decode the PNG again; without it later
        // rounds would time the tracing alone.
        shape.Picture->SetUnloaded(true);
        TMemory polygon;
        shape.Picture->TraceWrapPolygon(polygon);
        gBenchSink = static_cast<uintptr_t>(polygon.Length());
    });
    std::vector<TPoint32> outline;
    Bench("TraceBitmapOutline of that picture alone (ms)", 1, [&] {
        TraceBitmapOutline(blob, outline);
        gBenchSink = outline.size();
    });

    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // The bitmap is made from the screen's context because a new memory context holds a monochrome
    // bitmap, and one compatible with that would be monochrome too. Its 1000 × 800 pixels hold the
    // largest picture painted below, 1000 × 750.
    HBITMAP target = CreateCompatibleBitmap(screen, 1000, 800);
    HGDIOBJ old = SelectObject(dc, target);
    ReleaseDC(nullptr, screen);
    TShape photo(nullptr);
    {
        TPNGImage image;
        MakeShadedPicture(image, 800, 600);
        TMemoryStream bytes;
        image.SaveToStream(bytes);
        photo.Picture->SetKind(pkPng);
        photo.Picture->AttachFile(std::string(), bytes.Memory(), static_cast<int32_t>(bytes.Size()));
    }
    const long kPaints = 50;
    Bench("Paint a decoded 800x600 picture at its size (per paint)", kPaints, [&] {
        for (long i = 0; i < kPaints; ++i) photo.PaintPicture(dc, TRect{0, 0, 800, 600}, 0xFF000000, 0);
    });
    Bench("Paint it at 1000x750 from the scaled copy (per paint)", kPaints, [&] {
        for (long i = 0; i < kPaints; ++i) photo.PaintPicture(dc, TRect{0, 0, 1000, 750}, 0xFF000000, 0);
    });
    Bench("Paint it at 1000x750, lightened, from the copy (per paint)", kPaints, [&] {
        for (long i = 0; i < kPaints; ++i) photo.PaintPicture(dc, TRect{0, 0, 1000, 750}, 0xFF000000, ppLightened);
    });
    // A bitmap cannot be deleted while it is selected into a context, so the old one goes back
    // first.
    SelectObject(dc, old);
    DeleteObject(target);
    DeleteDC(dc);
}

}  // namespace

VELMORAN_BENCH_GROUP("pictures", RunPicturesBenchmarks);
VELMORAN_BENCH_GROUP("picture holder", RunPictureHolderBenchmarks);
