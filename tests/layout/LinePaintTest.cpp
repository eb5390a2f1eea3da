// Painting a line: real laid-out lines painted into the service bitmap, checked against the layout's geometry
// (line boxes, character boundaries) and through the painter's text calls; the document stays untouched when a
// step throws, and painting holds no GDI objects.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "PaginationTestSupport.h"
#include "PaintTestSupport.h"
#include "foundation/OptionsScope.h"
#include "graphics/GraphicsTestSupport.h"
#include "document/colors/ColorManager.h"
#include "document/colors/ColorScheme.h"
#include "document/DocPos.h"
#include "document/formatting/TabTable.h"
#include "document/fonts/FontManager.h"
#include "foundation/Constants.h"
#include "foundation/settings/Options.h"
#include "graphics/ServiceBitmap.h"
#include "layout/LayoutWindowServices.h"
#include "layout/paint/LinePaint.h"
#include "layout/paint/Painting.h"

namespace {

using pagetest::PageFixture;
using pagetest::Words;
using painttest::ScanInk;
using painttest::TInk;

constexpr int32_t kX = 24, kY = 16;  // where lines are painted in the service bitmap
constexpr uint32_t kWhitePixel = 0xFFFFFF;

struct TCall {
    const TLine* line;
    int32_t first, length;
    std::string bytes;
    std::wstring units;
    int32_t x, y;
    uint32_t color;
};
std::vector<TCall> gCalls;
const TLine* gThrowOnLine = nullptr;  // the text call of this line throws
const TPar* gThrowOnPar = nullptr;    // the text call of a line of this paragraph throws
int32_t gThrowAtChar = -1;            // with gThrowOnLine: only the call starting at this character

void RecordTextOut(const TLineTextOut& call) {
    TCall c{call.line, call.first, call.length, {}, {}, call.x, call.y, call.color};
    if (call.bytes) c.bytes.assign(reinterpret_cast<const char*>(call.bytes), static_cast<size_t>(call.length));
    if (call.units) c.units.assign(call.units, static_cast<size_t>(call.length));
    gCalls.push_back(c);
    if ((gThrowOnLine == call.line && (gThrowAtChar < 0 || gThrowAtChar == call.first)) ||
        (gThrowOnPar && call.line->Par == gThrowOnPar))
        throw std::runtime_error("text call failed");
}

void ThrowingPicture(TShape&, HDC__*, const TRect&, uint32_t, uint8_t) {
    throw std::runtime_error("picture failed");
}

class LinePaint : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        savedServices_ = Install<TLinePaintServices>({});
        savedHooks_ = Install<TLinePaintTestHooks>({RecordTextOut});
        gCalls.clear();
        gThrowOnLine = nullptr;
        gThrowOnPar = nullptr;
        gThrowAtChar = -1;
        ClearBitmap();
    }
    void TearDown() override {
        FreeRegions();
        Install<TLinePaintTestHooks>(savedHooks_);
        Install<TLinePaintServices>(savedServices_);
        PageFixture::TearDown();
    }

    static void ClearBitmap() {
        TServiceBitmap& b = ServiceBitmap();
        b.ResetClip();
        b.FillArea(0, 0, b.Width(), b.Height(), kWhitePixel);
    }
    TLine* LineOf(int par, int index = 0) const { return doc->GetPar(par)->GetLine(index); }
    // The zoom, and the boxes' view rectangles at it.
    void Zoom(int32_t percent) {
        doc->SetZoom(percent);
        doc->ArrangePages();
    }
    void PaintLine(TLine* line, int32_t x = kX, int32_t y = kY) {
        line->Paint(ServiceBitmap().DC(), x, y);
        GdiFlush();
    }
    static int32_t BoxOffset(const TLine* line) { return line->Box ? line->Box->ViewInsets.left : 0; }
    // The line's box in the bitmap: the box's width, the line's pixel height.
    static TRect LineBox(const TLine* line) {
        const int32_t width = line->Box ? line->Box->ViewBounds.right - line->Box->ViewBounds.left : 0;
        return TRect{kX, kY, kX + width, kY + line->GetPixelHeight()};
    }
    // Device x of boundary n of a line painted at kX.
    int32_t BoundaryX(TLine* line, int32_t n) const {
        return kX + BoxOffset(line) + doc->ScaleByZoomY(line->GetCharX(n));
    }
    // The bytes of every text call of the line, in order.
    static std::string DrawnText(const TLine* line) {
        std::string out;
        for (const TCall& c : gCalls)
            if (c.line == line) out += c.bytes;
        return out;
    }
    void FreeRegions() {
        TDocView::TPaintRegions& regions = doc->View().Regions;
        for (HRGN__* r :
             {regions.Invalid, regions.Selection, regions.Alternate[0], regions.Alternate[1], regions.Alternate[2]})
            if (r) DeleteObject(r);
        regions = {};
    }
    static bool IsEmptyRegion(HRGN__* region) {
        RECT box;
        return GetRgnBox(reinterpret_cast<HRGN>(region), &box) == NULLREGION;
    }
    void MakeSelectionRegions() {
        TDocView::TPaintRegions& regions = doc->View().Regions;
        regions.Selection = reinterpret_cast<HRGN__*>(CreateRectRgn(0, 0, 0, 0));
        for (HRGN__*& r : regions.Alternate) r = reinterpret_cast<HRGN__*>(CreateRectRgn(0, 0, 0, 0));
    }

