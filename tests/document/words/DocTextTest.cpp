// The text of words and ranges: narrow text, UTF-16 text with its flags, ranges over paragraphs, paragraph text.
#include <gtest/gtest.h>

#include <string>

#include "document/TextDocSupport.h"
#include "document/words/Words.h"
#include "document/fonts/FontQueries.h"

using doctest::At;
using doctest::DocOf;
using doctest::TextOf;

namespace {

std::wstring TextW(TDoc& doc, int32_t par, int32_t first, int32_t length, uint32_t flags) {
    std::wstring text;
    doc.GetTextW(TWordRec{At(par, first), length}, flags, text);
    return text;
}

// The whole of paragraph 0.
std::wstring WholeW(const std::string& notation, uint32_t flags) {
    auto doc = DocOf({notation});
    return TextW(*doc, 0, 0, doc->GetPar(0)->GetCharCount(), flags);
}

}  // namespace

TEST(DocText, NarrowTextMapsSpecialCharacters) {
    auto doc = DocOf({"a{9}{11}{12}{13}{14}{15}{16}{18}{7}{U+263A}b{2}"});
    EXPECT_EQ(TextOf(*doc, TWordRec{At(0, 0), 99}), "a  -\x97\x96  b");
    EXPECT_EQ(TextOf(*doc, TWordRec{At(0, 1), 0}), "");
    EXPECT_EQ(TextOf(*doc, TWordRec{At(3, 0), 2}), "");  // no such paragraph
}

TEST(DocText, WideTextOfSpecialCharactersByFlags) {
    struct Case {
        const char* text;
        uint32_t flags;
        const wchar_t* expected;
    } cases[] = {
        {"a{9}b", 0, L"a\tb"},
        {"a{9}b", tfDisplayNames, L"a<tab character>b"},
        {"a{9}b", tfFindPattern, L"a^tb"},
        {"a{9}b", tfPlain, L"a b"},
        {"a{9}b", tfPlain | tfDisplayNames, L"a<tab character>b"},  // the display name comes first
        {"a^b", tfFindPattern, L"a^^b"},
        {"a^b", 0, L"a^b"},
        {"ab{2}", 0, L"ab\r\n"},
        {"ab{2}", tfPlain, L"ab "},
        {"ab{2}", tfPlain | tfDisplayNames, L"ab"},
        {"{2}", tfPlain | tfDisplayNames, L"<paragraph end mark>"},
        {"ab{2}", tfFindPattern, L"ab^p"},
        {"a{7}b", 0, L"a\r\nb"},
        {"a{7}b", tfDisplayNames, L"a<line break>b"},
        {"a{6}b", tfFindPattern, L"a^nb"},
        {"a{8}b", 0, L"a\fb"},
        {"a{8}b", tfFindPattern | tfDisplayNames, L"a<page break>b"},
        {"a{11}b", 0, L"a b"},
        {"a{11}b", tfKeepNoBreakSpaces, L"a\x00A0" L"b"},
        {"a{12}b", tfFindPattern, L"a-b"},
        {"a{13}b{14}c", 0, L"a\x2014" L"b\x2013" L"c"},
        {"a{13}b", tfFindPattern, L"a^+b"},  // "^e" would read back as an endnote mark
        {"a{14}b", tfFindPattern, L"a^=b"},
        {"a{18}{19}{20}b", 0, L"a\x2002\x2003\x2005" L"b"},
        {"a{18}{19}{20}b", tfPlain, L"a   b"},
        {"a{15}{16}b", 0, L"ab"},
        {"a{obj:1}b", 0, L"a b"},
        {"a{obj:1}b", tfDisplayNames, L"a<picture>b"},
        {"a{obj:1}b", tfFindPattern, L"a^gb"},
        {"a{sect:1}", 0, L"a\r\n"},
        {"a{sect:1}", tfDisplayNames, L"a<section break>"},
        {"a{U+263A}<3=1>b", 0, L"a\x263A" L"b"},
    };
    for (const Case& c : cases) EXPECT_EQ(WholeW(c.text, c.flags), c.expected) << c.text << " flags " << c.flags;
}

