// Undo and redo runs over the history: the merging of typing and key-deletion steps, linked operations, and the
// recovery that keeps a failing undo or redo from leaving the document half changed.
#include <cstdlib>
#include <vector>

#include "document/Doc.h"
#include "editing/undo/Operation.h"
#include "editing/undo/UndoFlags.h"
#include "editing/undo/UndoHistory.h"
#include "editing/undo/UndoServices.h"
#include "foundation/settings/Options.h"

namespace {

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

}  // namespace

// An operation of this call failed and took its own records back (or broke). The operations this call already
// completed are applied again the other way, so the call leaves the document as it found it.
void TUndoHistory::TakeBackCompleted(const std::vector<TOperation*>& completed, bool undo, bool broken) {
    if (!broken) {
        try {
            for (auto it = completed.rbegin(); it != completed.rend(); ++it) {
                if (undo) {
                    (*it)->Redo();
                    ++index_;
                } else {
                    (*it)->Undo();
                    --index_;
                }
            }
            return;
        } catch (...) {
        }
    }
    DropAfterFailure();
}

TOperation* TUndoHistory::StepRun(std::vector<TOperation*>& completed, bool undo) {
    TOperation* op = undo ? Newest() : Next();
    doc_.SetStateFlag(ufKeepSelectedShapes, false);
    try {
        if (undo)
            op->Undo();
        else
            op->Redo();
    } catch (...) {
        TakeBackCompleted(completed, undo, op->Broken);
        throw;
    }
    completed.push_back(op);
    index_ += undo ? -1 : 1;
    CheckInvariant();
    return op;
}

// The markers' consequences once a run has ended.
void TUndoHistory::EndRun() {
    doc_.SetStateFlag(ufNoSafeCopy, !AtMarker(umSafeCopy));
    doc_.SetStateFlag(ufUndoListChanged, false);
}

void TUndoHistory::Undo(bool process) {
    TDocChangeScope change(doc_);
    TOperation* last = nullptr;
    int undone = 0;
    {
        TUndoRunScope run(doc_, true);
        int spaces = 0;
        std::vector<TOperation*> completed;
        while (CanUndo()) {
            TOperation* op = StepRun(completed, true);
            ++undone;
            last = op;
            if (op->Flags & ofTypedSpace) ++spaces;
            const TOperation* prev = Newest();
            if (!prev) break;
            if (MergesOnUndo(*prev, *op, undone, spaces)) continue;
            if (!(op->Flags & ofLinked)) break;
        }
        if (undone == 1 && (last->Flags & (ofTypedChar | ofTypedSpace))) doc_.SetStateFlag(ufTypingScroll, true);
        ProcessAfterRun(doc_, last, process);
    }
    if (process) {
        doc_.SetModified(!AtMarker(umSaved));
        if (!doc_.GetStateFlag(ufLinkedUndo)) UpdateUINow();
    }
    EndRun();
    RestartSpellCheck(doc_);
}

void TUndoHistory::Redo() {
    TDocChangeScope change(doc_);
    TOperation* last = nullptr;
    {
        TUndoRunScope run(doc_, false);
        int redone = 0, spaces = 0;
        std::vector<TOperation*> completed;
        while (CanRedo()) {
            TOperation* op = StepRun(completed, false);
            ++redone;
            last = op;
            if (op->Flags & ofTypedSpace) ++spaces;
            const TOperation* next = Next();
            if (!next) break;
            if (MergesOnRedo(*op, *next, redone, spaces)) continue;
            if (!(next->Flags & ofLinked)) break;
        }
        if (redone == 1 && (last->Flags & (ofTypedChar | ofTypedSpace))) doc_.SetStateFlag(ufTypingScroll, true);
        ProcessAfterRun(doc_, last, true);
    }
    doc_.SetModified(!AtMarker(umSaved));
    EndRun();
    if (!doc_.GetStateFlag(ufLinkedUndo)) UpdateUINow();
    RestartSpellCheck(doc_);
}

void TUndoHistory::UndoAll() {
    TDocChangeScope change(doc_);
    TOperation* last = nullptr;
    {
        TUndoRunScope run(doc_, true);
        std::vector<TOperation*> completed;
        while (CanUndo()) last = StepRun(completed, true);
        ProcessAfterRun(doc_, last, true);
    }
    doc_.SetModified(!AtMarker(umSaved));
    EndRun();
    UpdateUINow();
    RestartSpellCheck(doc_);
}

void TUndoHistory::RedoAll() {
    TDocChangeScope change(doc_);
    TOperation* last = nullptr;
    {
        TUndoRunScope run(doc_, false);
        std::vector<TOperation*> completed;
        while (CanRedo()) last = StepRun(completed, false);
        ProcessAfterRun(doc_, last, true);
    }
    doc_.SetModified(!AtMarker(umSaved));
    EndRun();
    UpdateUINow();
    RestartSpellCheck(doc_);
}
