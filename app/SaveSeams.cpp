// The dialogs and shell answers of the save commands: the main window's extended save dialog, the password and
// backup dialogs, and what the dispatcher knows of open documents and templates.
#include "app/SaveSeams.h"

#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>

#include "app/DocDispatcher.h"
#include "app/DocFormats.h"
#include "app/ExOpenDialog.h"
#include "app/MainForm.h"
#include "app/OptionsHolder.h"
#include "foundation/CommandIds.h"
#include "document/services/DocServices.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/BackupForms.h"
#include "dialogs/PasswordDialogs.h"
#include "dialogs/TextConversionForm.h"
#include "formats/DocDialogs.h"
#include "formats/DocFileServices.h"
#include "formats/save/SaveCommands.h"
#include "formats/save/SavePictures.h"
#include "formats/save/SaveSelection.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "framework/dialogs/CommonDialogs.h"
#include "print/EbookCommand.h"
#include "dialogs/web/WebPageCommand.h"
#include "tools/clipboard/VavireBank.h"

namespace {

std::string PictureFilter() {
    static const char* const kNames[kPictureFileTypes] = {"Bitmap", "Enhanced Metafile", "Windows Metafile", "JPEG",
                                                          "GIF", "PNG"};
    std::string filter;
    for (int type = 0; type < kPictureFileTypes; ++type) {
        const std::string ext = PictureFileExtension(type);
        if (!filter.empty()) filter += "|";
        filter += std::string(kNames[type]) + " (*." + ext + ")|*." + ext;
    }
    return filter;
}

// The main window's e-book and web-page dialogs, which know one type each.
bool RunEbookSaveDialog(TSaveDialogRequest& request) {
    const bool web = request.Kind == sdkWebPage;
    TSaveDialog plain(nullptr);
    TOpenDialog* own = MainForm() ? (web ? MainForm()->SaveAsWebDlg : MainForm()->SaveAsEbookDlg) : nullptr;
    TOpenDialog& dialog = own ? *own : plain;
    dialog.Title = request.Title;
    dialog.Filter = web ? "Web Page (*.htm; *.html)|*.htm;*.html" : "EPUB eBook (*.epub)|*.epub";
    dialog.SetFilterIndex(1);
    dialog.SetInitialDir(ExtractFilePath(request.FileName));
    dialog.SetFileName(ExtractFileName(request.FileName));
    dialog.Options = OpenOption(ofHideReadOnly) | OpenOption(ofOverwritePrompt);
    if (!dialog.Execute()) return false;
    request.FileName = dialog.GetFileName();
    return true;
}

// The main window's open-picture dialog for one file (an e-book cover, a page background): in the folder of the
// proposed file, else where it was last or in the user's pictures folder; its options and file name are put back.
bool RunOpenPictureDialog(TSaveDialogRequest& request) {
    TOpenDialog plainDialog(nullptr);
    TOpenDialog& dialog = MainForm() && MainForm()->OpenPicDlg ? *MainForm()->OpenPicDlg : plainDialog;
    const auto options = dialog.Options;
    const std::string previous = dialog.GetFileName();
    TCurrentDirScope directory;
    if (!request.FileName.empty()) {
        dialog.SetInitialDir(ExtractFilePath(request.FileName));
        dialog.SetFileName(ExtractFileName(request.FileName));
    } else if (previous.empty()) {
        const std::string pictures = GetShellFolder(CSIDL_MYPICTURES);
        if (!pictures.empty()) dialog.SetInitialDir(pictures);
    }
    dialog.Options = options & ~OpenOption(ofAllowMultiSelect);
    const bool chosen = dialog.Execute();
    if (chosen) request.FileName = dialog.GetFileName();
    dialog.Options = options;
    dialog.SetFileName(previous);
    return chosen && !request.FileName.empty();
}

// Documents go through the main window's save dialog, whose type change gives the name the chosen type's
// extension (and whose default extension makes a name typed without one take it); pictures through a plain one.
bool RunCommonSaveDialog(TSaveDialogRequest& request) {
    if (request.Kind == sdkEbook || request.Kind == sdkWebPage) return RunEbookSaveDialog(request);
    if (request.Kind == sdkOpenPicture) return RunOpenPictureDialog(request);
    const bool picture = request.Kind == sdkPicture;
    TSaveDialog plain(nullptr);
    TOpenDialog* own = !picture && MainForm() ? MainForm()->SaveAsDlg : nullptr;
    TOpenDialog& dialog = own ? *own : plain;
    if (auto* extended = dynamic_cast<TExOpenDialog*>(&dialog))
        extended->FolderHistory = DocDispatcher() ? DocDispatcher()->SaveFolders.get() : nullptr;
    dialog.Title = request.Title;
    dialog.Filter = picture ? PictureFilter() : SaveDocFilter();
    dialog.SetFilterIndex(picture ? request.FormatId + 1 : FormatToSaveFilterIndex(request.FormatId));
    dialog.SetInitialDir(ExtractFilePath(request.FileName));
    dialog.SetFileName(ExtractFileName(request.FileName));
    dialog.Options = OpenOption(ofHideReadOnly) | OpenOption(ofOverwritePrompt);
    if (!dialog.Execute()) return false;
    request.FileName = dialog.GetFileName();
    const int32_t index = dialog.GetFilterIndex();
    request.FormatId = picture ? index - 1 : SaveFilterIndexToFormat(index);
    return true;
}

bool AskSavePasswordDialog(std::string& password) {
    return RunSavePasswordDialog(password);
}

bool AskOpenPasswordDialog(const std::string&, std::string& password) {
    return RunOpenPasswordDialog(password);
}

void EditBackupOptionsFromSave() {
    EditBackupOptionsDialog();
}

TDoc* OpenDocumentAt(const std::string& path) {
    return DocDispatcher() ? DocDispatcher()->FindOpenDoc(path, true) : nullptr;
}

std::string DocumentTemplatesFolder() {
    if (!DocDispatcher() || !DocDispatcher()->EnsureTemplatesFolder()) return {};
    return DocDispatcher()->GetTemplatesFolder();
}

// The selection pasted into a scratch clip document that outlives the bank.
TDoc* SelectionDocument(TDoc& source) {
    TVavireBank bank(&source);
    bank.AppendSelection(source);
    return bank.Doc.release();
}

// Until the clip library panel keeps its folder, the program's folder in the user's documents holds it.
std::string DefaultClipLibraryFolder() {
    std::string folder = GetAppFolder(kAppFolderDocuments);
    if (folder.empty()) return {};
    AddTrailingBackslash(folder);
    return folder + "Clip Library";
}

void RunEbookCommand(int32_t) {
    if (TDoc* doc = ShellActiveDoc())
        SaveAsEbook(*doc);
}

void RunWebPageCommand(int32_t) {
    if (TDoc* doc = ShellActiveDoc())
        SaveAsWebPage(*doc);
}

// The e-book metadata the options holder keeps per document, sorted by key ignoring case.
std::vector<TEbookMetaEntry>::iterator EbookMetaPlace(const std::string& key) {
    auto& entries = OptionsHolder().ebookMeta;
    return std::lower_bound(entries.begin(), entries.end(), key, [](const TEbookMetaEntry& e, const std::string& k) {
        return _stricmp(e.path.c_str(), k.c_str()) < 0;
    });
}

bool FindEbookMeta(const std::string& key, std::string& buffer) {
    const auto at = EbookMetaPlace(key);
    if (at == OptionsHolder().ebookMeta.end() || _stricmp(at->path.c_str(), key.c_str()) != 0) return false;
    buffer = at->block;
    return true;
}

void StoreEbookMeta(const std::string& key, const std::string& buffer) {
    const auto at = EbookMetaPlace(key);
    if (at != OptionsHolder().ebookMeta.end() && _stricmp(at->path.c_str(), key.c_str()) == 0)
        at->block = buffer;
    else
        OptionsHolder().ebookMeta.insert(at, {key, buffer});
}

void RunSelectionCommand(int32_t id) {
    TDoc* doc = ShellActiveDoc();
    if (!doc) return;
    if (id == kCmdSaveSelectionAs)
        FileSaveSelectionAs(*doc);
    else if (id == kCmdSavePictureAs)
        FileSavePictures(*doc);
    else if (id == kCmdAddDocumentSelectionToClipLibrary)
        FileAddToClipLibrary(*doc);
}

// While a save dialog is open the document's path and protected password are kept, so that a preview or an open
// of that path from the dialog reads the encrypted file without asking.
void RememberSavingDocument(const std::string& path, const std::string& password) {
    if (TDocDispatcher* dispatcher = DocDispatcher()) {
        dispatcher->PreviewedFile = path;
        dispatcher->PreviewedPassword = password;
    }
}

std::string PasswordRememberedFor(const std::string& path) {
    const TDocDispatcher* dispatcher = DocDispatcher();
    if (!dispatcher || dispatcher->PreviewedFile.empty() ||
        lstrcmpiA(path.c_str(), dispatcher->PreviewedFile.c_str()) != 0)
        return {};
    return dispatcher->PreviewedPassword;
}

}  // namespace

