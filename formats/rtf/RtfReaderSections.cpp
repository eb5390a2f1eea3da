// The RTF reader's section and table words: page, column, numbering and note settings of the current section,
// row and cell definitions, and the cell, row and section ends.
#include <algorithm>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "formats/DocOpen.h"
#include "formats/ImportHelpers.h"
#include "formats/rtf/RtfReaderInternal.h"

namespace {


// Moves a value to the nearer bound instead of refusing it: \ftnstart0 becomes 1 and
// \ftnstart20000 becomes 16383.
int32_t Limit(int32_t v, int32_t lo, int32_t hi) {
    return std::clamp(v, lo, hi);
}

}  // namespace

// Applies a page, column, numbering or note word to the current section. True means the word is
// used up, also when it has no effect here, as with \sbkcol; false leaves it to the caller.
bool TRtfReader::HandleSectionWord(const TRtfTokenRec& token, int index) {
    const int32_t n = RtfTokenParam(token);
    TSection& s = *Section;
    TPageParamsRec& pp = s.PageParams;
    TSectionFormatRec& f = s.Format;
    // Mirrored margins and different odd and even pages are kept on the first section, whichever
    // section is current when the word comes.
    auto* first = static_cast<TSection*>(Doc.Sections[0]);
    auto footnoteFormat = [&](int32_t v) { s.FootnoteOptions.NumberFormat = v; };
    auto endnoteFormat = [&](int32_t v) { s.EndnoteOptions.NumberFormat = v; };
    switch (index) {
        // The document word and the section word write the same field of the current section. Read
        // before a section break, \paperw therefore lands on the first section, from which \sectd
        // later takes the page size.
        case rw_paperw: case rw_pgwsxn: pp.PageWidth = n; return true;
        case rw_paperh: case rw_pghsxn: pp.PageHeight = n; return true;
        case rw_margl: case rw_marglsxn: pp.LeftMargin = n; return true;
        case rw_margr: case rw_margrsxn: pp.RightMargin = n; return true;
        case rw_margt: case rw_margtsxn: pp.TopMargin = n; return true;
        case rw_margb: case rw_margbsxn: pp.BottomMargin = n; return true;
        case rw_landscape: case rw_lndscpsxn: pp.Orientation = 1; return true;
        case rw_headery: pp.HeaderDistance = n; return true;
        case rw_footery: pp.FooterDistance = n; return true;
        case rw_titlepg: pp.DifferentFirstPage = 1; return true;
        case rw_margmirror: first->PageParams.MirrorMargins = 1; return true;
        case rw_facingp: first->PageParams.DifferentOddEven = 1; return true;
        case rw_endnhere: pp.NoEndnotesHere = 0; return true;
        // The count is kept in 1..kMaxColumns because \colno takes it as its upper bound and then
        // selects an entry of Columns with it.
        case rw_cols: f.ColumnCount = Limit(n, 1, kMaxColumns); return true;
        case rw_colsx: f.Spacing = n; return true;
        // Selects the column for the \colw and \colsr that follow. It counts from 1, so Columns is
        // indexed with Column - 1; with \cols3, \colno5 selects column 3.
        case rw_colno: Column = Limit(n, 1, std::clamp(f.ColumnCount, 1, kMaxColumns)); return true;
        case rw_colw:
            // Column is 0 after a section end until \colno comes; a width is then dropped, but the
            // columns still stop being equal.
            if (Column >= 1) f.Columns[Column - 1].Width = n;
            f.EqualWidths = 0;
            return true;
        case rw_colsr:
            if (Column >= 1) f.Columns[Column - 1].Spacing = n;
            f.EqualWidths = 0;
            return true;
        case rw_linebetcol: f.LineBetween = 1; return true;
        // These settings fall back to a default instead of the nearest bound: a step of 101
        // becomes 0, and a start of 40000 becomes 1.
        case rw_linemod: pp.LineNumbering.Step = n < 0 || n > 100 ? 0 : n; return true;
        case rw_linex: pp.LineNumbering.Distance = n < 0 || n > kMaxTwips ? 0 : n; return true;
        case rw_linestarts: pp.LineNumbering.Start = n < 1 || n > 32767 ? 1 : n; return true;
        // The model counts 0 = restart on every page, 1 = at every section.
        case rw_linerestart: pp.LineNumbering.Restart = 1; return true;
        case rw_lineppage: pp.LineNumbering.Restart = 0; return true;
        case rw_linecont: pp.LineNumbering.Restart = 2; return true;
        case rw_pgndec: s.PageNumbering.Format = 0; return true;
        case rw_pgnlcltr: s.PageNumbering.Format = 1; return true;
        case rw_pgnucltr: s.PageNumbering.Format = 2; return true;
        case rw_pgnlcrm: s.PageNumbering.Format = 3; return true;
        case rw_pgnucrm: s.PageNumbering.Format = 4; return true;
        // -1 stands for numbering that goes on from the section before.
        case rw_pgncont: s.PageNumbering.Start = -1; return true;
        case rw_pgnrestart: s.PageNumbering.Start = 1; return true;
        case rw_pgnstarts: s.PageNumbering.Start = n; return true;
        case rw_sbknone: case rw_sbkpage: case rw_sbkeven: case rw_sbkodd:
            // The word says how the current section begins, while the model keeps a break's kind
            // on the section it ends. In the third section, index 2, \sbkeven sets BreakKind 2 on
            // Sections[1]. With a single section there is no break to describe, and the word is
            // ignored.
            if (Doc.Sections.Count() >= 2) {
                auto* before = static_cast<TSection*>(Doc.Sections[Doc.Sections.IndexOf(Section) - 1 < 0
                                                                       ? 0
                                                                       : Doc.Sections.IndexOf(Section) - 1]);
                before->Format.BreakKind = index == rw_sbknone ? 0 : index == rw_sbkpage ? 1 : index == rw_sbkeven ? 2 : 3;
            }
            return true;
        case rw_sbkcol: return true;
        case rw_ftnbj: case rw_sftnbj: s.FootnoteOptions.Position = 1; return true;
        case rw_ftntj: case rw_sftntj: s.FootnoteOptions.Position = 2; return true;
        // Footnotes and endnotes use the same format numbers, and the document word and the
        // section word of a pair share one field.
        case rw_ftnnar: case rw_sftnnar: footnoteFormat(0); return true;
        case rw_ftnnruc: case rw_sftnnruc: footnoteFormat(1); return true;
        case rw_ftnnrlc: case rw_sftnnrlc: footnoteFormat(2); return true;
        case rw_ftnnauc: case rw_sftnnauc: footnoteFormat(3); return true;
        case rw_ftnnalc: case rw_sftnnalc: footnoteFormat(4); return true;
        case rw_ftnnchi: case rw_sftnnchi: footnoteFormat(9); return true;
        case rw_ftnstart: case rw_sftnstart: s.FootnoteOptions.StartNumber = Limit(n, 1, 16383); return true;
        case rw_ftnrstcont: case rw_sftnrstcont: s.FootnoteOptions.Restart = 0; return true;
        case rw_ftnrestart: case rw_sftnrestart: s.FootnoteOptions.Restart = 1; return true;
        case rw_ftnrstpg: case rw_sftnrstpg: s.FootnoteOptions.Restart = 2; return true;
        case rw_aendnotes: s.EndnoteOptions.Position = 0; return true;
        case rw_aenddoc: s.EndnoteOptions.Position = 3; return true;
        case rw_aftnnar: case rw_saftnnar: endnoteFormat(0); return true;
        case rw_aftnnruc: case rw_saftnnruc: endnoteFormat(1); return true;
        case rw_aftnnrlc: case rw_saftnnrlc: endnoteFormat(2); return true;
        case rw_aftnnauc: case rw_saftnnauc: endnoteFormat(3); return true;
        case rw_aftnnalc: case rw_saftnnalc: endnoteFormat(4); return true;
        case rw_aftnnchi: case rw_saftnnchi: endnoteFormat(9); return true;
        case rw_aftnstart: case rw_saftnstart: s.EndnoteOptions.StartNumber = Limit(n, 1, 16383); return true;
        case rw_aftnrstcont: case rw_saftnrstcont: s.EndnoteOptions.Restart = 0; return true;
        case rw_aftnrestart: case rw_saftnrestart: s.EndnoteOptions.Restart = 1; return true;
        case rw_sectfullsaved: s.CompleteSection = 1; return true;
        case rw_sectd:
            // In the first section \sectd resets nothing, because the document-wide settings live
            // there. Inside notes, headers and footers it is ignored as well.
            if (Doc.Sections.Count() >= 2 && Section != first && !(Flags & (rfInNote | rfInHeaderFooter))) {
                // SetDefaults wipes the whole section, so what \sectd must not touch is copied out
                // first and put back after it.
                const uint8_t mirror = pp.MirrorMargins, facing = pp.DifferentOddEven;
                const TNoteOptionsRec footnotes = s.FootnoteOptions, endnotes = s.EndnoteOptions;
                s.SetDefaults();
                s.PageParams.MirrorMargins = mirror;
                s.PageParams.DifferentOddEven = facing;
                s.FootnoteOptions = footnotes;
                s.EndnoteOptions = endnotes;
                // The page size and margins come from the first section and not from the defaults,
                // since the document's own \paperw and \margl were stored there.
                const TPageParamsRec& fp = first->PageParams;
                s.PageParams.PageWidth = fp.PageWidth;
                s.PageParams.PageHeight = fp.PageHeight;
                s.PageParams.LeftMargin = fp.LeftMargin;
                s.PageParams.RightMargin = fp.RightMargin;
                s.PageParams.TopMargin = fp.TopMargin;
                s.PageParams.BottomMargin = fp.BottomMargin;
            }
            return true;
        case rw_sect:
            // In a field instruction the word is used up without ending the section.
            if (!(Flags & rfFieldInstruction)) SectionEnd();
            return true;
        default: return false;
    }
}

