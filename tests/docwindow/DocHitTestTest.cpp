// What lies under a point of a real document window: a real MDI child holding a laid-out document, asked
// through TDocForm::HitTest with window points found from the layout's own caret placement.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "document/Doc.h"
#include "document/DocTestSupport.h"
#include "document/services/DocViewServices.h"
#include "document/fields/Field.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Line.h"
#include "document/services/ModelLayoutServices.h"
#include "document/paragraphs/Par.h"
#include "document/shapes/Shape.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocWindowFixture.h"
#include "docwindow/DocHitTest.h"
#include "docwindow/DocWindowInstall.h"
#include "docwindow/DocWindowServices.h"
#include "formats/DocOpen.h"
#include "formats/FormatsEngine.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/Constants.h"
#include "framework/application/App.h"
#include "framework/application/StartupClasses.h"
#include "framework/themes/Themes.h"
#include "framework/msgbox/MessageBox.h"
#include "graphics/GraphicsUnit.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"

namespace {

class DocHitTestTest : public docwindowtest::DocWindowFixture {
protected:
    void TearDown() override {
        SetAltDown(false);
        DocWindowFixture::TearDown();
    }

    static void SetAltDown(bool down) {
        BYTE state[256];
        GetKeyboardState(state);
        state[VK_MENU] = down ? 0x80 : 0;
        state[VK_LMENU] = down ? 0x80 : 0;
        SetKeyboardState(state);
    }

    // Where the layout draws the caret at the position, as a window point: its x is the character boundary,
    // its y the middle of the caret's height.
    POINT CaretPoint(int32_t par, int32_t ch) {
        doc_->MoveCaretTo(par, ch, 0, 0);
        doc_->UpdateCaretPoint();
        const TDocView& view = doc_->View();
        int32_t x = view.CaretX + view.CaretSize.XOffset;
        int32_t y = view.CaretY + view.CaretSize.Height / 2;
        FormOf(*doc_)->DocToClient(x, y);
        return POINT{x, y};
    }

    // A view point as a window point.
    POINT Window(int32_t x, int32_t y) {
        FormOf(*doc_)->DocToClient(x, y);
        return POINT{x, y};
    }

    TDocHitTestRec Hit(POINT p, uint8_t stories = 0) {
        TDocHitTestRec rec;
        FormOf(*doc_)->HitTest(p.x, p.y, rec, stories);
        return rec;
    }
};

TEST(DocHitMetrics, ScaledOnceForTheScreenAndTheMarkerStaysOdd) {
    struct TCase {
        int dpi;
        TDocHitMetrics expected;
    };
    const TCase cases[] = {
        {96, {7, 8, 8, 9, 4, 20}},
        {120, {8, 10, 10, 11, 5, 25}},
        {144, {10, 12, 12, 13, 6, 30}},
        {192, {14, 16, 16, 19, 8, 40}},  // 18 for the marker, made odd
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.dpi);
        const TDocHitMetrics m = DocHitMetricsForDpi(c.dpi);
        EXPECT_EQ(m.WrapVertexHandle, c.expected.WrapVertexHandle);
        EXPECT_EQ(m.InlineHandle, c.expected.InlineHandle);
        EXPECT_EQ(m.TextLeftTolerance, c.expected.TextLeftTolerance);
        EXPECT_EQ(m.CollapseMarker, c.expected.CollapseMarker);
        EXPECT_EQ(m.SplitterBar, c.expected.SplitterBar);
        EXPECT_EQ(m.TableGrip, c.expected.TableGrip);
    }
}

// A point between two boundaries lands on the nearer one, a tie on the later; the character cell is the one
// whose left edge lies at or left of the point.
TEST_F(DocHitTestTest, PointsBetweenBoundariesLandOnTheNearerOneAndTiesOnTheLater) {
    Open({"Wide MWMW text here"});
    int tested = 0;
    for (int32_t k = 0; k + 1 < 18; ++k) {
        const POINT a = CaretPoint(0, k), b = CaretPoint(0, k + 1);
        const int32_t width = b.x - a.x;
        if (width < 4 || width % 2 != 0) continue;
        struct TCase {
            int32_t x;
            int32_t pos, cell;
            const char* what;
        };
        const TCase cases[] = {
            {a.x, k, k, "on the boundary"},
            {a.x + 1, k, k, "just right of it"},
            {a.x + width / 2 - 1, k, k, "just before the middle"},
            {a.x + width / 2, k + 1, k, "exactly halfway: the position after"},
            {b.x - 1, k + 1, k, "just left of the next boundary"},
        };
        for (const TCase& c : cases) {
            SCOPED_TRACE(testing::Message() << "character " << k << ", " << c.what);
            const TDocHitTestRec rec = Hit(POINT{c.x, a.y});
            EXPECT_EQ(rec.Pos.ParIndex, 0);
            EXPECT_EQ(rec.Pos.CharIndex, c.pos);
            EXPECT_EQ(rec.CharPos.CharIndex, c.cell);
            EXPECT_EQ(rec.InLineHeight, 1);
            EXPECT_EQ(rec.InLineWidth, 1);
            EXPECT_EQ(rec.Pos.PageIndex, 0);
        }
        ++tested;
    }
    EXPECT_GE(tested, 3) << "the line must hold characters of an even width of at least 4 pixels";
}

