// Turning a position the mouse or the keys reached into a selection: extension from the anchor (by words when
// asked), the column block between two corners, and moving the caret without touching the selection.
#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include "document/services/DocWatcher.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocSelection.h"
#include "document/Doc.h"
#include "document/services/DocServices.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/words/Words.h"
#include "foundation/settings/Options.h"
#include "layout/pagination/Pagination.h"
#include "layout/view/CollapsedOutline.h"

namespace {

constexpr uint32_t kSelectWholeWords = 0x10;  // "Select &whole words automatically"

// The word at pos as a range; the empty range at pos when there is none.
TDocRangeRec WordRangeAt(TDoc& doc, const TDocPosRec& pos) {
    // The record starts zeroed, so a lookup that fills nothing in reads as Length 0 and takes the
    // empty-range branch.
    TWordRec word{};
    doc.GetWordAt(pos, word);
    TDocRangeRec range{};
    if (word.Length <= 0) {
        SetCollapsedDocRange(pos.ParIndex, pos.CharIndex, range);
        return range;
    }
    WordToDocRange(word, range);
    return range;
}

// An index out of range answers true before GetPar is reached, so true does not prove that the
// paragraph exists.
bool OutsideTables(TDoc& doc, int32_t par) {
    return par < 0 || par >= doc.GetParCount() || doc.GetPar(par)->Format.InTable == 0;
}

// The ends of an ordered pair move off paragraph boundaries: a start at the very end of a paragraph goes to the
// next one's start, an end at a later paragraph's start to the previous one's end (outside tables only).
void AdjustEnds(TDoc& doc, TDocPosRec& s, TDocPosRec& e) {
    // With paragraph 3 of length 10 and paragraph 4 of length 8, the pair (3,10)-(5,0) becomes
    // (4,0)-(4,8): the start moves here, the end below.
    if (OutsideTables(doc, s.ParIndex) && s.ParIndex < e.ParIndex && s.CharIndex == doc.GetParLength(s.ParIndex)) {
        SetDocPos(s.ParIndex + 1, 0, s);
    }
    // The comparison sees the start as already moved. For (3,10)-(4,0) both ends are now (4,0), so
    // the end stays; moving it too would put it before the start.
    if (OutsideTables(doc, e.ParIndex) && e.CharIndex == 0 && CompareDocPos(e, s) > 0 && e.ParIndex > 0) {
        SetDocPos(e.ParIndex - 1, doc.GetParLength(e.ParIndex - 1), e);
    }
}

// The line of a position, laid out first.
TLine* LineOf(TDoc& doc, TDocPosRec& pos) {
    if (pos.ParIndex < 0 || pos.ParIndex >= doc.GetParCount()) return nullptr;
    if (pos.LineIndex == kLineToLookUp || pos.LineIndex < 0) doc.LocatePosition(pos, 0);
    TPar* par = doc.GetPar(pos.ParIndex);
    if (!par || par->GetLineCount() == 0) return nullptr;
    // std::clamp needs a low bound no greater than the high one, which the line count check above
    // ensures. A line index left from an older layout falls on the nearest existing line.
    return par->GetLine(std::clamp(pos.LineIndex, 0, par->GetLineCount() - 1));
}

}  // namespace

// The boundary nearest each x; the mark of a paragraph's last line is never a boundary to take.
void GetColumnBlockPart(TLine& line, int32_t x1, int32_t x2, int32_t& first, int32_t& last) {
    // Both results are offsets within the line, to which callers add FirstChar. Equal values mean
    // that the block takes nothing from this line.
    first = last = 0;
    if (x1 == x2 || !line.Par) return;
    TDoc* doc = line.Par->Doc;
    const bool lastLine = line.Index == line.Par->GetLineCount() - 1;
    // A last line with CharCount 6 offers the boundaries 0 to 5; any other line of that length
    // offers 0 to 6.
    const int32_t count = std::max(0, line.CharCount - (lastLine ? 1 : 0));
    const int32_t lo = std::min(x1, x2), hi = std::max(x1, x2);
    auto xAt = [&](int32_t n) { return doc ? doc->ScaleByZoomY(line.GetCharX(n)) : line.GetCharX(n); };
    int32_t bestLo = 0, bestHi = 0;
    int64_t dLo = -1, dHi = -1;
    for (int32_t n = 0; n <= count; ++n) {
        const int32_t x = xAt(n);
        const int64_t toLo = std::llabs(static_cast<int64_t>(x) - lo), toHi = std::llabs(static_cast<int64_t>(x) - hi);
        // A negative distance means nothing measured yet, and a tie keeps the earlier boundary.
        // With boundaries at x 0, 10, 20, 30 and edges 27 and 12, the low edge picks 1 and the
        // high edge 3; edges 11 and 13 both pick 1, an empty part.
        if (dLo < 0 || toLo < dLo) dLo = toLo, bestLo = n;
        if (dHi < 0 || toHi < dHi) dHi = toHi, bestHi = n;
    }
    first = bestLo;
    last = std::max(bestLo, bestHi);
}

