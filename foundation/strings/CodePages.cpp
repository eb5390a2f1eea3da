// Code pages and charsets through the system's locale and conversion services; UTF-8 by hand.
//
// Document text is 8-bit, one byte per character, in a Windows code page. Every conversion
// here keeps that shape: n UTF-16 characters become exactly n bytes and back, whatever the
// code page would do on its own (characters it cannot hold become "?", never a look-alike:
// the system's best fit would turn a Persian yeh into an Arabic one and a combining accent
// into a spacing one, changing the text without a word).
#include "foundation/strings/CodePages.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cwchar>
#include <vector>

#include "foundation/List.h"

namespace {

bool gDefaultsRead = false;
TCodePage gDefaultCodePage = 1252;
uint8_t gDefaultCharset = ANSI_CHARSET;
bool gReaderMode = false;

constexpr TCodePage kWesternCodePage = 1252;

struct TCodePageRange {
    uint16_t first, last;
    uint16_t codePage;
};

// Characters that belong to a code page, sorted; characters in none of the ranges belong to none.
// Some letters that several code pages hold are given to the one whose texts use them most.
constexpr TCodePageRange kCodePageRanges[] = {
    {0, 255, 1252},       {256, 257, 1257},     {258, 263, 1250},     {268, 271, 1250},     {272, 272, 1252},
    {273, 273, 1250},     {274, 275, 1257},     {278, 279, 1257},     {280, 283, 1250},     {286, 287, 1254},
    {290, 291, 1257},     {298, 299, 1257},     {302, 303, 1257},     {304, 305, 1254},     {310, 311, 1257},
    {313, 314, 1250},     {315, 316, 1257},     {317, 318, 1250},     {321, 324, 1250},     {325, 326, 1257},
    {327, 328, 1250},     {332, 333, 1257},     {336, 337, 1250},     {338, 339, 1252},     {340, 341, 1250},
    {342, 343, 1257},     {344, 347, 1250},     {350, 351, 1250},     {352, 353, 1252},     {354, 357, 1250},
    {362, 363, 1257},     {366, 369, 1250},     {370, 371, 1257},     {376, 376, 1252},     {377, 380, 1250},
    {381, 382, 1252},     {393, 393, 1252},     {401, 402, 1252},     {699, 699, 1250},     {710, 710, 1252},
    {711, 711, 1250},     {713, 714, 1252},     {728, 729, 1250},     {730, 730, 1252},     {731, 731, 1250},
    {732, 732, 1252},     {733, 733, 1250},     {769, 769, 1252},     {771, 771, 1254},     {772, 773, 1252},
    {774, 775, 1250},     {776, 776, 1252},     {778, 778, 1252},     {780, 780, 1250},     {781, 781, 1253},
    {782, 782, 1254},     {807, 807, 1252},     {900, 902, 1253},     {904, 906, 1253},     {908, 908, 1253},
    {910, 974, 1253},     {1025, 1036, 1251},   {1038, 1103, 1251},   {1105, 1116, 1251},   {1118, 1119, 1251},
    {1168, 1169, 1251},   {1456, 1475, 1255},   {1488, 1514, 1255},   {1520, 1524, 1255},   {1548, 1548, 1256},
    {1563, 1563, 1256},   {1567, 1567, 1256},   {1569, 1594, 1256},   {1600, 1618, 1256},   {1657, 1657, 1256},
    {1662, 1662, 1256},   {1670, 1670, 1256},   {1672, 1672, 1256},   {1681, 1681, 1256},   {1688, 1688, 1256},
    {1705, 1705, 1256},   {1711, 1711, 1256},   {1722, 1722, 1256},   {1726, 1726, 1256},   {1729, 1729, 1256},
    {1740, 1740, 1256},   {1746, 1746, 1256},   {8216, 8217, 1252},   {8220, 8222, 1252},   {8230, 8230, 1252},
    {8364, 8364, 1252},
};

// The code pages a character of the table may move to when the table's own lacks it. 1258 is left out: it holds
// the combining marks only to build Vietnamese letters, and a mark in other text keeps its run's font.
constexpr TCodePage kFallbackCodePages[] = {1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257};

TCodePage Resolve(TCodePage codePage) {
    return codePage == kNoCodePage ? DefaultCodePage() : codePage;
}

// Some code pages (UTF-8, the ISO-2022 family) refuse any flag.
int WideToMultiByte(TCodePage codePage, const wchar_t* w, int n, char* out, int outSize) {
    int r = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, w, n, out, outSize, nullptr, nullptr);
    if (r == 0 && GetLastError() == ERROR_INVALID_FLAGS)
        r = WideCharToMultiByte(codePage, 0, w, n, out, outSize, nullptr, nullptr);
    return r;
}

