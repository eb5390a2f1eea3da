// The spelling menu's commands as the start-up wires them, on a Dutch spellchecker of the program's own engine
// that knows "kat": Clear Ignored Words undoes Ignore All, Edit Dictionary opens the first user dictionary (asking
// first when there is none), Spellcheck Dialog checks the word at the caret and widens only when asked, and the
// two options switch checking as you type and the underlining, with word completion following the first.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StartedProgram.h"
#include "app/StatusBar.h"
#include "app/StatusBarLayout.h"
#include "commands/CommandManager.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/LanguageDialogs.h"
#include "dialogs/format/ModalDriver.h"
#include "document/Doc.h"
#include "editing/undo/UndoHistory.h"
#include "layout/pagination/Pagination.h"
#include "foundation/CommandIds.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/settings/Options.h"
#include "tools/LanguageManager.h"
#include "tools/spelling/CaretWord.h"
#include "tools/spelling/DocumentCheck.h"
#include "tools/spelling/SpellcheckManager.h"
#include "tools/spelling/UserDictionaries.h"

namespace spellingcommandswiringtest {

namespace {

std::vector<std::string> gBoxes;
std::vector<int> gAnswers;  // the user's answers to the boxes, in turn; mrNo once they run out
int RecordBox(const std::string& text, TMsgKind, uint16_t) {
    gBoxes.push_back(text);
    return gBoxes.size() <= gAnswers.size() ? gAnswers[gBoxes.size() - 1] : mrNo;
}

struct TShown {
    std::string word;
    bool caretWordOnly;
};
std::vector<TShown> gShown;
std::vector<int> gDialogAnswers;  // saStop once they run out; -1: Change All answered with Yes
int RecordDialog(TSpellcheckDialogRequest& request) {
    gShown.push_back({request.word, request.caretWordOnly});
    const int answer = gShown.size() <= gDialogAnswers.size() ? gDialogAnswers[gShown.size() - 1] : saStop;
    if (answer >= 0) return answer;
    request.wholeDocumentAsked = true;
    return saStop;
}

std::vector<std::string> gEdited;
bool RecordEditor(std::vector<std::string>& words, const std::string&, const std::string&, int32_t) {
    gEdited = words;
    return false;
}

constexpr int kDutch = 1043;
constexpr uint32_t kRadedEzavOn = 0x1000, kRadedEzavOffWithSpelling = 0x2000;

class SpellingCommandsWiringTest : public apptest::TStartedProgram {
protected:
    SpellingCommandsWiringTest() : TStartedProgram(RecordBox) {}

    // The spellchecker is described before the start-up scans the folder.
    void Describe() {
        const std::string lexicons =
            withUserDictionary_ ? "[Editable Lexicons]\r\nCount=1\r\nLexicon1=" + name_ + ".tlx\r\n"
                               : "[Fixed Lexicons]\r\nCount=1\r\nLexicon1=" + name_ + ".tlx\r\n";
        SaveStringToFile(folder() + name_ + ".vqc",
                         "[General]\r\nLanguage=" + std::to_string(kDutch) + "\r\n" + lexicons);
        SaveStringToFile(folder() + name_ + ".tlx", "kat\r\n");
    }
    void SetUp() override {
        gBoxes.clear();
        gAnswers.clear();
        gShown.clear();
        gDialogAnswers.clear();
        gEdited.clear();
        Describe();
        TStartedProgram::SetUp();
        dialog_ = Install<TSpellcheckDialogServices>({RecordDialog});
        editor_ = Install<TUserDictionaryEditorServices>({RecordEditor});
    }
    void TearDown() override {
        Install<TSpellcheckDialogServices>(dialog_);
        Install<TUserDictionaryEditorServices>(editor_);
        TStartedProgram::TearDown();
        for (const char* ext : {".vqc", ".tlx", "._qc", ".cache"}) DeleteFileA((folder() + name_ + ext).c_str());
    }
    static std::string folder() { return GetAppFolder(kAppFolderSpellcheck); }

