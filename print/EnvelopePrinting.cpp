// The envelope print job runs on the main thread from one call: whatever way it ends, the printing flag is
// clear, the main window enabled and the printer's context gone.
#include "print/EnvelopePrinting.h"

#include <windows.h>
#include <commdlg.h>
#include <winspool.h>

#include <algorithm>
#include <memory>

#include "document/Doc.h"
#include "document/colors/ColorManager.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "foundation/Seam.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/PaperSizes.h"
#include "foundation/runtime/PendingException.h"
#include "framework/application/App.h"
#include "framework/dialogs/CommonDialogs.h"
#include "framework/dialogs/DialogHelp.h"
#include "framework/forms/Form.h"
#include "framework/menus/MenuResources.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"
#include "print/PagePrinter.h"
#include "print/PrintDialog.h"
#include "print/PrintJob.h"
#include "print/PrintState.h"
#include "print/PaperForms.h"
#include "print/PrinterMargins.h"
#include "print/SheetOutput.h"
#include "print/SheetPaper.h"
#include "print/MainWindow.h"

// Finds envelope pages in a document and prints them as a job with its own dialog. The size
// functions translate between list items and the paper table, and the page functions turn the
// caret or selection into a page range. PrintEnvelopes takes that range, runs the dialog, expands
// the pages into copies and feeds them one by one to a sink that sets up, places and paints each
// sheet. The sheet set-up has to come before StartPage, and for the first sheet before StartDoc.
// The last confirmed printer set-up is shared between jobs through one static record.
const char kEnvelopeJobName[] = "Velmoran - Envelopes";

int EnvelopeSizeItem(int32_t width, int32_t height) {
    const int entry = FindPaperSizeFrom13(width, height);
    // Entries outside the envelope part of the table, a failed match included, become the "custom"
    // item.
    if (entry < kFirstEnvelopeSize || entry >= kFirstEnvelopeSize + kEnvelopeSizeItems) return kEnvelopeSizeItems;
    return entry - kFirstEnvelopeSize;
}

bool EnvelopeSizeOfItem(int item, int32_t& width, int32_t& height) {
    if (item < 0 || item >= kEnvelopeSizeItems) return false;
    const TPaperSize& size = kPaperSizes[kFirstEnvelopeSize + item];
    // The table may list either side first; an envelope is always reported lying on its long side.
    width = std::max(size.width, size.height);
    height = std::min(size.width, size.height);
    return true;
}

std::string EnvelopeSizeName(int item) {
    if (item < 0 || item >= kEnvelopeSizeItems) return kPaperSizes[kCustomPaperSize].name;
    return GetPaperSizeName(kFirstEnvelopeSize + item, true);
}

// Methods 0 to 2 move the envelope across the page and 3 to 5 down it; method 0 keeps the origin.
// With a page 5000 wide and an envelope 2400 wide, method 1 gives x = 1300 and method 2 gives x =
// 2600. Turning the envelope face up swaps the edges of methods 3 and 5, but leaves the centred
// method 4 alone.
TEnvelopePlacement PlaceEnvelope(int method, bool faceUp, int32_t pageW, int32_t pageH, int32_t w, int32_t h) {
    TEnvelopePlacement p;
    p.landscape = method >= 3;
    switch (method) {
        case 1: p.x = (pageW - w) / 2; break;
        case 2: p.x = pageW - w; break;
        case 3: p.y = faceUp ? pageH - h : 0; break;
        case 4: p.y = (pageH - h) / 2; break;
        case 5: p.y = faceUp ? 0 : pageH - h; break;
        default: break;
    }
    return p;
}

bool EnvelopeSheetLandscape(int method, int32_t envelopeWidth, int32_t paperShortSide) {
    // Both lengths are in tenths of a millimetre. For methods 0 to 2 and a short side of 1100, a
    // width of 2200 turns the sheet, while 1110 is still within the tolerance and does not.
    return method >= 3 || envelopeWidth > paperShortSide + 10;  // 1 mm, as papers are matched
}

