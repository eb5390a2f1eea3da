// The command system's start-up: what it answers to the folders below it.
#include "commands/CommandSystem.h"

#include "commands/executors/BackupCommands.h"
#include "commands/CommandManager.h"
#include "commands/executors/DataCommands.h"
#include "commands/DocSetServices.h"
#include "commands/DocWindowWiring.h"
#include "commands/hotkeys/HotKeyInstall.h"
#include "commands/help/HelpCommands.h"
#include "commands/executors/InsertPictures.h"
#include "commands/executors/WindowCommands.h"
#include "commands/executors/ViewModeCommands.h"
#include "commands/executors/TableCommands.h"
#include "commands/executors/ViewCommands.h"
#include "editing/DispatchServices.h"
#include "editing/headers/HeaderFooterEditing.h"
#include "layout/caret/CaretBitmap.h"

namespace {
bool CaretMarkerState() { return (CommandManager().Flags & cfCaretMarker) != 0; }
void SetCaretMarker(bool on) {
    if (on)
        CommandManager().Flags |= cfCaretMarker;
    else
        CommandManager().Flags &= ~cfCaretMarker;
}
void SetPasteTarget(TDoc* doc) {
    CommandManager().PasteTargetDoc = doc;
}

// Header and footer editing runs the view commands on its document as the user would; a command that cannot
// run now (or is not built) leaves the editing to do the switch itself.
bool RunCommandOn(TDoc& doc, int32_t id) {
    TCurrentDocScope current(&doc);
    if (!CommandManager().IsCommandEnabled(id)) return false;
    CommandManager().ExecuteCommand(id);
    return true;
}
}  // namespace

void InstallCommandSystem() {
    TCaretBitmapServices caret = Answers<TCaretBitmapServices>();
    caret.markerState = CaretMarkerState;
    Install<TCaretBitmapServices>(caret);
    TDispatchServices dispatch = Answers<TDispatchServices>();
    dispatch.setCaretMarker = SetCaretMarker;
    dispatch.setPasteTarget = SetPasteTarget;
    Install<TDispatchServices>(dispatch);
    THeaderFooterServices headers = Answers<THeaderFooterServices>();
    headers.runCommand = RunCommandOn;
    Install<THeaderFooterServices>(headers);
    InstallHotKeyManager();
    InstallDocSetServices();
    InstallDataCommands();
    InstallBackupCommands();
    InstallInsertPictures();
    InstallWindowCommands();
    InstallHelpCommands();
    InstallViewModeCommands();
    InstallTableCommandExecutor();
    InstallFormatViewCommands();
    InstallDocWindowCommands();
}
