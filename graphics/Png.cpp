// The PNG image, the chunk list, the registry of chunk classes and the small chunks (header,
// palette, gamma, end, transparency).
//
// Every length in the file is untrusted: a chunk may not claim more than 2^31 - 1 bytes nor more
// than the stream still holds, so no copy is ever sized by a claim alone; the number of chunks kept
// is bounded; the image data is checked in its own file. The image is built in a bitmap of its own
// and taken over only when everything has been read, so a failure leaves the image as it was.
#include "graphics/Png.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/streams/ByteReader.h"
#include "foundation/zip/Crc32.h"
#include "foundation/runtime/Errors.h"
#include "foundation/streams/GrowingMemoryStream.h"
#include "foundation/List.h"
#include "graphics/BitmapPixels.h"
#include "graphics/FileFormats.h"

namespace {

constexpr uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
// Far more than any real file holds; the image data chunks are merged and do not count.
constexpr int kMaxChunks = 1024;
constexpr uint32_t kMaxChunkLength = 0x7FFFFFFF;

void WriteBigEndian(uint8_t* p, uint32_t value) {
    p[0] = static_cast<uint8_t>(value >> 24);
    p[1] = static_cast<uint8_t>(value >> 16);
    p[2] = static_cast<uint8_t>(value >> 8);
    p[3] = static_cast<uint8_t>(value);
}

// length bytes of the stream into the data at offset, read straight into the data's block (which
// may keep bytes beyond them, from a chunk's initial data).
void AppendData(TMemoryStream& data, int64_t offset, TStream& stream, uint32_t length) {
    if (length == 0) return;
    if (data.Size() < offset + length) data.Resize(offset + length);
    stream.ReadBuffer(static_cast<uint8_t*>(data.Memory()) + offset, static_cast<int32_t>(length));
}

template <class T>
TChunk* NewChunk(TChunkList& list) {
    return new T(list);
}

}  // namespace

const TChunkClassInfo TChunkIHDR::kClass = {NewChunk<TChunkIHDR>};
const TChunkClassInfo TChunkPLTE::kClass = {NewChunk<TChunkPLTE>};
const TChunkClassInfo TChunkIDAT::kClass = {NewChunk<TChunkIDAT>};
const TChunkClassInfo TChunkGAMA::kClass = {NewChunk<TChunkGAMA>};
const TChunkClassInfo TChunkIEND::kClass = {NewChunk<TChunkIEND>};
const TChunkClassInfo TChunkTRNS::kClass = {NewChunk<TChunkTRNS>};

// ---------------------------------------------------------------- the image

void TPNGImage::LoadFromStream(TStream& stream) {
    TBitmap loaded;
    {
        TChunkList list(loaded);
        uint8_t signature[8];
        stream.ReadBuffer(signature, sizeof signature);
        if (std::memcmp(signature, kSignature, sizeof signature) != 0) Abort();
        const int64_t end = stream.TotalSize();
        while (stream.CurrentPosition() < end && list.ReadChunk(stream)) {
        }
        if (!list.Header() || !list.Find<TChunkIDAT>()) Abort();
        for (int i = 0; i < list.Count(); ++i) list[i]->Decode();
    }
    const TColorValue transparentColor = GetTransparentColorSetting();
    Assign(&loaded);
    SetTransparentColorSetting(transparentColor);
}

// A bitmap of up to 8 bits gets a palette chunk only when it has a palette; without one it is
// written as RGB, so the file never names a palette it does not hold.
void TPNGImage::SaveToStream(TStream& stream) {
    if (GetEmpty() || GetWidth() <= 0 || GetHeight() <= 0) return;
    const int format = GetPixelFormat();
    const bool indexed = (format == pf1bit || format == pf4bit || format == pf8bit) && GetPalette();
    TChunkList list(*this);
    list.CompressionLevel = std::clamp(CompressionLevel, 0, 9);
    list.AddNew(&TChunkIHDR::kClass);
    if (indexed) list.AddNew(&TChunkPLTE::kClass);
    list.AddNew(&TChunkIDAT::kClass);
    list.AddNew(&TChunkIEND::kClass);
    stream.WriteBuffer(kSignature, sizeof kSignature);
    for (int i = 0; i < list.Count(); ++i) list[i]->SaveToStream(stream);
}

