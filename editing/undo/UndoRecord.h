// The base of the undo records: one elementary change of a document that can apply and take itself back.
#pragma once
#include <cstdint>

#include "foundation/Object.h"

class TDoc;
class TPar;

class TSubOperation : public TObject {
public:
    explicit TSubOperation(TDoc* doc) : Doc(doc) {}

    // Performs the change (Redo), then hands the record to the open operation, which keeps or frees it. The
    // record must not be used by the caller afterwards.
    void Execute();
    virtual void Undo() {}
    // Symmetric records exchange state, so one routine serves both directions.
    virtual void Redo() { Undo(); }

    TDoc* Doc;  // not owned
};

// Helpers shared by the record files.
namespace undo_internal {
// The paragraph's content changed: its layout goes, it is no longer normalised, its spell-check range and
// wide-text cache are dropped.
void ClearParCaches(TPar& par);
// The same, the lines left for the TDoc::RelayoutPar (or the dirty marking and reset) that must follow at once.
void ClearParCachesKeepLines(TPar& par);
// Resets the paragraph's layout and clears its normalised mark and caches; nothing outside the list.
void ResetParLayout(TDoc& doc, int32_t parIndex);
// The page arrangement is rebuilt after the sections changed.
void RebuildPageArrangement(TDoc& doc);
}  // namespace undo_internal
