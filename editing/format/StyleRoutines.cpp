// The dispatcher's entries of the style commands: each reads its arguments and runs the TDoc method on the
// selection, inside the operation the dispatcher opened.
#include <cstdint>

#include "document/Doc.h"
#include "editing/EditOperationCodes.h"
#include "editing/EditRoutines.h"
#include "editing/OperationArgs.h"
#include "editing/format/StyleCommands.h"
#include "editing/undo/StyleRecords.h"

namespace {

intptr_t ApplyStyleRoutine(TDoc& doc, const TOperationArgs& args) {
    doc.ApplyStyle(doc.Selection, nullptr, args.Int(0), args.Byte(1) == 1, nullptr, nullptr);
    return 0;
}

intptr_t ChangeStyleListRoutine(TDoc& doc, const TOperationArgs& args) {
    doc.ApplyStyleListChange(doc.Selection, nullptr, args.Ref<TFormatStyleListInfo>(0));
    return 0;
}

intptr_t UpdateStyleRoutine(TDoc& doc, const TOperationArgs& args) {
    doc.UpdateStyleFromSelection(args.Int(0));
    return 0;
}

}  // namespace

void InstallStyleCommands() {
    RegisterEditRoutine(eoApplyStyle, ApplyStyleRoutine);
    RegisterEditRoutine(eoChangeStyleList, ChangeStyleListRoutine);
    RegisterEditRoutine(eoUpdateStyle, UpdateStyleRoutine);
}
