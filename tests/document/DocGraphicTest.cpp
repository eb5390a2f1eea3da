// The picture holder: backing files and their removal, decoding untrusted bytes, the conversions, the colour
// count, the traced outline and painting.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "PictureTestSupport.h"
#include "document/colors/ColorManager.h"
#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/fonts/FontManager.h"
#include "document/fonts/SharedFont.h"
#include "document/shapes/DocGraphic.h"
#include "document/shapes/Shape.h"
#include "foundation/runtime/Errors.h"
#include "foundation/files/Files.h"
#include "foundation/settings/Options.h"
#include "foundation/Seam.h"
#include "foundation/files/TempFiles.h"
#include "graphics/ColorReduction.h"
#include "graphics/DrawUtils.h"

using namespace picturetest;

namespace {

// Follows a picture from its backing file through decoding to conversion, tracing and painting,
// mostly by way of a shape that owns the holder. Attaching stores the bytes without decoding them;
// loading decodes them and adds their size to a memory count shared by the whole process, and
// unloading gives that size back. Because the count, the options, the shared fonts and the last
// painted shape outlive a single test, the tests compare the count with an earlier reading and
// change settings through scopes that restore them.
std::string BaseName(const std::string& path) {
    return path.substr(path.find_last_of('\\') + 1);
}

// Pictures hidden (or shown) for a scope.
class THidePicturesScope {
public:
    // The old value is taken in the initialiser list, before the body overwrites the shared
    // option. Reading it in the body after the assignment would make the destructor restore the
    // wrong setting.
    explicit THidePicturesScope(bool hide) : old_(Options().hidePictures) { Options().hidePictures = hide; }
    // Restoring in the destructor also covers a test that leaves early through a failed ASSERT,
    // which would otherwise hide or show pictures for the tests that follow.
    ~THidePicturesScope() { Options().hidePictures = old_; }
    THidePicturesScope(const THidePicturesScope&) = delete;
    THidePicturesScope& operator=(const THidePicturesScope&) = delete;

private:
    bool old_;
};

}  // namespace

// ---------------------------------------------------------------- backing files

TEST(DocGraphic, BytesGetTheirOwnTemporaryFileThatGoesWithTheShape) {
    const TBytes png = PngBytesOf(*MakeBitmap(4, 3));
    std::string file;
    {
        auto shape = ShapeWithPicture(nullptr, pkPng, png);
        // The name is copied to a string outside the block, since the last check needs it after
        // the shape and its holder are gone.
        file = shape->Picture->GetFileName();
        ASSERT_TRUE(FileThere(file));
        EXPECT_EQ(BaseName(file).substr(0, 4), "~Vrq");
        EXPECT_EQ(ExtractFilePath(file), GetTempFolder());
        EXPECT_TRUE(shape->Picture->HasFile());
        EXPECT_TRUE(shape->Picture->IsUnloaded());  // attaching decodes nothing
    }
    EXPECT_FALSE(FileThere(file));
}

TEST(DocGraphic, AttachingAFileCopiesItUnlessTheCallerWroteItForThePicture) {
    const TBytes png = PngBytesOf(*MakeBitmap(2, 2));
    const std::string original = GetUniqueTempFileName(".png");
    {
        TDocGraphic writer(nullptr);
        // An empty name tells AttachFile to write the given bytes to a temporary file of its own.
        ASSERT_TRUE(writer.AttachFile(std::string(), png.data(), static_cast<int32_t>(png.size())));
        // The copy has to be made while the writer is alive, because its temporary file disappears
        // with it. FALSE lets CopyFileA overwrite a file that already has the target name.
        ASSERT_TRUE(CopyFileA(writer.GetFileName().c_str(), original.c_str(), FALSE));
    }
    {
        TDocGraphic copy(nullptr);
        ASSERT_TRUE(copy.AttachFile(original, nullptr, 0));
        EXPECT_NE(copy.GetFileName(), original);
        EXPECT_TRUE(FileBytesEqual(copy.GetFileName(), original));
    }
    EXPECT_TRUE(FileThere(original));  // the user's file stays
    {
        TDocGraphic own(nullptr);
        // Inside this scope the holder takes over the named file instead of copying it. The scope
        // is declared after the holder and so ends first, which means ownership has to be
        // remembered when attaching and not looked up when the file is removed.
        TAttachOwnFileScope scope;
        ASSERT_TRUE(own.AttachFile(original, nullptr, 0));
        EXPECT_EQ(own.GetFileName(), original);
    }
    EXPECT_FALSE(FileThere(original));  // a file written for the picture goes with it
}

TEST(DocGraphic, AttachingAgainGivesUpTheOldFileAndAFailureKeepsIt) {
    const TBytes png = PngBytesOf(*MakeBitmap(2, 2));
    TDocGraphic picture(nullptr);
    ASSERT_TRUE(picture.AttachFile(std::string(), png.data(), static_cast<int32_t>(png.size())));
    const std::string first = picture.GetFileName();
    ASSERT_TRUE(picture.AttachFile(std::string(), png.data(), static_cast<int32_t>(png.size())));
    EXPECT_NE(picture.GetFileName(), first);
    EXPECT_FALSE(FileThere(first));  // no leftover temporary file
    const std::string second = picture.GetFileName();
    // Three failures follow: a missing path, a length without bytes, and an adopted file that does
    // not exist. Each must be noticed before the old file is given up, or the holder would end
    // with no picture at all.
    EXPECT_FALSE(picture.AttachFile("Z:\\no such folder\\missing.png", nullptr, 0));
    EXPECT_FALSE(picture.AttachFile(std::string(), nullptr, 5));  // bytes promised, none given
    {
        TAttachOwnFileScope own;  // a file the caller claims to have written, but which is not there
        EXPECT_FALSE(picture.AttachFile(GetUniqueTempFileName(".png"), nullptr, 0));
    }
    EXPECT_TRUE(picture.HasFile());
    EXPECT_EQ(picture.GetFileName(), second);
    EXPECT_TRUE(FileThere(second));
    // Loading after the failures shows that the kept file can still be decoded, not just that its
    // name survived. The kind has to be set first, because it selects the decoder and a holder
    // without one stays unloaded.
    picture.SetKind(pkPng);
    picture.SetUnloaded(false);
    EXPECT_FALSE(picture.IsUnloaded());
}

