// The overlong-sentence search: the size limit, both directions and the end of the text.
#include <gtest/gtest.h>

#include "document/TextDocSupport.h"
#include "tools/words/LongSentenceSearch.h"

namespace longsentencesearchtest {

using doctest::DocOf;

namespace {

std::string English(const std::string& text) {
    return "<22=1033>" + text + "{2}";
}

std::string SelectedText(TDoc& doc) {
    return doctest::TextOf(doc, *doc.Selection->GetRange(0));
}

// The caret where the window would put it.
void Place(TDoc& doc, int32_t par, int32_t chr) {
    SetDocPos(par, chr, doc.CaretPos);
    doc.Select(par, chr, par, chr);
}

}  // namespace

TEST(LongSentenceSearch, ASentenceOfExactlyTheSizeIsOverlong) {
    struct {
        int32_t size;
        int32_t found;
    } cases[] = {{4, 5}, {5, 5}, {6, 0}};
    for (const auto& c : cases) {
        auto doc = DocOf({English("Short one. Now five words come here. End.")});
        EXPECT_EQ(FindLongSentence(*doc, true, c.size), c.found) << c.size;
        if (c.found) {
            EXPECT_EQ(SelectedText(*doc).rfind("Now five words come here.", 0), 0u) << SelectedText(*doc);
            EXPECT_EQ(doc->CaretPos.CharIndex, 11);  // the caret at the sentence's start
        }
    }
    EXPECT_EQ(SentenceWordsText(5), "Words in sentence: 5");
    EXPECT_STREQ(kNoLongSentencesMessage, "No overlong sentences.");
}

TEST(LongSentenceSearch, StepsAcrossParagraphsBothWays) {
    auto doc = DocOf({English("One two. Three four."), English("Tiny. A b c d e f."), English("Alpha beta gamma delta.")});
    ASSERT_EQ(FindLongSentence(*doc, true, 4), 6);
    EXPECT_EQ(doc->Selection->GetRange(0)->StartPos.ParIndex, 1);
    ASSERT_EQ(FindLongSentence(*doc, true, 4), 4);  // on from the found one
    EXPECT_EQ(doc->Selection->GetRange(0)->StartPos.ParIndex, 2);
    EXPECT_EQ(FindLongSentence(*doc, true, 4), 0);
    ASSERT_EQ(FindLongSentence(*doc, false, 4), 6);
    EXPECT_EQ(doc->Selection->GetRange(0)->StartPos.ParIndex, 1);
    // Previous from inside the first sentence finds nothing.
    Place(*doc, 0, 3);
    EXPECT_EQ(FindLongSentence(*doc, false, 2), 0);
}

}  // namespace longsentencesearchtest
