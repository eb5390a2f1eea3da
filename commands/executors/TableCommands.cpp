// The table commands. Each change is one edit operation of the document; the commands whose dialogs are not
// built yet stay unavailable.
#include "commands/executors/TableCommands.h"

#include <windows.h>

#include <algorithm>
#include <map>
#include <memory>

#include "commands/CommandExecution.h"
#include "editing/OperationNames.h"
#include "foundation/CommandIds.h"
#include "commands/CommandManager.h"
#include "commands/state/CommandContext.h"
#include "commands/CommandServices.h"
#include "commands/procedures/Procedures.h"
#include "commands/procedures/ProceduresHooks.h"
#include "commands/executors/ViewModeCommands.h"
#include "dialogs/insert/CellShiftForms.h"
#include "dialogs/panes/PaneMemory.h"
#include "dialogs/panes/RevealReport.h"
#include "dialogs/insert/InsTableForm.h"
#include "dialogs/insert/SplitCellsForm.h"
#include "dialogs/insert/TableToTextForm.h"
#include "dialogs/tables/TablePropsForm.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/services/DocServices.h"
#include "document/tables/QuickTables.h"
#include "commands/procedures/FileProcedures.h"
#include "formats/save/SaveCommands.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/strings/CompareLocale.h"
#include "document/tables/TableRow.h"
#include "editing/EditOperationArgs.h"
#include "editing/tables/TableConversion.h"
#include "editing/tables/TableRowFormats.h"
#include "editing/tables/TableStructure.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "layout/pagination/Pagination.h"
#include "layout/paint/Painting.h"

