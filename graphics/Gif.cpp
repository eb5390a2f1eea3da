// The GIF image and its frames: reading, writing, and the frames' bitmaps.
//
// Reading goes through a bounded cursor over the file's bytes. A header or colour table that ends
// early is a failure; a block that ends early ends the reading and keeps the frames read before it;
// a sub-block that runs past the end keeps what is there (its length byte corrected, a terminator
// added, so the stored data stays well formed for writing back). Frames are read into a new image
// that replaces this one only when everything succeeded, the first frame's bitmap included.
//
// Bounds: at most kMaxFrames frames are kept; a frame's bitmap is checked against the bitmap limits,
// and above 4 MB against what its data could possibly decode to, before anything is allocated; the
// LZW decoder never writes outside the frame's rows. A frame of no width or height has an empty
// bitmap. Rows that damaged data does not reach keep palette index 0.
#include "graphics/Gif.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "foundation/streams/ByteReader.h"
#include "foundation/runtime/Errors.h"
#include "foundation/streams/GrowingMemoryStream.h"
#include "foundation/List.h"
#include "foundation/strings/StringList.h"
#include "graphics/Bitmap.h"
#include "graphics/BitmapPixels.h"
#include "graphics/Canvas.h"
#include "graphics/ColorReduction.h"
#include "graphics/FileFormats.h"
#include "graphics/GifInternal.h"

namespace {

constexpr int kMaxFrames = 16384;
constexpr int64_t kMaxFileBytes = int64_t{1} << 30;
constexpr int64_t kFreeAllocation = 4 << 20;
constexpr int64_t kMaxPixelsPerByte = 4096 * 8 / 3 + 1;

// The table size for a number of distinct colours: 2, 4, ..., 256.
int TableSizeFor(int colors) {
    int size = 2;
    while (size < colors && size < 256) size *= 2;
    return size;
}

// The smallest n >= 1 with 2^n at least count.
int BitsFor(int count) {
    int bits = 1;
    while ((1 << bits) < count && bits < 8) ++bits;
    return bits;
}

uint16_t Clamp16(int64_t v) {
    return static_cast<uint16_t>(std::clamp<int64_t>(v, 0, 0xFFFF));
}

void WriteU16(TStream& out, int64_t value) {
    const uint16_t v = Clamp16(value);
    const uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
    out.WriteBuffer(b, 2);
}

void WriteU8(TStream& out, int value) {
    const uint8_t b = static_cast<uint8_t>(value);
    out.WriteBuffer(&b, 1);
}

// Sub-blocks until a length of 0 or the end of the data; one that runs past the end keeps what is there.
void ReadSubBlocks(TByteReader& r, TStringList& blocks) {
    while (r.Remaining() > 0) {
        const size_t length = r.U8();
        if (length == 0) return;
        const size_t n = std::min(length, r.Remaining());
        const uint8_t* p = r.Bytes(n);
        blocks.Add(std::string(reinterpret_cast<const char*>(p), n));
        if (n < length) return;
    }
}

// An extension after its "!"; nil when the data ends inside its fixed bytes. An unknown label raises EAbort.
std::unique_ptr<TExtension> ReadExtension(TByteReader& r) {
    if (r.Remaining() == 0) return nullptr;
    const uint8_t label = r.U8();
    auto extension = std::make_unique<TExtension>();
    switch (label) {
        case 0xF9: extension->kind = TExtension::kGraphicControl; extension->fixedCount = 6; break;
        case 0x01: extension->kind = TExtension::kPlainText; extension->fixedCount = 13; break;
        case 0xFF: extension->kind = TExtension::kApplication; extension->fixedCount = 12; break;
        case 0xFE: extension->kind = TExtension::kComment; extension->fixedCount = 0; break;
        default: Abort();
    }
    if (extension->fixedCount > 0) {
        const uint8_t* fixed = r.Bytes(static_cast<size_t>(extension->fixedCount));
        if (!fixed) return nullptr;
        std::memcpy(extension->fixed, fixed, static_cast<size_t>(extension->fixedCount));
    }
    if (extension->kind != TExtension::kGraphicControl) {
        extension->data = std::make_unique<TStringList>();
        ReadSubBlocks(r, *extension->data);
    }
    return extension;
}

// The frame's data as in the file: the minimum code size byte and the sub-blocks, terminator included.
void CopyImageData(TByteReader& r, TMemoryStream& data) {
    if (r.Remaining() == 0) return;
    const uint8_t minimum = r.U8();
    data.WriteBuffer(&minimum, 1);
    for (;;) {
        if (r.Remaining() == 0) {
            WriteU8(data, 0);
            return;
        }
        const size_t length = r.U8();
        const size_t n = std::min(length, r.Remaining());
        WriteU8(data, static_cast<int>(n));
        if (n == 0) return;
        data.WriteBuffer(r.Bytes(n), static_cast<int32_t>(n));
        if (n < length) {
            WriteU8(data, 0);
            return;
        }
    }
}

}  // namespace

