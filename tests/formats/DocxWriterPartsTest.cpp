// The Word Open XML writer's parts element by element: styles, runs and paragraphs, fields, bookmarks, notes,
// sections, tables and pictures, each from a document our reader made of a small package.
#include <gtest/gtest.h>

#include "DocxWriterSupport.h"
#include "document/fields/Field.h"
#include "document/sections/Section.h"
#include "document/shapes/Shape.h"
#include "formats/ColorText.h"

namespace docxwriterpartstest {

using namespace docxtest;
using namespace docxwtest;

namespace {

std::string P(const std::string& inner) {
    return "<w:p>" + inner + "</w:p>";
}

// The text goes into the markup as it stands, so callers must pass it already escaped. Without
// properties no w:rPr element is made at all, and the space attribute keeps outer spaces from
// being dropped.
std::string R(const std::string& text, const std::string& rPr = "") {
    return "<w:r>" + (rPr.empty() ? "" : "<w:rPr>" + rPr + "</w:rPr>") + "<w:t xml:space=\"preserve\">" + text +
           "</w:t></w:r>";
}

// An empty package is recorded as a failure but does not stop the test; the checks that follow
// then look into whatever Unpack gives.
TPackage Write(TDoc& doc, uint8_t flags = 0) {
    const std::string zip = WritePackage(doc, flags);
    EXPECT_FALSE(zip.empty());
    return Unpack(zip);
}

// The document lives only inside this call, so tests that change or examine it between reading and
// writing use OpenBody and Write themselves. A body that cannot be read gives an empty package and
// a recorded failure.
TPackage WriteBody(const std::string& body, std::map<std::string, std::string> parts = {}) {
    rtftest::TReadResult r = OpenBody(body, parts);
    EXPECT_TRUE(r.Ok);
    return r.Ok ? Write(*r.Doc) : TPackage();
}

// The text from the first occurrence of from up to the next occurrence of to after it (inclusive).
std::string Between(const std::string& text, const std::string& from, const std::string& to) {
    // Without the opening text the result is empty, so a later search in it fails the check;
    // without the closing text it runs to the end. The search for the end starts behind the
    // opening text, so the two cannot overlap. In "<a>x</a>" with "<a>" and "</a>", a is 0, b is 4
    // and the length is 4 + 4 - 0 = 8.
    const size_t a = text.find(from);
    if (a == std::string::npos) return {};
    const size_t b = text.find(to, a + from.size());
    return text.substr(a, b == std::string::npos ? std::string::npos : b + to.size() - a);
}

// Other text may stand between the pieces. Each search starts behind the previous match, so a
// piece listed twice must occur twice, and pieces cannot share characters.
bool InOrder(const std::string& text, const std::vector<const char*>& pieces) {
    size_t at = 0;
    for (const char* piece : pieces) {
        at = text.find(piece, at);
        if (at == std::string::npos) return false;
        at += std::strlen(piece);
    }
    return true;
}

// Adds a style that is followed by itself. The base is an index into the style list. The pointer
// returned is for changing the style's formats before the document is written; callers do not
// delete it.
TStyle* AddStyle(TDoc& doc, const std::string& name, int base) {
    TStyleList& styles = doc.GetStyles();
    auto* style = new TStyle(&styles);
    style->Name = style->DisplayName = name;
    style->Base = base;
    // The index is known only once the style is in the list, so the two fields that refer to the
    // style itself are filled in afterwards.
    const int index = styles.AddStyle(style);
    style->Next = index;
    style->ParFormat.StyleIndex = static_cast<int16_t>(index);
    return style;
}

}  // namespace

TEST(DocxWriterParts, ColoursAsHexAndHtmlNames) {
    const struct {
        // The red part is in the lowest byte and the blue in the third, the reverse of the written
        // order: 0x123456 has red 56, green 34 and blue 12 and becomes "563412". The top byte does
        // not count, so 0xFF000000 is written as black, though with digits and not a name.
        int32_t color;
        const char* hex;
        const char* html;
    } cases[] = {
        {0x0000FF, "ff0000", "red"},       {0x123456, "563412", "#563412"},
        {static_cast<int32_t>(0xFF000000u), "000000", "#000000"},
        {0x00FFFF, "ffff00", "yellow"},    {0xFFFFFF, "ffffff", "white"}, {0x008000, "008000", "green"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColorToHex(c.color), c.hex) << c.color;
        EXPECT_EQ(ColorToHtml(c.color), c.html) << c.color;
        int32_t back = -1;
        // Only names are looked up: a value written with a number sign must be refused, while a
        // name must lead back to the colour it came from.
        const bool named = c.html[0] != '#';
        EXPECT_EQ(HtmlColorFromName(c.html, back), named) << c.html;
        if (named) EXPECT_EQ(back, c.color) << c.html;
    }
    int32_t color = -1;
    // Case does not matter, but the name must be complete and one of those known: the first three
    // letters of "aqua" are refused, and so is "grey". The colour has blue and green full and red
    // at zero, which is 0xFFFF00 in this byte order.
    EXPECT_TRUE(HtmlColorFromName("AQUA", color));
    EXPECT_EQ(0xFFFF00, color);
    EXPECT_FALSE(HtmlColorFromName("grey", color));
    EXPECT_FALSE(HtmlColorFromName("aqu", color));
}

TEST(DocxWriterParts, StyleIdsAreLettersAndDigitsUniqueFromTheLastStyle) {
    const struct {
        std::vector<std::string> names;
        // An id is the name without anything but letters and digits, and ids are given out from
        // the last style to the first. "Heading-1" therefore takes "Heading1" and "Heading 1",
        // coming later, gets "Style0". Names with nothing left are numbered in the same order, so
        // "--" is 0 and "!!!" is 1. Ids that differ only in case count as the same: "quote" is
        // taken first, and "Quote" gets "Style0".
        std::vector<std::string> ids;  // of the added styles
    } cases[] = {
        {{"Heading 1", "Heading-1"}, {"Style0", "Heading1"}},
        {{"!!!", "--"}, {"Style1", "Style0"}},
        {{"Quote", "quote"}, {"Style0", "quote"}},
        {{"Style0", "x y"}, {"Style0", "xy"}},
    };
    for (const auto& c : cases) {
        rtftest::TReadResult r = OpenBody(P(R("text")));
        ASSERT_TRUE(r.Ok);
        for (const std::string& name : c.names) AddStyle(*r.Doc, name, 0);
        const TPackage p = Write(*r.Doc);
        const std::string& styles = p["word/styles.xml"];
        for (size_t k = 0; k < c.names.size(); ++k) {
            // The style is found by its id and the name is then looked for inside that element
            // alone, which checks that the two belong together and not merely that both occur
            // somewhere.
            const std::string style = Between(styles, "w:styleId=\"" + c.ids[k] + "\"", "</w:style>");
            EXPECT_NE(style.find("<w:name w:val=\"" + c.names[k] + "\"/>"), std::string::npos)
                << c.names[k] << " " << c.ids[k] << "\n" << styles;
        }
    }
}

TEST(DocxWriterParts, DerivedStylesWriteTogglesThatChangeSomething) {
    const struct {
        int32_t base, own;
        // A toggle is written when it differs from the base: off over an on base needs an explicit
        // 0, on over an off or undefined base is the bare element, and on over on is left out.
        const char* expect;  // the derived style's w:b, or "" for none
    } cases[] = {{1, 1, ""}, {1, 0, "<w:b w:val=\"0\"/>"}, {0, 1, "<w:b/>"}, {kUndefined, 1, "<w:b/>"}};
    for (const auto& c : cases) {
        rtftest::TReadResult r = OpenBody(P(R("text")));
        ASSERT_TRUE(r.Ok);
        TStyle* base = AddStyle(*r.Doc, "Base", 0);
        base->CharFormat[cpBold] = c.base;
        // The index passed as the base is that of the style added just before, since the count is
        // taken before the new one joins the list.
        TStyle* derived = AddStyle(*r.Doc, "Derived", r.Doc->GetStyles().Count() - 1);
        derived->CharFormat[cpBold] = c.own;
        const std::string style = Between(Write(*r.Doc)["word/styles.xml"], "w:styleId=\"Derived\"", "</w:style>");
        // Both forms are searched with what follows the letter b, because a search for "<w:b"
        // alone would also find the w:basedOn element.
        if (*c.expect) EXPECT_NE(style.find(c.expect), std::string::npos) << style;
        else EXPECT_TRUE(style.find("<w:b/>") == std::string::npos && style.find("<w:b w:") == std::string::npos) << style;
    }
}

TEST(DocxWriterParts, RunPropertiesAsTheReaderReadsThem) {
    const struct {
        const char* rPr;
        const char* written;
        // An element the same run must not contain. It catches a property written as a related
        // one, such as a highlight turned into shading, or a switched-off spelling check turned
        // into a language.
        const char* absent;
    } cases[] = {
        {"<w:highlight w:val=\"yellow\"/>", "<w:highlight w:val=\"yellow\"/>", "<w:shd"},
        {"<w:shd w:val=\"clear\" w:fill=\"302010\"/>", "w:fill=\"302010\"", "<w:highlight"},
        {"<w:noProof/>", "<w:noProof w:val=\"1\"/>", "<w:lang"},
        {"<w:lang w:val=\"de-DE\"/>", "<w:lang w:val=\"de-DE\"/>", "<w:noProof"},
        {"<w:u w:val=\"double\" w:color=\"FF0000\"/>", "<w:u w:val=\"double\" w:color=\"FF0000\"/>", "<w:b"},
        {"<w:vertAlign w:val=\"superscript\"/><w:i/>", "<w:i/>", "<w:b"},
        {"<w:color w:val=\"00FF00\"/><w:sz w:val=\"48\"/>", "<w:color w:val=\"00FF00\"/><w:sz w:val=\"48\"/>", "<w:i"},
    };
    for (const auto& c : cases) {
        // Plain text first: the first character's language is the package's default.
        const std::string doc = WriteBody(P(R("plain") + R("x", c.rPr)))["word/document.xml"];
        // Cutting the text at the plain run makes the next opened run the one under test. Had the
        // two been joined into one run, nothing would be found and the check would fail.
        const std::string run = Between(doc.substr(doc.find(">plain<")), "<w:r>", "</w:r>");
        EXPECT_NE(run.find(c.written), std::string::npos) << c.rPr << "\n" << run;
        EXPECT_EQ(run.find(c.absent), std::string::npos) << c.rPr << "\n" << run;
    }
}

TEST(DocxWriterParts, ParagraphPropertiesAsTheReaderReadsThem) {
    const struct {
        const char* pPr;
        std::vector<const char*> written;
        // Something that must not be written for this paragraph. A left indent brings an explicit
        // first line of 0 but no right indent, and a hanging indent is written as such, without a
        // firstLine attribute beside it.
        const char* absent;
    } cases[] = {
        {"<w:spacing w:before=\"280\" w:beforeAutospacing=\"1\"/>", {"w:before=\"280\" w:beforeAutospacing=\"1\""}, "w:after="},
        {"<w:tabs><w:tab w:val=\"left\" w:pos=\"1440\" w:leader=\"hyphen\"/></w:tabs>", {"w:leader=\"hyphen\""}, "clear"},
        {"<w:pBdr><w:bottom w:val=\"single\" w:sz=\"4\" w:space=\"1\" w:color=\"auto\"/></w:pBdr>", {"<w:pBdr><w:bottom "}, "<w:top"},
        {"<w:ind w:left=\"720\"/>", {"w:left=\"720\"", "w:firstLine=\"0\""}, "w:right="},
        {"<w:ind w:left=\"720\" w:hanging=\"360\"/><w:jc w:val=\"both\"/>", {"w:hanging=\"360\"", "<w:jc w:val=\"both\"/>"}, "w:firstLine"},
        {"<w:spacing w:line=\"300\" w:lineRule=\"exact\"/><w:keepNext/>", {"<w:keepNext/>", "w:line=\"300\" w:lineRule=\"exact\""}, "w:before="},
    };
    for (const auto& c : cases) {
        const std::string doc = WriteBody(P("<w:pPr>" + std::string(c.pPr) + "</w:pPr>" + R("x")))["word/document.xml"];
        // The body has a single paragraph, so the first properties element in the part is its own.
        const std::string pPr = Between(doc, "<w:pPr>", "</w:pPr>");
        for (const char* w : c.written) EXPECT_NE(pPr.find(w), std::string::npos) << c.pPr << "\n" << pPr;
        EXPECT_EQ(pPr.find(c.absent), std::string::npos) << c.pPr << "\n" << pPr;
    }
}

TEST(DocxWriterParts, BorderSetZeroWritesFiveNilBorders) {
    // Against a style with borders, a paragraph without any says so side by side.
    rtftest::TReadResult r = OpenBody(P("<w:pPr><w:pBdr><w:bottom w:val=\"single\" w:sz=\"4\"/></w:pBdr></w:pPr>" +
                                        R("styled")) + P(R("x")));
    ASSERT_TRUE(r.Ok);
    // The reader has made a border set for the first paragraph; its number is borrowed to give the
    // base style the same borders, so that no set has to be built by hand.
    const int16_t set = r.Doc->GetPar(0)->Format.BorderSet;
    // A set number of 0 means no borders. If the reader had given 0 here, style and paragraph
    // would agree and nothing would have to be written as nil.
    ASSERT_GT(set, 0);
    r.Doc->GetStyles().GetStyle(0)->ParFormat.BorderSet = set;
    r.Doc->GetPar(1)->Format.BorderSet = 0;
    const std::string doc = Write(*r.Doc)["word/document.xml"];
    // The first paragraph may have borders of its own, so the search begins behind its text.
    const std::string pBdr = Between(doc.substr(doc.find(">styled<")), "<w:pBdr>", "</w:pBdr>");
    EXPECT_EQ(Count(pBdr, "w:val=\"nil\""), 5) << pBdr;
    // The sides must also come in the order the schema fixes for the children of w:pBdr.
    EXPECT_TRUE(InOrder(pBdr, {"<w:top", "<w:left", "<w:bottom", "<w:right", "<w:between"})) << pBdr;
}

TEST(DocxWriterParts, RunsFieldsAndSpecialCharacters) {
    const struct {
        // The no-break space is followed by a separate literal because b is a hexadecimal digit
        // and would otherwise become part of the escape before it.
        std::string body;
        // A simple field comes back in its long form: begin, instruction with a space on each
        // side, separator, result, end. The index entry has no result, so its separator is left
        // out too. The repeated opening of a run in the first case proves that two fonts give two
        // runs.
        std::vector<const char*> inOrder;
        const char* absent;
    } cases[] = {
        {P(R("one", "<w:rFonts w:ascii=\"Arial\"/>") + R("two", "<w:rFonts w:ascii=\"Courier New\"/>")),
         {"<w:r>", ">one</w:t></w:r>", "<w:r>", ">two</w:t></w:r>"}, "<w:fldChar"},
        {P("<w:fldSimple w:instr=\"PAGE\">" + R("7") + "</w:fldSimple>"),
         {"w:fldCharType=\"begin\"", "<w:instrText xml:space=\"preserve\"> PAGE </w:instrText>",
          "w:fldCharType=\"separate\"", ">7</w:t>", "w:fldCharType=\"end\""}, "<w:fldSimple"},
        {P("<w:fldSimple w:instr=\"XE &quot;entry&quot;\"/>"),
         {"w:fldCharType=\"begin\"", "XE", "w:fldCharType=\"end\""}, "separate"},
        {P(R("a\xC2\xA0" "b")), {"a\xC2\xA0" "b"}, "<w:noBreakHyphen"},
        {P("<w:r><w:t>a</w:t><w:tab/><w:t>b</w:t><w:br/><w:t>c</w:t></w:r>"),
         {">a</w:t>", "<w:tab/>", ">b</w:t>", "<w:br w:type=\"textWrapping\"/>", ">c</w:t>"}, "<w:br w:type=\"page\""},
    };
    for (const auto& c : cases) {
        const std::string doc = WriteBody(c.body)["word/document.xml"];
        // Only the body is examined, so nothing in the root element can satisfy or spoil a check.
        const std::string body = Between(doc, "<w:body>", "</w:body>");
        EXPECT_TRUE(InOrder(body, c.inOrder)) << c.body << "\n" << body;
        EXPECT_EQ(body.find(c.absent), std::string::npos) << c.body << "\n" << body;
    }
}

TEST(DocxWriterParts, BookmarksEndWhereTheReaderPutsThemAndHiddenOnesAreLeftOut) {
    const std::string body = P("<w:bookmarkStart w:id=\"5\" w:name=\"mark\"/>" + R("one")) + P(R("two")) +
                             P(R("three")) + "<w:bookmarkEnd w:id=\"5\"/>" + P(R("four"));
    rtftest::TReadResult r = OpenBody(body);
    ASSERT_TRUE(r.Ok);
    const std::string doc = Write(*r.Doc)["word/document.xml"];
    // The end mark stood between the third and the fourth paragraph and is written inside the
    // fourth, ahead of its text. The piece with one paragraph closing and the next opening, placed
    // between "three" and the end mark, pins this down.
    EXPECT_TRUE(InOrder(doc, {"<w:bookmarkStart", "w:name=\"mark\"", ">one<", ">three<", "</w:p><w:p>", "<w:bookmarkEnd",
                              ">four<"}))
        << doc;
    for (int i = 0; i < r.Doc->Fields.Count(); ++i) {
        auto* f = static_cast<TField*>(r.Doc->Fields[i]);
        // Bit 2 of the flags is what hides a bookmark from the writer. It is set on every bookmark
        // of the same document, which is then written a second time.
        if (f->Kind == fkBookmark) f->Flags |= 2;
    }
    const std::string hidden = Write(*r.Doc)["word/document.xml"];
    // The shortened name covers both the start and the end element, so a lone end mark left behind
    // would be caught as well.
    EXPECT_EQ(hidden.find("w:bookmark"), std::string::npos) << hidden;
}

TEST(DocxWriterParts, NotesWithCustomMarksAndTheSeparatorFlags) {
    const std::string footnotes =
        std::string("<w:footnotes ") + kW +
        "><w:footnote w:id=\"2\"><w:p><w:r><w:t>note</w:t></w:r></w:p></w:footnote></w:footnotes>";
    std::map<std::string, std::string> parts = {
        {"word/footnotes.xml", footnotes},
        {"word/_rels/document.xml.rels", Rels(Rel("rIdF", "footnotes", "footnotes.xml"))}};
    const std::string body = P(R("text") + "<w:r><w:footnoteReference w:customMarkFollows=\"1\" w:id=\"2\"/>"
                                           "<w:t>*</w:t></w:r>");
    rtftest::TReadResult r = OpenBody(body, parts);
    ASSERT_TRUE(r.Ok);
    const TPackage p = Write(*r.Doc);
    const std::string& doc = p["word/document.xml"];
    // The mark itself is ordinary text that comes after the reference; the attribute says that it
    // takes the place of an automatic number.
    EXPECT_TRUE(InOrder(doc, {"<w:rStyle w:val=\"FootnoteReference\"/>", "<w:footnoteReference w:customMarkFollows=\"1\"",
                              ">*</w:t>"}))
        << doc;
    // The two separator notes take the ids 0 and 1 and come first, so the document's own notes are
    // numbered from 2.
    EXPECT_TRUE(InOrder(p["word/footnotes.xml"], {"w:type=\"separator\" w:id=\"0\"", "<w:separator/>",
                                                  "w:type=\"continuationSeparator\" w:id=\"1\"", "w:id=\"2\"", ">note<"}));
    // The reference run names this character style, so the styles part must define it.
    EXPECT_NE(p["word/styles.xml"].find("w:styleId=\"FootnoteReference\""), std::string::npos);

    const struct {
        // One bit for each of the two separators. With both set and no notes in the text neither
        // notes part is needed. Once a bit is missing, both parts are written even without notes,
        // and bit 1 alone decides whether the footnotes part has the w:separator element.
        uint8_t separators;
        bool parts;
    } flags[] = {{3, false}, {1, true}, {2, true}, {0, true}};
    for (const auto& f : flags) {
        rtftest::TReadResult plain = OpenBody(P(R("text")));
        ASSERT_TRUE(plain.Ok);
        plain.Doc->NoteSeparators = f.separators;
        const TPackage q = Write(*plain.Doc);
        EXPECT_EQ(q.Has("word/footnotes.xml"), f.parts) << int(f.separators);
        EXPECT_EQ(q.Has("word/endnotes.xml"), f.parts) << int(f.separators);
        if (f.parts)
            EXPECT_EQ(Count(q["word/footnotes.xml"], "<w:separator/>"), (f.separators & 1) ? 1 : 0) << int(f.separators);
    }
}

TEST(DocxWriterParts, SectionBreaksAndTheirTypes) {
    const struct {
        const char* type;  // of the first section's break, as read
        // Null stands for no w:type element at all: a section that starts on the next page is the
        // default and is not spelled out.
        const char* written;
    } cases[] = {{"oddPage", "<w:type w:val=\"oddPage\"/>"}, {"nextPage", nullptr}, {"continuous", "<w:type w:val=\"continuous\"/>"},
                 {"evenPage", "<w:type w:val=\"evenPage\"/>"}};
    for (const auto& c : cases) {
        // A section's type tells how it starts: the reader keeps it as the previous section's break.
        const std::string body = P(R("one") + "</w:p><w:p><w:pPr><w:sectPr><w:pgSz w:w=\"12240\" w:h=\"15840\"/>"
                                             "</w:sectPr></w:pPr>") +
                                 P(R("two")) + "<w:sectPr><w:type w:val=\"" + c.type + "\"/></w:sectPr>";
        // The first text piece closes its paragraph by hand and opens another, so the section
        // properties sit in a paragraph of their own after "one". The type under test is in the
        // body's final properties, those of the second section.
        const std::string doc = WriteBody(body)["word/document.xml"];
        EXPECT_EQ(Count(doc, "<w:sectPr>"), 2) << c.type << "\n" << doc;
        // Searching from the end gives the body's own section properties, the ones that carry the
        // second section's type.
        const std::string last = doc.substr(doc.rfind("<w:sectPr>"));
        if (c.written) EXPECT_NE(last.find(c.written), std::string::npos) << c.type << "\n" << last;
        else EXPECT_EQ(last.find("<w:type"), std::string::npos) << c.type << "\n" << last;
        // Notes, page size, margins and columns must follow one another in the order the schema
        // sets.
        EXPECT_TRUE(InOrder(last, {"<w:footnotePr>", "<w:pgSz", "<w:pgMar", "<w:cols"})) << last;
    }
}

TEST(DocxWriterParts, TablesOnAGridOfEveryEdge) {
    const std::string tcPr = "<w:tcPr><w:tcW w:w=\"0\" w:type=\"auto\"/></w:tcPr>";
    // The extra properties come before the paragraph, since w:tcPr has to be the first child of a
    // cell.
    auto cell = [&](const std::string& extra, const char* text) {
        return "<w:tc><w:tcPr>" + extra + "</w:tcPr>" + P(R(text)) + "</w:tc>";
    };
    // The columns put the edges at 0, 500, 2000, 3000 and 5000. The first row uses only the edge
    // at 2000 inside the table, the second only 3000, and the third starts at 500. No single row
    // shows them all, so the written grid has to be gathered from all the rows.
    const std::string table =
        "<w:tbl><w:tblGrid><w:gridCol w:w=\"500\"/><w:gridCol w:w=\"1500\"/><w:gridCol w:w=\"1000\"/>"
        "<w:gridCol w:w=\"2000\"/></w:tblGrid>"
        "<w:tr>" + cell("<w:gridSpan w:val=\"2\"/><w:vMerge w:val=\"restart\"/>", "a") +
        cell("<w:gridSpan w:val=\"2\"/>", "b") + "</w:tr>"
        "<w:tr><w:trPr><w:trHeight w:val=\"400\" w:hRule=\"exact\"/></w:trPr>" +
        cell("<w:gridSpan w:val=\"3\"/>", "c") + cell("", "d") + "</w:tr>"
        "<w:tr><w:trPr><w:gridBefore w:val=\"1\"/></w:trPr>" + cell("<w:vMerge/>", "e") + cell("<w:gridSpan w:val=\"2\"/>", "f") +
        "</w:tr></w:tbl>";
    (void)tcPr;
    const std::string doc = WriteBody(table + P(R("after")))["word/document.xml"];
    EXPECT_TRUE(InOrder(doc, {"<w:tblGrid>", "<w:gridCol w:w=\"500\"/>", "<w:gridCol w:w=\"1500\"/>",
                              "<w:gridCol w:w=\"1000\"/>", "<w:gridCol w:w=\"2000\"/>", "</w:tblGrid>"}))
        << doc;
    // Both cells of the first row cover two columns, so the span is expected twice, once on each
    // side of the text "a".
    const std::string row1 = Between(doc, "<w:tr>", "</w:tr>");
    EXPECT_TRUE(InOrder(row1, {"<w:gridSpan w:val=\"2\"/>", "w:val=\"restart\"", ">a<", "<w:gridSpan w:val=\"2\"/>", ">b<"}))
        << row1;
    // The search starts at the end of the first row, so the next row opened is the second. Its
    // cell "c" spans the columns of 500, 1500 and 1000, up to the edge at 3000.
    const std::string row2 = Between(doc.substr(doc.find("</w:tr>")), "<w:tr>", "</w:tr>");
    EXPECT_TRUE(InOrder(row2, {"<w:trHeight w:val=\"400\" w:hRule=\"exact\"/>", "<w:gridSpan w:val=\"3\"/>", ">c<", ">d<"}))
        << row2;
    // The last row leaves out one column, and the width before it is that column's 500. Its first
    // cell is written as continuing the vertical merge.
    const std::string row3 = doc.substr(doc.rfind("<w:tr>"));
    EXPECT_TRUE(InOrder(row3, {"<w:gridBefore w:val=\"1\"/>", "<w:wBefore w:w=\"500\" w:type=\"dxa\"/>",
                               "w:val=\"continue\"", ">e<", "<w:gridSpan w:val=\"2\"/>", ">f<"}))
        << row3;
    // The source cells give no widths and the table has no style, so neither element may be made
    // up.
    EXPECT_EQ(doc.find("<w:tcW"), std::string::npos);
    EXPECT_EQ(doc.find("<w:tblStyle"), std::string::npos);
    EXPECT_TRUE(InOrder(doc, {"</w:tbl>", ">after<"}));
}

TEST(DocxWriterParts, PicturesAreStoredOnceAndSizedInEmu) {
    const std::string drawing =
        "<w:r><w:drawing><wp:inline><wp:extent cx=\"457200\" cy=\"457200\"/><a:graphic><a:graphicData><pic:pic>"
        "<pic:blipFill><a:blip r:embed=\"rIdP\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:inline>"
        "</w:drawing></w:r>";
    // Both drawings use one relationship to one picture file, so storing the picture a second time
    // would be the writer's own doing.
    std::map<std::string, std::string> parts = {
        {"word/media/a.png", WhitePng()}, {"word/_rels/document.xml.rels", Rels(Rel("rIdP", "image", "media/a.png"))}};
    rtftest::TReadResult r = OpenBody(P(drawing) + P(drawing), parts);
    ASSERT_TRUE(r.Ok);
    ASSERT_EQ(r.Doc->Shapes.Count(), 2);
    // Sizes are in twips and scales in percent. The width is 1440 * 50 / 100 = 720 and the height
    // 720 * 100 / 100 = 720; at 635 EMU to a twip both are 457200. Unequal natural sizes show that
    // each direction uses its own scale.
    for (int i = 0; i < 2; ++i) {
        TShapeProps& props = *static_cast<TShape*>(r.Doc->Shapes[i])->Props;
        props.NaturalWidth = 1440;
        props.NaturalHeight = 720;
        props.ScaleX = 50;
        props.ScaleY = 100;
    }
    const TPackage p = Write(*r.Doc);
    int media = 0;
    // Searching backwards from position 0 can match only there, so this tests for a prefix, and
    // the true or false is added as 1 or 0.
    for (const std::string& name : p.Names) media += name.rfind("word/media/", 0) == 0;
    EXPECT_EQ(media, 1);
    const std::string& doc = p["word/document.xml"];
    EXPECT_EQ(Count(doc, "<wp:extent cx=\"457200\" cy=\"457200\"/>"), 2) << doc;
    EXPECT_EQ(Count(p["word/_rels/document.xml.rels"], "/image\""), 1);
    // The pictures share a file but are two drawings, and each needs a drawing id of its own.
    EXPECT_TRUE(InOrder(doc, {"<wp:docPr id=\"1\"", "<wp:docPr id=\"2\""})) << doc;
    EXPECT_NE(p["[Content_Types].xml"].find("Extension=\"png\""), std::string::npos);
    // Reading the package again shows that two drawings pointing at one stored file still become
    // two shapes.
    rtftest::TReadResult back = ReadBack(WritePackage(*r.Doc));
    ASSERT_TRUE(back.Ok);
    EXPECT_EQ(back.Doc->Shapes.Count(), 2);
}

TEST(DocxWriterParts, EmptyHeadersAreWrittenOnlyToStopAnEarlierOne) {
    // A header with one empty paragraph. Both sections get such a header, so only their position
    // decides which is written.
    const std::string hdr = std::string("<w:hdr ") + kW + "><w:p/></w:hdr>";
    std::map<std::string, std::string> parts = {
        {"word/header1.xml", hdr}, {"word/header2.xml", hdr},
        {"word/_rels/document.xml.rels", Rels(Rel("rIdH1", "header", "header1.xml") + Rel("rIdH2", "header", "header2.xml"))}};
    const std::string body =
        P("<w:pPr><w:sectPr><w:headerReference w:type=\"default\" r:id=\"rIdH1\"/></w:sectPr></w:pPr>" + R("one")) +
        P(R("two")) + "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rIdH2\"/></w:sectPr>";
    const TPackage p = WriteBody(body, parts);
    const std::string& doc = p["word/document.xml"];
    ASSERT_EQ(Count(doc, "<w:sectPr>"), 2) << doc;
    // The first section has no earlier header to stop, so its empty one is dropped.
    EXPECT_EQ(Between(doc, "<w:sectPr>", "</w:sectPr>").find("headerReference"), std::string::npos) << doc;
    // The second section would otherwise take over the header before it, so its reference is
    // written although the header is empty.
    EXPECT_NE(doc.substr(doc.rfind("<w:sectPr>")).find("<w:headerReference w:type=\"default\""), std::string::npos) << doc;
    // Header parts are numbered as they are written and not as they were in the source: the single
    // one kept belongs to the second section and is header1.
    EXPECT_TRUE(p.Has("word/header1.xml"));
    EXPECT_FALSE(p.Has("word/header2.xml"));
}

TEST(DocxWriterParts, DropCapIsTwoParagraphsAndLevelTextsUsePercentNumbers) {
    const std::string doc = WriteBody(P("<w:pPr><w:pageBreakBefore/><w:framePr w:dropCap=\"drop\" w:lines=\"3\"/></w:pPr>" +
                                        R("W")) +
                                      P("<w:pPr><w:pageBreakBefore/></w:pPr>" + R("ith a drop cap.")))["word/document.xml"];
    const std::string first = Between(doc, "<w:p>", "</w:p>");
    // The page break goes with the paragraph that holds the initial, which comes first.
    EXPECT_TRUE(InOrder(first, {"<w:pageBreakBefore/>", "<w:framePr w:dropCap=\"drop\" w:lines=\"3\"", ">W<"})) << doc;
    const std::string second = Between(doc.substr(doc.find(">W<")), "<w:p>", "</w:p>");
    EXPECT_NE(second.find(">ith a drop cap.<"), std::string::npos) << doc;
    EXPECT_EQ(second.find("<w:framePr"), std::string::npos) << second;
    // Both source paragraphs asked for a page break. Written again on the second, it would push
    // the text onto the page after its own initial.
    EXPECT_EQ(second.find("<w:pageBreakBefore/>"), std::string::npos) << second;

    // Levels are counted from 0 but the numbers in a level text from 1, so in the level with
    // w:ilvl 1 the level's own number is %2 and %1 is that of the level above.
    const std::string numbering =
        std::string("<w:numbering ") + kW +
        "><w:abstractNum w:abstractNumId=\"3\"><w:lvl w:ilvl=\"0\"><w:lvlText w:val=\"%1.\"/></w:lvl>"
        "<w:lvl w:ilvl=\"1\"><w:numFmt w:val=\"lowerLetter\"/><w:lvlText w:val=\"%1.%2\"/></w:lvl></w:abstractNum>"
        "<w:num w:numId=\"7\"><w:abstractNumId w:val=\"3\"/></w:num></w:numbering>";
    const TPackage p = WriteBody(P("<w:pPr><w:numPr><w:ilvl w:val=\"1\"/><w:numId w:val=\"7\"/></w:numPr></w:pPr>" + R("item")),
                                 {{"word/numbering.xml", numbering},
                                  {"word/_rels/document.xml.rels", Rels(Rel("rIdN", "numbering", "numbering.xml"))}});
    const std::string& list = p["word/numbering.xml"];
    EXPECT_TRUE(InOrder(list, {"<w:lvl w:ilvl=\"1\">", "<w:numFmt w:val=\"lowerLetter\"/>", "<w:lvlText w:val=\"%1.%2\"/>"}))
        << list;
    EXPECT_NE(p["word/_rels/document.xml.rels"].find("numbering.xml"), std::string::npos);
    // The paragraph must still point at the second level, otherwise the item would be numbered
    // with the first level's text.
    EXPECT_NE(p["word/document.xml"].find("<w:ilvl w:val=\"1\"/>"), std::string::npos);
}

TEST(DocxWriterParts, RulesWrapsAndPicturesInHeaderAndBody) {
    const std::string drawing =
        "<w:r><w:drawing><wp:inline><wp:extent cx=\"914400\" cy=\"914400\"/><a:graphic><a:graphicData><pic:pic>"
        "<pic:blipFill><a:blip r:embed=\"rIdP\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:inline>"
        "</w:drawing></w:r>";
    const std::string hdr = std::string("<w:hdr ") + kW + ">" + P(drawing) + "</w:hdr>";
    // Relationship ids belong to one part each, so the header and the document may both call their
    // picture rIdP and need a relationship file apiece.
    std::map<std::string, std::string> parts = {
        {"word/media/a.png", WhitePng()},
        {"word/header1.xml", hdr},
        {"word/_rels/header1.xml.rels", Rels(Rel("rIdP", "image", "media/a.png"))},
        {"word/_rels/document.xml.rels",
         Rels(Rel("rIdP", "image", "media/a.png") + Rel("rIdH", "header", "header1.xml"))}};
    rtftest::TReadResult r = OpenBody(P(drawing) + P(drawing) + P(R("end")) +
                                          "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rIdH\"/></w:sectPr>",
                                      parts);
    ASSERT_TRUE(r.Ok);
    ASSERT_EQ(r.Doc->Shapes.Count(), 3);
    const TPackage p = Write(*r.Doc);
    int media = 0;
    for (const std::string& name : p.Names) media += name.rfind("word/media/", 0) == 0;
    EXPECT_EQ(media, 1);
    // The body's two pictures share one relationship. The header has its own, because a part
    // cannot use the relationships of another, yet all three lead to the one stored file.
    EXPECT_EQ(Count(p["word/_rels/document.xml.rels"], "/image\""), 1);
    EXPECT_EQ(Count(p["word/_rels/header1.xml.rels"], "/image\""), 1);

    // The second picture as a centred rule of half the width, the first floating with a tight wrap.
    TShape* rule = nullptr;
    TShape* floating = nullptr;
    for (int i = 0; i < r.Doc->Shapes.Count(); ++i) {
        auto* shape = static_cast<TShape*>(r.Doc->Shapes[i]);
        // The header's picture is among the document's shapes too and is passed over by the story
        // its anchor paragraph belongs to.
        if (r.Doc->GetStoryOfPar(ShapeAnchorParIndex(shape)) != stMain) continue;
        (floating ? rule : floating) = shape;
    }
    ASSERT_TRUE(rule && floating);
    // The values show up in the attributes below: 500 is a width in tenths of a percent, so half,
    // and 1 is centred.
    rule->Props->SetProp(915, 500);
    rule->Props->SetProp(916, 1);
    floating->Props->LayoutKind = lkTight;
    // The rectangle is in twips: 1440 * 635 is 914400 and 720 * 635 is 457200. The drawing was
    // read as a square of 914400, so the expected height proves that a floating picture takes its
    // size from this rectangle.
    floating->Props->FloatRect = TRect{0, 0, 1440, 720};
    const std::string doc = Write(*r.Doc)["word/document.xml"];
    const std::string rect = Between(doc, "<v:rect", "/>");
    EXPECT_TRUE(InOrder(rect, {"o:hrpct=\"500\"", "o:hralign=\"center\"", "o:hr=\"t\""})) << rect;
    // The rule is written as a v:rect and no longer as a drawing, and the header's picture is in
    // another part, so only the floating one counts here.
    EXPECT_EQ(Count(doc, "<w:drawing>"), 1) << doc;
    const std::string anchor = Between(doc, "<wp:anchor", "</wp:anchor>");
    // The wrap outline uses coordinates that run from 0 to 21600 along each side whatever the
    // picture's size. It goes round the four corners and returns to the start, which makes the
    // outline the full rectangle.
    EXPECT_TRUE(InOrder(anchor, {"<wp:extent cx=\"914400\" cy=\"457200\"/>", "<wp:wrapTight wrapText=\"bothSides\">",
                                 "<wp:wrapPolygon edited=\"0\">", "<wp:start x=\"0\" y=\"0\"/>",
                                 "<wp:lineTo x=\"21600\" y=\"0\"/>", "<wp:lineTo x=\"21600\" y=\"21600\"/>",
                                 "<wp:lineTo x=\"0\" y=\"21600\"/>", "<wp:lineTo x=\"0\" y=\"0\"/>", "<wp:docPr"}))
        << anchor;
}

}  // namespace docxwriterpartstest
