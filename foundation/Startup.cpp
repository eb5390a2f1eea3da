// Start-up and shut-down of the foundation.
#include "foundation/Startup.h"

#include <windows.h>

#include "foundation/CodePages.h"
#include "foundation/Constants.h"
#include "foundation/List.h"
#include "foundation/Units.h"
#include "foundation/WinAdditions.h"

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