TEST_F(DocHitTestTest, LeftOfTheTextAndPastTheLineEnd) {
    Open({"First line", "Second"});
    const POINT start = CaretPoint(1, 0), end = CaretPoint(1, 6);
    const int32_t tolerance = DocHitMetrics().TextLeftTolerance;
    struct TCase {
        int32_t x;
        int32_t pos;
        uint8_t leftOfText, inLineWidth;
        const char* what;
    };
    const TCase cases[] = {
        {start.x - tolerance - 2, 0, 1, 0, "beyond the tolerance: left of the text"},
        {start.x - tolerance + 2, 0, 0, 0, "within the tolerance: not yet"},
        {end.x + 40, 6, 0, 0, "right of the end: the position before the mark"},
        {end.x - 1, 6, 0, 1, "the last character's right half"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TDocHitTestRec rec = Hit(POINT{c.x, start.y});
        EXPECT_EQ(rec.Pos.ParIndex, 1);
        EXPECT_EQ(rec.Pos.CharIndex, c.pos);
        EXPECT_EQ(rec.LeftOfText, c.leftOfText);
        EXPECT_EQ(rec.InLineWidth, c.inLineWidth);
        EXPECT_EQ(rec.InLineHeight, 1);
    }
}

TEST_F(DocHitTestTest, TheBandAboveAPageIsTheGapWithNoPage) {
    std::vector<std::string> pars(90, "Filling a page with text");
    Open(pars);
    doc_->Paginate(0, 3);
    ASSERT_GE(doc_->GetPageCount(), 2);
    ASSERT_EQ(doc_->ViewMode, vmPageLayout);
    const TRect page = doc_->GetPage(1)->ViewBounds;
    const int32_t x = (page.left + page.right) / 2;
    struct TCase {
        int32_t dy;
        uint8_t gap;
        int32_t pageIndex;
    };
    const TCase cases[] = {
        {-1, 1, -1}, {-3, 1, -1}, {-5, 1, -1},  // 1 to 5 pixels above the page
        {-6, 0, -1},                            // above the band: between the pages, no page either
        {2, 0, 1},                              // on the page
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.dy);
        const TDocHitTestRec rec = Hit(Window(x, page.top + c.dy));
        EXPECT_EQ(rec.OnPageGap, c.gap);
        EXPECT_EQ(rec.Pos.PageIndex, c.pageIndex);
        if (c.pageIndex < 0) {
            EXPECT_EQ(rec.Pos.ParIndex, kNoHitPar);
            EXPECT_EQ(rec.LineBox, nullptr);
        }
    }
    // Below the previous page's bottom no page is hit.
    const TRect previous = doc_->GetPage(0)->ViewBounds;
    if (page.top - previous.bottom > 7) {
        const TDocHitTestRec rec = Hit(Window(x, previous.bottom + 1));
        EXPECT_EQ(rec.Pos.PageIndex, -1);
        EXPECT_EQ(rec.OnPageGap, 0);
    }
}

TEST_F(DocHitTestTest, NormalViewFindsAPageFarBesideAndBelowTheText) {
    Open({"Only a short document"});
    doc_->SetViewMode(vmNormal);
    Pump();
    ASSERT_GE(doc_->GetPageCount(), 1);
    const TRect page = doc_->GetPage(0)->ViewBounds;
    const int32_t last = doc_->GetPageCount() - 1;
    const TDocHitTestRec beside = Hit(Window(page.right + 500, page.top + 2));
    EXPECT_EQ(beside.Pos.PageIndex, 0);
    EXPECT_EQ(beside.OnPageGap, 0);
    const TDocHitTestRec below = Hit(Window(page.left + 10, doc_->GetPage(last)->ViewBounds.bottom + 400));
    EXPECT_EQ(below.Pos.PageIndex, last);
}

