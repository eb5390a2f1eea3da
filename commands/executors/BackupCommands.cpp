// The File menu's backup command: the backup folder opened in the shell, created first when missing.
#include "commands/executors/BackupCommands.h"

#include "commands/CommandExecution.h"
#include "foundation/CommandIds.h"
#include "dialogs/BackupForms.h"

namespace {

void ExecuteBackupCommand(int32_t, void*) {
    OpenBackupFolder();
}

}  // namespace

void InstallBackupCommands() {
    RegisterCommandExecutor({kCmdViewBackups, kCmdViewBackups, ExecuteBackupCommand, nullptr});
}
