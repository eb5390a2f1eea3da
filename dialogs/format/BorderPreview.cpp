// The preview keeps its private document for as long as the preview keeps its size: a change gives the two
// rows' cells their borders and shading in place and lays the page out again, which costs far less than reading
// a document anew at every mouse move. The page fills the bitmap; the table stands inside 25-pixel margins.
#include "dialogs/format/BorderPreview.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/format/BorderState.h"
#include "dialogs/format/PaletteSample.h"
#include "document/Doc.h"
#include "document/colors/ColorManager.h"
#include "document/colors/ColorScheme.h"
#include "document/formatting/FormatOps.h"
#include "document/tables/TableRow.h"
#include "formats/DocOpen.h"
#include "foundation/FormatRec.h"
#include "foundation/List.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "layout/boxes/Box.h"
#include "layout/pagination/Pagination.h"

namespace {

constexpr int32_t kPreviewMargin = 25;  // pixels from the bitmap's edges to the table
constexpr int32_t kBandBefore = 5;      // a side's band reaches this far before its edge...
constexpr int32_t kBandAfter = 4;       // ...and this far after it
constexpr int32_t kBetweenBand = 9;     // the between border's band, centred between the rows

// Hidden white space would pull the page's top margin away, and the text boundaries would dot over the lines
// drawn on the margins' edges: the preview is laid out and painted with the one shown and the others hidden.
class TPreviewViewScope {
public:
    TPreviewViewScope() : savedDisplay_(Options().displayFlags), savedView_(Options().viewFlags) {
        Options().displayFlags &= ~dfHideWhiteSpace;
        Options().viewFlags &= ~vfTextBoundaries;
    }
    ~TPreviewViewScope() {
        Options().displayFlags = savedDisplay_;
        Options().viewFlags = savedView_;
    }
    TPreviewViewScope(const TPreviewViewScope&) = delete;
    TPreviewViewScope& operator=(const TPreviewViewScope&) = delete;

private:
    uint32_t savedDisplay_;
    uint32_t savedView_;
};

// Two rows of one cell, each exactly half the height inside the margins, each cell four spaces and a pilcrow.
// The page is twice the bitmap's height, so that the paragraph after the table stays on the first page.
std::string PreviewRtf(int32_t width, int32_t height) {
    const std::string margin = std::to_string(PixelsToTwips(kPreviewMargin));
    const int32_t rowHeight = PixelsToTwips(std::max(1, (height - 2 * kPreviewMargin) / 2));
    const int32_t cellRight = PixelsToTwips(width) - 2 * PixelsToTwips(kPreviewMargin);
    const std::string row = "\\trowd\\trgaph0\\trleft0\\trrh-" + std::to_string(rowHeight) + "\\cellx" +
                            std::to_string(std::max(cellRight, 20)) + "\\pard\\intbl\\plain\\fs20     \\'b6\\cell\\row ";
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\\paperw" + std::to_string(PixelsToTwips(width)) +
           "\\paperh" + std::to_string(PixelsToTwips(2 * height)) + "\\margl" + margin + "\\margr" + margin +
           "\\margt" + margin + "\\margb" + margin + " " + row + row + "\\pard\\plain\\fs2\\par}";
}

// A side without a line (none, or undefined in a mixed set) draws nothing.
TCellBorder CellBorderOf(const TBorderRec& border) {
    TCellBorder cell;
    if (!TBorderState::HasLine(border)) return cell;
    cell.Width = border.Width;
    cell.Style = border.Style;
    cell.Color = border.Color;
    return cell;
}

void SetCell(TTableRow& row, const TBorderRec& left, const TBorderRec& top, const TBorderRec& right,
             const TBorderRec& bottom, uint32_t shading) {
    if (row.Cells.empty()) return;
    TTableCell& cell = row.Cells[0];
    cell.Borders[0] = CellBorderOf(left);
    cell.Borders[1] = CellBorderOf(top);
    cell.Borders[2] = CellBorderOf(right);
    cell.Borders[3] = CellBorderOf(bottom);
    cell.BackColor = shading;
    cell.Shading = 0;
    row.WidthsDirty = 1;  // the layout shares the borders' widths out again only for rows marked so
}

void CollectCells(const TBox& box, std::vector<const TBox*>& cells) {
    if (box.IsRealCell()) {
        cells.push_back(&box);
        return;
    }
    for (int i = 0; i < box.ChildCount(); ++i) CollectCells(*box.Child(i), cells);
}

// The cell's box in page pixels, right and bottom excluded.
TRect PageRectOf(const TBox& box) {
    const TPoint32 topLeft = box.PointToPage(TPoint32{0, 0});
    return TRect{topLeft.x, topLeft.y, topLeft.x + box.ViewBounds.right - box.ViewBounds.left,
                 topLeft.y + box.ViewBounds.bottom - box.ViewBounds.top};
}

}  // namespace

TBorderPreview::TBorderPreview() = default;
TBorderPreview::~TBorderPreview() = default;

