// Wrapping around floating shapes: wrap distances, the polygon's bounds, the wrap outline that line breaking
// reads, the polygon on screen while the window drags its vertices, and finding the anchor's line.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "document/Doc.h"
#include "document/services/DocViewServices.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/TextDocSupport.h"
#include "document/ViewDocSupport.h"
#include "document/shapes/Shape.h"
#include "foundation/Seam.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"

namespace {

std::string RectText(const TRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

std::string PointsText(const std::vector<TPoint32>& points) {
    std::string out;
    for (const TPoint32& p : points) out += (out.empty() ? "" : " ") + std::to_string(p.x) + "," + std::to_string(p.y);
    return out;
}

std::vector<TRect> OutlineOf(TShape& shape) {
    const int n = shape.UpdateWrapOutline();
    return std::vector<TRect>(shape.GetWrapOutline(), shape.GetWrapOutline() + n);
}

bool Covered(const std::vector<TRect>& rects, int32_t x, int32_t y) {
    for (const TRect& r : rects)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    return false;
}

using TShapeLayoutScope = TSeamScope<TModelLayoutServices>;

// An empty box standing alone: the shape code only asks whether a line has one, and a line leaving for the pool
// looks into it for its entry.
TBox* FakeBox() {
    static TBox box(nullptr);
    return &box;
}

}  // namespace

TEST(ShapeWrap, WrapDistancesByLayoutAndSide) {
    TDoc doc(true);
    TShape shape(&doc);
    shape.Props->SetProp(spWrapDistTop, 63500);      // 100 twips
    shape.Props->SetProp(spWrapDistBottom, 127000);  // 200 twips
    struct Case {
        int32_t kind, side;
        TRect rect;
        const char* grown;
        uint8_t view = vmPageLayout;
    };
    const TRect r{1000, 1000, 2000, 2000};
    const Case cases[] = {
        {lkSquare, wsBothSides, r, "820,900,2180,2200"},  // 114305 EMU are 180 twips
        {lkTight, wsBothSides, r, "820,1000,2180,2000"},
        {lkThrough, wsBothSides, r, "820,1000,2180,2000"},
        {lkTopAndBottom, wsBothSides, r, "0,900,9000,2200"},
        {lkNoWrap, wsBothSides, r, "1000,1000,2000,2000"},
        {lkSquare, wsRightOnly, r, "0,900,2180,2200"},
        {lkSquare, wsLeftOnly, r, "820,900,9000,2200"},  // the right is cleared
        {lkTight, wsLeftOnly, r, "820,1000,9000,2000"},
        {lkTopAndBottom, wsLeftOnly, r, "0,900,9000,2200"},  // no sides to choose
        {lkSquare, wsLargestSide, r, "0,900,2180,2200"},  // left of the middle: the left is cleared
        {lkSquare, wsLargestSide, TRect{7000, 1000, 8000, 2000}, "6820,900,9000,2200"},
        {lkTight, wsBothSides, r, "820,900,2180,2200", vmNormal},  // counts as square there
    };
    for (const Case& c : cases) {
        doc.ViewMode = c.view;
        shape.Props->LayoutKind = c.kind;
        shape.Props->WrapSide = c.side;
        TRect grown = c.rect;
        shape.AddWrapDistances(grown, 9000);
        EXPECT_EQ(RectText(grown), c.grown) << c.kind << "/" << c.side;
    }
    doc.ViewMode = vmPageLayout;
    shape.Props->LayoutKind = lkSquare;
    shape.Props->WrapSide = wsBothSides;
    shape.Props->SetProp(spWrapDistLeft, -6350000);  // from a document: would pull text into the picture
    shape.Props->SetProp(spWrapDistRight, INT32_MAX);
    TRect grown = r;
    shape.AddWrapDistances(grown, 9000);
    EXPECT_EQ(grown.left, 1000);
    EXPECT_EQ(grown.right, 2000 + INT32_MAX / 635);
}

TEST(ShapeWrap, PolygonBoundsReachEveryVertex) {
    TShape shape(nullptr);
    shape.Rect = TRect{1000, 1000, 3160, 3160};  // 2160 twips: a tenth of the polygon units
    EXPECT_EQ(RectText(shape.GetWrapPolygonBounds()), "1000,1000,3160,3160");
    const TPoint32 polygon[4] = {{-2160, 0}, {43200, 10800}, {10800, 21600}, {0, 10800}};
    ASSERT_TRUE(shape.Props->SetWrapPolygon(polygon, 4));
    EXPECT_EQ(RectText(shape.GetWrapPolygonBounds()), "784,1000,5320,3160");
}

TEST(ShapeWrap, TheOutlineIsTheRectangleWithoutAPolygon) {
    TShape shape(nullptr);
    shape.Props->LayoutKind = lkTight;
    shape.Rect = TRect{500, 500, 500 + 1600, 500 + 800};
    const std::vector<TRect> rects = OutlineOf(shape);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(RectText(rects[0]), "0,0,200,100");  // units of 8 twips from the shape's corner
    EXPECT_TRUE(shape.Flags & shfOutlineCurrent);
    shape.Rect = TRect{0, 0, 0, 0};
    EXPECT_EQ(shape.UpdateWrapOutline(), 0);
    shape.Rect = TRect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};  // absurd, from a document
    EXPECT_GE(shape.UpdateWrapOutline(), 0);
}

