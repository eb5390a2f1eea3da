// The guard of the elevated relaunch. The copy must get exactly the switches of the first start, so it cannot
// be told by a switch that it is the relaunch; a short-lived mark beside the temporary files tells it. Names
// starting "Vrq" are outside the clean-up at exit.
#include "app/ElevatedRelaunch.h"
#include "foundation/files/FileNames.h"

#include <windows.h>

namespace {

std::string MarkPath(const std::string& folder) {
    return folder + "VrqElevatedRelaunch.mark";
}

// The mark's age in seconds; negative when there is none.
long long MarkAge(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(WideFileName(path).c_str(), GetFileExInfoStandard, &data)) return -1;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    const auto ticks = [](const FILETIME& t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    const unsigned long long a = ticks(now), b = ticks(data.ftLastWriteTime);
    return a >= b ? static_cast<long long>((a - b) / 10000000ull) : 0;
}

}  // namespace

bool TakeElevatedRelaunchTurn(const std::string& folder) {
    const std::string path = MarkPath(folder);
    const long long age = MarkAge(path);
    if (age >= 0 && age < static_cast<long long>(kRelaunchMarkLifetimeSeconds)) {
        DeleteFileW(WideFileName(path).c_str());
        return false;
    }
    HANDLE file = CreateFileW(WideFileName(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    // Without a mark the copy could not tell, and might relaunch for ever: then no relaunch at all.
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

void ClearElevatedRelaunchMark(const std::string& folder) {
    DeleteFileW(WideFileName(MarkPath(folder)).c_str());
}
