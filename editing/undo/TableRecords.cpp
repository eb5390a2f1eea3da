// The row-formatting record: row images are compared and swapped word by word.
#include "editing/undo/TableRecords.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "document/Doc.h"
#include "editing/undo/UndoFlags.h"
#include "editing/undo/ReadInt.h"
#include "foundation/List.h"

static_assert(sizeof(TTableRowImage) == 2518 * 4, "row images are 2518 32-bit words");

namespace {

// The width a row spans from the given left edge to its last cell's right edge.
int32_t RowExtent(const TTableRow& row, int32_t left) {
    return row.Cells.empty() ? 0 : row.Cells.back().RightX - left;
}

}  // namespace

TFormatRowsOperation::TFormatRowsOperation(TDoc* doc, const TRowSnapshot& snapshot)
    : TSubOperation(doc), Snapshot(snapshot) {
    Snapshot.MergeStartPar = doc->GetMergeStartPar(Snapshot.MergeStartPar);
    for (int r = static_cast<int>(Snapshot.Rows.size()) - 1; r >= 0; --r) {
        const TTableRowImage current = Snapshot.Rows[static_cast<size_t>(r)]->GetImage();
        const auto* saved = reinterpret_cast<const int32_t*>(&Snapshot.Images[static_cast<size_t>(r)]);
        const auto* now = reinterpret_cast<const int32_t*>(&current);
        int32_t count = 0;
        for (int v = kTableRowImageWords - 1; v >= 0; --v) {
            if (saved[v] == now[v]) continue;
            Differences.AppendInt(saved[v]);
            Differences.AppendInt(v * 4);
            ++count;
        }
        if (count > 0) {
            Differences.AppendInt(count);
            Differences.AppendInt(r);
        }
    }
}

namespace {

TRowGeometry GeometryOf(TTableRow& row) {
    TRowGeometry g;
    g.Row = &row;
    g.Left = row.LeftOffset;
    g.Relative = row.RelativeWidth;
    g.Applied = row.AppliedRelativeWidth;
    g.Distributed = row.DistributedWidth;
    for (const TTableCell& cell : row.Cells) g.Rights.push_back(cell.RightX);
    return g;
}

void Restore(const TRowGeometry& g) {
    TTableRow& row = *g.Row;
    if (g.Rights.size() != row.Cells.size()) return;
    row.LeftOffset = g.Left;
    row.RelativeWidth = g.Relative;
    row.AppliedRelativeWidth = g.Applied;
    row.DistributedWidth = g.Distributed;
    for (size_t k = 0; k < g.Rights.size(); ++k) row.Cells[k].RightX = g.Rights[k];
}

}  // namespace

// The layout fits a table of relative width to the page by moving the boundaries of all its rows, and the step
// itself works the relative width out afresh; neither can be undone by working it out again (it rounds
// differently on the way back). So each step keeps the geometry of the table's rows as it found them, and the next
// step (undo, redo) puts that back exactly.
void TFormatRowsOperation::Undo() {
    Doc->MarkParDirty(Snapshot.MergeStartPar);
    TPooledList rows;
    TDocRangeRec table{};
    Doc->GetTableRows(Snapshot.MergeStartPar, *rows, table);
    std::vector<TRowGeometry> found;
    for (int i = 0; i < rows->Count(); ++i) found.push_back(GeometryOf(*static_cast<TTableRow*>((*rows)[i])));
    uint8_t* b = Differences.Data();
    for (int32_t end = Differences.Length(); end >= 8;) {
        const int32_t rowIndex = ReadInt(b + end - 4);
        const int32_t count = ReadInt(b + end - 8);
        end -= 8;
        TTableRow* row = Snapshot.Rows[static_cast<size_t>(rowIndex)];
        TTableRowImage image = row->GetImage();
        auto* words = reinterpret_cast<uint8_t*>(&image);
        for (int32_t k = 0; k < count; ++k, end -= 8) {
            uint8_t* pair = b + end - 8;
            uint8_t* word = words + ReadInt(pair + 4);
            uint8_t old[4];
            std::memcpy(old, word, 4);
            std::memcpy(word, pair, 4);
            std::memcpy(pair, old, 4);
        }
        row->SetImage(image);
    }
    if (GeometryKept) {
        for (const TRowGeometry& g : KeptGeometry) Restore(g);
        for (int i = 0; i < rows->Count(); ++i) static_cast<TTableRow*>((*rows)[i])->WidthsDirty = 1;
    } else if (rows->Count() > 0) {
        // Relative widths follow the widest row.
        int32_t left = 0x7FFFFFFF, reference = 0;
        for (int i = 0; i < rows->Count(); ++i) left = std::min(left, static_cast<TTableRow*>((*rows)[i])->LeftOffset);
        for (int i = 0; i < rows->Count(); ++i)
            reference = std::max(reference, RowExtent(*static_cast<TTableRow*>((*rows)[i]), left));
        const auto* first = static_cast<TTableRow*>((*rows)[0]);
        const int32_t total = RowExtent(*first, first->LeftOffset);
        for (int i = 0; i < rows->Count(); ++i) {
            auto* row = static_cast<TTableRow*>((*rows)[i]);
            if (row->RelativeWidth != 0 && total != 0) row->RelativeWidth = MulDiv(reference, 5000, total);
            row->WidthsDirty = 1;
        }
    }
    KeptGeometry = std::move(found);
    GeometryKept = true;
    TPostActions& post = Doc->GetPostActions();
    const bool undoing = Doc->GetStateFlag(ufUndoing);
    post.ScrollPointX = undoing ? Snapshot.ScrollBeforeX : Snapshot.ScrollAfterX;
    post.ScrollPointY = undoing ? Snapshot.ScrollBeforeY : Snapshot.ScrollAfterY;
    post.ScrollAnchor = Snapshot.ScrollAnchor;
    Doc->ClearTableCache();
    Doc->SetStateFlag(ufRenumberLists, true);
}

TTableGeometryOperation::TTableGeometryOperation(TDoc* doc, std::vector<TTableRow*> rows)
    : TSubOperation(doc), Rows(std::move(rows)) {}

void TTableGeometryOperation::Undo() {
    std::vector<TRowGeometry> found;
    for (TTableRow* row : Rows) found.push_back(GeometryOf(*row));
    for (const TRowGeometry& g : Kept) {
        Restore(g);
        g.Row->WidthsDirty = 1;
    }
    Kept = std::move(found);
    Doc->ClearTableCache();
}

void RecordTableGeometry(TDoc& doc) {
    std::vector<TTableRow*> rows;
    for (int i = 0; i < doc.TableRows.Count(); ++i) rows.push_back(static_cast<TTableRow*>(doc.TableRows[i]));
    if (!rows.empty()) (new TTableGeometryOperation(&doc, std::move(rows)))->Execute();
}
