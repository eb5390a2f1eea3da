// The growable byte buffer and the format records written into it.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/TestFolder.h"
#include "foundation/runtime/Errors.h"
#include "foundation/FormatRec.h"
#include "foundation/runtime/Heap.h"
#include "foundation/runtime/Memory.h"

namespace {

// Copies only the used bytes, up to Length() and not Capacity(), so that one EXPECT_EQ checks size
// and content together. For an empty buffer Data() is null and both ends of the range are equal,
// which gives an empty vector.
std::vector<uint8_t> Bytes(const TMemory& m) {
    return std::vector<uint8_t>(m.Data(), m.Data() + m.Length());
}

}  // namespace

TEST(Memory, CapacityIsAPowerOfTwoOfAtLeast128) {
    TMemory m;
    m.AppendByte(1);
    EXPECT_EQ(m.Capacity(), 128);
    std::vector<uint8_t> more(128, 2);
    // 1 + 128 = 129 bytes, one more than the block holds, so the capacity goes to the next power
    // of two, 256.
    m.AppendBuffer(more.data(), 128);
    EXPECT_EQ(m.Length(), 129);
    EXPECT_EQ(m.Capacity(), 256);
    m.SetSize(10);
    EXPECT_EQ(m.Capacity(), 256);  // never shrinks while it holds data
    m.SetSize(0);
    EXPECT_EQ(m.Capacity(), 0);
    EXPECT_EQ(m.Data(), nullptr);
    // With its block given up at size 0, the buffer starts again from the minimum and not from the
    // 256 it had before.
    m.AppendByte(3);
    EXPECT_EQ(m.Capacity(), 128);
}

// Numbers go in low byte first: -2 is 0xFFFFFFFE and lands as FE FF FF FF. Strings are written as
// bare characters with neither a length nor a terminating zero, a wide character as two bytes.
TEST(Memory, AppendsAreLittleEndian) {
    TMemory m;
    m.AppendWord(0x1234);
    m.AppendInt(-2);
    m.AppendString("ab");
    m.AppendWideString(L"c");
    EXPECT_EQ(Bytes(m), (std::vector<uint8_t>{0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 'a', 'b', 'c', 0}));
}

TEST(Memory, InsertAndDeleteAtBothEnds) {
    TMemory m;
    m.SetString("bcd");
    m.Insert("a", 0, 1);
    // A position equal to Length() is valid and appends.
    m.Insert("e", m.Length(), 1);
    EXPECT_EQ(Bytes(m), (std::vector<uint8_t>{'a', 'b', 'c', 'd', 'e'}));
    // The tail goes first: two bytes from offset 3 remove 'd' and 'e', then one byte at offset 0
    // removes 'a'.
    m.Delete(3, 2);
    m.Delete(0, 1);
    EXPECT_EQ(Bytes(m), (std::vector<uint8_t>{'b', 'c'}));
}

TEST(Memory, AppendingAPartOfItselfSurvivesTheGrowth) {
    TMemory m;
    std::vector<uint8_t> data(128);
    for (int i = 0; i < 128; ++i) data[i] = static_cast<uint8_t>(i);
    m.SetData(data.data(), 128);  // full: the append must reallocate
    // The source lies inside the block that the growth replaces. Its bytes must be copied before
    // that block is released, or the append would read freed memory.
    m.AppendBuffer(m.Data() + 100, 28);
    ASSERT_EQ(m.Length(), 156);
    // data[i] was i, so the byte copied from offset 100 + i must hold 100 + i.
    for (int i = 0; i < 28; ++i) EXPECT_EQ(m.Data()[128 + i], 100 + i);
    // Here the source is the whole buffer. The amount to copy is the length before the append,
    // 156, giving 156 + 156 = 312.
    m.AppendMemory(m);
    EXPECT_EQ(m.Length(), 312);
}

