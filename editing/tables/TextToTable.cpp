// Text to table: the selected paragraphs are made whole, then row by row their ends (or the separators in them)
// become cell ends, the cells a row lacks and its row end are inserted after it, and the row's paragraphs are put
// in the table. Every change goes through the recorded primitives.
#include <windows.h>

#include <algorithm>
#include <optional>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/tables/QuickTables.h"
#include "editing/EditPrimitives.h"
#include "editing/tables/TableConversion.h"
#include "editing/tables/TableRowFormats.h"
#include "editing/tables/TablesInternal.h"
#include "editing/undo/ContentFragment.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/runtime/Memory.h"

using namespace table_internal;

namespace {

constexpr uint8_t kClassColumnBreak = 6, kClassLineBreak = 7, kClassPageBreak = 8, kClassTab = 9;

bool InTable(const TDoc& doc, int32_t par) {
    return par >= 0 && par < doc.GetParCount() && doc.GetPar(par)->Format.InTable > 0;
}

uint8_t ClassAt(const TDoc& doc, int32_t par, int32_t ch) {
    return doc.GetPar(par)->GetCharClass(ch);
}

// The no-break hyphen and the two dashes count as "-".
bool IsSeparator(uint8_t cls, int32_t separator) {
    return cls == separator || (separator == '-' && (cls == 12 || cls == 13 || cls == 14));
}

// The first separator at or after from, before the paragraph's mark; -1 for none.
int32_t FindSeparator(const TDoc& doc, int32_t par, int32_t from, int32_t separator) {
    const int32_t marks = doc.GetParLength(par) - 1;
    for (int32_t i = from; i < marks; ++i)
        if (IsSeparator(ClassAt(doc, par, i), separator)) return i;
    return -1;
}

int32_t CountSeparators(const TDoc& doc, int32_t par, int32_t separator, int32_t limit) {
    int32_t count = 0;
    for (int32_t i = doc.GetParLength(par) - 2; i >= 0 && count < limit; --i)
        if (IsSeparator(ClassAt(doc, par, i), separator)) ++count;
    return count;
}

void DeleteChars(TDoc& doc, int32_t par, int32_t from, int32_t to) {
    TDocPosRec start{}, end{};
    SetDocPos(par, from, start);
    SetDocPos(par, to, end);
    doc.DeleteText(nullptr, start, end, dfNoParEndExtension);
}

// The separator at ch becomes a cell end closing the paragraph; the rest of its text goes on in a new one.
void SplitAtSeparator(TDoc& doc, int32_t par, int32_t ch) {
    DeleteChars(doc, par, ch, ch + 1);
    TDocPosRec pos{};
    SetDocPos(par, ch, pos);
    TCharFormatRec format;
    doc.GetCharFormatAtPos(pos, format);
    TMemory fragment;
    AppendCharFormatRecords(fragment, format);
    AppendFormatRecord(fragment, ckCellEnd, 0);
    fragment.AppendByte(kFragmentParEnd);
    doc.InsertContent(fragment, pos, 1, static_cast<uint8_t>(doc.GetStoryOfPar(par)), ifFormatted);
}

void MarkEndsCell(TDoc& doc, int32_t par) {
    doc.ReplaceSpecialChar(par, doc.GetParLength(par) - 1, kClassCellEnd);
}

// A row taken from the table next to the text, widened or narrowed to the columns: added cells copy its last
// cell and the boundaries are spread evenly over its width.
TTableRowImage AdjacentRowImage(const TTableRowImage& adjacent, int32_t columns) {
    TTableRowImage image = adjacent;
    const int32_t n = ImageCellCount(image);
    if (n == columns) return image;
    const TTableCellImage last = image.Cells[n - 1];
    for (int32_t c = n; c < columns; ++c) image.Cells[c] = last;
    for (int32_t c = columns; c < kMaxTableCells; ++c) image.Cells[c] = TTableCellImage{};
    image.CellCount = columns;
    const int32_t left = image.LeftOffset, right = last.RightX;
    if (right == kUndefinedCellValue) {
        for (int32_t c = 0; c < columns; ++c) image.Cells[c].RightX = kUndefinedCellValue;
    } else {
        for (int32_t c = 0; c < columns; ++c) image.Cells[c].RightX = left + MulDiv(right - left, c + 1, columns);
    }
    return image;
}

}  // namespace

