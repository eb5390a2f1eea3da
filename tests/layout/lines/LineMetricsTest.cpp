// Line metrics: heights by line spacing, space above and after, the height in pixels, and horizontal alignment
// (centred, right, justified: one space, no spaces after the last tab, the last line, only after the last tab).
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>

#include "layout/LineTestSupport.h"
#include "document/services/ModelLayoutServices.h"
#include "foundation/Constants.h"

using namespace linetest;

namespace {

class LineMetrics : public LineFixture {
protected:
    TPar* Spaced(std::string_view notation, int16_t spacing, int16_t multiple, int32_t width = 9000) {
        TPar* par = AddPar(notation);
        par->Format.LineSpacing = spacing;
        par->Format.LineSpacingMultiple = multiple;
        LayOut(par, width);
        return par;
    }
    TPar* Aligned(std::string_view notation, int8_t alignment, int32_t width) {
        TPar* par = AddPar(notation);
        par->Format.Alignment = alignment;
        LayOut(par, width);
        return par;
    }
};

TEST_F(LineMetrics, LineSpacingSetsTheHeight) {
    const int32_t natural = Twips(FontAscent() + FontDescent());
    struct {
        int16_t spacing, multiple;
        int32_t expected;
    } const cases[] = {
        {240, 1, natural},                               // single
        {480, 1, 2 * natural},                           // double: the plain height once more
        {360, 1, natural + MulDiv(natural, 120, 240)},   // one and a half
        {-300, 0, 300},                                  // exactly
        {600, 0, std::max(natural, 600)},                // at least, more than the text
        {100, 0, natural},                               // at least, less than the text
    };
    for (const auto& c : cases) {
        const TPar* par = Spaced("Line{2}", c.spacing, c.multiple);
        EXPECT_EQ(par->GetLine(0)->Height, c.expected) << c.spacing << "/" << c.multiple;
    }
}

TEST_F(LineMetrics, ExactSpacingIgnoresTheFontsAndRaisedTextButAddsTheSpaceAbove) {
    TPar* par = AddPar("<1=72>Big<20=12>raised words that wrap onto a second line{2}");
    par->Format.LineSpacing = -300;
    par->Format.LineSpacingMultiple = 0;
    par->Format.SpaceBefore = 120;
    LayOut(par, 3000);
    ASSERT_GE(par->GetLineCount(), 2);
    EXPECT_EQ(par->GetLine(0)->Height, 300 + 120);  // the first line receives the space before
    EXPECT_EQ(par->GetLine(1)->Height, 300);
    EXPECT_EQ(par->GetLine(0)->GetSpaceAbove(), 120);
    EXPECT_EQ(par->GetLine(1)->GetSpaceAbove(), 0);
}

TEST_F(LineMetrics, MultipleSpacingGrowsByThePlainHeightOnly) {
    // Raised text makes the line taller, but the extra share of double spacing comes from the plain ascent.
    const TPar* par = Spaced("ab<20=6>cd{2}", 480, 1);
    const TLine* line = par->GetLine(0);
    ASSERT_GT(line->Ascent, line->PlainAscent);
    EXPECT_EQ(line->Height,
              Twips(line->Ascent + line->Descent) + Twips(line->PlainAscent + line->Descent));
}

TEST_F(LineMetrics, TheLastLineReceivesTheSpaceAfter) {
    TPar* par = AddPar("several words that wrap onto more than one line{2}");
    par->Format.SpaceAfter = 200;
    LayOut(par, 2000);
    ASSERT_GE(par->GetLineCount(), 2);
    const int32_t natural = Twips(FontAscent() + FontDescent());
    EXPECT_EQ(par->GetLine(0)->Height, natural);
    EXPECT_EQ(par->GetLine(par->GetLineCount() - 1)->Height, natural + 200);
}

TEST_F(LineMetrics, SpaceAboveGoesToTheFirstLineOrWhereTheFlowSaysSo) {
    TPar* par = AddPar("{8}words after a page break that wrap{2}");
    par->Format.SpaceBefore = 240;
    LayOut(par, 1500);
    ASSERT_GE(par->GetLineCount(), 3);
    EXPECT_EQ(LineText(*par->GetLine(0)), "{8}");
    EXPECT_EQ(par->GetLine(0)->GetSpaceAbove(), 0);    // a line starting with a page break
    EXPECT_EQ(par->GetLine(1)->GetSpaceAbove(), 240);  // after a lone page break the second line
    EXPECT_EQ(par->GetLine(2)->GetSpaceAbove(), 0);
    par->GetLine(2)->Flags |= lfSpaceAboveAlways;
    EXPECT_EQ(par->GetLine(2)->GetSpaceAbove(), 240);
    par->GetLine(0)->Flags |= lfSpaceAboveAlways;
    EXPECT_EQ(par->GetLine(0)->GetSpaceAbove(), 240);
}

TEST_F(LineMetrics, APixelHeightIsNeverZero) {
    TPar* par = LaidOut("a{2}", 9000);
    TLine* line = par->GetLine(0);
    line->Height = 0;
    EXPECT_EQ(line->GetPixelHeight(), 1);
    line->Height = 1;
    EXPECT_EQ(line->GetPixelHeight(), 1);
    line->Height = 1440;
    EXPECT_EQ(line->GetPixelHeight(), 96);
}

// Rounding must not leave a pixel row between a line and the next line of its box.
TPar* gBoxPar = nullptr;
TEST_F(LineMetrics, APixelHeightClosesTheGapToTheNextLineOfTheBox) {
    TPar* par = LaidOut("one two three four five six{2}", 1200);
    ASSERT_GE(par->GetLineCount(), 3);
    gBoxPar = par;
    TModelLayoutServices boxes = Answers<TModelLayoutServices>();
    boxes.boxLine = [](const TBox&, int index) -> TLine* {
        return index < gBoxPar->GetLineCount() ? gBoxPar->GetLine(index) : nullptr;
    };
    const TModelLayoutServices before = Install<TModelLayoutServices>(boxes);
    auto* box = reinterpret_cast<TBox*>(par);  // only handed back to the query
    for (int i = 0; i < par->GetLineCount(); ++i) {
        par->GetLine(i)->Box = box;
        par->GetLine(i)->BoxIndex = static_cast<uint16_t>(i);
    }
    TLine* first = par->GetLine(0);
    first->Top = 0;       // placed by hand: a line from the pool keeps its last placement until the flow's
    first->Height = 290;  // 19.33 pixels: 19
    par->GetLine(1)->Top = 300;  // 20 pixels down
    EXPECT_EQ(first->GetPixelHeight(), 20);
    par->GetLine(1)->Top = 290;
    EXPECT_EQ(first->GetPixelHeight(), 19);
    // Later segments of a split line are skipped: the next visual line counts.
    par->GetLine(1)->Flags |= lfInBand;
    par->GetLine(2)->Top = 300;
    EXPECT_EQ(first->GetPixelHeight(), 20);
    for (int i = 0; i < par->GetLineCount(); ++i) par->GetLine(i)->Box = nullptr;
    Install<TModelLayoutServices>(before);
}

// Trailing spaces and the closing mark do not count in the free space.
TEST_F(LineMetrics, CentredAndRightAlignedLinesMoveWhole) {
    const int32_t edge = Units(9000);
    const TPar* right = Aligned("abc  {2}", 2, 9000);
    EXPECT_EQ(right->GetLine(0)->X(3), edge);
    const TPar* centred = Aligned("abc  {2}", 1, 9000);
    const int32_t extra = edge - TextWidth("abc");
    EXPECT_EQ(centred->GetLine(0)->X(0), extra / 2);
    EXPECT_EQ(centred->GetLine(0)->X(3), extra / 2 + TextWidth("abc"));
    // Spaces hanging past the edge leave a right-aligned line's text at the edge.
    const int32_t width = Twips(TextWidth("abc")) + 2;
    const TPar* hanging = Aligned("abc      def{2}", 2, width);
    ASSERT_EQ(LineText(*hanging->GetLine(0)), "abc      ");
    EXPECT_EQ(hanging->GetLine(0)->X(3), Units(width));
}

TEST_F(LineMetrics, AJustifiedLineWithOneSpacePutsAllTheFreeSpaceThere) {
    const int32_t width = Twips(TextWidth("aaaa bbbb ")) + 300;
    const TPar* par = Aligned("aaaa bbbb cccc{2}", 3, width);
    ASSERT_EQ(LinesOf(*par), "aaaa bbbb |cccc{2}");
    const TLine* line = par->GetLine(0);
    const int32_t extra = Units(width) - TextWidth("aaaa bbbb");
    EXPECT_EQ(line->X(4), TextWidth("aaaa"));  // text before the space stays
    EXPECT_EQ(line->X(5) - line->X(4), TextWidth(" ") + extra);
    EXPECT_EQ(line->X(9), Units(width));       // the last word ends at the edge
    // The last line of the paragraph is not justified.
    EXPECT_EQ(par->GetLine(1)->X(4), TextWidth("cccc"));
}

TEST_F(LineMetrics, JustificationSpreadsOnlyTheSpacesAfterTheLastTab) {
    const int32_t width = 6000;
    const TPar* par = Aligned("a b{9}c d e{7}x{2}", 3, width);
    ASSERT_EQ(par->GetLineCount(), 2);
    const TLine* line = par->GetLine(0);
    EXPECT_EQ(line->X(2), TextWidth("a "));  // before the tab nothing moves
    EXPECT_EQ(line->X(4), Units(720));
    // The two spaces after the tab share the free space, each gap by its rounded half.
    const int32_t unjustifiedEnd = Units(720) + TextWidth("c d e");
    const int32_t free = Units(width) - unjustifiedEnd;
    EXPECT_EQ(line->X(6) - line->X(5), TextWidth(" ") + static_cast<int32_t>(std::lround(free / 2.0)));
    EXPECT_EQ(line->X(9), Units(width));
    // Without a space after the last tab the line stays as laid out.
    const TPar* none = Aligned("a b{9}cde{7}x{2}", 3, width);
    EXPECT_EQ(none->GetLine(0)->X(7), Units(720) + TextWidth("cde"));
}

}  // namespace