// For pages 4 to 5 and two copies, collated order is 4, 5, 4, 5 and uncollated order is 4, 4, 5,
// 5. A reversed range or a copy count below 1 gives an empty list, which PrintEnvelopes takes as
// nothing to print.
std::vector<int32_t> EnvelopeCopyOrder(int32_t firstPage, int32_t lastPage, int32_t copies, bool collate) {
    std::vector<int32_t> order;
    if (lastPage < firstPage || copies < 1) return order;
    const int32_t pages = lastPage - firstPage + 1;
    order.reserve(static_cast<size_t>(pages) * static_cast<size_t>(copies));
    if (collate) {
        for (int32_t c = 0; c < copies; ++c)
            for (int32_t p = firstPage; p <= lastPage; ++p) order.push_back(p);
    } else {
        for (int32_t p = firstPage; p <= lastPage; ++p)
            for (int32_t c = 0; c < copies; ++c) order.push_back(p);
    }
    return order;
}

namespace {

bool IsEnvelopePar(TDoc& doc, const TPar* par) {
    if (!par) return false;
    const TStyle* style = doc.GetStyles().StyleAt(par->Format.StyleIndex);
    return style && (style->BuiltInId == bsEnvelopeAddress || style->BuiltInId == bsEnvelopeReturn);
}

// Gives -1 for a line that is not yet placed in a box on a page, which callers read as "not laid
// out".
int32_t PageOfLine(const TLine* line) {
    return line && line->Box && line->Box->Page ? line->Box->Page->PageIndex : -1;
}

// Searches the box's own lines first and then its child boxes recursively, stopping at the first
// envelope paragraph, so text in nested boxes counts too.
bool PageHoldsEnvelopeText(TDoc& doc, const TBox& box) {
    for (int i = 0; i < box.LineCount(); ++i)
        if (const TLine* line = box.GetLine(i); line && IsEnvelopePar(doc, line->Par)) return true;
    for (int i = 0; i < box.ChildCount(); ++i)
        if (PageHoldsEnvelopeText(doc, *box.Child(i))) return true;
    return false;
}

}  // namespace

int32_t EnvelopePageAtCaret(TDoc& doc) {
    const int32_t parIndex = doc.CaretPos.ParIndex;
    if (parIndex < 0 || parIndex >= doc.GetParCount() || doc.GetStoryOfPar(parIndex) != stMain) return -1;
    // The caret's page is laid out already in a shown document; only a document never laid out is paginated.
    const auto caretPage = [&doc, parIndex]() {
        const TPar* par = doc.GetPar(parIndex);
        if (!par || par->GetLineCount() == 0) return -1;
        // Clamping keeps a line index beyond the paragraph's present lines from reaching outside
        // them.
        const int32_t lineIndex = std::clamp<int32_t>(doc.CaretPos.LineIndex, 0, par->GetLineCount() - 1);
        return PageOfLine(par->GetLine(lineIndex));
    };
    int32_t page = caretPage();
    // Pagination is tried once; if the caret's line still has no page, the result stays -1.
    if (page < 0) {
        doc.PaginateToEnd();
        page = caretPage();
    }
    const TPage* box = doc.GetPage(page);
    return box && PageHoldsEnvelopeText(doc, *box) ? page : -1;
}

