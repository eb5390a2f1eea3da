// Code pages of characters and texts, runs of code pages, the conversions and UTF-8.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "foundation/strings/CodePages.h"
#include "foundation/List.h"

namespace codepagestest {

namespace {

constexpr TCodePage kDefault = 999;  // a default no real code page has, to see where it is used

std::vector<int32_t> Ints(const TList& l) {
    std::vector<int32_t> out;
    for (int i = 0; i < l.Count(); ++i) out.push_back(l.IntAt(i));
    return out;
}

// Takes int values so that bytes above 127 can be written as plain hex numbers; in a braced list
// of char they would be narrowing errors.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s.push_back(static_cast<char>(b));
    return s;
}

// Builds a text from code units by number, so that surrogate halves can stand alone or in the
// wrong order. A hex escape in a literal would also swallow a following letter such as A as one
// more digit.
std::wstring Units(std::initializer_list<int> units) {
    std::wstring w;
    for (int u : units) w.push_back(static_cast<wchar_t>(u));
    return w;
}

}  // namespace

// 272, 781 and 782: the table's code page only has look-alikes of them (1250 holds 272 itself).
TEST(CodePages, CharCodePageFollowsTheTable) {
    // The cases lie on both sides of the places where the answer changes. For example, 263 and 268
    // belong to 1250 while 264 and 267 between them have no code page and give the caller's
    // default.
    struct Case {
        int c;
        TCodePage expected;
    } cases[] = {
        {0, 1252},     {65, 1252},    {233, 1252},   {255, 1252},   {256, 1257},   {257, 1257},   {258, 1250},
        {263, 1250},   {264, kDefault}, {267, kDefault}, {268, 1250}, {272, 1250},   {287, 1254},   {305, 1254},
        {338, 1252},   {352, 1252},   {381, 1252},   {377, 1250},   {380, 1250},   {711, 1250},   {710, 1252},
        {781, kDefault}, {782, kDefault},   {903, kDefault}, {946, 1253}, {974, 1253},   {975, kDefault}, {1025, 1251},
        {1037, kDefault}, {1078, 1251}, {1104, kDefault}, {1169, 1251}, {1500, 1255}, {1515, kDefault}, {1575, 1256},
        {1746, 1256},  {8211, kDefault}, {8216, 1252}, {8222, 1252},  {8364, 1252},  {20013, kDefault},
        {0xFFFF, kDefault},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetCharCodePage(static_cast<wchar_t>(c.c), kDefault), c.expected) << "character " << c.c;
}

// A code page the system would only best-fit the character into is no code page of it: 1252 has no D with
// stroke (1250 has), 1256 no Persian yeh and no Western code page a combining mark.
TEST(CodePages, CharCodePageTrulyHoldsTheCharacter) {
    struct Case {
        int c;
        TCodePage expected;
    } cases[] = {
        {0x0110, 1250}, {0x0111, 1250}, {0x06CC, kDefault}, {0x06A9, 1256}, {0x0301, kDefault}, {0x0303, kDefault},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetCharCodePage(static_cast<wchar_t>(c.c), kDefault), c.expected) << "character " << c.c;
    // Every code unit that is given a code page must survive the trip there and back. The counter
    // is wider than wchar_t, which could never reach 65536 to end the loop.
    for (uint32_t u = 0; u < 65536; ++u) {
        const wchar_t c = static_cast<wchar_t>(u);
        const TCodePage cp = GetCharCodePage(c, kNoCodePage);
        // Characters below 256 cannot take part: 150 is assigned to 1252, yet byte 150 of 1252
        // decodes to the en dash U+2013, not to U+0096.
        if (cp == kNoCodePage || u < 256) continue;
        EXPECT_EQ(CodePageToWide(WideToCodePage(std::wstring(1, c), cp), cp), std::wstring(1, c))
            << "character " << u << " in " << cp;
    }
}

TEST(CodePages, ReaderModeTakesDashesAndNoBreakSpaceOutOfTheWesternCodePage) {
    for (int c : {150, 151, 160}) EXPECT_EQ(GetCharCodePage(static_cast<wchar_t>(c), kDefault), 1252u) << c;
    {
        // The mode lasts as long as this object. The checks after the block show that leaving it
        // restores the ordinary answers.
        TReaderModeScope readerMode;
        EXPECT_TRUE(ReaderMode());
        for (int c : {150, 151, 160}) EXPECT_EQ(GetCharCodePage(static_cast<wchar_t>(c), kDefault), kDefault) << c;
        // 152 lies right after the two dash codes and keeps 1252, so the mode takes out single
        // codes and not a range.
        EXPECT_EQ(GetCharCodePage(static_cast<wchar_t>(152), kDefault), 1252u);
    }
    EXPECT_FALSE(ReaderMode());
    EXPECT_EQ(GetCharCodePage(static_cast<wchar_t>(160), kDefault), 1252u);
}