private:
    TOptionsScope options_;
    TLinePaintServices savedServices_;
    TLinePaintTestHooks savedHooks_;
};

// ---------------------------------------------------------------- geometry and colour

// At every zoom the ink of a line stays in its line box; at 100 % black text reaches black.
TEST_F(LinePaint, InkStaysInTheLineBoxAtEveryZoom) {
    Add(Words(6));
    Add("{2}");  // an empty paragraph
    Paginate();
    for (int32_t zoom : {100, 10, 500}) {
        Zoom(zoom);
        for (int par : {0, 1}) {
            ClearBitmap();
            TLine* line = LineOf(par);
            PaintLine(line);
            const TInk ink = ScanInk();
            // At the extreme zooms the fonts' smallest heights and roundings may reach a pixel past the box.
            TRect box = LineBox(line);
            if (zoom != 100) box = TRect{box.left - 2, box.top - 2, box.right + 2, box.bottom + 2};
            EXPECT_TRUE(ink.Within(box)) << zoom << " " << par;
            if (par == 1) {
                EXPECT_EQ(ink.count, 0) << zoom;  // an empty paragraph shows nothing without marks
            }
            if (par == 0 && zoom >= 100) {
                EXPECT_GT(ink.count, 0) << zoom;
                EXPECT_EQ(ink.darkest, 0) << zoom;
            }
        }
    }
}

// Each run starts at its character's boundary.
// Each run is one call at its character's boundary; Unicode characters are a run of their own.
TEST_F(LinePaint, EachTextCallStartsAtItsBoundary) {
    Add("one <2=1>two<2=0> {U+0416}{U+0417} three{2}");
    Paginate();
    TLine* line = LineOf(0);
    PaintLine(line);
    ASSERT_EQ(gCalls.size(), 5u);
    for (const TCall& c : gCalls) EXPECT_EQ(c.x, BoundaryX(line, c.first)) << c.first;
    EXPECT_EQ(DrawnText(line), "one two  three");
    EXPECT_EQ(gCalls[3].units, L"\x0416\x0417");
    EXPECT_EQ(gCalls[3].first, 8);
    EXPECT_EQ(gCalls[3].length, 2);
}

// A bar tab of the paragraph's tab table inverts a column at its position, over the line's height.
TEST_F(LinePaint, ABarTabInvertsItsColumn) {
    TList stops;
    stops.AddInt(PackTabStop(720, tkBar, 0));
    TParFormatRec format = DefaultParFormat;
    format.TabTable = static_cast<int16_t>(TabManager().GetTableIndex(stops));
    Add("{2}", stMain, format);
    Paginate();
    TLine* line = LineOf(0);
    PaintLine(line);
    const int32_t column = kX + BoxOffset(line) + doc->TwipsToPixelsX(720);
    for (int32_t y = kY; y < kY + line->GetPixelHeight(); ++y)
        EXPECT_EQ(ServiceBitmap().PixelAt(column, y) & 0xFFFFFF, 0u) << y;
    EXPECT_EQ(ServiceBitmap().PixelAt(column + 3, kY) & 0xFFFFFF, kWhitePixel);
}

