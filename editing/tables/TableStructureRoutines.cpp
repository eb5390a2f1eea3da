// The dispatcher's entries of the structural table commands, and the text commands' deletion of a table
// selection.
#include <algorithm>
#include <vector>

#include "document/Doc.h"
#include "document/tables/TableRow.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditRoutines.h"
#include "editing/tables/TableStructure.h"
#include "editing/text/TextCommands.h"
#include "editing/undo/Operation.h"
#include "editing/undo/TableRecords.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/settings/Options.h"

namespace {

// The dispatcher records the rows' geometry after the table codes; a deletion the text commands hand over
// (dragging cells away) does it here.
template <class F>
intptr_t Structural(TDoc& doc, F run) {
    // The step count before and after the run shows whether it recorded anything: 4 then 6 adds
    // the geometry record, 4 then 4 adds none. Without an open operation the run still happens but
    // no geometry is recorded. The pointer is used again afterwards, so the run must not close the
    // operation.
    TOperation* op = doc.UndoHistory().CurrentOperation();
    const int before = op ? op->Count() : 0;
    const intptr_t result = run();
    if (op && op->Count() > before) RecordTableGeometry(doc);
    return result;
}

intptr_t NextCellRoutine(TDoc& doc, const TNextCellArgs& args) {
    GoToNextCell(doc, args.par.value_or(doc.CaretPos.ParIndex));
    return 0;
}

intptr_t MergeCellsRoutine(TDoc& doc, const TOperationArgs&) {
    MergeCells(doc);
    return 0;
}

intptr_t SplitCellsRoutine(TDoc& doc, const TOperationArgs&) {
    // The part counts come from the options, not from the arguments, so they must be set before
    // the command is dispatched.
    SplitCells(doc, Options().splitCellColumns, Options().splitCellRows);
    return 0;
}

intptr_t SplitTableRoutine(TDoc& doc, const TOperationArgs&) {
    SplitTable(doc);
    return 0;
}

intptr_t DeleteTablePartsRoutine(TDoc& doc, const TDeleteTablePartsArgs& args) {
    DeleteTableParts(doc, args.kind);
    return 0;
}

intptr_t InsertAtMarkerRoutine(TDoc& doc, const TOperationArgs&) {
    InsertAtTableMarker(doc);
    return 0;
}

intptr_t InsertRowsAboveRoutine(TDoc& doc, const TOperationArgs&) {
    // By the header, 1 means the closing normalisation deleted rows, not that the insertion
    // succeeded; the column routines below return 1 when the columns fitted.
    return InsertRows(doc, true) ? 1 : 0;
}

intptr_t InsertRowsBelowRoutine(TDoc& doc, const TOperationArgs&) {
    return InsertRows(doc, false) ? 1 : 0;
}

intptr_t InsertColumnsLeftRoutine(TDoc& doc, const TOperationArgs&) {
    // The null ranges leave the choice of columns to the selection or the caret's cell; the final
    // false asks for real insertion rather than a check.
    return InsertColumns(doc, true, nullptr, false) ? 1 : 0;
}

intptr_t InsertColumnsRightRoutine(TDoc& doc, const TOperationArgs&) {
    return InsertColumns(doc, false, nullptr, false) ? 1 : 0;
}

intptr_t InsertCellsRoutine(TDoc& doc, const TInsertCellsArgs& args) {
    InsertCells(doc, args.shiftDown != 0);
    return 0;
}

// The text commands pass the kind of table selection: a block of cells goes with the row narrowing (cells shift
// left), rows and the whole table as such.
void DeleteByKind(TDoc& doc, uint8_t selectionKind) {
    // Selection kinds and TDeleteTableKind are separate sets of constants, so they are mapped by
    // name and not cast. Another kind deletes nothing, which leaves the step count unchanged and
    // so records no geometry. dtShiftUp is not reachable this way.
    switch (selectionKind) {
        case tsCells: DeleteTableParts(doc, dtShiftLeft); break;
        case tsRows: DeleteTableParts(doc, dtRows); break;
        case tsTable: DeleteTableParts(doc, dtTable); break;
        default: break;
    }
}

void DeleteSelectedTableParts(TDoc& doc, uint8_t selectionKind) {
    Structural(doc, [&]() -> intptr_t {
        DeleteByKind(doc, selectionKind);
        return 0;
    });
}

}  // namespace

void InstallTableStructureCommands() {
    RegisterEditRoutine<TNextCellArgs, NextCellRoutine>();
    RegisterEditRoutine(eoMergeCells, MergeCellsRoutine);
    RegisterEditRoutine(eoSplitCells, SplitCellsRoutine);
    RegisterEditRoutine(eoSplitTable, SplitTableRoutine);
    RegisterEditRoutine<TDeleteTablePartsArgs, DeleteTablePartsRoutine>();
    RegisterEditRoutine(eoInsertAtTableMarker, InsertAtMarkerRoutine);
    RegisterEditRoutine(eoInsertRowsAbove, InsertRowsAboveRoutine);
    RegisterEditRoutine(eoInsertRowsBelow, InsertRowsBelowRoutine);
    RegisterEditRoutine(eoInsertColumnsLeft, InsertColumnsLeftRoutine);
    RegisterEditRoutine(eoInsertColumnsRight, InsertColumnsRightRoutine);
    RegisterEditRoutine<TInsertCellsArgs, InsertCellsRoutine>();
    // Only deleteTableParts is replaced; starting from the current answers keeps the other text
    // services as installed.
    TTextCommandServices text = Answers<TTextCommandServices>();
    text.deleteTableParts = DeleteSelectedTableParts;
    Install<TTextCommandServices>(text);
}