// The characters are counted for each code page, and ASCII decides only when nothing else was
// counted. Two Cyrillic letters thus beat ten ASCII ones, and two Greek letters beat one Cyrillic.
// In the last case 0x0107 counts twice for 1250 and 0x0101 once for 1257, so 1250 wins.
TEST(CodePages, ChooseCodePageLetsAnyOtherScriptWinOverAscii) {
    struct Case {
        std::wstring text;
        TCodePage expected;
    } cases[] = {
        {L"abcdefghij\x0416\x0436", 1251},          // 10 ASCII letters, 2 Cyrillic
        {L"plain text", 1252},
        {L"", kDefault},
        {L"\x4E2D\x6587", kDefault},               // no code page counted at all
        {L"\x4E2D\x6587!", 1252},                  // only ASCII counted
        {L"\x00E9", 1252},                         // Latin-1 letter
        {L"\x00E9\x03B1", 1253},                   // one Greek letter beats Latin-1
        {L"\x03B1\x0416", 1251},                   // a tie goes to the lower code page
        {L"\x03B1\x03B2\x0416", 1253},
        {L"\x0107\x0107\x0101", 1250},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseCodePage(c.text.data(), static_cast<int>(c.text.size()), kDefault), c.expected)
            << testing::PrintToString(c.text);
}

// The output buffer belongs to the caller and needs one byte for each character. Six Cyrillic
// letters select 1251, and the comma, space and digit keep their ASCII values in it.
TEST(CodePages, WideToBestCodePageConvertsInTheChosenCodePage) {
    const std::wstring text = L"\x041F\x0440\x0438\x0432\x0435\x0442, 1";  // "Привет, 1"
    std::string out(text.size(), 'x');
    EXPECT_EQ(WideToBestCodePage(text.data(), out.data(), static_cast<int>(text.size())), 1251u);
    EXPECT_EQ(out, Bytes({0xCF, 0xF0, 0xE8, 0xE2, 0xE5, 0xF2, ',', ' ', '1'}));
}

// Each entry of ends is the position just after its run, and codePages holds the code page at the
// same index. Ends 3 and 5 mean characters 0 to 2 in 1252 and 3 to 4 in 1253.
TEST(CodePages, SplitIntoCodePageRunsConvertsEachRunInItsCodePage) {
    const std::wstring text = L"abc\x03B1\x03B2";
    std::string out(text.size(), 'x');
    TList ends, codePages;
    SplitIntoCodePageRuns(text.data(), out.data(), static_cast<int>(text.size()), ends, codePages);
    EXPECT_EQ(Ints(ends), (std::vector<int32_t>{3, 5}));
    EXPECT_EQ(Ints(codePages), (std::vector<int32_t>{1252, 1253}));
    EXPECT_EQ(out, Bytes({'a', 'b', 'c', 0xE1, 0xE2}));
}

TEST(CodePages, SplitIntoCodePageRunsMarksRunsOfNoCodePage) {
    const std::wstring text = L"a\x4E2D\x6587\x0416";
    std::string out(text.size(), 'x');
    TList ends, codePages;
    SplitIntoCodePageRuns(text.data(), out.data(), static_cast<int>(text.size()), ends, codePages);
    EXPECT_EQ(Ints(ends), (std::vector<int32_t>{1, 3, 4}));
    // The list hands its entries back as signed integers, so the marker for "no code page" has to
    // be cast the same way before it is compared.
    EXPECT_EQ(Ints(codePages), (std::vector<int32_t>{1252, static_cast<int32_t>(kNoCodePage), 1251}));
    EXPECT_EQ(out.size(), 4u);
    // The two ideographs still take up two output bytes, so the Cyrillic letter lands at its own
    // index 3. What those two bytes hold is not fixed here.
    EXPECT_EQ(out[3], '\xC6');
}

