// The list dialog answers the style list format's question (the style editor's "&List..." and the check on a
// style-controlled list); the list command calls the dialog itself.
#include "app/ListSeams.h"

#include "dialogs/lists/ListCommand.h"
#include "editing/lists/ListCommandsServices.h"
#include "foundation/Seam.h"

void InstallListSeams() {
    TListDialogServices services = Answers<TListDialogServices>();
    services.showListDialog = ShowStyleListDialog;
    Install<TListDialogServices>(services);
}

void RemoveListSeams() {
    TListDialogServices services = Answers<TListDialogServices>();
    services.showListDialog = nullptr;
    Install<TListDialogServices>(services);
}
