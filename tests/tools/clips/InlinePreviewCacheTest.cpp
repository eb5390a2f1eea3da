// Thumbnails of clips: placement, the size hint, pictures too large to decode whole, broken files and stale
// entries.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/Jpeg.h"
#include "tools/clips/ClipLibrary.h"
#include "tools/clips/InlinePreviewCache.h"

namespace {

// The process id in the name keeps two test runs going at once out of each other's files. The
// returned path ends in a backslash, so callers append a file name directly.
std::string TempFolder() {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + "PreviewCacheTest" + std::to_string(GetCurrentProcessId()) + "\\";
    ForceFolder(folder);
    return folder;
}

// A 24-bit BMP file of one colour (blue, green, red bytes).
std::string BmpFile(int width, int height, uint8_t b, uint8_t g, uint8_t r) {
    // BMP rows are padded to a multiple of four bytes. A width of 200 needs 600 bytes and stays at
    // 600; a width of 1 needs 3 and becomes 4.
    const int rowBytes = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = width;
    // A positive height means the rows are stored bottom-up. That makes no difference here,
    // because one row is built and appended for each line of the picture.
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + static_cast<DWORD>(rowBytes * height);
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof(file));
    bytes.append(reinterpret_cast<const char*>(&info), sizeof(info));
    std::string row(static_cast<size_t>(rowBytes), '\0');
    for (int x = 0; x < width; ++x) {
        row[3 * x] = static_cast<char>(b);
        row[3 * x + 1] = static_cast<char>(g);
        row[3 * x + 2] = static_cast<char>(r);
    }
    for (int y = 0; y < height; ++y) bytes += row;
    return bytes;
}

// Masks off the top byte, leaving 24 bits with red lowest, so pure red compares as 0x0000FF and
// not as 0xFF0000.
uint32_t Pixel(TBitmap& bitmap, int x, int y) {
    return bitmap.GetCanvas()->PickPixel(x, y) & 0xFFFFFF;
}

}  // namespace

TEST(InlinePreviewCache, PicturesAreFittedAndCentred) {
    // Expected places are x, y, width, height and scaled, in a square of 40. A 200x100 picture
    // shrinks to 40x20 and starts at y = (40 - 20) / 2 = 10. With symbols the limit is 30: 30x15
    // at x = 5, and y = 12.5 cut to 12. Smaller pictures are centred without being enlarged. For
    // 1x500 the scaled width would be below one pixel, yet 2 is expected, which gives x = 19.
    struct {
        int width, height;
        bool symbols;
        TThumbnailPlace expected;
    } cases[] = {
        {200, 100, false, {0, 10, 40, 20, true}}, {200, 100, true, {5, 12, 30, 15, true}},
        {30, 30, false, {5, 5, 30, 30, false}},   {1, 500, false, {19, 0, 2, 40, true}},
        {40, 40, false, {0, 0, 40, 40, false}},   {35, 35, true, {5, 5, 30, 30, true}},
    };
    for (const auto& c : cases) {
        const TThumbnailPlace p = ThumbnailPlace(c.width, c.height, c.symbols);
        EXPECT_EQ(p.x, c.expected.x) << c.width << "x" << c.height;
        EXPECT_EQ(p.y, c.expected.y) << c.width << "x" << c.height;
        EXPECT_EQ(p.width, c.expected.width) << c.width << "x" << c.height;
        EXPECT_EQ(p.height, c.expected.height) << c.width << "x" << c.height;
        EXPECT_EQ(p.scaled, c.expected.scaled) << c.width << "x" << c.height;
    }
}

