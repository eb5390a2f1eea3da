// Shapes: the property list and its text, inline and floating, placement on the page and back, the sizing
// handles, the colour picture, the document's shapes and what paragraphs and the selection learn of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PictureTestSupport.h"
#include "TextDocSupport.h"
#include "document/lists/AutoList.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/paragraphs/Par.h"
#include "document/ViewDocSupport.h"
#include "document/shapes/DocGraphic.h"
#include "document/shapes/Shape.h"
#include "foundation/Constants.h"
#include "foundation/files/Files.h"
#include "foundation/Seam.h"

using namespace picturetest;

namespace {

// Writes the list as "id=value" pairs joined by single spaces, in stored order, so one string
// comparison checks the ids, the values and their order together. An empty list gives an empty
// string.
std::string PairsOf(const TShapeProps& props) {
    std::string out;
    for (int i = 0; i < props.PairCount(); ++i)
        out += (i ? " " : "") + std::to_string(props.Pair(i).Id) + "=" + std::to_string(props.Pair(i).Value);
    return out;
}

// Gives the edges as left,top,right,bottom. A failed comparison then shows all four numbers at
// once, and the expected rectangles can stand in the case tables as plain text.
std::string RectText(const TRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// Installs layout answers for a test and puts the old ones back.
using TShapeLayoutScope = TSeamScope<TModelLayoutServices>;

}  // namespace

// ---------------------------------------------------------------- the shape object

TEST(Shape, ANewShapeIsAPictureFrameReferableByHandle) {
    // Declared outside the block so that it outlives the shape and can be looked up again after
    // the shape is destroyed.
    THandle handle = kNoHandle;
    {
        TShape shape(nullptr);
        // Pair 1 is spShapeType, so a new shape's list is not empty: it already holds the value
        // 75.
        EXPECT_EQ(PairsOf(*shape.Props), "1=75");
        EXPECT_EQ(shape.Props->ScaleX, 100);
        EXPECT_EQ(shape.Props->ScaleY, 100);
        EXPECT_EQ(shape.Props->LayoutKind, lkInline);
        // Undefined edges mean that no floating place has been set yet. The layout tests below
        // look for the same value to see that a conversion cleared the rectangle or left it alone.
        EXPECT_EQ(shape.Props->FloatRect, (TRect{kUndefinedValue, kUndefinedValue, kUndefinedValue, kUndefinedValue}));
        ASSERT_NE(shape.Picture, nullptr);
        EXPECT_EQ(shape.Picture->GetKind(), pkNone);
        EXPECT_TRUE(shape.Picture->IsUnloaded());
        EXPECT_EQ(shape.Picture->Shape, &shape);
        handle = shape.Handle();
        EXPECT_EQ(ObjectOf<TShape>(handle), &shape);
        EXPECT_EQ(HandleOf(&shape), handle);
    }
    EXPECT_EQ(ObjectOf<TShape>(handle), nullptr);  // a freed shape's handle leads nowhere
}

// ---------------------------------------------------------------- the property list

TEST(ShapeProps, SettingADefaultRemovesThePairExceptForTwoProperties) {
    // Each case starts from a fresh list holding 1=75 and sets one more property. The expected
    // text shows whether the pair was stored, left out because it equals its default, or removed
    // because the value is undefined.
    struct Case {
        int32_t id, value;
        const char* pairs;  // after setting it on a list holding 1=75
    };
    const Case cases[] = {
        {spPosH, 2, "1=75 911=2"},
        {spPosH, 0, "1=75"},                          // the default
        {spPosRelH, 2, "1=75"},                       // the default of 912
        {spLockAspectRatio, 0, "1=75 120=0"},         // stored at its default
        {spLayoutInCell, 1, "1=75 944=1"},            // stored at its default
        {spLayoutInCell, kUndefinedValue, "1=75"},    // undefined always removes
        {spWrapDistLeft, 114305, "1=75"},
        {spWrapDistLeft, 0, "1=75 900=0"},
        {spShapeType, kUndefinedValue, ""},
        {5000, 7, "1=75 5000=7"},                     // not in the table: kept as given
    };
    for (const Case& c : cases) {
        TShapeProps props;
        props.SetProp(spShapeType, 75);
        props.SetProp(c.id, c.value);
        EXPECT_EQ(PairsOf(props), c.pairs) << c.id << "=" << c.value;
    }
}

TEST(ShapeProps, PairsStaySortedAndReadTheTableDefaults) {
    TShapeProps props;
    // The ids come in mixed order on purpose. The list must sort them itself, since both the
    // comparison of lists and the order of the written RTF text rest on it.
    for (int32_t id : {954, 1, 914, 120, 385, 911, 260}) props.SetProp(id, 3);
    EXPECT_EQ(PairsOf(props), "1=3 120=3 260=3 385=3 911=3 914=3 954=3");
    props.SetProp(385, 9);  // replaced in place
    props.RemoveProp(914);
    // Removing a property that is no longer there must do nothing, so the second call may not
    // disturb a neighbouring pair.
    props.RemoveProp(914);
    EXPECT_EQ(PairsOf(props), "1=3 120=3 260=3 385=9 911=3 954=3");
    EXPECT_TRUE(props.HasProp(385));
    EXPECT_FALSE(props.HasProp(914));
    // Reading a property without a stored pair falls back to the table. A property with no default
    // there, and an id the table does not know, both read as kUndefinedValue, so a caller must be
    // ready for that value.
    EXPECT_EQ(props.GetProp(914), 2);  // posrelv's table default
    EXPECT_EQ(props.GetProp(900), 114305);
    EXPECT_EQ(props.GetProp(948), kUndefinedValue);
    EXPECT_EQ(props.GetProp(4711), kUndefinedValue);
}

TEST(ShapeProps, AssignAndEqualsCoverEveryField) {
    // Sets something of each kind of content: a pair, plain number fields, the layout, the
    // rectangle and the polygon bytes. A field added to TShapeProps needs a place in both Assign
    // and Equals, or a copied shape would lose it or a change to it would go unseen.
    TShapeProps a;
    a.SetProp(spPosH, 3);
    a.NaturalWidth = 1500;
    a.ZOrder = 4;
    a.FitToPage = 1;
    a.LayoutKind = lkTight;
    a.FloatRect = TRect{1, 2, 3, 4};
    const TPoint32 polygon[3] = {{0, 0}, {21600, 0}, {0, 21600}};
    ASSERT_TRUE(a.SetWrapPolygon(polygon, 3));
    TShapeProps b;
    EXPECT_FALSE(b.Equals(a));
    b.Assign(a);
    EXPECT_TRUE(b.Equals(a));
    b.ZOrder = 5;
    EXPECT_FALSE(b.Equals(a));
    // Assigning again brings b back to a, so that the next check rests on a single difference and
    // not on the one left by the step before.
    b.Assign(a);
    // The polygon lives in ExtraData as raw bytes. Four more zero bytes must count as a
    // difference, even though they form no complete vertex of two 32-bit numbers.
    b.ExtraData.AppendInt(0);
    EXPECT_FALSE(b.Equals(a));
    b.Assign(a);
    b.SetProp(spPosH, 2);
    EXPECT_FALSE(b.Equals(a));
}

TEST(ShapeProps, TheDefaultSquareAndShortPolygonsCountAsNone) {
    TShapeProps props;
    EXPECT_FALSE(props.HasWrapPolygon());
    std::vector<TPoint32> points;
    // With no polygon stored the call still answers with the four corners of the default square,
    // so callers get a usable outline and must ask HasWrapPolygon to learn whether it is the
    // shape's own.
    props.GetWrapPolygon(points);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[0].x, 21600);
    // Storing the default square's bytes outright must read the same as storing nothing. Otherwise
    // a shape with the plain square would count as having a contour of its own.
    props.ExtraData.SetData(kDefaultWrapPolygon, sizeof kDefaultWrapPolygon);
    EXPECT_FALSE(props.HasWrapPolygon());
    const TPoint32 two[2] = {{0, 0}, {100, 100}};
    // Fewer than three points enclose no area, so the call refuses them and the list stays without
    // a polygon.
    EXPECT_FALSE(props.SetWrapPolygon(two, 2));
    EXPECT_FALSE(props.HasWrapPolygon());
    const TPoint32 triangle[3] = {{10800, 0}, {21600, 21600}, {0, 21600}};
    ASSERT_TRUE(props.SetWrapPolygon(triangle, 3));
    EXPECT_TRUE(props.HasWrapPolygon());
    props.ExtraData.AppendByte(7);  // a partial vertex, as a damaged record might leave
    // Only whole vertices are read: the three of the triangle come back, and the single odd byte
    // after them is left out.
    props.GetWrapPolygon(points);
    EXPECT_EQ(points.size(), 3u);
}

