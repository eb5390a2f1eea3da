// The command line as the start-up reads it once: the files it names, the switches to pass on to an elevated
// copy, the instance mode, and the start-up globals that depend on the screen and the user's language.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// What the command line asks of this instance.
enum TInstanceMode : uint8_t {
    imNoFiles = 0,
    imOpenFiles = 1,
    imPrintFiles = 2,  // the Print or PrintTo switch is present
};

struct TCommandLine {
    std::vector<std::string> files;  // in command-line order, as the shell normalises the paths
    std::string savedSwitches;       // " -x" per switch, and " \"argument\"" after a switch that takes one
    uint8_t instanceMode = imNoFiles;
};
// Reads a parameter list without the program itself.
TCommandLine ReadCommandLine(const std::vector<std::string>& params);

// The screen-dependent defaults, for a screen of that many pixels at that many dots per inch.
uint32_t StatusBarSectionsDefaultFor(int32_t screenWidth, int32_t screenDpi);
int32_t MaxMenuTextWidthFor(int32_t screenWidth);
constexpr uint32_t kBuiltInStatusBarSections = 0x7C075;

// Runs once at start-up, after the settings store is chosen: fills the globals below from the process's
// command line, the primary screen and the user's language, and builds the character tables. The saved switches
// go to SavedSwitches (Processes.h), which the elevated relaunch passes on.
void ParseCommandLine();
const std::vector<std::string>& CmdLineFiles();
uint8_t InstanceMode();
// The files this instance still has to open itself, after some went to a running instance.
void KeepCmdLineFiles(const std::vector<std::string>& files);
// The widest path text of recent-file menus, drop-down lists and shortened paths, in pixels.
int32_t MaxMenuTextWidth();
// The default of the visible status-bar sections ("SBarPanels3"), widened on wide screens; the options loader
// reads the stored value afterwards.
uint32_t StatusBarSectionsDefault();

// Tests set what the start-up would have read.
void SetCommandLineForTest(const TCommandLine& commandLine);
