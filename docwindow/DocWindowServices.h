// What the document window asks of the command system above it: the hot-key manager, commands by identifier,
// the long-operation flag and the sounds. The command system installs its answers at start-up; until then a key
// the window does not take is left to the default handling, no command runs, no long operation is running and
// the sounds are only recorded (the last event played, for whoever listens).
#pragma once
#include <cstdint>
#include <string>

#include "foundation/Seam.h"

class TDoc;
struct TDocPosRec;
struct TMessage;

struct TDocWindowServices {
    // The hot-key manager's key handler for WM_KEYDOWN (or its reflection), WM_SYSKEYDOWN, WM_SYSKEYUP and
    // WM_SYSCHAR: non-zero when the key was taken.
    intptr_t (*hotKeyMessage)(TMessage& message) = nullptr;
    // The hot-key manager composed this character from an Alt entry of its own: it is dropped (and forgotten).
    bool (*swallowsCharacter)() = nullptr;
    // The hot-key manager is collecting an Alt code (the key release goes to it first).
    bool (*altEntryActive)() = nullptr;
    void (*executeCommand)(int32_t id) = nullptr;
    // A long operation that Esc may interrupt is running.
    bool (*longOperationRunning)() = nullptr;
    // The dispatcher removes the closed document (freeing it, or hiding one that stays loaded). Fallback: the
    // document is freed.
    void (*removeDoc)(TDoc& doc) = nullptr;
    // ---- the keys: a command's enabled state (fallback: disabled) and the main window's full screen (fallback:
    // not full screen)
    bool (*commandEnabled)(int32_t id) = nullptr;
    bool (*fullScreen)() = nullptr;
    // ---- chrome
    // A document window was activated (nil: none is): the active document becomes the open document whose
    // window it is. Fallback: nothing.
    void (*windowActivated)(void* window) = nullptr;
    // The name of a command for its hint (the browse buttons'). Fallback: none, and no hint shows.
    std::string (*commandName)(int32_t id) = nullptr;
    // Autocorrection of what was just typed (ch, at the caret before it): runs its operation and answers
    // whether it corrected something. Fallback: nothing is corrected (no autocorrect lists are loaded).
    bool (*autoCorrectTyped)(TDoc& doc, uint8_t ch, const TDocPosRec& at) = nullptr;
    // The main window's status-bar message; empty clears it. Fallback: nothing shows.
    void (*showStatusMessage)(const std::string& text) = nullptr;
};

// The answers with their fallbacks.
void RunDocWindowCommand(int32_t id);
void PlayDocWindowSound(int32_t eventId);
// The sound of a correction made as the user types.
constexpr int32_t kSoundAutoCorrect = 2200;
void ShowDocWindowStatus(const std::string& text);
bool DocWindowCommandEnabled(int32_t id);
bool DocWindowFullScreen();
// The last event PlayDocWindowSound was given (0 none): the recording hook of the sounds not built yet.
int32_t LastDocWindowSound();
void ClearLastDocWindowSound();
