// Display widths: the width in screen pixels at the current zoom of every character of a paragraph, cached per
// paragraph and filled line by line, for painting, the caret and hit testing.
//
// Lines are laid out once at 100 % in 1/16 pixels; on screen the text is drawn with fonts made for the zoom,
// whose glyphs round differently. A line's display widths come from two sources: its layout positions scaled to
// the zoom and rounded to pixel columns (so lines keep the layout's breaks, tab stops and alignment), and the
// widths the zoomed fonts give (measured by building the line again in display units, with no wrapping). Walking
// the columns, each character keeps the column difference, but moves by one pixel towards its own display width
// when they differ, the previous character absorbing the difference; after a tab a column is only rounded. So
// every width stays within a pixel of the font's, and the line's total stays within a pixel of the layout's.
//
// The cache is a heap block owned by the paragraph (TPar::WidthCache): a key (zoom in the low 16 bits, the
// display scale in the high 16), the number of characters it has room for, then one uint16 per character. A
// different key invalidates every line of the paragraph; a block too small for the paragraph is made again.
#include <windows.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/formatting/TabTable.h"
#include "foundation/Constants.h"
#include "foundation/runtime/Heap.h"
#include "layout/lines/LineInternal.h"

using namespace line_internal;

namespace {

struct TWidthCacheHeader {
    uint32_t key;
    int32_t count;  // characters the block has room for
};

uint16_t* CacheWidths(void* block) {
    return reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(block) + sizeof(TWidthCacheHeader));
}

int32_t SaneZoom(int32_t z) {
    return z > 0 ? z : 100;
}

// The positions block and the measured widths of display measuring, shared by all lines.
int32_t* gScratchPositions = nullptr;
std::vector<int32_t>& ScratchWidths() {
    static std::vector<int32_t> widths;
    return widths;
}

// What building a line for display changes on it, put back afterwards (also when measuring raises).
struct TSavedLineFields {
    explicit TSavedLineFields(TLine& l)
        : line(l),
          Left(l.Left), Width(l.Width), FormatIndex(l.FormatIndex), Ascent(l.Ascent), PlainAscent(l.PlainAscent),
          Descent(l.Descent), StreamLength(l.StreamLength), Height(l.Height), CharCount(l.CharCount),
          Flags(l.Flags), FootnoteRef(l.FootnoteRef), EndnoteRef(l.EndnoteRef), Positions(l.Positions) {}
    ~TSavedLineFields() {
        gScratchPositions = line.Positions;  // it may have grown
        line.Left = Left;
        line.Width = Width;
        line.FormatIndex = FormatIndex;
        line.Ascent = Ascent;
        line.PlainAscent = PlainAscent;
        line.Descent = Descent;
        line.StreamLength = StreamLength;
        line.Height = Height;
        line.CharCount = CharCount;
        line.Flags = Flags;
        line.FootnoteRef = FootnoteRef;
        line.EndnoteRef = EndnoteRef;
        line.Positions = Positions;
        ForgetPreparedLine();
    }
    TSavedLineFields(const TSavedLineFields&) = delete;
    TSavedLineFields& operator=(const TSavedLineFields&) = delete;

    TLine& line;
    int32_t Left, Width;
    uint32_t FormatIndex;
    uint16_t Ascent, PlainAscent, Descent;
    int32_t StreamLength, Height, CharCount;
    uint32_t Flags;
    TField *FootnoteRef, *EndnoteRef;
    int32_t* Positions;
};

// The display-measuring state of a document for the length of a scope.
class TDisplayMeasuringScope {
public:
    explicit TDisplayMeasuringScope(TDoc& doc) : doc_(doc), noWrap_(doc, sfNoWrap, true), old_(doc.displayWidthMode) {
        doc.displayWidthMode = true;
    }
    ~TDisplayMeasuringScope() { doc_.displayWidthMode = old_; }
    TDisplayMeasuringScope(const TDisplayMeasuringScope&) = delete;
    TDisplayMeasuringScope& operator=(const TDisplayMeasuringScope&) = delete;

private:
    TDoc& doc_;
    TStateFlagScope noWrap_;
    bool old_;
};

// The line built again in display units: the widths its characters take in the zoomed fonts. Returns how many.
int32_t MeasureForDisplay(TLine& line, TDoc& doc) {
    TSavedLineFields saved(line);
    line.Positions = gScratchPositions;
    // The interned format back in half-points, converted while the document still measures in layout units.
    TCharFormatRec format;
    doc.GetCharFormatByIndex(line.FormatIndex, format);
    TDisplayMeasuringScope measuring(doc);
    TPar& par = *line.Par;
    PrepareFromFormat(par, format);
    TMeasuringState& m = Measuring();
    m.nextOffset = line.StreamOffset;
    m.nextIndex = line.Index;
    const int32_t start = std::clamp(line.StreamOffset, 0, par.Content.Length());
    TStreamCursor cursor{par.Content.Data() + start, std::clamp(line.StreamLength, 0, par.Content.Length() - start)};
    line.Build(cursor, nullptr);
    line.CalcHeight();
    const int32_t n = line.CharCount;
    std::vector<int32_t>& widths = ScratchWidths();
    if (static_cast<int32_t>(widths.size()) < n) widths.resize(static_cast<size_t>(n));
    PositionsToWidths(line.Xs(), widths.data(), n);
    return n;
}

}  // namespace

