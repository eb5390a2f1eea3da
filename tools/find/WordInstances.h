// The instances of a highlighted word matched as Find matches: installed into the view's instances search.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TDoc;

// The [first, end) ranges in the paragraph (its mark left out) where the pattern, in plain mode, matches.
void MatchWordInstances(TDoc& doc, int32_t par, const std::wstring& pattern,
                        std::vector<std::pair<int32_t, int32_t>>& found);
void InstallWordInstanceMatching();
void RemoveWordInstanceMatching();
