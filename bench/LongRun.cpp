// The long run: `longrun [--rounds N] [group ...] [--after group ...]`.
//
// A program that runs for hours must stay as fast as a fresh one. Each chosen group (by default those that
// open, paginate, type into, paste and save 1,000 pages) runs alone in a fresh process of this executable
// N times; then this process runs every group once (or only those named after --after, to bisect which group
// leaves the state that slows the others), taking a census of the heaps after each, and runs the chosen
// groups N times more. The table gives each figure's median and worst both ways and the ratio of the medians.
#include "LongRun.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Bench.h"
#include "BenchGroups.h"
#include "HeapCensus.h"

namespace {

constexpr char kFigureTag[] = "@figure\t";
constexpr double kRatioGoal = 1.5;

const char* const kDefaultChosen[] = {"rtf",  "doc",        "docx",      "odt",        "write",    "layout",  "edit",
                                      "save", "docwrite",   "docx-write", "html-write", "html-paste", "clipboard"};

struct TSamples {
    std::vector<double> fresh, after;
};

// Figures in the order first seen, with their samples.
struct TFigureTable {
    std::vector<std::string> order;
    std::map<std::string, TSamples> samples;

    TSamples& At(const std::string& name) {
        auto [it, added] = samples.try_emplace(name);
        if (added) order.push_back(name);
        return it->second;
    }
};

double Worst(const std::vector<double>& v) {
    return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
}

// Runs this executable with kFreshFiguresArg and the group, and returns the figures it printed; its other
// output is dropped.
bool RunFresh(const std::string& group, std::vector<TNotedFigure>& figures) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring line = L"\"" + std::wstring(self) + L"\" " + std::wstring(kFreshFiguresArg, kFreshFiguresArg +
                        std::strlen(kFreshFiguresArg)) + L" \"" + std::wstring(group.begin(), group.end()) + L"\"";
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return false;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = writeEnd;
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION pi{};
    const BOOL started = CreateProcessW(self, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    CloseHandle(writeEnd);
    if (!started) {
        CloseHandle(readEnd);
        return false;
    }
    std::string out;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0) out.append(buffer, got);
    CloseHandle(readEnd);
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    size_t at = 0;
    while ((at = out.find(kFigureTag, at)) != std::string::npos) {
        at += std::strlen(kFigureTag);
        const size_t tab = out.find('\t', at);
        if (tab == std::string::npos) break;
        figures.push_back({out.substr(at, tab - at), std::strtod(out.c_str() + tab + 1, nullptr)});
        at = tab;
    }
    return code == 0;
}

int RunFreshFigures(int argc, char** args) {
    for (int i = 1; i < argc; ++i) {
        const std::vector<const TBenchGroup*> groups = FindBenchGroups(args[i]);
        if (groups.empty()) return 2;
        for (const TBenchGroup* g : groups) RunBenchGroup(*g);
    }
    for (const TNotedFigure& f : TakeNotedFigures()) std::printf("%s%s\t%.4f\n", kFigureTag, f.name.c_str(),
                                                                f.milliseconds);
    std::fflush(stdout);
    return 0;
}

void PrintTable(const TFigureTable& table, int rounds) {
    std::printf("\n%-60s %10s %10s %10s %10s %7s\n", "figure (ms; median and worst of rounds)", "fresh", "worst",
                "after all", "worst", "ratio");
    int over = 0;
    for (const std::string& name : table.order) {
        const TSamples& s = table.samples.at(name);
        const double fresh = Median(s.fresh), after = Median(s.after);
        const double ratio = fresh > 0.0 ? after / fresh : 0.0;
        const bool missed = ratio > kRatioGoal;
        over += missed;
        std::printf("%-60.60s %10.3f %10.3f %10.3f %10.3f %6.2f%s\n", name.c_str(), fresh, Worst(s.fresh), after,
                    Worst(s.after), ratio, missed ? " !" : "");
    }
    std::printf("(%d rounds each way; %d of %zu figures above %.1f times their fresh figure)\n", rounds, over,
                table.order.size(), kRatioGoal);
}

