// The backup folder's command (122).
#pragma once

void InstallBackupCommands();
