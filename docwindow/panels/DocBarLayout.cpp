// The document bar's layout of a top or bottom bar: places are counted as whole rows, so a bar of R rows with
// fewer buttons than places leaves its upper rows empty and the buttons stand in the lowest ones; when the
// buttons do not fit at their standard width, scroll buttons take the ends and the rest share the row.
#include "docwindow/panels/DocBarLayout.h"

#include <algorithm>
#include <climits>
#include <cmath>

// Computes where the bar's buttons, scroll buttons and drop mark stand, from counts, pixel sizes
// and metrics alone, without touching a window. The horizontal layout also serves the turned bar,
// which exchanges its axes; stacked and embedded bars have their own arithmetic. The first shown
// button is passed in and comes back corrected in the arrangement, so nothing is remembered
// between calls. A drop search reads such an arrangement, and its place then gives the mark's
// rectangles.
TDocBarArrangement ArrangeHorizontalDocBar(int32_t count, int32_t width, int32_t rows, int32_t firstShown,
                                           int32_t active, bool ensureVisible, const TDocBarMetrics& m) {
    TDocBarArrangement a;
    rows = std::max(1, rows);
    const int32_t inner = width - 2 * m.margin;
    // The count is rounded up to full rows: 7 buttons in 3 rows take 9 places, 3 per row. The
    // outer max matters for no buttons, where it keeps perRow at 1.
    const int32_t places = std::max(rows, (count + rows - 1) / rows * rows);
    const int32_t perRow = places / rows;
    int32_t shown = count;
    // The product is taken in 64 bits so that it cannot overflow. An exact fit already counts as
    // too full and gets scroll buttons.
    if (static_cast<int64_t>(places) * m.standardWidth < static_cast<int64_t>(inner) * rows) {
        a.buttonWidth = std::min(m.largestWidth, inner / std::max(1, perRow));
        a.perLine = std::max(1, std::min(count, inner / std::max(1, a.buttonWidth)));
        // When the width cap leaves room, more buttons go on a line and are stretched to fill it.
        // With inner 600, 4 buttons, 2 rows and a cap of 160, 3 fit on a line and each becomes 200
        // wide.
        if (a.perLine < count) a.buttonWidth = inner / a.perLine;
        a.firstShown = 0;
    } else {
        // Whole division: buttons keep the standard width until a row would need three bar widths.
        // At width 800, standard 100 and margin 2, 23 per row give 2304 / 800 = 2, but 24 give 3
        // and the narrow width.
        const int32_t unit = (perRow * m.standardWidth + 2 * m.margin) / std::max(1, width) < 3 ? m.standardWidth
                                                                                                  : m.narrowWidth;
        a.perLine = std::max(1, (inner - 2 * m.scrollWidth) / unit);
        shown = std::min(count, rows * a.perLine);
        a.perLine = std::max(1, shown / rows);
        a.buttonWidth = (width - 2 * m.scrollWidth - 2 * m.margin) / a.perLine;
        a.firstShown = std::max(0, std::min(firstShown, count - shown));
        // Scrolls by the least that shows the active button, which ends up first or last: with 5
        // shown from 0, active 9 moves the start to 5.
        if (ensureVisible && active >= 0) {
            if (active < a.firstShown) a.firstShown = active;
            else if (active >= a.firstShown + shown) a.firstShown = active - shown + 1;
        }
        a.scrollButtons = true;
        a.prevEnabled = a.firstShown > 0;
        a.nextEnabled = a.firstShown + shown < count;
        a.prev = {m.margin, 3, m.scrollWidth, rows * m.rowHeight, true};
        a.next = {width - m.margin - m.scrollWidth, 3, m.scrollWidth, rows * m.rowHeight, true};
    }
    // Only whole unused rows count: 3 rows of 4 with 5 buttons leave 7 places, so one upper row
    // stays empty and the buttons start in the second.
    a.emptyLines = std::max(0, rows * a.perLine - count) / a.perLine;
    const int32_t left = (a.scrollButtons ? m.scrollWidth : 0) + m.margin;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t at = i - a.firstShown;
        // Hidden buttons get an entry too, so that an index here stays the document's index.
        TDocBarPlace place{0, 0, a.buttonWidth, m.rowHeight, at >= 0 && at < rows * a.perLine};
        if (place.shown) {
            place.x = left + (at % a.perLine) * a.buttonWidth;
            place.y = (at / a.perLine + a.emptyLines) * m.rowHeight + 3;
        }
        a.buttons.push_back(place);
    }
    return a;
}

