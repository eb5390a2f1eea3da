// The file dialogs and file access of the list editors' "Load From File" and "Save To File": both start in the
// document folder; a file that cannot be read or written shows the file layer's message.
#pragma once
#include <string>

class TComponent;

// The chosen file, empty when the dialog was cancelled.
std::string ChooseListFileToLoad(TComponent* owner);
// The proposed name is the caption without the characters a file name cannot hold, plus ".txt".
std::string ChooseListFileToSave(TComponent* owner, const std::string& caption);

// False (after the message) when the file cannot be read or written.
bool ReadListFile(const std::string& name, std::string& bytes);
bool WriteListFile(const std::string& name, const std::string& bytes);
