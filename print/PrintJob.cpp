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
#include "document/fields/FieldIndex.h"
#include "document/sections/Section.h"
#include "editing/commands/DocumentCommands.h"
#include "editing/fields/FieldUpdate.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/interaction/Progress.h"
#include "foundation/numbers/DateTime.h"
#include "foundation/program/CmdLineSwitches.h"
#include "foundation/program/CommandLine.h"
#include "foundation/settings/Options.h"
#include "foundation/Seam.h"
#include "framework/application/App.h"
#include "framework/forms/Form.h"
#include "framework/msgbox/MessageBox.h"
#include "foundation/numbers/PaperSizes.h"
#include "layout/boxes/Box.h"
#include "layout/pagination/Pagination.h"
#include "layout/view/DocView.h"
#include "print/PagePrinter.h"
#include "print/PrintDialog.h"
#include "print/PrintState.h"
#include "print/SheetLayout.h"
#include "print/SheetOutput.h"
#include "print/TwoSidedPrinting.h"
#include "print/TwoSidedPrompt.h"
#include "print/TwoSidedWizard.h"
#include "print/MainWindow.h"
#include "tools/clipboard/VavireBank.h"

const char kCannotInitPrinter[] = "Cannot initialize printer.";
const char kPageRangeInvalid[] = "Page range is invalid.";
const char kPrintingFailed[] = "The printer did not accept the document. Nothing more was sent to it.";
const char kLandscapeBooklet[] =
    "Sorry but Landscape mode documents cannot be printed as booklets.\r\rTo print this document as a booklet, "
    "please change its orientation to Portrait.\rIf this document already has Portrait page orientation, please "
    "try to print again with a different number of pages per sheet side.";

namespace {

constexpr uint8_t kPrintDateField = 23;  // the field type PRINTDATE

bool FieldsUpdateOnPrint() {
    return (Options().general.flags & kUpdateFieldsOnPrint) != 0;
}

void UpdateMainTextFields(TDoc& doc) {
    TDocRangeRec main;
    doc.GetMainTextRange(main);
    UpdateFieldsInRange(doc, nullptr, &main);
}

std::vector<uint8_t> DefaultDevMode(const std::wstring& printer) {
    std::vector<uint8_t> mode;
    HANDLE handle = nullptr;
    if (!OpenPrinterW(const_cast<wchar_t*>(printer.c_str()), &handle, nullptr)) return mode;
    const LONG size = DocumentPropertiesW(nullptr, handle, const_cast<wchar_t*>(printer.c_str()), nullptr, nullptr, 0);
    if (size >= static_cast<LONG>(sizeof(DEVMODEW))) {
        mode.resize(static_cast<size_t>(size));
        if (DocumentPropertiesW(nullptr, handle, const_cast<wchar_t*>(printer.c_str()),
                                reinterpret_cast<DEVMODEW*>(mode.data()), nullptr, DM_OUT_BUFFER) != IDOK)
            mode.clear();
    }
    ClosePrinter(handle);
    return mode;
}

// PrintTo: the printer named after the file, without a dialog.
bool PrintToRequest(TPrintRequest& request) {
    const std::vector<std::string>& params = CmdLineParams();
    request.printer = params.size() > 2 ? WideFileName(params[2]) : std::wstring();  // as the shell passed it
    if (request.printer.empty()) return true;
    request.devMode = DefaultDevMode(request.printer);
    const auto* mode = request.devMode.empty() ? nullptr : reinterpret_cast<const DEVMODEW*>(request.devMode.data());
    request.dc = CreateDCW(nullptr, request.printer.c_str(), nullptr, mode);
    return true;
}

bool AnyPrinterKnown() {
    DWORD size = 0;
    GetDefaultPrinterW(nullptr, &size);
    if (size > 0) return true;
    DWORD needed = 0, count = 0;
    EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, nullptr, 0, &needed, &count);
    return needed > 0;
}

// The dialog's answers, PrintTo's printer, or the test's stand-in. Without any printer there is nothing to
// choose: the job says it cannot start instead of showing a dialog.
bool AskPrintRequest(TDoc& doc, int32_t envelopes, TPrintRequest& request) {
    if (const auto hook = Answers<TPrintTestHooks>().runDialog) return hook(doc, request);
    if (HasCmdLineSwitch(swPrintTo)) return PrintToRequest(request);
    if (!AnyPrinterKnown()) return true;
    TPrintDialogSetup setup;
    setup.pageCount = doc.GetPageCount();
    setup.envelopePages = envelopes;
    TDocPosRec caret = doc.CaretPos;
    doc.LocatePosition(caret, 0);
    setup.caretPage = caret.PageIndex;
    setup.hasSelection = doc.HasSelection();
    setup.okAtOnce = InstanceMode() == imPrintFiles && HasCmdLineSwitch(swNoPrintDialog);
    return RunPrintDialog(setup, request);
}

