// The command line and the start-up globals.
#include "foundation/program/CommandLine.h"

#include <windows.h>

#include <algorithm>

#include "foundation/strings/CharTables.h"
#include "foundation/program/CmdLineSwitches.h"
#include "foundation/Constants.h"
#include "foundation/files/Files.h"
#include "foundation/program/Processes.h"

namespace {

// ParseCommandLine fills this at start-up and the accessors below read it; before that it holds no
// files and imNoFiles.
TCommandLine gCommandLine;
int32_t gMaxMenuTextWidth = 300;
uint32_t gStatusBarSections = kBuiltInStatusBarSections;

// A lone "-" or "/" counts as a switch too, so no parameter beginning with either character is
// opened as a file.
bool IsSwitchParam(const std::string& param) {
    return !param.empty() && (param[0] == '-' || param[0] == '/');
}

bool HasSwitch(const std::vector<std::string>& params, int n) {
    return HasCmdLineSwitch(n, params);
}

}  // namespace

// PrintTo names one file in its second parameter; the printer parameters after it belong to printing, so
// nothing else is read and no switch is saved.
TCommandLine ReadCommandLine(const std::vector<std::string>& params) {
    TCommandLine result;
    if (HasSwitch(params, swPrintTo)) {
        if (params.size() > 1 && !params[1].empty()) result.files.push_back(GetShellNormalizedPath(params[1]));
    } else {
        size_t i = 0;
        while (i < params.size()) {
            const std::string& param = params[i];
            if (!IsSwitchParam(param)) {
                if (!param.empty()) result.files.push_back(GetShellNormalizedPath(param));
                ++i;
                continue;
            }
            // Saved before the lookup, so switches the table doesn't know are passed on as well.
            result.savedSwitches += ' ' + param;
            const int sw = FindCmdLineSwitch(param);
            // A switch with an argument always consumes the next parameter, even a missing or empty one.
            if (sw != kNoCmdLineSwitch && sw > kLastSwitchWithoutArgument) {
                // The quotes keep an argument with blanks, such as a b, one parameter when the
                // text is split again.
                if (i + 1 < params.size() && !params[i + 1].empty())
                    result.savedSwitches += " \"" + params[i + 1] + '"';
                // If the switch is the last of three parameters, i goes from 2 to 4 and the loop
                // simply ends.
                i += 2;
            } else {
                ++i;
            }
        }
    }
    // The file test comes first: a print switch without a file gives imNoFiles.
    if (result.files.empty())
        result.instanceMode = imNoFiles;
    else if (HasSwitch(params, swPrint) || HasSwitch(params, swPrintTo))
        result.instanceMode = imPrintFiles;
    else
        result.instanceMode = imOpenFiles;
    return result;
}

// Sections 1, 3 and 9 (caret position, insert mode, words) from 1200 pixels at 96 dpi; 11 and 12 (writing
// time and speed) from 1400.
uint32_t StatusBarSectionsDefaultFor(int32_t screenWidth, int32_t screenDpi) {
    uint32_t sections = kBuiltInStatusBarSections;
    if (screenDpi <= 0) screenDpi = 96;
    // 1920 pixels at 144 dpi count as 1280, which adds the first group below but not the second.
    const int32_t width = MulDiv(screenWidth, 96, screenDpi);
    if (width >= 1200) sections |= 0x2 | 0x8 | 0x200;
    if (width >= 1400) sections |= 0x800 | 0x1000;
    return sections;
}

int32_t MaxMenuTextWidthFor(int32_t screenWidth) {
    // Half the screen, kept within 300 to 800: 1366 gives 683, 1920 gives 800.
    return std::max(300, std::min(800, screenWidth / 2));
}

void ParseCommandLine() {
    const int32_t width = GetSystemMetrics(SM_CXSCREEN);
    // Stays at 96 when no screen context is available.
    int32_t dpi = 96;
    if (HDC screen = GetDC(nullptr)) {
        dpi = GetDeviceCaps(screen, LOGPIXELSX);
        ReleaseDC(nullptr, screen);
    }
    gStatusBarSections = StatusBarSectionsDefaultFor(width, dpi);
    gMaxMenuTextWidth = MaxMenuTextWidthFor(width);
    gCommandLine = ReadCommandLine(CmdLineParams());
    SetSavedSwitches(gCommandLine.savedSwitches);
    const LANGID language = GetUserDefaultLangID();
    // The primary language drops the region, so every regional variant of Spanish matches.
    BuildCharTables(PRIMARYLANGID(language) == kLangSpanish);
    InitWordTables(language);
}

const std::vector<std::string>& CmdLineFiles() {
    return gCommandLine.files;
}

uint8_t InstanceMode() {
    return gCommandLine.instanceMode;
}

void KeepCmdLineFiles(const std::vector<std::string>& files) {
    // The instance mode and saved switches stay as read, so the mode can still be imOpenFiles when
    // this list is empty.
    gCommandLine.files = files;
}

int32_t MaxMenuTextWidth() {
    return gMaxMenuTextWidth;
}

uint32_t StatusBarSectionsDefault() {
    return gStatusBarSections;
}

void SetCommandLineForTest(const TCommandLine& commandLine) {
    gCommandLine = commandLine;
    // Mirrors ParseCommandLine, so SavedSwitches agrees with the command line set here; the
    // screen-dependent globals are left alone.
    SetSavedSwitches(commandLine.savedSwitches);
}
