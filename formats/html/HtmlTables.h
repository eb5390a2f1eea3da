// Tables of the clipboard HTML reader: table, tr, td and th become document rows with cell and row marks.
#pragma once
#include <cstdint>
#include <vector>

struct TDocOpenContext;
class TTableRow;
struct TTableCell;

// One cell's spans while its table is read; the row model has no room for them.
struct THtmlCellSpans {
    uint16_t Cols = 0;
    uint16_t Rows = 0;
};

// Markup counts are clamped: at most the cells of a row, and a row span of 65,534.
constexpr int32_t kHtmlMaxColSpan = 63;
constexpr int32_t kHtmlMaxRowSpan = 65534;
// A column without a width never gets less than this (twips).
constexpr int32_t kHtmlMinColumnWidth = 180;

// A width as the reader keeps it: twips when positive, minus a percentage when negative, kUndefined when none.
// A percentage above 0 gives minus its rounded value, a length with twips above 0 its twips; else unchanged.
void ApplyHtmlWidth(int32_t& target, bool percent, double number, int32_t twips);

// The column widths of a finished table: rows of (stored width, column span) per cell, the table's width
// (TableWidth: twips, or minus a percentage when 0 or below) and the room it may take.
struct THtmlCellWidth {
    int32_t Width;
    int32_t ColSpan;
};
std::vector<int32_t> HtmlColumnWidths(const std::vector<std::vector<THtmlCellWidth>>& rows, int32_t tableWidth,
                                      int32_t availWidth);

// The table being built. Rows go to the document as they end; a table inside a table that takes part (no row
// open) keeps its own rows, so the outer table carries on after it. Rows and cells are closed at most once:
// markup without end tags nests a row inside the cell before it, and that cell and row end when the next one
// starts.
class THtmlTables {
public:
    using TNewParagraph = void (*)(void* host);
    THtmlTables(TDocOpenContext& ctx, TNewParagraph newParagraph, void* host);
    ~THtmlTables();  // a row never ended (the read gave up) is freed; ended rows belong to the document
    THtmlTables(const THtmlTables&) = delete;
    THtmlTables& operator=(const THtmlTables&) = delete;

    TTableRow* CurRow() const { return curRow_; }
    // The cell a td or th fills while it is converted (borders, shading, alignment); nil when none is open.
    TTableCell* BuildingCell();

    void StartTable();
    // At the tr's paragraph break; elem identifies the element that ends the row.
    void StartRow(const void* elem);
    void StartCell(const void* elem);
    // colspan and rowspan of the cell being built, as written (clamped here).
    void SetCellSpans(int32_t colSpan, int32_t rowSpan);
    void SetCellColSpan(int32_t colSpan);
    void SetCellRowSpan(int32_t rowSpan);
    // Width steps: the table's own width, and the cell's (cleared first, then each own declaration).
    int32_t* TableWidth();
    int32_t* CellWidth();
    // The cell's margins: its own paddings (left, top, right, bottom; kUndefined for none).
    void SetCellInsets(const int32_t paddings[4]);
    // End steps.
    void EndCell(const void* elem);
    void EndRow(const void* elem);
    void EndTable(int32_t availWidth);

    // A continuation cell when a row-spanning cell of the previous row covers the next column.
    bool AddSpannedCell();
    void EndTableRow();

    int32_t OpenTables() const { return static_cast<int32_t>(tables_.size()); }

private:
    struct TTableFrame {
        std::vector<TTableRow*> Rows;
        std::vector<std::vector<THtmlCellSpans>> Spans;  // parallel to Rows
        int32_t Width = -100;                            // -100: 100 %
    };
    TTableFrame* Top() { return tables_.empty() ? nullptr : &tables_.back(); }
    void NewRow();
    void CloseCell();
    int32_t CellCount() const;

    TDocOpenContext& ctx_;
    TNewParagraph newParagraph_;
    void* host_;
    std::vector<TTableFrame> tables_;
    TTableRow* curRow_ = nullptr;
    const void* rowElem_ = nullptr;
    const void* cellElem_ = nullptr;  // the element whose cell is open; nil when none
    int32_t scratchWidth_ = 0;
};
