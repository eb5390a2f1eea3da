// The typed records' way into the dispatcher.
#include "editing/OperationArgs.h"

#include "document/Doc.h"

void RunOperation(TDoc& doc, uint8_t code, const TOperationArgs& args) {
    doc.ExecuteOperation(code, args);
}
