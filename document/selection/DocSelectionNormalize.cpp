// The rules every selection passes through: ordering the two ends, paragraph and cell boundaries, joining
// ranges that meet, cell blocks, collapsed headings, the complement within a story and splitting at cells.
//
// A normalised list holds ranges sorted by start that do not overlap; a range starts at character 0 rather
// than after a paragraph mark, ends after a mark rather than at character 0 of the next paragraph (inside a
// table the end may stay at character 0), and within a table is one cell's text, a run of whole cells of a row
// or whole rows.
#include <algorithm>

#include "document/services/DocViewInternal.h"
#include "document/services/DocViewServices.h"
#include "document/services/ModelLayoutServices.h"

using namespace view_internal;

namespace {

// Turns raw ranges into the normal form that the selection code relies on. NormalizeSelection
// orders each range's ends, turns a drag across cells into a cell block or whole rows, and
// finishes with NormalizeRanges, which sorts the list and joins neighbours. RemoveHiddenRanges,
// ExtendOverCollapsed and ComplementRanges change what is covered and then pass through
// NormalizeRanges as well. SplitRangesAtCells does the reverse, cutting ranges into one piece per
// cell. A list keeps at least one range even when nothing is selected, which is why first entries
// are written over range 0 and later ones added.
bool SameRange(const TDocRangeRec& a, const TDocRangeRec& b) {
    return DocRangesEqual(a, b);
}

void SetEnd(TDocPosRec& pos, const TDoc& doc, int32_t par) {
    SetDocPos(par, doc.GetParLength(par), pos);
}

}  // namespace

// Paragraph indexes are brought into the document as well as characters into their paragraphs, so a stale
// range from a caller cannot reach past the paragraph list.
void TDoc::OrderRangeEnds(int32_t& anchorPar, int32_t& anchorChar, int32_t& caretPar, int32_t& caretChar,
                          bool tableFlag) const {
    // After the call the anchor arguments hold the start and the caret arguments the end,
    // whichever way they came in.
    const int32_t lastPar = GetParCount() - 1;
    anchorPar = std::clamp(anchorPar, 0, lastPar);
    caretPar = std::clamp(caretPar, 0, lastPar);
    anchorChar = std::clamp(anchorChar, 0, GetParLength(anchorPar));
    caretChar = std::clamp(caretChar, 0, GetParLength(caretPar));
    if (caretPar < anchorPar) {
        std::swap(anchorPar, caretPar);
        std::swap(anchorChar, caretChar);
    } else if (caretPar == anchorPar && caretChar < anchorChar) {
        std::swap(anchorChar, caretChar);
    }
    // A start behind a paragraph's last character moves to the next paragraph, since nothing of
    // the first is covered. At the last paragraph of a cell it stays, because moving on would put
    // it in another cell.
    if (anchorPar < lastPar && anchorChar == GetParLength(anchorPar)) {
        bool move = true;
        if (InTable(GetPar(anchorPar))) {
            TDocRangeRec cell;
            GetCellRange(anchorPar, cell);
            move = cell.EndPos.ParIndex != anchorPar;
        }
        if (move) {
            ++anchorPar;
            anchorChar = 0;
        }
    }
    // An end at character 0 covers nothing of its paragraph, so it goes back to the previous one:
    // (3,0) to (5,0) ends after the last character of paragraph 4. With tableFlag an end inside a
    // table is left at character 0.
    if (caretChar == 0 && caretPar != 0 && !(tableFlag && InTable(GetPar(caretPar)))) {
        --caretPar;
        caretChar = GetParLength(caretPar);
    }
    // The two moves above can make an empty range cross over. A caret at (4,0) outside a table
    // gets its end moved into paragraph 3, and this puts it back to (4,0).
    if (caretPar < anchorPar || (caretPar == anchorPar && caretChar < anchorChar)) {
        caretPar = anchorPar;
        caretChar = anchorChar;
    }
}

