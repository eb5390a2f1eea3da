// The miniature page preview of the page-setup, columns, page-number and envelope dialogs.
//
// Everything is drawn in pixels into an off-screen bitmap the size of the target, then copied in one
// piece so the dialog never flickers. The page is scaled by a whole number of twips per pixel; text is
// suggested by one-pixel lines on every second row.
#include "layout/pagination/PageLayoutPreview.h"

#include <algorithm>

#include "document/sections/PageParams.h"
#include "foundation/settings/Options.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"

namespace {

// The built-in palette's entries that the preview paints with (the colour manager's fixed scheme; its
// unset "Ruler background" takes the scheme default).
constexpr TColorValue kAutoText = 0x000000;         // entry 0
constexpr TColorValue kPageBackground = 0xFFFFFF;   // entry 3
constexpr TColorValue kPageBorder = 0x000000;       // entry 6
constexpr TColorValue kRulerBackground = 0xF0F0F0;  // entry 7

constexpr int kFacingPagesGap = 5;

// Fills rectangles clipped to the page being painted.
class TPagePainter {
public:
    TPagePainter(TCanvas& canvas, const TRect& page) : canvas_(canvas), page_(page) {}

    void Fill(int left, int top, int right, int bottom, TColorValue color) {
        left = std::max(left, page_.left);
        top = std::max(top, page_.top);
        right = std::min(right, page_.right);
        bottom = std::min(bottom, page_.bottom);
        if (right <= left || bottom <= top) return;
        canvas_.Brush().SetColor(color);
        canvas_.FillRect({left, top, right, bottom});
    }
    void Row(int x, int y, int length, TColorValue color) { Fill(x, y, x + length, y + 1, color); }
    const TRect& Page() const { return page_; }

private:
    TCanvas& canvas_;
    TRect page_;
};

struct TTextArea {
    int X, Y, Width, Height;  // pixels, inside the margins
};

// "Inside" and "outside" page-number alignments resolved for a left-hand or right-hand page.
int ResolveAlignment(int alignment, bool leftHandPage) {
    if (alignment == 3) return leftHandPage ? 2 : 0;
    if (alignment == 4) return leftHandPage ? 0 : 2;
    return alignment;
}

// Rows top .. top + height of the text area; column blocks show the columns as full-width lines,
// other blocks grey lines with a shorter one now and then for paragraph ends.
void DrawTextBlock(TPagePainter& painter, const TTextArea& area, int top, int height, bool columnBlock,
                   const TSectionFormatRec* columns, const TPageParamsRec& params, int scale) {
    top = std::max(top, 0);
    height = std::min(height, area.Height - top);
    if (height <= 0) return;
    const int y = area.Y + top;
    if (columnBlock && columns && columns->ColumnCount >= 2) {
        const int n = EffectiveColumnCount(*columns);
        for (int i = 0; i < n; ++i) {
            const TColumnRec bounds = GetColumnBounds(*columns, params, i);
            const int x = area.X + bounds.X / scale;
            const int width = std::min(bounds.Width / scale, area.X + area.Width - x);
            for (int row = 0; row < height; row += 2) painter.Row(x, y + row, width, kAutoText);
            if (columns->LineBetween && i > 0) {
                const int lineX = area.X + bounds.LeftBound / scale;
                painter.Fill(lineX, y, lineX + 1, y + (height % 2 ? height : height - 1), kAutoText);
            }
        }
        return;
    }
    for (int row = 0; row < height; row += 2) {
        if (columnBlock) {
            painter.Row(area.X, y + row, area.Width, kAutoText);
        } else {
            const int length = row % 6 == 4 ? std::max(1, area.Width - 6) : area.Width;
            painter.Row(area.X, y + row, length, kRulerBackground);
        }
    }
}

void DrawEnvelope(TPagePainter& painter) {
    const TRect& page = painter.Page();
    const int width = page.Width(), height = page.Height();
    const TOptions& options = Options();
    auto addressLines = [&](int32_t left, int32_t top, int rows, int step, int length) {
        const int x = page.left + static_cast<int>(static_cast<int64_t>(width) * left / 10000);
        const int y = page.top + static_cast<int>(static_cast<int64_t>(height) * top / 10000);
        for (int row = 0; row < rows; row += step) painter.Row(x, y + row, length, kAutoText);
    };
    if (!options.envOmitReturnAddress)
        addressLines(options.envReturnLeft, options.envReturnTop, height / 7 + 1, 2, width / 4);
    addressLines(options.envDeliveryLeft, options.envDeliveryTop, height / 3 + 1, 3, width / 2);
    const int stamp = (width + height) / 16;
    const int stampRight = page.right - width / 20;
    const int stampTop = page.top + height / 20;
    painter.Fill(stampRight - stamp, stampTop, stampRight, stampTop + stamp, kAutoText);
}

void DrawPage(TCanvas& canvas, const TRect& page, const TPageParamsRec& params, int scale,
              const TSectionFormatRec* columns, const TPageNumberPlacement* placement, int applyTo, uint32_t flags,
              bool leftHandPage) {
    TPagePainter painter(canvas, page);
    painter.Fill(page.left, page.top, page.right, page.bottom, kPageBackground);
    const int width = page.Width(), height = page.Height();
    auto px = [&](int32_t twips, int limit) { return std::clamp(twips / scale, 0, limit); };
    const int left = px(params.LeftMargin, width), right = px(params.RightMargin, width);
    const int top = px(params.TopMargin, height), bottom = px(params.BottomMargin, height);

    if (flags & pfEnvelope) {
        DrawEnvelope(painter);
    } else if (!columns || columns->ColumnCount != static_cast<int32_t>(0x80000000u)) {
        const TTextArea area{page.left + left, page.top + top, std::max(0, width - left - right),
                             std::max(0, height - top - bottom)};
        const int h = area.Height;
        switch (applyTo) {
            case 1:
                DrawTextBlock(painter, area, 0, h / 5 + 2, false, columns, params, scale);
                DrawTextBlock(painter, area, h / 5 + 4, 4 * h / 5 - 4, true, columns, params, scale);
                break;
            case 2:
            case 3:
            case 4:
                DrawTextBlock(painter, area, 0, h / 5 + 2, false, columns, params, scale);
                DrawTextBlock(painter, area, h / 5 + 4, 3 * h / 5 - 8, true, columns, params, scale);
                DrawTextBlock(painter, area, 4 * h / 5 - 2, h / 5 + 2, false, columns, params, scale);
                break;
            default:
                DrawTextBlock(painter, area, 0, h, true, columns, params, scale);
        }
    }
    if (placement) {
        int x;
        switch (ResolveAlignment(placement->Alignment, leftHandPage)) {
            case 0: x = page.left + left; break;
            case 1: x = page.left + (left + width - right) / 2 - 1; break;
            default: x = page.right - right - 2;
        }
        const int y = placement->Position == 0 ? page.top + (top - 3) / 2 : page.bottom - bottom + (bottom - 3) / 2;
        painter.Fill(x, y, x + 2, y + 3, kAutoText);
    }
    if (flags & pfPageFrame) {
        canvas.Brush().SetColor(kPageBorder);
        canvas.FrameRect(page);
    }
}

}  // namespace

