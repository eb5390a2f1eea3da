// TJPEGImage: decoding (colour, grey, CMYK, progressive), encoding and the kept file bytes, the
// picture formats, and the refusal of empty, truncated, oversized and foreign data.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include <jpeglib.h>

#include "JpegTestSupport.h"
#include "foundation/runtime/Errors.h"
#include "foundation/streams/Stream.h"
#include "foundation/TestFolder.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/FileFormats.h"
#include "graphics/GraphicsTestSupport.h"
#include "graphics/Jpeg.h"
#include "graphics/Metafile.h"
#include "graphics/MetafileCanvas.h"
#include "graphics/Picture.h"

namespace jpegtest {

namespace {

// Sends small generated pictures through TJPEGImage, EncodeJpeg and DecodeJpeg and checks sizes,
// sample pixels and file bytes. Colours are COLORREF, with red in the low byte, and decoded pixels
// are compared through Near because JPEG loses detail. Bad input is mostly made from a valid file
// by cutting it, rewriting its size or repeating a scan, and must end in EAbort. An image keeps
// the bytes it was loaded from until its picture changes, so several tests compare whole files as
// well as pixels.
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0xFF0000;
constexpr uint32_t kWhite = 0xFFFFFF;

// Compares the three channels one by one, since a plain difference of the packed values would let
// one channel swamp the others. The tolerance itself is still accepted: 0x0A00F5 against kRed
// differs by 10 in red and 10 in blue, which passes with 12. The top byte is ignored.
bool Near(uint32_t actual, uint32_t expected, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance) return false;
    }
    return true;
}

// The SOF marker's height and width fields replaced.
TBytes WithSize(TBytes jpeg, int width, int height) {
    // The bound keeps the last byte written, at i + 8, inside the data.
    for (size_t i = 0; i + 8 < jpeg.size(); ++i) {
        // 0xC0 marks a baseline frame and 0xC2 a progressive one. After the marker come two length
        // bytes and one of precision, so the height starts at offset 5 and the width at 7.
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            // Both fields are big-endian: 2000 is written as 0x07, 0xD0. The cast keeps the low
            // byte.
            jpeg[i + 5] = static_cast<uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<uint8_t>(height);
            jpeg[i + 7] = static_cast<uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<uint8_t>(width);
            return jpeg;
        }
    }
    // Records a failure but still returns the unchanged bytes, so the calling test goes on.
    ADD_FAILURE() << "no SOF marker";
    return jpeg;
}

// Starts from a new image, so being empty afterwards means that the failed load left nothing
// behind.
void ExpectAbort(const TBytes& bytes, const char* what) {
    TJPEGImage image;
    TBytesStream stream(bytes);
    EXPECT_THROW(image.LoadFromStream(stream), EAbort) << what;
    EXPECT_TRUE(image.GetEmpty()) << what;
}

}  // namespace

TEST(Jpeg, EncodedPictureDecodesToTheSameSizeAndColours) {
    TBitmap picture;
    MakeQuadrantPicture(picture, 64, 48);
    TJPEGImage jpeg;
    jpeg.Assign(&picture);
    EXPECT_EQ(jpeg.GetWidth(), 64);
    EXPECT_EQ(jpeg.GetHeight(), 48);
    TMemoryStream file;
    jpeg.SaveToStream(file);
    const TBytes bytes = StreamBytes(file);
    // Guards the reads from the end of the data below: with fewer than two bytes, size() - 2 would
    // wrap around.
    ASSERT_GT(bytes.size(), 4u);
    // A JPEG file opens with the start marker FF D8 and closes with the end marker FF D9.
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8);
    EXPECT_EQ(bytes[bytes.size() - 2], 0xFF);
    EXPECT_EQ(bytes[bytes.size() - 1], 0xD9);

    TJPEGImage loaded;
    // Saving leaves the stream at its end, and loading reads from the current position, so it has
    // to be rewound.
    file.MoveTo(0);
    loaded.LoadFromStream(file);
    ASSERT_EQ(loaded.GetWidth(), 64);
    ASSERT_EQ(loaded.GetHeight(), 48);
    EXPECT_EQ(loaded.Bitmap().GetPixelFormat(), pf24bit);
    // One spot in each 32 × 24 quadrant, well away from the borders, where compression mixes
    // neighbouring colours.
    const struct {
        int x, y;
        uint32_t color;
    } spots[] = {{8, 6, kRed}, {56, 6, kGreen}, {8, 42, kBlue}, {56, 42, kWhite}};
    for (const auto& s : spots)
        EXPECT_TRUE(Near(PixelOf(loaded.Bitmap(), s.x, s.y), s.color, 12)) << s.x << "," << s.y << ": " << std::hex
                                                                           << PixelOf(loaded.Bitmap(), s.x, s.y);
}

