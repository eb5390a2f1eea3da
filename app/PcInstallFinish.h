// The last step of installing a portable copy on the PC: shortcuts, "Install.log", the uninstall entry, and the
// installed copy started once to take this copy's settings into the registry.
#pragma once
#include <string>
#include <vector>

// Where the step writes; the program's own places come from ProgramPcInstallPlaces, tests give scratch ones.
struct TPcInstallPlaces {
    std::string installFolder;  // with a trailing backslash
    std::string programName;    // the program file's name in it
    // The shortcut folders, empty when the system has none: the all-users and the user's Programs menu and
    // desktop.
    std::string commonPrograms, userPrograms, commonDesktop, userDesktop;
    // Under the current user: the installer's choice "INSTALLTOALL" (absent: all users).
    std::string installChoiceKey = "Software\\Velmoran Word Processor\\Install";
    // The uninstall entry: under the local machine, or under the current user (tests).
    std::string uninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Velmoran Word Processor";
    bool uninstallUnderCurrentUser = false;
    // Writes this copy's settings for the installed one and gives the file's path ("" when it could not).
    std::string (*writeSettings)() = nullptr;
    // Starts the installed copy with the command line.
    void (*launch)(const std::string& commandLine) = nullptr;
};
TPcInstallPlaces ProgramPcInstallPlaces(const std::string& installFolder);

constexpr char kPcShortcutName[] = "Velmoran Word Processor.lnk";

struct TPcInstallResult {
    std::vector<std::string> log;  // "Install.log" as saved
    std::string commandLine;       // the installed copy's start, empty when no settings were written
};
// In order: a shortcut in the chosen Programs folder and desktop (all users unless the installer chose the user;
// the other folder when the chosen one is missing), the same shortcut in the other folder deleted; the shortcuts,
// the program and "Hyphenation.dat" added to "Install.log" without repeating a line; the uninstall entry;
// the settings written and the installed copy started with "-lsi -sfn <file> -ssr -sd".
TPcInstallResult FinishPcInstall(const TPcInstallPlaces& places);
