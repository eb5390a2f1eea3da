// Border sets of paragraphs and cells, interned in one process-wide table that only grows (TParFormatRec::
// BorderSet is an index into it), and the precedence rule that settles conflicting cell borders.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>

#include "foundation/runtime/Invariants.h"

struct TCellBorder;

constexpr int32_t kNoBorderLine = 255;     // line style: no line
constexpr int32_t kSingleBorderLine = 1;   // line style: a single line
constexpr int32_t kUndefinedBorderStyle = static_cast<int32_t>(0x80000000u);  // in pending formats
constexpr int32_t kMaxBorderDistance = 620;  // twips; stored distances are held to 0..620

struct TBorderRec {
    int32_t Width;     // line width
    int32_t Style;     // kNoBorderLine, kUndefinedBorderStyle or a line style
    int32_t Color;     // COLORREF; 0xFF000000 automatic
    int32_t Distance;  // from the text, twips
};
static_assert(sizeof(TBorderRec) == 16);

// Inside: between paragraphs.
enum TBorderSide : int { bdLeft = 0, bdTop = 1, bdRight = 2, bdBottom = 3, bdInside = 4 };
constexpr int kBorderSideCount = 5;

struct TBorderSetRec {
    TBorderRec Borders[kBorderSideCount];  // TBorderSide order
};
static_assert(sizeof(TBorderSetRec) == 80);
static_assert(offsetof(TBorderSetRec, Borders[bdInside]) == 64);

// No lines: every style kNoBorderLine, colours automatic, distances left 80, top 20, right 80, bottom 20,
// inside 20, everything else 0.
void InitBorderSet(TBorderSetRec& set);
// True when some side has a line (neither kNoBorderLine nor undefined).
bool HasBorderLines(const TBorderSetRec& set);

// An interning table of border sets. Index 0 is the set without lines. Records are only appended and never move,
// so a pointer from Get stays valid; the table never grows past what a 16-bit BorderSet field holds.
class TBorderSetTable {
public:
    static constexpr int kMaxIndex = 0x7FFF;

    // maxIndex below kMaxIndex makes a smaller table (tests of a full table).
    explicit TBorderSetTable(int maxIndex = kMaxIndex);

    // The index of an equal set, appending a copy (distances held to 0..620, the inside distance taken from the
    // top) when there is none. Sides are equal when both have no line, or when style, width and colour are equal
    // and so is the held distance; the inside side is compared with the top's held distance. When the table is
    // full a new set is not interned: the answer is 0 (no borders) and RefusedCount grows.
    int32_t Intern(const TBorderSetRec& set);
    // The record of an index; an index outside the table (unchecked data, an undefined property) gives index 0.
    const TBorderSetRec* Get(int32_t index) const;
    int32_t Count() const { return static_cast<int32_t>(records_.size()); }
    bool IsFull() const { return Count() > maxIndex_; }
    int RefusedCount() const { return refused_; }

    const char* BrokenInvariant() const;  // foundation/runtime/Invariants.h

private:
    friend struct TInvariantProbe<TBorderSetTable>;

    int maxIndex_;
    std::deque<TBorderSetRec> records_;  // invariant: never empty; record 0 is InitBorderSet's; at most maxIndex_ + 1
    // The canonical form of each record (what the equality above compares) to its index; one entry per record.
    std::unordered_map<std::string, int32_t> index_;
    int refused_ = 0;
};

// The process-wide table, made with its record 0 on first use.
TBorderSetTable& BorderSetTable();
int32_t InternBorderSet(const TBorderSetRec& set);
const TBorderSetRec* GetBorderSet(int32_t index);

// 1 when border a wins over border b, -1 when b wins, 0 when they are equal; cell flags may be nil. The order is
// antisymmetric (exchanging a and b negates the answer), so it can sort the borders of a table for drawing.
// An undefined style loses; a single line beats every other style whatever the widths; no line loses to a line;
// then the wider line wins, then (different styles) the lower style number; then, when both cell flag bytes are
// given and differ, a zero byte wins and else the lower byte; then the higher colour value, automatic below all.
int CompareBorderPrecedence(const TBorderRec& a, const TBorderRec& b, const uint8_t* cellFlagsA,
                            const uint8_t* cellFlagsB);
int CompareBorderPrecedence(const TCellBorder& a, const TCellBorder& b, const uint8_t* cellFlagsA,
                            const uint8_t* cellFlagsB);
