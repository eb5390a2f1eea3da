// TApp: the application object. It owns the hidden application window (the task-bar window of the
// process), runs the one message loop, tracks the control under the mouse, reflects key messages to
// the focused control, reports exceptions in one place, keeps the cursor table and drives the hints.
//
// Files: App.cpp (life, the application window and its procedure, window hooks, topmost windows,
// minimising, forgetting controls), AppMessageLoop.cpp (the loop), AppIdle.cpp (idle work and the
// control under the mouse), AppExceptions.cpp (reporting, the task-modal message box), AppCursors.cpp
// (the cursor table), AppForms.cpp (what the loop needs of forms), Hints.cpp (hints).
#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

#include "foundation/Object.h"
#include "foundation/program/ProductName.h"
#include "foundation/Seam.h"
#include "foundation/program/WinAdditions.h"
#include "framework/FrameworkMessages.h"
#include "graphics/GdiHandles.h"
#include "graphics/GraphicsTypes.h"

// <windows.h> defines MessageBox as MessageBoxA. The macro is dropped here, and MessageBoxA is a member
// too, so calls compile whether <windows.h> comes before or after this header.
#ifdef MessageBox
#undef MessageBox
#endif

struct tagMSG;
class TControl;
class TForm;
class THintWindow;
class TList;
class TWinControl;
class TWndProcObject;
struct TTaskWindow;

// The hint timer's mode: show the hint when it fires, or hide it.
enum THintTimerMode : uint8_t { htmShow = 0, htmHide = 1 };

// A hook that sees every message of the application window first; true ends the handling there.
using TWindowHookProc = bool (*)(void* data, TMessage& message);
// The record FM_WINDOWHOOK carries in lParam.
struct TWindowHook {
    TWindowHookProc proc = nullptr;
    void* data = nullptr;
};

// The loop's look at each message before anything else; set handled to keep it from the rest.
using TMessageEvent = std::function<void(tagMSG& message, bool& handled)>;
using TExceptionEvent = std::function<void(TObject* sender, const std::exception& error)>;

// The size of the application's cursor table (indices 1 to kCursorCount).
constexpr int32_t kCursorCount = 63;

class TApp : public TObject {
public:
    // Makes the application window and the hint window, and becomes Application() when there is none
    // yet; installs the services that controls call (forgetting a freed control, hint tracking,
    // cursors, bringing the windows to the front).
    TApp();
    // Clears Active, cancels the hint, frees the hint window, destroys the application window and
    // takes its services back.
    ~TApp() override;

    // ---- the loop (AppMessageLoop.cpp)

    // Handles one queued message; false when the queue was empty. An exception that a handler of the
    // message raised (stored by the callback it crossed) is reported here, and the loop goes on.
    bool ProcessMessage();
    // ProcessMessage until the queue is empty.
    void ProcessMessages();
    // One step of the program's loop: a message when there is one; otherwise the idle work, then
    // waiting for the next message.
    void HandleMessage();
    // HandleMessage until Terminated.
    void Run();
    // Posts the quit message; the loop sets Terminated when it takes it.
    void Terminate();
    bool Terminated() const { return terminated_; }

    // ---- idle (AppIdle.cpp)

    // The idle work of HandleMessage without the waiting: mouse-enter and mouse-leave for the control
    // under the mouse, the hint cancelled when there is none, then OnIdle.
    void Idle();

    // ---- exceptions (AppExceptions.cpp)

    // Reports the exception being handled; call it inside a catch block. The capture is cancelled
    // first; the silent abort is swallowed; OnException sees a runtime exception when it is set,
    // otherwise a message box shows its text under Title.
    void HandleException(TObject* sender);
    // The same for an exception kept elsewhere; nothing for nil.
    void HandleException(TObject* sender, std::exception_ptr error);
    // MessageBoxA owned by the application window while every other window of the thread is disabled;
    // the windows are enabled again and the former active window re-activated, also when it raises.
    int MessageBox(const std::string& text, const std::string& caption, uint32_t flags);
    int MessageBoxA(const std::string& text, const std::string& caption, uint32_t flags) {
        return MessageBox(text, caption, flags);
    }

    // ---- the application window (App.cpp)

    HWND Handle() const { return handle_; }
    void Minimize();
    void Restore();
    // The application window's last active pop-up comes to the foreground.
    void BringToFront();
    // Nested with RestoreTopMosts: the first call takes the topmost flag from the application's
    // topmost windows (visible ones that are not the main form, or all with includeHidden).
    void NormalizeTopMosts(bool includeHidden);
    void RestoreTopMosts();
    // The application window shows in the task bar while any form of the list is visible.
    void UpdateVisible();
    void HookMainWindow(TWindowHookProc proc, void* data);
    void UnhookMainWindow(TWindowHookProc proc, void* data);
    // A control being freed stops being any of the application's references.
    void ControlDestroyed(TControl* control);

    // ---- cursors (AppCursors.cpp)

    // The cursor of an index of the table (1 to kCursorCount), loaded on first use: system cursors from
    // the system, the others from the program's cursor resources. Nil for an index outside the table
    // or a resource the program lacks.
    HCURSOR GetCursorHandle(int32_t index);

    // ---- hints (Hints.cpp)

