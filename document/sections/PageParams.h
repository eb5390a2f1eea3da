// The page geometry and text columns of a section: the two records with their defaults and clamping,
// the extent of one column in the text area and the rebalancing of unequal columns. Lengths in twips.
#pragma once
#include <cstddef>
#include <cstdint>

// Line numbering of a section's pages (the last 16 bytes of TPageParamsRec).
struct TLineNumberingRec {
    int32_t Step;      // every n-th line is numbered; 0 = no line numbers
    int32_t Distance;  // from the text; 0 = not given (automatic)
    int32_t Start;     // the first number; 1 after InitPageParams
    uint8_t Restart;   // 0 on every page, 1 at every section, 2 never (continuous)
};
static_assert(sizeof(TLineNumberingRec) == 16);

// Indexes of the cached metrics of TPageParamsRec.
enum TPageMetric { pmWidth, pmHeight, pmLeft, pmRight, pmTop, pmBottom, kPageMetricCount };

// One per section, copied by value into dialogs and undo records; the offsets are those of the stored
// images (the column dialog reads TextWidth at 92, the Word reader the flags at 40 to 43).
struct TPageParamsRec {
    int32_t PageWidth;       // 1440 .. 31680 after ClampPageParams; default 12240
    int32_t PageHeight;      // 1440 .. 31680 after ClampPageParams; default 15840
    int32_t Orientation;     // 1 = landscape, else portrait
    int32_t TextHeightPx;    // cached: screen pixels of PageHeight - TopMargin - BottomMargin
    int32_t LeftMargin;      // the inside margin when margins are mirrored
    int32_t RightMargin;     // the outside margin when margins are mirrored
    int32_t TopMargin;
    int32_t BottomMargin;
    int32_t HeaderDistance;  // from the page top; at most 40 % of PageHeight after ClampPageParams
    int32_t FooterDistance;  // from the page bottom; likewise
    uint8_t MirrorMargins;       // 1 = left and right margins swap on even pages
    uint8_t DifferentOddEven;    // 1 = odd and even pages have their own headers and footers
    uint8_t DifferentFirstPage;  // 1 = the section's first page has its own header and footer
    uint8_t NoEndnotesHere;      // 1 = endnotes are not collected at the end of this section
    int32_t ScreenMetrics[kPageMetricCount];  // cached: TPageMetric values in screen pixels at 100 %
    int32_t DeviceMetrics[kPageMetricCount];  // cached: the same in device pixels of the current zoom
    int32_t TextWidth;       // PageWidth - LeftMargin - RightMargin, recomputed with the cached metrics
    TLineNumberingRec LineNumbering;
};
static_assert(sizeof(TPageParamsRec) == 112);
static_assert(offsetof(TPageParamsRec, LeftMargin) == 16 && offsetof(TPageParamsRec, FooterDistance) == 36);
static_assert(offsetof(TPageParamsRec, MirrorMargins) == 40 && offsetof(TPageParamsRec, NoEndnotesHere) == 43);
static_assert(offsetof(TPageParamsRec, TextWidth) == 92 && offsetof(TPageParamsRec, LineNumbering) == 96);

// One text column: inside TSectionFormatRec only width and spacing count; a column query fills all five.
struct TColumnRec {
    int32_t X;           // left edge, from the left edge of the text area
    int32_t Width;
    int32_t Spacing;     // the space after the column, to the next one
    int32_t LeftBound;   // x less half the spacing before (x for the first column): what hit tests use
    int32_t RightBound;  // x + width plus half this column's spacing (x + width for the last column)
};
static_assert(sizeof(TColumnRec) == 20);

constexpr int kMaxColumns = 64;

// Section break kinds (TSectionFormatRec.BreakKind).
enum TSectionBreakKind : uint8_t { sbContinuous = 0, sbNewPage = 1, sbEvenPage = 2, sbOddPage = 3 };
// As a break kind given to the applying of a column layout: each section keeps its own.
constexpr uint8_t kKeepBreakKind = 255;

// The first block of a TSection. Values from outside (files, dialogs showing several sections) are not
// trusted: the column queries clamp ColumnCount into 1 .. kMaxColumns themselves.
struct TSectionFormatRec {
    uint8_t BreakKind;    // TSectionBreakKind of the break that ends the section; default 1
    int32_t ColumnCount;  // default 1; kUndefined (0x80000000) in a common format of differing sections
    int32_t EqualWidths;  // non-zero = all columns equally wide (default 1)
    int32_t Spacing;      // between equal columns; default 720
    TColumnRec Columns[kMaxColumns];  // width and spacing of each column when EqualWidths is 0
    int32_t LineBetween;  // 1 = a vertical line between columns
};
static_assert(sizeof(TSectionFormatRec) == 1300);
static_assert(offsetof(TSectionFormatRec, ColumnCount) == 4 && offsetof(TSectionFormatRec, Columns) == 16);
static_assert(offsetof(TSectionFormatRec, LineBetween) == 1296);

// All zero except break kind 1, one column, equal widths and spacing 720.
extern const TSectionFormatRec kDefaultSectionFormat;

// Zero-fills the record, then US Letter with one-inch margins, 720 header and footer distances,
// text width 9360 and line numbering starting at 1.
void InitPageParams(TPageParamsRec& params);
// Brings page size, margins and header and footer distances into range, leaving at least 180 twips of
// text area each way. The text width is not recomputed.
void ClampPageParams(TPageParamsRec& params);
// Twips of text area the margins leave at least, after ClampPageParams and after a margin change.
constexpr int32_t kMinTextExtent = 180;

// The column count as the column queries use it: kUndefined, 0, negative and oversized counts clamped
// into 1 .. kMaxColumns.
int EffectiveColumnCount(const TSectionFormatRec& format);
// The extent of column `column` (clamped to the existing columns) in the text area of params.
TColumnRec GetColumnBounds(const TSectionFormatRec& format, const TPageParamsRec& params, int column);
// Scales unequal column widths so that widths and spacings fill the text width; nothing for fewer than
// two columns or equal widths.
void BalanceColumnWidths(TSectionFormatRec& format, const TPageParamsRec& params);
