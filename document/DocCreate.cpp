// Creating and destroying a document, and setting up a new one.
#include <windows.h>

#include "document/lists/AutoList.h"
#include "document/Doc.h"
#include "document/DocEngine.h"
#include "document/DocInternal.h"
#include "document/services/DocServices.h"
#include "document/services/DocWatcher.h"
#include "document/fields/Field.h"
#include "document/fields/FieldIndex.h"
#include "document/formatting/FormatOps.h"
#include "document/services/ModelWindowServices.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/tables/TableRow.h"
#include "document/styles/StyleManager.h"
#include "foundation/numbers/DateTime.h"
#include "foundation/files/FileNames.h"
#include "foundation/runtime/Heap.h"
#include "foundation/settings/Options.h"

namespace {

constexpr int32_t kInitialFlagStackBytes = 32;
constexpr int32_t kNewDocumentFontSize = 20;  // half-points: 10 points

int32_t gDocCounter = 0;

// Frees the objects of a list that owns them and empties it.
template <class T>
void FreeAll(TList& list) {
    for (int i = list.Count() - 1; i >= 0; --i) delete static_cast<T*>(list[i]);
    list.Clear();
}

}  // namespace

int32_t DocCounter() {
    return gDocCounter;
}

TDoc::TDoc(bool headless) {
    if (!DocumentEngineReady()) InitDocumentEngine();
    SetStateFlag(sfConstructing, true);
    SerialNumber = ++gDocCounter;
    TextEncoding = Options().loadSave.txtEncoding < 0 ? 1 : Options().loadSave.txtEncoding;  // -1 asks: UTF-8 with mark
    LineBreaks = Options().lineBreaks;

    Selection = AcquireFragment();
    PrevSelection = AcquireFragment();
    LockedRanges = AcquireFragment();
    AltSelection = AcquireFragment();
    SelectionBase = AcquireFragment();
    FlagStack = static_cast<uint16_t*>(MemAlloc(kInitialFlagStackBytes));
    FlagStackCapacity = kInitialFlagStackBytes;

    DocDefaultCharFormat = DefaultCharFormat;
    CurCharFormat = DefaultCharFormat;
    CurParFormat = DefaultParFormat;
    CreatedAt = Now();

    auto* par = new TPar(this);
    par->Format = DefaultParFormat;
    AppendPar(par, stMain);

    auto* section = new TSection(this);
    section->SetDefaults();
    Sections.Add(section);
    SectionIndex.Add(section);
    ClearCharFormat(FootnoteRefFormat);
    FootnoteRefFormat[cpVertPos] = 1;
    EndnoteRefFormat = FootnoteRefFormat;
    PostActions[0] = new TPostActions;
    PostActions[1] = new TPostActions;

    // The zoom stays as set; resolutions follow it (no view yet).
    SetStateFlag(sfNoView, true);
    zoom = setZoom = ZoomX = 100;
    PixelsPerInchX = PixelsPerInchY = MulDiv(ScreenDpi(), zoom, 100);
    if (headless) {
        SetStateFlag(sfHeadless, true);
    } else {
        if (Answers<TModelWindowServices>().createForm) Form = Answers<TModelWindowServices>().createForm(*this);
        SetStateFlag(sfNoView, false);
        SetStateFlag(sfHasWindow, true);
    }
    for (uint8_t id : {uint8_t{sfSectionIndexStale}, uint8_t{sfSectionFormatsStale}, uint8_t{sfFieldMarksDirty},
                       uint8_t{sfParLayoutChanged}})
        SetStateFlag(id, true);
    SetStateFlag(sfConstructing, false);
}

// At application exit the paragraphs and pages are left to the process exit: freeing them one by one would
// only make closing slower.
// ==== open and save frames: the file a load left open (held share-read) goes with the document.
void TDoc::CloseFile() {
    if (FileHandle && FileHandle != INVALID_HANDLE_VALUE) CloseHandle(FileHandle);
    FileHandle = nullptr;
}

