// The File and Tools executor. Nearly all of its commands are the work of the document dispatcher, the main
// window, dialogs, writing tools and printing: the procedures here reach them through the file command services,
// the rest are hooks their owners install; print preview is switched here.
#include "foundation/CommandIds.h"
#include "commands/CommandManager.h"
#include "commands/CommandServices.h"
#include "commands/executors/EditCommands.h"
#include "commands/procedures/FileProcedures.h"
#include "commands/procedures/Procedures.h"
#include "commands/procedures/ProceduresHooks.h"
#include "document/Doc.h"
#include "foundation/interaction/SoundEvents.h"

namespace {

constexpr int32_t kPreviewSwitchedSound = 2100;

bool IsBuiltFileCommand(int32_t id) {
    return id == kCmdPrintPreview || id == kCmdClosePrintPreview;
}

void TogglePrintPreview(TDoc& doc) {
    if (!doc.PrintPreview && doc.EditedHeaderFooter && Answers<TProcedureServices>().executeCommand)
        Answers<TProcedureServices>().executeCommand(kCmdHeaderAndFooter);
    doc.SetPrintPreview(!doc.PrintPreview);
    PlayEventSound(kPreviewSwitchedSound);
}

}  // namespace

bool FileCommandHandles(int32_t id) {
    return IsBuiltFileCommand(id) || FileProcedureReady(id) || CommandHook(id) != nullptr;
}

void ExecuteFileCommand(int32_t id, void*) {
    TDoc* doc = CurrentDoc();
    if (IsBuiltFileCommand(id)) {
        if (doc) TogglePrintPreview(*doc);
    } else if (RunFileProcedure(doc, id)) {
    } else if (TCommandHook hook = CommandHook(id)) {
        hook(id);
    }
    if (Answers<TCommandServices>().requestUIUpdate) Answers<TCommandServices>().requestUIUpdate();
}