namespace {

const char kNonContiguousMessage[] =
    "Currently, a number of non-contiguous fragments are selected in this document. This operation cannot be "
    "applied to such a multiple selection.\r\rPlease, select a single fragment and try again.";
const char kFieldOverlapMessage[] = "This operation cannot be applied to a selection containing complex bookmarks "
                                    "and fields.";

void Execute(int32_t id) {
    CommandManager().ExecuteCommand(id);
}

// "Insert table": its refusals, then the dialog, which converts the selected text or inserts a new table.
void InsertTable(TDoc& doc) {
    // Several ranges may turn out to be one after normalizing, for example when they adjoin. The
    // test runs on a copy, so the user's selection is not altered, and refuses if two or more
    // ranges remain.
    if (doc.HasSelection() && doc.Selection->GetCount() >= 2) {
        TPooledFragment normalized;
        normalized->Assign(*doc.Selection);
        doc.NormalizeRanges(*normalized);
        if (normalized->GetCount() >= 2) {
            MsgBoxInfo(kNonContiguousMessage);
            return;
        }
    }
    if (doc.HasSelection()) {
        // The span reaches from the first to the last selected position, so it also covers gaps
        // between ranges.
        TDocRangeRec span;
        doc.Selection->GetSpan(span);
        if (doc.RangeOverlapsField(span)) {
            MsgBoxInfo(kFieldOverlapMessage);
            return;
        }
    }
    TInsertTableChoice choice;
    if (!ShowInsertTableDialog(doc, choice)) return;
    if (choice.convert)
        RunOperation(doc, TTextToTableArgs{.columns = choice.columns, .rows = choice.rows, .separator = choice.separator});
    else
        RunOperation(doc, TInsertEmptyTableArgs{.rows = choice.rows, .columns = choice.columns});
}

// After a table part was selected: the mouse tool applies to the new selection.
void ApplyMouseToolToSelection(TDoc& doc) {
    // Without a selection there is nothing to apply the tool to. A missing mouse-mode service
    // counts as tool 0.
    if (!doc.HasSelection()) return;
    const uint8_t tool = Answers<TProcedureServices>().mouseMode ? Answers<TProcedureServices>().mouseMode() : 0;
    if (tool == mtFormatBrush) {
        Execute(kCmdApplyFormatBrush);
    } else if (tool == mtHighlight) {
        // The name has to be set before the command runs, since that command is what creates the
        // undo step.
        doc.UndoHistory().SetNameOverride(onHighlight);
        Execute(kCmdApplyHighlight);
    } else if (tool == mtFontColor) {
        doc.UndoHistory().SetNameOverride(onFontColor);
        Execute(kCmdApplyFontColor);
    }
}

int32_t CaretPar(const TDoc& doc);

// The bounds are checked first, so callers may pass any paragraph number, including 0 for a
// document without paragraphs.
bool InTableAt(const TDoc& doc, int32_t par) {
    return par >= 0 && par < doc.GetParCount() && doc.GetPar(par)->Format.InTable > 0;
}

int32_t CaretPar(const TDoc& doc) {
    // The inner max keeps the upper bound from becoming -1 in an empty document, as std::clamp
    // requires the bounds in order.
    return std::clamp(doc.CaretPos.ParIndex, 0, std::max(doc.GetParCount() - 1, 0));
}

void SelectRange(TDoc& doc, const TDocRangeRec& range) {
    doc.Select(range.StartPos.ParIndex, range.StartPos.CharIndex, range.EndPos.ParIndex, range.EndPos.CharIndex);
}

// Every part is found from the caret's paragraph, not from the current selection, and outside a
// table nothing happens. The mouse tool runs last, when the new selection is complete.
void SelectTablePart(TDoc& doc, int32_t id) {
    const int32_t par = CaretPar(doc);
    if (!InTableAt(doc, par)) return;
    TDocRangeRec range;
    switch (id) {
        case kCmdSelectCell:
            doc.GetCellRange(par, range);
            SelectRange(doc, range);
            break;
        case kCmdSelectColumn: {
            // A column is taken by horizontal extent rather than by cell number, since rows may
            // hold different numbers of cells. The caret cell's left and right edges are applied
            // to all rows, from 0 to Count - 1. The fragment is owned here and given back through
            // its releaser.
            TList rows;
            TDocRangeRec table;
            doc.GetTableRows(par, rows, table);
            int32_t left = 0, right = 0;
            doc.GetCellXRange(par, left, right);
            std::unique_ptr<TCompoundFragment, TFragmentReleaser> cells(
                doc.GetCellBlock(table, 0, rows.Count() - 1, left, right));
            if (IsFragmentEmpty(cells.get())) return;
            doc.Selection->Assign(*cells);
            doc.SelectionChanged();
            RepaintDoc(doc);
            break;
        }
        case kCmdSelectRow:
            doc.GetRowRange(par, range);
            SelectRange(doc, range);
            break;
        case kCmdSelectTable: {
            // Set for this case alone, so the selection of the whole table is made with rows
            // rather than cells in mind.
            TStateFlagScope rows(doc, sfRowsNotCells, true);
            TList tableRows;
            doc.GetTableRows(par, tableRows, range);
            SelectRange(doc, range);
            // The anchor is put at the table's start after the selection has been made.
            doc.SelAnchor = range.StartPos;
            break;
        }
        default: return;
    }
    ApplyMouseToolToSelection(doc);
}

// The rows the selection touches (each once, top to bottom), else the caret's row.
struct TTouchedRows {
    // rows and numbers run in parallel: numbers[i] is the row number of rows[i].
    std::vector<TTableRow*> rows;
    std::vector<int32_t> numbers;
    int32_t tablePar = 0;
};

// Walks every paragraph of every range. Paragraphs outside a table give no row and are skipped.
// The result follows the order of the ranges, which is why callers that need ascending numbers
// sort them.
TTouchedRows TouchedRows(TDoc& doc) {
    TTouchedRows touched;
    auto add = [&](int32_t par) {
        TTableRow* row = doc.GetTableRow(par);
        // A row has several paragraphs, at least one per cell, so the same row comes up repeatedly
        // and is kept once.
        if (!row || std::find(touched.rows.begin(), touched.rows.end(), row) != touched.rows.end()) return;
        touched.rows.push_back(row);
        touched.numbers.push_back(doc.GetRowNumber(par));
    };
    const int32_t caret = CaretPar(doc);
    touched.tablePar = caret;
    if (!doc.HasSelection()) {
        add(caret);
        return touched;
    }
    for (int k = 0; k < doc.Selection->GetCount(); ++k) {
        const TDocRangeRec& r = *doc.Selection->GetRange(k);
        // The first range decides which table the command means; the caret may lie at the other
        // end of the selection.
        if (k == 0) touched.tablePar = r.StartPos.ParIndex;
        for (int32_t par = r.StartPos.ParIndex; par <= r.EndPos.ParIndex && par < doc.GetParCount(); ++par)
            add(par);
    }
    return touched;
}

// Whether the cell of the row is touched by the selection (or holds the caret).
bool CellTouched(TDoc& doc, const TTableRow* row, int32_t cell) {
    // A cell is identified by its row object and its index in that row, so equal indexes in other
    // rows do not match.
    auto cellOf = [&](int32_t par) { return doc.GetTableRow(par) == row && doc.GetCellIndex(par) == cell; };
    if (!doc.HasSelection()) return cellOf(CaretPar(doc));
    for (int k = 0; k < doc.Selection->GetCount(); ++k) {
        const TDocRangeRec& r = *doc.Selection->GetRange(k);
        for (int32_t par = r.StartPos.ParIndex; par <= r.EndPos.ParIndex && par < doc.GetParCount(); ++par)
            if (cellOf(par)) return true;
    }
    return false;
}

void AlignCells(TDoc& doc, int32_t id) {
    if (!InTableAt(doc, CaretPar(doc))) return;
    // The alignments form a grid of three by three: n % 3 is the horizontal part, n / 3 the
    // vertical one. For n = 5 that is horizontal 2 and vertical 1.
    const int32_t n = id - kCmdFirstCellAlignment;
    TTouchedRows touched = TouchedRows(doc);
    TFormatRowsRec rec;
    rec.Alignment = n % 3;
    rec.TablePar = touched.tablePar;
    for (TTableRow* row : touched.rows) {
        // Edits a copy of the row's image, so the document changes when the operation runs. The
        // vertical part goes into the touched cells of the image, the horizontal one travels in
        // rec.Alignment.
        TTableRowImage image = row->GetImage();
        for (int32_t cell = 0; cell < ImageCellCount(image); ++cell)
            if (CellTouched(doc, row, cell)) image.Cells[cell].VertAlign = static_cast<uint8_t>(n / 3);
        rec.Rows.push_back(row);
        rec.Images.push_back(image);
    }
    RunOperation(doc, TFormatRowsArgs{.format = &rec});
}

void RepeatAsHeaderRow(TDoc& doc) {
    const int32_t caret = CaretPar(doc);
    if (!InTableAt(doc, caret)) return;
    TTouchedRows touched = TouchedRows(doc);
    TList all;
    TDocRangeRec table;
    // The table is looked up from the selection's first paragraph, so its rows match the touched
    // ones even if the caret is elsewhere.
    doc.GetTableRows(touched.tablePar, all, table);
    std::vector<bool> headers;
    // headers is indexed by the row's place in the table, and HeaderRowRule looks it up by row
    // number, so both must count from 0.
    for (int i = 0; i < all.Count(); ++i) headers.push_back(static_cast<TTableRow*>(all[i])->GetImage().HeadingRow != 0);
    std::vector<int32_t> numbers = touched.numbers;
    // The rule compares each number with the one before it, which needs ascending order.
    std::sort(numbers.begin(), numbers.end());
    const bool on = HeaderRowRule(numbers, headers);
    TFormatRowsRec rec;
    rec.TablePar = touched.tablePar;
    // All touched rows get the same value. When the rule says no, their heading mark is removed.
    for (TTableRow* row : touched.rows) {
        TTableRowImage image = row->GetImage();
        image.HeadingRow = on ? 1 : 0;
        rec.Rows.push_back(row);
        rec.Images.push_back(image);
    }
    RunOperation(doc, TFormatRowsArgs{.format = &rec});
}

// Whether every row of the caret's table is touched: a cell selection over whole columns.
bool SelectionCoversAllRows(TDoc& doc) {
    TList rows;
    TDocRangeRec table;
    doc.GetTableRows(CaretPar(doc), rows, table);
    // Comparing counts is enough because TouchedRows lists each row once.
    return static_cast<int>(TouchedRows(doc).rows.size()) == rows.Count();
}

void InsertCells(TDoc& doc) {
    if (!InTableAt(doc, CaretPar(doc))) return;
    bool shiftDown = false;
    // Cancelling the question changes nothing.
    if (AskInsertCellsShift(shiftDown)) RunOperation(doc, TInsertCellsArgs{.shiftDown = static_cast<uint8_t>(shiftDown)});
}

// One column and one row split nothing; the next dialog then offers two columns.
void SplitCells(TDoc& doc) {
    if (!InTableAt(doc, CaretPar(doc))) return;
    // The last used counts are the dialog's starting values. They are local until it is confirmed,
    // so Cancel does not alter the options.
    int32_t columns = Options().splitCellColumns, rows = Options().splitCellRows;
    if (!AskSplitCells(doc, columns, rows)) return;
    // Stored before the operation runs, whose arguments name no counts.
    Options().splitCellColumns = columns;
    Options().splitCellRows = rows;
    // A result of 1 by 1 leaves the table alone, and the remembered column count becomes 2 while
    // the row count stays 1.
    if (columns == 1 && rows == 1) {
        Options().splitCellColumns = 2;
        return;
    }
    RunOperation(doc, TSplitCellsArgs{});
}

// The separator chosen is remembered for the next conversion.
void ConvertTableToText(TDoc& doc) {
    if (!InTableAt(doc, CaretPar(doc))) return;
    int32_t separator = TableToTextSeparator();
    if (!AskTableToTextSeparator(separator)) return;
    // The function returns something assignable, so the choice is stored through it. After Cancel
    // the earlier separator remains.
    TableToTextSeparator() = separator;
    RunOperation(doc, TTableToTextArgs{.separator = separator});
}

// The first paragraph of the row's cell within the table; -1 when the table has no such cell.
int32_t CellPar(TDoc& doc, const TDocRangeRec& table, int32_t row, int32_t cell) {
    // Row-end paragraphs are passed over, as they close a row and are not part of a cell's text.
    for (int32_t par = table.StartPos.ParIndex; par <= table.EndPos.ParIndex && par < doc.GetParCount(); ++par)
        if (!doc.IsRowEndPar(par) && doc.GetRowNumber(par) == row && doc.GetCellIndex(par) == cell) return par;
    return -1;
}

// Where the selection lies in the table, as the table properties dialog takes it.
TTablePropsSelection TableSelection(TDoc& doc) {
    // Collects sorted rows and cells without repeats, then classes the selection. Without a
    // selection the caret's cell stands for it.
    TTablePropsSelection sel;
    for (int32_t number : TouchedRows(doc).numbers) sel.rows.push_back(number);
    std::sort(sel.rows.begin(), sel.rows.end());
    const auto addCell = [&](int32_t par) {
        // Filters out text outside a table and row ends, both of which can lie inside a selected
        // range.
        if (!InTableAt(doc, par) || doc.IsRowEndPar(par)) return;
        const TCellRef ref{doc.GetRowNumber(par), doc.GetCellIndex(par)};
        // A cell with three paragraphs is offered three times and must be listed once.
        if (std::find(sel.cells.begin(), sel.cells.end(), ref) == sel.cells.end()) sel.cells.push_back(ref);
    };
    const int32_t caret = CaretPar(doc);
    sel.hasSelection = doc.HasSelection();
    if (sel.hasSelection) {
        for (int k = 0; k < doc.Selection->GetCount(); ++k) {
            const TDocRangeRec& r = *doc.Selection->GetRange(k);
            for (int32_t par = r.StartPos.ParIndex; par <= r.EndPos.ParIndex && par < doc.GetParCount(); ++par)
                addCell(par);
        }
        sel.wholeCells = doc.IsTableCellSelection(*doc.Selection);
    } else {
        addCell(caret);
    }
    std::sort(sel.cells.begin(), sel.cells.end());
    const int selType = doc.GetTableSelType();
    // Three cases have no usable cell: the table is selected as a whole, the selection holds
    // nothing but row ends, or the caret stands at a row end.
    sel.wholeTableOnly = selType == tsTable || (sel.hasSelection && doc.SelectionOnlyRowEnds()) ||
                         (!sel.hasSelection && doc.IsRowEndPar(caret));
    sel.wholeRows = selType == tsRows;
    // A block of cells counts as whole columns when it touches every row of the table.
    sel.wholeColumns = selType == tsCells && SelectionCoversAllRows(doc);
    return sel;
}

// The base of a table's percentages: the text width of its section.
int32_t AvailableTableWidth(TDoc& doc, int32_t par) {
    const TSection* section = doc.GetSectionOfPar(par);
    if (!section) return 0;
    // For example, a page width of 12000 with margins of 1500 on both sides leaves 9000. Without a
    // section the width is 0.
    return section->PageParams.PageWidth - section->PageParams.LeftMargin - section->PageParams.RightMargin;
}

// "Default...": the edited rows become the first table of the default table file, from which new tables take their
// look. An open copy of that file is closed first (its own close query may keep it, and then nothing is written).
bool SaveDefaultTable(const std::vector<TTableRowImage>& images) {
    // Returns true only when the new file was saved. A refused close, a failed deletion of the old
    // file or a failed save gives false.
    const std::string path = GetDefaultTablePath();
    if (const auto findOpen = Answers<TDocShellServices>().findOpenDoc)
        if (TDoc* open = findOpen(path))
            if (!CloseDocuments({open}, nullptr)) return false;
    if (FileExists(path) && !DeleteFileW(WideFileName(path).c_str())) return false;
    ForceFolder(ExtractFilePath(path));
    // A separate document holds the table while it is written and is destroyed on return, so the
    // user's document is not involved.
    auto doc = std::make_unique<TDoc>(true);
    doc->SetUpNewDocument();
    // The table is made as wide as its widest row: rows of 3 and 5 cells give 5 columns. The start
    // value 1 keeps an empty list of images from asking for none.
    int32_t columns = 1;
    for (const TTableRowImage& image : images) columns = std::max(columns, ImageCellCount(image));
    RunOperation(*doc, TInsertEmptyTableArgs{.rows = static_cast<int32_t>(images.size()),
                                             .columns = columns,
                                             .noBreak = 1,
                                             .templates = &images});
    // Set before saving, so that the file is written as RTF.
    doc->FormatId = ffRtf;
    return SaveToFile(*doc, path, 0) == scSaved;
}

// Shared by both navigation callbacks, so a change made while the dialog is open can be seen at
// once.
void ShowCaretCell(TDoc& doc) {
    doc.SelectionChanged();
    doc.ScrollCaretIntoView(4);
    RepaintDoc(doc);
}

// The dialog edits copies of the table's rows; OK hands them back as one step. Its previous and next buttons move
// the selection while it is open.
void TableProperties(TDoc& doc) {
    if (!InTableAt(doc, CaretPar(doc))) return;
    const TTouchedRows touched = TouchedRows(doc);
    TList all;
    TDocRangeRec table;
    doc.GetTableRows(touched.tablePar, all, table);
    TFormatRowsRec rec;
    TTablePropsRequest request;
    // Rows and images are filled in the same order, and the edited images are later paired with
    // the rows by index. The dialog must therefore keep their number and order.
    for (int i = 0; i < all.Count(); ++i) {
        auto* row = static_cast<TTableRow*>(all[i]);
        rec.Rows.push_back(row);
        request.images.push_back(row->GetImage());
    }
    request.selection = TableSelection(doc);
    request.availableWidth = AvailableTableWidth(doc, table.StartPos.ParIndex);
    // Both callbacks run while the dialog is open. They hold the document by reference and the
    // table's range as a copy, which stays right because they move the selection and not the text.
    request.selectRow = [&doc, table](int32_t row) {
        const int32_t par = CellPar(doc, table, row, 0);
        if (par < 0) return;
        TDocRangeRec range;
        doc.GetRowRange(par, range);
        SelectRange(doc, range);
        ShowCaretCell(doc);
    };
    request.selectCells = [&doc, table](const std::vector<TCellRef>& cells) {
        TPooledFragment ranges;
        for (const TCellRef& ref : cells) {
            const int32_t par = CellPar(doc, table, ref.row, ref.cell);
            // Cells that do not exist are left out, so the remaining ones can still be selected.
            // If none is left, the old selection stays.
            if (par < 0) continue;
            TDocRangeRec range;
            doc.GetCellRange(par, range);
            ranges->Add(range);
        }
        if (IsFragmentEmpty(ranges.get())) return;
        doc.Selection->Assign(*ranges);
        doc.MoveCaretToSelectionStart();
        ShowCaretCell(doc);
    };
    request.saveDefault = SaveDefaultTable;
    // Tells the dialog that the document being edited is itself the default table file.
    request.defaultTableDocument = CompareTextLoc(doc.FileName, GetDefaultTablePath()) == 0;
    if (!ShowTablePropertiesDialog(request)) return;
    rec.Images = request.images;
    // The table's own start is used here, since the navigation buttons may have moved the
    // selection since the dialog opened.
    rec.TablePar = table.StartPos.ParIndex;
    // Set after the dialog was accepted, so it covers the operation and not the time the dialog
    // was open.
    TStateFlagScope normalize(doc, sfNormalizeAfterRows, true);
    RunOperation(doc, TFormatRowsArgs{.format = &rec});
}

void DeleteCells(TDoc& doc) {
    const int sel = doc.GetTableSelType();
    // Outside a table the command ends, unless a table part is selected, in which case the caret's
    // place does not matter.
    if (sel == tsNone && !InTableAt(doc, CaretPar(doc))) return;
    // Whole rows, whole tables and whole columns can be deleted without asking. A block over some
    // of the rows gives -1, and the user then chooses how the remaining cells close up.
    const int32_t kind = DeleteCellsKind(sel, sel == tsCells && SelectionCoversAllRows(doc));
    if (kind >= 0) {
        RunOperation(doc, TDeleteTablePartsArgs{.kind = static_cast<TDeleteTableKind>(kind)});
        return;
    }
    bool shiftLeft = false;
    if (!AskDeleteCellsShift(shiftLeft)) return;
    RunOperation(doc, TDeleteTablePartsArgs{.kind = shiftLeft ? dtShiftLeft : dtShiftUp});
}

// The comparison is the document's one the reveal-formatting pane shows and drives.
void CompareFormatting(TDoc& doc) {
    TPaneMemory& memory = PaneMemoryOf(doc);
    // The range count and the stored state decide the next step through CompareFormattingRule. Two
    // ranges are compared with each other at once; a single one is kept as the first side until
    // the second is chosen.
    const int count = doc.HasSelection() ? doc.Selection->GetCount() : 0;
    const uint8_t state = CompareFormattingRule(static_cast<uint8_t>(memory.compareState), count);
    if (state == cmpShowing) {
        // Reading range 1 relies on the rule giving this answer for a count of exactly 2.
        memory.compareFirst.assign(1, *doc.Selection->GetRange(0));
        memory.compareSecond.assign(1, *doc.Selection->GetRange(1));
    } else if (state == cmpSecond) {
        // Copied out because MoveCaretTo clears the selection the range comes from.
        const TDocRangeRec range = *doc.Selection->GetRange(0);
        memory.compareFirst.assign(1, range);
        memory.compareSecond.clear();
        doc.MoveCaretTo(range.StartPos.ParIndex, range.StartPos.CharIndex, 0, cpfClearSelection);
    } else {
        memory.compareFirst.clear();
        memory.compareSecond.clear();
    }
    memory.compareState = state;
}

bool HandlesTable(int32_t id) {
    // The drop-downs are available once their hook is installed; the rest of the range is
    // available as it stands.
    switch (id) {
        case kCmdInsertItem:
        case kCmdSelectItem:
        case kCmdCellAlignment: return CommandHook(id) != nullptr;  // the band's drop-downs, through their hook
        default: return true;
    }
}

// Drop-down commands go to their hook and return without the refresh. The others need a document
// for their work, but the refresh at the end runs with or without one.
void ExecuteTable(int32_t id, void*) {
    if (id == kCmdInsertItem || id == kCmdSelectItem || id == kCmdCellAlignment) {
        if (const TCommandHook hook = CommandHook(id)) hook(id);
        return;
    }
    TDoc* doc = CurrentDoc();
    if (doc) {
        doc->AccumulateEditTime();
        doc->DeactivateOvertypeMulSelection();
        switch (id) {
            case kCmdInsertTable: InsertTable(*doc); break;
            case kCmdInsertRowsAbove: RunOperation(*doc, TInsertRowsAboveArgs{}); break;
            case kCmdInsertRowsBelow: RunOperation(*doc, TInsertRowsBelowArgs{}); break;
            case kCmdInsertColumnsToTheLeft: RunOperation(*doc, TInsertColumnsLeftArgs{}); break;
            case kCmdInsertColumnsToTheRight: RunOperation(*doc, TInsertColumnsRightArgs{}); break;
            case kCmdSelectCell:
            case kCmdSelectColumn:
            case kCmdSelectRow:
            case kCmdSelectTable: SelectTablePart(*doc, id); break;
            case kCmdGridlines:
                // The flag is a program option, not a document property, so every open document is
                // laid out again and no undo step is made.
                Options().viewFlags ^= vfGridlines;
                if (Answers<TViewModeServices>().relayoutAllDocs) Answers<TViewModeServices>().relayoutAllDocs();
                break;
            case kCmdMergeCells: RunOperation(*doc, TMergeCellsArgs{}); break;
            case kCmdSplitTable: RunOperation(*doc, TSplitTableArgs{}); break;
            case kCmdDeleteCells: DeleteCells(*doc); break;
            case kCmdTableProperties: TableProperties(*doc); break;
            case kCmdInsertCells: InsertCells(*doc); break;
            case kCmdSplitCells: SplitCells(*doc); break;
            case kCmdConvertTableToText: ConvertTableToText(*doc); break;
            case kCmdDistributeRowsEvenly: RunOperation(*doc, TDistributeRowsArgs{}); break;
            case kCmdDistributeColumnsEvenly: RunOperation(*doc, TDistributeColumnsArgs{}); break;
            case kCmdRepeatAsHeaderRow: RepeatAsHeaderRow(*doc); break;
            case kCmdFindSimilarFontFormatting: doc->SelectSimilarlyFormatted(true, false); break;
            case kCmdFindSimilarParagraphFormatting: doc->SelectSimilarlyFormatted(false, true); break;
            case kCmdFindSimilarFontAndParagraphFormatting: doc->SelectSimilarlyFormatted(true, true); break;
            case kCmdCompareFormatting: CompareFormatting(*doc); break;
            default:
                // The alignments are a range rather than single cases; other identifiers without a
                // case fall through to the refresh.
                if (id >= kCmdFirstCellAlignment && id <= kCmdLastCellAlignment) AlignCells(*doc, id);
                break;
        }
    }
    if (Answers<TCommandServices>().requestUIUpdate) Answers<TCommandServices>().requestUIUpdate();
}

}  // namespace