void InstallSaveSeams() {
    for (int32_t id : {kCmdSaveSelectionAs, kCmdSavePictureAs, kCmdAddDocumentSelectionToClipLibrary})
        SetCommandHook(id, RunSelectionCommand);
    SetCommandHook(kCmdSaveAsEBook, RunEbookCommand);
    SetCommandHook(kCmdSaveAsWebPage, RunWebPageCommand);
    Install<TEbookMetaServices>({FindEbookMeta, StoreEbookMeta});
    TDocFileServices files = Answers<TDocFileServices>();
    if (!files.clipLibraryFolder) files.clipLibraryFolder = DefaultClipLibraryFolder;
    Install<TDocFileServices>(files);
    TDocDialogServices dialogs = Answers<TDocDialogServices>();
    dialogs.saveDialog = RunCommonSaveDialog;
    dialogs.askSavePassword = AskSavePasswordDialog;
    if (!dialogs.askOpenPassword) dialogs.askOpenPassword = AskOpenPasswordDialog;
    dialogs.editBackupOptions = EditBackupOptionsFromSave;
    dialogs.askSystemFolderChange = AskSystemFolderChangeDialog;
    dialogs.rememberedPassword = PasswordRememberedFor;
    Install<TDocDialogServices>(dialogs);
    InstallTextConversionDialogs();
    TSaveCommandServices save = Answers<TSaveCommandServices>();
    save.openDocumentAt = OpenDocumentAt;
    save.templatesFolder = DocumentTemplatesFolder;
    save.selectionDocument = SelectionDocument;
    save.rememberSaving = RememberSavingDocument;
    Install<TSaveCommandServices>(save);
}

