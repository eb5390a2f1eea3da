// What the page painter draws around and between the text: the page's margin colour and text boundaries, the
// captions of headers and footers edited in place, the separator above notes and the rules between columns.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "document/colors/ColorManager.h"
#include "document/colors/ColorScheme.h"
#include "document/Doc.h"
#include "document/paragraphs/Line.h"
#include "document/sections/PageParams.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "foundation/settings/Options.h"
#include "graphics/GdiScope.h"
#include "graphics/ServiceBitmap.h"
#include "layout/boxes/Box.h"
#include "layout/paint/BoxPaintInternal.h"
#include "layout/paint/PagePaint.h"
#include "layout/pagination/Pagination.h"

namespace {

// Also used as a mask: it keeps the three colour channels and drops the top byte of a colour
// value.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kLightGrey = 0xC0C0C0;
constexpr int kBoundaryPattern = 3;    // two dots of every eight
constexpr int32_t kCaptionInset = 10;  // pixels between a caption and the page's (or text's) edge
constexpr int32_t kCaptionGap = 2;     // pixels between a caption and its header or footer box

// The page's text area in device pixels relative to the page's top-left corner: the margins left and right,
// the body's top and bottom (the whole height where the header and footer bands are kept).
struct TTextFrame {
    // These are edge positions, not margin widths: right and bottom are measured from the page's
    // left and top and lie just past the text area.
    int32_t left = 0, right = 0, top = 0, bottom = 0;
    int32_t width = 0, height = 0;
};

// When this holds, TextFrame leaves top at 0 and bottom at the page height, so only the side
// margins take up space.
bool KeepsHeaderFooterBands(const TDoc& doc) {
    return (Options().viewFlags & vfKeepHeaderFooterBands) || doc.EditedHeaderFooter;
}

// The result can be null, and each caller has its own fallback: no side margins, a plain caption,
// or no inherited mark.
const TSection* PageSection(const TPage& page) {
    return page.Section ? page.Section->GetPageSection() : nullptr;
}

// Starts from the whole page and moves the edges inwards, so a page without a section keeps its
// full width. Margins and body limits come in twips and are converted here; the page's own size is
// already in pixels.
TTextFrame TextFrame(const TDoc& doc, const TPage& page) {
    TTextFrame f;
    f.width = page.ViewBounds.Width();
    f.height = page.ViewBounds.Height();
    f.right = f.width;
    f.bottom = f.height;
    if (const TSection* section = PageSection(page)) {
        const TPageSideMargins side = GetPageSideMargins(section->PageParams, page.PageIndex);
        f.left = doc.TwipsToPixelsX(side.left);
        f.right = f.width - doc.TwipsToPixelsX(side.right);
    }
    if (!KeepsHeaderFooterBands(doc)) {
        f.top = doc.TwipsToPixelsY(page.GetBodyTop());
        f.bottom = doc.TwipsToPixelsY(page.Height() - page.GetBottomReserve());
    }
    return f;
}

// Each channel moves by 4, away from the nearer end; white stays white.
uint32_t CornerShade(uint32_t color) {
    // Without this exit white would turn into 0xFBFBFB, because each channel of 255 would lose 4.
    if ((color & kWhite) == kWhite) return kWhite;
    uint32_t shaded = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t c = (color >> shift) & 0xFF;
        // The direction changes at 64, which keeps a channel from wrapping below 0 or above 255:
        // 64 becomes 60, 63 becomes 67, and 0xC0C0C0 becomes 0xBCBCBC. The top byte of the colour
        // is not carried over.
        shaded |= (c >= 64 ? c - 4 : c + 4) << shift;
    }
    return shaded;
}

// ---- captions

// The first line of the page's body: its header, laid out for the paint, comes first in the tree.
const TLine* FirstBodyLine(const TPage& page) {
    for (int i = 0; i < page.ChildCount(); ++i) {
        const TBox* child = page.Child(i);
        // Header and footer are recognised by address. A child that yields no line is passed over
        // and the search goes on with the next one.
        if (child == page.HeaderBox || child == page.FooterBox) continue;
        if (const TLine* line = child->GetFirstLine(kTextStories)) return line;
    }
    return nullptr;
}

bool StartsSection(TDoc& doc, const TPage& page, const TSection& section) {
    const TLine* first = FirstBodyLine(page);
    if (!first || !first->Par || section.FirstPar < 0 || section.FirstPar >= doc.GetParCount()) return false;
    const TPar* par = doc.GetPar(section.FirstPar);
    return first->Par == par && par->GetLineCount() > 0 && par->GetLine(0) == first;
}

