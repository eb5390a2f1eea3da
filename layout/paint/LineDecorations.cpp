// Line decorations drawn behind the text: highlight, field shading, paragraph shading and paragraph borders;
// the drawing target the decoration files share (the service bitmap on screen, brushes on another device), and
// the seam of the services they ask of higher code.
//
// On screen every fill writes the service bitmap's pixels, clipped to its clip rectangle (the box being painted)
// and to the caller's clip (a table cell); on a printer the same rectangles are filled with brushes, clipped to
// the caller's clip, and GDI clips to the device.
#include "layout/paint/LineDecorations.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "document/formatting/BorderSet.h"
#include "document/colors/ColorManager.h"
#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/services/DocViewInternal.h"
#include "document/fields/Field.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "foundation/numbers/IntMath.h"
#include "foundation/settings/Options.h"
#include "foundation/numbers/Units.h"
#include "graphics/ColorReduction.h"
#include "graphics/DrawUtils.h"
#include "graphics/ServiceBitmap.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"
#include "layout/paint/LineDecorationsInternal.h"
#include "layout/lines/LineEngine.h"
#include "layout/lines/LineInternal.h"

namespace {

constexpr uint32_t kFieldShade = 0xC0C0C0;

bool IsRgb(int32_t color) {
    return (static_cast<uint32_t>(color) & 0xFF000000u) == 0;
}

}  // namespace

namespace deco_internal {

bool HasCallerClip(const TLinePaintState& s) {
    return s.clip.right > s.clip.left && s.clip.bottom > s.clip.top;
}

bool ClipToTarget(const TLinePaintState& s, TRect& rect) {
    if (HasCallerClip(s) && !ClipRectTo(rect, s.clip)) return false;
    if (OnScreen(s)) return s.bitmap->ClipToBitmap(rect);
    return rect.right > rect.left && rect.bottom > rect.top;
}

void FillTarget(TLinePaintState& s, TRect rect, uint32_t color) {
    if (!ClipToTarget(s, rect)) return;
    const TColorValue c = static_cast<TColorValue>(color & 0xFFFFFF);
    if (OnScreen(s))
        s.bitmap->FillRect(rect, c);
    else if (s.dc)
        FillRectColor(s.dc, rect, c);
}

void FrameTarget(TLinePaintState& s, const TRect& rect, uint32_t color) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    FillTarget(s, TRect{rect.left, rect.top, rect.right, rect.top + 1}, color);
    FillTarget(s, TRect{rect.left, rect.bottom - 1, rect.right, rect.bottom}, color);
    FillTarget(s, TRect{rect.left, rect.top, rect.left + 1, rect.bottom}, color);
    FillTarget(s, TRect{rect.right - 1, rect.top, rect.right, rect.bottom}, color);
}

int32_t ScrollXOf(const TLinePaintState& s) {
    const TDocView* view = s.doc ? MadeDocView(*s.doc) : nullptr;
    return view ? view->ScrollX : 0;
}

uint32_t PaletteColor(int entry) {
    return ColorManager().CurrentPalette().Color(entry);
}

uint32_t Lightened(uint32_t color) {
    return static_cast<uint32_t>(LightenColor(static_cast<TColorValue>(color & 0xFFFFFF)));
}

uint32_t TextColorOf(const TLinePaintState& s, const TCharFormatRec& format) {
    if (s.dimmed) return ColorManager().AdjustToBackground(0xC0C0C0);
    if (IsRgb(format[cpColor])) return static_cast<uint32_t>(format[cpColor]);
    if (s.background != kAutoColor) return EnsureContrast(0, s.background);
    return PaletteColor(seAutoText);
}

int32_t SpaceAbovePixels(const TLinePaintState& s) {
    return s.doc->TwipsToPixelsY(s.line->GetSpaceAbove());
}

// The line painter's baseline: exact spacing puts it at 80 % of the height, a drop cap at 80 % of its box, and
// a reduced multiple spacing lifts it by the part of the plain ascent that the spacing takes away.
int32_t BaselineOf(const TLinePaintState& s, const TCharFormatRec& format) {
    return LineBaseline(*s.line, *s.doc, format, s.line->GetSpaceAbove());
}

int32_t TextHeightPixels(const TLinePaintState& s) {
    return s.doc->ScaleByZoomY(DocUnitsToPixels(s.line->Ascent + s.line->Descent, nullptr));
}

int32_t TextAscentPixels(const TLinePaintState& s) {
    return s.doc->ScaleByZoomY(DocUnitsToPixels(s.line->Ascent, nullptr));
}

bool InListLabelPar(const TLinePaintState& s) {
    return s.line->Par && line_internal::IsListLabelPar(*s.line->Par);
}