TEST(ShapeProps, WrapPolygonTextFromDocumentsIsChecked) {
    // The count in the text matches the 4097 vertices that follow, so this text is well formed and
    // can be refused for its length alone.
    std::string many = "8;4097";
    for (int i = 0; i < 4097; ++i) many += ";(" + std::to_string(i) + ",0)";
    // The text is an element size, a vertex count and then that many (x,y) pairs, separated by
    // semicolons. The count must agree with the pairs in both directions, so a text that was cut
    // short is refused rather than read in part.
    struct Case {
        std::string text;
        size_t points;  // 0 = refused
    };
    const Case cases[] = {
        {"8;3;(0,0);(21600,0);(0,21600)", 3},
        {"8;4;(0,0);(0,21600);(21600,21600);(21600,0)", 4},
        {" 8 ; 3 ; ( -100 , 5 ) ; (21700,0);(0,21600);", 3},  // spaces, a trailing separator, outside the square
        {"4;3;(0,0);(1,0);(0,1)", 3},
        {"8;3;(0,0);(21600,0)", 0},                  // fewer vertices than counted
        {"8;2;(0,0);(21600,0);(0,21600)", 0},        // more vertices than counted
        {"8;2;(0,0);(21600,0)", 0},                  // too few for a polygon
        {many, 0},                                   // too many
        {"8;3;(0,0);(999999999,0);(0,21600)", 0},    // far outside any sensible shape
        {"8;3;(0,0);(99999999999,0);(0,21600)", 0},  // does not fit 32 bits
        {"8;3;(0,0);(a,0);(0,21600)", 0},
        {"8;3;(0,0)(1,0);(0,21600)", 0},
        {"7;3;(0,0);(1,0);(0,1)", 0},                // not an element size of the format
        {"8;-3", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        std::vector<TPoint32> points;
        EXPECT_EQ(ParseWrapPolygonText(c.text, points), c.points > 0) << c.text.substr(0, 40);
        // A refused text must also leave the vector empty, even when the first vertices were good,
        // so a caller cannot pick up half a polygon.
        EXPECT_EQ(points.size(), c.points) << c.text.substr(0, 40);
    }
    std::vector<TPoint32> points;
    ASSERT_TRUE(ParseWrapPolygonText("8;3;(1,2);(3,4);(5,6)", points));
    // Writing uses the element size 8, so text that came in with 4 goes out with 8.
    EXPECT_EQ(WrapPolygonToText(points), "8;3;(1,2);(3,4);(5,6)");
}

TEST(ShapeProps, RtfTextRoundTripsAndMalformedTextChangesNothing) {
    TShapeProps props;
    props.SetProp(spShapeType, 75);
    props.SetProp(spPosH, 2);
    props.SetProp(spWrapDistLeft, -5);
    // A property outside the table has no name to write, so it is lost in the text although the
    // list itself keeps it. That is why the list read back below has no 4711.
    props.SetProp(4711, 1);  // not in the table: not written
    const TPoint32 triangle[3] = {{10800, 0}, {21600, 21600}, {0, 21600}};
    props.SetWrapPolygon(triangle, 3);
    // The properties come out in the order of their ids, 1, 900 and 911, and the polygon follows
    // them. The text is therefore the same whatever order the properties were set in.
    const std::string text = props.ToRtfText();
    EXPECT_EQ(text,
              "{\\sp{\\sn shapeType}{\\sv 75}}{\\sp{\\sn dxWrapDistLeft}{\\sv -5}}{\\sp{\\sn posh}{\\sv 2}}"
              "{\\sp{\\sn pWrapPolygonVertices}{\\sv 8;3;(10800,0);(21600,21600);(0,21600)}}");
    TShapeProps back;
    back.NaturalWidth = 999;  // replaced: the text describes a new picture
    ASSERT_TRUE(back.ParseRtfText(text));
    EXPECT_EQ(PairsOf(back), "1=75 900=-5 911=2");
    EXPECT_TRUE(back.HasWrapPolygon());
    EXPECT_EQ(back.NaturalWidth, 0);

    TShapeProps other;
    other.SetProp(spPosH, 3);
    // One closing brace is missing. A text whose structure is broken is refused as a whole, so
    // posh keeps the 3 set before and does not take the 1 that could have been read.
    EXPECT_FALSE(other.ParseRtfText("{\\sp{\\sn posh}{\\sv 1}"));  // unbalanced
    // A limit on nesting keeps a text from driving the parser arbitrarily deep. The braces balance
    // here, so the depth is the only ground for refusal.
    EXPECT_FALSE(other.ParseRtfText(std::string(100, '{') + std::string(100, '}')));  // too deep
    EXPECT_EQ(PairsOf(other), "911=3");
    // The structure is sound here, so the call succeeds, and each bad entry is passed over by
    // itself: a value that is no number, an unknown name, a number beyond 32 bits, a polygon with
    // one vertex where nine are counted, and a foreign group. The aspect lock is all that remains
    // beside the starting 1=75, and the earlier posh of 3 is gone too.
    ASSERT_TRUE(other.ParseRtfText("{\\sp{\\sn fLockAspectRatio}{\\sv 1}}{\\sp{\\sn posh}{\\sv x}}"
                                   "{\\sp{\\sn nosuchname}{\\sv 4}}{\\sp{\\sn posv}{\\sv 99999999999}}"
                                   "{\\sp{\\sn pWrapPolygonVertices}{\\sv 8;9;(0,0)}}{\\*\\shplid1025}"));
    EXPECT_EQ(PairsOf(other), "1=75 120=1");
    EXPECT_FALSE(other.HasWrapPolygon());
    // Empty text is valid and describes a picture with no properties, so the list goes back to its
    // starting pair instead of staying as it was.
    ASSERT_TRUE(other.ParseRtfText(""));
    EXPECT_EQ(PairsOf(other), "1=75");
}

namespace {

std::string gReaderText;

// Stands in for the RTF reader: a document with a shape when the text names posh, else none.
bool FakeFirstShapeProps(const std::string& rtf, TShapeProps& props) {
    gReaderText = rtf;
    if (rtf.find("posh") == std::string::npos) return false;
    props.SetProp(spShapeType, 75);
    props.SetProp(spPosH, 3);
    props.NaturalWidth = 4;
    return true;
}

using TShapeReaderScope = TSeamScope<TShapeReaderServices>;

}  // namespace

// With a reader installed, ParseRtfText wraps the property text into a small RTF document and
// takes the properties of its first shape. The scope puts the old services back at the end, so the
// other tests go on using the built-in parser.
TEST(ShapeProps, RtfTextIsReadAsThePictureOfAnRtfDocumentWhenAReaderIsThere) {
    TShapeReaderServices services;
    services.firstShapeProps = FakeFirstShapeProps;
    TShapeReaderScope reader(services);
    TShapeProps props;
    props.SetProp(spPosV, 2);
    ASSERT_TRUE(props.ParseRtfText("{\\sp{\\sn posh}{\\sv 3}}"));
    EXPECT_EQ(gReaderText, "{\\rtf1\\ansi{\\pict{\\*\\picprop{\\sp{\\sn posh}{\\sv 3}}}}}");
    EXPECT_EQ(PairsOf(props), "1=75 911=3");  // the document's shape replaces the list
    EXPECT_EQ(props.NaturalWidth, 4);
    // When the reader finds no shape the call fails, and the list keeps what the earlier
    // successful call gave it.
    EXPECT_FALSE(props.ParseRtfText("{\\sp{\\sn posv}{\\sv 1}}"));  // a document without a shape
    EXPECT_EQ(PairsOf(props), "1=75 911=3");
}

// ---------------------------------------------------------------- small tests

TEST(Shape, HorizontalLinesLayoutKindsAndScales) {
    struct LineCase {
        int32_t id, value;
        bool line;
    };
    // Any one of a width, a height, a percentage or a set rule flag makes the shape a horizontal
    // line. Alignment and the standard-line flag merely describe such a line and do not make one
    // by themselves.
    const LineCase lines[] = {{spPctHR, 1000, true},   {spHeightHR, 30, true}, {spWidthHR, 100, true},
                              {spHorizRule, 1, true},  {spHorizRule, 0, false}, {spAlignHR, 1, false},
                              {spStandardHR, 1, false}};
    for (const LineCase& c : lines) {
        TShape shape(nullptr);
        shape.Props->SetProp(c.id, c.value);
        EXPECT_EQ(shape.IsHorizontalLine(), c.line) << c.id;
    }
    TDoc doc(true);
    TShape shape(&doc);
    struct LayoutCase {
        uint8_t view;
        int32_t kind, effective;
    };
    // The effective layout depends on the view. Outside the page layout view, tight and no-wrap
    // shapes are treated as square, while top-and-bottom keeps its meaning. The stored LayoutKind
    // must stay untouched, or switching back to the page would lose it.
    const LayoutCase layouts[] = {{vmPageLayout, lkTight, lkTight}, {vmPageLayout, lkNoWrap, lkNoWrap},
                                  {vmNormal, lkTight, lkSquare},     {vmWeb, lkNoWrap, lkSquare},
                                  {vmNormal, lkTopAndBottom, lkTopAndBottom}};
    for (const LayoutCase& c : layouts) {
        doc.ViewMode = c.view;
        shape.Props->LayoutKind = c.kind;
        EXPECT_EQ(shape.GetEffectiveLayout(), c.effective) << int(c.view) << " " << c.kind;
    }
    doc.ViewMode = vmPageLayout;
    shape.Props->LayoutKind = lkTight;
    // A tight layout alone is not enough: without a polygon of its own there is no contour to
    // follow.
    EXPECT_FALSE(shape.WrapsToContour());  // no polygon
    const TPoint32 triangle[3] = {{10800, 0}, {21600, 21600}, {0, 21600}};
    shape.Props->SetWrapPolygon(triangle, 3);
    EXPECT_TRUE(shape.WrapsToContour());
    shape.Props->LayoutKind = lkSquare;
    EXPECT_FALSE(shape.WrapsToContour());
    // A shape behind the text counts as following its contour even with the square layout, which
    // on its own gave false just before.
    shape.Props->SetProp(spBehindDocument, 1);
    EXPECT_TRUE(shape.WrapsToContour());

    shape.Props->NaturalWidth = 1500;  // 100 pixels
    // 999999 twips would be 66666 pixels at 15 twips each, so the height is cut to the limit.
    // Width and height are limited separately, and the width keeps its 100.
    shape.Props->NaturalHeight = 999999;
    int32_t w = 0, h = 0;
    shape.GetPixelSize(w, h);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, kMaxShapePixels);
    shape.Props->ScaleX = 50;
    shape.Props->ScaleY = 70;
    shape.GetScale(w, h);
    // Packs both scales into one number so that a single check covers them: 50 * 1000 + 70 is
    // 50070.
    EXPECT_EQ(w * 1000 + h, 50070);
    // With the uniform flag set, the common scale is given for both directions. The separate
    // values of 50 and 70 stay stored but are not used.
    shape.Props->UniformScale = 1;
    shape.Props->CommonScale = 80;
    shape.GetScale(w, h);
    EXPECT_EQ(w * 1000 + h, 80080);
}

