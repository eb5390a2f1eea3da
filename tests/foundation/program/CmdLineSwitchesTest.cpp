// The command-line switch table, its lookups and the splitting of a command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/TestFolder.h"
#include "foundation/program/CmdLineSwitches.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/files/Files.h"

using Params = std::vector<std::string>;

// One leading "-" or "/" is optional and is stripped once, so "--p" leaves "-p", which is no name.
// The rest must equal a short or long name as a whole, ignoring case: neither a longer word nor a
// trailing space is forgiven.
TEST(CmdLineSwitches, FindCmdLineSwitch) {
    struct Case {
        const char* text;
        int expected;
    } cases[] = {
        {"/PRINTTO", swPrintTo}, {"-pt", swPrintTo},     {"-x", kNoCmdLineSwitch},       {"p", swPrint},
        {"-Print", swPrint},     {"/P", swPrint},        {"--p", kNoCmdLineSwitch},      {"-", kNoCmdLineSwitch},
        {"", kNoCmdLineSwitch},  {"/sfn", swSettingsFileName}, {"SETTINGSFILENAME", swSettingsFileName},
        {"-ui", swUninstall},    {"-printt", kNoCmdLineSwitch},  {"-p ", kNoCmdLineSwitch},
    };
    // The brackets make an empty text or a trailing space visible in the failure message.
    for (const Case& c : cases) EXPECT_EQ(FindCmdLineSwitch(c.text), c.expected) << "[" << c.text << "]";
}

// A switch number is also its row in kCmdLineSwitches, so rows and sw constants must keep the same
// order. A name used by two rows would fail here, because one text cannot find both numbers.
TEST(CmdLineSwitches, EveryNameFindsItsOwnNumber) {
    ASSERT_EQ(kCmdLineSwitchCount, 17);
    for (int i = 0; i < kCmdLineSwitchCount; ++i) {
        EXPECT_EQ(FindCmdLineSwitch(std::string("-") + kCmdLineSwitches[i].shortName), i);
        EXPECT_EQ(FindCmdLineSwitch(std::string("/") + kCmdLineSwitches[i].longName), i);
    }
    EXPECT_STREQ(kCmdLineSwitches[swDontLoadSettings].longName, "DontLoadSettings");
    EXPECT_STREQ(kCmdLineSwitches[swShutDown].shortName, "sd");
}

TEST(CmdLineSwitches, HasCmdLineSwitch) {
    Params params = {"-PT", "C:\\a.rtf", "/dontloadsettings", "-", "x-n"};
    EXPECT_TRUE(HasCmdLineSwitch(swPrintTo, params));
    EXPECT_TRUE(HasCmdLineSwitch(swDontLoadSettings, params));
    EXPECT_FALSE(HasCmdLineSwitch(swPrint, params));
    EXPECT_FALSE(HasCmdLineSwitch(swDontCreateNewDoc, params));  // "x-n" is no switch
    // A number outside the table is answered with false.
    EXPECT_FALSE(HasCmdLineSwitch(99, params));
    EXPECT_FALSE(HasCmdLineSwitch(swPrint, Params{}));
}

TEST(CmdLineSwitches, GetCmdLineSwitchValue) {
    TestFolder dir;
    SaveStringToFile(dir.Path("s.ini"), "");
    const std::string ini = dir.Path("s.ini");
    // A value is the parameter right after the switch. With the switch in last place there is
    // none, so the default comes back, as it does when the switch is absent.
    EXPECT_EQ(GetCmdLineSwitchValue(swSettingsFileName, "def", Params{"a.rtf", "-sfn"}), "def");  // last parameter
    EXPECT_EQ(GetCmdLineSwitchValue(swSettingsFileName, "def", Params{"a.rtf"}), "def");
    EXPECT_TRUE(SameTextLoc(GetCmdLineSwitchValue(swSettingsFileName, "def", Params{"-sfn", ini, "b.rtf"}), ini));
    EXPECT_TRUE(SameTextLoc(GetCmdLineSwitchValue(swSettingsFileName, "def", Params{"/SettingsFileName", ini}), ini));
    // The short name is looked for first, wherever the long one stands.
    std::string other = dir.Dir();
    // A search that simply walked the parameters in order would meet the long name first and
    // return other.
    Params both = {"-SettingsFileName", other, "-sfn", ini};
    std::string value = GetCmdLineSwitchValue(swSettingsFileName, "def", both);
    EXPECT_TRUE(SameTextLoc(value, ini)) << value;
}

// Spaces and tabs separate parameters outside quotes. Quotes are dropped and do not end a
// parameter, so a"b c"d becomes "ab cd". An empty pair yields no parameter at all, and an unclosed
// quote runs to the end of the line. The program name stays as the first element.
TEST(CmdLineSwitches, SplitCommandLine) {
    struct Case {
        const char* line;
        Params expected;
    } cases[] = {
        {"prog a b", {"prog", "a", "b"}},
        {"\"C:\\Program Files\\V.exe\" -sfn \"C:\\My Files\\s.ini\"",
         {"C:\\Program Files\\V.exe", "-sfn", "C:\\My Files\\s.ini"}},
        {"  prog\t a\"b c\"d  ", {"prog", "ab cd"}},
        {"prog \"\" x", {"prog", "x"}},
        {"prog \"unterminated here", {"prog", "unterminated here"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.expected) << c.line;
}

TEST(CmdLineSwitches, TheProcessParametersLeaveOutTheProgram) {
    EXPECT_EQ(CmdLineParamCount(), static_cast<int>(CmdLineParams().size()));
    // A substring search catches the program name even when it comes with its full path.
    for (const std::string& p : CmdLineParams()) EXPECT_EQ(p.find("foundation_tests.exe"), std::string::npos) << p;
}
