// The command system plugged into the shell: the command manager and its executors, what they ask of the
// dispatcher, the main window, the clipboard manager and the status bar, the hot keys and help.
#pragma once
#include <cstdint>
#include <string>

class TDoc;

// Starts the command system and its executors, then installs the shell's answers. After the engines' start-up.
void InstallCommandWiring();
void RemoveCommandWiring();

// The shell's one command entry (menus, hot keys, another instance, the dispatcher): false when the command
// is unavailable now and so did not run.
bool RunShellCommand(int32_t id);

// The open document becomes the active one with its window in front (nothing for a document not open); the
// open document of a path (found as the dispatcher finds it), activated, or nil.
void ActivateDocument(TDoc* doc);
TDoc* ActivateOpenDocument(const std::wstring& path);
// The dispatcher's list of documents or a document's name changed: the menus' lists are rebuilt at the refresh.
void DocCaptionsChanged();

// The main window's system-wide hot keys: registered after start-up and whenever the program is activated,
// unregistered when it is deactivated and at shut-down.
void RegisterProgramHotKeys();
void UnregisterProgramHotKeys();

// The closing question of one document: a modified document asks whether to save it (its window's close query
// when it has one); false when the user cancels or the save fails.
bool DocumentMayClose(TDoc& doc);
// The closing question of every open document without a window (the frame asks the windows first), in list
// order; false at the first refusal.
bool AllDocumentsMayClose();
