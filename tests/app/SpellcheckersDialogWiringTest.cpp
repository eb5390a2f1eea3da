// Tools > Options > "Spellcheckers & Dictionaries..." through the program's own start-up wiring, on a
// spellchecker of the program's spellcheck folder: a word added in the dictionary editor is in the user
// dictionary's file after OK; Cancel of the Options dialog puts the file back, and a dictionary made with
// "New..." goes again.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "app/DocDispatcher.h"
#include "app/OptionsHolder.h"
#include "app/Seams.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/format/ModalDriver.h"
#include "dialogs/options/OptionsEditorForm.h"
#include "dialogs/options/SpellcheckEditForm.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "framework/base/WndProcObject.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/TabControls.h"
#include "tools/spelling/SpellcheckManager.h"
#include "tools/spelling/Spellchecker.h"
#include "tools/spelling/SpellcheckerBackup.h"
#include "tools/spelling/UserDictionaries.h"

namespace {

using D = TModalDriver;
constexpr char kCaption[] = "Spellcheckers & Dictionaries";

std::string gNewDictionary;
// Takes the place of the file chooser behind "New...". It is passed as a plain function, so the
// name to return comes from a global, which the test sets before opening the dialog.
std::string ChooseNew(bool, const std::string& folder, const std::string&) { return folder + gNewDictionary; }

// Returns the bytes unconverted, so line ends are compared as CR LF. A file that cannot be opened
// gives an empty string, just as an empty file does.
std::string FileText(const std::string& path) {
    std::string out;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return out;
    char buf[4096];
    DWORD n = 0;
    while (ReadFile(h, buf, sizeof buf, &n, nullptr) && n > 0) out.append(buf, n);
    CloseHandle(h);
    return out;
}

class SpellcheckersDialogWiringTest : public testing::Test {
protected:
    void SetUp() override {
        // A dispatcher that already exists is used as it stands; TearDown frees only one made
        // here.
        if (!DocDispatcher()) {
            CreateDocDispatcher();
            ownDispatcher_ = true;
        }
        folder_ = GetAppFolder(kAppFolderSpellcheck);
        CreateDirectoryA(folder_.c_str(), nullptr);
        // The process id keeps test programs running at the same time from sharing dictionary
        // files.
        base_ = "DictsWiring" + std::to_string(GetCurrentProcessId());
        SaveStringToFile(folder_ + base_ + ".vqc", "[General]\r\nLanguage=1049\r\n[Editable Lexicons]\r\nCount=1\r\n"
                                                   "Lexicon1=" + base_ + ".tlx\r\n");
        SaveStringToFile(folder_ + base_ + ".tlx", "alpha\r\n");
        // Dropped after the files are written, so that the manager made at the next use finds the
        // new spellchecker in its folder.
        FreeSpellcheckManager();
        InstallSeams();
        // Installed after the program's own seams, so that this answer replaces theirs; TearDown
        // takes the two away in the reverse order.
        boxes_ = std::make_unique<TSeamScope<TAskUserServices>>(
            TAskUserServices{[](const std::string&, TMsgKind, uint16_t) { return static_cast<int>(mrOK); }});
    }
    void TearDown() override {
        boxes_.reset();
        Options() = kept_;
        OptionsHolder().SaveOptions();
        RemoveSeams();
        FreeSpellcheckManager();
        for (const std::string& f : {base_ + ".vqc", base_ + ".tlx", gNewDictionary}) DeleteFileA((folder_ + f).c_str());
        if (ownDispatcher_) FreeDocDispatcher();
    }
    // Options, its Spellcheck sheet's button, then the steps in the dictionaries dialog; the last closes Options.
    void Run(std::vector<D::TStep> inDictionaries, D::TStep closeOptions) {
        std::vector<D::TStep> steps{[](HWND d) {
            auto* form = dynamic_cast<TOptionsEditorForm*>(FindControl(d));
            form->Pages->SetActivePage(form->Pages->Page(opSpellcheck));
            // Posted, not sent: the click opens a modal dialog, and a sent message would not
            // return to this step until that dialog had closed.
            PostMessageA(D::Control(d, "DictsBtn"), BM_CLICK, 0, 0);
        }};
        // Ours is chosen by its description, wherever the folder lists it.
        steps.push_back(D::WhenShown(kCaption, [this](HWND t) {
            auto* form = dynamic_cast<TSpellcheckEditForm*>(FindControl(t));
            TSpellcheckManager& m = SpellcheckManager();
            for (int i = 0; i < m.Count(); ++i)
                if (ExtractFileName(m.At(i).DescriptionPath()) == base_ + ".vqc") form->SystemLstBx->SetItemIndex(i);
            // Selecting an item from code raises no click, so the handler is called directly to
            // make the form take up the chosen spellchecker.
            form->SystemLstBxClick();
        }));
        for (D::TStep& s : inDictionaries) steps.push_back(std::move(s));
        steps.push_back(std::move(closeOptions));
        const TCommandHook hook = CommandHook(kCmdChangeSettings);
        ASSERT_NE(nullptr, hook);
        // The driver has to exist before the command runs, because the command returns only after
        // the modal Options dialog has closed. Finished() then shows that no step was left waiting
        // for a window that never came.
        D driver("Options", std::move(steps));
        hook(kCmdChangeSettings);
        EXPECT_TRUE(driver.Finished());
    }
    // The whole path for one word: open the editor, type, add, then confirm the editor and the
    // dictionaries dialog. Options is still open afterwards, so the caller's closing step decides
    // whether the word stays.
    std::vector<D::TStep> AddWord(const std::string& word) {
        const std::string editor = "Dictionary \"" + base_ + ".tlx\"";
        return {D::WhenShown(kCaption, [](HWND t) { PostMessageA(D::ChildWithText(t, "Edit..."), BM_CLICK, 0, 0); }),
                D::WhenShown(editor, [word](HWND t) { D::Type(D::Control(t, "StrEdt"), word); }),
                D::WhenShown(editor, D::ClickOn("&Add")), D::WhenShown(editor, D::ClickOn("OK")),
                D::WhenShown(kCaption, D::ClickOn("OK"))};
    }

