// The operation: its records applied back and forth, with progress for long ones, field texts of the story
// edited in place restored, and a failing record taken back so that no operation is left half applied.
#include "editing/undo/Operation.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/paragraphs/Par.h"
#include "editing/DispatchServices.h"
#include "editing/OperationNames.h"
#include "editing/undo/OperationScope.h"
#include "editing/undo/UndoFlags.h"
#include "editing/undo/UndoHistory.h"
#include "editing/undo/UndoRecord.h"
#include "editing/undo/UndoServices.h"
#include "foundation/interaction/Progress.h"

namespace {

uint32_t gSequence = 0;

// Field types whose results are recomputed (Part of the fields' own half; kept here until it exists).
constexpr uint8_t kUpdatableTypes[] = {10, 15, 16, 17, 18, 19, 20, 21, 22, 23, 26, 27, 28, 29, 31, 32, 33, 37,
                                       65, 66, 69, 72};

bool IsUpdatableType(uint8_t type) {
    for (uint8_t t : kUpdatableTypes)
        if (t == type) return true;
    return false;
}

TField* EditedField(TDoc& doc) {
    if (Answers<TUndoServices>().editedField) return Answers<TUndoServices>().editedField(doc);
    return doc.EditedHeaderFooter;
}

}  // namespace

uint32_t LastOperationSequence() {
    return gSequence;
}

TOperation::TOperation(TDoc* doc, uint8_t nameIndex)
    : Sequence(++gSequence),
      NameIndex(nameIndex),
      Doc(doc),
      SelectionBefore(CloneFragment(*doc->Selection)),
      SelectionAfter(AcquireFragment()),
      CaretBefore(doc->CaretPos) {
    if (TField* field = EditedField(*doc)) {
        FieldBefore = field;
        TextsBefore = std::make_unique<TWideStringList>();
        CollectFieldTexts(*TextsBefore);
    }
}

TOperation::~TOperation() {
    Unlink();
    ReleaseFragment(SelectionBefore);
    ReleaseFragment(SelectionAfter);
    for (int i = Count() - 1; i >= 0; --i) delete Record(i);
    Clear();
}

void TOperation::Unlink() {
    if (Linked && Linked->Linked == this) Linked->Linked = nullptr;
    Linked = nullptr;
}

bool TOperation::IsNavigationOnly() const {
    return NameIndex == onLockSelection || NameIndex == onFastNavigation;
}

// A field's text runs from its start mark to its end mark (to the paragraph's end when the end mark stands in a
// later paragraph); fields are found by their start marks in the edited story, normalised first.
void TOperation::CollectFieldTexts(TWideStringList& list) {
    struct TMark {
        bool start;
        THandle handle;
        int32_t charPos;
    };
    TDocRangeRec story{};
    Doc->GetEditedHeaderFooterRange(story);
    const int32_t last = std::min(story.EndPos.ParIndex, Doc->GetParCount() - 1);
    for (int32_t p = std::max(story.StartPos.ParIndex, 0); p <= last; ++p) {
        TPar* par = Doc->GetPar(p);
        par->NormalizeContent();
        std::vector<TMark> marks;
        const uint8_t* s = par->Content.Data();
        const int32_t n = par->Content.Length();
        int32_t chars = 0;
        for (int32_t off = 0; off < n;) {
            if (s[off] != 0) {
                const int32_t run = TextRunLength(s + off, n - off);
                chars += run;
                off += run;
                continue;
            }
            const uint8_t kind = s[off + 1];
            if (IsFieldMarkKind(kind))
                marks.push_back({kind == ckFieldStart, static_cast<THandle>(RecordValue(s + off)), chars});
            else if (IsCharacterKind(kind))
                ++chars;
            off += kRecordSize;
        }
        for (size_t i = 0; i < marks.size(); ++i) {
            if (!marks[i].start) continue;
            auto* field = ObjectOf<TField>(marks[i].handle);
            if (!field || field->Kind != fkField || !IsUpdatableType(field->Type)) continue;
            int32_t end = par->GetCharCount();
            for (size_t k = i + 1; k < marks.size(); ++k)
                if (!marks[k].start && marks[k].handle == marks[i].handle) {
                    end = marks[k].charPos;
                    break;
                }
            TDocRangeRec range{};
            SetDocRange(p, marks[i].charPos, p, end, range);
            std::wstring text;
            Doc->GetRangeTextInParW(range, 0, text);
            list.AddObject(text, field);
        }
    }
}

// The re-computation is not recorded: the field results follow the text the records put back.
namespace {
const TWideStringList* gTextsBeingRestored = nullptr;
}  // namespace

