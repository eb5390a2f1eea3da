// Test helper: one scenario row running against the program: the program, the row's folder, what the user was
// asked, and the steps the table's verbs name.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "ProgramDriver.h"
#include "ScenarioTable.h"

namespace scenario {

struct TRun {
    const TScenario& row;
    apptest::TProgram program;
    std::string folder;        // the row's folder, with a trailing backslash
    int questions = 0;         // message boxes answered
    HWND dialog = nullptr;     // the dialog the last "dialog" step found
    std::string failure;       // why the row cannot go on; empty while it can
    std::vector<std::string> removedAtEnd;  // files outside the row's folder, gone however the row ends
    std::vector<std::shared_ptr<void>> heldUntilEnd;  // what a step keeps up for the rest of the row
    int ink = -1;              // dark pixels the last "dialog-ink" step counted

    explicit TRun(const TScenario& scenario) : row(scenario) {}
    ~TRun();
    TRun(const TRun&) = delete;
    TRun& operator=(const TRun&) = delete;
    void Fail(const std::string& why);
    bool Failed() const { return !failure.empty(); }
    std::string Path(const std::string& name) const { return folder + name; }
};

// The verb's step; an unknown verb fails the row.
void RunStep(TRun& run, const TStep& step);

// The program's visible top-level windows other than its main window (message boxes, dialogs).
std::vector<HWND> ProgramPopups(const TRun& run);
// The document window the frame shows active, or nil.
HWND ActiveDocWindow(const TRun& run);
// Until the program shows a document window that has the keyboard focus.
bool Ready(TRun& run);

// The fixtures the row names, written into its folder: files compiled into the runner, and made ones.
bool WriteScenarioFile(const std::string& folder, const std::string& name, std::string& why);

}  // namespace scenario
