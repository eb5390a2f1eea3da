// The spelling menu of a right click on a misspelt word: which menu resource fits the word, the suggestions
// put in first, and a suggestion's click replacing the word as one undoable step; the AutoCorrect, language and
// user dictionary sub-menus.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "document/Doc.h"
#include "document/fields/Field.h"
#include "editing/autocorrect/AutocorrectLangOptions.h"
#include "editing/autocorrect/AutocorrectManager.h"
#include "docwindow/SpellingMenu.h"
#include "editing/UndoTestSupport.h"
#include "foundation/CommandIds.h"
#include "foundation/settings/Options.h"
#include "foundation/files/ProgramFolders.h"
#include "framework/menus/Menu.h"
#include "tools/LanguageManager.h"
#include "tools/spelling/CaretWord.h"
#include "tools/spelling/SpellcheckLexicon.h"
#include "tools/spelling/Spellchecker.h"
#include "tools/spelling/SpellingTestSupport.h"

namespace {

std::unique_ptr<TEnglishInSpellFolder> gDictionaries;

class SpellingMenuTest : public undotest::UndoFixture {
protected:
    static void SetUpTestSuite() { gDictionaries = std::make_unique<TEnglishInSpellFolder>(); }
    static void TearDownTestSuite() { gDictionaries.reset(); }
    void SetUp() override {
        ASSERT_TRUE(gDictionaries->ok()) << "scripts/setup.sh installs Debian's dictionaries";
        UndoFixture::SetUp();
        flags_ = Options().misc.spellFlags;
        Options().misc.spellFlags |= 0x40;
    }
    void TearDown() override {
        Options().misc.spellFlags = flags_;
        UndoFixture::TearDown();
    }
    void Caret(int32_t chr) {
        doc->ClearSelection();
        SetDocPos(0, chr, doc->CaretPos);
    }
    std::string Plain() {
        std::wstring w;
        doc->GetParTextW(0, w);
        std::string s(w.begin(), w.end());
        while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.pop_back();
        return s;
    }
    static int IndexOf(TMenuItem& items, int32_t command) {
        for (int i = 0; i < items.GetCount(); ++i)
            if (items.GetItem(i)->Tag() == command) return i;
        return -1;
    }
    uint16_t flags_ = 0;
};

}  // namespace

// The menu fits the word: a doubled word offers to delete it, a language without a spellchecker says so, a
// correct word gets no spelling menu at all.
TEST_F(SpellingMenuTest, MenuFitsTheWordUnderTheCaret) {
    struct Case {
        const char* text;
        int32_t caret;
        bool menu;
        int32_t firstCommand;  // the first item's command, 0 for a suggestion
    } cases[] = {
        {"<22=1033>my wrold is", 5, true, 0},
        {"<22=1033>see the  the cat", 10, true, kCmdDeleteDoubledWord},
        {"<22=1040>un gatto", 5, true, kCmdNoSpellchecker},
        {"<22=1033>my world is", 5, false, 0},
        {"<22=1024>qzxv", 1, false, 0},  // text of no language is never misspelt
    };
    for (const Case& c : cases) {
        SetUp();
        Add(std::string(c.text) + "{2}");
        Caret(c.caret);
        ASSERT_EQ(IsCaretOnMisspelling(*doc), c.menu) << c.text;
        if (c.menu) {
            TMenuItem& items = *BuildSpellingMenu(*doc, CaretWord())->Items();
            ASSERT_NE(0, items.GetCount()) << c.text;
            EXPECT_EQ(items.GetItem(0)->Tag(), c.firstCommand) << c.text;
        }
        TearDown();
    }
}

// The suggestions stand before the placeholder, each replacing the word; Undo brings the misspelling back.
TEST_F(SpellingMenuTest, SuggestionReplacesTheWordAsOneStep) {
    doc->SetStateFlag(sfHeadless, false);  // a headless document keeps no undo
    Add("<22=1033>my wrold is{2}");
    Caret(5);
    ASSERT_TRUE(IsCaretOnMisspelling(*doc));
    TMenuItem& items = *BuildSpellingMenu(*doc, CaretWord())->Items();
    const int place = IndexOf(items, kCmdSpellingSuggestionsPlace);
    ASSERT_NE(-1, place);
    int world = -1;
    for (int i = 0; i < place; ++i)
        if (items.GetItem(i)->WideCaption == L"world") world = i;
    ASSERT_GE(world, 0);
    EXPECT_EQ(place + 1, IndexOf(items, kCmdIgnoreAllMisspellings)) << "Ignore All follows the suggestions' separator";
    items.GetItem(world)->Click();
    EXPECT_EQ(Plain(), "my world is");
    doc->Undo(true);
    EXPECT_EQ(Plain(), "my wrold is");
}

