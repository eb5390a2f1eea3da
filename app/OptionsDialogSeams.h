// The Options dialog reached from the menu, over the settings table and the options holder.
#pragma once
#include <string>

void InstallOptionsDialogSeams();
void RemoveOptionsDialogSeams();

// The command line of the restart that loads every setting from the ini file: "-lsi -sfn "<file>"".
std::string SettingsRestartParameters(const std::string& iniFile);
