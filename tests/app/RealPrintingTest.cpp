// Printing for real: Wine's spooler sends the job through CUPS to cups-pdf queues, and the PDF files they write
// are read back with pdfinfo and pdftotext. The queues come from scripts/print-queues.sh, which the print_pdf
// test entry runs first; it gives the queues' folder in VELMORAN_PRINT_DIR. Without it these tests are skipped:
// the other runs of this program have no printer on purpose.
#include <windows.h>
#include <winspool.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CommandWiringStartup.h"
#include "ProgramDriver.h"
#include "app/DocDispatcher.h"
#include "app/RunningInstance.h"
#include "app/Seams.h"
#include "commands/procedures/ProceduresHooks.h"
#include "document/Doc.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "print/EnvelopePrinting.h"
#include "print/PrintJob.h"
#include "print/PrintState.h"
#include "print/PrinterMargins.h"
#include "print/TwoSidedPrompt.h"
#include "print/FormSteps.h"
#include "framework/dialogs/DlgButtons.h"
#include "framework/controls/Label.h"
#include "framework/controls/TabControls.h"

namespace realprintingtest {

namespace {

// One marker word a page, big enough for pdftotext to find it alone.
const char* const kMarkers[] = {"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot", "Golf"};

std::string PrintDir() {
    const char* dir = std::getenv("VELMORAN_PRINT_DIR");
    return dir ? dir : "";
}
// The host's path as this program reaches it (Wine's Z: drive is the host's root).
std::string WindowsPath(const std::string& unix) {
    std::string path = "Z:" + unix;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

std::string ReadWholeFile(const std::string& path) {
    std::string s;
    HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return s;
    char buf[4096];
    DWORD n = 0;
    while (ReadFile(f, buf, sizeof buf, &n, nullptr) && n > 0) s.append(buf, n);
    CloseHandle(f);
    return s;
}

bool WriteWholeFile(const std::string& path, const std::string& text) {
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    DWORD n = 0;
    const BOOL ok = WriteFile(f, text.data(), static_cast<DWORD>(text.size()), &n, nullptr);
    CloseHandle(f);
    return ok && n == text.size();
}

// A command of the host, through the shell; its standard output and error. Wine starts host programs without
// handing them our handles or telling their end, so the script writes its output to a file and then a mark
// that it is done, which is waited for (at most a minute).
std::string Host(const std::string& command) {
    static int serial = 0;
    const std::string base = PrintDir() + "/host/" + std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(++serial);
    CreateDirectoryA(WindowsPath(PrintDir() + "/host").c_str(), nullptr);
    const std::string script = "( " + command + " ) >'" + base + ".out' 2>&1\n: >'" + base + ".done'\n";
    if (!WriteWholeFile(WindowsPath(base + ".sh"), script)) return "cannot write " + base + ".sh";
    std::string line = "Z:\\bin\\sh " + base + ".sh";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return "cannot start /bin/sh";
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    for (int i = 0; i < 600 && GetFileAttributesA(WindowsPath(base + ".done").c_str()) == INVALID_FILE_ATTRIBUTES; ++i)
        Sleep(100);
    std::string out = ReadWholeFile(WindowsPath(base + ".out"));
    for (const char* ext : {".sh", ".out", ".done"}) DeleteFileA(WindowsPath(base + ext).c_str());
    return out;
}

std::string OutFolder(const std::string& queue) {
    return PrintDir() + "/out/" + queue;
}

// The PDF files a queue wrote, host paths, in job order.
std::vector<std::string> PdfFiles(const std::string& queue) {
    struct TFile {
        long job;
        std::string path;
    };
    std::vector<TFile> files;
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((WindowsPath(OutFolder(queue)) + "\\*.pdf").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return {};
    do {
        const std::string name = found.cFileName;
        const size_t at = name.find("job_");
        files.push_back({at == std::string::npos ? 0 : std::atol(name.c_str() + at + 4), OutFolder(queue) + "/" + name});
    } while (FindNextFileA(find, &found));
    FindClose(find);
    std::sort(files.begin(), files.end(), [](const TFile& a, const TFile& b) { return a.job < b.job; });
    std::vector<std::string> paths;
    for (const TFile& f : files) paths.push_back(f.path);
    return paths;
}

void EmptyOutFolders() {
    for (const char* queue : {"VelmoranPDF", "VelmoranDuplex"})
        for (const std::string& pdf : PdfFiles(queue)) DeleteFileA(WindowsPath(pdf).c_str());
}

// A PDF cups-pdf is still writing can parse after poppler rebuilds its cross-reference table, with complaints on
// stderr and garbled pages; only a file pdfinfo reads without a word on stderr counts as whole.
const std::string kWholePdfOrUnreadable =
    "e=$(pdfinfo -f 1 -l 9999 \"$f\" 2>&1 >/dev/null) && [ -z \"$e\" ] || { echo unreadable; exit; }; ";

// One PDF as "<width>x<height>: <page 1's markers>|<page 2's>|...", sizes in whole points and given once when all
// pages share them; "unreadable" while pdfinfo cannot read it (cups-pdf is still writing it).
std::string DescribePdf(const std::string& pdf) {
    // A page turned by its /Rotate entry (Ghostscript turns landscape sheets so) counts as a viewer shows it.
    const std::string out = Host("f='" + pdf + "'; " + kWholePdfOrUnreadable +
                                 "pdfinfo -f 1 -l 9999 \"$f\" | awk '/^Page +[0-9]+ size:/ {w[$2] = $4; h[$2] = $6} "
                                 "/^Page +[0-9]+ rot:/ {r[$2] = $4} END {for (n = 1; n in w; n++) "
                                 "print n, (r[n] % 180 ? h[n] : w[n]), (r[n] % 180 ? w[n] : h[n])}' | while read n w h; do "
                                 "printf '%s %.0fx%.0f ' \"$n\" \"$w\" \"$h\"; pdftotext -f \"$n\" -l \"$n\" \"$f\" - 2>/dev/null | "
                                 "tr -s ' \\n\\f\\r\\t' '  '; echo; done");
    if (out.rfind("unreadable", 0) == 0 || out.empty()) return "unreadable";
    std::istringstream lines(out);
    std::string line, sizes, pages;
    bool oneSize = true;
    std::vector<std::string> allSizes;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string number, size, word, markers;
        words >> number >> size;
        while (words >> word)
            for (const char* m : kMarkers)
                if (word == m) markers += (markers.empty() ? "" : " ") + word;
        if (!allSizes.empty() && allSizes.back() != size) oneSize = false;
        allSizes.push_back(size);
        pages += (pages.empty() ? "" : "|") + markers;
    }
    if (allSizes.empty()) return "no pages: " + out;
    if (oneSize) return allSizes.front() + ": " + pages;
    for (size_t i = 0; i < allSizes.size(); ++i) sizes += (i ? "," : "") + allSizes[i];
    return sizes + ": " + pages;
}

// One PDF read cell by cell, each page cut into columns x rows as the sheet's pages lie on it: "<width>x<height>:
// <cells of page 1>|<cells of page 2>|...", a cell given by its markers or "-" when empty, cells row by row. A page
// alone on a sheet is a grid of one cell, so a blank printer page reads "-".
std::string DescribePdfCells(const std::string& pdf, int columns, int rows) {
    const std::string out = Host(
        "f='" + pdf + "'; c=" + std::to_string(columns) + "; r=" + std::to_string(rows) + "; " +
        kWholePdfOrUnreadable +
        "pdfinfo -f 1 -l 9999 \"$f\" | awk '/^Page +[0-9]+ size:/ {w[$2] = $4; h[$2] = $6} "
        "/^Page +[0-9]+ rot:/ {r[$2] = $4} END {for (n = 1; n in w; n++) "
        "printf \"%d %.0f %.0f\\n\", n, (r[n] % 180 ? h[n] : w[n]), (r[n] % 180 ? w[n] : h[n])}' | while read n w h; do "
        "printf '%s %sx%s' \"$n\" \"$w\" \"$h\"; y=0; while [ $y -lt $r ]; do x=0; while [ $x -lt $c ]; do "
        "printf ' #'; pdftotext -f \"$n\" -l \"$n\" -x $((x * w / c)) -y $((y * h / r)) -W $((w / c)) -H $((h / r)) "
        "\"$f\" - 2>/dev/null | tr -s ' \\n\\f\\r\\t#' '   '; x=$((x + 1)); done; y=$((y + 1)); done; echo; done");
    if (out.rfind("unreadable", 0) == 0 || out.empty()) return "unreadable";
    std::istringstream lines(out);
    std::string line, size, sizes, pages;
    bool oneSize = true;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string number, cellText, cells, pageSize;
        fields >> number >> pageSize;
        if (!size.empty() && pageSize != size) oneSize = false;
        size = size.empty() ? pageSize : size;
        sizes += (sizes.empty() ? "" : ",") + pageSize;
        std::getline(fields, cellText, '#');  // what precedes the first cell
        while (std::getline(fields, cellText, '#')) {
            std::istringstream words(cellText);
            std::string word, markers;
            while (words >> word)
                for (const char* m : kMarkers)
                    if (word == m) markers += (markers.empty() ? "" : ",") + word;
            cells += (cells.empty() ? "" : " ") + (markers.empty() ? std::string("-") : markers);
        }
        pages += (pages.empty() ? "" : "|") + cells;
    }
    if (size.empty()) return "no pages: " + out;
    return (oneSize ? size : sizes) + ": " + pages;
}

// The PDFs of a queue once the expected number is there and each reads whole; waits at most two minutes (the
// machine may be loaded; cups-pdf runs Ghostscript on every job).
// With a grid (columns above 0) each PDF is read cell by cell.
std::vector<std::string> WaitForPdfs(const std::string& queue, size_t count, int columns = 0, int rows = 0) {
    std::vector<std::string> described;
    for (int i = 0; i < 1200; ++i) {
        const std::vector<std::string> files = PdfFiles(queue);
        if (files.size() >= count) {
            described.clear();
            for (const std::string& f : files)
                described.push_back(columns > 0 ? DescribePdfCells(f, columns, rows) : DescribePdf(f));
            if (std::none_of(described.begin(), described.end(), [](const std::string& d) { return d == "unreadable"; }))
                return described;
        }
        Sleep(100);
    }
    return described;
}

std::string Joined(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& e : v) s += (s.empty() ? "" : " / ") + e;
    return s;
}

// An RTF document of the given page size with one marker a page.
std::string MarkerDocument(int pages, int width, int height) {
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\paperw" + std::to_string(width) + "\\paperh" +
                      std::to_string(height) + "\\margl1440\\margr1440\\margt1440\\margb1440\\f0\\fs48 ";
    for (int i = 0; i < pages; ++i) rtf += std::string(kMarkers[i]) + (i + 1 < pages ? "\\page " : "\\par}");
    return rtf;
}

std::string FixtureFile(const std::string& name, const std::string& rtf) {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    const std::string path = std::string(temp) + name;
    EXPECT_TRUE(WriteWholeFile(path, rtf)) << path;
    return path;
}

struct TRun {
    int exitCode = -1;
    std::vector<std::string> shown;  // the texts of the windows it showed besides its main window
};

BOOL CALLBACK CollectText(HWND window, LPARAM texts) {
    char text[1024] = {};
    if (GetWindowTextA(window, text, sizeof text) > 0) *reinterpret_cast<std::string*>(texts) += std::string(text) + " ";
    return TRUE;
}

struct TWatch {
    DWORD process;
    TRun* run;
};

// A message box or dialog of the program is read and closed; its main window is left alone.
BOOL CALLBACK CloseShownWindow(HWND window, LPARAM data) {
    auto* w = reinterpret_cast<TWatch*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    RECT r;
    // The main window holds the MDI client; while it closes it has already given its marker back.
    if (process != w->process || !IsWindowVisible(window) || GetPropA(window, kInstanceMarker) ||
        FindWindowExA(window, nullptr, "MDIClient", nullptr) || !GetWindowRect(window, &r) || r.right - r.left < 20 || r.bottom - r.top < 20)
        return TRUE;
    std::string text;
    CollectText(window, reinterpret_cast<LPARAM>(&text));
    EnumChildWindows(window, CollectText, reinterpret_cast<LPARAM>(&text));
    w->run->shown.push_back(text);
    PostMessageA(window, WM_CLOSE, 0, 0);
    return TRUE;
}

// The program itself with the parameters, neither reading nor writing settings, until it ends by itself (at
// most two minutes).
TRun RunProgram(const std::string& params) {
    std::string testsFolder = ProgramFolder();
    testsFolder.pop_back();
    const std::string exe = ExtractFilePath(testsFolder) + "Velmoran.exe";  // the build folder holds both
    std::string cmd = "\"" + exe + "\" " + params;
    TRun run;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return run;
    TWatch watch{pi.dwProcessId, &run};
    int i = 0;
    for (; i < 1200 && WaitForSingleObject(pi.hProcess, 100) == WAIT_TIMEOUT; ++i)
        if (i % 5 == 4) EnumWindows(CloseShownWindow, reinterpret_cast<LPARAM>(&watch));
    if (i == 1200) TerminateProcess(pi.hProcess, 99);
    WaitForSingleObject(pi.hProcess, 5000);
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    run.exitCode = static_cast<int>(code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return run;
}

class RealPrinting : public testing::Test {
protected:
    void SetUp() override {
        if (PrintDir().empty()) GTEST_SKIP() << "no print queues here: ctest -R print_pdf starts them";
        EmptyOutFolders();
    }
};

// Wine lists what the scheduler has; without this nothing below can print.
TEST_F(RealPrinting, WineListsBothQueues) {
    DWORD needed = 0, count = 0;
    EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed + 1);
    ASSERT_TRUE(EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, buffer.data(), needed, &needed,
                              &count));
    std::vector<std::wstring> names;
    const auto* info = reinterpret_cast<const PRINTER_INFO_4W*>(buffer.data());
    for (DWORD i = 0; i < count; ++i) names.push_back(info[i].pPrinterName);
    for (const wchar_t* queue : {L"VelmoranPDF", L"VelmoranDuplex"})
        EXPECT_NE(names.end(), std::find(names.begin(), names.end(), queue))
            << "Wine does not list the queue (is libcups2 installed? WINEDEBUG=+winspool tells more)";
}

