// The RTF reader's core and control words: groups and destinations, toggles, Unicode fallbacks, tab stops,
// shading, and input that must neither crash nor hang.
#include <gtest/gtest.h>

#include <string>

#include "RtfReaderSupport.h"
#include "document/formatting/FormatOps.h"
#include "document/lists/AutoList.h"
#include "document/formatting/BorderSet.h"
#include "document/formatting/TabTable.h"

using namespace rtftest;

namespace {

// The expected strings use MainText's notation: "|" for a paragraph end, and # with a number for a
// control character (\tab gives #9, \line gives #7). The space after a control word belongs to the
// word, so {\foo x} adds just "x". A backslash before a carriage return acts as \par, and text
// after the last paragraph end gets no closing "|".
TEST(RtfReader, StarredUnknownDestinationsDropTheirTextPlainGroupsKeepIt) {
    struct {
        const char* rtf;
        const char* text;
    } cases[] = {
        {"{\\rtf1 {\\*\\foo x}y\\par}", "y|"},
        {"{\\rtf1 {\\foo x}y\\par}", "xy|"},
        {"{\\rtf1 {\\*\\foo {nested {deeper}} x}y\\par}", "y|"},
        {"{\\rtf1 a{\\deleted gone}b\\par}", "ab|"},
        {"{\\rtf1 a\\\\b\\{c\\}\\par}", "a\\b{c}|"},
        {"{\\rtf1 a\\tab b\\line c\\par}", "a#9b#7c|"},
        {"{\\rtf1 a\\\rb}", "a|b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rtf);
        const TReadResult r = ReadRtfText(c.rtf);
        ASSERT_TRUE(r.Ok);
        EXPECT_EQ(c.text, MainText(*r.Doc));
    }
}

TEST(RtfReader, ABoldGroupEndsBoldAfterItsWord) {
    const TReadResult r = ReadRtfText("{\\rtf1 {\\b w} z\\par}");
    ASSERT_TRUE(r.Ok);
    // The literal is 19 characters long and the cut takes up to 20, so one more character after
    // <23=2> fails the comparison. Bold is property 2, and closing the group must write <2=0>
    // ahead of the space.
    EXPECT_EQ("<2=1>w<2=0> z" "<23=2>", Dump(*r.Doc->GetPar(0)).substr(0, 20));
}

TEST(RtfReader, UnicodeFallbacksAreSkippedByCount) {
    const TReadResult r = ReadRtfText("{\\rtf1 \\uc2\\u1234\\'aa\\'bb x\\par}");
    ASSERT_TRUE(r.Ok);
    const std::string text = MainText(*r.Doc);
    EXPECT_EQ(std::string::npos, text.find('\xaa'));
    EXPECT_EQ(std::string::npos, text.find('\xbb'));
    EXPECT_NE(std::string::npos, text.find(" x|"));
    // An em dash with its "?" fallback; a negative parameter is the code unit modulo 65536.
    const TReadResult dash = ReadRtfText("{\\rtf1 a\\u8212?b\\par}");
    EXPECT_EQ("a#13b|", MainText(*dash.Doc));
}

// A "}" inside the fallback ends the skip and still closes its group.
TEST(RtfReader, ABraceEndsAFallbackAndClosesItsGroup) {
    // The skip may run to five characters, but the group holds two, "ab", before its brace. A skip
    // that went on past the brace would eat "cd" and leave bold on.
    const TReadResult r = ReadRtfText("{\\rtf1 {\\b\\uc5\\u1234 ab}cd\\par}");
    ASSERT_TRUE(r.Ok);
    const std::string dump = Dump(*r.Doc->GetPar(0));
    EXPECT_NE(std::string::npos, dump.find("<2=0>cd")) << dump;
}

TEST(RtfReader, TabStopsTakeTheirKindAndLeaderOnce) {
    const TReadResult r = ReadRtfText("{\\rtf1 \\tqr\\tldot\\tx5000\\tx6000 a\\par}");
    ASSERT_TRUE(r.Ok);
    const TTabTable* table = TabManager().GetTable(r.Doc->GetPar(0)->Format.TabTable);
    ASSERT_NE(nullptr, table);
    ASSERT_EQ(2, table->Count());
    // \tqr and \tldot wait for the next \tx and are used up by it: 5000 becomes a right stop with
    // leader 1, while 6000 falls back to left with no leader.
    const TTabStop first = UnpackTabStop(table->IntAt(0)), second = UnpackTabStop(table->IntAt(1));
    EXPECT_EQ(5000, first.position);
    EXPECT_EQ(tkRight, first.kind);
    EXPECT_EQ(1, first.leader);
    EXPECT_EQ(6000, second.position);
    EXPECT_EQ(tkLeft, second.kind);
    EXPECT_EQ(0, second.leader);
}

TEST(RtfReader, ShadingBlocksTheBackgroundUntilPard) {
    // The empty first entry of the colour table is index 0, so \cbpat3 names the last of the three
    // colours. \pard clears the shading, after which the same word is taken.
    const TReadResult r = ReadRtfText(
        "{\\rtf1{\\colortbl;\\red1\\green0\\blue0;\\red2\\green0\\blue0;\\red3\\green0\\blue0;}"
        "\\shading2000\\cbpat3 a\\par\\pard\\cbpat3 b\\par}");
    ASSERT_TRUE(r.Ok);
    EXPECT_NE(3, r.Doc->GetPar(0)->Format.BackColor);
    EXPECT_EQ(3, r.Doc->GetPar(1)->Format.BackColor);
}

TEST(RtfReader, CharacterAndParagraphWords) {
    const TReadResult r = ReadRtfText(
        "{\\rtf1 \\fs1\\fs2001\\fs24\\dn5 a\\up-5 b\\expnd-2 c\\striked d\\par"
        "\\li70000\\ri-70000\\sl0\\outlinelevel12\\ilvl12 e\\par}");
    ASSERT_TRUE(r.Ok);
    const TPar& par = *r.Doc->GetPar(0);
    TCharFormatRec a, b, c, d;
    par.GetFormatOfChar(0, a);
    par.GetFormatOfChar(1, b);
    par.GetFormatOfChar(2, c);
    par.GetFormatOfChar(3, d);
    EXPECT_EQ(24, a[cpSize]);
    EXPECT_EQ(-2, a[cpOffset]);
    EXPECT_EQ(-2, b[cpOffset]);
    // \expnd counts quarter points and the model twentieths, five to a quarter, so -2 becomes -10.
    EXPECT_EQ(-10, c[cpSpacing]);
    EXPECT_EQ(0, d[cpDoubleStrike]);
    const TParFormatRec& f = r.Doc->GetPar(1)->Format;
    EXPECT_EQ(31680, f.LeftIndent);  // clamped, not wrapped
    EXPECT_EQ(-31680, f.RightIndent);
    // \sl0 asks for automatic spacing, stored as 240. Levels that are too high are pulled back to
    // the last one: outline level 12 to 9, list level 12 to 8.
    EXPECT_EQ(240, f.LineSpacing);
    EXPECT_EQ(9, f.OutlineLevel);
    EXPECT_EQ(8, f.ListLevel);
}

// Hostile input ends in a document or a clear failure: never a crash, a hang or an unbounded allocation.
TEST(RtfReader, HostileInputIsBounded) {
    // Groups nested 100000 deep could exhaust the stack of a reader that called itself once per
    // brace. The check looks at the leading "a", so the fate of the innermost text is left open.
    std::string deep = "{\\rtf1 a";
    deep += std::string(100000, '{') + "x" + std::string(100000, '}') + "b\\par}";
    const TReadResult nested = ReadRtfText(deep);
    EXPECT_TRUE(nested.Ok);
    EXPECT_EQ(0u, MainText(*nested.Doc).find('a'));

    // The five bytes after \bin5 and its space are raw data, so these braces open no groups.
    const TReadResult bin = ReadRtfText("{\\rtf1 a\\bin5 {{{{{b\\par}");
    EXPECT_EQ("ab|", MainText(*bin.Doc));
    const TReadResult hugeBin = ReadRtfText("{\\rtf1 a\\bin4294967295 xyz}");
    EXPECT_EQ("a", MainText(*hugeBin.Doc).substr(0, 1));
    const TReadResult hugeUc = ReadRtfText("{\\rtf1 {\\uc2147483647\\u1234 abc} def\\par}");
    EXPECT_NE(std::string::npos, MainText(*hugeUc.Doc).find("def|"));
    // The input stops after 31 hex digits, so the last byte is half there and two groups are still
    // open.
    const TReadResult pict = ReadRtfText("{\\rtf1 a{\\pict\\pngblip 89504e470d0a1a0a0000000d4948445");
    EXPECT_EQ(0u, MainText(*pict.Doc).find('a'));
    const TReadResult broken = ReadRtfText("{\\rtf1 a{\\pict\\pngblip 89504e47zz0d0a}b\\par}");
    EXPECT_EQ("ab|", MainText(*broken.Doc));
    const TReadResult cut = ReadRtfText("{\\rtf1 a\\");
    EXPECT_TRUE(cut.Ok);
    // The word is longer than one 64 KB fill, and its 20-digit number does not fit a signed 64-bit
    // integer. Being unknown, it must vanish together with the number and the space that ends it.
    const TReadResult word = ReadRtfText("{\\rtf1 a\\" + std::string(70000, 'q') + "12345678901234567890 b\\par}", true);
    EXPECT_EQ("ab|", MainText(*word.Doc));
}

// A file read in 64 KB fills gives what memory gives, with words cut at every fill boundary.
TEST(RtfReader, FileFillsCutNothing) {
    // One pass of the loop adds 42 bytes after the 7-byte opening, so the cuts move through the
    // pattern: with fills of 65536 bytes they fall inside \b0, then inside \li-1440, then between
    // \par and its space.
    std::string rtf = "{\\rtf1 ";
    while (rtf.size() < 200000) rtf += "\\b word\\b0 \\'e9\\u8212?\\li-1440 {\\i x}\\par ";
    rtf += "}";
    const TReadResult a = ReadRtfText(rtf), b = ReadRtfText(rtf, true);
    ASSERT_TRUE(a.Ok);
    ASSERT_TRUE(b.Ok);
    ASSERT_EQ(a.Doc->GetParCount(), b.Doc->GetParCount());
    EXPECT_EQ(MainText(*a.Doc), MainText(*b.Doc));
    for (int32_t i = 0; i < a.Doc->GetParCount(); ++i) ASSERT_EQ(Dump(*a.Doc->GetPar(i)), Dump(*b.Doc->GetPar(i))) << i;
}

}  // namespace

namespace {

TEST(RtfReader, AlternativesCharacterSetsAndBreaks) {
    // \page gives #8 in plain text but #7, the number of \line, inside a table row, where \cell
    // and \row give #4 and #5. In the escapes case \'96 is the en dash, held as #14, \'5c is a
    // literal backslash and \'0d leaves nothing.
    struct {
        const char* rtf;
        const char* text;
    } cases[] = {
        {"{\\rtf1 {\\upr{\\'e9}{\\*\\ud{\\u233?}}}x\\par}", "\xe9x|"},        // only the Unicode form
        {"{\\rtf1\\mac \\'8e\\par}", "\xe9|"},                                // Mac bytes become ANSI
        {"{\\rtf1 a\\page b\\column c\\par}", "a#8b#6c|"},
        {"{\\rtf1 \\trowd\\cellx1000\\intbl a\\page b\\cell\\row\\pard\\par}", "a#7b#4#5|"},  // breaks in tables
        {"{\\rtf1 {\\field{\\*\\fldinst {\\b PAGE\\par}}{\\fldrslt 7}}\\par}", "7|"},  // \par in an instruction
        {"{\\rtf1 \\'96\\'5c\\'0d\\'zz\\par}", "#14\\zz|"},  // a broken escape is passed over
        {"{\\rtf1 \\u-3913?\\par}", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rtf);
        const TReadResult r = ReadRtfText(c.rtf);
        ASSERT_TRUE(r.Ok);
        // With a null text the case just has to load: -3913 stands for 65536 - 3913 = 61623, a
        // private-use character.
        if (c.text) {
            EXPECT_EQ(c.text, MainText(*r.Doc));
        }
    }
}

// A symbol word inside a group read as a string (a label's text, a title) goes into that string, not into the
// paragraph: AbiWord's "{\pntxtb\bullet}" beside its list paragraphs read "\x95Disc" with a bullet label before it.
TEST(RtfReader, SymbolWordsInStringGroupsStayOutOfTheText) {
    // One bullet list with its override \ls1. The second case puts this list and an old-style \pn
    // group on the same paragraph, so a stray bullet could come from the \listtext label or from
    // \pntxtb.
    const char* const kLists = "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23\\levelstartat1"
                               "{\\leveltext\\'01\\u8226 ?;}{\\levelnumbers;}\\fi-360\\li720}\\listid1}}"
                               "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}";
    const struct {
        const char* name;
        std::string rtf;
        const char* text;
    } cases[] = {
        {"old-style bullet", "{\\rtf1 {\\*\\pn\\pnlvlblt\\pnf0{\\pntxtb\\bullet}}\\fi-360\\li720 Disc\\par}", "Disc|"},
        {"label text and old-style bullet beside a list",
         std::string("{\\rtf1{\\fonttbl{\\f0 Times New Roman;}{\\f1 Symbol;}}") + kLists +
             "\\pard Before\\par{\\listtext\\pard\\plain\\f1 \\bullet\\tab}\\pard\\plain\\ls1\\ilvl0\\fi-360\\li720"
             "{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\bullet}}Disc\\par\\pard Plain\\par}",
         "Before|Disc|Plain|"},
        {"quotes and dashes in the title",
         "{\\rtf1{\\info{\\title \\lquote A\\rquote\\emdash\\ldblquote B\\rdblquote\\endash}}body\\par}", "body|"},
    };
    for (const auto& c : cases) {
        const TReadResult r = ReadRtfText(c.rtf);
        ASSERT_TRUE(r.Ok) << c.name;
        EXPECT_EQ(c.text, MainText(*r.Doc)) << c.name;
    }
    // From here on the cases are picked by position, so a case inserted or moved above shifts
    // these checks.
    const TReadResult titled = ReadRtfText(cases[2].rtf);
    EXPECT_EQ(L"\u2018A\u2019\u2014\u201CB\u201D\u2013", titled.Doc->DocProps.Title);
    const TReadResult pn = ReadRtfText(cases[0].rtf);
    ASSERT_EQ(1, pn.Doc->AutoLists.Count());
    EXPECT_EQ(23, static_cast<TAutoList*>(pn.Doc->AutoLists[0])->Levels[0].NumberFormat);
}

TEST(RtfReader, OldStyleNumberingMakesASimpleList) {
    const TReadResult r = ReadRtfText("{\\rtf1 {\\*\\pn\\pnlvlblt\\pnf0{\\pntxtb \\'b7}}\\fi-360\\li720 a\\par}");
    ASSERT_TRUE(r.Ok);
    ASSERT_EQ(1, r.Doc->AutoLists.Count());
    const auto* list = static_cast<TAutoList*>(r.Doc->AutoLists[0]);
    EXPECT_EQ(1, list->Simple);
    EXPECT_EQ(L"\u00b7", list->Levels[0].LevelText);
    EXPECT_EQ(23, list->Levels[0].NumberFormat);
}

}  // namespace

namespace {

// Before any \pard or \plain the pattern colours are automatic, so shading colours are taken.
TEST(RtfReader, ShadingColoursBeforeAnyResetAreTaken) {
    const TReadResult r = ReadRtfText("{\\rtf1{\\colortbl;\\red1\\green0\\blue0;\\red2\\green0\\blue0;}\\cbpat2\\chcbpat1 a\\par}");
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(2, r.Doc->GetPar(0)->Format.BackColor);
    TCharFormatRec f;
    r.Doc->GetPar(0)->GetFormatOfChar(0, f);
    EXPECT_EQ(1, f[cpHighlight]);
}

}  // namespace

namespace {

TEST(RtfReader, ParagraphAndDocumentEdgeCases) {
    const TReadResult r = ReadRtfText(
        "{\\rtf1\\deftab0\\viewzk1\\viewzk7\\hyphauto0 \\sl-300\\slmult1\\jclisttab\\tx360\\hyphpar0"
        "\\brdrb\\brdrs\\brdrw10\\brdrw40 a\\par\\pard\\sl1000\\sbauto1\\hyphpar b\\par}");
    ASSERT_TRUE(r.Ok);
    const TDoc& d = *r.Doc;
    EXPECT_EQ(720, d.DefaultTab);
    EXPECT_EQ(3, d.ZoomMode);
    EXPECT_EQ(0, d.Hyphenation.AutoHyphenate);
    const TParFormatRec& a = d.GetPar(0)->Format;
    EXPECT_EQ(-300, a.LineSpacing);
    EXPECT_EQ(0, a.LineSpacingMultiple);  // exact spacing stays exact
    // \hyphpar is stored inverted: \hyphpar0 sets NoHyphenation, and the plain \hyphpar of the
    // second paragraph clears it.
    EXPECT_EQ(1, a.NoHyphenation);
    const TTabTable* tabs = TabManager().GetTable(a.TabTable);
    EXPECT_TRUE(!tabs || tabs->Count() == 0);  // \jclisttab\tx adds no stop
    const TBorderSetRec* borders = BorderSetTable().Get(a.BorderSet);
    ASSERT_NE(nullptr, borders);
    EXPECT_EQ(10, borders->Borders[bdBottom].Width);  // the second \brdrw needs a new side word
    EXPECT_EQ(1, borders->Borders[bdBottom].Style);
    const TParFormatRec& b = d.GetPar(1)->Format;
    // RTF treats \sl1000 as automatic spacing, so it reads as 240 and not as a height of 1000. The
    // -20 in SpaceBefore is the mark that \sbauto1 leaves.
    EXPECT_EQ(240, b.LineSpacing);
    EXPECT_EQ(-20, b.SpaceBefore);
    EXPECT_EQ(0, b.NoHyphenation);
}

}  // namespace