TEST(ShapeWrap, ATriangleBecomesMergedBandsWithinTheShape) {
    TShape shape(nullptr);
    shape.Props->LayoutKind = lkThrough;
    const TPoint32 triangle[3] = {{10800, 0}, {21600, 21600}, {0, 21600}};
    ASSERT_TRUE(shape.Props->SetWrapPolygon(triangle, 3));
    shape.Rect = TRect{0, 0, 1600, 1600};  // 200 x 200 units
    const std::vector<TRect> rects = OutlineOf(shape);
    ASSERT_GT(rects.size(), 3u);
    EXPECT_LT(rects.size(), 100u);  // thin bands were merged
    int64_t area = 0;
    for (size_t i = 0; i < rects.size(); ++i) {
        const TRect& r = rects[i];
        EXPECT_GE(r.left, 0);
        EXPECT_LE(r.right, 200);
        EXPECT_GE(r.top, 0);
        EXPECT_LE(r.bottom, 200);
        if (i > 0) {
            EXPECT_GE(r.top, rects[i - 1].top);
        }
        area += static_cast<int64_t>(r.Width()) * r.Height();
    }
    EXPECT_NEAR(static_cast<double>(area), 20000.0, 2000.0);  // half of 200 x 200, widened a little
    EXPECT_TRUE(Covered(rects, 100, 190));
    EXPECT_FALSE(Covered(rects, 5, 5));
    EXPECT_FALSE(Covered(rects, 195, 20));
}

TEST(ShapeWrap, TightWrappingClosesGapsInsideABand) {
    // A U: two posts joined at the bottom.
    const TPoint32 u[8] = {{0, 0},         {7200, 0},      {7200, 14400}, {14400, 14400},
                           {14400, 0},     {21600, 0},     {21600, 21600}, {0, 21600}};
    struct Case {
        int32_t kind;
        bool gapCovered;
    };
    for (const Case& c : {Case{lkTight, true}, Case{lkThrough, false}}) {
        TShape shape(nullptr);
        shape.Props->LayoutKind = c.kind;
        ASSERT_TRUE(shape.Props->SetWrapPolygon(u, 8));
        shape.Rect = TRect{0, 0, 1600, 1600};
        const std::vector<TRect> rects = OutlineOf(shape);
        EXPECT_EQ(Covered(rects, 100, 50), c.gapCovered) << c.kind;
        EXPECT_TRUE(Covered(rects, 20, 50));
        EXPECT_TRUE(Covered(rects, 100, 190));
    }
}

