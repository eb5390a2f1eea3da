// Line breaking: TLine::Build measures the items of a paragraph's content stream into x positions and ends the
// line where the next character does not fit.
//
// Design. One measuring state serves the process (LineInternal.h): the measuring format, the shared font selected
// for it with its width table and kerning pairs, and the main font's ascent and descent. A format record only
// marks the format changed; the font is selected once, lazily, before the next character. Widths of 8-bit text
// come from the shared font's 256-entry table, so the common path is a table lookup and a comparison with the
// largest end x that fits (limitX, worked out once per line); only wide fonts, Unicode characters and drop-cap
// glyphs ask the system per character.
//
// The state is prepared from the paragraph (format in effect at the line's stream offset, tab stops) when a line
// is not the direct continuation of the line built last; consecutive lines of one layout run reuse it.
//
// Per line a TLineBuilderRun lives on the stack. After every break-after character it remembers a break point
// (character count, bytes, note references, metrics; the measuring format is copied only before the first format
// change after it). A character that does not fit either ends the line before itself (a word that alone is wider
// than the line is cut there, so every line takes at least one character), ends it at the last break point, or
// starts one hyphenation re-run: the line goes back to the last break point and the word is measured again with
// its hyphenation points as extra break points (LineHyphenation.cpp). Spaces that do not fit hang beyond the
// right edge. Tabs, inline objects and bands beside floating shapes have their own files.
#include "layout/lines/LineInternal.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/LineServices.h"
#include "document/paragraphs/Par.h"
#include "document/formatting/TabTable.h"
#include "document/fonts/FontManager.h"
#include "document/fonts/SharedFont.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/Constants.h"
#include "foundation/numbers/Format.h"
#include "foundation/runtime/Heap.h"
#include "foundation/numbers/IntMath.h"
#include "foundation/numbers/Units.h"
#include "graphics/ServiceBitmap.h"
#include "layout/lines/DisplayFont.h"
#include "layout/lines/Hyphenator.h"
#include "layout/lines/LineEngine.h"
#include "layout/flow/ShapeBands.h"