// ---------------------------------------------------------------- inline and floating

TEST(ShapeProps, GoingInlineTakesThePictureSizeAndTheFloatingSizeAsScales) {
    // At 15 twips a pixel, 40 x 20 pixels give a natural size of 600 x 300 twips, the base for the
    // scales checked below.
    auto shape = ShapeWithPicture(nullptr, pkPng, PngBytesOf(*MakeBitmap(40, 20)));
    TShapeProps& props = *shape->Props;
    props.LayoutKind = lkSquare;
    props.FloatRect = TRect{100, 100, 100 + 300, 100 + 600};  // half and double of 600 x 300 twips
    for (int32_t id : {spPosH, spPosV, spWrapDistLeft, spFillColor, spLockAspectRatio, spLayoutInCell})
        props.SetProp(id, 1);
    props.SetProp(4711, 4);
    // Going inline turns the floating size into scales of the picture's size: 300 of 600 is 50
    // percent and 600 of 300 is 200. Position, wrap distance, fill and cell layout have no meaning
    // on a line and are dropped. The aspect lock and the unknown property are kept.
    props.ConvertLayout(*shape, false);
    EXPECT_EQ(PairsOf(props), "120=1 4711=4");
    EXPECT_EQ(props.NaturalWidth, 600);
    EXPECT_EQ(props.NaturalHeight, 300);
    EXPECT_EQ(props.ScaleX, 50);
    EXPECT_EQ(props.ScaleY, 200);
    EXPECT_EQ(props.LayoutKind, lkInline);
    EXPECT_EQ(props.FloatRect.left, kUndefinedValue);
    // The repeat matters because FloatRect has just been cleared: working out scales from
    // undefined edges would ruin the size.
    props.ConvertLayout(*shape, false);  // already inline: nothing
    EXPECT_EQ(props.NaturalWidth, 600);

    TShape empty(nullptr);  // no picture: 1440 pixels a side
    empty.Props->LayoutKind = lkSquare;
    empty.Props->ConvertLayout(empty, false);
    EXPECT_EQ(empty.Props->NaturalWidth, 1440 * 15);
}

TEST(ShapeProps, GoingFloatingKeepsThePlaceOnTheLine) {
    // Answers with a fixed anchor place, so the conversion can be tested without laying out a
    // document.
    TModelLayoutServices services = viewtest::WithoutShapeLayout();
    services.anchorPosition = [](TShape&, int32_t& x, int32_t& top) {
        x = 720;
        top = 2000;
        return true;
    };
    TShapeLayoutScope layout(services);
    struct Case {
        int8_t alignment;
        const char* pairs;
    };
    // Going floating carries the paragraph's alignment over to the horizontal position: 1 becomes
    // posh 2 and 2 becomes posh 3, while 0 and 3 leave it at the default. Property 944 is stored
    // although 1 is its default.
    const Case cases[] = {{0, "1=75 944=1"}, {1, "1=75 911=2 944=1"}, {2, "1=75 911=3 944=1"}, {3, "1=75 944=1"}};
    for (const Case& c : cases) {
        TPar par(nullptr);
        par.Format.Alignment = c.alignment;
        TShape shape(nullptr);
        shape.AnchorPar = &par;
        TShapeProps& props = *shape.Props;
        // Takes away the pair a new shape starts with, so the 1=75 in the result shows that the
        // conversion sets the shape type itself.
        props.RemoveProp(spShapeType);
        props.NaturalWidth = 1000;
        props.NaturalHeight = 400;
        props.UniformScale = 1;
        props.CommonScale = 150;
        props.ConvertLayout(shape, true);
        EXPECT_EQ(PairsOf(props), c.pairs) << int(c.alignment);
        // At 150 percent the 1000 x 400 picture measures 1500 x 600. Its left edge stands at the
        // anchor's 720. The 2000 answered by the service becomes the bottom edge, so the top is
        // 2000 - 600 = 1400.
        EXPECT_EQ(RectText(props.FloatRect), "720,1400,2220,2000");
        // The common scale is copied into both separate scales and the flag is cleared, so the
        // shape keeps its size while each direction can be changed by itself from here on.
        EXPECT_EQ(props.UniformScale, 0);
        EXPECT_EQ(props.ScaleX, 150);
        EXPECT_EQ(props.ScaleY, 150);
        EXPECT_EQ(props.LayoutKind, lkSquare);
    }
    TShape floating(nullptr);
    floating.Props->LayoutKind = lkTight;
    floating.Props->ConvertLayout(floating, true);  // already floating: nothing
    EXPECT_EQ(floating.Props->FloatRect.left, kUndefinedValue);
}

