// The print dialog. The system's dialog keeps the printer, its properties, print to file, copies and collation;
// the hook adds the rest and checks it on its own OK before it lets the system's OK end the dialog.
#include "print/PrintDialog.h"

#include <windows.h>
#include <commdlg.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/files/FileNames.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/runtime/PendingException.h"
#include "foundation/settings/Options.h"
#include "framework/base/UtilityWindow.h"
#include "framework/dialogs/CommonDialogs.h"
#include "framework/dialogs/DialogHelp.h"
#include "framework/menus/MenuResources.h"
#include "foundation/numbers/PaperSizes.h"
#include "print/MainWindow.h"
#include "print/PageRanges.h"
#include "print/SheetLayout.h"
#include "print/TwoSidedWizard.h"

namespace {

// Runs the system's print dialog on a template of its own and turns the controls into a print
// request. RunPrintDialog hands its local state to PrintDialogHook, which ties it to the window
// and passes commands to Command. OkClicked checks the choices, fills the request and the saved
// options, and forwards the system's OK; once the dialog has closed, RunPrintDialog adds what the
// system reports: device context, copies, collation, device mode and printer. While code changes
// the controls itself, state.ready is false and Command ignores the notifications that causes.
constexpr uint8_t kCollateFlag = 1, kTwoSidedFlag = 2, kCutLinesFlag = 4;
constexpr int32_t kHelpPrintDialog = 4100;
// Stands for the "Max" entry, which has no size of its own.
constexpr int32_t kMaxBooklet = 2147483647;

// The printer set-up of the last OK, offered to the next dialog; never stored.
std::vector<uint8_t> gRememberedDevMode, gRememberedDevNames;
// Lets UpdatePrintDialogCollate, which is given no window, find the open dialog. It points at a
// local of RunPrintDialog, so it must be cleared before that returns.
TPrintDialogState* gOpenDialog = nullptr;

HWND Item(HWND dialog, int id) {
    return GetDlgItem(dialog, id);
}
LRESULT ItemMessage(HWND dialog, int id, UINT message, WPARAM w = 0, LPARAM l = 0) {
    return SendDlgItemMessageA(dialog, id, message, w, l);
}
bool Checked(HWND dialog, int id) {
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}
// A click as the user makes it, so the system's dialog hears of it too.
void Click(HWND dialog, int id) {
    if (HWND button = Item(dialog, id)) SendMessageW(button, BM_CLICK, 0, 0);
}
// A disabled button ignores clicks: it is enabled for the click and given back its state.
void SetCheck(HWND dialog, int id, bool on) {
    // A click toggles the box, so one sent when the state is already right would undo it.
    if (Checked(dialog, id) == on) return;
    HWND button = Item(dialog, id);
    const bool enabled = IsWindowEnabled(button) != FALSE;
    if (!enabled) EnableWindow(button, TRUE);
    Click(dialog, id);
    if (!enabled) EnableWindow(button, FALSE);
}
int32_t Selected(HWND dialog, int id) {
    return static_cast<int32_t>(ItemMessage(dialog, id, CB_GETCURSEL));
}
// The buffer holds limit characters and a terminator; longer text is cut. The returned length
// leaves the terminator out, so the resize drops it.
std::string ItemText(HWND dialog, int id, int limit) {
    std::string text(static_cast<size_t>(limit) + 1, '\0');
    text.resize(static_cast<size_t>(GetDlgItemTextA(dialog, id, text.data(), limit + 1)));
    return text;
}

std::string WithNumber(std::string text, int32_t n) {
    const size_t at = text.find("%d");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(n));
    return text;
}

// Envelope pages are left out of the count: 10 pages with 1 envelope page give 9.
int32_t PrintablePages(const TPrintDialogSetup& s) {
    return std::max(0, s.pageCount - s.envelopePages);
}

// Gives an index into kSheetLayouts, read from the entry's item data, because the booklets-only
// list skips layouts and its positions differ from the indexes. No selection counts as layout 0.
int32_t LayoutOfSelection(HWND dialog) {
    const LRESULT at = ItemMessage(dialog, pdiPagesPerSheet, CB_GETCURSEL);
    if (at < 0) return 0;
    return static_cast<int32_t>(ItemMessage(dialog, pdiPagesPerSheet, CB_GETITEMDATA, static_cast<WPARAM>(at)));
}