int BitsOfColorCount(int count) {
    for (int bits = 1; bits <= 8; ++bits)
        if (count == 1 << bits) return bits;
    Abort();
}

// ---------------------------------------------------------------- records

TGIFItem::TGIFItem() : data(std::make_unique<TGrowingMemoryStream>()) {}

TGIFItem::~TGIFItem() = default;

void TGIFItem::Reset() {
    data->Reset();
}

TExtension::TExtension() = default;

TExtension::~TExtension() = default;

// ---------------------------------------------------------------- frames

TGIFFrame::TGIFFrame(TGIFImage* image) : image_(image), item_(new TGIFItem) {
    item_->AddRef();
}

TGIFFrame::~TGIFFrame() {
    TSharedImage::ReleaseImage(item_);
}

void TGIFFrame::SetItem(TGIFItem* item) {
    if (item == item_) return;
    item->AddRef();
    TSharedImage::ReleaseImage(item_);
    item_ = item;
}

// Frames share items: resetting one in place would empty every copy, so a new one takes its place.
void TGIFFrame::ResetItem() {
    auto* fresh = new TGIFItem;
    fresh->AddRef();
    TSharedImage::ReleaseImage(item_);
    item_ = fresh;
}

void TGIFFrame::SetPosition(int32_t left, int32_t top) {
    left_ = left;
    top_ = top;
}

int TGIFFrame::Width() const {
    return bitmap_ && !bitmap_->GetEmpty() ? bitmap_->GetWidth() : item_->width;
}

int TGIFFrame::Height() const {
    return bitmap_ && !bitmap_->GetEmpty() ? bitmap_->GetHeight() : item_->height;
}

void TGIFFrame::Assign(TPersistent* source) {
    auto* graphic = dynamic_cast<TGraphic*>(source);
    if (!source || (graphic && graphic->GetEmpty())) {
        ResetItem();
        bitmap_.reset();
        localTable_ = false;
        interlaced_ = false;
    } else if (auto* frame = dynamic_cast<TGIFFrame*>(source)) {
        if (frame == this) return;
        SetItem(frame->item_);
        left_ = frame->left_;
        top_ = frame->top_;
        interlaced_ = frame->interlaced_;
        bitmap_.reset();
        if (frame->bitmap_) {
            bitmap_ = std::make_unique<TBitmap>();
            bitmap_->Assign(frame->bitmap_.get());
        }
        // Within one image (or images sharing their global table) the frame may keep using it.
        const bool sameTable = image_ && frame->image_ && image_->Data() == frame->image_->Data();
        localTable_ = sameTable ? frame->localTable_ : true;
    } else if (graphic) {
        ResetItem();
        auto fresh = std::make_unique<TBitmap>();
        fresh->Assign(graphic);
        bitmap_ = std::move(fresh);
        localTable_ = false;
        interlaced_ = false;
    } else {
        TPersistent::Assign(source);
        return;
    }
    if (image_) image_->RecomputeScreenSize();
}

