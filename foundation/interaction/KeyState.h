// The state of keys and mouse buttons, as messages report it and as the hardware has it now.
#pragma once
#include <cstdint>

// True when the virtual key is down in the state of the messages read so far.
bool IsKeyDown(int vk);

// Bits of GetMouseKeyFlags.
constexpr uint32_t kShiftKeyFlag = 1;
constexpr uint32_t kCtrlKeyFlag = 4;
constexpr uint32_t kLeftButtonFlag = 8;
constexpr uint32_t kRightButtonFlag = 16;

// The physical state of Shift, Ctrl and the left and right mouse buttons now.
uint32_t GetMouseKeyFlags();
