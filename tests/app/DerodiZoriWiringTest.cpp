// Word completion and the Derodi Zori as the program's start-up wires them: typing the start of a word the
// spellchecker learnt shows its completion and Enter takes it; the Derodi Zori opens in a window from its command,
// collects a copy made in another document at the next idle pass, and Save All writes it to its file.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "StartedProgram.h"
#include "app/DocDispatcher.h"
#include "app/DocumentsBridge.h"
#include "app/IdleWork.h"
#include "app/MainForm.h"
#include "app/OptionsHolder.h"
#include "app/Startup.h"
#include "app/ShellState.h"
#include "commands/CommandManager.h"
#include "commands/procedures/ProceduresHooks.h"
#include "commands/toolbars/ToolbarDropDowns.h"
#include "commands/state/CommandContext.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "document/HandleTable.h"
#include "document/lists/AutoList.h"
#include "editing/EditOperationArgs.h"
#include "foundation/runtime/Memory.h"
#include "dialogs/bars/ToolbarImages.h"
#include "docwindow/DocForm.h"
#include "docwindow/panels/DocBar.h"
#include "docwindow/TypingPopups.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "foundation/interaction/AskUser.h"
#include "tests/tools/spelling/SpellingTestSupport.h"
#include "foundation/settings/Options.h"
#include "foundation/settings/Settings.h"
#include "foundation/strings/StringList.h"
#include "framework/FrameworkSettings.h"
#include "framework/application/App.h"
#include "framework/menus/Menu.h"
#include "framework/msgbox/MessageBox.h"
#include "layout/pagination/Pagination.h"
#include "tools/clipboard/ClipHistory.h"
#include "tests/tools/clipboard/ClipboardPeer.h"
#include "tools/clipboard/ClipboardManager.h"
#include "tools/clipboard/DerodiZori.h"
#include "tools/clipboard/VavireBank.h"
#include "tools/spelling/RadedEzav.h"
#include "tools/spelling/SpellcheckManager.h"
#include "tools/spelling/Spellchecker.h"

namespace {

int AnswerYes(const std::string&, TMsgKind, uint16_t) {
    return mrYes;
}

class DerodiZoriWiring : public apptest::TStartedProgram {
protected:
    // The clipboard's manager as the start-up makes it, before the document services.
    DerodiZoriWiring() : TStartedProgram(AnswerYes, {.clipboardManager = true, .writingTools = false}) {}

    // Word completion learns into the English spellchecker: Debian's dictionary is described for the suite.
    static void SetUpTestSuite() { english_ = new TEnglishInSpellFolder(); }
    static void TearDownTestSuite() {
        delete english_;
        english_ = nullptr;
    }
    static inline TEnglishInSpellFolder* english_ = nullptr;

    // The bank shown in its own window by the Derodi Zori command, with the text typed into it.
    void ShowBankTyped(const char* text, TDoc*& bank) {
        CommandManager().ExecuteCommand(kCmdDerodiZori);
        Application()->ProcessMessages();
        bank = ActiveDocument();
        ASSERT_NE(bank, nullptr);
        ASSERT_TRUE(bank->GetStateFlag(sfDerodiZori));
        ASSERT_NE(FormOf(*bank), nullptr);
        Type(*FormOf(*bank), text);
    }

    void SetUp() override {
        TStartedProgram::SetUp();
        // The documents folder is known once the services are: a bank file there is the user's, kept aside.
        bankPath_ = GetVavireBankFileName();
        hadBank_ = FileExists(bankPath_);
        if (hadBank_) {
            std::ifstream in(bankPath_, std::ios::binary);
            std::ostringstream all;
            all << in.rdbuf();
            savedBank_ = all.str();
            DeleteFileA(bankPath_.c_str());
        }
        ASSERT_FALSE(FileExists(bankPath_));
        form_->Show();
    }
    void TearDown() override {
        TStartedProgram::TearDown();
        DeleteFileA(bankPath_.c_str());
        if (hadBank_) std::ofstream(bankPath_, std::ios::binary) << savedBank_;
    }

