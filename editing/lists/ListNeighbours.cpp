// Lists that continue across pasted text: a pasted list joins a list of the same definition close to it, where
// close means what the neighbour's own spacing suggests.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "document/lists/AutoList.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "editing/lists/ListCommandsInternal.h"

using namespace list_internal;

namespace {

constexpr int32_t kSingleParReach = 10;  // paragraphs a one-paragraph list reaches

// Both ends are inclusive. A span is built from the front and back of a ParsOfRanges group, which
// is never empty, so first <= last holds.
struct TParSpan {
    int32_t first, last;
};

// Distance is measured to the two ends only, so a paragraph deep inside a long span can count as
// far. Continues accepts paragraphs inside a span before it gets here.
bool NearSpan(int32_t par, const TParSpan& span, int32_t reach) {
    return std::abs(par - span.first) <= reach || std::abs(par - span.last) <= reach;
}

// Whether list b may be continued by paragraphs in the spans.
bool Continues(TDoc& doc, const TAutoList& a, TAutoList* b, const std::vector<TParSpan>& spans, bool headersFooters) {
    // These tests come first because the ones below scan every paragraph of the document.
    if (!b || !SameAutoLists(a, *b, 0) || doc.IsListUsedByStyle(b)) return false;
    // Bullets and header or footer text have no distance limit: an equal definition is enough.
    if (b->IsAllBullets() || headersFooters) return true;
    const int32_t handle = static_cast<int32_t>(b->Handle());
    std::vector<int32_t> pars;
    for (int32_t i = 0; i < doc.GetParCount(); ++i)
        if (doc.GetPar(i)->Format.AutoList == handle && doc.GetStoryOfPar(i) != stHeadersFooters) pars.push_back(i);
    if (pars.empty()) return false;
    // A paragraph inside a span or directly beside it continues the list whatever its spacing. For
    // a span 5..8 that means 4 to 9.
    for (int32_t p : pars)
        for (const TParSpan& span : spans)
            if (p >= span.first - 1 && p <= span.last + 1) return true;
    // One paragraph has no spacing to measure, so a fixed reach applies. Returning here also keeps
    // gaps below from being zero.
    if (pars.size() == 1) {
        for (const TParSpan& span : spans)
            if (NearSpan(pars[0], span, kSingleParReach)) return true;
        return false;
    }
    const int32_t extent = pars.back() - pars.front();
    const int32_t gaps = static_cast<int32_t>(pars.size()) - 1;
    // The indexes are collected in ascending order, so extent equals gaps only when none is
    // skipped: 4, 5, 6 gives 2 and 2.
    if (extent == gaps) return false;  // consecutive: only an adjacent range continues it
    // The reach is twice the average step between the list's paragraphs. Paragraphs 3, 7 and 10
    // give extent 7 over 2 gaps, so a reach of 7; extent 5 over 4 gaps gives 2.5, which becomes 2.
    const auto reach = static_cast<int32_t>(std::nearbyint(2.0 * extent / gaps));  // halves to even
    for (int32_t p : pars)
        for (const TParSpan& span : spans)
            if (NearSpan(p, span, reach)) return true;
    return false;
}

}  // namespace

// Returns a list already used by a paragraph of the same story, or nil. Candidates must pass
// Continues, which weighs them against all spans, while the search itself starts from the last
// span.
TAutoList* TDoc::FindNeighbourList(const TAutoList* list, const TCompoundFragment* ranges) {
    if (!list || GetParCount() == 0) return nullptr;
    // Keeps the selection's fragment alive until the function returns, since ranges then points
    // into it.
    TOwnedRanges own(nullptr);
    if (!ranges || IsFragmentEmpty(ranges)) {
        own.reset(GetSelectionOrCaretPar());
        ranges = own.get();
    }
    std::vector<TParSpan> spans;
    for (const auto& group : ParsOfRanges(*this, *ranges)) spans.push_back({group.front(), group.back()});
    if (spans.empty()) return nullptr;
    const TParSpan& last = spans.back();
    const TStory story = GetStoryOfPar(last.first);
    int32_t lowest = GetStoryFirstPar(story), highest = GetStoryLastPar(story);
    // While a header or footer is being edited, the search must not leave it for another one in
    // the same story.
    if (story == stHeadersFooters && EditedHeaderFooter) {
        TDocRangeRec edited;
        GetEditedHeaderFooterRange(edited);
        lowest = std::max(lowest, edited.StartPos.ParIndex);
        highest = std::min(highest, edited.EndPos.ParIndex);
    }
    auto inSpans = [&](int32_t p) {
        return std::any_of(spans.begin(), spans.end(), [p](const TParSpan& s) { return p >= s.first && p <= s.last; });
    };
    const bool headersFooters = story == stHeadersFooters;
    // Each candidate list is judged once: judging one scans the document.
    std::vector<std::pair<TAutoList*, bool>> judged;
    auto test = [&](int32_t p) -> TAutoList* {
        // Paragraphs in the ranges are the ones looking for a neighbour, so they cannot supply it.
        if (inSpans(p)) return nullptr;
        TAutoList* candidate = ListOfPar(*GetPar(p));
        if (!candidate) return nullptr;
        auto known = std::find_if(judged.begin(), judged.end(), [&](const auto& j) { return j.first == candidate; });
        if (known == judged.end()) {
            judged.emplace_back(candidate, Continues(*this, *list, candidate, spans, headersFooters));
            // emplace_back may move the elements, so the iterator is taken anew.
            known = judged.end() - 1;
        }
        return known->second ? candidate : nullptr;
    };
    // Earlier paragraphs are searched first, nearest to farthest. A match before the range wins
    // even if one after it is closer.
    for (int32_t p = last.first - 1; p >= lowest; --p)
        if (TAutoList* found = test(p)) return found;
    for (int32_t p = last.last + 1; p <= highest; ++p)
        if (TAutoList* found = test(p)) return found;
    return nullptr;
}

// Takes each list noted in PastedLists, gathers its paragraphs in the edited header or footer or
// else the main text, and moves them to the list FindNeighbourList finds.
void TDoc::MergePastedLists() {
    TDocRangeRec area;
    if (EditedHeaderFooter)
        GetEditedHeaderFooterRange(area);
    else
        GetMainTextRange(area);
    for (int i = 0; i < PastedLists.Count(); ++i) {
        auto* pasted = static_cast<TAutoList*>(PastedLists[i]);
        // Membership is checked by pointer before the list is used, so an entry the document does
        // not hold is passed over.
        if (!AutoLists.Contains(pasted)) continue;
        const int32_t handle = static_cast<int32_t>(pasted->Handle());
        TOwnedRanges ranges(AcquireFragment());
        bool any = false;
        for (int32_t p = area.StartPos.ParIndex; p <= area.EndPos.ParIndex && p < GetParCount(); ++p) {
            if (GetPar(p)->Format.AutoList != handle) continue;
            TDocRangeRec range;
            SetDocRange(p, 0, p, GetPar(p)->GetCharCount(), range);
            if (!any)
                ranges->SetSingleRange(p, 0, p, GetPar(p)->GetCharCount());
            else
                ranges->Add(range);
            any = true;
        }
        if (!any) continue;
        TAutoList* neighbour = FindNeighbourList(pasted, ranges.get());
        // A neighbour that was pasted as well is not joined, so pasted lists are not merged into
        // one another.
        if (neighbour && !PastedLists.Contains(neighbour)) ApplyListTo(*this, neighbour, *ranges);
    }
    // The entries are dropped whether or not they were joined, so the next call does not judge
    // them again.
    PastedLists.SetCount(0);
}
