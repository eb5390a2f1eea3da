// The zlib stream adapters, the whole-block conversions and the CRC-32.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "foundation/streams/BlockStream.h"
#include "foundation/zip/Compression.h"
#include "foundation/zip/Crc32.h"
#include "foundation/runtime/Errors.h"
#include "foundation/streams/Stream.h"

namespace {

// Builds the same bytes for the same n on each call, because the generator starts at a fixed value
// and the unsigned arithmetic wraps modulo 2^32. A shorter result is a prefix of a longer one, as
// only the last word is cut. The eight words repeat, so the text compresses well.
std::string TextData(size_t n) {
    static const char* const kWords[] = {"the ", "quick ", "brown ", "fox ", "jumps ", "over ", "lazy ", "dogs. "};
    std::string s;
    uint32_t x = 7;
    while (s.size() < n) {
        x = x * 1103515245 + 12345;
        // The word comes from bits 16 to 18, since the low bits of a generator modulo a power of
        // two repeat after a few steps.
        s += kWords[(x >> 16) % 8];
    }
    s.resize(n);
    return s;
}

// Takes the top byte of each generator state, which gives bytes that deflate can hardly shrink.
// The seed alone decides the content, so a test can rely on the same data in each run.
std::string RandomData(size_t n, uint32_t seed = 99) {
    std::string s(n, '\0');
    for (char& c : s) {
        seed = seed * 1664525 + 1013904223;
        c = static_cast<char>(seed >> 24);
    }
    return s;
}

// Copies the whole buffer from its start, whatever the stream's position is. The length is
// explicit, so zero bytes inside the data are kept.
std::string StreamBytes(const TMemoryStream& m) {
    return std::string(static_cast<const char*>(m.Memory()), static_cast<size_t>(m.Size()));
}

// StreamBytes copies the bytes within the same expression, while the result of DeflateToStream
// still exists.
std::string Deflate(const std::string& s) {
    return StreamBytes(*DeflateToStream(s.data(), s.size()));
}

// zlib's own deflate with chosen settings, as the reference the adapter must equal.
std::string ReferenceDeflate(const std::string& s, int level, int windowBits, int memLevel) {
    // The zeroed structure makes zlib use its default allocators; deflateInit2 reads those fields,
    // so they must be set before it.
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, windowBits, memLevel, Z_DEFAULT_STRATEGY), Z_OK);
    // The bound depends on the window and memory level, so it is asked for after deflateInit2.
    // With that much room a single deflate call with Z_FINISH must reach Z_STREAM_END.
    std::string out(deflateBound(&z, static_cast<uLong>(s.size())), '\0');
    // zlib declares next_in without const but does not write through it, so the cast leaves the
    // caller's string unchanged.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(s.data()));
    z.avail_in = static_cast<uInt>(s.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    // Cuts the buffer from the bound down to the bytes really produced; without this the
    // comparisons would see trailing zeros.
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Reads a decompression stream to its end in pieces of a given size; -1 marks a failed read.
std::string ReadAll(TZDecompressionStream& z, int piece, bool* failed = nullptr) {
    // Bytes read before a failure are still returned. The flag is only ever set to true here, so
    // the caller has to start it at false and reset it before reading another stream.
    std::string out;
    std::vector<char> buf(piece);
    for (;;) {
        const int32_t n = z.Read(buf.data(), piece);
        if (n < 0) {
            if (failed) *failed = true;
            break;
        }
        if (n == 0) break;
        out.append(buf.data(), n);
    }
    return out;
}

}  // namespace

