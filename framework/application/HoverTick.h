// The main window's hover tick (its timer 12, every 150 ms): one callback at a time, set by a window that wants a
// steady tick while it is open, such as the pop-up string list's auto-repeat of a held scroll button.
#pragma once
#include <functional>

// The tick calls tick from now on, for owner; it replaces any other owner's.
void SetHoverTick(const void* owner, std::function<void()> tick);
// The owner's tick stops; another owner's stays.
void ClearHoverTick(const void* owner);
// The main window's timer 12: the callback, when one is set.
void RunHoverTick();
