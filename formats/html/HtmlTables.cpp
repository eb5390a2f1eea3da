// Tables of the clipboard HTML reader. Cells end in cell marks and rows in row marks carrying a TTableRow;
// a row span becomes merged continuation cells in the rows below, a column span a wider cell, and the column
// widths are worked out when the table ends, from its first row: percentages of the table's width, lengths as
// written, and what is left shared among the columns without a width. A row holds at most 63 cells; further
// cells wrap into a new row.
#include "formats/html/HtmlTables.h"

#include <algorithm>
#include <cmath>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/tables/TableRow.h"
#include "formats/DocOpen.h"
#include "formats/html/HtmlReadState.h"
#include "foundation/FormatRec.h"
#include "foundation/numbers/IntMath.h"
#include "foundation/xml/Xml.h"

namespace {

// A column from markup is never wider than the widest page.
constexpr int32_t kMaxColumnWidth = 31680;

int32_t SpanOf(int32_t span) {
    return std::max<int32_t>(1, span);
}

}  // namespace

void ApplyHtmlWidth(int32_t& target, bool percent, double number, int32_t twips) {
    if (percent) {
        if (number > 0 && std::isfinite(number)) target = -static_cast<int32_t>(std::lround(std::min(number, 1e6)));
    } else if (twips != kUndefined && twips > 0) {
        target = twips;
    }
}

std::vector<int32_t> HtmlColumnWidths(const std::vector<std::vector<THtmlCellWidth>>& rows, int32_t tableWidth,
                                      int32_t availWidth) {
    const int32_t width = tableWidth <= 0 ? PercentOf(availWidth, std::min(100, -std::max(tableWidth, -100)))
                                          : std::min(tableWidth, availWidth);
    size_t columns = 0;
    for (const auto& row : rows) {
        size_t n = 0;
        for (const THtmlCellWidth& cell : row) n += static_cast<size_t>(SpanOf(cell.ColSpan));
        columns = std::max(columns, n);
    }
    std::vector<int32_t> widths(columns, kUndefined);
    if (columns == 0) return widths;
    size_t column = 0;
    for (const THtmlCellWidth& cell : rows.front()) {
        const int32_t span = SpanOf(cell.ColSpan);
        const int32_t each = cell.Width == kUndefined ? kUndefined : cell.Width / span;
        for (int32_t k = 0; k < span && column < columns; ++k) widths[column++] = each;
    }
    int64_t defined = 0;
    int32_t undefinedCount = 0;
    for (int32_t& w : widths) {
        if (w == kUndefined) {
            ++undefinedCount;
            continue;
        }
        if (w < 0) w = PercentOf(width, -w);
        w = std::clamp(w, 0, kMaxColumnWidth);
        defined += w;
    }
    if (undefinedCount > 0) {
        const int64_t rest = (static_cast<int64_t>(width) - defined) / undefinedCount;
        const int32_t share = static_cast<int32_t>(std::clamp<int64_t>(rest, kHtmlMinColumnWidth, kMaxColumnWidth));
        for (int32_t& w : widths)
            if (w == kUndefined) w = share;
    }
    return widths;
}

THtmlTables::THtmlTables(TDocOpenContext& ctx, TNewParagraph newParagraph, void* host)
    : ctx_(ctx), newParagraph_(newParagraph), host_(host) {}

THtmlTables::~THtmlTables() {
    delete curRow_;
}

int32_t THtmlTables::CellCount() const {
    if (!curRow_) return 0;
    return curRow_->GetCellCount() - (cellElem_ ? 1 : 0);
}

TTableCell* THtmlTables::BuildingCell() {
    if (!curRow_ || !cellElem_ || curRow_->Cells.empty()) return nullptr;
    return &curRow_->Cells.back();
}

// Two tables never touch: a paragraph goes between a table that just ended and the next one.
void THtmlTables::StartTable() {
    TDoc& doc = *ctx_.Doc;
    const int32_t count = doc.GetParCount();
    if (count > 1 && doc.GetPar(count - 2)->Format.InTable && doc.GetPar(count - 1) == ctx_.CurPar)
        newParagraph_(host_);
    tables_.emplace_back();
}

void THtmlTables::NewRow() {
    curRow_ = new TTableRow;
    TTableFrame* frame = Top();
    frame->Rows.push_back(curRow_);
    frame->Spans.emplace_back();
}

// A row opened while another is open (markup without end tags nests the new row in the last cell): the open
// cell and row end first, so no cell or row is ended twice.
void THtmlTables::StartRow(const void* elem) {
    if (!Top()) return;
    if (curRow_) {
        if (cellElem_) CloseCell();
        while (AddSpannedCell()) {
        }
        EndTableRow();
        curRow_ = nullptr;
    }
    NewRow();
    rowElem_ = elem;
}

void THtmlTables::StartCell(const void* elem) {
    if (!curRow_ || !Top()) return;
    if (cellElem_) CloseCell();  // a cell opened inside an open one
    if (CellCount() >= kMaxTableCells) {
        EndTableRow();
        NewRow();
    }
    AddSpannedCell();
    if (CellCount() >= kMaxTableCells) {
        EndTableRow();
        NewRow();
    }
    curRow_->Cells.emplace_back();  // no borders, automatic colours, no width
    Top()->Spans.back().emplace_back();
    cellElem_ = elem;
}