TCharFormatRec LineStartFormat(const TLinePaintState& s) {
    TCharFormatRec f;
    s.doc->GetCharFormatByIndex(s.line->FormatIndex, f);
    return f;
}

uint8_t LineCharClass(const TLinePaintState& s, int32_t n) {
    const TPar& par = *s.line->Par;
    const int32_t c = s.line->FirstChar + n;
    return c >= 0 && c < par.GetCharCount() ? par.GetCharClass(c) : 0;
}

}  // namespace deco_internal

using namespace deco_internal;

int32_t LineCharX(TLinePaintState& s, int32_t n) {
    return s.doc->ScaleByZoomY(s.line->GetCharX(n)) + s.x + s.boxOffset;
}

namespace {

bool Ready(const TLinePaintState& s) {
    return s.line && s.line->Par && s.doc;
}

// TLine.Paint.SpanRect: the characters' columns (scaled horizontally) over the text part of the line: below the
// space above, and on a line with space around the text only as high as the text.
TRect SpanRect(TLinePaintState& s, int32_t from, int32_t to) {
    TLine& line = *s.line;
    const TDoc& doc = *s.doc;
    const TPar& par = *line.Par;
    TRect r;
    r.left = doc.ScaleByZoomX(line.GetCharX(from)) + s.x + s.boxOffset;
    r.right = doc.ScaleByZoomX(line.GetCharX(to)) + s.x + s.boxOffset;
    r.top = s.y;
    const TLineSpacing spacing = GetLineSpacing(par.Format);
    if (spacing.rule == TLineSpacingRule::Exactly) {
        const int32_t extra = doc.TwipsToPixelsY(spacing.value) -
                              doc.ScaleByZoomY(DocUnitsToPixels(line.PlainAscent + line.Descent, nullptr));
        if (extra > 0) r.top += extra;
    }
    const int32_t spaceAbove = line.GetSpaceAbove();
    const bool firstWithSpace = line.Index == 0 && EffectiveSpaceBefore(par) > 0;
    const bool lastWithSpace = line.Index == par.GetLineCount() - 1 && EffectiveSpaceAfter(par) > 0;
    const bool single = spacing.rule == TLineSpacingRule::Multiple && spacing.value == 240;
    if (single && !firstWithSpace && !lastWithSpace) {
        r.bottom = r.top + s.pixelHeight;
    } else {
        const int32_t text =
            doc.ScaleByZoomY(DocUnitsToPixels(line.Ascent + line.Descent, nullptr) + TwipsToPixels(spaceAbove));
        r.bottom = r.top + std::min(text, s.pixelHeight);
    }
    r.top += doc.TwipsToPixelsY(spaceAbove);
    return r;
}

void FillSpan(TLinePaintState& s, int32_t from, int32_t to, uint32_t color) {
    if (to <= from) return;
    FillTarget(s, SpanRect(s, from, to), color);
}

}  // namespace

// The spans between highlight records; the walk ends at the first mark that ends a paragraph, cell or row, or
// breaks the line, so a highlight running on to the paragraph mark stops before it.
void PaintHighlight(TLinePaintState& s) {
    if (!Ready(s) || !(s.line->Flags & lfHighlight) || InListLabelPar(s)) return;
    const TLine& line = *s.line;
    const TPar& par = *line.Par;
    const int32_t end = std::min(line.StreamOffset + line.StreamLength, par.Content.Length());
    const uint8_t* data = par.Content.Data();
    int32_t color = LineStartFormat(s)[cpHighlight];
    int32_t n = 0, spanStart = 0;
    auto paint = [&]() {
        if (!IsRgb(color) || n <= spanStart) return;
        const uint32_t c = static_cast<uint32_t>(color);
        FillSpan(s, spanStart, n, s.dimmed ? Lightened(c) : c);
    };
    for (int32_t off = std::max(line.StreamOffset, 0); off < end;) {
        const uint8_t* p = data + off;
        if (p[0] != 0) {
            const int32_t run = TextRunLength(p, end - off);
            n += run;
            off += run;
            continue;
        }
        if (off + kRecordSize > end) break;
        const uint8_t kind = p[1];
        off += kRecordSize;
        if (kind == cpHighlight) {
            paint();
            spanStart = n;
            color = RecordValue(p);
            continue;
        }
        if (kind == ckSpecialChar) {
            const uint8_t code = static_cast<uint8_t>(RecordValue(p));
            if (code >= 2 && code <= 8) break;
            ++n;
        } else if (kind == ckSectionBreak || kind == ckCellEnd || kind == ckRowEnd) {
            break;
        } else if (IsCharacterKind(kind)) {
            ++n;
        }
    }
    paint();
}

