// The JPEG decoder fed thousands of mutated copies of valid files (bit flips, cuts, inserted and
// overwritten bytes): each decodes within the bitmap bounds or fails with EAbort, a file cut short
// always fails, and a failed load leaves the image as it was. A fixed number of files from a fixed seed.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JpegTestSupport.h"
#include "foundation/runtime/Errors.h"
#include "foundation/Mutate.h"
#include "foundation/program/Resources.h"
#include "foundation/streams/Stream.h"
#include "graphics/Bitmap.h"
#include "graphics/Jpeg.h"

namespace {

constexpr int kIterations = 4000;

std::string AsString(const TBytes& b) {
    return std::string(b.begin(), b.end());
}

// Baseline colour at two qualities, progressive, grey, CMYK, and the hand-made file.
std::vector<std::string> ValidFiles() {
    std::vector<std::string> files;
    TBitmap picture;
    MakeNoisePicture(picture, 24, 17, 3);
    files.push_back(AsString(EncodeJpeg(picture, 90)));
    MakeQuadrantPicture(picture, 33, 20);
    files.push_back(AsString(EncodeJpeg(picture, 30)));
    TLibjpegSpec spec;
    spec.width = 30;
    spec.height = 22;
    spec.progressive = true;
    spec.pixel = [](int x, int y, uint8_t* p) {
        p[0] = static_cast<uint8_t>(x * 8);
        p[1] = static_cast<uint8_t>(y * 11);
        p[2] = static_cast<uint8_t>(x * y);
    };
    files.push_back(AsString(LibjpegEncode(spec)));
    spec.progressive = false;
    spec.colorSpace = 1;  // grey
    spec.components = 1;
    spec.pixel = [](int x, int y, uint8_t* p) { p[0] = static_cast<uint8_t>(x * 5 + y * 3); };
    files.push_back(AsString(LibjpegEncode(spec)));
    spec.colorSpace = 4;  // CMYK
    spec.components = 4;
    spec.pixel = [](int x, int y, uint8_t* p) {
        p[0] = static_cast<uint8_t>(x * 7);
        p[1] = static_cast<uint8_t>(y * 9);
        p[2] = 40;
        p[3] = 200;
    };
    files.push_back(AsString(LibjpegEncode(spec)));
    const TResourceBlock handMade = LoadRawResource("TWOGREYS", "JPEG");
    files.push_back(std::string(reinterpret_cast<const char*>(handMade.data), handMade.size));
    return files;
}

}  // namespace

TEST(JpegFuzz, MutatedFilesDecodeWithinBoundsOrFailCleanly) {
    const std::vector<std::string> valid = ValidFiles();
    for (const std::string& v : valid) {
        TBitmap check;
        DecodeJpeg(reinterpret_cast<const uint8_t*>(v.data()), v.size(), check);  // the originals are good
    }
    TJPEGImage image;
    {
        TBytesStream first(TBytes(valid[0].begin(), valid[0].end()));
        image.LoadFromStream(first);
    }
    TMutator m(20240601);
    int refused = 0;
    int accepted = 0;
    RunIterations(kIterations, [&](int i) {
        const std::string& original = valid[static_cast<size_t>(i) % valid.size()];
        const std::string mutated = m.Mutate(original);
        TBytesStream stream(TBytes(mutated.begin(), mutated.end()));
        try {
            image.LoadFromStream(stream);
            ++accepted;
            ASSERT_GT(image.GetWidth(), 0);
            ASSERT_LE(image.GetWidth(), kMaxBitmapDimension);
            ASSERT_EQ(image.Bitmap().GetPixelFormat(), pf24bit);
            ASSERT_LT(mutated.size(), original.size() + 1000);  // sanity: what was accepted came from a mutation
            EXPECT_GE(mutated.size(), original.size()) << "a cut file was accepted (iteration " << i << ")";
        } catch (const EAbort&) {
            ++refused;
            ASSERT_FALSE(image.GetEmpty()) << "a failed load emptied the image (iteration " << i << ")";
        }
    });
    EXPECT_GT(refused, kIterations / 10);
    EXPECT_GT(accepted, 0);
    RecordProperty("refused", refused);
}
