// The Language button's drop-down as the start-up wires it: the recent languages, newest first, over the
// history's own items, a language with an installed spellchecker marked; a language chosen there is the
// selection's in one step and comes first in the history, and clearing the history leaves the default language.
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "LanguageHistoryScope.h"
#include "StartedProgram.h"
#include "commands/CommandManager.h"
#include "commands/state/CommandContext.h"
#include "commands/toolbars/ToolbarDropDowns.h"
#include "dialogs/bars/CommandBarBand.h"
#include "dialogs/bars/CommandBarServices.h"
#include "document/Doc.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/CommandIds.h"
#include "foundation/FormatRec.h"
#include "foundation/Seam.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "framework/application/App.h"
#include "framework/menus/Menu.h"
#include "graphics/SharedGlyphs.h"
#include "tools/LanguageManager.h"

namespace languagedropdowntest {

constexpr int32_t kHungarian = 1038;  // the test gives it a spellchecker
constexpr int32_t kFinnish = 1035;    // left without one

// A spellchecker of the program's own engine in the real spellcheck folder, there before the start-up looks.
class TTestSpellchecker {
public:
    explicit TTestSpellchecker(int32_t language)
        : folder_(GetAppFolder(kAppFolderSpellcheck)),
          name_("DropDownTest" + std::to_string(language) + "_" + std::to_string(GetCurrentProcessId())) {
        SaveStringToFile(folder_ + name_ + ".vqc", "[General]\r\nLanguage=" + std::to_string(language) +
                                                       "\r\n[Editable Lexicons]\r\nCount=1\r\nLexicon1=" + name_ +
                                                       ".tlx\r\n");
        SaveStringToFile(folder_ + name_ + ".tlx", "alma\r\n");
    }
    ~TTestSpellchecker() {
        DeleteFileA((folder_ + name_ + ".vqc").c_str());
        DeleteFileA((folder_ + name_ + ".tlx").c_str());
    }

private:
    std::string folder_, name_;
};

std::vector<std::string> gDropped;

// Notes the visible items of the drop-down once it shows, then closes it.
void CALLBACK NoteLanguageMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    if (!PopupMenuLoopActive() || !ToolbarButtonMenu()) return;
    KillTimer(nullptr, timer);
    TMenuItem* root = ToolbarButtonMenu()->Items();
    for (int i = 0; i < root->GetCount(); ++i)
        if (root->GetItem(i)->Visible()) gDropped.push_back(root->GetItem(i)->Caption());
    EndMenu();
}

std::string WithoutKey(const std::string& caption) {
    return caption.substr(0, caption.find('\t'));
}

std::vector<std::string> VisibleCaptions(TPopupMenu& menu) {
    std::vector<std::string> captions;
    for (int i = 0; i < menu.Items()->GetCount(); ++i)
        if (menu.Items()->GetItem(i)->Visible()) captions.push_back(WithoutKey(menu.Items()->GetItem(i)->Caption()));
    return captions;
}

class LanguageDropDownWiringTest : public apptest::TStartedProgram {
protected:
    void SetUp() override {
        TStartedProgram::SetUp();
        if (HasFatalFailure()) return;
        history_.emplace(std::initializer_list<int32_t>{kFinnish, kHungarian});
    }
    void TearDown() override {
        history_.reset();
        TStartedProgram::TearDown();
    }
    TDoc* OpenSelected() {
        TDoc* doc = OpenRtf("languages.rtf", "{\\rtf1\\ansi\\deflang1033 Alpha beta\\par}");
        if (doc) doc->Select(0, 0, 0, 5);
        InvalidateCommandContext();
        return doc;
    }

    TTestSpellchecker hungarian_{kHungarian};  // made before the start-up reads the folder
    std::optional<apptest::TLanguageHistoryScope> history_;
};