// The program started by the shell's printto verb: the file goes to the named printer without a dialog, on
// the document's own paper, and the program quits.
TEST_F(RealPrinting, PrintToSendsTheDocumentToTheNamedPrinterOnItsOwnPaper) {
    struct TCase {
        const char* name;
        int width, height;
        const char* pdf;
    } cases[] = {
        {"letter3.rtf", 12240, 15840, "612x792: Alpha|Bravo|Charlie"},
        {"a4three.rtf", 11906, 16838, "595x842: Alpha|Bravo|Charlie"},
    };
    for (const TCase& c : cases) {
        EmptyOutFolders();
        const std::string file = FixtureFile(c.name, MarkerDocument(3, c.width, c.height));
        const TRun run = RunProgram("-pt \"" + file + "\" VelmoranPDF -dls -dss");
        EXPECT_EQ(0, run.exitCode) << c.name;
        EXPECT_TRUE(run.shown.empty()) << c.name << ": " << Joined(run.shown);
        const std::vector<std::string> pdfs = WaitForPdfs("VelmoranPDF", 1);
        ASSERT_EQ(1u, pdfs.size()) << c.name << ": " << Joined(pdfs);
        EXPECT_EQ(c.pdf, pdfs[0]) << c.name;
    }
}

// A printer the system does not know: the program says so, prints nothing and still quits.
TEST_F(RealPrinting, PrintToAnUnknownPrinterSaysItCannotInitializeItAndQuits) {
    const std::string file = FixtureFile("unknown.rtf", MarkerDocument(2, 12240, 15840));
    const TRun run = RunProgram("-pt \"" + file + "\" NoSuchPrinter -dls -dss");
    EXPECT_EQ(0, run.exitCode);
    ASSERT_EQ(1u, run.shown.size()) << Joined(run.shown);
    EXPECT_NE(std::string::npos, run.shown[0].find(kCannotInitPrinter)) << run.shown[0];
    Sleep(3000);  // a job sent anyway would have its PDF by now
    EXPECT_TRUE(PdfFiles("VelmoranPDF").empty());
    EXPECT_TRUE(PdfFiles("VelmoranDuplex").empty());
}

