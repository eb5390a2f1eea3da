// The program's additions to the operating system and the platform start-up.
#include "foundation/program/WinAdditions.h"

#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include <cstring>
#include <string>

#include "foundation/program/CmdLineSwitches.h"

namespace {

TOptionalApi gApi;
bool gApiLoaded = false;
int gHScrollHeight = 0;
int gVScrollWidth = 0;
bool gOleStarted = false;
bool gAnimationWasOn = false;

// Only from the system folder: a DLL of the same name beside a document must never be loaded.
HMODULE LoadSystemLibrary(const char* name) {
    if (HMODULE loaded = GetModuleHandleA(name)) return loaded;
    char dir[MAX_PATH];
    UINT n = GetSystemDirectoryA(dir, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return nullptr;
    return LoadLibraryA((std::string(dir, n) + "\\" + name).c_str());
}

template <class F>
void Load(HMODULE module, const char* name, F& function) {
    function = module ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

void LoadOptionalApi() {
    gApiLoaded = true;
    HMODULE user = LoadSystemLibrary("USER32.DLL");
    Load(user, "MonitorFromWindow", gApi.MonitorFromWindow);
    Load(user, "GetMonitorInfoA", gApi.GetMonitorInfoA);
    Load(user, "RegisterDeviceNotificationA", gApi.RegisterDeviceNotificationA);
    Load(user, "UnregisterDeviceNotification", gApi.UnregisterDeviceNotification);
    HMODULE imm = LoadSystemLibrary("imm32.dll");
    Load(imm, "ImmGetContext", gApi.ImmGetContext);
    Load(imm, "ImmReleaseContext", gApi.ImmReleaseContext);
    Load(imm, "ImmGetCompositionStringW", gApi.ImmGetCompositionStringW);
    Load(LoadSystemLibrary("shell32.dll"), "SHGetFolderPathA", gApi.SHGetFolderPathA);
    if (!gApi.SHGetFolderPathA) Load(LoadSystemLibrary("shfolder.dll"), "SHGetFolderPathA", gApi.SHGetFolderPathA);
}

// The theme library is optional: without it every caller paints the classic way.
TThemeApi LoadThemeApi() {
    TThemeApi api;
    HMODULE module = LoadSystemLibrary("uxtheme.dll");
    if (!module) return api;
    api.module = module;
    Load(module, "OpenThemeData", api.OpenThemeData);
    Load(module, "CloseThemeData", api.CloseThemeData);
    Load(module, "DrawThemeBackground", api.DrawThemeBackground);
    Load(module, "DrawThemeText", api.DrawThemeText);
    Load(module, "GetThemeBackgroundContentRect", api.GetThemeBackgroundContentRect);
    Load(module, "DrawThemeIcon", api.DrawThemeIcon);
    Load(module, "IsThemeBackgroundPartiallyTransparent", api.IsThemeBackgroundPartiallyTransparent);
    Load(module, "IsThemeActive", api.IsThemeActive);
    Load(module, "DrawThemeParentBackground", api.DrawThemeParentBackground);
    Load(module, "GetThemeSysSize", api.GetThemeSysSize);
    return api;
}

}  // namespace

const TOptionalApi& OptionalApi() {
    if (!gApiLoaded) LoadOptionalApi();
    return gApi;
}

void InitPlatform() {
    OptionalApi();
    CmdLineParamCount();
    gHScrollHeight = GetSystemMetrics(SM_CYHSCROLL);
    gVScrollWidth = GetSystemMetrics(SM_CXVSCROLL);
    INITCOMMONCONTROLSEX icc = {sizeof icc, 0xFF};
    InitCommonControlsEx(&icc);
    // S_FALSE (already started on this thread) must be balanced too.
    gOleStarted = SUCCEEDED(OleInitialize(nullptr));
}

void DonePlatform() {
    if (gOleStarted) OleUninitialize();
    gOleStarted = false;
}

int HorizontalScrollBarHeight() {
    return gHScrollHeight;
}

int VerticalScrollBarWidth() {
    return gVScrollWidth;
}

void DisableWindowAnimation() {
    ANIMATIONINFO info = {sizeof info, 0};
    gAnimationWasOn = SystemParametersInfoA(SPI_GETANIMATION, sizeof info, &info, 0) && info.iMinAnimate != 0;
    if (gAnimationWasOn) {
        info.iMinAnimate = 0;
        SystemParametersInfoA(SPI_SETANIMATION, sizeof info, &info, 0);
    }
}

void RestoreWindowAnimation() {
    if (!gAnimationWasOn) return;
    ANIMATIONINFO info = {sizeof info, 1};
    SystemParametersInfoA(SPI_SETANIMATION, sizeof info, &info, 0);
    gAnimationWasOn = false;
}

bool ShowWindowNoAnimation(void* wnd, int command) {
    struct TNoAnimation {
        TNoAnimation() { DisableWindowAnimation(); }
        ~TNoAnimation() { RestoreWindowAnimation(); }
    } noAnimation;
    return ShowWindow(static_cast<HWND>(wnd), command) != 0;
}

bool GetSnapToDefaultButton() {
    BOOL snap = FALSE;
    return SystemParametersInfoA(SPI_GETSNAPTODEFBUTTON, 0, &snap, 0) && snap;
}

int32_t GetPositiveTickCount() {
    return static_cast<int32_t>(GetTickCount() & 0x7FFFFFFF);
}

void ZeroBytes(void* block, size_t n) {
    if (block && n) std::memset(block, 0, n);
}

const TThemeApi& ThemeApi() {
    static const TThemeApi api = LoadThemeApi();
    return api;
}
