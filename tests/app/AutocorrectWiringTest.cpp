// The autocorrect manager as the start-up makes it: over the options' load store (the real registry here), its
// answers installed for the lower folders, and its languages written with the options to an ini file.
#include <gtest/gtest.h>

#include <windows.h>

#include "app/OptionsHolder.h"
#include "app/Startup.h"
#include "commands/procedures/Procedures.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/format/ModalDriver.h"
#include "docwindow/DocWindowServices.h"
#include "document/words/WritingToolsQueries.h"
#include "editing/autocorrect/AutoCorrectDocument.h"
#include "editing/autocorrect/AutocorrectManager.h"
#include "editing/commands/SmartSpacing.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/settings/IniFile.h"
#include "foundation/settings/Options.h"
#include "foundation/settings/RegistryStore.h"
#include "foundation/strings/CharTables.h"
#include "tools/LanguageManager.h"

namespace autocorrectwiringtest {

namespace {

constexpr char kRoot[] = "\\Software\\Velmoran Word Processor\\";
constexpr char kLanguagesPath[] = "Software\\Velmoran Word Processor\\Autocorrect";

std::string TempIni() {
    char buf[MAX_PATH];
    GetTempPathA(MAX_PATH, buf);
    return std::string(buf) + "autocorrect-wiring.ini";
}

class AutocorrectWiringTest : public testing::Test {
protected:
    void SetUp() override {
        RegDeleteTreeA(HKEY_CURRENT_USER, kLanguagesPath);
        BuildCharTables(false);
    }
    void TearDown() override {
        FreeWritingToolsManagers();
        RegDeleteTreeA(HKEY_CURRENT_USER, kLanguagesPath);
        DeleteFileA(TempIni().c_str());
    }
    TOptionsScope options_;
};

TEST_F(AutocorrectWiringTest, TheStartUpsManagerAnswersAndTravelsWithTheOptions) {
    {
        // German was changed in an earlier run; French is used in this one.
        TRegistryEx registry;
        registry.SetRoot(kRoot);
        registry.OpenKey("Autocorrect\\7");
        registry.WriteInteger("Quotes", 3);
    }
    EXPECT_FALSE(IsListedAbbreviation(1033, "assoc."));  // the short built-in list before the manager
    CreateWritingToolsManagers();
    ASSERT_NE(nullptr, AutocorrectManager());
    EXPECT_TRUE(IsListedAbbreviation(1033, "assoc."));
    EXPECT_FALSE(IsListedAbbreviation(1033, "xyz."));
    EXPECT_EQ(3, AutocorrectManager()->GetLangOptions(0x0407).Quotes);  // read from the registry
    // The typing roads ask it: the commands read the options' flags word, the document window runs the code.
    ASSERT_NE(nullptr, Answers<TProcedureServices>().autocorrectFlags);
    Options().misc.autocorrectFlags = 0x21;
    EXPECT_EQ(0x21u, Answers<TProcedureServices>().autocorrectFlags());
    EXPECT_NE(nullptr, Answers<TDocWindowServices>().autoCorrectTyped);
    // The document-wide command runs, and its questions reach the pop-up, whose buttons are the answers.
    EXPECT_NE(nullptr, CommandHook(kCmdAutoCorrect));
    const TAutocorrectQuestionServices ask = Answers<TAutocorrectQuestionServices>();
    ASSERT_NE(nullptr, ask.ask);
    ASSERT_NE(nullptr, ask.begin);
    ASSERT_NE(nullptr, ask.end);
    ASSERT_NE(nullptr, ask.poll);
    {
        const struct {
            const char* button;
            uint8_t answer;
        } answers[] = {{"&Accept", caAccept},  {"Accept A&ll", caAcceptAll}, {"A&utoCorrect All", caAutoCorrectAll},
                       {"&Reject", caReject},  {"R&eject All", caRejectAll}, {"Cancel", caCancel}};
        ask.begin();
        for (const auto& a : answers) {
            TModalDriver driver("AutoCorrect: " + LangManager().GetLanguageName(1033), {TModalDriver::ClickOn(a.button)});
            EXPECT_EQ(a.answer, ask.ask(L"Add missing space(s)", L"", 1033)) << a.button;
            EXPECT_TRUE(driver.Finished());
        }
        EXPECT_TRUE(AutocorrectManager()->QuestionShown);
        ask.end();
    }

    TSpacingLangOptions spacing;
    AutocorrectManager()->GetLangOptions(0x040C).SepR[':'] = 1;
    GetSpacingLangOptions(0x040C, spacing);
    EXPECT_TRUE(spacing.SepR[':']);

    // A copy of the settings in an ini file takes both languages, though German was not used since start.
    TOptionsHolder holder;
    AutocorrectManager()->Languages.erase(AutocorrectManager()->Languages.begin());  // forget German
    ASSERT_TRUE(holder.SaveOptionsToIni(Options(), TempIni()));
    TIniFile ini(TempIni(), false);
    ini.SetRoot(kRoot);
    ini.OpenKey("Autocorrect\\7");
    EXPECT_EQ(3, ini.ReadInteger("Quotes", 0, 3, 0));
    ini.OpenKey("Autocorrect\\12");
    EXPECT_EQ(1, ini.ReadInteger("Quotes", 0, 3, 0));
    EXPECT_NE(std::string::npos, ini.ReadString("SepR", "").find(':'));

    FreeWritingToolsManagers();
    EXPECT_EQ(nullptr, AutocorrectManager());
    EXPECT_FALSE(IsListedAbbreviation(1033, "assoc."));
    EXPECT_EQ(nullptr, Answers<TDocWindowServices>().autoCorrectTyped);
    EXPECT_EQ(nullptr, CommandHook(kCmdAutoCorrect));
}

}  // namespace

}  // namespace autocorrectwiringtest