// ---------------------------------------------------------------- decoding untrusted bytes

TEST(DocGraphic, DecodesWhatItCanAndStaysUnloadedOtherwise) {
    auto bitmap = MakeBitmap(20, 10, 0xFFFFFF, {{2, 2, 8, 8}});
    const TBytes png = PngBytesOf(*bitmap), jpeg = JpegBytesOf(*bitmap), emf = EmfBytes();
    // Half of the bytes keep the PNG signature at the front but lose the end of the file, so the
    // failure comes while reading and not at the first check.
    TBytes truncatedPng(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
    TBytes corruptJpeg = jpeg;
    // The first two bytes, the JPEG start marker, are left alone so that the data still looks like
    // a JPEG and the damage is met inside the decoder.
    std::fill(corruptJpeg.begin() + 2, corruptJpeg.begin() + 40, uint8_t{0xFF});
    TBytes badEmf = emf;
    badEmf[48] = 0xFF;  // the header's total size beyond the data
    badEmf[49] = 0xFF;
    struct Case {
        const char* name;
        TPictureKind kind;
        TBytes bytes;
        bool loads;
        int32_t size;  // decoded bytes counted when loaded
    };
    // A decoded bitmap counts three bytes per pixel, here 20 * 10 * 3 = 600, whatever its file
    // size, while a metafile counts the bytes of its file. The kind alone picks the decoder, so
    // good PNG bytes labelled as JPEG must fail.
    const Case cases[] = {
        {"png", pkPng, png, true, 20 * 10 * 3},
        {"jpeg", pkJpeg, jpeg, true, 20 * 10 * 3},
        {"metafile", pkMetafile, emf, true, static_cast<int32_t>(emf.size())},
        {"png named jpeg", pkJpeg, png, false, 0},
        {"truncated png", pkPng, truncatedPng, false, 0},
        {"corrupt jpeg", pkJpeg, corruptJpeg, false, 0},
        {"metafile cut short", pkMetafile, badEmf, false, 0},
        {"text as png", pkPng, TBytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}, false, 0},
        {"empty file", pkPng, TBytes{}, false, 0},
        {"no kind", pkNone, png, false, 0},
    };
    for (const Case& c : cases) {
        // Other pictures may already be counted, so the checks use the difference from this
        // reading.
        const int64_t before = PictureMemoryUsed();
        auto shape = ShapeWithPicture(nullptr, c.kind, c.bytes);
        shape->Picture->SetUnloaded(false);
        EXPECT_EQ(!shape->Picture->IsUnloaded(), c.loads) << c.name;
        EXPECT_EQ(shape->Picture->ComputeDataSize(), c.size) << c.name;
        EXPECT_EQ(PictureMemoryUsed() - before, c.size) << c.name;
        TDib dib(40, 40);
        shape->PaintPicture(dib.Dc(), TRect{0, 0, 40, 40}, 0xFF000000, 0);  // never a crash
        // The shape has to go before the last check, because destroying it is what gives the
        // decoded size back. This also proves that painting an undecodable picture left nothing
        // counted.
        shape.reset();
        EXPECT_EQ(PictureMemoryUsed(), before) << c.name;
    }
}

TEST(DocGraphic, LoadingTwiceCountsOnceAndUnloadingGivesItBack) {
    auto shape = ShapeWithPicture(nullptr, pkPng, PngBytesOf(*MakeBitmap(30, 20)));
    // Read after attaching, which decodes nothing, so the difference below is the decoded image
    // alone.
    const int64_t before = PictureMemoryUsed();
    // The second load and the explicit count must add nothing: the result stays at 1800 bytes,
    // where counting again would give 3600 or more.
    shape->Picture->SetUnloaded(false);
    shape->Picture->SetUnloaded(false);
    shape->Picture->CountDecodedSize();
    EXPECT_EQ(PictureMemoryUsed() - before, 30 * 20 * 3);
    EXPECT_NE(shape->Picture->GetPngImage(), nullptr);
    // Unloading twice must subtract once. A second subtraction would push the shared count below
    // its starting value and let later pictures exceed the budget unnoticed.
    shape->Picture->SetUnloaded(true);
    shape->Picture->SetUnloaded(true);
    EXPECT_EQ(PictureMemoryUsed(), before);
    EXPECT_EQ(shape->Picture->GetPngImage(), nullptr);
}

TEST(DocGraphic, AdoptedPicturesAreCountedOnceAndChangingTheKindDropsThem) {
    const int64_t before = PictureMemoryUsed();
    TDocGraphic picture(nullptr);
    const TBytes bytes = PngBytesOf(*MakeBitmap(10, 10));
    // The image is handed over already decoded and no file is attached. Adoption sets the kind and
    // counts 10 * 10 * 3 = 300 bytes, so the explicit count that follows has nothing to add.
    picture.AdoptPng(LoadPngFromBytes(bytes.data(), static_cast<int32_t>(bytes.size())));
    EXPECT_EQ(picture.GetKind(), pkPng);
    EXPECT_FALSE(picture.IsUnloaded());
    picture.CountDecodedSize();
    EXPECT_EQ(PictureMemoryUsed() - before, 300);
    // An image decoded for one kind cannot serve another, so the change drops it and returns its
    // bytes to the count.
    picture.SetKind(pkJpeg);
    EXPECT_TRUE(picture.IsUnloaded());
    EXPECT_EQ(PictureMemoryUsed(), before);
}

