// The record of a change of the document's properties: only what the user enters changes hands.
#pragma once

#include "document/DocProps.h"
#include "editing/undo/UndoRecord.h"

// Swaps the user properties with the document's; the counts, times and version the program keeps stay the
// document's, so undo never brings back old statistics.
class TChangeDocPropsOperation : public TSubOperation {
public:
    using TSubOperation::TSubOperation;
    void Undo() override;

    TDocProps Props;
};
