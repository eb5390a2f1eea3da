// Distributing the cell widths of table rows.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "document/tables/TableRow.h"
#include "foundation/List.h"
#include "layout/tables/TableWidths.h"

namespace {

// Rows owned by the fixture, listed in a TList as the table code hands them over.
class TRows {
public:
    // The returned reference stays valid while later rows are added: each row is its own heap
    // object, so growth of rows_ moves only the pointers. A relative width of 0 means the row has
    // none.
    TTableRow& Add(int32_t left, std::initializer_list<int32_t> rights, int32_t relative = 0) {
        rows_.push_back(std::make_unique<TTableRow>());
        TTableRow& row = *rows_.back();
        row.LeftOffset = left;
        row.RelativeWidth = relative;
        row.SetCellCount(static_cast<int32_t>(rights.size()));
        size_t i = 0;
        for (int32_t r : rights) row.Cells[i++].RightX = r;
        // Set so that a test can see the distribution clear it to 0.
        row.Distributed = 1;
        list_.Add(&row);
        return row;
    }
    TList& List() { return list_; }

private:
    // Declared before list_, so the list of plain pointers is destroyed before the rows it points
    // to.
    std::vector<std::unique_ptr<TTableRow>> rows_;
    TList list_;
};

constexpr int32_t U = kUndefinedCellValue;

// Copies the right edges out, so one comparison checks both the cell count and every position.
std::vector<int32_t> Rights(const TTableRow& row) {
    std::vector<int32_t> out;
    for (const TTableCell& c : row.Cells) out.push_back(c.RightX);
    return out;
}

}  // namespace

TEST(TableWidths, RowsWithoutWidthsAreSpreadEvenly) {
    TRows rows;
    TTableRow& spread = rows.Add(100, {U, 5000, 7000});
    TTableRow& thirds = rows.Add(0, {1, U, 3});
    TTableRow& kept = rows.Add(0, {1000, 2000});
    // One undefined edge, first or in the middle, respreads the whole row and drops its defined
    // edges. Edges count from the row's left offset: 100 + 9000 / 3 = 3100.
    DistributeTableCellWidths(rows.List(), 9000, false);
    EXPECT_EQ(Rights(spread), (std::vector<int32_t>{3100, 6100, 9100}));
    EXPECT_EQ(Rights(thirds), (std::vector<int32_t>{3000, 6000, 9000}));
    EXPECT_EQ(spread.AppliedRelativeWidth, 9000);
    EXPECT_EQ(Rights(kept), (std::vector<int32_t>{1000, 2000}));
    EXPECT_EQ(kept.AppliedRelativeWidth, 0);
    for (TTableRow* row : {&spread, &thirds, &kept}) {
        EXPECT_EQ(row->DistributedWidth, 9000);
        EXPECT_EQ(row->Distributed, 0);
    }
}

TEST(TableWidths, SpreadingRoundsToTheNearestTwip) {
    TRows rows;
    TTableRow& row = rows.Add(0, {U, U, U});
    DistributeTableCellWidths(rows.List(), 1000, false);
    // Each edge is rounded from the full width, 666.67 to 667; adding up rounded cells of 333
    // would end at 999.
    EXPECT_EQ(Rights(row), (std::vector<int32_t>{333, 667, 1000}));
}

TEST(TableWidths, RelativeRowsFollowTheAvailableWidth) {
    TRows rows;
    TTableRow& first = rows.Add(0, {2000, 4000}, 5000);
    TTableRow& indented = rows.Add(1000, {3000}, 2500);
    TTableRow& absolute = rows.Add(0, {1500});
    DistributeTableCellWidths(rows.List(), 6000, false);
    // Target 6000 (100 % of the width); the widest row spans 4000 from the smallest left edge: scale 1.5.
    EXPECT_EQ(Rights(first), (std::vector<int32_t>{3000, 6000}));
    // The 2500 row shares the scale of 1.5 instead of getting a target of its own, and its left
    // offset scales too: 1000 to 1500, 3000 to 4500.
    EXPECT_EQ(indented.LeftOffset, 1500);
    EXPECT_EQ(Rights(indented), (std::vector<int32_t>{4500}));
    EXPECT_EQ(first.AppliedRelativeWidth, 6000);
    EXPECT_EQ(indented.AppliedRelativeWidth, 6000);
    EXPECT_EQ(Rights(absolute), (std::vector<int32_t>{1500}));  // no relative width: unscaled
    EXPECT_EQ(absolute.AppliedRelativeWidth, 0);

    // Already scaled for this width: left alone.
    first.Cells[1].RightX = 7000;
    DistributeTableCellWidths(rows.List(), 6000, false);
    // The 7000 is a marker: scaling again to 6000 would have moved it.
    EXPECT_EQ(first.Cells[1].RightX, 7000);
}

TEST(TableWidths, SmallMovesAreLeftOut) {
    TRows rows;
    TTableRow& row = rows.Add(0, {1000, 2000, 4000}, 5000);
    DistributeTableCellWidths(rows.List(), 4003, false);  // scale 1.00075: moves of 1, 2 and 3 twips
    EXPECT_EQ(Rights(row), (std::vector<int32_t>{1000, 2000, 4000}));
    // The width is recorded even though no edge moved.
    EXPECT_EQ(row.AppliedRelativeWidth, 4003);
    row.AppliedRelativeWidth = 0;
    // The limit applies to each edge by itself: 1000 would become 1003 and stays, while 2000 moves
    // by 5 to 2005.
    DistributeTableCellWidths(rows.List(), 4010, false);  // moves of 3, 5 and 10 twips
    EXPECT_EQ(Rights(row), (std::vector<int32_t>{1000, 2005, 4010}));
}

TEST(TableWidths, KeepRelativeSkipsTheScaling) {
    TRows rows;
    TTableRow& row = rows.Add(0, {2000, 4000}, 5000);
    // Scaling would have doubled the edges to 4000 and 8000; the distributed width is still
    // recorded.
    DistributeTableCellWidths(rows.List(), 8000, true);
    EXPECT_EQ(Rights(row), (std::vector<int32_t>{2000, 4000}));
    EXPECT_EQ(row.DistributedWidth, 8000);
}

TEST(TableWidths, NothingToScaleIsNoDivisionByZero) {
    TRows empty;
    DistributeTableCellWidths(empty.List(), 5000, false);  // no rows

    TRows rows;
    TTableRow& none = rows.Add(500, {}, 5000);          // no cells, no extent
    TTableRow& flat = rows.Add(500, {500, 500}, 5000);  // an extent of 0
    // Both rows ask for scaling, but the smallest left edge and the largest right edge are both
    // 500, which leaves a span of 0 to divide by.
    DistributeTableCellWidths(rows.List(), 5000, false);
    EXPECT_EQ(none.GetCellCount(), 0);
    EXPECT_EQ(Rights(flat), (std::vector<int32_t>{500, 500}));
    EXPECT_EQ(flat.DistributedWidth, 5000);
}