TEST(DocGraphic, LoadPngFromBytesPassesTheReadersFailureOn) {
    // The data starts like a PNG signature and then breaks off. A direct caller has to be ready
    // for EAbort, for empty input as well, whereas a holder with undecodable bytes simply stays
    // unloaded.
    const TBytes garbage{0x89, 'P', 'N', 'G', 1, 2, 3};
    EXPECT_THROW(LoadPngFromBytes(garbage.data(), static_cast<int32_t>(garbage.size())), EAbort);
    EXPECT_THROW(LoadPngFromBytes(nullptr, 0), EAbort);
    const TBytes png = PngBytesOf(*MakeBitmap(3, 5));
    auto image = LoadPngFromBytes(png.data(), static_cast<int32_t>(png.size()));
    EXPECT_EQ(image->GetWidth(), 3);
    EXPECT_EQ(image->GetHeight(), 5);
}

// ---------------------------------------------------------------- conversions and colours

TEST(DocGraphic, BitmapsOfEachKindAndTheMetafileAsPngBytes) {
    auto bitmap = MakeBitmap(12, 8);
    struct Case {
        TPictureKind kind;
        TBytes bytes;
        int w, h;
    };
    // The metafile is drawn at its shape's pixel size (natural size in twips, 15 per pixel at 96 dpi).
    const Case cases[] = {{pkPng, PngBytesOf(*bitmap), 12, 8}, {pkJpeg, JpegBytesOf(*bitmap), 12, 8},
                          {pkMetafile, EmfBytes(), 60, 30}};
    for (const Case& c : cases) {
        auto shape = ShapeWithPicture(nullptr, c.kind, c.bytes);
        // 60 * 15 = 900 twips are 60 pixels at 96 dpi. The PNG and JPEG cases get the same natural
        // size but must keep their own 12 by 8 pixels; it decides the result just for the
        // metafile, which has no pixels of its own.
        shape->Props->NaturalWidth = 60 * 15;
        shape->Props->NaturalHeight = 30 * 15;
        // GetBitmap does not load on demand, so a caller has to load the picture first and be
        // ready for null.
        EXPECT_EQ(shape->Picture->GetBitmap(), nullptr);  // nothing loaded
        shape->Picture->SetUnloaded(false);
        auto drawn = shape->Picture->GetBitmap();
        ASSERT_NE(drawn, nullptr) << c.kind;
        EXPECT_EQ(drawn->GetWidth(), c.w);
        EXPECT_EQ(drawn->GetHeight(), c.h);
        EXPECT_EQ(drawn->GetPixelFormat(), pf32bit);
        // PNG data is made for metafiles alone; for the two bitmap kinds the answer is false even
        // though they are loaded.
        EXPECT_EQ(shape->Picture->EnsurePngData(), c.kind == pkMetafile);
    }
    auto shape = ShapeWithPicture(nullptr, pkMetafile, EmfBytes());
    shape->Props->NaturalWidth = 45 * 15;
    shape->Props->NaturalHeight = 20 * 15;
    ASSERT_TRUE(shape->Picture->EnsurePngData());  // loads the metafile itself
    // A copy is taken so that the second call can be compared with it, and so that it outlives the
    // unloading, which clears PngData.
    const TBytes data = shape->Picture->PngData;
    auto png = LoadPngFromBytes(data.data(), static_cast<int32_t>(data.size()));
    EXPECT_EQ(png->GetWidth(), 45);
    EXPECT_EQ(png->GetHeight(), 20);
    ASSERT_TRUE(shape->Picture->EnsurePngData());
    EXPECT_EQ(shape->Picture->PngData, data);  // made once
    shape->Picture->SetUnloaded(true);
    EXPECT_TRUE(shape->Picture->PngData.empty());
}

TEST(DocGraphic, PixelExtentOfAMetafileComesFromItsOwnDevice) {
    auto shape = ShapeWithPicture(nullptr, pkMetafile, EmfBytes(5080, 2540));  // 2 by 1 inches
    shape->Picture->SetUnloaded(false);
    int32_t w = 0, h = 0;
    ASSERT_TRUE(shape->Picture->GetPixelExtent(w, h));
    ENHMETAHEADER header{};
    GetEnhMetaFileHeader(shape->Picture->GetMetafile(), sizeof header, &header);
    // The frame is in hundredths of a millimetre, hence the factor of 100 on the device's
    // millimetres. On a device 1920 pixels and 508 mm wide, 5080 would give 5080 * 1920 / 50800 =
    // 192 pixels. The shape's natural size plays no part.
    EXPECT_EQ(w, MulDiv(5080, header.szlDevice.cx, header.szlMillimeters.cx * 100));
    EXPECT_EQ(h, MulDiv(2540, header.szlDevice.cy, header.szlMillimeters.cy * 100));
    EXPECT_GT(w, h);
}