void THtmlTables::SetCellColSpan(int32_t colSpan) {
    if (!BuildingCell()) return;
    Top()->Spans.back().back().Cols = static_cast<uint16_t>(std::clamp(colSpan, 1, kHtmlMaxColSpan));
}

void THtmlTables::SetCellRowSpan(int32_t rowSpan) {
    TTableCell* cell = BuildingCell();
    if (!cell) return;
    const int32_t rows = std::clamp(rowSpan, 1, kHtmlMaxRowSpan);
    Top()->Spans.back().back().Rows = static_cast<uint16_t>(rows);
    if (rows > 1) cell->MergeFirst = cell->Merged = 1;
}

void THtmlTables::SetCellSpans(int32_t colSpan, int32_t rowSpan) {
    SetCellColSpan(colSpan);
    SetCellRowSpan(rowSpan);
}

int32_t* THtmlTables::TableWidth() {
    return Top() ? &Top()->Width : &scratchWidth_;
}

int32_t* THtmlTables::CellWidth() {
    TTableCell* cell = BuildingCell();
    return cell ? &cell->RightX : &scratchWidth_;
}

void THtmlTables::CloseCell() {
    cellElem_ = nullptr;
    ctx_.CurPar->AppendCellEnd();
    newParagraph_(host_);
}

void THtmlTables::SetCellInsets(const int32_t paddings[4]) {
    if (TTableCell* cell = BuildingCell())
        for (int k = 0; k < 4; ++k) cell->Insets[k] = paddings[k];
}

void THtmlTables::EndCell(const void* elem) {
    if (elem && elem == cellElem_) CloseCell();
}

void THtmlTables::EndRow(const void* elem) {
    if (!curRow_ || !elem || elem != rowElem_) return;
    if (cellElem_) CloseCell();
    while (AddSpannedCell()) {
    }
    EndTableRow();
    curRow_ = nullptr;
    rowElem_ = nullptr;
    newParagraph_(host_);
}

bool THtmlTables::AddSpannedCell() {
    TTableFrame* frame = Top();
    if (!curRow_ || !frame || frame->Rows.size() < 2 || cellElem_) return false;
    if (CellCount() >= kMaxTableCells) return false;
    const size_t at = frame->Rows.size() - 1;
    const std::vector<THtmlCellSpans>& spans = frame->Spans[at];
    int64_t column = 0;
    for (const THtmlCellSpans& s : spans) column += SpanOf(s.Cols);
    const TTableRow* above = frame->Rows[at - 1];
    const std::vector<THtmlCellSpans>& aboveSpans = frame->Spans[at - 1];
    int64_t before = 0;
    size_t k = 0;
    while (k < aboveSpans.size() && before < column) before += SpanOf(aboveSpans[k++].Cols);
    if (k >= aboveSpans.size() || before != column || aboveSpans[k].Rows <= 1) return false;
    TTableCell cell;
    cell.Merged = 1;
    cell.Borders[3] = above->Cells[k].Borders[3];
    curRow_->Cells.push_back(cell);
    frame->Spans[at].push_back({aboveSpans[k].Cols, static_cast<uint16_t>(aboveSpans[k].Rows - 1)});
    ctx_.CurPar->AppendCellEnd();
    newParagraph_(host_);
    return true;
}

// The row mark goes into a paragraph of its own. A row that got no cell (its cells could not take part) makes
// no row at all.
void THtmlTables::EndTableRow() {
    if (!curRow_) return;
    TTableFrame* frame = Top();
    if (curRow_->Cells.empty()) {
        if (frame && !frame->Rows.empty() && frame->Rows.back() == curRow_) {
            frame->Rows.pop_back();
            frame->Spans.pop_back();
        }
        delete curRow_;
        curRow_ = nullptr;
        return;
    }
    if (ctx_.CurPar->GetCharCount() > 0) newParagraph_(host_);
    ctx_.CurPar->AppendObjectChar(ckRowEnd, curRow_->Handle());
    ctx_.Doc->TableRows.Add(curRow_);
    ctx_.Doc->SetStateFlag(sfHasTables, true);
}

void THtmlTables::EndTable(int32_t availWidth) {
    TTableFrame* frame = Top();
    if (!frame) return;
    if (curRow_ && !frame->Rows.empty() && frame->Rows.back() == curRow_) {
        // A row still open when its table ends (its end was not met in the walk).
        if (cellElem_) CloseCell();
        while (AddSpannedCell()) {
        }
        EndTableRow();
        curRow_ = nullptr;
        rowElem_ = nullptr;
    }
    if (!frame->Rows.empty()) {
        std::vector<std::vector<THtmlCellWidth>> cells(frame->Rows.size());
        for (size_t r = 0; r < frame->Rows.size(); ++r)
            for (size_t c = 0; c < frame->Rows[r]->Cells.size(); ++c)
                cells[r].push_back({frame->Rows[r]->Cells[c].RightX, frame->Spans[r][c].Cols});
        const std::vector<int32_t> widths = HtmlColumnWidths(cells, frame->Width, availWidth);
        for (size_t r = 0; r < frame->Rows.size(); ++r) {
            size_t column = 0;
            int32_t right = 0;
            for (size_t c = 0; c < frame->Rows[r]->Cells.size(); ++c) {
                for (int32_t k = 0; k < SpanOf(frame->Spans[r][c].Cols) && column < widths.size(); ++k)
                    right += widths[column++];
                frame->Rows[r]->Cells[c].RightX = right;
            }
        }
    }
    tables_.pop_back();
}

