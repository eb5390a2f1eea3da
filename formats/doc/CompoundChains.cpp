// The structured-storage layer follows a compound file's chains without limit: a cycle in the FAT hangs it while
// it grows its caches, and a damaged mini FAT can stop the process from inside it. So every chain it may follow is
// walked here first, once, with one budget of steps for all of them: in a sound file the chains are disjoint, so
// together they never take more steps than the file has sectors (the mini chains: than the mini stream has).
// Reads go through one positional read callback and plain checked little-endian helpers.
#include "formats/doc/CompoundChains.h"

#include <windows.h>

#include <cstring>
#include <utility>
#include <vector>

#include "formats/doc/CompoundGuard.h"
#include "foundation/files/FileNames.h"
#include "foundation/streams/ByteReader.h"

namespace {

constexpr uint32_t kMaxRegular = 0xFFFFFFFAu;  // sector numbers above are special
constexpr uint32_t kEndOfChain = 0xFFFFFFFEu;
constexpr uint32_t kFree = 0xFFFFFFFFu;
constexpr uint32_t kNoEntry = 0xFFFFFFFFu;
constexpr uint32_t kMiniCutoff = 4096;
constexpr uint32_t kMiniSectorSize = 64;
constexpr size_t kEntrySize = 128;

// Past the end reads as 0.
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) {
    return TByteReader(b.data(), b.size()).U16At(at);
}

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return TByteReader(b.data(), b.size()).U32At(at);
}

class TChainWalk {
public:
    TChainWalk(TCompoundRead read, void* source, uint64_t fileSize)
        : read_(read), source_(source), fileSize_(fileSize) {}

    TCompoundFault Run();

private:
    bool ReadSector(uint32_t sector, std::vector<uint8_t>& out) {
        out.resize(sectorSize_);
        return read_(source_, (uint64_t(sector) + 1) * sectorSize_, out.data(), sectorSize_);
    }
    TCompoundFault LoadFat();
    // The chain from start through table (the FAT or the mini FAT) into out; steps come out of budget.
    TCompoundFault Follow(const std::vector<uint32_t>& table, uint32_t limit, uint32_t start, uint64_t& budget,
                          std::vector<uint32_t>* out);
    TCompoundFault StreamFits(uint32_t start, uint64_t size);
    TCompoundFault WalkTree(uint32_t entryCount);

    TCompoundRead read_;
    void* source_;
    uint64_t fileSize_;
    std::vector<uint8_t> header_;
    uint32_t sectorSize_ = 512;
    uint32_t sectors_ = 0;  // sectors after the header
    std::vector<uint32_t> fat_;
    std::vector<uint32_t> miniFat_;
    std::vector<uint8_t> directory_;
    uint32_t miniSectors_ = 0;  // mini sectors the mini stream holds
    uint64_t budget_ = 0;
    uint64_t miniBudget_ = 0;
};

TCompoundFault TChainWalk::Follow(const std::vector<uint32_t>& table, uint32_t limit, uint32_t start,
                                  uint64_t& budget, std::vector<uint32_t>* out) {
    uint32_t sector = start;
    while (sector != kEndOfChain) {
        if (sector > kMaxRegular || sector >= limit || sector >= table.size()) return cfOutOfRange;
        if (budget == 0) return cfCycle;
        --budget;
        if (out) out->push_back(sector);
        sector = table[sector];
    }
    return cfNone;
}

TCompoundFault TChainWalk::LoadFat() {
    const uint32_t fatCount = Le32(header_, 0x2C);
    std::vector<uint32_t> fatSectors;
    for (uint32_t i = 0; i < 109 && i < fatCount; ++i) fatSectors.push_back(Le32(header_, 0x4C + 4 * i));
    // The DIFAT: each sector lists FAT sectors and ends with the next one.
    uint32_t difat = Le32(header_, 0x44);
    const uint32_t perDifat = sectorSize_ / 4 - 1;
    std::vector<uint8_t> block;
    uint64_t steps = sectors_;
    while (fatSectors.size() < fatCount) {
        if (difat > kMaxRegular || difat >= sectors_) return cfOutOfRange;
        if (steps-- == 0) return cfCycle;
        if (!ReadSector(difat, block)) return cfOutOfRange;
        for (uint32_t i = 0; i < perDifat && fatSectors.size() < fatCount; ++i) fatSectors.push_back(Le32(block, 4 * i));
        difat = Le32(block, 4 * perDifat);
    }
    fat_.reserve(size_t(fatCount) * (sectorSize_ / 4));
    for (uint32_t sector : fatSectors) {
        if (sector > kMaxRegular || sector >= sectors_) return cfOutOfRange;
        if (!ReadSector(sector, block)) return cfOutOfRange;
        for (uint32_t i = 0; i < sectorSize_ / 4; ++i) fat_.push_back(Le32(block, 4 * i));
    }
    return cfNone;
}

// A stream of size bytes from start: big streams through the FAT, small ones through the mini FAT.
TCompoundFault TChainWalk::StreamFits(uint32_t start, uint64_t size) {
    if (size == 0) return cfNone;
    std::vector<uint32_t> chain;
    if (size < kMiniCutoff) {
        if (const TCompoundFault f = Follow(miniFat_, miniSectors_, start, miniBudget_, &chain)) return f;
        return uint64_t(chain.size()) * kMiniSectorSize < size ? cfShortChain : cfNone;
    }
    if (const TCompoundFault f = Follow(fat_, sectors_, start, budget_, &chain)) return f;
    return uint64_t(chain.size()) * sectorSize_ < size ? cfShortChain : cfNone;
}

