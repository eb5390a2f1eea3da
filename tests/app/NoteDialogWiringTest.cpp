// Insert > Footnote & Endnote, Note Options and the direct note insertions through the program's own start-up
// wiring: the hooks the seams install run the dialog on the active document; the settings and the note are one
// undo step; Esc changes nothing.
#include <gtest/gtest.h>

#include <windows.h>

#include "app/DocDispatcher.h"
#include "app/Seams.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/format/ModalDriver.h"
#include "dialogs/insert/FootnoteFrm.h"
#include "document/Doc.h"
#include "document/DocTestSupport.h"
#include "document/formatting/FormatOps.h"
#include "layout/pagination/Pagination.h"
#include "document/sections/Section.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/settings/Options.h"

namespace {

using D = TModalDriver;

// Gives a test one main-text paragraph with the caret at character 5, just behind "Alpha", as the
// place where a note goes in.
void OneParagraph(TDoc& doc) {
    doc.SetStateFlag(sfHeadless, false);  // headless documents keep no undo list
    bool firstUsed = false;
    doctest::AddParagraph(doc, firstUsed, "Alpha beta{0}", stMain, DefaultParFormat);
    doc.MoveCaretTo(0, 5, 0, cpfClearSelection);
}

// Returns a reference into the document's first section, so it shows later changes; a caller that
// needs the old values must copy them.
const TNoteOptionsRec& FootnoteOptions(TDoc& doc) {
    return static_cast<const TSection*>(doc.Sections[0])->FootnoteOptions;
}

}  // namespace

TEST(NoteDialogWiring, InsertWithNewSettingsIsOneUndoStepAndEscChangesNothing) {
    TOptionsScope options;
    InstallSeams();
    const TCommandHook hook = CommandHook(kCmdFootnoteAndEndnote);
    ASSERT_NE(hook, nullptr);
    // Both commands share one hook, which is why the command id is passed again when it is called.
    EXPECT_EQ(CommandHook(kCmdNoteOptions), hook);
    {
        // The inner block destroys the document while the seams are still installed.
        TDoc doc(true);
        OneParagraph(doc);
        SetActiveDoc(&doc);
        // A copy on purpose: the dialog changes the section's own record, and the old number
        // format is compared again after Esc and after the undo.
        const TNoteOptionsRec before = FootnoteOptions(doc);
        {
            // A setting is changed before Esc, so the checks below show that a pending choice is
            // dropped. The block ends this driver before the next one waits for a dialog with the
            // same caption.
            D driver("Footnote & Endnote", {D::ChooseIn("NumFmtCmbBx", 1), [](HWND d) { D::PressEscape(d); }});
            hook(kCmdFootnoteAndEndnote);
            EXPECT_TRUE(driver.Finished());
        }
        EXPECT_EQ(doc.UndoHistory().Count(), 0);
        EXPECT_FALSE(DocHasNotes(doc, 1));
        EXPECT_EQ(FootnoteOptions(doc).NumberFormat, before.NumberFormat);
        {
            D driver("Footnote & Endnote", {D::ChooseIn("NumFmtCmbBx", 1), D::ClickOn("&Insert")});
            hook(kCmdFootnoteAndEndnote);
            EXPECT_TRUE(driver.Finished());
        }
        // Kind 1 stands for footnotes here and kind 2 for endnotes, in DocHasNotes as in noteKind.
        EXPECT_TRUE(DocHasNotes(doc, 1));
        EXPECT_EQ(FootnoteOptions(doc).NumberFormat, 1);
        EXPECT_EQ(Options().internal.noteKind, 1);
        doc.Undo(true);
        EXPECT_FALSE(DocHasNotes(doc, 1)) << "one undo takes the note back";
        EXPECT_EQ(FootnoteOptions(doc).NumberFormat, before.NumberFormat) << "and the settings with it";
        // Nothing is left to undo after a single Undo, so the note and the number format were
        // recorded together and not as two steps.
        EXPECT_FALSE(doc.UndoHistory().CanUndo());
        // The active document is a pointer to a local; it is cleared before the block ends so that
        // it never points to a destroyed document.
        SetActiveDoc(nullptr);
    }
    RemoveSeams();
    EXPECT_EQ(CommandHook(kCmdFootnoteAndEndnote), nullptr);
}

// Note Options applies without inserting, and the kind chosen is remembered for the next time.
TEST(NoteDialogWiring, NoteOptionsAppliesWithoutANoteAndRemembersTheKind) {
    TOptionsScope options;
    InstallSeams();
    {
        TDoc doc(true);
        OneParagraph(doc);
        SetActiveDoc(&doc);
        {
            // The endnote button is clicked before the format is chosen, so that index 3 lands in
            // the section's endnote options and not in those for footnotes.
            D driver("Footnote & Endnote",
                     {[](HWND d) { D::Click(D::Control(d, "EndRadBtn")); }, D::ChooseIn("NumFmtCmbBx", 3),
                      D::ClickOn("&Apply")});
            CommandHook(kCmdNoteOptions)(kCmdNoteOptions);
            EXPECT_TRUE(driver.Finished());
        }
        EXPECT_FALSE(DocHasNotes(doc, 1));
        EXPECT_FALSE(DocHasNotes(doc, 2));
        EXPECT_EQ(static_cast<const TSection*>(doc.Sections[0])->EndnoteOptions.NumberFormat, 3);
        // The changed settings alone make an undo step, even though no note was inserted.
        EXPECT_EQ(doc.UndoHistory().Count(), 1);
        EXPECT_EQ(Options().internal.noteKind, 2);
        SetActiveDoc(nullptr);
    }
    RemoveSeams();
}

// Insert Footnote and Insert Endnote need no dialog; inside a note, Insert Footnote goes back to the reference.
TEST(NoteDialogWiring, DirectInsertionsMakeANoteOfTheirKind) {
    TOptionsScope options;
    InstallSeams();
    {
        TDoc doc(true);
        OneParagraph(doc);
        SetActiveDoc(&doc);
        CommandHook(kCmdInsertEndnote)(kCmdInsertEndnote);
        EXPECT_TRUE(DocHasNotes(doc, 2));
        EXPECT_FALSE(DocHasNotes(doc, 1));
        // Puts the caret back at a known place in the main text, wherever the endnote insertion
        // left it, because Insert Footnote acts differently from inside a note.
        doc.MoveCaretTo(0, 2, 0, cpfClearSelection);
        CommandHook(kCmdInsertFootnote)(kCmdInsertFootnote);
        EXPECT_TRUE(DocHasNotes(doc, 1));
        // Moves into the first paragraph of the footnote story. The assertion after it guards the
        // precondition: with the caret still in the main text, the next call would be an ordinary
        // insertion.
        doc.MoveCaretTo(doc.GetStoryFirstPar(stFootnotes), 1, 0, cpfClearSelection);
        ASSERT_EQ(doc.GetStoryOfPar(doc.CaretPos.ParIndex), stFootnotes);
        // Taken after both insertions, so an unchanged count means the last command only moved the
        // caret.
        const int32_t steps = doc.UndoHistory().Count();
        CommandHook(kCmdInsertFootnote)(kCmdInsertFootnote);
        EXPECT_EQ(doc.GetStoryOfPar(doc.CaretPos.ParIndex), stMain);
        EXPECT_EQ(doc.UndoHistory().Count(), steps) << "no second note from inside the first";
        SetActiveDoc(nullptr);
    }
    RemoveSeams();
}
