// The command system as the shell runs it: commands through the shell's entry change the dispatcher's
// documents, unavailable commands say why, menus show hot keys and states, hot keys run commands, About shows
// its box, and a modified document is never dropped without its question.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CommandWiringStartup.h"
#include "app/CommandWiring.h"
#include "app/DocDispatcher.h"
#include "app/DocumentsBridge.h"
#include "app/MainForm.h"
#include "app/ShellState.h"
#include "commands/state/CommandContext.h"
#include "commands/CommandManager.h"
#include "commands/hotkeys/HotKeyInstall.h"
#include "document/Doc.h"
#include "editing/DispatchServices.h"
#include "editing/EditingEngine.h"
#include "editing/commands/ChangeCase.h"
#include "formats/FormatsEngine.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/files/Files.h"
#include "foundation/settings/Options.h"
#include "foundation/OptionsScope.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "framework/application/App.h"
#include "framework/FrameworkMessages.h"
#include "framework/application/StartupClasses.h"
#include "framework/themes/Themes.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuResources.h"
#include "graphics/GraphicsUnit.h"
#include "layout/LayoutEngine.h"

namespace commandwiringtest {

namespace {

std::vector<std::string> gAsked;
int gAnswer = mrCancel;

int AnswerBox(const std::string& text, TMsgKind, uint16_t) {
    gAsked.push_back(text);
    return gAnswer;
}

class CommandWiringTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        apptest::StartCommandWiring();
    }
    static void TearDownTestSuite() { RemoveCommandWiring(); }

    void SetUp() override {
        folder_ = CreateTempSubfolder();
        ASSERT_FALSE(folder_.empty());
        SetTemplatesFolderForTest(folder_ + "Templates\\");
        gAsked.clear();
        gAnswer = mrCancel;
        asking_ = Install<TAskUserServices>({AnswerBox});
        Options().general.flags = 0;
        InitApplication();
        CreateDocDispatcher();
        InstallDispatcherDocServices();
        saved_ = ShellState();
        form_.reset(NewForm<TMainForm>(nullptr));
        Application()->SetMainForm(form_.get());
        form_->LoadMenus();
    }

    void TearDown() override {
        Application()->SetMainForm(nullptr);
        form_.reset();
        FreeDocDispatcher();
        RemoveDispatcherDocServices();
        ShellState() = saved_;
        Install<TAskUserServices>(asking_);
        SetTemplatesFolderForTest({});
        DeleteFolderTree(folder_);
    }

    // An RTF file on disk, opened: a document with a file and no changes.
    TDoc* OpenSavedDocument(const std::string& name) {
        const std::string path = folder_ + name;
        std::ofstream(path, std::ios::binary) << "{\\rtf1\\ansi Saved text.\\par}";
        EXPECT_TRUE(OpenDocumentFile(path));
        return ActiveDocument();
    }

    TMenuItem* Item(int32_t id) { return FindMenuItemByTag(*form_->MainMenu(), id); }

    std::unique_ptr<TMainForm> form_;
    TShellState saved_;
    TAskUserServices asking_;
    std::string folder_;
    TOptionsScope options_;
};

