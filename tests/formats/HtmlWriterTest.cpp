// The HTML writer: encodings, the page frame, runs, links, anchors, notes, lists, borders and pictures.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "DocxReaderSupport.h"
#include "HtmlWriterSupport.h"
#include "document/fields/Field.h"
#include "document/shapes/Shape.h"
#include "formats/html/HtmlClip.h"
#include "foundation/strings/CodePages.h"

using namespace htmlwtest;

namespace {

// The outer group stays open here and Rtf() closes it. The colour table begins with an empty
// entry, so \cf0 is the automatic colour, \cf1 red and \cf2 black. Font 2 carries the symbol
// character set, which the glyph image checks depend on.
const char kHead[] = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}{\\f1 Arial;}{\\f2\\fcharset2 Symbol;}}"
                     "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue0;}";

// The one brace added closes the group that kHead opens, so the body must balance its own braces.
// Since the head is still open, a body may begin with further tables, as the list test does.
std::string Rtf(const std::string& body) {
    return std::string(kHead) + body + "}";
}

// Picture data in RTF is plain hex, two digits to a byte. The loop variable has to be unsigned:
// with a signed char the byte 0x89 would widen to ffffff89 and the three-byte buffer would keep
// "ff" instead of "89".
std::string PngHex() {
    std::string hex;
    for (unsigned char c : docxtest::WhitePng()) {
        char b[3];
        std::snprintf(b, sizeof b, "%02x", c);
        hex += b;
    }
    return hex;
}

// A file that can't be loaded gives an empty string, so a test that expects content fails on its
// comparison instead of stopping on an exception.
std::string ReadFile(const std::string& path) {
    TMemory m;
    try {
        m.LoadFromFile(path);
    } catch (...) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(m.Data()), static_cast<size_t>(m.Length()));
}

// The value of the first src attribute.
std::string FirstSrc(const std::string& html) {
    // Five characters are skipped to get past src=" and the value runs to the next quote. For
    // src="a.png" at position 0 the value starts at 5, the closing quote is at 10, and 10 - 0 - 5
    // gives the length 5.
    const size_t at = html.find("src=\"");
    if (at == std::string::npos) return {};
    return html.substr(at + 5, html.find('"', at + 5) - at - 5);
}

}  // namespace

TEST(HtmlWriter, TextLengthsAndPathsAreEncodedForHtml) {
    // In a run of spaces the last one stays an ordinary space and those before it become no-break
    // spaces (C2 A0 in UTF-8), because a browser would otherwise show the run as one. A double
    // quote is escaped only when the second argument asks for it, since it does no harm in body
    // text.
    struct {
        std::wstring text;
        bool quotes;
        std::string html;
    } const texts[] = {
        {L"a  b", false, "a\xC2\xA0 b"},
        {L"a   b", false, "a\xC2\xA0\xC2\xA0 b"},
        {L"<&>\"", false, "&lt;&amp;&gt;\""},
        {L"<&>\"", true, "&lt;&amp;&gt;&quot;"},
        {L"\u00e9\u20ac", false, "\xC3\xA9\xE2\x82\xAC"},
    };
    for (const auto& t : texts) EXPECT_EQ(HtmlEscapeText(t.text, t.quotes), t.html);
    // Attribute values can never end their attribute early.
    EXPECT_EQ(HtmlAttrText(std::wstring_view(L"a\"b<c>&d")), "a&quot;b&lt;c&gt;&amp;d");

    // There are 20 twips to a point and the result is rounded to one decimal: 283 / 20 = 14.15 is
    // written as 14.2pt, and 1 / 20 = 0.05 as 0.1pt. A decimal of zero is dropped, and a zero
    // length carries no unit.
    struct {
        int32_t twips;
        const char* css;
    } const lengths[] = {{1440, "72pt"}, {0, "0"}, {283, "14.2pt"}, {-283, "-14.2pt"}, {20, "1pt"}, {30, "1.5pt"},
                         {1, "0.1pt"}};
    for (const auto& l : lengths) EXPECT_EQ(TwipsToCss(l.twips), l.css) << l.twips;
    // Backslashes become the forward slashes of a URL and spaces are percent-encoded, while the
    // separators themselves are left readable.
    EXPECT_EQ(UrlPath("my pics\\a b.png"), "my%20pics/a%20b.png");
}

// \fs24 counts half points, so the text is 12 points. That formatting goes into the p rule of the
// head, which is why the paragraph below appears as a bare <p> with no span inside.
TEST(HtmlWriter, DefaultFormattingGivesThePRuleAndTheHead) {
    TPageFolder folder;
    const std::string html = PageOf(Rtf("\\pard\\fs24 Hello\\par"), folder.Path());
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. The prefix stops after the comma in the Generator value, leaving the rest of that
    // value unchecked.
    EXPECT_EQ(html.rfind("<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n"
                         "<meta name=Generator content=\"Velmoran Word Processor 4.1.2.0, ",
                         0),
              0u)
        << html;
    EXPECT_NE(html.find("<style>p{margin-top:0;margin-bottom:0;font-family:Times New Roman;font-size:12pt}</style>"
                        "\r\n</head>\r\n<body>\r\n<p>Hello</p>\r\n</body>\r\n</html>"),
              std::string::npos)
        << html;
    // Seven characters is the length of </html>: the page ends right there, with no line break
    // after it.
    EXPECT_EQ(html.substr(html.size() - 7), "</html>");
}

