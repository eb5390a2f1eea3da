// Where the tests leave files for the independent checkers that CTest runs after them (unzip -t,
// xmllint): the folder named by VELMORAN_BLACKBOX_DIR, a Unix path seen through Wine's drive Z:.
#pragma once
#include <windows.h>

#include <algorithm>
#include <string>

// The Windows path of name in that folder; empty when the variable is not set.
inline std::string BlackBoxPath(const std::string& name) {
    char unixDir[MAX_PATH] = {};
    const DWORD n = GetEnvironmentVariableA("VELMORAN_BLACKBOX_DIR", unixDir, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return {};
    std::string dir = std::string("Z:") + unixDir;
    std::replace(dir.begin(), dir.end(), '/', '\\');
    CreateDirectoryA(dir.c_str(), nullptr);
    return dir + "\\" + name;
}
