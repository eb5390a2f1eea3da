// Line decorations drawn into the service bitmap: underline geometry and patterns, highlight, field shading,
// paragraph borders, spell-check marks, formatting-mark shapes and captions, and the clipping that keeps every
// decoration inside the bitmap's clip and the caller's.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "LineTestSupport.h"
#include "document/formatting/BorderSet.h"
#include "document/colors/ColorManager.h"
#include "document/fields/Field.h"
#include "document/formatting/FormatOps.h"
#include "document/formatting/TabTable.h"
#include "document/fonts/FontManager.h"
#include "document/fonts/SharedFont.h"
#include "foundation/numbers/IntMath.h"
#include "foundation/settings/Options.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "foundation/program/WinAdditions.h"
#include "graphics/ServiceBitmap.h"
#include "layout/view/DocView.h"
#include "layout/LayoutWindowServices.h"
#include "layout/paint/LineDecorations.h"
#include "layout/paint/LineDecorationsInternal.h"
#include "layout/paint/LinePaintState.h"

namespace linedecorationstest {

using namespace linetest;

namespace {

// The ground the tests clear to. Ink means a pixel of another value, so a decoration painted in
// pure white would count as absent.
constexpr uint32_t kWhite = 0xFFFFFF;

// The bitmap's byte order (0x00RRGGBB) of a COLORREF.
uint32_t Pixel(uint32_t colorRef) {
    // Swaps the lowest and the third byte and drops the top one: the COLORREF 0x0000FF (red)
    // becomes 0xFF0000, and 0x00FFFF (yellow) becomes 0xFFFF00. Green stays where it is.
    return ((colorRef & 0xFF) << 16) | (colorRef & 0xFF00) | ((colorRef >> 16) & 0xFF);
}

// Paints single decorations into the shared service bitmap and reads the pixels back. No test
// paints the text itself, so whatever differs from white comes from the decoration under test. The
// usual order is to lay out a paragraph, build a paint state with State, call a painter, then
// probe with At, Ink, InkRows or InkBounds.
class LineDecorations : public LineFixture {
protected:
    void SetUp() override {
        LineFixture::SetUp();
        bitmap = &ServiceBitmap();
        // The bitmap outlives the test, so a clip from earlier use is dropped first and the
        // clearing that follows runs without one.
        bitmap->ResetClip();
        Clear();
    }
    void TearDown() override {
        bitmap->ResetClip();
        LineFixture::TearDown();
    }