// A line in the inactive layer (a header while the body is edited) and a line outside the spotlight are drawn in
// the adjusted light grey, never darker.
TEST_F(LinePaint, DimmedLinesHaveNoInkDarkerThanTheAdjustedGrey) {
    Add(Words(4));
    Add(Words(4));
    AddHeaderFooter(Section(0), hfOddHeader, "head text");
    TPar* header = doc->GetPar(doc->GetParCount() - 1);
    Paginate();
    if (header->GetLineCount() == 0) header->ResetLayout(true, 2880);
    const uint32_t grey = ColorManager().AdjustToBackground(0xC0C0C0);
    const int greyLeast = static_cast<int>(std::min({grey & 0xFF, (grey >> 8) & 0xFF, grey >> 16}));

    auto paintAndCheck = [&](TLine* line, bool dimmed, const char* what) {
        ClearBitmap();
        gCalls.clear();
        PaintLine(line);
        const TInk ink = ScanInk();
        ASSERT_GT(ink.count, 0) << what;
        if (dimmed) {
            EXPECT_GE(ink.darkest, greyLeast) << what;
            for (const TCall& c : gCalls) EXPECT_EQ(c.color, grey) << what;
        } else {
            EXPECT_EQ(ink.darkest, 0) << what;
        }
    };
    paintAndCheck(header->GetLine(0), true, "header");
    paintAndCheck(LineOf(0), false, "body");

    doc->Spotlight = 1;
    SetDocRange(1, 0, 1, 3, doc->SpotlightRange);
    paintAndCheck(LineOf(0), true, "before the spotlight");
    paintAndCheck(LineOf(1), false, "in the spotlight");
    // A suspended spotlight dims nothing.
    TDocPaintServices paint = Answers<TDocPaintServices>();
    const TDocPaintServices saved = paint;
    paint.spotlightSuspended = [] { return true; };
    Install<TDocPaintServices>(paint);
    paintAndCheck(LineOf(0), false, "spotlight suspended");
    Install<TDocPaintServices>(saved);
}

// On screen a line outside the pending invalid region is not painted at all.
TEST_F(LinePaint, ALineOutsideTheInvalidRegionIsSkipped) {
    Add(Words(4));
    Paginate();
    TLine* line = LineOf(0);
    TDocView::TPaintRegions& regions = doc->View().Regions;
    regions.Invalid = reinterpret_cast<HRGN__*>(CreateRectRgn(kX, 600, kX + 50, 650));
    PaintLine(line);
    EXPECT_EQ(ScanInk().count, 0);
    EXPECT_TRUE(gCalls.empty());
    SetRectRgn(reinterpret_cast<HRGN>(regions.Invalid), kX, kY + 2, kX + 5, kY + 4);
    PaintLine(line);
    EXPECT_GT(ScanInk().count, 0);
}

// Printing draws into the printer's context only: no formatting marks, no selection, the service bitmap untouched.
TEST_F(LinePaint, PrintingDrawsIntoTheGivenContextOnly) {
    Add("a b{2}");
    Paginate();
    TLine* line = LineOf(0);
    Options().viewFlags = vfFormattingMarks;
    MakeSelectionRegions();
    doc->Selection->SetSingleRange(0, 0, 0, 3);
    TDibSurface printer(400, 100);
    doc->Printing = 1;
    line->Paint(printer.dc(), kX, kY);
    doc->Printing = 0;
    GdiFlush();
    EXPECT_EQ(DrawnText(line), "a b");
    EXPECT_LT(printer.Count(0xFFFFFF), 400 * 100);
    EXPECT_EQ(ScanInk().count, 0);
    EXPECT_TRUE(IsEmptyRegion(doc->View().Regions.Selection));
}

// ---------------------------------------------------------------- selection rectangles

// Every character cell of a selected range lies in the selection region, every other cell outside it.
TEST_F(LinePaint, SelectionRectanglesCoverExactlyTheSelectedCells) {
    Add(Words(6));
    Add(Words(2));
    Paginate();
    TLine* line = LineOf(0);
    struct Case {
        std::vector<std::pair<int32_t, int32_t>> ranges;  // in paragraph 0; -1 as the end: into paragraph 1
    };
    const Case cases[] = {{{{2, 5}}}, {{{0, 3}, {6, 9}}}, {{{4, -1}}}};
    for (const Case& c : cases) {
        MakeSelectionRegions();
        doc->Selection->Clear();
        for (size_t r = 0; r < c.ranges.size(); ++r) {
            TDocRangeRec range{};
            const auto [from, to] = c.ranges[r];
            SetDocRange(0, from, to < 0 ? 1 : 0, to < 0 ? 2 : to, range);
            if (r == 0)
                *doc->Selection->GetRange(0) = range;
            else
                doc->Selection->Add(range);
        }
        PaintLine(line);
        auto* region = reinterpret_cast<HRGN>(doc->View().Regions.Selection);
        const int32_t mid = kY + line->GetPixelHeight() / 2;
        for (int32_t k = 0; k < line->CharCount; ++k) {
            const int32_t left = BoundaryX(line, k), right = BoundaryX(line, k + 1);
            if (right - left < 2) continue;
            bool selected = false;
            for (auto [from, to] : c.ranges) selected |= k >= from && (to < 0 || k < to);
            for (int32_t px = left; px < right; ++px)
                EXPECT_EQ(PtInRegion(region, px, mid) != 0, selected) << "char " << k << " x " << px;
        }
        for (HRGN__* r : doc->View().Regions.Alternate) EXPECT_TRUE(IsEmptyRegion(r));
        FreeRegions();
    }
}