TEST(DocGraphic, ColourCountIsComputedOnceAndUnloadsUnderPressure) {
    auto twoColours = ShapeWithPicture(nullptr, pkPng,
                                       PngBytesOf(*MakeBitmap(20, 20, 0xFFFFFF, {{0, 0, 5, 5}, {10, 10, 15, 15}})));
    EXPECT_EQ(twoColours->Picture->GetColorCount(), 2);
    auto many = std::make_unique<TBitmap>();
    many->SetPixelFormat(pf24bit);
    many->SetSize(300, 1);
    auto* row = static_cast<uint8_t*>(many->GetScanLine(0));
    // The first byte repeats after 256 pixels, so the second one tells the repeats apart: pixel 0
    // is (0, 0) and pixel 256 is (0, 1). That makes 300 different colours, enough to pass the
    // limit of 256 that the check looks at.
    for (int x = 0; x < 300; ++x) row[3 * x] = static_cast<uint8_t>(x), row[3 * x + 1] = static_cast<uint8_t>(x / 256);
    many->Changed();
    auto shape = ShapeWithPicture(nullptr, pkPng, PngBytesOf(*many));
    {
        // With the budget exceeded, the count still has to load the picture to do its work, but
        // must not leave it in memory.
        TPictureMemoryScope pressure(OverBudget());
        EXPECT_GT(shape->Picture->GetColorCount(), 256);
        EXPECT_TRUE(shape->Picture->IsUnloaded());  // dropped again while memory is exceeded
    }
    // Any value that differs from the real count would do: getting 7 back shows that the stored
    // number is used. A change to the picture's content therefore needs this field reset as well.
    shape->Picture->ColorCount = 7;
    EXPECT_EQ(shape->Picture->GetColorCount(), 7);  // not computed again
    auto broken = ShapeWithPicture(nullptr, pkPng, TBytes{1, 2, 3});
    EXPECT_EQ(broken->Picture->GetColorCount(), 0);
}

// ---------------------------------------------------------------- tracing

namespace {

// Whether a point (in 1/21600 of the picture) lies inside the traced polygon.
bool InsidePolygon(const std::vector<TPoint32>& polygon, int32_t x, int32_t y) {
    std::vector<POINT> points;
    for (const TPoint32& p : polygon) points.push_back(POINT{p.x, p.y});
    // WINDING keeps a part inside when the outline goes round it twice in the same direction; the
    // alternate mode would turn such a part into a hole and spoil the checks.
    HRGN region = CreatePolygonRgn(points.data(), static_cast<int>(points.size()), WINDING);
    const bool inside = PtInRegion(region, x, y) != 0;
    // GDI handles are limited per process and the tests call this helper many times, so the region
    // is freed before returning.
    DeleteObject(region);
    return inside;
}

bool IsDefaultSquare(const std::vector<TPoint32>& polygon) {
    return polygon.size() == 4 &&
           std::equal(polygon.begin(), polygon.end(), std::begin(kDefaultWrapPolygon),
                      [](const TPoint32& a, const TPoint32& b) { return a.x == b.x && a.y == b.y; });
}

std::vector<TPoint32> TracedPolygon(TDocGraphic& picture) {
    TMemory out;
    picture.TraceWrapPolygon(out);
    // The holder writes bare points with no count in front, so the number of vertices follows from
    // the length in bytes.
    std::vector<TPoint32> polygon(static_cast<size_t>(out.Length()) / sizeof(TPoint32));
    std::memcpy(polygon.data(), out.Data(), polygon.size() * sizeof(TPoint32));
    return polygon;
}

}  // namespace

TEST(DocGraphicTrace, NothingToTraceGivesTheDefaultSquare) {
    struct Case {
        const char* name;
        TBytes bytes;
        TPictureKind kind;
    };
    const Case cases[] = {
        {"all white", PngBytesOf(*MakeBitmap(50, 40)), pkPng},
        {"one white pixel", PngBytesOf(*MakeBitmap(1, 1)), pkPng},
        {"one black pixel", PngBytesOf(*MakeBitmap(1, 1, 0)), pkPng},  // a grid of one cell, too small to keep
        {"undecodable", TBytes{1, 2, 3, 4}, pkPng},
    };
    for (const Case& c : cases) {
        auto shape = ShapeWithPicture(nullptr, c.kind, c.bytes);
        EXPECT_TRUE(IsDefaultSquare(TracedPolygon(*shape->Picture))) << c.name;
    }
    // The tracer itself reports nothing to trace as an empty polygon. Replacing that with the
    // default square is the work of the holder's TraceWrapPolygon, so direct callers have to
    // handle the empty result.
    std::vector<TPoint32> polygon;
    TraceBitmapOutline(*MakeBitmap(1, 1, 0), polygon);
    EXPECT_TRUE(polygon.empty());
}

TEST(DocGraphicTrace, TheOutlineShrinksAroundTheInk) {
    // A 100 x 100 picture with a black square of pixels 40 to 59.
    auto bitmap = MakeBitmap(100, 100, 0xFFFFFF, {{40, 40, 60, 60}});
    std::vector<TPoint32> polygon;
    TraceBitmapOutline(*bitmap, polygon);
    // Without points the minima and maxima below would keep their starting values, so the test
    // stops here.
    ASSERT_GE(polygon.size(), 3u);
    int32_t minX = INT32_MAX, maxX = INT32_MIN, minY = INT32_MAX, maxY = INT32_MIN;
    for (const TPoint32& p : polygon) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    // Pixel 40 is 8640 and pixel 60 is 12960 in polygon units; the sampling window widens the ink by a cell.
    const int32_t cell = kWrapUnits / 50;
    // A cell is 21600 / 50 = 432 units, or two pixels of this picture, so an edge may lie up to
    // four pixels away from the ink.
    EXPECT_NEAR(minX, 8640, 2 * cell);
    EXPECT_NEAR(maxX, 12960, 2 * cell);
    EXPECT_NEAR(minY, 8640, 2 * cell);
    EXPECT_NEAR(maxY, 12960, 2 * cell);
    EXPECT_TRUE(InsidePolygon(polygon, 10800, 10800));
    EXPECT_FALSE(InsidePolygon(polygon, 3000, 3000));
}