TEST_F(DocHitTestTest, AtTheCaretTheCaretPositionStandsForThePoint) {
    TDocForm& form = Open({"Some words", "here"});
    doc_->MoveCaretTo(1, 2, 0, 0);
    const TDocPosRec caret = doc_->CaretPos;
    form.Flags |= dffHitAtCaret;
    TDocHitTestRec rec;
    form.HitTest(5000, -5000, rec, 0);  // the point is nowhere near the text
    form.Flags &= ~dffHitAtCaret;
    EXPECT_EQ(rec.InLineHeight, 1);
    EXPECT_EQ(rec.Pos.ParIndex, caret.ParIndex);
    EXPECT_EQ(rec.Pos.CharIndex, caret.CharIndex);
    EXPECT_EQ(rec.CharPos.ParIndex, rec.Pos.ParIndex);
    EXPECT_EQ(rec.CharPos.CharIndex, rec.Pos.CharIndex);
    EXPECT_EQ(rec.OnSelection, 0);
    EXPECT_EQ(rec.LineBox, nullptr) << "no box search at the caret";
}

// A picture placed behind the text: the text flows over it, so the text wins unless Alt is held or the point
// is on the selected picture's frame band. One placed in front (no contour) is always taken.
TEST_F(DocHitTestTest, OverAContourWrappedPictureTheTextWins) {
    New();
    const TAnchoredShape anchored = NewAnchoredShape(lkNoWrap, TRect{0, 0, 2880, 1440});
    TShape* shape = anchored.Shape;
    shape->Props->SetProp(spBehindDocument, 1);
    Add(anchored.Notation + "Text flows over the picture behind it, over and over again{2}");
    for (int i = 0; i < 4; ++i) Add("More text over the picture, line after line{2}");
    TDocForm& form = Show();
    ASSERT_TRUE(shape->WrapsToContour());
    TPage* page = doc_->GetPage(0);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->Shapes.Contains(shape)) << "the picture is placed on the first page";
    const TRect b = shape->GetPixelBounds();
    const int32_t left = page->ViewBounds.left + b.left, top = page->ViewBounds.top + b.top;
    const int32_t right = page->ViewBounds.left + b.right, bottom = page->ViewBounds.top + b.bottom;
    // Inside the picture, on its first line of text.
    const POINT onText = CaretPoint(0, 3);
    ASSERT_GT(onText.x, Window(left, top).x);
    ASSERT_LT(onText.x, Window(right, bottom).x);
    ASSERT_GT(onText.y, Window(left, top).y);
    ASSERT_LT(onText.y, Window(right, bottom).y);

    TDocHitTestRec rec = Hit(onText);
    EXPECT_EQ(rec.Shape, nullptr) << "the text wins";
    EXPECT_EQ(rec.InLineHeight, 1);
    EXPECT_EQ(rec.Pos.ParIndex, 0);

    SetAltDown(true);
    rec = Hit(onText);
    SetAltDown(false);
    EXPECT_EQ(rec.Shape, shape) << "with Alt the picture";

    // Selected, on its frame band (inside the edge by less than the tolerance).
    doc_->SelectedShapes.Add(shape);
    const POINT band = Window(left + 1, onText.y - Window(0, 0).y);
    rec = Hit(band);
    EXPECT_EQ(rec.Shape, shape) << "on the frame band";
    rec = Hit(onText);
    EXPECT_EQ(rec.Shape, nullptr) << "selected, but inside the band: still the text";
    doc_->SelectedShapes.Clear();

    shape->Props->SetProp(spBehindDocument, 0);
    ASSERT_FALSE(shape->WrapsToContour());
    rec = Hit(onText);
    EXPECT_EQ(rec.Shape, shape) << "in front of the text, the picture is taken";
    (void)form;
}

TEST_F(DocHitTestTest, PointToShapeUnitsSpansTheActiveShape) {
    New();
    const TAnchoredShape anchored = NewAnchoredShape(lkSquare, TRect{0, 0, 2880, 2880});
    TShape* shape = anchored.Shape;
    Add(anchored.Notation + "Text beside the shape{2}");
    TDocForm& form = Show();
    TPage* page = doc_->GetPage(0);
    ASSERT_TRUE(page && page->Shapes.Contains(shape));
    doc_->ActiveShape = shape;
    const TRect r = shape->Rect;  // twips on the page
    // Corners in view pixels, through the page's place; twips back with the document's vertical resolution.
    auto at = [&](int32_t tx, int32_t ty) {
        const int32_t px = doc_->TwipsToPixelsY(tx), py = doc_->TwipsToPixelsY(ty);
        return Window(page->ViewBounds.left + px, page->ViewBounds.top + py);
    };
    const int32_t slack = 21600 * doc_->PixelsToTwipsY(1) / std::max(1, r.right - r.left) + 1;
    struct TCase {
        int32_t tx, ty;
        int32_t u, v;
    };
    const TCase cases[] = {
        {r.left, r.top, 0, 0},
        {r.right, r.bottom, 21600, 21600},
        {(r.left + r.right) / 2, (r.top + r.bottom) / 2, 10800, 10800},
        {r.right + (r.right - r.left), r.top - (r.bottom - r.top) / 2, 43200, -10800},  // outside: not clamped
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.u << "," << c.v);
        const POINT p = at(c.tx, c.ty);
        const TPoint32 units = form.PointToShapeUnits(p.x, p.y);
        EXPECT_NEAR(units.x, c.u, slack);
        EXPECT_NEAR(units.y, c.v, slack);
    }
    doc_->ActiveShape = nullptr;
}

