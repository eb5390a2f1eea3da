// The effective space before and after a paragraph: what its line heights include once it is flowed.
//
// Space between two paragraphs is the larger of the first one's space after and the second one's space before,
// never their sum: the second one's space before loses what the first one already gives. At the top of a page
// reached by normal flow the space before goes; after an explicit page or column break it stays. Automatic
// space (-20) is 280 twips, and none between items of one list.
#include <algorithm>

#include "document/Doc.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "layout/boxes/Box.h"
#include "layout/flow/Flow.h"
#include "layout/flow/FlowInternal.h"
#include "layout/lines/LineEngine.h"

namespace {

constexpr int16_t kAutoSpace = -20;
constexpr int32_t kAutoSpaceTwips = 280;

int32_t SetValue(int16_t v) {
    if (v == kAutoSpace) return kAutoSpaceTwips;
    return v < 0 ? 0 : v;
}

bool SameStyle(const TPar& a, const TPar& b) {
    return a.Format.StyleIndex == b.Format.StyleIndex;
}

TLine* LastLineOfPar(const TPar& par) {
    const int n = par.GetLineCount();
    return n > 0 ? par.GetLine(n - 1) : nullptr;
}

}  // namespace

namespace flow_internal {

void GetContainerSpan(TPar& par, int32_t& first, int32_t& last) {
    TDoc& doc = *par.Doc;
    if (par.Format.InTable > 0) {
        TDocRangeRec cell{};
        doc.GetCellRange(par.Index, cell);
        first = cell.StartPos.ParIndex;
        last = cell.EndPos.ParIndex;
        return;
    }
    const TStory story = doc.GetStoryOfPar(par.Index);
    first = doc.GetStoryFirstPar(story);
    last = doc.GetStoryLastPar(story);
}

void ComputeSpacing(TBox& b, TPar& par, bool atTop, int32_t& before, int32_t& after) {
    TDoc& doc = *par.Doc;
    const int32_t p = par.Index;
    const bool pageLayout = doc.ViewMode == vmPageLayout;
    const bool inCell = par.Format.InTable > 0;
    int32_t first = p, last = p;
    GetContainerSpan(par, first, last);
    const TPar* prev = p > first ? doc.GetPar(p - 1) : nullptr;
    const TPar* next = p < last ? doc.GetPar(p + 1) : nullptr;

    before = SetValue(par.Format.SpaceBefore);
    const TBox* flowBox = b.GetFlowBox();
    const TLine* lastFlowLine =
        flowBox ? flowBox->GetLastLine(b.Kind < 8 ? StorySetOf(b.Kind) : kAnyStory) : nullptr;
    const bool afterTable = !inCell && lastFlowLine && lastFlowLine->Par && lastFlowLine->Par->Format.InTable > 0;
    if (!afterTable) {
        if (par.Format.ContextualSpacing > 0 && prev && SameStyle(*prev, par)) before = 0;
        if (par.Format.SpaceBefore == kAutoSpace && (!b.HoldsLines() || (p > 0 && AreParsInSameList(doc, p - 1, p))))
            before = 0;
    }
    if (pageLayout) {
        if (const TLine* last = b.LastHeldLine()) {
            const TPar* above = last->Par;
            if (above && above != &par) before = std::max(0, before - EffectiveSpaceAfter(*above));
        } else if (atTop && b.Kind == stMain && !inCell && p > doc.GetStoryFirstPar(stMain) &&
                   par.Format.PageBreakBefore <= 0) {
            const TLine* above = LastLineOfPar(*doc.GetPar(p - 1));
            if (!above || !above->EndsBox()) before = 0;
        }
    } else if (prev) {
        before = std::max(0, before - EffectiveSpaceAfter(*prev));
    }

    after = SetValue(par.Format.SpaceAfter);
    const bool beforeTable = !inCell && next && next->Format.InTable > 0;
    if (!beforeTable) {
        if (par.Format.ContextualSpacing > 0 && next && SameStyle(*next, par)) after = 0;
        if (par.Format.SpaceAfter == kAutoSpace && (!next || AreParsInSameList(doc, p, p + 1))) after = 0;
    }
    before = std::clamp(before, 0, 0xFFFE);
    after = std::clamp(after, 0, 0xFFFE);
}

}  // namespace flow_internal
