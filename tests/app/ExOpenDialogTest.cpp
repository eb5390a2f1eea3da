// The extended open and save dialogs run for real under the system's dialog: the template by screen width, the
// folders list and its rows, a jump to a history folder that keeps the typed name, the read-only box, the chosen
// folders going to the top of the history; the folder-history editor; the preview of documents and their
// properties, and of a wildcard name.
#include <gtest/gtest.h>

#include <windows.h>
#include <commdlg.h>
#include <dlgs.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ExOpenDialog.h"
#include "app/FilePreviewPanel.h"
#include "app/MainForm.h"
#include "app/DocFormats.h"
#include "dialogs/files/FolderHistoryForm.h"
#include "formats/FormatsEngine.h"
#include "foundation/files/FileList.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "foundation/OptionsScope.h"
#include "foundation/settings/Options.h"
#include "framework/application/App.h"
#include "framework/FrameworkMessages.h"
#include "framework/application/StartupClasses.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ListBox.h"
#include "framework/forms/CurrentScreen.h"
#include "framework/themes/Themes.h"
#include "graphics/GraphicsUnit.h"

namespace {

std::string Text(HWND window) {
    wchar_t buffer[512] = {};
    GetWindowTextW(window, buffer, 512);
    return NarrowFileName(buffer);
}

// CB_GETLBTEXT is given no buffer size, so rows read here must fit in 512 characters with their
// terminator.
std::vector<std::string> ComboRows(HWND combo) {
    std::vector<std::string> rows;
    const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t buffer[512] = {};
        SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buffer));
        rows.push_back(NarrowFileName(buffer));
    }
    return rows;
}

// The system's name box is either the edit control edt1 or the combo box cmb13, depending on the
// dialog's style, so the text is sent to both identifiers.
void TypeName(HWND frame, const std::string& name) {
    const std::wstring wide = WideFileName(name);
    SendMessageW(frame, CDM_SETCONTROLTEXT, edt1, reinterpret_cast<LPARAM>(wide.c_str()));
    SendMessageW(frame, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(wide.c_str()));
}

// The dialog answered once it has laid out its own controls.
template <class Base>
class TAnswered : public Base {
public:
    explicit TAnswered(std::function<void(TAnswered&, HWND frame)> answer) : Base(nullptr), answer_(std::move(answer)) {}
    void DoShow() override {
        Base::DoShow();
        // The answer needs both the window and the folders list, so a show that comes before them
        // is passed over and a later one can still answer.
        if (answered_ || !this->Handle() || !this->FoldersList()) return;
        // Set before the answer runs, so that another show raised during the answer cannot start
        // it a second time.
        answered_ = true;
        // The program's own controls sit in a child window of the system's dialog. The parent is
        // therefore the frame that takes the CDM_ messages and the OK and Cancel commands.
        answer_(*this, GetParent(this->Handle()));
        // A dialog the answer did not close goes after a while, so that a fault fails the test instead of hanging.
        SetTimer(GetParent(this->Handle()), 0x7E57, 15000, [](HWND frame, UINT, UINT_PTR, DWORD) {
            PostMessageW(frame, WM_COMMAND, IDCANCEL, 0);
        });
    }
    std::function<void(HWND)> onFolderChange;
    // Run once the dialog has handled what is queued now (after its own start).
    std::function<void(TAnswered&, HWND)> later;
    // Posted rather than sent, so messages already in the queue are handled first. WindowProcedure
    // catches this private message and calls the later function; when none is set, the message
    // goes on to the base class.
    void RunLater() { PostMessageW(this->Handle(), WM_APP + 0x55, 0, 0); }
    void WindowProcedure(TMessage& m) override {
        if (m.msg == WM_APP + 0x55 && later) {
            later(*this, GetParent(this->Handle()));
            return;
        }
        Base::WindowProcedure(m);
    }

protected:
    // The base class handles the change first, so the callback sees the dialog after its own work.
    // Changes that come while there is no window are not reported to the callback.
    void DoFolderChange() override {
        Base::DoFolderChange();
        if (onFolderChange && this->Handle()) onFolderChange(GetParent(this->Handle()));
    }

private:
    std::function<void(TAnswered&, HWND)> answer_;
    bool answered_ = false;
};

