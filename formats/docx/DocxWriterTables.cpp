// Tables: the rows that follow each other become one w:tbl on a grid of every cell edge of every row, so that
// cells of different widths keep their edges; properties are written directly, never as table styles.
#include <algorithm>
#include <vector>

#include "document/formatting/BorderSet.h"
#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/tables/TableRow.h"
#include "formats/docx/DocxLookups.h"
#include "formats/docx/DocxNames.h"
#include "formats/docx/DocxWriterInternal.h"
#include "foundation/xml/Xml.h"

namespace {

// One row of the table to be written, with the paragraphs it covers. WriteTable first gathers
// these spans for all adjoining rows, then derives the shared column grid from them, and last
// walks each span to cut it into cells, since the grid stands before the rows in the output and
// depends on all of them.
struct TRowSpan {
    TTableRow* Row;
    int32_t First, Last;  // paragraphs; Last holds the row end
};

// A dxa is a twentieth of a point, the same unit as a twip, so the value needs no conversion: 1440
// is one inch.
void DxaWidth(TXML* e, int32_t twips) {
    e->AddIntAttr("w:w", twips);
    e->AddAttr("w:type", "dxa");
}

// The element is added even if all four insets are undefined; a side left out takes its margin
// from the level above.
void Margins(TXML* parent, const char* name, const int32_t insets[4]) {
    TXML* mar = parent->AddChild(name);
    // left, top, right, bottom in the model; top, left, bottom, right in the schema
    static const struct { int index; const char* side; } kSides[4] = {
        {1, "w:top"}, {0, "w:left"}, {3, "w:bottom"}, {2, "w:right"}};
    for (const auto& s : kSides)
        if (insets[s.index] != kUndefinedCellValue) DxaWidth(mar->AddChild(s.side), insets[s.index]);
}

int EdgeIndex(const std::vector<int32_t>& edges, int32_t x) {
    // Edges must be sorted. Each x passed in was itself put into the list by WriteTable, so the
    // lower bound is an exact hit and its position is the grid line's number, counted from 0.
    return static_cast<int>(std::lower_bound(edges.begin(), edges.end(), x) - edges.begin());
}

// Styles 0 and 255 both count as no line here; one drawn side is enough for true.
bool HasRowBorders(const TTableRow& row) {
    for (const TCellBorder& b : row.Borders)
        if (b.Style != 0 && b.Style != 255) return true;
    return false;
}

// Decides whether a later row can rely on the table's properties, which come from the first row,
// or needs exceptions of its own. The fields are compared as stored.
bool SameRowLook(const TTableRow& a, const TTableRow& b) {
    for (int s = 0; s < kRowBorderCount; ++s) {
        const TCellBorder &x = a.Borders[s], &y = b.Borders[s];
        if (x.Width != y.Width || x.Style != y.Style || x.Color != y.Color || x.Distance != y.Distance) return false;
    }
    return a.BackColor == b.BackColor && a.PatternColor == b.PatternColor && a.Shading == b.Shading;
}

bool EndsCell(const TPar& par) {
    // The length test also keeps an empty paragraph from being asked for the class of character
    // -1.
    const int32_t n = par.GetCharCount();
    return n > 0 && par.GetCharClass(n - 1) == kClassCellEnd;
}

}  // namespace