// Print without the dialog's pause (-p -npd): the real print dialog opens with our template and our hook presses
// its OK at once; the default printer prints every page.
TEST_F(RealPrinting, PrintModeWithoutDialogPrintsOnTheDefaultPrinterThroughTheDialogsOk) {
    const std::string file = FixtureFile("npd.rtf", MarkerDocument(2, 12240, 15840));
    const TRun run = RunProgram("-dls -dss -p -npd \"" + file + "\"");
    EXPECT_EQ(0, run.exitCode);
    EXPECT_TRUE(run.shown.empty()) << Joined(run.shown);
    const std::vector<std::string> pdfs = WaitForPdfs("VelmoranPDF", 1);
    ASSERT_EQ(1u, pdfs.size()) << Joined(pdfs);
    EXPECT_EQ("612x792: Alpha|Bravo", pdfs[0]);
}

// The print command through the program's wiring, with the dialog's answers from the test: what reaches the
// printer, job by job.
struct TJobCase {
    const char* printer;
    const char* pages;
    int32_t copies;
    bool collate;
    int32_t layout;
    bool twoSided;
    std::vector<std::string> pdfs;
    bool booklet = false;
};
const TJobCase* gCase = nullptr;

std::vector<uint8_t> DefaultDevMode(const std::wstring& printer) {
    std::vector<uint8_t> mode;
    HANDLE handle = nullptr;
    if (!OpenPrinterW(const_cast<wchar_t*>(printer.c_str()), &handle, nullptr)) return mode;
    const LONG size = DocumentPropertiesW(nullptr, handle, const_cast<wchar_t*>(printer.c_str()), nullptr, nullptr, 0);
    if (size > 0) {
        mode.resize(static_cast<size_t>(size));
        if (DocumentPropertiesW(nullptr, handle, const_cast<wchar_t*>(printer.c_str()),
                                reinterpret_cast<DEVMODEW*>(mode.data()), nullptr, DM_OUT_BUFFER) != IDOK)
            mode.clear();
    }
    ClosePrinter(handle);
    return mode;
}

