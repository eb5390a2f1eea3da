// Positions, ranges, range lists and their pool, post actions.
//
// Range lists are made and dropped at every keystroke and repaint, so they come from a pool: a pooled
// list keeps a small buffer (up to 256 bytes) and a reset touches only its first range. Boundaries that
// follow an edit move one at a time, start and end by their own rules, so a range never swallows text
// inserted at its start but takes in text typed at its end.
#include "document/DocPos.h"

#include <cstring>

#include "document/words/Words.h"
#include "foundation/runtime/Heap.h"
#include "foundation/List.h"

namespace {

constexpr int32_t kRangeSize = sizeof(TDocRangeRec);
constexpr int32_t kPooledBufferLimit = 256;
constexpr int kFragmentPoolSlots = 16384;
constexpr int kTrimmedPoolSlots = 32;

bool PosLess(const TDocPosRec& a, const TDocPosRec& b) {
    return CompareDocPos(a, b) < 0;
}

bool PosEqual(const TDocPosRec& a, const TDocPosRec& b) {
    return a.ParIndex == b.ParIndex && a.CharIndex == b.CharIndex;
}

int Sign(int64_t d) {
    return d < 0 ? -1 : d > 0 ? 1 : 0;
}

}  // namespace

// ---------------------------------------------------------------- positions and ranges

void SetDocPos(int32_t par, int32_t chr, TDocPosRec& pos) {
    pos.ParIndex = par;
    pos.CharIndex = chr;
}

void SetDocRange(int32_t startPar, int32_t startChar, int32_t endPar, int32_t endChar, TDocRangeRec& range) {
    SetDocPos(startPar, startChar, range.StartPos);
    SetDocPos(endPar, endChar, range.EndPos);
}

void SetCollapsedDocRange(int32_t par, int32_t chr, TDocRangeRec& range) {
    SetDocRange(par, chr, par, chr, range);
}

void SetCharDocRange(int32_t par, int32_t chr, TDocRangeRec& range) {
    SetDocRange(par, chr, par, chr + 1, range);
}

void DocRangeFromPositions(const TDocPosRec& start, const TDocPosRec& end, TDocRangeRec& range) {
    SetDocRange(start.ParIndex, start.CharIndex, end.ParIndex, end.CharIndex, range);
}

TDocRangeRec OrderedDocRange(const TDocRangeRec& range) {
    TDocRangeRec r{};
    if (CompareDocPos(range.StartPos, range.EndPos) > 0) {
        DocRangeFromPositions(range.EndPos, range.StartPos, r);
    } else {
        DocRangeFromPositions(range.StartPos, range.EndPos, r);
    }
    return r;
}

void WordToDocRange(const TWordRec& word, TDocRangeRec& range) {
    SetDocRange(word.Pos.ParIndex, word.Pos.CharIndex, word.Pos.ParIndex, word.Pos.CharIndex + word.Length, range);
}

int CompareDocPos(const TDocPosRec& a, const TDocPosRec& b) {
    if (a.ParIndex != b.ParIndex) return a.ParIndex < b.ParIndex ? -1 : 1;
    if (a.CharIndex != b.CharIndex) return a.CharIndex < b.CharIndex ? -1 : 1;
    return 0;
}

// The first unequal pair decides; differences are taken in 64 bits so extreme indexes cannot wrap.
int CompareDocRanges(const TDocRangeRec& a, const TDocRangeRec& b) {
    const int32_t va[4] = {a.StartPos.ParIndex, a.StartPos.CharIndex, a.EndPos.ParIndex, a.EndPos.CharIndex};
    const int32_t vb[4] = {b.StartPos.ParIndex, b.StartPos.CharIndex, b.EndPos.ParIndex, b.EndPos.CharIndex};
    for (int i = 0; i < 4; ++i)
        if (va[i] != vb[i]) return Sign(static_cast<int64_t>(va[i]) - vb[i]);
    return 0;
}

bool IsDocRangeEmpty(const TDocRangeRec& r) {
    return PosEqual(r.StartPos, r.EndPos);
}

bool DocRangesEqual(const TDocRangeRec& a, const TDocRangeRec& b) {
    return PosEqual(a.StartPos, b.StartPos) && PosEqual(a.EndPos, b.EndPos);
}

bool DocPosInRange(const TDocPosRec& pos, const TDocRangeRec& r) {
    return CompareDocPos(r.StartPos, pos) <= 0 && CompareDocPos(pos, r.EndPos) < 0;
}

bool DocPosInRangeInclusive(const TDocPosRec& pos, const TDocRangeRec& r) {
    return CompareDocPos(r.StartPos, pos) <= 0 && CompareDocPos(pos, r.EndPos) <= 0;
}

