// Reading Zip archives. Everything the archive says about itself is untrusted: the end record is
// searched for backwards (it may be followed by a comment), every offset, size and count is checked
// against the archive's bytes before use, names that could leave the base folder are refused, and
// an entry is only extracted when inflate reaches the end mark with the recorded size and CRC.
#include <windows.h>

#include <algorithm>
#include <cstring>

#include "foundation/streams/BlockStream.h"
#include "foundation/streams/ByteReader.h"
#include "foundation/zip/Compression.h"
#include "foundation/zip/Crc32.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/streams/SafeFileStream.h"
#include "foundation/zip/Zip.h"
#include "foundation/zip/ZipSignatures.h"

namespace {

constexpr size_t kEndRecordSize = 22;
constexpr size_t kCentralRecordSize = 46;
constexpr size_t kLocalHeaderSize = 30;
constexpr size_t kMaxCommentSize = 0xFFFF;
constexpr int64_t kMaxArchiveSize = 0x7FFFFFFF;
constexpr size_t kReadPiece = 1048576;
// Deflate cannot expand beyond 1032 to 1 (a 258-byte match in two bits); more is a lie.
constexpr uint64_t kMaxDeflateRatio = 1032;
// Markup deflates to a tenth to a twentieth; room beyond this ratio is taken only as the output comes.
constexpr uint64_t kReserveRatio = 64;

// Whether an end record at pos describes a directory that lies inside the archive before it and
// begins with a directory record; exact: its comment ends the archive.
bool IsEndRecord(const uint8_t* data, size_t size, size_t pos, bool exact) {
    TByteReader r(data + pos, size - pos);
    r.Skip(4);
    const uint16_t disk = r.U16(), directoryDisk = r.U16(), diskCount = r.U16(), count = r.U16();
    const uint32_t directorySize = r.U32();
    const uint32_t directoryOffset = r.U32();
    const uint16_t commentSize = r.U16();
    if (!r.Ok() || disk != 0 || directoryDisk != 0 || diskCount != count) return false;
    if (exact ? commentSize != r.Remaining() : commentSize > r.Remaining()) return false;
    if (directoryOffset > pos || directorySize > pos - directoryOffset) return false;
    if (count == 0) return directorySize == 0;
    return directorySize >= kCentralRecordSize && TByteReader(data, size).U32At(directoryOffset) == kCentralSignature;
}

// The end record nearest the end, searched backwards over the largest comment; a record whose
// comment closes the archive exactly is preferred (a comment may itself hold the signature).
size_t FindEndRecord(const uint8_t* data, size_t size) {
    if (size < kEndRecordSize) return std::string::npos;
    const size_t last = size - kEndRecordSize;
    const size_t first = last > kMaxCommentSize ? last - kMaxCommentSize : 0;
    TByteReader r(data, size);
    for (bool exact : {true, false}) {
        for (size_t pos = last + 1; pos-- > first;)
            if (r.U32At(pos) == kEndSignature && IsEndRecord(data, size, pos, exact)) return pos;
    }
    return std::string::npos;
}

bool IsDeviceName(const std::string& part) {
    std::string base = part.substr(0, part.find('.'));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    for (char& c : base) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char* d : kDevices)
        if (base == d) return true;
    return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
           base[3] >= '0' && base[3] <= '9';
}

// A relative name (with "\" separators) that stays inside the folder it is put in: no leading
// separator, no drive or stream colon, no part made only of dots and spaces ("..", and what Windows
// would trim to it), no device names, no characters Windows refuses in file names.
bool IsSafeEntryName(const std::string& name) {
    if (name.empty() || name[0] == '\\') return false;
    size_t start = 0;
    for (;;) {
        const size_t end = std::min(name.find('\\', start), name.size());
        const std::string part = name.substr(start, end - start);
        if (part.empty() && end < name.size()) return false;  // "a\\b"
        if (!part.empty()) {
            if (part.find_first_not_of(". ") == std::string::npos) return false;
            if (IsDeviceName(part)) return false;
            for (unsigned char c : part)
                if (c < 32 || std::strchr(":*?\"<>|", c)) return false;
        }
        if (end == name.size()) return true;
        start = end + 1;
    }
}

