// The main block: start-up in its fixed order, the message loop, shut-down and the steps after it.
//
// The parts of the program not built yet (hot keys, toolbars, the clipboard collector, file
// associations) have no step of their own here; each comes in at its place in the order when it exists.
#include "app/Startup.h"

#include <windows.h>

#include <cstdio>

#include "app/AutocorrectSeams.h"
#include "app/FileAssociations.h"
#include "app/CommandWiring.h"
#include "app/CrashRescue.h"
#include "app/SideBySideView.h"
#include "app/WindowCommandSeams.h"
#include "foundation/CommandIds.h"
#include "app/DocDispatcher.h"
#include "app/DocumentsBridge.h"
#include "app/ElevatedRelaunch.h"
#include "app/FindSeams.h"
#include "dialogs/insert/CharMap.h"
#include "app/InstanceHandOver.h"
#include "app/MainForm.h"
#include "app/OptionsHolder.h"
#include "app/ProgramServices.h"
#include "app/PublicFiles.h"
#include "app/Seams.h"
#include "app/SoundEvents.h"
#include "app/SoundManager.h"
#include "app/ShellState.h"
#include "app/StartupTiming.h"
#include "document/services/ModelLayoutServices.h"
#include "editing/EditingEngine.h"
#include "editing/autocorrect/AutocorrectManager.h"
#include "formats/FormatsEngine.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/interaction/SoundEvents.h"
#include "foundation/program/CmdLineSwitches.h"
#include "foundation/program/CommandLine.h"
#include "foundation/runtime/Errors.h"
#include "foundation/program/Processes.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/runtime/Startup.h"
#include "foundation/files/TempFiles.h"
#include "framework/application/App.h"
#include "framework/application/StartupClasses.h"
#include "framework/themes/Themes.h"
#include "framework/msgbox/MessageBox.h"
#include "graphics/GraphicsUnit.h"
#include "layout/LayoutEngine.h"

namespace {

constexpr char kUninstallSwitch[] = "-ui";

// The exception filter around the protected part: one box, unless the drive is gone or it is the silent abort.
void ReportStartupException(const std::exception& error) {
    if (ShellState().programDriveGone) return;
    char text[1024];
    std::snprintf(text, sizeof text, kStartupExceptionFormat, error.what());
    MessageBoxA(nullptr, text, nullptr, MB_ICONERROR);
}

bool WindowMinimised() {
    return MainForm() && MainForm()->HandleAllocated() && IsIconic(MainForm()->Handle());
}

// While the main window is still hidden, a document shown in its window would be painted where nobody sees it,
// and painted again when the window shows: its paint waits for that.
class TPaintWhenShown {
public:
    TPaintWhenShown() {
        const TMainForm* form = MainForm();
        const auto hold = Answers<TModelLayoutServices>().setPaintingHeld;
        held_ = hold && form && form->HandleAllocated() && !IsWindowVisible(form->Handle());
        if (held_) hold(true);
    }
    ~TPaintWhenShown() {
        const auto hold = Answers<TModelLayoutServices>().setPaintingHeld;
        if (held_ && hold) hold(false);
    }
    TPaintWhenShown(const TPaintWhenShown&) = delete;
    TPaintWhenShown& operator=(const TPaintWhenShown&) = delete;

private:
    bool held_ = false;
};

// Steps 9 to 31 and the shut-down. Returns true when the protected part ended with documents still open.
void ProtectedPart(bool& sharedServicesMade, bool& documentsOpen) {
    TShellState& state = ShellState();
    // Associating extensions and uninstalling do their work and end the program; a portable copy does neither.
    bool mustEnd = false;
    if (!state.runsFromRemovableDrive) {
        mustEnd = RunShellSwitches(CmdLineParams());
        if (!mustEnd) CopyNewPublicFiles();
    }
    if (mustEnd || HandOverToRunningInstance()) Abort();

    NoteStartupPhase("shell switches");
    // The frees of the shared services pass over what a failed start never made: the main block ends them
    // whatever part of the start got through.
    sharedServicesMade = true;
    TMainForm* form = StartProgramServices();
    TApp& app = *Application();
    OptionsHolder().LoadOptions();
    TakeFindSettings(OptionsHolder().findReplace);
    NoteStartupPhase("options");
    form->ApplyPlacement(OptionsHolder().mainWindow);
    form->SetBaseCaption(form->GetCaption());
    NoteStartupPhase("placement");

    if (HasCmdLineSwitch(swPrintTo)) {
        state.startWindowState = static_cast<uint8_t>(form->WindowState());
        form->SetWindowState(wsMinimized);
    } else if (FindSafeCopies() || ReopenListPending() || InstanceMode() != imNoFiles) {
        form->UpdateUI();
        form->Show();
    }
    if (HasCmdLineSwitch(swFullScreen)) RunShellCommand(kCmdFullScreen);

    // In print mode the start-up documents are printed and the program quits when they are done.
    OpenStartupDocuments();
    documentsOpen = true;
    NoteStartupPhase("start-up documents");
    PostMessageA(form->GetHandle(), kStartupDoneMessage, 0, 0);
    if (!WindowMinimised()) {
        form->UpdateUI();
        NoteStartupPhase("refresh");
        form->Show();
        NoteStartupPhase("show");
    }
    form->RequestUIUpdate();
    RegisterProgramHotKeys();
    NoteStartupPhase("hot keys");
    while (!app.Terminated()) app.HandleMessage();

    // Shut-down. The exit sound plays to its end before the program goes on.
    if (TSoundManager* sounds = SoundManager()) {
        sounds->asynchronous = false;
        sounds->Play(seExit);
        sounds->asynchronous = true;
    }
    UnregisterProgramHotKeys();
    form->StorePlacement(OptionsHolder().mainWindow, HasCmdLineSwitch(swPrintTo), state.startWindowState);
    KeepFindSettings(OptionsHolder().findReplace);
    if (!state.programDriveGone) OptionsHolder().SaveOptions();
    StopProgramServices();
    documentsOpen = false;
}

}  // namespace

