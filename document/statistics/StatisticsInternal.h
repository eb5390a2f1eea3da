// Private declarations shared by the statistics, the background statistics, word frequencies and revealed
// formatting.
#pragma once
#include <cstdint>

#include "document/Doc.h"

namespace stats_internal {

// The counts of one paragraph's part.
struct TParCounts {
    int32_t words = 0;
    int32_t sentences = 0;
    int32_t charsWithoutSpaces = 0;
    int32_t charsWithSpaces = 0;
    int32_t pictures = 0;
    int32_t lines = 0;
};

enum TCountFlags : uint32_t {
    cfWordsSimply = 1,  // a word is a run of characters that are not separators
    cfNoSentences = 2,  // no sentences and no lines
};

// Counts the characters from..to (to excluded) of a paragraph.
void CountParPart(TDoc& doc, int32_t par, int32_t from, int32_t to, uint32_t flags, TParCounts& counts);
// A table row-end paragraph, or one in a cell covered by a vertical merge: neither is counted.
bool IsParLeftOut(const TDoc& doc, int32_t par);
// The last paragraph of the endnotes story (main text, footnotes and endnotes end there); -1 when none.
int32_t LastNotesPar(const TDoc& doc);
// A paragraph hidden under a collapsed heading.
bool IsParHidden(TDoc& doc, int32_t par);

inline TDocPosRec PosIn(int32_t par, int32_t chr) {
    TDocPosRec pos{};
    SetDocPos(par, chr, pos);
    return pos;
}

}  // namespace stats_internal
