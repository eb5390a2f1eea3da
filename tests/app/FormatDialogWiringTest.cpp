// File > Page Settings through the program's own start-up wiring: the hook the seams install opens the
// dialog on the active document, and its OK changes the pages in one undo step.
#include <gtest/gtest.h>

#include <windows.h>

#include "app/DocDispatcher.h"
#include "app/Seams.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/format/ModalDriver.h"
#include "document/Doc.h"
#include "document/DocTestSupport.h"
#include "document/formatting/FormatOps.h"
#include "document/sections/Section.h"
#include "editing/headers/HeaderFooterEditing.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/Seam.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"

TEST(FormatDialogWiring, PageSettingsCommandAppliesTheDialogsMarginsInOneStep) {
    TOptionsScope options;
    Options().measurementUnit = muInches;
    InstallSeams();
    const TCommandHook hook = CommandHook(kCmdPageSettings);
    ASSERT_NE(hook, nullptr);
    {
        TDoc doc(true);
        doc.SetStateFlag(sfHeadless, false);  // headless documents keep no undo list
        bool firstUsed = false;
        doctest::AddParagraph(doc, firstUsed, "One{0}", stMain, DefaultParFormat);
        SetActiveDoc(&doc);
        {
            TModalDriver driver("Page Settings",
                                {TModalDriver::TypeInto("TMEdt", "2"), TModalDriver::ClickOn("Cancel")});
            hook(kCmdPageSettings);
            EXPECT_TRUE(driver.Finished());
        }
        EXPECT_EQ(1440, static_cast<const TSection*>(doc.Sections[0])->PageParams.TopMargin);
        EXPECT_EQ(0, doc.UndoHistory().Count());
        {
            TModalDriver driver("Page Settings", {TModalDriver::TypeInto("TMEdt", "2"), TModalDriver::ClickOn("OK")});
            hook(kCmdPageSettings);
            EXPECT_TRUE(driver.Finished());
        }
        EXPECT_EQ(2880, static_cast<const TSection*>(doc.Sections[0])->PageParams.TopMargin);
        EXPECT_EQ(1, doc.UndoHistory().Count());
        SetActiveDoc(nullptr);
    }
    RemoveSeams();
    EXPECT_EQ(CommandHook(kCmdPageSettings), nullptr);
}

// Insert > Page Numbers and the header/footer code ask the same dialog through the seam the start-up wiring
// installs: it opens on the stored placement, and OK stores the choice and hands it on; Esc hands nothing on.
TEST(FormatDialogWiring, PageNumbersDialogOpensOnTheStoredPlacementAndStoresTheChoice) {
    TOptionsScope options;
    Options().print.pageNumPos = 0;
    Options().print.pageNumAlign = 1;
    InstallSeams();
    const auto dialog = Answers<THeaderFooterServices>().pageNumbersDialog;
    ASSERT_NE(dialog, nullptr);
    {
        TDoc doc(true);
        bool firstUsed = false;
        doctest::AddParagraph(doc, firstUsed, "One{0}", stMain, DefaultParFormat);
        TPageNumberSettings settings{1, 2, true};
        LRESULT shownAlignment = -1;
        {
            TModalDriver driver("Insert Page Numbers",
                                {[&](HWND d) {
                                     shownAlignment = SendMessageA(TModalDriver::Control(d, "AlignCmbBx"),
                                                                   CB_GETCURSEL, 0, 0);
                                 },
                                 [](HWND d) { TModalDriver::PressEscape(d); }});
            EXPECT_FALSE(dialog(doc, settings));
            EXPECT_TRUE(driver.Finished());
        }
        EXPECT_EQ(1, shownAlignment);
        EXPECT_EQ(1, Options().print.pageNumAlign);
        {
            TModalDriver driver("Insert Page Numbers",
                                {TModalDriver::ChooseIn("AlignCmbBx", 4), TModalDriver::ChooseIn("PosCmbBx", 1),
                                 TModalDriver::ClickOn("OK")});
            EXPECT_TRUE(dialog(doc, settings));
            EXPECT_TRUE(driver.Finished());
        }
        EXPECT_EQ(1, settings.Position);
        EXPECT_EQ(4, settings.Alignment);
        EXPECT_EQ(4, Options().print.pageNumAlign);
        EXPECT_EQ(1, Options().print.pageNumPos);
    }
    RemoveSeams();
    EXPECT_EQ(Answers<THeaderFooterServices>().pageNumbersDialog, nullptr);
}

// Insert > Drop Cap through the start-up wiring: the dialog opens on the last values used, its OK makes the drop
// cap in one undo step and is remembered; Esc makes none.
TEST(FormatDialogWiring, InsertDropCapRemembersItsValuesAndMakesTheCapInOneStep) {
    TOptionsScope options;
    Options().internal.dropCapProps[1] = 2;
    InstallSeams();
    const TCommandHook hook = CommandHook(kCmdInsertDropCap);
    ASSERT_NE(hook, nullptr);
    {
        TDoc doc(true);
        doc.SetStateFlag(sfHeadless, false);
        bool firstUsed = false;
        doctest::AddParagraph(doc, firstUsed, "Alpha beta gamma{0}", stMain, DefaultParFormat);
        SetActiveDoc(&doc);
        std::string shownLines;
        {
            TModalDriver driver("Drop Cap", {[&](HWND d) {
                                                 char text[16] = {};
                                                 GetWindowTextA(TModalDriver::Control(d, "LineEdt"), text, 16);
                                                 shownLines = text;
                                             },
                                             [](HWND d) { TModalDriver::PressEscape(d); }});
            hook(kCmdInsertDropCap);
            EXPECT_TRUE(driver.Finished());
        }
        EXPECT_EQ("2", shownLines);
        EXPECT_EQ(0, doc.UndoHistory().Count());
        {
            TModalDriver driver("Drop Cap", {TModalDriver::TypeInto("LineEdt", "4"), TModalDriver::ClickOn("OK")});
            hook(kCmdInsertDropCap);
            EXPECT_TRUE(driver.Finished());
        }
        EXPECT_NE(doc.GetDropCapField(0), nullptr);
        EXPECT_EQ(1, doc.UndoHistory().Count());
        EXPECT_EQ(4, Options().internal.dropCapProps[1]);
        SetActiveDoc(nullptr);
    }
    RemoveSeams();
    EXPECT_EQ(CommandHook(kCmdInsertDropCap), nullptr);
}
