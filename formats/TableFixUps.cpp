// Post-load repair of tables: row ends that stand alone, runs of table paragraphs without a row end, snapped cell
// edges, consistent borders and vertical merges.
#include <cstdlib>
#include <vector>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/fields/FieldIndex.h"
#include "document/paragraphs/Par.h"
#include "document/tables/TableRow.h"
#include "editing/tables/TableRowFormats.h"
#include "formats/DocOpen.h"
#include "formats/PostLoadFixUps.h"
#include "foundation/List.h"

namespace {

// Walks the document paragraph by paragraph and repairs each table it meets, then jumps past that
// table. While sfFillingCells is set, the run of table paragraphs is first cut into rows at its
// row ends, and whatever follows the last row end leaves the table. The rows are then fetched and
// repaired from top to bottom. That order matters: later rows are measured against the already
// repaired first row, and a merged cell writes its borders into rows below that have not had their
// turn yet. Paragraph changes clear the table cache so that rows are not fetched from stale data.
constexpr int32_t kSnapDistance = 3;
// Given to a row of height 0 whose cells are all covered by merges from above.
constexpr int32_t kCoveredRowHeight = 180;

// The first edge in list order within 3 units wins, not the nearest: with edges 1000 and 1005,
// 1003 becomes 1000 and 1009 stays. A null list or an undefined value leaves x as it is.
int32_t Snap(int32_t x, const TList* edges) {
    if (!edges || x == kUndefinedCellValue) return x;
    for (int i = 0; i < edges->Count(); ++i)
        if (std::abs(edges->IntAt(i) - x) <= kSnapDistance) return edges->IntAt(i);
    return x;
}

// The offset of the row-end record in the paragraph's content, -1 when it has none.
int32_t RowEndOffset(const TPar* par) {
    // Content mixes text runs with fixed-size records that start with a zero byte. Text has to be
    // skipped by its run length, and a record cut off at the end stops the search.
    const uint8_t* p = par->Content.Data();
    const int32_t n = par->Content.Length();
    for (int32_t i = 0; i < n;) {
        if (p[i] != 0) {
            i += TextRunLength(p + i, n - i);
            continue;
        }
        if (i + kRecordSize > n) break;
        if (p[i + 1] == ckRowEnd) return i;
        i += kRecordSize;
    }
    return -1;
}

// Advances one byte at a time instead of record by record, so the byte tests only pick candidates;
// the handle must also lead to a note body or header/footer field.
bool HoldsStoryEndMark(const uint8_t* p, int32_t n) {
    for (int32_t i = 0; i + kRecordSize <= n; ++i) {
        if (p[i] != 0 || p[i + 1] != ckFieldEnd || p[i + 6] != 0x01) continue;
        if (auto* f = ObjectOf<TField>(static_cast<THandle>(RecordValue(p + i))))
            if (f->Kind == fkNoteBody || f->Kind == fkHeaderFooter) return true;
    }
    return false;
}

// Expects the rows above to be repaired already, and changes covered cells in the rows below as
// well as its own row.
void RepairRow(TTableRow* row, const TTableRow* first, const TList* edges, bool isFirstRow, bool afterHeader,
               const TList& rows, int rowIndex) {
    for (int k = 0; k < 4; ++k) row->DefaultInsets[k] = first->DefaultInsets[k];
    row->LeftOffset = Snap(row->LeftOffset, edges);
    if (row->Height == 0 && !row->Cells.empty()) {
        bool allCovered = true;
        for (const TTableCell& cell : row->Cells) allCovered = allCovered && cell.Merged;
        if (allCovered) row->Height = kCoveredRowHeight;
    }
    // A heading row below the first survives only if the row above is still a heading and a merge
    // reaches into this one. With rows 0, 1 and 2 all marked and no merged cell in row 1, row 1
    // loses the mark and so does row 2.
    if (!isFirstRow && row->HeadingRow) {
        bool covered = false;
        for (const TTableCell& cell : row->Cells) covered = covered || cell.Merged;
        if (!(afterHeader && covered)) row->HeadingRow = 0;
    }
    // Must come before the cells, which take these borders as their defaults.
    for (TCellBorder& border : row->Borders) NormalizeTableBorder(border, nullptr);
    const bool isLastRow = rowIndex == rows.Count() - 1;
    const int lastCell = static_cast<int>(row->Cells.size()) - 1;
    for (int c = lastCell; c >= 0; --c) {
        TTableCell& cell = row->Cells[c];
        cell.RightX = Snap(cell.RightX, edges);
        // A side the file left unset takes the row's border on that side: outer at the table's edges, else inner.
        NormalizeTableBorder(cell.Borders[0], &row->Borders[c == 0 ? rbLeft : rbInsideV]);
        NormalizeTableBorder(cell.Borders[1], &row->Borders[isFirstRow ? rbTop : rbInsideH]);
        NormalizeTableBorder(cell.Borders[2], &row->Borders[c == lastCell ? rbRight : rbInsideV]);
        NormalizeTableBorder(cell.Borders[3], &row->Borders[isLastRow ? rbBottom : rbInsideH]);
        if (!cell.MergeFirst) continue;
        TTableCell* last = nullptr;
        std::vector<TTableCell*> covered;
        // Follows the merge downwards until a row has no covered cell ending at the same right
        // edge. Those rows are not snapped yet, hence the tolerance of up to 3.
        for (int r = rowIndex + 1; r < rows.Count(); ++r) {
            auto* next = static_cast<TTableRow*>(rows[r]);
            TTableCell* match = nullptr;
            for (TTableCell& other : next->Cells)
                if (other.Merged && std::abs(other.RightX - cell.RightX) < 4) {
                    match = &other;
                    break;
                }
            if (!match) break;
            covered.push_back(match);
            last = match;
        }
        // The merged area ends at the bottom of its lowest cell, so that border wins unless it is
        // unset. It is taken before the loop below overwrites the covered cells.
        if (last) {
            TCellBorder bottom = last->Borders[3];
            NormalizeTableBorder(bottom, &cell.Borders[3]);
            cell.Borders[3] = bottom;
        }
        // The copied styles are already 1 or 255, never 0, so when a covered row gets its own turn
        // its row defaults do not replace them.
        for (TTableCell* other : covered)
            for (int k = 0; k < 4; ++k) other->Borders[k] = cell.Borders[k];
    }
    // An exact comparison works because both rows have had their edges snapped by now.
    if (!row->Cells.empty() && !first->Cells.empty() &&
        row->Cells.back().RightX - row->LeftOffset == first->Cells.back().RightX - first->LeftOffset)
        row->RelativeWidth = first->RelativeWidth;
}

}  // namespace