// ---------------------------------------------------------------- chunks

TChunk::TChunk(TChunkList& list, TChunkClass chunkClass, int initialSize)
    : list_(list), data_(std::make_unique<TGrowingMemoryStream>()), class_(chunkClass) {
    if (initialSize > 0) {
        const uint8_t zeros[16] = {};
        data_->WriteBuffer(zeros, std::min<int>(initialSize, sizeof zeros));
        data_->MoveTo(0);
    }
    const TChunkClasses& classes = ChunkClasses();
    const int index = classes.IndexOfClass(chunkClass);
    if (index >= 0) std::memcpy(type_, classes.TypeAt(index), 4);
}

TChunk::~TChunk() = default;

bool TChunk::FitsLength(uint32_t) const {
    return true;
}

void TChunk::Decode() {}

void TChunk::SaveToStream(TStream& stream) {
    if (Size() > kMaxChunkLength) Abort();
    uint8_t head[8];
    WriteBigEndian(head, static_cast<uint32_t>(Size()));
    std::memcpy(head + 4, type_, 4);
    uint32_t crc = UpdateCrc32(0, type_, 4);
    crc = UpdateCrc32(crc, Bytes(), static_cast<size_t>(Size()));
    uint8_t tail[4];
    WriteBigEndian(tail, crc);
    stream.WriteBuffer(head, sizeof head);
    if (Size() > 0) stream.WriteBuffer(Bytes(), static_cast<int32_t>(Size()));
    stream.WriteBuffer(tail, sizeof tail);
}

uint32_t TChunk::BigEndianAt(int64_t offset) const {
    const uint8_t b[4] = {ByteAt(offset), ByteAt(offset + 1), ByteAt(offset + 2), ByteAt(offset + 3)};
    return TByteReader(b, sizeof b).U32BEAt(0);
}

void TChunk::SetBigEndianAt(int64_t offset, uint32_t value) {
    uint8_t b[4];
    WriteBigEndian(b, value);
    data_->MoveTo(offset);
    data_->WriteBuffer(b, 4);
}

// ---------------------------------------------------------------- IHDR

TChunkIHDR::TChunkIHDR(TChunkList& list) : TChunk(list, &kClass, 13) {}

void TChunkIHDR::SetWidth(uint32_t width) {
    if (width == Width()) return;
    SetBigEndianAt(0, width);
    TBitmap& image = List().Image();
    if (static_cast<int64_t>(width) != image.GetWidth()) image.SetSize(static_cast<int>(width), image.GetHeight());
}

void TChunkIHDR::SetHeight(uint32_t height) {
    if (height == Height()) return;
    SetBigEndianAt(4, height);
    TBitmap& image = List().Image();
    if (static_cast<int64_t>(height) != image.GetHeight()) image.SetSize(image.GetWidth(), static_cast<int>(height));
}

void TChunkIHDR::SaveToStream(TStream& stream) {
    TBitmap& image = List().Image();
    const int format = image.GetPixelFormat();
    uint8_t depth = 8;
    uint8_t colorType = 2;
    if (List().Find<TChunkPLTE>() && (format == pf1bit || format == pf4bit || format == pf8bit)) {
        depth = format == pf1bit ? 1 : format == pf4bit ? 4 : 8;
        colorType = 3;
    } else {
        image.SetPixelFormat(pf24bit);
    }
    uint8_t data[13] = {};
    WriteBigEndian(data, static_cast<uint32_t>(image.GetWidth()));
    WriteBigEndian(data + 4, static_cast<uint32_t>(image.GetHeight()));
    data[8] = depth;
    data[9] = colorType;
    Data().MoveTo(0);
    Data().WriteBuffer(data, sizeof data);
    TChunk::SaveToStream(stream);
}

// ---------------------------------------------------------------- PLTE

TChunkPLTE::TChunkPLTE(TChunkList& list) : TChunk(list, &kClass) {}

TChunkPLTE::~TChunkPLTE() {
    if (palette_) DeleteObject(palette_);
}

HPALETTE TChunkPLTE::ReleasePalette() {
    return std::exchange(palette_, nullptr);
}

