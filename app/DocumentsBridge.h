// What the shell's start-up, main window and refresh ask of the document dispatcher, the idle work and the
// status bar, in the shell's own terms; DocumentsBridge.cpp answers through them and installs the services
// they ask of the main window.
#pragma once
#include <cstdint>
#include <string>

class TDoc;
class TForm;

// ---- the documents (the dispatcher must exist, else: none, nothing opened)
bool FindSafeCopies();
// A list of documents to reopen is pending from the last exit.
bool ReopenListPending();
// Default files, safe copies, the documents of the last exit, the command line's files, a first blank document.
void LoadStartupDocuments();
// A document from the default template; nil when none could be made.
TDoc* NewDocument();
bool OpenDocumentFile(const std::string& path);
// Files dropped on the main window (a CF_HDROP handle): each opens in a window of its own.
void OpenDroppedDocuments(void* drop);
int OpenDocumentCount();
TDoc* ActiveDocument();
// Removes every document without prompts, the last first.
void RemoveAllDocuments();
// Writes the safe copy of every modified document now, so the next start offers it.
void RefreshSafeCopies();

// ---- the main window's idle work, timers and status bar
void MainFormIdle();
void MainFormTimer(uintptr_t id);
// Makes the status bar of the main window; FreeStatusBar takes its progress services back.
void CreateStatusBar(TForm& mainForm);
void FreeStatusBar();
// The main window's answers to the idle work and the dispatcher; installed while the main window lives.
void InstallMainWindowServices();
void RemoveMainWindowServices();
