// The search for a word repeated too closely (the overused-words tool's Repetitions page).
#pragma once
#include <cstdint>

class TDoc;

struct TRepetitionOptions {
    int32_t minDistance = 15;  // repetitions separated by at least this many words are not reported
    bool inflected = true;     // forms of one word count as a repetition
    bool homophones = true;    // so do words of one homophone group
};

extern const char* const kNoRepetitionsMessage;

// Selects the next (or previous) repetition as two ranges; false when there is none in that direction.
bool FindRepetition(TDoc& doc, bool next, const TRepetitionOptions& options);
// While the selection is still the pair the last search showed.
bool ShowsRepetition(TDoc& doc);
// Always Ignore: the shown pair joins the words to ignore of its language and the highlight goes.
bool IgnoreShownRepetition(TDoc& doc);
