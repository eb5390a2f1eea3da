/*
 * Runs the Table Properties dialog on a working copy of the table's row images. Open copies the
 * request's images twice: images_ takes the changes as they are made, while own_ keeps the opening
 * state that a grayed box restores. A control's event goes to ControlChange, then ApplyChange
 * writes it to the images and LoadControls shows the images again, with loaded_ false so that its
 * own updates are not taken for user changes. A typed width waits until another control, a page
 * change or validation applies it. ShowTablePropertiesDialog hands the working copy back after
 * mrOK.
 */
#include "dialogs/tables/TablePropsForm.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "dialogs/colors/ColorPal.h"
#include "document/formatting/FormatOps.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Format.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Label.h"
#include "framework/controls/TabControls.h"
#include "framework/controls/ValEdit.h"
#include "framework/own/PaintBox.h"

namespace {

constexpr int32_t kMaxTableLength = 31680;  // twips: 22 inches
// The same value marks a row or cell without shading of its own, so picking "(None)" and storing
// it as a colour removes the shading.
constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);
// The index follows from the order in which AfterFormLoad fills the width combos: percent first,
// then the measurement unit at 1.
constexpr int kPercentWidthItem = 0;
constexpr char kTableDefaultQuestion[] = "Do you want the current table properties to be used to create new tables?";

// Halves go away from zero: 1 x 1 / 2 gives (2 + 2) / 4 = 1. The quotient is cast without
// clamping, so the arguments must keep it within int32_t.
int32_t MulDivRounded(int64_t a, int64_t b, int64_t c) {
    if (c == 0) return 0;
    const int64_t p = a * b;
    const int64_t q = (std::llabs(p) * 2 + std::llabs(c)) / (std::llabs(c) * 2);
    return static_cast<int32_t>(((p < 0) != (c < 0)) ? -q : q);
}

// The items are zero-based and must be sorted, while the caption counts from one: rows {1, 2, 3}
// give "Rows 2-4", and {0, 2} is not a run and gives "2 rows".
std::string Caption(const char* one, const char* run, const char* count, const std::vector<int32_t>& items) {
    if (items.empty()) return "";
    if (items.size() == 1) return Format(one, {std::to_string(items[0] + 1)});
    bool contiguous = true;
    for (size_t i = 1; i < items.size() && contiguous; ++i) contiguous = items[i] == items[i - 1] + 1;
    if (contiguous) return Format(run, {std::to_string(items.front() + 1), std::to_string(items.back() + 1)});
    return Format(count, {std::to_string(items.size())});
}

// Shows a value even outside the edit's range (a table narrower than the smallest width one may type): only
// what the user types is checked.
void ShowTableValue(TUpDownEdit* edit, int32_t value) {
    edit->SetRangeCheck(false);
    edit->SetValue(value);
    edit->SetRangeCheck(true);
}

// Suffix, decimals and range belong together because a width edit switches between length and
// percent. The loaders call this before they show the value, so that the number is never displayed
// in the other mode.
void SetLengthMode(TUpDownEdit* edit, int32_t minTwips, int32_t maxTwips) {
    edit->SetTailString(GetUnitSuffix());
    edit->SetSepDigits(2);
    edit->SetMin(TwipsToCurrentUnit(minTwips));
    edit->SetMax(TwipsToCurrentUnit(maxTwips));
}

// Limits and values are tenths of a percent, which the single decimal turns into the shown number:
// 50 reads as 5.0%.
void SetPercentMode(TUpDownEdit* edit, int32_t min, int32_t max) {
    edit->SetTailString("%");
    edit->SetSepDigits(1);
    edit->SetMin(min);
    edit->SetMax(max);
}

// An emptied edit stands for values that differ or do not apply, so ValidateInputs passes over it.
bool EditEmpty(TUpDownEdit* edit) {
    const std::string text = edit->GetCaption();
    return text.find_first_not_of(" \t") == std::string::npos;
}

// A cell's shading as drawn: its own, else its row's.
int32_t ShownShading(const TTableRowImage& image, int32_t cell) {
    // The marker 0xFF000000 means that the cell has no shading of its own. When the row has none
    // either, the same marker is returned.
    const uint32_t own = image.Cells[cell].BackColor;
    return static_cast<int32_t>(own != 0xFF000000u ? own : image.BackColor);
}

// Kept outside the form, so the page and the shading target outlive one dialog and are there when
// the next one opens.
int gTablePropsPage = 0;
int gTablePropsShadingTarget = ttSelectedCells;

}  // namespace

std::string RowCaption(const std::vector<int32_t>& rows) {
    return Caption("Row %s", "Rows %s-%s", "%s rows", rows);
}

std::string ColumnCaption(const std::vector<int32_t>& columns) {
    return Caption("Column %s", "Columns %s-%s", "%s columns", columns);
}

// Header rows must form an unbroken block from the top of the table. Rows {2, 3} qualify only if
// row 1 is already a header row, and {0, 2} never does. The rows must come sorted.
bool HeaderRowAllowed(const std::vector<int32_t>& rows, const std::vector<TTableRowImage>& images) {
    if (rows.empty()) return false;
    for (size_t i = 1; i < rows.size(); ++i)
        if (rows[i] != rows[i - 1] + 1) return false;
    const int32_t first = rows.front();
    return first == 0 || (first - 1 < static_cast<int32_t>(images.size()) && images[first - 1].HeadingRow != 0);
}

std::string UnitName(int unit) {
    switch (unit) {
        case muInches: return "Inches";
        case muPoints: return "Points";
        case muPicas: return "Picas";
        case muMillimeters: return "Millimeters";
        default: return "Centimeters";
    }
}

int& TablePropsPage() {
    return gTablePropsPage;
}

int& TablePropsShadingTarget() {
    return gTablePropsShadingTarget;
}

int& TablePropsBorderTarget() {
    static int target = ttSelectedCells;
    return target;
}

