// Installing a new style list. Every old style maps to a new index and a reapply mark; runs of paragraphs whose
// old styles map alike are re-styled together.
#include "editing/undo/StyleRecords.h"

#include <vector>

#include "document/lists/AutoList.h"
#include "document/Doc.h"
#include "document/services/DocWatcher.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/OperationNames.h"
#include "editing/undo/FormatRecords.h"
#include "editing/undo/Operation.h"
#include "editing/undo/OperationScope.h"
#include "editing/undo/UndoServices.h"

namespace {

constexpr uint8_t kListsToText = 142;  // state flag held while list numbers become text

// Where one old style leads: its index in the new list, and whether its paragraphs need the
// formats applied as well as the index.
struct TStyleMapping {
    int32_t index;
    bool reapply;
};

bool ListHolds(const TList& list, int32_t v) {
    for (int i = 0; i < list.Count(); ++i)
        if (list.IntAt(i) == v) return true;
    return false;
}

// The paragraphs first..last take the style. When their old style was changed, only what changed in it is applied,
// so that direct formatting the change does not touch stays; a style with a list keeps its list's indents.
void RestyleGroup(TDoc& doc, const TStyleList* oldList, int32_t first, int32_t last, int32_t styleIndex,
                  bool applyFormats, int32_t oldStyleIndex, bool oldStyleChanged) {
    TDocRangeRec range;
    SetDocRange(first, 0, last, doc.GetPar(last)->GetCharCount(), range);
    const TStyle* oldStyle = oldList ? oldList->StyleAt(oldStyleIndex) : nullptr;
    const TStyle* newStyle = doc.GetStyles().StyleAt(styleIndex);
    // Without both styles to compare, or when the old style was not changed, there is no
    // difference to work out, so the style is applied with null formats in place of a reduced set.
    if (!applyFormats || !oldStyleChanged || !oldStyle || !newStyle) {
        doc.ApplyStyle(nullptr, &range, styleIndex, applyFormats, nullptr, nullptr);
        return;
    }
    TCharFormatRec charChange, oldChar;
    TParFormatRec parChange, oldPar;
    newStyle->GetEffectiveFormats(&charChange, &parChange, efListIndents);
    oldStyle->GetEffectiveFormats(&oldChar, &oldPar, efListIndents);
    // Copied before equal properties are stripped, because the indents may be among those removed
    // and are needed again below.
    const TParFormatRec complete = parChange;
    // What the old and new style share drops out: if both are bold and only the size differs, only
    // the size stays defined and is applied.
    RemoveEqualCharProps(charChange, oldChar);
    RemoveEqualParProps(parChange, oldPar);
    if (oldStyle->HasList()) {
        if (doc.GetStateFlag(kListsToText)) {
            SetParPropUndefined(parChange, 0);
            SetParPropUndefined(parChange, 1);
        } else {
            // Put back even when equal in both styles, so the indents are applied along with
            // whatever else changed.
            parChange.FirstIndent = complete.FirstIndent;
            parChange.LeftIndent = complete.LeftIndent;
        }
    }
    doc.ApplyStyle(nullptr, &range, styleIndex, true, &charChange, &parChange);
}

// Every old style maps to a new index and a reapply mark; runs of paragraphs whose old styles map alike are
// re-styled together.
void RestyleParagraphs(TDoc& doc, const TFormatStyleListInfo& info) {
    // Relies on ExchangeStyleLists having run: the info now holds the list that was replaced, and
    // the document holds the new one.
    const TStyleList* oldList = info.NewStyles;  // exchanged already
    const TStyleList& newList = doc.GetStyles();
    const int oldCount = oldList ? oldList->Count() : 0;
    std::vector<TStyleMapping> map(static_cast<size_t>(oldCount));
    int shift = 0;
    for (int i = 0; i < oldCount; ++i) {
        if (!ListHolds(info.DeletedStyles, i)) {
            // Surviving styles move down by the deletions before them: with style 1 of 0..3
            // deleted, 0 stays 0, 2 becomes 1 and 3 becomes 2. This needs the new list to keep the
            // survivors in their old order.
            map[static_cast<size_t>(i)] = {i - shift, ListHolds(info.ChangedStyles, i)};
            continue;
        }
        ++shift;
        // A deleted style first looks for a style of the same display name in the new list;
        // failing that, it falls to the first collected base style that is not itself deleted.
        int32_t target = newList.IndexOfDisplayName(oldList->DisplayNameOf(i));
        if (target < 0) {
            TPooledList bases;
            CollectBaseStyles(*oldList, i, *bases);
            for (int k = 0; k < bases->Count() && target < 0; ++k)
                if (!ListHolds(info.DeletedStyles, bases->IntAt(k))) target = bases->IntAt(k);
            if (target >= 0) {
                // A base is found by its old index, so the deletions below it are subtracted: base
                // 5 with 1, 3 and 7 deleted becomes 3. A match by name is already a new index and
                // skips this.
                int before = 0;
                for (int k = 0; k < info.DeletedStyles.Count(); ++k) before += info.DeletedStyles.IntAt(k) < target;
                target -= before;
            }
        }
        // With neither a namesake nor a surviving base, style 0 is used. The mark is always set,
        // since the paragraphs move to another style's formats.
        map[static_cast<size_t>(i)] = {target < 0 ? 0 : target, true};
    }
    auto mapped = [&](int32_t style) -> TStyleMapping {
        // Indexes outside the old list give -1, which the loop below leaves untouched.
        return style >= 0 && style < oldCount ? map[static_cast<size_t>(style)] : TStyleMapping{-1, false};
    };
    // Each run is measured before it is re-styled and the next starts after it, so the indexes
    // read here are still old ones; a paragraph visited twice would be mapped twice.
    for (int32_t p = 0; p < doc.GetParCount();) {
        const int32_t oldStyle = doc.GetPar(p)->Format.StyleIndex;
        const TStyleMapping m = mapped(oldStyle);
        int32_t last = p;
        bool differs = doc.GetPar(p)->Format.StyleIndex != m.index;
        while (last + 1 < doc.GetParCount()) {
            const TStyleMapping next = mapped(doc.GetPar(last + 1)->Format.StyleIndex);
            if (next.index != m.index || next.reapply != m.reapply) break;
            ++last;
            differs = differs || doc.GetPar(last)->Format.StyleIndex != m.index;
        }
        // Keeping direct formatting turns the reapply off; such runs are then touched only if
        // their index moves.
        const bool applyFormats = m.reapply && !info.KeepDirectFormatting;
        if (m.index != -1 && (differs || applyFormats))
            RestyleGroup(doc, oldList, p, last, m.index, applyFormats, oldStyle,
                         ListHolds(info.ChangedStyles, oldStyle));
        p = last + 1;
    }
}

}  // namespace