// On a tie the start comes from a and the end from b, whole positions with their page and line.
bool IntersectDocRanges(TDocRangeRec* result, const TDocRangeRec& a, const TDocRangeRec& b) {
    const TDocPosRec& start = PosLess(a.StartPos, b.StartPos) ? b.StartPos : a.StartPos;
    const TDocPosRec& end = PosLess(a.EndPos, b.EndPos) ? a.EndPos : b.EndPos;
    const bool nonEmpty = PosLess(start, end);
    if (result) {
        const TDocPosRec s = start, e = end;  // result may alias a or b
        result->StartPos = s;
        result->EndPos = e;
    }
    return nonEmpty;
}

// The repaint of a selection change paints exactly these ranges. Ranges that only touch fall through to the
// overlap case, which hands both back unchanged.
int DocRangeDifference(TDocRangeRec& first, TDocRangeRec& second, const TDocRangeRec& a, const TDocRangeRec& b) {
    const bool aEmpty = IsDocRangeEmpty(a), bEmpty = IsDocRangeEmpty(b);
    if (aEmpty) {
        if (bEmpty) return 0;
        first = b;
        return 1;
    }
    if (bEmpty) {
        first = a;
        return 1;
    }
    const TDocRangeRec lo = PosLess(a.StartPos, b.StartPos) ? a : b;
    const TDocRangeRec hi = PosLess(a.StartPos, b.StartPos) ? b : a;
    first = lo;
    second = hi;
    if (PosLess(lo.EndPos, hi.StartPos)) return 2;
    if (DocRangesEqual(lo, hi)) return 0;
    if (PosEqual(lo.StartPos, hi.StartPos)) {
        const bool loShorter = PosLess(lo.EndPos, hi.EndPos);
        first.StartPos = loShorter ? lo.EndPos : hi.EndPos;
        first.EndPos = loShorter ? hi.EndPos : lo.EndPos;
        return 1;
    }
    if (PosEqual(lo.EndPos, hi.EndPos)) {
        first.EndPos = hi.StartPos;
        return 1;
    }
    if (PosLess(hi.EndPos, lo.EndPos)) {  // hi lies inside lo
        first.EndPos = hi.StartPos;
        second.StartPos = hi.EndPos;
        second.EndPos = lo.EndPos;
        return 2;
    }
    first.EndPos = hi.StartPos;
    second.StartPos = lo.EndPos;
    second.EndPos = hi.EndPos;
    return 2;
}

// ---------------------------------------------------------------- range lists

TCompoundFragment::TCompoundFragment() {
    ResetToOneRange();
}

void TCompoundFragment::ResetToOneRange() {
    TMemory::SetSize(kRangeSize);
    std::memset(Data(), 0, kRangeSize);
    IsColumnBlock = 0;
}

// A plain buffer (not a range list) that is not a whole number of ranges keeps its whole ranges; none at all
// leaves the list at its one empty range, so the list is never without a range.
void TCompoundFragment::Assign(const TMemory& src) {
    if (&src == this) return;
    const int32_t whole = src.Length() - src.Length() % kRangeSize;
    if (whole == 0) {
        ResetToOneRange();
    } else {
        SetData(src.Data(), whole);
    }
    const auto* other = dynamic_cast<const TCompoundFragment*>(&src);
    IsColumnBlock = other ? other->IsColumnBlock : 0;
}

void TCompoundFragment::SetCount(int n) {
    TMemory::SetSize(n * kRangeSize);
}

void TCompoundFragment::Clear() {
    ResetToOneRange();
}

void TCompoundFragment::SetSingleRange(int32_t startPar, int32_t startChar, int32_t endPar, int32_t endChar) {
    ResetToOneRange();
    SetDocRange(startPar, startChar, endPar, endChar, *GetRange(0));
}

void TCompoundFragment::Insert(int index, const TDocRangeRec& range) {
    const TDocRangeRec copy = range;  // range may lie in this buffer
    TMemory::Insert(&copy, index * kRangeSize, kRangeSize);
}

void TCompoundFragment::Delete(int index) {
    TMemory::Delete(index * kRangeSize, kRangeSize);
}

void TCompoundFragment::AppendRanges(const TCompoundFragment& other) {
    AppendBuffer(other.Data(), other.GetCount() * kRangeSize);  // TMemory copes with appending itself
}

void TCompoundFragment::GetSpan(TDocRangeRec& span) const {
    const TDocPosRec start = GetRange(0)->StartPos;
    const TDocPosRec end = ActiveRange()->EndPos;
    span.StartPos = start;
    span.EndPos = end;
}

