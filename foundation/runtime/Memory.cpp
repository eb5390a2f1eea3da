// TMemory: appends grow the block to the next power of two (at least 128 bytes); the
// block is kept while data remain and released when the length drops to 0.
#include "foundation/runtime/Memory.h"

#include <cstring>

#include "foundation/runtime/Errors.h"
#include "foundation/runtime/Heap.h"
#include "foundation/streams/SafeFileStream.h"
#include "foundation/streams/Stream.h"

// Owns one block from the heap's raw-block functions and edits bytes in it. Setters, appends,
// Insert and Delete change the length through SetSize, which may move or free the block, so a
// pointer taken from Data() holds only until the next such call. Words, integers and strings end
// in AppendBuffer or SetData.
TMemory::~TMemory() {
    MemFree(data_);
}

void TMemory::Assign(const TMemory& src) {
    SetData(src.data_, src.length_);
}

// Shrinking to a non-zero length keeps the block and its contents; bytes gained by growing are not
// cleared and are for the caller to fill.
void TMemory::SetSize(int32_t n) {
    if (n == length_) return;
    length_ = n;
    if (n == 0) {
        MemFree(data_);
        data_ = nullptr;
        capacity_ = 0;
        attached_ = false;
        return;
    }
    if (n <= capacity_) return;
    // For n = 300 this goes 128, 256, 512. The count is 64-bit because n above 2^30 needs 2^31,
    // which int32_t cannot hold; capacity_ then records INT32_MAX.
    int64_t cap = 128;
    while (cap < n) cap <<= 1;
    data_ = static_cast<uint8_t*>(MemRealloc(data_, static_cast<size_t>(cap)));
    capacity_ = static_cast<int32_t>(cap > INT32_MAX ? INT32_MAX : cap);
    attached_ = false;
}

// An empty block is not kept: no capacity means no block.
void TMemory::Attach(void* block, int32_t n) {
    Clear();
    if (n <= 0) {
        MemFree(block);
        return;
    }
    data_ = static_cast<uint8_t*>(block);
    length_ = capacity_ = n;
    attached_ = true;
}

const char* TMemory::BrokenInvariant() const {
    if (length_ < 0 || length_ > capacity_) return "TMemory: 0 <= length_ <= capacity_";
    if ((capacity_ == 0) != (data_ == nullptr)) return "TMemory: capacity_ == 0 <=> no block";
    const bool powerOfTwo = capacity_ >= 128 && (capacity_ & (capacity_ - 1)) == 0;
    if (capacity_ != 0 && !attached_ && !powerOfTwo && capacity_ != INT32_MAX)
        return "TMemory: capacity_ is 0 or (but while attached_) a power of two >= 128";
    return nullptr;
}

void TMemory::SetData(const void* p, int32_t n) {
    // n cannot exceed length_ here, so SetSize never has to grow the block, and the bytes kept are
    // already in place.
    if (p == data_ && n <= length_) {  // assigning a buffer to itself
        SetSize(n);
        return;
    }
    SetSize(n);
    if (n) std::memmove(data_, p, n);
}

void TMemory::SetString(std::string_view s) {
    SetData(s.data(), static_cast<int32_t>(s.size()));
}

void TMemory::SetWideString(std::wstring_view w) {
    SetData(w.data(), static_cast<int32_t>(w.size() * 2));
}

void TMemory::AppendBuffer(const void* p, int32_t n) {
    if (n <= 0) return;
    const int32_t old = length_;
    const auto* src = static_cast<const uint8_t*>(p);
    if (data_ && src >= data_ && src < data_ + capacity_) {  // appending a part of itself
        // Growing may move the block and leave src pointing at freed memory; the offset stays
        // valid in the new one.
        const int32_t from = static_cast<int32_t>(src - data_);
        SetSize(old + n);
        std::memmove(data_ + old, data_ + from, n);
        return;
    }
    SetSize(old + n);
    std::memcpy(data_ + old, p, n);
}

void TMemory::AppendByte(uint8_t b) {
    SetSize(length_ + 1);
    data_[length_ - 1] = b;
}

void TMemory::AppendWord(uint16_t w) {
    uint8_t b[2] = {static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8)};
    AppendBuffer(b, 2);
}

// Low byte first: 0x01020304 is stored as 04 03 02 01.
void TMemory::AppendInt(int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    uint8_t b[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
                    static_cast<uint8_t>(u >> 24)};
    AppendBuffer(b, 4);
}

void TMemory::AppendString(std::string_view s) {
    AppendBuffer(s.data(), static_cast<int32_t>(s.size()));
}

void TMemory::AppendWideString(std::wstring_view w) {
    AppendBuffer(w.data(), static_cast<int32_t>(w.size() * 2));
}

void TMemory::Insert(const void* p, int32_t pos, int32_t n) {
    if (n <= 0) return;
    const int32_t old = length_;
    SetSize(old + n);
    // Opens the gap: with 10 bytes, pos 4 and n 3, the 6 bytes from 4 move to 7. pos must lie
    // between 0 and the old length.
    std::memmove(data_ + pos + n, data_ + pos, old - pos);
    std::memcpy(data_ + pos, p, n);
}

void TMemory::Delete(int32_t pos, int32_t n) {
    if (n <= 0) return;
    // The tail closes the gap before SetSize, which frees the block when nothing remains.
    std::memmove(data_ + pos, data_ + pos + n, length_ - pos - n);
    SetSize(length_ - n);
}

// A file that is shorter than its reported size is an error, not a buffer with a ragged end.
void TMemory::LoadFromFile(const std::string& name) {
    TFileStream f(name, 0x20);
    int64_t size = f.TotalSize();
    if (size < 0 || size > INT32_MAX) Abort();
    SetSize(static_cast<int32_t>(size));
    // The length was set before reading, so a short read empties the buffer again rather than
    // leave unread bytes counted.
    if (size > 0 && f.Read(data_, static_cast<int32_t>(size)) != size) {
        Clear();
        Abort();
    }
}

// An existing file is replaced only by a complete write.
void TMemory::SaveToFile(const std::string& name) const {
    TSafeFileStream f(name);
    f.WriteBuffer(data_, length_);
    f.Commit();
}
