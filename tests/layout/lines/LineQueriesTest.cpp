// Line queries: how a line ends (breaks, boxes), the line a caret position belongs to, segments of a visual
// line, the column-block span and the selection ranges over a line.
#include <gtest/gtest.h>

#include "layout/LineTestSupport.h"
#include "document/DocPos.h"

using namespace linetest;

namespace {

class LineQueries : public LineFixture {};

TEST_F(LineQueries, HowALineEnds) {
    struct {
        const char* notation;
        int line;
        bool endsWithBreak, endsBox, boxBreakOnly;
    } const cases[] = {
        {"ab{7}cd{2}", 0, true, false, false},   // line break
        {"ab{6}cd{2}", 0, true, true, false},    // column break
        {"ab{8}cd{2}", 0, true, true, false},    // page break
        {"{8}cd{2}", 0, true, true, true},       // a lone page break
        {"ab{7}cd{2}", 1, false, false, false},  // the paragraph's last line
    };
    for (const auto& c : cases) {
        const TPar* par = LaidOut(c.notation, 9000);
        ASSERT_GT(par->GetLineCount(), c.line) << c.notation;
        const TLine* line = par->GetLine(c.line);
        EXPECT_EQ(line->EndsWithBreak(), c.endsWithBreak) << c.notation;
        EXPECT_EQ(line->EndsBox(), c.endsBox) << c.notation;
        EXPECT_EQ(line->IsBoxBreakOnly(), c.boxBreakOnly) << c.notation;
    }
    // A wrapped line ends with no break.
    const TPar* wrapped = LaidOut("abc def{2}", Twips(TextWidth("abc ")) + 2);
    ASSERT_EQ(wrapped->GetLineCount(), 2);
    EXPECT_FALSE(wrapped->GetLine(0)->EndsWithBreak());
    // In page layout a page break before the mark stays on the mark's line: the second-to-last character.
    doc->ViewMode = vmPageLayout;
    TPar* mark = AddPar("ab{8}{2}");
    AddPar("next{2}");
    LayOut(mark, 9000);
    ASSERT_EQ(mark->GetLineCount(), 1);
    EXPECT_TRUE(mark->GetLine(0)->EndsWithBreak());
    EXPECT_TRUE(mark->GetLine(0)->EndsBox());
}

// End on a line that ends with a line break stops before the break: the position after the break belongs to
// the next line, where a wrapped line's end belongs to the line itself.
TEST_F(LineQueries, ThePositionAtALinesEndBelongsToTheNextLineAfterABreak) {
    const TPar* broken = LaidOut("abc{7}def{2}", 9000);
    ASSERT_EQ(broken->GetLineCount(), 2);
    const TLine* first = broken->GetLine(0);
    const int32_t end = first->FirstChar + first->CharCount;
    EXPECT_EQ(broken->GetLineOfChar(end, 0, false), 1);
    EXPECT_EQ(broken->GetCharClass(end - 1), 7);  // the caret for End goes before it
    const TPar* wrapped = LaidOut("abc def{2}", Twips(TextWidth("abc ")) + 2);
    ASSERT_EQ(wrapped->GetLineCount(), 2);
    const TLine* line = wrapped->GetLine(0);
    EXPECT_EQ(wrapped->GetLineOfChar(line->FirstChar + line->CharCount, 0, false), 0);
}

TEST_F(LineQueries, TheSegmentsOfAVisualLine) {
    TPar* par = LaidOut("one two three four five six seven eight nine ten eleven twelve{2}", 900);
    ASSERT_GE(par->GetLineCount(), 5);
    const int visual[] = {0, 1, 1, 1, 2};
    for (int i = 0; i < 5; ++i) par->GetLine(i)->VisualLine = visual[i];
    for (int i = 5; i < par->GetLineCount(); ++i) par->GetLine(i)->VisualLine = 3 + i;
    EXPECT_EQ(par->GetLine(0)->FirstSegment(), par->GetLine(0));
    EXPECT_EQ(par->GetLine(0)->LastSegment(), par->GetLine(0));
    EXPECT_EQ(par->GetLine(2)->FirstSegment(), par->GetLine(1));
    EXPECT_EQ(par->GetLine(2)->LastSegment(), par->GetLine(3));
    EXPECT_EQ(par->GetLine(1)->LastSegment(), par->GetLine(3));
    EXPECT_EQ(par->GetLine(3)->FirstSegment(), par->GetLine(1));
}

TEST_F(LineQueries, TheColumnBlockSpanTakesTheNearestBoundaries) {
    TPar* par = LaidOut("abcdefgh{2}", 9000);
    TLine* line = par->GetLine(0);
    int32_t first = -1, last = -1;
    line->GetColumnSelection(first, last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 0);  // no block
    const int32_t x2 = line->GetCharX(2), x3 = line->GetCharX(3), x5 = line->GetCharX(5), x6 = line->GetCharX(6);
    doc->ColumnBlockLeft = x2 + 1;
    doc->ColumnBlockRight = x6 - 1;
    line->GetColumnSelection(first, last);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 6);
    // Given right to left, and nearer to the following boundaries.
    doc->ColumnBlockLeft = x5 + (x6 - x5) * 3 / 4;
    doc->ColumnBlockRight = x3 - 1;
    line->GetColumnSelection(first, last);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(last, 6);
    // Past the text: never the paragraph mark of the last line.
    doc->ColumnBlockLeft = x2;
    doc->ColumnBlockRight = 100000;
    line->GetColumnSelection(first, last);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 8);
}

TEST_F(LineQueries, TheSelectionRangesThatMeetALine) {
    TPar* p0 = AddPar("first paragraph{2}");
    TPar* p1 = AddPar("abc def ghi{2}");
    AddPar("third{2}");
    LayOut(p0, 9000);
    LayOut(p1, Twips(TextWidth("abc ")) + 2);
    ASSERT_EQ(LinesOf(*p1), "abc |def |ghi{2}");
    TCompoundFragment& sel = *doc->Selection;
    TDocRangeRec r{};
    sel.SetSingleRange(0, 1, 0, 3);  // in paragraph 0 only
    SetDocRange(1, 1, 1, 2, r);      // in p1's first line
    sel.Add(r);
    SetDocRange(1, 5, 1, 9, r);      // over its second and third lines
    sel.Add(r);
    SetDocRange(2, 0, 2, 2, r);
    sel.Add(r);
    int firstRange = -1, lastRange = -1;
    EXPECT_TRUE(p1->GetLine(0)->GetSelectionRanges(firstRange, lastRange));
    EXPECT_EQ(firstRange, 1);
    EXPECT_EQ(lastRange, 1);
    EXPECT_TRUE(p1->GetLine(1)->GetSelectionRanges(firstRange, lastRange));
    EXPECT_EQ(firstRange, 2);
    EXPECT_EQ(lastRange, 2);
    EXPECT_TRUE(p1->GetLine(2)->GetSelectionRanges(firstRange, lastRange));
    EXPECT_EQ(firstRange, 2);
    EXPECT_EQ(lastRange, 2);
    sel.SetSingleRange(2, 0, 2, 1);
    EXPECT_FALSE(p1->GetLine(0)->GetSelectionRanges(firstRange, lastRange));
    // A range over several paragraphs meets every line between.
    sel.SetSingleRange(0, 2, 2, 1);
    EXPECT_TRUE(p1->GetLine(1)->GetSelectionRanges(firstRange, lastRange));
    EXPECT_EQ(firstRange, 0);
    EXPECT_EQ(lastRange, 0);
}

}  // namespace
