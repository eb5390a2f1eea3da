// The system's open, save and colour dialogs, run for real and answered through their windows: when a
// dialog shows, the test types a name into its file-name box (CDM_SETCONTROLTEXT) and presses OK or
// Cancel. Checks the chosen files, the remembered size as a percentage of the current screen, the
// clamping of a stored size, and a multi-selection too long for the buffer.
#include <gtest/gtest.h>

#include <windows.h>
#include <commdlg.h>
#include <dlgs.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "FormTestSupport.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/program/TickClock.h"
#include "foundation/interaction/UserActivity.h"
#include "framework/application/App.h"
#include "framework/forms/CurrentScreen.h"
#include "framework/FrameworkSettings.h"
#include "framework/dialogs/CommonDialogs.h"

namespace {

// Answers the dialog the first time it shows.
template <class Base>
class TAnswered : public Base {
public:
    // The base gets no owner. The answer is kept in the object, because it is only needed later,
    // when DoShow runs during Execute.
    explicit TAnswered(std::function<void(HWND frame)> answer) : Base(nullptr), answer_(std::move(answer)) {}
    void DoShow() override {
        // A call that comes before there is a window returns without using up the answer, so a
        // later call can still give it.
        if (answered_ || !this->Handle()) return;
        // Set before the answer runs: the answer sends messages into the dialog, and a DoShow
        // called again from inside them must not answer a second time.
        answered_ = true;
        // For an open or save dialog the handle is a child window inside the system's dialog, and
        // the name box and buttons belong to its parent. The colour dialog's handle is the dialog
        // itself. TSaveDialog derives from TOpenDialog, so the cast finds it too.
        HWND frame = dynamic_cast<TOpenDialog*>(static_cast<TCommonDialog*>(this)) ? GetParent(this->Handle())
                                                                                    : this->Handle();
        answer_(frame);
    }

private:
    std::function<void(HWND)> answer_;
    bool answered_ = false;
};

// The dialogs are the wide ones: their messages take and give wide text.
void TypeName(HWND frame, const std::wstring& name) {
    // The name box is edt1 in some styles of the dialog and the combo box cmb13 in others, so both
    // are set and the one that exists takes the text. The messages are sent, not posted, so the
    // pointer is still good while they are handled.
    SendMessageW(frame, CDM_SETCONTROLTEXT, edt1, reinterpret_cast<LPARAM>(name.c_str()));
    SendMessageW(frame, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(name.c_str()));
}
void TypeName(HWND frame, const std::string& name) {
    // The converted name is a temporary. It lives until this call returns, which is long enough
    // because the messages inside are sent.
    TypeName(frame, WideFileName(name));
}

// The click is posted, so the dialog handles it from its own message loop after DoShow has
// returned, with the name already in the box.
void Press(HWND frame, int id) {
    PostMessageA(frame, WM_COMMAND, id, 0);
}

// The activity clock the open dialog's settling wait reads: it stands still until a test lets time pass.
uint32_t gTestTicks = 1000;
uint32_t TestTicks() {
    // Read through the clock hook that the fixture installs, so real time has no part in when the
    // dialog places itself.
    return gTestTicks;
}
// The user has been idle long enough for the dialog to place itself on its next look.
void LetTheDialogSettle() {
    // The counter is not put back between tests and only moves forward, so a test may count on the
    // step but not on the value it starts from.
    gTestTicks += 1000;
}

// Gives each test a folder with two empty files and a clock under its control, and puts back the
// size that the dialogs write into the shared settings.
class CommonDialogsTest : public AppSuiteTest {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / "velmoran-dialogs";
        // A folder left behind by an earlier run is no error here; it is used as it is.
        std::filesystem::create_directories(folder);
        for (const char* name : {"one.txt", "two.txt"}) {
            FILE* f = fopen((folder / name).string().c_str(), "w");
            if (f) fclose(f);
        }
        // The settings are shared by the whole process, and some tests change the size, either
        // directly or by letting a dialog close.
        savedSize = FrameworkSettings().openDlgSize;
    }
    void TearDown() override {
        FrameworkSettings().openDlgSize = savedSize;
        // Tests that set a made-up screen would otherwise pass its size on to the next test.
        SetCurrentScreen({0, 0}, 0, 0);
        std::error_code ignored;
        // With an error code this does not throw, so a folder that is still in use cannot fail the
        // test.
        std::filesystem::remove_all(folder, ignored);
        // Handles what the dialogs left in the queue, so that it does not turn up in the next
        // test.
        app->ProcessMessages();
    }
    std::string Path(const char* name) const { return (folder / name).string(); }
    std::filesystem::path folder;
    int32_t savedSize = 0;
    // As a member it is installed before SetUp runs and destroyed after TearDown, so the stopped
    // clock covers the whole test.
    TSeamScope<TTickClockTestHooks> clock{{&TestTicks}};
};

}  // namespace

