// What the program adds to the operating system: optional functions loaded by name, showing a
// window without animation, small settings and value helpers, and the platform start-up.
#pragma once
#include <cstddef>
#include <cstdint>

// Functions that older systems lack, loaded in one place; each is null when unavailable and
// its users fall back. Handles are void*, BOOL and LONG results int32_t.
struct TOptionalApi {
    void* (*MonitorFromWindow)(void* wnd, uint32_t flags) = nullptr;
    int32_t (*GetMonitorInfoA)(void* monitor, void* info) = nullptr;
    void* (*RegisterDeviceNotificationA)(void* recipient, void* filter, uint32_t flags) = nullptr;
    int32_t (*UnregisterDeviceNotification)(void* notification) = nullptr;
    void* (*ImmGetContext)(void* wnd) = nullptr;
    int32_t (*ImmReleaseContext)(void* wnd, void* context) = nullptr;
    int32_t (*ImmGetCompositionStringW)(void* context, uint32_t index, void* buffer, uint32_t bytes) = nullptr;
    int32_t (*SHGetFolderPathA)(void* wnd, int32_t csidl, void* token, uint32_t flags, char* path) = nullptr;
};
// Loads the functions on the first call.
const TOptionalApi& OptionalApi();

// The visual-styles library (uxtheme.dll): module is null when it is missing, and each entry is
// null when the library lacks it. Theme handles, windows and contexts are void*, rectangles point
// to the system's RECT, HRESULT and BOOL results are int32_t. Loaded once, never freed.
struct TThemeApi {
    void* module = nullptr;
    void* (*OpenThemeData)(void* wnd, const wchar_t* classList) = nullptr;
    int32_t (*CloseThemeData)(void* theme) = nullptr;
    int32_t (*DrawThemeBackground)(void* theme, void* dc, int32_t part, int32_t state, const void* rect,
                                   const void* clip) = nullptr;
    int32_t (*DrawThemeText)(void* theme, void* dc, int32_t part, int32_t state, const wchar_t* text,
                             int32_t length, uint32_t flags, uint32_t flags2, const void* rect) = nullptr;
    int32_t (*GetThemeBackgroundContentRect)(void* theme, void* dc, int32_t part, int32_t state,
                                             const void* bounds, void* content) = nullptr;
    int32_t (*DrawThemeIcon)(void* theme, void* dc, int32_t part, int32_t state, const void* rect,
                             void* imageList, int32_t image) = nullptr;
    int32_t (*IsThemeBackgroundPartiallyTransparent)(void* theme, int32_t part, int32_t state) = nullptr;
    int32_t (*IsThemeActive)() = nullptr;
    int32_t (*DrawThemeParentBackground)(void* wnd, void* dc, const void* rect) = nullptr;
    int32_t (*GetThemeSysSize)(void* theme, int32_t sizeId) = nullptr;
};
// Loads the library and its entries on the first call.
const TThemeApi& ThemeApi();

// Start-up: the optional functions, the parameter count, the scroll-bar sizes, the common
// controls and OLE. Shut-down releases OLE.
void InitPlatform();
void DonePlatform();
int HorizontalScrollBarHeight();
int VerticalScrollBarWidth();

// Shows a window without the minimise/restore animation.
bool ShowWindowNoAnimation(void* wnd, int command);
// Switches the animation off, remembering whether it was on; the restore sets it back.
void DisableWindowAnimation();
void RestoreWindowAnimation();
// The system setting that moves the mouse pointer onto a dialog's default button.
bool GetSnapToDefaultButton();
// The tick count with its top bit cleared: never negative.
int32_t GetPositiveTickCount();

// Value helpers. The colour names differ from the system's RGB, GetGValue and GetBValue
// macros, and ZeroBytes from ZeroMemory, which the Windows headers define as macros.
struct TPoint32 {
    int32_t x = 0;
    int32_t y = 0;
};
constexpr int32_t MakeLong(uint16_t low, uint16_t high) {
    return static_cast<int32_t>(static_cast<uint32_t>(low) | (static_cast<uint32_t>(high) << 16));
}
constexpr uint32_t ColorRGB(uint8_t r, uint8_t g, uint8_t b) {
    return r | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(b) << 16);
}
constexpr uint8_t ColorGreen(uint32_t color) { return static_cast<uint8_t>(color >> 8); }
constexpr uint8_t ColorBlue(uint32_t color) { return static_cast<uint8_t>(color >> 16); }
// x from the signed low half, y from the signed high half.
constexpr TPoint32 LongToPoint(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    return {static_cast<int16_t>(u & 0xFFFF), static_cast<int16_t>(u >> 16)};
}
constexpr int32_t PointToLong(TPoint32 p) {
    return MakeLong(static_cast<uint16_t>(p.x), static_cast<uint16_t>(p.y));
}
void ZeroBytes(void* block, size_t n);