// The same text is written twice, the second time with the clip flag set, and the two bodies are
// compared whole. Anything else that differed between a page and a clip body would therefore show
// up here too.
TEST(HtmlWriter, ClipMarkersEncloseExactlyTheBody) {
    TPageFolder folder;
    const std::string rtf = Rtf("\\pard One\\par\\pard Two\\par");
    const std::string page = PageOf(rtf, folder.Path());
    const std::string clip = PageOf(rtf, folder.Path(), true);
    const std::string body = BodyOf(page);
    // An empty body would let the comparison below hold for a pair of markers with nothing between
    // them, so it is ruled out first.
    ASSERT_FALSE(body.empty());
    EXPECT_EQ(BodyOf(clip), "<!--StartFragment-->\r\n\r\n" + body + "\r\n<!--EndFragment-->\r\n");
}

TEST(HtmlWriter, RunsAreSpansAroundInlineTags) {
    struct {
        const char* rtf;
        // This is a fragment to be found somewhere in the page. Literals are split after some hex
        // escapes because a following b or c would be read as another hex digit. The 9.6pt of the
        // superscript is 80 % of 12 points, and the space after a line break is written as &nbsp;
        // because a browser drops a plain one there.
        const char* html;
    } const cases[] = {
        // bold red on a black regular base
        {"\\pard\\fs24 plain text here \\b\\cf1 red\\b0\\cf0  more plain text\\par",
         "plain text here <span style=\"color:red\"><b>red</b></span> more plain text"},
        // a superscript of 12-point text
        {"\\pard\\fs24 plain text here \\super sup\\nosupersub  more plain text\\par",
         "<sup><span style=\"font-size:9.6pt;\">sup</span></sup>"},
        {"\\pard plain text here \\i\\ul\\strike x\\i0\\ulnone\\strike0  more plain text\\par", "<i><s><u>x</u></s></i>"},
        {"\\pard plain text here {\\f1 arial} more plain text\\par",
         "<span style=\"font-family:Arial\">arial</span>"},
        {"\\pard a  b\\par", "<p>a\xC2\xA0 b</p>"},
        {"\\pard a\\line  b\\par", "<p>a<br>&nbsp;b</p>"},
        {"\\pard a\\emdash b\\endash c\\~d\\par", "<p>a\xE2\x80\x94" "b\xE2\x80\x93" "c&nbsp;d</p>"},
        {"\\pard x < y & z\\par", "<p>x &lt; y &amp; z</p>"},
        {"\\pard text\\par\\pard\\par\\pard text\\par", "<p>&nbsp;</p>"},
        // a character beyond 16 bits, and a lone half of a pair
        {"\\pard x\\u-10179?\\u-8704?y\\par", "<p>x\xF0\x9F\x98\x80y</p>"},
        {"\\pard x\\u-10179?y\\par", "<p>x\xEF\xBF\xBDy</p>"},
    };
    TPageFolder folder;
    // Most rows surround the formatted run with longer plain text, so the plain formatting is the
    // one the paragraph is based on and the run in the middle is what needs a span.
    for (const auto& c : cases) {
        const std::string html = PageOf(Rtf(c.rtf), folder.Path());
        EXPECT_NE(html.find(c.html), std::string::npos) << c.rtf << "\n" << html;
    }
}

TEST(HtmlWriter, LinksAndBookmarksWriteEscapedTargetsAndIds) {
    TPageFolder folder;
    // Backslashes pass through three layers: the C++ literal, RTF, and the quoting inside the
    // field. Eight in the source are four in the RTF, two in the instruction and one in the path,
    // which the page writes as a slash. The four before l leave a single one, the start of the \l
    // switch.
    struct {
        const char* instr;
        const char* html;
    } const cases[] = {
        {"HYPERLINK \"www.example.com\"", "<a href=\"http://www.example.com\""},
        {"HYPERLINK \"http://a.example/?x=1&y=2\"", "<a href=\"http://a.example/?x=1&amp;y=2\""},
        {"HYPERLINK \"my file.doc\"", "<a href=\"my%20file.doc\""},
        {"HYPERLINK \"sub\\\\\\\\x y.doc\"", "<a href=\"sub/x%20y.doc\""},
        {"HYPERLINK \\\\l \"mark\"", "<a href=\"#mark\""},
        {"PAGEREF mark \\\\h", "<a href=\"#mark\""},
        {"HYPERLINK \"http://e.example/\" \\\\o \"say \\\\\"hi\\\\\"\"", "title=\"say &quot;hi&quot;\""},
    };
    for (const auto& c : cases) {
        rtftest::TReadResult r = rtftest::ReadRtfText(
            Rtf(std::string("\\pard {\\field{\\*\\fldinst ") + c.instr + "}{\\fldrslt link}} after\\par"));
        ASSERT_TRUE(r.Ok);
        r.Doc->FileName = folder.Path() + "doc.rtf";
        const std::string html = WritePage(*r.Doc, folder.Path());
        EXPECT_NE(html.find(c.html), std::string::npos) << c.instr << "\n" << html;
        // The anchor must close straight after the field's result, so that the text following the
        // field is not part of the link.
        EXPECT_NE(html.find(">link</a> after"), std::string::npos) << html;
    }

    // A quote in a bookmark's name stays inside its attribute.
    rtftest::TReadResult r = rtftest::ReadRtfText(Rtf("\\pard a{\\*\\bkmkstart ab}b{\\*\\bkmkend ab}c\\par"));
    ASSERT_TRUE(r.Ok);
    // A bookmark field keeps its name in Instruction, so the name is changed there after reading.
    // This puts a quote into the name without having to pass one through the RTF reader.
    for (int i = 0; i < r.Doc->Fields.Count(); ++i) {
        auto* f = static_cast<TField*>(r.Doc->Fields[i]);
        if (f->Kind == fkBookmark) f->Instruction = L"a\"b";
    }
    // The bookmark's start is written as an empty anchor element in front of the b, so the marked
    // text itself is not wrapped in a link.
    EXPECT_NE(WritePage(*r.Doc, folder.Path()).find("a<a id=\"a&quot;b\"></a>b"), std::string::npos);

    // A quote in a face name neither ends a span's style nor breaks the head's rule.
    const std::string faces = PageOf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}{\\f3 Bad\"Face<x>;}}"
                                     "\\pard plain text here {\\f3 odd} more plain text\\par}",
                                     folder.Path());
    // The quote and the angle brackets are dropped from the face name rather than escaped:
    // Bad"Face<x> becomes BadFacex. Inside a style attribute that leaves nothing that could end
    // the attribute or open a tag.
    EXPECT_NE(faces.find("<span style=\"font-family:BadFacex\">odd</span>"), std::string::npos) << faces;
    // The same face is now the default font, so its name reaches the p rule in the head instead of
    // a span. That is a different place in the page and needs the same treatment.
    const std::string headFace = PageOf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Bad\"Face<x>;}}\\pard text\\par}",
                                        folder.Path());
    EXPECT_NE(headFace.find("font-family:BadFacex;"), std::string::npos) << headFace;
}

