// The shared integer rounding: MulDiv's halves away from zero, without its -1 for a zero divisor.
#include <gtest/gtest.h>

#include <cstdint>

#include "foundation/numbers/IntMath.h"

TEST(IntMath, RoundedMulDivRoundsHalvesAwayFromZero) {
    struct TCase {
        int32_t a, b, c, expected;
    };
    const TCase cases[] = {
        {5, 1, 2, 3},       {-5, 1, 2, -3},  {5, -1, 2, -3}, {-5, -1, 2, 3}, {5, 1, -2, -3},
        {7, 1, 3, 2},       {8, 1, 3, 3},    {-8, 1, 3, -3}, {240, 100, 240, 100},
        {0, 5, 7, 0},       {123, 4, 0, 0},  // no divisor: nothing, not MulDiv's -1
        {INT32_MAX, 4, 2, INT32_MAX},        {INT32_MIN, 4, 2, INT32_MIN},  // held to the 32-bit range
    };
    for (const TCase& t : cases)
        EXPECT_EQ(RoundedMulDiv(t.a, t.b, t.c), t.expected) << t.a << " * " << t.b << " / " << t.c;
    EXPECT_EQ(PercentOf(250, 1), 3);
    EXPECT_EQ(PercentOf(-250, 1), -3);
}
