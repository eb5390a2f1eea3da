// The mouse-mode commands. While the Format Brush is on, Highlight and Font color do not switch modes: they
// take their colour out of the brush, so the brush leaves the target's colour alone.
#include "commands/procedures/MouseModes.h"

#include <algorithm>

#include "commands/procedures/Procedures.h"
#include "commands/state/CommandContext.h"
#include "commands/procedures/RunNested.h"
#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/paragraphs/Par.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "document/tables/TableRow.h"
#include "editing/format/FormatBrush.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/CommandIds.h"
#include "foundation/FormatRec.h"

namespace {

// Undo captions of the colours applied on entering their mode.
enum : uint8_t { kCaptionHighlight = 11, kCaptionFontColor = 12 };

uint8_t CurrentMouseMode() {
    const auto mode = Answers<TProcedureServices>().mouseMode;
    return mode ? mode() : mtNormal;
}

void RequestRefresh(bool now) {
    if (const auto request = Answers<TProcedureServices>().requestUIUpdate) request(now);
}

// One picked row per run of cells in one row: the row's own image, its cells replaced by the picked ones in
// selection order. A row end names no cell.
void PickTableCells(const TDoc& doc, TFormatBrushState& brush) {
    if (!doc.HasSelection() || !doc.IsTableCellSelection(*doc.Selection)) return;
    brush.Mode = static_cast<uint8_t>(doc.GetTableSelType());
    TPooledFragment cells;
    cells->Assign(*doc.Selection);
    doc.ExpandToCells(*cells);
    const TTableRow* current = nullptr;
    TTableRowImage source;
    for (int i = 0; i < cells->GetCount(); ++i) {
        const int32_t par = cells->GetRange(i)->StartPos.ParIndex;
        if (par < 0 || par >= doc.GetParCount() || doc.GetPar(par)->Format.InTable <= 0) continue;
        const TTableRow* row = doc.GetTableRow(par);
        if (!row) continue;
        if (row != current) {
            current = row;
            source = row->GetImage();
            brush.Rows.emplace_back();
            brush.Rows.back().Image = source;
            brush.Rows.back().Image.CellCount = 0;
        }
        const int32_t cell = doc.GetCellIndex(par);
        TTableRowImage& picked = brush.Rows.back().Image;
        if (cell < 0 || cell >= std::min(source.CellCount, kMaxTableCells) || picked.CellCount >= kMaxTableCells)
            continue;
        picked.Cells[picked.CellCount++] = source.Cells[cell];
    }
}

}  // namespace

bool SelectionIsWholeParagraphs(const TDoc& doc) {
    if (!doc.HasSelection()) return false;
    for (int i = 0; i < doc.Selection->GetCount(); ++i) {
        const TDocRangeRec& r = *doc.Selection->GetRange(i);
        if (r.StartPos.ParIndex != r.EndPos.ParIndex) return true;
        if (r.EndPos.CharIndex >= doc.GetParLength(r.EndPos.ParIndex)) return true;
    }
    return false;
}

void LoadFormatBrushFromDoc(const TDoc& doc) {
    TFormatBrushState& brush = FormatBrushState();
    brush.Clear();
    SetBrushCharFormat(doc.CurCharFormat);
    FillFormatClipboard(doc.CurParFormat, "");
    // Part of a paragraph carries characters only; its paragraph's format would spread over whole targets.
    if (SelectionIsWholeParagraphs(doc)) brush.ParFormat = ParFormatClipboard().parFormat;
    PickTableCells(doc, brush);
}

void SetFormatBrushStyle(TDoc& doc, int32_t styleIndex) {
    TFormatBrushState& brush = FormatBrushState();
    brush.Clear();
    SetBrushCharFormat(brush.CharFormat);  // cleared: the typing format follows
    if (const TStyle* style = doc.GetStyles().StyleAt(styleIndex)) brush.StyleName = style->DisplayName;
    RequestRefresh(true);
}

void ToggleMouseMode(TDoc* doc, int32_t id) {
    const auto set = Answers<TMouseModeServices>().setMouseMode;
    if (!set || id < kCmdFirstMouseTool || id > kCmdLastMouseTool) return;
    const uint8_t current = CurrentMouseMode();
    if (current == mtFormatBrush && (id == kCmdHighlight || id == kCmdFontColor)) {
        TCharFormatRec format = FormatBrushState().CharFormat;
        int32_t& colour = format[id == kCmdHighlight ? cpHighlight : cpColor];
        if (colour == kUndefined) return;
        colour = kUndefined;
        SetBrushCharFormat(format);
        RequestRefresh(true);
        return;
    }
    const uint8_t wanted = static_cast<uint8_t>(id - kCmdFirstMouseTool);
    const uint8_t mode = current == wanted ? static_cast<uint8_t>(mtNormal) : wanted;
    if (mode == mtFormatBrush && doc) LoadFormatBrushFromDoc(*doc);
    set(mode);
    if ((mode == mtHighlight || mode == mtFontColor) && doc && doc->HasSelection()) {
        doc->UndoHistory().SetNameOverride(mode == mtHighlight ? kCaptionHighlight : kCaptionFontColor);
        RunNested(mode == mtHighlight ? kCmdApplyHighlight : kCmdApplyFontColor);
    }
    RequestRefresh(false);
}