void TGIFFrame::CopyInto(TPersistent* target) {
    if (dynamic_cast<TGIFFrame*>(target) || dynamic_cast<TGIFImage*>(target)) {
        target->Assign(this);
    } else if (auto* graphic = dynamic_cast<TGraphic*>(target)) {
        graphic->Assign(GetBitmap());
    } else {
        TPersistent::CopyInto(target);
    }
}

TBitmap* TGIFFrame::GetBitmap() {
    if (!bitmap_ || bitmap_->GetEmpty()) BuildBitmap();
    return bitmap_.get();
}

// A palette bitmap of 1, 4 or 8 bits: the colour table, then grey for the entries beyond it.
void TGIFFrame::BuildBitmap() {
    const TGIFItem& item = *item_;
    if (item.width <= 0 || item.height <= 0) {
        if (!bitmap_) bitmap_ = std::make_unique<TBitmap>();  // the empty bitmap stays the same object
        return;
    }
    auto fresh = std::make_unique<TBitmap>();
    const int bits = item.bitsPerPixel;
    if (bits < 1 || bits > 8) Abort();
    const int depth = bits == 1 ? 1 : bits <= 4 ? 4 : 8;
    CheckPictureSize(item.width, item.height, depth);
    // A code of at least 3 bits gives at most 4,096 pixels: data that cannot fill a large frame
    // does not get its bitmap made.
    const int64_t pixels = static_cast<int64_t>(item.width) * item.height;
    if (static_cast<int64_t>(TBitmap::RowBytes(item.width, depth)) * item.height > kFreeAllocation &&
        pixels / kMaxPixelsPerByte > item.data->Size())
        Abort();
    TPaletteEntry entries[256];
    const int entryCount = 1 << depth;
    for (int i = 0; i < entryCount; ++i) {
        entries[i] = i < item.colorCount ? TPaletteEntry{item.colors[i][0], item.colors[i][1], item.colors[i][2], 0}
                                         : TPaletteEntry{128, 128, 128, 0};
    }
    TPooledList rows;
    PrepareBitmap(*fresh, depth == 1 ? pf1bit : depth == 4 ? pf4bit : pf8bit, CreatePaletteOf(entries, entryCount),
                  item.width, item.height, *rows);
    DecodeGifLzw(static_cast<const uint8_t*>(item.data->Memory()), static_cast<size_t>(item.data->Size()),
                 rows->Items(), item.width, item.height, depth, interlaced_);
    fresh->Changed();
    bitmap_ = std::move(fresh);
}

// ---------------------------------------------------------------- the image

TGIFImage::TGIFImage() : data_(new TGIFData) {
    data_->AddRef();
}

TGIFImage::~TGIFImage() {
    frames_.clear();
    TSharedImage::ReleaseImage(data_);
}

void TGIFImage::Reset() {
    frames_.clear();
    auto* fresh = new TGIFData;
    fresh->AddRef();
    TSharedImage::ReleaseImage(data_);
    data_ = fresh;
    current_ = -1;
    screenWidth_ = screenHeight_ = 0;
}

TGIFData* TGIFImage::UniqueData() {
    if (data_->RefCount() > 1) {
        auto* copy = new TGIFData;
        copy->globalBits = data_->globalBits;
        copy->globalCount = data_->globalCount;
        std::memcpy(copy->globalColors, data_->globalColors, sizeof copy->globalColors);
        copy->AddRef();
        TSharedImage::ReleaseImage(data_);
        data_ = copy;
    }
    return data_;
}

void TGIFImage::Swap(TGIFImage& other) {
    std::swap(data_, other.data_);
    frames_.swap(other.frames_);
    std::swap(current_, other.current_);
    std::swap(screenWidth_, other.screenWidth_);
    std::swap(screenHeight_, other.screenHeight_);
    for (auto& frame : frames_) frame->image_ = this;
    for (auto& frame : other.frames_) frame->image_ = &other;
}