// ---------------------------------------------------------------- placement

namespace {

// A letter page (12240 x 15840) with margins 1800, 1440, 1440, 1440, a body from 1500 to 1600 above the
// bottom, and the anchor's line box at (1800, 1500), 9000 wide.
TPlacementFrame LetterFrame() {
    TPlacementFrame f;
    f.PageIndex = 1;
    f.PageWidth = 12240;
    f.PageHeight = 15840;
    f.MarginLeft = 1800;
    f.MarginRight = 1440;
    f.MarginTop = 1440;
    f.MarginBottom = 1440;
    f.BodyTop = 1500;
    f.BottomReserve = 1600;
    f.BoxLeft = 1800;
    f.BoxTop = 1500;
    f.BoxWidth = 9000;
    f.OffsetLeft = 1800;
    f.OffsetTop = 1500;
    f.SectionTextWidth = 9000;
    // Differs from the section's 9000 so that a result tells which of the two widths was used.
    f.WebWrapWidth = 8000;
    return f;
}

// Holds a document, a shape and its anchor paragraph. CalcPlacement takes the layout properties as
// an argument and the indents and table flag from AnchorPar, so a test sets the first through
// Place and the others on par.
struct TPlacementFixture {
    TPlacementFixture() : shape(&doc), par(&doc) {
        // The unequal indents show which cases respect them. Left in the column gives 1800 + 360 =
        // 2160 and right gives 10800 - 240 - 2000 = 8560, while absolute and centred positions
        // ignore them.
        par.Format.LeftIndent = 360;
        par.Format.RightIndent = 240;
        shape.AnchorPar = &par;
    }
    TRect Place(int32_t posh, int32_t posrelh, int32_t posv, int32_t posrelv, const TPlacementFrame& f,
                int32_t lineOffset = 300) {
        // Uses a fresh list for each call, so nothing is left over from the case before. A value
        // equal to its default is not stored and is read back from the table.
        TShapeProps props;
        props.SetProp(spPosH, posh);
        props.SetProp(spPosRelH, posrelh);
        props.SetProp(spPosV, posv);
        props.SetProp(spPosRelV, posrelv);
        TRect page;
        shape.CalcPlacement(kFloat, f, props, lineOffset, page);
        return page;
    }
    static constexpr TRect kFloat{100, 200, 2100, 1200};  // x 100, y 200, 2000 x 1000
    // Must stay ahead of shape and par: members are constructed in the order of declaration, and
    // both of these take the address of doc.
    TDoc doc{true};
    TShape shape;
    TPar par;
};

}  // namespace

TEST(ShapePlacement, HorizontalPositionByAlignmentAndReference) {
    TPlacementFixture fx;
    struct Case {
        int32_t posh, posrelh, left;
        int32_t pageIndex = 1;
    };
    // The text area runs from 1800 to 12240 - 1440 = 10800. Centred between the margins gives 1800
    // + (9000 - 2000) / 2 = 5300, and centred on the page (12240 - 2000) / 2 = 5120. Centred in
    // the right margin area gives 10800 + (1440 - 2000) / 2 = 10520: a shape wider than the area
    // sticks out on both sides instead of being moved in.
    const Case cases[] = {
        {0, 0, 1900}, {0, 1, 100},  {0, 2, 1900},   {0, 3, 1900}, {0, 4, 100},   {0, 5, 10900},
        {1, 0, 1800}, {1, 1, -200}, {1, 2, 2160},   {1, 4, 0},    {1, 5, 10800},
        {2, 0, 5300}, {2, 1, 5120}, {2, 2, 5300},   {2, 4, -100}, {2, 5, 10520},
        {3, 0, 8800}, {3, 1, 10800}, {3, 2, 8560},  {3, 4, -200}, {3, 5, 10240},
        {4, 1, 100},  {5, 0, 100},
        {1, 6, 0},    {1, 7, 10800},  // inside and outside on an odd page
        {1, 6, 10800, 2}, {1, 7, 0, 2},  // and on an even one
        {9, 1, 100},  {1, 42, 2160},  // unknown values read as absolute and column
    };
    for (const Case& c : cases) {
        // Copied anew for each case because the page index changes, and the inside and outside
        // references swap sides with it.
        TPlacementFrame f = LetterFrame();
        f.PageIndex = c.pageIndex;
        const TRect page = fx.Place(c.posh, c.posrelh, 1, 1, f);
        EXPECT_EQ(page.left, c.left) << c.posh << "/" << c.posrelh << " page " << c.pageIndex;
        EXPECT_EQ(page.right - page.left, 2000);
        // The vertical setting is the same in every case, so a top other than 0 would mean that
        // the horizontal work had leaked into it.
        EXPECT_EQ(page.top, 0);
    }
}

TEST(ShapePlacement, VerticalPositionByAlignmentAndReference) {
    TPlacementFixture fx;
    struct Case {
        int32_t posv, posrelv, top;
    };
    // The body runs from 1500 to 15840 - 1600 = 14240. Centred in it gives (1500 + 14240 - 1000) /
    // 2 = 7370, against 7420 on the whole page. Relative to the paragraph, the line offset counts
    // as well: 1500 + 300 + 200 = 2000.
    const Case cases[] = {
        {0, 0, 1700},  {0, 1, 200},   {0, 2, 2000},  {0, 3, 2000},  {0, 4, 200},  {0, 5, 14600},
        {1, 0, 1500},  {1, 1, 0},     {1, 2, 2000},  {1, 4, 0},     {1, 5, 14400},
        {2, 0, 7370},  {2, 1, 7420},  {2, 2, 2800},  {2, 4, 220},   {2, 5, 14620},
        {3, 0, 13240}, {3, 1, 14840}, {3, 2, 800},   {3, 4, 440},   {3, 5, 14840},
        {4, 1, 200},   {1, 6, 14400}, {1, 7, 0},  // inside and outside on an odd page
    };
    for (const Case& c : cases) {
        const TRect page = fx.Place(1, 1, c.posv, c.posrelv, LetterFrame());
        EXPECT_EQ(page.top, c.top) << c.posv << "/" << c.posrelv;
        EXPECT_EQ(page.bottom - page.top, 1000);
        EXPECT_EQ(page.left, -200);
    }
    TPlacementFrame f = LetterFrame();
    f.FirstLineTop = 400;
    // With no line offset given, the top of the paragraph's first line takes its place: 1500 + 400
    // + 200 = 2100. When that is undefined too, the offset counts as zero and the result is 1700.
    EXPECT_EQ(fx.Place(0, 1, 0, 2, f, kUndefinedValue).top, 2100);  // the first line of the paragraph
    f.FirstLineTop = kUndefinedValue;
    EXPECT_EQ(fx.Place(0, 1, 0, 2, f, kUndefinedValue).top, 1700);
}

TEST(ShapePlacement, HeaderAndFooterBoxesMeasureTheMarginFromThePage) {
    TPlacementFixture fx;
    TPlacementFrame f = LetterFrame();
    // Inside a header or footer box the body's edges do not apply. Centring uses the full page
    // height, (15840 - 1000) / 2 = 7420 instead of 7370, and an absolute offset counts from 0
    // instead of from 1500.
    f.HeaderFooterBox = true;
    EXPECT_EQ(fx.Place(1, 1, 2, 0, f).top, 7420);  // centred on the page
    EXPECT_EQ(fx.Place(1, 1, 0, 0, f).top, 200);   // the top margin area
    f.NewCellAncestor = true;
    EXPECT_EQ(fx.Place(1, 1, 0, 0, f).top, 1700);  // in a cell begun on this page: the margin stays
}

