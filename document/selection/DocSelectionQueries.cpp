// What commands ask about the selection and about ranges: tables, stories, shapes, headings, notes, fields,
// whole words and special characters.
#include <algorithm>
#include <vector>

#include "document/services/DocViewInternal.h"
#include "document/services/DocViewServices.h"
#include "document/fields/Field.h"
#include "document/formatting/FormatOps.h"
#include "foundation/Constants.h"

using namespace view_internal;

namespace {

// Answers questions about the selection, or about ranges handed in, without changing the
// selection. Table questions compare the cell, row or table ranges around the two ends; note and
// field questions scan the fields in a range; shape and character questions read the character
// classes of the paragraphs. Several answers rest on CurParFormat, which SelectionChanged
// refreshes, so they hold only after that has run. Queries that need normalised ranges work on
// pooled copies.
constexpr uint8_t kAnyKind = 255;

// Tables are told apart by their extents, so two tables count as the same only if their ranges are
// equal.
bool SameTable(const TDoc& doc, int32_t a, int32_t b) {
    if (!InTable(doc.GetPar(a)) || !InTable(doc.GetPar(b))) return false;
    TDocRangeRec ta, tb;
    doc.GetTableRange(a, ta);
    doc.GetTableRange(b, tb);
    return DocRangesEqual(ta, tb);
}

bool IsNoteStory(TStory story) {
    return story == stFootnotes || story == stEndnotes;
}

}  // namespace

bool TDoc::IsPosSelected(const TDocPosRec& pos) const {
    return DocPosInFragment(pos, *Selection);
}

bool TDoc::HasSelection() const {
    return !IsFragmentEmpty(Selection);
}

// The count alone is not enough, since an empty selection also holds one range.
bool TDoc::HasSingleRangeSelection() const {
    return Selection->GetCount() == 1 && HasSelection();
}

// With no selection the current paragraph format decides alone. Otherwise the start of the first
// range and the end of the active range must lie in the same table.
bool TDoc::SelectionInOneTable() const {
    if (CurParFormat.InTable <= 0) return false;
    if (!HasSelection()) return true;
    return SameTable(*this, Selection->GetRange(0)->StartPos.ParIndex, Selection->ActiveRange()->EndPos.ParIndex);
}

// Tells selected cells from text selected within a cell. A range inside one cell that stops before
// the cell's end makes the answer false: with a cell ending at (3,9), a range to (3,5) is text and
// a range to (3,9) is the cell.
bool TDoc::IsTableCellSelection(const TCompoundFragment& list) const {
    if (IsFragmentEmpty(&list)) return false;
    if (!SameTable(*this, list.GetRange(0)->StartPos.ParIndex, list.ActiveRange()->EndPos.ParIndex)) return false;
    for (int k = 0; k < list.GetCount(); ++k) {
        const TDocRangeRec& r = *list.GetRange(k);
        TDocRangeRec startCell, endCell;
        GetCellRange(r.StartPos.ParIndex, startCell);
        GetCellRange(r.EndPos.ParIndex, endCell);
        if (DocRangesEqual(startCell, endCell) && CompareDocPos(r.EndPos, startCell.EndPos) < 0) return false;
    }
    return true;
}

// Splitting the selection at rows leaves nothing when it covers no cell content, which is how row
// ends alone are recognised. The split list has to be released.
bool TDoc::SelectionOnlyRowEnds() const {
    if (CurParFormat.InTable <= 0 || !HasSelection()) return false;
    TCompoundFragment* parts = SplitFragmentAtRows(*Selection);
    const bool onlyRowEnds = IsFragmentEmpty(parts);
    ReleaseFragment(parts);
    return onlyRowEnds;
}

bool TDoc::IsAtRowEnd() const {
    if (CurParFormat.InTable <= 0) return false;
    if (HasSelection()) return SelectionOnlyRowEnds();
    // The caret's index is checked first, since it may lie outside the paragraph list.
    return CaretPos.ParIndex >= 0 && CaretPos.ParIndex < GetParCount() && IsRowEndPar(CaretPos.ParIndex);
}

// Works on a copy because normalising joins ranges in place.
bool TDoc::IsSingleNormalizedRange() const {
    TPooledFragment copy;
    copy->Assign(*Selection);
    NormalizeRanges(*copy);
    return copy->GetCount() == 1;
}

// Two lists covering the same text in different pieces compare as equal: paragraphs 2 to 3 plus 4
// match 2 to 4 outside tables.
bool TDoc::SameNormalizedRanges(const TCompoundFragment& a, const TCompoundFragment& b) const {
    TPooledFragment ca, cb;
    ca->Assign(a);
    cb->Assign(b);
    NormalizeRanges(*ca);
    NormalizeRanges(*cb);
    return ca->Equals(*cb);
}

