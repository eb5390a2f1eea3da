// A generated table or index that is replaced goes with the text it covers; text edited since may have put
// table rows across its edges, and a deletion that cuts a row leaves a row of fewer cells than its row object.
#pragma once

struct TDocRangeRec;
class TDoc;

// Narrows a range about to be deleted so that it never cuts a table row: a row it covers only in part stays
// whole, a row it covers to its end goes whole, and a range inside one cell is left as it is. Returns false
// when nothing is left to delete.
bool KeepRowsWhole(const TDoc& doc, TDocRangeRec& range);

// Whether deleting the range as it stands would cut a table row (KeepRowsWhole would change it).
bool CutsRows(const TDoc& doc, const TDocRangeRec& range);
