// Replacing matches in a document: one match by the compiled "Replace with" inside an open operation, and
// Replace All as undoable "Find/Replace" operations, the second pass (after the question) linked to the first.
#pragma once
#include <cstdint>
#include <functional>

#include "document/DocPos.h"
#include "tools/find/FindMatcher.h"

class TDoc;

// The operation name of every replacement.
constexpr uint8_t kFindReplaceOperationName = 23;

// Replaces the match's target (its groups as the search left them in engine) inside the open operation; the
// end of the replacement.
TDocPosRec ApplyReplacement(TDoc& doc, TFindEngine& engine, const TPattern& replace, const TFindResult& match);

struct TReplaceAllRun {
    // Asked when the pass that began after the start of the document reaches its end: true searches again from
    // the start, up to where the command began.
    std::function<bool()> askContinue;
    bool (*cancelled)(void* context) = nullptr;  // Esc
    void* cancelContext = nullptr;
};

struct TReplaceAllOutcome {
    int32_t replaced = 0;  // both passes
    bool asked = false;
    bool cancelled = false;
};

// Replace All forward from the position over the main text; what was replaced before Esc stays, as one step.
TReplaceAllOutcome ReplaceAll(TDoc& doc, TPattern& find, TPattern& replace, const TFindOptions& options,
                              const TDocPosRec& from, const TReplaceAllRun& run);

// The target includes the last paragraph mark of its story: such a match is never replaced.
bool TargetTakesFinalMark(TDoc& doc, const TFindResult& match);
