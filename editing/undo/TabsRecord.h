// Tab formatting: the document's default tab width, and a tab set given to the paragraphs of a range list
// through an inner operation of paragraph deltas.
#pragma once
#include <cstdint>
#include <memory>

#include "editing/undo/UndoRecord.h"

class TOperation;
class TCompoundFragment;

constexpr int16_t kNoTabSet = static_cast<int16_t>(0x8000);

class TFormatTabsOperation : public TSubOperation {
public:
    explicit TFormatTabsOperation(TDoc* doc);
    ~TFormatTabsOperation() override;
    void Undo() override;

    std::unique_ptr<TOperation> Inner;
    uint8_t Done = 0;
    int32_t DefaultTab = 0;
    int16_t TabSet = kNoTabSet;
    TCompoundFragment* Ranges = nullptr;  // owned copy, from the pool

private:
    void ApplyTabSet();
};
