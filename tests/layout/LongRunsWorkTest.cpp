// Long unbroken runs (markup on one line, encoded data, one endless word) lay out and paginate in work that grows
// with the text, not with its square: the word, address and path scanners' counted characters are bounded by a
// multiple of the text's length, at two sizes.
#include <gtest/gtest.h>

#include <string>

#include "PaginationTestSupport.h"
#include "document/statistics/DocStatistics.h"
#include "document/words/Words.h"
#include "layout/lines/Hyphenator.h"

namespace {

bool EveryThird(int32_t, std::string_view word, std::vector<int32_t>& points) {
    for (int32_t k = 3; k < static_cast<int32_t>(word.size()); k += 3) points.push_back(k);
    return true;
}

std::string Repeat(const std::string& unit, size_t size) {
    std::string s;
    while (s.size() < size) s += unit;
    s.resize(size);
    return s;
}

// The counted scanning of laying out and paginating one paragraph of text (hyphenation on), per character; with
// the statistics counted afterwards when asked (each word's format is looked up at its character).
double WorkPerChar(const std::string& text, bool statistics = false) {
    pagetest::TPaginationScope pagination;
    THyphenatorScope hyphenator({EveryThird});
    TDoc doc(true);
    doc.ViewMode = vmPageLayout;
    doc.Hyphenation = THyphenationOptions{};
    doc.Hyphenation.AutoHyphenate = true;
    doc.Hyphenation.Zone = 0;
    TPar* par = doc.GetPar(0);
    par->AppendText(text);
    par->AppendParEnd();
    const int64_t before = TextScanCount();
    doc.RebuildSectionIndex();
    doc.UpdateSectionPixelMetrics();
    doc.PaginateToEnd();
    EXPECT_GT(par->GetLineCount(), static_cast<int32_t>(text.size() / 200)) << text.substr(0, 20);
    if (statistics) {
        TStatisticsRec stats{};
        doc.CollectStatistics(false, stats);
        EXPECT_GT(stats.Words, 0) << text.substr(0, 20);
    }
    return double(TextScanCount() - before) / double(text.size());
}

}  // namespace

TEST(LongRunsWork, PaginationOfOneLongLineIsLinear) {
    struct TCase {
        const char* what;
        std::string unit;
    } cases[] = {
        {"markup", "<a href=\"http://example.com/a/b?c=d&e=f\">x</a><span class=\"q\">y</span>"},
        {"base64", "QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVphYmNkZWZnaGlqa2xtbm9wcXJzdHV2d3h5ejAxMjM0NTY3ODkrLw=="},
        {"address list", "user@example.com;www.example.org/x.html;"},
        {"dashed word", "a-b-c-d-e-f-g-h-"},
    };
    for (const TCase& c : cases) {
        const double small = WorkPerChar(Repeat(c.unit, 32 * 1024));
        const double large = WorkPerChar(Repeat(c.unit, 128 * 1024));
        // Linear: the same work per character at four times the length (a quadratic path quadruples it).
        EXPECT_LT(large, 64.0) << c.what;
        EXPECT_LT(large, 1.5 * small + 4.0) << c.what;
    }
}

// The statistics of a long line walk it once: a word's format is not found by a walk from the paragraph's start
// over the rest of the line.
TEST(LongRunsWork, StatisticsOfOneLongLineAreLinear) {
    for (const std::string& unit : {std::string("<a href=\"http://example.com/a/b?c=d&e=f\">x</a><span>y</span> "),
                                    std::string("one two three four five six seven eight nine ten ")}) {
        const double small = WorkPerChar(Repeat(unit, 32 * 1024), true);
        const double large = WorkPerChar(Repeat(unit, 128 * 1024), true);
        EXPECT_LT(large, 64.0) << unit;
        EXPECT_LT(large, 1.5 * small + 4.0) << unit;
    }
}
