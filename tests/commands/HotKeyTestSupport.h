// Test helpers of the hot-key manager: its user data kept and put back, key states set in the thread's keyboard.
#pragma once
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "commands/hotkeys/HotKeyManager.h"

namespace hktest {

// An override buffer from 32-bit words.
inline std::vector<uint8_t> Words(std::initializer_list<uint32_t> words) {
    std::vector<uint8_t> bytes(4 * words.size());
    size_t at = 0;
    for (uint32_t w : words) {
        std::memcpy(bytes.data() + at, &w, 4);
        at += 4;
    }
    return bytes;
}

// Keeps the manager's user data, chord and flags for a scope and starts from none.
class TManagerScope {
public:
    TManagerScope() : m_(HotKeyManager()) {
        overrides_ = m_.Overrides;
        for (int i = 0; i < 4; ++i) complex_[i] = Lines(m_.ComplexKeys[i]);
        symbols_ = Lines(m_.SymbolKeys);
        Clear();
    }
    ~TManagerScope() {
        Clear();
        m_.Overrides = overrides_;
        for (int i = 0; i < 4; ++i) Fill(m_.ComplexKeys[i], complex_[i]);
        Fill(m_.SymbolKeys, symbols_);
    }
    void Clear() {
        m_.Overrides.assign(4, 0);
        for (auto& list : m_.ComplexKeys) list.Clear();
        m_.SymbolKeys.Clear();
        m_.Chord = 0;
        m_.HotKeyFlags = 0;
        m_.AltEntryActive = false;
        m_.AltKeypadKey = false;
        m_.AltEntryText.clear();
        m_.TooltipHelpTopic = 0;
    }

private:
    static std::vector<std::string> Lines(const TStringList& list) {
        std::vector<std::string> lines;
        for (int i = 0; i < list.Count(); ++i) lines.push_back(list[i]);
        return lines;
    }
    static void Fill(TStringList& list, const std::vector<std::string>& lines) {
        list.Clear();
        for (const auto& line : lines) list.Add(line);
    }
    THotKeyManager& m_;
    std::vector<uint8_t> overrides_;
    std::vector<std::string> complex_[4], symbols_;
};

// Sets keys down (or NumLock on) in the thread's keyboard state for a scope; everything up before and after.
class TKeyStateScope {
public:
    TKeyStateScope(std::initializer_list<int> down, bool numLock) {
        GetKeyboardState(saved_);
        BYTE state[256] = {};
        for (int key : down) state[key] = 0x80;
        if (numLock) state[VK_NUMLOCK] = 1;
        SetKeyboardState(state);
    }
    ~TKeyStateScope() { SetKeyboardState(saved_); }

private:
    BYTE saved_[256];
};

}  // namespace hktest
