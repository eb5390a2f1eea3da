// The dispatcher's entries of the style commands: each reads its arguments and runs the TDoc method on the
// selection, inside the operation the dispatcher opened.
#include <cstdint>

#include "document/Doc.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditRoutines.h"
#include "editing/format/StyleCommands.h"
#include "editing/undo/StyleRecords.h"

namespace {

intptr_t ApplyStyleRoutine(TDoc& doc, const TApplyStyleArgs& args) {
    doc.ApplyStyle(doc.Selection, nullptr, args.style, args.withFormats == 1, nullptr, nullptr);
    return 0;
}

intptr_t ChangeStyleListRoutine(TDoc& doc, const TChangeStyleListArgs& args) {
    doc.ApplyStyleListChange(doc.Selection, nullptr, args.info);
    return 0;
}

intptr_t UpdateStyleRoutine(TDoc& doc, const TUpdateStyleArgs& args) {
    doc.UpdateStyleFromSelection(args.style);
    return 0;
}

}  // namespace

void InstallStyleCommands() {
    RegisterEditRoutine<TApplyStyleArgs, ApplyStyleRoutine>();
    RegisterEditRoutine<TChangeStyleListArgs, ChangeStyleListRoutine>();
    RegisterEditRoutine<TUpdateStyleArgs, UpdateStyleRoutine>();
}