// Turned, the top bar's places are read with x and y exchanged: rows become columns from the left edge, and the
// length along the bar is the height.
TDocBarArrangement ArrangeTurnedDocBar(int32_t count, int32_t height, int32_t columns, int32_t firstShown,
                                       int32_t active, bool ensureVisible, bool rightBar, const TDocBarMetrics& m) {
    columns = std::max(1, columns);
    TDocBarArrangement a = ArrangeHorizontalDocBar(count, height, columns, firstShown, active, ensureVisible, m);
    a.vertical = true;
    const int32_t shift = (rightBar ? 1 : 0) + m.margin - 3;  // a top bar's rows start 3 pixels down
    // The new place is built completely from the old values before it is assigned, so exchanging x
    // and y in place needs no copy.
    for (TDocBarPlace& p : a.buttons) p = {p.shown ? p.y + shift : 0, p.x, m.rowHeight, p.width, p.shown};
    if (a.scrollButtons) {
        a.prev = {m.margin, m.margin, columns * m.rowHeight, m.scrollWidth, true};
        a.next = {m.margin, height - m.margin - m.scrollWidth, columns * m.rowHeight, m.scrollWidth, true};
    }
    return a;
}

TDocBarArrangement ArrangeStackedDocBar(int32_t count, int32_t width, int32_t height, int32_t firstShown,
                                        int32_t active, bool ensureVisible, bool leftBar, const TDocBarMetrics& m) {
    TDocBarArrangement a;
    a.vertical = true;
    // perLine here means how many buttons stand below one another, since each line holds a single
    // button.
    a.buttonWidth = std::max(0, width - 2 * m.margin - (leftBar ? 1 : 0));
    int32_t top = m.margin;
    if (count * m.rowHeight + 5 < height) {
        a.perLine = std::max(1, (height - 5) / m.rowHeight);
        a.firstShown = 0;
    } else {
        const int32_t room = height - 3 - 2 * m.scrollWidth - m.margin;
        a.perLine = std::max(1, room / m.rowHeight);
        // Pixels too few for another button go to the scroll buttons. With room 171 and row height
        // 20, 8 buttons leave 11: prev grows by 5 and next takes what remains down to the margin.
        const int32_t spare = std::max(0, room - a.perLine * m.rowHeight);
        // The inner max keeps the upper bound from falling below 0, which std::clamp does not
        // allow.
        a.firstShown = std::clamp(firstShown, 0, std::max(0, count - a.perLine));
        if (ensureVisible && active >= 0 && active < count) {
            if (active < a.firstShown) a.firstShown = active;
            else if (active >= a.firstShown + a.perLine) a.firstShown = active - a.perLine + 1;
        }
        a.scrollButtons = true;
        a.prev = {m.margin, 3, width - 2 * m.margin, m.scrollWidth + spare / 2, true};
        top = a.prev.height + m.margin;
        const int32_t below = top + a.perLine * m.rowHeight;
        a.next = {m.margin, below, width - 2 * m.margin, std::max(0, height - m.margin - below), true};
        a.prevEnabled = a.firstShown > 0;
        a.nextEnabled = a.firstShown + a.perLine < count;
    }
    for (int32_t i = 0; i < count; ++i) {
        const int32_t at = i - a.firstShown;
        const bool shown = at >= 0 && at < a.perLine;
        a.buttons.push_back({m.margin, shown ? top + at * m.rowHeight : 0, a.buttonWidth, m.rowHeight, shown});
    }
    return a;
}

// A turned bar's column is as wide as a row is high, so the same rounding and the limit of 1 to 5
// apply.
int32_t TurnedDocBarColumnsOfWidth(int32_t width, const TDocBarMetrics& m) {
    return DocBarRowsOfDistance(width, m);
}