    TDoc* OpenRtf(const std::string& name, const std::string& rtf) {
        const std::string path = folder_ + name;
        std::ofstream(path, std::ios::binary) << rtf;
        EXPECT_TRUE(OpenDocumentFile(path));
        Application()->ProcessMessages();
        return ActiveDocument();
    }
    static std::string Text(TDoc& doc, int32_t par) {
        std::wstring w;
        doc.GetParTextW(par, w);
        std::string s(w.begin(), w.end());
        while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.pop_back();
        return s;
    }
    void Type(TDocForm& window, const std::string& text) {
        SetFocus(window.Handle());
        for (char c : text) {
            PostMessageA(window.Handle(), WM_CHAR, static_cast<WPARAM>(c), 1);
            Application()->ProcessMessages();
        }
    }

    std::string bankPath_, savedBank_;
    bool hadBank_ = false;
};

// The history keeps what was copied; the Paste button's menu lists it, newest first, and pastes an earlier copy
// without touching the clipboard; the item then moves to the top, and the last item empties the history.
TEST_F(DerodiZoriWiring, ThePasteButtonsMenuPastesAnEarlierCopyFromTheHistory) {
    Options().optionFlags |= kClipboardHistoryOn;
    Options().recentFilesCount = 5;
    ClipHistory().Clear();
    TDoc* source = OpenRtf("copies.rtf", "{\\rtf1\\ansi Alpha & more\\par Beta text\\par}");
    ASSERT_NE(source, nullptr);
    const bool starting = ShellState().startingUp;
    ShellState().startingUp = false;
    // Each copy is captured once the user pauses.
    auto copyAndCapture = [&](int32_t par, int32_t length) {
        const size_t before = ClipHistory().items.size();
        source->Select(par, 0, par, length);
        CommandManager().ExecuteCommand(kCmdCopy);
        for (int i = 0; i < 100 && ClipHistory().items.size() == before; ++i) {
            MSG m;
            while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
            Sleep(20);
            AppIdle();
        }
    };
    copyAndCapture(0, 12);
    copyAndCapture(1, 9);
    ShellState().startingUp = starting;
    ASSERT_EQ(ClipHistory().items.size(), 2u);

    TDoc* target = OpenRtf("target.rtf", "{\\rtf1\\ansi \\par}");
    ASSERT_NE(target, nullptr);
    TPopupMenu menu(nullptr);
    FillButtonMenu(menu, kCmdPaste);
    TMenuItem& root = *menu.Items();
    std::vector<std::wstring> shown;
    TMenuItem* alpha = nullptr;
    TMenuItem* clear = nullptr;
    for (int i = 0; i < root.GetCount(); ++i) {
        TMenuItem* item = root.GetItem(i);
        if (!item->WideCaption.empty()) shown.push_back(item->WideCaption);
        if (item->WideCaption == L"\"Alpha && more\"") alpha = item;
        if (item->Caption() == "Cl&ear Clipboard History") clear = item;
    }
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"\"Beta text\"", L"\"Alpha && more\""}));
    ASSERT_NE(alpha, nullptr);
    ASSERT_NE(clear, nullptr);
    alpha->OnClick(alpha);
    EXPECT_EQ(Text(*target, 0), "Alpha & more");
    EXPECT_EQ(ClipHistory().items[0]->Caption, L"\"Alpha & more\"") << "the pasted item moves to the top";
    EXPECT_FALSE(CurrentCommandContext().pastingHistoryItem);
    // The clipboard still holds the last copy.
    CommandManager().ExecuteCommand(kCmdPaste);
    EXPECT_EQ(Text(*target, 0), "Alpha & more Beta text");  // smart paste puts a space between words

    FillButtonMenu(menu, kCmdPaste);
    for (int i = 0; i < menu.Items()->GetCount(); ++i)
        if (menu.Items()->GetItem(i)->Caption() == "Cl&ear Clipboard History") clear = menu.Items()->GetItem(i);
    clear->OnClick(clear);
    EXPECT_TRUE(ClipHistory().items.empty());
}

}  // namespace