// What the print dialog answers when the user picks the case's printer and choices and presses OK.
bool AnswerAsTheDialog(TDoc&, TPrintRequest& request) {
    const std::string narrow = gCase->printer;
    request.printer.assign(narrow.begin(), narrow.end());
    request.devMode = DefaultDevMode(request.printer);
    request.dc = CreateDCW(nullptr, request.printer.c_str(), nullptr,
                           request.devMode.empty() ? nullptr : reinterpret_cast<const DEVMODEW*>(request.devMode.data()));
    request.pages = gCase->pages;
    request.copies = request.copiesTyped = gCase->copies;
    request.collate = gCase->collate;
    request.layoutIndex = gCase->layout;
    request.twoSided = gCase->twoSided;
    request.booklet = gCase->booklet;
    return true;
}

// A window's text, or the text a label drawn by its parent shows.
std::string ControlText(TControl* control) {
    return control->GetCaption();
}

std::vector<std::string> gAsked;
int RecordQuestion(const std::string& text, TMsgKind, uint16_t) {
    gAsked.push_back(text);
    return mrCancel;
}

class RealPrintJob : public RealPrinting {
protected:
    static void SetUpTestSuite() {
        if (!PrintDir().empty()) apptest::StartCommandWiring();
    }
    static void TearDownTestSuite() {
        if (!PrintDir().empty()) RemoveCommandWiring();
    }
    void SetUp() override {
        RealPrinting::SetUp();
        if (IsSkipped()) return;
        InstallSeams();
        file_ = FixtureFile("seven.rtf", MarkerDocument(7, 12240, 15840));
        doc = apptest::ReadBack(file_);
        ASSERT_NE(nullptr, doc);
        doc->SetStateFlag(sfHeadless, false);
        SetActiveDoc(doc.get());
        gAsked.clear();
    }
    void TearDown() override {
        if (IsSkipped()) return;
        SetActiveDoc(nullptr);
        doc.reset();
        RemoveSeams();
    }
    TOptionsScope options_;
    std::string file_;
    std::unique_ptr<TDoc> doc;
};

