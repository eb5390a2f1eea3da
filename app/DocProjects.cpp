// Opening a project closes what is open only after every document agreed and the current project was written
// back, so that a refusal or a cancelled save leaves the session as it was.
#include "app/DocProjects.h"

#include <memory>

#include "app/DocDispatcher.h"
#include "app/MainForm.h"
#include "commands/procedures/FileProcedures.h"
#include "commands/procedures/ProceduresHooks.h"
#include "document/Doc.h"
#include "foundation/CommandIds.h"
#include "foundation/files/Files.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Format.h"
#include "foundation/settings/Options.h"
#include "framework/dialogs/CommonDialogs.h"
#include "foundation/strings/CompareLocale.h"

namespace {

std::unique_ptr<TDocProject> gProject;

bool SamePath(const std::string& a, const std::string& b) {
    return SameTextLoc(a, b);
}

void UpdateProjectCaption() {
    if (TMainForm* form = MainForm()) form->UpdateCaption(gProject ? gProject->Path : std::string());
    RequestDispatcherUIUpdate();
}

bool RunProjectDialog(bool save, std::string& path) {
    TMainForm* form = MainForm();
    TOpenDialog* dialog = form ? (save ? form->SaveDocProjectDlg : form->OpenDocProjectDlg) : nullptr;
    if (!dialog) return false;
    dialog->SetInitialDir(ExtractFilePath(path));
    dialog->SetFileName(save ? ExtractFileName(path) : std::string());
    if (!dialog->Execute()) return false;
    path = dialog->GetFileName();
    return !path.empty();
}

TProjectPathChooser gChooser = RunProjectDialog;

bool IsZori(const TDoc& doc) {
    return doc.GetStateFlag(sfDerodiZori);
}

std::vector<TDoc*> OpenDocs() {
    std::vector<TDoc*> docs;
    if (TDocDispatcher* d = DocDispatcher())
        for (int32_t i = 0; i < d->DocCount(); ++i) docs.push_back(d->Doc(i));
    return docs;
}

bool MayClose(TDoc& doc) {
    const auto query = Answers<TFileCommandServices>().docCloseQuery;
    return !query || query(doc);
}

bool SaveDoc(TDoc& doc) {
    const auto save = Answers<TFileCommandServices>().fileSave;
    return save && save(doc);
}

std::string ProposedNewProject() {
    std::string folder = GetDocumentFolder();
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder + "New project" + kDocProjectExtension;
}

void CloseProject(int32_t id) {
    if (!gProject) return;
    const std::string name = RemoveFileExt(ExtractFileName(gProject->Path));
    const int answer = MsgBox(Format("Would you like to save the active document project \"%s\" before closing?", {name}),
                              mkConfirmation, mbYes | mbNo | mbCancel);
    if (answer != mrYes && answer != mrNo) return;
    if (answer == mrYes && (!SaveAllDocuments() || !SaveCurrentDocProject())) return;
    gProject.reset();
    if (id == kCmdCloseDocumentProject)
        if (TDocDispatcher* d = DocDispatcher()) {
            const std::vector<TDoc*> docs = OpenDocs();
            for (auto it = docs.rbegin(); it != docs.rend(); ++it)
                if (!IsZori(**it)) d->RemoveDoc(*it, true);
        }
    UpdateProjectCaption();
}

void SaveProjectCommand() {
    if (!gProject) return;
    for (TDoc* doc : OpenDocs()) {
        if (IsZori(*doc) || !doc->NeedsSaving()) continue;
        if (!SaveDoc(*doc)) {
            RequestDispatcherUIUpdate();
            return;
        }
    }
    SaveCurrentDocProject();
}

void NewProject() {
    std::string path = ProposedNewProject();
    if (!gChooser(true, path)) return;
    CloseProject(kCmdCloseDocumentProject);
    if (gProject) return;  // closing was cancelled
    gProject = std::make_unique<TDocProject>(path);
    UpdateProjectCaption();
}

void OpenProjectCommand() {
    std::string path = gProject ? gProject->Path : ProposedNewProject();
    if (!gChooser(false, path)) return;
    if (TDocDispatcher* d = DocDispatcher()) d->OpenFile(path);
}

void SaveProjectAs() {
    if (!gProject) return;
    std::string path = gProject->Path;
    if (!gChooser(true, path) || SamePath(path, gProject->Path)) return;
    gProject->Path = path;
    SaveProjectCommand();
    UpdateProjectCaption();
}

void SaveSelectionAsProject() {
    TDocDispatcher* d = DocDispatcher();
    if (!d) return;
    std::string path = ProposedNewProject();
    if (!gChooser(true, path)) return;
    const std::vector<TDoc*> selected = d->SelectedDocs;
    for (TDoc* doc : selected)
        if (doc->GetStateFlag(sfNeverSaved) && !IsZori(*doc) && !SaveDoc(*doc)) return;
    TDocProject::WriteText(path, ProjectText(ProjectEntriesOf(selected)));
}

void RunProjectCommand(int32_t id) {
    switch (id) {
        case kCmdNewDocumentProject: NewProject(); break;
        case kCmdOpenDocumentProject: OpenProjectCommand(); break;
        case kCmdSaveDocumentProject: SaveProjectCommand(); break;
        case kCmdSaveDocumentProjectAs: SaveProjectAs(); break;
        case kCmdCloseDocumentProject:
        case kCmdCloseDocumentProjectButLeaveDocumentsOpen: CloseProject(id); break;
        case kCmdSaveSelectedAsDocumentProject: SaveSelectionAsProject(); break;
        default: break;
    }
}

std::string ProjectPath() {
    return gProject ? gProject->Path : std::string();
}

constexpr int32_t kProjectCommands[] = {kCmdNewDocumentProject,    kCmdOpenDocumentProject,
                                        kCmdSaveDocumentProject,   kCmdSaveDocumentProjectAs,
                                        kCmdCloseDocumentProject,  kCmdCloseDocumentProjectButLeaveDocumentsOpen,
                                        kCmdSaveSelectedAsDocumentProject};

}  // namespace

