// A paragraph's words and repeated-phrase candidates with their places, which word frequencies collect, and what
// building it asks of the spellcheckers.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/StringList.h"

// One item of the list: where the word or phrase stands.
struct TWordListEntry {
    int32_t Par;     // the paragraph index given to the last BuildWordList
    int32_t First;   // first character
    int32_t End;     // the character after the last
    uint8_t Number;  // a number, or a number with a suffix ("21st")
    uint8_t Phrase;  // several words
    uint8_t Zero;
    uint8_t Unused;
};
static_assert(sizeof(TWordListEntry) == 16);

struct TParWordList {
    // The texts sorted, each object the item's index in Items; sorted on first use, since sorting every
    // paragraph's phrases in the locale's order costs more than the rest of the list.
    const TStringList& Sorted();
    int32_t WordCount() const;  // items that are not phrases

    // invariant: Items.Count() == Entries.size(); Items in reading order (by sentence, then first character),
    // each item's object its sentence number.
    TStringList Items;
    std::vector<TWordListEntry> Entries;
    TStringList SortedItems;  // valid while SortedValid
    bool SortedValid = false;
};

// What the word list asks of the spellcheck manager. Until installed no spellchecker exists: no word is
// accepted, words keep their form, a number is digits (with "," "." "/" ":" between digits) optionally
// followed by letters, and a word is its own dictionary form.
struct TWordListServices {
    // The spellchecker of the language accepts the word.
    bool (*acceptsWord)(int32_t language, const std::string& word) = nullptr;
    std::string (*normalizeWord)(const std::string& word) = nullptr;  // NormalizeWordForSpellcheck
    bool (*isNumberWord)(const std::string& word) = nullptr;          // a number, or SplitOrdinal splits it
    std::string (*dictionaryForm)(const std::string& word, int32_t language) = nullptr;
};
TWordListServices SetWordListServices(const TWordListServices& services);  // returns the previous ones
const TWordListServices& WordListServices();

// Phrases are runs of at most this many words after their first.
constexpr int kMaxPhraseWords = 32;
