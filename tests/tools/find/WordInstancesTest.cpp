// The highlighted word's instances in a paragraph as the find engine matches them: whole words only, an
// apostrophe separating, and a match inside a longer word hiding no instance that overlaps it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "document/TextDocSupport.h"
#include "tools/find/WordInstances.h"

using doctest::DocOf;

TEST(WordInstances, WholeWordsFoundByTheEngine) {
    using TRanges = std::vector<std::pair<int32_t, int32_t>>;
    struct TCase {
        const char* text;
        const wchar_t* word;
        TRanges found;
    };
    const TCase cases[] = {
        {"cat concatenate cats cat{2}", L"cat", {{0, 3}, {21, 24}}},
        {"the cat's toy{2}", L"cat", {{4, 7}}},
        {"xx x x{2}", L"x x", {{3, 6}}},  // «x x» at 1 is no instance, and does not hide the one at 3
        {"-cat-{2}", L"-cat", {{0, 4}}},  // a word starting with a separator needs no bound before it
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.text);
        auto doc = DocOf({c.text});
        TRanges found;
        MatchWordInstances(*doc, 0, c.word, found);
        EXPECT_EQ(found, c.found);
    }
}
