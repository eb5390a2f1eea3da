// The document object's invariants, read through its public fields and accessors.
#include "document/DocInvariants.h"

#include "document/Doc.h"
#include "document/fields/FieldIndex.h"
#include "document/paragraphs/Par.h"

// Checks run in sequence and the first failure returns its message; null means all of them held.
// The paragraph list is checked before its count and items are relied on, and the field index is
// compared only while its marks are not flagged dirty.
const char* BrokenDocInvariant(const TDoc& doc) {
    if (doc.Pars.BrokenInvariant()) return "TDoc: Pars keeps the list's invariants";
    int32_t sum = 0;
    for (int32_t count : doc.StoryParCounts) {
        // Rejected before summing, since counts of 5, -1, 0, 0 would otherwise add up to 4 and
        // match a list of four paragraphs.
        if (count < 0) return "TDoc: each StoryParCounts entry >= 0";
        sum += count;
    }
    if (sum != doc.Pars.Count()) return "TDoc: the sum of StoryParCounts == Pars.Count()";
    for (int i = 0; i < doc.Pars.Count(); ++i) {
        const auto* par = static_cast<const TPar*>(doc.Pars[i]);
        // An insert or delete must renumber the paragraphs behind it: with Pars[3] removed, its
        // successor still holding Index 4 fails here.
        if (!par || par->Doc != &doc || par->Index != i)
            return "TDoc: every paragraph of Pars names this document and its own index";
    }
    for (uint8_t flag : doc.StateFlags)
        if (flag > 1) return "TDoc: StateFlags each 0 or 1";
    const int32_t used = doc.GetFlagStackUsed(), capacity = doc.GetFlagStackCapacity();
    if (used < 0 || used > capacity || used % 2 != 0)
        return "TDoc: 0 <= FlagStackUsed <= FlagStackCapacity, in whole 2-byte entries";
    for (const TCompoundFragment* list :
         {doc.Selection, doc.PrevSelection, doc.LockedRanges, doc.AltSelection, doc.SelectionBase}) {
        // A null list passes.
        if (list && list->BrokenInvariant()) return "TDoc: its range lists keep their invariants";
    }
    // ==== field index: begin
    if (doc.FieldIndexData && !doc.GetStateFlag(sfFieldMarksDirty))
        if (const char* broken = BrokenFieldIndexInvariant(*doc.FieldIndexData, doc.FieldIndex)) return broken;
    // ==== field index: end
    return nullptr;
}