void PrintSlowestGroups(std::vector<std::pair<double, std::string>> groupSeconds) {
    constexpr size_t kShown = 10;
    std::sort(groupSeconds.rbegin(), groupSeconds.rend());
    double total = 0.0;
    for (const auto& g : groupSeconds) total += g.first;
    std::printf("\nslowest groups of the run through (%.1f s in all):\n", total);
    for (size_t i = 0; i < std::min(kShown, groupSeconds.size()); ++i)
        std::printf("  %-30s %8.1f s\n", groupSeconds[i].second.c_str(), groupSeconds[i].first);
}

}  // namespace

int RunLongRun(int argc, char** args) {
    if (std::strcmp(args[0], kFreshFiguresArg) == 0) return RunFreshFigures(argc, args);

    int rounds = 5;
    std::vector<std::string> chosen;
    std::vector<const TBenchGroup*> before;
    bool afterList = false, named = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(args[i], "--rounds") == 0 && i + 1 < argc) {
            rounds = std::max(1, std::atoi(args[++i]));
            continue;
        }
        if (std::strcmp(args[i], "--after") == 0) {
            afterList = true;
            continue;
        }
        const std::vector<const TBenchGroup*> groups = FindBenchGroups(args[i]);
        if (groups.empty()) {
            std::printf("no benchmark group \"%s\"\n", args[i]);
            return 2;
        }
        // A name chosen runs every group under it, fresh and again, but is one fresh process.
        if (afterList)
            before.insert(before.end(), groups.begin(), groups.end());
        else
            chosen.push_back(args[i]);
        named = named || !afterList;
    }
    if (!named)
        for (const char* name : kDefaultChosen)
            if (!FindBenchGroups(name).empty()) chosen.push_back(name);
    if (!afterList)
        for (const TBenchGroup& g : BenchGroups())
            if (!g.onlyWhenNamed) before.push_back(&g);

    TFigureTable table;
    std::printf("Long run: %zu chosen groups, %d rounds each in a fresh process\n", chosen.size(), rounds);
    for (int r = 0; r < rounds; ++r) {
        for (const std::string& name : chosen) {
            std::vector<TNotedFigure> figures;
            if (!RunFresh(name.c_str(), figures)) std::printf("  (the fresh run of %s failed)\n", name.c_str());
            for (const TNotedFigure& f : figures) table.At(f.name).fresh.push_back(f.milliseconds);
        }
        std::printf("  (fresh round %d done)\n", r + 1);
        std::fflush(stdout);
    }

    std::vector<std::pair<std::string, THeapCensus>> censuses;
    const auto census = [&](const std::string& label) {
        censuses.emplace_back(label, TakeHeapCensus());
        PrintHeapCensus(("heap after " + label).c_str(), censuses.back().second);
    };
    census("start");
    // A group's wall time shows a stall that no figure does: time spent outside the timed parts, such as a
    // dialog's hide waiting on the display.
    std::vector<std::pair<double, std::string>> groupSeconds;
    for (const TBenchGroup* g : before) {
        const ULONGLONG start = GetTickCount64();
        RunBenchGroup(*g);
        groupSeconds.emplace_back(static_cast<double>(GetTickCount64() - start) / 1000.0, g->name);
        std::printf("  (%s took %.1f s)\n", g->name, groupSeconds.back().first);
        census(g->name);
    }
    TakeNotedFigures();
    for (int r = 0; r < rounds; ++r) {
        for (const std::string& name : chosen)
            for (const TBenchGroup* g : FindBenchGroups(name)) RunBenchGroup(*g);
        for (const TNotedFigure& f : TakeNotedFigures()) table.At(f.name).after.push_back(f.milliseconds);
        census("chosen again, round " + std::to_string(r + 1));
    }

    std::printf("\n");
    PrintHeapCensusHeader();
    for (const auto& [label, census] : censuses) PrintHeapCensus(label.c_str(), census);
    PrintTable(table, rounds);
    PrintSlowestGroups(groupSeconds);
    return 0;
}

