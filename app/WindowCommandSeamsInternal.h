// The main window's answers the window command seams install.
#pragma once
#include <cstdint>

class TDoc;
struct HWND__;

HWND__* ShellMdiClient();
HWND__* ShellMainWindow();
// The window a document shows in; nil while it has none.
HWND__* ShellWindowOfDoc(TDoc* doc);
bool ShellMainFullScreen();
void ShellSetMainFullScreen(bool on);
bool ShellKeepsControlBoard();
int32_t ShellMainMouseTool();
// Full screen's frame: no border and maximised, or sizeable again.
void ShellSetMainBorderless(bool borderless);
HWND__* ShellSetMdiChild(HWND__* window, bool child);
void ShellArrangeAfterFullScreen();
