// The File commands' answers: the dispatcher opens, makes and removes documents; the main window asks its
// questions and shows its open and zip dialogs; the save commands save; documents are zipped and mailed. Dialogs
// that do not exist yet (the templates window) stay uninstalled, so their commands stay disabled.
#include "app/FileCommandWiring.h"

#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "app/CommandWiring.h"
#include "app/DocDispatcher.h"
#include "app/DocFormats.h"
#include "app/DocumentSets.h"
#include "app/ExOpenDialog.h"
#include "app/MainForm.h"
#include "commands/procedures/FileProcedures.h"
#include "commands/hotkeys/HotKeyManager.h"
#include "dialogs/StrEditForm.h"
#include "document/Doc.h"
#include "formats/DocFormat.h"
#include "formats/save/SaveCommands.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/files/FileList.h"
#include "foundation/settings/Options.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "framework/dialogs/CommonDialogs.h"

namespace {

bool NewDoc(const std::string& templateName, int32_t format, uint8_t templateKind) {
    TDocDispatcher* d = DocDispatcher();
    return d && d->NewDocument(templateName, format, templateKind);
}

// The open dialog's entries past the seven formats (all documents, all files) detect the format.
bool OpenDoc(const std::string& path, int32_t formatHint, uint8_t openFlags) {
    TDocDispatcher* d = DocDispatcher();
    if (!d) return false;
    const int32_t format = formatHint >= 0 && formatHint < kDocFormatCount ? formatHint : kFormatDetect;
    return d->OpenDocument(path, format, openFlags ? openFlags : odOrdinary);
}

bool CanOpenMore() {
    return DocDispatcher() && DocDispatcher()->CanOpenMoreDocuments();
}

void RemoveDocument(TDoc& doc) {
    if (DocDispatcher()) DocDispatcher()->RemoveDoc(&doc, true);
}

std::vector<TDoc*> OpenDocs() {
    std::vector<TDoc*> docs;
    if (TDocDispatcher* d = DocDispatcher())
        for (int32_t i = 0; i < d->DocCount(); ++i) docs.push_back(d->Doc(i));
    return docs;
}

std::vector<TDoc*> SelectedDocs() {
    return DocDispatcher() ? DocDispatcher()->SelectedDocs : std::vector<TDoc*>{};
}

void SetSelectedDocs(const std::vector<TDoc*>& docs) {
    TDocDispatcher* d = DocDispatcher();
    if (!d) return;
    d->SelectedDocs = docs.size() == 1 ? std::vector<TDoc*>{} : docs;
    RequestInterfaceRefresh();
}

void SetOpenReadOnly(bool on) {
    TDocDispatcher* d = DocDispatcher();
    if (!d) return;
    d->Flags = static_cast<uint16_t>(on ? d->Flags | dfOpenReadOnly : d->Flags & ~dfOpenReadOnly);
}

std::string TemplatesFolder() {
    TDocDispatcher* d = DocDispatcher();
    if (!d || !d->EnsureTemplatesFolder()) return {};
    return d->GetTemplatesFolder();
}

TFileList* FileListOf(TFileListKind kind) {
    TDocDispatcher* d = DocDispatcher();
    if (!d) return nullptr;
    return kind == flRecentDocs         ? d->RecentDocs.get()
           : kind == flInsertedFiles    ? d->InsertedDocs.get()
           : kind == flInsertedPictures ? d->InsertedPictures.get()
                                        : d->OpenFolders.get();
}

int32_t FileListCount(TFileListKind kind) {
    TFileList* list = FileListOf(kind);
    return list ? list->Count() : 0;
}

void TrimFileList(TFileListKind kind, bool all) {
    TFileList* list = FileListOf(kind);
    if (!list) return;
    if (all)
        list->Clear();
    else
        list->RemoveMissing();
}

bool CtrlDown() {
    return GetKeyState(VK_CONTROL) < 0;
}

bool FromHotKey() {
    return (HotKeyManager().HotKeyFlags & hfExecuting) != 0;
}

void CloseMainWindow() {
    if (MainForm()) MainForm()->Close();
}

int32_t Confirm(const std::string& text, bool withCancel) {
    const int answer = MsgBox(text, mkConfirmation, withCancel ? mbYes | mbNo | mbCancel : mbYes | mbNo);
    return answer == mrYes ? confirmYes : answer == mrNo ? confirmNo : confirmCancel;
}

bool RunOpenDialog(std::vector<std::string>& files, int32_t& filterIndex, bool& readOnly) {
    TMainForm* form = MainForm();
    if (!form || !form->OpenDocDlg) return false;
    TOpenDialog& dialog = *form->OpenDocDlg;
    auto* extended = dynamic_cast<TExOpenDialog*>(&dialog);
    dialog.Filter = OpenDocFilter();
    // The extended dialog offers its own read-only box; the plain one shows the system's.
    const TOpenOptions readOnlyBox = extended ? OpenOption(ofHideReadOnly) : 0;
    dialog.Options = static_cast<TOpenOptions>((dialog.Options & ~OpenOption(ofHideReadOnly) & ~OpenOption(ofReadOnly)) |
                                               readOnlyBox | OpenOption(ofAllowMultiSelect) | OpenOption(ofFileMustExist));
    if (extended) {
        extended->ReadOnly = 1;
        extended->FolderHistory = DocDispatcher() ? DocDispatcher()->OpenFolders.get() : nullptr;
    }
    // The filter the user chose last ("All Document Types" at first), so every document shows and opens detected.
    dialog.SetFilterIndex(Options().internal.openDocDlgFilter);
    if (!dialog.Execute()) return false;
    Options().internal.openDocDlgFilter = dialog.GetFilterIndex();
    files.clear();
    for (int i = 0; i < dialog.Files().Count(); ++i) files.push_back(dialog.Files()[i]);
    if (files.empty() && !dialog.GetFileName().empty()) files.push_back(dialog.GetFileName());
    filterIndex = dialog.GetFilterIndex();
    readOnly = extended ? extended->ReadOnly != 0 : (dialog.Options & OpenOption(ofReadOnly)) != 0;
    return !files.empty();
}

// The main window's open-picture dialog: in the given folder (it forgets its last file then), else where it was
// last, or at first in the user's pictures folder.
bool RunPictureDialog(const std::string& folder, std::vector<std::string>& files) {
    TMainForm* form = MainForm();
    if (!form || !form->OpenPicDlg) return false;
    TOpenDialog& dialog = *form->OpenPicDlg;
    if (auto* extended = dynamic_cast<TExOpenDialog*>(&dialog))
        extended->FolderHistory = DocDispatcher() ? DocDispatcher()->PictureFolders.get() : nullptr;
    if (!folder.empty()) {
        dialog.SetInitialDir(folder);
        dialog.SetFileName({});
    } else if (dialog.GetFileName().empty()) {
        const std::string pictures = GetShellFolder(CSIDL_MYPICTURES);
        if (!pictures.empty()) dialog.SetInitialDir(pictures);
    }
    if (!dialog.Execute()) return false;
    files.clear();
    for (int i = 0; i < dialog.Files().Count(); ++i) files.push_back(dialog.Files()[i]);
    return !files.empty();
}

bool DocNeedsSaving(TDoc& doc) {
    return doc.NeedsSaving();
}

bool Saved(uint8_t result) {
    return result == scSaved;
}
bool SaveDoc(TDoc& doc) {
    return Saved(FileSave(doc));
}
bool SaveDocAs(TDoc& doc) {
    return Saved(FileSaveAs(doc, doc.FileName, true));
}
bool SaveDocCopyAs(TDoc& doc) {
    return Saved(FileSaveCopyAs(doc));
}
bool SaveDocAsTemplate(TDoc& doc) {
    return Saved(FileSaveAsTemplate(doc));
}

TFileCommandServices gOld;

}  // namespace