TEST(Crc32, TableAndKnownValues) {
    // These are entries of the table for the reflected polynomial 0xEDB88320. Entry 128 is the
    // polynomial itself: 0x80 shifted right seven times gives 1, and the eighth step shifts that
    // out and xors the polynomial in.
    const uint32_t* table = EnsureCrc32Table();
    EXPECT_EQ(table[0], 0u);
    EXPECT_EQ(table[1], 0x77073096u);
    EXPECT_EQ(table[128], 0xEDB88320u);
    EXPECT_EQ(table[255], 0x2D02EF8Du);
    EXPECT_EQ(EnsureCrc32Table(), table);  // built once

    struct Case {
        std::string data;
        uint32_t crc;
    } cases[] = {
        {"", 0},
        {"a", 0xE8B7BE43},
        {"123456789", 0xCBF43926},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339},
    };
    // The start value is 0 and the result is the finished CRC, so the complementing before and
    // after happens inside UpdateCrc32. Empty data must leave the 0 as it is.
    for (const Case& c : cases) EXPECT_EQ(UpdateCrc32(0, c.data.data(), c.data.size()), c.crc) << c.data;
}

TEST(Crc32, PiecesEqualTheWholeAndMatchZlib) {
    const std::string data = RandomData(100000);
    const uint32_t whole = UpdateCrc32(0, data.data(), data.size());
    EXPECT_EQ(whole, crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
    // The first and last splits make one of the two pieces empty, so an update with length 0 must
    // return the CRC passed in. The others cut next to the ends and around block-sized positions.
    for (size_t split : {size_t(0), size_t(1), size_t(4095), size_t(65536), data.size() - 1, data.size()}) {
        uint32_t crc = UpdateCrc32(0, data.data(), split);
        crc = UpdateCrc32(crc, data.data() + split, data.size() - split);
        EXPECT_EQ(crc, whole) << split;
    }
    uint32_t crc = 0;  // many uneven pieces
    // The advance uses the old step before the next one is computed, so the pieces are 1, 4, 13,
    // 40, 121 bytes and so on, up to 9973. The minimum trims the last piece to the bytes left.
    for (size_t at = 0, step = 1; at < data.size(); at += step, step = step * 3 % 9973 + 1)
        crc = UpdateCrc32(crc, data.data() + at, std::min(step, data.size() - at));
    EXPECT_EQ(crc, whole);
}

TEST(Compression, EmptyBlockIsTheSmallestCompleteStream) {
    const std::string z = Deflate("");
    // The length 8 is given because the literal holds zero bytes, at which a plain conversion
    // would stop.
    EXPECT_EQ(z, std::string("\x78\xDA\x03\x00\x00\x00\x00\x01", 8));  // header, empty final block, Adler-32 1
    EXPECT_EQ(InflateToStream(z.data(), z.size())->Size(), 0);
}

// Level 9, a 15-bit window with header, memory level 9: the output equals zlib's with exactly those
// settings, and differs from memory level 8 on input large enough to show it.
TEST(Compression, DeflateUsesLevel9Window15MemoryLevel9) {
    // zlib closes a block when its symbol buffer is full, and that buffer holds 32768 symbols at
    // memory level 9 but 16384 at level 8. These 550000 bytes fill it several times, so the two
    // settings cut blocks at different places.
    const std::string data = TextData(300000) + RandomData(50000) + TextData(200000);
    const std::string ours = Deflate(data);
    EXPECT_EQ(ours, ReferenceDeflate(data, 9, 15, 9));
    EXPECT_NE(ours, ReferenceDeflate(data, 9, 15, 8));
    // Level 6 already differs in the second header byte, 0x9C against 0xDA.
    EXPECT_NE(ours, ReferenceDeflate(data, 6, 15, 9));
}

TEST(Compression, RoundTripsThroughTheStreams) {
    // The sizes 65535, 65536 and 65537 lie on both sides of a 64 KiB boundary, where an adapter
    // working in buffers could lose or repeat a byte. The random data covers output that is no
    // smaller than its input.
    const std::string cases[] = {"x", TextData(65535), TextData(65536), TextData(65537), RandomData(200000),
                                 TextData(1 << 20) + RandomData(70000)};
    for (const std::string& data : cases) {
        const std::string z = Deflate(data);
        auto back = InflateToStream(z.data(), z.size());
        EXPECT_EQ(StreamBytes(*back), data) << data.size();
        EXPECT_EQ(back->Position(), back->Size());  // left at its end

        // Through the adapter with odd piece sizes, in both directions.
        TMemoryStream target;
        {
            // The inner scope matters: Finish is not called here, so the end of the compressed
            // data reaches the target only when the destructor runs. The target is complete after
            // the closing brace.
            TZCompressionStream c(target);
            // The steps run 1, 8, 57, 400, 2801, 19608, 67256, so small and large writes mix. Each
            // write must report that it took the whole piece.
            for (size_t at = 0, step = 1; at < data.size(); at += step, step = step * 7 % 70001 + 1)
                EXPECT_EQ(c.Write(data.data() + at, static_cast<int32_t>(std::min(step, data.size() - at))),
                          static_cast<int32_t>(std::min(step, data.size() - at)));
        }
        // The sizes of the writes must not show in the output: z came from one call with the whole
        // data.
        EXPECT_EQ(StreamBytes(target), z);
        TBlockStream source(z.data(), static_cast<int64_t>(z.size()));
        TZDecompressionStream d(source);
        bool failed = false;
        EXPECT_EQ(ReadAll(d, 1000, &failed), data);
        EXPECT_FALSE(failed);
        EXPECT_TRUE(d.Finished());
    }
}

TEST(Compression, PositionOfACompressionStreamIsTheCountWritten) {
    TMemoryStream target;
    TZCompressionStream c(target);
    EXPECT_EQ(c.CurrentPosition(), 0);
    const std::string data = TextData(100000);
    c.Write(data.data(), 70000);
    // Seek on a compression stream moves nothing. Whatever the offset and origin, it answers with
    // the number of uncompressed bytes written so far, here 70000 and later 100000.
    EXPECT_EQ(c.Seek(0, TStream::soBeginning), 70000);
    EXPECT_EQ(c.Seek(-5, TStream::soEnd), 70000);
    c.Write(data.data() + 70000, 30000);
    EXPECT_EQ(c.Seek(123, TStream::soCurrent), 100000);
    char buf[4];
    // Reading from a compression stream gives 0 bytes and not the -1 of a failed read.
    EXPECT_EQ(c.Read(buf, 4), 0);
}

TEST(Compression, NonZlibCorruptAndTruncatedInputInflateToAnEmptyStream) {
    const std::string data = TextData(100000);
    const std::string z = Deflate(data);
    std::string badAdler = z;
    // The last byte belongs to the Adler-32 trailer, so the data inflates completely and just the
    // final checksum comparison can reject it.
    badAdler.back() ^= 1;
    std::string badBody = z;
    // This flips bits within the deflate data, which must surface either as invalid codes or as a
    // wrong checksum.
    badBody[z.size() / 2] ^= 0x55;
    // Strings with zero bytes get an explicit length. In the last case 0x78BB is 30907, or 31
    // times 997, so the header check passes; bit 5 of 0xBB then asks for a dictionary that nobody
    // supplies.
    const std::string cases[] = {
        "plain text, no zlib header",
        std::string("\x78", 1),
        z.substr(0, z.size() - 1),  // the checksum cut short
        z.substr(0, z.size() / 2),
        badAdler,
        badBody,
        std::string("\x78\xDA\x03\x00", 4) + "junk",  // the end of the data without its checksum
        std::string("\x78\xBB\x00\x00\x00\x01", 6),   // asks for a preset dictionary
    };
    // The result is a stream in each case, never null, and its size of 0 is the sign of failure.
    // Bytes inflated before the fault was met must not remain in it.
    for (const std::string& c : cases) EXPECT_EQ(InflateToStream(c.data(), c.size())->Size(), 0) << c.size();
}

// The -1 of a corrupt stream comes at once; that of a stream cut short after the bytes it made.
TEST(Compression, ReadReportsCorruptAndTruncatedData) {
    const std::string data = TextData(200000);
    const std::string z = Deflate(data);
    // Three quarters of the data keep the header and whole blocks but lose the end mark and the
    // checksum.
    const std::string cut = z.substr(0, z.size() * 3 / 4);
    TBlockStream source(cut.data(), static_cast<int64_t>(cut.size()));
    TZDecompressionStream d(source);
    bool failed = false;
    const std::string got = ReadAll(d, 4096, &failed);
    EXPECT_TRUE(failed);
    EXPECT_TRUE(d.Failed());
    EXPECT_GT(got.size(), 0u);
    // What was delivered before the failure must be a true prefix of the original.
    EXPECT_EQ(got, data.substr(0, got.size()));
    char b;
    EXPECT_EQ(d.Read(&b, 1), -1);  // stays failed

    std::string corrupt = z;
    // The zlib header takes two bytes, so byte 10 lies near the start of the first deflate block.
    corrupt[10] ^= 0xFF;
    TBlockStream source2(corrupt.data(), static_cast<int64_t>(corrupt.size()));
    TZDecompressionStream d2(source2);
    failed = false;
    // The piece is larger than the 200000 bytes of data, so one call could have returned them all.
    // Only the failure flag counts here.
    ReadAll(d2, 1 << 20, &failed);
    EXPECT_TRUE(failed);
}

TEST(Compression, ReadLimitStopsExactlyAtTheEndOfTheCompressedData) {
    const std::string data = TextData(150000);
    const std::string z = Deflate(data);
    // A second zlib stream follows directly, so a reader that went too far would find plausible
    // data and not an error.
    const std::string before = "HEAD", after = Deflate("second stream") + "trailing bytes";
    const std::string file = before + z + after;
    TBlockStream source(file.data(), static_cast<int64_t>(file.size()));
    // The stream begins where the source stands when decompression starts, so the source is moved
    // past HEAD first.
    source.MoveTo(static_cast<int64_t>(before.size()));
    TZDecompressionStream d(source);
    d.SetReadLimit(static_cast<int64_t>(z.size()));
    bool failed = false;
    EXPECT_EQ(ReadAll(d, 7777, &failed), data);
    EXPECT_FALSE(failed);
    EXPECT_EQ(d.CompressedBytesRead(), static_cast<int64_t>(z.size()));
    // The source must stand at 4 plus the length of z, so that another reader can carry on from
    // there.
    EXPECT_EQ(source.Position(), static_cast<int64_t>(before.size() + z.size()));

    // A limit short of the data is a truncated stream.
    TBlockStream source2(file.data(), static_cast<int64_t>(file.size()));
    source2.MoveTo(static_cast<int64_t>(before.size()));
    TZDecompressionStream d2(source2);
    // Ten bytes less removes the 4 of the checksum and the last 6 of the deflate data.
    d2.SetReadLimit(static_cast<int64_t>(z.size()) - 10);
    failed = false;
    ReadAll(d2, 7777, &failed);
    EXPECT_TRUE(failed);
    // Even when the read fails, nothing beyond the limit may be taken from the source.
    EXPECT_LE(source2.Position(), static_cast<int64_t>(before.size() + z.size()) - 10);
}

// Bytes after the end of the data inside the limit: the read returns, and later reads give 0.
TEST(Compression, DataAfterTheEndMarkEndsTheStream) {
    const std::string data = TextData(1000);
    const std::string file = Deflate(data) + std::string(5000, 'x');
    TBlockStream source(file.data(), static_cast<int64_t>(file.size()));
    TZDecompressionStream d(source);
    std::string buf(4000, '\0');
    // No read limit is set, so the end mark in the data has to stop the stream. A request for 4000
    // bytes returns the 1000 that exist.
    EXPECT_EQ(d.Read(buf.data(), 4000), 1000);
    EXPECT_EQ(buf.substr(0, 1000), data);
    EXPECT_EQ(d.Read(buf.data(), 4000), 0);
    EXPECT_TRUE(d.Finished());
}

TEST(Compression, SeekSkipsForwardAndRewindsToWhereTheSourceStood) {
    const std::string data = TextData(50000);
    const std::string file = "prefix" + Deflate(data);
    TBlockStream source(file.data(), static_cast<int64_t>(file.size()));
    // Six is the length of the prefix, and also the place to which the later rewind must return.
    source.MoveTo(6);
    TZDecompressionStream d(source);
    // Skipping forward means inflating the bytes and dropping them, so the next read delivers byte
    // 10000.
    EXPECT_EQ(d.Seek(10000, TStream::soCurrent), 10000);
    char buf[10];
    d.ReadBuffer(buf, 10);
    EXPECT_EQ(std::string(buf, 10), data.substr(10000, 10));
    // The position is 10010 after the ten bytes read, so 9990 more are skipped.
    EXPECT_EQ(d.Seek(20000, TStream::soBeginning), 20000);  // forward from the beginning: the difference
    EXPECT_EQ(d.Seek(5, TStream::soBeginning), 20000);      // backwards does not move
    EXPECT_EQ(d.Seek(0, TStream::soEnd), 20000);
    // Going back to 0 restarts the inflation at source position 6, not at the start of the source.
    EXPECT_EQ(d.Seek(0, TStream::soBeginning), 0);
    d.ReadBuffer(buf, 10);
    EXPECT_EQ(std::string(buf, 10), data.substr(0, 10));
    // The position is 10, so the target would be 60010 in data of 50000 bytes. Running out of data
    // while skipping raises and does not return a shorter position.
    EXPECT_THROW(d.Seek(60000, TStream::soCurrent), EAbort);  // past the end
    char w = 0;
    EXPECT_EQ(d.Write(&w, 1), 0);
}

// Whatever else moved the target between writes, the compressed bytes land where they belong.
TEST(Compression, CompressionStreamPutsTheTargetBackWhereItLeftIt) {
    const std::string data = TextData(300000);
    TMemoryStream target;
    target.WriteBuffer("AB", 2);
    {
        TZCompressionStream c(target);
        c.Write(data.data(), 200000);
        // The stream must return to its own place in the target before it writes again, or the
        // compressed bytes would overwrite AB.
        target.MoveTo(0);
        c.Write(data.data() + 200000, 100000);
        // The target is moved once more before the destructor writes the rest, so finishing has to
        // put the position back as well.
        target.MoveTo(1);
    }
    const std::string all = StreamBytes(target);
    EXPECT_EQ(all.substr(0, 2), "AB");
    const std::string z = all.substr(2);
    EXPECT_EQ(StreamBytes(*InflateToStream(z.data(), z.size())), data);
}

TEST(Compression, FailedWriteRaisesFromFinishButNotFromTheDestructor) {
    const std::string data = RandomData(200000);
    char block[16];
    TBlockStream readOnly(block, sizeof block);  // every write fails
    {
        TZCompressionStream c(readOnly);
        // Random data does not shrink, so 200000 bytes overflow the compressor's buffers and Write
        // itself reaches the target. The destructor then runs at the closing brace and must
        // swallow the failure, since an exception leaving a destructor ends the program.
        EXPECT_THROW(c.Write(data.data(), static_cast<int32_t>(data.size())), EAbort);
    }
    TZCompressionStream c(readOnly);
    // A hundred bytes stay in the buffers, so this Write succeeds and the failure appears when
    // Finish flushes them.
    c.Write(data.data(), 100);
    EXPECT_THROW(c.Finish(), EAbort);
    EXPECT_NO_THROW(c.Finish());  // once only
}

TEST(Compression, RawDeflateFormat) {
    const std::string data = TextData(70000);
    // A negative window size makes zlib write bare deflate data, without the two header bytes and
    // the Adler-32 trailer.
    const std::string raw = ReferenceDeflate(data, 9, -15, 9);
    TBlockStream source(raw.data(), static_cast<int64_t>(raw.size()));
    TZDecompressionStream d(source, TZFormat::raw);
    d.SetReadLimit(static_cast<int64_t>(raw.size()));
    EXPECT_EQ(ReadAll(d, 65536), data);
    EXPECT_TRUE(d.Finished());
    // The same bytes are not zlib data.
    EXPECT_EQ(InflateToStream(raw.data(), raw.size())->Size(), 0);
}