// The red-black tree of every storage from the root: each entry reached once, every stream's chain walked.
TCompoundFault TChainWalk::WalkTree(uint32_t entryCount) {
    std::vector<bool> seen(entryCount, false);
    std::vector<uint32_t> pending{Le32(directory_, 0x4C)};  // the root's child
    seen[0] = true;
    while (!pending.empty()) {
        const uint32_t id = pending.back();
        pending.pop_back();
        if (id == kNoEntry) continue;
        if (id >= entryCount || seen[id]) return cfDirectory;
        seen[id] = true;
        const size_t at = size_t(id) * kEntrySize;
        const uint8_t type = directory_[at + 0x42];
        if (type == 2) {
            uint64_t size = Le32(directory_, at + 0x78);
            if (sectorSize_ == 4096) size |= uint64_t(Le32(directory_, at + 0x7C)) << 32;
            if (const TCompoundFault f = StreamFits(Le32(directory_, at + 0x74), size)) return f;
        } else if (type != 1) {
            return cfDirectory;
        }
        pending.push_back(Le32(directory_, at + 0x44));
        pending.push_back(Le32(directory_, at + 0x48));
        if (type == 1) pending.push_back(Le32(directory_, at + 0x4C));
    }
    return cfNone;
}

TCompoundFault TChainWalk::Run() {
    header_.resize(512);
    if (fileSize_ < 512 || !read_(source_, 0, header_.data(), 512)) return cfHeader;
    if (!CompoundHeaderFits(header_.data(), header_.size(), fileSize_)) return cfHeader;
    if (Le16(header_, 0x20) != 6 || Le32(header_, 0x38) != kMiniCutoff) return cfHeader;
    sectorSize_ = 1u << Le16(header_, 0x1E);
    const uint64_t sectors = (fileSize_ - sectorSize_) / sectorSize_;
    if (sectors >= kMaxRegular) return cfHeader;
    sectors_ = static_cast<uint32_t>(sectors);
    budget_ = sectors_;
    if (const TCompoundFault f = LoadFat()) return f;

    std::vector<uint32_t> chain;
    if (const TCompoundFault f = Follow(fat_, sectors_, Le32(header_, 0x30), budget_, &chain)) return f;
    if (chain.empty()) return cfDirectory;
    std::vector<uint8_t> block;
    for (uint32_t sector : chain) {
        if (!ReadSector(sector, block)) return cfOutOfRange;
        directory_.insert(directory_.end(), block.begin(), block.end());
    }
    const uint32_t entryCount = static_cast<uint32_t>(directory_.size() / kEntrySize);
    if (directory_[0x42] != 5) return cfDirectory;

    chain.clear();
    const uint32_t miniFatStart = Le32(header_, 0x3C);
    if (miniFatStart != kEndOfChain && miniFatStart != kFree) {
        if (const TCompoundFault f = Follow(fat_, sectors_, miniFatStart, budget_, &chain)) return f;
        for (uint32_t sector : chain) {
            if (!ReadSector(sector, block)) return cfOutOfRange;
            for (uint32_t i = 0; i < sectorSize_ / 4; ++i) miniFat_.push_back(Le32(block, 4 * i));
        }
    }
    // The mini stream is the root entry's own chain.
    chain.clear();
    const uint64_t miniStreamSize = Le32(directory_, 0x78);
    if (miniStreamSize > 0) {
        if (const TCompoundFault f = Follow(fat_, sectors_, Le32(directory_, 0x74), budget_, &chain)) return f;
        if (uint64_t(chain.size()) * sectorSize_ < miniStreamSize) return cfShortChain;
    }
    miniSectors_ = static_cast<uint32_t>((miniStreamSize + kMiniSectorSize - 1) / kMiniSectorSize);
    miniBudget_ = miniSectors_;
    return WalkTree(entryCount);
}

bool ReadMemory(void* source, uint64_t offset, void* out, size_t count) {
    const auto* bytes = static_cast<const std::pair<const uint8_t*, size_t>*>(source);
    if (offset > bytes->second || count > bytes->second - offset) return false;
    std::memcpy(out, bytes->first + offset, count);
    return true;
}

bool ReadHandle(void* source, uint64_t offset, void* out, size_t count) {
    LARGE_INTEGER to{};
    to.QuadPart = static_cast<LONGLONG>(offset);
    DWORD got = 0;
    return SetFilePointerEx(source, to, nullptr, FILE_BEGIN) &&
           ReadFile(source, out, static_cast<DWORD>(count), &got, nullptr) && got == count;
}

}  // namespace

TCompoundFault CheckCompoundChains(TCompoundRead read, void* source, uint64_t fileSize) {
    TChainWalk walk(read, source, fileSize);
    return walk.Run();
}

TCompoundFault CheckCompoundBytes(const uint8_t* data, size_t size) {
    std::pair<const uint8_t*, size_t> bytes(data, size);
    return CheckCompoundChains(ReadMemory, &bytes, size);
}

TCompoundFault CheckCompoundFile(const std::string& path) {
    HANDLE h = CreateFileW(WideFileName(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_RANDOM_ACCESS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return cfHeader;
    LARGE_INTEGER size{};
    const TCompoundFault fault = GetFileSizeEx(h, &size) ? CheckCompoundChains(ReadHandle, h, size.QuadPart) : cfHeader;
    CloseHandle(h);
    return fault;
}
