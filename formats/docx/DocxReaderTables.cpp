// The Word Open XML reader: tables. Cell edges come from the table grid; table styles with their conditional
// parts apply to rows, cells, paragraphs and runs; only the outermost table is rebuilt, nested tables are read
// as paragraphs of their cell. Counts from the file are bounded by the grid and the model's 63 cells.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/tables/TableRow.h"
#include "formats/DocOpen.h"
#include "formats/ImportHelpers.h"
#include "formats/docx/DocxLookups.h"
#include "formats/docx/DocxReaderInternal.h"
#include "foundation/xml/Xml.h"

namespace {

// Bounds the grid widths, a row's left offset in both directions and the right edges of cells,
// whatever the file asks for.
constexpr int32_t kMaxEdge = 31680;
constexpr int kMaxGridColumns = 127;
constexpr size_t kMaxTableStyleChain = 32;

// w:tblLook's bits (its hexadecimal w:val, or the attributes of the same names).
constexpr uint16_t kLookFirstRow = 0x0020, kLookLastRow = 0x0040, kLookFirstColumn = 0x0080,
                   kLookLastColumn = 0x0100;

uint16_t ReadTableLook(const TXML& look) {
    if (look.IsEmpty()) return 0;
    // The hexadecimal value is taken first and the named attributes then correct it. With
    // w:val="04A0" and w:firstRow="0" the bits start as 0x04A0 and end as 0x0480, because 0x0020
    // is cleared.
    uint16_t bits = static_cast<uint16_t>(std::strtoul(Attr(look, "w:val").c_str(), nullptr, 16));
    static const struct {
        const char* name;
        uint16_t bit;
    } kNamed[] = {{"w:firstRow", kLookFirstRow}, {"w:lastRow", kLookLastRow}, {"w:firstColumn", kLookFirstColumn},
                  {"w:lastColumn", kLookLastColumn}};
    for (const auto& n : kNamed) {
        if (!HasAttr(look, n.name)) continue;
        const std::string v = Attr(look, n.name);
        if (v == "1" || v == "true" || v == "on") bits |= n.bit;
        else bits &= static_cast<uint16_t>(~n.bit);
    }
    return bits;
}

// Direct children only, so the rows of a nested table don't disturb the last-row test of the outer
// one.
int CountChildren(const TXML& e, const char* name) {
    int n = 0;
    for (int i = 0; i < e.Count(); ++i)
        if (e.Child(i)->Name() == name) ++n;
    return n;
}

// The order is tied to CnfStyle: the character at position k switches on the w:tblStylePr whose
// w:type is entry k. "100000000000" picks firstRow, "001000000000" picks firstCol.
const char* const kCnfTypes[12] = {"firstRow",  "lastRow",   "firstCol",  "lastCol", "band1Vert", "band2Vert",
                                   "band1Horz", "band2Horz", "neCell",    "nwCell",  "seCell",    "swCell"};

// Turns the paragraph's last character between a paragraph end and a cell end; false when it is neither.
bool SetFinalEnd(TPar& par, bool cellEnd) {
    const int32_t n = par.GetCharCount();
    if (n == 0) return false;
    // Class 2 is a paragraph end and 4 a cell end. Asking for an end the paragraph already has
    // returns false and changes nothing.
    const uint8_t from = cellEnd ? 2 : 4;
    if (par.GetCharClass(n - 1) != from) return false;
    const int32_t at = par.CharToStreamOffset(n - 1);
    uint8_t* p = par.Content.Data() + at;
    // The end is a record in the byte stream: a zero byte, a code byte, then a four-byte value at
    // offset 2. Seven bytes must remain before any of it is read or rewritten.
    if (at + 7 > par.Content.Length() || p[0] != 0) return false;
    p[1] = cellEnd ? ckCellEnd : ckSpecialChar;
    const int32_t value = cellEnd ? 0 : 2;
    std::memcpy(p + 2, &value, 4);
    // The class array repeats what the stream says, so both are changed before ContentChanged is
    // called.
    par.Classes.Data()[n - 1] = cellEnd ? 4 : 2;
    par.ContentChanged();
    return true;
}

}  // namespace

void TDocxReader::MergeCnfStyle(const TXML& e) {
    MergeCnfBits(ReadVal(*e.FindChild("w:cnfStyle")));
}