namespace line_internal {

namespace {

constexpr int32_t kInitialPositionBytes = 512;  // a line of 127 characters: a finished line is packed
constexpr int32_t kPositionStep = 32;
constexpr uint8_t kParMarkGlyph = 182;   // shown for a paragraph mark
constexpr uint8_t kCellMarkGlyph = 164;  // shown for cell and row ends
constexpr int32_t kLineBreakPixels = 11;
constexpr int32_t kBreakMarkPixels = 150;
constexpr int32_t kNoHighlight = static_cast<int32_t>(0xFF000000u);

TMeasuringState gMeasuring;
const TPar* gForcedBreakPar = nullptr;
int32_t gForcedBreakChar = 0;

uint16_t Clamp16(int32_t v) {
    return static_cast<uint16_t>(std::clamp(v, 0, 0xFFFF));
}

// The charset test and code page of a font property, kept for the last font asked about: a run of text changes
// format far more often than font.
struct TWideFontCache {
    int32_t font = INT_MIN;
    bool wide = false;
    uint32_t codePage = 1252;
} gWideCache;

// TDoc::SelectDisplayFont for a paragraph outside any document: the same fonts, unzoomed.
TSharedFont* SelectWithoutDocument(const TCharFormatRec& format, bool select, int32_t& ascent, int32_t& descent) {
    TFontManager& fonts = FontManager();
    const bool smallCaps = IsPropOn(format[cpSmallCaps]);
    const int32_t full = format[cpSize] == kUndefined ? DefaultCharFormat[cpSize] : format[cpSize];
    const int32_t size = smallCaps ? SmallCapsFontSize(full) : full;
    const int32_t height = HalfPointsToFontHeight(size);
    TSharedFont* font = fonts.SelectSharedFont(format, height, MeasuringDC(), select, false);
    ascent = font->Ascent();
    descent = font->Descent();
    if (format[cpKerning] > 0 && size >= format[cpKerning]) {
        fonts.GetKerningPairs(format, height, ScriptMeasuringDC());
        font = fonts.SelectSharedFont(format, height, MeasuringDC(), select, false);
    }
    if (IsPropOn(format[cpVertPos]))
        font = fonts.SelectSharedFont(format, HalfPointsToFontHeight(ScriptFontSize(full, smallCaps)),
                                      ScriptMeasuringDC(), select, false);
    return font;
}

// The upper-case form of every byte in the language (all and small capitals), made when the language changes.
void UpdateUpperTable(TMeasuringState& m) {
    const int32_t language = m.format[cpLanguage];
    if (language == m.upperLanguage) return;
    const LCID32 lcid = language > 0 && language != kUndefined ? static_cast<LCID32>(language) : LOCALE_USER_DEFAULT;
    m.upper[0] = 0;
    for (int c = 1; c < 256; ++c) m.upper[c] = static_cast<uint8_t>(CharUpperInLocale(lcid, static_cast<char>(c)));
    m.upperLanguage = language;
}

}  // namespace

bool IsLowerInLanguage(int32_t language, uint8_t c) {
    static int32_t tableLanguage = INT_MIN;
    static uint8_t lower[256];
    if (tableLanguage != language) {
        const LCID32 lcid =
            language > 0 && language != kUndefined ? static_cast<LCID32>(language) : LOCALE_USER_DEFAULT;
        TCompareLocaleScope scope(lcid);
        for (int i = 0; i < 256; ++i) lower[i] = IsLowerCaseChar(static_cast<char>(i)) ? 1 : 0;
        tableLanguage = language;
    }
    return lower[c] != 0;
}

// A font whose characters the 8-bit width table cannot answer: a non-ANSI, non-symbol character set (or ANSI on a
// double-byte system), or a Far East character set of its own.
bool IsWideFont(int32_t fontProp, uint32_t& codePage) {
    if (gWideCache.font == fontProp) {
        codePage = gWideCache.codePage;
        return gWideCache.wide;
    }
    TFontManager& fonts = FontManager();
    const TRegFont& reg = fonts.RegFontOf(fontProp);
    const int32_t charset =
        reg.matched && reg.family >= 0 && reg.family < fonts.FamilyCount() ? fonts.Family(reg.family).charset
                                                                            : reg.charset;
    static const bool dbcs = GetSystemMetrics(SM_DBCSENABLED) != 0;
    const bool wide = (charset != 2 && charset != 0) || (charset == 0 && dbcs) || reg.charset == 128 ||
                      reg.charset == 134 || reg.charset == 136;
    const TCodePage cp = charset == 2 ? 1252 : CharsetToCodePage(static_cast<uint8_t>(charset));
    gWideCache = {fontProp, wide, cp < 1250 ? 1252u : cp};
    codePage = gWideCache.codePage;
    return wide;
}

// ---------------------------------------------------------------- units and the measuring state

int32_t DocUnitsToTwips(const TDoc* doc, int32_t x) {
    return DocUnitsToPixelsAtSetZoom(PixelsToTwips(x), doc);
}

int32_t TwipsToDocUnits(const TDoc* doc, int32_t t) {
    return TwipsToPixels(PixelsToDocUnitsAtSetZoom(t, doc));
}

int32_t PixelsToUnits(const TDoc* doc, int32_t pixels) {
    return PixelsToDocUnitsAtSetZoom(pixels, doc);
}

TMeasuringState& Measuring() {
    return gMeasuring;
}

static void SelectFont(bool fullSize, bool select) {
    TMeasuringState& m = gMeasuring;
    TCharFormatRec f = m.format;
    if (fullSize) f[cpSmallCaps] = 0;
    int32_t ascent, descent;
    TSharedFont* font;
    if (m.doc) {
        font = m.doc->SelectDisplayFont(f, kMeasuringFontFlags | (select ? static_cast<uint32_t>(sdfSelect) : 0u));
        ascent = DisplayFontMetrics().Ascent;
        descent = DisplayFontMetrics().Descent;
    } else {
        font = SelectWithoutDocument(f, select, ascent, descent);
    }
    m.font = font;
    m.widths = font->Widths();
    m.ascent = ascent;
    m.descent = descent;
    const bool smallCaps = IsPropOn(f[cpSmallCaps]);
    const int32_t full = f[cpSize] == kUndefined ? DefaultCharFormat[cpSize] : f[cpSize];
    const int32_t size = smallCaps ? SmallCapsFontSize(full) : full;
    const int32_t threshold = f[cpKerning];
    m.kerning = threshold > 0 && size >= threshold && full >= threshold ? FontManager().CurrentKerningPairs() : nullptr;
    m.spacing = f[cpSpacing] == kUndefined ? 0 : TwipsToDocUnits(m.doc, f[cpSpacing]);
    const int32_t v = f[cpOffset];
    m.offset = v == 0 || v == kUndefined
                   ? 0
                   : TwipsToDocUnits(m.doc, HundredthsPtToTwips(SaturateToInt32(int64_t{v} * 100)));
    m.smallCaps = IsPropOn(m.format[cpSmallCaps]);
    m.caps = m.smallCaps || IsPropOn(f[cpAllCaps]);
    m.fullSizeSelected = fullSize;
    m.wide = IsWideFont(f[cpFont], m.codePage);
    m.gdiReady = select;
}

void SelectMeasuringFont(bool fullSize) {
    SelectFont(fullSize, false);
}

// The system measures in the context the font lives in: the companion context for raised or lowered text.
void* MeasuringContextForSystem() {
    TMeasuringState& m = gMeasuring;
    if (!m.gdiReady) SelectFont(m.fullSizeSelected, true);
    return IsPropOn(m.format[cpVertPos]) ? ScriptMeasuringDC() : MeasuringDC();
}

void ForgetPreparedLine() {
    gMeasuring.par = nullptr;
    gMeasuring.nextOffset = -1;
    gMeasuring.nextIndex = -1;
}

static void ToMeasuringUnits(TCharFormatRec& f, const TDoc* doc) {
    if (f[cpSize] != kUndefined) f[cpSize] = PixelsToDocUnits(f[cpSize], doc);
    if (f[cpKerning] > 0) f[cpKerning] = PixelsToDocUnits(f[cpKerning], doc);
}

// The format in effect at the offset: the default with the property records before it (the character style
// record carries nothing measuring needs and is left out, as in the builder).
void PrepareForLine(const TPar& par, int32_t streamOffset) {
    TMeasuringState& m = gMeasuring;
    m.doc = par.Doc;
    m.format = DefaultCharFormat;
    const uint8_t* p = par.Content.Data();
    const int32_t end = std::min(streamOffset, par.Content.Length());
    for (int32_t off = 0; off < end;) {
        if (p[off] != 0) {
            off += TextRunLength(p + off, end - off);
            continue;
        }
        if (off + kRecordSize > par.Content.Length()) break;
        const uint8_t kind = p[off + 1];
        if (IsCharPropKind(kind) && kind != cpCharStyle) m.format[kind] = RecordValue(p + off);
        off += kRecordSize;
    }
    ToMeasuringUnits(m.format, m.doc);
    m.changed = true;
    m.par = &par;
    m.content = par.Content.Data();
    m.nextOffset = streamOffset;
}

void PrepareFromFormat(const TPar& par, const TCharFormatRec& format) {
    TMeasuringState& m = gMeasuring;
    m.doc = par.Doc;
    m.format = format;
    ToMeasuringUnits(m.format, m.doc);
    m.changed = true;
    m.par = &par;
    m.content = par.Content.Data();
}

const TPar* ForcedBreakPar() {
    return gForcedBreakPar;
}

int32_t ForcedBreakChar() {
    return gForcedBreakChar;
}

// ---------------------------------------------------------------- the builder of one line

TLineBuilderRun::TLineBuilderRun(TLine& l, TStreamCursor& c, TBandContext* b)
    : line(l), cursor(c), band(b), par(*l.Par), doc(l.Par->Doc) {}

void TLineBuilderRun::Run() {
    Begin();
    const uint8_t* p = cursor.p;
    const int32_t n = cursor.remaining;
    while (!done && off < n) {
        const uint8_t b = p[off];
        if (b != 0) {
            HandleOrdinary(b);
            continue;
        }
        if (n - off < kRecordSize) {  // a record cut short: nothing more to measure
            off = n;
            break;
        }
        const uint8_t kind = p[off + 1];
        const int32_t value = RecordValue(p + off);
        switch (kind) {
            case ckSpecialChar: HandleSpecial(static_cast<uint8_t>(value), kRecordSize); break;
            case ckUnicodeChar: HandleUnicode(static_cast<uint16_t>(value)); break;
            case ckSectionBreak: HandleBreak(scSectionBreak); break;
            case ckCellEnd: HandleMark(scCellEnd); break;
            case ckRowEnd: HandleMark(scRowEnd); break;
            case ckAnchoredObject: HandleObject(value); break;
            case ckFieldStart: HandleFieldStart(value); break;
            case ckFieldEnd: HandleFieldEnd(value); break;
            default:
                if (IsCharPropKind(kind)) HandleProp(kind, value);
                off += kRecordSize;
                break;
        }
    }
    if (!done) {
        AddEndHyphen();
        line.StreamLength = n;
        EndLine();
    }
    TMeasuringState& m = gMeasuring;
    m.par = &par;
    m.content = par.Content.Data();
    m.nextOffset = line.StreamOffset + line.StreamLength;
    m.nextIndex = line.Index + 1;
}

void TLineBuilderRun::Begin() {
    TMeasuringState& m = gMeasuring;
    if (m.par != &par || m.content != par.Content.Data() || m.nextOffset != line.StreamOffset ||
        m.nextIndex != line.Index || m.doc != doc)
        PrepareForLine(par, line.StreamOffset);
    TabManager().BuildParTabStops(par);
    // Display measuring keeps the line's own start format: its zoomed sizes are not interned.
    if (!(doc && doc->displayWidthMode)) line.FormatIndex = doc ? doc->InternCharFormat(m.format) : 0;

    dropCap = (line.Flags & lfDropCap) != 0;
    noWrap = doc && doc->GetStateFlag(sfNoWrap);
    exactSpacing = GetLineSpacing(par.Format).rule == TLineSpacingRule::Exactly;
    labelPar = IsListLabelPar(par);
    const THyphenationCommandState& command = HyphenationCommand();
    commandLine = command.running && command.par == &par && command.line == line.Index;

    line.CharCount = 0;
    line.StreamLength = 0;
    line.FootnoteRef = line.EndnoteRef = nullptr;
    line.Flags &= ~static_cast<uint32_t>(lfHyphenated | lfFittedPicture | lfHorizontalLine | lfSectionBreak |
                                         lfHighlight | lfBreakBeforeMark | lfDisplayWidthsValid);
    if (line.IsPacked()) {  // built again: the old positions are not read, so not unpacked
        MemFree(line.Positions);
        line.Positions = nullptr;
    }
    line.SetCapacity(std::min(4 * std::max(par.GetCharCount() - line.FirstChar, 1), kInitialPositionBytes));

    if (line.Index > 0 && line.Index <= par.GetLineCount() && !dropCap &&
        (par.GetLine(line.Index - 1)->Flags & lfDropCap))
        m.changed = true;  // the drop cap was measured with other flags
    ApplyFormatIfChanged();
    fontAscent = m.ascent;
    fontDescent = m.descent;

    line.Ascent = line.PlainAscent = line.Descent = 0;
    if (band && !(line.Flags & lfFirstSegment) && line.Index > 0 && line.Index <= par.GetLineCount()) {
        const TLine* prev = par.GetLine(line.Index - 1);
        line.Ascent = prev->Ascent;
        line.PlainAscent = prev->PlainAscent;
        line.Descent = prev->Descent;
    }
    line.Xs()[0] = GetStartX();
    const int32_t highlight = m.format[cpHighlight];
    if (highlight != kNoHighlight && highlight != kUndefined) line.Flags |= lfHighlight;

    // The largest end x whose twips do not pass Width; the conversion only grows with x.
    int32_t v = TwipsToDocUnits(doc, line.Width);
    for (int i = 0; i < 64 && v < INT_MAX && DocUnitsToTwips(doc, v + 1) <= line.Width; ++i) ++v;
    for (int i = 0; i < 64 && v > INT_MIN && DocUnitsToTwips(doc, v) > line.Width; ++i) --v;
    limitX = v;

    SaveBreakMetrics();  // the line start is the break point a word at the start goes back to
}

// The indent of the line (the first-line indent when only page and column breaks come before it; in normal and
// web view no text starts left of the margin), in a band at least the segment's left edge, plus the width of a
// list label the line carries.
int32_t TLineBuilderRun::GetStartX() {
    if (dropCap) return 0;
    const int32_t left = par.Format.LeftIndent, first = par.Format.FirstIndent;
    const bool firstLine = line.FirstChar == 0 || par.OnlyBreaksBefore(line.FirstChar);
    int32_t twips = left + (firstLine ? first : 0);
    if (doc && (doc->ViewMode == vmNormal || doc->ViewMode == vmWeb) && !(par.Flags & pfAuxiliary)) {
        const int32_t least = std::min(left, left + first);
        if (least < 0) twips -= least;
    }
    int32_t x = TwipsToDocUnits(doc, twips);
    if (band && band->SegmentCount() > 0) {
        const int32_t segmentLeft = TwipsToDocUnits(doc, band->CurrentSegment().left);
        if (!(line.Flags & lfFirstSegment)) return segmentLeft;
        x = std::max(x, segmentLeft);
    }
    const bool startsWithBreak = line.FirstChar < par.GetCharCount() &&
                                 (par.GetCharClass(line.FirstChar) == scColumnBreak ||
                                  par.GetCharClass(line.FirstChar) == scPageBreak);
    if (firstLine && !startsWithBreak && par.ListLabel && par.ListLabel->GetCharCount() > 0 &&
        par.ListLabel->GetLineCount() > 0) {
        const TLine* label = par.ListLabel->GetLine(0);
        int32_t width = label->CharCount >= 0 && label->Positions ? label->X(label->CharCount) - label->X(0) : 0;
        if (Answers<TLineLayoutServices>().labelAlignShift)
            width -= Answers<TLineLayoutServices>().labelAlignShift(*par.ListLabel);
        // The label was laid out in layout units; while display widths are measured the line is in zoomed pixels.
        if (doc && doc->displayWidthMode) width = MulDiv(width, doc->setZoom > 0 ? doc->setZoom : 100, 1600);
        x += width;
    }
    return x;
}

void TLineBuilderRun::PushX(int32_t x) {
    if (line.Positions[0] < (line.CharCount + 2) * 4) line.SetCapacity((line.CharCount + 2) * 4);
    line.Xs()[++line.CharCount] = x;
}

int32_t TLineBuilderRun::HyphenWidth() const {
    ApplyFormatIfChanged();
    return gMeasuring.widths['-'];
}

// ---------------------------------------------------------------- items

void TLineBuilderRun::HandleProp(uint8_t kind, int32_t value) {
    TMeasuringState& m = gMeasuring;
    if (kind == cpCharStyle) return;
    // Saved before the first change after the break point, colour and language included: the next line's start
    // format is interned from it.
    if (formatSavePending) {
        breakFormat = m.format;
        formatSaved = true;
        formatSavePending = false;
    }
    if (kind == cpColor || kind == cpLanguage) {  // no new font
        m.format[kind] = value;
        return;
    }
    if (kind == cpFont && symbolOverride) {
        symbolSavedFont = value;
        return;
    }
    if ((kind == cpSize && value != kUndefined) || (kind == cpKerning && value > 0))
        value = PixelsToDocUnits(value, doc);
    m.format[kind] = value;
    if (kind == cpHighlight && value != kNoHighlight && value != kUndefined) line.Flags |= lfHighlight;
    m.changed = true;
}

void TLineBuilderRun::HandleOrdinary(uint8_t c) {
    TMeasuringState& m = gMeasuring;
    ApplyFormatIfChanged();
    uint8_t d = c;
    if (m.caps) {
        UpdateUpperTable(m);
        d = m.upper[c];
    }
    const int32_t threshold = m.format[cpKerning];
    kern = m.kerning && line.CharCount >= 1 && prevDisplayed && threshold >= 1 && m.format[cpSize] >= threshold
               ? m.kerning->GetAmount(prevDisplayed, d)
               : 0;
    if (m.smallCaps) {
        const bool fullSize = !IsLowerInLanguage(m.format[cpLanguage], c);
        if (fullSize != m.fullSizeSelected) SelectMeasuringFont(fullSize);
    }
    int32_t width;
    int32_t ascent = m.ascent, descent = m.descent, plainAscent = m.ascent;
    if (m.wide || dropCap) {
        wchar_t wc = static_cast<wchar_t>(d);
        char ch = static_cast<char>(d);
        MultiByteToWideChar(m.codePage, MB_PRECOMPOSED, &ch, 1, &wc, 1);
        width = m.wide ? GetCharAdvanceW(MeasuringContextForSystem(), wc) : m.widths[d];
        if (dropCap) {
            GLYPHMETRICS gm{};
            const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
            if (GetGlyphOutlineW(static_cast<HDC>(MeasuringContextForSystem()), wc, GGO_METRICS, &gm, 0, nullptr,
                                 &identity) != GDI_ERROR) {
                ascent = plainAscent = PercentOf(std::max<int32_t>(0, gm.gmptGlyphOrigin.y), 105);
                descent = PercentOf(
                    std::max<int32_t>(0, static_cast<int32_t>(gm.gmBlackBoxY) - gm.gmptGlyphOrigin.y), 105);
            }
        }
    } else {
        width = m.widths[d];
    }
    const TPlaceResult r = PlaceChar(c, width + m.spacing, ascent, descent, plainAscent, 1);
    if (symbolOverride) {  // the character after a SYMBOL field's start is the only one in the field's font
        m.format[cpFont] = symbolSavedFont;
        symbolOverride = false;
        m.changed = true;
    }
    if (m.smallCaps && m.fullSizeSelected) m.changed = true;
    prevDisplayed = r == TPlaceResult::Placed ? d : 0;
    AfterPlace(r, 1);
}

void TLineBuilderRun::HandleUnicode(uint16_t code) {
    TMeasuringState& m = gMeasuring;
    ApplyFormatIfChanged();
    kern = 0;
    prevDisplayed = 0;
    const int32_t width = GetCharAdvanceW(MeasuringContextForSystem(), static_cast<wchar_t>(code));
    int32_t ascent = m.ascent, descent = m.descent;
    if (dropCap) {
        GLYPHMETRICS gm{};
        const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
        if (GetGlyphOutlineW(static_cast<HDC>(MeasuringContextForSystem()), code, GGO_METRICS, &gm, 0, nullptr,
                             &identity) != GDI_ERROR) {
            ascent = PercentOf(std::max<int32_t>(0, gm.gmptGlyphOrigin.y), 105);
            descent = PercentOf(std::max<int32_t>(0, static_cast<int32_t>(gm.gmBlackBoxY) - gm.gmptGlyphOrigin.y), 105);
        }
    }
    const TPlaceResult r = PlaceChar(kClassUnicode, width + m.spacing, ascent, descent, dropCap ? ascent : m.ascent,
                                     kRecordSize);
    if (symbolOverride) {
        m.format[cpFont] = symbolSavedFont;
        symbolOverride = false;
        m.changed = true;
    }
    AfterPlace(r, kRecordSize);
}

void TLineBuilderRun::HandleSpecial(uint8_t code, int32_t itemSize) {
    TMeasuringState& m = gMeasuring;
    switch (code) {
        case scParEnd: HandleMark(code); return;
        case scSectionBreak:
        case scColumnBreak:
        case scLineBreak:
        case scPageBreak: HandleBreak(code); return;
        case scTab: HandleTab(itemSize); return;
        default: break;
    }
    ApplyFormatIfChanged();
    kern = 0;
    prevDisplayed = 0;
    int32_t width;
    switch (code) {
        case scNoBreakSpace: width = m.widths[' ']; break;
        case scNoBreakHyphen:
        case scOptionalHyphen: width = m.widths['-']; break;
        case scEmDash: width = m.widths[151]; break;
        case scEnDash: width = m.widths[150]; break;
        case scEnSpace:
        case scEmSpace:
        case scFourPerEmSpace: {
            const int32_t em = m.font->TextMetrics().tmHeight - m.font->TextMetrics().tmInternalLeading;
            width = PercentOf(em, code == scEnSpace ? 50 : code == scEmSpace ? 100 : 25);
            break;
        }
        case scNoteReference: width = NoteReferenceWidth(); break;
        default:
            // A code without a rule of its own still is a character of the paragraph: it takes its place with no
            // width, so the line's characters stay those of the paragraph.
            AfterPlace(PlaceChar(code, 0, 0, 0, 0, itemSize), itemSize);
            return;
    }
    AfterPlace(PlaceChar(code, width + m.spacing, m.ascent, m.descent, m.ascent, itemSize), itemSize);
}

// Paragraph, cell and row marks stand at the end without a fit test.
void TLineBuilderRun::HandleMark(uint8_t code) {
    TMeasuringState& m = gMeasuring;
    ResolvePendingTab();
    ApplyFormatIfChanged();
    kern = 0;
    prevDisplayed = 0;
    PushX(EndX() + m.widths[code == scParEnd ? kParMarkGlyph : kCellMarkGlyph]);
    fontAscent = m.ascent;
    fontDescent = m.descent;
    off += kRecordSize;
}

// Section, column, line and page breaks end the line, but for a page break just before the mark of a paragraph
// that is not its story's last, in page layout view, which stays on the mark's line.
void TLineBuilderRun::HandleBreak(uint8_t code) {
    TMeasuringState& m = gMeasuring;
    const uint8_t* p = cursor.p;
    const int32_t n = cursor.remaining;
    const bool pageLayout = doc && doc->ViewMode == vmPageLayout;
    bool staysOnMarkLine = false;
    if (code == scPageBreak && pageLayout && par.IsInDocument() &&
        par.Index != doc->GetStoryLastPar(doc->GetStoryOfPar(par.Index))) {
        int32_t next = off + kRecordSize;
        while (next + kRecordSize <= n && p[next] == 0 && IsZeroWidthKind(p[next + 1])) next += kRecordSize;
        staysOnMarkLine = next + kRecordSize <= n && p[next] == 0 && p[next + 1] == ckSpecialChar &&
                          static_cast<uint8_t>(RecordValue(p + next)) == scParEnd;
    }
    if (staysOnMarkLine) line.Flags |= lfBreakBeforeMark;
    if (code == scSectionBreak) line.Flags |= lfSectionBreak;
    ResolvePendingTab();
    AddEndHyphen();
    kern = 0;
    prevDisplayed = 0;
    int32_t width = 0;
    if (pageLayout || line.CharCount == 0 || code == scLineBreak) {
        if (code == scLineBreak) {
            width = PixelsToUnits(doc, kLineBreakPixels);
        } else {
            const int align = par.Format.Alignment;
            if ((align == 0 || align == 3) && !staysOnMarkLine) width = TwipsToDocUnits(doc, line.Width) - EndX();
            width = std::max(width, PixelsToUnits(doc, kBreakMarkPixels));
        }
    }
    PushX(EndX() + width);
    ApplyFormatIfChanged();
    fontAscent = m.ascent;
    fontDescent = m.descent;
    off += kRecordSize;
    if (staysOnMarkLine) return;
    while (off + kRecordSize <= n && p[off] == 0 && p[off + 1] == ckFieldEnd) HandleFieldEnd(RecordValue(p + off));
    line.StreamLength = off;
    EndLine();
    if (band && FitsBand(kBandRightLimitX, line.Ascent, line.Descent, line.PlainAscent)) band->nextX = band->rightLimit;
}

// ---------------------------------------------------------------- placing a character

TPlaceResult TLineBuilderRun::PlaceChar(uint8_t ch, int32_t width, int32_t ascent, int32_t descent,
                                        int32_t plainAscent, int32_t itemSize) {
    const int32_t parChar = line.FirstChar + line.CharCount;
    bool hyphenPoint = false;
    if (rerun && ch != scOptionalHyphen) hyphenPoint = zoneAllows && IsHyphenationPoint(parChar);
    int32_t fitExtra = 0;
    if (hyphenPoint || (commandLine && InCommandWordBeforeEnd(parChar))) fitExtra = HyphenWidth();

    if (!noWrap && line.CharCount > 0 && (line.Flags & lfHorizontalLine)) return BreakHere(false);
    if (!noWrap && line.CharCount > 0 && ForcedBreakReached()) {
        line.Flags |= lfForcedBreak;
        return BreakHere(false);
    }

    if (IsSpaceClass(ch)) {
        ascent = descent = plainAscent = 0;
    } else if (!exactSpacing && !dropCap && gMeasuring.offset != 0) {
        const int32_t o = gMeasuring.offset;
        ascent = std::max(0, ascent + o);
        descent = std::max(0, descent - o);
    }

    bool enterOverLong = false;
    if (!noWrap) {
        const int32_t right = EndX() + width + kern + fitExtra;
        const bool fits = band ? FitsBand(right, ascent, descent, plainAscent) : right <= limitX;
        if (!fits) {
            if (ch == scTab) {
                if (spacePassed) return BreakHere(true);
                spacePassed = true;
            } else if (ch == scEnSpace || ch == scEmSpace || ch == scFourPerEmSpace || ch == ' ') {
                spacePassed = true;  // spaces hang beyond the right edge and never wrap
            } else {
                const bool bandAllows = !band || (!band->segmentMoved && !SegmentBlocked());
                if (bandAllows && (spacePassed || overLong || (line.CharCount > 0 && !hasBreak)))
                    return BreakHere(true);
                if (band || hasBreak) return BreakAtBreakPoint();
                enterOverLong = true;  // an empty line takes the character anyway
            }
        } else if (line.CharCount > 0 && (lineMark || fitMark)) {
            return BreakHere(true);  // such an object stands alone on its line
        }
    }

    int32_t* xs = line.Xs();
    xs[line.CharCount] += kern;
    kern = 0;
    const int32_t placed = width < 0 || ch == scOptionalHyphen ? 0 : width;
    PushX(line.Xs()[line.CharCount] + placed);
    line.Ascent = std::max<uint16_t>(line.Ascent, Clamp16(ascent));
    line.Descent = std::max<uint16_t>(line.Descent, Clamp16(descent));
    line.PlainAscent = std::max<uint16_t>(line.PlainAscent, Clamp16(plainAscent));
    overLong = enterOverLong;

    bool breakPoint = hyphenPoint || IsBreakAfterClass(ch);
    if (breakPoint && ch == scOptionalHyphen && commandLine) {
        // Inside the command's word an optional hyphen counts only right after the previous break point.
        const THyphenationCommandState& command = HyphenationCommand();
        if (parChar > command.wordStart && parChar < command.wordStart + command.wordLength)
            breakPoint = line.CharCount - 1 == breakChars;
    }
    if (breakPoint) SetBreakPoint(hyphenPoint, off + itemSize);
    return TPlaceResult::Placed;
}

void TLineBuilderRun::AfterPlace(TPlaceResult r, int32_t itemSize) {
    switch (r) {
        case TPlaceResult::Placed: off += itemSize; break;
        case TPlaceResult::Ended: EndLine(); break;
        case TPlaceResult::Rewound: break;  // off is the break point's offset
    }
}

void TLineBuilderRun::SetBreakPoint(bool hyphenPoint, int32_t bytesAfter) {
    hasBreak = true;
    breakIsHyphen = hyphenPoint;
    breakChars = line.CharCount;
    breakBytes = bytesAfter;
    breakFootnote = line.FootnoteRef;
    breakEndnote = line.EndnoteRef;
    SaveBreakMetrics();
    formatSavePending = true;
    formatSaved = false;
}

// What CutBack puts back of the line's and the band's heights and of the font's metrics.
void TLineBuilderRun::SaveBreakMetrics() {
    breakAscent = line.Ascent;
    breakPlainAscent = line.PlainAscent;
    breakDescent = line.Descent;
    breakBandHeight = band ? band->bandHeight : 0;
    breakFontAscent = fontAscent;
    breakFontDescent = fontDescent;
}

// Back to the last break point. The metrics go back too (always, not only with a saved format): characters and
// objects past the break point must not leave their height on the line.
void TLineBuilderRun::CutBack() {
    line.CharCount = breakChars;
    line.FootnoteRef = breakFootnote;
    line.EndnoteRef = breakEndnote;
    line.Ascent = breakAscent;
    line.PlainAscent = breakPlainAscent;
    line.Descent = breakDescent;
    overLong = false;
    kern = 0;
    prevDisplayed = 0;
    if (tabPending && tabIndex >= line.CharCount) tabPending = false;
    if (band) {
        band->bandHeight = breakBandHeight;
        for (int i = 0; i < band->SegmentCount(); ++i)
            band->Segment(i).bottom = band->Segment(i).top + band->bandHeight;
    }
    if (formatSaved) {
        TMeasuringState& m = gMeasuring;
        m.format = breakFormat;
        formatSaved = false;
        formatSavePending = true;
        symbolOverride = false;
        SelectMeasuringFont();
        m.changed = false;
        fontAscent = breakFontAscent;
        fontDescent = breakFontDescent;
    }
}

void TLineBuilderRun::Rewind() {
    CutBack();
    off = breakBytes;
}

TPlaceResult TLineBuilderRun::BreakHere(bool tryHyphenation) {
    if (!hasBreak && tryHyphenation && Hyphenate()) {
        Rewind();
        return TPlaceResult::Rewound;
    }
    line.StreamLength = off;
    AddEndHyphen();
    return TPlaceResult::Ended;
}

TPlaceResult TLineBuilderRun::BreakAtBreakPoint() {
    const bool rerunStarted = Hyphenate();
    CutBack();
    if (rerunStarted) {
        off = breakBytes;
        return TPlaceResult::Rewound;
    }
    line.StreamLength = breakBytes;
    if (breakIsHyphen && line.CharCount > 0) line.Flags |= lfHyphenated;
    AddEndHyphen();
    return TPlaceResult::Ended;
}

// Only the line that crosses the forced index ends there: a line starting at or after it is laid out as usual
// (rather than one character per line up to the paragraph's end).
bool TLineBuilderRun::ForcedBreakReached() const {
    return gForcedBreakPar == &par && line.FirstChar < gForcedBreakChar &&
           line.FirstChar + line.CharCount >= gForcedBreakChar;
}

void TLineBuilderRun::AddEndHyphen() {
    if (line.CharCount <= 0) return;
    const int32_t last = line.FirstChar + line.CharCount - 1;
    const bool optionalAtEnd =
        last < par.GetCharCount() && par.GetCharClass(last) == scOptionalHyphen && !commandLine;
    if ((line.Flags & lfHyphenated) || optionalAtEnd) line.Xs()[line.CharCount] += HyphenWidth();
}

// Centre: the text after the tab is centred on the stop; right: it ends at the stop; decimal: the first decimal
// separator after the tab stands at the stop (without one, as right). Text wider than the room stays where it is.
void TLineBuilderRun::ResolvePendingTab() {
    if (!tabPending) return;
    tabPending = false;
    int32_t* xs = line.Xs();
    const int32_t w = EndX() - tabX;
    int32_t shift = 0;
    bool asRight = tabKind == tkRight;
    if (tabKind == tkCenter) {
        if (w < 2 * tabDistance) shift = (2 * tabDistance - w) / 2;
    } else if (tabKind == tkDecimal) {
        const uint8_t separator = static_cast<uint8_t>(FormatSettings().decimalSeparator);
        asRight = true;
        for (int32_t k = tabIndex + 1; k < line.CharCount; ++k) {
            const int32_t c = line.FirstChar + k;
            if (c < par.GetCharCount() && par.GetCharClass(c) == separator) {
                shift = tabDistance - (xs[k] - tabX);
                asRight = false;
                break;
            }
        }
    }
    if (asRight && w < tabDistance) shift = tabDistance - w;
    if (shift > 0)
        for (int32_t k = tabIndex + 1; k <= line.CharCount; ++k) xs[k] += shift;
}

void TLineBuilderRun::EndLine() {
    cursor.p += line.StreamLength;
    cursor.remaining -= line.StreamLength;
    ResolvePendingTab();
    FinishLine();
    done = true;
}

// A line without metrics (empty, or only spaces and marks) takes those of its font. In a band such a line that
// does not fit gives its bytes back, and the caller drops it.
void TLineBuilderRun::FinishLine() {
    if (line.Ascent != 0 || line.Descent != 0) return;
    line.Ascent = line.PlainAscent = Clamp16(fontAscent);
    line.Descent = Clamp16(fontDescent);
    if (band && line.StreamLength > 0 && !FitsBand(line.X(0), line.Ascent, line.Descent, line.PlainAscent)) {
        cursor.p -= line.StreamLength;
        cursor.remaining += line.StreamLength;
        line.StreamLength = 0;
        line.CharCount = 0;
    }
}

// The line-number paragraph is drawn for a paragraph as its label is: it takes the same rules.
bool IsListLabelPar(const TPar& par) {
    return par.SourcePar && (par.SourcePar->ListLabel == &par || (par.Doc && par.Doc->LineNumberPar == &par));
}

}  // namespace line_internal