TEST(DocGraphicTrace, SeparateInkIsJoinedWithoutTheGapBetween) {
    // Two blocks with white between them and an enclosed hole in the first: the hole belongs to the shape.
    auto bitmap = MakeBitmap(200, 100, 0xFFFFFF, {{10, 20, 80, 80}, {130, 20, 190, 80}});
    TCanvas* canvas = bitmap->GetCanvas();
    // White painted over the first block makes a hole with ink all round it, unlike the gap
    // between the blocks, which is open above and below.
    canvas->Brush().SetColor(kColorWhite);
    canvas->FillRect(TRect{30, 40, 60, 60});
    std::vector<TPoint32> polygon;
    TraceBitmapOutline(*bitmap, polygon);
    // Two separate rectangles have four corners each, so an outline that follows both needs at
    // least eight points.
    ASSERT_GE(polygon.size(), 8u);
    // Each axis spans the full 21600 units whatever the picture's proportions, hence the separate
    // divisors: pixel (20, 50) becomes (2160, 10800).
    auto at = [](int px, int py) { return std::pair<int32_t, int32_t>{px * kWrapUnits / 200, py * kWrapUnits / 100}; };
    const auto left = at(20, 50), right = at(160, 50), gap = at(105, 50), hole = at(45, 50), above = at(100, 5);
    EXPECT_TRUE(InsidePolygon(polygon, left.first, left.second));
    EXPECT_TRUE(InsidePolygon(polygon, right.first, right.second));
    EXPECT_TRUE(InsidePolygon(polygon, hole.first, hole.second));
    EXPECT_FALSE(InsidePolygon(polygon, gap.first, gap.second));
    EXPECT_FALSE(InsidePolygon(polygon, above.first, above.second));
    for (const TPoint32& p : polygon) {
        EXPECT_GE(p.x, 0);
        EXPECT_LE(p.x, kWrapUnits);
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.y, kWrapUnits);
    }
}

TEST(DocGraphicTrace, LargeAndBusyPicturesStayBounded) {
    // A wide picture is traced scaled down; a field of dots is either traced within the vertex bound or left
    // to the plain rectangle.
    std::vector<TPoint32> polygon;
    TraceBitmapOutline(*MakeBitmap(3000, 200, 0xFFFFFF, {{100, 50, 2900, 150}}), polygon);
    ASSERT_GE(polygon.size(), 3u);
    EXPECT_TRUE(InsidePolygon(polygon, kWrapUnits / 2, kWrapUnits / 2));
    auto dots = MakeBitmap(1000, 1000);
    TCanvas* canvas = dots->GetCanvas();
    canvas->Brush().SetColor(kColorBlack);
    // This gives 50 by 50 dots, 2500 in all, with 14 white pixels between neighbours. Since the
    // tracer may give up on such a field, the check sets an upper limit and does not ask for any
    // points.
    for (int y = 0; y < 1000; y += 20)
        for (int x = 0; x < 1000; x += 20) canvas->FillRect(TRect{x, y, x + 6, y + 6});
    TraceBitmapOutline(*dots, polygon);
    EXPECT_LE(polygon.size(), static_cast<size_t>(kMaxTracedPoints));
}

TEST(DocGraphicTrace, TheHolderTracesItsPictureAndDropsItUnderPressure) {
    auto shape = ShapeWithPicture(nullptr, pkPng, PngBytesOf(*MakeBitmap(60, 60, 0xFFFFFF, {{20, 20, 40, 40}})));
    // The picture is not loaded at this point, so tracing has to decode it, use it and drop it
    // again. A result other than the default square shows that the decoding took place.
    TPictureMemoryScope pressure(OverBudget());
    const std::vector<TPoint32> polygon = TracedPolygon(*shape->Picture);
    EXPECT_FALSE(IsDefaultSquare(polygon));
    EXPECT_TRUE(InsidePolygon(polygon, kWrapUnits / 2, kWrapUnits / 2));
    EXPECT_TRUE(shape->Picture->IsUnloaded());
}

