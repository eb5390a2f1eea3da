// "Delete Cells" and "Insert Cells": which way the other cells of the rows move. Each remembers the last choice
// for the run.
#pragma once

#include "dialogs/format/FormatDlgForm.h"

class TRadioButton;

class TDelCellsForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TDelCellsForm(TComponent* owner) : TFormatDlgForm(owner) {}
    TRadioButton* LeftRadBtn = nullptr;
    TRadioButton* UpRadBtn = nullptr;
};

class TInsCellsForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TInsCellsForm(TComponent* owner) : TFormatDlgForm(owner) {}
    TRadioButton* RightRadBtn = nullptr;
    TRadioButton* DnRadBtn = nullptr;
};

// True on OK with shiftLeft: the cells to the right move left (else the cells below move up).
bool AskDeleteCellsShift(bool& shiftLeft);
// True on OK with shiftDown: the cells below move down (else the cells to the right move right).
bool AskInsertCellsShift(bool& shiftDown);