// Graphics, themes, startup classes and the formats engine are set up once for the suite. Each
// test gets its own temporary folder with real files, because the system's dialog browses the
// disk.
class ExOpenDialogTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        InitGraphics();
        InitThemes();
        RegisterStartupClasses();
        InitFormatsEngine();
    }
    void SetUp() override {
        InitApplication();
        folder_ = CreateTempSubfolder();
        // An empty name stops SetUp before anything is written, and gtest then skips the test
        // body. The names below are appended directly, so folder_ has to end in a backslash.
        ASSERT_FALSE(folder_.empty());
        for (const char* sub : {"a\\", "b\\"}) CreateDirectoryW(WideFileName(folder_ + sub).c_str(), nullptr);
        // This file has a title and an author but no subject, and two short paragraphs; the
        // properties and text preview tests rely on exactly that.
        Write("a\\one.rtf", "{\\rtf1\\ansi {\\info{\\title Quarterly plan}{\\author Ada}}First line.\\par Second.\\par}");
        Write("a\\two.rtf", "{\\rtf1\\ansi Two.\\par}");
        Write("a\\keep.txt", "plain");
        history_.kind = TFileList::kFolders;
        // The history starts as a, then b. Tests that need a to move or to stand on row 1 clear it
        // and add the folders the other way round.
        history_.Add(folder_ + "a\\");
        history_.Add(folder_ + "b\\");
        // 1280 is above the 1024 limit for the wide template, so a dialog with a preview uses
        // OPENDOC_HIRES unless a test sets a narrower screen.
        SetCurrentScreen({0, 0}, 1280, 1024);
    }
    void TearDown() override {
        SetCurrentScreen({0, 0}, 0, 0);
        DeleteFolderTree(folder_);
    }
    // Binary mode writes the text byte for byte, so a line end given as \r\n is not changed. The
    // stream creates no folders, so the subfolder must exist first.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(folder_ + name, std::ios::binary) << text;
    }

    TOptionsScope options_;
    std::string folder_;
    TFileList history_;
};

}  // namespace

// With a preview, 1024 is the first width that gets the wide template and 1023 still gets the
// ordinary one. Without a preview the width makes no difference, as 800 and 1920 give the same
// name.
TEST(ExOpenDialogLogic, TheTemplateFollowsThePreviewAndTheScreenWidth) {
    struct TCase {
        bool preview;
        int32_t width;
        const char* expected;
    } const cases[] = {
        {true, 800, "OPENDOC"}, {true, 1023, "OPENDOC"}, {true, 1024, "OPENDOC_HIRES"},
        {true, 1920, "OPENDOC_HIRES"}, {false, 800, "OPENDOC_NOPREVIEW"}, {false, 1920, "OPENDOC_NOPREVIEW"},
    };
    for (const TCase& c : cases) EXPECT_STREQ(c.expected, OpenDialogTemplate(c.preview, c.width)) << c.width;
}

