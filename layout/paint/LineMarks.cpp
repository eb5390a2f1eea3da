// The shapes of formatting marks and the line's side marks: tab arrows and tab leaders, the line-break arrow, the
// optional hyphen, the captions of page, column and section breaks, bookmark brackets and position bookmarks,
// the index-entry mark, the pagination marker and the outline button of collapsible headings.
//
// The small shapes are drawn as pixel blocks designed at 96 dots per inch; they do not grow with the zoom. Only
// tab leaders belong to the document and are printed; everything else is drawn on screen only.
#include <windows.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "document/colors/ColorManager.h"
#include "document/colors/ColorScheme.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/formatting/TabTable.h"
#include "document/fonts/FontManager.h"
#include "document/fonts/SharedFont.h"
#include "foundation/numbers/IntMath.h"
#include "foundation/settings/Options.h"
#include "foundation/numbers/Units.h"
#include "graphics/DrawUtils.h"
#include "graphics/GdiScope.h"
#include "graphics/ServiceBitmap.h"
#include "layout/LayoutWindowServices.h"
#include "layout/paint/LineDecorations.h"
#include "layout/paint/LineDecorationsInternal.h"
#include "layout/lines/LineInternal.h"

using namespace deco_internal;

namespace {

const char* const kBreakCaptions[] = {
    "Page Break",
    "Column Break",
    "Section Break (Continuous)",
    "Section Break (Next Page)",
    "Section Break (Even Page)",
    "Section Break (Odd Page)",
};
constexpr int kBreakCaptionCount = static_cast<int>(std::size(kBreakCaptions));

constexpr int32_t kMarkFontHalfPoints = 16;
constexpr uint8_t kPositionBookmarkFlag = 4;  // TField::Flags of a bookmark that marks a position, not a span
constexpr uint32_t kRed = 0x0000FF;

bool ScreenMarks(const TLinePaintState& s) {
    return OnScreen(s) && s.marksShown && s.line && s.line->Par && s.doc;
}

// GDI output limited to the caller's clip (a table cell) and, on screen, to the service bitmap's clip; the text
// is drawn transparently in the given colour. Everything is put back at the end.
class TTextOutScope {
public:
    TTextOutScope(const TLinePaintState& s, uint32_t color) : dc_(s.dc), saved_(s.dc) {
        if (HasCallerClip(s)) IntersectClipRect(dc_, s.clip.left, s.clip.top, s.clip.right, s.clip.bottom);
        if (OnScreen(s)) {
            const TRect& c = s.bitmap->ClipRect();
            IntersectClipRect(dc_, c.left, c.top, c.right, c.bottom);
        }
        SetBkMode(dc_, TRANSPARENT);
        SetTextColor(dc_, color & 0xFFFFFF);
    }

private:
    HDC dc_;
    TSavedDC saved_;
};

// A dotted line of the service bitmap, also inside the caller's clip.
void PatternLine(TLinePaintState& s, int32_t x1, int32_t x2, int32_t y, uint32_t color, int pattern) {
    if (HasCallerClip(s)) {
        if (y < s.clip.top || y >= s.clip.bottom) return;
        x1 = std::max(x1, s.clip.left);
        x2 = std::min(x2, s.clip.right - 1);
    }
    if (x2 < x1) return;
    s.bitmap->DrawPatternLineH(x1, x2, y, static_cast<TColorValue>(color & 0xFFFFFF), pattern);
}

// Brackets and field marks: the text colour on a dimmed line, else the scheme's symbol colour when it sets one.
uint32_t BracketColor(const TLinePaintState& s) {
    if (s.dimmed) return s.textColor;
    return CurrentInterfaceScheme().IsSet(seSpecialSymbol) ? PaletteColor(seSpecialSymbol) : PaletteColor(seAutoText);
}

// The text's top and height on the line, where the line spacing put it.
void TextBand(const TLinePaintState& s, int32_t& top, int32_t& height) {
    top = s.y + BaselineOf(s, DefaultCharFormat) - TextAscentPixels(s);
    height = TextHeightPixels(s);
}

// The width in pixels of the list label drawn left of the line, 0 without one.
int32_t ListLabelWidth(const TLinePaintState& s) {
    const TLine& line = *s.line;
    if (!line.HasListLabel()) return 0;
    const TPar* label = line.Par->ListLabel;
    if (!label || label->GetLineCount() == 0) return 0;
    const TLine* l = label->GetLine(0);
    return s.doc->ScaleByZoomY(DocUnitsToPixels(l->X(l->CharCount) - l->X(0), nullptr));
}

int32_t DefaultOutlineButtonSize() {
    int32_t g = 9 * ScreenDpi() / kDefaultScreenDpi;
    if (g % 2 == 0) ++g;
    return std::max<int32_t>(g, 5);
}

}  // namespace

