// Insert > Date and Time through the program's own start-up wiring: the hook the seams install opens the dialog
// on the active document's language, OK inserts the chosen format exactly as its row showed it, Esc nothing.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "app/DocDispatcher.h"
#include "app/Seams.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/format/ModalDriver.h"
#include "dialogs/insert/DateTimeForm.h"
#include "dialogs/insert/FieldEntries.h"
#include "document/fields/Field.h"
#include "document/Doc.h"
#include "document/DocTestSupport.h"
#include "document/formatting/FormatOps.h"
#include "editing/UndoTestSupport.h"
#include "layout/pagination/Pagination.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/numbers/DateTimeFormatInfo.h"
#include "foundation/settings/Options.h"

// Compares the text in the document with the text of the chosen row, not with a date worked out
// here, so the test holds on any day and at any hour.
TEST(InsertDialogWiring, DateAndTimeInsertsTheChosenRowAsShownAndEscInsertsNothing) {
    TOptionsScope options;
    // Fixes the language, so that the offered formats do not depend on the machine's settings. The
    // call with 0 at the end takes this back.
    SetUserDateLanguageForTest(1033);
    TDateTimeFormatInfo saved;
    // The formats and their last-used rows are shared by the whole program, so they are copied
    // here, cleared for the test and put back at the end.
    saved.Assign(DateTimeFormats());
    DateTimeFormats().Clear();
    Options().misc.updDtTm = false;
    InstallSeams();
    const TCommandHook hook = CommandHook(kCmdInsertDateAndTime);
    ASSERT_NE(hook, nullptr);
    {
        // The inner block destroys the document before the seams are removed, so it never outlives
        // the services it was made with.
        TDoc doc(true);
        doc.SetStateFlag(sfHeadless, false);  // headless documents keep no undo list
        bool firstUsed = false;
        doctest::AddParagraph(doc, firstUsed, "{0}", stMain, DefaultParFormat);
        doc.TypingFormat[cpLanguage] = 1033;
        SetActiveDoc(&doc);
        {
            TModalDriver driver("Date & Time", {[](HWND d) { TModalDriver::PressEscape(d); }});
            hook(kCmdInsertDateAndTime);
            EXPECT_TRUE(driver.Finished());
        }
        EXPECT_EQ(0, doc.UndoHistory().Count());
        std::wstring shown;
        {
            TModalDriver driver(
                "Date & Time",
                {[](HWND d) {
                     const HWND cases = TModalDriver::Control(d, "CaseLstBx");
                     // LB_SETCURSEL sends no notification to the parent, so the selection message
                     // is sent by hand. Without it the dialog would not learn of the new row.
                     SendMessageA(cases, LB_SETCURSEL, 1, 0);
                     SendMessageA(d, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(cases), LBN_SELCHANGE),
                                  reinterpret_cast<LPARAM>(cases));
                 },
                 [&](HWND d) {
                     const HWND list = TModalDriver::Control(d, "FmtLstBx");
                     SendMessageA(list, LB_SETCURSEL, 2, 0);
                     SendMessageA(d, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE),
                                  reinterpret_cast<LPARAM>(list));
                     auto* form = dynamic_cast<TDateTimeForm*>(FindControl(d));
                     // A failure here leaves just this step and not the test. The text then stays
                     // empty, which the check after the dialog reports.
                     ASSERT_NE(form, nullptr);
                     // Read from the form while it is still open, as its rows are gone once the
                     // dialog closes.
                     shown = form->Rows()[2].Text;
                 },
                 TModalDriver::ClickOn("OK")});
            hook(kCmdInsertDateAndTime);
            EXPECT_TRUE(driver.Finished());
        }
        std::wstring text;
        doc.GetParTextW(0, text);
        // An empty string is a prefix of any text, so without this check the next comparison could
        // pass with nothing inserted.
        EXPECT_FALSE(shown.empty());
        EXPECT_EQ(shown, text.substr(0, shown.size()));
        // Leaves out the paragraph mark at the end: with ten characters and a closing \r, the last
        // other character is at 9, and 9 + 1 = 10. Equal lengths show that nothing was added after
        // the date.
        EXPECT_EQ(shown.size(), text.find_last_not_of(L"\r") + 1);
        // The dialog remembers the row under the document's language and the letter case in the
        // general options; both are the list indexes chosen above.
        EXPECT_EQ(2, DateTimeFormats().GetLangInfo(1033).lastUsed);
        EXPECT_EQ(1, Options().misc.lastUsedDateTimeCaseFormat);
        EXPECT_EQ(1, doc.UndoHistory().Count());
        SetActiveDoc(nullptr);
    }
    RemoveSeams();
    EXPECT_EQ(CommandHook(kCmdInsertDateAndTime), nullptr);
    DateTimeFormats().Assign(saved);
    SetUserDateLanguageForTest(0);
}

