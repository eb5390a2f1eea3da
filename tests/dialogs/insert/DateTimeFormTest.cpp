// The Date & Time dialog and its picture editor from their resources, driven with real messages: which buttons a
// row enables, Cancel discarding every change while OK keeps them, and the editor refusing an empty picture.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/format/ModalDriver.h"
#include "dialogs/insert/DateTimeForm.h"
#include "document/fields/DateTimeLocale.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/DateTimeFormatInfo.h"
#include "foundation/settings/Options.h"

namespace {

using D = TModalDriver;

// Texts of the boxes raised while a test runs, answered by AnswerYes. A test hands its steps to a
// driver, opens the modal dialog and looks at the results once it has closed. The formats the
// dialog works on are shared by the whole program, so the fixture saves them, empties them for the
// test and puts them back.
std::vector<std::string> gMessages;

int AnswerYes(const std::string& text, TMsgKind, uint16_t) {
    gMessages.push_back(text);
    return mrYes;
}

// A list row chosen as a click would: the selection, then the list's notice to its dialog.
D::TStep Pick(std::string control, int row) {
    // Control and row are captured by value because the step runs long after Pick has returned.
    return [control, row](HWND d) {
        const HWND list = D::Control(d, control);
        SendMessageA(list, LB_SETCURSEL, row, 0);
        // LB_SETCURSEL does not notify the parent, so without this message the row would be
        // selected but the dialog would not react to it.
        SendMessageA(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list));
    };
}

D::TStep PickRow(int row) {
    return Pick("FmtLstBx", row);
}

bool Enabled(HWND d, const char* control) {
    return IsWindowEnabled(D::Control(d, control)) != 0;
}

std::wstring TextOf(HWND edit) {
    wchar_t text[256] = {};
    GetWindowTextW(edit, text, 256);
    return text;
}

class DateTimeFormTest : public testing::Test {
protected:
    void SetUp() override {
        SetUserDateLanguageForTest(1033);
        // The copy must be taken before Clear, or TearDown would have nothing to put back.
        saved_.Assign(DateTimeFormats());
        DateTimeFormats().Clear();
        gMessages.clear();
    }
    void TearDown() override {
        DateTimeFormats().Assign(saved_);
        SetUserDateLanguageForTest(0);
    }
    // The driver has to exist before the dialog opens, as ShowDateTimeDialog does not return until
    // a step closes it. An unfinished step list fails the test, but the dialog's answer is still
    // returned.
    bool Run(std::vector<D::TStep> steps, int32_t& language) {
        D driver("Date & Time", std::move(steps));
        const bool accepted = ShowDateTimeDialog(language);
        EXPECT_TRUE(driver.Finished());
        return accepted;
    }

    TDateTimeFormatInfo saved_;
    TOptionsScope options_;
    TSeamScope<TAskUserServices> asking_{{AnswerYes}};
};

}  // namespace

TEST_F(DateTimeFormTest, TheSelectedRowDecidesWhichButtonsWork) {
    // Date rows come first and time rows follow, so the number of date formats is also the index
    // of the first time row.
    const int timeRow = DateTimeFormats().GetLangInfo(1033).DateFormatCount();  // the user's language lists all
    struct TSeen {
        bool defDate, defTime, edit;
    };
    std::vector<TSeen> seen;
    // Queued after each pick, so seen[i] holds the buttons as the pick at that place left them.
    // Capturing by reference works because Run returns only after the dialog has closed.
    auto look = [&](HWND d) {
        seen.push_back({Enabled(d, "DefDateFmtBtn"), Enabled(d, "DefTimeFmtBtn"), Enabled(d, "EditBtn")});
    };
    int32_t language = 1033;
    EXPECT_FALSE(Run({PickRow(0), look, PickRow(1), look, PickRow(2), look, PickRow(timeRow), look,
                      D::ClickOn("Cancel")},
                     language));
    // Stops the test here if a look is missing, since the loop below indexes four entries.
    ASSERT_EQ(4u, seen.size());
    // The first two date rows can be made the default but not edited, and the third can be both.
    // On a time row the two default buttons swap.
    const TSeen expected[] = {{true, false, false}, {true, false, false}, {true, false, true}, {false, true, true}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(expected[i].defDate, seen[i].defDate) << i;
        EXPECT_EQ(expected[i].defTime, seen[i].defTime) << i;
        EXPECT_EQ(expected[i].edit, seen[i].edit) << i;
    }
}

