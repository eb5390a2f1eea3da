// The small text codecs: line breaks, hexadecimal text, Base64, accent folding, separators.
#include <gtest/gtest.h>

#include <string>

#include "foundation/numbers/Format.h"
#include "foundation/strings/TextCodecs.h"

namespace textcodecstest {

namespace {

// Takes int because a list of char would reject 0xFF as a narrowing conversion where char is
// signed. Zero bytes are kept, since the string carries its own length.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s.push_back(static_cast<char>(b));
    return s;
}

// Set by TCapitalAccentsScope and not reset when the scope ends; it stops mattering once the
// previous services are back.
bool gFrenchFolds = false;

// Receives the primary language, the low ten bits of a language id: 1036 (0x040C) and 0x0C0C both
// give 12, while 1033 (0x0409) gives 9.
bool FrenchFoldsCapitals(int primaryLanguage) {
    return primaryLanguage == 12 && gFrenchFolds;
}

// Registers the autocorrect answer for the length of a test.
class TCapitalAccentsScope {
public:
    // Install hands back the services it replaces, and the destructor puts them back, so nested
    // scopes must end in reverse order.
    explicit TCapitalAccentsScope(bool fold) : old_(Install<TCapitalAccentsServices>({FrenchFoldsCapitals})) {
        gFrenchFolds = fold;
    }
    ~TCapitalAccentsScope() { Install<TCapitalAccentsServices>(old_); }

private:
    TCapitalAccentsServices old_;
};

}  // namespace

TEST(TextCodecs, ReplaceChar) {
    EXPECT_EQ(ReplaceChar("a,b,,c", ',', ';'), "a;b;;c");
    EXPECT_EQ(ReplaceChar("", ',', ';'), "");
    EXPECT_EQ(ReplaceChar(Bytes({'x', 0xA0, 'y'}), '\xA0', ' '), "x y");
}

TEST(TextCodecs, LineBreaksFitOneSettingsLine) {
    EXPECT_EQ(EncodeLineBreaks("one\r\ntwo\r\n"), "one||two||");
    EXPECT_EQ(DecodeLineBreaks("one||two"), "one\r\ntwo");
    // A lone \r or \n must come back as itself, not widened to \r\n.
    for (const char* text : {"", "plain", "a\r\nb\r\n\r\nc", "lone\rcarriage\nreturns", "\r\n"})
        EXPECT_EQ(DecodeLineBreaks(EncodeLineBreaks(text)), text) << text;
}

TEST(TextCodecs, WideToHexBytesWritesTheLowByteFirst) {
    EXPECT_EQ(WideToHexBytes(L"abc"), "610062006300");
    // Each code unit is swapped on its own: 20AC becomes AC20, and the surrogate pair D83D DE00
    // becomes 3DD8 00DE.
    EXPECT_EQ(WideToHexBytes(L"\x20AC\xD83D\xDE00"), "AC203DD800DE");
    EXPECT_EQ(WideToHexBytes(L""), "");
    // Every seventh code unit from 1 up to 0xFFFF, unpaired surrogates among them, so the codec
    // may not check that the text is well-formed.
    const std::wstring all = [] {
        std::wstring w;
        for (int c = 1; c < 0x10000; c += 7) w.push_back(static_cast<wchar_t>(c));
        return w;
    }();
    EXPECT_EQ(HexBytesToWide(WideToHexBytes(all)), all);
}

// Damaged text decodes to nothing at all, never to a shortened or altered value.
TEST(TextCodecs, HexBytesToWideIsAllOrNothing) {
    struct Case {
        const char* hex;
        std::wstring w;
    } cases[] = {
        {"610062006300", L"abc"}, {"ac20", L"\x20AC"}, {"AC20", L"\x20AC"}, {"", L""},
        {"6100620063", L""},      // not a whole number of code units
        {"610062", L""},  {"61", L""},
        {"61006G00", L""},        // a non-digit
        {"6100 200", L""}, {"-100", L""},
    };
    // A refused text and an empty one both give an empty string. "6100 200" and "-100" have valid
    // lengths, so only a check of each character rejects them.
    for (const Case& c : cases) EXPECT_EQ(HexBytesToWide(c.hex), c.w) << c.hex;
}

TEST(TextCodecs, DecodeBase64) {
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"TWFu", "Man"},       {"TWE=", "Ma"},      {"TQ==", "M"},        {"", ""},
        {"TWFuTWFu", "ManMan"}, {"/+8=", Bytes({0xFF, 0xEF})},            {"AAAA", std::string(3, '\0')},
        {"TWFu!", ""},         // length not a multiple of 4
        {"TWF", ""},
        {"TW!u", ""},          // outside the alphabet
        {"TWFu TWF", ""},
        {"=WFu", ""},          // a group that begins with padding
        {"====", ""},
        {"T===", ""},
        {"TQ=a", ""},          // padding followed by data
        {"TQ==TWFu", ""},      // padding before the last group
    };
    for (const Case& c : cases) {
        std::string s = c.in;
        // Decoding replaces the argument, hence the copy. For "/+8=" the values 63, 62 and 60 join
        // to the bits 11111111 11101111 00, giving FF EF with the last two bits dropped.
        DecodeBase64(s);
        EXPECT_EQ(s, c.out) << c.in;
    }
}

TEST(TextCodecs, UseDecimalSeparator) {
    // A reference to the shared settings, so the saved value must be put back at the end or later
    // tests would format with the wrong separator.
    char& sep = FormatSettings().decimalSeparator;
    const char saved = sep;
    sep = ',';
    EXPECT_EQ(UseDecimalSeparator("1.5 and 2,5"), "1,5 and 2,5");
    sep = '.';
    EXPECT_EQ(UseDecimalSeparator("1.5 and 2,5"), "1.5 and 2.5");
    sep = saved;
}

