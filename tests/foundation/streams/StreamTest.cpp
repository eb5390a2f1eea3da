// File, memory and resource streams.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

#include "foundation/TestFolder.h"
#include "foundation/runtime/Errors.h"
#include "foundation/streams/Stream.h"

// Capacity grows to the next multiple of 8192 that holds the size: 1 byte takes 8192, and 8193
// bytes take 16384. Reset gives up both the size and the capacity.
TEST(MemoryStream, GrowsInStepsOf8192) {
    TMemoryStream m;
    char byte = 'x';
    m.Write(&byte, 1);
    EXPECT_EQ(m.Capacity(), 8192);
    std::string block(8192, 'y');
    m.Write(block.data(), static_cast<int32_t>(block.size()));
    EXPECT_EQ(m.Size(), 8193);
    EXPECT_EQ(m.Capacity(), 16384);
    m.Reset();
    EXPECT_EQ(m.Capacity(), 0);
    EXPECT_EQ(m.Size(), 0);
}

// Seek accepts a target before the start and keeps it, so Read and Write have to check the
// position themselves. Both answer 0 here, and the stored three bytes keep their size.
TEST(MemoryStream, NegativePositionsReadAndWriteNothing) {
    TMemoryStream m;
    m.Write("abc", 3);
    m.Seek(-5, TStream::soBeginning);
    char buf[4];
    EXPECT_EQ(m.Read(buf, 3), 0);
    EXPECT_EQ(m.Write("z", 1), 0);
    EXPECT_EQ(m.Size(), 3);
}

// Every case starts at position 80 of 100 bytes. Cutting to 50 pulls the position back to 50,
// cutting to 90 leaves it at 80, and cutting to 0 takes it to 0.
TEST(MemoryStream, ResizeClampsThePositionOnlyWhenItLiesBeyond) {
    struct Case {
        int64_t newSize, expectedPosition;
    } cases[] = {{50, 50}, {90, 80}, {0, 0}};
    for (const Case& c : cases) {
        TMemoryStream m;
        std::string data(100, 'a');
        m.Write(data.data(), 100);
        m.MoveTo(80);
        m.Resize(c.newSize);
        EXPECT_EQ(m.Size(), c.newSize);
        EXPECT_EQ(m.Position(), c.expectedPosition) << c.newSize;
    }
}

// From position 3 of 5 only two bytes are left, so a request for 8 returns 2 and the next one
// returns 0. The zeroed buffer supplies the terminator that the string comparison needs.
TEST(MemoryStream, ReadsAreCutAtTheEnd) {
    TMemoryStream m;
    m.Write("hello", 5);
    m.MoveTo(3);
    char buf[8] = {};
    EXPECT_EQ(m.Read(buf, 8), 2);
    EXPECT_STREQ(buf, "lo");
    EXPECT_EQ(m.Read(buf, 8), 0);
}

// Read reports a short count, while ReadBuffer raises unless it gets everything asked for: 4 of 3
// bytes fails, 3 of 3 passes. The last call stands at the end and still passes because it wants
// nothing.
TEST(Stream, ShortReadRaisesTheSilentAbort) {
    TMemoryStream m;
    m.Write("abc", 3);
    m.MoveTo(0);
    char buf[8];
    EXPECT_THROW(m.ReadBuffer(buf, 4), EAbort);
    m.MoveTo(0);
    EXPECT_NO_THROW(m.ReadBuffer(buf, 3));
    EXPECT_NO_THROW(m.ReadBuffer(buf, 0));  // nothing asked, nothing missing
}

TEST(Stream, CopyFromZeroCopiesTheWholeSourceFromItsBeginning) {
    TMemoryStream src, dst;
    std::string data(100000, '\0');
    // The low byte of i * 7 takes 256 different values before it repeats, so a block copied twice,
    // lost or shifted by a few bytes shows up in the comparison.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
    src.Write(data.data(), static_cast<int32_t>(data.size()));
    src.MoveTo(500);  // whatever the position
    EXPECT_EQ(dst.CopyFrom(src, 0), 100000);
    ASSERT_EQ(dst.Size(), 100000);
    EXPECT_EQ(std::memcmp(dst.Memory(), data.data(), data.size()), 0);
}

