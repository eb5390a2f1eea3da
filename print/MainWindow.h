// The program's main window, the owner of the printing dialogs; nil before it is made.
#pragma once

struct HWND__;

HWND__* MainWindow();