// The stored number packs two percentages, the width in the upper 16 bits and the height in the
// lower. Each half is read by itself: zero becomes 75 and more than 95 becomes 95. So 96 and 50
// read as 95 and 50, 0 and 40 as 75 and 40, and -1, with 65535 in both halves, as 95 and 95.
TEST_F(CommonDialogsTest, StoredSizesAreClampedHalfByHalf) {
    struct {
        int32_t stored, read;
    } cases[] = {{75 * 65536 + 75, 75 * 65536 + 75}, {96 * 65536 + 50, 95 * 65536 + 50},
                 {50 * 65536 + 200, 50 * 65536 + 95}, {0, 75 * 65536 + 75},
                 {0 * 65536 + 40, 75 * 65536 + 40},  {-1, 95 * 65536 + 95}};
    for (const auto& c : cases) EXPECT_EQ(ValidOpenDlgSize(c.stored), c.read) << c.stored;
    // Fresh settings hold the same 75 by 75 that a stored zero reads as, and 0xFFFFFFFF marks a
    // custom colour that is not set.
    EXPECT_EQ(TFrameworkSettings().openDlgSize, 75 * 65536 + 75);
    EXPECT_EQ(TFrameworkSettings().colDlgCustCols[15], 0xFFFFFFFFu);
}

TEST_F(CommonDialogsTest, CustomColoursAreStoredAsHexadecimalBytesAndDamagedOnesReadAsUnset) {
    TFrameworkSettings settings;
    settings.colDlgCustCols[0] = 0x00336699;
    settings.colDlgCustCols[15] = 0x00000001;
    const std::string text = CustColsToText(settings);
    // Sixteen colours of four bytes, with two digits for each byte, make 128 characters.
    ASSERT_EQ(text.size(), 128u);
    // The bytes are written in memory order, lowest first: 0x00336699 becomes 99, 66, 33, 00.
    EXPECT_EQ(text.substr(0, 8), "99663300");
    EXPECT_EQ(text.substr(8, 8), "FFFFFFFF");
    TFrameworkSettings back;
    CustColsFromText(back, text);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(back.colDlgCustCols[i], settings.colDlgCustCols[i]) << i;
    // The first eight digits still make a whole colour. The second entry is cut short and has no
    // valid digits, so it reads as unset, as do the entries after it. Entry 15 held 1 from the
    // full text, so its check shows that old values do not survive.
    CustColsFromText(back, "99663300zz");  // short and damaged
    EXPECT_EQ(back.colDlgCustCols[0], 0x00336699u);
    EXPECT_EQ(back.colDlgCustCols[1], 0xFFFFFFFFu);
    EXPECT_EQ(back.colDlgCustCols[15], 0xFFFFFFFFu);
}

// The root must keep its backslash because "C:" alone means the current folder of that drive, not
// its root.
TEST_F(CommonDialogsTest, InitialDirKeepsOnlyADriveRootsBackslash) {
    TOpenDialog dialog(nullptr);
    struct {
        const char *in, *out;
    } cases[] = {{"C:\\", "C:\\"}, {"C:\\Docs\\", "C:\\Docs"}, {"C:\\Docs", "C:\\Docs"}, {"", ""}};
    for (const auto& c : cases) {
        dialog.SetInitialDir(c.in);
        EXPECT_EQ(dialog.InitialDir(), c.out) << c.in;
    }
}

