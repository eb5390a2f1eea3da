// The single-instance hand-over: a start with documents passes them to a running instance and ends; the
// running instance's main window answers the requests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Called once by the start-up, after the command line is read: true when every document went to a running
// instance, after which this start ends silently. Files that could not be passed (a path too long for the
// protocol, an instance that stopped answering) are left in CmdLineFiles for this instance to open.
bool HandOverToRunningInstance();

// What the receiving main window knows and does. Null entries answer no and do nothing.
struct TInstanceReceiver {
    bool (*terminating)() = nullptr;          // the application object is ending
    bool (*inExceptionHandler)() = nullptr;   // an error is being reported
    uint8_t (*instanceMode)() = nullptr;      // this instance's own mode; 2 (printing) refuses everything
    bool (*mainWindowEnabled)() = nullptr;    // false while a modal dialog is open
    int (*documentCount)() = nullptr;
    bool (*activeDocumentBusy)() = nullptr;
    void (*restoreApplication)() = nullptr;   // shows the application restored, its last pop-up in front
    void (*bringToFront)() = nullptr;         // the last active pop-up to the foreground
    bool (*openFile)(const std::string& path) = nullptr;  // the dispatcher's open, reporting its own errors
    void (*executeCommand)(int32_t id) = nullptr;
    bool (*applicationIconic)() = nullptr;
    void (*minimiseApplication)() = nullptr;
    bool (*startedWithoutSettings)() = nullptr;  // DontLoadSettings and DontSaveSettings both given
};
// The entries the application object and the command line answer: ending, this instance's mode, the main
// form enabled, the application window iconic, restoring, minimising and bringing it to the front, and the
// settings switches. The documents, opening and the commands are left to the main window to fill in.
TInstanceReceiver ApplicationInstanceReceiver();
// The answer to kSingleInstanceMessage (wParam, lParam).
intptr_t HandleSingleInstanceRequest(const TInstanceReceiver& receiver, uintptr_t wParam, intptr_t lParam);

// An instance takes documents only while it holds fewer than the dispatcher's limit (kMaxOpenDocuments).
