// Questions about one built line that the flow, pagination, painting and the document window ask: how it ends,
// whether it carries a list label or a selected shape, its segments, its share of the selection, the notes it
// refers to.
#include <algorithm>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/services/DocViewInternal.h"
#include "document/fields/Field.h"
#include "document/paragraphs/LineServices.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "foundation/Constants.h"
#include "layout/lines/LineInternal.h"

using namespace line_internal;

namespace {

// Takes k counted from the line's first character and gives 0 for a line without a paragraph or a
// k outside the line, so callers may pass CharCount - 1 or CharCount - 2 on a short or empty line
// without a test of their own.
uint8_t ClassAt(const TLine& line, int32_t k) {
    const int32_t c = line.FirstChar + k;
    return line.Par && k >= 0 && k < line.CharCount && c < line.Par->GetCharCount() ? line.Par->GetCharClass(c) : 0;
}

bool IsBoxBreak(uint8_t c) {
    return c == scColumnBreak || c == scPageBreak;
}

bool IsLastLineOfPar(const TLine& line) {
    return line.Par && line.Index == line.Par->GetLineCount() - 1;
}

}  // namespace

// A page break one place before the last character counts too, so a line that holds the break and
// one more character after it still ends with a break.
bool TLine::EndsWithBreak() const {
    const uint8_t last = ClassAt(*this, CharCount - 1);
    return last == scColumnBreak || last == scLineBreak || last == scPageBreak ||
           (CharCount > 1 && ClassAt(*this, CharCount - 2) == scPageBreak);
}

// A line break alone does not end the box. A section break does so only when the section ending at
// this paragraph has a BreakKind from sbNewPage to sbOddPage; the test relies on the order of
// those constants.
bool TLine::EndsBox() const {
    const uint8_t last = ClassAt(*this, CharCount - 1);
    if (IsBoxBreak(last) || ClassAt(*this, CharCount - 2) == scPageBreak) return true;
    if (last != scSectionBreak || !Par) return false;
    const TSection* section = Par->GetEndingSection();
    return section && section->Format.BreakKind >= sbNewPage && section->Format.BreakKind <= sbOddPage;
}

bool TLine::IsBoxBreakOnly() const {
    return CharCount == 1 && EndsBox();
}

bool TLine::IsLabelLine() const {
    if (!Par || !(FirstChar == 0 || Par->OnlyBreaksBefore(FirstChar))) return false;
    return !(CharCount == 1 && IsBoxBreak(ClassAt(*this, 0)));
}

bool TLine::HasListLabel() const {
    return Par && Par->ListLabel && Par->ListLabel->GetCharCount() > 0 && !(Flags & lfDropCap) && IsLabelLine();
}

bool TLine::HoldsSelectedShape() const {
    const TDoc* doc = Par ? Par->Doc : nullptr;
    if (!doc || !doc->IsSingleShapeSelected() || !doc->Selection) return false;
    const TDocRangeRec& range = *doc->Selection->ActiveRange();
    // The end is exclusive: a line with FirstChar 10 and CharCount 5 holds a shape at 10 to 14,
    // while one at 15 belongs to the next line.
    return range.StartPos.ParIndex == Par->Index && range.StartPos.CharIndex >= FirstChar &&
           range.StartPos.CharIndex < FirstChar + CharCount;
}

bool TLine::HasPageFittedShape() const {
    if (!(Flags & lfFittedPicture) || !Par || Par->Format.InTable > 0) return false;
    const TDoc* doc = Par->Doc;
    // The index is checked first because the story can only be asked for a paragraph inside the
    // document; outside that range the story test is skipped.
    if (doc && Par->Index >= 0 && Par->Index < doc->GetParCount() && doc->GetStoryOfPar(Par->Index) != stMain)
        return false;
    // Without a box, or with no boxHasColumns answer installed, the line counts as standing
    // outside columns.
    return !(Box && Answers<TLineLayoutServices>().boxHasColumns && Answers<TLineLayoutServices>().boxHasColumns(*Box));
}

TLine* TLine::FirstSegment() const {
    TLine* found = const_cast<TLine*>(this);
    if (!Par || Index < 0 || Index >= Par->GetLineCount()) return found;
    for (int i = Index - 1; i >= 0 && Par->GetLine(i)->VisualLine == VisualLine; --i) found = Par->GetLine(i);
    return found;
}

TLine* TLine::LastSegment() const {
    TLine* found = const_cast<TLine*>(this);
    if (!Par || Index < 0 || Index >= Par->GetLineCount()) return found;
    for (int i = Index + 1; i < Par->GetLineCount() && Par->GetLine(i)->VisualLine == VisualLine; ++i)
        found = Par->GetLine(i);
    return found;
}

