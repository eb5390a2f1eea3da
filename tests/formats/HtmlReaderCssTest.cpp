// The clipboard HTML reader's CSS: values, shorthands, selectors, the cascade on the declaration stack and the
// paragraph and cell formats it computes.
#include <gtest/gtest.h>

#include "HtmlReaderSupport.h"
#include "document/formatting/FormatOps.h"
#include "document/tables/TableRow.h"
#include "document/fonts/FontManager.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"

using namespace htmltest;

namespace {

// Automatic colour written as the signed value that int32_t format slots hold. The top byte lies
// outside the three colour bytes, so a parsed colour such as black, which is 0, cannot be mistaken
// for it.
constexpr int32_t kAuto = static_cast<int32_t>(0xFF000000u);

// Font slots hold a number, so tests turn it into a face name before comparing. That keeps the
// expectations independent of the number a font happens to get.
std::string FaceOf(int32_t font) {
    return FontManager().GetFontEntryName(font);
}

// The format of the first character of the first paragraph that starts with the text.
TCharFormatRec FormatOfText(TDoc& doc, const std::wstring& text) {
    const int p = ParStarting(doc, text);
    EXPECT_GE(p, 0) << WideToUtf8(text);
    return p >= 0 ? FormatOf(doc, p, 0) : TCharFormatRec{};
}

// The format of the character at the first place the text occurs in paragraph par.
TCharFormatRec FormatAtText(TDoc& doc, int par, const std::wstring& text) {
    std::wstring t;
    doc.GetParTextW(par, t);
    const size_t at = t.find(text);
    EXPECT_NE(at, std::wstring::npos) << WideToUtf8(text);
    return FormatOf(doc, par, at == std::wstring::npos ? 0 : static_cast<int>(at));
}

}  // namespace

TEST(HtmlReaderCss, Colors) {
    const struct {
        const wchar_t* text;
        bool ok;
        // Red sits in the low byte and blue in the high one, so #123456 is expected as 0x563412.
        // In rgb(100%,0%,50%) the half channel is 127.5 of 255 and is expected rounded up to 0x80.
        uint32_t color;
    } cases[] = {
        {L"#ff0000", true, 0x0000FF},
        {L"#123456", true, 0x563412},
        {L"#fff", true, 0xFFFFFF},  // the short form is "#ffffff"
        {L"#f0a", true, 0xAA00FF},
        {L"#ff00", false, 0},
        {L"#gggggg", false, 0},
        {L"rgb(100%,0%,50%)", true, 0x8000FF},
        {L"rgb( 1, 2 , 3 )", true, 0x030201},
        {L"rgb(1,2)", false, 0},
        {L"rgb(1,2,3,4)", false, 0},
        {L"rgb(256,0,0)", false, 0},
        {L"rgb(101%,0%,0%)", false, 0},
        {L"rgb(a,b,c)", false, 0},
        {L"red", true, 0x0000FF},
        {L"aliceblue", true, 0xFFF8F0},
        {L"yellowgreen", true, 0x32CD9A},
        {L"darkgoldenrod", true, 0x0B86B8},
        {L"grey", true, 0x808080},
        {L"gray", true, 0x808080},
        {L"cyan", true, 0xFFFF00},
        {L"Red", false, 0},  // callers lower-case first
        {L"notacolor", false, 0},
    };
    for (const auto& c : cases) {
        // The marker value shows whether a rejected text leaves the output alone. A parser that
        // cleared or half filled the colour before failing would be caught by the second check
        // below.
        uint32_t color = 0x12345678;
        EXPECT_EQ(HtmlParseColor(c.text, color), c.ok) << WideToUtf8(c.text);
        EXPECT_EQ(color, c.ok ? c.color : 0x12345678u) << WideToUtf8(c.text);
    }
}

