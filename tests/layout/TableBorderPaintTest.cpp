// Table borders as the page painter draws them: the stronger of two borders at one x wins by precedence and
// alone is drawn, equal borders of adjacent cells make one continuous line, gridlines of borderless cells show
// only when asked for, and large tables at extreme zooms stay inside the page.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "PaintTestSupport.h"
#include "document/colors/ColorManager.h"
#include "foundation/settings/Options.h"
#include "graphics/ServiceBitmap.h"
#include "layout/boxes/Box.h"
#include "layout/paint/PagePaint.h"

namespace {

using painttest::Border;
using painttest::kWhite;
using painttest::Pixel;

constexpr uint32_t kRed = 0x0000FF, kBlue = 0xFF0000, kBlack = 0;
constexpr int32_t kDoubleLine = 3;

class TableBorderPaint : public painttest::PaintFixture {
protected:
    TTableBox* TableOn(int page) { return static_cast<TTableBox*>(Find(*Page(page), 0, bcTable)); }
    std::vector<TCellBox*> RealCells(TTableBox& table) {
        std::vector<TCellBox*> cells;
        for (int i = 0; i < table.ChildCount(); ++i)
            if (table.Child(i)->IsRealCell()) cells.push_back(static_cast<TCellBox*>(table.Child(i)));
        return cells;
    }
    // The colours across a vertical line at x - 4 .. x + 4, at row y: the run of pixels that are not white.
    struct TRun {
        int32_t width = 0;
        uint32_t color = kWhite;
        bool oneColor = true;
    };
    static TRun RunAcross(int32_t x, int32_t y) {
        TRun run;
        for (int32_t px = x - 4; px <= x + 4; ++px) {
            const uint32_t c = Pixel(px, y);
            if (c == kWhite) continue;
            if (run.width > 0 && c != run.color) run.oneColor = false;
            run.color = c;
            ++run.width;
        }
        return run;
    }
};

// Two cells meet at one x, the first with a right border, the second with a left border: only the winner by
// precedence is drawn there, at its own width, whichever cell comes first. A single line beats a wider double.
TEST_F(TableBorderPaint, TheStrongerBorderAtOneXIsTheOneDrawn) {
    struct Case {
        int32_t zoom;
        TCellBorder right, left;  // the first cell's right, the second cell's left
        int32_t winnerTwips;
        uint32_t winnerColor;
    } cases[] = {
        {100, Border(10, kSingleBorderLine, kRed), Border(30, kSingleBorderLine, kBlue), 30, kBlue},
        {100, Border(30, kSingleBorderLine, kBlue), Border(10, kSingleBorderLine, kRed), 30, kBlue},
        {200, Border(10, kSingleBorderLine, kRed), Border(30, kSingleBorderLine, kBlue), 30, kBlue},
        {200, Border(10, kSingleBorderLine, kRed), Border(60, kDoubleLine, kBlue), 10, kRed},
    };
    for (const Case& c : cases) {
        SetUp();
        doc->SetZoom(c.zoom);
        TTableRow* row = AddRow({1000, 2000});
        row->Cells[0].Borders[bdRight] = c.right;
        row->Cells[1].Borders[bdLeft] = c.left;
        Paginate();
        PaintPage(0);
        TTableBox* table = TableOn(0);
        ASSERT_NE(table, nullptr);
        const std::vector<TCellBox*> cells = RealCells(*table);
        ASSERT_EQ(cells.size(), 2u);
        const TRect second = DeviceRect(*cells[1]);
        const TRun run = RunAcross(second.left, (second.top + second.bottom) / 2);
        EXPECT_EQ(run.width, std::max(1, doc->TwipsToPixelsY(c.winnerTwips))) << "zoom " << c.zoom;
        EXPECT_EQ(run.color, c.winnerColor) << "zoom " << c.zoom;
        EXPECT_TRUE(run.oneColor) << "zoom " << c.zoom;
        TearDown();
    }
}

// Two rows of two cells, every border the same: each edge is one unbroken line over both rows or both cells,
// corners included, at every zoom.
TEST_F(TableBorderPaint, EqualBordersOfAdjacentCellsMakeOneContinuousLine) {
    for (const int32_t zoom : {50, 100, 300}) {
        SetUp();
        doc->SetZoom(zoom);
        AddRow({1000, 2000}, Border(15));
        AddRow({1000, 2000}, Border(15));
        Paginate();
        PaintPage(0);
        TTableBox* table = TableOn(0);
        ASSERT_NE(table, nullptr);
        const std::vector<TCellBox*> cells = RealCells(*table);
        ASSERT_EQ(cells.size(), 4u);
        const TRect first = DeviceRect(*cells[0]), last = DeviceRect(*cells[3]);
        ASSERT_EQ(DeviceRect(*cells[2]).top, first.bottom) << "zoom " << zoom;
        // A band at the table box's edge is drawn just inside it.
        const TRect box = DeviceRect(*table);
        const int32_t right = std::min(last.right, box.right - 1), bottom = std::min(last.bottom, box.bottom - 1);
        int gaps = 0;
        for (const int32_t x : {first.left, first.right, right})
            for (int32_t y = first.top; y <= bottom; ++y) gaps += Pixel(x, y) != kBlack;
        for (const int32_t y : {first.top, first.bottom, bottom})
            for (int32_t x = first.left; x <= right; ++x) gaps += Pixel(x, y) != kBlack;
        EXPECT_EQ(gaps, 0) << "zoom " << zoom;
        TearDown();
    }
}

// A table without borders: its cells' edges show as dotted grey lines on screen only with the gridlines view
// option (not in print preview), and are printed only when the document forces gridlines.
TEST_F(TableBorderPaint, GridlinesShowOnlyWhenAskedFor) {
    struct Case {
        bool option, preview, printing, forced, dotted;
    } cases[] = {
        {false, false, false, false, false}, {true, false, false, false, true}, {true, true, false, false, false},
        {true, false, true, false, false},   {false, false, true, true, true},  {false, false, false, true, true},
    };
    for (const Case& c : cases) {
        SetUp();
        AddRow({1000, 2000});
        Paginate();
        Options().viewFlags = c.option ? uint32_t{vfGridlines} : 0u;
        doc->PrintPreview = c.preview;
        doc->Printing = c.printing;
        doc->ForceGridlines = c.forced;
        PaintPage(0);
        doc->PrintPreview = doc->Printing = 0;
        TTableBox* table = TableOn(0);
        ASSERT_NE(table, nullptr);
        const TRect cell = DeviceRect(*RealCells(*table)[0]);
        const uint32_t grey = ColorManager().AdjustToBackground(0x808080);
        int dots = 0, other = 0;
        for (int32_t y = cell.top; y < cell.bottom; ++y) {
            const uint32_t p = Pixel(cell.left, y);
            dots += p == grey;
            other += p != grey && p != kWhite;
        }
        EXPECT_EQ(other, 0);
        if (c.dotted) {
            // A dot every fifth pixel down the edge, gaps between.
            EXPECT_GE(dots, (cell.bottom - cell.top) / 5) << c.option << c.preview << c.printing << c.forced;
            EXPECT_LT(dots, cell.bottom - cell.top) << c.option << c.preview << c.printing << c.forced;
        } else {
            EXPECT_EQ(dots, 0) << c.option << c.preview << c.printing << c.forced;
        }
        TearDown();
    }
}

// A table of 63 cells a row, wider than the page, with borders everywhere, paginated at the smallest, the usual
// and the largest zoom: every page paints within its own rectangle (clipped to the bitmap), and the border buffer
// holds a table box's children.
TEST_F(TableBorderPaint, WideTablesAtExtremeZoomsStayInsideThePage) {
    for (const int32_t zoom : {10, 100, 500}) {
        SetUp();
        SetPage(Section(0), 12240, 15840, 720);
        doc->SetZoom(zoom);
        std::vector<int32_t> rights;
        for (int c = 1; c <= kMaxTableCells; ++c) rights.push_back(c * 250);
        for (int r = 0; r < 40; ++r) AddRow(rights, Border(20 + r % 3 * 20, r % 2 ? kSingleBorderLine : kDoubleLine));
        Paginate();
        ASSERT_GE(doc->GetPageCount(), 1);
        constexpr uint32_t kCanvas = 0x00FF00;
        int mostChildren = 0;
        for (int p = 0; p < doc->GetPageCount(); ++p) {
            painttest::ClearBitmap(kCanvas);
            PaintPage(p);
            TServiceBitmap& bitmap = ServiceBitmap();
            TRect page = PageRect(p);
            page.right = std::min(page.right, bitmap.Width());
            page.bottom = std::min(page.bottom, bitmap.Height());
            const TRect around[] = {{0, 0, bitmap.Width(), page.top},
                                    {0, page.top, page.left, page.bottom},
                                    {page.right, page.top, bitmap.Width(), page.bottom},
                                    {0, page.bottom, bitmap.Width(), bitmap.Height()}};
            for (const TRect& r : around)
                EXPECT_EQ(painttest::CountOther(r, kCanvas), 0) << "zoom " << zoom << " page " << p;
            if (TTableBox* table = TableOn(p)) mostChildren = std::max(mostChildren, table->ChildCount());
            EXPECT_NE(painttest::CountOther(page, kCanvas), 0) << "zoom " << zoom << " page " << p;
        }
        EXPECT_GT(mostChildren, kMaxTableCells);
        EXPECT_GE(BorderSegmentBufferBytes(), std::max(0x40000, 384 * mostChildren));
        TearDown();
    }
}

}  // namespace
