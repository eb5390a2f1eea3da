/*
 * Collects, for each table row with selected cells, its cell count and its selected count, then
 * asks for the columns and rows to split into. AskSplitCells fills the two parallel vectors before
 * the form is shown, because ValidateInputs reads them when the input is checked.
 */
#include "dialogs/insert/SplitCellsForm.h"

#include <algorithm>
#include <memory>

#include "dialogs/insert/TableShapes.h"
#include "document/Doc.h"
#include "document/tables/TableRow.h"
#include "foundation/List.h"
#include "foundation/interaction/AskUser.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Label.h"
#include "framework/controls/ValEdit.h"

const TClassInfo& TSplitCellsForm::StaticClass() {
    using F = TSplitCellsForm;
    static const TClassInfo info("TSplitCellsForm", &TFormatDlgForm::StaticClass(), FormCreator<F>(), {},
                                 {PublishField<&F::ColLbl>("ColLbl"), PublishField<&F::ColEdt>("ColEdt"),
                                  PublishField<&F::RowLbl>("RowLbl"), PublishField<&F::RowEdt>("RowEdt")});
    return info;
}

bool TSplitCellsForm::ValidateInputs() {
    if (!TFormatDlgForm::ValidateInputs()) return false;
    // A single column adds no cells to a row, so the limit is tested only from 2 up.
    if (ColEdt->Value() >= 2 && SplitPassesRowLimit(cellsInRow, chosenInRow, ColEdt->Value())) {
        MsgBox("This operation would exceed the maximum number of columns in a table row.", mkWarning, mbOK);
        if (ColEdt->CanFocus()) ColEdt->SetFocus();
        return false;
    }
    return true;
}

bool AskSplitCells(TDoc& doc, int32_t& columns, int32_t& rows) {
    RegisterClassList({&TSplitCellsForm::StaticClass(), &TLabel::StaticClass(), &TUpDownEdit::StaticClass()});
    std::unique_ptr<TSplitCellsForm> form(NewForm<TSplitCellsForm>(nullptr));
    std::unique_ptr<TList> chosen(doc.GetSelectedCells());
    std::vector<const TTableRow*> seen;
    for (int i = 0; chosen && i < chosen->Count(); ++i) {
        const TTableRow* row = doc.GetTableRow(chosen->IntAt(i));
        if (!row) continue;
        // Rows are told apart by pointer. Three chosen cells in one row of five give a single
        // entry, 5 in cellsInRow and 3 in chosenInRow.
        const auto at = std::find(seen.begin(), seen.end(), row);
        if (at == seen.end()) {
            seen.push_back(row);
            form->cellsInRow.push_back(row->GetCellCount());
            form->chosenInRow.push_back(1);
        } else {
            ++form->chosenInRow[static_cast<size_t>(at - seen.begin())];
        }
    }
    // A count of 0 opens as 1, one above kMaxTableCells as that maximum; the caller's variables
    // change only on OK.
    form->ColEdt->SetValue(std::clamp(columns, 1, kMaxTableCells));
    form->RowEdt->SetValue(std::clamp(rows, 1, kMaxTableCells));
    if (form->ShowModal() != mrOK) return false;
    columns = form->ColEdt->Value();
    rows = form->RowEdt->Value();
    return true;
}
