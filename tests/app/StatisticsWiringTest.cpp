// Statistics as the start-up wires them: a plain-text document's format line names its encoding, and the box
// comes with the caption of what was counted.
#include <gtest/gtest.h>

#include <string>

#include "app/Seams.h"
#include "document/Doc.h"
#include "document/statistics/DocStatistics.h"
#include "formats/DocFormat.h"
#include "formats/text/TextEncoding.h"
#include "foundation/interaction/AskUser.h"
#include "framework/msgbox/MessageBox.h"

namespace {

std::string gCaption, gText;
int gBoxes = 0;

int Record(const std::string& text, TMsgKind kind, uint16_t buttons) {
    ++gBoxes;
    gText = text;
    gCaption = MessageDlgInfo().Caption;
    EXPECT_EQ(mkPlain, kind);
    EXPECT_EQ(mbOK, buttons);
    return mrOK;
}

class StatisticsWiringTest : public testing::Test {
protected:
    void SetUp() override {
        InstallSeams();
        oldAsk_ = Install<TAskUserServices>({Record});
        gBoxes = 0;
    }
    void TearDown() override {
        Install<TAskUserServices>(oldAsk_);
        RemoveSeams();
    }
    TAskUserServices oldAsk_;
};

}  // namespace

TEST_F(StatisticsWiringTest, APlainTextDocumentNamesItsEncodingAndTheBoxHasItsCaption) {
    TDoc doc(true);
    doc.FormatId = ffPlainText;
    doc.TextEncoding = teFirstCodePage + 2;
    doc.ShowStatistics();
    ASSERT_EQ(1, gBoxes);
    EXPECT_EQ("Document Statistics", gCaption);
    EXPECT_NE(std::string::npos, gText.find("Format: Plain Text / Windows-1252 (Western European)")) << gText;
    EXPECT_TRUE(MessageDlgInfo().Caption.empty()) << "the caption is for that one box";
}
