// The shift state of mouse and key messages, the mouse buttons, and the accelerator test of captions.
#pragma once
#include <cstdint>
#include <string_view>

// One byte: the keys and buttons held, and whether the message was a double click.
using TShiftState = uint8_t;
enum TShiftStateBits : uint8_t {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32,
    ssDouble = 64,
};

enum TMouseButton : uint8_t { mbLeft = 0, mbRight = 1, mbMiddle = 2 };

// From the key flags of a mouse message (MK_SHIFT, MK_CONTROL, MK_LBUTTON, MK_RBUTTON, MK_MBUTTON);
// Alt from the current state of the Alt key.
TShiftState MouseKeysToShiftState(uintptr_t keyFlags);
// Shift and Ctrl from the current keyboard state, Alt from bit 29 of the key data.
TShiftState ShiftStateOfKeyData(intptr_t keyData);
// True when the character after the first "&" of the caption is the key's character, compared
// without case in the comparison locale; false without an "&" or with one at the very end. A doubled
// "&&" is not special: its second "&" is the character compared.
bool IsAccelerator(uint32_t key, std::string_view caption);
