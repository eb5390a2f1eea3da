// The file dialogs and file access of the list editors' "Load From File" and "Save To File": both start in the
// document folder; a file that cannot be read or written shows the file layer's message.
#pragma once
#include <string>

class TComponent;

// The file dialogs' own titles and filters; the list editors take the defaults.
inline constexpr const char* kLoadListTitle = "Load From File";
inline constexpr const char* kSaveListTitle = "Save To File";
inline constexpr const char* kListLoadFilter = "Text files (*.txt)|*.txt|All files (*.*)|*.*";
inline constexpr const char* kListSaveFilter = "Text files (*.txt)|*.txt";

// The chosen file, empty when the dialog was cancelled.
std::string ChooseListFileToLoad(TComponent* owner, const char* title = kLoadListTitle,
                                 const char* filter = kListLoadFilter);
// The proposed name is the caption without the characters a file name cannot hold, plus ".txt".
std::string ChooseListFileToSave(TComponent* owner, const std::string& caption);
// The same with the name proposed as it is.
std::string ChooseListFileToSaveAs(TComponent* owner, const std::string& fileName, const char* title,
                                   const char* filter);

// False (after the message) when the file cannot be read or written.
bool ReadListFile(const std::string& name, std::string& bytes);
bool WriteListFile(const std::string& name, const std::string& bytes);