// Lengths come out in twips. A pixel is 1440 / 96 = 15 twips, so 10px gives 150, and a bare number
// is read as pixels.
TEST(HtmlReaderCss, Lengths) {
    TTree t("");
    // This size, in half-points, is what rem refers to: 24 half-points are 12pt, so 1rem is 240
    // twips.
    t.State.BaseFormat[cpSize] = 24;
    const struct {
        const wchar_t* text;
        bool valid;
        uint8_t unit;
        // A valid length may still be kUndefined here: 50% and 3ex are recognised but cannot be
        // turned into twips by this call. The oversized pixel value is expected to stop at
        // 100000000 instead of overflowing int32_t.
        int32_t twips;
    } cases[] = {
        {L"10px", true, cuPx, 150},    {L"10", true, cuPx, 150},       {L"1in", true, cuIn, 1440},
        {L"2.54cm", true, cuCm, 1440}, {L"25.4mm", true, cuMm, 1440}, {L"1pc", true, cuPc, 240},
        {L"12pt", true, cuPt, 240},    {L"2em", true, cuEm, 480},      {L"1rem", true, cuRem, 240},
        {L".5in", true, cuIn, 720},    {L"-.5in", true, cuIn, -720},   {L"50%", true, cuPercent, kUndefined},
        {L"3ex", true, cuOther, kUndefined}, {L"1.2.3px", false, cuPx, kUndefined},
        {L"px", false, cuPx, kUndefined},    {L"99999999999999999999px", true, cuPx, 100000000},
    };
    for (const auto& c : cases) {
        // The last argument is the font size in half-points that em refers to: 2em of 24 is 48
        // half-points, or 480 twips.
        const TCssLength l = HtmlParseLengthIn(t.State, c.text, 24);
        EXPECT_EQ(l.Valid, c.valid) << WideToUtf8(c.text);
        EXPECT_EQ(l.Unit, c.unit) << WideToUtf8(c.text);
        EXPECT_EQ(l.Twips, c.twips) << WideToUtf8(c.text);
    }
}

TEST(HtmlReaderCss, Words) {
    // Blanks separate words except inside quotes or parentheses. Quotes around text are removed,
    // but an empty pair stays as two quote characters, so an empty string still yields a word of
    // its own.
    const auto words = HtmlSplitCssWords(L"a  \"b c\" rgb(1, 2, 3) 'd e' \"\" x");
    const std::vector<std::wstring> want = {L"a", L"b c", L"rgb(1, 2, 3)", L"d e", L"\"\"", L"x"};
    EXPECT_EQ(words, want);
}

TEST(HtmlReaderCss, FontShorthand) {
    auto r = ReadBody("<p style=\"font: italic bold 12pt/1.5 monospace\">x</p>");
    ASSERT_TRUE(r.Ok);
    const TCharFormatRec f = FormatOf(*r.Doc, 0, 0);
    EXPECT_EQ(f[cpItalic], 1);
    EXPECT_EQ(f[cpBold], 1);
    EXPECT_EQ(f[cpSize], 24);
    EXPECT_EQ(FaceOf(f[cpFont]), "Courier New");
    // The factor 1.5 is stored as 1.5 * 240 = 360 with the multiple flag set. An exact 18pt height
    // stores the same 360 with the flag at 0, so both fields have to be checked to tell the two
    // apart.
    EXPECT_EQ(r.Doc->GetPar(0)->Format.LineSpacing, 360);
    EXPECT_EQ(r.Doc->GetPar(0)->Format.LineSpacingMultiple, 1);
}

