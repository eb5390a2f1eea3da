// Table rows: cell counts stay within what a row can hold, whatever an image or a reader brings; the row image
// is the fixed block of the fields the table commands own.
#include "document/tables/TableRow.h"

#include <algorithm>

// Converts between a live row, whose cells sit in a vector, and a flat image with a fixed array of
// cell slots. GetImage copies fields out by value, and SetImage writes the same fields back,
// resizing the row through SetCellCount before it touches a cell. The two copy lists mirror each
// other, so a field added to one must be added to the other or it is lost on a round trip.
void TTableRow::SetCellCount(int32_t n) {
    // The clamp comes before the cast because a negative count would turn into a huge size_t: -1
    // gives 0 cells, 70 gives 63. Resizing keeps the cells below the new count as they are.
    Cells.resize(static_cast<size_t>(std::clamp(n, 0, kMaxTableCells)));
}

// Unused cell slots keep their defaults, so two images of equal rows are equal word for word.
TTableRowImage TTableRow::GetImage() const {
    TTableRowImage image;
    image.Alignment = Alignment;
    image.LeftOffset = LeftOffset;
    image.RelativeWidth = RelativeWidth;
    image.Height = Height;
    std::copy(std::begin(DefaultInsets), std::end(DefaultInsets), image.DefaultInsets);
    // This count bounds the writes into the fixed slot array below, so it relies on Cells holding
    // at most kMaxTableCells.
    image.CellCount = GetCellCount();
    image.TableStartField = TableStartField;
    for (int32_t k = 0; k < image.CellCount; ++k) {
        const TTableCell& from = Cells[static_cast<size_t>(k)];
        TTableCellImage& to = image.Cells[k];
        to.RightX = from.RightX;
        std::copy(std::begin(from.Insets), std::end(from.Insets), to.Insets);
        to.VertAlign = from.VertAlign;
        to.MergeFirst = from.MergeFirst;
        to.Merged = from.Merged;
        for (int b = 0; b < 4; ++b)
            to.Borders[b] = {from.Borders[b].Width, from.Borders[b].Style, from.Borders[b].Color,
                             from.Borders[b].Distance};
        to.BackColor = from.BackColor;
        // Just the slot number is copied, so the image still depends on the buffer that number
        // refers to.
        to.QuickParFormat = from.QuickParFormat;
        to.QuickCharFormat = from.QuickCharFormat;
        to.RelativeWidth = from.RelativeWidth;
        to.PatternColor = from.PatternColor;
        to.Shading = from.Shading;
    }
    image.DistributedWidth = DistributedWidth;
    image.AppliedRelativeWidth = AppliedRelativeWidth;
    image.Distributed = Distributed;
    image.CannotSplit = CannotSplit;
    image.HeadingRow = HeadingRow;
    image.WidthsDirty = WidthsDirty;
    for (int b = 0; b < kRowBorderCount; ++b)
        image.Borders[b] = {Borders[b].Width, Borders[b].Style, Borders[b].Color, Borders[b].Distance};
    image.BackColor = BackColor;
    image.PatternColor = PatternColor;
    image.Shading = Shading;
    return image;
}

void TTableRow::SetImage(const TTableRowImage& image) {
    Alignment = image.Alignment;
    LeftOffset = image.LeftOffset;
    RelativeWidth = image.RelativeWidth;
    Height = image.Height;
    std::copy(std::begin(image.DefaultInsets), std::end(image.DefaultInsets), DefaultInsets);
    TableStartField = image.TableStartField;
    // Must precede the loop, which indexes Cells.
    SetCellCount(image.CellCount);
    // Bounded by the row's clamped count rather than the image's: with an image count of 70, the
    // loop stops after slot 62, the last one.
    for (int32_t k = 0; k < GetCellCount(); ++k) {
        const TTableCellImage& from = image.Cells[k];
        TTableCell& to = Cells[static_cast<size_t>(k)];
        to.RightX = from.RightX;
        std::copy(std::begin(from.Insets), std::end(from.Insets), to.Insets);
        to.VertAlign = from.VertAlign;
        to.MergeFirst = from.MergeFirst;
        to.Merged = from.Merged;
        // Assigned field by field because a surviving cell's border also holds ResolvedTwips and
        // ResolvedPixels, which replacing the whole struct would reset.
        for (int b = 0; b < 4; ++b) {
            to.Borders[b].Width = from.Borders[b].Width;
            to.Borders[b].Style = from.Borders[b].Style;
            to.Borders[b].Color = from.Borders[b].Color;
            to.Borders[b].Distance = from.Borders[b].Distance;
        }
        to.BackColor = from.BackColor;
        to.QuickParFormat = from.QuickParFormat;
        to.QuickCharFormat = from.QuickCharFormat;
        to.RelativeWidth = from.RelativeWidth;
        to.PatternColor = from.PatternColor;
        to.Shading = from.Shading;
    }
    DistributedWidth = image.DistributedWidth;
    AppliedRelativeWidth = image.AppliedRelativeWidth;
    Distributed = image.Distributed;
    CannotSplit = image.CannotSplit;
    HeadingRow = image.HeadingRow;
    // Taken from the image like the other flags; new cell edges do not set it here.
    WidthsDirty = image.WidthsDirty;
    // As with the cell borders, the resolved widths stay untouched.
    for (int b = 0; b < kRowBorderCount; ++b) {
        Borders[b].Width = image.Borders[b].Width;
        Borders[b].Style = image.Borders[b].Style;
        Borders[b].Color = image.Borders[b].Color;
        Borders[b].Distance = image.Borders[b].Distance;
    }
    BackColor = image.BackColor;
    PatternColor = image.PatternColor;
    Shading = image.Shading;
}