// The first-level cell boxes of the first table box on the first page, in order.
std::vector<TCellBox*> CellsOf(TTableBox& table) {
    std::vector<TCellBox*> cells;
    for (int i = 0; i < table.ChildCount(); ++i) {
        TBox* b = table.Child(i);
        if (b->ClassIndex == bcCell && b->IsRealCell()) cells.push_back(static_cast<TCellBox*>(b));
    }
    return cells;
}

TTableBox* FirstTableBox(TBox& box) {
    if (box.ClassIndex == bcTable) return static_cast<TTableBox*>(&box);
    for (int i = 0; i < box.ChildCount(); ++i)
        if (TTableBox* t = FirstTableBox(*box.Child(i))) return t;
    return nullptr;
}

TRect ViewRect(const TBox& box) {
    const TPoint32 o = box.PointToView(TPoint32{0, 0});
    return TRect{o.x, o.y, o.x + box.ViewBounds.Width(), o.y + box.ViewBounds.Height()};
}

const char kTableRtf[] =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Before the table\\par\n"
    "\\trowd\\cellx2000\\cellx4000\\cellx6000\\intbl one\\cell two\\cell three\\cell\\row\n"
    "\\trowd\\cellx2000\\cellx4000\\cellx6000\\intbl four\\cell five\\cell six\\cell\\row\n"
    "After the table\\par}";

