// The shared constant tables and the few operations on them.
#include "foundation/Constants.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace {

// A table from its members: single bytes, and ranges given as {first, last} pairs after kRange.
constexpr int kRange = -1;
constexpr TByteTable BuildTable(std::initializer_list<int> members) {
    TByteTable t{};
    const int* p = members.begin();
    while (p != members.end()) {
        if (*p == kRange) {
            for (int c = p[1]; c <= p[2]; ++c) t[c] = 1;
            p += 3;
        } else {
            t[*p++] = 1;
        }
    }
    return t;
}

// Special codes, ASCII punctuation but "&" and the apostrophes, and the quotes, ellipsis, trade and copyright
// signs of code page 1252. Byte 0 never stands in a paragraph; it stays a separator so that a scan over
// NUL-terminated text stops there.
constexpr TByteTable kWordSeparatorsAtStart =
    BuildTable({0,   kRange, 2,   14,  16,  kRange, 18,  20,  ' ', '!', '"', '#', '$', '%', '(', ')', '*', '+',
                ',', '-', '.', '/', ':', ';', '<', '=', '>', '?', '@', '[', '\\', ']', '^', '_', '{', '|', '}', '~',
                128, 130, 132, 133, 147, 148, 153, 169, 171, 174, 187});

// The second table leaves out the spaces, so that a walk over separators can stop at them.
constexpr TByteTable WithoutSpaces(TByteTable t) {
    for (int c : {32, int{scNoBreakSpace}, int{scEnSpace}, int{scEmSpace}, int{scFourPerEmSpace}}) t[c] = 0;
    return t;
}

// Every entry 255, then the digits of both cases, from 15 down to 0.
constexpr TByteTable BuildHexDigitValues() {
    TByteTable t{};
    for (int c = 0; c < 256; ++c) t[c] = 255;
    for (int i = 15; i >= 0; --i) {
        t[static_cast<uint8_t>("0123456789abcdef"[i])] = static_cast<uint8_t>(i);
        t[static_cast<uint8_t>("0123456789ABCDEF"[i])] = static_cast<uint8_t>(i);
    }
    return t;
}

// Shape-property names are ASCII; their order ignores case the same way.
int CompareIgnoringCase(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x += 32;
        if (y >= 'A' && y <= 'Z') y += 32;
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

const TShapeProp* FindShapeProp(int32_t id) {
    for (const TShapeProp& p : kShapeProps)
        if (p.id == id) return &p;
    return nullptr;
}

void SetApostrophes(uint8_t value) {
    for (uint8_t c : kApostropheChars) {
        WordSeparators[c] = value;
        SeparatorsNoSpace[c] = value;
    }
}

}  // namespace

// Constant-initialised, so they are ready before any other unit's initialisation runs.
TByteTable WordSeparators = kWordSeparatorsAtStart;
TByteTable SeparatorsNoSpace = WithoutSpaces(kWordSeparatorsAtStart);
const TByteTable HardBreaks = BuildTable({kRange, 2, 8});
const TByteTable SentenceEnds = BuildTable({'!', '.', '?'});
const TByteTable WhiteChars = BuildTable({kRange, 2, 9, 11, kRange, 18, 20, 32});
const TByteTable FileNameUnsafe = BuildTable(
    {'"', '*', '/', ':', '<', '>', '?', '[', '\\', ']', '{', '|', '}', 132, 147, 148, 171, 187});
const TByteTable QuoteChars = BuildTable({'"', '\'', '`', 132, 145, 146, 147, 148, 171, 187});
const TByteTable InvertedMarks = BuildTable({161, 191});
const TByteTable UrlChars = BuildTable({kRange, 33, 90, '\\', '_', kRange, 97, 122, '~', kRange, 128, 131, kRange, 133,
                                        146, kRange, 149, 170, kRange, 172, 186, kRange, 188, 255});
const TByteTable UrlTrim =
    BuildTable({'!', '"', '%', '&', '(', ')', '+', ',', '-', '.', ':', ';', '<', '>', '?', '@', 130});
const TByteTable PathTrim = BuildTable({kRange, 33, 46, kRange, 58, 64, '[', ']', '^', '`', '{', '|', '}', 132, 145,
                                        146, 147, 148, 171, 187});
const TByteTable NumberEnds = BuildTable({')', '.'});
const TByteTable HexDigitValues = BuildHexDigitValues();

