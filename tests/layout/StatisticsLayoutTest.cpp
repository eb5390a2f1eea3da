// Statistics that need the layout: the pages a selection spans and the lines it occupies.
#include <gtest/gtest.h>

#include "PaginationTestSupport.h"
#include "document/statistics/DocStatistics.h"
#include "document/statistics/WordFrequencies.h"
#include "foundation/interaction/Progress.h"
#include "foundation/Seam.h"

namespace {

using pagetest::PageFixture;
using pagetest::Words;

// Adds one helper to the pagination fixture; the tests build a document, lay it out or
// deliberately leave that to the collection, and compare the resulting counts.
class StatisticsLayoutTest : public PageFixture {
protected:
    // Starts from a fresh record on each call, so what differs between two calls comes from the
    // document's state: its selection, flags and layout.
    TStatisticsRec Count() {
        TStatisticsRec stats;
        doc->CollectStatistics(false, stats);
        return stats;
    }
};

}  // namespace

TEST_F(StatisticsLayoutTest, PagesAndLinesOfTheDocumentAndOfSelections) {
    AddLines(25);  // one line each, ten to a page
    TPar* wrapped = Add(Words(60));
    Paginate();
    // At least three lines, so the selections below that end on the first or second line stop
    // inside the paragraph.
    ASSERT_GT(wrapped->GetLineCount(), 2);
    int32_t lines = 0;
    for (int32_t i = 0; i < doc->GetParCount(); ++i) lines += doc->GetPar(i)->GetLineCount();
    TStatisticsRec s = Count();
    EXPECT_EQ(s.Pages, doc->GetPageCount());
    EXPECT_EQ(s.Lines, lines);
    EXPECT_EQ(s.Paragraphs, 26);

    // The paragraph starts at offset 0, so the first line's character count is also the offset at
    // which the second line begins.
    const int32_t firstLineEnd = wrapped->GetLine(0)->CharCount;
    struct Case {
        int32_t sp, sc, ep, ec;
        int32_t pages, lines;
    } cases[] = {
        {12, 0, 14, 5, 1, 3},             // on the second page
        {8, 0, 11, 2, 2, 4},              // over a page break
        {25, 0, 25, firstLineEnd, 1, 1},  // the first line of a wrapped paragraph
        {25, 1, 25, firstLineEnd + 1, 1, 2},
    };
    // A selection ending exactly where line two begins counts one line; one character further
    // counts two. From paragraph 8 to 11 the page break falls after paragraph 9, giving two pages
    // and four lines.
    for (const Case& c : cases) {
        doc->Selection->SetSingleRange(c.sp, c.sc, c.ep, c.ec);
        s = Count();
        EXPECT_EQ(s.Pages, c.pages) << c.sp << ":" << c.sc;
        EXPECT_EQ(s.Lines, c.lines) << c.sp << ":" << c.sc;
    }
    doc->Selection->Clear();
    TStateFlagScope wordCountOnly(*doc, kFlagWordCountOnly, true);
    EXPECT_EQ(Count().Pages, 0);
    EXPECT_EQ(Count().Lines, 0);
}

// Paginate() is not called here, so the two pages (ten lines and five) must come from the
// collection itself.
TEST_F(StatisticsLayoutTest, AnUnpaginatedDocumentIsPaginatedFirst) {
    AddLines(15);
    doc->RebuildSectionIndex();
    doc->UpdateSectionPixelMetrics();
    EXPECT_EQ(Count().Pages, 2);
    EXPECT_EQ(Count().Lines, 15);
}

// Paginating changes only the layout, so the collection stays; an edit of the text makes the next one read anew.
TEST_F(StatisticsLayoutTest, PaginatingKeepsTheWordFrequenciesAndEditsRenewThem) {
    // Static, so the progress lambda can count without a capture; it is reset because the value
    // outlives a single run of the test.
    static int collections = 0;
    collections = 0;
    TProgressServices progress;
    progress.beginProgress = [](int64_t, const std::string& message) {
        if (message.rfind("Retrieving word frequencies", 0) == 0) ++collections;
    };
    TSeamScope<TProgressServices> scope(progress);
    AddLines(25);
    Paginate();
    ASSERT_TRUE(doc->CollectWordFrequencies());
    EXPECT_EQ(collections, 1);
    auto has = [&](const std::string& word) {
        for (int i = 0; i < doc->WordFrequencies->Count(); ++i)
            if (doc->WordFrequencies->Text(i) == word) return true;
        return false;
    };
    // The ASSERTs inside return only from this lambda, not from the test. Three pages hold before
    // and after the edits: 25 paragraphs fill ten, ten and five lines.
    auto repaginate = [&] {
        doc->Paginate(0, 1000);
        ASSERT_EQ(doc->GetPageCount(), 3);
        ASSERT_TRUE(doc->CollectWordFrequencies());
    };
    repaginate();
    EXPECT_EQ(collections, 1);

    struct Case {
        const char* edit;
        void (*apply)(TDoc& doc);
        const char* word;  // in the text only after the edit
    } cases[] = {
        {"typing",
         [](TDoc& d) {
             TPar* par = d.GetPar(3);
             const std::string typed = "typed ";
             par->Content.Insert(typed.data(), 0, static_cast<int32_t>(typed.size()));
             par->RebuildClasses();
         },
         "typed"},
        {"a new paragraph",
         [](TDoc& d) {
             auto* par = new TPar(&d);
             doctest::Append(*par, "inserted{2}");
             d.InsertPar(5, par, stMain);
         },
         "inserted"},
    };
    // The edits add up on one document, so each case compares with the count just before it. The
    // second repagination follows no edit and must not collect again.
    for (const Case& c : cases) {
        const int before = collections;
        c.apply(*doc);
        repaginate();
        EXPECT_EQ(collections, before + 1) << c.edit;
        EXPECT_TRUE(has(c.word)) << c.edit;
        repaginate();
        EXPECT_EQ(collections, before + 1) << c.edit;
    }
}
