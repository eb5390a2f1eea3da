// Benchmarks of the fonts: measuring a million characters of mixed-format prose through the shared fonts with
// a cold and a warm cache (and, for comparison, with one GDI call per run), and the font manager's start-up:
// the enumeration with the registration of every face, the coverage read from a hostile 'cmap' table, and the
// index of a folder of font files.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Bench.h"
#include "document/formatting/FormatOps.h"
#include "document/fonts/FontFiles.h"
#include "document/fonts/FontManager.h"
#include "document/fonts/SharedFont.h"
#include "foundation/strings/CodePages.h"
#include "foundation/List.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/strings/StringList.h"
#include "graphics/ServiceBitmap.h"
#include "layout/LayoutEngine.h"

namespace {

struct TRun {
    int format;  // index into the formats
    int32_t size;
    std::string text;
};

// Prose in runs of 1 to 12 words, each run in one of nine formats (three faces, regular, bold and italic)
// at one of three sizes, weighted towards the body text as real documents are.
std::vector<TRun> MakeProse(long characters) {
    static const char* const kWords[] = {"the",      "of",       "document", "and",          "paragraph", "to",
                                         "layout",   "in",       "measure",  "which",        "font",      "width",
                                         "line",     "breaking", "is",       "r\xE9sum\xE9", "Velmoran",  "text,",
                                         "quickly.", "style",    "a",        "character",    "page",      "formats"};
    std::vector<TRun> runs;
    uint32_t x = 2024;
    auto next = [&x] { return x = x * 1103515245 + 12345, (x >> 16) & 0x7FFF; };
    long total = 0;
    while (total < characters) {
        TRun r;
        const uint32_t pick = next() % 10;
        r.format = pick < 6 ? 0 : static_cast<int>(next() % 9);
        static const int32_t kSizes[] = {-16, -21, -13};
        r.size = kSizes[pick < 7 ? 0 : next() % 3];
        const int words = 1 + static_cast<int>(next() % 12);
        for (int w = 0; w < words; ++w) {
            r.text += kWords[next() % (sizeof kWords / sizeof kWords[0])];
            r.text += ' ';
        }
        if (total + static_cast<long>(r.text.size()) > characters)
            r.text.resize(static_cast<size_t>(characters - total));
        total += static_cast<long>(r.text.size());
        runs.push_back(std::move(r));
    }
    return runs;
}

std::vector<TCharFormatRec> MakeFormats(TFontManager& m) {
    std::vector<TCharFormatRec> formats;
    for (const char* face : {"Times New Roman", "Arial", "Courier New"}) {
        for (int style = 0; style < 3; ++style) {
            TCharFormatRec f = DefaultCharFormat;
            f[cpFont] = m.GetFontIndex(face, DefaultCharset(), false);
            f[cpBold] = style == 1;
            f[cpItalic] = style == 2;
            formats.push_back(f);
        }
    }
    return formats;
}

// Line breaking measures 8-bit text from the width tables alone; the font is selected into the context only
// for drawing and for the few characters measured by the system (select).
int64_t MeasureProse(TFontManager& m, const std::vector<TCharFormatRec>& formats, const std::vector<TRun>& runs,
                     bool select) {
    const HDC dc = MeasuringDC();
    int64_t width = 0;
    for (const TRun& r : runs)
        width += m.SelectSharedFont(formats[r.format], r.size, dc, select, false)->GetTextWidth(r.text);
    return width;
}

// The files of the installed faces, taken from GDI into a folder (the prefix's fonts folder is empty).
std::string MakeFontFolder() {
    char tmp[MAX_PATH];
    GetTempPathA(MAX_PATH, tmp);
    const std::string folder = std::string(tmp) + "velmoran-bench-fonts\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    const HDC dc = MeasuringDC();
    int n = 0;
    for (const char* face : {"Times New Roman", "Arial", "Courier New"}) {
        for (int style = 0; style < 4; ++style) {
            HFONT font = CreateFontA(-20, 0, 0, 0, style & 1 ? FW_BOLD : FW_NORMAL, style & 2, 0, 0, DEFAULT_CHARSET, 0,
                                     0, 0, 0, face);
            HGDIOBJ old = SelectObject(dc, font);
            const DWORD size = GetFontData(dc, 0, 0, nullptr, 0);
            if (size != GDI_ERROR) {
                std::vector<char> bytes(size);
                GetFontData(dc, 0, 0, bytes.data(), size);
                const std::string path = folder + "font" + std::to_string(n++) + ".ttf";
                HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
                if (h != INVALID_HANDLE_VALUE) {
                    DWORD written = 0;
                    WriteFile(h, bytes.data(), size, &written, nullptr);
                    CloseHandle(h);
                }
            }
            SelectObject(dc, old);
            DeleteObject(font);
        }
    }
    return folder;
}

// A 'cmap' table whose one Windows map has 200 segments each claiming 0x20 to 0xFFFE, and the closing one:
// the reader lists every code once, looking at 13 million.
std::vector<uint8_t> HostileCmap() {
    std::vector<uint8_t> b;
    auto u16 = [&b](uint32_t v) {
        b.push_back(static_cast<uint8_t>(v >> 8));
        b.push_back(static_cast<uint8_t>(v));
    };
    constexpr uint32_t kSegments = 201;
    u16(0);  // version
    u16(1);  // one encoding record: Windows, Unicode BMP, at offset 12
    u16(3);
    u16(1);
    u16(0);
    u16(12);
    u16(4);  // format 4
    u16(16 + 8 * kSegments);
    u16(0);
    u16(2 * kSegments);
    u16(0);
    u16(0);
    u16(0);
    for (uint32_t i = 0; i < kSegments; ++i) u16(i + 1 < kSegments ? 0xFFFE : 0xFFFF);  // end codes
    u16(0);
    for (uint32_t i = 0; i < kSegments; ++i) u16(i + 1 < kSegments ? 0x20 : 0xFFFF);  // start codes
    for (uint32_t i = 0; i < 2 * kSegments; ++i) u16(i < kSegments ? 1 : 0);  // deltas, range offsets
    return b;
}

void RunFontsBenchmarks() {
    InitLayoutEngine();
    TFontManager& m = FontManager();
    const long kChars = 1000000;
    const std::vector<TRun> runs = MakeProse(kChars);
    const std::vector<TCharFormatRec> formats = MakeFormats(m);

    Bench("Measure 1M chars of prose, cold shared-font cache", kChars, [&] {
        m.ReleaseSharedFonts();
        gBenchSink = static_cast<uintptr_t>(MeasureProse(m, formats, runs, false));
    });
    Bench("Measure 1M chars of prose, warm shared-font cache", kChars,
          [&] { gBenchSink = static_cast<uintptr_t>(MeasureProse(m, formats, runs, false)); });
    Bench("  the same, selecting each run's font into the context", kChars,
          [&] { gBenchSink = static_cast<uintptr_t>(MeasureProse(m, formats, runs, true)); });
    Bench("  for comparison: GetTextExtentPoint32A per run", kChars, [&] {
        const HDC dc = MeasuringDC();
        int64_t width = 0;
        for (const TRun& r : runs) {
            m.SelectSharedFont(formats[r.format], r.size, dc, true, false);
            SIZE extent;
            GetTextExtentPoint32A(dc, r.text.data(), static_cast<int>(r.text.size()), &extent);
            width += extent.cx;
        }
        gBenchSink = static_cast<uintptr_t>(width);
    });
    std::printf("  (%zu runs, %zu formats x 3 sizes)\n", runs.size(), formats.size());

    Bench("Font manager start-up (enumeration, registration)", 1, [] {
        TFontManager fresh;
        gBenchSink = static_cast<uintptr_t>(fresh.RegFontCount());
    });
    Bench("Glyph test of a face, first time (cmap read)", 1, [&] {
        TFontManager fresh;
        gBenchSink = fresh.FontCoversRange("Arial", 0x20AC);
    });
    Bench("Glyph test, kept coverage (1M tests)", 1000000, [&] {
        uintptr_t covered = 0;
        for (int32_t c = 0; c < 1000000; ++c) covered += m.FontCoversRange("Arial", c & 0xFFFF);
        gBenchSink = covered;
    });
    const std::vector<uint8_t> hostile = HostileCmap();
    Bench("Cover a hostile cmap (200 segments over the plane)", 1, [&] {
        TList list;
        uint8_t found = 0;
        ReadCharRangesFromCmap(
            [&](uint32_t offset, uint32_t count, uint8_t* out) {
                if (static_cast<uint64_t>(offset) + count > hostile.size()) return false;
                if (count) std::memcpy(out, hostile.data() + offset, count);
                return true;
            },
            static_cast<uint32_t>(hostile.size()), list, found);
        gBenchSink = static_cast<uintptr_t>(list.Count());
    });
    const std::string folder = MakeFontFolder();
    Bench("Font-file index of 12 installed font files", 12, [&] {
        TStringList names;
        TStringList files;
        TFolderFontFiles source(folder);
        ReadFontFileNamesFrom(source, names, files);
        gBenchSink = static_cast<uintptr_t>(names.Count());
    });
    Bench("Font-file index of the system's fonts folder", 1, [] {
        TStringList names;
        TStringList files;
        ReadFontFileNames(names, files);
        gBenchSink = static_cast<uintptr_t>(names.Count());
    });
    DeleteFolderTree(folder);
}

}  // namespace

VELMORAN_BENCH_GROUP("fonts", RunFontsBenchmarks);