// Sizes are in half-points and start from 24 when nothing is set, so 150% gives 36 and 2em gives
// 48. The extremes are clamped: 0.1pt becomes 2 and 5000pt becomes 2000. In text-decoration the
// order of words matters: a style or colour counts after the word underline, while "dotted red
// underline" leaves a plain underline in automatic colour. A none that follows inherit does not
// clear the underline.
TEST(HtmlReaderCss, CharacterProperties) {
    const struct {
        const char* style;
        int prop;
        // The value -2 is this table's own mark: the font is then compared by face name with
        // Courier New, not by number.
        int32_t value;
    } cases[] = {
        {"font-size:small", cpSize, 24},
        {"font-size:small;font-size:larger", cpSize, 27},
        {"font-size:xx-small;font-size:smaller", cpSize, 11},  // 75 % of 15, truncated
        {"font-size:xx-large;font-size:larger", cpSize, 95},
        {"font-size:large;font-size:smaller", cpSize, 27},
        {"font-size:150%", cpSize, 36},
        {"font-size:2em", cpSize, 48},
        {"font-size:10px", cpSize, 15},
        {"font-size:3cm", cpSize, 24},  // units without a size rule change nothing
        {"font-size:0.1pt", cpSize, 2},
        {"font-size:5000pt", cpSize, 2000},
        {"font-weight:600", cpBold, 0},
        {"font-weight:700", cpBold, 1},
        {"font-weight:bolder", cpBold, 1},
        {"font-style:oblique", cpItalic, 1},
        {"font-variant:small-caps", cpSmallCaps, 1},
        {"text-transform:uppercase", cpAllCaps, 1},
        {"text-decoration:line-through", cpStrike, 1},
        {"text-decoration:underline dotted red", cpUnderline, 4},
        {"text-decoration:underline dotted red", cpUnderlineColor, 0x0000FF},
        {"text-decoration:dotted red underline", cpUnderline, 1},
        {"text-decoration:dotted red underline", cpUnderlineColor, kAuto},
        {"text-decoration:underline;text-decoration-style:wavy", cpUnderline, 11},
        {"text-decoration:underline;text-decoration:none", cpUnderline, 0},
        {"text-decoration:underline;text-decoration:inherit none", cpUnderline, 1},
        {"color:#ffffff", cpColor, kAuto},  // white without a background shows as automatic
        {"color:#fff;background:black", cpColor, 0xFFFFFF},
        {"color:rgb(100%,0%,50%)", cpColor, 0x8000FF},
        {"color:RED", cpColor, 0x0000FF},
        {"background:url(x.png) yellow blue", cpHighlight, 0x00FFFF},  // the first colour word wins
        {"background-color:#00ff00", cpHighlight, 0x00FF00},
        {"font-family:'Courier New', serif", cpFont, -2},
        {"font-family:Georgia, monospace", cpFont, -2},
        {"font-family:&quot;Courier New&quot;,Courier", cpFont, -2},
    };
    for (const auto& c : cases) {
        // The declarations sit inside a double-quoted attribute, so a case that needs double
        // quotes has to write them as &quot;. Each case reads a new document, so no format carries
        // over from the case before.
        auto r = ReadBody(std::string("<p><span style=\"") + c.style + "\">x</span></p>");
        ASSERT_TRUE(r.Ok) << c.style;
        const TCharFormatRec f = FormatOf(*r.Doc, 0, 0);
        if (c.value == -2) EXPECT_EQ(FaceOf(f[c.prop]), "Courier New") << c.style;
        else EXPECT_EQ(f[c.prop], c.value) << c.style;
    }
}