const TClassInfo& TTablePropsForm::StaticClass() {
    using F = TTablePropsForm;
    // Built on the first call and then reused. ShadingColorPal is not in the list because
    // AfterFormLoad creates it in code.
    static const TClassInfo info(
        "TTablePropsForm", &TFormatDlgForm::StaticClass(), FormCreator<TTablePropsForm>(), {},
        {PublishField<&F::Pages>("Pages"), PublishField<&F::TableSheet>("TableSheet"),
         PublishField<&F::RowSheet>("RowSheet"), PublishField<&F::ColumnSheet>("ColumnSheet"),
         PublishField<&F::CellSheet>("CellSheet"), PublishField<&F::ShadingSheet>("ShadingSheet"),
         PublishField<&F::TableWidthEdt>("TableWidthEdt"), PublishField<&F::TableWidthCmbBx>("TableWidthCmbBx"),
         PublishField<&F::TableLAlignRadBtn>("TableLAlignRadBtn"),
         PublishField<&F::TableCAlignRadBtn>("TableCAlignRadBtn"),
         PublishField<&F::TableRAlignRadBtn>("TableRAlignRadBtn"), PublishField<&F::LeftIndentLbl>("LeftIndentLbl"),
         PublishField<&F::LeftIndentEdt>("LeftIndentEdt"), PublishField<&F::DefLMarginEdt>("DefLMarginEdt"),
         PublishField<&F::DefTMarginEdt>("DefTMarginEdt"), PublishField<&F::DefRMarginEdt>("DefRMarginEdt"),
         PublishField<&F::DefBMarginEdt>("DefBMarginEdt"), PublishField<&F::PrevRowBtn>("PrevRowBtn"),
         PublishField<&F::RowLbl>("RowLbl"), PublishField<&F::NextRowBtn>("NextRowBtn"),
         PublishField<&F::RowHeightChkBx>("RowHeightChkBx"), PublishField<&F::RowHeightCmbBx>("RowHeightCmbBx"),
         PublishField<&F::RowHeightEdt>("RowHeightEdt"), PublishField<&F::CantSplitChkBx>("CantSplitChkBx"),
         PublishField<&F::HeaderRowChkBx>("HeaderRowChkBx"), PublishField<&F::PrevColBtn>("PrevColBtn"),
         PublishField<&F::ColLbl>("ColLbl"), PublishField<&F::NextColBtn>("NextColBtn"),
         PublishField<&F::ColWidthEdt>("ColWidthEdt"), PublishField<&F::ColWidthCmbBx>("ColWidthCmbBx"),
         PublishField<&F::CellWidthEdt>("CellWidthEdt"), PublishField<&F::CellWidthCmbBx>("CellWidthCmbBx"),
         PublishField<&F::CellTAlignRadBtn>("CellTAlignRadBtn"),
         PublishField<&F::CellCAlignRadBtn>("CellCAlignRadBtn"),
         PublishField<&F::CellBAlignRadBtn>("CellBAlignRadBtn"),
         PublishField<&F::SameAsTableChkBx>("SameAsTableChkBx"), PublishField<&F::CellLMarginEdt>("CellLMarginEdt"),
         PublishField<&F::CellTMarginEdt>("CellTMarginEdt"), PublishField<&F::CellRMarginEdt>("CellRMarginEdt"),
         PublishField<&F::CellBMarginEdt>("CellBMarginEdt"), PublishField<&F::ShadingCmbBx>("ShadingCmbBx"),
         PublishField<&F::ShadingColorCmbBx>("ShadingColorCmbBx"), PublishField<&F::DefaultBtn>("DefaultBtn"),
         PublishField<&F::BordersSheet>("BordersSheet"), PublishField<&F::BorderCmbBx>("BorderCmbBx"),
         PublishField<&F::BorderWidthCmbBx>("BorderWidthCmbBx"), PublishField<&F::BorderColorCmbBx>("BorderColorCmbBx"),
         PublishField<&F::BorderPaintBox>("BorderPaintBox"), PublishField<&F::RemoveAllBtn>("RemoveAllBtn"),
         PublishField<&F::InsideBtn>("InsideBtn"), PublishField<&F::OutsideBtn>("OutsideBtn"),
         PublishField<&F::AllBtn>("AllBtn")});
    return info;
}

