// The Word Open XML reader on packages made here: the frame, the lookups, properties, settings, numbering,
// styles and body content.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "DocxReaderSupport.h"
#include "document/lists/AutoList.h"
#include "document/formatting/BorderSet.h"
#include "document/fields/Field.h"
#include "document/formatting/FormatOps.h"
#include "document/sections/Section.h"
#include "document/formatting/TabTable.h"
#include "document/fonts/FontManager.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "document/styles/StyleManager.h"
#include "formats/docx/DocxLookups.h"
#include "formats/docx/DocxNames.h"
#include "foundation/strings/CodePages.h"
#include "foundation/xml/Xml.h"

namespace docxreadertest {

using namespace docxtest;

namespace {

std::string P(const std::string& pPr, const std::string& runs) {
    return "<w:p><w:pPr>" + pPr + "</w:pPr>" + runs + "</w:p>";
}

std::string R(const std::string& text, const std::string& rPr = "") {
    return "<w:r>" + (rPr.empty() ? "" : "<w:rPr>" + rPr + "</w:rPr>") + "<w:t xml:space=\"preserve\">" + text +
           "</w:t></w:r>";
}

std::string Styles(const std::string& styles) {
    return std::string("<w:styles ") + kW + ">" + styles + "</w:styles>";
}

const TParFormatRec& Format0(const rtftest::TReadResult& r) {
    return r.Doc->GetPar(0)->Format;
}

TCharFormatRec CharAt(const TDoc& doc, int par, int c) {
    TCharFormatRec f;
    doc.GetPar(par)->GetFormatOfChar(c, f);
    return f;
}

}  // namespace

// ---- names and lookups

TEST(DocxNames, BuildersComposeTheStandardNames) {
    EXPECT_EQ("http://schemas.openxmlformats.org/wordprocessingml/2006/main", OoxmlNamespace("/wordprocessingml/2006/main"));
    EXPECT_EQ("application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml", OoxmlContentType("styles"));
    EXPECT_EQ("http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles",
              OoxmlRelationshipType("/styles"));
    EXPECT_EQ(OoxmlContentType("document.main"), OoxmlPartContentType(opMainDocument));
    EXPECT_EQ("application/vnd.openxmlformats-package.core-properties+xml", OoxmlPartContentType(opCoreProps));
    EXPECT_EQ(OoxmlRelationshipType("/officeDocument"), OoxmlPartRelationshipType(opMainDocument));
    EXPECT_STREQ("vmq:hotKey", VmqName(vpHotKey));
}

TEST(DocxLookups, TablesAreSortedOrdinally) {
    for (int i = 2; i < kDocxElementCount; ++i)
        EXPECT_LT(std::strcmp(kDocxElementNames[i - 1], kDocxElementNames[i]), 0) << kDocxElementNames[i];
    for (int i = 2; i < kDocxValueCount; ++i)
        EXPECT_LT(std::strcmp(kDocxValueNames[i - 1], kDocxValueNames[i]), 0) << kDocxValueNames[i];
    for (int i = 1; i < kDocxElementCount; ++i)
        EXPECT_EQ(i, DocxElementCode(std::string("w:") + kDocxElementNames[i]));
    for (int i = 1; i < kDocxValueCount; ++i) EXPECT_EQ(i, DocxValueCode(kDocxValueNames[i]));
}

TEST(DocxLookups, ElementAndValueCodes) {
    const struct {
        const char* name;
        int element, value;
    } cases[] = {
        {"w:zoom", 106, -1}, {"w:Zoom", 0, -1}, {"x:zoom", 0, -1}, {"w:", 0, -1}, {"w:b", 2, -1},
        {"w:autoHyphenation", 1, -1}, {"w:zoomx", 0, -1}, {"begin", -1, 2}, {"upperRoman", -1, 51},
        {"start", -1, 0}, {"nextPage", -1, 0}, {"", 0, 0}, {"Begin", -1, 0},
    };
    for (const auto& c : cases) {
        if (c.element >= 0) EXPECT_EQ(c.element, DocxElementCode(c.name)) << c.name;
        if (c.value >= 0) EXPECT_EQ(c.value, DocxValueCode(c.name)) << c.name;
    }
}

TEST(DocxLookups, BooleansAndColours) {
    TXMLAttributesScope attributes;
    const struct {
        const char* xml;
        bool toggles;
        int32_t expected;
    } cases[] = {
        {"<w:b w:val=\"false\"/>", false, 0}, {"<w:b w:val=\"0\"/>", false, 0}, {"<w:b w:val=\"off\"/>", false, 0},
        {"<w:b/>", false, 1},                 {"<w:b/>", true, 129},          {"<w:b w:val=\"true\"/>", true, 129},
        {"<w:b w:val=\"on\"/>", false, 1},    {"<w:b w:val=\"0\"/>", true, 0},
    };
    for (const auto& c : cases) {
        TXML* e = ParseXML(c.xml);
        EXPECT_EQ(c.expected, ReadDocxBool(*e, c.toggles)) << c.xml;
        ReleaseXMLTree(e);
    }
    EXPECT_EQ(0x0000FF, ParseDocxColor("FF0000"));
    EXPECT_EQ(static_cast<int32_t>(0xFF000000u), ParseDocxColor("auto"));
    EXPECT_EQ(static_cast<int32_t>(0xFF000000u), ParseDocxColor("xyz"));
    EXPECT_EQ(0x800000, HighlightColor("darkBlue"));
    EXPECT_EQ(static_cast<int32_t>(0xFF000000u), HighlightColor("none"));
    EXPECT_EQ(0xFF00FF, HtmlColor("Fuchsia"));
    EXPECT_EQ(static_cast<int32_t>(0x80000000u), HtmlColor("grey"));
    EXPECT_EQ(43, UnderlineCode("wavyDouble"));
    EXPECT_EQ(-1, UnderlineCode("wavy"));
    EXPECT_EQ(255, BorderStyleCode("nil"));
    EXPECT_EQ(23, BorderStyleCode("dashDotStroked"));
}

TEST(DocxLookups, NumbersOfTheWholeText) {
    const struct {
        const wchar_t* text;
        bool ok;
        int32_t value;
    } cases[] = {
        {L"12", true, 12},           {L" 12 ", true, 12},           {L"\t42\r\n", true, 42},
        {L"-5", true, -5},           {L"+7", true, 7},              {L"007", true, 7},
        {L"2147483647", true, INT32_MAX}, {L"-2147483648", true, INT32_MIN},
        {L"2147483648", false, 0},   {L"-2147483649", false, 0},    {L"99999999999999999999", false, 0},
        {L"", false, 0},             {L"  ", false, 0},             {L"-", false, 0},
        {L"+", false, 0},            {L"1 2", false, 0},            {L"12a", false, 0},
        {L"0x10", false, 0},         {L"- 5", false, 0},            {L"\x0661\x0662", false, 0},
        {L"\xFF11\xFF12", false, 0},
    };
    for (const auto& c : cases) {
        int32_t wide = -99, narrow = -99;
        const std::wstring w = c.text;
        EXPECT_EQ(c.ok, ParseDocxInt(std::wstring_view(w), wide)) << testing::PrintToString(w);
        if (c.ok) EXPECT_EQ(c.value, wide) << testing::PrintToString(w);
        if (!c.ok) EXPECT_EQ(-99, wide) << "a failed read leaves the number alone";
        bool ascii = true;
        for (wchar_t ch : w) ascii = ascii && ch < 128;
        if (!ascii) continue;
        const std::string n(w.begin(), w.end());
        EXPECT_EQ(c.ok, ParseDocxInt(n, narrow)) << n;
        if (c.ok) EXPECT_EQ(c.value, narrow) << n;
    }
}

// Attributes are found by their whole name: another prefix, a longer or shorter name, or the bare local name
// is another attribute; the first of two with one name wins.
TEST(DocxLookups, AttributesByTheirWholeName) {
    TXMLAttributesScope attributes;
    TXML* e = ParseXML(
        "<w:ind left=\"5\" ww:left=\"6\" w:lefty=\"7\" w:left=\"720\" w:left=\"8\" w:hanging=\" 360 \" "
        "w:firstLine=\"x\" w:val=\"caf&#233;\" w:on=\"true\" w:off=\"0\" w:long=\"beforeAutospacing\"/>");
    EXPECT_EQ(720, WordIntAttr(*e, "left", -1));
    EXPECT_EQ(5, IntAttr(*e, "left", -1));
    EXPECT_EQ(6, IntAttr(*e, "ww:left", -1));
    EXPECT_EQ(360, WordIntAttr(*e, "hanging", -1));
    EXPECT_EQ(-1, WordIntAttr(*e, "firstLine", -1)) << "not a number: the default";
    EXPECT_EQ(-1, WordIntAttr(*e, "right", -1));
    EXPECT_EQ(-1, WordIntAttr(*e, "lef", -1));
    EXPECT_TRUE(HasAttr(*e, "w:lefty"));
    EXPECT_FALSE(HasAttr(*e, "w:right"));
    EXPECT_FALSE(HasAttr(*e, "w:"));
    ASSERT_NE(nullptr, FindWordAttr(*e, "long"));
    EXPECT_EQ(L"beforeAutospacing", *FindWordAttr(*e, "long"));
    EXPECT_EQ(nullptr, FindWordAttr(*e, ""));
    EXPECT_EQ(nullptr, FindAttr(*e, "w:Left"));

    // 8-bit values: "w:val" in the ANSI code page, the others with "?" past ASCII.
    EXPECT_EQ(WideToCodePage(L"caf\u00e9", kNoCodePage), ReadVal(*e));
    EXPECT_EQ("caf?", Attr(*e, "w:val"));
    EXPECT_EQ(L"caf\u00e9", AttrW(*e, "w:val"));
    EXPECT_EQ("", Attr(*e, "w:none"));
    EXPECT_EQ(L"", AttrW(*e, "w:none"));

    bool flag = false;
    EXPECT_TRUE(ReadWordBoolAttr(*e, "on", flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(ReadBoolAttr(*e, "w:off", flag));
    EXPECT_FALSE(flag);
    flag = true;
    EXPECT_FALSE(ReadWordBoolAttr(*e, "absent", flag));
    EXPECT_TRUE(flag) << "an absent attribute leaves the flag alone";
    EXPECT_TRUE(ReadWordBoolAttr(*e, "val", flag));
    EXPECT_FALSE(flag) << "a value past ASCII is no true word";
    ReleaseXMLTree(e);
}

// ---- the frame

TEST(DocxFrame, MainPartFoundByTypeOrByName) {
    const std::string doc = Document(P("", R("Hello")));
    const struct {
        const char* what;
        std::string types;
        bool ok;
    } cases[] = {
        {"listed", "", true},
        {"template", ContentTypes({{"word/document.xml", ""}}, "template.main"), true},
        {"not listed", ContentTypes({{"word/document.xml", ""}}, ""), true},
    };
    for (const auto& c : cases) {
        std::map<std::string, std::string> parts{{"word/document.xml", doc}};
        if (!c.types.empty()) parts["[Content_Types].xml"] = c.types;
        const auto r = OpenDocx(Package(parts), false, nullptr, ffWordXml);
        ASSERT_EQ(c.ok, r.Ok) << c.what;
        EXPECT_EQ("Hello|", rtftest::MainText(*r.Doc)) << c.what;
    }
}

TEST(DocxFrame, PackagesWithoutContentFail) {
    const struct {
        const char* what;
        std::map<std::string, std::string> parts;
    } cases[] = {
        {"no content types", {{"[Content_Types].xml", ""}, {"word/document.xml", Document(P("", R("x")))}}},
        {"empty content types", {{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", Document(P("", R("x")))}}},
        {"no main part", {{"word/styles.xml", Styles("")}}},
        {"empty main part", {{"word/document.xml", "<w:document/>"}}},
        {"main part not XML", {{"word/document.xml", "plain words"}}},
    };
    // Detection takes such packages for plain text; the reader itself must refuse them when asked.
    for (const auto& c : cases) {
        const auto r = OpenDocx(Package(c.parts), false, nullptr, ffWordXml);
        EXPECT_FALSE(r.Ok) << c.what;
    }
}

TEST(DocxFrame, MissingStylesGiveTheSharedStyleSheet) {
    const auto r = OpenBody(P("", R("x")));
    ASSERT_TRUE(r.Ok);
    TDoc fresh(true);
    StyleManager().CopyStylesTo(fresh.GetStyles());
    const TStyleList& shared = fresh.GetStyles();
    ASSERT_EQ(shared.Count(), r.Doc->GetStyles().Count());
    for (int i = 0; i < shared.Count(); ++i)
        EXPECT_EQ(shared.GetStyle(i)->Name, r.Doc->GetStyles().GetStyle(i)->Name);
    // With a styles part, its styles stand instead.
    const auto own = OpenBody(P("", R("x")), {{"word/styles.xml", Styles("<w:style w:type=\"paragraph\" "
                                                                         "w:styleId=\"A\"><w:name w:val=\"Alpha\"/></w:style>")}});
    ASSERT_TRUE(own.Ok);
    EXPECT_EQ("Alpha", own.Doc->GetStyles().GetStyle(0)->Name);
}

TEST(DocxFrame, SeparatorNoteDecidesTheFootnoteLine) {
    const std::string sep = "<w:footnote w:type=\"separator\" w:id=\"-1\"><w:p><w:r>%s</w:r></w:p></w:footnote>";
    const struct {
        const char* what;
        std::string notes;
        uint8_t bit0;
    } cases[] = {
        {"empty run", "<w:footnote w:type=\"separator\" w:id=\"-1\"><w:p><w:r></w:r></w:p></w:footnote>", 0},
        {"separator mark", "<w:footnote w:type=\"separator\" w:id=\"-1\"><w:p><w:r><w:separator/></w:r></w:p></w:footnote>", 1},
        {"no separator note", "<w:footnote w:id=\"1\"><w:p/></w:footnote>", 1},
    };
    for (const auto& c : cases) {
        const auto r = OpenBody(P("", R("x")), {{"word/footnotes.xml", std::string("<w:footnotes ") + kW + ">" +
                                                                            c.notes + "</w:footnotes>"}});
        ASSERT_TRUE(r.Ok) << c.what;
        EXPECT_EQ(c.bit0, r.Doc->NoteSeparators & 1) << c.what;
    }
}

// ---- properties

TEST(DocxProps, ParagraphProperties) {
    const struct {
        const char* what;
        std::string pPr;
        std::function<void(const TParFormatRec&)> check;
    } cases[] = {
        {"line 0", "<w:spacing w:line=\"0\"/>", [](const TParFormatRec& f) {
             EXPECT_EQ(240, f.LineSpacing);
             EXPECT_EQ(1, f.LineSpacingMultiple);
         }},
        {"exact", "<w:spacing w:line=\"300\" w:lineRule=\"exact\"/>", [](const TParFormatRec& f) {
             EXPECT_EQ(-300, f.LineSpacing);
             EXPECT_EQ(0, f.LineSpacingMultiple);
         }},
        {"at least", "<w:spacing w:line=\"300\" w:lineRule=\"atLeast\"/>", [](const TParFormatRec& f) {
             EXPECT_EQ(300, f.LineSpacing);
             EXPECT_EQ(0, f.LineSpacingMultiple);
         }},
        {"auto space", "<w:spacing w:beforeAutospacing=\"1\" w:before=\"100\" w:after=\"50\"/>",
         [](const TParFormatRec& f) {
             EXPECT_EQ(-20, f.SpaceBefore);
             EXPECT_EQ(50, f.SpaceAfter);
         }},
        {"hanging wins", "<w:ind w:firstLine=\"200\" w:hanging=\"300\" w:left=\"720\"/>", [](const TParFormatRec& f) {
             EXPECT_EQ(-300, f.FirstIndent);
             EXPECT_EQ(720, f.LeftIndent);
         }},
        {"jc both", "<w:jc w:val=\"both\"/>", [](const TParFormatRec& f) { EXPECT_EQ(3, f.Alignment); }},
        {"jc end", "<w:jc w:val=\"end\"/>", [](const TParFormatRec& f) { EXPECT_EQ(2, f.Alignment); }},
        {"jc start", "<w:jc w:val=\"center\"/><w:jc w:val=\"start\"/>",
         [](const TParFormatRec& f) { EXPECT_EQ(0, f.Alignment); }},
        {"keep", "<w:keepNext/><w:keepLines w:val=\"0\"/>", [](const TParFormatRec& f) {
             EXPECT_EQ(1, f.KeepWithNext);
             EXPECT_EQ(0, f.KeepTogether);
         }},
        {"numId 0", "<w:numPr><w:ilvl w:val=\"3\"/><w:numId w:val=\"0\"/></w:numPr>", [](const TParFormatRec& f) {
             EXPECT_EQ(0, f.AutoList);
             EXPECT_EQ(3, f.ListLevel);
         }},
        {"border sz x", "<w:pBdr><w:top w:val=\"single\" w:sz=\"x\" w:space=\"2\" w:color=\"00FF00\"/></w:pBdr>",
         [](const TParFormatRec& f) {
             const TBorderRec& b = GetBorderSet(f.BorderSet)->Borders[bdTop];
             EXPECT_EQ(10, b.Width);
             EXPECT_EQ(1, b.Style);
             EXPECT_EQ(40, b.Distance);
             EXPECT_EQ(0x00FF00, b.Color);
         }},
        {"tabs start only", "<w:tabs><w:tab w:val=\"num\" w:pos=\"720\"/></w:tabs>",
         [](const TParFormatRec& f) { EXPECT_EQ(0, f.TabTable); }},
        {"tabs", "<w:tabs><w:tab w:val=\"end\" w:pos=\"4000\" w:leader=\"dot\"/><w:tab w:val=\"left\" w:pos=\"1000\"/></w:tabs>",
         [](const TParFormatRec& f) {
             const TTabTable* t = TabManager().GetTable(f.TabTable);
             ASSERT_NE(nullptr, t);
             ASSERT_EQ(2, t->Count());
             EXPECT_EQ(1000, TabStopPosition(t->IntAt(0)));
             EXPECT_EQ(2, UnpackTabStop(t->IntAt(1)).kind);
             EXPECT_EQ(1, UnpackTabStop(t->IntAt(1)).leader);
         }},
        {"unknown style", "<w:pStyle w:val=\"Nope\"/>", [](const TParFormatRec& f) { EXPECT_EQ(0, f.StyleIndex); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = OpenBody(P(c.pPr, R("x")));
        ASSERT_TRUE(r.Ok);
        c.check(Format0(r));
    }
}

TEST(DocxProps, RunProperties) {
    const struct {
        const char* what;
        std::string rPr;
        int prop;
        int32_t expected;
    } cases[] = {
        {"sz 2001 ignored", "<w:sz w:val=\"2001\"/>", cpSize, 24},
        {"sz 1 ignored", "<w:sz w:val=\"1\"/>", cpSize, 24},
        {"sz 2000", "<w:sz w:val=\"2000\"/>", cpSize, 2000},
        {"bold", "<w:b/>", cpBold, 1},
        {"bold off", "<w:b w:val=\"off\"/>", cpBold, 0},
        {"underline", "<w:u w:val=\"dotDash\"/>", cpUnderline, 9},
        {"superscript", "<w:vertAlign w:val=\"superscript\"/>", cpVertPos, 1},
        {"position halved", "<w:position w:val=\"-7\"/>", cpOffset, -3},
        {"scale", "<w:w w:val=\"601\"/><w:w w:val=\"150\"/>", cpScale, 150},
        {"highlight then shading", "<w:highlight w:val=\"yellow\"/><w:shd w:val=\"clear\" w:fill=\"0000FF\"/>",
         cpHighlight, 0xFF0000},
        {"own highlight", "<!-- vmq:hilite=255 -->", cpHighlight, 255},
        {"colour", "<w:color w:val=\"00FF00\"/>", cpColor, 0x00FF00},
    };
    for (const auto& c : cases) {
        const auto r = OpenBody(P("", R("x", c.rPr)),
                                {{"word/styles.xml", Styles("<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"24\"/>"
                                                            "</w:rPr></w:rPrDefault></w:docDefaults>")}});
        ASSERT_TRUE(r.Ok) << c.what;
        EXPECT_EQ(c.expected, CharAt(*r.Doc, 0, 0)[c.prop]) << c.what;
    }
}

TEST(DocxProps, SectionProperties) {
    const std::string body =
        P("<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:titlePg/></w:sectPr>", R("one")) + P("", R("two")) +
        "<w:sectPr><w:type w:val=\"nextColumn\"/><w:cols w:num=\"2\" w:space=\"500\"/>"
        "<w:pgMar w:top=\"-1000\" w:left=\"900\"/><w:pgNumType w:start=\"5\" w:fmt=\"upperRoman\"/></w:sectPr>";
    const auto r = OpenBody(body);
    ASSERT_TRUE(r.Ok);
    ASSERT_EQ(2, r.Doc->Sections.Count());
    const auto* s1 = static_cast<const TSection*>(r.Doc->Sections[0]);
    const auto* s2 = static_cast<const TSection*>(r.Doc->Sections[1]);
    EXPECT_EQ(1, s1->Format.BreakKind);
    EXPECT_EQ(11906, s1->PageParams.PageWidth);
    EXPECT_EQ(1, s1->PageParams.DifferentFirstPage);
    EXPECT_EQ(2, s2->Format.ColumnCount);
    EXPECT_EQ(500, s2->Format.Spacing);
    EXPECT_EQ(1000, s2->PageParams.TopMargin);
    EXPECT_EQ(900, s2->PageParams.LeftMargin);
    EXPECT_EQ(5, s2->PageNumbering.Start);
    EXPECT_EQ(4, s2->PageNumbering.Format);
    EXPECT_EQ("one#3two|", rtftest::MainText(*r.Doc));
}

// ---- settings, properties, numbering, styles

TEST(DocxSettings, DefaultTabStopIsClamped) {
    const struct {
        const char* val;
        int32_t expected;
    } cases[] = {{"5", 15}, {"40000", 31680}, {"x", 720}, {"360", 360}};
    for (const auto& c : cases) {
        const auto r = OpenBody(P("", R("x")), {{"word/settings.xml", std::string("<w:settings ") + kW +
                                                                           "><w:defaultTabStop w:val=\"" + c.val +
                                                                           "\"/><w:zoom w:val=\"bestFit\"/></w:settings>"}});
        ASSERT_TRUE(r.Ok) << c.val;
        EXPECT_EQ(c.expected, r.Doc->DefaultTab) << c.val;
    }
}

TEST(DocxNumbering, LevelsTextsAndMissingAbstracts) {
    const std::string numbering = std::string("<w:numbering ") + kW +
        "><w:abstractNum w:abstractNumId=\"4\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"3\"/><w:numFmt w:val=\"upperRoman\"/>"
        "<w:lvlText w:val=\"%1.%2.\"/><w:lvlJc w:val=\"center\"/><w:suff w:val=\"space\"/>"
        "<w:pPr><w:ind w:left=\"720\" w:hanging=\"360\"/></w:pPr></w:lvl>"
        "<w:lvl w:ilvl=\"1\"><w:numFmt w:val=\"bullet\"/><w:lvlText w:val=\"-\"/></w:lvl></w:abstractNum>"
        "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"4\"/><w:lvlOverride w:ilvl=\"1\"><w:lvl w:ilvl=\"1\">"
        "<w:numFmt w:val=\"lowerLetter\"/></w:lvl></w:lvlOverride></w:num>"
        "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"9\"/></w:num></w:numbering>";
    const auto r = OpenBody(P("<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr>", R("item")),
                            {{"word/numbering.xml", numbering}});
    ASSERT_TRUE(r.Ok);
    ASSERT_EQ(2, r.Doc->AutoLists.Count());
    const auto* list = static_cast<const TAutoList*>(r.Doc->AutoLists[0]);
    EXPECT_EQ(1, list->ListNumber);
    EXPECT_EQ(3, list->Levels[0].StartNumber);
    EXPECT_EQ(1, list->Levels[0].NumberFormat);
    EXPECT_EQ(std::wstring(L"\0.\0.", 4), list->Levels[0].LevelText);
    EXPECT_EQ(1, list->Levels[0].Justification);
    EXPECT_EQ(1, list->Levels[0].Follow);
    EXPECT_EQ(4, list->Levels[1].NumberFormat);
    const auto* empty = static_cast<const TAutoList*>(r.Doc->AutoLists[1]);
    const TAutoList fresh;
    EXPECT_EQ(2, empty->ListNumber);
    EXPECT_TRUE(SameAutoLists(fresh, *empty, 0));
    const TParFormatRec& f = Format0(r);
    EXPECT_EQ(static_cast<int32_t>(list->Handle()), f.AutoList);
    EXPECT_EQ(720, f.LeftIndent);
    EXPECT_EQ(-360, f.FirstIndent);
}

TEST(DocxStyles, StylesTogglesHotKeysAndTypes) {
    const std::string styles = Styles(
        "<w:docDefaults><!-- vmq:defLang=1031 --></w:docDefaults>"
        "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/>"
        "<w:rPr><w:b/></w:rPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"H1\"><w:name w:val=\"heading 1\"/><w:basedOn w:val=\"Normal\"/>"
        "<w:rPr><w:b/><w:sz w:val=\"32\"/></w:rPr><!-- vmq:hotKey=123 --></w:style>"
        "<w:style w:styleId=\"Plain\"><w:name w:val=\"Plain\"/><!--vmq:hotKey=1--></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Odd\"><w:name w:val=\"Odd\"/><!-- vmqhotKey=1 --></w:style>"
        "<w:style w:type=\"table\" w:styleId=\"Grid\"><w:name w:val=\"Table Grid\"/></w:style>"
        "<w:style w:type=\"character\" w:styleId=\"Em\"><w:name w:val=\"Emphasis\"/><w:rPr><w:i/></w:rPr></w:style>");
    const auto r = OpenBody(P("<w:pStyle w:val=\"H1\"/>", R("head")) + P("", R("em", "<w:rStyle w:val=\"Em\"/>")),
                            {{"word/styles.xml", styles}});
    ASSERT_TRUE(r.Ok);
    TStyleList& list = r.Doc->GetStyles();
    const int h1 = list.IndexOfName("heading 1");
    ASSERT_GE(h1, 0);
    EXPECT_EQ(0, list.IndexOfName("Normal"));
    EXPECT_EQ(123, list.GetStyle(h1)->HotKey);
    EXPECT_EQ(1031, r.Doc->DefaultLanguage);
    EXPECT_EQ(0, list.GetStyle(list.IndexOfName("Plain"))->HotKey);
    EXPECT_EQ(0, list.GetStyle(list.IndexOfName("Odd"))->HotKey);
    EXPECT_LT(list.IndexOfName("Table Grid"), 0);
    // The toggle of heading 1 turns its base's bold off.
    EXPECT_EQ(0, list.GetStyle(h1)->CharFormat[cpBold]);
    EXPECT_EQ(h1, Format0(r).StyleIndex);
    EXPECT_EQ(0, CharAt(*r.Doc, 0, 0)[cpBold]);
    EXPECT_EQ(32, CharAt(*r.Doc, 0, 0)[cpSize]);
    EXPECT_EQ(1, CharAt(*r.Doc, 1, 0)[cpItalic]);
    EXPECT_EQ(1, CharAt(*r.Doc, 1, 0)[cpBold]);
}

TEST(DocxProperties, CoreAndExtendedProperties) {
    const std::string core =
        "<cp:coreProperties xmlns:cp=\"c\" xmlns:dc=\"d\"><DC:TITLE>The title</DC:TITLE><dc:creator>Me</dc:creator>"
        "<cp:revision>x</cp:revision><!-- vmq:caretPosPar=1 --><!-- vmq:caretPosChar=2 --></cp:coreProperties>";
    const auto r = OpenBody(P("", R("one")) + P("", R("two")), {{"docProps/core.xml", core}});
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(L"The title", r.Doc->DocProps.Title);
    EXPECT_EQ(L"Me", r.Doc->DocProps.Author);
    EXPECT_EQ(1, r.Doc->DocProps.Auto.RevisionNumber);
    EXPECT_EQ(1, r.Doc->CaretPos.ParIndex);
    EXPECT_EQ(2, r.Doc->CaretPos.CharIndex);
}

TEST(DocxProps, ColumnsPastTheModelsLastAreLeftOut) {
    std::string cols;
    for (int i = 0; i < 70; ++i) cols += "<w:col w:w=\"" + std::to_string(100 + i) + "\" w:space=\"50\"/>";
    const auto r = OpenBody(P("", R("x")) + "<w:sectPr><w:cols w:equalWidth=\"0\" w:num=\"70\">" + cols + "</w:cols></w:sectPr>");
    ASSERT_TRUE(r.Ok);
    const auto* s = static_cast<const TSection*>(r.Doc->Sections[0]);
    EXPECT_EQ(0, s->Format.EqualWidths);
    EXPECT_EQ(64, s->Format.ColumnCount);
    EXPECT_EQ(163, s->Format.Columns[63].Width);
    EXPECT_EQ(50, s->Format.Columns[63].Spacing);
}

TEST(DocxProperties, ProgramValuesInTheExtendedProperties) {
    const std::string app =
        "<Properties xmlns=\"x\"><Application>Velmoran</Application><!-- vmq:appVersion=4.1.2.0 -->"
        "<!-- vmq:wrtTargType=2 --><!-- vmq:wrtTarg=5000 --><!-- vmq:wrtTargRelTo=x --><!-- vmq:tblSelType=3 -->"
        "<Words>12</Words><Company>Firm</Company></Properties>";
    std::map<std::string, std::string> parts{{"word/document.xml", Document(P("", R("x")))}, {"docProps/app.xml", app}};
    parts["[Content_Types].xml"] = ContentTypes(parts).insert(0, "").replace(
        ContentTypes(parts).find("</Types>"), 8,
        "<Override PartName=\"/docProps/app.xml\" ContentType=\"application/vnd.openxmlformats-officedocument."
        "extended-properties+xml\"/></Types>");
    const auto r = OpenDocx(Package(parts));
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(2, r.Doc->WritingTargetKind);
    EXPECT_EQ(5000, r.Doc->WritingTargetValue);
    EXPECT_EQ(0, r.Doc->WritingTargetBase);
    EXPECT_EQ(3, r.Doc->TableSelKind);
    EXPECT_EQ(12, r.Doc->DocProps.Auto.Words);
    EXPECT_EQ(L"Firm", r.Doc->DocProps.Company);
}

TEST(DocxProps, ThemeFontsAndEastAsianHints) {
    const std::string theme =
        "<a:theme xmlns:a=\"t\"><a:themeElements><a:fontScheme><a:majorFont><a:latin typeface=\"Courier New\"/>"
        "</a:majorFont><a:minorFont><a:latin typeface=\"Arial\"/></a:minorFont></a:fontScheme></a:themeElements>"
        "</a:theme>";
    auto parts = std::map<std::string, std::string>{
        {"word/document.xml",
         Document(P("", R("a", "<w:rFonts w:ascii=\"Courier New\" w:asciiTheme=\"minorHAnsi\"/>") +
                            R("b", "<w:rFonts w:asciiTheme=\"majorHAnsi\"/>") +
                            R("c", "<w:rFonts w:ascii=\"Arial\" w:asciiTheme=\"other\"/>")))},
        {"word/theme/theme1.xml", theme}};
    std::string types = ContentTypes(parts);
    types.insert(types.find("</Types>"), "<Override PartName=\"/word/theme/theme1.xml\" "
                                         "ContentType=\"application/vnd.openxmlformats-officedocument.theme+xml\"/>");
    parts["[Content_Types].xml"] = types;
    const auto r = OpenDocx(Package(parts));
    ASSERT_TRUE(r.Ok);
    TFontManager& fm = FontManager();
    EXPECT_EQ("Arial", fm.GetFontEntryName(CharAt(*r.Doc, 0, 0)[cpFont]));
    EXPECT_EQ("Courier New", fm.GetFontEntryName(CharAt(*r.Doc, 0, 1)[cpFont]));
    EXPECT_EQ("Arial", fm.GetFontEntryName(CharAt(*r.Doc, 0, 2)[cpFont]));
    // Without a theme the themed name sets nothing: the font stays as w:ascii gave it.
    const auto bare = OpenBody(P("", R("a", "<w:rFonts w:ascii=\"Courier New\" w:asciiTheme=\"minorHAnsi\"/>")));
    ASSERT_TRUE(bare.Ok);
    EXPECT_EQ("Courier New", fm.GetFontEntryName(CharAt(*bare.Doc, 0, 0)[cpFont]));
}

// Faces named again and again, in a long document thousands of times, keep the font their name finds: an installed
// face, one that is not installed (registered as the read goes), and one found by its first word.
TEST(DocxProps, RepeatedFaceNamesKeepTheirFonts) {
    const struct {
        const char* face;
        const char* entry;  // the font list's name of the font the run has
    } runs[] = {
        {"Courier New", "Courier New"},           {"Velmoran Absent Face", "Velmoran Absent Face"},
        {"Courier New", "Courier New"},           {"Arial Velmoranish", "Arial"},
        {"Velmoran Absent Face", "Velmoran Absent Face"}, {"Arial", "Arial"},
        {"Courier New", "Courier New"},           {"Arial Velmoranish", "Arial"},
    };
    std::string body;
    for (const auto& run : runs) body += R("x", std::string("<w:rFonts w:ascii=\"") + run.face + "\"/>");
    const auto r = OpenBody(P("", body));
    ASSERT_TRUE(r.Ok);
    TFontManager& fm = FontManager();
    std::map<std::string, int32_t> first;
    for (int i = 0; i < static_cast<int>(std::size(runs)); ++i) {
        const int32_t font = CharAt(*r.Doc, 0, i)[cpFont];
        EXPECT_EQ(runs[i].entry, fm.GetFontEntryName(font)) << i;
        const auto [seen, added] = first.emplace(runs[i].face, font);
        EXPECT_EQ(seen->second, font) << i << ": the same name found another font";
    }
}

TEST(DocxText, LineBreaksInsideTextAreSpaces) {
    struct Case {
        const char* t;
        const char* text;
    } cases[] = {
        {"<w:t xml:space=\"preserve\">properly.\nIf</w:t>", "properly. If|"},
        {"<w:t xml:space=\"preserve\">one\r\ntwo</w:t>", "one two|"},
        {"<w:t>inner\nbreak</w:t>", "inner break|"},
        {"<w:t xml:space=\"preserve\">tab\tkept</w:t>", "tab#9kept|"},
    };
    for (const Case& c : cases) {
        const auto r = OpenBody(std::string("<w:p><w:r>") + c.t + "</w:r></w:p>");
        ASSERT_TRUE(r.Ok) << c.t;
        EXPECT_EQ(c.text, rtftest::MainText(*r.Doc)) << c.t;
    }
}

// The standard lets any prefix stand for a namespace: parts written with others read as with the usual ones.
TEST(DocxNamespaces, OtherPrefixesAndTheDefaultNamespaceReadThroughTheirUris) {
    const std::string wUri = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
    const std::string styles = "<ns1:styles xmlns:ns1=\"" + wUri + "\"><ns1:style ns1:type=\"paragraph\" "
                               "ns1:styleId=\"Loud\"><ns1:name ns1:val=\"Loud\"/><ns1:rPr><ns1:i/></ns1:rPr>"
                               "</ns1:style></ns1:styles>";
    struct Case {
        const char* what;
        std::string document;
    } cases[] = {
        {"ns0 prefix",
         "<ns0:document xmlns:ns0=\"" + wUri + "\"><ns0:body><ns0:p><ns0:pPr><ns0:pStyle ns0:val=\"Loud\"/>"
         "<ns0:jc ns0:val=\"center\"/></ns0:pPr><ns0:r><ns0:rPr><ns0:b/></ns0:rPr><ns0:t>Bold centred</ns0:t>"
         "</ns0:r></ns0:p></ns0:body></ns0:document>"},
        {"default namespace",
         "<document xmlns=\"" + wUri + "\" xmlns:x=\"" + wUri + "\"><body><p><pPr><pStyle x:val=\"Loud\"/>"
         "<jc x:val=\"center\"/></pPr><r><rPr><b/></rPr><t>Bold centred</t></r></p></body></document>"},
        // Two prefixes for the one namespace, the usual one declared inside the other's scope.
        {"two prefixes mixed",
         "<q:document xmlns:q=\"" + wUri + "\"><q:body><w:p xmlns:w=\"" + wUri + "\"><w:pPr>"
         "<w:pStyle q:val=\"Loud\"/><q:jc w:val=\"center\"/></w:pPr><q:r><w:rPr><q:b/></w:rPr>"
         "<q:t>Bold centred</q:t></q:r></w:p></q:body></q:document>"},
        // The usual prefix at the root, another declared only on a paragraph deep inside.
        {"another prefix declared inside",
         "<w:document xmlns:w=\"" + wUri + "\"><w:body><n5:p xmlns:n5=\"" + wUri + "\"><n5:pPr>"
         "<n5:pStyle n5:val=\"Loud\"/><w:jc n5:val=\"center\"/></n5:pPr><w:r><n5:rPr><w:b/></n5:rPr>"
         "<n5:t>Bold centred</n5:t></w:r></n5:p></w:body></w:document>"},
        // The body found by its namespace, its children renamed in the body's scope one at a time.
        {"another prefix declared on the body",
         "<w:document xmlns:w=\"" + wUri + "\"><b:body xmlns:b=\"" + wUri + "\"><b:p><b:pPr>"
         "<b:pStyle b:val=\"Loud\"/><b:jc b:val=\"center\"/></b:pPr><b:r><b:rPr><b:b/></b:rPr>"
         "<b:t>Bold centred</b:t></b:r></b:p></b:body></w:document>"},
    };
    for (const Case& c : cases) {
        const auto r = OpenDocx(Package({{"word/document.xml", c.document}, {"word/styles.xml", styles}}));
        ASSERT_TRUE(r.Ok) << c.what;
        EXPECT_EQ("Bold centred|", rtftest::MainText(*r.Doc)) << c.what;
        const TPar& par = *r.Doc->GetPar(0);
        EXPECT_EQ(1, par.Format.Alignment) << c.what;
        EXPECT_EQ("Loud", r.Doc->GetStyles().GetStyle(par.Format.StyleIndex)->Name) << c.what;
        EXPECT_EQ(1, CharAt(*r.Doc, 0, 0)[cpBold]) << c.what;
    }
}

TEST(DocxNumbering, StartOverridesRestartALevel) {
    const std::string numbering = std::string("<w:numbering ") + kW +
        "><w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/>"
        "<w:numFmt w:val=\"upperLetter\"/><w:lvlText w:val=\"%1.\"/></w:lvl></w:abstractNum>"
        "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>"
        "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"0\"/><w:lvlOverride w:ilvl=\"0\"><w:startOverride w:val=\"2\"/>"
        "</w:lvlOverride></w:num>"
        "<w:num w:numId=\"3\"><w:abstractNumId w:val=\"0\"/><w:lvlOverride w:ilvl=\"0\"><w:startOverride w:val=\"1\"/>"
        "<w:lvl w:ilvl=\"0\"><w:start w:val=\"7\"/><w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%1)\"/></w:lvl>"
        "</w:lvlOverride></w:num></w:numbering>";
    std::string body;
    for (int num : {1, 1, 1, 2, 2, 2, 3, 3})
        body += P("<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"" + std::to_string(num) + "\"/></w:numPr>", R("x"));
    const auto r = OpenBody(body, {{"word/numbering.xml", numbering}});
    ASSERT_TRUE(r.Ok);
    r.Doc->RenumberLists();  // as the frame does for a document it shows
    const wchar_t* labels[] = {L"A. ", L"B. ", L"C. ", L"B. ", L"C. ", L"D. ", L"1) ", L"2) "};
    for (int i = 0; i < 8; ++i) {
        std::wstring label;
        r.Doc->GetPar(i)->GetListLabelText(label);
        EXPECT_EQ(labels[i], label) << "paragraph " << i;
    }
}

}  // namespace docxreadertest
