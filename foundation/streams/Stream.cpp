// Streams over files, memory and resources.
#include "foundation/files/FileNames.h"
#include "foundation/streams/Stream.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "foundation/program/Resources.h"
#include "foundation/runtime/Errors.h"
#include "foundation/runtime/Heap.h"

// Gives callers one byte-stream interface over Win32 files, a growable heap block and read-only
// resource data. The shared helpers rest on the virtual Read, Write and Seek, so a derived class
// gets sizing, exact-count transfer and copying by supplying those three. Memory streams keep a
// block, a size and a position, and reading and seeking work on these alone; the growable kind
// adds a capacity that is at least the size. Here Resize does nothing, which is what a stream with
// no override gets.
void TStream::Resize(int64_t) {}

// Measures by seeking to the end, then puts the position back, so a caller in the middle of
// reading is not disturbed.
int64_t TStream::TotalSize() {
    int64_t here = Seek(0, soCurrent);
    int64_t size = Seek(0, soEnd);
    Seek(here, soBeginning);
    return size;
}

// A count of 0 succeeds without calling Read; a negative count or a short read aborts.
void TStream::ReadBuffer(void* buffer, int32_t n) {
    if (n < 0 || (n != 0 && Read(buffer, n) < n)) Abort();
}

// On a resource stream any positive count aborts, because its Write reports 0 bytes.
void TStream::WriteBuffer(const void* buffer, int32_t n) {
    if (n < 0 || (n != 0 && Write(buffer, n) < n)) Abort();
}

// Writes at this stream's current position and returns the number of bytes copied, which for n = 0
// is the source's full size. A short read or write aborts, leaving the earlier chunks already
// written.
int64_t TStream::CopyFrom(TStream& source, int64_t n) {
    if (n == 0) {
        source.MoveTo(0);
        n = source.TotalSize();
    }
    const int32_t bufSize = static_cast<int32_t>(std::min<int64_t>(n, 61440));
    if (bufSize <= 0) return n;
    std::unique_ptr<char[]> buf(new char[bufSize]);
    // With n = 150000 the chunks are 61440, 61440 and 27120 bytes.
    for (int64_t remaining = n; remaining > 0;) {
        int32_t chunk = static_cast<int32_t>(std::min<int64_t>(bufSize, remaining));
        source.ReadBuffer(buf.get(), chunk);
        WriteBuffer(buf.get(), chunk);
        remaining -= chunk;
    }
    return n;
}

// ---------------------------------------------------------------- files

