// TDocDispatcher: the list of open documents, the active document, closing, and the answers the document model
// asks of the dispatcher (an open document by path, the templates folder, a document going, writing records, a
// saved document for the recent list).
#include "app/DocDispatcher.h"


#include <shlobj.h>
#include <windows.h>

#include <algorithm>
#include <cstring>

#include "app/DocFormats.h"
#include "app/IdleWork.h"
#include "app/OptionsHolder.h"
#include "app/PeriodicBackups.h"
#include "app/SafeCopies.h"
#include "app/SideBySideView.h"
#include "commands/DocSetServices.h"
#include "commands/executors/TableCommands.h"
#include "commands/procedures/FileProcedures.h"
#include "docwindow/panels/DocBarSelection.h"
#include "document/Doc.h"
#include "document/services/DocServices.h"
#include "document/services/DocViewServices.h"
#include "document/services/DocWatcher.h"
#include "document/statistics/WritingRecords.h"
#include "formats/DocFileServices.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/files/FileList.h"
#include "foundation/files/FileNames.h"
#include "foundation/numbers/Format.h"
#include "foundation/settings/Options.h"
#include "framework/application/App.h"
#include "layout/LayoutWindowServices.h"
#include "layout/view/FindHighlight.h"

const char kTooManyDocumentsMessage[] =
    "No more than %d documents can be opened at a time. Please close some of the presently opened documents "
    "before opening or creating any new document.";

