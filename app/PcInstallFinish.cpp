// The PC installation's finish. Everything it touches comes through its places, so that a test runs it in
// scratch folders and a scratch registry key and records the start of the installed copy instead of running it.
#include "app/PcInstallFinish.h"

#include <windows.h>
#include <shlobj.h>

#include <utility>

#include "app/OptionsHolder.h"
#include "app/PortableInstall.h"
#include "commands/CommandManager.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/ShellLinks.h"
#include "foundation/files/TempFiles.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/StringList.h"

namespace {

// Completes an installation whose program file is expected in the install folder already.
// FinishPcInstall reads the old log and the all-users choice, makes the shortcuts, saves the
// merged log, registers the uninstaller, and then writes the settings and starts the installed
// copy. The shortcuts come before the log because only links that were really created are listed
// in it. A step that fails is passed over and the later ones still run, except that without a
// settings file there is no start.
constexpr char kInstallLog[] = "Install.log";
constexpr char kShortcutDescription[] = "Compact, fast-loading, but still powerful and efficient word processor";
constexpr char kDisplayName[] = "Velmoran Word Processor";

// A missing key, a missing value or one that is not a DWORD means all users; only a stored 0 picks
// the current user.
bool InstallChoiceIsAll(const std::string& key) {
    bool toAll = true;
    HKEY handle;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return toAll;
    DWORD value = 1, size = sizeof value, type = 0;
    if (RegQueryValueExA(handle, "INSTALLTOALL", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
            ERROR_SUCCESS &&
        type == REG_DWORD)
        toAll = value != 0;
    RegCloseKey(handle);
    return toAll;
}

// When the key cannot be created, for instance without rights to the local machine's hive, the
// entry is left out and the installation goes on.
void WriteUninstallEntry(const TPcInstallPlaces& places, const std::string& program) {
    HKEY key;
    if (RegCreateKeyExA(places.uninstallUnderCurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE,
                        places.uninstallKey.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return;
    // The quotes keep a path with spaces, such as one under "C:\Program Files", together as one
    // argument.
    const std::string uninstall = "\"" + program + "\" -ui";
    // A REG_SZ size includes the terminating null: sizeof of the array counts it already, while
    // the string below needs its size plus 1.
    RegSetValueExA(key, "DisplayName", 0, REG_SZ, reinterpret_cast<const BYTE*>(kDisplayName),
                   static_cast<DWORD>(sizeof kDisplayName));
    RegSetValueExA(key, "UninstallString", 0, REG_SZ, reinterpret_cast<const BYTE*>(uninstall.c_str()),
                   static_cast<DWORD>(uninstall.size() + 1));
    RegCloseKey(key);
}

// The options as the installed copy reads them; stored paths keep this copy's drive meanwhile.
std::string WriteProgramSettings() {
    const std::string ini = GetUniqueTempFileName(".ini");
    // The whole flag set is saved and put back, so cfKeepProgramDrive stays on afterwards if it
    // was on before.
    const uint32_t flags = CommandManager().Flags;
    CommandManager().Flags |= cfKeepProgramDrive;
    const bool written = OptionsHolder().SaveOptionsToIni(Options(), ini);
    CommandManager().Flags = flags;
    // An empty path tells FinishPcInstall not to start the installed copy.
    return written ? ini : std::string();
}

void StartInstalledCopy(const std::string& commandLine) {
    // WinExec does not wait for the program to end, so the settings file named in the command line
    // has to outlive this call.
    WinExec(commandLine.c_str(), SW_SHOW);
}

}  // namespace

TPcInstallPlaces ProgramPcInstallPlaces(const std::string& installFolder) {
    TPcInstallPlaces places;
    places.installFolder = installFolder;
    // File names are appended directly to this folder, so the backslash must be there.
    AddTrailingBackslash(places.installFolder);
    places.programName = ExtractFileName(ProgramFile());
    places.commonPrograms = GetShellFolder(CSIDL_COMMON_PROGRAMS);
    places.userPrograms = GetShellFolder(CSIDL_PROGRAMS);
    places.commonDesktop = GetShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY);
    places.userDesktop = GetShellFolder(CSIDL_DESKTOPDIRECTORY);
    places.writeSettings = WriteProgramSettings;
    places.launch = StartInstalledCopy;
    return places;
}

TPcInstallResult FinishPcInstall(const TPcInstallPlaces& places) {
    TPcInstallResult result;
    const std::string program = places.installFolder + places.programName;
    const std::string logFile = places.installFolder + kInstallLog;
    if (FileExists(logFile)) {
        TStringList lines;
        try {
            // Earlier entries are carried over into the new log; a log that cannot be read counts
            // as empty.
            lines.LoadFromFile(logFile);
        } catch (...) {
            lines.Clear();
        }
        // Blank lines say nothing to the uninstaller.
        for (int i = 0; i < lines.Count(); ++i)
            if (!lines[i].empty()) result.log.push_back(lines[i]);
    }
    const bool toAll = InstallChoiceIsAll(places.installChoiceKey);
    std::vector<std::string> added;
    // In each pair the all-users folder comes first and the user's own second; the loop below
    // relies on that order.
    const std::pair<const std::string*, const std::string*> folders[] = {
        {&places.commonPrograms, &places.userPrograms}, {&places.commonDesktop, &places.userDesktop}};
    for (const auto& [all, mine] : folders) {
        std::string chosen = toAll ? *all : *mine;
        std::string other = toAll ? *mine : *all;
        // With all users chosen but no common desktop, the swap makes the user's desktop the
        // chosen folder and leaves the other empty, so nothing is deleted there. When both are
        // empty the pair is skipped.
        if (chosen.empty()) std::swap(chosen, other);
        if (chosen.empty()) continue;
        AddTrailingBackslash(chosen);
        if (!other.empty()) {
            AddTrailingBackslash(other);
            // A shortcut left by an earlier installation with the opposite choice would otherwise
            // stay beside the new one. A missing file does no harm, as the result is not looked
            // at.
            DeleteFileW(WideFileName(other + kPcShortcutName).c_str());
        }
        const std::string link = chosen + kPcShortcutName;
        if (CreateShortcut(link, program, "", kShortcutDescription, places.installFolder)) added.push_back(link);
    }
    added.push_back(program);
    added.push_back(places.installFolder + kHyphenationFile);
    result.log = AddToInstallLog(result.log, added);
    TStringList lines;
    for (const std::string& line : result.log) lines.Add(line);
    try {
        lines.SaveToFile(logFile);
    } catch (...) {
    }
    WriteUninstallEntry(places, program);
    // A null writeSettings counts as settings that could not be written.
    const std::string ini = places.writeSettings ? places.writeSettings() : std::string();
    if (!ini.empty()) {
        // Set even when launch is null, so a caller can read the command line without anything
        // being started.
        result.commandLine = "\"" + program + "\" -lsi -sfn \"" + ini + "\" -ssr -sd";
        if (places.launch) places.launch(result.commandLine);
    }
    return result;
}