// From the start, wherever the handle stood.
bool ReadWholeFile(HANDLE file, std::string& out) {
    LARGE_INTEGER size{};
    if (file == INVALID_HANDLE_VALUE || !GetFileSizeEx(file, &size) || size.QuadPart <= 0 ||
        size.QuadPart > kMaxArchiveSize || !RewindFileHandle(file))
        return false;
    out.resize(static_cast<size_t>(size.QuadPart));
    for (size_t done = 0; done < out.size();) {
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(std::min(kReadPiece, out.size() - done));
        if (!ReadFile(file, out.data() + done, want, &got, nullptr) || got == 0) {
            out.clear();
            return false;
        }
        done += got;
    }
    return true;
}

}  // namespace

TUnpackedZip::TUnpackedZip(void* fileHandle, const std::string& baseFolder) {
    if (!ReadWholeFile(fileHandle, bytes_)) bytes_.clear();
    Load(baseFolder);
}

TUnpackedZip::TUnpackedZip(std::string archive, const std::string& baseFolder) : bytes_(std::move(archive)) {
    if (static_cast<int64_t>(bytes_.size()) > kMaxArchiveSize) bytes_.clear();
    Load(baseFolder);
}

TUnpackedZip::~TUnpackedZip() = default;

void TUnpackedZip::NoteFault(int64_t offset) {
    if (faultOffset_ < 0) faultOffset_ = offset;
}

// The entries are listed once all are known: the list's objects point into entries_.
void TUnpackedZip::Load(const std::string& baseFolder) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes_.data());
    const size_t size = bytes_.size();
    if (TByteReader(data, size).U32At(0) != kLocalHeaderSignature) return;
    const size_t endPos = FindEndRecord(data, size);
    if (endPos == std::string::npos) return NoteFault(static_cast<int64_t>(size));

    TByteReader end(data + endPos, size - endPos);
    end.Skip(10);
    const uint16_t count = end.U16();
    const uint32_t directorySize = end.U32();
    const uint32_t directoryOffset = end.U32();
    entries_.reserve(std::min<size_t>(count, directorySize / kCentralRecordSize));

    std::vector<std::string> names;
    Walk(data, size, baseFolder, count, directoryOffset, directorySize, names);
    SetCapacity(static_cast<int>(names.size()));
    for (size_t i = 0; i < names.size(); ++i) AddObject(names[i], &entries_[i]);
    SetSorted(true);
}

// Walks the central directory. A record that cannot be read ends the walk (as do an encrypted
// entry and an unknown method); an entry whose own data is damaged is left out and the walk goes on.
void TUnpackedZip::Walk(const uint8_t* data, size_t size, const std::string& baseFolder, uint32_t count,
                        uint32_t directoryOffset, uint32_t directorySize, std::vector<std::string>& names) {
    TByteReader dir(data + directoryOffset, directorySize);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t recordPos = dir.Pos();
        if (dir.U32() != kCentralSignature) dir.Fail();
        dir.Skip(4);
        const uint16_t flags = dir.U16();
        const uint16_t method = dir.U16();
        dir.Skip(4);
        const uint32_t crc = dir.U32();
        const uint32_t compressedSize = dir.U32();
        const uint32_t uncompressedSize = dir.U32();
        const uint16_t nameSize = dir.U16(), extraSize = dir.U16(), commentSize = dir.U16();
        dir.Skip(8);
        const uint32_t localOffset = dir.U32();
        dir.Skip(static_cast<size_t>(nameSize) + extraSize + commentSize);
        if (!dir.Ok()) return NoteFault(directoryOffset + static_cast<int64_t>(dir.FaultPos()));
        if ((flags & 1) || (method != 0 && method != 8))
            return NoteFault(directoryOffset + static_cast<int64_t>(recordPos));

        TByteReader local(data, size);
        local.Seek(localOffset);
        if (local.U32() != kLocalHeaderSignature) local.Fail();
        local.Skip(22);
        const uint16_t localNameSize = local.U16(), localExtraSize = local.U16();
        const uint8_t* localName = local.Bytes(localNameSize);
        local.Skip(localExtraSize);
        const size_t dataOffset = local.Pos();
        local.Skip(compressedSize);
        const bool sizesAgree = method == 8 ? uncompressedSize / kMaxDeflateRatio <= compressedSize
                                            : compressedSize == uncompressedSize;
        if (!local.Ok() || !sizesAgree) {
            NoteFault(local.Ok() ? localOffset : static_cast<int64_t>(local.FaultPos()));
            continue;
        }
        std::string name(reinterpret_cast<const char*>(localName), localNameSize);
        std::replace(name.begin(), name.end(), '/', '\\');
        if (uncompressedSize == 0 || name.empty() || name.back() == '\\') continue;
        if (!IsSafeEntryName(name)) {
            ++refused_;
            continue;
        }
        entries_.push_back(TEntry{dataOffset, compressedSize, uncompressedSize, crc, method == 8, false});
        names.push_back(baseFolder + name);
    }
}

