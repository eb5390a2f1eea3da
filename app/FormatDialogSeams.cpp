// File > Page Settings opens the dialog on the active document; its OK is one undoable step.
#include "app/FormatDialogSeams.h"

#include "app/DocDispatcher.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/format/PageFormatForm.h"
#include "foundation/CommandIds.h"

namespace {

void RunPageSettingsCommand(int32_t) {
    if (TDoc* doc = ActiveDoc()) RunPageSettingsDialog(*doc);
}

}  // namespace

void InstallFormatDialogSeams() {
    SetCommandHook(kCmdPageSettings, RunPageSettingsCommand);
}

void RemoveFormatDialogSeams() {
    if (CommandHook(kCmdPageSettings) == RunPageSettingsCommand) SetCommandHook(kCmdPageSettings, nullptr);
}