bool SelectedEnvelopePages(TDoc& doc, int32_t& firstPage, int32_t& lastPage) {
    if (doc.HasSingleRangeSelection()) {
        // Both ends of the selection need their lines laid out before their pages can be read.
        doc.PaginateToEnd();
        const TDocRangeRec& range = *doc.Selection->GetRange(0);
        // Either end of the range may come first in the document, so the paragraphs are ordered
        // here.
        const TPar* first = doc.GetPar(std::min(range.StartPos.ParIndex, range.EndPos.ParIndex));
        const TPar* last = doc.GetPar(std::max(range.StartPos.ParIndex, range.EndPos.ParIndex));
        if (first && last && first->GetLineCount() > 0 && last->GetLineCount() > 0) {
            firstPage = PageOfLine(first->GetLine(0));
            lastPage = PageOfLine(last->GetLine(last->GetLineCount() - 1));
            if (firstPage >= 0 && lastPage >= firstPage) return true;
        }
    }
    // Also reached when the selection's pages could not be determined, so the caret's page is the
    // fallback in that case too.
    firstPage = lastPage = EnvelopePageAtCaret(doc);
    return firstPage >= 0;
}

namespace {

// The envelope printer set-up last confirmed, for as long as the program runs; apart from the document
// print dialog's.
struct TEnvelopeSetUp {
    std::vector<uint8_t> devMode, devNames;
};
// Changed only after a confirmed dialog, so a cancelled one leaves the earlier choice in place.
TEnvelopeSetUp& RememberedSetUp() {
    static TEnvelopeSetUp setUp;
    return setUp;
}

// The common dialog takes its set-up as movable global blocks. Empty bytes give null, which makes
// it start from the default printer. The caller frees the block.
HGLOBAL GlobalCopy(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return nullptr;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!block) return nullptr;
    if (void* to = GlobalLock(block)) {
        std::copy(bytes.begin(), bytes.end(), static_cast<uint8_t*>(to));
        GlobalUnlock(block);
    }
    return block;
}

// Copies the block without freeing it. GlobalSize may exceed the size once asked for, so the
// vector can carry extra bytes at its end.
std::vector<uint8_t> BytesOf(HGLOBAL block) {
    std::vector<uint8_t> bytes;
    if (!block) return bytes;
    if (const void* from = GlobalLock(block)) {
        const auto* b = static_cast<const uint8_t*>(from);
        bytes.assign(b, b + GlobalSize(block));
        GlobalUnlock(block);
    }
    return bytes;
}

bool AnyPrinter() {
    DWORD size = 0;
    // Called without a buffer, GetDefaultPrinterW only reports the length it needs; the size stays
    // 0 when there is no default printer.
    GetDefaultPrinterW(nullptr, &size);
    return size > 0;
}

}  // namespace

constexpr int32_t kHelpPrintEnvelopes = 36000;

uintptr_t __stdcall EnvelopePrintDialogHook(HWND dialog, unsigned message, uintptr_t wParam, intptr_t lParam) {
    return GuardCallback<uintptr_t>(0, [&]() -> uintptr_t {
        if (message == WM_INITDIALOG) {
            const auto* record = reinterpret_cast<const PRINTDLGW*>(lParam);
            // Only WM_INITDIALOG brings the dialog record, so the string's address is kept as a
            // window property for the later messages. The string must outlive the dialog;
            // RunEnvelopePrintDialog holds it as a local across the modal call.
            SetPropW(dialog, L"VelmoranEnvelopePrinter", reinterpret_cast<HANDLE>(record->lCustData));
            CenterWindowOnScreen(dialog);
            SetDlgItemTextW(dialog, 1154, L"1");
        } else if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
            if (auto* printer = static_cast<std::wstring*>(GetPropW(dialog, L"VelmoranEnvelopePrinter"))) {
                // Room for 256 characters and the terminator. The name is read at OK, while the
                // control still exists.
                wchar_t name[257] = {};
                GetDlgItemTextW(dialog, 1139, name, 257);
                *printer = name;
            }
        } else if (IsHelpRequest(message, wParam)) {
            if (const auto show = Answers<TDialogBaseServices>().showHelpTopic) show(kHelpPrintEnvelopes);
            // Nonzero marks the message as handled; the 0 below lets the dialog go on with its own
            // processing, which OK needs in order to close.
            return 1;
        } else if (message == WM_NCDESTROY) {
            RemovePropW(dialog, L"VelmoranEnvelopePrinter");
        }
        return 0;
    });
}

