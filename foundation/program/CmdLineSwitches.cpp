// The command-line switch table and its lookups.
#include "foundation/program/CmdLineSwitches.h"

#include <windows.h>

#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"

// Splits the process command line into parameters and tells which switches it holds and what value
// follows one. A switch is known by its index in this table, so reordering the entries changes
// what an index passed by a caller means. CmdLineParams parses the text once through
// SplitCommandLine, and the overloads without params hand that list to those that take one, where
// FindSwitchParam does the search. FindCmdLineSwitch goes the other way, from a text to its index.
const TCmdLineSwitchNames kCmdLineSwitches[kCmdLineSwitchCount] = {
    {"p", "Print"},
    {"pt", "PrintTo"},
    {"npd", "NoPrintDialog"},
    {"n", "DontCreateNewDoc"},
    {"r", "Restored"},
    {"m", "Maximized"},
    {"dls", "DontLoadSettings"},
    {"lsi", "LoadSettingsFromIni"},
    {"lsr", "LoadSettingsFromReg"},
    {"dss", "DontSaveSettings"},
    {"ssi", "SaveSettingsToIni"},
    {"ssr", "SaveSettingsToReg"},
    {"fs", "FullScreen"},
    {"assoc", "Associate"},
    {"sfn", "SettingsFileName"},
    {"sd", "ShutDown"},
    {"ui", "Uninstall"},
};

namespace {

// Switch names are ASCII: a plain case fold, the same under every locale (no Turkish "I").
bool SameAsciiText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

bool IsSwitchPrefix(char c) {
    return c == '-' || c == '/';
}

// The index of the parameter that is "-" or "/" followed by name; -1 when none is.
int FindSwitchParam(const std::vector<std::string>& params, const char* name) {
    for (size_t i = 0; i < params.size(); ++i) {
        const std::string& p = params[i];
        // The prefix is required here, so a file called p is not taken for the switch. The empty
        // check guards p[0]: a lone quote at the end of the line yields an empty parameter.
        if (!p.empty() && IsSwitchPrefix(p[0]) && SameAsciiText(std::string_view(p).substr(1), name))
            return static_cast<int>(i);
    }
    return -1;
}

// The cast keeps bytes above 127, as in UTF-8 names, from counting as blanks where char is signed.
// The terminator is excluded so that the loop skipping blanks stops at the end of the text.
bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ' && c != '\0';
}

}  // namespace

int FindCmdLineSwitch(std::string_view text) {
    // The prefix is optional and only one is dropped: "pt", "-PT" and "/printto" all give 1,
    // "--pt" matches nothing.
    if (!text.empty() && IsSwitchPrefix(text[0])) text.remove_prefix(1);
    for (int i = 0; i < kCmdLineSwitchCount; ++i)
        if (SameAsciiText(text, kCmdLineSwitches[i].shortName) || SameAsciiText(text, kCmdLineSwitches[i].longName))
            return i;
    return kNoCmdLineSwitch;
}

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
    std::vector<std::string> params;
    size_t i = 0;
    const size_t n = commandLine.size();
    auto at = [&](size_t k) { return k < n ? commandLine[k] : '\0'; };
    for (;;) {
        // Blanks and empty quote pairs between parameters are skipped.
        for (;;) {
            while (IsBlank(at(i))) ++i;
            if (at(i) == '"' && at(i + 1) == '"')
                i += 2;
            else
                break;
        }
        if (at(i) == '\0') break;
        std::string param;
        while (at(i) != '\0' && !IsBlank(at(i))) {
            // Quotes are dropped and may open or close in mid-parameter, so "C:\My Docs"\a.txt
            // becomes C:\My Docs\a.txt. An unclosed quote runs to the end of the text.
            if (at(i) == '"') {
                ++i;
                while (at(i) != '\0' && at(i) != '"') param += commandLine[i++];
                if (at(i) == '"') ++i;
            } else {
                param += commandLine[i++];
            }
        }
        params.push_back(std::move(param));
    }
    return params;
}

const std::vector<std::string>& CmdLineParams() {
    static const std::vector<std::string> params = [] {
        // Names outside the code page come as UTF-8, as everywhere the program holds a file name.
        std::vector<std::string> all = SplitCommandLine(NarrowFileName(GetCommandLineW()));
        // The first item is the program itself, so index 0 becomes the first real argument.
        if (!all.empty()) all.erase(all.begin());
        return all;
    }();
    return params;
}

int CmdLineParamCount() {
    return static_cast<int>(CmdLineParams().size());
}

bool HasCmdLineSwitch(int n, const std::vector<std::string>& params) {
    if (n < 0 || n >= kCmdLineSwitchCount) return false;
    return FindSwitchParam(params, kCmdLineSwitches[n].shortName) >= 0 ||
           FindSwitchParam(params, kCmdLineSwitches[n].longName) >= 0;
}

bool HasCmdLineSwitch(int n) {
    return HasCmdLineSwitch(n, CmdLineParams());
}

std::string GetCmdLineSwitchValue(int n, const std::string& def, const std::vector<std::string>& params) {
    if (n < 0 || n >= kCmdLineSwitchCount) return def;
    int i = FindSwitchParam(params, kCmdLineSwitches[n].shortName);
    // The short name wins wherever it stands: for -SettingsFileName a -sfn b the value comes from
    // b.
    if (i < 0) i = FindSwitchParam(params, kCmdLineSwitches[n].longName);
    // A switch that ends the line has no value; def then comes back as it is, without the path
    // normalization below.
    if (i < 0 || i + 1 >= static_cast<int>(params.size())) return def;
    return GetShellNormalizedPath(params[i + 1]);
}

std::string GetCmdLineSwitchValue(int n, const std::string& def) {
    return GetCmdLineSwitchValue(n, def, CmdLineParams());
}
