// Key shortcuts as 16 bits (the virtual key in the low byte, 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt) and
// their names as menus and key-combination edits show them.
#pragma once
#include <cstdint>
#include <string>

constexpr uint16_t kShortcutShift = 0x2000;
constexpr uint16_t kShortcutCtrl = 0x4000;
constexpr uint16_t kShortcutAlt = 0x8000;

// shiftBits as the shift state's: 1 Shift, 2 Alt, 4 Ctrl. 0 when the key does not fit in 8 bits.
uint16_t MakeKeyShortcut(uint32_t virtualKey, uint8_t shiftBits);
// "Ctrl+Shift+Alt+key"; the key named in the keyboard layout that was active at start-up where it has
// no fixed name. An unnamed key gives an empty text, modifiers and all.
std::string KeyShortcutText(uint16_t shortcut);
// Records the keyboard layout keys are named in (the one active now); the first naming does it too.
void RecordKeyNameLayout();
