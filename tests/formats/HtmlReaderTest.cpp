// The clipboard HTML reader's frame and tokeniser: the header, UTF-8, the tree and character references.
#include <gtest/gtest.h>

#include "HtmlReaderSupport.h"
#include "formats/html/HtmlNames.h"

using namespace htmltest;

// ReadBody wraps the body in a page with a clipboard header, so the whole path from the header to
// the document is under test. MainText shows each paragraph end here as "|".
TEST(HtmlReaderFrame, TwoParagraphs) {
    const auto r = ReadBody("<p>one</p><p>two</p>");
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(rtftest::MainText(*r.Doc), "one|two|");
}

TEST(HtmlReaderFrame, HeadersThatPointNowhereReadNothing) {
    // The two header lines take 13 + 22 = 35 bytes and the padding brings the data to 100, so the
    // offset of 105 points five bytes past the end.
    std::string lying = "Version:0.9\r\nStartHTML:0000000105\r\n";
    lying.resize(100, 'x');
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"offset 105 on 100 bytes", lying},
        {"no StartHTML", "Version:0.9\r\n<html><body><p>text</p></body></html>"},
        {"a huge offset", "StartHTML:99999999999999999999\r\n<p>text</p>"},
        {"no digits", "StartHTML:\r\n<p>text</p>"},
        {"StartHTML behind a NUL", std::string("Version:0.9\r\n\0StartHTML:0000000000<p>t</p>", 44)},
        {"empty input", ""},
    };
    // Data without a usable start is not an error: the open succeeds and leaves an empty document.
    // Doc is looked at only after a successful read, so one failing case does not stop the others.
    for (const auto& c : cases) {
        const auto r = ReadCf(c.bytes);
        EXPECT_TRUE(r.Ok) << c.name;
        if (r.Ok) EXPECT_EQ(rtftest::MainText(*r.Doc), "") << c.name;
    }
}

TEST(HtmlReaderFrame, TheOffsetCountsFromTheStartOfTheData) {
    // "StartHTML:" with its ten digits and the line end is 22 bytes, so offset 22 falls exactly on
    // "<b>". An offset counted from the end of the header line would miss the markup. No Version
    // line is needed, and text outside a paragraph element gives no "|" at its end.
    const auto r = ReadCf("StartHTML:0000000022\r\n<b>bold</b>");
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(rtftest::MainText(*r.Doc), "bold");
    EXPECT_EQ(FormatOf(*r.Doc, 0, 0)[cpBold], 1);
}

TEST(HtmlReaderFrame, PropertiesOnlyReadsNothing) {
    formatstest::TReaderScope reader(kFormatHtml, ReadHtml);
    TDoc doc(true);
    // The flag has to be on the document before Open, because it decides what the read brings in:
    // the open still succeeds, but the page's text stays out.
    doc.SetStateFlag(136, true);
    const std::string bytes = CfHtml("<p>text</p>");
    TDocOpeningOptions options;
    options.Source = 1;
    options.FormatId = kFormatHtml;
    // The options hold a plain pointer into bytes, so the string has to stay alive and unchanged
    // until Open returns.
    options.Memory = reinterpret_cast<const uint8_t*>(bytes.data());
    options.MemoryLength = static_cast<int32_t>(bytes.size());
    ASSERT_TRUE(doc.Open(options));
    EXPECT_EQ(rtftest::MainText(doc), "");
}

