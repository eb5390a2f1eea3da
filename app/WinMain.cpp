// The program's entry point.
#include <windows.h>

#include "foundation/Startup.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    InitFoundation();
    // The main window comes with the application shell; until then the program starts and ends.
    DoneFoundation();
    return 0;
}