TEST(HtmlReaderCss, ParagraphProperties) {
    const struct {
        const char* html;
        // The member pointer lets one loop check different fields of the paragraph format. It fits
        // int16_t fields only; a field of another type would need its own check.
        int16_t TParFormatRec::*field;
        // Values are twips, except for the multiple flag. Margin and padding of a side add up, so
        // 3px and 5px below give 45 + 75 = 120. The 10% indent of 1224 corresponds to a reference
        // width of 12240 twips, or 8.5 inches. A negative line height is ignored and leaves the
        // single spacing of 240.
        int32_t value;
    } cases[] = {
        {"<p style=\"margin:10px 20px\">x</p>", &TParFormatRec::SpaceBefore, 150},
        {"<p style=\"margin:10px 20px\">x</p>", &TParFormatRec::SpaceAfter, 150},
        {"<p style=\"margin:10px 20px\">x</p>", &TParFormatRec::LeftIndent, 300},
        {"<p style=\"margin:1px 2px 3px 4px;padding-bottom:5px\">x</p>", &TParFormatRec::SpaceAfter, 45 + 75},
        {"<p style=\"margin:1px 2px 3px 4px\">x</p>", &TParFormatRec::LeftIndent, 60},
        {"<div style=\"margin:-10px 5%\">x</div>", &TParFormatRec::SpaceBefore, 0},
        {"<p style=\"margin:-10px 5%\">x</p>", &TParFormatRec::SpaceBefore, 240},  // skipped: the p's own stays
        {"<p>x</p>", &TParFormatRec::SpaceBefore, 240},
        // A side's own form sets that side only.
        {"<p style=\"margin-left:20px\">x</p>", &TParFormatRec::SpaceBefore, 240},
        {"<p style=\"margin-left:20px\">x</p>", &TParFormatRec::LeftIndent, 300},
        {"<p style=\"margin-top:2px\">x</p>", &TParFormatRec::SpaceAfter, 240},
        {"<p style=\"text-indent:1in\">x</p>", &TParFormatRec::FirstIndent, 1440},
        {"<p style=\"text-indent:10%\">x</p>", &TParFormatRec::FirstIndent, 1224},
        {"<p style=\"line-height:200%\">x</p>", &TParFormatRec::LineSpacing, 480},
        {"<p style=\"line-height:normal\">x</p>", &TParFormatRec::LineSpacing, 240},
        {"<p style=\"line-height:18pt\">x</p>", &TParFormatRec::LineSpacing, 360},
        {"<p style=\"line-height:18pt\">x</p>", &TParFormatRec::LineSpacingMultiple, 0},
        {"<p style=\"line-height:-1\">x</p>", &TParFormatRec::LineSpacing, 240},
    };
    for (const auto& c : cases) {
        auto r = ReadBody(c.html);
        ASSERT_TRUE(r.Ok) << c.html;
        EXPECT_EQ(r.Doc->GetPar(0)->Format.*c.field, c.value) << c.html;
    }
    // The align attribute and the text-align property must end in the same field: 1 is centred, 2
    // is right and 3 is justified.
    auto r = ReadBody("<p align=center>c</p><p style=\"text-align:justify\">j</p><div align=right>r</div>");
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(r.Doc->GetPar(ParStarting(*r.Doc, L"c"))->Format.Alignment, 1);
    EXPECT_EQ(r.Doc->GetPar(ParStarting(*r.Doc, L"j"))->Format.Alignment, 3);
    EXPECT_EQ(r.Doc->GetPar(ParStarting(*r.Doc, L"r"))->Format.Alignment, 2);
}

TEST(HtmlReaderCss, InheritanceRunsDownTheStack) {
    // The letter c follows the closed span, so it shows whether the span's blue was taken off
    // again and the div's red restored. Blue reads as 0xFF0000 because red is the low byte.
    auto r = ReadBody("<div style=\"color:red\">a<span style=\"color:blue\">b</span>c</div>");
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(FormatAtText(*r.Doc, 0, L"a")[cpColor], 0x0000FF);
    EXPECT_EQ(FormatAtText(*r.Doc, 0, L"b")[cpColor], 0xFF0000);
    EXPECT_EQ(FormatAtText(*r.Doc, 0, L"c")[cpColor], 0x0000FF);
}

