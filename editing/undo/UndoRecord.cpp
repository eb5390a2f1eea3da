// The record base and the invalidation helpers the records share.
#include "editing/undo/UndoRecord.h"

#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "editing/undo/UndoFlags.h"

void TSubOperation::Execute() {
    Redo();
    Doc->AddSubOperation(this);
}

namespace undo_internal {

void ClearParCaches(TPar& par) {
    ClearParCachesKeepLines(par);
    par.ResetLayout(false, 0);
}

// The old lines stay placed, and the paragraph counts as laid out, until the relayout or reset that follows:
// the dirty marking finds the page through them and an unchanged line structure keeps their places.
void ClearParCachesKeepLines(TPar& par) {
    const uint16_t laidOut = par.Flags & pfLaidOut;
    par.ContentChanged();
    par.Flags |= laidOut;
    par.Flags &= static_cast<uint16_t>(~(pfWideTextValid | pfWordListValid | pfStatCountsValid));
    par.CheckedStart = par.CheckedEnd = 0;
    par.SpellMarks.clear();
    par.SpellMarkCount = 0;
}

void ResetParLayout(TDoc& doc, int32_t parIndex) {
    if (parIndex < 0 || parIndex >= doc.GetParCount()) return;
    ClearParCaches(*doc.GetPar(parIndex));
}

// The zoom is set again with the arrangement flags held, as any change of the section list needs.
void RebuildPageArrangement(TDoc& doc) {
    TStateFlagScope off(doc, ufPageArrangementOff, false);
    TStateFlagScope a(doc, ufArrangeA, true);
    TStateFlagScope b(doc, ufNoViewWhileArranging, true);
    doc.SetZoomMode(doc.ZoomMode);
}

}  // namespace undo_internal
