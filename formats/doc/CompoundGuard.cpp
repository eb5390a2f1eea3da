// The structured-storage layer may loop on a compound file whose sector chains run past the end of the file (a
// file cut short). Such a file is refused before it is opened: the header's sector numbers must lie inside it.
#include "formats/doc/CompoundGuard.h"

#include "foundation/streams/ByteReader.h"

namespace {

// Special sector numbers: free, end of chain, FAT and DIFAT sectors.
bool IsSpecialSector(uint32_t sector) {
    return sector >= 0xFFFFFFFCu;
}

}  // namespace

bool CompoundHeaderFits(const uint8_t* header, size_t headerSize, uint64_t fileSize) {
    TByteReader c(header, headerSize);
    const uint16_t shift = c.U16At(0x1E);
    if (!c.Ok() || (shift != 9 && shift != 12)) return false;
    const uint64_t sectorSize = uint64_t(1) << shift;
    if (fileSize < sectorSize) return false;
    // The header occupies the first sector. Bytes after the last whole sector are no sector: writers leave such
    // tails and other readers ignore them, so only a sector named beyond the whole ones makes the file cut.
    const uint64_t sectors = (fileSize - sectorSize) / sectorSize;
    auto inside = [&](uint32_t sector) { return IsSpecialSector(sector) || sector < sectors; };
    const uint32_t fatCount = c.U32At(0x2C);
    if (!inside(c.U32At(0x30)) || !inside(c.U32At(0x3C)) || !inside(c.U32At(0x44))) return false;
    if (fatCount == 0 || fatCount > sectors) return false;
    for (uint32_t i = 0; i < 109 && i < fatCount; ++i)
        if (!inside(c.U32At(0x4C + 4 * i)) || IsSpecialSector(c.U32At(0x4C + 4 * i))) return false;
    return c.Ok();
}
