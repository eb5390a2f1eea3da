// Find & Select All over the main text: every match becomes a range of the selection, up to the most ranges a
// selection holds; and the messages that close it and Replace All.
#pragma once
#include <cstdint>
#include <string>

#include "tools/find/FindMatcher.h"

class TDoc;
struct TReplaceAllOutcome;

constexpr int32_t kMaxSelectedMatches = 32767;

struct TSelectAllOutcome {
    int32_t selected = 0;
    bool tooMany = false;  // more matches than a selection holds: the first kMaxSelectedMatches were selected
    bool cancelled = false;
};

// With no match the selection is left as it was.
TSelectAllOutcome SelectAllMatches(TDoc& doc, TPattern& find, const TFindOptions& options);

// The closing message of each command; empty after Esc.
std::wstring SelectAllMessage(const TSelectAllOutcome& outcome);
std::wstring ReplaceAllMessage(const TReplaceAllOutcome& outcome);
extern const wchar_t* const kNothingFoundMessage;
