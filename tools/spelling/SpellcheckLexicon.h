// A spellchecker's word collection: a compressed word block (".zlx", or the empty placeholder that routes lookups
// to Hunspell) or a word list (a user dictionary, a text lexicon, or one of the fileless lists of a spellchecker).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/strings/StringList.h"

using LCID32 = uint32_t;

constexpr uint32_t kLexiconMagic = 0xBFE54C02;
constexpr int32_t kNoLexiconEntry = static_cast<int32_t>(0x80000000);

enum TLexiconKind : uint8_t { lkCompressed = 0, lkWordList = 1 };

class TSpellcheckLexicon {
public:
    TSpellcheckLexicon(std::string path, TLexiconKind kind);
    TSpellcheckLexicon(const TSpellcheckLexicon&) = delete;
    TSpellcheckLexicon& operator=(const TSpellcheckLexicon&) = delete;

    std::string Path;
    TLexiconKind Kind;
    bool Modified = false;
    int32_t WordCount = 0;
    int32_t DataSize = 0;
    int32_t FirstIndex[256];
    int32_t LastIndex[256];
    LCID32 Locale = 0;
    TStringList Alphabet;      // one-character strings of every byte 0x20..0xFF in the entries
    TStringList Words;         // word lists
    TStringList Replacements;  // the change-all lexicon's replacements
    int32_t RefCount = 0;

    // Entry i of a compressed block: its word, then (a known misspelling) NUL-separated suggestions.
    std::string_view Entry(int32_t i) const;
    // The word of entry i (up to its first NUL).
    std::string_view EntryWord(int32_t i) const;
    // The entry equal to the word ignoring case in the lexicon's locale, within its first byte's range.
    bool FindEntry(std::string_view word, int32_t& index) const;

    // Fills the block from a ".zlx" file's bytes. False, with nothing kept, when the header is not the
    // compressed one (notCompressed) or the file lies about its contents.
    enum class TReadResult { ok, notCompressed, damaged };
    TReadResult ReadCompressed(const std::string& bytes);

    // The word list from a text lexicon's bytes: one entry per line (CR LF, CR or LF); empty lines and lines
    // beginning with "#" or ";" are dropped and mark the lexicon modified.
    void ReadText(const std::string& bytes, LCID32 language);
    // The sorted entries, CR LF after each.
    std::string TextBytes() const;

private:
    std::vector<char> data_;          // the expanded entries, NUL after each
    std::vector<uint32_t> starts_;    // WordCount + 1 offsets into data_
};
