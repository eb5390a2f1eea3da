// A paragraph's words and repeated-phrase candidates with their places, which word frequencies collect, and what
// building it asks of the spellcheckers.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/List.h"
#include "foundation/strings/StringList.h"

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

// The items' texts in reading order, each with its sentence number as its object. A phrase is a run of its
// sentence's text from its first word to its last, so every text is a slice of one buffer.
class TWordListItems {
public:
    int Count() const { return static_cast<int>(slices_.size()); }
    std::string_view View(int i) const {
        const TSlice& s = slices_[static_cast<size_t>(i)];
        return std::string_view(text_).substr(s.offset, s.length);
    }
    std::string operator[](int i) const { return std::string(View(i)); }  // a copy; View where that counts
    void* GetObject(int i) const { return TList::FromInt(Sentence(i)); }
    int32_t Sentence(int i) const { return slices_[static_cast<size_t>(i)].sentence; }
    uint32_t Offset(int i) const { return slices_[static_cast<size_t>(i)].offset; }
    // Every item's text lies in this.
    const std::string& Text() const { return text_; }

    void Clear();
    // Text grows by appending; items name a run of it.
    std::string& MutableText() { return text_; }
    void Add(uint32_t offset, uint32_t length, int32_t sentence) { slices_.push_back({offset, length, sentence}); }

private:
    struct TSlice {
        uint32_t offset, length;  // invariant: offset + length <= text_.size()
        int32_t sentence;
    };
    std::string text_;
    std::vector<TSlice> slices_;
};

struct TParWordList {
    // The texts sorted, each object the item's index in Items; sorted on first use, since sorting every
    // paragraph's phrases in the locale's order costs more than the rest of the list.
    const TStringList& Sorted();
    int32_t WordCount() const;  // items that are not phrases

    // invariant: Items.Count() == Entries.size(); Items in reading order (by sentence, then first character).
    TWordListItems Items;
    std::vector<TWordListEntry> Entries;
    // The indexes in Items of the words (not phrases), in order; a word's phrases follow it, the shorter first.
    std::vector<int32_t> WordItems;
    TStringList SortedItems;  // valid while SortedValid
    bool SortedValid = false;
};

// Phrases are runs of at most this many words after their first.
constexpr int kMaxPhraseWords = 32;
