// The benchmark executable: runs every registered group and prints ns per operation.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Bench.h"
#include "foundation/Startup.h"

volatile uintptr_t gBenchSink;

namespace {

struct TGroup {
    const char* name;
    void (*run)();
    bool onlyWhenNamed;
};

std::vector<TGroup>& Groups() {
    static std::vector<TGroup> groups;
    return groups;
}

double Now() {
    static LARGE_INTEGER freq = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / static_cast<double>(freq.QuadPart);
}

}  // namespace

TBenchRegistration::TBenchRegistration(const char* group, void (*run)(), bool onlyWhenNamed) {
    Groups().push_back({group, run, onlyWhenNamed});
}

double Bench(const char* name, long ops, const std::function<void()>& body) {
    body();  // warm up once
    double best = 1e30;
    for (int round = 0; round < 3; ++round) {
        double t0 = Now();
        body();
        best = std::min(best, Now() - t0);
    }
    std::printf("%-52s %10ld ops %9.1f ms %10.2f ns/op\n", name, ops, best * 1e3, best * 1e9 / ops);
    std::fflush(stdout);
    return best;
}

// With arguments, only the named groups run.
int main(int argc, char** argv) {
    InitFoundation();
    std::printf("Velmoran benchmarks (best of 3)\n");
    for (const TGroup& g : Groups()) {
        bool wanted = argc < 2 && !g.onlyWhenNamed;
        for (int i = 1; i < argc; ++i) wanted = wanted || std::strcmp(argv[i], g.name) == 0;
        if (!wanted) continue;
        std::printf("\n[%s]\n", g.name);
        g.run();
    }
    DoneFoundation();
    return 0;
}