TEST_F(DerodiZoriWiring, TypingTheStartOfALearntWordOffersItAndEnterTakesIt) {
    const TTypingPopupServices& popups = Answers<TTypingPopupServices>();
    ASSERT_EQ(popups.wordCompletions, UpdateRadedEzav);
    TSpellchecker* english = SpellcheckManager().GetSpellchecker(1033, true);
    ASSERT_TRUE(english_->ok()) << "Debian's en_US dictionary (scripts/setup.sh installs it)";
    ASSERT_NE(english, nullptr);
    Options().optionFlags |= kRadedEzavEnabled;
    Options().spellViewFlags |= svCheckWhileTyping;
    TDoc* doc = OpenRtf("complete.rtf", "{\\rtf1\\ansi\\deflang1033{\\lang1033 We \\par}}");
    ASSERT_NE(doc, nullptr);
    TDocForm* window = FormOf(*doc);
    ASSERT_NE(window, nullptr);
    doc->MoveCaretTo(0, 3, 0, cpfClearSelection);
    // The word is learnt from typing it once: its check passes it on to the vocabulary (which may remember it
    // from earlier runs: its count grows).
    auto count = [&] {
        int at = 0;
        const TStringList& words = english->RadedEzavDictionaryWords();
        return words.Find("zeppelin", at) ? reinterpret_cast<intptr_t>(words.GetObject(at)) : intptr_t{-1};
    };
    const intptr_t before = count();
    Type(*window, "zeppelin ");
    ASSERT_GT(count(), before) << Text(*doc, 0);
    Type(*window, "zep");
    int32_t highlighted = -1;
    const std::vector<std::string> shown = TypingPopupEntries(false, highlighted);
    ASSERT_TRUE(RadedEzavPopupShown());
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[highlighted], "zeppelin");
    PostMessageA(window->Handle(), WM_KEYDOWN, VK_RETURN, 1);
    PostMessageA(window->Handle(), WM_KEYUP, VK_RETURN, static_cast<LPARAM>(0xC0000001u));
    Application()->ProcessMessages();
    EXPECT_EQ(Text(*doc, 0), "We zeppelin zeppelin");
    EXPECT_FALSE(RadedEzavPopupShown());
}

TEST_F(DerodiZoriWiring, TheWindowOpensFromItsCommandAndCollectsACopy) {
    ASSERT_NE(CommandHook(kCmdDerodiZori), nullptr);
    ASSERT_NE(CommandHook(kCmdPasteFromDerodiZori), nullptr);
    TDoc* source = OpenRtf("source.rtf", "{\\rtf1\\ansi Collect me please.\\par}");
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(CommandManager().IsCommandEnabled(kCmdDerodiZori));
    CommandManager().ExecuteCommand(kCmdDerodiZori);
    Application()->ProcessMessages();
    TDoc* bank = ActiveDocument();
    ASSERT_NE(bank, nullptr);
    EXPECT_TRUE(bank->GetStateFlag(sfDerodiZori));
    EXPECT_EQ(bank, DerodiZoriDoc());
    ASSERT_NE(FormOf(*bank), nullptr) << "shown in a document window";
    InvalidateCommandContext();
    EXPECT_TRUE(CurrentCommandContext().derodiZoriShown);

    CommandManager().ExecuteCommand(kCmdDerodiZoriCollectsClipboardData);
    EXPECT_TRUE(DerodiZoriCollects());
    const bool starting = ShellState().startingUp;
    ShellState().startingUp = false;
    SetActiveDoc(source);
    source->Select(0, 0, 0, 7);  // "Collect"
    CommandManager().ExecuteCommand(kCmdCopy);
    // The main window hears of the change and the capture waits for a pause in the user's activity.
    for (int i = 0; i < 100 && GetVavireBank().IsEmpty(); ++i) {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
        Sleep(20);
        AppIdle();
    }
    ShellState().startingUp = starting;
    EXPECT_EQ(Text(*GetVavireBank().Doc, 0), "Collect");
    EXPECT_TRUE(FileExists(bankPath_)) << "a capture is kept in the file at once";

    // Pasting it back into the source replaces the selection.
    SetActiveDoc(source);
    source->Select(0, 8, 0, 10);  // "me"
    InvalidateCommandContext();
    EXPECT_TRUE(CommandManager().IsCommandEnabled(kCmdPasteFromDerodiZori));
    CommandManager().ExecuteCommand(kCmdPasteFromDerodiZori);
    EXPECT_EQ(Text(*source, 0), "Collect Collect please.");
    CommandManager().ExecuteCommand(kCmdDerodiZoriCollectsClipboardData);
    EXPECT_FALSE(DerodiZoriCollects());

    // Cut to the Derodi Zori: the selection moves into it as a paragraph of its own.
    source->Select(0, 16, 0, 22);  // "please"
    InvalidateCommandContext();
    EXPECT_TRUE(CommandManager().IsCommandEnabled(kCmdCutToDerodiZori));
    CommandManager().ExecuteCommand(kCmdCutToDerodiZori);
    EXPECT_EQ(Text(*source, 0), "Collect Collect .");
    EXPECT_EQ(Text(*GetVavireBank().Doc, GetVavireBank().Doc->StoryParCounts[stMain] - 1), "please");
}

