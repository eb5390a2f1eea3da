// Other running instances of the program.
#include "app/RunningInstance.h"

#include <windows.h>

#include "foundation/files/TempFiles.h"

namespace {

// Opening a large document inside the answer takes a while; a hung instance is given up on at once
// (SMTO_ABORTIFHUNG) or after this.
uint32_t gRequestTimeout = 30000;

struct TInstanceSearch {
    DWORD ownProcess;
    int mode;
    HWND found;
};

bool Satisfies(HWND wnd, int mode) {
    int code = -1;
    if (mode == kFindInstanceToOpen || mode == kFindInstanceToPrint)
        code = irCanTakeDocuments;
    else if (mode == kFindTestCopy)
        code = irStartedWithoutSettings;
    if (code < 0) return true;
    intptr_t answer = 0;
    return SendInstanceRequest(wnd, code, 0, answer) && (answer & 0xFF) == 1;
}

// Nothing in here can throw: no exception crosses the enumeration.
BOOL CALLBACK FindMarkedWindow(HWND wnd, LPARAM param) {
    auto* search = reinterpret_cast<TInstanceSearch*>(param);
    if (!GetPropA(wnd, kInstanceMarker)) return TRUE;
    DWORD process = 0;
    GetWindowThreadProcessId(wnd, &process);
    if (process == search->ownProcess) return TRUE;
    if (!Satisfies(wnd, search->mode)) return TRUE;
    search->found = wnd;
    return FALSE;
}

}  // namespace

void* FindRunningInstance(int mode) {
    if (mode < kFindAnyInstance || mode > kFindTestCopy) return nullptr;
    TInstanceSearch search = {GetCurrentProcessId(), mode, nullptr};
    EnumWindows(FindMarkedWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool SendInstanceRequest(void* window, int code, intptr_t lParam, intptr_t& answer) {
    DWORD_PTR result = 0;
    answer = 0;
    if (!SendMessageTimeoutA(static_cast<HWND>(window), kSingleInstanceMessage, static_cast<WPARAM>(code & 0x7F),
                             lParam, SMTO_ABORTIFHUNG | SMTO_BLOCK, gRequestTimeout, &result))
        return false;
    answer = static_cast<intptr_t>(result);
    return true;
}

TFileSendResult SendFileToInstance(void* window, int code, const std::string& path, intptr_t& answer) {
    answer = 0;
    const ATOM atom = path.empty() ? 0 : GlobalAddAtomA(path.c_str());
    if (!atom) return TFileSendResult::noAtom;
    const bool sent = SendInstanceRequest(window, code, atom, answer);
    GlobalDeleteAtom(atom);
    return sent ? TFileSendResult::sent : TFileSendResult::noAnswer;
}

uint32_t SetInstanceRequestTimeout(uint32_t milliseconds) {
    const uint32_t previous = gRequestTimeout;
    gRequestTimeout = milliseconds;
    return previous;
}

void CleanTempFolderIfLastInstance(bool keepSafeCopies) {
    if (FindRunningInstance(kFindAnyInstance)) return;
    CleanTempFolder(keepSafeCopies);
}
