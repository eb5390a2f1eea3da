// TRichViewer: applying the codes, wrapping words into lines and painting the lines off screen.
//
// A line is built byte by byte: plain bytes gather into a pending word, which is committed (measured
// and placed) at a space, before a code and at the end of the text. A word that does not fit goes to
// the next line unless it is the line's first word (then it stands alone and is clipped) or a lone
// word delimiter, which may hang over the right edge. Codes take no width; "^p" ends the line.
#include "framework/own/RichViewer.h"

#include <windows.h>

#include <cmath>

#include "foundation/strings/CharTables.h"
#include "foundation/strings/CodePages.h"
#include "framework/components/PublishedTypes.h"
#include "graphics/Font.h"
#include "graphics/GraphicsUnit.h"
#include "graphics/ServiceBitmap.h"

namespace {

TRichTextFormat gFormat;   // the current format
bool gFontDirty = true;    // the current format changed since the font was selected
uint32_t gTextColor = 0;  // the viewer's colour of code 5 (resolved), while it lays out or paints
int32_t gFontHeight = 0;  // the viewer's font height in pixels (negative: the character height)
HFONT gSelectedFont = nullptr;  // what ApplyFont last put into the measuring context
uint32_t gSelectedColor = 0;

constexpr char kEscape = '^';
constexpr TColorValue kCodeColors[] = {0x000000FF, 0x00FF0000, 0x00008000, 0x00ED9564, 0x00FF00FF};

// The word delimiters of the text engine; a lone one may hang over the right edge of a line.
bool IsWordDelimiter(uint8_t c) {
    return WordDelimiterTable[c] != 0;
}

// The viewer's fonts by style bits, made for one height and kept while the height stays.
HFONT FontFor(int height, uint8_t style) {
    static TFont fonts[16];
    static int madeFor[16] = {};
    TFont& font = fonts[style & 15];
    if (madeFor[style & 15] != height) {
        font.SetName("Arial");
        font.SetCharset(DefaultCharset());
        font.SetHeight(height);
        font.SetStyle(style);
        madeFor[style & 15] = height;
    }
    return font.RequireHandle();
}

int RoundHalfEven(double v) {
    return static_cast<int>(std::nearbyint(v));  // the default rounding mode rounds halves to even
}

void ApplyFont() {
    if (!gFontDirty) return;
    uint8_t style = 0;
    if (gFormat.bold) style |= fsBold;
    if (gFormat.italic) style |= fsItalic;
    if (gFormat.underline) style |= fsUnderline;
    if (gFormat.strikeOut) style |= fsStrikeOut;
    HDC dc = MeasuringDC();
    HFONT font = FontFor(gFontHeight, style);
    if (font != gSelectedFont) {
        SelectObject(dc, font);
        gSelectedFont = font;
    }
    const int code = gFormat.colorCode;
    const uint32_t color = code >= 6 && code <= 10 ? ResolveColor(kCodeColors[code - 6]) : gTextColor;
    if (color != gSelectedColor) {
        SetTextColor(dc, color);
        gSelectedColor = color;
    }
    gFontDirty = false;
}

// The code after an escape applied to the current format; false for a byte that is no code.
bool ApplyCode(char code, const TRichTextFormat& defaultFormat) {
    switch (code) {
        case 'd': gFormat = defaultFormat; break;
        case 'b': gFormat.bold ^= 1; break;
        case 'i': gFormat.italic ^= 1; break;
        case 'u': gFormat.underline ^= 1; break;
        case 's': gFormat.strikeOut ^= 1; break;
        case 'A': gFormat.colorCode = 5; break;
        case 'R': gFormat.colorCode = 6; break;
        case 'B': gFormat.colorCode = 7; break;
        case 'G': gFormat.colorCode = 8; break;
        case 'C': gFormat.colorCode = 9; break;
        case 'F': gFormat.colorCode = 10; break;
        default: return false;
    }
    gFontDirty = true;
    return true;
}

int32_t MeasureWidth(const char* s, int n) {
    SIZE size{};
    GetTextExtentPoint32A(MeasuringDC(), s, n, &size);
    return size.cx;
}

// The viewer's colours and size become the shared state's for one layout or paint.
// Others draw on the measuring context in between: what it holds is not known at the start.
void Begin(const TRichViewer& viewer) {
    gTextColor = ResolveColor(viewer.TextColor);
    gFontHeight = -RoundHalfEven(viewer.FontSize * static_cast<double>(ScreenPixelsPerInchY()) / 72.0);
    gFontDirty = true;
    gSelectedFont = nullptr;
    gSelectedColor = CLR_INVALID;
}

}  // namespace

const TClassInfo& TRichViewer::StaticClass() {
    static const TClassInfo info("TRichViewer", &TCustomControl::StaticClass(), ClassCreator<TRichViewer>());
    return info;
}

// The viewer paints every pixel itself: its background is never erased first.
TRichViewer::TRichViewer(TComponent* owner) : TCustomControl(owner) {
    SetNoErase(true);
}

void TRichViewer::Dispatch(TMessage& m) {
    TCustomControl::Dispatch(m);
    if (m.msg == WM_WINDOWPOSCHANGED && hasText_) SetText(std::string(text_));
}