// Frees whichever style list is not installed: the old one after a redo, the new one before it or
// after an undo.
TFormatStyleListInfo::~TFormatStyleListInfo() {
    delete NewStyles;
    if (NewListDefs) {
        NewListDefs->FreeObjects();
        delete NewListDefs;
    }
    if (AddedLists) {
        AddedLists->FreeObjects();
        delete AddedLists;
    }
}

TFormatStyleListOperation::TFormatStyleListOperation(TDoc* doc, TFormatStyleListInfo* info)
    : TSubOperation(doc), Info(info) {}

// Defined here because the header only forward-declares TOperation, and deleting Inner needs the
// complete type.
TFormatStyleListOperation::~TFormatStyleListOperation() = default;

// Its own inverse, so redo and undo both call it. The installed list is released first, otherwise
// reset would delete it.
void TFormatStyleListOperation::ExchangeStyleLists() {
    TStyleList* installed = Doc->Styles.release();
    Doc->Styles.reset(Info->NewStyles);
    Info->NewStyles = installed;
    Tell(&TDocWatcher::StylesChanged, *Doc);
}

// Runs in the inner operation: list definitions first, then the paragraphs.
void TFormatStyleListOperation::Restyle() {
    if (Info->NewListDefs) {
        for (int i = 0; i < Doc->AutoLists.Count() && i < Info->NewListDefs->Count(); ++i) {
            auto* list = static_cast<TAutoList*>(Doc->AutoLists[i]);
            auto* def = static_cast<TAutoList*>((*Info->NewListDefs)[i]);
            // Equal definitions leave no record; a differing one gets its own copy, so the info
            // keeps ownership of its list.
            if (SameAutoLists(*list, *def, 0)) continue;
            auto* record = new TFormatAutoListOperation(Doc);
            record->List = list;
            record->Copy = new TAutoList;
            record->Copy->Assign(*def);
            record->Execute();
        }
    }
    if (Info->DeletedStyles.Count() > 0 || Info->ChangedStyles.Count() > 0) RestyleParagraphs(*Doc, *Info);
    if (Info->UpdateFromSelection) {
        Doc->CurParFormat.StyleIndex = static_cast<int16_t>(Info->StyleToApply);
        Doc->UpdateStyleFromSelection(Info->StyleToApply);
    }
}

void TFormatStyleListOperation::Redo() {
    // Comes first because both the re-styling and the replay work on the new indexes.
    ExchangeStyleLists();
    if (Done) {
        if (Inner) Inner->Redo();
        return;
    }
    Inner = std::make_unique<TOperation>(Doc, onFormatDocumentStyles);
    try {
        // The scope ends with the try block, so the inner operation is closed again before the
        // handler undoes it.
        TOperationScope open(*Doc, Inner.get());
        Restyle();
    } catch (...) {
        // Left as before: what the inner operation did is taken back and the old list is installed again.
        try {
            // A second failure is swallowed so that the list still goes back and the first
            // exception reaches the caller. Done stays 0, so another Redo would re-style from the
            // start.
            Inner->Undo();
        } catch (...) {
        }
        Inner.reset();
        ExchangeStyleLists();
        throw;
    }
    Done = 1;
}

void TFormatStyleListOperation::Undo() {
    // The reverse of Redo: paragraphs return to their old indexes before the old list does. Done
    // stays 1, so the next Redo replays Inner.
    if (Inner) Inner->Undo();
    ExchangeStyleLists();
}