// Style 0 means unset and 255 no line; any other style becomes 1. Widths below 5 become 10 and
// those above 120 become 120, so 3 gives 10 while 5 stays. Running it again on its own result
// changes nothing.
void NormalizeTableBorder(TCellBorder& border, const TCellBorder* defaultBorder) {
    if (border.Style == 0 && defaultBorder) {
        border.Style = defaultBorder->Style;
        border.Width = defaultBorder->Width;
        border.Color = defaultBorder->Color;
        border.Distance = defaultBorder->Distance;
    }
    if (border.Style == 255) return;
    if (border.Style != 0) {
        border.Style = 1;
        if (border.Width < 5) border.Width = 10;
        if (border.Width > 120) border.Width = 120;
        return;
    }
    // Still unset after the default was tried, so it becomes an explicit "no line".
    border.Style = 255;
    border.Width = 0;
}

// Does nothing for a paragraph without a row-end record. It may insert a paragraph after parIndex,
// so callers must not rely on earlier paragraph indexes or counts.
void NormalizeRowEnd(TDocOpenContext& ctx, int32_t parIndex) {
    TDoc& doc = *ctx.Doc;
    TPar* par = doc.GetPar(parIndex);
    const int32_t at = RowEndOffset(par);
    if (at < 0) return;
    const TStory story = doc.GetStoryOfPar(parIndex);
    const bool lastOfStory = parIndex == doc.GetStoryLastPar(story);
    const int32_t tail = at + kRecordSize;
    const int32_t tailLength = par->Content.Length() - tail;
    // What follows the row end moves to a new paragraph outside the table, so that neither the
    // story's end nor its closing field mark sits in a row end.
    if (lastOfStory || HoldsStoryEndMark(par->Content.Data() + tail, tailLength)) {
        TPar* next = new TPar(&doc);
        next->Format = par->Format;
        next->Format.InTable = 0;
        TCharFormatRec format;
        // Read before the content is cut, while the last character is still there. Its defined
        // properties go in front of the moved content, which keeps its formatting.
        par->GetFormatOfChar(par->GetCharCount() - 1, format);
        for (int p = 0; p < kCharPropCount; ++p)
            if (format[p] != kUndefined) next->AppendCharProp(static_cast<uint8_t>(p), format[p]);
        TMemory moved;
        moved.AppendBuffer(par->Content.Data() + tail, tailLength);
        par->Content.SetSize(tail);
        TMemory content;
        content.AppendMemory(next->Content);
        content.AppendMemory(moved);
        next->SetContent(content.Data(), content.Length());
        next->AppendParEnd();
        par->RebuildClasses();
        par->ContentChanged();
        doc.InsertPar(parIndex + 1, next, story);
        doc.SetStateFlag(sfFieldMarksDirty, true);
        doc.ClearTableCache();
    }
    if (par->GetCharCount() > 1) {
        // Only the row end and the zero-width field marks stay: a row-end paragraph holds no text.
        TMemory content;
        const uint8_t* p = par->Content.Data();
        const int32_t n = par->Content.Length();
        for (int32_t i = 0; i < n;) {
            if (p[i] != 0) {
                i += TextRunLength(p + i, n - i);
                continue;
            }
            if (i + kRecordSize > n) break;
            if (IsFieldMarkKind(p[i + 1]) || p[i + 1] == ckRowEnd) content.AppendBuffer(p + i, kRecordSize);
            i += kRecordSize;
        }
        par->SetContent(content.Data(), content.Length());
        par->ContentChanged();
        doc.SetStateFlag(sfFieldMarksDirty, true);
        doc.ClearTableCache();
    }
}