TEST_F(RealPrintJob, RangesCopiesCollationAndSheetsReachThePrinterAsChosen) {
    // The duplex printer prints both sides itself: answered once, kept in the per-printer list.
    Options().print.prnDuplexInfoEx = "VelmoranDuplex||100";
    const TJobCase cases[] = {
        {"VelmoranPDF", "1, 3 ;5-7", 1, true, 0, false, {"612x792: Alpha|Charlie|Echo|Foxtrot|Golf"}},
        {"VelmoranPDF", "1-3", 2, true, 0, false, {"612x792: Alpha|Bravo|Charlie|Alpha|Bravo|Charlie"}},
        {"VelmoranPDF", "1-3", 2, false, 0, false, {"612x792: Alpha|Alpha|Bravo|Bravo|Charlie|Charlie"}},
        // Two portrait pages a side: a landscape Letter sheet, the pages side by side.
        {"VelmoranPDF", "1-4", 1, true, 1, false, {"792x612: Alpha Bravo|Charlie Delta"}},
        // Collated copies on a printer that prints both sides: a job a copy.
        {"VelmoranDuplex", "1-3", 2, true, 0, true, {"612x792: Alpha|Bravo|Charlie", "612x792: Alpha|Bravo|Charlie"}},
    };
    TSeamScope<TPrintTestHooks> hooks{TPrintTestHooks{AnswerAsTheDialog, nullptr, nullptr}};
    TSeamScope<TAskUserServices> asking{TAskUserServices{RecordQuestion}};
    const TCommandHook print = CommandHook(kCmdPrintDocument);
    ASSERT_NE(nullptr, print);
    for (const TJobCase& c : cases) {
        EmptyOutFolders();
        gCase = &c;
        print(kCmdPrintDocument);
        EXPECT_FALSE(PrintingInProgress());
        EXPECT_TRUE(gAsked.empty()) << c.printer << " " << c.pages << ": " << gAsked.front();
        gAsked.clear();
        const std::vector<std::string> pdfs = WaitForPdfs(c.printer, c.pdfs.size());
        EXPECT_EQ(Joined(c.pdfs), Joined(pdfs)) << c.printer << " " << c.pages << " x" << c.copies;
    }
    gCase = nullptr;
}

