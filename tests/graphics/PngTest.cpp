// The PNG codec: every colour type and depth, interlacing, filters, gamma, transparency, several data
// chunks, unknown chunks, saving and reloading, the failures, and the picture made by Tk.
#include <windows.h>

#include <gtest/gtest.h>

#include <zlib.h>

#include <cmath>

#include "PictureTestSupport.h"
#include "foundation/Errors.h"
#include "graphics/Bitmap.h"
#include "graphics/FileFormats.h"
#include "graphics/Png.h"

namespace {

// Stored values instead of colours: two pictures may look alike and still use different indexes
// where a palette repeats a colour.
std::vector<int> Indexes(TBitmap& bitmap) {
    std::vector<int> out;
    for (int y = 0; y < bitmap.GetHeight(); ++y)
        for (int x = 0; x < bitmap.GetWidth(); ++x) out.push_back(IndexAt(bitmap, x, y));
    return out;
}

// Samples of a picture: a varied pattern within the depth.
TPngLayout Pattern(int colorType, int depth, uint32_t width, uint32_t height) {
    TPngLayout s;
    s.colorType = colorType;
    s.depth = depth;
    s.width = width;
    s.height = height;
    const int channels = PngChannels(colorType);
    const uint32_t maximum = (1u << depth) - 1;
    // The product wraps modulo 2^32, which is well defined for unsigned numbers, so each run gets
    // the same pattern. The remainder keeps every sample within the depth.
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c)
                s.samples.push_back(
                    static_cast<uint16_t>(((x * 37 + y * 101 + c * 53) * 2654435761u >> 7) % (maximum + 1)));
    if (colorType == 3) {
        // One entry for each value a sample can take, so no index points past the palette. At
        // depth 4 that is 16 entries in 48 bytes. The components are cut to 8 bits: i = 7 gives
        // 280, stored as 24.
        for (uint32_t i = 0; i <= maximum; ++i) {
            s.plte += static_cast<char>(i * 40);
            s.plte += static_cast<char>(255 - i * 20);
            s.plte += static_cast<char>(i * 7);
        }
    }
    return s;
}

// The colour a sample pixel should show (no gamma), composited over white.
uint32_t Expected(const TPngLayout& s, uint32_t x, uint32_t y) {
    // Works from the samples alone, without the codec. It ignores trns and gamma, so tests that
    // set these work out their own colours.
    const int channels = PngChannels(s.colorType);
    const uint16_t* v = &s.samples[(static_cast<size_t>(y) * s.width + x) * channels];
    // Samples of 16 bits are reduced by dropping the low byte, not by rounding.
    auto high = [&](uint16_t sample) { return s.depth == 16 ? sample >> 8 : sample; };
    // Alpha a over white, as (a × c + 255 × (255 - a)) / 255 rounded down. Alpha 0 gives 255,
    // alpha 255 gives c, and a = 128 with c = 112 gives 46721 / 255 = 183.
    auto over = [](int a, int c) { return (a * c + 65025 - 255 * a) / 255; };
    auto grey = [&](uint16_t sample) {
        if (s.depth == 16) return sample >> 8;
        // Stretches the range of the depth to 0-255: at depth 2, sample 2 gives 2 × 255 / 3 = 170,
        // and at depth 4, sample 1 gives 17.
        return static_cast<int>(sample * 255 / ((1u << s.depth) - 1));
    };
    switch (s.colorType) {
        case 0: {
            const uint32_t g = static_cast<uint32_t>(grey(v[0]));
            return g << 16 | g << 8 | g;
        }
        case 4: {
            const uint32_t g = static_cast<uint32_t>(over(high(v[1]), high(v[0])));
            return g << 16 | g << 8 | g;
        }
        case 3: {
            const auto* p = reinterpret_cast<const uint8_t*>(s.plte.data()) + 3 * v[0];
            return static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
        }
        case 2: return static_cast<uint32_t>(high(v[0])) << 16 | high(v[1]) << 8 | high(v[2]);
        default: {
            const int a = high(v[3]);
            return static_cast<uint32_t>(over(a, high(v[0]))) << 16 | over(a, high(v[1])) << 8 | over(a, high(v[2]));
        }
    }
}

