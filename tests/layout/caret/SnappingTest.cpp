// Near-equal twips and snapping positions to tab stops and the measurement grid.
#include <gtest/gtest.h>

#include <windows.h>

#include <initializer_list>

#include "foundation/FormatRec.h"
#include "foundation/List.h"
#include "foundation/settings/Options.h"
#include "foundation/numbers/Units.h"
#include "layout/caret/Snapping.h"

namespace {

class TUnitScope {
public:
    explicit TUnitScope(int unit) : old_(MeasurementUnit()) { Options().measurementUnit = unit; }
    ~TUnitScope() { Options().measurementUnit = old_; }
    TUnitScope(const TUnitScope&) = delete;
    TUnitScope& operator=(const TUnitScope&) = delete;

private:
    int old_;
};

// Holds the Alt key down in this thread's key state for a scope.
class TAltDownScope {
public:
    TAltDownScope() {
        GetKeyboardState(saved_);
        BYTE state[256];
        GetKeyboardState(state);
        state[VK_MENU] = 0x80;
        SetKeyboardState(state);
    }
    ~TAltDownScope() { SetKeyboardState(saved_); }
    TAltDownScope(const TAltDownScope&) = delete;
    TAltDownScope& operator=(const TAltDownScope&) = delete;

private:
    BYTE saved_[256];
};

// A list of integer items written out in place.
class TIntList : public TList {
public:
    TIntList(std::initializer_list<int32_t> values) {
        for (int32_t v : values) AddInt(v);
    }
};

}  // namespace

TEST(Snapping, NearlyEqualTwips) {
    struct Case {
        int32_t a, b, difference;
        bool nearlyEqual;
    };
    const Case cases[] = {
        {100, 97, 0, true},  {100, 96, 4, false}, {97, 100, 0, true}, {96, 100, -4, false},
        {0, 3, 0, true},     {-2, 1, 0, true},    {5, 5, 0, true},
        {INT32_MAX, INT32_MIN, INT32_MAX, false},  // no overflow
        {INT32_MIN, INT32_MAX, INT32_MIN, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TwipsDifference(c.a, c.b), c.difference) << c.a << " " << c.b;
        EXPECT_EQ(TwipsNearlyEqual(c.a, c.b), c.nearlyEqual) << c.a << " " << c.b;
    }
}

TEST(Snapping, NearValueIsTheLastNearlyEqualOne) {
    const TIntList list({998, 1500, 1002, 3000});
    EXPECT_EQ(SnapToNearValue(1000, list), 1002);
    EXPECT_EQ(SnapToNearValue(2999, list), 3000);
    EXPECT_EQ(SnapToNearValue(2000, list), 2000);
    EXPECT_EQ(SnapToNearValue(5, TList()), 5);
}

TEST(Snapping, GridRows) {
    const int32_t steps[][2] = {{100, 4}, {100, 8}, {3600, 6}, {600, 6}, {2000, 10}};
    for (int u = 0; u < 5; ++u) {
        EXPECT_EQ(kUnitGrids[u].majorStep, steps[u][0]);
        EXPECT_EQ(kUnitGrids[u].subdivisions, steps[u][1]);
    }
    TUnitScope unit(9);  // any other unit is millimetres
    EXPECT_EQ(&CurrentUnitGrid(), &kUnitGrids[muMillimeters]);
}

TEST(Snapping, PositionsSnapToTabsOrTheGrid) {
    TUnitScope unit(muInches);  // grid step 90 twips
    const TIntList tabs({1040, kUndefined, 5000});
    struct Case {
        int32_t position, extra;
        const TList* list;
        int32_t snapped;
    };
    const Case cases[] = {
        {1000, kUndefined, &tabs, 1040},      // the tab is nearer than 96 twips
        {1000, kUndefined, nullptr, 994},     // the grid point 990 is 0.69 inch: 994 twips
        {1000, 1020, &tabs, 1020},            // the nearest candidate wins
        {1100, kUndefined, &tabs, 1040},      // the grid point 1080 is nearer, but a tab within 96 twips wins
        {1150, kUndefined, &tabs, 1166},      // 1040 lies 110 away: the grid point 1170 (0.81 inch, 1166 twips)
        {4950, kUndefined, &tabs, 5000},
        {-1000, kUndefined, nullptr, -994},
        {44, kUndefined, nullptr, 0},
        {45, kUndefined, nullptr, 0},         // halfway rounds to even
    };
    for (const Case& c : cases) EXPECT_EQ(SnapToTabOrGrid(c.position, c.extra, c.list, true), c.snapped) << c.position;
}

TEST(Snapping, GridOfEachUnit) {
    struct Case {
        int unit;
        int32_t position, snapped;
    };
    const Case cases[] = {
        {muCentimeters, 1000, 992},   // steps of 1/8 cm (70.9 twips): 14 steps, 1.75 cm
        {muPoints, 1000, 1020},       // steps of 3 pt (60 twips): 51 pt
        {muPoints, 1029, 1020},
        {muPicas, 1000, 960},         // steps of half a pica (120 twips)
        {muMillimeters, 1000, 1020},  // steps of 1 mm: 18 mm
    };
    for (const Case& c : cases) {
        TUnitScope unit(c.unit);
        EXPECT_EQ(SnapToTabOrGrid(c.position, kUndefined, nullptr, false), c.snapped) << c.unit;
    }
}

TEST(Snapping, AltKeepsThePositionWhenHonoured) {
    TUnitScope unit(muInches);
    const TIntList tabs({1040});
    TAltDownScope alt;
    ASSERT_LT(GetKeyState(VK_MENU), 0);
    EXPECT_EQ(SnapToTabOrGrid(1000, kUndefined, &tabs, true), 1000);
    EXPECT_EQ(SnapToTabOrGrid(1000, kUndefined, &tabs, false), 1040);
}
