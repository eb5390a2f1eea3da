// TPNGImage: a bitmap that loads itself from PNG and saves itself as PNG; the chunk classes, the
// chunk list that lives for one load or save, and the registry of the chunk types understood.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/streams/Stream.h"
#include "graphics/Bitmap.h"
#include "graphics/GdiHandles.h"

class TChunk;
class TChunkList;

// A chunk class: its virtual constructor. Each class has one, so its address names the class.
struct TChunkClassInfo {
    TChunk* (*create)(TChunkList& list);
};
using TChunkClass = const TChunkClassInfo*;

class TPNGImage : public TBitmap {
public:
    TGraphic* Create() const override { return new TPNGImage; }
    // Any PNG becomes a 1-, 4-, 8- or 24-bit bitmap over white. Malformed, truncated or absurd data
    // raises EAbort and leaves the image as it was.
    void LoadFromStream(TStream& stream) override;
    // A non-interlaced PNG with a palette (1-, 4- and 8-bit bitmaps) or 8-bit RGB samples (any other
    // format, which converts the bitmap itself to 24 bits per pixel). Nothing for an empty image.
    void SaveToStream(TStream& stream) override;

    // zlib's level for the image data, 0 to 9: the best by default; a low level saves a large picture much
    // sooner where its size matters less.
    int CompressionLevel = 9;
};

class TChunk : public TObject {
public:
    // initialSize: the data a new chunk of the class holds (zeros), which shorter data read from a
    // file overwrites only in part.
    TChunk(TChunkList& list, TChunkClass chunkClass, int initialSize = 0);
    ~TChunk() override;

    // Whether data of that length, read from a file, makes a sound chunk of the class; the list
    // treats a chunk that does not as absent.
    virtual bool FitsLength(uint32_t length) const;
    // Called once after all chunks are read, in list order.
    virtual void Decode();
    // Length, type, data and CRC-32 (over type and data), integers big-endian.
    virtual void SaveToStream(TStream& stream);

    TChunkList& List() const { return list_; }
    TChunkClass Class() const { return class_; }
    // Four bytes in file order.
    const char* Type() const { return type_; }
    TMemoryStream& Data() const { return *data_; }
    const uint8_t* Bytes() const { return static_cast<const uint8_t*>(data_->Memory()); }
    int64_t Size() const { return data_->Size(); }

protected:
    // 0 for bytes beyond the data.
    uint8_t ByteAt(int64_t offset) const { return offset < Size() ? Bytes()[offset] : 0; }
    uint32_t BigEndianAt(int64_t offset) const;
    void SetBigEndianAt(int64_t offset, uint32_t value);

private:
    TChunkList& list_;
    std::unique_ptr<TMemoryStream> data_;  // the payload, without length, type and CRC
    char type_[4] = {};
    TChunkClass class_;
};

class TChunkIHDR : public TChunk {
public:
    static const TChunkClassInfo kClass;
    explicit TChunkIHDR(TChunkList& list);
    void SaveToStream(TStream& stream) override;

    uint32_t Width() const { return BigEndianAt(0); }
    uint32_t Height() const { return BigEndianAt(4); }
    int BitDepth() const { return ByteAt(8); }
    int ColorType() const { return ByteAt(9); }
    int CompressionMethod() const { return ByteAt(10); }
    int FilterMethod() const { return ByteAt(11); }
    int InterlaceMethod() const { return ByteAt(12); }
    // Also resize the image when the value differs.
    void SetWidth(uint32_t width);
    void SetHeight(uint32_t height);
};

class TChunkPLTE : public TChunk {
public:
    static const TChunkClassInfo kClass;
    explicit TChunkPLTE(TChunkList& list);
    // Deletes the palette unless it was given to the image.
    ~TChunkPLTE() override;
    // Writes the image's palette (at most 2^depth entries); nothing without one.
    void SaveToStream(TStream& stream) override;

