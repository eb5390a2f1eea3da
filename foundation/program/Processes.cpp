// The process-level services over the system's token, user and shell calls.
#include "foundation/program/Processes.h"

#include <windows.h>
#include <shellapi.h>

#include <cstring>

#include "foundation/files/FileNames.h"
#include "foundation/files/ProgramFolders.h"

namespace {

// ERROR_ELEVATION_REQUIRED, which the headers of older SDKs lack.
constexpr DWORD kErrorElevationRequired = 740;

std::string gSavedSwitches;
std::string gRunAfterExitProgram;
std::string gRunAfterExitParams;

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string Unquoted(const std::string& path) {
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"') return path.substr(1, path.size() - 2);
    return path;
}

// Starts without waiting; a failed start leaves no trace.
bool ShellStart(const TShellStart& start) {
    // The parameters carry file names too: all of it goes over as the wide names the files have.
    const std::wstring verb = WideFileName(start.verb), file = WideFileName(start.file),
                       parameters = WideFileName(start.parameters), directory = WideFileName(start.directory);
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = verb.c_str();
    info.lpFile = file.c_str();
    info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
    info.lpDirectory = directory.empty() ? nullptr : directory.c_str();
    info.nShow = SW_SHOWNORMAL;
    return ShellExecuteExW(&info) != FALSE;
}

}  // namespace

intptr_t ShellOpen(const std::string& target) {
    return reinterpret_cast<intptr_t>(
        ShellExecuteW(nullptr, L"open", WideFileName(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
}

// The returned size is not relied on (Wine leaves it as it was): the name ends at its terminator.
std::string GetWindowsUserName() {
    char buf[256];
    DWORD size = sizeof buf;
    if (!GetUserNameA(buf, &size)) return {};
    return std::string(buf, strnlen(buf, sizeof buf));
}

bool IsProcessElevated() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_READ, &token)) return false;
    TOKEN_ELEVATION elevation = {};
    DWORD size = 0;
    const bool ok = GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size);
    CloseHandle(token);
    return ok && elevation.TokenIsElevated != 0;
}

void SetSavedSwitches(const std::string& text) {
    gSavedSwitches = text;
}

const std::string& SavedSwitches() {
    return gSavedSwitches;
}

TShellStart ElevatedRelaunch() {
    const std::string file = ProgramFile();
    return {"runas", file, gSavedSwitches, FolderOf(file)};
}

void RelaunchElevated() {
    TShellStart start = ElevatedRelaunch();
    if (!start.file.empty()) ShellStart(start);
}

void SetRunAfterExitProgram(const std::string& path, const std::string& parameters) {
    gRunAfterExitProgram = path;
    gRunAfterExitParams = path.empty() ? std::string() : parameters;
}

const std::string& RunAfterExitProgram() {
    return gRunAfterExitProgram;
}

const std::string& RunAfterExitParams() {
    return gRunAfterExitParams;
}

std::string RunAfterExitCommandLine() {
    if (gRunAfterExitProgram.empty()) return {};
    std::string line = gRunAfterExitProgram[0] == '"' ? gRunAfterExitProgram : '"' + gRunAfterExitProgram + '"';
    if (!gRunAfterExitParams.empty()) line += ' ' + gRunAfterExitParams;
    return line;
}

// A downloaded installer may need elevation, which WinExec cannot give: the shell asks for it.
void RunPendingProgram() {
    if (gRunAfterExitProgram.empty()) return;
    const std::string line = RunAfterExitCommandLine();
    if (WinExec(line.c_str(), SW_SHOW) <= 31 && GetLastError() == kErrorElevationRequired) {
        const std::string file = Unquoted(gRunAfterExitProgram);
        ShellStart({"runas", file, gRunAfterExitParams, FolderOf(file)});
    }
    gRunAfterExitProgram.clear();
    gRunAfterExitParams.clear();
}