void TChunkPLTE::MakePalette(int bitDepth) {
    if (Size() % 3 != 0) Abort();
    int count = static_cast<int>(Size() / 3);
    if (count == 0 || count > 256) Abort();
    TChunkGAMA* gamaChunk = List().Find<TChunkGAMA>();
    const uint8_t* gamma = gamaChunk ? gamaChunk->Table() : nullptr;
    const TChunkTRNS* trns = List().Find<TChunkTRNS>();
    const int64_t alphas = trns ? trns->Size() : 0;
    TPaletteEntry entries[256];
    const uint8_t* p = Bytes();
    for (int i = 0; i < count; ++i, p += 3) {
        TPaletteEntry& e = entries[i];
        e = {p[0], p[1], p[2], 0};
        if (gamma) e = {gamma[e.red], gamma[e.green], gamma[e.blue], 0};
        if (i < alphas) {
            const int a = trns->Bytes()[i];
            auto over = [a](uint8_t c) { return static_cast<uint8_t>((a * c + 65025 - 255 * a) / 255); };
            e = {over(e.red), over(e.green), over(e.blue), 0};
        }
    }
    if (bitDepth == 2 && count < 16) {
        // 2-bit samples are held as 4-bit values 5 × v: entries 0-3 repeat over the 16.
        for (int i = 4; i < 16; ++i) entries[i] = entries[i & 3];
        count = 16;
    }
    if (palette_) DeleteObject(std::exchange(palette_, nullptr));
    palette_ = CreatePaletteOf(entries, count);
}