using namespace line_internal;

// ---------------------------------------------------------------- TLine

// The builder needs its paragraph; a line without one takes the rest of the stream, as the fallback does.
void TLine::Build(TStreamCursor& cursor, TBandContext* band) {
    if (!Par) {
        CharCount = CountStreamChars(cursor.p, cursor.remaining);
        StreamLength = cursor.remaining;
        cursor.p += cursor.remaining;
        cursor.remaining = 0;
        return;
    }
    TLineBuilderRun run(*this, cursor, band);
    run.Run();
}

// Above the first 512 bytes the block grows by half at least, in 32-byte steps, so a long line reallocates a few
// times rather than every eight characters.
void TLine::SetCapacity(int32_t bytes) {
    bytes = std::max(bytes, 8);
    if (IsPacked()) Unpack();
    const int32_t have = Positions ? Positions[0] : 0;
    if (have >= bytes) return;
    if (bytes > kInitialPositionBytes) {
        bytes = std::max(bytes, have + have / 2);
        bytes = (bytes + kPositionStep - 1) / kPositionStep * kPositionStep;
    }
    Positions = static_cast<int32_t*>(MemRealloc(Positions, static_cast<size_t>(bytes) + 4));
    Positions[0] = bytes;
}

void InstallLineBuilder() {
    TLineBuilderServices builder;
    builder.build = [](TLine& line, TStreamCursor& cursor, TBandContext* band) { line.Build(cursor, band); };
    builder.calcHeight = [](TLine& line) {
        line.CalcHeight();
        line.Pack();  // the line is finished: aligned and measured
    };
    Install<TLineBuilderServices>(builder);
}

void SetForcedLineBreak(const TPar* par, int32_t charIndex) {
    gForcedBreakPar = par;
    gForcedBreakChar = charIndex;
}
