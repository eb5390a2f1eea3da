// The program's message box: a dialog built at run time with the kind's icon, the message, a row of
// buttons and, for optional messages, a "do not ask again" check box whose answer is remembered. The
// foundation's MsgBox reaches it once InstallMessageBox has run; the entry points here add optional and
// queued boxes.
//
// Files: MsgBox.cpp (the entry points, the queue and the services), MessageDlgForm.cpp (the dialog),
// OptionalMessages.cpp (the table of optional messages).
#pragma once
#include <cstdint>
#include <string>

#include "foundation/interaction/AskUser.h"
#include "foundation/Seam.h"

constexpr uint8_t kMsgUnset = 255;
constexpr int kMsgButtonCount = 11;

// The request from the entry points to the dialog. DefaultButton, LastButton and Caption are one-time:
// a caller sets them before a call, the box resets them after use.
struct TMessageDlgInfo {
    std::string Text;                      // as shown: every "&" doubled
    uint8_t Kind = mkWarning;
    uint16_t Buttons = 0;
    uint8_t DefaultButton = kMsgUnset;     // 255: the box chooses
    uint8_t LastButton = kMsgUnset;        // a button placed after all others; 255: none
    std::string Caption;                   // replaces the kind's caption
    uint8_t OptionalMsgId = kMsgUnset;     // 255: not an optional message
    // One-time: what Escape and the close box answer when the set has no Cancel button; 0: the box's own
    // (No, else OK, else Abort). A question whose No destroys something lets Escape mean "not now".
    int EscapeResult = 0;
};
TMessageDlgInfo& MessageDlgInfo();

// Button captions by bit index ("&Yes", "&No", "OK", ...); a caller may replace some around a call.
std::string& MsgDlgButtonCaption(int index);
// The fixed modal result of each button index (Help: 0).
int MsgDlgButtonResult(int index);
// Doubles the button width for one box (set and cleared by the caller).
extern uint8_t WideMsgButtons;
// While set, every box answers Cancel at once and queued boxes are dropped.
extern bool SuppressMsgBoxes;

// The optional messages: text and button set by id (0-53); an empty entry has neither.
struct TOptionalMessage {
    const char* text;
    uint16_t buttons;
};
const TOptionalMessage& OptionalMessage(int id);

// The foundation's MsgBox shows this box from now on (RemoveMessageBox: the system's again).
void InstallMessageBox();
void RemoveMessageBox();

// The box itself: the entry the foundation's MsgBox is given.
int ShowMessageBox(const std::string& text, TMsgKind kind, uint16_t buttons);
// Shows the box TMessageDlgInfo describes (used by ShowMessageBox).
int ExecuteMessageDlg();
// The remembered answer of an optional message: the modal result, or -1 when it is to be asked.
int StoredOptionalAnswer(int id, uint16_t buttons);

// The text with its arguments filled in; the buttons come from the id's entry.
int MsgBoxOptional(const std::string& text, TMsgKind kind, uint8_t id);
// For code that must not open a dialog now (layout): shown from the application's idle step.
void MsgBoxQueued(const std::string& text, TMsgKind kind, uint16_t buttons, uint8_t id = kMsgUnset);
// The idle step: the first pending box, unless a queued box is up already.
void ShowQueuedMsgBox();
int QueuedMsgBoxCount();

// The neighbours the box reaches. A null entry means "not built yet" and its fallback holds.
class TForm;
struct TMessageBoxServices {
    // While a box is up (true, then false): spell checking as you type waits; nothing when null.
    void (*boxShowing)(bool up) = nullptr;
    // After every box: the main window refreshes its interface; nothing when null.
    void (*afterBox)() = nullptr;
};
// Tests only: each box's form right before it shows (they make it show without activation).
struct TMessageBoxTestHooks {
    void (*formMade)(TForm& form) = nullptr;
};