TDocBarDropPlace FindDocBarDropPlace(const TDocBarArrangement& a, int32_t x, int32_t y, int32_t length,
                                     int32_t inset) {
    TDocBarDropPlace d;
    const bool v = a.vertical;
    const int32_t cross = v ? x : y, along = v ? y : x;
    auto crossStart = [v](const TDocBarPlace& p) { return v ? p.x : p.y; };
    auto crossSize = [v](const TDocBarPlace& p) { return v ? p.width : p.height; };
    // The line under the point, or the nearest when the point lies in an empty row or the margins.
    int32_t best = INT_MAX, line = 0;
    for (const TDocBarPlace& p : a.buttons) {
        if (!p.shown) continue;
        const int32_t c = crossStart(p), t = crossSize(p);
        // Zero inside the line, otherwise the pixels to its nearest edge. For a line from 3 to 23,
        // both 2 and 23 give 1, and on a tie the earlier button's line wins.
        const int32_t distance = cross < c ? c - cross : cross >= c + t ? cross - (c + t) + 1 : 0;
        if (distance < best) {
            best = distance;
            line = c;
        }
    }
    if (best == INT_MAX) return d;
    int32_t last = -1;
    for (size_t i = 0; i < a.buttons.size(); ++i) {
        const TDocBarPlace& p = a.buttons[i];
        if (!p.shown || crossStart(p) != line) continue;
        d.spanFrom = line;
        d.spanTo = line + crossSize(p);
        const int32_t start = v ? p.y : p.x, size = v ? p.height : p.width;
        // The button's middle decides: for one starting at 100 and 80 long, 139 inserts before it
        // and 140 goes on to the next.
        if (start + size / 2 > along) {
            d.index = static_cast<int32_t>(i);
            d.along = start;
            break;
        }
        last = static_cast<int32_t>(i);
        d.along = start + size;
    }
    // Past the last middle the index is one beyond that line's last button, which may equal the
    // button count, while the mark stays at the end of this line.
    if (d.index < 0) d.index = last + 1;
    // Keeps the mark off the bar's ends; the max keeps the bounds in order when the bar is very
    // short.
    d.along = std::clamp(d.along, inset + 1, std::max(inset + 1, length - inset - 1));
    return d;
}

// The mark is a 2 pixel bar with a 6 pixel cap at both ends. On a horizontal bar, along 100 and
// span 3 to 23 give a bar at x 99, y 5, 16 high, with caps at y 3 and y 21.
TDocBarMarkRects DocBarMarkRects(const TDocBarDropPlace& place, bool vertical) {
    const int32_t at = place.along, from = place.spanFrom, span = place.spanTo - place.spanFrom;
    if (vertical)
        return {{from + 2, at - 1, std::max(0, span - 4), 2, true},
                {from, at - 3, 2, 6, true},
                {place.spanTo - 2, at - 3, 2, 6, true}};
    return {{at - 1, from + 2, 2, std::max(0, span - 4), true},
            {at - 3, from, 6, 2, true},
            {at - 3, place.spanTo - 2, 6, 2, true}};
}

int32_t DocBarThickness(int32_t rows, const TDocBarMetrics& m) { return rows * m.rowHeight + 5; }

// A step moves one less than a page, so one button stays in view. With 20 buttons, page 6 and
// first 12, a step forward aims at 17 and stops at 14. The outer max covers a page larger than the
// count.
int32_t ScrollDocBar(int32_t firstShown, int32_t count, int32_t page, int32_t direction) {
    const int32_t next = firstShown + direction * std::max(1, page - 1);
    return std::max(0, std::min(count - page, std::max(0, next)));
}

int32_t DocBarRowsOfDistance(int32_t distance, const TDocBarMetrics& m) {
    // Rounds to the nearest row count, so a drag changes it about halfway: at row height 20, 53
    // still gives 2 rows and 54 gives 3.
    const int32_t rows = static_cast<int32_t>(std::lround(static_cast<double>(distance - 4) / m.rowHeight));
    return std::max(1, std::min(5, rows));
}