// The code page holds the character itself: one byte without the default character, which reads back as the
// same character.
bool CodePageHolds(TCodePage codePage, wchar_t c) {
    char byte = 0;
    BOOL usedDefault = FALSE;
    if (WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, &c, 1, &byte, 1, nullptr, &usedDefault) != 1 ||
        usedDefault)
        return false;
    wchar_t back = 0;
    return MultiByteToWideChar(codePage, 0, &byte, 1, &back, 1) == 1 && back == c;
}

// The code page of every character of the table, by UTF-16 unit (0: none), made once: the table's code page
// when it truly holds the character, else the first fallback that does (U+0110 is in 1250, not 1252), else
// none, so that the character keeps its own value (U+06CC is in no code page; 1256 would give U+064A).
const std::vector<uint16_t>& HeldCodePages() {
    static const std::vector<uint16_t> table = [] {
        std::vector<uint16_t> t(65536, 0);
        for (const TCodePageRange& r : kCodePageRanges)
            for (uint32_t u = r.first; u <= r.last; ++u) {
                const wchar_t c = static_cast<wchar_t>(u);
                // Units below 256 are the model's own bytes, whatever 1252 makes of the C1 controls.
                if (u < 256 || CodePageHolds(r.codePage, c)) {
                    t[u] = r.codePage;
                    continue;
                }
                for (TCodePage other : kFallbackCodePages)
                    if (other != r.codePage && CodePageHolds(other, c)) {
                        t[u] = static_cast<uint16_t>(other);
                        break;
                    }
            }
        return t;
    }();
    return table;
}

}  // namespace

bool IsSingleByteCodePage(TCodePage codePage) {
    CPINFO info;
    return GetCPInfo(codePage, &info) && info.MaxCharSize == 1;
}

namespace {

// n characters into exactly n bytes. The whole text is converted at once when the code page
// has one byte per character; otherwise (or when the counts do not match) character by
// character, so a character the code page cannot hold in one byte becomes "?".
void WideToBytes(const wchar_t* w, size_t n, char* out, TCodePage codePage) {
    if (n == 0) return;
    codePage = Resolve(codePage);
    if (n <= INT_MAX && IsSingleByteCodePage(codePage)) {
        const int len = static_cast<int>(n);
        if (WideToMultiByte(codePage, w, len, out, len) == len) return;
    }
    for (size_t i = 0; i < n; ++i) {
        char buf[8];
        out[i] = WideToMultiByte(codePage, w + i, 1, buf, sizeof buf) == 1 ? buf[0] : '?';
    }
}

int BytesToWideChars(TCodePage codePage, const char* s, int n, wchar_t* out, int outSize) {
    int r = MultiByteToWideChar(codePage, MB_PRECOMPOSED, s, n, out, outSize);
    // Some code pages (UTF-8, the ISO-2022 family) refuse any flag.
    if (r == 0 && GetLastError() == ERROR_INVALID_FLAGS) r = MultiByteToWideChar(codePage, 0, s, n, out, outSize);
    return r;
}

// The encoding of one code point; returns the byte count.
int EncodeUtf8(uint32_t cp, char* out) {
    if (cp < 0x80) {
        out[0] = static_cast<char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = static_cast<char>(0xC0 | (cp >> 6));
        out[1] = static_cast<char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (cp >> 12));
        out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (cp >> 18));
    out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (cp & 0x3F));
    return 4;
}