// A result of -1 means that no kind follows from the selection, and DeleteCells then asks. Whole
// columns use dtShiftLeft, because removing the same cells from every row and closing up to the
// left removes the columns.
int32_t DeleteCellsKind(int tableSelType, bool wholeColumns) {
    switch (tableSelType) {
        case tsRows: return dtRows;
        case tsTable: return dtTable;
        case tsCells: return wholeColumns ? dtShiftLeft : -1;
        default: return -1;
    }
}

// True sets the heading mark on the rows, false removes it. The rows must be in ascending order.
bool HeaderRowRule(const std::vector<int32_t>& rows, const std::vector<bool>& tableHeaderRows) {
    if (rows.empty()) return false;
    // A gap rules heading rows out: rows 0, 1 and 3 fail at 3, which is not 1 + 1.
    for (size_t i = 1; i < rows.size(); ++i)
        if (rows[i] != rows[i - 1] + 1) return false;
    const int32_t first = rows.front();
    const auto isHeader = [&](int32_t row) {
        return row >= 0 && static_cast<size_t>(row) < tableHeaderRows.size() && tableHeaderRows[static_cast<size_t>(row)];
    };
    // Heading rows form one block from the top of the table, so the first touched row must be row
    // 0 or come straight after a heading row. Row 2 below an unmarked row 1 gives false.
    if (first != 0 && !isHeader(first - 1)) return false;
    // One unmarked row is enough to mark them all; if all are marked already, the command works as
    // a switch and takes the marks off. With rows 0 and 1 marked, touching 1 and 2 gives true,
    // touching 0 and 1 gives false.
    for (int32_t row : rows)
        if (!isHeader(row)) return true;
    return false;
}

uint8_t CompareFormattingRule(uint8_t state, int rangeCount) {
    // From state 0 or 3, one range leads to 2 and two ranges lead to 3. Zero ranges or three and
    // more give 1.
    if ((state == 0 || state == 3) && rangeCount >= 1 && rangeCount <= 2) return rangeCount == 2 ? 3 : 2;
    return 1;
}

uint8_t FormatComparisonState(const TDoc& doc) {
    // A document without pane memory counts as having no comparison.
    return HasPaneMemory(doc) ? static_cast<uint8_t>(PaneMemoryOf(doc).compareState) : cmpNone;
}

// Clears the state and both sides together, so no range of an ended comparison is left. Without
// pane memory there is nothing to clear.
void ForgetFormatComparison(const TDoc& doc) {
    if (!HasPaneMemory(doc)) return;
    TPaneMemory& memory = PaneMemoryOf(doc);
    memory.compareState = cmpNone;
    memory.compareFirst.clear();
    memory.compareSecond.clear();
}

void InstallTableCommandExecutor() {
    // Covers all identifiers from the first to the last table command, with HandlesTable as the
    // filter within that range.
    RegisterCommandExecutor({kCmdInsertTable, kCmdCompareFormatting, ExecuteTable, HandlesTable});
}
