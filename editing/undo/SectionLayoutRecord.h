// A record that exchanges a section's format and page parameters with the ones it holds (symmetric).
#pragma once
#include "document/sections/PageParams.h"
#include "editing/undo/UndoRecord.h"

class TSection;

class TSectionLayoutOperation : public TSubOperation {
public:
    using TSubOperation::TSubOperation;
    void Undo() override;

    TSection* Section = nullptr;
    TSectionFormatRec Format{};
    TPageParamsRec PageParams{};
};
