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

// Before a first save a document without a title is offered its first sentence as the title: the dialog shows
// it, OK stores it, Cancel leaves the title empty; a title the document has is never replaced.
TEST(SavePropertiesPromptWiring, ADocumentWithoutATitleIsOfferedItsFirstSentence) {
    TOptionsScope options;
    InstallSeams();
    Options().loadSave.flags |= 0x04u;  // "Offer document prop&erties on saving"
    struct TCase {
        const char* what;
        std::wstring title;       // the document's before the save
        const char* button;
        std::wstring shown, kept;  // in the dialog's title edit; the document's afterwards
    };
    const TCase cases[] = {
        {"no title, OK", L"", "OK", L"Quarterly figures", L"Quarterly figures"},
        {"no title, Cancel", L"", "Cancel", L"Quarterly figures", L""},
        {"a title of its own", L"Minutes", "OK", L"Minutes", L"Minutes"},
    };
    for (const TCase& c : cases) {
        TDoc doc(true);
        doc.SetStateFlag(sfHeadless, false);
        bool firstUsed = false;
        doctest::AddParagraph(doc, firstUsed, "Quarterly figures. They rose.{2}", stMain, DefaultParFormat);
        doc.FormatId = ffRtf;
        doc.DocProps.Title = c.title;
        std::wstring shown;
        {
            TModalDriver driver("Document Properties", {[&shown](HWND d) {
                                                            HWND edit = TModalDriver::Control(d, "TitleEdt");
                                                            wchar_t text[256] = {};
                                                            GetWindowTextW(edit, text, 256);
                                                            shown = text;
                                                        },
                                                        TModalDriver::ClickOn(c.button)});
            EXPECT_EQ(PromptDocumentProperties(doc, true), std::string(c.button) == "OK") << c.what;
            EXPECT_TRUE(driver.Finished()) << c.what;
        }
        EXPECT_EQ(shown, c.shown) << c.what;
        EXPECT_EQ(doc.DocProps.Title, c.kept) << c.what;
    }
    RemoveSeams();
}