// Insert > Field through the start-up wiring: OK inserts the chosen field in one undo step, Esc inserts none; the
// field menu's properties then reopen that field and rewrite it in one more step.
TEST(InsertDialogWiring, InsertFieldAddsTheChosenFieldAndPropertiesEditIt) {
    TOptionsScope options;
    InstallSeams();
    const TCommandHook insert = CommandHook(kCmdInsertField);
    const TCommandHook edit = CommandHook(kCmdModifyFieldProperties);
    ASSERT_NE(insert, nullptr);
    ASSERT_NE(edit, nullptr);
    RememberFieldRow(0);
    {
        TDoc doc(true);
        doc.SetStateFlag(sfHeadless, false);
        bool firstUsed = false;
        doctest::AddParagraph(doc, firstUsed, "Alpha{0}", stMain, DefaultParFormat);
        SetActiveDoc(&doc);
        // Makes a driver step for a given row. The row is captured by value, because the step runs
        // long after pick has returned.
        auto pick = [](int row) {
            return [row](HWND d) {
                const HWND list = TModalDriver::Control(d, "FieldLstBx");
                SendMessageA(list, LB_SETCURSEL, row, 0);
                // The notification goes to the list's direct parent, which is where a control
                // reports and need not be the dialog window itself.
                SendMessageA(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(list));
            };
        };
        // An index into the dialog's own list, so it depends on the order of the rows there. The
        // type check after the insertion shows whether it still picks the expected field.
        constexpr int kPageNumberRow = 18;
        {
            TModalDriver driver("Field", {pick(kPageNumberRow), [](HWND d) { TModalDriver::PressEscape(d); }});
            insert(kCmdInsertField);
            EXPECT_TRUE(driver.Finished());
        }
        EXPECT_EQ(0, doc.UndoHistory().Count());
        EXPECT_EQ(0, doc.Fields.Count());
        // Snapshots from before and after the insertion let the undo checks at the end compare
        // whole documents and not just counts.
        const std::string before = undotest::Snapshot(doc);
        {
            TModalDriver driver("Field", {pick(kPageNumberRow), TModalDriver::ClickOn("OK")});
            insert(kCmdInsertField);
            EXPECT_TRUE(driver.Finished());
        }
        ASSERT_EQ(1, doc.Fields.Count());
        const std::string inserted = undotest::Snapshot(doc);
        auto* field = static_cast<TField*>(doc.Fields[0]);
        EXPECT_EQ(33, field->Type);
        // The switch must be missing now, or finding it after the edit would prove nothing.
        EXPECT_EQ(std::wstring::npos, field->Instruction.find(L"Upper"));
        TDocRangeRec range;
        ASSERT_TRUE(doc.GetFieldRange(field, range));
        // The properties command works on the field at the caret, so the caret is put at the start
        // of the field's range.
        doc.MoveCaretTo(range.StartPos.ParIndex, range.StartPos.CharIndex, 0, cpfClearSelection);
        const int32_t stepsBefore = doc.UndoHistory().Count();
        int shownEntry = -1;
        {
            TModalDriver driver("Field", {[&](HWND d) {
                                              // Reads the selected row before anything is changed,
                                              // which shows that the dialog opened on the field's
                                              // own entry.
                                              shownEntry = static_cast<int>(SendMessageA(
                                                  TModalDriver::Control(d, "FieldLstBx"), LB_GETCURSEL, 0, 0));
                                              const HWND cases = TModalDriver::Control(d, "CaseLstBx");
                                              SendMessageA(cases, LB_SETCURSEL, 1, 0);
                                              SendMessageA(GetParent(cases), WM_COMMAND,
                                                           MAKEWPARAM(GetDlgCtrlID(cases), LBN_SELCHANGE),
                                                           reinterpret_cast<LPARAM>(cases));
                                          },
                                          TModalDriver::ClickOn("OK")});
            edit(kCmdModifyFieldProperties);
            EXPECT_TRUE(driver.Finished());
        }
        EXPECT_EQ(kPageNumberRow, shownEntry);
        EXPECT_EQ(stepsBefore + 1, doc.UndoHistory().Count());
        // The pointer was taken before the edit, so this also shows that the field is rewritten in
        // place and not replaced by a new one.
        EXPECT_NE(std::wstring::npos, field->Instruction.find(L"\\* Upper \\* MERGEFORMAT"));
        // The steps come back in reverse order: the first undo restores the field as inserted, the
        // second the document without it.
        doc.Undo(true);
        EXPECT_EQ(inserted, undotest::Snapshot(doc)) << "one undo takes the edit back";
        doc.Undo(true);
        EXPECT_EQ(before, undotest::Snapshot(doc)) << "one more removes the whole insertion";
        SetActiveDoc(nullptr);
    }
    RemoveSeams();
    EXPECT_EQ(CommandHook(kCmdInsertField), nullptr);
    EXPECT_EQ(CommandHook(kCmdModifyFieldProperties), nullptr);
}