bool IsHighSurrogate(uint32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(uint32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The code point starting at w[i] and how many code units it takes; an unpaired surrogate
// stands for the replacement character.
uint32_t NextCodePoint(const wchar_t* w, size_t n, size_t i, int& units) {
    const uint32_t c = static_cast<uint16_t>(w[i]);
    units = 1;
    if (IsHighSurrogate(c) && i + 1 < n && IsLowSurrogate(static_cast<uint16_t>(w[i + 1]))) {
        units = 2;
        return 0x10000 + ((c - 0xD800) << 10) + (static_cast<uint16_t>(w[i + 1]) - 0xDC00);
    }
    if (IsHighSurrogate(c) || IsLowSurrogate(c)) return 0xFFFD;
    return c;
}

}  // namespace

const uint8_t kMacByteTable[256] = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f,
    0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x1e, 0x1f,
    0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x2b, 0x2c, 0x2d, 0x2e, 0x2f,
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x3b, 0x3c, 0x3d, 0x3e, 0x3f,
    0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x4b, 0x4c, 0x4d, 0x4e, 0x4f,
    0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x5b, 0x5c, 0x5d, 0x5e, 0x5f,
    0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x6b, 0x6c, 0x6d, 0x6e, 0x6f,
    0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x7b, 0x7c, 0x7d, 0x7e, 0x7f,
    0xc4, 0xc5, 0xc7, 0xc9, 0xd1, 0xd6, 0xdc, 0xe1, 0xe0, 0xe2, 0xe4, 0xe3, 0xe5, 0xe7, 0xe9, 0xe8,
    0xea, 0xeb, 0xed, 0xec, 0xee, 0xef, 0xf1, 0xf3, 0xf2, 0xf4, 0xf6, 0xf5, 0xfa, 0xf9, 0xfb, 0xfc,
    0xa0, 0xb0, 0xa2, 0xa3, 0xa7, 0xa5, 0xb6, 0xdf, 0xae, 0xa9, 0xaa, 0xb4, 0xa8, 0xad, 0xc6, 0xd8,
    0xb0, 0xb1, 0xb2, 0xb3, 0xa5, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xaa, 0xba, 0xbd, 0xe6, 0xf8,
    0xbf, 0xa1, 0xac, 0xc3, 0xc4, 0xc5, 0xc6, 0xab, 0xbb, 0xc9, 0xa0, 0xc0, 0xc3, 0xd5, 0xce, 0xcf,
    0xd0, 0xd1, 0xd2, 0xd3, 0xd4, 0xd5, 0xf7, 0xd7, 0xff, 0xd9, 0xda, 0xa4, 0xdc, 0xdd, 0xde, 0xdf,
    0xe0, 0xb7, 0xe2, 0xe3, 0xe4, 0xc2, 0xca, 0xc1, 0xcb, 0xc8, 0xcd, 0xce, 0xcf, 0xcc, 0xd3, 0xd4,
    0xf0, 0xd2, 0xda, 0xdb, 0xd9, 0xf5, 0xf6, 0xf7, 0xaf, 0xf9, 0xfa, 0xfb, 0xb8, 0xfd, 0xfe, 0xff,
};

// The start-up defaults: the code page of the user's locale (the system's when the locale has
// none) and that code page's charset.
void InitDefaultCodePage() {
    gDefaultsRead = true;
    TCodePage cp = GetLocaleAnsiCodePage(LOCALE_USER_DEFAULT);
    gDefaultCodePage = cp ? cp : GetACP();
    gDefaultCharset = GetLocaleCharset(LOCALE_USER_DEFAULT, true);
}

TCodePage DefaultCodePage() {
    if (!gDefaultsRead) InitDefaultCodePage();
    return gDefaultCodePage;
}

uint8_t DefaultCharset() {
    if (!gDefaultsRead) InitDefaultCodePage();
    return gDefaultCharset;
}

