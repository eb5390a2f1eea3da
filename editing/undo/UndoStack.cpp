// The document's undo list: the open-operation stack records find their operation through, commit with the
// three saved-position markers, undo and redo with the merging of typing and key-deletion steps, and the
// recovery that keeps a failing undo or redo from leaving the document half changed.
#include <cstdlib>
#include <vector>

#include "document/Doc.h"
#include "editing/undo/Operation.h"
#include "editing/undo/UndoFlags.h"
#include "editing/undo/UndoRecord.h"
#include "editing/undo/UndoServices.h"
#include "foundation/Options.h"

namespace {

TOperation* OperationAt(const TDoc& doc, int i) {
    return static_cast<TOperation*>(doc.UndoList[i]);
}

// Consecutive typing or deletion steps at neighbouring positions of one paragraph.
bool CaretsAdjacent(const TOperation& a, const TOperation& b) {
    return a.CaretAfter.ParIndex == b.CaretAfter.ParIndex &&
           std::abs(a.CaretAfter.CharIndex - b.CaretAfter.CharIndex) <= 1;
}

// prev is the operation now current, op the one just undone. A space undone first takes the word before it
// along; a word takes the space before it; a space does not join the word before it otherwise.
bool MergesOnUndo(const TOperation& prev, const TOperation& op, int undone, int spaces) {
    if (!Options().groupUndo || prev.Group != op.Group) return false;
    const bool prevChar = prev.Flags & ofTypedChar, prevSpace = prev.Flags & ofTypedSpace;
    const bool opChar = op.Flags & ofTypedChar, opSpace = op.Flags & ofTypedSpace;
    const bool rule = (prevChar && opChar) || (prevChar && opSpace && undone == 1 && spaces == 1) ||
                      (prevSpace && opChar && spaces == 0);
    return rule && CaretsAdjacent(prev, op);
}

// op was just redone, next is the operation after it: a word takes the space after it along.
bool MergesOnRedo(const TOperation& op, const TOperation& next, int redone, int spaces) {
    if (!Options().groupUndo || op.Group != next.Group) return false;
    const bool opChar = op.Flags & ofTypedChar, opSpace = op.Flags & ofTypedSpace;
    const bool nextChar = next.Flags & ofTypedChar, nextSpace = next.Flags & ofTypedSpace;
    const bool rule = (opChar && nextChar) || (opChar && nextSpace && spaces == 0) ||
                      (opSpace && nextChar && redone == 1 && spaces == 1);
    return rule && CaretsAdjacent(next, op);
}

// Flags 42 (undo only) and 43 while undoing or redoing; 42, 43 and 40 are cleared on every way out.
class TUndoRunScope {
public:
    TUndoRunScope(TDoc& doc, bool undo) : doc_(doc) {
        if (undo) doc.SetStateFlag(ufUndoing, true);
        doc.SetStateFlag(ufUndoOrRedo, true);
    }
    ~TUndoRunScope() {
        doc_.SetStateFlag(ufUndoing, false);
        doc_.SetStateFlag(ufUndoOrRedo, false);
        doc_.SetStateFlag(ufTypingScroll, false);
    }
    TUndoRunScope(const TUndoRunScope&) = delete;
    TUndoRunScope& operator=(const TUndoRunScope&) = delete;

private:
    TDoc& doc_;
};

// After a failed take-back nothing recorded matches the document: every operation goes, the document counts as
// changed and its layout is rebuilt from scratch.
void DropUndoList(TDoc& doc) {
    doc.UndoList.FreeObjects();
    doc.UndoIndex = -1;
    doc.SavedMarker = doc.SafeCopyMarker = doc.BackupMarker = kUndefined;
    doc.SetModified(true);
    doc.SetStateFlag(ufNoSafeCopy, true);
    doc.InvalidateAllPars();
    doc.GetPostActions().FirstDirtyPage = 0;
    RequestUIRefresh();
}

// An operation of this call failed and took its own records back (or broke). The operations this call already
// completed are applied again the other way, so the call leaves the document as it found it.
void TakeBackCompleted(TDoc& doc, const std::vector<TOperation*>& completed, bool undo, bool broken) {
    if (!broken) {
        try {
            for (auto it = completed.rbegin(); it != completed.rend(); ++it) {
                if (undo) {
                    (*it)->Redo();
                    ++doc.UndoIndex;
                } else {
                    (*it)->Undo();
                    --doc.UndoIndex;
                }
            }
            return;
        } catch (...) {
        }
    }
    DropUndoList(doc);
}

void ProcessAfterRun(TDoc& doc, const TOperation* last, bool process) {
    const bool keepCaret = last && !(last->Flags & ofBringCaret);
    if (keepCaret) doc.PushStateFlagOn(ufNoCaretScroll);
    try {
        if (process && Answers<TUndoServices>().processPostActions) Answers<TUndoServices>().processPostActions(doc);
    } catch (...) {
        if (keepCaret) doc.PopStateFlag();
        throw;
    }
    if (keepCaret) doc.PopStateFlag();
}

// One operation of a run undone (or redone) and the index moved; on a throw the run's earlier operations are
// taken back first, so the document is never left half undone.
TOperation* StepRun(TDoc& doc, std::vector<TOperation*>& completed, bool undo) {
    TOperation* op = OperationAt(doc, undo ? doc.UndoIndex : doc.UndoIndex + 1);
    doc.SetStateFlag(ufKeepSelectedShapes, false);
    try {
        if (undo)
            op->Undo();
        else
            op->Redo();
    } catch (...) {
        TakeBackCompleted(doc, completed, undo, op->Broken);
        throw;
    }
    completed.push_back(op);
    doc.UndoIndex += undo ? -1 : 1;
    return op;
}

// The markers' consequences once a run has ended.
void EndRun(TDoc& doc) {
    doc.SetStateFlag(ufNoSafeCopy, doc.UndoIndex != doc.SafeCopyMarker);
    doc.SetStateFlag(ufUndoListChanged, false);
}

}  // namespace

