// The drop-cap record: read values taken into its ranges or refused, its invariant, and its bytes in a field.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "document/formatting/DropCapRecord.h"
#include "document/fields/Field.h"
#include "foundation/runtime/Memory.h"

TEST(DropCapRecord, ReadValuesAreTakenIntoTheirRangesOrRefused) {
    struct Case {
        const char* name;
        int32_t position, lines, distance, height;
        bool made;
        TDropCapRecord expected;
    };
    // An unknown position refuses the whole record, as there is no nearest valid kind of drop cap.
    // The other values are pulled to the nearest limit instead: 0 lines become 1, 31 become 10,
    // and negative distances and heights become 0.
    const Case cases[] = {
        {"dropped as read", 1, 3, 120, 480, true, {dpDropped, 3, 120, 480}},
        {"in the margin", 2, 10, kMaxDropCapDistance, 0, true, {dpInMargin, 10, kMaxDropCapDistance, 0}},
        {"no lines become one", 1, 0, 0, 0, true, {dpDropped, 1, 0, 0}},
        {"too many lines become ten", 1, 31, 0, 0, true, {dpDropped, 10, 0, 0}},
        {"a negative distance becomes 0", 2, 2, -40, 0, true, {dpInMargin, 2, 0, 0}},
        {"a distance beyond 22 inches is cut there", 1, 2, 40000, 0, true, {dpDropped, 2, kMaxDropCapDistance, 0}},
        {"a negative height becomes 0", 1, 2, 0, -300, true, {dpDropped, 2, 0, 0}},
        {"no position: none", 0, 3, 0, 0, false, {}},
        {"an unknown position: none", 3, 3, 0, 0, false, {}},
        {"a negative position: none", -1, 3, 0, 0, false, {}},
    };
    for (const Case& c : cases) {
        TDropCapRecord rec;
        ASSERT_EQ(MakeDropCapRecord(c.position, c.lines, c.distance, c.height, rec), c.made) << c.name;
        // After a refusal nothing is promised about the contents of rec, so they are not examined.
        if (!c.made) continue;
        EXPECT_EQ(rec.Position, c.expected.Position) << c.name;
        EXPECT_EQ(rec.Lines, c.expected.Lines) << c.name;
        EXPECT_EQ(rec.Distance, c.expected.Distance) << c.name;
        EXPECT_EQ(rec.Height, c.expected.Height) << c.name;
        EXPECT_EQ(BrokenDropCapInvariant(rec), nullptr) << c.name;
    }
}

TEST(DropCapRecord, TheInvariantCheckNamesWhatIsBroken) {
    // A default record has to be valid by itself: the cases below start from one and break a
    // single rule.
    const TDropCapRecord good;
    EXPECT_EQ(BrokenDropCapInvariant(good), nullptr);
    struct Case {
        void (*breakIt)(TDropCapRecord&);
        const char* broken;
    };
    // Both ends of the line range are crossed, 0 and 11, and both ends of the distance range, -1
    // and one above the maximum. The height has a lower limit only.
    const Case cases[] = {
        {[](TDropCapRecord& r) { r.Position = dpNone; }, "TDropCapRecord: Position is dpDropped or dpInMargin"},
        {[](TDropCapRecord& r) { r.Lines = 0; }, "TDropCapRecord: kMinDropCapLines <= Lines <= kMaxDropCapLines"},
        {[](TDropCapRecord& r) { r.Lines = 11; }, "TDropCapRecord: kMinDropCapLines <= Lines <= kMaxDropCapLines"},
        {[](TDropCapRecord& r) { r.Distance = -1; }, "TDropCapRecord: 0 <= Distance <= kMaxDropCapDistance"},
        {[](TDropCapRecord& r) { r.Distance = kMaxDropCapDistance + 1; },
         "TDropCapRecord: 0 <= Distance <= kMaxDropCapDistance"},
        {[](TDropCapRecord& r) { r.Height = -1; }, "TDropCapRecord: Height >= 0"},
    };
    for (const Case& c : cases) {
        // A new record for each case, so that damage from the one before cannot be reported in its
        // place.
        TDropCapRecord rec;
        c.breakIt(rec);
        EXPECT_STREQ(BrokenDropCapInvariant(rec), c.broken);
    }
}

// The bytes a field keeps are the record's, little-endian in their fixed places: files and undo copy them whole.
TEST(DropCapRecord, AFieldKeepsTheEightBytesInTheirPlaces) {
    TField field;
    EXPECT_FALSE(HasDropCapRecord(&field));
    TDropCapRecord rec;
    // Each byte of the distance and the height has its own value, so a swapped or shifted byte
    // cannot go unnoticed.
    ASSERT_TRUE(MakeDropCapRecord(dpInMargin, 4, 0x0102, 0x03040506, rec));
    SetDropCapRecord(field, rec);
    ASSERT_TRUE(HasDropCapRecord(&field));
    // One byte of position, one of lines, two of distance and four of height, 1 + 1 + 2 + 4 = 8.
    // The lowest byte comes first: 0x0102 is stored as 02 01.
    const uint8_t expected[8] = {2, 4, 0x02, 0x01, 0x06, 0x05, 0x04, 0x03};
    // ASSERT, because the comparison after it reads eight bytes and must not run on a shorter
    // block.
    ASSERT_EQ(field.DropCapData->Length(), 8);
    EXPECT_EQ(std::memcmp(field.DropCapData->Data(), expected, 8), 0);
    const TDropCapRecord back = DropCapRecordOf(&field);
    EXPECT_EQ(back.Position, dpInMargin);
    EXPECT_EQ(back.Lines, 4);
    EXPECT_EQ(back.Distance, 0x0102);
    EXPECT_EQ(back.Height, 0x03040506);
}

// Data shorter than a record reads as the defaults for what it lacks, and is no whole record for a writer.
TEST(DropCapRecord, ShortDataReadsAsTheDefaultsForWhatItLacks) {
    TField field;
    field.DropCapData = std::make_unique<TMemory>();
    // Just the position and the lines. Both are read from the data, while distance and height take
    // their default of 0.
    const uint8_t two[2] = {dpInMargin, 5};
    field.DropCapData->SetData(two, 2);
    // A writer that copies all eight bytes asks this first; a partial record must answer false
    // although it can be read.
    EXPECT_FALSE(HasDropCapRecord(&field));
    const TDropCapRecord rec = DropCapRecordOf(&field);
    EXPECT_EQ(rec.Position, dpInMargin);
    EXPECT_EQ(rec.Lines, 5);
    EXPECT_EQ(rec.Distance, 0);
    EXPECT_EQ(rec.Height, 0);
    // A null field is allowed and reads as the full default, dropped over three lines, but it does
    // not count as having a record.
    const TDropCapRecord none = DropCapRecordOf(nullptr);
    EXPECT_EQ(none.Position, dpDropped);
    EXPECT_EQ(none.Lines, 3);
    EXPECT_FALSE(HasDropCapRecord(nullptr));
}
