// The object gestures: the pure rules (picture frame limits and aspect lock, the cells beside a boundary, the
// column modes, the dragged row height), then real drags in a real window: a picture resized by a handle, cell
// edges, the table's move and size handles, each release one undo step, cancel mode leaving nothing behind.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "document/Doc.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/shapes/Shape.h"
#include "document/tables/TableRow.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocFormMouse.h"
#include "docwindow/DocHitTest.h"
#include "docwindow/DocWindowFixture.h"
#include "docwindow/DocWindowServices.h"
#include "docwindow/ObjectDrags.h"
#include "document/PictureTestSupport.h"
#include "editing/headers/HeaderFooterEditing.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/OptionsScope.h"
#include "framework/RealMouse.h"
#include "layout/boxes/Box.h"
#include "layout/paint/Painting.h"
#include "layout/view/DocView.h"

namespace {

// ---- the rules

TPictureResizeState Picture(uint8_t handle) {
    TPictureResizeState p;
    p.Handle = handle;
    // Start frame and current frame begin equal, so every case measures from one 100 x 50
    // rectangle at (100, 100). The limits below then give the extremes the cases expect: the right
    // side reaches 100 + 1000 = 1100 at most, and the top side 150 - 500 = -350.
    p.StartFrame = p.Frame = TRect{100, 100, 200, 150};  // 100 x 50
    p.MinWidth = 5;
    p.MinHeight = 3;
    p.MaxWidth = 1000;
    p.MaxHeight = 500;
    return p;
}

// The pointer position goes straight to the edges a handle moves. In these cases 1 is the top-left
// corner, 2 the top, 4 the left, 5 the right, 7 the bottom and 8 the bottom-right corner. A limit
// is applied to the moving edge, so the opposite one stays put: handle 4 at x = 400 stops at 200 -
// 5 = 195.
TEST(ObjectDragRules, PictureFrameKeepsItsLimitsAndASideHandleItsOtherDimension) {
    struct TCase {
        const char* name;
        uint8_t handle;
        int32_t x, y;
        bool lock;
        TRect expected;
    };
    // A locked corner grows to whichever side asks for more. Pointer (300, 300) gives 200 x 200,
    // so the width becomes 200 * 2 = 400 and the right edge 500. Pointer (500, 160) gives 400 x
    // 60, so the height becomes 400 / 2 = 200 and the bottom edge 300. The top-left corner at (0,
    // 0) gives 200 x 150, widened to 300, so the left edge is 200 - 300 = -100.
    const TCase cases[] = {
        {"right side grows", 5, 260, 0, false, {100, 100, 260, 150}},
        {"right side locked keeps the height", 5, 260, 0, true, {100, 100, 260, 150}},
        {"bottom side locked keeps the width", 7, 0, 190, true, {100, 100, 200, 190}},
        {"left side past the right edge stops at the least width", 4, 400, 0, false, {195, 100, 200, 150}},
        {"top side far up stops at the largest height", 2, 0, -2000, false, {100, -350, 200, 150}},
        {"right side far out stops at the largest width", 5, 5000, 0, false, {100, 100, 1100, 150}},
        {"free corner", 8, 300, 300, false, {100, 100, 300, 300}},
        // 2:1 picture: a corner dragged to 200 x 200 widens to keep the proportion.
        {"locked corner too tall widens", 8, 300, 300, true, {100, 100, 500, 300}},
        {"locked corner too wide grows down", 8, 500, 160, true, {100, 100, 500, 300}},
        {"locked top-left corner moves its own edges", 1, 0, 0, true, {-100, 0, 200, 150}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh state from Picture, so no frame carries over from the case
        // before. The last argument is the proportion, width over height, and matters in the
        // locked corner cases; a locked side handle ignores it.
        const TRect f = ResizePictureFrame(Picture(c.handle), c.x, c.y, c.lock, 2.0);
        EXPECT_EQ(f.left, c.expected.left);
        EXPECT_EQ(f.top, c.expected.top);
        EXPECT_EQ(f.right, c.expected.right);
        EXPECT_EQ(f.bottom, c.expected.bottom);
    }
}

// Builds a row image from absolute right edges, not widths: cell i runs from the previous right
// edge, or from left for the first cell, to rights[i]. Row(0, {1000, 4000}) is therefore a cell of
// 1000 and one of 3000. The list must be no longer than the image's cell array.
TTableRowImage Row(int32_t left, const std::vector<int32_t>& rights) {
    TTableRowImage image{};
    image.LeftOffset = left;
    image.CellCount = static_cast<int32_t>(rights.size());
    for (size_t i = 0; i < rights.size(); ++i) image.Cells[i].RightX = rights[i];
    return image;
}

// Reads back just the first CellCount edges, so that whatever the array holds past the row's last
// cell does not enter a comparison.
std::vector<int32_t> Rights(const TTableRowImage& image) {
    std::vector<int32_t> out;
    for (int i = 0; i < image.CellCount; ++i) out.push_back(image.Cells[i].RightX);
    return out;
}

// The result is the cell that ends at the boundary and the cell that starts there, with -1 for a
// side that has none. An edge still matches 3 twips away and no longer at 4: 2003 finds the edge
// at 2000, 2004 finds nothing. Both ends of the row count as boundaries, with one cell each.
TEST(ObjectDragRules, BorderCellsAreFoundWithinTheDeadBand) {
    const TTableRowImage row = Row(0, {2000, 4000, 6000});
    struct TCase {
        int32_t boundary;
        int left, right;
    };
    const TCase cases[] = {{0, -1, 0},    {2, -1, 0},    {2000, 0, 1}, {2003, 0, 1},
                           {2004, -1, -1}, {4000, 1, 2}, {6000, 2, -1}, {5000, -1, -1}};
    for (const TCase& c : cases) {
        const auto [l, r] = FindBorderCells(row, c.boundary);
        EXPECT_EQ(l, c.left) << c.boundary;
        EXPECT_EQ(r, c.right) << c.boundary;
    }
}

TEST(ObjectDragRules, ColumnModesMoveScaleOrShiftTheCells) {
    struct TCase {
        const char* name;
        uint8_t mode;
        int32_t boundary, delta;
        std::vector<int32_t> rights;
        int32_t left;
    };
    // Under scaling the two sides share the move in proportion to their cells. For 4000 moved by
    // 400 the left side grows from 4000 to 4400, so 2000 becomes 2200; the right side shrinks from
    // 4000 to 3600, so each cell of 2000 becomes 1800 and the edges fall at 4400 + 1800 = 6200 and
    // 8000.
    const TCase cases[] = {
        {"plain: only the boundary", cdmPlain, 2000, 500, {2500, 4000, 6000, 8000}, 0},
        {"plain: the row's left edge", cdmPlain, 0, 300, {2000, 4000, 6000, 8000}, 300},
        {"shift: later boundaries follow", cdmShift, 4000, -500, {2000, 3500, 5500, 7500}, 0},
        // The cells on both sides are scaled and the row keeps its ends.
        {"scale right", cdmScale, 4000, 400, {2200, 4400, 6200, 8000}, 0},
        {"scale left", cdmScale, 4000, -400, {1800, 3600, 5800, 8000}, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The drag edits the row in place, so every case needs its own copy; the edges of the
        // previous case would shift the boundary that the next one looks for.
        TTableRowImage row = Row(0, {2000, 4000, 6000, 8000});
        ApplyColumnEdgeDrag(c.mode, c.boundary, c.delta, row, nullptr);
        EXPECT_EQ(Rights(row), c.rights);
        EXPECT_EQ(row.LeftOffset, c.left);
    }
    // Mode 3: on the right only the selected cell is scaled (the last keeps its width); on the left, where nothing
    // is selected, every cell is.
    TTableRowImage row = Row(0, {2000, 4000, 6000, 8000});
    // The left side grows from 4000 to 4200, so the edge at 2000 goes to 2100. On the right the
    // selected cell alone takes the loss, from 2000 to 1800, and therefore still ends at 6000.
    const TColumnRanges selected{{4000, 6000}};
    ApplyColumnEdgeDrag(cdmSelected, 4000, 200, row, &selected);
    EXPECT_EQ(Rights(row), (std::vector<int32_t>{2100, 4200, 6000, 8000}));
}

// A scaled cell of width w on a shrinking side of total S ends up w * (S - delta) / S wide.
// Holding that at 180 or more for the narrowest cell gives the room S - S * 180 / w. The limit
// keeps the sign of the delta, and the sign tells which side shrinks.
TEST(ObjectDragRules, AScaledDragStopsWhereTheNarrowestShrinkingCellReachesTheMinimum) {
    const TTableRowImage row = Row(0, {1000, 4000, 4400, 8000});  // right of 4000: 400 and 3600 wide
    // Shrinking side right: S = 4000, narrowest 400: room = 4000 - 4000 * 180 / 400 = 2200.
    EXPECT_EQ(LimitScaledDelta(row, 4000, 3000, nullptr), 2200);
    // A delta within the room passes through unchanged; the limit is a cap and not a rescaling.
    EXPECT_EQ(LimitScaledDelta(row, 4000, 100, nullptr), 100);
    // Shrinking side left: 1000 and 3000, narrowest 1000: room = 4000 - 720 = 3280.
    EXPECT_EQ(LimitScaledDelta(row, 4000, -3500, nullptr), -3280);
    // Applied, the narrowest cell stays at the minimum.
    TTableRowImage scaled = row;
    // This joins the two rules. With the delta held to 2200 the right side is 4000 - 2200 = 1800
    // wide, so the cell of 400 becomes 400 * 1800 / 4000 = 180, exactly the minimum, and the row's
    // end stays at 8000.
    ApplyColumnEdgeDrag(cdmScale, 4000, LimitScaledDelta(row, 4000, 3000, nullptr), scaled, nullptr);
    EXPECT_EQ(scaled.Cells[2].RightX - scaled.Cells[1].RightX, kCellMinimum);
    EXPECT_EQ(scaled.Cells[3].RightX, 8000);
}

// One signed number carries both the kind and the size of a row height: 0 is automatic, a positive
// value is at least that much, a negative one exactly that much. A drag keeps the kind, which is
// why an exact 400 dragged to 300 gives -300. An automatic row is the exception, turning into at
// least when it is dragged down.
TEST(ObjectDragRules, DraggedRowHeights) {
    struct TCase {
        const char* name;
        int32_t old, h;
        bool allMerged, down;
        int32_t expected;
    };
    const TCase cases[] = {
        {"automatic dragged up stays automatic", 0, 200, false, false, 0},
        {"automatic dragged down becomes at least", 0, 600, false, true, 600},
        {"at least stays at least", 400, 800, false, true, 800},
        {"exact stays exact", -400, 300, false, false, -300},
        {"an all-merged row keeps the minimum", 500, 60, true, false, kCellMinimum},
        {"a row with a plain cell may go lower", 500, 60, false, false, 60},
    };
    for (const TCase& c : cases) EXPECT_EQ(DraggedRowHeight(c.old, c.h, c.allMerged, c.down), c.expected) << c.name;
}

TEST(ObjectDragRules, MergeSpanRunsFromTheStartThroughTheLastContinuation) {
    // Only column 1 is merged, from row 1 through row 3; column 0 stays plain and serves as the
    // counter-example.
    std::vector<TTableRowImage> table(4, Row(0, {2000, 4000}));
    table[1].Cells[1].MergeFirst = 1;
    table[2].Cells[1].Merged = 1;
    table[3].Cells[1].Merged = 1;
    // The pair holds the first and last row of the span. Asked from a continuation in row 2, the
    // search must go back up to the start in row 1 as well as down to row 3. An unmerged cell
    // answers with its own row twice.
    EXPECT_EQ(MergeSpan(table, 2, 1), (std::pair<int, int>{1, 3}));
    EXPECT_EQ(MergeSpan(table, 1, 1), (std::pair<int, int>{1, 3}));
    EXPECT_EQ(MergeSpan(table, 1, 0), (std::pair<int, int>{1, 1}));
    EXPECT_TRUE(IsContinuationCell(table[2], 1));
    EXPECT_FALSE(IsContinuationCell(table[1], 1));
    // The starting cell counts as vertically merged although it is no continuation; code that
    // needs one of the two meanings must choose the matching function.
    EXPECT_TRUE(IsVerticallyMerged(table[1], 1));
}

// The three numbers are distances from the shape to the column's left side, centre and right side,
// and the answer is 1, 2 or 3 in that order. A later place wins only when it is strictly nearer,
// so equal distances go to the earlier one: 300, 40, 40 gives the centre.
TEST(ObjectDragRules, AShapeDroppedInAColumnTakesTheNearestSideOrTheCentre) {
    struct TCase {
        const char* name;
        int32_t left, centre, right;
        uint8_t expected;
    };
    const TCase cases[] = {
        {"near the left edge", 5, 200, 400, 1},
        {"near the centre", 180, 10, 190, 2},
        {"near the right edge", 400, 200, 5, 3},
        {"left and centre equal, right not nearer: left", 50, 50, 50, 1},
        {"centre and right equal: centre", 300, 40, 40, 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ColumnAlignment(c.left, c.centre, c.right), c.expected);
    }
}

// The arguments are the wanted length, the length before the drag and whether this side is being
// dragged. A negative length arises when the pointer crosses the opposite edge, and it is held at
// the minimum instead of flipping the shape. An unmoved side ignores the wanted length altogether.
TEST(ObjectDragRules, AResizedShapeSideNeverGoesUnderTheMinimumAndAnUnmovedSideStays) {
    EXPECT_EQ(ResizedShapeSide(2000, 1440, true), 2000);
    EXPECT_EQ(ResizedShapeSide(10, 1440, true), kMinShapeSize);
    EXPECT_EQ(ResizedShapeSide(-300, 1440, true), kMinShapeSize);
    EXPECT_EQ(ResizedShapeSide(2000, 1440, false), 1440);
}

// A page with margins, a text column with side insets and a box inside it; where the page lies in the document
// does not count.
TEST(ObjectDragRules, SnapEdgesAreEveryBoxsOuterAndInnerEdgesAsTheyAreAndLessTheSize) {
    TPage page(nullptr);
    // The page starts at 20000 down the document, yet no expected value contains that offset. Snap
    // positions are relative to the page, whose own edges are therefore 0 and 35840 - 20000 =
    // 15840.
    page.Bounds = TRect{0, 20000, 12240, 35840};
    page.Insets = TRect{0, 1440, 0, 1440};
    auto* column = new TBox(&page);
    column->Bounds = TRect{0, 1440, 12240, 14400};
    column->Insets = TRect{1800, 0, 1800, 0};
    page.Add(column);
    auto* inner = new TBox(column);
    // Bounds are relative to the parent box, so this box lies at 1440 + 720 = 2160 down the page
    // and ends at 1440 + 1720 = 3160. The collector has to add up the offsets on its way into the
    // tree.
    inner->Bounds = TRect{1800, 720, 4000, 1720};
    column->Add(inner);
    struct TCase {
        const char* name;
        bool vertical;
        int32_t size;
        std::vector<int32_t> expected;
    };
    // Each edge is followed by the same edge less the shape's size, the position at which the
    // shape's far side touches it. Repeats are dropped and the order of discovery is part of the
    // check. With size 1800 the inset edge 1800 would give 0, which is already there, and 12240 -
    // 1800 = 10440 is the column's right inset, so that value appears once too.
    const TCase cases[] = {
        {"across: the page, the column's margins, the inner box",
         false,
         1000,
         {0, -1000, 12240, 11240, 1800, 800, 10440, 9440, 4000, 3000}},
        {"down: the page and its margins, the column adds none of its own, the inner box",
         true,
         500,
         {0, -500, 15840, 15340, 1440, 940, 14400, 13900, 2160, 1660, 3160, 2660}},
        {"a shape as wide as an inset: each position once", false, 1800, {0, -1800, 12240, 10440, 1800, 8640, 4000, 2200}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CollectSnapEdges(page, c.size, c.vertical), c.expected);
    }
}

TEST(ObjectDragRules, AWrapVertexIsMovedInsertedOrDeleted) {
    const std::vector<TPoint32> square(std::begin(kDefaultWrapPolygon), std::end(kDefaultWrapPolygon));
    const TPoint32 p{100, 200};
    auto same = [](const std::vector<TPoint32>& a, const std::vector<TPoint32>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
        return true;
    };
    struct TCase {
        const char* name;
        int32_t vertex;
        TPoint32 point;
        std::vector<TPoint32> expected;
    };
    // The vertex number also says what to do. Zero or more replaces that vertex, while -n inserts
    // the new point at index n, so -1 puts it between vertices 0 and 1. An insert position past
    // the end appends, a vertex past the end leaves the polygon alone, and coordinates are clamped
    // to the wrap limit in both directions.
    const TCase cases[] = {
        {"vertex 1 moved", 1, p, {square[0], p, square[2], square[3]}},
        {"edge 1 pressed: the new vertex follows vertex 0", -1, p, {square[0], p, square[1], square[2], square[3]}},
        {"past the last edge: appended", -9, p, {square[0], square[1], square[2], square[3], p}},
        {"far outside: held at the limit", 0, TPoint32{50 * kWrapUnits, -50 * kWrapUnits},
         {{kWrapCoordLimit, -kWrapCoordLimit}, square[1], square[2], square[3]}},
        {"no such vertex: unchanged", 7, p, square},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(same(DragWrapVertex(square, c.vertex, c.point), c.expected));
    }
    std::vector<TPoint32> polygon = square;
    // The flag tells whether the polygon is the shape's own. The default square may lose a corner
    // and go from four points to three, but an own polygon of three refuses, since two points
    // enclose no area.
    EXPECT_TRUE(DeleteWrapVertex(polygon, false, 0)) << "the default square gives up a corner";
    EXPECT_TRUE(same(polygon, {square[1], square[2], square[3]}));
    EXPECT_FALSE(DeleteWrapVertex(polygon, true, 0)) << "an own polygon keeps three";
    EXPECT_EQ(polygon.size(), 3u);
    // The previous deletion left three points, so the square is restored to give the own polygon a
    // fourth vertex it can lose.
    polygon = square;
    EXPECT_TRUE(DeleteWrapVertex(polygon, true, 3));
    EXPECT_FALSE(DeleteWrapVertex(polygon, true, -1));
    EXPECT_FALSE(DeleteWrapVertex(polygon, false, 5));
}

TEST(ObjectDragRules, AutoScrollStepIsFiveNinthsOfTheDistanceRounded) {
    // The result is the distance times 5 / 9, rounded to the nearest whole number: 1 gives 0.56
    // and so 1, 2 gives 1.11 and so 1, 10 gives 5.56 and so 6, 100 gives 55.6 and so 56.
    const int32_t cases[][2] = {{0, 0}, {1, 1}, {2, 1}, {9, 5}, {10, 6}, {18, 10}, {100, 56}};
    for (const auto& c : cases) EXPECT_EQ(AutoScrollStep(c[0]), c[1]) << c[0];
}

// ---- in a real window

std::vector<std::string> gStatus;

// On the boundary left of cell k (between cells k - 1 and k): the right edge of the one or the left edge of the
// other, whichever the hit test answers there.
bool OnBoundary(const TDocHitTestRec& r, int k) {
    // A place where a table grip is also reported is refused, so that the press begins a drag of
    // the edge itself. With k equal to the number of cells, only the first arm can match, which is
    // how the row's outer right edge is found.
    if (!r.EdgeCell || r.Grip.Kind != tgkNone) return false;
    return (r.CellEdge == cehRight && r.EdgeCell->CellIndex == k - 1) ||
           (r.CellEdge == cehLeft && r.EdgeCell->CellIndex == k);
}

// Drives the real window through its message queue and checks the document afterwards. The helpers
// fall into three groups: building a document and showing it, finding window points by hit test or
// by converting page positions, and sending mouse messages with a matching key state and cursor
// position.
class ObjectDragsTest : public docwindowtest::DocWindowFixture {
protected:
    void SetUp() override {
        DocWindowFixture::SetUp();
        TDocWindowServices window;
        // Status texts are collected in a global so that the lambda needs no link to the fixture.
        // The list outlives a test and must therefore be emptied here.
        window.showStatusMessage = [](const std::string& text) { gStatus.push_back(text); };
        Install<TDocWindowServices>(window);
        gStatus.clear();
    }
    void TearDown() override {
        // The key state belongs to the thread and would carry a held button or modifier into the
        // next test.
        SetKeys(0);
        // The anchor field is detached from its shape while the document that holds them is still
        // there; the base class takes the rest down afterwards.
        if (anchored_.Anchor) LinkAnchorField(anchored_.Anchor, nullptr);
        // A failed ASSERT can leave a test in the middle of a drag with the mouse captured. The
        // capture is given up before the base class runs, and the checks in front cover tests that
        // got no further than a document without a window.
        if (doc_ && FormOf(*doc_) && Form().HandleAllocated() && GetCapture() == Form().Handle()) ReleaseCapture();
        DocWindowFixture::TearDown();
    }
    // Writes the thread's key table, which is what GetKeyState reads; the high bit 0x80 means
    // held. The present table is read first so that other keys keep their state. Shift and Ctrl
    // are set both as the general key and as the left one, and Alt is released each time.
    static void SetKeys(UINT keys) {
        BYTE state[256];
        GetKeyboardState(state);
        state[VK_LBUTTON] = (keys & MK_LBUTTON) ? 0x80 : 0;
        state[VK_SHIFT] = state[VK_LSHIFT] = (keys & MK_SHIFT) ? 0x80 : 0;
        state[VK_CONTROL] = state[VK_LCONTROL] = (keys & MK_CONTROL) ? 0x80 : 0;
        state[VK_MENU] = state[VK_LMENU] = 0;
        SetKeyboardState(state);
    }
    void Mouse(UINT msg, POINT p, UINT keys = 0) {
        POINT screen = p;
        ClientToScreen(Form().Handle(), &screen);
        UINT buttons = keys;
        // Press and move report the left button as held, in the message and in the key table
        // alike. A release passes just the modifiers, so code that asks for the button while
        // handling it sees it up.
        if (msg == WM_LBUTTONDOWN || msg == WM_MOUSEMOVE) buttons |= MK_LBUTTON;
        // Cursor and keys have to be in place before the message is handled, because a handler may
        // ask Windows for them instead of using the message's parameters. Posting and then pumping
        // sends the message through the queue, and the helper returns when the queue has been
        // worked through.
        SetCursorPos(screen.x, screen.y);
        SetKeys(buttons);
        PostMessageA(Form().Handle(), msg, buttons, MAKELPARAM(p.x, p.y));
        Pump();
    }
    void Drag(POINT from, POINT to, UINT keys = 0) {
        Mouse(WM_LBUTTONDOWN, from, keys);
        // The stop halfway gives the drag two moves, so that a mark has to be taken away at one
        // place and drawn at the next, not just drawn once.
        Mouse(WM_MOUSEMOVE, POINT{(from.x + to.x) / 2, (from.y + to.y) / 2}, keys);
        Mouse(WM_MOUSEMOVE, to, keys);
        Mouse(WM_LBUTTONUP, to, keys);
    }
    // The first window point of the rectangle (scanned row by row) that the hit test answers as wanted.
    bool Find(RECT area, const std::function<bool(const TDocHitTestRec&)>& wanted, POINT& found) {
        for (int32_t y = area.top; y < area.bottom; ++y)
            for (int32_t x = area.left; x < area.right; ++x) {
                // A new record for every point keeps an answer from the neighbouring pixel out of
                // this one. When nothing matches, found keeps its old value, so callers must check
                // the result before using the point.
                TDocHitTestRec r;
                Form().HitTest(x, y, r, 0);
                if (wanted(r)) {
                    found = POINT{x, y};
                    return true;
                }
            }
        return false;
    }
    RECT Client() {
        RECT r{};
        GetClientRect(Form().Handle(), &r);
        return r;
    }
    // A table of two rows of three cells 2000 twips wide, half an inch in, after a paragraph.
    TDocForm& TwoRows() {
        New();
        Add("Before{2}");
        // With a left offset of 720 and cells of 2000 the right edges are 2720, 4720 and 6720; the
        // tests use these numbers directly, so changing the widths here means changing them there.
        AddRow({"a0", "b0", "c0"}, 2000, 720);
        AddRow({"a1", "b1", "c1"}, 2000, 720);
        Add("After{2}");
        // Cached table data and the layout of all paragraphs are dropped before the window is
        // shown, so that it lays out the rows as they have just been added.
        doc_->ClearTableCache();
        doc_->InvalidateAllPars();
        return Show();
    }
    TTableRow* RowAt(int i) { return static_cast<TTableRow*>(doc_->TableRows[i]); }
    std::vector<int32_t> RowRights(int i) {
        std::vector<int32_t> out;
        for (int c = 0; c < RowAt(i)->GetCellCount(); ++c) out.push_back(RowAt(i)->Cells[c].RightX);
        return out;
    }
    int32_t Undo() { return doc_->UndoHistory().Count(); }
    bool Captured() { return GetCapture() == Form().Handle(); }
    COLORREF Pixel(POINT p) {
        // Reads from the window's own device context, so it sees what is really on the screen,
        // inverted marks included. GetPixel answers CLR_INVALID for a point outside the visible
        // area, so callers need points inside the view.
        HDC dc = GetDC(Form().Handle());
        const COLORREF c = GetPixel(dc, p.x, p.y);
        ReleaseDC(Form().Handle(), dc);
        return c;
    }
    // A floating picture an inch square, two inches in, beside the first of eight paragraphs, selected.
    TShape* FloatingPicture() {
        New();
        anchored_ = NewAnchoredShape(lkSquare, TRect{2880, 0, 4320, 1440});
        // The natural size equals the frame of 1440 x 1440 twips.
        anchored_.Shape->Props->NaturalWidth = anchored_.Shape->Props->NaturalHeight = 1440;
        Add(anchored_.Notation + "The paragraph the picture is anchored in");
        for (int i = 1; i < 8; ++i) Add("Paragraph " + std::to_string(i) + " of the text that follows the picture");
        Show();
        // The shape is selected after the window exists and then repainted, since the tests that
        // follow look for its handles and its anchor mark by hit test.
        doc_->SelectedShapes.Add(anchored_.Shape);
        RepaintDoc(*doc_);
        Pump();
        return anchored_.Shape;
    }
    // The window point of a point (twips) on the shape's page.
    POINT OnPage(const TShape& shape, int32_t x, int32_t y) {
        const TPage* page = PageOfShape(*doc_, shape);
        // ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // here and the early return keeps the null page from being used.
        EXPECT_NE(page, nullptr);
        if (!page) return POINT{};
        // Two steps lead to the window: page twips become pixels and are added to the page's place
        // in the view, then DocToClient changes the pair in place to client coordinates. Points
        // computed before a scroll or a new layout are out of date afterwards.
        int32_t wx = page->ViewBounds.left + doc_->TwipsToPixelsX(x);
        int32_t wy = page->ViewBounds.top + doc_->TwipsToPixelsY(y);
        Form().DocToClient(wx, wy);
        return POINT{wx, wy};
    }
    POINT Centre(const TShape& shape) {
        return OnPage(shape, (shape.Rect.left + shape.Rect.right) / 2, (shape.Rect.top + shape.Rect.bottom) / 2);
    }
    // The shape laid out again after an edit.
    void Relayout() {
        // Posted work is handled first and pagination is then carried to the end. Call this before
        // reading a shape's Rect after a drag or an undo, since the rectangle comes from the
        // layout and not from the edit itself.
        Pump();
        doc_->PaginateToEnd();
    }
    // Inside the TEST_F bodies this member hides the free function Row that builds a table row
    // image; a test that needs the latter here must qualify the name.
    std::vector<COLORREF> Row(POINT from, int count) {
        std::vector<COLORREF> out;
        for (int i = 0; i < count; ++i) out.push_back(Pixel(POINT{from.x + i, from.y}));
        return out;
    }
    // Kept in the fixture and not in the test, so that TearDown can detach the anchor even when an
    // ASSERT has left the test early.
    TAnchoredShape anchored_{};
    TOptionsScope options_;
};

TEST_F(ObjectDragsTest, APictureResizedByAHandleIsOneStepWithinItsLimits) {
    New();
    auto* shape = new TShape(doc_);
    doc_->AddShape(shape);
    shape->Props->NaturalWidth = 1440;
    shape->Props->NaturalHeight = 720;
    // The picture's handle number goes into the paragraph notation, which places it as one
    // character after "ab". That is why the selection from position 2 to 3 covers exactly the
    // picture.
    Add("ab{obj:" + std::to_string(shape->Handle()) + "}cd{2}");
    TDocForm& form = Show();
    doc_->Selection->SetSingleRange(0, 2, 0, 3);
    RepaintDoc(*doc_);
    Pump();
    POINT right{}, bottom{};
    const RECT client = Client();
    ASSERT_TRUE(Find(client, [](const TDocHitTestRec& r) { return r.InlineHandle == 5; }, right));
    ASSERT_TRUE(Find(client, [](const TDocHitTestRec& r) { return r.InlineHandle == 7; }, bottom));
    // The expected scale follows from pixels: moving the right handle by px / 2 adds half of the
    // full width. The tolerance of 2 % takes up the rounding to whole pixels.
    const int32_t px = doc_->TwipsToPixelsX(1440);  // 100 % of the width in pixels

    // The right handle dragged out by half the width: 150 % wide, the height kept.
    const int steps = Undo();
    Mouse(WM_LBUTTONDOWN, right);
    ASSERT_TRUE(form.Flags & dmfInlineResize);
    ASSERT_TRUE(form.PictureResizeState.FrameDrawn) << "the frame shows from the press";
    Mouse(WM_MOUSEMOVE, POINT{right.x + px / 2, right.y});
    ASSERT_FALSE(gStatus.empty());
    // rfind with start position 0 can match only at the very beginning, so a result of 0 means
    // that the text starts with this prefix.
    EXPECT_EQ(gStatus.back().rfind("Picture size: ", 0), 0u) << gStatus.back();
    EXPECT_NE(gStatus.back().find("% on height"), std::string::npos);
    Mouse(WM_LBUTTONUP, POINT{right.x + px / 2, right.y});
    EXPECT_FALSE(Captured());
    EXPECT_FALSE(form.PictureResizeState.FrameDrawn);
    int32_t h = 0, v = 0;
    shape->GetScale(h, v);
    EXPECT_NEAR(h, 150, 2);
    EXPECT_EQ(v, 100) << "a side handle keeps the other dimension";
    EXPECT_EQ(Undo(), steps + 1);
    EXPECT_EQ(gStatus.back(), "") << "the size text goes with the frame";
    doc_->Undo(true);
    shape->GetScale(h, v);
    EXPECT_EQ(h, 100);

    // Far up past the top: the least height, 5 %; far down: at most 1000 %.
    doc_->Selection->SetSingleRange(0, 2, 0, 3);
    RepaintDoc(*doc_);
    Pump();
    ASSERT_TRUE(Find(client, [](const TDocHitTestRec& r) { return r.InlineHandle == 7; }, bottom));
    // The target lies above the client area, which works because the window has captured the
    // mouse. Its negative coordinate survives MAKELPARAM as a signed 16-bit value.
    Drag(bottom, POINT{bottom.x, client.top - 400});
    shape->GetScale(h, v);
    EXPECT_EQ(h, 100);
    EXPECT_NEAR(v, 5, 1);

    // A press and release on the handle without moving records nothing.
    doc_->Undo(true);
    doc_->Selection->SetSingleRange(0, 2, 0, 3);
    RepaintDoc(*doc_);
    Pump();
    ASSERT_TRUE(Find(client, [](const TDocHitTestRec& r) { return r.InlineHandle == 5; }, right));
    // Counted after the undo, because that call itself changes the history; the number from the
    // beginning of the test is no longer the one to compare with.
    const int before = Undo();
    Mouse(WM_LBUTTONDOWN, right);
    Mouse(WM_LBUTTONUP, right);
    EXPECT_EQ(Undo(), before);
}

TEST_F(ObjectDragsTest, ACellEdgeDragMovesTheBoundaryShiftMovesLaterOnesCtrlKeepsTheRowEnds) {
    struct TCase {
        const char* name;
        UINT keys;
        int dx;
        std::function<void(const std::vector<int32_t>&, int32_t moved)> check;
    };
    // Each check gets the new right edges and the distance that the first boundary really moved.
    // The distance is measured and not computed from the 40 pixels, since snapping may shift the
    // end point.
    const TCase cases[] = {
        {"plain", 0, 40,
         [](const std::vector<int32_t>& r, int32_t moved) {
             EXPECT_GT(moved, 400);
             EXPECT_EQ(r[1], 4720) << "the next boundary stays";
             EXPECT_EQ(r[2], 6720);
         }},
        {"shift", MK_SHIFT, 40,
         [](const std::vector<int32_t>& r, int32_t moved) {
             EXPECT_EQ(r[1], 4720 + moved);
             EXPECT_EQ(r[2], 6720 + moved) << "the row's right end moves";
         }},
        {"ctrl", MK_CONTROL, 40,
         [](const std::vector<int32_t>& r, int32_t moved) {
             EXPECT_GT(moved, 0);
             EXPECT_EQ(r[2], 6720) << "the row keeps its width";
             // For a move of 600 the first edge goes to 3320 and the two cells right of it share
             // 6720 - 3320 = 3400, 1700 each, so this edge lands on 5020, half as far along as the
             // dragged one.
             EXPECT_GT(r[1], 4720) << "the cells right of the boundary are scaled";
         }},
        {"plain far left stops at the cell minimum", 0, -400,
         // The clamped point is snapped as any other (within the snap distance of 96 twips).
         [](const std::vector<int32_t>& r, int32_t) { EXPECT_NEAR(r[0], 720 + kCellMinimum, 96); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TDocForm& form = TwoRows();
        POINT edge{};
        ASSERT_TRUE(Find(Client(), [](const TDocHitTestRec& r) { return OnBoundary(r, 1); }, edge));
        const int steps = Undo();
        Mouse(WM_LBUTTONDOWN, edge, c.keys);
        ASSERT_TRUE(form.Flags & dmfTableDrag);
        // The press gathers every row that has an edge at the boundary, so one drag changes them
        // together. The comparison of rows 0 and 1 after the release relies on this.
        EXPECT_EQ(form.TableDragState.Rows.size(), 2u) << "both rows share the boundary";
        EXPECT_TRUE(form.TableDragState.LineDrawn);
        Mouse(WM_MOUSEMOVE, POINT{edge.x + c.dx / 2, edge.y}, c.keys);
        Mouse(WM_MOUSEMOVE, POINT{edge.x + c.dx, edge.y}, c.keys);
        Mouse(WM_LBUTTONUP, POINT{edge.x + c.dx, edge.y}, c.keys);
        EXPECT_FALSE(Captured());
        EXPECT_EQ(Undo(), steps + 1) << "one step";
        const std::vector<int32_t> r = RowRights(0);
        EXPECT_EQ(r, RowRights(1)) << "both rows changed alike";
        c.check(r, r[0] - 2720);
        doc_->Undo(true);
        EXPECT_EQ(RowRights(0), (std::vector<int32_t>{2720, 4720, 6720}));
    }
}

// The widest row there is: 63 cells of 140 twips, each already narrower than the 180 twips a drag leaves a cell.
// No drag may make a cell narrower or reorder the boundaries; with no room on either side a plain or Ctrl drag
// changes nothing and records no step, Shift carries every later boundary along, and the row's last boundary
// moves out with the cells left of it scaled under Ctrl.
TEST_F(ObjectDragsTest, InARowOf63NarrowCellsNoDragNarrowsACell) {
    constexpr int kCells = 63;
    // The row ends at 360 + 63 * 140 = 9180 twips.
    constexpr int32_t kWidth = 140, kLeft = 360;
    struct TCase {
        const char* name;
        int boundary;  // between cells boundary - 1 and boundary
        UINT keys;
        int dx;
        bool changes;
    };
    const TCase cases[] = {
        {"plain inside: no room on either side", 32, 0, 30, false},
        {"ctrl inside: no cell may shrink", 32, MK_CONTROL, 30, false},
        {"shift inside: the later boundaries move along", 32, MK_SHIFT, 30, true},
        {"plain at the row's end", kCells, 0, 30, true},
        {"ctrl at the row's end, outwards: the cells left of it scaled", kCells, MK_CONTROL, 30, true},
        {"ctrl at the row's end, inwards: no cell may shrink", kCells, MK_CONTROL, -30, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        New();
        Add("Before{2}");
        AddRow(std::vector<std::string>(kCells, "x"), kWidth, kLeft);
        Add("After{2}");
        doc_->ClearTableCache();
        doc_->InvalidateAllPars();
        TDocForm& form = Show();
        const std::vector<int32_t> before = RowRights(0);
        ASSERT_EQ(before.size(), static_cast<size_t>(kCells));
        POINT edge{};
        const int k = c.boundary;
        ASSERT_TRUE(Find(Client(), [k](const TDocHitTestRec& r) { return OnBoundary(r, k); }, edge));
        const int steps = Undo();
        Mouse(WM_LBUTTONDOWN, edge, c.keys);
        ASSERT_TRUE(form.Flags & dmfTableDrag);
        Mouse(WM_MOUSEMOVE, POINT{edge.x + c.dx / 2, edge.y}, c.keys);
        Mouse(WM_MOUSEMOVE, POINT{edge.x + c.dx, edge.y}, c.keys);
        Mouse(WM_LBUTTONUP, POINT{edge.x + c.dx, edge.y}, c.keys);
        EXPECT_FALSE(Captured());
        EXPECT_FALSE(form.TableDragState.LineDrawn);
        const std::vector<int32_t> after = RowRights(0);
        ASSERT_EQ(after.size(), static_cast<size_t>(kCells));
        EXPECT_EQ(RowAt(0)->LeftOffset, kLeft);
        for (int j = 0; j < kCells; ++j) {
            // The first cell is measured from the row's left edge, the others from the neighbour's
            // right edge. Boundaries that changed places would give a negative width, so this one
            // check covers narrowing and reordering alike.
            const int32_t width = after[j] - (j == 0 ? kLeft : after[j - 1]);
            EXPECT_GE(width, kWidth) << "cell " << j;
        }
        if (!c.changes) {
            EXPECT_EQ(after, before);
            EXPECT_EQ(Undo(), steps) << "a drag that changes nothing records nothing";
            // No step was recorded, so the undo below would take back something other than this
            // drag.
            continue;
        }
        EXPECT_EQ(Undo(), steps + 1);
        // Boundary k is the right edge of cell k - 1, hence the index. The distance is read from
        // the document, so the later checks hold wherever the snap put the boundary.
        const int32_t moved = after[k - 1] - before[k - 1];
        EXPECT_GT(moved, 0);
        if (c.keys & MK_SHIFT) {
            for (int j = k; j < kCells; ++j) EXPECT_EQ(after[j], before[j] + moved) << "cell " << j;
        } else if (c.keys & MK_CONTROL) {
            // Edge k - 2 is the next boundary to the left. It moves along when the cells are
            // scaled and stays under a plain drag, which tells the two modes apart.
            EXPECT_GT(after[k - 2], before[k - 2]) << "the cells left of the boundary grew with it";
        } else {
            for (int j = 0; j < k - 1; ++j) EXPECT_EQ(after[j], before[j]) << "cell " << j;
        }
        doc_->Undo(true);
        EXPECT_EQ(RowRights(0), before);
    }
}

TEST_F(ObjectDragsTest, BelowTheSnapNothingChangesAndCancelModeLeavesNoMark) {
    TDocForm& form = TwoRows();
    POINT edge{};
    ASSERT_TRUE(Find(Client(), [](const TDocHitTestRec& r) { return OnBoundary(r, 2); }, edge));
    const int steps = Undo();
    // One pixel snaps back onto the boundary: no step.
    Drag(edge, POINT{edge.x + 1, edge.y});
    EXPECT_EQ(Undo(), steps);
    EXPECT_EQ(RowRights(0), (std::vector<int32_t>{2720, 4720, 6720}));

    // The dotted line inverts pixels on the column while the drag runs; a cancel takes them away and changes
    // nothing.
    Mouse(WM_LBUTTONDOWN, edge);
    const POINT away{edge.x + 60, edge.y};
    Mouse(WM_MOUSEMOVE, away);
    ASSERT_TRUE(form.TableDragState.LineDrawn);
    // CurrentX is a document coordinate, so it must be converted before a pixel is read. Only x is
    // used from the result; y comes from the top of the view, because the line runs down the view.
    int32_t lineX = form.TableDragState.CurrentX, lineY = 0;
    form.DocToClient(lineX, lineY);
    const POINT dot{lineX, form.ViewRect.top + 2 * 8};  // a dotted pixel of the line
    // The line is drawn by inversion, so flipping all 24 colour bits of the pixel gives the colour
    // beneath it. That makes it possible to check the clean-up without a picture from before the
    // drag.
    const COLORREF during = Pixel(dot);
    PostMessageA(form.Handle(), WM_CANCELMODE, 0, 0);
    Pump();
    EXPECT_FALSE(form.TableDragState.LineDrawn);
    EXPECT_EQ(Pixel(dot), during ^ 0xFFFFFF) << "the line's pixel is back";
    EXPECT_FALSE(Captured());
    // The button still comes up after the cancel. This late release must find no drag in progress,
    // or it would move the boundary after all.
    Mouse(WM_LBUTTONUP, away);
    EXPECT_EQ(Undo(), steps);
    EXPECT_EQ(RowRights(0), (std::vector<int32_t>{2720, 4720, 6720}));
}

TEST_F(ObjectDragsTest, DrawingAMarkTwiceLeavesTheScreenAsItWas) {
    TDocForm& form = TwoRows();
    POINT edge{};
    ASSERT_TRUE(Find(Client(), [](const TDocHitTestRec& r) { return OnBoundary(r, 1); }, edge));
    Mouse(WM_LBUTTONDOWN, edge);
    int32_t x = form.TableDragState.CurrentX, y = 0;
    form.DocToClient(x, y);
    const POINT dot{x, form.ViewRect.top + 8};
    const COLORREF shown = Pixel(dot);
    const uint8_t drawn = form.TableDragState.LineDrawn;
    // One call toggles the line: the first takes away the mark from the press, the second draws it
    // again. Calls must therefore come in pairs wherever the screen underneath changes while a
    // drag is running, and LineDrawn must agree with the screen after the pair.
    form.XorBorderLine();
    EXPECT_EQ(Pixel(dot), shown ^ 0xFFFFFF);
    form.XorBorderLine();
    EXPECT_EQ(Pixel(dot), shown);
    EXPECT_EQ(form.TableDragState.LineDrawn, drawn);
    // Ends the drag that the press began, so the test does not finish with the mouse captured.
    PostMessageA(form.Handle(), WM_CANCELMODE, 0, 0);
    Pump();
}

TEST_F(ObjectDragsTest, ABottomEdgeDraggedDownSetsAnAtLeastHeightUpKeepsItAutomatic) {
    TDocForm& form = TwoRows();
    POINT edge{};
    ASSERT_TRUE(Find(Client(), [](const TDocHitTestRec& r) {
        return r.CellEdge == cehBottom && r.EdgeCell && r.EdgeCell->CellIndex == 1 && r.Grip.Kind == tgkNone &&
               r.EdgeCell->Row == r.EdgeCell->Row;
    }, edge));
    // Find returns just the point, so the hit test is asked once more for the row whose edge lies
    // there. The height checks follow that row, whichever of the two it is.
    TDocHitTestRec hit;
    form.HitTest(edge.x, edge.y, hit, 0);
    TTableRow* row = hit.EdgeCell->Row;
    ASSERT_EQ(row->Height, 0);
    const int steps = Undo();
    Drag(edge, POINT{edge.x, edge.y - 6});
    EXPECT_EQ(row->Height, 0) << "dragged up: still automatic";
    // The same point serves again because the upward drag left the height automatic and the row
    // where it was. The count of one step after both drags shows that the first recorded nothing.
    Drag(edge, POINT{edge.x, edge.y + 30});
    EXPECT_GT(row->Height, 0) << "dragged down: at least";
    EXPECT_EQ(Undo(), steps + 1);
    EXPECT_EQ(RowRights(0), (std::vector<int32_t>{2720, 4720, 6720})) << "the columns stay";
}

TEST_F(ObjectDragsTest, TheMoveHandleMovesEveryRowLeftAlignedTheSizeHandleScalesTheColumns) {
    TDocForm& form = TwoRows();
    // Gives the first row another alignment than the left one, so that the reset checked after the
    // move is a real change.
    RowAt(0)->Alignment = 1;
    auto hover = [&](const std::function<bool(const TDocHitTestRec&)>& wanted, POINT& found) {
        // The handles show for the hovered table.
        POINT inCell{};
        EXPECT_TRUE(Find(Client(), [](const TDocHitTestRec& r) { return r.Cell != nullptr; }, inCell));
        SetKeys(0);
        // Posted directly and not through Mouse, which would report the left button as held and
        // turn the hover into a drag.
        PostMessageA(form.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(inCell.x, inCell.y));
        Pump();
        return Find(Client(), wanted, found);
    };
    POINT move{};
    ASSERT_TRUE(hover([](const TDocHitTestRec& r) { return r.OnTableMoveHandle != 0; }, move));
    const int steps = Undo();
    Mouse(WM_LBUTTONDOWN, move);
    ASSERT_TRUE(form.Flags & dmfTableDrag);
    EXPECT_EQ(form.TableDragState.Kind, tdkMove);
    Mouse(WM_MOUSEMOVE, POINT{move.x + 25, move.y});
    Mouse(WM_MOUSEMOVE, POINT{move.x + 50, move.y});
    EXPECT_GT(form.TableDragState.CurrentX, form.TableDragState.StartX)
        << form.TableDragState.MinX << ".." << form.TableDragState.MaxX;
    Mouse(WM_LBUTTONUP, POINT{move.x + 50, move.y});
    ASSERT_EQ(Undo(), steps + 1);
    const int32_t shifted = RowAt(0)->LeftOffset - 720;
    EXPECT_GT(shifted, 500);
    EXPECT_EQ(RowAt(1)->LeftOffset, RowAt(0)->LeftOffset);
    // Right edges are absolute and not widths, so a moved row must shift each of them by the same
    // amount as its left offset. Otherwise the first cell would change its width.
    EXPECT_EQ(RowRights(0), (std::vector<int32_t>{2720 + shifted, 4720 + shifted, 6720 + shifted}));
    EXPECT_EQ(RowAt(0)->Alignment, 0) << "a moved table's rows align left";
    doc_->Undo(true);
    EXPECT_EQ(RowAt(0)->LeftOffset, 720);

    POINT size{};
    // Hovers again after the undo, because the handle has to be found at the table's restored
    // place.
    ASSERT_TRUE(hover([](const TDocHitTestRec& r) { return r.OnTableSizeHandle != 0; }, size));
    Drag(size, POINT{size.x - 60, size.y});
    const std::vector<int32_t> r = RowRights(0);
    EXPECT_LT(r[2], 6720) << "narrower";
    EXPECT_EQ(RowAt(0)->LeftOffset, 720) << "the left edge stays";
    // Both columns began at 2000, so equal widths after the drag show even scaling. The 4 twips
    // allow for the rounding of single edges.
    EXPECT_NEAR(r[1] - r[0], r[0] - 720, 4) << "the columns keep their proportions";
    EXPECT_EQ(RowAt(0)->Height, 0) << "a width-only drag leaves the heights alone";
}

// ---- floating pictures

TEST_F(ObjectDragsTest, ADraggedFloatingPictureMovesAsOneStepAnchoredToTheParagraphAboveItsNewTop) {
    TShape* shape = FloatingPicture();
    TDocForm& form = Form();
    const TRect start = shape->Rect;
    const int32_t startPar = ShapeAnchorParIndex(shape);
    const POINT grab = Centre(*shape);
    TDocHitTestRec hit;
    form.HitTest(grab.x, grab.y, hit, 0);
    ASSERT_EQ(hit.Shape, shape);
    // Handle 0 means that the pointer is on the picture's body. On a sizing handle the same press
    // would begin a resize instead of a move.
    ASSERT_EQ(hit.ShapeHandle, 0);
    const int steps = Undo();
    const POINT drop{grab.x + doc_->TwipsToPixelsX(1440), grab.y + doc_->TwipsToPixelsY(2880)};
    Mouse(WM_LBUTTONDOWN, grab);
    ASSERT_TRUE(form.Flags & dmfShapeMove);
    Mouse(WM_MOUSEMOVE, POINT{(grab.x + drop.x) / 2, (grab.y + drop.y) / 2});
    EXPECT_TRUE(form.ShapeDragState.OutlineDrawn) << "the outline follows the pointer";
    Mouse(WM_MOUSEMOVE, drop);
    Mouse(WM_LBUTTONUP, drop);
    EXPECT_FALSE(Captured());
    EXPECT_FALSE(form.ShapeDragState.OutlineDrawn);
    EXPECT_EQ(doc_->ShapeDrag.State, 0u);
    EXPECT_EQ(Undo(), steps + 1) << "one step";
    Relayout();
    // Snapped to the grid of the measurement unit: within its half step.
    EXPECT_NEAR(shape->Rect.left, start.left + 1440, 100);
    EXPECT_NEAR(shape->Rect.top, start.top + 2880, 100);
    EXPECT_EQ(shape->Rect.right - shape->Rect.left, 1440) << "the size stays";
    const int32_t newPar = ShapeAnchorParIndex(shape);
    EXPECT_GT(newPar, startPar) << "the paragraph under the new place anchors it";
    const TLine* first = doc_->GetPar(newPar)->GetLine(0);
    ASSERT_NE(first->Box, nullptr);
    // A line's Top is relative to its box, while the shape's Rect is relative to the page, so the
    // line's corner is converted up to the page before the two are compared.
    EXPECT_LE(first->Box->TwipsPointToAncestor(TPoint32{0, first->Top}, PageOfShape(*doc_, *shape)).y,
              shape->Rect.top)
        << "its first line starts at or above the picture";
    doc_->Undo(true);
    Relayout();
    EXPECT_EQ(ShapeAnchorParIndex(shape), startPar);
    EXPECT_EQ(shape->Rect.left, start.left);
    EXPECT_EQ(shape->Rect.top, start.top);
}

// Dropped a little right of the text column's left edge, the picture's left side meets that edge rather than the
// nearest point of the measurement grid.
TEST_F(ObjectDragsTest, AMovedPictureSnapsToTheMarginItIsDroppedNear) {
    TShape* shape = FloatingPicture();
    const TPage* page = PageOfShape(*doc_, *shape);
    ASSERT_NE(page, nullptr);
    const TLine* line = doc_->GetPar(1)->GetLine(0);
    ASSERT_NE(line->Box, nullptr);
    // The inset added to the box's own place gives the left edge of the text. It is taken from the
    // second paragraph's layout and not written as a number, so the test follows whatever margins
    // the document has.
    const int32_t margin = line->Box->TwipsPointToAncestor(TPoint32{line->Box->Insets.left, 0}, page).x;
    // Asks the plain rule for the same page and the picture's width of 1440. If the margin were
    // not among the edges, the failure would point to the collector and not to the drag.
    const std::vector<int32_t> edges = CollectSnapEdges(*page, 1440, false);
    EXPECT_NE(std::find(edges.begin(), edges.end(), margin), edges.end());
    const int steps = Undo();
    const POINT grab = Centre(*shape);
    // The pointer holds the centre, but the move is computed so that the left side would land 50
    // twips right of the margin. An exact match with the margin at the end therefore has to come
    // from snapping.
    const POINT drop{grab.x + doc_->TwipsToPixelsX(margin + 50 - shape->Rect.left), grab.y};
    Drag(grab, drop);
    EXPECT_EQ(Undo(), steps + 1);
    Relayout();
    EXPECT_EQ(shape->Rect.left, margin);
}

// The active shape's wrap polygon in a real window: a vertex dragged, an edge dragged out into a new vertex, a
// vertex only clicked, a vertex Ctrl-clicked away; each press one step, undone in one.
TEST_F(ObjectDragsTest, AWrapPolygonVertexDraggedInsertedOrDeletedIsOneStep) {
    struct TCase {
        const char* name;
        bool edge;  // the middle of edge 1 rather than vertex 1
        int32_t dx, dy;  // pixels
        UINT keys;
        size_t count;  // vertices after
    };
    const TCase cases[] = {
        {"a vertex dragged", false, 12, 6, 0, 4},
        {"an edge dragged out", true, 15, 0, 0, 5},
        {"a vertex clicked", false, 0, 0, 0, 4},
        {"a vertex Ctrl-clicked", false, 0, 0, MK_CONTROL, 3},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        New();
        anchored_ = NewAnchoredShape(lkTight, TRect{2880, 0, 4320, 1440});
        Add(anchored_.Notation + "The paragraph the picture is anchored in");
        for (int i = 1; i < 8; ++i) Add("Paragraph " + std::to_string(i) + " of the text that wraps round the picture");
        TDocForm& form = Show();
        TShape* shape = anchored_.Shape;
        doc_->SelectedShapes.Add(shape);
        doc_->ActiveShape = shape;
        RepaintDoc(*doc_);
        Pump();
        std::vector<TPoint32> points;
        shape->GetWrapPolygonPoints(points);
        // The outline repeats its first point at the end, so four corners give five points. The
        // stored polygon read after the drag has no such repeat, hence counts of 3, 4 and 5 there.
        ASSERT_EQ(points.size(), 5u) << "the default square, closed";
        const TPoint32 a = points[1], b = points[2];
        // The polygon's points are pixels relative to the view, and adding the corner of ViewRect
        // makes them client points for the mouse.
        const POINT from = c.edge ? POINT{(a.x + b.x) / 2 + form.ViewRect.left, (a.y + b.y) / 2 + form.ViewRect.top}
                                  : POINT{a.x + form.ViewRect.left, a.y + form.ViewRect.top};
        TDocHitTestRec hit;
        form.HitTest(from.x, from.y, hit, 0);
        // On an edge the hit test answers vertex -1 and names the edge by the vertex at its end.
        // The edge between vertices 1 and 2 is thus edge 2, and a point inserted there becomes
        // polygon[2].
        ASSERT_EQ(hit.WrapVertex, c.edge ? -1 : 1);
        if (c.edge) {
            ASSERT_EQ(hit.WrapEdge, 2);
        }
        const POINT to{from.x + c.dx, from.y + c.dy};
        // Converted before the drag with the shape still in its original state, to give the
        // coordinates that the dragged vertex must end up with.
        const TPoint32 units = form.PointToShapeUnits(to.x, to.y);
        const int steps = Undo();
        Mouse(WM_LBUTTONDOWN, from, c.keys);
        // A Ctrl press deletes the vertex without starting a drag, so no drag flag may be set. The
        // modifiers in the cases are 0 or Ctrl, which is why comparing with 0 is enough.
        EXPECT_EQ((form.Flags & dmfWrapVertexDrag) != 0, c.keys == 0);
        if (c.dx || c.dy) {
            Mouse(WM_MOUSEMOVE, POINT{from.x + c.dx / 2, from.y + c.dy / 2}, c.keys);
            Mouse(WM_MOUSEMOVE, to, c.keys);
            EXPECT_EQ(doc_->ShapeDrag.VertexShape, shape) << "the polygon is drawn with the dragged vertex";
            EXPECT_EQ(doc_->ShapeDrag.VertexX, units.x);
        }
        Mouse(WM_LBUTTONUP, to, c.keys);
        EXPECT_FALSE(Captured());
        EXPECT_EQ(doc_->ShapeDrag.VertexShape, nullptr);
        // A click without movement counts as well: the shape had just the default square, and the
        // release stores it as the shape's own polygon. That is why the undo below must leave the
        // shape with no polygon in every case.
        EXPECT_EQ(Undo(), steps + 1) << "one step";
        std::vector<TPoint32> polygon;
        shape->Props->GetWrapPolygon(polygon);
        ASSERT_EQ(polygon.size(), c.count);
        if (c.keys == 0) {
            EXPECT_EQ(polygon[c.edge ? 2 : 1].x, units.x);
            EXPECT_EQ(polygon[c.edge ? 2 : 1].y, units.y);
        } else {
            EXPECT_EQ(polygon[1].x, kDefaultWrapPolygon[2].x) << "the vertex after the deleted one moved up";
        }
        doc_->Undo(true);
        Pump();
        EXPECT_FALSE(shape->Props->HasWrapPolygon()) << "undone in one step";
        doc_->ActiveShape = nullptr;
    }
}

// The anchor line is looked for first among the lines of the box under the picture's new corner: dropped in the
// second cell of a row, level with the third line of the first cell, the picture takes the second cell's
// paragraph rather than the nearer line beside it.
TEST_F(ObjectDragsTest, APictureDroppedInACellTakesTheCellsParagraphAsItsAnchor) {
    New();
    anchored_ = NewAnchoredShape(lkSquare, TRect{7200, 0, 7920, 720});
    Add(anchored_.Notation + "Before the table");
    AddRow({"A first cell with enough words in it to run over several lines of its narrow column", "b0", "c0"}, 2000);
    for (int i = 0; i < 4; ++i) Add("After the table " + std::to_string(i));
    doc_->ClearTableCache();
    doc_->InvalidateAllPars();
    TDocForm& form = Show();
    TShape* shape = anchored_.Shape;
    doc_->SelectedShapes.Add(shape);
    RepaintDoc(*doc_);
    Relayout();
    const TPage* page = PageOfShape(*doc_, *shape);
    ASSERT_NE(page, nullptr);
    // Paragraph 0 carries the anchor, and each cell adds a paragraph in order, so 1 is the first
    // cell and 2 the second.
    const TPar* first = doc_->GetPar(1);
    const TPar* second = doc_->GetPar(2);
    // The fixture's shape: the first cell's words run over three lines beside the second cell's one.
    ASSERT_TRUE(first->Format.InTable && second->Format.InTable);
    // The drop aims at the third line of the first cell. These checks stop the test when other
    // fonts or widths would wrap the text differently and leave that line missing.
    ASSERT_GE(first->GetLineCount(), 3) << "the first cell wraps";
    ASSERT_EQ(second->GetLineCount(), 1) << "the second cell holds one line";
    const TLine* third = first->GetLine(2);
    const TLine* beside = second->GetLine(0);
    ASSERT_TRUE(third->Box && beside->Box);
    const int32_t cellLeft = beside->Box->TwipsPointToAncestor(TPoint32{beside->Box->Insets.left, 0}, page).x;
    const int32_t thirdMiddle = third->Box->TwipsPointToAncestor(TPoint32{0, third->Top + third->Height / 2}, page).y;
    const POINT grab = Centre(*shape);
    const POINT corner = OnPage(*shape, shape->Rect.left, shape->Rect.top);
    const POINT target = OnPage(*shape, cellLeft + 300, thirdMiddle);
    // The pointer holds the picture's centre while the anchor is chosen by its top-left corner.
    // Moving the pointer by the distance from the present corner to the target puts the corner 300
    // twips inside the second cell, level with the third line beside it.
    const POINT drop{grab.x + target.x - corner.x, grab.y + target.y - corner.y};
    const int steps = Undo();
    Mouse(WM_LBUTTONDOWN, grab);
    ASSERT_TRUE(form.Flags & dmfShapeMove);
    Mouse(WM_MOUSEMOVE, POINT{(grab.x + drop.x) / 2, (grab.y + drop.y) / 2});
    Mouse(WM_MOUSEMOVE, drop);
    EXPECT_EQ(form.ShapeDragState.AnchorPar, second->Index) << "the second cell's paragraph";
    // Only the anchor chosen during the drag matters here, so Esc ends it before the release and
    // no undo step may appear.
    PostMessageA(form.Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    Pump();
    Mouse(WM_LBUTTONUP, drop);
    EXPECT_EQ(Undo(), steps);
}

TEST_F(ObjectDragsTest, ASizingHandleResizesToAtLeastTheMinimumASideHandleKeepsTheOtherDimension) {
    struct TCase {
        const char* name;
        uint8_t handle;
        int32_t dx, dy;  // twips
        int32_t width, height;
        bool left;  // the left edge moves instead of the right one
    };
    // Distances that do not belong to the handle are included on purpose: the right side gets a dy
    // of 300 and must still be 1440 high. For the left side a move of 360 to the right narrows the
    // picture to 1440 - 360 = 1080.
    const TCase cases[] = {
        {"right side wider", 5, 720, 300, 2160, 1440, false},
        {"bottom side far up stops at the minimum", 7, 200, -2000, 1440, kMinShapeSize, false},
        {"left side narrower", 4, 360, 0, 1080, 1440, true},
        {"corner both ways", 8, 720, 360, 2160, 1800, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TShape* shape = FloatingPicture();
        TDocForm& form = Form();
        const TRect start = shape->Rect;
        POINT handle{};
        const RECT around = {Centre(*shape).x - 80, Centre(*shape).y - 80, Centre(*shape).x + 80, Centre(*shape).y + 80};
        ASSERT_TRUE(Find(around, [&](const TDocHitTestRec& r) { return r.ShapeHandle == c.handle && r.HandleShape == shape; },
                         handle));
        const int steps = Undo();
        const POINT to{handle.x + doc_->TwipsToPixelsX(c.dx), handle.y + doc_->TwipsToPixelsY(c.dy)};
        Mouse(WM_LBUTTONDOWN, handle);
        ASSERT_TRUE(form.Flags & dmfShapeResize);
        Mouse(WM_MOUSEMOVE, POINT{(handle.x + to.x) / 2, (handle.y + to.y) / 2});
        EXPECT_TRUE(form.ShapeResizeState.OutlineDrawn);
        Mouse(WM_MOUSEMOVE, to);
        Mouse(WM_LBUTTONUP, to);
        EXPECT_FALSE(Captured());
        EXPECT_FALSE(form.ShapeResizeState.OutlineDrawn);
        EXPECT_EQ(Undo(), steps + 1);
        Relayout();
        EXPECT_NEAR(shape->Rect.right - shape->Rect.left, c.width, 100);
        // A clamped side must equal the minimum exactly, so its tolerance is 0. The other results
        // may be off by up to 100 twips through snapping.
        EXPECT_NEAR(shape->Rect.bottom - shape->Rect.top, c.height, c.height == kMinShapeSize ? 0 : 100);
        if (c.handle == 7) {
            EXPECT_EQ(shape->Rect.right - shape->Rect.left, 1440) << "a side handle";
        }
        if (c.handle == 4 || c.handle == 5) {
            EXPECT_EQ(shape->Rect.bottom - shape->Rect.top, 1440) << "a side handle";
        }
        // The left handle leaves the right edge in place, the others the left one. Checking the
        // edge and not just the width catches a resize that also moves the picture.
        EXPECT_EQ(c.left ? shape->Rect.right : shape->Rect.left, c.left ? start.right : start.left)
            << "the opposite edge stays";
        doc_->Undo(true);
        Relayout();
        EXPECT_EQ(shape->Rect.right - shape->Rect.left, 1440);
        EXPECT_EQ(shape->Rect.bottom - shape->Rect.top, 1440);
    }
}

TEST_F(ObjectDragsTest, AShapeDragBelowTheThresholdOrEndedByCancelEscOrFocusLossChangesNothing) {
    struct TCase {
        const char* name;
        std::function<void(TDocForm&)> end;
    };
    const TCase cases[] = {
        {"cancel mode", [](TDocForm& f) { PostMessageA(f.Handle(), WM_CANCELMODE, 0, 0); }},
        {"Esc", [](TDocForm& f) { PostMessageA(f.Handle(), WM_KEYDOWN, VK_ESCAPE, 0); }},
        {"focus loss", [](TDocForm& f) { SetFocus(GetParent(f.Handle())); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TShape* shape = FloatingPicture();
        TDocForm& form = Form();
        const TRect start = shape->Rect;
        const int32_t startPar = ShapeAnchorParIndex(shape);
        const POINT grab = Centre(*shape);
        const int steps = Undo();

        // One pixel is below the drag threshold: nothing is drawn and the release changes nothing.
        Drag(grab, POINT{grab.x + 1, grab.y});
        EXPECT_EQ(Undo(), steps);
        EXPECT_EQ(shape->Rect.left, start.left);

        // The outline's top edge, two inches below the picture, as the view shows it before the drag.
        const POINT away{grab.x, grab.y + doc_->TwipsToPixelsY(2880)};
        const POINT edge = OnPage(*shape, start.left, start.top + 2880);
        // Taken before the press, along the line where the outline's top edge will be once the
        // picture is dragged 2880 twips down. The same 40 pixels are compared after the drag has
        // been ended, so a mark left behind would show as a difference.
        const std::vector<COLORREF> before = Row(edge, 40);
        Mouse(WM_LBUTTONDOWN, grab);
        Mouse(WM_MOUSEMOVE, POINT{grab.x, grab.y + 20});
        Mouse(WM_MOUSEMOVE, away);
        ASSERT_TRUE(form.ShapeDragState.OutlineDrawn);
        c.end(form);
        Pump();
        EXPECT_FALSE(form.ShapeDragState.OutlineDrawn);
        EXPECT_FALSE(form.Flags & dmfShapeMove);
        EXPECT_FALSE(Captured());
        EXPECT_EQ(doc_->ShapeDrag.State, 0u);
        Pump();
        EXPECT_EQ(Row(edge, 40), before) << "no pixel of the outline is left";
        // The release arrives after the drag has already ended and must not drop the picture at
        // the pointer.
        Mouse(WM_LBUTTONUP, away);
        EXPECT_EQ(Undo(), steps);
        Relayout();
        EXPECT_EQ(shape->Rect.top, start.top);
        EXPECT_EQ(ShapeAnchorParIndex(shape), startPar);
        // The focus-loss case has moved the focus to the parent window, so it is handed back to
        // the document window.
        SetFocus(form.Handle());
        Pump();
    }
}

// With the header edited in place, a floating picture of the header dragged with the real mouse lands where the
// pointer put it on the page, and a handle's drag sizes it by the pointer's distance: the header's own place on the
// page enters neither.
TEST_F(ObjectDragsTest, AHeaderPictureMovedOrSizedWhileTheHeaderIsEditedFollowsThePointer) {
    const std::string hex = picturetest::Hex(picturetest::PngBytesOf(*picturetest::MakeBitmap(20, 20, 0x202020)));
    const std::string picture = "{\\shp{\\*\\shpinst\\shpleft2880\\shptop0\\shpright4320\\shpbottom1440\\shpwr3\\shpwrk0"
                                "{\\sp{\\sn shapeType}{\\sv 75}}{\\sp{\\sn pib}{\\sv {\\pict\\pngblip\\picw20\\pich20 " +
                                hex + "}}}}}";
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 {\\header \\pard " + picture +
                      "Header line\\par}";
    for (int i = 0; i < 12; ++i) rtf += "\\pard Body paragraph " + std::to_string(i) + "\\par ";
    rtf += "}";
    OpenRtf(rtf);
    TDocForm& form = Form();
    TDocPosRec none{};
    none.ParIndex = kNoHeaderFooterPosition;
    // Switches into editing the header in place; the check below makes sure that the mode is
    // really on, since the whole test depends on dragging in it.
    SwitchHeaderFooterMode(*doc_, nullptr, 0, none);
    ASSERT_NE(doc_->EditedHeaderFooter, nullptr);
    Relayout();
    TShape* shape = nullptr;
    // The picture came from the RTF text, so there is no pointer to it yet. The first shape that
    // is not inline is taken, and the loop stops there; objects of another class are skipped by
    // the null result of the cast.
    for (int i = 0; i < doc_->Shapes.Count() && !shape; ++i) {
        auto* s = dynamic_cast<TShape*>(static_cast<TObject*>(doc_->Shapes[i]));
        if (s && s->Props && s->Props->LayoutKind != lkInline) shape = s;
    }
    ASSERT_NE(shape, nullptr);
    doc_->SelectedShapes.Add(shape);
    RepaintDoc(*doc_);
    Pump();
    // Uses real mouse input in place of the posted messages of the fixture. The pointer is brought
    // to the start before the button goes down, and the fourth step lands exactly on the target,
    // because (to - from) * 4 / 4 loses nothing to rounding.
    const auto realDrag = [&](POINT from, POINT to) {
        RealMouseTo(form.Handle(), from);
        Pump();
        RealMouseTo(form.Handle(), from, MOUSEEVENTF_LEFTDOWN);
        Pump();
        for (int step = 1; step <= 4; ++step) {
            RealMouseTo(form.Handle(), POINT{from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4});
            Pump();
        }
        RealMouseTo(form.Handle(), to, MOUSEEVENTF_LEFTUP);
        Pump();
        Relayout();
    };
    const TRect start = shape->Rect;
    const int steps = Undo();
    const POINT grab = Centre(*shape);
    TDocHitTestRec hit;
    form.HitTest(grab.x, grab.y, hit, 0);
    ASSERT_EQ(hit.Shape, shape) << "the header's picture is under the pointer";
    realDrag(grab, POINT{grab.x + doc_->TwipsToPixelsX(1440), grab.y + doc_->TwipsToPixelsY(720)});
    EXPECT_EQ(Undo(), steps + 1);
    // Snapped to the measurement grid or an edge: within its reach.
    EXPECT_NEAR(shape->Rect.left, start.left + 1440, 100);
    EXPECT_NEAR(shape->Rect.top, start.top + 720, 100);
    EXPECT_EQ(shape->Rect.right - shape->Rect.left, 1440) << "the size stays";
    // The caret stands in the header being edited, so an equal story means that the new anchor was
    // not taken from the body text near the drop point.
    EXPECT_EQ(doc_->GetStoryOfPar(ShapeAnchorParIndex(shape)), doc_->GetStoryOfPar(doc_->CaretPos.ParIndex))
        << "anchored in the header it is edited in";

    // The bottom-right handle dragged half an inch right and down.
    const TRect moved = shape->Rect;
    // Two twips inside the corner, so that the rounded pixel still falls on the handle. The drag
    // starts from the same point, so this small offset does not enter the distance.
    const POINT corner = OnPage(*shape, moved.right - 2, moved.bottom - 2);
    form.HitTest(corner.x, corner.y, hit, 0);
    ASSERT_EQ(hit.ShapeHandle, 8);
    realDrag(corner, POINT{corner.x + doc_->TwipsToPixelsX(720), corner.y + doc_->TwipsToPixelsY(720)});
    EXPECT_EQ(Undo(), steps + 2);
    EXPECT_EQ(shape->Rect.left, moved.left);
    EXPECT_EQ(shape->Rect.top, moved.top);
    EXPECT_NEAR(shape->Rect.right, moved.right + 720, 100);
    EXPECT_NEAR(shape->Rect.bottom, moved.bottom + 720, 100);
}

TEST_F(ObjectDragsTest, TheAnchorMarkDraggedToAnotherParagraphMovesTheAnchorAndLeavesThePictureInPlace) {
    TShape* shape = FloatingPicture();
    TDocForm& form = Form();
    const TRect start = shape->Rect;
    POINT mark{};
    ASSERT_TRUE(Find(Client(), [](const TDocHitTestRec& r) { return r.OnAnchorMark != 0; }, mark));
    const TLine* target = doc_->GetPar(5)->GetLine(0);
    ASSERT_NE(target->Box, nullptr);
    const TPoint32 corner = target->Box->TwipsPointToAncestor(TPoint32{0, target->Top}, PageOfShape(*doc_, *shape));
    // The pointer moves straight down at the mark's own x, aiming at the middle of the target line
    // so that rounding cannot reach the neighbouring paragraph.
    const POINT to{mark.x, OnPage(*shape, 0, corner.y + target->Height / 2).y};
    const int steps = Undo();
    Mouse(WM_LBUTTONDOWN, mark);
    ASSERT_TRUE(form.Flags & dmfAnchorMove);
    Mouse(WM_MOUSEMOVE, POINT{mark.x, (mark.y + to.y) / 2});
    Mouse(WM_MOUSEMOVE, to);
    // Checked before the release, to tell a wrong choice during the drag from an edit that is
    // carried out wrongly.
    EXPECT_EQ(form.ShapeDragState.AnchorPar, 5);
    Mouse(WM_LBUTTONUP, to);
    EXPECT_FALSE(Captured());
    EXPECT_EQ(Undo(), steps + 1);
    Relayout();
    EXPECT_EQ(ShapeAnchorParIndex(shape), 5);
    // The position relative to the anchor has to be recomputed for the new paragraph, and 15
    // twips, one pixel at 96 dots an inch, are allowed for the conversion.
    EXPECT_NEAR(shape->Rect.left, start.left, 15);
    EXPECT_NEAR(shape->Rect.top, start.top, 15) << "the picture stays where it is on the page";
    doc_->Undo(true);
    Relayout();
    EXPECT_EQ(ShapeAnchorParIndex(shape), 0);
}

}  // namespace
