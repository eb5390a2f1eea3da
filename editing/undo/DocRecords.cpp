// Document-wide records.
#include "editing/undo/DocRecords.h"

#include "document/Doc.h"
#include "editing/undo/UndoFlags.h"

// Assigns without keeping the previous values, so repeated calls give the same result.
void TNullOperation::Undo() {
    TPostActions& post = Doc->GetPostActions();
    post.FirstDirtyPage = FirstDirtyPage;
    post.RepaintRange = TDocRangeRec{};
}

void TDeactivate_OvertypeMulSelection_Operation::Undo() {
    // Clears the flag whichever way the operation is applied.
    Doc->SetStateFlag(ufOvertypeMulSelection, false);
}

void TSelShapesOperation::Undo() {
    Doc->SelectedShapes.Assign(Shapes);
    Doc->SetStateFlag(ufKeepSelectedShapes, true);
}
