// Small desktop and system routines that dialogs, menus and windows share: the work area of the main
// window's monitor, the allowance for an auto-hiding task bar, the padded border of themed windows, a
// copy of a global memory block, and fills and copies of 32-bit words.
#pragma once
#include <cstdint>
#include <utility>

#include "foundation/Seam.h"
#include "graphics/GdiHandles.h"
#include "graphics/GraphicsTypes.h"

// The work area of the monitor that holds the main window; the primary one without a main window.
TRect GetWorkArea();
// The work area of the monitor that holds most of the screen rectangle (the nearest one when none does).
TRect GetWorkAreaOf(const TRect& screen);

// With an auto-hiding task bar, a window sized to the screen leaves its edge one pixel free so that
// the bar can appear: left edge: left + 1 and width - 1; top: top + 1 and height - 1; right: width - 1;
// bottom: height - 1.
void AllowForAutoHideTaskbar(int32_t& left, int32_t& top, int32_t& width, int32_t& height);

// The padded border of themed windows; 0 without visual styles.
int32_t ThemedPaddedBorder();

// A new movable, zero-filled block with the bytes of the given one; 0 for 0, for a block that cannot be
// read, and when the allocation fails.
void* DuplicateGlobalMemory(void* block);  // HGLOBAL

// The mark of an undefined property in the format records.
constexpr uint32_t kUndefinedLong = 0x80000000u;
void FillLongs(uint32_t* target, int count, uint32_t value);
void FillUndefined(uint32_t* target, int count);
// Copies count words and answers the positions after the last word read and written.
std::pair<const uint32_t*, uint32_t*> MoveLongs(const uint32_t* source, uint32_t* target, int count);

// What the task bar tells; tests answer without a shell. A null entry asks the system.
struct TTaskbarTestHooks {
    // True when a task bar hides itself; edge then holds ABE_LEFT, ABE_TOP, ABE_RIGHT or ABE_BOTTOM.
    bool (*autoHideEdge)(uint32_t& edge) = nullptr;
};