void TTablePropsForm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    const TNotifyEvent change = [this](TObject* sender) { ControlChange(sender); };
    // Ranges and lists are set before the handlers are attached, so filling them does not reach
    // ControlChange. Only the left indent may be negative, as a table can start left of the zero
    // position.
    for (TUpDownEdit* edit : {LeftIndentEdt, DefLMarginEdt, DefTMarginEdt, DefRMarginEdt, DefBMarginEdt, RowHeightEdt,
                              CellLMarginEdt, CellTMarginEdt, CellRMarginEdt, CellBMarginEdt})
        SetLengthMode(edit, edit == LeftIndentEdt ? -kMaxTableLength : 0, kMaxTableLength);
    for (TUpDownEdit* edit : {TableWidthEdt, ColWidthEdt, CellWidthEdt})
        SetLengthMode(edit, kMinCellWidth, kMaxTableLength);
    for (TUpDownEdit* edit : {TableWidthEdt, LeftIndentEdt, DefLMarginEdt, DefTMarginEdt, DefRMarginEdt, DefBMarginEdt,
                              RowHeightEdt, ColWidthEdt, CellWidthEdt, CellLMarginEdt, CellTMarginEdt, CellRMarginEdt,
                              CellBMarginEdt}) {
        edit->SetNotifyChanges(true);
        edit->OnValChange = change;
    }
    for (TRadioButton* button : {TableLAlignRadBtn, TableCAlignRadBtn, TableRAlignRadBtn, CellTAlignRadBtn,
                                 CellCAlignRadBtn, CellBAlignRadBtn})
        button->OnClick = change;
    for (TCheckBox* box : {RowHeightChkBx, CantSplitChkBx, HeaderRowChkBx, SameAsTableChkBx}) box->OnClick = change;
    for (TButton* button : {PrevRowBtn, NextRowBtn, PrevColBtn, NextColBtn}) button->OnClick = change;
    for (TComboBox* combo : {TableWidthCmbBx, ColWidthCmbBx, CellWidthCmbBx}) {
        // The order is fixed: the loaders and ApplyChange take index 0 for percent and 1 for the
        // unit.
        combo->Items().Add("Percent");
        combo->Items().Add(UnitName(Options().measurementUnit));
        combo->OnChange = change;
    }
    // Exactly() relies on "exactly" being item 1.
    RowHeightCmbBx->Items().Add("at least");
    RowHeightCmbBx->Items().Add("exactly");
    RowHeightCmbBx->OnChange = change;
    ShadingCmbBx->OnChange = change;
    // The palette's first button takes the shading away; its swatch is the page's white.
    TColorPal& palette = *ShadingColorCmbBx->Palette();
    palette.SpecialValue[0] = static_cast<uint32_t>(kNoColor);
    palette.SpecialCaption[0] = "(None)";
    palette.SpecialSwatch[0] = 0xFFFFFF;
    ShadingColorCmbBx->OnChange = change;
    ShadingColorPal = new TColorPal(this);
    ShadingColorPal->SetParent(ShadingSheet);
    // The grid and the combo share one spot on the page; ShowShadingPalette makes just one of them
    // visible.
    ShadingColorPal->SetLeft(ShadingColorCmbBx->Left());
    ShadingColorPal->SetTop(ShadingColorCmbBx->Top());
    ShadingColorPal->SpecialValue[0] = static_cast<uint32_t>(kNoColor);
    ShadingColorPal->SpecialCaption[0] = "(None)";
    ShadingColorPal->SpecialSwatch[0] = 0xFFFFFF;
    ShadingColorPal->OnSelect = [this] { ControlChange(ShadingColorPal); };
    // Either palette can change the colour list, and its length decides which of the two is shown.
    for (TColorPal* edited : {ShadingColorPal, ShadingColorCmbBx->Palette()})
        edited->OnPaletteChange = [this] { ShowShadingPalette(); };
    ShowShadingPalette();
    DefaultBtn->OnClick = [this](TObject*) { DefaultClick(); };
    SetUpBordersPage();
    // A page change shows the other pages' values after a width typed but not yet applied.
    Pages->OnChange = [this](TObject*) {
        if (pendingWidthEdit_) ApplyPendingWidth();
    };
}

void TTablePropsForm::Open(TTablePropsRequest& request) {
    // Only a pointer is kept, and the stepping buttons and the default button call through it
    // later, so the request must outlive the form.
    request_ = &request;
    images_ = request.images;
    // This copy is left as opened; the boxes that allow a grayed state take their values back from
    // it.
    own_ = request.images;
    sel_ = request.selection;
    // The row page reads rows[0], and StepRow uses front() and back(), so the row list must never
    // be empty.
    if (sel_.rows.empty()) sel_.rows.push_back(0);
    columns_ = ColumnsOfCells(images_, sel_.cells);
    // A selection of whole cells overrides the remembered "whole table" target for both shading
    // and borders.
    if (sel_.wholeCells) TablePropsShadingTarget() = TablePropsBorderTarget() = ttSelectedCells;
    shadingTarget_ = TablePropsShadingTarget();
    borderTarget_ = TablePropsBorderTarget();
    DefaultBtn->SetEnabled(!request.defaultTableDocument && request.saveDefault != nullptr);
    reloadAll_ = true;
    LoadControls(nullptr);
}

int32_t TTablePropsForm::ShadingTarget() const {
    // With wholeTableOnly the list holds a single entry, so the stored target does not count.
    return sel_.wholeTableOnly ? ttWholeTable : shadingTarget_;
}

bool TTablePropsForm::Exactly() const {
    return RowHeightCmbBx->GetItemIndex() == 1;
}

// The selected cells, else the whole table; a change also takes the cells a merge start covers below it.
std::vector<TCellRef> TTablePropsForm::TargetCells(bool forChange, int32_t target) const {
    std::vector<TCellRef> cells = target == ttWholeTable || sel_.cells.empty() ? AllCells(images_) : sel_.cells;
    // Covered cells can hold values the user does not see; showing them could make a uniform merge
    // group look mixed, while leaving them out of a change would split it.
    return forChange ? WithMergeContinuations(images_, cells) : WithoutMergeContinuations(images_, cells);
}

std::vector<TCellRef> TTablePropsForm::SelectedColumnCells(bool forChange) const {
    const std::vector<TCellRef> cells = ColumnCells(images_, columns_);
    // No walk along the merge groups is needed for a change: ColumnCells already returns covered
    // cells whose range is the column's.
    return forChange ? cells : WithoutMergeContinuations(images_, cells);
}

void TTablePropsForm::LoadControls(TObject* sender) {
    // Setting a control can raise its change event; while this is false, ControlChange does not
    // apply such events. The sender is passed on so that the control being used is not
    // overwritten.
    loaded_ = false;
    if (!images_.empty()) {
        // Without a sender, or after a change that moves other values, the edits are filled again;
        // otherwise most of them keep their text.
        const bool refill = !sender || reloadAll_;
        LoadTablePage(sender, refill);
        LoadRowPage(sender, refill);
        const size_t columns = TableColumns(images_).size();
        PrevColBtn->SetEnabled(columns > 1);
        NextColBtn->SetEnabled(columns > 1);
        ColLbl->SetCaption(ColumnCaption(columns_));
        LoadWidth(ColWidthEdt, ColWidthCmbBx, SelectedColumnCells(false), sender, refill);
        LoadWidth(CellWidthEdt, CellWidthCmbBx, TargetCells(false, ttSelectedCells), sender, refill);
        LoadCellPage(sender);
        LoadBorders(sender);
        LoadShading(sender);
    }
    loaded_ = true;
    // Cleared only after the pages have been loaded, so a handler can ask for a full refill by
    // setting it before LoadControls runs.
    reloadAll_ = false;
}

