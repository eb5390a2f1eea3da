// Zip archives of the PKWARE format: TZipFile writes an archive entry by entry (deflated or
// stored), ZipFolder packs a folder tree, TUnpackedZip reads a whole archive and extracts entries.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/runtime/Memory.h"
#include "foundation/strings/StringList.h"

class TSafeFileStream;
class TBackgroundDeflater;
class TZipEntryReader;

// Process-wide options of ZipFolder and TZipFile that callers set before zipping.
struct TZipOptions {
    std::string mimetype;        // empty: no "mimetype" entry
    bool storePictures = false;  // ".jpg", ".jpeg" and ".png" entries are stored, not deflated
    // When mappedFrom holds a file's path, the file read is mappedTo's item at the index held as
    // mappedFrom's object; the entry name still comes from the folder. Not owned.
    const TStrings* mappedFrom = nullptr;
    const TStrings* mappedTo = nullptr;
    bool showProgress = true;  // each file zipped reports its progress (foundation/interaction/Progress.h)
    int deflateLevel = 9;      // 1 (fastest) to 9 (smallest)
};
TZipOptions& ZipOptions();

// The zip options as they were, back on every way out of a scope that changes them.
class TZipOptionsScope {
public:
    TZipOptionsScope() : saved_(ZipOptions()) {}
    ~TZipOptionsScope() { ZipOptions() = saved_; }
    TZipOptionsScope(const TZipOptionsScope&) = delete;
    TZipOptionsScope& operator=(const TZipOptionsScope&) = delete;

private:
    TZipOptions saved_;
};

// The in-memory file: the next AddFile of exactly this path takes these bytes instead of the
// disk's, then forgets both. A new one replaces the previous one.
void SetZipMemoryFile(const std::string& path, std::unique_ptr<TMemory> data);
const std::string& ZipMemoryFilePath();

// An entry that never went to disk: its bytes, or their deflated form.
struct TZipReadyEntry {
    std::string name;        // relative to the folder, "/" separated
    std::string_view bytes;  // not owned
    bool deflated = false;   // then crc and size are those of the bytes before deflating
    uint32_t crc = 0;
    int64_t size = 0;
};

class TZipFile : public TObject {
public:
    TZipFile();
    ~TZipFile() override;  // an archive that was not closed is discarded

    // Starts a new archive (written beside fileName, which is replaced only by a successful Close).
    bool Open(const std::string& fileName);
    // Adds one entry; an entry name already used gets " (2)", " (3)", ... before its extension.
    bool AddFile(const std::string& sourcePath, const std::string& entryName);
    // Adds an entry whose data a background deflater has finished (see below); false as AddFile.
    bool AddDeflated(const TBackgroundDeflater& data, const std::string& entryName);
    // Adds an entry of these bytes, deflated or stored as SetStore says; false as AddFile.
    bool AddBytes(std::string_view bytes, const std::string& entryName);
    // Adds a ready entry under entryName: its bytes as AddBytes does, or its deflated data as they are.
    bool AddReady(const TZipReadyEntry& entry, const std::string& entryName);
    // Writes the central directory; false (and no archive) when anything failed.
    bool Close();

    void SetStore(bool store) { store_ = store; }
    bool Store() const { return store_; }
    bool Failed() const { return failed_; }
    int EntryCount() const { return count_; }
    const TStringList& Names() const { return names_; }
    // The file being written until Close: the archive's name or a temporary one beside it.
    std::string WorkingName() const;

private:
    bool WriteEntry(void* source, const std::string_view* bytes, const std::string& name, uint32_t dosDateTime,
                    uint32_t attributes, int64_t sourceSize, const TZipReadyEntry* ready = nullptr);
    bool Added(bool ok, const std::string& name);

    std::string fileName_;
    TStringList names_;  // entry names written so far, sorted for the uniqueness test
    bool store_ = false;
    bool failed_ = false;
    std::unique_ptr<TSafeFileStream> file_;
    TMemory directory_;  // central directory records, one per entry
    int32_t count_ = 0;
};

// Deflates an entry's bytes on a worker thread while the caller is still producing them: each Append
// hands a piece over, Finish waits for the rest. Raw deflate at the zip options' level, as TZipFile's
// own entries. The destructor stops a worker that was not finished.
class TBackgroundDeflater {
public:
    TBackgroundDeflater();
    ~TBackgroundDeflater();
    TBackgroundDeflater(const TBackgroundDeflater&) = delete;
    TBackgroundDeflater& operator=(const TBackgroundDeflater&) = delete;