// Children start from their parent's result; what they show must be what the whole stack applied again gives.
TEST(HtmlReaderCss, NestedElementsShowTheWholeStack) {
    // One body is listed several times so that each row checks a single property at a single
    // place. Text after an end tag matters as much as text inside, since it shows that the
    // parent's result came back.
    const struct {
        const char* body;
        const wchar_t* text;
        int prop;
        // In the first body 20pt is 40 half-points and 150% of that is 60. For b, larger gives 133
        // % of 60, which is 79.8, truncated to 79; c is back at 60 and d at 40. In the last body
        // 2em of 20 is 40, and y must stay at 40: applying the span's 2em a second time for the
        // inner b would give 80.
        int32_t value;
    } cases[] = {
        {"<div style=\"font-size:20pt\"><span style=\"font-size:150%\">a<b style=\"font-size:larger\">b</b>c</span>d</div>",
         L"a", cpSize, 60},
        {"<div style=\"font-size:20pt\"><span style=\"font-size:150%\">a<b style=\"font-size:larger\">b</b>c</span>d</div>",
         L"b", cpSize, 79},
        {"<div style=\"font-size:20pt\"><span style=\"font-size:150%\">a<b style=\"font-size:larger\">b</b>c</span>d</div>",
         L"c", cpSize, 60},
        {"<div style=\"font-size:20pt\"><span style=\"font-size:150%\">a<b style=\"font-size:larger\">b</b>c</span>d</div>",
         L"d", cpSize, 40},
        {"<div style=\"font-size:20pt\"><span style=\"font-size:150%\">a<b style=\"font-size:larger\">b</b>c</span>d</div>",
         L"b", cpBold, 1},
        {"<div style=\"background:yellow;color:red\"><i>x<u style=\"color:blue\">y</u>z</i></div>", L"y", cpHighlight,
         0x00FFFF},
        {"<div style=\"background:yellow;color:red\"><i>x<u style=\"color:blue\">y</u>z</i></div>", L"y", cpColor,
         0xFF0000},
        {"<div style=\"background:yellow;color:red\"><i>x<u style=\"color:blue\">y</u>z</i></div>", L"z", cpColor,
         0x0000FF},
        {"<div style=\"background:yellow;color:red\"><i>x<u style=\"color:blue\">y</u>z</i></div>", L"z", cpItalic, 1},
        {"<div style=\"background:yellow;color:red\"><i>x<u style=\"color:blue\">y</u>z</i></div>", L"z", cpUnderline,
         0},
        {"<div style=\"font:italic 10pt serif\"><span style=\"font-size:2em\">x<b>y</b></span></div>", L"y", cpSize,
         40},
        {"<div style=\"font:italic 10pt serif\"><span style=\"font-size:2em\">x<b>y</b></span></div>", L"y", cpItalic,
         1},
    };
    for (const auto& c : cases) {
        auto r = ReadBody(c.body);
        ASSERT_TRUE(r.Ok) << c.body;
        EXPECT_EQ(FormatAtText(*r.Doc, 0, c.text)[c.prop], c.value) << c.body << " at " << WideToUtf8(c.text);
    }
    // A line height on the paragraph reaches its text again after a child's own.
    auto r = ReadBody("<p style=\"line-height:200%\">a<span style=\"line-height:300%\">b</span>c</p>");
    ASSERT_TRUE(r.Ok);
    // 200% of the single spacing 240 is 480. A result of 720 would mean that the span's 300%
    // outlived its end tag.
    EXPECT_EQ(r.Doc->GetPar(0)->Format.LineSpacing, 480);
}

TEST(HtmlReaderCss, StyleSheetSelectors) {
    // The sheet mixes a selector list, a class, an id, the universal selector, a descendant
    // selector and a tag with two classes. No element in the body matches span.a.b; it only has to
    // be read without disturbing the rules around it.
    const char* head =
        "<style>"
        "p.x, .x { font-weight: bold }"
        "div p { font-style: italic }"
        "#mark { color: #00ff00 }"
        "* { text-decoration: underline }"
        "em { font-style: normal }"
        "span.a.b { color: red }"
        "</style>";
    // The class X and the id MARK are upper case here and lower case in the sheet, and both must
    // still match. X is also the second of two classes, so the attribute has to be split into
    // words.
    auto r = ReadBody("<p class=\"y X\">one</p><div><p id=MARK>two</p></div><p><em>three</em></p>", head);
    ASSERT_TRUE(r.Ok);
    const TCharFormatRec one = FormatOfText(*r.Doc, L"one");
    EXPECT_EQ(one[cpBold], 1);
    EXPECT_EQ(one[cpUnderline], 1);
    const TCharFormatRec two = FormatOfText(*r.Doc, L"two");
    EXPECT_EQ(two[cpItalic], 0);  // a descendant selector never matches
    EXPECT_EQ(two[cpColor], 0x00FF00);
    EXPECT_EQ(two[cpBold], 0);
    EXPECT_EQ(FormatOfText(*r.Doc, L"three")[cpItalic], 0);  // the sheet's rule comes after the built-in one
}