namespace {

// The system's print dialog on the envelope layout: printer, copies and collation; the pages are the job's.
bool RunEnvelopePrintDialog(TPrintRequest& request) {
    if (!AnyPrinter()) return true;  // nothing to choose: the job says it cannot start
    TEnvelopeSetUp& setUp = RememberedSetUp();
    PRINTDLGW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = MainWindow();
    dialog.Flags = PD_NOSELECTION | PD_COLLATE | PD_RETURNDC | PD_ENABLEPRINTHOOK | PD_ENABLEPRINTTEMPLATE;
    dialog.hInstance = GetModuleHandleW(nullptr);
    dialog.lpPrintTemplateName = L"PRINTENVDLG";
    dialog.lpfnPrintHook = reinterpret_cast<LPPRINTHOOKPROC>(&EnvelopePrintDialogHook);
    std::wstring chosenPrinter;
    dialog.lCustData = reinterpret_cast<LPARAM>(&chosenPrinter);
    // A valid range for the dialog's sake; the page numbers are not read back.
    dialog.nFromPage = dialog.nMinPage = 1;
    dialog.nToPage = dialog.nMaxPage = 2;
    dialog.nCopies = 1;
    dialog.hDevMode = GlobalCopy(setUp.devMode);
    dialog.hDevNames = GlobalCopy(setUp.devNames);
    BOOL ok = PrintDlgW(&dialog);
    // An extended error of 0 means the user cancelled, so only a real failure leads to a second
    // attempt.
    if (!ok && CommDlgExtendedError() != 0 && (dialog.hDevMode || dialog.hDevNames)) {
        // A remembered printer that is gone: once more without it.
        if (dialog.hDevMode) GlobalFree(dialog.hDevMode);
        if (dialog.hDevNames) GlobalFree(dialog.hDevNames);
        dialog.hDevMode = dialog.hDevNames = nullptr;
        ok = PrintDlgW(&dialog);
    }
    if (!ok) {
        if (dialog.hDevMode) GlobalFree(dialog.hDevMode);
        if (dialog.hDevNames) GlobalFree(dialog.hDevNames);
        // Cancelling returns false and ends the job silently. A failure returns true with a null
        // context, which PrintEnvelopes reports.
        return CommDlgExtendedError() != 0;  // a failure without a context: "Cannot initialize printer."
    }
    // The context passes to the caller, where TEnvelopeJobRestore deletes it.
    request.dc = dialog.hDC;
    request.copies = std::max<int32_t>(1, dialog.nCopies);
    request.collate = (dialog.Flags & PD_COLLATE) != 0;
    // The bytes must be copied before the blocks are freed below.
    setUp.devMode = BytesOf(dialog.hDevMode);
    setUp.devNames = BytesOf(dialog.hDevNames);
    request.devMode = setUp.devMode;
    request.printer = chosenPrinter;
    if (request.printer.empty() && setUp.devNames.size() >= sizeof(DEVNAMES)) {
        const auto* names = reinterpret_cast<const DEVNAMES*>(setUp.devNames.data());
        // The offset counts characters, not bytes: offset 4 is byte 8. It is checked against the
        // size before the name is read.
        if (names->wDeviceOffset * sizeof(wchar_t) < setUp.devNames.size())
            request.printer = reinterpret_cast<const wchar_t*>(setUp.devNames.data()) + names->wDeviceOffset;
    }
    if (dialog.hDevMode) GlobalFree(dialog.hDevMode);
    if (dialog.hDevNames) GlobalFree(dialog.hDevNames);
    return true;
}

// Each envelope page on a sheet of its own size and the feed method's orientation, placed by the method.
class TEnvelopeSink : public TPrintSink {
public:
    TEnvelopeSink(HDC dc, TDoc& doc, std::wstring printer, std::vector<uint8_t> devMode, const TEnvelopeFeed& feed)
        : dc_(dc), doc_(doc), printer_(std::move(printer)), devMode_(std::move(devMode)), feed_(feed) {}
    bool StartJob() override {
        DOCINFOW info{};
        info.cbSize = sizeof(info);
        // Minus 1 leaves out the terminator. The wide copy has to stay alive until StartDocW
        // returns.
        const std::wstring name(kEnvelopeJobName, kEnvelopeJobName + sizeof(kEnvelopeJobName) - 1);
        info.lpszDocName = name.c_str();
        return StartDocW(dc_, &info) > 0;
    }
    void EndJob() override { EndDoc(dc_); }
    void AbortJob() override { AbortDoc(dc_); }
    // The sheet is set up before the page starts: a device context takes a new set-up only between pages.
    void NextPage(int32_t page) {
        const TSection* section = doc_.GetPageSection(page);
        if (!section) return;
        const int32_t w = section->PageParams.PageWidth, h = section->PageParams.PageHeight;
        // Copies and neighbouring pages of one size share a set-up, so the context is reset only
        // when the size changes. This also makes the loop's first call do nothing after the call
        // made before StartDoc.
        if (w == lastW_ && h == lastH_) return;
        lastW_ = w, lastH_ = h;
        SetUpSheet(w, h);
    }
    bool StartPage() override { return ::StartPage(dc_) > 0; }
    bool EndPage() override { return ::EndPage(dc_) > 0; }
    void PaintPage(int32_t page, int32_t) override {
        const TSection* section = doc_.GetPageSection(page);
        if (!section) return;
        // Page sizes are in twips, 1440 to the inch: 5760 twips at 600 dots per inch are 2400
        // pixels.
        const int32_t w = MulDiv(section->PageParams.PageWidth, GetDeviceCaps(dc_, LOGPIXELSX), 1440);
        const int32_t h = MulDiv(section->PageParams.PageHeight, GetDeviceCaps(dc_, LOGPIXELSY), 1440);
        const int32_t pageW = GetDeviceCaps(dc_, PHYSICALWIDTH), pageH = GetDeviceCaps(dc_, PHYSICALHEIGHT);
        const TEnvelopePlacement at = PlaceEnvelope(feed_.method, feed_.faceUp, pageW, pageH, w, h);
        // Drawing coordinates start at the printable area's corner, while the placement is
        // measured from the paper's edge. With an unprintable margin of 100 pixels, x = 0 becomes
        // left = -100.
        const int32_t left = at.x - GetDeviceCaps(dc_, PHYSICALOFFSETX);
        const int32_t top = at.y - GetDeviceCaps(dc_, PHYSICALOFFSETY);
        SetBkMode(dc_, TRANSPARENT);
        PlayPageInto(doc_, page, dc_, left, top, left + w, top + h);
    }

private:
    // The envelope's own size (a form of that size for a driver that lists none), turned as the feed needs.
    void SetUpSheet(int32_t w, int32_t h) {
        // Works on a copy, so one sheet's paper and orientation do not carry over into the next.
        std::vector<uint8_t> bytes = devMode_;
        if (bytes.size() < sizeof(DEVMODEW)) return;
        auto* mode = reinterpret_cast<DEVMODEW*>(bytes.data());
        // The structure states its own length plus the driver's private data; if the bytes do not
        // hold both, the context keeps its present set-up.
        if (static_cast<size_t>(mode->dmSize) + mode->dmDriverExtra > bytes.size()) return;
        const TSheetPaper paper = SheetPaperFor(w, h, InstalledPapers(printer_), true, 0);
        const bool landscape = EnvelopeSheetLandscape(feed_.method, TwipsToTenthsMm(w), paper.width);
        const bool merge = ApplySheetPaper(*mode, paper, landscape, forms_);
        ResetSheetContext(dc_, printer_, bytes, merge);
    }