// An empty range at the end of a cell is a caret, not a selection of the cell's end mark, so it stays.
void TDoc::NormalizeRanges(TCompoundFragment& list) const {
    // A range within one paragraph that takes in the end of its cell is widened to the start of
    // the cell, so covering the end mark selects the whole cell, earlier paragraphs included.
    for (int k = list.GetCount() - 1; k >= 0; --k) {
        TDocRangeRec& r = *list.GetRange(k);
        const int32_t p = r.EndPos.ParIndex;
        if (p < 0 || p >= GetParCount() || r.StartPos.ParIndex != p || IsDocRangeEmpty(r)) continue;
        if (r.EndPos.CharIndex != GetParLength(p) || !InTable(GetPar(p))) continue;
        TDocRangeRec cell;
        GetCellRange(p, cell);
        if (cell.EndPos.ParIndex == p) r.StartPos = cell.StartPos;
    }
    // Sorting comes before the joining below, which compares only direct neighbours.
    list.SortAndMerge();
    const bool hasRows = TableRows.Count() > 0;
    // Pass 1 joins pieces of one cell and whole cells of one row; pass 2 joins whole rows with
    // each other and with text around the table. The order matters because a row may only become
    // whole through the joins of pass 1.
    const int passes = hasRows ? 2 : 1;
    for (int pass = 1; pass <= passes; ++pass) {
        // Goes from the end so that deleting the later range leaves the indexes still to be
        // visited unchanged.
        for (int i = list.GetCount() - 2; i >= 0; --i) {
            TDocRangeRec& earlier = *list.GetRange(i);
            const TDocRangeRec later = *list.GetRange(i + 1);
            // Two ranges meet when one ends after the last character of a paragraph and the next
            // starts at character 0 of the following one: (2,0) to the end of 3 and (4,0) to the
            // end of 6 become one range over 2 to 6.
            const int32_t eEnd = earlier.EndPos.ParIndex, lStart = later.StartPos.ParIndex;
            if (earlier.EndPos.CharIndex != GetParLength(eEnd) || later.StartPos.CharIndex != 0 || lStart != eEnd + 1)
                continue;
            // Stories follow one another in the same paragraph list, so neighbouring paragraphs
            // may still belong to different stories and must stay apart.
            if (GetStoryOfPar(earlier.StartPos.ParIndex) != GetStoryOfPar(lStart)) continue;
            const bool endInTable = InTable(GetPar(eEnd)), startInTable = InTable(GetPar(lStart));
            bool join = !hasRows || (!endInTable && !startInTable);
            if (!join && pass == 1) {
                const int32_t ends[4] = {earlier.StartPos.ParIndex, eEnd, lStart, later.EndPos.ParIndex};
                bool allInTables = true;
                for (int32_t e : ends) allInTables = allInTables && InTable(GetPar(e));
                if (allInTables) {
                    TDocRangeRec c1, c2, c3, c4;
                    GetCellRange(ends[0], c1);
                    GetCellRange(ends[1], c2);
                    GetCellRange(ends[2], c3);
                    GetCellRange(ends[3], c4);
                    // Both ranges begin in the same cell and both end in the same cell, as two
                    // pieces of one cell's text do.
                    const bool sameCell = SameRange(c1, c3) && SameRange(c2, c4);
                    TDocRangeRec r1, r2, r3, r4;
                    GetRowRange(ends[0], r1);
                    GetRowRange(ends[1], r2);
                    GetRowRange(ends[2], r3);
                    GetRowRange(ends[3], r4);
                    const bool sameRow = SameRange(r1, r2) && SameRange(r1, r3) && SameRange(r1, r4);
                    // Within a row the joined range must run from the start of a cell to the end
                    // of a cell; otherwise part of one cell would be merged with its neighbour.
                    const bool wholeCells = CompareDocPos(earlier.StartPos, c1.StartPos) == 0 &&
                                            CompareDocPos(later.EndPos, c4.EndPos) == 0;
                    join = sameCell || (sameRow && wholeCells);
                }
            } else if (!join && pass == 2) {
                // Each side that lies in a table must cover its row completely at the meeting
                // point. A side outside the tables sets no condition, so text can join the whole
                // rows next to it.
                bool ok = true;
                if (endInTable) {
                    TDocRangeRec row;
                    GetRowRange(eEnd, row);
                    ok = CompareDocPos(earlier.EndPos, row.EndPos) == 0 &&
                         CompareDocPos(earlier.StartPos, row.StartPos) <= 0;
                }
                if (ok && startInTable) {
                    TDocRangeRec row;
                    GetRowRange(lStart, row);
                    ok = CompareDocPos(later.StartPos, row.StartPos) == 0 &&
                         CompareDocPos(later.EndPos, row.EndPos) >= 0;
                }
                join = ok;
            }
            if (!join) continue;
            // The list is sorted and free of overlaps, so the later range's end is the end of
            // both.
            earlier.EndPos = later.EndPos;
            list.Delete(i + 1);
        }
    }
}