void UpdatePagesPerSheetLabel(HWND dialog) {
    SetDlgItemTextA(dialog, pdiPagesPerSheetLabel,
                    Checked(dialog, pdiTwoSided) ? "Pages per s&heet side:" : "Pages per s&heet:");
}

// Several pages to a sheet are always collated; "1 page" gets back the state the user left.
void UpdateCollateForLayout(TPrintDialogState& state) {
    HWND dialog = state.dialog;
    const bool several = LayoutOfSelection(dialog) > 0;
    state.ready = false;
    if (several) {
        // An enabled box still shows the user's own choice. Going from one several-page layout to
        // another finds it disabled and forced on, and saving that would lose the choice.
        if (IsWindowEnabled(Item(dialog, pdiCollate))) state.savedCollate = Checked(dialog, pdiCollate);
        SetCheck(dialog, pdiCollate, true);
    } else {
        SetCheck(dialog, pdiCollate, state.savedCollate);
    }
    // With a single printable page collation makes no difference, so the box stays disabled then
    // too.
    EnableWindow(Item(dialog, pdiCollate), !several && PrintablePages(state.setup) > 1);
    state.ready = true;
}

// Looks the layout up by item data, not by position; a layout the current list lacks falls back to
// the first entry.
void SelectLayout(HWND dialog, int32_t layout) {
    const LRESULT count = ItemMessage(dialog, pdiPagesPerSheet, CB_GETCOUNT);
    for (LRESULT i = count - 1; i >= 0; --i)
        if (ItemMessage(dialog, pdiPagesPerSheet, CB_GETITEMDATA, static_cast<WPARAM>(i)) == layout) {
            ItemMessage(dialog, pdiPagesPerSheet, CB_SETCURSEL, static_cast<WPARAM>(i));
            return;
        }
    ItemMessage(dialog, pdiPagesPerSheet, CB_SETCURSEL, 0);
}