    void Clear() { bitmap->FillArea(0, 0, bitmap->Width(), bitmap->Height(), kWhite); }
    uint32_t At(int32_t x, int32_t y) const {
        // GDI may batch drawing calls, and the pixels are read straight from memory, so pending
        // output has to be flushed before each look.
        GdiFlush();
        // Positions off the bitmap read as white. Probes just beside an edge are therefore
        // harmless, but a "no ink" check out there passes whatever was painted.
        if (x < 0 || y < 0 || x >= bitmap->Width() || y >= bitmap->Height()) return kWhite;
        // Rows lie one after another without padding, top row first. The cast makes the product
        // size_t before it can overflow 32 bits.
        return bitmap->Bits()[static_cast<size_t>(y) * bitmap->Width() + x];
    }
    bool Ink(int32_t x, int32_t y) const { return At(x, y) != kWhite; }
    // The rows of column x between top and bottom (exclusive) that hold ink.
    std::vector<int32_t> InkRows(int32_t x, int32_t top, int32_t bottom) const {
        std::vector<int32_t> rows;
        for (int32_t y = top; y < bottom; ++y)
            if (Ink(x, y)) rows.push_back(y);
        return rows;
    }
    // The bounding box of the ink in the whole bitmap; empty when there is none.
    TRect InkBounds() const {
        GdiFlush();
        // Starts inside out, so the first inked pixel sets all four sides. Right and bottom are
        // exclusive: a single pixel at (5, 7) gives {5, 7, 6, 8}.
        TRect r{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        const uint32_t* bits = bitmap->Bits();
        for (int32_t y = 0; y < bitmap->Height(); ++y)
            for (int32_t x = 0; x < bitmap->Width(); ++x)
                if (bits[static_cast<size_t>(y) * bitmap->Width() + x] != kWhite) {
                    r.left = std::min(r.left, x);
                    r.top = std::min(r.top, y);
                    r.right = std::max(r.right, x + 1);
                    r.bottom = std::max(r.bottom, y + 1);
                }
        // A left side still at its starting value means no pixel was inked, and the inverted box
        // is replaced by the default one that tests compare with.
        return r.left == INT32_MAX ? TRect{} : r;
    }
    // Counts rather than stops at the first stray pixel, so a failure shows how much leaked. With
    // an empty rectangle nothing is inside and the result is all the ink in the bitmap.
    int CountInkOutside(const TRect& allowed) const {
        GdiFlush();
        int n = 0;
        const uint32_t* bits = bitmap->Bits();
        for (int32_t y = 0; y < bitmap->Height(); ++y)
            for (int32_t x = 0; x < bitmap->Width(); ++x) {
                const bool inside = x >= allowed.left && x < allowed.right && y >= allowed.top && y < allowed.bottom;
                if (!inside && bits[static_cast<size_t>(y) * bitmap->Width() + x] != kWhite) ++n;
            }
        return n;
    }

    void Zoom(int32_t percent) {
        // The zoom fields and both resolutions have to agree, since layout and painting convert
        // through them. At a 96 dpi screen, 500 percent gives 480 pixels per inch and 10 percent
        // gives 10, as MulDiv rounds 9.6. Call it before laying out, or the line keeps the
        // measures of the old zoom.
        doc->zoom = doc->setZoom = doc->ZoomX = percent;
        doc->PixelsPerInchX = doc->PixelsPerInchY = MulDiv(ScreenDpi(), percent, 100);
    }

    // The paint state the line painter makes for a line on screen, with the run font of format selected.
    TLinePaintState State(TLine* line, int32_t x = 40, int32_t y = 40) {
        TLinePaintState s;
        s.line = line;
        s.doc = doc.get();
        s.par = line->Par;
        s.dc = bitmap->DC();
        s.bitmap = bitmap;
        s.x = x;
        s.y = y;
        s.boxWidth = 600;
        s.pixelHeight = line->GetPixelHeight();
        // Marks are on by default. Tests that want a leader alone, or only some kinds of mark,
        // change these two fields after the call.
        s.marksShown = true;
        s.markKinds = 0x7F;
        s.textColor = 0;
        s.markColor = 0x808080;
        // Has to come last: Run selects the font into s.dc and works from the document, line and y
        // stored above.
        Run(s, FormatOfChar(*line, 0));
        return s;
    }
    // The text painter's run state for a format: its shared font's metrics and its text top.
    void Run(TLinePaintState& s, const TCharFormatRec& format) {
        // Call it again whenever the painted run changes, before recording that run's underline,
        // as the metrics kept in the state belong to one format only.
        s.format = format;
        TSharedFont* font =
            FontManager().SelectSharedFont(format, doc->FontHeightForSize(format[cpSize]), s.dc, true, false);
        s.fontAscent = font->Ascent();
        s.fontDescent = font->TextMetrics().tmDescent;
        s.fontLeading = font->TextMetrics().tmExternalLeading;
        // BaselineOf is relative to the top of the line, so y is added, and the ascent leads from
        // the baseline up to the text top. With y 40, a baseline at 30 and an ascent of 24 the
        // text starts at 46. Adding the ascent again gives the base from which the underline tests
        // measure.
        s.textTop = s.y + deco_internal::BaselineOf(s, format) - s.fontAscent;
    }
    TCharFormatRec FormatOfChar(const TLine& line, int32_t n) {
        TCharFormatRec f;
        // n counts from the start of the line while the paragraph counts from its own start, hence
        // the added FirstChar.
        line.Par->GetFormatOfChar(line.FirstChar + n, f);
        return f;
    }

    // Borrowed from ServiceBitmap() in SetUp and never deleted here.
    TServiceBitmap* bitmap = nullptr;

private:
    // Lives as long as the fixture, because tests write to the global Options() and do not put the
    // old values back themselves.
    TOptionsScope options_;
};

// ---------------------------------------------------------------- underlines

struct TUnderlineCase {
    // One row of expected geometry. Distances are shares of the font's ascent with a minimum in
    // pixels, so thin lines do not vanish in small fonts.
    int style;
    bool bold;
    int32_t topPercent, topMin;  // of the ascent below the base (per mille when permille)
    int32_t thickPercent, thickMin;
    // Measured from the top of the first band, not from the base or from the first band's lower
    // edge. Both bands have the same thickness.
    int32_t secondPercent, secondMin;  // the second line of double styles, 0 for none
    bool permille;
};

class UnderlineGeometry : public LineDecorations, public testing::WithParamInterface<TUnderlineCase> {};

// A solid style draws exactly its bands at the column in the middle of the text.
TEST_P(UnderlineGeometry, BandsLieWhereTheTableSaysBelowTheBase) {
    const TUnderlineCase& c = GetParam();
    const std::string bold = c.bold ? "<2=1>" : "";
    // The {2} at the end is the paragraph mark and counts in CharCount, so CharCount - 1 is the
    // mark's index and its x is where the text ends.
    TPar* par = LaidOut("<1=96>" + bold + "<6=" + std::to_string(c.style) + ">Under{2}", 9000);
    TLine* line = par->GetLine(0);
    TLinePaintState s = State(line);
    // Recording only notes the segment; PaintUnderlines draws what was recorded. The segment
    // handed over includes the paragraph mark, and the checks at the end show that the drawn line
    // still stops before it.
    RecordUnderlineSegment(s, 0, line->CharCount);
    PaintUnderlines(s);
    const int32_t a = s.fontAscent;
    auto part = [&](int32_t v) { return c.permille ? MulDiv(a, v, 1000) : PercentOf(a, v); };
    // With an ascent of 200, style 3 not bold gives MulDiv(200, 68, 1000) = 14 for the top, 7 for
    // the thickness and 31 for the second offset. The expected rows are then 14 to 20 and 45 to 51
    // below the base.
    const int32_t top = s.textTop + a + std::max(c.topMin, part(c.topPercent));
    const int32_t thick = std::max(c.thickMin, part(c.thickPercent));
    std::vector<int32_t> expected;
    for (int32_t k = 0; k < thick; ++k) expected.push_back(top + k);
    if (c.secondPercent) {
        const int32_t second = top + std::max(c.secondMin, part(c.secondPercent));
        for (int32_t k = 0; k < thick; ++k) expected.push_back(second + k);
    }
    const int32_t middle = (LineCharX(s, 0) + LineCharX(s, line->CharCount - 1)) / 2;
    // Compares the complete list of inked rows, so a missing row, a band that is too thick or a
    // stray row within the 200 scanned all fail.
    EXPECT_EQ(InkRows(middle, s.y, s.y + 200), expected) << "style " << c.style << " ascent " << a;
    // From the first character to the paragraph mark, not over it.
    EXPECT_TRUE(Ink(LineCharX(s, 0), top));
    // The pixel before the first character must be bare while the first one is inked, which fixes
    // the left end to the exact column. The two checks below do the same for the right end.
    EXPECT_FALSE(Ink(LineCharX(s, 0) - 1, top));
    EXPECT_TRUE(Ink(LineCharX(s, line->CharCount - 1) - 1, top));
    EXPECT_FALSE(Ink(LineCharX(s, line->CharCount - 1), top));
}

// Bold thickens styles 1 and 3, and for style 3 it also moves the second band, while style 6 has
// the same numbers with and without it. Only the rows of style 3 are in per mille.
INSTANTIATE_TEST_SUITE_P(Styles, UnderlineGeometry,
                         testing::Values(TUnderlineCase{1, false, 12, 1, 7, 1, 0, 0, false},
                                         TUnderlineCase{1, true, 12, 1, 11, 1, 0, 0, false},
                                         TUnderlineCase{6, false, 7, 1, 12, 2, 0, 0, false},
                                         TUnderlineCase{6, true, 7, 1, 12, 2, 0, 0, false},
                                         TUnderlineCase{3, false, 68, 1, 33, 1, 155, 2, true},
                                         TUnderlineCase{3, true, 68, 1, 53, 1, 163, 2, true}));

// Dots are fixed in the document while the view scrolls; printed, they start at the text.
TEST_F(LineDecorations, DottedUnderlineKeepsItsDotsInPlaceWhileScrolling) {
    TPar* par = LaidOut("<1=48><6=4>Dotted underline here{2}", 9000);
    TLine* line = par->GetLine(0);
    // View x and scroll add up to 63 here (60 + 3) and again in the second pass (53 + 10), so the
    // text keeps its document position while it moves 7 pixels left on screen.
    doc->View().ScrollX = 3;
    TLinePaintState s = State(line, 60);
    RecordUnderlineSegment(s, 0, line->CharCount);
    PaintUnderlines(s);
    const int32_t top = s.textTop + s.fontAscent + std::max(1, PercentOf(s.fontAscent, 12));
    const int32_t x1 = LineCharX(s, 0), x2 = LineCharX(s, line->CharCount - 1);
    std::string before;
    // Skips the first 7 columns because they lie left of x1 after the scroll. Column x1 + 7 now
    // and column x1 later are both at document position x1 + 10, so the two strings compare dot
    // for dot.
    for (int32_t x = x1 + 7; x < x2; ++x) before += Ink(x, top) ? '#' : '.';
    // Dot and gap are each w wide. With an ascent of 50, w is 2 and the period 4: at scroll 3,
    // columns 61 and 62 are inked (64 and 65 modulo 4 are 0 and 1) and 63 and 64 are bare.
    const int32_t w = std::max(2, PercentOf(s.fontAscent, 4));
    // On screen the dots lie at whole periods of the document x (view x plus scroll), wherever the text starts.
    for (int32_t x = x1; x < x2; ++x) EXPECT_EQ(Ink(x, top), (x + 3) % (2 * w) < w) << x;

    Clear();
    doc->View().ScrollX = 10;
    s = State(line, 53);
    RecordUnderlineSegment(s, 0, line->CharCount);
    PaintUnderlines(s);
    std::string after;
    for (int32_t x = x1; x < x2 - 7; ++x) after += Ink(x, top) ? '#' : '.';
    EXPECT_EQ(after, before);

    // Printing: the same rectangles through brushes, phased to the segment's start.
    for (int32_t x : {60, 53}) {
        Clear();
        s = State(line, x);
        // Without a bitmap the painter has only the device context to draw through. That context
        // still belongs to the service bitmap, so the result can be read back as before.
        s.bitmap = nullptr;
        s.onScreen = false;
        RecordUnderlineSegment(s, 0, line->CharCount);
        PaintUnderlines(s);
        // The two starts differ by 7, an odd number, and the period 2 * w is even. A pattern tied
        // to the document could not begin with a full dot at both.
        const int32_t start = LineCharX(s, 0);
        EXPECT_FALSE(Ink(start - 1, top)) << x;
        for (int32_t k = 0; k < w; ++k) EXPECT_TRUE(Ink(start + k, top)) << x << " " << k;
        EXPECT_FALSE(Ink(start + w, top)) << x;
    }
}

// Every dash style draws at its own top below the base and leaves gaps.
TEST_F(LineDecorations, DashStylesLeaveGapsAtTheirTop) {
    for (int style : {4, 7, 9, 10, 39, 20, 23, 25, 26, 55}) {
        Clear();
        TPar* par = LaidOut("<1=48><6=" + std::to_string(style) + ">Dashes over a longer stretch of text{2}", 9000);
        TLine* line = par->GetLine(0);
        TLinePaintState s = State(line);
        RecordUnderlineSegment(s, 0, line->CharCount);
        PaintUnderlines(s);
        // These styles sit nearer to the text, at 8 percent of the ascent instead of 12: with an
        // ascent of 50, 4 rows below the base rather than 6. The top is taken from this choice, so
        // a style in the wrong group is probed on the wrong row.
        const bool heavy = style == 20 || style == 23 || style == 25 || style == 26 || style == 55;
        const int32_t top = s.textTop + s.fontAscent + std::max(1, PercentOf(s.fontAscent, heavy ? 8 : 12));
        const int32_t x1 = LineCharX(s, 0), x2 = LineCharX(s, line->CharCount - 1);
        int inked = 0;
        for (int32_t x = x1; x < x2; ++x) inked += Ink(x, top);
        // Some ink but not across the whole width shows that there are dashes with gaps. The
        // lengths of the dashes are left open.
        EXPECT_GT(inked, 0) << style;
        EXPECT_LT(inked, x2 - x1) << style;
        // Looks only above the top row, so it holds whether the middle column falls on a dash or
        // in a gap.
        EXPECT_EQ(InkRows((x1 + x2) / 2, s.y, top).size(), 0u) << style;
    }
}

// A wave stays within its band below the text, and inside the segment's columns.
TEST_F(LineDecorations, WaveInkStaysWithinItsBand) {
    for (int style : {11, 27, 43}) {
        Clear();
        TPar* par = LaidOut("<1=48><6=" + std::to_string(style) + ">Wavy line{2}", 9000);
        TLine* line = par->GetLine(0);
        TLinePaintState s = State(line);
        RecordUnderlineSegment(s, 0, line->CharCount);
        PaintUnderlines(s);
        const int32_t a = s.fontAscent;
        // Clearing the lowest bit makes the height even, so the wave can swing equally far both
        // ways: with an ascent of 50, 18 percent is 9 and becomes 8, while 20 percent is 10 and
        // stays.
        const int32_t amplitude = std::max(4, PercentOf(a, style == 43 ? 20 : 18)) & ~1;
        const int32_t pen = style == 27 ? std::max(2, PercentOf(a, 5)) : std::max(1, PercentOf(a, 3));
        const int32_t top = s.textTop + a + PercentOf(a, style == 43 ? 10 : 12);
        // Style 43 reaches lower than the others by a tenth of the ascent, at least 2 pixels.
        const int32_t bottom = top + amplitude + (style == 43 ? std::max(2, PercentOf(a, 10)) : 0);
        const TRect ink = InkBounds();
        // An empty box would satisfy several of the limits below, so the wave must have drawn
        // something first.
        ASSERT_LT(ink.left, ink.right) << style;
        EXPECT_GE(ink.left, LineCharX(s, 0)) << style;
        EXPECT_LE(ink.right, LineCharX(s, line->CharCount - 1)) << style;
        // The pen is centred on the wave's path and may spill past its turning points, so its
        // width is allowed on either side. The extra 1 below is there because the box's bottom is
        // exclusive.
        EXPECT_GE(ink.top, top - pen) << style;
        EXPECT_LE(ink.bottom, bottom + pen + 1) << style;
        // The lower limit on height keeps a flat line within the band from passing as a wave.
        EXPECT_GE(ink.bottom - ink.top, amplitude) << style;
    }
}

TEST_F(LineDecorations, WordsOnlyUnderlineLeavesSpacesBare) {
    TPar* par = LaidOut("<1=48><6=2>ab cd  ef{2}", 9000);
    TLine* line = par->GetLine(0);
    TLinePaintState s = State(line);
    RecordUnderlineSegment(s, 0, line->CharCount);
    PaintUnderlines(s);
    const int32_t top = s.textTop + s.fontAscent + std::max(1, PercentOf(s.fontAscent, 12));
    for (int32_t k = 0; k < line->CharCount - 1; ++k) {
        // The same k serves the paragraph and the line because this is the paragraph's first line.
        // The double space checks that neighbouring spaces are both left bare.
        const bool space = par->GetCharClass(k) == ' ';
        // Tests each column of the cell, so the line has to break exactly at the edges between
        // words and spaces.
        for (int32_t x = LineCharX(s, k); x < LineCharX(s, k + 1); ++x) EXPECT_EQ(Ink(x, top), !space) << k << " " << x;
    }
}

// Two runs in different sizes make one line, where the larger font puts it.
TEST_F(LineDecorations, AdjacentRunsShareOneLineAtTheLargerFontsPosition) {
    TPar* par = LaidOut("<6=1>small<1=72>BIG{2}", 9000);
    TLine* line = par->GetLine(0);
    TLinePaintState s = State(line);
    Run(s, FormatOfChar(*line, 0));
    // Takes its position and thickness from the run state in s, so Run comes before each
    // recording. "small" is characters 0 to 4, "BIG" is 5 to 7 and the mark is 8.
    RecordUnderlineSegment(s, 0, 5);
    const int32_t smallTop = s.textTop + s.fontAscent + std::max(1, PercentOf(s.fontAscent, 12));
    Run(s, FormatOfChar(*line, 5));
    RecordUnderlineSegment(s, 5, 8);
    const int32_t bigTop = s.textTop + s.fontAscent + std::max(1, PercentOf(s.fontAscent, 12));
    const int32_t bigThick = std::max(1, PercentOf(s.fontAscent, 7));
    // With equal tops the test could not tell which font had placed the line.
    ASSERT_NE(smallTop, bigTop);
    PaintUnderlines(s);
    for (int32_t x = LineCharX(s, 0); x < LineCharX(s, 8); ++x) {
        EXPECT_TRUE(Ink(x, bigTop)) << x;
        EXPECT_TRUE(Ink(x, bigTop + bigThick - 1)) << x;
        // The smaller font's row must be bare, unless it happens to lie within the thicker band of
        // the larger font, where ink is expected.
        if (smallTop < bigTop || smallTop >= bigTop + bigThick) EXPECT_FALSE(Ink(x, smallTop)) << x;
    }
}

// ---------------------------------------------------------------- highlight and shading

TEST_F(LineDecorations, HighlightFillsItsSpanAndStopsBeforeTheParagraphMark) {
    TPar* par = LaidOut("ab <16=65535>cd ef{2}", 9000);
    TLine* line = par->GetLine(0);
    // Set by layout when the line holds highlighted text; checked first so that a layout fault is
    // not mistaken for a painting one.
    ASSERT_TRUE(line->Flags & lfHighlight);
    TLinePaintState s = State(line);
    PaintHighlight(s);
    // "cd ef" is characters 3 to 7 and the mark is 8, so the right edge is the mark's x. The space
    // inside the highlight is filled too.
    const int32_t left = LineCharX(s, 3), right = LineCharX(s, 8);
    const uint32_t yellow = Pixel(0x00FFFF);
    EXPECT_EQ(InkBounds(), (TRect{left, s.y, right, s.y + s.pixelHeight}));
    EXPECT_EQ(At(left, s.y), yellow);
    EXPECT_EQ(At(right - 1, s.y + s.pixelHeight - 1), yellow);
}

TEST_F(LineDecorations, FieldsOfTypesSymbolAndHyperlinkAreNeverShaded) {
    Options().fieldShading = 2;
    auto field = [&](uint8_t type) {
        auto* f = new TField;
        f->Type = type;
        doc->Fields.Add(f);
        // The markup encloses a field between two copies of its handle, so the handle is returned
        // as text ready for joining.
        return std::to_string(f->Handle());
    };
    const std::string page = field(ftPageNumber), symbol = field(ftSymbol), link = field(ftHyperlink);
    TPar* par = LaidOut(
        "aa[" + page + "PAGE]" + page + " [" + symbol + "SYM]" + symbol + " [" + link + "LINK]" + link + " zz{2}",
        9000);
    TLine* line = par->GetLine(0);
    // Painting the shading clears this flag when it finds no field to shade, so it has to be set
    // beforehand for the later checks to mean anything.
    ASSERT_TRUE(line->Flags & lfFresh);
    TLinePaintState s = State(line);
    PaintFieldShading(s);
    // The brackets and handles take up no character positions: "aa" is 0 and 1, "PAGE" is 2 to 5.
    // Shading on the symbol or the link, both further right, would widen the box.
    EXPECT_EQ(InkBounds(), (TRect{LineCharX(s, 2), s.y, LineCharX(s, 6), s.y + s.pixelHeight}));
    EXPECT_TRUE(line->Flags & lfFresh);

    // A line whose fields are all left unshaded is not searched again.
    Clear();
    TPar* plain = LaidOut("x[" + symbol + "S]" + symbol + "{2}", 9000);
    TLinePaintState t = State(plain->GetLine(0));
    PaintFieldShading(t);
    EXPECT_EQ(InkBounds(), TRect{});
    EXPECT_FALSE(plain->GetLine(0)->Flags & lfFresh);
}

// ---------------------------------------------------------------- paragraph borders

TEST_F(LineDecorations, ParagraphBordersFollowTheirGroup) {
    TBorderSetRec set;
    InitBorderSet(set);
    // Each border has its own colour, with black for the sides, so a single pixel tells which
    // border won at a corner. The numbers in each record are the width first and the distance from
    // the text last.
    const uint32_t red = 0x0000FF, green = 0x00FF00, blue = 0xFF0000;
    set.Borders[bdTop] = TBorderRec{30, kSingleBorderLine, static_cast<int32_t>(red), 20};
    set.Borders[bdInside] = TBorderRec{30, kSingleBorderLine, static_cast<int32_t>(green), 20};
    set.Borders[bdBottom] = TBorderRec{30, kSingleBorderLine, static_cast<int32_t>(blue), 20};
    set.Borders[bdLeft] = TBorderRec{30, kSingleBorderLine, 0, 80};
    set.Borders[bdRight] = TBorderRec{30, kSingleBorderLine, 0, 80};
    const int32_t index = InternBorderSet(set);
    TPar* pars[3];
    for (TPar*& p : pars) {
        p = AddPar("Bordered text{2}");
        p->Format.BorderSet = static_cast<int16_t>(index);
        p->Format.LeftIndent = p->Format.RightIndent = 720;
    }
    // Laid out only after all three exist with their borders and indents, since what a paragraph
    // draws depends on its neighbours. The width is the 9000 column less both indents of 720.
    for (TPar* p : pars) LayOut(p, 9000 - 1440);
    const int32_t t = std::max(1, doc->TwipsToPixelsY(30));
    auto paint = [&](TPar* p) {
        Clear();
        TLinePaintState s = State(p->GetLine(0), 40, 100);
        PaintParBorders(s);
        return s;
    };
    // The side borders stand outside the text, by their distance and their own width: 720 - 110 =
    // 610 twips on the left and 9000 - 720 + 110 = 8390 on the right.
    const int32_t left = 40 + doc->TwipsToPixelsX(720 - 30 - 80);
    const int32_t right = 40 + doc->TwipsToPixelsX(9000 - 720 + 30 + 80);

    // The group's first paragraph: the top border across, the sides below it; no bottom border.
    TLinePaintState s = paint(pars[0]);
    EXPECT_EQ(At(left, 100), Pixel(red));
    EXPECT_EQ(At(right - 1, 100 + t - 1), Pixel(red));
    EXPECT_EQ(At(left, 100 + t), Pixel(0));
    EXPECT_EQ(At(right - 1, 100 + s.pixelHeight - 1), Pixel(0));
    EXPECT_EQ(InkBounds(), (TRect{left, 100, right, 100 + s.pixelHeight}));

    // A later paragraph: the between border inside the side borders, which run through.
    s = paint(pars[1]);
    EXPECT_EQ(At(left, 100), Pixel(0));
    // The first column inside the left border, which is t wide. Green here and black one border
    // further out shows that the sides are not cut by the between border.
    EXPECT_EQ(At(left + t, 100), Pixel(green));
    EXPECT_EQ(At(right - 1 - t, 100), Pixel(green));
    EXPECT_EQ(At(right - 1, 100), Pixel(0));
    EXPECT_EQ(At((left + right) / 2, 100 + s.pixelHeight - 1), kWhite);

    // The group's last paragraph ends with the bottom border; the sides stop above it.
    s = paint(pars[2]);
    const int32_t bottom = 100 + s.pixelHeight;
    // The bottom border takes the corners, so even the outermost left pixel of the last row is
    // blue.
    EXPECT_EQ(At(left, bottom - 1), Pixel(blue));
    EXPECT_EQ(At((left + right) / 2, bottom - t), Pixel(blue));
    EXPECT_EQ(At(left, bottom - t - 1), Pixel(0));
    EXPECT_EQ(InkBounds().bottom, bottom);
}

// ---------------------------------------------------------------- spell-check marks

TEST_F(LineDecorations, SpellMarksZigzagBelowTheBaselineExceptTheSpecialKind) {
    Options().spellViewFlags = svCheckWhileTyping | svShowMarks;
    TPar* par = LaidOut("Helo wrold again{2}", 9000);
    par->AddSpellMark(0, 4, 0x0000FF);
    // The special kind must leave no ink. The box checked below ends at character 4, so anything
    // drawn under "wrold" would widen it.
    par->AddSpellMark(5, 10, kSpellMarkSpecialKind);
    TLine* line = par->GetLine(0);
    // 0 and 1 shift the pattern by one step, and 6 goes beyond a full period of 4, so the phase
    // must follow the scroll modulo 4.
    for (int32_t scroll : {0, 1, 6}) {
        Clear();
        doc->View().ScrollX = scroll;
        TLinePaintState s = State(line);
        PaintSpellMarks(s);
        const int32_t row = s.y + deco_internal::BaselineOf(s, s.format) + 2;
        const uint32_t red = Pixel(ColorManager().AdjustToGivenBackground(0x0000FF, kAutoColor));
        const int32_t x1 = LineCharX(s, 0), x2 = LineCharX(s, 4);
        for (int32_t x = x1; x < x2; ++x) {
            // The zigzag runs through rows -1, 0, +1, 0 around the middle row for p = 0, 1, 2, 3.
            // Column 41 at scroll 1 gives 42 % 4 = 2, one row below the middle.
            const int32_t p = (x + scroll) % 4;
            EXPECT_EQ(At(x, row - (p == 0) + (p == 2)), red) << scroll << " " << x;
        }
        EXPECT_EQ(InkBounds(), (TRect{x1, row - 1, x2, row + 2})) << scroll;
    }
    // Without the marks option nothing is drawn.
    Clear();
    // The paragraph still carries both marks; only the option has changed.
    Options().spellViewFlags = svCheckWhileTyping;
    TLinePaintState s = State(line);
    PaintSpellMarks(s);
    EXPECT_EQ(InkBounds(), TRect{});
}

// ---------------------------------------------------------------- marks

TEST_F(LineDecorations, BreakCaptionsReadAsTranscribed) {
    const char* expected[] = {"Page Break",
                              "Column Break",
                              "Section Break (Continuous)",
                              "Section Break (Next Page)",
                              "Section Break (Even Page)",
                              "Section Break (Odd Page)"};
    for (int i = 0; i < 6; ++i) EXPECT_STREQ(BreakCaption(i), expected[i]);
    // An index on either side of the table gives null, so a caller has to test the result before
    // using it as text.
    EXPECT_EQ(BreakCaption(6), nullptr);
    EXPECT_EQ(BreakCaption(-1), nullptr);
}

// The caption of a section break of kind 2 sits between two dotted lines; the gap between them is the width of
// "Section Break (Even Page)" in the mark font.
TEST_F(LineDecorations, AnEvenPageSectionBreakShowsItsCaptionBetweenDottedLines) {
    TPar* par = LaidOut("x{8}{2}", 9000);
    TLine* line = par->GetLine(0);
    TLinePaintState s = State(line);
    PaintBreakMark(s, 1, 3, 2);
    const TRect ink = InkBounds();
    ASSERT_LT(ink.left, ink.right);
    auto captionWidth = [&](const char* text) {
        // Measured after painting, because selecting the caption font replaces the run font in the
        // device context.
        TCharFormatRec f = LabelCharFormat;
        f[cpSize] = 16;
        FontManager().SelectSharedFont(f, doc->FontHeightForSize(16), s.dc, true, false);
        SIZE size{};
        GetTextExtentPoint32A(s.dc, text, static_cast<int>(std::strlen(text)), &size);
        return static_cast<int32_t>(size.cx);
    };
    const int32_t even = captionWidth("Section Break (Even Page)");
    const int32_t odd = captionWidth("Section Break (Odd Page)");
    // The check on the right end allows 2 pixels of play. The two captions have to differ by more
    // than that, or the wrong one could pass.
    ASSERT_GT(even, odd + 3);
    // Two dotted rows two pixels apart start at the cell's left edge.
    const int32_t cellLeft = LineCharX(s, 1);
    std::vector<int32_t> rows;
    for (int32_t y = ink.top; y < ink.bottom; ++y) {
        int dots = 0;
        // With a dot every third pixel, 12 columns hold four dots, so a dotted row is well above
        // the limit of two.
        for (int32_t x = cellLeft; x < cellLeft + 12; ++x) dots += Ink(x, y);
        if (dots >= 2) rows.push_back(y);
    }
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1] - rows[0], 2);
    // The mark is 30 pixels wider than its caption; its right dotted line ends there (a dot every third pixel).
    const int32_t d = std::max(LineCharX(s, 2) - cellLeft, even + 30);
    // The last dot may fall up to two pixels short of the end: with d = 12 the dots are at 0, 3, 6
    // and 9, and the ink ends at 10.
    EXPECT_GE(ink.right - cellLeft, d - 2);
    EXPECT_LE(ink.right - cellLeft, d);
    EXPECT_GE(ink.left, cellLeft);
}

TEST_F(LineDecorations, APositionBookmarkShowsAThinRedFrame) {
    // Green for the special symbols makes sure that the red found below is not the scheme's
    // colour. The scheme is global, so it is put back right after painting.
    CurrentInterfaceScheme().SetRaw(seSpecialSymbol, 0x00FF00);
    TPar* par = LaidOut("ab cd{2}", 9000);
    TField bookmark;
    bookmark.Kind = fkBookmark;
    bookmark.Flags = 4;
    TLinePaintState s = State(par->GetLine(0));
    PaintBookmarkMark(s, 2, bookmark, true);
    CurrentInterfaceScheme().SetRaw(seSpecialSymbol, kUnsetSchemeColor);
    const int32_t x = LineCharX(s, 2);
    const TRect ink = InkBounds();
    // The frame straddles the boundary before character 2, with one column on each side. The loop
    // below requires both to be solid from top to bottom.
    EXPECT_EQ(ink.left, x - 1);
    EXPECT_EQ(ink.right, x + 1);
    const uint32_t red = Pixel(ColorManager().AdjustToGivenBackground(0x0000FF, kAutoColor));
    for (int32_t y = ink.top; y < ink.bottom; ++y) {
        EXPECT_EQ(At(x - 1, y), red) << y;
        EXPECT_EQ(At(x, y), red) << y;
    }
    EXPECT_GE(ink.bottom - ink.top, deco_internal::TextHeightPixels(s));
}

// A leader fills its tab's cell and no more: dots and hyphens are spaced by their width and end at the cell's
// right edge; underscores get extra characters and are cut at it.
TEST_F(LineDecorations, TabLeadersStayInTheirCell) {
    TPar* par = LaidOut("<1=32>a{9}b{2}", 9000);
    TLine* line = par->GetLine(0);
    for (uint8_t leader : {1, 2, 3}) {
        Clear();
        TLinePaintState s = State(line);
        // Turns the tab's arrow off, so that all the ink measured belongs to the leader.
        s.marksShown = false;
        PaintTabMark(s, 1, tkLeft, leader);
        const int32_t cellLeft = LineCharX(s, 1), cellRight = LineCharX(s, 2);
        // The cell has to be clearly wider than the 8 pixels of play allowed at its right edge, or
        // that check would say little.
        ASSERT_GT(cellRight - cellLeft, 30);
        const TRect ink = InkBounds();
        ASSERT_LT(ink.left, ink.right) << int{leader};
        EXPECT_GE(ink.left, cellLeft) << int{leader};
        EXPECT_LE(ink.right, cellRight) << int{leader};
        // Leader characters repeat at their own width, so the last one may end a little before the
        // edge, but not by 8 pixels or more.
        EXPECT_GT(ink.right, cellRight - 8) << int{leader};
        EXPECT_GE(ink.top, s.textTop) << int{leader};
        EXPECT_LE(ink.bottom, s.textTop + s.FontLineHeight()) << int{leader};
    }
    // The arrow of the tab mark is drawn only with the tab marks on.
    Clear();
    TLinePaintState s = State(line);
    s.markKinds = mkParagraphs;
    PaintTabMark(s, 1, tkLeft, 0);
    EXPECT_EQ(InkBounds(), TRect{});
    s.markKinds = mkTabs;
    PaintTabMark(s, 1, tkLeft, 0);
    EXPECT_EQ(InkBounds().Width(), 12);
}

// Without the outline view's answers there are no buttons; a collapsed heading shows a plus, the heading under
// the pointer a minus.
TEST_F(LineDecorations, TheOutlineButtonShowsAPlusWhileCollapsed) {
    TPar* par = LaidOut("Heading{2}", 9000);
    par->Format.Collapsed = 1;
    TLine* line = par->GetLine(0);
    TLinePaintState s = State(line, 100);
    PaintOutlineButton(s);
    EXPECT_EQ(InkBounds(), TRect{});

    // Static so that the lambda below can read it without a capture. At -1 it matches no
    // paragraph, so the pointer is over no heading at first.
    static int32_t buttonPar = -1;
    TLineDecorationServices services;
    services.isCollapsibleHeading = [](TDoc&, int32_t) { return true; };
    services.outlineButtonSize = [] { return int32_t{9}; };
    TSeamScope<TLineDecorationServices> scope(services);
    TLayoutWindowServices window;
    window.outlineButtonPar = [](TDoc&) { return buttonPar; };
    TSeamScope<TLayoutWindowServices> windowScope(window);
    PaintOutlineButton(s);
    // The button starts two button widths left of the text, 2 * 9 = 18. Painting the line at x 100
    // leaves room for it.
    const int32_t left = LineCharX(s, 0) - 18;
    const TRect ink = InkBounds();
    EXPECT_EQ(ink.left, left);
    EXPECT_EQ(ink.right, left + 9);
    EXPECT_EQ(ink.bottom - ink.top, 9);
    const uint32_t red = Pixel(ColorManager().AdjustToBackground(0x0000FF));
    EXPECT_EQ(At(left + 4, ink.top + 2), red);  // the plus's vertical stroke
    EXPECT_EQ(At(left + 2, ink.top + 4), red);

    Clear();
    // An expanded heading without the pointer over it shows no button, even with the services in
    // place.
    par->Format.Collapsed = 0;
    PaintOutlineButton(s);
    EXPECT_EQ(InkBounds(), TRect{});
    buttonPar = par->Index;
    PaintOutlineButton(s);
    // Plus and minus share the same frame; only the pixel of the vertical stroke tells them apart.
    EXPECT_EQ(InkBounds(), ink);
    EXPECT_NE(At(left + 4, ink.top + 2), red);  // a minus only
    EXPECT_EQ(At(left + 2, ink.top + 4), red);
}

// ---------------------------------------------------------------- clipping

// Every decoration at once, at tiny and huge zooms and far outside the bitmap: nothing lands outside the
// bitmap's clip rectangle or the caller's clip.
TEST_F(LineDecorations, NothingWritesOutsideTheClip) {
    Options().spellViewFlags = svCheckWhileTyping | svShowMarks;
    Options().fieldShading = 2;
    auto* f = new TField;
    f->Type = ftPageNumber;
    doc->Fields.Add(f);
    const std::string h = std::to_string(f->Handle());
    TBorderSetRec set;
    InitBorderSet(set);
    for (TBorderRec& b : set.Borders) b = TBorderRec{60, kSingleBorderLine, 0xFF, 40};
    TPar* par = AddPar("<16=65535><6=11>Waves[" + h + "F]" + h + "{9}<6=4>dots<6=3>double{7}<6=1>x{8}{2}");
    par->Format.BorderSet = static_cast<int16_t>(InternBorderSet(set));
    par->Format.BackColor = 0x00FFFF;
    par->Format.KeepWithNext = 1;
    TField bookmark;
    bookmark.Kind = fkBookmark;
    // Neither rectangle contains the other: left and bottom of the allowed area come from the
    // bitmap's clip, top and right from the caller's. Ignoring either one would leave ink outside.
    const TRect bitmapClip{200, 150, 420, 260};
    const TRect callerClip{180, 170, 400, 300};
    const TRect allowed{200, 170, 400, 260};
    for (int32_t zoom : {10, 500}) {
        Zoom(zoom);
        LayOut(par, 9000);
        par->AddSpellMark(0, 5, 0xFF);
        // The first position overlaps the allowed area; the others start far off to each side,
        // just above its lower edge or well to the left, to try clipping at extreme coordinates.
        for (TPoint32 at : {TPoint32{190, 175}, TPoint32{-100000, 200}, TPoint32{100000, 200}, TPoint32{210, -5000},
                            TPoint32{210, 255}, TPoint32{-300, 150}}) {
            Clear();
            // Set after Clear and reset before the count, so that the whole bitmap is whitened
            // each time and no stray ink survives into the next position.
            bitmap->SetClipRect(bitmapClip);
            for (int i = 0; i < par->GetLineCount(); ++i) {
                TLine* line = par->GetLine(i);
                TLinePaintState s = State(line, at.x, at.y);
                s.clip = callerClip;
                // Painting the field shading may clear the flag, so it is set again for each
                // position to keep the fields being looked for.
                line->Flags |= lfFresh;
                PaintParShading(s);
                PaintHighlight(s);
                PaintFieldShading(s);
                PaintPaginationMarker(s);
                PaintOutlineButton(s);
                for (int32_t k = 0; k < line->CharCount; ++k) {
                    // Marks are painted at each character, whether or not it is a tab or a break,
                    // and k cycles the leaders through 1, 2 and 3.
                    PaintTabMark(s, k, tkCenter, static_cast<uint8_t>(1 + k % 3));
                    PaintLineBreakMark(s, k);
                    PaintOptionalHyphenMark(s, k);
                    PaintBreakMark(s, k, k % 2 ? 3 : 8, k % 4);
                    PaintBookmarkMark(s, k, bookmark, k % 2 == 0);
                    PaintIndexEntryMark(s, k);
                }
                RecordUnderlineSegment(s, 0, line->CharCount);
                PaintUnderlines(s);
                PaintSpellMarks(s);
                PaintParBorders(s);
            }
            bitmap->ResetClip();
            EXPECT_EQ(CountInkOutside(allowed), 0) << zoom << " at " << at.x << ", " << at.y;
            // A painter that draws nothing would pass the check above, so the position that
            // overlaps the clip must leave some ink. The others may rightly leave none.
            if (at.x == 190) EXPECT_GT(CountInkOutside(TRect{}), 0) << zoom;  // the probe inside draws
        }
    }
}

}  // namespace

}  // namespace linedecorationstest