const TShapeProp kShapeProps[24] = {
    {"alignHR", 916, 0},
    {"dxHeightHR", 917, kUndefinedValue},
    {"dxWidthHR", 918, kUndefinedValue},
    {"dxWrapDistLeft", 900, 114305},
    {"dxWrapDistRight", 902, 114305},
    {"dyWrapDistBottom", 903, 0},
    {"dyWrapDistTop", 901, 0},
    {"fBehindDocument", 954, 0},
    {"fFilled", 443, kUndefinedValue},
    {"fHorizRule", 948, kUndefinedValue},
    {"fillColor", 385, 0xFFFFFF},
    {"fLayoutInCell", 944, 1},
    {"fLine", 508, kUndefinedValue},
    {"fLockAspectRatio", 120, 0},
    {"fNoshadeHR", 947, kUndefinedValue},
    {"fStandardHR", 946, kUndefinedValue},
    {"pctHR", 915, kUndefinedValue},
    {"pib", 260, kUndefinedValue},
    {"posh", 911, 0},
    {"posrelh", 912, 2},
    {"posrelv", 914, 2},
    {"posv", 913, 0},
    {"pWrapPolygonVertices", 899, kUndefinedValue},
    {"shapeType", 1, kUndefinedValue},
};

const char kHexDigitsLower[17] = "0123456789abcdef";
const char kHexDigitsUpper[17] = "0123456789ABCDEF";

const char* const kTempFileExtensions[4] = {"tmp", "vqd", "rtf", "bmp"};
const char* const kUrlSchemes[11] = {"ftp",  "http", "https",  "gopher", "mailto",  "news",
                                     "nntp", "telnet", "wais", "file",   "prospero"};
const char* const kPictureExtensions[6] = {"bmp", "emf", "wmf", "jpg", "gif", "png"};

const uint8_t kAccentedCapitals[15] = {192, 193, 194, 200, 201, 202, 204, 205, 206, 210, 211, 212, 217, 218, 219};
const char kAccentBaseLetters[16] = "AAAEEEIIIOOOUUU";

const char* const kDefaultInterfaceFont = "Arial";
const uint8_t kNoteSymbols[4] = {'*', 134, 135, 167};
const char* const kPictureBulletsBookmark = "_PictureBullets";
const TFieldKeywordAlias kFieldKeywordAliases[2] = {{"EX", 4}, {"E", 4}};

uint8_t UnicodeToSpecialCode(wchar_t c) {
    switch (static_cast<uint16_t>(c)) {
        case 9:
            return scTab;
        case 150:
        case 8211:
            return scEnDash;
        case 151:
        case 8212:
            return scEmDash;
        case 160:
            return scNoBreakSpace;
        case 173:
            return scOptionalHyphen;
        case 8194:
            return scEnSpace;
        case 8195:
            return scEmSpace;
        case 8197:
            return scFourPerEmSpace;
        case 8209:
            return scNoBreakHyphen;
        default:
            return kNotSpecialChar;
    }
}

// Spanish opens questions and exclamations with inverted marks, which then separate words too.
void InitWordTables(int32_t userLanguage) {
    const uint8_t separate = (userLanguage & 0x3FF) == kLangSpanish ? 1 : 0;
    for (int c : {161, 191}) {
        WordSeparators[c] = separate;
        SeparatorsNoSpace[c] = separate;
    }
}

void ExcludeApostrophesFromWords() {
    SetApostrophes(1);
}

void IncludeApostrophesInWords() {
    SetApostrophes(0);
}

int GetLocaleFamily(LCID32 lcid) {
    if ((lcid & 0x3FF) == 12) return 2;
    return lcid == 1033 ? 1 : 0;
}

int ShapePropNameToId(std::string_view name) {
    auto before = [](const TShapeProp& p, std::string_view n) { return CompareIgnoringCase(p.name, n) < 0; };
    auto it = std::lower_bound(std::begin(kShapeProps), std::end(kShapeProps), name, before);
    return it != std::end(kShapeProps) && CompareIgnoringCase(it->name, name) == 0 ? it->id : -1;
}

std::string ShapePropIdToName(int32_t id) {
    const TShapeProp* p = FindShapeProp(id);
    return p ? p->name : std::string();
}

int32_t GetShapePropDefault(int32_t id) {
    const TShapeProp* p = FindShapeProp(id);
    return p ? p->defaultValue : kUndefinedValue;
}