void TTablePropsForm::LoadTablePage(TObject* sender, bool refill) {
    // The first row speaks for the whole table here; ApplyChange writes the width kind, alignment
    // and default margins to all rows, so they agree after a change.
    const TTableRowImage& first = images_[0];
    const bool percent = first.RelativeWidth != 0;
    TableWidthCmbBx->SetItemIndex(percent ? kPercentWidthItem : 1);
    // Shown again after other changes even without a refill, because cell widths also alter the
    // table's extent.
    if (refill || sender != TableWidthEdt) {
        const int32_t width = TableWidth(images_);
        if (percent) {
            SetPercentMode(TableWidthEdt, 50, 2000);
            // Tenths of a percent of the available width: 5000 of 9000 gives 556, shown as 55.6%.
            // The lower bound of 1 prevents a division by zero.
            ShowTableValue(TableWidthEdt, MulDivRounded(width, 1000, std::max(request_->availableWidth, 1)));
        } else {
            SetLengthMode(TableWidthEdt, kMinCellWidth, kMaxTableLength);
            ShowTableValue(TableWidthEdt, TwipsToCurrentUnit(width));
        }
    }
    TableLAlignRadBtn->SetChecked(first.Alignment == 0);
    TableCAlignRadBtn->SetChecked(first.Alignment == 1);
    TableRAlignRadBtn->SetChecked(first.Alignment == 2);
    LeftIndentEdt->SetEnabled(first.Alignment == 0);
    if (refill && sender != LeftIndentEdt) ShowTableValue(LeftIndentEdt, TwipsToCurrentUnit(TableLeft(images_)));
    // The order left, top, right, bottom is the index order of the insets; ApplyChange uses the
    // same arrays to find the side.
    TUpDownEdit* margins[4] = {DefLMarginEdt, DefTMarginEdt, DefRMarginEdt, DefBMarginEdt};
    for (int i = 0; i < 4; ++i)
        if (refill && sender != margins[i]) ShowTableValue(margins[i], TwipsToCurrentUnit(first.DefaultInsets[i]));
}

// Values the chosen rows do not share show as grayed boxes and an empty edit, and stay as they are until set.
void TTablePropsForm::LoadRowPage(TObject* sender, bool refill) {
    PrevRowBtn->SetEnabled(images_.size() > 1);
    NextRowBtn->SetEnabled(images_.size() > 1);
    RowLbl->SetCaption(RowCaption(sel_.rows));
    const auto same = [&](const std::vector<TTableRowImage>& rows, auto field) {
        for (int32_t row : sel_.rows)
            if (field(rows[static_cast<size_t>(row)]) != field(rows[static_cast<size_t>(sel_.rows[0])])) return false;
        return true;
    };
    const auto height = [](const TTableRowImage& i) { return i.Height; };
    const auto split = [](const TTableRowImage& i) { return i.CannotSplit; };
    const auto header = [](const TTableRowImage& i) { return i.HeadingRow; };
    const TTableRowImage& first = images_[static_cast<size_t>(sel_.rows[0])];
    const bool sameHeight = same(images_, height);
    // Grayed can be chosen again only if the rows differed when the dialog opened, since it means
    // going back to those values.
    RowHeightChkBx->AllowGrayed = !same(own_, height);
    // While the height is typed it may pass through 0 ("automatic"): the box stays as the user left it.
    if (sender != RowHeightChkBx && sender != RowHeightCmbBx && sender != RowHeightEdt)
        RowHeightChkBx->SetState(!sameHeight ? cbGrayed : first.Height != 0 ? cbChecked : cbUnchecked);
    // Read from the box rather than the image, because the branch above may have left the box as
    // the user set it.
    const bool specified = RowHeightChkBx->State() == cbChecked;
    RowHeightCmbBx->SetEnabled(specified);
    RowHeightEdt->SetEnabled(specified);
    if (sender != RowHeightCmbBx) {
        // The sign of the height holds the rule: negative is "exactly", positive "at least", and 0
        // is automatic and says nothing about the rule.
        if (specified && sameHeight && first.Height != 0) RowHeightCmbBx->SetItemIndex(first.Height < 0 ? 1 : 0);
        // An item must be chosen even for automatic rows, because ticking the height box asks
        // Exactly() for the sign.
        if (RowHeightCmbBx->GetItemIndex() < 0) RowHeightCmbBx->SetItemIndex(0);
    }
    if (refill && sender != RowHeightEdt) ShowTableValue(RowHeightEdt, specified ? TwipsToCurrentUnit(std::abs(first.Height)) : 0);
    CantSplitChkBx->AllowGrayed = !same(own_, split);
    // The box reads the opposite way to the field: CannotSplit 0 shows as checked.
    if (sender != CantSplitChkBx)
        CantSplitChkBx->SetState(!same(images_, split) ? cbGrayed : first.CannotSplit ? cbUnchecked : cbChecked);
    HeaderRowChkBx->AllowGrayed = !same(own_, header);
    if (sender != HeaderRowChkBx)
        HeaderRowChkBx->SetState(!same(images_, header) ? cbGrayed : first.HeadingRow ? cbChecked : cbUnchecked);
    // Depends on the chosen rows and on the row above them, so it is worked out anew at each load.
    HeaderRowChkBx->SetEnabled(HeaderRowAllowed(sel_.rows, images_));
}