void CreateWritingToolsManagers() {
    CreateAutocorrectManager([]() -> TSettingsStorage& { return OptionsHolder().GetLoadStorage(); });
    InstallAutocorrectSeams();
}

void FreeWritingToolsManagers() {
    RemoveAutocorrectSeams();
    FreeAutocorrectManager();
}

void InitSharedEngines() {
    InitGraphics();
    NoteStartupPhase("graphics");
    InitThemes();
    NoteStartupPhase("themes");
    RegisterStartupClasses();
    RegisterMainFormClasses();
    RegisterCharMapClasses();
    NoteStartupPhase("classes");
    InitLayoutEngine();
    NoteStartupPhase("layout engine");
    InitEditingEngine();
    NoteStartupPhase("editing engine");
    InitFormatsEngine();
    NoteStartupPhase("formats engine");
}

void CreateSharedServices() {
    // The sound manager comes first: every event sound from here on goes to it.
    CreateSoundManager();
    NoteStartupPhase("sound manager");
    InitSharedEngines();
    InstallSeams();
    InstallCommandWiring();
    InstallWindowCommandSeams();
    InstallSideBySideSeams();
    NoteStartupPhase("seams");
}

void FreeSharedServices() {
    RemoveCommandWiring();
    RemoveSeams();
    FreeSoundManager();
    DoneThemes();
    DoneGraphics();
}

void CreateDocumentServices() {
    CreateDocDispatcher();
    InstallDispatcherDocServices();
    InstallCrashRescue();
}

void FreeDocumentServices() {
    RemoveCrashRescue();
    FreeDocDispatcher();
    RemoveDispatcherDocServices();
}

void OpenStartupDocuments() {
    const TPaintWhenShown paintWhenShown;
    LoadStartupDocuments();
}

int RunMainBlock() {
    NoteProgramEntry();
    InitFoundation();
    NoteStartupPhase("foundation");
    TShellState& state = ShellState();
    state.runsFromRemovableDrive = RunsFromRemovableDrive();

    // An uninstall needs rights: relaunch elevated with exactly "-ui", once; the copy that is still not
    // elevated goes on as it is.
    if (HasCmdLineSwitch(swUninstall)) {
        if (IsProcessElevated()) {
            ClearElevatedRelaunchMark(GetTempFolder());
        } else if (TakeElevatedRelaunchTurn(GetTempFolder())) {
            SetSavedSwitches(kUninstallSwitch);
            RelaunchElevated();
            DoneFoundation();
            return 0;
        }
    }
    OptionsHolder().GetLoadStorage();
    NoteStartupPhase("settings storage");
    ParseCommandLine();
    NoteStartupPhase("command line");

    bool sharedServicesMade = false;
    bool documentsOpen = false;
    try {
        ProtectedPart(sharedServicesMade, documentsOpen);
    } catch (const EAbort&) {
    } catch (const std::exception& error) {
        ReportStartupException(error);
    } catch (...) {
        ReportStartupException(std::runtime_error("unknown error"));
    }
    RunAfterExitSteps(DefaultAfterExitActions(), documentsOpen);
    if (documentsOpen) {
        // The shut-down was cut short: what it would have freed goes now, as far as it can.
        try {
            FreeDocDispatcher();
            delete MainForm();
        } catch (...) {
        }
    }
    DoneApplication();
    if (sharedServicesMade) FreeSharedServices();
    DoneFoundation();
    return 0;
}