    // Makes the palette of the entries (through the gamma table, over white by tRNS), widened to 16
    // for 2-bit samples; raises EAbort for a length not divisible by 3, or of no or over 256 entries.
    void MakePalette(int bitDepth);
    // Hands the palette over (to the image); the chunk forgets it.
    HPALETTE ReleasePalette();

private:
    HPALETTE palette_ = nullptr;
};

class TChunkIDAT : public TChunk {
public:
    static const TChunkClassInfo kClass;
    explicit TChunkIDAT(TChunkList& list);
    // Inflates, unfilters and converts the whole image into the list's bitmap.
    void Decode() override;
    // Filters and deflates the bitmap's rows into one zlib stream.
    void SaveToStream(TStream& stream) override;
};

class TChunkGAMA : public TChunk {
public:
    static const TChunkClassInfo kClass;
    explicit TChunkGAMA(TChunkList& list);
    // Exactly 4 bytes: a shorter chunk would leave the gamma at its starting value of 1.
    bool FitsLength(uint32_t length) const override;
    void Decode() override;
    // The image gamma × 100,000.
    uint32_t Gamma() const { return BigEndianAt(0); }
    // Sample value to corrected value; nil for a gamma of 0, which means nothing.
    const uint8_t* Table();

private:
    bool decoded_ = false;
    bool valid_ = false;
    uint8_t table_[256] = {};
};

class TChunkIEND : public TChunk {
public:
    static const TChunkClassInfo kClass;
    explicit TChunkIEND(TChunkList& list);
};

// One alpha byte per palette entry.
class TChunkTRNS : public TChunk {
public:
    static const TChunkClassInfo kClass;
    explicit TChunkTRNS(TChunkList& list);
    // 2 bytes for grey, 6 for RGB, none with alpha samples; for a palette any length, which the
    // palette bounds.
    bool FitsLength(uint32_t length) const override;
};

class TChunkList : public TObject {
public:
    explicit TChunkList(TBitmap& image) : image_(image) {}
    ~TChunkList() override;

    TBitmap& Image() const { return image_; }
    int Count() const { return static_cast<int>(chunks_.size()); }
    TChunk* operator[](int i) const { return chunks_[static_cast<size_t>(i)].get(); }
    // The first chunk, when it is an IHDR.
    TChunkIHDR* Header() const;

    // Reads one chunk at the stream's position; false when it was the IEND chunk. Unknown chunks, and
    // known ones of a length that does not fit their class, are skipped; the data of every IDAT goes
    // into the first one. A length above 2^31 - 1, data beyond
    // the stream or an absurd number of chunks raises EAbort.
    bool ReadChunk(TStream& stream);
    // The last chunk of exactly that class, or nil; its index, or -1.
    TChunk* FindChunk(TChunkClass chunkClass) const;
    int IndexOfChunk(TChunkClass chunkClass) const;
    template <class T>
    T* Find() const {
        return static_cast<T*>(FindChunk(&T::kClass));
    }
    // A new chunk of the class, appended.
    TChunk* AddNew(TChunkClass chunkClass);
    // zlib's level the IDAT chunk saves at.
    int CompressionLevel = 9;

private:
    TBitmap& image_;
    std::vector<std::unique_ptr<TChunk>> chunks_;  // file order
};

class TChunkClasses : public TObject {
public:
    void Register(const char type[4], TChunkClass chunkClass);
    // Exact, case-sensitive comparison of the four bytes; -1 when absent.
    int IndexOfType(const char type[4]) const;
    int IndexOfClass(TChunkClass chunkClass) const;
    int Count() const { return static_cast<int>(entries_.size()); }
    const char* TypeAt(int i) const { return entries_[static_cast<size_t>(i)].type; }
    TChunkClass ClassAt(int i) const { return entries_[static_cast<size_t>(i)].chunkClass; }

private:
    struct TEntry {
        char type[4];
        TChunkClass chunkClass;
    };
    std::vector<TEntry> entries_;
};

// The process-wide registry, made on first use with "IEND", "IHDR", "gAMA", "IDAT", "PLTE", "tRNS".
TChunkClasses& ChunkClasses();
// Registers TPNGImage for "png" with the picture file formats (once).
void RegisterPngImage();