// A width for cells: absolute in the unit, relative in percent of the table; mixed kinds disable the edit.
void TTablePropsForm::LoadWidth(TUpDownEdit* edit, TComboBox* combo, const std::vector<TCellRef>& cells,
                                TObject* sender, bool refill) {
    // An empty list counts as mixed, which ends the method below before cells[0] is read.
    bool sameKind = !cells.empty(), sameWidth = !cells.empty();
    for (const TCellRef& ref : cells) {
        sameKind = sameKind && images_[ref.row].Cells[ref.cell].RelativeWidth ==
                                   images_[cells[0].row].Cells[cells[0].cell].RelativeWidth;
        sameWidth = sameWidth && CellWidth(images_[ref.row], ref.cell) == CellWidth(images_[cells[0].row], cells[0].cell);
    }
    if (!sameKind) {
        // Index -1 stands for mixed kinds; ApplyChange ignores both the edit and the combo while
        // it is set.
        combo->SetItemIndex(-1);
        edit->SetEmpty(true);
        edit->SetEnabled(false);
        return;
    }
    const bool relative = images_[cells[0].row].Cells[cells[0].cell].RelativeWidth != 0;
    if (sender != combo) combo->SetItemIndex(relative ? kPercentWidthItem : 1);
    edit->SetEnabled(true);
    // Without a refill the text stays, and the edit being typed in is never rewritten under the
    // user's hands.
    if (!refill || sender == edit) return;
    const int32_t width = CellWidth(images_[cells[0].row], cells[0].cell);
    if (relative) {
        SetPercentMode(edit, 10, 1000);
        // The base is the table's width, not the available one: a cell of 2340 in a table of 9360
        // gives 250, shown as 25.0%. With differing widths, 10 is only a placeholder.
        ShowTableValue(edit, sameWidth ? MulDivRounded(width, 1000, std::max(TableWidth(images_), 1)) : 10);
    } else {
        SetLengthMode(edit, kMinCellWidth, kMaxTableLength);
        ShowTableValue(edit, TwipsToCurrentUnit(sameWidth ? width : kMinCellWidth));
    }
    // Emptied last, since showing the placeholder above puts a number into the edit.
    if (!sameWidth) edit->SetEmpty(true);
}

void TTablePropsForm::LoadCellPage(TObject* sender) {
    const std::vector<TCellRef> cells = TargetCells(false, ttSelectedCells);
    if (cells.empty()) return;
    const TTableCellImage& first = images_[cells[0].row].Cells[cells[0].cell];
    // A margin is mixed as soon as one side of one cell differs from the first cell's; inheriting
    // requires all four sides of all cells to be undefined.
    bool sameAlign = true, allInherit = true, mixedMargin = false;
    for (const TCellRef& ref : cells) {
        const TTableCellImage& cell = images_[ref.row].Cells[ref.cell];
        sameAlign = sameAlign && cell.VertAlign == first.VertAlign;
        for (int i = 0; i < 4; ++i) {
            allInherit = allInherit && cell.Insets[i] == kUndefinedCellValue;
            mixedMargin = mixedMargin || cell.Insets[i] != first.Insets[i];
        }
    }
    // If the cells differ in alignment, none of the three buttons is checked.
    CellTAlignRadBtn->SetChecked(sameAlign && first.VertAlign == 0);
    CellCAlignRadBtn->SetChecked(sameAlign && first.VertAlign == 1);
    CellBAlignRadBtn->SetChecked(sameAlign && first.VertAlign == 2);
    SameAsTableChkBx->AllowGrayed = mixedMargin;
    if (sender != SameAsTableChkBx)
        SameAsTableChkBx->SetState(allInherit ? cbChecked : mixedMargin ? cbGrayed : cbUnchecked);
    // Taken from the box after the step above, so a click by the user decides even where the
    // insets still say something else.
    const bool own = SameAsTableChkBx->State() == cbUnchecked;
    TUpDownEdit* edits[4] = {CellLMarginEdt, CellTMarginEdt, CellRMarginEdt, CellBMarginEdt};
    for (int i = 0; i < 4; ++i) {
        edits[i]->SetEnabled(own);
        if (sender == edits[i]) continue;
        if (!own) {
            edits[i]->SetEmpty(true);
            continue;
        }
        // A cell may set some sides and inherit others; an inherited side shows its row's default
        // margin.
        const int32_t margin = first.Insets[i] == kUndefinedCellValue ? images_[cells[0].row].DefaultInsets[i]
                                                                       : first.Insets[i];
        ShowTableValue(edits[i], TwipsToCurrentUnit(margin));
    }
}

void TTablePropsForm::LoadShading(TObject* sender) {
    if (sender != ShadingCmbBx) {
        // Rebuilt at each load because stepping to another row or column changes hasSelection and
        // can clear wholeTableOnly. Item indexes double as target values, which is how ApplyChange
        // reads them back.
        ShadingCmbBx->Items().Clear();
        if (!sel_.wholeTableOnly) ShadingCmbBx->Items().Add(sel_.hasSelection ? "selected cells" : "current cell");
        ShadingCmbBx->Items().Add("whole table");
        ShadingCmbBx->SetItemIndex(sel_.wholeTableOnly ? 0 : ShadingTarget());
    }
    // The chooser just used already shows the new colour, so it is not set again from the images.
    if (sender == ShadingColorCmbBx || sender == ShadingColorPal) return;
    const std::vector<TCellRef> cells = TargetCells(false, ShadingTarget());
    bool same = !cells.empty();
    // Compares what is drawn: a cell with its own colour and one that takes the same colour from
    // its row count as equal.
    for (const TCellRef& ref : cells)
        same = same && ShownShading(images_[ref.row], ref.cell) == ShownShading(images_[cells[0].row], cells[0].cell);
    // When the cells differ, the undefined colour is shown; ApplyChange refuses it, so it never
    // gets into the table.
    const uint32_t shown =
        same ? static_cast<uint32_t>(ShownShading(images_[cells[0].row], cells[0].cell)) : kPalUndefinedColor;
    ShadingColorCmbBx->SetColor(shown);
    if (ShadingColorPal->CurrentColor != shown) {
        ShadingColorPal->CurrentColor = shown;
        ShadingColorPal->BuildLayout();  // a colour the palette lacks shows in its custom cell
    }
}

void TTablePropsForm::ShowShadingPalette() {
    ShadingColorPal->BuildLayout();
    // A short colour list is shown as a grid directly on the page; from 50 entries on, the
    // drop-down takes its place.
    const bool grid = ColorPaletteList().size() < 50;
    ShadingColorPal->SetVisible(grid);
    ShadingColorCmbBx->SetVisible(!grid);
    ShadingColorCmbBx->Invalidate();
}

