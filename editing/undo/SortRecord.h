// Sorting a run of paragraphs: the exchanges made by the first sort are recorded and replayed backwards.
#pragma once
#include <cstdint>

#include "editing/undo/UndoRecord.h"
#include "foundation/List.h"

class TSortParsOperation : public TSubOperation {
public:
    using TSubOperation::TSubOperation;
    void Undo() override;

    uint8_t Done = 0;
    TList Pairs;  // exchanged paragraph indexes, two items per exchange, in the order to replay
    int32_t First = 0, Last = 0;
    uint8_t Descending = 0;

private:
    void Exchange(int32_t a, int32_t b, bool record);
};
