// Typing at the start of a document through the editing operations, as the user would: the edit marks the
// document modified and goes on its undo list.
#pragma once
#include <string>

#include "document/Doc.h"
#include "document/DocPos.h"
#include "editing/EditOperationCodes.h"
#include "editing/OperationArgs.h"
#include "foundation/runtime/Memory.h"

namespace apptest {

inline void TypeAtStart(TDoc& doc, const std::string& text) {
    doc.CaretPos = TDocPosRec{};
    doc.Selection->SetSingleRange(0, 0, 0, 0);
    TMemory typed;
    typed.AppendBuffer(text.data(), static_cast<int32_t>(text.size()));
    int32_t flags = 0;
    void* const items[] = {&typed, &flags};
    doc.ExecuteOperation(eoTypeText, MakeOperationArgs(items));
}

}  // namespace apptest
