// The driver of the mutation campaign (scripts/mutation-campaign.py): every file of a list is opened through the
// open frame with detection, paginated and counted, as a user's open would. One line per file tells how it went;
// with VELMORAN_OPEN_TEXT naming a folder, the main text of each opened file is left there as <index>.txt for the
// corpus check (scripts/check-corpus.py) to compare with another program's reading; a watchdog ends the process on a file that runs too long or grows past the memory limit, and an unhandled fault
// is reported before the process ends, so the script can record it and go on with the next file.
#include <windows.h>
#include <psapi.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Bench.h"
#include "BenchHelpers.h"
#include "document/Doc.h"
#include "document/statistics/DocStatistics.h"
#include "document/words/Words.h"
#include "formats/DocDialogs.h"
#include "formats/DocFormat.h"
#include "formats/DocOpen.h"
#include "formats/FormatsEngine.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/Seam.h"
#include "layout/LayoutEngine.h"
#include "layout/pagination/Pagination.h"

namespace {

std::atomic<int> gCurrent{-1};
std::atomic<ULONGLONG> gStartedAt{0};
std::atomic<size_t> gPeak{0};
std::atomic<bool> gStop{false};

size_t PrivateBytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    return counters.PagefileUsage;
}

int64_t EnvNumber(const char* name, int64_t fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoll(v) : fallback;
}

// The outcome line is the last thing a dying process writes: the script reads "<kind> <index>".
[[noreturn]] void EndWith(const char* kind, unsigned code) {
    std::printf("%s %d\n", kind, gCurrent.load());
    std::fflush(stdout);
    TerminateProcess(GetCurrentProcess(), code);
    std::abort();
}

LONG WINAPI OnFault(EXCEPTION_POINTERS* info) {
    std::printf("fault-code %08lx\n", info && info->ExceptionRecord ? info->ExceptionRecord->ExceptionCode : 0ul);
    EndWith("crash", 2);
}

void OnAbort(int) {
    EndWith("abort", 3);
}

void Watch(int64_t seconds, size_t limit) {
    while (!gStop) {
        Sleep(10);
        const size_t now = PrivateBytes();
        if (now > gPeak) gPeak = now;
        if (gCurrent < 0) continue;
        if (now > limit) EndWith("over", 4);
        if (GetTickCount64() - gStartedAt > static_cast<ULONGLONG>(seconds) * 1000) EndWith("hang", 5);
    }
}

std::atomic<int> gMessages{0};

// Every question is cancelled and counted: a refusal the user is never told of is a silent loss.
int AnswerFirst(const std::string&, TMsgKind, uint16_t) {
    ++gMessages;
    return mrCancel;
}

// An encrypted file asks for its password: the question is the user's word on it, and Cancel is answered.
bool CancelPassword(const std::string&, std::string&) {
    ++gMessages;
    return false;
}

// Opens, paginates and counts one file; the counted scanning and the pages tell of the work done. The main text
// goes to textFolder when one is named.
void RunOne(int index, const std::string& path, const std::string& textFolder) {
    std::printf("open %d %s\n", index, path.c_str());
    std::fflush(stdout);
    gPeak = PrivateBytes();
    gStartedAt = GetTickCount64();
    gCurrent = index;
    const int64_t scans = TextScanCount();
    gMessages = 0;
    bool ok = false;
    int32_t pars = 0, pages = 0, words = 0, format = -1;
    {
        TDoc doc(true);
        doc.ViewMode = vmPageLayout;
        TDocOpeningOptions options;
        options.FileName = path;
        options.FormatId = kFormatDetect;
        ok = doc.Open(options);
        doc.CloseFile();
        format = doc.FormatId;
        if (ok) {
            doc.RebuildSectionIndex();
            doc.UpdateSectionPixelMetrics();
            doc.PaginateToEnd();
            TStatisticsRec stats{};
            doc.CollectStatistics(false, stats);
            pages = stats.Pages;
            words = stats.Words;
            if (!textFolder.empty()) SaveMainText(doc, textFolder + std::to_string(index) + ".txt");
        }
        pars = doc.GetParCount();
    }
    const ULONGLONG ms = GetTickCount64() - gStartedAt;
    gCurrent = -1;
    std::printf("done %d ok=%d format=%d messages=%d pars=%d pages=%d words=%d scans=%lld ms=%llu peakMB=%zu\n", index,
                ok ? 1 : 0, format, gMessages.load(), pars, pages, words,
                static_cast<long long>(TextScanCount() - scans), ms, gPeak.load() >> 20);
    std::fflush(stdout);
}

// VELMORAN_OPEN_LIST names the list (one path a line); VELMORAN_OPEN_FROM the first index to run (after a
// process that ended on a file); VELMORAN_OPEN_SECONDS and VELMORAN_OPEN_MB the limits of one file.
void RunOpenFiles() {
    const char* list = std::getenv("VELMORAN_OPEN_LIST");
    if (!list) {
        std::printf("VELMORAN_OPEN_LIST names no list\n");
        return;
    }
    std::vector<std::string> paths;
    std::ifstream in(list);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) paths.push_back(line);
    }
    SetUnhandledExceptionFilter(OnFault);
    std::signal(SIGABRT, OnAbort);
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    InitLayoutEngine();
    InitFormatsEngine();
    InstallPaginationServices();
    Install<TAskUserServices>({AnswerFirst});
    TDocDialogServices dialogs;
    dialogs.askOpenPassword = CancelPassword;
    Install<TDocDialogServices>(dialogs);
    std::thread watchdog(Watch, EnvNumber("VELMORAN_OPEN_SECONDS", 60),
                         static_cast<size_t>(EnvNumber("VELMORAN_OPEN_MB", 2048)) << 20);
    const std::string textFolder = FolderFromEnv("VELMORAN_OPEN_TEXT");
    for (size_t i = static_cast<size_t>(EnvNumber("VELMORAN_OPEN_FROM", 0)); i < paths.size(); ++i)
        RunOne(static_cast<int>(i), paths[i], textFolder);
    gStop = true;
    watchdog.join();
    std::printf("finished\n");
}

}  // namespace

static TBenchRegistration gOpenFiles("open-files", RunOpenFiles, true);
