// The benchmark executable: runs every registered group and prints ns per operation.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "Bench.h"
#include "BenchHelpers.h"
#include "BenchGroups.h"
#include "LongRun.h"
#include "foundation/runtime/Startup.h"

volatile uintptr_t gBenchSink;

namespace {

std::vector<TBenchGroup>& Groups() {
    static std::vector<TBenchGroup> groups;
    return groups;
}

std::vector<TNotedFigure>& Noted() {
    static std::vector<TNotedFigure> noted;
    return noted;
}

}  // namespace

TBenchRegistration::TBenchRegistration(const char* group, void (*run)(), bool onlyWhenNamed) {
    Groups().push_back({group, run, onlyWhenNamed});
}

const std::vector<TBenchGroup>& BenchGroups() {
    return Groups();
}

std::vector<const TBenchGroup*> FindBenchGroups(const std::string& name) {
    std::vector<const TBenchGroup*> found;
    for (const TBenchGroup& g : Groups())
        if (name == g.name) found.push_back(&g);
    return found;
}

void RunBenchGroup(const TBenchGroup& group) {
    std::printf("\n[%s]\n", group.name);
    std::fflush(stdout);
    group.run();
}

double Median(std::vector<double> rounds) {
    if (rounds.empty()) return 0.0;
    std::sort(rounds.begin(), rounds.end());
    const size_t n = rounds.size();
    return n % 2 ? rounds[n / 2] : (rounds[n / 2 - 1] + rounds[n / 2]) / 2.0;
}

void NoteFigure(const char* name, double milliseconds) {
    Noted().push_back({name, milliseconds});
}

std::vector<TNotedFigure> TakeNotedFigures() {
    std::vector<TNotedFigure> out;
    out.swap(Noted());
    std::map<std::string, int> seen;
    for (TNotedFigure& f : out)
        if (int n = ++seen[f.name]; n > 1) f.name += " #" + std::to_string(n);
    return out;
}

double Bench(const char* name, long ops, const std::function<void()>& body) {
    body();  // warm up once
    double best = 1e30;
    for (int round = 0; round < 3; ++round) {
        double t0 = Seconds();
        body();
        best = std::min(best, Seconds() - t0);
    }
    std::printf("%-52s %10ld ops %9.1f ms %10.2f ns/op\n", name, ops, best * 1e3, best * 1e9 / ops);
    std::fflush(stdout);
    NoteFigure(name, best * 1e3);
    return best;
}

// With arguments, only the named groups run; "longrun" runs the long-run comparison (LongRun.cpp).
int main(int argc, char** argv) {
    InitFoundation();
    int result = 0;
    if (argc >= 2 && (std::strcmp(argv[1], "longrun") == 0 || std::strcmp(argv[1], kFreshFiguresArg) == 0)) {
        result = RunLongRun(argc - 1, argv + 1);
    } else {
        std::printf("Velmoran benchmarks (best of 3)\n");
        for (const TBenchGroup& g : Groups()) {
            bool wanted = argc < 2 && !g.onlyWhenNamed;
            for (int i = 1; i < argc; ++i) wanted = wanted || std::strcmp(argv[i], g.name) == 0;
            if (wanted) RunBenchGroup(g);
        }
    }
    DoneFoundation();
    return result;
}