// A reference and its note text carry two ids that point at one another. The footnote's reference
// is _0 and links to _1, whose number links back to _0; the endnote uses _2 and _3 in the same
// way.
TEST(HtmlWriter, NotesLinkBothWaysAfterOneSeparatorRuleEach) {
    TPageFolder folder;
    const std::string html = PageOf(
        Rtf("\\pard Text{\\chftn{\\footnote\\pard{\\chftn} Foot text.}} more{\\chftn{\\footnote\\ftnalt\\pard{\\chftn} "
            "End text.}}\\par"),
        folder.Path());
    // The count is two because footnotes and endnotes are separate blocks, and each opens with an
    // empty paragraph and a short rule.
    EXPECT_EQ(Count(html, "<p>&nbsp;</p>\r\n<hr align=\"left\" size=\"1\" width=\"33%\">\r\n"), 2) << html;
    const size_t foot = html.find("<a id=\"_1\"></a><a href=\"#_0\">1</a> Foot text.");
    // The endnote is labelled i where the footnote is labelled 1, which shows that the two kinds
    // are numbered apart and in different formats.
    const size_t end = html.find("<a id=\"_3\"></a><a href=\"#_2\">i</a> End text.");
    EXPECT_NE(html.find("Text<a id=\"_0\"></a><a href=\"#_1\">1</a> more<a id=\"_2\"></a><a href=\"#_3\">i</a>"),
              std::string::npos)
        << html;
    ASSERT_NE(foot, std::string::npos) << html;
    ASSERT_NE(end, std::string::npos) << html;
    // The footnotes are written before the endnotes.
    EXPECT_LT(foot, end);
}

TEST(HtmlWriter, ListLabelsBordersAndShadingWrapTheParagraphs) {
    TPageFolder folder;
    // In the level text \'02 is the length and \'00 the placeholder for the number of level 0,
    // followed by a full stop. \levelnumbers says that the placeholder is at position 1. Starting
    // from 1, the two paragraphs are labelled 1. and 2.
    const std::string list = PageOf(
        Rtf("{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}"
            "{\\levelnumbers\\'01;}\\fi-360\\li720}\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}"
            "\\pard\\ls1\\fi-360\\li720 first\\par second\\par"),
        folder.Path());
    // The label is written out as text in an ordinary paragraph. The check ends after the first
    // no-break space, so the width of the gap up to the paragraph text stays open.
    EXPECT_NE(list.find("<p>1.&nbsp;"), std::string::npos) << list;
    EXPECT_NE(list.find("<p>2.&nbsp;"), std::string::npos) << list;

    // Two paragraphs in one border with a line between: one outer div and one separator div.
    const std::string borders = PageOf(
        Rtf("\\pard\\brdrt\\brdrs\\brdrw10\\brdrb\\brdrs\\brdrw10\\brdrl\\brdrs\\brdrw10\\brdrr\\brdrs\\brdrw10"
            "\\brdrbtw\\brdrs\\brdrw10 one\\par two\\par\\pard three\\par"),
        folder.Path());
    // \brdrw10 is 10 twips, which is 0.5pt. Neighbouring paragraphs with the same border share one
    // div, and the line between them is an empty div with a top border. The third paragraph has no
    // border, so the div must close before it.
    EXPECT_NE(borders.find("<div style=\"border:0.5pt solid black;padding:1pt 4pt 1pt 4pt;\">\r\n<p>one</p>\r\n"
                           "<div style=\"border-top:0.5pt solid black;padding-bottom:1pt\"></div>\r\n<p>two</p>\r\n"
                           "</div>\r\n<p>three</p>"),
              std::string::npos)
        << borders;

    const std::string shaded = PageOf(Rtf("\\pard\\cbpat1 red back\\par\\pard plain\\par\\pard plain\\par"),
                                      folder.Path());
    // \cbpat1 picks entry 1 of the colour table in kHead, which is red. The shading sits on a div
    // around the paragraph.
    EXPECT_NE(shaded.find("<div style=\"background:red\">\r\n<p>"), std::string::npos) << shaded;
    // A closing tag has a slash after its bracket, so it isn't counted as an opening one. Equal
    // counts show that a div is not left open when the shading stops at the plain paragraphs.
    EXPECT_EQ(Count(shaded, "<div"), Count(shaded, "</div>"));
}

