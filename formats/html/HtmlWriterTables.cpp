// Tables: one HTML table on a grid of every cell edge of every row, so that cells of different widths span grid
// columns, vertical merges span rows, rows that start late or end early get filler cells, and the column widths
// are fixed by the first row that covers every column or else by an invisible last row.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "document/formatting/BorderSet.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/tables/TableRow.h"
#include "formats/ColorText.h"
#include "formats/html/HtmlWriter.h"
#include "formats/html/HtmlWriterInternal.h"
#include "foundation/List.h"

namespace {

// Rows lie back to back: the First of each is the Last of the row before plus one, so the final
// row's Last + 1 is where writing resumes after the table.
struct TRowParts {
    TTableRow* Row;
    int32_t First, Last;  // paragraphs; Last is the row-end paragraph
};

// Looks only at the final character, whose class must be 4; a paragraph without characters ends no
// cell.
bool EndsCell(const TPar& par) {
    const int32_t n = par.GetCharCount();
    return n > 0 && par.GetCharClass(n - 1) == 4;
}

TBorderRec BorderOf(const TCellBorder& b) {
    return TBorderRec{b.Width, b.Style, b.Color, b.Distance};
}

}  // namespace

// Starts at CurrentPar, which must be the first paragraph of the table's first row. First the rows
// are gathered, then the grid, row spans and width row are worked out, and only then is anything
// emitted. An early return leaves CurrentPar where it was, which is how the caller can tell that
// no table was written.
void THtmlWriteState::WriteTable() {
    const int32_t start = CurrentPar;
    std::vector<TRowParts> rows;
    int32_t par = start;
    // Only a row's first paragraph is tested against RangeLastPar, so a row that begins inside the
    // range is taken whole even if it ends beyond it.
    while (par <= RangeLastPar && Doc.GetPar(par)->Format.InTable) {
        TDocRangeRec rr{};
        Doc.GetRowRange(par, rr);
        TTableRow* row = Doc.GetTableRow(par);
        const int32_t last = rr.EndPos.ParIndex;
        // A row ending before its own start would keep the loop from moving on. Rows gathered
        // before the stop are still written as a table.
        if (!row || last < par || row->Cells.empty()) break;
        rows.push_back({row, par, last});
        par = last + 1;
    }
    if (rows.empty()) return;  // the caller writes the paragraph as it is

    TList rowList;
    for (const TRowParts& r : rows) rowList.Add(r.Row);
    std::vector<int32_t> edges;
    // The list belongs to this method, which copies the edges out and deletes it. What follows
    // relies on the edges ascending: front is the table's left side and back its right.
    if (TList* list = Doc.GetTableColumnEdges(start, &rowList, true)) {
        for (int i = 0; i < list->Count(); ++i) edges.push_back(list->IntAt(i));
        delete list;
    }
    if (edges.size() < 2) return;
    const int columns = static_cast<int>(edges.size()) - 1;
    // The edge within 4 twips of x, searched from the last; -1 when none.
    auto columnIndex = [&](int32_t x) {
        for (int i = static_cast<int>(edges.size()) - 1; i >= 0; --i)
            if (std::abs(edges[static_cast<size_t>(i)] - x) <= 4) return i;
        return -1;
    };
    const TTableRow& first = *rows[0].Row;
    const bool relative = first.RelativeWidth != 0;
    // At least 1, because the percentages below divide by it.
    const int32_t tableWidth = std::max<int32_t>(1, edges.back() - edges.front());
    // Ends in a semicolon so that more declarations can follow. In a relative table a cell of 1000
    // twips out of 3000 gives "width:33.33%;".
    auto cellWidthCss = [&](int32_t width) {
        if (!relative) return "width:" + TwipsToCss(width) + ";";
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(width) * 100.0 / tableWidth);
        return std::string("width:") + buffer + "%;";
    };

    // Row spans of the merge starts, and whether any of their rows has a height of its own.
    std::vector<std::vector<int32_t>> spans(rows.size());
    bool heights = false;
    int widthRow = -1;
    for (size_t r = 0; r < rows.size(); ++r) {
        const TTableRow& row = *rows[r].Row;
        spans[r].assign(row.Cells.size(), 1);
        for (size_t c = 0; c < row.Cells.size(); ++c) {
            if (!row.Cells[c].MergeFirst) continue;
            int32_t span = 1;
            // The merge runs down for as long as each next row has a continuing cell whose right
            // side is within 4 twips of the start's. With continuations in rows 1 and 2 but a
            // fresh start in row 3, a start in row 0 gets a span of 3.
            for (size_t below = r + 1; below < rows.size(); ++below) {
                bool continues = false;
                for (const TTableCell& cell : rows[below].Row->Cells)
                    if (cell.Merged && !cell.MergeFirst && std::abs(cell.RightX - row.Cells[c].RightX) <= 4)
                        continues = true;
                if (!continues) break;
                ++span;
            }
            spans[r][c] = span;
            // One such row is enough to give every row an extra zero-width cell that carries its
            // height.
            if (span > 1 && row.Height != 0) heights = true;
        }
        // The first row with exactly one cell per grid column is wanted. With edges 0, 1000 and
        // 3000, a row starting at 0 with cells ending at 1000 and 3000 qualifies, while a single
        // cell ending at 3000 does not, as its width says nothing about the inner edge.
        if (widthRow < 0 && static_cast<int>(row.Cells.size()) == columns && columnIndex(row.LeftOffset) == 0) {
            bool all = true;
            for (size_t c = 0; c < row.Cells.size() && all; ++c)
                all = columnIndex(row.Cells[c].RightX) == static_cast<int>(c) + 1;
            if (all) widthRow = static_cast<int>(r);
        }
    }

    std::string table = "<table style=\"border-spacing:0;border-collapse:collapse;";
    if (first.Alignment == 0 && edges.front() != 0) table += "margin-left:" + TwipsToCss(edges.front()) + ";";
    // RelativeWidth counts fiftieths of a percent: 5000 gives "100%". The division is whole, so
    // 2525 gives "50%".
    table += "width:" + (relative ? std::to_string(first.RelativeWidth / 50) + "%" : TwipsToCss(tableWidth));
    if (first.Alignment == 1) table += ";margin-left:auto;margin-right:auto";
    else if (first.Alignment == 2) table += ";margin-left:auto;margin-right:0";
    Emit(table + "\">\r\n");

    for (size_t r = 0; r < rows.size(); ++r) {
        const TTableRow& row = *rows[r].Row;
        Emit(row.Height != 0 ? "<tr style=\"height:" + TwipsToCss(std::abs(row.Height)) + "\">\r\n"
                             : std::string("<tr>\r\n"));
        // previousEdge is the grid edge the row has reached. A left offset that matches no edge
        // counts as 0, so no filler is written; one at the edge with index 2 gets a filler
        // spanning two columns.
        int previousEdge = std::max(0, columnIndex(row.LeftOffset));
        if (previousEdge > 0)
            Emit("<td colspan=\"" + std::to_string(previousEdge) + "\" style=\"" +
                 cellWidthCss(row.LeftOffset - edges.front()) + "border:none\"></td>\r\n");
        int32_t cellFirst = rows[r].First;
        size_t cell = 0;
        for (int32_t p = rows[r].First; p < rows[r].Last && cell < row.Cells.size(); ++p) {
            // The paragraph just before the row end closes a cell even without a cell mark, so its
            // text is still written.
            if (!EndsCell(*Doc.GetPar(p)) && p + 1 != rows[r].Last) continue;
            const TTableCell& c = row.Cells[cell];
            const int edge = columnIndex(c.RightX);
            // From edge 1 to edge 3 the cell spans 2 columns. A right side that is not on the
            // grid, or does not lie beyond the edge reached, counts as one column and leaves
            // previousEdge alone. leftX has to be read before previousEdge moves on.
            const int span = edge > previousEdge ? edge - previousEdge : 1;
            const int32_t leftX = edges[static_cast<size_t>(previousEdge)];
            if (edge > previousEdge) previousEdge = edge;
            if (c.Merged && !c.MergeFirst) {
                // Covered by the cell above: nothing written, its paragraphs skipped.
                cellFirst = p + 1;
                ++cell;
                continue;
            }
            std::string td = "<td";
            static const char* const kAlign[3] = {"top", "middle", "bottom"};
            td += std::string(" valign=\"") + kAlign[c.VertAlign < 3 ? c.VertAlign : 0] + "\"";
            if (c.MergeFirst) td += " rowspan=\"" + std::to_string(spans[r][cell]) + "\"";
            if (span > 1) td += " colspan=\"" + std::to_string(span) + "\"";
            td += " style=\"";
            if (static_cast<int>(r) == widthRow) td += cellWidthCss(c.RightX - leftX);
            int32_t inset[4];
            // Each side is settled by itself: the cell's own inset where defined, else the row's
            // default.
            for (int k = 0; k < 4; ++k)
                inset[k] = c.Insets[k] != kUndefinedCellValue ? c.Insets[k] : row.DefaultInsets[k];
            td += PaddingCss(inset[0], inset[1], inset[2], inset[3]);
            if (c.BackColor != 0xFF000000u) td += "background:" + ColorToHtml(static_cast<int32_t>(c.BackColor)) + ";";
            td += BordersCss(BorderOf(c.Borders[0]), BorderOf(c.Borders[1]), BorderOf(c.Borders[2]),
                             BorderOf(c.Borders[3]));
            // When no declaration was added the last character is the opening quote, which must
            // stay.
            if (td.back() == ';') td.pop_back();
            Emit(td + "\">\r\n");
            // The cell's paragraphs run from cellFirst to p; the start is handed over through
            // CurrentPar and the end as the argument.
            CurrentPar = cellFirst;
            WriteParagraphs(p);
            Emit("</td>\r\n");
            cellFirst = p + 1;
            ++cell;
        }
        if (previousEdge < columns) {
            const int rest = columns - previousEdge;
            Emit("<td" + (rest > 1 ? " colspan=\"" + std::to_string(rest) + "\"" : std::string()) + " style=\"" +
                 cellWidthCss(edges.back() - edges[static_cast<size_t>(previousEdge)]) + "border:none\"></td>\r\n");
        }
        if (heights)
            Emit("<td style=\"width:0;height:" + TwipsToCss(std::abs(row.Height)) + ";border:none\"></td>\r\n");
        Emit("</tr>\r\n");
        // Flushing between rows keeps a long table from piling up in memory.
        if (Out.size() >= 65536) FlushOut();
    }
    // No single row shows every column's width, so a last row of zero height gets one cell per
    // column to state them.
    if (widthRow < 0) {
        Emit("<tr style=\"height:0;border:none\">\r\n");
        for (int k = 0; k < columns; ++k)
            Emit("<td style=\"" + cellWidthCss(edges[static_cast<size_t>(k) + 1] - edges[static_cast<size_t>(k)]) +
                 "border:none\"></td>\r\n");
        if (heights) Emit("<td style=\"width:0;border:none\"></td>\r\n");
        Emit("</tr>\r\n");
    }
    Emit("</table>\r\n");
    // Set outright, because covered cells and row-end paragraphs were passed over without moving
    // CurrentPar.
    CurrentPar = rows.back().Last + 1;
}
