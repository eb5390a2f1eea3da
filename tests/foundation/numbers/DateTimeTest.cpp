// Dates as day counts, ISO 8601 text and day keys.
#include <gtest/gtest.h>

#include <limits>

#include "foundation/numbers/DateTime.h"
#include "foundation/runtime/Errors.h"

namespace {

// Exercises conversion between calendar fields, a floating day count and ISO text. The whole part
// of the value counts days from 30 December 1899 and the fraction is the time of day, so from day
// zero on a date and a time add up to one value. Decode gathers the date and time fields into one
// record that the tests compare. Failures come in two forms: the Encode functions throw, while the
// Try and Parse functions return false and leave the output alone.
struct TParts {
    int year, month, day, hour, minute, second, msec;
};

TParts Decode(TDateTime t) {
    TParts p{};
    DecodeDate(t, p.year, p.month, p.day);
    DecodeTime(t, p.hour, p.minute, p.second, p.msec);
    return p;
}

TEST(DateTime, EncodeDate) {
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2);
    EXPECT_EQ(EncodeDate(2000, 1, 1), 36526);
    EXPECT_EQ(EncodeDate(2012, 3, 4), 40972);
    EXPECT_EQ(EncodeDate(1, 1, 1), -693593);
    EXPECT_EQ(EncodeDate(9999, 12, 31), 2958465);
    EXPECT_EQ(EncodeDate(2012, 2, 29), 40968);
    EXPECT_EQ(EncodeDate(2000, 2, 29), 36585);
}

TEST(DateTime, ImpossibleDatesAndTimes) {
    // 1900 divides by 100 but not by 400, so it is no leap year, while 2000 is.
    const int dates[][3] = {{2012, 13, 1}, {2012, 0, 1}, {2011, 2, 29}, {1900, 2, 29},
                            {2012, 4, 31}, {0, 1, 1},   {10000, 1, 1}};
    for (const auto& d : dates) {
        // The seed shows that a failed attempt does not write to its output.
        TDateTime t = 7;
        EXPECT_FALSE(TryEncodeDate(d[0], d[1], d[2], t)) << d[0] << "-" << d[1] << "-" << d[2];
        EXPECT_EQ(t, 7);
        EXPECT_THROW(EncodeDate(d[0], d[1], d[2]), EConvertError);
    }
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 60, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 0, 60, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 0, 0, 1000), EConvertError);
}

TEST(DateTime, EncodeAndDecodeTime) {
    EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
    EXPECT_EQ(EncodeTime(6, 0, 0, 0), 0.25);
    const TParts p = Decode(EncodeDate(2012, 3, 4) + EncodeTime(5, 6, 7, 250));
    EXPECT_EQ(p.year, 2012);
    EXPECT_EQ(p.month, 3);
    EXPECT_EQ(p.day, 4);
    EXPECT_EQ(p.hour, 5);
    EXPECT_EQ(p.minute, 6);
    EXPECT_EQ(p.second, 7);
    EXPECT_EQ(p.msec, 250);
}

TEST(DateTime, DecodeRoundsAcrossMidnight) {
    // 0.4 ms before midnight is the next day at 00:00:00.000, not 23:59:59.1000 or 24:00.
    const TParts p = Decode(EncodeDate(2012, 2, 29) + (kMSecsPerDay - 0.4) / kMSecsPerDay);
    // The rounding has to carry into the date too; rounding the time alone would leave the date at
    // 29 February.
    EXPECT_EQ(p.year, 2012);
    EXPECT_EQ(p.month, 3);
    EXPECT_EQ(p.day, 1);
    EXPECT_EQ(p.hour, 0);
    EXPECT_EQ(p.msec, 0);
}

TEST(DateTime, BeforeDayZeroTheTimeCountsForward) {
    TDateTime t = 0;
    ASSERT_TRUE(TryEncodeDateTime(1899, 12, 29, 6, 0, 0, 0, t));
    // 29 December is day -1 and 6:00 is 0.25, which is added away from zero: -1 - 0.25. Plain
    // addition would give -0.75, so before day zero a date and a time can't simply be summed.
    EXPECT_EQ(t, -1.25);
    const TParts p = Decode(t);
    EXPECT_EQ(p.year, 1899);
    EXPECT_EQ(p.month, 12);
    EXPECT_EQ(p.day, 29);
    EXPECT_EQ(p.hour, 6);
    const TParts early = Decode(EncodeDate(1, 1, 1));
    EXPECT_EQ(early.year, 1);
    EXPECT_EQ(early.month, 1);
    EXPECT_EQ(early.day, 1);
}

