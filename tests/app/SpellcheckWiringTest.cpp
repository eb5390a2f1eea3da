// The spellcheck service reached through the program's own start-up wiring: the spellcheckers of the program's
// spellcheck folder answer the document model's and the language manager's questions.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "app/Seams.h"
#include "dialogs/LanguageDialogs.h"
#include "dialogs/format/ModalDriver.h"
#include "commands/procedures/ProceduresHooks.h"
#include "document/DocTestSupport.h"
#include "document/formatting/FormatOps.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/paragraphs/ParServices.h"
#include "editing/autocorrect/AutocorrectManager.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/CommandIds.h"
#include "framework/FrameworkSettings.h"
#include "framework/base/WndProcObject.h"
#include "framework/dialogs/FormEx.h"
#include "framework/msgbox/MessageBox.h"
#include "tools/LanguageManager.h"
#include "tools/spelling/DocumentCheck.h"
#include "tools/spelling/DocumentSpelling.h"

namespace {

// A spellchecker of the program's own engine in the real spellcheck folder, its lexicon one word a line in the
// language's code page, gone after the test.
class TOwnSpellchecker {
public:
    TOwnSpellchecker(int language, const std::string& lexicon)
        : folder_(GetAppFolder(kAppFolderSpellcheck)),
          name_("WiringTest" + std::to_string(language) + "_" + std::to_string(GetCurrentProcessId())) {
        SaveStringToFile(folder_ + name_ + ".vqc", "[General]\r\nLanguage=" + std::to_string(language) +
                                                       "\r\n[Editable Lexicons]\r\nCount=1\r\nLexicon1=" + name_ +
                                                       ".tlx\r\n");
        SaveStringToFile(folder_ + name_ + ".tlx", lexicon);
    }
    ~TOwnSpellchecker() {
        DeleteFileA((folder_ + name_ + ".vqc").c_str());
        DeleteFileA((folder_ + name_ + ".tlx").c_str());
    }

private:
    std::string folder_, name_;
};

// A Russian spellchecker of the program's own engine.
class TRussianSpellchecker : public TOwnSpellchecker {
public:
    TRussianSpellchecker() : TOwnSpellchecker(1049, "\xEC\xEE\xEB\xEE\xEA\xEE\r\n") {}  // cp1251
};

}  // namespace

TEST(SpellcheckWiring, StartUpWiringAnswersFromTheSpellcheckFolder) {
    EXPECT_EQ(Answers<TLangManagerServices>().hasSpellchecker, nullptr);
    TRussianSpellchecker russian;
    InstallSeams();
    const TSpellcheckServices& spelling = Answers<TSpellcheckServices>();
    const TLangManagerServices& languages = Answers<TLangManagerServices>();
    ASSERT_NE(spelling.acceptsWord, nullptr);
    ASSERT_NE(languages.hasSpellchecker, nullptr);
    EXPECT_TRUE(languages.hasSpellchecker(1049));
    EXPECT_FALSE(languages.hasSpellchecker(1040));
    EXPECT_GE(InstalledSpellcheckerCount(), 1);
    bool listed = false;
    for (int i = 0; i < InstalledSpellcheckerCount(); ++i) listed |= languages.spellcheckerLanguage(i) == 1049;
    EXPECT_TRUE(listed);
    EXPECT_TRUE(spelling.acceptsWord(1049, "\xEC\xEE\xEB\xEE\xEA\xEE"));
    EXPECT_FALSE(spelling.acceptsWord(1049, "\xEC\xE0\xEB\xEE\xEA\xEE"));
    ASSERT_NE(spelling.dictionaryForm, nullptr);
    EXPECT_EQ(spelling.dictionaryForm("\xCC\xCE\xCB\xCE\xCA\xCE", 1049), "\xEC\xEE\xEB\xEE\xEA\xEE");
    EXPECT_GE(SpellcheckChangeCount(), 1);
    RemoveSeams();
    EXPECT_EQ(Answers<TLangManagerServices>().hasSpellchecker, nullptr);
    EXPECT_EQ(InstalledSpellcheckerCount(), 0);
}

