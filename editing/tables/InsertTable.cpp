// Inserting an empty table: (columns + 1) x rows paragraphs built as one content fragment and inserted with one
// recorded insertion, so undo needs nothing of its own.
#include <algorithm>

#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/tables/QuickTables.h"
#include "editing/EditPrimitives.h"
#include "editing/tables/TableConversion.h"
#include "editing/tables/TablesInternal.h"
#include "foundation/runtime/Memory.h"

using namespace table_internal;

const char* const kTooManyColumnsMessage = "This operation would exceed the maximum number of columns in a table row.";

namespace {

// The selection's start, moved to the next paragraph when it stands at its paragraph's end; else the caret.
TDocPosRec InsertionPos(const TDoc& doc) {
    if (!doc.HasSelection()) return doc.CaretPos;
    TDocRangeRec span;
    doc.Selection->GetSpan(span);
    TDocPosRec pos = span.StartPos;
    if (pos.CharIndex > 0 && pos.CharIndex >= doc.GetParLength(pos.ParIndex) - 1) SetDocPos(pos.ParIndex + 1, 0, pos);
    return pos;
}

}  // namespace

// A table never starts inside a paragraph nor joins the table above: a paragraph end is made first. A position
// past the story's last paragraph breaks that paragraph before its mark, so the table still has text after it.
void InsertTable(TDoc& doc, int32_t rows, int32_t columns, bool noBreak, const std::vector<TTableRowImage>* templates) {
    columns = std::clamp(columns, 1, kMaxTableCells);
    rows = std::max(rows, 1);
    TDocPosRec pos = InsertionPos(doc);
    pos.LineIndex = 0;
    const TStory story = doc.GetStoryOfPar(std::min(pos.ParIndex, doc.GetParCount() - 1));
    const int32_t last = doc.GetStoryLastPar(story);
    if (pos.ParIndex > last) {
        TDocPosRec end{};
        SetDocPos(last, std::max(doc.GetParLength(last) - 1, 0), end);
        InsertParBreak(doc, end);
        SetDocPos(last + 1, 0, pos);
    }
    if (doc.GetPar(pos.ParIndex)->Format.InTable > 0) return;  // no table inside a cell
    const bool afterTable =
        pos.ParIndex > doc.GetStoryFirstPar(story) && doc.GetPar(pos.ParIndex - 1)->Format.InTable > 0;
    if (pos.CharIndex > 0 || (!noBreak && afterTable)) {
        InsertParBreak(doc, pos);
        SetDocPos(pos.ParIndex + 1, 0, pos);
    }

    TCharFormatRec baseChars;
    doc.GetCharFormatAtPos(pos, baseChars);
    const TParFormatRec basePar = doc.GetPar(pos.ParIndex)->Format;
    TMemory quickFormats;
    const std::vector<TTableRowImage> quick =
        templates ? std::vector<TTableRowImage>{} : LoadQuickTableRows(&quickFormats);

    TMemory fragment;
    for (int32_t r = 1; r <= rows; ++r) {
        TTableRowImage image;
        if (templates && !templates->empty()) {
            image = (*templates)[static_cast<size_t>(TemplateIndex(r, rows, static_cast<int32_t>(templates->size())))];
            const int32_t given = std::clamp(image.CellCount, 0, kMaxTableCells);
            for (int32_t c = given; c < columns; ++c) image.Cells[c] = DefaultCellImage();
            image.CellCount = columns;
        } else {
            image = QuickRowImage(quick, r, rows, columns);
        }
        for (int32_t c = 0; c < columns; ++c) {
            TCharFormatRec chars = baseChars;
            TParFormatRec par = basePar;
            QuickCellFormats(templates ? nullptr : &image.Cells[c], &quickFormats, chars, par);
            AppendCell(fragment, chars, par);
        }
        AppendRowEnd(fragment, *NewRow(image));
    }
    doc.InsertContent(fragment, pos, (columns + 1) * rows, static_cast<uint8_t>(story), ifFormatted);
    TPostActions& post = doc.GetPostActions();
    post.CaretPos = pos;
    post.Selection->Clear();
}
