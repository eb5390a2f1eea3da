// The index of the fonts folder: family names and styles read from the font files themselves.
//
// A file is a single font (an offset table whose version is 00 01 00 00 or "OTTO") or a collection ("ttcf"
// and a list of offset tables). Of each font only the table records, the family-name records of its 'name'
// table with their strings and the style word of its 'head' table are read, never the whole file. Every
// offset, length and count comes from the file and is checked against the file's size before anything is
// read or allocated: a truncated or corrupt font adds nothing, it never reads out of bounds.
//
// After all files are read, the names are sorted and every family is completed to the four styles, a
// missing style pointing to the file of the smallest style the family has, so that a caller asking for
// the bold italic file of a family always finds one.
#include "document/fonts/FontFiles.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "foundation/streams/ByteReader.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/files/FileNames.h"
#include "foundation/List.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/strings/StringList.h"

namespace {

// A table tag: four letters, the first in the most significant byte, as every value of a font file is stored.
constexpr uint32_t Tag(char a, char b, char c, char d) {
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) << 24 | static_cast<uint32_t>(static_cast<uint8_t>(b)) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(c)) << 8 | static_cast<uint8_t>(d);
}

constexpr uint32_t kTrueTypeVersion = 0x00010000;
constexpr uint32_t kCffVersion = Tag('O', 'T', 'T', 'O');
constexpr uint32_t kCollectionTag = Tag('t', 't', 'c', 'f');
constexpr uint32_t kNameTag = Tag('n', 'a', 'm', 'e');
constexpr uint32_t kHeadTag = Tag('h', 'e', 'a', 'd');
constexpr uint16_t kFamilyNameId = 1;
constexpr uint32_t kOffsetTableBytes = 12;
constexpr uint32_t kHeadBytes = 46;
constexpr uint32_t kMacStyleOffset = 44;
// Collections in use hold a few dozen fonts at most; the bound keeps a corrupt count from costing much.
constexpr uint32_t kMaxCollectionFonts = 4096;

enum TPlatform : uint16_t { ptUnicode = 0, ptMacintosh = 1, ptWindows = 3 };
constexpr uint16_t kMacRomanEncoding = 0;
constexpr uint16_t kWindowsSymbolEncoding = 0;
constexpr uint16_t kWindowsBmpEncoding = 1;
constexpr uint16_t kWindowsFullEncoding = 10;

class TWin32FontFile : public TFontFileReader {
public:
    TWin32FontFile(HANDLE handle, uint64_t size) : handle_(handle), size_(size) {}
    ~TWin32FontFile() override { CloseHandle(handle_); }
    TWin32FontFile(const TWin32FontFile&) = delete;
    TWin32FontFile& operator=(const TWin32FontFile&) = delete;

    uint64_t Size() const override { return size_; }
    bool ReadAt(uint64_t offset, uint32_t count, uint8_t* out) override {
        if (offset > size_ || count > size_ - offset) return false;
        if (count == 0) return true;
        OVERLAPPED at = {};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD got = 0;
        return ReadFile(handle_, out, count, &got, &at) && got == count;
    }

private:
    HANDLE handle_;
    uint64_t size_;
};

bool IsFontVersion(uint32_t version) {
    return version == kTrueTypeVersion || version == kCffVersion;
}

// The text exactly in the system's 8-bit code page, cut at its first zero character; empty when the code
// page cannot hold it (a name listed with question marks would name no font).
std::string WideToSystemExact(std::wstring w) {
    const size_t zero = w.find(L'\0');
    if (zero != std::wstring::npos) w.resize(zero);
    if (w.empty()) return {};
    const int n = static_cast<int>(w.size());
    std::string out(static_cast<size_t>(n) * 2, '\0');
    BOOL lossy = FALSE;
    const int written = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, w.data(), n, out.data(),
                                            static_cast<int>(out.size()), nullptr, &lossy);
    if (written <= 0 || lossy) return {};
    out.resize(static_cast<size_t>(written));
    return out;
}