// Feeds the entry's bytes to sink(data, count) and checks them: the stored bytes or inflate's
// output must end with the end mark, have the recorded size and the recorded CRC. Output beyond the
// recorded size stops the inflation at once, so a lying header cannot make it run on.
template <class Sink>
bool TUnpackedZip::Unpack(const TEntry& e, Sink&& sink) const {
    const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes_.data()) + e.dataOffset;
    if (!e.deflated) {
        if (UpdateCrc32(0, data, e.compressedSize) != e.crc) return false;
        sink(data, static_cast<int32_t>(e.compressedSize));
        return true;
    }
    TBlockStream source(data, e.compressedSize);
    TZDecompressionStream z(source, TZFormat::raw);
    z.SetReadLimit(e.compressedSize);
    std::unique_ptr<uint8_t[]> piece(new uint8_t[TCustomZStream::kBufferSize]);
    uint32_t crc = 0;
    uint64_t total = 0;
    for (;;) {
        const int32_t n = z.Read(piece.get(), TCustomZStream::kBufferSize);
        if (n < 0) return false;
        if (n == 0) break;
        total += static_cast<uint32_t>(n);
        if (total > e.uncompressedSize) return false;
        crc = UpdateCrc32(crc, piece.get(), static_cast<size_t>(n));
        sink(piece.get(), n);
    }
    return z.Finished() && total == e.uncompressedSize && crc == e.crc;
}

bool TUnpackedZip::ExtractToFile(const std::string& entryPath, const std::string& targetPath) {
    int index;
    if (!Find(entryPath, index)) return false;
    auto* e = static_cast<TEntry*>(GetObject(index));
    if (targetPath.empty() && e->extracted) return true;
    const std::string path = targetPath.empty() ? Get(index) : targetPath;
    const std::string folder = ExtractFilePath(path);
    if (!folder.empty() && folder != lastFolder_) {  // entries come folder by folder: ask the disk once per folder
        ForceFolder(folder);
        lastFolder_ = folder;
    }
    TSafeFileStream out(path);
    if (!Unpack(*e, [&](const uint8_t* p, int32_t n) { out.WriteBuffer(p, n); })) return false;
    out.Commit();
    if (targetPath.empty()) e->extracted = true;
    return true;
}

int64_t TUnpackedZip::EntrySize(const std::string& entryPath) const {
    int index;
    if (!Find(entryPath, index)) return -1;
    return static_cast<const TEntry*>(GetObject(index))->uncompressedSize;
}

// Memory grows with the output, never by the recorded size alone: the room taken at once is the recorded size
// only up to a ratio markup reaches (a long part grown by doubling would be copied into fresh pages five times).
// A deflated entry is inflated straight into the string, a slice at a time whose check sum is taken while the
// slice is still in the cache: through a buffer of its own a long part was copied once more, and inflating
// in 64 KB steps made zlib copy its 32 KB window after every step.
bool TUnpackedZip::ExtractToMemory(const std::string& entryPath, std::string& out) {
    int index;
    out.clear();
    if (!Find(entryPath, index)) return false;
    const auto* e = static_cast<const TEntry*>(GetObject(index));
    out.reserve(static_cast<size_t>(std::min<uint64_t>(e->uncompressedSize, kReserveRatio * e->compressedSize + 65536)));
    const bool ok = e->deflated ? InflateInto(*e, out) : Unpack(*e, [&](const uint8_t* p, int32_t n) {
        out.append(reinterpret_cast<const char*>(p), n);
    });
    if (ok) return true;
    std::string().swap(out);
    return false;
}

