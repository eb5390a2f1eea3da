// The GIF codec: reading (tables, transparency, interlacing, frames, damaged data, odd files),
// writing GIF87a (stored data, colour tables from the colours shown, the histogram), the LZW coder,
// copies and frames, and the picture made by Tk.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

#include "PictureTestSupport.h"
#include "foundation/runtime/Errors.h"
#include "foundation/streams/Stream.h"
#include "foundation/strings/StringList.h"
#include "graphics/Bitmap.h"
#include "graphics/FileFormats.h"
#include "graphics/Gif.h"
#include "graphics/GifInternal.h"

namespace {

// Multiplying by a large odd constant modulo 2^32 spreads neighbouring indexes over the colour
// range, so a wrong index shows up as a wrong colour. Entry 0 is black; entry 1 is 0x9E3779B1 >> 8
// = 0x9E3779, stored as {9E, 37, 79}. The result does not depend on n, so a short table is a
// prefix of a longer one.
std::vector<TRgb> Table(int n) {
    std::vector<TRgb> t;
    for (int i = 0; i < n; ++i) {
        const uint32_t c = static_cast<uint32_t>(i * 2654435761u) >> 8;
        t.push_back({static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)});
    }
    return t;
}

// Packs red into bits 16 to 23, the order the expected colours are compared in; the shifts bind
// tighter than the ors.
uint32_t Rgb(const TRgb& c) {
    return static_cast<uint32_t>(c[0]) << 16 | c[1] << 8 | c[2];
}

// Indexes are row by row and stay below colors, which must not be 0. With 4 colours, (1, 0) gives
// 3 and (2, 3) gives (6 + 21 + 1) % 4 = 0. The product term keeps rows from being mere shifted
// copies of one another.
std::vector<uint8_t> PatternPixels(int width, int height, int colors) {
    std::vector<uint8_t> p;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) p.push_back(static_cast<uint8_t>((x * 3 + y * 7 + (x * y) % 5) % colors));
    return p;
}

// The lookup is unchecked, so pixels must hold indexes within the table.
std::vector<uint32_t> ColorsOf(const std::vector<uint8_t>& pixels, const std::vector<TRgb>& table) {
    std::vector<uint32_t> out;
    for (uint8_t p : pixels) out.push_back(Rgb(table[p]));
    return out;
}

// Table and pattern take the same colour count, which keeps the indexes inside the table. The
// screen size stays at the layout's default; tests that depend on it set it themselves.
TGifLayout OneFrame(int width, int height, int colors, bool interlaced = false) {
    TGifLayout s;
    s.globalTable = Table(colors);
    TGifFrameLayout f;
    f.width = static_cast<uint16_t>(width);
    f.height = static_cast<uint16_t>(height);
    f.pixels = PatternPixels(width, height, colors);
    f.interlaced = interlaced;
    s.frames.push_back(f);
    return s;
}

// The blocks after the header and global table of a GIF: ',' frames with their data, '!' labels.
struct TParsedGif {
    std::string signature;
    int width = 0, height = 0, flags = 0;
    std::vector<std::string> frameData;   // minimum code size byte and sub-blocks
    // Packed byte of the frame descriptor: 0x80 marks a local table, 0x40 interlacing, and the low
    // three bits give the table size.
    std::vector<int> frameFlags;
    std::vector<int> extensionLabels;
    bool trailer = false;
};
// Walks the file without the codec under test, so that saved files are judged independently. Reads
// go through at(), so a file that ends inside a block throws instead of yielding half a result.
TParsedGif Parse(const std::string& file) {
    TParsedGif g;
    auto u8 = [&](size_t at) { return static_cast<uint8_t>(file.at(at)); };
    g.signature = file.substr(0, 6);
    g.width = u8(6) | u8(7) << 8;
    g.height = u8(8) | u8(9) << 8;
    g.flags = u8(10);
    // The signature and screen descriptor take 13 bytes. A size field of n means 2^(n+1) entries
    // of 3 bytes: with n = 1 that is 3 << 2 = 12 bytes, and the first block is at 25.
    size_t at = 13 + ((g.flags & 0x80) ? 3u << ((g.flags & 7) + 1) : 0u);
    // Expects at on a length byte, hops from sub-block to sub-block, and ends just past the
    // zero-length terminator.
    auto skipBlocks = [&] {
        while (size_t n = u8(at)) at += n + 1;
        ++at;
    };
    while (at < file.size()) {
        const char b = file[at++];
        if (b == ';') {
            g.trailer = true;
            break;
        }
        if (b == '!') {
            g.extensionLabels.push_back(u8(at++));
            skipBlocks();
        } else if (b == ',') {
            // The comma is already consumed, so 8 bytes of position and size come before the
            // flags.
            const int flags = u8(at + 8);
            g.frameFlags.push_back(flags);
            at += 9 + ((flags & 0x80) ? 3u << ((flags & 7) + 1) : 0u);
            // The data starts at the minimum code size byte, which has to be stepped over before
            // the sub-block lengths can be followed.
            const size_t start = at++;
            skipBlocks();
            // The slice includes the terminator, so two files compare equal only if the compressed
            // data matches byte for byte.
            g.frameData.push_back(file.substr(start, at - start));
        } else {
            // An unknown byte ends the walk with trailer still false, which the caller can test.
            break;
        }
    }
    return g;
}

