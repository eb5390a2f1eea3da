// Office drawing records, DTTM dates and the page-number format mapping.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "formats/doc/EscherRecord.h"
#include "foundation/numbers/DateTime.h"

namespace {

// Each property adds 6 bytes of data and one to the instance, which sits above the four version
// bits: three properties give 3 * 16 + 3 = 0x33 and 18 bytes.
TEST(EscherRecordTest, PropertiesRaiseTheInstanceAndLengthsAreComputedOnWrite) {
    TEscherRecord opt(0, 0xF00B);
    opt.AddProperty(260, 1);
    opt.AddProperty(385, 0x00FF00);
    opt.AddProperty(443, 1);
    EXPECT_EQ(0x0033, opt.verInst);
    EXPECT_EQ(18, opt.data.Length());

    TEscherRecord root(0x000F, 0xF000);
    TEscherRecord* container = root.AddChild(0x000F, 0xF004);
    container->AddChild(0, 0xF00A);
    container->AddChild(0, 0xF010);
    container->AddChild(0, 0xF011);
    TMemory out;
    container->WriteTo(out);
    EXPECT_EQ(8u * 3, container->recLen);  // children without data: their headers only
    // The container's own 8-byte header and three child headers of 8 bytes, 32 in all. The length
    // field at offset 4 leaves out the container's header and holds 24. The type 0xF004 is stored
    // low byte first.
    ASSERT_EQ(32, out.Length());
    uint32_t recLen = 0;
    std::memcpy(&recLen, out.Data() + 4, 4);
    EXPECT_EQ(24u, recLen);
    EXPECT_EQ(0x0F, out.Data()[0]);
    EXPECT_EQ(0x04, out.Data()[2]);
    EXPECT_EQ(0xF0, out.Data()[3]);
}

TEST(EscherRecordTest, DttmRoundTripsWithoutSeconds) {
    const TDateTime t = EncodeDate(2005, 3, 7) + EncodeTime(14, 25, 59, 0);
    // From the low bits up: minute 25, hour 14, day 7, month 3, year 105 counted from 1900, and
    // the weekday bits left 0. The 59 seconds are cut off, not rounded up to 14:26.
    EXPECT_EQ(0x06933B99u, DateTimeToDttm(t));
    const TDateTime back = DttmToDateTime(0x06933B99u);
    EXPECT_NEAR(EncodeDate(2005, 3, 7) + EncodeTime(14, 25, 0, 0), back, 1e-9);
    // Zero stands for no date and stays zero both ways.
    EXPECT_EQ(0u, DateTimeToDttm(0));
    EXPECT_EQ(0, DttmToDateTime(0));
}

TEST(EscherRecordTest, UnencodableDttmGivesNow) {
    const uint32_t month13 = (105u << 20) | (13u << 16) | (7u << 11);
    const TDateTime before = Now();
    const TDateTime got = DttmToDateTime(month13);
    // The result must lie between the two readings of the clock. The slack of 1e-6 day is under a
    // tenth of a second.
    EXPECT_GE(got + 1e-6, before);
    EXPECT_LE(got, Now() + 1e-6);
}

TEST(EscherRecordTest, PageNumberFormatsMapBothWays) {
    struct TCase {
        int32_t nfc, format;
    } cases[] = {{0, 0}, {1, 4}, {2, 3}, {3, 2}, {4, 1}, {5, 0}, {-1, 0}, {23, 0}};
    // Codes outside 0 to 4, such as 5, -1 and 23, fall back to format 0. The loop below shows that
    // the five formats survive the way out and back.
    for (const TCase& c : cases) EXPECT_EQ(c.format, NfcToPageNumberFormat(c.nfc)) << c.nfc;
    for (uint8_t f = 0; f <= 4; ++f) EXPECT_EQ(f, NfcToPageNumberFormat(PageNumberFormatToNfc(f)));
}

}  // namespace
