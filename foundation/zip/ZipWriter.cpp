// Writing Zip archives. Each entry has its local header written first with the CRC and sizes
// still zero; they are filled in when the entry ends, so no data descriptor is needed and the
// archive is written in one pass. Archives stay within the limits of the classic format
// (65,535 entries, 4 GB): an entry that would pass them fails instead of writing a broken archive.
#include <windows.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "foundation/interaction/AskUser.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/zip/Crc32.h"
#include "foundation/runtime/Errors.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/numbers/Format.h"
#include "foundation/interaction/InterfaceText.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/interaction/Progress.h"
#include "foundation/streams/SafeFileStream.h"
#include "foundation/zip/Zip.h"
#include "foundation/zip/ZipSignatures.h"
#include "foundation/zip/ZipRawDeflater.h"

namespace {

// Size of the output buffer between zlib and the file, of each read from a source file and of each
// write of ready data. It is an int because it goes into zlib's avail_out and the int32_t counts
// of WriteBuffer.
constexpr int kPieceSize = 16384;
constexpr size_t kMemoryPiece = size_t{1} << 20;
// The end record holds the entry count in 16 bits, so entry 65,536 is refused before any of it is
// written.
constexpr int kMaxEntries = 0xFFFF;
constexpr int64_t kMaxOffset = 0xFFFFFFFF;

TZipOptions gOptions;

// A single slot: setting another file replaces the one waiting here, and AddFile empties it when
// it meets the path.
struct TMemoryFile {
    std::string path;
    std::unique_ptr<TMemory> data;
} gMemoryFile;

// Low byte first, as zip records need on any machine; bits above the 16th are dropped, so callers
// check ranges beforehand.
void Put16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// Low half first: 0x04034B50 is laid down as 50 4B 03 04.
void Put32(uint8_t* p, uint32_t v) {
    Put16(p, v & 0xFFFF);
    Put16(p + 2, v >> 16);
}

// Closes the file on each way out of AddFile. It cannot be copied, since two owners would close
// the same handle twice. The empty value is INVALID_HANDLE_VALUE, which is what CreateFileW
// returns on failure, not null.
class THandle {
public:
    explicit THandle(HANDLE h) : h_(h) {}
    ~THandle() {
        if (Valid()) CloseHandle(h_);
    }
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;
    bool Valid() const { return h_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return h_; }

private:
    HANDLE h_;
};

// Names are stored in the OEM code page, as the classic format expects without the Unicode flag.
std::string ToOem(const std::string& name) {
    std::string out(name.size(), '\0');
    if (!name.empty()) CharToOemBuffA(name.data(), out.data(), static_cast<DWORD>(name.size()));
    return out;
}

// The extension with its dot, taken from the last path part only.
size_t ExtensionStart(const std::string& name) {
    // Without a dot in the last part the result is the name's length, so the extension is empty:
    // "a.b/c" gives 5. In "_rels/.rels" the dot follows the separator directly and the whole last
    // part counts as extension.
    const size_t dot = name.rfind('.');
    const size_t sep = name.find_last_of("/\\");
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return name.size();
    return dot;
}

// Returns the name itself if it is free, else numbers it from 2 ahead of the extension: a second
// "a.txt" becomes "a (2).txt", a third "a (3).txt". The name is not reserved here; Added records
// it once the entry is written.
std::string UniqueEntryName(const TStringList& names, const std::string& name) {
    int index;
    if (!names.Find(name, index)) return name;
    const size_t ext = ExtensionStart(name);
    const std::string base = name.substr(0, ext), extension = name.substr(ext);
    for (int n = 2;; ++n) {
        std::string candidate = Format("%s (%d)%s", {base, n, extension});
        if (!names.Find(candidate, index)) return candidate;
    }
}

// The date goes in the high word and the time in the low one, so that Put32 at offset 10 of the
// local header puts the time first and the date after it. The file's last write time is used, in
// local time; without a file, or if DOS format cannot hold that time, the current time takes its
// place.
uint32_t DosDateTimeOf(HANDLE file) {
    FILETIME utc, local;
    WORD date = 0, time = 0;
    if (file != INVALID_HANDLE_VALUE && GetFileTime(file, nullptr, nullptr, &utc) &&
        FileTimeToLocalFileTime(&utc, &local) && FileTimeToDosDateTime(&local, &date, &time))
        return static_cast<uint32_t>(date) << 16 | time;
    SYSTEMTIME now;
    GetLocalTime(&now);
    if (SystemTimeToFileTime(&now, &local) && FileTimeToDosDateTime(&local, &date, &time))
        return static_cast<uint32_t>(date) << 16 | time;
    // The date word 0x0021 is year 0 (1980), month 1, day 1. An all-zero date would have month 0
    // and day 0.
    return 0x00210000;  // 1980-01-01
}

bool IsPictureName(const std::string& name) {
    const std::string ext = name.substr(ExtensionStart(name));
    return SameTextLoc(ext, ".jpg") || SameTextLoc(ext, ".jpeg") || SameTextLoc(ext, ".png");
}

}  // namespace

