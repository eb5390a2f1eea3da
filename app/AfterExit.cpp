// The steps after the protected part of the main block.
#include <windows.h>

#include "app/DocumentsBridge.h"
#include "app/RunningInstance.h"
#include "app/ShellState.h"
#include "app/Startup.h"
#include "foundation/program/Processes.h"

namespace {}  // namespace

TAfterExitActions DefaultAfterExitActions() {
    TAfterExitActions a;
    a.runPendingProgram = RunPendingProgram;
    a.refreshSafeCopies = RefreshSafeCopies;
    a.cleanTempFolder = CleanTempFolderIfLastInstance;
    a.relaunchElevated = RelaunchElevated;
    return a;
}

// The documents of a loop that an exception ended were never asked about: their safe copies are brought up to
// date and kept, so the next start offers them instead of losing the work.
void RunAfterExitSteps(const TAfterExitActions& a, bool documentsLeftOpen) {
    TShellState& state = ShellState();
    if (!state.closingForDriveRemoval && !RunAfterExitProgram().empty() && a.runPendingProgram) a.runPendingProgram();
    if (!state.programDriveGone) {
        if (documentsLeftOpen && a.refreshSafeCopies) a.refreshSafeCopies();
        if (a.cleanTempFolder) a.cleanTempFolder(true);
    }
    if (!state.closingForDriveRemoval && state.elevatedRelaunchPending && !state.elevatedRelaunchDone) {
        state.elevatedRelaunchDone = true;
        if (a.relaunchElevated) a.relaunchElevated();
    }
}