// Names are UTF-16 big-endian on the Unicode and Windows platforms (the symbol encoding included) and Mac
// Roman bytes on the Macintosh platform's Roman encoding; other encodings cannot be read reliably and are
// passed over.
std::string DecodeFamilyName(uint16_t platform, uint16_t encoding, const std::vector<uint8_t>& bytes) {
    std::wstring w;
    const bool windowsUtf16 =
        platform == ptWindows &&
        (encoding == kWindowsSymbolEncoding || encoding == kWindowsBmpEncoding || encoding == kWindowsFullEncoding);
    if (platform == ptUnicode || windowsUtf16) {
        TByteReader r(bytes.data(), bytes.size());
        while (r.Remaining() >= 2) w.push_back(static_cast<wchar_t>(r.U16BE()));
    } else if (platform == ptMacintosh && encoding == kMacRomanEncoding) {
        std::string ansi(bytes.size(), '\0');
        MapBytesByTable(bytes.data(), reinterpret_cast<uint8_t*>(ansi.data()), static_cast<int>(bytes.size()));
        w = CodePageToWide(ansi, 1252);
    } else {
        return {};
    }
    return WideToSystemExact(std::move(w));
}

struct TTableRecord {
    uint32_t tag;
    uint32_t offset;
};

void AddUniqueName(std::vector<std::string>& names, std::string name) {
    if (name.empty()) return;
    for (const std::string& n : names)
        if (SameTextLoc(n, name)) return;
    names.push_back(std::move(name));
}

// The family names of the 'name' table at offset, each once (without regard to case).
std::vector<std::string> ReadFamilyNames(TFontFileReader& file, uint64_t tableOffset) {
    std::vector<std::string> names;
    uint8_t header[6];
    if (!file.ReadAt(tableOffset, 6, header)) return names;
    TByteReader head(header, sizeof header);
    const uint64_t storage = tableOffset + head.U16BEAt(4);
    // The records are read as far as the file holds whole ones, as reading them one by one would.
    const uint64_t recordsAt = tableOffset + 6;
    const uint64_t fit = file.Size() > recordsAt ? (file.Size() - recordsAt) / 12 : 0;
    const uint32_t count = static_cast<uint32_t>(std::min<uint64_t>(head.U16BEAt(2), fit));
    std::vector<uint8_t> records(static_cast<size_t>(count) * 12);
    if (count == 0 || !file.ReadAt(recordsAt, static_cast<uint32_t>(records.size()), records.data())) return names;

    TByteReader r(records.data(), records.size());
    std::vector<uint8_t> text;
    for (uint32_t i = 0; i < count; ++i) {
        const uint16_t platform = r.U16BE();
        const uint16_t encoding = r.U16BE();
        r.Skip(2);  // language
        const uint16_t nameId = r.U16BE();
        const uint16_t length = r.U16BE();
        const uint16_t offset = r.U16BE();
        if (!r.Ok()) break;
        if (nameId != kFamilyNameId || length == 0) continue;
        text.resize(length);
        if (!file.ReadAt(storage + offset, length, text.data())) continue;
        AddUniqueName(names, DecodeFamilyName(platform, encoding, text));
    }
    return names;
}

// Reads one font whose offset table (12 bytes, already read into offsetTable) starts at fontOffset, and
// appends an entry per family name to the lists.
void ReadOneFont(TFontFileReader& file, uint64_t fontOffset, const uint8_t* offsetTable, const std::string& path,
                 TStringList& names, TStringList& files) {
    const uint16_t tableCount = TByteReader(offsetTable, kOffsetTableBytes).U16BEAt(4);
    std::vector<uint8_t> recordBytes(static_cast<size_t>(tableCount) * 16);
    if (!file.ReadAt(fontOffset + 12, static_cast<uint32_t>(recordBytes.size()), recordBytes.data())) return;
    std::vector<TTableRecord> tables(tableCount);
    TByteReader r(recordBytes.data(), recordBytes.size());
    for (TTableRecord& t : tables) {
        t.tag = r.U32BE();
        r.Skip(4);  // checksum
        t.offset = r.U32BE();
        r.Skip(4);  // length: the reads below are bounded by the file instead
    }

    std::vector<std::string> familyNames;
    for (size_t i = tables.size(); i-- > 0;) {
        if (tables[i].tag != kNameTag) continue;
        familyNames = ReadFamilyNames(file, tables[i].offset);
        break;
    }
    if (familyNames.empty()) return;

    bool headRead = false;
    int32_t style = ffsRegular;
    for (size_t i = tables.size(); i-- > 0;) {
        if (tables[i].tag != kHeadTag) continue;
        uint8_t head[kHeadBytes];
        if (!file.ReadAt(tables[i].offset, kHeadBytes, head)) continue;
        style = TByteReader(head, sizeof head).U16BEAt(kMacStyleOffset) & 3;
        headRead = true;
    }
    if (!headRead) return;

    for (size_t i = familyNames.size(); i-- > 0;) {
        names.AddObject(familyNames[i], TList::FromInt(files.Count()));
        files.AddObject(path, TList::FromInt(style));
    }
}

