// XML element trees: the reader's rules (attributes, references, trimming, comments, the three
// reader switches) and what it does with malformed input; the writer's escaping and layout; the
// round trip; lookups, the attribute lists and the element pool.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/BlackBox.h"
#include "foundation/FileBytes.h"
#include "foundation/TestFolder.h"
#include "foundation/runtime/Errors.h"
#include "foundation/strings/CodePages.h"
#include "foundation/runtime/Heap.h"
#include "foundation/files/Files.h"
#include "foundation/xml/Xml.h"
#include "foundation/zip/Zip.h"

namespace {

// Every test runs with the attribute lists created and the switches restored afterwards.
class XmlTest : public testing::Test {
protected:
    void TearDown() override {
        for (TXML* t : trees_) ReleaseXMLTree(t);
    }
    TXML* Parse(std::string_view s, TXMLParseResult* r = nullptr) {
        TXML* t = ParseXML(s, r);
        trees_.push_back(t);
        return t;
    }
    TXML* New(const std::string& name) {
        TXML* t = NewXMLElement();
        t->SetName(name);
        trees_.push_back(t);
        return t;
    }
    std::wstring Attr(const TXML* e, const std::string& name) {
        std::wstring v = L"<absent>";
        e->GetAttr(name, v);
        return v;
    }

    TXMLAttributesScope attributes_;
    TXMLSwitchesScope switches_;
    std::vector<TXML*> trees_;
};

}  // namespace

// ---------------------------------------------------------------- reading

TEST_F(XmlTest, BothQuoteStylesAndReferences) {
    TXML* a = Parse("<a x='1' y=\"2\">t&#233;&nbsp;</a>");
    EXPECT_EQ(a->Name(), "a");
    EXPECT_EQ(a->AttrCount(), 2);
    EXPECT_EQ(Attr(a, "x"), L"1");
    EXPECT_EQ(Attr(a, "y"), L"2");
    EXPECT_EQ(a->Text(), L"t\u00E9");  // nbsp is no XML entity: it gives nothing
    EXPECT_EQ(a->Count(), 0);
}

TEST_F(XmlTest, CharacterData) {
    struct Case {
        const char* xml;
        std::wstring text;
    } cases[] = {
        {"<t>&lt;&gt;&amp;&apos;&quot;</t>", L"<>&'\""},
        {"<t>&#x41;&#66;&#X43;</t>", L"ABC"},
        {"<t>&#x1F600;</t>", L"\xD83D\xDE00"},          // beyond the BMP: a surrogate pair
        {"<t>\xF0\x9F\x98\x80!</t>", L"\xD83D\xDE00!"},  // the same as four bytes of UTF-8
        {"<t>\xC3\xA9\xE2\x82\xAC</t>", L"\u00E9\u20AC"},
        {"<t>a\xFF" "b\xC3</t>", L"a\xFFFD" L"b\xFFFD"},  // bytes that are no UTF-8
        {"<t>&#0;&#1;&#xD800;&#xFFFE;&#x110000;&#99999999999;&#;&#x;&#12a;</t>", L""},
        {"<t>&#9;&#10;&#13;</t>", L"\t\n\r"},
        {"<t>a\r\nb\tc\x01\x7F</t>", L"a b\tc\x7F"},  // a line break is a space; control bytes vanish, tabs stay
        {"<t>fish & chips</t>", L"fish & chips"},    // no ";" near: the "&" is a character
        {"<t>plain words&amp;more\tplain\xC3\xA9words\r\nend&#33;</t>", L"plain words&more\tplain\u00E9words end!"},
        {"<t>&unknown;x</t>", L"x"},
        {"<t>&amp</t>", L"&amp"},
        {"<t>a<![CDATA[<b>&amp;</b>]]>z</t>", L"a<b>&amp;</b>z"},
        {"<t>a<!-- note -->b<?pi x?>c</t>", L"abc"},
    };
    for (const Case& c : cases) EXPECT_EQ(Parse(c.xml)->Text(), c.text) << c.xml;
}

// Plain ASCII goes over sixteen bytes at a time: whatever stops a run (a byte above 127, a control, a line break,
// a reference) is met at every place in and around such a block, in text and in attribute values alike.
TEST_F(XmlTest, RunsOfPlainTextStopWhereverTheBreakFalls) {
    struct Stop {
        const char* bytes;
        const wchar_t* text;  // in text
        const wchar_t* value;  // in an attribute value
    } stops[] = {
        {"\xC3\xA9", L"\u00E9", L"\u00E9"},
        {"&amp;", L"&", L"&"},
        {"\x01", L"", L""},
        {"\t", L"\t", L"\t"},
        {"\r\n", L" ", L" "},
        {"\x7F", L"\x7F", L"\x7F"},
    };
    const std::string plain = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJ";  // 46 bytes: two blocks and more
    for (const Stop& stop : stops) {
        for (size_t at = 0; at <= plain.size(); ++at) {
            const std::string bytes = plain.substr(0, at) + stop.bytes + plain.substr(at);
            const std::wstring wide(plain.begin(), plain.end());
            // Just past each run lies something that would stop one: a reference, a control, a byte above 127.
            const TXML* e = Parse("<t v=\"" + bytes + "\" w=\"&amp;\x01\xC3\xA9\">" + bytes + "<b/>&amp;\xC3\xA9</t>");
            EXPECT_EQ(e->Text(), wide.substr(0, at) + stop.text + wide.substr(at) + L"&\u00E9") << at << " " << stop.bytes;
            EXPECT_EQ(Attr(e, "v"), wide.substr(0, at) + stop.value + wide.substr(at)) << at << " " << stop.bytes;
            // Unclosed, the text runs to the last byte: no block reads past it.
            EXPECT_EQ(Parse("<t>" + bytes)->Text(), wide.substr(0, at) + stop.text + wide.substr(at)) << at;
        }
    }
}

TEST_F(XmlTest, StartTags) {
    TXML* e = Parse("<e a = \"1\" b=\"x&amp;y\" flag c=3 d='q\"q' =\"no name\" e=\"\" f='x'/>");
    EXPECT_EQ(e->Name(), "e");
    EXPECT_EQ(e->AttrCount(), 5);
    EXPECT_EQ(Attr(e, "a"), L"1");
    EXPECT_EQ(Attr(e, "b"), L"x&y");
    EXPECT_EQ(Attr(e, "flag"), L"<absent>");  // no value
    EXPECT_EQ(Attr(e, "c"), L"<absent>");     // unquoted value
    EXPECT_EQ(Attr(e, "d"), L"q\"q");
    EXPECT_EQ(Attr(e, "e"), L"");
    EXPECT_EQ(Attr(e, "f"), L"x");
    TXML* p = Parse("<w:p\r\n\tw:rsid=\"00A1\"><w:r/><w:r>x</w:r></w:p>");
    EXPECT_EQ(p->Name(), "w:p");
    EXPECT_EQ(Attr(p, "w:rsid"), L"00A1");
    ASSERT_EQ(p->Count(), 2);
    EXPECT_EQ(p->Child(1)->Text(), L"x");
}