// Each command through the shell's entry: whether it ran, the reason when it did not, the documents after it.
TEST_F(CommandWiringTest, CommandsThroughTheShellEntryChangeTheDispatchersDocuments) {
    enum TSetup { suNone, suNewDoc, suSavedDoc, suModifiedDoc };
    struct TCase {
        const char* what;
        TSetup setup;
        int32_t id;
        bool runs;
        uint8_t reason;  // when refused
        int docsAfter;
    };
    const TCase cases[] = {
        {"New makes a document", suNone, 100, true, 0, 1},
        {"New beside another", suSavedDoc, 100, true, 0, 2},
        {"Save on an unchanged file", suSavedDoc, 180, false, 1, 1},
        {"Close the active document", suSavedDoc, 140, true, 0, 0},
        {"Close All", suNewDoc, 160, true, 0, 0},
        {"Close without a document", suNone, 140, false, 0, 0},
        {"Printing is not built", suSavedDoc, 280, false, kReasonNotAvailableYet, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveAllDocuments();
        if (c.setup == suNewDoc) {
            ASSERT_NE(NewDocument(), nullptr);
        }
        if (c.setup == suSavedDoc) {
            ASSERT_NE(OpenSavedDocument("saved.rtf"), nullptr);
        }
        EXPECT_EQ(c.runs, RunShellCommand(c.id));
        if (!c.runs && c.reason) {
            EXPECT_EQ(c.reason, CommandManager().DisabledReason[0]);
        }
        EXPECT_EQ(c.docsAfter, OpenDocumentCount());
    }
    EXPECT_TRUE(gAsked.empty());  // nothing here was modified: no question
}

// Going to a last edit made in another document brings that document forward, the caret marked meanwhile.
TEST_F(CommandWiringTest, TheLastEditInAnotherDocumentComesForward) {
    RemoveAllDocuments();
    TDoc* edited = NewDocument();
    ASSERT_NE(nullptr, edited);
    TDoc* current = NewDocument();
    ASSERT_NE(nullptr, current);
    ASSERT_EQ(current, ActiveDocument());
    // What a drop into the other document would have left with the dispatcher.
    static TDoc* remembered;
    static bool marked;
    remembered = edited;
    marked = false;
    TDispatchServices dispatch = Answers<TDispatchServices>();
    dispatch.takeLastEdit = [](TDoc*& doc, TCompoundFragment*& ranges, int32_t& par, int32_t& ch) {
        marked = (CommandManager().Flags & cfCaretMarker) != 0;
        doc = remembered;
        ranges = nullptr;
        par = ch = 0;
        return true;
    };
    TSeamScope<TDispatchServices> lastEdit(dispatch);
    GoToLastEdit(*current);
    EXPECT_EQ(edited, ActiveDocument());
    EXPECT_TRUE(marked);
    EXPECT_EQ(0u, CommandManager().Flags & cfCaretMarker);
}

// Closing a modified document asks; Cancel keeps it, No drops the changes, and so does the main window's close.
TEST_F(CommandWiringTest, AModifiedDocumentAsksBeforeItCloses) {
    struct TCase {
        int32_t id;
        int answer;
        int docsAfter;
    };
    const TCase cases[] = {{140, mrCancel, 1}, {160, mrCancel, 1}, {140, mrNo, 0}, {160, mrNo, 0}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.id);
        RemoveAllDocuments();
        TDoc* doc = OpenSavedDocument("changed.rtf");
        ASSERT_NE(doc, nullptr);
        doc->Modified = true;
        gAsked.clear();
        gAnswer = c.answer;
        RunShellCommand(c.id);
        ASSERT_EQ(1u, gAsked.size());
        EXPECT_EQ("Document \"changed.rtf\" has been modified. Save changes?", gAsked[0]);
        EXPECT_EQ(c.docsAfter, OpenDocumentCount());
    }
    RemoveAllDocuments();
    OpenSavedDocument("changed.rtf")->Modified = true;
    gAnswer = mrCancel;
    EXPECT_FALSE(form_->CloseQuery());
    gAnswer = mrNo;
    EXPECT_TRUE(form_->CloseQuery());
}