TEST(DocGraphicTrace, EveryKindAndPixelFormatTracesTheSameInk) {
    // Ink over the left half of the middle third; each form must find it there and nowhere else.
    auto ink = [] { return MakeBitmap(96, 48, 0xFFFFFF, {{10, 16, 48, 32}}); };
    std::vector<TPoint32> reference;
    TraceBitmapOutline(*ink(), reference);
    ASSERT_GE(reference.size(), 3u);
    for (int format : {pf8bit, pf32bit}) {
        auto bitmap = ink();
        bitmap->SetPixelFormat(format);
        std::vector<TPoint32> polygon;
        TraceBitmapOutline(*bitmap, polygon);
        // The form of std::equal with both ends compares the lengths too, so an outline with extra
        // or missing points fails instead of being read past its end.
        EXPECT_TRUE(std::equal(polygon.begin(), polygon.end(), reference.begin(), reference.end(),
                               [](const TPoint32& a, const TPoint32& b) { return a.x == b.x && a.y == b.y; }))
            << format;
    }
    // A metafile of a rectangle drawn at its own size: 96 x 48 pixels at 96 dpi.
    const RECT frame{0, 0, 2540, 1270};
    // The frame is in hundredths of a millimetre: 2540 is one inch or 96 pixels at 96 dpi, and
    // 1270 is 48.
    HDC recorder = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
    SelectObject(recorder, GetStockObject(BLACK_BRUSH));
    // Without a pen the rectangle is just its black filling, with no outline drawn around it.
    // Stock objects need no deleting afterwards.
    SelectObject(recorder, GetStockObject(NULL_PEN));
    Rectangle(recorder, 10, 16, 48, 32);
    HENHMETAFILE metafile = CloseEnhMetaFile(recorder);
    // Called without a buffer, the function returns the size needed, which sizes the vector; the
    // second call fills it. The bytes are then independent of the handle, so it can be deleted.
    TBytes emf(GetEnhMetaFileBits(metafile, 0, nullptr));
    GetEnhMetaFileBits(metafile, static_cast<UINT>(emf.size()), emf.data());
    DeleteEnhMetaFile(metafile);
    struct Case {
        TPictureKind kind;
        TBytes bytes;
    };
    const Case cases[] = {{pkPng, PngBytesOf(*ink())}, {pkJpeg, JpegBytesOf(*ink())}, {pkMetafile, emf}};
    for (const Case& c : cases) {
        auto shape = ShapeWithPicture(nullptr, c.kind, c.bytes);
        shape->Props->NaturalWidth = 96 * 15;
        shape->Props->NaturalHeight = 48 * 15;
        const std::vector<TPoint32> polygon = TracedPolygon(*shape->Picture);
        // JPEG is lossy and the metafile is drawn anew, so points are tested here and not whole
        // outlines. Column 29 is the middle of the ink from 10 to 48, column 75 lies to its right,
        // and a twelfth of the height is row 4, above the ink that starts at row 16.
        EXPECT_FALSE(IsDefaultSquare(polygon)) << c.kind;
        EXPECT_TRUE(InsidePolygon(polygon, 29 * kWrapUnits / 96, kWrapUnits / 2)) << c.kind;
        EXPECT_FALSE(InsidePolygon(polygon, 75 * kWrapUnits / 96, kWrapUnits / 2)) << c.kind;
        EXPECT_FALSE(InsidePolygon(polygon, 29 * kWrapUnits / 96, kWrapUnits / 12)) << c.kind;
    }
}

// ---------------------------------------------------------------- painting

TEST(DocGraphicPaint, AHiddenPictureIsAFramedBoxWithTheWordPicture) {
    THidePicturesScope hidden(true);
    auto shape = ShapeWithPicture(nullptr, pkPng, PngBytesOf(*MakeBitmap(10, 10, 0x0000FF)));
    const uint32_t border = ColorManager().CurrentPalette().Color(sePageBorder);
    const TRect target{10, 10, 130, 70};
    TDib dib(140, 80);
    shape->PaintPicture(dib.Dc(), target, 0xFF000000, 0);
    // The right and bottom edges of a rectangle are exclusive, so the last frame pixels are at 129
    // and 69 and not at 130 and 70.
    EXPECT_EQ(dib.Pixel(10, 40), border);
    EXPECT_EQ(dib.Pixel(129, 40), border);
    EXPECT_EQ(dib.Pixel(70, 10), border);
    EXPECT_EQ(dib.Pixel(70, 69), border);
    EXPECT_GT(dib.InkIn(TRect{40, 30, 100, 50}), 10);  // the word
    EXPECT_EQ(dib.InkIn(TRect{12, 12, 30, 25}), 0);    // no picture
    // A hidden picture has to be painted without decoding its file, which is what makes hiding
    // save time and memory.
    EXPECT_TRUE(shape->Picture->IsUnloaded());
    TDib selected(140, 80);
    shape->PaintPicture(selected.Dc(), target, 0xFF000000, ppSelected);
    EXPECT_EQ(selected.Pixel(10, 40), 0xFFFFFFu);  // no frame when selected
    EXPECT_GT(selected.InkIn(TRect{40, 30, 100, 50}), 10);
    TDoc doc(true);
    doc.PrintPreview = 1;
    shape->Doc = &doc;
    TDib preview(140, 80);
    shape->PaintPicture(preview.Dc(), target, 0xFF000000, 0);
    EXPECT_EQ(preview.Pixel(70, 40), 0x0000FFu);  // print preview always draws pictures
    // The document was declared after the shape and is destroyed first, so the shape must let go
    // of it here or be left with a dangling pointer.
    shape->Doc = nullptr;
}

namespace {

// The columns of the target that hold ink, inside its frame.
int InkWidth(const TDib& dib, const TRect& target) {
    int first = -1, last = -1;
    // Two pixels are skipped on each side so that the frame does not count as ink. The result
    // spans the first to the last inked column, gaps between letters included, and is 0 when
    // nothing was drawn.
    for (int x = target.left + 2; x < target.right - 2; ++x) {
        if (dib.InkIn(TRect{x, target.top + 2, x + 1, target.bottom - 2}) == 0) continue;
        if (first < 0) first = x;
        last = x;
    }
    return first < 0 ? 0 : last - first + 1;
}

bool HasSharedFont(const TCharFormatRec& format, int32_t size) {
    for (int i = 0; i < FontManager().SharedFontCount(); ++i)
        if (FontManager().SharedFont(i)->Matches(format, size)) return true;
    return false;
}

}  // namespace

TEST(DocGraphicPaint, ThePlaceholderWordIsInTheBoldLabelFontScaledByTheZoom) {
    THidePicturesScope hidden(true);
    TDoc doc(true);
    auto shape = ShapeWithPicture(&doc, pkPng, PngBytesOf(*MakeBitmap(10, 10)));
    const TRect target{10, 10, 310, 110};
    int widths[2] = {};
    const int32_t zooms[2] = {100, 200};
    for (int i = 0; i < 2; ++i) {
        // The zoom reaches the font through the resolution: 96 becomes 192, so a size of 16 half
        // points goes from a height of -11 to -21.
        doc.PixelsPerInchY = MulDiv(96, zooms[i], 100);
        TDib dib(320, 120);
        shape->PaintPicture(dib.Dc(), target, 0xFF000000, 0);
        const int32_t height = doc.FontHeightForSize(16);
        EXPECT_TRUE(HasSharedFont(BoldLabelCharFormat, height)) << zooms[i];
        ASSERT_NE(FontManager().CurrentSharedFont(), nullptr);
        // The word is drawn in bold, but the plain label font of the same height has to be current
        // afterwards, because later drawing may rely on it.
        EXPECT_TRUE(FontManager().CurrentSharedFont()->Matches(LabelCharFormat, height)) << zooms[i];
        widths[i] = InkWidth(dib, target);
    }
    EXPECT_GT(widths[0], 20);
    // Font heights are whole pixels, so the width does not double exactly; a fifth of the smaller
    // width is allowed either way.
    EXPECT_NEAR(widths[1], 2 * widths[0], widths[0] / 5);
}

