// Find & Select All on a document, its limit of ranges, and the closing messages of it and Replace All.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "document/TextDocSupport.h"
#include "tools/find/DocReplace.h"
#include "tools/find/SearchProgress.h"
#include "tools/find/SelectAll.h"
#include "foundation/interaction/Progress.h"
#include "document/services/ModelLayoutServices.h"

using doctest::DocOf;

namespace {

// Compiles with default options and searches the whole document. EXPECT_TRUE is used because the
// ASSERT macros cannot stand in a function that returns a value, so after a failed compile the
// failure is recorded and the search still runs.
TSelectAllOutcome SelectAll(TDoc& doc, const std::wstring& pattern) {
    TPattern p;
    std::wstring error;
    EXPECT_TRUE(CompileFindWhat(pattern, {}, p, error));
    return SelectAllMatches(doc, p, {});
}

}  // namespace

// The third range comes from "Cat", so the default options ignore case. The ranges stand in
// document order: index 2 is the match in paragraph 2, as paragraph 1 holds none.
TEST(SelectAll, EveryMatchBecomesARange) {
    auto doc = DocOf({"cat and cat{2}", "no{2}", "Cat{2}"});
    const TSelectAllOutcome r = SelectAll(*doc, L"cat");
    EXPECT_EQ(r.selected, 3);
    ASSERT_EQ(doc->Selection->GetCount(), 3);
    EXPECT_EQ(doc->Selection->GetRange(2)->StartPos.ParIndex, 2);
    EXPECT_EQ(SelectAllMessage(r), L"Search complete. Velmoran found and selected 3 occurrence(s).");
}

TEST(SelectAll, MoreMatchesThanASelectionHoldsSelectsTheFirstOnes) {
    // One paragraph of x's gives a match per character, ten more than the limit. The expected
    // message spells the limit out as 32767 instead of building it from the constant.
    auto doc = DocOf({std::string(kMaxSelectedMatches + 10, 'x') + "{2}"});
    const TSelectAllOutcome r = SelectAll(*doc, L"x");
    EXPECT_TRUE(r.tooMany);
    EXPECT_EQ(doc->Selection->GetCount(), kMaxSelectedMatches);
    EXPECT_EQ(SelectAllMessage(r), L"Velmoran found too many items. They cannot all be selected together.\r"
                                   L"Only the first 32767 items were actually selected.");
}

// Cancelling silences both messages, even when some matches were already handled. An outcome with
// nothing selected or replaced reads as "not found", and the asked flag does not change the count
// that is reported.
TEST(SelectAll, ClosingMessages) {
    EXPECT_EQ(SelectAllMessage({}), L"No (other) instance of the search item could be found.");
    EXPECT_EQ(SelectAllMessage({.selected = 4, .cancelled = true}), L"");
    EXPECT_EQ(ReplaceAllMessage({}), L"No (other) instance of the search item could be found.");
    EXPECT_EQ(ReplaceAllMessage({.replaced = 5, .asked = true}), L"Search complete. Replaced 5 occurrence(s).");
    EXPECT_EQ(ReplaceAllMessage({.replaced = 5, .cancelled = true}), L"");
}

// Find & Select All over more than 100 paragraphs shows its progress; backward it counts from the end.
TEST(SelectAll, ALongSearchShowsItsProgress) {
    // Static, so that the lambdas below can fill them without a capture. They therefore keep their
    // contents from one case to the next, and the loop clears both lists before each search.
    static std::vector<std::string> calls;
    static std::vector<int64_t> positions;
    static int64_t maximum = 0;
    const TSeamScope<TProgressServices> progress(
        {.beginProgress = [](int64_t m, const std::string& message) { calls.push_back(message), maximum = m; },
         .setProgressPosition = [](int64_t p) { positions.push_back(p); },
         .endProgress = [] { calls.push_back("end"); }});
    for (const bool backward : {false, true}) {
        SCOPED_TRACE(backward);
        // 100 and 101 lie on either side of the threshold: the first must stay silent, the second
        // is the shortest document that reports. 400 has steps of more than one paragraph.
        for (const int paragraphs : {100, 101, 400}) {
            calls.clear();
            positions.clear();
            auto doc = DocOf({"plain words{2}"});
            // DocOf made the first paragraph, so the loop starts at 1. The only match is in the
            // last paragraph, which a forward search reaches at its end and a backward one at its
            // start.
            for (int k = 1; k < paragraphs; ++k) {
                auto* par = new TPar(doc.get());
                doctest::Append(*par, k == paragraphs - 1 ? "cat{2}" : "plain words{2}");
                doc->AppendPar(par);
            }
            TPattern p;
            std::wstring error;
            ASSERT_TRUE(CompileFindWhat(L"cat", {}, p, error));
            EXPECT_EQ(SelectAllMatches(*doc, p, TFindOptions{.backward = backward}).selected, 1);
            if (paragraphs <= kSearchProgressMinParagraphs) {
                EXPECT_TRUE(calls.empty()) << paragraphs;
                continue;
            }
            EXPECT_EQ(calls, (std::vector<std::string>{kSearchProgressMessage, "end"})) << paragraphs;
            EXPECT_EQ(maximum, paragraphs + 1);
            ASSERT_FALSE(positions.empty());
            // Steps of about a hundredth, in the walk's direction, up to the far end.
            EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
            EXPECT_LE(positions.size(), 101u);
            // The last report may fall short of the final paragraph by one step: with 101
            // paragraphs it is at least 99, with 400 at least 395. Backward searches must meet the
            // same bound, since positions count the distance walked.
            EXPECT_GE(positions.back(), paragraphs - 1 - paragraphs / 100);
        }
    }
}

// Every selected match is painted as selected, not only the first one the selection began with.
TEST(SelectAll, EveryMatchIsPaintedAgain) {
    static std::vector<TDocRangeRec> painted;
    painted.clear();
    TModelLayoutServices view = Answers<TModelLayoutServices>();
    // A null list asks for the whole document. It is recorded as a range from the document's start
    // to paragraph INT32_MAX, so that the check at the end accepts it for a match in whatever
    // paragraph.
    view.paint = [](TDoc&, const TCompoundFragment* list) {
        if (!list) {
            painted.push_back({});  // the whole document
            painted.back().EndPos.ParIndex = INT32_MAX;
            return;
        }
        for (int k = 0; k < list->GetCount(); ++k) painted.push_back(*list->GetRange(k));
    };
    const TSeamScope<TModelLayoutServices> scope(view);
    auto doc = DocOf({"cat one{2}", "dog{2}", "two cat{2}"});
    EXPECT_EQ(SelectAll(*doc, L"cat").selected, 2);
    const TDocRangeRec last = *doc->Selection->GetRange(1);
    // A range's end is the position after its last character, so the match's end may equal the
    // painted range's end. That is why the start is tested with the plain check and the end with
    // the inclusive one.
    const bool lastPainted = std::any_of(painted.begin(), painted.end(), [&](const TDocRangeRec& r) {
        return DocPosInRange(last.StartPos, r) && DocPosInRangeInclusive(last.EndPos, r);
    });
    EXPECT_TRUE(lastPainted);
}