// The orders that put pages on sheets: a booklet's spreads, several pages a side, and the two passes of manual
// two-sided printing with their prompts answered OK, each read back cell by cell from the sheets that came out.
TEST_F(RealPrintJob, BookletsPagesPerSideAndManualPassesComeOutInTheirSheetOrder) {
    struct TOrderCase {
        const char* name;
        const char* twoSidedAnswers;  // the printers' stored two-sided options
        int columns, rows;            // how a sheet's pages lie on it
        int prompts;                  // two-sided prompts expected
        TJobCase job;
    };
    const TOrderCase cases[] = {
        // Spreads on landscape sheets, the duplex printer printing both sides in one job: 7-0, 1-6, 5-2, 3-4.
        {"booklet, duplex printer", "VelmoranDuplex||100", 2, 1, 0,
         {"VelmoranDuplex", "", 1, true, 1, true, {"792x612: - Alpha|Bravo -|- Charlie|Delta Echo"}, true}},
        // The same spreads by hand, front side up and face down: the fronts, then the backs from the last down.
        {"booklet, manual passes", "VelmoranPDF||001", 2, 1, 2,
         {"VelmoranPDF", "", 1, true, 1, true, {"792x612: - Alpha|- Charlie", "792x612: Delta Echo|Bravo -"}, true}},
        // One page as a booklet: the right half of the sheet, the front cover, without prompts.
        {"one-page booklet", "VelmoranPDF||001", 2, 1, 0,
         {"VelmoranPDF", "1", 1, true, 1, true, {"792x612: - Alpha"}, true}},
        // Six pages a side on a landscape sheet, three by two: the seventh page alone on the second sheet.
        {"7 pages at 6 a side", "", 3, 2, 0,
         {"VelmoranPDF", "", 1, true, 3, false,
          {"792x612: Alpha Bravo Charlie Delta Echo Foxtrot|Golf - - - - -"}}},
        // One page a sheet by hand: a blank page keeps fronts and backs paired for the odd page count.
        {"manual, reverse side face down", "VelmoranPDF||000", 1, 1, 2,
         {"VelmoranPDF", "1-5", 1, true, 0, true, {"612x792: -|Echo|Charlie|Alpha", "612x792: Delta|Bravo"}}},
        {"manual, front side face down", "VelmoranPDF||001", 1, 1, 2,
         {"VelmoranPDF", "1-5", 1, true, 0, true, {"612x792: Alpha|Charlie|Echo|-", "612x792: Delta|Bravo"}}},
        {"manual, front side face up", "VelmoranPDF||003", 1, 1, 2,
         {"VelmoranPDF", "1-5", 1, true, 0, true, {"612x792: -|Delta|Bravo", "612x792: Echo|Charlie|Alpha"}}},
    };
    TSeamScope<TPrintTestHooks> hooks{TPrintTestHooks{AnswerAsTheDialog, nullptr, nullptr}};
    TSeamScope<TAskUserServices> asking{TAskUserServices{RecordQuestion}};
    const TCommandHook print = CommandHook(kCmdPrintDocument);
    ASSERT_NE(nullptr, print);
    const std::string five = FixtureFile("five.rtf", MarkerDocument(5, 12240, 15840));
    for (const TOrderCase& c : cases) {
        // The booklets print all five pages of a document of five; the others pick from the seven.
        SetActiveDoc(nullptr);
        doc = apptest::ReadBack(c.job.booklet ? five : file_);
        ASSERT_NE(nullptr, doc) << c.name;
        doc->SetStateFlag(sfHeadless, false);
        SetActiveDoc(doc.get());
        EmptyOutFolders();
        Options().print.prnDuplexInfoEx = c.twoSidedAnswers;
        gCase = &c.job;
        std::vector<std::string> prompts;
        {
            using P = TTwoSidePrintFrm;
            auto okay = [&prompts](P& p) {
                const bool second = p.PageCtrl->ActivePage() == p.StepBSheet;
                prompts.push_back(ControlText(second ? p.Step2Lbl : p.Step1Lbl));
                printtest::Click(p.DlgButtons()->Button(dbOK));
            };
            printtest::TFormSteps<P> user({okay, okay, okay});
            print(kCmdPrintDocument);
        }
        EXPECT_FALSE(PrintingInProgress()) << c.name;
        EXPECT_TRUE(gAsked.empty()) << c.name << ": " << (gAsked.empty() ? "" : gAsked.front());
        gAsked.clear();
        EXPECT_EQ(static_cast<size_t>(c.prompts), prompts.size()) << c.name;
        if (c.prompts == 2) {
            // Three sheets for five pages, two sides each; two for a booklet of eight positions.
            const int32_t sheets = c.job.booklet ? 2 : 3;
            EXPECT_EQ(TwoSidedFirstPassText(sheets), prompts[0]) << c.name;
            EXPECT_NE(std::string::npos, prompts[1].find("blank side facing")) << c.name << ": " << prompts[1];
        }
        const std::vector<std::string> pdfs = WaitForPdfs(c.job.printer, c.job.pdfs.size(), c.columns, c.rows);
        EXPECT_EQ(Joined(c.job.pdfs), Joined(pdfs)) << c.name;
    }
    gCase = nullptr;
}