TStory TDoc::GetSelectionStory() const {
    if (!HasSelection()) return GetStoryOfPar(CaretPos.ParIndex);
    const TStory story = GetStoryOfPar(Selection->GetRange(0)->StartPos.ParIndex);
    // Only the start of each range is looked at; one range starting in another story makes the
    // answer stMixed.
    for (int k = 1; k < Selection->GetCount(); ++k)
        if (GetStoryOfPar(Selection->GetRange(k)->StartPos.ParIndex) != story) return stMixed;
    return story;
}

// True only if a single range covers the whole paragraph, including its end. With a range from
// (3,2) to the end of paragraph 4, paragraph 4 counts and 3 does not. Two ranges that cover it
// between them are not added up.
bool TDoc::IsParInSelection(int32_t parIndex) const {
    if (!HasSelection() || parIndex < 0 || parIndex >= GetParCount()) return false;
    const int32_t length = GetParLength(parIndex);
    for (int k = 0; k < Selection->GetCount(); ++k) {
        const TDocRangeRec& r = *Selection->GetRange(k);
        const bool startsBefore = r.StartPos.ParIndex < parIndex ||
                                  (r.StartPos.ParIndex == parIndex && r.StartPos.CharIndex == 0);
        const bool endsAfter = r.EndPos.ParIndex > parIndex ||
                               (r.EndPos.ParIndex == parIndex && r.EndPos.CharIndex >= length);
        if (startsBefore && endsAfter) return true;
    }
    return false;
}

// The range must be exactly one character long, and that character must be an anchored object.
bool TDoc::IsSingleShapeRange(const TDocRangeRec& range) const {
    const int32_t p = range.StartPos.ParIndex, c = range.StartPos.CharIndex;
    if (IsDocRangeEmpty(range) || p != range.EndPos.ParIndex || range.EndPos.CharIndex != c + 1) return false;
    if (p < 0 || p >= GetParCount() || c < 0 || c >= GetParLength(p)) return false;
    return GetPar(p)->GetCharClass(c) == kClassAnchoredObject;
}

bool TDoc::IsSingleShapeSelected() const {
    return HasSingleRangeSelection() && IsSingleShapeRange(*Selection->GetRange(0));
}

TObject* TDoc::GetShapeAt(const TDocPosRec& pos) const {
    if (pos.ParIndex < 0 || pos.ParIndex >= GetParCount()) return nullptr;
    const TPar* par = GetPar(pos.ParIndex);
    if (pos.CharIndex < 0 || pos.CharIndex >= par->GetCharCount()) return nullptr;
    if (par->GetCharClass(pos.CharIndex) != kClassAnchoredObject) return nullptr;
    // Character indexes and byte offsets in the paragraph's content differ, so the position is
    // converted before the record is read.
    const int32_t off = par->CharToStreamOffset(pos.CharIndex);
    // The whole record must fit in the content before its bytes are read.
    if (off + kRecordSize > par->Content.Length()) return nullptr;
    const uint8_t* rec = par->Content.Data() + off;
    // The character class alone is not relied on; the record must also carry the anchored object
    // code before its value is taken as a handle.
    if (rec[0] != 0 || rec[1] != ckAnchoredObject) return nullptr;
    return ObjectOfHandle(static_cast<THandle>(RecordValue(rec)));
}

// Until the style sheet answers, a paragraph whose outline level lies above body text counts as a heading.
bool TDoc::RangesHaveHeading(const TCompoundFragment& list) {
    const auto isHeading = Answers<TDocViewServices>().isHeadingStyle;
    for (int k = 0; k < list.GetCount(); ++k) {
        const TDocRangeRec& r = *list.GetRange(k);
        const int32_t last = std::min(r.EndPos.ParIndex, GetParCount() - 1);
        // A paragraph counts even if the range only touches it.
        for (int32_t p = std::max(r.StartPos.ParIndex, 0); p <= last; ++p) {
            const TParFormatRec& format = GetPar(p)->Format;
            if (isHeading ? isHeading(*this, format.StyleIndex)
                          : format.OutlineLevel >= 0 && format.OutlineLevel < kBodyTextLevel)
                return true;
        }
    }
    return false;
}