int TCompoundFragment::IndexOfContaining(const TDocRangeRec& range) const {
    for (int i = GetCount() - 1; i >= 0; --i) {
        const TDocRangeRec& r = *GetRange(i);
        if (CompareDocPos(r.StartPos, range.StartPos) <= 0 && CompareDocPos(r.EndPos, range.EndPos) >= 0) return i;
    }
    return -1;
}

bool TCompoundFragment::ContainsAll(const TCompoundFragment& other) const {
    for (int i = 0; i < other.GetCount(); ++i)
        if (IndexOfContaining(*other.GetRange(i)) < 0) return false;
    return true;
}

bool TCompoundFragment::Equals(const TCompoundFragment& other) const {
    if (GetCount() != other.GetCount()) return false;
    for (int i = 0; i < GetCount(); ++i)
        if (!DocRangesEqual(*GetRange(i), *other.GetRange(i))) return false;
    return true;
}

// Merging keeps the later end as a whole position; empties go last to first while more than one range is left,
// so a list of only empty ranges keeps its first.
void TCompoundFragment::SortAndMerge() {
    const int n = GetCount();
    if (n > 1) {
        QuickSortRange(
            0, n - 1, [this](int i, int j) { return CompareDocRanges(*GetRange(i), *GetRange(j)); },
            [this](int i, int j) {
                const TDocRangeRec t = *GetRange(i);
                *GetRange(i) = *GetRange(j);
                *GetRange(j) = t;
            });
    }
    // One forward pass that writes the merged ranges over the sorted ones: linear, no per-range moves.
    int out = 0;
    for (int i = 1; i < GetCount(); ++i) {
        TDocRangeRec& cur = *GetRange(out);
        const TDocRangeRec& next = *GetRange(i);
        if (CompareDocPos(next.StartPos, cur.EndPos) <= 0) {
            if (PosLess(cur.EndPos, next.EndPos)) cur.EndPos = next.EndPos;
        } else {
            *GetRange(++out) = next;
        }
    }
    SetCount(out + 1);
    for (int i = GetCount() - 1; i >= 0 && GetCount() > 1; --i)
        if (IsDocRangeEmpty(*GetRange(i))) Delete(i);
}

void TCompoundFragment::Subtract(const TCompoundFragment& other) {
    TPooledFragment copy;  // other may be this list
    copy->Assign(other);
    for (int k = copy->GetCount() - 1; k >= 0; --k) {
        const TDocRangeRec r = *copy->GetRange(k);
        for (int i = GetCount() - 1; i >= 0; --i) {
            TDocRangeRec cut;
            if (!IntersectDocRanges(&cut, r, *GetRange(i))) continue;
            TDocRangeRec& p = *GetRange(i);
            if (PosEqual(cut.StartPos, p.StartPos)) {
                p.StartPos = cut.EndPos;
            } else if (PosEqual(cut.EndPos, p.EndPos)) {
                p.EndPos = cut.StartPos;
            } else {
                TDocRangeRec tail;
                tail.StartPos = cut.EndPos;
                tail.EndPos = p.EndPos;
                p.EndPos = cut.StartPos;
                Add(tail);  // may move the buffer: p is not used after this
            }
        }
    }
    SortAndMerge();
}

// A boundary inside the replaced stretch stays inside the new text (at its last character at most).
void TCompoundFragment::AdjustForReplaceInPar(const TDocPosRec& pos, int32_t oldLength, int32_t newLength) {
    if (oldLength == newLength) return;
    const int32_t oldEnd = pos.CharIndex + oldLength;
    const int32_t lastNew = pos.CharIndex + (newLength > 1 ? newLength - 1 : 0);
    auto adjust = [&](TDocPosRec& b) {
        if (b.ParIndex != pos.ParIndex || b.CharIndex <= pos.CharIndex) return;
        if (b.CharIndex < oldEnd) {
            if (lastNew < b.CharIndex) b.CharIndex = lastNew;
        } else {
            b.CharIndex += newLength - oldLength;
        }
    };
    for (int i = 0; i < GetCount(); ++i) {
        adjust(GetRange(i)->StartPos);
        adjust(GetRange(i)->EndPos);
    }
    SortAndMerge();
}

