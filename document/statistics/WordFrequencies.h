// The words and repeated phrases of a document with the places of their occurrences, for the overused-words
// tool, and what collecting them asks of the writing tools, the main window and the undo list.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Seam.h"
#include "foundation/strings/StringList.h"

class TDoc;
struct TWordFrequencyScratch;

// One occurrence: the paragraph word list's entry, and in the first record of a group the group's size.
struct TWordPosRec {
    int32_t Par;
    int32_t First;
    int32_t End;
    uint8_t Number;
    uint8_t Phrase;
    uint8_t Ignored;  // in the first record: the word is in the language's ignore list
    uint8_t Unused;
    int32_t Count;  // in the first record of a group: its number of occurrences
};
static_assert(sizeof(TWordPosRec) == 20);

class TWordFrequencies {
public:
    TWordFrequencies();
    ~TWordFrequencies();
    int Count() const { return Words.Count(); }
    const std::string& Text(int i) const { return Words[i]; }
    // The group's records, Count of them, in document order.
    const TWordPosRec* Occurrences(int i) const { return &Positions[FirstRecord(i)]; }
    int32_t OccurrenceCount(int i) const { return Occurrences(i)->Count; }
    int32_t FirstRecord(int i) const;

    // One item per word or phrase; its object the index of its group's first record in Positions.
    TStringList Words;
    std::vector<TWordPosRec> Positions;
    // invariant: SortKeys.size() == Words.Count(); item i's sort key (TextSortKeyLoc) in SortKeyLocale (resolved,
    // ResolvedCompareLocale), so that the lists built from the collection order it without asking the locale again.
    std::vector<std::string> SortKeys;
    uint32_t SortKeyLocale = 0;
    int32_t Stamps[2] = {0, 0};  // the change stamps the collection was made for
    // The collection's working memory, kept for collecting again while the window that collects is open.
    std::unique_ptr<TWordFrequencyScratch> Scratch;
    // The working memory goes (it is about as large as the collection); a later collection grows it again.
    void ReleaseScratch();
};

// What the collection asks of the others. Until installed: no pending messages, Esc never pressed, no ignore
// list, and the change stamps are the document's change counter.
struct TWordFrequencyServices {
    void (*processMessages)() = nullptr;  // the overused-words window's EndBusy
    bool (*cancelRequested)() = nullptr;  // the command manager's cancel flag (Esc)
    // The ignore list of the language's overused-words data; nil when none.
    const TStringList* (*ignoreList)(int32_t language) = nullptr;
    // The undo list's newest and next operation numbers.
    void (*undoStamps)(TDoc& doc, int32_t& newest, int32_t& next) = nullptr;
};