std::vector<uint32_t> ExpectedPixels(const TPngLayout& s) {
    std::vector<uint32_t> out;
    for (uint32_t y = 0; y < s.height; ++y)
        for (uint32_t x = 0; x < s.width; ++x) out.push_back(Expected(s, x, y));
    return out;
}

// Formats expected after loading. Two bits have no bitmap format of their own and go to pf4bit;
// grey of 16 bits and grey with alpha end as pf8bit.
int FormatOf(int colorType, int depth) {
    if (colorType == 2 || colorType == 6) return pf24bit;
    return depth == 1 ? pf1bit : depth <= 4 ? pf4bit : pf8bit;
}

}  // namespace

TEST(Png, EveryColourTypeAndDepthPlainAndInterlaced) {
    // The 15 pairs of colour type and depth that PNG allows.
    const struct {
        int colorType;
        int depth;
    } kinds[] = {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1}, {3, 2},
                 {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};
    // Small sizes leave some Adam7 passes without pixels: 1x1 has the first pass alone. 13x9 has
    // pixels in all seven, and its 13 columns leave a partly filled last byte at depths 1, 2 and
    // 4.
    const struct {
        uint32_t w, h;
    } sizes[] = {{1, 1}, {4, 4}, {3, 5}, {13, 9}, {8, 1}, {1, 8}};
    for (const auto& k : kinds) {
        for (const auto& size : sizes) {
            TPngLayout plain = Pattern(k.colorType, k.depth, size.w, size.h);
            // Takes the five filters in turn, row by row; the interlaced copy inherits this.
            plain.filter = -1;
            TPngLayout interlaced = plain;
            interlaced.interlace = 1;
            const std::string what = "type " + std::to_string(k.colorType) + " depth " + std::to_string(k.depth) + " " +
                                     std::to_string(size.w) + "x" + std::to_string(size.h);
            TPNGImage a, b;
            ASSERT_TRUE(LoadBytes(a, MakePng(plain))) << what;
            ASSERT_TRUE(LoadBytes(b, MakePng(interlaced))) << what;
            EXPECT_EQ(a.GetPixelFormat(), FormatOf(k.colorType, k.depth)) << what;
            EXPECT_EQ(a.GetWidth(), static_cast<int>(size.w)) << what;
            EXPECT_EQ(AllRgb(a), ExpectedPixels(plain)) << what;
            EXPECT_EQ(AllRgb(b), AllRgb(a)) << what;
            // Equal colours are not enough for palette pictures: interlacing must not change the
            // stored indexes either.
            if (a.GetPixelFormat() != pf24bit) {
                EXPECT_EQ(Indexes(b), Indexes(a)) << what;
            }
        }
    }
}

TEST(Png, EveryFilterDecodes) {
    for (int filter = 0; filter <= 4; ++filter) {
        // Chosen for their different filter distances: 3 bytes for RGB of 8 bits, 8 bytes for RGBA
        // of 16, and the minimum of 1 for 4-bit grey.
        for (const auto& kind : {std::make_pair(2, 8), std::make_pair(6, 16), std::make_pair(0, 4)}) {
            TPngLayout s = Pattern(kind.first, kind.second, 11, 7);
            s.filter = filter;
            TPNGImage image;
            ASSERT_TRUE(LoadBytes(image, MakePng(s))) << filter;
            EXPECT_EQ(AllRgb(image), ExpectedPixels(s)) << "filter " << filter << " type " << kind.first;
        }
        // A diagonal ramp, where the Paeth predictor takes the upper-left byte.
        TPngLayout ramp = Pattern(2, 8, 16, 16);
        for (size_t i = 0; i < ramp.samples.size(); ++i) {
            // A row holds 16 × 3 = 48 samples, so i = 50 is y = 1, x = 0, c = 2.
            const int x = static_cast<int>(i / 3 % 16), y = static_cast<int>(i / 48), c = static_cast<int>(i % 3);
            // One step right adds 3 and one step down takes 3 away. For a value v, the left
            // neighbour is v - 3, the one above v + 3 and the upper left v, so the Paeth estimate
            // is exactly v and the upper left wins. The values run from 55 to 225, so the mask
            // changes nothing.
            ramp.samples[i] = static_cast<uint16_t>((100 + 3 * x - 3 * y + 40 * c) & 0xFF);
        }
        ramp.filter = filter;
        TPNGImage image;
        ASSERT_TRUE(LoadBytes(image, MakePng(ramp)));
        EXPECT_EQ(AllRgb(image), ExpectedPixels(ramp)) << "ramp, filter " << filter;
    }
}

