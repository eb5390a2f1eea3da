// New index entry through the program's own start-up wiring: the dialog proposes the selected word, Mark puts one
// XE field into the document as one undo step, Esc puts none.
#include <gtest/gtest.h>

#include <windows.h>

#include "app/DocDispatcher.h"
#include "app/Seams.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/format/ModalDriver.h"
#include "document/Doc.h"
#include "document/DocTestSupport.h"
#include "document/fields/Field.h"
#include "document/formatting/FormatOps.h"
#include "editing/fields/Bookmarks.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/settings/Options.h"
#include "editing/EditOperationArgs.h"
#include "layout/pagination/Pagination.h"

namespace {

using D = TModalDriver;

// Returns at most 127 characters, as the buffer also has to hold the closing zero.
std::wstring EditText(HWND edit) {
    wchar_t text[128] = {};
    GetWindowTextW(edit, text, 128);
    return text;
}

}  // namespace

// Runs the command twice on the same document, first left with Esc and then confirmed, so the
// second run also shows that the first left nothing behind.
TEST(IndexDialogWiring, NewIndexEntryMarksTheWordAtTheCaret) {
    TOptionsScope options;
    InstallSeams();
    const TCommandHook hook = CommandHook(kCmdNewIndexEntry);
    ASSERT_NE(hook, nullptr);
    EXPECT_EQ(CommandHook(kCmdNewIndexEntryOnBoard), hook);
    {
        TDoc doc(true);
        // Headless documents keep no undo list, so the undo counts below would mean nothing with
        // this flag set.
        doc.SetStateFlag(sfHeadless, false);
        bool firstUsed = false;
        doctest::AddParagraph(doc, firstUsed, "Grizzly bears roam{0}", stMain, DefaultParFormat);
        // "Grizzly " fills positions 0 to 7, so 9 lies between the b and the e of "bears". The
        // caret is inside the word and nothing is selected.
        doc.MoveCaretTo(0, 9, 0, cpfClearSelection);
        SetActiveDoc(&doc);
        std::wstring proposed;
        {
            // The hook returns only when the dialog has closed, so the driver and its steps must
            // exist before the call. Finished then tells whether all the steps were run.
            D driver("Mark Index Entry", {[&](HWND d) { proposed = EditText(D::Control(d, "XEEdt")); },
                                          [](HWND d) { D::PressEscape(d); }});
            hook(kCmdNewIndexEntry);
            EXPECT_TRUE(driver.Finished());
        }
        EXPECT_EQ(proposed, L"bears");
        EXPECT_EQ(BuildIndexEntryList(doc).Count(), 0);
        EXPECT_EQ(doc.UndoHistory().Count(), 0);
        {
            D driver("Mark Index Entry", {D::TypeInto("XEEdt", "mammals:bears"), D::ClickOn("Mark")});
            hook(kCmdNewIndexEntry);
            EXPECT_TRUE(driver.Finished());
        }
        const TList& entries = BuildIndexEntryList(doc);
        ASSERT_EQ(entries.Count(), 1);
        EXPECT_EQ(static_cast<const TField*>(entries[0])->Instruction, L"XE \"mammals:bears\"");
        EXPECT_EQ(doc.UndoHistory().Count(), 1);
        // The active document is a plain pointer to a local object, so it is cleared before the
        // block ends.
        SetActiveDoc(nullptr);
    }
    RemoveSeams();
    EXPECT_EQ(CommandHook(kCmdNewIndexEntry), nullptr);
}

// Insert > Index through the start-up wiring: OK builds the index from the entries and remembers its instruction;
// Esc builds none.
TEST(IndexDialogWiring, InsertIndexBuildsTheIndexAndRemembersTheInstruction) {
    TOptionsScope options;
    // A known starting instruction makes both outcomes visible: unchanged after Esc, extended by
    // one switch after OK.
    Options().internal.indexInstr = L"INDEX \\z \"1033\"";
    InstallSeams();
    const TCommandHook hook = CommandHook(kCmdIndex5295);
    ASSERT_NE(hook, nullptr);
    {
        TDoc doc(true);
        doc.SetStateFlag(sfHeadless, false);
        bool firstUsed = false;
        doctest::AddParagraph(doc, firstUsed, "Grizzly bears roam{0}", stMain, DefaultParFormat);
        doctest::AddParagraph(doc, firstUsed, "{0}", stMain, DefaultParFormat);
        doc.MoveCaretTo(0, 8, 0, cpfClearSelection);
        const std::wstring entry = L"XE \"bears\"";
        // Marks "bears" directly, without the dialog, so that the index has an entry to list. The
        // arguments hold a pointer to the string, which must outlive the call.
        RunOperation(doc, TMarkIndexEntryArgs{.instruction = &entry});
        doc.MoveCaretTo(doc.GetStoryLastPar(stMain), 0, 0, cpfClearSelection);
        SetActiveDoc(&doc);
        // Marking the entry may already have filled the undo list, so the checks compare with this
        // count and not with zero.
        const int32_t steps = doc.UndoHistory().Count();
        {
            // Ticks the box before leaving with Esc, so that a dialog which stored its choices too
            // early would be caught.
            D driver("Index", {[](HWND d) { D::Click(D::Control(d, "HChkBx")); }, [](HWND d) { D::PressEscape(d); }});
            hook(kCmdIndex5295);
            EXPECT_TRUE(driver.Finished());
        }
        EXPECT_EQ(doc.UndoHistory().Count(), steps);
        EXPECT_EQ(Options().internal.indexInstr, L"INDEX \\z \"1033\"");
        {
            D driver("Index", {[](HWND d) { D::Click(D::Control(d, "HChkBx")); }, D::ClickOn("OK")});
            hook(kCmdIndex5295);
            EXPECT_TRUE(driver.Finished());
        }
        EXPECT_EQ(doc.UndoHistory().Count(), steps + 1);
        // The tick adds \h "A" in front, while the \z switch from the earlier instruction is
        // carried over.
        EXPECT_EQ(Options().internal.indexInstr, L"INDEX \\h \"A\" \\z \"1033\"");
        // The XE entry is in the same field list, so the loop looks for an instruction that begins
        // with INDEX.
        bool built = false;
        for (int i = 0; i < doc.Fields.Count(); ++i)
            built = built || static_cast<const TField*>(doc.Fields[i])->Instruction.rfind(L"INDEX", 0) == 0;
        EXPECT_TRUE(built);
        SetActiveDoc(nullptr);
    }
    RemoveSeams();
    EXPECT_EQ(CommandHook(kCmdIndex5295), nullptr);
}