// The same edits closed by Cancel and by OK: a new default date, a restore, an edited picture and the case.
TEST_F(DateTimeFormTest, CancelDiscardsEveryChangeAndOkKeepsThem) {
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        DateTimeFormats().Clear();
        TLangDateTimeFormatInfo& before = DateTimeFormats().GetLangInfo(1033);
        // An override set beforehand gives Restore something to remove. It sits in row 4, apart
        // from row 5, which is edited later, so the two effects can be told apart.
        before.overrides[4] = "yyyy";
        // Copied as a value, because the reference above leads to the shared entry that OK
        // changes.
        const int defaultDate = before.defaultDate;
        Options().misc.lastUsedDateTimeCaseFormat = 0;
        bool restoreEnabled = false;
        int32_t language = 1033;
        // The order matters: restoring comes before the edit, as it would otherwise wipe out the
        // new picture too. Row 3 is made the default and row 5 is picked last, so the default and
        // the last used row end up different. Edit is posted because its modal dialog must be open
        // for the two steps after it.
        const bool accepted =
            Run({[&](HWND d) { restoreEnabled = Enabled(d, "RestoreBtn"); }, PickRow(3), D::ClickOn("Default &Date"),
                 D::ClickOn("&Restore..."), Pick("CaseLstBx", 1), PickRow(5), D::PostClickOn("&Edit..."),
                 D::WhenShown("Edit Date/Time Format", [](HWND e) { D::Type(D::Control(e, "FormatEdt"), "yyyy!"); }),
                 D::WhenShown("Edit Date/Time Format", [](HWND e) { D::Click(D::ChildWithText(e, "OK")); }),
                 D::ClickOn(ok ? "OK" : "Cancel")},
                language);
        EXPECT_EQ(ok, accepted);
        EXPECT_TRUE(restoreEnabled);
        const TLangDateTimeFormatInfo& after = DateTimeFormats().GetLangInfo(1033);
        // OK leaves the restored row empty, while Cancel has to bring "yyyy" back even though the
        // user had agreed to the restore.
        EXPECT_EQ(ok ? "" : "yyyy", after.overrides[4]);
        EXPECT_EQ(ok ? "yyyy!" : "", after.overrides[5]);
        EXPECT_EQ(ok ? 3 : defaultDate, after.defaultDate);
        EXPECT_EQ(ok ? 5 : before.lastUsed, after.lastUsed);
        EXPECT_EQ(ok, after.kept);
        EXPECT_EQ(ok ? 1 : 0, Options().misc.lastUsedDateTimeCaseFormat);
        // Just one question in each pass, so the editor accepted "yyyy!" without complaint. The
        // list is emptied below for the next pass.
        EXPECT_EQ(std::vector<std::string>{"Do you want to restore the original date/time formats for the selected "
                                           "language?"},
                  gMessages);
        gMessages.clear();
    }
}

TEST_F(DateTimeFormTest, TheEditorPreviewsAsTypedAndRefusesAnEmptyPicture) {
    std::wstring preview, emptyPreview;
    // Goes in as the starting picture and comes back as the accepted one.
    std::wstring picture = L"dd MMMM";
    // The first OK meets an empty picture and must leave the editor open, or the later steps would
    // find no window to work on.
    D driver("Edit Date/Time Format",
             {D::TypeInto("FormatEdt", ""), [&](HWND d) { emptyPreview = TextOf(D::Control(d, "PreviewEdt")); },
              D::ClickOn("OK"), D::TypeInto("FormatEdt", "yyyy 'y'"),
              [&](HWND d) { preview = TextOf(D::Control(d, "PreviewEdt")); }, D::ClickOn("OK")});
    EXPECT_TRUE(ShowEditDateFormatDialog(picture, false, 1033));
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(L"yyyy 'y'", picture);
    EXPECT_EQ(L"", emptyPreview);
    // The expected text is formatted from the clock after the dialog has closed. The picture shows
    // only the year, so the seconds in between don't matter; the quoted y is plain text, giving
    // for example "2031 y".
    EXPECT_EQ(FormatDateTimeLocale(L"yyyy 'y'", 1033, CurrentDateTime()), preview);
    EXPECT_EQ(std::vector<std::string>{"Please specify a non-blank format."}, gMessages);
}