    void Append(std::string bytes);
    // False when deflating failed; later calls return the same.
    bool Finish();
    // After a successful Finish: the deflated data, the CRC-32 and size of the bytes appended.
    const std::string& Deflated() const;
    uint32_t Crc() const;
    int64_t Size() const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> impl_;
};

// Zips the files of a folder tree under their paths relative to it ("/" separated), after a
// stored "mimetype" entry when ZipOptions().mimetype is set. False: no archive was made.
bool ZipFolder(const std::string& folder, const std::string& archivePath);

// As above, with these entries placed among the folder's files as if they were in it.
bool ZipFolder(const std::string& folder, const std::string& archivePath, const std::vector<TZipReadyEntry>& ready);

// A whole archive in memory. Each string is an entry's path (the base folder, then the entry name
// with "\" separators), its object the entry's record; sorted. Entries whose names could escape the
// base folder (absolute names, drive letters, "..", device names) are left out and counted.
class TUnpackedZip : public TStringList {
public:
    TUnpackedZip(void* fileHandle, const std::string& baseFolder);
    // The archive's bytes given directly (clipboard data, tests).
    TUnpackedZip(std::string archive, const std::string& baseFolder);
    ~TUnpackedZip() override;

    // Writes an entry to targetPath, or to its own path when that is empty (once only). False when
    // there is no such entry or its data is damaged (bad deflate data, wrong size or CRC); a damaged
    // entry leaves no file behind. A file that cannot be created raises EAbort.
    bool ExtractToFile(const std::string& entryPath, const std::string& targetPath = {});
    // The entry's bytes, checked as for a file.
    bool ExtractToMemory(const std::string& entryPath, std::string& out);
    // The size the archive records for an entry (nothing is extracted); -1 when there is no such entry.
    int64_t EntrySize(const std::string& entryPath) const;
    // The entry's bytes a piece at a time, as inflate gives them (see TZipEntryReader); nil when there is no such
    // entry or a stored one fails its CRC. The reader reads from the archive: it must not outlive it.
    std::unique_ptr<TZipEntryReader> OpenEntry(const std::string& entryPath) const;

    // The archive offset of the first damage met while listing, or -1.
    int64_t FaultOffset() const { return faultOffset_; }
    // Entries left out because their names are unsafe.
    int RefusedCount() const { return refused_; }

private:
    struct TEntry {
        size_t dataOffset;
        uint32_t compressedSize;
        uint32_t uncompressedSize;
        uint32_t crc;
        bool deflated;
        bool extracted;
    };
    friend class TZipEntryReader;
    template <class Sink>
    bool Unpack(const TEntry& e, Sink&& sink) const;
    // A deflated entry inflated onto out, checked against its recorded size and CRC.
    bool InflateInto(const TEntry& e, std::string& out) const;
    // The entry read a piece at a time (a stored one's CRC already checked by the caller).
    std::unique_ptr<TZipEntryReader> ReaderOf(const TEntry& e) const;
    void Load(const std::string& baseFolder);
    void Walk(const uint8_t* data, size_t size, const std::string& baseFolder, uint32_t count, uint32_t directoryOffset,
              uint32_t directorySize, std::vector<std::string>& names);
    void NoteFault(int64_t offset);

    std::string bytes_;            // the whole archive
    std::string lastFolder_;       // the folder made for the last extraction
    std::vector<TEntry> entries_;  // fixed once listed: the list's objects point into it
    int64_t faultOffset_ = -1;
    int refused_ = 0;
};

// An entry read a piece at a time, so that a large part can be parsed as it is inflated instead of being held
// whole first. Its bytes are checked as ExtractToMemory checks them, but only once all are read: a caller takes
// nothing it built from them as good before Intact says so. Output never runs past the recorded size.
class TZipEntryReader {
public:
    ~TZipEntryReader();
    TZipEntryReader(const TZipEntryReader&) = delete;
    TZipEntryReader& operator=(const TZipEntryReader&) = delete;

    // Up to room bytes at to; 0 after the last byte or once the data proved damaged.
    size_t Read(char* to, size_t room);
    // Reads whatever is left and says whether the entry ended with its end mark, its recorded size and CRC.
    bool Intact();
    // The size the archive records.
    int64_t Size() const;
    // Read for a caller that takes a function and a context (TXMLChildStream).
    static size_t ReadInto(void* reader, char* to, size_t room) {
        return static_cast<TZipEntryReader*>(reader)->Read(to, room);
    }

private:
    friend class TUnpackedZip;
    struct TState;
    explicit TZipEntryReader(std::unique_ptr<TState> state);
    std::unique_ptr<TState> state_;
};
