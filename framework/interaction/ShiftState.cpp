// Shift states of messages and the accelerator test.
#include "framework/interaction/ShiftState.h"

#include <windows.h>

#include "foundation/strings/CompareLocale.h"

// Builds shift states from mouse flags or key data and tests a key against a caption's mnemonic.
// Both builders fill gaps in their message from GetKeyState, whose negative result means the key
// is down: mouse flags carry no Alt bit, key data no Shift or Ctrl.
TShiftState MouseKeysToShiftState(uintptr_t keyFlags) {
    TShiftState s = 0;
    if (keyFlags & MK_SHIFT) s |= ssShift;
    if (keyFlags & MK_CONTROL) s |= ssCtrl;
    if (keyFlags & MK_LBUTTON) s |= ssLeft;
    if (keyFlags & MK_RBUTTON) s |= ssRight;
    if (keyFlags & MK_MBUTTON) s |= ssMiddle;
    if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
    return s;
}

TShiftState ShiftStateOfKeyData(intptr_t keyData) {
    TShiftState s = 0;
    if (GetKeyState(VK_SHIFT) < 0) s |= ssShift;
    if (GetKeyState(VK_CONTROL) < 0) s |= ssCtrl;
    if (static_cast<uint32_t>(keyData) & 0x20000000) s |= ssAlt;
    return s;
}

bool IsAccelerator(uint32_t key, std::string_view caption) {
    // "&&" shows a literal ampersand, so the mnemonic is the character after the first single "&".
    size_t amp = 0;
    // In "A&&B&C" the pair at 1 is skipped, the search resumes at 3 and stops at 4, so "C" is
    // compared.
    while ((amp = caption.find('&', amp)) != std::string_view::npos && amp + 1 < caption.size() &&
           caption[amp + 1] == '&')
        amp += 2;
    if (amp == std::string_view::npos || amp + 1 >= caption.size()) return false;
    const char keyChar = static_cast<char>(key & 0xFF);
    return CompareTextLocWordSort(std::string_view(&keyChar, 1), caption.substr(amp + 1, 1)) == 0;
}
