/*
 * Gives the benchmarks their clocks, memory figures and ready documents. Seconds is the wall
 * clock, while the Ms functions report processor or scheduler time. PeakHeapOfOpenMb,
 * PrintOpenedOnce and the BenchOpenAndPaginate that takes bytes all read their document through
 * OpenFromMemory, so a change there moves all their figures. TBenchProgram and TQuietBenchView
 * alter shared program state when constructed and undo it when destroyed, so their lifetimes must
 * nest.
 */
#include "BenchHelpers.h"

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Bench.h"

#include "app/DocDispatcher.h"
#include "app/DocumentsBridge.h"
#include "app/MainForm.h"
#include "app/OptionsHolder.h"
#include "app/ProgramServices.h"
#include "app/Startup.h"
#include "commands/state/CommandContext.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "formats/DocFormat.h"
#include "formats/DocOpen.h"
#include "formats/DocSave.h"
#include "foundation/OptionsScope.h"
#include "foundation/strings/CodePages.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "foundation/runtime/Heap.h"
#include "foundation/runtime/Memory.h"
#include "foundation/settings/Options.h"
#include "foundation/settings/Settings.h"
#include "framework/FrameworkSettings.h"
#include "framework/application/App.h"
#include "layout/view/DocView.h"
#include "layout/pagination/Pagination.h"

namespace {

double FileTimeMs(FILETIME f) {
    // A FILETIME counts units of 100 nanoseconds, 10,000 to the millisecond: a low half of
    // 25,000,000 with a high half of 0 gives 2,500 ms. The high half is widened before the shift,
    // because shifting a 32-bit value by 32 is undefined.
    return static_cast<double>(static_cast<uint64_t>(f.dwHighDateTime) << 32 | f.dwLowDateTime) / 1e4;
}

}  // namespace

// Kernel and user time of the calling thread alone, so time spent blocked or waiting for a
// processor does not count. The creation and exit times are fetched only because the call requires
// somewhere to put them.
double ThreadCpuMs() {
    FILETIME created, ended, kernel, user;
    GetThreadTimes(GetCurrentThread(), &created, &ended, &kernel, &user);
    return FileTimeMs(kernel) + FileTimeMs(user);
}

// Sums over all threads of the process, so with several busy threads it can grow faster than the
// wall clock.
double ProcessCpuMs() {
    FILETIME created, ended, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
    return FileTimeMs(kernel) + FileTimeMs(user);
}

namespace {

// A scheduler counters file's two first numbers, in milliseconds.
bool ReadSchedStat(HANDLE file, double& runMs, double& waitMs) {
    char text[128];
    DWORD got = 0;
    // The zeroed offset makes each read start at the beginning of the file. Without it a second
    // read through the same handle would go on from where the last one stopped, and the handle is
    // kept for repeated reads.
    OVERLAPPED at{};
    if (!ReadFile(file, text, sizeof text - 1, &got, &at) || got == 0) return false;
    text[got] = 0;
    unsigned long long run = 0, wait = 0;
    if (std::sscanf(text, "%llu %llu", &run, &wait) != 2) return false;
    // The counters are in nanoseconds: 2500000 becomes 2.5 ms. The outputs are set only once both
    // numbers have parsed, so a failed read leaves them untouched.
    runMs = static_cast<double>(run) / 1e6;
    waitMs = static_cast<double>(wait) / 1e6;
    return true;
}

// Reads at most the given number of bytes in one call and cuts off the rest. A file that can't be
// opened or read gives the same empty string as an empty one. Embedded zero bytes are kept, which
// matters for cmdline and environ, where they separate the entries.
std::string ReadSmallFile(const std::string& path, size_t most = 256) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string text(most, '\0');
    DWORD got = 0;
    const bool ok = ReadFile(file, text.data(), static_cast<DWORD>(most), &got, nullptr) != 0;
    CloseHandle(file);
    text.resize(ok ? got : 0);
    return text;
}