TEST(ExOpenDialogLogic, TheFoldersListHoldsTheHistoryThenItsCommandsAndAlwaysTheEditor) {
    // No history at all and an empty one give the same single row, so callers need not supply a
    // list.
    EXPECT_EQ(std::vector<std::string>{"Edit History List..."}, FolderHistoryRows(nullptr));
    TFileList empty(TFileList::kFolders);
    EXPECT_EQ(std::vector<std::string>{"Edit History List..."}, FolderHistoryRows(&empty));
    TFileList two(TFileList::kFolders);
    two.Add("C:\\one\\");
    two.Add("D:\\two\\");
    const std::vector<std::string> rows = FolderHistoryRows(&two);
    // Two folders, one separator and three commands make six rows. The separator and the two
    // remove commands appear only together with folders.
    ASSERT_EQ(6u, rows.size());
    EXPECT_EQ("C:\\one\\", rows[0]);
    EXPECT_EQ("D:\\two\\", rows[1]);
    EXPECT_EQ('-', rows[2][0]);
    EXPECT_EQ("Remove Obsolete", rows[3]);
    EXPECT_EQ("Remove All", rows[4]);
    EXPECT_EQ("Edit History List...", rows[5]);
    // What each row does, counted from the end.
    const TFolderRowAction expected[] = {fraJump, fraJump, fraSeparator, fraRemoveObsolete, fraRemoveAll, fraEdit};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(expected[i], FolderRowAction(i, 6)) << i;
    // With a single row, index 0 is also the last, so it means the editor and not a jump. The
    // meaning of an index therefore depends on the row count passed with it.
    EXPECT_EQ(fraEdit, FolderRowAction(0, 1));
}

// The result is the folder's position in the list, whether it was just added or already there.
// Names are compared without regard to case once the closing backslash is in place: "c:\docs"
// becomes "c:\docs\", matches "C:\Docs\" and gives 0.
TEST(ExOpenDialogLogic, AddingAFolderGivesItABackslashAndNeverDuplicatesIt) {
    std::vector<std::string> folders{"C:\\Docs\\"};
    EXPECT_EQ(1, AddFolderToList(folders, "D:\\Work"));
    EXPECT_EQ(0, AddFolderToList(folders, "c:\\docs"));
    EXPECT_EQ(1, AddFolderToList(folders, "d:\\WORK\\"));
    // A closing forward slash already counts as a separator, so no backslash is added and the name
    // is kept as typed.
    EXPECT_EQ(2, AddFolderToList(folders, "E:/x/"));
    EXPECT_EQ((std::vector<std::string>{"C:\\Docs\\", "D:\\Work\\", "E:/x/"}), folders);
    // An empty name has no place in the list, and -1 tells the caller so.
    EXPECT_EQ(-1, AddFolderToList(folders, ""));
}

