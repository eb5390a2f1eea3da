// The settings store over the current user's registry.
#include "foundation/settings/RegistryStore.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

namespace {

// The registry takes no leading or trailing backslash; the root's leading one only says that
// the path starts at the top of the current user's tree.
std::string KeyPath(const std::string& root, const std::string& name) {
    std::string path = root + name;
    size_t first = path.find_first_not_of('\\');
    if (first == std::string::npos) return {};
    size_t last = path.find_last_not_of('\\');
    return path.substr(first, last - first + 1);
}

}  // namespace

TRegistryEx::~TRegistryEx() {
    CloseKey();
}

void TRegistryEx::CloseKey() {
    if (key_) RegCloseKey(static_cast<HKEY>(key_));
    key_ = nullptr;
}

bool TRegistryEx::KeyExists(const std::string& name) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, KeyPath(root_, name).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

void TRegistryEx::OpenKey(const std::string& name) {
    CloseKey();
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, KeyPath(root_, name).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) == ERROR_SUCCESS)
        key_ = key;
}

// Reads the whole value whatever its size, asking again while it grows between the calls.
bool TRegistryEx::QueryValue(const std::string& name, std::string& data) const {
    if (!key_) return false;
    HKEY key = static_cast<HKEY>(key_);
    DWORD size = 0;
    if (RegQueryValueExA(key, name.c_str(), nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS) return false;
    for (int attempt = 0; attempt < 4; ++attempt) {
        data.assign(size, '\0');
        DWORD got = size;
        LONG r = RegQueryValueExA(key, name.c_str(), nullptr, nullptr,
                                  size ? reinterpret_cast<BYTE*>(data.data()) : nullptr, &got);
        if (r == ERROR_SUCCESS) {
            data.resize(std::min<DWORD>(got, size));
            return true;
        }
        if (r != ERROR_MORE_DATA) return false;
        size = got;
    }
    return false;
}

bool TRegistryEx::ReadBool(const std::string& name, bool def) {
    return ReadInteger(name, INT32_MIN, INT32_MAX, def ? 1 : 0) != 0;
}

// A value shorter than 4 bytes does not hold a number: it reads as absent.
int32_t TRegistryEx::ReadInteger(const std::string& name, int32_t min, int32_t max, int32_t def) {
    std::string data;
    if (!QueryValue(name, data) || data.size() < 4) return def;
    int32_t v;
    std::memcpy(&v, data.data(), 4);
    return ClampSetting(v, min, max);
}

// The text ends at the first zero or with the data, terminated or not.
std::string TRegistryEx::ReadString(const std::string& name, const std::string& def) {
    std::string data;
    if (!QueryValue(name, data)) return def;
    size_t zero = data.find('\0');
    if (zero != std::string::npos) data.resize(zero);
    return data;
}

void TRegistryEx::WriteBool(const std::string& name, bool value) {
    WriteInteger(name, value ? 1 : 0);
}

void TRegistryEx::WriteInteger(const std::string& name, int32_t value) {
    if (!key_) return;
    DWORD v = static_cast<DWORD>(value);
    RegSetValueExA(static_cast<HKEY>(key_), name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
}

void TRegistryEx::WriteString(const std::string& name, const std::string& value) {
    if (!key_) return;
    RegSetValueExA(static_cast<HKEY>(key_), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
}