TEST_F(CommonDialogsTest, SavingANameAndRememberingTheSizeAsPercentagesOfTheScreen) {
    // A screen of round numbers: the 1000 by 700 frame set below is exactly half of it each way,
    // which gives 50 and 50.
    SetCurrentScreen({0, 0}, 2000, 1400);
    TAnswered<TSaveDialog> dialog([&](HWND frame) {
        TypeName(frame, Path("new.txt"));
        // The frame is resized before OK is pressed, since the size is remembered from the dialog
        // as it closes. SWP_NOMOVE makes the two zeros for the position count for nothing.
        SetWindowPos(frame, nullptr, 0, 0, 1000, 700, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
        Press(frame, IDOK);
    });
    dialog.Filter = "Texts|*.txt|All|*.*";
    ASSERT_TRUE(dialog.Execute());
    // Compared without regard to case, as Windows treats file names.
    EXPECT_TRUE(_stricmp(dialog.GetFileName().c_str(), Path("new.txt").c_str()) == 0) << dialog.GetFileName();
    ASSERT_EQ(dialog.Files().Count(), 1);
    EXPECT_EQ(dialog.Files().Get(0), dialog.GetFileName());
    // Filter indexes count from 1, so this is the "Texts" entry.
    EXPECT_EQ(dialog.GetFilterIndex(), 1);
    EXPECT_EQ(FrameworkSettings().openDlgSize, 50 * 65536 + 50);
}

// The two percentages differ to tell the halves apart: 50 percent of 1200 and 60 percent of 1000
// both give 600, while swapped halves would give 720 by 500. Centred, that leaves (1200 - 600) / 2
// = 300 on the left and (1000 - 600) / 2 = 200 at the top.
TEST_F(CommonDialogsTest, TheNextDialogOpensAtTheRememberedSizeCentred) {
    SetCurrentScreen({0, 0}, 1200, 1000);
    FrameworkSettings().openDlgSize = 50 * 65536 + 60;
    RECT seen{};
    // The dialog places itself through a message it posts once it has shown; the probe looks after it.
    struct TProbe : TOpenDialog {
        explicit TProbe(RECT* out) : TOpenDialog(nullptr), out_(out) {}
        void DoShow() override {
            // One probe message is enough; a second would measure and cancel twice.
            if (Handle() && !asked_) {
                asked_ = true;
                PostMessageA(Handle(), WM_APP + 1, 0, 0);
            }
        }
        void WindowProcedure(TMessage& m) override {
            if (m.msg == WM_APP + 1) {
                // Not before the user has been idle a while: the dialog keeps its first place until then.
                HWND frame = GetParent(Handle());
                GetWindowRect(frame, &beforeIdle);
                LetTheDialogSettle();
                // A second message goes to the end of the queue, which gives the dialog its turn
                // to place itself before the frame is measured.
                PostMessageA(Handle(), WM_APP + 2, 0, 0);
            } else if (m.msg == WM_APP + 2) {
                HWND frame = GetParent(Handle());
                GetWindowRect(frame, out_);
                PostMessageA(frame, WM_COMMAND, IDCANCEL, 0);
            }
            TOpenDialog::WindowProcedure(m);
        }
        RECT* out_;
        RECT beforeIdle{};
        bool asked_ = false;
    } probe(&seen);
    EXPECT_FALSE(probe.Execute());
    // The first width must differ from 600, or the check below would pass without the dialog
    // having moved at all.
    EXPECT_NE(probe.beforeIdle.right - probe.beforeIdle.left, 600);
    EXPECT_EQ(seen.right - seen.left, 600);
    EXPECT_EQ(seen.bottom - seen.top, 600);
    EXPECT_EQ(seen.left, 300);
    EXPECT_EQ(seen.top, 200);
    EXPECT_EQ(probe.Files().Count(), 0);
}

TEST_F(CommonDialogsTest, AMultiSelectionOfOneFileGivesOneEntryEqualToFileName) {
    TAnswered<TOpenDialog> dialog([&](HWND frame) {
        // Only a bare name is typed, so the folder in the result comes from the dialog.
        TypeName(frame, "\"two.txt\"");
        Press(frame, IDOK);
    });
    dialog.Options |= OpenOption(ofAllowMultiSelect) | OpenOption(ofFileMustExist);
    dialog.SetInitialDir(folder.string());
    // Starts with the other file, so getting two.txt back proves that the typed name was used.
    dialog.SetFileName(Path("one.txt"));
    ASSERT_TRUE(dialog.Execute());
    ASSERT_EQ(dialog.Files().Count(), 1);
    EXPECT_EQ(dialog.Files().Get(0), dialog.GetFileName());
    EXPECT_TRUE(_stricmp(dialog.GetFileName().c_str(), Path("two.txt").c_str()) == 0) << dialog.GetFileName();
}

TEST_F(CommonDialogsTest, AMultiSelectionOfTwoFilesGetsTheFolderInFront) {
    TAnswered<TOpenDialog> dialog([&](HWND frame) {
        // With several files allowed, quotes mark where each name begins and ends.
        TypeName(frame, "\"one.txt\" \"two.txt\"");
        Press(frame, IDOK);
    });
    dialog.Options |= OpenOption(ofAllowMultiSelect);
    // No initial folder is set here; the path in the file name is what leads the dialog to the
    // test folder.
    dialog.SetFileName(Path("one.txt"));
    ASSERT_TRUE(dialog.Execute());
    ASSERT_EQ(dialog.Files().Count(), 2);
    EXPECT_TRUE(_stricmp(dialog.Files().Get(1).c_str(), Path("two.txt").c_str()) == 0) << dialog.Files().Get(1);
    EXPECT_EQ(dialog.GetFileName(), dialog.Files().Get(0));
}

TEST_F(CommonDialogsTest, AMultiSelectionTooLongForTheBufferFailsWithNoFiles) {
    std::string names;
    // Each entry takes 31 characters besides its number, so the 900 of them make 10 * 32 + 90 * 33
    // + 800 * 34 = 30490.
    for (int i = 0; i < 900; ++i) names += "\"a-rather-long-file-name-" + std::to_string(i) + ".txt\" ";
    // Stops the test if the names are ever made so short that they no longer overfill the buffer.
    ASSERT_GT(names.size(), 16384u);
    TAnswered<TOpenDialog> dialog([&](HWND frame) {
        TypeName(frame, names);
        Press(frame, IDOK);
        // Should the system keep the dialog open instead, it is cancelled.
        PostMessageA(frame, WM_COMMAND, IDCANCEL, 0);
    });
    dialog.Options |= OpenOption(ofAllowMultiSelect);
    dialog.SetFileName(Path("one.txt"));
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.Files().Count(), 0);
    // A failed run leaves the name the caller set, not a part of the selection.
    EXPECT_EQ(dialog.GetFileName(), Path("one.txt"));
}