const char* BreakCaption(int index) {
    return index >= 0 && index < kBreakCaptionCount ? kBreakCaptions[index] : nullptr;
}

namespace deco_internal {

TDecorationFontScope::TDecorationFontScope(TLinePaintState& s, const TCharFormatRec& format) : s_(s) {
    TFontManager& fonts = FontManager();
    if (const TSharedFont* current = fonts.CurrentSharedFont()) {
        hadFont_ = true;
        previous_ = current->Format();
    }
    const bool smallCaps = line_internal::IsPropOn(format[cpSmallCaps]);
    const bool script = format[cpVertPos] == 1 || format[cpVertPos] == 2;
    int32_t size = format[cpSize] == kUndefined ? DefaultCharFormat[cpSize] : format[cpSize];
    if (smallCaps && script)
        size = MulDiv(size, 5200, 10000);
    else if (smallCaps)
        size = PercentOf(size, 80);
    else if (script)
        size = PercentOf(size, 65);
    TSharedFont* font =
        fonts.SelectSharedFont(format, s.doc->FontHeightForSize(size), s.dc, true, s.doc->Printing != 0);
    if (font) {
        widths_ = font->Widths();
        ascent_ = font->Ascent();
        lineHeight_ = font->LineHeight();
    }
}

TDecorationFontScope::~TDecorationFontScope() {
    if (hadFont_) FontManager().SelectSharedFont(previous_, previous_[cpSize], s_.dc, true, s_.doc->Printing != 0);
}

int32_t TDecorationFontScope::CharWidth(uint8_t c) const {
    return widths_ ? widths_[c] : 0;
}

}  // namespace deco_internal

// The arrow on screen with the tab marks; the leader on every device.
void PaintTabMark(TLinePaintState& s, int32_t i, uint8_t kind, uint8_t leader) {
    if (!s.line || !s.line->Par || !s.doc || !s.dc) return;
    const int32_t cellLeft = LineCharX(s, i), cellRight = LineCharX(s, i + 1);
    const int32_t cellWidth = cellRight - cellLeft;
    const int32_t cellTop = s.textTop, cellHeight = s.fontAscent;
    if (ScreenMarks(s) && (s.markKinds & mkTabs)) {
        const int32_t left = cellLeft + (cellWidth - 10) / 2, top = cellTop + (cellHeight - 5) / 2;
        FillTargetBox(s, left, top + 2, 12, 1, s.markColor);
        FillTargetBox(s, left + 6, top, 2, 5, s.markColor);
        FillTargetBox(s, left + 8, top + 1, 2, 3, s.markColor);
    }
    if (leader < 1 || leader > 3 || cellWidth <= 0) return;
    const char c = leader == 1 ? '.' : leader == 2 ? '-' : '_';
    TCharFormatRec format = s.format;
    format[cpSmallCaps] = 0;
    TDecorationFontScope font(s, format);
    const int32_t w = font.CharWidth(static_cast<uint8_t>(c));
    if (w <= 0) return;
    int32_t count = cellWidth / w;
    // Keep the baseline of the run whatever the leader's font is.
    const int32_t top = cellTop + s.fontAscent - font.Ascent();
    TTextOutScope out(s, s.textColor);
    if (leader == 3) {
        count += std::max(1, PercentOf(count, 20));
        const std::string text(static_cast<size_t>(count), c);
        IntersectClipRect(s.dc, cellLeft, top, cellRight, top + font.LineHeight());
        TextOutA(s.dc, cellLeft, top, text.data(), count);
        return;
    }
    if (count <= 0) return;
    int32_t start = cellLeft + cellWidth % w;
    if (kind == tkCenter) start = cellLeft + (cellWidth % w) / 2;
    const std::string text(static_cast<size_t>(count), c);
    const std::vector<INT> dx(static_cast<size_t>(count), w);
    ExtTextOutA(s.dc, start, top, 0, nullptr, text.data(), static_cast<UINT>(count), dx.data());
}