// The start-up wiring also answers the document side: a painted line's span gets its marks from the
// spellchecker of its language, the Spellcheck command has its procedure and the check its dialog.
TEST(SpellcheckWiring, StartUpWiringMarksMisspellingsAndEnablesTheCommand) {
    // An English one, in case the folder holds none; any English spellchecker knows "cat" and not "qzxv".
    TOwnSpellchecker english(1033, "cat\r\n");
    InstallSeams();
    const TSpellcheckServices& spelling = Answers<TSpellcheckServices>();
    ASSERT_NE(spelling.checkSpan, nullptr);
    ASSERT_NE(spelling.restart, nullptr);
    ASSERT_NE(spelling.checkTypedWord, nullptr);
    ASSERT_NE(spelling.checkWhileTyping, nullptr);
    EXPECT_NE(CommandHook(kCmdSpellcheck), nullptr);
    // The spelling menu's commands.
    EXPECT_NE(CommandHook(kCmdIgnoreAllMisspellings), nullptr);
    EXPECT_NE(CommandHook(kCmdAddToSpellcheckDictionary), nullptr);
    EXPECT_NE(CommandHook(kCmdDeleteDoubledWord), nullptr);
    EXPECT_NE(CommandHook(kCmdShowNextMisspelling), nullptr);
    EXPECT_NE(Answers<TSpellcheckDialogServices>().showDialog, nullptr);
    EXPECT_NE(Answers<TMessageBoxServices>().boxShowing, nullptr);
    {
        TDoc doc(true);
        bool firstUsed = false;
        doctest::AddParagraph(doc, firstUsed, "<22=1033>cat qzxv{2}", stMain, DefaultParFormat);
        spelling.checkSpan(doc, 0, 0, doc.GetParLength(0));
        const TPar& par = *doc.GetPar(0);
        ASSERT_EQ(par.SpellMarks.size(), 1u);
        EXPECT_EQ(par.SpellMarks[0].start, 4);
        EXPECT_EQ(par.SpellMarks[0].end, 8);
        EXPECT_EQ(par.SpellMarks[0].kind, kMisspellingMarkKind);
    }
    RemoveSeams();
    EXPECT_EQ(Answers<TSpellcheckServices>().checkSpan, nullptr);
    EXPECT_EQ(CommandHook(kCmdSpellcheck), nullptr);
    EXPECT_EQ(CommandHook(kCmdIgnoreAllMisspellings), nullptr);
}

namespace {
std::vector<bool> gBackgroundDuringBox;
}  // namespace

// The word list's questions and the painters' one through the start-up wiring: words as the dictionaries compare
// them, what counts as a number, and stored marks only while the background pass has a box up.
TEST(SpellcheckWiring, StartUpWiringAnswersTheWordListAndThePainters) {
    const bool madeAutocorrect = !AutocorrectManager();
    if (madeAutocorrect) CreateAutocorrectManager(nullptr);
    InstallSeams();
    const TSpellcheckServices& spelling = Answers<TSpellcheckServices>();
    ASSERT_NE(spelling.normalizeWord, nullptr);
    ASSERT_NE(spelling.isNumberWord, nullptr);
    ASSERT_NE(spelling.checksInBackground, nullptr);
    const struct {
        const char* word;
        int language;
        const char* normal;  // cp1252
    } normal[] = {
        {"don\x92t", 1033, "don't"},                     // a typographic apostrophe
        {"encyclop\xE6" "dia", 2057, "encyclopaedia"},   // English ligatures spelt out
        {"\x9C" "uvre", 1036, "oeuvre"},
        {"\x9C" "uvre", 1031, "\x9C" "uvre"},            // not for German
        {"they're", 1033, "they're"},                    // a check keeps its clitic
        {"well\x0C" "known", 1033, "well-known"},        // the internal non-breaking hyphen
    };
    for (const auto& c : normal) EXPECT_EQ(spelling.normalizeWord(c.word, c.language), c.normal) << c.word;
    const struct {
        const char* word;
        bool number;
    } numbers[] = {{"1999", true}, {"21st", true}, {"4x4", true}, {"3-D", true}, {"1,000", true},
                   {"Mr", false},  {"XXI", false}, {"A4", false}, {"", false}};
    for (const auto& c : numbers) EXPECT_EQ(spelling.isNumberWord(c.word), c.number) << c.word;
    EXPECT_FALSE(spelling.checksInBackground());

    // A description that cannot load (two fixed lexicons for the engine) is reported from inside the pass.
    const std::string folder = GetAppFolder(kAppFolderSpellcheck);
    const std::string name = "WiringBroken" + std::to_string(GetCurrentProcessId());
    SaveStringToFile(folder + name + ".vqc", "[General]\r\nLanguage=1044\r\nEngine=hunspell\r\n[Fixed Lexicons]\r\n"
                                             "Count=2\r\nLexicon1=a.dic\r\nLexicon2=b.dic\r\n");
    RemoveSeams();
    InstallSeams();  // the folder is scanned again
    TAskUserServices ask = Answers<TAskUserServices>();
    const TAskUserServices oldAsk = ask;
    gBackgroundDuringBox.clear();
    ask.msgBox = [](const std::string&, TMsgKind, uint16_t) {
        gBackgroundDuringBox.push_back(Answers<TSpellcheckServices>().checksInBackground());
        return static_cast<int>(mrOK);
    };
    Install<TAskUserServices>(ask);
    {
        TDoc doc(true);
        bool firstUsed = false;
        doctest::AddParagraph(doc, firstUsed, "<22=1044>ord", stMain, DefaultParFormat);
        RestartDocumentSpellCheck(doc);
        while (SpellcheckBackgroundStep(doc, 50)) {
        }
    }
    Install<TAskUserServices>(oldAsk);
    EXPECT_EQ(gBackgroundDuringBox, std::vector<bool>{true});
    EXPECT_FALSE(Answers<TSpellcheckServices>().checksInBackground());
    RemoveSeams();
    DeleteFileA((folder + name + ".vqc").c_str());
    DeleteFileA((folder + name + "._qc").c_str());
    EXPECT_EQ(Answers<TSpellcheckServices>().normalizeWord, nullptr);
    EXPECT_EQ(Answers<TSpellcheckServices>().checksInBackground, nullptr);
    if (madeAutocorrect) FreeAutocorrectManager();
}