// Locked ranges collect into their own region; the selection's region keeps only the selection.
TEST_F(LinePaint, LockedRangesGoToTheirOwnRegion) {
    Add(Words(6));
    Paginate();
    TLine* line = LineOf(0);
    MakeSelectionRegions();
    doc->Selection->SetSingleRange(0, 0, 0, 2);
    if (!doc->LockedRanges) doc->LockedRanges = AcquireFragment();
    doc->LockedRanges->SetSingleRange(0, 6, 0, 8);
    TCompoundFragment* selection = doc->Selection;
    PaintLine(line);
    EXPECT_EQ(doc->Selection, selection);  // the pass's list was exchanged back
    const int32_t mid = kY + line->GetPixelHeight() / 2;
    auto in = [&](HRGN__* r, int32_t k) {
        return PtInRegion(reinterpret_cast<HRGN>(r), (BoundaryX(line, k) + BoundaryX(line, k + 1)) / 2, mid) != 0;
    };
    TDocView::TPaintRegions& regions = doc->View().Regions;
    EXPECT_TRUE(in(regions.Selection, 1));
    EXPECT_FALSE(in(regions.Selection, 7));
    EXPECT_TRUE(in(regions.Alternate[0], 7));
    EXPECT_FALSE(in(regions.Alternate[0], 1));
}

// ---------------------------------------------------------------- formatting marks

TEST_F(LinePaint, FormattingMarksShowTheirSubstitutes) {
    Add("a b{18}c{19}d{20}e{2}");
    Paginate();
    TLine* line = LineOf(0);
    struct Case {
        bool marks;
        uint32_t kinds;
        const char* drawn;
    };
    const Case cases[] = {
        {false, 0x7F, "a b c d e"},
        {true, 0x7F,
         "a\xB7"
         "b\x95"
         "c\x95"
         "d\x95"
         "e\xB6"},
        {true, 0x7F & ~mkSpaces, "a b c d e\xB6"},
        {true, 0x7F & ~mkParagraphs,
         "a\xB7"
         "b\x95"
         "c\x95"
         "d\x95"
         "e"},
    };
    for (const Case& c : cases) {
        Options().viewFlags = c.marks ? static_cast<uint32_t>(vfFormattingMarks) : 0u;
        Options().markKinds = c.kinds;
        gCalls.clear();
        PaintLine(line);
        EXPECT_EQ(DrawnText(line), c.drawn) << c.marks << " " << c.kinds;
    }
    // The paragraph's own characters never change.
    EXPECT_EQ(doctest::Classes(*doc->GetPar(0)), "a b{18}c{19}d{20}e{2}");
    // Print preview shows no marks, and the options are as before afterwards.
    Options().viewFlags = vfFormattingMarks;
    Options().markKinds = 0x7F;
    doc->PrintPreview = 1;
    gCalls.clear();
    PaintLine(line);
    doc->PrintPreview = 0;
    EXPECT_EQ(DrawnText(line), "a b c d e");
    EXPECT_EQ(Options().viewFlags, static_cast<uint32_t>(vfFormattingMarks));
}

// With the scheme's special-symbol colour, marks take that colour and spaces are drawn alone.
TEST_F(LinePaint, TheSchemesSymbolColourDrawsTheMarks) {
    Add("ab cd{2}");
    Paginate();
    TLine* line = LineOf(0);
    Options().viewFlags = vfFormattingMarks;
    Options().markKinds = 0x7F;
    CurrentInterfaceScheme().SetRaw(seSpecialSymbol, 0x0000C0);
    ColorManager().ApplyCurrentScheme();
    const uint32_t symbol = ColorManager().CurrentPalette().Color(seSpecialSymbol);
    PaintLine(line);
    CurrentInterfaceScheme().SetRaw(seSpecialSymbol, kUnsetSchemeColor);
    ColorManager().ApplyCurrentScheme();
    ASSERT_EQ(gCalls.size(), 4u);  // "ab", the space mark, "cd", the paragraph mark
    EXPECT_EQ(gCalls[1].bytes, "\xB7");
    EXPECT_EQ(gCalls[1].color, symbol);
    EXPECT_EQ(gCalls[3].bytes, "\xB6");
    EXPECT_EQ(gCalls[3].color, symbol);
    EXPECT_EQ(gCalls[0].color, 0u);
}

