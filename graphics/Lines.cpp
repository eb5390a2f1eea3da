// Wavy, etched, bevelled and dotted lines, and the samples of the underline kinds.
#include <windows.h>

#include "graphics/DrawUtils.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "graphics/Canvas.h"
#include "graphics/GdiScope.h"

namespace {

// How many pixels each dot of DrawDottedHLine and DrawDottedVLine extends across its line. One
// value serves every caller, and SetDottedLineThickness keeps it at 1 or more.
int gDottedLineThickness = 1;

// The clip region of a context, put back at the end (none when it had none).
class TClipScope {
public:
    // GetClipRgn copies into a region that must already exist, hence the empty one made here. Only
    // a result of 1 means that a clip region was set; 0 (none) leaves hadRegion_ false.
    explicit TClipScope(HDC dc) : dc_(dc), saved_(CreateRectRgn(0, 0, 0, 0)) {
        hadRegion_ = saved_ && GetClipRgn(dc_, saved_) == 1;
    }
    // SelectClipRgn works on a copy, so saved_ can free its region right after this. A null region
    // removes the clip altogether, which also undoes an IntersectClipRect on a context that had
    // none.
    ~TClipScope() { SelectClipRgn(dc_, hadRegion_ ? saved_.get() : nullptr); }
    TClipScope(const TClipScope&) = delete;
    TClipScope& operator=(const TClipScope&) = delete;

private:
    HDC dc_;
    TGdiObject<HRGN> saved_;
    bool hadRegion_ = false;
};

// Every wave reuses one point list: lines are drawn often and their length hardly varies.
std::vector<POINT>& WavePoints() {
    // Holds the points of the previous wave until DrawWavyLine clears it; clear() keeps the
    // capacity, so a wave of no more points allocates nothing.
    static std::vector<POINT> points;
    return points;
}

// The underline codes of the character format that the sample knows.
enum TUnderlineKind : int {
    // Kinds arrive as plain int, so a value without a name here is possible: it gets no pattern
    // from PatternOf, and DrawUnderlineSample then draws nothing.
    ulNone = 0, ulSingle = 1, ulWords = 2, ulDouble = 3, ulDotted = 4, ulThick = 6, ulDash = 7, ulDotDash = 9,
    ulDotDotDash = 10, ulWavy = 11, ulHeavyDotted = 20, ulHeavyDash = 23, ulHeavyDotDash = 25,
    ulHeavyDotDotDash = 26, ulHeavyWavy = 27, ulLongDash = 39, ulDoubleWavy = 43, ulHeavyLongDash = 55
};

// A repeated pattern: every `period` pixels, bars of the given lengths at the given offsets.
struct TUnderlinePattern {
    int period;
    // How many entries of offsets and lengths are in use; the rest are zero and are not read.
    int count;
    int offsets[3];
    int lengths[3];
};

// A heavy kind shares the pattern of its light one, and IsHeavy supplies the difference in
// thickness. Null means that the kind has no pattern; otherwise the pointer stays valid, as the
// tables are static.
const TUnderlinePattern* PatternOf(int kind) {
    static const TUnderlinePattern kDotted = {4, 1, {0}, {2}};
    static const TUnderlinePattern kDash = {12, 1, {0}, {8}};
    static const TUnderlinePattern kLongDash = {20, 1, {0}, {12}};
    // Of each 14 pixels, 0 to 7 are the dash and 10 to 11 the dot, which leaves gaps of 2 on both
    // sides of the dot.
    static const TUnderlinePattern kDotDash = {14, 2, {0, 10}, {8, 2}};
    static const TUnderlinePattern kDotDotDash = {18, 3, {0, 10, 14}, {8, 2, 2}};
    switch (kind) {
        case ulDotted: case ulHeavyDotted: return &kDotted;
        case ulDash: case ulHeavyDash: return &kDash;
        case ulLongDash: case ulHeavyLongDash: return &kLongDash;
        case ulDotDash: case ulHeavyDotDash: return &kDotDash;
        case ulDotDotDash: case ulHeavyDotDotDash: return &kDotDotDash;
        default: return nullptr;
    }
}

// ulThick and ulHeavyWavy are absent because DrawUnderlineSample draws them, with their own
// thickness of 2, before it asks here.
bool IsHeavy(int kind) {
    return kind == ulHeavyDotted || kind == ulHeavyDash || kind == ulHeavyDotDash || kind == ulHeavyDotDotDash ||
           kind == ulHeavyLongDash;
}

// A bar in the brush colour, cut at the sample's right edge.
void Bar(TCanvas& canvas, int left, int top, int width, int height, int rightEdge) {
    // A bar that starts at or beyond the edge ends up with right <= left and is dropped.
    const int right = std::min(left + width, rightEdge);
    if (right > left && height > 0) canvas.FillRect(TRect{left, top, right, top + height});
}

// The text is written with a clear brush. The whole brush description is put back afterwards,
// because the caller's brush also colours the bars and waves of the other kinds.
void SampleText(TCanvas& canvas, const TRect& rect, std::string_view text, bool centerText) {
    TBrushDescription saved;
    canvas.Brush().GetData(saved);
    canvas.Brush().SetStyle(bsClear);
    const TSize32 size = canvas.MeasureText(text);
    int x = rect.left;
    if (centerText) x += (rect.right - rect.left - size.cx) / 2;
    canvas.TextOut(x, (rect.top + rect.bottom - size.cy) / 2, text);
    canvas.Brush().SetData(saved);
}

}  // namespace

