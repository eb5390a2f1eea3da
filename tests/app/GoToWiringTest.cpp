// Edit > Go To and File > Properties through the program's own start-up wiring: Go To opens the one window on
// the active document and moves its caret; editing a header or footer in place hides the window; Properties edits
// the document's texts as one undo step, and the save commands' prompt asks the same dialog.
#include <gtest/gtest.h>

#include <windows.h>

#include "app/DocDispatcher.h"
#include "app/Seams.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/format/ModalDriver.h"
#include "dialogs/navigate/GoToForm.h"
#include "dialogs/navigate/GoToTargets.h"
#include "document/Doc.h"
#include "document/DocTestSupport.h"
#include "document/formatting/FormatOps.h"
#include "editing/headers/HeaderFooterEditing.h"
#include "editing/undo/UndoHistory.h"
#include "formats/DocDialogs.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ValEdit.h"

// Both tests install the seams themselves and build the document in an inner block. The order
// matters: the document stops being the active one before it is destroyed, and RemoveSeams comes
// last, after which the hooks must be gone.
TEST(GoToWiring, GoToOpensTheWindowOnTheActiveDocumentAndHeaderEditingHidesIt) {
    TOptionsScope options;
    InstallSeams();
    const TCommandHook hook = CommandHook(kCmdGoTo);
    ASSERT_NE(hook, nullptr);
    ASSERT_NE(Answers<THeaderFooterServices>().hideSearchWindows, nullptr);
    {
        TDoc doc(true);
        bool firstUsed = false;
        // Three paragraphs with indexes 0 to 2, so that the last one can be asked for by number.
        for (const char* text : {"One{2}", "Two{2}", "Three{2}"}) doctest::AddParagraph(doc, firstUsed, text, stMain, DefaultParFormat);
        doc.ViewMode = vmNormal;
        SetActiveDoc(&doc);
        hook(kCmdGoTo);
        ASSERT_TRUE(GoToFormExists());
        TGoToForm& form = GoToForm();
        EXPECT_TRUE(form.Visible());
        form.SetObjectKind(gkParagraph);
        TModalDriver::Type(form.NumUpDnEdt->Handle(), "3");
        TModalDriver::Click(form.GoToBtn->Handle());
        // The window counts paragraphs from 1 and the document from 0, so typing 3 puts the caret
        // in paragraph 2.
        EXPECT_EQ(2, doc.CaretPos.ParIndex);
        // Calls the installed service directly, without starting header editing.
        Answers<THeaderFooterServices>().hideSearchWindows(doc);
        EXPECT_FALSE(form.Visible());
        // Clears the active document while doc still exists; it is destroyed at the end of this
        // block.
        SetActiveDoc(nullptr);
    }
    RemoveSeams();
    EXPECT_EQ(CommandHook(kCmdGoTo), nullptr);
    // Hiding left the window in existence; removing the seams is what destroys it.
    EXPECT_FALSE(GoToFormExists());
}

TEST(GoToWiring, PropertiesChangeTheTextsInOneStepAndTheSavePromptAsksTheSameDialog) {
    TOptionsScope options;
    InstallSeams();
    const TCommandHook hook = CommandHook(kCmdDocumentProperties);
    ASSERT_NE(hook, nullptr);
    {
        TDoc doc(true);
        doc.SetStateFlag(sfHeadless, false);  // headless documents keep no undo list
        bool firstUsed = false;
        doctest::AddParagraph(doc, firstUsed, "One{2}", stMain, DefaultParFormat);
        // Set directly on the document, so it makes no undo step and the count below starts at 0.
        doc.DocProps.Title = L"Old";
        SetActiveDoc(&doc);
        {
            // The driver is set up first because the hook does not return until the dialog has
            // closed. Its block ends before the next driver is made for the same dialog title.
            TModalDriver driver("Document Properties",
                                {TModalDriver::TypeInto("TitleEdt", "Changed"), TModalDriver::ClickOn("Cancel")});
            hook(kCmdDocumentProperties);
            EXPECT_TRUE(driver.Finished());
        }
        EXPECT_EQ(L"Old", doc.DocProps.Title);
        // Cancel drops the typed title and must not leave an empty undo step behind.
        EXPECT_EQ(0, doc.UndoHistory().Count());
        {
            TModalDriver driver("Document Properties",
                                {TModalDriver::TypeInto("TitleEdt", "New title"), TModalDriver::ClickOn("OK")});
            hook(kCmdDocumentProperties);
            EXPECT_TRUE(driver.Finished());
        }
        EXPECT_EQ(L"New title", doc.DocProps.Title);
        // One step for the whole dialog, and undoing it brings back "Old".
        EXPECT_EQ(1, doc.UndoHistory().Count());
        doc.Undo(true);
        EXPECT_EQ(L"Old", doc.DocProps.Title);
        {
            TModalDriver driver("Document Properties", {TModalDriver::ClickOn("Cancel")});
            // Called directly, as a save would, and not through the command hook. A false result
            // tells the caller that the user cancelled.
            EXPECT_FALSE(EditDocumentProperties(doc)) << "Cancel at the save prompt keeps the document unsaved";
            EXPECT_TRUE(driver.Finished());
        }
        SetActiveDoc(nullptr);
    }
    RemoveSeams();
    EXPECT_EQ(CommandHook(kCmdDocumentProperties), nullptr);
    // The save prompt's service is installed apart from the command hook, so its removal is
    // checked separately.
    EXPECT_EQ(Answers<TDocDialogServices>().documentProperties, nullptr);
}
