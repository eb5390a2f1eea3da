// The search for a word repeated too closely (the overused-words tool's Repetitions page).
#pragma once
#include <cstdint>

class TDoc;

// The bits of the "OverusedWords" flags.
enum TOverusedOption : uint8_t {
    ooInflectedForms = 0x01,
    ooHomophones = 0x02,
    ooAlphabetical = 0x04,
    ooUnwantedFirst = 0x08,
    ooGroupForms = 0x10,
    ooNumerals = 0x20,
    ooPhrases = 0x40,
};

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