int DottedLineThickness() {
    return gDottedLineThickness;
}

void SetDottedLineThickness(int pixels) {
    // With 0 or less the inner loops of the dotted lines would set no pixel at all.
    gDottedLineThickness = std::max(pixels, 1);
}

// The ends are moved out to whole periods counted from the origin, so that pieces of one line drawn
// separately (line by line, or in parts of a repaint) meet crest to crest; the clip cuts them back.
// A thick line gets flat crests, or its joints would bulge.
void DrawWavyLine(HDC dc, int xFrom, int xTo, int y, TColorValue color, int thickness, int amplitude, int period,
                  int origin) {
    period = std::max(period, 2);  // a step of period / 2 must move on
    thickness = std::max(thickness, 1);
    TClipScope clip(dc);
    IntersectClipRect(dc, xFrom, y - 2 * amplitude - thickness - 1, xTo, y + 2 * amplitude + thickness + 2);
    // With period 6 and origin 0, xFrom 13 gives first 12, and xTo 40 gives last 42. The points
    // then lie 3 apart, and those where x + origin is a multiple of 6 go to y + amplitude, the
    // others to y - amplitude.
    const int first = xFrom - (xFrom + origin) % period;
    const int last = xTo + period - (xTo + origin) % period;
    const int step = period / 2;
    const bool flatCrests = thickness >= 3 && period >= 3 && amplitude >= 3;
    std::vector<POINT>& points = WavePoints();
    points.clear();
    for (int x = first; x <= last; x += step) {
        const bool up = std::abs(x + origin) % period != 0;
        const int crest = up ? y - amplitude : y + amplitude;
        if (flatCrests) {
            // The flat is pulled in by half the pen's thickness, so that the outer edge of the
            // stroke stays about at the crest. With thickness 4 it runs from x - 1 to x + 3.
            const int flat = up ? crest + thickness / 2 : crest - thickness / 2;
            points.push_back(POINT{x + 1 - thickness / 2, flat});
            points.push_back(POINT{x + thickness - 1, flat});
        } else {
            points.push_back(POINT{x, crest});
        }
    }
    // Declared before the selection and so destroyed after it: a GDI pen must not be deleted while
    // a context has it selected.
    TGdiObject<HPEN> pen(CreatePen(PS_SOLID, thickness, ResolveColor(color)));
    TSelection selection(dc, pen);
    Polyline(dc, points.data(), static_cast<int>(points.size()));
}

// A shadow line with a highlight line directly below it. Only the pen's colour is set and
// restored; its width and style are used as the caller left them.
void DrawEtchedHLine(TCanvas& canvas, int xFrom, int xTo, int y) {
    const TColorValue saved = canvas.Pen().GetColor();
    canvas.Pen().SetColor(kColorBtnShadow);
    canvas.MoveTo(xFrom, y);
    canvas.LineTo(xTo, y);
    canvas.Pen().SetColor(kColorBtnHighlight);
    canvas.MoveTo(xFrom, y + 1);
    canvas.LineTo(xTo, y + 1);
    canvas.Pen().SetColor(saved);
}