TEST(ShapePlacement, InTablesAndInNormalViewPositionsFollowTheText) {
    TPlacementFixture fx;
    fx.par.Format.InTable = 1;
    // Both references ask for the page, yet in a table they are read as column and paragraph. The
    // top is the line offset plus y, 300 + 200 = 500.
    TRect page = fx.Place(0, 1, 0, 1, LetterFrame());
    EXPECT_EQ(RectText(page), "100,500,2100,1500");  // column and paragraph, without the box offsets
    // Must be cleared first, since the table rule would otherwise decide the placement in the
    // views tested next.
    fx.par.Format.InTable = 0;
    fx.doc.ViewMode = vmNormal;
    struct Case {
        int32_t layout, x, left;
        uint8_t align;
    };
    // In normal view the horizontal offset only chooses a side. A left edge at 6900 puts the right
    // edge at 8900, close to the box width of 9000, so the shape goes to 1800 + 9000 - 2000 =
    // 8800. The chosen side is kept in NormalViewAlign.
    const Case cases[] = {
        {lkSquare, 100, 1800, 1},         // nearest the left
        {lkSquare, 6900, 8800, 3},        // nearest the right
        {lkTopAndBottom, 3500, 5300, 2},  // centred
        {lkSquare, 3500, 1800, 1},        // only top-and-bottom shapes are centred
    };
    for (const Case& c : cases) {
        TShapeProps props;
        props.LayoutKind = c.layout;
        props.SetProp(spPosRelV, 0);  // ignored in normal view
        const TRect floatRect{c.x, 200, c.x + 2000, 1200};
        fx.shape.CalcPlacement(floatRect, LetterFrame(), props, 300, page);
        EXPECT_EQ(page.left, c.left) << c.x;
        EXPECT_EQ(page.top, 1800) << c.x;  // the vertical offset is dropped
        EXPECT_EQ(fx.shape.NormalViewAlign, c.align) << c.x;
    }
    fx.doc.ViewMode = vmWeb;
    TShapeProps props;
    props.SetProp(spPosH, 3);
    fx.shape.CalcPlacement(TPlacementFixture::kFloat, LetterFrame(), props, 300, page);
    EXPECT_EQ(page.left, 8000 - 2000 + 1800);  // the web view's wrap width
}

TEST(ShapePlacement, RectToRelativeUndoesPlacementOfOffsets) {
    TPlacementFixture fx;
    // The value 3 is left out here because RectToRelative rewrites it to another reference. That
    // case follows below the loops.
    for (int32_t posrelh : {0, 1, 2, 4, 5}) {
        for (int32_t posrelv : {0, 1, 2, 4, 5}) {
            TShapeProps props;
            props.SetProp(spPosRelH, posrelh);
            props.SetProp(spPosRelV, posrelv);
            TRect page, back;
            fx.shape.CalcPlacement(TPlacementFixture::kFloat, LetterFrame(), props, 300, page);
            // Needs the same frame, properties and line offset as the placement before it. With
            // any of them changed, the offsets found would not lead back to the same place.
            fx.shape.RectToRelative(page, LetterFrame(), props, 300, back);
            EXPECT_EQ(back, TPlacementFixture::kFloat) << posrelh << "/" << posrelv;
        }
    }
    TShapeProps props;
    props.SetProp(spPosRelH, 3);
    props.SetProp(spPosRelV, 3);
    TRect back;
    // The call changes the properties it is given as well as the rectangle. Relative to column and
    // paragraph, the left edge is 3000 - 1800 = 1200 and the top 3000 - 1500 - 300 = 1200.
    fx.shape.RectToRelative(TRect{3000, 3000, 4000, 3500}, LetterFrame(), props, 300, back);
    EXPECT_FALSE(props.HasProp(spPosRelH));  // character and line became column and paragraph (the defaults)
    EXPECT_FALSE(props.HasProp(spPosRelV));
    EXPECT_EQ(RectText(back), "1200,1200,2200,1700");
    fx.par.Format.InTable = 1;
    props.SetProp(spPosRelH, 1);
    props.SetProp(spPosRelV, 0);
    // In a table the references are reset to their defaults whatever they were, matching what
    // placement assumes there. The box offsets are not taken off, so the left edge stays at 3000
    // and the top loses the line offset alone, giving 2700.
    fx.shape.RectToRelative(TRect{3000, 3000, 4000, 3500}, LetterFrame(), props, 300, back);
    EXPECT_EQ(PairsOf(props), "");
    EXPECT_EQ(RectText(back), "3000,2700,4000,3200");
}

TEST(ShapePlacement, OnlyShapesOfTheParagraphOrLineMoveWithTheirText) {
    TShape shape(nullptr);
    shape.Rect = TRect{0, 100, 50, 200};
    // The vertical reference is at its default, the paragraph, so the shape follows its text down
    // by 30.
    shape.MoveWithText(30);
    EXPECT_EQ(shape.Rect.top, 130);
    shape.Props->SetProp(spPosRelV, 3);
    shape.MoveWithText(-30);
    EXPECT_EQ(shape.Rect.bottom, 200);
    // While a shape is being dragged its place comes from the drag, so text moving underneath must
    // not shift it as well.
    shape.Dragged = 1;
    shape.MoveWithText(30);
    EXPECT_EQ(shape.Rect.top, 100);
    shape.Dragged = 0;
    // Relative to the page, the shape's place does not depend on where its text stands.
    shape.Props->SetProp(spPosRelV, 1);
    shape.MoveWithText(30);
    EXPECT_EQ(shape.Rect.top, 100);
}

// ---------------------------------------------------------------- handles and resizing

TEST(ShapeHandles, MiddleHandlesOnlyWhereTheShapeHasRoom) {
    TDoc doc(true);
    TShape shape(&doc);
    struct Case {
        int32_t w, h;  // twips; 15 per pixel at 96 dpi
        uint32_t handles;
    };
    // Bit n stands for handle n + 1, counted row by row from the top left. 0xA5 is bits 0, 2, 5
    // and 7, the corners. A wide shape adds bits 1 and 6 for the top and bottom middles, and a
    // tall one adds bits 3 and 4 for the sides.
    const Case cases[] = {
        {300, 300, 0xA5},    // 20 x 20 pixels: the four corners
        {345, 345, 0xA5},    // 23 pixels
        {360, 300, 0xE7},    // 24 pixels wide: top and bottom middles
        {300, 1500, 0xBD},   // tall: left and right middles
        {1500, 1500, 0xFF},
    };
    for (const Case& c : cases) {
        shape.Rect = TRect{1500, 1500, 1500 + c.w, 1500 + c.h};
        TRect rects[kSizingHandleCount];
        EXPECT_EQ(shape.GetSizingHandles(rects), c.handles) << c.w << "x" << c.h;
        // The corner at 1500 twips is pixel 100, and the handle is an 8 pixel square centred on
        // it, from 96 to 104.
        EXPECT_EQ(RectText(rects[0]), "96,96,104,104");
    }
    // While the drag state holds this value no handle is offered, even for a shape large enough to
    // have all eight.
    doc.ShapeDrag.State = 0x8;
    TRect rects[kSizingHandleCount];
    EXPECT_EQ(shape.GetSizingHandles(rects), 0u);
}

