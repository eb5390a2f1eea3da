// The idle duty that keeps a document's word and character totals current: it counts, a slice at a time and
// from the end of the notes down, the paragraphs whose counts are not cached, and sums the cache at the end.
// A paragraph's counts stay cached until its content changes (normalisation drops them).
#include <windows.h>

#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/statistics/StatisticsInternal.h"

using namespace stats_internal;

namespace {

constexpr int32_t kRestartMarker = 0x7FFFFFFF;

void CacheParCounts(TDoc& doc, int32_t index) {
    TPar* par = doc.GetPar(index);
    par->NormalizeContent();
    if (par->Flags & pfStatCountsValid) return;
    TParCounts counts;
    if (!IsParLeftOut(doc, index)) CountParPart(doc, index, 0, par->GetCharCount(), cfNoSentences, counts);
    par->StatWords = counts.words;
    par->StatCharsWithSpaces = counts.charsWithSpaces;
    par->StatCharsWithoutSpaces = counts.charsWithoutSpaces;
    par->Flags |= pfStatCountsValid;
}

}  // namespace

// The slice ends by the clock, but it always counts one paragraph, so every turn makes progress.
bool TDoc::StepBackgroundStatistics(int32_t budgetMs) {
    if (StatisticsMarker < 0) return false;
    const int32_t last = LastNotesPar(*this);
    if (StatisticsMarker == kRestartMarker || StatisticsMarker > last) StatisticsMarker = last;
    const DWORD started = GetTickCount();
    bool counted = false;
    for (; StatisticsMarker >= 0; --StatisticsMarker) {
        TPar* par = GetPar(StatisticsMarker);
        par->NormalizeContent();
        if (par->Flags & pfStatCountsValid) continue;
        if (counted && static_cast<int32_t>(GetTickCount() - started) >= budgetMs) return true;
        CacheParCounts(*this, StatisticsMarker);
        counted = true;
    }
    int32_t words = 0, withSpaces = 0, withoutSpaces = 0;
    for (int32_t i = 0; i <= last; ++i) {
        CacheParCounts(*this, i);  // a paragraph changed behind the marker is counted now
        const TPar* par = GetPar(i);
        words += par->StatWords;
        withSpaces += par->StatCharsWithSpaces;
        withoutSpaces += par->StatCharsWithoutSpaces;
    }
    BackgroundWords = words;
    BackgroundCharsWithSpaces = withSpaces;
    BackgroundCharsWithoutSpaces = withoutSpaces;
    return true;
}
