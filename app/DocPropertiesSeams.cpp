#include "app/DocPropertiesSeams.h"

#include "app/DocDispatcher.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/insert/DocPropertiesForm.h"
#include "document/Doc.h"
#include "editing/EditOperationArgs.h"
#include "formats/DocDialogs.h"
#include "foundation/CommandIds.h"
#include "foundation/Seam.h"

namespace {

// The dialog works on a copy, so Cancel leaves the document exactly as it was.
bool EditProperties(TDoc& doc) {
    TDocProps props = doc.DocProps;
    if (!ShowDocPropertiesDialog(props)) return false;
    RunOperation(doc, TDocPropertiesArgs{.props = &props});
    return true;
}

void RunDocPropertiesCommand(int32_t) {
    if (TDoc* doc = ActiveDoc()) EditProperties(*doc);
}

}  // namespace

void InstallDocPropertiesSeams() {
    SetCommandHook(kCmdDocumentProperties, RunDocPropertiesCommand);
    TDocDialogServices dialogs = Answers<TDocDialogServices>();
    dialogs.documentProperties = EditProperties;
    Install<TDocDialogServices>(dialogs);
}

void RemoveDocPropertiesSeams() {
    if (CommandHook(kCmdDocumentProperties) == RunDocPropertiesCommand)
        SetCommandHook(kCmdDocumentProperties, nullptr);
    TDocDialogServices dialogs = Answers<TDocDialogServices>();
    if (dialogs.documentProperties == EditProperties) dialogs.documentProperties = nullptr;
    Install<TDocDialogServices>(dialogs);
}
