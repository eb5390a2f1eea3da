// Document positions, ranges and range lists (with their pool), and the record of the work a command leaves.
#pragma once
#include <cstddef>
#include <cstdint>

#include "foundation/runtime/Memory.h"
#include "foundation/Object.h"

struct TWordRec;

// A LineIndex still to be looked up; the line hint that never selects the previous line.
constexpr int32_t kLineToLookUp = 0x7FFFFFFF;
constexpr int32_t kNoDirtyPage = static_cast<int32_t>(0x80000000u);
constexpr int32_t kNoScrollPoint = static_cast<int32_t>(0x80000000u);

// A place in a document. Only ParIndex and CharIndex take part in comparisons; PageIndex and LineIndex
// travel with whole copies and are filled by layout.
struct TDocPosRec {
    int32_t ParIndex;   // over the one paragraph list of all four stories
    int32_t CharIndex;  // within the paragraph; its mark is its last character
    int32_t PageIndex;
    int32_t LineIndex;  // kLineToLookUp = not known
};
static_assert(sizeof(TDocPosRec) == 16);

// Half-open: the characters from StartPos up to, not including, EndPos. Well-formed: StartPos <= EndPos.
struct TDocRangeRec {
    TDocPosRec StartPos;
    TDocPosRec EndPos;
};
static_assert(sizeof(TDocRangeRec) == 32 && offsetof(TDocRangeRec, EndPos) == 16);

// These set paragraph and character only.
void SetDocPos(int32_t par, int32_t chr, TDocPosRec& pos);
void SetDocRange(int32_t startPar, int32_t startChar, int32_t endPar, int32_t endChar, TDocRangeRec& range);
void SetCollapsedDocRange(int32_t par, int32_t chr, TDocRangeRec& range);
void SetCharDocRange(int32_t par, int32_t chr, TDocRangeRec& range);
void DocRangeFromPositions(const TDocPosRec& start, const TDocPosRec& end, TDocRangeRec& range);
// The range with its start before its end, whichever way it was given.
TDocRangeRec OrderedDocRange(const TDocRangeRec& range);
// The word's paragraph from its first character to its last plus one.
void WordToDocRange(const TWordRec& word, TDocRangeRec& range);

// -1, 0 or 1 by paragraph, then character.
int CompareDocPos(const TDocPosRec& a, const TDocPosRec& b);
// The order of ranges in a list: start paragraph, start character, end paragraph, end character.
int CompareDocRanges(const TDocRangeRec& a, const TDocRangeRec& b);
bool IsDocRangeEmpty(const TDocRangeRec& r);
bool DocRangesEqual(const TDocRangeRec& a, const TDocRangeRec& b);
bool DocPosInRange(const TDocPosRec& pos, const TDocRangeRec& r);           // start <= pos < end
bool DocPosInRangeInclusive(const TDocPosRec& pos, const TDocRangeRec& r);  // start <= pos <= end
// The result is written whenever given, even when empty; true only when it is not empty.
bool IntersectDocRanges(TDocRangeRec* result, const TDocRangeRec& a, const TDocRangeRec& b);
// The one or two ranges covered by exactly one of a and b, in document order; returns how many (0, 1, 2).
int DocRangeDifference(TDocRangeRec& first, TDocRangeRec& second, const TDocRangeRec& a, const TDocRangeRec& b);

// A range list: the buffer holds TDocRangeRec records back to back.
// invariants: the length is a non-zero multiple of 32 (the list's own operations never leave it without a range);
// the active range is always the last one; every range is well-formed.
class TCompoundFragment : public TMemory {
public:
    TCompoundFragment();  // one empty range at the document start

    // Copies the ranges and, from another range list, IsColumnBlock.
    void Assign(const TMemory& src) override;