// Only fields proper are shaded: bookmarks, note marks and the anchors of headers, shapes and drop caps are
// markers, not fields. The line flag lfFresh stays set only while the line shows a shaded field, so a line
// without one is not searched again until it is built anew.
void PaintFieldShading(TLinePaintState& s) {
    if (!Ready(s) || s.doc->Fields.Count() == 0 || !(s.line->Flags & lfFresh) || InListLabelPar(s)) return;
    TDoc& doc = *s.doc;
    if (doc.Printing && !(Answers<TLineDecorationServices>().printsFieldShading &&
                          Answers<TLineDecorationServices>().printsFieldShading(doc)))
        return;
    const uint8_t setting = Options().fieldShading;
    if (!((setting == 2 && !doc.PrintPreview) || (setting == 1 && s.marksShown))) return;
    TLine& line = *s.line;
    const TPar& par = *line.Par;
    if (par.Index < 0 || par.Index >= doc.GetParCount() || doc.GetPar(par.Index) != &par) return;
    line.Flags &= ~static_cast<uint32_t>(lfFresh);
    TDocRangeRec range{};
    SetDocRange(par.Index, line.FirstChar, par.Index, line.FirstChar + line.CharCount, range);
    std::vector<view_internal::TFieldSpan> fields;
    view_internal::FieldsInRange(doc, range, fkField, fields);
    uint32_t color = ColorManager().AdjustToGivenBackground(kFieldShade, s.background);
    if (s.dimmed) color = Lightened(color);
    for (const view_internal::TFieldSpan& f : fields) {
        const uint8_t type = f.field->Type;
        if (type >= kFieldTypeCount || type == ftSymbol || type == ftHyperlink) continue;
        const TDocRangeRec& r = f.range;
        const int32_t from = CompareDocPos(r.StartPos, range.StartPos) <= 0 ? 0 : r.StartPos.CharIndex - line.FirstChar;
        const int32_t to =
            CompareDocPos(r.EndPos, range.EndPos) >= 0 ? line.CharCount : r.EndPos.CharIndex - line.FirstChar;
        line.Flags |= lfFresh;
        FillSpan(s, std::clamp(from, 0, line.CharCount), std::clamp(to, 0, line.CharCount), color);
    }
}

// ---------------------------------------------------------------- paragraph shading and borders

namespace {

bool HasLine(const TBorderRec& b) {
    return b.Style != kNoBorderLine && b.Style != kUndefinedBorderStyle;
}

int32_t Thickness(const TDoc& doc, const TBorderRec& b) {
    return std::max(1, doc.TwipsToPixelsY(b.Width));
}

// The paragraph's first line of text (each segment of it beside floating shapes): the line after a drop cap when
// it starts with one.
bool IsFirstTextLine(const TLine& line) {
    const TPar& par = *line.Par;
    if (line.Flags & lfDropCap) return false;
    if (line.Index == 0 || (line.Flags & lfFirstVisual)) return true;
    return line.Index == 1 && par.GetLineCount() > 1 && (par.GetLine(0)->Flags & lfDropCap);
}

bool IsLastLine(const TLine& line) {
    return line.Index == line.Par->GetLineCount() - 1 || (line.Flags & lfLastVisual);
}

struct TParBackground {
    TRect rect;
    int32_t first = 0, last = 0;  // the shading or border group
};

// The rectangle behind the paragraph's text on this line: from the indents (widened by the side borders and their
// spacing) and, at the group's top and bottom, without the space before and after.
TParBackground ParBackground(TLinePaintState& s, const TBorderSetRec* borders) {
    TLine& line = *s.line;
    const TPar& par = *line.Par;
    const TDoc& doc = *s.doc;
    TParBackground b;
    if (borders)
        GetParBorderSpan(par, b.first, b.last);
    else
        GetParShadingSpan(par, b.first, b.last);
    const TBox* box = line.Box;
    const int32_t boxLeft = box ? box->Insets.left : 0;
    const int32_t boxRight = box ? box->Width() - box->Insets.right : PixelsToTwips(s.boxWidth);
    int32_t left = boxLeft + par.Format.LeftIndent + std::min<int32_t>(0, par.Format.FirstIndent);
    int32_t right = boxRight - par.Format.RightIndent;
    if (borders && HasLine(borders->Borders[bdLeft]))
        left -= borders->Borders[bdLeft].Width + borders->Borders[bdLeft].Distance;
    // The right border stands outside the text as the left one does.
    if (borders && HasLine(borders->Borders[bdRight]))
        right += borders->Borders[bdRight].Width + borders->Borders[bdRight].Distance;
    TRect& r = b.rect;
    r.left = doc.TwipsToPixelsX(left) + s.x;
    r.right = doc.TwipsToPixelsX(right) + s.x;
    if (doc.ViewMode == vmNormal || doc.ViewMode == vmWeb) {
        r.left = std::max(r.left, s.x);
        r.right = std::min(r.right, s.x + s.boxWidth);
    }
    r.top = s.y;
    if (IsFirstTextLine(line) && b.first == par.Index) {
        const int32_t spaceAbove = line.GetSpaceAbove();
        const TBorderRec* top = borders && HasLine(borders->Borders[bdTop]) ? &borders->Borders[bdTop] : nullptr;
        if (!top)
            r.top += doc.TwipsToPixelsY(spaceAbove);
        else
            r.top = std::max(s.y, s.y + doc.TwipsToPixelsY(spaceAbove - top->Distance) - Thickness(doc, *top));
    }
    r.bottom = s.y + s.pixelHeight;
    if (IsLastLine(line) && b.last == par.Index) r.bottom -= doc.TwipsToPixelsY(EffectiveSpaceAfter(par));
    if (HasCallerClip(s)) {
        r.left = std::max(r.left, s.clip.left);
        r.top = std::max(r.top, s.clip.top);
        r.right = std::min(r.right, s.clip.right);
        r.bottom = std::min(r.bottom, s.clip.bottom);
    }
    return b;
}

const TBorderSetRec* BordersOf(const TPar& par) {
    return par.Format.BorderSet > 0 ? GetBorderSet(par.Format.BorderSet) : nullptr;
}

}  // namespace

