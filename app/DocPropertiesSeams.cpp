#include "app/DocPropertiesSeams.h"

#include "app/DocDispatcher.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/insert/DocPropertiesForm.h"
#include "document/Doc.h"
#include "editing/EditOperationArgs.h"
#include "formats/DocDialogs.h"
#include "formats/save/SaveCommands.h"
#include "foundation/CommandIds.h"
#include "foundation/Seam.h"
#include "foundation/settings/Options.h"

namespace {

// The dialog works on a copy, so Cancel leaves the document exactly as it was (a proposed title included).
bool EditProperties(TDoc& doc, const std::wstring* proposedTitle) {
    TDocProps props = doc.DocProps;
    if (props.Title.empty() && proposedTitle) props.Title = *proposedTitle;
    if (!ShowDocPropertiesDialog(props)) return false;
    RunOperation(doc, TDocPropertiesArgs{.props = &props});
    return true;
}

void RunDocPropertiesCommand(int32_t) {
    if (TDoc* doc = ActiveDoc()) EditProperties(*doc, nullptr);
}

// "Offer document prop&erties on saving" (Load/Save): the save path shows the dialog before a first save.
constexpr uint32_t kOfferDocProperties = 0x0004;

bool PropertiesBeforeFirstSave() {
    return (Options().loadSave.flags & kOfferDocProperties) != 0;
}

}  // namespace

void InstallDocPropertiesSeams() {
    SetCommandHook(kCmdDocumentProperties, RunDocPropertiesCommand);
    TDocDialogServices dialogs = Answers<TDocDialogServices>();
    dialogs.documentProperties = EditProperties;
    Install<TDocDialogServices>(dialogs);
    TSaveCommandServices saving = Answers<TSaveCommandServices>();
    saving.propertiesBeforeFirstSave = PropertiesBeforeFirstSave;
    Install<TSaveCommandServices>(saving);
}

void RemoveDocPropertiesSeams() {
    if (CommandHook(kCmdDocumentProperties) == RunDocPropertiesCommand)
        SetCommandHook(kCmdDocumentProperties, nullptr);
    TDocDialogServices dialogs = Answers<TDocDialogServices>();
    if (dialogs.documentProperties == EditProperties) dialogs.documentProperties = nullptr;
    Install<TDocDialogServices>(dialogs);
    TSaveCommandServices saving = Answers<TSaveCommandServices>();
    if (saving.propertiesBeforeFirstSave == PropertiesBeforeFirstSave) saving.propertiesBeforeFirstSave = nullptr;
    Install<TSaveCommandServices>(saving);
}
