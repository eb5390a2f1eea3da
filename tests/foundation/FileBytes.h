// The whole content of a file as the tests compare it.
#pragma once
#include <windows.h>

#include <string>

// The file's bytes; "<missing>" when it cannot be opened.
inline std::string ReadBytes(const std::string& path) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return "<missing>";
    LARGE_INTEGER size;
    GetFileSizeEx(h, &size);
    std::string s(static_cast<size_t>(size.QuadPart), '\0');
    DWORD done = 0;
    if (!s.empty()) ReadFile(h, s.data(), static_cast<DWORD>(s.size()), &done, nullptr);
    CloseHandle(h);
    s.resize(done);
    return s;
}