// ---- an entry a piece at a time

struct TZipEntryReader::TState {
    TState(const uint8_t* data, uint32_t compressed, uint32_t recorded, uint32_t crc, bool deflated)
        : source(data, compressed), z(source, TZFormat::raw), data(data), recordedSize(recorded), recordedCrc(crc),
          deflated(deflated) {
        z.SetReadLimit(compressed);
    }
    TBlockStream source;
    TZDecompressionStream z;
    const uint8_t* data;  // a stored entry's bytes
    uint32_t recordedSize;
    uint32_t recordedCrc;
    bool deflated;
    uint64_t total = 0;
    uint32_t crc = 0;
    bool ended = false;
    bool failed = false;
};

TZipEntryReader::TZipEntryReader(std::unique_ptr<TState> state) : state_(std::move(state)) {}

TZipEntryReader::~TZipEntryReader() = default;

int64_t TZipEntryReader::Size() const {
    return state_->recordedSize;
}

// As InflateInto: up to the recorded size, then one byte more asked for, any of which is a fault.
size_t TZipEntryReader::Read(char* to, size_t room) {
    TState& s = *state_;
    if (s.ended || room == 0) return 0;
    const size_t want = static_cast<size_t>(std::min<uint64_t>(room, s.recordedSize - s.total));
    if (!s.deflated) {
        std::memcpy(to, s.data + s.total, want);
        s.total += want;
        s.ended = s.total == s.recordedSize;
        return want;
    }
    if (want == 0) {
        uint8_t extra;
        if (s.z.Read(&extra, 1) != 0) s.failed = true;
        s.ended = true;
        return 0;
    }
    const int32_t n = s.z.Read(to, static_cast<int32_t>(std::min<size_t>(want, 1u << 30)));
    if (n <= 0) {
        s.failed = n < 0;
        s.ended = true;
        return 0;
    }
    s.total += static_cast<uint32_t>(n);
    s.crc = UpdateCrc32(s.crc, to, static_cast<size_t>(n));
    return static_cast<size_t>(n);
}

bool TZipEntryReader::Intact() {
    TState& s = *state_;
    char rest[4096];
    while (Read(rest, sizeof rest) > 0) {
    }
    if (!s.deflated) return true;  // its CRC was checked before the first byte went out
    return !s.failed && s.z.Finished() && s.total == s.recordedSize && s.crc == s.recordedCrc;
}

std::unique_ptr<TZipEntryReader> TUnpackedZip::ReaderOf(const TEntry& e) const {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes_.data()) + e.dataOffset;
    return std::unique_ptr<TZipEntryReader>(new TZipEntryReader(
        std::make_unique<TZipEntryReader::TState>(data, e.compressedSize, e.uncompressedSize, e.crc, e.deflated)));
}

std::unique_ptr<TZipEntryReader> TUnpackedZip::OpenEntry(const std::string& entryPath) const {
    int index;
    if (!Find(entryPath, index)) return nullptr;
    const auto* e = static_cast<const TEntry*>(GetObject(index));
    const auto* data = reinterpret_cast<const uint8_t*>(bytes_.data()) + e->dataOffset;
    if (!e->deflated && UpdateCrc32(0, data, e->compressedSize) != e->crc) return nullptr;
    return ReaderOf(*e);
}

// Through the piece reader, so that an entry extracted whole and one parsed as it is inflated meet one set of
// checks: past the recorded size a single byte more is asked for, any of which is a fault, as is a stream ending
// short of it.
bool TUnpackedZip::InflateInto(const TEntry& e, std::string& out) const {
    constexpr size_t kSlice = 256u << 10;
    const std::unique_ptr<TZipEntryReader> reader = ReaderOf(e);
    for (;;) {
        const size_t at = out.size();
        const size_t want = std::min<size_t>(kSlice, e.uncompressedSize - at);
        if (want == 0) break;
        out.resize(at + want);
        const size_t n = reader->Read(out.data() + at, want);
        out.resize(at + n);
        if (n == 0) break;
    }
    return reader->Intact();
}
