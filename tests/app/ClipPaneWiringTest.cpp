// The clip library pane as the program's start-up wires it: the Control Board's Clip Library tab shows the pane
// over the library folder, the clip commands are enabled exactly when the pane offers a clip, a double click
// inserts the highlighted clip into the document as one undo step, Rename Clip renames the file through its
// dialog and keeps the highlight on it, a refused name renames nothing, Delete Clip removes the file after its
// question (No keeps it, a clip held open elsewhere is refused), and Edit Clip opens a document clip as a document.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <string>

#include "StartedProgram.h"
#include "app/DocumentsBridge.h"
#include "app/MainForm.h"
#include "app/OptionsHolder.h"
#include "app/Startup.h"
#include "commands/CommandManager.h"
#include "commands/procedures/ProceduresClips.h"
#include "commands/state/CommandContext.h"
#include "dialogs/clips/ClipLibPanel.h"
#include "dialogs/format/ModalDriver.h"
#include "docwindow/TypingPopups.h"
#include "docwindow/panels/ControlBoard.h"
#include "docwindow/panels/ControlBoardTabs.h"
#include "document/Doc.h"
#include "editing/undo/UndoHistory.h"
#include "formats/DocFileServices.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "foundation/settings/Settings.h"
#include "framework/FrameworkSettings.h"
#include "framework/application/App.h"
#include "tools/clips/ClipLibrary.h"

namespace clippanewiringtest {

namespace {

using D = TModalDriver;

std::string gRoot;
int gAnswer = mrNo;
std::vector<std::string> gBoxes;

std::string ClipRoot() {
    return gRoot;
}

int Answer(const std::string& text, TMsgKind, uint16_t) {
    gBoxes.push_back(text);
    return gAnswer;
}

class ClipPaneWiring : public apptest::TStartedProgram {
protected:
    ClipPaneWiring() : TStartedProgram(Answer) {}

    void SetUp() override {
        TStartedProgram::SetUp();
        gRoot = folder_ + "Clip Library";
        ForceFolder(gRoot + "\\Letters");
        SaveStringToFile(gRoot + "\\Letters\\Regards.rtf", "{\\rtf1\\ansi Kind regards}");
        SaveStringToFile(gRoot + "\\Letters\\Thanks.rtf", "{\\rtf1\\ansi Many thanks}");
        Options().misc.clipFlags = 0;
        Options().misc.recentClip.clear();
        InvalidateCommandContext();
        TDocFileServices files = Answers<TDocFileServices>();
        savedFiles_ = files;
        files.clipLibraryFolder = ClipRoot;
        Install<TDocFileServices>(files);
        if (ClipLibraryExists()) ClipLibrary().root.reset();
        gBoxes.clear();
        gAnswer = mrNo;
        form_->SetBounds(0, 0, 1000, 700);
        form_->Show();
    }
    void TearDown() override {
        Install<TDocFileServices>(savedFiles_);
        TStartedProgram::TearDown();
        if (ClipLibraryExists()) ClipLibrary().root.reset();
    }
    TDoc* Open(const std::string& name, const std::string& rtf) {
        const std::string path = folder_ + name;
        std::ofstream(path, std::ios::binary) << rtf;
        EXPECT_TRUE(OpenDocumentFile(path));
        Refresh();
        return ActiveDocument();
    }
    void Refresh() {
        Application()->ProcessMessages();
        InvalidateCommandContext();
        form_->UpdateUI();
        Application()->ProcessMessages();
    }
    bool Enabled(int32_t id) {
        InvalidateCommandContext();
        return CommandManager().IsCommandEnabled(id);
    }
    std::wstring FirstPar(TDoc& doc) {
        std::wstring text;
        doc.GetParTextW(0, text);
        return text;
    }