void SetReaderMode(bool on) {
    gReaderMode = on;
}

bool ReaderMode() {
    return gReaderMode;
}

TCodePage GetLocaleAnsiCodePage(LCID32 lcid) {
    char buf[16];
    if (GetLocaleInfoA(lcid, LOCALE_IDEFAULTANSICODEPAGE, buf, sizeof buf) <= 1) return 0;
    char* end = nullptr;
    unsigned long v = std::strtoul(buf, &end, 10);
    return *end == 0 && v <= 0xFFFF ? static_cast<TCodePage>(v) : 0;
}

// The charset of the locale's code page. A code page without a charset gives 0 (which is also
// the Western charset), and the caller may then ask for the system's instead.
uint8_t GetLocaleCharset(LCID32 lcid, bool fallback) {
    CHARSETINFO info;
    uint8_t charset = 0;
    const TCodePage cp = GetLocaleAnsiCodePage(lcid);
    if (cp && TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<uintptr_t>(cp)), &info, TCI_SRCCODEPAGE))
        charset = static_cast<uint8_t>(info.ciCharset);
    if (charset == 0 && fallback &&
        TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<uintptr_t>(GetACP())), &info, TCI_SRCCODEPAGE))
        charset = static_cast<uint8_t>(info.ciCharset);
    return charset;
}

std::string GetLocaleLanguageName(LCID32 lcid) {
    const int len = GetLocaleInfoW(lcid, LOCALE_SLANGUAGE, nullptr, 0);
    if (len <= 1) return {};
    std::wstring name(len, L'\0');
    if (GetLocaleInfoW(lcid, LOCALE_SLANGUAGE, name.data(), len) <= 1) return {};
    name.resize(wcsnlen(name.c_str(), name.size()));
    return WideToCodePage(name, DefaultCodePage());
}

TCodePage CharsetToCodePage(uint8_t charset) {
    CHARSETINFO info;
    if (TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<uintptr_t>(charset)), &info, TCI_SRCCHARSET))
        return info.ciACP;
    return DefaultCodePage();
}

bool IsKnownCodePage(TCodePage codePage) {
    return codePage > 0 && codePage <= 0xFFFF && IsValidCodePage(codePage);
}

uint8_t CodePageToCharset(TCodePage codePage) {
    CHARSETINFO info;
    if (codePage != kNoCodePage &&
        TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<uintptr_t>(codePage)), &info, TCI_SRCCODEPAGE))
        return static_cast<uint8_t>(info.ciCharset);
    return DefaultCharset();
}

void SetFontCharsetForLocale(tagLOGFONTA& font, LCID32 lcid) {
    font.lfCharSet = GetLocaleCharset(lcid, false);
}

// The code page whose texts a character most likely comes from. The readers of foreign formats
// keep dashes and the no-break space out of the Western code page while they split text into
// runs, so those characters do not tie a run of another script to it.
TCodePage GetCharCodePage(wchar_t c, TCodePage defaultCodePage) {
    const uint16_t code = static_cast<uint16_t>(c);
    if (gReaderMode && (code == 150 || code == 151 || code == 160)) return defaultCodePage;
    const uint16_t held = HeldCodePages()[code];
    return held ? held : defaultCodePage;
}

// ASCII counts for the Western code page, but any other code page the text needs wins over it:
// a Greek text with Latin digits and punctuation is still Greek.
TCodePage ChooseCodePage(const wchar_t* text, int n, TCodePage defaultCodePage) {
    struct TCount {
        TCodePage codePage;
        int count;
    };
    std::vector<TCount> counts;
    int western = 0;
    for (int i = 0; i < n; ++i) {
        const uint16_t c = static_cast<uint16_t>(text[i]);
        const TCodePage cp = c <= 126 ? kWesternCodePage : GetCharCodePage(text[i], kNoCodePage);
        if (cp == kNoCodePage) continue;
        if (cp == kWesternCodePage) {
            ++western;
            continue;
        }
        auto it = std::find_if(counts.begin(), counts.end(), [cp](const TCount& e) { return e.codePage == cp; });
        if (it == counts.end())
            counts.push_back({cp, 1});
        else
            ++it->count;
    }
    const TCount* best = nullptr;
    for (const TCount& e : counts)
        if (!best || e.count > best->count || (e.count == best->count && e.codePage < best->codePage)) best = &e;
    if (best) return best->codePage;
    return western > 0 ? kWesternCodePage : defaultCodePage;
}

