// Display widths: the per-paragraph cache of character widths in pixels at the zoom, its key, the x of a
// boundary at 100 % and other zooms, and the boundary nearest to an x.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>

#include "layout/LineTestSupport.h"
#include "document/formatting/DisplayFormats.h"

using namespace linetest;

namespace {

class DisplayWidths : public LineFixture {
protected:
    void Zoom(int32_t percent) {
        doc->zoom = percent;
        doc->setZoom = percent;
    }
    // The cached widths of the line's first n characters, in pixels at the zoom.
    static int64_t CachedSum(const TLine& line, int32_t n) {
        const uint16_t* widths = CachedDisplayWidths(*line.Par);
        int64_t sum = 0;
        for (int32_t k = 0; k < n; ++k) sum += widths[line.FirstChar + k];
        return sum;
    }
};

TEST_F(DisplayWidths, AtFullSizeTheXIsTheLeftEdgePlusTheCachedWidths) {
    TPar* par = LaidOut("Waves of the harbour, quietly.{2}", 9000);
    TLine* line = par->GetLine(0);
    EXPECT_FALSE(line->Flags & lfDisplayWidthsValid);
    for (int32_t n = 0; n <= line->CharCount; ++n) {
        const int32_t x = line->GetCharX(n);
        EXPECT_EQ(x, line->Left + CachedSum(*line, n)) << n;
        // Within a pixel of the layout position.
        EXPECT_LE(std::abs(x - line->X(n) / 16), 1) << n;
    }
    EXPECT_TRUE(line->Flags & lfDisplayWidthsValid);
}

TEST_F(DisplayWidths, AtOtherZoomsTheSumIsScaledBackWithHalvesUp) {
    TPar* par = LaidOut("Waves of the harbour, quietly.{2}", 9000);
    TLine* line = par->GetLine(0);
    for (int32_t zoom : {150, 75, 200}) {
        Zoom(zoom);
        for (int32_t n = 0; n <= line->CharCount; n += 3) {
            const int32_t x = line->GetCharX(n);
            const int64_t scaled = CachedSum(*line, n) * 100;
            const int64_t expected = scaled / zoom + ((scaled % zoom) * 2 >= zoom ? 1 : 0);
            EXPECT_EQ(x, line->Left + expected) << zoom << " " << n;
            EXPECT_LE(std::abs(x - line->X(n) / 16), 2) << zoom << " " << n;
        }
    }
}

TEST_F(DisplayWidths, EachWidthStaysWithinAPixelOfTheZoomedLayout) {
    TPar* par = LaidOut("iiiii WWWWW mmmmm ..... lllll{2}", 9000);
    TLine* line = par->GetLine(0);
    Zoom(150);
    line->CalcDisplayWidths();
    const uint16_t* widths = CachedDisplayWidths(*par);
    ASSERT_NE(widths, nullptr);
    int64_t column = MulDiv(line->X(0), 150, 1600);
    for (int32_t k = 0; k < line->CharCount; ++k) {
        column += widths[k];
        EXPECT_LE(std::abs(column - static_cast<int64_t>(line->X(k + 1)) * 150 / 1600), 1) << k;
    }
}

// The line is measured again in the fonts made for the zoom: at 200 % each character about twice as wide.
TEST_F(DisplayWidths, TheDisplayFontsAreThoseOfTheZoom) {
    TPar* par = LaidOut("<2=1>Wave<2=0> to <1=48>Big{2}", 9000);
    TLine* line = par->GetLine(0);
    for (int32_t zoom : {200, 50}) {
        Zoom(zoom);
        line->CalcDisplayWidths();
        const std::vector<int32_t>& measured = line_internal::DisplayMeasuredWidths();
        ASSERT_GE(static_cast<int32_t>(measured.size()), line->CharCount - 1);
        for (int32_t k = 0; k + 1 < line->CharCount; ++k) {
            const int32_t zoomed = (line->X(k + 1) - line->X(k)) * zoom / 1600;
            EXPECT_LE(std::abs(measured[static_cast<size_t>(k)] - zoomed), 1 + zoomed / 10) << zoom << " " << k;
        }
    }
}

TEST_F(DisplayWidths, AZoomChangeInvalidatesEveryLineOfTheParagraph) {
    TPar* par = LaidOut("one two three four five six seven eight nine ten{2}", 1500);
    ASSERT_GE(par->GetLineCount(), 3);
    for (int i = 0; i < par->GetLineCount(); ++i) par->GetLine(i)->CalcDisplayWidths();
    for (int i = 0; i < par->GetLineCount(); ++i) EXPECT_TRUE(par->GetLine(i)->Flags & lfDisplayWidthsValid);
    Zoom(150);
    par->GetLine(0)->CalcDisplayWidths();
    EXPECT_TRUE(par->GetLine(0)->Flags & lfDisplayWidthsValid);
    for (int i = 1; i < par->GetLineCount(); ++i) EXPECT_FALSE(par->GetLine(i)->Flags & lfDisplayWidthsValid) << i;
    // A line built again starts without valid widths.
    par->BuildLines(1, 1500, nullptr);
    EXPECT_FALSE(par->GetLine(1)->Flags & lfDisplayWidthsValid);
}

TEST_F(DisplayWidths, DisplayMeasuringLeavesTheLineAsItWas) {
    TPar* par = LaidOut("<2=1>Bold<2=0> and plain words that wrap{2}", 1500);
    TLine* line = par->GetLine(1);
    struct {
        int32_t Width, Height, CharCount, StreamLength;
        uint16_t Ascent, Descent;
        uint32_t Flags;
    } const before{line->Width, line->Height, line->CharCount, line->StreamLength,
                   line->Ascent, line->Descent, line->Flags};
    const int32_t lastX = line->X(line->CharCount);
    const uint32_t formats = doc->DisplayFormats->Count();
    Zoom(200);
    line->CalcDisplayWidths();
    EXPECT_EQ(doc->DisplayFormats->Count(), formats);  // zoomed sizes are not interned
    EXPECT_EQ(line->Width, before.Width);
    EXPECT_EQ(line->Ascent, before.Ascent);
    EXPECT_EQ(line->Descent, before.Descent);
    EXPECT_EQ(line->Height, before.Height);
    EXPECT_EQ(line->CharCount, before.CharCount);
    EXPECT_EQ(line->StreamLength, before.StreamLength);
    EXPECT_EQ(line->Flags, before.Flags | lfDisplayWidthsValid);
    EXPECT_EQ(line->X(line->CharCount), lastX);
    EXPECT_FALSE(doc->displayWidthMode);
    // The next layout measures in layout units again.
    par->BuildLines(0, 1500, nullptr);
    EXPECT_EQ(par->GetLine(1)->X(par->GetLine(1)->CharCount), lastX);
}

TEST_F(DisplayWidths, TheNearestBoundaryToAnX) {
    TPar* par = LaidOut("abcdef{2}", 9000);
    TLine* line = par->GetLine(0);
    const int32_t x2 = line->GetCharX(2), x3 = line->GetCharX(3);
    ASSERT_GE(x3 - x2, 4);
    EXPECT_EQ(line->CharIndexAtX(x2), 2);
    EXPECT_EQ(line->CharIndexAtX(x2 + 1), 2);
    EXPECT_EQ(line->CharIndexAtX(x3 - 1), 3);
    if ((x3 - x2) % 2 == 0) {
        EXPECT_EQ(line->CharIndexAtX((x2 + x3) / 2), 3);  // a tie goes to the later one
    }
    EXPECT_EQ(line->CharIndexAtX(-100), 0);
    // Right of the text on the paragraph's last line: before the paragraph mark.
    EXPECT_EQ(line->CharIndexAtX(100000), line->CharCount - 1);
    // On a line that is not the paragraph's last, the line's end.
    TPar* wrapped = LaidOut("abc def ghi{2}", Twips(TextWidth("abc ")) + 2);
    ASSERT_GE(wrapped->GetLineCount(), 2);
    EXPECT_EQ(wrapped->GetLine(0)->CharIndexAtX(100000), wrapped->GetLine(0)->CharCount);
}

}  // namespace