// A drag between two cells of one table becomes the block of cells between them; a range that leaves a table
// takes the whole rows it touches.
void TDoc::NormalizeSelection() {
    if (!HasSelection()) return;
    TCompoundFragment& sel = *Selection;
    if (sel.GetCount() == 1) {
        const TDocRangeRec only = *sel.GetRange(0);
        // A selection of exactly one whole table is already final and is not rebuilt as a block of
        // cells.
        if (InTable(GetPar(std::clamp(only.StartPos.ParIndex, 0, GetParCount() - 1)))) {
            TDocRangeRec table;
            GetTableRange(only.StartPos.ParIndex, table);
            if (SameRange(only, table)) return;
        }
    }
    // Runs backwards because a range may be deleted and its block appended at the end of the list;
    // the appended ranges are then not visited again.
    for (int k = sel.GetCount() - 1; k >= 0; --k) {
        TDocRangeRec r = *sel.GetRange(k);
        OrderRangeEnds(r.StartPos.ParIndex, r.StartPos.CharIndex, r.EndPos.ParIndex, r.EndPos.CharIndex, true);
        const int32_t ep = r.EndPos.ParIndex;
        const bool endInTable = InTable(GetPar(ep));
        if (endInTable) {
            TDocRangeRec table;
            GetTableRange(ep, table);
            if (CompareDocPos(r.EndPos, table.EndPos) == 0 && r.StartPos.ParIndex >= table.StartPos.ParIndex)
                r.StartPos = table.StartPos;
        }
        const int32_t sp = r.StartPos.ParIndex;
        const bool startInTable = InTable(GetPar(sp));
        // A range within one paragraph, or with neither end in a table, needs only its ends
        // ordered.
        if (sp == ep || (!startInTable && !endInTable)) {
            *sel.GetRange(k) = r;
            continue;
        }
        bool sameTable = false;
        if (startInTable && endInTable) {
            TDocRangeRec t1, t2;
            GetTableRange(sp, t1);
            GetTableRange(ep, t2);
            sameTable = SameRange(t1, t2);
        }
        // Under sfRowsNotCells a drag inside one table skips the block and takes whole rows below.
        if (sameTable && !GetStateFlag(sfRowsNotCells)) {
            TDocRangeRec startCell;
            GetCellRange(sp, startCell);
            if (ep <= startCell.EndPos.ParIndex) {
                *sel.GetRange(k) = r;  // within one cell
                continue;
            }
            TDocRangeRec table;
            GetTableRange(sp, table);
            // The block is found from horizontal cell positions, so layout is asked to reach past
            // the table before they are read.
            if (Answers<TModelLayoutServices>().paginateThroughPar && table.EndPos.ParIndex + 1 < GetParCount())
                Answers<TModelLayoutServices>().paginateThroughPar(*this, table.EndPos.ParIndex + 1);
            int32_t l1, r1, l2, r2;
            GetCellXRange(sp, l1, r1);
            GetCellXRange(ep, l2, r2);
            // The block covers the rows between both ends and the width spanned by both cells.
            // Cells at 100 to 200 and 300 to 400 give 100 to 400, whichever was clicked first.
            TCompoundFragment* block = GetCellBlock(table, GetRowNumber(sp), GetRowNumber(ep), std::min(l1, l2),
                                                    std::max(r1, r2));
            sel.Delete(k);
            if (!IsFragmentEmpty(block)) sel.AppendRanges(*block);
            // The ranges were appended to the selection before the borrowed block is given back.
            ReleaseFragment(block);
            // Restores the single empty range when the block was empty and no other range remains.
            if (sel.GetCount() == 0) sel.Clear();
            continue;
        }
        TDocRangeRec row;
        // Only the end that lies in a table is widened to its row; an end in ordinary text stays
        // where the user put it.
        if (startInTable) {
            GetRowRange(sp, row);
            r.StartPos = row.StartPos;
        }
        if (endInTable) {
            GetRowRange(ep, row);
            SetEnd(r.EndPos, *this, row.EndPos.ParIndex);
        }
        *sel.GetRange(k) = r;
    }
    NormalizeRanges(sel);
}