void PaintParShading(TLinePaintState& s) {
    if (!Ready(s) || s.line->Par->Format.BackColor < 0 || InListLabelPar(s)) return;
    const uint32_t color = static_cast<uint32_t>(s.line->Par->Format.BackColor);
    const TParBackground b = ParBackground(s, BordersOf(*s.line->Par));
    FillTarget(s, b.rect, s.dimmed ? Lightened(color) : color);
}

// The top border on the group's first paragraph, the between border on the later ones (inside the side borders,
// which run on through it), the bottom border on the group's last line, the sides between them.
void PaintParBorders(TLinePaintState& s) {
    if (!Ready(s) || InListLabelPar(s) || (s.line->Flags & lfDropCap)) return;
    const TPar& par = *s.line->Par;
    const TBorderSetRec* set = BordersOf(par);
    if (!set) return;
    const TDoc& doc = *s.doc;
    const TParBackground b = ParBackground(s, set);
    const TRect& r = b.rect;
    if (r.right <= r.left || r.bottom <= r.top) return;
    auto colorOf = [&](const TBorderRec& border) -> uint32_t {
        if (s.dimmed && OnScreen(s)) return ColorManager().AdjustToBackground(0xC0C0C0);
        return IsRgb(border.Color) ? static_cast<uint32_t>(border.Color) : PaletteColor(seAutoText);
    };
    const TBorderRec& leftB = set->Borders[bdLeft];
    const TBorderRec& rightB = set->Borders[bdRight];
    int32_t sideTop = r.top, sideBottom = r.bottom;
    if (IsFirstTextLine(*s.line)) {
        const bool groupTop = b.first == par.Index;
        const TBorderRec& top = set->Borders[groupTop ? bdTop : bdInside];
        if (HasLine(top)) {
            const int32_t t = Thickness(doc, top);
            TRect band{r.left, r.top, r.right, r.top + t};
            if (!groupTop) {
                if (HasLine(leftB)) band.left += std::max(1, doc.TwipsToPixelsX(leftB.Width));
                if (HasLine(rightB)) band.right -= std::max(1, doc.TwipsToPixelsX(rightB.Width));
            } else {
                sideTop = r.top + t;
            }
            FillTarget(s, band, colorOf(top));
        }
    }
    if (IsLastLine(*s.line) && b.last == par.Index && HasLine(set->Borders[bdBottom])) {
        const TBorderRec& bottom = set->Borders[bdBottom];
        const int32_t t = Thickness(doc, bottom);
        FillTarget(s, TRect{r.left, r.bottom - t, r.right, r.bottom}, colorOf(bottom));
        sideBottom = r.bottom - t;
    }
    if (HasLine(leftB))
        FillTarget(s, TRect{r.left, sideTop, r.left + Thickness(doc, leftB), sideBottom}, colorOf(leftB));
    if (HasLine(rightB))
        FillTarget(s, TRect{r.right - Thickness(doc, rightB), sideTop, r.right, sideBottom}, colorOf(rightB));
}