namespace {
int gBoxFormsMade = 0;
std::vector<std::string> gCheckDialogWords;
int LeaveTheWord(TSpellcheckDialogRequest& request) {
    gCheckDialogWords.push_back(request.word);
    return saLeave;
}
}  // namespace

// Through the start-up wiring the check's question after a selection and its closing message are optional
// messages: with both switched off by the user (No for the rest, OK for the closing), the check of a selection
// shows no box at all and leaves the rest of the text unchecked. The language chooser is wired as well.
TEST(SpellcheckWiring, TheChecksMessagesAreOptionalMessagesTheUserMaySwitchOff) {
    TOwnSpellchecker english(1033, "cat\r\n");
    InstallSeams();
    ASSERT_NE(Answers<TSpellcheckDialogServices>().optionalMessage, nullptr);
    EXPECT_NE(Answers<TSpellcheckDialogServices>().chooseLanguage, nullptr);
    TSpellcheckDialogServices dialog = Answers<TSpellcheckDialogServices>();
    dialog.showDialog = LeaveTheWord;
    Install<TSpellcheckDialogServices>(dialog);
    gBoxFormsMade = 0;
    gCheckDialogWords.clear();
    TSeamScope<TMessageBoxTestHooks> boxes{{[](TForm&) { ++gBoxFormsMade; }}};
    uint8_t* const stored = FrameworkSettings().optMsgs;
    const uint8_t saved14 = stored[14], saved48 = stored[48];
    stored[14] = 0x80 | 1;  // No
    stored[48] = 0x80 | 2;  // OK
    {
        TDoc doc(true);
        bool firstUsed = false;
        doctest::AddParagraph(doc, firstUsed, "<22=1033>cat qzxv{2}", stMain, DefaultParFormat);
        doctest::AddParagraph(doc, firstUsed, "<22=1033>cat zzqv{2}", stMain, DefaultParFormat);
        doc.Select(1, 0, 1, 8);
        const TDocumentCheckResult r = CheckDocumentSpelling(doc);
        EXPECT_FALSE(r.stopped);
    }
    stored[14] = saved14;
    stored[48] = saved48;
    EXPECT_EQ(gBoxFormsMade, 0);
    EXPECT_EQ(gCheckDialogWords, (std::vector<std::string>{"zzqv"}));
    RemoveSeams();
    EXPECT_EQ(Answers<TSpellcheckDialogServices>().optionalMessage, nullptr);
}

namespace {
std::vector<std::string> gToldBoxes;
int TellBox(const std::string& text, TMsgKind, uint16_t) {
    gToldBoxes.push_back(text);
    return mrOK;
}
}  // namespace

// Text without any language: through the start-up wiring the check opens the "Language" dialog under its help
// topic, on the user's own language; OK puts that language on the text and the check runs again on it.
TEST(SpellcheckWiring, TextWithoutALanguageOpensTheLanguageDialogOnTheUsersLanguage) {
    const int32_t usersLanguage = static_cast<int32_t>(GetUserDefaultLangID());
    TOwnSpellchecker own(usersLanguage, "cat\r\n");
    InstallSeams();
    TSpellcheckDialogServices dialog = Answers<TSpellcheckDialogServices>();
    dialog.showDialog = LeaveTheWord;
    dialog.optionalMessage = nullptr;  // the closing message reaches the recorded boxes
    Install<TSpellcheckDialogServices>(dialog);
    TAskUserServices savedAsk = Install<TAskUserServices>({TellBox});
    gCheckDialogWords.clear();
    gToldBoxes.clear();
    int32_t helpContext = 0;
    TModalDriver driver("Language", {[&](HWND d) {
                                         if (auto* form = dynamic_cast<TFormEx*>(FindControl(d)))
                                             helpContext = form->HelpContext();
                                     },
                                     TModalDriver::ClickOn("OK")});
    {
        TDoc doc(true);
        bool firstUsed = false;
        doctest::AddParagraph(doc, firstUsed, "<22=1024>cat qzxv{2}", stMain, DefaultParFormat);
        CheckDocumentSpelling(doc);
        EXPECT_EQ(doc.GetLanguageAt(0, 1), usersLanguage);
    }
    EXPECT_TRUE(driver.SawDialog());
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(helpContext, kHelpLanguage);
    EXPECT_EQ(gCheckDialogWords, (std::vector<std::string>{"qzxv"}));
    ASSERT_EQ(gToldBoxes.size(), 2u);
    EXPECT_EQ(gToldBoxes[0].rfind("No specific language coding could be found", 0), 0u);
    EXPECT_EQ(gToldBoxes[1], "Spellchecking complete.\r0 change(s) made.");
    Install<TAskUserServices>(savedAsk);
    RemoveSeams();
}