    int GetCount() const { return Length() / static_cast<int32_t>(sizeof(TDocRangeRec)); }
    // New ranges hold whatever the buffer held.
    void SetCount(int n);
    // No bounds check: 0 <= index < GetCount().
    TDocRangeRec* GetRange(int index) const { return reinterpret_cast<TDocRangeRec*>(Data()) + index; }
    // The range being extended (the caret end of a selection).
    TDocRangeRec* ActiveRange() const { return GetRange(GetCount() - 1); }

    // One empty range at the document start, without reallocating.
    void Clear();
    void SetSingleRange(int32_t startPar, int32_t startChar, int32_t endPar, int32_t endChar);
    void Insert(int index, const TDocRangeRec& range);
    void Delete(int index);
    void Add(const TDocRangeRec& range) { Insert(GetCount(), range); }
    void AppendRanges(const TCompoundFragment& other);
    // Start of the first range to the end of the last (whole positions).
    void GetSpan(TDocRangeRec& span) const;
    // The highest index whose range contains the whole given range; -1 when none.
    int IndexOfContaining(const TDocRangeRec& range) const;
    bool ContainsAll(const TCompoundFragment& other) const;
    bool Equals(const TCompoundFragment& other) const;

    // Sorts, merges overlapping and touching ranges, drops empty ones while more than one remains.
    void SortAndMerge();
    void Subtract(const TCompoundFragment& other);
    // Follows the replacement of oldLength characters at pos by newLength characters, in pos's paragraph.
    void AdjustForReplaceInPar(const TDocPosRec& pos, int32_t oldLength, int32_t newLength);
    // Follows the deletion of `deleted` and then the insertion of `inserted`; no sort or merge.
    void AdjustForEdit(const TDocRangeRec& deleted, const TDocRangeRec& inserted);

    const char* BrokenInvariant() const;  // foundation/runtime/Invariants.h

    uint8_t IsColumnBlock = 0;  // a rectangular column-block selection, one range per line segment

private:
    friend TCompoundFragment* AcquireFragment();
    void ResetToOneRange();
};

// True for nil, or for exactly one empty range.
bool IsFragmentEmpty(const TCompoundFragment* list);
bool DocPosInFragment(const TDocPosRec& pos, const TCompoundFragment& list);
bool DocPosInFragmentInclusive(const TDocPosRec& pos, const TCompoundFragment& list);

// The process-wide pool of released range lists (main thread only).
void InitFragmentPool();
TCompoundFragment* AcquireFragment();
// nil is ignored. A released list must not be used again.
void ReleaseFragment(TCompoundFragment* list);
TCompoundFragment* CloneFragment(const TCompoundFragment& source);
void TrimFragmentPool();
int PooledFragmentCount();

// A range list from the pool for the length of a scope.
class TPooledFragment {
public:
    TPooledFragment() : list_(AcquireFragment()) {}
    ~TPooledFragment() { ReleaseFragment(list_); }
    TPooledFragment(const TPooledFragment&) = delete;
    TPooledFragment& operator=(const TPooledFragment&) = delete;
    TCompoundFragment* operator->() const { return list_; }
    TCompoundFragment& operator*() const { return *list_; }
    TCompoundFragment* get() const { return list_; }

private:
    TCompoundFragment* list_;
};

// What must happen after a command: relayout from a page, a repaint, a new caret and selection, a scroll.
// The editing code fills it, layout marks pages dirty in it, end-of-command processing consumes and resets it.
class TPostActions : public TObject {
public:
    TPostActions();
    ~TPostActions() override;
    // FirstDirtyPage and ScrollPointX to "none", RepaintRange zeroed, Selection cleared; the rest stays.
    void Reset();

    int32_t FirstDirtyPage = kNoDirtyPage;
    TDocRangeRec RepaintRange{};  // all zero = none
    TDocPosRec CaretPos{};        // commands write paragraph and character and put 0 in LineIndex
    TCompoundFragment* Selection;  // owned, from the pool
    int32_t ScrollPointX = kNoScrollPoint;  // twips; kNoScrollPoint = no point to bring into view
    int32_t ScrollPointY = 0;
    TDocPosRec ScrollAnchor{};  // the position whose line the point is measured from
};
