// Underlines: the segments the line painter records while it flushes runs, merged and drawn after the text in the
// seventeen underline styles (the type numbers of the Word object model).
//
// Geometry is proportional to the segment's ascent s in pixels: the base line lies at the text top + s, and each
// style sets how far below it the line starts, how thick it is and its dash pattern (see kStyles). Dash patterns
// are phased to the horizontal scroll position on screen, so they do not crawl while the view scrolls, and to the
// segment's start when printing. Waves go through DrawWavyLine with the same phasing.
#include <windows.h>

#include <algorithm>
#include <vector>

#include "document/colors/ColorManager.h"
#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "foundation/numbers/IntMath.h"
#include "graphics/DrawUtils.h"
#include "graphics/GdiScope.h"
#include "graphics/ServiceBitmap.h"
#include "layout/paint/LineDecorationsInternal.h"
#include "layout/lines/LineInternal.h"

using namespace deco_internal;

namespace {

// One flushed run with underline on.
struct TUnderlineSegment {
    const TLine* line;
    int32_t first, end;       // characters of the line
    int32_t textTop;          // device y
    int16_t ascent, descent;  // of the run's shared font
    TCharFormatRec format;
};

// Process-wide and only growing; each line takes out its own segments when it draws them, so a line painted
// inside another one's call (a list label) leaves the other's segments alone.
std::vector<TUnderlineSegment>& Segments() {
    static std::vector<TUnderlineSegment> segments;
    return segments;
}

bool On(int32_t v) {
    return line_internal::IsPropOn(v);
}

bool Mergeable(const TUnderlineSegment& a, const TUnderlineSegment& b) {
    const TCharFormatRec& f = a.format;
    const TCharFormatRec& g = b.format;
    const int32_t fo = f[cpOffset] == kUndefined ? 0 : f[cpOffset];
    const int32_t go = g[cpOffset] == kUndefined ? 0 : g[cpOffset];
    return b.first == a.end && f[cpUnderline] == g[cpUnderline] && f[cpUnderlineColor] == g[cpUnderlineColor] &&
           f[cpColor] == g[cpColor] && (f[cpVertPos] == 2) == (g[cpVertPos] == 2) && ((fo <= 0 && go <= 0) || fo == go);
}

enum class TPattern { Solid, Dotted, Dash, DotDash, DotDotDash, Wave };

// Per-mille of the ascent with MulDiv's rounding.
int32_t Mille(int32_t s, int32_t m) {
    return MulDiv(s, m, 1000);
}

struct TGeometry {
    TPattern pattern = TPattern::Solid;
    int32_t top = 0;  // below the base
    int32_t thickness = 1;
    int32_t second = 0;  // double styles: the second line this much lower; 0 for none
    // Patterns: dot and dash lengths and the gap after a dash.
    int32_t dot = 0, dash = 0, gap = 0;
    // Waves: peak-to-peak height (even) and the rise per pixel.
    int32_t amplitude = 0, step = 1;
};

// The table of the seventeen styles; false for a value that draws nothing.
bool GeometryOf(int style, int32_t s, bool bold, TGeometry& g) {
    const int32_t b = bold ? 1 : 0;
    auto pct = [s](int32_t p) { return PercentOf(s, p); };
    auto light = [&](TPattern p) {
        g.pattern = p;
        g.top = std::max(1, pct(12));
        g.thickness = std::max(1, pct(bold ? 9 : 7));
    };
    auto heavy = [&](TPattern p) {
        g.pattern = p;
        g.top = std::max(1, pct(8));
        g.thickness = std::max(2, pct(bold ? 13 : 11));
    };
    switch (style) {
        case 1:
            g.top = std::max(1, pct(12));
            g.thickness = std::max(1, pct(bold ? 11 : 7));
            break;
        case 3:
            g.top = std::max(1, Mille(s, 68));
            g.thickness = std::max(1, Mille(s, bold ? 53 : 33));
            g.second = std::max(2, Mille(s, bold ? 163 : 155));
            break;
        case 6:
            g.top = std::max(1, pct(7));
            g.thickness = std::max(2, pct(12));
            break;
        case 4: light(TPattern::Dotted); break;
        case 7: light(TPattern::Dash); break;
        case 9: light(TPattern::DotDash); break;
        case 10: light(TPattern::DotDotDash); break;
        case 39: light(TPattern::Dash); break;
        case 20: heavy(TPattern::Dotted); break;
        case 23: heavy(TPattern::Dash); break;
        case 25: heavy(TPattern::DotDash); break;
        case 26: heavy(TPattern::DotDotDash); break;
        case 55: heavy(TPattern::Dash); break;
        case 11:
        case 27:
        case 43:
            g.pattern = TPattern::Wave;
            g.top = pct(style == 43 ? 10 : 12);
            g.thickness = style == 27 ? std::max(2, pct(5) + b) : std::max(1, pct(3) + b);
            g.amplitude = std::max(4, pct(style == 43 ? 20 : 18)) & ~1;
            g.step = std::max(1, pct(style == 43 ? 4 : 6));
            if (style == 43) g.second = std::max(2, pct(10));
            break;
        default: return false;
    }
    const bool dotDash = style == 9 || style == 10 || style == 25 || style == 26;
    g.dot = std::max(2, pct(dotDash ? 12 : 4));
    if (style == 39 || style == 55) {
        g.dash = std::max(18, pct(130));
        g.gap = std::max(5, pct(35));
    } else {
        g.dash = std::max(7, pct(60));
        g.gap = std::max(2, pct(15));
    }
    return true;
}

// Restricts GDI drawing to a rectangle for a scope.
class TGdiClipScope {
public:
    TGdiClipScope(HDC dc, const TRect& r) : saved_(dc) { IntersectClipRect(dc, r.left, r.top, r.right, r.bottom); }

private:
    TSavedDC saved_;
};

class TUnderlinePainter {
public:
    TUnderlinePainter(TLinePaintState& s, const TUnderlineSegment& seg) : s_(s), seg_(seg) {}

