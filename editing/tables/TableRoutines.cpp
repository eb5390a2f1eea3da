// The dispatcher's entries of the table creation, row-format and distribution commands: each reads its arguments
// and runs the command inside the operation the dispatcher opened.
#include <cstdint>

#include "document/Doc.h"
#include "editing/EditOperationCodes.h"
#include "editing/EditPrimitives.h"
#include "editing/EditRoutines.h"
#include "editing/OperationArgs.h"
#include "editing/tables/NormalizeTable.h"
#include "editing/tables/TableCommands.h"
#include "editing/tables/TableRowFormats.h"

namespace {

// A0 the TFormatRowsRec (the caller keeps it).
intptr_t FormatRowsRoutine(TDoc& doc, const TOperationArgs& args) {
    if (const auto* rec = args.Ref<const TFormatRowsRec>(0)) FormatRows(doc, *rec);
    return 0;
}

void NormalizeTouchedTable(TDoc& doc, const TDocRangeRec& table) {
    NormalizeTable(doc, table.StartPos.ParIndex);
}

}  // namespace

void InstallTableCommands() {
    RegisterEditRoutine(eoFormatRows, FormatRowsRoutine);
    TEditPrimitiveServices primitives = EditPrimitiveServices();
    primitives.normalizeTable = NormalizeTouchedTable;
    SetEditPrimitiveServices(primitives);
}