TEST(Png, SeveralDataChunksDecodeLikeOne) {
    TPngLayout one = Pattern(2, 8, 40, 30);
    one.filter = -1;
    TPngLayout many = one;
    // The cuts fall at arbitrary bytes of the zlib stream, so the decoder has to carry its state
    // from one chunk to the next.
    many.dataChunks = 7;
    TPNGImage a, b;
    ASSERT_TRUE(LoadBytes(a, MakePng(one)));
    ASSERT_TRUE(LoadBytes(b, MakePng(many)));
    EXPECT_EQ(AllRgb(b), AllRgb(a));
    EXPECT_EQ(AllRgb(a), ExpectedPixels(one));
}

TEST(Png, TwoBitGreyIsHeldAsFourBitValues) {
    TPngLayout s;
    s.colorType = 0;
    s.depth = 2;
    s.width = 4;
    s.height = 1;
    s.samples = {0, 1, 2, 3};
    TPNGImage image;
    ASSERT_TRUE(LoadBytes(image, MakePng(s)));
    EXPECT_EQ(image.GetPixelFormat(), pf4bit);
    // Each 2-bit value is repeated in both halves of the four bits, which is a multiplication by
    // 5: 2, or 10 in binary, becomes 1010, or 10.
    EXPECT_EQ(Indexes(image), (std::vector<int>{0, 5, 10, 15}));
    const auto palette = PaletteOf(image);
    ASSERT_EQ(palette.size(), 16u);
    const uint32_t levels[4] = {0x000000, 0x555555, 0xAAAAAA, 0xFFFFFF};
    // The grey depends on the low two bits of the index: 5, 10 and 15 leave 1, 2 and 3, so the
    // stretched values still show the right level.
    for (size_t i = 0; i < 16; ++i) EXPECT_EQ(palette[i], levels[i % 4]) << i;
}

TEST(Png, TransparencyOfPaletteEntriesShowsOverWhite) {
    TPngLayout s;
    s.colorType = 3;
    s.depth = 8;
    s.width = 4;
    s.height = 1;
    s.samples = {0, 1, 2, 3};
    s.plte = std::string("\x10\x20\x30\x40\x50\x60\x70\x80\x90\xA0\xB0\xC0", 12);
    // One alpha for each palette entry in order: the first is transparent, the second opaque, the
    // third about half. The explicit length is needed because the first byte is zero.
    s.trns = std::string("\x00\xFF\x80", 3);  // entry 3 has none: opaque
    TPNGImage image;
    ASSERT_TRUE(LoadBytes(image, MakePng(s)));
    const auto p = AllRgb(image);
    EXPECT_EQ(p[0], 0xFFFFFFu);
    EXPECT_EQ(p[1], 0x405060u);
    // The blend over white for alpha 0x80 and the red 0x70 of the third entry, rounded down to
    // 183.
    const uint32_t half = (0x80 * 0x70 + 65025 - 255 * 0x80) / 255;
    EXPECT_EQ(p[2] >> 16, half);
    EXPECT_EQ(p[3], 0xA0B0C0u);

    // A tRNS longer than the palette is bounded by it.
    s.trns = std::string(300, '\0');
    // 300 alphas stand against 4 palette entries; those past the palette must be dropped, and the
    // four that count are transparent, so white shows everywhere.
    ASSERT_TRUE(LoadBytes(image, MakePng(s)));
    for (uint32_t c : AllRgb(image)) EXPECT_EQ(c, 0xFFFFFFu);
}

