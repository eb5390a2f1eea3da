// The File procedures over the dispatcher's, the windows' and the save commands' services. Each procedure names
// the entries it cannot do without; the others have fallbacks (no sound, no project, no Derodi Zori).
#include "commands/procedures/FileProcedures.h"

#include <windows.h>

#include <cstdio>

#include "foundation/CommandIds.h"
#include "commands/CommandManager.h"
#include "commands/procedures/MouseModes.h"
#include "commands/procedures/Procedures.h"
#include "dialogs/format/SectionApplyTo.h"
#include "document/Doc.h"
#include "document/sections/PageParams.h"
#include "document/sections/SectionApply.h"
#include "editing/EditOperationArgs.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/settings/Options.h"
#include "foundation/interaction/SoundEvents.h"
#include "foundation/strings/StringList.h"

namespace {

enum : int32_t {
    kSoundCreated = 2000,
    kSoundOpened = 2020,
    kSoundClosed = 2040,
    kSoundSaved = 2060,
    kSoundMailed = 2120,
};
constexpr uint8_t kAlwaysShowTemplates = 0x02;  // General flags: New shows the templates window
constexpr int32_t kTemplateFormat = 7;
constexpr uint8_t kOpenNotRecent = 0x04;

void Sound(int32_t event) {
    PlayEventSound(event);
}

std::vector<TDoc*> OpenDocs() {
    return Answers<TFileCommandServices>().openDocs ? Answers<TFileCommandServices>().openDocs() : std::vector<TDoc*>{};
}
std::vector<TDoc*> SelectedDocs() {
    return Answers<TFileCommandServices>().selectedDocs ? Answers<TFileCommandServices>().selectedDocs()
                                                        : std::vector<TDoc*>{};
}
bool NeedsSaving(TDoc& doc) {
    return Answers<TFileCommandServices>().needsSaving ? Answers<TFileCommandServices>().needsSaving(doc)
                                                       : doc.NeedsSaving();
}
std::string ProjectPath() {
    return Answers<TFileCommandServices>().projectPath ? Answers<TFileCommandServices>().projectPath() : std::string();
}
void ClearPendingTemplate() {
    if (Answers<TFileCommandServices>().clearPendingTemplate) Answers<TFileCommandServices>().clearPendingTemplate();
}

// One document, every open one or the document bar's selection, by the identifier's column.
std::vector<TDoc*> DocsOfColumn(TDoc* doc, int32_t id, int32_t one, int32_t all) {
    if (id == one) return doc ? std::vector<TDoc*>{doc} : std::vector<TDoc*>{};
    if (id == all) return OpenDocs();
    return SelectedDocs();
}

bool NewFromTemplate() {
    std::string name;
    bool created = false;
    if (Answers<TFileCommandServices>().chooseTemplate("LastUsedDocTemplate", "Create Document From Template", name)) {
        created = Answers<TFileCommandServices>().newDocument(name, kTemplateFormat, 1);
        if (created) Sound(kSoundCreated);
    }
    ClearPendingTemplate();
    return created;
}

void NewDocument(int32_t format) {
    if (Answers<TFileCommandServices>().newDocument("", format, 0)) Sound(kSoundCreated);
}

void EditTemplate() {
    std::string name;
    if (Answers<TFileCommandServices>().chooseTemplate("", "Choose Document Template", name)) {
        const std::string folder = Answers<TFileCommandServices>().templatesFolder
                                       ? Answers<TFileCommandServices>().templatesFolder()
                                       : std::string();
        if (Answers<TFileCommandServices>().openDocument(folder + name, kTemplateFormat, kOpenNotRecent))
            Sound(kSoundOpened);
    }
    ClearPendingTemplate();
}

void OpenDocuments() {
    if (Answers<TFileCommandServices>().canOpenMoreDocuments && !Answers<TFileCommandServices>().canOpenMoreDocuments())
        return;
    std::vector<std::string> files;
    int32_t filterIndex = 0;
    bool readOnly = false;
    if (Answers<TFileCommandServices>().openDialog(files, filterIndex, readOnly)) {
        if (readOnly && Answers<TFileCommandServices>().setOpenReadOnly)
            Answers<TFileCommandServices>().setOpenReadOnly(true);
        for (const std::string& file : files) {
            if (Answers<TFileCommandServices>().canOpenMoreDocuments &&
                !Answers<TFileCommandServices>().canOpenMoreDocuments())
                break;
            if (Answers<TFileCommandServices>().openDocument(file, filterIndex - 1, 0)) Sound(kSoundOpened);
        }
        if (readOnly && Answers<TFileCommandServices>().setOpenReadOnly)
            Answers<TFileCommandServices>().setOpenReadOnly(false);
    }
    ClearPendingTemplate();
    if (Answers<TFileCommandServices>().updateDocCaptions) Answers<TFileCommandServices>().updateDocCaptions();
}

// After closing: the project loses its last document; the user may close it too.
void AskAboutProject() {
    const std::string project = ProjectPath();
    if (project.empty() || !OpenDocs().empty() || !Answers<TFileCommandServices>().confirm) return;
    const std::string text =
        "Would you like to close the active document project \"" + RemoveFileExt(ExtractFileName(project)) + "\"?";
    if (Answers<TFileCommandServices>().confirm(text, false) == confirmYes && Answers<TProcedureServices>().executeCommand)
        Answers<TProcedureServices>().executeCommand(kCmdCloseDocumentProject);
}

void CloseOne(TDoc& doc) {
    if (Answers<TFileCommandServices>().docCloseQuery && !Answers<TFileCommandServices>().docCloseQuery(doc)) return;
    Answers<TFileCommandServices>().removeDoc(doc);
    Sound(kSoundClosed);
    AskAboutProject();
}

bool SaveWith(bool (*save)(TDoc&), TDoc& doc) {
    const bool saved = save(doc);
    if (saved) Sound(kSoundSaved);
    return saved;
}

void ZipDocuments(const std::vector<TDoc*>& docs) {
    if (docs.empty()) return;
    std::string path = ZipArchiveName(docs, false);
    if (Answers<TFileCommandServices>().zipSaveDialog(path)) Answers<TFileCommandServices>().zipDocuments(docs, path);
}

void MailZipped(const std::vector<TDoc*>& docs) {
    Sound(kSoundMailed);
    if (docs.empty()) return;
    const std::string name = ZipArchiveName(docs, true);
    const std::string folder = Answers<TFileCommandServices>().tempFolder();
    std::string path = folder + name;
    // An archive left by an earlier mail keeps its name: this one takes a fresh one beside it.
    for (int n = 1; PathExists(path); ++n) path = folder + RemoveFileExt(name) + "_" + std::to_string(n) + ".zip";
    if (!Answers<TFileCommandServices>().zipDocuments(docs, path)) return;
    Answers<TFileCommandServices>().sendFilesByMail(name, path);
    DeleteFileW(WideFileName(path).c_str());
}

void Mail(const std::vector<TDoc*>& docs) {
    Sound(kSoundMailed);
    Answers<TFileCommandServices>().mailDocuments(docs);
}

void TrimList(int32_t id) {
    static const struct {
        int32_t obsolete, all;
        TFileListKind list;
    } kLists[] = {{kCmdRemoveObsoleteRecentDocuments, kCmdRemoveAllRecentDocuments, flRecentDocs},
                  {kCmdRemoveObsoleteInsertedFiles, kCmdRemoveAllInsertedFiles, flInsertedFiles},
                  {kCmdRemoveObsoleteInsertedPictures, kCmdRemoveAllInsertedPictures, flInsertedPictures},
                  {kCmdRemoveObsoleteRecentFolders, kCmdRemoveAllRecentFolders, flRecentFolders}};
    for (const auto& l : kLists) {
        if (id != l.obsolete && id != l.all) continue;
        Answers<TFileCommandServices>().trimFileList(l.list, id == l.all);
        CommandManager().Flags |= cfRecentStale;
    }
}

bool IsTrimCommand(int32_t id) {
    return id == kCmdRemoveObsoleteRecentDocuments || id == kCmdRemoveAllRecentDocuments ||
           id == kCmdRemoveObsoleteInsertedFiles || id == kCmdRemoveAllInsertedFiles ||
           (id >= kCmdRemoveObsoleteInsertedPictures && id <= kCmdRemoveAllRecentFolders);
}

// The orientation of the sections at the caret or of the selection switched, page runs whole.
void TogglePageOrientation(TDoc& doc) {
    TStringList choices;
    uint8_t offered = atFirstOffered;
    doc.ListApplyToChoices(sfkPageParams, choices, offered);
    auto offers = [&choices](int choice) { return choices.IndexOfObject(TList::FromInt(choice)) >= 0; };
    const uint8_t choice = offers(atSelectedSections) ? atSelectedSections
                           : offers(atThisSection)    ? atThisSection
                                                      : atWholeDocument;
    // Every field undefined but the orientation: the section operation switches it.
    TPageParamsRec params;
    auto* words = reinterpret_cast<int32_t*>(&params);
    for (size_t i = 0; i < sizeof params / sizeof(int32_t); ++i) words[i] = static_cast<int32_t>(0x80000000u);
    TPageParamsRec caret{};
    doc.GetCaretPageParams(caret);
    params.Orientation = caret.Orientation;
    ApplySectionRecord(doc, choice, sfkPageParams, &params);
}

void ToggleAutoHyphenation(TDoc& doc) {
    THyphenationOptions options = doc.Hyphenation;
    options.AutoHyphenate = options.AutoHyphenate ? 0 : 1;
    RunOperation(doc, THyphenationOptionsArgs{.options = &options});
}

}  // namespace