// The caller gets the shared options themselves, not a copy. TRawDeflater reads the level when it
// is built, once for each entry deflated here, so a change takes effect from the next entry.
TZipOptions& ZipOptions() {
    return gOptions;
}

void SetZipMemoryFile(const std::string& path, std::unique_ptr<TMemory> data) {
    gMemoryFile.path = path;
    gMemoryFile.data = std::move(data);
}

const std::string& ZipMemoryFilePath() {
    return gMemoryFile.path;
}

// ---------------------------------------------------------------- TZipFile

TZipFile::TZipFile() {
    // UniqueEntryName looks names up with Find, for which the list is kept sorted.
    names_.SetSorted(true);
}

TZipFile::~TZipFile() = default;

bool TZipFile::Open(const std::string& fileName) {
    // Lets go of an archive still open from before, unfinished or not, ahead of creating the new
    // one, so the same path can be opened again.
    file_.reset();
    fileName_ = fileName;
    names_.Clear();
    directory_.Clear();
    count_ = 0;
    failed_ = false;
    try {
        file_ = std::make_unique<TSafeFileStream>(fileName);
    } catch (const EAbort&) {
        return false;
    }
    return true;
}

// Adds one file from disk, or from the memory slot if its path equals sourcePath exactly. A
// failure marks the whole archive as failed, so Close will not commit it.
bool TZipFile::AddFile(const std::string& sourcePath, const std::string& entryName) {
    if (!file_) return false;
    const bool fromMemory = !gMemoryFile.path.empty() && gMemoryFile.path == sourcePath && gMemoryFile.data;
    THandle source(CreateFileW(WideFileName(sourcePath).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    // A memory file need not exist on disk. If it does, the handle still supplies its date; if
    // not, DosDateTimeOf falls back to the current time.
    if (!source.Valid() && !fromMemory) {
        MsgBoxErrorFmt(txt::kCannotOpenFile, sourcePath);
        failed_ = true;
        return false;
    }
    const uint32_t dosDateTime = DosDateTimeOf(source.Get());
    DWORD attributes = GetFileAttributesW(WideFileName(sourcePath).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) attributes = FILE_ATTRIBUTE_ARCHIVE;
    LARGE_INTEGER size{};
    if (source.Valid()) GetFileSizeEx(source.Get(), &size);

    std::unique_ptr<TMemory> memory;
    std::string_view bytes;
    if (fromMemory) {
        // Takes the bytes out of the slot, so they serve one entry only: a later AddFile of the
        // same path reads the disk. The local pointer must outlive WriteEntry, because the view
        // made below points into its memory.
        memory = std::move(gMemoryFile.data);
        gMemoryFile.path.clear();
        bytes = std::string_view(reinterpret_cast<const char*>(memory->Data()), static_cast<size_t>(memory->Length()));
    }
    const std::string name = UniqueEntryName(names_, entryName);
    bool ok = count_ < kMaxEntries;
    if (ok) {
        try {
            // Just one of source and bytes is set, and that choice selects the branch in
            // WriteEntry. The size passed last only scales the progress display; the sizes
            // recorded are counted from the data itself.
            ok = WriteEntry(memory ? nullptr : source.Get(), memory ? &bytes : nullptr, name, dosDateTime, attributes,
                            memory ? memory->Length() : size.QuadPart);
        } catch (const EAbort&) {
            ok = false;
        }
    }
    return Added(ok, name);
}

// The common end of the Add methods. Name and count change only after a complete entry, which
// keeps count_ equal to the number of records in directory_. After a failure part of an entry may
// already be in the file, so failed_ stays set until the next Open.
bool TZipFile::Added(bool ok, const std::string& name) {
    if (!ok) {
        failed_ = true;
        return false;
    }
    names_.Add(name);
    ++count_;
    return true;
}

bool TZipFile::AddDeflated(const TBackgroundDeflater& data, const std::string& entryName) {
    return AddReady({entryName, data.Deflated(), true, data.Crc(), data.Size()}, entryName);
}

// Writes data deflated beforehand without touching it, even while store_ is set. An entry not
// marked deflated goes through AddBytes instead and is deflated there unless store_ is set. The
// archive name comes from entryName, not from the entry's own name.
bool TZipFile::AddReady(const TZipReadyEntry& entry, const std::string& entryName) {
    if (!entry.deflated) return AddBytes(entry.bytes, entryName);
    if (!file_) return false;
    const std::string name = UniqueEntryName(names_, entryName);
    bool ok = count_ < kMaxEntries;
    if (ok) {
        try {
            ok = WriteEntry(nullptr, nullptr, name, DosDateTimeOf(INVALID_HANDLE_VALUE), FILE_ATTRIBUTE_ARCHIVE,
                            entry.size, &entry);
        } catch (const EAbort&) {
            ok = false;
        }
    }
    return Added(ok, name);
}

bool TZipFile::AddBytes(std::string_view bytes, const std::string& entryName) {
    if (!file_) return false;
    const std::string name = UniqueEntryName(names_, entryName);
    // Bytes too long for the 32-bit size field are refused before a header is written. Empty bytes
    // are accepted and give an entry of size 0, which TUnpackedZip leaves out of its list.
    bool ok = count_ < kMaxEntries && bytes.size() <= static_cast<size_t>(kMaxOffset);
    if (ok) {
        try {
            ok = WriteEntry(nullptr, &bytes, name, DosDateTimeOf(INVALID_HANDLE_VALUE), FILE_ATTRIBUTE_ARCHIVE,
                            static_cast<int64_t>(bytes.size()));
        } catch (const EAbort&) {
            ok = false;
        }
    }
    return Added(ok, name);
}

// Local header, data, then the final CRC and sizes patched into the local header and appended to
// the central directory.
bool TZipFile::WriteEntry(void* source, const std::string_view* bytes, const std::string& name, uint32_t dosDateTime,
                          uint32_t attributes, int64_t sourceSize, const TZipReadyEntry* ready) {
    const std::string oemName = ToOem(name);
    // The name length field has 16 bits; the test comes before the first write.
    if (oemName.size() > 0xFFFF) return false;
    const int64_t headerOffset = file_->CurrentPosition();
    if (headerOffset < 0 || headerOffset > kMaxOffset) return false;
    const bool deflated = ready || !store_;

    uint8_t header[30] = {};
    // Bytes 14 to 25, for CRC, compressed size and uncompressed size, stay zero until the data has
    // been written; 28 and 29 stay zero because there is no extra field.
    Put32(header, kLocalHeaderSignature);
    Put16(header + 4, 20);
    Put16(header + 6, deflated ? 2 : 0);
    Put16(header + 8, deflated ? 8 : 0);
    Put32(header + 10, dosDateTime);
    Put16(header + 26, static_cast<uint32_t>(oemName.size()));
    file_->WriteBuffer(header, sizeof header);
    file_->WriteBuffer(oemName.data(), static_cast<int32_t>(oemName.size()));

    uint32_t crc = 0;
    int64_t uncompressed = 0, compressed = 0;
    std::unique_ptr<TRawDeflater> deflater;
    std::unique_ptr<uint8_t[]> out;
    if (deflated && !ready) {
        deflater = std::make_unique<TRawDeflater>();
        out.reset(new uint8_t[kPieceSize]);
        deflater->Stream().next_out = out.get();
        deflater->Stream().avail_out = kPieceSize;
    }
    // Writes what the buffer holds, be it full, partly filled or empty, and hands all of it back
    // to zlib. The compressed size is counted here.
    auto flushOut = [&] {
        z_stream& s = deflater->Stream();
        const int32_t n = kPieceSize - static_cast<int32_t>(s.avail_out);
        file_->WriteBuffer(out.get(), n);
        compressed += n;
        s.next_out = out.get();
        s.avail_out = kPieceSize;
    };
    // Takes the CRC and the length of the bytes before compression, as the format records them,
    // then stores or deflates them. On return all the input is consumed, so the caller may reuse
    // its buffer, though zlib may still hold output back until the finish.
    auto feed = [&](const uint8_t* p, int32_t n) {
        crc = UpdateCrc32(crc, p, static_cast<size_t>(n));
        uncompressed += n;
        if (!deflated) {
            file_->WriteBuffer(p, n);
            compressed += n;
            return;
        }
        z_stream& s = deflater->Stream();
        // zlib declares next_in without const but does not write through it.
        s.next_in = const_cast<uint8_t*>(p);
        s.avail_in = static_cast<uInt>(n);
        while (s.avail_in > 0) {
            if (deflate(&s, Z_NO_FLUSH) == Z_STREAM_ERROR) Abort();
            // Emptying a full buffer at once means that each deflate call, the finishing ones
            // included, starts with room for output and can make progress.
            if (s.avail_out == 0) flushOut();
        }
    };

    if (ready) {
        const std::string_view data = ready->bytes;
        // 40,000 bytes go out as 16,384, 16,384 and 7,232. CRC and size are taken from the entry
        // as given, not computed again.
        for (size_t at = 0; at < data.size(); at += kPieceSize) {
            const size_t n = std::min(data.size() - at, static_cast<size_t>(kPieceSize));
            file_->WriteBuffer(data.data() + at, static_cast<int32_t>(n));
        }
        compressed = static_cast<int64_t>(data.size());
        uncompressed = ready->size;
        crc = ready->crc;
    } else if (bytes) {
        // The pieces keep each count within int32_t and zlib's uInt, however long the view is.
        for (size_t at = 0; at < bytes->size(); at += kMemoryPiece) {
            const size_t n = std::min(bytes->size() - at, kMemoryPiece);
            feed(reinterpret_cast<const uint8_t*>(bytes->data()) + at, static_cast<int32_t>(n));
        }
    } else {
        const bool show = gOptions.showProgress;
        TProgressScope progress(sourceSize,
                                show ? Format(txt::kZippingFile, {AbbreviateProgressPath(name)}) : std::string(), show);
        std::unique_ptr<uint8_t[]> piece(new uint8_t[kPieceSize]);
        for (;;) {
            DWORD got = 0;
            // Returning here leaves a header and some data in the file; Added then sets failed_,
            // and the archive is never committed.
            if (!ReadFile(source, piece.get(), kPieceSize, &got, nullptr)) return false;
            if (got == 0) break;
            feed(piece.get(), static_cast<int32_t>(got));
            // Checked after each piece, on the bytes really read, so a source that is too long or
            // still growing stops soon after 4 GB instead of being read to its end.
            if (uncompressed > kMaxOffset) return false;
            progress.Position(uncompressed);
        }
    }
    if (deflater) {
        z_stream& s = deflater->Stream();
        // Z_FINISH is repeated while zlib has more to give than the buffer holds. With 10 bytes of
        // room left, the first call fills them and returns Z_OK, a full piece is written, and the
        // next call goes on. The flush after the loop writes the last, usually partial, piece.
        for (;;) {
            const int r = deflate(&s, Z_FINISH);
            if (r == Z_STREAM_END) break;
            if (r < 0) Abort();
            flushOut();
        }
        flushOut();
    }
    const int64_t end = file_->CurrentPosition();
    // Once this has passed, the casts to 32 bits below lose nothing. The end is tested too, since
    // a small entry can still cross the limit when it starts close to it.
    if (uncompressed > kMaxOffset || compressed > kMaxOffset || end > kMaxOffset) return false;

    uint8_t sizes[12];
    Put32(sizes, crc);
    Put32(sizes + 4, static_cast<uint32_t>(compressed));
    Put32(sizes + 8, static_cast<uint32_t>(uncompressed));
    // The three fields stand in the same order in both headers, at 14 here and at 16 in the
    // central record, so one array fills both. Moving back to the end matters: the next entry, or
    // the directory, is written at the current position.
    file_->MoveTo(headerOffset + 14);
    file_->WriteBuffer(sizes, sizeof sizes);
    file_->MoveTo(end);

    uint8_t record[46] = {};
    Put32(record, kCentralSignature);
    Put16(record + 4, 20);  // made by: version 2.0, MS-DOS attributes
    Put16(record + 6, 20);
    std::memcpy(record + 8, header + 6, 8);  // flags, method, time, date
    std::memcpy(record + 16, sizes, sizeof sizes);
    Put16(record + 28, static_cast<uint32_t>(oemName.size()));
    Put32(record + 38, attributes);
    Put32(record + 42, static_cast<uint32_t>(headerOffset));
    // Records gather in memory until Close, and only for entries that got this far.
    directory_.AppendBuffer(record, sizeof record);
    directory_.AppendString(oemName);
    return true;
}

std::string TZipFile::WorkingName() const {
    return file_ ? file_->WorkingName() : std::string();
}

// Writes the directory and the end record behind the last entry and commits, unless an entry has
// failed since Open. Either way the file is released, so further Add calls return false until the
// next Open.
bool TZipFile::Close() {
    if (!file_) return false;
    bool ok = !failed_;
    if (ok) {
        try {
            const int64_t directoryOffset = file_->CurrentPosition();
            // The directory's offset and size are 32-bit fields as well.
            if (directoryOffset < 0 || directoryOffset + directory_.Length() > kMaxOffset) Abort();
            file_->WriteBuffer(directory_.Data(), directory_.Length());
            uint8_t end[22] = {};
            Put32(end, kEndSignature);
            // The count appears twice, for this disk and for the whole archive; IsEndRecord in the
            // reader rejects a record in which they differ.
            Put16(end + 8, static_cast<uint32_t>(count_));
            Put16(end + 10, static_cast<uint32_t>(count_));
            Put32(end + 12, static_cast<uint32_t>(directory_.Length()));
            Put32(end + 16, static_cast<uint32_t>(directoryOffset));
            file_->WriteBuffer(end, sizeof end);
            file_->Commit();
        } catch (const EAbort&) {
            ok = false;
        }
    }
    file_.reset();  // an uncommitted archive is deleted here
    return ok;
}

// ---------------------------------------------------------------- ZipFolder

namespace {

// The object beside a path in mappedFrom is no pointer but an index into mappedTo: with 3 beside
// it, the content is read from mappedTo's item 3. A path that is not listed, or whose index is out
// of range, is read from where it stands. The entry name still comes from the original path.
std::string SourceFor(const std::string& path) {
    if (!gOptions.mappedFrom || !gOptions.mappedTo) return path;
    const int i = gOptions.mappedFrom->IndexOf(path);
    if (i < 0) return path;
    const auto j = static_cast<int>(reinterpret_cast<intptr_t>(gOptions.mappedFrom->GetObject(i)));
    return j >= 0 && j < gOptions.mappedTo->Count() ? gOptions.mappedTo->Get(j) : path;
}

// Stored and written ahead of the folder's files, as packages such as EPUB and OpenDocument
// require of this entry. Store mode is switched off again so that what follows is deflated.
bool AddMimetype(TZipFile& zip) {
    zip.SetStore(true);
    const bool ok = zip.AddBytes(gOptions.mimetype, "mimetype");
    zip.SetStore(false);
    return ok;
}

}  // namespace

bool ZipFolder(const std::string& folder, const std::string& archivePath) {
    return ZipFolder(folder, archivePath, {});
}

// Any early return destroys zip without a commit, so the archive appears whole or not at all.
bool ZipFolder(const std::string& folder, const std::string& archivePath, const std::vector<TZipReadyEntry>& ready) {
    TZipFile zip;
    if (!zip.Open(archivePath)) return false;
    if (!gOptions.mimetype.empty() && !AddMimetype(zip)) return false;
    std::string dir = folder;
    // With the closing separator counted in dir.size(), the cut below leaves no leading one: for
    // "C:\a\", the path "C:\a\b\c.txt" becomes "b\c.txt" and then "b/c.txt".
    AddTrailingBackslash(dir);
    TStringList files;
    ListFilesInTree(dir, "*.*", files, false);
    // The ready entries sort among the files under the paths they would have had; each carries its number + 1.
    for (size_t i = 0; i < ready.size(); ++i) {
        std::string path = dir + ready[i].name;
        std::replace(path.begin(), path.end(), '/', '\\');
        files.AddObject(path, reinterpret_cast<void*>(static_cast<intptr_t>(i + 1)));
    }
    files.Sort();
    for (int i = 0; i < files.Count(); ++i) {
        const std::string& path = files[i];
        // Open has already created the working file, so the listing can contain it when the
        // archive lies inside the folder.
        if (SameTextLoc(path, zip.WorkingName())) continue;  // an archive made inside its own folder
        std::string name = path.substr(std::min(dir.size(), path.size()));
        std::replace(name.begin(), name.end(), '\\', '/');
        bool ok;
        // A file from the listing carries no number and reads as 0, which is why the ready entries
        // count from 1.
        if (const auto index = reinterpret_cast<intptr_t>(files.GetObject(i)); index > 0) {
            ok = zip.AddReady(ready[static_cast<size_t>(index - 1)], name);
        } else {
            zip.SetStore(gOptions.storePictures && IsPictureName(name));
            ok = zip.AddFile(SourceFor(path), name);
            zip.SetStore(false);
        }
        if (!ok) return false;  // the archive is discarded with zip
    }
    return zip.Close();
}
