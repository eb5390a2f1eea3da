// The stated invariants of a document object's own fields (foundation/runtime/Invariants.h); its paragraphs have theirs
// in ParInvariants.h.
#pragma once

class TDoc;

// The paragraph list and its story counts, the state flags and their stack, the range lists it owns.
const char* BrokenDocInvariant(const TDoc& doc);