const std::vector<int32_t>& line_internal::DisplayMeasuredWidths() {
    return ScratchWidths();
}

const uint16_t* CachedDisplayWidths(const TPar& par) {
    return par.WidthCache ? CacheWidths(par.WidthCache) : nullptr;
}

void PositionsToWidths(const int32_t* positions, int32_t* widths, int32_t n) {
    for (int32_t i = 0; i < n; ++i) widths[i] = positions[i + 1] - positions[i];
}

void TLine::CalcDisplayWidths() {
    if (!Par || !Positions) return;
    TPar& par = *Par;
    TDoc* doc = par.Doc;
    const int32_t zoom = SaneZoom(doc ? doc->zoom : 100);
    const int32_t scale = SaneZoom(doc ? doc->setZoom : 100);
    const uint32_t key = (static_cast<uint32_t>(zoom) & 0xFFFF) | (static_cast<uint32_t>(scale) << 16);
    const int32_t count = par.GetCharCount();
    auto* header = static_cast<TWidthCacheHeader*>(par.WidthCache);
    if (!header || header->count < std::max(count, FirstChar + CharCount)) {
        const int32_t room = std::max({count, FirstChar + CharCount, 1});
        MemFree(par.WidthCache);
        par.WidthCache = MemAlloc(sizeof(TWidthCacheHeader) + sizeof(uint16_t) * static_cast<size_t>(room));
        header = static_cast<TWidthCacheHeader*>(par.WidthCache);
        header->count = room;
        header->key = ~key;
    }
    if (header->key != key) {
        header->key = key;
        for (int i = 0; i < par.GetLineCount(); ++i)
            par.GetLine(i)->Flags &= ~static_cast<uint32_t>(lfDisplayWidthsValid);
        Flags &= ~static_cast<uint32_t>(lfDisplayWidthsValid);
    }
    if (Flags & lfDisplayWidthsValid) return;

    // Without a document there is no zoom: the widths are the layout's columns.
    const int32_t measured = doc ? MeasureForDisplay(*this, *doc) : 0;
    const std::vector<int32_t>& d = ScratchWidths();
    Left = MulDiv(X(0), scale, zoom) / 16;

    uint16_t* widths = CacheWidths(par.WidthCache) + FirstChar;
    int32_t f = 0;
    for (int32_t i = 0; i <= CharCount; ++i) {
        const int64_t product = static_cast<int64_t>(X(i)) * scale;
        int32_t c = static_cast<int32_t>(product / 1600);
        const bool afterTab = i > 0 && FirstChar + i - 1 < count && par.GetCharClass(FirstChar + i - 1) == scTab;
        if (i == 0 || afterTab) {
            if (product % 1600 > 800) ++c;
        } else if (i - 1 < measured) {
            const int32_t own = d[static_cast<size_t>(i - 1)];
            if (own < c - f) {
                if (i > 1) ++widths[i - 2];
                ++f;
            } else if (own > c - f) {
                ++c;
            }
        }
        if (i > 0) widths[i - 1] = static_cast<uint16_t>(std::clamp(c - f, 0, 0xFFFF));
        f = c;
    }
    Flags |= lfDisplayWidthsValid;
}

// The sum of the cached widths scaled back to 100 %, rounded half up.
int32_t TLine::GetCharX(int32_t n) {
    CalcDisplayWidths();
    if (!Par || !Par->WidthCache) return Left;
    n = std::clamp(n, 0, CharCount);
    const uint16_t* widths = CacheWidths(Par->WidthCache) + FirstChar;
    int64_t s = 0;
    for (int32_t k = 0; k < n; ++k) s += widths[k];
    const int32_t zoom = SaneZoom(Par->Doc ? Par->Doc->zoom : 100);
    if (zoom == 100) return Left + static_cast<int32_t>(s);
    const int64_t scaled = s * 100;
    return Left + static_cast<int32_t>(scaled / zoom + (2 * (scaled % zoom) >= zoom ? 1 : 0));
}

// The boundary nearest to x; a tie goes to the later one. Past the text: the line's end, but on the paragraph's
// last line the position before its mark.
int32_t TLine::CharIndexAtX(int32_t x) {
    if (!Par) return 0;
    int32_t previous = INT_MIN;
    for (int32_t n = 0; n < CharCount; ++n) {
        const int32_t xn = GetCharX(n);
        if (xn >= x) return n >= 1 && x - previous < xn - x ? n - 1 : n;
        previous = xn;
    }
    return CharCount - (Index == Par->GetLineCount() - 1 && CharCount > 0 ? 1 : 0);
}
