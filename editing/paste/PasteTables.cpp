// The paste modes for tables and column blocks: new rows above the caret's row, new columns before the caret's
// cell, cells replaced from the caret's column, the source's paragraphs spread over selected cells, the source
// pasted into each selected range, and a column block placed line by line. A row never exceeds 63 cells.
#include <algorithm>
#include <vector>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/formatting/FormatOps.h"
#include "document/tables/TableRow.h"
#include "editing/EditPrimitives.h"
#include "editing/paste/PasteInternal.h"
#include "editing/text/InputLanguage.h"
#include "editing/tables/TableConversion.h"
#include "editing/tables/TablesInternal.h"
#include "editing/tables/TableRowFormats.h"
#include "editing/undo/TableRecords.h"
#include "layout/pagination/Pagination.h"
#include "foundation/interaction/AskUser.h"

using namespace paste_internal;

namespace {

using TCellRanges = std::vector<TDocRangeRec>;  // one row: its cells, each without its cell end

// The rows of the table that starts at or holds firstPar, each as the ranges of its cells' content.
std::vector<TCellRanges> CollectCells(const TDoc& doc, int32_t firstPar, std::vector<int32_t>* rowEnds = nullptr) {
    std::vector<TCellRanges> rows;
    TDocRangeRec table{};
    doc.GetTableRange(firstPar, table);
    TCellRanges row;
    for (int32_t p = table.StartPos.ParIndex; p <= table.EndPos.ParIndex && p < doc.GetParCount(); ++p) {
        if (doc.IsRowEndPar(p)) {
            rows.push_back(row);
            if (rowEnds) rowEnds->push_back(p);
            row.clear();
            continue;
        }
        TDocRangeRec cell{};
        doc.GetCellRange(p, cell);
        if (cell.EndPos.ParIndex < p) continue;
        // Up to the cell end: the content without its mark.
        SetDocPos(cell.EndPos.ParIndex, std::max(doc.GetParLength(cell.EndPos.ParIndex) - 1, 0), cell.EndPos);
        row.push_back(cell);
        p = cell.EndPos.ParIndex;
    }
    if (!row.empty()) rows.push_back(row);
    return rows;
}

bool ExceedsCells(const std::vector<TCellRanges>& dest, int32_t firstRow, int32_t column,
                  const std::vector<TCellRanges>& source) {
    for (size_t j = 0; j < source.size(); ++j) {
        const size_t r = static_cast<size_t>(firstRow) + j;
        const int32_t have = r < dest.size() ? static_cast<int32_t>(dest[r].size()) : 0;
        const int32_t base = column < 0 ? have : std::max(have, column);
        const int32_t need = column < 0 ? base + static_cast<int32_t>(source[j].size())
                                        : std::max(have, column + static_cast<int32_t>(source[j].size()));
        if (r < dest.size() && need > kMaxTableCells) return true;
        (void)base;
    }
    return false;
}

}  // namespace