const TWideStringList* FieldTextsBeingRestored() {
    return gTextsBeingRestored;
}

void TOperation::RestoreFieldTexts(const TWideStringList* list, TField* field) {
    if (!list) return;
    struct TRestoring {
        explicit TRestoring(const TWideStringList* l) : saved(gTextsBeingRestored) { gTextsBeingRestored = l; }
        ~TRestoring() { gTextsBeingRestored = saved; }
        const TWideStringList* saved;
    } restoring(list);
    struct TFlagged {
        explicit TFlagged(TDoc& d) : doc(d) { doc.SetStateFlag(ufRestoringFieldTexts, true); }
        ~TFlagged() { doc.SetStateFlag(ufRestoringFieldTexts, false); }
        TDoc& doc;
    } flagged(*Doc);
    TOperationScope unrecorded(*Doc, nullptr);
    if (Answers<TUndoServices>().updateFieldsOf) Answers<TUndoServices>().updateFieldsOf(*Doc, field);
}

void TOperation::SaveFieldTextsAfter() {
    if (TField* field = EditedField(*Doc)) {
        FieldAfter = field;
        TextsAfter = std::make_unique<TWideStringList>();
        CollectFieldTexts(*TextsAfter);
    }
}

// Records are applied one by one; when one fails, those applied so far are applied back in the opposite order
// (a failing record itself has changed nothing). When that fails too the operation is marked broken for the
// undo stack, which then drops the undo list.
void TOperation::Apply(bool undo) {
    const TDocPosRec caret = Doc->CaretPos;
    if (undo) {
        RestoreFieldTexts(TextsAfter.get(), FieldAfter);
    } else {
        RestoreFieldTexts(TextsBefore.get(), FieldBefore);
    }
    Doc->CaretPos = caret;

    const bool show = ShowsProgress() &&
                      !(Answers<TUndoServices>().progressSuppressed && Answers<TUndoServices>().progressSuppressed());
    char message[160];
    std::snprintf(message, sizeof message, undo ? "Undoing %s ..." : "Redoing %s ...", OperationName(NameIndex));
    TProgressScope progress(Count(), message, show);
    const int n = Count();
    int done = 0;
    try {
        for (; done < n; ++done) {
            TSubOperation* record = Record(undo ? n - 1 - done : done);
            Doc->GetPostActions().ScrollPointX = kNoScrollPoint;
            if (undo) {
                record->Undo();
            } else {
                record->Redo();
            }
            if (show) progress.Position(done + 1);
        }
    } catch (...) {
        try {
            for (int k = done - 1; k >= 0; --k) {
                TSubOperation* record = Record(undo ? n - 1 - k : k);
                if (undo) {
                    record->Redo();
                } else {
                    record->Undo();
                }
            }
        } catch (...) {
            Broken = true;
        }
        throw;
    }
}

// The partner document failed (and took its own part back): this operation's records, all applied, are
// applied back too.
void TOperation::TakeBack(bool undone) {
    try {
        const int n = Count();
        for (int k = 0; k < n; ++k) {
            if (undone) {
                Record(k)->Redo();
            } else {
                Record(n - 1 - k)->Undo();
            }
        }
    } catch (...) {
        Broken = true;
    }
}

void TOperation::Undo() {
    Apply(true);
    TPostActions& post = Doc->GetPostActions();
    post.Selection->Assign(*SelectionBefore);
    post.CaretPos = CaretBefore;
    if (Linked && !Doc->GetStateFlag(ufLinkedUndo)) {
        TDoc* other = Linked->Doc;
        if (other->UndoHistory().Newest() == Linked) {
            other->SetStateFlag(ufLinkedUndo, true);
            try {
                other->Undo(true);
            } catch (...) {
                other->SetStateFlag(ufLinkedUndo, false);
                TakeBack(true);
                throw;
            }
            other->SetStateFlag(ufLinkedUndo, false);
            ActivateDoc(DocAfterUndo);
        }
    }
}

void TOperation::Redo() {
    Apply(false);
    TPostActions& post = Doc->GetPostActions();
    post.Selection->Assign(*SelectionAfter);
    post.CaretPos = CaretAfter;
    if (Linked && !Doc->GetStateFlag(ufLinkedUndo)) {
        TDoc* other = Linked->Doc;
        if (other->UndoHistory().Next() == Linked) {
            other->SetStateFlag(ufLinkedUndo, true);
            try {
                other->Redo();
            } catch (...) {
                other->SetStateFlag(ufLinkedUndo, false);
                TakeBack(false);
                throw;
            }
            other->SetStateFlag(ufLinkedUndo, false);
            ActivateDoc(DocAfterRedo);
        }
    }
}
