// Font data built in test code: 'cmap' tables, 'name' and 'head' tables, single fonts and collections, and a
// set of font files in memory, for the font readers' tests (well-formed, truncated and corrupt).
#pragma once
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/fonts/FontFiles.h"
#include "foundation/strings/StringList.h"

namespace fontfix {

using Bytes = std::vector<uint8_t>;

inline void PutU16(Bytes& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}
inline void PutU32(Bytes& b, uint32_t v) {
    PutU16(b, static_cast<uint16_t>(v >> 16));
    PutU16(b, static_cast<uint16_t>(v));
}
inline void PatchU32(Bytes& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v >> 24);
    b[at + 1] = static_cast<uint8_t>(v >> 16);
    b[at + 2] = static_cast<uint8_t>(v >> 8);
    b[at + 3] = static_cast<uint8_t>(v);
}
inline void PutTag(Bytes& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

// ---------------------------------------------------------------- 'cmap'

struct Segment {
    uint16_t start;
    uint16_t end;
};

// A format-4 subtable of the segments as given (the closing 0xFFFF segment is not added).
inline Bytes Format4(const std::vector<Segment>& segments) {
    Bytes b;
    const auto segX2 = static_cast<uint16_t>(segments.size() * 2);
    PutU16(b, 4);                                      // format
    PutU16(b, static_cast<uint16_t>(16 + 4 * segX2));  // length
    PutU16(b, 0);                                      // language
    PutU16(b, segX2);
    PutU16(b, 0);  // search range, entry selector, range shift: not read
    PutU16(b, 0);
    PutU16(b, 0);
    for (const Segment& s : segments) PutU16(b, s.end);
    PutU16(b, 0);  // reserved
    for (const Segment& s : segments) PutU16(b, s.start);
    for (size_t i = 0; i < segments.size(); ++i) PutU16(b, 1);  // id deltas
    for (size_t i = 0; i < segments.size(); ++i) PutU16(b, 0);  // id range offsets
    return b;
}

// A subtable of another format (6: trimmed table), enough to carry its format number.
inline Bytes Format6() {
    Bytes b;
    PutU16(b, 6);
    PutU16(b, 10);
    PutU16(b, 0);
    PutU16(b, 0x41);
    PutU16(b, 0);
    return b;
}

struct Encoding {
    uint16_t platform;
    uint16_t encoding;
    Bytes subtable;
};

inline Bytes Cmap(const std::vector<Encoding>& encodings) {
    Bytes b;
    PutU16(b, 0);
    PutU16(b, static_cast<uint16_t>(encodings.size()));
    std::vector<size_t> offsetAt;
    for (const Encoding& e : encodings) {
        PutU16(b, e.platform);
        PutU16(b, e.encoding);
        offsetAt.push_back(b.size());
        PutU32(b, 0);
    }
    for (size_t i = 0; i < encodings.size(); ++i) {
        PatchU32(b, offsetAt[i], static_cast<uint32_t>(b.size()));
        b.insert(b.end(), encodings[i].subtable.begin(), encodings[i].subtable.end());
    }
    return b;
}

// ---------------------------------------------------------------- 'name', 'head', fonts and collections

struct NameRecord {
    uint16_t platform;
    uint16_t encoding;
    uint16_t language;
    uint16_t nameId;
    Bytes text;
};

inline Bytes Utf16BE(const std::wstring& s) {
    Bytes b;
    for (wchar_t c : s) PutU16(b, static_cast<uint16_t>(c));
    return b;
}
inline NameRecord WindowsName(const std::wstring& family, uint16_t encoding = 1, uint16_t nameId = 1) {
    return {3, encoding, 0x409, nameId, Utf16BE(family)};
}
inline NameRecord MacName(const std::string& family, uint16_t encoding = 0) {
    return {1, encoding, 0, 1, Bytes(family.begin(), family.end())};
}

// Strings are stored in record order; the first one therefore lies at string offset 0.
inline Bytes NameTable(const std::vector<NameRecord>& records) {
    Bytes b;
    PutU16(b, 0);
    PutU16(b, static_cast<uint16_t>(records.size()));
    PutU16(b, static_cast<uint16_t>(6 + 12 * records.size()));
    Bytes storage;
    for (const NameRecord& r : records) {
        PutU16(b, r.platform);
        PutU16(b, r.encoding);
        PutU16(b, r.language);
        PutU16(b, r.nameId);
        PutU16(b, static_cast<uint16_t>(r.text.size()));
        PutU16(b, static_cast<uint16_t>(storage.size()));
        storage.insert(storage.end(), r.text.begin(), r.text.end());
    }
    b.insert(b.end(), storage.begin(), storage.end());
    return b;
}

inline Bytes HeadTable(uint16_t macStyle) {
    Bytes b(54, 0);
    b[1] = 1;  // version 1.0
    b[44] = static_cast<uint8_t>(macStyle >> 8);
    b[45] = static_cast<uint8_t>(macStyle);
    return b;
}

struct Table {
    std::string tag;
    Bytes data;
};

// One font whose offset table will lie at base in its file (table offsets count from the file's start).
inline Bytes Sfnt(const std::vector<Table>& tables, uint32_t base = 0, uint32_t version = 0x00010000) {
    Bytes b;
    PutU32(b, version);
    PutU16(b, static_cast<uint16_t>(tables.size()));
    PutU16(b, 0);
    PutU16(b, 0);
    PutU16(b, 0);
    std::vector<size_t> offsetAt;
    for (const Table& t : tables) {
        PutTag(b, t.tag.c_str());
        PutU32(b, 0);  // checksum
        offsetAt.push_back(b.size());
        PutU32(b, 0);
        PutU32(b, static_cast<uint32_t>(t.data.size()));
    }
    for (size_t i = 0; i < tables.size(); ++i) {
        while (b.size() % 4) b.push_back(0);
        PatchU32(b, offsetAt[i], static_cast<uint32_t>(base + b.size()));
        b.insert(b.end(), tables[i].data.begin(), tables[i].data.end());
    }
    return b;
}

// A font with the family names given and a style (bit 0 bold, bit 1 italic).
inline Bytes Font(const std::vector<NameRecord>& names, uint16_t macStyle, uint32_t base = 0) {
    return Sfnt({{"head", HeadTable(macStyle)}, {"name", NameTable(names)}}, base);
}
inline Bytes Font(const std::wstring& family, uint16_t macStyle, uint32_t base = 0) {
    return Font(std::vector<NameRecord>{WindowsName(family)}, macStyle, base);
}

// A collection of fonts, each given as (names, style).
inline Bytes Collection(const std::vector<std::pair<std::wstring, uint16_t>>& fonts) {
    Bytes b;
    PutTag(b, "ttcf");
    PutU32(b, 0x00010000);
    PutU32(b, static_cast<uint32_t>(fonts.size()));
    const size_t offsetsAt = b.size();
    for (size_t i = 0; i < fonts.size(); ++i) PutU32(b, 0);
    for (size_t i = 0; i < fonts.size(); ++i) {
        while (b.size() % 4) b.push_back(0);
        const auto base = static_cast<uint32_t>(b.size());
        PatchU32(b, offsetsAt + 4 * i, base);
        const Bytes font = Font(fonts[i].first, fonts[i].second, base);
        b.insert(b.end(), font.begin(), font.end());
    }
    return b;
}

// ---------------------------------------------------------------- files in memory

class MemoryFontFile : public TFontFileReader {
public:
    explicit MemoryFontFile(const Bytes& data) : data_(data) {}
    uint64_t Size() const override { return data_.size(); }
    bool ReadAt(uint64_t offset, uint32_t count, uint8_t* out) override {
        if (offset > data_.size() || count > data_.size() - offset) return false;
        if (count) std::memcpy(out, data_.data() + offset, count);
        return true;
    }

private:
    const Bytes& data_;
};

// Files listed in the order they were added; a path without data cannot be opened.
class MemoryFontFiles : public TFontFileSource {
public:
    void Add(const std::string& path, Bytes data) { files_.emplace_back(path, std::move(data)); }
    void AddUnreadable(const std::string& path) { unreadable_.push_back(path); }
    void ListFiles(TStrings& paths) override {
        for (const auto& f : files_) paths.Add(f.first);
        for (const auto& p : unreadable_) paths.Add(p);
    }
    std::unique_ptr<TFontFileReader> Open(const std::string& path) override {
        for (const auto& f : files_)
            if (f.first == path) return std::make_unique<MemoryFontFile>(f.second);
        return nullptr;
    }

private:
    std::vector<std::pair<std::string, Bytes>> files_;
    std::vector<std::string> unreadable_;
};

// The index as "name:path:style" items in list order.
inline std::vector<std::string> Describe(const TStringList& names, const TStringList& files) {
    std::vector<std::string> out;
    for (int i = 0; i < names.Count(); ++i) {
        const auto file = static_cast<int>(reinterpret_cast<intptr_t>(names.GetObject(i)));
        const auto style = static_cast<int>(reinterpret_cast<intptr_t>(files.GetObject(file)));
        out.push_back(names[i] + ":" + files[file] + ":" + std::to_string(style));
    }
    return out;
}

}  // namespace fontfix