// Writes all adjoining rows from the range's start and moves that start behind them. If the first
// paragraph yields no usable row, neither the range nor the parent is changed.
void TDocxWriteState::WriteTable(TDocxRangeState& rs, TXML* parent) {
    std::vector<TRowSpan> rows;
    int32_t par = rs.Range.StartPos.ParIndex;
    while (par <= rs.LastPar && Doc.GetPar(par)->Format.InTable) {
        TDocRangeRec rr{};
        Doc.GetRowRange(par, rr);
        TTableRow* row = Doc.GetTableRow(par);
        const int32_t last = rr.EndPos.ParIndex;
        // A row end before par would keep the loop from advancing, and a row without cells would
        // break the later use of Cells.back(), so either one ends the table here.
        if (!row || last < par || row->Cells.empty()) break;
        rows.push_back({row, std::min(rr.StartPos.ParIndex, par), last});
        par = last + 1;
    }
    if (rows.empty()) return;  // the caller writes the paragraph as it is
    std::vector<int32_t> edges;
    int32_t minLeft = rows[0].Row->LeftOffset;
    for (const TRowSpan& r : rows) {
        minLeft = std::min(minLeft, r.Row->LeftOffset);
        edges.push_back(r.Row->LeftOffset);
        for (const TTableCell& c : r.Row->Cells) edges.push_back(c.RightX);
    }
    // Rows with edges 0, 2000, 5000 and 0, 3000, 5000 merge into 0, 2000, 3000, 5000, which gives
    // columns of 2000, 1000 and 2000. The first row's cells then span 1 and 2 columns, the second
    // row's 2 and 1.
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    TXML* tbl = parent->AddChild("w:tbl");
    // The first row stands for the whole table; later rows write just their differences from it.
    const TTableRow& first = *rows[0].Row;
    static const char* const kJc[3] = {"left", "center", "right"};
    TXML* tblPr = tbl->AddChild("w:tblPr");
    if (first.RelativeWidth != 0) {
        TXML* w = tblPr->AddChild("w:tblW");
        w->AddIntAttr("w:w", first.RelativeWidth);
        w->AddAttr("w:type", "pct");
    }
    // An alignment outside 0 to 2 falls back to left rather than reading past the names.
    tblPr->AddChild("w:jc")->AddAttr("w:val", kJc[first.Alignment >= 0 && first.Alignment < 3 ? first.Alignment : 0]);
    DxaWidth(tblPr->AddChild("w:tblInd"), minLeft);
    WriteRowLook(first, tblPr);
    // With a fixed layout the grid's widths hold; otherwise the reader could resize columns to fit
    // their content.
    tblPr->AddChild("w:tblLayout")->AddAttr("w:type", "fixed");
    Margins(tblPr, "w:tblCellMar", first.DefaultInsets);
    TXML* grid = tbl->AddChild("w:tblGrid");
    for (size_t k = 1; k < edges.size(); ++k) grid->AddChild("w:gridCol")->AddIntAttr("w:w", edges[k] - edges[k - 1]);

    for (size_t r = 0; r < rows.size(); ++r) {
        const TTableRow& row = *rows[r].Row;
        TXML* tr = tbl->AddChild("w:tr");
        if (r > 0) {
            const bool marginsDiffer = !std::equal(row.DefaultInsets, row.DefaultInsets + 4, first.DefaultInsets);
            const bool lookDiffers = !SameRowLook(row, first);
            // The exceptions are children in the schema's order: width, alignment, borders and
            // shading, margins. Adding one means finding its place in that order.
            if (row.RelativeWidth != 0 || row.Alignment != first.Alignment || marginsDiffer || lookDiffers) {
                TXML* ex = tr->AddChild("w:tblPrEx");
                if (row.RelativeWidth != 0) {
                    TXML* w = ex->AddChild("w:tblW");
                    w->AddIntAttr("w:w", row.RelativeWidth);
                    w->AddAttr("w:type", "pct");
                }
                if (row.Alignment != first.Alignment)
                    ex->AddChild("w:jc")->AddAttr("w:val", kJc[row.Alignment >= 0 && row.Alignment < 3 ? row.Alignment : 0]);
                if (lookDiffers) WriteRowLook(row, ex);
                if (marginsDiffer) Margins(ex, "w:tblCellMar", row.DefaultInsets);
            }
        }
        TXML* trPr = tr->AddChild("w:trPr");
        const int before = EdgeIndex(edges, row.LeftOffset);
        // The last edge has the index size - 1. With four edges and a last cell ending at index 2,
        // one column remains after the row.
        const int after = static_cast<int>(edges.size()) - 1 - EdgeIndex(edges, row.Cells.back().RightX);
        if (before > 0) trPr->AddChild("w:gridBefore")->AddIntAttr("w:val", before);
        if (after > 0) trPr->AddChild("w:gridAfter")->AddIntAttr("w:val", after);
        if (row.LeftOffset != minLeft) DxaWidth(trPr->AddChild("w:wBefore"), row.LeftOffset - minLeft);
        if (row.CannotSplit) trPr->AddChild("w:cantSplit");
        TXML* height = trPr->AddChild("w:trHeight");
        // The sign of the height carries its rule: -400 is written as exactly 400, 400 as at least
        // 400, and 0 as automatic.
        height->AddIntAttr("w:val", row.Height < 0 ? -row.Height : row.Height);
        height->AddAttr("w:hRule", row.Height == 0 ? "auto" : row.Height < 0 ? "exact" : "atLeast");
        if (row.HeadingRow) trPr->AddChild("w:tblHeader");

        // The cells: runs of paragraphs up to each cell end, before the row-end paragraph.
        int32_t cellFirst = rows[r].First;
        size_t cell = 0;
        // Starting at the row's own left edge keeps the columns already counted in w:gridBefore
        // out of the first cell's span.
        int previousEdge = before;
        for (int32_t p = rows[r].First; p < rows[r].Last; ++p) {
            // The paragraph just before the row end closes a cell even without a cell-end mark, so
            // its text is not lost.
            const bool endsCell = EndsCell(*Doc.GetPar(p)) || p + 1 == rows[r].Last;
            if (!endsCell) continue;
            // If there are more cell ends than cell records, the surplus cells take the last
            // record; the list is known not to be empty.
            const TTableCell& c = row.Cells[std::min(cell, row.Cells.size() - 1)];
            TXML* tc = tr->AddChild("w:tc");
            TXML* tcPr = tc->AddChild("w:tcPr");
            const int edge = EdgeIndex(edges, c.RightX);
            if (edge - previousEdge > 1) tcPr->AddChild("w:gridSpan")->AddIntAttr("w:val", edge - previousEdge);
            previousEdge = edge;
            if (c.MergeFirst) tcPr->AddChild("w:vMerge")->AddAttr("w:val", "restart");
            else if (c.Merged) tcPr->AddChild("w:vMerge")->AddAttr("w:val", "continue");
            TXML* borders = tcPr->AddChild("w:tcBorders");
            static const struct { int index; const char* side; } kSides[4] = {
                {1, "w:top"}, {0, "w:left"}, {3, "w:bottom"}, {2, "w:right"}};
            for (const auto& s : kSides) {
                const TCellBorder& b = c.Borders[s.index];
                const TBorderRec border{b.Width, b.Style, b.Color, b.Distance};
                WriteBorder(border, borders->AddChild(s.side));
            }
            WriteShading(c.BackColor, c.PatternColor, c.Shading, tcPr);
            Margins(tcPr, "w:tcMar", c.Insets);
            static const char* const kAlign[3] = {"top", "center", "bottom"};
            tcPr->AddChild("w:vAlign")->AddAttr("w:val", kAlign[c.VertAlign < 3 ? c.VertAlign : 0]);
            if (c.RelativeWidth) Comment(tcPr, VmqName(vpTcRelativeWidth), "");
            TDocxRangeState cellRange;
            cellRange.Range.StartPos.ParIndex = cellFirst;
            cellRange.Range.EndPos.ParIndex = p;
            // The range takes in the whole last paragraph, its end mark included.
            cellRange.Range.EndPos.CharIndex = Doc.GetPar(p)->GetCharCount();
            cellRange.LastPar = p;
            cellRange.Depth = 1;
            WriteRange(cellRange, tc);
            // A count of 1 means that w:tcPr is the sole child, and a cell has to contain a
            // paragraph to be valid.
            if (tc->Count() == 1) tc->AddChild("w:p");
            cellFirst = p + 1;
            ++cell;
        }
        // A row without cell paragraphs still needs a cell to be valid.
        if (cell == 0) tr->AddChild("w:tc")->AddChild("w:p");
    }
    // The row-end paragraphs are written as the rows' ends; the range goes on after the last row.
    rs.Range.StartPos.ParIndex = rows.back().Last + 1;
    rs.Range.StartPos.CharIndex = 0;
}