// ---------------------------------------------------------------- text effects and objects

// Small capitals: capitals in the full font, lower-case letters upper-cased in the reduced font, each stretch
// one call at its own boundary, on one baseline.
TEST_F(LinePaint, SmallCapitalsSplitTheRunByCase) {
    Add("<9=1>Small Caps<9=0>{2}");
    Paginate();
    TLine* line = LineOf(0);
    PaintLine(line);
    std::vector<std::string> pieces;
    for (const TCall& c : gCalls) pieces.push_back(c.bytes);
    EXPECT_EQ(pieces, (std::vector<std::string>{"S", "MALL", " C", "APS"}));
    ASSERT_EQ(gCalls.size(), 4u);
    for (const TCall& c : gCalls) EXPECT_EQ(c.x, BoundaryX(line, c.first));
    // The reduced font's text starts lower: its ascent is smaller on the same baseline.
    EXPECT_GT(gCalls[1].y, gCalls[0].y);
    EXPECT_EQ(gCalls[2].y, gCalls[0].y);
}

// Struck-through spaces carry the line (one band, two for double strike) in the middle of the text; plain
// spaces beside them stay bare.
TEST_F(LinePaint, StrikeThroughCrossesStruckSpacesOnly) {
    struct Case {
        const char* notation;
        int bands;
    };
    const Case cases[] = {{"a<4=1>   <4=0>   b{2}", 1}, {"a<5=1>   <5=0>   b{2}", 2}, {"a      b{2}", 0}};
    for (const Case& c : cases) Add(c.notation);
    Paginate();
    const TServiceBitmap& b = ServiceBitmap();
    for (int i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        ClearBitmap();
        TLine* line = LineOf(i);
        PaintLine(line);
        // Rows with ink inside the struck spaces' cells; none at all in the plain spaces' cells.
        std::vector<int32_t> inkRows;
        for (int32_t y = kY; y < kY + line->GetPixelHeight(); ++y) {
            bool ink = false;
            for (int32_t x = BoundaryX(line, 1) + 1; x < BoundaryX(line, 4) - 1; ++x)
                ink = ink || (b.PixelAt(x, y) & 0xFFFFFF) != kWhitePixel;
            if (ink) inkRows.push_back(y);
            for (int32_t x = BoundaryX(line, 4) + 1; x < BoundaryX(line, 7) - 1; ++x)
                EXPECT_EQ(b.PixelAt(x, y) & 0xFFFFFF, kWhitePixel) << c.notation << " at " << x << "," << y;
        }
        int bands = 0;
        for (size_t k = 0; k < inkRows.size(); ++k) bands += k == 0 || inkRows[k] != inkRows[k - 1] + 1;
        EXPECT_EQ(bands, c.bands) << c.notation;
        // Through the letters' middle: below the line's top, above the baseline.
        const int32_t baseline = kY + doc->ScaleByZoomY(DocUnitsToPixels(line->Ascent, doc.get()));
        for (int32_t y : inkRows) {
            EXPECT_GT(y, kY) << c.notation;
            EXPECT_LT(y, baseline) << c.notation;
        }
    }
}

// Raised text in its 65 % font starts at the full-size ascent above the baseline; lowered text starts lower.
TEST_F(LinePaint, RaisedTextStartsAtTheFullAscent) {
    Add("ab<17=1>cd<17=2>ef<17=0>gh{2}");
    Paginate();
    PaintLine(LineOf(0));
    ASSERT_EQ(gCalls.size(), 4u);
    EXPECT_NEAR(gCalls[1].y, gCalls[0].y, 1);
    EXPECT_GT(gCalls[2].y, gCalls[0].y);
    EXPECT_EQ(gCalls[3].y, gCalls[0].y);
}

