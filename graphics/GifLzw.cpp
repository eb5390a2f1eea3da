// LZW decoding and encoding of GIF frame data.
//
// Decoding: codes are read least significant bit first from the sub-blocks, which are pulled from
// the data as needed. A minimum code size below 2 or above 9 is clamped and marks the data damaged,
// after which only clear codes are taken. Codes below the clear code are single pixels; a code below
// the next free code expands through the table; the next free code itself is the previous string
// followed by its first pixel. Each code after the first adds (previous code, first pixel of this
// string) unless the table is full; when the next free code reaches 2^code size the code size grows,
// and at 12 bits the table is full until the next clear code. Anything else (a code beyond the next
// free one, a string longer than 4,096 pixels, data that ends) stops decoding. Pixels fill rows from
// the top, in the four interlace passes for an interlaced frame; none is written outside the rows.
//
// Encoding: code size = bits per pixel + 1 (3 for 1-bit pixels); the clear code comes first. The
// string table is a hash table of 17,777 slots of (prefix code, pixel, code): the hash of a one-pixel
// string is (pixel + 3) × 301, extending a string of length n by a pixel gives (pixel + n + 4) ×
// its hash, modulo 17,777, and collisions probe the next slot. A string not in the table writes the
// current code and becomes a new entry; when the new entry's code reaches 2^code size the code size
// grows, and when it would be above 4,093 the pixel itself is written as a code, then a clear code,
// and the table starts over with the following pixel. Codes go into sub-blocks of 255 bytes.
#include <algorithm>
#include <cstring>

#include "foundation/streams/Stream.h"
#include "graphics/GifInternal.h"

namespace {

constexpr int kMaxCodes = 4096;

// The code stream of a frame's sub-blocks.
class TCodeReader {
public:
    TCodeReader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
    // The next code of bits bits, or -1 when the data ends.
    int Read(int bits) {
        while (count_ < bits) {
            const int b = NextByte();
            if (b < 0) return -1;
            buffer_ |= static_cast<uint32_t>(b) << count_;
            count_ += 8;
        }
        const int code = static_cast<int>(buffer_ & ((1u << bits) - 1));
        buffer_ >>= bits;
        count_ -= bits;
        return code;
    }

private:
    int NextByte() {
        if (blockLeft_ == 0) {
            if (ended_ || p_ >= end_) return -1;
            blockLeft_ = *p_++;
            if (blockLeft_ == 0) {
                ended_ = true;
                return -1;
            }
        }
        if (p_ >= end_) return -1;
        --blockLeft_;
        return *p_++;
    }

    const uint8_t* p_;
    const uint8_t* end_;
    size_t blockLeft_ = 0;
    bool ended_ = false;
    uint32_t buffer_ = 0;
    int count_ = 0;
};

// Pixels into the rows in file order: row by row, or by the interlace passes.
class TPixelSink {
public:
    TPixelSink(void* const* rows, int width, int height, int depth, bool interlaced)
        : rows_(rows), width_(width), height_(height), depth_(depth), interlaced_(interlaced),
          mask_(static_cast<uint8_t>((1 << depth) - 1)) {
        done_ = width <= 0 || height <= 0;
        if (!done_) row_ = static_cast<uint8_t*>(rows_[0]);
    }
    bool Done() const { return done_; }
    void Put(const uint8_t* pixels, int n) {
        for (int i = 0; i < n && !done_; ++i) {
            const uint8_t v = pixels[i] & mask_;
            if (depth_ == 8) {
                row_[x_] = v;
            } else if (depth_ == 4) {
                uint8_t& b = row_[x_ >> 1];
                b = (x_ & 1) ? static_cast<uint8_t>((b & 0xF0) | v) : static_cast<uint8_t>((b & 0x0F) | v << 4);
            } else {
                const uint8_t bit = static_cast<uint8_t>(0x80 >> (x_ & 7));
                row_[x_ >> 3] = static_cast<uint8_t>(v ? row_[x_ >> 3] | bit : row_[x_ >> 3] & ~bit);
            }
            if (++x_ == width_) NextRow();
        }
    }

private:
    void NextRow() {
        static const int kStart[4] = {0, 4, 2, 1};
        static const int kStep[4] = {8, 8, 4, 2};
        x_ = 0;
        if (!interlaced_) {
            ++y_;
        } else {
            y_ += kStep[pass_];
            while (y_ >= height_ && ++pass_ < 4) y_ = kStart[pass_];
        }
        done_ = y_ >= height_ || pass_ >= 4;
        if (!done_) row_ = static_cast<uint8_t*>(rows_[y_]);
    }

    void* const* rows_;
    int width_;
    int height_;
    int depth_;
    bool interlaced_;
    uint8_t mask_;
    uint8_t* row_ = nullptr;
    int x_ = 0;
    int y_ = 0;
    int pass_ = 0;
    bool done_;
};

}  // namespace

