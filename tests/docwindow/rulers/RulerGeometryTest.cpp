// The rulers' geometry from a snapshot alone: the scale steps per unit and zoom, the areas of both rulers, the
// hit test's kinds and grab offsets, and which snapshot differences make a ruler repaint.
#include <gtest/gtest.h>

#include <cstring>

#include "document/formatting/TabTable.h"
#include "docwindow/rulers/RulerGeometry.h"
#include "docwindow/rulers/RulerState.h"
#include "foundation/List.h"

namespace {

// A Letter page with one-inch margins at 100 % and 96 dpi, its view 24 pixels in from the window's top left.
TRulerState LetterState() {
    TRulerState s;
    // Zeroing comes first because the lines below set only some of the fields; the tests count on
    // the others, such as ScrollX, Story and the indents, being zero.
    std::memset(static_cast<void*>(&s), 0, sizeof s);
    InitPageParams(s.PageParams);
    // 816 by 1056 pixels, which is 8.5 by 11 inches at 96 pixels an inch.
    s.PageRect = TRect{20, 10, 836, 1066};
    s.ViewRect = TRect{24, 24, 800, 600};
    s.Zoom = 100;
    s.PixelsPerInch = 96;
    s.DefaultTab = 720;
    s.Columns = kDefaultSectionFormat;
    // Zero would be a real edge position, so unused edges need their own value; the repaint test
    // below sets one edge to 0 and expects a difference.
    for (auto& edge : s.CellEdges) edge[0] = edge[1] = kNoRulerValue;
    return s;
}

// The pixel counts are rounded from the exact scale. At 96 pixels an inch one centimetre is 96 /
// 2.54 = 37.8, so 38 pixels; at 24 it would be only 9.4, so the label step doubles from 100 to 200
// and takes 18.9, so 19 pixels.
TEST(RulerGeometryTest, TheLabelStepDoublesAndTheSubdivisionsThinOutWhenZoomedOut) {
    const struct {
        const char* name;
        uint8_t unit;
        int32_t ppi;
        TRulerScale expected;
    } cases[] = {
        {"cm at 100 %", 0, 96, {100, 38, 4, 9}},
        {"cm at 25 %: every 2 cm, no minor ticks", 0, 24, {200, 19, 1, 9}},
        {"pt at 100 %: 36, 72, 108", 2, 96, {3600, 48, 6, 8}},
        {"pt at 25 %: 20 pixels apart at least", 2, 24, {7200, 24, 2, 6}},
        {"inch: eighths thin to quarters", 1, 40, {100, 40, 4, 10}},
        {"mm at 100 %", 4, 96, {2000, 76, 10, 8}},
        {"mm at 25 %: tenths, fifths, halves", 4, 24, {2000, 19, 2, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRulerState s = LetterState();
        s.Unit = c.unit;
        // The zoom reaches the scale through this field: the 25 % cases use 24, a quarter of 96,
        // while Zoom itself stays at 100.
        s.PixelsPerInch = c.ppi;
        const TRulerScale scale = ComputeRulerScale(s);
        EXPECT_EQ(scale.MajorStep, c.expected.MajorStep);
        EXPECT_EQ(scale.MajorStepPixels, c.expected.MajorStepPixels);
        EXPECT_EQ(scale.Subdivisions, c.expected.Subdivisions);
        EXPECT_EQ(scale.SubdivisionPixels, c.expected.SubdivisionPixels);
    }
}

// The band starts at the page's left plus the view's, 20 + 24 = 44. One-inch margins put the core
// at 44 + 96 = 140 to 860 - 96 = 764. Each margin area stops 3 pixels short of the core, at 137
// and 767, which leaves the strips where a margin edge can be grabbed.
TEST(RulerGeometryTest, TheHorizontalRulerLeavesEdgeStripsBetweenTheMarginsAndTheCore) {
    const TRulerAreas a = LayoutRulerAreas(LetterState(), false, 0, 24);
    EXPECT_EQ(a.PageBand, (TRect{44, 5, 860, 18}));
    EXPECT_EQ(a.LeftMarginArea, (TRect{44, 5, 137, 18}));
    EXPECT_EQ(a.CoreArea, (TRect{140, 5, 764, 18}));
    EXPECT_EQ(a.RightMarginArea, (TRect{767, 5, 860, 18}));
    EXPECT_EQ(a.TextStrip, (TRect{140, 0, 764, 24}));
    // Tabs can be dragged past the right margin up to the page's edge at 860, while the text strip
    // ends with the core at 764.
    EXPECT_EQ(a.TabDragArea, (TRect{140, 0, 860, 24}));
    // Scrolled right by 30 pixels and the ruler 24 pixels in (a split's side pane): the band follows.
    TRulerState scrolled = LetterState();
    scrolled.ScrollX = 30;
    // The result is -10: a band scrolled out to the left keeps its negative position and is not
    // cut at 0.
    EXPECT_EQ(LayoutRulerAreas(scrolled, false, 24, 24).PageBand.left, 44 - 30 - 24);
}

// With one-inch margins the core runs from 10 + 96 = 106 to 1066 - 96 = 970. While the header is
// edited, the core is the header's own space instead, from the header distance down to the top
// margin.
TEST(RulerGeometryTest, TheVerticalRulerShowsTheMarginsOrTheEditedHeader) {
    TRulerState s = LetterState();
    TRulerAreas a = LayoutRulerAreas(s, true, 0, 0);
    EXPECT_EQ(a.PageBand, (TRect{5, 10, 19, 1066}));
    EXPECT_EQ(a.TopMarginArea, (TRect{5, 10, 19, 103}));
    EXPECT_EQ(a.CoreArea, (TRect{5, 106, 19, 970}));
    EXPECT_EQ(a.BottomMarginArea, (TRect{5, 973, 19, 1066}));
    s.Story = rsHeader;
    s.PageParams.HeaderDistance = 720;
    a = LayoutRulerAreas(s, true, 0, 0);
    // 720 twips are half an inch, 48 pixels, so the header starts at 58 and the margin area ends 3
    // pixels above it.
    EXPECT_EQ(a.TopMarginArea.bottom, 10 + 48 - 3);
    EXPECT_EQ(a.CoreArea.top, 58);
    EXPECT_EQ(a.CoreArea.bottom, 106);
    // Hidden white space: no margin areas, the band starts 100 twips into the page.
    s = LetterState();
    s.HideWhiteSpace = 1;
    a = LayoutRulerAreas(s, true, 0, 0);
    EXPECT_EQ(a.TopMarginArea.bottom, a.TopMarginArea.top);
    EXPECT_EQ(a.BottomMarginArea.top, a.BottomMarginArea.bottom);
    // 100 twips are 100 * 96 / 1440 = 6.7 pixels, rounded to 7.
    EXPECT_EQ(a.PageBand.top, 10 + 7);
}

// The grab offset is the pointer minus the exact position of what was hit, so a drag can keep that
// distance: 138 against the core's left at 140 gives -2, and 766 against its right at 764 gives 2.
// Hits on plain areas give 0. The height decides between things at nearly the same x: around 140
// it is the first-line marker at y 3, the margin edge at 10, the left marker at 14 and its box at
// 20.
TEST(RulerGeometryTest, TheHitTestNamesWhatLiesUnderThePoint) {
    TRulerState s = LetterState();
    TList stops;
    stops.Add(TList::FromInt(PackTabStop(1440, tkLeft, 0)));
    // A format holds only the index of a tab table, so the stops must be registered with the
    // manager first. The stop at 1440 twips lands at 140 + 96 = 236, one pixel left of the point
    // tested.
    s.SelFormat.TabTable = static_cast<int16_t>(TabManager().GetTableIndex(stops));
    s.StartFormat = s.SelFormat;
    const TRulerAreas a = LayoutRulerAreas(s, false, 0, 24);
    const struct {
        const char* name;
        int32_t x, y;
        TRulerHitKind kind;
        int32_t grab;
    } cases[] = {
        {"selector", 10, 10, rhTabSelector, 0},
        {"left margin", 100, 10, rhLeftMargin, 0},
        {"left margin edge", 138, 10, rhLeftMarginEdge, -2},
        {"core", 400, 10, rhCore, 0},
        {"above the core", 400, 2, rhTextStrip, 0},
        {"right margin edge", 766, 10, rhRightMarginEdge, 2},
        {"right margin", 800, 10, rhRightMargin, 0},
        {"first-line marker", 141, 3, rhFirstIndent, 1},
        {"left marker", 138, 14, rhLeftIndent, -2},
        {"left marker's box", 140, 20, rhLeftIndentBox, 0},
        {"right marker", 764, 14, rhRightIndent, 0},
        {"tab stop at one inch", 237, 16, rhTabStop, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TRulerHit hit = HitTestRuler(s, a, false, c.x, c.y);
        EXPECT_EQ(hit.kind, c.kind);
        EXPECT_EQ(hit.grabOffset, c.grab);
        if (c.kind == rhTabStop) {
            EXPECT_EQ(hit.tabIndex, 0);
        }
    }
    // At a row-end mark neither indents nor tabs are there; in draft view the margins are not editable.
    s.AtRowEnd = 1;
    // The same point gave the left marker above; without the marker, the margin edge beneath it is
    // found.
    EXPECT_EQ(HitTestRuler(s, a, false, 138, 14).kind, rhLeftMarginEdge);
    EXPECT_EQ(HitTestRuler(s, a, false, 237, 16).kind, rhCore);
    s.AtRowEnd = 0;
    s.ViewMode = 1;
    EXPECT_EQ(HitTestRuler(s, a, false, 100, 10).kind, rhNone);
    EXPECT_EQ(HitTestRuler(s, a, false, 766, 10).kind, rhNone);
}

TEST(RulerGeometryTest, MixedIndentsShowTheStartParagraphsMarkers) {
    TRulerState s = LetterState();
    // 0x8000 marks a value that differs within the selection. The markers then take their place
    // from StartFormat, here 720 twips or 48 pixels in.
    s.SelFormat.LeftIndent = static_cast<int16_t>(0x8000);
    s.StartFormat.LeftIndent = 720;
    const TRulerAreas a = LayoutRulerAreas(s, false, 0, 24);
    EXPECT_TRUE(LeftIndentsMixed(s));
    EXPECT_FALSE(RightIndentMixed(s));
    // Half an inch in: the marker of the start paragraph, 48 pixels right of the core's left.
    EXPECT_EQ(HitTestRuler(s, a, false, 188, 20).kind, rhLeftIndentBox);
    // Nothing is left at the zero indent, so the point falls through to the text strip.
    EXPECT_EQ(HitTestRuler(s, a, false, 140, 20).kind, rhTextStrip);
}

// The offsets work as on the horizontal ruler, but along y: 104 - 106 = -2 at the top edge and 971
// - 970 = 1 at the bottom one.
TEST(RulerGeometryTest, TheVerticalHitTestFindsMarginsAndTheirEdges) {
    TRulerState s = LetterState();
    const TRulerAreas a = LayoutRulerAreas(s, true, 0, 0);
    const struct {
        int32_t y;
        TRulerHitKind kind;
        int32_t grab;
    } cases[] = {{50, rhTopMargin, 0}, {104, rhTopMarginEdge, -2}, {500, rhCore, 0}, {971, rhBottomMarginEdge, 1},
                 {1000, rhBottomMargin, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        const TRulerHit hit = HitTestRuler(s, a, true, 10, c.y);
        EXPECT_EQ(hit.kind, c.kind);
        EXPECT_EQ(hit.grabOffset, c.grab);
    }
    s.HideWhiteSpace = 1;
    // With white space hidden even a point within the core hits nothing, so no margin can be
    // dragged.
    EXPECT_EQ(HitTestRuler(s, LayoutRulerAreas(s, true, 0, 0), true, 10, 500).kind, rhNone);
}

// Each ruler ignores changes along the other axis, while the zoom and the caret's page concern
// both. The caret's character index concerns neither, so typing within a paragraph need not
// repaint a ruler.
TEST(RulerGeometryTest, EachRulerRepaintsOnlyForWhatItShows) {
    const TRulerState base = LetterState();
    const struct {
        const char* name;
        void (*change)(TRulerState&);
        bool horizontalSame, verticalSame;
    } cases[] = {
        {"left indent", [](TRulerState& s) { s.SelFormat.LeftIndent = 360; }, false, true},
        {"horizontal scroll", [](TRulerState& s) { s.ScrollX = 5; }, false, true},
        {"vertical scroll", [](TRulerState& s) { s.ScrollY = 5; }, true, false},
        {"top margin", [](TRulerState& s) { s.PageParams.TopMargin = 720; }, true, false},
        {"left margin", [](TRulerState& s) { s.PageParams.LeftMargin = 720; }, false, true},
        {"zoom", [](TRulerState& s) { s.Zoom = 150; }, false, false},
        {"caret's page", [](TRulerState& s) { s.CaretPos.PageIndex = 1; }, false, false},
        {"caret in the same paragraph", [](TRulerState& s) { s.CaretPos.CharIndex = 4; }, true, true},
        {"cell edge", [](TRulerState& s) { s.CellEdges[0][0] = 0; }, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy each time, so that every case differs from the base in one field alone.
        TRulerState changed = base;
        c.change(changed);
        EXPECT_EQ(SameState(base, changed, false), c.horizontalSame);
        EXPECT_EQ(SameState(base, changed, true), c.verticalSame);
    }
}

TEST(RulerGeometryTest, LargerScreensScaleTheMarkersAndKeepThemOdd) {
    const TRulerMetrics normal = ScaleRulerMetrics(96);
    EXPECT_EQ(normal.markerWidth, 9);
    EXPECT_EQ(normal.tabWidth[tkLeft], 6);
    const TRulerMetrics large = ScaleRulerMetrics(120);
    EXPECT_EQ(large.markerWidth, 9);  // the larger of 9 and 7 scaled, odd
    EXPECT_EQ(large.tabWidth[tkCenter], 10);
    EXPECT_EQ(large.tabHotX[tkCenter], 4);
    // The hot spot is the column of the tab picture that stands on the stop's position; for a
    // right tab it stays near the right end at any scale.
    EXPECT_EQ(large.tabHotX[tkRight], large.tabWidth[tkRight] - 2);
    const TRulerMetrics huge = ScaleRulerMetrics(192);
    EXPECT_EQ(huge.markerWidth % 2, 1);
    // Here the scaled width wins: 7 * 192 / 96 = 14 is more than 9 and is raised to the odd 15,
    // which gives the marker a middle column.
    EXPECT_EQ(huge.markerWidth, 15);
}

}  // namespace
