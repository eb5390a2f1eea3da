// Hyphenation as the start-up wires it: line breaking asks the hyphenation manager, which reads the patterns the
// build made beside the program, and a justified English paragraph breaks its long word at a point the manager
// gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Seams.h"
#include "commands/procedures/ProceduresHooks.h"
#include "editing/commands/DocumentCommands.h"
#include "foundation/CommandIds.h"
#include "foundation/interaction/AskUser.h"
#include "framework/msgbox/MessageBox.h"
#include "layout/LineTestSupport.h"
#include "layout/lines/Hyphenator.h"
#include "tools/hyphenation/HyphManager.h"

using namespace linetest;

namespace {

class HyphenationWiringTest : public LineFixture {
protected:
    void SetUp() override {
        LineFixture::SetUp();
        InstallSeams();
        doc->Hyphenation = THyphenationOptions{};
        doc->Hyphenation.Zone = 0;
    }
    void TearDown() override {
        RemoveSeams();
        LineFixture::TearDown();
    }
};

}  // namespace

TEST_F(HyphenationWiringTest, AJustifiedEnglishParagraphBreaksALongWordWhereTheManagerSays) {
    ASSERT_NE(nullptr, Answers<THyphenatorServices>().hyphenateWord);
    const std::string word = "internationalization";
    std::vector<int32_t> points;
    ASSERT_TRUE(HyphenateWord(0x0409, word, points));
    ASSERT_FALSE(points.empty());
    EXPECT_TRUE(HyphManager().GetLangData(9).HasData) << "the data beside the program was read";

    // Room for "aaaa " and a little more than half the word, so that some point fits.
    const int32_t width = Twips(TextWidth("aaaa " + word.substr(0, 14))) + 2;
    TPar* par = AddPar("<22=1033>aaaa " + word + " end{2}");
    par->Format.Alignment = 3;
    LayOut(par, width);
    ASSERT_GE(par->GetLineCount(), 2);
    const TLine* first = par->GetLine(0);
    EXPECT_TRUE(first->Flags & lfHyphenated);
    const std::string text = LineText(*first);
    ASSERT_EQ(0u, text.find("aaaa "));
    const auto broken = static_cast<int32_t>(text.size()) - 5;
    EXPECT_NE(points.end(), std::find(points.begin(), points.end(), broken))
        << text << ": the word breaks at a point the manager returned";
    EXPECT_EQ(word.substr(0, static_cast<size_t>(broken)), text.substr(5));
    EXPECT_EQ(0, QueuedMsgBoxCount()) << "English is in the data: nothing to report";
}

TEST_F(HyphenationWiringTest, ALanguageWithoutDataIsReportedOnceWhenTheMainWindowIsIdle) {
    const int before = QueuedMsgBoxCount();
    std::vector<int32_t> points;
    EXPECT_FALSE(HyphenateWord(0x0410, "internazionalizzazione", points)) << "Italian has no patterns";
    EXPECT_FALSE(HyphenateWord(0x0810, "internazionalizzazione", points));
    EXPECT_EQ(before + 1, QueuedMsgBoxCount());
    // Shown with nothing on screen: the test answers it.
    SuppressMsgBoxes = true;
    ShowQueuedMsgBox();
    SuppressMsgBoxes = false;
}

TEST_F(HyphenationWiringTest, ManualHyphenationIsOfferedTheWordThatDidNotFit) {
    const auto& services = Answers<THyphenateServices>();
    ASSERT_NE(nullptr, services.breakableWord);
    ASSERT_NE(nullptr, services.ask);
    doc->Hyphenation.AutoHyphenate = 0;
    const std::string word = "internationalization";
    TPar* par = AddPar("<22=1033>aaaa " + word + " end{2}");
    LayOut(par, Twips(TextWidth("aaaa " + word.substr(0, 14))) + 2);
    ASSERT_GE(par->GetLineCount(), 2);
    ASSERT_EQ("aaaa ", LineText(*par->GetLine(0))) << "automatic hyphenation off: the word moves whole";
    int32_t start = 0, length = 0;
    std::string points;
    ASSERT_TRUE(services.breakableWord(*doc, 0, 0, start, length, points));
    EXPECT_EQ(5, start);
    EXPECT_EQ(static_cast<int32_t>(word.size()), length);
    std::vector<int32_t> expected;
    HyphenateWord(0x0409, word, expected);
    std::string all;
    for (int32_t p : expected)
        if (p >= 2 && p <= length - 2) all += (all.empty() ? "" : " ") + std::to_string(p);
    EXPECT_EQ(all, points);
    EXPECT_FALSE(services.breakableWord(*doc, 0, 1, start, length, points)) << "\"end\" is too short";
}

TEST_F(HyphenationWiringTest, RemovingTheSeamsLeavesLineBreakingWithoutAHyphenator) {
    EXPECT_NE(nullptr, CommandHook(kCmdHyphenation)) << "Tools > Hyphenation is available";
    RemoveSeams();
    std::vector<int32_t> points;
    EXPECT_FALSE(HyphenateWord(0x0409, "internationalization", points));
    EXPECT_FALSE(HyphManagerCreated());
    EXPECT_EQ(nullptr, CommandHook(kCmdHyphenation));
    EXPECT_EQ(nullptr, Answers<THyphenateServices>().ask);
    InstallSeams();
}
