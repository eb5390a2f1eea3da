// Words, word starts, web addresses and file paths in a document's text; the character tables they read.
#include <gtest/gtest.h>

#include <windows.h>

#include "document/TextDocSupport.h"
#include "document/formatting/FormatOps.h"
#include "document/words/Words.h"
#include "document/fonts/FontQueries.h"
#include "foundation/Constants.h"

using doctest::At;
using doctest::DocOf;
using doctest::TextOf;
using doctest::TOptionFlagsScope;

namespace {

std::string WordAt(const std::string& notation, int32_t c, bool urls = true) {
    TOptionFlagsScope flags(urls ? uint32_t{ofTreatUrlsAsWords} : 0u);
    auto doc = DocOf({notation});
    TWordRec word;
    doc->GetWordAt(At(0, c), word);
    if (word.Length == 0) {
        EXPECT_EQ(word.Pos.CharIndex, c) << notation << " at " << c;
    }
    return TextOf(*doc, word);
}

}  // namespace

TEST(WordTables, MembersAsListed) {
    struct Case {
        const TByteTable& table;
        const char* name;
        std::initializer_list<int> members;
        std::initializer_list<int> others;
    } cases[] = {
        {WordSeparators, "WordSeparators", {2, 9, 14, 16, 18, 20, ' ', '-', '.', '^', '_', '~', 128, 133, 153, 187},
         {1, 15, 17, 21, '&', '\'', '`', 'a', '0', 145, 146, 150, 151, 161, 191, 233}},
        {HardBreaks, "HardBreaks", {2, 3, 4, 5, 6, 7, 8}, {1, 9, 10, ' '}},
        {SentenceEnds, "SentenceEnds", {'!', '.', '?'}, {',', ';', 133}},
        {WhiteChars, "WhiteChars", {2, 9, 11, 18, 20, 32}, {10, 12, 16, 'a'}},
        {FileNameUnsafe, "FileNameUnsafe", {'"', '*', '/', ':', '\\', '|', 132, 187}, {' ', '.', '-', '_', 'a'}},
        {QuoteChars, "QuoteChars", {'"', '\'', '`', 132, 145, 146, 147, 148, 171, 187}, {'.', 130}},
        {UrlChars, "UrlChars", {'!', 'Z', '\\', '_', 'a', '~', 128, 131, 133, 200, 255},
         {' ', '[', ']', '^', '`', '{', '|', '}', 132, 147, 148, 171, 187}},
        {UrlTrim, "UrlTrim", {'!', '&', ')', '+', '.', '@', 130}, {'/', '_', 'a', '~'}},
        {PathTrim, "PathTrim", {'!', '.', ':', '@', '[', '`', '}', 145, 187}, {'/', '\\', '_', 'a', '~'}},
        {NumberEnds, "NumberEnds", {')', '.'}, {'(', ','}},
    };
    for (const Case& c : cases) {
        for (int m : c.members) EXPECT_EQ(c.table[m], 1) << c.name << " " << m;
        for (int m : c.others) EXPECT_EQ(c.table[m], 0) << c.name << " " << m;
    }
    for (int c = 0; c < 256; ++c) {
        const bool space = c == 32 || c == 11 || (c >= 18 && c <= 20);
        EXPECT_EQ(SeparatorsNoSpace[c], space ? 0 : WordSeparators[c]) << c;
    }
}

TEST(WordTables, InvertedMarksSeparateOnlyForSpanishUsers) {
    InitWordTables(0x0C0A);  // Spanish (modern sort)
    EXPECT_EQ(WordSeparators[191], 1);
    EXPECT_EQ(SeparatorsNoSpace[161], 1);
    InitWordTables(0x0409);
    EXPECT_EQ(WordSeparators[191], 0);
    EXPECT_EQ(SeparatorsNoSpace[161], 0);
    InitWordTables(GetUserDefaultLangID());
}

