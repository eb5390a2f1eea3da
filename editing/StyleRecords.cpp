// Installing a new style list. Every old style maps to a new index and a reapply mark; runs of paragraphs whose
// old styles map alike are re-styled together.
#include "editing/StyleRecords.h"

#include <vector>

#include "document/AutoList.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/FormatRecords.h"
#include "editing/OperationNames.h"
#include "editing/Operation.h"
#include "editing/UndoServices.h"

namespace {

// Swaps the document's style list as an undoable step and moves the paragraphs over to the new
// indexes. The list not in use is kept in Info->NewStyles, so after the swap that field holds the
// old styles, and Restyle reads them there. The first Redo records the list and paragraph changes
// in an inner operation, which later undos and redos replay. Going forward the swap comes first;
// going back it comes last.
constexpr int kPropStyle = 15;
TStyleListServices gServices;

struct TStyleMapping {
    int32_t index;
    bool reapply;
};

bool ListHolds(const TList& list, int32_t v) {
    for (int i = 0; i < list.Count(); ++i)
        if (list.IntAt(i) == v) return true;
    return false;
}

}  // namespace

// Hands back the services replaced, so a caller can install its own for a while and restore these.
TStyleListServices SetStyleListServices(const TStyleListServices& services) {
    const TStyleListServices previous = gServices;
    gServices = services;
    return previous;
}

// Owns whichever style list is not installed at the time, the new one before the swap and the old
// one after it. The definitions are freed before the list that holds them.
TFormatStyleListInfo::~TFormatStyleListInfo() {
    delete NewStyles;
    if (NewListDefs) {
        NewListDefs->FreeObjects();
        delete NewListDefs;
    }
}

TFormatStyleListOperation::TFormatStyleListOperation(TDoc* doc, TFormatStyleListInfo* info)
    : TSubOperation(doc), Info(info) {}

TFormatStyleListOperation::~TFormatStyleListOperation() = default;

void TFormatStyleListOperation::ExchangeStyleLists() {
    // Released first, because reset would otherwise delete the list that has to be kept for undo.
    // A second call puts both lists back.
    TStyleList* installed = Doc->Styles.release();
    Doc->Styles.reset(Info->NewStyles);
    Info->NewStyles = installed;
    if (UndoServices().refreshStyleViews) UndoServices().refreshStyleViews(*Doc);
}