    HDC dc_;
    TDoc& doc_;
    std::wstring printer_;
    std::vector<uint8_t> devMode_;  // the dialog's set-up, each sheet's starting point
    TEnvelopeFeed feed_;
    // The page size, in twips, of the last set-up; zero at first, so the first envelope differs
    // from it.
    int32_t lastW_ = 0, lastH_ = 0;
    // Members are built in declaration order: the store needs printer_ before it, and forms_ needs
    // the store. They are destroyed in reverse.
    TSpoolerForms formStore_{printer_};
    TPaperForms forms_{&formStore_};  // deleted when the job's output ends
};

// What the job changed, put back on every way out.
class TEnvelopeJobRestore {
public:
    ~TEnvelopeJobRestore() {
        if (dc_) DeleteDC(dc_);
        if (windowDisabled_) EnableWindow(MainWindow(), TRUE);
        SetPrintingInProgress(false);
    }
    void OwnContext(HDC dc) { dc_ = dc; }
    void DisableMainWindow() {
        // EnableWindow returns nonzero when the window was already disabled. The flag is therefore
        // set only if this job disabled it, and a window disabled by someone else stays so.
        if (HWND main = MainWindow()) windowDisabled_ = !EnableWindow(main, FALSE);
    }

private:
    HDC dc_ = nullptr;
    bool windowDisabled_ = false;
};

}  // namespace

