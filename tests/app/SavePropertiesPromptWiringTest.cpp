// The prompt before a first save through the program's own start-up wiring: "Offer document prop&erties on
// saving" decides whether the save path shows Document Properties; Cancel there keeps the document unsaved, OK
// stores the texts; with the option off nothing is asked.
#include <gtest/gtest.h>

#include <windows.h>

#include "app/Seams.h"
#include "dialogs/format/ModalDriver.h"
#include "document/Doc.h"
#include "document/DocTestSupport.h"
#include "document/formatting/FormatOps.h"
#include "formats/save/SaveCommands.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "foundation/settings/Options.h"

TEST(SavePropertiesPromptWiring, TheLoadSaveOptionDecidesAndCancelKeepsTheDocumentUnsaved) {
    TOptionsScope options;
    InstallSeams();
    const auto asked = Answers<TSaveCommandServices>().propertiesBeforeFirstSave;
    ASSERT_NE(asked, nullptr);
    {
        TDoc doc(true);
        doc.SetStateFlag(sfHeadless, false);
        bool firstUsed = false;
        doctest::AddParagraph(doc, firstUsed, "One{2}", stMain, DefaultParFormat);
        doc.FormatId = ffRtf;

        Options().loadSave.flags &= ~0x04u;
        EXPECT_FALSE(asked());
        doc.SetStateFlag(sfAskProperties, true);
        EXPECT_TRUE(PromptDocumentProperties(doc, false));
        EXPECT_TRUE(doc.GetStateFlag(sfAskProperties)) << "no dialog ran with the option off";

        Options().loadSave.flags |= 0x04u;  // "Offer document prop&erties on saving"
        EXPECT_TRUE(asked());
        {
            TModalDriver driver("Document Properties",
                                {TModalDriver::TypeInto("TitleEdt", "Dropped"), TModalDriver::ClickOn("Cancel")});
            EXPECT_FALSE(PromptDocumentProperties(doc, false)) << "Cancel stops the save";
            EXPECT_TRUE(driver.Finished());
        }
        EXPECT_EQ(L"", doc.DocProps.Title);
        EXPECT_FALSE(doc.GetStateFlag(sfAskProperties)) << "asked once";
        EXPECT_TRUE(PromptDocumentProperties(doc, false)) << "the next save asks no more";
        {
            TModalDriver driver("Document Properties",
                                {TModalDriver::TypeInto("TitleEdt", "Minutes"), TModalDriver::ClickOn("OK")});
            EXPECT_TRUE(PromptDocumentProperties(doc, true)) << "Save As asks every time";
            EXPECT_TRUE(driver.Finished());
        }
        EXPECT_EQ(L"Minutes", doc.DocProps.Title);
    }
    RemoveSeams();
    EXPECT_EQ(Answers<TSaveCommandServices>().propertiesBeforeFirstSave, nullptr);
}