void TTablePropsForm::ControlChange(TObject* sender) {
    auto* edit = dynamic_cast<TUpDownEdit*>(sender);
    if (!loaded_) {
        // The event came from loading, so the edit now holds a value the program set; it no longer
        // counts as typed and ValidateInputs skips it.
        changedEdits_.erase(sender);
        return;
    }
    if (edit) changedEdits_.insert(edit);
    const bool widthEdit = sender == TableWidthEdt || sender == ColWidthEdt || sender == CellWidthEdt;
    if (widthEdit && !applyingPendingWidth_) {
        // Applied when the user goes on: typing "1.5" must not scale the table at "1" first.
        pendingWidthEdit_ = edit;
        return;
    }
    // The waiting width goes first: a step to the next column, for example, would otherwise send
    // it to cells other than those it was typed for.
    if (!widthEdit) ApplyPendingWidth();
    ApplyChange(sender);
    // A width moves cell edges that the other width edits show: they are refilled, the one typed in is not.
    if (widthEdit) reloadAll_ = true;
    LoadControls(sender);
}

void TTablePropsForm::ApplyPendingWidth() {
    if (!pendingWidthEdit_ || applyingPendingWidth_) return;
    TUpDownEdit* edit = pendingWidthEdit_;
    // Cleared before ControlChange runs, and the flag below lets that call pass the branch that
    // would only put the width off again.
    pendingWidthEdit_ = nullptr;
    applyingPendingWidth_ = true;
    ControlChange(edit);
    applyingPendingWidth_ = false;
}

void TTablePropsForm::ApplyChange(TObject* sender) {
    const int32_t available = std::max(request_->availableWidth, 1);
    const int32_t tableWidth = TableWidth(images_);
    TUpDownEdit* defMargins[4] = {DefLMarginEdt, DefTMarginEdt, DefRMarginEdt, DefBMarginEdt};
    TUpDownEdit* cellMargins[4] = {CellLMarginEdt, CellTMarginEdt, CellRMarginEdt, CellBMarginEdt};
    if (sender == TableWidthCmbBx) {
        const bool percent = TableWidthCmbBx->GetItemIndex() == kPercentWidthItem;
        for (TTableRowImage& image : images_)
            image.RelativeWidth = percent ? MulDivRounded(tableWidth, 10000, available) / 2 : 0;
        reloadAll_ = true;
    } else if (sender == TableWidthEdt) {
        // An unfinished or invalid number leaves the table as it is, and a table without width
        // cannot be scaled by a ratio.
        if (!TableWidthEdt->IsValid() || tableWidth <= 0) return;
        float factor = 0;
        int32_t relative = 0;
        if (TableWidthCmbBx->GetItemIndex() == kPercentWidthItem) {
            // The edit holds tenths of a percent. Typing 75.0 gives 750, so 7500 hundredths; if
            // the table is at 5000 now, the factor is 1.5, and 3750 is stored as the relative
            // width.
            const int32_t hundredths = TableWidthEdt->Value() * 10;
            factor = static_cast<float>(hundredths) / static_cast<float>(std::max(MulDivRounded(tableWidth, 10000, available), 1));
            relative = hundredths / 2;
        } else {
            factor = static_cast<float>(TableWidthEdt->GetUnitValue()) / static_cast<float>(tableWidth);
        }
        ScaleTable(images_, factor);
        for (TTableRowImage& image : images_) image.RelativeWidth = relative;
    } else if (sender == TableLAlignRadBtn || sender == TableCAlignRadBtn || sender == TableRAlignRadBtn) {
        const int32_t alignment = sender == TableLAlignRadBtn ? 0 : sender == TableCAlignRadBtn ? 1 : 2;
        for (TTableRowImage& image : images_) image.Alignment = alignment;
    } else if (sender == LeftIndentEdt) {
        // The table moves by the difference, so row indents relative to each other survive: a left
        // edge at 200 and a typed 500 shift the rows by 300.
        if (LeftIndentEdt->IsValid()) ShiftTable(images_, LeftIndentEdt->GetUnitValue() - TableLeft(images_));
    } else if (std::find(std::begin(defMargins), std::end(defMargins), sender) != std::end(defMargins)) {
        const auto i = std::find(std::begin(defMargins), std::end(defMargins), sender) - std::begin(defMargins);
        if (defMargins[i]->IsValid())
            for (TTableRowImage& image : images_) image.DefaultInsets[i] = defMargins[i]->GetUnitValue();
    } else if (sender == PrevRowBtn || sender == NextRowBtn) {
        StepRow(sender == NextRowBtn);
    } else if (sender == PrevColBtn || sender == NextColBtn) {
        StepColumn(sender == NextColBtn);
    } else if (sender == ColWidthEdt || sender == CellWidthEdt) {
        auto* edit = static_cast<TUpDownEdit*>(sender);
        TComboBox* combo = sender == ColWidthEdt ? ColWidthCmbBx : CellWidthCmbBx;
        // No chosen kind means the cells are mixed, and the number would have no unit.
        if (!edit->IsValid() || combo->GetItemIndex() < 0) return;
        const bool relative = combo->GetItemIndex() == kPercentWidthItem;
        // SetCellWidths expects tenths of a percent or twips, so the edit is read in the way its
        // mode requires. The column's cells include the covered ones, as the change must reach
        // them too.
        SetCellWidths(images_, sender == ColWidthEdt ? SelectedColumnCells(true) : TargetCells(true, ttSelectedCells),
                      relative ? edit->Value() : edit->GetUnitValue(), relative);
    } else if (sender == ColWidthCmbBx || sender == CellWidthCmbBx) {
        auto* combo = static_cast<TComboBox*>(sender);
        if (combo->GetItemIndex() < 0) return;
        const uint8_t relative = combo->GetItemIndex() == kPercentWidthItem ? 1 : 0;
        // Only the kind is switched; the refill then shows the unchanged widths in the new unit.
        for (const TCellRef& ref : sender == ColWidthCmbBx ? SelectedColumnCells(true) : TargetCells(true, ttSelectedCells))
            images_[ref.row].Cells[ref.cell].RelativeWidth = relative;
        reloadAll_ = true;
    } else if (sender == CellTAlignRadBtn || sender == CellCAlignRadBtn || sender == CellBAlignRadBtn) {
        const uint8_t alignment = sender == CellTAlignRadBtn ? 0 : sender == CellCAlignRadBtn ? 1 : 2;
        for (const TCellRef& ref : TargetCells(true, ttSelectedCells)) images_[ref.row].Cells[ref.cell].VertAlign = alignment;
    } else if (sender == SameAsTableChkBx) {
        const TCheckBoxState state = SameAsTableChkBx->State();
        // Checked makes all four sides inherit. Unchecked writes the first row's default margins
        // as they were at opening, not as edited since. Grayed returns each cell to its own
        // opening margins; the same row and cell indexes fit both copies because cells are not
        // added or removed here.
        for (const TCellRef& ref : TargetCells(true, ttSelectedCells))
            for (int i = 0; i < 4; ++i)
                images_[ref.row].Cells[ref.cell].Insets[i] =
                    state == cbChecked     ? kUndefinedCellValue
                    : state == cbUnchecked ? own_[0].DefaultInsets[i]
                                           : own_[ref.row].Cells[ref.cell].Insets[i];
    } else if (std::find(std::begin(cellMargins), std::end(cellMargins), sender) != std::end(cellMargins)) {
        const auto i = std::find(std::begin(cellMargins), std::end(cellMargins), sender) - std::begin(cellMargins);
        if (cellMargins[i]->IsValid())
            for (const TCellRef& ref : TargetCells(true, ttSelectedCells))
                images_[ref.row].Cells[ref.cell].Insets[i] = cellMargins[i]->GetUnitValue();
    } else if (sender == BorderCmbBx) {
        if (!sel_.wholeTableOnly && BorderCmbBx->GetItemIndex() >= 0) borderTarget_ = BorderCmbBx->GetItemIndex();
    } else if (sender == BorderWidthCmbBx || sender == BorderColorCmbBx) {
        // They only choose what a click applies.
    } else if (sender == ShadingCmbBx) {
        if (!sel_.wholeTableOnly && ShadingCmbBx->GetItemIndex() >= 0) shadingTarget_ = ShadingCmbBx->GetItemIndex();
    } else if (sender == ShadingColorCmbBx || sender == ShadingColorPal) {
        const uint32_t color = sender == ShadingColorPal ? ShadingColorPal->CurrentColor : ShadingColorCmbBx->Color();
        // The undefined colour only displays a mixed state and is not a choice to apply.
        if (color == kPalUndefinedColor) return;
        const std::vector<TCellRef> cells = TargetCells(true, ShadingTarget());
        // A row's own shading goes to its unshaded cells first, so that the cells left out keep their look.
        for (const TCellRef& ref : cells) {
            TTableRowImage& image = images_[ref.row];
            if (image.BackColor == 0xFF000000u) continue;
            // Take a grey row with three unshaded cells and "(None)" picked for the middle one:
            // the outer two get the grey as their own, the row gives it up, and the middle one is
            // then drawn without shading. Clearing the row alone would strip all three.
            for (int32_t c = 0; c < std::clamp(image.CellCount, 0, kMaxTableCells); ++c)
                if (image.Cells[c].BackColor == 0xFF000000u) image.Cells[c].BackColor = image.BackColor;
            image.BackColor = 0xFF000000u;
        }
        for (const TCellRef& ref : cells) images_[ref.row].Cells[ref.cell].BackColor = color;
    } else {
        ApplyRowChange(sender);
    }
}