// The paragraphs are made whole first: breaks at the selection's ends, and one before the story's final mark so
// that text stays after the table. Paragraphs in a table, or ending a section, are left alone: the first would
// nest tables, and a section break would become a cell end that still names its section.
void TextToTable(TDoc& doc, int32_t columns, int32_t rows, int32_t separator) {
    if (columns > kMaxTableCells) {
        MsgBoxInfo(kTooManyColumnsMessage);
        return;
    }
    columns = std::max(columns, 1);
    TStateFlagScope converting(doc, sfTextToTable, true);
    TDocRangeRec span{};
    if (doc.HasSelection()) {
        doc.Selection->GetSpan(span);
    } else {
        const int32_t p = doc.CaretPos.ParIndex;
        SetDocRange(p, 0, p, doc.GetParLength(p) - 1, span);
    }
    TDocPosRec start = span.StartPos, end = span.EndPos;
    if (start.ParIndex < 0 || end.ParIndex >= doc.GetParCount()) return;
    int32_t last = end.ParIndex;
    const bool endsAtParStart = end.CharIndex == 0 && last > start.ParIndex;
    if (endsAtParStart) --last;
    for (int32_t p = start.ParIndex; p <= last; ++p) {
        const int32_t n = doc.GetParLength(p);
        if (InTable(doc, p) || (n > 0 && ClassAt(doc, p, n - 1) == 3)) return;
    }
    if (!endsAtParStart && end.CharIndex > 0 && end.CharIndex < doc.GetParLength(last) - 1) InsertParBreak(doc, end);
    int32_t first = start.ParIndex;
    if (start.CharIndex > 0) {
        InsertParBreak(doc, start);
        ++first;
        ++last;
    }
    const TStory story = doc.GetStoryOfPar(first);
    if (last == doc.GetStoryLastPar(story)) {
        TDocPosRec mark{};
        SetDocPos(last, std::max(doc.GetParLength(last) - 1, 0), mark);
        InsertParBreak(doc, mark);
    }
    for (int32_t p = last; p >= first; --p)
        for (int32_t i = doc.GetParLength(p) - 2; i >= 0; --i) {
            const uint8_t cls = ClassAt(doc, p, i);
            if (cls == kClassColumnBreak || cls == kClassPageBreak) doc.ReplaceSpecialChar(p, i, kClassLineBreak);
        }

    std::optional<TTableRowImage> adjacent;
    if (first > doc.GetStoryFirstPar(story) && InTable(doc, first - 1)) {
        if (const TTableRow* row = doc.GetTableRow(first - 1)) adjacent = row->GetImage();
    } else if (InTable(doc, last + 1)) {
        if (const TTableRow* row = doc.GetTableRow(last + 1)) adjacent = row->GetImage();
    }
    if (adjacent && ImageCellCount(*adjacent) == 0) adjacent.reset();
    TMemory quickFormats;
    const std::vector<TTableRowImage> quick =
        adjacent ? std::vector<TTableRowImage>{} : LoadQuickTableRows(&quickFormats);

    TParFormatRec inTable = UndefinedParFormat;
    SetParProp(inTable, 20, 1);
    for (int prop : {6, 7, 8}) SetParProp(inTable, prop, 0);
    int32_t cur = first, lastRowEnd = -1;
    for (int32_t r = 1; r <= rows && cur <= last; ++r) {
        int32_t rowLast = cur, cells = 0;
        if (separator == kSeparatorParagraphs) {
            cells = std::min(columns, last - cur + 1);
            for (int32_t p = cur; p < cur + cells; ++p) MarkEndsCell(doc, p);
            rowLast = cur + cells - 1;
        } else {
            const int32_t splits = CountSeparators(doc, cur, separator, columns - 1);
            for (int32_t s = 0; s < splits; ++s) {
                const int32_t at = FindSeparator(doc, rowLast, 0, separator);
                if (at < 0) break;
                SplitAtSeparator(doc, rowLast, at);
                ++rowLast;
                ++last;
            }
            if (separator == kSeparatorTab) {
                int32_t tabs = 0;
                while (tabs < doc.GetParLength(rowLast) - 1 && ClassAt(doc, rowLast, tabs) == kClassTab) ++tabs;
                if (tabs > 0) DeleteChars(doc, rowLast, 0, tabs);
            }
            MarkEndsCell(doc, rowLast);
            cells = rowLast - cur + 1;
        }
        const TTableRowImage image =
            adjacent ? AdjacentRowImage(*adjacent, columns) : QuickRowImage(quick, r, rows, columns);
        TDocPosRec rowEndPos{};
        SetDocPos(rowLast, doc.GetParLength(rowLast) - 1, rowEndPos);
        TCharFormatRec endChars;
        doc.GetCharFormatAtPos(rowEndPos, endChars);
        TParFormatRec cellPar = doc.GetPar(rowLast)->Format;
        for (int prop : {6, 7, 8}) SetParProp(cellPar, prop, 0);
        SetParProp(cellPar, 20, 1);
        TMemory fragment;
        const int32_t missing = columns - cells;
        for (int32_t c = 0; c < missing; ++c) AppendCell(fragment, endChars, cellPar);
        AppendCharFormatRecords(fragment, DefaultCharFormat);
        AppendRowEnd(fragment, *NewRow(image));
        TDocPosRec after{};
        SetDocPos(rowLast + 1, 0, after);
        doc.InsertContent(fragment, after, missing + 1, static_cast<uint8_t>(story), ifFormatted);
        const int32_t rowEnd = rowLast + missing + 1;
        last += missing + 1;
        TDocRangeRec rowRange{};
        SetDocRange(cur, 0, rowEnd, 1, rowRange);
        doc.ApplyParFormat(nullptr, &rowRange, inTable);
        lastRowEnd = rowEnd;
        cur = rowEnd + 1;
    }
    if (lastRowEnd < 0) return;
    if (const auto removeInvalid = Answers<TEditPrimitiveServices>().removeInvalidDropCaps)
        for (int32_t p = lastRowEnd; p >= first; --p) removeInvalid(doc, p);
    TPostActions& post = doc.GetPostActions();
    SetDocPos(first, 0, post.CaretPos);
    post.Selection->SetSingleRange(first, 0, lastRowEnd, 1);
}