// The scale is a whole number of twips per pixel chosen so that the page (or the pair of facing pages)
// fits with 10 pixels to spare on each side; a target too small for that still gets a scale of at
// least 1, never a division by zero.
void DrawPageLayoutPreview(TCanvas& canvas, const TRect& target, const TPageParamsRec& params,
                           const TSectionFormatRec* columns, const TPageNumberPlacement* placement, int applyTo,
                           uint32_t flags) {
    const int width = target.Width(), height = target.Height();
    if (width <= 0 || height <= 0) return;
    TPageParamsRec page = params;
    if (columns) page.MirrorMargins = 0;
    const int mirrored = page.MirrorMargins ? 1 : 0;

    TBitmap bitmap;
    bitmap.SetSize(width, height);
    TCanvas& off = *bitmap.GetCanvas();
    off.Brush().SetColor(canvas.Brush().GetColor());
    off.FillRect({0, 0, width, height});

    const int64_t pageWidth = page.PageWidth, pageHeight = page.PageHeight;
    if (pageWidth > 0 && pageHeight > 0) {
        const int64_t spareWidth = std::max(1, width - kFacingPagesGap * mirrored - 20);
        const int64_t scaleX = (pageWidth + mirrored * pageWidth) / spareWidth;
        const int64_t scaleY = pageHeight / std::max(1, height - 20);
        const int scale = static_cast<int>(std::clamp<int64_t>(std::max(scaleX, scaleY), 1, pageWidth + pageHeight));
        const int pageW = static_cast<int>(pageWidth / scale), pageH = static_cast<int>(pageHeight / scale);
        const int total = pageW * (1 + mirrored) + kFacingPagesGap * mirrored;
        const int x = (width - total) / 2, y = (height - pageH) / 2;
        if (mirrored) {
            TPageParamsRec even = page;  // the left-hand page shows its inside margin on the right
            std::swap(even.LeftMargin, even.RightMargin);
            DrawPage(off, {x, y, x + pageW, y + pageH}, even, scale, columns, placement, applyTo, flags, true);
            const int x2 = x + pageW + kFacingPagesGap;
            DrawPage(off, {x2, y, x2 + pageW, y + pageH}, page, scale, columns, placement, applyTo, flags, false);
        } else {
            DrawPage(off, {x, y, x + pageW, y + pageH}, page, scale, columns, placement, applyTo, flags, false);
        }
    }
    canvas.CopyRect(target, off, {0, 0, width, height});
}
