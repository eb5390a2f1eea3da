// The spotlight range: what spotlight viewing keeps bright around the selection or the caret.
#include "layout/view/Spotlight.h"

#include <algorithm>

#include "document/Doc.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "foundation/settings/Options.h"

namespace {

// Works out the bright range by writing a broad answer first and then adjusting it. A selection is
// widened to whole paragraphs unless line mode is on, then to whole table rows when its ends do
// not share one cell. Without a selection, the caret's paragraph is narrowed to the caret's line
// when line mode is on and the layout can name that line.
bool ParInTable(const TDoc& doc, int32_t par) {
    return doc.GetPar(par)->Format.InTable > 0;
}

int32_t CellStart(const TDoc& doc, int32_t par) {
    TDocRangeRec cell{};
    doc.GetCellRange(par, cell);
    return cell.StartPos.ParIndex;
}

}  // namespace

// A band from one cell into another would cut through the row's other cells, so it takes whole rows.
void GetSpotlightRange(TDoc& doc, TDocRangeRec& range) {
    const int32_t lastPar = doc.GetParCount() - 1;
    const bool byLine = Options().spotlightCurrentLine;
    if (doc.HasSelection()) {
        doc.Selection->GetSpan(range);
        const int32_t sp = std::clamp(range.StartPos.ParIndex, 0, lastPar);
        const int32_t ep = std::clamp(range.EndPos.ParIndex, 0, lastPar);
        if (!byLine) SetDocRange(sp, 0, ep, doc.GetParLength(ep), range);
        const bool startInTable = ParInTable(doc, sp), endInTable = ParInTable(doc, ep);
        // Cells are told apart by their first paragraph, so a selection inside one cell is left
        // alone. An end outside any table keeps its position, and only the end in a table moves
        // out to its row's edge.
        if (startInTable != endInTable || (startInTable && CellStart(doc, sp) != CellStart(doc, ep))) {
            TDocRangeRec row{};
            if (startInTable) {
                doc.GetRowRange(sp, row);
                range.StartPos = row.StartPos;
            }
            if (endInTable) {
                doc.GetRowRange(ep, row);
                range.EndPos = row.EndPos;
            }
        }
        return;
    }
    const int32_t p = std::clamp(doc.CaretPos.ParIndex, 0, lastPar);
    // Set before the layout checks, so each early return below leaves the whole paragraph as the
    // answer.
    SetDocRange(p, 0, p, doc.GetParLength(p), range);
    if (!byLine) return;
    const TPar* par = doc.GetPar(p);
    if (!(par->Flags & pfLaidOut)) return;
    const int n = par->GetLineCount();
    if (n == 0) return;
    const TLine* last = par->GetLine(n - 1);
    if (doc.CaretPos.CharIndex > last->FirstChar + last->CharCount) return;  // not laid out that far
    const int i = par->GetLineOfChar(doc.CaretPos.CharIndex, doc.CaretPos.LineIndex, false);
    if (i < 0) return;
    const TLine* line = par->GetLine(i);
    SetDocRange(p, line->FirstChar, p, line->FirstChar + line->CharCount, range);
}