TEST(Jpeg, LoadingReadsFromTheStreamPositionToTheEnd) {
    TBitmap picture;
    MakeQuadrantPicture(picture, 16, 16);
    const TBytes jpeg = EncodeJpeg(picture, 90);
    TMemoryStream stream;
    stream.WriteBuffer("prefix", 6);
    stream.WriteBuffer(jpeg.data(), static_cast<int32_t>(jpeg.size()));
    // Skips the six bytes of the prefix. A load that went back to the start of the stream would
    // meet "prefix" instead of the start marker.
    stream.MoveTo(6);
    TJPEGImage image;
    image.LoadFromStream(stream);
    EXPECT_EQ(image.GetWidth(), 16);
    EXPECT_EQ(stream.Position(), stream.Size());
}

TEST(Jpeg, SavingALoadedImageWritesTheLoadedBytesUntilThePictureChanges) {
    TBitmap picture;
    MakeQuadrantPicture(picture, 32, 32);
    TBytes original = EncodeJpeg(picture, 50);
    // Goes in just before the two bytes of the end marker. The length 0x0006 counts its own two
    // bytes and the four letters. Encoding the picture again would not produce this segment, so
    // equal output proves that the loaded bytes were written back.
    original.insert(original.end() - 2, {0xFF, 0xFE, 0x00, 0x06, 'n', 'o', 't', 'e'});  // a comment segment
    TJPEGImage image;
    TBytesStream in(original);
    image.LoadFromStream(in);
    TMemoryStream out;
    image.SaveToStream(out);
    EXPECT_EQ(StreamBytes(out), original);

    int changes = 0;
    image.OnChange = [&](TObject*) { ++changes; };
    // Drawing goes straight to the inner bitmap's canvas, not through the image. The image must
    // still notice it, report a change and give up the kept bytes, or saving would write the old
    // picture.
    image.Bitmap().GetCanvas()->Brush().SetColor(static_cast<TColorValue>(kBlue));
    image.Bitmap().GetCanvas()->FillRect(TRect{0, 0, 32, 32});
    EXPECT_GE(changes, 1);
    TMemoryStream again;
    image.SaveToStream(again);
    EXPECT_NE(StreamBytes(again), original);
    TJPEGImage reloaded;
    again.MoveTo(0);
    reloaded.LoadFromStream(again);
    // Checks that the new file holds the painted picture; different bytes alone would not show
    // that.
    EXPECT_TRUE(Near(PixelOf(reloaded.Bitmap(), 16, 16), kBlue, 12));
}

TEST(Jpeg, QualityIsClampedAndAChangeEncodesAgain) {
    TBitmap noise;
    // Noise hardly compresses, so its encoded size follows the quality closely; a flat picture
    // would give similar sizes at both settings.
    MakeNoisePicture(noise, 64, 64, 7);
    TJPEGImage jpeg;
    EXPECT_EQ(jpeg.CompressionQuality(), TJPEGImage::kDefaultQuality);
    jpeg.Assign(&noise);
    jpeg.SetCompressionQuality(95);
    // The size is read between the two settings, so the second call to Data has to encode again at
    // the new quality.
    const size_t fine = jpeg.Data().size();
    jpeg.SetCompressionQuality(20);
    const size_t coarse = jpeg.Data().size();
    // Asks for more than one and a half times the size: with 1000 bytes at quality 20, quality 95
    // must need at least 1501.
    EXPECT_GT(fine, coarse + coarse / 2);
    // Out-of-range values are not refused but moved to the nearest end of 1 to 100.
    jpeg.SetCompressionQuality(0);
    EXPECT_EQ(jpeg.CompressionQuality(), 1);
    jpeg.SetCompressionQuality(500);
    EXPECT_EQ(jpeg.CompressionQuality(), 100);
}