// A background with its pattern, when either is set: the fill, and the pattern's share and colour over it.
void TDocxWriteState::WriteShading(uint32_t back, uint32_t pattern, int32_t shading, TXML* parent) {
    // 0xFF000000 stands for a colour that is not set. A pattern colour with shading 0 adds
    // nothing, so without a fill there is nothing to write.
    if (back == 0xFF000000u && (pattern == 0xFF000000u || shading == 0)) return;
    TXML* shd = parent->AddChild("w:shd");
    // Without a pattern colour the pattern index is taken as 0, whatever the shading says, and
    // just the fill remains.
    shd->AddAttr("w:val", ShadingPatternName(pattern == 0xFF000000u ? 0 : shading));
    shd->AddAttr("w:color", pattern == 0xFF000000u ? std::string("auto") : ColorValue(static_cast<int32_t>(pattern)));
    shd->AddAttr("w:fill", back == 0xFF000000u ? std::string("auto") : ColorValue(static_cast<int32_t>(back)));
}

// The row's own borders and shading, as a table's (w:tblPr) or a row's exceptions (w:tblPrEx).
void TDocxWriteState::WriteRowLook(const TTableRow& row, TXML* parent) {
    // One drawn side brings out all six, so the sides without a line are stated too.
    if (HasRowBorders(row)) {
        TXML* borders = parent->AddChild("w:tblBorders");
        static const struct {
            int side;
            const char* name;
        } kSides[kRowBorderCount] = {{rbTop, "w:top"},       {rbLeft, "w:left"},       {rbBottom, "w:bottom"},
                                     {rbRight, "w:right"},   {rbInsideH, "w:insideH"}, {rbInsideV, "w:insideV"}};
        for (const auto& s : kSides) {
            const TCellBorder& b = row.Borders[s.side];
            // Style 0 is passed on as 255, so WriteBorder gets one value for both forms of no
            // line.
            const TBorderRec border{b.Width, b.Style == 0 ? 255 : b.Style, b.Color, b.Distance};
            WriteBorder(border, borders->AddChild(s.name));
        }
    }
    WriteShading(row.BackColor, row.PatternColor, row.Shading, parent);
}
