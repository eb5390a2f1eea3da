// Benchmark of the program's start: from its entry to the first paint of the main window with an empty
// document, and its working set once idle. The program measures itself (VELMORAN_STARTUP_REPORT), so Wine's
// own start is left out; it closes itself once it has written the figures. A start varies a lot with the
// machine's load, so several rounds are run and their median and worst printed, each step by its median.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Bench.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"

namespace {

constexpr int kDefaultRounds = 7;

struct TStartFigures {
    double firstPaintMs = -1;
    double paintsDoneMs = -1;  // the paints of the first showing done, before the timers that precede the idle pass
    double cpuMs = -1;  // the process's processor time at the first paint, Wine's own start included; -1 unknown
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
    const int read = std::fscanf(f, "first_paint_ms %lf\nworking_set_kb %llu\npaints_done_ms %lf", &figures.firstPaintMs,
                                 &figures.workingSetKb, &figures.paintsDoneMs);
    // An earlier build (the comparison's) writes no processor time.
    figures.cpuMs = -1;
    if (std::fscanf(f, " cpu_ms %lf", &figures.cpuMs) != 1) figures.cpuMs = -1;
    figures.phases.clear();
    double ms = 0;
    char name[128];
    while (std::fscanf(f, " phase %lf %127[^\n]", &ms, name) == 2) figures.phases.emplace_back(name, ms);
    std::fclose(f);
    DeleteFileA(report.c_str());
    return read == 3;
}

int RoundCount() {
    const char* text = std::getenv("VELMORAN_STARTUP_ROUNDS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? std::min(n, 100) : kDefaultRounds;
}

// One program's rounds: the figure of each, and each step's duration per round in the order the steps first came
// (a step met twice in a round adds up).
struct TProgramRounds {
    std::string exe;
    std::vector<double> totals;
    std::vector<double> paintsDone;
    std::vector<double> cpu;  // only the rounds that reported it
    unsigned long long workingSetKb = 0;
    std::vector<std::string> order;
    std::map<std::string, std::vector<double>> steps;
};

void AddRound(TProgramRounds& rounds, const TStartFigures& figures) {
    rounds.totals.push_back(figures.firstPaintMs);
    rounds.paintsDone.push_back(figures.paintsDoneMs);
    if (figures.cpuMs >= 0) rounds.cpu.push_back(figures.cpuMs);
    rounds.workingSetKb = std::max(rounds.workingSetKb, figures.workingSetKb);
    std::map<std::string, double> thisRound;
    double previous = 0;
    for (const auto& [name, ms] : figures.phases) {
        if (!rounds.steps.count(name) && !thisRound.count(name)) rounds.order.push_back(name);
        thisRound[name] += ms - previous;
        previous = ms;
    }
    for (const std::string& name : rounds.order) {
        std::vector<double>& ms = rounds.steps[name];
        ms.resize(rounds.totals.size() - 1, 0);  // a step first met in this round took nothing in the earlier ones
        ms.push_back(thisRound.count(name) ? thisRound[name] : 0);
    }
}

void PrintRounds(const TProgramRounds& rounds, const char* label) {
    if (rounds.totals.empty()) {
        std::printf("Start-up%s: no round reported (%s)\n", label, rounds.exe.c_str());
        return;
    }
    const double median = Median(rounds.totals);
    const double worst = *std::max_element(rounds.totals.begin(), rounds.totals.end());
    const double best = *std::min_element(rounds.totals.begin(), rounds.totals.end());
    std::printf("Start-up%s: entry to the first paint of the main window, empty document: median %.1f ms, worst "
                "%.1f ms, best %.1f ms (%zu rounds; target 300)\n",
                label, median, worst, best, rounds.totals.size());
    if (!*label) NoteFigure("Start-up: entry to first paint (median)", median);
    std::printf("Start-up%s: entry to the end of the first paints (before the timers that precede the idle pass): "
                "median %.1f ms, worst %.1f ms\n",
                label, Median(rounds.paintsDone), *std::max_element(rounds.paintsDone.begin(), rounds.paintsDone.end()));
    // Against the wall time it tells how much of the start was the program's own work and how much waiting.
    if (!rounds.cpu.empty())
        std::printf("Start-up%s: processor time of the process at the first paint (Wine's start included, 10 ms "
                    "ticks): median %.1f ms, worst %.1f ms\n",
                    label, Median(rounds.cpu), *std::max_element(rounds.cpu.begin(), rounds.cpu.end()));
    std::printf("Start-up%s: working set at idle: %.1f MB\n", label,
                static_cast<double>(rounds.workingSetKb) / 1024.0);
    // Where the time went, step by step: the median and the worst of each step over the rounds.
    double sum = 0;
    for (const std::string& name : rounds.order) {
        std::vector<double> ms = rounds.steps.at(name);
        ms.resize(rounds.totals.size(), 0);
        const double stepMedian = Median(ms);
        sum += stepMedian;
        std::printf("  start-up step %-38s median %7.1f ms  worst %7.1f ms  (sum of medians %.1f)\n", name.c_str(),
                    stepMedian, *std::max_element(ms.begin(), ms.end()), sum);
    }
}

// VELMORAN_STARTUP_COMPARE may name a second program (an earlier build): the two start in turns, round by round,
// so that both meet the same load, and each gets its own table.
void RunStartupBenchmarks() {
    std::string folder = ProgramFolder();  // build/bench/
    folder.pop_back();
    std::vector<TProgramRounds> programs(1);
    programs[0].exe = ExtractFilePath(folder) + "Velmoran.exe";
    if (const char* other = std::getenv("VELMORAN_STARTUP_COMPARE"); other && *other) {
        programs.emplace_back();
        programs[1].exe = other;
    }
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    const std::string report = std::string(temp) + "velmoran-startup-report.txt";
    TStartFigures figures;
    for (const TProgramRounds& program : programs)
        if (!StartOnce(program.exe, report, figures)) {  // warm-up: the file cache and Wine's libraries
            std::printf("Start-up: the program did not report (%s)\n", program.exe.c_str());
            return;
        }
    const int rounds = RoundCount();
    for (int round = 0; round < rounds; ++round)
        for (TProgramRounds& program : programs)
            if (StartOnce(program.exe, report, figures)) AddRound(program, figures);
    PrintRounds(programs[0], "");
    if (programs.size() > 1) {
        std::printf("\n");
        PrintRounds(programs[1], " (compared program)");
    }
}

}  // namespace

VELMORAN_BENCH_GROUP("startup", RunStartupBenchmarks);
