// Copy Font Format and Copy Paragraph Format through the program's own start-up wiring: the paste commands are
// offered only once something was copied, and then they are; the font dialog's Copy button copies as well.
#include <gtest/gtest.h>

#include "StartedProgram.h"
#include "commands/CommandManager.h"
#include "commands/state/CommandContext.h"
#include "dialogs/format/ModalDriver.h"
#include "document/Doc.h"
#include "document/DocPos.h"
#include "editing/format/FormatBrush.h"
#include "foundation/CommandIds.h"
#include "foundation/FormatRec.h"

namespace {

class CopiedFormatsWiring : public apptest::TStartedProgram {
protected:
    void SetUp() override {
        TStartedProgram::SetUp();
        // Process-wide: earlier tests may have copied formats.
        savedFontCopied_ = FormatBrushState().FontCopied;
        savedParFilled_ = ParFormatClipboard().filled;
        FormatBrushState().FontCopied = false;
        ParFormatClipboard().filled = 0;
        InvalidateCommandContext();
    }
    void TearDown() override {
        FormatBrushState().FontCopied = savedFontCopied_;
        ParFormatClipboard().filled = savedParFilled_;
        TStartedProgram::TearDown();
    }

private:
    bool savedFontCopied_ = false;
    uint8_t savedParFilled_ = 0;
};

bool Enabled(int32_t id) {
    InvalidateCommandContext();
    return CommandManager().IsCommandEnabled(id);
}

}  // namespace

TEST_F(CopiedFormatsWiring, APasteCommandIsOfferedOnceItsFormatWasCopied) {
    struct Case {
        int32_t copy;
        int32_t paste;
    } cases[] = {{kCmdCopyFontFormat, kCmdPasteFontFormat},
                 {kCmdCopyParagraphFormat, kCmdPasteParagraphFormat},
                 {kCmdCopyFontFormat, kCmdPasteAllFormatting},
                 {kCmdCopyParagraphFormat, kCmdPasteAllFormatting}};
    for (const Case& c : cases) {
        FormatBrushState().FontCopied = false;
        ParFormatClipboard().filled = 0;
        TDoc* doc = OpenRtf("copied.rtf", "{\\rtf1 {\\b bold} words\\par}");
        ASSERT_NE(doc, nullptr);
        EXPECT_FALSE(Enabled(c.paste)) << c.paste << ": nothing copied yet";
        ASSERT_TRUE(Enabled(c.copy)) << c.copy;
        CommandManager().ExecuteCommand(c.copy);
        // Without an edit, the refresh the copy asks for is what brings the paste command's state up to date.
        EXPECT_TRUE(CommandManager().IsCommandEnabled(c.paste)) << c.copy << " then " << c.paste;
        RemoveAllDocuments();
    }
}

TEST_F(CopiedFormatsWiring, TheFontDialogsCopyButtonOffersPasteFontFormat) {
    TDoc* doc = OpenRtf("copied.rtf", "{\\rtf1 {\\b bold} words\\par}");
    ASSERT_NE(doc, nullptr);
    doc->Selection->SetSingleRange(0, 0, 0, 4);
    ASSERT_FALSE(Enabled(kCmdPasteFontFormat));
    TModalDriver driver("Font Format", {TModalDriver::ClickOn("Copy"), TModalDriver::ClickOn("Cancel")});
    CommandManager().ExecuteCommand(kCmdFontFormat);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(1, FormatBrushState().CharFormat[cpBold]) << "the selection's bold, copied";
    // No invalidation here: the refresh the button asks for is what updates the paste command's state.
    EXPECT_TRUE(CommandManager().IsCommandEnabled(kCmdPasteFontFormat));
    EXPECT_TRUE(CommandManager().IsCommandEnabled(kCmdPasteAllFormatting));
}