void InitDialog(TPrintDialogState& state) {
    HWND dialog = state.dialog;
    const TPrintDialogSetup& s = state.setup;
    const TPrintOptions& options = Options().print;
    CenterWindowOnScreen(dialog);
    SetDlgItemTextA(dialog, pdiAllPages, WithNumber("&All pages (%d)", PrintablePages(s)).c_str());
    SetDlgItemTextA(dialog, pdiCurrentPage, WithNumber("Curr&ent page (%d)", s.caretPage + 1).c_str());
    // caretPage is 0-based: with 9 printable pages, indexes 0 to 8 enable the button and 9 does
    // not.
    EnableWindow(Item(dialog, pdiCurrentPage), s.caretPage < PrintablePages(s));
    EnableWindow(Item(dialog, pdiSelection), s.hasSelection);
    CheckRadioButton(dialog, pdiAllPages, pdiPagesRadio, pdiAllPages);

    for (const char* item : {"All pages in range", "Odd pages only", "Even pages only"})
        ItemMessage(dialog, pdiFilter, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    ItemMessage(dialog, pdiFilter, CB_SETCURSEL, 0);
    CheckDlgButton(dialog, pdiTwoSided, (options.flags & kTwoSidedFlag) ? BST_CHECKED : BST_UNCHECKED);
    for (int size = 4; size <= 64; size += 4)
        ItemMessage(dialog, pdiBookletSize, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(size).c_str()));
    ItemMessage(dialog, pdiBookletSize, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Max"));
    const int32_t booklet = options.bookletSize;
    // Entries 0 to 15 are the sizes 4 to 64 and entry 16 is "Max": a saved 12 selects (12 - 4) / 4
    // = 2, while a saved 0 or 100 selects "Max".
    ItemMessage(dialog, pdiBookletSize, CB_SETCURSEL,
                static_cast<WPARAM>(booklet == kMaxBooklet || booklet < 4 || booklet > 64 ? 16 : (booklet - 4) / 4));
    EnableWindow(Item(dialog, pdiBookletSize), FALSE);
    CheckDlgButton(dialog, pdiCutLines, (options.flags & kCutLinesFlag) ? BST_CHECKED : BST_UNCHECKED);
    EnableWindow(Item(dialog, pdiCutLines), FALSE);
    SetDlgItemTextA(dialog, pdiCopies, "1");
    // Kept apart from the box itself, so that a return to one page per sheet can restore it.
    state.savedCollate = (options.flags & kCollateFlag) != 0;
    EnableWindow(Item(dialog, pdiCollate), PrintablePages(s) > 1);
    CheckDlgButton(dialog, pdiCollate, state.savedCollate ? BST_CHECKED : BST_UNCHECKED);
    UpdatePagesPerSheetLabel(dialog);
    FillPagesPerSheetList(dialog, false);
    ItemMessage(dialog, pdiPagesPerSheet, CB_SETCURSEL, 0);
    // This entry takes position 0, so paper size i sits at position i + 1, and request.paperIndex
    // carries that shifted number.
    ItemMessage(dialog, pdiPaper, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Same as document page size"));
    for (int i = 0; i < kCustomPaperSize; ++i)
        ItemMessage(dialog, pdiPaper, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(GetPaperSizeName(i, false).c_str()));
    ItemMessage(dialog, pdiPaper, CB_SETCURSEL, 0);
    // Enter then presses pdiOk, whose handler makes the checks, and not the system's own button.
    SendMessageW(dialog, DM_SETDEFID, pdiOk, 0);
}

void BookletsClicked(TPrintDialogState& state) {
    HWND dialog = state.dialog;
    const bool on = Checked(dialog, pdiBooklets);
    state.ready = false;
    EnableWindow(Item(dialog, pdiBookletSize), on);
    EnableWindow(Item(dialog, pdiCutLines), on);
    // Read before the list is refilled, since refilling drops the selection.
    const int32_t before = LayoutOfSelection(dialog);
    FillPagesPerSheetList(dialog, on);
    if (on) {
        // Holds a layout index, not a list position, so it stays valid when switching booklets off
        // brings the full list back.
        state.savedLayoutIndex = before;
        // A layout that cannot make booklets is replaced by layout 1.
        SelectLayout(dialog, kSheetLayouts[before].forBooklets ? before : 1);
        // Saved before the box is forced on; switching booklets off puts this state back.
        state.savedTwoSided = Checked(dialog, pdiTwoSided);
        SetCheck(dialog, pdiTwoSided, true);
    } else {
        SelectLayout(dialog, state.savedLayoutIndex);
        SetCheck(dialog, pdiTwoSided, state.savedTwoSided);
    }
    UpdatePagesPerSheetLabel(dialog);
    // Booklets need both sides, so the box is locked on while they are chosen.
    EnableWindow(Item(dialog, pdiTwoSided), !on);
    state.ready = true;
    // Setting a combo box selection from code sends no notification, so the collate box has to be
    // updated by hand.
    UpdateCollateForLayout(state);
    SetFocus(Item(dialog, pdiBooklets));
}

std::string SelectedPrinter(HWND dialog) {
    return ItemText(dialog, pdiPrinter, 256);
}

// The hook's OK: every choice checked, then the system's OK ends the dialog.
void OkClicked(TPrintDialogState& state) {
    HWND dialog = state.dialog;
    const bool twoSided = Checked(dialog, pdiTwoSided);
    TTwoSidedOptions loaded;
    // A false result leaves the dialog open with the request and the saved options untouched.
    if (!EnsureTwoSidedOptions(SelectedPrinter(dialog), twoSided, loaded)) return;

    TPrintRequest& request = *state.request;
    std::string pages;
    if (Checked(dialog, pdiPagesRadio)) {
        pages = ItemText(dialog, pdiPagesEdit, 1024);
        pages.erase(std::remove(pages.begin(), pages.end(), ' '), pages.end());
    } else if (Checked(dialog, pdiCurrentPage)) {
        // The current page goes through the same parser as typed text: caretPage 4 becomes "5".
        // For all pages or a selection the text stays empty, which parses to no ranges.
        pages = std::to_string(state.setup.caretPage + 1);
    }
    request.selection = Checked(dialog, pdiSelection) && state.setup.hasSelection;
    std::vector<TPageRange> ranges;
    // The ranges serve as a check here; the request keeps the text. On failure the dialog stays
    // open with the focus in the page field.
    if (!ParsePageRanges(pages, state.setup.pageCount, ranges)) {
        MsgBox(kPageRangeInvalid, mkWarning, mbOK);
        SetFocus(Item(dialog, pdiPagesEdit));
        return;
    }
    TPrintOptions& options = Options().print;
    // Clears just these three bits, so that unticked boxes are saved as off and other flags
    // survive.
    options.flags &= static_cast<uint8_t>(~(kCollateFlag | kTwoSidedFlag | kCutLinesFlag));
    request.pages = pages;
    request.filter = static_cast<TPageFilter>(std::clamp<int32_t>(Selected(dialog, pdiFilter), 0, 2));
    request.reverse = Checked(dialog, pdiReverse);
    request.twoSided = twoSided;
    if (twoSided) options.flags |= kTwoSidedFlag;
    request.booklet = Checked(dialog, pdiBooklets);
    const int32_t size = Selected(dialog, pdiBookletSize);
    // The reverse of the mapping in InitDialog: entry 0 is 4, entry 15 is 64, and entry 16 or no
    // selection is kMaxBooklet.
    request.bookletSize = size < 0 || size >= 16 ? kMaxBooklet : 4 * (size + 1);
    // Saved for booklet jobs alone, so an ordinary job does not change the remembered size.
    if (request.booklet) options.bookletSize = request.bookletSize;
    if (Checked(dialog, pdiCutLines)) options.flags |= kCutLinesFlag;
    request.cutLines = Checked(dialog, pdiCutLines);
    // The system reads the copies; the prompts count sheets with what was typed.
    const std::string copies = ItemText(dialog, pdiCopies, 8);
    char* end = nullptr;
    const long typed = std::strtol(copies.c_str(), &end, 10);
    // The whole text must be a positive number: "3" gives 3, while "", "0" and "3x" give 1.
    request.copiesTyped = end && *end == '\0' && !copies.empty() && typed > 0 ? static_cast<int32_t>(typed) : 1;
    request.copies = request.copiesTyped;
    if (Checked(dialog, pdiCollate)) options.flags |= kCollateFlag;
    request.collate = Checked(dialog, pdiCollate);
    EnableWindow(Item(dialog, pdiCollate), TRUE);  // the system reads the box only when it is enabled
    request.layoutIndex = LayoutOfSelection(dialog);
    request.paperIndex = std::max<int32_t>(0, Selected(dialog, pdiPaper));
    request.printer = WideFileName(SelectedPrinter(dialog));
    // Set before the system's OK is sent, because that message can end the dialog, and
    // RunPrintDialog treats a result without this flag as cancelled.
    state.accepted = true;
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(Item(dialog, IDOK)));
}

void Command(TPrintDialogState& state, int id, int code) {
    if (!state.ready) return;
    const bool click = code == BN_CLICKED;
    switch (id) {
        case pdiTwoSidedOptions:
            if (click) EditTwoSidedOptions(SelectedPrinter(state.dialog));
            break;
        case pdiOk:
            if (click) OkClicked(state);
            break;
        case pdiBooklets:
            if (click) BookletsClicked(state);
            break;
        case pdiTwoSided:
            if (click) UpdatePagesPerSheetLabel(state.dialog);
            break;
        case pdiPagesRadio:
            if (click) SetFocus(Item(state.dialog, pdiPagesEdit));
            break;
        case pdiPagesPerSheet:
            if (code == CBN_SELENDOK) {
                UpdateCollateForLayout(state);
                SetFocus(Item(state.dialog, pdiPagesPerSheet));
            }
            break;
        case pdiPagesEdit:
            // Entering the page field selects its radio button, so typing pages needs no separate
            // click. The radio button's own click leads here too, by moving the focus.
            if (code == EN_SETFOCUS) {
                state.ready = false;
                CheckRadioButton(state.dialog, pdiAllPages, pdiPagesRadio, pdiPagesRadio);
                state.ready = true;
            }
            break;
        default:
            break;
    }
}

// Copies the full size of the block, which may exceed what was asked for when it was allocated. A
// null or unlockable block gives an empty vector.
std::vector<uint8_t> BlockCopy(HGLOBAL block) {
    std::vector<uint8_t> copy;
    if (!block) return copy;
    if (const void* p = GlobalLock(block)) {
        const auto* bytes = static_cast<const uint8_t*>(p);
        copy.assign(bytes, bytes + GlobalSize(block));
        GlobalUnlock(block);
    }
    return copy;
}
// The caller owns the block and must free it. Empty input gives null, which makes the system's
// dialog start from its default printer.
HGLOBAL NewBlock(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return nullptr;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (void* p = block ? GlobalLock(block) : nullptr) {
        std::copy(bytes.begin(), bytes.end(), static_cast<uint8_t*>(p));
        GlobalUnlock(block);
    }
    return block;
}

}  // namespace

