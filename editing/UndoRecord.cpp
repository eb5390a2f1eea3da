// The record base and the invalidation helpers the records share.
#include "editing/UndoRecord.h"

#include "document/Doc.h"
#include "document/Par.h"
#include "editing/UndoFlags.h"

void TSubOperation::Execute() {
    Redo();
    Doc->AddSubOperation(this);
}

namespace undo_internal {

// The old lines stay in their boxes: re-laying the paragraph out in place needs their places, and marking it
// dirty needs their page.
void ClearParContentCaches(TPar& par) {
    par.ContentChanged();
    par.Flags &= static_cast<uint16_t>(~(pfWideTextValid | pfWordListValid | pfStatCountsValid));
    par.CheckedStart = par.CheckedEnd = 0;
    par.SpellMarks.clear();
    par.SpellMarkCount = 0;
}

void ClearParCaches(TPar& par) {
    ClearParContentCaches(par);
    par.ResetLayout(false, 0);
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