void TDocForm::SetCaretKeepSelection(const TDocPosRec& pos) {
    if (!Doc) return;
    TDoc& doc = *Doc;
    TDocPosRec p = pos;
    if (p.ParIndex < 0 || p.ParIndex >= doc.GetParCount()) return;
    // A hidden paragraph (a covered cell, under a collapsed heading) is no place for the caret: the end of the
    // paragraph before it, before its mark, where a caret can stand.
    while (p.ParIndex > 0 && IsParHidden(doc, p.ParIndex)) {
        // A paragraph of length 12 gives character 11, an empty one 0. The loop steps back over a
        // run of hidden paragraphs and stops at paragraph 0 whatever its state.
        SetDocPos(p.ParIndex - 1, std::max(doc.GetParLength(p.ParIndex - 1) - 1, 0), p);
        // The line index belonged to the paragraph just left, so it has to be looked up again.
        p.LineIndex = kLineToLookUp;
    }
    TStateFlagScope noScroll(doc, sfNoCaretScroll, true);
    doc.LocatePosition(p, p.LineIndex);
    if (CompareDocPos(p, doc.CaretPos) != 0) doc.SetCaretPos(p, 0);
}

// SelAnchor stays fixed while the target moves. Select and the caret calls work on the same
// document state, so both ways out write the anchor back last, and the next extension starts from
// the same place.
void TDocForm::ExtendSelectionTo(const TDocPosRec& target) {
    if (!Doc) return;
    TDoc& doc = *Doc;
    const TDocPosRec P = target;
    const TDocPosRec A = doc.SelAnchor;
    const bool add = GetKeyState(VK_CONTROL) < 0;
    const uint8_t addFlag = add ? slAddRange : 0;
    // The base is taken only while it is empty, so further steps with Ctrl held do not replace one
    // that already holds ranges.
    if (add && IsFragmentEmpty(doc.SelectionBase)) doc.RememberSelectionBase();

    // A gesture that selects by words goes word-wise even with the option off.
    if (!(Options().optionFlags & kSelectWholeWords) && SelectUnit != kSelectUnitWord) {
        doc.Select(A.ParIndex, A.CharIndex, P.ParIndex, P.CharIndex, addFlag);
        SetCaretKeepSelection(doc.HasSelection() ? P : A);
        doc.SelAnchor = A;
        return;
    }

    // Word-wise.
    TDocPosRec a = A, p = P;
    // Negative means the target lies after the anchor. AdjustEnds expects an ordered pair, hence
    // the swapped arguments; equal positions are not adjusted.
    const int order = CompareDocPos(A, P);
    if (order < 0) AdjustEnds(doc, a, p);
    else if (order > 0) AdjustEnds(doc, p, a);

    TDocRangeRec w1{};
    if (SelectUnit == kSelectUnitWord) {
        // The word that began the gesture stays selected whole, whichever way the target moves.
        w1 = DblClickWord;
    } else {
        w1 = WordRangeAt(doc, a);
        // A word the anchor merely touches on the side away from the target is dropped. For a word
        // at 4-9 and a target to the left, an anchor at 4 gives an empty range at 4, while an
        // anchor at 6 takes the whole word.
        if ((order > 0 && CompareDocPos(w1.StartPos, a) >= 0) || (order < 0 && CompareDocPos(w1.EndPos, a) <= 0))
            SetCollapsedDocRange(a.ParIndex, a.CharIndex, w1);
    }
    TDocRangeRec w2 = WordRangeAt(doc, p);
    // The same test for the target's end: going right to a word at 10-15, a target at 10 ends the
    // selection at 10, one at 11 ends it at 15.
    if ((order < 0 && CompareDocPos(w2.StartPos, p) >= 0) || (order > 0 && CompareDocPos(w2.EndPos, p) <= 0))
        SetCollapsedDocRange(p.ParIndex, p.CharIndex, w2);

    TDocRangeRec r{};
    // The result spans both words: 4-9 and 10-15 give 4-15, and an anchor word 4-9 with a target
    // word 0-3 gives 0-9.
    if (CompareDocPos(w1.StartPos, w2.StartPos) < 0) DocRangeFromPositions(w1.StartPos, w2.EndPos, r);
    else DocRangeFromPositions(w2.StartPos, w1.EndPos, r);

    if (SelectUnit != kSelectUnitWord) {
        // Both ends in one word select by characters: in a word at 4-9, an anchor at 5 and a
        // target at 7 give 5-7.
        if (DocRangesEqual(w1, w2)) {
            DocRangeFromPositions(order <= 0 ? a : p, order <= 0 ? p : a, r);
        } else if (doc.HasSelection() && !IsDocRangeEmpty(w2) && LastExtendPos.ParIndex == p.ParIndex) {
            const TDocRangeRec lastWord = WordRangeAt(doc, LastExtendPos);
            // Only a target still in the word of the previous step can fall back to character
            // precision; entering another word takes it whole.
            if (CompareDocPos(lastWord.StartPos, w2.StartPos) == 0) {
                // The range the last extension reached.
                const TCompoundFragment& sel = *doc.Selection;
                TDocRangeRec s = *sel.GetRange(0);
                // The search runs from the last range back, so if several ranges touch the
                // position the one latest in the list is used; range 0 stands in when none does.
                for (int i = sel.GetCount() - 1; i >= 0; --i) {
                    if (DocPosInRangeInclusive(LastExtendPos, *sel.GetRange(i))) {
                        s = *sel.GetRange(i);
                        break;
                    }
                }
                const int toLast = CompareDocPos(p, LastExtendPos);
                if (order < 0) {
                    // For a target word at 10-15 selected to 15, moving back from 14 to 12 ends
                    // the selection at 12. Going on to 13 keeps following the pointer, because the
                    // old end 12 lies inside the word; had the end still been 15, it would stay
                    // 15.
                    const bool endsInside =
                        CompareDocPos(s.EndPos, w2.StartPos) > 0 && CompareDocPos(s.EndPos, w2.EndPos) < 0;
                    if (toLast < 0 || (toLast == 0 && CompareDocPos(s.EndPos, LastExtendPos) == 0) ||
                        (toLast > 0 && endsInside))
                        r.EndPos = p;
                } else {
                    // The mirror case, where the start follows: in a word at 4-9, moving from 5 to
                    // 7 puts the start at 7.
                    const bool startsInside =
                        CompareDocPos(s.StartPos, w2.StartPos) > 0 && CompareDocPos(s.StartPos, w2.EndPos) < 0;
                    if (toLast > 0 || (toLast == 0 && CompareDocPos(s.StartPos, LastExtendPos) == 0) ||
                        (toLast < 0 && startsInside))
                        r.StartPos = p;
                }
            }
        }
        LastExtendPos = p;
    }

    const TCompoundFragment& sel = *doc.Selection;
    // A single range that already matches is left alone, which spares a new selection on each
    // pointer step inside one word. With Ctrl down, or with several ranges, Select runs
    // regardless.
    if (sel.GetCount() > 1 || add || !DocRangesEqual(r, *sel.GetRange(0))) {
        doc.Select(r.StartPos.ParIndex, r.StartPos.CharIndex, r.EndPos.ParIndex, r.EndPos.CharIndex, addFlag);
        if (doc.HasSelection()) SetCaretKeepSelection(order > 0 ? r.StartPos : r.EndPos);
        else SetCaretKeepSelection(A);
    }
    doc.SelAnchor = A;
}