// HTML has no tab, so the gap is filled with characters. The number needed depends on measured
// font widths, so the checks give lower bounds and not exact counts.
TEST(HtmlWriter, TabsFillTheirLaidOutWidth) {
    TPageFolder folder;
    const std::string plain = BodyOf(PageOf(Rtf("\\pard a\\tab b\\par"), folder.Path()));
    EXPECT_GE(Count(plain, "&nbsp;"), 1) << plain;
    // A right-aligned stop at 5000 twips lies 250 points into the line, with dots as its leader.
    // The two letters take up little of that, so well over twenty dots are expected between them.
    const std::string dots = BodyOf(PageOf(Rtf("\\pard\\tqr\\tldot\\tx5000 a\\tab b\\par"), folder.Path()));
    const size_t a = dots.find('a'), b = dots.find('b', a);
    // Searching from npos finds nothing, so if the a were missing b would be npos as well, and
    // this one check covers both letters.
    ASSERT_NE(b, std::string::npos);
    EXPECT_GE(Count(dots.substr(a, b - a), "."), 20) << dots;
}

TEST(HtmlWriter, PicturesAreCopiedBesideThePage) {
    TPageFolder folder;
    const std::string html = PageOf(
        Rtf("\\pard x{\\pict\\pngblip\\picw96\\pich96\\picwgoal1440\\pichgoal720 " + PngHex() + "}y\\par"),
        folder.Path());
    // The size comes from the goal, not from the picture's own 96 by 96. 1440 twips are one inch,
    // or 96 pixels, and 720 twips are 48.
    EXPECT_NE(html.find("x<img border=\"0\" src=\"Img000001.png\" width=\"96\" height=\"48\">y"), std::string::npos)
        << html;
    // The file beside the page has to hold the same bytes as the embedded picture, which shows
    // that it is copied and not encoded again.
    EXPECT_EQ(ReadFile(folder.Path() + "Img000001.png"), docxtest::WhitePng());

    // Symbol-font characters become glyph images; one image per distinct glyph.
    const std::string symbols = PageOf(Rtf("\\pard {\\f2 aba}\\par"), folder.Path());
    // The text aba gives three image elements but needs two files, because the glyph for a is used
    // twice. The count of the first source name below checks that sharing.
    EXPECT_EQ(Count(symbols, "<img border=\"0\" src=\"symbol"), 3) << symbols;
    const std::string first = FirstSrc(symbols);
    // The first four bytes are the start of the PNG signature, enough to show that an image was
    // written under the name the page uses.
    EXPECT_EQ(ReadFile(folder.Path() + first).substr(0, 4), "\x89PNG");
    EXPECT_EQ(Count(symbols, first), 2);
    // A byte of 0x80-0x9F is drawn from its own place in the font, not from where code page 1252 would put it.
    const std::string high = PageOf(Rtf("\\pard {\\f2 \\'80\\'ac}\\par"), folder.Path());
    EXPECT_EQ(Count(high, "<img border=\"0\" src=\"symbol"), 2) << high;
    // The search for the second source starts five characters after the first, past the src="
    // already found. In code page 1252 the byte 0x80 is U+20AC, whose low byte is AC, so a mapping
    // through that page could give both characters the same glyph. Two different names rule that
    // out.
    const size_t second = high.find("src=\"", high.find("src=\"") + 5);
    EXPECT_NE(FirstSrc(high), high.substr(second + 5, high.find('"', second + 5) - second - 5));
}

TEST(HtmlWriter, AFailedPictureCopyFailsTheSaveAndEndsTheTemporaryView) {
    TPageFolder folder;
    rtftest::TReadResult r = rtftest::ReadRtfText(
        Rtf("\\pard x{\\pict\\pngblip\\picw96\\pich96\\picwgoal1440\\pichgoal720 " + PngHex() + "}y\\par"));
    ASSERT_TRUE(r.Ok);
    // A file stands where the page's folder would be.
    SaveStringToFile(folder.Path() + "blocker", "x");
    // The depth of the flag stack is noted before the save and compared afterwards. A failed save
    // that left an entry behind would show as a higher number.
    const int32_t flags = r.Doc->GetFlagStackUsed();
    // The name blocker already belongs to a file, so no folder of that name can be made and the
    // picture has nowhere to go. WritePage reports a failed save as the text <failed>.
    EXPECT_EQ(WritePage(*r.Doc, folder.Path() + "blocker\\"), "<failed>");
    // The temporary view has ended (a scratch document keeps the view it was written in).
    EXPECT_FALSE(r.Doc->GetStateFlag(sfTempViewMode));
    EXPECT_EQ(r.Doc->GetFlagStackUsed(), flags);
}

