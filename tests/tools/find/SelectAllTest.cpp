// Find & Select All on a document, its limit of ranges, and the closing messages of it and Replace All.
#include <gtest/gtest.h>

#include <string>

#include "document/TextDocSupport.h"
#include "tools/find/DocReplace.h"
#include "tools/find/SelectAll.h"

using doctest::DocOf;

namespace {

TSelectAllOutcome SelectAll(TDoc& doc, const std::wstring& pattern) {
    TPattern p;
    std::wstring error;
    EXPECT_TRUE(CompileFindWhat(pattern, {}, p, error));
    return SelectAllMatches(doc, p, {});
}

}  // namespace

TEST(SelectAll, EveryMatchBecomesARange) {
    auto doc = DocOf({"cat and cat{2}", "no{2}", "Cat{2}"});
    const TSelectAllOutcome r = SelectAll(*doc, L"cat");
    EXPECT_EQ(r.selected, 3);
    ASSERT_EQ(doc->Selection->GetCount(), 3);
    EXPECT_EQ(doc->Selection->GetRange(2)->StartPos.ParIndex, 2);
    EXPECT_EQ(SelectAllMessage(r), L"Search complete. Velmoran found and selected 3 occurrence(s).");
}

TEST(SelectAll, MoreMatchesThanASelectionHoldsSelectsTheFirstOnes) {
    auto doc = DocOf({std::string(kMaxSelectedMatches + 10, 'x') + "{2}"});
    const TSelectAllOutcome r = SelectAll(*doc, L"x");
    EXPECT_TRUE(r.tooMany);
    EXPECT_EQ(doc->Selection->GetCount(), kMaxSelectedMatches);
    EXPECT_EQ(SelectAllMessage(r), L"Velmoran found too many items. They cannot all be selected together.\r"
                                   L"Only the first 32767 items were actually selected.");
}

TEST(SelectAll, ClosingMessages) {
    EXPECT_EQ(SelectAllMessage({}), L"No (other) instance of the search item could be found.");
    EXPECT_EQ(SelectAllMessage({.selected = 4, .cancelled = true}), L"");
    EXPECT_EQ(ReplaceAllMessage({}), L"No (other) instance of the search item could be found.");
    EXPECT_EQ(ReplaceAllMessage({.replaced = 5, .asked = true}), L"Search complete. Replaced 5 occurrence(s).");
    EXPECT_EQ(ReplaceAllMessage({.replaced = 5, .cancelled = true}), L"");
}