    void Draw(int style, int32_t from, int32_t to) {
        const TCharFormatRec& f = seg_.format;
        const int32_t a = seg_.ascent, d = seg_.descent;
        TGeometry g;
        if (!GeometryOf(style, a, On(f[cpBold]), g)) return;
        const int32_t x1 = LineCharX(s_, from), x2 = LineCharX(s_, to);
        if (x2 <= x1) return;
        const bool shadow = On(f[cpShadow]), outline = On(f[cpOutline]);
        const bool emboss = On(f[cpEmboss]), engrave = On(f[cpEngrave]);
        const int32_t t =
            std::max({outline ? 1 : 0, shadow ? PercentOf(a, 4) : 0, emboss || engrave ? PercentOf(a, 2) : 0, 0});
        const uint32_t color = (static_cast<uint32_t>(f[cpUnderlineColor]) & 0xFF000000u) == 0
                                   ? static_cast<uint32_t>(f[cpUnderlineColor])
                                   : TextColorOf(s_, f);
        int32_t offset = 0;
        if (shadow) {
            const int32_t o = std::max(1, PercentOf(a + d, 4)) + (outline ? 1 : 0);
            Pass(g, x1, x2, o, t, 0xC0C0C0);
        } else if (emboss || engrave) {
            Pass(g, x1, x2, 0, t, 0x808080);
            offset = (emboss ? -1 : 1) * std::max(1, PercentOf(a + d, 2));
        }
        Pass(g, x1, x2, offset, t, color);
    }

private:
    // One drawing of the geometry, moved by the effect offset both ways.
    void Pass(const TGeometry& g, int32_t x1, int32_t x2, int32_t offset, int32_t t, uint32_t color) {
        const int32_t base = seg_.textTop + seg_.ascent + offset + t;
        x1 += offset;
        x2 += offset;
        if (g.pattern == TPattern::Wave) {
            Wave(g, x1, x2, base + g.top, color);
            if (g.second) Wave(g, x1, x2, base + g.top + g.second, color);
            return;
        }
        Line(g, x1, x2, base + g.top, color);
        if (g.second) Line(g, x1, x2, base + g.top + g.second, color);
    }

