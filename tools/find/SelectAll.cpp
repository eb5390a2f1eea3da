// Find & Select All and the closing messages.
#include "tools/find/SelectAll.h"

#include "document/Doc.h"
#include "tools/find/DocFindSubject.h"
#include "tools/find/DocReplace.h"

const wchar_t* const kNothingFoundMessage = L"No (other) instance of the search item could be found.";

namespace {

std::wstring WithCount(std::wstring text, int32_t count) {
    const size_t at = text.find(L"%d");
    if (at != std::wstring::npos) text.replace(at, 2, std::to_wstring(count));
    return text;
}

}  // namespace

TSelectAllOutcome SelectAllMatches(TDoc& doc, TPattern& find, const TFindOptions& options) {
    TSelectAllOutcome outcome;
    TFindEngine engine(find, options);
    TDocFindSubject subject(doc);
    TFindWalk walk;
    walk.scan = {doc.GetStoryFirstPar(stMain), 0};
    walk.lastPar = doc.GetStoryLastPar(stMain);
    for (;;) {
        const TFindResult r = engine.Search(subject, walk);
        outcome.cancelled = outcome.cancelled || r.cancelled;
        if (!r.found) break;
        if (outcome.selected == kMaxSelectedMatches) {
            outcome.tooMany = true;
            break;
        }
        TDocRangeRec range{};
        SetDocRange(r.targetStart.par, r.targetStart.chr, r.targetEnd.par, r.targetEnd.chr, range);
        if (outcome.selected == 0)
            doc.Select(range.StartPos.ParIndex, range.StartPos.CharIndex, range.EndPos.ParIndex,
                       range.EndPos.CharIndex);
        else
            doc.Selection->Add(range);
        ++outcome.selected;
        walk.scan = r.resume;
    }
    if (outcome.selected > 0) doc.SelectionChanged();
    return outcome;
}

std::wstring SelectAllMessage(const TSelectAllOutcome& outcome) {
    if (outcome.cancelled) return L"";
    if (outcome.selected == 0) return kNothingFoundMessage;
    if (outcome.tooMany)
        return WithCount(L"Velmoran found too many items. They cannot all be selected together.\r"
                         L"Only the first %d items were actually selected.",
                         kMaxSelectedMatches);
    return WithCount(L"Search complete. Velmoran found and selected %d occurrence(s).", outcome.selected);
}

std::wstring ReplaceAllMessage(const TReplaceAllOutcome& outcome) {
    if (outcome.cancelled) return L"";
    if (outcome.replaced == 0) return kNothingFoundMessage;
    return WithCount(L"Search complete. Replaced %d occurrence(s).", outcome.replaced);
}