void InstallFileCommandWiring() {
    TFileCommandServices s = Answers<TFileCommandServices>();
    s.newDocument = NewDoc;
    s.openDocument = OpenDoc;
    s.canOpenMoreDocuments = CanOpenMore;
    s.removeDoc = RemoveDocument;
    s.openDocs = OpenDocs;
    s.selectedDocs = SelectedDocs;
    s.setSelectedDocs = SetSelectedDocs;
    s.setOpenReadOnly = SetOpenReadOnly;
    s.templatesFolder = TemplatesFolder;
    s.trimFileList = TrimFileList;
    s.fileListCount = FileListCount;
    s.docCloseQuery = DocumentMayClose;
    s.ctrlDown = CtrlDown;
    s.fromHotKey = FromHotKey;
    s.closeMainWindow = CloseMainWindow;
    s.confirm = Confirm;
    s.openDialog = RunOpenDialog;
    s.pictureDialog = RunPictureDialog;
    s.editString = EditString;
    s.fileSave = SaveDoc;
    s.fileSaveAs = SaveDocAs;
    s.fileSaveCopyAs = SaveDocCopyAs;
    s.fileSaveAsTemplate = SaveDocAsTemplate;
    s.needsSaving = DocNeedsSaving;
    s.updateDocCaptions = DocCaptionsChanged;
    s.tempFolder = GetTempFolder;
    s.zipSaveDialog = RunZipSaveDialog;
    s.zipDocuments = ZipDocuments;
    s.mailDocuments = MailDocuments;
    s.sendFilesByMail = SendFileByMail;
    gOld = Install<TFileCommandServices>(s);
}

void RemoveFileCommandWiring() {
    Install<TFileCommandServices>(gOld);
}
