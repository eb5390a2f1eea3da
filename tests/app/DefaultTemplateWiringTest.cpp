// "Default..." of the page-settings and font dialogs as the start-up wires it: after its question (which names
// the template), Yes writes the dialog's record into the default template in the templates folder, so that the
// template read again carries it; No writes nothing. The dialog stays open and the document is not changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StartedProgram.h"
#include "app/DocDispatcher.h"
#include "app/DocFormats.h"
#include "commands/CommandManager.h"
#include "dialogs/format/ModalDriver.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/CommandIds.h"
#include "foundation/files/Files.h"
#include "foundation/numbers/Units.h"

namespace defaulttemplatewiringtest {

namespace {

using D = TModalDriver;
// The page settings open on the sheet last left with OK.
const D::TStep kMarginsSheet = D::OnSheet("Pages", 0);

// Filled by Answer and read by the tests. These are globals because Answer is a plain function
// without access to the fixture, so SetUp resets both before each test.
std::vector<std::string> gBoxes;
int gAnswer = mrYes;
// Stands in for the program's message boxes: it records the question and returns the prepared
// answer at once, so no box waits for a user.
int Answer(const std::string& text, TMsgKind, uint16_t) {
    gBoxes.push_back(text);
    return gAnswer;
}

class DefaultTemplateWiring : public apptest::TStartedProgram {
protected:
    DefaultTemplateWiring() : TStartedProgram(Answer) {}
    void SetUp() override {
        TStartedProgram::SetUp();
        // The numbers typed into the dialogs are read in this unit; the expected 2880 and 1440
        // below hold only for inches. It is set after the base SetUp, which starts the program.
        Options().measurementUnit = muInches;
        gBoxes.clear();
        gAnswer = mrYes;
    }
    // The default template as a new document would read it.
    template <class TLook>
    void InTemplate(TLook look) {
        // The template is held only while look runs and is released afterwards, so look must copy
        // out what it needs. A failed ASSERT here leaves InTemplate only; the calling test goes
        // on.
        TDocDispatcher* dispatcher = DocDispatcher();
        ASSERT_NE(dispatcher, nullptr);
        TDoc* templateDoc = dispatcher->GetTemplateDoc(GetDefaultTemplateName(ffRtf));
        ASSERT_NE(templateDoc, nullptr);
        look(*templateDoc);
        dispatcher->ReleaseTemplateDoc(templateDoc);
    }
    // In twips, 1440 to the inch, from the first section only.
    static int32_t TopMargin(TDoc& doc) { return static_cast<const TSection*>(doc.Sections[0])->PageParams.TopMargin; }
};

TEST_F(DefaultTemplateWiring, PageSettingsDefaultWritesTheMarginsIntoTheTemplateAfterYes) {
    TDoc* doc = OpenRtf("hello.rtf", "{\\rtf1\\ansi Hello\\par}");
    ASSERT_NE(doc, nullptr);
    const int32_t before = TopMargin(*doc);
    int32_t templateBefore = 0;
    InTemplate([&](TDoc& t) { templateBefore = TopMargin(t); });
    // 2880 is the typed 2 inches (2 * 1440). A template that already had this margin would let the
    // checks below pass without any write.
    ASSERT_NE(templateBefore, 2880);

    // No comes first, while the template is still untouched; after a Yes its margin could not show
    // that No wrote nothing.
    gAnswer = mrNo;
    {
        // The driver gets its steps before the command runs, because ExecuteCommand returns only
        // once the modal dialog has closed. The braces end this driver before the next one is
        // made.
        D driver("Page Settings",
                 {kMarginsSheet, D::TypeInto("TMEdt", "2"), D::ClickOn("&Default..."), D::ClickOn("Cancel")});
        CommandManager().ExecuteCommand(kCmdPageSettings);
        EXPECT_TRUE(driver.Finished());
    }
    ASSERT_EQ(gBoxes.size(), 1u);
    // rfind with position 0 matches only at the start, so this compares the opening words and
    // leaves out the template's name that follows.
    EXPECT_EQ(gBoxes[0].rfind("Do you want the current page settings to become the default page settings?\r\r"
                              "This change will affect all new documents created from the \"",
                              0),
              0u)
        << gBoxes[0];
    InTemplate([&](TDoc& t) { EXPECT_EQ(TopMargin(t), templateBefore) << "No writes nothing"; });

    gAnswer = mrYes;
    {
        // The margin is typed again because the earlier Cancel dropped it.
        D driver("Page Settings",
                 {kMarginsSheet, D::TypeInto("TMEdt", "2"), D::ClickOn("&Default..."), D::ClickOn("Cancel")});
        CommandManager().ExecuteCommand(kCmdPageSettings);
        EXPECT_TRUE(driver.Finished()) << "the dialog stayed open after Default...";
    }
    InTemplate([&](TDoc& t) { EXPECT_EQ(TopMargin(t), 2880); });
    EXPECT_TRUE(FileExists(DocDispatcher()->GetTemplatesFolder() + ExtractFileName(GetDefaultTemplateName(ffRtf))));
    EXPECT_EQ(TopMargin(*doc), before) << "Cancel leaves the document as it was";
    EXPECT_EQ(doc->UndoHistory().Count(), 0);
}

TEST_F(DefaultTemplateWiring, FontDefaultWritesTheSizeIntoTheTemplatesText) {
    ASSERT_NE(OpenRtf("hello.rtf", "{\\rtf1\\ansi Hello\\par}"), nullptr);
    {
        D driver("Font Format", {D::TypeInto("FontSizeEdt", "20"), D::ClickOn("&Default..."), D::ClickOn("Cancel")});
        CommandManager().ExecuteCommand(kCmdFontFormat);
        EXPECT_TRUE(driver.Finished());
    }
    ASSERT_EQ(gBoxes.size(), 1u) << gBoxes.back();
    EXPECT_EQ(gBoxes[0].rfind("Do you want the current font settings to become the default font settings?", 0), 0u);
    InTemplate([&](TDoc& t) {
        TCharFormatRec format;
        t.GetCharFormatAtPos(TDocPosRec{0, 0, 0, 0}, format);
        // The size is kept in half-points: 20 points typed gives 40.
        EXPECT_EQ(format[cpSize], 40);
    });
}

TEST_F(DefaultTemplateWiring, ParagraphDefaultWritesTheIndentIntoTheTemplatesText) {
    ASSERT_NE(OpenRtf("hello.rtf", "{\\rtf1\\ansi Hello\\par}"), nullptr);
    {
        D driver("Paragraph Format", {D::TypeInto("LIEdt", "1"), D::ClickOn("&Default..."), D::ClickOn("Cancel")});
        CommandManager().ExecuteCommand(kCmdParagraphFormat);
        EXPECT_TRUE(driver.Finished());
    }
    ASSERT_EQ(gBoxes.size(), 1u) << gBoxes.back();
    EXPECT_EQ(gBoxes[0].rfind("Do you want the current paragraph settings to become the default paragraph settings?",
                              0),
              0u);
    // One inch in twips.
    InTemplate([&](TDoc& t) { EXPECT_EQ(t.GetPar(0)->Format.LeftIndent, 1440); });
}

}  // namespace

}  // namespace defaulttemplatewiringtest