    // "kat qzxv wxyq" in Dutch, the caret inside the word at `charIndex`.
    TDoc& Open(int32_t charIndex) {
        TDoc* doc = OpenRtf("dutch.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\lang1043 kat qzxv wxyq\\par}");
        EXPECT_NE(doc, nullptr);
        doc->SetCaretPos(TDocPosRec{0, charIndex, -1, kLineToLookUp}, cpfClearSelection);
        InvalidateCommandContext();
        return *doc;
    }
    bool Run(int32_t id) {
        InvalidateCommandContext();
        if (!CommandManager().IsCommandEnabled(id)) return false;
        CommandManager().ExecuteCommand(id);
        InvalidateCommandContext();
        return true;
    }

    bool withUserDictionary_ = false;
    const std::string name_ = "SpellCommands" + std::to_string(GetCurrentProcessId());
    TSpellcheckDialogServices dialog_;
    TUserDictionaryEditorServices editor_;
};

TEST_F(SpellingCommandsWiringTest, ClearIgnoredWordsChecksTheIgnoredWordAgain) {
    TDoc& doc = Open(6);
    ASSERT_TRUE(IsWordAtCaretMisspelt(doc));
    ASSERT_TRUE(Run(kCmdIgnoreAllMisspellings));
    EXPECT_FALSE(IsWordAtCaretMisspelt(doc));
    ASSERT_TRUE(Run(kCmdClearIgnoredWords));
    EXPECT_TRUE(IsWordAtCaretMisspelt(doc)) << "the ignored word is misspelt again";
    // Nothing ignored: the command leaves the checks alone.
    EXPECT_TRUE(Run(kCmdClearIgnoredWords));
    EXPECT_TRUE(IsWordAtCaretMisspelt(doc));
}

TEST_F(SpellingCommandsWiringTest, EditDictionaryAsksForADictionaryWhenThereIsNone) {
    Open(6);
    gAnswers = {mrNo};
    ASSERT_TRUE(Run(kCmdEditSpellcheckDictionary));
    ASSERT_EQ(gBoxes.size(), 1u);
    EXPECT_EQ(gBoxes[0].rfind("No custom dictionary is currently available for this language (", 0), 0u) << gBoxes[0];
    EXPECT_TRUE(gEdited.empty()) << "No: no editor";
    // Add to Dictionary asks the same and, refused, adds nothing.
    ASSERT_TRUE(Run(kCmdAddToSpellcheckDictionary));
    EXPECT_EQ(gBoxes.size(), 2u);
    EXPECT_TRUE(IsWordAtCaretMisspelt(*ActiveDocument()));
}

class SpellingCommandsWithDictionaryTest : public SpellingCommandsWiringTest {
protected:
    SpellingCommandsWithDictionaryTest() { withUserDictionary_ = true; }
};

TEST_F(SpellingCommandsWithDictionaryTest, EditDictionaryOpensTheFirstUserDictionary) {
    TDoc& doc = Open(6);
    ASSERT_TRUE(Run(kCmdAddToSpellcheckDictionary));
    EXPECT_FALSE(IsWordAtCaretMisspelt(doc));
    ASSERT_TRUE(Run(kCmdEditSpellcheckDictionary));
    EXPECT_TRUE(gBoxes.empty());
    EXPECT_EQ(gEdited, (std::vector<std::string>{"kat", "qzxv"}));
}

// From the spelling menu the dialog is on the word at the caret alone; Change All there asks, and Yes checks the
// whole document from that word on.
TEST_F(SpellingCommandsWiringTest, SpellcheckDialogFromTheMenuWidensOnlyWhenAsked) {
    struct TCase {
        const char* what;
        std::vector<int> dialog;
        std::vector<std::string> shown;  // "word" checked alone, "word*" in the whole-document check
        const char* firstBox;            // the start of the first box's text
    } cases[] = {
        {"Change All, Yes", {-1, saLeave}, {"wxyq", "wxyq*", "qzxv*"}, nullptr},
        {"Ignore, then No to the rest", {saLeave}, {"wxyq"}, "Velmoran has finished checking the current selection."},
    };
    for (const TCase& c : cases) {
        TDoc& doc = Open(11);
        gShown.clear();
        gBoxes.clear();
        gDialogAnswers = c.dialog;
        ASSERT_TRUE(Run(kCmdSpellcheckFromSpellingMenu)) << c.what;
        std::vector<std::string> shown;
        for (const TShown& s : gShown) shown.push_back(s.word + (s.caretWordOnly ? "" : "*"));
        EXPECT_EQ(shown, c.shown) << c.what;
        if (c.firstBox) {
            ASSERT_FALSE(gBoxes.empty()) << c.what;
            EXPECT_EQ(gBoxes[0].rfind(c.firstBox, 0), 0u) << gBoxes[0];
            EXPECT_EQ(doc.CaretPos.CharIndex, 9) << c.what << ": the caret at the word's start";
        } else {
            EXPECT_TRUE(gBoxes.empty()) << c.what << ": stopped in the whole-document check";
        }
        RemoveAllDocuments();
    }
}

TEST_F(SpellingCommandsWiringTest, CheckingAsYouTypeTakesWordCompletionAlongWhenTheUserAgrees) {
    Open(0);
    TOptions& o = Options();
    o.spellViewFlags |= svCheckWhileTyping | svShowMarks;
    o.optionFlags |= kRadedEzavOn;
    gAnswers = {mrNo};
    ASSERT_TRUE(Run(kCmdSpellcheckAsYouType));
    EXPECT_NE(o.spellViewFlags & svCheckWhileTyping, 0) << "No keeps both on";
    EXPECT_NE(o.optionFlags & kRadedEzavOn, 0u);
    gBoxes.clear();
    gAnswers = {mrYes};
    ASSERT_TRUE(Run(kCmdSpellcheckAsYouType));
    EXPECT_EQ(o.spellViewFlags & svCheckWhileTyping, 0);
    EXPECT_EQ(o.optionFlags & (kRadedEzavOn | kRadedEzavOffWithSpelling), kRadedEzavOffWithSpelling);
    EXPECT_FALSE(CommandManager().IsCommandEnabled(kCmdUnderlineMisspellings)) << "no marks to underline";
    // Back on: the question whether word completion comes back too.
    gBoxes.clear();
    gAnswers = {mrYes};
    ASSERT_TRUE(Run(kCmdSpellcheckAsYouType));
    ASSERT_EQ(gBoxes.size(), 1u);
    EXPECT_EQ(gBoxes[0].rfind("Spellcheck-As-You-Type is now enabled.", 0), 0u) << gBoxes[0];
    EXPECT_NE(o.spellViewFlags & svCheckWhileTyping, 0);
    EXPECT_EQ(o.optionFlags & (kRadedEzavOn | kRadedEzavOffWithSpelling), kRadedEzavOn);
    // The underlining switches alone.
    ASSERT_TRUE(Run(kCmdUnderlineMisspellings));
    EXPECT_EQ(o.spellViewFlags & svShowMarks, 0);
    ASSERT_TRUE(Run(kCmdUnderlineMisspellings));
    EXPECT_NE(o.spellViewFlags & svShowMarks, 0);
}

// Tools > Language... gives the selection the chosen language as one undo step; Default Language... cancelled
// keeps the document's language for new text.
TEST_F(SpellingCommandsWiringTest, LanguageCommandsOpenTheirDialogs) {
    using D = TModalDriver;
    TDoc& doc = Open(0);
    doc.Select(0, 0, 0, 13);
    LangManager().AddToHistory(1031);  // German (Germany) leads the list
    struct THistoryReset {
        ~THistoryReset() {
            TSettingsStorage none;
            LangManager().LoadHistory(none);
        }
    } reset;
    const int32_t steps = doc.UndoHistory().Index();
    {
        D driver("Language", {[](HWND d) {
                                  HWND box = D::Control(d, "LangLstBx");
                                  SendMessageA(box, LB_SETCURSEL, 0, 0);
                              },
                              D::ClickOn("OK")});
        ASSERT_TRUE(Run(kCmdLanguage));
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(doc.GetLanguageAt(0, 5), 1031);
    EXPECT_EQ(StatusSectionText(doc, ssLanguage), LangManager().GetLanguageName(1031)) << "the status bar's section";
    EXPECT_EQ(doc.UndoHistory().Index(), steps + 1) << "one undo step";
    doc.UndoHistory().Undo(true);
    EXPECT_EQ(doc.GetLanguageAt(0, 5), kDutch);
    // Default Language: the box on and the history's first language, as one undo step; Esc keeps it.
    const int32_t before = doc.DocDefaultCharFormat[cpLanguage];
    const int32_t atDefault = doc.UndoHistory().Index();
    {
        D driver("Default Language",
                 {[](HWND d) {
                      if (SendMessageA(D::Control(d, "DefLangChkBx"), BM_GETCHECK, 0, 0) != BST_CHECKED)
                          D::Click(D::Control(d, "DefLangChkBx"));
                  },
                  D::ChooseIn("LangCmbBx", 0), D::ClickOn("OK")});
        ASSERT_TRUE(Run(kCmdDefaultLanguage));
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(doc.DocDefaultCharFormat[cpLanguage], 1031);
    EXPECT_EQ(doc.UndoHistory().Index(), atDefault + (before != 1031 ? 1 : 0)) << "one undo step";
    {
        D driver("Default Language", {[](HWND d) { D::PressEscape(d); }});
        ASSERT_TRUE(Run(kCmdDefaultLanguage));
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(doc.DocDefaultCharFormat[cpLanguage], 1031);
}

// The word at the caret keeps a pointer to its spellchecker, which the menus' facts read: freeing or rescanning
// the spellcheckers forgets it, so a menu opened afterwards reads nothing freed.
TEST_F(SpellingCommandsWiringTest, FreedSpellcheckersTakeTheCaretWordWithThem) {
    const struct {
        const char* what;
        void (*free)();
    } cases[] = {
        {"the service freed", [] { FreeSpellcheckManager(); }},
        {"the folder scanned again", [] { SpellcheckManager().ScanSpellcheckers(); }},
    };
    for (const auto& c : cases) {
        TDoc& doc = Open(6);
        ASSERT_NE(CheckWordAtCaret(doc, false).spellchecker, nullptr) << c.what;
        c.free();
        EXPECT_EQ(CaretWord().spellchecker, nullptr) << c.what;
        RemoveAllDocuments();
    }
}

// The spelling icon of the status bar moves to the next misspelling. Its press took the mouse and with it Esc, a
// key of the whole desktop while held; both must be back before the move, which may open a menu that Esc should
// close.
bool EscFree() {
    const bool free = RegisterHotKey(nullptr, 0xBFFC, 0, VK_ESCAPE);
    if (free) UnregisterHotKey(nullptr, 0xBFFC);
    return free;
}
TCommandHook gShowNextMisspelling = nullptr;
int gEscFreeWhileMoving = -1;
void ProbeShowNextMisspelling(int32_t id) {
    gEscFreeWhileMoving = EscFree();
    gShowNextMisspelling(id);
}

TEST_F(SpellingCommandsWiringTest, TheSpellingIconGivesEscBackBeforeItMovesToTheNextMisspelling) {
    TDoc& doc = Open(0);
    TStatusBar* bar = MainStatusBar();
    ASSERT_NE(bar, nullptr);
    HWND window = bar->GetHandle();
    ASSERT_NE(window, nullptr);
    bar->UpdateLayout();
    const LRESULT centre =
        SendMessageA(window, RegisterWindowMessageA(kStatusSectionCentreMessage), ssSpellcheck, 0);
    ASSERT_NE(centre, -1) << "the spelling icon is shown";
    gShowNextMisspelling = CommandHook(kCmdShowNextMisspelling);
    ASSERT_NE(gShowNextMisspelling, nullptr);
    gEscFreeWhileMoving = -1;
    SetCommandHook(kCmdShowNextMisspelling, ProbeShowNextMisspelling);
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, centre);
    const bool heldByThePress = !EscFree();
    SendMessageA(window, WM_LBUTTONUP, 0, centre);
    SetCommandHook(kCmdShowNextMisspelling, gShowNextMisspelling);
    EXPECT_TRUE(heldByThePress) << "a press holds Esc";
    EXPECT_EQ(gEscFreeWhileMoving, 1) << "Esc is free when the move runs";
    EXPECT_TRUE(EscFree());
    EXPECT_EQ(GetCapture(), nullptr);
    ASSERT_TRUE(doc.HasSelection()) << "the move selected the first misspelling after the caret";
    EXPECT_EQ(doc.Selection->GetRange(0)->StartPos.CharIndex, 4);
    EXPECT_EQ(doc.Selection->GetRange(0)->EndPos.CharIndex, 8);
}

}  // namespace

}  // namespace spellingcommandswiringtest
