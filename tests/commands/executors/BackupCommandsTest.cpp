// Commands 122 and 123: registered with the command system; 122 opens the backup folder, creating it first.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "commands/CommandExecution.h"
#include "commands/CommandSystem.h"
#include "dialogs/BackupForms.h"
#include "foundation/settings/Options.h"
#include "foundation/OptionsScope.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"

TEST(BackupCommands, ViewBackupsOpensTheBackupFolderMadeFirst) {
    const std::vector<TCommandExecutor> savedExecutors = RegisteredCommandExecutors();
    InstallCommandSystem();
    ASSERT_TRUE(IsCommandImplemented(122));
    const TCommandExecutor* executor = FindCommandExecutor(122);
    ASSERT_NE(executor, nullptr);
    EXPECT_EQ(executor->first, 122);
    EXPECT_EQ(executor->last, 123);
    // The options dialog's command is served by the same executor.
    ASSERT_TRUE(IsCommandImplemented(123));
    EXPECT_EQ(FindCommandExecutor(123), executor);
    TOptionsScope options;
    const std::string folder = GetUniqueTempFileName("");
    Options().loadSave.backupFolder = folder;
    static int opened = 0;
    opened = 0;
    const TFolderOpener old = SetBackupFolderOpener([](const std::string&) { ++opened; });
    executor->execute(122, nullptr);
    SetBackupFolderOpener(old);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(FolderExists(folder));
    RemoveDirectoryA(folder.c_str());
    RestoreCommandExecutors(savedExecutors);
}
