// The Word Open XML reader's pictures: VML and DrawingML, linked pictures, horizontal rules, and relationship
// targets resolved inside the package.
#include <gtest/gtest.h>

#include "DocxReaderSupport.h"
#include "document/lists/AutoList.h"
#include "document/fields/Field.h"
#include "document/shapes/Shape.h"

namespace docxreaderpicturestest {

using namespace docxtest;

namespace {

// The style goes into a quoted attribute as given, so it must hold no double quotes. The id has to
// match a relationship of the part that holds the run; the default fits the one WithPicture makes.
std::string VmlPicture(const std::string& style, const std::string& id = "rIdP") {
    return "<w:r><w:pict><v:shape style=\"" + style + "\"><v:imagedata r:id=\"" + id +
           "\"/><o:lock aspectratio=\"t\"/></v:shape></w:pict></w:r>";
}

// The extent is in EMU, 914400 to the inch: 914400 x 457200 is 1440 x 720 twips, so the square
// test picture comes out at 100 by 50 percent. The container name ("inline" or "anchor") opens and
// closes the same element, and the inner markup lands between the extent and the graphic, where
// position and wrap elements go.
std::string Drawing(const std::string& container, const std::string& inner, const std::string& id = "rIdP") {
    return "<w:r><w:drawing><wp:" + container + "><wp:extent cx=\"914400\" cy=\"457200\"/>" + inner +
           "<a:graphic><a:graphicData><pic:pic><pic:blipFill><a:blip r:embed=\"" + id +
           "\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:" + container + "></w:drawing></w:r>";
}

// The picture stays at word/media/a.png whatever the target says; the argument changes the
// relationship alone. A target that finds no picture therefore tests how the path resolves, not a
// package without the picture.
std::map<std::string, std::string> WithPicture(const std::string& target = "media/a.png") {
    return {{"word/media/a.png", WhitePng()},
            {"word/_rels/document.xml.rels", Rels(Rel("rIdP", "image", target))}};
}

// Neither the index nor the cast is checked, so the callers assert the shape count first. The
// shape is reached through the document, so keep the read result alive while using it.
const TShape* ShapeAt(const TDoc& doc, int i) {
    return static_cast<const TShape*>(doc.Shapes[i]);
}

std::string P(const std::string& runs) {
    return "<w:p>" + runs + "</w:p>";
}

}  // namespace

// Scales are percentages of the picture's natural 1440 twips: 36pt is 720 twips, which gives 50,
// while 96px and 1in are both a full inch and give 100. A dimension the style leaves out stays at
// 100. When width is given twice the first one counts: 72pt gives 100, where the later 10pt would
// have given 14.
TEST(DocxPictures, VmlScalesFromTheStyle) {
    const struct {
        const char* style;
        int32_t scaleX, scaleY;
    } cases[] = {
        {"width:72pt;height:36pt", 100, 50}, {"width:96px;height:96px", 100, 100}, {"height:1in;width:0.5in", 50, 100},
        {"width:36pt", 50, 100},              {"width:72pt;width:10pt", 100, 100}, {"position:absolute", 100, 100},
    };
    for (const auto& c : cases) {
        const auto r = OpenBody(P(VmlPicture(c.style)), WithPicture());
        ASSERT_TRUE(r.Ok) << c.style;
        ASSERT_EQ(1, r.Doc->Shapes.Count()) << c.style;
        const TShapeProps& p = *ShapeAt(*r.Doc, 0)->Props;
        // 96 pixels at 15 twips each; the scales below are measured against this size.
        EXPECT_EQ(1440, p.NaturalWidth) << c.style;
        EXPECT_EQ(c.scaleX, p.ScaleX) << c.style;
        EXPECT_EQ(c.scaleY, p.ScaleY) << c.style;
        EXPECT_EQ(1, p.GetProp(120)) << c.style;
        EXPECT_EQ("#10|", rtftest::MainText(*r.Doc)) << c.style;
    }
}

// Relative targets start from word/, the folder of the main part, and a leading slash starts from
// the package root. "../word/media/a.png" climbs to the root and comes back down, so it is found;
// "../../word/media/a.png" climbs past the root and is refused rather than cut off there. A
// backslash separates folders like a slash. A target that leads to no picture costs the shape but
// not the document, which still opens.
TEST(DocxPictures, TargetsResolveInsideThePackage) {
    const struct {
        const char* target;
        int shapes;
    } cases[] = {
        {"/word/media/a.png", 1}, {"../word/media/a.png", 1}, {"media/a.png", 1}, {"./media/./a.png", 1},
        {"media\\a.png", 1},      {"../../word/media/a.png", 0}, {"media/missing.png", 0}, {"/", 0},
    };
    for (const auto& c : cases) {
        const auto r = OpenBody(P(Drawing("inline", "")), WithPicture(c.target));
        ASSERT_TRUE(r.Ok) << c.target;
        EXPECT_EQ(c.shapes, r.Doc->Shapes.Count()) << c.target;
    }
}

// The two drawings share one picture and one extent, so the differences checked below come from
// the container and the inner markup. The page-fitting flag travels in an XML comment inside the
// drawing, so the reader has to look at comments there instead of skipping them.
TEST(DocxPictures, InlineAndAnchoredDrawings) {
    const auto r = OpenBody(
        P(Drawing("inline", "<!-- vmq:zoomToFitPage=1 -->") +
          Drawing("anchor", "<wp:positionH relativeFrom=\"page\"><wp:posOffset>635000</wp:posOffset></wp:positionH>"
                            "<wp:positionV relativeFrom=\"paragraph\"><wp:align>center</wp:align></wp:positionV>"
                            "<wp:wrapSquare wrapText=\"bothSides\"/>")),
        WithPicture());
    ASSERT_TRUE(r.Ok);
    ASSERT_EQ(2, r.Doc->Shapes.Count());
    const TShapeProps& in = *ShapeAt(*r.Doc, 0)->Props;
    EXPECT_EQ(lkInline, in.LayoutKind);
    EXPECT_EQ(1, in.FitToPage);
    EXPECT_EQ(100, in.ScaleX);
    EXPECT_EQ(50, in.ScaleY);
    const TShapeProps& out = *ShapeAt(*r.Doc, 1)->Props;
    EXPECT_EQ(lkSquare, out.LayoutKind);
    EXPECT_EQ(wsBothSides, out.WrapSide);
    // 635 EMU make a twip, so the offset of 635000 is 1000 twips; the right edge adds the extent's
    // 1440 and lands at 2440.
    EXPECT_EQ(1000, out.FloatRect.left);
    EXPECT_EQ(2440, out.FloatRect.right);
    EXPECT_EQ(1, out.GetProp(912));
    EXPECT_EQ(2, out.GetProp(913));
    EXPECT_EQ(2, out.GetProp(914));
    // The anchored picture leaves a field of its own in the text and the inline one does not, so
    // two shapes give one anchor field.
    int anchors = 0;
    for (int i = 0; i < r.Doc->Fields.Count(); ++i)
        anchors += static_cast<const TField*>(r.Doc->Fields[i])->Kind == fkObjectAnchor;
    EXPECT_EQ(1, anchors);
}

// "wrapText" names the side the text flows on; each of Word's four sides is kept as it is.
TEST(DocxPictures, TheWrapSideIsKept) {
    const struct {
        const char* side;
        int32_t kept;
    } cases[] = {{"bothSides", wsBothSides}, {"left", wsLeftOnly}, {"right", wsRightOnly}, {"largest", wsLargestSide}};
    for (const auto& c : cases) {
        // No position elements are given here, so the side has to be read without them.
        const auto r = OpenBody(P(Drawing("anchor", std::string("<wp:wrapSquare wrapText=\"") + c.side + "\"/>")),
                                WithPicture());
        ASSERT_TRUE(r.Ok) << c.side;
        ASSERT_EQ(1, r.Doc->Shapes.Count()) << c.side;
        EXPECT_EQ(c.kept, ShapeAt(*r.Doc, 0)->Props->WrapSide) << c.side;
    }
}

// The same kind of anchor with a square wrap floats in the body, but inside a note it has to
// become an inline picture standing in the note's own text.
TEST(DocxPictures, AnchorInANoteIsInline) {
    auto parts = WithPicture();
    parts["word/footnotes.xml"] = std::string("<w:footnotes ") + kW + "><w:footnote w:id=\"1\">" +
                                  P(Drawing("anchor", "<wp:wrapSquare/>")) + "</w:footnote></w:footnotes>";
    // Relationship ids belong to the part that uses them, so the notes part needs its own .rels
    // entry for rIdP even though the document part has one with the same id.
    parts["word/_rels/footnotes.xml.rels"] = Rels(Rel("rIdP", "image", "media/a.png"));
    const auto r = OpenBody(P("<w:r><w:footnoteReference w:id=\"1\"/></w:r>"), parts);
    ASSERT_TRUE(r.Ok);
    ASSERT_EQ(1, r.Doc->Shapes.Count());
    EXPECT_EQ(lkInline, ShapeAt(*r.Doc, 0)->Props->LayoutKind);
    // The picture is one special character of class 10, followed by the paragraph end.
    EXPECT_EQ("#10|", StoryText(*r.Doc, stFootnotes));
}

TEST(DocxPictures, LinkedPicturesBecomeFields) {
    auto parts = WithPicture();
    // This replaces the relationships WithPicture made, so the id leads to an external file and
    // the stored picture is not referred to.
    parts["word/_rels/document.xml.rels"] = Rels(Rel("rIdX", "image", "file:///C:/pics/a%20b.png", true));
    const auto r = OpenBody(P(VmlPicture("width:72pt", "rIdX")), parts);
    ASSERT_TRUE(r.Ok);
    // The instruction is compared inside the loop, so without this flag the test would pass when
    // no such field exists.
    bool found = false;
    for (int i = 0; i < r.Doc->Fields.Count(); ++i) {
        const auto* f = static_cast<const TField*>(r.Doc->Fields[i]);
        if (f->Kind == fkField && f->Type == 67) {
            found = true;
            // The target's %20 has become a space in the instruction.
            EXPECT_EQ(L"INCLUDEPICTURE \"file:///C:/pics/a b.png\"", f->Instruction);
        }
    }
    EXPECT_TRUE(found);
}

// The rule needs no image part: it is a VML rectangle marked o:hr, and it still becomes a shape.
TEST(DocxPictures, HorizontalRule) {
    const auto r = OpenBody(P("<w:r><w:pict><v:rect style=\"width:0;height:1.5pt\" o:hr=\"t\" o:hrpct=\"500\" "
                              "o:hralign=\"center\" fillcolor=\"#FF0000\"/></w:pict></w:r>"));
    ASSERT_TRUE(r.Ok);
    ASSERT_EQ(1, r.Doc->Shapes.Count());
    const TShapeProps& p = *ShapeAt(*r.Doc, 0)->Props;
    EXPECT_EQ(500, p.GetProp(915));
    EXPECT_EQ(1, p.GetProp(916));
    // The colour is held with red in the low byte, so #FF0000 in the markup is 0x0000FF here.
    EXPECT_EQ(0x0000FF, p.GetProp(385));
    // 1.5pt at 20 twips to the point.
    EXPECT_EQ(30, p.GetProp(917));
}

// Level 0 names bullet 0, which the part defines, while level 1 names bullet 5, which it does not;
// the unknown id must leave the level without a picture and the list intact. The bullet's image is
// found through the numbering part's own relationships, the one place where rIdB is declared.
TEST(DocxPictures, PictureBulletsFromTheNumberingPart) {
    const std::string numbering = std::string("<w:numbering ") + kW +
        "><w:numPicBullet w:numPicBulletId=\"0\"><w:pict><v:shape style=\"width:9pt;height:9pt\">"
        "<v:imagedata r:id=\"rIdB\"/></v:shape></w:pict></w:numPicBullet>"
        "<w:abstractNum w:abstractNumId=\"1\"><w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"bullet\"/>"
        "<w:lvlPicBulletId w:val=\"0\"/></w:lvl><w:lvl w:ilvl=\"1\"><w:lvlPicBulletId w:val=\"5\"/></w:lvl>"
        "</w:abstractNum><w:num w:numId=\"3\"><w:abstractNumId w:val=\"1\"/></w:num></w:numbering>";
    // The paragraph uses no numbering, so the list checked below comes from the numbering part
    // alone.
    const auto r = OpenBody(P("<w:r><w:t>x</w:t></w:r>"),
                            {{"word/numbering.xml", numbering}, {"word/media/b.png", WhitePng()},
                             {"word/_rels/numbering.xml.rels", Rels(Rel("rIdB", "image", "media/b.png"))}});
    ASSERT_TRUE(r.Ok);
    ASSERT_EQ(1, r.Doc->AutoLists.Count());
    const auto* list = static_cast<const TAutoList*>(r.Doc->AutoLists[0]);
    ASSERT_NE(nullptr, list->Levels[0].PictureBullet);
    // 9pt is 180 twips, or 12.5 percent of 1440, rounded up to 13.
    EXPECT_EQ(13, list->Levels[0].PictureBullet->Props->ScaleX);
    EXPECT_EQ(nullptr, list->Levels[1].PictureBullet);
}

}  // namespace docxreaderpicturestest
