/*
 * Reads the scenario table once and hands out the same parsed rows on each later call. Scenarios
 * picks the text, from a file named in the environment or else from a resource in the executable,
 * and ParseScenarios cuts it into lines, columns, and then files and steps. A malformed line or an
 * unobtainable table becomes a row with an "unreadable" step, so the problem reaches whoever runs
 * the rows.
 */
#include "ScenarioTable.h"

#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace scenario {

namespace {

// "\r" is in the set because a file opened in binary mode keeps its CRLF endings, and getline
// removes only the "\n".
std::string Trim(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const size_t last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

std::vector<std::string> Split(const std::string& s, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, separator)) parts.push_back(Trim(part));
    // getline yields nothing after a final separator, so "a|b|" would give two parts. The added
    // empty part keeps an empty last column counted.
    if (!s.empty() && s.back() == separator) parts.push_back({});
    return parts;
}

TScenario Broken(int line, const std::string& why) {
    TScenario row;
    row.name = "line" + std::to_string(line);
    row.line = line;
    row.steps.push_back({"unreadable", why});
    return row;
}

}  // namespace

std::vector<TScenario> ParseScenarios(const std::string& text) {
    std::vector<TScenario> rows;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> columns = Split(line, '|');
        if (columns.size() != 4 || columns[0].empty()) {
            rows.push_back(Broken(number, "expected four columns: name | files | arguments | steps"));
            continue;
        }
        TScenario row;
        row.name = columns[0];
        row.line = number;
        for (const std::string& file : Split(columns[1], ' '))
            if (!file.empty()) row.files.push_back(file);
        row.arguments = columns[2];
        for (const std::string& step : Split(columns[3], ';')) {
            if (step.empty()) continue;
            const size_t space = step.find(' ');
            // Without a space, substr(0, npos) takes the whole step as the verb. "type two words"
            // gives the verb "type" and the argument "two words".
            row.steps.push_back({step.substr(0, space), space == std::string::npos ? "" : Trim(step.substr(space))});
        }
        rows.push_back(row);
    }
    return rows;
}

// The table compiled in, or the file VELMORAN_SCENARIOS names (a table being written).
const std::vector<TScenario>& Scenarios() {
    static const std::vector<TScenario> rows = [] {
        if (const char* path = std::getenv("VELMORAN_SCENARIOS"); path && *path) {
            std::ifstream file(path, std::ios::binary);
            if (!file) return std::vector<TScenario>{Broken(0, std::string("cannot read ") + path)};
            std::stringstream text;
            text << file.rdbuf();
            return ParseScenarios(text.str());
        }
        HRSRC found = FindResourceA(nullptr, "SCENARIOS", "SCENFILE");
        HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
        const char* data = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
        if (!data) return std::vector<TScenario>{Broken(0, "the runner holds no scenario table")};
        // Resource data carries no promise of a terminating null, so the length comes from
        // SizeofResource.
        return ParseScenarios(std::string(data, SizeofResource(nullptr, found)));
    }();
    return rows;
}

}  // namespace scenario
