// Version texts as numbers.
#include <gtest/gtest.h>

#include "foundation/program/Versions.h"

namespace {

TEST(Versions, VersionToNumber) {
    struct TCase {
        const char* text;
        int64_t number;
    };
    const TCase cases[] = {
        {"1.2.3.4", 10203004},
        {"2", 20000000},
        {"2.31", 23100000},
        {"1.2.3.4.5", 10203009},  // further parts count 1 each
        {"1.x.3", 10003000},      // a part that is not a number counts 0
        {"1..3", 10003000},
        {"1.2.", 10200000},
        {"", 0},
        {".", 0},
        {"300.0.0.0", 3000000000},  // beyond 32 bits
        {"1.99999999999", 10000000},
    };
    for (const TCase& c : cases) EXPECT_EQ(VersionToNumber(c.text), c.number) << c.text;
    EXPECT_LT(VersionToNumber("1.9.0.0"), VersionToNumber("1.10.0.0"));
}

}  // namespace