void TTablePropsForm::ApplyRowChange(TObject* sender) {
    for (int32_t row : sel_.rows) {
        TTableRowImage& image = images_[static_cast<size_t>(row)];
        const TTableRowImage& own = own_[static_cast<size_t>(row)];
        if (sender == RowHeightChkBx) {
            const TCheckBoxState state = RowHeightChkBx->State();
            // Grayed restores each row's opening height. Checked stores the typed height, negated
            // for "exactly", so 400 becomes -400; unchecked stores 0 for automatic.
            image.Height = state == cbGrayed    ? own.Height
                           : state == cbChecked ? (Exactly() ? -1 : 1) * RowHeightEdt->GetUnitValue()
                                                : 0;
            // The heights now differ again from what the edit shows, so the edits must be
            // refilled.
            if (state == cbGrayed) reloadAll_ = true;
        } else if (sender == RowHeightCmbBx) {
            // Taking the absolute value first lets the rule be switched back and forth; an
            // automatic height of 0 stays 0 under either rule.
            image.Height = (Exactly() ? -1 : 1) * std::abs(image.Height);
        } else if (sender == RowHeightEdt) {
            // Text in the height edit counts only while the box asks for a set height; otherwise
            // rows would lose their automatic or differing heights.
            if (!RowHeightEdt->IsValid() || RowHeightChkBx->State() != cbChecked) return;
            image.Height = (Exactly() ? -1 : 1) * RowHeightEdt->GetUnitValue();
        } else if (sender == CantSplitChkBx) {
            const TCheckBoxState state = CantSplitChkBx->State();
            // Reversed like the display in LoadRowPage: a checked box stores 0.
            image.CannotSplit = state == cbGrayed ? own.CannotSplit : state == cbChecked ? 0 : 1;
        } else if (sender == HeaderRowChkBx) {
            const TCheckBoxState state = HeaderRowChkBx->State();
            image.HeadingRow = state == cbGrayed ? own.HeadingRow : state == cbChecked ? 1 : 0;
        }
    }
}

