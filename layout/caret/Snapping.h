// Twip values that differ by a few twips count as equal, and positions dragged on the rulers snap to tab stops,
// other marks and a grid of the measurement unit.
#pragma once
#include <cstdint>

#include "document/tables/TableGeometry.h"  // TwipsDifference, TwipsNearlyEqual

class TList;

// One row per measurement unit (TMeasurementUnit order: cm, inch, points, picas, mm): the ruler's major step in
// hundredths of the unit and the number of subdivisions of a step.
struct TUnitGrid {
    int32_t majorStep;
    int32_t subdivisions;
};
extern const TUnitGrid kUnitGrids[5];
// The row of the current measurement unit (any unit other than 0 to 3 is millimetres).
const TUnitGrid& CurrentUnitGrid();

// The last value of the list (integer items) nearly equal to value; value when none is.
int32_t SnapToNearValue(int32_t value, const TList& list);

// The position snapped to the nearest candidate (the list's positions in twips, then extra; kUndefined entries
// skipped) within max(96 twips, the distance to the half-subdivision grid point), else to that grid point. With
// honourAlt and the Alt key down the position is returned as it is. list may be nil.
int32_t SnapToTabOrGrid(int32_t position, int32_t extra, const TList* list, bool honourAlt);