TEST_F(XmlTest, TrimmingFollowsTheSwitchAndXmlSpace) {
    EXPECT_EQ(Parse("<w:t> x </w:t>")->Text(), L" x ");
    XMLSwitches().trimText = true;
    EXPECT_EQ(Parse("<w:t> x </w:t>")->Text(), L"x");
    EXPECT_EQ(Parse("<w:t xml:space=\"preserve\"> x </w:t>")->Text(), L" x ");
    TXML* tree = Parse("<a xml:space=\"preserve\"><b> 1 </b><c xml:space=\"default\"> 2 <d> 3 </d></c></a>");
    EXPECT_TRUE(tree->SpacePreserve());
    EXPECT_EQ(tree->Child(0)->Text(), L" 1 ");  // inherited
    EXPECT_EQ(tree->Child(1)->Text(), L"2");
    EXPECT_FALSE(tree->Child(1)->Child(0)->SpacePreserve());
    EXPECT_EQ(tree->Child(1)->Child(0)->Text(), L"3");
    // The whole text is trimmed after each run, not each run alone.
    EXPECT_EQ(Parse("<p> a <b/> c </p>")->Text(), L"a c");
}

TEST_F(XmlTest, OpenDocumentTrimmingGoesByElementName) {
    XMLSwitches().openDocument = true;
    XMLSwitches().trimText = true;
    struct Case {
        const char* name;
        bool trims;
    } cases[] = {
        {"text:p", false},           {"text:span", false},           {"text:h", false},
        {"text:a", false},           {"text:bookmark", false},       {"text:bookmark-start", false},
        {"text:bookmark-end", false}, {"text:ref-point", false},     {"number:text", false},
        {"office:text", true},       {"text:list-item", true},       {"style:style", true},
    };
    for (const Case& c : cases) {
        const std::string xml = std::string("<") + c.name + " xml:space=\"preserve\"> v </" + c.name + ">";
        TXML* e = Parse(xml);
        EXPECT_EQ(e->Text(), c.trims ? L"v" : L" v ") << c.name;
        EXPECT_FALSE(e->SpacePreserve()) << c.name;  // xml:space is not interpreted
    }
}

TEST_F(XmlTest, ContentChildrenKeepTextAndElementsInOrder) {
    XMLSwitches().contentChildren = true;
    TXML* p = Parse("<text:p>one <text:span>two</text:span> three</text:p>");
    ASSERT_EQ(p->Count(), 3);
    EXPECT_EQ(p->Child(0)->Name(), "content:vmq");
    EXPECT_EQ(p->Child(0)->Text(), L"one ");
    EXPECT_EQ(p->Child(1)->Name(), "text:span");
    EXPECT_EQ(p->Child(1)->Child(0)->Text(), L"two");
    EXPECT_EQ(p->Child(2)->Text(), L" three");
    EXPECT_EQ(p->Text(), L"");
    XMLSwitches().trimText = true;  // whitespace between elements makes no children
    TXML* list = Parse("<list>\r\n  <item/>\r\n  <item/>\r\n</list>");
    EXPECT_EQ(list->Count(), 2);
}

TEST_F(XmlTest, MarkerCommentsBecomeElements) {
    TXML* root = Parse("<!-- vmq:top=ignored --><r><!-- vmq:tag=12 --><!-- plain --><!-- vmq:noequals --></r>");
    ASSERT_EQ(root->Count(), 1);
    EXPECT_EQ(root->Child(0)->Name(), "vmq:tag");
    EXPECT_EQ(root->Child(0)->Text(), L"12");
}

TEST_F(XmlTest, OnlyTheFirstTopLevelElementIsRead) {
    TXMLParseResult r;
    TXML* root = Parse("\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<!DOCTYPE x [<!ENTITY e \"<y>\">]>"
                       "<first a=\"1\"><c/></first><second/>", &r);
    EXPECT_EQ(root->Name(), "first");
    EXPECT_EQ(root->Count(), 1);
    EXPECT_EQ(r.status, TXMLParseResult::ok);
}

// Brackets inside the quoted values and comments of a document type declaration are no markup.
TEST_F(XmlTest, DocumentTypeWithBracketsInQuotes) {
    const std::string doctypes[] = {
        "<!DOCTYPE doc [\r\n  <!ENTITY lt2 '<'>\r\n  <!ENTITY open \"<<<\">\r\n"
        "  <!-- not < markup > at 'all -->\r\n  <!ATTLIST doc x CDATA \"a>b\">\r\n]>",
        "<!DOCTYPE doc SYSTEM \"doc>.dtd\">",
        "<!DOCTYPE doc [<!ENTITY e \"it's <\"><!ENTITY f 'say \"<\"'>]>",
        "<?pi don't?><?pi a < b?><!DOCTYPE doc [<!ENTITY gt2 \">\">]>",
        "<?pi it's?>",
    };
    for (const std::string& doctype : doctypes) {
        TXMLParseResult r;
        TXML* doc = Parse("<?xml version=\"1.0\"?>\r\n" + doctype + "\r\n<doc x=\"1\"><a>one</a><b y='2'/><c>three</c></doc>", &r);
        EXPECT_EQ(r.status, TXMLParseResult::ok) << doctype;
        EXPECT_EQ(doc->Name(), "doc") << doctype;
        EXPECT_EQ(Attr(doc, "x"), L"1") << doctype;
        ASSERT_EQ(doc->Count(), 3) << doctype;
        EXPECT_EQ(doc->Child(0)->Text(), L"one");
        EXPECT_EQ(Attr(doc->Child(1), "y"), L"2");
        EXPECT_EQ(doc->Child(2)->Text(), L"three");
    }
}

// A line break separates words: in text and attribute values it is one space. Text under
// xml:space="preserve" keeps it (as LF); a run of only whitespace between tags is layout.
TEST_F(XmlTest, LineBreaksInTextAndAttributes) {
    struct Case {
        bool trim, openDocument;
        const char* xml;
        std::wstring text, attr;
    } cases[] = {
        {false, false, "<t v=\"Markup\r\nLanguage\">Extensible Markup\r\nLanguage</t>", L"Extensible Markup Language",
         L"Markup Language"},
        {false, false, "<t v=\"a\nb\rc\">a\nb\rc\r\n\r\nd</t>", L"a b c  d", L"a b c"},
        {false, false, "<t v=\"\r\n\">\r\n</t>", L"", L" "},
        {false, false, "<t>x<![CDATA[a\r\nb]]></t>", L"xa b", L"<absent>"},
        {false, false, "<t>&#13;&#10;</t>", L"\r\n", L"<absent>"},  // references are characters
        {false, false, "<t xml:space=\"preserve\" v=\"a\r\nb\">a\r\nb\rc\n</t>", L"a\nb\nc\n", L"a b"},
        {false, false, "<t xml:space=\"preserve\">\r\n</t>", L"\n", L"<absent>"},
        {true, false, "<t>\r\n  Markup\r\n  Language\r\n</t>", L"Markup   Language", L"<absent>"},
        {true, true, "<text:p xml:space=\"preserve\">a\r\nb</text:p>", L"a b", L"<absent>"},
    };
    for (const Case& c : cases) {
        XMLSwitches().trimText = c.trim;
        XMLSwitches().openDocument = c.openDocument;
        TXML* t = Parse(c.xml);
        EXPECT_EQ(t->Text(), c.text) << c.xml;
        EXPECT_EQ(Attr(t, "v"), c.attr) << c.xml;
    }
    XMLSwitches().trimText = false;
    XMLSwitches().openDocument = false;
    TXML* list = Parse("<list>\r\n<item>a</item>\r\n  <item>b</item>\r\n</list>");
    EXPECT_EQ(list->Text(), L"  ");  // as before: the indentation, no line breaks
    XMLSwitches().contentChildren = true;
    TXML* p = Parse("<text:p>one\n<text:span>two</text:span>\n<text:span>2</text:span>\nthree</text:p>");
    ASSERT_EQ(p->Count(), 4);
    EXPECT_EQ(p->Child(0)->Text(), L"one ");
    EXPECT_EQ(p->Child(1)->Name(), "text:span");
    EXPECT_EQ(p->Child(2)->Name(), "text:span");
    EXPECT_EQ(p->Child(3)->Text(), L" three");
}