TEST(DocGraphicPaint, APictureFillsItsTargetAndIsDroppedWhenMemoryIsShort) {
    THidePicturesScope shown(false);
    TDoc doc(true);
    auto shape = ShapeWithPicture(&doc, pkPng, PngBytesOf(*MakeBitmap(10, 10, 0x00FF00)));
    TDib dib(40, 40);
    shape->PaintPicture(dib.Dc(), TRect{5, 5, 25, 25}, 0xFF000000, 0);
    EXPECT_EQ(dib.Pixel(15, 15), 0x00FF00u);
    EXPECT_EQ(dib.Pixel(30, 30), 0xFFFFFFu);
    EXPECT_EQ(LastPaintedShape(), shape.get());
    EXPECT_FALSE(shape->Picture->IsUnloaded());  // memory allows it to stay
    {
        TPictureMemoryScope pressure(OverBudget());
        // Under pressure the picture goes after it has been drawn, not instead of being drawn. The
        // next paint has to decode the file again.
        shape->PaintPicture(dib.Dc(), TRect{5, 5, 25, 25}, 0xFF000000, 0);
        EXPECT_TRUE(shape->Picture->IsUnloaded());
    }
    // The last painted shape is remembered by pointer, so destroying the shape has to clear it, or
    // the next use would reach freed memory.
    shape.reset();
    EXPECT_EQ(LastPaintedShape(), nullptr);  // the dispatcher's last painted shape is forgotten
}

TEST(DocGraphicPaint, RepeatedPaintsReuseTheDecodedPicture) {
    THidePicturesScope shown(false);
    auto shape = ShapeWithPicture(nullptr, pkPng, PngBytesOf(*MakeBitmap(10, 10, 0x00FF00)));
    TDib first(40, 40);
    shape->PaintPicture(first.Dc(), TRect{0, 0, 20, 20}, 0xFF000000, 0);
    ASSERT_EQ(first.Pixel(10, 10), 0x00FF00u);
    // A picture that differs from the file's: any paint that decoded the file again would show green.
    const TBytes red = PngBytesOf(*MakeBitmap(10, 10, 0x0000FF));
    // The backing file stays green while the image in memory is now red, which makes a hidden
    // second decoding visible as a wrong colour.
    shape->Picture->AdoptPng(LoadPngFromBytes(red.data(), static_cast<int32_t>(red.size())));
    const int64_t used = PictureMemoryUsed();
    // The list mixes repeated, growing and shrinking sizes, and its last size comes three times in
    // a row so that a kept scaled copy also gets its chance to serve.
    for (const TRect& target : {TRect{0, 0, 20, 20}, TRect{0, 0, 20, 20}, TRect{0, 0, 30, 30}, TRect{0, 0, 10, 10},
                                TRect{0, 0, 300, 200}, TRect{0, 0, 300, 200}, TRect{0, 0, 300, 200}}) {
        TDib dib(300, 200);
        shape->PaintPicture(dib.Dc(), target, 0xFF000000, 0);
        EXPECT_EQ(dib.Pixel(5, 5), 0x0000FFu) << target.Width();
    }
    EXPECT_EQ(PictureMemoryUsed(), used);
}

namespace {

// The replacement service is a lambda without captures, so it takes its answer from these globals
// and reports its calls through them. They are set again for each pass.
int gTwinCalls = 0;
bool gTwinAnswer = false;

using TPictureDispatcherScope = TSeamScope<TPictureDispatcherServices>;

}  // namespace

TEST(DocGraphicPaint, AfterPaintingTheDispatcherMayDropAnotherCopyInstead) {
    THidePicturesScope shown(false);
    TPictureDispatcherServices services;
    services.unloadTwinPicture = [](TShape&) {
        ++gTwinCalls;
        return gTwinAnswer;
    };
    TPictureDispatcherScope dispatcher(services);
    for (bool relieved : {true, false}) {
        gTwinCalls = 0;
        gTwinAnswer = relieved;
        auto shape = ShapeWithPicture(nullptr, pkPng, PngBytesOf(*MakeBitmap(10, 10, 0x00FF00)));
        TDib dib(20, 20);
        shape->PaintPicture(dib.Dc(), TRect{0, 0, 10, 10}, 0xFF000000, 0);
        EXPECT_EQ(dib.Pixel(5, 5), 0x00FF00u);
        EXPECT_EQ(gTwinCalls, 1);
        // True means that another copy was dropped, so this one stays loaded; false means that
        // none was, and this picture is unloaded itself. In both cases the painting is finished
        // and the shape is still recorded as the last painted one.
        EXPECT_EQ(shape->Picture->IsUnloaded(), !relieved) << relieved;
        EXPECT_EQ(LastPaintedShape(), shape.get());
    }
}