void FixUpTables(TDocOpenContext& ctx) {
    TDoc& doc = *ctx.Doc;
    TStateFlagScope f145(doc, sfTableNormalizeWaits, true);
    TStateFlagScope f149(doc, sfTableNormalizing, true);
    // The count is read again on each pass because NormalizeRowEnd can insert paragraphs.
    for (int32_t i = 0; i < doc.GetParCount(); ++i) {
        if (!doc.GetPar(i)->Format.InTable) continue;
        if (doc.GetStateFlag(sfFillingCells)) {
            const TStory story = doc.GetStoryOfPar(i);
            const int32_t last = doc.GetStoryLastPar(story);
            int32_t runStart = i;
            for (;;) {
                int32_t rowEnd = -1;
                for (int32_t j = runStart; j <= last && doc.GetPar(j)->Format.InTable; ++j)
                    if (doc.IsRowEndPar(j)) {
                        rowEnd = j;
                        break;
                    }
                // No row end is left in this run, so the rest cannot form a row. For paragraphs 4
                // to 9 with a row end at 6 only, 7 to 9 become ordinary text.
                if (rowEnd < 0) {
                    for (int32_t j = runStart; j <= last && doc.GetPar(j)->Format.InTable; ++j)
                        doc.GetPar(j)->Format.InTable = 0;
                    doc.ClearTableCache();
                    break;
                }
                NormalizeRowEnd(ctx, rowEnd);
                runStart = rowEnd + 1;
                // The story's end is asked for again because it may have moved. An inserted
                // paragraph is not in the table, so it ends the run here and the older value in
                // last is not used again.
                if (runStart > doc.GetStoryLastPar(story) || !doc.GetPar(runStart)->Format.InTable) break;
            }
            // The run had no row end at all, so paragraph i is no longer in a table.
            if (!doc.GetPar(i)->Format.InTable) continue;
        }
        TPooledList rows;
        TDocRangeRec range{};
        doc.GetTableRows(i, *rows, range);
        if (rows->Count() > 0) {
            // The list belongs to this function, which deletes it after the rows are done.
            TList* edges = doc.GetTableColumnEdges(i, rows.get(), false);
            const auto* first = static_cast<const TTableRow*>((*rows)[0]);
            bool afterHeader = false;
            for (int r = 0; r < rows->Count(); ++r) {
                auto* row = static_cast<TTableRow*>((*rows)[r]);
                const bool wasHeader = row->HeadingRow != 0;
                RepairRow(row, first, edges, r == 0, afterHeader, *rows, r);
                // Uses the mark as RepairRow left it, so one cleared heading ends the block of
                // headings.
                afterHeader = wasHeader && row->HeadingRow;
            }
            delete edges;
        }
        // Moves only forwards, so an empty or earlier range cannot make the loop repeat.
        if (range.EndPos.ParIndex > i) i = range.EndPos.ParIndex;
    }
    doc.ClearTableCache();
}
