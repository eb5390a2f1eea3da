// The File procedures over the dispatcher's, the windows' and the save commands' services. Each procedure names
// the entries it cannot do without; the others have fallbacks (no sound, no project, no Derodi Zori).
#include "commands/FileProcedures.h"

#include <windows.h>

#include <cstdio>

#include "commands/CommandManager.h"
#include "commands/Procedures.h"
#include "document/Doc.h"
#include "document/PageParams.h"
#include "document/SectionApply.h"
#include "editing/EditOperationArgs.h"
#include "foundation/StringList.h"
#include "foundation/Files.h"
#include "foundation/Options.h"

namespace {

TFileCommandServices gServices;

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
constexpr int32_t kCloseProject = 1315;

void Sound(int32_t event) {
    if (ProcedureServices().playEventSound) ProcedureServices().playEventSound(event);
}

std::vector<TDoc*> OpenDocs() {
    return gServices.openDocs ? gServices.openDocs() : std::vector<TDoc*>{};
}
std::vector<TDoc*> SelectedDocs() {
    return gServices.selectedDocs ? gServices.selectedDocs() : std::vector<TDoc*>{};
}
bool NeedsSaving(TDoc& doc) {
    return gServices.needsSaving ? gServices.needsSaving(doc) : doc.NeedsSaving();
}
std::string ProjectPath() {
    return gServices.projectPath ? gServices.projectPath() : std::string();
}
void ClearPendingTemplate() {
    if (gServices.clearPendingTemplate) gServices.clearPendingTemplate();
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
    if (gServices.chooseTemplate("LastUsedDocTemplate", "Create Document From Template", name)) {
        created = gServices.newDocument(name, kTemplateFormat, 1);
        if (created) Sound(kSoundCreated);
    }
    ClearPendingTemplate();
    return created;
}

void NewDocument(int32_t format) {
    if (gServices.newDocument("", format, 0)) Sound(kSoundCreated);
}

void EditTemplate() {
    std::string name;
    if (gServices.chooseTemplate("", "Choose Document Template", name)) {
        const std::string folder = gServices.templatesFolder ? gServices.templatesFolder() : std::string();
        if (gServices.openDocument(folder + name, kTemplateFormat, kOpenNotRecent)) Sound(kSoundOpened);
    }
    ClearPendingTemplate();
}

void OpenDocuments() {
    if (gServices.canOpenMoreDocuments && !gServices.canOpenMoreDocuments()) return;
    std::vector<std::string> files;
    int32_t filterIndex = 0;
    bool readOnly = false;
    if (gServices.openDialog(files, filterIndex, readOnly)) {
        if (readOnly && gServices.setOpenReadOnly) gServices.setOpenReadOnly(true);
        for (const std::string& file : files) {
            if (gServices.canOpenMoreDocuments && !gServices.canOpenMoreDocuments()) break;
            if (gServices.openDocument(file, filterIndex - 1, 0)) Sound(kSoundOpened);
        }
        if (readOnly && gServices.setOpenReadOnly) gServices.setOpenReadOnly(false);
    }
    ClearPendingTemplate();
    if (gServices.updateDocCaptions) gServices.updateDocCaptions();
}

// After closing: the project loses its last document; the user may close it too.
void AskAboutProject() {
    const std::string project = ProjectPath();
    if (project.empty() || !OpenDocs().empty() || !gServices.confirm) return;
    const std::string text =
        "Would you like to close the active document project \"" + RemoveFileExt(ExtractFileName(project)) + "\"?";
    if (gServices.confirm(text, false) == caYes && ProcedureServices().executeCommand)
        ProcedureServices().executeCommand(kCloseProject);
}

void CloseOne(TDoc& doc) {
    if (gServices.docCloseQuery && !gServices.docCloseQuery(doc)) return;
    gServices.removeDoc(doc);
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
    if (gServices.zipSaveDialog(path)) gServices.zipDocuments(docs, path);
}

void MailZipped(const std::vector<TDoc*>& docs) {
    Sound(kSoundMailed);
    if (docs.empty()) return;
    const std::string name = ZipArchiveName(docs, true);
    const std::string folder = gServices.tempFolder();
    std::string path = folder + name;
    // An archive left by an earlier mail keeps its name: this one takes a fresh one beside it.
    for (int n = 1; PathExists(path); ++n) path = folder + RemoveFileExt(name) + "_" + std::to_string(n) + ".zip";
    if (!gServices.zipDocuments(docs, path)) return;
    gServices.sendFilesByMail(name, path);
    DeleteFileA(path.c_str());
}

void Mail(const std::vector<TDoc*>& docs) {
    Sound(kSoundMailed);
    gServices.mailDocuments(docs);
}

void TrimList(int32_t id) {
    static const struct {
        int32_t obsolete, all;
        TFileListKind list;
    } kLists[] = {{340, 343, flRecentDocs}, {345, 346, flInsertedFiles}, {349, 350, flInsertedPictures},
                  {351, 352, flRecentFolders}};
    for (const auto& l : kLists) {
        if (id != l.obsolete && id != l.all) continue;
        gServices.trimFileList(l.list, id == l.all);
        CommandManager().Flags |= cfRecentStale;
    }
}

bool IsTrimCommand(int32_t id) {
    return id == 340 || id == 343 || id == 345 || id == 346 || (id >= 349 && id <= 352);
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
    TDocRangeRec range{};
    if (choice == atWholeDocument) {
        doc.GetMainTextRange(range);
    } else {
        TDocRangeRec wanted{};
        if (choice == atSelectedSections && doc.HasSelection()) {
            wanted.StartPos = doc.Selection->GetRange(0)->StartPos;
            wanted.EndPos = doc.Selection->ActiveRange()->EndPos;
        } else {
            wanted.StartPos = wanted.EndPos = doc.CaretPos;
        }
        doc.ExtendToPageSections(wanted, range);
    }
    RunOperation(doc, TPageParamsArgs{.params = &params, .range = &range});
}

void ToggleAutoHyphenation(TDoc& doc) {
    THyphenationOptions options = doc.Hyphenation;
    options.AutoHyphenate = options.AutoHyphenate ? 0 : 1;
    RunOperation(doc, THyphenationOptionsArgs{.options = &options});
}

}  // namespace

