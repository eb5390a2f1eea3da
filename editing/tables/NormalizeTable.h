// Repairing a table after structural edits, so that its row records agree with each other.
#pragma once
#include <cstdint>

class TDoc;

// Deletes rows whose cells are all covered, then snaps edges, shares the first row's cell margins and mends the
// vertical-merge and header-row flags; recorded. Nothing while sfTableNormalizeWaits is set. True when rows were
// deleted.
bool NormalizeTable(TDoc& doc, int32_t parIndex);