// Another program's copy, made while the Derodi Zori collects: the main window hears of the change, and an idle
// pass after 50 ms without input puts the copy into the bank (the history leaves it to the bank).
TEST_F(DerodiZoriWiring, ACopyByAnotherProgramArrivesInTheBank) {
    Options().optionFlags |= kClipboardHistoryOn;
    Options().recentFilesCount = 5;
    ClipHistory().Clear();
    TDoc* source = OpenRtf("other.rtf", "{\\rtf1\\ansi Ours.\\par}");
    ASSERT_NE(source, nullptr);
    CommandManager().ExecuteCommand(kCmdDerodiZori);
    Application()->ProcessMessages();
    CommandManager().ExecuteCommand(kCmdDerodiZoriCollectsClipboardData);
    ASSERT_TRUE(DerodiZoriCollects());
    const bool starting = ShellState().startingUp;
    ShellState().startingUp = false;
    ASSERT_EQ(cliptest::RunPeer(L"--clip-peer-put"), 0);
    int passes = 0;
    for (; passes < 100 && GetVavireBank().IsEmpty(); ++passes) {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
        Sleep(60);
        AppIdle();
    }
    ShellState().startingUp = starting;
    ASSERT_FALSE(GetVavireBank().IsEmpty()) << "the idle passes after the pause collect it";
    EXPECT_EQ(Text(*GetVavireBank().Doc, 0), "peer words");
    EXPECT_TRUE(ClipHistory().items.empty());
    CommandManager().ExecuteCommand(kCmdDerodiZoriCollectsClipboardData);
}

// While the Derodi Zori collects, a copy made in its own window is not pasted into it again; a copy made in another
// document at the same time is.
TEST_F(DerodiZoriWiring, ACopyMadeInTheBankItselfIsNotCollectedAgain) {
    TDoc* source = OpenRtf("elsewhere.rtf", "{\\rtf1\\ansi Elsewhere.\\par}");
    ASSERT_NE(source, nullptr);
    TDoc* bank = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowBankTyped("Banked words", bank));
    const int32_t pars = bank->StoryParCounts[stMain];
    CommandManager().ExecuteCommand(kCmdDerodiZoriCollectsClipboardData);
    ASSERT_TRUE(DerodiZoriCollects());
    const bool starting = ShellState().startingUp;
    ShellState().startingUp = false;
    auto idle = [](int passes, const std::function<bool()>& done) {
        for (int i = 0; i < passes && !done(); ++i) {
            MSG m;
            while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
            Sleep(60);
            AppIdle();
        }
    };
    bank->Select(0, 0, 0, 6);  // "Banked"
    CommandManager().ExecuteCommand(kCmdCopy);
    idle(10, [] { return false; });
    EXPECT_EQ(bank->StoryParCounts[stMain], pars);
    EXPECT_EQ(Text(*bank, 0), "Banked words");

    bank->MoveCaretTo(0, 12, 0, cpfClearSelection);  // at the end: the capture asks nothing
    SetActiveDoc(source);
    source->Select(0, 0, 0, 9);  // "Elsewhere"
    CommandManager().ExecuteCommand(kCmdCopy);
    idle(100, [&] { return bank->StoryParCounts[stMain] > pars; });
    ShellState().startingUp = starting;
    CommandManager().ExecuteCommand(kCmdDerodiZoriCollectsClipboardData);
    ASSERT_EQ(bank->StoryParCounts[stMain], pars + 1);
    EXPECT_EQ(Text(*bank, pars), "Elsewhere");
}

