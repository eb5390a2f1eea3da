// The AutoCorrect options command as the start-up wires it: without a document it edits the user's language, a
// pair added there is what the typing rules find, and the manager writes it to the real registry, where a
// language loaded afresh finds it again.
#include <windows.h>

#include <gtest/gtest.h>

#include "app/Startup.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/format/ModalDriver.h"
#include "editing/autocorrect/AutocorrectManager.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/settings/RegistryStore.h"
#include "foundation/strings/CharTables.h"
#include "tools/LanguageManager.h"

namespace autocorrectoptionswiringtest {

namespace {

using D = TModalDriver;

constexpr char kRoot[] = "\\Software\\Velmoran Word Processor\\";
constexpr char kLanguagesPath[] = "Software\\Velmoran Word Processor\\Autocorrect";

class AutocorrectOptionsWiringTest : public testing::Test {
protected:
    void SetUp() override {
        RegDeleteTreeA(HKEY_CURRENT_USER, kLanguagesPath);
        BuildCharTables(false);
    }
    void TearDown() override {
        FreeWritingToolsManagers();
        RegDeleteTreeA(HKEY_CURRENT_USER, kLanguagesPath);
    }
    TOptionsScope options_;
};

}  // namespace

TEST_F(AutocorrectOptionsWiringTest, TheCommandsPairIsUsedAndSaved) {
    EXPECT_EQ(nullptr, CommandHook(kCmdAutoCorrectOptions));
    CreateWritingToolsManagers();
    const TCommandHook hook = CommandHook(kCmdAutoCorrectOptions);
    ASSERT_NE(nullptr, hook);
    const int32_t language = GetUserDefaultLangID();
    D driver("AutoCorrect Options: " + LangManager().GetLanguageName(language),
             {D::TypeInto("RplcEdt", "zqx"), D::TypeInto("WithEdt", "zebra"), D::ClickOn("&Add"), D::ClickOn("OK")});
    hook(kCmdAutoCorrectOptions);
    EXPECT_TRUE(driver.Finished());
    const TAutocorrectLangOptions& live = AutocorrectManager()->GetLangOptions(language);
    ASSERT_GE(live.FindReplacement("zqx"), 0);
    EXPECT_EQ(L"zebra", live.GetReplacePair(live.FindReplacement("zqx")).withW);

    TRegistryEx registry;
    registry.SetRoot(kRoot);
    AutocorrectManager()->SaveSettings(registry, false);
    TRegistryEx again;
    again.SetRoot(kRoot);
    const TAutocorrectLangOptions reloaded(language & 0x3FF, again);
    EXPECT_GE(reloaded.FindReplacement("zqx"), 0);

    FreeWritingToolsManagers();
    EXPECT_EQ(nullptr, CommandHook(kCmdAutoCorrectOptions));
}

}  // namespace autocorrectoptionswiringtest
