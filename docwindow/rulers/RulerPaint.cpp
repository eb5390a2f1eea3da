// Painting a ruler from its snapshot: background, margins and core, the scale, and on the horizontal ruler the
// cell markers, the column gaps, the indent markers, the tab stops and the tab-kind selector.
#include <windows.h>

#include <algorithm>
#include <string>

#include "document/colors/ColorManager.h"
#include "document/colors/ColorScheme.h"
#include "document/formatting/TabTable.h"
#include "docwindow/rulers/Ruler.h"
#include "docwindow/rulers/RulerInternal.h"
#include "foundation/numbers/Units.h"
#include "graphics/DrawUtils.h"

namespace {

// Carries the device context and the current palette through one paint. It releases neither, so an
// instance must not outlive the caller's DC.
class TRulerPainter {
public:
    explicit TRulerPainter(HDC dc) : dc_(dc), palette_(ColorManager().CurrentPalette()) {}

    COLORREF Color(int entry) const { return palette_.Color(entry); }
    void Fill(const TRect& r, int entry) {
        // An area can have no width or height at all, and such a rectangle is skipped rather than
        // handed to GDI. FillColor keeps the same rule.
        if (r.right <= r.left || r.bottom <= r.top) return;
        const RECT rect{r.left, r.top, r.right, r.bottom};
        FillRect(dc_, &rect, palette_.Brush(entry));
    }
    void FillColor(int32_t left, int32_t top, int32_t right, int32_t bottom, COLORREF color) {
        if (right <= left || bottom <= top) return;
        FillRectColor(dc_, RECT{left, top, right, bottom}, color);
    }
    void Pixel(int32_t x, int32_t y, COLORREF color) { SetPixelV(dc_, x, y, color); }
    // Both ends are included, while the rectangles above exclude right and bottom: x0 = 3 and x1 =
    // 5 set three pixels, and x1 below x0 sets none.
    void Row(int32_t x0, int32_t x1, int32_t y, COLORREF color) {
        for (int32_t x = x0; x <= x1; ++x) SetPixelV(dc_, x, y, color);
    }
    HDC DC() const { return dc_; }

private:
    HDC dc_;
    TColorPalette& palette_;
};

struct TMarkerColors {
    COLORREF outline, fill, highlight;
};

// In the grey set highlight and fill are the same colour, so a grey marker looks flat without a
// separate drawing path in ShapeRow.
TMarkerColors MarkerColors(const TRulerPainter& p, bool grey) {
    return grey ? TMarkerColors{p.Color(seRulerGrayedTab), p.Color(seRulerMargin), p.Color(seRulerMargin)}
                : TMarkerColors{p.Color(seRulerText), p.Color(seRulerMargin), p.Color(seRulerCore)};
}

// One row of a marker shape: the ends in the outline colour, the inside filled, the pixel inside the left end
// highlighted; an edge row all outline.
void ShapeRow(TRulerPainter& p, int32_t x0, int32_t x1, int32_t y, const TMarkerColors& c, bool edge,
              bool highlightRow) {
    // A row of one or two pixels has no inside. With x0 = 4 and x1 = 5 the highlight at x0 + 1
    // would land on the right outline pixel, so such a row is drawn all outline.
    if (edge || x1 - x0 < 2) {
        p.Row(x0, x1, y, c.outline);
        return;
    }
    p.Pixel(x0, y, c.outline);
    p.Pixel(x1, y, c.outline);
    p.Row(x0 + 1, x1 - 1, y, highlightRow ? c.highlight : c.fill);
    // Set after the fill, which covers this same pixel.
    p.Pixel(x0 + 1, y, c.highlight);
}

// The first-line marker: a box on top, a triangle pointing down below it.
void DrawDownPentagon(TRulerPainter& p, int32_t centre, int32_t top, const TRulerMetrics& m, const TMarkerColors& c) {
    // The shape spans 2 * half + 1 pixels so that it has a true middle column. With markerWidth 9
    // and markerHeight 8, half is 4, the box takes 4 rows of 9 pixels, and the triangle rows
    // shrink to 7, 5, 3 and 1.
    const int32_t half = m.markerWidth / 2, left = centre - half, right = centre + half;
    const int32_t boxRows = m.markerHeight - (half + 0);
    for (int32_t r = 0; r < boxRows; ++r) ShapeRow(p, left, right, top + r, c, r == 0, r == 1);
    for (int32_t k = 0; k < half; ++k) {
        const int32_t y = top + boxRows + k;
        ShapeRow(p, left + k + 1, right - k - 1, y, c, k == half - 1, false);
    }
}

// The left and right markers: a triangle pointing up on a box, its last row on bottom - 1.
void DrawUpPentagon(TRulerPainter& p, int32_t centre, int32_t bottom, const TRulerMetrics& m, const TMarkerColors& c) {
    const int32_t half = m.markerWidth / 2, left = centre - half, right = centre + half;
    const int32_t top = bottom - m.markerHeight;
    // The tip is the single pixel at centre. Each row adds one pixel a side and the last reaches
    // half - 1, so the box below is one pixel wider on each side.
    for (int32_t k = 0; k < half; ++k) ShapeRow(p, centre - k, centre + k, top + k, c, k == 0, false);
    const int32_t boxRows = m.markerHeight - half;
    for (int32_t r = 0; r < boxRows; ++r) ShapeRow(p, left, right, top + half + r, c, r == boxRows - 1, false);
}

// Closed by an outline row at both top and bottom, unlike the pentagons, whose other end is the
// tip. PaintTo places it directly under the left marker.
void DrawIndentBox(TRulerPainter& p, int32_t centre, int32_t top, const TRulerMetrics& m, const TMarkerColors& c) {
    const int32_t half = m.markerWidth / 2, left = centre - half, right = centre + half;
    for (int32_t r = 0; r < m.boxHeight; ++r)
        ShapeRow(p, left, right, top + r, c, r == 0 || r == m.boxHeight - 1, r == 1);
}

void DrawTabShape(TRulerPainter& p, int32_t left, int32_t top, int kind, COLORREF color) {
    const TRulerMetrics& m = RulerMetrics();
    // The kind indexes the width table, so a value outside 0 to 4 is drawn as kind 0.
    const int k = kind >= 0 && kind <= 4 ? kind : 0;
    const int32_t w = m.tabWidth[k], h = m.tabHeight;
    const int32_t footTop = top + h - 2;
    switch (k) {
        case tkLeft:
            p.FillColor(left, top, left + 2, top + h, color);
            p.FillColor(left, footTop, left + w, top + h, color);
            break;
        case tkRight:
            p.FillColor(left + w - 2, top, left + w, top + h, color);
            p.FillColor(left, footTop, left + w, top + h, color);
            break;
        case tkCenter:
        case tkDecimal: {
            // The stem is two pixels wide, hence w - 2: a width of 8 puts it on columns 3 and 4,
            // leaving three on each side.
            const int32_t stem = left + (w - 2) / 2;
            p.FillColor(stem, top + 2, stem + 2, top + h, color);
            p.FillColor(left, footTop, left + w, top + h, color);
            if (k == tkDecimal) {
                // The decimal stop is the centred shape plus a dot at the upper right, which grows
                // with the font scale while the strokes stay two pixels thick.
                const int32_t dot = ScaleForLargeFont(2);
                p.FillColor(left + w - dot, top + 1, left + w, top + 1 + dot, color);
            }
            break;
        }
        // The remaining kind is a plain bar over its full width and height.
        default: p.FillColor(left, top, left + w, top + h, color); break;
    }
}

// The step is in hundredths of the unit: a step of 200 gives "6" for n = 3. The product is formed
// in 64 bits, and the division drops any fraction.
std::string LabelOf(int32_t n, int32_t majorStep) {
    return std::to_string(static_cast<int64_t>(n) * majorStep / 100);
}

}  // namespace

