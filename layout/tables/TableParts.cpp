// The parts of a table on successive pages: finding the part laid out before, its last row, whether a row's
// cells are complete, and evening out a row's cell boxes.
#include <algorithm>
#include <climits>

#include "document/Doc.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/tables/TableRow.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"
#include "layout/tables/TableLayout.h"
#include "layout/tables/TableLayoutInternal.h"

using table_layout::CellAt;
using table_layout::MergeReachesBeyond;

namespace {

// Depth first, children last to first, so the latest part on the page is found first; `skip` and its subtree
// are left out.
TTableBox* FindIn(TBox& box, int32_t firstPar, const TTableBox* skip, bool startOnly) {
    for (int i = box.ChildCount() - 1; i >= 0; --i) {
        TBox* child = box.Child(i);
        if (child == skip) continue;
        if (child->ClassIndex == bcTable && child->Is(bfTable)) {
            auto* table = static_cast<TTableBox*>(child);
            if (table->FirstPar == firstPar && (!startOnly || table->Is(bfTableStart))) return table;
        }
        if (TTableBox* found = FindIn(*child, firstPar, skip, startOnly)) return found;
    }
    return nullptr;
}

}  // namespace

// Parts are looked for on the current page (a table continued in the next column) and on the pages before it,
// never on later ones: pages still standing after the page being laid out hold parts of an older layout.
TTableBox* FindContinuedTableBox(TDoc& doc, int32_t firstPar, const TTableBox* current, bool startOnly) {
    TPage* page = current ? current->Page : nullptr;
    if (page)
        if (TTableBox* found = FindIn(*page, firstPar, current, startOnly)) return found;
    const int32_t limit = page ? page->PageIndex : INT32_MAX;
    const TList& pages = doc.View().Pages;
    for (int i = pages.Count() - 1; i >= 0; --i) {
        auto* other = static_cast<TPage*>(pages[i]);
        if (!other || other == page || other->PageIndex >= limit) continue;
        if (TTableBox* found = FindIn(*other, firstPar, current, startOnly)) return found;
    }
    return nullptr;
}

void CollectContinuedCells(const TTableBox& table, TList& cells) {
    const TBox* last = nullptr;
    for (int i = table.ChildCount() - 1; i >= 0 && !last; --i)
        if (table.Child(i)->ClassIndex == bcCell && table.Child(i)->IsRealCell()) last = table.Child(i);
    if (!last) return;
    for (int i = 0; i < table.ChildCount(); ++i) {
        TBox* child = table.Child(i);
        if (child->ClassIndex == bcCell && child->IsRealCell() && child->Bounds.bottom == last->Bounds.bottom)
            cells.Add(child);
    }
}

bool AreCellsComplete(const TList& cells, bool exceptMerged, bool mark) {
    const int32_t n = GetMaxRowOrdinal(cells);
    bool all = true;
    for (int i = 0; i < cells.Count(); ++i) {
        TCellBox& box = *CellAt(cells, i);
        if (exceptMerged && MergeReachesBeyond(box, n)) continue;
        const TLine* line = box.GetLastLine(kAnyStory);
        const bool complete = !line || (line->Par && line->Par->Index >= box.CellRange.EndPos.ParIndex &&
                                        line->FirstChar + line->CharCount >= line->Par->GetCharCount());
        if (!complete)
            all = false;
        else if (mark)
            box.Flags |= bfCellComplete;
    }
    return all;
}

int32_t GetMaxRowOrdinal(const TList& cells) {
    int32_t n = -1;
    for (int i = 0; i < cells.Count(); ++i)
        if (const TTableRow* row = CellAt(cells, i)->Row) n = std::max(n, row->Ordinal);
    return n;
}

void EqualizeRow(TTableBox& table, const TList& cells, int32_t rowCount) {
    if (cells.Count() == 0) return;
    int32_t bottom = INT32_MIN;
    for (int i = 0; i < cells.Count(); ++i) {
        const TCellBox& box = *CellAt(cells, i);
        if (box.Parent != &table) return;
        bottom = std::max(bottom, box.Bounds.bottom);
    }
    for (int i = 0; i < cells.Count(); ++i) {
        TCellBox& box = *CellAt(cells, i);
        box.Bounds.bottom = bottom;
        box.AlignContent();
    }
    if (table.Is(bfTableStart) && table.HeadingRows > 0 && rowCount == table.HeadingRows) table.HeadingHeight = bottom;
}
