// The range spotlight viewing keeps bright; the window painter dims the rest.
#pragma once

class TDoc;
struct TDocRangeRec;

// TDoc.GetSpotlightRange: the span of the selection (whole paragraphs unless the options name the current line;
// whole rows where the ends lie in different cells or only one lies in a table), else the caret's paragraph or
// its line.
void GetSpotlightRange(TDoc& doc, TDocRangeRec& range);