TEST(HtmlReaderCss, StyleElementsOutsideTheHeadAreNoText) {
    auto r = ReadBody("<p>a</p><style>p { color: red }</style><script>var x;</script><p>b</p>");
    ASSERT_TRUE(r.Ok);
    // MainText closes each paragraph with a bar, so any text from the style or script element
    // would show up between a and b.
    EXPECT_EQ(rtftest::MainText(*r.Doc), "a|b|");
    // The rule in the body's style element is dropped along with its text; otherwise b would be
    // red.
    EXPECT_EQ(FormatOfText(*r.Doc, L"b")[cpColor], kAuto);
}

TEST(HtmlReaderCss, HeadingsTakeTheirStyles) {
    auto r = ReadBody("<h1>title</h1><h3>sub</h3><p>body</p>");
    ASSERT_TRUE(r.Ok);
    TStyleList& styles = r.Doc->GetStyles();
    const TPar* h1 = r.Doc->GetPar(ParStarting(*r.Doc, L"title"));
    const TPar* h3 = r.Doc->GetPar(ParStarting(*r.Doc, L"sub"));
    // The style is dereferenced in the next check, so a missing one must end the test here instead
    // of only being reported.
    ASSERT_NE(styles.StyleAt(h1->Format.StyleIndex), nullptr);
    EXPECT_EQ(styles.StyleAt(h1->Format.StyleIndex)->BuiltInId, bsHeading1);
    // Built-in heading ids follow one another, so the third level is the first id plus 2.
    EXPECT_EQ(styles.StyleAt(h3->Format.StyleIndex)->BuiltInId, bsHeading1 + 2);
    const TCharFormatRec f = FormatOfText(*r.Doc, L"title");
    EXPECT_EQ(f[cpBold], 1);
    EXPECT_EQ(f[cpSize], 48);
    // 48 half-points are 480 twips, and 0.67 of that is 321.6, expected rounded to 322. Relative
    // font sizes, by contrast, are truncated.
    EXPECT_EQ(h1->Format.SpaceBefore, 322);  // 0.67em of 48 half-points
}

namespace {

// A td taking part in a row, its style computed straight from declarations.
struct TCellStyle {
    TTree Tree{"<td>x</td>"};
    TTableRow Row;
    TTableCell Cell;
    THtmlElemState E;

    // The default shading has the same bits as kAuto, written unsigned because the cell's colour
    // is. A case that sets no background therefore starts from an automatic one.
    explicit TCellStyle(const std::wstring& style, uint32_t shading = 0xFF000000u) {
        THtmlReadState& s = Tree.State;
        // The document is given a paragraph first, so that the current paragraph set on the next
        // line exists by the time the style is computed.
        Tree.Doc.AppendPar(new TPar(&Tree.Doc));
        Tree.Ctx.CurPar = Tree.Doc.GetPar(0);
        s.BaseFormat = DefaultCharFormat;
        s.CurRow = &Row;
        Cell.BackColor = shading;
        s.CurCell = &Cell;
        E.Elem = Tree.Root()->Child(0);
        E.Tag = htTd;
        E.Flags = hfBlock | hfTakesPart;
        // The declaration range is taken by reading the count before and after parsing. LastDecl
        // is inclusive, so a style without declarations gives FirstDecl - 1, an empty range.
        E.FirstDecl = s.DeclCount;
        HtmlParseDeclarations(s, style);
        E.LastDecl = s.DeclCount - 1;
        // The node gets the same range as the element state, so that both describe the same
        // declarations.
        s.Nodes.Get(E.Elem).FirstDecl = E.FirstDecl;
        s.Nodes.Get(E.Elem).LastDecl = E.LastDecl;
        // This comes last because the row, the cell, the flags and the declaration range all have
        // to be in place when the style is computed.
        HtmlParseStyle(s, E);
    }
};

}  // namespace

