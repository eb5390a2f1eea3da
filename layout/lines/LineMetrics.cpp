// Line metrics: the height of a built line (line spacing, space above, space after and the lower border), the
// space above, the height in device pixels, and the answers of LineServices.h with their fallbacks.
#include "document/paragraphs/LineServices.h"
#include "document/services/ModelLayoutServices.h"
#include "layout/lines/LineEngine.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include "document/formatting/BorderSet.h"
#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "foundation/Constants.h"
#include "foundation/numbers/Units.h"
#include "layout/lines/LineInternal.h"

namespace {

int32_t BorderExtent(const TBorderRec& border) {
    if (border.Style == kNoBorderLine || border.Style == kUndefinedBorderStyle) return 0;
    return border.Width + border.Distance;
}

// Twips of a length in document units (pixels at the zoom while display widths are measured).
int32_t UnitsToTwips(const TDoc* doc, int32_t units) {
    return DocUnitsToPixels(PixelsToTwips(units), doc);
}

}  // namespace

int32_t EffectiveSpaceBefore(const TPar& par) {
    if (Answers<TLineLayoutServices>().spaceBefore) return Answers<TLineLayoutServices>().spaceBefore(par);
    return std::max<int32_t>(par.Format.SpaceBefore, 0);
}

int32_t EffectiveSpaceAfter(const TPar& par) {
    if (Answers<TLineLayoutServices>().spaceAfter) return Answers<TLineLayoutServices>().spaceAfter(par);
    return std::max<int32_t>(par.Format.SpaceAfter, 0);
}

// The document finds the runs; a paragraph outside its list (a list label, an auxiliary line) is a run alone.
void GetParBorderSpan(const TPar& par, int32_t& first, int32_t& last) {
    first = last = par.Index;
    if (par.IsInDocument()) par.Doc->GetParBorderSpan(par.Index, first, last);
}

void GetParShadingSpan(const TPar& par, int32_t& first, int32_t& last) {
    first = last = par.Index;
    if (par.IsInDocument()) par.Doc->GetParShadingSpan(par.Index, first, last);
}

int32_t GetLowerBorderExtent(const TPar& par) {
    if ((par.Flags & pfAuxiliary) || par.Format.BorderSet <= 0) return 0;
    const TBorderSetRec* set = GetBorderSet(par.Format.BorderSet);
    int32_t first, last;
    GetParBorderSpan(par, first, last);
    return BorderExtent(set->Borders[last == par.Index ? bdBottom : bdInside]);
}

namespace line_internal {

// Ascent plus descent in twips, then the line spacing: a multiple grows it by its share of the plain height
// (without raised or lowered text), exact spacing replaces it, at-least spacing is a floor.
int32_t SpacedHeight(const TLine& line, int32_t ascent, int32_t plainAscent, int32_t descent) {
    const TDoc* doc = line.Par ? line.Par->Doc : nullptr;
    int32_t h = UnitsToTwips(doc, ascent + descent);
    const TLineSpacing spacing =
        line.Par ? GetLineSpacing(line.Par->Format) : TLineSpacing{TLineSpacingRule::Multiple, 240};
    switch (spacing.rule) {
        case TLineSpacingRule::Multiple:
            if (spacing.value != 240) h += MulDiv(UnitsToTwips(doc, plainAscent + descent), spacing.value - 240, 240);
            h = std::max(h, 1);
            break;
        case TLineSpacingRule::Exactly: h = spacing.value; break;
        case TLineSpacingRule::AtLeast: h = std::max(h, spacing.value); break;
    }
    return h;
}

const TLine* LabelFirstLine(const TLine& line) {
    if (!line.HasListLabel()) return nullptr;
    const TPar* label = line.Par->ListLabel;
    return label->GetLineCount() > 0 ? label->GetLine(0) : nullptr;
}

}  // namespace line_internal

using namespace line_internal;

void TLine::CalcHeight() {
    const bool dropCap = (Flags & lfDropCap) != 0;
    const TDoc* doc = Par ? Par->Doc : nullptr;
    int32_t h;
    if (dropCap) {
        h = UnitsToTwips(doc, Ascent + Descent);
    } else {
        if (CharCount > 0) Align();
        if (!(doc && doc->GetStateFlag(sfNoWrap))) {
            if (const TLine* label = LabelFirstLine(*this)) {
                Ascent = std::max(Ascent, label->Ascent);
                PlainAscent = std::max(PlainAscent, label->PlainAscent);
            }
        }
        h = SpacedHeight(*this, Ascent, PlainAscent, Descent);
        const bool lastLine = Par && Index == Par->GetLineCount() - 1;
        if (Par && (lastLine || (Flags & lfLastVisual))) h += GetLowerBorderExtent(*Par) + EffectiveSpaceAfter(*Par);
    }
    Height = h + GetSpaceAbove();
}

// Only the paragraph's first line receives the space before (and the top or between border), or the second when
// the first is a drop cap or a lone column or page break; a line that starts with a break receives none. A list
// label's line receives it only while it is painted, as its paragraph's line.
int32_t TLine::GetSpaceAbove() const {
    const TPar* par = Par;
    const TLine* line = this;
    if (!par) return 0;
    if (IsListLabelPar(*par)) {
        if (!(Flags & lfPainting)) return 0;
        par = par->SourcePar;
        if (Index < 0 || Index >= par->GetLineCount()) return 0;
        line = par->GetLine(Index);
    }
    if (par->GetLineCount() == 0) return 0;
    if (!(line->Flags & lfSpaceAboveAlways)) {
        if (line->CharCount > 0 && line->FirstChar < par->GetCharCount()) {
            const uint8_t c = par->GetCharClass(line->FirstChar);
            if (c == scSectionBreak || c == scColumnBreak || c == scPageBreak) return 0;
        }
        if (line->Index != 0 && !(line->Flags & lfFirstVisual)) {
            if (line->Index != 1) return 0;
            const TLine* first = par->GetLine(0);
            const bool loneBreak = first->CharCount == 1 && first->FirstChar < par->GetCharCount() &&
                                   (par->GetCharClass(first->FirstChar) == scColumnBreak ||
                                    par->GetCharClass(first->FirstChar) == scPageBreak);
            if (!(first->Flags & lfDropCap) && !loneBreak) return 0;
        }
    }
    int32_t space = EffectiveSpaceBefore(*par);
    if (par->Format.BorderSet > 0) {
        const TBorderSetRec* set = GetBorderSet(par->Format.BorderSet);
        int32_t first, last;
        GetParBorderSpan(*par, first, last);
        space += BorderExtent(set->Borders[first == par->Index ? bdTop : bdInside]);
    }
    return space;
}

// One pixel more when rounding would leave a gap to the next line of the box, so lines tile.
int32_t TLine::GetPixelHeight() const {
    const TDoc* doc = Par ? Par->Doc : nullptr;
    auto toPixels = [doc](int32_t t) { return doc ? doc->TwipsToPixelsY(t) : TwipsToPixels(t); };
    int32_t p = toPixels(Height);
    if (Box && !(Flags & lfDropCap) && Answers<TModelLayoutServices>().boxLine) {
        const TLine* next = nullptr;
        for (int i = BoxIndex + 1;; ++i) {
            const TLine* candidate = Answers<TModelLayoutServices>().boxLine(*Box, i);
            if (!candidate) break;
            next = candidate;
            if ((candidate->Flags & (lfInBand | lfFirstSegment)) != lfInBand) break;
        }
        if (next && p < toPixels(next->Top) - toPixels(Top)) ++p;
    }
    return std::max(p, 1);
}
