// An operation open for a scope: opened on entry and closed on every way out, a throw included. Closing does not
// commit, and a failure's take-back stays with the caller, whose catch runs after the scope has closed.
#pragma once

#include "editing/undo/UndoHistory.h"

class TOperationScope {
public:
    // Nil opens an unrecorded level: the records performed inside it are freed once their change is made.
    TOperationScope(TDoc& doc, TOperation* operation) : history_(doc.UndoHistory()) { history_.Begin(operation); }
    ~TOperationScope() { history_.End(); }
    TOperationScope(const TOperationScope&) = delete;
    TOperationScope& operator=(const TOperationScope&) = delete;

private:
    TUndoHistory& history_;
};