    // The horizontal limits of the target: nothing is walked outside them, however far off the line lies.
    bool Limits(int32_t& left, int32_t& right) const {
        left = INT32_MIN / 2;
        right = INT32_MAX / 2;
        if (HasCallerClip(s_)) {
            left = std::max(left, s_.clip.left);
            right = std::min(right, s_.clip.right);
        }
        if (OnScreen(s_)) {
            left = std::max(left, s_.bitmap->ClipRect().left);
            right = std::min(right, s_.bitmap->ClipRect().right);
        }
        return right > left;
    }

    // The x where a period starts, left of or at x: on screen pattern positions are fixed in the document
    // (counted from the scroll position), on a printer they start at the segment.
    int32_t PhaseStart(int32_t x, int32_t segmentStart, int32_t period) const {
        const int64_t anchor = OnScreen(s_) ? -int64_t{ScrollXOf(s_)} : segmentStart;
        return x - Modulo(int64_t{x} - anchor, period);
    }

    void Line(const TGeometry& g, int32_t x1, int32_t x2, int32_t top, uint32_t color) {
        if (g.pattern == TPattern::Solid) {
            FillTarget(s_, TRect{x1, top, x2, top + g.thickness}, color);
            return;
        }
        struct TPiece {
            int32_t offset, length;
        };
        TPiece pieces[3];
        int count = 0;
        int32_t period = 0;
        const int32_t w = g.dot, dash = g.dash;
        switch (g.pattern) {
            case TPattern::Dotted:
                pieces[count++] = {0, w};
                period = 2 * w;
                break;
            case TPattern::Dash:
                pieces[count++] = {0, dash};
                period = dash + g.gap;
                break;
            case TPattern::DotDash:
                pieces[count++] = {0, dash};
                pieces[count++] = {dash + w, w};
                period = dash + 3 * w;
                break;
            default:  // dot-dot-dash
                pieces[count++] = {0, dash};
                pieces[count++] = {dash + w, w};
                pieces[count++] = {dash + 3 * w, w};
                period = dash + 5 * w;
                break;
        }
        int32_t left, right;
        if (!Limits(left, right)) return;
        const int32_t from = std::max(x1, left), to = std::min(x2, right);
        if (to <= from) return;
        for (int32_t p = PhaseStart(from, x1, period); p < to; p += period)
            for (int k = 0; k < count; ++k) {
                const int32_t a = std::max(p + pieces[k].offset, from);
                const int32_t b = std::min(p + pieces[k].offset + pieces[k].length, to);
                if (b > a) FillTarget(s_, TRect{a, top, b, top + g.thickness}, color);
            }
    }

    // The wave fills the band from top to top + amplitude (plus the pen): a crest every amplitude / step pixels.
    void Wave(const TGeometry& g, int32_t x1, int32_t x2, int32_t top, uint32_t color) {
        if (!s_.dc) return;
        int32_t left, right;
        if (!Limits(left, right)) return;
        const int32_t from = std::max(x1, left), to = std::min(x2, right);
        if (to <= from) return;
        const int32_t half = std::max(1, g.amplitude / g.step);
        const int32_t period = 2 * half;
        // DrawWavyLine crests where x + origin is a multiple of half; origin >= 0 keeps that sum non-negative.
        const int32_t origin = Modulo(int64_t{PhaseStart(from, x1, period)} * -1, period);
        const int32_t pen = g.thickness;
        TRect band{from, top - pen, to, top + g.amplitude + pen + 1};
        if (HasCallerClip(s_)) ClipRectTo(band, s_.clip);
        if (OnScreen(s_)) ClipRectTo(band, s_.bitmap->ClipRect());
        if (band.right <= band.left || band.bottom <= band.top) return;
        TGdiClipScope clip(s_.dc, band);
        DrawWavyLine(s_.dc, from, to, top + g.amplitude / 2, static_cast<TColorValue>(color & 0xFFFFFF), pen,
                     g.amplitude / 2, period, origin);
    }