void TDoc::BeginOperation(TOperation* operation) {
    OpenOperations.Add(operation);
    CurrentOperation = operation;
}

void TDoc::AddSubOperation(TSubOperation* record) {
    if (CurrentOperation) {
        CurrentOperation->Add(record);
    } else {
        delete record;
    }
}

void TDoc::EndOperation() {
    if (OpenOperations.Count() > 0) OpenOperations.DeleteLast();
    CurrentOperation = OpenOperations.Count() > 0 ? static_cast<TOperation*>(OpenOperations.Last()) : nullptr;
}

// Markers past the current index name positions the commit is about to drop.
void TDoc::CommitOperation(TOperation* operation) {
    if (operation->Count() == 0) {
        delete operation;
        return;
    }
    SetModified(true);
    operation->SelectionAfter->Assign(*Selection);
    operation->CaretAfter = CaretPos;
    if (!GetStateFlag(ufNoCaretScroll)) operation->Flags |= ofBringCaret;
    for (int32_t* marker : {&SavedMarker, &SafeCopyMarker, &BackupMarker})
        if (*marker != kUndefined && *marker > UndoIndex) *marker = kUndefined;
    ++UndoIndex;
    UndoList.DeleteRangeAndFree(UndoIndex, UndoList.Count() - UndoIndex);
    UndoList.Add(operation);
    SetStateFlag(ufNoSafeCopy, true);
    SetStateFlag(ufUndoListChanged, false);
    RequestUIRefresh();
}

uint32_t TDoc::GetLastOperationSeq() const {
    return UndoList.Count() > 0 ? static_cast<TOperation*>(UndoList.Last())->Sequence : 0;
}

uint32_t TDoc::GetNextOperationSeq() const {
    return UndoIndex + 1 < UndoList.Count() ? OperationAt(*this, UndoIndex + 1)->Sequence : 0;
}

