// The shell's folder chooser.
#pragma once
#include <string>

// Shows the chooser owned by the main form, titled with the caption, only file-system folders, starting at the
// folder. True when a folder was chosen; the folder then holds it.
bool BrowseForFolder(const std::string& caption, std::string& folder);