TDoc::~TDoc() {
    CloseFile();  // ==== open and save frames
    if (GetStateFlag(sfHoldsFile)) {
        if (HeldFileHandle) CloseHandle(HeldFileHandle);
        if (!HeldFileName.empty()) DeleteFileW(WideFileName(HeldFileName).c_str());
        HeldFileHandle = nullptr;
    }
    const bool terminating =
        Answers<TDocShellServices>().applicationTerminating && Answers<TDocShellServices>().applicationTerminating();
    Tell(&TDocWatcher::Closing, *this, GetStateFlag(sfFreeWindowOnClose) || terminating);
    Form = nullptr;
    // ==== undo: the operations first, while the objects their records refer to still exist
    UndoState.reset();
    FreeAll<TTableRow>(TableRows);
    if (!terminating) FreeContent();
    // At exit the view's pages stay with the paragraphs whose lines they list.
    if (terminating) static_cast<void>(ViewState.release());
    for (TPostActions*& post : PostActions) {
        delete post;
        post = nullptr;
    }
    FreeAll<TObject>(Shapes);
    // The field index empties before any field goes, so no list keeps a freed field (one pass: a search of
    // the index per field made closing a document of many fields quadratic).
    FieldIndex.Clear();
    while (Fields.Count() > 0) {
        TField* field = static_cast<TField*>(Fields.Last());
        Fields.DeleteLast();
        delete field;
    }
    SectionIndex.Clear();
    FreeAll<TSection>(Sections);
    FreeAll<TAutoList>(AutoLists);
    for (TCompoundFragment** list : {&Selection, &PrevSelection, &LockedRanges, &AltSelection, &SelectionBase}) {
        ReleaseFragment(*list);
        *list = nullptr;
    }
    MemFree(FlagStack);
    FlagStack = nullptr;
    FlagStackCapacity = FlagStackUsed = 0;
    ForgetChangingDoc(this);
    // The paragraphs gave their lines back to the pool: kept, the lines of every document closed would stay
    // scattered over the heap for the rest of the process, and every later allocation would pay for the holes.
    if (!terminating) TrimEnginePools();
}

TDocViewState::~TDocViewState() = default;

void TDoc::FreeContent() {
    // The view and its pages first: their boxes still list the paragraphs' lines.
    ViewState.reset();
    delete LineNumberPar;
    LineNumberPar = nullptr;
    FreeAll<TPar>(Pars);
    for (int32_t& count : StoryParCounts) count = 0;
}

// The steps that need the rest of the program (page parameters, the caret) run through the shell's services;
// the default styles come from the style manager, which lives beside the model.
void TDoc::SetUpNewDocument() {
    DocProps.Author = DocProps.Auto.LastSavedBy = Options().userName;
    DocProps.Auto.Created = DocProps.Auto.Revised = Now();
    SetStateFlag(sfCaretFollowsView, false);
    SetStateFlag(sfFullyPaginated, false);
    static const uint8_t kWhileSettingUp[] = {sfScrollStoreOnly, 14, 16, sfNoView, sfNoCaretScroll};
    // Turned off again on every exit path.
    struct TSettingUp {
        TDoc& doc;
        explicit TSettingUp(TDoc& d) : doc(d) {
            for (uint8_t id : kWhileSettingUp) doc.SetStateFlag(id, true);
        }
        ~TSettingUp() {
            for (uint8_t id : kWhileSettingUp) doc.SetStateFlag(id, false);
        }
    } settingUp(*this);
    TPar* first = GetPar(0);
    if (first->GetCharCount() == 0) {
        first->AppendCharProp(cpSize, kNewDocumentFontSize);
        first->AppendParEnd();
    }
    StyleManager().CopyStylesTo(GetStyles());
    if (Answers<TDocShellServices>().finishNewDocument) Answers<TDocShellServices>().finishNewDocument(*this);
    for (uint8_t id : {sfReadyB, sfCaretFollowsView, sfUndoListChanged, sfReadyA, sfNeverSaved, sfAskProperties})
        SetStateFlag(id, true);
}