// A range that covers its last paragraph to the end, starting at a paragraph start, also takes the
// collapsed paragraphs directly after it. With 5 to 9 collapsed, a range over paragraph 4 becomes
// 4 to 9. Returns whether a range grew.
bool TDoc::ExtendOverCollapsed(TCompoundFragment& list) {
    const auto spanOfPar = Answers<TModelLayoutServices>().collapsedSpanOfPar;
    if (!spanOfPar) return false;
    bool changed = false;
    for (int k = list.GetCount() - 1; k >= 0; --k) {
        TDocRangeRec& r = *list.GetRange(k);
        const int32_t ep = r.EndPos.ParIndex;
        if (r.StartPos.CharIndex != 0 || ep < 0 || ep + 1 >= GetParCount()) continue;
        if (r.EndPos.CharIndex < GetParLength(ep)) continue;
        int32_t first = -1, last = -1;
        // A span that does not reach the next paragraph or runs outside the document is ignored.
        if (!spanOfPar(*this, ep + 1, first, last) || first < 0 || last < ep + 1 || last >= GetParCount()) continue;
        SetEnd(r.EndPos, *this, last);
        changed = true;
    }
    if (changed) NormalizeRanges(list);
    return changed;
}

// Collects the collapsed paragraphs in one list and subtracts it in a single step. The list may
// end up with nothing selected, so callers have to test for that.
void TDoc::RemoveHiddenRanges(TCompoundFragment& list) {
    const TModelLayoutServices& view = Answers<TModelLayoutServices>();
    const int spans = view.collapsedSpanCount ? view.collapsedSpanCount(*this) : 0;
    if (spans <= 0 || !view.collapsedSpan) return;
    TPooledFragment cut;
    bool firstCut = true;
    auto addCut = [&](int32_t first, int32_t last) {
        TDocRangeRec r;
        SetDocRange(first, 0, last, GetParLength(last), r);
        // The pooled list starts with one empty range, which the first cut overwrites.
        if (firstCut) {
            *cut->GetRange(0) = r;
            firstCut = false;
        } else {
            cut->Add(r);
        }
    };
    for (int i = 0; i < spans; ++i) {
        int32_t first = -1, last = -1;
        if (view.collapsedSpan(*this, i, first, last) && first >= 0 && first <= last && last < GetParCount())
            addCut(first, last);
    }
    // Notes live in stories of their own, so collapsing the text around a note's anchor does not
    // cover the note's paragraphs; they are found and cut one by one.
    if (StoryParCounts[stFootnotes] + StoryParCounts[stEndnotes] > 0 && view.isNoteAnchorCollapsed) {
        const int32_t firstNote = GetStoryFirstPar(stFootnotes), lastNote = GetStoryLastPar(stEndnotes);
        for (int k = list.GetCount() - 1; k >= 0; --k) {
            const TDocRangeRec r = *list.GetRange(k);
            const TStory startStory = GetStoryOfPar(r.StartPos.ParIndex);
            const TStory endStory = GetStoryOfPar(r.EndPos.ParIndex);
            // The ranges are sorted and the main text comes first, so once a range lies wholly in
            // it the earlier ones do too.
            if (startStory == stMain && endStory == stMain) break;
            // A range reaching in from the main text is checked from the first note on, and one
            // reaching into headers and footers only up to the last note.
            const int32_t from = startStory == stMain ? firstNote : r.StartPos.ParIndex;
            const int32_t to = endStory == stHeadersFooters ? lastNote : r.EndPos.ParIndex;
            for (int32_t p = from; p <= to && p < GetParCount(); ++p)
                if (view.isNoteAnchorCollapsed(*this, p)) addCut(p, p);
        }
    }
    if (firstCut) return;
    list.Subtract(*cut);
    // Subtracting can leave ends at character 0 or after a paragraph's last character. They are
    // put in order with tableFlag false, so an end at character 0 moves back inside tables too.
    for (int k = 0; k < list.GetCount(); ++k) {
        TDocRangeRec& r = *list.GetRange(k);
        OrderRangeEnds(r.StartPos.ParIndex, r.StartPos.CharIndex, r.EndPos.ParIndex, r.EndPos.CharIndex, false);
    }
    NormalizeRanges(list);
}