    TLinePaintState& s_;
    const TUnderlineSegment& seg_;
};

// Words-only underline marks the stretches of characters that are neither spaces nor control codes.
void DrawWordsOnly(TLinePaintState& s, const TUnderlineSegment& seg) {
    TUnderlinePainter painter(s, seg);
    int32_t start = -1;
    for (int32_t k = seg.first; k <= seg.end; ++k) {
        const uint8_t c = k < seg.end ? LineCharClass(s, k) : 0;
        const bool word = k < seg.end && c != 32 && c >= 12;
        if (word && start < 0) start = k;
        if (!word && start >= 0) {
            painter.Draw(1, start, k);
            start = -1;
        }
    }
}

}  // namespace

// On the paragraph's last line the run stops before the mark that ends the paragraph (or its cell, row or
// section), which shows no underline.
void RecordUnderlineSegment(TLinePaintState& s, int32_t first, int32_t end) {
    if (!s.line || !s.line->Par || end <= first) return;
    const int32_t style = s.format[cpUnderline];
    if (style == 0 || style == kUndefined) return;
    const TLine& line = *s.line;
    const TPar& par = *line.Par;
    if (!line_internal::IsListLabelPar(par) && end == line.CharCount && line.Index == par.GetLineCount() - 1) {
        const uint8_t c = LineCharClass(s, end - 1);
        if (c == kClassParEnd || c == kClassSectionBreak || c == kClassCellEnd || c == kClassRowEnd) --end;
    }
    if (end <= first) return;
    auto clamp16 = [](int32_t v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); };
    Segments().push_back(
        TUnderlineSegment{&line, first, end, s.textTop, clamp16(s.fontAscent), clamp16(s.fontDescent), s.format});
}

// Shared fonts are made without GDI's strike-out, so that the line is drawn once over the run's cells and
// through its spaces; the font's own strike-out position and thickness keep it where the typeface puts it.
void PaintStrikeThrough(TLinePaintState& s, int32_t first, int32_t end, uint32_t color) {
    if (end <= first || !s.dc) return;
    int32_t position = std::max(1, s.fontAscent * 3 / 10);  // above the baseline
    int32_t size = std::max(1, s.fontAscent / 15);
    OUTLINETEXTMETRICA metrics;
    if (GetOutlineTextMetricsA(s.dc, sizeof metrics, &metrics) != 0) {
        position = std::max(1, metrics.otmsStrikeoutPosition);
        size = std::max<int32_t>(1, static_cast<int32_t>(metrics.otmsStrikeoutSize));
    }
    const int32_t left = LineCharX(s, first), right = LineCharX(s, end);
    const int32_t baseline = s.textTop + s.fontAscent;
    if (On(s.format[cpDoubleStrike])) {
        const int32_t gap = std::max(1, size);
        FillTarget(s, TRect{left, baseline - position - gap - size, right, baseline - position - gap}, color);
        FillTarget(s, TRect{left, baseline - position + gap, right, baseline - position + gap + size}, color);
    } else {
        FillTarget(s, TRect{left, baseline - position - size / 2, right, baseline - position - size / 2 + size},
                   color);
    }
}

void DropUnderlineSegments(const TLine* line) {
    std::vector<TUnderlineSegment>& all = Segments();
    all.erase(std::remove_if(all.begin(), all.end(), [&](const TUnderlineSegment& seg) { return seg.line == line; }),
              all.end());
}

// Consecutive segments that look alike make one line at the position of the tallest font among them.
void PaintUnderlines(TLinePaintState& s) {
    std::vector<TUnderlineSegment>& all = Segments();
    static std::vector<TUnderlineSegment> mine;
    mine.clear();
    for (const TUnderlineSegment& seg : all)
        if (seg.line == s.line) mine.push_back(seg);
    DropUnderlineSegments(s.line);
    if (!s.line || !s.doc || mine.empty()) return;
    for (size_t i = 0; i < mine.size();) {
        TUnderlineSegment seg = mine[i++];
        while (i < mine.size() && Mergeable(seg, mine[i])) {
            const TUnderlineSegment& next = mine[i++];
            const int32_t first = seg.first;
            if (next.ascent > seg.ascent) seg = next;
            seg.first = first;
            seg.end = next.end;
        }
        const int style = seg.format[cpUnderline];
        if (style == 2)
            DrawWordsOnly(s, seg);
        else
            TUnderlinePainter(s, seg).Draw(style, seg.first, seg.end);
    }
}