// Runs in the inner operation: list definitions first, then the paragraphs.
void TFormatStyleListOperation::Restyle() {
    if (Info->NewListDefs) {
        // Definitions are paired by index, and those beyond the shorter list are left alone.
        for (int i = 0; i < Doc->AutoLists.Count() && i < Info->NewListDefs->Count(); ++i) {
            auto* list = static_cast<TAutoList*>(Doc->AutoLists[i]);
            auto* def = static_cast<TAutoList*>((*Info->NewListDefs)[i]);
            if (SameAutoLists(*list, *def, 0)) continue;
            auto* record = new TFormatAutoListOperation(Doc);
            record->List = list;
            record->Copy = new TAutoList;
            record->Copy->Assign(*def);
            record->Execute();
        }
    }
    if (Info->DeletedStyles.Count() == 0 && Info->ChangedStyles.Count() == 0) return;
    const TStyleList* oldList = Info->NewStyles;  // exchanged already
    const TStyleList& newList = Doc->GetStyles();
    const int oldCount = oldList ? oldList->Count() : 0;
    std::vector<TStyleMapping> map(static_cast<size_t>(oldCount));
    // Counts the deleted styles passed so far. With 2 and 5 deleted, old style 3 becomes 2 and old
    // style 6 becomes 4.
    int shift = 0;
    for (int i = 0; i < oldCount; ++i) {
        if (!ListHolds(Info->DeletedStyles, i)) {
            map[static_cast<size_t>(i)] = {i - shift, ListHolds(Info->ChangedStyles, i)};
            continue;
        }
        ++shift;
        // A deleted style is replaced by the new style of the same display name, or else by the
        // first of its collected base styles that survives.
        int32_t target = newList.IndexOfDisplayName(oldList->DisplayNameOf(i));
        if (target < 0) {
            TPooledList bases;
            CollectBaseStyles(*oldList, i, *bases);
            for (int k = 0; k < bases->Count() && target < 0; ++k)
                if (!ListHolds(Info->DeletedStyles, bases->IntAt(k))) target = bases->IntAt(k);
            if (target >= 0) {
                // The base was found by its old index, so the deleted styles below it are
                // subtracted: base 6 with 2 and 5 deleted gives 4.
                int before = 0;
                for (int k = 0; k < Info->DeletedStyles.Count(); ++k) before += Info->DeletedStyles.IntAt(k) < target;
                target -= before;
            }
        }
        map[static_cast<size_t>(i)] = {target < 0 ? 0 : target, true};
    }
    auto mapped = [&](int32_t style) -> TStyleMapping {
        // An index outside the old list maps to -1, and the loop below leaves such paragraphs
        // untouched.
        return style >= 0 && style < oldCount ? map[static_cast<size_t>(style)] : TStyleMapping{-1, false};
    };
    auto* deltas = new TFormatParsOperation(Doc);
    for (int32_t p = 0; p < Doc->GetParCount();) {
        const int32_t oldStyle = Doc->GetPar(p)->Format.StyleIndex;
        const TStyleMapping m = mapped(oldStyle);
        int32_t last = p;
        bool differs = Doc->GetPar(p)->Format.StyleIndex != m.index;
        // The run grows while both the new index and the reapply mark agree; differs records
        // whether some paragraph in it needs another index.
        while (last + 1 < Doc->GetParCount()) {
            const TStyleMapping next = mapped(Doc->GetPar(last + 1)->Format.StyleIndex);
            if (next.index != m.index || next.reapply != m.reapply) break;
            ++last;
            differs = differs || Doc->GetPar(last)->Format.StyleIndex != m.index;
        }
        const bool applyFormats = m.reapply && !Info->KeepDirectFormatting;
        if (m.index != -1 && (differs || applyFormats)) {
            if (gServices.applyStyle) {
                gServices.applyStyle(*Doc, p, last, m.index, applyFormats, oldStyle,
                                     ListHolds(Info->ChangedStyles, oldStyle));
            } else {
                // Without the service only the style index is changed, gathered into one record
                // for all runs.
                for (int32_t k = p; k <= last; ++k)
                    if (Doc->GetPar(k)->Format.StyleIndex != m.index) deltas->AddChange(k, kPropStyle, m.index);
            }
        }
        p = last + 1;
    }
    if (deltas->Deltas.Length() > 0) {
        deltas->Execute();
    } else {
        delete deltas;
    }
    if (Info->UpdateFromSelection && gServices.updateStyleFromSelection) {
        Doc->CurParFormat.StyleIndex = static_cast<int16_t>(Info->StyleToApply);
        gServices.updateStyleFromSelection(*Doc, Info->StyleToApply);
    }
}

void TFormatStyleListOperation::Redo() {
    ExchangeStyleLists();
    // Once the first run has succeeded, the recorded inner operation is replayed and the mapping
    // is not worked out again.
    if (Done) {
        if (Inner) Inner->Redo();
        return;
    }
    Inner = std::make_unique<TOperation>(Doc, onFormatDocumentStyles);
    Doc->BeginOperation(Inner.get());
    try {
        Restyle();
    } catch (...) {
        // Left as before: what the inner operation did is taken back and the old list is installed again.
        Doc->EndOperation();
        // A failure while undoing is swallowed so that the lists are still swapped back and the
        // first exception reaches the caller.
        try {
            Inner->Undo();
        } catch (...) {
        }
        Inner.reset();
        ExchangeStyleLists();
        throw;
    }
    Doc->EndOperation();
    // Set only after success, so a failed run starts from the beginning next time.
    Done = 1;
}

void TFormatStyleListOperation::Undo() {
    // The paragraphs go back to their old indexes before the old list returns, the reverse of
    // Redo.
    if (Inner) Inner->Undo();
    ExchangeStyleLists();
}
