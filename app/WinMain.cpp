// The program's entry point.
#include <windows.h>

#include "app/Seams.h"
#include "editing/EditingEngine.h"
#include "formats/rtf/RtfReader.h"
#include "formats/rtf/RtfWriter.h"
#include "foundation/Startup.h"
#include "framework/StartupClasses.h"
#include "framework/Themes.h"
#include "graphics/GraphicsUnit.h"
#include "layout/LayoutEngine.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    InitFoundation();
    InitGraphics();
    InitThemes();
    RegisterStartupClasses();
    InitLayoutEngine();
    InitEditingEngine();
    InstallRtfReader();
    InstallRtfWriter();
    InstallSeams();
    // The main window comes with the application shell; until then the program starts and ends.
    RemoveSeams();
    DoneThemes();
    DoneGraphics();
    DoneFoundation();
    return 0;
}
