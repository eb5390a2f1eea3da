// A cursor over untrusted bytes: every read is bounds-checked, the first fault is recorded, and
// reads after a fault give zeros, so a reader checks Ok() once per structure.
#pragma once
#include <cstddef>
#include <cstdint>

class TByteReader {
public:
    TByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool Ok() const { return ok_; }
    size_t Pos() const { return pos_; }
    size_t Size() const { return size_; }
    size_t Remaining() const { return size_ - pos_; }
    // The position at which the first fault happened.
    size_t FaultPos() const { return faultPos_; }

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
    uint16_t U16() {
        const uint8_t* p = Bytes(2);
        return p ? static_cast<uint16_t>(p[0] | p[1] << 8) : 0;
    }
    uint32_t U32() {
        const uint8_t* p = Bytes(4);
        return p ? static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                       static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24
                 : 0;
    }
    // Marks the data as bad at the current position (a value that cannot be right).
    void Fail() {
        if (ok_) faultPos_ = pos_;
        ok_ = false;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    size_t faultPos_ = 0;
    bool ok_ = true;
};
