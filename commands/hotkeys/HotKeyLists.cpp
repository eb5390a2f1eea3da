// The keys that apply a value (font, size, colours) and the keys of symbols: lines of text lists the user's
// settings fill, so every line is parsed as untrusted.
#include <string_view>

#include "commands/CommandManager.h"
#include "commands/hotkeys/HotKeyManager.h"
#include "foundation/strings/CodePages.h"

namespace {
constexpr uint32_t kUnparsedKey = 0x80000000;

// A whole signed decimal number within [low, high]; false for empty text, other characters or overflow. Views,
// so that walking a list on every key press allocates nothing.
bool ParseInt32(std::string_view text, int64_t& value, int64_t low = INT32_MIN, int64_t high = INT32_MAX) {
    if (text.empty() || text.size() > 12) return false;
    size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return false;
    int64_t v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
    }
    if (text[0] == '-') v = -v;
    if (v < low || v > high) return false;
    value = v;
    return true;
}

// "parameter<TAB>code": false when there is no TAB or the key does not parse (it would read as 0x80000000,
// which no key press gives).
bool SplitComplex(std::string_view line, std::string_view& param, uint32_t& key) {
    const size_t tab = line.rfind('\t');
    if (tab == std::string_view::npos) return false;
    int64_t v;
    if (!ParseInt32(line.substr(tab + 1), v)) return false;
    key = static_cast<uint32_t>(static_cast<int32_t>(v));
    if (key == kUnparsedKey) return false;
    param = line.substr(0, tab);
    return true;
}

// "font<TAB>character<TAB>code": false for any line a symbol cannot come from.
bool SplitSymbol(std::string_view line, std::string_view& font, uint32_t& character, uint32_t& key) {
    const size_t first = line.find('\t');
    if (first == std::string_view::npos || first == 0) return false;
    const size_t second = line.find('\t', first + 1);
    if (second == std::string_view::npos || line.find('\t', second + 1) != std::string_view::npos) return false;
    int64_t ch, code;
    if (!ParseInt32(line.substr(first + 1, second - first - 1), ch, 32, 65535)) return false;
    if (!ParseInt32(line.substr(second + 1), code)) return false;
    font = line.substr(0, first);
    character = static_cast<uint32_t>(ch);
    key = static_cast<uint32_t>(static_cast<int32_t>(code));
    return true;
}
}  // namespace

// Keys are parsed once per change of a list: a key press compares numbers, and parses only the line it matches.
const THotKeyManager::TLineKeys& THotKeyManager::complexKeys(int kind) const {
    TLineKeys& cache = complexCache_[kind];
    const THotKeyLines& list = ComplexKeys[kind];
    if (cache.version == list.Version()) return cache;
    cache.keys.assign(static_cast<size_t>(list.Count()), kUnparsedKey);
    cache.allValid = true;
    for (int i = 0; i < list.Count(); ++i) {
        std::string_view text;
        uint32_t key;
        int64_t value;
        if (SplitComplex(list[i], text, key) && (kind == ckFont || ParseInt32(text, value)))
            cache.keys[static_cast<size_t>(i)] = key;
        else
            cache.allValid = false;
    }
    cache.version = list.Version();
    return cache;
}

const THotKeyManager::TLineKeys& THotKeyManager::symbolKeys() const {
    TLineKeys& cache = symbolCache_;
    if (cache.version == SymbolKeys.Version()) return cache;
    cache.keys.assign(static_cast<size_t>(SymbolKeys.Count()), kUnparsedKey);
    cache.allValid = true;
    for (int i = 0; i < SymbolKeys.Count(); ++i) {
        std::string_view font;
        uint32_t ch, key;
        if (SplitSymbol(SymbolKeys[i], font, ch, key))
            cache.keys[static_cast<size_t>(i)] = key;
        else
            cache.allValid = false;
    }
    cache.version = SymbolKeys.Version();
    return cache;
}

int THotKeyManager::FindComplexCommandKey(uint32_t code, int& kind, TVarCommandParam& param) const {
    if (code == kUnparsedKey) return -1;
    for (int k = 0; k < 4; ++k) {
        const std::vector<uint32_t>& keys = complexKeys(k).keys;
        for (int i = static_cast<int>(keys.size()) - 1; i >= 0; --i) {
            if (keys[static_cast<size_t>(i)] != code) continue;
            std::string_view text;
            uint32_t key;
            int64_t value = 0;
            SplitComplex(ComplexKeys[k][i], text, key);
            if (k != ckFont) ParseInt32(text, value);
            kind = k;
            param.text = k == ckFont ? std::string(text) : std::string();
            param.value = static_cast<int32_t>(value);
            return i;
        }
    }
    return -1;
}

uint32_t THotKeyManager::GetComplexCommandKey(int kind, const TVarCommandParam& param, int& index) const {
    index = -1;
    if (kind < 0 || kind > 3) return 0;
    const THotKeyLines& list = ComplexKeys[kind];
    for (int i = list.Count() - 1; i >= 0; --i) {
        std::string_view text;
        uint32_t key;
        if (!SplitComplex(list[i], text, key)) continue;
        int64_t value;
        const bool same = kind == ckFont ? text == param.text : ParseInt32(text, value) && value == param.value;
        if (!same) continue;
        index = i;
        return key;
    }
    return 0;
}

void THotKeyManager::AddComplexCommandKey(int kind, const TVarCommandParam& param, uint32_t code) {
    if (kind < 0 || kind > 3) return;
    const std::string text = kind == ckFont ? param.text : std::to_string(param.value);
    ComplexKeys[kind].Add(text + "\t" + std::to_string(static_cast<int32_t>(code)));
}

// The font is compared by its exact name, however the line spells it, so a key kept in the ANSI code page still
// belongs to its symbol.
uint32_t THotKeyManager::GetSymbolHotKey(uint32_t character, const std::wstring& fontName, int& index) const {
    index = -1;
    for (int i = SymbolKeys.Count() - 1; i >= 0; --i) {
        std::string_view font;
        uint32_t ch, key;
        if (!SplitSymbol(SymbolKeys[i], font, ch, key) || ch != character || StoredNameToWide(font) != fontName)
            continue;
        index = i;
        return key;
    }
    return 0;
}

int THotKeyManager::FindSymbolOfKey(uint32_t code, uint32_t& character, std::wstring& fontName) const {
    if (code == kUnparsedKey) return -1;
    const std::vector<uint32_t>& keys = symbolKeys().keys;
    for (int i = static_cast<int>(keys.size()) - 1; i >= 0; --i) {
        if (keys[static_cast<size_t>(i)] != code) continue;
        std::string_view font;
        uint32_t key;
        SplitSymbol(SymbolKeys[i], font, character, key);
        fontName = StoredNameToWide(font);
        return i;
    }
    return -1;
}

int THotKeyManager::FindSymbolDeletingBad(uint32_t code, uint32_t& character, std::wstring& fontName) {
    if (!symbolKeys().allValid) {
        for (int i = SymbolKeys.Count() - 1; i >= 0; --i) {
            std::string_view font;
            uint32_t ch, key;
            if (!SplitSymbol(SymbolKeys[i], font, ch, key)) SymbolKeys.Delete(i);
        }
    }
    return FindSymbolOfKey(code, character, fontName);
}