// Every byte that fits no valid form gives a U+FFFD of its own, so the cut F0 9F gives two and the
// surrogate ED A0 80 three. A valid form joins its payload bits: E2 82 AC gives 2, 02 and 2C,
// which is 0x2000 + 0x80 + 0x2C = 0x20AC.
TEST(HtmlReaderUtf8, DecodesByTheRuleForEveryForm) {
    const struct {
        std::string in;
        std::wstring out;
    } cases[] = {
        {"abc", L"abc"},
        {"\xC3\xA9", L"\x00E9"},
        {"\xE2\x82\xAC", L"\x20AC"},
        {"\xF0\x9F\x98\x80", L"\xD83D\xDE00"},          // a surrogate pair, not "?"
        {"a\x80" "bc", L"a\xFFFD" L"bc"},                // a stray continuation byte: one U+FFFD, the next byte read
        {"a\xF0\x9F" "b", L"a\xFFFD\xFFFD" L"b"},        // a cut four-byte form
        {"a\xE2\x82", L"a\xFFFD\xFFFD"},                 // cut at the end: nothing read past it
        {"\xC0\xAF", L"\xFFFD\xFFFD"},                   // overlong
        {"\xED\xA0\x80", L"\xFFFD\xFFFD\xFFFD"},         // an encoded surrogate
        {std::string("ab\0cd", 5), L"ab"},               // NUL ends the input
    };
    for (const auto& c : cases) {
        const auto* p = reinterpret_cast<const uint8_t*>(c.in.data());
        // The end pointer is one past the last byte. It comes from the string's size, so the case
        // with a NUL inside really hands over the bytes behind it.
        EXPECT_EQ(HtmlDecodeUtf8(p, p + c.in.size()), c.out) << c.in;
    }
}

TEST(HtmlReaderUtf8, AStrayByteInAPageKeepsTheTextAfterIt) {
    // The literal is split after \x80 because a hex escape takes in all hex digits that follow,
    // and "b" and "c" are hex digits.
    const auto r = ReadBody("<p>a\x80" "bc</p>");
    ASSERT_TRUE(r.Ok);
    std::wstring text;
    r.Doc->GetParTextW(0, text);
    // Only the first four characters are compared, which leaves any paragraph mark at the end out
    // of the test.
    EXPECT_EQ(text.substr(0, 4), L"a\xFFFD" L"bc");
}

