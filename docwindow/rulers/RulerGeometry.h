// Where things stand on a ruler: its scale steps, its areas and markers, and what lies under a point. All of it
// is computed from the snapshot alone, so painting, dragging, the hints and the tests agree.
#pragma once
#include <cstdint>

#include "docwindow/rulers/RulerState.h"

// The ruler's sizes at the screen's dpi (96-dpi values scaled once).
struct TRulerMetrics {
    int32_t bandTop = 5, bandHeight = 13, bandWidth = 14;
    int32_t edge = 3;                 // the strip between a margin area and the core
    int32_t markerWidth = 9;          // indent markers; odd
    int32_t markerHeight = 8;
    int32_t firstMarkerTop = 2;
    int32_t boxHeight = 6;            // under the left indent marker
    int32_t longTick = 5, shortTick = 2;
    int32_t defaultTabMark = 3, defaultTabSpacing = 10;
    int32_t gapStrip = 2, gapGrip = 7;
    int32_t selector = 24, selectorBox = 17, selectorInset = 3;
    int32_t tabHeight = 6;
    int32_t tabWidth[5] = {6, 8, 6, 8, 2};
    int32_t tabHotX[5] = {0, 3, 4, 3, 0};
};
// 96 dpi unchanged; otherwise every size scaled by dpi/96 and the derived ones recomputed.
TRulerMetrics ScaleRulerMetrics(int dpi);
const TRulerMetrics& RulerMetrics();
void SetRulerMetrics(const TRulerMetrics& metrics);

struct TRulerScale {
    int32_t MajorStep = 0;          // hundredths of the unit between labels
    int32_t MajorStepPixels = 0;
    int32_t Subdivisions = 1;
    int32_t SubdivisionPixels = 0;
};
// The label step doubles until labels stand apart enough; the subdivisions thin out likewise.
TRulerScale ComputeRulerScale(const TRulerState& s);

struct TRulerAreas {
    TRect PageBand, LeftMarginArea, RightMarginArea, CoreArea, TextStrip, TabDragArea;
    TRect TopMarginArea, BottomMarginArea;
};
// rulerLeft: the horizontal ruler's left in the window; extent: the ruler's height (horizontal) or unused.
TRulerAreas LayoutRulerAreas(const TRulerState& s, bool vertical, int32_t rulerLeft, int32_t extent);

// The indent markers' centres (ruler pixels).
struct TIndentMarkers {
    int32_t first = 0, left = 0, right = 0;
};
TIndentMarkers IndentMarkerPositions(const TRulerState& s, const TRulerAreas& a, const TParFormatRec& leftFormat,
                                     const TParFormatRec& rightFormat);
// x of a position measured from the cell's text start in the caret's column.
int32_t TabStopX(const TRulerState& s, const TRulerAreas& a, int32_t twips);
// The pointer x as twips from the cell's text start (not snapped).
int32_t TwipsAtX(const TRulerState& s, const TRulerAreas& a, int32_t x);
// A tab stop's marker rectangle.
TRect TabMarkerRect(const TRulerState& s, const TRulerAreas& a, int32_t position, int kind);

enum TRulerHitKind : uint8_t {
    rhNone = 0, rhTabSelector = 1, rhLeftMargin = 2, rhLeftMarginEdge = 3, rhCore = 4, rhRightMarginEdge = 5,
    rhRightMargin = 6, rhFirstIndent = 7, rhLeftIndent = 8, rhLeftIndentBox = 9, rhRightIndent = 10,
    rhTabStop = 11, rhTextStrip = 12, rhTopMargin = 13, rhTopMarginEdge = 14, rhBottomMargin = 15,
    rhBottomMarginEdge = 16, rhColumnGap = 17, rhColumnGapLeft = 18, rhColumnGapMove = 19, rhColumnGapRight = 20,
    rhCellMarker = 21,
};
struct TRulerHit {
    TRulerHitKind kind = rhNone;
    int32_t grabOffset = 0;
    int32_t gapIndex = kNoRulerValue;
    int32_t tabIndex = kNoRulerValue;
};
// cellMarkers: the painted cell markers (count used ones).
TRulerHit HitTestRuler(const TRulerState& s, const TRulerAreas& a, bool vertical, int32_t x, int32_t y,
                       const TRect* cellMarkers = nullptr, int cellMarkerCount = 0);

// The column-gap hit box of the gap after column i (horizontal ruler, page layout, several columns).
TRect ColumnGapBox(const TRulerState& s, const TRulerAreas& a, int i);
