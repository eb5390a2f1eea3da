/*
 * Converts between twips and ruler pixels, compares two snapshots, and works out which column and
 * which paragraph format a ruler shows. Everything is computed from the snapshot passed in, and
 * nothing is cached. GetColumnOffsets is the base for column geometry, with ColumnWidth as a
 * shortcut to its width. The mixed-indent tests choose between the selection's format and the
 * start paragraph's.
 */
#include "docwindow/rulers/RulerState.h"

#include <cstring>

#include "document/formatting/FormatOps.h"

namespace {

constexpr int32_t kRulerTwipsPerInch = 1440;

// Compares raw memory, padding included, so it suits only plain records and arrays without
// pointers to owned data.
template <class T>
bool RulerSameBytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool RulerUndefined16(int16_t v) {
    return v == static_cast<int16_t>(0x8000);
}

}  // namespace

int32_t RulerPixels(const TRulerState& s, int32_t twips) {
    const int64_t n = static_cast<int64_t>(twips) * s.PixelsPerInch;
    // Half up for positive values, toward zero below: the document's own rounding.
    return static_cast<int32_t>(n / kRulerTwipsPerInch + (n % kRulerTwipsPerInch >= kRulerTwipsPerInch / 2 ? 1 : 0));
}

int32_t RulerTwips(const TRulerState& s, int32_t pixels) {
    const int32_t ppi = s.PixelsPerInch > 0 ? s.PixelsPerInch : 96;
    const int64_t n = static_cast<int64_t>(pixels) * kRulerTwipsPerInch;
    // Division truncates toward zero, so half must carry the sign of n to round negative distances
    // like positive ones.
    const int64_t half = n >= 0 ? ppi / 2 : -(ppi / 2);
    return static_cast<int32_t>((n + half) / ppi);
}

bool SameState(const TRulerState& a, const TRulerState& b, bool vertical) {
    // Of the caret position only the page counts, so moving within a page does not by itself make
    // the states differ. A new snapshot field that affects painting must be added to this
    // function.
    if (a.CaretPos.PageIndex != b.CaretPos.PageIndex || a.Zoom != b.Zoom || !(a.PageRect == b.PageRect) ||
        !(a.ViewRect == b.ViewRect) || a.Unit != b.Unit || a.Preview != b.Preview ||
        a.PixelsPerInch != b.PixelsPerInch || a.ViewMode != b.ViewMode)
        return false;
    const TPageParamsRec& p = a.PageParams;
    const TPageParamsRec& q = b.PageParams;
    if (vertical)
        return p.PageHeight == q.PageHeight && p.TopMargin == q.TopMargin && p.BottomMargin == q.BottomMargin &&
               p.HeaderDistance == q.HeaderDistance && p.FooterDistance == q.FooterDistance &&
               a.ScrollY == b.ScrollY && a.HideWhiteSpace == b.HideWhiteSpace &&
               a.EditedHeaderFooter == b.EditedHeaderFooter && a.Story == b.Story;
    return ParFormatsEqual(a.SelFormat, b.SelFormat) && ParFormatsEqual(a.StartFormat, b.StartFormat) &&
           p.PageWidth == q.PageWidth && p.LeftMargin == q.LeftMargin && p.RightMargin == q.RightMargin &&
           p.MirrorMargins == q.MirrorMargins && a.ScrollX == b.ScrollX && a.DefaultTab == b.DefaultTab &&
           RulerSameBytes(a.Columns, b.Columns) && a.ColumnIndex == b.ColumnIndex && a.AtRowEnd == b.AtRowEnd &&
           RulerSameBytes(a.CellEdges, b.CellEdges) && a.CellLeft == b.CellLeft && a.CellRight == b.CellRight &&
           a.NormalMargin == b.NormalMargin && a.NormalTextWidth == b.NormalTextWidth;
}

int32_t ColumnWidth(const TRulerState& s) {
    return GetColumnOffsets(s).width;
}

TColumnOffsets GetColumnOffsets(const TRulerState& s) {
    TColumnOffsets o;
    const int32_t textWidth = s.PageParams.PageWidth - s.PageParams.LeftMargin - s.PageParams.RightMargin;
    // Without a column index or a second column, both offsets stay zero and the width is the whole
    // text width.
    if (s.ColumnIndex < 0 || EffectiveColumnCount(s.Columns) < 2) {
        o.width = textWidth;
        return o;
    }
    TPageParamsRec params = s.PageParams;
    params.TextWidth = textWidth;
    const TColumnRec c = GetColumnBounds(s.Columns, params, s.ColumnIndex);
    o.left = RulerPixels(s, c.X);
    o.right = RulerPixels(s, textWidth - c.X - c.Width);
    o.width = c.Width;
    return o;
}

// One undefined indent is enough: both left markers then come from the start paragraph, never from
// two different formats.
bool LeftIndentsMixed(const TRulerState& s) {
    return RulerUndefined16(s.SelFormat.FirstIndent) || RulerUndefined16(s.SelFormat.LeftIndent);
}

bool RightIndentMixed(const TRulerState& s) {
    return RulerUndefined16(s.SelFormat.RightIndent);
}

// The reference points into s, so it is valid only as long as that snapshot.
const TParFormatRec& ShownLeftFormat(const TRulerState& s) {
    return LeftIndentsMixed(s) ? s.StartFormat : s.SelFormat;
}

const TParFormatRec& ShownRightFormat(const TRulerState& s) {
    return RightIndentMixed(s) ? s.StartFormat : s.SelFormat;
}