TEST(Words, WordAtAPosition) {
    struct Case {
        const char* text;
        int32_t pos;
        const char* word;
    } cases[] = {
        {"well-known fact{2}", 2, "well"},        // a hyphen ends a word
        {"well-known fact{2}", 4, "well"},        // the caret right after a word takes it
        {"well-known fact{2}", 5, "known"},
        {"hello world{2}", 0, "hello"},
        {"hello world{2}", 11, "world"},          // at the mark
        {"a . b{2}", 2, ""},                      // separators on both sides
        {"don't stop{2}", 1, "don't"},            // apostrophes are word characters
        {"x&y z{2}", 0, "x&y"},
        {"a_b{2}", 0, "a"},
        {"co{15}op{2}", 1, "coop"},               // an optional hyphen stays inside the word
        {"ab{U+263A}cd{2}", 1, "ab"},             // a Unicode character separates
        {"ab{U+263A}cd{2}", 3, "cd"},
        {"\xABword\xBB{2}", 2, "word"},           // guillemets
        {"\x86" "abc{2}", 2, "abc"},              // a dagger does not begin a word
        {"\x86" "abc{2}", 0, ""},
        {"caf\xE9 au lait{2}", 1, "caf\xE9"},
        {"{2}", 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(WordAt(c.text, c.pos), c.word) << c.text << " at " << c.pos;
}

TEST(Words, SymbolFontCharactersSeparate) {
    TFontServices q;
    q.charset = [](int32_t font) -> uint8_t { return font == 7 ? kSymbolCharset : 0; };
    const TFontServices old = Install<TFontServices>(q);
    EXPECT_EQ(WordAt("ab<0=7>cd<0=0>ef{2}", 0), "ab");
    EXPECT_EQ(WordAt("ab<0=7>cd<0=0>ef{2}", 5), "ef");
    Install<TFontServices>(old);
}

TEST(Words, ApostrophesSeparateWhileExcluded) {
    TApostrophesSeparateScope separate;
    EXPECT_EQ(WordAt("don't{2}", 1), "don");
    EXPECT_EQ(WordAt("don\x92t{2}", 4), "t");
}

TEST(Words, AWebAddressIsOneWordWithoutTheFinalPeriod) {
    EXPECT_EQ(WordAt("Visit www.example.com. Then{2}", 8), "www.example.com");
    EXPECT_EQ(WordAt("Visit www.example.com. Then{2}", 21), "www.example.com");
    EXPECT_EQ(WordAt("(http://x.org/a?b=1), then{2}", 5), "http://x.org/a?b=1");
    EXPECT_EQ(WordAt("mail jo@example.com!{2}", 7), "jo@example.com");
    // Without the option the dots separate.
    EXPECT_EQ(WordAt("Visit www.example.com. Then{2}", 12, false), "example");
}

TEST(Words, WordStarts) {
    struct Case {
        const char* text;
        int32_t from;
        int32_t next;  // FindNextWordStart
        int32_t prev;  // FindPrevWordStart
    } cases[] = {
        {"hello world{2}", 0, 6, 0},
        {"hello world{2}", 6, 11, 0},
        {"hello world{2}", 11, 12, 6},   // from the mark: past it (no next paragraph)
        {"hello world{2}", 12, 12, 11},  // at the end of the navigation range nothing moves; back to the mark
        {"hello, world{2}", 0, 5, 0},    // punctuation is a stop of its own
        {"hello, world{2}", 5, 7, 0},
        {"hello, world{2}", 7, 12, 5},
        {"a{7}b{2}", 1, 2, 0},           // a line break is stepped over only on its own
        {"a{7}b{2}", 2, 3, 1},
        {"a?!? b{2}", 1, 5, 0},          // a run of punctuation is one stop
        {"a?!? b{2}", 5, 6, 1},
        {"x  {9}y{2}", 0, 3, 0},         // spaces are skipped, a tab is a stop
    };
    for (const Case& c : cases) {
        auto doc = DocOf({c.text});
        TDocPosRec next, prev;
        doc->FindNextWordStart(At(0, c.from), next);
        doc->FindPrevWordStart(At(0, c.from), prev);
        EXPECT_EQ(next.CharIndex, c.next) << c.text << " from " << c.from;
        EXPECT_EQ(prev.CharIndex, c.prev) << c.text << " from " << c.from;
        EXPECT_EQ(next.ParIndex, 0);
    }
}

TEST(Words, WordStartsCrossParagraphsInsideTheNavigationRange) {
    auto doc = DocOf({"one{2}", "two{2}"});
    TDocPosRec pos;
    doc->FindNextWordStart(At(0, 3), pos);
    EXPECT_EQ(pos.ParIndex, 1);
    EXPECT_EQ(pos.CharIndex, 0);
    doc->FindPrevWordStart(At(1, 0), pos);
    EXPECT_EQ(pos.ParIndex, 0);
    EXPECT_EQ(pos.CharIndex, 3);
    doc->FindPrevWordStart(At(0, 0), pos);  // the range starts here
    EXPECT_EQ(pos.ParIndex, 0);
    EXPECT_EQ(pos.CharIndex, 0);
    // A footnote is another story: from the main text's last mark the next start is past it.
    doc->AppendPar(new TPar(doc.get()), stFootnotes);
    doctest::Append(*doc->GetPar(2), "note{2}");
    doc->FindNextWordStart(At(1, 3), pos);
    EXPECT_EQ(pos.ParIndex, 1);
    EXPECT_EQ(pos.CharIndex, 4);
    doc->SetStateFlag(sfNavigateEditable, true);  // main text and notes
    doc->FindNextWordStart(At(1, 3), pos);
    EXPECT_EQ(pos.ParIndex, 2);
    EXPECT_EQ(pos.CharIndex, 0);
}

TEST(Words, WordStartsTakeWebAddressesWhole) {
    auto doc = DocOf({"go www.example.com now{2}"});
    TDocPosRec pos;
    doc->FindNextWordStart(At(0, 3), pos);
    EXPECT_EQ(pos.CharIndex, 19);
    doc->FindPrevWordStart(At(0, 19), pos);
    EXPECT_EQ(pos.CharIndex, 3);
    TOptionFlagsScope noUrls(0);
    doc->FindNextWordStart(At(0, 3), pos);
    EXPECT_EQ(pos.CharIndex, 6);
}

TEST(Words, PositionsOutsideTheDocumentGiveNoWord) {
    auto doc = DocOf({"text{2}"});
    TWordRec word;
    doc->GetWordAt(At(5, 0), word);
    EXPECT_EQ(word.Length, 0);
    doc->GetWordAt(At(-1, 2), word);
    EXPECT_EQ(word.Length, 0);
    doc->GetWordAt(At(0, 99), word);  // past the end: after the mark
    EXPECT_EQ(word.Length, 0);
    TDocPosRec pos;
    doc->FindNextWordStart(At(3, 0), pos);
    EXPECT_EQ(pos.ParIndex, 3);
    EXPECT_EQ(doc->GetWideCharAt(4, 0), 0);
    EXPECT_EQ(doc->GetWideCharAt(0, 40), 0);
}

TEST(Words, WideCharactersInTheirFontsCodePage) {
    TFontServices q;
    q.charset = [](int32_t font) -> uint8_t { return font == 5 ? 161 : font == 7 ? kSymbolCharset : 0; };
    const TFontServices old = Install<TFontServices>(q);
    auto doc = DocOf({"\xE1<0=5>\xE1<0=7>\xE1{U+263A}{2}"});
    EXPECT_EQ(doc->GetWideCharAt(0, 0), L'\x00E1');
    EXPECT_EQ(doc->GetWideCharAt(0, 1), L'\x03B1');  // Greek alpha
    EXPECT_EQ(doc->GetWideCharAt(0, 2), L'\x00E1');  // the symbol set reads as 1252
    EXPECT_EQ(doc->GetWideCharAt(0, 3), L'\x263A');
    // A Greek letter is a letter: the word does not lose it.
    EXPECT_EQ(WordAt("<0=5>\xE1\xE2 x{2}", 0), "\xE1\xE2");
    Install<TFontServices>(old);
}

TEST(Words, ListNumbers) {
    struct Case {
        const char* text;
        int32_t pos;
        bool number;
    } cases[] = {
        {"1. Text{2}", 0, true}, {"12) Text{2}", 0, true}, {"iv. Text{2}", 0, true}, {"b) Text{2}", 0, true},
        {"1 Text{2}", 0, false},  {"1, Text{2}", 0, false},  {"ab. Text{2}", 0, false}, {"x 1. y{2}", 2, false},
        {"x{7}2) y{2}", 2, true},  // after a line break
    };
    for (const Case& c : cases) {
        auto doc = DocOf({c.text});
        TWordRec word;
        doc->GetWordAt(At(0, c.pos), word);
        EXPECT_EQ(doc->IsNumberWord(word, TextOf(*doc, word)), c.number) << c.text;
    }
}

TEST(Links, FilePaths) {
    struct Case {
        const char* text;
        bool path;
    } cases[] = {
        {"C:", true},           {"C:\\x", true},          {"report.txt", true},      {"dir\\A.DOCX", true},
        {"\\\\srv\\share", true}, {"\\\\srv\\share\\a", true}, {"a.t", false},         {"readme", false},
        {"\\\\srv", false},     {"report.xyz", false},    {"1:", false},             {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsFilePath(c.text), c.path) << c.text;
}

TEST(Links, HyperlinkAddresses) {
    struct Case {
        const char* text;
        bool link;
    } cases[] = {
        {"www.example.com", true}, {"http://x.org", true}, {"HTTPS://a.io/x", true}, {"user@host.org", true},
        {"example.com", true},     {"ftp://10.0.0.1", true}, {"e.g", false},         {"http://localhost", false},
        {"www.x.y", false},        {"version.2", false},     {"mailto", false},      {"", false},
        {"user@host", false},  // an "@" needs a dotted part too
    };
    for (const Case& c : cases) EXPECT_EQ(IsHyperlinkAddress(c.text), c.link) << c.text;
    EXPECT_TRUE(StartsWithUrlScheme("Mailto:x"));
    EXPECT_TRUE(StartsWithUrlScheme("WWW"));
    EXPECT_FALSE(StartsWithUrlScheme("http//x"));
}

TEST(Links, PathsAndLinksUnderTheCaret) {
    struct Case {
        const char* text;
        int32_t pos;
        const char* path;
        const char* link;  // GetLinkOrWordAt
    } cases[] = {
        {"Open C:\\Docs\\report.txt now{2}", 9, "C:\\Docs\\report.txt", "C:\\Docs\\report.txt"},
        {"see \\\\server\\share\\a.doc.{2}", 10, "\\\\server\\share\\a.doc", "\\\\server\\share\\a.doc"},
        {"(notes.txt){2}", 3, "notes.txt", "notes.txt"},
        {"just words{2}", 2, "", "just"},
        {"at www.example.com/x.htm{2}", 5, "www.example.com/x.htm", "www.example.com/x.htm"},
        {"\"C:\\a b.txt\"{2}", 2, "C:\\a", "C:\\a"},  // a space ends a path
    };
    for (const Case& c : cases) {
        auto doc = DocOf({c.text});
        TWordRec word;
        doc->GetFilePathAt(At(0, c.pos), word);
        EXPECT_EQ(TextOf(*doc, word), c.path) << c.text;
        doc->GetLinkOrWordAt(At(0, c.pos), word);
        EXPECT_EQ(TextOf(*doc, word), c.link) << c.text;
    }
}

TEST(Words, WordToDocRange) {
    TWordRec word{At(3, 4), 5};
    TDocRangeRec range;
    WordToDocRange(word, range);
    EXPECT_EQ(range.StartPos.ParIndex, 3);
    EXPECT_EQ(range.StartPos.CharIndex, 4);
    EXPECT_EQ(range.EndPos.ParIndex, 3);
    EXPECT_EQ(range.EndPos.CharIndex, 9);
}

// A new document's paragraph has no characters at all until it is set up.
TEST(Words, AParagraphWithoutCharacters) {
    TDoc doc(true);
    ASSERT_EQ(doc.GetPar(0)->GetCharCount(), 0);
    TWordRec word;
    doc.GetWordAt(At(0, 0), word);
    EXPECT_EQ(word.Length, 0);
    TDocPosRec pos;
    doc.FindNextWordStart(At(0, 0), pos);
    EXPECT_EQ(pos.CharIndex, 0);
    doc.FindPrevWordStart(At(0, 3), pos);
    EXPECT_EQ(pos.CharIndex, 0);
    EXPECT_TRUE(doc.IsSentenceStart(At(0, 0)));
    TDocRangeRec range;
    doc.GetSentenceRange(At(0, 0), range);
    EXPECT_TRUE(IsDocRangeEmpty(range));
    std::wstring text;
    doc.GetTextW(TWordRec{At(0, 0), 5}, 0, text);
    EXPECT_TRUE(text.empty());
    doc.UpdateTypingFormat(At(0, 0), false);
    EXPECT_EQ(doc.TypingFormat[cpSize], DefaultCharFormat[cpSize]);
}