TEST(Png, GammaCorrectsColoursButNotAlpha) {
    TPngLayout s;
    s.colorType = 6;
    s.depth = 8;
    s.width = 2;
    s.height = 1;
    // The first pixel is opaque and shows the corrected colours directly. The second has alpha 0
    // and must stay white: if the alpha were changed, its colour would shine through.
    s.samples = {64, 128, 192, 255, 64, 128, 192, 0};
    s.gamma = 100000;  // table[i] = 255 × (i / 255) ^ (1 / 2.2)
    // Sample 64 becomes 136, while 0 and 255 stay as they are.
    auto table = [](int i) { return static_cast<uint32_t>(std::nearbyint(255.0 * std::pow(i / 255.0, 1 / 2.2))); };
    // The correction must also reach the pixels when the gamma arrives after them, so a decoder
    // cannot rely on having met it before the image data.
    for (bool after : {false, true}) {
        s.gammaAfterData = after;
        TPNGImage image;
        ASSERT_TRUE(LoadBytes(image, MakePng(s)));
        const auto p = AllRgb(image);
        EXPECT_EQ(p[0], table(64) << 16 | table(128) << 8 | table(192)) << "gAMA after the data: " << after;
        EXPECT_EQ(p[1], 0xFFFFFFu);
    }
    // A gamma of 0 means nothing.
    s.gamma = 0;
    // MakePng leaves the chunk out when gamma is 0, so a chunk that really holds 0 has to be
    // passed in ready made.
    s.extraBeforeData = PngChunk("gAMA", BigEndian32(0));
    TPNGImage image;
    ASSERT_TRUE(LoadBytes(image, MakePng(s)));
    EXPECT_EQ(AllRgb(image)[0], 0x4080C0u);
}

TEST(Png, UnknownChunksAndWrongChecksumsAreIgnored) {
    TPngLayout s = Pattern(3, 4, 6, 3);
    // The length 13 keeps the zero byte between keyword and text. The second chunk has an unknown
    // type and a wrong CRC at once.
    s.extraBeforeData = PngChunk("tEXt", std::string("Title\0Picture", 13)) + PngChunk("zzZZ", "abc", true);
    TPNGImage image;
    ASSERT_TRUE(LoadBytes(image, MakePng(s)));
    EXPECT_EQ(AllRgb(image), ExpectedPixels(s));
    std::string file = MakePng(s);
    // The header's CRC takes up bytes 29 to 32: 8 of signature, 8 of length and type, and 13 of
    // data come before it.
    file[29] ^= 0x55;  // inside the header's CRC
    ASSERT_TRUE(LoadBytes(image, file));
    EXPECT_EQ(AllRgb(image), ExpectedPixels(s));
}

TEST(Png, SaveAndLoadAreLossless) {
    struct {
        int format;
        int colorType;
        int depth;
    } cases[] = {{pf1bit, 3, 1}, {pf4bit, 3, 4}, {pf8bit, 3, 8}, {pf24bit, 2, 8}};
    for (const auto& c : cases) {
        TPNGImage image;
        if (c.format == pf24bit) {
            Fill24(image, 37, 23,
                   [](int x, int y) { return static_cast<uint32_t>((x * 7 + y * 131) * 2654435761u) >> 8; });
        } else {
            std::vector<uint32_t> colors;
            const int n = c.format == pf1bit ? 2 : c.format == pf4bit ? 16 : 256;
            for (int i = 0; i < n; ++i) colors.push_back(static_cast<uint32_t>(i * 2654435761u) >> 8);
            // The remainder by n keeps each index inside the palette. The width of 37 is no
            // multiple of 8, so rows of 1 and 4 bits end within a byte.
            FillIndexed(image, c.format, colors, 37, 23, [&](int x, int y) { return (x * 3 + y * 5 + x * y) % n; });
        }
        const auto pixels = AllRgb(image);
        const std::string file = SaveBytes(image);
        const auto chunks = PngChunks(file);
        ASSERT_GE(chunks.size(), 3u);
        EXPECT_EQ(chunks[0].first, "IHDR");
        // Width and height take the first 8 bytes of the header data; byte 8 is the depth and byte
        // 9 the colour type.
        EXPECT_EQ(static_cast<int>(chunks[0].second[8]), c.depth);
        EXPECT_EQ(static_cast<int>(chunks[0].second[9]), c.colorType);
        EXPECT_EQ(chunks.back().first, "IEND");
        int dataChunks = 0;
        for (const auto& chunk : chunks) dataChunks += chunk.first == "IDAT";
        EXPECT_EQ(dataChunks, 1);
        TPNGImage loaded;
        ASSERT_TRUE(LoadBytes(loaded, file));
        EXPECT_EQ(loaded.GetPixelFormat(), c.format);
        EXPECT_EQ(AllRgb(loaded), pixels);
        if (c.format != pf24bit) {
            EXPECT_EQ(Indexes(loaded), Indexes(image));
            const auto palette = PaletteOf(image);
            const auto reloaded = PaletteOf(loaded);
            // The palette read back may differ in length from the one set, so just the entries
            // both have are compared.
            const auto common = static_cast<ptrdiff_t>(std::min(reloaded.size(), palette.size()));
            EXPECT_EQ(std::vector<uint32_t>(reloaded.begin(), reloaded.begin() + common),
                      std::vector<uint32_t>(palette.begin(), palette.begin() + common));
        }
    }
}