// Where a row or cell carries no cnfStyle, the table's look says which conditional parts apply: the header row,
// the last row, the first and last column (bands are left to files that name them).
void TDocxReader::MergeLookedCnf(const TXML& own, bool firstRow, bool lastRow, bool firstCol, bool lastCol) {
    if (!own.FindChild("w:cnfStyle")->IsEmpty()) {
        MergeCnfStyle(own);
        return;
    }
    std::string v(12, '0');
    // A part needs both the right position and its bit in the look. A first row under a look of
    // 0x0020 gives "100000000000"; with no bit set the string stays all zeros and is not merged.
    v[0] = firstRow && (TableLook & kLookFirstRow) ? '1' : '0';
    v[1] = lastRow && (TableLook & kLookLastRow) ? '1' : '0';
    v[2] = firstCol && (TableLook & kLookFirstColumn) ? '1' : '0';
    v[3] = lastCol && (TableLook & kLookLastColumn) ? '1' : '0';
    if (v.find('1') != std::string::npos) MergeCnfBits(v);
}

// Bits are only added, so a cell keeps what its row switched on: "100000000000" from the row and
// "001000000000" from the cell make "101000000000". ReadRow and ReadCell save CnfStyle beforehand
// and put it back afterwards.
void TDocxReader::MergeCnfBits(const std::string& v) {
    if (v.empty()) return;
    if (CnfStyle.empty()) {
        CnfStyle = v.substr(0, 12);
        return;
    }
    for (size_t i = 0; i < std::min(v.size(), CnfStyle.size()); ++i)
        if (v[i] == '1') CnfStyle[i] = '1';
}

// Conditional parts come first, then the whole styles from the end of the chain down to its base.
// Callers walk the list backwards so that the more specific settings land on top: for B based on
// A, with a firstRow part in B, the order applied is A, B, firstRow.
std::vector<TXML*> TDocxReader::GetTableStyleParts() const {
    std::vector<TXML*> parts;
    if (TableStyleChain.empty()) return parts;
    if (!CnfStyle.empty()) {
        for (TXML* style : TableStyleChain) {
            for (int i = 0; i < style->Count(); ++i) {
                TXML* part = style->Child(i);
                if (part->Name() != "w:tblStylePr") continue;
                const std::string type = Attr(*part, "w:type");
                for (int k = 0; k < 12 && k < static_cast<int>(CnfStyle.size()); ++k)
                    if (CnfStyle[k] == '1' && type == kCnfTypes[k]) parts.push_back(part);
            }
        }
    }
    for (auto it = TableStyleChain.rbegin(); it != TableStyleChain.rend(); ++it) parts.push_back(*it);
    return parts;
}

void TDocxReader::ApplyStyleParParts(TParFormatRec& f) {
    const std::vector<TXML*> parts = GetTableStyleParts();
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        const TXML* pPr = (*it)->FindChild("w:pPr");
        if (pPr->IsEmpty()) continue;
        // The part is read into a record that starts undefined and is then merged, so what it
        // leaves unsaid doesn't wipe out what earlier parts set.
        TParFormatRec own = UndefinedParFormat;
        ReadParProps(own, *pPr, true);
        MergeParFormat(f, own);
    }
}

void TDocxReader::ApplyStyleRunParts(TCharFormatRec& f) {
    const std::vector<TXML*> parts = GetTableStyleParts();
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) ReadRunProps(f, *(*it)->FindChild("w:rPr"));
}

// A basedOn chain that comes back to a style already applied stops there.
void TDocxReader::ApplyTableStyle(const std::wstring& id, TTableRow& row, TDocxRowExtra& extra) {
    if (!StylesPart || id.empty()) return;
    if (!TableStylesIndexed) {
        TableStylesIndexed = true;
        for (int i = 0; i < StylesPart->Count(); ++i) {
            TXML* s = StylesPart->Child(i);
            if (s->Name() == "w:style") TableStyles.emplace(AttrW(*s, "w:styleId"), s);
        }
    }
    const auto found = TableStyles.find(id);
    if (found == TableStyles.end()) return;
    TXML* style = found->second;
    // A chain stops at a style already applied, and after as many bases as any sensible document has.
    if (AppliedTableStyles.size() >= kMaxTableStyleChain ||
        std::find(AppliedTableStyles.begin(), AppliedTableStyles.end(), style) != AppliedTableStyles.end())
        return;
    // Recorded before the base is followed: if A is based on B and B on A, the second visit to A
    // finds it here and returns.
    AppliedTableStyles.push_back(style);
    std::wstring base;
    style->FindChild("w:basedOn")->GetWordAttrW("val", base);
    // The base goes first so that the derived style is read over it. TableStyleChain, filled after
    // the recursion returns, therefore runs from base to derived: A, B, C for C based on B based
    // on A.
    ApplyTableStyle(base, row, extra);
    // The style's own properties; a style reference among them would start the chain again and is not followed.
    const bool saved = ApplyingTableStyle;
    ApplyingTableStyle = true;
    ReadTableProps(*style->FindChild("w:tblPr"), row, extra);
    ApplyingTableStyle = saved;
    ReadRowProps(*style->FindChild("w:trPr"), row, extra);
    TableStyleChain.push_back(style);
}