void TGIFImage::RecomputeScreenSize() {
    int64_t width = 0;
    int64_t height = 0;
    for (const auto& frame : frames_) {
        width = std::max<int64_t>(width, int64_t{frame->Left()} + frame->Width());
        height = std::max<int64_t>(height, int64_t{frame->Top()} + frame->Height());
    }
    screenWidth_ = Clamp16(width);
    screenHeight_ = Clamp16(height);
}

TGIFFrame* TGIFImage::CurrentFrame() const {
    return current_ >= 0 && current_ < FrameCount() ? Frame(current_) : nullptr;
}

void TGIFImage::Assign(TPersistent* source) {
    if (!source) {
        Reset();
    } else if (auto* image = dynamic_cast<TGIFImage*>(source)) {
        if (image == this) return;
        Reset();
        image->data_->AddRef();
        TSharedImage::ReleaseImage(data_);
        data_ = image->data_;
        for (const auto& frame : image->frames_) {
            std::unique_ptr<TGIFFrame> copy(frame->Create(this));
            copy->Assign(frame.get());
            frames_.push_back(std::move(copy));
        }
        screenWidth_ = image->screenWidth_;
        screenHeight_ = image->screenHeight_;
        current_ = image->current_;
    } else if (auto* bitmap = dynamic_cast<TBitmap*>(source)) {
        Reset();
        AddFrame(bitmap);
        return;
    } else if (auto* frame = dynamic_cast<TGIFFrame*>(source)) {
        // Copied before the reset, which may free the frame itself.
        std::unique_ptr<TGIFFrame> copy(frame->Create(nullptr));
        copy->Assign(frame);
        Reset();
        copy->image_ = this;
        frames_.push_back(std::move(copy));
        current_ = 0;
        RecomputeScreenSize();
    } else {
        TGraphic::Assign(source);
        return;
    }
    Changed();
}

void TGIFImage::CopyInto(TPersistent* target) {
    if (auto* image = dynamic_cast<TGIFImage*>(target)) {
        image->Assign(this);
    } else if (auto* graphic = dynamic_cast<TGraphic*>(target)) {
        if (GetEmpty())
            graphic->Assign(nullptr);
        else
            Frame(CurrentFrame() ? current_ : 0)->CopyInto(graphic);
    } else {
        TGraphic::CopyInto(target);
    }
}

int TGIFImage::AddFrame(TGraphic* graphic) {
    auto frame = std::make_unique<TGIFFrame>(this);
    frame->Assign(graphic);
    frames_.push_back(std::move(frame));
    current_ = FrameCount() - 1;
    RecomputeScreenSize();
    Changed();
    return current_;
}

TBitmap* TGIFImage::GetBitmap() {
    if (frames_.empty()) {
        auto frame = std::make_unique<TGIFFrame>(this);
        frame->bitmap_ = std::make_unique<TBitmap>();
        frames_.push_back(std::move(frame));
    }
    return Frame(CurrentFrame() ? current_ : 0)->GetBitmap();
}

void TGIFImage::Draw(TCanvas& canvas, const TRect& rect) {
    if (TGIFFrame* frame = CurrentFrame()) canvas.DrawStretched(rect, frame->GetBitmap());
}

bool TGIFImage::GetEmpty() const {
    if (frames_.empty()) return true;
    const TGIFFrame* frame = CurrentFrame() ? CurrentFrame() : Frame(0);
    if (frame->CurrentBitmap() && !frame->CurrentBitmap()->GetEmpty()) return false;
    if (frame->Width() <= 0 || frame->Height() <= 0) return true;
    return !frame->Item()->data || frame->Item()->data->Size() == 0;
}

int TGIFImage::GetWidth() const {
    const TGIFFrame* frame = CurrentFrame();
    return frame ? frame->Width() : 0;
}

int TGIFImage::GetHeight() const {
    const TGIFFrame* frame = CurrentFrame();
    return frame ? frame->Height() : 0;
}

