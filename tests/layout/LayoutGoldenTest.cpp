// The layout of a few small documents, compared as a whole with the dump of their box trees (LayoutDump.h):
// page, header and footer boxes, column sets and columns, story and line boxes, and every placed line.
//
// Pages are 4320 twips wide; a line of 12-point text is 276 twips high; a column's last line box gets up to 48
// twips below its text.
#include <gtest/gtest.h>

#include <string>

#include "PaginationTestSupport.h"
#include "layout/LayoutDump.h"

namespace {

using pagetest::PageFixture;
using pagetest::Words;

// Each test builds a small document, then hands the expected dump to Expect, which paginates and
// compares the text exactly. Page setup, view mode and content must therefore be in place before
// that call. Any change in a box edge, inset, line break or line height shows up as a difference
// in the dump.
class LayoutGoldenTest : public PageFixture {
protected:
    void Expect(const char* expected) {
        Paginate();
        const std::string actual = DumpLayout(*doc);
        EXPECT_EQ(actual, expected);
        // A failed EXPECT_EQ does not stop the test, so the actual dump is also printed in plain
        // lines, in the form the expected strings have.
        if (actual != expected) std::printf("---- actual\n%s----\n", actual.c_str());
    }
};

// A body of five lines: the two-line paragraph and three more fill the first page.
TEST_F(LayoutGoldenTest, ParagraphsAcrossTwoPagesWithHeaderAndFooter) {
    // The body is 2880 - 2 * 720 = 1440 twips high. Five lines take 5 * 276 + 48 = 1428 and fit; a
    // sixth would not, so p4 opens page 2.
    SetPage(Section(0), 4320, 2880, 720);
    Add(Words(10));
    for (int i = 0; i < 5; ++i) Add(Words(3));
    // Only the odd header and footer are set, yet the dump has them on page 2 as well.
    AddHeaderFooter(Section(0), hfOddHeader, "head");
    AddHeaderFooter(Section(0), hfOddFooter, "foot");
    Expect(R"(page 1 0,0,4320,2880 in 0,360,0,360
  header 0,360,4320,720 in 720,0,720,0
  columns 0,720,4320,2160
    column 0,0,4320,1440 in 720,0,720,0
      main 0,0,4320,1428 in 720,0,720,0
        lines 0,0,4320,1428 in 720,0,720,0
          line p0 c0 n24 top 0 h276
          line p0 c24 n7 top 276 h276
          line p1 c0 n9 top 552 h276
          line p2 c0 n9 top 828 h276
          line p3 c0 n9 top 1104 h276
  footer 0,2160,4320,2520 in 720,0,720,0
page 2 0,0,4320,2880 in 0,360,0,360
  header 0,360,4320,720 in 720,0,720,0
  columns 0,720,4320,2160
    column 0,0,4320,1440 in 720,0,720,0
      main 0,0,4320,600 in 720,0,720,0
        lines 0,0,4320,600 in 720,0,720,0
          line p4 c0 n9 top 0 h276
          line p5 c0 n9 top 276 h276
  footer 0,2160,4320,2520 in 720,0,720,0
)");
}

// Five lines, counting the "end" paragraph, balance as three and two. The first column is exactly
// 3 * 276 = 828 high with nothing added below, the second 2 * 276 + 48 = 600. The next section
// starts under the taller one, at 720 + 828 = 1548.
TEST_F(LayoutGoldenTest, BalancedColumnsThenOneColumnOnTheSamePage) {
    SetPage(Section(0), 8640, 4320, 720);
    for (int i = 0; i < 4; ++i) Add(Words(3));
    TSection* columns = AddSectionBreak("end", sbContinuous, 2);
    // Both sections need the same page size and margins here, as they share one page.
    columns->PageParams = Section(1)->PageParams;
    Add(Words(3));
    Expect(R"(page 1 0,0,8640,4320 in 0,720,0,720
  columns 0,720,8640,1548
    column 0,0,4320,828 in 720,0,360,0
      main 0,0,4320,828 in 720,0,360,0
        lines 0,0,4320,828 in 720,0,360,0
          line p0 c0 n9 top 0 h276
          line p1 c0 n9 top 276 h276
          line p2 c0 n9 top 552 h276
    column 4320,0,8640,828 in 360,0,720,0
      main 0,0,4320,600 in 360,0,720,0
        lines 0,0,4320,600 in 360,0,720,0
          line p3 c0 n9 top 0 h276
          line p4 c0 n4 top 276 h276
  columns 0,1548,8640,3600
    column 0,0,8640,2052 in 720,0,720,0
      main 0,0,8640,324 in 720,0,720,0
        lines 0,0,8640,324 in 720,0,720,0
          line p5 c0 n9 top 0 h276
)");
}

// The notes box sits at the bottom of the 2880 high column: 270 above the note, 276 for its line
// and 48 below make 594, so it starts at 2286. The body lines end at 552 without the extra 48,
// which goes to the note's line box.
TEST_F(LayoutGoldenTest, FootnoteAtThePageBottom) {
    AddFootnote("see", " note");
    Add(Words(3));
    Expect(R"(page 1 0,0,4320,4320 in 0,720,0,720
  columns 0,720,4320,3600
    column 0,0,4320,2880 in 720,0,720,0
      main 0,0,4320,2286 in 720,0,720,0
        lines 0,0,4320,552 in 720,0,720,0
          line p0 c0 n5 top 0 h276
          line p1 c0 n9 top 276 h276
      footnotes 0,2286,4320,2880 in 720,270,720,0
        lines 0,270,4320,594 in 720,0,720,0
          line p2 c0 n7 top 0 h276
)");
}

// The first section ends on page 1 and the next may only start on an odd page, so page 2 is dumped
// with no column set and the text goes on at page 3.
TEST_F(LayoutGoldenTest, OddPageSectionLeavesAnEmptyPage) {
    SetPage(Section(0), 4320, 2160, 720);
    Add(Words(3));
    AddSectionBreak("end", sbOddPage);
    Add(Words(3));
    Expect(R"(page 1 0,0,4320,2160 in 0,720,0,720
  columns 0,720,4320,1440
    column 0,0,4320,720 in 720,0,720,0
      main 0,0,4320,600 in 720,0,720,0
        lines 0,0,4320,600 in 720,0,720,0
          line p0 c0 n9 top 0 h276
          line p1 c0 n4 top 276 h276
page 2 0,0,4320,2160 in 0,720,0,720
page 3 0,0,4320,2160 in 0,720,0,720
  columns 0,720,4320,1440
    column 0,0,4320,720 in 720,0,720,0
      main 0,0,4320,324 in 720,0,720,0
        lines 0,0,4320,324 in 720,0,720,0
          line p2 c0 n9 top 0 h276
)");
}

// The strip is narrower than a page but has smaller side insets: 3720 - 2 * 420 leaves the same
// 2880 twips for text as 4320 - 2 * 720, so p0 still breaks after 24 characters. The column is
// only as high as its text, 3 * 276 + 48 = 876.
TEST_F(LayoutGoldenTest, NormalViewStrip) {
    doc->ViewMode = vmNormal;
    Add(Words(10));
    Add(Words(3));
    Expect(R"(page 1 0,0,3720,126720
  columns 0,0,3720,876
    column 0,0,3720,876 in 420,0,420,0
      main 0,0,3720,876 in 420,0,420,0
        lines 0,0,3720,876 in 420,0,420,0
          line p0 c0 n24 top 0 h276
          line p0 c24 n7 top 276 h276
          line p1 c0 n9 top 552 h276
)");
}

}  // namespace
