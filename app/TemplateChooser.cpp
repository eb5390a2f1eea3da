// The template chooser: the main window's open dialog lent for one choice, put back as it was afterwards.
#include "app/TemplateChooser.h"

#include <windows.h>

#include "app/DocDispatcher.h"
#include "app/DocFormats.h"
#include "app/ExOpenDialog.h"
#include "app/FilePreviewPanel.h"
#include "app/MainForm.h"
#include "app/OptionsHolder.h"
#include "foundation/settings/Options.h"
#include "commands/procedures/FileProcedures.h"
#include "dialogs/options/OptionsDialogServices.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Format.h"

namespace {

// "All Document Types" of the open dialog's filter: templates of every kind show.
constexpr int32_t kAllDocumentTypesFilter = 8;

// What the chooser changes on the shared dialog and the process, restored on every way out.
class TDialogState {
public:
    // The present values are copied before the chooser touches the dialog. The object holds a
    // reference to the dialog, which must therefore outlive it.
    explicit TDialogState(TOpenDialog& dialog)
        : dialog_(dialog), title_(dialog.Title), fileName_(dialog.GetFileName()), initialDir_(dialog.InitialDir()),
          filter_(dialog.Filter), filterIndex_(dialog.GetFilterIndex()), options_(dialog.Options) {
        char folder[MAX_PATH] = {};
        // The current directory belongs to the whole process and a Windows file dialog can change
        // it, so it is saved along with the dialog's own settings.
        GetCurrentDirectoryA(MAX_PATH, folder);
        folder_ = folder;
        SetChoosingTemplate(true);
    }
    ~TDialogState() {
        SetChoosingTemplate(false);
        dialog_.Title = title_;
        dialog_.SetFileName(fileName_);
        dialog_.SetInitialDir(initialDir_);
        dialog_.Filter = filter_;
        // The index counts entries of the filter text, so it is put back after the filter it
        // belongs to.
        dialog_.SetFilterIndex(filterIndex_);
        dialog_.Options = options_;
        SetCurrentDirectoryA(folder_.c_str());
    }
    TDialogState(const TDialogState&) = delete;
    TDialogState& operator=(const TDialogState&) = delete;

private:
    TOpenDialog& dialog_;
    std::string title_, fileName_, initialDir_, filter_, folder_;
    int32_t filterIndex_;
    TOpenOptions options_;
};

// The option a command starts from: "LastUsedDocTemplate" keeps the last template chosen for a new document.
bool ChooseTemplateAnswer(const std::string& option, const std::string& title, std::string& name) {
    // With any other option the name starts as the caller passed it, and the choice is not
    // remembered.
    const bool lastUsed = option == "LastUsedDocTemplate";
    if (lastUsed) name = Options().internal.lastUsedDocTemplate;
    if (!ChooseTemplateFile(name, title)) return false;
    // Reached only after a successful choice: Cancel leaves the remembered template as it was.
    if (lastUsed) Options().internal.lastUsedDocTemplate = name;
    return true;
}

void ForgetPreviewedFile() {
    if (TDocDispatcher* dispatcher = DocDispatcher()) dispatcher->ForgetPreviewedFile();
}

// ChooseTemplateFile writes the name only on success, so after Cancel chosen still equals current.
bool ChooseDefaultTemplate(const std::string& current, std::string& chosen) {
    chosen = current;
    const bool ok = ChooseTemplateFile(chosen, "Choose Document Template");
    // Done after Cancel too, since a file may have been previewed without being chosen.
    // ChooseTemplateAnswer doesn't do this itself; its callers have the separate
    // clearPendingTemplate service.
    ForgetPreviewedFile();
    return ok;
}

}  // namespace

bool ChooseTemplateFile(std::string& name, const std::string& title) {
    TDocDispatcher* dispatcher = DocDispatcher();
    TMainForm* form = MainForm();
    if (!dispatcher || !form || !form->OpenDocDlg) return false;
    const std::string folder = dispatcher->GetTemplatesFolder();
    TOpenDialog& dialog = *form->OpenDocDlg;
    // Created before the first change to the dialog and before the folder check, so each return
    // below, the failed folder included, runs the destructor.
    TDialogState state(dialog);
    if (!dispatcher->EnsureTemplatesFolder()) {
        MsgBoxErrorFmt("Cannot create folder \"%s\".", folder);
        return false;
    }
    dispatcher->WriteMissingStandardTemplates();
    dialog.Title = title;
    dialog.Filter = OpenDocFilter();
    dialog.SetFilterIndex(kAllDocumentTypesFilter);
    // Multiple selection is switched off because the loop below reads a single file name; the
    // dialog's other options are kept.
    dialog.Options = static_cast<TOpenOptions>((dialog.Options & ~OpenOption(ofAllowMultiSelect)) |
                                               OpenOption(ofHideReadOnly) | OpenOption(ofFileMustExist));
    if (auto* extended = dynamic_cast<TExOpenDialog*>(&dialog)) {
        extended->ReadOnly = 0;
        extended->FolderHistory = dispatcher->OpenFolders.get();
    }
    // An empty name is ruled out first, as folder + name would then be the folder itself. The two
    // are joined without a separator, so the folder must end in one.
    const bool startAtName = !name.empty() && FileExists(folder + name);
    dialog.SetInitialDir(startAtName ? ExtractFilePath(folder + name) : folder);
    dialog.SetFileName(startAtName ? folder + name : std::string());
    // Repeats until the user cancels or picks a file inside the templates folder; a file elsewhere
    // brings the message and another round.
    for (;;) {
        if (!dialog.Execute()) return false;
        const std::string chosen = dialog.GetFileName();
        if (dispatcher->IsInTemplatesFolder(chosen)) {
            // Cuts the folder off the front: with folder "C:\T\" (5 characters), "C:\T\Sub\a.rtf"
            // becomes "Sub\a.rtf". This relies on IsInTemplatesFolder accepting only paths that
            // begin with the folder.
            name = chosen.substr(folder.size());
            return true;
        }
        MsgBoxInfoFmt("Document templates should be stored under this folder (or any of its subfolders):\r\r%s",
                      folder);
        // The refused file's folder and name are dropped, so the next round starts in the
        // templates folder.
        dialog.SetInitialDir(folder);
        dialog.SetFileName({});
    }
}

void InstallTemplateChooser() {
    // The current set is read, changed and installed again, so members filled in elsewhere
    // survive. The options dialog's set below is treated alike.
    TFileCommandServices files = Answers<TFileCommandServices>();
    files.chooseTemplate = ChooseTemplateAnswer;
    files.clearPendingTemplate = ForgetPreviewedFile;
    Install<TFileCommandServices>(files);
    TOptionsDialogServices options = Answers<TOptionsDialogServices>();
    options.chooseTemplate = ChooseDefaultTemplate;
    Install<TOptionsDialogServices>(options);
}

void RemoveTemplateChooser() {
    TFileCommandServices files = Answers<TFileCommandServices>();
    // Each member is cleared only while it still points here; a replacement set later is kept.
    if (files.chooseTemplate == ChooseTemplateAnswer) files.chooseTemplate = nullptr;
    if (files.clearPendingTemplate == ForgetPreviewedFile) files.clearPendingTemplate = nullptr;
    Install<TFileCommandServices>(files);
    TOptionsDialogServices options = Answers<TOptionsDialogServices>();
    if (options.chooseTemplate == ChooseDefaultTemplate) options.chooseTemplate = nullptr;
    Install<TOptionsDialogServices>(options);
}
