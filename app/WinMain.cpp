// The program's entry point.
#include <windows.h>

#include "app/InstanceHandOver.h"
#include "app/Seams.h"
#include "editing/EditingEngine.h"
#include "formats/FormatsEngine.h"
#include "foundation/CommandLine.h"
#include "foundation/Startup.h"
#include "framework/StartupClasses.h"
#include "framework/Themes.h"
#include "graphics/GraphicsUnit.h"
#include "layout/LayoutEngine.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    InitFoundation();
    ParseCommandLine();
    // Documents handed to a running instance: this start ends before it shows, sounds or writes anything.
    if (HandOverToRunningInstance()) {
        DoneFoundation();
        return 0;
    }
    InitGraphics();
    InitThemes();
    RegisterStartupClasses();
    InitLayoutEngine();
    InitEditingEngine();
    InitFormatsEngine();
    InstallSeams();
    // The main window comes with the application shell; until then the program starts and ends.
    RemoveSeams();
    DoneThemes();
    DoneGraphics();
    DoneFoundation();
    return 0;
}
