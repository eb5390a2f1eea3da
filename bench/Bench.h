// The benchmark runner: each file registers its benchmarks; main runs them in file order.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

// Runs body once to warm up, then three times, and prints the best time per operation; returns that
// best round in seconds, for figures of another kind.
double Bench(const char* name, long ops, const std::function<void()>& body);

// Notes a figure (milliseconds) the long run compares; Bench notes its best round itself, a group that prints
// a median of its own notes that.
void NoteFigure(const char* name, double milliseconds);

// The middle of the rounds (the mean of the two middle ones for an even count); 0 for none.
double Median(std::vector<double> rounds);

// Keeps results alive so the optimiser cannot drop the work.
extern volatile uintptr_t gBenchSink;

struct TBenchRegistration {
    // onlyWhenNamed: the group runs only when the command line names it (it writes files, it times nothing).
    TBenchRegistration(const char* group, void (*run)(), bool onlyWhenNamed = false);
};

#define VELMORAN_BENCH_GROUP(group, fn) static TBenchRegistration gBenchReg_##fn(group, fn)