TEST(InlinePreviewCache, APictureIsDrawnScaledWithItsSizeInTheHint) {
    const std::string folder = TempFolder();
    const std::string path = folder + "Wide.bmp";
    // By the placement above, this picture fills rows 10 to 29 of the thumbnail. The probes at y =
    // 5 and y = 34 therefore hit the margins, and y = 20 hits the picture.
    SaveStringToFile(path, BmpFile(200, 100, 0, 0, 255));
    TInlinePreviewCache cache;
    TBitmap* thumb = cache.GetThumbnail(path, nullptr);
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->GetWidth(), kThumbnailSide);
    EXPECT_EQ(Pixel(*thumb, 20, 5), 0xFFFFFFu);   // white above the picture
    EXPECT_EQ(Pixel(*thumb, 20, 20), 0x0000FFu);  // red inside (COLORREF)
    EXPECT_EQ(Pixel(*thumb, 20, 34), 0xFFFFFFu);  // and white below
    // The lookup ignores case: another spelling of the path returns the same bitmap instead of
    // making a second one.
    EXPECT_EQ(cache.GetThumbnail(folder + "WIDE.BMP", nullptr), thumb);
    EXPECT_EQ(cache.GetHint(path), "Wide.bmp\rSize: 200x100 pixels");
    EXPECT_EQ(cache.GetHint(folder + "other.bmp"), "");
    DeleteFileA(path.c_str());
}

TEST(InlinePreviewCache, AHugeJpegIsThumbnailedFromAReducedDecode) {
    const std::string folder = TempFolder();
    const std::string path = folder + "Panorama.jpg";
    {
        TBitmap wide;
        wide.SetPixelFormat(pf24bit);
        wide.SetSize(4800, 120);
        // Green has the same value in either byte order.
        wide.GetCanvas()->Brush().SetColor(0x00FF00);
        wide.GetCanvas()->FillRect({0, 0, 4800, 120});
        const std::vector<uint8_t> jpeg = EncodeJpeg(wide, 90);
        SaveStringToFile(path, std::string(jpeg.begin(), jpeg.end()));
    }
    TBitmap reduced;
    int width = 0, height = 0;
    {
        // Binary mode keeps the JPEG bytes untranslated, and the block closes the stream before
        // the file is deleted. The extra parentheses in the next statement stop it from being read
        // as a function declaration.
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        DecodeJpegReduced(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), kThumbnailSide, reduced, width,
                          height);
    }
    // The decoder reports the original size separately from the bitmap it fills: 4800 / 8 = 600.
    // The hint below depends on this, since it must name 4800x120 and not the reduced size.
    EXPECT_EQ(width, 4800);
    EXPECT_EQ(height, 120);
    EXPECT_EQ(reduced.GetWidth(), 600);  // an eighth
    TInlinePreviewCache cache;
    TBitmap* thumb = cache.GetThumbnail(path, nullptr);
    EXPECT_EQ(cache.GetHint(path), "Panorama.jpg\rSize: 4800x120 pixels");
    EXPECT_EQ(Pixel(*thumb, 20, 5), 0xFFFFFFu);
    EXPECT_NEAR(static_cast<int>((Pixel(*thumb, 20, 20) >> 8) & 0xFF), 255, 8);  // green
    DeleteFileA(path.c_str());
}

TEST(InlinePreviewCache, ABrokenClipKeepsABlankThumbnailUntilItsFileChanges) {
    const std::string folder = TempFolder();
    const std::string path = folder + "Broken.png";
    SaveStringToFile(path, "not a picture");
    TInlinePreviewCache cache;
    TBitmap* thumb = cache.GetThumbnail(path, nullptr);
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(Pixel(*thumb, 20, 20), 0xFFFFFFu);
    // The failure is cached too: the second request returns the same blank bitmap and adds no
    // entry.
    EXPECT_EQ(cache.GetThumbnail(path, nullptr), thumb);
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_EQ(cache.GetHint(path), "");
    // A missing clip is blank as well.
    EXPECT_NE(cache.GetThumbnail(folder + "Gone.bmp", nullptr), nullptr);

    // Written again at another time of day: the next look at the library drops it.
    TClipLibFolder root(nullptr);
    root.path = folder;
    root.clips = {{"Broken.png", 0}};
    // Set by hand to show that dropping this clip's entry also clears the path.
    cache.previewPath = path;
    cache.DropStale(root);
    // The two entries are Broken.png and Gone.bmp. The latter stays although the folder's clip
    // list does not name it.
    EXPECT_EQ(cache.Count(), 2u);  // unchanged so far
    // SetFileTime needs a handle with write access. Sharing is 0, so nobody else can open the file
    // until the handle is closed, which must come before the next DropStale.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    FILETIME written{};
    GetSystemTimeAsFileTime(&written);
    // FILETIME counts units of 100 nanoseconds, ten million to the second. The content stays the
    // same and the time moves back from now, so a changed time is enough to make the entry stale,
    // even an earlier one.
    reinterpret_cast<ULARGE_INTEGER*>(&written)->QuadPart -= 3600ull * 10'000'000ull;  // an hour earlier
    SetFileTime(h, nullptr, nullptr, &written);
    CloseHandle(h);
    cache.DropStale(root);
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_EQ(cache.previewPath, "");
    DeleteFileA(path.c_str());
}

