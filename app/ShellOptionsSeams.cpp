// The program's half of File Associations and Factory Settings. Instances are found by the marker property of
// their main window; the test copy is this program file started without loading or saving settings.
#include "app/ShellOptionsSeams.h"

#include <windows.h>

#include "app/MainForm.h"
#include "app/OptionsHolder.h"
#include "app/RunningInstance.h"
#include "app/ShellState.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/options/AssociateForm.h"
#include "dialogs/options/FactSettingsForm.h"
#include "dialogs/options/ShellOptionsServices.h"
#include "foundation/CommandIds.h"
#include "foundation/Seam.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/numbers/Format.h"
#include "foundation/program/CmdLineSwitches.h"
#include "foundation/program/Processes.h"

namespace {

bool ActivateTestCopy() {
    void* window = FindRunningInstance(kFindTestCopy);
    if (!window) return false;
    intptr_t answer = 0;
    SendInstanceRequest(window, irRestore, 0, answer);
    return true;
}

void StartTestCopy() {
    std::string commandLine = Format("\"%s\" -%s -%s", {ProgramFile(), kCmdLineSwitches[swDontLoadSettings].shortName,
                                                        kCmdLineSwitches[swDontSaveSettings].shortName});
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    if (CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &process)) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
}

int InstanceCount() {
    int count = 0;
    EnumWindows(
        [](HWND window, LPARAM counted) -> BOOL {
            if (GetPropA(window, kInstanceMarker)) ++*reinterpret_cast<int*>(counted);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

void RunFileAssociations(int32_t) {
    if (!ShowFileAssociationsDialog()) return;
    ShellState().elevatedRelaunchPending = true;
    if (TMainForm* main = MainForm()) {
        main->Close();
        if (!main->CloseConfirmed()) ShellState().elevatedRelaunchPending = false;
    }
}

void RunFactorySettings(int32_t) {
    if (!ShowFactorySettingsDialog()) return;
    const TStoreChoiceResult store = ChooseSaveStore(CmdLineParams());
    SetRunAfterExitProgram(ProgramFile(), FactoryRestartParameters(store.store == scIni, store.iniName));
    CloseForRestart();
}

}  // namespace

// A closing the user cancels drops the restart again.
void CloseForRestart() {
    TMainForm* main = MainForm();
    if (!main) return;
    main->Close();
    if (!main->CloseConfirmed()) SetRunAfterExitProgram("", "");
}

std::string FactoryRestartParameters(bool savesToIni, const std::string& iniName) {
    const char* dontLoad = kCmdLineSwitches[swDontLoadSettings].shortName;
    if (!savesToIni) return std::string("-") + dontLoad;
    return Format("-%s -%s -%s \"%s\"", {dontLoad, kCmdLineSwitches[swSaveSettingsToIni].shortName,
                                        kCmdLineSwitches[swSettingsFileName].shortName,
                                        iniName.empty() ? std::string("Velmoran.ini") : iniName});
}

void InstallShellOptionsSeams() {
    Install<TShellOptionsServices>({.elevated = IsProcessElevated,
                                    .activateTestCopy = ActivateTestCopy,
                                    .startTestCopy = StartTestCopy,
                                    .instanceCount = InstanceCount});
    SetCommandHook(kCmdFileAssociations, RunFileAssociations);
    SetCommandHook(kCmdFactorySettings, RunFactorySettings);
}

void RemoveShellOptionsSeams() {
    if (CommandHook(kCmdFileAssociations) == RunFileAssociations) SetCommandHook(kCmdFileAssociations, nullptr);
    if (CommandHook(kCmdFactorySettings) == RunFactorySettings) SetCommandHook(kCmdFactorySettings, nullptr);
    Install<TShellOptionsServices>({});
}
