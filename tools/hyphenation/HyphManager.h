// The hyphenation manager: "Hyphenation.dat" beside the program (one zlib block of patterns and exception words
// per language, read when the language is first asked for) and the user's own hyphenated words from the
// settings store.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Seam.h"
#include "tools/hyphenation/HyphenationPatterns.h"

class TFileStream;
class TSettingsStorage;

constexpr uint32_t kHyphDataMagic = 0xAA07C3D2;
// A language block that inflates beyond this is not hyphenation data.
constexpr int64_t kMaxHyphBlockSize = 64ll << 20;

class TLangHyphData {
public:
    // Reads the block at offset (size compressed bytes; 0: none) from data, which may be null, and the user's
    // words from store under "Hyphenation\<language>". A block that is cut short, inflates too far or does not
    // hold what it announces leaves the language without data.
    TLangHyphData(int32_t language, TFileStream* data, int64_t offset, int32_t size, TSettingsStorage* store);

    // The break positions of word (the character counts before each break), increasing: the user's word, else
    // an exception word, else the patterns.
    void HyphenateWord(std::string_view word, std::vector<int32_t>& positions) const;
    // Reads a block as the file holds it (tests hand in their own); false when it is not sound.
    bool LoadBlock(const std::string& block);
    // The user's hyphenated words (one per item), replacing the lists.
    void SetUserPatterns(const std::vector<std::string>& patterns);
    // Writes the user's words under "Hyphenation\<language>" of the store's base key.
    void WriteUserWords(TSettingsStorage& store) const;

    int32_t Language = 0;
    THyphPatterns Patterns;
    std::vector<std::pair<std::string, uint32_t>> Exceptions;  // sorted; each word with its break mask
    std::vector<std::string> UserWords;     // without hyphens, sorted ignoring case
    std::vector<std::string> UserPatterns;  // item i belongs to UserWords item i
    bool HasData = false;
    bool UserListChanged = false;
};

// Messages the manager leaves for the main window to show when it is idle: line breaking may ask first, and no
// box may open in the middle of a layout. id: the optional message's id, or -1; the text is complete (an
// optional message's own text when empty). Null: nothing is reported.
struct THyphMessageServices {
    void (*queue)(const std::string& text, bool error, int id) = nullptr;
};

class THyphManager {
public:
    // fileName: the data file (empty: none); loadStore gives the store the user's words are read from, its root
    // at the program's base key (null: no user words are stored).
    THyphManager(const std::string& fileName, TSettingsStorage& (*loadStore)(), bool reportMissing = true);
    ~THyphManager();

    // Never null; a language the file lacks still holds the user's words.
    TLangHyphData& GetLangData(int32_t language);
    // Writes the user's words of the languages whose list changed; everyStored: first loads each language the
    // load store has words for, and writes every language.
    void SaveSettings(TSettingsStorage& store, bool everyStored);

    bool DataOpen = false;
    std::vector<std::unique_ptr<TLangHyphData>> LangData;

private:
    struct TIndexEntry {
        int32_t language, offset, size;
    };
    void ReportUnsupported(int32_t language);
    TSettingsStorage* LoadStore();

    std::unique_ptr<TFileStream> dataFile_;
    std::vector<TIndexEntry> index_;
    TSettingsStorage& (*loadStore_)();
    bool quiet_ = false;
};

// The program's manager, made on first use over ProgramFolder() + "Hyphenation.dat" with the store the program
// set with SetHyphManagerStore; FreeHyphManager ends it. reportMissing: a missing file is reported (not while
// the options are being written).
THyphManager& HyphManager(bool reportMissing = true);
bool HyphManagerCreated();
void SetHyphManagerStore(TSettingsStorage& (*loadStore)());
void FreeHyphManager();
// Hyphenates word in the language through the program's manager: false when the language has neither data nor
// user words (line breaking's question).
bool HyphenateWithManager(int32_t language, std::string_view word, std::vector<int32_t>& positions);
