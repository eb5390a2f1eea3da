// The dialog's choices stay for the run of the program; the sub-folder switch and the target format also go
// into the options. A folder that disappeared between uses is replaced by the current folder (source) or the
// documents folder (target).
#include "app/BatchConversionSeams.h"

#include "app/DocDispatcher.h"
#include "app/StatusBar.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/BatConvForm.h"
#include "dialogs/PasswordDialogs.h"
#include "formats/DocFileServices.h"
#include "foundation/CommandIds.h"
#include "foundation/files/Files.h"
#include "foundation/settings/Options.h"

namespace {

constexpr uint32_t kIncludeSubfolders = 0x2000;  // bit 13 of the load-and-save flags

TBatchChoice gChoice;
// False until the command first runs. That run takes the starting values from the options; later
// runs begin with what gChoice still holds.
bool gChoiceMade = false;

void ShowStatus(const std::string& text) {
    TStatusBar* bar = MainStatusBar();
    if (!bar) return;
    // An empty text ends the message and switches the bar back to its sections.
    bar->SetMessage(text.empty() ? smSections : smMessage, text);
    if (bar->HandleAllocated()) bar->Update();
}

bool AskPassword(std::string& password) {
    return RunSavePasswordDialog(password);
}

void RunBatchConversion(int32_t) {
    TLoadSaveOptions& options = Options().loadSave;
    if (!gChoiceMade) {
        gChoiceMade = true;
        gChoice.sourceFolder = GetCurrentFolder();
        gChoice.subfolders = (options.flags & kIncludeSubfolders) != 0;
        gChoice.target = BatchTargetIndex(options.batConvDestFmt);
        gChoice.targetFolder = GetDocumentFolder();
    } else {
        if (!PathExists(gChoice.sourceFolder)) gChoice.sourceFolder = GetCurrentFolder();
        if (!PathExists(gChoice.targetFolder)) gChoice.targetFolder = GetDocumentFolder();
    }
    std::vector<std::string> files;
    // Leaving here keeps the options as they were, but gChoiceMade is already set, so the next run
    // does not read them again.
    if (!ShowBatchConversionDialog(gChoice, files)) return;
    // Only this one bit changes: flags 0x2001 become 0x0001 when subfolders is off, and the other
    // switches stay.
    options.flags = gChoice.subfolders ? options.flags | kIncludeSubfolders : options.flags & ~kIncludeSubfolders;
    // The option keeps the format's name, not its index; BatchTargetIndex turns it back into an
    // index on a first run. The target must be a valid index into kBatchTargets here.
    options.batConvDestFmt = kBatchTargets[gChoice.target].name;
    ConvertFiles(files, gChoice.sourceFolder, gChoice.targetFolder, gChoice.target, {ShowStatus, AskPassword});
    RequestDispatcherUIUpdate();
}

}  // namespace

void InstallBatchConversionSeams() {
    SetCommandHook(kCmdBatchConversion, RunBatchConversion);
    // The installed answers are read, changed and put back whole, so the other members keep their
    // values.
    TDocFileServices files = Answers<TDocFileServices>();
    files.quiet = BatchConverting;
    Install<TDocFileServices>(files);
}

void RemoveBatchConversionSeams() {
    if (CommandHook(kCmdBatchConversion) == RunBatchConversion) SetCommandHook(kCmdBatchConversion, nullptr);
    TDocFileServices files = Answers<TDocFileServices>();
    // Cleared only while it is still this file's function; an answer installed later by someone
    // else stays.
    if (files.quiet == BatchConverting) files.quiet = nullptr;
    Install<TDocFileServices>(files);
    // After another install, the first run reads the options and folders afresh.
    gChoiceMade = false;
    gChoice = TBatchChoice{};
}
