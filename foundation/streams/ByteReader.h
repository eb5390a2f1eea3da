// A cursor over untrusted bytes: every read is bounds-checked and the first fault is recorded, so a reader
// checks Ok() once per structure. Values are little-endian unless the name ends in BE.
//
// Reads at the cursor (U16, Bytes, ...) move it; after a fault they give zeros and leave it where it was.
// Reads at an offset (U16At, BytesAt, ...) leave the cursor alone and do not depend on it: each is checked on
// its own, a miss records the fault at that offset (unless one is recorded already) and gives 0.
#pragma once
#include <cstddef>
#include <cstdint>

class TByteReader {
public:
    TByteReader() = default;
    TByteReader(const uint8_t* data, size_t size) : data_(data), size_(data ? size : 0) {}

    bool Ok() const { return ok_; }
    const uint8_t* Data() const { return data_; }
    size_t Pos() const { return pos_; }
    size_t Size() const { return size_; }
    size_t Remaining() const { return size_ - pos_; }
    // The position at which the first fault happened.
    size_t FaultPos() const { return faultPos_; }
    // Whether n bytes from at lie inside the data; no fault either way.
    bool Fits(size_t at, size_t n) const { return at <= size_ && n <= size_ - at; }

    // Moving to the very end is allowed; beyond it is a fault.
    void Seek(size_t pos) {
        if (!ok_) return;
        if (pos > size_) return Fail();
        pos_ = pos;
    }
    void Skip(size_t n) {
        if (!ok_) return;
        if (n > size_ - pos_) return Fail();
        pos_ += n;
    }
    // A pointer to the next n bytes, or null (and a fault) when fewer remain.
    const uint8_t* Bytes(size_t n) {
        if (!ok_) return nullptr;
        if (n > size_ - pos_) {
            Fail();
            return nullptr;
        }
        const uint8_t* p = data_ + pos_;
        pos_ += n;
        return p;
    }
    uint8_t U8() {
        const uint8_t* p = Bytes(1);
        return p ? p[0] : 0;
    }
    uint16_t U16() { return Value<uint16_t, false>(Bytes(2)); }
    uint32_t U32() { return Value<uint32_t, false>(Bytes(4)); }
    uint16_t U16BE() { return Value<uint16_t, true>(Bytes(2)); }
    uint32_t U32BE() { return Value<uint32_t, true>(Bytes(4)); }

    // The n bytes at at, or null (and a fault) when they do not fit.
    const uint8_t* BytesAt(size_t at, size_t n) {
        if (Fits(at, n)) return data_ + at;
        FailAt(at);
        return nullptr;
    }
    uint8_t U8At(size_t at) {
        const uint8_t* p = BytesAt(at, 1);
        return p ? p[0] : 0;
    }
    uint16_t U16At(size_t at) { return Value<uint16_t, false>(BytesAt(at, 2)); }
    uint32_t U32At(size_t at) { return Value<uint32_t, false>(BytesAt(at, 4)); }
    uint16_t U16BEAt(size_t at) { return Value<uint16_t, true>(BytesAt(at, 2)); }
    uint32_t U32BEAt(size_t at) { return Value<uint32_t, true>(BytesAt(at, 4)); }

    // Marks the data as bad at the current position (a value that cannot be right).
    void Fail() { FailAt(pos_); }

private:
    void FailAt(size_t at) {
        if (ok_) faultPos_ = at;
        ok_ = false;
    }
    template <class T, bool bigEndian>
    static T Value(const uint8_t* p) {
        if (!p) return 0;
        T v = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            v = static_cast<T>(v | static_cast<T>(p[i]) << (8 * (bigEndian ? sizeof(T) - 1 - i : i)));
        return v;
    }

    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t pos_ = 0;
    size_t faultPos_ = 0;
    bool ok_ = true;
};
