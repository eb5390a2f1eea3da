// The File menu's backup commands: the backup folder opened in the shell, created first when missing, and the
// backup options dialog.
#include "commands/executors/BackupCommands.h"

#include "commands/CommandExecution.h"
#include "foundation/CommandIds.h"
#include "dialogs/BackupForms.h"

namespace {

void ExecuteBackupCommand(int32_t id, void*) {
    if (id == kCmdBackupOptions)
        EditBackupOptionsDialog();
    else
        OpenBackupFolder();
}

}  // namespace

void InstallBackupCommands() {
    RegisterCommandExecutor({kCmdViewBackups, kCmdBackupOptions, ExecuteBackupCommand, nullptr});
}