HPALETTE TGIFImage::GetPalette() {
    if (frames_.empty()) return nullptr;
    return GetBitmap()->GetPalette();
}

// ---------------------------------------------------------------- reading

void TGIFImage::LoadFromStream(TStream& stream) {
    const int64_t size = stream.TotalSize() - stream.CurrentPosition();
    if (size <= 0 || size > kMaxFileBytes) Abort();
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    constexpr int64_t kPiece = 1 << 24;
    for (int64_t done = 0; done < size; done += kPiece)
        stream.ReadBuffer(bytes.data() + done, static_cast<int32_t>(std::min(kPiece, size - done)));
    TGIFImage loaded;
    loaded.ReadFrom(bytes.data(), bytes.size());
    Swap(loaded);
    Changed();
}

void TGIFImage::ReadFrom(const uint8_t* bytes, size_t size) {
    TByteReader r(bytes, size);
    const uint8_t* signature = r.Bytes(3);
    if (!signature || std::toupper(signature[0]) != 'G' || std::toupper(signature[1]) != 'I' ||
        std::toupper(signature[2]) != 'F')
        Abort();
    r.Skip(3);  // the version
    screenWidth_ = r.U16();
    screenHeight_ = r.U16();
    const uint8_t screenFlags = r.U8();
    r.Skip(2);  // background index, aspect ratio
    if (!r.Ok()) Abort();
    TGIFData& data = *data_;
    data.globalBits = (screenFlags & 7) + 1;
    if (screenFlags & 0x80) {
        const int count = 1 << data.globalBits;
        const uint8_t* table = r.Bytes(static_cast<size_t>(count) * 3);
        if (!table) Abort();
        std::memcpy(data.globalColors, table, static_cast<size_t>(count) * 3);
        data.globalCount = count;
    }

    std::vector<std::unique_ptr<TExtension>> extensions;
    int introducer = r.Remaining() > 0 ? r.U8() : ';';
    while (introducer != 0 && introducer != ';' && r.Remaining() > 0) {
        while (introducer == '!') {
            std::unique_ptr<TExtension> extension = ReadExtension(r);
            if (!extension) {
                introducer = ';';
                break;
            }
            extensions.push_back(std::move(extension));
            introducer = r.Remaining() > 0 ? r.U8() : ';';
        }
        if (introducer != ',') {
            // The trailer, or a byte that introduces no known block: the reading ends either way.
            break;
        }
        if (FrameCount() >= kMaxFrames) break;

        // The image descriptor, the local colour table and the data.
        const uint16_t left = r.U16();
        const uint16_t top = r.U16();
        const uint16_t width = r.U16();
        const uint16_t height = r.U16();
        const uint8_t flags = r.U8();
        if (!r.Ok()) break;
        auto frame = std::make_unique<TGIFFrame>(this);
        TGIFItem& item = *frame->item_;
        frame->left_ = left;
        frame->top_ = top;
        frame->interlaced_ = (flags & 0x40) != 0;
        item.flags = flags;
        item.bitsPerPixel = data.globalCount > 0 ? data.globalBits : 0;
        if (flags & 0x80) {
            const int bits = (flags & 7) + 1;
            const uint8_t* table = r.Bytes(static_cast<size_t>(3) << bits);
            if (!table) break;
            std::memcpy(item.colors, table, static_cast<size_t>(3) << bits);
            item.colorCount = 1 << bits;
            item.bitsPerPixel = bits;
            frame->localTable_ = true;
        } else {
            item.colorCount = data.globalCount;
            std::memcpy(item.colors, data.globalColors, sizeof item.colors);
        }
        CopyImageData(r, *item.data);
        item.width = width ? width : screenWidth_;
        item.height = height ? height : screenHeight_;
        for (const auto& extension : extensions) {
            if (extension->kind != TExtension::kGraphicControl || !(extension->fixed[1] & 1)) continue;
            const int index = extension->fixed[4];
            if (index < item.colorCount) {
                item.colors[index][0] = item.colors[index][1] = item.colors[index][2] = 255;
                break;
            }
        }
        frame->extensions_ = std::move(extensions);
        extensions.clear();
        frames_.push_back(std::move(frame));

        introducer = 0;
        while (r.Remaining() > 0 && (introducer = r.U8()) == 0) {
        }
        if (introducer != '!' && introducer != ',' && introducer != ';') break;
    }
    if (!frames_.empty()) {
        current_ = 0;
        frames_[0]->GetBitmap();
    }
}