// Each page's text of one PDF, white space run together; empty while pdfinfo cannot read the file whole.
std::vector<std::string> PdfPageTexts(const std::string& pdf) {
    const std::string out = Host("f='" + pdf + "'; " + kWholePdfOrUnreadable +
                                 "n=$(pdfinfo \"$f\" | awk '/^Pages:/ {print $2}'); i=1; while [ $i -le $n ]; do "
                                 "pdftotext -f $i -l $i \"$f\" - 2>/dev/null | tr -s ' \\n\\f\\r\\t' '  '; echo; "
                                 "i=$((i + 1)); done");
    std::vector<std::string> pages;
    if (out.rfind("unreadable", 0) == 0) return pages;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) pages.push_back(line);
    return pages;
}

// The page fields print the pages as they are now, not the results stored when the document had one page: the
// header's page number and count always, the count in the text when "Update fields on print" is on.
TEST_F(RealPrintJob, PageNumbersAndCountsPrintThePagesAsTheyAreNow) {
    const std::string file = FixtureFile(
        "counted.rtf",
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\paperw12240\\paperh15840\\margl1440\\margr1440\\margt1440"
        "\\margb1440{\\header\\f0\\fs24 Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} of {\\field{\\*\\fldinst "
        "NUMPAGES}{\\fldrslt 1}}\\par}\\f0\\fs48 Alpha Total {\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}}\\page "
        "Bravo\\page Charlie\\par}");
    struct TCase {
        bool updateOnPrint;
        const char* total;  // what the text's count prints
    } cases[] = {{true, "Total 3"}, {false, "Total 1"}};
    const TJobCase job{"VelmoranPDF", "", 1, true, 0, false, {}};
    TSeamScope<TPrintTestHooks> hooks{TPrintTestHooks{AnswerAsTheDialog, nullptr, nullptr}};
    TSeamScope<TAskUserServices> asking{TAskUserServices{RecordQuestion}};
    for (const TCase& c : cases) {
        SetActiveDoc(nullptr);
        doc = apptest::ReadBack(file);
        ASSERT_NE(nullptr, doc);
        doc->SetStateFlag(sfHeadless, false);
        SetActiveDoc(doc.get());
        EmptyOutFolders();
        Options().general.flags = c.updateOnPrint ? kUpdateFieldsOnPrint : 0;
        gCase = &job;
        CommandHook(kCmdPrintDocument)(kCmdPrintDocument);
        gCase = nullptr;
        EXPECT_TRUE(gAsked.empty()) << (gAsked.empty() ? "" : gAsked.front());
        ASSERT_EQ(1u, WaitForPdfs("VelmoranPDF", 1).size()) << c.total;
        const std::vector<std::string> pages = PdfPageTexts(PdfFiles("VelmoranPDF")[0]);
        ASSERT_EQ(3u, pages.size()) << c.total << ": " << Joined(pages);
        for (size_t i = 0; i < pages.size(); ++i)
            EXPECT_NE(std::string::npos, pages[i].find("Page " + std::to_string(i + 1) + " of 3")) << pages[i];
        EXPECT_NE(std::string::npos, pages[0].find(c.total)) << pages[0];
    }
}