bool TDocForm::InSameCell(int32_t parIndex) {
    if (!Doc) return false;
    TDoc& doc = *Doc;
    const int32_t anchor = ColumnBlockState.AnchorCorner.ParIndex;
    const int32_t count = doc.GetParCount();
    if (parIndex < 0 || parIndex >= count || anchor < 0 || anchor >= count) return false;
    const int levelPar = doc.GetPar(parIndex)->Format.InTable, levelAnchor = doc.GetPar(anchor)->Format.InTable;
    if (levelPar == 0 && levelAnchor == 0) return true;
    // Different nesting depths cannot be one cell. At equal depth, two paragraphs share a cell
    // when their cell ranges start at the same paragraph.
    if (levelPar != levelAnchor) return false;
    TDocRangeRec cellPar{}, cellAnchor{};
    doc.GetCellRange(parIndex, cellPar);
    doc.GetCellRange(anchor, cellAnchor);
    return cellPar.StartPos.ParIndex == cellAnchor.StartPos.ParIndex;
}

void TDocForm::SetColumnBlock(const TColumnBlockState& next) {
    if (!Doc) return;
    TDoc& doc = *Doc;
    TColumnBlockState& c = ColumnBlockState;
    if (CompareDocPos(next.MovingCorner, c.MovingCorner) == 0 && next.MovingX == c.MovingX) return;

    // The old span, grown to take in the new moving corner.
    TDocPosRec oldFirst = CompareDocPos(c.AnchorCorner, c.MovingCorner) <= 0 ? c.AnchorCorner : c.MovingCorner;
    TDocPosRec oldLast = CompareDocPos(c.AnchorCorner, c.MovingCorner) <= 0 ? c.MovingCorner : c.AnchorCorner;
    // This must precede the assignment to c, which discards the old corner. With the anchor in
    // paragraph 2 and the moving corner going from 6 to 4, the span stays 2-6, so the lines
    // leaving the block are repainted too.
    if (CompareDocPos(next.MovingCorner, oldFirst) < 0) oldFirst = next.MovingCorner;
    if (CompareDocPos(next.MovingCorner, oldLast) > 0) oldLast = next.MovingCorner;

    c = next;
    const bool anchorFirst = CompareDocPos(c.AnchorCorner, c.MovingCorner) <= 0;
    c.FirstPos = anchorFirst ? c.AnchorCorner : c.MovingCorner;
    c.LastPos = anchorFirst ? c.MovingCorner : c.AnchorCorner;
    TLine* firstLine = LineOf(doc, c.FirstPos);
    TLine* lastLine = LineOf(doc, c.LastPos);
    if (!firstLine || !lastLine) return;
    // The corners widen to whole lines; the horizontal limits come from AnchorX and MovingX, line
    // by line.
    c.FirstPos.CharIndex = firstLine->FirstChar;
    c.LastPos.CharIndex = lastLine->FirstChar + lastLine->CharCount;

    TCompoundFragment* list = AcquireFragment();
    doc.ColumnBlockEmptyRows.clear();
    auto addParLines = [&](int32_t parIndex, int fromLine, int toLine) {
        // Between two corners in a table lie paragraphs of other cells, and these add nothing to
        // the block.
        if (!InSameCell(parIndex)) return;
        TPar* par = doc.GetPar(parIndex);
        toLine = std::min(toLine, par->GetLineCount() - 1);
        for (int i = std::max(fromLine, 0); i <= toLine; ++i) {
            TLine* line = par->GetLine(i);
            int32_t a = 0, b = 0;
            GetColumnBlockPart(*line, c.AnchorX, c.MovingX, a, b);
            if (a < b) {
                TDocRangeRec range{};
                SetDocRange(parIndex, line->FirstChar + a, parIndex, line->FirstChar + b, range);
                list->Add(range);
            } else {
                // The entry is how many ranges precede the empty row, less the list's initial one:
                // after two filled lines the count is 3 and 2 is stored.
                doc.ColumnBlockEmptyRows.push_back(list->GetCount() - 1);
            }
        }
    };
    const int32_t firstPar = c.FirstPos.ParIndex, lastPar = c.LastPos.ParIndex;
    if (firstPar == lastPar) {
        addParLines(firstPar, firstLine->Index, lastLine->Index);
    } else {
        addParLines(firstPar, firstLine->Index, doc.GetPar(firstPar)->GetLineCount() - 1);
        for (int32_t p = firstPar + 1; p < lastPar; ++p) {
            if (IsParHidden(doc, p)) continue;  // never laid out: no lines to take
            TPar* par = doc.GetPar(p);
            // Paragraphs between the corners may not be laid out yet, and without this step they
            // would have no lines to add.
            if (par->GetLineCount() == 0) {
                TDocPosRec at{};
                SetDocPos(p, 0, at);
                doc.LocatePosition(at, 0);
            }
            addParLines(p, 0, par->GetLineCount() - 1);
        }
        addParLines(lastPar, 0, lastLine->Index);
    }
    // The list begins with a range that is not part of the block, so a count above 1 means at
    // least one line gave text. That first range then goes; without any text it stays as the
    // selection.
    if (list->GetCount() > 1) {
        list->Delete(0);
        list->IsColumnBlock = 1;
    } else {
        doc.ColumnBlockEmptyRows.clear();
    }

    ReleaseFragment(doc.Selection);
    // The document takes over the list here, after the previous selection is released. The block's
    // edges are set before SelectionChanged, so that code reacting to it finds them up to date.
    doc.Selection = list;
    doc.ColumnBlockLeft = c.AnchorX;
    doc.ColumnBlockRight = c.MovingX;
    doc.SelectionChanged();
    Tell(&TDocWatcher::InterfaceStale, false);

    // The old span widened to whole lines.
    TLine* oldFirstLine = LineOf(doc, oldFirst);
    TLine* oldLastLine = LineOf(doc, oldLast);
    TDocRangeRec span{};
    SetDocRange(oldFirst.ParIndex, oldFirstLine ? oldFirstLine->FirstChar : 0, oldLast.ParIndex,
                oldLastLine ? oldLastLine->FirstChar + oldLastLine->CharCount : doc.GetParLength(oldLast.ParIndex),
                span);
    doc.RepaintRanges(&span, nullptr);
}
