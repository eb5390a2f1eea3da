// The chosen format is pasted as the plain paste command would paste it, one undo step.
#include "app/PasteSpecialSeams.h"

#include "app/DocDispatcher.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/PasteSpecialForm.h"
#include "document/Doc.h"
#include "editing/EditOperationArgs.h"
#include "editing/OperationArgs.h"
#include "editing/paste/Paste.h"
#include "foundation/CommandIds.h"
#include "foundation/settings/Options.h"

namespace {

// Answers the Paste Special command by offering the clipboard format kept in the options and
// running an ordinary paste with the dialog's format on the active document; without a document,
// or when the dialog returns false, nothing is pasted.
void RunPasteSpecial(int32_t) {
    TDoc* doc = ActiveDoc();
    if (!doc) return;
    auto format = static_cast<uint32_t>(Options().internal.pasteSpecFmt);
    if (!ShowPasteSpecialDialog(format)) return;
    TPasteData data;
    data.Command = pmPaste;
    data.ClipFormat = static_cast<int32_t>(format);
    RunOperation(*doc, TPasteArgs{.data = &data});
}

}  // namespace

void InstallPasteSpecialSeams() {
    SetCommandHook(kCmdPasteSpecial, RunPasteSpecial);
}

void RemovePasteSpecialSeams() {
    // Cleared only while this handler still holds the command, so one set by other code stays.
    if (CommandHook(kCmdPasteSpecial) == RunPasteSpecial) SetCommandHook(kCmdPasteSpecial, nullptr);
}
