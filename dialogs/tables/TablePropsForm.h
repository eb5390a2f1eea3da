// "Table Properties": edits private images of a table's rows (the table's width, alignment, indent and default
// cell margins; the chosen rows' height, breaking and heading; column and cell widths; the cells' vertical
// alignment, margins and shading) and hands them back; nothing reaches the document before OK but the selection
// moves of the previous and next buttons and the default table file.
#pragma once
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "dialogs/format/FormatDlgForm.h"
#include "dialogs/tables/TableBorders.h"
#include "dialogs/tables/TableColumns.h"
#include "document/tables/TableRow.h"
#include "graphics/GraphicsTypes.h"

class TButton;
class TCheckBox;
class TColorPal;
class TColorPalComboBox;
class TComboBox;
class TLabel;
class TMenuItem;
class TPageControl;
class TPaintBox;
class TPopupMenu;
class TRadioButton;
class TTabSheet;
class TUpDownEdit;

// The pages in their order.
enum TTablePropsPage : int { tpTable = 0, tpRow = 1, tpColumn = 2, tpCell = 3, tpBorders = 4, tpShading = 5 };
// What a border or shading change applies to.
enum TTablePropsTarget : int { ttSelectedCells = 0, ttWholeTable = 1 };

// Where the selection lies in the table.
struct TTablePropsSelection {
    std::vector<int32_t> rows;    // the rows it meets, or the caret's row; sorted
    std::vector<TCellRef> cells;  // its cells widened to whole cells, or the caret's cell; empty on a row end
    bool wholeTableOnly = false;  // the whole table is selected, or only row ends: no cell target is offered
    bool hasSelection = false;    // the cell target reads "selected cells", else "current cell"
    bool wholeCells = false;      // the selection consists of whole cells
    bool wholeRows = false;       // of whole rows
    bool wholeColumns = false;    // of whole columns
};

// What the command hands the dialog and takes back.
struct TTablePropsRequest {
    std::vector<TTableRowImage> images;  // edited in place; taken back on OK
    TTablePropsSelection selection;
    int32_t availableWidth = 0;      // twips: the base of the table's percentages
    bool defaultTableDocument = false;  // the active document is the default table file: no "Default..."
    // Selection moves in the document for the previous and next buttons: a whole row; a column's cells (rows and
    // cells never change in the dialog, so their indices name the document's cells).
    std::function<void(int32_t row)> selectRow;
    std::function<void(const std::vector<TCellRef>& cells)> selectCells;
    // "Default...": writes the images as the table new tables are made from; false when that failed.
    std::function<bool(const std::vector<TTableRowImage>& images)> saveDefault;
};

// "Row 3", "Rows 2-4" for a run of rows, "3 rows" otherwise (rows numbered from 1, in table order); the column
// captions alike.
std::string RowCaption(const std::vector<int32_t>& rows);
std::string ColumnCaption(const std::vector<int32_t>& columns);
// Heading rows form a block at the top: the rows may take the flag only as one run from the first row or
// straight after a heading row.
bool HeaderRowAllowed(const std::vector<int32_t>& rows, const std::vector<TTableRowImage>& images);
// The name of the measurement unit for the width combos ("Centimeters" ...).
std::string UnitName(int unit);

class TTablePropsForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TTablePropsForm(TComponent* owner) : TFormatDlgForm(owner) {}

    void AfterFormLoad() override;
    bool ValidateInputs() override;
    void Open(TTablePropsRequest& request);
    // The controls from the images; the sender's own control keeps what the user set, and the width and height
    // edits keep what was typed unless there is no sender or everything is to be reloaded.
    void LoadControls(TObject* sender);
    void ControlChange(TObject* sender);
    const std::vector<TTableRowImage>& Images() const { return images_; }
    const TTablePropsSelection& Selection() const { return sel_; }
    int32_t ShadingTarget() const;
    int32_t BorderTarget() const;

    TPageControl* Pages = nullptr;
    TTabSheet* TableSheet = nullptr;
    TTabSheet* RowSheet = nullptr;
    TTabSheet* ColumnSheet = nullptr;
    TTabSheet* CellSheet = nullptr;
    TTabSheet* ShadingSheet = nullptr;
    TUpDownEdit* TableWidthEdt = nullptr;
    TComboBox* TableWidthCmbBx = nullptr;
    TRadioButton* TableLAlignRadBtn = nullptr;
    TRadioButton* TableCAlignRadBtn = nullptr;
    TRadioButton* TableRAlignRadBtn = nullptr;
    TLabel* LeftIndentLbl = nullptr;
    TUpDownEdit* LeftIndentEdt = nullptr;
    TUpDownEdit* DefLMarginEdt = nullptr;
    TUpDownEdit* DefTMarginEdt = nullptr;
    TUpDownEdit* DefRMarginEdt = nullptr;
    TUpDownEdit* DefBMarginEdt = nullptr;
    TButton* PrevRowBtn = nullptr;
    TLabel* RowLbl = nullptr;
    TButton* NextRowBtn = nullptr;
    TCheckBox* RowHeightChkBx = nullptr;
    TComboBox* RowHeightCmbBx = nullptr;
    TUpDownEdit* RowHeightEdt = nullptr;
    TCheckBox* CantSplitChkBx = nullptr;
    TCheckBox* HeaderRowChkBx = nullptr;
    TButton* PrevColBtn = nullptr;
    TLabel* ColLbl = nullptr;
    TButton* NextColBtn = nullptr;
    TUpDownEdit* ColWidthEdt = nullptr;
    TComboBox* ColWidthCmbBx = nullptr;
    TUpDownEdit* CellWidthEdt = nullptr;
    TComboBox* CellWidthCmbBx = nullptr;
    TRadioButton* CellTAlignRadBtn = nullptr;
    TRadioButton* CellCAlignRadBtn = nullptr;
    TRadioButton* CellBAlignRadBtn = nullptr;
    TCheckBox* SameAsTableChkBx = nullptr;
    TUpDownEdit* CellLMarginEdt = nullptr;
    TUpDownEdit* CellTMarginEdt = nullptr;
    TUpDownEdit* CellRMarginEdt = nullptr;
    TUpDownEdit* CellBMarginEdt = nullptr;
    TComboBox* ShadingCmbBx = nullptr;
    TColorPalComboBox* ShadingColorCmbBx = nullptr;
    TColorPal* ShadingColorPal = nullptr;  // the grid, shown instead of the combo box while the palette is short
    TButton* DefaultBtn = nullptr;

    // The Borders page (TableBordersPage.cpp).
    TTabSheet* BordersSheet = nullptr;
    TComboBox* BorderCmbBx = nullptr;
    TComboBox* BorderWidthCmbBx = nullptr;
    TColorPalComboBox* BorderColorCmbBx = nullptr;
    TPaintBox* BorderPaintBox = nullptr;
    TButton* RemoveAllBtn = nullptr;
    TButton* InsideBtn = nullptr;
    TButton* OutsideBtn = nullptr;
    TButton* AllBtn = nullptr;
    TPopupMenu* BorderMenu = nullptr;
    TMenuItem* CopyBorderItem = nullptr;
    TMenuItem* CopyAllItem = nullptr;
    TMenuItem* PasteBorderItem = nullptr;
    TMenuItem* PasteAllItem = nullptr;
    // The borders of the target cells (or the whole table): the remove and apply sets of slots, from the
    // clipboard or as a single line of the chosen width and colour; then the controls are refreshed.
    void ApplyBorders(uint8_t removeSet, uint8_t applySet, bool fromClipboard);
    // A click on a preview edge, held that long: picks the edge's border up, or toggles the chosen one there.
    void BorderSideClick(int side, uint32_t heldMs);
    const TTableBorderPreview& BorderPreview() const { return borderPreview_; }
    int HotSide() const { return hotSide_; }
    void SetHotSide(int side);
    // The edge under a point of the preview box (255 for none); the hot one keeps its place one pixel around.
    int BorderSideAt(int x, int y) const;
    TRect BorderSideRect(int side) const { return sideRects_[side]; }
    std::string BorderHint(int side) const;
    bool CanCopyBorder() const;
    bool CanPasteBorder() const;
    bool CanPasteAllBorders() const;
    void CopyBorder();
    void CopyAllBorders();
    void PasteBorder();

private:
    void SetUpBordersPage();
    void LoadBorders(TObject* sender);
    void PaintBorderPreview();
    void BorderMouseDown(int button, int x, int y);
    void BorderMouseUp(int button, int x, int y);
    std::vector<TCellRef> BorderTargetCells(bool forChange) const;
    int32_t ChosenBorderWidth() const;
    int32_t ChosenBorderColor() const;

    bool Exactly() const;
    std::vector<TCellRef> TargetCells(bool forChange, int32_t target) const;
    std::vector<TCellRef> SelectedColumnCells(bool forChange) const;
    void ApplyPendingWidth();
    void ApplyChange(TObject* sender);
    void ApplyRowChange(TObject* sender);
    void LoadTablePage(TObject* sender, bool refill);
    void LoadRowPage(TObject* sender, bool refill);
    void LoadWidth(TUpDownEdit* edit, TComboBox* combo, const std::vector<TCellRef>& cells, TObject* sender,
                   bool refill);
    void LoadCellPage(TObject* sender);
    void LoadShading(TObject* sender);
    // The shading grid shows while the palette holds fewer than 50 colours, else the palette combo box; both are
    // rebuilt when the palette's colours change.
    void ShowShadingPalette();
    void StepRow(bool next);
    void StepColumn(bool next);
    void DefaultClick();

    TTablePropsRequest* request_ = nullptr;
    std::vector<TTableRowImage> images_;
    std::vector<TTableRowImage> own_;  // the rows as the document holds them
    TTablePropsSelection sel_;
    std::vector<int32_t> columns_;  // the selected columns
    std::set<TObject*> changedEdits_;
    TUpDownEdit* pendingWidthEdit_ = nullptr;
    bool applyingPendingWidth_ = false;
    int32_t shadingTarget_ = ttSelectedCells;
    int32_t borderTarget_ = ttSelectedCells;
    TTableBorderPreview borderPreview_;
    TRect sideRects_[kBorderSlotCount] = {};
    int hotSide_ = 255;
    uint32_t pressTick_ = 0;
    bool reloadAll_ = true;
    bool loaded_ = false;
};

// The form read from its resource and filled from the request (not shown); the caller frees it.
TTablePropsForm* NewTablePropsForm(TTablePropsRequest& request);
// Runs the dialog on the request; true on OK with the images edited. A selection of whole rows opens the Row
// page, one of whole columns the Column page, unless a later page was last closed with OK.
bool ShowTablePropertiesDialog(TTablePropsRequest& request);
// The page and shading target last closed with OK, for the run.
int& TablePropsPage();
int& TablePropsShadingTarget();
int& TablePropsBorderTarget();