bool ContainsNoCase(const std::string& text, const std::string& part) {
    auto lower = [](std::string s) {
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which a plain char above 127 can be.
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    return !part.empty() && lower(text).find(lower(part)) != std::string::npos;
}

// The calling thread's counters file. Wine's server opens files, so /proc/thread-self would name one of its
// threads: the benchmark's threads are looked through instead, and the one whose time grows by a spin of the
// calling thread's is taken.
HANDLE OpenOwnSchedStat() {
    struct TTask {
        std::string path;
        double run = 0;
    };
    std::vector<TTask> tasks;
    // Other benchmark processes may run beside this one, each in a Wine prefix of its own.
    char value[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableA("WINEPREFIX", value, sizeof value);
    // The call returns the needed size when the buffer is too small, so a length outside the
    // buffer counts as no value. An empty prefix turns off the environ test below.
    const std::string prefix = length > 0 && length < sizeof value ? std::string("WINEPREFIX=") + value : std::string();
    // A Wine process's command line names its program as Windows does.
    char module[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, module, sizeof module);
    std::string exe = module;
    // With no separator in the path, npos + 1 wraps to 0 and the whole name is kept.
    exe = exe.substr(exe.find_last_of("\\/") + 1);
    WIN32_FIND_DATAA found;
    HANDLE processes = FindFirstFileA("Z:\\proc\\*", &found);
    if (processes == INVALID_HANDLE_VALUE) return INVALID_HANDLE_VALUE;
    do {
        // Process entries are named by their number; this skips ".", ".." and named entries such
        // as "self".
        if (found.cFileName[0] < '1' || found.cFileName[0] > '9') continue;
        const std::string process = std::string("Z:\\proc\\") + found.cFileName;
        if (!ContainsNoCase(ReadSmallFile(process + "\\cmdline", 4096), exe)) continue;
        if (!prefix.empty() && ReadSmallFile(process + "\\environ", 65536).find(prefix) == std::string::npos) continue;
        WIN32_FIND_DATAA task;
        HANDLE threads = FindFirstFileA((process + "\\task\\*").c_str(), &task);
        // The process may have ended since it was listed. In a do-while loop, continue still
        // evaluates the condition, so the search moves on to the next process.
        if (threads == INVALID_HANDLE_VALUE) continue;
        do {
            if (task.cFileName[0] >= '1' && task.cFileName[0] <= '9')
                tasks.push_back(TTask{process + "\\task\\" + task.cFileName + "\\schedstat"});
        } while (FindNextFileA(threads, &task));
        FindClose(threads);
    } while (FindNextFileA(processes, &found));
    FindClose(processes);
    auto read = [](const std::string& path, double& run) {
        double wait = 0;
        HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        const bool ok = ReadSchedStat(file, run, wait);
        CloseHandle(file);
        return ok;
    };
    // First readings, taken before the spin; the second readings are compared with them.
    for (TTask& t : tasks) read(t.path, t.run);
    constexpr double kSpinMs = 60;
    const double t0 = Seconds();
    // The loop must burn processor time. A sleep would leave the calling thread's run time
    // unchanged, and nothing would tell it apart.
    while ((Seconds() - t0) * 1e3 < kSpinMs) {
    }
    // On a loaded machine the spin gets only part of a processor: the thread that grew most is taken when it grew
    // by a good part of the spin and no other grew half as much.
    const TTask* best = nullptr;
    double most = 0, second = 0;
    for (TTask& t : tasks) {
        double now = 0;
        if (!read(t.path, now)) continue;
        const double grew = now - t.run;
        // Keeps the two largest growths. For 10, 55 and 20 ms, 55 pushes 10 down to second, then
        // 20 replaces it, leaving 55 and 20.
        if (grew > most) {
            second = most;
            most = grew;
            best = &t;
        } else if (grew > second) {
            second = grew;
        }
    }
    // With a 60 ms spin the winner needs at least 18 ms, and the runner-up may have at most half
    // the winner's growth. 55 against 20 passes, 55 against 30 is refused as ambiguous.
    if (!best || most < kSpinMs * 0.3 || second > most * 0.5) return INVALID_HANDLE_VALUE;
    return CreateFileA(best->path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       0, nullptr);
}

}  // namespace

bool ThreadSchedMs(double& runMs, double& waitMs) {
    // The search, spin included, runs once per thread, on its first call, and a failure is
    // remembered rather than retried. A first call inside a timed stretch would add the search to
    // the measurement.
    thread_local HANDLE file = OpenOwnSchedStat();
    return file != INVALID_HANDLE_VALUE && ReadSchedStat(file, runMs, waitMs);
}

// The counter's origin is arbitrary, so only differences between two calls mean anything. The
// frequency is fixed while the system runs and is asked for once.
double Seconds() {
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / frequency;
}

// Answers the same client size for any document, so layouts that depend on the window are
// comparable between runs.
bool BenchClient(TDoc&, bool, int32_t& width, int32_t& height) {
    width = kBenchClientWidth;
    height = kBenchClientHeight;
    return true;
}

TBenchProgram::TBenchProgram() : options_(std::make_unique<TOptionsScope>()), folder_(CreateTempSubfolder()) {
    // The name is appended without a separator, so the temporary folder's path has to end in a
    // backslash.
    SetTemplatesFolderForTest(folder_ + "Templates\\");
    // Without the clipboard's and the writing tools' managers, as every figure so far was taken; the drop
    // benchmark makes the clipboard's manager itself.
    form_ = StartProgramServices({.clipboardManager = false, .writingTools = false});
    // The options are read through a storage object that has just been constructed and had nothing
    // put into it here.
    TOptionsHolder holder;
    TFrameworkSettings framework;
    TSettingsStorage none;
    holder.ReadOptions(Options(), framework, none);
}

// The documents go first, while the services are still running. The templates folder setting is
// cleared before the folder it points into is deleted.
TBenchProgram::~TBenchProgram() {
    RemoveAllDocuments();
    StopProgramServices();
    FreeSharedServices();
    SetTemplatesFolderForTest({});
    DeleteFolderTree(folder_);
    InvalidateCommandContext();
}

double Megabytes(int64_t bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// A word is an unbroken run of characters whose class is above the space. The flag starts afresh
// in each paragraph, so a word never continues from one into the next.
long CountWords(const TDoc& doc) {
    long words = 0;
    for (int32_t i = 0; i < doc.GetParCount(); ++i) {
        const TPar* par = doc.GetPar(i);
        bool inWord = false;
        for (int32_t c = 0; c < par->GetCharCount(); ++c) {
            const bool letter = par->GetCharClass(c) > ' ';
            if (letter && !inWord) ++words;
            inWord = letter;
        }
    }
    return words;
}

// The input bytes are allocated before the base is taken and so are not counted. The peak survives
// the freeing of the document at the end of the block, and a failed open still reports what it
// reached.
double PeakHeapOfOpenMb(const std::string& bytes) {
    const int64_t base = HeapAllocatedBytes();
    ResetHeapPeak();
    {
        std::unique_ptr<TDoc> doc = OpenFromMemory(bytes);
        gBenchSink = static_cast<uintptr_t>(doc ? doc->GetParCount() : 0);
    }
    return Megabytes(HeapPeakBytes() - base);
}

// The peak covers the life of the process and never falls, so it includes whatever ran before this
// call.
void PrintPeakWorkingSet() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    std::printf("  (peak working set of the process so far: %.1f MB)\n",
                Megabytes(static_cast<int64_t>(counters.PeakWorkingSetSize)));
}

// The previous contents of the buffer are dropped even when saving fails. Save reports success as
// 0.
bool SaveToMemory(TDoc& doc, int32_t formatId, TMemory& out) {
    out.Clear();
    TDocSavingOptions options;
    options.FormatId = formatId;
    options.Target = 1;
    options.Memory = &out;
    doc.GetMainTextRange(options.Range);
    return doc.Save(options) == 0;
}

// The options point into the caller's string, which must stay alive and unchanged while Open runs.
// Its length has to fit a signed 32-bit integer. A failed open frees the document and gives null.
std::unique_ptr<TDoc> OpenFromMemory(const std::string& bytes) {
    auto doc = std::make_unique<TDoc>(true);
    TDocOpeningOptions options;
    options.Source = 1;
    options.FormatId = kFormatDetect;
    options.Memory = reinterpret_cast<const uint8_t*>(bytes.data());
    options.MemoryLength = static_cast<int32_t>(bytes.size());
    if (!doc->Open(options)) return nullptr;
    return doc;
}

bool PrintOpenedOnce(const std::string& bytes) {
    // Taken before the document exists, so the difference printed below is what the opened
    // document holds, without the input bytes.
    const int64_t heapBefore = HeapAllocatedBytes();
    std::unique_ptr<TDoc> once = OpenFromMemory(bytes);
    if (!once) {
        std::printf("  (opening failed)\n");
        return false;
    }
    std::printf("  (read: %d paragraphs, %d table rows, %ld words; the document takes %.1f MB on the heap)\n",
                once->GetParCount(), once->TableRows.Count(), CountWords(*once),
                Megabytes(HeapAllocatedBytes() - heapBefore));
    return true;
}

int32_t BenchOpenAndPaginate(const char* name, long ops, const std::function<std::unique_ptr<TDoc>()>& open) {
    int32_t pages = 0;
    // Opening, paginating and freeing the document all fall within the timed body. If opening
    // fails the round does no more, and the page count stays as the previous round left it, or 0.
    Bench(name, ops, [&] {
        std::unique_ptr<TDoc> doc = open();
        if (!doc) return;
        doc->PaginateToEnd();
        pages = doc->GetPageCount();
        gBenchSink = static_cast<uintptr_t>(pages);
    });
    return pages;
}

void BenchOpenAndPaginate(const char* name, const std::string& bytes) {
    // The benchmark runs while the arguments are evaluated, so its own line is printed before the
    // page count.
    std::printf("  (%d pages)\n", BenchOpenAndPaginate(name, 1, [&] { return OpenFromMemory(bytes); }));
}

// Unlike BenchOpenAndPaginate, this opens a fresh document outside the timed stretch each round,
// so that pagination starts from nothing. A failed open in any round returns 0 without printing or
// noting a figure.
int32_t BenchPaginateOnly(const char* name, const std::function<std::unique_ptr<TDoc>()>& open) {
    double best = 1e30;
    int32_t pages = 0;
    for (int round = 0; round < 4; ++round) {  // the first warms up
        std::unique_ptr<TDoc> doc = open();
        if (!doc) return 0;
        const double t0 = Seconds();
        doc->PaginateToEnd();
        const double t = Seconds() - t0;
        pages = doc->GetPageCount();
        if (round > 0) best = std::min(best, t);
    }
    // The pages are the operations: 200 pages in 0.5 s print as 500.0 ms and 2,500,000 ns/op. The
    // maximum with 1 avoids dividing by zero pages.
    std::printf("%-52s %10ld ops %9.1f ms %10.2f ns/op\n", name, static_cast<long>(pages), best * 1e3,
                best * 1e9 / std::max(pages, 1));
    std::fflush(stdout);
    NoteFigure(name, best * 1e3);
    return pages;
}

void ScrollViewToPage(TDoc& doc, int32_t index) {
    RECT r;
    doc.GetPageRect(index, r);
    doc.View().ScrollX = 0;
    // Stops one page gap short of the page's top edge, so the gap above the page is at the top of
    // the view.
    doc.View().ScrollY = r.top - kPageGap;
}

std::string FolderFromEnv(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return {};
    std::string dir = value[0] == '/' ? std::string("Z:") + value : std::string(value);
    for (char& c : dir)
        if (c == '/') c = '\\';
    if (dir.back() != '\\') dir += '\\';
    return dir;
}

void SaveMainText(TDoc& doc, const std::string& path) {
    std::wstring text;
    const int32_t last = doc.GetStoryLastPar(stMain);
    for (int32_t i = 0; i <= last && i < doc.GetParCount(); ++i) {
        TPar* par = doc.GetPar(i);
        // The wide text is refreshed before it is read in the next line.
        par->UpdateWideText();
        text += par->GetWideText();
        text += L'\n';
    }
    SaveStringToFile(path, WideToUtf8(text));
}

TQuietBenchView::TQuietBenchView()
    : savedView_(Answers<TLayoutWindowServices>()), savedLayout_(Answers<TModelLayoutServices>()) {
    // Only one entry in each table is replaced on a copy; the others keep the saved answers.
    TLayoutWindowServices view = savedView_;
    view.clientSize = BenchClient;
    Install<TLayoutWindowServices>(view);
    TModelLayoutServices quiet = savedLayout_;
    quiet.paint = nullptr;
    Install<TModelLayoutServices>(quiet);
}

// The saved tables go back in the reverse order of their installation.
TQuietBenchView::~TQuietBenchView() {
    Install<TModelLayoutServices>(savedLayout_);
    Install<TLayoutWindowServices>(savedView_);
}

// Whole paragraphs are appended until the size reaches 1 MiB, so the text ends slightly above it
// and is the same on every call.
std::string MegabyteOfRtf() {
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 ";
    const std::string paragraph =
        "The harbour lantern burned all night while the river carried letters down to the orchard, and "
        "{\\b the morning} found the garden quiet, the weather kind and the distance to the sea shorter than it "
        "had seemed at midnight when everyone remembered what the old road once looked like.\\par\n";
    while (rtf.size() < 1024 * 1024) rtf += paragraph;
    return rtf + "}";
}

long CountChars(const TDoc& doc) {
    long chars = 0;
    for (int32_t i = 0; i < doc.GetParCount(); ++i) chars += doc.GetPar(i)->GetCharCount();
    return chars;
}

// Writes the low byte first and drops anything above 16 bits. The string grows with zeros when
// needed: 0x1234 at 4 in an empty string gives six bytes, the last two 0x34 and 0x12.
void Put16(std::string& bytes, size_t at, uint32_t v) {
    if (bytes.size() < at + 2) bytes.resize(at + 2, '\0');
    bytes[at] = static_cast<char>(v);
    bytes[at + 1] = static_cast<char>(v >> 8);
}

// The low half goes first, so 0x12345678 is stored as 78 56 34 12.
void Put32(std::string& bytes, size_t at, uint32_t v) {
    Put16(bytes, at, v & 0xFFFF);
    Put16(bytes, at + 2, v >> 16);
}

// The callback must return a new form, which is deleted here. The time covers making it and
// painting it with all its children at once; the first of the six rounds only warms up.
double BestOfRounds(const std::function<TForm*()>& round, TApp& app) {
    double best = 1e9;
    for (int i = 0; i < 6; ++i) {
        TForm* form = nullptr;
        const double ms = TimeOnce([&] {
            form = round();
            RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        });
        if (i > 0) best = std::min(best, ms);
        delete form;
        // Handles messages left over from the deleted form, so that they don't fall into the next
        // round's time.
        app.ProcessMessages();
    }
    return best;
}
