// Typed page ranges and the page list they expand to.
#include <gtest/gtest.h>

#include "print/PageRanges.h"

namespace {

// Parses and expands in one call. A refused text gives {-1}, which cannot be mistaken for a page,
// since the pages returned are zero-based indexes.
std::vector<int32_t> Pages(std::string_view text, int32_t count, TPageFilter filter = TPageFilter::all,
                           bool reverse = false) {
    std::vector<TPageRange> ranges;
    if (!ParsePageRanges(text, count, ranges)) return {-1};
    return ExpandPageList(ranges, filter, reverse);
}

TEST(PageRanges, TypedRangesExpandInOrderAndInvalidItemsFail) {
    struct TCase {
        const char* text;
        int32_t pageCount;
        std::vector<int32_t> pages;  // 1-based; {-1}: "Page range is invalid."
    } cases[] = {
        {"1, 3 ;5-7", 8, {1, 3, 5, 6, 7}},
        {"5-3", 8, {-1}},
        {"0", 8, {-1}},
        {"9", 8, {-1}},
        {"x", 8, {-1}},
        {"2-x", 8, {-1}},
        {"1,,2", 8, {-1}},
        {"3-3,1-2,2", 8, {3, 1, 2, 2}},  // overlaps and repeats stay as typed
        {"1-3", 3, {1, 2, 3}},           // typed ranges reach the envelope pages too
        {"99999999999", 8, {-1}},
    };
    for (const TCase& c : cases) {
        std::vector<int32_t> got = Pages(c.text, c.pageCount);
        // Raises the zero-based indexes to the page numbers used in the table. The {-1} of a
        // refused text is left alone, as it would turn into {0} and match no row.
        if (got != std::vector<int32_t>{-1})
            for (int32_t& p : got) ++p;
        EXPECT_EQ(c.pages, got) << c.text;
    }
}

TEST(PageRanges, EmptyTextMeansEveryPage) {
    // Starts with a range in it, so the test also shows that parsing empties the list it is given.
    std::vector<TPageRange> ranges{{1, 2}};
    EXPECT_TRUE(ParsePageRanges("   ", 5, ranges));
    EXPECT_TRUE(ranges.empty());
}

TEST(PageRanges, FiltersCountPagesFromOneAndReverseComesLast) {
    // The filter goes by page number, not by place in the range: "2-6" gives indexes 1 to 5, of
    // which 2 and 4 are pages 3 and 5.
    EXPECT_EQ((std::vector<int32_t>{2, 4}), Pages("2-6", 8, TPageFilter::odd));          // pages 3 and 5
    EXPECT_EQ((std::vector<int32_t>{4, 2}), Pages("2-6", 8, TPageFilter::odd, true));    // 5, 3
    EXPECT_EQ((std::vector<int32_t>{1, 3, 5}), Pages("2-6", 8, TPageFilter::even));      // 2, 4, 6
}

}  // namespace