void TCompoundFragment::AdjustForEdit(const TDocRangeRec& deleted, const TDocRangeRec& inserted) {
    if (DocRangesEqual(deleted, inserted)) return;
    const TDocRangeRec d = deleted, ins = inserted;  // either may lie in this buffer
    auto adjust = [&](TDocPosRec& b, bool isStart) {
        if (DocPosInRange(b, d)) {
            b = d.StartPos;
        } else if (CompareDocPos(b, d.EndPos) >= 0) {
            if (b.ParIndex == d.EndPos.ParIndex) b.CharIndex += d.StartPos.CharIndex - d.EndPos.CharIndex;
            b.ParIndex -= d.EndPos.ParIndex - d.StartPos.ParIndex;
        }
        const int c = CompareDocPos(b, ins.StartPos);
        if (isStart ? c > 0 : c >= 0) {
            if (b.ParIndex == ins.StartPos.ParIndex) {
                b.ParIndex = ins.EndPos.ParIndex;
                b.CharIndex += ins.EndPos.CharIndex - ins.StartPos.CharIndex;
            } else {
                b.ParIndex += ins.EndPos.ParIndex - ins.StartPos.ParIndex;
            }
        }
    };
    for (int i = 0; i < GetCount(); ++i) {
        adjust(GetRange(i)->StartPos, true);
        adjust(GetRange(i)->EndPos, false);
    }
}

const char* TCompoundFragment::BrokenInvariant() const {
    if (TMemory::BrokenInvariant()) return "TCompoundFragment: the buffer keeps its invariants";
    if (Length() == 0 || Length() % kRangeSize != 0)
        return "TCompoundFragment: the length is a non-zero multiple of 32";
    for (int i = 0; i < GetCount(); ++i)
        if (CompareDocPos(GetRange(i)->StartPos, GetRange(i)->EndPos) > 0)
            return "TCompoundFragment: every range is well-formed (StartPos <= EndPos)";
    return nullptr;
}

bool IsFragmentEmpty(const TCompoundFragment* list) {
    return !list || (list->GetCount() == 1 && IsDocRangeEmpty(*list->GetRange(0)));
}

bool DocPosInFragment(const TDocPosRec& pos, const TCompoundFragment& list) {
    for (int i = list.GetCount() - 1; i >= 0; --i)
        if (DocPosInRange(pos, *list.GetRange(i))) return true;
    return false;
}

bool DocPosInFragmentInclusive(const TDocPosRec& pos, const TCompoundFragment& list) {
    for (int i = list.GetCount() - 1; i >= 0; --i)
        if (DocPosInRangeInclusive(pos, *list.GetRange(i))) return true;
    return false;
}

// ---------------------------------------------------------------- the pool

namespace {

TList* gFragmentSlots = nullptr;  // its Count is the pool's capacity
int gPooledFragments = 0;         // the pooled lists occupy slots 0 .. gPooledFragments - 1

}  // namespace

void InitFragmentPool() {
    if (gFragmentSlots) return;
    gFragmentSlots = new TList;
    gFragmentSlots->SetCount(kFragmentPoolSlots);
    gPooledFragments = 0;
}

// Resetting touches only the first range; a list whose buffer was released gets a small one again.
TCompoundFragment* AcquireFragment() {
    if (gPooledFragments == 0) return new TCompoundFragment;
    auto* list = static_cast<TCompoundFragment*>((*gFragmentSlots)[--gPooledFragments]);
    list->ResetToOneRange();
    return list;
}

void ReleaseFragment(TCompoundFragment* list) {
    if (!list) return;
    if (HeapAboveCeiling()) {
        delete list;
        return;
    }
    if (list->Capacity() > kPooledBufferLimit) list->TMemory::SetSize(0);
    if (!gFragmentSlots) InitFragmentPool();
    if (gFragmentSlots->Count() <= gPooledFragments) gFragmentSlots->SetCount(gPooledFragments * 2);
    gFragmentSlots->At(gPooledFragments++) = list;
}

TCompoundFragment* CloneFragment(const TCompoundFragment& source) {
    TCompoundFragment* list = AcquireFragment();
    list->Assign(source);
    return list;
}

void TrimFragmentPool() {
    if (!gFragmentSlots) return;
    for (int i = 0; i < gPooledFragments; ++i) delete static_cast<TCompoundFragment*>((*gFragmentSlots)[i]);
    gPooledFragments = 0;
    gFragmentSlots->SetCount(kTrimmedPoolSlots);
}

int PooledFragmentCount() {
    return gPooledFragments;
}

// ---------------------------------------------------------------- post actions

TPostActions::TPostActions() : Selection(AcquireFragment()) {
    Reset();
}

TPostActions::~TPostActions() {
    ReleaseFragment(Selection);
}

void TPostActions::Reset() {
    FirstDirtyPage = kNoDirtyPage;
    ScrollPointX = kNoScrollPoint;
    RepaintRange = TDocRangeRec{};
    Selection->Clear();
}