void DrawBevelRect(TCanvas& canvas, const TRect& rect, TColorValue first, TColorValue second) {
    const TColorValue saved = canvas.Pen().GetColor();
    // The rectangle's right and bottom lie outside it, so the edges are drawn one pixel further
    // in: for 0, 0, 10, 6 at column 9 and row 5.
    const int right = rect.right - 1;
    const int bottom = rect.bottom - 1;
    const TPoint32 upper[3] = {{rect.left, bottom}, {rect.left, rect.top}, {right, rect.top}};
    const TPoint32 lower[3] = {{right, rect.top}, {right, bottom}, {rect.left, bottom}};
    canvas.Pen().SetColor(first);
    canvas.Polyline(upper, 2);
    canvas.Pen().SetColor(second);
    canvas.Polyline(lower, 2);
    canvas.Pen().SetColor(saved);
}

void DrawDottedHLine(HDC dc, int xFrom, int xTo, int y, TColorValue color) {
    const COLORREF c = ResolveColor(color);
    // Both ends are included: from 0 to 12 the dots fall at 0, 5 and 10. Thickness adds pixels
    // downwards from y.
    for (int x = xFrom; x <= xTo; x += 5) {
        for (int k = 0; k < gDottedLineThickness; ++k) SetPixelV(dc, x, y + k, c);
    }
}

// The counterpart of DrawDottedHLine: the dots step down by 5 from yFrom, and thickness adds
// pixels to the right of x.
void DrawDottedVLine(HDC dc, int yFrom, int yTo, int x, TColorValue color) {
    const COLORREF c = ResolveColor(color);
    for (int y = yFrom; y <= yTo; y += 5) {
        for (int k = 0; k < gDottedLineThickness; ++k) SetPixelV(dc, x + k, y, c);
    }
}

// Text, solid and wavy kinds are finished inside the switch; only the patterned and unknown ones
// reach the code after it.
void DrawUnderlineSample(TCanvas& canvas, const TRect& rect, int kind, bool centerText) {
    const int left = rect.left;
    const int right = rect.right;
    const int width = right - left;
    const int y0 = (rect.top + rect.bottom - 1) / 2;
    switch (kind) {
        case ulNone: SampleText(canvas, rect, "(None)", centerText); return;
        case ulWords: SampleText(canvas, rect, "Words only", centerText); return;
        case ulSingle: Bar(canvas, left, (rect.top + rect.bottom - 1) / 2, width, 1, right); return;
        case ulThick: Bar(canvas, left, (rect.top + rect.bottom - 2) / 2, width, 2, right); return;
        case ulDouble: {
            // Three rows are centred, line, gap and line: between top 0 and bottom 20 the lines
            // take rows 8 and 10.
            const int top = (rect.top + rect.bottom - 3) / 2;
            Bar(canvas, left, top, width, 1, right);
            Bar(canvas, left, top + 2, width, 1, right);
            return;
        }
        case ulWavy:
        case ulHeavyWavy:
        case ulDoubleWavy: {
            const HDC dc = canvas.RequireHandle();
            const TColorValue color = canvas.Brush().GetColor();
            const int thickness = kind == ulHeavyWavy ? 2 : 1;
            if (kind == ulDoubleWavy) {
                // With amplitude 1 the two waves swing over y0 - 3 to y0 - 1 and y0 + 1 to y0 + 3,
                // which keeps row y0 free between them.
                DrawWavyLine(dc, left, right, y0 - 2, color, 1, 1, 6, left);
                DrawWavyLine(dc, left, right, y0 + 2, color, 1, 1, 6, left);
            } else {
                DrawWavyLine(dc, left, right, y0, color, thickness, 1, 6, left);
            }
            // The waves went straight to the device context, past the canvas's own drawing
            // methods, so the change is reported here.
            canvas.Changed();
            return;
        }
        default: break;
    }
    const TUnderlinePattern* pattern = PatternOf(kind);
    if (!pattern || width < 0) return;
    const int thickness = IsHeavy(kind) ? 2 : 1;
    // One more than the whole periods that fit, to cover the remainder; Bar cuts off the excess. A
    // dash sample 30 wide has 3 repeats, at 0, 12 and 24, and the last bar ends at 30 instead of
    // 32.
    const int repeats = width / pattern->period + 1;
    for (int i = 0; i < repeats; ++i) {
        const int x = left + i * pattern->period;
        for (int part = 0; part < pattern->count; ++part)
            Bar(canvas, x + pattern->offsets[part], y0, pattern->lengths[part], thickness, right);
    }
}