TEST(Png, SavingAThirtyTwoBitBitmapMakesItTwentyFourBit) {
    TPNGImage image;
    Fill24(image, 5, 5,
           [](int x, int y) { return static_cast<uint32_t>(x * 50) << 8 | static_cast<uint32_t>(y * 50); });
    image.SetPixelFormat(pf32bit);
    // Read before saving, because saving converts the image itself and not a copy, as the format
    // check below shows.
    const auto pixels = AllRgb(image);
    const std::string file = SaveBytes(image);
    EXPECT_EQ(image.GetPixelFormat(), pf24bit);
    EXPECT_EQ(static_cast<int>(PngChunks(file)[0].second[9]), 2);
    TPNGImage loaded;
    ASSERT_TRUE(LoadBytes(loaded, file));
    EXPECT_EQ(AllRgb(loaded), pixels);
}

TEST(Png, FilterChoiceFavoursRunsAndTheLowerFilter) {
    // Row 0: one colour (None, Sub, Average and Paeth all score; None is lowest). Row 1: a ramp of
    // step 1 in every channel, whose Sub output is constant and beats None.
    TPNGImage image;
    // In row 1 all channels equal x, so after the first pixel Sub turns each byte into 1, a single
    // long run, while None leaves runs of just three equal bytes.
    Fill24(image, 20, 2, [](int x, int y) {
        const uint32_t v = y == 0 ? 0x80 : static_cast<uint32_t>(x);
        return v << 16 | v << 8 | v;
    });
    const auto chunks = PngChunks(SaveBytes(image));
    std::string data;
    for (const auto& chunk : chunks)
        if (chunk.first == "IDAT") data += chunk.second;
    // Two rows of 1 filter byte and 20 × 3 colour bytes, 61 each; the filter bytes are therefore
    // at 0 and 61.
    std::string raw(2 * 61, '\0');
    uLongf size = static_cast<uLongf>(raw.size());
    // Goes through zlib directly, because the filter choice cannot be seen in the loaded pixels.
    // Here size goes in as the capacity and comes back as the length, which has to be the full
    // 122.
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(raw.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                         static_cast<uLong>(data.size())),
              Z_OK);
    ASSERT_EQ(size, 122u);
    EXPECT_EQ(raw[0], 0);
    EXPECT_EQ(raw[61], 1);
    // The stream is compressed at level 9 (the second header byte's level bits).
    EXPECT_EQ(static_cast<uint8_t>(data[1]) >> 6, 3);
}

TEST(Png, SavingAnEmptyImageWritesNothing) {
    // A new image has no pixels, so not even the signature may be written.
    TPNGImage image;
    EXPECT_TRUE(SaveBytes(image).empty());
}

TEST(Png, ThePictureOfAnotherCoderLoads) {
    int width = 0, height = 0;
    // The expected colours come from a PPM file, read without the PNG decoder, so an error shared
    // by MakePng and the decoder would show here.
    const auto expected = PpmPixels(ResourceBytes("TK_PATTERN_PPM"), width, height);
    TPNGImage image;
    ASSERT_TRUE(LoadBytes(image, ResourceBytes("TK_PATTERN_PNG")));
    ASSERT_EQ(image.GetWidth(), width);
    ASSERT_EQ(image.GetHeight(), height);
    EXPECT_EQ(AllRgb(image), expected);
}