// When opening, the filter index counts from 1 and the format from 0, so index 3 gives format 2.
// Index 8, and values outside the list such as 9 and 0, all give 7. When saving, the index has its
// own numbering, and PreviewFormat has to undo FormatToSaveFilterIndex.
TEST(ExOpenDialogLogic, ThePreviewReadsWithTheChosenTypeOrDetects) {
    struct TCase {
        bool save;
        int32_t filterIndex;
        int32_t expected;
    } const cases[] = {
        {false, 1, 0}, {false, 3, 2}, {false, 7, 6}, {false, 8, 7}, {false, 9, 7}, {false, 0, 7},
        {true, FormatToSaveFilterIndex(2), 2}, {true, FormatToSaveFilterIndex(6), 6},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(c.expected, PreviewFormat(c.save, c.filterIndex)) << c.save << " " << c.filterIndex;
}

TEST_F(ExOpenDialogTest, TwoFilesChosenInOneFolderPutThatFolderOnceAtTheTopOfTheHistory) {
    // Folder a starts in second place, so that its move to the top can be seen.
    history_.Clear();
    history_.Add(folder_ + "b\\");
    history_.Add(folder_ + "a\\");
    std::vector<std::string> rows;
    TAnswered<TExOpenDialog> dialog([&](TExOpenDialog& d, HWND frame) {
        rows = ComboRows(d.FoldersList());
        // Several names in one box are each put in quotes, which is how the system's dialog takes
        // a multiple selection.
        TypeName(frame, "\"one.rtf\" \"two.rtf\"");
        // The command is posted, not sent, so the answer and the show handler around it return
        // before the dialog starts to close.
        PostMessageW(frame, WM_COMMAND, IDOK, 0);
    });
    dialog.Options |= OpenOption(ofAllowMultiSelect) | OpenOption(ofFileMustExist);
    // The dialog is given the address of the fixture's list and updates that list itself, so the
    // result is read from history_ after Execute.
    dialog.FolderHistory = &history_;
    dialog.SetInitialDir(folder_ + "a");
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ("OPENDOC_HIRES", dialog.UsedTemplate());
    ASSERT_EQ(6u, rows.size());
    EXPECT_EQ("Edit History List...", rows.back());
    ASSERT_EQ(2, dialog.Files().Count());
    // Both from folder a: a moves to the top, b follows, nothing twice.
    ASSERT_EQ(2, history_.Count());
    EXPECT_EQ(folder_ + "a\\", history_.Get(0));
    EXPECT_EQ(folder_ + "b\\", history_.Get(1));
}

TEST_F(ExOpenDialogTest, ChoosingAHistoryFolderMovesTheDialogThereAndKeepsTheTypedName) {
    history_.Clear();
    history_.Add(folder_ + "b\\");
    history_.Add(folder_ + "a\\");
    std::string folderAfterJump, nameAfterJump;
    bool jumped = false;
    // The jump is put off until the dialog has worked through its start-up messages; the answer
    // itself does nothing but queue it.
    TAnswered<TExOpenDialog> dialog([&](TAnswered<TExOpenDialog>& d, HWND) { d.RunLater(); });
    dialog.later = [&](TAnswered<TExOpenDialog>& d, HWND frame) {
        TypeName(frame, "keep.txt");
        // Row 1 is folder a.
        SendMessageW(d.FoldersList(), CB_SETCURSEL, 1, 0);
        // Set before the command is sent, because the folder change may be reported while
        // SendMessageW is still running.
        jumped = true;
        // CB_SETCURSEL sends no notice to the parent, so the one a user's choice would cause is
        // sent by hand, with the list's identifier and window.
        SendMessageW(d.Handle(), WM_COMMAND, MAKEWPARAM(0x5001, CBN_SELENDOK),
                     reinterpret_cast<LPARAM>(d.FoldersList()));
    };
    dialog.onFolderChange = [&](HWND frame) {
        // Changes reported before the jump belong to the dialog's opening and are passed over.
        if (!jumped) return;
        wchar_t buffer[MAX_PATH] = {};
        SendMessageW(frame, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(buffer));
        const std::string now = NarrowFileName(buffer);
        if (_stricmp(now.c_str(), (folder_ + "b").c_str()) == 0) return;  // the notice of the first folder
        folderAfterJump = now;
        // The name is read inside the notice, after the folder has changed and before Cancel
        // closes the dialog; once Execute has returned there is no name box left to ask.
        nameAfterJump = dialog.GetNameBoxText();
        PostMessageW(frame, WM_COMMAND, IDCANCEL, 0);
    };
    dialog.FolderHistory = &history_;
    dialog.SetInitialDir(folder_ + "b");
    EXPECT_FALSE(dialog.Execute());
    // Windows paths do not depend on case, so the comparison ignores it. The system reports the
    // folder without a closing backslash, hence the bare "a".
    EXPECT_EQ(0, _stricmp((folder_ + "a").c_str(), folderAfterJump.c_str())) << folderAfterJump;
    EXPECT_EQ("keep.txt", nameAfterJump);
    // Cancel leaves the history as it was.
    EXPECT_EQ(folder_ + "b\\", history_.Get(0));
}

// ReadOnly works both ways: before Execute it says whether the box is offered, and afterwards it
// holds the tick. Offered and left unticked, it goes from 1 to 0.
TEST_F(ExOpenDialogTest, TheReadOnlyBoxShowsOnlyWhenOfferedAndReportsItsTick) {
    struct TCase {
        uint8_t offered;
        bool tick;
        bool visible;
        uint8_t after;
    } const cases[] = {{1, true, true, 1}, {1, false, true, 0}, {0, false, false, 0}};
    for (const TCase& c : cases) {
        // Starts as the opposite of what is expected, so a case whose answer never ran fails
        // instead of passing by chance.
        bool visible = !c.visible;
        std::string caption;
        TAnswered<TExOpenDialog> dialog([&](TExOpenDialog& d, HWND frame) {
            // The style bit is read instead of calling IsWindowVisible, which also depends on the
            // parent windows being visible at that moment.
            visible = (GetWindowLongW(d.ReadOnlyBox(), GWL_STYLE) & WS_VISIBLE) != 0;
            caption = Text(d.ReadOnlyBox());
            if (c.tick) SendMessageW(d.ReadOnlyBox(), BM_SETCHECK, BST_CHECKED, 0);
            TypeName(frame, "one.rtf");
            PostMessageW(frame, WM_COMMAND, IDOK, 0);
        });
        dialog.ReadOnly = c.offered;
        dialog.SetInitialDir(folder_ + "a");
        ASSERT_TRUE(dialog.Execute());
        EXPECT_EQ(c.visible, visible) << int(c.offered);
        // The caption is the same in all three cases, the hidden one included; its line break is a
        // bare carriage return.
        EXPECT_EQ("Open as\rread-only", caption);
        EXPECT_EQ(c.after, dialog.ReadOnly) << int(c.offered) << c.tick;
    }
}

// No folder history is given to this dialog, so its list holds the editor row alone. The preview
// is switched off with PreviewWanted, and that decides the template whatever the width.
TEST_F(ExOpenDialogTest, WithoutAPreviewTheNarrowTemplateRunsAndTheHistoryListStillShows) {
    SetCurrentScreen({0, 0}, 800, 600);
    std::vector<std::string> rows;
    bool previewShown = true;
    TAnswered<TExSaveDialog> dialog([&](TExOpenDialog& d, HWND frame) {
        rows = ComboRows(d.FoldersList());
        // Either a missing panel or a panel without a window counts as not shown.
        previewShown = d.Preview() && d.Preview()->Handle();
        PostMessageW(frame, WM_COMMAND, IDCANCEL, 0);
    });
    dialog.PreviewWanted = false;
    dialog.SetInitialDir(folder_ + "a");
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ("OPENDOC_NOPREVIEW", dialog.UsedTemplate());
    EXPECT_EQ(std::vector<std::string>{"Edit History List..."}, rows);
    EXPECT_FALSE(previewShown);
}

TEST_F(ExOpenDialogTest, TheDialogPreviewsTheDocumentUnderTheCursor) {
    std::vector<std::wstring> lines;
    bool modeListShown = false;
    TAnswered<TExOpenDialog> dialog([&](TExOpenDialog& d, HWND frame) {
        TypeName(frame, "one.rtf");
        modeListShown = d.Preview()->ModeList() && (GetWindowLongW(d.Preview()->ModeList(), GWL_STYLE) & WS_VISIBLE);
        // The panel is asked for the file directly, so the test does not have to wait for the
        // system's list to select it and report the change.
        d.Preview()->ShowFile(folder_ + "a\\one.rtf", 1);
        lines = d.Preview()->TextLines();
        PostMessageW(frame, WM_COMMAND, IDCANCEL, 0);
    });
    // The answer runs inside Execute, so a mode set here, after the dialog object is made, is in
    // place before the preview is used.
    Options().internal.openDlgPreview = pmReadable;
    dialog.SetInitialDir(folder_ + "a");
    EXPECT_FALSE(dialog.Execute());
    EXPECT_TRUE(modeListShown);
    // The two paragraphs of one.rtf give the first two lines. The count is a lower limit, so a
    // further line after the last paragraph mark would not matter.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(L"First line.", lines[0]);
    EXPECT_EQ(L"Second.", lines[1]);
}

// The preview panel stays right of the system's own controls: when the system sizes its dialog (a larger
// remembered size), its list and buttons may reach past the placeholder, and the panel must not lie under them.
TEST_F(ExOpenDialogTest, ThePreviewPanelStaysRightOfTheSystemsControls) {
    // The system's controls and the panel have different parents, so their edges are compared in
    // the client coordinates of the program's own dialog. The rectangle is mapped as two points.
    const auto rightInDialog = [](HWND control, HWND ours) {
        RECT r{};
        GetWindowRect(control, &r);
        MapWindowPoints(nullptr, ours, reinterpret_cast<POINT*>(&r), 2);
        return r.right;
    };
    const auto panelLeft = [](TExOpenDialog& d) {
        RECT r{};
        GetWindowRect(d.Preview()->Handle(), &r);
        MapWindowPoints(nullptr, d.Handle(), reinterpret_cast<POINT*>(&r), 2);
        return r.left;
    };
    // These values make the last check fail if the answer never runs, since 0 is not at or beyond
    // 1.
    LONG placedLeft = 0, buttonRight = 1, left = 0;
    TAnswered<TExOpenDialog> dialog([&](auto& d, HWND frame) {
        HWND ok = GetDlgItem(frame, IDOK);
        // A failure here leaves just the lambda, not the test, and the timer set in DoShow then
        // closes the dialog.
        ASSERT_NE(ok, nullptr);
        placedLeft = panelLeft(d);
        // The system moves its Open button 40 pixels into where the panel stands, then the dialog hears its size.
        RECT r{};
        GetWindowRect(ok, &r);
        POINT at{r.left, r.top};
        ScreenToClient(frame, &at);
        // The distance that puts the button's right edge 40 pixels past the panel's left edge.
        // With the panel at 500 and the button ending at 480 it is 60, so the button then ends at
        // 540.
        const LONG shift = placedLeft + 40 - rightInDialog(ok, d.Handle());
        SetWindowPos(ok, nullptr, at.x + shift, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        RECT client{};
        GetClientRect(d.Handle(), &client);
        // The size sent is the one the dialog already has; the message is there to make it lay out
        // its controls again. Being sent, it is finished before the edges are measured.
        SendMessageW(d.Handle(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
        buttonRight = rightInDialog(ok, d.Handle());
        left = panelLeft(d);
        PostMessageW(frame, WM_COMMAND, IDCANCEL, 0);
    });
    Options().internal.openDlgPreview = pmPageLayout;
    dialog.SetInitialDir(folder_ + "a");
    EXPECT_FALSE(dialog.Execute());
    // Confirms that the button really reached past the panel's first place. Without this the next
    // check could pass although nothing had to move.
    EXPECT_GT(buttonRight, placedLeft) << "the button reached into the panel's place";
    EXPECT_GE(left, buttonRight) << "the panel moved right of it";
}

// The panel is used on its own here, without a dialog. Successful loads come first, so the later
// false results also show that the document shown before is dropped.
TEST_F(ExOpenDialogTest, ThePreviewShowsNothingForAWildcardAMissingFileOrNoPreviewMode) {
    Options().internal.openDlgPreview = pmReadable;
    TFilePreviewPanel panel(false, false);
    panel.ShowFile(folder_ + "a\\one.rtf", 1);
    EXPECT_TRUE(panel.Loaded());
    panel.ShowFile(folder_ + "a\\keep.txt", 9);
    EXPECT_TRUE(panel.Loaded());
    ASSERT_FALSE(panel.TextLines().empty());
    EXPECT_EQ(L"plain", panel.TextLines()[0]);
    panel.ShowFile(folder_ + "a\\*.rtf", 1);
    EXPECT_FALSE(panel.Loaded());
    panel.ShowFile(folder_ + "a\\missing.rtf", 1);
    EXPECT_FALSE(panel.Loaded());
    // The mode goes straight into the options, where the next ShowFile finds it; the file that
    // loaded at the start of the test is now refused.
    panel.ModeChanged(pmNone);
    EXPECT_EQ(pmNone, Options().internal.openDlgPreview);
    panel.ShowFile(folder_ + "a\\one.rtf", 1);
    EXPECT_FALSE(panel.Loaded());
}

// Rows stand at fixed positions: title 0, subject 1, author 2 and creation 8. A property the
// document lacks keeps its row with an empty value, so the rows after it do not move up.
TEST_F(ExOpenDialogTest, ThePropertiesModeListsTheDocumentsPropertiesWithNoneForEmptyOnes) {
    Options().internal.openDlgPreview = pmProperties;
    TFilePreviewPanel panel(false, false);
    panel.ShowFile(folder_ + "a\\one.rtf", 9);
    ASSERT_TRUE(panel.Loaded());
    const auto& rows = panel.PropertyRows();
    ASSERT_GE(rows.size(), 9u);
    EXPECT_EQ("Title:", rows[0].label);
    EXPECT_EQ(L"Quarterly plan", rows[0].value);
    EXPECT_EQ("Author:", rows[2].label);
    EXPECT_EQ(L"Ada", rows[2].value);
    EXPECT_EQ("Subject:", rows[1].label);
    EXPECT_TRUE(rows[1].value.empty());
    EXPECT_EQ("Created on:", rows[8].label);
    // A plain-text file has no properties but its creation.
    Write("a\\plain.txt", "Just text.\r\n");
    panel.ShowFile(folder_ + "a\\plain.txt", 7);
    ASSERT_TRUE(panel.Loaded());
    // Here the list has one row, so the creation date is at index 0 and not at 8; code that looks
    // for it by position has to allow for both.
    ASSERT_EQ(1u, panel.PropertyRows().size());
    EXPECT_EQ("Created on:", panel.PropertyRows()[0].label);
}

TEST_F(ExOpenDialogTest, TheHistoryEditorAddsRemovesAndLocksOnlyOnOk) {
    RegisterClassList({&TListBox::StaticClass(), &TButton::StaticClass(), &TCheckBox::StaticClass()});
    // The form edits its own copy of the folders. The history passed in stays as it is until Store
    // writes the rows and the lock back.
    std::unique_ptr<TEdtFldrHistoryLstFrm> form(NewFolderHistoryForm(history_));
    EXPECT_EQ("Edit Folder History List", form->GetCaption());
    ASSERT_EQ(2, form->FoldersLst->Items().Count());
    EXPECT_EQ(0, form->FoldersLst->GetItemIndex());
    form->AddFolder(folder_ + "b");  // already there: selected, not added
    EXPECT_EQ(2, form->FoldersLst->Items().Count());
    EXPECT_EQ(1, form->FoldersLst->GetItemIndex());
    form->AddFolder("Z:\\new");
    ASSERT_EQ(3, form->FoldersLst->Items().Count());
    EXPECT_EQ("Z:\\new\\", form->FoldersLst->Items()[2]);
    // Removing index 2 of three rows selects index 1, the new last row. Two more removals empty
    // the list, and with nothing left to remove the button is disabled.
    form->FoldersLst->SetItemIndex(2);
    form->RemoveSelected();  // the last one: the new last is selected
    EXPECT_EQ(1, form->FoldersLst->GetItemIndex());
    form->RemoveSelected();
    form->RemoveSelected();
    EXPECT_EQ(0, form->FoldersLst->Items().Count());
    EXPECT_FALSE(form->RemoveBtn->Enabled());
    form->LockedChk->SetChecked(true);
    EXPECT_EQ(2, history_.Count());  // nothing changes before OK
    form->Store(history_);
    EXPECT_EQ(0, history_.Count());
    EXPECT_TRUE(history_.locked);
    // A locked history is not changed by the dialogs.
    history_.AddRecent("C:\\x\\");
    EXPECT_EQ(0, history_.Count());
}
