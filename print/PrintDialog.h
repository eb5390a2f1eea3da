// The print dialog: the system's print dialog on the program's "PRINTDLG" layout, with a hook that adds the
// current page, typed pages, the odd/even filter, reverse order, two-sided printing, booklets, pages per sheet
// and the paper size; and the printer set-up remembered until the program ends.
#pragma once
#include <cstdint>

#include "print/PrintJob.h"

struct HWND__;

// The print dialog's controls beyond the system's own (printer 1139, properties 1025, print to file 1040,
// all pages 1056, selection 1057, copies 1154, collate 1041, the system's OK 1 and Cancel 2).
enum TPrintDlgItem : int {
    pdiCurrentPage = 1065,
    pdiPagesRadio = 1066,
    pdiPagesEdit = 1161,
    pdiAllPages = 1056,
    pdiSelection = 1057,
    pdiReverse = 1049,
    pdiFilter = 1150,
    pdiTwoSided = 1051,
    pdiTwoSidedOptions = 1036,
    pdiBooklets = 1050,
    pdiBookletSize = 1149,
    pdiCutLines = 1053,
    pdiCopies = 1154,
    pdiCollate = 1041,
    pdiPagesPerSheetLabel = 1103,
    pdiPagesPerSheet = 1151,
    pdiPaper = 1148,
    pdiOk = 1039,
    pdiPrinter = 1139,
};

// What the dialog starts from.
struct TPrintDialogSetup {
    int32_t pageCount = 1;      // envelope pages included: typed pages may name them
    int32_t envelopePages = 0;  // at the end of the document
    int32_t caretPage = 0;      // 0-based
    bool hasSelection = false;
    bool okAtOnce = false;      // print mode without the dialog: OK is clicked as soon as it shows
};

// The print dialog; true when printing goes ahead, with the request filled in (its context owned by the caller).
bool RunPrintDialog(const TPrintDialogSetup& setup, TPrintRequest& request);

// The hook the system's dialog calls; WM_INITDIALOG's lParam is the PRINTDLGW record whose lCustData is the
// dialog's state (TPrintDialogState).
uintptr_t __stdcall PrintDialogHook(HWND__* dialog, unsigned message, uintptr_t wParam, intptr_t lParam);

// The state the hook works on while the dialog is open.
struct TPrintDialogState {
    TPrintDialogSetup setup;
    TPrintRequest* request = nullptr;
    HWND__* dialog = nullptr;
    bool ready = false;         // false while the hook itself changes controls
    bool savedTwoSided = false, savedCollate = true;
    int32_t savedLayoutIndex = 0;
    bool accepted = false;      // OK passed the hook's checks
};

// The main window's timer: puts Collate back where the system's dialog changed it (nothing when no print dialog
// is open).
void UpdatePrintDialogCollate();

// F1, or the caption's help button: the print dialogs show their help topic instead of the system's.
bool IsHelpRequest(unsigned message, uintptr_t wParam);

// The "Pages per sheet" items: the layout captions with their indexes, booklet layouts only when asked.
void FillPagesPerSheetList(HWND__* dialog, bool bookletsOnly);