void ReadFontFile(TFontFileReader& file, const std::string& path, TStringList& names, TStringList& files) {
    uint8_t offsetTable[kOffsetTableBytes];
    if (!file.ReadAt(0, kOffsetTableBytes, offsetTable)) return;
    TByteReader first(offsetTable, sizeof offsetTable);
    const uint32_t signature = first.U32BEAt(0);
    if (IsFontVersion(signature)) return ReadOneFont(file, 0, offsetTable, path, names, files);
    if (signature != kCollectionTag) return;

    const uint32_t fontCount = first.U32BEAt(8);
    if (fontCount > kMaxCollectionFonts) return;
    std::vector<uint8_t> header(12 + 4 * static_cast<size_t>(fontCount));
    if (!file.ReadAt(0, static_cast<uint32_t>(header.size()), header.data())) return;
    TByteReader offsets(header.data(), header.size());
    for (uint32_t i = 0; i < fontCount; ++i) {
        const uint32_t fontOffset = offsets.U32BEAt(12 + 4 * static_cast<size_t>(i));
        if (!file.ReadAt(fontOffset, kOffsetTableBytes, offsetTable) ||
            !IsFontVersion(TByteReader(offsetTable, sizeof offsetTable).U32BEAt(0)))
            continue;
        ReadOneFont(file, fontOffset, offsetTable, path, names, files);
    }
}

int32_t ObjectInt(const TStrings& list, int i) {
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(list.GetObject(i)));
}

// Gives every family (a run of names equal without regard to case) entries for all four styles.
void CompleteStyles(TStringList& names, TStringList& files) {
    int last = names.Count() - 1;
    while (last >= 0) {
        int first = last;
        while (first > 0 && SameTextLoc(names[first - 1], names[first])) --first;
        int present = 0;
        int chosenFile = -1;
        int32_t chosenStyle = 4;
        for (int i = first; i <= last; ++i) {
            const int32_t file = ObjectInt(names, i);
            if (file < 0 || file >= files.Count()) continue;
            const int32_t style = ObjectInt(files, file) & 3;
            present |= 1 << style;
            if (style < chosenStyle) {
                chosenStyle = style;
                chosenFile = file;
            }
        }
        if (chosenFile >= 0) {
            const std::string name = names[last];
            const std::string path = files[chosenFile];
            int insertAt = last + 1;
            for (int32_t style = ffsRegular; style <= ffsBoldItalic; ++style) {
                if (present & 1 << style) continue;
                names.InsertObject(insertAt++, name, TList::FromInt(files.Count()));
                files.AddObject(path, TList::FromInt(style));
            }
        }
        last = first - 1;
    }
}

}  // namespace

void TFolderFontFiles::ListFiles(TStrings& paths) {
    if (!folder_.empty()) ListFilesInTree(folder_, "*.*", paths, false);
}

std::unique_ptr<TFontFileReader> TFolderFontFiles::Open(const std::string& path) {
    HANDLE h = CreateFileW(WideFileName(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(h, &size) || size.QuadPart < 0) {
        CloseHandle(h);
        return nullptr;
    }
    return std::make_unique<TWin32FontFile>(h, static_cast<uint64_t>(size.QuadPart));
}

void ReadFontFileNamesFrom(TFontFileSource& source, TStringList& names, TStringList& files) {
    TStringList paths;
    source.ListFiles(paths);
    for (int i = 0; i < paths.Count(); ++i) {
        std::unique_ptr<TFontFileReader> file = source.Open(paths[i]);
        if (file) ReadFontFile(*file, paths[i], names, files);
    }
    names.Sort();
    CompleteStyles(names, files);
    names.SetSorted(true);
}

void ReadFontFileNames(TStringList& names, TStringList& files) {
    TFolderFontFiles folder(GetShellFolder(kShellFolderFonts));
    ReadFontFileNamesFrom(folder, names, files);
}