TEST(HtmlReaderCss, CellBorders) {
    const struct {
        const wchar_t* style;
        // The arrays run left, top, right, bottom, while CSS lists top, right, bottom, left. So
        // border-width:1px 2px 3px means top 15, both sides 30 and bottom 45 twips, written {30,
        // 15, 30, 45}. Style 255 stands for no border style, whether unset or none. Solid and
        // dashed are both expected as 1, and a black border as automatic colour. Five colour words
        // are one too many, and the whole declaration is ignored.
        int32_t styles[4], colors[4], widths[4];  // left, top, right, bottom
    } cases[] = {
        {L"border-bottom-color:red",
         {255, 255, 255, 255}, {kAuto, kAuto, kAuto, 0x0000FF}, {0, 0, 0, 0}},
        {L"border:1px solid blue",
         {1, 1, 1, 1}, {0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000}, {15, 15, 15, 15}},
        {L"border-style:solid none",
         {255, 1, 255, 1}, {kAuto, kAuto, kAuto, kAuto}, {0, 0, 0, 0}},
        {L"border-width:1px 2px 3px",
         {255, 255, 255, 255}, {kAuto, kAuto, kAuto, kAuto}, {30, 15, 30, 45}},
        {L"border-left:dashed black 2px",
         {1, 255, 255, 255}, {kAuto, kAuto, kAuto, kAuto}, {30, 0, 0, 0}},
        {L"border-top-width:4px 5px",  // a side's own form takes one word
         {255, 255, 255, 255}, {kAuto, kAuto, kAuto, kAuto}, {0, 0, 0, 0}},
        {L"border-color:red green blue yellow white",
         {255, 255, 255, 255}, {kAuto, kAuto, kAuto, kAuto}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        // A new cell for each case keeps a border set by one style from showing up in the next.
        TCellStyle cell(c.style);
        for (int side = 0; side < 4; ++side) {
            const TCellBorder& b = cell.Cell.Borders[side];
            EXPECT_EQ(b.Style, c.styles[side]) << WideToUtf8(c.style) << " side " << side;
            EXPECT_EQ(b.Color, c.colors[side]) << WideToUtf8(c.style) << " side " << side;
            EXPECT_EQ(b.Width, c.widths[side]) << WideToUtf8(c.style) << " side " << side;
        }
    }
}

TEST(HtmlReaderCss, CellShadingAlignmentAndPaddings) {
    TCellStyle cell(L"background-color:yellow;vertical-align:bottom;padding:1px 2px 3px 4px");
    EXPECT_EQ(cell.Cell.BackColor, 0x00FFFFu);
    EXPECT_EQ(cell.Cell.VertAlign, 2);
    // The sides are again left, top, right, bottom: the fourth CSS value, 4px, comes first as 60
    // twips. Paddings are checked on the read state, whereas shading and vertical alignment are
    // checked on the cell itself.
    const int32_t want[4] = {60, 15, 30, 45};
    for (int side = 0; side < 4; ++side) EXPECT_EQ(cell.Tree.State.Paddings[side], want[side]);
}

TEST(HtmlReaderCss, SheetsHiddenInCommentsAndAtRules) {
    // The real rules stand among comment marks, a CSS comment and two at-rules. The last p.two
    // rule comes after both at-rules, so it takes effect only if skipping them ends at the right
    // brace.
    const char* head =
        "<style><!--\n"
        "/* Style Definitions */\n"
        "p.one { font-weight: bold }\n"
        "@media (max-width: 600px) { p { color: red } p.two { font-style: italic } }\n"
        "@font-face { font-family: X; src: url(x.woff) }\n"
        "p.two { text-decoration: underline }\n"
        "--></style>";
    auto r = ReadBody("<p class=one>a</p><p class=two>b</p>", head);
    ASSERT_TRUE(r.Ok);
    const TCharFormatRec a = FormatOfText(*r.Doc, L"a");
    EXPECT_EQ(a[cpBold], 1);
    // Red would mean that the rules inside the @media block were applied.
    EXPECT_EQ(a[cpColor], kAuto);
    const TCharFormatRec b = FormatOfText(*r.Doc, L"b");
    // The @media block holds nested braces. If skipping stopped at the first closing one, the
    // inner p.two rule would be read as an ordinary rule and b would be italic.
    EXPECT_EQ(b[cpItalic], 0);
    EXPECT_EQ(b[cpUnderline], 1);
}
