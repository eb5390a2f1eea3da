// The print dialog's layout and hook. The system's dialog needs an installed printer, which the test machine
// lacks, so a dialog made from the same "PRINTDLG" layout stands in for it: the hook gets the messages the system
// passes on, and the system's OK (1) is seen when the hook clicks it.
#include <gtest/gtest.h>

#include <windows.h>
#include <commdlg.h>

#include <string>
#include <vector>

#include "FormSteps.h"
#include "foundation/OptionsScope.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "framework/dialogs/DialogHelp.h"
#include "framework/dialogs/DlgButtons.h"
#include "print/EnvelopePrinting.h"
#include "print/PrintDialog.h"
#include "print/PrintJob.h"
#include "print/TwoSidedWizard.h"

namespace {

std::vector<std::string> gMessages;
// Takes the place of the message box: it keeps the text and answers OK at once, so no test waits
// for a user.
int Record(const std::string& text, TMsgKind, uint16_t) {
    gMessages.push_back(text);
    return mrOK;
}

bool gSystemOk = false;
// Runs the hook first, then looks at the message itself. The hook's own click on the system's OK
// comes back through here as a nested WM_COMMAND, which is how the tests tell an accepted dialog
// from one kept open.
INT_PTR CALLBACK StandIn(HWND dialog, UINT message, WPARAM w, LPARAM l) {
    PrintDialogHook(dialog, message, w, l);
    if (message == WM_COMMAND && LOWORD(w) == IDOK) gSystemOk = true;
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

std::string Text(HWND dialog, int id) {
    // Zeroed, so a control that is missing reads as an empty text and not as garbage.
    char text[512] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}
std::string ListItem(HWND dialog, int id, int index) {
    // CB_GETLBTEXT is given no buffer size, so list entries have to stay shorter than this array.
    char text[256] = {};
    SendDlgItemMessageA(dialog, id, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
}
int Count(HWND dialog, int id) {
    return static_cast<int>(SendDlgItemMessageA(dialog, id, CB_GETCOUNT, 0, 0));
}
bool On(HWND dialog, int id) {
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}
bool Enabled(HWND dialog, int id) {
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}
// BM_CLICK lets the button change its own check mark and notify the dialog. It is sent, not
// posted, so the handlers have run by the time this returns.
void Click(HWND dialog, int id) {
    SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}
// A choice in a drop-down list as the user makes it: the selection, then the notification.
void Choose(HWND dialog, int id, int index) {
    // CB_SETCURSEL sends no notification of its own, so the one the hook listens for has to follow
    // by hand.
    SendDlgItemMessageA(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELENDOK), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// The dialog holds pointers to state_, request_ and record_, so they are members and outlive it:
// TearDown destroys the window before they go. A test that destroys the dialog itself must open
// another or clear dialog_.
class PrintDialog : public testing::Test {
protected:
    void SetUp() override {
        gMessages.clear();
        gSystemOk = false;
        Options().print.flags = 5;  // collate and cut lines, not two-sided
    }
    void TearDown() override {
        if (dialog_) DestroyWindow(dialog_);
    }
    // Page positions count from zero, and the page count includes the envelope pages. Fields of
    // state_ that are not set here, such as hasSelection, keep what the test gave them, and
    // request_ is carried over from one opening to the next.
    HWND Open(int32_t pages, int32_t envelopes = 0, int32_t caretPage = 0) {
        state_.setup.pageCount = pages;
        state_.setup.envelopePages = envelopes;
        state_.setup.caretPage = caretPage;
        state_.request = &request_;
        record_.lStructSize = sizeof(record_);
        // The hook finds its state as it would under the system's dialog: WM_INITDIALOG brings the
        // PRINTDLGW, whose lCustData points to the state.
        record_.lCustData = reinterpret_cast<LPARAM>(&state_);
        dialog_ = CreateDialogParamW(GetModuleHandleW(nullptr), L"PRINTDLG", nullptr, StandIn,
                                     reinterpret_cast<LPARAM>(&record_));
        return dialog_;
    }
    TOptionsScope options_;
    TSeamScope<TAskUserServices> asking_{{Record}};
    TPrintDialogState state_;
    TPrintRequest request_;
    PRINTDLGW record_{};
    HWND dialog_ = nullptr;
};

TEST_F(PrintDialog, TheLayoutOpensWithTheDocumentsPagesAndTheStoredChoices) {
    HWND d = Open(3, 1, 1);
    ASSERT_TRUE(d);
    char caption[64] = {};
    GetWindowTextA(d, caption, sizeof caption);
    EXPECT_STREQ("Print", caption);
    EXPECT_EQ("&All pages (2)", Text(d, pdiAllPages));  // the envelope page is not counted
    // The caret's page is index 1 and is shown as page 2.
    EXPECT_EQ("Curr&ent page (2)", Text(d, pdiCurrentPage));
    EXPECT_TRUE(On(d, pdiAllPages));
    EXPECT_EQ(3, Count(d, pdiFilter));
    EXPECT_EQ("Even pages only", ListItem(d, pdiFilter, 2));
    EXPECT_EQ(6, Count(d, pdiPagesPerSheet));
    EXPECT_EQ("16 pages", ListItem(d, pdiPagesPerSheet, 5));
    EXPECT_EQ(36, Count(d, pdiPaper));
    EXPECT_EQ("Same as document page size", ListItem(d, pdiPaper, 0));
    EXPECT_EQ(17, Count(d, pdiBookletSize));
    EXPECT_EQ("Max", Text(d, pdiBookletSize));
    EXPECT_FALSE(Enabled(d, pdiBookletSize));
    // The stored choice is shown even while the box is disabled; it can be changed only once
    // booklets are on.
    EXPECT_TRUE(On(d, pdiCutLines));
    EXPECT_FALSE(Enabled(d, pdiCutLines));
    EXPECT_FALSE(On(d, pdiTwoSided));
    EXPECT_TRUE(On(d, pdiCollate));
    EXPECT_EQ("1", Text(d, pdiCopies));
    EXPECT_EQ("Pages per s&heet:", Text(d, pdiPagesPerSheetLabel));
    // The caret on the envelope page: no current page to print.
    DestroyWindow(d);
    // Index 2 is the last of three pages, the envelope; the two document pages are 0 and 1.
    d = Open(3, 1, 2);
    EXPECT_FALSE(Enabled(d, pdiCurrentPage));
}

TEST_F(PrintDialog, BookletsTakeABookletLayoutAndTwoSidedPrintingAndGiveThemBack) {
    HWND d = Open(8);
    struct TCase {
        int layoutBefore;
        const char* bookletLayout;  // what booklets select
    } cases[] = {{3, "2 pages"}, {4, "8 pages"}, {0, "2 pages"}};
    // All rows run in the same dialog, so each one also depends on the row before having put
    // everything back.
    for (const TCase& c : cases) {
        Choose(d, pdiPagesPerSheet, c.layoutBefore);
        // Kept as text, not as an index, because the booklet list has four entries in place of six
        // and the same index may mean another layout.
        const std::string before = Text(d, pdiPagesPerSheet);
        Click(d, pdiBooklets);
        EXPECT_EQ(c.bookletLayout, Text(d, pdiPagesPerSheet)) << before;
        EXPECT_EQ(4, Count(d, pdiPagesPerSheet)) << "only the layouts a booklet allows";
        EXPECT_TRUE(On(d, pdiTwoSided));
        EXPECT_FALSE(Enabled(d, pdiTwoSided));
        EXPECT_TRUE(Enabled(d, pdiBookletSize));
        EXPECT_TRUE(Enabled(d, pdiCutLines));
        EXPECT_EQ("Pages per s&heet side:", Text(d, pdiPagesPerSheetLabel));
        // The second click turns booklets off and has to bring back the layout, the full list and
        // the two-sided box.
        Click(d, pdiBooklets);
        EXPECT_EQ(before, Text(d, pdiPagesPerSheet));
        EXPECT_EQ(6, Count(d, pdiPagesPerSheet));
        EXPECT_FALSE(On(d, pdiTwoSided)) << "as it was before";
        EXPECT_TRUE(Enabled(d, pdiTwoSided));
        EXPECT_EQ("Pages per s&heet:", Text(d, pdiPagesPerSheetLabel));
    }
}

TEST_F(PrintDialog, SeveralPagesASheetAreAlwaysCollated) {
    HWND d = Open(8);
    Click(d, pdiCollate);  // the user turns collation off
    EXPECT_FALSE(On(d, pdiCollate));
    Choose(d, pdiPagesPerSheet, 2);
    EXPECT_TRUE(On(d, pdiCollate));
    EXPECT_FALSE(Enabled(d, pdiCollate));
    // The system's dialog enables the box again when copies change; the main window's timer puts it back.
    EnableWindow(GetDlgItem(d, pdiCollate), TRUE);
    // Takes no window: it works on the print dialog that is open at the moment.
    UpdatePrintDialogCollate();
    EXPECT_FALSE(Enabled(d, pdiCollate));
    // Back at one page a sheet, the box returns to the user's own choice, off, and not to the
    // stored setting, which is on.
    Choose(d, pdiPagesPerSheet, 0);
    EXPECT_FALSE(On(d, pdiCollate)) << "the user's choice for one page a sheet";
    EXPECT_TRUE(Enabled(d, pdiCollate));
}

TEST_F(PrintDialog, OkHandsEveryChoiceToTheJobAndLetsTheSystemEndTheDialog) {
    HWND d = Open(8);
    Click(d, pdiPagesRadio);
    SetDlgItemTextA(d, pdiPagesEdit, "1, 3 ;5-7");
    Choose(d, pdiFilter, 1);
    Click(d, pdiReverse);
    Choose(d, pdiPagesPerSheet, 2);
    Choose(d, pdiPaper, 2);
    SetDlgItemTextA(d, pdiCopies, "3");
    Click(d, pdiOk);
    EXPECT_TRUE(gSystemOk);
    EXPECT_TRUE(gMessages.empty());
    // Blanks are dropped, while the commas and semicolons stay as typed.
    EXPECT_EQ("1,3;5-7", request_.pages);
    EXPECT_EQ(TPageFilter::odd, request_.filter);
    EXPECT_TRUE(request_.reverse);
    EXPECT_EQ(2, request_.layoutIndex);
    EXPECT_EQ(2, request_.paperIndex);
    EXPECT_EQ(3, request_.copiesTyped);
    EXPECT_TRUE(request_.collate);
    EXPECT_FALSE(request_.twoSided);
    EXPECT_FALSE(request_.booklet);
    // 5 is 1 + 4, the value SetUp stored; bit 2, two-sided, is still clear.
    EXPECT_EQ(5, Options().print.flags) << "collate and the (disabled) cut-lines box kept, two-sided off";
}

TEST_F(PrintDialog, AnInvalidRangeKeepsTheDialogOpen) {
    struct TCase {
        const char* pages;
        bool valid;
    } cases[] = {{"5-3", false}, {"0", false}, {"9", false}, {"x", false}, {"8", true}, {"", true}};
    for (const TCase& c : cases) {
        // Each row opens its own dialog, since a valid range ends it. SetUp runs once for the
        // whole test, so the message list and the flag are cleared by hand.
        HWND d = Open(8);
        gMessages.clear();
        gSystemOk = false;
        Click(d, pdiPagesRadio);
        SetDlgItemTextA(d, pdiPagesEdit, c.pages);
        Click(d, pdiOk);
        // Empty text counts as valid and stands for all pages, as it does in ParsePageRanges.
        EXPECT_EQ(c.valid, gSystemOk) << c.pages;
        if (!c.valid) {
            ASSERT_EQ(1u, gMessages.size()) << c.pages;
            EXPECT_EQ(kPageRangeInvalid, gMessages[0]);
            // The focus goes to the range, ready to be corrected.
            EXPECT_EQ(GetDlgItem(d, pdiPagesEdit), GetFocus()) << c.pages;
        }
        DestroyWindow(d);
        // Keeps TearDown from destroying the same window a second time.
        dialog_ = nullptr;
    }
}

TEST_F(PrintDialog, CurrentPagePrintsTheCaretsPage) {
    HWND d = Open(8, 0, 4);
    Click(d, pdiCurrentPage);
    Click(d, pdiOk);
    EXPECT_TRUE(gSystemOk);
    // The caret's index 4 is handed over as a typed range, in page numbers from one.
    EXPECT_EQ("5", request_.pages);
}

// "Selection" is offered only with a selection; chosen, the job prints the selection with no page range.
TEST_F(PrintDialog, SelectionIsOfferedWithASelectionAndHandsItToTheJob) {
    HWND d = Open(8);
    EXPECT_FALSE(Enabled(d, pdiSelection));
    DestroyWindow(dialog_);
    state_.setup.hasSelection = true;
    // Opened again because the radio button is enabled or disabled when the dialog starts.
    d = Open(8);
    ASSERT_TRUE(Enabled(d, pdiSelection));
    Click(d, pdiSelection);
    Click(d, pdiOk);
    EXPECT_TRUE(gSystemOk);
    EXPECT_TRUE(request_.selection);
    EXPECT_EQ("", request_.pages);
}

// Two-sided printing on a printer whose options are not known yet: OK explains, then opens the wizard; the
// wizard cancelled keeps the print dialog open, answered it lets printing go ahead.
TEST_F(PrintDialog, TwoSidedPrintingOnANewPrinterOpensTheWizardFromOk) {
    using W = TTwoSidePrnOptFrm;
    Options().print.prnDuplexInfoEx = "";
    HWND d = Open(8);
    // The system would fill this list; here the test adds the printer, and its name must reach the
    // message, the request and the stored options.
    SendDlgItemMessageA(d, pdiPrinter, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Office Laser"));
    SendDlgItemMessageA(d, pdiPrinter, CB_SETCURSEL, 0, 0);
    Click(d, pdiTwoSided);
    EXPECT_EQ("Pages per s&heet side:", Text(d, pdiPagesPerSheetLabel));
    {
        // The driver has to exist before the click, because the wizard opens and closes while the
        // click on OK is still being handled.
        printtest::TFormSteps<W> driver({[](W& w) { printtest::Click(w.CancelBtn); }});
        Click(d, pdiOk);
        EXPECT_TRUE(driver.Finished());
    }
    // The cancelled wizard stops OK before it reaches the system, so the same dialog can be used
    // for the second try.
    EXPECT_FALSE(gSystemOk);
    ASSERT_EQ(1u, gMessages.size());
    EXPECT_NE(std::string::npos, gMessages[0].find("\"Office Laser\""));
    {
        printtest::TFormSteps<W> driver({[](W& w) { printtest::Click(w.DuplexRadBtn); },
                                         [](W& w) { printtest::Click(w.NextBtn); },
                                         [](W& w) { printtest::Click(w.NextBtn); }});
        Click(d, pdiOk);
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_TRUE(gSystemOk);
    EXPECT_TRUE(request_.twoSided);
    EXPECT_EQ(L"Office Laser", request_.printer);
    // A result of 0 means the stored text begins with this. The entry is the printer's name, "||"
    // and the answers, the first being 1 for the duplex choice made in the wizard.
    EXPECT_EQ(0u, Options().print.prnDuplexInfoEx.rfind("Office Laser||1", 0)) << Options().print.prnDuplexInfoEx;
    EXPECT_EQ(2, Options().print.flags & 2);
}

// Needs no flag for OK: the envelope test sends IDOK itself and checks the printer name that comes
// out.
INT_PTR CALLBACK EnvelopeStandIn(HWND dialog, UINT message, WPARAM w, LPARAM l) {
    EnvelopePrintDialogHook(dialog, message, w, l);
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

// The envelope job's layout holds the printer and the copies only; OK takes the printer chosen in the list.
TEST(EnvelopePrintDialog, TheLayoutStartsAtOneCopyAndOkTakesTheChosenPrinter) {
    std::wstring printer;
    PRINTDLGW record{};
    record.lStructSize = sizeof(record);
    // This hook expects a pointer to the string that receives the printer's name, not to a
    // TPrintDialogState.
    record.lCustData = reinterpret_cast<LPARAM>(&printer);
    HWND d = CreateDialogParamW(GetModuleHandleW(nullptr), L"PRINTENVDLG", nullptr, EnvelopeStandIn,
                                reinterpret_cast<LPARAM>(&record));
    ASSERT_TRUE(d);
    char caption[64] = {};
    GetWindowTextA(d, caption, sizeof caption);
    EXPECT_STREQ("Print Envelopes", caption);
    EXPECT_EQ("1", Text(d, 1154));
    for (int id : {1139, 1025, 1040, 1041, IDOK, IDCANCEL}) EXPECT_TRUE(GetDlgItem(d, id)) << id;
    EXPECT_FALSE(GetDlgItem(d, pdiPagesEdit)) << "the pages are the job's";
    SendDlgItemMessageW(d, 1139, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Envelope Feeder"));
    SendDlgItemMessageW(d, 1139, CB_SETCURSEL, 0, 0);
    // Sent straight to the dialog as the button's notification, and the name is written before the
    // call returns.
    SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(d, IDOK)));
    EXPECT_EQ(L"Envelope Feeder", printer);
    DestroyWindow(d);
}

// F1 and the caption's help button open the dialog's own help topic and are not passed on to the system.
TEST(PrintDialogHelp, EachPrintDialogOpensItsOwnTopic) {
    // Static, so the lambda below can set it without capturing anything.
    static int32_t shown = 0;
    TSeamScope<TDialogBaseServices> help{TDialogBaseServices{[](int32_t topic) { shown = topic; }}};
    struct TCase {
        uintptr_t (*hook)(HWND, unsigned, uintptr_t, intptr_t);
        unsigned message;
        uintptr_t wParam;
        int32_t topic;
    } cases[] = {
        {PrintDialogHook, WM_HELP, 0, 4100},
        {PrintDialogHook, WM_SYSCOMMAND, SC_CONTEXTHELP, 4100},
        {EnvelopePrintDialogHook, WM_HELP, 0, 36000},
        {EnvelopePrintDialogHook, WM_SYSCOMMAND, SC_CONTEXTHELP, 36000},
    };
    for (const TCase& c : cases) {
        // Two rows in a row expect the same topic, so a value left over from the first would hide
        // a hook that does nothing.
        shown = 0;
        // Help needs no dialog window, so null will do. The answer 1 marks the message as handled,
        // which keeps the system from acting on it too.
        EXPECT_EQ(1u, c.hook(nullptr, c.message, c.wParam, 0));
        EXPECT_EQ(c.topic, shown);
    }
    EXPECT_EQ(0u, PrintDialogHook(nullptr, WM_SYSCOMMAND, SC_CLOSE, 0)) << "other commands are the system's";
}

}  // namespace