// Insert > Hyperlink through the start-up wiring: Esc makes no link, OK links the selection to the typed address.
TEST(InsertDialogWiring, InsertHyperlinkLinksTheSelectionAndEscLinksNothing) {
    TOptionsScope options;
    InstallSeams();
    const TCommandHook hook = CommandHook(kCmdInsertHyperlink);
    ASSERT_NE(hook, nullptr);
    // Inserting and editing share one hook, so a change to either command's handling affects both.
    EXPECT_EQ(hook, CommandHook(kCmdEditHyperlink));
    {
        TDoc doc(true);
        doc.SetStateFlag(sfHeadless, false);
        bool firstUsed = false;
        doctest::AddParagraph(doc, firstUsed, "Alpha beta{0}", stMain, DefaultParFormat);
        SetActiveDoc(&doc);
        // Used by both runs, so the same address is typed before Esc and before OK and the way the
        // dialog is closed makes the difference.
        auto typeTarget = [](HWND d) {
            const HWND edit = TModalDriver::Control(d, "URLEdt");
            TModalDriver::Type(edit, "http://example.com/");
        };
        // Positions 0 to 5 cover "Alpha". The selection is made once, so the cancelled dialog must
        // leave it in place for the second run.
        doc.Select(0, 0, 0, 5);
        {
            TModalDriver driver("Insert Hyperlink", {typeTarget, [](HWND d) { TModalDriver::PressEscape(d); }});
            hook(kCmdInsertHyperlink);
            EXPECT_TRUE(driver.Finished());
        }
        EXPECT_EQ(0, doc.Fields.Count());
        {
            TModalDriver driver("Insert Hyperlink", {typeTarget, TModalDriver::ClickOn("OK")});
            hook(kCmdInsertHyperlink);
            EXPECT_TRUE(driver.Finished());
        }
        ASSERT_EQ(1, doc.Fields.Count());
        auto* link = static_cast<TField*>(doc.Fields[0]);
        EXPECT_EQ(ftHyperlink, link->Type);
        // Looks for the address with its quotes and leaves the rest of the instruction open, so
        // further switches would not break the test.
        EXPECT_NE(std::wstring::npos, link->Instruction.find(L"\"http://example.com/\""));
        SetActiveDoc(nullptr);
    }
    // Once the seams are gone neither command may keep a hook, or a later test would call into
    // wiring that is no longer installed.
    RemoveSeams();
    EXPECT_EQ(CommandHook(kCmdInsertHyperlink), nullptr);
    EXPECT_EQ(CommandHook(kCmdEditHyperlink), nullptr);
}