// A line that is only an inline picture still paints the picture, inside the line box.
TEST_F(LinePaint, ALineOfOnlyAnInlinePicturePaintsIt) {
    auto* shape = new TShape(doc.get());
    doc->AddShape(shape);
    shape->Props->NaturalWidth = 600;
    shape->Props->NaturalHeight = 450;
    shape->Props->SetProp(spFillColor, 0x0000FF);  // red
    ASSERT_TRUE(shape->SetColorPicture());
    Add("{obj:" + std::to_string(shape->Handle()) + "}{2}");
    Paginate();
    TLine* line = LineOf(0);
    PaintLine(line);
    GdiFlush();
    const TServiceBitmap& b = ServiceBitmap();
    int red = 0;
    TRect reds{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int32_t y = 0; y < b.Height(); ++y)
        for (int32_t x = 0; x < b.Width(); ++x)
            if ((b.PixelAt(x, y) & 0xFFFFFF) == 0xFF0000) {
                ++red;
                reds = TRect{std::min(reds.left, x), std::min(reds.top, y), std::max(reds.right, x + 1),
                             std::max(reds.bottom, y + 1)};
            }
    EXPECT_EQ(red, doc->TwipsToPixelsX(600) * doc->TwipsToPixelsY(450));
    EXPECT_EQ(reds.left, BoundaryX(line, 0));
    const TRect box = LineBox(line);
    EXPECT_GE(reds.top, box.top);
    EXPECT_LE(reds.bottom, box.bottom);
}

// The note reference shows its number one character at a time, each after the previous one's width.
TEST_F(LinePaint, ANoteReferenceShowsItsNumber) {
    TPar* par = AddFootnote("see", "the note");
    Paginate();
    TField* ref = nullptr;
    for (int i = 0; i < doc->Fields.Count(); ++i)
        if (static_cast<TField*>(doc->Fields[i])->Kind == fkNoteReference) ref = static_cast<TField*>(doc->Fields[i]);
    ASSERT_NE(ref, nullptr);
    ref->NoteNumberText = "12";
    TLine* line = par->GetLine(0);
    PaintLine(line);
    ASSERT_EQ(gCalls.size(), 3u);
    EXPECT_EQ(gCalls[1].bytes, "1");
    EXPECT_EQ(gCalls[2].bytes, "2");
    EXPECT_EQ(gCalls[1].first, 3);
    EXPECT_EQ(gCalls[2].first, 3);
    EXPECT_EQ(gCalls[1].x, BoundaryX(line, 3));
    EXPECT_GT(gCalls[2].x, gCalls[1].x);
    EXPECT_EQ(par->GetCharClass(3), scNoteReference);
    // Symbols share the reference's cell a pixel at a time.
    static_cast<TSection*>(doc->Sections[0])->FootnoteOptions.NumberFormat = 9;
    ref->NoteNumberText = "**";
    gCalls.clear();
    PaintLine(line);
    ASSERT_EQ(gCalls.size(), 3u);
    const int32_t cell = BoundaryX(line, 4) - BoundaryX(line, 3);
    EXPECT_NEAR(gCalls[2].x - gCalls[1].x, (cell + 1) / 2, 1);
}

// The list label is painted in the line's place, ending where the line's text starts; its line gets its own
// metrics back.
TEST_F(LinePaint, TheListLabelEndsWhereTheTextStarts) {
    TPar* par = Add(Words(3));
    auto* label = new TPar(doc.get());
    label->Flags |= pfAuxiliary;
    label->SourcePar = par;
    doctest::Append(*label, "<1=28>1.");
    par->ListLabel = label;
    label->ResetLayout(true, 2880);
    Paginate();
    TLine* line = LineOf(0);
    ASSERT_TRUE(line->HasListLabel());
    TLine* labelLine = label->GetLine(0);
    const uint16_t ascent = labelLine->Ascent;
    const int32_t height = labelLine->Height;
    PaintLine(line);
    ASSERT_GE(gCalls.size(), 2u);
    EXPECT_EQ(gCalls[0].line, labelLine);
    EXPECT_EQ(gCalls[0].bytes, "1.");
    const int32_t labelWidth = doc->ScaleByZoomY(labelLine->GetCharX(2) - labelLine->GetCharX(0));
    EXPECT_NEAR(gCalls[0].x + labelWidth, BoundaryX(line, 0), 1);
    EXPECT_EQ(gCalls[1].line, line);
    // A larger label font on the same baseline starts higher.
    EXPECT_LT(gCalls[0].y, gCalls[1].y);
    EXPECT_EQ(labelLine->Box, nullptr);
    EXPECT_EQ(labelLine->Ascent, ascent);
    EXPECT_EQ(labelLine->Height, height);
    EXPECT_FALSE(labelLine->Flags & lfPainting);

    // In the list-label selection mode a selected label is the selection, its text is not.
    TLayoutWindowServices window = Answers<TLayoutWindowServices>();
    window.listLabelSelection = [](TDoc&) { return true; };
    TSeamScope<TLayoutWindowServices> labelSelection(window);
    MakeSelectionRegions();
    doc->Selection->SetSingleRange(0, 0, 0, 4);
    PaintLine(line);
    auto* region = reinterpret_cast<HRGN>(doc->View().Regions.Selection);
    const int32_t mid = kY + line->GetPixelHeight() / 2;
    EXPECT_TRUE(PtInRegion(region, BoundaryX(line, 0) - labelWidth, mid));
    EXPECT_TRUE(PtInRegion(region, BoundaryX(line, 0) - 1, mid));
    EXPECT_FALSE(PtInRegion(region, BoundaryX(line, 0) + 1, mid));
}

