// A paragraph's content stream exchanged whole for another with the same characters (their count and kinds
// stay; text bytes, Unicode values and property records may differ): the case and character-set changes.
#pragma once
#include <cstdint>

#include "editing/undo/UndoRecord.h"
#include "foundation/runtime/Memory.h"

class TSwapParContentOperation : public TSubOperation {
public:
    using TSubOperation::TSubOperation;
    void Undo() override;

    int32_t ParIndex = 0;
    TMemory Content;
};