// True when an end in a table lies inside a row rather than at its border, so the range holds only
// part of that row. Both paragraph indexes must be valid, as they are not clamped here.
bool TDoc::RangeSplitsTableRow(const TDocRangeRec& range) const {
    const bool startInTable = InTable(GetPar(range.StartPos.ParIndex));
    const bool endInTable = InTable(GetPar(range.EndPos.ParIndex));
    if (startInTable && endInTable) {
        TDocRangeRec a, b;
        GetCellRange(range.StartPos.ParIndex, a);
        GetCellRange(range.EndPos.ParIndex, b);
        // Text within one cell that stops before the cell's end splits nothing. Once the range
        // includes the cell's end, the row tests below decide, so one whole cell of a row with
        // several gives true.
        if (DocRangesEqual(a, b) && CompareDocPos(range.EndPos, a.EndPos) < 0) return false;
    }
    TDocRangeRec row;
    if (startInTable) {
        GetRowRange(range.StartPos.ParIndex, row);
        if (CompareDocPos(range.StartPos, row.StartPos) > 0) return true;
    }
    if (endInTable) {
        GetRowRange(range.EndPos.ParIndex, row);
        if (CompareDocPos(range.EndPos, row.EndPos) < 0) return true;
    }
    return false;
}

bool TDoc::RangeHasNoteEnd(const TDocRangeRec& range) const {
    // Notes are scanned for only when one end lies in a note story, which spares ordinary ranges
    // the field scan.
    if (!IsNoteStory(GetStoryOfPar(range.StartPos.ParIndex)) && !IsNoteStory(GetStoryOfPar(range.EndPos.ParIndex)))
        return false;
    std::vector<TFieldSpan> notes;
    FieldsInRange(*this, range, fkNoteBody, notes);
    for (const TFieldSpan& n : notes) {
        const TDocRangeRec& note = n.range;
        // The note's range ends behind its last character, so this steps back onto that character:
        // an end at (12,7) gives (12,6), and an end at character 0 gives the last character of the
        // paragraph before.
        TDocPosRec last = note.EndPos;
        if (last.CharIndex > 0) {
            --last.CharIndex;
        } else if (last.ParIndex > 0) {
            --last.ParIndex;
            last.CharIndex = GetParLength(last.ParIndex) - 1;
        } else {
            // An end at the very start of the document has no character before it.
            continue;
        }
        if (DocPosInRange(last, range)) return true;
    }
    return false;
}

bool TDoc::SelectionHasNoteEnd() const {
    if (!HasSelection()) return false;
    for (int k = 0; k < Selection->GetCount(); ++k)
        if (RangeHasNoteEnd(*Selection->GetRange(k))) return true;
    return false;
}

// Without a selection the caret's story decides; with one, a single range starting in a note story
// is enough.
bool TDoc::SelectionInNotes() const {
    if (!HasSelection()) return IsNoteStory(GetStoryOfPar(CaretPos.ParIndex));
    for (int k = 0; k < Selection->GetCount(); ++k)
        if (IsNoteStory(GetStoryOfPar(Selection->GetRange(k)->StartPos.ParIndex))) return true;
    return false;
}

bool TDoc::IsAtNoteEnd(const TDocPosRec& pos) const {
    if (StoryParCounts[stFootnotes] + StoryParCounts[stEndnotes] == 0) return false;
    TDocRangeRec note;
    if (!FieldAt(*this, pos, fkNoteBody, &note)) return false;
    // True when pos is the note's last character, one before its range end. With the end at (12,7)
    // only (12,6) qualifies.
    return note.EndPos.ParIndex == pos.ParIndex && note.EndPos.CharIndex == pos.CharIndex + 1;
}

// One scan gives every note of the story; the walk then takes the innermost note at each paragraph start.
void TDoc::ListStoryNotes(TList& notes, TStory story) const {
    notes.Clear();
    // An out-of-range story value, such as one that names no single story, or an empty story gives
    // an empty list.
    if (story >= kStoryCount || StoryParCounts[story] == 0) return;
    const int32_t first = GetStoryFirstPar(story), last = GetStoryLastPar(story);
    TDocRangeRec whole;
    SetDocRange(first, 0, last, GetParLength(last), whole);
    std::vector<TFieldSpan> spans;
    FieldsInRange(*this, whole, fkNoteBody, spans);
    for (int32_t p = first; p <= last;) {
        TDocPosRec start{};
        SetDocPos(p, 0, start);
        const TFieldSpan* inner = nullptr;
        // Among the notes around the paragraph start, the one that begins last is the innermost.
        for (const TFieldSpan& s : spans)
            if (DocPosInRange(start, s.range) &&
                (!inner || CompareDocPos(inner->range.StartPos, s.range.StartPos) <= 0))
                inner = &s;
        if (!inner) {
            ++p;
            continue;
        }
        notes.Add(inner->field);
        // Jumps past the note just listed so that it is not added again for its further
        // paragraphs, and moves on by at least one paragraph so the loop ends.
        p = std::max(inner->range.EndPos.ParIndex + 1, p + 1);
    }
}

