// For the structural table command tests: a table written out row by row, and the invariants every table must keep
// after any command.
#pragma once
#include <string>
#include <vector>

#include "document/Doc.h"
#include "document/DocTestSupport.h"
#include "document/paragraphs/Par.h"
#include "document/tables/TableRow.h"

namespace tabletest {

// "a|b:2000 c:4000^ / ..." per row: each cell's paragraph texts joined by '|', its right boundary, '^' for a merge
// start and 'v' for a covered cell; rows end with " /".
inline std::string DescribeTable(const TDoc& doc, int32_t tablePar) {
    TDocRangeRec table;
    doc.GetTableRange(tablePar, table);
    std::string out, text;
    int32_t cell = 0;
    for (int32_t p = table.StartPos.ParIndex; p <= table.EndPos.ParIndex; ++p) {
        const TPar& par = *doc.GetPar(p);
        if (doc.IsRowEndPar(p)) {
            out += "/ ";
            cell = 0;
            continue;
        }
        std::string classes = doctest::Classes(par);
        const bool cellEnd = classes.size() >= 3 && classes.compare(classes.size() - 3, 3, "{4}") == 0;
        classes = classes.substr(0, classes.size() >= 3 ? classes.size() - 3 : 0);
        text += (text.empty() ? "" : "|") + classes;
        if (!cellEnd) {
            if (text.empty()) text = "|";
            continue;
        }
        const TTableRow* row = doc.GetTableRow(p);
        std::string mark;
        if (row && cell < row->GetCellCount()) {
            const TTableCell& c = row->Cells[static_cast<size_t>(cell)];
            mark = ":" + std::to_string(c.RightX) + (c.MergeFirst ? "^" : c.Merged ? "v" : "");
        }
        out += text + mark + " ";
        text.clear();
        ++cell;
    }
    if (!out.empty()) out.pop_back();
    return out;
}

// What is wrong with the document's tables, or "": every row holds 1 to 63 cells and as many cell marks, its
// boundaries ascend from its left position, and every covered cell has a merge start (or covered cells down from
// one) above it at the same right boundary.
inline std::string BrokenTables(const TDoc& doc) {
    std::vector<const TTableRow*> above;
    bool inTable = false;
    int32_t marks = 0;
    for (int32_t p = 0; p < doc.GetParCount(); ++p) {
        const TPar& par = *doc.GetPar(p);
        const std::string at = "paragraph " + std::to_string(p) + ": ";
        if (!par.Format.InTable) {
            if (marks != 0) return at + "a row left open";
            inTable = false;
            above.clear();
            continue;
        }
        if (!inTable) above.clear();
        inTable = true;
        const int32_t n = par.GetCharCount();
        const uint8_t last = n > 0 ? par.GetCharClass(n - 1) : 0;
        if (last == 4) ++marks;
        if (last != 5) continue;
        const TTableRow* row = doc.GetTableRow(p);
        if (!row) return at + "a row end without its row";
        const int32_t count = row->GetCellCount();
        if (count < 1 || count > kMaxTableCells) return at + "a row of " + std::to_string(count) + " cells";
        if (marks != count)
            return at + "a row of " + std::to_string(count) + " cells with " + std::to_string(marks) + " cell marks";
        marks = 0;
        int32_t x = row->LeftOffset;
        for (int32_t k = 0; k < count; ++k) {
            const TTableCell& cell = row->Cells[static_cast<size_t>(k)];
            if (cell.RightX < x) return at + "boundaries that do not ascend at cell " + std::to_string(k);
            x = cell.RightX;
            if (!cell.Merged || cell.MergeFirst) continue;
            bool started = false;
            for (size_t r = above.size(); r-- > 0 && !started;) {
                const TTableRow& up = *above[r];
                int32_t j = -1;
                for (int32_t i = 0; i < up.GetCellCount() && j < 0; ++i)
                    if (std::abs(up.Cells[static_cast<size_t>(i)].RightX - cell.RightX) < 4) j = i;
                if (j < 0) break;
                const TTableCell& u = up.Cells[static_cast<size_t>(j)];
                if (u.MergeFirst)
                    started = true;
                else if (!u.Merged)
                    break;
            }
            if (!started) return at + "covered cell " + std::to_string(k) + " without a merge start above";
        }
        above.push_back(row);
    }
    return {};
}

}  // namespace tabletest
