// Records of document-wide state: the first dirty page, the overtype flag of a multiple selection, the selected
// shapes.
#pragma once
#include <cstdint>

#include "editing/undo/UndoRecord.h"
#include "foundation/List.h"

class TNullOperation : public TSubOperation {
public:
    using TSubOperation::TSubOperation;
    void Undo() override;

    int32_t FirstDirtyPage = 0;
};

class TDeactivate_OvertypeMulSelection_Operation : public TSubOperation {
public:
    using TSubOperation::TSubOperation;
    void Undo() override;
};

// Sets the selected shapes to a copy of its list (not a swap): the operation restores them when undone.
class TSelShapesOperation : public TSubOperation {
public:
    using TSubOperation::TSubOperation;
    void Undo() override;

    TList Shapes;  // of TShape, not the shapes themselves owned
};