void TRichViewer::SetText(const std::string& text) {
    text_ = text;
    Begin(*this);
    gFormat = DefaultFormat;
    ApplyFont();
    SIZE size{};
    if (text_.empty() || !GetTextExtentPoint32A(MeasuringDC(), text_.data(), static_cast<int>(text_.size()), &size)) {
        GetTextExtentPoint32A(MeasuringDC(), "A", 1, &size);
    }
    lineHeight_ = size.cy > 0 ? size.cy : 1;
    lines_.clear();
    int32_t offset = 0;
    const int32_t n = static_cast<int32_t>(text_.size());
    while (offset < n) {
        TMessageLine line;
        line.startFormat = gFormat;
        line.start = offset;
        BuildLine(line);
        lines_.push_back(line);
        offset += line.length;
    }
    hasText_ = true;
    if (HandleAllocated()) Repaint();
}

void TRichViewer::BuildLine(TMessageLine& line) {
    const char* s = text_.data();
    const int32_t n = static_cast<int32_t>(text_.size());
    const int32_t available = Width() - 2 * Margin;
    int32_t x = 0;       // width used so far
    int32_t c = 0;       // bytes committed to the line
    int32_t k = 0;       // bytes of the pending word
    gFontDirty = true;
    enum TCommit { kNotTaken, kTaken, kTakenOverflow };
    auto commit = [&]() -> TCommit {
        const int32_t at = line.start + line.length;
        const int32_t w = MeasureWidth(s + at, k);
        const bool mayOverflow =
            IsWordDelimiter(static_cast<uint8_t>(s[at])) && (k == 1 || (k == 2 && s[at + 1] == ' '));
        const bool fits = x + w <= available;
        if (!fits && c > 0 && !mayOverflow) {
            k = 0;
            return kNotTaken;
        }
        x += w;
        c += k;
        line.length += k;
        k = 0;
        return fits ? kTaken : kTakenOverflow;
    };
    // After a word that did not fit the line ends, unless "^p" follows and ends it itself.
    auto followedByBreak = [&] {
        const int32_t at = line.start + line.length;
        return at + 1 < n && s[at] == kEscape && s[at + 1] == 'p';
    };
    while (line.start + line.length + k < n) {
        const int32_t pos = line.start + line.length + k;
        const char ch = s[pos];
        if (ch == kEscape) {
            if (k > 0) {
                const TCommit r = commit();
                if (r == kNotTaken) break;
                if (r == kTakenOverflow && !followedByBreak()) break;
            }
            // An escape as the last byte has no code after it: it is dropped.
            if (pos + 1 >= n) {
                line.length += 1;
                break;
            }
            const char code = s[pos + 1];
            line.length += 2;
            if (code == 'p') {
                ApplyFont();
                break;
            }
            ApplyCode(code, DefaultFormat);
            continue;
        }
        ApplyFont();
        ++k;
        if (ch == ' ') {
            commit();
        } else if (pos + 1 < n && s[pos + 1] == ' ') {
            ++k;
            const TCommit r = commit();
            if (r == kNotTaken) break;
            if (r == kTakenOverflow && !followedByBreak()) break;
        }
    }
    if (k > 0) commit();
    // Every line advances: a word that was not taken starts the next one.
    if (line.length <= 0) line.length = 1;
}

void TRichViewer::Paint() {
    if (!hasText_) return;
    HDC dc = Canvas().RequireHandle();
    const int32_t width = Width();
    const uint32_t back = ResolveColor(BackColor);
    HBRUSH brush = CreateSolidBrush(back);
    RECT top{0, 0, width, Margin};
    FillRect(dc, &top, brush);
    TServiceBitmap& bitmap = ServiceBitmap();
    HDC band = bitmap.DC();
    Begin(*this);
    const char* s = text_.data();
    const int count = static_cast<int>(lines_.size());
    const UINT align = SetTextAlign(band, TA_UPDATECP);
    for (int i = 0; i < count; ++i) {
        const TMessageLine& line = lines_[i];
        const int32_t y = Margin + i * lineHeight_;
        bitmap.FillBox(0, 0, width, lineHeight_, BackColor);
        gFormat = line.startFormat;
        gFontDirty = true;
        int32_t run = line.start;
        const int32_t end = line.start + line.length;
        // The runs follow each other through the current position, which TextOutA moves on.
        MoveToEx(band, Margin, 0, nullptr);
        auto drawRun = [&](int32_t to) {
            if (to <= run) return;
            ApplyFont();
            TextOutA(band, 0, 0, s + run, to - run);
        };
        for (int32_t p = line.start; p < end; ++p) {
            if (s[p] != kEscape) continue;
            drawRun(p);
            if (p + 1 < end) ApplyCode(s[p + 1], DefaultFormat);
            ++p;
            run = p + 1;
        }
        drawRun(end);
        BitBlt(dc, 0, y, width, lineHeight_, band, 0, 0, SRCCOPY);
    }
    SetTextAlign(band, align);
    RECT rest{0, Margin + count * lineHeight_, width, Height()};
    if (rest.bottom > rest.top) FillRect(dc, &rest, brush);
    DeleteObject(brush);
}