TEST_F(XmlTest, MalformedInputGivesWhatCouldBeRead) {
    struct Case {
        const char* xml;
        const char* rootName;  // "" for the shared empty element
        TXMLParseResult::Status status;
    } cases[] = {
        {"", "", TXMLParseResult::noElement},
        {"just text", "", TXMLParseResult::noElement},
        {"<", "", TXMLParseResult::noElement},
        {"< a>x</a>", "", TXMLParseResult::noElement},
        {"<a", "a", TXMLParseResult::unclosed},
        {"<a b=\"unterminated", "a", TXMLParseResult::unclosed},
        {"<a><b><c>text", "a", TXMLParseResult::unclosed},
        {"<a></b>", "a", TXMLParseResult::ok},  // end tags are not compared
        {"<a><!-- never closed", "a", TXMLParseResult::unclosed},
        {"<a><![CDATA[ never closed", "a", TXMLParseResult::unclosed},
        {"<!DOCTYPE <<<", "", TXMLParseResult::noElement},
        {"<!DOCTYPE x [<!ENTITY e \"never closed>]><a/>", "a", TXMLParseResult::ok},  // a plain quote byte
        {"<a/", "a", TXMLParseResult::ok},
        {"<a x=&#1 ='\">", "a", TXMLParseResult::unclosed},
        {"<a>&#x1F600", "a", TXMLParseResult::unclosed},
        {"<a>\xF0\x9F", "a", TXMLParseResult::unclosed},
    };
    for (const Case& c : cases) {
        TXMLParseResult r;
        TXML* t = Parse(c.xml, &r);
        EXPECT_EQ(t->Name(), c.rootName) << c.xml;
        EXPECT_EQ(t->IsEmpty(), std::string(c.rootName).empty()) << c.xml;
        EXPECT_EQ(r.status, c.status) << c.xml;
    }
    TXML* nested = Parse("<a><b><c>text");
    EXPECT_EQ(nested->FindChild("b")->FindChild("c")->Text(), L"text");
    EXPECT_EQ(Parse("<a>1 < 2 <= 3</a>")->Text(), L"1 < 2 <= 3");  // a "<" that starts no name is text
    std::string withNul("<a>x\0y</a>", 10);
    EXPECT_EQ(Parse(withNul)->Text(), L"xy");
}

// Nesting is capped: a deep document neither recurses nor runs out of memory.
TEST_F(XmlTest, DepthIsCapped) {
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<d>";
    TXMLParseResult r;
    TXML* root = Parse(deep, &r);
    EXPECT_EQ(r.status, TXMLParseResult::tooDeep);
    int depth = 1;
    for (TXML* e = root; e->Count() > 0; e = e->Child(0)) ++depth;
    EXPECT_EQ(depth, kMaxXMLDepth);
    std::string ok;
    for (int i = 0; i < kMaxXMLDepth; ++i) ok += "<d>";
    Parse(ok, &r);
    EXPECT_EQ(r.status, TXMLParseResult::unclosed);
}

// The whole shape of a parsed tree: every element's name, attributes, text and children in order.
std::wstring Shape(const TXML* e) {
    std::wstring out(e->Name().begin(), e->Name().end());
    for (int k = 0; k < e->AttrCount(); ++k)
        out += L" " + std::wstring(e->AttrName(k).begin(), e->AttrName(k).end()) + L"=" + e->AttrValue(k);
    if (!e->Text().empty()) out += L" '" + std::wstring(e->Text()) + L"'";
    if (e->Count() == 0) return out;
    out += L" {";
    for (int i = 0; i < e->Count(); ++i) out += (i ? L", " : L"") + Shape(e->Child(i));
    return out + L"}";
}

// Children, text runs, marker comments and attributes land on the right element in document order,
// whether the elements end properly, end with the data or stop the reader; repeated and long attribute
// values stay distinct per element.
TEST_F(XmlTest, TreesKeepTheirShape) {
    const std::wstring longValue(80, L'v');
    const std::string longUtf8(80, 'v');
    struct Case {
        std::string xml;
        bool contentChildren;
        std::wstring shape;
    } cases[] = {
        {"<a><b/><c><d/><e/><f/><g/><h/><i/></c><j/></a>", false,
         L"a {b, c {d, e, f, g, h, i}, j}"},
        {"<a><b><c>one<d/>two", false, L"a {b {c 'onetwo' {d}}}"},
        {"<a><b><c>one<d/>two", true, L"a {b {c {content:vmq 'one', d, content:vmq 'two'}}}"},
        {"<p>x<!-- vmq:m=1 -->y<s>z</s><!-- vmq:n=2 --></p>", true,
         L"p {content:vmq 'x', vmq:m '1', content:vmq 'y', s {content:vmq 'z'}, vmq:n '2'}"},
        {"<a x='1' y='preserve'><b x='1' y='&lt;1'/><b y=\"preserve\" x=''/></a>", false,
         L"a x=1 y=preserve {b x=1 y=<1, b y=preserve x=}"},
        {"<a v='" + longUtf8 + "'><b v='" + longUtf8 + "x'/><b v='" + longUtf8 + "'/></a>", false,
         L"a v=" + longValue + L" {b v=" + longValue + L"x, b v=" + longValue + L"}"},
        {"<a><b>1</b>2<b>3</b></a>trailing<z/>", false, L"a '2' {b '1', b '3'}"},
    };
    for (const Case& c : cases) {
        XMLSwitches().contentChildren = c.contentChildren;
        EXPECT_EQ(Shape(Parse(c.xml)), c.shape) << c.xml;
    }
}

// ---------------------------------------------------------------- writing

TEST_F(XmlTest, WriterEscapesTextAndAttributes) {
    TXML* root = New("r");
    root->AddWideAttr("a", L"\"q\" 'a' <&> tab\tnl\ncr\r");
    root->SetText(L"\"q\" 'a' <&> tab\tnl\ncr\r");
    EXPECT_EQ(WriteXML(root, ""),
              "<r a=\"&quot;q&quot; &apos;a&apos; &lt;&amp;&gt; tab&#9;nl&#10;cr&#13;\">"
              "\"q\" 'a' &lt;&amp;&gt; tab\tnl&#10;cr&#13;</r>");
}

// Control characters other than tab, LF and CR cannot appear in XML 1.0 even as references: they
// are dropped. Lone surrogates and U+FFFE, U+FFFF become U+FFFD; pairs become four bytes.
TEST_F(XmlTest, WriterDropsWhatXmlCannotHold) {
    TXML* root = New("r");
    root->AddWideAttr("a", std::wstring(L"x\x01\x1F" L"y\0z", 7));
    root->SetText(std::wstring(L"\x00\x08\x0B\x0C\xD83D\xDE00\xD800!\xDC00\xFFFE\xFFFF\u00E9", 12));
    EXPECT_EQ(WriteXML(root, ""),
              "<r a=\"xyz\">\xF0\x9F\x98\x80\xEF\xBF\xBD!\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xC3\xA9</r>");
}

