// TDocDispatcher: the list of open documents, the active document, closing, and the answers the document model
// asks of the dispatcher (an open document by path, the templates folder, a document going, writing records).
#include "app/DocDispatcher.h"

#include <shlobj.h>
#include <windows.h>

#include <algorithm>
#include <cstring>

#include "app/OptionsHolder.h"
#include "app/SafeCopies.h"
#include "commands/DocSetServices.h"
#include "commands/TableCommands.h"
#include "document/Doc.h"
#include "document/DocServices.h"
#include "document/WritingRecords.h"
#include "foundation/AskUser.h"
#include "foundation/CompareLocale.h"
#include "foundation/FileList.h"
#include "foundation/FileNames.h"
#include "foundation/Format.h"
#include "foundation/Options.h"

const char kTooManyDocumentsMessage[] =
    "No more than %d documents can be opened at a time. Please close some of the presently opened documents "
    "before opening or creating any new document.";

namespace {

constexpr uint8_t kFlagDerodiZori = 106;

TDispatcherServices gServices;
std::unique_ptr<TDocDispatcher> gDispatcher;
TDoc* gActiveDoc = nullptr;

TDoc* FindOpenDocAnswer(const std::string& path) {
    return gDispatcher ? gDispatcher->FindOpenDoc(path, false) : nullptr;
}

bool IsInTemplatesFolderAnswer(const std::string& path) {
    return gDispatcher && gDispatcher->IsInTemplatesFolder(path);
}

// A document freed by anyone stops being the active one and leaves the list, so nothing keeps a freed pointer.
void DocumentClosingAnswer(TDoc& doc, bool) {
    if (gActiveDoc == &doc) gActiveDoc = nullptr;
}

// The writing records live in the options holder's sorted list, so that they are stored with the options.
TWritingRecord* RecordOfAnswer(const std::string& fileName, bool make) {
    static_assert(sizeof(TWritingRecord) == sizeof(TWritingDataEntry::record));
    auto& entries = OptionsHolder().writingData;
    auto it = std::lower_bound(
        entries.begin(), entries.end(), fileName,
        [](const TWritingDataEntry& e, const std::string& name) { return CompareTextLoc(e.path, name) < 0; });
    if (it == entries.end() || CompareTextLoc(it->path, fileName) != 0) {
        if (!make) return nullptr;
        TWritingDataEntry entry;
        entry.path = fileName;
        it = entries.insert(it, entry);
    }
    return reinterpret_cast<TWritingRecord*>(it->record);
}

}  // namespace

TDispatcherServices SetDispatcherServices(const TDispatcherServices& services) {
    const TDispatcherServices old = gServices;
    gServices = services;
    return old;
}

const TDispatcherServices& DispatcherServices() {
    return gServices;
}

// The dispatcher's own answer, else the one the documents use.
void RequestDispatcherUIUpdate() {
    if (gServices.requestUIUpdate)
        gServices.requestUIUpdate();
    else if (DocShellServices().requestUIUpdate)
        DocShellServices().requestUIUpdate();
}

TDocDispatcher* DocDispatcher() {
    return gDispatcher.get();
}

void CreateDocDispatcher() {
    if (!gDispatcher) gDispatcher = std::make_unique<TDocDispatcher>();
}

void FreeDocDispatcher() {
    gDispatcher.reset();
}

TDoc* ActiveDoc() {
    return gActiveDoc;
}

void SetActiveDoc(TDoc* doc) {
    gActiveDoc = doc;
}

void InstallDispatcherDocServices() {
    TDocShellServices shell = DocShellServices();
    shell.findOpenDoc = FindOpenDocAnswer;
    shell.isInTemplatesFolder = IsInTemplatesFolderAnswer;
    shell.documentClosing = DocumentClosingAnswer;
    SetDocShellServices(shell);
    SetWritingRecordServices({RecordOfAnswer});
}

void RemoveDispatcherDocServices() {
    TDocShellServices shell = DocShellServices();
    shell.findOpenDoc = nullptr;
    shell.isInTemplatesFolder = nullptr;
    shell.documentClosing = nullptr;
    SetDocShellServices(shell);
    SetWritingRecordServices({});
}

