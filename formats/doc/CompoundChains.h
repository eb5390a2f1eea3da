// A walk over every sector chain of a compound file, made before the structured-storage layer opens it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

enum TCompoundFault : uint8_t {
    cfNone = 0,
    cfHeader,      // not a compound file, or its header does not fit the file
    cfOutOfRange,  // a chain names a sector outside the file (or a mini sector outside the mini stream)
    cfCycle,       // a chain runs longer than there are sectors
    cfShortChain,  // a stream's size goes beyond its chain
    cfDirectory,   // the directory tree names an entry twice or one that is not there
};

// Reads count bytes at offset into out; false when they are not all there.
using TCompoundRead = bool (*)(void* source, uint64_t offset, void* out, size_t count);

// Walks the DIFAT, the FAT, the directory, the mini FAT, the mini stream and every stream's chain, each with
// a step limit of the sectors there are. The first fault found, cfNone for a sound file.
TCompoundFault CheckCompoundChains(TCompoundRead read, void* source, uint64_t fileSize);
TCompoundFault CheckCompoundBytes(const uint8_t* data, size_t size);
// cfHeader when the file cannot be read.
TCompoundFault CheckCompoundFile(const std::string& path);