// Save All writes a Derodi Zori changed in its window to its own file, as rich text, asking nothing.
TEST_F(DerodiZoriWiring, SaveAllWritesAChangedBankToItsFile) {
    ASSERT_NE(OpenRtf("other.rtf", "{\\rtf1\\ansi Other.\\par}"), nullptr);
    TDoc* bank = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowBankTyped("Typed into the bank", bank));
    ASSERT_TRUE(bank->Modified);
    InvalidateCommandContext();
    ASSERT_TRUE(CommandManager().IsCommandEnabled(kCmdSaveAllDocuments));
    CommandManager().ExecuteCommand(kCmdSaveAllDocuments);
    EXPECT_FALSE(bank->Modified);
    std::ifstream in(bankPath_, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    EXPECT_EQ(all.str().rfind("{\\rtf", 0), 0u);
    EXPECT_NE(all.str().find("Typed into the bank"), std::string::npos);
}

// The bank shown beside another document has a button on the document bar with the bank's picture instead of a
// file icon; turning collecting on and off changes the picture at the next interface refresh.
TEST_F(DerodiZoriWiring, TheBanksDocumentBarButtonShowsWhetherItCollects) {
    ASSERT_NE(OpenRtf("other.rtf", "{\\rtf1\\ansi Other.\\par}"), nullptr);
    CommandManager().ExecuteCommand(kCmdDerodiZori);
    Application()->ProcessMessages();
    TDoc* bank = ActiveDocument();
    ASSERT_TRUE(bank && bank->GetStateFlag(sfDerodiZori));
    auto pictureOfBank = [&] {
        InvalidateCommandContext();
        form_->UpdateUI();
        Application()->ProcessMessages();
        TDocBar* bar = DocBar();
        if (!bar || !bar->Visible()) return -1;
        int32_t picture = -1;
        for (const TDocBarEntry& e : bar->Entries()) {
            if (e.doc == bank) picture = e.picture;
            else EXPECT_EQ(e.picture, 0) << "the other document keeps its file's icon";
        }
        return picture;
    };
    EXPECT_EQ(pictureOfBank(), kPictureDerodiZori);
    CommandManager().ExecuteCommand(kCmdDerodiZoriCollectsClipboardData);
    ASSERT_TRUE(DerodiZoriCollects());
    EXPECT_EQ(pictureOfBank(), kPictureDerodiZoriCollecting);
    CommandManager().ExecuteCommand(kCmdDerodiZoriCollectsClipboardData);
    ASSERT_FALSE(DerodiZoriCollects());
    EXPECT_EQ(pictureOfBank(), kPictureDerodiZori);
}