TEST_F(CommonDialogsTest, TheColourDialogGivesTheChosenColourAndKeepsItOnCancel) {
    // There is no name to type, and the handle passed in is the dialog itself, so the button
    // message goes straight to it.
    TAnswered<TColorDialog> ok([](HWND dialog) { PostMessageA(dialog, WM_COMMAND, IDOK, 0); });
    ok.Color = 0x00336699;
    ASSERT_TRUE(ok.Execute());
    EXPECT_EQ(ok.Color, 0x00336699u);
    // A second dialog object is needed, because each one answers only its first show.
    TAnswered<TColorDialog> cancel([](HWND dialog) { PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0); });
    cancel.Color = 0x00112233;
    EXPECT_FALSE(cancel.Execute());
    EXPECT_EQ(cancel.Color, 0x00112233u);
}

TEST_F(CommonDialogsTest, AnInitialFolderWithoutANameOpensThereWithAnEmptyNameAndFollowsTheType) {
    struct TProbe : TOpenDialog {
        TProbe() : TOpenDialog(nullptr) {}
        void DoShow() override {
            if (Handle() && !asked_) {
                asked_ = true;
                PostMessageA(Handle(), WM_APP + 1, 0, 0);
            }
        }
        // Counts the reports of a changed type, so the check at the end can tell one pick from
        // several reports.
        void DoTypeChange() override { ++typeChanges; }
        void WindowProcedure(TMessage& m) override {
            if (m.msg == WM_APP + 1) {
                // After the dialog's own placement message, which waits until the user has been idle.
                LetTheDialogSettle();
                PostMessageA(Handle(), WM_APP + 2, 0, 0);
            } else if (m.msg == WM_APP + 2) {
                HWND frame = GetParent(Handle());
                wchar_t text[MAX_PATH] = {};
                SendMessageW(frame, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(text));
                folderShown = NarrowFileName(text);
                // Cleared so that the folder's text cannot pass for the name should the next
                // message write nothing.
                text[0] = 0;
                SendMessageW(frame, CDM_GETSPEC, MAX_PATH, reinterpret_cast<LPARAM>(text));
                nameShown = NarrowFileName(text);
                // The user picks the second type.
                HWND types = GetDlgItem(frame, cmb1);
                // Selecting by message does not notify the parent, so the notification a real pick
                // would bring is sent by hand. The list counts from 0 and the filter index from 1,
                // so entry 1 is read back as 2.
                SendMessageA(types, CB_SETCURSEL, 1, 0);
                SendMessageA(frame, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELENDOK), reinterpret_cast<LPARAM>(types));
                indexWhileShown = GetFilterIndex();
                PostMessageA(frame, WM_COMMAND, IDCANCEL, 0);
            }
            TOpenDialog::WindowProcedure(m);
        }
        bool asked_ = false;
        std::string folderShown, nameShown;
        int32_t indexWhileShown = 0;
        int typeChanges = 0;
    } dialog;
    dialog.Filter = "Texts|*.txt|All|*.*";
    // The added backslash is dropped again because this is no drive root, so the folder shown is
    // compared with the path without it.
    dialog.SetInitialDir(folder.string() + "\\");
    EXPECT_FALSE(dialog.Execute());
    EXPECT_TRUE(_stricmp(dialog.folderShown.c_str(), folder.string().c_str()) == 0) << dialog.folderShown;
    EXPECT_EQ(dialog.nameShown, "");
    EXPECT_EQ(dialog.indexWhileShown, 2);
    EXPECT_EQ(dialog.typeChanges, 1);
    // Cancelled: the index the caller set stays.
    EXPECT_EQ(dialog.GetFilterIndex(), 1);
}