TEST(ShapeHandles, AResizeKeepsTheOppositeEdgesAndAtLeastAnInch20th) {
    TDoc doc(true);
    TShape shape(&doc);
    shape.Rect = TRect{1000, 1000, 2000, 1500};
    struct Case {
        int handle, dx, dy;
        bool lock;
        const char* rect;
    };
    // The shape is 1000 x 500. With the ratio locked, dragging handle 8 by 1000 across gives
    // factors of 2 and 1, and the larger is used for both, so the size becomes 2000 x 1000.
    // Handles 0 and 9 do not exist and leave the rectangle as it was.
    const Case cases[] = {
        {8, -990, -490, false, "1000,1000,1072,1072"},  // shrunk below 72 twips: 72
        {8, -2000, -2000, false, "1000,1000,1072,1072"},  // dragged past the other edge
        {1, 100, 50, false, "1100,1050,2000,1500"},
        {5, 500, 999, false, "1000,1000,2500,1500"},
        {2, 0, -100, false, "1000,900,2000,1500"},
        {6, 100, 100, false, "1100,1000,2000,1600"},
        {8, 1000, 0, true, "1000,1000,3000,2000"},      // the larger factor both ways
        {3, -500, -250, true, "1000,750,2500,1500"},    // 0.5 and 1.5: 1.5 both ways
        {3, -500, 250, false, "1000,1250,1500,1500"},
        {5, 1000, 0, true, "1000,1000,3000,1500"},      // a side handle is not locked
        {0, 100, 100, false, "1000,1000,2000,1500"},
        {9, 100, 100, false, "1000,1000,2000,1500"},
    };
    for (const Case& c : cases) {
        shape.Props->SetProp(spLockAspectRatio, c.lock ? 1 : 0);
        EXPECT_EQ(RectText(shape.GetResizeRect(c.handle, c.dx, c.dy)), c.rect) << c.handle << " " << c.dx;
    }
    shape.Props->SetProp(spLockAspectRatio, 0);
    // The form without arguments takes the handle and its offsets from the document's running
    // drag. Handle 7 moves the bottom edge alone: 1500 + 250 = 1750.
    doc.ShapeDrag.Handle = 7;
    doc.ShapeDrag.HandleDy = 250;
    EXPECT_EQ(RectText(shape.GetResizeRect()), "1000,1000,2000,1750");
}

// ---------------------------------------------------------------- the colour picture

TEST(Shape, AColourPictureIsOnePixelOfTheFillColourInAFileOfItsOwn) {
    auto shape = ShapeWithPicture(nullptr, pkJpeg, JpegBytesOf(*MakeBitmap(8, 8)));
    // The name must be taken now, because the replacement gives the picture a new file and removes
    // this one.
    const std::string old = shape->Picture->GetFileName();
    shape->Props->SetProp(spFillColor, 0x00C080);
    ASSERT_TRUE(shape->SetColorPicture());
    EXPECT_EQ(shape->Picture->GetKind(), pkPng);
    EXPECT_NE(shape->Picture->GetFileName(), old);
    EXPECT_FALSE(FileThere(old));
    // Lets the new file be decoded, so the checks below read the written pixel and not just the
    // record of the picture.
    shape->Picture->SetUnloaded(false);
    auto bitmap = shape->Picture->GetBitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetWidth(), 1);
    const auto* pixel = static_cast<const uint8_t*>(bitmap->GetScanLine(0));
    // The scan line holds blue, green and red in that order, so the bytes are passed in reverse to
    // build the colour.
    EXPECT_EQ(ColorRGB(pixel[2], pixel[1], pixel[0]), 0x00C080u);
    // Read before the shape goes, since the picture that knows the name is destroyed with it.
    const std::string file = shape->Picture->GetFileName();
    shape.reset();
    EXPECT_FALSE(FileThere(file));
}

TEST(Shape, AColourPictureReplacesALoadedPictureOfTheSameKind) {
    auto shape = ShapeWithPicture(nullptr, pkPng, PngBytesOf(*MakeBitmap(8, 8)));
    shape->Picture->SetUnloaded(false);
    // Makes sure that a decoded image really exists before the replacement. The kind stays PNG, so
    // a stale image could otherwise be taken for the new one.
    ASSERT_NE(shape->Picture->GetPngImage(), nullptr);
    shape->Picture->ColorCount = 1;
    shape->Props->SetProp(spFillColor, 0x0000FF);
    ASSERT_TRUE(shape->SetColorPicture());
    EXPECT_EQ(shape->Picture->ColorCount, 0);
    shape->Picture->SetUnloaded(false);
    auto bitmap = shape->Picture->GetBitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetWidth(), 1);  // not the 8 x 8 picture decoded before
    const auto* pixel = static_cast<const uint8_t*>(bitmap->GetScanLine(0));
    EXPECT_EQ(ColorRGB(pixel[2], pixel[1], pixel[0]), 0x0000FFu);
}

// ---------------------------------------------------------------- the document's shapes

TEST(DocShapes, AddingCountsThePictureAndUnloadsItBeyondTheBudget) {
    TDoc doc(true);
    const TBytes png = PngBytesOf(*MakeBitmap(20, 10));
    // The total covers the whole process and not one document, so the checks look at differences
    // from this starting point.
    const int64_t before = PictureMemoryUsed();
    // The unique pointer gives the shape up because the document takes it over on adding, and
    // DeleteShape later frees it.
    auto* kept = ShapeWithPicture(nullptr, pkPng, png).release();
    kept->Picture->SetUnloaded(false);
    doc.AddShape(kept);
    doc.AddShape(kept);  // once only
    EXPECT_EQ(doc.Shapes.Count(), 1);
    EXPECT_EQ(kept->Doc, &doc);
    EXPECT_FALSE(kept->Picture->IsUnloaded());
    // 20 x 10 pixels at 3 bytes each make 600. Adding the shape a second time must not count them
    // again.
    EXPECT_EQ(PictureMemoryUsed() - before, 600);
    auto* dropped = ShapeWithPicture(nullptr, pkPng, png).release();
    dropped->Picture->SetUnloaded(false);
    {
        // Raises the total past the budget for this block alone, so that the normal amount is back
        // before the next comparison.
        TPictureMemoryScope pressure(OverBudget());
        doc.AddShape(dropped);
        EXPECT_TRUE(dropped->Picture->IsUnloaded());
    }
    EXPECT_EQ(PictureMemoryUsed() - before, 600);
    const std::string file = dropped->Picture->GetFileName();
    doc.DeleteShape(dropped);  // unloaded: the total stays
    EXPECT_EQ(PictureMemoryUsed() - before, 600);
    EXPECT_FALSE(FileThere(file));
    doc.DeleteShape(kept);  // loaded: its bytes come off
    EXPECT_EQ(PictureMemoryUsed(), before);
    EXPECT_EQ(doc.Shapes.Count(), 0);
    // Deleting no shape is allowed and does nothing.
    doc.DeleteShape(nullptr);
}

// The picture that takes the total past the budget is dropped at once; one that stays within it is kept.
TEST(DocShapes, APictureThatCrossesTheBudgetIsLeftUnloaded) {
    TDoc doc(true);
    const TBytes png = PngBytesOf(*MakeBitmap(20, 10));  // 600 decoded bytes
    const int64_t room = kPictureMemoryLimit - PictureMemoryUsed();
    struct Case {
        int64_t free;  // bytes left below the budget before the picture comes
        bool unloaded;
    };
    // Stands on both sides of the limit: with exactly 600 bytes free the picture just fits and is
    // kept, and with 599 it is one byte too large and is dropped.
    for (const Case& c : {Case{600, false}, Case{599, true}, Case{1, true}}) {
        SCOPED_TRACE(c.free);
        // Fills the total until just c.free bytes are left. The fill is tied to the loop body, so
        // each round starts from the same room.
        TPictureMemoryScope fill(room - c.free);
        auto* shape = ShapeWithPicture(nullptr, pkPng, png).release();
        shape->Picture->SetUnloaded(false);
        // Taken after decoding, so the picture's 600 bytes are already in it. Keeping the picture
        // then shows a difference of 0 and dropping it one of -600.
        const int64_t before = PictureMemoryUsed();
        doc.AddShape(shape);
        EXPECT_EQ(c.unloaded, shape->Picture->IsUnloaded());
        EXPECT_EQ(PictureMemoryUsed() - before, c.unloaded ? -600 : 0);  // the test decoded it: counted already
        EXPECT_EQ(PictureMemoryExceeded(), false);
        doc.DeleteShape(shape);
        EXPECT_EQ(PictureMemoryUsed(), before - 600);  // gone either way: with the shape or when dropped
    }
}

