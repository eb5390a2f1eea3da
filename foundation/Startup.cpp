// Start-up and shut-down of the foundation.
#include "foundation/Startup.h"

#include <windows.h>

#include "foundation/CodePages.h"
#include "foundation/Constants.h"
#include "foundation/Gif.h"
#include "foundation/Jpeg.h"
#include "foundation/List.h"
#include "foundation/Png.h"
#include "foundation/Units.h"
#include "foundation/WinAdditions.h"

// Called from start-up, so the static linker keeps every codec and its registration.
void RegisterPictureCodecs() {
    RegisterPngImage();
    RegisterGifImage();
    RegisterJpegFormat();
}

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
    RegisterPictureCodecs();
}

void DoneFoundation() {
    DonePlatform();
    TrimListPool();
}