// The first boundary is the one nearest to the block's left edge, the last the one nearest to its right edge.
void TLine::GetColumnSelection(int32_t& first, int32_t& last) {
    first = last = 0;
    TDoc* doc = Par ? Par->Doc : nullptr;
    if (!doc || doc->ColumnBlockLeft == doc->ColumnBlockRight) return;
    const int32_t l = std::min(doc->ColumnBlockLeft, doc->ColumnBlockRight);
    const int32_t r = std::max(doc->ColumnBlockLeft, doc->ColumnBlockRight);
    // The paragraph's last character stays out of the block, so on the last line no boundary after
    // it can be chosen.
    const int32_t count = std::max(0, CharCount - (IsLastLineOfPar(*this) ? 1 : 0));
    auto x = [&](int32_t n) { return doc->ScaleByZoomY(GetCharX(n)); };
    first = count;
    for (int32_t n = 0; n < count; ++n) {
        const int32_t xn = x(n), xnext = x(n + 1);
        // With boundaries at 0, 10 and 20, a left edge at 14 takes boundary 1 (4 away against 6);
        // a tie at 15 goes right, to boundary 2.
        if (xnext >= l && (xn >= l || l - xn < xnext - l)) {
            first = n;
            break;
        }
    }
    // Starting from first keeps last from falling before it, so a block that covers no character
    // gives an empty range.
    last = first;
    while (last < count) {
        const int32_t xl = x(last), xnext = x(last + 1);
        // Here a tie goes left: with the same boundaries, a right edge at 15 stays at boundary 1
        // and one at 16 moves on to 2.
        if (!(r >= xl) || (r < xnext && xnext - r >= r - xl)) break;
        ++last;
    }
}

// A bisection finds a range over the line's paragraph; the ranges that meet the line lie around it.
bool TLine::GetSelectionRanges(int& firstRange, int& lastRange) const {
    firstRange = lastRange = -1;
    const TDoc* doc = Par ? Par->Doc : nullptr;
    if (!doc || !doc->Selection) return false;
    const TCompoundFragment& sel = *doc->Selection;
    const int32_t p = Par->Index;
    TDocRangeRec span{};
    SetDocRange(p, FirstChar, p, FirstChar + CharCount, span);
    auto meets = [&](int i) { return IntersectDocRanges(nullptr, span, *sel.GetRange(i)); };
    // The bisection needs the ranges sorted by paragraph. It stops at one that touches the
    // paragraph, which need not meet this line.
    int lo = 0, hi = sel.GetCount() - 1, found = -1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const TDocRangeRec& r = *sel.GetRange(mid);
        if (r.EndPos.ParIndex < p)
            lo = mid + 1;
        else if (r.StartPos.ParIndex > p)
            hi = mid - 1;
        else {
            found = mid;
            break;
        }
    }
    if (found < 0) return false;
    // Going backwards, the first hit fixes lastRange and each earlier hit lowers firstRange.
    for (int i = found; i >= 0 && sel.GetRange(i)->EndPos.ParIndex >= p; --i)
        if (meets(i)) {
            firstRange = i;
            if (lastRange < 0) lastRange = i;
        }
    // Needed when the bisection lands before the line's ranges: if only ranges 2 and 3 of 0 to 3
    // meet the line, it stops at 1, finds nothing backwards, takes 2 here, and the last loop
    // extends lastRange to 3.
    if (firstRange < 0)
        for (int i = found + 1; i < sel.GetCount() && sel.GetRange(i)->StartPos.ParIndex <= p; ++i)
            if (meets(i)) {
                firstRange = lastRange = i;
                break;
            }
    if (firstRange < 0) return false;
    while (lastRange + 1 < sel.GetCount() && meets(lastRange + 1)) ++lastRange;
    return true;
}

// The line's own items, or from the paragraph's start for the line after a drop cap (for footnotes): a reference
// whose end mark is in the line adds its note's range, joined to the last range when it follows in the next
// paragraph.
void TLine::CollectNoteRanges(bool endnotes, TCompoundFragment*& list) const {
    const TDoc* doc = Par ? Par->Doc : nullptr;
    if (!doc) return;
    const uint8_t* p = Par->Content.Data();
    const int32_t end = std::min(StreamOffset + StreamLength, Par->Content.Length());
    int32_t off = StreamOffset;
    if (!endnotes && Index == 1 && Par->GetLineCount() > 0 && (Par->GetLine(0)->Flags & lfDropCap)) off = 0;
    for (off = std::max(off, 0); off + kRecordSize <= end;) {
        if (p[off] != 0) {
            off += TextRunLength(p + off, end - off);
            continue;
        }
        // Only the end mark counts, so a reference split over two lines adds its note once, on the
        // line where it ends.
        if (p[off + 1] == ckFieldEnd) {
            const TField* field = ObjectOf<TField>(static_cast<THandle>(RecordValue(p + off)));
            TDocRangeRec range{};
            if (field && field->Kind == fkNoteReference && field->Partner &&
                (field->Partner->Endnote != 0) == endnotes && view_internal::FieldRange(*doc, field->Partner, range)) {
                // The fragment is acquired at the first matching note: a null list stays null when
                // there is none, and a list passed in is extended, so calls for several lines can
                // gather into one.
                if (!list) list = AcquireFragment();
                if (IsFragmentEmpty(list)) {
                    *list->GetRange(0) = range;
                } else {
                    TDocRangeRec& lastRange = *list->GetRange(list->GetCount() - 1);
                    // A last range ending in paragraph 7 and a note starting in paragraph 8 become
                    // one range; with a gap between them the note is added separately.
                    if (range.StartPos.ParIndex == lastRange.EndPos.ParIndex + 1)
                        lastRange.EndPos = range.EndPos;
                    else
                        list->Add(range);
                }
            }
        }
        off += kRecordSize;
    }
}