// After the word's own items: with text selected Cut, Copy, Paste and Delete, then the menus of what the selection
// holds (a hyperlink in it brings the hyperlink's menu); without a selection neither.
TEST_F(SpellingMenuTest, MenuEndsWithTheClipboardAndTheSelectionsGroups) {
    auto* link = new TField;
    link->Kind = fkField;
    link->Type = ftHyperlink;
    link->Instruction = L"HYPERLINK \"https://example.org\"";
    doc->Fields.Add(link);
    const std::string h = std::to_string(link->Handle());
    Add("<22=1033>my wrold at [" + h + "site]" + h + " is{2}");
    for (const bool selected : {false, true}) {
        SCOPED_TRACE(selected);
        Caret(5);
        ASSERT_TRUE(IsCaretOnMisspelling(*doc));
        TPopupMenu* menu = BuildSpellingMenu(*doc, CaretWord());
        if (selected) doc->Select(0, 0, 0, 16);
        AppendSpellingMenuGroups(*doc, *menu, doc->CaretPos);
        TMenuItem& items = *menu->Items();
        const int cut = IndexOf(items, kCmdCut);
        EXPECT_EQ(cut >= 0, selected);
        EXPECT_EQ(IndexOf(items, kCmdHyperlinkMenu) >= 0, selected);
        if (!selected) continue;
        ASSERT_GE(cut, 1);
        EXPECT_TRUE(items.GetItem(cut - 1)->IsSeparator()) << "a separator before the clipboard's items";
        EXPECT_EQ(IndexOf(items, kCmdCopy), cut + 1);
        EXPECT_EQ(IndexOf(items, kCmdPaste), cut + 2);
        EXPECT_EQ(IndexOf(items, kCmdDelete), cut + 3);
        // The groups follow the clipboard's items after a separator; the link's menu is the only group here.
        EXPECT_TRUE(items.GetItem(cut + 4)->IsSeparator());
        EXPECT_EQ(IndexOf(items, kCmdHyperlinkMenu), cut + 5);
        EXPECT_EQ(items.GetCount(), cut + 6);
        doc->ClearSelection();
    }
}

namespace {

// The spelling menus' marks of the places where the AutoCorrect suggestions and the recent languages go.
constexpr int32_t kAutoCorrectPlace = 818, kLanguagesPlace = 820;

// The menu below the item of the command, with the command's place in it; nil when the command is nowhere.
TMenuItem* MenuOf(TMenuItem& parent, int32_t command, int& place) {
    for (int i = 0; i < parent.GetCount(); ++i) {
        if (parent.GetItem(i)->Tag() == command) {
            place = i;
            return &parent;
        }
        if (TMenuItem* found = MenuOf(*parent.GetItem(i), command, place)) return found;
    }
    return nullptr;
}

TMenuItem* ItemCaptioned(TMenuItem& menu, int before, const std::string& caption) {
    for (int i = 0; i < before; ++i)
        if (menu.GetItem(i)->Caption() == caption) return menu.GetItem(i);
    return nullptr;
}

}  // namespace