void TDoc::Undo(bool process) {
    TDocChangeScope change(*this);
    TOperation* last = nullptr;
    int undone = 0;
    {
        TUndoRunScope run(*this, true);
        int spaces = 0;
        std::vector<TOperation*> completed;
        while (UndoIndex >= 0) {
            TOperation* op = StepRun(*this, completed, true);
            ++undone;
            last = op;
            if (op->Flags & ofTypedSpace) ++spaces;
            const TOperation* prev = UndoIndex >= 0 ? OperationAt(*this, UndoIndex) : nullptr;
            if (!prev) break;
            if (MergesOnUndo(*prev, *op, undone, spaces)) continue;
            if (!(op->Flags & ofLinked)) break;
        }
        if (undone == 1 && (last->Flags & (ofTypedChar | ofTypedSpace))) SetStateFlag(ufTypingScroll, true);
        ProcessAfterRun(*this, last, process);
    }
    if (process) {
        SetModified(UndoIndex != SavedMarker);
        if (!GetStateFlag(ufLinkedUndo)) UpdateUINow();
    }
    EndRun(*this);
    RestartSpellCheck(*this);
}

void TDoc::Redo() {
    TDocChangeScope change(*this);
    TOperation* last = nullptr;
    {
        TUndoRunScope run(*this, false);
        int redone = 0, spaces = 0;
        std::vector<TOperation*> completed;
        while (UndoIndex + 1 < UndoList.Count()) {
            TOperation* op = StepRun(*this, completed, false);
            ++redone;
            last = op;
            if (op->Flags & ofTypedSpace) ++spaces;
            const TOperation* next = UndoIndex + 1 < UndoList.Count() ? OperationAt(*this, UndoIndex + 1) : nullptr;
            if (!next) break;
            if (MergesOnRedo(*op, *next, redone, spaces)) continue;
            if (!(next->Flags & ofLinked)) break;
        }
        if (redone == 1 && (last->Flags & (ofTypedChar | ofTypedSpace))) SetStateFlag(ufTypingScroll, true);
        ProcessAfterRun(*this, last, true);
    }
    SetModified(UndoIndex != SavedMarker);
    EndRun(*this);
    if (!GetStateFlag(ufLinkedUndo)) UpdateUINow();
    RestartSpellCheck(*this);
}

void TDoc::UndoAll() {
    TDocChangeScope change(*this);
    TOperation* last = nullptr;
    {
        TUndoRunScope run(*this, true);
        std::vector<TOperation*> completed;
        while (UndoIndex >= 0) last = StepRun(*this, completed, true);
        ProcessAfterRun(*this, last, true);
    }
    SetModified(UndoIndex != SavedMarker);
    EndRun(*this);
    UpdateUINow();
    RestartSpellCheck(*this);
}

void TDoc::RedoAll() {
    TDocChangeScope change(*this);
    TOperation* last = nullptr;
    {
        TUndoRunScope run(*this, false);
        std::vector<TOperation*> completed;
        while (UndoIndex + 1 < UndoList.Count()) last = StepRun(*this, completed, false);
        ProcessAfterRun(*this, last, true);
    }
    SetModified(UndoIndex != SavedMarker);
    EndRun(*this);
    UpdateUINow();
    RestartSpellCheck(*this);
}

// The operations still redoable stay; markers that point into them are re-based on the shortened list.
void TDoc::ClearUndo() {
    const int32_t current = UndoIndex;
    UndoList.DeleteRangeAndFree(0, current + 1);
    for (int32_t* marker : {&SavedMarker, &SafeCopyMarker, &BackupMarker})
        if (*marker != kUndefined) *marker = *marker > current ? *marker - current - 1 : kUndefined;
    UndoIndex = -1;
    RequestUIRefresh();
}

void TDoc::DiscardRedo() {
    for (int32_t* marker : {&SavedMarker, &SafeCopyMarker, &BackupMarker})
        if (*marker != kUndefined && *marker > UndoIndex) *marker = kUndefined;
    UndoList.DeleteRangeAndFree(UndoIndex + 1, UndoList.Count() - UndoIndex - 1);
    RequestUIRefresh();
}

TPostActions& TDoc::GetPostActions() {
    if (OpenOperations.Count() > 0 && OpenOperations.Last() == nullptr) return *PostActions[1];
    return *PostActions[0];
}