TEST(HtmlWriter, TheClipIsWrittenIntoAFreshFolderWithFilePictureSources) {
    TPageFolder folder;
    const std::string clipFolder = folder.Path() + "clip\\";
    // A file is put into the folder beforehand to stand for an earlier clip. It must be gone after
    // the write, or old pictures would pile up beside the new page.
    ForceFolder(clipFolder);
    SaveStringToFile(clipFolder + "stale.png", "old");
    rtftest::TReadResult r = rtftest::ReadRtfText(
        Rtf("\\pard x{\\pict\\pngblip\\picw96\\pich96\\picwgoal1440\\pichgoal720 " + PngHex() + "}y\\par"));
    ASSERT_TRUE(r.Ok);
    formatstest::TWriterScope writer(kFormatHtml, WriteHtml);
    TDocRangeRec range{};
    r.Doc->GetMainTextRange(range);
    ASSERT_TRUE(WriteHtmlClipPage(*r.Doc, range, clipFolder));
    EXPECT_FALSE(FileExists(clipFolder + "stale.png"));
    const std::string html = ReadFile(clipFolder + "clip.htm");
    // The first marker comes straight after the body tag and the last one straight before its end,
    // so the picture falls within the fragment.
    EXPECT_NE(html.find("<body>\r\n<!--StartFragment-->\r\n\r\n<p>x<img"), std::string::npos) << html;
    EXPECT_NE(html.find("\r\n<!--EndFragment-->\r\n</body>"), std::string::npos);
    // "Img", the tick count, six digits: the picture lies beside the page and is named by its full path.
    const std::string src = FirstSrc(html);
    ASSERT_EQ(src.rfind("file://", 0), 0u) << src;
    // The part after the last slash is the file name, used again below to read the picture from
    // the clip folder.
    const std::string name = src.substr(src.rfind('/') + 1);
    EXPECT_EQ(name.rfind("Img", 0), 0u);
    // Ten characters are the six digits of the picture number and the four of .png.
    EXPECT_EQ(name.substr(name.size() - 10), "000001.png");
    // Img, six digits and .png make 13 characters. A longer name shows that something stands
    // between Img and the number, unlike the plain Img000001.png of a saved page.
    EXPECT_GT(name.size(), 3 + 6 + 4u);
    EXPECT_EQ(ReadFile(clipFolder + name), docxtest::WhitePng());
}

TEST(HtmlWriter, TablesShareOneGridOfEveryCellEdge) {
    // \cellx gives a cell's right edge in twips, so 2000 is 100pt. With edges at 2000 and 5000 in
    // one row and 3000 and 5000 in the next, the grid has columns of 100, 50 and 100pt, and B and
    // C span two each. No cell covers the middle column alone, so a last row of zero height states
    // the widths.
    struct {
        const char* name;
        const char* rtf;
        // \trwWidth5000 is in fiftieths of a percent, so it means 100 %, and cells ending at 2000
        // and 8000 take 25 % and 75 %. In the indented table the left edge at 720 twips gives a
        // 36pt margin, and 2720 - 720 = 2000 leaves 100pt of width.
        std::vector<const char*> present;
        // Text that must not occur in the page. The regular table needs neither spans nor a row of
        // widths, and the text of a cell merged into the one above is not written.
        std::vector<const char*> absent;
        // In the table with differing rows four real cells and three fillers make 7. In the
        // vertical merge the cell above spans both rows and the merged one has no element, which
        // leaves 3.
        int cells;  // td elements, fillers included
    } const cases[] = {
        {"all rows cover all columns",
         "\\trowd\\cellx2000\\cellx4000\\pard\\intbl A\\cell B\\cell\\row"
         "\\trowd\\cellx2000\\cellx4000\\pard\\intbl C\\cell D\\cell\\row\\pard after\\par",
         {"<table style=\"border-spacing:0;border-collapse:collapse;width:200pt\">\r\n<tr>\r\n"
          "<td valign=\"top\" style=\"width:100pt;padding:0;border:none\">\r\n<p>A</p>\r\n</td>",
          "</table>\r\n<p>after</p>"},
         {"colspan", "height:0;border:none"},
         4},
        {"rows split differently",
         "\\trowd\\cellx2000\\cellx5000\\pard\\intbl A\\cell B\\cell\\row"
         "\\trowd\\cellx3000\\cellx5000\\pard\\intbl C\\cell D\\cell\\row\\pard after\\par",
         {"<td valign=\"top\" colspan=\"2\" style=\"padding:0;border:none\">\r\n<p>B</p>",
          "<td valign=\"top\" colspan=\"2\" style=\"padding:0;border:none\">\r\n<p>C</p>",
          "<tr style=\"height:0;border:none\">\r\n<td style=\"width:100pt;border:none\"></td>\r\n"
          "<td style=\"width:50pt;border:none\"></td>\r\n<td style=\"width:100pt;border:none\"></td>\r\n</tr>"},
         {},
         7},
        {"a vertical merge",
         "\\trowd\\clvmgf\\cellx2000\\cellx4000\\pard\\intbl A\\cell B\\cell\\row"
         "\\trowd\\clvmrg\\cellx2000\\cellx4000\\pard\\intbl hidden\\cell D\\cell\\row\\pard after\\par",
         {"<td valign=\"top\" rowspan=\"2\" style=\"width:100pt;", "<tr>\r\n<td valign=\"top\" style=\"padding:0;border:none\">\r\n<p>D</p>"},
         {"hidden"},
         3},
        {"a preferred width of 100 %",
         "\\trowd\\trftsWidth2\\trwWidth5000\\cellx2000\\cellx8000\\pard\\intbl A\\cell B\\cell\\row\\pard after\\par",
         {"width:100%\">", "style=\"width:25.00%;", "style=\"width:75.00%;"},
         {},
         2},
        {"a centred table",
         "\\trowd\\trqc\\cellx2000\\pard\\intbl A\\cell\\row\\pard after\\par",
         {"width:100pt;margin-left:auto;margin-right:auto\">"},
         {},
         1},
        {"an indented table with cell margins, borders and shading",
         "\\trowd\\trleft720\\trpaddl108\\trpaddfl3\\clcbpat1\\clbrdrt\\brdrs\\brdrw20\\clbrdrb\\brdrs\\brdrw20"
         "\\cellx2720\\pard\\intbl A\\cell\\row\\pard after\\par",
         {"margin-left:36pt;width:100pt\">", "background:red;", "border-top:1pt solid black;"},
         {},
         1},
    };
    TPageFolder folder;
    for (const auto& c : cases) {
        // Names the table in a failure message, since the rows run through the same checks.
        SCOPED_TRACE(c.name);
        const std::string html = PageOf(Rtf(c.rtf), folder.Path());
        for (const char* p : c.present) EXPECT_NE(html.find(p), std::string::npos) << p << "\n" << html;
        for (const char* a : c.absent) EXPECT_EQ(html.find(a), std::string::npos) << a << "\n" << html;
        EXPECT_EQ(Count(html, "<td"), c.cells) << html;
        // A cell or row left open would shift everything after it in a browser, while the searches
        // for single fragments above could still succeed.
        EXPECT_EQ(Count(html, "<td"), Count(html, "</td>"));
        EXPECT_EQ(Count(html, "<tr"), Count(html, "</tr>"));
    }
}