TEST(Jpeg, GreyCmykAndProgressiveFilesDecode) {
    // Grey: one channel, spread into three.
    TLibjpegSpec grey;
    grey.width = 8;
    grey.height = 8;
    grey.colorSpace = JCS_GRAYSCALE;
    grey.components = 1;
    grey.pixel = [](int, int, uint8_t* p) { p[0] = 77; };
    TBitmap decoded;
    const TBytes greyFile = LibjpegEncode(grey);
    DecodeJpeg(greyFile.data(), greyFile.size(), decoded);
    EXPECT_EQ(decoded.GetPixelFormat(), pf24bit);
    // The grey level 77 is 0x4D and must appear in all three channels of the 24-bit result.
    EXPECT_TRUE(Near(PixelOf(decoded, 3, 3), 0x4D4D4D, 1)) << std::hex << PixelOf(decoded, 3, 3);

    // CMYK as Adobe's programs write it (inks inverted, Adobe marker): magenta and yellow ink make red.
    TLibjpegSpec cmyk;
    cmyk.width = 16;
    cmyk.height = 16;
    cmyk.colorSpace = JCS_CMYK;
    cmyk.components = 4;
    cmyk.pixel = [](int, int, uint8_t* p) {
        p[0] = 255;  // no cyan
        p[1] = 0;    // full magenta
        p[2] = 0;    // full yellow
        p[3] = 255;  // no black
    };
    const TBytes cmykFile = LibjpegEncode(cmyk);
    // The same bitmap receives all three files, so each decode also has to replace the size and
    // pixels of the one before.
    DecodeJpeg(cmykFile.data(), cmykFile.size(), decoded);
    EXPECT_TRUE(Near(PixelOf(decoded, 8, 8), kRed, 8)) << std::hex << PixelOf(decoded, 8, 8);

    TLibjpegSpec progressive;
    progressive.width = 40;
    progressive.height = 24;
    progressive.progressive = true;
    progressive.pixel = [](int x, int, uint8_t* p) {
        p[0] = x < 20 ? 255 : 0;
        p[1] = 0;
        p[2] = x < 20 ? 0 : 255;
    };
    const TBytes progressiveFile = LibjpegEncode(progressive);
    DecodeJpeg(progressiveFile.data(), progressiveFile.size(), decoded);
    EXPECT_EQ(decoded.GetWidth(), 40);
    // The picture is red left of x = 20 and blue from there on; both samples lie 16 pixels or so
    // from that edge.
    EXPECT_TRUE(Near(PixelOf(decoded, 4, 12), kRed, 12)) << std::hex << PixelOf(decoded, 4, 12);
    EXPECT_TRUE(Near(PixelOf(decoded, 36, 12), kBlue, 12)) << std::hex << PixelOf(decoded, 36, 12);
}

TEST(Jpeg, ProgressiveFileOfTooManyScansIsRefused) {
    TLibjpegSpec spec;
    spec.width = 16;
    spec.height = 16;
    spec.progressive = true;
    spec.pixel = [](int x, int y, uint8_t* p) { p[0] = p[1] = p[2] = static_cast<uint8_t>(x * 16 + y); };
    const TBytes file = LibjpegEncode(spec);
    // The first scan (DC coefficients, from its SOS marker to the next), repeated at the end: libjpeg
    // warns about a scan it has seen before and goes on, so only the scan bound stops the repetition.
    std::vector<size_t> scans;
    // Inside compressed data a 0xFF byte is followed by a stuffed zero or a restart marker, so FF
    // DA found there cannot be mistaken for a new scan.
    for (size_t i = 0; i + 1 < file.size(); ++i)
        if (file[i] == 0xFF && file[i + 1] == 0xDA) scans.push_back(i);
    ASSERT_GE(scans.size(), 2u);
    const TBytes scan(file.begin() + static_cast<std::ptrdiff_t>(scans[0]),
                      file.begin() + static_cast<std::ptrdiff_t>(scans[1]));
    auto withRepeats = [&](int repeats) {
        // Takes off the two-byte end marker, appends the copies and puts the marker back, so that
        // the result is a complete file and only its number of scans is unusual.
        TBytes b(file.begin(), file.end() - 2);
        for (int i = 0; i < repeats; ++i) b.insert(b.end(), scan.begin(), scan.end());
        b.push_back(0xFF);
        b.push_back(0xD9);
        return b;
    };
    TBitmap decoded;
    // The copies come on top of the scans the file already has, and staying 20 below the bound
    // leaves room for those. This shows that repetition alone is no reason to refuse a file.
    for (int repeats : {3, kMaxJpegScans - 20}) {
        const TBytes few = withRepeats(repeats);
        TBitmap fewDecoded;
        DecodeJpeg(few.data(), few.size(), fewDecoded);
        EXPECT_EQ(fewDecoded.GetWidth(), 16) << repeats;
    }
    // The copies alone exceed the bound, however many scans the encoder wrote itself.
    const TBytes many = withRepeats(kMaxJpegScans + 10);
    EXPECT_THROW(DecodeJpeg(many.data(), many.size(), decoded), EAbort);
}