// A row belongs to the reader until RowEnd adds it to Doc.TableRows; from then on it must not be
// deleted here. The list is searched from its start, and null is accepted.
void TRtfReader::FreeRowUnlessOwned(TTableRow* row) {
    if (!row) return;
    if (std::find(Doc.TableRows.Items(), Doc.TableRows.Items() + Doc.TableRows.Count(), row) ==
        Doc.TableRows.Items() + Doc.TableRows.Count())
        delete row;
}

// Collects the definition of the row being read in Row and that of the next cell in CellFormat.
// \cellx turns the latter into a cell of the row; \cell and \row close content, not definitions.
bool TRtfReader::HandleTableWord(const TRtfTokenRec& token, int index) {
    const int32_t n = RtfTokenParam(token);
    TTableRow& r = *Row;
    TTableCell& c = CellFormat;
    switch (index) {
        case rw_trowd:
            FreeRowUnlessOwned(Row);
            Row = new TTableRow;
            return true;
        case rw_trleft: r.LeftOffset = Limit(n, -kMaxTwips, kMaxTwips); return true;
        case rw_trrh: r.Height = Limit(n, -kMaxTwips, kMaxTwips); return true;
        case rw_trgaph:
            // Insets run left, top, right, bottom, so this sets left and right. A later \trpaddl
            // or \trpaddr replaces its side.
            r.DefaultInsets[0] = r.DefaultInsets[2] = Limit(n, 0, kMaxTwips);
            return true;
        case rw_trpaddl: r.DefaultInsets[0] = Limit(n, 0, kMaxTwips); return true;
        case rw_trpaddt: r.DefaultInsets[1] = Limit(n, 0, kMaxTwips); return true;
        case rw_trpaddr: r.DefaultInsets[2] = Limit(n, 0, kMaxTwips); return true;
        case rw_trpaddb: r.DefaultInsets[3] = Limit(n, 0, kMaxTwips); return true;
        case rw_trql: r.Alignment = 0; return true;
        case rw_trqc: r.Alignment = 1; return true;
        case rw_trqr: r.Alignment = 2; return true;
        case rw_trhdr: r.HeadingRow = 1; return true;
        case rw_trkeep: r.CannotSplit = 1; return true;
        // A negative index means the automatic colour; others go through the colour table.
        case rw_trcbpat: r.BackColor = static_cast<uint32_t>(n < 0 ? kAutoColorValue : Color(n)); return true;
        case rw_trcfpat: r.PatternColor = static_cast<uint32_t>(n < 0 ? kAutoColorValue : Color(n)); return true;
        // An out-of-range shading is ignored and not clamped, so the earlier value stays.
        case rw_trshdng: if (n >= 0 && n <= 10000) r.Shading = n; return true;
        case rw_trftswidth: RowWidthUnit = n; return true;
        // The unit has to be read before the width: unit 2 makes the number a relative width, and
        // other units reset it to 0.
        case rw_trwwidth: r.RelativeWidth = RowWidthUnit == 2 ? n : 0; return true;
        case rw_cellx:
            // \cellx closes a cell definition, so the cell's properties stand before it. The cell
            // is copied into the row, then CellFormat and the border target start afresh and the
            // next cell inherits nothing from this one.
            if (!Doc.GetStateFlag(sfReadNoTables) && r.GetCellCount() < kMaxTableCells) {
                c.RightX = std::min(n, kMaxTwips);
                r.Cells.push_back(c);
                InitCellFormat(CellFormat);
                Border = TRtfBorderTarget{};
            }
            return true;
        case rw_clpadl: c.Insets[0] = Limit(n, 0, kMaxTwips); return true;
        case rw_clpadt: c.Insets[1] = Limit(n, 0, kMaxTwips); return true;
        case rw_clpadr: c.Insets[2] = Limit(n, 0, kMaxTwips); return true;
        case rw_clpadb: c.Insets[3] = Limit(n, 0, kMaxTwips); return true;
        case rw_clvertalt: c.VertAlign = 0; return true;
        case rw_clvertalc: c.VertAlign = 1; return true;
        case rw_clvertalb: c.VertAlign = 2; return true;
        // The first cell of a vertical merge carries both marks, a continued one Merged alone.
        case rw_clvmgf: c.MergeFirst = c.Merged = 1; return true;
        case rw_clvmrg: c.Merged = 1; return true;
        case rw_clrltvwdth: c.RelativeWidth = 1; return true;
        case rw_clcbpat: c.BackColor = static_cast<uint32_t>(n < 0 ? kAutoColorValue : Color(n)); return true;
        case rw_clcfpat: c.PatternColor = static_cast<uint32_t>(n < 0 ? kAutoColorValue : Color(n)); return true;
        case rw_clshdng: if (n >= 0 && n <= 10000) c.Shading = n; return true;
        // The padding units are accepted without effect; the padding values are stored as they
        // come.
        case rw_clpadfl: case rw_clpadft: case rw_clpadfr: case rw_clpadfb:
        case rw_trpaddfl: case rw_trpaddft: case rw_trpaddfr: case rw_trpaddfb:
            return true;
        case rw_cell:
            if (!SkipText && !(Flags & rfFieldInstruction)) CellEnd();
            return true;
        case rw_row:
            if (!SkipText && !(Flags & rfFieldInstruction) && !Doc.GetStateFlag(sfReadNoTables)) RowEnd();
            return true;
        default: return false;
    }
}

