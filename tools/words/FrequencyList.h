// The overused-words tool's frequency list: the words and phrases a collection found, turned into the entries the
// Frequencies page shows (numerals and phrases left out on request, inflected forms merged into one entry),
// ordered, and read back for the clipboard.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "document/statistics/WordFrequencies.h"

class TOverusedWords_LangData;

struct TFrequencyEntry {
    std::string text;                 // the shown text; merged forms joined with " / "
    std::vector<TWordPosRec> places;  // in document order
    bool unwanted = false;
    bool phrase = false;
    bool number = false;
    std::string sortKey;  // of text, made when the list is built, so that a re-sort calls no locale
    // The place of sortKey among the list's keys (equal keys, equal places), so that a re-sort compares numbers;
    // -1 until the list is ordered.
    int32_t alphaRank = -1;

    int32_t Count() const { return static_cast<int32_t>(places.size()); }
};

using TFrequencyEntries = std::vector<TFrequencyEntry>;

// The entries of a collection under the option bits (ooNumerals, ooPhrases, ooGroupForms), in the collection's
// (alphabetical) order; the language's groups merge forms.
TFrequencyEntries BuildFrequencyList(const TWordFrequencies& source, uint8_t options, int32_t language,
                                     const TOverusedWords_LangData& data);
// Alphabetical with ooAlphabetical, else the larger count first (equal counts alphabetically); with
// ooUnwantedFirst the unwanted entries move to the top, each part keeping its order.
void OrderFrequencyList(TFrequencyEntries& entries, uint8_t options, int32_t language);
// The parts of an entry's text (" / " between merged forms).
std::vector<std::string> EntryParts(const std::string& text);
// After a rebuild: the entry whose text is word; with grouping the first entry one of whose parts is; else 0
// (-1 for an empty list).
int32_t FindRememberedEntry(const TFrequencyEntries& entries, const std::string& word, bool grouped);
// The occurrence Next (after the caret, else the first) or Previous (before the caret, else the last) goes to.
const TWordPosRec* StepOccurrence(const TFrequencyEntry& entry, int32_t par, int32_t charIndex, bool next);
// "text TAB count" per entry, lines joined by CR LF (the counts spaced as the list shows them).
std::string FrequencyListText(const TFrequencyEntries& entries);
// The words to ignore and group lists as the editors tidy them: spaces at the ends and next to commas go, empty
// items go; an entry of fewer than two items is dropped.
std::vector<std::string> TidyWordListEntries(const std::vector<std::string>& entries);
// Whether an entry may join a list: not empty, no trailing comma, no empty item; exactly two items for the words to
// ignore (pairs), at least two for the groups.
bool ValidWordListEntry(const std::string& text, bool pairs);