TFileCommandServices SetFileCommandServices(const TFileCommandServices& services) {
    const TFileCommandServices old = gServices;
    gServices = services;
    return old;
}

const TFileCommandServices& FileCommandServices() {
    return gServices;
}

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
        if (doc != keep && gServices.docCloseQuery && !gServices.docCloseQuery(*doc)) return false;
    for (auto it = docs.rbegin(); it != docs.rend(); ++it)
        if (*it != keep) gServices.removeDoc(**it);
    Sound(kSoundClosed);
    if (ProcedureServices().requestUIUpdate) ProcedureServices().requestUIUpdate(true);
    return true;
}

bool SaveAllDocuments() {
    bool savedAny = false;
    std::vector<TDoc*> docs = OpenDocs();
    if (gServices.derodiZoriDoc)
        if (TDoc* zori = gServices.derodiZoriDoc()) docs.push_back(zori);
    for (TDoc* doc : docs) {
        if (!NeedsSaving(*doc)) continue;
        if (!gServices.fileSave(*doc)) return false;
        savedAny = true;
    }
    if (!ProjectPath().empty() && gServices.saveProject && !gServices.saveProject()) return false;
    if (savedAny) Sound(kSoundSaved);
    return true;
}

bool FileProcedureReady(int32_t id) {
    const TFileCommandServices& s = gServices;
    const bool docs = s.openDocs != nullptr;
    const bool closing = s.removeDoc != nullptr;
    if (id >= 1000 && id <= 1099) return s.newDocument != nullptr;
    if (IsTrimCommand(id)) return s.trimFileList != nullptr;
    switch (id) {
        case 100: return s.newDocument && (!(Options().general.flags & kAlwaysShowTemplates) || s.chooseTemplate);
        case 105: return s.newDocument && s.chooseTemplate;
        case 120: return s.openDocument && s.openDialog;
        case 125: return s.openDocument && s.chooseTemplate;
        case 140: return closing;
        case 160: return closing && docs;
        case 1427: return closing && s.selectedDocs;
        case 180: return s.fileSave != nullptr;
        case 200: return s.fileSaveAs != nullptr;
        case 203: return s.fileSaveCopyAs != nullptr;
        case 205: return s.fileSaveAsTemplate != nullptr;
        case 220: return s.fileSave && docs;
        case 202: case 225: case 1422: return s.zipSaveDialog && s.zipDocuments && docs && s.selectedDocs;
        case 305: case 325: case 1424:
            return s.zipDocuments && s.sendFilesByMail && s.tempFolder && docs && s.selectedDocs;
        case 300: case 320: case 1423: return s.mailDocuments && docs && s.selectedDocs;
        case 360: return s.closeMainWindow != nullptr;
        case 265: case 600: case 875: return true;
        case 1426: return s.selectedDocs != nullptr;
        case 1420: return s.setSelectedDocs && docs;
        case 1421: return s.setSelectedDocs != nullptr;
        default: return false;
    }
}

