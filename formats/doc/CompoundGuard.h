// A check of a compound file's header against the file's size, made before the structured-storage layer opens it.
#pragma once
#include <cstdint>
#include <cstddef>

// True when the header's sector size is 512 or 4096 and the sectors it names (directory, mini FAT, the first
// 109 FAT sectors, the first DIFAT sector) lie among the file's whole sectors. A file cut short fails; bytes after
// the last whole sector do not.
bool CompoundHeaderFits(const uint8_t* header, size_t headerSize, uint64_t fileSize);