// An envelope goes out on a sheet of its own size, turned when the envelope is wider than the paper's short side
// (a long-edge feed) or always (a short-edge feed), so the whole envelope prints, its right edge included.
TEST_F(RealPrintJob, AnEnvelopePrintsWholeOnASheetTurnedToHoldIt) {
    const std::string file = FixtureFile(
        "envelope.rtf",
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\paperw13680\\paperh5940\\landscape\\margl0\\margr0\\margt0"
        "\\margb0\\f0\\fs28\\li1368\\sb594 Alpha\\par\\li5472\\sb1800 Bravo\\par\\li0\\sb0\\qr Charlie\\par}");
    doc = apptest::ReadBack(file);
    ASSERT_NE(nullptr, doc);
    doc->SetStateFlag(sfHeadless, false);
    SetActiveDoc(doc.get());
    const TJobCase job{"VelmoranPDF", "", 1, true, 0, false, {}};
    TSeamScope<TPrintTestHooks> hooks{TPrintTestHooks{AnswerAsTheDialog, nullptr, nullptr}};
    TSeamScope<TAskUserServices> asking{TAskUserServices{RecordQuestion}};
    for (int method : {0, 4}) {
        EmptyOutFolders();
        gCase = &job;
        EXPECT_TRUE(PrintEnvelopes(*doc, 0, 0, TEnvelopeFeed{method, false})) << method;
        gCase = nullptr;
        EXPECT_TRUE(gAsked.empty()) << (gAsked.empty() ? "" : gAsked.front());
        EXPECT_FALSE(PrintingInProgress());
        const std::vector<std::string> pdfs = WaitForPdfs("VelmoranPDF", 1, 2, 1);
        // The #10 envelope's own paper, lying down; the word at its right edge printed too.
        EXPECT_EQ("684x297: Alpha,Bravo Charlie", Joined(pdfs)) << method;
    }
}

// Margins inside the printer's unprintable band ask before printing; Cancel sends nothing.
TEST_F(RealPrintJob, AMarginInsideThePrintersBandAsksAndCancelPrintsNothing) {
    const std::string narrow = FixtureFile("narrow.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\paperw12240\\paperh15840"
                                                         "\\margl360\\margr360\\margt360\\margb360\\f0\\fs48 Alpha\\par}");
    doc = apptest::ReadBack(narrow);
    ASSERT_NE(nullptr, doc);
    doc->SetStateFlag(sfHeadless, false);
    SetActiveDoc(doc.get());
    const TJobCase c{"VelmoranDuplex", "", 1, true, 0, false, {}};
    gCase = &c;
    TSeamScope<TPrintTestHooks> hooks{TPrintTestHooks{AnswerAsTheDialog, nullptr, nullptr}};
    TSeamScope<TAskUserServices> asking{TAskUserServices{RecordQuestion}};
    CommandHook(kCmdPrintDocument)(kCmdPrintDocument);
    gCase = nullptr;
    ASSERT_EQ(1u, gAsked.size());
    EXPECT_EQ(0u, gAsked[0].find("The margins of section 1 are set outside")) << gAsked[0];
    EXPECT_FALSE(PrintingInProgress());
    Sleep(3000);
    EXPECT_TRUE(PdfFiles("VelmoranDuplex").empty());
}

// The printable area as the printer's PPD declares it: half an inch on every side of a Letter page.
TEST_F(RealPrinting, TheDefaultPrintersMinimumMarginsAreItsPrintableArea) {
    ASSERT_TRUE(SetDefaultPrinterW(L"VelmoranDuplex"));
    RECT margins{};
    const bool known = DefaultPrinterMinMargins(12240, 15840, false, margins);
    SetDefaultPrinterW(L"VelmoranPDF");
    ASSERT_TRUE(known);
    for (const LONG side : {margins.left, margins.top, margins.right, margins.bottom}) EXPECT_NEAR(720, side, 1);
}

}  // namespace

}  // namespace realprintingtest