bool RunFileProcedure(TDoc* doc, int32_t id) {
    if (!FileProcedureReady(id)) return false;
    const TFileCommandServices& s = gServices;
    if (id >= 1000 && id <= 1099) {
        NewDocument(id - 1000);
        return true;
    }
    if (IsTrimCommand(id)) {
        TrimList(id);
        return true;
    }
    switch (id) {
        case 100:
            if (Options().general.flags & kAlwaysShowTemplates)
                NewFromTemplate();
            else
                NewDocument(Options().general.templates.defDocFmt);
            break;
        case 105: NewFromTemplate(); break;
        case 120: OpenDocuments(); break;
        case 125: EditTemplate(); break;
        case 140:
            if (doc) CloseOne(*doc);
            break;
        case 160:
        case 1427: {
            // Ctrl from a menu keeps the current document; a hot key with Ctrl in it does not.
            TDoc* keep = nullptr;
            if (id == 160 && s.ctrlDown && s.ctrlDown() && !(s.fromHotKey && s.fromHotKey())) keep = doc;
            if (CloseDocuments(id == 160 ? OpenDocs() : SelectedDocs(), keep)) AskAboutProject();
            break;
        }
        case 180:
            if (doc) SaveWith(s.fileSave, *doc);
            break;
        case 200:
            if (doc) SaveWith(s.fileSaveAs, *doc);
            break;
        case 203:
            if (doc) SaveWith(s.fileSaveCopyAs, *doc);
            break;
        case 205:
            if (doc) SaveWith(s.fileSaveAsTemplate, *doc);
            break;
        case 220: SaveAllDocuments(); break;
        case 202: case 225: case 1422: ZipDocuments(DocsOfColumn(doc, id, 202, 225)); break;
        case 305: case 325: case 1424: MailZipped(DocsOfColumn(doc, id, 305, 325)); break;
        case 300: case 320: case 1423: Mail(DocsOfColumn(doc, id, 300, 320)); break;
        case 360: s.closeMainWindow(); break;
        case 600:
            if (doc) doc->ShowStatistics();
            break;
        case 265:
            if (doc) TogglePageOrientation(*doc);
            break;
        case 875:
            if (doc) ToggleAutoHyphenation(*doc);
            break;
        case 1426: ShowDocumentsStatistics(SelectedDocs()); break;
        case 1420: s.setSelectedDocs(OpenDocs()); break;
        case 1421: s.setSelectedDocs({}); break;
        default: return false;
    }
    return true;
}
