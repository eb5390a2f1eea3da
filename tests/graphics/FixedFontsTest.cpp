// The fonts every test measures with: the private Wine prefix sees the set scripts/wineprefix.sh names and
// nothing else of the host, so widths, line breaks and page counts are the same on every machine. A host font
// that leaks in, or a face that resolves elsewhere, fails here before it shifts a layout test.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

struct TResolved {
    std::string family;          // as the font's 'name' table gives it
    std::vector<uint8_t> head;   // its 'head' table: the same bytes, the same file
    BYTE charset = 0;
};

uint16_t Be16(const std::vector<uint8_t>& b, size_t at) {
    return at + 2 <= b.size() ? static_cast<uint16_t>(b[at] << 8 | b[at + 1]) : 0;
}

// The family name (id 1, Windows platform) in a font's 'name' table (for a replacement Wine reports the face
// asked for, so the file is recognised by its 'head' table).
std::string FamilyInNameTable(const std::vector<uint8_t>& name) {
    const uint16_t count = Be16(name, 2), strings = Be16(name, 4);
    for (uint16_t i = 0; i < count; ++i) {
        const size_t rec = 6 + 12u * i;
        if (Be16(name, rec) != 3 || Be16(name, rec + 6) != 1) continue;
        const size_t length = Be16(name, rec + 8), offset = strings + Be16(name, rec + 10);
        std::string out;
        for (size_t k = 0; k + 1 < length && offset + k + 1 < name.size(); k += 2)
            out += static_cast<char>(Be16(name, offset + k));  // the faces here are ASCII
        return out;
    }
    return {};
}

TResolved Resolve(const char* face, BYTE charset = DEFAULT_CHARSET) {
    LOGFONTA lf = {};
    lf.lfHeight = -240;
    lf.lfCharSet = charset;
    lstrcpynA(lf.lfFaceName, face, LF_FACESIZE);
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontIndirectA(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    TResolved r;
    auto table = [&](DWORD tag) {
        const DWORD size = GetFontData(dc, tag, 0, nullptr, 0);
        std::vector<uint8_t> bytes(size == GDI_ERROR ? 0 : size);
        if (!bytes.empty()) GetFontData(dc, tag, 0, bytes.data(), size);
        return bytes;
    };
    r.family = FamilyInNameTable(table('n' | 'a' << 8 | 'm' << 16 | 'e' << 24));
    r.head = table('h' | 'e' << 8 | 'a' << 16 | 'd' << 24);
    TEXTMETRICA tm = {};
    GetTextMetricsA(dc, &tm);
    r.charset = tm.tmCharSet;
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    return r;
}

int CALLBACK AddFamily(const LOGFONTA* lf, const TEXTMETRICA*, DWORD, LPARAM list) {
    reinterpret_cast<std::set<std::string>*>(list)->insert(lf->lfFaceName);
    return 1;
}

std::set<std::string> Families() {
    std::set<std::string> families;
    LOGFONTA lf = {};
    lf.lfCharSet = DEFAULT_CHARSET;
    HDC dc = CreateCompatibleDC(nullptr);
    EnumFontFamiliesExA(dc, &lf, AddFamily, reinterpret_cast<LPARAM>(&families), 0);
    DeleteDC(dc);
    return families;
}

TEST(FixedFonts, FacesResolveToTheChosenFiles) {
    const struct {
        const char* face;
        const char* family;
    } cases[] = {
        {"Times New Roman", "Liberation Serif"}, {"Arial", "Liberation Sans"},
        {"Courier New", "Liberation Mono"},      {"Calibri", "Carlito"},
        {"Cambria", "Caladea"},                  {"Arial Unicode MS", "DejaVu Sans"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        const TResolved file = Resolve(c.family);
        EXPECT_EQ(c.family, file.family);
        ASSERT_FALSE(file.head.empty());
        EXPECT_EQ(file.head, Resolve(c.face).head);
    }
    EXPECT_NE(Resolve("Liberation Serif").head, Resolve("Liberation Sans").head);
    // "Symbol" is a symbol-encoded face of its own, never a text face that happens to cover more.
    const TResolved symbol = Resolve("Symbol", SYMBOL_CHARSET);
    EXPECT_EQ("Symbol", symbol.family);
    EXPECT_EQ(SYMBOL_CHARSET, symbol.charset);
}

TEST(FixedFonts, NoOtherFontOfTheHostIsSeen) {
    // The chosen files' families, the replacements and Wine's bitmap fonts: nothing else.
    const std::set<std::string> allowed = {
        "Liberation Serif", "Liberation Sans", "Liberation Mono", "DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono",
        "Carlito", "Caladea", "Marlett", "Symbol", "Wingdings", "Webdings",
        // the replacements' names
        "Times New Roman", "Arial", "Courier New", "Calibri", "Cambria", "Arial Unicode MS",
        // Wine's bitmap fonts in the prefix's Fonts folder
        "Courier", "Fixedsys", "MS Sans Serif", "MS Serif", "Small Fonts", "System", "Terminal",
    };
    const std::set<std::string> families = Families();
    for (const std::string& f : families) {
        if (f.empty() || f[0] == '@') continue;  // vertical variants
        EXPECT_TRUE(allowed.count(f)) << "a font the prefix should not see: " << f
                                      << " (a Wine process without FONTCONFIG_FILE? scripts/setup.sh makes it anew)";
    }
    for (const char* f : {"Liberation Serif", "Liberation Sans", "Liberation Mono", "DejaVu Sans", "Carlito", "Caladea",
                          "Marlett", "Symbol", "Wingdings"})
        EXPECT_TRUE(families.count(f)) << "missing: " << f;
}

}  // namespace
