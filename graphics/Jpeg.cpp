// TJPEGImage and the JPEG decoding and encoding through libjpeg-turbo.
//
// libjpeg reports a fatal error by calling error_exit, whose default prints and ends the process.
// Ours jumps back (longjmp) to the one C-style function that started the work: no C++ exception
// ever crosses libjpeg's C frames, and nothing with a destructor lives between the setjmp and the
// libjpeg calls. Those functions hand back plain malloc'ed buffers and a flag; the C++ code around
// them turns a failure into EAbort.
//
// The data is untrusted. The picture's size is checked against the bitmap bounds as soon as the
// header is read, before any pixel memory is taken; libjpeg's own allocations are capped; a
// progressive file may have at most kMaxJpegScans scans; and data that ends early (libjpeg would
// invent the missing data and grey out the rest) is an error, not a half picture.
#include <windows.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <jpeglib.h>
#include <jerror.h>

#include "graphics/Jpeg.h"

#include "foundation/runtime/Errors.h"
#include "foundation/List.h"
#include "foundation/streams/Stream.h"
#include "graphics/Canvas.h"
#include "graphics/FileFormats.h"

namespace {

constexpr long kMaxLibjpegMemory = 512L * 1024 * 1024;
constexpr size_t kMaxJpegFileBytes = static_cast<size_t>(kMaxBitmapBytes);
constexpr size_t kFirstOutputBlock = 64 * 1024;

// ---------------------------------------------------------------- the C boundary

struct TJpegErrors {
    jpeg_error_mgr manager;  // first: libjpeg's pointer to it is a pointer to this
    jmp_buf jump;
};

[[noreturn]] void JumpOut(j_common_ptr info) {
    longjmp(reinterpret_cast<TJpegErrors*>(info->err)->jump, 1);
}

void DiscardMessage(j_common_ptr) {}

// Warnings are tolerated (libjpeg repairs what it warns about) except data that ends early: at the
// end of the file, or at a marker inside a scan. libjpeg would fill the rest of the picture with grey.
void OnMessage(j_common_ptr info, int level) {
    if (level >= 0) return;
    ++info->err->num_warnings;
    const int code = info->err->msg_code;
    if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER) info->err->error_exit(info);
}

void InstallErrors(TJpegErrors& errors) {
    jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JumpOut;
    errors.manager.output_message = DiscardMessage;
    errors.manager.emit_message = OnMessage;
}

void LimitScans(j_common_ptr info) {
    if (!info->is_decompressor) return;
    const auto* decoder = reinterpret_cast<j_decompress_ptr>(info);
    if (decoder->input_scan_number > kMaxJpegScans) ERREXIT(info, JERR_BAD_SCAN_SCRIPT);
}

// A decoded picture: rows top first, blue, green, red, width × 3 bytes each, from malloc.
struct TDecoded {
    int width;
    int height;
    uint8_t* pixels;
    int fullWidth;  // the picture's own size, before any reduction
    int fullHeight;
};

bool PictureSizeAllowed(JDIMENSION width, JDIMENSION height) {
    if (width == 0 || height == 0 || width > static_cast<JDIMENSION>(kMaxBitmapDimension) ||
        height > static_cast<JDIMENSION>(kMaxBitmapDimension))
        return false;
    const int64_t rowBytes = ((static_cast<int64_t>(width) * 24 + 31) / 32) * 4;
    return rowBytes * height <= kMaxBitmapBytes;
}

// Adobe's CMYK files store the inks inverted; others store them as they are.
void CmykToBgr(const uint8_t* cmyk, uint8_t* bgr, JDIMENSION width, bool inverted) {
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
        const int c = inverted ? cmyk[0] : 255 - cmyk[0];
        const int m = inverted ? cmyk[1] : 255 - cmyk[1];
        const int y = inverted ? cmyk[2] : 255 - cmyk[2];
        const int k = inverted ? cmyk[3] : 255 - cmyk[3];
        bgr[0] = static_cast<uint8_t>((y * k + 127) / 255);
        bgr[1] = static_cast<uint8_t>((m * k + 127) / 255);
        bgr[2] = static_cast<uint8_t>((c * k + 127) / 255);
    }
}

