// The find pane's refresh texts: the scopes offered, the caption while a search runs and when it is done, the
// sentence shown while the floating dialog is open, and one document's match lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docwindow/panels/FindResultsText.h"

namespace {

// Checks the texts the find pane builds from plain values, so no window or document is needed. The
// scope tests pair what a document count offers with what a chosen scope becomes when it is not
// offered: with one document, fsSelectedDocs falls back to fsCurrentDoc. The caption and
// match-line tests compare exact characters, spaces and control codes included, so a change in
// padding or in a marker fails here.
TEST(FindResultsText, OneDocumentOffersTheCurrentAndAllDocuments) {
    EXPECT_EQ(FindScopeChoices(1), (std::vector<TFindScope>{fsCurrentDoc, fsAllDocs}));
    EXPECT_EQ(FindScopeChoices(3), (std::vector<TFindScope>{fsCurrentDoc, fsSelectedDocs, fsAllDocs}));
    EXPECT_EQ(EffectiveFindScope(fsSelectedDocs, 1), fsCurrentDoc);
    EXPECT_EQ(EffectiveFindScope(fsSelectedDocs, 2), fsSelectedDocs);
    EXPECT_EQ(EffectiveFindScope(fsAllDocs, 1), fsAllDocs);
}

// The dots follow ticks / 300 in a cycle of four over three places: 299 still gives the first, 300
// the middle, 600 the last, 900 the middle again and 1200 the first.
TEST(FindResultsText, ARunningSearchMovesItsDotsEveryThreeHundredMilliseconds) {
    const struct {
        bool available, complete;
        int64_t matches;
        uint32_t ticks;
        const char* caption;
    } cases[] = {
        {true, false, 0, 0, "Results (...  ):"},
        {true, false, 12, 299, "Results (12...  ):"},
        {true, false, 12, 300, "Results (12 ... ):"},
        {true, false, 12, 600, "Results (12  ...):"},
        {true, false, 12, 900, "Results (12 ... ):"},
        {true, false, 12, 1200, "Results (12...  ):"},
        {true, true, 40000, 900, "Results (40 000):"},
        {true, true, 0, 900, "Results:"},
        {false, false, 5, 900, "Results:"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindResultsCaption(c.available, c.complete, c.matches, c.ticks), c.caption) << c.ticks;
}

TEST(FindResultsText, TheUnavailableSentenceIsSpelledRight) {
    EXPECT_EQ(std::string(kFindPaneUnavailable),
              "This tool is unavailable because the \"Find/Replace\" dialog is displaying.");
}

TEST(FindResultsText, MatchLinesAlternateTheirBackgroundAndStopBeyondTheLimit) {
    const std::vector<TFindMatchLine> two = {{5, 9, L"a word here"}, {40, 44, L"the word there"}};
    const std::wstring text = FindMatchLinesText(two, 2, false, 111, 222);
    // The literals are split after the escapes because a hex escape takes in every hex digit after
    // it, so an unsplit \x10 would swallow the 111.
    EXPECT_EQ(text, std::wstring(L"\x10" L"111\x10\r1.\u00A0\x01\x02" L"1002:5\x03" L"a word here\x01\r") +
                        L"\r\x10" L"222\x10\r2.\u00A0\x01\x02" L"1002:40\x03" L"the word there\x01\r");
    const std::wstring replacing = FindMatchLinesText({two[0]}, 0, true, 111, 222);
    EXPECT_NE(replacing.find(L" \x01\x02" L"10000:5\x03\x12" L"21\x12\x01"), std::wstring::npos);
    // Too many matches replace the whole list with one sentence; 32767 lines are still listed,
    // 40000 are not.
    EXPECT_EQ(FindMatchLinesText(std::vector<TFindMatchLine>(40000, {1, 2, L"x"}), 0, false, 1, 2),
              L"Too many matches.\r");
    EXPECT_NE(FindMatchLinesText(std::vector<TFindMatchLine>(32767, {1, 2, L"x"}), 0, false, 1, 2),
              L"Too many matches.\r");
}

}  // namespace
