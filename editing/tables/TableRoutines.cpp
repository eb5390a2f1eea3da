// The dispatcher's entries of the table creation, row-format and distribution commands: each reads its arguments
// and runs the command inside the operation the dispatcher opened.
#include <cstdint>
#include <vector>

#include "document/Doc.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditPrimitives.h"
#include "editing/EditRoutines.h"
#include "editing/tables/NormalizeTable.h"
#include "editing/tables/TableCommands.h"
#include "editing/tables/TableConversion.h"
#include "editing/tables/TableDistribution.h"
#include "editing/tables/TableRowFormats.h"

namespace {

// The caller keeps the record.
intptr_t FormatRowsRoutine(TDoc& doc, const TFormatRowsArgs& args) {
    // A missing record is a no-op. The bool of FormatRows, whether a change was recorded, is
    // dropped, so the result is 0 either way.
    if (args.format) FormatRows(doc, *args.format);
    return 0;
}

intptr_t InsertTableRoutine(TDoc& doc, const TInsertEmptyTableArgs& args) {
    InsertTable(doc, args.rows, args.columns, args.noBreak != 0, args.templates);
    return 0;
}

intptr_t AlignTableAboveRoutine(TDoc& doc, const TAlignTableAboveArgs& args) {
    AlignTableAbove(doc, args.firstPar);
    return 0;
}

// Without a separator, the last one asked for.
intptr_t TableToTextRoutine(TDoc& doc, const TTableToTextArgs& args) {
    // The fallback is a static that starts at kSeparatorParagraphs; a separator passed in the
    // arguments serves this run only and is not stored here.
    TableToText(doc, args.separator.value_or(TableToTextSeparator()));
    return 0;
}

intptr_t TextToTableRoutine(TDoc& doc, const TTextToTableArgs& args) {
    // Columns go before rows, the reverse of InsertTable; both are int32_t, so a swap would
    // compile unnoticed.
    TextToTable(doc, args.columns, args.rows, args.separator);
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

// Adapts the range the service is given to NormalizeTable, which finds the table from one
// paragraph: just the start index is used, so it must lie in the table.
void NormalizeTouchedTable(TDoc& doc, const TDocRangeRec& table) {
    NormalizeTable(doc, table.StartPos.ParIndex);
}

}  // namespace

void InstallTableCommands() {
    RegisterEditRoutine<TInsertEmptyTableArgs, InsertTableRoutine>();
    RegisterEditRoutine<TFormatRowsArgs, FormatRowsRoutine>();
    RegisterEditRoutine(eoDistributeRows, DistributeRowsRoutine);
    RegisterEditRoutine(eoDistributeColumns, DistributeColumnsRoutine);
    RegisterEditRoutine<TAlignTableAboveArgs, AlignTableAboveRoutine>();
    RegisterEditRoutine<TTableToTextArgs, TableToTextRoutine>();
    RegisterEditRoutine<TTextToTableArgs, TextToTableRoutine>();
    // The current services are copied, one member is set and the whole struct goes back, because a
    // fresh struct would reach Install without the members set elsewhere.
    TEditPrimitiveServices primitives = Answers<TEditPrimitiveServices>();
    primitives.normalizeTable = NormalizeTouchedTable;
    Install<TEditPrimitiveServices>(primitives);
}
