// Find & Select All and the closing messages.
#include "tools/find/SelectAll.h"

#include <algorithm>

#include "document/Doc.h"
#include "foundation/Constants.h"
#include "layout/pagination/Pagination.h"
#include "tools/find/DocFindSubject.h"
#include "tools/find/DocReplace.h"
#include "tools/find/SearchProgress.h"

const wchar_t* const kNothingFoundMessage = L"No (other) instance of the search item could be found.";

namespace {

// Replaces the first "%d" by the count in decimal, so "Replaced %d occurrence(s)." with 12 reads
// "Replaced 12 occurrence(s)."; a text without "%d" comes back unchanged.
std::wstring WithCount(std::wstring text, int32_t count) {
    const size_t at = text.find(L"%d");
    if (at != std::wstring::npos) text.replace(at, 2, std::to_wstring(count));
    return text;
}

}  // namespace

// Collects every match before touching the document's selection, which is why a search without a
// match can return early and leave the selection alone.
TSelectAllOutcome SelectAllMatches(TDoc& doc, TPattern& find, const TFindOptions& options,
                                   const TSelectAllRun& run) {
    TSelectAllOutcome outcome;
    TFindEngine engine(find, options);
    TDocFindSubject subject(doc);
    if (run.findFormat) subject.SetCriteria(*run.findFormat);
    TPooledFragment scope;
    TDocRangeRec span{};
    if (run.scope.empty()) {
        SetDocRange(doc.GetStoryFirstPar(stMain), 0, doc.GetStoryLastPar(stMain),
                    doc.GetParLength(doc.GetStoryLastPar(stMain)), span);
    } else {
        scope->SetCount(static_cast<int>(run.scope.size()));
        for (size_t k = 0; k < run.scope.size(); ++k) *scope->GetRange(static_cast<int>(k)) = run.scope[k];
        subject.SetScope(scope.get());
        // The walk runs from the first range's start to the last one's end, so the ranges have to
        // be in document order; the scope set on the subject stands for the gaps between them.
        span = {run.scope.front().StartPos, run.scope.back().EndPos};
    }
    const bool backward = options.backward;
    TFindWalk walk;
    walk.firstPar = span.StartPos.ParIndex;
    walk.lastPar = span.EndPos.ParIndex;
    walk.cancelled = run.cancelled;
    walk.cancelContext = run.cancelContext;
    TSearchProgress progress(walk.firstPar, walk.lastPar,
                             backward ? span.EndPos.ParIndex : span.StartPos.ParIndex, backward);
    walk.reached = TSearchProgress::ReachedOf;
    // The walk holds a plain pointer to the progress, which therefore has to live until the last
    // Search call.
    walk.reachedContext = &progress;
    // Backward from the span's end: no match ends after it.
    walk.reference = FindPosOf(span.EndPos);
    // With a span ending at paragraph 7, character 20, a backward walk has its reference at 20 and
    // starts scanning at 19.
    walk.scan = backward ? TFindPos{walk.reference.par, walk.reference.chr - 1} : FindPosOf(span.StartPos);
    std::vector<TDocRangeRec> found;
    for (;;) {
        const TFindResult r = engine.Search(subject, walk);
        // Esc ends the search but not the method: the matches found up to then are still selected
        // below.
        outcome.cancelled = outcome.cancelled || r.cancelled;
        if (!r.found) break;
        // Tested before the match is added, so exactly 32767 matches are not too many; only
        // finding one more sets tooMany.
        if (static_cast<int32_t>(found.size()) == kMaxSelectedMatches) {
            outcome.tooMany = true;
            break;
        }
        found.push_back(DocRangeOf(r.targetStart, r.targetEnd));
        if (backward) {
            // The match just found becomes the new limit, so the next one back does not overlap
            // it.
            walk.reference = r.targetStart;
            walk.scan = {r.targetStart.par, r.targetStart.chr - 1};
        } else {
            walk.scan = r.resume;
        }
    }
    if (found.empty()) return outcome;
    // A backward walk finds the last match first; the code below takes front() as the first in the
    // document and back() as the last.
    if (backward) std::reverse(found.begin(), found.end());
    const TDocRangeRec& first = found.front();
    doc.Select(first.StartPos.ParIndex, first.StartPos.CharIndex, first.EndPos.ParIndex, first.EndPos.CharIndex);
    for (size_t k = 1; k < found.size(); ++k) doc.Selection->Add(found[k]);
    outcome.selected = static_cast<int32_t>(found.size());
    doc.SelectionChanged();
    TDocPosRec caret = first.StartPos;
    caret.LineIndex = kLineToLookUp;
    doc.SetCaretPos(caret, 0);
    doc.ScrollCaretIntoView(smTwoLines);
    // Selecting showed the first range only: the span of all of them is painted again.
    const TDocRangeRec painted{first.StartPos, found.back().EndPos};
    doc.RepaintRanges(&painted, nullptr);
    return outcome;
}

// The count can be the constant because tooMany is set only when exactly kMaxSelectedMatches
// matches are held.
std::wstring SelectAllMessage(const TSelectAllOutcome& outcome) {
    if (outcome.cancelled) return L"";
    if (outcome.selected == 0) return kNothingFoundMessage;
    if (outcome.tooMany)
        return WithCount(L"Velmoran found too many items. They cannot all be selected together.\r"
                         L"Only the first %d items were actually selected.",
                         kMaxSelectedMatches);
    return WithCount(L"Search complete. Velmoran found and selected %d occurrence(s).", outcome.selected);
}

// After Esc the text is empty even if some replacements were made.
std::wstring ReplaceAllMessage(const TReplaceAllOutcome& outcome) {
    if (outcome.cancelled) return L"";
    if (outcome.replaced == 0) return kNothingFoundMessage;
    return WithCount(L"Search complete. Replaced %d occurrence(s).", outcome.replaced);
}