// The palette may name fewer colours than the pixels use: the chunk then grows, with black, to the
// highest index in use, so that no pixel names an entry the file lacks.
void TChunkPLTE::SaveToStream(TStream& stream) {
    TBitmap& image = List().Image();
    HPALETTE palette = image.GetPalette();
    if (!palette) return;
    const int bits = image.GetPixelFormat() == pf1bit ? 1 : image.GetPixelFormat() == pf4bit ? 4 : 8;
    TPaletteEntry entries[256];
    int count = PaletteColors(palette, entries, 1 << bits);
    if (count == 0) return;
    TPooledList rows;
    image.GetScanLines(*rows);
    const int width = image.GetWidth();
    int highest = 0;
    for (int y = 0; y < rows->Count(); ++y) {
        const auto* row = static_cast<const uint8_t*>((*rows)[y]);
        for (int x = 0; x < width; ++x) {
            const int v = bits == 8 ? row[x] : bits == 4 ? (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15
                                                         : (row[x >> 3] >> (7 - (x & 7))) & 1;
            highest = std::max(highest, v);
        }
    }
    for (; count <= highest; ++count) entries[count] = {};
    uint8_t data[768];
    for (int i = 0; i < count; ++i) {
        data[3 * i] = entries[i].red;
        data[3 * i + 1] = entries[i].green;
        data[3 * i + 2] = entries[i].blue;
    }
    Data().Reset();
    Data().WriteBuffer(data, 3 * count);
    TChunk::SaveToStream(stream);
}

// ---------------------------------------------------------------- gAMA, IEND, tRNS

TChunkGAMA::TChunkGAMA(TChunkList& list) : TChunk(list, &kClass, 4) {
    SetBigEndianAt(0, 1);
    Data().MoveTo(0);
}

bool TChunkGAMA::FitsLength(uint32_t length) const {
    return length == 4;
}

// table[i] = round(255 × (i / 255) ^ (1 / (gamma × 0.00001 × 2.2))), halves to even. A gamma of 0
// is meaningless (its table would make everything black) and is ignored.
void TChunkGAMA::Decode() {
    decoded_ = true;
    const uint32_t gamma = Gamma();
    valid_ = gamma != 0;
    if (!valid_) return;
    const double exponent = 1.0 / (gamma * 0.00001 * 2.2);
    for (int i = 0; i < 256; ++i) {
        const double v = std::nearbyint(255.0 * std::pow(i / 255.0, exponent));
        table_[i] = static_cast<uint8_t>(std::fmin(std::fmax(v, 0.0), 255.0));
    }
}

// The table is made on first use as well: a gAMA chunk that follows the image data is decoded only
// after it, yet must not colour the image with an empty table.
const uint8_t* TChunkGAMA::Table() {
    if (!decoded_) Decode();
    return valid_ ? table_ : nullptr;
}

TChunkIEND::TChunkIEND(TChunkList& list) : TChunk(list, &kClass) {}

TChunkTRNS::TChunkTRNS(TChunkList& list) : TChunk(list, &kClass) {}

bool TChunkTRNS::FitsLength(uint32_t length) const {
    const TChunkIHDR* header = List().Header();
    if (!header) return true;  // the list is refused anyway
    switch (header->ColorType()) {
        case 0: return length == 2;
        case 2: return length == 6;
        case 3: return true;
        default: return false;
    }
}

// ---------------------------------------------------------------- the list

TChunkList::~TChunkList() = default;

TChunkIHDR* TChunkList::Header() const {
    if (chunks_.empty() || chunks_[0]->Class() != &TChunkIHDR::kClass) return nullptr;
    return static_cast<TChunkIHDR*>(chunks_[0].get());
}

bool TChunkList::ReadChunk(TStream& stream) {
    uint8_t head[8];
    stream.ReadBuffer(head, sizeof head);
    const uint32_t length = TByteReader(head, sizeof head).U32BEAt(0);
    const char* type = reinterpret_cast<const char*>(head + 4);
    const int64_t remaining = stream.TotalSize() - stream.CurrentPosition();
    if (length > kMaxChunkLength || static_cast<int64_t>(length) > remaining) Abort();
    const int64_t crcBytes = std::min<int64_t>(4, remaining - length);
    const int index = ChunkClasses().IndexOfType(type);
    if (index < 0) {
        stream.Seek(static_cast<int64_t>(length) + crcBytes, TStream::soCurrent);
        return true;
    }
    const TChunkClass chunkClass = ChunkClasses().ClassAt(index);
    TChunk* firstData = chunkClass == &TChunkIDAT::kClass ? FindChunk(chunkClass) : nullptr;
    if (firstData) {
        AppendData(firstData->Data(), firstData->Size(), stream, length);
    } else {
        if (Count() >= kMaxChunks) Abort();
        std::unique_ptr<TChunk> chunk(chunkClass->create(*this));
        AppendData(chunk->Data(), 0, stream, length);
        chunk->Data().MoveTo(0);
        if (chunk->FitsLength(length)) chunks_.push_back(std::move(chunk));
    }
    stream.Seek(crcBytes, TStream::soCurrent);
    return chunkClass != &TChunkIEND::kClass;
}

TChunk* TChunkList::FindChunk(TChunkClass chunkClass) const {
    const int i = IndexOfChunk(chunkClass);
    return i >= 0 ? chunks_[static_cast<size_t>(i)].get() : nullptr;
}

int TChunkList::IndexOfChunk(TChunkClass chunkClass) const {
    for (int i = Count() - 1; i >= 0; --i)
        if (chunks_[static_cast<size_t>(i)]->Class() == chunkClass) return i;
    return -1;
}

TChunk* TChunkList::AddNew(TChunkClass chunkClass) {
    chunks_.emplace_back(chunkClass->create(*this));
    return chunks_.back().get();
}

// ---------------------------------------------------------------- the registry

void TChunkClasses::Register(const char type[4], TChunkClass chunkClass) {
    TEntry entry;
    std::memcpy(entry.type, type, 4);
    entry.chunkClass = chunkClass;
    entries_.push_back(entry);
}

int TChunkClasses::IndexOfType(const char type[4]) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (std::memcmp(entries_[i].type, type, 4) == 0) return static_cast<int>(i);
    return -1;
}

int TChunkClasses::IndexOfClass(TChunkClass chunkClass) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].chunkClass == chunkClass) return static_cast<int>(i);
    return -1;
}

TChunkClasses& ChunkClasses() {
    static TChunkClasses* classes = [] {
        auto* c = new TChunkClasses;  // lives as long as the process
        c->Register("IEND", &TChunkIEND::kClass);
        c->Register("IHDR", &TChunkIHDR::kClass);
        c->Register("gAMA", &TChunkGAMA::kClass);
        c->Register("IDAT", &TChunkIDAT::kClass);
        c->Register("PLTE", &TChunkPLTE::kClass);
        c->Register("tRNS", &TChunkTRNS::kClass);
        return c;
    }();
    return *classes;
}

void RegisterPngImage() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    ChunkClasses();
    TFileFormats::Register("png", CreateGraphic<TPNGImage>);
}
