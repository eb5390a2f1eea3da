#include "editing/undo/ListRecords.h"

#include "document/lists/AutoList.h"
#include "document/Doc.h"
#include "editing/undo/UndoFlags.h"

TAddAutoListOperation::~TAddAutoListOperation() {
    if (Owned) delete List;
}

// Records are taken back newest first, so a list taken out is the last one added and the order of the others
// stays.
void TAddAutoListOperation::Undo() {
    if (Owned) {
        Doc->AutoLists.Add(List);
        Owned = false;
    } else {
        Doc->AutoLists.Remove(List);
        Owned = true;
    }
    Doc->SetStateFlag(ufRenumberLists, true);
    Doc->ListsRenumberPending = 1;
}