TCodePage WideToBestCodePage(const wchar_t* text, char* out, int n) {
    const TCodePage cp = ChooseCodePage(text, n, DefaultCodePage());
    if (n > 0) WideToBytes(text, n, out, cp);
    return cp;
}

void SplitIntoCodePageRuns(const wchar_t* text, char* out, int n, TList& runEnds, TList& runCodePages) {
    runEnds.Clear();
    runCodePages.Clear();
    int start = 0;
    while (start < n) {
        const TCodePage cp = GetCharCodePage(text[start], kNoCodePage);
        int end = start + 1;
        while (end < n && GetCharCodePage(text[end], kNoCodePage) == cp) ++end;
        WideToBytes(text + start, end - start, out + start, cp);
        runEnds.AddInt(end);
        runCodePages.AddInt(static_cast<int32_t>(cp));
        start = end;
    }
}

TCodePage CodePageHoldingText(std::wstring_view w, TCodePage preferred) {
    auto holds = [w](TCodePage cp) { return CodePageToWide(WideToCodePage(w, cp), cp) == w; };
    if (holds(preferred)) return preferred;
    const TCodePage chosen = ChooseCodePage(w.data(), static_cast<int>(w.size()), kNoCodePage);
    return chosen != kNoCodePage && holds(chosen) ? chosen : kNoCodePage;
}

std::string WideToCodePage(std::wstring_view w, TCodePage codePage) {
    std::string out(w.size(), '\0');
    WideToBytes(w.data(), w.size(), out.data(), codePage);
    return out;
}

// Each byte gives one character: the whole text is converted at once when that holds, else
// byte by byte (a lead byte of a double-byte code page alone becomes "?").
std::wstring CodePageToWide(std::string_view s, TCodePage codePage) {
    std::wstring out(s.size(), L'\0');
    if (s.empty()) return out;
    codePage = Resolve(codePage);
    if (s.size() <= INT_MAX && IsSingleByteCodePage(codePage)) {
        const int len = static_cast<int>(s.size());
        if (BytesToWideChars(codePage, s.data(), len, out.data(), len) == len) return out;
    }
    for (size_t i = 0; i < s.size(); ++i) {
        wchar_t buf[4];
        out[i] = BytesToWideChars(codePage, s.data() + i, 1, buf, 4) == 1 ? buf[0] : L'?';
    }
    return out;
}

std::wstring CodePageNameToWide(std::string_view s, TCodePage codePage) {
    if (s.empty() || s.size() > INT_MAX / 2) return {};
    codePage = Resolve(codePage);
    const int n = static_cast<int>(s.size());
    std::wstring out(s.size(), L'\0');
    const int written = BytesToWideChars(codePage, s.data(), n, out.data(), n);
    if (written <= 0) return CodePageToWide(s, codePage);
    out.resize(static_cast<size_t>(written));
    return out;
}

bool WideToCodePageExact(std::wstring_view w, TCodePage codePage, std::string& out) {
    out.clear();
    if (w.empty()) return true;
    if (w.size() > INT_MAX / 4) return false;
    codePage = Resolve(codePage);
    const int n = static_cast<int>(w.size());
    std::string bytes(w.size() * 4, '\0');
    BOOL usedDefault = FALSE;
    const int written = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, w.data(), n, bytes.data(),
                                            static_cast<int>(bytes.size()), nullptr, &usedDefault);
    if (written <= 0 || usedDefault) return false;
    bytes.resize(static_cast<size_t>(written));
    // Some code pages map a character to bytes that read back as another one.
    if (CodePageNameToWide(bytes, codePage) != w) return false;
    out = std::move(bytes);
    return true;
}

