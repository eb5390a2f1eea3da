// Start-up and shut-down of the foundation.
#include "foundation/runtime/Startup.h"

#include <windows.h>

#include "foundation/strings/CodePages.h"
#include "foundation/Constants.h"
#include "foundation/List.h"
#include "foundation/numbers/Units.h"
#include "foundation/program/WinAdditions.h"

// Sets up the foundation's services and passes on the screen's vertical DPI if a screen DC is
// available. DoneFoundation ends the platform before trimming the list pool, the reverse of
// start-up.
void InitFoundation() {
    InitListPool();
    InitPlatform();
    InitDefaultCodePage();
    InitWordTables(GetUserDefaultLangID());
    HDC screen = GetDC(nullptr);
    if (screen) {
        SetScreenDpi(GetDeviceCaps(screen, LOGPIXELSY));
        ReleaseDC(nullptr, screen);
    }
}

void DoneFoundation() {
    DonePlatform();
    TrimListPool();
}
