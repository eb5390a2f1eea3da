// File > File Associations and Factory Settings over the shell integration: the running instances, the test
// copy, elevation and the restart with factory settings.
#pragma once
#include <string>

void InstallShellOptionsSeams();
void RemoveShellOptionsSeams();

// The parameters of the restart with factory settings: settings not loaded, and, when this run saves its
// settings to an ini file, that file named for the next run to save to.
std::string FactoryRestartParameters(bool savesToIni, const std::string& iniName);

// Closes the main window for the restart registered to run after the program (SetRunAfterExitProgram).
void CloseForRestart();
