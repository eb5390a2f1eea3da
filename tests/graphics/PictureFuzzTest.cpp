// The PNG and GIF readers fed thousands of mutated copies of valid files (bit flips, cuts, inserted
// and overwritten bytes) and a corpus of broken ones: each must return, or raise the silent abort and
// keep the picture it had; nothing else may escape; each loop runs a fixed number of times from a fixed seed.
#include <windows.h>

#include <gtest/gtest.h>

#include "PictureTestSupport.h"
#include "foundation/runtime/Errors.h"
#include "foundation/Mutate.h"
#include "graphics/Bitmap.h"
#include "graphics/Gif.h"
#include "graphics/Png.h"

namespace picturefuzztest {

namespace {

constexpr int kIterations = 4000;

std::vector<std::string> ValidPngs() {
    std::vector<std::string> files;
    TPngLayout palette;
    palette.width = 9;
    palette.height = 7;
    palette.colorType = 3;
    palette.depth = 4;
    palette.interlace = 1;
    palette.filter = -1;
    for (uint32_t i = 0; i < 63; ++i) palette.samples.push_back(static_cast<uint16_t>(i * 7 % 16));
    for (int i = 0; i < 16; ++i)
        palette.plte += std::string{static_cast<char>(i * 16), static_cast<char>(255 - i), 'x'};
    palette.trns = std::string("\x00\x80\xFF", 3);
    palette.gamma = 45455;
    files.push_back(MakePng(palette));
    TPngLayout rgba;
    rgba.width = 12;
    rgba.height = 10;
    rgba.colorType = 6;
    rgba.depth = 16;
    rgba.filter = -1;
    rgba.dataChunks = 3;
    for (uint32_t i = 0; i < 12 * 10 * 4; ++i) rgba.samples.push_back(static_cast<uint16_t>(i * 2654435761u >> 16));
    files.push_back(MakePng(rgba));
    TPngLayout grey;
    grey.width = 17;
    grey.height = 3;
    grey.colorType = 0;
    grey.depth = 2;
    for (uint32_t i = 0; i < 51; ++i) grey.samples.push_back(static_cast<uint16_t>(i % 4));
    files.push_back(MakePng(grey));
    files.push_back(ResourceBytes("TK_PATTERN_PNG"));
    TPNGImage saved;
    Fill24(saved, 20, 20,
           [](int x, int y) { return static_cast<uint32_t>(x * 12) << 16 | static_cast<uint32_t>(y * 12); });
    files.push_back(SaveBytes(saved));
    return files;
}

std::vector<std::string> ValidGifs() {
    std::vector<std::string> files;
    TGifLayout animation;
    for (int i = 0; i < 8; ++i)
        animation.globalTable.push_back({static_cast<uint8_t>(i * 30), 0, static_cast<uint8_t>(255 - i)});
    animation.beforeFrames = std::string("!\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    for (int f = 0; f < 3; ++f) {
        TGifFrameLayout frame;
        frame.left = static_cast<uint16_t>(f);
        frame.width = 7;
        frame.height = 5;
        frame.interlaced = f == 1;
        frame.transparentIndex = f == 2 ? 3 : -1;
        if (f == 2) frame.localTable = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}};
        for (int i = 0; i < 35; ++i) frame.pixels.push_back(static_cast<uint8_t>((i * (f + 3)) % (f == 2 ? 4 : 8)));
        animation.frames.push_back(frame);
    }
    files.push_back(MakeGif(animation));
    files.push_back(ResourceBytes("TK_PATTERN_GIF"));
    TBitmap bitmap;
    Fill24(bitmap, 30, 20, [](int x, int y) { return static_cast<uint32_t>((x / 3 + y / 4) % 6) * 0x2A1F13u; });
    TGIFImage saved;
    saved.AddFrame(&bitmap);
    files.push_back(SaveBytes(saved));
    return files;
}

// The picture's own image (pixels) as it is, to see that a refusal left it alone.
template <class T>
const void* Identity(T& picture);
template <>
const void* Identity(TPNGImage& picture) {
    return picture.Image();
}
template <>
const void* Identity(TGIFImage& picture) {
    return picture.Data();
}

