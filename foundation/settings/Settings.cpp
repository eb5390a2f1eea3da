// The settings store's base class and the operations layered on every store.
#include "foundation/settings/Settings.h"

#include <algorithm>
#include <cstring>

#include "foundation/strings/CodePages.h"
#include "foundation/Constants.h"
#include "foundation/strings/TextCodecs.h"

bool TSettingsStorage::KeyExists(const std::string&) {
    return false;
}

void TSettingsStorage::OpenKey(const std::string&) {}

bool TSettingsStorage::ReadBool(const std::string&, bool def) {
    return def;
}

int32_t TSettingsStorage::ReadInteger(const std::string&, int32_t, int32_t, int32_t def) {
    return def;
}

std::string TSettingsStorage::ReadString(const std::string&, const std::string& def) {
    return def;
}

void TSettingsStorage::WriteBool(const std::string&, bool) {}

void TSettingsStorage::WriteInteger(const std::string&, int32_t) {}

void TSettingsStorage::WriteString(const std::string&, const std::string&) {}

namespace {

constexpr int kChunkLength = 512;

// A value that no store returns for a present value: one character of code 0.
const std::string& AbsentMarker() {
    static const std::string marker(1, '\0');
    return marker;
}

bool IsBlankOrControl(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

std::string ToHex(const void* block, int32_t n) {
    std::string hex;
    if (!block || n <= 0) return hex;
    hex.resize(static_cast<size_t>(n) * 2);
    BytesToHex(static_cast<const uint8_t*>(block), hex.data(), n);
    return hex;
}

// Only wholly decoded bytes: decoding stops at the first pair that is not two digits.
std::vector<uint8_t> FromHex(const std::string& hex) {
    std::vector<uint8_t> bytes(hex.size() / 2);
    const char* cursor = hex.data();
    bytes.resize(HexToBytes(cursor, hex.data() + hex.size(), bytes.data(), static_cast<int>(bytes.size())));
    return bytes;
}

}  // namespace

// A part never ends with, and the next never begins with, a blank or control character, so a
// store that trims values still gives the text back whole.
void TSettingsStorage::WriteChunkedString(const std::string& key, const std::string& s) {
    OpenKey(key);
    const size_t length = s.size();
    int32_t count = 0;
    for (size_t start = 0; start < length; ++count) {
        size_t end = std::min(start + kChunkLength, length);
        while (end < length && (IsBlankOrControl(s[end - 1]) || IsBlankOrControl(s[end]))) ++end;
        WriteString(std::to_string(count), s.substr(start, end - start));
        start = end;
    }
    WriteInteger("Count", count);
}

// Parts are never empty, so the first absent part ends the text: a damaged "Count" cannot make
// it ask for billions of values.
std::string TSettingsStorage::ReadChunkedString(const std::string& key, const std::string& def) {
    OpenKey(key);
    int32_t n = ReadInteger("Count", -1, 0x7FFFFFFF, -1);
    if (n < 0) return def;
    std::string s;
    for (int32_t i = 0; i < n; ++i) {
        std::string part = ReadString(std::to_string(i), AbsentMarker());
        if (part == AbsentMarker()) break;
        s += part;
    }
    return s;
}

void TSettingsStorage::WriteWideString(const std::string& name, const std::wstring& w) {
    WriteString(name, WideToUtf8(w));
}

std::wstring TSettingsStorage::ReadWideString(const std::string& name, const std::wstring& def) {
    std::string s = ReadString(name, AbsentMarker());
    if (s == AbsentMarker()) return def;
    return Utf8ToWide(s);
}

void TSettingsStorage::WriteBinary(const std::string& key, const void* block, int32_t n) {
    WriteChunkedString(key, ToHex(block, n));
}

std::vector<uint8_t> TSettingsStorage::ReadBinary(const std::string& key) {
    return FromHex(ReadChunkedString(key, std::string()));
}

void TSettingsStorage::WriteBinaryValue(const std::string& name, const void* block, int32_t n) {
    WriteString(name, ToHex(block, n));
}

void TSettingsStorage::ReadBinaryFixed(const std::string& name, void* buffer, int32_t n, const void* def) {
    if (!buffer || n <= 0) return;
    std::string hex = ReadString(name, std::string());
    if (hex.size() == static_cast<size_t>(n) * 2) {
        std::vector<uint8_t> bytes = FromHex(hex);
        if (bytes.size() == static_cast<size_t>(n)) {
            std::memcpy(buffer, bytes.data(), bytes.size());
            return;
        }
    }
    if (def)
        std::memcpy(buffer, def, static_cast<size_t>(n));
    else
        std::memset(buffer, 0, static_cast<size_t>(n));
}