std::wstring StoredNameToWide(std::string_view s) {
    std::wstring wide = Utf8ToWide(s);
    if (WideToUtf8(wide) != s) wide = CodePageNameToWide(s, kNoCodePage);
    return wide;
}

// Surrogate pairs become one four-byte sequence; a lone surrogate becomes U+FFFD. Stops before
// a character whose encoding would not fit.
int WideBufToUtf8(const wchar_t* buffer, int byteCount, char* out, int outSize) {
    const size_t n = byteCount > 0 ? static_cast<size_t>(byteCount) / 2 : 0;
    int written = 0;
    for (size_t i = 0; i < n;) {
        int units;
        char bytes[4];
        const int len = EncodeUtf8(NextCodePoint(buffer, n, i, units), bytes);
        if (len > outSize - written) break;
        std::copy(bytes, bytes + len, out + written);
        written += len;
        i += units;
    }
    return written;
}

std::string WideToUtf8(std::wstring_view w) {
    std::string out;
    out.reserve(w.size());
    for (size_t i = 0; i < w.size();) {
        int units;
        char bytes[4];
        const int len = EncodeUtf8(NextCodePoint(w.data(), w.size(), i, units), bytes);
        out.append(bytes, len);
        i += units;
    }
    return out;
}

// Strict decoding: a byte that does not start a complete, shortest-form sequence of a
// Unicode scalar value becomes U+FFFD and decoding goes on with the next byte, so one bad
// byte never swallows the good text after it.
std::wstring Utf8ToWide(std::string_view s) {
    std::wstring out;
    AppendUtf8AsWide(s, out);
    return out;
}

void AppendUtf8AsWide(std::string_view s, std::wstring& out) {
    if (out.size() + s.size() > out.capacity()) out.reserve(std::max(out.size() + s.size(), out.capacity() * 2));
    const size_t n = s.size();
    auto at = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    auto isCont = [&](size_t k) { return k < n && (at(k) & 0xC0) == 0x80; };
    for (size_t i = 0; i < n;) {
        const uint8_t lead = at(i);
        if (lead < 0x80) {
            out.push_back(static_cast<wchar_t>(lead));
            ++i;
            continue;
        }
        int len = 0;
        uint32_t cp = 0, minCp = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            len = 2;
            cp = lead & 0x1F;
            minCp = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            len = 3;
            cp = lead & 0x0F;
            minCp = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            len = 4;
            cp = lead & 0x07;
            minCp = 0x10000;
        }
        bool ok = len > 0;
        for (int k = 1; ok && k < len; ++k) {
            if (!isCont(i + k))
                ok = false;
            else
                cp = (cp << 6) | (at(i + k) & 0x3F);
        }
        if (ok && (cp < minCp || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(static_cast<wchar_t>(0xFFFD));
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            out.push_back(static_cast<wchar_t>(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(static_cast<wchar_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else
            out.push_back(static_cast<wchar_t>(cp));
        i += len;
    }
}

std::wstring BomUtf8OrAnsiToWide(std::string_view bytes) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (bytes.substr(0, kBom.size()) == kBom) return Utf8ToWide(bytes.substr(kBom.size()));
    return CodePageToWide(bytes, DefaultCodePage());
}

void MapBytesByTable(const uint8_t* src, uint8_t* dst, int n) {
    for (int i = 0; i < n; ++i) dst[i] = kMacByteTable[src[i]];
}

int GetCharAdvanceW(void* dc, wchar_t c) {
    ABC abc;
    if (!GetCharABCWidthsW(static_cast<HDC>(dc), static_cast<UINT>(static_cast<uint16_t>(c)),
                           static_cast<UINT>(static_cast<uint16_t>(c)), &abc))
        return 0;
    return abc.abcA + static_cast<int>(abc.abcB) + abc.abcC;
}
