// The backup commands: the backup folder (122) and the backup options (123).
#pragma once

void InstallBackupCommands();
