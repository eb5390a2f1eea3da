// The thumb-track hint's text over a real paginated document with heading styles.
#include <gtest/gtest.h>

#include <string>

#include "docwindow/ThumbTrackText.h"
#include "document/Doc.h"
#include "document/DocTestSupport.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "formats/FormatsEngine.h"
#include "graphics/GraphicsUnit.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"

namespace {

// Each test makes its own document with Build, which also paginates it; doc_ is null before that,
// so PageOf and the page checks must come after it.
class ThumbTrackTextTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        InitGraphics();
        InitFormatsEngine();
    }

    // Paragraph i takes the heading level levels[i] (0 body text).
    void Build(const std::vector<std::pair<int, std::string>>& pars) {
        doc_ = std::make_unique<TDoc>(false);
        TStyleList& styles = doc_->GetStyles();
        auto* normal = new TStyle(&styles);
        normal->BuiltInId = bsNormal;
        styles.AddStyle(normal);
        // Indexed by level directly, with slot 0 left unused. It holds what AddStyle returned,
        // because the normal style is added first and a style's index need not equal its level.
        int headingIndex[10] = {};
        for (int level = 1; level <= 9; ++level) {
            auto* heading = new TStyle(&styles);
            // Relies on the nine built-in heading ids being consecutive: level 3 gives bsHeading1
            // + 2.
            heading->BuiltInId = bsHeading1 + level - 1;
            headingIndex[level] = styles.AddStyle(heading);
        }
        bool first = false;
        for (const auto& [level, text] : pars) {
            TPar* par = doctest::AddParagraph(*doc_, first, text + "{2}", stMain, DefaultParFormat);
            if (level) par->Format.StyleIndex = static_cast<int16_t>(headingIndex[level]);
        }
        // Without full pagination the page count and PageOf would not cover the whole text.
        doc_->PaginateToEnd();
    }

    // The page that holds the paragraph's first line.
    int32_t PageOf(int32_t par) const {
        // Scans from the front, so the earliest page that reports a line of the paragraph wins; -1
        // means no page did.
        for (int32_t i = 0; i < doc_->GetPageCount(); ++i)
            if (doc_->GetPage(i)->GetFirstLineOfPar(par) != kNoLineOfPar) return i;
        return -1;
    }

    std::unique_ptr<TDoc> doc_;
};

TEST_F(ThumbTrackTextTest, PageAndOutlinePathIndentedByLevel) {
    const std::string longHeading(150, 'h');
    // Paragraph numbers matter below: 0 and 1 are headings, 2 to 151 body text, 152 "Part B", 153
    // the long heading, 154 "Detail". PageOf(100) is therefore a page deep in the first body
    // block.
    std::vector<std::pair<int, std::string>> pars = {{1, "Chapter One"}, {2, "Part A"}};
    for (int i = 0; i < 150; ++i) pars.push_back({0, "Body text of the chapter, long enough to fill the lines."});
    pars.push_back({2, "Part B"});
    pars.push_back({4, longHeading});
    pars.push_back({3, "Detail"});
    for (int i = 0; i < 150; ++i) pars.push_back({0, "More body text after the second part of the chapter."});
    Build(pars);
    ASSERT_GT(doc_->GetPageCount(), 3);
    const std::wstring cut = std::wstring(100, L'h') + L"\u2026";
    const int32_t partB = PageOf(152);
    ASSERT_GT(partB, 0);
    struct TCase {
        int32_t page;
        std::wstring want;
    };
    // The indent follows the position in the listed path, not the heading's own level: the level-4
    // heading comes third and gets 14 spaces, twice the 7 of "Part B".
    const TCase cases[] = {
        // The page's first heading, then deeper ones on the same page, each deeper than the last.
        {0, L"Page 1\r\rChapter One\r       Part A"},
        // No heading on the page: the nearest before it, and the path back to level 1.
        {PageOf(100), L"Page " + std::to_wstring(PageOf(100) + 1) + L"\r\rChapter One\r       Part A"},
        // A level-4 heading after level 2 fills slot 4; the later level 3 is not deeper, so it stays out.
        {partB, L"Page " + std::to_wstring(partB + 1) + L"\r\rChapter One\r       Part B\r              " + cut},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.page);
        // With a huge width limit and no device context, only the limit of 100 characters can
        // shorten the 150-character heading.
        EXPECT_EQ(ThumbTrackText(*doc_, c.page, 100000, nullptr), c.want);
    }
}

TEST_F(ThumbTrackTextTest, WideLinesAreCutFromTheirEnd) {
    Build({{1, "A heading that is wide"}, {0, "text"}});
    HDC dc = CreateCompatibleDC(nullptr);
    SIZE size{};
    // Measured on the same device context that ThumbTrackText gets, so both use one font. The
    // limit fits "A heading" and 6 pixels more, well short of the full line.
    GetTextExtentPoint32W(dc, L"A heading", 9, &size);
    const std::wstring text = ThumbTrackText(*doc_, 0, size.cx + 6, dc);
    DeleteDC(dc);
    // rfind from position 0 can only match at the start, which makes it a prefix test. The prefix
    // has 8 characters, hence the substr(8) that follows.
    ASSERT_EQ(text.rfind(L"Page 1\r\r", 0), 0u);
    const std::wstring line = text.substr(8);
    EXPECT_EQ(line.back(), L'\u2026');
    EXPECT_LT(line.size(), std::wstring(L"A heading that is wide").size());
    EXPECT_EQ(line.substr(0, 2), L"A ");
}

TEST_F(ThumbTrackTextTest, PageNearestTheMiddle) {
    std::vector<std::pair<int, std::string>> pars(200, {0, "Body text long enough to fill a line of the page."});
    Build(pars);
    ASSERT_GT(doc_->GetPageCount(), 2);
    for (int32_t page = 0; page < 3; ++page) {
        const TRect& r = doc_->GetPage(page)->ViewBounds;
        EXPECT_EQ(PageAtViewMiddle(*doc_, (r.top + r.bottom) / 2), page);
        // Two pixels into a page, its own centre is a little under half a page away, while the
        // previous page's centre is more than half a page up.
        EXPECT_EQ(PageAtViewMiddle(*doc_, r.top + 2), page) << "the top of a page is nearer its own centre";
    }
    EXPECT_EQ(PageAtViewMiddle(*doc_, 1 << 30), doc_->GetPageCount() - 1) << "clamped to the last page";
}

}  // namespace
