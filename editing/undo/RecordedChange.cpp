/*
 * Runs the body while an operation is open on the document, then chooses between taking back,
 * discarding and committing by the body's result and by whether anything was recorded. The
 * document change closes before the operation scope, and both close before that choice. With
 * keepCaret, caret and selection are copied beforehand and restored ahead of the post actions,
 * which run before the commit.
 */
#include "editing/undo/RecordedChange.h"

#include <memory>
#include <optional>

#include "document/Doc.h"
#include "document/DocPos.h"
#include "editing/DispatchFlags.h"
#include "editing/undo/Operation.h"
#include "editing/undo/OperationScope.h"
#include "editing/undo/UndoHistory.h"

namespace {

// When even the take-back fails, nothing recorded matches the document any more, so the history goes.
void TakeBack(TDoc& doc, TOperation& operation) {
    try {
        operation.Undo();
    } catch (...) {
        doc.UndoHistory().DropAfterFailure();
    }
}

}  // namespace

bool RunRecordedChange(TDoc& doc, const TRecordedChange& how, TRecordedChangeBody body, void* context) {
    auto operation = std::make_unique<TOperation>(&doc, how.nameIndex);
    TPooledFragment selection;
    const TDocPosRec caret = doc.CaretPos;
    if (how.keepCaret && doc.Selection) selection->Assign(*doc.Selection);
    bool kept = false;
    try {
        TOperationScope open(doc, operation.get());
        std::optional<TDocChangeScope> change;
        if (how.changeScope) change.emplace(doc);
        kept = body(context);
    } catch (...) {
        // TakeBack swallows a failure of its own, so the rethrow passes on the body's exception.
        TakeBack(doc, *operation);
        throw;
    }
    if (!kept) {
        if (operation->Count() > 0) TakeBack(doc, *operation);
        return false;
    }
    // An empty operation is destroyed here, so the history gets no step that changes nothing.
    if (operation->Count() == 0) return false;
    if (how.keepCaret) {
        doc.CaretPos = caret;
        if (doc.Selection) doc.Selection->Assign(*selection);
        TPostActions& post = doc.GetPostActions();
        post.CaretPos = caret;
        post.CaretPos.LineIndex = 0;
        post.Selection->Assign(*selection);
    }
    {
        std::optional<TStateFlagScope> noScroll, caretStays;
        if (how.noCaretScroll) noScroll.emplace(doc, sfNoCaretScroll, true);
        // Scrolling to a kept selection out of view must not take the caret to its start.
        if (how.keepCaret) caretStays.emplace(doc, dsfKeepCaretOnSelection, true);
        doc.ProcessPostActions();
    }
    // The flag must be set before the commit, since release() gives the operation away.
    if (how.linked) operation->Flags |= ofLinked;
    doc.CommitOperation(operation.release());
    return true;
}
