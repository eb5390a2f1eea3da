// Page parameters and text columns: defaults, clamping, column extents and rebalancing.
#include "document/sections/PageParams.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "foundation/numbers/IntMath.h"

namespace {

constexpr int32_t kMinPageSize = 1440;
constexpr int32_t kMaxPageSize = 31680;

TSectionFormatRec MakeDefaultSectionFormat() {
    TSectionFormatRec format;
    std::memset(&format, 0, sizeof format);
    format.BreakKind = sbNewPage;
    format.ColumnCount = 1;
    format.EqualWidths = 1;
    format.Spacing = 720;
    return format;
}

// a * b / c rounded to nearest for non-negative operands; c > 0.
int32_t MulDivRounded(int64_t a, int64_t b, int64_t c) {
    return SaturateToInt32((a * b * 2 + c) / (c * 2));
}

}  // namespace

const TSectionFormatRec kDefaultSectionFormat = MakeDefaultSectionFormat();

void InitPageParams(TPageParamsRec& params) {
    std::memset(&params, 0, sizeof params);
    params.PageWidth = 12240;
    params.PageHeight = 15840;
    params.LeftMargin = params.RightMargin = params.TopMargin = params.BottomMargin = 1440;
    params.TextWidth = 9360;
    params.HeaderDistance = params.FooterDistance = 720;
    params.LineNumbering.Start = 1;
}

// The order matters: the page size first, then each first margin against the page, then its
// opposite margin against what the first one left.
void ClampPageParams(TPageParamsRec& params) {
    params.PageWidth = std::clamp(params.PageWidth, kMinPageSize, kMaxPageSize);
    params.PageHeight = std::clamp(params.PageHeight, kMinPageSize, kMaxPageSize);
    params.LeftMargin = std::clamp(params.LeftMargin, 0, params.PageWidth - kMinTextExtent);
    params.RightMargin = std::clamp(params.RightMargin, 0, params.PageWidth - kMinTextExtent - params.LeftMargin);
    params.TopMargin = std::clamp(params.TopMargin, 0, params.PageHeight - kMinTextExtent);
    params.BottomMargin = std::clamp(params.BottomMargin, 0, params.PageHeight - kMinTextExtent - params.TopMargin);
    const int32_t maxDistance = PercentOf(params.PageHeight, 40);
    params.HeaderDistance = std::clamp(params.HeaderDistance, 0, maxDistance);
    params.FooterDistance = std::clamp(params.FooterDistance, 0, maxDistance);
}

int EffectiveColumnCount(const TSectionFormatRec& format) {
    return std::clamp(format.ColumnCount, 1, kMaxColumns);  // kUndefined is negative: 1
}

// Equal columns share the text width after the gaps; a stored spacing is capped so that the gaps
// together take at most 70 % of the text width. The column and the count come from records that
// files and dialogs fill, so both are clamped here: a single column has no gap to divide by.
TColumnRec GetColumnBounds(const TSectionFormatRec& format, const TPageParamsRec& params, int column) {
    const int n = EffectiveColumnCount(format);
    const int i = std::clamp(column, 0, n - 1);
    int64_t x, width, spacing, leftBound;
    if (format.EqualWidths != 0) {
        const int64_t textWidth = params.TextWidth;
        int64_t gap = 0;
        if (n > 1) gap = std::max<int64_t>(0, std::min<int64_t>(format.Spacing, textWidth * 7 / 10 / (n - 1)));
        width = std::max<int64_t>(0, (textWidth - gap * (n - 1)) / n);
        spacing = gap;
        x = i * (gap + width);
        leftBound = i > 0 ? x - gap / 2 : x;
    } else {
        x = 0;
        for (int k = 0; k < i; ++k) x += static_cast<int64_t>(format.Columns[k].Width) + format.Columns[k].Spacing;
        width = format.Columns[i].Width;
        spacing = format.Columns[i].Spacing;
        leftBound = i > 0 ? x - format.Columns[i - 1].Spacing / 2 : x;
    }
    int64_t rightBound = x + width;
    if (i < n - 1) rightBound += spacing / 2;
    return {SaturateToInt32(x), SaturateToInt32(width), SaturateToInt32(spacing), SaturateToInt32(leftBound), SaturateToInt32(rightBound)};
}

// The widths are scaled to what the spacings leave of the text width; spacings are kept. Stored widths
// may be zero or negative (files, dialogs): negative ones count as zero, and when no width is left to
// scale the space is shared equally rather than divided by zero.
void BalanceColumnWidths(TSectionFormatRec& format, const TPageParamsRec& params) {
    if (format.EqualWidths != 0) return;
    const int n = EffectiveColumnCount(format);
    if (n < 2) return;
    int64_t sumWidths = 0, sumSpacings = 0;
    for (int k = 0; k < n; ++k) {
        sumWidths += std::max(0, format.Columns[k].Width);
        if (k < n - 1) sumSpacings += format.Columns[k].Spacing;
    }
    if (sumWidths + sumSpacings == params.TextWidth) return;
    const int64_t available = std::max<int64_t>(0, params.TextWidth - sumSpacings);
    for (int k = 0; k < n; ++k) {
        TColumnRec& col = format.Columns[k];
        col.Width = sumWidths > 0 ? MulDivRounded(std::max(0, col.Width), available, sumWidths)
                                  : SaturateToInt32(available / n);
    }
}