void TRtfReader::CellEnd() {
    // Where tables are not read, or the row already holds kMaxTableCells cells, the cell's text is
    // kept as an ordinary paragraph.
    if (Doc.GetStateFlag(sfReadNoTables) || CellsRead >= kMaxTableCells) {
        ParagraphEnd(rw_par);
        return;
    }
    Par->AppendCellEnd();
    ++CellsRead;
    StartNewParagraph();
}

// The missing cells of a row that defines more than it holds become empty cell paragraphs, so the row's
// cell-end marks and its cell definitions always agree.
void TRtfReader::RowEnd() {
    TTableRow& r = *Row;
    // With four cells defined, two read and text pending, the text becomes the third cell and the
    // loop adds one empty cell.
    if (CellsRead < r.GetCellCount()) {
        // Close the paragraph that was being built as the next cell, then add empty cells.
        if (Par->GetCharCount() > 0) {
            Par->AppendCellEnd();
            ++CellsRead;
            StartNewParagraph();
        }
        while (CellsRead < r.GetCellCount()) {
            Par->Format.InTable = 1;
            Par->AppendCellEnd();
            ++CellsRead;
            StartNewParagraph();
        }
    }
    // The opposite case: more cells read than defined. Each added definition is 720 twips wide, so
    // three cells with one edge at 2000 get further edges at 2720 and 3440, limited to kMaxTwips.
    while (r.GetCellCount() < CellsRead && r.GetCellCount() < kMaxTableCells) {
        TTableCell cell;
        InitCellFormat(cell);
        const int32_t last = r.GetCellCount() > 0 ? r.Cells.back().RightX : r.LeftOffset;
        cell.RightX = std::min(last + 720, kMaxTwips);
        r.Cells.push_back(cell);
    }
    // The row end gets a paragraph to itself; what was still pending after the last cell is
    // discarded.
    Par->Content.Clear();
    Par->Classes.Clear();
    Par->Format.InTable = 1;
    // Doc.TableRows holds the row from here on, which is why FreeRowUnlessOwned will spare it.
    Doc.TableRows.Add(Row);
    Par->AppendObjectChar(ckRowEnd, Row->Handle());
    // A following row without its own \trowd uses the same definitions. Just the TTableRowData
    // part is copied, so the new row remains an object of its own.
    auto* next = new TTableRow;
    static_cast<TTableRowData&>(*next) = static_cast<const TTableRowData&>(*Row);
    Row = next;
    CellsRead = 0;
    StartNewParagraph();
    Par->Format.InTable = 0;
}