TEST(Jpeg, EveryTruncationIsRefused) {
    TBitmap picture;
    MakeQuadrantPicture(picture, 24, 16);
    const TBytes file = EncodeJpeg(picture, 75);
    // Covers everything from no bytes at all, where data() may be null, up to a file that lacks
    // only its last byte. In that longest cut the picture data is complete, so the decoder has to
    // insist on the whole end marker.
    for (size_t length = 0; length < file.size(); ++length) {
        const TBytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
        TBitmap decoded;
        EXPECT_THROW(DecodeJpeg(cut.data(), cut.size(), decoded), EAbort) << length;
        EXPECT_TRUE(decoded.GetEmpty()) << length;
    }
}

// Each is refused and leaves the image empty; how long a refusal takes is a figure of the pictures benchmarks.
TEST(Jpeg, ForeignZeroSizedAndOversizedDataIsRefused) {
    TBitmap picture;
    MakeQuadrantPicture(picture, 16, 16);
    const TBytes valid = EncodeJpeg(picture, 75);
    TBmpSpec bmp;
    // One red pixel in blue, green, red order and a byte that pads the row to four.
    bmp.pixels = {0, 0, 255, 0};
    // The size cases keep the small valid file and change only the claimed size. 65000 × 2000 at 3
    // bytes a pixel is 390 million bytes, although each side is below 65535. 9000 × 9000 needs 243
    // million bytes, which the few compressed bytes of a 16 × 16 picture cannot fill.
    const struct {
        const char* what;
        TBytes bytes;
    } cases[] = {
        {"empty", {}},
        {"a BMP file", MakeBmp(bmp)},
        {"start and end markers only", {0xFF, 0xD8, 0xFF, 0xD9}},
        {"start marker, then noise", {0xFF, 0xD8, 0x12, 0x34, 0x56, 0x78, 0x9A}},
        {"zero width", WithSize(valid, 0, 16)},
        {"zero height", WithSize(valid, 16, 0)},
        {"65535 x 65535", WithSize(valid, 65535, 65535)},
        {"more pixel bytes than a bitmap may have", WithSize(valid, 65000, 2000)},
        {"a large size the data cannot fill", WithSize(valid, 9000, 9000)},
    };
    for (const auto& c : cases) ExpectAbort(c.bytes, c.what);
}

TEST(Jpeg, AFailedLoadLeavesTheImageAsItWas) {
    TBitmap picture;
    MakeQuadrantPicture(picture, 20, 10);
    TJPEGImage image;
    image.Assign(&picture);
    // Taken before the failed load, as the reference for the bytes the image must still return.
    const TBytes before = image.Data();
    int changes = 0;
    // Attached after Assign, so the count covers only the failed load, which must not report a
    // change.
    image.OnChange = [&](TObject*) { ++changes; };
    TBytes broken = before;
    // Half of a valid file still starts with a proper header, so the failure comes after decoding
    // could have begun; the image may take over a result only once it is complete.
    broken.resize(broken.size() / 2);
    TBytesStream stream(broken);
    EXPECT_THROW(image.LoadFromStream(stream), EAbort);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(image.GetWidth(), 20);
    EXPECT_EQ(image.Data(), before);
}

