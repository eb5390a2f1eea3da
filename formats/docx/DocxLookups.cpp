#include "formats/docx/DocxLookups.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "formats/ColorText.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/NameHash.h"
#include "foundation/xml/Xml.h"

namespace {

constexpr int32_t kAuto = static_cast<int32_t>(0xFF000000u);

// Names by their index in a table: a hash of open slots, each the index of a name (0 when free; the table's
// entry 0 is never a name). The readers look up every element they meet, so one probe beats a binary search.
struct TNameTable {
    const char* const* names;
    std::vector<size_t> lengths;
    std::vector<uint16_t> slots;
    static uint32_t Hash(const char* key, size_t length) { return HashName(key, length); }
    TNameTable(const char* const* table, int count) : names(table), lengths(static_cast<size_t>(count)) {
        for (int i = 0; i < count; ++i) lengths[static_cast<size_t>(i)] = std::strlen(table[i]);
        size_t size = 64;
        while (size < static_cast<size_t>(count) * 4) size <<= 1;
        slots.assign(size, 0);
        for (int i = 1; i < count; ++i) {
            size_t s = Hash(table[i], lengths[static_cast<size_t>(i)]) & (size - 1);
            while (slots[s]) s = (s + 1) & (size - 1);
            slots[s] = static_cast<uint16_t>(i);
        }
    }
    int Find(const char* key, size_t length) const {
        const size_t mask = slots.size() - 1;
        for (size_t s = Hash(key, length) & mask; slots[s]; s = (s + 1) & mask) {
            const int i = slots[s];
            if (lengths[static_cast<size_t>(i)] == length && SameName(names[i], key, length)) return i;
        }
        return 0;
    }
};

constexpr int32_t Rgb(int r, int g, int b) {
    return r | (g << 8) | (b << 16);
}

struct TNamedValue {
    const char* name;
    int32_t value;
};

template <size_t N>
int32_t Lookup(const TNamedValue (&table)[N], const std::string& name, int32_t miss) {
    for (const TNamedValue& e : table)
        if (name == e.name) return e.value;
    return miss;
}

const TNamedValue kHighlights[] = {
    {"black", Rgb(0, 0, 0)},          {"blue", Rgb(0, 0, 255)},       {"cyan", Rgb(0, 255, 255)},
    {"darkBlue", Rgb(0, 0, 128)},     {"darkCyan", Rgb(0, 128, 128)}, {"darkGray", Rgb(128, 128, 128)},
    {"darkGreen", Rgb(0, 128, 0)},    {"darkMagenta", Rgb(128, 0, 128)}, {"darkRed", Rgb(128, 0, 0)},
    {"darkYellow", Rgb(128, 128, 0)}, {"green", Rgb(0, 255, 0)},      {"lightGray", Rgb(192, 192, 192)},
    {"magenta", Rgb(255, 0, 255)},    {"none", kAuto},                {"red", Rgb(255, 0, 0)},
    {"white", Rgb(255, 255, 255)},    {"yellow", Rgb(255, 255, 0)},
};

// The Word binary format's underline kinds.
const TNamedValue kUnderlines[] = {
    {"dash", 7},        {"dashDotDotHeavy", 26}, {"dashDotHeavy", 25}, {"dashedHeavy", 23}, {"dashLong", 39},
    {"dashLongHeavy", 55}, {"dotDash", 9},      {"dotDotDash", 10},    {"dotted", 4},       {"dottedHeavy", 20},
    {"double", 3},      {"none", 0},             {"single", 1},         {"thick", 6},        {"wave", 11},
    {"wavyDouble", 43}, {"wavyHeavy", 27},       {"words", 2},
};
static_assert(sizeof kUnderlines / sizeof kUnderlines[0] == 18);

// The Word binary format's border line types.
const TNamedValue kBorders[] = {
    {"dashDotStroked", 23},        {"dashed", 7},                 {"dashSmallGap", 22},
    {"dotDash", 8},                {"dotDotDash", 9},             {"dotted", 6},
    {"double", 3},                 {"doubleWave", 21},            {"inset", 27},
    {"outset", 26},                {"single", 1},                 {"thick", 2},
    {"thickThinLargeGap", 18},     {"thickThinMediumGap", 15},    {"thickThinSmallGap", 12},
    {"thinThickLargeGap", 17},     {"thinThickMediumGap", 14},    {"thinThickSmallGap", 11},
    {"thinThickThinLargeGap", 19}, {"thinThickThinMediumGap", 16}, {"thinThickThinSmallGap", 13},
    {"threeDEmboss", 24},          {"threeDEngrave", 25},         {"triple", 10},
    {"wave", 20},                  {"nil", 255},                  {"none", 255},
};
static_assert(sizeof kBorders / sizeof kBorders[0] == 27);

std::string Narrow(std::wstring_view w) {
    std::string s(w.size(), '\0');
    for (size_t i = 0; i < w.size(); ++i) s[i] = w[i] < 128 ? static_cast<char>(w[i]) : '?';
    return s;
}

template <class Char>
bool IsTrue(std::basic_string_view<Char> v) {
    static constexpr Char kOn[] = {'o', 'n'}, kOne[] = {'1'}, kTrue[] = {'t', 'r', 'u', 'e'};
    return v == std::basic_string_view<Char>(kOn, 2) || v == std::basic_string_view<Char>(kOne, 1) ||
           v == std::basic_string_view<Char>(kTrue, 4);
}
bool IsTrue(const std::string& v) {
    return IsTrue(std::string_view(v));
}
bool IsTrue(const std::wstring& v) {
    return IsTrue(std::wstring_view(v));
}

bool IsAscii(std::wstring_view w) {
    for (wchar_t c : w)
        if (static_cast<unsigned>(c) >= 128) return false;
    return true;
}

bool IsCSpace(unsigned c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Spaces around, an optional sign and decimal digits that fit 32 bits; anything else fails. A character past
// ASCII is neither space nor digit.
template <class Char>
bool ParseDecimal(std::basic_string_view<Char> text, int32_t& out) {
    size_t a = 0, b = text.size();
    while (a < b && IsCSpace(static_cast<unsigned>(text[a]))) ++a;
    while (b > a && IsCSpace(static_cast<unsigned>(text[b - 1]))) --b;
    if (a == b) return false;
    const bool negative = text[a] == '-';
    if (text[a] == '-' || text[a] == '+') ++a;
    if (a == b) return false;
    const int64_t limit = negative ? int64_t(INT32_MAX) + 1 : INT32_MAX;
    int64_t v = 0;
    for (size_t k = a; k < b; ++k) {
        const unsigned d = static_cast<unsigned>(text[k]) - '0';
        if (d > 9) return false;
        v = v * 10 + d;
        if (v > limit) return false;
    }
    out = static_cast<int32_t>(negative ? -v : v);
    return true;
}

}  // namespace

const char* const kDocxElementNames[kDocxElementCount] = {
    "", "autoHyphenation", "b", "bookmarkEnd", "bookmarkStart", "br", "caps", "col", "color", "cols",
    "contextualSpacing", "defaultTabStop", "doNotHyphenateCaps", "docDefaults", "drawing", "dstrike", "emboss",
    "endnotePr", "endnoteRef", "endnoteReference", "evenAndOddHeaders", "fldChar", "fldSimple", "footerReference",
    "footnotePr", "footnoteRef", "footnoteReference", "framePr", "headerReference", "highlight", "hyperlink",
    "hyphenationZone", "i", "imprint", "ind", "instrText", "isLgl", "jc", "keepLines", "keepNext", "kern", "kerning",
    "lang", "lnNumType", "lvl", "lvlJc", "lvlPicBulletId", "lvlRestart", "lvlText", "mirrorMargins", "noBreakHyphen",
    "noEndnote", "noProof", "numFmt", "numPr", "numRestart", "numStart", "numStyleLink", "object", "outline",
    "outlineLvl", "p", "pBdr", "pPr", "pStyle", "pageBreakBefore", "pgMar", "pgNum", "pgNumType", "pgSz", "pict", "pos",
    "position", "ptab", "r", "rFonts", "rPr", "rStyle", "rt", "sectPr", "shadow", "shd", "smallCaps", "softHyphen",
    "spacing", "start", "strike", "style", "suff", "suppressAutoHyphens", "suppressLineNumbers", "sym", "sz", "t",
    "tab", "tabs", "tbl", "tc", "titlePg", "tr", "trPr", "type", "u", "vertAlign", "w", "widowControl", "zoom",
};

const char* const kDocxValueNames[kDocxValueCount] = {
    "", "bar", "begin", "beneathText", "bestFit", "both", "bullet", "cardinalText", "center", "character",
    "chicago", "clear", "column", "continuous", "decimal", "decimalZero", "default", "docEnd", "dot", "eachPage",
    "eachSect", "end", "even", "evenPage", "first", "fullPage", "heavy", "hyphen", "left", "lowerLetter",
    "lowerRoman", "middleDot", "none", "nothing", "numbering", "oddPage", "ordinal", "ordinalText", "page",
    "pageBottom", "paragraph", "right", "sectEnd", "separate", "space", "subscript", "superscript", "textFit",
    "textWrapping", "underscore", "upperLetter", "upperRoman",
};

int DocxElementCode(std::string_view name) {
    static const TNameTable table(kDocxElementNames, kDocxElementCount);
    if (name.size() <= 2 || name[0] != 'w' || name[1] != ':') return 0;
    return table.Find(name.data() + 2, name.size() - 2);
}

int DocxElementCode(const TXML& e) {
    const int code = e.NameCode();
    return code >= 0 ? code : DocxElementCode(e.Name());
}

int DocxValueCode(const std::string& value) {
    static const TNameTable table(kDocxValueNames, kDocxValueCount);
    if (value.empty()) return 0;
    return table.Find(value.data(), value.size());
}

// The readers ask for one or two attributes of elements that carry one to three: a walk over the element's own
// names, with no string built for the name asked and no copy of the value found.
const std::wstring* FindAttr(const TXML& e, std::string_view name) {
    return e.FindAttr(name);
}

const std::wstring* FindWordAttr(const TXML& e, std::string_view local) {
    const int n = e.AttrCount();
    for (int k = 0; k < n; ++k) {
        const std::string& name = e.AttrName(k);
        if (name.size() == local.size() + 2 && name[0] == 'w' && name[1] == ':' &&
            std::string_view(name).substr(2) == local)
            return &e.AttrValue(k);
    }
    return nullptr;
}

// The value in the ANSI code page; ASCII, nearly every value, is the same in each of them and needs no call.
std::string ReadVal(const TXML& e) {
    const std::wstring* w = FindWordAttr(e, "val");
    if (!w) return {};
    if (!IsAscii(*w)) return WideToCodePage(*w, kNoCodePage);
    return std::string(w->begin(), w->end());
}

int32_t ReadDocxBool(const TXML& e, bool toggles) {
    const std::wstring* w = FindWordAttr(e, "val");
    bool on = !w;
    if (w && IsAscii(*w))
        on = IsTrue(*w);
    else if (w)
        on = IsTrue(WideToCodePage(*w, kNoCodePage));
    return on ? (toggles ? 129 : 1) : 0;
}

bool ReadBoolAttr(const TXML& e, std::string_view name, bool& out) {
    const std::wstring* w = FindAttr(e, name);
    if (!w) return false;
    out = IsTrue(*w);  // a character past ASCII matches none of the words
    return true;
}

bool ReadWordBoolAttr(const TXML& e, std::string_view local, bool& out) {
    const std::wstring* w = FindWordAttr(e, local);
    if (!w) return false;
    out = IsTrue(*w);
    return true;
}

bool ParseDocxInt(std::string_view text, int32_t& out) {
    return ParseDecimal(text, out);
}

bool ParseDocxInt(std::wstring_view text, int32_t& out) {
    return ParseDecimal(text, out);
}

int32_t WordIntAttr(const TXML& e, std::string_view local, int32_t defaultValue) {
    const std::wstring* w = FindWordAttr(e, local);
    int32_t n;
    return w && ParseDecimal(std::wstring_view(*w), n) ? n : defaultValue;
}

int32_t IntAttr(const TXML& e, std::string_view name, int32_t defaultValue) {
    const std::wstring* w = FindAttr(e, name);
    int32_t n;
    return w && ParseDecimal(std::wstring_view(*w), n) ? n : defaultValue;
}

bool HasAttr(const TXML& e, std::string_view name) {
    return FindAttr(e, name) != nullptr;
}

std::string Attr(const TXML& e, std::string_view name) {
    const std::wstring* w = FindAttr(e, name);
    return w ? Narrow(*w) : std::string();
}

std::wstring AttrW(const TXML& e, std::string_view name) {
    const std::wstring* w = FindAttr(e, name);
    return w ? *w : std::wstring();
}

int32_t ParseDocxColor(const std::string& text) {
    if (text.empty() || text == "auto" || text.size() > 8) return kAuto;
    uint32_t v = 0;
    for (char c : text) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return kAuto;
        v = v << 4 | static_cast<uint32_t>(d);
    }
    return Rgb((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

int32_t HighlightColor(const std::string& name) {
    return Lookup(kHighlights, name, kAuto);
}

int32_t HtmlColor(const std::string& name) {
    int32_t color;
    return HtmlColorFromName(name, color) ? color : static_cast<int32_t>(0x80000000u);
}

int32_t UnderlineCode(const std::string& name) {
    return Lookup(kUnderlines, name, -1);
}

int32_t BorderStyleCode(const std::string& name) {
    return Lookup(kBorders, name, -1);
}

void ReadShading(const TXML& e, int32_t& out) {
    std::string val, color, fill;
    e.GetWordAttr("val", val);
    if (val == "solid") {
        if (e.GetWordAttr("color", color)) out = ParseDocxColor(color);
    } else if (e.GetWordAttr("fill", fill)) {
        out = ParseDocxColor(fill);
    }
}

// The percentage patterns of w:shd's w:val ("pct5" .. "pct95"); "solid" is taken as a fill by ReadShading.
bool ReadShadingPattern(const TXML& e, int32_t& color, int32_t& shading) {
    std::string val, fore;
    e.GetWordAttr("val", val);
    int32_t percent = 0;
    if (val.size() < 4 || val.compare(0, 3, "pct") != 0 || !ParseDocxInt(val.substr(3), percent) || percent <= 0 ||
        percent >= 100)
        return false;
    shading = percent * 100;
    color = e.GetWordAttr("color", fore) ? ParseDocxColor(fore) : static_cast<int32_t>(0xFF000000u);
    return true;
}

std::string ShadingPatternName(int32_t shading) {
    if (shading <= 0) return "clear";
    if (shading >= 10000) return "solid";
    // The patterns Word names: every 5 %, and 12.5, 37.5, 62.5 and 87.5 % as pct12, pct37, pct62 and pct87.
    static const int kPercents[] = {5, 10, 12, 15, 20, 25, 30, 35, 37, 40, 45, 50,
                                    55, 60, 62, 65, 70, 75, 80, 85, 87, 90, 95};
    int best = kPercents[0];
    for (int p : kPercents)
        if (std::abs(p * 100 - shading) < std::abs(best * 100 - shading)) best = p;
    return "pct" + std::to_string(best);
}

namespace {

template <size_t N>
const char* NameOf(const TNamedValue (&table)[N], int32_t value) {
    for (const TNamedValue& e : table)
        if (e.value == value) return e.name;
    return nullptr;
}

}  // namespace

const char* UnderlineName(int32_t code) {
    return NameOf(kUnderlines, code);
}

const char* BorderStyleName(int32_t code) {
    return NameOf(kBorders, code);
}

const char* HighlightName(int32_t color) {
    if (color == kAuto) return nullptr;
    return NameOf(kHighlights, color);
}