// Menus carry their commands' hot keys and show what is available now.
TEST_F(CommandWiringTest, MenusShowHotKeysAndStates) {
    struct TCase {
        int32_t id;
        const char* caption;
    };
    const TCase cases[] = {{180, "&Save\tCtrl+S"}, {100, "&Document\tCtrl+N"}, {120, "&Open...\tCtrl+O"}};
    for (const TCase& c : cases) {
        TMenuItem* item = Item(c.id);
        ASSERT_NE(item, nullptr) << c.id;
        EXPECT_EQ(c.caption, item->Caption());
    }
    RemoveAllDocuments();
    form_->RefreshMenus();
    EXPECT_TRUE(Item(100)->Enabled());
    EXPECT_FALSE(Item(140)->Enabled());  // nothing to close
    EXPECT_FALSE(Item(280)->Enabled());  // not built
    TDoc* doc = OpenSavedDocument("menu.rtf");
    ASSERT_NE(doc, nullptr);
    form_->RefreshMenus();
    EXPECT_TRUE(Item(140)->Enabled());
    EXPECT_FALSE(Item(180)->Enabled());  // unchanged
    doc->Modified = true;
    InvalidateCommandContext();  // a flag set by hand moves no change stamp
    form_->RefreshMenus();
    EXPECT_TRUE(Item(180)->Enabled());
    // A clicked item runs its command.
    const int before = OpenDocumentCount();
    Item(100)->Click();
    EXPECT_EQ(before + 1, OpenDocumentCount());
}

// Keys reach the hot-key manager through the main window's handler; system-wide hot keys through WM_HOTKEY.
TEST_F(CommandWiringTest, HotKeysRunTheirCommands) {
    RemoveAllDocuments();
    BYTE keys[256];
    ASSERT_TRUE(GetKeyboardState(keys));
    BYTE withCtrl[256];
    std::copy(keys, keys + 256, withCtrl);
    withCtrl[VK_CONTROL] = 0x80;
    withCtrl[VK_LCONTROL] = 0x80;
    SetKeyboardState(withCtrl);
    SendMessageA(form_->GetHandle(), WM_KEYDOWN, 'N', 0x00310001);
    SetKeyboardState(keys);
    EXPECT_EQ(1, OpenDocumentCount());
    // The same key straight through the handler, as the document window will pass it.
    SetKeyboardState(withCtrl);
    TMessage key{WM_KEYDOWN, 'N', 0x00310001, 0};
    const intptr_t taken = HotKeyMessage(key);
    SetKeyboardState(keys);
    EXPECT_NE(0, taken);
    EXPECT_EQ(2, OpenDocumentCount());
    // A plain letter is no hot key: it is left to the window.
    TMessage letter{WM_KEYDOWN, 'N', 0x00310001, 0};
    EXPECT_EQ(0, HotKeyMessage(letter));
    EXPECT_EQ(2, OpenDocumentCount());
    SendMessageA(form_->Handle(), WM_HOTKEY, 100, 0);
    EXPECT_EQ(3, OpenDocumentCount());
}

HWND gAboutWindow = nullptr;

BOOL CALLBACK FindAbout(HWND window, LPARAM) {
    char text[128] = {};
    GetWindowTextA(window, text, sizeof text);
    if (IsWindowVisible(window) && std::string(text) == "About Velmoran Word Processor") {
        gAboutWindow = window;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK CloseAbout(HWND, UINT, UINT_PTR timer, DWORD) {
    EnumThreadWindows(GetCurrentThreadId(), FindAbout, 0);
    if (!gAboutWindow) return;  // not shown yet: the next tick looks again
    KillTimer(nullptr, timer);
    PostMessageA(gAboutWindow, WM_CLOSE, 0, 0);
}

// The Help menu's About shows its modal box; the box closes and the command returns. Under Wine without a
// window manager taking an active window down waits seconds, so the box itself runs with the slow tests.
TEST_F(CommandWiringTest, AboutShowsItsBox) {
    gAboutWindow = nullptr;
    ASSERT_TRUE(CommandManager().IsCommandEnabled(101220));
    TMenuItem* about = Item(101220);
    ASSERT_NE(about, nullptr);
    form_->RefreshMenus();
    EXPECT_TRUE(about->Enabled());
    if (!GetEnvironmentVariableA("VELMORAN_SLOW_TESTS", nullptr, 0)) GTEST_SKIP() << "set VELMORAN_SLOW_TESTS to run";
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, CloseAbout);
    ASSERT_NE(0u, timer);
    EXPECT_TRUE(RunShellCommand(101220));
    EXPECT_NE(nullptr, gAboutWindow);
    KillTimer(nullptr, timer);
}

}  // namespace

}  // namespace commandwiringtest
