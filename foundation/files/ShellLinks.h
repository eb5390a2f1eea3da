// Shell shortcuts: what a shortcut stands for, and making one.
#pragma once
#include <string>

// The path a shortcut stands for: a document the program's own shortcut names through its argument (a path
// abbreviated with "%"), else the link's target; the path itself when it is no shortcut that can be loaded.
std::string ResolveShellLink(const std::string& path);
// Writes a shortcut to the target; arguments and description only when given. False when it cannot be saved.
bool CreateShortcut(const std::string& linkFile, const std::string& target, const std::string& arguments,
                    const std::string& description, const std::string& workingFolder);