TEST(DateTime, OutOfRangeDecodesAsZeros) {
    // Too late, too early and not a number; the last fails every ordinary comparison, so a range
    // check written only as two rejections would let it through.
    const TDateTime values[] = {1e12, -1e12, std::numeric_limits<double>::quiet_NaN()};
    for (TDateTime v : values) {
        const TParts p = Decode(v);
        EXPECT_EQ(p.year, 0);
        EXPECT_EQ(p.month, 0);
        EXPECT_EQ(p.hour, 0);
    }
}

TEST(DateTime, FormatISODateTime) {
    EXPECT_EQ(FormatISODateTime(EncodeDate(2012, 3, 4) + EncodeTime(5, 6, 7, 250)), "2012-03-04T05:06:07Z");
    EXPECT_EQ(FormatISODateTime(EncodeDate(1999, 12, 31) + EncodeTime(23, 59, 59, 0)), "1999-12-31T23:59:59Z");
}

TEST(DateTime, ParseISODateTime) {
    struct TCase {
        const char* text;
        bool ok;
        TParts parts;
    };
    // Fractions of a second are accepted but dropped, so .250 is expected back as 0. Separators
    // within the date and time are optional, and so is the final Z.
    const TCase cases[] = {
        {"2012-03-04T05:06:07.250Z", true, {2012, 3, 4, 5, 6, 7, 0}},
        {"2012-03-04T05:06:07Z", true, {2012, 3, 4, 5, 6, 7, 0}},
        {"20120304T050607", true, {2012, 3, 4, 5, 6, 7, 0}},
        {"1899-12-29T06:00:00Z", true, {1899, 12, 29, 6, 0, 0, 0}},
        {"2012-03-04 05:06:07", false, {}},        // no T
        {"", false, {}},
        {"Z", false, {}},
        {"T", false, {}},
        {"2012-03-04T05:06", false, {}},           // time too short
        {"12-03-04T05:06:07", false, {}},          // date too short
        {"2012-03-04T05:06:07+01:00", false, {}},  // offsets are not read
        {"abcd-03-04T05:06:07Z", false, {}},
        {"2012-03-04T05:06:0xZ", false, {}},
        {"2012-13-04T05:06:07Z", false, {}},       // impossible date: false, not an exception
        {"2011-02-29T00:00:00Z", false, {}},
        {"2012-03-04T24:00:00Z", false, {}},
        {"2012-03-04T05:60:00Z", false, {}},
        {"1899-12-30T00:00:00Z", false, {}},       // the value 0 means "no date"
    };
    for (const TCase& c : cases) {
        TDateTime t = 123.5;
        EXPECT_EQ(ParseISODateTime(c.text, t), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_EQ(t, 123.5) << c.text;
            continue;
        }
        const TParts p = Decode(t);
        EXPECT_EQ(p.year, c.parts.year) << c.text;
        EXPECT_EQ(p.month, c.parts.month) << c.text;
        EXPECT_EQ(p.day, c.parts.day) << c.text;
        EXPECT_EQ(p.hour, c.parts.hour) << c.text;
        EXPECT_EQ(p.minute, c.parts.minute) << c.text;
        EXPECT_EQ(p.second, c.parts.second) << c.text;
        EXPECT_EQ(p.msec, 0) << c.text;
    }
}

TEST(DateTime, FormatAndParseRoundTrip) {
    const TDateTime t = EncodeDate(2024, 2, 29) + EncodeTime(13, 14, 15, 0);
    TDateTime back = 0;
    ASSERT_TRUE(ParseISODateTime(FormatISODateTime(t), back));
    // Comparing text instead of the two doubles leaves room for differences that don't reach the
    // printed second.
    EXPECT_EQ(FormatISODateTime(back), FormatISODateTime(t));
}

TEST(DateTime, DayKeysFollowTheDates) {
    // 734380 + 93 + 4 = 734477; the time of day, 0.9, has no effect.
    EXPECT_EQ(DateToDayKey(EncodeDate(2012, 3, 4) + 0.9), 2012 * 365 + 3 * 31 + 4);
    // 31 January adds 31 + 31 = 62 and 1 February 2 * 31 + 1 = 63, so the order holds.
    EXPECT_LT(DateToDayKey(EncodeDate(2012, 1, 31)), DateToDayKey(EncodeDate(2012, 2, 1)));
    // Coarse by design: a year counts 365 but its months reach 12 * 31, so New Year's Day keys 6 below the day before.
    EXPECT_EQ(DateToDayKey(EncodeDate(2012, 1, 1)) - DateToDayKey(EncodeDate(2011, 12, 31)), -6);
}

TEST(DateTime, NowIsTheLocalDate) {
    const TDateTime now = Now();
    // The bounds are wide because the result depends on the machine's clock.
    EXPECT_GT(now, EncodeDate(2020, 1, 1));
    EXPECT_LT(now, EncodeDate(2200, 1, 1));
}

}  // namespace