// Decodes into one row of count pixels at 8 bits, so each byte is an index. The 0xEE fill makes a
// pixel the decoder skipped differ from small expected indexes.
std::vector<uint8_t> Decoded(const std::string& data, int count) {
    std::vector<uint8_t> out(static_cast<size_t>(count), 0xEE);
    void* row = out.data();
    DecodeGifLzw(reinterpret_cast<const uint8_t*>(data.data()), data.size(), &row, count, 1, 8, false);
    return out;
}

// Gives the code size byte, the sub-blocks and the terminator: the same form that Decoded takes
// and Parse collects in frameData.
std::string Encoded(const std::vector<uint8_t>& pixels, int bits) {
    TMemoryStream out;
    EncodeGifLzw(pixels.data(), pixels.size(), bits, out);
    return std::string(static_cast<const char*>(out.Memory()), static_cast<size_t>(out.Size()));
}

}  // namespace

// The expected colours come from a PPM of the same picture, so neither our encoder nor the test's
// own GIF maker has a part in the result. PpmPixels must run first, since it fills the width and
// height compared below.
TEST(Gif, ThePictureOfAnotherCoderLoads) {
    int width = 0, height = 0;
    const auto expected = PpmPixels(ResourceBytes("TK_PATTERN_PPM"), width, height);
    TGIFImage image;
    ASSERT_TRUE(LoadBytes(image, ResourceBytes("TK_PATTERN_GIF")));
    ASSERT_EQ(image.FrameCount(), 1);
    ASSERT_EQ(image.GetWidth(), width);
    ASSERT_EQ(image.GetHeight(), height);
    EXPECT_EQ(AllRgb(*image.GetBitmap()), expected);
}

// Two colours give 1 bit, up to 16 give 4 bits, more give 8.
TEST(Gif, TableSizeChoosesTheBitmapDepth) {
    const struct {
        int colors;
        int format;
    } cases[] = {{2, pf1bit}, {4, pf4bit}, {8, pf4bit}, {16, pf4bit}, {32, pf8bit}, {128, pf8bit}, {256, pf8bit}};
    for (const auto& c : cases) {
        const TGifLayout layout = OneFrame(9, 7, c.colors);
        TGIFImage image;
        ASSERT_TRUE(LoadBytes(image, MakeGif(layout))) << c.colors;
        TBitmap* bitmap = image.GetBitmap();
        EXPECT_EQ(bitmap->GetPixelFormat(), c.format) << c.colors;
        EXPECT_EQ(AllRgb(*bitmap), ColorsOf(layout.frames[0].pixels, layout.globalTable)) << c.colors;
        const auto palette = PaletteOf(*bitmap);
        // Bitmap palettes can be longer than the GIF's table, as with 4 colours in a 4-bit bitmap.
        // The surplus entries must be mid grey.
        for (size_t i = static_cast<size_t>(c.colors); i < palette.size(); ++i) EXPECT_EQ(palette[i], 0x808080u);
    }
}

TEST(Gif, TheTransparentIndexShowsWhite) {
    TGifLayout layout = OneFrame(6, 2, 4);
    layout.frames[0].pixels = {0, 1, 2, 3, 2, 1, 2, 2, 0, 0, 3, 3};
    layout.frames[0].transparentIndex = 2;
    TGIFImage image;
    ASSERT_TRUE(LoadBytes(image, MakeGif(layout)));
    auto expected = ColorsOf(layout.frames[0].pixels, layout.globalTable);
    // White replaces whatever colour the table holds at index 2; the other pixels keep theirs.
    for (size_t i = 0; i < expected.size(); ++i)
        if (layout.frames[0].pixels[i] == 2) expected[i] = 0xFFFFFF;
    EXPECT_EQ(AllRgb(*image.GetBitmap()), expected);
    ASSERT_EQ(image.Frame(0)->Extensions().size(), 1u);
    EXPECT_EQ(image.Frame(0)->Extensions()[0]->kind, TExtension::kGraphicControl);

    // An index beyond the table changes nothing.
    layout.frames[0].transparentIndex = 9;
    ASSERT_TRUE(LoadBytes(image, MakeGif(layout)));
    EXPECT_EQ(AllRgb(*image.GetBitmap()), ColorsOf(layout.frames[0].pixels, layout.globalTable));
}

