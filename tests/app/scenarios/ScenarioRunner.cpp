// The scenario suite: each row of the table (Scenarios.txt) runs against the program itself, started as the
// user starts it and driven by real keyboard and mouse input on the display; the row's end state is kept as a
// picture of the screen beside the build (scenarios/<run>/<row>.png).
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>

#include "ScenarioRun.h"
#include "ScreenPixels.h"
#include "formats/FormatsEngine.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "graphics/GraphicsUnit.h"

namespace scenario {

namespace {

// The build folder holds the runner's folder (tests) and the program.
std::string BuildFolder() {
    std::string tests = ProgramFolder();
    tests.pop_back();
    return ExtractFilePath(tests);
}

// The run's name (the window manager it runs under), from the test command; "plain" without one.
std::string RunName() {
    const char* name = std::getenv("VELMORAN_SCENARIO_RUN");
    return name && *name ? name : "plain";
}

std::string RunFolder() {
    const std::string folder = BuildFolder() + "scenarios\\" + RunName() + "\\";
    CreateDirectoryA((BuildFolder() + "scenarios").c_str(), nullptr);
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

// A folder of the row's own, emptied first.
std::string RowFolder(const std::string& name) {
    const std::string folder = RunFolder() + name + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((folder + "*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileA((folder + found.cFileName).c_str());
        } while (FindNextFileA(find, &found));
        FindClose(find);
    }
    return folder;
}

std::string Expanded(std::string text, const std::string& folder) {
    const std::string dir = folder.substr(0, folder.size() - 1);
    for (size_t at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}", at + dir.size()))
        text.replace(at, 5, dir);
    return text;
}

// Rows that begin with a question or a window the program shows while it starts do not wait for a document window
// first.
bool StartsWithQuestion(const TScenario& row) {
    if (row.steps.empty()) return false;
    const std::string& verb = row.steps.front().verb;
    return verb == "answer" || verb == "ended" || verb == "dialog";
}

void SaveScreen(const std::string& path) {
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (!SavePng(Capture(screen), path)) ADD_FAILURE() << "cannot write " << path;
}

// The runner reads the program's files with the same engine; a question that engine would ask is a fault of the
// row, never a box that waits on the screen.
int RunnerQuestion(const std::string& text, TMsgKind, uint16_t) {
    ADD_FAILURE() << "reading back asked: " << text;
    return mrCancel;
}

class ScenarioTest : public testing::TestWithParam<TScenario> {
protected:
    static void SetUpTestSuite() {
        InitGraphics();
        InitFormatsEngine();
        TAskUserServices ask;
        ask.msgBox = RunnerQuestion;
        Install<TAskUserServices>(ask);
    }
};

// The pointer rests where the row before left it: over the new program's bars it would open their pop-ups over
// the document. Every row starts with it in the screen's top left corner, above the main window's caption or
// menu, where hovering opens nothing; the far corner would make a window manager place the window there.
void ParkPointer() {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = 0;
    in.mi.dy = 0;
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof in);
}

TEST_P(ScenarioTest, Row) {
    const TScenario& row = GetParam();
    TRun run(row);
    run.folder = RowFolder(row.name);
    for (const std::string& file : row.files) {
        std::string why;
        ASSERT_TRUE(WriteScenarioFile(run.folder, file, why)) << why;
    }
    apptest::TOwnWindowsHidden hidden;
    ParkPointer();
    apptest::TStartOptions options;
    options.arguments = Expanded(row.arguments, run.folder);
    options.tempFolderName = "scenario-program";
    options.documentShown = false;
    options.mainShown = row.arguments.rfind("-pt ", 0) != 0;
    ASSERT_TRUE(apptest::StartProgram(run.program, options)) << "the program shows its main window";
    if (!StartsWithQuestion(row) && !Ready(run)) run.Fail("no document window took the keys");
    for (const TStep& step : row.steps) {
        if (run.Failed()) break;
        SCOPED_TRACE("line " + std::to_string(row.line) + ": " + step.verb + " " + step.argument);
        RunStep(run, TStep{step.verb, Expanded(step.argument, run.folder)});
    }
    Sleep(100);
    SaveScreen(RunFolder() + row.name + ".png");
    EXPECT_TRUE(run.failure.empty()) << run.failure;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ScenarioTest, testing::ValuesIn(Scenarios()),
                         [](const testing::TestParamInfo<TScenario>& info) {
                             std::string name;
                             for (char c : info.param.name) name += isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

}  // namespace

}  // namespace scenario