namespace {

std::unique_ptr<TDocDispatcher> gDispatcher;
TDoc* gActiveDoc = nullptr;

TDoc* FindOpenDocAnswer(const std::string& path) {
    return gDispatcher ? gDispatcher->FindOpenDoc(path, false) : nullptr;
}

bool IsInTemplatesFolderAnswer(const std::string& path) {
    return gDispatcher && gDispatcher->IsInTemplatesFolder(path);
}

bool IsOpenDocAnswer(const TDoc* doc) {
    return gDispatcher && doc && gDispatcher->IndexOf(doc) >= 0;
}
bool IsOpenDocRefAnswer(TDoc& doc) {
    return IsOpenDocAnswer(&doc);
}

bool OpenReadOnlyAnswer() {
    return gDispatcher && (gDispatcher->Flags & dfOpenReadOnly) != 0;
}

// A document freed by anyone stops being the active one and leaves the list, so nothing keeps a freed pointer.
class TDispatcherWatcher final : public TDocWatcher {
public:
    void Closing(TDoc& doc, bool) override {
        if (gActiveDoc == &doc) gActiveDoc = nullptr;
    }
};

TDispatcherWatcher gWatcher;
bool gWatching = false;

// A saved document goes to the top of the recent documents; the menus' list and the captions follow at the next
// refresh.
void AddSavedToRecentAnswer(const std::string& path) {
    if (!gDispatcher) return;
    gDispatcher->RecentDocs->AddRecent(path);
    if (const auto captions = Answers<TFileCommandServices>().updateDocCaptions) captions();
    RequestDispatcherUIUpdate();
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

// The dispatcher's own answer, else the one the documents use.
void RequestDispatcherUIUpdate() {
    if (Answers<TDispatcherServices>().requestUIUpdate)
        Answers<TDispatcherServices>().requestUIUpdate();
    else
        Tell(&TDocWatcher::InterfaceStale, false);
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

namespace {

// Plain text and Write files take their styles, first section and zoom from their format's default template.
TDoc* DefaultTemplateDocAnswer(int32_t formatId) {
    TDocDispatcher* dispatcher = DocDispatcher();
    return dispatcher ? dispatcher->GetTemplateDoc(GetDefaultTemplateName(formatId)) : nullptr;
}

}  // namespace

void InstallDispatcherDocServices() {
    TDocShellServices shell = Answers<TDocShellServices>();
    shell.findOpenDoc = FindOpenDocAnswer;
    shell.isInTemplatesFolder = IsInTemplatesFolderAnswer;
    // At exit a closing document leaves its content to the process's end and its window is no longer used.
    shell.applicationTerminating = ProgramEnding;
    Install<TDocShellServices>(shell);
    if (!gWatching) TWatchers<TDocWatcher>::Add(gWatcher);
    gWatching = true;
    Install<TWritingRecordServices>({RecordOfAnswer});
    TDocFileServices files = Answers<TDocFileServices>();
    files.addRecentFile = AddSavedToRecentAnswer;
    files.isOpenDocument = IsOpenDocAnswer;
    files.openReadOnly = OpenReadOnlyAnswer;
    files.defaultTemplateDoc = DefaultTemplateDocAnswer;
    Install<TDocFileServices>(files);
    TDocViewServices view = Answers<TDocViewServices>();
    view.isOpenDoc = IsOpenDocRefAnswer;
    Install<TDocViewServices>(view);
    InstallDispatcherPictureServices();
}

void RemoveDispatcherDocServices() {
    TDocShellServices shell = Answers<TDocShellServices>();
    shell.findOpenDoc = nullptr;
    shell.isInTemplatesFolder = nullptr;
    shell.applicationTerminating = nullptr;
    Install<TDocShellServices>(shell);
    if (gWatching) TWatchers<TDocWatcher>::Remove(gWatcher);
    gWatching = false;
    Install<TWritingRecordServices>({});
    TDocFileServices files = Answers<TDocFileServices>();
    files.addRecentFile = nullptr;
    files.isOpenDocument = nullptr;
    files.openReadOnly = nullptr;
    files.defaultTemplateDoc = nullptr;
    Install<TDocFileServices>(files);
    TDocViewServices view = Answers<TDocViewServices>();
    view.isOpenDoc = nullptr;
    Install<TDocViewServices>(view);
    RemoveDispatcherPictureServices();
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

bool TDocDispatcher::MoveDoc(int32_t from, int32_t to) {
    return ReorderDocs(docs_, from, to);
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
    if (std::find(docs_.begin(), docs_.end(), doc) == docs_.end()) return;  // not ours to free
    EndSideBySideFor(*this, doc);  // both windows get their own places back before one goes
    docs_.erase(std::find(docs_.begin(), docs_.end(), doc));
    FastNavSlots().DocumentClosed(doc);  // its slots and the place to return to go with it
    ForgetFormatComparison(*doc);       // the compared fragments were its own
    const auto selected = std::find(SelectedDocs.begin(), SelectedDocs.end(), doc);
    if (selected != SelectedDocs.end()) SelectedDocs.erase(selected);
    if (SelectedDocs.size() == 1) SelectedDocs.clear();
    Tell(&TDocWatcher::DocListChanged);
    const bool wasActive = gActiveDoc == doc;
    if (wasActive) gActiveDoc = nullptr;
    // The Derodi Zori belongs to the clipboard manager: it leaves the list but lives on.
    if (!doc->GetStateFlag(sfDerodiZori)) {
        ForgetSafeCopy(*doc, false);
        ForgetPeriodicBackup(*doc);
        if (closing) doc->SetStateFlag(sfFreeWindowOnClose, true);
        delete doc;
    }
    if (wasActive && !docs_.empty()) {
        gActiveDoc = docs_.back();
        if (Answers<TDispatcherServices>().activateDoc) Answers<TDispatcherServices>().activateDoc(*gActiveDoc);
    }
    RequestDispatcherUIUpdate();
}

// The windows lay themselves out again on the refresh; documents without one have nothing to lay out.
// Each document's window lays its parts out again (rulers, scroll bars, the view), then the interface follows.
void TDocDispatcher::RelayoutAllDocs() {
    if (Answers<TLayoutWindowServices>().relayoutWindow)
        for (TDoc* doc : docs_) Answers<TLayoutWindowServices>().relayoutWindow(*doc);
    RequestDispatcherUIUpdate();
}

void TDocDispatcher::ReformatAllDocs() {
    for (TDoc* doc : docs_) doc->InvalidateAllPars();
}

void TDocDispatcher::ClearFindHighlights() {
    for (TDoc* doc : docs_) ClearFindHighlight(*doc);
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
void TDocDispatcher::ShowDerodiZori(TDoc* doc) {
    if (!doc) return;
    if (IndexOf(doc) < 0) {
        Adopt(doc, ActiveDoc() != nullptr);
        return;
    }
    SetActiveDoc(doc);
    if (Answers<TDispatcherServices>().activateDoc) Answers<TDispatcherServices>().activateDoc(*doc);
}

void TDocDispatcher::Adopt(TDoc* doc, bool) {
    docs_.push_back(doc);
    Tell(&TDocWatcher::DocListChanged);
    gActiveDoc = doc;
    if (Answers<TDispatcherServices>().activateDoc) Answers<TDispatcherServices>().activateDoc(*doc);
}
