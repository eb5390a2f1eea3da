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
#include "editing/undo/UndoHistory.h"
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
