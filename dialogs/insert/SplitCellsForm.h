// "Split Cells": the columns and rows each chosen cell becomes; OK refuses a split that would pass the most cells
// a row holds.
#pragma once
#include <cstdint>
#include <vector>

#include "dialogs/format/FormatDlgForm.h"

class TLabel;
class TUpDownEdit;

class TSplitCellsForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TSplitCellsForm(TComponent* owner) : TFormatDlgForm(owner) {}

    bool ValidateInputs() override;

    TLabel* ColLbl = nullptr;
    TUpDownEdit* ColEdt = nullptr;
    TLabel* RowLbl = nullptr;
    TUpDownEdit* RowEdt = nullptr;
    // Per row with chosen cells: its cell count and how many of them are chosen.
    std::vector<int32_t> cellsInRow, chosenInRow;
};

class TDoc;

// Runs the dialog on the document's chosen cells from the counts given; true on OK with the counts typed.
bool AskSplitCells(TDoc& doc, int32_t& columns, int32_t& rows);
