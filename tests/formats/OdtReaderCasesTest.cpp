// The OpenDocument reader on small packages made here: settings, styles, body, links, page styles, pictures and
// hostile input, each case as a user would meet it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "OdtReaderSupport.h"
#include "document/lists/AutoList.h"
#include "document/DocPos.h"
#include "document/fields/Field.h"
#include "document/sections/Section.h"
#include "document/shapes/Shape.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "foundation/numbers/IntMath.h"
#include "foundation/numbers/Units.h"

using namespace odttest;

namespace {

// A 16 x 16 red PNG.
std::string Png() {
    static const unsigned char kPng[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
        0x00, 0x10, 0x00, 0x00, 0x00, 0x10, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x91, 0x68, 0x36, 0x00, 0x00, 0x00,
        0x16, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x38, 0x21, 0x27, 0x47, 0x12, 0x62, 0x18, 0xd5, 0x30, 0xaa,
        0x61, 0xf8, 0x6a, 0x00, 0x00, 0xe4, 0x62, 0x04, 0x10, 0xeb, 0x47, 0xc8, 0xc6, 0x00, 0x00, 0x00, 0x00, 0x49,
        0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    // The length is passed because the picture holds zero bytes, at which a plain C string would
    // end.
    return std::string(reinterpret_cast<const char*>(kPng), sizeof(kPng));
}

// The main story as one string in which each paragraph ends with "|", as in "Title|Entry|After|".
std::string Text(const TDoc& doc) {
    return docxtest::StoryText(doc, stMain);
}

// Returns the index of the first paragraph that begins with start, or -1, by counting the bars in
// Text. In "box end|outer|" a search for "outer" fails at 0, moves past the bar to 8 with par at
// 1, and matches there. The index agrees with GetPar as long as no paragraph's text contains a bar
// itself.
int FindPar(const TDoc& doc, const std::string& start) {
    const std::string text = Text(doc);
    int par = 0;
    for (size_t at = 0; at < text.size(); ++par) {
        if (text.compare(at, start.size(), start) == 0) return par;
        const size_t bar = text.find('|', at);
        if (bar == std::string::npos) break;
        at = bar + 1;
    }
    return -1;
}

// Returns the first field of this kind whose instruction equals instr to the last character, or
// null. A bookmark is found the same way, with its name as the instruction.
const TField* FindField(const TDoc& doc, uint8_t kind, const std::wstring& instr) {
    for (int i = 0; i < doc.Fields.Count(); ++i) {
        const auto* f = static_cast<const TField*>(doc.Fields[i]);
        if (f->Kind == kind && f->Instruction == instr) return f;
    }
    return nullptr;
}

// The index is not checked here, so a test that doubts the number of sections has to assert it
// first. The reference points into the document and ends with it.
const TSection& Section(const TDoc& doc, int i) {
    return *static_cast<const TSection*>(doc.Sections[i]);
}

// A settings part in which just the zoom type varies; the factor stays at 80, so each case can
// expect the same percentage.
std::string Settings(int zoomType) {
    return "<office:document-settings xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:config=\"urn:oasis:names:tc:opendocument:xmlns:config:1.0\"><office:settings>"
           "<config:config-item-set config:name=\"ooo:view-settings\"><config:config-item-map-indexed "
           "config:name=\"Views\"><config:config-item-map-entry><config:config-item config:name=\"ZoomType\" "
           "config:type=\"short\">" + std::to_string(zoomType) + "</config:config-item><config:config-item "
           "config:name=\"ZoomFactor\" config:type=\"short\">80</config:config-item></config:config-item-map-entry>"
           "</config:config-item-map-indexed></config:config-item-set></office:settings></office:document-settings>";
}

// A page layout "pl" and master pages "Standard" (with the given content) and "Landscape".
std::string PageStyles(const std::string& standard, const std::string& layoutExtra = "", const std::string& columns = "") {
    // A paragraph of style "Wide" switches to the master page "Landscape", which is how a body
    // asks for a second section. The columns go inside the properties of "pl" and layoutExtra goes
    // after them, where a header style belongs. Page "pl" leaves 8.5 - 2 = 6.5 inches for text, or
    // 9,360 twips.
    return Styles("<style:style style:name=\"Standard\" style:family=\"paragraph\"/><style:style style:name=\"Wide\" style:family=\"paragraph\" style:master-page-name=\"Landscape\"/>",
                  "<style:page-layout style:name=\"pl\"><style:page-layout-properties fo:page-width=\"8.5in\" "
                  "fo:page-height=\"11in\" fo:margin-top=\"2cm\" fo:margin-bottom=\"1in\" fo:margin-left=\"1in\" "
                  "fo:margin-right=\"1in\">" + columns + "</style:page-layout-properties>" + layoutExtra +
                  "</style:page-layout><style:page-layout style:name=\"pw\"><style:page-layout-properties "
                  "fo:page-width=\"11in\" fo:page-height=\"8.5in\" style:print-orientation=\"landscape\"/>"
                  "</style:page-layout>",
                  "<style:master-page style:name=\"Standard\" style:page-layout-name=\"pl\">" + standard +
                  "</style:master-page><style:master-page style:name=\"Landscape\" style:page-layout-name=\"pw\">"
                  "<style:header><text:p>wide head</text:p></style:header></style:master-page>");
}

// The styles part is passed whole, as PageStyles returns it, since master pages and page layouts
// live there and not in the content.
rtftest::TReadResult OpenPaged(const std::string& body, const std::string& styles) {
    return OpenOdt(OdtPackage({{"content.xml", Content(body)}, {"styles.xml", styles}}));
}

}  // namespace

TEST(OdtCases, ZoomSettings) {
    // The file's zoom types are renumbered and not copied: 1 becomes 2, 2 becomes 3 and 3 becomes
    // 1, while 0 stays. A reader that stored the number as it came would pass the first row alone.
    const struct { int type; uint8_t mode; } cases[] = {{0, 0}, {1, 2}, {2, 3}, {3, 1}};
    for (const auto& c : cases) {
        const auto r = OpenOdt(OdtPackage({{"content.xml", Content("<text:p>z</text:p>")}, {"settings.xml", Settings(c.type)}}));
        ASSERT_TRUE(r.Ok);
        EXPECT_EQ(c.mode, r.Doc->ZoomMode) << c.type;
        EXPECT_EQ(80, r.Doc->ZoomX);
    }
}

// Three separate conversions share one package: percentages of a parent's font size, underline
// attributes combined into one code, and the place of the endnotes.
TEST(OdtCases, SizeChainsUnderlinesAndNoteConfiguration) {
    const auto r = OpenBody(
        "<text:p text:style-name=\"Quarter\">q<text:span text:style-name=\"U1\">a</text:span>"
        "<text:span text:style-name=\"U2\">b</text:span></text:p>",
        "<style:style style:name=\"U1\" style:family=\"text\"><style:text-properties style:text-underline-style=\"solid\" "
        "style:text-underline-mode=\"skip-white-space\"/></style:style>"
        "<style:style style:name=\"U2\" style:family=\"text\"><style:text-properties style:text-underline-style=\"dotted\" "
        "style:text-underline-width=\"bold\"/></style:style>",
        "<style:default-style style:family=\"paragraph\"><style:text-properties fo:font-size=\"10pt\"/></style:default-style>"
        "<style:style style:name=\"Half\" style:family=\"paragraph\"><style:text-properties fo:font-size=\"50%\"/></style:style>"
        "<style:style style:name=\"Quarter\" style:family=\"paragraph\" style:parent-style-name=\"Half\">"
        "<style:text-properties fo:font-size=\"50%\"/></style:style>"
        "<text:notes-configuration text:note-class=\"endnote\" text:footnotes-position=\"document\"/>");
    ASSERT_TRUE(r.Ok);
    const TPar& par = *r.Doc->GetPar(0);
    TCharFormatRec f;
    par.GetFormatOfChar(0, f);
    // Sizes are in half points. "Half" is 50% of the default 10pt, so 5pt, and "Quarter" is 50% of
    // that, 2.5pt or 5 half points. Taking both percentages from the default would give 10.
    EXPECT_EQ(5, f[cpSize]);
    par.GetFormatOfChar(1, f);
    // Character 1 is the "a" of span U1: a solid line that skips white space gets a code of its
    // own, not that of a plain single underline.
    EXPECT_EQ(2, f[cpUnderline]);
    par.GetFormatOfChar(2, f);
    // Character 2 is the "b" of span U2. Dotted style and bold width arrive as two attributes and
    // have to be joined into one underline code.
    EXPECT_EQ(20, f[cpUnderline]);
    // The attribute is called footnotes-position even here, where the note class is endnote, and
    // its value has to reach the endnote options.
    EXPECT_EQ(3, Section(*r.Doc, 0).EndnoteOptions.Position);
}

TEST(OdtCases, DisplayLevelsAndStylesOfOneName) {
    // The three nested lists put "deep" on the third level, the one level that style "L" defines.
    // Two styles are named "Same": an italic automatic one in the content and a bold common one in
    // the styles part.
    const auto r = OpenBody(
        "<text:list text:style-name=\"L\"><text:list-item><text:list><text:list-item><text:list><text:list-item>"
        "<text:p>deep</text:p></text:list-item></text:list></text:list-item></text:list>"
        "</text:list-item></text:list><text:p><text:span text:style-name=\"Same\">plain</text:span></text:p>",
        "<style:style style:name=\"Same\" style:family=\"text\"><style:text-properties fo:font-style=\"italic\"/>"
        "</style:style><text:list-style style:name=\"L\"><text:list-level-style-number text:level=\"3\" "
        "style:num-format=\"1\" text:display-levels=\"3\" style:num-suffix=\")\"/></text:list-style>",
        "<style:style style:name=\"Same\" style:family=\"text\"><style:text-properties fo:font-weight=\"bold\"/>"
        "</style:style>");
    ASSERT_TRUE(r.Ok);
    const TDoc& doc = *r.Doc;
    const TPar& deep = *doc.GetPar(0);
    // Levels count from 0 in the document and from 1 in the file, so text:level 3 is level 2 here.
    EXPECT_EQ(2, deep.Format.ListLevel);
    // The paragraph stores its list as a handle and not as an index, so the list is found by
    // comparing handles.
    const TAutoList* list = nullptr;
    for (int i = 0; i < doc.AutoLists.Count(); ++i)
        if (static_cast<int32_t>(static_cast<const TAutoList*>(doc.AutoLists[i])->Handle()) == deep.Format.AutoList)
            list = static_cast<const TAutoList*>(doc.AutoLists[i]);
    ASSERT_NE(nullptr, list);
    // Each of the three displayed levels is a placeholder character holding the level's number, 0,
    // 1 and 2, with dots between and the suffix at the end: six characters. The length is given
    // because the first one is a zero, which would otherwise end the string.
    EXPECT_EQ(std::wstring(L"\x00.\x01.\x02)", 6), list->Levels[2].LevelText);
    // A span takes the content's automatic "Same", not the common text style of that name.
    TCharFormatRec f;
    doc.GetPar(1)->GetFormatOfChar(0, f);
    EXPECT_EQ(1, f[cpItalic]);
    // Italic alone would also hold if the two styles were merged; the missing bold shows that the
    // common one took no part.
    EXPECT_NE(1, f[cpBold]);
}

TEST(OdtCases, HeadingsSpacesNotesAndBookmarks) {
    // The paragraphs come out as 0 "Untitled", 1 "one two", 2 "three", 3 "box end", 4 "outer", 5
    // "inner" and 6 "last". Bookmark "B" starts within paragraph 1 and ends before the first
    // letter of paragraph 2.
    const auto r = OpenBody(
        "<text:h>Untitled</text:h>"
        "<text:p>one<text:bookmark-start text:name=\"B\"/> two</text:p><text:p><text:bookmark-end text:name=\"B\"/>three</text:p>"
        "<text:p>box <draw:frame><draw:text-box><text:p>outer <draw:frame><draw:text-box><text:p>inner</text:p>"
        "</draw:text-box></draw:frame></text:p></draw:text-box></draw:frame>end</text:p><text:p>last</text:p>", "",
        "<style:style style:name=\"Standard\" style:family=\"paragraph\"/><style:style style:name=\"Heading 1\" "
        "style:family=\"paragraph\" style:default-outline-level=\"1\"/>");
    ASSERT_TRUE(r.Ok);
    const TDoc& doc = *r.Doc;
    const TPar& h = *doc.GetPar(0);
    // The heading gives no outline level, so it counts as level 1, which is 0 in the document, and
    // takes the style whose default outline level is 1.
    EXPECT_EQ(0, h.Format.OutlineLevel);
    // The search leaves out the first letter, so "Heading 1" and "heading 1" both pass.
    EXPECT_NE(std::string::npos, r.Doc->GetStyles().GetStyle(h.Format.StyleIndex)->Name.find("eading 1"));
    const TField* b = FindField(doc, fkBookmark, L"B");
    ASSERT_NE(nullptr, b);
    TDocRangeRec range;
    ASSERT_TRUE(doc.GetFieldRange(b, range));
    EXPECT_EQ(1, range.EndPos.ParIndex) << "a bookmark ending at a paragraph's start ends the one before";
    // The text boxes' paragraphs follow the paragraph that holds them, the inner one after the outer.
    const int box = FindPar(doc, "box end"), outer = FindPar(doc, "outer"), inner = FindPar(doc, "inner");
    // FindPar gives -1 for a missing paragraph. As box has to be at least 0 and each later index
    // greater than the one before, this chain also fails when one of the four is absent.
    EXPECT_GE(box, 0) << Text(doc);
    EXPECT_GT(outer, box);
    EXPECT_GT(inner, outer);
    EXPECT_LT(inner, FindPar(doc, "last"));
}

TEST(OdtCases, OutlineLinksGetBookmarksOnHeadingsWithinTheContentsLevels) {
    // The link names its heading by text, "#Intro|outline", and the package holds no bookmark for
    // it, so the reader has to make one and point the link there. "Intro" is also the text of the
    // contents entry, which must not be taken for the target.
    const auto r = OpenBody(
        "<text:table-of-content><text:table-of-content-source text:outline-level=\"3\"/><text:index-body>"
        "<text:p><text:a xlink:href=\"#Intro|outline\">Intro</text:a></text:p></text:index-body></text:table-of-content>"
        "<text:p>body</text:p><text:h text:outline-level=\"5\">deep</text:h><text:h text:outline-level=\"2\">Intro</text:h>",
        "", "");
    ASSERT_TRUE(r.Ok);
    const TDoc& doc = *r.Doc;
    // "h1" is a name the reader makes up; it does not occur in the package.
    const TField* mark = FindField(doc, fkBookmark, L"h1");
    ASSERT_NE(nullptr, mark);
    TDocRangeRec range;
    ASSERT_TRUE(doc.GetFieldRange(mark, range));
    // The first paragraph of outline level 0 to 2 is the second "Intro": the contents entry and "deep" are not.
    EXPECT_EQ(3, range.StartPos.ParIndex) << Text(doc);
    bool linked = false;
    for (int i = 0; i < doc.Fields.Count(); ++i) {
        const auto* f = static_cast<const TField*>(doc.Fields[i]);
        // The instruction must begin with HYPERLINK and mention the same "h1", which ties the link
        // to the bookmark found above.
        linked |= f->Kind == fkField && f->Instruction.find(L"HYPERLINK") == 0 && f->Instruction.find(L"h1") != std::wstring::npos;
    }
    EXPECT_TRUE(linked);
}

TEST(OdtCases, MasterPagesHeadersAndMargins) {
    // The minimum height, 0.1 cm or about 57 twips, is smaller than the 0.5 cm of space below the
    // header.
    const std::string header = "<style:header-style><style:header-footer-properties fo:margin-bottom=\"0.5cm\" "
                               "fo:min-height=\"0.1cm\"/></style:header-style>";
    const auto r = OpenPaged("<text:p>first</text:p><text:p text:style-name=\"Wide\">wide</text:p>",
                             PageStyles("<style:header><text:p>head</text:p></style:header><style:footer><text:p>foot"
                                        "</text:p></style:footer>", header));
    ASSERT_TRUE(r.Ok);
    const TDoc& doc = *r.Doc;
    ASSERT_EQ(2, doc.Sections.Count()) << "the last paragraph starting a master page leaves no empty section";
    const TSection& first = Section(doc, 0);
    // The page's 2 cm top margin, 1,134 twips, becomes the distance of the header from the edge.
    // The text then starts lower by the header's bottom margin, 0.5 cm or 283 twips, and the small
    // minimum height adds nothing to it.
    EXPECT_EQ(1134, first.PageParams.HeaderDistance);
    EXPECT_EQ(1134 + 283, first.PageParams.TopMargin);
    // Neither master page has a separate header or footer for left pages, so odd and even pages
    // share one.
    EXPECT_EQ(0, first.PageParams.DifferentOddEven);
    const TSection& wide = Section(doc, 1);
    // 11 inches at 1,440 twips each. The orientation is stored beside the size and comes from the
    // layout's print orientation.
    EXPECT_EQ(15840, wide.PageParams.PageWidth);
    EXPECT_EQ(1, wide.PageParams.Orientation);
    // The "Landscape" master page has no footer, yet its section needs a footer object of its own,
    // different from the first section's, or "foot" would carry on into the landscape pages.
    ASSERT_NE(nullptr, wide.HeadersFooters[hfOddFooter]);
    EXPECT_NE(first.HeadersFooters[hfOddFooter], wide.HeadersFooters[hfOddFooter]);
    const std::string hf = docxtest::StoryText(doc, stHeadersFooters);
    EXPECT_NE(std::string::npos, hf.find("head|")) << hf;
    EXPECT_NE(std::string::npos, hf.find("wide head|")) << hf;
}

TEST(OdtCases, Columns) {
    // Two columns over 9,360 twips with a quarter inch on either side of the gap.
    const auto column = [](const char* rel, const char* start, const char* end) {
        // rel is the column's share of the width, as in "1*"; the indents are the parts of the gap
        // that lie inside the column.
        return std::string("<style:column style:rel-width=\"") + rel + "\" fo:start-indent=\"" + start +
               "\" fo:end-indent=\"" + end + "\"/>";
    };
    // Each column gets half of 9,360, which is 4,680, less its quarter inch of 360, so 4,320; the
    // two quarter inches together make the spacing of 720. Shares of "0*" add up to zero and must
    // still divide the width evenly. Counts of 70 and 1,000 both end at the limit of 64.
    const struct { std::string columns; int count, spacing, width0, width1; } cases[] = {
        {"<style:columns fo:column-count=\"2\" fo:column-gap=\"0.5in\">" + column("1*", "0in", "0.25in") + column("1*", "0.25in", "0in") + "</style:columns>",
         2, 720, 4320, 4320},
        {"<style:columns fo:column-count=\"2\" fo:column-gap=\"0.5in\">" + column("0*", "0in", "0.25in") + column("0*", "0.25in", "0in") + "</style:columns>",
         2, 720, 4320, 4320},
        {"<style:columns fo:column-count=\"70\"/>", 64, 0, -1, -1},
        {"<style:columns fo:column-count=\"1000\"/>", 64, 0, -1, -1},
    };
    for (const auto& c : cases) {
        const auto r = OpenPaged("<text:p>text</text:p>", PageStyles("", "", c.columns));
        ASSERT_TRUE(r.Ok) << c.columns;
        const TSectionFormatRec& f = Section(*r.Doc, 0).Format;
        EXPECT_EQ(c.count, f.ColumnCount) << c.columns;
        // A width of -1 marks the rows that test the limit, where the count alone is compared.
        if (c.width0 < 0) continue;
        EXPECT_EQ(c.spacing, f.Columns[0].Spacing) << c.columns;
        EXPECT_EQ(c.width0, f.Columns[0].Width) << c.columns;
        EXPECT_EQ(c.width1, f.Columns[1].Width) << c.columns;
    }
}

// Only entries of the package become pictures; a reference out of it, to a drive or to the web is left alone.
TEST(OdtCases, PictureFramesReadOnlyPackageEntries) {
    // "./Pictures/x.png" is another spelling of the entry's name and has to work. The rows marked
    // false must leave the text intact and add no shape, and the document still has to open.
    const struct { const char* href; bool picture; } cases[] = {
        {"Pictures/x.png", true}, {"./Pictures/x.png", true}, {"../../x.png", false}, {"C:\\x.png", false},
        {"http://host/x.png", false}, {"/Pictures/x.png", false}, {"Pictures/missing.png", false},
    };
    for (const auto& c : cases) {
        const std::string body = std::string("<text:p>a<draw:frame svg:width=\"0.5in\" svg:height=\"0.25in\"><draw:image "
                                             "xlink:href=\"") + c.href + "\"/></draw:frame>b</text:p>";
        // The second copy at the package's root is bait: a reader that cut "../../" or "C:\" off
        // the reference would find "x.png" there and make a picture.
        const auto r = OpenOdt(OdtPackage({{"content.xml", Content(body)}, {"Pictures/x.png", Png()}, {"x.png", Png()}}));
        ASSERT_TRUE(r.Ok) << c.href;
        EXPECT_EQ(c.picture ? 1 : 0, r.Doc->Shapes.Count()) << c.href;
        // StoryText spells the picture's character as "#10", so the picture has to stand exactly
        // between "a" and "b"; without one the letters meet.
        EXPECT_EQ(c.picture ? "a#10b|" : "ab|", Text(*r.Doc).substr(0, c.picture ? 6 : 3)) << c.href << Text(*r.Doc);
        // The count above is an EXPECT, which lets the test run on, so the shape is read just when
        // there is exactly one.
        if (!c.picture || r.Doc->Shapes.Count() != 1) continue;
        const TShapeProps& p = *static_cast<const TShape*>(r.Doc->Shapes[0])->Props;
        EXPECT_EQ(lkInline, p.LayoutKind);
        // The frame's half inch is 720 twips, and 720 / 240 is 300 percent. Its height of a
        // quarter inch, 360 twips, gives 150 in the same way.
        EXPECT_EQ(300, p.ScaleX);  // 16 pixels are 240 twips
        EXPECT_EQ(150, p.ScaleY);
    }
}

TEST(OdtCases, ImageBulletFitsTheFontSizeToThePicture) {
    // Level 1 names an entry of the package and level 2 a path leading out of it, so one list
    // shows both outcomes.
    const auto r = OpenOdt(OdtPackage(
        {{"content.xml", Content("<text:list text:style-name=\"P\"><text:list-item><text:p>dot</text:p></text:list-item>"
                                 "</text:list>",
                                 "<text:list-style style:name=\"P\"><text:list-level-style-image text:level=\"1\" "
                                 "xlink:href=\"Pictures/x.png\"/><text:list-level-style-image text:level=\"2\" "
                                 "xlink:href=\"../x.png\"/></text:list-style>")},
         {"Pictures/x.png", Png()}}));
    ASSERT_TRUE(r.Ok);
    const TDoc& doc = *r.Doc;
    const TAutoList* list = nullptr;
    for (int i = 0; i < doc.AutoLists.Count(); ++i)
        if (static_cast<int32_t>(static_cast<const TAutoList*>(doc.AutoLists[i])->Handle()) == doc.GetPar(0)->Format.AutoList)
            list = static_cast<const TAutoList*>(doc.AutoLists[i]);
    ASSERT_NE(nullptr, list);
    const TListLevel& level = list->Levels[0];
    ASSERT_NE(nullptr, level.PictureBullet);
    // The level whose reference leaves the package stays without a picture, and the list itself is
    // still made.
    EXPECT_EQ(nullptr, list->Levels[1].PictureBullet);
    EXPECT_EQ(23, level.NumberFormat);
    // The bullet is drawn at the level's font size, so the reader derives that size from the
    // picture. The checks ask for an even number of half points where 85 percent of the size is at
    // least as high as the picture, while two half points less would be too small. abs is there
    // because a font height can be negative.
    const int32_t size = level.CharFormat[cpSize], natural = TwipsToPixels(level.PictureBullet->Props->NaturalHeight);
    EXPECT_EQ(0, size % 2);
    EXPECT_GE(std::abs(HalfPointsToFontHeight(PercentOf(size, 85))), natural) << size;
    EXPECT_LT(std::abs(HalfPointsToFontHeight(PercentOf(size - 2, 85))), natural) << "the smallest that fits";
}

// A date field's picture comes from its data style wherever the package keeps it; a style not found leaves the
// field its own format rather than an empty picture.
TEST(OdtCases, DateFieldPictures) {
    // The long day gives "dd", the text element its slash and the year "yyyy", which join to the
    // picture dd/yyyy.
    const std::string dateStyle = "<number:date-style style:name=\"N1\"><number:day number:style=\"long\"/>"
                                  "<number:text>/</number:text><number:year/></number:date-style>";
    // The same style "N1" is kept in the content, then in the styles part, then nowhere. FindField
    // compares whole instructions, so the last row accepts a bare DATE and would refuse one
    // followed by an empty picture.
    const struct { std::string content, styles; const wchar_t* instr; } cases[] = {
        {dateStyle, "", L"DATE \\@ \"dd/yyyy\""},
        {"", dateStyle, L"DATE \\@ \"dd/yyyy\""},
        {"", "", L"DATE"},
    };
    for (const auto& c : cases) {
        const auto r = OpenOdt(OdtPackage({{"content.xml", Content("<text:p><text:date style:data-style-name=\"N1\">d"
                                                                   "</text:date></text:p>", c.content)},
                                           {"styles.xml", Styles(c.styles)}}));
        ASSERT_TRUE(r.Ok);
        // The address of the row less that of the array is the row's number, which names the
        // failing case.
        EXPECT_NE(nullptr, FindField(*r.Doc, fkField, c.instr)) << static_cast<int>(&c - cases);
    }
}

// Every kind of index keeps its title and entries as plain paragraphs; its source (the templates) is left out.
TEST(OdtReaderCases, IndexesKeepTitleAndEntries) {
    for (const char* kind : {"text:illustration-index", "text:object-index", "text:user-index",
                             "text:alphabetical-index", "text:bibliography", "text:table-index"}) {
        const std::string k = kind;
        // The source element is named after its index, as in text:user-index-source, so its name
        // is built from the kind.
        const std::string source =
            "<" + k + "-source><text:index-title-template>Template</text:index-title-template></" + k + "-source>";
        const std::string body = "<text:index-body><text:index-title><text:p>Title</text:p></text:index-title>"
                                 "<text:p>Entry</text:p></text:index-body>";
        const auto r = OpenBody("<" + k + ">" + source + body + "</" + k + "><text:p>After</text:p>");
        ASSERT_TRUE(r.Ok) << kind;
        // Comparing the whole story shows three things at once: "Template" is absent, title and
        // entry are paragraphs in their order, and the text after the index is still read.
        EXPECT_EQ("Title|Entry|After|", Text(*r.Doc)) << kind;
    }
}