// A return arrow: shaft, head and riser, centred on the ascent.
void PaintLineBreakMark(TLinePaintState& s, int32_t i) {
    if (!ScreenMarks(s)) return;
    const int32_t x = LineCharX(s, i) + (s.doc->ScaleByZoomY(11) - 11) / 2;
    const int32_t y = s.textTop + (s.fontAscent - 7) / 2;
    const uint32_t c = s.markColor;
    FillTargetBox(s, x, y + 4, 9, 1, c);
    FillTargetBox(s, x + 1, y + 3, 2, 3, c);
    FillTargetBox(s, x + 2, y + 2, 2, 5, c);
    FillTargetBox(s, x + 9, y, 1, 4, c);
}

void PaintOptionalHyphenMark(TLinePaintState& s, int32_t i) {
    if (!ScreenMarks(s) || !(s.markKinds & mkOptionalHyphens)) return;
    const int32_t x = (LineCharX(s, i) + LineCharX(s, i + 1)) / 2;
    const int32_t top = s.textTop + 2;
    const int32_t height = std::max(1, s.FontLineHeight() - 4);
    const uint32_t c = s.markColor;
    FillTargetBox(s, x, top, 1, height, c);
    FillTargetBox(s, x + 1, top - 1, 3, 1, c);
    FillTargetBox(s, x - 3, top + height - 1, 3, 1, c);
}

// The caption centred in a cell at least 30 pixels wider than it, between dotted lines: one of every second
// pixel for a page break, of every third for a column break, two of them for a section break.
void PaintBreakMark(TLinePaintState& s, int32_t i, uint8_t code, int32_t sectionBreakKind) {
    if (!ScreenMarks(s) || !s.dc) return;
    int index = -1;
    if (code == 8)
        index = 0;
    else if (code == 6)
        index = 1;
    else if (code == 3 && sectionBreakKind >= 0 && sectionBreakKind <= 3)
        index = sectionBreakKind + 2;
    const char* caption = BreakCaption(index);
    if (!caption) return;
    const int length = static_cast<int>(std::char_traits<char>::length(caption));
    TCharFormatRec format = LabelCharFormat;
    format[cpSize] = kMarkFontHalfPoints;
    TDecorationFontScope font(s, format);
    SIZE extent{};
    GetTextExtentPoint32A(s.dc, caption, length, &extent);
    const int32_t cellLeft = LineCharX(s, i);
    const int32_t d = std::max(LineCharX(s, i + 1) - cellLeft, static_cast<int32_t>(extent.cx) + 30);
    const int32_t captionLeft = cellLeft + (d - extent.cx) / 2;
    const int32_t top = s.textTop + (s.FontLineHeight() - extent.cy) / 2;
    if (extent.cx < d - 2) {
        const int32_t y = top + extent.cy / 2 - s.doc->ScaleByZoomY(1) / 2;
        const int32_t leftEnd = captionLeft - 2, rightStart = captionLeft + extent.cx + 1;
        const int32_t end = cellLeft + d - 1;
        const int pattern = code == 8 ? 0 : 1;
        for (int32_t row : code == 3 ? std::vector<int32_t>{y - 1, y + 1} : std::vector<int32_t>{y}) {
            PatternLine(s, cellLeft, leftEnd, row, s.markColor, pattern);
            PatternLine(s, rightStart, end, row, s.markColor, pattern);
        }
    }
    TTextOutScope out(s, s.markColor);
    TextOutA(s.dc, captionLeft, top, caption, length);
}

// A position bookmark is a thin red frame at its place; a bookmark's span shows "[" at its start and "]" at its
// end, drawn as strokes 2 pixels thick over the height of the text.
void PaintBookmarkMark(TLinePaintState& s, int32_t i, const TField& field, bool start) {
    if (!OnScreen(s) || !s.line || !s.line->Par || !s.doc) return;
    const int32_t x = LineCharX(s, i);
    int32_t top, height;
    TextBand(s, top, height);
    if (height < 4) height = 4;
    if (field.Flags & kPositionBookmarkFlag) {
        FrameTarget(s, TRect{x - 1, top, x + 1, top + height},
                    ColorManager().AdjustToGivenBackground(kRed, s.background));
        return;
    }
    const uint32_t c = BracketColor(s);
    const int32_t left = start ? x - 1 : x - 4;
    FillTargetBox(s, start ? left : left + 3, top, 2, height, c);
    FillTargetBox(s, left, top, 5, 2, c);
    FillTargetBox(s, left, top + height - 2, 5, 2, c);
}