TEST(DocShapes, TheLeastPaintedLoadedPictureIsTheOneToDrop) {
    TDoc doc(true);
    const TBytes png = PngBytesOf(*MakeBitmap(4, 4));
    std::vector<TShape*> shapes;
    for (int32_t paints : {7, 2, 5, 1}) {
        auto* shape = ShapeWithPicture(nullptr, pkPng, png).release();
        shape->Picture->SetUnloaded(false);
        shape->Picture->PaintCount = paints;
        doc.AddShape(shape);
        shapes.push_back(shape);
    }
    shapes[3]->Picture->SetUnloaded(true);  // the least painted, but nothing to drop
    EXPECT_EQ(doc.FindLeastUsedLoadedShape(nullptr), shapes[1]);
    // The argument is a shape to leave out of the search. Without the one painted twice, and with
    // the one painted once unloaded, the lowest count left is 5.
    EXPECT_EQ(doc.FindLeastUsedLoadedShape(shapes[1]), shapes[2]);
    // On a tie the shape added later goes.
    auto* tied = ShapeWithPicture(nullptr, pkPng, png).release();
    tied->Picture->SetUnloaded(false);
    tied->Picture->PaintCount = 2;
    doc.AddShape(tied);
    shapes.push_back(tied);
    EXPECT_EQ(doc.FindLeastUsedLoadedShape(nullptr), tied);
    EXPECT_EQ(doc.FindLeastUsedLoadedShape(tied), shapes[1]);
    for (TShape* shape : shapes) shape->Picture->SetUnloaded(true);
    EXPECT_EQ(doc.FindLeastUsedLoadedShape(nullptr), nullptr);
}

TEST(DocShapes, AssigningTheZOrderPutsAFloatingShapeOnTopOfItsLayer) {
    TDoc doc(true);
    // The shapes are created with a fixed layer and order and handed to the document, so each call
    // of AssignZOrder has a known stack to work on.
    auto add = [&](int32_t z, uint8_t layer, int32_t kind) {
        auto* shape = new TShape(&doc);
        shape->Props->ZOrder = z;
        shape->Props->LayoutKind = kind;
        shape->Layer = layer;
        doc.AddShape(shape);
        return shape;
    };
    add(3, 0, lkSquare);
    add(1, kHeaderFooterLayer, lkSquare);
    TShape* body = add(0, 0, lkTight);
    // The highest order in the body layer is 3, so the shape gets 4. The header shape's order
    // plays no part, since each layer is numbered by itself.
    doc.AssignZOrder(body);
    EXPECT_EQ(body->Props->ZOrder, 4);
    EXPECT_EQ(body->Layer, 0);
    TShape* inlineShape = add(9, 0, lkInline);
    // An inline shape stands in the text and is not stacked, so its 9 is left as it is.
    doc.AssignZOrder(inlineShape);
    EXPECT_EQ(inlineShape->Props->ZOrder, 9);
    TField header;
    // While a header or footer is being edited, a shape belongs to that layer. It was added with
    // layer 0, so the call must move it before numbering it, and it lands one above the 1 already
    // there.
    doc.EditedHeaderFooter = &header;
    TShape* inHeader = add(0, 0, lkSquare);
    doc.AssignZOrder(inHeader);
    EXPECT_EQ(inHeader->Layer, kHeaderFooterLayer);
    EXPECT_EQ(inHeader->Props->ZOrder, 2);
    // The field is a local declared after the document and is destroyed before it, so the pointer
    // must not be left behind. The null call that follows must do nothing.
    doc.EditedHeaderFooter = nullptr;
    doc.AssignZOrder(nullptr);
}

TEST(DocShapes, DeletingAShapeLeavesNoOnePointingAtIt) {
    // Places the one shape wherever a plain pointer to it can be kept: the selection lists, the
    // active and dragged shape, a paragraph's anchors, a list bullet and the last painted shape. A
    // new place that keeps such a pointer has to be cleared by DeleteShape and belongs in this
    // test.
    auto doc = doctest::DocOf({"a{2}", "b{2}"});
    auto* shape = new TShape(doc.get());
    doc->AddShape(shape);
    doc->SelectedShapes.Add(shape);
    doc->SelectedAnchoredShapes.Add(shape);
    doc->SelectionShapes.Add(shape);
    doc->ActiveShape = shape;
    doc->ShapeDrag.VertexShape = shape;
    TPar* par = doc->GetPar(1);
    par->AnchoredObjects = new TList;
    par->AnchoredObjects->Add(shape);
    auto* list = new TAutoList;
    list->Levels[2].PictureBullet = shape;
    doc->AutoLists.Add(list);
    SetLastPaintedShape(shape);
    // From here on the pointer is dangling. The checks below look at the places that held it and
    // do not touch the shape itself.
    doc->DeleteShape(shape);
    EXPECT_EQ(doc->Shapes.Count(), 0);
    EXPECT_EQ(doc->SelectedShapes.Count(), 0);
    EXPECT_EQ(doc->SelectedAnchoredShapes.Count(), 0);
    EXPECT_EQ(doc->SelectionShapes.Count(), 0);
    EXPECT_EQ(doc->ActiveShape, nullptr);
    EXPECT_EQ(doc->ShapeDrag.VertexShape, nullptr);
    EXPECT_EQ(par->AnchoredObjects->Count(), 0);
    EXPECT_EQ(list->Levels[2].PictureBullet, nullptr);
    EXPECT_EQ(LastPaintedShape(), nullptr);
}

TEST(DocShapes, ACopyHasItsOwnFileAndOutlivesItsSource) {
    TDoc source(true), target(true);
    auto* shape = ShapeWithPicture(nullptr, pkPng, PngBytesOf(*MakeBitmap(6, 6, 0x0000FF))).release();
    source.AddShape(shape);
    shape->Props->SetProp(spPosH, 2);
    shape->Layer = kHeaderFooterLayer;
    shape->Picture->SetUnloaded(false);
    shape->Picture->ColorCount = 1;
    // Taken while the source's picture is decoded, so the drop after copying can be seen.
    const int64_t before = PictureMemoryUsed();
    TShape* copy = target.CopyShape(shape);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(shape->Picture->IsUnloaded());  // the source's picture is let go
    EXPECT_LT(PictureMemoryUsed(), before);
    EXPECT_EQ(copy->Doc, &target);
    EXPECT_TRUE(target.Shapes.Contains(copy));
    EXPECT_TRUE(copy->Props->Equals(*shape->Props));
    EXPECT_EQ(copy->Layer, kHeaderFooterLayer);
    EXPECT_EQ(copy->Picture->GetKind(), pkPng);
    EXPECT_EQ(copy->Picture->ColorCount, 1);
    // The copy starts unloaded and takes no picture memory until something needs it decoded. The
    // details checked above are carried over without that.
    EXPECT_TRUE(copy->Picture->IsUnloaded());
    EXPECT_NE(copy->Picture->GetFileName(), shape->Picture->GetFileName());
    EXPECT_TRUE(FileBytesEqual(copy->Picture->GetFileName(), shape->Picture->GetFileName()));
    {
        TAttachOwnFileScope ownFiles;  // even so, a copy never shares its source's file
        TShape* second = target.CopyShape(shape);
        EXPECT_NE(second->Picture->GetFileName(), shape->Picture->GetFileName());
    }
    // Deleting a shape removes its picture file. The copy would lose its picture here if it merely
    // referred to the source's file.
    source.DeleteShape(shape);
    EXPECT_TRUE(FileThere(copy->Picture->GetFileName()));
    copy->Picture->SetUnloaded(false);
    EXPECT_FALSE(copy->Picture->IsUnloaded());
    EXPECT_EQ(target.CopyShape(nullptr), nullptr);
}

