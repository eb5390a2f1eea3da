// The print job. Everything the job changes on the document and the window is held by guards, so a refused
// printer, a cancelled dialog, a landscape booklet or an exception all leave the view as it was and the
// printing flag clear.
#include "print/PrintJob.h"

#include <windows.h>
#include <commdlg.h>
#include <winspool.h>

#include <algorithm>
#include <memory>

#include "document/Doc.h"
#include "document/colors/ColorManager.h"
#include "document/sections/Section.h"
#include "editing/commands/DocumentCommands.h"
#include "editing/fields/FieldUpdate.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/interaction/Progress.h"
#include "foundation/program/CmdLineSwitches.h"
#include "foundation/program/CommandLine.h"
#include "foundation/Seam.h"
#include "framework/application/App.h"
#include "framework/forms/Form.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"
#include "print/PagePrinter.h"
#include "print/PrintState.h"
#include "print/SheetLayout.h"
#include "print/SheetOutput.h"
#include "print/TwoSidedPrinting.h"
#include "print/TwoSidedPrompt.h"
#include "print/TwoSidedWizard.h"

const char kCannotInitPrinter[] = "Cannot initialize printer.";
const char kPageRangeInvalid[] = "Page range is invalid.";
const char kPrintingFailed[] = "The printer did not accept the document. Nothing more was sent to it.";
const char kLandscapeBooklet[] =
    "Sorry but Landscape mode documents cannot be printed as booklets.\r\rTo print this document as a booklet, "
    "please change its orientation to Portrait.\rIf this document already has Portrait page orientation, please "
    "try to print again with a different number of pages per sheet side.";

namespace {

HWND MainWindow() {
    TForm* main = Application() ? Application()->MainForm() : nullptr;
    return main ? main->Handle() : nullptr;
}

// PrintTo: the printer named after the file, without a dialog.
bool PrintToRequest(TPrintRequest& request) {
    const std::vector<std::string>& params = CmdLineParams();
    request.printer = params.size() > 2 ? WideFileName(params[2]) : std::wstring();  // as the shell passed it
    if (!request.printer.empty()) request.dc = CreateDCW(nullptr, request.printer.c_str(), nullptr, nullptr);
    return true;
}

bool AnyPrinter() {
    DWORD size = 0;
    GetDefaultPrinterW(nullptr, &size);
    if (size > 0) return true;
    DWORD needed = 0, count = 0;
    EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, nullptr, 0, &needed, &count);
    return needed > 0;
}

bool SystemPrintDialog(TDoc&, int32_t printablePages, TPrintRequest& request) {
    // Without any printer there is nothing to choose: the job says it cannot start instead of a dialog.
    if (!AnyPrinter()) return true;
    PRINTDLGW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = MainWindow();
    dialog.Flags = PD_RETURNDC | PD_NOSELECTION | PD_COLLATE;
    if (InstanceMode() == imPrintFiles && HasCmdLineSwitch(swNoPrintDialog)) dialog.Flags |= PD_RETURNDEFAULT;
    dialog.nFromPage = 1;
    dialog.nToPage = dialog.nMaxPage = static_cast<WORD>(std::clamp(printablePages, 1, 0xFFFF));
    dialog.nMinPage = 1;
    dialog.nCopies = 1;
    if (!PrintDlgW(&dialog)) {
        // No printer at all comes back as a failure without a context: "Cannot initialize printer.".
        return CommDlgExtendedError() != 0;
    }
    request.dc = dialog.hDC;
    if ((dialog.Flags & PD_RETURNDEFAULT) == 0) {
        request.copies = std::max<int32_t>(1, dialog.nCopies);
        request.collate = (dialog.Flags & PD_COLLATE) != 0;
        if (dialog.Flags & PD_PAGENUMS)
            request.pages = std::to_string(dialog.nFromPage) + "-" + std::to_string(dialog.nToPage);
    }
    if (dialog.hDevNames) {
        if (auto* names = static_cast<DEVNAMES*>(GlobalLock(dialog.hDevNames))) {
            request.printer = reinterpret_cast<const wchar_t*>(names) + names->wDeviceOffset;
            GlobalUnlock(dialog.hDevNames);
        }
        GlobalFree(dialog.hDevNames);
    }
    if (dialog.hDevMode) GlobalFree(dialog.hDevMode);
    return true;
}

bool RunPrintDialog(TDoc& doc, int32_t printablePages, TPrintRequest& request) {
    if (const auto hook = Answers<TPrintTestHooks>().runDialog) return hook(doc, request);
    if (HasCmdLineSwitch(swPrintTo)) return PrintToRequest(request);
    return SystemPrintDialog(doc, printablePages, request);
}

// What the job changed, put back on every way out, in the order the job made the changes.
class TJobRestore {
public:
    explicit TJobRestore(TDoc& doc) : doc_(doc), viewMode_(doc.ViewMode) {}
    ~TJobRestore() {
        if (dc_) DeleteDC(dc_);
        if (windowDisabled_) EnableWindow(MainWindow(), TRUE);
        SetPrintingInProgress(false);
        if (doc_.ViewMode != viewMode_) doc_.SetViewMode(viewMode_);
    }
    void OwnContext(HDC dc) { dc_ = dc; }
    void DisableMainWindow() {
        if (HWND main = MainWindow()) windowDisabled_ = !EnableWindow(main, FALSE);
    }

private:
    TDoc& doc_;
    uint8_t viewMode_;
    HDC dc_ = nullptr;
    bool windowDisabled_ = false;
};