void TDocxReader::ReadTable(TXML& e, TDocxBlock& b) {
    // TableDepth isn't raised here, so ReadRow and ReadCell, which build only at depth 1, pass
    // their contents through as ordinary text.
    if (Doc.GetStateFlag(sfReadNoTables)) {
        ReadChildren(e, b);
        return;
    }
    // A nested table enters this method again while an outer cell is open, so the outer table's
    // state is moved into locals and restored at the end. CnfStyle is left out because ReadRow and
    // ReadCell restore it themselves.
    ++b.TableDepth;
    std::vector<TXML*> chain;
    chain.swap(TableStyleChain);
    std::vector<int32_t> grid;
    grid.swap(Grid);
    const int gridColumn = GridColumn;
    TTableRow* row = Row;
    TTableRow* templateRow = TemplateRow;
    const TDocxRowExtra templateExtra = TemplateExtra, rowExtra = RowExtra;
    const int rowsInTable = RowsInTable;
    const uint16_t tableLook = TableLook;
    const int rowsInTableXml = RowsInTableXml, cellsInRowXml = CellsInRowXml, cellsReadXml = CellsReadXml;
    TPar* lastCellPar = LastCellPar;
    std::vector<uint8_t> rightBorders;
    rightBorders.swap(RightBorderSet);
    Row = nullptr;
    RowsInTable = 0;
    LastCellPar = nullptr;
    const TXML* tblGrid = e.FindChild("w:tblGrid");
    for (int i = 0; i < tblGrid->Count() && static_cast<int>(Grid.size()) < kMaxGridColumns; ++i)
        if (tblGrid->Child(i)->Name() == "w:gridCol")
            Grid.push_back(std::clamp(WordIntAttr(*tblGrid->Child(i), "w", 180), 0, kMaxEdge));
    // Table-wide properties are gathered once in this template, which ReadRow copies for each row.
    // The template belongs to this call and is deleted at its end.
    TemplateRow = new TTableRow;
    TemplateExtra = TDocxRowExtra();
    // The search is made once, even if it finds nothing, and runs backwards, so the last table
    // style marked as default wins.
    if (!DefaultTableStyleLooked) {
        DefaultTableStyleLooked = true;
        for (int i = StylesPart ? StylesPart->Count() - 1 : -1; i >= 0; --i) {
            TXML* s = StylesPart->Child(i);
            if (s->Name() == "w:style" && Attr(*s, "w:type") == "table" && Attr(*s, "w:default") == "1") {
                DefaultTableStyle = s;
                break;
            }
        }
    }
    if (DefaultTableStyle) {
        TableStyleChain.push_back(DefaultTableStyle);
        const TXML* tblPr = DefaultTableStyle->FindChild("w:tblPr");
        ApplyingTableStyle = true;
        ReadTableProps(*tblPr, *TemplateRow, TemplateExtra);
        ApplyingTableStyle = false;
    }
    ReadTableProps(*e.FindChild("w:tblPr"), *TemplateRow, TemplateExtra);
    TableLook = ReadTableLook(*e.FindChild("w:tblPr")->FindChild("w:tblLook"));
    RowsInTableXml = CountChildren(e, "w:tr");
    const int32_t startCount = ParCount();
    ReadChildren(e, b);
    // The list ends in a paragraph still open for text, so the table begins at startCount - 1 and
    // stops short of the last one: growing from 5 to 9 paragraphs marks indexes 4 to 7. The
    // outermost call covers nested tables too.
    if (b.TableDepth == 1 && ParCount() > startCount) {
        TList& pars = StoryPars ? *StoryPars : Doc.Pars;
        const int first = StoryPars ? startCount - 1 : startCount - 1;
        for (int i = std::max(0, first); i < ParCount() - 1; ++i) static_cast<TPar*>(pars[i])->Format.InTable = 1;
        Doc.SetStateFlag(sfHasTables, true);
    }
    delete TemplateRow;
    delete Row;  // a row left unfinished
    TemplateRow = templateRow;
    Row = row;
    GridColumn = gridColumn;
    TemplateExtra = templateExtra;
    RowExtra = rowExtra;
    RowsInTable = rowsInTable;
    TableLook = tableLook;
    RowsInTableXml = rowsInTableXml;
    CellsInRowXml = cellsInRowXml;
    CellsReadXml = cellsReadXml;
    LastCellPar = lastCellPar;
    RightBorderSet.swap(rightBorders);
    Grid.swap(grid);
    TableStyleChain.swap(chain);
    --b.TableDepth;
}

