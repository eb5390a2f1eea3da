// A document's undo history: the committed operations with the index of the newest one in effect, the positions
// the last save, safe copy and backup saw, the operations open while a command runs and the name the command
// asked for. The document owns it (TDoc::UndoState); it is made on first use, and only its own methods change it.
#pragma once
#include <cstdint>
#include <vector>

#include "document/Doc.h"
#include "foundation/runtime/Invariants.h"
#include "foundation/List.h"

class TOperation;
class TSubOperation;

// The positions in the list that something outside the list remembers.
enum TUndoMarker : uint8_t {
    umSaved,     // the last save (or the start, for a document never changed)
    umSafeCopy,  // the last safe copy
    umBackup,    // the last backup
};
constexpr int kUndoMarkerCount = 3;
constexpr uint8_t kNoNameOverride = 255;

class TUndoHistory final : public TObject {
public:
    explicit TUndoHistory(TDoc& doc) : doc_(doc) {}
    ~TUndoHistory() override;  // frees the operations
    TUndoHistory(const TUndoHistory&) = delete;
    TUndoHistory& operator=(const TUndoHistory&) = delete;

    // ---- the committed operations, oldest first
    int32_t Count() const { return list_.Count(); }
    int32_t Index() const { return index_; }  // the newest operation in effect; -1 none
    bool CanUndo() const { return index_ >= 0; }
    bool CanRedo() const { return index_ + 1 < list_.Count(); }
    TOperation* At(int32_t i) const {
        return i >= 0 && i < list_.Count() ? static_cast<TOperation*>(list_[i]) : nullptr;
    }
    TOperation* Newest() const { return At(index_); }  // what an undo takes back first
    TOperation* Next() const { return At(index_ + 1); }  // what a redo applies first
    TOperation* Last() const { return At(list_.Count() - 1); }
    uint32_t LastSequence() const;
    uint32_t NextSequence() const;

    // ---- changing the list (UndoHistory.cpp; the runs in UndoStack.cpp)
    // Appends a performed operation after the newest in effect, dropping what could be redone; an empty one is freed.
    void Commit(TOperation* operation);
    void Undo(bool process);
    void Redo();
    void UndoAll();
    void RedoAll();
    // Frees the operations up to the newest in effect; those still redoable stay.
    void Clear();
    void DiscardRedo();
    // What was recorded no longer matches the document: every operation goes and the document counts as changed.
    void DropAfterFailure();

    // ---- the markers: the index each one saw, kUndefined when that position is gone
    void SetMarker(TUndoMarker marker) { markers_[marker] = index_; }
    void ForgetMarker(TUndoMarker marker) { markers_[marker] = kUndefined; }
    bool AtMarker(TUndoMarker marker) const { return markers_[marker] == index_; }
    int32_t Marker(TUndoMarker marker) const { return markers_[marker]; }

    // ---- the open operations, innermost last; nil opens an unrecorded level, whose records are freed once
    //      performed
    void Begin(TOperation* operation);
    void End();  // closes the innermost; does not commit
    // Appends a performed record to the innermost open operation, or frees it when there is none.
    void Record(TSubOperation* record);
    TOperation* CurrentOperation() const { return current_; }  // nil for none or an unrecorded level
    int32_t OpenCount() const { return open_.Count(); }
    bool InUnrecordedLevel() const { return open_.Count() > 0 && open_.Last() == nullptr; }

    // ---- the name the running command gives its operation instead of its own (kNoNameOverride: none)
    uint8_t NameOverride() const { return nameOverride_; }
    void SetNameOverride(uint8_t nameIndex) { nameOverride_ = nameIndex; }

    const char* BrokenInvariant() const;  // foundation/runtime/Invariants.h

private:
    friend struct TInvariantProbe<TUndoHistory>;
    // One operation of a run undone (or redone) and the index moved; on a throw the run's completed operations
    // are taken back first (UndoStack.cpp).
    TOperation* StepRun(std::vector<TOperation*>& completed, bool undo);
    void TakeBackCompleted(const std::vector<TOperation*>& completed, bool undo, bool broken);
    void EndRun();
    void CheckInvariant() const;  // asserts BrokenInvariant() in builds with assertions

    TDoc& doc_;
    TList list_;          // of TOperation, owned
    int32_t index_ = -1;  /// invariant: -1 <= index_ < list_.Count()
    // invariant: each kUndefined or -1 <= marker < list_.Count()
    int32_t markers_[kUndoMarkerCount] = {-1, kUndefined, kUndefined};
    TList open_;                    // of TOperation or nil, not owned
    TOperation* current_ = nullptr; /// invariant: the last of open_, nil when open_ is empty
    uint8_t nameOverride_ = kNoNameOverride;
};

// Makes the document's history on its first use.
TUndoHistory& MakeUndoHistory(const TDoc& doc);

inline TUndoHistory& TDoc::UndoHistory() {
    return UndoState ? static_cast<TUndoHistory&>(*UndoState) : MakeUndoHistory(*this);
}

inline const TUndoHistory& TDoc::UndoHistory() const {
    return UndoState ? static_cast<const TUndoHistory&>(*UndoState) : MakeUndoHistory(*this);
}
