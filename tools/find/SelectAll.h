// Find & Select All over the main text: every match becomes a range of the selection, up to the most ranges a
// selection holds; and the messages that close it and Replace All.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "document/DocPos.h"
#include "tools/find/FindMatcher.h"

class TDoc;
struct TFindFormat;
struct TReplaceAllOutcome;

constexpr int32_t kMaxSelectedMatches = 32767;

struct TSelectAllOutcome {
    int32_t selected = 0;
    bool tooMany = false;  // more matches than a selection holds: the first kMaxSelectedMatches were selected
    bool cancelled = false;
};

// What Find & Select All searches and how it may be stopped.
struct TSelectAllRun {
    const TFindFormat* findFormat = nullptr;  // the criteria of a match; nil for none
    std::vector<TDocRangeRec> scope;          // the searched ranges in document order; empty: the main text
    bool (*cancelled)(void* context) = nullptr;  // Esc
    void* cancelContext = nullptr;
};

// The matches of the scope become the selection, in document order, the caret at the first one's start; a
// backward search keeps the last ones when there are too many. With no match the selection is left as it was.
TSelectAllOutcome SelectAllMatches(TDoc& doc, TPattern& find, const TFindOptions& options,
                                   const TSelectAllRun& run = {});

// The closing message of each command; empty after Esc.
std::wstring SelectAllMessage(const TSelectAllOutcome& outcome);
std::wstring ReplaceAllMessage(const TReplaceAllOutcome& outcome);
extern const wchar_t* const kNothingFoundMessage;