TEST(DocGraphicPaint, TheScaledCopyServesFromTheThirdPaintAndCarriesTheLightening) {
    THidePicturesScope shown(false);
    auto shape = ShapeWithPicture(nullptr, pkPng, PngBytesOf(*MakeBitmap(10, 10, 0x0000FF)));
    const TRect target{0, 0, 200, 100};  // width + height of 300: a copy pays
    std::vector<uint32_t> seen;
    // The size stays the same throughout, which is what lets a copy pay off. The first two paints
    // draw the image directly in plain red, and the third and fourth take the scaled copy, into
    // which the lightening has been worked.
    for (int i = 0; i < 4; ++i) {
        TDib dib(200, 100);
        shape->PaintPicture(dib.Dc(), target, 0xFF000000, ppLightened);
        seen.push_back(dib.Pixel(100, 50));
    }
    const uint32_t lightened = static_cast<uint32_t>(LightenColor(0x0000FF));
    EXPECT_EQ(seen[0], 0x0000FFu);
    EXPECT_EQ(seen[1], 0x0000FFu);
    EXPECT_EQ(seen[2], lightened);
    EXPECT_EQ(seen[3], lightened);
    // The copy records how it was made, since its pixels alone do not tell whether they are
    // lightened.
    EXPECT_EQ(shape->Picture->ScaledLightened, 1);
}

TEST(DocGraphicPaint, AMetafileIsPlayedIntoItsTarget) {
    THidePicturesScope shown(false);
    auto shape = ShapeWithPicture(nullptr, pkMetafile, EmfBytes());
    TDib dib(100, 60);
    shape->PaintPicture(dib.Dc(), TRect{0, 0, 100, 60}, 0xFF000000, 0);
    EXPECT_GT(dib.InkIn(TRect{0, 0, 100, 60}), 20);
}

TEST(DocGraphicPaint, AHorizontalLineIsABarInItsFillColour) {
    TDoc doc(true);
    TShape shape(&doc);
    shape.Props->SetProp(spHeightHR, 30);
    shape.Props->SetProp(spFillColor, 0x0000FF);
    // 100 twips go to the insets, half above and half below the bar: 250 - 100 = 150 twips, and
    // 150 * 96 / 1440 = 10 pixels.
    shape.Props->NaturalHeight = 100 + 150;  // a bar of 150 twips: 10 pixels at 96 dpi
    TDib dib(100, 40);
    const uint32_t page = ColorManager().CurrentPalette().Color(sePageBackground);
    shape.PaintPicture(dib.Dc(), TRect{0, 0, 100, 40}, 0xFF000000, 0);
    // The upper inset of 50 twips is 3.33 pixels, rounded to 3, so the bar covers rows 3 to 12 and
    // rows 2 and 13 stay white.
    const int top = doc.TwipsToPixelsY(50);
    EXPECT_EQ(dib.Pixel(50, top - 1), 0xFFFFFFu);
    EXPECT_EQ(dib.Pixel(50, top), ColorOnBackground(0x0000FF, page));
    EXPECT_EQ(dib.Pixel(50, top + 9), ColorOnBackground(0x0000FF, page));
    EXPECT_EQ(dib.Pixel(50, top + 10), 0xFFFFFFu);
    TDib thin(100, 40);
    // 20 - 100 is negative, and without a lower limit the line would vanish. It starts at the same
    // row as the thicker bar.
    shape.Props->NaturalHeight = 20;  // below the insets: still one pixel
    shape.PaintPicture(thin.Dc(), TRect{0, 0, 100, 40}, 0x00FFFF, ppLightened);
    EXPECT_EQ(thin.Pixel(50, top), static_cast<uint32_t>(LightenColor(0x0000FF)));
    EXPECT_EQ(thin.Pixel(50, top + 1), 0xFFFFFFu);
}

TEST(DocGraphicPaint, ASelectedPictureAddsItsHandlesOrFrameToTheSelectionRegion) {
    THidePicturesScope shown(false);
    TDoc doc(true);
    auto shape = ShapeWithPicture(&doc, pkPng, PngBytesOf(*MakeBitmap(4, 4)));
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    // The test keeps ownership of the region; painting just adds to it through the document.
    doc.SelRegion = region;
    TDib dib(200, 200);
    const TRect target{50, 50, 150, 120};
    shape->PaintPicture(dib.Dc(), target, 0xFF000000, ppSelected);
    struct Case {
        int x, y;
        bool in;
    };
    // The handles sit at the corners and the middles of the sides, where x is 100 or y is 85. The
    // points (75, 49) and (150, 85) lie one pixel outside the target and belong to the selection
    // too, while the inside of the picture stays out.
    const Case handles[] = {{50, 50, true},  {100, 50, true}, {149, 119, true}, {50, 85, true}, {53, 53, true},
                            {100, 85, false}, {75, 49, true}, {75, 70, false},  {150, 85, true}};
    for (const Case& c : handles) EXPECT_EQ(PtInRegion(region, c.x, c.y) != 0, c.in) << c.x << "," << c.y;
    // Painting adds to what is already there, so the handles have to be cleared before the frame
    // is checked.
    SetRectRgn(region, 0, 0, 0, 0);
    shape->Props->UniformScale = 1;
    shape->PaintPicture(dib.Dc(), target, 0xFF000000, ppSelected);
    // With UniformScale set, the selection is a frame two pixels wide inside the target: 50 and 51
    // are in, 52 is out, and so is row 49 above it.
    const Case frame[] = {{50, 50, true}, {51, 51, true}, {52, 52, false}, {149, 119, true}, {100, 49, false}};
    for (const Case& c : frame) EXPECT_EQ(PtInRegion(region, c.x, c.y) != 0, c.in) << c.x << "," << c.y;
    // The document is detached first so that it does not hold on to a deleted handle.
    doc.SelRegion = nullptr;
    DeleteObject(region);
}