void DecodeGifLzw(const uint8_t* data, size_t size, void* const* rows, int width, int height, int depth,
                  bool interlaced) {
    if (size == 0) return;
    int minimum = data[0];
    bool damaged = false;
    if (minimum < 2 || minimum > 9) {
        minimum = std::clamp(minimum, 2, 9);
        damaged = true;
    }
    TCodeReader reader(data + 1, size - 1);
    TPixelSink sink(rows, width, height, depth, interlaced);
    const int clear = 1 << minimum;
    const int end = clear + 1;
    uint16_t prefix[kMaxCodes];
    uint8_t suffix[kMaxCodes];
    uint8_t first[kMaxCodes];
    uint16_t length[kMaxCodes];
    for (int i = 0; i < clear; ++i) {
        suffix[i] = first[i] = static_cast<uint8_t>(i);
        length[i] = 1;
        prefix[i] = 0;
    }
    uint8_t string[kMaxCodes + 1];
    int codeSize = minimum + 1;
    int next = clear + 2;
    int previous = -1;
    bool full = false;
    while (!sink.Done()) {
        const int code = reader.Read(codeSize);
        if (code < 0) break;
        if (code == clear) {
            codeSize = minimum + 1;
            next = clear + 2;
            previous = -1;
            full = false;
            continue;
        }
        if (damaged || code == end) break;
        if (previous < 0) {
            if (code > clear) break;  // after a clear code only a single pixel makes sense
            string[0] = static_cast<uint8_t>(code);
            sink.Put(string, 1);
            previous = code;
            continue;
        }
        int n;
        uint8_t firstPixel;
        if (code < next) {
            n = length[code];
            if (n > kMaxCodes) break;
            for (int i = n - 1, c = code; i >= 0; --i, c = prefix[c]) string[i] = suffix[c];
            firstPixel = first[code];
        } else if (code == next && !full) {
            n = length[previous] + 1;
            if (n > kMaxCodes) break;
            for (int i = n - 2, c = previous; i >= 0; --i, c = prefix[c]) string[i] = suffix[c];
            firstPixel = first[previous];
            string[n - 1] = firstPixel;
        } else {
            break;
        }
        sink.Put(string, n);
        if (!full) {
            prefix[next] = static_cast<uint16_t>(previous);
            suffix[next] = firstPixel;
            first[next] = first[previous];
            length[next] = static_cast<uint16_t>(std::min(length[previous] + 1, kMaxCodes + 1));
            ++next;
            if (next == 1 << codeSize) {
                if (codeSize < 12)
                    ++codeSize;
                else
                    full = true;
            }
        }
        previous = code;
    }
}

namespace {

// Codes packed least significant bit first into sub-blocks of 255 bytes.
class TCodeWriter {
public:
    explicit TCodeWriter(TStream& out) : out_(out) {}
    void Write(int code, int bits) {
        buffer_ |= static_cast<uint32_t>(code) << count_;
        count_ += bits;
        while (count_ >= 8) {
            Byte(static_cast<uint8_t>(buffer_));
            buffer_ >>= 8;
            count_ -= 8;
        }
    }
    // The last partial byte, the last sub-block and the terminator.
    void Finish() {
        if (count_ > 0) Byte(static_cast<uint8_t>(buffer_));
        buffer_ = 0;
        count_ = 0;
        if (blockLength_ > 0) Flush();
        const uint8_t terminator = 0;
        out_.WriteBuffer(&terminator, 1);
    }

private:
    void Byte(uint8_t b) {
        block_[1 + blockLength_++] = b;
        if (blockLength_ == 255) Flush();
    }
    void Flush() {
        block_[0] = static_cast<uint8_t>(blockLength_);
        out_.WriteBuffer(block_, blockLength_ + 1);
        blockLength_ = 0;
    }

    TStream& out_;
    uint32_t buffer_ = 0;
    int count_ = 0;
    uint8_t block_[256] = {};
    int blockLength_ = 0;
};

constexpr uint32_t kHashSlots = 17777;

struct TSlot {
    int16_t prefix;  // -1: free
    uint8_t pixel;
    int16_t code;
};

}  // namespace

void EncodeGifLzw(const uint8_t* pixels, size_t count, int bitsPerPixel, TStream& out) {
    bitsPerPixel = std::clamp(bitsPerPixel, 1, 8);
    const int initialSize = bitsPerPixel == 1 ? 3 : bitsPerPixel + 1;
    const uint8_t minimum = static_cast<uint8_t>(initialSize - 1);
    out.WriteBuffer(&minimum, 1);
    const int clear = 1 << minimum;
    const int end = clear + 1;
    const uint8_t pixelMask = static_cast<uint8_t>(clear - 1);
    TCodeWriter writer(out);
    std::vector<TSlot> table(kHashSlots);
    int codeSize = initialSize;
    int next = clear + 2;
    auto reset = [&] {
        for (TSlot& s : table) s.prefix = -1;
        codeSize = initialSize;
        next = clear + 2;
    };
    reset();
    writer.Write(clear, codeSize);
    int current = -1;  // the code of the current string; -1 before its first pixel
    uint32_t hash = 0;
    uint32_t stringLength = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t pixel = pixels[i] & pixelMask;
        if (current < 0) {
            current = pixel;
            hash = (pixel + 3u) * 301u;
            stringLength = 1;
            continue;
        }
        const uint32_t extended = ((pixel + stringLength + 4u) * hash) % kHashSlots;
        uint32_t slot = extended;
        while (table[slot].prefix >= 0 && !(table[slot].prefix == current && table[slot].pixel == pixel))
            slot = slot + 1 == kHashSlots ? 0 : slot + 1;
        if (table[slot].prefix >= 0) {
            current = table[slot].code;
            hash = extended;
            ++stringLength;
            continue;
        }
        writer.Write(current, codeSize);
        if (next > 4093) {
            writer.Write(pixel, codeSize);
            writer.Write(clear, codeSize);
            reset();
            current = -1;
            continue;
        }
        table[slot] = {static_cast<int16_t>(current), pixel, static_cast<int16_t>(next)};
        if (next == 1 << codeSize) ++codeSize;
        ++next;
        current = pixel;
        hash = (pixel + 3u) * 301u;
        stringLength = 1;
    }
    if (current >= 0) writer.Write(current, codeSize);
    writer.Write(end, codeSize);
    writer.Finish();
}