TEST_F(XmlTest, WriterLayout) {
    TXML* root = New("w:document");
    root->AddAttr("xmlns:w", "urn:x");
    TXML* body = root->AddWordChild("body");
    TXML* p = body->AddWordChild("p");
    p->AddWordVal("center");
    p->AddWordIntAttr("spacing", -240);
    body->AddWordChild("sectPr");
    TXML* marker = body->AddChild("vmq:mark");
    marker->SetTag(0x105);
    marker->SetText(L"a--b\x01\u00E9-");
    marker->AddChild("ignored");
    EXPECT_EQ(WriteXML(root, "<?xml version=\"1.0\"?>"),
              "<?xml version=\"1.0\"?><w:document xmlns:w=\"urn:x\"><w:body><w:p w:val=\"center\" w:spacing=\"-240\"/>"
              "<w:sectPr/><!-- vmq:mark=a- -b\xC3\xA9- --></w:body></w:document>");
    XMLSwitches().lineBreaks = true;
    EXPECT_EQ(WriteXML(root, "H"),
              "H\r\n<w:document xmlns:w=\"urn:x\">\r\n<w:body>\r\n<w:p w:val=\"center\" w:spacing=\"-240\"/>"
              "\r\n<w:sectPr/>\r\n<!-- vmq:mark=a- -b\xC3\xA9- -->\r\n</w:body>\r\n</w:document>");
    marker->SetTag(0x100);  // only the low byte marks
    XMLSwitches().lineBreaks = false;
    EXPECT_NE(WriteXML(root, "").find("<vmq:mark>a--b\xC3\xA9-<ignored/></vmq:mark>"), std::string::npos);
}

TEST_F(XmlTest, SpacePreservingRootMarksTextsWithOuterSpaces) {
    TXML* root = New("w:body");
    root->SetSpacePreserve(true);
    root->AddChild("w:t")->SetText(L" lead");
    root->AddChild("w:t")->SetText(L"trail ");
    root->AddChild("w:t")->SetText(L"in side");
    TXML* already = root->AddChild("w:t");
    already->AddAttr("xml:space", "preserve");
    already->SetText(L" both ");
    EXPECT_EQ(WriteXML(root, ""),
              "<w:body><w:t xml:space=\"preserve\"> lead</w:t><w:t xml:space=\"preserve\">trail </w:t>"
              "<w:t>in side</w:t><w:t xml:space=\"preserve\"> both </w:t></w:body>");
    root->SetSpacePreserve(false);
    EXPECT_EQ(WriteXML(root, "").find("<w:t> lead</w:t>"), 8u);
}

