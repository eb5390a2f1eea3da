// A compound file built in memory: structured storage writes its sectors into a growing byte array
// instead of a file, so a save makes no temporary file and reads nothing back.
#pragma once
#include <cstddef>
#include <cstdint>

struct IStorage;
class TMemoryLockBytes;

class TMemoryCompoundFile {
public:
    // expectedSize: room reserved up front (the streams' sum), so the array is rarely copied as it grows.
    explicit TMemoryCompoundFile(size_t expectedSize);
    ~TMemoryCompoundFile();
    TMemoryCompoundFile(const TMemoryCompoundFile&) = delete;
    TMemoryCompoundFile& operator=(const TMemoryCompoundFile&) = delete;

    // A new, empty compound file over the bytes; the caller releases it. An error code on failure.
    long Create(IStorage** storage);
    // The file as written so far (complete once the storage is committed and released).
    const uint8_t* Data() const;
    size_t Size() const;

private:
    TMemoryLockBytes* bytes_;
};
