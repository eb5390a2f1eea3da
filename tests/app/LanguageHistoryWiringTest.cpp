// The recently used languages as the start-up wires their store: the language manager reads them from the options'
// load store, the options writer stores them, so the Language button's drop-down of the next run lists the ones
// chosen in this one; Clear Language History empties what is stored too.
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "LanguageHistoryScope.h"
#include "StartedProgram.h"
#include "commands/state/CommandContext.h"
#include "commands/toolbars/ToolbarDropDowns.h"
#include "document/Doc.h"
#include "foundation/CommandIds.h"
#include "foundation/Seam.h"
#include "foundation/settings/IniFile.h"
#include "framework/menus/Menu.h"
#include "tools/LanguageManager.h"

namespace languagehistorytest {

constexpr int32_t kGreek = 1032;
constexpr int32_t kDanish = 1030;
constexpr int32_t kCzech = 1029;

std::vector<int32_t> HistoryLanguagesShown(TPopupMenu& menu) {
    std::vector<int32_t> shown;
    for (int i = 0; i < menu.Items()->GetCount(); ++i) {
        TMenuItem* item = menu.Items()->GetItem(i);
        if (item->Visible() && item->Tag() < 0) shown.push_back(-item->Tag());
    }
    return shown;
}

class LanguageHistoryWiringTest : public apptest::TStartedProgram {
protected:
    void SetUp() override {
        TStartedProgram::SetUp();
        if (HasFatalFailure()) return;
        history_.emplace(std::initializer_list<int32_t>{kCzech, kDanish, kGreek});
    }
    void TearDown() override {
        history_.reset();
        TStartedProgram::TearDown();
    }
    // The drop-down's item for a language of the history clicked over a selection: the language applied.
    void ApplyFromDropDown(int32_t language) {
        TPopupMenu menu(nullptr);
        FillButtonMenu(menu, kCmdLanguage);
        for (int i = 0; i < menu.Items()->GetCount(); ++i)
            if (menu.Items()->GetItem(i)->Tag() == -language) {
                menu.Items()->GetItem(i)->Click();
                InvalidateCommandContext();
                return;
            }
        ADD_FAILURE() << "no item for " << language;
    }
    // What the options write, read by a language manager as the next run's start-up makes it.
    std::vector<int32_t> NextRunsDropDown() {
        const std::string ini = folder_ + "Velmoran.ini";
        EXPECT_TRUE(OptionsHolder().SaveOptionsToIni(Options(), ini));
        TIniFile store(ini, false);
        store.SetRoot(OptionsHolder().GetLoadStorage().Root());  // where a next run reads its options
        LangManager().LoadHistory(store);
        InvalidateCommandContext();
        TPopupMenu menu(nullptr);
        FillButtonMenu(menu, kCmdLanguage);
        return HistoryLanguagesShown(menu);
    }

    std::optional<apptest::TLanguageHistoryScope> history_;
};

TEST_F(LanguageHistoryWiringTest, TheManagerReadsTheOptionsLoadStore) {
    const auto store = Answers<TLangManagerServices>().settingsStore;
    ASSERT_NE(store, nullptr) << "nothing answers the language manager's settings store";
    EXPECT_EQ(store(), &OptionsHolder().GetLoadStorage());
}

TEST_F(LanguageHistoryWiringTest, TheLanguagesAppliedAreListedFirstInTheNextRun) {
    TDoc* doc = OpenRtf("history.rtf", "{\\rtf1\\ansi\\deflang1033 Alpha beta gamma\\par}");
    ASSERT_NE(doc, nullptr);
    doc->Select(0, 0, 0, 5);
    InvalidateCommandContext();
    ApplyFromDropDown(kDanish);
    ApplyFromDropDown(kCzech);
    ASSERT_EQ(doc->GetLanguageAt(0, 1), kCzech);
    EXPECT_EQ(NextRunsDropDown(), (std::vector<int32_t>{kCzech, kDanish, kGreek}));
}

TEST_F(LanguageHistoryWiringTest, ClearLanguageHistoryEmptiesWhatIsStored) {
    ASSERT_NE(OpenRtf("cleared.rtf", "{\\rtf1\\ansi Alpha\\par}"), nullptr);
    ASSERT_EQ(NextRunsDropDown().size(), 3u);
    TPopupMenu menu(nullptr);
    FillButtonMenu(menu, kCmdLanguage);
    TMenuItem* clear = nullptr;
    for (int i = 0; i < menu.Items()->GetCount(); ++i)
        if (menu.Items()->GetItem(i)->Tag() == kCmdClearLanguageHistory) clear = menu.Items()->GetItem(i);
    ASSERT_NE(clear, nullptr);
    clear->Click();
    // An empty stored history stays empty: the defaults of a first run (the user's language) do not come back.
    EXPECT_EQ(NextRunsDropDown(), std::vector<int32_t>{});
    TIniFile store(folder_ + "Velmoran.ini", false);
    store.SetRoot(OptionsHolder().GetLoadStorage().Root());
    store.OpenKey("LangHistory");
    EXPECT_EQ(store.ReadInteger("Count", INT32_MIN, INT32_MAX, -1), 0);
}

}  // namespace languagehistorytest
