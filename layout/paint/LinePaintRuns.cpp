// The runs of the line painter: the font of the current format, where its text starts, and the pending run drawn
// with its effects (shadow, outline, emboss, engrave) in one device call per piece, with the cached display
// widths as the dx array.
#include <windows.h>

#include <algorithm>

#include "document/colors/ColorManager.h"
#include "document/colors/ColorScheme.h"
#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/fonts/FontManager.h"
#include "document/fonts/FontQueries.h"
#include "document/fonts/SharedFont.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/Constants.h"
#include "foundation/numbers/IntMath.h"
#include "foundation/numbers/Units.h"
#include "layout/boxes/Box.h"
#include "layout/lines/DisplayFont.h"
#include "layout/lines/LineInternal.h"
#include "layout/paint/LinePaint.h"
#include "layout/paint/LinePaintInternal.h"
#include "layout/PropertyIsOn.h"

// The drop-cap line takes 80 % of its box; exact spacing 80 % of its height; otherwise the ascent below the space
// above, raised by the reduction of multiple spacing below single.
int32_t LineBaseline(const TLine& line, const TDoc& doc, const TCharFormatRec& format, int32_t spaceAbove) {
    const int32_t v = format[cpOffset];
    const int32_t offset = v == 0 || v == kUndefined ? 0 : HundredthsPtToTwips(SaturateToInt32(int64_t{v} * 100));
    if (line.Flags & lfDropCap) {
        const int32_t boxHeight = line.Box ? line.Box->Height() : 0;
        return doc.TwipsToPixelsY(PercentOf(boxHeight - spaceAbove, 80) + spaceAbove - offset);
    }
    const TLineSpacing spacing = GetLineSpacing(line.Par->Format);
    if (spacing.rule == TLineSpacingRule::Exactly)
        return doc.TwipsToPixelsY(spaceAbove + PercentOf(spacing.value, 80) - offset);
    const int32_t zoom = doc.zoom > 0 ? doc.zoom : 100;
    int32_t baseline = MulDiv(TwipsToPixelsZoomed(spaceAbove - offset, 1600) + line.Ascent, zoom, 1600);
    if (spacing.rule == TLineSpacingRule::Multiple && spacing.value < 240)
        baseline -= MulDiv(doc.ScaleByZoomY(DocUnitsToPixels(line.PlainAscent, &doc)), 240 - spacing.value, 240);
    return baseline;
}