TEST_F(XmlTest, WriteThenReadRoundTrips) {
    TXML* root = New("doc");
    root->SetSpacePreserve(true);
    const std::wstring texts[] = {L" spaced ", L"\"quotes\" & 'apostrophes' <tags>", L"tab\there",
                                  L"line\r\nbreak", L"\u00E9\u20AC\xD83D\xDE00\u4E2D", L"&amp; literally"};
    for (const std::wstring& t : texts) {
        TXML* item = root->AddChild("item");
        item->AddWideAttr("v", t);
        item->AddIntAttr("n", static_cast<int>(t.size()));
        item->SetText(t);
    }
    TXML* deep = root;
    for (int i = 0; i < 100; ++i) deep = deep->AddChild("level");
    deep->SetIntText(-42);

    XMLSwitches().trimText = true;
    TXML* back = Parse(WriteXML(root, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    ASSERT_EQ(back->Name(), "doc");
    for (size_t i = 0; i < std::size(texts); ++i) {
        TXML* item = back->Child(static_cast<int>(i));
        EXPECT_EQ(item->Text(), texts[i]) << i;
        EXPECT_EQ(Attr(item, "v"), texts[i]) << i;
        EXPECT_EQ(Attr(item, "n"), std::to_wstring(texts[i].size()));
    }
    TXML* e = back->FindChild("level");
    for (int i = 1; i < 100; ++i) e = e->FindChild("level");
    EXPECT_EQ(e->Text(), L"-42");
    // Writing what was read gives the same bytes.
    back->SetSpacePreserve(true);
    EXPECT_EQ(WriteXML(back, ""), WriteXML(root, ""));
}

// What the writer writes, with or without its line breaks, reads back as it was, whether the reader
// trims or not: line breaks in texts and values travel as references, and layout line breaks go
// only where a reader drops them.
TEST_F(XmlTest, LineBreaksSurviveTheWriterAndReader) {
    TestFolder dir;
    TXML* root = New("package");
    root->SetSpacePreserve(true);
    TXML* meta = root->AddChild("metadata");
    meta->AddChild("title")->SetText(L"Extensible Markup\r\nLanguage\n");
    meta->AddChild("item")->AddWideAttr("v", L"two\r\nlines\rand\n");
    TXML* mixed = root->AddChild("p");  // text of its own and children
    mixed->SetText(L"one two");
    mixed->AddChild("b")->SetText(L"bold");
    mixed->AddChild("i")->AddChild("u")->SetText(L"x");
    TXML* kept = root->AddChild("pre");
    kept->AddAttr("xml:space", "preserve");
    kept->AddChild("line")->AddChild("w")->SetText(L"a");
    TXML* spaced = root->AddChild("s");  // marked xml:space="preserve" by the writer
    spaced->SetText(L" lead");
    spaced->AddChild("c")->AddChild("d");
    root->AddChild("end");
    const std::string plain = WriteXML(root, "");
    for (bool lineBreaks : {false, true}) {
        XMLSwitches().lineBreaks = lineBreaks;
        root->SetFileName(dir.Path(lineBreaks ? "broken.xml" : "plain.xml"));
        root->SaveToFile("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0, false);
        XMLSwitches().lineBreaks = false;
        for (bool trim : {false, true}) {
            XMLSwitches().trimText = trim;
            TXML* back = LoadXMLFile(root->FileName());
            trees_.push_back(back);
            EXPECT_EQ(back->FindChild("metadata")->FindChild("title")->Text(), L"Extensible Markup\r\nLanguage\n");
            EXPECT_EQ(Attr(back->FindChild("metadata")->FindChild("item"), "v"), L"two\r\nlines\rand\n");
            EXPECT_EQ(back->FindChild("p")->Text(), L"one two");
            back->SetSpacePreserve(true);
            EXPECT_EQ(WriteXML(back, ""), plain) << lineBreaks << trim;
        }
    }
    XMLSwitches().lineBreaks = true;
    const std::string broken = WriteXML(root, "");
    EXPECT_NE(broken.find("\r\n<metadata>\r\n<title>"), std::string::npos);
    EXPECT_NE(broken.find("<p>one two<b>bold</b><i><u>x</u></i></p>"), std::string::npos);
    EXPECT_NE(broken.find("<pre xml:space=\"preserve\"><line><w>a</w></line></pre>"), std::string::npos);
    EXPECT_NE(broken.find("<s xml:space=\"preserve\"> lead<c><d/></c></s>\r\n<end/>\r\n</package>"),
              std::string::npos);
}

// ---------------------------------------------------------------- files

TEST_F(XmlTest, LoadAndSaveFiles) {
    TestFolder dir;
    TList roots;
    EXPECT_TRUE(LoadXMLFile(dir.Path("missing.xml"), &roots)->IsEmpty());
    EXPECT_EQ(roots.Count(), 0);

    TXML* root = New("settings");
    root->AddChild("entry")->AddAttr("name", "caf\xE9");  // ANSI in, UTF-8 out
    root->SetFileName(dir.Path("sub\\folder\\s.xml"));
    root->SaveToFile("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 1000, false);
    EXPECT_EQ(ReadBytes(dir.Path("sub\\folder\\s.xml")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><settings><entry name=\"caf\xC3\xA9\"/></settings>");

    TXMLParseResult r;
    TXML* loaded = LoadXMLFile(dir.Path("sub\\folder\\s.xml"), &roots, &r);
    trees_.push_back(loaded);
    EXPECT_EQ(r.status, TXMLParseResult::ok);
    EXPECT_EQ(loaded->FileName(), dir.Path("sub\\folder\\s.xml"));
    ASSERT_EQ(roots.Count(), 1);
    EXPECT_EQ(roots[0], loaded);
    std::string value;
    EXPECT_FALSE(loaded->FindChild("entry")->GetWordAttr("name", value));
    std::wstring w;
    EXPECT_TRUE(loaded->FindChild("entry")->GetAttr("name", w));
    EXPECT_EQ(w, L"caf\u00E9");

    // Saving again replaces the file; a file that cannot be written raises EAbort.
    root->FindChild("entry")->SetText(L"x");
    root->SaveToFile("", 0, false);
    EXPECT_EQ(ReadBytes(dir.Path("sub\\folder\\s.xml")), "<settings><entry name=\"caf\xC3\xA9\">x</entry></settings>");
    root->SetFileName(dir.Path("sub\\folder"));  // a folder of that name is there
    EXPECT_THROW(root->SaveToFile("", 0, false), EAbort);

    SaveStringToFile(dir.Path("empty.xml"), "  no elements here ");
    EXPECT_TRUE(LoadXMLFile(dir.Path("empty.xml"), &roots)->IsEmpty());
    EXPECT_EQ(roots.Count(), 1);
    EXPECT_EQ(XMLEmpty()->FileName(), "");
}

// ---------------------------------------------------------------- model

TEST_F(XmlTest, LookupsReturnTheSharedEmptyElement) {
    TXML* root = Parse("<r><a k=\"1\"/><a k=\"2\" w:val=\"v\"/><b/></r>");
    EXPECT_EQ(root->FindChild("b")->Name(), "b");
    EXPECT_TRUE(root->FindChild("missing")->IsEmpty());
    EXPECT_EQ(root->FindChild("missing")->FindChild("x")->FindChild("y"), XMLEmpty());
    EXPECT_EQ(root->FindChildWithAttr("a", "k", L"2"), root->Child(1));
    EXPECT_TRUE(root->FindChildWithAttr("a", "k", L"3")->IsEmpty());
    root->Child(2)->SetTag(77);
    EXPECT_EQ(root->FindChildByTag(77), root->Child(2));
    EXPECT_TRUE(root->FindChildByTag(78)->IsEmpty());

    // FindAttr: the first of exactly the name, nil for none; a name that only starts alike is another.
    TXML* named = Parse("<n style:name=\"one\" style:name-x=\"two\" style:name=\"three\" s=\"\"/>");
    ASSERT_NE(named->FindAttr("style:name"), nullptr);
    EXPECT_EQ(*named->FindAttr("style:name"), L"one");
    EXPECT_EQ(*named->FindAttr("style:name-x"), L"two");
    EXPECT_EQ(*named->FindAttr("s"), L"");
    EXPECT_EQ(named->FindAttr("style:nam"), nullptr);
    EXPECT_EQ(named->FindAttr("style:name-xy"), nullptr);
    EXPECT_EQ(root->FindAttr("k"), nullptr);
    EXPECT_EQ(XMLEmpty()->FindAttr("k"), nullptr);

    std::wstring w = L"untouched";
    EXPECT_FALSE(root->GetAttr("k", w));
    EXPECT_EQ(w, L"untouched");
    std::string s = "stale";
    EXPECT_TRUE(root->Child(1)->GetWordAttr("val", s));
    EXPECT_EQ(s, "v");
    EXPECT_FALSE(root->Child(0)->GetWordAttr("val", s));
    EXPECT_EQ(s, "");

    // The shared empty element cannot be changed by a chained call.
    TXML* empty = root->FindChild("none");
    EXPECT_EQ(empty->AddChild("x"), XMLEmpty());
    empty->AddAttr("a", "b");
    EXPECT_EQ(XMLEmpty()->Count(), 0);
    EXPECT_EQ(XMLEmpty()->AttrCount(), 0);
    ReleaseXMLTree(XMLEmpty());  // never released
    EXPECT_TRUE(XMLEmpty()->IsEmpty());
}

// A word attribute read as 8 bits is in the ANSI code page; ASCII stays as it is.
TEST_F(XmlTest, WordAttributesReadInTheAnsiCodePage) {
    TXML* root = Parse("<r><a w:val=\"caf&#233;\" w:plain=\"pct12\" w:none=\"\"/></r>");
    const TXML* a = root->Child(0);
    std::string s = "stale";
    EXPECT_TRUE(a->GetWordAttr("val", s));
    EXPECT_EQ(WideToCodePage(L"caf\u00e9", kNoCodePage), s);
    EXPECT_EQ(4u, s.size()) << "one byte per character";
    EXPECT_TRUE(a->GetWordAttr("plain", s));
    EXPECT_EQ("pct12", s);
    EXPECT_TRUE(a->GetWordAttr("none", s));
    EXPECT_EQ("", s);
}

TEST_F(XmlTest, AttributesOfOneElementAreContiguous) {
    const int before = XMLAttributeListCount();
    TXML* e = New("e");
    e->AddAttr("a", "1");
    e->AddIntAttr("b", 2);
    e->AddWordAttr("c", "3");
    EXPECT_EQ(XMLAttributeListCount(), before + 3);
    ASSERT_EQ(e->AttrCount(), 3);
    EXPECT_EQ(e->AttrName(2), "w:c");
    EXPECT_EQ(e->AttrValue(1), L"2");
    EXPECT_EQ(e->AttrName(3), "");  // out of range
    {
        TXMLAttributesScope nested;  // nested scopes keep the lists
    }
    EXPECT_EQ(XMLAttributeListCount(), before + 3);
}

TEST_F(XmlTest, InterleavedAttributesStayWithTheirElements) {
    TXML* a = New("a");
    TXML* b = New("b");
    a->AddAttr("a1", "1");
    b->AddAttr("b1", "2");
    a->AddAttr("a2", "3");  // a's run is no longer the last one
    b->AddAttr("b2", "4");
    ASSERT_EQ(a->AttrCount(), 2);
    ASSERT_EQ(b->AttrCount(), 2);
    EXPECT_EQ(a->AttrName(0) + a->AttrName(1), "a1a2");
    EXPECT_EQ(b->AttrName(0) + b->AttrName(1), "b1b2");
    EXPECT_EQ(Attr(b, "b1"), L"2");
    EXPECT_EQ(Attr(a, "b1"), L"<absent>");
}

TEST(XmlAttributes, FreedListsLeaveNoDanglingAttributes) {
    TXML* e;
    {
        TXMLAttributesScope scope;
        e = NewXMLElement();
        e->AddAttr("a", "1");
        EXPECT_EQ(e->AttrCount(), 1);
    }
    EXPECT_EQ(XMLAttributeListCount(), 0);
    EXPECT_EQ(e->AttrCount(), 0);
    std::wstring v = L"x";
    EXPECT_FALSE(e->GetAttr("a", v));
    ReleaseXMLTree(e);
}

TEST(XmlPool, ElementsAreRecycledClean) {
    TXMLAttributesScope scope;
    ClearXMLPool();
    EXPECT_EQ(PooledXMLCount(), 0);
    TXML* root = NewXMLElement();
    root->SetName("r");
    for (int i = 0; i < 20; ++i) root->AddChild("c")->SetText(L"text");
    root->AddAttr("a", "b");
    root->SetTag(5);
    root->SetSpacePreserve(true);
    root->SetFileName("x.xml");
    ReleaseXMLTree(root);
    EXPECT_EQ(PooledXMLCount(), 21);
    TXML* again = NewXMLElement();
    EXPECT_EQ(PooledXMLCount(), 20);
    EXPECT_EQ(again, root);  // the last released comes first
    EXPECT_EQ(again->Name(), "");
    EXPECT_EQ(again->Text(), L"");
    EXPECT_EQ(again->FileName(), "");
    EXPECT_EQ(again->Count(), 0);
    EXPECT_LE(again->Capacity(), 8);
    EXPECT_EQ(again->AttrCount(), 0);
    EXPECT_EQ(again->Tag(), 0);
    EXPECT_FALSE(again->SpacePreserve());
    EXPECT_FALSE(again->IsEmpty());
    ReleaseXMLTree(again);
    // Deep trees are released without recursion.
    TXML* deep = NewXMLElement();
    TXML* e = deep;
    for (int i = 0; i < 200000; ++i) e = e->AddChild("d");
    ReleaseXMLTree(deep);
    EXPECT_EQ(PooledXMLCount(), 200001);  // the 20 pooled ones were taken again
    ClearXMLPool();
    EXPECT_EQ(PooledXMLCount(), 0);
}

// A pooled element comes back with no text whatever it held; a short text's block may stay for the next one, a
// long one's goes back to the heap at once.
TEST(XmlPool, TextsDoNotOutliveTheirElements) {
    TXMLAttributesScope scope;
    ClearXMLPool();
    const struct {
        size_t length;
        bool freed;
    } cases[] = {{3, false}, {100, false}, {5000, true}, {200000, true}};
    for (const auto& c : cases) {
        TXML* e = NewXMLElement();
        e->MutableText().assign(c.length, L'x');
        const int64_t before = HeapAllocatedBytes();
        ReleaseXMLTree(e);
        if (c.freed) EXPECT_LE(HeapAllocatedBytes(), before - static_cast<int64_t>(c.length * sizeof(wchar_t))) << c.length;
        TXML* again = NewXMLElement();
        EXPECT_EQ(again, e);
        EXPECT_EQ(again->Text(), L"") << c.length;
        EXPECT_EQ(again->MutableText(), L"") << c.length;
        again->MutableText() += L"new";
        EXPECT_EQ(again->Text(), L"new") << c.length;
        ReleaseXMLTree(again);
    }
    ClearXMLPool();
}

// A large read must not leave its elements pinned all over the heap for the rest of the process: the pool
// lives as long as the outermost attributes scope, and nothing is pooled outside one.
TEST(XmlPool, EmptiesWhenTheLastAttributesScopeCloses) {
    auto tree = [](int children) {
        TXML* root = NewXMLElement();
        for (int i = 0; i < children; ++i) root->AddChild("c");
        return root;
    };
    {
        TXMLAttributesScope outer;
        ClearXMLPool();
        ReleaseXMLTree(tree(9));
        {
            TXMLAttributesScope inner;
            ReleaseXMLTree(tree(14));  // 10 from the pool, 5 new
            EXPECT_EQ(PooledXMLCount(), 15);
        }
        EXPECT_EQ(PooledXMLCount(), 15);  // an inner scope closing leaves the session's pool alone
    }
    EXPECT_EQ(PooledXMLCount(), 0);
    TXML* outside = tree(3);
    ReleaseXMLTree(outside);
    EXPECT_EQ(PooledXMLCount(), 0);
    TXMLAttributesScope again;
    ReleaseXMLTree(tree(2));
    EXPECT_EQ(PooledXMLCount(), 3);
}

// A read tree lives in one block that its root gives back whole. What a caller changes or adds on read
// elements (texts, names, children from outside, children beyond those read) must still read back right and go
// back with the root: the heap ends where it began.
TEST(XmlReadBlock, ChangesToAReadTreeReadBackAndGoWithItsRoot) {
    std::string xml = "<office:document-content>";
    for (int i = 0; i < 3000; ++i)
        xml += "<text:paragraph-with-long-name a=\"" + std::to_string(i) + "\">words of paragraph " + std::to_string(i) +
               "<s/><s/><s/><s/><s/><s/></text:paragraph-with-long-name>";
    xml += "</office:document-content>";
    auto readAndChange = [&] {
        TXMLAttributesScope scope;
        TXML* root = ParseXML(xml);
        EXPECT_EQ(root->Count(), 3000);
        TXML* p = root->Child(7);
        EXPECT_EQ(p->Name(), "text:paragraph-with-long-name");
        EXPECT_EQ(p->Text(), L"words of paragraph 7");
        EXPECT_EQ(p->Count(), 6);
        p->MutableText() += L" and a long tail added after reading";
        p->SetName("a:name-longer-than-the-short-string-room");
        p->AddChild("added-to-a-read-element")->SetText(L"a text longer than the short string room");
        TXML* built = NewXMLElement();  // a built tree added to a read one
        built->SetName("built-element-with-a-long-name");
        for (int i = 0; i < 9; ++i) built->AddChild("built-child-with-a-long-name")->SetText(L"more than a few characters");
        p->Add(built);
        root->Child(8)->Delete(0);
        ReleaseXMLTree(root->Child(9));  // a read element alone waits for its root
        EXPECT_EQ(p->Text(), L"words of paragraph 7 and a long tail added after reading");
        EXPECT_EQ(p->Name(), "a:name-longer-than-the-short-string-room");
        EXPECT_EQ(p->Count(), 8);
        EXPECT_EQ(p->Child(6)->Text(), L"a text longer than the short string room");
        EXPECT_EQ(p->Child(7)->Count(), 9);
        EXPECT_EQ(root->Child(8)->Count(), 5);
        EXPECT_EQ(root->Child(9)->Text(), L"words of paragraph 9");
        std::wstring a;
        EXPECT_TRUE(root->Child(9)->GetAttr("a", a));
        EXPECT_EQ(a, L"9");
        ReleaseXMLTree(root);
    };
    readAndChange();  // once for what the first read keeps for later ones
    const int64_t before = HeapAllocatedBytes();
    readAndChange();
    EXPECT_EQ(HeapAllocatedBytes(), before);
}

// A large part reads hundreds of thousands of elements: each read one, with its place in its parent's children,
// takes well under three cache lines of the heap, and one renamed or given a new text afterwards reads back so.
TEST(XmlReadBlock, ReadElementsStaySmall) {
    TXMLAttributesScope scope;
    for (const char* element : {"<w:r/>", "<w:t>words</w:t>"}) {
        std::string xml = "<w:body>";
        for (int i = 0; i < 50000; ++i) xml += element;
        xml += "</w:body>";
        const int64_t before = HeapAllocatedBytes();
        TXML* root = ParseXML(xml);
        const int64_t perElement = (HeapAllocatedBytes() - before) / 50001;
        ASSERT_EQ(root->Count(), 50000);
        EXPECT_LE(perElement, 176) << element;
        root->Child(3)->SetName("w:p");
        root->Child(4)->MutableText() = L"changed";
        EXPECT_EQ(root->Child(3)->Name(), "w:p");
        EXPECT_EQ(root->Child(4)->Text(), L"changed");
        EXPECT_EQ(root->Child(5)->Name(), root->Child(2)->Name());
        ReleaseXMLTree(root);
        EXPECT_EQ(HeapAllocatedBytes(), before) << element;
    }
}

// A read's name coder is asked once per distinct name, and every element of that name carries its answer: in a
// whole read, in a read a child at a time (names outlive the rewound children), and after a read element is
// renamed. Without a coder, and on built elements, there is no code.
int gCoderCalls = 0;
int CodeOfName(std::string_view name) {
    ++gCoderCalls;
    return name == "w:r" ? 7 : name == "w:t" ? 65534 : name == "w:p" ? 3 : 0;
}

TEST_F(XmlTest, NameCodesComeFromTheCoderOncePerName) {
    const std::string xml = "<w:body><w:p><w:r><w:t>a</w:t></w:r><w:r/><x:y/></w:p><w:p><w:r/></w:p></w:body>";
    XMLSwitches().nameCode = CodeOfName;
    gCoderCalls = 0;
    TXML* root = Parse(xml);
    EXPECT_EQ(gCoderCalls, 5);  // w:body, w:p, w:r, w:t, x:y
    EXPECT_EQ(root->NameCode(), 0);
    const TXML* p = root->Child(0);
    EXPECT_EQ(p->NameCode(), 3);
    EXPECT_EQ(p->Child(0)->NameCode(), 7);
    EXPECT_EQ(p->Child(0)->Child(0)->NameCode(), 65534);
    EXPECT_EQ(p->Child(1)->NameCode(), 7);
    EXPECT_EQ(p->Child(2)->NameCode(), 0);
    EXPECT_EQ(root->Child(1)->Child(0)->NameCode(), 7);
    root->Child(1)->Child(0)->SetName("w:t");
    EXPECT_EQ(root->Child(1)->Child(0)->NameCode(), 65534);

    std::vector<int> streamed;
    {
        TXMLChildStream stream(xml, [](void*, TXML* const*, size_t depth, const TXMLParseResult&) { return depth == 1; },
                               nullptr);
        for (TXML* c; (c = stream.Next()) != nullptr;) {
            streamed.push_back(c->NameCode());
            for (int i = 0; i < c->Count(); ++i) streamed.push_back(c->Child(i)->NameCode());
        }
        ReleaseXMLTree(stream.Finish());
    }
    EXPECT_EQ(streamed, (std::vector<int>{3, 7, 7, 0, 3, 7}));

    EXPECT_EQ(New("w:r")->NameCode(), -1);
    XMLSwitches().nameCode = nullptr;
    EXPECT_EQ(Parse(xml)->Child(0)->NameCode(), -1);
}

// The declarations come back as read, on any element, with their references decoded; look-alikes in text, in
// other names or in a comment are none.
// A name ends at a space of XML's four kinds, "/" or ">" (an attribute's at "=" too, an element's at a zero byte),
// wherever that falls: in the first sixteen bytes or later, near the end of the bytes or not.
TEST_F(XmlTest, NamesEndAtSpacesSlashesAndBrackets) {
    const std::string longName = "element-name-longer-than-sixteen";
    const struct {
        std::string bytes;
        std::string element;
        std::vector<std::string> attributes;
    } cases[] = {
        {"<a\tb=\"1\"/>", "a", {"b"}},
        {"<" + longName + "\r\nattribute-name-over-sixteen=\"v\">", longName, {"attribute-name-over-sixteen"}},
        {"<" + longName + "/>", longName, {}},
        {"<" + longName + ">", longName, {}},
        {"<" + longName + "\n" + longName + "=\"1\"/>", longName, {longName}},
        {"<e\x01x a\x01" "b=\"1\" c\x7F=\"2\"/>", "e\x01x", {"a\x01" "b", "c\x7F"}},
        {"<a b=\"1\"c=\"2\" d =\"3\"/>", "a", {"b", "c", "d"}},
        {std::string("<e") + '\0' + "f g=\"1\">", "e", {"g"}},
        {"<abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwxyz", {}},
        {"<a b c=\"1\"/>", "a", {"c"}},
    };
    for (const auto& c : cases) {
        for (const std::string& bytes : {c.bytes, c.bytes + std::string(32, ' ')}) {
            const TXML* e = Parse(bytes);
            EXPECT_EQ(c.element, e->Name()) << bytes;
            std::vector<std::string> names;
            for (int k = 0; k < e->AttrCount(); ++k) names.push_back(e->AttrName(k));
            EXPECT_EQ(c.attributes, names) << bytes;
        }
    }
}

// Attribute names alike in their first bytes, of lengths about sixteen and thirty-two, met again and again in one
// part, each read back as itself; near the end of the bytes too. Then hundreds of one length that differ only past
// their sixteenth byte, more than any small table of recent names holds apart.
TEST_F(XmlTest, AttributeNamesAlikeInTheirFirstBytesStayApart) {
    const std::string n16 = "style:abcdefghij", n32 = n16 + "klmnopqrstuvwxyz";
    const std::vector<std::string> names = {n16,       n16 + "k",        n16.substr(0, 15), n32,   n32 + "!",
                                            n32.substr(0, 31), n32.substr(0, 31) + "Z", "a", "b", "ab"};
    ASSERT_EQ(n32.size(), 32u);
    std::string tag = "<e";
    for (size_t k = 0; k < names.size(); ++k) tag += " " + names[k] + "=\"" + std::to_string(k) + "\"";
    tag += "/>";
    std::string reversed = "<e";
    for (size_t k = names.size(); k-- > 0;) reversed += " " + names[k] + "=\"" + std::to_string(k) + "\"";
    reversed += "/>";
    for (const std::string& tail : {std::string(), std::string(40, ' ')}) {
        const TXML* root = Parse("<r>" + tag + reversed + tag + "</r>" + tail);
        ASSERT_EQ(root->Count(), 3);
        for (int c = 0; c < 3; ++c) {
            const TXML* e = root->Child(c);
            ASSERT_EQ(e->AttrCount(), static_cast<int>(names.size()));
            for (size_t k = 0; k < names.size(); ++k) {
                const size_t at = c == 1 ? names.size() - 1 - k : k;
                EXPECT_EQ(e->AttrName(static_cast<int>(k)), names[at]) << c << " " << k;
                EXPECT_EQ(e->AttrValue(static_cast<int>(k)), std::to_wstring(at)) << c << " " << k;
            }
        }
        const TXML* last = Parse(tag.substr(0, tag.size() - 2) + " style:abcdefghijk=\"x\"/>");
        EXPECT_EQ(last->AttrName(last->AttrCount() - 1), n16 + "k");
    }
    std::vector<std::string> many;
    std::string forth = "<e", back = "<e";
    for (int k = 0; k < 600; ++k) many.push_back(n16 + "-" + std::to_string(1000 + k) + "-lmnopqrstu");
    for (size_t k = 0; k < many.size(); ++k) forth += " " + many[k] + "=\"\"";
    for (size_t k = many.size(); k-- > 0;) back += " " + many[k] + "=\"\"";
    const TXML* root = Parse("<r>" + forth + "/>" + back + "/>" + forth + "/></r>" + std::string(40, ' '));
    ASSERT_EQ(root->Count(), 3);
    for (int c = 0; c < 3; ++c) {
        std::vector<std::string> read;
        for (int k = 0; k < root->Child(c)->AttrCount(); ++k) read.push_back(root->Child(c)->AttrName(k));
        if (c == 1) std::reverse(read.begin(), read.end());
        EXPECT_EQ(read, many) << c;
    }
}

// The attribute lists freed and made again while a part is streamed: the names read after come from the new
// lists, not from what an earlier one held at the same place.
TEST(XmlAttributeNames, ReadRightAfterTheListsAreMadeAgain) {
    const std::string xml = "<r><c name=\"1\"/><c name=\"2\"/><c name=\"3\"/></r>" + std::string(64, ' ');
    auto scope = std::make_unique<TXMLAttributesScope>();
    TXMLChildStream stream(xml, [](void*, TXML* const*, size_t depth, const TXMLParseResult&) { return depth == 1; },
                           nullptr);
    TXML* c = stream.Next();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->AttrName(0), "name");
    scope.reset();
    scope = std::make_unique<TXMLAttributesScope>();
    XMLAttrNameIndex("other");  // the new lists' first name is another
    for (const wchar_t* value : {L"2", L"3"}) {
        c = stream.Next();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->AttrName(0), "name");
        EXPECT_EQ(c->AttrValue(0), value);
    }
    EXPECT_EQ(stream.Next(), nullptr);
    ReleaseXMLTree(stream.Finish());
}

TEST(XmlNamespaces, EveryDeclarationIsListedWithItsPrefix) {
    TXMLParseResult r;
    TXML* root = ParseXML("<a:root xmlns:a=\"urn:a\" xmlns=\"urn:d&amp;x\" xmlnsfoo=\"urn:no\"><!-- xmlns:c=\"urn:c\" -->"
                          "<b xmlns:b='urn:b'>xmlns:t=\"urn:t\"</b><c xml:space=\"preserve\"/></a:root>",
                          &r);
    ASSERT_FALSE(root->IsEmpty());
    const std::vector<std::pair<std::string, std::wstring>> expected = {
        {"a", L"urn:a"}, {"", L"urn:d&x"}, {"b", L"urn:b"}};
    EXPECT_EQ(r.namespaces, expected);
    ReleaseXMLTree(root);
    // A second read into the same result lists only its own.
    root = ParseXML("<plain/>", &r);
    EXPECT_TRUE(r.namespaces.empty());
    ReleaseXMLTree(root);
}

// A read tree added to a built one goes with it; a read that finds no element holds nothing.
TEST(XmlReadBlock, AReadTreeInsideABuiltOneGoesWithIt) {
    auto graft = [] {
        TXML* built = NewXMLElement();
        built->SetName("built");
        built->Add(ParseXML("<read><a>a text longer than the short string room</a><b/><c/><d/><e/><f/></read>"));
        ReleaseXMLTree(built);
        TXMLParseResult r;
        EXPECT_TRUE(ParseXML("no element here at all", &r)->IsEmpty());
        EXPECT_EQ(r.status, TXMLParseResult::noElement);
    };
    graft();
    const int64_t before = HeapAllocatedBytes();
    graft();
    EXPECT_EQ(HeapAllocatedBytes(), before);
}

// xmllint checks a document of ours with every awkward character; CTest runs it after this test.
TEST_F(XmlTest, WritesADocumentForTheBlackBoxCheck) {
    TestFolder dir;
    const std::string path = BlackBoxPath("velmoran-test.xml");
    TXML* root = New("w:document");
    root->AddAttr("xmlns:w", "http://schemas.openxmlformats.org/wordprocessingml/2006/main");
    root->SetSpacePreserve(true);
    TXML* body = root->AddWordChild("body");
    std::wstring all;
    for (wchar_t c = 0; c < 0x100; ++c) all.push_back(c);
    all += std::wstring(L"\xD83D\xDE00\xD800\xDFFF\xFFFE\xFFFF\uFFFD\u4E2D");
    for (int i = 0; i < 3; ++i) {
        TXML* t = body->AddWordChild("p")->AddWordChild("r")->AddWordChild("t");
        t->AddWideAttr("w:title", all);
        t->SetText(i == 0 ? all : i == 1 ? L" lead and trail " : L"plain");
    }
    TXML* marker = body->AddChild("vmq:marker");
    marker->SetTag(1);
    marker->SetText(all);
    XMLSwitches().lineBreaks = true;
    root->SetFileName(path.empty() ? dir.Path("velmoran-test.xml") : path);
    root->SaveToFile("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>", 0, false);
    TXML* back = LoadXMLFile(root->FileName());
    trees_.push_back(back);
    EXPECT_EQ(back->FindChild("w:body")->Count(), 4);
}

// Attribute names and values go through one shared table: thousands of distinct ones (it grows several times),
// long ones kept outside it, and repeats all read back as they were given.
TEST(XmlAttributes, ManyDistinctNamesAndValuesReadBackAsGiven) {
    TXMLAttributesScope scope;
    TXML* root = NewXMLElement();
    root->SetName("r");
    const std::wstring longValue(100, L'v');
    constexpr int kCount = 5000;
    for (int i = 0; i < kCount; ++i) {
        TXML* e = root->AddChild("e");
        const std::string n = std::to_string(i);
        e->AddAttr("n" + n, "v" + n);
        e->AddWideAttr("same", longValue + std::to_wstring(i % 7));
        e->AddAttr("x", i % 2 ? "odd" : "even");
    }
    for (int i = 0; i < kCount; ++i) {
        const TXML* e = root->Child(i);
        ASSERT_EQ(e->AttrCount(), 3) << i;
        const std::string n = std::to_string(i);
        EXPECT_EQ(e->AttrName(0), "n" + n) << i;
        EXPECT_EQ(e->AttrValue(0), L"v" + std::to_wstring(i)) << i;
        EXPECT_EQ(e->AttrValue(1), longValue + std::to_wstring(i % 7)) << i;
        EXPECT_EQ(e->AttrName(2), "x") << i;
        EXPECT_EQ(e->AttrValue(2), i % 2 ? L"odd" : L"even") << i;
    }
    ReleaseXMLTree(root);
}

// Values are shared only with those met lately: more distinct ones than that keeps, each named again long after
// (a style name per span, the spans after all the styles), beside values every element repeats.
TEST(XmlAttributes, ValuesMetLongAgoReadBackAsGiven) {
    TXMLAttributesScope scope;
    constexpr int kCount = 20000;
    std::string xml = "<r>";
    for (int i = 0; i < kCount; ++i) xml += "<s n=\"T" + std::to_string(i) + "\" f=\"text\"/>";
    for (int i = kCount - 1; i >= 0; --i) xml += "<p n=\"T" + std::to_string(i) + "\" f=\"text\" g=\"" + std::to_string(i % 3) + "\"/>";
    xml += "</r>";
    TXML* root = ParseXML(xml);
    ASSERT_EQ(root->Count(), 2 * kCount);
    for (int k = 0; k < 2 * kCount; ++k) {
        const TXML* e = root->Child(k);
        const int i = k < kCount ? k : 2 * kCount - 1 - k;
        ASSERT_EQ(e->AttrCount(), k < kCount ? 2 : 3) << k;
        EXPECT_EQ(e->AttrValue(0), L"T" + std::to_wstring(i)) << k;
        EXPECT_EQ(e->AttrValue(1), L"text") << k;
        if (k >= kCount) EXPECT_EQ(e->AttrValue(2), std::to_wstring(i % 3)) << k;
    }
    ReleaseXMLTree(root);
}
