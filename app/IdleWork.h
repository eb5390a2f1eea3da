// What the program does between user actions, all on the main thread: the idle handler the message loop calls
// when its queue is empty, the main window's timers, and the exception handler that offers an emergency save.
#pragma once
#include <cstdint>
#include <exception>

#include "foundation/Seam.h"

class TDoc;
class TObject;
struct HWND__;

// What these ask of the main window; null: the fallback named.
struct TIdleServices {
    bool (*startingUp)() = nullptr;         // true until the start-up is done; fallback false
    bool (*terminating)() = nullptr;        // fallback: the application's Terminated
    bool (*refreshPending)() = nullptr;     // an interface refresh is waiting; fallback false
    void (*updateUI)() = nullptr;           // the interface refresh itself
    bool (*mainWindowEnabled)() = nullptr;  // fallback true
    bool (*hasMainWindow)() = nullptr;      // fallback: the application has a main form
    // Minimises the main window, returning what restoreMainWindow puts back; fallbacks: nothing.
    int (*minimizeMainWindow)() = nullptr;
    void (*restoreMainWindow)(int state) = nullptr;
    // The nesting of pushed status messages returns to 0.
    void (*resetStatusMessages)() = nullptr;
};

// The main window's idle handler (the application's OnIdle).
void AppIdle();
// The main window's WM_TIMER.
void MainWindowTimer(uintptr_t id);
// The application's OnException: an exception outside a change is only reported; inside one, the damaged
// document is offered an emergency save under another name and closed.
void HandleAppException(TObject* sender, const std::exception& error);

// The frame of the spellcheck icon's animation (0 to 5), moved on by timer 10.
uint8_t SpellcheckAnimationFrame();

// The main window's timers (13 is started by the document bar).
enum TMainTimer : uintptr_t {
    tmMainPeriodic = 1,
    tmFontList = 2,
    tmMainFast = 9,
    tmDelayCount = 10,
    tmAutoScroll = 11,
    tmHover = 12,
    tmDocBarHover = 13,
    tmMainSlow = 100,
};
struct TMainTimerRow {
    uintptr_t id;
    const char* name;
    uint32_t periodMs;
    bool oneShot;
};
constexpr int kMainTimerCount = 8;
extern const TMainTimerRow kMainTimers[kMainTimerCount];
// Starts every periodic timer on the main window's handle; StopMainTimers kills them all.
void StartMainTimers(HWND__* window);
void StopMainTimers(HWND__* window);
// A timer with nothing to do runs slower, or stops (period 0), until its work comes back: under Wine every tick
// costs the idle pass a round of server calls, and the fast timers kept an idle program at half a core.
void PaceMainTimer(uintptr_t id, uint32_t periodMs);
void ResumeMainTimer(uintptr_t id);  // at its table period
// What the timer runs at now: its table period after StartMainTimers, 0 when stopped.
uint32_t MainTimerPeriod(uintptr_t id);

bool InExceptionHandler();
// The tick of the last safe-copy pass; 0 after start.
uint32_t LastSafeCopyTick();
void ResetIdleState();  // tests: the passes start over