    TDocFileServices savedFiles_;
};

}  // namespace

TEST_F(ClipPaneWiring, TheClipLibraryTabInsertsRenamesAndDeletesClips) {
    TDoc* doc = Open("letter.rtf", "{\\rtf1\\ansi Dear}");
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(Enabled(kCmdDeleteClip)) << "the pane is not shown yet";
    EXPECT_NE(Answers<TTypingPopupServices>().previewClip, nullptr) << "the clip-name pop-up previews through the window";
    ShowControlBoardTab(btClipLibrary);
    Refresh();
    TClipLibPanel* pane = ClipLibPanel();
    ASSERT_NE(pane, nullptr) << "the start-up registers the pane for its tab";
    ASSERT_NE(BoardOfTabNow(btClipLibrary), nullptr);
    EXPECT_EQ(BoardOfTabNow(btClipLibrary)->ShownTab(), btClipLibrary);
    // The root, its "Images" folder (made when missing) and "Letters".
    ASSERT_EQ(pane->Folders().size(), 3u) << "the library was read on the tab's first showing";
    EXPECT_EQ(pane->Folders()[1]->name, "Images");
    EXPECT_EQ(pane->Folders()[2]->name, "Letters");
    EXPECT_FALSE(Enabled(kCmdDeleteClip)) << "the root holds no clips";
    EXPECT_FALSE(Enabled(kCmdInsertClip));

    ASSERT_TRUE(pane->SelectFolder(gRoot + "\\Letters"));
    Refresh();
    EXPECT_EQ(Options().misc.recentClip, gRoot + "\\Letters\\Regards.rtf");
    for (int32_t id : {kCmdInsertClip, kCmdDeleteClip, kCmdRenameClip}) EXPECT_TRUE(Enabled(id)) << id;

    // A double click inserts the clip at the caret, one undo step.
    const int32_t undoBefore = doc->UndoHistory().Count();
    pane->ClipLstBx->DblClick();
    Refresh();
    EXPECT_NE(FirstPar(*doc).find(L"Kind regards"), std::wstring::npos);
    EXPECT_EQ(doc->UndoHistory().Count(), undoBefore + 1);
    doc->Undo(true);
    EXPECT_EQ(FirstPar(*doc).find(L"Kind regards"), std::wstring::npos);

    // Rename: a name no file may have is refused in the dialog, which stays open; the next is taken.
    {
        D driver("Rename Clip", {D::TypeInto("StrEdt", "Bad:name"), D::ClickOn("OK"), D::TypeInto("StrEdt", "Greetings"),
                                 D::ClickOn("OK")});
        CommandManager().ExecuteCommand(kCmdRenameClip);
        EXPECT_TRUE(driver.Finished());
    }
    Refresh();
    ASSERT_FALSE(gBoxes.empty()) << "the refused name was explained";
    EXPECT_FALSE(FileExists(gRoot + "\\Letters\\Regards.rtf"));
    EXPECT_TRUE(FileExists(gRoot + "\\Letters\\Greetings.rtf"));
    EXPECT_EQ(pane->HighlightedClip(), gRoot + "\\Letters\\Greetings.rtf") << "the renamed clip stays highlighted";

    // Delete asks first: No keeps the file, Yes removes it and highlights the clip after it.
    gBoxes.clear();
    CommandManager().ExecuteCommand(kCmdDeleteClip);
    Refresh();
    ASSERT_EQ(gBoxes.size(), 1u);
    EXPECT_NE(gBoxes[0].find("\"Greetings\""), std::string::npos);
    EXPECT_TRUE(FileExists(gRoot + "\\Letters\\Greetings.rtf"));
    gAnswer = mrYes;
    // A clip another program holds open is refused with its own message and kept.
    HANDLE held = CreateFileA((gRoot + "\\Letters\\Greetings.rtf").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                              nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    gBoxes.clear();
    CommandManager().ExecuteCommand(kCmdDeleteClip);
    CloseHandle(held);
    Refresh();
    ASSERT_EQ(gBoxes.size(), 2u);
    EXPECT_NE(gBoxes[1].find("It is locked by Velmoran or by another application."), std::string::npos);
    EXPECT_TRUE(FileExists(gRoot + "\\Letters\\Greetings.rtf"));
    CommandManager().ExecuteCommand(kCmdDeleteClip);
    Refresh();
    EXPECT_FALSE(FileExists(gRoot + "\\Letters\\Greetings.rtf"));
    EXPECT_EQ(pane->HighlightedClip(), gRoot + "\\Letters\\Thanks.rtf");
    EXPECT_EQ(Options().misc.recentClip, gRoot + "\\Letters\\Thanks.rtf");

    // Edit Clip opens a document clip as a document; the clip stays highlighted in the pane.
    EXPECT_TRUE(Enabled(kCmdEditClip));
    CommandManager().ExecuteCommand(kCmdEditClip);
    Refresh();
    ASSERT_NE(ActiveDocument(), nullptr);
    EXPECT_EQ(ActiveDocument()->FileName, gRoot + "\\Letters\\Thanks.rtf");
    EXPECT_EQ(pane->HighlightedClip(), gRoot + "\\Letters\\Thanks.rtf");
}

// The clip that is highlighted after a deletion: the one after it, else the one before, none when it was alone.
TEST(ClipCommands, TheNextClipAfterADeletion) {
    struct Case {
        int32_t index, count, next;
    } cases[] = {{0, 3, 0}, {1, 3, 1}, {2, 3, 1}, {0, 1, -1}, {5, 3, -1}};
    for (const Case& c : cases) EXPECT_EQ(ClipIndexAfterDelete(c.index, c.count), c.next) << c.index << "/" << c.count;
}

}  // namespace clippanewiringtest
