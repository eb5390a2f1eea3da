// The table walks of a document. A table is a run of consecutive paragraphs with InTable set; the last paragraph
// of a cell ends with a cell end (class 4) and each row is closed by a row-end paragraph whose first character
// is the row end (class 5) naming the row's TTableRow. Every walk stays inside the paragraph's story.
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "document/ParInternal.h"
#include "document/TableRow.h"

using namespace par_internal;

namespace {

// An empty paragraph gives 0, which is neither the cell-end nor the row-end class, so the walks
// below pass over it as ordinary cell content.
uint8_t LastClass(const TPar* par) {
    const int32_t n = par->GetCharCount();
    return n > 0 ? par->GetCharClass(n - 1) : 0;
}

bool EndsCellOrRow(const TPar* par) {
    const uint8_t c = LastClass(par);
    return c == kClassCellEnd || c == kClassRowEnd;
}

bool InTable(const TPar* par) {
    return par->Format.InTable > 0;
}

}  // namespace

// Only the records at the very front of the stream are looked at: the loop ends at the first byte
// that isn't a zero-width record, or when less than a whole record is left.
TField* TDoc::GetDropCapField(int32_t parIndex) {
    TPar* par = GetPar(parIndex);
    par->NormalizeContent();
    if (!(par->Flags & pfStartsWithDropCap)) return nullptr;
    const uint8_t* p = par->Content.Data();
    const int32_t n = par->Content.Length();
    for (int32_t off = 0; off + kRecordSize <= n && p[off] == 0 && IsZeroWidthKind(p[off + 1]); off += kRecordSize) {
        if (p[off + 1] != ckFieldStart) continue;
        // A dead handle gives a nil field, so such a record is skipped and the search goes on.
        const TFieldInfo info = FieldInfoOf(RecordValue(p + off));
        if (info.field && info.kind == kKindDropCap) return info.field;
    }
    return nullptr;
}

bool TDoc::IsRowEndPar(int32_t parIndex) const {
    const TPar* par = GetPar(parIndex);
    return InTable(par) && par->GetCharCount() > 0 && par->GetCharClass(0) == kClassRowEnd;
}

// A row without its row-end paragraph (a damaged table) has no row object.
TTableRow* TDoc::GetTableRow(int32_t parIndex) const {
    // Any paragraph of the row will do as the start: the walk goes forward to the row's closing
    // paragraph and gives up at the end of the table or story.
    const int32_t last = GetStoryLastPar(GetStoryOfPar(parIndex));
    for (int32_t i = parIndex; i <= last && InTable(GetPar(i)); ++i) {
        if (!IsRowEndPar(i)) continue;
        const TPar* par = GetPar(i);
        // Zero-width records may stand before the first character, so its place in the stream is
        // looked up, not taken as byte 0.
        const int32_t off = par->CharToStreamOffset(0);
        const uint8_t* rec = par->Content.Data() + off;
        if (rec[0] != 0 || rec[1] != ckRowEnd) return nullptr;
        return ObjectOf<TTableRow>(static_cast<THandle>(RecordValue(rec)));
    }
    return nullptr;
}

// Start goes back to just after the previous cell or row end, and end goes forward to the cell's
// own. With text in 10, cell ends closing 11 and 12, and a row end in 13, asking for 10 or 11
// gives 10 to 11. A row-end paragraph is a range of its own.
void TDoc::GetCellRange(int32_t parIndex, TDocRangeRec& range) const {
    const TStory story = GetStoryOfPar(parIndex);
    const int32_t first = GetStoryFirstPar(story), last = GetStoryLastPar(story);
    int32_t start = parIndex;
    while (start > first && InTable(GetPar(start - 1)) && !EndsCellOrRow(GetPar(start - 1))) --start;
    // This walk doesn't test InTable, so parIndex should lie in a table.
    int32_t end = parIndex;
    while (end < last && !EndsCellOrRow(GetPar(end))) ++end;
    SetDocRange(start, 0, end, GetPar(end)->GetCharCount(), range);
}

void TDoc::GetRowRange(int32_t parIndex, TDocRangeRec& range) const {
    const TStory story = GetStoryOfPar(parIndex);
    const int32_t first = GetStoryFirstPar(story), last = GetStoryLastPar(story);
    int32_t start = parIndex;
    while (start > first && InTable(GetPar(start - 1)) && !IsRowEndPar(start - 1)) --start;
    int32_t end = parIndex;
    while (end < last && InTable(GetPar(end)) && !IsRowEndPar(end)) ++end;
    // Offset 1 puts the row-end character itself inside the range.
    SetDocRange(start, 0, end, 1, range);
}

// Nothing but a paragraph outside the table ends the walk, so tables that touch count as one.
void TDoc::GetTableRange(int32_t parIndex, TDocRangeRec& range) const {
    const TStory story = GetStoryOfPar(parIndex);
    const int32_t first = GetStoryFirstPar(story), last = GetStoryLastPar(story);
    int32_t start = parIndex, end = parIndex;
    while (start > first && InTable(GetPar(start - 1))) --start;
    while (end < last && InTable(GetPar(end + 1))) ++end;
    SetDocRange(start, 0, end, GetPar(end)->GetCharCount(), range);
}

// Rows are added in document order to whatever the list already holds; a row-end paragraph whose
// row object can't be found adds nothing.
void TDoc::GetTableRows(int32_t parIndex, TList& rows, TDocRangeRec& range) const {
    GetTableRange(parIndex, range);
    for (int32_t i = range.StartPos.ParIndex; i <= range.EndPos.ParIndex; ++i)
        if (IsRowEndPar(i))
            if (TTableRow* row = GetTableRow(i)) rows.Add(row);
}

// Counts the cell ends between the previous row end and this paragraph, so the index starts at 0
// and the paragraphs of one cell share it. In the row 10 to 13 above, 11 gives 0, 12 gives 1, and
// the row-end paragraph 13 gives 2, the number of cells.
int32_t TDoc::GetCellIndex(int32_t parIndex) const {
    const int32_t first = GetStoryFirstPar(GetStoryOfPar(parIndex));
    int32_t cells = 0;
    for (int32_t i = parIndex - 1; i >= first && InTable(GetPar(i)) && !IsRowEndPar(i); --i)
        if (LastClass(GetPar(i)) == kClassCellEnd) ++cells;
    return cells;
}
