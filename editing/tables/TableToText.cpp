// Table to text: row by row from the last, the row's paragraphs leave the table (with tab stops at the old cell
// boundaries when tabs separate), the row end goes, and each cell end becomes a paragraph end or the separator.
#include <algorithm>
#include <vector>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/formatting/TabTable.h"
#include "editing/EditPrimitives.h"
#include "editing/tables/NormalizeTable.h"
#include "editing/tables/TableConversion.h"
#include "editing/tables/TableRowFormats.h"
#include "editing/tables/TableWalk.h"
#include "foundation/List.h"
#include "foundation/runtime/Memory.h"

namespace {

constexpr uint8_t kKeepRowEndFormat = 151;  // the row end takes the format given, the in-table mark cleared

struct TRowSpan {
    int32_t First, RowEnd;
};

// The rows the command converts: the selected whole rows, else every row of the table at the selection's start
// (or the caret).
std::vector<TRowSpan> TargetRows(TDoc& doc) {
    std::vector<TRowSpan> rows;
    int32_t par = doc.CaretPos.ParIndex;
    TDocRangeRec span{};
    if (doc.HasSelection()) {
        doc.Selection->GetSpan(span);
        par = span.StartPos.ParIndex;
    }
    if (par < 0 || par >= doc.GetParCount() || doc.GetPar(par)->Format.InTable <= 0) return rows;
    TPooledFragment target;
    target->Clear();
    if (doc.HasSelection() && doc.GetTableSelType() == tsRows) {
        target->Assign(*doc.Selection);
    } else {
        TDocRangeRec table{};
        doc.GetTableRange(par, table);
        target->Add(table);
    }
    TCompoundFragment* split = doc.SplitFragmentAtRows(*target);
    for (int i = 0; i < split->GetCount(); ++i) {
        TDocRangeRec row{};
        doc.GetRowRange(split->GetRange(i)->StartPos.ParIndex, row);
        if (!doc.IsRowEndPar(row.EndPos.ParIndex)) continue;
        if (rows.empty() || rows.back().First != row.StartPos.ParIndex)
            rows.push_back({row.StartPos.ParIndex, row.EndPos.ParIndex});
    }
    ReleaseFragment(split);
    return rows;
}

// The one-character separator as content: a tab or a character, in the format at the position.
void InsertSeparator(TDoc& doc, const TDocPosRec& pos, int32_t separator) {
    TCharFormatRec format;
    doc.GetCharFormatAtPos(pos, format);
    TMemory fragment;
    AppendCharFormatRecords(fragment, format);
    if (separator == kSeparatorTab)
        AppendFormatRecord(fragment, ckSpecialChar, kSeparatorTab);
    else
        fragment.AppendByte(static_cast<uint8_t>(separator));
    // The text after the separator keeps the format it has: after a field's end the format at the position
    // (the typing format) may differ from it.
    TCharFormatRec after;
    TPar* par = doc.GetPar(pos.ParIndex);
    par->NormalizeContent();
    par->GetFormatOfChar(pos.CharIndex, after);
    AppendCharFormatRecords(fragment, after);
    doc.InsertContent(fragment, pos, 0, static_cast<uint8_t>(doc.GetStoryOfPar(pos.ParIndex)), ifFormatted);
}

// Returns the paragraphs the row lost.
int32_t ConvertRow(TDoc& doc, const TRowSpan& row, int32_t separator) {
    TStateFlagScope waits(doc, sfTableNormalizeWaits, true);
    std::vector<int32_t> cellEnds;
    for (int32_t p = row.First; p < row.RowEnd; ++p) {
        const int32_t n = doc.GetParLength(p);
        if (n > 0 && doc.GetPar(p)->GetCharClass(n - 1) == kClassCellEnd) cellEnds.push_back(p);
    }
    TParFormatRec format = UndefinedParFormat;
    SetParProp(format, 20, 0);
    if (separator == kSeparatorTab) {
        TList stops;
        if (const TTableRow* object = doc.GetTableRow(row.RowEnd))
            for (const TTableCell& cell : object->Cells)
                if (cell.RightX != kUndefinedCellValue && cell.RightX > 0)
                    AddTabStop(stops, PackTabStop(cell.RightX, 0, 0));
        SortTabStops(stops);
        SetParProp(format, 17, TabManager().GetTableIndex(stops));
    }
    {
        TStateFlagScope rowEnds(doc, kKeepRowEndFormat, true);
        TDocRangeRec range{};
        SetDocRange(row.First, 0, row.RowEnd, 1, range);
        doc.ApplyParFormat(nullptr, &range, format);
    }
    TDocPosRec from{}, to{};
    SetDocPos(row.RowEnd, 0, from);
    SetDocPos(row.RowEnd + 1, 0, to);
    doc.DeleteText(nullptr, from, to, 0);
    int32_t removed = 1;
    for (size_t k = cellEnds.size(); k-- > 0;) {
        const int32_t p = cellEnds[k];
        const int32_t mark = doc.GetParLength(p) - 1;
        doc.ReplaceSpecialChar(p, mark, 2);
        if (separator == kSeparatorParagraphs || k + 1 == cellEnds.size()) continue;
        SetDocPos(p, mark, from);
        SetDocPos(p + 1, 0, to);
        doc.DeleteText(nullptr, from, to, 0);
        InsertSeparator(doc, from, separator);
        ++removed;
    }
    return removed;
}

}  // namespace

int32_t& TableToTextSeparator() {
    static int32_t separator = kSeparatorParagraphs;
    return separator;
}

void TableToText(TDoc& doc, int32_t separator) {
    const std::vector<TRowSpan> rows = TargetRows(doc);
    if (rows.empty()) return;
    int32_t removed = 0;
    for (size_t i = rows.size(); i-- > 0;) {
        const int32_t lost = ConvertRow(doc, rows[i], separator);
        removed += lost;
        const int32_t after = rows[i].RowEnd + 1 - lost;
        if (after < doc.GetParCount() && doc.GetPar(after)->Format.InTable > 0) NormalizeTable(doc, after);
    }
    const int32_t first = rows.front().First;
    const int32_t last = std::clamp(rows.back().RowEnd - removed, first, doc.GetParCount() - 1);
    TPostActions& post = doc.GetPostActions();
    SetDocPos(first, 0, post.CaretPos);
    post.Selection->SetSingleRange(first, 0, last, doc.GetParLength(last));
}
