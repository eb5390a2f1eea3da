// Key names for shortcut texts.
#include "framework/interaction/KeyShortcut.h"

#include <windows.h>

#include <cstdio>

namespace {

// Turns a virtual key and modifier bits into a 16-bit shortcut, and such a shortcut into its
// display text. KeyShortcutText takes the key's name from KeyPart, which tries fixed names first
// and the keyboard layout last, then puts the modifiers in front. The layout is shared file state:
// whichever comes first, an explicit RecordKeyNameLayout or the first layout lookup, sets it, and
// a later explicit call replaces it.
HKL gLayout = nullptr;
bool gLayoutRecorded = false;

HKL KeyNameLayout() {
    if (!gLayoutRecorded) RecordKeyNameLayout();
    return gLayout;
}

// The key's name in the recorded layout; a key without a scan code is its own character.
std::string LayoutKeyName(uint8_t key) {
    const UINT scan = MapVirtualKeyExA(key, MAPVK_VK_TO_VSC, KeyNameLayout());
    if (scan == 0) return key ? std::string(1, static_cast<char>(key)) : std::string();
    char name[256] = {};
    // GetKeyNameText expects the scan code from bit 16 up, as in a key message's lParam. A result
    // of 0 means no name and becomes an empty string.
    const int n = GetKeyNameTextA(static_cast<LONG>(scan << 16), name, sizeof name);
    return std::string(name, n > 0 ? static_cast<size_t>(n) : 0);
}

std::string KeyPart(uint8_t key) {
    switch (key) {
        case 8: return "BkSp";
        case 9: return "Tab";
        case 13: return "Enter";
        case 27: return "Esc";
        case 19: return "Pause";
        case 12: return "5 (NumPad)";
        case 45: return "Ins";
        case 46: return "Del";
        case 106: return "*";
        case 107: return "+";
        case 109: return "-";
        case 111: return "/";
    }
    static const char* const kNavigation[] = {"Space", "PgUp", "PgDn", "End", "Home", "Left", "Up", "Right", "Down"};
    if (key >= 32 && key <= 40) return kNavigation[key - 32];
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, static_cast<char>(key));
    if (key >= 96 && key <= 105) return std::string(1, static_cast<char>('0' + key - 96));
    // Keys 112 to 135 are F1 to F24: 112 - 111 gives "F1".
    if (key >= 112 && key <= 135) return "F" + std::to_string(key - 111);
    std::string name = LayoutKeyName(key);
    // The layout's long names of the keypad keys are not used: they get no text.
    if (key >= 96 && key <= 111 && name.size() != 1) return {};
    return name;
}

}  // namespace

void RecordKeyNameLayout() {
    gLayout = GetKeyboardLayout(0);
    gLayoutRecorded = true;
}

uint16_t MakeKeyShortcut(uint32_t virtualKey, uint8_t shiftBits) {
    // Without this test a larger value would spill into the modifier bits.
    if (virtualKey > 0xFF) return 0;
    uint16_t shortcut = static_cast<uint16_t>(virtualKey);
    if (shiftBits & 1) shortcut |= kShortcutShift;
    if (shiftBits & 4) shortcut |= kShortcutCtrl;
    if (shiftBits & 2) shortcut |= kShortcutAlt;
    return shortcut;
}

std::string KeyShortcutText(uint16_t shortcut) {
    const uint8_t key = static_cast<uint8_t>(shortcut & 0xFF);
    std::string text = KeyPart(key);
    if (text.empty()) return text;
    if (key >= 96 && key <= 111) text += " (NumPad)";
    // Each prefix goes in front of the last, so the modifiers are added in reverse of reading
    // order: 0x6053 becomes "S", "Shift+S", then "Ctrl+Shift+S".
    if (shortcut & kShortcutAlt) text = "Alt+" + text;
    if (shortcut & kShortcutShift) text = "Shift+" + text;
    if (shortcut & kShortcutCtrl) text = "Ctrl+" + text;
    return text;
}