TEST(ShapeWrap, TheOutlineIsKeptUntilTheShapeChanges) {
    TShape shape(nullptr);
    shape.Props->LayoutKind = lkThrough;
    shape.Rect = TRect{0, 0, 1600, 1600};
    EXPECT_EQ(shape.UpdateWrapOutline(), 1);
    const TPoint32 triangle[3] = {{10800, 0}, {21600, 21600}, {0, 21600}};
    shape.Props->SetWrapPolygon(triangle, 3);
    EXPECT_EQ(shape.UpdateWrapOutline(), 1);  // not yet told
    shape.InvalidateWrapOutline();
    const int triangleBands = shape.UpdateWrapOutline();
    EXPECT_GT(triangleBands, 1);
    shape.Rect = TRect{0, 0, 800, 1600};  // a new size is never wrapped by the old outline
    const std::vector<TRect> rects = OutlineOf(shape);
    for (const TRect& r : rects) EXPECT_LE(r.right, 100);
    auto props = std::make_unique<TShapeProps>();
    props->LayoutKind = lkThrough;
    shape.SwapProps(std::move(props));
    EXPECT_FALSE(shape.Flags & shfOutlineCurrent);
    EXPECT_EQ(shape.UpdateWrapOutline(), 1);
}

namespace {

// A shape anchored in paragraph 0 of a document whose line is laid out (and placed in a box when asked).
struct TPlacedShape {
    explicit TPlacedShape(bool placed) : doc(doctest::DocOf({"ab{2}"})), shape(doc.get()) {
        TPar* par = doc->GetPar(0);
        par->ResetLayout(true, 9000);
        if (placed) par->GetLine(0)->Box = FakeBox();
        shape.AnchorPar = par;
        shape.AnchorChar = 1;
        shape.Props->LayoutKind = lkTight;
    }
    ~TPlacedShape() { doc->ShapeDrag.VertexShape = nullptr; }
    std::unique_ptr<TDoc> doc;
    TShape shape;
};

}  // namespace

TEST(ShapeWrap, ThePolygonOnScreenFollowsTheDraggedVertex) {
    TModelLayoutServices services = viewtest::WithoutShapeLayout();
    services.shapeViewRect = [](TShape&, TRect& rect) {
        rect = TRect{100, 200, 316, 416};
        return true;
    };
    TShapeLayoutScope layout(services);
    TPlacedShape placed(true);
    std::vector<TPoint32> points;
    placed.shape.GetWrapPolygonPoints(points);
    EXPECT_EQ(PointsText(points), "316,200 316,416 100,416 100,200 316,200");
    TDoc& doc = *placed.doc;
    doc.ShapeDrag.VertexShape = &placed.shape;
    doc.ShapeDrag.VertexX = 10800;
    doc.ShapeDrag.VertexY = 10800;
    struct Case {
        int32_t vertex;
        const char* points;
    };
    const Case cases[] = {
        {1, "316,200 208,308 100,416 100,200 316,200"},
        {-2, "316,200 316,416 208,308 100,416 100,200 316,200"},  // inserted at position 2
        {99, "316,200 316,416 100,416 208,308 316,200"},          // held to the last vertex
        {-99, "316,200 316,416 100,416 100,200 208,308 316,200"},
    };
    for (const Case& c : cases) {
        doc.ShapeDrag.Vertex = c.vertex;
        placed.shape.GetWrapPolygonPoints(points);
        EXPECT_EQ(PointsText(points), c.points) << c.vertex;
    }
    TShape other(&doc);
    other.AnchorPar = placed.shape.AnchorPar;
    other.Props->LayoutKind = lkThrough;
    other.GetWrapPolygonPoints(points);
    EXPECT_EQ(points.size(), 5u);  // another shape's drag does not show here
    placed.shape.Props->LayoutKind = lkSquare;
    placed.shape.GetWrapPolygonPoints(points);
    EXPECT_TRUE(points.empty());
}