// "Add to AutoCorrect" lists the suggestions: one teaches AutoCorrect the pair and replaces the word. "Language"
// lists the recent languages and the word's own, checked: another gives the word that language as one step.
TEST_F(SpellingMenuTest, TheAutoCorrectAndLanguageSubMenusActOnTheWord) {
    doc->SetStateFlag(sfHeadless, false);
    const bool madeAutocorrect = !AutocorrectManager();
    if (madeAutocorrect) CreateAutocorrectManager(nullptr);
    LangManager().AddToHistory(1036);
    Add("<22=1033>my wrold is{2}");
    Caret(5);
    ASSERT_TRUE(IsCaretOnMisspelling(*doc));
    TMenuItem& items = *BuildSpellingMenu(*doc, CaretWord())->Items();

    int languagePlace = -1;
    TMenuItem* languages = MenuOf(items, kLanguagesPlace, languagePlace);
    ASSERT_NE(languages, nullptr);
    ASSERT_GE(languagePlace, 2);
    EXPECT_LE(languagePlace, 7) << "six recent languages and the word's own at most";
    TMenuItem* english = ItemCaptioned(*languages, languagePlace, LangManager().GetLanguageName(1033));
    TMenuItem* french = ItemCaptioned(*languages, languagePlace, LangManager().GetLanguageName(1036));
    ASSERT_TRUE(english && french);
    EXPECT_TRUE(english->Checked());
    EXPECT_FALSE(french->Checked());
    french->Click();
    Caret(5);
    EXPECT_EQ(CheckWordAtCaret(*doc, false).word.language, 1036);
    EXPECT_EQ(reinterpret_cast<intptr_t>(LangManager().RecentLanguages()[0]), 1036);
    doc->Undo(true);
    Caret(5);
    EXPECT_EQ(CheckWordAtCaret(*doc, false).word.language, 1033) << "the language change is one step";

    ASSERT_TRUE(IsCaretOnMisspelling(*doc));
    TMenuItem& again = *BuildSpellingMenu(*doc, CaretWord())->Items();
    int autoPlace = -1;
    TMenuItem* autocorrect = MenuOf(again, kAutoCorrectPlace, autoPlace);
    ASSERT_NE(autocorrect, nullptr);
    TMenuItem* world = ItemCaptioned(*autocorrect, autoPlace, "world");
    ASSERT_NE(world, nullptr);
    world->Click();
    EXPECT_EQ(Plain(), "my world is");
    const TAutocorrectLangOptions& learnt = AutocorrectManager()->GetLangOptions(1033);
    const int32_t pair = learnt.FindReplacement("wrold");
    ASSERT_GE(pair, 0) << "AutoCorrect learnt the pair";
    EXPECT_EQ(learnt.GetReplacePair(pair).withW, L"world");
    if (madeAutocorrect) FreeAutocorrectManager();
}

// With two user dictionaries, Add to Dictionary and Edit Dictionary each become a sub-menu of their names
// (ampersands doubled), and a name adds the word to that dictionary only; with one, Edit Dictionary says a
// window follows.
TEST_F(SpellingMenuTest, TwoUserDictionariesAreOfferedByName) {
    Add("<22=1033>my wrold is{2}");
    Caret(5);
    ASSERT_TRUE(IsCaretOnMisspelling(*doc));
    TSpellchecker* s = CaretWord().spellchecker;
    ASSERT_NE(s, nullptr);
    const std::string folder = GetAppFolder(kAppFolderSpellcheck);
    const std::string paths[] = {folder + "Birds & Bees.tlx", folder + "Plants.tlx"};
    const int kept = s->EditableLexicons().Count();
    ASSERT_EQ(kept, 0) << "the set-up's spellchecker has no user dictionary";
    ASSERT_TRUE(s->AddLexicon(paths[0], 2));
    {
        TMenuItem& items = *BuildSpellingMenu(*doc, CaretWord())->Items();
        const int add = IndexOf(items, kCmdAddToSpellcheckDictionary), edit = IndexOf(items, kCmdEditSpellcheckDictionary);
        ASSERT_TRUE(add >= 0 && edit >= 0);
        EXPECT_EQ(items.GetItem(add)->GetCount(), 0);
        const std::string caption = items.GetItem(edit)->Caption();
        EXPECT_EQ(caption.substr(0, caption.find('\t')), "&Edit Dictionary...");
    }
    ASSERT_TRUE(s->AddLexicon(paths[1], 2));
    ASSERT_TRUE(IsCaretOnMisspelling(*doc));
    TMenuItem& items = *BuildSpellingMenu(*doc, CaretWord())->Items();
    EXPECT_EQ(IndexOf(items, kCmdAddToSpellcheckDictionary), -1) << "the sub-menus stand for the commands";
    EXPECT_EQ(IndexOf(items, kCmdEditSpellcheckDictionary), -1);
    std::vector<TMenuItem*> subMenus;
    for (int i = 0; i < items.GetCount(); ++i)
        if (items.GetItem(i)->GetCount() == 2 && items.GetItem(i)->GetItem(1)->Caption() == "Plants")
            subMenus.push_back(items.GetItem(i));
    ASSERT_EQ(subMenus.size(), 2u) << "Add to Dictionary and Edit Dictionary";
    EXPECT_EQ(subMenus[0]->GetItem(0)->Caption(), "Birds && Bees");
    subMenus[0]->GetItem(1)->Click();
    Caret(5);
    EXPECT_FALSE(IsCaretOnMisspelling(*doc)) << "the word is known now";
    auto wordsOf = [&](int index) {
        return static_cast<const TSpellcheckLexicon*>(s->EditableLexicons().GetObject(index))->Words.IndexOf("wrold");
    };
    EXPECT_LT(wordsOf(0), 0);
    EXPECT_GE(wordsOf(1), 0);
    s->RemoveUserDictionary(1, true);
    s->RemoveUserDictionary(0, true);
    for (const std::string& path : paths) DeleteFileA(path.c_str());
}
