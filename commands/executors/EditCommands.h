// The executor of the Edit and Insert commands (3000..5999) and the executor of the File and Tools commands
// (100..2999), registered with the command manager.
#pragma once
#include <cstdint>

void ExecuteEditCommand(int32_t id, void* data);
// True for the identifiers whose procedure is built here or hooked in.
bool EditCommandHandles(int32_t id);

void ExecuteFileCommand(int32_t id, void* data);
bool FileCommandHandles(int32_t id);

// Registers both executors, the menus' binding and the procedures' nested commands with the command manager.
void InstallCommandExecutors();
