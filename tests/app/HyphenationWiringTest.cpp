// Hyphenation as the start-up wires it: line breaking asks the hyphenation manager, which reads the patterns the
// build made beside the program, and a justified English paragraph breaks its long word at a point the manager
// gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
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

// The word that did not fit is offered with every point the manager gives; what may be chosen is cut by what
// fits on the line with its hyphen (tail) and by an elided article (head).
TEST_F(HyphenationWiringTest, ManualHyphenationOffersTheWordThatDidNotFitWithWhatFits) {
    const auto& services = Answers<THyphenateServices>();
    ASSERT_NE(nullptr, services.breakableWord);
    ASSERT_NE(nullptr, services.ask);
    doc->Hyphenation.AutoHyphenate = 0;
    struct Case {
        const char* language;
        const char* before;  // the text before the word on the line
        std::string word;
        int32_t fits;        // characters of the word the line has room for, with a hyphen after them
        int32_t head;
    };
    const Case cases[] = {
        {"1033", "aaaa ", "internationalization", 6, 0},
        {"1033", "aaaa ", "internationalization", 10, 0},
        {"1033", "aaaa ", "internationalization", 14, 0},
        {"1036", "aaaa ", "l'internationalisation", 9, 2},  // the article stays whole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word + " " + std::to_string(c.fits));
        const std::string& word = c.word;
        const std::string line = c.before;
        const std::string fitting = line + word.substr(0, static_cast<size_t>(c.fits)) + "-";
        // Less than the next character more: only those characters fit.
        TPar* par = AddPar(std::string("<22=") + c.language + ">" + line + word + " end{2}");
        LayOut(par, Twips(TextWidth(fitting)) + Twips(TextWidth("i")) / 2);
        ASSERT_GE(par->GetLineCount(), 2);
        ASSERT_EQ(line, LineText(*par->GetLine(0))) << "automatic hyphenation off: the word moves whole";
        const int32_t index = doc->GetParCount() - 1;
        THyphenationOffer offer;
        ASSERT_TRUE(services.breakableWord(*doc, index, 0, offer));
        EXPECT_EQ(static_cast<int32_t>(line.size()), offer.wordStart);
        EXPECT_EQ(static_cast<int32_t>(word.size()), offer.wordLength);
        EXPECT_EQ(c.head, offer.head);
        EXPECT_EQ(static_cast<int32_t>(word.size()) - c.fits, offer.tail);
        std::vector<int32_t> expected;
        HyphenateWord(std::atoi(c.language), word.substr(static_cast<size_t>(c.head)), expected);
        for (int32_t& p : expected) p += c.head;
        EXPECT_EQ(expected, offer.points) << "every suggestion is shown, also those that do not fit";
        EXPECT_EQ(std::atoi(c.language), offer.language);
        EXPECT_FALSE(services.breakableWord(*doc, index, par->GetLineCount() - 1, offer))
            << "nothing is cut at the paragraph's last line";
    }
}

TEST_F(HyphenationWiringTest, AWordOfWhichNothingFitsOrThatIsTooShortIsNotOffered) {
    const auto& services = Answers<THyphenateServices>();
    doc->Hyphenation.AutoHyphenate = 0;
    const std::string word = "internationalization";
    // Room for the hyphen alone after "aaaa ".
    TPar* par = AddPar("<22=1033>aaaa " + word + " end{2}");
    LayOut(par, Twips(TextWidth("aaaa -")) + 1);
    ASSERT_GE(par->GetLineCount(), 2);
    THyphenationOffer offer;
    EXPECT_FALSE(services.breakableWord(*doc, 0, 0, offer));

    par = AddPar("<22=1033>aaaa abc end{2}");
    LayOut(par, Twips(TextWidth("aaaa ab-")) + 1);
    ASSERT_GE(par->GetLineCount(), 2);
    EXPECT_FALSE(services.breakableWord(*doc, 1, 0, offer)) << "three characters are too few";
}

TEST_F(HyphenationWiringTest, AWordWithoutSuggestionsIsStillOffered) {
    THyphenatorServices none;
    none.hyphenateWord = [](int32_t, std::string_view, std::vector<int32_t>&) { return true; };
    THyphenatorScope noPoints(none);
    doc->Hyphenation.AutoHyphenate = 0;
    TPar* par = AddPar("<22=1033>aaaa strengths end{2}");
    LayOut(par, Twips(TextWidth("aaaa stren-")) + 1);
    THyphenationOffer offer;
    ASSERT_TRUE(Answers<THyphenateServices>().breakableWord(*doc, 0, 0, offer));
    EXPECT_TRUE(offer.points.empty());
    EXPECT_EQ(4, offer.tail) << "\"stren\" fits";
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
