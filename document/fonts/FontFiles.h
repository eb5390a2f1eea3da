// What a font holds itself rather than what the font calls report: the characters its Unicode map covers
// (the 'cmap' table) and the index from family name and style to font file of the fonts folder.
// Font bytes are untrusted: every offset, length and count is checked against the data actually there.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/runtime/FunctionRef.h"
#include "foundation/runtime/Invariants.h"
#include "graphics/GdiHandles.h"

class TList;
class TStrings;
class TStringList;

// ---------------------------------------------------------------- covered characters

// Reads count bytes at offset of one font table into out; false unless all of them were there.
using TFontTableRead = FunctionRef<bool(uint32_t offset, uint32_t count, uint8_t* out)>;

// Clears the list and fills it with the character codes (integer items) that the Unicode map of the font
// selected into dc covers, in the order of the map's segments, each code once. found is 1 only when a
// format-4 subtable of the Windows platform was read. A font without a usable map gets 32 to 127 and
// 161 to 255 less 173.
void ReadFontCharRanges(HDC dc, TList& list, uint8_t& found);
// The same over the bytes of a 'cmap' table of tableSize bytes from any source (font files, tests).
void ReadCharRangesFromCmap(TFontTableRead read, uint32_t tableSize, TList& list, uint8_t& found);

// A set of codes 0 to 0xFFFF for tests in constant time.
class TCharCoverage {
public:
    TCharCoverage() : bits_(kWords, 0) {}
    explicit TCharCoverage(const TList& codes);
    // Codes outside 0 to 0xFFFF are never covered.
    bool Covers(int32_t code) const {
        return code >= 0 && code <= 0xFFFF && (bits_[static_cast<uint32_t>(code) >> 6] >> (code & 63) & 1) != 0;
    }
    void Add(int32_t code);
    int Count() const { return count_; }

    const char* BrokenInvariant() const;  // foundation/runtime/Invariants.h

private:
    friend struct TInvariantProbe<TCharCoverage>;
    static constexpr int kWords = 0x10000 / 64;
    std::vector<uint64_t> bits_;  // invariant: kWords words; bit c set <=> code c covered
    int count_ = 0;               // invariant: the number of bits set
};

// ---------------------------------------------------------------- the font-file index

enum TFontFileStyle : int32_t { ffsRegular = 0, ffsBold = 1, ffsItalic = 2, ffsBoldItalic = 3 };

// One font file opened for reading.
class TFontFileReader {
public:
    virtual ~TFontFileReader() = default;
    virtual uint64_t Size() const = 0;
    // count bytes at offset into out; false unless all of them were read.
    virtual bool ReadAt(uint64_t offset, uint32_t count, uint8_t* out) = 0;
};

// Where the index reads its font files from: a folder tree, or in tests a set of files in memory.
class TFontFileSource {
public:
    virtual ~TFontFileSource() = default;
    // Appends the full paths of the files to read, in the order they are read.
    virtual void ListFiles(TStrings& paths) = 0;
    // The file opened for reading (others may read too), or null when it cannot be opened.
    virtual std::unique_ptr<TFontFileReader> Open(const std::string& path) = 0;
};

// Every file under a folder and its subfolders, read with the system's file calls.
class TFolderFontFiles : public TFontFileSource {
public:
    explicit TFolderFontFiles(std::string folder) : folder_(std::move(folder)) {}
    void ListFiles(TStrings& paths) override;
    std::unique_ptr<TFontFileReader> Open(const std::string& path) override;

private:
    std::string folder_;
};

// Appends the index of the system's fonts folder. names: one item per family name and style, text = the
// family name, object = the index of its item in files; sorted by the list's own case rule and marked
// sorted. files: text = the font file's full path, object = the style (TFontFileStyle). Every family
// ends with all four styles: a missing style points to the file of the smallest style present.
void ReadFontFileNames(TStringList& names, TStringList& files);
// The same over any source of font files.
void ReadFontFileNamesFrom(TFontFileSource& source, TStringList& names, TStringList& files);