bool TBorderPreview::Build(int32_t width, int32_t height) {
    if (doc_ && width == builtWidth_ && height == builtHeight_) return rows_[0] && rows_[1];
    rows_[0] = rows_[1] = nullptr;
    builtWidth_ = width;
    builtHeight_ = height;
    doc_ = std::make_unique<TDoc>(true);
    const std::string rtf = PreviewRtf(width, height);
    TDocOpeningOptions open = RtfInMemory(rtf.data(), rtf.size());
    if (!doc_->Open(open)) return false;
    doc_->SetStateFlag(sfCaretFollowsView, false);
    doc_->SetStateFlag(sfKeepClientSize, true);
    // Each side without a line shows where it would go as a dotted gridline, which the table painter draws under
    // the lines, whatever the view option says.
    doc_->ForceGridlines = 1;
    doc_->ViewMode = vmPageLayout;
    doc_->ZoomMode = 0;
    doc_->SetZoom(100);
    doc_->ArrangePages();
    TList rows;
    TDocRangeRec range{};
    doc_->GetTableRows(0, rows, range);
    if (rows.Count() < 2) return false;
    rows_[0] = static_cast<TTableRow*>(rows[0]);
    rows_[1] = static_cast<TTableRow*>(rows[1]);
    return true;
}

void TBorderPreview::Draw(const TBorderSetRec& set, int32_t shading, int32_t width, int32_t height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (!bitmap_) {
        bitmap_ = std::make_unique<TBitmap>();
        bitmap_->SetPixelFormat(pf24bit);
    }
    if (bitmap_->GetWidth() != width || bitmap_->GetHeight() != height) bitmap_->SetSize(width, height);
    HDC dc = bitmap_->GetCanvas()->RequireHandle();
    const RECT all{0, 0, width, height};
    FillRect(dc, &all, ColorManager().CurrentPalette().Brush(sePageBackground));
    std::fill(std::begin(cells_), std::end(cells_), TRect{});
    std::fill(std::begin(sides_), std::end(sides_), TRect{});

    TPreviewViewScope view;
    if (!Build(width, height)) return;
    const TBorderRec* b = set.Borders;
    const uint32_t fill = shading == kUndefined ? static_cast<uint32_t>(kAutoColorValue) : static_cast<uint32_t>(shading);
    SetCell(*rows_[0], b[bdLeft], b[bdTop], b[bdRight], b[bdInside], fill);
    SetCell(*rows_[1], b[bdLeft], b[bdInside], b[bdRight], b[bdBottom], fill);
    doc_->ClearTableCache();
    RelayOutSample(*doc_);
    PaintSamplePage(*doc_, dc, 0, 0);
    GdiFlush();

    std::vector<const TBox*> cells;
    if (TPage* page = doc_->GetPage(0)) CollectCells(*page, cells);
    if (cells.empty()) return;
    cells_[0] = PageRectOf(*cells.front());
    cells_[1] = PageRectOf(*cells.back());
    const int32_t x0 = cells_[0].left, y0 = cells_[0].top, x1 = cells_[1].right, y1 = cells_[1].bottom;
    sides_[bdLeft] = TRect{x0 - kBandBefore, y0, x0 + kBandAfter, y1};
    sides_[bdTop] = TRect{x0, y0 - kBandBefore, x1, y0 + kBandAfter};
    sides_[bdRight] = TRect{x1 - kBandBefore, y0, x1 + kBandAfter, y1};
    sides_[bdBottom] = TRect{x0, y1 - kBandBefore, x1, y1 + kBandAfter};
    const int32_t between = (y0 + y1 - kBetweenBand) / 2;
    sides_[bdInside] = TRect{x0 - 1, between, x1, between + kBetweenBand - 1};
}

// Each pixel of the band goes from the highlight colour down by two thirds of its own distance from white, so
// lines and text stay readable through the tint.
void TBorderPreview::Finish(int side) {
    if (!bitmap_) return;
    const int32_t width = bitmap_->GetWidth(), height = bitmap_->GetHeight();
    if (side >= 0 && side < kBorderSideCount && sides_[side].right >= sides_[side].left) {
        const TRect& r = sides_[side];
        const uint32_t tint = ColorManager().CurrentPalette().Color(seSelection);
        const int R = GetRValue(tint), G = GetGValue(tint), B = GetBValue(tint);
        const int32_t left = std::max(0, r.left), right = std::min(width - 1, r.right);
        for (int32_t y = std::max(0, r.top); y <= std::min(height - 1, r.bottom); ++y) {
            auto* row = static_cast<uint8_t*>(bitmap_->GetScanLine(y));
            for (int32_t x = left; x <= right; ++x) {
                uint8_t* p = row + 3 * x;  // blue, green, red
                p[0] = static_cast<uint8_t>(std::max(0, B - (255 - p[0]) * 2 / 3));
                p[1] = static_cast<uint8_t>(std::max(0, G - (255 - p[1]) * 2 / 3));
                p[2] = static_cast<uint8_t>(std::max(0, R - (255 - p[2]) * 2 / 3));
            }
        }
    }
    HDC dc = bitmap_->GetCanvas()->RequireHandle();
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_GRAYTEXT));
    const RECT all{0, 0, width, height};
    FrameRect(dc, &all, frame);
    DeleteObject(frame);
    GdiFlush();
}

uint32_t TBorderPreview::Pixel(int32_t x, int32_t y) const {
    if (!bitmap_ || x < 0 || y < 0 || x >= bitmap_->GetWidth() || y >= bitmap_->GetHeight()) return CLR_INVALID;
    const auto* p = static_cast<const uint8_t*>(bitmap_->GetScanLine(y)) + 3 * x;
    return RGB(p[2], p[1], p[0]);
}
