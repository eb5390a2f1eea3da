// The highlighted word's instances in a paragraph as the find engine matches them: whole words only, an
// apostrophe separating, and a match inside a longer word hiding no instance that overlaps it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "document/Doc.h"
#include "document/TextDocSupport.h"
#include "layout/view/DocView.h"
#include "layout/view/SelInstances.h"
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

// Through the view's idle search: the engine's matches are the instances, with no second test of the word
// finder's own bounds (which does not take every apostrophe-like character for a separator).
TEST(WordInstances, TheIdleSearchCountsWhatTheEngineMatches) {
    struct TCase {
        const char* text;
        int32_t instances;
    };
    const TCase cases[] = {
        {"cats cat cat's{2}", 2},
        {"cats cat cat{U+2019}s{2}", 2},
        {"cats cat cat{U+02BC}s{2}", 2},
        {"cats cat concatenate{2}", 1},
    };
    InstallWordInstanceMatching();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.text);
        auto doc = DocOf({c.text});
        doc->Select(0, 5, 0, 8);
        FindSelInstances(*doc);
        for (int guard = 0; guard < 1000 && SearchSelInstancesSlice(*doc, 100000); ++guard) {
        }
        const TCompoundFragment* list = doc->View().SelInstances;
        EXPECT_EQ(IsFragmentEmpty(list) ? 0 : list->GetCount(), c.instances);
    }
    RemoveWordInstanceMatching();
}