// The whole caption is tested against captionRoom, but a cut one against captionCut, measured
// before the dots are added. If nothing fits, the dots alone remain.
std::string FitDocBarCaption(const std::string& caption, int32_t width, int32_t (*textWidth)(const std::string&),
                             const TDocBarMetrics& m) {
    if (textWidth(caption) <= width - m.captionRoom) return caption;
    std::string cut = caption;
    while (!cut.empty() && textWidth(cut) > width - m.captionCut) cut.pop_back();
    return cut + "...";
}

TDocBarDragZone DocBarDragZone(int32_t x, int32_t y, int32_t left, int32_t top, int32_t right, int32_t bottom,
                               const TDocBarMetrics& m) {
    if (x >= left && x < right && y >= top && y < bottom) return dzInside;
    // Right and bottom are exclusive: with farAway 10 and right 200, x 209 is still near and 210
    // is far away.
    const bool distant = x < left - m.farAway || x >= right + m.farAway || y < top - m.farAway ||
                     y >= bottom + m.farAway;
    return distant ? dzFarAway : dzNear;
}

int32_t EmbeddedDocBarPerLine(int32_t width, const TDocBarMetrics& m) {
    return std::max(1, width / std::max(1, m.columnWidth));
}

int32_t EmbeddedDocBarCapacity(int32_t rows, int32_t perLine, int32_t count) {
    return std::max(0, std::min(std::max(1, rows) * std::max(1, perLine), count));
}

int32_t EmbeddedOverflowCapacity(int32_t remaining, int32_t perLine, int32_t screenHeight,
                                 const TEmbeddedDocBarSizes& sizes) {
    // At most 15 lines and no more than half the screen: at height 600 and 24 pixels a line, 12
    // lines.
    const int32_t lines = std::min(15, (screenHeight / 2) / std::max(1, sizes.buttonHeight + sizes.spacing));
    return std::max(0, std::min(remaining, std::max(1, lines) * std::max(1, perLine)));
}

namespace {

int32_t EmbeddedTop(bool topFlush, const TEmbeddedDocBarSizes& sizes) {
    return topFlush ? 0 : sizes.spacing - 2;
}

}  // namespace

TDocBarArrangement ArrangeEmbeddedDocBar(int32_t count, int32_t width, int32_t perLine, bool topFlush,
                                         bool withMore, const TEmbeddedDocBarSizes& sizes) {
    TDocBarArrangement a;
    a.perLine = std::max(1, perLine);
    // Leaves spacing - 2 free on both sides: width 300, spacing 5 and 3 per line give 98 each,
    // from x 3 to 297.
    a.buttonWidth = std::max(0, (width - 2 * sizes.spacing + 4) / a.perLine);
    const int32_t top = EmbeddedTop(topFlush, sizes);
    const int32_t line = sizes.buttonHeight + sizes.spacing;
    for (int32_t i = 0; i < count; ++i)
        a.buttons.push_back({(i % a.perLine) * a.buttonWidth + sizes.spacing - 2, top + (i / a.perLine) * line,
                             a.buttonWidth, sizes.buttonHeight, true});
    if (withMore) {
        // Rounded up, so "More..." stands below a partly filled last line, or on the first line
        // when there are no buttons.
        const int32_t lines = (count + a.perLine - 1) / a.perLine;
        const int32_t margin = std::max(0, sizes.spacing - 2);
        a.more = {margin, top + lines * line, std::max(0, width - 2 * margin), sizes.buttonHeight, true};
    }
    return a;
}

// Needs the same topFlush and sizes as the arrangement, or the height will not match the places
// computed there.
int32_t EmbeddedDocBarHeight(const TDocBarArrangement& a, bool topFlush, const TEmbeddedDocBarSizes& sizes) {
    const int32_t perLine = std::max(1, a.perLine);
    const int32_t lines = (static_cast<int32_t>(a.buttons.size()) + perLine - 1) / perLine + (a.more.shown ? 1 : 0);
    return lines * (sizes.buttonHeight + sizes.spacing) + EmbeddedTop(topFlush, sizes);
}