bool IsHelpRequest(unsigned message, uintptr_t wParam) {
    // The system uses the low four bits of a WM_SYSCOMMAND wParam itself, so they are masked off
    // before comparing.
    return message == WM_HELP || (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CONTEXTHELP);
}

void FillPagesPerSheetList(HWND dialog, bool bookletsOnly) {
    ItemMessage(dialog, pdiPagesPerSheet, CB_RESETCONTENT);
    for (int i = 0; i < kSheetLayoutCount; ++i) {
        if (bookletsOnly && !kSheetLayouts[i].forBooklets) continue;
        const LRESULT at =
            ItemMessage(dialog, pdiPagesPerSheet, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kSheetLayouts[i].caption));
        // Stored at the position the list returned, since skipped layouts make it differ from i.
        ItemMessage(dialog, pdiPagesPerSheet, CB_SETITEMDATA, static_cast<WPARAM>(at), i);
    }
}

uintptr_t __stdcall PrintDialogHook(HWND dialog, unsigned message, uintptr_t wParam, intptr_t lParam) {
    return GuardCallback<uintptr_t>(0, [&]() -> uintptr_t {
        if (message == WM_INITDIALOG) {
            auto* record = reinterpret_cast<PRINTDLGW*>(lParam);
            auto* state = reinterpret_cast<TPrintDialogState*>(record->lCustData);
            // Later messages do not carry lCustData, so the window keeps the pointer until
            // WM_NCDESTROY.
            SetPropW(dialog, L"VelmoranPrintDialog", state);
            state->dialog = dialog;
            state->ready = false;
            gOpenDialog = state;
            InitDialog(*state);
            state->ready = true;
            // Posted, not sent, so that the OK is handled after initialisation has finished and
            // ready is true again.
            if (state->setup.okAtOnce) PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(pdiOk, BN_CLICKED), 0);
            return 0;
        }
        if (IsHelpRequest(message, wParam)) {
            if (const auto show = Answers<TDialogBaseServices>().showHelpTopic) show(kHelpPrintDialog);
            // Nonzero marks the message as handled and keeps the system's dialog from acting on
            // it.
            return 1;
        }
        auto* state = static_cast<TPrintDialogState*>(GetPropW(dialog, L"VelmoranPrintDialog"));
        // Messages can arrive before WM_INITDIALOG has set the property or after its removal.
        if (!state) return 0;
        if (message == WM_COMMAND) Command(*state, LOWORD(wParam), HIWORD(wParam));
        if (message == WM_NCDESTROY) {
            RemovePropW(dialog, L"VelmoranPrintDialog");
            if (gOpenDialog == state) gOpenDialog = nullptr;
        }
        // Zero passes the message on to the system's dialog, which is how the IDOK sent by
        // OkClicked takes effect.
        return 0;
    });
}

