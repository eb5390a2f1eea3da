// The desktop and system routines.
#include "framework/DesktopUtils.h"

#include <windows.h>
#include <shellapi.h>

#include <cstring>

#include "framework/application/App.h"
#include "framework/forms/Form.h"
#include "framework/themes/Themes.h"
#include "framework/themes/ThemeParts.h"

namespace {

// Finds usable screen areas, adjusts window bounds and copies raw memory for its callers. The work
// area queries ask for a monitor first and fall back step by step, ending at the system's primary
// work area, so they also answer before a main window has a handle. The auto-hide allowance takes
// its edge from an installed test hook or else from the shell, and leaves the bounds alone when
// neither reports one.
bool SystemAutoHideEdge(uint32_t& edge) {
    HWND bar = FindWindowA("Shell_TrayWnd", nullptr);
    if (!bar) return false;
    APPBARDATA data{};
    data.cbSize = sizeof data;
    data.hWnd = bar;
    if (!(SHAppBarMessage(ABM_GETSTATE, &data) & ABS_AUTOHIDE)) return false;
    if (!SHAppBarMessage(ABM_GETTASKBARPOS, &data)) return false;
    edge = data.uEdge;
    return true;
}

}  // namespace

TRect GetWorkArea() {
    RECT r{};
    TApp* app = Application();
    TForm* main = app ? app->MainForm() : nullptr;
    if (main && main->HandleAllocated()) {
        MONITORINFO info{};
        info.cbSize = sizeof info;
        if (GetMonitorInfoA(MonitorFromWindow(main->Handle(), MONITOR_DEFAULTTOPRIMARY), &info)) {
            return {info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
        }
    }
    // Reached without a main window handle or after a failed monitor query; if this call fails
    // too, the zeroed rectangle is the answer.
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0);
    return {r.left, r.top, r.right, r.bottom};
}

TRect GetWorkAreaOf(const TRect& screen) {
    const RECT r{screen.left, screen.top, screen.right, screen.bottom};
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoA(MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), &info))
        return {info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
    return GetWorkArea();
}

void AllowForAutoHideTaskbar(int32_t& left, int32_t& top, int32_t& width, int32_t& height) {
    uint32_t edge = 0;
    if (!(Answers<TTaskbarTestHooks>().autoHideEdge ? Answers<TTaskbarTestHooks>().autoHideEdge
                                                   : SystemAutoHideEdge)(edge))
        return;
    // The far side stays put: with the bar at the left, left 0 and width 1920 become 1 and 1919,
    // still ending at 1920.
    switch (edge) {
        case ABE_LEFT:
            ++left;
            --width;
            break;
        case ABE_TOP:
            ++top;
            --height;
            break;
        case ABE_RIGHT: --width; break;
        case ABE_BOTTOM: --height; break;
    }
}

int32_t ThemedPaddedBorder() {
    if (!ThemeServices().IsEnabled()) return 0;
    return ThemeServices().ThemeSysSize(tcWindow, SM_CXPADDEDBORDER);
}

void* DuplicateGlobalMemory(void* block) {
    if (!block) return nullptr;
    const SIZE_T size = GlobalSize(block);
    if (size == 0) return nullptr;
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (!copy) return nullptr;
    const void* from = GlobalLock(block);
    void* to = GlobalLock(copy);
    // One lock may have succeeded alone, so each is undone separately before the copy is freed;
    // the source block stays the caller's.
    if (!from || !to) {
        if (from) GlobalUnlock(block);
        if (to) GlobalUnlock(copy);
        GlobalFree(copy);
        return nullptr;
    }
    memcpy(to, from, size);
    GlobalUnlock(copy);
    GlobalUnlock(block);
    return copy;
}

void FillLongs(uint32_t* target, int count, uint32_t value) {
    for (int i = 0; i < count; ++i) target[i] = value;
}

void FillUndefined(uint32_t* target, int count) {
    FillLongs(target, count, kUndefinedLong);
}

std::pair<const uint32_t*, uint32_t*> MoveLongs(const uint32_t* source, uint32_t* target, int count) {
    if (count <= 0) return {source, target};
    // The ranges may overlap, hence memmove. The check above also keeps a negative count from
    // turning into a huge size_t.
    memmove(target, source, static_cast<size_t>(count) * sizeof(uint32_t));
    return {source + count, target + count};
}