TDocProject* CurrentDocProject() {
    return gProject.get();
}

std::vector<TProjectEntry> ProjectEntriesOf(const std::vector<TDoc*>& docs) {
    std::vector<TProjectEntry> entries;
    const TDoc* active = ActiveDoc();
    for (const TDoc* doc : docs) {
        if (doc->GetStateFlag(sfNeverSaved) || IsZori(*doc) || doc->FileName.empty()) continue;
        if (!FileExists(doc->FileName)) continue;  // a restored copy whose file is gone
        entries.push_back({doc->FileName, doc == active});
    }
    return entries;
}

bool SaveCurrentDocProject() {
    if (!gProject) return true;
    return TDocProject::WriteText(gProject->Path, ProjectText(ProjectEntriesOf(OpenDocs())));
}

void ForgetDocProject() {
    gProject.reset();
    UpdateProjectCaption();
}

bool OpenDocProject(const std::string& path) {
    TDocDispatcher* d = DocDispatcher();
    if (!d || (d->Flags & dfLoadingProject)) return false;
    const bool startup = (d->Flags & dfLoadingStartup) != 0;
    if (startup && (gProject || d->DocCount() > 0)) return false;
    if (gProject && SamePath(gProject->Path, path)) return false;
    auto project = std::make_unique<TDocProject>();
    std::string text;
    if (!project->LoadFromFile(path, text) || !IsProjectText(text)) return false;
    for (TDoc* doc : OpenDocs())
        if (!IsZori(*doc) && !MayClose(*doc)) return false;
    if (gProject) {
        if (!SaveCurrentDocProject()) return false;
        gProject.reset();
        UpdateProjectCaption();
    }
    for (TDoc* doc : OpenDocs())
        if (!IsZori(*doc)) d->RemoveDoc(doc, true);
    gProject = std::move(project);

    std::string toActivate;
    bool opened = false;
    d->Flags |= dfLoadingProject;
    for (const TProjectEntry& entry : ProjectEntries(text, path, FileExists)) {
        if (entry.active) toActivate = entry.path;
        opened = d->OpenFile(entry.path) || opened;
    }
    d->Flags &= static_cast<uint16_t>(~dfLoadingProject);

    bool result = true;
    if (!startup) {
        if (TDoc* doc = toActivate.empty() ? nullptr : d->FindOpenDoc(toActivate, false)) {
            SetActiveDoc(doc);
            if (Answers<TDispatcherServices>().activateDoc) Answers<TDispatcherServices>().activateDoc(*doc);
        }
    } else if (opened) {
        d->DocToActivate = toActivate;
    } else {
        gProject.reset();
        result = false;
    }
    UpdateProjectCaption();
    return result;
}

TProjectPathChooser SetProjectPathChooser(TProjectPathChooser chooser) {
    const TProjectPathChooser old = gChooser;
    gChooser = chooser ? chooser : RunProjectDialog;
    return old;
}

void InstallDocProjectSeams() {
    TDispatcherServices dispatcher = Answers<TDispatcherServices>();
    dispatcher.openProject = OpenDocProject;
    Install<TDispatcherServices>(dispatcher);
    TFileCommandServices files = Answers<TFileCommandServices>();
    files.projectPath = ProjectPath;
    files.saveProject = SaveCurrentDocProject;
    Install<TFileCommandServices>(files);
    for (const int32_t id : kProjectCommands) SetCommandHook(id, RunProjectCommand);
}

void RemoveDocProjectSeams() {
    for (const int32_t id : kProjectCommands)
        if (CommandHook(id) == RunProjectCommand) SetCommandHook(id, nullptr);
    TFileCommandServices files = Answers<TFileCommandServices>();
    if (files.projectPath == ProjectPath) files.projectPath = nullptr;
    if (files.saveProject == SaveCurrentDocProject) files.saveProject = nullptr;
    Install<TFileCommandServices>(files);
    TDispatcherServices dispatcher = Answers<TDispatcherServices>();
    if (dispatcher.openProject == OpenDocProject) dispatcher.openProject = nullptr;
    Install<TDispatcherServices>(dispatcher);
    gProject.reset();
}