TEST_F(LanguageDropDownWiringTest, TheRecentLanguagesComeFirstNewestOnTopTheSpellcheckedOnesMarked) {
    ASSERT_NE(OpenSelected(), nullptr);
    TPopupMenu menu(nullptr);
    FillButtonMenu(menu, kCmdLanguage);
    const std::string hungarian = LangManager().GetLanguageName(kHungarian);
    const std::string finnish = LangManager().GetLanguageName(kFinnish);
    EXPECT_EQ(VisibleCaptions(menu), (std::vector<std::string>{hungarian, finnish, "-", "Clear Language History",
                                                               "-", "Default Language..."}));
    TMenuItem& root = *menu.Items();
    EXPECT_EQ(root.GetItem(0)->Tag(), -kHungarian);
    EXPECT_EQ(root.GetItem(1)->Tag(), -kFinnish);
    EXPECT_EQ(root.GetItem(0)->GlyphIndex, kSpellcheckerGlyph);
    EXPECT_EQ(root.GetItem(1)->GlyphIndex, -1);
    // The history's own items are bound to their commands.
    EXPECT_EQ(root.GetItem(3)->Tag(), kCmdClearLanguageHistory);
    EXPECT_TRUE(root.GetItem(3)->Enabled());
    EXPECT_TRUE(root.GetItem(3)->OnClick != nullptr);

    // The bar's arrow drops the same menu below the Language button.
    form_->UpdateUI();
    TControl* button = MainCommandBand() ? MainCommandBand()->ShowCommand(kCmdLanguage) : nullptr;
    ASSERT_NE(button, nullptr) << "no shown bar holds the Language button";
    ASSERT_NE(Answers<TCommandBarServices>().dropDown, nullptr);
    button->Parent()->GetHandle();  // the test's main window is never shown
    gDropped.clear();
    SetTimer(nullptr, 0, 30, NoteLanguageMenu);
    Answers<TCommandBarServices>().dropDown(kCmdLanguage, button);
    for (int i = 0; i < 100 && gDropped.empty(); ++i) {
        Application()->ProcessMessages();
        Sleep(10);
    }
    ASSERT_GE(gDropped.size(), 2u);
    EXPECT_EQ(gDropped[0], hungarian);
    EXPECT_EQ(gDropped[1], finnish);
}

TEST_F(LanguageDropDownWiringTest, ALanguageChosenIsTheSelectionsInOneStepAndComesFirst) {
    TDoc* doc = OpenSelected();
    ASSERT_NE(doc, nullptr);
    TPopupMenu menu(nullptr);
    FillButtonMenu(menu, kCmdLanguage);
    const int32_t steps = doc->UndoHistory().Count();
    ASSERT_EQ(menu.Items()->GetItem(1)->Tag(), -kFinnish);
    menu.Items()->GetItem(1)->Click();
    EXPECT_EQ(doc->GetLanguageAt(0, 1), kFinnish);
    EXPECT_NE(doc->GetLanguageAt(0, 7), kFinnish) << "outside the selection nothing changes";
    EXPECT_EQ(doc->UndoHistory().Count(), steps + 1);
    EXPECT_EQ(LangManager().RecentLanguages().IntAt(0), kFinnish);
    InvalidateCommandContext();
    FillButtonMenu(menu, kCmdLanguage);
    EXPECT_EQ(menu.Items()->GetItem(0)->Tag(), -kFinnish) << "the newest comes first next time";
}

TEST_F(LanguageDropDownWiringTest, ClearingTheHistoryLeavesOnlyTheDefaultLanguage) {
    ASSERT_NE(OpenSelected(), nullptr);
    TPopupMenu menu(nullptr);
    FillButtonMenu(menu, kCmdLanguage);
    TMenuItem* clear = nullptr;
    for (int i = 0; i < menu.Items()->GetCount(); ++i)
        if (menu.Items()->GetItem(i)->Tag() == kCmdClearLanguageHistory) clear = menu.Items()->GetItem(i);
    ASSERT_NE(clear, nullptr);
    clear->Click();
    EXPECT_EQ(LangManager().RecentLanguages().Count(), 0);
    InvalidateCommandContext();
    FillButtonMenu(menu, kCmdLanguage);
    EXPECT_EQ(VisibleCaptions(menu), std::vector<std::string>{"Default Language..."});
}

}  // namespace languagedropdowntest