TEST(Memory, AttachTakesOverABlock) {
    TMemory m;
    // Gives the buffer a block of its own first, so that Attach has one to replace.
    m.AppendByte(9);
    void* block = MemAlloc(5);
    std::memcpy(block, "hello", 5);
    // Ownership passes to the buffer here, so the test does not free the block itself. The
    // capacity becomes the attached size, 5, which need not be a power of two.
    m.Attach(block, 5);
    EXPECT_STREQ(m.BrokenInvariant(), nullptr);
    EXPECT_EQ(m.Length(), 5);
    EXPECT_EQ(m.Capacity(), 5);
    m.SetSize(3);  // still the attached block
    EXPECT_STREQ(m.BrokenInvariant(), nullptr);
    // Growing back within the capacity keeps the block. The two bytes cut off by SetSize(3) are
    // still in it, as the final "hello!" shows.
    m.SetSize(5);
    // Six bytes no longer fit in five, so the content moves to an ordinary block with the usual
    // minimum capacity of 128.
    m.AppendByte('!');
    EXPECT_STREQ(m.BrokenInvariant(), nullptr);
    EXPECT_EQ(m.Capacity(), 128);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(m.Data()), m.Length()), "hello!");
}

// An empty block is freed at once: a buffer without capacity holds no block.
TEST(Memory, AttachingAnEmptyBlockLeavesNoBlock) {
    // Taken before the buffer exists. The equal count at the end, with m still alive, shows that
    // both the block from AppendByte and the 16 attached bytes were freed.
    const int64_t before = HeapAllocatedBytes();
    TMemory m;
    m.AppendByte(1);
    m.Attach(MemAlloc(16), 0);
    EXPECT_STREQ(m.BrokenInvariant(), nullptr);
    EXPECT_EQ(m.Data(), nullptr);
    EXPECT_EQ(m.Capacity(), 0);
    EXPECT_EQ(HeapAllocatedBytes(), before);
}

// Every mutating operation in turn, each leaving the stated invariants whole.
TEST(Memory, MutationsKeepTheInvariants) {
    const uint8_t bytes[300] = {1, 2, 3};
    // The lambdas capture nothing, which lets them convert to plain function pointers; the buffer
    // and the source bytes come in as arguments.
    struct Step {
        const char* name;
        void (*run)(TMemory& m, const uint8_t* bytes);
    } steps[] = {
        {"AppendByte", [](TMemory& m, const uint8_t*) { m.AppendByte(7); }},
        {"AppendBuffer 300", [](TMemory& m, const uint8_t* b) { m.AppendBuffer(b, 300); }},
        {"AppendMemory self", [](TMemory& m, const uint8_t*) { m.AppendMemory(m); }},
        {"Insert", [](TMemory& m, const uint8_t* b) { m.Insert(b, m.Length() / 2, 40); }},
        {"Delete", [](TMemory& m, const uint8_t*) { m.Delete(1, m.Length() - 2); }},
        {"SetSize 1000", [](TMemory& m, const uint8_t*) { m.SetSize(1000); }},
        {"SetData self", [](TMemory& m, const uint8_t*) { m.SetData(m.Data(), 10); }},
        {"Assign",
         [](TMemory& m, const uint8_t* b) {
             // This source is destroyed when the step returns, before the loop checks m. Its 129
             // bytes are just past the minimum capacity.
             TMemory other;
             other.AppendBuffer(b, 129);
             m.Assign(other);
         }},
        {"SetWideString", [](TMemory& m, const uint8_t*) { m.SetWideString(L"abc"); }},
        {"Attach", [](TMemory& m, const uint8_t*) { m.Attach(MemAlloc(3), 3); }},
        {"AppendInt past the attached block", [](TMemory& m, const uint8_t*) { m.AppendInt(5); }},
        {"Clear", [](TMemory& m, const uint8_t*) { m.Clear(); }},
        {"SetString", [](TMemory& m, const uint8_t*) { m.SetString("xyz"); }},
    };
    // One buffer goes through the whole table, so the order of the steps matters. The length runs
    // 1, 301, 602, 642 and then 2, since Delete(1, 640) leaves just the first and last byte;
    // Delete needs at least two bytes to be there.
    TMemory m;
    for (const Step& step : steps) {
        step.run(m, bytes);
        EXPECT_STREQ(m.BrokenInvariant(), nullptr) << step.name;
    }
}