void TRtfReader::SectionEnd() {
    // A section cannot end inside a table, a note or other text outside the main story; there the
    // break is reduced to a paragraph end.
    if (Doc.GetStateFlag(sfReadOutsideMain) || Doc.GetStateFlag(sfReadInTable) || Par->Format.InTable || StoryPars) {
        if (!SkipText) ParagraphEnd(rw_par);
        return;
    }
    // The mark refers to the section it closes, so the words read so far belong to the text before
    // it. The new section starts as a copy, which is what remains in force if no \sectd follows.
    Par->AppendObjectChar(ckSectionBreak, Section->Handle());
    auto* next = new TSection(&Doc);
    next->Assign(*Section);
    next->CompleteSection = 0;
    Doc.Sections.Add(next);
    Doc.SectionIndex.Add(next);
    Section = next;
    // The new section's \colw words need a \colno of their own.
    Column = 0;
    StartNewParagraph();
}

// Hands the unfinished row to the caller and starts an empty one. The result has to go back
// through RestoreTableContext, because Row no longer points to the saved row.
TRtfTableContext TRtfReader::SaveTableContext() {
    TRtfTableContext saved{Row, CellFormat, CellsRead};
    Row = new TTableRow;
    InitCellFormat(CellFormat);
    CellsRead = 0;
    return saved;
}

void TRtfReader::RestoreTableContext(const TRtfTableContext& saved) {
    // The inner row goes unless the document took it; only then can the pointer be replaced by the
    // saved one.
    FreeRowUnlessOwned(Row);
    Row = saved.Row;
    CellFormat = saved.CellFormat;
    CellsRead = saved.CellsRead;
}
