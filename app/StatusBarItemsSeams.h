// Tools > Customize > Status Bar over the main window's status bar.
#pragma once

void InstallStatusBarItemsSeams();
void RemoveStatusBarItemsSeams();
