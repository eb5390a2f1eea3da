// The width of normal and web view: the margin beside the strips, the text width that holds every section's
// text, table and shape, and the width lines wrap to.
#include <windows.h>

#include <algorithm>

#include "document/Doc.h"
#include "document/services/DocViewServices.h"
#include "document/sections/Section.h"
#include "document/tables/TableRow.h"
#include "document/shapes/Shape.h"
#include "foundation/numbers/Units.h"
#include "layout/view/DocView.h"
#include "layout/LayoutWindowServices.h"
#include "layout/pagination/Pagination.h"

namespace {

// The floor is itself odd, which keeps RulerMarkerSize's result odd when the floor applies.
constexpr int32_t kMinRulerMarker = 9;

int32_t RulerMarkerSize() {
    const auto size = Answers<TViewServices>().rulerMarkerSize;
    const int32_t m = size ? size() : kMinRulerMarker;
    // Setting the lowest bit makes an even size odd: 12 becomes 13. A size of 6 becomes 7 and is
    // then raised to 9.
    return std::max(m | 1, kMinRulerMarker);
}

// A table reaches from the smaller of 0 and its leftmost row offset to its rightmost cell edge.
int32_t WidestTable(const TDoc& doc) {
    int32_t widest = 0;
    for (int i = 0; i < doc.TableRows.Count(); ++i) {
        const auto* row = static_cast<const TTableRow*>(doc.TableRows[i]);
        int32_t right = 0;
        for (int c = 0; c < row->GetCellCount(); ++c) {
            const int32_t x = row->Cells[static_cast<size_t>(c)].RightX;
            if (x != kUndefinedCellValue) right = std::max(right, x);
        }
        // A row starting at -100 with its last edge at 5000 counts 5100; one starting at 200
        // counts 5000, since a positive offset adds nothing.
        widest = std::max(widest, right - std::min(0, row->LeftOffset));
    }
    return widest;
}

// Measures in twips. A rectangle with a positive width is taken as it stands; otherwise the pixel
// size is converted and scaled, so 3000 twips at 50 percent count as 1500.
int32_t WidestShape(const TDoc& doc) {
    int32_t widest = 0;
    for (int i = 0; i < doc.Shapes.Count(); ++i) {
        const auto* shape = static_cast<const TShape*>(doc.Shapes[i]);
        if (!shape || (shape->Flags & shfRemoved) || shape->IsHorizontalLine()) continue;
        if (shape->Rect.right > shape->Rect.left) {
            widest = std::max(widest, shape->Rect.right - shape->Rect.left);
            continue;
        }
        int32_t w = 0, h = 0, sx = 100, sy = 100;
        shape->GetPixelSize(w, h);
        shape->GetScale(sx, sy);
        widest = std::max(widest, MulDiv(PixelsToTwips(w), sx, 100));
    }
    return widest;
}

}  // namespace

// Normal view answers from the cached metrics while they are valid. Web view computes them on each
// call, because its text width follows the window.
void TDoc::CalcNormalViewWidth(int32_t& margin, int32_t& textWidth, int32_t& wrapWidth) {
    TDocView::TNormalViewMetrics& normal = View().NormalView;
    if (normal.Valid && ViewMode != vmWeb) {
        margin = normal.Margin;
        textWidth = normal.TextWidth;
        wrapWidth = normal.WrapWidth;
        return;
    }
    const int32_t m = RulerMarkerSize();
    // With the smallest marker of 9 this is 9 / 2 + 24 = 28 pixels before font scaling.
    margin = PixelsToTwips(ScaleForLargeFont(m / 2 + 24));
    if (ViewMode == vmWeb) {
        int32_t width = 0, height = 0;
        const auto size = Answers<TLayoutWindowServices>().clientSize;
        if (!size || !size(*this, false, width, height)) width = 0;
        const int32_t dpi = PixelsPerInchX > 0 ? PixelsPerInchX : ScreenDpi();
        // At 96 dpi a client width of 960 pixels gives 14400 twips; margins of 420 leave 13560. A
        // missing window gives 0, not a negative width.
        textWidth = std::max(MulDiv(width, kTwipsPerInch, dpi) - 2 * margin, 0);
    } else {
        RebuildSectionIndex();
        textWidth = 0;
        for (int i = 0; i < Sections.Count(); ++i)
            textWidth = std::max(textWidth, static_cast<const TSection*>(Sections[i])->PageParams.TextWidth);
    }
    // Taken before tables and shapes widen the text width, so that a wide table does not make
    // ordinary lines wrap later.
    wrapWidth = textWidth;
    textWidth = std::max({textWidth, WidestTable(*this), WidestShape(*this)});
    if (!normal.Valid || normal.Margin != margin || normal.TextWidth != textWidth || normal.WrapWidth != wrapWidth) {
        normal.Margin = margin;
        normal.TextWidth = textWidth;
        normal.WrapWidth = wrapWidth;
        normal.Changed = 1;
    }
    normal.Valid = 1;
}
