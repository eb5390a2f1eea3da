/*
 * Adjusts a range in place so that deleting it takes table rows only whole, except for text within
 * a single cell, which is settled first. KeepRowsWhole then moves the start and after it the end
 * to row edges and reports whether anything remains between them; CutsRows runs it on a copy and
 * compares both ends.
 */
#include "editing/fields/KeepRowsWhole.h"

#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/paragraphs/Par.h"

namespace {

bool InCellOrRow(const TDoc& doc, int32_t par) {
    return doc.GetPar(par)->Format.InTable != 0;
}

}  // namespace

bool KeepRowsWhole(const TDoc& doc, TDocRangeRec& range) {
    TDocPosRec& start = range.StartPos;
    TDocPosRec& end = range.EndPos;
    const bool startIn = InCellOrRow(doc, start.ParIndex), endIn = InCellOrRow(doc, end.ParIndex);
    if (startIn && endIn && !doc.IsRowEndPar(start.ParIndex) && !doc.IsRowEndPar(end.ParIndex)) {
        TDocRangeRec cell;
        doc.GetCellRange(start.ParIndex, cell);
        if (end.ParIndex >= cell.StartPos.ParIndex && end.ParIndex <= cell.EndPos.ParIndex) return true;
    }
    const int32_t storyLast = doc.GetStoryLastPar(doc.GetStoryOfPar(start.ParIndex));
    if (startIn) {
        TDocRangeRec row;
        doc.GetRowRange(start.ParIndex, row);
        if (start.ParIndex != row.StartPos.ParIndex || start.CharIndex != 0) {
            // A row that closes the story has no paragraph after it to move to.
            if (row.EndPos.ParIndex + 1 > storyLast) return false;
            SetDocPos(row.EndPos.ParIndex + 1, 0, start);
        }
    }
    // An end at the first character of a row's first paragraph takes nothing of that row, so it
    // stays.
    if (endIn && !(end.CharIndex == 0 && !doc.IsRowEndPar(end.ParIndex) &&
                   (end.ParIndex == 0 || !InCellOrRow(doc, end.ParIndex - 1) || doc.IsRowEndPar(end.ParIndex - 1)))) {
        TDocRangeRec row;
        doc.GetRowRange(end.ParIndex, row);
        if (end.ParIndex == row.EndPos.ParIndex && row.EndPos.ParIndex + 1 <= storyLast)
            SetDocPos(row.EndPos.ParIndex + 1, 0, end);  // the row's end is reached: the row goes whole
        else
            SetDocPos(row.StartPos.ParIndex, 0, end);
    }
    // A range from the middle of one cell into the next cell of the same row has its start moved
    // behind the row and its end to the row's beginning, which gives false.
    return CompareDocPos(start, end) < 0;
}

bool CutsRows(const TDoc& doc, const TDocRangeRec& range) {
    TDocRangeRec kept = range;
    KeepRowsWhole(doc, kept);
    return CompareDocPos(kept.StartPos, range.StartPos) != 0 || CompareDocPos(kept.EndPos, range.EndPos) != 0;
}