// A document clip shows its first character large, centred, in its own font and colour; one that does not open,
// or holds no character, keeps a blank thumbnail and no size hint.
TEST(InlinePreviewCache, DocumentClipsShowTheirFirstCharacter) {
    const std::string folder = TempFolder();
    // Euro.rtf and Dash.rtf give their first character as a Unicode escape and as a control word
    // instead of a plain letter. Empty.rtf has only a paragraph mark, and Cut.rtf ends inside its
    // font table.
    struct TCase {
        const char* name;
        const char* rtf;
        bool drawn;
        uint32_t ink;  // 0 for the automatic colour: anything but the background
    } cases[] = {
        {"Red.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red220\\green0\\blue0;}\\f0\\cf1 Hb\\par}",
         true, 0x0000DC},
        {"Euro.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\f0 \\u8364?x\\par}", true, 0},
        {"Dash.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\f0 \\emdash x\\par}", true, 0},
        {"Empty.rtf", "{\\rtf1\\ansi\\par}", false, 0},
        {"Cut.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0", false, 0},
    };
    TInlinePreviewCache cache;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder + c.name;
        SaveStringToFile(path, c.rtf);
        TBitmap* thumb = cache.GetThumbnail(path, nullptr);
        ASSERT_NE(thumb, nullptr);
        EXPECT_EQ(cache.GetThumbnail(path, nullptr), thumb) << "made once";
        EXPECT_EQ(cache.GetHint(path), "");
        // A centred character leaves the corner free, so the corner pixel serves as the background
        // colour.
        const uint32_t background = Pixel(*thumb, 0, 0);
        // The bounds start inside out, so right is still -1 after the scan if no pixel differs
        // from the background.
        int left = kThumbnailSide, right = -1, top = kThumbnailSide, bottom = -1, inked = 0;
        for (int y = 0; y < kThumbnailSide; ++y)
            for (int x = 0; x < kThumbnailSide; ++x) {
                const uint32_t p = Pixel(*thumb, x, y);
                if (p == background) continue;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
                // With a given ink only exact matches count. Blended edge pixels still widen the
                // bounds but are not counted as inked.
                if (c.ink == 0 || p == c.ink) ++inked;
            }
        if (!c.drawn) {
            EXPECT_EQ(right, -1) << "blank";
            EXPECT_EQ(background, 0xFFFFFFu);
            continue;
        }
        EXPECT_GT(inked, 20);
        EXPECT_NEAR((left + right) / 2.0, kThumbnailSide / 2.0, 4.0);
        if (c.name[0] != 'D') {  // a dash is a thin line; letters are drawn 18 points high
            EXPECT_GE(bottom - top, 10);
            EXPECT_NEAR((top + bottom) / 2.0, kThumbnailSide / 2.0, 6.0);
        }
    }
    // One cache serves all the cases, so the blank thumbnails count as entries as well.
    EXPECT_EQ(cache.Count(), std::size(cases));
}