std::string ZipArchiveName(const std::vector<TDoc*>& docs, bool mailed) {
    if (docs.size() == 1) {
        std::string name = ExtractFileName(docs[0]->FileName);
        if (name.empty()) name = "Document";
        return RemoveFileExt(name) + ".zip";
    }
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, mailed ? "%d_docs.zip" : "%d_Documents.zip", static_cast<int>(docs.size()));
    return buffer;
}

bool CloseDocuments(const std::vector<TDoc*>& docs, TDoc* keep) {
    for (TDoc* doc : docs)
        if (doc != keep && Answers<TFileCommandServices>().docCloseQuery &&
            !Answers<TFileCommandServices>().docCloseQuery(*doc))
            return false;
    for (auto it = docs.rbegin(); it != docs.rend(); ++it)
        if (*it != keep) Answers<TFileCommandServices>().removeDoc(**it);
    Sound(kSoundClosed);
    if (Answers<TProcedureServices>().requestUIUpdate) Answers<TProcedureServices>().requestUIUpdate(true);
    return true;
}

bool SaveAllDocuments() {
    bool savedAny = false;
    std::vector<TDoc*> docs = OpenDocs();
    if (Answers<TFileCommandServices>().derodiZoriDoc)
        if (TDoc* zori = Answers<TFileCommandServices>().derodiZoriDoc()) docs.push_back(zori);
    for (TDoc* doc : docs) {
        if (!NeedsSaving(*doc)) continue;
        if (!Answers<TFileCommandServices>().fileSave(*doc)) return false;
        savedAny = true;
    }
    if (!ProjectPath().empty() && Answers<TFileCommandServices>().saveProject &&
        !Answers<TFileCommandServices>().saveProject())
        return false;
    if (savedAny) Sound(kSoundSaved);
    return true;
}

