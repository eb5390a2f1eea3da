// The document bar's arithmetic without windows: where the buttons of a top, bottom or side bar stand, with rows
// (or columns), empty leading rows and scroll buttons; captions fitted to a button; scrolling; the rows a row drag
// sets; where a reordering drag would put its button and how far it has left the bar.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Sizes at 96 dpi; the bar scales them once at start-up.
struct TDocBarMetrics {
    int32_t rowHeight = 26, margin = 2, standardWidth = 80, narrowWidth = 60, largestWidth = 160;
    int32_t scrollWidth = 32, captionRoom = 35, captionCut = 45, farAway = 10;
    int32_t columnWidth = 120;  // a column of the bar inside the toolbar band
    int32_t minWidth = 60;      // of a side bar with plain buttons
};

struct TDocBarPlace {
    int32_t x, y, width, height;
    bool shown;
};

struct TDocBarArrangement {
    int32_t perLine = 1;
    int32_t emptyLines = 0;
    int32_t firstShown = 0;
    int32_t buttonWidth = 0;
    bool scrollButtons = false;
    bool prevEnabled = false, nextEnabled = false;
    std::vector<TDocBarPlace> buttons;  // one per document, in bar order
    TDocBarPlace more{0, 0, 0, 0, false};  // the pop-up bar's "More..." button
    // The scroll buttons, towards the start and the end; shown together with scrollButtons.
    TDocBarPlace prev{0, 0, 0, 0, false}, next{0, 0, 0, 0, false};
    // The buttons run down the bar (a side bar): the drop mark lies across them and scrolling is up and down.
    bool vertical = false;
};

// A bar docked at the top or bottom, width wide, rows rows high, with count buttons; active is the active
// document's button (-1 none), scrolled into view when ensureVisible.
TDocBarArrangement ArrangeHorizontalDocBar(int32_t count, int32_t width, int32_t rows, int32_t firstShown,
                                           int32_t active, bool ensureVisible, const TDocBarMetrics& m);
// A bar at the left or right edge with turned buttons: the top bar's arithmetic along the height, columns
// instead of rows, the captions reading downwards; a right bar starts one pixel further in.
TDocBarArrangement ArrangeTurnedDocBar(int32_t count, int32_t height, int32_t columns, int32_t firstShown,
                                       int32_t active, bool ensureVisible, bool rightBar, const TDocBarMetrics& m);
// A bar at the left or right edge with plain buttons stacked one a row across the bar's width (one pixel less on a
// left bar); when they do not fit, scroll buttons above and below the rows, the first taking half of the pixels
// the rows leave over.
TDocBarArrangement ArrangeStackedDocBar(int32_t count, int32_t width, int32_t height, int32_t firstShown,
                                        int32_t active, bool ensureVisible, bool leftBar, const TDocBarMetrics& m);
// The rows (columns) a turned side bar width wide stands for, 1 to 5, and the width it snaps to.
int32_t TurnedDocBarColumnsOfWidth(int32_t width, const TDocBarMetrics& m);

// Where a button dropped at a client point of a bar would go: the line of buttons under the point (the nearest
// one when the point lies between lines), and in it before the first button whose middle lies beyond the point,
// else after the line's last. index is the place in the bar's order (its button count: after the last), -1 when
// the bar shows no button. The mark is drawn across the buttons' direction at along, from spanFrom to spanTo
// (x for a horizontal bar, y for a side bar), kept inset pixels inside the bar's length.
struct TDocBarDropPlace {
    int32_t index = -1;
    int32_t along = 0;
    int32_t spanFrom = 0, spanTo = 0;
    bool operator==(const TDocBarDropPlace&) const = default;
};
TDocBarDropPlace FindDocBarDropPlace(const TDocBarArrangement& a, int32_t x, int32_t y, int32_t length,
                                     int32_t inset);
// The rectangles of a drop mark: a 2-pixel bar across the buttons' direction with 6-pixel serifs at both ends;
// they do not overlap, so that inverting each once shows the mark and inverting them again takes it away.
struct TDocBarMarkRects {
    TDocBarPlace stem, head, foot;
};
TDocBarMarkRects DocBarMarkRects(const TDocBarDropPlace& place, bool vertical);

// Inside the toolbar band the bar is a slot of command-bar rows: its buttons are as high as the toolbar's, in
// columns at least columnWidth wide.
struct TEmbeddedDocBarSizes {
    int32_t buttonHeight = 26;  // the toolbar buttons' height
    int32_t spacing = 2;        // the gap between toolbar buttons
};
// The buttons a line of a bar width wide holds inside the band.
int32_t EmbeddedDocBarPerLine(int32_t width, const TDocBarMetrics& m);
// The documents the bar in the band shows: rows lines of perLine, no more than there are.
int32_t EmbeddedDocBarCapacity(int32_t rows, int32_t perLine, int32_t count);
// The documents the slot's pop-up bar takes of those left: at most 15 lines, and no more lines than half the
// screen holds.
int32_t EmbeddedOverflowCapacity(int32_t remaining, int32_t perLine, int32_t screenHeight,
                                 const TEmbeddedDocBarSizes& sizes);
// The buttons of a bar in the band (or of its pop-up bar: popup, with topFlush when the band is at the top, so
// that the pop-up's first line joins the slot), count buttons in lines of perLine. withMore adds the pop-up's
// "More..." button in the line after the last.
TDocBarArrangement ArrangeEmbeddedDocBar(int32_t count, int32_t width, int32_t perLine, bool topFlush,
                                         bool withMore, const TEmbeddedDocBarSizes& sizes);
// The pop-up bar's height for an arrangement made with the same topFlush.
int32_t EmbeddedDocBarHeight(const TDocBarArrangement& a, bool topFlush, const TEmbeddedDocBarSizes& sizes);

// The thickness of a top or bottom bar (or a turned side bar) of rows rows.
int32_t DocBarThickness(int32_t rows, const TDocBarMetrics& m);
// The first shown button after a scroll by one page less one button in a direction (-1, +1).
int32_t ScrollDocBar(int32_t firstShown, int32_t count, int32_t page, int32_t direction);
// The rows a row drag gives for a distance from the bar's other long edge, 1 to 5.
int32_t DocBarRowsOfDistance(int32_t distance, const TDocBarMetrics& m);

// The caption shown on a button width wide: the full caption when it fits in width - 35, else cut until it fits
// in width - 45, with "..." after it.
std::string FitDocBarCaption(const std::string& caption, int32_t width, int32_t (*textWidth)(const std::string&),
                             const TDocBarMetrics& m);

// Where a reordering drag stands relative to the bar: inside, just outside (nothing happens), or far away (the
// document closes). The point and the bar's rectangle are in one coordinate space.
enum TDocBarDragZone : uint8_t { dzInside, dzNear, dzFarAway };
TDocBarDragZone DocBarDragZone(int32_t x, int32_t y, int32_t left, int32_t top, int32_t right, int32_t bottom,
                               const TDocBarMetrics& m);