// ---------------------------------------------------------------- writing

void TGIFImage::SaveToStream(TStream& stream) {
    for (auto& frame : frames_)
        if (frame->item_->data->Size() == 0) EncodeFrame(*frame);
    int64_t width = screenWidth_;
    int64_t height = screenHeight_;
    for (const auto& frame : frames_) {
        width = std::max<int64_t>(width, int64_t{frame->Left()} + frame->item_->width);
        height = std::max<int64_t>(height, int64_t{frame->Top()} + frame->item_->height);
    }
    const TGIFData& data = *data_;
    const bool global = data.globalCount > 0;
    const int globalBits = global ? BitsOfColorCount(data.globalCount) : 0;
    stream.WriteBuffer("GIF87a", 6);
    WriteU16(stream, width);
    WriteU16(stream, height);
    WriteU8(stream, global ? 0x80 + 16 * (globalBits - 1) + (globalBits - 1) : 0);
    WriteU8(stream, 0);
    WriteU8(stream, 0);
    if (global) stream.WriteBuffer(data.globalColors, 3 * data.globalCount);

    for (const auto& frame : frames_) {
        const TGIFItem& item = *frame->item_;
        if (item.width <= 0 || item.height <= 0 || item.data->Size() == 0) continue;
        // A frame without a table of its own whose colours differ from the global table (a
        // transparent colour made white, say) writes them as its own, so it looks as it was read.
        const size_t tableBytes = 3 * static_cast<size_t>(item.colorCount);
        const bool differs = item.colorCount > 0 && (item.colorCount != data.globalCount ||
                                                     std::memcmp(item.colors, data.globalColors, tableBytes) != 0);
        const bool local = item.colorCount > 0 && (frame->localTable_ || differs);
        const int bits = BitsFor(item.colorCount);
        WriteU8(stream, ',');
        WriteU16(stream, frame->Left());
        WriteU16(stream, frame->Top());
        WriteU16(stream, item.width);
        WriteU16(stream, item.height);
        // Data read from an interlaced frame is stored in interlaced order and must say so.
        WriteU8(stream, (local ? 0x80 + bits - 1 : 0) | (frame->interlaced_ ? 0x40 : 0));
        if (local) {
            uint8_t table[256][3] = {};
            std::memcpy(table, item.colors, 3 * static_cast<size_t>(std::min(item.colorCount, 256)));
            stream.WriteBuffer(table, 3 << bits);
        }
        stream.WriteBuffer(item.data->Memory(), static_cast<int32_t>(item.data->Size()));
    }
    WriteU8(stream, ';');
}

