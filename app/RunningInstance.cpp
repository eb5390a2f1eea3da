// Other running instances of the program.
#include "app/RunningInstance.h"

#include <windows.h>

#include "foundation/TempFiles.h"

namespace {

struct TInstanceSearch {
    DWORD ownProcess;
    HWND found;
};

// Nothing in here can throw: no exception crosses the enumeration.
BOOL CALLBACK FindMarkedWindow(HWND wnd, LPARAM param) {
    auto* search = reinterpret_cast<TInstanceSearch*>(param);
    if (!GetPropA(wnd, kInstanceMarker)) return TRUE;
    DWORD process = 0;
    GetWindowThreadProcessId(wnd, &process);
    if (process == search->ownProcess) return TRUE;
    search->found = wnd;
    return FALSE;
}

}  // namespace

void* FindRunningInstance(int mode) {
    if (mode != kFindAnyInstance) return nullptr;
    TInstanceSearch search = {GetCurrentProcessId(), nullptr};
    EnumWindows(FindMarkedWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void CleanTempFolderIfLastInstance() {
    if (FindRunningInstance(kFindAnyInstance)) return;
    CleanTempFolder();
}
