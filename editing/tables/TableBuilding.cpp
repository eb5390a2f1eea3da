// Row images and content fragments of new tables: the default row, the looks taken from the quick-table
// template, and the bytes that put cells and row ends into the text.
#include <algorithm>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/tables/QuickTables.h"
#include "editing/EditPrimitives.h"
#include "editing/tables/TablesInternal.h"
#include "editing/undo/ContentFragment.h"
#include "foundation/runtime/Memory.h"

namespace table_internal {

// Builds row images and the text fragments that carry them. A row starts from defaults, takes its
// look from the template row and cells that TemplateIndex picks, and becomes a TTableRow in
// NewRow. The fragment then gets the cells in order and last the row end, which names that row by
// its handle, so the row has to exist before its end is written.
TTableCellImage DefaultCellImage() {
    TTableCellImage cell;
    for (TCellBorderImage& border : cell.Borders) border = {10, 1, static_cast<int32_t>(0xFF000000u), 0};
    cell.BackColor = 0xFF000000u;
    return cell;
}

// The column count is held to 0..kMaxTableCells, so the cell array is not overrun. Right
// boundaries are not set here.
TTableRowImage DefaultRowImage(int32_t columns) {
    TTableRowImage image;
    image.RelativeWidth = 5000;
    image.DefaultInsets[0] = image.DefaultInsets[2] = 108;
    image.CellCount = std::clamp(columns, 0, kMaxTableCells);
    for (int32_t c = 0; c < image.CellCount; ++c) image.Cells[c] = DefaultCellImage();
    return image;
}

// Maps a 1-based position among count items to a 0-based template: first to first, last to last,
// and those between step through the middle ones and stay on the last of them. With 3 templates
// and 5 rows, rows 1 to 5 take 0, 1, 1, 1, 2. A single item takes the first template, and -1 means
// there is none.
int32_t TemplateIndex(int32_t index, int32_t count, int32_t templates) {
    if (templates <= 0) return -1;
    if (index <= 1) return 0;
    if (index >= count) return templates - 1;
    return std::clamp(index - 1, 0, std::max(templates - 2, 0));
}

// The width and cell count stay the image's own, since the template may have a different number of
// columns.
void ApplyQuickRow(TTableRowImage& image, const TTableRowImage& quick) {
    image.Alignment = quick.Alignment;
    image.LeftOffset = quick.LeftOffset;
    image.Height = quick.Height;
    image.CannotSplit = quick.CannotSplit;
    image.HeadingRow = quick.HeadingRow;
    std::copy(std::begin(quick.DefaultInsets), std::end(quick.DefaultInsets), image.DefaultInsets);
}

// Right boundary and merge flags are left alone; only the look is taken.
void ApplyQuickCell(TTableCellImage& cell, const TTableCellImage& quick) {
    std::copy(std::begin(quick.Insets), std::end(quick.Insets), cell.Insets);
    cell.VertAlign = quick.VertAlign;
    std::copy(std::begin(quick.Borders), std::end(quick.Borders), cell.Borders);
    cell.BackColor = quick.BackColor;
}

TTableRowImage QuickRowImage(const std::vector<TTableRowImage>& quick, int32_t row, int32_t count, int32_t columns) {
    TTableRowImage image = DefaultRowImage(columns);
    const int32_t r = TemplateIndex(row, count, static_cast<int32_t>(quick.size()));
    if (r < 0) return image;
    const TTableRowImage& source = quick[static_cast<size_t>(r)];
    ApplyQuickRow(image, source);
    const int32_t cells = std::clamp(source.CellCount, 0, kMaxTableCells);
    for (int32_t c = 0; c < image.CellCount; ++c) {
        const int32_t k = TemplateIndex(c + 1, image.CellCount, cells);
        // A template row without cells leaves the default cells in place.
        if (k < 0) break;
        ApplyQuickCell(image.Cells[c], source.Cells[k]);
        image.Cells[c].QuickParFormat = source.Cells[k].QuickParFormat;  // read by QuickCellFormats, then cleared
        image.Cells[c].QuickCharFormat = source.Cells[k].QuickCharFormat;
    }
    return image;
}

// Lays the template cell's defined properties over the formats passed in; undefined ones keep the
// caller's value. Without a template cell or buffer only the two flags at the end are set.
void QuickCellFormats(const TTableCellImage* quick, const TMemory* buffer, TCharFormatRec& charFormat,
                      TParFormatRec& parFormat) {
    if (quick && buffer) {
        if (const TCharFormatRec* chars = QuickCharFormatOf(*quick, *buffer)) {
            for (int k = 0; k < kCharPropCount; ++k) {
                // Font, size, character style and language stay those of the surrounding text.
                if (k == cpFont || k == cpSize || k == cpCharStyle || k == cpLanguage) continue;
                if ((*chars)[k] != kUndefined) charFormat[k] = (*chars)[k];
            }
        }
        if (const TParFormatRec* par = QuickParFormatOf(*quick, *buffer)) {
            for (int k = 0; k < kParPropCount; ++k) {
                if (k == 8 || k == 15 || k == 16 || k == 18 || k == 19) continue;
                if (!IsParPropUndefined(*par, k)) CopyParProp(parFormat, k, *par);
            }
        }
    }
    parFormat.Collapsed = 0;
    parFormat.InTable = 1;
}

// The new paragraph mark takes the character format found at the position, so the split does not
// change the look there.
void InsertParBreak(TDoc& doc, const TDocPosRec& pos) {
    TCharFormatRec format;
    doc.GetCharFormatAtPos(pos, format);
    TMemory fragment;
    AppendCharFormatRecords(fragment, format);
    AppendFormatRecord(fragment, ckSpecialChar, 2);
    fragment.AppendByte(kFragmentParEnd);
    doc.InsertContent(fragment, pos, 1, static_cast<uint8_t>(doc.GetStoryOfPar(pos.ParIndex)), ifFormatted);
}

// Cleans a copy, so the caller's image keeps its merge flags and quick format references. Those
// references belong to the template's buffer and must not stay in a document row.
TTableRow* NewRow(const TTableRowImage& image) {
    TTableRowImage clean = image;
    clean.CellCount = std::clamp(clean.CellCount, 0, kMaxTableCells);
    for (int32_t c = 0; c < clean.CellCount; ++c) {
        clean.Cells[c].MergeFirst = clean.Cells[c].Merged = 0;
        clean.Cells[c].QuickParFormat = clean.Cells[c].QuickCharFormat = 0;
    }
    clean.TableStartField = kNoHandle;
    auto* row = new TTableRow;
    row->SetImage(clean);
    row->WidthsDirty = 1;
    return row;
}

// The order matters: character records come before the mark they format, and the paragraph block
// follows the mark.
void AppendCell(TMemory& fragment, const TCharFormatRec& charFormat, const TParFormatRec& parFormat) {
    AppendCharFormatRecords(fragment, charFormat);
    AppendFormatRecord(fragment, ckCellEnd, 0);
    AppendParFormatBlock(fragment, parFormat);
}

// The handle is what ties the text to the row object.
void AppendRowEnd(TMemory& fragment, const TTableRow& row) {
    AppendFormatRecord(fragment, ckRowEnd, static_cast<int32_t>(row.Handle()));
    AppendParFormatBlock(fragment, DefaultTableParFormat);
}

}  // namespace table_internal
