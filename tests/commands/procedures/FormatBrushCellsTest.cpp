// The Format Brush picking table cells: one picked row per table row met, each holding the picked cells' own
// properties in selection order, and nothing for text inside one cell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/procedures/MouseModes.h"
#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/ViewDocSupport.h"
#include "document/tables/TableRow.h"
#include "editing/format/FormatBrush.h"

namespace {

// The picked rows as "row: shading of each cell | ...".
std::string PickedRows() {
    std::string out;
    for (const TPickedRow& row : FormatBrushState().Rows) {
        if (!out.empty()) out += " | ";
        for (int k = 0; k < row.Image.CellCount; ++k)
            out += (k ? "," : "") + std::to_string(row.Image.Cells[k].Shading);
    }
    return out;
}

TDocRangeRec CellOf(const TDoc& doc, int32_t par) {
    TDocRangeRec cell;
    doc.GetCellRange(par, cell);
    return cell;
}

}  // namespace

TEST(FormatBrushCells, PicksTheSelectedCellsRowByRow) {
    struct Case {
        const char* name;
        std::vector<int32_t> cellPars;  // whole cells selected, in this order; empty: text inside cell "f"
        std::string picked;
    };
    const Case cases[] = {
        {"two cells in each of two rows", {4, 5, 9, 10}, "102,103 | 202,203"},
        {"one cell", {8}, "201"},
        {"a column over three rows", {1, 7, 12}, "100 | 200 | 300"},
        {"text inside one cell", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        viewtest::TTableDoc t;
        TDoc& doc = *t.doc;
        // Each cell's shading names its row and column: 100 x (row + 1) + column.
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 4; ++k) t.rows[r]->Cells[static_cast<size_t>(k)].Shading = 100 * (r + 1) + k;
        if (c.cellPars.empty()) {
            doc.Select(8, 0, 8, 1);
        } else {
            std::vector<TDocRangeRec> ranges;
            for (int32_t par : c.cellPars) ranges.push_back(CellOf(doc, par));
            doc.Selection->Clear();
            for (size_t i = 0; i < ranges.size(); ++i) {
                if (i == 0)
                    *doc.Selection->GetRange(0) = ranges[0];
                else
                    doc.Selection->Add(ranges[i]);
            }
            ASSERT_TRUE(doc.IsTableCellSelection(*doc.Selection));
        }
        LoadFormatBrushFromDoc(doc);
        EXPECT_EQ(PickedRows(), c.picked);
        // A cell keeps every property of its own, not only its shading.
        for (const TPickedRow& row : FormatBrushState().Rows)
            for (int k = 0; k < row.Image.CellCount; ++k)
                EXPECT_EQ(row.Image.Cells[k].RightX, 1000 * (row.Image.Cells[k].Shading % 100 + 1));
        FormatBrushState().Clear();
    }
}