namespace line_paint {

namespace {

// The UTF-16 unit of a byte of code page 1252, the code page of the display substitutes.
wchar_t Cp1252Unit(uint8_t b) {
    static wchar_t table[256];
    static bool made = false;
    if (!made) {
        for (int c = 0; c < 256; ++c) {
            const char ch = static_cast<char>(c);
            wchar_t w = static_cast<wchar_t>(c);
            if (MultiByteToWideChar(1252, 0, &ch, 1, &w, 1) != 1) w = static_cast<wchar_t>(c);
            table[c] = w;
        }
        made = true;
    }
    return table[b];
}

// Upper case as line breaking measured it (the language's locale).
uint8_t UpperInLanguage(int32_t language, uint8_t c) {
    static int32_t tableLanguage = static_cast<int32_t>(0x80000001u);
    static uint8_t upper[256];
    if (tableLanguage != language) {
        const LCID32 lcid =
            language > 0 && language != kUndefined ? static_cast<LCID32>(language) : LOCALE_USER_DEFAULT;
        upper[0] = 0;
        for (int i = 1; i < 256; ++i) upper[i] = static_cast<uint8_t>(CharUpperInLocale(lcid, static_cast<char>(i)));
        tableLanguage = language;
    }
    return upper[c];
}

}  // namespace

// The Normal style's effective character format; the default format in a document without styles.
TCharFormatRec NormalCharFormat(const TDoc& doc) {
    TCharFormatRec format = DefaultCharFormat;
    if (!doc.Styles || doc.Styles->Count() == 0) return format;
    const TStyle* normal = nullptr;
    for (int i = 0; i < doc.Styles->Count() && !normal; ++i)
        if (doc.Styles->GetStyle(i)->BuiltInId == bsNormal) normal = doc.Styles->GetStyle(i);
    if (!normal) normal = doc.Styles->GetStyle(0);
    normal->GetEffectiveFormats(&format, nullptr, efKeepLanguage);
    return format;
}

// The sizes as line breaking reduced them: 52 % for small capitals raised or lowered, 80 % for small capitals,
// 65 % for raised or lowered text; at the zoom. Underlines are drawn as segments after the text (the
// decorations), so the font never draws its own.
TSharedFont* TLinePainter::SelectRunFont(bool fullSize) {
    TCharFormatRec f = format;
    f[cpUnderline] = 0;
    if (fullSize) f[cpSmallCaps] = 0;
    const bool smallCaps = IsOn(f[cpSmallCaps]);
    const int32_t full = f[cpSize] == kUndefined ? DefaultCharFormat[cpSize] : f[cpSize];
    int32_t size = full;
    if (IsOn(f[cpVertPos]))
        size = ScriptFontSize(full, smallCaps);
    else if (smallCaps)
        size = SmallCapsFontSize(full);
    TSharedFont* font = FontManager().SelectSharedFont(f, doc->FontHeightForSize(size), dc, true, doc->Printing != 0);
    // On screen the context is also the measuring context, which measuring and the glyph tests select into.
    if (GetCurrentObject(dc, OBJ_FONT) != font->Font()) SelectObject(dc, font->Font());
    const TEXTMETRICA& tm = font->TextMetrics();
    fontAscent = font->Ascent();
    fontDescent = tm.tmDescent;
    fontLeading = tm.tmExternalLeading;
    fontDescentWithLeading_ = font->Descent();
    fontLineHeight_ = font->LineHeight();
    hyphenWidth_ = font->CharWidth('-');
    selectedSmallCaps_ = smallCaps;
    textTop = TextTop();
    return font;
}

// The baseline from the line's top: a drop cap's at 80 % of its box below the space above, exact spacing's at
// 80 % of the spacing, else the line's ascent below the space above, less the part a reduced multiple spacing
// takes off the ascent. Raised text (the current format's offset) moves it up.
int32_t TLinePainter::Baseline() {
    return LineBaseline(*line, *doc, format, spaceAbove);
}

// Raised text starts at the full-size ascent above the baseline, lowered text ends at the full-size descent below.
int32_t TLinePainter::TextTop() {
    const int32_t vertPos = format[cpVertPos];
    int32_t o;
    if (vertPos == 1) {
        int32_t a = fontAscent, extra = 0;
        if (selectedSmallCaps_) {
            a = MulDiv(fontAscent, 100, 80);
            extra = a - fontAscent;
        }
        o = -MulDiv(a, 100, 65) + extra;
    } else if (vertPos == 2) {
        o = MulDiv(fontDescentWithLeading_, 100, 65) - fontLineHeight_;
    } else {
        o = -fontAscent;
    }
    return y + Baseline() + o;
}

void TLinePainter::AppendToRun(int32_t first, int32_t count) {
    if (count <= 0) return;
    if (runLength_ > 0 && (runUnicode_ || runObject_ || runStart_ + runLength_ != first)) FlushRun();
    if (runLength_ == 0) {
        runStart_ = first;
        runUnicode_ = runObject_ = false;
    }
    runLength_ += count;
}

void TLinePainter::AppendUnit(int32_t index, wchar_t unit) {
    if (runLength_ > 0 && (!runUnicode_ || runStart_ + runLength_ != index)) FlushRun();
    if (runLength_ == 0) {
        runStart_ = index;
        runUnicode_ = true;
        runObject_ = false;
        buf_.units.clear();
    }
    buf_.units.push_back(unit);
    ++runLength_;
}

// An underlined run records its segment (on the paragraph's last line not over the paragraph mark); then the
// text is drawn with its effects. An inline object's run draws no text.
void TLinePainter::FlushRun() {
    if (runLength_ <= 0) return;
    SelectRunFont();
    if (IsOn(format[cpUnderline])) {
        int32_t end = runStart_ + runLength_;
        const int32_t last = line->FirstChar + end - 1;
        if (!labelPar && line->Index == par->GetLineCount() - 1 && end == CharCount() && last >= 0 &&
            last < par->GetCharCount() && par->GetCharClass(last) == scParEnd)
            --end;
        if (end > runStart_) RecordUnderlineSegment(*this, runStart_, end);
    }
    if (!runObject_) {
        const int32_t lineHeight = fontLineHeight_;
        const bool outline = IsOn(format[cpOutline]);
        if (IsOn(format[cpShadow])) {
            const int32_t s = std::max(1, PercentOf(lineHeight, 4)) + (outline ? 1 : 0);
            DrawRun(s, s, 0xC0C0C0);
        }
        if (outline) {
            for (int32_t dy = -1; dy <= 1; ++dy)
                for (int32_t dx = -1; dx <= 1; ++dx)
                    if (dx || dy) DrawRun(dx, dy, kCurrentColor);
            DrawRun(0, 0, ColorManager().CurrentPalette().Color(sePageBackground));
        } else if (IsOn(format[cpEmboss]) || IsOn(format[cpEngrave])) {
            DrawRun(0, 0, 0x808080);
            const int32_t d = (IsOn(format[cpEmboss]) ? -1 : 1) * std::max(1, PercentOf(lineHeight, 2));
            DrawRun(d, d, kCurrentColor);
        } else {
            DrawRun(0, 0, kCurrentColor);
        }
        if (IsOn(format[cpStrike]) || IsOn(format[cpDoubleStrike]))
            PaintStrikeThrough(*this, runStart_, runStart_ + runLength_, GetTextColor(dc));
    }
    runLength_ = 0;
    runUnicode_ = runObject_ = false;
    buf_.units.clear();
}

// Capitals draw the upper case the run was measured with; small capitals draw each stretch of lower-case letters
// in the reduced font and the rest in the full-size one, each stretch at its own boundary. A line ending at an
// automatic hyphenation point shows "-" inside the width its last character reserved.
void TLinePainter::DrawRun(int32_t dx, int32_t dy, uint32_t color) {
    SelectRunFont();
    const COLORREF previous = GetTextColor(dc);
    if (color != kCurrentColor) SetTextColor(dc, color);
    if (runUnicode_) {
        TextOutRun(runStart_, runLength_, nullptr, dx, dy);
    } else {
        const bool smallCaps = IsOn(format[cpSmallCaps]);
        const uint8_t* original = buf_.text.data() + runStart_;
        const uint8_t* bytes = original;
        const int32_t language = format[cpLanguage];
        if (smallCaps || IsOn(format[cpAllCaps])) {
            buf_.upper.resize(static_cast<size_t>(runLength_));
            for (int32_t k = 0; k < runLength_; ++k)
                buf_.upper[static_cast<size_t>(k)] = static_cast<char>(UpperInLanguage(language, original[k]));
            bytes = reinterpret_cast<const uint8_t*>(buf_.upper.data());
        }
        if (!smallCaps) {
            TextOutRun(runStart_, runLength_, bytes, dx, dy);
        } else {
            for (int32_t k = 0; k < runLength_;) {
                const bool lower = line_internal::IsLowerInLanguage(language, original[k]);
                int32_t end = k + 1;
                while (end < runLength_ && line_internal::IsLowerInLanguage(language, original[end]) == lower) ++end;
                SelectRunFont(!lower);
                TextOutRun(runStart_ + k, end - k, bytes + k, dx, dy);
                k = end;
            }
        }
    }
    if ((line->Flags & lfHyphenated) && runStart_ + runLength_ >= CharCount()) {
        const int32_t endX = x + boxOffset + BoundaryX(CharCount()) + dx;
        TextOutA(dc, endX - hyphenWidth_, textTop + dy, "-", 1);
    }
    SetTextColor(dc, previous);
}

// No clipping rectangle and no option flags: the dx array places every character where the layout put it.
void TLinePainter::TextOutRun(int32_t first, int32_t length, const uint8_t* bytes, int32_t dx, int32_t dy) {
    if (length <= 0) return;
    TLineTextOut call;
    call.line = line;
    call.first = first;
    call.length = length;
    call.x = BoundaryX(first) + boxOffset + noteExtraX + x + dx;
    call.y = textTop + dy;
    buf_.dx.resize(static_cast<size_t>(length));
    for (int32_t k = 0; k < length; ++k) buf_.dx[static_cast<size_t>(k)] = CellWidth(first + k);
    uint32_t codePage = 1252;
    if (!bytes) {
        call.units = buf_.units.data() + (first - runStart_);
        ExtTextOutW(dc, call.x, call.y, 0, nullptr, call.units, static_cast<UINT>(length), buf_.dx.data());
    } else if (line_internal::IsWideFont(format[cpFont], codePage)) {
        // Byte by byte, so that every character keeps its one unit and its one width.
        buf_.wide.resize(static_cast<size_t>(length));
        for (int32_t k = 0; k < length; ++k) {
            const char c = static_cast<char>(bytes[k]);
            wchar_t w = static_cast<wchar_t>(bytes[k]);
            if (MultiByteToWideChar(codePage, MB_PRECOMPOSED, &c, 1, &w, 1) != 1) w = static_cast<wchar_t>(bytes[k]);
            buf_.wide[static_cast<size_t>(k)] = w;
        }
        call.bytes = bytes;
        call.units = buf_.wide.data();
        ExtTextOutW(dc, call.x, call.y, 0, nullptr, call.units, static_cast<UINT>(length), buf_.dx.data());
    } else {
        call.bytes = bytes;
        ExtTextOutA(dc, call.x, call.y, 0, nullptr, reinterpret_cast<const char*>(bytes), static_cast<UINT>(length),
                    buf_.dx.data());
    }
    call.color = GetTextColor(dc);
    if (const auto seen = Answers<TLinePaintTestHooks>().textOut) seen(call);
}

// A font that cannot show a mark's substitute (a symbol font, or one whose character map lacks it) gives way to
// the Normal style's format.
void TLinePainter::EnsureMarkFont(uint8_t code) {
    TFontManager& fonts = FontManager();
    const int32_t font = format[cpFont];
    if (fonts.RegFontCharset(font) != kSymbolCharset &&
        fonts.RegFontCovers(font, Cp1252Unit(MarkSubstitute(code, true))))
        return;
    FlushRun();
    format = NormalCharFormat(*doc);
}

void TLinePainter::DrawOneChar(int32_t i, uint32_t color) {
    FlushRun();
    if (i < 0 || i >= CharCount()) return;
    runStart_ = i;
    runLength_ = 1;
    runUnicode_ = runObject_ = false;
    const COLORREF previous = GetTextColor(dc);
    if (color != kCurrentColor) SetTextColor(dc, color);
    FlushRun();
    SetTextColor(dc, previous);
}

void TLinePainter::SetTextColorOfFormat() {
    textColor = TextColor();
    markColor = MarkColor();
}

}  // namespace line_paint
