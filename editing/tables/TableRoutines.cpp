// The dispatcher's entries of the table creation, row-format and distribution commands: each reads its arguments
// and runs the command inside the operation the dispatcher opened.
#include <cstdint>
#include <vector>

#include "document/Doc.h"
#include "editing/EditOperationCodes.h"
#include "editing/EditPrimitives.h"
#include "editing/EditRoutines.h"
#include "editing/OperationArgs.h"
#include "editing/tables/NormalizeTable.h"
#include "editing/tables/TableCommands.h"
#include "editing/tables/TableConversion.h"
#include "editing/tables/TableDistribution.h"
#include "editing/tables/TableRowFormats.h"

namespace {

// A0 the TFormatRowsRec (the caller keeps it).
intptr_t FormatRowsRoutine(TDoc& doc, const TOperationArgs& args) {
    if (const auto* rec = args.Ref<const TFormatRowsRec>(0)) FormatRows(doc, *rec);
    return 0;
}

// *A0 rows, *A1 columns, *A2 the no-break flag (int32), A3 the template row images (std::vector of
// TTableRowImage) or nil.
intptr_t InsertTableRoutine(TDoc& doc, const TOperationArgs& args) {
    InsertTable(doc, args.Int(0), args.Int(1), args.Int(2) != 0, args.Ref<const std::vector<TTableRowImage>>(3));
    return 0;
}

// *A0 the first paragraph of the table just made.
intptr_t AlignTableAboveRoutine(TDoc& doc, const TOperationArgs& args) {
    AlignTableAbove(doc, args.Int(0));
    return 0;
}

// *A0 the separator when given, else the last one asked for.
intptr_t TableToTextRoutine(TDoc& doc, const TOperationArgs& args) {
    TableToText(doc, args.At(0) ? args.Int(0) : TableToTextSeparator());
    return 0;
}

// *A0 columns, *A1 rows, *A2 the separator.
intptr_t TextToTableRoutine(TDoc& doc, const TOperationArgs& args) {
    TextToTable(doc, args.Int(0), args.Int(1), args.Int(2));
    return 0;
}

intptr_t DistributeRowsRoutine(TDoc& doc, const TOperationArgs&) {
    DistributeRows(doc);
    return 0;
}

intptr_t DistributeColumnsRoutine(TDoc& doc, const TOperationArgs&) {
    DistributeColumns(doc);
    return 0;
}

void NormalizeTouchedTable(TDoc& doc, const TDocRangeRec& table) {
    NormalizeTable(doc, table.StartPos.ParIndex);
}

}  // namespace

void InstallTableCommands() {
    RegisterEditRoutine(eoInsertEmptyTable, InsertTableRoutine);
    RegisterEditRoutine(eoFormatRows, FormatRowsRoutine);
    RegisterEditRoutine(eoDistributeRows, DistributeRowsRoutine);
    RegisterEditRoutine(eoDistributeColumns, DistributeColumnsRoutine);
    RegisterEditRoutine(eoAlignTableAbove, AlignTableAboveRoutine);
    RegisterEditRoutine(eoTableToText, TableToTextRoutine);
    RegisterEditRoutine(eoTextToTable, TextToTableRoutine);
    TEditPrimitiveServices primitives = Answers<TEditPrimitiveServices>();
    primitives.normalizeTable = NormalizeTouchedTable;
    Install<TEditPrimitiveServices>(primitives);
}