// The row before the first chosen one (the last from the first), or after the last (the first from the last).
void TTablePropsForm::StepRow(bool next) {
    const int32_t count = static_cast<int32_t>(images_.size());
    if (count < 2) return;
    // Wraps at both ends: with 5 rows, next from row 4 gives 5 % 5 = 0, and previous from row 0
    // gives (0 + 4) % 5 = 4. Adding the count keeps the left side from going negative.
    const int32_t row = next ? (sel_.rows.back() + 1) % count : (sel_.rows.front() + count - 1) % count;
    sel_.rows = {row};
    sel_.cells.clear();
    for (const TCellRef& ref : AllCells(images_))
        if (ref.row == row) sel_.cells.push_back(ref);
    sel_.hasSelection = true;
    sel_.wholeTableOnly = false;
    sel_.wholeCells = true;
    // The column page follows the new cells, so its caption and width match the row just chosen.
    columns_ = ColumnsOfCells(images_, sel_.cells);
    // The callback is optional; without it the step changes only the dialog's own selection.
    if (request_->selectRow) request_->selectRow(row);
    reloadAll_ = true;
}

void TTablePropsForm::StepColumn(bool next) {
    // Counted from the working copy, since width changes made in this dialog can add or merge
    // column ranges.
    const int32_t count = static_cast<int32_t>(TableColumns(images_).size());
    if (count < 2) return;
    const int32_t column = next ? (columns_.back() + 1) % count : (columns_.front() + count - 1) % count;
    columns_ = {column};
    sel_.cells = ColumnCells(images_, columns_);
    sel_.rows.clear();
    // ColumnCells returns cells in row order, so comparing with the last row is enough to list
    // each row once.
    for (const TCellRef& ref : sel_.cells)
        if (sel_.rows.empty() || sel_.rows.back() != ref.row) sel_.rows.push_back(ref.row);
    if (sel_.rows.empty()) sel_.rows.push_back(0);
    sel_.hasSelection = true;
    sel_.wholeTableOnly = false;
    sel_.wholeCells = true;
    if (request_->selectCells) request_->selectCells(sel_.cells);
    reloadAll_ = true;
}

// Only the edits the user changed are checked, in the order of the pages, and only when they are in use.
bool TTablePropsForm::ValidateInputs() {
    // A width still waiting would otherwise be missing from the images when the caller goes on to
    // use them.
    ApplyPendingWidth();
    for (TUpDownEdit* edit : {TableWidthEdt, LeftIndentEdt, DefLMarginEdt, DefTMarginEdt, DefRMarginEdt, DefBMarginEdt,
                              RowHeightEdt, ColWidthEdt, CellWidthEdt, CellLMarginEdt, CellTMarginEdt, CellRMarginEdt,
                              CellBMarginEdt}) {
        // Loaded values may lie outside the typing range, as for a very narrow table; testing only
        // typed edits keeps such a table from blocking the dialog.
        if (!changedEdits_.count(edit) || !edit->Enabled() || EditEmpty(edit) || edit->IsValid()) continue;
        // Walks up to the sheet that holds the edit and opens it, so the edit is in view when
        // CheckValue runs. Checking stops at this first failure.
        for (TWinControl* parent = edit->Parent(); parent; parent = parent->Parent())
            if (auto* sheet = dynamic_cast<TTabSheet*>(parent)) Pages->SetActivePage(sheet);
        edit->CheckValue();
        return false;
    }
    return true;
}

void TTablePropsForm::DefaultClick() {
    if (!request_->saveDefault || !ValidateInputs()) return;
    if (MsgBox(kTableDefaultQuestion, mkConfirmation, mbYes | mbNo) != mrYes) return;
    // Passes on the working copy as it stands, including changes not yet confirmed with OK; the
    // dialog stays open.
    request_->saveDefault(images_);
}

// The classes are registered before NewForm, and Open comes after it because it fills the finished
// controls. The caller owns the returned form and must keep the request alive as long as the form
// is in use.
TTablePropsForm* NewTablePropsForm(TTablePropsRequest& request) {
    RegisterClassList({&TTablePropsForm::StaticClass(), &TPageControl::StaticClass(), &TTabSheet::StaticClass(),
                       &TGroupBox::StaticClass(), &TRadioButton::StaticClass(), &TLabel::StaticClass(),
                       &TUpDownEdit::StaticClass(), &TCheckBox::StaticClass(), &TComboBox::StaticClass(),
                       &TColorPalComboBox::StaticClass(), &TButton::StaticClass(), &TPaintBox::StaticClass()});
    TTablePropsForm* form = NewForm<TTablePropsForm>(nullptr);
    form->Open(request);
    return form;
}

bool ShowTablePropertiesDialog(TTablePropsRequest& request) {
    // The table page reads the first row, so there has to be one.
    if (request.images.empty()) return false;
    std::unique_ptr<TTablePropsForm> form(NewTablePropsForm(request));
    int& page = TablePropsPage();
    // Of the remembered pages, only those before the cell page give way to the selection: whole
    // columns open the column page, whole rows the row page. If both are set, columns win.
    if (page < tpCell) {
        if (request.selection.wholeColumns)
            page = tpColumn;
        else if (request.selection.wholeRows)
            page = tpRow;
    }
    // Page() needs an existing index, so the remembered number is fitted to the pages the form
    // has.
    form->Pages->SetActivePage(form->Pages->Page(std::clamp(page, 0, form->Pages->PageCount() - 1)));
    // Any other way of closing leaves the request's images and the remembered targets as they
    // were.
    if (form->ShowModal() != mrOK) return false;
    for (int i = 0; i < form->Pages->PageCount(); ++i)
        if (form->Pages->Page(i) == form->Pages->ActivePage()) page = i;
    // "Whole table" is remembered only when the user chose it. If wholeTableOnly forced it, the
    // next dialog starts with the selected cells.
    TablePropsShadingTarget() = form->ShadingTarget() == ttWholeTable && !form->Selection().wholeTableOnly
                                    ? ttWholeTable
                                    : ttSelectedCells;
    TablePropsBorderTarget() = form->BorderTarget() == ttWholeTable && !form->Selection().wholeTableOnly
                                   ? ttWholeTable
                                   : ttSelectedCells;
    request.images = form->Images();
    return true;
}
