// The print command runs the print job on the active document; the preview's clip and page setup read the
// default printer's printable area, and entering print preview brings the fields up to date as printing does.
// A zoom chosen in print preview becomes the zoom every later preview starts with. Envelopes attached to a printed
// document are offered through the envelope command.
#include "app/PrintSeams.h"

#include "commands/CommandManager.h"
#include "document/services/DocServices.h"
#include "commands/executors/DataCommands.h"
#include "commands/procedures/ProceduresHooks.h"
#include "document/services/DocViewServices.h"
#include "foundation/CommandIds.h"
#include "foundation/Seam.h"
#include "foundation/settings/Options.h"
#include "print/PrintFields.h"
#include "print/PrintJob.h"
#include "print/PrinterMargins.h"

namespace {

void RunPrintCommand(int32_t) {
    if (TDoc* doc = ShellActiveDoc()) PrintDocument(*doc);
}

// The envelope command opens on the envelopes the job selected, in the mode that prints them.
void PrintSelectedEnvelopes(TDoc&) {
    if (const TCommandHook hook = CommandHook(kCmdEnvelopes)) hook(kCmdEnvelopes);
}

void HideShowWhiteSpace() {
    CommandManager().ExecuteCommand(kCmdHideShowWhiteSpace);
}

void RememberPreviewZoom(int32_t percent, uint8_t fitMode) {
    Options().defaultZoom = percent;
    Options().defaultZoomMode = fitMode;
}

}  // namespace

void InstallPrintSeams() {
    SetCommandHook(kCmdPrintDocument, RunPrintCommand);
    TDocViewServices view = Answers<TDocViewServices>();
    view.printerMinMargins = PrinterMinMarginsForPaper;
    view.updateFieldsForPreview = UpdateFieldsForOutput;
    Install<TDocViewServices>(view);
    TDataCommandHooks data = Answers<TDataCommandHooks>();
    data.rememberPreviewZoom = RememberPreviewZoom;
    Install<TDataCommandHooks>(data);
    Install<TPrintJobServices>({PrintSelectedEnvelopes, HideShowWhiteSpace});
}

void RemovePrintSeams() {
    if (CommandHook(kCmdPrintDocument) == RunPrintCommand) SetCommandHook(kCmdPrintDocument, nullptr);
    TDocViewServices view = Answers<TDocViewServices>();
    view.printerMinMargins = nullptr;
    view.updateFieldsForPreview = nullptr;
    Install<TDocViewServices>(view);
    TDataCommandHooks data = Answers<TDataCommandHooks>();
    data.rememberPreviewZoom = nullptr;
    Install<TDataCommandHooks>(data);
    Install<TPrintJobServices>({});
}
