// Test helper: the table of user scenarios, one row each: its name, the files put in its folder, the program's
// arguments, and what the user does and what must then hold, as steps.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace scenario {

struct TStep {
    std::string verb;
    std::string argument;
};

struct TScenario {
    std::string name;
    std::vector<std::string> files;
    std::string arguments;  // "{dir}" stands for the row's folder
    std::vector<TStep> steps;
    int line = 0;
};

// A row in a test's name and messages.
inline void PrintTo(const TScenario& row, std::ostream* out) {
    *out << row.name;
}

// Rows "name | files | arguments | step; step; ..."; blank lines and lines starting with "#" are skipped. A row
// that cannot be read becomes a row named after its line whose only step reports the problem.
std::vector<TScenario> ParseScenarios(const std::string& text);
// The table compiled into the runner (another file named by VELMORAN_SCENARIOS while one is written).
const std::vector<TScenario>& Scenarios();

}  // namespace scenario