TEST(CodePages, SplitIntoCodePageRunsInReaderModeSplitsAtTheNoBreakSpace) {
    // The literal is in two pieces because c and d are hex digits and would otherwise be read as
    // part of the escape.
    const std::wstring text = L"ab\x00A0" L"cd";
    std::string out(text.size(), 'x');
    TList ends, codePages;
    {
        TReaderModeScope readerMode;
        SplitIntoCodePageRuns(text.data(), out.data(), static_cast<int>(text.size()), ends, codePages);
    }
    EXPECT_EQ(Ints(ends), (std::vector<int32_t>{2, 3, 5}));
    EXPECT_EQ(Ints(codePages), (std::vector<int32_t>{1252, static_cast<int32_t>(kNoCodePage), 1252}));
}

// The lists are filled beforehand to show that old entries are dropped and not added to. With a
// length of 0 a null output buffer is accepted.
TEST(CodePages, SplitIntoCodePageRunsOfAnEmptyTextClearsTheLists) {
    TList ends, codePages;
    ends.AddInt(7);
    codePages.AddInt(1252);
    SplitIntoCodePageRuns(L"", nullptr, 0, ends, codePages);
    EXPECT_EQ(ends.Count(), 0);
    EXPECT_EQ(codePages.Count(), 0);
}

// One code unit always becomes one byte and the reverse, so an index into the text means the same
// character before and after a conversion. The cases that follow are those where an ordinary
// conversion would change the length or substitute a similar character.
TEST(CodePages, ConversionsKeepOneByteForEachCharacter) {
    EXPECT_EQ(WideToCodePage(L"\x0416\x0436z", 1251), Bytes({0xC6, 0xE6, 'z'}));
    EXPECT_EQ(CodePageToWide(Bytes({0xC6, 0xE6, 'z'}), 1251), L"\x0416\x0436z");
    EXPECT_EQ(CodePageToWide(Bytes({0x80, 0x93}), 1252), L"\x20AC\x201C");
    // A character the code page lacks, and a surrogate pair, take one "?" per code unit.
    EXPECT_EQ(WideToCodePage(L"a\x4E2D\xD83D\xDE00", 1252), "a???");
    // Never a look-alike: an Arabic yeh for the Persian one, a spacing accent for a combining one.
    EXPECT_EQ(WideToCodePage(L"\x06CC\x064A", 1256), "?\xED");
    // The combining accent is a character of its own and gets its own question mark; the e before
    // it is left unchanged.
    EXPECT_EQ(WideToCodePage(L"e\x0301\x0110", 1252), "e??");
    // Double-byte code pages still give one byte per character and one character per byte.
    EXPECT_EQ(WideToCodePage(L"\x65E5\x672Cx", 932).size(), 3u);
    // The first two bytes are left open. What counts is that x stays at index 2 although each
    // character before it needs two bytes in 932.
    EXPECT_EQ(WideToCodePage(L"\x65E5\x672Cx", 932)[2], 'x');
    // 0x93 0xFA is a single character in 932, yet it must fill two places so that x is again at
    // index 2.
    const std::wstring back = CodePageToWide(Bytes({0x93, 0xFA, 'x'}), 932);
    EXPECT_EQ(back.size(), 3u);
    EXPECT_EQ(back[2], L'x');
    EXPECT_EQ(WideToCodePage(L"", 1251), "");
    EXPECT_EQ(CodePageToWide("", 1251), L"");
}

// A proper pair becomes one four-byte sequence, while each unpaired half becomes U+FFFD, the bytes
// EF BF BD. Both conversion functions have to agree on every case.
TEST(CodePages, Utf8EncodesSurrogatePairsAsOneSequence) {
    struct Case {
        std::wstring w;
        std::string utf8;
    } cases[] = {
        {L"A", "A"},
        {L"\x00E9", Bytes({0xC3, 0xA9})},
        {L"\x20AC", Bytes({0xE2, 0x82, 0xAC})},
        {L"\xFFFF", Bytes({0xEF, 0xBF, 0xBF})},
        {Units({0xD83D, 0xDE00}), Bytes({0xF0, 0x9F, 0x98, 0x80})},
        {Units({0xDBFF, 0xDFFF}), Bytes({0xF4, 0x8F, 0xBF, 0xBF})},
        {Units({0xD83D}), Bytes({0xEF, 0xBF, 0xBD})},              // unpaired high half
        {Units({0xDE00, 'A'}), Bytes({0xEF, 0xBF, 0xBD, 'A'})},    // unpaired low half
        {Units({0xD83D, 'A'}), Bytes({0xEF, 0xBF, 0xBD, 'A'})},
        {Units({0xDE00, 0xD83D}), Bytes({0xEF, 0xBF, 0xBD, 0xEF, 0xBF, 0xBD})},  // halves in the wrong order
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WideToUtf8(c.w), c.utf8) << testing::PrintToString(c.w);
        // Three bytes for each code unit are always enough: a single unit needs at most three, and
        // a pair needs four for its two units.
        std::string buf(3 * c.w.size(), '\0');
        // WideBufToUtf8 takes the length of its input in bytes, not in characters, hence two for
        // each code unit.
        const int bytes = static_cast<int>(2 * c.w.size());
        const int n = WideBufToUtf8(c.w.data(), bytes, buf.data(), static_cast<int>(buf.size()));
        EXPECT_EQ(buf.substr(0, n), c.utf8);
    }
}

