// The enabled state of the object, window and help commands (15000..17999, 90000..92999, 100000..102999).
#include "foundation/CommandIds.h"
#include "commands/CommandManager.h"
#include "commands/state/CommandState.h"
#include "commands/state/StateRulesInternal.h"

namespace {
// Decides whether object, window and help commands may run, reading the context and writing a
// reason code through the shared tests. An object id passes through stages, and the first that
// recognises it gives the answer: format palette rules, which come before the document test, then
// pictures, colour reduction, section breaks, a switch for single commands, and cell alignment.
// The palette stage reports through answered whether its result counts, because false alone could
// also mean that the id is not its own. Window and help ids have their own short rules, several of
// which work without a document.
bool FormatPaletteRule(int32_t id, const TCommandContext& c, uint8_t& r, bool& answered) {
    answered = true;
    switch (id) {
        case kCmdAddNewFormat: return BrushOff(c, r);
        case kCmdCellAlignmentMenu: return true;
        case kCmdEditPropertiesOfHighlightedFormat:
        case kCmdDeleteFormatHighlightedAbove:
        case kCmdApplyHighlightedFormatToDocumentSelection:
            // Editing or deleting a palette format needs no document. Only applying one touches
            // the selection, so only that command goes on to test for a document and for selected
            // shapes.
            return BrushOff(c, r) && (c.formatPaletteCount > 0 || Fail(r, kReasonFormatPaletteEmpty)) &&
                   (id != kCmdApplyHighlightedFormatToDocumentSelection || (NeedDoc(c, r) && NoShapes(c, r)));
        case kCmdRestoreDefaultFormatPalette:
            return BrushOff(c, r) && (!c.formatPaletteIsDefault || Fail(r, kReasonDefaultFormatPaletteLoaded));
        case kCmdSwitchOnFormatBrushAndLoadHighlightedFormat:
            // Unlike its neighbours this does not call BrushOff, so it stays available while the
            // brush is on and another format can be loaded.
            return c.formatPaletteCount > 0 || Fail(r, kReasonFormatPaletteEmpty);
        default:
            answered = false;
            return false;
    }
}

bool InOneTable(const TCommandContext& c, uint8_t& r) {
    return c.inTable || Fail(r, kReasonNoTableSelected);
}

bool PictureRule(int32_t id, const TCommandContext& c, uint8_t& r) {
    if (c.selectedPictures < 1) return Fail(r, kReasonNoPictureSelected);
    // One floating picture in the selection is enough: with three pictures selected and one of
    // them floating, the order and position commands pass. Only an all-inline selection is
    // refused.
    if ((InIds(id, kCmdBringForward, kCmdSendToBack) || id == kCmdMoveWithText || id == kCmdFixPositionOnPage) &&
        c.floatingPictures < 1)
        return Fail(r, kReasonPicturesInline);
    if (id == kCmdEditWrapPoints && c.selectedPictures != 1) return Fail(r, kReasonMultiplePictures);
    if (id == kCmdResetWrapPoints && !c.ownWrapPolygon) return Fail(r, kReasonNoWrapPoints);
    return true;
}
}  // namespace