TEST(HtmlWriter, HorizontalLinesAreStyledRulesBetweenParagraphs) {
    // The reader delivers an ordinary picture, and the properties set on its shape turn it into a
    // rule. That way the writer's output for rules is tested without RTF that describes one.
    struct {
        // The percentage is in tenths, so 500 is 50 %, and centring splits the other half into
        // margins of 25 %. A percentage of 0 means that the width in twips counts instead: 4500
        // gives 225pt. A height of 1 still gives 1.5pt, the same as when no height is set. Fill
        // colour 255 is red, as red is the low byte.
        std::vector<std::pair<int32_t, int32_t>> props;
        const char* html;
    } const cases[] = {
        {{{spPctHR, 500}, {spAlignHR, 1}}, "<hr style=\"width:50%;margin-left:25%;margin-right:25%;height:1.5pt;"},
        {{{spPctHR, 0}, {spWidthHR, 4500}, {spAlignHR, 2}, {spHeightHR, 40}, {spFillColor, 255}},
         "<hr style=\"width:225pt;height:2pt;background:red;border:0;text-align:right;margin-right:0\">"},
        {{{spPctHR, 1000}, {spAlignHR, 0}, {spHeightHR, 1}},
         "<hr style=\"width:100%;margin-left:0%;margin-right:0%;height:1.5pt;"},
    };
    TPageFolder folder;
    for (const auto& c : cases) {
        rtftest::TReadResult r = rtftest::ReadRtfText(
            Rtf("\\pard a{\\pict\\pngblip\\picw96\\pich96\\picwgoal1440\\pichgoal720 " + PngHex() + "}b\\par"));
        ASSERT_TRUE(r.Ok);
        // The next line takes the first shape, so there must be one. It also shows that the
        // picture was read as a single shape.
        ASSERT_EQ(r.Doc->Shapes.Count(), 1);
        auto* shape = static_cast<TShape*>(r.Doc->Shapes[0]);
        for (const auto& p : c.props) shape->Props->SetProp(p.first, p.second);
        const std::string html = WritePage(*r.Doc, folder.Path());
        // The paragraph is closed around the rule, which cannot stand inside it.
        EXPECT_NE(html.find(std::string("<p>a</p>\r\n") + c.html), std::string::npos) << html;
        // The rule's style ends with the quote and bracket, and b opens a new paragraph. The text
        // on either side must not run on in the same one.
        EXPECT_NE(html.find("\">\r\n<p>b</p>"), std::string::npos) << html;
        // The shape is still a picture in the document, but as a rule it must not be written as an
        // image as well.
        EXPECT_EQ(html.find("<img"), std::string::npos);
    }
    // A paragraph that holds only the rule gives the rule alone.
    rtftest::TReadResult r = rtftest::ReadRtfText(
        Rtf("\\pard a\\par\\pard {\\pict\\pngblip\\picw96\\pich96\\picwgoal1440\\pichgoal720 " + PngHex() +
            "}\\par\\pard b\\par"));
    ASSERT_TRUE(r.Ok);
    static_cast<TShape*>(r.Doc->Shapes[0])->Props->SetProp(spPctHR, 1000);
    const std::string html = WritePage(*r.Doc, folder.Path());
    EXPECT_NE(html.find("<p>a</p>\r\n<hr style=\"width:100%;"), std::string::npos) << html;
    EXPECT_NE(html.find("\">\r\n<p>b</p>"), std::string::npos) << html;
    // Two paragraphs, a and b: no empty one is left before or after the rule where its own
    // paragraph was.
    EXPECT_EQ(Count(html, "<p"), 2) << html;
}

