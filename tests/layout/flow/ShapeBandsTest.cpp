// Lines beside floating shapes: segments of a band, a word that moves whole past an obstacle, a band that
// moves down below an obstacle that leaves no room, the room and metrics of the segments, the visual-line flags,
// a line of spaces that does not fit, and justification beside a shape.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <initializer_list>

#include "layout/LineTestSupport.h"
#include "foundation/runtime/Memory.h"
#include "layout/flow/ShapeBands.h"

using namespace linetest;

namespace {

class ShapeBands : public LineFixture {
protected:
    void Obstacles(std::initializer_list<TRect> rects) {
        obstacles_.Clear();
        for (const TRect& r : rects) obstacles_.AppendBuffer(&r, sizeof r);
        band_.obstacles = &obstacles_;
    }
    TPar* InBands(std::string_view notation, int32_t width, int32_t top = 0) {
        TPar* par = AddPar(notation);
        par->NormalizeContent();
        band_.bandTop = top;
        par->BuildLines(0, width, &band_);
        return par;
    }

    TMemory obstacles_;
    TBandContext band_;
};

TEST_F(ShapeBands, AWordThatDoesNotFitBesideAShapeMovesWholeToTheNextSegment) {
    Obstacles({{1500, 0, 2500, 2000}});
    const TPar* par = InBands("aa bbbbbbbbbbbbbbbb cc{2}", 9000);
    ASSERT_GE(par->GetLineCount(), 2);
    const TLine* first = par->GetLine(0);
    const TLine* second = par->GetLine(1);
    EXPECT_EQ(LineText(*first), "aa ");
    EXPECT_EQ(LineText(*second).substr(0, 4), "bbbb");
    EXPECT_EQ(second->X(0), Units(2500));  // the next segment starts past the shape
    EXPECT_EQ(first->VisualLine, second->VisualLine);
    EXPECT_EQ(first->Flags & (lfInBand | lfSegment | lfFirstSegment), lfInBand | lfSegment | lfFirstSegment);
    EXPECT_EQ(second->Flags & (lfInBand | lfSegment | lfFirstSegment), lfInBand | lfSegment);
    EXPECT_EQ(first->Top, 0);
    EXPECT_EQ(second->Top, 0);
    // The first segment may use the room up to the shape, the second up to the band's right limit.
    EXPECT_EQ(first->Width, 1500);
    EXPECT_EQ(second->Width, 9000);
    EXPECT_TRUE(first->Flags & lfFirstVisual);
    EXPECT_TRUE(second->Flags & lfFirstVisual);
    EXPECT_TRUE(par->Flags & pfBesideShape);
}

TEST_F(ShapeBands, BelowTheShapesTheLinesAreLaidOutAsUsual) {
    // A shape one line high at the left: the first band starts past it, the next band is below it.
    Obstacles({{0, 0, 2000, 100}});
    std::string text;
    for (int i = 0; i < 20; ++i) text += "word ";
    const TPar* par = InBands(text + "{2}", 6000);
    ASSERT_GE(par->GetLineCount(), 3);
    const TLine* first = par->GetLine(0);
    EXPECT_EQ(first->X(0), Units(2000));
    EXPECT_TRUE(first->Flags & lfInBand);
    EXPECT_GT(first->Width, 0);
    const TLine* later = par->GetLine(par->GetLineCount() - 1);
    EXPECT_FALSE(later->Flags & lfInBand);
    EXPECT_EQ(later->X(0), 0);
    EXPECT_NE(later->VisualLine, first->VisualLine);
    EXPECT_TRUE(later->Flags & lfLastVisual || !(later->Flags & lfInBand));
    int32_t offset = 0;
    for (int i = 0; i < par->GetLineCount(); ++i) {
        EXPECT_EQ(par->GetLine(i)->StreamOffset, offset) << i;
        offset += par->GetLine(i)->StreamLength;
    }
    EXPECT_EQ(offset, par->Content.Length());
}

TEST_F(ShapeBands, ABandWithoutRoomMovesDownBelowTheShape) {
    Obstacles({{0, 0, 9000, 1000}});  // as wide as the text
    const TPar* par = InBands("some words{2}", 9000);
    ASSERT_EQ(par->GetLineCount(), 1);
    const TLine* line = par->GetLine(0);
    EXPECT_EQ(LineText(*line), "some words{2}");
    EXPECT_TRUE(line->Flags & lfSegment);  // placed at its own top
    EXPECT_EQ(line->Top, 1000);
    EXPECT_TRUE(par->Flags & pfBesideShape);
}

TEST_F(ShapeBands, AWordMovesPastAShapeItCannotStandBeside) {
    // A gap of 300 twips left of the shape is too narrow for the word: it goes past the shape.
    Obstacles({{300, 0, 1300, 3000}});
    const TPar* par = InBands("wwwwwwww{2}", 9000);
    ASSERT_EQ(par->GetLineCount(), 1);
    EXPECT_EQ(par->GetLine(0)->X(0), Units(1300));
    EXPECT_EQ(par->GetLine(0)->Top, 0);
}

TEST_F(ShapeBands, SegmentsOfABandShareTheTallestMetrics) {
    Obstacles({{1500, 0, 2500, 3000}});
    const TPar* par = InBands("aa <1=48>BBBBBBBBBB{2}", 9000);
    ASSERT_GE(par->GetLineCount(), 2);
    EXPECT_EQ(par->GetLine(0)->Ascent, par->GetLine(1)->Ascent);
    EXPECT_EQ(par->GetLine(0)->Descent, par->GetLine(1)->Descent);
    EXPECT_GT(par->GetLine(0)->Ascent, FontAscent());
}

TEST_F(ShapeBands, ALineOfSpacesThatDoesNotFitGivesItsBytesBack) {
    Obstacles({{0, 0, 1000, 1000}});
    TPar* par = AddPar("   {2}");
    par->NormalizeContent();
    par->BuildLines(0, 9000, nullptr);  // lines to hang the test line on
    TLine* line = AcquireLine(*par);
    line->StreamOffset = 0;
    line->FirstChar = 0;
    line->Width = 9000;
    line->Flags |= lfInBand | lfSegment | lfFirstSegment;
    band_.StartBand(0);
    band_.rightLimit = 9000;
    band_.StartSegment(500);  // inside the shape
    TStreamCursor cursor{par->Content.Data(), par->Content.Length()};
    line->Build(cursor, &band_);
    EXPECT_EQ(line->StreamLength, 0);
    EXPECT_EQ(cursor.p, par->Content.Data());
    EXPECT_EQ(cursor.remaining, par->Content.Length());
    ReleaseLine(line);
}

TEST_F(ShapeBands, AJustifiedParagraphLeavesEverySegmentOfItsLastVisualLineRagged) {
    // A shape beside the whole paragraph, whose last visual line then has a segment on each side of it; and a
    // shape beside the first band only, below which the paragraph ends on a line of its own.
    struct Case {
        int32_t shapeBottom;
        int lastSegments;
    };
    for (const Case& c : {Case{100000, 2}, Case{200, 1}}) {
        SCOPED_TRACE(c.shapeBottom);
        Obstacles({{1500, 0, 2500, c.shapeBottom}});
        std::string text;
        for (int i = 0; i < 40; ++i) text += "ab ";
        TPar* par = AddPar(text + "end{2}");
        par->Format.Alignment = 3;
        par->NormalizeContent();
        band_.bandTop = 0;
        par->BuildLines(0, 6000, &band_);
        const int n = par->GetLineCount();
        const int32_t lastVisual = par->GetLine(n - 1)->VisualLine;
        int onLast = 0;
        for (int i = 0; i < n; ++i) onLast += par->GetLine(i)->VisualLine == lastVisual;
        ASSERT_EQ(onLast, c.lastSegments);
        ASSERT_GT(n, onLast + 1);
        for (int i = 0; i < n; ++i) {
            TLine* line = par->GetLine(i);
            // The text without the trailing spaces and the paragraph mark.
            std::string shown = LineText(*line);
            if (shown.size() >= 3 && shown.compare(shown.size() - 3, 3, "{2}") == 0) shown.resize(shown.size() - 3);
            while (!shown.empty() && shown.back() == ' ') shown.pop_back();
            const auto end = static_cast<int32_t>(shown.size());
            if (line->VisualLine == lastVisual) {
                EXPECT_EQ(line->X(end) - line->X(0), TextWidth(shown)) << i;
                // Measured for the screen it stays as laid out.
                if (line->Flags & lfFirstSegment) {
                    EXPECT_LE(std::abs(line->GetCharX(end) - line->X(end) / 16), 1) << i;
                }
            } else {
                EXPECT_EQ(line->X(end), Units(line->Width)) << i;  // spread to the edge of its room
            }
        }
    }
}

TEST_F(ShapeBands, WithoutObstaclesTheBandChangesNothing) {
    const std::string text = "one two three four five six seven eight nine ten{2}";
    TPar* plain = LaidOut(text, 2000);
    const std::string expected = LinesOf(*plain);
    Obstacles({});
    const TPar* par = InBands(text, 2000);
    EXPECT_EQ(LinesOf(*par), expected);
    EXPECT_FALSE(par->GetLine(0)->Flags & lfInBand);
}

}  // namespace