// The pixels as indexes into a table of 2 to 256 colours, sized by the colours the bitmap shows.
void TGIFImage::EncodeFrame(TGIFFrame& frame) {
    TBitmap* bitmap = frame.bitmap_.get();
    if (!bitmap || bitmap->GetEmpty()) return;
    const int width = bitmap->GetWidth();
    const int height = bitmap->GetHeight();
    std::vector<uint8_t> indexes(static_cast<size_t>(width) * static_cast<size_t>(height));
    uint8_t table[256][3] = {};
    int tableSize;
    const int format = bitmap->GetPixelFormat();
    if (format == pf1bit || format == pf4bit || format == pf8bit) {
        // The bitmap file gives the colour table the pixels index, in full.
        TMemoryStream file;
        bitmap->SaveToStream(file);
        const auto* b = static_cast<const uint8_t*>(file.Memory());
        const size_t fileSize = static_cast<size_t>(file.Size());
        if (fileSize < 54) Abort();
        TByteReader r(b, fileSize);
        const uint32_t pixelOffset = r.U32At(10);
        const uint16_t bits = r.U16At(28);
        const int entries = 1 << bits;
        const size_t stride = static_cast<size_t>(TBitmap::RowBytes(width, bits));
        if (bits > 8 || 54 + 4 * static_cast<size_t>(entries) > fileSize ||
            pixelOffset + stride * static_cast<size_t>(height) > fileSize)
            Abort();
        uint8_t colors[256][3];
        for (int i = 0; i < entries; ++i) {
            colors[i][0] = b[54 + 4 * i + 2];
            colors[i][1] = b[54 + 4 * i + 1];
            colors[i][2] = b[54 + 4 * i];
        }
        bool used[256] = {};
        for (int y = 0; y < height; ++y) {
            const uint8_t* row = b + pixelOffset + static_cast<size_t>(height - 1 - y) * stride;
            uint8_t* out = indexes.data() + static_cast<size_t>(y) * width;
            for (int x = 0; x < width; ++x) {
                out[x] = bits == 8 ? row[x] : bits == 4 ? (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15
                                                        : (row[x >> 3] >> (7 - (x & 7))) & 1;
                used[out[x]] = true;
            }
        }
        // Distinct colours among the indexes in use, and the highest index.
        std::vector<uint32_t> distinct;
        int highest = 0;
        for (int i = 0; i < entries; ++i) {
            if (!used[i]) continue;
            highest = i;
            const uint32_t c = static_cast<uint32_t>(colors[i][0]) << 16 | colors[i][1] << 8 | colors[i][2];
            if (std::find(distinct.begin(), distinct.end(), c) == distinct.end()) distinct.push_back(c);
        }
        tableSize = TableSizeFor(static_cast<int>(distinct.size()));
        if (highest < tableSize) {
            std::memcpy(table, colors, 3 * static_cast<size_t>(std::min(tableSize, entries)));
        } else {
            // Indexes beyond the table the colour count allows: the indexes in use are renumbered
            // in order, so that no colour is lost.
            uint8_t renumbered[256] = {};
            int count = 0;
            for (int i = 0; i < entries; ++i) {
                if (!used[i]) continue;
                renumbered[i] = static_cast<uint8_t>(count);
                std::memcpy(table[count], colors[i], 3);
                ++count;
            }
            tableSize = TableSizeFor(count);
            for (uint8_t& v : indexes) v = renumbered[v];
        }
    } else {
        TBitmap copy;
        copy.Assign(bitmap);
        TPooledList rows;
        Prepare24BitRows(copy, *rows);
        uint8_t palette[256][3];
        ReduceByHistogram(rows->Items(), width, height, palette, indexes);
        TPooledList colors;
        CollectBitmapColors(copy, *colors);
        tableSize = TableSizeFor(colors->Count());
        std::memcpy(table, palette, 3 * static_cast<size_t>(tableSize));
    }

    const int bits = BitsOfColorCount(tableSize);
    frame.ResetItem();
    TGIFItem& item = *frame.item_;
    item.width = width;
    item.height = height;
    item.bitsPerPixel = bits;
    item.colorCount = tableSize;
    std::memcpy(item.colors, table, sizeof table);
    EncodeGifLzw(indexes.data(), indexes.size(), bits, *item.data);
    frame.interlaced_ = false;
    if (data_->globalCount > 0) {
        frame.localTable_ = true;
    } else {
        TGIFData& data = *UniqueData();
        data.globalCount = tableSize;
        data.globalBits = bits;
        std::memcpy(data.globalColors, table, sizeof table);
        frame.localTable_ = false;
    }
    screenWidth_ = std::max(screenWidth_, Clamp16(int64_t{frame.Left()} + width));
    screenHeight_ = std::max(screenHeight_, Clamp16(int64_t{frame.Top()} + height));
}

void RegisterGifImage() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    TFileFormats::Register("gif", CreateGraphic<TGIFImage>);
}