TEST(ShapeWrap, NoPolygonOnScreenForAShapeNotPlaced) {
    TPlacedShape unplaced(false);
    std::vector<TPoint32> points{{1, 1}};
    unplaced.shape.GetWrapPolygonPoints(points);
    EXPECT_TRUE(points.empty());
    EXPECT_FALSE(unplaced.shape.IsPlaced());
    TPlacedShape placed(true);
    placed.shape.Rect = TRect{1440, 1440, 2880, 2880};  // 96 to 192 pixels
    placed.doc->View().ScrollX = 10;
    placed.doc->View().ScrollY = 20;
    placed.shape.GetWrapPolygonPoints(points);  // the layout engine's answer: the pixel rectangle less the scroll
    EXPECT_EQ(PointsText(points), "182,76 182,172 86,172 86,76 182,76");
    TShapeLayoutScope noLayout{viewtest::WithoutShapeLayout()};
    placed.shape.GetWrapPolygonPoints(points);  // without layout no scroll is known: the pixel rectangle
    EXPECT_EQ(PointsText(points), "192,96 192,192 96,192 96,96 192,96");
}

// A shape counts as placed when the line the flow places it with has a box: the line whose characters include
// the anchor. An anchor at a line's end stands at the next line's start and belongs to that line, even where the
// caret would take the line before.
TEST(ShapeWrap, AShapeIsPlacedWithTheLineThatHoldsItsAnchorCharacter) {
    std::unique_ptr<TDoc> doc = doctest::DocOf({"aaaa bbbb cccc dddd eeee ffff{2}"});
    TPar* par = doc->GetPar(0);
    par->ResetLayout(true, 900);
    ASSERT_GE(par->GetLineCount(), 3);
    const int32_t second = par->GetLine(1)->FirstChar, third = par->GetLine(2)->FirstChar;
    ASSERT_GT(second, 0);
    struct Case {
        int32_t anchor;
        int boxed;  // lines 0 .. boxed - 1 stand in a box
        bool placed;
        int line;   // the anchor's line
    } cases[] = {
        {0, 1, true, 0},
        {second - 1, 1, true, 0},
        {second, 1, false, 1},  // at the end of the last placed line: with the next line, which has no box
        {second, 2, true, 1},
        {third, 2, false, 2},
        {par->GetCharCount() - 1, par->GetLineCount(), true, par->GetLineCount() - 1},
        {par->GetCharCount() + 5, par->GetLineCount(), true, par->GetLineCount() - 1},  // damaged: the last line
        {par->GetCharCount() + 5, par->GetLineCount() - 1, false, par->GetLineCount() - 1},
    };
    TShape shape(doc.get());
    shape.AnchorPar = par;
    shape.Props->LayoutKind = lkSquare;
    for (const Case& c : cases) {
        for (int i = 0; i < par->GetLineCount(); ++i) par->GetLine(i)->Box = i < c.boxed ? FakeBox() : nullptr;
        shape.AnchorChar = c.anchor;
        EXPECT_EQ(shape.FindAnchorLine(), par->GetLine(c.line)) << c.anchor << "/" << c.boxed;
        EXPECT_EQ(shape.IsPlaced(), c.placed) << c.anchor << "/" << c.boxed;
    }
    for (int i = 0; i < par->GetLineCount(); ++i) par->GetLine(i)->Box = nullptr;
    // A paragraph whose layout was dropped places nothing.
    par->ResetLayout(false, 0);
    EXPECT_EQ(shape.FindAnchorLine(), nullptr);
    EXPECT_FALSE(shape.IsPlaced());
}

namespace {

int gPaginations = 0;
bool gPlaceWhenPaginating = false;

}  // namespace