// A reference that cannot be decoded stays as it was typed, down to its "&" and ";". Code 128512
// is 0x1F600, beyond 16 bits: less 0x10000 it is 0xF600, whose upper ten bits 0x3D give D83D and
// lower ten bits 0x200 give DE00. D800 alone is half of such a pair and is refused.
TEST(HtmlReaderCharRefs, DecodeOnlyCompleteReferencesInRange) {
    const struct {
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {
        {L"&lt;", L"<"},
        {L"&amp;lt;", L"&lt;"},  // a decoded "&" is not decoded again
        {L"&#65;", L"A"},
        {L"&#x42;", L"B"},
        {L"&#X42;", L"B"},
        {L"&#10;", L"&#10;"},  // below 32
        {L"&amp", L"&amp"},    // no ";"
        {L"&eacute;", L"\x00E9"},
        {L"&euro; &hellip; &nbsp;", L"\x20AC \x2026 \x00A0"},
        {L"&Eacute;&eacute;", L"\x00C9\x00E9"},  // names are case-sensitive
        {L"&EACUTE;", L"&EACUTE;"},
        {L"&bogus;", L"&bogus;"},
        {L"&#128512;", L"\xD83D\xDE00"},
        {L"&#xD800;", L"&#xD800;"},
        {L"&#99999999999;", L"&#99999999999;"},
        {L"&;", L"&;"},
        {L"a & b", L"a & b"},
        {L"&quot;&apos;&gt;", L"\"'>"},
    };
    for (const auto& c : cases) {
        std::wstring s = c.in;
        // The string is decoded in place, so each case works on its own copy.
        HtmlDecodeCharRef(s);
        EXPECT_EQ(s, c.out) << WideToUtf8(c.in);
    }
}

TEST(HtmlReaderCharRefs, TheTableHoldsEveryHtml4Name) {
    EXPECT_EQ(kHtmlEntityCount, 253);
    // Strictly rising names also rule out duplicates. The comparison goes by character code, so
    // capitals sort before small letters, and a new name has to be put in at that place.
    for (int i = 1; i < kHtmlEntityCount; ++i)
        EXPECT_LT(std::string(kHtmlEntities[i - 1].name), std::string(kHtmlEntities[i].name));
    // Looking up each name must lead back to its own row, the first and the last included.
    for (int i = 0; i < kHtmlEntityCount; ++i) EXPECT_EQ(HtmlEntityCode(kHtmlEntities[i].name), kHtmlEntities[i].code);
    EXPECT_EQ(HtmlEntityCode("thetasym"), 977);
    EXPECT_EQ(HtmlEntityCode("yuml"), 255);
}

// Values and text follow the same rules: "&lt;", "&#65;" and "&amp;lt;" become "<", "A" and
// "&lt;", the last one decoded once only. "&euro" without its ";" stays as text.
TEST(HtmlReaderCharRefs, InAttributeValuesAndText) {
    TTree t("<a title=\"&lt;&#65;&amp;lt;\">x &#x42; &euro</a>", true);
    const TXML* a = t.Root()->Child(0);
    std::wstring title;
    ASSERT_TRUE(a->GetAttr("title", title));
    EXPECT_EQ(title, L"<A&lt;");
    EXPECT_EQ(t.State.TextOf(a->Child(0)), L"x B &euro");
}

// The child lists show the order of reading, not the final nesting: an element whose end tag is
// left out keeps what follows as its children, so the second li stands inside the first. Names
// keep the case they were written in. Whitespace is not folded here, so each kind of line end
// shows as one "\r" and a tab as a space.
TEST(HtmlReaderTree, Shapes) {
    const struct {
        const char* html;
        const char* shape;
    } cases[] = {
        {"<ul><li>a<li>b</ul>", "ul(li(\"a\" li(\"b\")))"},
        {"<P>x</p>y", "P(\"x\") \"y\""},
        {"<br/><br>t", "br br \"t\""},
        {"<div>a<!-- <b>x</b> > -->b</div>", "div(\"ab\")"},  // the text around a comment joins
        {"<!DOCTYPE html><p>t</p>", "p(\"t\")"},
        {"a < b <= c </ d", "\"a < b <= c </ d\""},
        {"<p>a<p>b</p>c", "p(\"a\" p(\"b\")) \"c\""},
        {"<table><tr><td>1<td>2<tr><td>3</table>", "table(tr(td(\"1\" td(\"2\" tr(td(\"3\"))))))"},
        {"<dl><dt>a<dd>b</dl>", "dl(dt(\"a\" dd(\"b\")))"},
        {"<span>a</b>b</span>", "span(\"ab\")"},  // an unmatched end tag is ignored
        {"<p>one\ntwo\r\nthree\rfour\tfive</p>", "p(\"one\rtwo\rthree\rfour five\")"},
        {"<p>t</p><div", "p(\"t\")"},                // an unterminated tag at the end is dropped
        {"<p>t<!-- never closed", "p(\"t\")"},
        {"<p title=\"never closed>t</p>", ""},
    };
    for (const auto& c : cases) {
        TTree t(c.html);
        EXPECT_EQ(Shape(t.State, t.Root()), c.shape) << c.html;
    }
}

// The second li is a child of the first, at index 1 behind the text "a", but its parent link names
// the ul. Code that needs the real nesting has to ask ParentOf, as the child lists alone would
// make the second item a part of the first.
TEST(HtmlReaderTree, ImpliedEndTagsMoveTheParentLinkOnly) {
    TTree t("<ul><li>a<li>b</ul>");
    const TXML* ul = t.Root()->Child(0);
    const TXML* li1 = ul->Child(0);
    const TXML* li2 = li1->Child(1);
    EXPECT_EQ(li2->Tag(), htLi);
    EXPECT_EQ(t.State.ParentOf(li2), ul);
    EXPECT_EQ(t.State.ParentOf(li1), ul);
}

TEST(HtmlReaderTree, TagCodes) {
    TTree t("<DIV>x</div><Foo></foo><bar></bar><FOO></FOO><img src=a><img src=b/>");
    const TXML* r = t.Root();
    EXPECT_EQ(r->Child(0)->Tag(), 34);
    // Unknown names get codes in the order they first appear, whatever their case: Foo takes the
    // first, bar the next, and FOO gets Foo's code again.
    EXPECT_EQ(r->Child(1)->Tag(), kHtmlFirstNewTag);
    EXPECT_EQ(r->Child(2)->Tag(), kHtmlFirstNewTag + 1);
    EXPECT_EQ(r->Child(3)->Tag(), kHtmlFirstNewTag);
    // The count and character are given because a literal L"\0" would make an empty string and
    // hide the difference from the img ended by "/>".
    EXPECT_EQ(r->Child(4)->Text(), std::wstring(1, L'\0'));  // an img ended by ">" counts as content
    EXPECT_EQ(r->Child(5)->Text(), L"");
    EXPECT_EQ(r->Child(5)->Count(), 0);
}

// A name is found in small letters though written as "A". An unquoted value ends at a space, a
// quoted one may hold the other kind of quote, and spaces around "=" do not part a name from its
// value.
TEST(HtmlReaderTree, AttributeValues) {
    // "y" and "e" have no values: the names after them still read as names of their own.
    TTree t("<p A=\"x y\" b=x y c='q r' d=\"it's\" e f=a/b g=\"1>2\" h = \"sp\"></p>");
    const TXML* p = t.Root()->Child(0);
    const struct {
        const char* name;
        const wchar_t* value;
    } cases[] = {
        {"a", L"x y"}, {"b", L"x"}, {"c", L"q r"}, {"d", L"it's"}, {"f", L"a/b"}, {"g", L"1>2"}, {"y", L""}, {"e", L""}, {"h", L"sp"},
    };
    for (const auto& c : cases) {
        std::wstring v;
        // A name without a value still counts as present: GetAttr returns true and gives an empty
        // string.
        EXPECT_TRUE(p->GetAttr(c.name, v)) << c.name;
        EXPECT_EQ(v, c.value) << c.name;
    }
    // Had the ">" inside "1>2" ended the tag, the rest of the attributes would stand here as text.
    EXPECT_EQ(p->Count(), 0);
}

TEST(HtmlReaderTree, NestingStopsAtItsLimitAndKeepsTheText) {
    std::string html;
    for (int i = 0; i < 100000; ++i) html += "<div>";
    html += "deep";
    for (int i = 0; i < 100000; ++i) html += "</div>";
    html += "after";
    TTree t(html, true);
    int depth = 0;
    const TXML* e = t.Root();
    // Text nodes have a negative tag, so the walk down the first children stops at the innermost
    // element. It is a loop, so its stack use does not grow with the depth.
    while (e->Count() > 0 && e->Child(0)->Tag() >= 0) {
        e = e->Child(0);
        ++depth;
    }
    EXPECT_EQ(depth, kHtmlMaxDepth);
    // One child with exactly "deep" also shows that "after" landed outside: the end tags closed
    // the open elements although most start tags were beyond the limit.
    ASSERT_EQ(e->Count(), 1);
    EXPECT_EQ(t.State.TextOf(e->Child(0)), L"deep");
}

// These pages go through the conversion to a document as well, not just the tokeniser. The start
// tags are never closed, and the "</td>" matches none of them. The text is searched for, so the
// paragraph ends around it do not matter.
TEST(HtmlReaderTree, DeepPagesReadWhole) {
    for (const char* tag : {"div", "p", "li", "b", "table"}) {
        std::string html;
        for (int i = 0; i < 100000; ++i) html += std::string("<") + tag + ">";
        html += "deep";
        const auto r = ReadBody(html + "</td>");
        ASSERT_TRUE(r.Ok) << tag;
        EXPECT_NE(rtftest::MainText(*r.Doc).find("deep"), std::string::npos) << tag;
    }
}
