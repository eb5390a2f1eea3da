// Replacing matches in a document: one match by the compiled "Replace with" inside an open operation, and
// Replace All as undoable "Find/Replace" operations, the second pass (after the question) linked to the first.
#pragma once
#include <cstdint>
#include <functional>

#include <vector>

#include "document/DocPos.h"
#include "tools/find/FindMatcher.h"

class TDoc;
struct TFindFormat;

// Replaces the match's target (its groups as the search left them in engine) inside the open operation, then
// gives the replacement the replace format when one is set; the end of the replacement. An empty "Replace with"
// with a replace format only formats the target.
TDocPosRec ApplyReplacement(TDoc& doc, TFindEngine& engine, const TPattern& replace, const TFindResult& match,
                            const TFindFormat* replaceFormat = nullptr);

// The replacement leaves the text as it was and only formats it.
bool IsFormatOnlyReplacement(const TPattern& replace, const TFindFormat* replaceFormat);

struct TReplaceAllRun {
    // Asked when the pass that did not begin at its end of the text reaches the other: true searches again from
    // that end, up to where the command began.
    std::function<bool()> askContinue;
    // Asked when a searched selection is done: true searches the rest of the editable text, which ends the command.
    std::function<bool()> askRemainder;
    bool (*cancelled)(void* context) = nullptr;  // Esc
    void* cancelContext = nullptr;
    const TFindFormat* findFormat = nullptr;     // the criteria of a match; nil for none
    const TFindFormat* replaceFormat = nullptr;  // given to every replacement; nil for none
    std::vector<TDocRangeRec> selection;         // a searched selection (the first pass's scope); empty for none
};

struct TReplaceAllOutcome {
    int32_t replaced = 0;  // both passes
    bool asked = false;
    bool cancelled = false;
};

// Replace All from the position in the run's direction over the editable text (first the selection when one is
// given); each pass is one operation, the later ones undone with the first; what was replaced before Esc stays.
TReplaceAllOutcome ReplaceAll(TDoc& doc, TPattern& find, TPattern& replace, const TFindOptions& options,
                              const TDocPosRec& from, const TReplaceAllRun& run);

// The target includes the last paragraph mark of its story: such a match is never replaced.
bool TargetTakesFinalMark(TDoc& doc, const TFindResult& match);
