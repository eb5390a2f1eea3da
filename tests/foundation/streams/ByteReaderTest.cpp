// The bounded reader: values in both byte orders, reads at the cursor and at offsets, and the first fault with
// its position, whatever comes after it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "foundation/streams/ByteReader.h"

namespace {
const uint8_t kBytes[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};
}

TEST(ByteReader, ReadsBothByteOrdersAtTheCursorAndMovesPastThem) {
    TByteReader r(kBytes, sizeof kBytes);
    EXPECT_EQ(r.U8(), 0x01);
    EXPECT_EQ(r.U16(), 0x0302);
    EXPECT_EQ(r.U16BE(), 0x0405);
    EXPECT_EQ(r.Pos(), 5u);
    r.Seek(0);
    EXPECT_EQ(r.U32(), 0x04030201u);
    EXPECT_EQ(r.U32BE(), 0x05060708u);
    EXPECT_EQ(r.Remaining(), 0u);
    EXPECT_TRUE(r.Ok());
}

TEST(ByteReader, ReadsAtAnOffsetWithoutMovingTheCursor) {
    TByteReader r(kBytes, sizeof kBytes);
    r.Skip(3);
    EXPECT_EQ(r.U8At(7), 0x08);
    EXPECT_EQ(r.U16At(6), 0x0807);
    EXPECT_EQ(r.U16BEAt(0), 0x0102);
    EXPECT_EQ(r.U32At(4), 0x08070605u);
    EXPECT_EQ(r.U32BEAt(1), 0x02030405u);
    EXPECT_EQ(r.BytesAt(2, 6), kBytes + 2);
    EXPECT_EQ(r.Pos(), 3u);
    EXPECT_TRUE(r.Ok());
}

// Every read that does not fit: zero, a fault where it wanted to start, and the cursor where it was.
TEST(ByteReader, AReadThatDoesNotFitGivesZeroAndRecordsWhereItWanted) {
    struct Case {
        const char* name;
        size_t skip;                     // where the cursor stands first
        uint32_t (*read)(TByteReader&);  // the read that cannot fit
        size_t faultPos;
    };
    const Case cases[] = {
        {"U8 at the end", 8, [](TByteReader& r) -> uint32_t { return r.U8(); }, 8},
        {"U16 one short", 7, [](TByteReader& r) -> uint32_t { return r.U16(); }, 7},
        {"U32 three short", 5, [](TByteReader& r) -> uint32_t { return r.U32(); }, 5},
        {"U16BE one short", 7, [](TByteReader& r) -> uint32_t { return r.U16BE(); }, 7},
        {"U32BE one short", 5, [](TByteReader& r) -> uint32_t { return r.U32BE(); }, 5},
        {"Bytes too many", 2, [](TByteReader& r) -> uint32_t { return r.Bytes(7) ? 1 : 0; }, 2},
        {"U8At the end", 0, [](TByteReader& r) -> uint32_t { return r.U8At(8); }, 8},
        {"U16At one short", 0, [](TByteReader& r) -> uint32_t { return r.U16At(7); }, 7},
        {"U32At far beyond", 0, [](TByteReader& r) -> uint32_t { return r.U32At(SIZE_MAX - 1); }, SIZE_MAX - 1},
        {"U32BEAt one short", 0, [](TByteReader& r) -> uint32_t { return r.U32BEAt(5); }, 5},
        {"BytesAt wrapping", 1, [](TByteReader& r) -> uint32_t { return r.BytesAt(4, SIZE_MAX) ? 1 : 0; }, 4},
    };
    for (const Case& c : cases) {
        TByteReader r(kBytes, sizeof kBytes);
        r.Skip(c.skip);
        EXPECT_EQ(c.read(r), 0u) << c.name;
        EXPECT_FALSE(r.Ok()) << c.name;
        EXPECT_EQ(r.FaultPos(), c.faultPos) << c.name;
        EXPECT_EQ(r.Pos(), c.skip) << c.name;
    }
}

TEST(ByteReader, TheFirstFaultStandsAndReadsAtTheCursorGiveZerosAfterIt) {
    TByteReader r(kBytes, sizeof kBytes);
    r.Skip(2);
    r.Skip(7);  // beyond the end
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.FaultPos(), 2u);
    EXPECT_EQ(r.U8(), 0);
    EXPECT_EQ(r.U16BE(), 0);
    EXPECT_EQ(r.Bytes(1), nullptr);
    r.Seek(0);
    EXPECT_EQ(r.Pos(), 2u);
    EXPECT_EQ(r.U32At(8), 0u);
    EXPECT_EQ(r.FaultPos(), 2u);
    // A read at an offset stands on its own: what fits is still read.
    EXPECT_EQ(r.U16At(0), 0x0201);
}

TEST(ByteReader, TheEndIsAPlaceToStandButNotToRead) {
    TByteReader r(kBytes, sizeof kBytes);
    r.Seek(8);
    EXPECT_TRUE(r.Ok());
    EXPECT_TRUE(r.Fits(8, 0));
    EXPECT_FALSE(r.Fits(8, 1));
    EXPECT_FALSE(r.Fits(9, 0));
    r.Seek(9);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.FaultPos(), 8u);
}

TEST(ByteReader, NoDataReadsAsEmptyWhateverSizeIsClaimed) {
    TByteReader none(nullptr, 100);
    EXPECT_EQ(none.Size(), 0u);
    EXPECT_EQ(none.U8At(0), 0);
    EXPECT_FALSE(none.Ok());
    TByteReader empty;
    EXPECT_TRUE(empty.Ok());
    EXPECT_EQ(empty.Remaining(), 0u);
}