// hotX is the column that marks the stop's position, not the shape's left edge; tabHotX holds the
// distance between them for each kind. The shape ends on the row above bottom. A colourChoice of 1
// is greyed, 2 is a new stop, and other values are normal.
void DrawTabMarker(HDC dc, int32_t hotX, int32_t bottom, int kind, int colourChoice) {
    TRulerPainter p(dc);
    const TRulerMetrics& m = RulerMetrics();
    const int k = kind >= 0 && kind <= 4 ? kind : 0;
    const int entry = colourChoice == 1 ? seRulerGrayedTab : colourChoice == 2 ? seRulerNewTab : seRulerTab;
    DrawTabShape(p, hotX - m.tabHotX[k], bottom - m.tabHeight, k, p.Color(entry));
}

// Paints back to front, so the order of the sections decides what covers what. State, Areas, Scale
// and ModeInfo must already belong together, because nothing is recalculated here. On a horizontal
// ruler the call also rebuilds CellMarkers, so it is more than drawing.
void TRuler::PaintTo(HDC dc) {
    TRulerPainter p(dc);
    const TRulerMetrics& m = RulerMetrics();
    const TRulerState& s = State;
    const TRulerAreas& a = Areas;
    const int32_t width = Width(), height = Height();
    p.Fill(TRect{0, 0, width, height}, seRulerBackground);
    // A horizontal ruler has margin areas only in view mode 0; a vertical one paints them in every
    // view mode.
    if (Vertical || s.ViewMode == 0) {
        p.Fill(Vertical ? a.TopMarginArea : a.LeftMarginArea, seRulerMargin);
        p.Fill(Vertical ? a.BottomMarginArea : a.RightMarginArea, seRulerMargin);
    }
    p.Fill(a.CoreArea, seRulerCore);

    // ---- the scale
    HGDIOBJ oldFont = SelectObject(dc, RulerFont(Vertical));
    // Without this each label would paint a box in the DC's background colour over the core.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, p.Color(seRulerText));
    const int unit = s.Unit <= 4 ? s.Unit : 4;
    // For these units the tick halfway between two labels is drawn longer.
    const bool midTick = unit == 0 || unit == 1 || unit == 4;
    const auto twipsOf = [&](int64_t hundredths) { return HundredthsOfUnitToTwips(static_cast<int32_t>(hundredths), unit); };
    const COLORREF tickColor = p.Color(seRulerText);
    const TColumnOffsets offsets = GetColumnOffsets(s);
    int32_t zero, forward, backward;
    bool backwards;
    const TPageParamsRec& pp = s.PageParams;
    if (!Vertical) {
        // Zero is the left text edge of the caret's column, not of the page. The column offset
        // comes in pixels and is turned back into twips because both extents are compared in
        // twips. With a page of 12240, a left margin of 1440 and no column offset, the scale runs
        // 10800 forward and 1440 backward, which are the two page edges.
        zero = a.CoreArea.left + offsets.left;
        const int32_t columnLeft = RulerTwips(s, offsets.left);
        forward = s.ViewMode == 0 ? pp.PageWidth - pp.LeftMargin - columnLeft : s.NormalTextWidth;
        backward = pp.LeftMargin + columnLeft;
        backwards = s.ViewMode == 0;
    } else {
        zero = a.CoreArea.top;
        // Here backward is how far zero lies below the top of the page, which depends on the story
        // being edited; forward is what remains of the page height.
        backward = s.Story == rsHeader   ? pp.HeaderDistance
                   : s.Story == rsFooter ? pp.PageHeight - std::max(pp.BottomMargin, pp.FooterDistance)
                                         : pp.TopMargin;
        // With white space hidden there is no margin to number, so the scale runs forward only,
        // and its length comes from the page rectangle instead of the page settings.
        const bool hidden = s.HideWhiteSpace && !s.Preview;
        forward = hidden ? RulerTwips(s, s.PageRect.Height()) - 200 : pp.PageHeight - backward;
        backwards = !hidden;
    }
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    const int32_t textHeight = tm.tmHeight;
    // Centres the text on the given coordinate. On the vertical ruler it starts half its length
    // below the mark, as suits text that runs upwards, and the text height then counts across the
    // ruler.
    const auto label = [&](int32_t at, const std::string& text) {
        SIZE size{};
        GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
        if (!Vertical)
            TextOutA(dc, at - size.cx / 2, (a.CoreArea.top + a.CoreArea.bottom - textHeight) / 2 + 1, text.c_str(),
                     static_cast<int>(text.size()));
        else
            TextOutA(dc, (a.CoreArea.left + a.CoreArea.right - textHeight) / 2, at + size.cx / 2, text.c_str(),
                     static_cast<int>(text.size()));
    };
    // A tick is one pixel thick and centred across the core area, like the labels.
    const auto tick = [&](int32_t at, int32_t length) {
        if (!Vertical) {
            const int32_t top = (a.CoreArea.top + a.CoreArea.bottom - length) / 2;
            p.FillColor(at, top, at + 1, top + length, tickColor);
        } else {
            const int32_t left = (a.CoreArea.left + a.CoreArea.right - length) / 2;
            p.FillColor(left, at, left + length, at + 1, tickColor);
        }
    };
    // A step of zero would leave every position at zero twips, and the loops would end only at
    // their counters.
    if (Scale.MajorStep > 0) {
        for (int32_t dir = 1; dir >= -1; dir -= 2) {
            if (dir < 0 && !backwards) break;
            const int32_t extent = dir > 0 ? forward : backward;
            // Counting from 1 leaves the zero point without a label.
            for (int32_t n = 1;; ++n) {
                // Each position is worked out from n, not by adding to the last one, so rounding
                // errors do not build up along the ruler.
                const int32_t t = twipsOf(static_cast<int64_t>(n) * Scale.MajorStep);
                // A label exactly at the end is kept going forward but dropped going backward:
                // with an extent of 1440, t = 1440 is drawn on the forward side only.
                if (dir > 0 ? t > extent : t >= extent) break;
                // The distance is converted while positive and the sign applied afterwards, so
                // both sides of zero round alike.
                label(zero + dir * RulerPixels(s, t), LabelOf(n, Scale.MajorStep));
                if (n > 4096) break;
            }
            // With one subdivision there is nothing between the labels, and zero must not reach
            // the divisions below.
            if (Scale.Subdivisions <= 1) continue;
            for (int32_t n = 1;; ++n) {
                const int32_t t = twipsOf(static_cast<int64_t>(n) * Scale.MajorStep / Scale.Subdivisions);
                if (dir > 0 ? t > extent : t >= extent) break;
                if (n > 65536) break;
                // These positions already carry labels. With 8 subdivisions, n = 8 and 16 are
                // skipped, and n = 4 and 12 can be the long ticks.
                if (n % Scale.Subdivisions == 0) continue;
                const bool mid = midTick && n % Scale.Subdivisions == Scale.Subdivisions / 2;
                tick(zero + dir * RulerPixels(s, t), mid ? m.longTick : m.shortTick);
            }
        }
    }
    // Put back before the vertical ruler returns, so that both orientations leave the caller's
    // font selected.
    SelectObject(dc, oldFont);
    if (Vertical) return;

    // ---- cell markers
    CellMarkerCount = 0;
    // The index is tested first because a full list has no end mark to stop at.
    for (int i = 0; i < kMaxCellEdges && s.CellEdges[i][0] != kNoRulerValue; ++i) {
        const int32_t left = RulerPixels(s, s.CellEdges[i][0]) + offsets.left + a.CoreArea.left;
        // Both edges are measured from the column, so they get the column's offset and the core's
        // left edge. The minimum width keeps a marker visible when its two edges fall on the same
        // pixel.
        const int32_t right = std::max(left + ScaleForLargeFont(1), RulerPixels(s, s.CellEdges[i][1]) + offsets.left + a.CoreArea.left);
        const TRect r{left, a.CoreArea.top, right, a.CoreArea.bottom};
        p.Fill(r, seRulerMargin);
        CellMarkers[CellMarkerCount++] = r;
    }
    // Clears the slots beyond the count, so no rectangle from an earlier paint with more cells
    // survives.
    for (int i = CellMarkerCount; i < kMaxCellEdges; ++i) CellMarkers[i] = TRect{kNoRulerValue, kNoRulerValue, kNoRulerValue, kNoRulerValue};

    // ---- column gaps
    const int columns = EffectiveColumnCount(s.Columns);
    if (s.ViewMode == 0 && columns > 1) {
        // GetColumnBounds gets a copy with the text width set to the page width less both margins,
        // the same width GetColumnOffsets uses; otherwise the gaps and the scale's zero could
        // disagree.
        TPageParamsRec params = pp;
        params.TextWidth = pp.PageWidth - pp.LeftMargin - pp.RightMargin;
        for (int i = 0; i + 1 < columns; ++i) {
            const TColumnRec c = GetColumnBounds(s.Columns, params, i);
            const TColumnRec next = GetColumnBounds(s.Columns, params, i + 1);
            // Each edge is converted by itself, not the gap's width. At 96 pixels per inch, edges
            // at 4000 and 4720 twips become 267 and 315, a gap of 48 pixels.
            const TRect gap{a.CoreArea.left + RulerPixels(s, c.X + c.Width), a.CoreArea.top,
                            a.CoreArea.left + RulerPixels(s, next.X), a.CoreArea.bottom};
            p.Fill(TRect{gap.left - m.gapStrip, gap.top, gap.left, gap.bottom}, seRulerBackground);
            p.Fill(TRect{gap.right, gap.top, gap.right + m.gapStrip, gap.bottom}, seRulerBackground);
            p.Fill(gap, seRulerMargin);
            const int32_t gapWidth = gap.right - gap.left;
            // The dotted grip appears only when columns may differ in width and the gap is wider
            // than the grip.
            if (s.Columns.EqualWidths == 0 && gapWidth > m.gapGrip) {
                const int32_t cx = (gap.left + gap.right) / 2 - m.gapGrip / 2;
                const int32_t cy = (gap.top + gap.bottom) / 2 - m.gapGrip / 2;
                for (int32_t y = 0; y < m.gapGrip; y += 2)
                    for (int32_t x = 0; x < m.gapGrip; x += 2)
                        if (cy + y >= gap.top && cy + y < gap.bottom) p.Pixel(cx + x, cy + y, p.Color(seRulerCore));
            }
            // Each bar is two pixels wide and stands three pixels in from its edge, hence right -
            // 5.
            if (gapWidth > 14)
                for (const int32_t bx : {gap.left + 3, gap.right - 5}) {
                    p.FillColor(bx, gap.top + 3, bx + 2, gap.bottom - 3, p.Color(seRulerCore));
                    // Covers the bar's left column except its last row, leaving the lighter colour
                    // on the right and at the bottom as relief.
                    p.FillColor(bx, gap.top + 3, bx + 1, gap.bottom - 4, p.Color(seRulerBackground));
                }
        }
    }

    // At a row end no indents or tab stops are shown, but the selector below is still drawn.
    if (!s.AtRowEnd) {
        // ---- indent markers
        const TParFormatRec& leftFormat = ShownLeftFormat(s);
        const TParFormatRec& rightFormat = ShownRightFormat(s);
        const TIndentMarkers shown = IndentMarkerPositions(s, a, leftFormat, rightFormat);
        const int32_t bandBottom = a.PageBand.bottom;
        const bool indentDrag = ModeInfo.Mode == rmIndent;
        bool leftGrey = LeftIndentsMixed(s), rightGrey = RightIndentMixed(s);
        TIndentMarkers now = shown;
        if (indentDrag) {
            // IndentNow supplies all the positions, so the side that is not being dragged is then
            // set back to where it was shown.
            now = IndentMarkerPositions(s, a, ModeInfo.IndentNow, ModeInfo.IndentNow);
            const bool leftDragged = ModeInfo.IndentKind != rikRight;
            // The dragged markers stay grey where they stood and show normally at their new place.
            if (leftDragged) {
                DrawDownPentagon(p, shown.first, m.firstMarkerTop, m, MarkerColors(p, true));
                DrawUpPentagon(p, shown.left, bandBottom, m, MarkerColors(p, true));
                DrawIndentBox(p, shown.left, bandBottom, m, MarkerColors(p, true));
                // The grey copies are already painted, so the moving ones use normal colours even
                // if the selection was mixed.
                leftGrey = false;
                now.right = shown.right;
            } else {
                DrawUpPentagon(p, shown.right, bandBottom, m, MarkerColors(p, true));
                rightGrey = false;
                now.first = shown.first;
                now.left = shown.left;
            }
        }
        DrawDownPentagon(p, now.first, m.firstMarkerTop, m, MarkerColors(p, leftGrey));
        DrawUpPentagon(p, now.left, bandBottom, m, MarkerColors(p, leftGrey));
        // The left marker's last row is bandBottom - 1 and this box starts at bandBottom, so the
        // two join without a gap.
        DrawIndentBox(p, now.left, bandBottom, m, MarkerColors(p, leftGrey));
        DrawUpPentagon(p, now.right, bandBottom, m, MarkerColors(p, rightGrey));

        // ---- tab stops and default stops
        const int32_t tableIndex = s.SelFormat.TabTable;
        // An index of zero or below, including the undefined value, means no table to read.
        const TTabTable* table = tableIndex > 0 ? TabManager().GetTable(tableIndex) : nullptr;
        int32_t last = 0;
        if (table)
            for (int i = 0; i < table->Count(); ++i) {
                const TTabStop stop = UnpackTabStop(table->IntAt(i));
                // Tracks the furthest explicit stop, because default stops begin only after it.
                last = std::max(last, stop.position);
                const bool dragged = ModeInfo.Mode == rmTabStop && i == ModeInfo.TabIndex;
                DrawTabMarker(dc, TabStopX(s, a, stop.position), a.CoreArea.bottom, stop.kind, dragged ? 1 : 0);
                // A dragged stop is grey at its old place and normal at the new one; once it is
                // pulled off the ruler only the grey one remains.
                if (dragged && !ModeInfo.TabRemoved)
                    DrawTabMarker(dc, TabStopX(s, a, ModeInfo.TabNow), a.CoreArea.bottom, stop.kind, 0);
            }
        if (GhostTabShown) DrawTabMarker(dc, TabStopX(s, a, GhostTabPos), a.CoreArea.bottom, RulerTabKind(), 2);
        // The fallback also keeps the step above zero, which the division and the loop below
        // depend on.
        const int32_t step = s.DefaultTab > 0 ? s.DefaultTab : kStandardDefaultTab;
        // When the selected paragraphs have different tabs, the last explicit stop is unknown, so
        // no default marks are drawn. They are also left out when they would crowd together.
        if (tableIndex != static_cast<int16_t>(0x8000) && RulerPixels(s, step) >= m.defaultTabSpacing) {
            const int32_t limit = ColumnWidth(s) - s.CellLeft;
            // Starts at the first multiple of the step beyond the last explicit stop. With a step
            // of 720, last = 1000 gives 1440, and last = 1440 gives 2160, so a stop already shown
            // is not marked again.
            for (int32_t t = (last / step + 1) * step; t <= limit; t += step) {
                const int32_t x = TabStopX(s, a, t);
                p.FillColor(x, a.CoreArea.bottom, x + 1, a.CoreArea.bottom + m.defaultTabMark, tickColor);
            }
        }
    }

    // ---- the tab-kind selector
    const int32_t square = ScaleForLargeFont(m.selector);
    const int32_t inset = ScaleForLargeFont(m.selectorInset), box = ScaleForLargeFont(m.selectorBox);
    // Drawn last, and its square is cleared first, so scale or markers reaching this corner do not
    // show through.
    p.Fill(TRect{0, 0, square, height}, seRulerBackground);
    const COLORREF frame = p.Color(seRulerMargin), core = p.Color(seRulerCore);
    FrameRectColor(dc, RECT{inset, inset, inset + box, inset + box - 1}, frame);
    p.FillColor(inset + 1, inset + 1, inset + box - 1, inset + 2, core);
    p.FillColor(inset + 1, inset + 1, inset + 2, inset + box - 2, core);
    p.FillColor(inset, inset + box - 1, inset + box, inset + box, core);
    const int kind = RulerTabKind();
    // Adds the offset that DrawTabMarker takes off again, so the shape itself is centred. With a
    // square of 24, a width of 8 and an offset of 3, hotX is 11 and the shape starts at 8.
    const int32_t hotX = (square - m.tabWidth[kind]) / 2 + m.tabHotX[kind];
    DrawTabMarker(dc, hotX, (square + m.tabHeight) / 2, kind, 0);
}
