// The message of the main window's status bar: shown over the sections, cleared when a document opens or a paste
// ends, and kept around nested work that may change it (push and pop, counted).
#pragma once
#include <cstdint>
#include <string>

// Mode 0: the sections show again.
void ClearStatusMessage();
// A text in message mode; an empty text clears the message.
void ShowStatusMessage(const std::string& text);
// The first of nested pushes saves the message; the pop that brings the count back to 0 restores it.
void PushStatusMessage();
void PopStatusMessage();
// True while a push holds the message: loads then leave it standing.
bool StatusMessageKept();
// After an emergency: the count back to 0 and the saved message restored.
void ResetStatusMessages();

// A path shortened to about half of the message's room ("C:\...\folder\file.rtf"), keeping the drive and as
// many trailing folders as fit; unchanged without a status bar or when it fits. measure gives a text's width.
std::string FitPathToWidth(const std::string& path, int32_t width, int32_t (*measure)(const std::string&));

void InstallStatusMessageSeams();
void RemoveStatusMessageSeams();
