// The dictionaries dialog over a spellcheck folder of the test's own: what its lists show and enable, the
// folder rule of Add and New, Uninstall's question, and Cancel putting back every file (a new one deleted).
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/format/FormatFormClasses.h"
#include "dialogs/options/SpellcheckEditForm.h"
#include "foundation/Seam.h"
#include "foundation/files/Files.h"
#include "foundation/interaction/AskUser.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ListBox.h"
#include "framework/dialogs/DlgButtons.h"
#include "tests/dialogs/format/ModalDriver.h"
#include "tests/tools/spelling/SpellingTestSupport.h"
#include "tools/LanguageManager.h"
#include "tools/spelling/SpellcheckManager.h"
#include "tools/spelling/Spellchecker.h"
#include "tools/spelling/SpellcheckerBackup.h"
#include "tools/spelling/UserDictionaries.h"

namespace spellcheckeditformtest {

namespace {

using D = TModalDriver;

std::vector<std::string> gBoxes;
// The answer given to every box until a test changes it, which lets one test answer No first and
// Yes afterwards.
int gBoxAnswer = mrYes;
std::vector<std::string> gChoices;  // the paths the stand-in file dialog answers, in turn
std::vector<std::string> gProposed;

// Plays the file dialog: records the proposed name, then hands out the next path from the front.
// With no paths left it returns an empty string, which the form treats as Cancel.
std::string ChooseScripted(bool, const std::string&, const std::string& proposed) {
    gProposed.push_back(proposed);
    if (gChoices.empty()) return {};
    std::string path = gChoices.front();
    gChoices.erase(gChoices.begin());
    return path;
}

std::vector<std::string> Items(TListBox& list) {
    std::vector<std::string> items;
    for (int i = 0; i < list.Items().Count(); ++i) items.push_back(list.Items()[i]);
    return items;
}

class SpellcheckEditFormTest : public ::testing::Test {
protected:
    // Install returns what was in place before, and both old values are kept for TearDown. The
    // form classes are registered here, before a test creates the form.
    void SetUp() override {
        gBoxes.clear();
        gChoices.clear();
        gProposed.clear();
        gBoxAnswer = mrYes;
        TAskUserServices ask;
        ask.msgBox = [](const std::string& text, TMsgKind, uint16_t) {
            gBoxes.push_back(text);
            return gBoxAnswer;
        };
        oldAsk_ = Install<TAskUserServices>(ask);
        oldHooks_ = Install<TSpellcheckEditFormTestHooks>({ChooseScripted});
        RegisterFormatFormClasses();
        RegisterClassList({&TSpellcheckEditForm::StaticClass()});
    }
    // The form goes before the manager it was opened on. A backup still active, as after a test
    // that opened the form but never closed it through its buttons, is ended while the manager
    // exists. The earlier services come back last.
    void TearDown() override {
        form_.reset();
        if (manager_ && SpellcheckerBackupActive()) EndSpellcheckerBackup(*manager_);
        manager_.reset();
        Install<TSpellcheckEditFormTestHooks>(oldHooks_);
        Install<TAskUserServices>(oldAsk_);
    }
    // Russian (own engine, two user dictionaries) and a Hunspell English over a shared main dictionary.
    void TwoSpellcheckers() {
        // Only the names and the presence of the files matter to these tests, so the files
        // themselves are written empty.
        folder_.Describe("Ru.vqc", 1049, {"ru.txt"}, {"Mine.tlx", "Work.tlx"});
        folder_.Describe("En.vqc", 1033, {"en.dic"}, {}, "hunspell");
        // No ".aff" beside "en.dic": the English one cannot load.
        for (const char* f : {"ru.txt", "Mine.tlx", "Work.tlx", "en.dic"}) folder_.Write(f, "");
    }
    // Scans the folder first and then opens the form on the result, so a test must write its files
    // before calling this. The form is not run modally, and tests call its click handlers
    // directly.
    TSpellcheckEditForm& Open() {
        manager_ = std::make_unique<TSpellcheckManager>(folder_.Path());
        manager_->ScanSpellcheckers();
        form_.reset(NewForm<TSpellcheckEditForm>(nullptr));
        form_->Open(*manager_);
        return *form_;
    }
    // The manager's index is also the row in the list of spellcheckers. It gives -1 when the
    // language is absent and must be looked up again after the set has changed.
    int IndexOfLanguage(LCID32 language) {
        for (int i = 0; i < manager_->Count(); ++i)
            if (manager_->At(i).Language() == language) return i;
        return -1;
    }
    void Choose(int index) {
        form_->SystemLstBx->SetItemIndex(index);
        // The handler is called by hand, as a user's click would do, so that the dictionary lists
        // and the buttons follow the new row.
        form_->SystemLstBxClick();
    }
    // Declared ahead of the manager and the form. Members are destroyed in reverse order, so the
    // folder outlives both.
    TSpellFolder folder_;
    std::unique_ptr<TSpellcheckManager> manager_;
    std::unique_ptr<TSpellcheckEditForm> form_;
    TAskUserServices oldAsk_;
    TSpellcheckEditFormTestHooks oldHooks_;
};

}  // namespace

TEST_F(SpellcheckEditFormTest, ListsShowTheChosenSpellcheckersDictionaries) {
    TwoSpellcheckers();
    TSpellcheckEditForm& form = Open();
    ASSERT_EQ(2, form.SystemLstBx->Items().Count());
    // The rows are looked up by language because the test does not rely on the order in which the
    // scan finds the descriptions.
    const int ru = IndexOfLanguage(1049), en = IndexOfLanguage(1033);
    EXPECT_EQ(LangManager().GetLanguageName(1049), form.SystemLstBx->Items()[ru]);
    EXPECT_EQ(LangManager().GetLanguageName(1033), form.SystemLstBx->Items()[en]);
    Choose(ru);
    EXPECT_EQ((std::vector<std::string>{"ru.txt"}), Items(*form.MainLexLstBx));
    EXPECT_EQ((std::vector<std::string>{"Mine.tlx", "Work.tlx"}), Items(*form.UsrLexLstBx));
    // Choosing a spellchecker also selects its first user dictionary, so Remove and Edit have
    // something to act on.
    EXPECT_EQ(0, form.UsrLexLstBx->GetItemIndex());
    for (TButton* b : {form.UninstallBtn, form.AddUsrLexBtn, form.NewUsrLexBtn, form.RmvUsrLexBtn, form.EdtLexBtn})
        EXPECT_TRUE(b->Enabled()) << b->Name();
    // The English one cannot load: only Uninstall is left, and it has no user dictionary.
    Choose(en);
    // The main dictionary is listed from the description even though this spellchecker cannot be
    // loaded.
    EXPECT_EQ((std::vector<std::string>{"en.dic"}), Items(*form.MainLexLstBx));
    EXPECT_TRUE(Items(*form.UsrLexLstBx).empty());
    EXPECT_TRUE(form.UninstallBtn->Enabled());
    for (TButton* b : {form.AddUsrLexBtn, form.NewUsrLexBtn, form.RmvUsrLexBtn, form.EdtLexBtn})
        EXPECT_FALSE(b->Enabled()) << b->Name();
}

TEST_F(SpellcheckEditFormTest, WithoutSpellcheckersOnlyCancelIsEnabled) {
    // Nothing was written to the folder, so the scan finds no spellchecker.
    TSpellcheckEditForm& form = Open();
    EXPECT_EQ(0, form.SystemLstBx->Items().Count());
    for (TButton* b : {form.UninstallBtn, form.AddUsrLexBtn, form.NewUsrLexBtn, form.RmvUsrLexBtn, form.EdtLexBtn})
        EXPECT_FALSE(b->Enabled()) << b->Name();
    EXPECT_FALSE(form.UsrLexLstBx->Enabled());
    ASSERT_NE(nullptr, form.DlgButtons());
    EXPECT_FALSE(form.DlgButtons()->Button(dbOK)->Enabled());
    EXPECT_TRUE(form.DlgButtons()->Button(dbCancel)->Enabled());
}

// A file outside the spellcheck folder is refused with the folder named, and the dialog asks again.
TEST_F(SpellcheckEditFormTest, AddAndNewAcceptOnlyFilesOfTheSpellcheckFolder) {
    TwoSpellcheckers();
    // The file really exists in another folder, so its place is the only ground for the refusal.
    TSpellFolder elsewhere;
    elsewhere.Write("Outside.tlx", "");
    folder_.Write("Extra.tlx", "");
    TSpellcheckEditForm& form = Open();
    Choose(IndexOfLanguage(1049));

    // Two paths for a single click: the first is refused with one box, and the form must ask again
    // to get the second. Without that second question "Extra.tlx" would not appear in the list.
    gChoices = {elsewhere / "Outside.tlx", folder_ / "Extra.tlx"};
    form.AddUsrLexBtnClick();
    std::string shownFolder = folder_.Path();
    // The folder's path ends with a separator, which the message leaves out.
    shownFolder.pop_back();
    ASSERT_EQ(1u, gBoxes.size());
    EXPECT_EQ("Spellchecker files should be stored under this folder:\r\r" + shownFolder, gBoxes[0]);
    EXPECT_EQ((std::vector<std::string>{"Mine.tlx", "Work.tlx", "Extra.tlx"}), Items(*form.UsrLexLstBx));
    // The added dictionary goes to the end of the list and becomes the selected one, index 2 after
    // the two old ones.
    EXPECT_EQ(2, form.UsrLexLstBx->GetItemIndex());

    gChoices = {folder_ / "My Dictionary 1.tlx"};
    form.NewUsrLexBtnClick();
    EXPECT_EQ("My Dictionary 1.tlx", gProposed.back());
    // The test never wrote this file, so New itself must have created it.
    EXPECT_TRUE(FileExists(folder_ / "My Dictionary 1.tlx"));
    EXPECT_EQ(3, form.UsrLexLstBx->GetItemIndex());

    // Cancel in the file dialog: nothing.
    form.NewUsrLexBtnClick();
    EXPECT_EQ(4, form.UsrLexLstBx->Items().Count());

    // Row 1 is "Work.tlx". Removing it takes it off the list and moves the selection to the first
    // row.
    form.UsrLexLstBx->SetItemIndex(1);
    form.UsrLexLstBxClick();
    form.RmvUsrLexBtnClick();
    EXPECT_EQ((std::vector<std::string>{"Mine.tlx", "Extra.tlx", "My Dictionary 1.tlx"}), Items(*form.UsrLexLstBx));
    EXPECT_EQ(0, form.UsrLexLstBx->GetItemIndex());
    // Remove only takes the dictionary off the list; its file stays on disk, unlike with
    // Uninstall.
    EXPECT_TRUE(FileExists(folder_ / "Work.tlx"));
}

TEST_F(SpellcheckEditFormTest, UninstallAsksAndNoKeepsTheSpellchecker) {
    TwoSpellcheckers();
    TSpellcheckEditForm& form = Open();
    const int ru = IndexOfLanguage(1049);
    Choose(ru);
    gBoxAnswer = mrNo;
    form.UninstallBtnClick();
    ASSERT_EQ(1u, gBoxes.size());
    EXPECT_EQ("Are you sure that you want to remove the " + LangManager().GetLanguageName(1049) +
                  " spellchecker from Velmoran completely?",
              gBoxes[0]);
    // After No the spellchecker is still listed and still chosen, so the second click needs no new
    // choice.
    EXPECT_EQ(2, form.SystemLstBx->Items().Count());
    gBoxAnswer = mrYes;
    form.UninstallBtnClick();
    EXPECT_EQ((std::vector<std::string>{LangManager().GetLanguageName(1033)}), Items(*form.SystemLstBx));
    EXPECT_EQ(0, form.SystemLstBx->GetItemIndex());
    // Uninstall deletes the description together with the main dictionary and both user
    // dictionaries.
    for (const char* f : {"Ru.vqc", "ru.txt", "Mine.tlx", "Work.tlx"}) EXPECT_FALSE(FileExists(folder_ / f)) << f;
}

// The whole run: Cancel after New and Uninstall leaves the folder as it was; OK keeps a new dictionary and
// writes the description that lists it.
TEST_F(SpellcheckEditFormTest, CancelPutsBackEveryFileAndOkKeepsTheChanges) {
    TwoSpellcheckers();
    // Taken before the dialog runs, to compare the restored description with it word for word.
    const std::string ruDescription = folder_.Read("Ru.vqc");
    manager_ = std::make_unique<TSpellcheckManager>(folder_.Path());
    manager_->ScanSpellcheckers();
    // By language: a restored description may come back in another place of the folder's order.
    const auto chooseRu = [this](HWND d) {
        // The modal run creates its own form, so form_ is empty here and the form is found from
        // the window handle the step receives. The language is looked up when the step runs, which
        // gives the right row in the second run too.
        auto* form = dynamic_cast<TSpellcheckEditForm*>(FindControl(d));
        form->SystemLstBx->SetItemIndex(IndexOfLanguage(1049));
        form->SystemLstBxClick();
    };
    gChoices = {folder_ / "Fresh.tlx"};
    {
        // New creates "Fresh.tlx", Uninstall is confirmed by the default Yes and deletes files,
        // and Cancel then has to undo both. The block ends this driver before the second one is
        // made.
        D driver("Spellcheckers & Dictionaries",
                 {chooseRu, D::ClickOn("New..."), D::ClickOn("Uninstall"), D::ClickOn("Cancel")});
        EXPECT_FALSE(RunSpellcheckersDialog(*manager_));
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_FALSE(FileExists(folder_ / "Fresh.tlx"));
    EXPECT_EQ(ruDescription, folder_.Read("Ru.vqc"));
    for (const char* f : {"ru.txt", "Mine.tlx", "Work.tlx"}) EXPECT_TRUE(FileExists(folder_ / f)) << f;
    // Cancel restores more than the files: the manager lists both spellcheckers again.
    EXPECT_EQ(2, manager_->Count());
    // The backup is ended by the caller once the dialog has returned, after Cancel here and after
    // OK below, so the second run begins with a backup of its own.
    EndSpellcheckerBackup(*manager_);

    // The first run used up the path, and Cancel deleted the file, so the same name can be created
    // again.
    gChoices = {folder_ / "Fresh.tlx"};
    {
        D driver("Spellcheckers & Dictionaries", {chooseRu, D::ClickOn("New..."), D::ClickOn("OK")});
        EXPECT_TRUE(RunSpellcheckersDialog(*manager_));
        EXPECT_TRUE(driver.Finished());
    }
    EndSpellcheckerBackup(*manager_);
    EXPECT_TRUE(FileExists(folder_ / "Fresh.tlx"));
    // Read back from disk, so this shows that OK has written the description, with the new
    // dictionary listed after "Mine.tlx" and "Work.tlx".
    EXPECT_NE(std::string::npos, folder_.Read("Ru.vqc").find("Lexicon3=Fresh.tlx"));
}

}  // namespace spellcheckeditformtest