// The text is four code units, or 8 input bytes, and its characters need 1, 3 and 4 bytes in
// UTF-8. The return value is the number of bytes written.
TEST(CodePages, WideBufToUtf8StaysInsideItsBuffers) {
    const std::wstring w = L"a\x20AC" + Units({0xD83D, 0xDE00});
    char buf[16];
    // An odd byte count leaves the half code unit alone.
    EXPECT_EQ(WideBufToUtf8(w.data(), 3, buf, sizeof buf), 1);
    // A character that does not fit whole is not begun.
    EXPECT_EQ(WideBufToUtf8(w.data(), 8, buf, 3), 1);
    // Seven bytes hold the letter and the euro sign, which makes 4; the three left over are too
    // few for the pair. With eight everything fits. A negative input length counts as empty.
    EXPECT_EQ(WideBufToUtf8(w.data(), 8, buf, 7), 4);
    EXPECT_EQ(WideBufToUtf8(w.data(), 8, buf, 8), 8);
    EXPECT_EQ(WideBufToUtf8(w.data(), -2, buf, 8), 0);
}

// A bad sequence costs one U+FFFD for each of its bytes, and decoding tries again at the very next
// byte. In C3 C3 A9 the first C3 is replaced, and the second one still forms U+00E9 with A9. A
// sequence cut off after E2 82 therefore gives two replacements, not one.
TEST(CodePages, Utf8ToWideDecodesFourByteSequencesAndReplacesEachBadByte) {
    const int R = 0xFFFD;
    struct Case {
        const char* name;
        std::string utf8;
        std::wstring w;
    } cases[] = {
        {"four-byte", Bytes({0xF0, 0x9F, 0x98, 0x80, 'A'}), Units({0xD83D, 0xDE00, 'A'})},
        {"highest", Bytes({0xF4, 0x8F, 0xBF, 0xBF}), Units({0xDBFF, 0xDFFF})},
        {"two and three", Bytes({0xC3, 0xA9, 0xE2, 0x82, 0xAC}), L"\x00E9\x20AC"},
        {"stray continuation", Bytes({'a', 0x80, 'b'}), Units({'a', R, 'b'})},
        {"bad lead", Bytes({0xFF, 0xFE, 'a'}), Units({R, R, 'a'})},
        {"lead beyond U+10FFFF", Bytes({0xF5, 0x80, 0x80, 0x80}), Units({R, R, R, R})},
        {"above U+10FFFF", Bytes({0xF4, 0x90, 0x80, 0x80}), Units({R, R, R, R})},
        {"overlong two", Bytes({0xC0, 0xAF}), Units({R, R})},
        {"overlong three", Bytes({0xE0, 0x80, 0xAF}), Units({R, R, R})},
        {"overlong four", Bytes({0xF0, 0x80, 0x80, 0xAF}), Units({R, R, R, R})},
        {"encoded surrogate", Bytes({0xED, 0xA0, 0xBD}), Units({R, R, R})},
        {"cut off by the end", Bytes({'a', 0xE2, 0x82}), Units({'a', R, R})},
        {"cut off four", Bytes({0xF0, 0x9F, 0x98}), Units({R, R, R})},
        {"continuation missing", Bytes({0xE2, 'x', 0xAC}), Units({R, 'x', R})},
        {"not 10xxxxxx", Bytes({0xC3, 0xC3, 0xA9}), Units({R, 0xE9})},
        {"empty", "", L""},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8ToWide(c.utf8), c.w) << c.name;
}