// The status bar counts the pages sent.
class TProgressSink : public TPrintSink {
public:
    TProgressSink(TPrintSink& to, int64_t pages) : to_(to), progress_(pages, "Printing...") {}
    bool StartJob() override { return to_.StartJob(); }
    void EndJob() override { to_.EndJob(); }
    void AbortJob() override { to_.AbortJob(); }
    bool StartPage() override { return to_.StartPage(); }
    bool EndPage() override { return to_.EndPage(); }
    void PaintPage(int32_t page, int32_t slot) override {
        to_.PaintPage(page, slot);
        progress_.Position(++sent_);
    }
    void DrawCutLines() override { to_.DrawCutLines(); }

private:
    TPrintSink& to_;
    TProgressScope progress_;
    int64_t sent_ = 0;
};

}  // namespace

void PrintDocument(TDoc& doc) {
    TJobRestore restore(doc);
    if (doc.ViewMode != vmPageLayout) doc.SetViewMode(vmPageLayout);
    doc.PaginateToEnd();
    AutoUpdateFields(doc, true);
    const int32_t envelopes = CountEnvelopePages(doc);
    const int32_t printable = std::max(0, doc.GetPageCount() - envelopes);

    TPrintRequest request;
    if (!RunPrintDialog(doc, printable, request)) return;
    restore.OwnContext(request.dc);
    if (!request.dc && !Answers<TPrintTestHooks>().sinkFor) {
        MsgBox(kCannotInitPrinter, mkError, mbOK);
        return;
    }

    // Two-sided printing asks once per printer how it works; without an answer nothing is printed.
    TTwoSidedOptions twoSided;
    const std::string printerName = NarrowFileName(request.printer);
    if (!EnsureTwoSidedOptions(printerName, request.twoSided, twoSided)) return;

    std::vector<TPageRange> ranges;
    if (!ParsePageRanges(request.pages, doc.GetPageCount(), ranges)) {
        MsgBox(kPageRangeInvalid, mkWarning, mbOK);
        return;
    }
    if (ranges.empty() && printable > 0) ranges.push_back({0, printable - 1});

    SetPrintingInProgress(true);
    TStateFlagScope noInactiveLayer(doc, sfNoInactiveLayer, true);
    TBuiltInPaletteScope paperColours;  // the page's own colours, not the screen scheme's
    restore.DisableMainWindow();

    TPrintPlan plan;
    plan.pageList = ExpandPageList(ranges, request.filter, request.reverse);
    if (plan.pageList.empty()) return;
    plan.copies = request.copies;
    plan.copiesTyped = request.copies;
    plan.collate = request.collate;
    plan.twoSided = request.twoSided;
    plan.booklet = request.booklet;
    plan.bookletSize = request.bookletSize;
    plan.duplexPrinter = twoSided.duplex != 0;
    plan.stacking = twoSided.stacking;
    const int layout = std::clamp<int32_t>(request.layoutIndex, 0, kSheetLayoutCount - 1);
    plan.pagesPerSide = kSheetLayouts[layout].pagesPerSide;

    // The grid for the largest listed page; landscape pages count turned when others are portrait.
    int32_t maxW = 0, maxH = 0, baseW = 0, baseH = 0;
    for (int32_t page : plan.pageList)
        if (TPage* p = doc.GetPage(page); p && p->Section) {
            const int32_t w = p->Section->PageParams.PageWidth, h = p->Section->PageParams.PageHeight;
            if (!baseW) baseW = w, baseH = h;
            maxW = std::max(maxW, w);
            maxH = std::max(maxH, h);
        }
    const TSheetGrid grid = ChooseSheetGrid(layout, maxW, maxH, baseW, baseH);
    plan.columns = grid.columns;

    std::unique_ptr<TPrintSink> printer;
    TPrintSink* sink = nullptr;
    if (const auto hook = Answers<TPrintTestHooks>().sinkFor) {
        sink = hook(doc, request);
    } else {
        const std::string name = ExtractFileName(doc.FileName);
        printer = std::make_unique<TPrinterSink>(request.dc, doc, WideFileName(name), grid.columns, grid.rows);
        sink = printer.get();
    }
    if (!sink) return;
    TProgressSink progress(*sink, static_cast<int64_t>(plan.copies) * static_cast<int64_t>(plan.pageList.size()));
    const auto ask = [&](int32_t pass, int32_t sheets) {
        return ShowTwoSidedPrintPrompt(printerName, sheets, pass, twoSided);
    };
    const TPrintOutcome outcome = RunPrintOutput(progress, plan, ask);
    if (outcome == TPrintOutcome::landscapeBooklet) MsgBox(kLandscapeBooklet, mkInformation, mbOK);
    // A print-to-file name the user cancelled is no failure to report.
    if (outcome == TPrintOutcome::failed && GetLastError() != ERROR_CANCELLED) MsgBox(kPrintingFailed, mkError, mbOK);
}