// Writes the private fields directly and leaves the block alone, which makes states that the
// buffer's own methods should not produce.
template <>
struct TInvariantProbe<TMemory> {
    static void Set(TMemory& m, int32_t length, int32_t capacity) {
        m.length_ = length;
        m.capacity_ = capacity;
    }
    static void SetAttached(TMemory& m, bool on) { m.attached_ = on; }
};

// Each invariant broken by hand is reported; put back, the buffer is sound again.
TEST(Memory, TheInvariantCheckReportsWhatIsBroken) {
    TMemory m;
    m.SetSize(100);  // 128 bytes
    // The real block stays in place for every row, so 0/0 is wrong because a block exists without
    // capacity. A capacity of 200 is accepted only while attached_ is set. The last row puts back
    // the true 100/128, so that m is destroyed with fields that match its block.
    struct Case {
        int32_t length, capacity;
        bool attached;
        const char* expected;
    } cases[] = {
        {129, 128, false, "TMemory: 0 <= length_ <= capacity_"},
        {-1, 128, false, "TMemory: 0 <= length_ <= capacity_"},
        {0, 0, false, "TMemory: capacity_ == 0 <=> no block"},
        {100, 200, false, "TMemory: capacity_ is 0 or (but while attached_) a power of two >= 128"},
        {100, 200, true, nullptr},
        {100, 128, false, nullptr},
    };
    for (const Case& c : cases) {
        TInvariantProbe<TMemory>::Set(m, c.length, c.capacity);
        TInvariantProbe<TMemory>::SetAttached(m, c.attached);
        const char* broken = m.BrokenInvariant();
        EXPECT_STREQ(broken ? broken : "none", c.expected ? c.expected : "none") << c.length << "/" << c.capacity;
    }
}

TEST(Memory, FileRoundTripAndMissingFile) {
    TestFolder dir;
    TMemory m;
    // The explicit length keeps the zero byte in the string; a bare literal would end at "a".
    m.SetString(std::string("a\0b", 3));
    m.SaveToFile(dir.Path("m.bin"));
    TMemory back;
    back.LoadFromFile(dir.Path("m.bin"));
    EXPECT_EQ(Bytes(back), Bytes(m));
    // The failed load must raise before it touches the old content.
    EXPECT_THROW(back.LoadFromFile(dir.Path("none.bin")), EAbort);
    EXPECT_EQ(back.Length(), 3);  // kept what it had
}

TEST(FormatRecords, AppendAndInsertWriteSevenBytes) {
    TMemory m;
    AppendFormatRecord(m, 5, 1000);
    // A record is a zero byte, the id, the value in four bytes with the low one first, and a
    // closing 1: 1000 is 0x3E8, hence E8 03 00 00.
    EXPECT_EQ(Bytes(m), (std::vector<uint8_t>{0x00, 0x05, 0xE8, 0x03, 0x00, 0x00, 0x01}));
    m.SetString("xy");
    // The position comes before the id and value here; offset 1 puts the record between 'x' and
    // 'y'.
    InsertFormatRecord(m, 1, 2, -1);
    EXPECT_EQ(Bytes(m), (std::vector<uint8_t>{'x', 0x00, 0x02, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 'y'}));
}

TEST(FormatRecords, CharFormatIsAlways23Records) {
    TCharFormatRec cf;
    // Undefined properties are written too, which keeps the block at 23 * 7 = 161 bytes whatever
    // is set.
    for (int i = 0; i < kCharPropCount; ++i) cf[i] = kUndefined;
    cf[cpSize] = 24;
    TMemory m;
    AppendCharFormatRecords(m, cf);
    ASSERT_EQ(m.Length(), 161);
    TFormatRec rec;
    // Records stand in property order, so property n starts at 7 * n. memcpy is used because such
    // an offset need not be aligned.
    std::memcpy(&rec, m.Data() + 7 * cpSize, 7);
    EXPECT_EQ(rec.id, cpSize);
    EXPECT_EQ(rec.value, 24);
    std::memcpy(&rec, m.Data() + 7 * cpLanguage, 7);
    EXPECT_EQ(rec.id, cpLanguage);
    EXPECT_EQ(rec.value, kUndefined);
}