// A small pillar under a roof, 8 pixels wide, where an index entry starts.
void PaintIndexEntryMark(TLinePaintState& s, int32_t i) {
    if (!OnScreen(s) || !s.line || !s.line->Par || !s.doc) return;
    const int32_t left = LineCharX(s, i) - 4;
    int32_t top, height;
    TextBand(s, top, height);
    if (height < 8) height = 8;
    const uint32_t c = BracketColor(s);
    for (int k = 0; k < 4; ++k) {
        FillTargetBox(s, left + 3 - k, top + k, 1, 2, c);
        FillTargetBox(s, left + 4 + k, top + k, 1, 2, c);
    }
    FillTargetBox(s, left + 3, top + 2, 2, height - 4, c);
    FillTargetBox(s, left, top + height - 2, 8, 2, c);
}

// A square left of the text of a paragraph that keeps with the next, keeps its lines together, starts a page or
// has no line numbers.
void PaintPaginationMarker(TLinePaintState& s) {
    if (!ScreenMarks(s) || s.line->Index != 0 || InListLabelPar(s)) return;
    const TParFormatRec& f = s.line->Par->Format;
    if (!(f.KeepWithNext > 0 || f.KeepTogether > 0 || f.PageBreakBefore > 0 || f.NoLineNumbers > 0)) return;
    const TDoc& doc = *s.doc;
    const int32_t q = std::max(1, doc.TwipsToPixelsY(60));
    const uint32_t color = s.dimmed ? ColorManager().AdjustToBackground(0xC0C0C0) : PaletteColor(seSpecialSymbol);
    int32_t start = std::min<int32_t>(0, s.line->GetCharX(0));
    if (const int32_t label = ListLabelWidth(s)) {
        start = std::min(start, s.line->GetCharX(0) - MulDiv(label, 100, std::max(1, doc.zoom)));
    }
    const int32_t left = s.x + std::max({2, q / 3, doc.ScaleByZoomY(start) + s.boxOffset - 2 * q});
    const int32_t top = s.y + SpaceAbovePixels(s) + (TextHeightPixels(s) - q) / 2;
    FillTargetBox(s, left, top, q, q, color);
}

// The button of a collapsible heading: a framed square with a minus, a plus while collapsed.
void PaintOutlineButton(TLinePaintState& s) {
    if (!OnScreen(s) || !s.line || !s.line->Par || !s.doc || InListLabelPar(s)) return;
    TDoc& doc = *s.doc;
    const TPar& par = *s.line->Par;
    const TLineDecorationServices& services = Answers<TLineDecorationServices>();
    const TLayoutWindowServices& window = Answers<TLayoutWindowServices>();
    if (doc.EditedHeaderFooter || !s.line->IsLabelLine()) return;
    if (!services.isCollapsibleHeading || !services.isCollapsibleHeading(doc, par.Index)) return;
    const bool collapsed = par.Format.Collapsed > 0;
    const int32_t buttonPar = window.outlineButtonPar ? window.outlineButtonPar(doc) : -1;
    if (buttonPar != par.Index && !collapsed) return;
    const int32_t g = services.outlineButtonSize ? services.outlineButtonSize() : DefaultOutlineButtonSize();
    if (g < 5) return;
    const int32_t left = LineCharX(s, 0) - 2 * g - ListLabelWidth(s);
    const int32_t top = s.y + SpaceAbovePixels(s) + (TextHeightPixels(s) - g) / 2;
    const uint32_t red = ColorManager().AdjustToBackground(kRed);
    FillTargetBox(s, left, top, g, g, PaletteColor(sePageBackground));
    FillTargetBox(s, left + 2, top + g / 2, g - 4, 1, red);
    if (collapsed) FillTargetBox(s, left + g / 2, top + 2, 1, g - 4, red);
    FrameTarget(s, TRect{left, top, left + g, top + g}, red);
}
