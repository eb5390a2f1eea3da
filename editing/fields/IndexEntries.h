// Index entries: the order of their texts, their normal form, and the document's XE fields with the places
// they stand on, as the index build reads them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/strings/CompareLocale.h"

class TDoc;
struct TIndexEntryPlace;

// The language an index sorts in: the given one when the system knows it, else the user's default language.
// An unknown language would make every comparison fail and the sort come out in no order at all.
LCID32 IndexSortLanguage(int32_t language);
// The order of two entry texts, level by level (levels end at ":"), each level ignoring case first and with
// its case on equality; the first unequal level decides, and a text with fewer levels sorts first.
int CompareIndexEntries(const std::wstring& a, const std::wstring& b, LCID32 language);
// Runs of colons become one; colons at the start and the end go.
std::wstring NormalizeIndexEntryText(const std::wstring& text);
// The entry's levels, split at ":" (the text normalised).
std::vector<std::wstring> SplitIndexEntryLevels(const std::wstring& text);
// The XE fields of the document in field order: the field's handle as identity, its start as place.
void CollectIndexEntryPlaces(TDoc& doc, std::vector<TIndexEntryPlace>& entries);
// The number a page shows: counted in its section's numbering, walking back to the section that sets a start,
// in that section's page-number format. The page must be built.
std::wstring PageNumberText(TDoc& doc, int32_t pageIndex);