std::wstring CaptionText(TDoc& doc, const TPage& page, bool footer) {
    const TSection* section = PageSection(page);
    std::wstring kind = footer ? L"Footer" : L"Header";
    if (section) {
        const TPageParamsRec& pp = section->PageParams;
        // The first-page caption wins over odd and even, so a section with both settings shows it
        // on its opening page. The page's lines are searched only when the section has a different
        // first page.
        if (pp.DifferentFirstPage && StartsSection(doc, page, *section))
            kind = footer ? L"First Page Footer" : L"First Page Header";
        else if (pp.DifferentOddEven)  // an odd index is an even page number
            kind = (page.PageIndex & 1) ? (footer ? L"Even Page Footer" : L"Even Page Header")
                                        : (footer ? L"Odd Page Footer" : L"Odd Page Header");
    }
    if (section && doc.Sections.Count() > 1) {
        wchar_t text[64];
        // Ordinal counts from 0, so the first section reads "Section 1". The longest text is 37
        // characters (8, up to 11 for the number, a space, 17 for the kind), which fits the
        // buffer; a longer kind must be checked against it.
        std::swprintf(text, 64, L"Section %d %ls", static_cast<int>(section->Ordinal + 1), kind.c_str());
        return text;
    }
    return kind;
}

// The box's story is inherited when it is none of the section's own six.
bool InheritsHeaderFooter(const TPage& page, const TField* field) {
    const TSection* section = PageSection(page);
    // With no section or no story there is nothing to compare, and the box counts as not
    // inherited. Since field is not null below, empty slots among the six cannot match it.
    if (!section || !field) return false;
    return std::none_of(std::begin(section->HeadersFooters), std::end(section->HeadersFooters),
                        [field](const TField* own) { return own == field; });
}

// Both ways draw with the font, text colour and background mode already set in the device context,
// so the caller prepares these first.
void DrawCaption(HDC dc, int32_t x, int32_t y, const std::wstring& text) {
    if (const auto draw = Answers<TPagePaintServices>().drawCaption)
        draw(dc, x, y, text);
    else
        ExtTextOutW(dc, x, y, 0, nullptr, text.c_str(), static_cast<UINT>(text.size()), nullptr);
}

// Measures with the font currently selected in dc, so the caption font must be selected before the
// call.
SIZE TextSize(HDC dc, const std::wstring& text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

// The caption's font: "Arial" of 8 points, 85 % of that at zoom 50 or less, at the screen's resolution.
HFONT CreateCaptionFont(const TDoc& doc) {
    // Tenths of a point: 80 is 8 points and 68 is 6.8.
    const int tenths = doc.zoom <= 50 ? 68 : 80;
    const int dpi = GetDeviceCaps(MeasuringDC(), LOGPIXELSY);
    LOGFONTW font{};
    // A point is 1/72 inch, hence 720 for tenths. At 96 dpi, 80 gives 11 pixels and 68 gives 9.
    // The minus sign asks GDI for the character height without internal leading.
    font.lfHeight = -MulDiv(tenths, dpi, 720);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    wcscpy_s(font.lfFaceName, L"Arial");
    // The caller owns the font and must delete it.
    return CreateFontIndirectW(&font);
}

}  // namespace

