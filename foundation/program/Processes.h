// The process-level services: the user's name, elevation, the elevated relaunch and the program
// that runs after the program ends.
#pragma once
#include <cstdint>
#include <string>

std::string GetWindowsUserName();
bool IsProcessElevated();

// The switches of this start as one text (each preceded by a space, arguments quoted), which
// the elevated relaunch passes on. Set once the command line has been read.
void SetSavedSwitches(const std::string& text);
const std::string& SavedSwitches();

// Opens a document, folder or address with the shell's "open" verb; the system's result, above 32 on success.
intptr_t ShellOpen(const std::string& target);

// A shell start of a program file.
struct TShellStart {
    std::string verb;
    std::string file;
    std::string parameters;
    std::string directory;
};

// What RelaunchElevated starts: this program file, elevated, with the saved switches, in the
// program's folder.
TShellStart ElevatedRelaunch();
// Starts the program again elevated and does not wait.
void RelaunchElevated();

// A program (path and parameters) registered to run once this program has ended; an empty path
// clears the registration.
void SetRunAfterExitProgram(const std::string& path, const std::string& parameters);
const std::string& RunAfterExitProgram();
const std::string& RunAfterExitParams();
// The command line the registered program is started with: the path quoted, then its parameters.
std::string RunAfterExitCommandLine();
// Starts the registered program, elevated when it asks for it, and clears the registration.
void RunPendingProgram();