// Ranges are clipped to the outer range first, so a list with nothing selected (its one range at the document
// start) gives the whole outer range rather than a gap reaching across stories.
void TDoc::ComplementRanges(TCompoundFragment& list, const TDocRangeRec& outer) const {
    TPooledFragment inside;
    bool any = false;
    for (int k = 0; k < list.GetCount(); ++k) {
        TDocRangeRec r;
        const TDocRangeRec& src = *list.GetRange(k);
        if (IsDocRangeEmpty(src) || !IntersectDocRanges(&r, src, outer)) continue;
        if (!any) {
            *inside->GetRange(0) = r;
            any = true;
        } else {
            inside->Add(r);
        }
    }
    // Each gap runs from the end of one selected range to the start of the next. With paragraphs 3
    // and 4 selected out of 0 to 9, the raw gaps are (0,0) to (3,0) and the end of 4 to the end of
    // 9; the tidying below makes them paragraphs 0 to 2 and 5 to 9.
    TPooledFragment gaps;
    TDocRangeRec gap;
    gap.StartPos = outer.StartPos;
    int count = 0;
    auto addGap = [&](const TDocPosRec& end) {
        gap.EndPos = end;
        if (count++ == 0)
            *gaps->GetRange(0) = gap;
        else
            gaps->Add(gap);
    };
    if (any) {
        inside->SortAndMerge();
        for (int k = 0; k < inside->GetCount(); ++k) {
            addGap(inside->GetRange(k)->StartPos);
            gap.StartPos = inside->GetRange(k)->EndPos;
        }
    }
    // The closing gap is added even when nothing was selected, and then it is the whole outer
    // range.
    addGap(outer.EndPos);
    for (int k = gaps->GetCount() - 1; k >= 0; --k) {
        TDocRangeRec& g = *gaps->GetRange(k);
        if (g.StartPos.ParIndex < outer.EndPos.ParIndex && g.StartPos.CharIndex == GetParLength(g.StartPos.ParIndex))
            SetDocPos(g.StartPos.ParIndex + 1, 0, g.StartPos);
        if (g.EndPos.CharIndex == 0 && g.EndPos.ParIndex > outer.StartPos.ParIndex)
            SetEnd(g.EndPos, *this, g.EndPos.ParIndex - 1);
        // Moving both ends of an empty gap can make them cross, so it is made empty again.
        if (CompareDocPos(g.EndPos, g.StartPos) < 0) g.EndPos = g.StartPos;
        // The last gap is kept even if empty, because a list needs one range; with everything
        // selected the result is that empty range.
        if (IsDocRangeEmpty(g) && gaps->GetCount() > 1) gaps->Delete(k);
    }
    list.Assign(*gaps);
    SplitRangesAtCells(list);
    NormalizeRanges(list);
}

// Cuts ranges that cross cell borders, working from the end backwards. For paragraphs 2 to 6 with
// a one-paragraph cell at 4, it yields 5 to 6, then 4, and leaves 2 to 3 in place.
void TDoc::SplitRangesAtCells(TCompoundFragment& list) const {
    TPooledFragment collected;
    bool any = false;
    auto collect = [&](const TDocRangeRec& r) {
        if (!any) {
            *collected->GetRange(0) = r;
            any = true;
        } else {
            collected->Add(r);
        }
    };
    for (int k = list.GetCount() - 1; k >= 0; --k) {
        TDocRangeRec r = *list.GetRange(k);
        const int32_t startPar = std::max(r.StartPos.ParIndex, 0);
        for (int32_t p = std::min(r.EndPos.ParIndex, GetParCount() - 1); p > startPar;) {
            if (!InTable(GetPar(p))) {
                --p;
                continue;
            }
            TDocRangeRec cell;
            GetCellRange(p, cell);
            const int startCmp = CompareDocPos(cell.StartPos, r.StartPos);
            // A cut is needed when the cell begins inside the range, or begins with it and ends
            // before it does.
            if (startCmp > 0 || (startCmp == 0 && CompareDocPos(cell.EndPos, r.EndPos) < 0)) {
                if (CompareDocPos(cell.EndPos, r.EndPos) < 0) {
                    TDocRangeRec after;
                    SetDocPos(cell.EndPos.ParIndex + 1, 0, after.StartPos);
                    after.EndPos = r.EndPos;
                    collect(after);
                    r.EndPos = cell.EndPos;
                }
                TDocRangeRec part;
                SetDocPos(cell.StartPos.ParIndex, 0, part.StartPos);
                part.EndPos = r.EndPos;
                collect(part);
                // What remains ends before the cell: at the end of the previous paragraph if the
                // range starts earlier, otherwise as an empty range at the cell's start.
                r.EndPos = cell.StartPos;
                if (r.StartPos.ParIndex < cell.StartPos.ParIndex) SetEnd(r.EndPos, *this, cell.StartPos.ParIndex - 1);
            }
            p = cell.StartPos.ParIndex - 1;
        }
        *list.GetRange(k) = r;
    }
    // The pieces are appended only after the loop, so its indexes stay those of the original
    // ranges.
    if (any) list.AppendRanges(*collected);
    list.SortAndMerge();
}