// ---- the steps of the conversion walk

struct THtmlTableScratch {
    explicit THtmlTableScratch(THtmlReadState& s) : Tables(s.Ctx, NewParagraph, &s) {}
    // The new paragraph is in the table exactly when a row is open at that moment.
    static void NewParagraph(void* host) {
        auto& s = *static_cast<THtmlReadState*>(host);
        s.CurRow = s.Tables->Tables.CurRow();
        s.CurCell = s.Tables->Tables.BuildingCell();
        HtmlNewParagraph(s);
    }
    THtmlTables Tables;
};

namespace {

THtmlTables& TablesOf(THtmlReadState& s) {
    if (!s.Tables) s.Tables = new THtmlTableScratch(s);
    return s.Tables->Tables;
}

// The walk reads the open row and the cell being built from the read state.
void Publish(THtmlReadState& s) {
    THtmlTables& t = TablesOf(s);
    s.CurRow = t.CurRow();
    s.CurCell = t.BuildingCell();
}

// A span as written: an integer, or 1 when it does not read; large values saturate before the clamp.
int32_t SpanValue(const std::wstring& value) {
    size_t i = 0;
    while (i < value.size() && value[i] <= L' ') ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == L'-' || value[i] == L'+')) negative = value[i++] == L'-';
    const size_t first = i;
    int64_t n = 0;
    while (i < value.size() && value[i] >= L'0' && value[i] <= L'9')
        n = std::min<int64_t>(n * 10 + (value[i++] - L'0'), 0x7FFFFFFF);
    while (i < value.size() && value[i] <= L' ') ++i;
    if (i == first || i != value.size()) return 1;
    return static_cast<int32_t>(negative ? -n : n);
}

void StartTable(THtmlReadState& s, THtmlElemState&) {
    TablesOf(s).StartTable();
    Publish(s);
}

void StartRow(THtmlReadState& s, THtmlElemState& e) {
    TablesOf(s).StartRow(e.Elem);
    Publish(s);
}

void StartCell(THtmlReadState& s, THtmlElemState& e) {
    TablesOf(s).StartCell(e.Elem);
    Publish(s);
}

void CellSpan(THtmlReadState& s, THtmlElemState&, bool rowSpan, const std::wstring& value) {
    if (rowSpan)
        TablesOf(s).SetCellRowSpan(SpanValue(value));
    else
        TablesOf(s).SetCellColSpan(SpanValue(value));
}

// Each own width declaration, from the width attribute or CSS; a cell also takes its own paddings as margins.
void Widths(THtmlReadState& s, THtmlElemState& e) {
    THtmlTables& t = TablesOf(s);
    const bool table = e.Tag == htTable;
    if (!table) t.SetCellInsets(s.Paddings);
    int32_t* target = table ? t.TableWidth() : t.CellWidth();
    if (!table) *target = kUndefined;
    const int32_t last = std::min<int32_t>(e.LastDecl, static_cast<int32_t>(s.Decls.size()) - 1);
    for (int32_t i = std::max(e.FirstDecl, 0); i <= last; ++i) {
        const THtmlDecl& d = s.Decls[static_cast<size_t>(i)];
        if (d.Prop != cssWidth) continue;
        const TCssLength len = HtmlParseLength(s, d.Lower, &e);
        if (!len.Valid) continue;
        ApplyHtmlWidth(*target, len.Unit == cuPercent, static_cast<double>(len.Number), len.Twips);
    }
}

void EndCell(THtmlReadState& s, THtmlElemState& e) {
    TablesOf(s).EndCell(e.Elem);
    Publish(s);
}

void EndRow(THtmlReadState& s, THtmlElemState& e) {
    TablesOf(s).EndRow(e.Elem);
    Publish(s);
}

void EndTable(THtmlReadState& s, THtmlElemState&) {
    TablesOf(s).EndTable(s.AvailWidth);
    Publish(s);
}

void Release(THtmlReadState& s) {
    delete s.Tables;
    s.Tables = nullptr;
    s.CurRow = nullptr;
    s.CurCell = nullptr;
}

}  // namespace

void InstallHtmlTableSteps(THtmlObjectSteps& steps) {
    steps.StartTable = StartTable;
    steps.StartRow = StartRow;
    steps.StartCell = StartCell;
    steps.CellSpan = CellSpan;
    steps.Widths = Widths;
    steps.EndCell = EndCell;
    steps.EndRow = EndRow;
    steps.EndTable = EndTable;
    steps.Release = Release;
}
