#include "app/EnvelopeSeams.h"

#include "app/DocDispatcher.h"
#include "commands/CommandManager.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/envelopes/AddressBooksManager.h"
#include "dialogs/envelopes/EnvelopeForm.h"
#include "foundation/CommandIds.h"

namespace {

// Add to Document without an open document makes one, as File > New does.
TDoc* NewEnvelopeDocument() {
    CommandManager().ExecuteCommand(kCmdCreateANewDocument);
    return ActiveDoc();
}

void RunEnvelopesCommand(int32_t) {
    ShowEnvelopeDialog(ActiveDoc(), NewEnvelopeDocument);
}

void RunAddressBooksCommand(int32_t) {
    ShowAddressBooksDialog();
}

}  // namespace

void InstallEnvelopeSeams() {
    SetCommandHook(kCmdEnvelopes, RunEnvelopesCommand);
    SetCommandHook(kCmdAddressBooks, RunAddressBooksCommand);
}

void RemoveEnvelopeSeams() {
    if (CommandHook(kCmdEnvelopes) == RunEnvelopesCommand) SetCommandHook(kCmdEnvelopes, nullptr);
    if (CommandHook(kCmdAddressBooks) == RunAddressBooksCommand) SetCommandHook(kCmdAddressBooks, nullptr);
}