namespace paste_internal {

// The source range's content (flattened) goes in at the destination's start after the destination's own content
// is deleted.
void TPasteRun::PasteIntoCell(const TDocRangeRec& source, const TDocRangeRec& destination) {
    TDocRangeRec dest = destination;
    if (CompareDocPos(dest.StartPos, dest.EndPos) < 0) Doc.DeleteRange(dest, 0);
    TDocPosRec at = dest.StartPos;
    if (Doc.IsRowEndPar(at.ParIndex) && at.ParIndex > 0)
        SetDocPos(at.ParIndex - 1, std::max(Doc.GetParLength(at.ParIndex - 1) - 1, 0), at);
    if (PlainText) {
        const std::wstring text = SourceText(&source);
        if (text.empty()) return;
        TMemory buffer;
        buffer.SetWideString(text);
        TStateFlagScope pasting(Doc, sfPastingFromClipboard, Data.SourceKind == psClipboard);
        Doc.UpdateTypingFormat(at, true);
        Doc.InsertText(buffer, at, ifUnicode);
        return;
    }
    const bool flat = Source->GetStateFlag(sfSrcNoTables);
    Source->SetStateFlag(sfSrcNoTables, true);
    TMemory fragment;
    int32_t parBreaks = 0;
    TDocRangeRec range = source;
    // A range up to a paragraph's end takes that paragraph's break along only when it continues beyond it.
    const bool built = SourceFragment(fragment, parBreaks, &range);
    Source->SetStateFlag(sfSrcNoTables, flat);
    if (!built) return;
    Doc.UpdateTypingFormat(at, true);
    Doc.InsertContent(fragment, at, parBreaks, static_cast<uint8_t>(Doc.GetStoryOfPar(at.ParIndex)), ifFormatted);
}

// New rows after the caret's table, made from its last row: the same cells with their formats, empty and
// unmerged.
void TPasteRun::AppendTableRows(int32_t count) {
    if (count <= 0) return;
    std::vector<int32_t> rowEnds;
    const std::vector<TCellRanges> rows = CollectCells(Doc, Doc.CaretPos.ParIndex, &rowEnds);
    if (rows.empty()) return;
    const TTableRow* model = Doc.GetTableRow(rowEnds.back());
    if (!model) return;
    const TCellRanges& cells = rows.back();
    TMemory fragment;
    for (int32_t n = 0; n < count; ++n) {
        for (const TDocRangeRec& cell : cells) {
            TCharFormatRec charFormat;
            Doc.GetCharFormatInPar(cell.StartPos.ParIndex, 0, charFormat);
            table_internal::AppendCell(fragment, charFormat, Doc.GetPar(cell.StartPos.ParIndex)->Format);
        }
        table_internal::AppendRowEnd(fragment, *table_internal::NewRow(model->GetImage()));
    }
    TDocPosRec after{};
    SetDocPos(rowEnds.back() + 1, 0, after);
    Doc.InsertContent(fragment, after, (static_cast<int32_t>(cells.size()) + 1) * count,
                      static_cast<uint8_t>(Doc.GetStoryOfPar(rowEnds.back())), ifFormatted);
    Doc.SetStateFlag(sfCharFormatPinned, false);
}

void TPasteRun::PasteNewRows() {
    TMemory fragment;
    int32_t parBreaks = 0;
    if (!WholeSourceFragment(fragment, parBreaks)) return;
    TDocRangeRec row{};
    Doc.GetRowRange(Doc.CaretPos.ParIndex, row);
    Doc.UpdateTypingFormat(row.StartPos, true);
    Doc.InsertContent(fragment, row.StartPos, parBreaks, static_cast<uint8_t>(Doc.GetStoryOfPar(row.StartPos.ParIndex)),
                      ifFormatted);
}

// The source rows' cells go in before the caret's column, row by row from the table's first row; the row images
// grow by the source cells' images and widths, recorded in one step.
void TPasteRun::PasteNewColumns() {
    std::vector<int32_t> destRowEnds, sourceRowEnds;
    std::vector<TCellRanges> dest = CollectCells(Doc, Doc.CaretPos.ParIndex, &destRowEnds);
    const std::vector<TCellRanges> source = CollectCells(*Source, 0, &sourceRowEnds);
    if (ExceedsCells(dest, 0, -1, source)) {
        MsgBoxInfo(kTooManyColumnsMessage);
        return;
    }
    if (source.size() > dest.size()) {
        AppendTableRows(static_cast<int32_t>(source.size() - dest.size()));
        destRowEnds.clear();
        dest = CollectCells(Doc, Doc.CaretPos.ParIndex, &destRowEnds);
    }
    const int32_t column = Doc.GetCellIndex(Doc.CaretPos.ParIndex);
    TFormatRowsRec rec;
    rec.TablePar = TableRange.StartPos.ParIndex;
    const size_t rows = std::min(dest.size(), source.size());
    // From the last row, so the positions of the rows above stay valid.
    for (size_t r = rows; r-- > 0;) {
        TTableRow* row = Doc.GetTableRow(destRowEnds[r]);
        const TTableRow* sourceRow = Source->GetTableRow(sourceRowEnds[r]);
        if (!row || !sourceRow) continue;
        TTableRowImage image = row->GetImage();
        const TTableRowImage sourceImage = sourceRow->GetImage();
        const int32_t have = ImageCellCount(image);
        const int32_t add = std::min<int32_t>(ImageCellCount(sourceImage), kMaxTableCells - have);
        const int32_t at = std::clamp(column, 0, have);
        for (int32_t c = have - 1; c >= at; --c) image.Cells[c + add] = image.Cells[c];
        int32_t inserted = 0;
        int32_t left = at == 0 ? image.LeftOffset : image.Cells[at - 1].RightX;
        for (int32_t k = 0; k < add; ++k) {
            const int32_t sourceLeft = k == 0 ? sourceImage.LeftOffset : sourceImage.Cells[k - 1].RightX;
            const int32_t width = sourceImage.Cells[k].RightX - sourceLeft;
            image.Cells[at + k] = sourceImage.Cells[k];
            if (image.Cells[at + k].RightX != kUndefinedCellValue && left != kUndefinedCellValue) {
                left += std::max(width, 0);
                image.Cells[at + k].RightX = left;
                inserted += std::max(width, 0);
            }
        }
        for (int32_t c = at + add; c < have + add; ++c)
            if (image.Cells[c].RightX != kUndefinedCellValue) image.Cells[c].RightX += inserted;
        image.CellCount = have + add;
        // The content with its cell ends goes in at the start of the cell at the insertion index.
        TDocRangeRec range{};
        Source->GetRowRange(sourceRowEnds[r], range);
        SetDocPos(sourceRowEnds[r], 0, range.EndPos);  // the cells with their ends, not the row end
        TMemory fragment;
        int32_t parBreaks = 0;
        if (!SourceFragment(fragment, parBreaks, &range)) continue;
        TDocPosRec pos = at < static_cast<int32_t>(dest[r].size()) ? dest[r][static_cast<size_t>(at)].StartPos
                                                                   : TDocPosRec{};
        if (at >= static_cast<int32_t>(dest[r].size())) SetDocPos(destRowEnds[r], 0, pos);
        Doc.UpdateTypingFormat(pos, true);
        Doc.InsertContent(fragment, pos, parBreaks, static_cast<uint8_t>(Doc.GetStoryOfPar(pos.ParIndex)), ifFormatted);
        rec.Rows.insert(rec.Rows.begin(), row);
        rec.Images.insert(rec.Images.begin(), image);
    }
    if (!rec.Rows.empty()) FormatRows(Doc, rec);
}

// Source cells replace the destination's from the caret's column on, taking the source cells' looks with the
// destination's edges; a row that is too short gets cells, a table that is too short gets rows.
void TPasteRun::PasteCells() {
    std::vector<int32_t> destRowEnds, sourceRowEnds;
    std::vector<TCellRanges> dest = CollectCells(Doc, Doc.CaretPos.ParIndex, &destRowEnds);
    const std::vector<TCellRanges> source = CollectCells(*Source, 0, &sourceRowEnds);
    const int32_t firstRow = Doc.GetRowNumber(Doc.CaretPos.ParIndex);
    const int32_t column = Doc.IsRowEndPar(Doc.CaretPos.ParIndex) ? 0 : Doc.GetCellIndex(Doc.CaretPos.ParIndex);
    if (ExceedsCells(dest, firstRow, column, source)) {
        MsgBoxInfo(kTooManyColumnsMessage);
        return;
    }
    const int32_t missing = firstRow + static_cast<int32_t>(source.size()) - static_cast<int32_t>(dest.size());
    if (missing > 0) {
        AppendTableRows(missing);
        destRowEnds.clear();
        dest = CollectCells(Doc, Doc.CaretPos.ParIndex, &destRowEnds);
    }
    const int32_t tablePar = dest.empty() || dest.front().empty() ? Doc.CaretPos.ParIndex
                                                                   : dest.front().front().StartPos.ParIndex;
    TFormatRowsRec rec;
    rec.TablePar = tablePar;
    TStateFlagScope normalizeWaits(Doc, sfTableNormalizeWaits, true);
    TStateFlagScope normalizing(Doc, sfTableNormalizing, true);
    for (size_t j = source.size(); j-- > 0;) {
        const size_t r = static_cast<size_t>(firstRow) + j;
        if (r >= dest.size()) continue;
        TTableRow* row = Doc.GetTableRow(destRowEnds[r]);
        const TTableRow* sourceRow = j < sourceRowEnds.size() ? Source->GetTableRow(sourceRowEnds[j]) : nullptr;
        if (!row) continue;
        TTableRowImage image = row->GetImage();
        const TTableRowImage sourceImage = sourceRow ? sourceRow->GetImage() : TTableRowImage{};
        const int32_t have = static_cast<int32_t>(dest[r].size());
        const int32_t need = column + static_cast<int32_t>(source[j].size());
        if (need > have) {
            // Empty cells before the row end, in the last cell's formats.
            TMemory fragment;
            const TDocRangeRec& lastCell = dest[r].back();
            TCharFormatRec charFormat;
            Doc.GetCharFormatInPar(lastCell.StartPos.ParIndex, 0, charFormat);
            for (int32_t c = have; c < need; ++c)
                table_internal::AppendCell(fragment, charFormat, Doc.GetPar(lastCell.StartPos.ParIndex)->Format);
            TDocPosRec at{};
            SetDocPos(destRowEnds[r], 0, at);
            Doc.InsertContent(fragment, at, need - have, static_cast<uint8_t>(Doc.GetStoryOfPar(at.ParIndex)),
                              ifFormatted);
            int32_t right = have > 0 ? image.Cells[have - 1].RightX : image.LeftOffset;
            for (int32_t c = have; c < need; ++c) {
                const int32_t k = c - column;
                const int32_t sourceLeft = k == 0 ? sourceImage.LeftOffset : sourceImage.Cells[k - 1].RightX;
                const int32_t width = sourceImage.Cells[k].RightX - sourceLeft;
                if (right != kUndefinedCellValue && sourceImage.Cells[k].RightX != kUndefinedCellValue)
                    right += std::max(width, 0);
                image.Cells[c] = sourceImage.Cells[k];
                image.Cells[c].RightX = right;
            }
            image.CellCount = need;
            std::vector<int32_t> ends;
            dest = CollectCells(Doc, tablePar, &ends);
            destRowEnds = ends;
        }
        // The source cells' looks over the destination's cells, each keeping its edge.
        for (int32_t c = column; c < std::min(have, need); ++c) {
            const int32_t edge = image.Cells[c].RightX;
            image.Cells[c] = sourceImage.Cells[c - column];
            image.Cells[c].RightX = edge;
        }
        for (size_t k = source[j].size(); k-- > 0;) {
            const size_t c = static_cast<size_t>(column) + k;
            if (c < dest[r].size()) PasteIntoCell(source[j][k], dest[r][c]);
        }
        if (sourceRow) {
            rec.Rows.insert(rec.Rows.begin(), row);
            rec.Images.insert(rec.Images.begin(), image);
        }
    }
    if (!rec.Rows.empty()) FormatRows(Doc, rec);
}

// Tables of the source are flattened into paragraphs of the caret's cell.
void TPasteRun::PasteAsCellContents() {
    if (Source->TableRows.Count() > 0) {
        OpenSource(Doc.CaretPos.ParIndex, false);
        if (Info.Failed) return;
    }
    Doc.LeaveRowEnd();
    if (Doc.GetPar(Doc.CaretPos.ParIndex)->Format.InTable)
        for (int32_t p = 0; p < Source->GetParCount(); ++p) Source->GetPar(p)->Format.InTable = 1;
    TMemory fragment;
    int32_t parBreaks = 0;
    if (!WholeSourceFragment(fragment, parBreaks)) return;
    TDocPosRec start = Doc.CaretPos;
    Doc.UpdateTypingFormat(start, !Doc.HasSelection());
    const TParFormatRec parFormat = Doc.GetPar(start.ParIndex)->Format;
    const TCharFormatRec typing = Doc.TypingFormat;
    const bool dropping =
        SelectInserted || (Answers<TPasteServices>().dropping && Answers<TPasteServices>().dropping());
    Doc.InsertTextBuffer(fragment, parBreaks, ifFormatted | (dropping ? ifSelectInserted : 0));
    TDocRangeRec inserted{start, Doc.GetPostActions().CaretPos};
    AdaptFormatting(inserted, parFormat, typing, nullptr);
}

// Each selected cell gets the source's cell of the same order, the source's cells used again when fewer.
void TPasteRun::OverwriteCells() {
    TPooledFragment cells;
    cells->Assign(*SelectionClone);
    Doc.ExpandToCells(*cells);
    std::vector<TDocRangeRec> targets;
    for (int i = 0; i < cells->GetCount(); ++i) {
        TDocRangeRec cell{};
        Doc.GetCellRange(cells->GetRange(i)->StartPos.ParIndex, cell);
        SetDocPos(cell.EndPos.ParIndex, std::max(Doc.GetParLength(cell.EndPos.ParIndex) - 1, 0), cell.EndPos);
        if (targets.empty() || CompareDocPos(targets.back().StartPos, cell.StartPos) != 0) targets.push_back(cell);
    }
    std::vector<TDocRangeRec> sourceCells;
    for (const TCellRanges& row : CollectCells(*Source, 0)) sourceCells.insert(sourceCells.end(), row.begin(), row.end());
    if (targets.empty() || sourceCells.empty()) return;
    TStateFlagScope normalizeWaits(Doc, sfTableNormalizeWaits, true);
    TStateFlagScope normalizing(Doc, sfTableNormalizing, true);
    for (size_t k = targets.size(); k-- > 0;) PasteIntoCell(sourceCells[k % sourceCells.size()], targets[k]);
}

// Cell k of the selection gets source paragraph k mod n; tab-separated text fills successive cells.
void TPasteRun::FillCells() {
    std::vector<TDocRangeRec> paragraphs;
    const int32_t last = Source->GetStoryLastPar(stMain);
    bool allTabs = PlainText || !PlainSourceText.empty();
    std::wstring text = SourceText();
    std::vector<std::wstring> pieces;
    if (allTabs) {
        std::wstring piece;
        for (wchar_t c : text) {
            if (c == L'\t' || c == L'\r' || c == L'\n') {
                if (c == L'\n' && !pieces.empty() && piece.empty()) continue;
                pieces.push_back(piece);
                piece.clear();
            } else {
                piece += c;
            }
        }
        if (!piece.empty() || pieces.empty()) pieces.push_back(piece);
    } else {
        for (int32_t p = 0; p <= last; ++p) {
            TDocRangeRec r{};
            SetDocPos(p, 0, r.StartPos);
            SetDocPos(p, std::max(Source->GetParLength(p) - 1, 0), r.EndPos);
            paragraphs.push_back(r);
        }
    }
    TPooledFragment cells;
    cells->Assign(*SelectionClone);
    Doc.ExpandToCells(*cells);
    std::vector<TDocRangeRec> targets;
    for (int i = 0; i < cells->GetCount(); ++i) {
        const int32_t first = cells->GetRange(i)->StartPos.ParIndex;
        const int32_t endPar = cells->GetRange(i)->EndPos.ParIndex;
        for (int32_t p = first; p <= endPar && p < Doc.GetParCount(); ++p) {
            if (Doc.IsRowEndPar(p) || Doc.IsParInMergedCell(p)) continue;
            TDocRangeRec cell{};
            Doc.GetCellRange(p, cell);
            SetDocPos(cell.EndPos.ParIndex, std::max(Doc.GetParLength(cell.EndPos.ParIndex) - 1, 0), cell.EndPos);
            if (targets.empty() || CompareDocPos(targets.back().StartPos, cell.StartPos) != 0) targets.push_back(cell);
            p = cell.EndPos.ParIndex;
        }
    }
    const size_t n = allTabs ? pieces.size() : paragraphs.size();
    if (targets.empty() || n == 0) return;
    TStateFlagScope normalizeWaits(Doc, sfTableNormalizeWaits, true);
    TStateFlagScope normalizing(Doc, sfTableNormalizing, true);
    for (size_t k = targets.size(); k-- > 0;) {
        if (allTabs) {
            TDocRangeRec dest = targets[k];
            if (CompareDocPos(dest.StartPos, dest.EndPos) < 0) Doc.DeleteRange(dest, 0);
            const std::wstring& piece = pieces[k % n];
            if (piece.empty()) continue;
            TMemory buffer;
            buffer.SetWideString(piece);
            Doc.UpdateTypingFormat(dest.StartPos, true);
            Doc.InsertText(buffer, dest.StartPos, ifUnicode);
        } else {
            PasteIntoCell(paragraphs[k % n], targets[k]);
        }
    }
}

// The source goes into every selected range, the last first, each from a freshly opened source.
void TPasteRun::PasteIntoEachRange() {
    TStateFlagScope normalizeWaits(Doc, sfTableNormalizeWaits, true);
    TStateFlagScope normalizing(Doc, sfTableNormalizing, true);
    std::vector<TDocRangeRec> ranges;
    for (int i = 0; i < SelectionClone->GetCount(); ++i) ranges.push_back(*SelectionClone->GetRange(i));
    for (size_t i = ranges.size(); i-- > 0;) {
        const TDocRangeRec& r = ranges[i];
        TPooledFragment parts;
        parts->SetCount(0);
        parts->Add(r);
        TDocRangeRec startTable{}, endTable{};
        const bool inTable = Doc.GetPar(r.StartPos.ParIndex)->Format.InTable != 0;
        if (inTable) {
            Doc.GetTableRange(r.StartPos.ParIndex, startTable);
            Doc.GetTableRange(r.EndPos.ParIndex, endTable);
        }
        // Within one table each cell the range touches takes the source as text of its own.
        const bool oneTable = inTable && CompareDocPos(startTable.StartPos, endTable.StartPos) == 0;
        if (oneTable) {
            TCompoundFragment* split = Doc.SplitFragmentAtRows(*parts);
            parts->Assign(*split);
            ReleaseFragment(split);
            TDocRangeRec a{}, b{};
            Doc.GetCellRange(r.StartPos.ParIndex, a);
            Doc.GetCellRange(r.EndPos.ParIndex, b);
            if (CompareDocPos(a.StartPos, b.StartPos) != 0) Doc.ExpandToCells(*parts);
            Doc.SplitRangesAtCells(*parts);
        }
        for (int k = parts->GetCount(); k-- > 0;) {
            TDocRangeRec part = *parts->GetRange(k);
            if (oneTable && (Doc.IsParInMergedCell(part.StartPos.ParIndex) || Doc.IsRowEndPar(part.StartPos.ParIndex)))
                continue;
            // The cell's end mark stays: the source goes in before it.
            const int32_t endLength = Doc.GetParLength(part.EndPos.ParIndex);
            if (oneTable && part.EndPos.CharIndex >= endLength) part.EndPos.CharIndex = std::max(endLength - 1, 0);
            if (CompareDocPos(part.StartPos, part.EndPos) > 0) part.StartPos = part.EndPos;
            OpenSource(part.StartPos.ParIndex, !oneTable);
            if (Info.Failed) return;
            if (IsDocRangeEmpty(part)) {
                // An empty part (an empty cell) selects nothing: the caret marks the place, else the source
                // would go wherever the caret was left.
                Doc.MoveCaretTo(part.StartPos.ParIndex, part.StartPos.CharIndex, 0, cpfClearSelection);
            } else {
                Doc.Select(part.StartPos.ParIndex, part.StartPos.CharIndex, part.EndPos.ParIndex,
                           part.EndPos.CharIndex);
            }
            PasteAtSelection();
        }
    }
}

// Each line of the block goes into the next line down at the start's character offset; missing lines are made.
void TPasteRun::PasteColumnBlock() {
    TDocPosRec start = Doc.CaretPos;
    if (Doc.HasSelection()) start = Doc.Selection->GetRange(0)->StartPos;
    Doc.ClearSelection();
    const std::wstring text = SourceText();
    std::vector<std::wstring> lines;
    std::wstring line;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r' || text[i] == L'\n') {
            if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
            lines.push_back(line);
            line.clear();
        } else {
            line += text[i];
        }
    }
    if (!line.empty()) lines.push_back(line);
    if (lines.empty()) return;
    const int32_t lastPar = Doc.GetStoryLastPar(Doc.GetStoryOfPar(start.ParIndex));
    std::vector<int32_t> pars;
    for (int32_t p = start.ParIndex; p <= lastPar && pars.size() < lines.size(); ++p)
        if (!Doc.IsRowEndPar(p) && !Doc.IsParInMergedCell(p)) pars.push_back(p);
    // Paragraph breaks for the lines the story has no room for, at the end of its last paragraph.
    const size_t missing = lines.size() - pars.size();
    if (missing > 0) {
        TDocPosRec end{};
        SetDocPos(lastPar, std::max(Doc.GetParLength(lastPar) - 1, 0), end);
        std::wstring breaks(missing, L'\r');
        TMemory buffer;
        buffer.SetWideString(breaks);
        Doc.UpdateTypingFormat(end, true);
        Doc.InsertText(buffer, end, ifUnicode);
        for (size_t k = 0; k < missing; ++k) pars.push_back(lastPar + 1 + static_cast<int32_t>(k));
    }
    for (size_t k = lines.size(); k-- > 0;) {
        if (lines[k].empty()) continue;
        const int32_t p = pars[k];
        TDocPosRec at{};
        const int32_t offset = k < pars.size() - missing ? start.CharIndex : 0;
        SetDocPos(p, std::min(offset, std::max(Doc.GetParLength(p) - 1, 0)), at);
        TMemory buffer;
        buffer.SetWideString(lines[k]);
        Doc.UpdateTypingFormat(at, true);
        Doc.InsertText(buffer, at, ifUnicode);
    }
}

}  // namespace paste_internal