bool GetObjectCommandState(int32_t id, const TCommandContext& c, uint8_t& r) {
    bool answered = false;
    bool result = FormatPaletteRule(id, c, r, answered);
    if (answered) return result;
    if (!NeedDoc(c, r)) return false;
    if (id == kCmdPictureFormat || id == kCmdSelectPicture || id == kCmdCopyPicture || id == kCmdDeletePicture ||
        id == kCmdReducePictureQuality || InIds(id, kCmdFirstPictureWrap, kCmdSendToBack) ||
        InIds(id, kCmdMoveWithText, kCmdLastPicturePosition))
        return PictureRule(id, c, r);
    if (InIds(id, kCmdFirstReduceColors, kCmdLastReduceColors)) {
        if (c.selectedPictures < 1) return Fail(r, kReasonNoPictureSelected);
        // The id's distance from kCmdReducePictureQuality is the exponent of the target colour
        // count. A distance of 4 gives 1 << 4 = 16, so a picture with 16 colours is refused and
        // one with 17 passes. The ids must keep this spacing, and the distance must stay between 0
        // and 30 for the shift to fit an int.
        return c.pictureColours > (1 << (id - kCmdReducePictureQuality)) || Fail(r, kReasonTooFewColors);
    }
    if (InIds(id, kCmdChangeSectionBreakType, kCmdSectionProperties) ||
        InIds(id, kCmdFirstSectionBreakKind, kCmdLastSectionBreakKind))
        return NoShapes(c, r) && (c.caretParEndsSection || Fail(r, kReasonNoSectionBreakSelected));
    switch (id) {
        case kCmdApplyDocumentTemplate: return NotHeaderEditing(c, r);
        case kCmdColumns:
        case kCmdInsertSectionBreak: return NotHeaderEditing(c, r) && NoShapes(c, r);
        case kCmdGoToHighlightedSection:
        case kCmdSelectSectionInTheDocumentWindow:
        case kCmdGoToStartOfHighlightedSection: return c.sectionHighlighted || Fail(r, kReasonNoBoardSection);
        case kCmdMergeHighlightedAndPreviousSection:
        case kCmdMergeHighlightedAndNextSection:
        case kCmdDeleteSection:
            // Merging needs a neighbour on the side in question. With three sections and the first
            // highlighted, merging with the previous one fails, while merging with the next one
            // and deleting pass.
            return (c.sectionCount > 1 || Fail(r, kReasonOneSection)) &&
                   (c.sectionHighlighted || Fail(r, kReasonNoBoardSection)) &&
                   (id != kCmdMergeHighlightedAndPreviousSection || !c.highlightedSectionFirst ||
                    Fail(r, kReasonFirstBoardSection)) &&
                   (id != kCmdMergeHighlightedAndNextSection || !c.highlightedSectionLast ||
                    Fail(r, kReasonLastBoardSection));
        case kCmdInsertTable:
            // With a selection the whole selection must be free of tables; without one, only the
            // caret's place counts.
            return NoShapes(c, r) &&
                   ((c.hasSelection ? !c.selectionHasTables : !c.inTable) || Fail(r, kReasonSelectionHasTables));
        case kCmdInsertRowsAbove:
        case kCmdInsertRowsBelow:
        case kCmdInsertColumnsToTheLeft:
        case kCmdInsertColumnsToTheRight:
        case kCmdInsertCells:
        case kCmdInsertItem:
        case kCmdSelectItem:
        case kCmdSelectCell:
        case kCmdSelectColumn:
        case kCmdSelectRow:
        case kCmdSelectTable:
        case kCmdTableProperties:
        case kCmdConvertTableToText:
        case kCmdCellAlignment:
        case kCmdSplitTable: return NoShapes(c, r) && InOneTable(c, r);
        case kCmdGridlines: return NotPreview(c, r);
        case kCmdMergeCells:
            // The context brings a ready-made code. kReasonNoActiveDocument stands for no
            // objection here, which is unambiguous because the document test has already passed;
            // any other code is handed on as the reason. The distribute and header row cases work
            // the same way.
            return NoShapes(c, r) && (c.mergeCellsReason == kReasonNoActiveDocument || Fail(r, c.mergeCellsReason));
        case kCmdSplitCells:
        case kCmdDeleteCells:
        case kCmdCellShading:
            if (!NoShapes(c, r)) return false;
            // Deleting cells with tableSelType 2 or 3 is accepted at once and must be checked
            // before the table tests below, which could still refuse it.
            if (id == kCmdDeleteCells && (c.tableSelType == 2 || c.tableSelType == 3)) return true;
            return InOneTable(c, r) && (c.splitSelectionInTable || Fail(r, kReasonNoTableSelected)) &&
                   ((c.hasSelection || !c.caretRowEnd) || Fail(r, kReasonOnlyRowEnds));
        case kCmdDistributeRowsEvenly:
            return NoShapes(c, r) && InOneTable(c, r) &&
                   (c.distributeRowsReason == kReasonNoActiveDocument || Fail(r, c.distributeRowsReason));
        case kCmdDistributeColumnsEvenly:
            return NoShapes(c, r) && InOneTable(c, r) &&
                   (c.distributeColumnsReason == kReasonNoActiveDocument || Fail(r, c.distributeColumnsReason));
        case kCmdRepeatAsHeaderRow:
            return NoShapes(c, r) && InOneTable(c, r) &&
                   (c.headerRowReason == kReasonNoActiveDocument || Fail(r, c.headerRowReason));
        case kCmdFindSimilarFontFormatting:
        case kCmdFindSimilarParagraphFormatting:
        case kCmdFindSimilarFontAndParagraphFormatting: return NoShapes(c, r) && NotRowEnd(c, r);
        default:
            break;
    }
    if (InIds(id, kCmdFirstCellAlignment, kCmdLastCellAlignment)) {
        if (!(NoShapes(c, r) && InOneTable(c, r))) return false;
        // A selection is judged by cellAlignAllowed, a bare caret by whether it stands at a row
        // end; both failures give the same reason.
        return (c.hasSelection ? c.cellAlignAllowed : !c.caretRowEnd) || Fail(r, kReasonOnlyRowEnds);
    }
    // The fallback is more lenient than the one for edit commands: with a document open, selected
    // shapes do not disable an id that reaches this point.
    return true;
}

bool GetWindowCommandState(int32_t id, const TCommandContext& c, uint8_t& r) {
    if (id == kCmdMinimizeAll) return c.minimizableWindows > 0 || Fail(r, kReasonNoWindowToMinimize);
    if (id == kCmdUndoMinimizeAll) return c.minimizedByCommand > 0 || Fail(r, kReasonNoWindowMinimized);
    // The id's offset is a zero-based document number. With two documents open, offsets 0 and 1
    // pass and offset 2 fails, since 2 > 2 is false.
    if (InIds(id, kCmdFirstActivateDocument, kCmdLastActivateDocument))
        return c.openDocs > id - kCmdFirstActivateDocument || Fail(r, kReasonNoDocumentWithNumber);
    // The offset is compared with the window's present state, so the command for the state it
    // already has is disabled, without a reason being written.
    if (InIds(id, kCmdFirstDocumentWindowState, kCmdLastDocumentWindowState))
        return NeedDoc(c, r) && c.docWindowState != id - kCmdFirstDocumentWindowState;
    if (id == kCmdViewSideBySide) return c.openDocs >= 2 || Fail(r, kReasonFewerThanTwoDocuments);
    return NeedDoc(c, r);
}

// The reason parameter is unnamed because no rule here writes one; a refusal leaves the caller's
// value in place.
bool GetHelpCommandState(int32_t id, const TCommandContext& c, uint8_t&) {
    if (id == kCmdCheckForUpdates) return c.internetAvailable;
    return true;
}
