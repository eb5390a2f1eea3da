// The registered groups and the figures they note, shared by main and the long run.
#pragma once
#include <string>
#include <vector>

struct TBenchGroup {
    const char* name;
    void (*run)();
    bool onlyWhenNamed;
};

struct TNotedFigure {
    std::string name;
    double milliseconds;
};

const std::vector<TBenchGroup>& BenchGroups();
// Every group registered under the name (two files may share one), in registration order.
std::vector<const TBenchGroup*> FindBenchGroups(const std::string& name);
// Prints the group's heading and runs it.
void RunBenchGroup(const TBenchGroup& group);

// The figures noted since the last call, in order; a name noted twice gets " #2" and so on.
std::vector<TNotedFigure> TakeNotedFigures();