// Grey values at the start of the row spread into blue, green, red, from the end backwards.
void ExpandGrey(uint8_t* row, JDIMENSION width) {
    for (JDIMENSION x = width; x-- > 0;) row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = row[x];
}

// The pointers that a jump may skip are kept in `out`, which the caller owns.
// With fitSide, libjpeg decodes at the smallest of 1/8, 1/4 and 1/2 that still gives the larger side at least
// fitSide pixels: a thumbnail of a large photo never holds the whole picture in memory.
bool DecodeToBuffer(const uint8_t* data, size_t size, TDecoded* out, int fitSide = 0) {
    jpeg_decompress_struct info;
    TJpegErrors errors;
    jpeg_progress_mgr progress;
    out->pixels = nullptr;
    std::memset(&info, 0, sizeof info);  // so that a jump out of the creation destroys nothing
    InstallErrors(errors);
    info.err = &errors.manager;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        std::free(out->pixels);
        out->pixels = nullptr;
        return false;
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = kMaxLibjpegMemory;
    progress.progress_monitor = LimitScans;
    info.progress = &progress;
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if (!PictureSizeAllowed(info.image_width, info.image_height)) ERREXIT(&info, JERR_IMAGE_TOO_BIG);
    out->fullWidth = static_cast<int>(info.image_width);
    out->fullHeight = static_cast<int>(info.image_height);
    if (fitSide > 0) {
        const JDIMENSION longer = std::max(info.image_width, info.image_height);
        for (unsigned denominator : {8u, 4u, 2u}) {
            if (longer / denominator >= static_cast<JDIMENSION>(fitSide)) {
                info.scale_num = 1;
                info.scale_denom = denominator;
                break;
            }
        }
    }
    const bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_start_decompress(&info);
    const JDIMENSION width = info.output_width;
    const JDIMENSION height = info.output_height;
    if (!PictureSizeAllowed(width, height) || info.output_components != (grey ? 1 : cmyk ? 4 : 3))
        ERREXIT(&info, JERR_IMAGE_TOO_BIG);
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    out->pixels = static_cast<uint8_t*>(std::malloc(rowBytes * height));
    if (!out->pixels) ERREXIT1(&info, JERR_OUT_OF_MEMORY, 0);
    JSAMPARRAY cmykRow = cmyk ? info.mem->alloc_sarray(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                       width * 4, 1)
                              : nullptr;
    while (info.output_scanline < height) {
        uint8_t* row = out->pixels + rowBytes * info.output_scanline;
        JSAMPROW target = cmyk ? cmykRow[0] : row;
        if (jpeg_read_scanlines(&info, &target, 1) != 1) ERREXIT(&info, JERR_INPUT_EOF);
        if (grey) ExpandGrey(row, width);
        if (cmyk) CmykToBgr(cmykRow[0], row, width, info.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    out->width = static_cast<int>(width);
    out->height = static_cast<int>(height);
    return true;
}

// The encoded file grows in one malloc'ed block, doubled when full.
struct TMemoryDestination {
    jpeg_destination_mgr manager;  // first, as libjpeg's pointer to it
    uint8_t* buffer;
    size_t capacity;
    size_t used;
};

void StartDestination(j_compress_ptr info) {
    auto* d = reinterpret_cast<TMemoryDestination*>(info->dest);
    d->buffer = static_cast<uint8_t*>(std::malloc(kFirstOutputBlock));
    if (!d->buffer) ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
    d->capacity = kFirstOutputBlock;
    d->manager.next_output_byte = d->buffer;
    d->manager.free_in_buffer = d->capacity;
}

boolean GrowDestination(j_compress_ptr info) {
    auto* d = reinterpret_cast<TMemoryDestination*>(info->dest);
    auto* grown = static_cast<uint8_t*>(std::realloc(d->buffer, d->capacity * 2));
    if (!grown) ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
    d->buffer = grown;
    d->manager.next_output_byte = grown + d->capacity;
    d->manager.free_in_buffer = d->capacity;
    d->capacity *= 2;
    return TRUE;
}

void EndDestination(j_compress_ptr info) {
    auto* d = reinterpret_cast<TMemoryDestination*>(info->dest);
    d->used = d->capacity - d->manager.free_in_buffer;
}

// Rows are blue, green, red; the file comes back in destination->buffer (malloc'ed, the caller frees).
bool EncodeToBuffer(uint8_t* const* rows, int width, int height, int quality, TMemoryDestination* destination) {
    jpeg_compress_struct info;
    TJpegErrors errors;
    destination->buffer = nullptr;
    destination->used = 0;
    std::memset(&info, 0, sizeof info);
    InstallErrors(errors);
    info.err = &errors.manager;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        std::free(destination->buffer);
        destination->buffer = nullptr;
        return false;
    }
    jpeg_create_compress(&info);
    destination->manager.init_destination = StartDestination;
    destination->manager.empty_output_buffer = GrowDestination;
    destination->manager.term_destination = EndDestination;
    info.dest = &destination->manager;
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = rows[info.next_scanline];
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

struct TFreeBlock {
    void operator()(void* p) const { std::free(p); }
};

// A bitmap's 24-bit copy, so that reading its rows changes nothing in the bitmap.
void Copy24(TBitmap& source, TBitmap& copy) {
    copy.Assign(&source);
    copy.SetPixelFormat(pf24bit);
}

}  // namespace

// ---------------------------------------------------------------- decoding and encoding

void DecodeJpeg(const uint8_t* data, size_t size, TBitmap& bitmap) {
    int width = 0, height = 0;
    DecodeJpegReduced(data, size, 0, bitmap, width, height);
}

void DecodeJpegReduced(const uint8_t* data, size_t size, int fitSide, TBitmap& bitmap, int& width, int& height) {
    if (!data || size == 0 || size > kMaxJpegFileBytes) Abort();
    TDecoded decoded = {};
    const bool ok = DecodeToBuffer(data, size, &decoded, fitSide);
    std::unique_ptr<uint8_t, TFreeBlock> pixels(decoded.pixels);
    if (!ok) Abort();
    TBitmap picture;
    picture.SetPixelFormat(pf24bit);
    picture.SetSize(decoded.width, decoded.height);
    TList rows;
    picture.GetScanLines(rows);
    const size_t rowBytes = static_cast<size_t>(decoded.width) * 3;
    for (int y = 0; y < decoded.height; ++y) std::memcpy(rows[y], pixels.get() + rowBytes * y, rowBytes);
    picture.Changed();
    bitmap.Assign(&picture);
    width = decoded.fullWidth;
    height = decoded.fullHeight;
}

std::vector<uint8_t> EncodeJpeg(TBitmap& bitmap, int quality) {
    if (bitmap.GetEmpty()) Abort();
    TBitmap copy;
    Copy24(bitmap, copy);
    TList rowList;
    copy.GetScanLines(rowList);
    std::vector<uint8_t*> rows(static_cast<size_t>(rowList.Count()));
    for (int y = 0; y < rowList.Count(); ++y) rows[y] = static_cast<uint8_t*>(rowList[y]);
    TMemoryDestination destination = {};
    const bool ok = EncodeToBuffer(rows.data(), copy.GetWidth(), copy.GetHeight(), std::clamp(quality, 1, 100),
                                   &destination);
    std::unique_ptr<uint8_t, TFreeBlock> buffer(destination.buffer);
    if (!ok) Abort();
    return std::vector<uint8_t>(buffer.get(), buffer.get() + destination.used);
}

// ---------------------------------------------------------------- TJPEGImage

// Drawing on the bitmap makes the kept file stale; installing a picture does not.
TJPEGImage::TJPEGImage() {
    bitmap_.OnChange = [this](TObject*) {
        if (settingPicture_) return;
        data_.clear();
        Changed();
    };
}

TJPEGImage::~TJPEGImage() {
    bitmap_.OnChange = nullptr;
}

void TJPEGImage::TakePicture(TBitmap& picture, std::vector<uint8_t> data) {
    settingPicture_ = true;
    try {
        bitmap_.Assign(&picture);
    } catch (...) {
        settingPicture_ = false;
        throw;
    }
    settingPicture_ = false;
    data_ = std::move(data);
    Changed();
}

void TJPEGImage::Assign(TPersistent* source) {
    if (source == this) return;
    if (!source) {
        TBitmap empty;
        TakePicture(empty, {});
        return;
    }
    if (auto* jpeg = dynamic_cast<TJPEGImage*>(source)) {
        quality_ = jpeg->quality_;
        TakePicture(jpeg->bitmap_, jpeg->data_);
        return;
    }
    if (auto* bitmap = dynamic_cast<TBitmap*>(source)) {
        TBitmap copy;
        if (!bitmap->GetEmpty()) Copy24(*bitmap, copy);
        TakePicture(copy, {});
        return;
    }
    if (auto* graphic = dynamic_cast<TGraphic*>(source)) {
        // Another kind of picture (a metafile) is drawn at its own size over white.
        TBitmap drawn;
        if (!graphic->GetEmpty()) {
            drawn.SetPixelFormat(pf24bit);
            drawn.SetSize(graphic->GetWidth(), graphic->GetHeight());
            drawn.GetCanvas()->DrawStretched(TRect{0, 0, drawn.GetWidth(), drawn.GetHeight()}, graphic);
        }
        TakePicture(drawn, {});
        return;
    }
    TGraphic::Assign(source);
}

void TJPEGImage::CopyInto(TPersistent* destination) {
    if (auto* bitmap = dynamic_cast<TBitmap*>(destination)) {
        bitmap->Assign(&bitmap_);
        return;
    }
    TGraphic::CopyInto(destination);
}

void TJPEGImage::Draw(TCanvas& canvas, const TRect& rect) {
    bitmap_.Draw(canvas, rect);
}

bool TJPEGImage::GetEmpty() const {
    return bitmap_.GetEmpty();
}

int TJPEGImage::GetWidth() const {
    return bitmap_.GetWidth();
}

int TJPEGImage::GetHeight() const {
    return bitmap_.GetHeight();
}

// The whole rest of the stream is the file: JPEG data carries no reliable length of its own.
void TJPEGImage::LoadFromStream(TStream& stream) {
    const int64_t remaining = stream.TotalSize() - stream.CurrentPosition();
    if (remaining <= 0 || remaining > static_cast<int64_t>(kMaxJpegFileBytes)) Abort();
    std::vector<uint8_t> bytes(static_cast<size_t>(remaining));
    stream.ReadBuffer(bytes.data(), static_cast<int32_t>(remaining));
    TBitmap picture;
    DecodeJpeg(bytes.data(), bytes.size(), picture);
    TakePicture(picture, std::move(bytes));
}

void TJPEGImage::SaveToStream(TStream& stream) {
    if (GetEmpty()) return;
    const std::vector<uint8_t>& bytes = Data();
    stream.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
}

void TJPEGImage::SetCompressionQuality(int quality) {
    quality = std::clamp(quality, 1, 100);
    if (quality == quality_) return;
    quality_ = quality;
    data_.clear();
}

const std::vector<uint8_t>& TJPEGImage::Data() {
    if (data_.empty() && !bitmap_.GetEmpty()) data_ = EncodeJpeg(bitmap_, quality_);
    return data_;
}

void RegisterJpegFormat() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    TFileFormats::Register("jpg", CreateGraphic<TJPEGImage>);
    TFileFormats::Register("jpeg", CreateGraphic<TJPEGImage>);
}