TEST(TextCodecs, FoldAccentsFoldsOnlyTheAccentedCapitals) {
    const std::string src = "ÀÁÂÃÈÉÊËÌÍÎÏÒÓÔÕÙÚÛÜàéÇ";
    std::string dst(src.size(), '?');
    FoldAccents(src.data(), dst.data(), static_cast<int>(src.size()));
    // Grave, acute and circumflex capitals lose their accent; tilde, diaeresis, cedilla and small
    // letters stay.
    EXPECT_EQ(dst, "AAAÃEEEËIIIÏOOOÕUUUÜàéÇ");
    // In place, and only n characters.
    std::string text = "ÉÉÉ";
    FoldAccents(text.data(), text.data(), 2);
    EXPECT_EQ(text, "EEÉ");

    const std::wstring w = L"\x00C9\x00E9\x0100\x00DB";
    std::wstring wdst(w.size(), L'?');
    FoldAccentsW(w.data(), wdst.data(), static_cast<int>(w.size()));
    EXPECT_EQ(wdst, L"E\x00E9\x0100U");
}

TEST(TextCodecs, FoldForCompareFoldsFrenchCapitalsOnlyWhenAsked) {
    // Lengths are counted in bytes, so these literals need a character set with one byte per
    // letter: "école" counts as 5 below.
    const std::string word = "école";
    std::string out(word.size(), '?');
    FoldForCompare(1036, word.data(), out.data(), static_cast<int>(word.size()));
    EXPECT_EQ(out, "ÉCOLE");
    {
        // With folding on, é is first raised to É and then stripped to E. The inner block ends the
        // scope before the next case.
        TCapitalAccentsScope fold(true);
        FoldForCompare(1036, word.data(), out.data(), static_cast<int>(word.size()));
        EXPECT_EQ(out, "ECOLE");
        FoldForCompare(0x0C0C, word.data(), out.data(), static_cast<int>(word.size()));  // French Canadian
        EXPECT_EQ(out, "ECOLE");
        FoldForCompare(1033, word.data(), out.data(), static_cast<int>(word.size()));
        EXPECT_EQ(out, "ÉCOLE");
    }
    {
        TCapitalAccentsScope fold(false);
        FoldForCompare(1036, word.data(), out.data(), static_cast<int>(word.size()));
        EXPECT_EQ(out, "ÉCOLE");
    }
}

TEST(TextCodecs, SameTextFolded) {
    const std::string a = "école", b = "ECOLE", c = "ECOLES";
    EXPECT_FALSE(SameTextFolded(1036, a.data(), b.data(), 5, 5));
    EXPECT_TRUE(SameTextFolded(1036, "Ecole", b.data(), 5, 5));
    EXPECT_FALSE(SameTextFolded(1036, b.data(), c.data(), 5, 6));
    EXPECT_TRUE(SameTextFolded(1036, b.data(), c.data(), 5, 5));  // only the lengths given count
    EXPECT_TRUE(SameTextFolded(1036, "", "", 0, 0));
    // Declared only here because the checks above rely on capitals keeping their accents.
    TCapitalAccentsScope fold(true);
    EXPECT_TRUE(SameTextFolded(1036, a.data(), b.data(), 5, 5));
    EXPECT_FALSE(SameTextFolded(1033, a.data(), b.data(), 5, 5));
}

TEST(TextCodecs, BytesToHexWritesLowerCaseHighNibbleFirst) {
    const uint8_t bytes[] = {0x00, 0x0A, 0xF0, 0xFF, 0x5C};
    // Two digits for each of 5 bytes plus a terminator, which the zero fill supplies whether or
    // not BytesToHex writes one.
    char out[11] = {};
    BytesToHex(bytes, out, 5);
    EXPECT_STREQ(out, "000af0ff5c");
}

TEST(TextCodecs, HexToBytesStopsAtTheFirstPairThatIsNotTwoDigits) {
    struct Case {
        std::string text;
        int n;
        std::string bytes;
        size_t cursorAfter;
    } cases[] = {
        {"0aFf}", 3, Bytes({0x0A, 0xFF}), 4},    // leaves the cursor on the brace
        {"0aFf", 0, "", 0},
        {"0aFf", 1, Bytes({0x0A}), 2},
        {"0g12", 4, "", 0},                      // a bad second character stops it too
        {"12 34", 4, Bytes({0x12}), 2},
        {"abc", 4, Bytes({0xAB}), 2},            // a half pair at the end is not read
        {"", 4, "", 0},
    };
    for (const Case& c : cases) {
        uint8_t out[8] = {};
        const char* cursor = c.text.data();
        // The cursor is moved past the pairs read, two characters for each byte returned, so a
        // caller can go on parsing from there.
        const int n = HexToBytes(cursor, c.text.data() + c.text.size(), out, c.n);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), n), c.bytes) << c.text;
        EXPECT_EQ(static_cast<size_t>(cursor - c.text.data()), c.cursorAfter) << c.text;
    }
    // Digits beyond the end given are never read.
    const char text[] = "1234";
    const char* cursor = text;
    uint8_t out[4];
    // The end leaves "123": 12 is read, and 3 has no partner within bounds although a 4 follows in
    // memory.
    EXPECT_EQ(HexToBytes(cursor, text + 3, out, 4), 1);
    EXPECT_EQ(cursor, text + 2);
}

}  // namespace textcodecstest
