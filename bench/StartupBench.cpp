// Benchmark of the program's start: from its entry to the first paint of the main window with an empty
// document, and its working set once idle. The program measures itself (VELMORAN_STARTUP_REPORT), so Wine's
// own start is left out; it closes itself once it has written the figures.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "Bench.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"

namespace {

struct TStartFigures {
    double firstPaintMs = -1;
    unsigned long long workingSetKb = 0;
    std::vector<std::pair<std::string, double>> phases;  // each step's end, in ms since the entry
};

// One start with settings neither read nor written, so every round starts the same.
bool StartOnce(const std::string& exe, const std::string& report, TStartFigures& figures) {
    DeleteFileA(report.c_str());
    SetEnvironmentVariableA("VELMORAN_STARTUP_REPORT", report.c_str());
    std::string cmd = "\"" + exe + "\" -dls -dss";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    const BOOL started = CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    SetEnvironmentVariableA("VELMORAN_STARTUP_REPORT", nullptr);
    if (!started) return false;
    if (WaitForSingleObject(pi.hProcess, 60000) == WAIT_TIMEOUT) TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    FILE* f = std::fopen(report.c_str(), "r");
    if (!f) return false;
    const int read =
        std::fscanf(f, "first_paint_ms %lf\nworking_set_kb %llu", &figures.firstPaintMs, &figures.workingSetKb);
    figures.phases.clear();
    double ms = 0;
    char name[128];
    while (std::fscanf(f, " phase %lf %127[^\n]", &ms, name) == 2) figures.phases.emplace_back(name, ms);
    std::fclose(f);
    DeleteFileA(report.c_str());
    return read == 2;
}

void RunStartupBenchmarks() {
    std::string folder = ProgramFolder();  // build/bench/
    folder.pop_back();
    const std::string exe = ExtractFilePath(folder) + "Velmoran.exe";
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    const std::string report = std::string(temp) + "velmoran-startup-report.txt";
    TStartFigures best;
    TStartFigures figures;
    if (!StartOnce(exe, report, figures)) {  // warm-up: the file cache and Wine's libraries
        std::printf("Start-up: the program did not report (%s)\n", exe.c_str());
        return;
    }
    for (int round = 0; round < 3; ++round) {
        if (!StartOnce(exe, report, figures)) continue;
        const unsigned long long workingSetKb = std::max(best.workingSetKb, figures.workingSetKb);
        if (best.firstPaintMs < 0 || figures.firstPaintMs < best.firstPaintMs) best = figures;
        best.workingSetKb = workingSetKb;
    }
    std::printf("Start-up: entry to the first paint of the main window, empty document: %.1f ms (target 300)\n",
                best.firstPaintMs);
    std::printf("Start-up: working set at idle: %.1f MB\n", static_cast<double>(best.workingSetKb) / 1024.0);
    // Where the best round's time went, step by step.
    double previous = 0;
    for (const auto& [name, ms] : best.phases) {
        std::printf("  start-up step %-24s %7.1f ms (at %.1f)\n", name.c_str(), ms - previous, ms);
        previous = ms;
    }
}

}  // namespace

VELMORAN_BENCH_GROUP("startup", RunStartupBenchmarks);