namespace box_paint {

void PaintMarginColor(const TPaintTarget& t, TPage& page, int32_t x, int32_t y) {
    if (!CurrentInterfaceScheme().IsSet(sePageMargin)) return;
    const uint32_t color = ColorManager().CurrentPalette().Color(sePageMargin);
    const uint32_t corner = CornerShade(color);
    const TTextFrame f = TextFrame(t.doc, page);
    // Here r is the right edge of the text area, while right is the right edge of the page; bottom
    // and end differ in the same way.
    const int32_t l = x + f.left, r = x + f.right, top = y + f.top, bottom = y + f.bottom;
    const int32_t right = x + f.width, end = y + f.height;
    // Eight rectangles surround the text area without overlapping: four sides in the margin
    // colour, then four corners in the shade. When the header and footer bands are kept, top
    // equals y and bottom equals end, so the top and bottom strips and the corners have no height
    // and the sides run the full page.
    Fill(t, TRect{l, y, r, top}, color);
    Fill(t, TRect{l, bottom, r, end}, color);
    Fill(t, TRect{x, top, l, bottom}, color);
    Fill(t, TRect{r, top, right, bottom}, color);
    Fill(t, TRect{x, y, l, top}, corner);
    Fill(t, TRect{r, y, right, top}, corner);
    Fill(t, TRect{x, bottom, l, end}, corner);
    Fill(t, TRect{r, bottom, right, end}, corner);
}

void PaintTextBoundaries(const TPaintTarget& t, TPage& page, int32_t x, int32_t y) {
    if (!(Options().viewFlags & vfTextBoundaries)) return;
    const uint32_t color = ColorManager().CurrentPalette().Color(sePageMarginBorder);
    const TTextFrame f = TextFrame(t.doc, page);
    if (!KeepsHeaderFooterBands(t.doc)) {
        // The lines lie one pixel outside the text area, hence top - 1 but plain bottom, which is
        // already past it. Line ends are inclusive: a page 800 wide runs from x to x + 799.
        DottedLineH(t, x, x + f.width - 1, y + f.top - 1, color, kBoundaryPattern);
        DottedLineH(t, x, x + f.width - 1, y + f.bottom, color, kBoundaryPattern);
    }
    DottedLineV(t, x + f.left - 1, y, y + f.height - 1, color, kBoundaryPattern);
    DottedLineV(t, x + f.right, y, y + f.height - 1, color, kBoundaryPattern);
}

void PaintHeaderFooterCaptions(const TPaintTarget& t, TPage& page, int32_t x, int32_t y) {
    TDoc& doc = t.doc;
    TColorPalette& palette = ColorManager().CurrentPalette();
    const uint32_t markColor = palette.Color(seSpecialSymbol);
    const TTextFrame f = TextFrame(doc, page);
    const bool boundaries = (Options().viewFlags & vfTextBoundaries) != 0;
    // Captions line up with the text margins only while the boundaries are shown; otherwise they
    // sit near the page's edges.
    const int32_t textLeft = x + (boundaries ? f.left : 0) + kCaptionInset;
    const int32_t textRight = x + (boundaries ? f.right : f.width) - kCaptionInset;

    // Declared before the selection so that it is destroyed after it; GDI does not delete a font
    // that is still selected.
    TGdiObject<HFONT> font(CreateCaptionFont(doc));
    TSelection selected(t.dc, font.get());
    TColorsScope colors(t.dc);
    const int oldMode = SetBkMode(t.dc, TRANSPARENT);
    // The top byte is cleared because a COLORREF uses it to mark palette forms; with 0 there the
    // value is plain RGB.
    SetTextColor(t.dc, palette.Color(seAutoText) & kWhite);
    for (const bool footer : {false, true}) {
        const TBox* box = footer ? page.FooterBox : page.HeaderBox;
        if (!box) continue;
        const int32_t top = y + box->ViewBounds.top, bottom = y + box->ViewBounds.bottom;
        DottedLineH(t, x, x + f.width - 1, top - 1, markColor, kBoundaryPattern);
        DottedLineH(t, x, x + f.width - 1, bottom, markColor, kBoundaryPattern);
        const std::wstring caption = CaptionText(doc, page, footer);
        const SIZE size = TextSize(t.dc, caption);
        // The header's caption goes above its box and the footer's below. With a caption 14 high,
        // a header box starting at 100 puts the text at 84, and a footer box ending at 900 puts it
        // at 902.
        const int32_t textTop = footer ? bottom + kCaptionGap : top - kCaptionGap - size.cy;
        DrawCaption(t.dc, textLeft, textTop, caption);
        if (InheritsHeaderFooter(page, footer ? page.FooterField : page.HeaderField)) {
            const std::wstring same = L"Same as Previous";
            DrawCaption(t.dc, textRight - TextSize(t.dc, same).cx, textTop, same);
        }
    }
    // The loop has no early return, so the old mode is always put back; keep it so when adding
    // exits.
    SetBkMode(t.dc, oldMode);
}

void PaintNoteSeparator(const TPaintTarget& t, const TBox& box, int32_t x, int32_t y) {
    TDoc& doc = t.doc;
    const int32_t height = std::max(1, doc.TwipsToPixelsY(16));
    const int32_t room = box.ViewBounds.Width() - box.ViewInsets.left - box.ViewInsets.right;
    // The rule is cut to the room between the box's side insets, so a narrow column gets a shorter
    // one.
    const int32_t width = std::min(doc.TwipsToPixelsY(2880), room);
    // The rule is centred in the box's top inset: with an inset of 21 and a height of 1 it starts
    // 10 pixels down.
    const int32_t left = x + box.ViewInsets.left, top = y + (box.ViewInsets.top - height) / 2;
    const uint32_t color = t.onScreen && !t.preview ? ColorManager().AdjustToBackground(kLightGrey)
                                                    : ColorManager().CurrentPalette().Color(seAutoText);
    Fill(t, TRect{left, top, left + width, top + height}, color);
}

void PaintColumnRules(const TPaintTarget& t, const TBox& set, int32_t x, int32_t y) {
    TDoc& doc = t.doc;
    const int32_t length = doc.TwipsToPixelsX(set.RuleHeight);
    uint32_t color = ColorManager().CurrentPalette().Color(seAutoText);
    if (t.onScreen && doc.EditedHeaderFooter) color = ColorManager().AdjustToBackground(kLightGrey);
    // The last column has no rule after it. With no columns last stays -1 and the loop below does
    // not run; a single column gets no rule either.
    int last = -1;
    for (int i = 0; i < set.ChildCount(); ++i)
        if (set.Child(i)->Is(bfColumn)) last = i;
    for (int i = 0; i < last; ++i) {
        const TBox* column = set.Child(i);
        if (!column->Is(bfColumn)) continue;
        const int32_t edge = x + column->ViewBounds.right, top = y + column->ViewBounds.top;
        if (t.printing) {
            // The printed rule is 16 twips wide and straddles the column's edge: an edge at 5000
            // gives a rule from 4992. It is computed from the twips bounds, and its width is at
            // least one device pixel.
            const int32_t left = x + doc.TwipsToPixelsX(column->Bounds.right - 8);
            Fill(t, TRect{left, top, left + std::max(1, doc.TwipsToPixelsX(16)), top + length}, color);
        } else {
            Fill(t, TRect{edge, top, edge + 1, top + length}, color);
        }
    }
}

}  // namespace box_paint