// Surrogate values are left out of the single units because they have no UTF-8 form of their own.
// The characters above U+FFFF are added at the end as pairs.
TEST(CodePages, Utf8RoundTripsEveryCharacter) {
    std::wstring all;
    for (int c = 1; c < 0x10000; ++c)
        if (c < 0xD800 || c > 0xDFFF) all.push_back(static_cast<wchar_t>(c));
    for (int cp : {0x10000, 0x1F600, 0x10FFFF}) {
        // For 0x1F600 the remainder is 0xF600: its upper bits 0x3D give the high half 0xD83D, and
        // its lower ten bits 0x200 give the low half 0xDE00.
        all.push_back(static_cast<wchar_t>(0xD800 + ((cp - 0x10000) >> 10)));
        all.push_back(static_cast<wchar_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    }
    const std::string utf8 = WideToUtf8(all);
    EXPECT_EQ(Utf8ToWide(utf8), all);
    // The system's converter agrees on the bytes.
    const int len = static_cast<int>(all.size());
    // The first call only asks for the size. As the length is passed explicitly, no terminator is
    // counted or written, and the two strings can be compared whole.
    const int n = WideCharToMultiByte(CP_UTF8, 0, all.data(), len, nullptr, 0, nullptr, nullptr);
    std::string system(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, all.data(), len, system.data(), n, nullptr, nullptr);
    EXPECT_EQ(utf8, system);
}

TEST(CodePages, MacBytesMapToCodePage1252) {
    uint8_t src[256], dst[256];
    // Feeding in every byte value once makes dst a copy of the mapping itself, so it can be
    // indexed by the source byte below.
    for (int i = 0; i < 256; ++i) src[i] = static_cast<uint8_t>(i);
    MapBytesByTable(src, dst, 256);
    for (int i = 0; i < 128; ++i) ASSERT_EQ(dst[i], i);
    struct Case {
        int mac, ansi;
    } cases[] = {{0x80, 0xC4}, {0x87, 0xE1}, {0x8E, 0xE9}, {0x9F, 0xFC}, {0xA7, 0xDF}, {0xBF, 0xF8},
                 {0xC0, 0xBF}, {0xCA, 0xA0}, {0xD8, 0xFF}, {0xE5, 0xC2}, {0xF0, 0xF0}, {0xFF, 0xFF}};
    for (const Case& c : cases) EXPECT_EQ(dst[c.mac], c.ansi) << std::hex << c.mac;
    // In place.
    uint8_t text[] = {'a', 0x8A, 0x9A};
    // Source and destination may be the same buffer: 0x8A becomes 0xE4 and 0x9A becomes 0xF6,
    // while the ASCII letter stays.
    MapBytesByTable(text, text, 3);
    EXPECT_EQ(text[1], 0xE4);
    EXPECT_EQ(text[2], 0xF6);
}

// For Hindi the charset 0 is also the value of ANSI_CHARSET, so the charset alone does not show
// that a locale lacks an ANSI code page; the code page 0 does.
TEST(CodePages, LocalesGiveTheirCodePagesAndCharsets) {
    struct Case {
        LCID32 lcid;
        TCodePage codePage;
        uint8_t charset;
    } cases[] = {{1031, 1252, ANSI_CHARSET}, {1049, 1251, RUSSIAN_CHARSET}, {1032, 1253, GREEK_CHARSET},
                 {1041, 932, SHIFTJIS_CHARSET}, {0x0439, 0, 0}};  // Hindi has no ANSI code page
    for (const Case& c : cases) {
        EXPECT_EQ(GetLocaleAnsiCodePage(c.lcid), c.codePage) << c.lcid;
        EXPECT_EQ(GetLocaleCharset(c.lcid, false), c.charset) << c.lcid;
    }
    // With true as the second argument, a locale without an ANSI code page gets the charset of the
    // system's code page instead of 0.
    EXPECT_EQ(GetLocaleCharset(0x0439, true), CodePageToCharset(GetACP()));
    EXPECT_EQ(GetLocaleAnsiCodePage(0x7FFF), 0u);

    LOGFONTA font = {};
    // Starts from a charset that is not the expected one, so the check passes only if the call
    // really writes the field.
    font.lfCharSet = 77;
    SetFontCharsetForLocale(font, 1049);
    EXPECT_EQ(font.lfCharSet, RUSSIAN_CHARSET);
}

// Charsets and code pages without a counterpart, such as 123 and 12345, fall back to the user's
// defaults. Callers therefore cannot tell an unknown value from the default one by the result.
TEST(CodePages, CharsetsAndCodePagesTranslateBothWays) {
    EXPECT_EQ(CharsetToCodePage(RUSSIAN_CHARSET), 1251u);
    EXPECT_EQ(CharsetToCodePage(GREEK_CHARSET), 1253u);
    EXPECT_EQ(CharsetToCodePage(ANSI_CHARSET), 1252u);
    EXPECT_EQ(CharsetToCodePage(123), DefaultCodePage());
    EXPECT_EQ(CodePageToCharset(1251), RUSSIAN_CHARSET);
    EXPECT_EQ(CodePageToCharset(1255), HEBREW_CHARSET);
    EXPECT_EQ(CodePageToCharset(12345), DefaultCharset());
    EXPECT_EQ(CodePageToCharset(kNoCodePage), DefaultCharset());
}

TEST(CodePages, DefaultsAreTheUserLocales) {
    char buf[16] = {};
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE, buf, sizeof buf);
    // A locale without an ANSI code page reports it as 0, and then the system's code page takes
    // its place. The expected value is worked out at run time because it depends on the machine's
    // settings.
    const TCodePage expected = atoi(buf) ? static_cast<TCodePage>(atoi(buf)) : GetACP();
    EXPECT_EQ(DefaultCodePage(), expected);
    EXPECT_EQ(DefaultCharset(), CodePageToCharset(expected));
}

