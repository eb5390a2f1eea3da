// What the list commands and the list queries share: property indexes of paragraph deltas, the list of a
// paragraph, and the paragraphs a range list covers.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "document/Doc.h"

class TAutoList;
class TPar;

namespace list_internal {

constexpr int kPropFirstIndent = 0, kPropLeftIndent = 1, kPropStyle = 15, kPropList = 18, kPropListLevel = 19;
constexpr int kPropInTable = 20;

// GetListRanges story selectors.
constexpr int kListStoriesMain = 0, kListStoriesHeadersFooters = 3, kListStoriesAll = -1;

using TOwnedRanges = std::unique_ptr<TCompoundFragment, TFragmentReleaser>;

// The paragraph's list; nil for none and for a handle that names no list (files may carry any value).
TAutoList* ListOfPar(const TPar& par);
// The level the paragraph has in the list: 0 in a simple list, else its level held to 0..8.
int ListLevelOf(const TPar& par, const TAutoList& list);
bool StyleCarriesList(const TPar& par);
// Per range, the paragraphs it touches in order; a range ending at the start of a later paragraph leaves that
// paragraph out. Indexes outside the document are dropped.
std::vector<std::vector<int32_t>> ParsOfRanges(const TDoc& doc, const TCompoundFragment& ranges);
// The lists changed: they are renumbered when the command ends (and by whoever asks for pending numbers).
void MarkListsChanged(TDoc& doc);
// TDoc::ApplyList over the paragraphs of the ranges instead of the selection.
void ApplyListTo(TDoc& doc, TAutoList* list, const TCompoundFragment& ranges);

}  // namespace list_internal