TFileStream::TFileStream(const std::string& name, int mode) {
    DWORD access, share, disposition;
    if (mode == kCreate) {
        access = GENERIC_READ | GENERIC_WRITE;
        share = 0;
        disposition = CREATE_ALWAYS;
    } else {
        static const DWORD kAccess[] = {GENERIC_READ, GENERIC_WRITE, GENERIC_READ | GENERIC_WRITE, GENERIC_READ};
        static const DWORD kShare[] = {0, 0, FILE_SHARE_READ, FILE_SHARE_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE};
        access = kAccess[mode & 3];
        // Mode 0x22 gives access 2 (read and write) and s = 2, which lets others read; s of 0, 1
        // or above 4 shares nothing.
        int s = (mode & 0xF0) >> 4;
        share = s < 5 ? kShare[s] : 0;
        disposition = OPEN_EXISTING;
    }
    handle_ = CreateFileW(WideFileName(name).c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    // CreateFileW reports failure with INVALID_HANDLE_VALUE, not null. Abort throws from the
    // constructor, so the destructor does not run and never closes that value.
    if (handle_ == INVALID_HANDLE_VALUE) Abort();
}

TFileStream::~TFileStream() {
    CloseHandle(handle_);
}

// SetEndOfFile cuts or extends at the current position, so the seek must come first; the position
// stays at the new end.
void TFileStream::Resize(int64_t newSize) {
    Seek(newSize, soBeginning);
    SetEndOfFile(handle_);
}

// Failure and end of file both give 0; ReadBuffer turns either into an abort.
int32_t TFileStream::Read(void* buffer, int32_t count) {
    DWORD done = 0;
    if (count <= 0 || !ReadFile(handle_, buffer, static_cast<DWORD>(count), &done, nullptr)) return 0;
    return static_cast<int32_t>(done);
}

int32_t TFileStream::Write(const void* buffer, int32_t count) {
    DWORD done = 0;
    if (count <= 0 || !WriteFile(handle_, buffer, static_cast<DWORD>(count), &done, nullptr)) return 0;
    return static_cast<int32_t>(done);
}

// 64-bit positions: files above 2 GB seek correctly.
int64_t TFileStream::Seek(int64_t offset, int origin) {
    LARGE_INTEGER dist, pos;
    dist.QuadPart = offset;
    // The Origin values 0, 1 and 2 equal FILE_BEGIN, FILE_CURRENT and FILE_END, so they pass
    // straight through.
    if (!SetFilePointerEx(handle_, dist, &pos, static_cast<DWORD>(origin))) return -1;
    return pos.QuadPart;
}

// ---------------------------------------------------------------- memory

void TCustomMemoryStream::SetPointer(void* memory, int64_t size) {
    memory_ = memory;
    size_ = size;
}

int32_t TCustomMemoryStream::Read(void* buffer, int32_t count) {
    if (position_ < 0 || count < 0 || position_ >= size_) return 0;
    // With size 10 and position 8, a request for 5 bytes copies 2.
    int64_t n = std::min<int64_t>(count, size_ - position_);
    std::memcpy(buffer, static_cast<char*>(memory_) + position_, static_cast<size_t>(n));
    position_ += n;
    return static_cast<int32_t>(n);
}

// The position is not clamped: it may lie past the end or below zero, and Read then returns 0.
int64_t TCustomMemoryStream::Seek(int64_t offset, int origin) {
    switch (origin) {
        case soBeginning: position_ = offset; break;
        case soCurrent: position_ += offset; break;
        case soEnd: position_ = size_ + offset; break;
    }
    return position_;
}

TMemoryStream::~TMemoryStream() {
    MemFree(memory_);
}

// Asking for 1 byte gives 8192 and for 8193 gives 16384; a request that rounds to the present
// capacity keeps the block.
void* TMemoryStream::Realloc(int64_t& capacity) {
    if (capacity > 0) capacity = (capacity + 8191) & ~int64_t(8191);
    if (capacity == capacity_) return memory_;
    if (capacity == 0) {
        MemFree(memory_);
        return nullptr;
    }
    return MemRealloc(memory_, static_cast<size_t>(capacity));
}

// A smaller block also shortens the stream, so nothing reads or writes past the block.
void TMemoryStream::Reserve(int64_t n) {
    const int64_t requested = n;
    void* block = Realloc(n);  // n comes back rounded to the block size
    SetPointer(block, std::min(size_, requested));
    capacity_ = n;
}

void TMemoryStream::Resize(int64_t newSize) {
    // Reserve never raises size_, so the new size is set after it.
    Reserve(newSize);
    size_ = newSize;
    if (position_ > newSize) position_ = newSize;
}

int32_t TMemoryStream::Write(const void* buffer, int32_t count) {
    if (position_ < 0 || count < 0 || position_ + count <= 0) return 0;
    int64_t end = position_ + count;
    if (end > size_) {
        // Growing by half at least keeps appending in pieces linear: exact growth copied the
        // whole block again for every piece.
        if (end > capacity_) Reserve(std::max(end, capacity_ + capacity_ / 2));
        size_ = end;
    }
    std::memcpy(static_cast<char*>(memory_) + position_, buffer, static_cast<size_t>(count));
    position_ = end;
    return count;
}

void TMemoryStream::Reset() {
    Reserve(0);
    size_ = 0;
    position_ = 0;
}

// ---------------------------------------------------------------- resources

// Through LoadRawResource, which finds what the system's search of a test executable's resources can miss.
TResourceStream::TResourceStream(const char* name, const char* type) {
    const TResourceBlock block = LoadRawResource(name, type);
    // Dropping const is acceptable because Write here stores nothing. If the resource is missing,
    // the null block and zero size remain and reads return 0.
    if (block.Found()) SetPointer(const_cast<uint8_t*>(block.data), block.size);
}

int32_t TResourceStream::Write(const void*, int32_t) {
    return 0;
}
