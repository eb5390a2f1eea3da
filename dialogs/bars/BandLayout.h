// Where the band puts its bars: in a row along the top or a column at a side, each overlapping the one before by
// a pixel, with scroll buttons when the enabled bars do not fit, and the Help bar stretched over the spare room.
#pragma once
#include <cstdint>

constexpr int kBandBarCount = 32;

// The main window's edge the band is docked at: the "ToolbarAlign" values.
enum TBandSide : uint8_t { bsTop = 0, bsLeft = 1, bsRight = 2 };
// Edge lines a bar draws along its sides.
enum TBarEdge : uint8_t { beLeft = 1, beRight = 2, beTop = 4, beBottom = 8 };
constexpr int kHelpBar = 30;
constexpr int kDocumentBarSlot = 31;  // holds the document bar while it is embedded in the toolbars

struct TBandRequest {
    bool enabled[kBandBarCount] = {};
    int32_t length[kBandBarCount] = {};  // width in the top band, height at a side
    int32_t bandLength = 0;              // the band's width at the top, height at a side
    int32_t inset = 0;
    int32_t scrollButtonLength = 0;      // the scroll buttons' width at the top, height at a side
    bool vertical = false;
    int32_t scrollPosition = 0;          // the first bar shown while scrolling
};

struct TBandPlace {
    bool shown = false;
    int32_t position = 0;   // left in the top band, top at a side
    int32_t length = 0;
    int32_t itemShift = 0;  // added to the layout left of the bar's items (the Help bar's spare room)
};

struct TBandLayout {
    TBandPlace bars[kBandBarCount];
    bool scrolling = false;
    bool backEnabled = false, forwardEnabled = false;
    int32_t backPosition = 0, forwardPosition = 0;  // along the band
    int32_t scrollPosition = 0;
};

TBandLayout ArrangeBand(const TBandRequest& request);
// The edge lines (TBarEdge bits) of bar in the main window's band: towards the documents and between the bars at a
// side, down the sides at the top, and along the bottom too while the band lies over the documents. At a side the
// Help bar draws no bottom line over the empty band below it, unless the document bar's slot follows it.
uint8_t BandBarEdges(TBandSide side, bool autoHiding, int bar, bool documentSlotShown);
// The scroll position after a click on the back or forward button.
int32_t ScrollBandPosition(const TBandRequest& request, int32_t position, bool forward);