TEST(FormatRecords, ParFormatBlockIsTaggedAnd42Bytes) {
    TParFormatRec pf{};
    pf.AutoList = 0x11223344;
    TMemory m;
    AppendParFormatBlock(m, pf);
    // Two tag bytes and then the 40-byte packed record.
    ASSERT_EQ(m.Length(), 42);
    EXPECT_EQ(m.Data()[0], 0x1D);
    EXPECT_EQ(m.Data()[1], 0x1E);
    EXPECT_EQ(m.Data()[2 + 27], 0x44);  // packed: the list handle at offset 27
}

TEST(FormatRecords, ParPropsByIndexAreSignedWithPerWidthMarkers) {
    TParFormatRec pf{};
    // A value is cut to the width of its property and read back with its sign: 300 is 0x12C, its
    // low byte 0x2C is 44, and 40000 in 16 bits is -25536.
    struct Case {
        int prop;
        int32_t stored, read;
    } cases[] = {
        {5, 0xFF, -1},                 // byte holding 0xFF
        {5, 300, 44},                  // 300 mod 256
        {0, 0xFFFF, -1},               // 16-bit
        {17, 40000, 40000 - 65536},    // unaligned 16-bit at offset 25
        {18, 0x7FFFFFFF, 0x7FFFFFFF},  // 32-bit at offset 27
        {23, -5, -5},
    };
    for (const Case& c : cases) {
        SetParProp(pf, c.prop, c.stored);
        EXPECT_EQ(GetParProp(pf, c.prop), c.read) << c.prop;
        // A stored -1 is an ordinary value and must not be taken for the undefined marker.
        EXPECT_FALSE(IsParPropUndefined(pf, c.prop));
    }
    for (int i = 0; i < kParPropCount; ++i) {
        // kUndefined is stored as a marker that fits the width of the property, and is turned back
        // into kUndefined on reading.
        SetParProp(pf, i, kUndefined);
        EXPECT_TRUE(IsParPropUndefined(pf, i)) << i;
        EXPECT_EQ(GetParProp(pf, i), kUndefined) << i;
    }
    reinterpret_cast<uint8_t*>(&pf)[10] = 0x80;  // a byte property's marker
    EXPECT_EQ(GetParProp(pf, 5), kUndefined);
    TParFormatRec other{};
    SetParProp(other, 22, 7);
    // The target comes first. Property 22 of pf was left undefined by the loop, so the 7 can only
    // come from other.
    CopyParProp(pf, 22, other);
    EXPECT_EQ(pf.BorderSet, 7);
}

TEST(FormatRecords, FormatClipboardKeepsOneBufferAndDropsStructuralProps) {
    TParFormatRec pf{};
    pf.StyleIndex = 3;
    pf.LeftIndent = 720;
    FillFormatClipboard(pf, "first");
    TParFormatClipboardRec& clip = ParFormatClipboard();
    TMemory* buffer = clip.charChanges;
    ASSERT_NE(buffer, nullptr);
    // Leaves something in the buffer that the second fill has to drop.
    AppendFormatRecord(*buffer, 2, 1);
    FillFormatClipboard(pf, "second");
    // A refill empties the existing buffer and does not allocate another, so pointers to it stay
    // valid.
    EXPECT_EQ(clip.charChanges, buffer);
    EXPECT_EQ(buffer->Length(), 0);
    EXPECT_EQ(clip.filled, 1);
    EXPECT_EQ(clip.caption, "second");
    EXPECT_EQ(clip.parFormat.LeftIndent, 720);
    for (int i : {15, 16, 18, 19, 20, 21}) EXPECT_TRUE(IsParPropUndefined(clip.parFormat, i)) << i;
}
