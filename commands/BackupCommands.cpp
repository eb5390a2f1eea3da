// The File menu's backup command: the backup folder opened in the shell, created first when missing.
#include "commands/BackupCommands.h"

#include "commands/CommandExecution.h"
#include "commands/CommandIds.h"
#include "dialogs/BackupForms.h"

namespace {

constexpr int32_t kOpenBackupFolder = kCmdViewBackups;

void ExecuteBackupCommand(int32_t, void*) {
    OpenBackupFolder();
}

}  // namespace

void InstallBackupCommands() {
    RegisterCommandExecutor({kOpenBackupFolder, kOpenBackupFolder, ExecuteBackupCommand, nullptr});
}