bool FileProcedureReady(int32_t id) {
    const TFileCommandServices& s = Answers<TFileCommandServices>();
    const bool docs = s.openDocs != nullptr;
    const bool closing = s.removeDoc != nullptr;
    if (id >= kCmdFirstNewDocumentOfFormat && id <= kCmdLastNewDocumentOfFormat) return s.newDocument != nullptr;
    if (IsTrimCommand(id)) return s.trimFileList != nullptr;
    if (id >= kCmdFirstMouseTool && id <= kCmdLastMouseTool)
        return Answers<TMouseModeServices>().setMouseMode != nullptr;
    switch (id) {
        case kCmdCreateANewDocument:
            return s.newDocument && (!(Options().general.flags & kAlwaysShowTemplates) || s.chooseTemplate);
        case kCmdCreateNewDocumentFromTemplate: return s.newDocument && s.chooseTemplate;
        case kCmdOpenDocument: return s.openDocument && s.openDialog;
        case kCmdDocumentTemplates: return s.openDocument && s.chooseTemplate;
        case kCmdCloseActiveDocument: return closing;
        case kCmdCloseAllDocuments: return closing && docs;
        case kCmdCloseSelectedDocuments: return closing && s.selectedDocs;
        case kCmdSaveDocument: return s.fileSave != nullptr;
        case kCmdSaveDocumentAs: return s.fileSaveAs != nullptr;
        case kCmdSaveCopyOfDocumentAs: return s.fileSaveCopyAs != nullptr;
        case kCmdSaveDocumentAsTemplate: return s.fileSaveAsTemplate != nullptr;
        case kCmdSaveAllDocuments: return s.fileSave && docs;
        case kCmdSaveDocumentAsZip:
        case kCmdSaveAllDocumentsAsZip:
        case kCmdZipSelectedDocuments: return s.zipSaveDialog && s.zipDocuments && docs && s.selectedDocs;
        case kCmdSendDocumentByEmailZipped:
        case kCmdSendAllDocumentsByEmailZipped:
        case kCmdMailSelectedDocumentsZipped:
            return s.zipDocuments && s.sendFilesByMail && s.tempFolder && docs && s.selectedDocs;
        case kCmdSendDocumentByEmail:
        case kCmdSendAllDocumentsByEmail:
        case kCmdMailSelectedDocuments: return s.mailDocuments && docs && s.selectedDocs;
        case kCmdExit: return s.closeMainWindow != nullptr;
        case kCmdChangePageOrientation:
        case kCmdWordCount:
        case kCmdToggleAutomaticHyphenation: return true;
        case kCmdCountWordsOfSelectedDocuments: return s.selectedDocs != nullptr;
        case kCmdSelectAllDocuments: return s.setSelectedDocs && docs;
        case kCmdDeselectAllDocuments: return s.setSelectedDocs != nullptr;
        default: return false;
    }
}

