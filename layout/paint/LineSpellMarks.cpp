// Spell-check marks: the zigzag under the words the spellchecker marked, written pixel by pixel into the service
// bitmap. The zigzag's phase is the view x plus the scroll position modulo 4, so marks keep their shape while the
// view scrolls and marks of adjacent lines or repaints join up.
#include <windows.h>

#include <algorithm>
#include <vector>

#include "document/colors/ColorManager.h"
#include "document/Doc.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/paragraphs/ParServices.h"
#include "foundation/runtime/Heap.h"
#include "foundation/settings/Options.h"
#include "graphics/DrawUtils.h"
#include "graphics/ServiceBitmap.h"
#include "layout/paint/LineDecorations.h"
#include "layout/paint/LineDecorationsInternal.h"
#include "layout/lines/LineInternal.h"

using namespace deco_internal;

namespace {

// 0x00RRGGBB of the bitmap from a COLORREF.
uint32_t PixelOf(uint32_t color) {
    return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

// The row of the line's baseline: a drop-cap line has its own.
int32_t BaselineRow(const TLinePaintState& s) {
    const TLine& line = *s.line;
    if (line.Flags & lfDropCap) return s.y + s.doc->TwipsToPixelsY(line.GetSpaceAbove() + line.Height) - 5;
    return s.y + BaselineOf(s, LineStartFormat(s));
}

// The paragraph's marks go with its checked span: the next paint checks again.
void FreeMarkCache(TPar& par) {
    std::vector<TSpellMark>().swap(par.SpellMarks);
    par.SpellMarkCount = 0;
    par.CheckedStart = par.CheckedEnd = 0;
}

}  // namespace

void PaintSpellMarks(TLinePaintState& s) {
    if (!OnScreen(s) || !s.line || !s.line->Par || !s.doc || s.dimmed) return;
    TDoc& doc = *s.doc;
    TPar& par = *s.line->Par;
    if (line_internal::IsListLabelPar(par) || (par.Flags & pfAuxiliary)) return;
    const TLineDecorationServices& services = Answers<TLineDecorationServices>();
    const TSpellcheckServices& spelling = Answers<TSpellcheckServices>();
    const bool background = spelling.checksInBackground && spelling.checksInBackground();
    const uint8_t view = Options().spellViewFlags;
    if (!((view & svCheckWhileTyping) || background) || !(view & svShowMarks)) return;
    if (doc.PrintPreview || (services.readingMode && services.readingMode(doc))) return;
    const TLine& line = *s.line;
    const int32_t start = line.FirstChar, end = line.FirstChar + line.CharCount;
    if (!background) {
        // Header and footer text changes with the page it is shown on, so it is checked every time it is drawn.
        if (doc.GetStoryOfPar(par.Index) == stHeadersFooters) par.SpellStamp = SpellcheckChangeCount() - 1;
        if (!par.IsSpellCheckedRange(start, end) && spelling.checkSpan) {
            TStateFlagScope noRepaint(doc, sfNoRepaint, true);
            TStateFlagScope checking(doc, sfSpellChecking, true);
            spelling.checkSpan(doc, par.Index, start, end);
        }
    }
    if (par.SpellStamp == SpellcheckChangeCount() && !par.SpellMarks.empty()) {
        TRect limit = s.bitmap->ClipRect();
        if (HasCallerClip(s)) ClipRectTo(limit, s.clip);
        const int32_t row = BaselineRow(s) + 2;
        const int32_t scroll = ScrollXOf(s);
        uint32_t* bits = s.bitmap->Bits();
        const int32_t width = s.bitmap->Width();
        bool flushed = false;
        for (const TSpellMark& mark : par.SpellMarks) {
            if (mark.kind == kSpellMarkSpecialKind || mark.end <= start || mark.start >= end) continue;
            const int32_t x1 = std::max(LineCharX(s, std::max(mark.start, start) - start), limit.left);
            const int32_t x2 = std::min(LineCharX(s, std::min(mark.end, end) - start), limit.right);
            if (x2 <= x1 || !bits) continue;
            const uint32_t pixel = PixelOf(
                ColorManager().AdjustToGivenBackground(static_cast<uint32_t>(mark.kind) & 0xFFFFFF, s.background));
            if (!flushed) {
                GdiFlush();
                flushed = true;
            }
            for (int32_t x = x1; x < x2; ++x) {
                const int32_t p = Modulo(int64_t{x} + scroll, 4);
                const int32_t y = row - (p == 0 ? 1 : 0) + (p == 2 ? 1 : 0);
                if (y >= limit.top && y < limit.bottom) bits[static_cast<size_t>(y) * width + x] = pixel;
            }
        }
    }
    if (HeapAboveCeiling()) FreeMarkCache(par);
}