void RemoveSaveSeams() {
    for (int32_t id : {kCmdSaveSelectionAs, kCmdSavePictureAs, kCmdAddDocumentSelectionToClipLibrary})
        if (CommandHook(id) == RunSelectionCommand) SetCommandHook(id, nullptr);
    if (CommandHook(kCmdSaveAsEBook) == RunEbookCommand) SetCommandHook(kCmdSaveAsEBook, nullptr);
    if (CommandHook(kCmdSaveAsWebPage) == RunWebPageCommand) SetCommandHook(kCmdSaveAsWebPage, nullptr);
    Install<TEbookMetaServices>({});
    TDocFileServices files = Answers<TDocFileServices>();
    if (files.clipLibraryFolder == DefaultClipLibraryFolder) files.clipLibraryFolder = nullptr;
    Install<TDocFileServices>(files);
    TDocDialogServices dialogs = Answers<TDocDialogServices>();
    dialogs.saveDialog = nullptr;
    dialogs.askSavePassword = nullptr;
    if (dialogs.askOpenPassword == AskOpenPasswordDialog) dialogs.askOpenPassword = nullptr;
    dialogs.editBackupOptions = nullptr;
    dialogs.askSystemFolderChange = nullptr;
    dialogs.rememberedPassword = nullptr;
    Install<TDocDialogServices>(dialogs);
    RemoveTextConversionDialogs();
    TSaveCommandServices save = Answers<TSaveCommandServices>();
    save.openDocumentAt = nullptr;
    save.templatesFolder = nullptr;
    save.selectionDocument = nullptr;
    save.rememberSaving = nullptr;
    Install<TSaveCommandServices>(save);
    RememberSavingDocument({}, {});
}
