// The command line as the start-up reads it, and the screen-dependent defaults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/program/CommandLine.h"
#include "foundation/program/Processes.h"

namespace {

using Params = std::vector<std::string>;

}  // namespace

// Saved switches keep their spelling, each after a space, and a non-empty argument is put in
// quotes. -sfn, /ui and -sd consume the next parameter, so it is not taken for a file. -pt takes
// one file, drops everything behind it and saves nothing. Without files the mode is imNoFiles
// whatever the switches say, which is why a lone -p does not print.
TEST(CommandLine, FilesSwitchesAndMode) {
    struct Case {
        Params params;
        Params files;
        const char* saved;
        int mode;
    } cases[] = {
        {{"-P", "a.rtf", "b.rtf"}, {"a.rtf", "b.rtf"}, " -P", imPrintFiles},
        {{"/print", "a.rtf"}, {"a.rtf"}, " /print", imPrintFiles},
        {{"a.rtf", "b.txt"}, {"a.rtf", "b.txt"}, "", imOpenFiles},
        {{"-n", "-dls", "/m"}, {}, " -n -dls /m", imNoFiles},
        {{"-p", "-x"}, {}, " -p -x", imNoFiles},  // switches only, even the Print switch
        {{"-pt", "f.rtf", "Printer", "Driver", "Port", "g.rtf"}, {"f.rtf"}, "", imPrintFiles},
        {{"-pt"}, {}, "", imNoFiles},
        {{"-x", "a.rtf"}, {"a.rtf"}, " -x", imOpenFiles},  // an unknown switch is kept and opens nothing
        {{"a.rtf", "-assoc"}, {"a.rtf"}, " -assoc", imOpenFiles},  // no argument to quote
        {{"-sfn", "", "a.rtf"}, {"a.rtf"}, " -sfn", imOpenFiles},  // the empty argument is still consumed
        {{"-sfn", "my settings.ini", "a.rtf"}, {"a.rtf"}, " -sfn \"my settings.ini\"", imOpenFiles},
        {{"/ui", "x", "-sd", "1"}, {}, " /ui \"x\" -sd \"1\"", imNoFiles},
        {{"-r", "a.rtf", "-n"}, {"a.rtf"}, " -r -n", imOpenFiles},
    };
    for (const Case& c : cases) {
        const TCommandLine line = ReadCommandLine(c.params);
        // Brackets around each parameter keep the empty ones visible in a failure message.
        std::string label;
        for (const std::string& p : c.params) label += "[" + p + "]";
        EXPECT_EQ(line.files, c.files) << label;
        EXPECT_EQ(line.savedSwitches, c.saved) << label;
        EXPECT_EQ(line.instanceMode, c.mode) << label;
    }
}

// The width is first converted to 96 dpi: 1280 at 120 dpi counts as 1280 * 96 / 120 = 1024. From
// 1200 three more sections are added, and from 1400 another two; both limits are inclusive.
TEST(CommandLine, ScreenDependentDefaults) {
    struct Case {
        int32_t width, dpi;
        uint32_t sections;
    } cases[] = {
        {1280, 120, 0x7C075},  // 1024 at 96 dpi
        {1920, 96, 0x7C075 | 0x2 | 0x8 | 0x200 | 0x800 | 0x1000},
        {1200, 96, 0x7C075 | 0x2 | 0x8 | 0x200},
        {1399, 96, 0x7C075 | 0x2 | 0x8 | 0x200},
        {1400, 96, 0x7C075 | 0x2 | 0x8 | 0x200 | 0x800 | 0x1000},
        {1199, 96, 0x7C075},
        {1920, 0, 0x7C075 | 0x2 | 0x8 | 0x200 | 0x800 | 0x1000},  // no dpi known: taken as 96
    };
    for (const Case& c : cases)
        EXPECT_EQ(StatusBarSectionsDefaultFor(c.width, c.dpi), c.sections) << c.width << " at " << c.dpi;
    // The menu text may take half the screen, kept between 300 and 800: 500 would give 250 and is
    // raised to 300, 2560 would give 1280 and is cut to 800, and 1601 gives 800 because the half
    // is dropped.
    struct Width {
        int32_t screen, menuText;
    } widths[] = {{500, 300}, {2560, 800}, {1000, 500}, {1601, 800}, {601, 300}, {0, 300}};
    for (const Width& w : widths) EXPECT_EQ(MaxMenuTextWidthFor(w.screen), w.menuText) << w.screen;
}

TEST(CommandLine, ParseFillsTheGlobals) {
    ParseCommandLine();  // the test program's own command line names no document
    // The real screen decides the value here, so just the limits can be checked.
    EXPECT_GE(MaxMenuTextWidth(), 300);
    EXPECT_LE(MaxMenuTextWidth(), 800);
    // Masking ignores the extra sections a wide screen adds and checks that the built-in ones are
    // all there.
    EXPECT_EQ(StatusBarSectionsDefault() & kBuiltInStatusBarSections, kBuiltInStatusBarSections);
    TCommandLine set;
    set.files = {"a.rtf"};
    set.instanceMode = imOpenFiles;
    // This replaces what ParseCommandLine stored; CmdLineFiles, InstanceMode and SavedSwitches
    // then read from the new value.
    SetCommandLineForTest(set);
    EXPECT_EQ(CmdLineFiles(), Params{"a.rtf"});
    EXPECT_EQ(InstanceMode(), imOpenFiles);
    set = ReadCommandLine({"-pt", "f.rtf", "Printer"});
    SetCommandLineForTest(set);
    EXPECT_EQ(SavedSwitches(), "");
    EXPECT_EQ(CmdLineFiles(), Params{"f.rtf"});
    SetCommandLineForTest(ReadCommandLine({"-lsi", "-sfn", "v.ini"}));
    EXPECT_EQ(SavedSwitches(), " -lsi -sfn \"v.ini\"");
    // The globals outlive the test, so they are emptied to keep "v.ini" away from tests that run
    // later in the same process.
    SetCommandLineForTest({});
}