// Names outside the code page pass through the dialogs whole, in a folder so named: typed into the save dialog,
// chosen in the open dialog, and two of them chosen at once. Each name the dialog gives opens as that file.
TEST_F(CommonDialogsTest, NamesOutsideTheCodePageComeBackWhole) {
    // Cyrillic letters and a symbol that takes two UTF-16 units: a step through a narrow code page
    // or one that cuts units apart would damage the name.
    const std::filesystem::path named = folder / L"\u041F\u0430\u043F\u043A\u0430 \U0001F4C1";
    std::filesystem::create_directories(named);
    const std::wstring report = L"\u041E\u0442\u0447\u0451\u0442 \U0001F4C4.rtf", more = L"\u0415\u0449\u0451.txt";
    // The stream is a temporary, so the file is written and closed before the next one and before
    // a dialog opens.
    for (const std::wstring& name : {report, more}) std::ofstream(named / name) << "x";
    const std::string folder8 = NarrowFileName(named.wstring());
    struct TCase {
        const char* what;
        bool save;
        TOpenOptions options;
        std::wstring typed;
        std::vector<std::wstring> want;
    };
    const TCase cases[] = {
        {"save", true, OpenOption(ofOverwritePrompt), L"\u041D\u043E\u0432\u044B\u0439 \U0001F600.rtf",
         {L"\u041D\u043E\u0432\u044B\u0439 \U0001F600.rtf"}},
        {"open", false, OpenOption(ofFileMustExist), report, {report}},
        {"open two", false, OpenOption(ofFileMustExist) | OpenOption(ofAllowMultiSelect),
         L"\"" + report + L"\" \"" + more + L"\"", {report, more}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto answer = [&](HWND frame) {
            TypeName(frame, c.typed);
            Press(frame, IDOK);
        };
        // Both dialogs are built for each case but only one is run. The reference lets the checks
        // treat them alike, since a save dialog is also an open dialog.
        TAnswered<TSaveDialog> saveDialog(answer);
        TAnswered<TOpenDialog> openDialog(answer);
        TOpenDialog& dialog = c.save ? static_cast<TOpenDialog&>(saveDialog) : openDialog;
        dialog.Options |= c.options;
        dialog.SetInitialDir(folder8);
        ASSERT_TRUE(c.save ? saveDialog.Execute() : openDialog.Execute());
        ASSERT_EQ(dialog.Files().Count(), static_cast<int>(c.want.size()));
        for (size_t i = 0; i < c.want.size(); ++i) {
            const std::string got = dialog.Files().Get(static_cast<int>(i));
            // Both sides are compared as wide text, so a letter lost on the way to the narrow form
            // or back shows up here.
            EXPECT_EQ(_wcsicmp(WideFileName(got).c_str(), (named / c.want[i]).wstring().c_str()), 0) << got;
            // The save dialog only gives a name and creates no file, so there is nothing to find
            // for that case.
            if (!c.save) {
                EXPECT_TRUE(FileExists(got)) << got;
            }
        }
        EXPECT_EQ(dialog.GetFileName(), dialog.Files().Get(0));
    }
}