TDocDispatcher::TDocDispatcher()
    : RecentDocs(std::make_unique<TFileList>(TFileList::kFiles)),
      OpenFolders(std::make_unique<TFileList>(TFileList::kFolders)),
      SaveFolders(std::make_unique<TFileList>(TFileList::kFolders)),
      InsertedDocs(std::make_unique<TFileList>(TFileList::kFiles)),
      PictureFolders(std::make_unique<TFileList>(TFileList::kFolders)),
      InsertedPictures(std::make_unique<TFileList>(TFileList::kFiles)) {
    DocsToReload = Options().loadSave.docsToReload;
    DocToActivate = Options().loadSave.reloadDocToActivate;
}

TDocDispatcher::~TDocDispatcher() {
    while (!docs_.empty()) RemoveDoc(docs_.back(), true);
}

int32_t TDocDispatcher::IndexOf(const TDoc* doc) const {
    const auto it = std::find(docs_.begin(), docs_.end(), doc);
    return it == docs_.end() ? -1 : static_cast<int32_t>(it - docs_.begin());
}

bool TDocDispatcher::CanOpenMoreDocuments() const {
    if (docs_.size() < static_cast<size_t>(kMaxOpenDocuments)) return true;
    MsgBox(Format(kTooManyDocumentsMessage, {kMaxOpenDocuments}), mkInformation, mbOK);
    return false;
}

TDoc* TDocDispatcher::FindOpenDoc(const std::string& path, bool expand) const {
    std::string wanted = path;
    if (expand && !wanted.empty()) {
        wanted = FullFileName(wanted);
        FixRemovableDrivePath(wanted);
    }
    for (auto it = docs_.rbegin(); it != docs_.rend(); ++it)
        if (CompareTextLoc((*it)->FileName, wanted) == 0) return *it;
    return nullptr;
}

void TDocDispatcher::RemoveDoc(TDoc* doc, bool closing) {
    const auto it = std::find(docs_.begin(), docs_.end(), doc);
    if (it == docs_.end()) return;  // not ours to free
    docs_.erase(it);
    FastNavSlots().DocumentClosed(doc);  // its slots and the place to return to go with it
    ForgetFormatComparison(*doc);       // the compared fragments were its own
    const auto selected = std::find(SelectedDocs.begin(), SelectedDocs.end(), doc);
    if (selected != SelectedDocs.end()) SelectedDocs.erase(selected);
    if (SelectedDocs.size() == 1) SelectedDocs.clear();
    if (gServices.docListChanged) gServices.docListChanged();
    const bool wasActive = gActiveDoc == doc;
    if (wasActive) gActiveDoc = nullptr;
    // The Derodi Zori belongs to the clipboard manager: it leaves the list but lives on.
    if (!doc->GetStateFlag(kFlagDerodiZori)) {
        ForgetSafeCopy(*doc, false);
        if (closing) doc->SetStateFlag(sfFreeWindowOnClose, true);
        delete doc;
    }
    if (wasActive && !docs_.empty()) {
        gActiveDoc = docs_.back();
        if (gServices.activateDoc) gServices.activateDoc(*gActiveDoc);
    }
    RequestDispatcherUIUpdate();
}

// The windows lay themselves out again on the refresh; documents without one have nothing to lay out.
void TDocDispatcher::RelayoutAllDocs() {
    RequestDispatcherUIUpdate();
}

void TDocDispatcher::ReformatAllDocs() {
    for (TDoc* doc : docs_) doc->InvalidateAllPars();
}

void TDocDispatcher::ClearFindHighlights() {
    RequestDispatcherUIUpdate();
}

void TDocDispatcher::AddToRecent(const std::string& path) {
    RecentDocs->AddRecent(path);
    SHAddToRecentDocs(SHARD_PATHW, WideFileName(path).c_str());
    OpenFolders->AddRecent(path.substr(0, path.find_last_of('\\') + 1));
}

void TDocDispatcher::RestoreWritingData(TDoc& doc) {
    if (const TWritingRecord* record = WritingRecordOf(doc.FileName, false)) {
        doc.EditTime = static_cast<double>(record->Seconds) * 1000.0;
        doc.WritingCounter = record->Counter;
    }
}

// Joins the open documents and becomes the active one (its window, when it has one, is activated by the shell).
void TDocDispatcher::Adopt(TDoc* doc, bool) {
    docs_.push_back(doc);
    if (gServices.docListChanged) gServices.docListChanged();
    gActiveDoc = doc;
    if (gServices.activateDoc) gServices.activateDoc(*doc);
}