TEST(Jpeg, AssignAndCopyIntoMoveThePictureBetweenKinds) {
    TBitmap picture;
    MakeQuadrantPicture(picture, 16, 16);
    TJPEGImage jpeg;
    jpeg.Assign(&picture);

    // A bitmap takes the decoded picture (through CopyInto).
    TBitmap bitmap;
    bitmap.Assign(&jpeg);
    EXPECT_EQ(bitmap.GetWidth(), 16);
    EXPECT_EQ(PixelOf(bitmap, 0, 0), kRed);

    // Another JPEG image takes the picture, its bytes and its quality.
    jpeg.SetCompressionQuality(42);
    TJPEGImage copy;
    copy.Assign(&jpeg);
    EXPECT_EQ(copy.CompressionQuality(), 42);
    EXPECT_EQ(copy.Data(), jpeg.Data());

    // A metafile is drawn at its size.
    TMetafile metafile;
    metafile.SetSize(10, 6);
    {
        // The canvas lives in its own block so that it is finished before the metafile is measured
        // and drawn below.
        TMetafileCanvas canvas(metafile);
        canvas.Brush().SetColor(static_cast<TColorValue>(kGreen));
        canvas.FillRect(TRect{0, 0, 10, 6});
    }
    TJPEGImage drawn;
    drawn.Assign(&metafile);
    EXPECT_EQ(drawn.GetWidth(), metafile.GetWidth());
    EXPECT_TRUE(Near(PixelOf(drawn.Bitmap(), 1, 1), kGreen, 2)) << std::hex << PixelOf(drawn.Bitmap(), 1, 1);

    // Nil empties; an empty image saves nothing.
    jpeg.Assign(nullptr);
    EXPECT_TRUE(jpeg.GetEmpty());
    TMemoryStream nothing;
    // Saving an empty image is allowed and writes no bytes, while encoding an empty bitmap
    // directly is an error.
    jpeg.SaveToStream(nothing);
    EXPECT_EQ(nothing.Size(), 0);
    TBitmap emptyBitmap;
    EXPECT_THROW(EncodeJpeg(emptyBitmap, 90), EAbort);
}

TEST(Jpeg, DrawsIntoACanvas) {
    TBitmap picture;
    MakeQuadrantPicture(picture, 16, 16);
    TJPEGImage jpeg;
    jpeg.Assign(&picture);
    TBitmap target;
    MakeFilled(target, 32, 32, 0x000000);
    // The 16 × 16 picture is doubled, so each quadrant covers 16 × 16 pixels of the target. (2, 2)
    // falls in the red one and (29, 29) in the white one, and neither may keep the black fill.
    target.GetCanvas()->DrawStretched(TRect{0, 0, 32, 32}, &jpeg);
    EXPECT_EQ(PixelOf(target, 2, 2), kRed);
    EXPECT_EQ(PixelOf(target, 29, 29), kWhite);
}

TEST(Jpeg, RegisteredForJpgAndJpegFiles) {
    // The mixed spellings show that the lookup ignores case.
    for (const char* extension : {"jpg", "JPEG", "Jpg"}) {
        TGraphicClass make = GraphicFormats().FindClass(extension);
        ASSERT_NE(make, nullptr) << extension;
        // The class function returns a new object that the caller owns, so it goes into a smart
        // pointer at once.
        std::unique_ptr<TGraphic> graphic(make());
        EXPECT_NE(dynamic_cast<TJPEGImage*>(graphic.get()), nullptr) << extension;
    }
    TBitmap picture;
    MakeQuadrantPicture(picture, 12, 8);
    TJPEGImage jpeg;
    jpeg.Assign(&picture);
    TestFolder folder;
    jpeg.SaveToFile(folder.Path("picture.JPG"));
    TPicture loaded;
    // TPicture has only the file name to go by before it creates a graphic, and the extension is
    // in capitals here. It must end up with a TJPEGImage that has the saved width.
    loaded.LoadFromFile(folder.Path("picture.JPG"));
    EXPECT_NE(dynamic_cast<TJPEGImage*>(loaded.GetGraphic()), nullptr);
    EXPECT_EQ(loaded.GetWidth(), 12);
}

}  // namespace jpegtest