// Empty Derodi Zori through the start-up wiring: the emptied bank takes the page and first paragraph of its
// template "Derodi Zori.rtf" from the templates folder.
// Without a file of its own the bank is made from its template: its page and its styles come along.
TEST_F(DerodiZoriWiring, ANewBankStartsFromItsTemplatesPageAndStyles) {
    const std::string templates = folder_ + "Templates\\";
    CreateDirectoryA(templates.c_str(), nullptr);
    std::ofstream(templates + kDerodiZoriFileName, std::ios::binary)
        << "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\stylesheet{\\s0 Normal;}{\\s1\\i Clip Note;}}"
           "\\margl2880\\sectd\\pard\\s0\\par}";
    SetTemplatesFolderForTest(templates);
    ASSERT_FALSE(HasVavireBank());
    TVavireBank& bank = GetVavireBank();
    EXPECT_TRUE(bank.IsEmpty());
    EXPECT_GE(bank.Doc->GetStyles().IndexOfName("Clip Note"), 0);
    EXPECT_EQ(2880, bank.Doc->GetSectionOfPar(0)->PageParams.LeftMargin);
    EXPECT_TRUE(bank.Doc->GetStateFlag(sfDerodiZori));
    EXPECT_EQ(bank.Doc->FileName, bankPath_);
    EXPECT_FALSE(bank.Doc->Modified);
    SetTemplatesFolderForTest("");
}

TEST_F(DerodiZoriWiring, EmptyingStartsAgainFromTheBanksTemplate) {
    const std::string templates = folder_ + "Templates\\";
    CreateDirectoryA(templates.c_str(), nullptr);
    std::ofstream(templates + kDerodiZoriFileName, std::ios::binary)
        << "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\stylesheet{\\s0 Normal;}}\\margl2880\\sectd\\pard\\s0\\qc\\par}";
    SetTemplatesFolderForTest(templates);
    TDoc* source = OpenRtf("source.rtf", "{\\rtf1\\ansi Kept words.\\par}");
    ASSERT_NE(source, nullptr);
    source->Select(0, 0, 0, 4);
    InvalidateCommandContext();
    CommandManager().ExecuteCommand(kCmdAppendToDerodiZori);
    TVavireBank& bank = GetVavireBank();
    ASSERT_TRUE(bank.HasContent());
    InvalidateCommandContext();
    ASSERT_TRUE(CommandManager().IsCommandEnabled(kCmdEmptyDerodiZori));
    CommandManager().ExecuteCommand(kCmdEmptyDerodiZori);
    EXPECT_TRUE(bank.IsEmpty());
    EXPECT_EQ(2880, bank.Doc->GetSectionOfPar(0)->PageParams.LeftMargin);
    EXPECT_EQ(1, bank.Doc->GetPar(0)->Format.Alignment);
    bank.Doc->Undo(true);
    EXPECT_EQ(Text(*bank.Doc, 0), "Kept");
    SetTemplatesFolderForTest("");
}

// The emptied bank's styles are its template's again: a style the collected text brought goes, a template style's
// list definition is the bank's own copy (the template is freed afterwards), and one undo brings the old list back.
TEST_F(DerodiZoriWiring, EmptyingReplacesTheStylesByTheTemplates) {
    const std::string templates = folder_ + "Templates\\";
    CreateDirectoryA(templates.c_str(), nullptr);
    std::ofstream(templates + kDerodiZoriFileName, std::ios::binary)
        << "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}"
           "{\\*\\listtable{\\list\\listtemplateid7{\\listlevel\\levelnfc23\\levelstartat1{\\leveltext\\'01\\u8226 ?;}"
           "{\\levelnumbers;}\\fi-360\\li720}\\listid7}}{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}}"
           "{\\stylesheet{\\s0 Normal;}{\\s1\\ls1\\ilvl0 Zori Bullet;}}\\sectd\\pard\\s0\\par}";
    SetTemplatesFolderForTest(templates);
    TDoc* source = OpenRtf("source.rtf",
                           "{\\rtf1\\ansi{\\stylesheet{\\s0 Normal;}{\\s5\\b Quote Kept;}}\\pard\\s5 Kept words.\\par"
                           "\\pard\\s0 Next.\\par}");
    ASSERT_NE(source, nullptr);
    source->Select(0, 0, 1, 0);  // with its mark, the paragraph's style comes along
    InvalidateCommandContext();
    CommandManager().ExecuteCommand(kCmdAppendToDerodiZori);
    TVavireBank& bank = GetVavireBank();
    ASSERT_TRUE(bank.HasContent());
    ASSERT_GE(bank.Doc->GetStyles().IndexOfName("Quote Kept"), 0);
    InvalidateCommandContext();
    CommandManager().ExecuteCommand(kCmdEmptyDerodiZori);
    ASSERT_TRUE(bank.IsEmpty());
    const TStyleList& styles = bank.Doc->GetStyles();
    EXPECT_LT(styles.IndexOfName("Quote Kept"), 0);
    const int bullet = styles.IndexOfName("Zori Bullet");
    ASSERT_GE(bullet, 0);
    ASSERT_TRUE(styles.GetStyle(bullet)->HasList());
    auto* list = ObjectOf<TAutoList>(static_cast<THandle>(styles.GetStyle(bullet)->ParFormat.AutoList));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(bank.Doc->AutoLists.Contains(list));
    EXPECT_LT(bank.Doc->GetPar(0)->Format.StyleIndex, styles.Count());
    bank.Doc->Undo(true);
    EXPECT_EQ(Text(*bank.Doc, 0), "Kept words.");
    EXPECT_GE(bank.Doc->GetStyles().IndexOfName("Quote Kept"), 0);
    EXPECT_FALSE(bank.Doc->AutoLists.Contains(list));
    SetTemplatesFolderForTest("");
}