namespace {

// The text a browser shows, roughly: tags dropped, the entities we write decoded, runs of white space as one.
std::string VisibleText(const std::string& html) {
    std::string body = BodyOf(html), out;
    // The loop has no step of its own. Each branch moves i past what it has used: a tag, an
    // entity, a two-byte space or one character.
    for (size_t i = 0; i < body.size();) {
        if (body[i] == '<') {
            const size_t end = body.find('>', i);
            // A tag without an end stops the reading, and what was gathered up to there is
            // returned.
            if (end == std::string::npos) break;
            const std::string tag = body.substr(i, end - i + 1);
            // These tags separate words, so they leave a space: word<sup>1</sup> gives "word 1"
            // and not "word1". Other tags leave nothing, because a word with a bold letter inside
            // is still one word.
            if (tag.rfind("<p", 0) == 0 || tag.rfind("<br", 0) == 0 || tag.rfind("<td", 0) == 0 ||
                tag.rfind("<sup", 0) == 0)
                out += ' ';
            i = end + 1;
            continue;
        }
        // A soft hyphen becomes nothing, so a word that holds one stays whole. Decoded text is not
        // looked at again, so &amp;lt; gives &lt; and not a bracket.
        static const std::pair<const char*, const char*> kEntities[] = {
            {"&nbsp;", " "}, {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&shy;", ""}};
        bool entity = false;
        for (const auto& e : kEntities)
            if (body.compare(i, std::strlen(e.first), e.first) == 0) {
                out += e.second;
                i += std::strlen(e.first);
                entity = true;
                break;
            }
        if (entity) continue;
        if (body.compare(i, 2, "\xC2\xA0") == 0) {
            out += ' ';
            i += 2;
            continue;
        }
        // The page's line breaks count as spaces, as they do in a browser.
        out += body[i] == '\r' || body[i] == '\n' ? ' ' : body[i];
        ++i;
    }
    return out;
}

// A word is a run of ASCII letters and digits. In the C locale the bytes of an accented letter end
// a word, but the document's text and the page go through this same function, so both are split at
// the same places. Several separators in a row give no empty words.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        // The cast is needed because isalnum is undefined for the negative values a plain char can
        // have.
        if (std::isalnum(static_cast<unsigned char>(c))) {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    // Text that ends inside a word has no separator to push it, so the last word is added here.
    if (!word.empty()) words.push_back(word);
    return words;
}

}  // namespace

// Documents of other programs: every word of the main text reaches the page in order, and the page's elements
// are balanced.
TEST(HtmlWriter, FixturePagesKeepEveryWordInOrder) {
    TPageFolder folder;
    for (const char* name : {"PANDOC_TABLES", "PANDOC_LISTS", "PANDOC_NOTES", "PANDOC_PICTURE", "ABIWORD_SECTIONS",
                             "ABIWORD_TABLES", "ABIWORD_NOTES", "ABIWORD_LISTTEXT"}) {
        SCOPED_TRACE(name);
        rtftest::TReadResult r = rtftest::ReadRtfText(formatstest::ResourceBytes(name, "RTFFIX"));
        ASSERT_TRUE(r.Ok);
        TDocRangeRec range{};
        r.Doc->GetMainTextRange(range);
        std::wstring text;
        r.Doc->GetRangeTextW(range, 0, text);
        const std::string html = WritePage(*r.Doc, folder.Path());
        ASSERT_NE(html, "<failed>");
        const std::vector<std::string> expected = Words(WideToUtf8(text)), written = Words(VisibleText(html));
        // Without a word to look for, the loop below would pass while testing nothing.
        ASSERT_FALSE(expected.empty());
        // The position only moves forward, so the expected words must appear in the page in their
        // order, with others allowed in between. For "one two" against "1 one 2 two" the matches
        // are at 1 and 3, so list labels and note numbers do no harm.
        size_t at = 0;
        for (const std::string& w : expected) {
            while (at < written.size() && written[at] != w) ++at;
            ASSERT_LT(at, written.size()) << "missing or out of order: " << w << "\n" << WideToUtf8(text) << "\n" << html;
            // Stepping past the match makes a repeated word need a second occurrence in the page.
            ++at;
        }
        // Opening tags are counted by their first letters because they may carry attributes. The
        // space in "<a " keeps other tags that begin with a out of the count.
        for (const auto& tag : {std::pair<const char*, const char*>{"<p", "</p>"}, {"<td", "</td>"}, {"<tr", "</tr>"},
                                {"<table", "</table>"}, {"<div", "</div>"}, {"<span", "</span>"}, {"<a ", "</a>"}})
            EXPECT_EQ(Count(html, tag.first), Count(html, tag.second)) << tag.first;
    }
}

// Saved to the document's own file: the page and its pictures beside it, the document's saved state untouched.
TEST(HtmlWriter, AFileTargetGetsThePageWithItsPicturesBesideIt) {
    TPageFolder folder;
    rtftest::TReadResult r = rtftest::ReadRtfText(
        Rtf("\\pard Page {\\pict\\pngblip\\picw96\\pich96\\picwgoal1440\\pichgoal720 " + PngHex() + "}\\par"));
    ASSERT_TRUE(r.Ok);
    formatstest::TWriterScope writer(kFormatHtml, WriteHtml);
    THtmlPageOptions page;
    // The folder is relative to the page. It is given with a backslash and appears in the
    // picture's source with a slash.
    page.PictureFolder = "page_files\\";
    page.Title = L"A \"title\" <here>";
    page.Author = L"Ann \"A\" Author";
    THtmlPageScope scope(page);
    // Target and Memory are left at their defaults here, and the page goes to the file named by
    // the document.
    r.Doc->FileName = folder.Path() + "page.htm";
    // The document is marked as changed so that the later check can tell whether saving a page
    // clears the mark.
    r.Doc->SetModified(true);
    TDocSavingOptions options;
    options.Flags = dsHtml;
    r.Doc->GetMainTextRange(options.Range);
    ASSERT_EQ(r.Doc->Save(options), 0);
    // The file is closed before it is read back.
    r.Doc->CloseFile();
    EXPECT_TRUE(r.Doc->NeedsSaving());
    const std::string html = ReadFile(folder.Path() + "page.htm");
    EXPECT_EQ(html.rfind("<html>\r\n<head>", 0), 0u) << html;
    // The title is escaped like an attribute, quotes included, although it stands in element text.
    EXPECT_NE(html.find("<title>A &quot;title&quot; &lt;here&gt;</title>\r\n"
                        "<meta name=\"Author\" content=\"Ann &quot;A&quot; Author\">\r\n"),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("Page <img border=\"0\" src=\"page_files/Img000001.png\" width=\"96\" height=\"48\">"),
              std::string::npos)
        << html;
    EXPECT_EQ(ReadFile(folder.Path() + "page_files\\Img000001.png"), docxtest::WhitePng());
}

// The page background: its colour on the body, automatic text made readable on it, its picture copied.
TEST(HtmlWriter, ThePageBackgroundColoursTheBodyAndItsAutomaticText) {
    TPageFolder folder;
    // The name has a space and a capital extension. Neither reaches the page: the copy gets the
    // next picture number and a lower-case extension.
    const std::string picture = folder.Path() + "Back Ground.PNG";
    SaveStringToFile(picture, docxtest::WhitePng());
    struct {
        // Blue is the high byte and red the low one, so 0x800000 is navy and 0x00FFFF yellow. With
        // 0x80000000 no bgcolor is written, which leaves the picture alone on the body.
        int32_t color;
        std::string picture;
        const char* body;
        // On navy the p rule adds white text. On the other two the closing brace directly after
        // 12pt shows that no colour was added.
        const char* rule;
    } const cases[] = {
        {0x800000, "", "<body bgcolor=navy>\r\n", "font-size:12pt;color:white}"},
        {0x00FFFF, "", "<body bgcolor=yellow>\r\n", "font-size:12pt}"},
        {static_cast<int32_t>(0x80000000u), picture, "<body background=\"Img000001.png\">\r\n", "font-size:12pt}"},
    };
    for (const auto& c : cases) {
        rtftest::TReadResult r = rtftest::ReadRtfText(Rtf("\\pard\\fs24 Text\\par"));
        ASSERT_TRUE(r.Ok);
        formatstest::TWriterScope writer(kFormatHtml, WriteHtml);
        THtmlPageOptions page;
        // The page itself goes to memory, so this path tells the writer where its pictures belong.
        // The picture check at the end of the loop looks in that folder.
        page.PagePath = folder.Path() + "page" + std::to_string(c.color) + ".htm";
        page.BackColor = c.color;
        page.BackPicture = c.picture;
        THtmlPageScope scope(page);
        TMemory out;
        TDocSavingOptions options;
        options.Target = 1;
        options.Memory = &out;
        options.Flags = dsHtml;
        r.Doc->GetMainTextRange(options.Range);
        ASSERT_EQ(r.Doc->Save(options), 0);
        const std::string html(reinterpret_cast<const char*>(out.Data()), static_cast<size_t>(out.Length()));
        EXPECT_NE(html.find(c.body), std::string::npos) << html;
        EXPECT_NE(html.find(c.rule), std::string::npos) << html;
        if (!c.picture.empty()) EXPECT_EQ(ReadFile(folder.Path() + "Img000001.png"), docxtest::WhitePng());
    }
}

// The bookmark n1 encloses the footnote's reference, yet the field links to #_2, the note's text,
// and not to #n1. The bookmark still gets its own anchor in front of the reference's.
TEST(HtmlWriter, ANoteReferenceFieldLinksToItsNote) {
    TPageFolder folder;
    const std::string html = PageOf(
        Rtf("\\pard Text{\\*\\bkmkstart n1}{\\chftn{\\footnote\\pard{\\chftn} Foot.}}{\\*\\bkmkend n1} see "
            "{\\field{\\*\\fldinst NOTEREF n1 \\\\h}{\\fldrslt 1}} there\\par"),
        folder.Path());
    // To the note's text, which links back to its reference; the field's own result is the number, once.
    EXPECT_NE(html.find("Text<a id=\"n1\"></a><a id=\"_1\"></a><a href=\"#_2\">1</a> see <a href=\"#_2\""),
              std::string::npos)
        << html;
    EXPECT_NE(html.find(">1</a> there"), std::string::npos) << html;
    EXPECT_NE(html.find("<a id=\"_2\"></a><a href=\"#_1\">1</a> Foot."), std::string::npos) << html;
}