void TDocxReader::ReadRow(TXML& e, TDocxBlock& b) {
    if (b.TableDepth != 1) {
        ReadChildren(e, b);
        return;
    }
    if (Row || !TemplateRow) return;
    Row = new TTableRow;
    static_cast<TTableRowData&>(*Row) = static_cast<const TTableRowData&>(*TemplateRow);
    Row->Cells.clear();
    RowExtra = TemplateExtra;
    LastCellPar = nullptr;
    RightBorderSet.clear();
    const size_t chainCount = TableStyleChain.size();
    ReadTableProps(*e.FindChild("w:tblPrEx"), *Row, RowExtra);
    const std::string savedCnf = CnfStyle;
    const TXML& trPr = *e.FindChild("w:trPr");
    // RowsInTable counts the rows finished so far, so the last row of three is met with a count of
    // 2.
    MergeLookedCnf(trPr, RowsInTable == 0, RowsInTable == RowsInTableXml - 1, false, false);
    CellsInRowXml = CountChildren(e, "w:tc");
    CellsReadXml = 0;
    const std::vector<TXML*> parts = GetTableStyleParts();
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) ReadRowProps(*(*it)->FindChild("w:trPr"), *Row, RowExtra);
    ReadRowProps(trPr, *Row, RowExtra);
    const int before = std::clamp<int32_t>(RowExtra.GridBefore, 0, static_cast<int32_t>(Grid.size()) + kDocxMaxGridExtra);
    int32_t left = RowExtra.Indent;
    // Skipped columns push the row to the right: an indent of 100, a GridBefore of 2 and a grid of
    // 500, 700, 900 give a left edge of 1300, and the first cell starts at column 2.
    for (int i = 0; i < before; ++i) left += i < static_cast<int>(Grid.size()) ? Grid[i] : 180;
    Row->LeftOffset = std::clamp(left, -kMaxEdge, kMaxEdge);
    GridColumn = before;
    ReadChildren(e, b);
    if (TableStyleChain.size() > chainCount) TableStyleChain.resize(chainCount);
    if (Row->Cells.empty()) {
        delete Row;
    } else {
        TTableCell& last = Row->Cells.back();
        // Only now is it known which cell is last. ReadCell gave it the border used between cells;
        // unless a style or the cell itself changed that, the table's right border replaces it.
        if (!RightBorderSet.empty() && !RightBorderSet.back()) {
            last.Borders[2].Width = RowExtra.Borders[2][0];
            last.Borders[2].Style = RowExtra.Borders[2][1];
            last.Borders[2].Color = RowExtra.Borders[2][2];
        }
        for (int side = 0; side < kRowBorderCount; ++side) {
            TCellBorder& b = Row->Borders[side];
            b.Width = RowExtra.Borders[side][0];
            b.Style = RowExtra.Borders[side][1];
            b.Color = RowExtra.Borders[side][2];
            b.Distance = RowExtra.Borders[side][3];
        }
        Row->BackColor = static_cast<uint32_t>(RowExtra.Shading);
        TPar* par = Ctx.CurPar;
        par->Format = DefaultParFormat;
        // The row end goes into the open paragraph after the cells' text and carries the row's
        // handle; NewPar then opens a paragraph for what follows.
        par->AppendObjectChar(ckRowEnd, Row->Handle());
        Doc.TableRows.Add(Row);
        NewPar();
        ++RowsInTable;
    }
    // The row is by now either deleted or in Doc.TableRows, and ReadTable deletes any Row it still
    // finds, so the pointer must be cleared.
    Row = nullptr;
    LastCellPar = nullptr;
    CnfStyle = savedCnf;
}

