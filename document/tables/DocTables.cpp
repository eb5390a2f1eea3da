// The table walks of a document. A table is a run of consecutive paragraphs with InTable set; the last paragraph
// of a cell ends with a cell end (class 4) and each row is closed by a row-end paragraph whose first character
// is the row end (class 5) naming the row's TTableRow. Every walk stays inside the paragraph's story.
#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/paragraphs/ParInternal.h"
#include "document/services/DocViewInternal.h"
#include "document/tables/TableRow.h"

using namespace par_internal;

using view_internal::EndsCellOrRow;
using view_internal::InTable;
using view_internal::LastClass;

TField* TDoc::GetDropCapField(int32_t parIndex) {
    TPar* par = GetPar(parIndex);
    par->NormalizeContent();
    if (!(par->Flags & pfStartsWithDropCap)) return nullptr;
    const uint8_t* p = par->Content.Data();
    const int32_t n = par->Content.Length();
    for (int32_t off = 0; off + kRecordSize <= n && p[off] == 0 && IsZeroWidthKind(p[off + 1]); off += kRecordSize) {
        if (p[off + 1] != ckFieldStart) continue;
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
    const int32_t last = GetStoryLastPar(GetStoryOfPar(parIndex));
    for (int32_t i = parIndex; i <= last && InTable(GetPar(i)); ++i) {
        if (!IsRowEndPar(i)) continue;
        const TPar* par = GetPar(i);
        const int32_t off = par->CharToStreamOffset(0);
        const uint8_t* rec = par->Content.Data() + off;
        if (rec[0] != 0 || rec[1] != ckRowEnd) return nullptr;
        return ObjectOf<TTableRow>(static_cast<THandle>(RecordValue(rec)));
    }
    return nullptr;
}

void TDoc::GetCellRange(int32_t parIndex, TDocRangeRec& range) const {
    const TStory story = GetStoryOfPar(parIndex);
    const int32_t first = GetStoryFirstPar(story), last = GetStoryLastPar(story);
    int32_t start = parIndex;
    while (start > first && InTable(GetPar(start - 1)) && !EndsCellOrRow(GetPar(start - 1))) --start;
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
    SetDocRange(start, 0, end, 1, range);
}

void TDoc::GetCellRangeFrom(int32_t parIndex, int32_t count, TDocRangeRec& range) const {
    GetCellRange(parIndex, range);
    const int32_t last = GetStoryLastPar(GetStoryOfPar(parIndex));
    for (int32_t k = 0; k < count && range.EndPos.ParIndex < last; ++k) GetCellRange(range.EndPos.ParIndex + 1, range);
}

void TDoc::ClearTableCache() const {
    TableCache.clear();
    TableCacheStamp = ChangeCounter;
}

namespace {

// The undo of every structural change clears the cache; the change stamp and the table's edges are checked as
// well, so a change made without an undo record (a reader, a repair, a test) never leaves a stale answer.
bool CachedTableHolds(const TDoc& doc, const TDocRangeRec& range) {
    const int32_t start = range.StartPos.ParIndex, end = range.EndPos.ParIndex;
    if (start < 0 || end < start || end >= doc.GetParCount()) return false;
    const TStory story = doc.GetStoryOfPar(start);
    if (doc.GetStoryOfPar(end) != story) return false;
    const int32_t first = doc.GetStoryFirstPar(story), last = doc.GetStoryLastPar(story);
    return InTable(doc.GetPar(start)) && InTable(doc.GetPar(end)) &&
           (start == first || !InTable(doc.GetPar(start - 1))) && (end == last || !InTable(doc.GetPar(end + 1))) &&
           range.EndPos.CharIndex == doc.GetPar(end)->GetCharCount();
}

// A paragraph outside tables is its own range: the walk would otherwise take in a neighbouring table.
const TTableCacheEntry* FindTable(const TDoc& doc, int32_t parIndex) {
    if (!InTable(doc.GetPar(parIndex))) return nullptr;
    if (doc.TableCacheStamp != doc.ChangeCounter) doc.ClearTableCache();
    for (size_t i = doc.TableCache.size(); i-- > 0;) {
        const TDocRangeRec& r = doc.TableCache[i].Range;
        if (parIndex < r.StartPos.ParIndex || parIndex > r.EndPos.ParIndex) continue;
        if (CachedTableHolds(doc, r)) return &doc.TableCache[i];
        doc.ClearTableCache();
        break;
    }
    const TStory story = doc.GetStoryOfPar(parIndex);
    const int32_t first = doc.GetStoryFirstPar(story), last = doc.GetStoryLastPar(story);
    int32_t start = parIndex, end = parIndex;
    while (start > first && InTable(doc.GetPar(start - 1))) --start;
    while (end < last && InTable(doc.GetPar(end + 1))) ++end;
    TTableCacheEntry entry;
    SetDocRange(start, 0, end, doc.GetPar(end)->GetCharCount(), entry.Range);
    for (int32_t i = start; i <= end; ++i)
        if (doc.IsRowEndPar(i))
            if (TTableRow* row = doc.GetTableRow(i)) entry.Rows.push_back(row);
    doc.TableCache.push_back(std::move(entry));
    return &doc.TableCache.back();
}

}  // namespace

void TDoc::GetTableRange(int32_t parIndex, TDocRangeRec& range) const {
    if (const TTableCacheEntry* table = FindTable(*this, parIndex))
        range = table->Range;
    else
        SetDocRange(parIndex, 0, parIndex, GetPar(parIndex)->GetCharCount(), range);
}

void TDoc::GetTableRows(int32_t parIndex, TList& rows, TDocRangeRec& range) const {
    const TTableCacheEntry* table = FindTable(*this, parIndex);
    if (!table) {
        SetDocRange(parIndex, 0, parIndex, GetPar(parIndex)->GetCharCount(), range);
        return;
    }
    range = table->Range;
    for (TTableRow* row : table->Rows) rows.Add(row);
}

int32_t TDoc::GetCellIndex(int32_t parIndex) const {
    const int32_t first = GetStoryFirstPar(GetStoryOfPar(parIndex));
    int32_t cells = 0;
    for (int32_t i = parIndex - 1; i >= first && InTable(GetPar(i)) && !IsRowEndPar(i); --i)
        if (LastClass(GetPar(i)) == kClassCellEnd) ++cells;
    return cells;
}
