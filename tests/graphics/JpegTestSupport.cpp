// Helpers of the JPEG tests.
#include "JpegTestSupport.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "foundation/List.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"

// Draws test pictures into 24-bit bitmaps and produces JPEG bytes by driving libjpeg directly.
// Both picture makers start from MakeFilled, then change the pixels, one through the canvas and
// the other through the raw rows. LibjpegEncode pulls its pixels from the spec's callback, one row
// at a time. The assertion ties the literal 2 in the header, which does not include jpeglib.h, to
// JCS_RGB.
static_assert(JCS_RGB == 2, "TLibjpegSpec's default colour space");

// Halves round down, so an odd size gives the extra pixel to the right and bottom: width 5 splits
// into columns 0-1 and 2-4.
void MakeQuadrantPicture(TBitmap& bitmap, int width, int height) {
    MakeFilled(bitmap, width, height, 0x0000FF);
    TCanvas* c = bitmap.GetCanvas();
    c->Brush().SetColor(0x00FF00);
    c->FillRect(TRect{width / 2, 0, width, height / 2});
    c->Brush().SetColor(0xFF0000);
    c->FillRect(TRect{0, height / 2, width / 2, height});
    c->Brush().SetColor(0xFFFFFF);
    c->FillRect(TRect{width / 2, height / 2, width, height});
}

void MakeNoisePicture(TBitmap& bitmap, int width, int height, uint32_t seed) {
    MakeFilled(bitmap, width, height, 0);
    TList rows;
    bitmap.GetScanLines(rows);
    for (int y = 0; y < height; ++y) {
        auto* row = static_cast<uint8_t*>(rows[y]);
        for (int i = 0; i < width * 3; ++i) {
            // The unsigned product wraps, so a seed repeats the same picture everywhere. Bits 16
            // to 23 are used because the lowest bits of such a generator repeat quickly.
            seed = seed * 1103515245 + 12345;
            row[i] = static_cast<uint8_t>(seed >> 16);
        }
    }
    bitmap.Changed();
}

TBytes LibjpegEncode(const TLibjpegSpec& spec) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(spec.width);
    info.image_height = static_cast<JDIMENSION>(spec.height);
    info.input_components = spec.components;
    info.in_color_space = static_cast<J_COLOR_SPACE>(spec.colorSpace);
    // Reads in_color_space, so that must be set before; quality and progression must come after,
    // or the defaults would overwrite them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, spec.quality, TRUE);
    if (spec.progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(spec.width) * spec.components);
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < spec.width; ++x)
            spec.pixel(x, static_cast<int>(info.next_scanline), &row[static_cast<size_t>(x) * spec.components]);
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    TBytes bytes(buffer, buffer + size);
    // libjpeg allocated this buffer with malloc because it was given a null one, so it is freed
    // here once copied.
    std::free(buffer);
    return bytes;
}