void TDocxReader::ReadCell(TXML& e, TDocxBlock& b) {
    if (b.TableDepth != 1 || !Row) {
        ReadChildren(e, b);
        return;
    }
    TTableCell cell;
    InitCellFormat(cell);
    const bool firstCell = Row->Cells.empty();
    auto border = [&](TCellBorder& to, int side) {
        to.Width = RowExtra.Borders[side][0];
        to.Style = RowExtra.Borders[side][1];
        to.Color = RowExtra.Borders[side][2];
    };
    // Entries 0 to 3 of RowExtra.Borders are the table's outer sides, 4 lies between rows and 5
    // between cells. The second cell of the third row thus starts with 5 on its left and 4 on top.
    border(cell.Borders[0], firstCell ? 0 : 5);
    border(cell.Borders[1], RowsInTable == 0 ? 1 : 4);
    border(cell.Borders[2], 5);
    border(cell.Borders[3], 3);
    cell.BackColor = static_cast<uint32_t>(RowExtra.Shading);
    // Kept to tell, once styles and the cell's own properties are read, whether they changed the
    // right border; ReadRow needs that for the last cell.
    const int32_t rightStyle = cell.Borders[2].Style, rightWidth = cell.Borders[2].Width;
    int32_t span = 1;
    const std::string savedCnf = CnfStyle;
    const TXML& tcPr = *e.FindChild("w:tcPr");
    MergeLookedCnf(tcPr, false, false, CellsReadXml == 0, CellsReadXml == CellsInRowXml - 1);
    ++CellsReadXml;
    const std::vector<TXML*> parts = GetTableStyleParts();
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) ReadCellProps(*(*it)->FindChild("w:tcPr"), cell, span);
    ReadCellProps(tcPr, cell, span);
    span = std::clamp<int32_t>(span, 1, static_cast<int32_t>(Grid.size()) + kDocxMaxGridExtra);
    int32_t edge = Row->Cells.empty() ? Row->LeftOffset : Row->Cells.back().RightX;
    if (Row->Cells.size() >= static_cast<size_t>(kMaxTableCells) && LastCellPar) edge = Row->Cells.back().RightX;
    for (int i = 0; i < span; ++i, ++GridColumn) {
        // GridColumn runs on from cell to cell. From edge 0 and column 0, a span of 3 over a grid
        // of 500 and 700 gives 500, 1200, then 1380, as a column outside the grid counts 180.
        edge += GridColumn >= 0 && GridColumn < static_cast<int>(Grid.size()) ? Grid[GridColumn] : 180;
        edge = std::min(edge, kMaxEdge);
    }
    if (Grid.empty()) Row->RelativeWidth = 5000;
    cell.RightX = edge;

    // Past the model's last cell the text joins the last cell.
    const bool full = Row->Cells.size() >= static_cast<size_t>(kMaxTableCells);
    // The last cell's end becomes a paragraph end so that the text read next continues that cell.
    // The cell end is set again on the new last paragraph, or on the old one if nothing was read.
    if (full && LastCellPar) SetFinalEnd(*LastCellPar, false);
    const int32_t startCount = ParCount();
    ReadChildren(e, b);
    TList& pars = StoryPars ? *StoryPars : Doc.Pars;
    if (ParCount() > startCount) {
        // The paragraph at ParCount() - 1 is still open, so the cell's last finished one is the
        // one before it.
        auto* last = static_cast<TPar*>(pars[ParCount() - 2]);
        SetFinalEnd(*last, true);
        LastCellPar = last;
        if (!full) {
            Row->Cells.push_back(cell);
            RightBorderSet.push_back(cell.Borders[2].Style != rightStyle || cell.Borders[2].Width != rightWidth);
        } else {
            Row->Cells.back().RightX = cell.RightX;
        }
    } else if (full && LastCellPar) {
        SetFinalEnd(*LastCellPar, true);
    }
    CnfStyle = savedCnf;
}
