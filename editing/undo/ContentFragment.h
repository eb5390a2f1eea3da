// The content fragment: the byte form in which insertions and deletions carry content. A paragraph's content
// stream with paragraph structure added: the byte 29 ends a paragraph, and 30 with a 40-byte paragraph format
// may follow it (AppendParFormatBlock writes both bytes and the record).
#pragma once
#include <cstdint>
#include <vector>

#include "foundation/FormatRec.h"

static_assert(sizeof(TFormatRec) == 7, "fragments hold content-stream records as they are");

class TMemory;
class TPar;

constexpr uint8_t kFragmentParEnd = 29;
constexpr uint8_t kFragmentParFormat = 30;
constexpr int32_t kParFormatBlockSize = 1 + static_cast<int32_t>(sizeof(TParFormatRec));  // 30 and the record
static_assert(kParFormatBlockSize == 41 && kParFormatBlockTag == (kFragmentParFormat << 8 | kFragmentParEnd),
              "AppendParFormatBlock writes the paragraph end, 30 and the 40-byte record");

// One paragraph of a fragment: its content bytes and, when a format block follows its end, that format.
struct TFragmentPar {
    int32_t offset = 0, length = 0;
    bool hasFormat = false;
    TParFormatRec format{};
};
// The paragraphs ended by 29 in order; the rest after the last end is the remainder.
struct TFragmentLayout {
    std::vector<TFragmentPar> pars;
    int32_t remainderOffset = 0, remainderLength = 0;
};
void SplitFragment(const uint8_t* p, int32_t n, TFragmentLayout& layout);

// Appends the class bytes of n content-stream bytes (text bytes are their own class; character records give
// theirs; zero-width records none); returns how many.
int32_t AppendStreamClasses(const uint8_t* p, int32_t n, TMemory& classes);

// Offsets in a paragraph's content stream. The item of character c (past the zero-width records before it;
// the stream's end for c at or past the characters); the insertion point at c (just after the item of c - 1,
// 0 for c = 0); the offset past the zero-width records or the field marks that follow an offset.
int32_t ItemOffset(const TPar& par, int32_t c);
int32_t InsertionPoint(const TPar& par, int32_t c);
int32_t SkipZeroWidth(const TPar& par, int32_t offset);
int32_t SkipMarks(const TPar& par, int32_t offset);
