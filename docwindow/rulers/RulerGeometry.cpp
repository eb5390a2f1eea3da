/*
 * Turns a ruler snapshot into scale steps, rectangles and marker positions, and a pointer position
 * back into the thing beneath it. Layout comes first: it places the band and splits it into
 * margins and core, and the marker and hit functions then measure from those areas. Snapshot and
 * areas passed together must therefore belong together. The sizes come from one shared set of
 * metrics, so the areas have to be laid out again after SetRulerMetrics. Hit testing uses the same
 * functions that place the indent markers, tab markers and column gaps.
 */
#include "docwindow/rulers/RulerGeometry.h"

#include <algorithm>

#include "document/formatting/TabTable.h"
#include "foundation/numbers/Units.h"
#include "graphics/DrawUtils.h"

namespace {

TRulerMetrics gRulerMetrics;

// Steps are in hundredths of the unit, the two least sizes in pixels. The row is picked by the
// unit's number.
struct TRulerScaleRow {
    int32_t baseStep, leastLabel, subdivisions, leastSubdivision;
};
constexpr TRulerScaleRow kRulerScaleRows[5] = {
    {100, 16, 4, 6}, {100, 16, 8, 6}, {3600, 20, 6, 6}, {600, 16, 6, 6}, {2000, 16, 10, 6}};

int RulerUnit(const TRulerState& s) {
    // Units above 4 use the last row, which keeps the index inside the table.
    return s.Unit <= 4 ? s.Unit : 4;
}

// Right and bottom are excluded, so rectangles that share an edge do not both claim a point, and
// an empty one contains nothing.
bool RulerInside(const TRect& r, int32_t x, int32_t y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

int32_t RulerIndent(int16_t v) {
    // The bit pattern 0x8000, -32768 as a 16-bit value, counts as an indent of 0 rather than a
    // huge outdent.
    return v == static_cast<int16_t>(0x8000) ? 0 : v;
}

int32_t RulerScaleBy(int32_t v, int dpi) {
    // Adding 48, half of 96, rounds to the nearest pixel: 5 at 144 dpi gives 768 / 96 = 8. The
    // 64-bit product cannot overflow.
    return static_cast<int32_t>((static_cast<int64_t>(v) * dpi + 48) / 96);
}

}  // namespace

TRulerMetrics ScaleRulerMetrics(int dpi) {
    TRulerMetrics m;
    if (dpi <= 0 || dpi == 96) return m;
    m.tabHeight = RulerScaleBy(m.tabHeight, dpi);
    // The fifth width keeps its 2 pixels at any dpi.
    for (int k = 0; k < 4; ++k) {
        const int32_t w = RulerScaleBy(m.tabWidth[k], dpi);
        // An odd width grows by one: 6 at 144 dpi gives 9 and becomes 10.
        m.tabWidth[k] = w + (w & 1);
    }
    // The hot spots follow from the scaled widths: a width of 12 puts the middle one at 5, and a
    // width of 10 puts the far one at 8.
    m.tabHotX[1] = m.tabHotX[3] = (m.tabWidth[1] - 2) / 2;
    m.tabHotX[2] = m.tabWidth[2] - 2;
    m.longTick = RulerScaleBy(m.longTick, dpi);
    m.shortTick = RulerScaleBy(m.shortTick, dpi);
    m.defaultTabMark = RulerScaleBy(m.defaultTabMark, dpi);
    m.defaultTabSpacing = RulerScaleBy(m.defaultTabSpacing, dpi);
    m.bandTop = RulerScaleBy(m.bandTop, dpi);
    m.bandHeight = RulerScaleBy(m.bandHeight, dpi);
    m.bandWidth = RulerScaleBy(m.bandWidth, dpi);
    m.edge = RulerScaleBy(m.edge, dpi);
    m.gapStrip = RulerScaleBy(m.gapStrip, dpi);
    m.gapGrip = RulerScaleBy(m.gapGrip, dpi);
    // Setting the lowest bit keeps the width odd, so the marker has a centre pixel: at 192 dpi 14
    // becomes 15.
    m.markerWidth = std::max(9, RulerScaleBy(7, dpi)) | 1;
    // Needs the band sizes scaled above. At 144 dpi the band ends at 8 + 20 = 28, so the height is
    // (28 - 5) / 2 = 11 and the first marker's top is 28 - 22 = 6.
    m.markerHeight = std::max(8, (m.bandTop + m.bandHeight - RulerScaleBy(3, dpi)) / 2);
    m.firstMarkerTop = m.bandTop + m.bandHeight - 2 * m.markerHeight;
    m.boxHeight = std::max(6, RulerScaleBy(5, dpi));
    return m;
}

const TRulerMetrics& RulerMetrics() {
    return gRulerMetrics;
}

void SetRulerMetrics(const TRulerMetrics& metrics) {
    gRulerMetrics = metrics;
}

// Labels widen and subdivisions thin out independently. In the first row, if 100 hundredths took
// 10 pixels, the label step would become 200 with 20 pixels, and the subdivisions would go from 4
// to 2 to 1.
TRulerScale ComputeRulerScale(const TRulerState& s) {
    const int unit = RulerUnit(s);
    const TRulerScaleRow& row = kRulerScaleRows[unit];
    TRulerScale scale;
    scale.MajorStep = row.baseStep;
    scale.MajorStepPixels = RulerPixels(s, HundredthsOfUnitToTwips(scale.MajorStep, unit));
    // A resolution of nothing would double forever.
    while (scale.MajorStepPixels < row.leastLabel && scale.MajorStep < (1 << 24)) {
        scale.MajorStep *= 2;
        scale.MajorStepPixels = RulerPixels(s, HundredthsOfUnitToTwips(scale.MajorStep, unit));
    }
    // Subdivisions divide the base step, not the doubled label step.
    const int32_t baseTwips = HundredthsOfUnitToTwips(row.baseStep, unit);
    scale.Subdivisions = row.subdivisions;
    scale.SubdivisionPixels = RulerPixels(s, baseTwips / scale.Subdivisions);
    while (scale.Subdivisions > 1 && scale.SubdivisionPixels < row.leastSubdivision) {
        switch (scale.Subdivisions) {
            case 4:
            case 6: scale.Subdivisions = 2; break;
            case 8: scale.Subdivisions = 4; break;
            // A count of 10 goes to 5, 2 and then 1, where the loop ends.
            default: scale.Subdivisions /= 2; break;
        }
        scale.SubdivisionPixels = RulerPixels(s, baseTwips / scale.Subdivisions);
    }
    return scale;
}

TRulerAreas LayoutRulerAreas(const TRulerState& s, bool vertical, int32_t rulerLeft, int32_t extent) {
    const TRulerMetrics& m = RulerMetrics();
    const TPageParamsRec& p = s.PageParams;
    const TRect& page = s.PageRect;
    TRulerAreas a;
    if (!vertical) {
        // Moves the page from view coordinates to the ruler's own by taking off the ruler's left
        // and the scroll position.
        TRect band{s.ViewRect.left + page.left - rulerLeft - s.ScrollX, m.bandTop, 0, m.bandTop + m.bandHeight};
        band.right = band.left + page.Width();
        // View mode 1 takes its width from the normal text width and two normal margins instead of
        // the page rectangle.
        if (s.ViewMode == 1) band.right = band.left + RulerPixels(s, s.NormalTextWidth + 2 * s.NormalMargin);
        const bool pageView = s.ViewMode == 0;
        const int32_t leftMargin = pageView ? p.LeftMargin : s.NormalMargin;
        const int32_t rightMargin = pageView ? p.RightMargin : s.NormalMargin;
        a.PageBand = band;
        a.LeftMarginArea = band;
        // The clamp keeps a negative margin from turning the area inside out.
        a.LeftMarginArea.right = std::max(band.left, band.left + RulerPixels(s, leftMargin));
        a.RightMarginArea = band;
        a.RightMarginArea.left = std::min(band.right, band.right - RulerPixels(s, rightMargin));
        // The core must be taken before the margin areas are trimmed below; otherwise it would
        // swallow the edge strips.
        a.CoreArea = TRect{a.LeftMarginArea.right, band.top, a.RightMarginArea.left, band.bottom};
        // Frees a strip for gripping the margin's edge. With the core starting at 96 and an edge
        // of 3, the margin area ends at 93 and pixels 93 to 95 are the strip. A margin thinner
        // than the strip shrinks to empty.
        if (a.LeftMarginArea.right > a.LeftMarginArea.left)
            a.LeftMarginArea.right = std::max(a.LeftMarginArea.left, a.LeftMarginArea.right - m.edge);
        if (a.RightMarginArea.right > a.RightMarginArea.left)
            a.RightMarginArea.left = std::min(a.RightMarginArea.right, a.RightMarginArea.left + m.edge);
        a.TextStrip = TRect{a.CoreArea.left, 0, a.CoreArea.right, extent};
        // Unlike the text strip, this area runs on through the right margin.
        a.TabDragArea = TRect{a.CoreArea.left, 0, a.RightMarginArea.right, extent};
        return a;
    }
    const bool hidden = s.HideWhiteSpace && !s.Preview;
    TRect band{m.bandTop, page.top - s.ScrollY, m.bandTop + m.bandWidth, 0};
    band.bottom = band.top + RulerPixels(s, p.PageHeight);
    if (hidden) {
        // With white space hidden the band is inset by 100 twips at the top and about as much at
        // the bottom, and both margin areas below are empty.
        band.top = page.top + RulerPixels(s, 100) - s.ScrollY;
        band.bottom = band.top + page.Height() - RulerPixels(s, 200);
    }
    a.PageBand = band;
    a.TopMarginArea = band;
    a.BottomMarginArea = band;
    if (hidden) {
        a.TopMarginArea.bottom = band.top;
        a.BottomMarginArea.top = band.bottom;
    } else {
        int32_t topExtent = p.TopMargin, bottomStart = p.PageHeight - p.BottomMargin;
        if (s.Story == rsHeader) {
            topExtent = p.HeaderDistance;
            // In a header the core runs from the header distance to the top margin, for example
            // from 720 to 1440. Taking the larger value leaves it empty, not reversed, when the
            // header starts below the margin.
            bottomStart = std::max(p.TopMargin, p.HeaderDistance);
        } else if (s.Story == rsFooter) {
            // In a footer the core lies between the bottom margin and the footer distance: with a
            // page height of 15840, a margin of 1440 and a distance of 720 it runs from 14400 to
            // 15120.
            topExtent = std::min(p.PageHeight - p.BottomMargin, p.PageHeight - p.FooterDistance);
            bottomStart = p.PageHeight - p.FooterDistance;
        }
        a.TopMarginArea.bottom = std::max(band.top, band.top + RulerPixels(s, topExtent));
        a.BottomMarginArea.top = std::min(band.bottom, std::max(band.top, band.top + RulerPixels(s, bottomStart)));
    }
    // If the margins overlap, the core ends where it starts, so its height is not negative.
    a.CoreArea = TRect{band.left, a.TopMarginArea.bottom, band.right, std::max(a.TopMarginArea.bottom, a.BottomMarginArea.top)};
    if (a.TopMarginArea.bottom > a.TopMarginArea.top)
        a.TopMarginArea.bottom = std::max(a.TopMarginArea.top, a.TopMarginArea.bottom - m.edge);
    if (a.BottomMarginArea.bottom > a.BottomMarginArea.top)
        a.BottomMarginArea.top = std::min(a.BottomMarginArea.bottom, a.BottomMarginArea.top + m.edge);
    return a;
}

TIndentMarkers IndentMarkerPositions(const TRulerState& s, const TRulerAreas& a, const TParFormatRec& leftFormat,
                                     const TParFormatRec& rightFormat) {
    const TColumnOffsets o = GetColumnOffsets(s);
    const int32_t origin = a.CoreArea.left + o.left;
    TIndentMarkers m;
    const int32_t left = RulerIndent(leftFormat.LeftIndent);
    // The first line is measured from the left indent: 720 with a first indent of -360 puts its
    // marker at 360 twips from the cell's text start.
    m.first = RulerPixels(s, s.CellLeft + left + RulerIndent(leftFormat.FirstIndent)) + origin;
    m.left = RulerPixels(s, s.CellLeft + left) + origin;
    // The right indent counts inward from the core's right edge, so a larger indent moves the
    // marker left.
    m.right = a.CoreArea.right - o.right - RulerPixels(s, s.CellRight + RulerIndent(rightFormat.RightIndent));
    return m;
}

int32_t TabStopX(const TRulerState& s, const TRulerAreas& a, int32_t twips) {
    return RulerPixels(s, s.CellLeft + twips) + GetColumnOffsets(s).left + a.CoreArea.left;
}

int32_t TwipsAtX(const TRulerState& s, const TRulerAreas& a, int32_t x) {
    // Undoes TabStopX in reverse order: the pixel offsets come off first, then the cell's left in
    // twips. Whole pixels limit how exactly a position returns.
    return RulerTwips(s, x - a.CoreArea.left - GetColumnOffsets(s).left) - s.CellLeft;
}

TRect TabMarkerRect(const TRulerState& s, const TRulerAreas& a, int32_t position, int kind) {
    const TRulerMetrics& m = RulerMetrics();
    // An unknown kind takes the shape of kind 0, which keeps the index inside the metric arrays.
    const int k = kind >= 0 && kind <= 4 ? kind : 0;
    // The hot spot, not the left edge, stands on the position: at 96 dpi a kind 1 stop at x 100
    // covers 97 to 104.
    const int32_t left = TabStopX(s, a, position) - m.tabHotX[k];
    return TRect{left, a.CoreArea.bottom - m.tabHeight, left + m.tabWidth[k], a.CoreArea.bottom};
}

TRect ColumnGapBox(const TRulerState& s, const TRulerAreas& a, int i) {
    TPageParamsRec params = s.PageParams;
    params.TextWidth = params.PageWidth - params.LeftMargin - params.RightMargin;
    const TColumnRec c = GetColumnBounds(s.Columns, params, i);
    // The box reaches 2 pixels into the columns on both sides. A gap from 200 to 248 gets a box
    // from 198 to 250, and HitTestRuler uses those outer pairs as the edge grips.
    const int32_t left = RulerPixels(s, c.X + c.Width) + a.CoreArea.left - 2;
    return TRect{left, a.CoreArea.top, left + RulerPixels(s, c.Spacing) + 4, a.CoreArea.bottom};
}

// Later tests override earlier ones: areas first, then cell markers, column gaps, indent markers
// and finally tab stops. A new kind of hit has to be placed in this order by its priority.
TRulerHit HitTestRuler(const TRulerState& s, const TRulerAreas& a, bool vertical, int32_t x, int32_t y,
                       const TRect* cellMarkers, int cellMarkerCount) {
    const TRulerMetrics& m = RulerMetrics();
    TRulerHit hit;
    if (vertical) {
        // Hidden white space leaves no vertical margins to drag, so nothing is hit.
        if (s.HideWhiteSpace && !s.Preview) return hit;
        const TRect& core = a.CoreArea;
        const TRect above{core.left, core.top - m.edge, core.right, core.top};
        const TRect below{core.left, core.bottom, core.right, core.bottom + m.edge};
        if (RulerInside(a.TopMarginArea, x, y)) {
            hit.kind = rhTopMargin;
        } else if (RulerInside(a.BottomMarginArea, x, y)) {
            hit.kind = rhBottomMargin;
        } else if (RulerInside(core, x, y)) {
            hit.kind = rhCore;
        } else if (RulerInside(above, x, y)) {
            hit.kind = rhTopMarginEdge;
            // The offset from the edge itself lets a drag keep the distance at which it was
            // gripped; here it is negative, at the bottom edge 0 or more.
            hit.grabOffset = y - core.top;
        } else if (RulerInside(below, x, y)) {
            hit.kind = rhBottomMarginEdge;
            hit.grabOffset = y - core.bottom;
        }
        return hit;
    }
    const bool pageView = s.ViewMode == 0;
    const int32_t selector = ScaleForLargeFont(m.selector);
    const TRect& core = a.CoreArea;
    const TRect leftEdge{core.left - m.edge, a.PageBand.top, core.left, a.PageBand.bottom};
    const TRect rightEdge{core.right, a.PageBand.top, core.right + m.edge, a.PageBand.bottom};
    if (x >= 0 && x < selector && y >= 0 && y < selector) {
        hit.kind = rhTabSelector;
    } else if (RulerInside(a.LeftMarginArea, x, y)) {
        // Outside page view the margins and their edges give no hit, as the page's margins are not
        // what the ruler shows there.
        hit.kind = pageView ? rhLeftMargin : rhNone;
    } else if (RulerInside(a.RightMarginArea, x, y)) {
        hit.kind = pageView ? rhRightMargin : rhNone;
    } else {
        // The weakest hit: core and edges, tested next, replace it.
        if (RulerInside(a.TextStrip, x, y)) hit.kind = rhTextStrip;
        if (RulerInside(core, x, y)) {
            hit.kind = rhCore;
        } else if (RulerInside(leftEdge, x, y)) {
            hit.kind = pageView ? rhLeftMarginEdge : rhNone;
            hit.grabOffset = x - core.left;
        } else if (RulerInside(rightEdge, x, y)) {
            hit.kind = pageView ? rhRightMarginEdge : rhNone;
            hit.grabOffset = x - core.right;
        }
    }
    // Runs backwards, so of overlapping cell markers the last one wins.
    for (int i = cellMarkerCount - 1; i >= 0; --i)
        if (cellMarkers && RulerInside(cellMarkers[i], x, y)) {
            hit = TRulerHit{};
            hit.kind = rhCellMarker;
            break;
        }
    const int columns = EffectiveColumnCount(s.Columns);
    if (pageView && columns > 1)
        for (int i = 0; i + 1 < columns; ++i) {
            const TRect box = ColumnGapBox(s, a, i);
            if (!RulerInside(box, x, y)) continue;
            // Starting from a fresh hit drops the offset left by an area found earlier.
            hit = TRulerHit{};
            hit.gapIndex = i;
            const int32_t centre = (box.left + box.right) / 2;
            const TRect handle{centre - 4, box.top + 2, centre + 4, box.bottom - 2};
            // With the gap from 200 to 248, x 198 and 199 grip its left edge, 248 and 249 its
            // right edge, and the offset is taken from 200 or 248.
            if (x < box.left + 2) {
                hit.kind = rhColumnGapLeft;
                hit.grabOffset = x - box.left - 2;
            } else if (x < box.right - 2) {
                // The middle handle, 8 pixels wide, moves the gap just when the columns may differ
                // in width; with equal widths the point is a plain gap.
                if (s.Columns.EqualWidths == 0 && RulerInside(handle, x, y)) {
                    hit.kind = rhColumnGapMove;
                    hit.grabOffset = x - centre;
                } else {
                    hit.kind = rhColumnGap;
                }
            } else {
                hit.kind = rhColumnGapRight;
                hit.grabOffset = x - box.right + 2;
            }
            break;
        }
    // At a row's end neither indents nor tab stops can be hit.
    if (s.AtRowEnd) return hit;
    const int32_t half = m.markerWidth / 2;
    const TIndentMarkers markers = IndentMarkerPositions(s, a, ShownLeftFormat(s), ShownRightFormat(s));
    const int32_t bandBottom = a.PageBand.bottom;
    // With an odd width the marker is even about its centre: 9 wide at 100 covers 96 to 104.
    const TRect first{markers.first - half, m.firstMarkerTop, markers.first - half + m.markerWidth,
                      m.firstMarkerTop + m.boxHeight};
    const TRect leftMarker{markers.left - half, bandBottom - m.boxHeight, markers.left - half + m.markerWidth, bandBottom};
    // The box hangs below the band, directly under the left marker, and so can be told apart from
    // it.
    const TRect leftBox{markers.left - half, bandBottom, markers.left - half + m.markerWidth, bandBottom + m.boxHeight};
    const TRect rightMarker{markers.right - half, bandBottom - m.boxHeight, markers.right - half + m.markerWidth,
                            bandBottom};
    const auto indentHit = [&](TRulerHitKind kind, int32_t centre) {
        hit = TRulerHit{};
        hit.kind = kind;
        hit.grabOffset = x - centre;
    };
    // Where markers overlap the first match counts, so the first-line marker goes before the left
    // and right ones.
    if (RulerInside(first, x, y))
        indentHit(rhFirstIndent, markers.first);
    else if (RulerInside(leftMarker, x, y))
        indentHit(rhLeftIndent, markers.left);
    else if (RulerInside(leftBox, x, y))
        indentHit(rhLeftIndentBox, markers.left);
    else if (RulerInside(rightMarker, x, y))
        indentHit(rhRightIndent, markers.right);
    const int32_t tableIndex = s.SelFormat.TabTable;
    if (tableIndex <= 0) return hit;
    const TTabTable* table = TabManager().GetTable(tableIndex);
    if (!table) return hit;
    for (int i = 0; i < table->Count(); ++i) {
        const TTabStop stop = UnpackTabStop(table->IntAt(i));
        const TRect r = TabMarkerRect(s, a, stop.position, stop.kind);
        if (!RulerInside(r, x, y)) continue;
        hit = TRulerHit{};
        hit.kind = rhTabStop;
        // Measured from the marker's left edge, not from the stop's position as the indents do
        // from their centre; a drag has to allow for the hot spot.
        hit.grabOffset = x - r.left;
        hit.tabIndex = i;
        // Of overlapping tab markers the one earliest in the table is taken.
        break;
    }
    return hit;
}
