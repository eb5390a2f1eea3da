// The command-line switch table and the lookups of switches in the program's parameters.
#pragma once
#include <string>
#include <string_view>
#include <vector>

// Switch numbers are indices into the table.
enum TCmdLineSwitch : int {
    swPrint,
    swPrintTo,
    swNoPrintDialog,
    swDontCreateNewDoc,
    swRestored,
    swMaximized,
    swDontLoadSettings,
    swLoadSettingsFromIni,
    swLoadSettingsFromReg,
    swDontSaveSettings,
    swSaveSettingsToIni,
    swSaveSettingsToReg,
    swFullScreen,
    swAssociate,  // from here on each switch takes the next parameter as its argument
    swSettingsFileName,
    swShutDown,
    swUninstall,
};
constexpr int kCmdLineSwitchCount = 17;
constexpr int kLastSwitchWithoutArgument = swFullScreen;
constexpr int kNoCmdLineSwitch = 255;

struct TCmdLineSwitchNames {
    const char* shortName;
    const char* longName;
};
extern const TCmdLineSwitchNames kCmdLineSwitches[kCmdLineSwitchCount];

// The switch a text names after one leading "-" or "/" (optional), ignoring case; 255 for none.
int FindCmdLineSwitch(std::string_view text);

// The parameters as the program's start-up splits its command line: blanks separate them,
// double quotes group blanks into one and are dropped. The first is the program itself.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);
// The process's own parameters without the program itself; the count is taken at start-up.
const std::vector<std::string>& CmdLineParams();
int CmdLineParamCount();

// Both look at a parameter list without the program itself; the short forms read the process's.
bool HasCmdLineSwitch(int n, const std::vector<std::string>& params);
bool HasCmdLineSwitch(int n);
// The parameter following switch n (short name looked for first, then the long one), as the
// shell normalises paths; the default when the switch is absent or is the last parameter.
std::string GetCmdLineSwitchValue(int n, const std::string& def, const std::vector<std::string>& params);
std::string GetCmdLineSwitchValue(int n, const std::string& def);
