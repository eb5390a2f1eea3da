// File names between the program's 8-bit strings and the wide file API.
#include "foundation/files/FileNames.h"

#include <windows.h>

#include "foundation/strings/CodePages.h"

namespace {

// Strict UTF-8 (no overlong forms, no surrogates); pure ASCII does not count.
bool ValidUtf8WithHighBytes(std::string_view s) {
    bool high = false;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<uint8_t>(s[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        high = true;
        size_t n = 0;
        uint32_t cp = 0;
        // The lead byte fixes how many continuation bytes follow. C0 and C1 could only begin
        // overlong forms, and F5 upwards would pass 10FFFF, so both ranges fall through to the
        // rejection.
        if (b >= 0xC2 && b <= 0xDF) n = 1, cp = b & 0x1F;
        else if (b >= 0xE0 && b <= 0xEF) n = 2, cp = b & 0x0F;
        else if (b >= 0xF0 && b <= 0xF4) n = 3, cp = b & 0x07;
        else return false;
        for (size_t k = 1; k <= n; ++k) {
            if (i + k >= s.size()) return false;
            const auto c = static_cast<uint8_t>(s[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = cp << 6 | (c & 0x3F);
        }
        // The range tests need the whole code point: E0 80 80 decodes to 0, below 800, and is
        // refused as overlong; ED A0 80 decodes to D800 and is refused as a surrogate.
        if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return high;
}

}  // namespace

std::wstring WideFromProcessCodePage(std::string_view s) {
    if (s.empty()) return {};
    // The first call only measures. The length is passed explicitly, so no terminator is counted,
    // and a failed conversion gives an empty string.
    const int n = MultiByteToWideChar(CP_ACP, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(n > 0 ? n : 0, L'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

bool IsUtf8FileName(std::string_view name) {
    return ValidUtf8WithHighBytes(name);
}

std::wstring WideFileName(std::string_view name) {
    return IsUtf8FileName(name) ? Utf8ToWide(name) : WideFromProcessCodePage(name);
}

std::string FullFileName(const std::string& name) {
    if (name.empty()) return name;
    const std::wstring wide = WideFileName(name);
    // With no buffer the call returns the size including the terminator; the second call returns
    // the length without it. So got is below n on success, and got >= n means the path grew in
    // between, for instance through a change of the current directory.
    const DWORD n = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (n == 0) return name;
    std::wstring full(n, L'\0');
    const DWORD got = GetFullPathNameW(wide.c_str(), n, full.data(), nullptr);
    if (got == 0 || got >= n) return name;
    full.resize(got);
    return NarrowFileName(full);
}

std::string NarrowFileName(std::wstring_view name) {
    if (name.empty()) return {};
    BOOL lossy = FALSE;
    // lossy is set when a character has no counterpart in the code page and the default character
    // would replace it; such a name goes straight to UTF-8.
    const int n = WideCharToMultiByte(CP_ACP, 0, name.data(), static_cast<int>(name.size()), nullptr, 0, nullptr,
                                      &lossy);
    if (n > 0 && !lossy) {
        std::string s(n, '\0');
        WideCharToMultiByte(CP_ACP, 0, name.data(), static_cast<int>(name.size()), s.data(), n, nullptr, nullptr);
        // Best-fit mappings and code-page text that reads as UTF-8 would not come back as this name.
        if (WideFileName(s) == name) return s;
    }
    return WideToUtf8(name);
}
