// The status bar's writing-target section opens the dialog on the active document; the interface refresh that
// follows shows the new target at once, and the idle count measures it.
#include "app/WritingTargetOpening.h"

#include "app/DocDispatcher.h"
#include "dialogs/TargetForm.h"

void OpenWritingTarget() {
    TDoc* doc = ActiveDoc();
    if (!doc || !ShowWritingTargetDialog(*doc)) return;
    RequestDispatcherUIUpdate();
}