// Only a field spanning paragraphs counts, and not one that lies around the range on both sides.
bool TDoc::RangeOverlapsField(const TDocRangeRec& range) const {
    std::vector<TFieldSpan> fields;
    FieldsInRange(*this, range, kAnyKind, fields);
    for (size_t i = fields.size(); i-- > 0;) {
        const TDocRangeRec& span = fields[i].range;
        if (span.StartPos.ParIndex == span.EndPos.ParIndex) continue;
        // No result range is wanted, only whether the two meet.
        if (!IntersectDocRanges(nullptr, span, range)) continue;
        // The comparison is by paragraph. For a field over paragraphs 3 to 7, a range over 4 to 5
        // does not count, while one over 2 to 4 or starting in 3 does.
        if (range.StartPos.ParIndex <= span.StartPos.ParIndex || range.EndPos.ParIndex >= span.EndPos.ParIndex)
            return true;
    }
    return false;
}

bool TDoc::IsWholeWordRange(const TDocRangeRec& range) const {
    if (IsDocRangeEmpty(range)) return false;
    // An edge is a word boundary at either end of a paragraph, or where the character before or
    // after it is a separator. In "a cat", 2 to 5 passes, while 3 to 5 fails because its start
    // lies between two letters.
    auto boundaryOk = [&](const TDocPosRec& pos) {
        if (pos.ParIndex < 0 || pos.ParIndex >= GetParCount()) return true;
        const TPar* par = GetPar(pos.ParIndex);
        const int32_t c = pos.CharIndex;
        if (c <= 0 || c >= par->GetCharCount()) return true;
        return WordSeparators[par->GetCharClass(c - 1)] != 0 || WordSeparators[par->GetCharClass(c)] != 0;
    };
    if (!boundaryOk(range.StartPos) || !boundaryOk(range.EndPos)) return false;
    // A shape standing alone would pass the edge test but is not a word.
    return !IsSingleShapeRange(range);
}

// An empty range is not a whole word, so a list with nothing selected gives false.
bool TDoc::AllRangesWholeWords(const TCompoundFragment& list) const {
    for (int k = 0; k < list.GetCount(); ++k)
        if (!IsWholeWordRange(*list.GetRange(k))) return false;
    return true;
}

bool ParRunHasSpecialChars(const TPar& par, int32_t first, int32_t end) {
    first = std::max(first, 0);
    end = std::min(end, par.GetCharCount());
    for (int32_t c = first; c < end; ++c) {
        const uint8_t cls = par.GetCharClass(c);
        // Classes below 32 are special, apart from kClassUnicode, which also lies in that region
        // but stands for ordinary text.
        if (cls < 32 && cls != kClassUnicode) return true;
    }
    return false;
}

bool TDoc::RangeHasSpecialChars(const TDocRangeRec& range) const {
    const int32_t sp = range.StartPos.ParIndex, ep = std::min(range.EndPos.ParIndex, GetParCount() - 1);
    if (sp < 0 || sp >= GetParCount()) return false;
    // A range within one paragraph is checked between its two characters. A longer one is checked
    // in three parts: the rest of the first paragraph, the paragraphs between in full, and the
    // last up to the end character.
    if (sp == ep) return ParRunHasSpecialChars(*GetPar(sp), range.StartPos.CharIndex, range.EndPos.CharIndex);
    if (ParRunHasSpecialChars(*GetPar(sp), range.StartPos.CharIndex, GetParLength(sp))) return true;
    for (int32_t p = sp + 1; p < ep; ++p)
        if (ParRunHasSpecialChars(*GetPar(p), 0, GetParLength(p))) return true;
    return ep > sp && ParRunHasSpecialChars(*GetPar(ep), 0, range.EndPos.CharIndex);
}

bool TDoc::ShowsLockedRanges() const {
    return !IsFragmentEmpty(LockedRanges) && !GetStateFlag(sfNoInactiveLayer) && !PrintPreview;
}

// A block whose left and right edges coincide has no width and does not count. Select resets the
// mark, so an ordinary selection ends the block.
bool TDoc::HasColumnBlock() const {
    return Selection->IsColumnBlock != 0 && ColumnBlockLeft != ColumnBlockRight;
}
