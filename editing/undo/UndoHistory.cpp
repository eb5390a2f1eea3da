// The undo history's list, markers and open operations: commit, clear, discard and drop, the invariant, and the
// document's own undo methods, which forward here.
#include "editing/undo/UndoHistory.h"

#include <cassert>
#include <memory>

#include "document/Doc.h"
#include "editing/undo/Operation.h"
#include "editing/undo/UndoFlags.h"
#include "editing/undo/UndoRecord.h"
#include "editing/undo/UndoServices.h"

TUndoHistory::~TUndoHistory() {
    list_.FreeObjects();
}

// Made on demand rather than by the document, which cannot name editing; a const document makes it too, as a
// fresh history answers every question as an empty one.
TUndoHistory& MakeUndoHistory(const TDoc& doc) {
    auto history = std::make_unique<TUndoHistory>(const_cast<TDoc&>(doc));
    TUndoHistory& made = *history;
    doc.UndoState = std::move(history);
    return made;
}

uint32_t TUndoHistory::LastSequence() const {
    const TOperation* last = Last();
    return last ? last->Sequence : 0;
}

uint32_t TUndoHistory::NextSequence() const {
    const TOperation* next = Next();
    return next ? next->Sequence : 0;
}

void TUndoHistory::Begin(TOperation* operation) {
    open_.Add(operation);
    current_ = operation;
}

void TUndoHistory::End() {
    if (open_.Count() > 0) open_.DeleteLast();
    current_ = open_.Count() > 0 ? static_cast<TOperation*>(open_.Last()) : nullptr;
}

void TUndoHistory::Record(TSubOperation* record) {
    if (current_) {
        current_->Add(record);
    } else {
        delete record;
    }
}

// Markers past the current index name positions the commit is about to drop.
void TUndoHistory::Commit(TOperation* operation) {
    if (operation->Count() == 0) {
        delete operation;
        return;
    }
    doc_.SetModified(true);
    operation->SelectionAfter->Assign(*doc_.Selection);
    operation->CaretAfter = doc_.CaretPos;
    if (!doc_.GetStateFlag(ufNoCaretScroll)) operation->Flags |= ofBringCaret;
    for (int32_t& marker : markers_)
        if (marker != kUndefined && marker > index_) marker = kUndefined;
    ++index_;
    list_.DeleteRangeAndFree(index_, list_.Count() - index_);
    list_.Add(operation);
    doc_.SetStateFlag(ufNoSafeCopy, true);
    doc_.SetStateFlag(ufUndoListChanged, false);
    CheckInvariant();
    RequestUIRefresh();
}

// The operations still redoable stay; markers that point into them are re-based on the shortened list.
void TUndoHistory::Clear() {
    const int32_t current = index_;
    list_.DeleteRangeAndFree(0, current + 1);
    for (int32_t& marker : markers_)
        if (marker != kUndefined) marker = marker > current ? marker - current - 1 : kUndefined;
    index_ = -1;
    CheckInvariant();
    RequestUIRefresh();
}

void TUndoHistory::DiscardRedo() {
    for (int32_t& marker : markers_)
        if (marker != kUndefined && marker > index_) marker = kUndefined;
    list_.DeleteRangeAndFree(index_ + 1, list_.Count() - index_ - 1);
    CheckInvariant();
    RequestUIRefresh();
}

// A failed take-back (of a command's own records, or of an undo or redo run): nothing recorded matches the
// document, so every operation goes, the document counts as changed and its layout is rebuilt from scratch.
void TUndoHistory::DropAfterFailure() {
    list_.FreeObjects();
    index_ = -1;
    for (int32_t& marker : markers_) marker = kUndefined;
    doc_.SetModified(true);
    doc_.SetStateFlag(ufNoSafeCopy, true);
    doc_.InvalidateAllPars();
    doc_.GetPostActions().FirstDirtyPage = 0;
    RequestUIRefresh();
}

void TUndoHistory::CheckInvariant() const {
    assert(!BrokenInvariant());
}

const char* TUndoHistory::BrokenInvariant() const {
    if (index_ < -1 || index_ >= list_.Count()) return "TUndoHistory: -1 <= index < count";
    for (int32_t marker : markers_)
        if (marker != kUndefined && (marker < -1 || marker >= list_.Count()))
            return "TUndoHistory: each marker undefined or -1 <= marker < count";
    if (current_ != (open_.Count() > 0 ? open_.Last() : nullptr))
        return "TUndoHistory: the current operation is the innermost open one";
    return nullptr;
}

// ---- the document's undo methods

void TDoc::BeginOperation(TOperation* operation) {
    UndoHistory().Begin(operation);
}

void TDoc::AddSubOperation(TSubOperation* record) {
    UndoHistory().Record(record);
}

void TDoc::EndOperation() {
    UndoHistory().End();
}

void TDoc::CommitOperation(TOperation* operation) {
    UndoHistory().Commit(operation);
}

uint32_t TDoc::GetLastOperationSeq() const {
    return UndoHistory().LastSequence();
}

uint32_t TDoc::GetNextOperationSeq() const {
    return UndoHistory().NextSequence();
}

void TDoc::Undo(bool process) {
    UndoHistory().Undo(process);
}

void TDoc::Redo() {
    UndoHistory().Redo();
}

void TDoc::UndoAll() {
    UndoHistory().UndoAll();
}

void TDoc::RedoAll() {
    UndoHistory().RedoAll();
}

void TDoc::ClearUndo() {
    UndoHistory().Clear();
}

void TDoc::DiscardRedo() {
    UndoHistory().DiscardRedo();
}

// Inside an unrecorded level the end-of-command work is kept apart from that of the command around it.
TPostActions& TDoc::GetPostActions() {
    return *PostActions[UndoHistory().InUnrecordedLevel() ? 1 : 0];
}