TEST(Png, RegisteredForItsExtension) {
    TGraphicClass png = GraphicFormats().FindClass("PNG");
    ASSERT_TRUE(png);
    std::unique_ptr<TGraphic> graphic(png());
    EXPECT_TRUE(dynamic_cast<TPNGImage*>(graphic.get()));
    std::unique_ptr<TGraphic> copy(graphic->Create());
    EXPECT_TRUE(dynamic_cast<TPNGImage*>(copy.get()));
    // An exact count, so adding a chunk class means changing this number; the indexes below also
    // fix the order of the classes.
    EXPECT_EQ(ChunkClasses().Count(), 6);
    EXPECT_EQ(ChunkClasses().IndexOfType("IEND"), 0);
    EXPECT_EQ(ChunkClasses().IndexOfType("tRNS"), 5);
    // Chunk types differ by case, unlike file extensions: in PNG the case of each letter carries a
    // meaning.
    EXPECT_EQ(ChunkClasses().IndexOfType("TRNS"), -1);
    EXPECT_EQ(ChunkClasses().IndexOfClass(&TChunkIDAT::kClass), 3);
}

TEST(Png, ChunkListFindsTheLastOfAClass) {
    // Declared before the list, so it is destroyed after the list that was built on it.
    TBitmap target;
    TChunkList list(target);
    EXPECT_EQ(list.FindChunk(&TChunkGAMA::kClass), nullptr);
    EXPECT_EQ(list.IndexOfChunk(&TChunkGAMA::kClass), -1);
    list.AddNew(&TChunkIHDR::kClass);
    TChunk* first = list.AddNew(&TChunkGAMA::kClass);
    // A second chunk of the same class is added beside the first, not in its place. The header is
    // at 0 and the two gAMA chunks at 1 and 2, and the search must return the later one.
    TChunk* second = list.AddNew(&TChunkGAMA::kClass);
    EXPECT_NE(first, second);
    EXPECT_EQ(list.FindChunk(&TChunkGAMA::kClass), second);
    EXPECT_EQ(list.IndexOfChunk(&TChunkGAMA::kClass), 2);
    // The length is given, so the check does not need the type to end with a zero.
    EXPECT_EQ(std::string(second->Type(), 4), "gAMA");
    EXPECT_EQ(static_cast<TChunkGAMA*>(second)->Gamma(), 1u);
    EXPECT_EQ(list.Header(), list[0]);
}