bool PrintEnvelopes(TDoc& doc, int32_t firstPage, int32_t lastPage, const TEnvelopeFeed& feed) {
    TPrintSnapshotScope snapshot;
    // Declared before the sink, so it is destroyed after it: the context is deleted only once the
    // sink that draws on it is gone.
    TEnvelopeJobRestore restore;
    TPrintRequest request;
    const auto hooks = Answers<TPrintTestHooks>();
    if (!(hooks.runDialog ? hooks.runDialog(doc, request) : RunEnvelopePrintDialog(request))) return false;
    restore.OwnContext(request.dc);
    // A sink supplied by the hooks needs no printer context.
    if (!request.dc && !hooks.sinkFor) {
        MsgBox(kCannotInitPrinter, mkError, mbOK);
        return false;
    }
    doc.PaginateToEnd();
    // The page count is final only after pagination. A range wholly beyond the end gives an empty
    // order and prints nothing.
    lastPage = std::min(lastPage, doc.GetPageCount() - 1);
    const std::vector<int32_t> order = EnvelopeCopyOrder(firstPage, lastPage, request.copies, request.collate);
    if (order.empty()) return false;

    SetPrintingInProgress(true);
    TStateFlagScope noInactiveLayer(doc, sfNoInactiveLayer, true);
    TBuiltInPaletteScope paperColours;
    restore.DisableMainWindow();
    std::unique_ptr<TEnvelopeSink> printer;
    TPrintSink* sink = nullptr;
    if (hooks.sinkFor) {
        sink = hooks.sinkFor(doc, request);
    } else {
        printer = std::make_unique<TEnvelopeSink>(request.dc, doc, request.printer, request.devMode, feed);
        printer->NextPage(order.front());  // the first sheet's set-up goes before StartDoc
        sink = printer.get();
    }
    if (!sink || !sink->StartJob()) {
        // A start the user cancelled, such as at a file name prompt, needs no error message.
        if (GetLastError() != ERROR_CANCELLED) MsgBox(kPrintingFailed, mkError, mbOK);
        return false;
    }
    for (int32_t page : order) {
        if (printer) printer->NextPage(page);
        if (!sink->StartPage()) {
            // Aborting drops the whole job, including the envelopes already sent to it, before the
            // message appears.
            sink->AbortJob();
            MsgBox(kPrintingFailed, mkError, mbOK);
            return false;
        }
        sink->PaintPage(page, 0);
        if (!sink->EndPage()) {
            sink->AbortJob();
            MsgBox(kPrintingFailed, mkError, mbOK);
            return false;
        }
    }
    sink->EndJob();
    return true;
}
