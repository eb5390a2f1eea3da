// The program's main block: start-up in its fixed order, the message loop, shut-down, and the steps after it.
#pragma once

// The whole life of the process; the answer is the exit code.
int RunMainBlock();

// The start-up's install steps, which the main block runs in this order, and their removal at shut-down.
// Before the main window: the shared engines (graphics, themes, the class registry, layout, editing and formats),
// then the shell's answers to the folders below it.
void InitSharedEngines();
void CreateSharedServices();
void FreeSharedServices();
// Beside the clipboard manager: the writing tools' managers that read their settings from the options' load store
// (AutoCorrect), with their answers to the folders below; freed after the main window.
void CreateWritingToolsManagers();
void FreeWritingToolsManagers();
// After the main window: the document dispatcher and its answers to the documents.
void CreateDocumentServices();
void FreeDocumentServices();

// The start-up documents (the dispatcher's), opened before the main window shows in the usual start: while it is
// hidden their windows are not painted, each paints once when the main window shows it.
void OpenStartupDocuments();

// What the steps after the protected part do, so tests can watch them; the defaults act for real.
struct TAfterExitActions {
    void (*runPendingProgram)() = nullptr;
    void (*refreshSafeCopies)() = nullptr;
    void (*cleanTempFolder)(bool keepSafeCopies) = nullptr;
    void (*relaunchElevated)() = nullptr;
};
TAfterExitActions DefaultAfterExitActions();

// After the protected part: the program registered to run after exit, the clean-up of the temporary files and
// the elevated relaunch, each as the drive's state allows. When an exception ended the protected part with
// documents still open, their safe copies are written first, and safe copies always survive the clean-up.
void RunAfterExitSteps(const TAfterExitActions& actions, bool documentsLeftOpen);

// The text of the start-up's exception box.
constexpr const char* kStartupExceptionFormat = "Exception:\r%s";