// What the job changed, put back on every way out, in the order the job made the changes.
class TJobRestore {
public:
    explicit TJobRestore(TDoc& doc) : doc_(doc), viewMode_(doc.ViewMode) {}
    ~TJobRestore() {
        if (dc_) DeleteDC(dc_);
        if (windowDisabled_) EnableWindow(MainWindow(), TRUE);
        SetPrintingInProgress(false);
        // Hidden again while the page layout is still on: the command is one of page layout.
        if (whiteSpaceShown_) Answers<TPrintJobServices>().hideShowWhiteSpace();
        if (doc_.ViewMode != viewMode_) doc_.SetViewMode(viewMode_);
    }
    // Hidden white space would leave the pages' margins out of the layout the job prints.
    void ShowWhiteSpace() {
        const auto toggle = Answers<TPrintJobServices>().hideShowWhiteSpace;
        if (!toggle || !(DisplayFlags() & dfHideWhiteSpace)) return;
        toggle();
        whiteSpaceShown_ = true;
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
    bool whiteSpaceShown_ = false;
};

// The status bar counts the pages sent.
class TProgressSink : public TPrintSink {
public:
    TProgressSink(TPrintSink& to, int64_t pages) : to_(to), progress_(pages, "Printing...") {}
    bool StartJob() override { return to_.StartJob(); }
    void EndJob() override { to_.EndJob(); }
    void AbortJob() override { to_.AbortJob(); }
    void PrepareSheet(int32_t page) override { to_.PrepareSheet(page); }
    void PrepareJob(int32_t page) override { to_.PrepareJob(page); }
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

const TPaperSize* PaperOf(int32_t paperIndex) {
    return paperIndex >= 1 && paperIndex <= kCustomPaperSize ? &kPaperSizes[paperIndex - 1] : nullptr;
}

// The printable area of the printer's context, turned with the sheet when the sheet lies the other way.
TTwipsMargins ContextMinMargins(HDC dc, const TSheetSize& sheet) {
    if (!dc) return {};
    const TPrintableArea area{GetDeviceCaps(dc, PHYSICALOFFSETX), GetDeviceCaps(dc, PHYSICALOFFSETY),
                              GetDeviceCaps(dc, PHYSICALWIDTH),   GetDeviceCaps(dc, PHYSICALHEIGHT),
                              GetDeviceCaps(dc, HORZRES),         GetDeviceCaps(dc, VERTRES),
                              GetDeviceCaps(dc, LOGPIXELSX),      GetDeviceCaps(dc, LOGPIXELSY)};
    const TTwipsMargins m = PrintableAreaMargins(area);
    if ((area.physicalWidth > area.physicalHeight) == sheet.landscape) return m;
    return {m.bottom, m.left, m.top, m.right};  // the paper's left edge becomes the turned sheet's top
}

TSheetPage SheetPageOf(const TPage& page) {
    const TPageParamsRec& pp = page.Section->PageParams;
    TSheetPage p;
    p.width = pp.PageWidth;
    p.height = pp.PageHeight;
    p.landscape = pp.Orientation == 1;
    p.left = pp.LeftMargin;
    p.right = pp.RightMargin;
    p.top = page.HeaderBox ? pp.HeaderDistance : pp.TopMargin;
    p.bottom = page.FooterBox ? pp.FooterDistance : pp.BottomMargin;
    p.section = page.Section->Ordinal;
    return p;
}

// The layout's grid and sheet, and the shrink the user accepts for margins the printer cannot reach; a grid
// of no columns when the user cancels printing at that question.
TSheetChoice ChooseSheets(TDoc& doc, const std::vector<int32_t>& pageList, int layout, const TPrintRequest& request) {
    std::vector<TSheetPage> pages;
    pages.reserve(pageList.size());
    for (int32_t page : pageList)
        if (TPage* p = doc.GetPage(page); p && p->Section) pages.push_back(SheetPageOf(*p));
    const TPaperSize* paper = PaperOf(request.paperIndex);
    const auto hook = Answers<TPrintTestHooks>().minMargins;
    HDC dc = request.dc;
    const auto minimum = [hook, dc](const TSheetSize& sheet) { return hook ? hook(sheet) : ContextMinMargins(dc, sheet); };
    TSheetChoice choice = ChooseSheetLayout(layout, pages, paper ? paper->width : 0, paper ? paper->height : 0, minimum);
    if (choice.shrink >= 1.0) return choice;
    int answer;
    if (!paper && choice.pagesPerSide == 1) {
        std::string text = OptionalMessage(kMarginsOfSectionQuestionId).text;
        const size_t at = text.find("%d");
        if (at != std::string::npos) text.replace(at, 2, std::to_string(choice.firstOutside + 1));
        answer = MsgBoxOptional(text, mkConfirmation, kMarginsOfSectionQuestionId);
    } else {
        answer = MsgBoxOptional(OptionalMessage(kMarginsTooSmallQuestionId).text, mkConfirmation,
                                kMarginsTooSmallQuestionId);
    }
    if (answer == mrCancel) choice.grid.columns = 0;
    else if (answer != mrYes) choice.shrink = 1.0;
    return choice;
}

// The pages of one job, with everything the job changed put back before it returns; true when the job printed
// (a cancelled two-sided prompt included) and the document has envelopes to offer.
bool PrintPages(TDoc& doc) {
    // Taken before the view changes for the job, so the windows keep the look they had.
    TPrintSnapshotScope snapshot;
    TJobRestore restore(doc);
    if (FieldsUpdateOnPrint()) UpdateMainTextFields(doc);
    if (doc.ViewMode != vmPageLayout) doc.SetViewMode(vmPageLayout);
    restore.ShowWhiteSpace();
    doc.PaginateToEnd();
    AutoUpdateFields(doc, true);
    const int32_t envelopes = CountEnvelopePages(doc);
    const int32_t printable = std::max(0, doc.GetPageCount() - envelopes);

    TPrintRequest request;
    if (!AskPrintRequest(doc, envelopes, request)) return false;
    restore.OwnContext(request.dc);
    if (!request.dc && !Answers<TPrintTestHooks>().sinkFor) {
        MsgBox(kCannotInitPrinter, mkError, mbOK);
        return false;
    }

    // Two-sided printing asks once per printer how it works; without an answer nothing is printed.
    TTwoSidedOptions twoSided;
    const std::string printerName = NarrowFileName(request.printer);
    if (!EnsureTwoSidedOptions(printerName, request.twoSided, twoSided)) return false;

    // The selection prints from a copy of it, laid out on pages of its own; the document is left as it is.
    std::unique_ptr<TVavireBank> selectionCopy;
    TDoc* printed = &doc;
    int32_t printedPages = printable;
    if (request.selection && doc.HasSelection()) {
        selectionCopy = std::make_unique<TVavireBank>(&doc);
        selectionCopy->AppendSelection(doc);
        printed = selectionCopy->Doc.get();
        printed->SetViewMode(vmPageLayout);
        printed->PaginateToEnd();
        if (FieldsUpdateOnPrint()) UpdateMainTextFields(*printed);
        AutoUpdateFields(*printed, true);
        // Envelopes are counted on the copy: those of the document are not in it unless selected.
        printedPages = std::max(0, printed->GetPageCount() - CountEnvelopePages(*printed));
        request.pages.clear();
    } else {
        // The document itself goes to paper: it is printed now, and what the fields show is what prints.
        doc.DocProps.Auto.Printed = Now();
        if (FieldsUpdateOnPrint()) UpdateMainTextFields(doc);
        if (doc.HasFieldsOfTypes(TFieldTypeSet{kPrintDateField})) {
            doc.SetStateFlag(sfFieldsAwaitLayout, true);
            AutoUpdateFields(doc, true);
        }
    }
    TDoc& target = *printed;

    std::vector<TPageRange> ranges;
    if (!ParsePageRanges(request.pages, target.GetPageCount(), ranges)) {
        MsgBox(kPageRangeInvalid, mkWarning, mbOK);
        return false;
    }
    if (ranges.empty() && printedPages > 0) ranges.push_back({0, printedPages - 1});

    SetPrintingInProgress(true);
    TStateFlagScope noInactiveLayer(target, sfNoInactiveLayer, true);
    TBuiltInPaletteScope paperColours;  // the page's own colours, not the screen scheme's

    TPrintPlan plan;
    plan.pageList = ExpandPageList(ranges, request.filter, request.reverse);
    if (plan.pageList.empty()) return false;
    plan.copies = request.copies;
    plan.copiesTyped = request.copiesTyped > 1 ? request.copiesTyped : request.copies;
    plan.cutLines = request.cutLines;
    plan.collate = request.collate;
    plan.twoSided = request.twoSided;
    plan.booklet = request.booklet;
    plan.bookletSize = request.bookletSize;
    plan.duplexPrinter = twoSided.duplex != 0;
    plan.stacking = twoSided.stacking;
    const int layout = std::clamp<int32_t>(request.layoutIndex, 0, kSheetLayoutCount - 1);
    plan.pagesPerSide = kSheetLayouts[layout].pagesPerSide;

    const TSheetChoice sheets = ChooseSheets(target, plan.pageList, layout, request);
    if (!sheets.grid.columns) return false;  // cancelled at the margin question
    plan.columns = sheets.grid.columns;
    const TSheetGrid& grid = sheets.grid;
    restore.DisableMainWindow();

    std::unique_ptr<TPrintSink> printer;
    TPrintSink* sink = nullptr;
    if (const auto hook = Answers<TPrintTestHooks>().sinkFor) {
        sink = hook(target, request);
    } else {
        const std::string name = ExtractFileName(doc.FileName);
        auto device = std::make_unique<TPrinterSink>(request.dc, target, WideFileName(name), grid.columns, grid.rows,
                                                     sheets.shrink);
        device->sheetLandscape = grid.landscape;
        device->allLandscape = sheets.allLandscape;
        device->sheetWidth = grid.sheetWidth;
        device->sheetHeight = grid.sheetHeight;
        device->devMode = request.devMode;
        device->printer = request.printer;
        device->twoSidedOptions = twoSided;
        device->twoSided = request.twoSided;
        if (const TPaperSize* paper = PaperOf(request.paperIndex)) {
            device->paperWidth = paper->width;
            device->paperHeight = paper->height;
            device->paperCode = paper->code;
        }
        sink = device.get();
        printer = std::move(device);
    }
    if (!sink) return false;
    TProgressSink progress(*sink, static_cast<int64_t>(plan.copies) * static_cast<int64_t>(plan.pageList.size()));
    const auto ask = [&](int32_t pass, int32_t sheetCount) {
        return ShowTwoSidedPrintPrompt(printerName, sheetCount, pass, twoSided);
    };
    const TPrintOutcome outcome = RunPrintOutput(progress, plan, ask);
    if (outcome == TPrintOutcome::landscapeBooklet) MsgBox(kLandscapeBooklet, mkInformation, mbOK);
    // A print-to-file name the user cancelled is no failure to report.
    if (outcome == TPrintOutcome::failed && GetLastError() != ERROR_CANCELLED) MsgBox(kPrintingFailed, mkError, mbOK);
    const bool complete = outcome == TPrintOutcome::printed || outcome == TPrintOutcome::promptCancelled;
    return complete && envelopes > 0;
}

// The envelope pages selected, from the first envelope's section to the end of the text, for the envelope
// command; the caret then goes back into the text.
void OfferAttachedEnvelopes(TDoc& doc) {
    const auto print = Answers<TPrintJobServices>().printSelectedEnvelopes;
    if (!print) return;
    const int32_t envelopes = CountEnvelopePages(doc);
    const TSection* first = doc.GetPageSection(doc.GetPageCount() - envelopes);
    if (envelopes <= 0 || !first) return;
    if (MsgBoxOptional(OptionalMessage(kPrintAttachedEnvelopesQuestionId).text, mkConfirmation,
                       kPrintAttachedEnvelopesQuestionId) != mrYes)
        return;
    TDocRangeRec main;
    doc.GetMainTextRange(main);
    const int32_t last = main.EndPos.ParIndex;
    doc.Select(first->FirstPar, 0, last, std::max(0, doc.GetParLength(last) - 1));
    print(doc);
    doc.GetMainTextRange(main);
    doc.MoveCaretTo(main.EndPos.ParIndex, std::max(0, doc.GetParLength(main.EndPos.ParIndex) - 1), 0, 0);
}

}  // namespace

void PrintDocument(TDoc& doc) {
    if (PrintPages(doc)) OfferAttachedEnvelopes(doc);
}