// Interlaced rows are stored in four passes: from 0 in steps of 8, from 4 in steps of 8, from 2 in
// steps of 4, from 1 in steps of 2. Small heights leave passes empty: height 2 has rows in the
// first and last only, and row 4 first appears at height 5. Height 17 gives the first pass a third
// row, 16.
TEST(Gif, InterlacedFramesDecodeLikeTheirPlainTwins) {
    for (int height = 1; height <= 17; ++height) {
        const TGifLayout plain = OneFrame(5, height, 16);
        const TGifLayout interlaced = OneFrame(5, height, 16, true);
        TGIFImage a, b;
        ASSERT_TRUE(LoadBytes(a, MakeGif(plain))) << height;
        ASSERT_TRUE(LoadBytes(b, MakeGif(interlaced))) << height;
        EXPECT_EQ(AllRgb(*a.GetBitmap()), ColorsOf(plain.frames[0].pixels, plain.globalTable)) << height;
        EXPECT_EQ(AllRgb(*b.GetBitmap()), AllRgb(*a.GetBitmap())) << height;
        EXPECT_TRUE(b.Frame(0)->Interlaced());
    }
}

TEST(Gif, AnAnimationIsSavedAsGif87aWithItsFramesAndNoExtensions) {
    TGifLayout layout;
    layout.globalTable = Table(8);
    layout.width = 20;
    layout.height = 12;
    // The lengths 19 and 9 are passed because the blocks contain zero bytes, at which a plain C
    // string would end.
    layout.beforeFrames = std::string("!\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19) +
                          std::string("!\xFE\x05hello\x00", 9);
    // The frames differ in size and offset. The second has a local table of 4 colours and the
    // third a transparent index, so a mix-up between frames shows in the comparisons below.
    for (int i = 0; i < 3; ++i) {
        TGifFrameLayout f;
        f.left = static_cast<uint16_t>(i * 3);
        f.top = static_cast<uint16_t>(i);
        f.width = static_cast<uint16_t>(8 + i);
        f.height = 6;
        f.pixels = PatternPixels(f.width, f.height, i == 1 ? 4 : 8);
        if (i == 1) f.localTable = Table(4);
        f.transparentIndex = i == 2 ? 5 : -1;
        layout.frames.push_back(f);
    }
    const std::string file = MakeGif(layout);
    TGIFImage image;
    ASSERT_TRUE(LoadBytes(image, file));
    ASSERT_EQ(image.FrameCount(), 3);
    EXPECT_EQ(image.CurrentIndex(), 0);
    // Extensions read ahead of a frame are attached to that frame, here the first.
    EXPECT_EQ(image.Frame(0)->Extensions().size(), 2u);  // the application and comment extensions
    EXPECT_EQ(image.Frame(0)->Extensions()[1]->data->Get(0), "hello");
    EXPECT_TRUE(image.Frame(1)->HasLocalTable());
    std::vector<std::vector<uint32_t>> pixels;
    // The colours are taken before saving, to be compared with those of the reloaded file.
    for (int i = 0; i < 3; ++i) pixels.push_back(AllRgb(*image.Frame(i)->GetBitmap()));

    const std::string saved = SaveBytes(image);
    const TParsedGif original = Parse(file), written = Parse(saved);
    EXPECT_EQ(written.signature, "GIF87a");
    EXPECT_TRUE(written.extensionLabels.empty());
    EXPECT_TRUE(written.trailer);
    EXPECT_EQ(written.width, 20);
    ASSERT_EQ(written.frameData.size(), 3u);
    // The compressed data is carried over unchanged, not decoded and coded again.
    EXPECT_EQ(written.frameData, original.frameData);

    TGIFImage reloaded;
    ASSERT_TRUE(LoadBytes(reloaded, saved));
    ASSERT_EQ(reloaded.FrameCount(), 3);
    for (int i = 0; i < 3; ++i) {
        // The third frame uses index 5, which shows white. The saved file has no extension to say
        // so, so the white has to come from a colour table written to it.
        EXPECT_EQ(AllRgb(*reloaded.Frame(i)->GetBitmap()), pixels[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(reloaded.Frame(i)->Left(), i * 3);
        EXPECT_EQ(reloaded.Frame(i)->Top(), i);
    }
}

// Table sizes are powers of two, so three colours need four entries and 2-bit pixels.
TEST(Gif, AThreeColourBitmapIsSavedWithAFourEntryTable) {
    TBitmap bitmap;
    Fill24(bitmap, 7, 5, [](int x, int y) {
        static const uint32_t kColors[3] = {0xFF0000, 0x00FF00, 0x0000FF};
        return kColors[(x + y) % 3];
    });
    TGIFImage image;
    EXPECT_EQ(image.AddFrame(&bitmap), 0);
    // The screen has grown to the size of the added frame.
    EXPECT_EQ(image.ScreenWidth(), 7);
    const std::string saved = SaveBytes(image);
    const TParsedGif g = Parse(saved);
    EXPECT_EQ(g.signature, "GIF87a");
    EXPECT_EQ(g.flags, 0x80 | 0x10 | 0x01);  // a global table of 4 entries, 2 bits of colour resolution
    ASSERT_EQ(g.frameData.size(), 1u);
    EXPECT_EQ(g.frameData[0][0], 2);  // the minimum code size of 2-bit pixels
    // Read after SaveBytes, because a frame made from a bitmap gets its coded form by then.
    EXPECT_EQ(image.Frame(0)->Item()->bitsPerPixel, 2);
    TGIFImage reloaded;
    ASSERT_TRUE(LoadBytes(reloaded, saved));
    EXPECT_EQ(AllRgb(*reloaded.GetBitmap()), AllRgb(bitmap));
}

TEST(Gif, ManyColoursGoThroughTheHistogram) {
    TBitmap bitmap;
    // 100,000 distinct colours.
    Fill24(bitmap, 400, 250, [](int x, int y) {
        // The pixel number is split into three base-47 digits, one per channel, which makes the
        // colours distinct. Number 2300 has digits 44, 1 and 1 and gives (220, 5, 5); 2209 is 47 *
        // 47.
        const uint32_t i = static_cast<uint32_t>(y * 400 + x);
        return (i % 47) * 5 << 16 | (i / 47 % 47) * 5 << 8 | (i / 2209) * 5;
    });
    TGIFImage image;
    image.AddFrame(&bitmap);
    const std::string saved = SaveBytes(image);
    EXPECT_EQ(Parse(saved).flags & 7, 7);  // 256 entries
    TGIFImage reloaded;
    ASSERT_TRUE(LoadBytes(reloaded, saved));
    const auto before = AllRgb(bitmap);
    const auto after = AllRgb(*reloaded.GetBitmap());
    ASSERT_EQ(after.size(), before.size());
    // Largest error of a single channel over the whole picture. It cannot be 0, as 100,000 colours
    // do not fit 256 entries; the upper bound catches pixels mapped to an unrelated colour.
    int worst = 0;
    for (size_t i = 0; i < before.size(); ++i)
        for (int c = 0; c < 24; c += 8)
            worst = std::max(worst, std::abs(static_cast<int>((before[i] >> c) & 0xFF) -
                                             static_cast<int>((after[i] >> c) & 0xFF)));
    EXPECT_LT(worst, 128);
    EXPECT_GT(worst, 0);
}

// The table size follows the number of indexes in use, not the highest one: ten indexes need 16
// entries, while 3 and 200 need just 2 and must be renumbered. In the last case x * 16 + y reaches
// each of the 256 indexes once.
TEST(Gif, PaletteBitmapsKeepTheirColours) {
    std::vector<uint32_t> palette;
    for (int i = 0; i < 256; ++i) palette.push_back(static_cast<uint32_t>(i * 2654435761u) >> 8);
    const struct {
        const char* what;
        std::function<int(int, int)> index;
        int table;
    } cases[] = {
        {"indexes 0-9", [](int x, int y) { return (x + y) % 10; }, 16},
        {"indexes 3 and 200", [](int x, int) { return x % 2 ? 200 : 3; }, 2},
        {"all 256", [](int x, int y) { return (x * 16 + y) % 256; }, 256},
    };
    for (const auto& c : cases) {
        TBitmap bitmap;
        FillIndexed(bitmap, pf8bit, palette, 16, 16, c.index);
        TGIFImage image;
        image.AddFrame(&bitmap);
        const std::string saved = SaveBytes(image);
        EXPECT_EQ(1 << ((Parse(saved).flags & 7) + 1), c.table) << c.what;
        TGIFImage reloaded;
        ASSERT_TRUE(LoadBytes(reloaded, saved)) << c.what;
        EXPECT_EQ(AllRgb(*reloaded.GetBitmap()), AllRgb(bitmap)) << c.what;
    }
    TBitmap mono;
    // A checkerboard 13 pixels wide, so the last byte of pixels in a row is only partly used.
    FillIndexed(mono, pf1bit, {0x000000, 0xFFFFFF}, 13, 3, [](int x, int y) { return (x ^ y) & 1; });
    TGIFImage image;
    image.AddFrame(&mono);
    TGIFImage reloaded;
    ASSERT_TRUE(LoadBytes(reloaded, SaveBytes(image)));
    EXPECT_EQ(AllRgb(*reloaded.GetBitmap()), AllRgb(mono));
}

TEST(Gif, LzwRoundTrips) {
    uint32_t seed = 7;
    // The seed is captured by reference, so successive calls continue one fixed sequence and a
    // failure can be repeated. The value is taken from bit 16 upwards because the low bits of such
    // a generator repeat quickly.
    auto random = [&](int bits, size_t n) {
        std::vector<uint8_t> p(n);
        for (auto& v : p) {
            seed = seed * 1103515245 + 12345;
            v = static_cast<uint8_t>((seed >> 16) & ((1 << bits) - 1));
        }
        return p;
    };
    for (int bits = 1; bits <= 8; ++bits) {
        // The random input of 20,000 pixels at 8 bits needs far more codes than the 4096 a GIF
        // table can hold, so the table must start afresh. The run of equal pixels makes strings of
        // 1, 2, 3 and more pixels, about 447 codes in all, and uses codes the decoder is only just
        // about to define.
        const std::vector<std::vector<uint8_t>> inputs = {
            {},
            {1},
            random(bits, 5),
            random(bits, 20000),
            std::vector<uint8_t>(100000, 1),
            PatternPixels(300, 200, 1 << bits)};
        for (const auto& input : inputs) {
            const std::string data = Encoded(input, bits);
            // GIF has no minimum code size of 1; 1-bit pixels are coded with size 2.
            EXPECT_EQ(data[0], bits == 1 ? 2 : bits);
            // Sub-blocks of at most 255 bytes, then the terminator at the very end.
            size_t at = 1;
            while (at < data.size() && data[at] != 0) at += static_cast<uint8_t>(data[at]) + 1;
            EXPECT_EQ(at, data.size() - 1) << bits;
            EXPECT_EQ(Decoded(data, static_cast<int>(input.size())), input)
                << bits << " bits, " << input.size() << " pixels";
        }
    }
}

TEST(Gif, DamagedDataStopsAndLeavesTheRestAtIndexZero) {
    const std::vector<uint8_t> pixels = PatternPixels(50, 1, 4);
    // The sound data comes from the test's own coder, so this test does not lean on EncodeGifLzw.
    const std::string good = std::string(1, '\x02') + SubBlocks(PlainLzw(pixels, 2));
    EXPECT_EQ(Decoded(good, 50), pixels);
    auto expectPrefix = [&](const std::string& data, const char* what) {
        // The row starts at 0, so pixels the decoder leaves alone read as index 0.
        std::vector<uint8_t> rows(50, 0);
        void* row = rows.data();
        DecodeGifLzw(reinterpret_cast<const uint8_t*>(data.data()), data.size(), &row, 50, 1, 8, false);
        // Counts the pixels decoded correctly before the damage. The pattern starts 0, 3, so a row
        // left untouched matches for one pixel and then fails, which keeps n below 50 even when
        // nothing is decoded.
        size_t n = 0;
        while (n < 50 && rows[n] == pixels[n]) ++n;
        EXPECT_LT(n, 50u) << what;
        for (size_t i = n; i < 50; ++i) EXPECT_EQ(rows[i], 0) << what << " at " << i;
    };
    // Eight bytes are the code size, a sub-block length and six bytes of data, fewer than that
    // length promises.
    expectPrefix(good.substr(0, 8), "cut in a sub-block");
    expectPrefix(std::string(1, '\x01') + good.substr(1), "minimum code size 1");
    expectPrefix(std::string(1, '\x0C') + good.substr(1), "minimum code size 12");
    std::string beyond = good;
    // Offset 4 is the third data byte, after the code size and the sub-block length, so some valid
    // codes come before the bad one.
    beyond[4] = static_cast<char>(0xFF);  // codes 7: beyond the next free code
    expectPrefix(beyond, "code beyond the table");
    expectPrefix(std::string(1, '\x02'), "no sub-blocks");
}

TEST(Gif, DecoderNeverWritesOutsideTheRows) {
    // Rows of 3 pixels at 4 bits (4 bytes with padding) in a guarded block; data for many more pixels.
    const std::vector<uint8_t> pixels(500, 7);
    const std::string data = Encoded(pixels, 4);
    // Eight guard bytes, three rows of 4 bytes, eight guard bytes: the rows fill offsets 8 to 19.
    std::vector<uint8_t> block(3 * 4 + 16, 0xAB);
    void* rows[3] = {block.data() + 8, block.data() + 12, block.data() + 16};
    DecodeGifLzw(reinterpret_cast<const uint8_t*>(data.data()), data.size(), rows, 3, 3, 4, true);
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(block[i], 0xAB);
    for (size_t i = 20; i < block.size(); ++i) EXPECT_EQ(block[i], 0xAB);
    EXPECT_EQ(block[8], 0x77);
    // The third pixel sits in the high half of its byte. The low half and the next two bytes are
    // padding, whose content is left open.
    EXPECT_EQ(block[9] & 0xF0, 0x70);
}

// A failed load must leave the image as it was, so a good picture is loaded first and its data
// object must still be in place afterwards.
TEST(Gif, MalformedFilesAreRefused) {
    const std::string good = MakeGif(OneFrame(4, 4, 4));
    TGifLayout noTable = OneFrame(4, 4, 4);
    noTable.globalTable.clear();
    noTable.frames[0].minimumCodeSize = 2;
    TGifLayout huge = OneFrame(4, 4, 4);
    // 65535 * 65535 is 4,294,836,225 pixels, which overflows a signed 32-bit count.
    huge.frames[0].width = 0xFFFF;
    huge.frames[0].height = 0xFFFF;
    TGifLayout unknownLabel = OneFrame(4, 4, 4);
    unknownLabel.beforeFrames = std::string("!\x99\x01x\x00", 5);
    // The short cuts fall inside the 13-byte header and after the first of four table entries (13
    // + 3 = 16).
    const struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"empty", ""},
        {"not GIF", "GIT89a" + good.substr(6)},
        {"short header", good.substr(0, 10)},
        {"short global table", good.substr(0, 16)},
        {"unknown extension", MakeGif(unknownLabel)},
        {"no colour table", MakeGif(noTable)},
        {"frame of 65535 x 65535", MakeGif(huge)},
    };
    for (const auto& c : cases) {
        TGIFImage image;
        ASSERT_TRUE(LoadBytes(image, good));
        const TGIFData* before = image.Data();
        EXPECT_FALSE(LoadBytes(image, c.file)) << c.what;
        EXPECT_EQ(image.Data(), before) << c.what;
        EXPECT_EQ(image.FrameCount(), 1) << c.what;
    }
}

TEST(Gif, OddFilesLoadSensibly) {
    const TGifLayout layout = OneFrame(4, 3, 4);
    const std::string good = MakeGif(layout);
    // 13 bytes of header and a table of 4 entries of 3 bytes; the first frame starts here.
    const size_t header = 13 + 12;
    TGifLayout lower = layout;
    lower.signature = "gif89A";
    TGifLayout zeroSize = layout;
    zeroSize.width = 4;
    zeroSize.height = 3;
    zeroSize.frames[0].width = 0;
    zeroSize.frames[0].height = 0;
    // The data holds the 12 pixels of a 4 x 3 picture, so it fits once the frame takes the
    // screen's size.
    zeroSize.frames[0].lzw = std::string(1, '\x02') + SubBlocks(PlainLzw(layout.frames[0].pixels, 2));
    TGifLayout nothingAtAll = zeroSize;
    nothingAtAll.width = 0;
    nothingAtAll.height = 0;
    TGifLayout twoFrames = layout;
    twoFrames.frames.push_back(layout.frames[0]);
    // Matches good up to the trailer, where the second frame begins. The cut at good.size() + 4
    // therefore leaves its comma and 4 of the 9 descriptor bytes.
    const std::string two = MakeGif(twoFrames);
    // Reading stops at damage but keeps the frames before it. After the unknown block a whole
    // valid frame follows and is not counted, whereas zero bytes are skipped and the second frame
    // is found.
    const struct {
        const char* what;
        std::string file;
        int frames;
        int width;
        bool empty;
    } cases[] = {
        {"header only", good.substr(0, header), 0, 0, true},
        {"header and trailer", good.substr(0, header) + ";", 0, 0, true},
        {"lower-case signature", MakeGif(lower), 1, 4, false},
        {"frame of no size takes the screen's", MakeGif(zeroSize), 1, 4, false},
        {"frame of no size on no screen", MakeGif(nothingAtAll), 1, 0, true},
        {"no trailer", good.substr(0, good.size() - 1), 1, 4, false},
        {"cut inside the data", good.substr(0, good.size() - 3), 1, 4, false},
        {"cut inside the second frame's descriptor", two.substr(0, good.size() + 4), 1, 4, false},
        {"an unknown block after a frame", good.substr(0, good.size() - 1) + "x" + good.substr(header), 1, 4, false},
        {"zero bytes between frames",
         good.substr(0, good.size() - 1) + std::string(3, '\0') + two.substr(good.size() - 1), 2, 4, false},
    };
    for (const auto& c : cases) {
        TGIFImage image;
        ASSERT_TRUE(LoadBytes(image, c.file)) << c.what;
        EXPECT_EQ(image.FrameCount(), c.frames) << c.what;
        EXPECT_EQ(image.GetWidth(), c.width) << c.what;
        EXPECT_EQ(image.GetEmpty(), c.empty) << c.what;
        // Comes after the frame count check, because asking for a bitmap adds a frame to an image
        // that has none.
        TBitmap* bitmap = image.GetBitmap();
        ASSERT_TRUE(bitmap) << c.what;
        EXPECT_EQ(bitmap->GetWidth(), c.width) << c.what;
        // Whatever was read saves and loads again.
        TGIFImage again;
        EXPECT_TRUE(LoadBytes(again, SaveBytes(image))) << c.what;
    }
    TGIFImage cut;
    ASSERT_TRUE(LoadBytes(cut, good.substr(0, good.size() - 3)));
    const auto pixels = AllRgb(*cut.GetBitmap());
    // Pixels ahead of the cut are still decoded.
    EXPECT_EQ(pixels[0], Rgb(layout.globalTable[layout.frames[0].pixels[0]]));
}

TEST(Gif, AnEmptyImageSavesAFileWithoutFrames) {
    TGIFImage image;
    EXPECT_TRUE(image.GetEmpty());
    EXPECT_EQ(image.GetWidth(), 0);
    const std::string saved = SaveBytes(image);
    // Signature, seven zero bytes for a 0 x 0 screen without a table, and the trailer: 14 bytes.
    // The length is explicit because of the zeros.
    EXPECT_EQ(saved, std::string("GIF87a\0\0\0\0\0\0\0;", 14));
    TGIFImage reloaded;
    ASSERT_TRUE(LoadBytes(reloaded, saved));
    EXPECT_EQ(reloaded.FrameCount(), 0);
    // A bitmap is asked for: an empty frame is made for it.
    EXPECT_TRUE(reloaded.GetBitmap()->GetEmpty());
    EXPECT_EQ(reloaded.FrameCount(), 1);
    // Having a frame is not enough; the image stays empty while that frame has no picture.
    EXPECT_TRUE(reloaded.GetEmpty());
}

// The flag has to be kept together with the row order of the data; losing either one would shuffle
// the rows on reload.
TEST(Gif, AnInterlacedFrameIsWrittenBackInterlaced) {
    const TGifLayout layout = OneFrame(6, 11, 16, true);
    TGIFImage image;
    ASSERT_TRUE(LoadBytes(image, MakeGif(layout)));
    const std::string saved = SaveBytes(image);
    EXPECT_EQ(Parse(saved).frameFlags[0] & 0x40, 0x40);
    TGIFImage reloaded;
    ASSERT_TRUE(LoadBytes(reloaded, saved));
    EXPECT_EQ(AllRgb(*reloaded.GetBitmap()), ColorsOf(layout.frames[0].pixels, layout.globalTable));
}

// GIF87a cannot mark a transparent index, so the written table must hold white at index 1 for the
// reloaded picture to look the same.
TEST(Gif, ATransparentColourStaysWhiteWhenSavedAgain) {
    TGifLayout layout = OneFrame(5, 2, 4);
    layout.frames[0].transparentIndex = 1;
    TGIFImage image;
    ASSERT_TRUE(LoadBytes(image, MakeGif(layout)));
    const auto shown = AllRgb(*image.GetBitmap());
    TGIFImage reloaded;
    ASSERT_TRUE(LoadBytes(reloaded, SaveBytes(image)));
    EXPECT_EQ(AllRgb(*reloaded.GetBitmap()), shown);
}

TEST(Gif, CopiesShareDataAndFramesStayIndependent) {
    TGifLayout layout = OneFrame(5, 4, 8);
    layout.frames.push_back(layout.frames[0]);
    layout.frames[1].pixels = PatternPixels(5, 4, 3);
    TGIFImage a;
    ASSERT_TRUE(LoadBytes(a, MakeGif(layout)));
    // Moves off the default index 0, so that the copy's index proves it was copied.
    a.SetCurrentIndex(1);
    TGIFImage b;
    b.Assign(&a);
    EXPECT_EQ(b.Data(), a.Data());
    ASSERT_EQ(b.FrameCount(), 2);
    EXPECT_EQ(b.CurrentIndex(), 1);
    EXPECT_EQ(b.Frame(0)->Item(), a.Frame(0)->Item());
    EXPECT_FALSE(b.Frame(0)->HasLocalTable());
    // Emptying the copy's frame must detach it from the shared item, not clear the item that a
    // still uses.
    b.Frame(0)->Assign(nullptr);
    EXPECT_GT(a.Frame(0)->Item()->data->Size(), 0);
    EXPECT_EQ(AllRgb(*a.Frame(0)->GetBitmap()), ColorsOf(layout.frames[0].pixels, layout.globalTable));

    // Into a bitmap: the current frame.
    TBitmap bitmap;
    bitmap.Assign(&a);
    EXPECT_EQ(AllRgb(bitmap), ColorsOf(layout.frames[1].pixels, layout.globalTable));

    // A frame of another image gets a table of its own.
    TGIFImage other;
    // Gives other a picture of its own, so that its colours are not those of a.
    other.AddFrame(&bitmap);
    TGIFFrame frame(&other);
    // The compressed data is still shared, but its indexes refer to the colours of a, so the frame
    // has to bring that table along.
    frame.Assign(a.Frame(1));
    EXPECT_TRUE(frame.HasLocalTable());
    EXPECT_EQ(frame.Item(), a.Frame(1)->Item());

    // A frame as the source of a whole image.
    TGIFImage single;
    single.Assign(a.Frame(1));
    ASSERT_EQ(single.FrameCount(), 1);
    EXPECT_EQ(AllRgb(*single.GetBitmap()), ColorsOf(layout.frames[1].pixels, layout.globalTable));
    // The source belongs to the image being replaced, so its content must be secured before the
    // old frames go.
    single.Assign(single.Frame(0));
    EXPECT_EQ(single.FrameCount(), 1);

    // A bitmap as the only frame; nil empties.
    b.Assign(&bitmap);
    EXPECT_EQ(b.FrameCount(), 1);
    EXPECT_EQ(AllRgb(*b.GetBitmap()), AllRgb(bitmap));
    b.Assign(nullptr);
    EXPECT_EQ(b.FrameCount(), 0);
    EXPECT_TRUE(b.GetEmpty());

    // Copies of a saved image keep the original's table when one of them is saved.
    TGIFImage c;
    c.AddFrame(&bitmap);
    TGIFImage d;
    d.Assign(&c);
    // Saving works out the colour table. Since c shares its data with d, it must move to data of
    // its own first, leaving d with a table count of 0.
    SaveBytes(c);
    EXPECT_NE(c.Data(), d.Data());
    EXPECT_EQ(d.Data()->globalCount, 0);
}

// Accepts the powers of two from 2 to 256. The rest throws, including 1, which would need no bits,
// and 512, which would need 9.
TEST(Gif, ColourCountsMapToBits) {
    for (int bits = 1; bits <= 8; ++bits) EXPECT_EQ(BitsOfColorCount(1 << bits), bits);
    for (int count : {0, 1, 3, 100, 512}) EXPECT_THROW(BitsOfColorCount(count), EAbort) << count;
}

TEST(Gif, RegisteredForItsExtension) {
    TGraphicClass gif = GraphicFormats().FindClass("gif");
    ASSERT_TRUE(gif);
    // The lookup yields a factory; the object it makes belongs to the caller.
    std::unique_ptr<TGraphic> graphic(gif());
    EXPECT_TRUE(dynamic_cast<TGIFImage*>(graphic.get()));
}

TEST(Gif, PixelValuesBeyondTheTableStayWithinTheirPixel) {
    // A 2-colour (1-bit) frame coded with 3-bit roots: values 2-7 must not spill into neighbours.
    TGifLayout layout = OneFrame(8, 1, 2);
    layout.frames[0].minimumCodeSize = 3;
    layout.frames[0].pixels = {0, 7, 2, 1, 6, 3, 0, 5};
    TGIFImage image;
    ASSERT_TRUE(LoadBytes(image, MakeGif(layout)));
    TBitmap* bitmap = image.GetBitmap();
    ASSERT_EQ(bitmap->GetPixelFormat(), pf1bit);
    // Eight 1-bit pixels share one byte, so an unmasked 7 would alter its neighbours. Keeping the
    // lowest bit turns 0, 7, 2, 1, 6, 3, 0, 5 into 0, 1, 0, 1, 0, 1, 0, 1.
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(IndexAt(*bitmap, x, 0), layout.frames[0].pixels[static_cast<size_t>(x)] & 1) << x;
}
