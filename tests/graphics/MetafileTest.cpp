// TMetafile: enhanced and placeable Windows metafiles, sizes, sharing, recording and bad data.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "GraphicsTestSupport.h"
#include "foundation/runtime/Errors.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/GraphicsUnit.h"
#include "graphics/Metafile.h"
#include "graphics/MetafileCanvas.h"

namespace {

// The records of a Windows metafile that fills a rectangle.
TBytes WindowsMetafileRecords() {
    // A null name keeps the metafile in memory. Its records set a 100 by 100 window but name no
    // physical unit, so the loader has to work out a size for bare records.
    HDC dc = CreateMetaFileA(nullptr);
    SetWindowExtEx(dc, 100, 100, nullptr);
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
    RECT r = {0, 0, 100, 100};
    FillRect(dc, &r, brush);
    HMETAFILE mf = CloseMetaFile(dc);
    DeleteObject(brush);
    // The first call, without a buffer, only returns the byte count; the second one copies.
    const UINT size = GetMetaFileBitsEx(mf, 0, nullptr);
    TBytes bits(size);
    GetMetaFileBitsEx(mf, size, bits.data());
    DeleteMetaFile(mf);
    return bits;
}

// Puts a 22-byte placeable header before the records: key at 0, bounds at 6 to 13, units per inch
// at 14, checksum at 20. The bounds are signed and are cast only to be written as 16-bit words.
// Empty records give a header with nothing behind it, which the bad data test uses.
TBytes Placeable(int16_t left, int16_t top, int16_t right, int16_t bottom, uint16_t inch, const TBytes& records) {
    TByteWriter w;
    w.U32(kPlaceableMetafileKey).U16(0).U16(static_cast<uint16_t>(left)).U16(static_cast<uint16_t>(top))
        .U16(static_cast<uint16_t>(right)).U16(static_cast<uint16_t>(bottom)).U16(inch).U32(0);
    // The checksum is the XOR of the ten 16-bit words before it, so it has to be computed after
    // all other header fields are written.
    uint16_t sum = 0;
    for (size_t i = 0; i < 20; i += 2) sum ^= static_cast<uint16_t>(w.bytes[i] | (w.bytes[i + 1] << 8));
    w.U16(sum).Bytes(records);
    return w.bytes;
}

TBytes EnhancedMetafileBytes() {
    // The frame is in 0.01 mm: 2540 by 1270 is 25.4 by 12.7 mm, or 1 by 0.5 inch. The tests expect
    // exactly these numbers back as the frame size.
    const RECT frame = {0, 0, 2540, 1270};
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
    Rectangle(dc, 0, 0, 50, 25);
    HENHMETAFILE h = CloseEnhMetaFile(dc);
    const UINT size = GetEnhMetaFileBits(h, 0, nullptr);
    TBytes bits(size);
    GetEnhMetaFileBits(h, size, bits.data());
    DeleteEnhMetaFile(h);
    return bits;
}

void Load(TMetafile& m, const TBytes& bytes) {
    TBytesStream in(bytes);
    m.LoadFromStream(in);
}

// Reads a little-endian word; the caller makes sure that at + 1 is inside the data.
uint16_t U16At(const TBytes& b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

}  // namespace

TEST(Metafile, NewMetafileIsEmptyTransparentAndEnhanced) {
    TMetafile m;
    EXPECT_TRUE(m.GetEmpty());
    EXPECT_TRUE(m.GetTransparent());
    EXPECT_TRUE(m.SaveEnhanced());
    EXPECT_EQ(m.GetWidth(), 0);
    TMemoryStream out;
    // Saving an empty metafile writes nothing at all, not even a header.
    m.SaveToStream(out);
    EXPECT_EQ(out.Size(), 0);
}

TEST(Metafile, WindowsMetafileSizes) {
    const TBytes records = WindowsMetafileRecords();
    // Frame sizes are in 0.01 mm. 1440 units at 1440 per inch are one inch, so 2540; bounds of 10
    // to 1450 give the same, as only the difference counts. Bare records have no header, so they
    // fall back on 96 per inch, or on the hints: with hints of 2 to 1, the expected width 5292 is
    // twice the height 2646.
    struct {
        TBytes bytes;
        int32_t hintWidth, hintHeight;
        int width, height;
    } cases[] = {
        {Placeable(0, 0, 1440, 720, 1440, records), 0, 0, 2540, 1270},
        {Placeable(0, 0, 96, 48, 0, records), 0, 0, 2540, 1270},  // 0 units per inch count as 96
        {Placeable(10, 20, 1450, 740, 1440, records), 0, 0, 2540, 1270},
        {records, 0, 0, 2646, 2646},                              // MulDiv(2540, 100, 96) rounds
        {records, 1828800, 914400, 5292, 2646},                   // the document's 2 by 1 inches
    };
    for (const auto& c : cases) {
        gMetafileSizeHintWidth = c.hintWidth;
        gMetafileSizeHintHeight = c.hintHeight;
        TMetafile m;
        Load(m, c.bytes);
        // The hints are globals, so they are cleared right after the load to keep them from
        // leaking into the next case or another test.
        gMetafileSizeHintWidth = gMetafileSizeHintHeight = 0;
        EXPECT_FALSE(m.GetEmpty());
        EXPECT_FALSE(m.SaveEnhanced());
        EXPECT_EQ(m.GetFrameWidth(), c.width);
        EXPECT_EQ(m.GetFrameHeight(), c.height);
        // The width too is converted with the vertical resolution. At 96 pixels per inch, 2540
        // gives 96 pixels and 5292 gives 200.
        EXPECT_EQ(m.GetWidth(), MulDiv(c.width, ScreenPixelsPerInchY(), 2540));
    }
}

TEST(Metafile, SavingAWindowsMetafileWritesACheckedPlaceableHeaderInItsOwnUnits) {
    TMetafile m;
    Load(m, Placeable(0, 0, 1440, 720, 1440, WindowsMetafileRecords()));
    TMemoryStream out;
    m.SaveToStream(out);
    const TBytes saved = StreamBytes(out);
    // 22 bytes of placeable header and 18 of the metafile's own header; a file with records must
    // be longer. It also keeps the fixed offsets below inside the data.
    ASSERT_GT(saved.size(), 22u + 18u);
    uint32_t key;
    std::memcpy(&key, saved.data(), 4);
    EXPECT_EQ(key, kPlaceableMetafileKey);
    uint16_t sum = 0;
    for (size_t i = 0; i < 20; i += 2) sum ^= U16At(saved, i);
    EXPECT_EQ(U16At(saved, 20), sum);
    // The 1440 units per inch of the loaded file are kept, so the right and bottom bounds come
    // back as the 1440 and 720 it was made with.
    EXPECT_EQ(U16At(saved, 14), 1440);
    EXPECT_EQ(U16At(saved, 10), 1440);
    EXPECT_EQ(U16At(saved, 12), 720);
    // Read back, the size is the same.
    TMetafile back;
    Load(back, saved);
    EXPECT_EQ(back.GetFrameWidth(), 2540);
    EXPECT_EQ(back.GetFrameHeight(), 1270);
}

TEST(Metafile, SavingAnEnhancedMetafileWritesItsBitsUnchanged) {
    const TBytes emf = EnhancedMetafileBytes();
    TMetafile m;
    Load(m, emf);
    EXPECT_TRUE(m.SaveEnhanced());
    EXPECT_EQ(m.GetFrameWidth(), 2540);
    EXPECT_EQ(m.GetFrameHeight(), 1270);
    TMemoryStream out;
    m.SaveToStream(out);
    EXPECT_EQ(StreamBytes(out), emf);
    // The same picture saved as a Windows metafile reads back at its size.
    m.SetSaveEnhanced(false);
    TMemoryStream wmf;
    m.SaveToStream(wmf);
    TMetafile back;
    Load(back, StreamBytes(wmf));
    EXPECT_FALSE(back.SaveEnhanced());
    // Converting to a Windows metafile rounds the size to other units, so 0.3 mm of difference is
    // accepted, about one pixel at 96 per inch.
    EXPECT_NEAR(back.GetFrameWidth(), 2540, 30);
    EXPECT_NEAR(back.GetFrameHeight(), 1270, 30);
}

TEST(Metafile, ResizingOneOfTwoSharingMetafilesLeavesTheOther) {
    TMetafile a, b;
    Load(a, EnhancedMetafileBytes());
    b.Assign(&a);
    // Assign shares one image between both metafiles; the first change of size must give b its
    // own, or a would be resized with it.
    EXPECT_EQ(a.Image(), b.Image());
    b.SetFrameWidth(5000);
    EXPECT_NE(a.Image(), b.Image());
    EXPECT_EQ(a.GetFrameWidth(), 2540);
    EXPECT_EQ(b.GetFrameWidth(), 5000);
    EXPECT_FALSE(b.GetEmpty());

    // The same rule holds when the shared metafile is still empty.
    TMetafile c, d;
    d.Assign(&c);
    d.SetSize(30, 40);
    EXPECT_EQ(d.GetWidth(), 30);
    EXPECT_EQ(c.GetWidth(), 0);
}

TEST(Metafile, AssignNilEmpties) {
    TMetafile m;
    Load(m, Placeable(0, 0, 96, 96, 96, WindowsMetafileRecords()));
    int changes = 0;
    // Attached after the load, so that only the change made by Assign is counted.
    m.OnChange = [&](TObject*) { ++changes; };
    m.Assign(nullptr);
    EXPECT_TRUE(m.GetEmpty());
    // Loading the placeable file had turned this off; emptying the metafile brings back the
    // default.
    EXPECT_TRUE(m.SaveEnhanced());
    EXPECT_EQ(changes, 1);
}

TEST(Metafile, ACanvasRecordsIntoTheMetafile) {
    TMetafile m;
    m.SetSize(40, 20);
    EXPECT_EQ(m.GetWidth(), 40);
    {
        // The inner scope destroys the canvas, which ends the recording, before the metafile is
        // examined.
        TMetafileCanvas canvas(m);
        canvas.Brush().SetColor(0x0000FF);
        canvas.FillRect(TRect{0, 0, 40, 20});
    }
    ASSERT_FALSE(m.GetEmpty());
    // The frame is held in 0.01 mm, so going from pixels and back may be off by one.
    EXPECT_NEAR(m.GetWidth(), 40, 1);
    EXPECT_NEAR(m.GetHeight(), 20, 1);
    TBitmap target;
    MakeFilled(target, 40, 20, 0xFFFFFF);
    target.GetCanvas()->Draw(0, 0, &m);
    EXPECT_EQ(PixelOf(target, 10, 10), 0x0000FFu);

    // Releasing hands the handle to the caller: the metafile is empty afterwards, and the test has
    // to delete the handle itself.
    HENHMETAFILE handle = m.ReleaseHandle();
    ASSERT_TRUE(handle);
    EXPECT_TRUE(m.GetEmpty());
    EXPECT_TRUE(DeleteEnhMetaFile(handle));
}

TEST(Metafile, AdoptHandle) {
    const TBytes emf = EnhancedMetafileBytes();
    HENHMETAFILE handle = SetEnhMetaFileBits(static_cast<UINT>(emf.size()), emf.data());
    TMetafile m;
    m.AdoptHandle(handle);
    EXPECT_EQ(m.Handle(), handle);
    EXPECT_EQ(m.GetFrameWidth(), 2540);
    HPEN notAMetafile = CreatePen(PS_SOLID, 1, 0);
    // A valid GDI handle of the wrong kind is refused, and the metafile keeps the handle it had.
    // The refused pen still belongs to the test, which deletes it below.
    EXPECT_THROW(m.AdoptHandle(reinterpret_cast<HENHMETAFILE>(notAMetafile)), EAbort);
    EXPECT_EQ(m.Handle(), handle);
    DeleteObject(notAMetafile);
    m.AdoptHandle(nullptr);
    EXPECT_TRUE(m.GetEmpty());
}

TEST(Metafile, EnhancedStreamDetectionKeepsThePosition) {
    const TBytes emf = EnhancedMetafileBytes();
    TBytesStream in(emf);
    EXPECT_TRUE(IsEnhancedMetafileStream(in));
    EXPECT_EQ(in.CurrentPosition(), 0);
    TBytesStream wmf(WindowsMetafileRecords());
    EXPECT_FALSE(IsEnhancedMetafileStream(wmf));
    // The first 100 bytes of a real enhanced metafile are too few to be recognised as one.
    TBytesStream small(TBytes(emf.begin(), emf.begin() + 100));
    EXPECT_FALSE(IsEnhancedMetafileStream(small));
}

namespace {

// Takes the bytes by value, so the caller's array stays intact for the next case. At least four
// bytes must follow the offset.
TBytes WithU32(TBytes b, size_t at, uint32_t v) {
    std::memcpy(&b[at], &v, 4);
    return b;
}

// The record after the header (whose length is at offset 4) claims length 0.
TBytes SecondRecordOfLengthZero(const TBytes& emf) {
    uint32_t headerLength;
    std::memcpy(&headerLength, &emf[4], 4);
    // A record starts with its type, then its length 4 bytes later. With a header of 108 bytes,
    // the zero goes to offset 112.
    return WithU32(emf, headerLength + 4, 0);
}

}  // namespace

TEST(Metafile, BadDataAbortsAndLeavesTheMetafileEmpty) {
    const TBytes emf = EnhancedMetafileBytes();
    const TBytes wmf = WindowsMetafileRecords();
    // Each entry breaks one field of a valid file. Offset 48 of an enhanced metafile holds its
    // total size, and offset 18 of a Windows metafile the length of its first record. The value
    // 0x00090007 changes only the type, in the low word, and leaves the header size of 9 words as
    // it was.
    struct {
        const char* name;
        TBytes bytes;
    } corpus[] = {
        {"empty", {}},
        {"a few bytes", {1, 2, 3}},
        {"enhanced size beyond the data", WithU32(emf, 48, static_cast<uint32_t>(emf.size() + 1000))},
        {"enhanced, truncated", TBytes(emf.begin(), emf.end() - 8)},
        {"enhanced record of length 0", SecondRecordOfLengthZero(emf)},
        {"Windows metafile of wrong type", WithU32(wmf, 0, 0x00090007)},
        {"Windows metafile record past the end", WithU32(wmf, 18, 0x7FFFFFFF)},
        {"placeable header only", Placeable(0, 0, 10, 10, 96, {})},
    };
    for (const auto& c : corpus) {
        TMetafile m;
        // A good picture is loaded first, so that being empty afterwards shows that the failed
        // load cleared it.
        Load(m, Placeable(0, 0, 96, 96, 96, wmf));
        ASSERT_FALSE(m.GetEmpty());
        EXPECT_THROW(Load(m, c.bytes), EAbort) << c.name;
        EXPECT_TRUE(m.GetEmpty()) << c.name;
    }
}

// Cut at any byte, each kind of file aborts: the records no longer end where they must.
TEST(Metafile, EveryCutOfAFileAborts) {
    const struct {
        const char* name;
        TBytes bytes;
    } files[] = {
        {"enhanced", EnhancedMetafileBytes()},
        {"placeable", Placeable(0, 0, 96, 96, 96, WindowsMetafileRecords())},
        {"Windows", WindowsMetafileRecords()},
    };
    for (const auto& f : files) {
        // Stops one byte short of the full length, since the whole file is valid; n = 0 is the
        // empty file.
        for (size_t n = 0; n < f.bytes.size(); ++n) {
            TMetafile m;
            EXPECT_THROW(Load(m, TBytes(f.bytes.begin(), f.bytes.begin() + static_cast<std::ptrdiff_t>(n))), EAbort)
                << f.name << " cut at " << n;
            EXPECT_TRUE(m.GetEmpty()) << f.name << " cut at " << n;
        }
    }
}
