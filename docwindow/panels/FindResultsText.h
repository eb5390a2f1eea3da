// The find pane's refresh without windows: the scopes its combo offers, the results caption with its running
// total and moving dots, the sentence shown while the floating dialog is open, and one document's match lines in
// the hyper-text markup of the board's reports.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum TFindScope : uint8_t { fsCurrentDoc = 0, fsSelectedDocs = 1, fsAllDocs = 2 };

constexpr int32_t kMostListedMatches = 32767;
extern const char* const kFindPaneUnavailable;

// "Selected documents" needs two open documents; with fewer the scope is the current document.
TFindScope EffectiveFindScope(TFindScope scope, int32_t openDocs);
std::vector<TFindScope> FindScopeChoices(int32_t openDocs);

// The caption over the results: the total so far and a moving "..." while the search runs (a step every 300 ms),
// the total alone when it is complete, "Results:" without matches or results.
std::string FindResultsCaption(bool resultsAvailable, bool complete, int64_t matches, uint32_t ticks);

struct TFindMatchLine {
    int32_t start, end;   // the match's range in the document, as the link carries it
    std::wstring context;
};

// One document's match lines: "Too many matches." past the limit, else a numbered line per match with
// alternating backgrounds (the panel colour, then the dimmed one) linking to the match; replace mode adds the
// replace icon's link.
std::wstring FindMatchLinesText(const std::vector<TFindMatchLine>& matches, int32_t docIndex, bool replaceMode,
                                uint32_t panelColor, uint32_t dimmedColor);