// Line numbers show on the lines whose number is a multiple of the step, right-aligned left of the text.
TEST_F(LinePaint, LineNumbersOnlyOnMultiplesOfTheStep) {
    Section(0)->PageParams.LineNumbering.Step = 2;
    AddLines(5);
    Paginate();
    for (int p = 0; p < 5; ++p) {
        TLine* line = LineOf(p);
        ASSERT_EQ(line->LineNumber, p + 1);
        gCalls.clear();
        PaintLine(line);
        std::string numbers;
        int32_t numberX = 0;
        for (const TCall& c : gCalls)
            if (c.line != line) {
                numbers += c.bytes;
                numberX = c.x;
            }
        if ((p + 1) % 2 == 0) {
            EXPECT_EQ(numbers, std::to_string(p + 1)) << p;
            EXPECT_LT(numberX, kX + BoxOffset(line) - doc->TwipsToPixelsY(360)) << p;
            EXPECT_GT(numberX, kX + BoxOffset(line) - doc->TwipsToPixelsY(360) - 20) << p;
        } else {
            EXPECT_EQ(numbers, "") << p;
        }
    }
}

// A line ending at an automatic hyphenation point shows "-" at its end.
TEST_F(LinePaint, AHyphenatedLineShowsAHyphenAtItsEnd) {
    Add(Words(12));
    Paginate();
    TLine* line = LineOf(0);
    PaintLine(line);
    const int plain = ScanInk().count;
    ClearBitmap();
    line->Flags |= lfHyphenated;
    PaintLine(line);
    line->Flags &= ~static_cast<uint32_t>(lfHyphenated);
    const TInk ink = ScanInk();
    EXPECT_GT(ink.count, plain);
    EXPECT_LE(ink.bounds.right, BoundaryX(line, line->CharCount) + 1);
}

// A line of spaces far wider than its box, at the extreme zooms with marks on, paints without reaching past the
// line's rows.
TEST_F(LinePaint, AnOverWideLinePaintsWithinItsRows) {
    Add("w1" + std::string(1500, ' ') + "w2{2}");
    Paginate();
    TLine* line = LineOf(0);
    ASSERT_GT(line->CharCount, 1000);
    Options().viewFlags = vfFormattingMarks;
    for (int32_t zoom : {10, 100, 500}) {
        Zoom(zoom);
        ClearBitmap();
        PaintLine(line);
        const TInk ink = ScanInk();
        EXPECT_GT(ink.count, 0) << zoom;
        const int32_t slack = zoom == 100 ? 0 : 2;  // the fonts' smallest heights and roundings
        EXPECT_GE(ink.bounds.top, kY - slack) << zoom;
        EXPECT_LE(ink.bounds.bottom, kY + line->GetPixelHeight() + slack) << zoom;
    }
}

// ---------------------------------------------------------------- faults and resources

