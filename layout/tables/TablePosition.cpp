// Placing a laid-out table part across its box: centred or right-aligned tables move within the width available,
// and outside page layout nothing may start left of the box; then the cells' union and the heading-rows mark.
#include <algorithm>
#include <climits>

#include "document/Doc.h"
#include "document/sections/Section.h"
#include "document/tables/TableRow.h"
#include "foundation/numbers/IntMath.h"
#include "layout/boxes/Box.h"
#include "layout/flow/Flow.h"
#include "layout/tables/TableLayout.h"

namespace {

// Width in twips the alignment is measured against. In page layout it is the table box less its
// insets; elsewhere that box may be as wide as the window, so a text width is used instead.
int32_t AvailableWidth(const TTableBox& table, TDoc& doc) {
    if (doc.ViewMode == vmPageLayout) return table.Width() - table.Insets.left - table.Insets.right;
    if (doc.ViewMode == vmWeb || doc.Sections.Count() == 0) return NormalViewTextWidth(doc);
    return static_cast<const TSection*>(doc.Sections[0])->PageParams.TextWidth;
}

// Covered-cell boxes stay where they are; row-end boxes move along with the cells.
void MoveCells(TTableBox& table, int32_t dx) {
    if (dx == 0) return;
    for (int i = 0; i < table.ChildCount(); ++i) {
        TBox* child = table.Child(i);
        if (child->Is(bfCoveredCell)) continue;
        child->Bounds.left = SaturateToInt32(int64_t{child->Bounds.left} + dx);
        child->Bounds.right = SaturateToInt32(int64_t{child->Bounds.right} + dx);
    }
}

}  // namespace

// The shift comes from the rows' offsets, not from where the boxes stand now, so a second call on
// the same part would move it again.
void PositionTable(TTableBox& table, const TList& rows) {
    TDoc* doc = table.Doc;
    if (doc && rows.Count() > 0) {
        const auto& first = *static_cast<const TTableRow*>(rows[0]);
        const bool pageLayout = doc->ViewMode == vmPageLayout;
        if (first.Alignment != 0 || !pageLayout) {
            // The extent spans every row of the table, including rows on other pages, so parts
            // given the same width shift alike.
            int64_t m = INT64_MAX, right = INT64_MIN;
            for (int i = 0; i < rows.Count(); ++i) {
                const auto& row = *static_cast<const TTableRow*>(rows[i]);
                m = std::min<int64_t>(m, row.LeftOffset);
                if (!row.Cells.empty()) right = std::max<int64_t>(right, row.Cells.back().RightX);
            }
            if (right == INT64_MIN) right = m;  // rows without cells: the table has no extent
            const int64_t w = AvailableWidth(table, *doc);
            // A row reaching out to -100 moves the table right by 100.
            int64_t shift = std::max<int64_t>(0, -m);
            // With w 9000, m 200 and right 6200 the shift is 1300: the table spans 1500 to 7500.
            if (first.Alignment == 1) shift = (w + m - right) / 2 - m;
            if (first.Alignment == 2) shift = w - right;
            MoveCells(table, SaturateToInt32(shift));
            if (!pageLayout) {
                int64_t leftmost = INT64_MAX;
                for (int i = 0; i < table.ChildCount(); ++i)
                    if (table.Child(i)->IsRealCell()) leftmost = std::min<int64_t>(leftmost, table.Child(i)->Bounds.left);
                // A table wider than w gets a negative shift when right-aligned; this takes back
                // the part beyond the left inset.
                if (leftmost != INT64_MAX && leftmost < table.Insets.left)
                    MoveCells(table, SaturateToInt32(table.Insets.left - leftmost));
            }
        }
    }

    // Taken after the moves, so CellBounds holds the final place.
    TRect bounds{};
    table.GetRealCellBounds(bounds);
    table.CellBounds = bounds;
    if (!table.Is(bfTableStart) && table.HeadingRows > 0 && table.Page) table.Page->Flags |= bfHeadingRows;
}