    // Declared before options_, so the copy is taken before that scope begins; members are
    // initialised in the order of declaration.
    TOptions kept_ = Options();
    TOptionsScope options_;
    std::unique_ptr<TSeamScope<TAskUserServices>> boxes_;
    std::string folder_, base_;
    bool ownDispatcher_ = false;
};

}  // namespace

TEST_F(SpellcheckersDialogWiringTest, AWordAddedIsKeptWithOkAndGoneWithCancel) {
    ASSERT_NE(nullptr, Answers<TUserDictionaryEditorServices>().editWords);
    Run(AddWord("zebrine"), D::ClickOn("OK"));
    EXPECT_EQ("alpha\r\nzebrine\r\n", FileText(folder_ + base_ + ".tlx"));
    // The backup that Cancel would restore from must be gone once Options has closed with OK.
    EXPECT_FALSE(SpellcheckerBackupActive());

    // Both inner dialogs are confirmed here and only Options is cancelled, so "quagga" has to be
    // taken out again while "zebrine", kept by the earlier OK, stays.
    Run(AddWord("quagga"), D::ClickOn("Cancel"));
    EXPECT_EQ("alpha\r\nzebrine\r\n", FileText(folder_ + base_ + ".tlx"));
    // The file alone would not show a word still held in memory, so the spellchecker itself is
    // asked too.
    TSpellchecker* s = SpellcheckManager().GetSpellchecker(1049, true);
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(srMisspelt, s->CheckWord("quagga", false, nullptr));

    // A dictionary made with "New..." and kept by the dictionaries dialog goes with the Options dialog's Cancel.
    gNewDictionary = base_ + " new.tlx";
    TSeamScope<TSpellcheckEditFormTestHooks> files({ChooseNew});
    Run({D::WhenShown(kCaption, D::ClickOn("New...")), D::WhenShown(kCaption, D::ClickOn("OK"))},
        D::ClickOn("Cancel"));
    EXPECT_FALSE(FileExists(folder_ + gNewDictionary));
    // The description must not name the removed dictionary either, or the spellchecker would still
    // list a lexicon whose file is gone.
    EXPECT_EQ(std::string::npos, FileText(folder_ + base_ + ".vqc").find("new.tlx"));
    // Shows that the editor's answer comes from the installed seams and leaves with them. They are
    // installed again because TearDown removes them once more.
    RemoveSeams();
    EXPECT_EQ(nullptr, Answers<TUserDictionaryEditorServices>().editWords);
    InstallSeams();
}