void UpdatePrintDialogCollate() {
    TPrintDialogState* state = gOpenDialog;
    if (!state || !state->dialog || !IsWindow(state->dialog)) return;
    HWND dialog = state->dialog;
    // While the list is dropped down the selection may still be moving, so the box is left alone.
    if (ItemMessage(dialog, pdiPagesPerSheet, CB_GETDROPPEDSTATE)) return;
    const bool enabled = IsWindowEnabled(Item(dialog, pdiCollate));
    // The box is touched just when its state is wrong, so repeated calls cause no needless
    // repainting.
    if (LayoutOfSelection(dialog) == 0) {
        if (!enabled && PrintablePages(state->setup) > 1) EnableWindow(Item(dialog, pdiCollate), TRUE);
    } else if (enabled) {
        EnableWindow(Item(dialog, pdiCollate), FALSE);
    }
}

bool RunPrintDialog(const TPrintDialogSetup& setup, TPrintRequest& request) {
    TPrintDialogState state;
    state.setup = setup;
    state.request = &request;
    PRINTDLGW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = MainWindow();
    dialog.hDevMode = NewBlock(gRememberedDevMode);
    dialog.hDevNames = NewBlock(gRememberedDevNames);
    dialog.Flags = PD_RETURNDC | PD_ENABLEPRINTHOOK | PD_ENABLEPRINTTEMPLATE | (setup.hasSelection ? 0 : PD_NOSELECTION);
    if (Options().print.flags & kCollateFlag) dialog.Flags |= PD_COLLATE;
    // The page fields are 16-bit: 70000 pages are offered as 65535, and none as 1.
    const int32_t printable = std::clamp(PrintablePages(setup), 1, 0xFFFF);
    dialog.nFromPage = 1;
    dialog.nToPage = dialog.nMaxPage = static_cast<WORD>(printable);
    dialog.nMinPage = 1;
    dialog.nCopies = 1;
    dialog.hInstance = GetModuleHandleW(nullptr);
    dialog.lpPrintTemplateName = L"PRINTDLG";
    dialog.lpfnPrintHook = reinterpret_cast<LPPRINTHOOKPROC>(&PrintDialogHook);
    dialog.lCustData = reinterpret_cast<LPARAM>(&state);
    BOOL ok;
    {
        // The block covers both attempts and ends before the focus goes back to the main window.
        TTaskWindowsDisabled others(nullptr);
        ok = PrintDlgW(&dialog);
        // An extended error of 0 means the user cancelled, which must not open the dialog a second
        // time.
        if (!ok && CommDlgExtendedError() != 0 && (dialog.hDevMode || dialog.hDevNames)) {
            // A remembered printer that is gone: once more without it.
            if (dialog.hDevMode) GlobalFree(dialog.hDevMode);
            if (dialog.hDevNames) GlobalFree(dialog.hDevNames);
            // Null handles ask for the default printer and keep the freed blocks from being freed
            // again below.
            dialog.hDevMode = dialog.hDevNames = nullptr;
            ok = PrintDlgW(&dialog);
        }
    }
    gOpenDialog = nullptr;
    if (HWND owner = MainWindow()) SetFocus(owner);
    const bool printing = ok && state.accepted;
    if (printing) {
        gRememberedDevMode = BlockCopy(dialog.hDevMode);
        gRememberedDevNames = BlockCopy(dialog.hDevNames);
        // The device context passes to the request here; when nothing is printed it is deleted
        // below.
        request.dc = dialog.hDC;
        // The system's count replaces the typed one, which remains in copiesTyped.
        request.copies = std::max<int32_t>(1, dialog.nCopies);
        request.collate = (dialog.Flags & PD_COLLATE) != 0 || request.layoutIndex > 0;
        if (const auto* mode = static_cast<const DEVMODEW*>(dialog.hDevMode ? GlobalLock(dialog.hDevMode) : nullptr)) {
            // The length comes from the structure's own fields, as the global block may be larger.
            const size_t size = size_t{mode->dmSize} + mode->dmDriverExtra;
            request.devMode.assign(reinterpret_cast<const uint8_t*>(mode), reinterpret_cast<const uint8_t*>(mode) + size);
            GlobalUnlock(dialog.hDevMode);
        }
        if (const auto* names = static_cast<const DEVNAMES*>(dialog.hDevNames ? GlobalLock(dialog.hDevNames) : nullptr)) {
            // The offset counts characters, not bytes, hence the wchar_t pointer. This name
            // replaces the one OkClicked read from the dialog.
            request.printer = reinterpret_cast<const wchar_t*>(names) + names->wDeviceOffset;
            GlobalUnlock(dialog.hDevNames);
        }
    } else if (dialog.hDC) {
        DeleteDC(dialog.hDC);
    }
    // Freed last, after the remembered copies and the request have taken what they need.
    if (dialog.hDevMode) GlobalFree(dialog.hDevMode);
    if (dialog.hDevNames) GlobalFree(dialog.hDevNames);
    return printing;
}
