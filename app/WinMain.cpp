// The program's entry point.
#include <windows.h>

#include "foundation/Startup.h"
#include "framework/Themes.h"
#include "framework/graphics/GraphicsUnit.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    InitFoundation();
    InitGraphics();
    InitThemes();
    // The main window comes with the application shell; until then the program starts and ends.
    DoneThemes();
    DoneGraphics();
    DoneFoundation();
    return 0;
}