TEST(DocText, WideTextInEachRunsCodePage) {
    TFontServices q;
    q.charset = [](int32_t font) -> uint8_t { return font == 5 ? 161 : font == 7 ? kSymbolCharset : 0; };
    const TFontServices old = Install<TFontServices>(q);
    auto doc = DocOf({"\xE1<0=5>\xE1<0=7>\xE1<0=5>\xE1{2}"});
    EXPECT_EQ(TextW(*doc, 0, 0, 4, 0), L"\x00E1\x03B1\x00E1\x03B1");
    // The first font is that of the stretch's first character.
    EXPECT_EQ(TextW(*doc, 0, 1, 1, 0), L"\x03B1");
    EXPECT_EQ(TextW(*doc, 0, 3, 2, 0), L"\x03B1\r\n");
    Install<TFontServices>(old);
}

TEST(DocText, CellsAsTabSeparatedText) {
    auto doc = DocOf({"a{cell}", "b{cell}", "{row:1}", "after{2}"});
    for (int32_t i = 0; i < 3; ++i) doc->GetPar(i)->Format.InTable = 1;
    TDocRangeRec all;
    SetDocRange(0, 0, 3, 5, all);
    std::wstring text;
    doc->GetRangeTextW(all, 0, text);
    EXPECT_EQ(text, L"a\r\nb\r\n\r\nafter");
    doc->SetStateFlag(sfCellsAsTabs, true);
    doc->GetRangeTextW(all, 0, text);
    EXPECT_EQ(text, L"a\tb\r\nafter");
    doc->GetRangeTextW(all, tfPlain, text);
    EXPECT_EQ(text, L"a b  after");
}

TEST(DocText, RangesOverParagraphs) {
    auto doc = DocOf({"one{2}", "two{2}", "three{2}"});
    struct Case {
        int32_t sp, sc, ep, ec;
        const wchar_t* wide;  // GetRangeTextW
        const char* inPar;    // GetRangeTextInPar
    } cases[] = {
        {0, 1, 0, 3, L"ne", "ne"},
        {0, 1, 2, 2, L"ne\r\ntwo\r\nth", "ne"},
        {0, 0, 1, 0, L"one\r\n", "one"},
        {0, 0, 0, 4, L"one\r\n", "one"},        // the mark is not taken in the paragraph's part
        {1, 3, 1, 3, L"", ""},
        {2, 0, 7, 9, L"three\r\n", "three"},   // an end past the document is clamped
    };
    for (const Case& c : cases) {
        TDocRangeRec range;
        SetDocRange(c.sp, c.sc, c.ep, c.ec, range);
        std::wstring wide;
        doc->GetRangeTextW(range, 0, wide);
        EXPECT_EQ(wide, c.wide) << c.sp << ":" << c.sc << "-" << c.ep << ":" << c.ec;
        EXPECT_EQ(TextOf(*doc, range), c.inPar) << c.sp << ":" << c.sc << "-" << c.ep << ":" << c.ec;
        std::wstring inParW;
        doc->GetRangeTextInParW(range, tfPlain, inParW);
        EXPECT_EQ(inParW.size(), std::string(c.inPar).size());
    }
}

TEST(DocText, ParagraphText) {
    TFontServices q;
    q.charset = [](int32_t font) -> uint8_t { return font == 7 ? kSymbolCharset : 0; };
    const TFontServices old = Install<TFontServices>(q);
    struct Case {
        const char* text;
        const wchar_t* expected;
    } cases[] = {
        {"  Plain text  {2}", L"Plain text"},
        {"a{13}b{14}c{12}d{9}e{2}", L"a-b-c-d e"},
        {"<0=7>xy<0=0>z{U+263A}{2}", L"z\x263A"},       // symbol-font text gives spaces, trimmed here
        {"<10=1>caps<10=0>{2}", L"CAPS"},
        {"<9=1>small <9=0>and not{2}", L"small and not"},  // mixed small capitals do not upper-case
        {"{2}", L""},
    };
    Install<TFontServices>(old);
    for (const Case& c : cases) {
        auto doc = DocOf({c.text});
        const TFontServices saved = Install<TFontServices>(q);
        std::wstring text;
        doc->GetParTextW(0, text);
        Install<TFontServices>(saved);
        EXPECT_EQ(text, c.expected) << c.text;
    }
}
