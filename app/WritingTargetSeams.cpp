// The status bar's writing-target section opens the dialog on the active document; the interface refresh that
// follows shows the new target at once, and the idle count measures it.
#include "app/WritingTargetSeams.h"

#include "app/DocDispatcher.h"
#include "app/StatusBar.h"
#include "dialogs/TargetForm.h"

namespace {

void OpenWritingTarget() {
    TDoc* doc = ActiveDoc();
    if (!doc || !ShowWritingTargetDialog(*doc)) return;
    RequestDispatcherUIUpdate();
}

}  // namespace

void InstallWritingTargetSeams() {
    TStatusBarServices services = Answers<TStatusBarServices>();
    services.openWritingTarget = OpenWritingTarget;
    Install<TStatusBarServices>(services);
}

void RemoveWritingTargetSeams() {
    TStatusBarServices services = Answers<TStatusBarServices>();
    if (services.openWritingTarget == OpenWritingTarget) services.openWritingTarget = nullptr;
    Install<TStatusBarServices>(services);
}