// Every refusal leaves the image as it was.
TEST(Png, MalformedFilesAreRefused) {
    // Swaps the header of a valid 1x1 grey file for one with the given values. PngChunk computes a
    // matching CRC, and everything from offset 33 on, the small picture's data included, stays as
    // it was.
    auto withHeader = [](uint32_t w, uint32_t h, int depth, int type, int interlace) {
        TPngLayout s;
        s.width = 1;
        s.height = 1;
        s.depth = 8;
        s.colorType = 0;
        s.samples = {0};
        std::string file = MakePng(s);
        std::string header = BigEndian32(w) + BigEndian32(h);
        header += static_cast<char>(depth);
        header += static_cast<char>(type);
        header += std::string(2, '\0');
        header += static_cast<char>(interlace);
        return file.substr(0, 8) + PngChunk("IHDR", header) + file.substr(33);
    };
    TPngLayout palette = Pattern(3, 8, 4, 4);
    TPngLayout noPalette = palette;
    noPalette.plte.clear();
    TPngLayout oddPalette = palette;
    // One byte more than 256 entries makes 769, which is not divisible by 3.
    oddPalette.plte += "x";
    TPngLayout bigPalette = palette;
    bigPalette.plte = std::string(257 * 3, 'a');
    // An RGB picture without palette or gamma, so its image data starts directly at offset 33,
    // where the variants below are cut.
    const std::string good = MakePng(Pattern(2, 8, 8, 8));
    std::string badFilter = MakePng(Pattern(2, 8, 8, 8));
    {
        TPngLayout s = Pattern(2, 8, 8, 8);
        std::string raw = PngImageData(s);
        // Byte 0 is the filter type of the first row, and PNG defines 0 to 4. The data is
        // compressed again afterwards, so the zlib stream is intact and the error appears at the
        // row.
        raw[0] = 5;
        badFilter = good.substr(0, 33) + PngChunk("IDAT", Zlib(raw)) + PngChunk("IEND", "");
    }
    const std::string rawData = PngImageData(Pattern(2, 8, 8, 8));
    // The full data is 8 rows of 25 bytes, 200 in all. Here a complete zlib stream ends after 195,
    // inside the last row.
    const std::string shortData = good.substr(0, 33) + PngChunk("IDAT", Zlib(rawData.substr(0, rawData.size() - 5))) +
                                  PngChunk("IEND", "");
    // The chunk itself is well formed; it is the zlib stream inside that stops before its end.
    const std::string cutStream = good.substr(0, 33) + PngChunk("IDAT", Zlib(rawData).substr(0, 20)) +
                                  PngChunk("IEND", "");
    std::string corrupt = Zlib(rawData);
    // Flips bits behind the two bytes of the zlib header. The chunk's CRC is computed after this
    // and matches, so the damage can be noticed only while inflating.
    corrupt[5] ^= 0x40;
    corrupt[6] ^= 0x11;
    const std::string corruptStream = good.substr(0, 33) + PngChunk("IDAT", corrupt) + PngChunk("IEND", "");
    // 2^31 is above the longest chunk PNG allows and turns negative when taken as a signed 32-bit
    // number.
    const std::string hugeLength = good.substr(0, 33) + BigEndian32(0x80000000) + "IDAT" + std::string(16, '\0');
    const std::string pastEnd = good.substr(0, 33) + BigEndian32(1000) + "IDAT" + std::string(16, '\0');
    // Skipping a chunk of unknown type must respect the end of the file just as reading a known
    // one does.
    const std::string unknownPastEnd = good.substr(0, 33) + BigEndian32(1000) + "abcd" + std::string(16, '\0');

    // Some cases aim at arithmetic: 0x8000 × 0x8000 pixels of 3 bytes need 3 GB, more than a
    // signed 32-bit size can hold, and a width of 2^32 - 1 reads as -1 when signed. The last case
    // cuts at 37, after the length of a chunk and before its type.
    const struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"empty", ""},
        {"signature only", good.substr(0, 8)},
        {"wrong signature", "\x89PNG\r\n\x1A\x0B" + good.substr(8)},
        {"no header first", good.substr(0, 8) + PngChunk("gAMA", BigEndian32(45455)) + good.substr(8)},
        {"no image data", good.substr(0, 33) + PngChunk("IEND", "")},
        {"colour type 1", withHeader(4, 4, 8, 1, 0)},
        {"colour type 7", withHeader(4, 4, 8, 7, 0)},
        {"RGB of 4 bits", withHeader(4, 4, 4, 2, 0)},
        {"palette of 16 bits", withHeader(4, 4, 16, 3, 0)},
        {"grey of 3 bits", withHeader(4, 4, 3, 0, 0)},
        {"interlace 2", withHeader(1, 1, 8, 0, 2)},
        {"width 0", withHeader(0, 1, 8, 0, 0)},
        {"height 0", withHeader(1, 0, 8, 0, 0)},
        {"too wide", withHeader(0x10001, 1, 8, 0, 0)},
        {"too many bytes", withHeader(0x8000, 0x8000, 8, 2, 0)},
        {"width 2^32 - 1", withHeader(0xFFFFFFFF, 1, 8, 0, 0)},
        {"palette image without palette", MakePng(noPalette)},
        {"palette not of triples", MakePng(oddPalette)},
        {"palette of 257 entries", MakePng(bigPalette)},
        {"filter type 5", badFilter},
        {"data short of the last row", shortData},
        {"data stream cut", cutStream},
        {"corrupt data stream", corruptStream},
        {"chunk length 2^31", hugeLength},
        {"chunk past the end", pastEnd},
        {"unknown chunk past the end", unknownPastEnd},
        {"truncated in a chunk header", good.substr(0, 37)},
    };
    for (const auto& c : cases) {
        TPNGImage image;
        // The image starts with content of its own, so that a load that clears or resizes it
        // before failing is noticed.
        Fill24(image, 3, 2, [](int, int) { return 0x123456u; });
        const auto* before = image.Image();
        EXPECT_FALSE(LoadBytes(image, c.file)) << c.what;
        // Compares the image pointer and not the colours: the same image object must still be in
        // place, not an equal one made anew.
        EXPECT_EQ(image.Image(), before) << c.what;
        EXPECT_EQ(image.GetWidth(), 3) << c.what;
    }
}