// Whatever step throws, the paragraph's bytes, the list label's line, the painting flag, the view options and
// the device context are as before.
TEST_F(LinePaint, AThrowingStepLeavesTheDocumentAsItWas) {
    auto* shape = new TShape(doc.get());
    doc->AddShape(shape);
    shape->Props->NaturalWidth = 300;
    shape->Props->NaturalHeight = 300;
    TPar* par = AddFootnote("a b{18}c{obj:" + std::to_string(shape->Handle()) + "}d", "note");
    auto* label = new TPar(doc.get());
    label->Flags |= pfAuxiliary;
    label->SourcePar = par;
    doctest::Append(*label, "1.");
    par->ListLabel = label;
    label->ResetLayout(true, 2880);
    Section(0)->PageParams.LineNumbering.Step = 1;
    Paginate();
    TLine* line = par->GetLine(0);
    TLine* labelLine = label->GetLine(0);
    const std::string content(reinterpret_cast<const char*>(par->Content.Data()), par->Content.Length());
    const std::string classes = doctest::Classes(*par);
    const uint16_t labelAscent = labelLine->Ascent;
    Options().viewFlags = vfFormattingMarks;
    Options().markKinds = 0x7F;
    const HDC dc = ServiceBitmap().DC();
    const COLORREF color = GetTextColor(dc);

    ASSERT_EQ(line->LineNumber, 1);
    enum Where { kPicture, kFirstRun, kLabel, kNoteNumber, kLineNumber };
    for (Where where : {kPicture, kFirstRun, kLabel, kNoteNumber, kLineNumber}) {
        TLinePaintServices services = Answers<TLinePaintServices>();
        services.paintPicture = where == kPicture ? ThrowingPicture : nullptr;
        Install<TLinePaintServices>(services);
        gThrowOnLine = where == kPicture ? nullptr : where == kLabel ? labelLine : line;
        gThrowAtChar = where == kFirstRun ? 0 : where == kNoteNumber ? line->CharCount - 2 : -1;
        gThrowOnPar = where == kLineNumber ? doc->LineNumberPar : nullptr;
        if (where == kLineNumber) {
            ASSERT_NE(gThrowOnPar, nullptr);
            gThrowOnLine = nullptr;
        }
        EXPECT_THROW(PaintLine(line), std::runtime_error) << where;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(par->Content.Data()), par->Content.Length()), content)
            << where;
        EXPECT_EQ(doctest::Classes(*par), classes) << where;
        EXPECT_FALSE(line->Flags & lfPainting) << where;
        EXPECT_EQ(labelLine->Box, nullptr) << where;
        EXPECT_EQ(labelLine->Ascent, labelAscent) << where;
        EXPECT_EQ(Options().viewFlags, static_cast<uint32_t>(vfFormattingMarks)) << where;
        EXPECT_EQ(GetTextColor(dc), color) << where;
        if (doc->LineNumberPar && doc->LineNumberPar->GetLineCount() > 0) {
            EXPECT_EQ(doc->LineNumberPar->GetLine(0)->Box, nullptr) << where;
            EXPECT_FALSE(doc->LineNumberPar->GetLine(0)->Flags & lfPainting) << where;
        }
    }
    // And the next paint draws the marks and the note number again.
    Install<TLinePaintServices>({});
    gThrowOnLine = nullptr;
    gThrowOnPar = nullptr;
    gCalls.clear();
    PaintLine(line);
    EXPECT_NE(DrawnText(line).find("a\xB7"
                                   "b\x95"
                                   "c"),
              std::string::npos);
}

// Painting keeps no GDI object: fonts are the font manager's shared fonts, regions and colours are put back.
TEST_F(LinePaint, AThousandPaintsLeaveTheGdiObjectCountUnchanged) {
    Add("<9=1>Caps<9=0> <17=1>up<17=0> <11=1>shadow<11=0> <12=1>outline<12=0> <13=1>emboss<13=0>{2}");
    Add(Words(8));
    Paginate();
    Options().viewFlags = vfFormattingMarks;
    MakeSelectionRegions();
    doc->Selection->SetSingleRange(0, 2, 1, 3);
    auto paintAll = [&] {
        for (int p = 0; p < 2; ++p)
            for (int i = 0; i < doc->GetPar(p)->GetLineCount(); ++i)
                doc->GetPar(p)->GetLine(i)->Paint(ServiceBitmap().DC(), kX, kY + 30 * i);
    };
    // Wine's GetGuiResources counts nothing; there a new object takes the handle slot the last freed one left, so
    // an object made after the paints gets the slot one made before them got unless the paints kept some.
    auto probeSlot = [] {
        HBRUSH brush = CreateSolidBrush(0);
        const auto slot = reinterpret_cast<uintptr_t>(brush) & 0xFFFF;
        DeleteObject(brush);
        return slot;
    };
    paintAll();
    gCalls.clear();
    const int sharedFonts = FontManager().SharedFontCount();
    const size_t before = painttest::LiveGdiObjects();
    const uintptr_t slot = probeSlot();
    for (int k = 0; k < 1000; ++k) {
        paintAll();
        gCalls.clear();
    }
    EXPECT_EQ(painttest::LiveGdiObjects(), before);
    EXPECT_EQ(probeSlot(), slot);
    EXPECT_EQ(FontManager().SharedFontCount(), sharedFonts);
}

}  // namespace
