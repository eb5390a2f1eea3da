// Near-equal twips and snapping to tabs and the measurement grid.
#include "layout/caret/Snapping.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/FormatRec.h"
#include "foundation/interaction/KeyState.h"
#include "foundation/List.h"
#include "foundation/numbers/Units.h"

namespace {

constexpr int kAltKey = 0x12;  // VK_MENU
constexpr int64_t kMinSnapReach = 96;

int64_t Gap(int64_t a, int64_t b) {
    return a > b ? a - b : b - a;
}

}  // namespace

const TUnitGrid kUnitGrids[5] = {{100, 4}, {100, 8}, {3600, 6}, {600, 6}, {2000, 10}};

const TUnitGrid& CurrentUnitGrid() {
    const int unit = MeasurementUnit();
    return kUnitGrids[unit >= muCentimeters && unit <= muPicas ? unit : muMillimeters];
}

int32_t SnapToNearValue(int32_t value, const TList& list) {
    for (int i = list.Count() - 1; i >= 0; --i)
        if (TwipsNearlyEqual(value, list.IntAt(i))) return list.IntAt(i);
    return value;
}

// The grid is half a ruler subdivision; its point goes through the unit's resolution (hundredths) and back, so
// the snapped position reads as a round number in the unit.
int32_t SnapToTabOrGrid(int32_t position, int32_t extra, const TList* list, bool honourAlt) {
    if (honourAlt && IsKeyDown(kAltKey)) return position;
    const TUnitGrid& grid = CurrentUnitGrid();
    const double step = static_cast<double>(CurrentUnitToTwips(grid.majorStep)) / grid.subdivisions * 0.5;
    int32_t result = position;
    if (step > 0) {
        const double point = std::clamp(std::nearbyint(step * std::nearbyint(position / step)), -2.0e9, 2.0e9);
        result = CurrentUnitToTwips(TwipsToCurrentUnit(static_cast<int32_t>(point)));
    }
    int64_t reach = std::max<int64_t>(kMinSnapReach, Gap(position, result));
    auto consider = [&](int32_t candidate) {
        if (candidate == kUndefined) return;
        const int64_t d = Gap(position, candidate);
        if (d < reach) {
            result = candidate;
            reach = d;
        }
    };
    consider(extra);
    if (list)
        for (int i = list->Count() - 1; i >= 0; --i) consider(list->IntAt(i));
    return result;
}
