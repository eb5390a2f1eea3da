// The control-word table, its lookup, and the bounded lexer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "formats/rtf/RtfKeywords.h"
#include "foundation/Constants.h"
#include "foundation/strings/TextCodecs.h"

namespace {

// Checks the control-word table and the scanning, hex and character routines that go with it. Scan
// runs the scanner once over a copy of the text and returns the token, the unread rest and the
// buffer as the scanner left it; lookup and parameter routines then work on the token alone. The
// tests for cut and very long words call the scanner directly, because they need control over
// where the buffer ends or what the token keeps between calls.
struct TScanned {
    TRtfTokenRec Token;
    std::string Rest;
    std::string Buffer;
};

// Scans the word after the leading backslash of text.
TScanned Scan(const std::string& text) {
    TScanned r;
    r.Buffer = text;
    // The scanner lowers letters in the buffer itself, so it must run on the copy. The text has to
    // start with a backslash, which is stepped over here. Rest is copied out, so it stays valid
    // when the result is returned.
    char* p = r.Buffer.data() + 1;
    r.Token = ScanRtfControlWord(p, r.Buffer.data() + r.Buffer.size());
    r.Rest.assign(p, r.Buffer.data() + r.Buffer.size());
    return r;
}

TEST(RtfKeywordsTest, ScansWordsParametersAndDelimiters) {
    struct {
        const char* text;
        int index;
        // Large parameters wrap to 32 bits instead of stopping at a limit: 4294967295 becomes -1.
        // A parameter is read for unknown words too, as in \x12.
        int32_t param;
        // The length tells a missing parameter from a zero: \B0 has 1 and \par has 0, both with
        // value 0. The minus counts, so -120 has length 4 and a lone minus has length 1 with value
        // 0.
        size_t paramLength;
        // One space after the word belongs to it and is consumed; any other character that ends
        // the word, such as a brace or a backslash, is left for the caller.
        const char* rest;
    } cases[] = {
        {"\\B0 x", rw_b, 0, 1, "x"},
        {"\\par}", rw_par, 0, 0, "}"},
        {"\\par x", rw_par, 0, 0, "x"},
        {"\\li-120 x", rw_li, -120, 4, "x"},
        {"\\fs-x", rw_fs, 0, 1, "x"},
        {"\\u4294967295?", rw_u, -1, 10, "?"},
        {"\\u-3913 ?", rw_u, -3913, 5, "?"},
        {"\\trwWidth5000\\x", rw_trwwidth, 5000, 4, "\\x"},
        {"\\q", kRtfNoWord, 0, 0, ""},
        {"\\x12", kRtfNoWord, 12, 2, ""},
        {"\\plainx", kRtfNoWord, 0, 0, ""},
        {"\\u99999999999999999999 z", rw_u, static_cast<int32_t>(1661992959u), 20, "z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TScanned s = Scan(c.text);
        EXPECT_EQ(c.index, LookupRtfControlWord(s.Token));
        EXPECT_EQ(c.param, RtfTokenParam(s.Token));
        EXPECT_EQ(c.paramLength, RtfTokenTextLength(s.Token));
        EXPECT_EQ(c.rest, s.Rest);
    }
    EXPECT_EQ("\\b0 x", Scan("\\B0 x").Buffer);  // lowered in place
    // A missing parameter counts as 1 but a written 0 stays 0, which is how \b turns bold on and
    // \b0 turns it off.
    EXPECT_EQ(1, RtfTokenParamOrOne(Scan("\\b x").Token));
    EXPECT_EQ(0, RtfTokenParamOrOne(Scan("\\b0").Token));
}

TEST(RtfKeywordsTest, EveryWordIsFoundAtItsIndex) {
    // The loop below only compares the table with itself and would still pass if all words moved
    // together; these fixed numbers would not.
    EXPECT_EQ(204, rw_i);
    EXPECT_EQ(457, rw_u);
    EXPECT_EQ(89, rw_vavirebank);
    EXPECT_STREQ("vavirebank", RtfWordText(89));
    for (int i = 0; i < kRtfWordCount; ++i) {
        const char* w = RtfWordText(i);
        ASSERT_NE(nullptr, w);
        EXPECT_EQ(i, LookupRtfControlWord(w, std::strlen(w))) << w;
        EXPECT_EQ(static_cast<int>(std::strlen(w)), RtfWordLength(i));
    }
    for (const char* one : {"a", "c", "q", "z"}) EXPECT_EQ(kRtfNoWord, LookupRtfControlWord(one, 1));
    // Near misses: a word cut short or with a letter added must not match its neighbour in the
    // table.
    for (const char* none : {"pa", "parx", "vavireban", "zz", "listoverridestartatx"})
        EXPECT_EQ(kRtfNoWord, LookupRtfControlWord(none, std::strlen(none))) << none;
    EXPECT_EQ(nullptr, RtfWordText(kRtfWordCount));
    EXPECT_EQ(nullptr, RtfWordText(-1));
}

TEST(RtfKeywordsTest, WordGroupsAndCodes) {
    // The totals catch a word that slips into or out of a group without being one of the samples
    // below.
    int destinations = 0, levels = 0;
    for (int i = 0; i < kRtfWordCount; ++i) {
        destinations += IsRtfDestinationWord(i);
        levels += IsRtfLevelFormatWord(i);
    }
    EXPECT_EQ(103, destinations);
    EXPECT_EQ(71, levels);
    EXPECT_TRUE(IsRtfDestinationWord(rw_fonttbl));
    EXPECT_TRUE(IsRtfDestinationWord(rw_xe));
    EXPECT_FALSE(IsRtfDestinationWord(rw_b));
    // The result of a failed lookup may be passed on without a check first.
    EXPECT_FALSE(IsRtfDestinationWord(kRtfNoWord));
    EXPECT_TRUE(IsRtfLevelFormatWord(rw_widctlpar));
    EXPECT_FALSE(IsRtfLevelFormatWord(rw_par));
    EXPECT_EQ(1, RtfUnderlineKind(rw_ul));
    EXPECT_EQ(55, RtfUnderlineKind(rw_ulthldash));
    // Sharing a prefix is not enough: ulc and brdrw are words of the table but name no underline
    // kind or border style, so they give -1.
    EXPECT_EQ(-1, RtfUnderlineKind(rw_ulc));
    EXPECT_EQ(255, RtfBorderStyle(rw_brdrnone));
    EXPECT_EQ(27, RtfBorderStyle(rw_brdrinset));
    EXPECT_EQ(-1, RtfBorderStyle(rw_brdrw));
    EXPECT_EQ(rw_uldb, RtfUnderlineWord(3));
    // Not every number has a word in the reverse direction, and a gap gives kRtfNoWord.
    EXPECT_EQ(kRtfNoWord, RtfUnderlineWord(5));
    EXPECT_EQ(rw_brdrhair, RtfBorderStyleWord(5));
    // The shape property names the reader looks up.
    EXPECT_EQ(260, ShapePropNameToId("PIB"));
    EXPECT_EQ(1, ShapePropNameToId("shapeType"));
    EXPECT_EQ(899, ShapePropNameToId("pWrapPolygonVertices"));
    EXPECT_EQ(-1, ShapePropNameToId("fFlipH"));
}

// A token cut by the end of the buffer resumes after a refill with the same result as a whole scan.
TEST(RtfKeywordsTest, ACutTokenFinishesAfterTheRefill) {
    const std::string text = "\\TrLeft-1234567 rest";
    // Cuts at every place after the backslash, from an empty first piece to one that holds the
    // whole token. From cut 16 on, the first call finishes and the second piece is not scanned.
    for (size_t cut = 1; cut < text.size(); ++cut) {
        std::string a = text.substr(1, cut - 1), b = text.substr(cut);
        TRtfTokenRec token;
        // The token is begun once for both pieces; beginning it again before the second would lose
        // the letters and digits already read.
        BeginRtfToken(token);
        char* p = a.data();
        const bool done = ScanRtfControlWord(p, a.data() + a.size(), token, false);
        if (!done) {
            // An unfinished scan must have used up its piece, or bytes would be lost at the
            // refill.
            EXPECT_EQ(a.data() + a.size(), p);
            p = b.data();
            ASSERT_TRUE(ScanRtfControlWord(p, b.data() + b.size(), token, false));
        }
        EXPECT_EQ(rw_trleft, LookupRtfControlWord(token)) << cut;
        EXPECT_EQ(-1234567, RtfTokenParam(token)) << cut;
        // End counts 6 letters, 8 characters of parameter and the space, without the backslash,
        // wherever the cut fell.
        EXPECT_EQ(15u, token.End) << cut;
    }
    // At the very end of the input the token ends there.
    std::string last = "par";
    char* p = last.data();
    TRtfTokenRec token;
    // With more input possible, "par" could still grow into "pard", so the scan cannot finish. The
    // second call reads no new bytes; the last argument alone tells it that the word is complete.
    EXPECT_FALSE(ScanRtfControlWord(p, last.data() + 3, token, false));
    EXPECT_TRUE(ScanRtfControlWord(p, last.data() + 3, token, true));
    EXPECT_EQ(rw_par, LookupRtfControlWord(token));
}

// A word of any length is consumed without being stored and never found; the scan stays inside the buffer.
TEST(RtfKeywordsTest, LongWordsAreConsumedNotStored) {
    std::string text(100000, 'a');
    text += "9 ";
    // There is no backslash here, so the scan starts on the first letter. All the letters are
    // counted and the parameter after them is still read.
    char* p = text.data();
    const TRtfTokenRec token = ScanRtfControlWord(p, text.data() + text.size());
    EXPECT_EQ(100000u, token.LetterCount);
    EXPECT_EQ(text.data() + text.size(), p);
    EXPECT_EQ(kRtfNoWord, LookupRtfControlWord(token));
    EXPECT_EQ(9, RtfTokenParam(token));
}

TEST(RtfKeywordsTest, HexRoutines) {
    const char digits[] = "0aFf}";
    const char* cursor = digits;
    uint8_t out[3] = {};
    // There is room for three bytes, but decoding stops at the brace after two and leaves the
    // cursor on it.
    EXPECT_EQ(2, HexToBytes(cursor, digits + 5, out, 3));
    EXPECT_EQ(0x0a, out[0]);
    EXPECT_EQ(0xff, out[1]);
    EXPECT_EQ('}', *cursor);

    // The result is the number of bytes not decoded: two escapes use 8, so a length of 12 leaves
    // 4. The bytes are written over the start of the same string.
    for (auto [length, left] : {std::pair<size_t, size_t>{8, 0}, {12, 4}}) {
        std::string s = "\\'e9\\'E8x   ";
        EXPECT_EQ(left, DecodeRtfHexEscapes(s.data(), length));
        EXPECT_EQ('\xe9', s[0]);
        EXPECT_EQ('\xe8', s[1]);
    }
    std::string broken = "\\'e9\\'zq";
    EXPECT_EQ(4u, DecodeRtfHexEscapes(broken.data(), broken.size()));  // a broken pair ends the run
    std::string cutShort = "\\'e";
    EXPECT_EQ(3u, DecodeRtfHexEscapes(cutShort.data(), cutShort.size()));

    const uint8_t bytes[] = {0x00, 0xab, 0xff};
    // Three bytes take four characters each and no terminator is counted, so the string below is
    // built with its length.
    char hex[12];
    BytesToRtfHexEscapes(bytes, hex, 3);
    EXPECT_EQ("\\'00\\'ab\\'ff", std::string(hex, 12));
}

TEST(RtfKeywordsTest, ClassesAndRuns) {
    EXPECT_EQ(0, RtfCharClass(31));
    EXPECT_EQ(1, RtfCharClass('a'));
    EXPECT_EQ(2, RtfCharClass('\\'));
    EXPECT_EQ(2, RtfCharClass('}'));
    EXPECT_EQ(3, RtfCharClass(0xe9));
    // A space belongs to the run, which ends before the brace after five characters.
    EXPECT_EQ(5u, RtfAsciiRunLength("abc d{x", 7));
    EXPECT_EQ(2u, RtfAsciiRunLength("ab", 2));
    EXPECT_EQ(2u, RtfHighRunLength("\xe9\xe8z", 3));
    EXPECT_TRUE(IsRtfIgnorableGroup("{\\*\\x", "{\\*\\x" + 5));
    EXPECT_FALSE(IsRtfIgnorableGroup("{\\*", "{\\*" + 2));
    // The result is the first letter in lower case and not just a yes. It is 0 if the letter lies
    // past the end or if the backslash is followed by something other than a letter.
    EXPECT_EQ('b', IsRtfControlWordStart("\\B", "\\B" + 2));
    EXPECT_EQ(0, IsRtfControlWordStart("\\B", "\\B" + 1));
    EXPECT_EQ(0, IsRtfControlWordStart("\\'", "\\'" + 2));
}

}  // namespace