TEST(ShapeWrap, TheAnchorLineIsLookedForOncePaginatedAndNeverForEver) {
    viewtest::TViewFakes view;
    view.layout = viewtest::WithoutShapeLayout(view.layout);  // no stepwise pagination
    view.layout.paginateThroughPar = [](TDoc& doc, int32_t par) {
        ++gPaginations;
        if (gPlaceWhenPaginating) doc.GetPar(par)->GetLine(0)->Box = FakeBox();
    };
    viewtest::TViewServicesScope scope(view);
    for (bool places : {true, false}) {
        gPaginations = 0;
        gPlaceWhenPaginating = places;
        TPlacedShape shape(false);
        TLine* line = shape.shape.GetAnchorLine();
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line, shape.doc->GetPar(0)->GetLine(0));
        EXPECT_EQ(line->Box != nullptr, places);
        EXPECT_EQ(shape.shape.IsPlaced(), places);
        EXPECT_EQ(gPaginations, 1);
        shape.shape.GetAnchorLine();
        EXPECT_EQ(gPaginations, places ? 1 : 2);  // a placed anchor needs no more pagination
    }
    TShape loose(nullptr);
    EXPECT_EQ(loose.GetAnchorLine(), nullptr);
    EXPECT_FALSE(loose.IsPlaced());
}

namespace {

// A document of gDocPages pages paginated eight at a time; the anchor gets its box once gPlaceAtPage pages exist
// (never when beyond the document). gStuck: the layout claims progress without adding pages.
int32_t gPages = 0, gDocPages = 0, gPlaceAtPage = 0, gSteps = 0;
bool gStuck = false;
TPar* gAnchorPar = nullptr;

bool PaginateMore(TDoc&, int32_t pages) {
    ++gSteps;
    if (gStuck) return true;
    if (gPages >= gDocPages) return false;
    gPages = std::min(gPages + pages, gDocPages);
    if (gPages >= gPlaceAtPage) gAnchorPar->GetLine(0)->Box = FakeBox();
    return true;
}

}  // namespace

TEST(ShapeWrap, TheAnchorLineIsPaginatedForEightPagesAtATimeUpToTheDocumentsEnd) {
    viewtest::TViewFakes view;
    view.layout = viewtest::WithoutShapeLayout(view.layout);
    view.layout.paginateMore = PaginateMore;
    view.layout.pageCount = [](TDoc&) { return gPages; };
    viewtest::TViewServicesScope scope(view);
    struct Case {
        int32_t docPages, placeAt;
        bool stuck;
        bool placed;
        int32_t steps;
    };
    const Case cases[] = {
        {40, 1, false, true, 1},
        {40, 20, false, true, 3},    // 8, 16, 24
        {40, 99, false, false, 6},   // five steps to page 40, a sixth finds the end
        {0, 1, false, false, 1},     // nothing to paginate
        {40, 99, true, false, 1},    // no page added: no second try
    };
    for (const Case& c : cases) {
        gPages = 0;
        gSteps = 0;
        gDocPages = c.docPages;
        gPlaceAtPage = c.placeAt;
        gStuck = c.stuck;
        TPlacedShape shape(false);
        gAnchorPar = shape.doc->GetPar(0);
        TLine* line = shape.shape.GetAnchorLine();
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->Box != nullptr, c.placed) << c.docPages << "/" << c.placeAt;
        EXPECT_EQ(gSteps, c.steps) << c.docPages << "/" << c.placeAt;
        const int32_t steps = gSteps;
        shape.shape.GetAnchorLine();
        EXPECT_EQ(gSteps, c.placed ? steps : steps + 1);  // a placed anchor needs no more pagination
    }
}

TEST(ShapeWrap, TheWrapSideWithMoreRoomIsJudgedByTheShapeItself) {
    TDoc doc(true);
    TShape shape(&doc);
    shape.Props->LayoutKind = lkSquare;
    shape.Props->WrapSide = wsLargestSide;
    shape.Props->SetProp(spWrapDistRight, 2000 * kEmuPerTwip);  // the distances reach past the middle
    TRect rect{4000, 1000, 4400, 2000};  // its centre 4200 is left of 4500
    shape.AddWrapDistances(rect, 9000);
    EXPECT_EQ(RectText(rect), "0,1000,6400,2000");  // the left is cleared, not the right
}