TEST(DocShapes, LayersAndZOrder) {
    TDoc doc(true);
    auto add = [&](int32_t z, uint8_t layer, int32_t kind = lkSquare, uint8_t flags = 0) {
        auto* shape = new TShape(&doc);
        shape->Props->ZOrder = z;
        shape->Props->LayoutKind = kind;
        shape->Layer = layer;
        shape->Flags = flags;
        doc.AddShape(shape);
        return shape;
    };
    // With nothing in the layer, numbering starts at 0.
    EXPECT_EQ(doc.GetNextZOrder(0), 0);
    add(1, 0);
    add(5, 0);
    add(9, 0, lkInline);          // inline shapes are not stacked
    add(8, 0, lkSquare, shfRemoved);  // nor are removed ones
    add(2, kHeaderFooterLayer);
    add(0, kHeaderFooterLayer);
    // Only 1 and 5 count in the body layer, so the next order is 6. Counting the inline shape
    // would give 10 and the removed one 9.
    EXPECT_EQ(doc.GetNextZOrder(0), 6);
    EXPECT_EQ(doc.GetNextZOrder(kHeaderFooterLayer), 3);
    const auto* first = static_cast<TShape*>(doc.Shapes[0]);
    EXPECT_EQ(first->Layer, kHeaderFooterLayer);  // the list is sorted, headers and footers first
    auto* shape = new TShape(&doc);
    shape->Props->LayoutKind = lkTight;
    // The shape is not in the document yet, so layer and order can be settled before it is added.
    doc.SetShapeLayer(shape);
    EXPECT_EQ(shape->Layer, 0);
    EXPECT_EQ(shape->Props->ZOrder, 6);
    doc.AddShape(shape);
    // Now the list holds the shape itself with order 6. If it were counted, every repeated call
    // would raise it by one.
    doc.SetShapeLayer(shape);  // leaves itself out
    EXPECT_EQ(shape->Props->ZOrder, 6);
    TField header;
    doc.EditedHeaderFooter = &header;
    auto* inHeader = new TShape(&doc);
    inHeader->Props->LayoutKind = lkSquare;
    doc.SetShapeLayer(inHeader);
    EXPECT_EQ(inHeader->Layer, kHeaderFooterLayer);
    EXPECT_EQ(inHeader->Props->ZOrder, 3);
    auto* inlineShape = new TShape(&doc);
    inlineShape->Props->ZOrder = 77;
    doc.SetShapeLayer(inlineShape);
    EXPECT_EQ(inlineShape->Props->ZOrder, 77);
    doc.EditedHeaderFooter = nullptr;
    doc.SetShapeLayer(nullptr);
    // These two were never added to the document, so the test still owns them and has to free
    // them.
    delete inHeader;
    delete inlineShape;
}

// ---------------------------------------------------------------- paragraphs and the selection

TEST(ShapeAnchors, ParagraphsRecordWhereTheirShapesStand) {
    TShape picture(nullptr), rule(nullptr), floating(nullptr);
    rule.Props->SetProp(spHorizRule, 1);
    TField anchor;
    anchor.Kind = fkObjectAnchor;
    LinkAnchorField(&anchor, &floating);
    EXPECT_EQ(ShapeOfAnchorField(&anchor), &floating);
    // Two letters stand before the picture, at 0 and 1. An object counts as a single character, so
    // the picture is at 2 however long its handle is when written out.
    auto doc = doctest::DocOf({"x{2}", "ab{obj:" + std::to_string(picture.Handle()) + "}c[" +
                                           std::to_string(anchor.Handle()) + "]" + std::to_string(anchor.Handle()) +
                                           "d{obj:" + std::to_string(rule.Handle()) + "}{2}"});
    TPar* par = doc->GetPar(1);
    // This pass over the text sets the paragraph's flags and tells each shape its paragraph and
    // character. The shapes know nothing of their place until it has run.
    par->NormalizeContent();
    EXPECT_TRUE(par->Flags & pfHasAnchoredObjects);
    EXPECT_TRUE(par->Flags & pfHasHorizontalLines);
    EXPECT_TRUE(par->Flags & pfHasShapeFields);
    EXPECT_EQ(picture.AnchorPar, par);
    EXPECT_EQ(picture.AnchorChar, 2);
    // An inline picture stands in the text by itself and has no anchor field. A floating shape is
    // reached through its field and is the only one of the three listed in AnchoredObjects.
    EXPECT_EQ(picture.AnchorField, nullptr);
    EXPECT_EQ(picture.ParIndex, 1);
    EXPECT_EQ(ShapeAnchorParIndex(&picture), 1);
    EXPECT_EQ(rule.AnchorChar, 5);
    ASSERT_NE(par->AnchoredObjects, nullptr);
    ASSERT_EQ(par->AnchoredObjects->Count(), 1);
    EXPECT_EQ((*par->AnchoredObjects)[0], &floating);
    EXPECT_EQ(floating.AnchorField, &anchor);
    EXPECT_EQ(floating.AnchorChar, 4);
    TField other;
    other.Kind = fkObjectAnchor;
    EXPECT_EQ(ShapeAnchorParIndex(&other), -1);  // not a shape
    {
        // Lives for this block alone. The field outlives it, so the lookup afterwards must find
        // nothing instead of a freed shape.
        TShape gone(nullptr);
        LinkAnchorField(&other, &gone);
    }
    EXPECT_EQ(ShapeOfAnchorField(&other), nullptr);  // the link died with its shape
    LinkAnchorField(&anchor, nullptr);
    EXPECT_EQ(ShapeOfAnchorField(&anchor), nullptr);
    EXPECT_EQ(ShapeOfAnchorField(nullptr), nullptr);
}

TEST(ShapeAnchors, TheSelectionKnowsRealShapes) {
    auto doc = doctest::DocOf({"x{2}", "y{2}"});
    auto* inlinePicture = new TShape(doc.get());
    auto* rule = new TShape(doc.get());
    rule->Props->SetProp(spPctHR, 1000);
    doc->AddShape(inlinePicture);
    doc->AddShape(rule);
    viewtest::AddPar(*doc, "{obj:" + std::to_string(inlinePicture->Handle()) + "}{obj:" +
                               std::to_string(rule->Handle()) + "}{2}");
    // Besides checking the answer, this call fills the cache, so that the floating shape added
    // later shows whether the cache is cleared.
    EXPECT_FALSE(doc->HasFloatingShapes());
    // Runs from the start of the text to after the second character of paragraph 2, so both
    // objects are inside.
    viewtest::SetRanges(*doc->Selection, {viewtest::Range(0, 0, 2, 2)});
    TList shapes;
    // The last argument chooses what is counted, 1 for pictures and 2 for horizontal lines. The
    // list may be null when the number alone is wanted.
    EXPECT_EQ(doc->CollectSelectedShapes(&shapes, nullptr, 1), 1);
    EXPECT_EQ(doc->CollectSelectedShapes(nullptr, nullptr, 2), 1);  // the horizontal line
    ASSERT_EQ(shapes.Count(), 1);
    EXPECT_EQ(shapes[0], inlinePicture);
    EXPECT_EQ(inlinePicture->ParIndex, 2);

    auto* floating = new TShape(doc.get());
    floating->Props->LayoutKind = lkTight;
    doc->AddShape(floating);  // the cached answer is forgotten
    EXPECT_TRUE(doc->HasFloatingShapes());
    floating->Flags |= shfRemoved;
    // Setting the flag on the shape directly does not tell the document, so the cached answer has
    // to be forgotten by hand before asking again.
    doc->SetStateFlag(sfFloatingShapesKnown, false);
    EXPECT_FALSE(doc->HasFloatingShapes());
    floating->Flags &= static_cast<uint8_t>(~shfRemoved);

    floating->AnchorPar = doc->GetPar(1);
    doc->SelectedShapes.Add(floating);
    doc->ActiveShape = floating;
    doc->CheckActiveShape();
    EXPECT_EQ(doc->ActiveShape, floating);  // a contour shape being edited stays active
    floating->Props->LayoutKind = lkSquare;
    // With the square layout the shape has no contour to edit, so it no longer stays active
    // although it is still selected.
    doc->CheckActiveShape();
    EXPECT_EQ(doc->ActiveShape, nullptr);
    {
        // Even with this flag set, a shape whose anchor paragraph is covered by the new text
        // selection leaves the list. It would otherwise be selected twice, by itself and with its
        // paragraph.
        TStateFlagScope keep(*doc, sfKeepSelectedShapes, true);
        viewtest::SetRanges(*doc->Selection, {viewtest::Range(1, 0, 1, 2)});
        doc->SelectionChanged();
    }
    EXPECT_EQ(doc->SelectedShapes.Count(), 0);  // its anchor paragraph is selected as text
}