// Cells: their strips, the bands on their edges and the table's grips, each found at its own place.
TEST_F(DocHitTestTest, TableCellsEdgesAndGrips) {
    OpenRtf(kTableRtf);
    TPage* page = doc_->GetPage(0);
    ASSERT_NE(page, nullptr);
    TTableBox* table = FirstTableBox(*page);
    ASSERT_NE(table, nullptr);
    const std::vector<TCellBox*> cells = CellsOf(*table);
    ASSERT_EQ(cells.size(), 6u);
    const TRect a = ViewRect(*cells[0]), b = ViewRect(*cells[1]), e = ViewRect(*cells[4]);
    const int32_t midY = (e.top + e.bottom) / 2;

    struct TCase {
        const char* what;
        int32_t x, y;
        TCellBox* cell;
        uint8_t edge;
        TCellBox* edgeCell;
        uint8_t cellStrip, columnStrip;
    };
    const TCase cases[] = {
        {"inside the middle cell", (e.left + e.right) / 2, midY, cells[4], cehNone, nullptr, 0, 0},
        {"the cell's selection strip", e.left + 3, midY, cells[4], cehNone, nullptr, 1, 0},
        {"on the shared right edge", e.right, midY, cells[5], cehLeft, cells[5], 0, 0},
        {"just inside the right edge", e.right - 1, midY, cells[4], cehLeft, cells[5], 0, 0},
        {"top of a first-row cell", (b.left + b.right) / 2, b.top + 2, cells[1], cehNone, nullptr, 0, 1},
        {"top of a second-row cell", (e.left + e.right) / 2, e.top + 3, cells[4], cehNone, nullptr, 0, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TDocHitTestRec rec = Hit(Window(c.x, c.y));
        EXPECT_EQ(rec.Cell, c.cell);
        EXPECT_EQ(rec.OnCellSelectStrip, c.cellStrip);
        EXPECT_EQ(rec.OnColumnSelectStrip, c.columnStrip);
        EXPECT_EQ(rec.CellEdge, c.edge);
        EXPECT_EQ(rec.EdgeCell, c.edgeCell);
        EXPECT_EQ(rec.Table, table);
    }
    // The right edge of the last cell is its own: grabbing it keeps the offset to the edge.
    const TRect f = ViewRect(*cells[5]);
    TDocHitTestRec rec = Hit(Window(f.right - 1, midY));
    EXPECT_EQ(rec.CellEdge, cehRight);
    EXPECT_EQ(rec.EdgeCell, cells[5]);
    EXPECT_EQ(rec.GrabDX, 1);
    // Left of the table, a cell's row: left of that row's first cell.
    rec = Hit(Window(a.left - 12, midY));
    EXPECT_EQ(rec.Table, table);
    // A row grip at the second row's top, just left of its first cell.
    rec = Hit(Window(a.left - 1, e.top));
    EXPECT_EQ(rec.Grip.Kind, tgkRow);
    EXPECT_EQ(rec.Grip.Rect.right, a.left);
    EXPECT_EQ(rec.Grip.Rect.right - rec.Grip.Rect.left, DocHitMetrics().TableGrip);
    EXPECT_EQ(rec.Grip.Row, cells[4]->Row);
    // A column grip on the table's top at the boundary between the first two columns.
    rec = Hit(Window(a.right, ViewRect(*table).top));
    EXPECT_EQ(rec.Grip.Kind, tgkColumn);
    EXPECT_EQ(rec.Grip.ColumnEdge, 2000);
    // Far outside the table nothing of it.
    rec = Hit(Window(a.left - 200, midY));
    EXPECT_EQ(rec.Table, nullptr);
    EXPECT_EQ(rec.Grip.Kind, tgkNone);
}

// The window's memory of the hovered table widens its reach; the cached grip under the pointer is taken as it
// is; the move and size handles give the offset a drag keeps.
TEST_F(DocHitTestTest, HoveredTableCachedGripAndTableHandles) {
    OpenRtf(kTableRtf);
    TPage* page = doc_->GetPage(0);
    ASSERT_NE(page, nullptr);
    TTableBox* table = FirstTableBox(*page);
    ASSERT_NE(table, nullptr);
    const TRect t = ViewRect(*table);
    const POINT above = Window((t.left + t.right) / 2, t.top - 10);
    EXPECT_EQ(Hit(above).Table, nullptr) << "above the table it is not near";
    TDocView& view = doc_->View();
    view.HoveredTable = table;
    EXPECT_EQ(Hit(above).Table, table) << "hovered, it reaches 15 pixels up";
    EXPECT_EQ(Hit(Window((t.left + t.right) / 2, t.top - 16)).Table, nullptr);

    view.HoveredGrip.Kind = tgkColumn;
    view.HoveredGrip.Rect = TRect{t.left + 40, t.top - 30, t.left + 60, t.top - 10};
    view.HoveredGrip.ColumnEdge = 1234;
    TDocHitTestRec rec = Hit(Window(t.left + 45, t.top - 12));
    EXPECT_EQ(rec.Grip.Kind, tgkColumn);
    EXPECT_EQ(rec.Grip.ColumnEdge, 1234);
    view.HoveredGrip = TTableGripRec{};

    // The handles stand outside the table's rectangle: they are reached through the hovered table.
    const TPoint32 o = table->PointToView(TPoint32{0, 0});
    const TRect& cells = table->ViewCellBounds;
    const TRect& move = table->MoveHandle;
    ASSERT_GT(move.right, move.left) << "a table's first part shows its move handle";
    rec = Hit(Window(o.x + move.left + 2, o.y + move.top + 3));
    EXPECT_EQ(rec.Table, table);
    EXPECT_EQ(rec.OnTableMoveHandle, 1);
    EXPECT_EQ(rec.GrabDX, o.x + cells.left - (o.x + move.left + 2));
    EXPECT_EQ(rec.GrabDY, o.y + cells.top - (o.y + move.top + 3));
    EXPECT_EQ(rec.Grip.Kind, tgkNone) << "no grips on the move handle";
    const TRect& size = table->SizeHandle;
    ASSERT_GT(size.right, size.left) << "a finished table shows its size handle";
    rec = Hit(Window(o.x + size.left + 1, o.y + size.top + 2));
    EXPECT_EQ(rec.OnTableSizeHandle, 1);
    EXPECT_EQ(rec.GrabDX, 1 + size.left - cells.right);
    EXPECT_EQ(rec.GrabDY, 2 + size.top - cells.bottom);
    view.HoveredTable = nullptr;
    EXPECT_EQ(Hit(Window(o.x + move.left + 2, o.y + move.top + 3)).OnTableMoveHandle, 0);
}

// A bulleted line carries its label left of the text: the zone left of the text starts at half the tolerance
// there, and a point over the label is in the label.
TEST_F(DocHitTestTest, TheZoneLeftOfALabelledLineIsHalfAsWide) {
    OpenRtf(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 "
        "{\\*\\pn\\pnlvlblt\\pnindent720{\\pntxtb\\'b7}}\\fi-720\\li1440 Bulleted item\\par\\pard\n"
        "\\li1440 Plain item\\par}");
    TPar* bulleted = doc_->GetPar(0);
    ASSERT_GT(bulleted->GetLineCount(), 0);
    ASSERT_TRUE(bulleted->GetLine(0)->HasListLabel()) << "the first paragraph carries a label";
    ASSERT_FALSE(doc_->GetPar(1)->GetLine(0)->HasListLabel());
    const int32_t tolerance = DocHitMetrics().TextLeftTolerance;
    const int32_t between = tolerance / 2 + 2;  // beyond half the tolerance, within the whole
    struct TCase {
        int32_t par, dx;
        uint8_t leftOfText, inLabel;
        const char* what;
    };
    const TCase cases[] = {
        {0, -between, 1, 1, "labelled: beyond half the tolerance, over the label"},
        {1, -between, 0, 0, "plain: within the tolerance"},
        {1, -tolerance - 2, 1, 0, "plain: beyond the tolerance"},
        {0, -2, 0, 0, "labelled: just left of the text"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const POINT start = CaretPoint(c.par, 0);
        const TDocHitTestRec rec = Hit(POINT{start.x + c.dx, start.y});
        EXPECT_EQ(rec.Pos.ParIndex, c.par);
        EXPECT_EQ(rec.Pos.CharIndex, 0);
        EXPECT_EQ(rec.LeftOfText, c.leftOfText);
        EXPECT_EQ(rec.InListLabel, c.inLabel);
        EXPECT_EQ(rec.InLineWidth, 0);
    }
    // Well left of the label (in the page's margin): still left of the text, no longer in the label.
    const POINT start = CaretPoint(0, 0);
    const TDocHitTestRec rec = Hit(POINT{start.x - 90, start.y});
    EXPECT_EQ(rec.Pos.ParIndex, 0);
    EXPECT_EQ(rec.LeftOfText, 1);
    EXPECT_EQ(rec.InListLabel, 0);
}

// The vertices and edges of the polygon of the shape being edited; the highest-numbered ones win.
TEST_F(DocHitTestTest, WrapPolygonVerticesAndEdgesOfTheShapeBeingEdited) {
    New();
    const TAnchoredShape anchored = NewAnchoredShape(lkTight, TRect{0, 0, 2880, 2880});
    TShape* shape = anchored.Shape;
    Add(anchored.Notation + "Text around the shape{2}");
    TDocForm& form = Show();
    ASSERT_NE(PageOfShape(*doc_, *shape), nullptr);
    doc_->SelectedShapes.Add(shape);
    doc_->ActiveShape = shape;
    std::vector<TPoint32> points;
    shape->GetWrapPolygonPoints(points);
    ASSERT_EQ(points.size(), 5u) << "the default square, closed";
    auto window = [&](TPoint32 p) { return POINT{p.x + form.ViewRect.left, p.y + form.ViewRect.top}; };
    struct TCase {
        TPoint32 at;
        int32_t vertex, edge;
        const char* what;
    };
    const TPoint32 v0 = points[0], v1 = points[1], v2 = points[2];
    const TCase cases[] = {
        {v1, 1, 2, "on vertex 1: the edge starting there too"},
        {v2, 2, 3, "on vertex 2"},
        {v0, 0, 4, "on the first vertex: the closing edge that ends there is the higher"},
        {TPoint32{(v0.x + v1.x) / 2, (v0.y + v1.y) / 2}, -1, 1, "the middle of edge 1"},
        {TPoint32{(v1.x + v2.x) / 2 + 1, (v1.y + v2.y) / 2}, -1, 2, "next to edge 2, within the tolerance"},
        {TPoint32{(v0.x + v2.x) / 2, (v0.y + v2.y) / 2}, -1, 0, "inside, away from every edge"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const POINT p = window(c.at);
        const TDocHitTestRec rec = Hit(p);
        EXPECT_EQ(rec.WrapVertex, c.vertex);
        EXPECT_EQ(rec.WrapEdge, c.edge);
        if (c.edge > 0) {
            const TPoint32 units = form.PointToShapeUnits(p.x, p.y);
            EXPECT_EQ(rec.WrapPoint.x, units.x);
            EXPECT_EQ(rec.WrapPoint.y, units.y);
        }
    }
    // Not the active shape: no polygon is tested.
    doc_->ActiveShape = nullptr;
    const TDocHitTestRec rec = Hit(window(v1));
    EXPECT_EQ(rec.WrapVertex, -1);
    EXPECT_EQ(rec.WrapEdge, 0);
    doc_->SelectedShapes.Clear();
}

TEST_F(DocHitTestTest, OutsideTheSpotlightEverythingButItsText) {
    TModelLayoutServices layout = Answers<TModelLayoutServices>();
    const TModelLayoutServices saved = layout;
    layout.getSpotlightRange = nullptr;  // the range stays as set here
    Install<TModelLayoutServices>(layout);
    Open({"Not lit", "The lit paragraph", "Not lit either"});
    doc_->Paginate(0, 1);
    const POINT lit = CaretPoint(1, 4), dark = CaretPoint(0, 2), below = CaretPoint(2, 2);
    doc_->Spotlight = 1;
    doc_->SpotlightRange = TDocRangeRec{{1, 0, -1, 0}, {1, 17, -1, 0}};
    const TRect page = doc_->GetPage(0)->ViewBounds;
    struct TCase {
        POINT p;
        bool outside;
        const char* what;
    };
    const TCase cases[] = {
        {lit, false, "on the lit text"},
        {dark, true, "on the paragraph above"},
        {below, true, "on the paragraph below"},
        {Window(page.left + 5, page.top - 2), true, "in the page gap"},
        {POINT{lit.x + 2000, lit.y}, true, "right of every line"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TDocHitTestRec rec;
        EXPECT_EQ(FormOf(*doc_)->HitTest(c.p.x, c.p.y, rec, 0), c.outside);
        EXPECT_EQ(rec.OutsideSpotlight != 0, c.outside);
    }
    doc_->Spotlight = 0;
    TDocHitTestRec rec;
    EXPECT_FALSE(FormOf(*doc_)->HitTest(dark.x, dark.y, rec, 0)) << "without spotlight never outside";
    Install<TModelLayoutServices>(saved);
}

// A story set limits the text search: main text is not found when only the notes are asked for.
TEST_F(DocHitTestTest, TheStorySetLimitsTheTextSearch) {
    Open({"Main text"});
    const POINT p = CaretPoint(0, 3);
    EXPECT_EQ(Hit(p, kHitMainStory).Pos.ParIndex, 0);
    const TDocHitTestRec notes = Hit(p, kHitFootnotes | kHitEndnotes);
    EXPECT_EQ(notes.LineBox, nullptr);
    EXPECT_EQ(notes.Pos.ParIndex, kNoHitPar);
    EXPECT_EQ(notes.Pos.PageIndex, 0) << "the page is still hit";
}

// An inline picture under the point: its rectangle on the baseline at its character's x, and with it selected
// alone, its eight handles, the nearest centre winning.
TEST_F(DocHitTestTest, AnInlinePictureAndItsHandles) {
    New();
    auto* shape = new TShape(doc_);
    doc_->AddShape(shape);
    shape->Props->NaturalWidth = 1440;
    shape->Props->NaturalHeight = 720;
    Add("ab{obj:" + std::to_string(shape->Handle()) + "}cd{2}");
    Show();
    const POINT before = CaretPoint(0, 2), after = CaretPoint(0, 3);
    ASSERT_GT(after.x - before.x, 40) << "the picture is laid out at its size";
    // The baseline lies at the caret's bottom less the font's descent; aim at the picture's lower part.
    const POINT inside{before.x + 20, before.y};
    TDocHitTestRec rec = Hit(inside);
    ASSERT_EQ(rec.OnInlineShape, 1);
    EXPECT_EQ(rec.InlineShape, shape);
    EXPECT_EQ(rec.CharPos.CharIndex, 2);
    const TRect r = rec.InlineRect;
    EXPECT_EQ(Window(r.left, 0).x, before.x);
    EXPECT_EQ(r.right - r.left, doc_->TwipsToPixelsX(1440));
    EXPECT_EQ(r.bottom - r.top, doc_->TwipsToPixelsY(720));
    EXPECT_EQ(rec.InlineHandle, 0) << "not selected: no handles";
    // Left of the picture's character the cell is the character before.
    rec = Hit(POINT{before.x - 1, before.y});
    EXPECT_EQ(rec.OnInlineShape, 0);

    doc_->Selection->SetSingleRange(0, 2, 0, 3);
    ASSERT_TRUE(doc_->IsSingleShapeSelected());
    const int32_t midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
    struct TCase {
        int32_t x, y;
        uint8_t handle;
    };
    const TCase cases[] = {
        {r.left + 1, r.top + 1, 1}, {midX, r.top + 1, 2},           {r.right - 2, r.top + 1, 3},
        {r.left + 1, midY, 4},      {r.right - 2, midY, 5},         {r.left + 1, r.bottom - 2, 6},
        {midX, r.bottom - 2, 7},    {r.right - 2, r.bottom - 2, 8}, {midX, midY, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.handle));
        rec = Hit(Window(c.x, c.y));
        EXPECT_EQ(rec.OnSelection, 1);
        EXPECT_EQ(rec.InlineHandle, c.handle);
    }
}

TEST_F(DocHitTestTest, HyperlinksWebAddressesAndHeadings) {
    OpenRtf(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 "
        "Go {\\field{\\*\\fldinst HYPERLINK \"http://example.org/\"}{\\fldrslt the site}} now\\par\n"
        "Visit www.example.com today\\par\n"
        "\\outlinelevel1 A heading\\par}");
    // The link's result starts after "Go " and its instruction; find its first visible character.
    TDocRangeRec range{};
    TField* link = nullptr;
    for (int32_t c = 0; c < doc_->GetPar(0)->GetCharCount() && !link; ++c)
        link = doc_->GetFieldAt(TDocPosRec{0, c, 0, 0}, &range, nullptr, ftHyperlink, fkField);
    ASSERT_NE(link, nullptr);
    const int32_t resultEnd = range.EndPos.CharIndex;
    const POINT inLink = CaretPoint(0, resultEnd - 3);
    TDocHitTestRec rec = Hit(POINT{inLink.x + 1, inLink.y});
    EXPECT_EQ(rec.Hyperlink, link);
    EXPECT_EQ(rec.Field, nullptr) << "a hyperlink is no plain field";
    rec = Hit(CaretPoint(0, 1));
    EXPECT_EQ(rec.Hyperlink, nullptr);

    const POINT address = CaretPoint(1, 10);
    rec = Hit(POINT{address.x + 1, address.y});
    EXPECT_EQ(rec.OnWebAddress, 1);
    EXPECT_EQ(rec.WebAddress.Pos.CharIndex, 6);
    EXPECT_EQ(rec.WebAddress.Length, 15);
    rec = Hit(CaretPoint(1, 2));
    EXPECT_EQ(rec.OnWebAddress, 0);
    EXPECT_EQ(rec.HeadingPar, nullptr);

    rec = Hit(CaretPoint(2, 3));
    EXPECT_EQ(rec.HeadingPar, doc_->GetPar(2));
}

// Left of a collapsible heading, the marker's band; a heading that cannot collapse has none.
TEST_F(DocHitTestTest, TheCollapseMarkerLeftOfACollapsibleHeading) {
    OpenRtf(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 "
        "\\outlinelevel0\\li1440 Chapter\\par\\pard\\outlinelevel1\\li1440 Section\\par\\pard\\outlinelevel1\\li1440 "
        "Other\\par}");
    const int32_t marker = DocHitMetrics().CollapseMarker, tolerance = DocHitMetrics().TextLeftTolerance;
    struct TCase {
        int32_t par, dx;
        uint8_t onMarker;
        const char* what;
    };
    const TCase cases[] = {
        {0, -tolerance - 2, 1, "just beyond the text-left zone's start"},
        {0, -2 * marker + 1, 1, "at the marker band's far edge"},
        {0, -2 * marker - 3, 0, "left of the band"},
        {1, -tolerance - 2, 0, "a heading followed by one of its own level"},
        {2, -tolerance - 2, 0, "the story's last paragraph"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const POINT start = CaretPoint(c.par, 0);
        const TDocHitTestRec rec = Hit(POINT{start.x + c.dx, start.y});
        EXPECT_EQ(rec.Pos.ParIndex, c.par);
        EXPECT_EQ(rec.LeftOfText, 1);
        EXPECT_EQ(rec.OnCollapseMarker, c.onMarker);
    }
    EXPECT_EQ(Hit(CaretPoint(0, 2)).HeadingPar, doc_->GetPar(0));
}

// A note reference is found through the character before the caret position; in the note, its number.
TEST_F(DocHitTestTest, NoteReferencesAndNoteNumbers) {
    OpenRtf(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 "
        "Text with a note{\\super\\chftn{\\footnote\\pard{\\super\\chftn} The note text.}} and more\\par}");
    // The reference's character in the main text.
    int32_t ref = -1;
    TPar* par = doc_->GetPar(0);
    for (int32_t c = 0; c < par->GetCharCount() && ref < 0; ++c)
        if (par->GetCharClass(c) == scNoteReference) ref = c;
    ASSERT_GE(ref, 0);
    const POINT after = CaretPoint(0, ref + 1);
    TDocHitTestRec rec = Hit(POINT{after.x - 1, after.y});
    ASSERT_EQ(rec.Pos.CharIndex, ref + 1) << "the right half of the reference: the position after it";
    ASSERT_NE(rec.NoteRefField, nullptr);
    EXPECT_EQ(rec.NoteRefField->Kind, fkNoteReference);
    EXPECT_EQ(rec.NoteField, nullptr) << "note numbers only in the note stories";
    rec = Hit(CaretPoint(0, 2));
    EXPECT_EQ(rec.NoteRefField, nullptr);
}

}  // namespace