template <class T>
void Feed(const std::vector<std::string>& valid, uint32_t seed, int& loaded, int& refused) {
    TMutator m(seed);
    RunIterations(kIterations, [&](int i) {
        const std::string bad = m.Mutate(valid[static_cast<size_t>(i) % valid.size()]);
        T picture;
        ASSERT_TRUE(LoadBytes(picture, valid[0]));
        const void* before = Identity(picture);
        bool ok = false;
        try {
            ok = LoadBytes(picture, bad);
            if (ok) {
                // What loaded is a usable picture: it draws into a bitmap and saves.
                TBitmap copy;
                copy.Assign(&picture);
                SaveBytes(picture);
            }
        } catch (const std::exception& e) {
            ADD_FAILURE() << "iteration " << i << ": " << e.what();
        }
        if (ok) {
            ++loaded;
        } else {
            ++refused;
            EXPECT_EQ(Identity(picture), before) << "iteration " << i;
        }
    });
}

}  // namespace

TEST(PictureFuzz, PngReaderSurvivesMutatedFiles) {
    int loaded = 0, refused = 0;
    Feed<TPNGImage>(ValidPngs(), 0xC0FFEE, loaded, refused);
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
}

TEST(PictureFuzz, GifReaderSurvivesMutatedFiles) {
    int loaded = 0, refused = 0;
    Feed<TGIFImage>(ValidGifs(), 0xBADF00D, loaded, refused);
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
}

// Broken files that name sizes, lengths and counts far beyond what they hold: refused or read within
// bounds.
TEST(PictureFuzz, ClaimsBeyondTheDataAreBounded) {
    const std::string png = ValidPngs()[4];
    const std::string ihdr = png.substr(8, 25);
    auto withSize = [&](uint32_t w, uint32_t h) {
        std::string header = ihdr.substr(8, 13);
        header.replace(0, 8, BigEndian32(w) + BigEndian32(h));
        return png.substr(0, 8) + PngChunk("IHDR", header) + png.substr(33);
    };
    const std::string pngCases[] = {
        withSize(0xFFFF, 0xFFFF), withSize(0x10000, 0x1000), withSize(65536, 1), withSize(1, 65536),
        withSize(2000, 2000),  // 12 MB from a few hundred bytes of data
        png.substr(0, 33) + BigEndian32(0x7FFFFFFF) + "IDAT" + std::string(64, 'z'),
        png.substr(0, 33) + BigEndian32(0xFFFFFFF0) + "tEXt" + std::string(64, 'z'),
        png.substr(0, 33) + std::string(12 * 2000, '\0'),  // 2,000 empty chunks of type 0
    };
    for (const std::string& file : pngCases) {
        TPNGImage image;
        EXPECT_FALSE(LoadBytes(image, file));
        EXPECT_TRUE(image.GetEmpty());
    }
    // Many small known chunks: refused once there are absurdly many.
    std::string manyGamma = png.substr(0, 33);
    for (int i = 0; i < 5000; ++i) manyGamma += PngChunk("gAMA", BigEndian32(45455));
    TPNGImage image;
    EXPECT_FALSE(LoadBytes(image, manyGamma + png.substr(33)));

    // GIF: a frame claiming 65535 × 65535 pixels; a screen of that size with a tiny frame; a data
    // sub-block claiming 255 bytes at the end; thousands of empty frames.
    TGifLayout layout;
    layout.globalTable = {{0, 0, 0}, {255, 255, 255}};
    TGifFrameLayout frame;
    frame.width = 2;
    frame.height = 2;
    frame.pixels = {0, 1, 1, 0};
    layout.frames.push_back(frame);
    TGifLayout bigScreen = layout;
    bigScreen.width = bigScreen.height = 0xFFFF;
    TGIFImage big;
    ASSERT_TRUE(LoadBytes(big, MakeGif(bigScreen)));
    EXPECT_EQ(big.GetWidth(), 2);
    std::string manyFrames = MakeGif(layout);
    manyFrames.pop_back();
    for (int i = 0; i < 20000; ++i) manyFrames += std::string(",\0\0\0\0\x01\0\x01\0\0\x02\0", 12);
    manyFrames += ';';
    TGIFImage many;
    ASSERT_TRUE(LoadBytes(many, manyFrames));
    EXPECT_LE(many.FrameCount(), 16384);
    TGifLayout bigFrame = layout;
    bigFrame.frames[0].width = bigFrame.frames[0].height = 8000;  // 8 MB of 1-bit rows
    TGIFImage bomb;
    EXPECT_FALSE(LoadBytes(bomb, MakeGif(bigFrame)));
    std::string longBlock = MakeGif(layout);
    longBlock.resize(longBlock.size() - 3);
    longBlock += '\xFF';
    TGIFImage cut;
    EXPECT_TRUE(LoadBytes(cut, longBlock));
}

}  // namespace picturefuzztest