TEST(FileStream, WritesReadsAndSeeksAFile) {
    TestFolder dir;
    std::string path = dir.Path("f.bin");
    {
        TFileStream f(path, TFileStream::kCreate);
        f.WriteBuffer("0123456789", 10);
        // Resize cuts the ten digits to "012345", and the end of the scope closes the file before
        // it is opened again for reading.
        f.Resize(6);
    }
    TFileStream f(path, 0);
    EXPECT_EQ(f.TotalSize(), 6);
    f.MoveTo(2);
    char buf[4] = {};
    f.ReadBuffer(buf, 3);
    EXPECT_STREQ(buf, "234");
    // The read from 2 to 5 leaves one byte of the six, so three more cannot be had.
    EXPECT_THROW(f.ReadBuffer(buf, 3), EAbort);
}

TEST(FileStream, MissingFileRaisesTheSilentAbort) {
    TestFolder dir;
    EXPECT_THROW(TFileStream(dir.Path("missing.txt"), 0), EAbort);
}

// Positions past 4 GB must survive the round trip: files are not limited to 32-bit offsets.
TEST(FileStream, SeeksBeyond4GB) {
    TestFolder dir;
    TFileStream f(dir.Path("sparse.bin"), TFileStream::kCreate);
    // Bit 32 is set and the low half is 10, so an offset cut to 32 bits would come back as 10
    // instead of 4294967306.
    const int64_t beyond = (int64_t(1) << 32) + 10;
    EXPECT_EQ(f.Seek(beyond, TStream::soBeginning), beyond);
    EXPECT_EQ(f.Seek(5, TStream::soCurrent), beyond + 5);
}

// Each stream holds its handle until it is destroyed. The blocks therefore matter: the first
// reader must be gone before the exclusive open, which would otherwise fail because of it.
TEST(FileStream, SharingModesDecideWhetherASecondOpenSucceeds) {
    TestFolder dir;
    std::string path = dir.Path("shared.txt");
    { TFileStream(path, TFileStream::kCreate).WriteBuffer("x", 1); }
    {
        TFileStream reader(path, 0x40);  // others may read and write
        EXPECT_NO_THROW(TFileStream(path, 0x40));
    }
    {
        TFileStream exclusive(path, 0x10);  // no sharing
        EXPECT_THROW(TFileStream(path, 0x40), EAbort);
    }
}

TEST(ResourceStream, ReadsAResourceOfTheProgramAndIgnoresWrites) {
    TResourceStream r("TESTPAYLOAD", MAKEINTRESOURCEA(10));
    ASSERT_EQ(r.Size(), 17);
    char buf[17];
    r.ReadBuffer(buf, 17);
    EXPECT_EQ(std::string(buf, 16), "resource payload");
    EXPECT_EQ(r.Write("x", 1), 0);
    // A resource that does not exist gives an empty stream and raises nothing, unlike a missing
    // file.
    TResourceStream missing("NO_SUCH_RESOURCE", MAKEINTRESOURCEA(10));
    EXPECT_EQ(missing.Size(), 0);
}

// The table starts with a 4-byte count, and the first identifier follows directly after it.
// Reading both in this order relies on the stream moving its position on.
TEST(ResourceStream, TablesPackedAtBuildTimeAreInTheProgram) {
    TResourceStream r("TESTTABLE", "COMMANDHINTS");
    ASSERT_GT(r.Size(), 4);
    uint32_t n = 0;
    r.ReadBuffer(&n, 4);
    EXPECT_EQ(n, 4u);
    int32_t first = 0;
    r.ReadBuffer(&first, 4);
    EXPECT_EQ(first, -5);  // identifiers ascend as signed values
}

TEST(MemoryStream, ReservingLessThanTheSizeShortensTheStream) {
    TMemoryStream m;
    std::string data(20000, 'a');
    m.Write(data.data(), 20000);
    // The requested 100 is rounded up to one step of 8192 for the capacity, but the size is cut to
    // exactly 100, so the other 19900 bytes are lost to the stream.
    m.Reserve(100);
    EXPECT_EQ(m.Capacity(), 8192);
    EXPECT_EQ(m.Size(), 100);
}