    // Every mouse move of a control (its client coordinates in the message).
    void HintMouseMessage(TControl* control, const TMessage& message);
    void StartHintTimer(int32_t pause, THintTimerMode mode);
    void StopHintTimer();
    void HintTimerExpired();
    // Asks the hint control for its hint (FM_HINTSHOW) and shows it near the cursor (screen point).
    void ActivateHint(TPoint32 cursor);
    void HideHint();
    void CancelHint();
    // Cancels the hint for the messages the hint window names; never takes the message.
    bool IsHintMsg(const tagMSG& message);

    // ---- state

    bool Active() const { return active_; }
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title) { title_ = title; }
    HICON Icon() const { return icon_; }
    // Also the application window's icon.
    void SetIcon(HICON icon);

    TForm* MainForm() const { return mainForm_; }
    void SetMainForm(TForm* form) { mainForm_ = form; }
    // The control with the focus, the active form and the form the application last activated, as
    // the forms record them.
    TWinControl* ActiveControl() const { return activeControl_; }
    void SetActiveControl(TWinControl* control) { activeControl_ = control; }
    TForm* ActiveForm() const { return activeForm_; }
    void SetActiveForm(TForm* form) { activeForm_ = form; }
    TForm* ActivatedForm() const { return activatedForm_; }
    void SetActivatedForm(TForm* form) { activatedForm_ = form; }
    // The forms, the most recently focused first; their visibility decides the task-bar window's.
    TList& FormList() const { return *formList_; }
    // The forms activated before a modal form took over, the latest first.
    TList& ActivatedStack() const { return *activatedStack_; }

    TControl* MouseControl() const { return mouseControl_; }
    TControl* HintControl() const { return hintControl_; }
    THintWindow* HintWindow() const { return hintWindow_; }
    bool HintShowing() const { return hintShowing_; }
    THintTimerMode HintTimerMode() const { return hintTimerMode_; }
    // The running hint timer's identifier; 0 when none runs.
    uintptr_t HintTimerId() const { return hintTimerId_; }
    int32_t HintPause() const { return hintPause_; }
    void SetHintPause(int32_t ms) { hintPause_ = ms; }
    int32_t HintShortPause() const { return hintShortPause_; }
    void SetHintShortPause(int32_t ms) { hintShortPause_ = ms; }
    int32_t HintHidePause() const { return hintHidePause_; }
    void SetHintHidePause(int32_t ms) { hintHidePause_ = ms; }

    TExceptionEvent OnException;
    TMessageEvent OnMessage;
    TNotifyEvent OnIdle;

private:
    void WindowProcedure(TMessage& message);
    void DefaultProcedure(TMessage& message);
    void AddWindowHook(const TWindowHook* hook);
    void RemoveWindowHook(const TWindowHook* hook);
    void AppSysCommand(TMessage& message);
    void FocusTopWindow();
    // After each message: an exception a callback stored is reported now.
    void ReportPendingException();
    bool IsMDIMsg(const tagMSG& message);
    bool IsKeyMsg(const tagMSG& message);
    void InstallServices();
    void RemoveServices();

    TWndProcObject* objectInstance_ = nullptr;  // owned; routes the application window to WindowProcedure
    TControl* mouseControl_ = nullptr;          // not owned; cleared by ControlDestroyed
    bool hintShowing_ = false;
    THintTimerMode hintTimerMode_ = htmShow;
    uintptr_t hintTimerId_ = 0;                 // invariant: 0 when no timer runs
    int32_t hintPause_ = 500;
    int32_t hintShortPause_ = 50;
    int32_t hintHidePause_ = 15000;
    THintWindow* hintWindow_ = nullptr;         // owned
    TList* topMostList_ = nullptr;              // the windows NormalizeTopMosts took the flag from
    int32_t topMostLevel_ = 0;                  // invariant: >= 0; nested normalisations
    TList* windowHooks_ = nullptr;              // of TWindowHook records, owned
    TTaskWindow* disabledWindows_ = nullptr;    // while the application window is disabled
    HCURSOR cursors_[kCursorCount] = {};        // index 1 at [0]; nil until loaded
    TList* formList_ = nullptr;
    TList* activatedStack_ = nullptr;
    HWND handle_ = nullptr;
    TForm* mainForm_ = nullptr;
    HICON icon_ = nullptr;
    std::string title_ = kProductName;
    TWinControl* activeControl_ = nullptr;
    TForm* activeForm_ = nullptr;
    TForm* activatedForm_ = nullptr;
    bool terminated_ = false;                   // set by WM_QUIT, never cleared
    bool active_ = true;                        // follows WM_ACTIVATEAPP
    TControl* hintControl_ = nullptr;           // not owned; cleared by ControlDestroyed
};

// The application object; nil before InitApplication and after DoneApplication.
TApp* Application();
// The program is ending: the application's message loop has taken WM_QUIT (FormModal.cpp). Modal loops end,
// message boxes fall back to the system's box, idle work and the main window's refresh stop.
bool ProgramEnding();
// Made by the framework's start-up and freed by its shut-down; nesting is not needed, so a second
// InitApplication does nothing.
void InitApplication();
void DoneApplication();

// The last character message (WM_CHAR) the loop peeked in its UTF-16 form: a character typed outside
// the ANSI code page arrives as "?" in the 8-bit message, and its code is here.
const tagMSG& LastCharMessageW();

// True while the toolbar customisation dialog is open: the loop then translates no MDI accelerators.
bool ToolbarsCustomizing();
void SetToolbarsCustomizing(bool on);

// Tests only: an answer TApp::MessageBox gives instead of showing the system's box.
struct TAppMessageBoxTestHooks {
    int (*messageBox)(const std::string& text, const std::string& caption, uint32_t flags) = nullptr;
};
