// Hyperlinks whose displayed text is their address follow edits of that text: their address becomes the new
// text.
#pragma once
#include <vector>

#include "document/DocPos.h"

class TDoc;
class TField;

// The hyperlinks touching the range that lie in one paragraph, are not exactly the range, and show their address.
std::vector<TField*> CollectAddressHyperlinks(TDoc& doc, const TDocRangeRec& range);
// Each one still in the document whose text now differs from its address gets the text as address, recorded.
void UpdateAddressHyperlinks(TDoc& doc, const std::vector<TField*>& links);