// Emptying takes the header, the footer and the notes with the text: the emptied bank saves none of them, one
// undo brings them all back and a redo takes them again.
TEST_F(DerodiZoriWiring, EmptyingTakesTheHeaderFooterAndNotesAlong) {
    std::ofstream(bankPath_, std::ios::binary)
        << "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\sectd{\\header\\pard Zori head\\par}{\\footer\\pard Zori foot\\par}"
           "\\pard Collected{\\chftn{\\footnote\\pard{\\chftn} Zori note\\par}} text.\\par}";
    TVavireBank& bank = GetVavireBank();
    TDoc& doc = *bank.Doc;
    ASSERT_GT(doc.StoryParCounts[stHeadersFooters], 0);
    ASSERT_GT(doc.StoryParCounts[stFootnotes], 0);
    const std::string text = Text(doc, 0);
    const int32_t pars = doc.GetParCount();
    const TField* header = static_cast<const TSection*>(doc.Sections[0])->HeadersFooters[hfOddHeader];
    ASSERT_NE(header, nullptr);
    InvalidateCommandContext();
    ASSERT_TRUE(CommandManager().IsCommandEnabled(kCmdEmptyDerodiZori));
    CommandManager().ExecuteCommand(kCmdEmptyDerodiZori);
    ASSERT_TRUE(bank.IsEmpty());
    for (int story = stFootnotes; story <= stHeadersFooters; ++story)
        EXPECT_EQ(doc.StoryParCounts[story], 0) << "story " << story;
    EXPECT_EQ(doc.GetParCount(), 1);
    for (int i = 0; i < doc.Sections.Count(); ++i)
        for (const TField* anchor : static_cast<const TSection*>(doc.Sections[i])->HeadersFooters)
            EXPECT_EQ(anchor, nullptr) << "section " << i;
    ASSERT_TRUE(bank.SaveIfModified());
    std::ifstream in(bankPath_, std::ios::binary);
    std::ostringstream saved;
    saved << in.rdbuf();
    for (const char* gone : {"Zori head", "Zori foot", "Zori note", "\\header", "\\footer", "\\footnote"})
        EXPECT_EQ(saved.str().find(gone), std::string::npos) << gone;
    doc.Undo(true);
    EXPECT_EQ(Text(doc, 0), text);
    EXPECT_EQ(doc.GetParCount(), pars);
    EXPECT_EQ(static_cast<const TSection*>(doc.Sections[0])->HeadersFooters[hfOddHeader], header);
    EXPECT_NE(Text(doc, doc.GetStoryFirstPar(stFootnotes)).find("Zori note"), std::string::npos);
    doc.Redo();
    EXPECT_EQ(doc.GetParCount(), 1);
    EXPECT_EQ(static_cast<const TSection*>(doc.Sections[0])->HeadersFooters[hfOddHeader], nullptr);
}