TEST(CodePages, LanguageNameIsTheLocalesName) {
    wchar_t name[100] = {};
    // The returned length includes the terminator, so more than 1 means that the name is not
    // empty.
    ASSERT_GT(GetLocaleInfoW(1049, LOCALE_SLANGUAGE, name, 100), 1);
    const std::string eight = GetLocaleLanguageName(1049);
    EXPECT_FALSE(eight.empty());
    // Both sides go through the same conversion, so the test also holds on a machine whose default
    // code page lacks the letters of the name. The next check makes sure that the system's
    // terminator did not become part of the string.
    EXPECT_EQ(eight, WideToCodePage(name, DefaultCodePage()));
    EXPECT_EQ(eight.find('\0'), std::string::npos);
    EXPECT_EQ(GetLocaleLanguageName(0x7FFF), "");
}

// For a single character the system's text extent is its full advance, which gives an independent
// value to compare with. The narrow i against the wide W shows that the widths belong to the
// character and not to the font as a whole.
TEST(CodePages, CharAdvanceIsTheSumOfTheAbcWidths) {
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    HFONT font = CreateFontA(-100, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ old = SelectObject(dc, font);
    const int w = GetCharAdvanceW(dc, L'W');
    const int i = GetCharAdvanceW(dc, L'i');
    EXPECT_GT(i, 0);
    EXPECT_GT(w, i);
    SIZE size;
    GetTextExtentPoint32W(dc, L"W", 1, &size);
    EXPECT_EQ(w, size.cx);
    // The old font has to be selected again first: a font must not be deleted while a device
    // context still uses it.
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    // Without a device context the advance is 0 and nothing fails.
    EXPECT_EQ(GetCharAdvanceW(nullptr, L'W'), 0);
}

// A stored name is UTF-8; bytes that are not (an earlier version's, in the ANSI code page) are read in that code page.
TEST(CodePages, AStoredNameIsUtf8OrElseTheAnsiCodePage) {
    std::string ansiAccent;
    // Whether the accented letter exists in the ANSI code page depends on the machine. Where it
    // does not, the last case expects an empty name for the text left in ansiAccent.
    const bool ansiHoldsAccent = WideToCodePageExact(L"Caf\u00e9", kNoCodePage, ansiAccent);
    struct TCase {
        const char* what;
        std::string stored;
        std::wstring name;
    } const cases[] = {
        {"empty", "", L""},
        {"ASCII", "Courier New", L"Courier New"},
        {"UTF-8 Cyrillic", "\xD0\x9C\xD0\xBE\xD0\xBD\xD0\xBE", L"\x041C\x043E\x043D\x043E"},
        {"UTF-8 accented", "Caf\xC3\xA9", L"Caf\u00e9"},
        {"not UTF-8: the ANSI code page", ansiAccent, ansiHoldsAccent ? L"Caf\u00e9" : L""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // UTF-8 is tried first. In code page 1252 the last case ends in the byte E9, which in
        // UTF-8 announces two more bytes that never come, so the whole name is read in the ANSI
        // code page.
        EXPECT_EQ(StoredNameToWide(c.stored), c.name);
    }
}

}  // namespace codepagestest