bool RunFileProcedure(TDoc* doc, int32_t id) {
    if (!FileProcedureReady(id)) return false;
    const TFileCommandServices& s = Answers<TFileCommandServices>();
    if (id >= kCmdFirstNewDocumentOfFormat && id <= kCmdLastNewDocumentOfFormat) {
        NewDocument(id - kCmdFirstNewDocumentOfFormat);
        return true;
    }
    if (IsTrimCommand(id)) {
        TrimList(id);
        return true;
    }
    if (id >= kCmdFirstMouseTool && id <= kCmdLastMouseTool) {
        ToggleMouseMode(doc, id);
        return true;
    }
    switch (id) {
        case kCmdCreateANewDocument:
            if (Options().general.flags & kAlwaysShowTemplates)
                NewFromTemplate();
            else
                NewDocument(Options().general.templates.defDocFmt);
            break;
        case kCmdCreateNewDocumentFromTemplate: NewFromTemplate(); break;
        case kCmdOpenDocument: OpenDocuments(); break;
        case kCmdDocumentTemplates: EditTemplate(); break;
        case kCmdCloseActiveDocument:
            if (doc) CloseOne(*doc);
            break;
        case kCmdCloseAllDocuments:
        case kCmdCloseSelectedDocuments: {
            // Ctrl from a menu keeps the current document; a hot key with Ctrl in it does not.
            TDoc* keep = nullptr;
            if (id == kCmdCloseAllDocuments && s.ctrlDown && s.ctrlDown() && !(s.fromHotKey && s.fromHotKey()))
                keep = doc;
            if (CloseDocuments(id == kCmdCloseAllDocuments ? OpenDocs() : SelectedDocs(), keep)) AskAboutProject();
            break;
        }
        case kCmdSaveDocument:
            if (doc) SaveWith(s.fileSave, *doc);
            break;
        case kCmdSaveDocumentAs:
            if (doc) SaveWith(s.fileSaveAs, *doc);
            break;
        case kCmdSaveCopyOfDocumentAs:
            if (doc) SaveWith(s.fileSaveCopyAs, *doc);
            break;
        case kCmdSaveDocumentAsTemplate:
            if (doc) SaveWith(s.fileSaveAsTemplate, *doc);
            break;
        case kCmdSaveAllDocuments: SaveAllDocuments(); break;
        case kCmdSaveDocumentAsZip:
        case kCmdSaveAllDocumentsAsZip:
        case kCmdZipSelectedDocuments: ZipDocuments(DocsOfColumn(doc, id, 202, 225)); break;
        case kCmdSendDocumentByEmailZipped:
        case kCmdSendAllDocumentsByEmailZipped:
        case kCmdMailSelectedDocumentsZipped: MailZipped(DocsOfColumn(doc, id, 305, 325)); break;
        case kCmdSendDocumentByEmail:
        case kCmdSendAllDocumentsByEmail:
        case kCmdMailSelectedDocuments: Mail(DocsOfColumn(doc, id, 300, 320)); break;
        case kCmdExit: s.closeMainWindow(); break;
        case kCmdWordCount:
            if (doc) doc->ShowStatistics();
            break;
        case kCmdChangePageOrientation:
            if (doc) TogglePageOrientation(*doc);
            break;
        case kCmdToggleAutomaticHyphenation:
            if (doc) ToggleAutoHyphenation(*doc);
            break;
        case kCmdCountWordsOfSelectedDocuments: ShowDocumentsStatistics(SelectedDocs()); break;
        case kCmdSelectAllDocuments: s.setSelectedDocs(OpenDocs()); break;
        case kCmdDeselectAllDocuments: s.setSelectedDocs({}); break;
        default: return false;
    }
    return true;
}