// What keeps Empty enabled is what Empty takes away: a list item the text brought, a bookmark on no text or
// around it. Afterwards Empty is disabled, even when the template's own first paragraph is a list item through
// its style; one undo brings the list item and the bookmark back and enables Empty again.
TEST_F(DerodiZoriWiring, EmptyingTakesWhatKeepsItEnabled) {
    const std::string kList =
        "{\\*\\listtable{\\list\\listtemplateid7{\\listlevel\\levelnfc23\\levelstartat1{\\leveltext\\'01\\u8226 ?;}"
        "{\\levelnumbers;}\\fi-360\\li720}\\listid7}}{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}}";
    const std::string kPlainTemplate = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\stylesheet{\\s0 Normal;}}\\sectd\\pard\\s0\\par}";
    const std::string kListTemplate = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}" + kList +
                                      "{\\stylesheet{\\s0 Normal;}{\\s1\\ls1\\ilvl0 Zori Bullet;}}\\sectd\\pard\\s1\\ls1\\par}";
    struct Row {
        const char* name;
        std::string bank, templateRtf;
        bool listItem;
        int bookmarks;
    };
    const Row rows[] = {
        {"an empty list item", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}" + kList + "\\pard\\ls1\\ilvl0\\par}",
         kPlainTemplate, true, 0},
        {"a bookmark on no text", "{\\rtf1\\ansi\\pard{\\*\\bkmkstart Here}{\\*\\bkmkend Here}\\par}", kPlainTemplate,
         false, 1},
        {"a bookmark around text", "{\\rtf1\\ansi\\pard{\\*\\bkmkstart Word}Alpha{\\*\\bkmkend Word}\\par}",
         kPlainTemplate, false, 1},
        {"a list item under a list template", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}" + kList + "\\pard\\ls1\\ilvl0\\par}",
         kListTemplate, true, 0},
    };
    const std::string templates = folder_ + "Templates\\";
    CreateDirectoryA(templates.c_str(), nullptr);
    SetTemplatesFolderForTest(templates);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FreeClipboardManager();
        CreateClipboardManager(form_->GetHandle());
        std::ofstream(bankPath_, std::ios::binary | std::ios::trunc) << row.bank;
        std::ofstream(templates + kDerodiZoriFileName, std::ios::binary | std::ios::trunc) << row.templateRtf;
        TVavireBank& bank = GetVavireBank();
        TDoc& doc = *bank.Doc;
        ASSERT_EQ(doc.GetBookmarkList().Count(), row.bookmarks);
        ASSERT_EQ(doc.GetPar(0)->Format.AutoList != 0, row.listItem);
        ASSERT_TRUE(bank.HasContent());
        InvalidateCommandContext();
        ASSERT_TRUE(CommandManager().IsCommandEnabled(kCmdEmptyDerodiZori));
        CommandManager().ExecuteCommand(kCmdEmptyDerodiZori);
        EXPECT_TRUE(bank.IsEmpty());
        EXPECT_EQ(doc.GetBookmarkList().Count(), 0);
        if (const int32_t handle = doc.GetPar(0)->Format.AutoList) {
            EXPECT_TRUE(doc.AutoLists.Contains(ObjectOf<TAutoList>(static_cast<THandle>(handle))))
                << "a list item only through the template's style, with the bank's own copy of its list";
        }
        EXPECT_FALSE(bank.HasContent());
        InvalidateCommandContext();
        EXPECT_FALSE(CommandManager().IsCommandEnabled(kCmdEmptyDerodiZori));
        doc.Undo(true);
        EXPECT_EQ(doc.GetBookmarkList().Count(), row.bookmarks);
        EXPECT_EQ(doc.GetPar(0)->Format.AutoList != 0, row.listItem);
        InvalidateCommandContext();
        EXPECT_TRUE(CommandManager().IsCommandEnabled(kCmdEmptyDerodiZori));
    }
    SetTemplatesFolderForTest("");
}
