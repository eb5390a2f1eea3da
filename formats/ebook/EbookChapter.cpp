// One content document of a book: the chapter's paragraphs as XHTML 1.1 with their classes, runs in spans,
// tables, bordered and shaded blocks, bookmarks, links and the notes linked both ways.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "document/Doc.h"
#include "document/HandleTable.h"
#include "document/fields/Field.h"
#include "document/fields/FieldInstr.h"
#include "document/formatting/BorderSet.h"
#include "document/tables/CellShading.h"
#include "document/tables/TableRow.h"
#include "foundation/List.h"
#include "document/formatting/DropCapRecord.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/ContentStream.h"
#include "document/fonts/FontManager.h"
#include "document/fonts/FontQueries.h"
#include "document/paragraphs/Par.h"
#include "document/shapes/DocGraphic.h"
#include "document/shapes/Shape.h"
#include "formats/ColorText.h"
#include "formats/DocSave.h"
#include "formats/ebook/EbookChapterFiles.h"
#include "formats/ebook/EbookCss.h"
#include "formats/ebook/EbookWriterInternal.h"
#include "foundation/Constants.h"
#include "foundation/files/Files.h"
#include "foundation/numbers/IntMath.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/CompareLocale.h"

namespace {

// Occurs in pairs. AddMarkup puts one before and one after its tags; Flush and Emit flip a flag at
// each, so a lost one would turn the following text into raw markup and escape the tags after it.
constexpr wchar_t kMarkup = 1;  // encloses raw markup inside the pending text

// Works character by character, so an ampersand it has written is not escaped again. Quotes are
// replaced as well, which lets the result stand in an attribute.
std::string Escape(const std::wstring& text) {
    std::wstring out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        if (c == L'&') out += L"&amp;";
        else if (c == L'<') out += L"&lt;";
        else if (c == L'>') out += L"&gt;";
        else if (c == L'"') out += L"&quot;";
        else out += c;
    }
    return WideToUtf8(out);
}

std::string Attr(const std::wstring& text) {
    return Escape(XmlSafeText(text));
}

bool IsBreakClass(uint8_t c) {
    return c >= 2 && c <= 8;
}

// The address a hyperlink field goes to, as the book writes it; empty: no link.
std::wstring LinkAddress(const std::wstring& address) {
    std::wstring a = address;
    // The order of the tests counts: a web address may itself contain an @, so the known prefixes
    // are tried before the search for a bare mail address. Case is ignored, and the http test
    // covers https too.
    if (a.size() >= 4 && _wcsnicmp(a.c_str(), L"www.", 4) == 0) return L"http://" + a;
    if (a.size() >= 4 && _wcsnicmp(a.c_str(), L"http", 4) == 0) return a;
    if (a.size() >= 7 && _wcsnicmp(a.c_str(), L"mailto:", 7) == 0) return a;
    // A bare e-mail address would be read as a file beside the chapter.
    if (a.find(L'@') != std::wstring::npos) return L"mailto:" + a;
    // Other targets, such as a file path, give an empty address; OpenLinkTo then opens nothing and
    // the field's text stays plain.
    return {};
}

// Turns the paragraphs of one chapter into lines of XHTML. WriteParagraph builds one element in
// Line; WalkContent reads the paragraph's content, keeps the current format in Cur and gathers
// text in Pending; Flush moves Pending into Line through Emit. Pending has no format of its own,
// so Flush has to run before Cur changes and before anything is appended to Line directly.
// Otherwise text gets the wrong class or lands behind a tag it belongs before. The CSS classes are
// collected in Pass, which outlives this writer.
class TChapterWriter {
public:
    TChapterWriter(TEbookPass& pass, size_t entry, TEbookChapterFiles& lines)
        : Pass(pass), Doc(pass.Doc), Entry(entry), Lines(lines), CoverChapter(pass.IsCoverChapter(entry)),
          PictureChapter(pass.IsPictureChapter(entry)) {
        // Chapters merged into this one lie directly behind it in the list. The first paragraph of
        // each gets an id, so that navigation can still point into this document.
        for (size_t e = entry + 1; e + 1 < pass.Chapters.size() && pass.Chapters[e].Merged; ++e)
            NavAnchors.insert(pass.Chapters[e].First);
    }

    // Tables are not walked as objects: the start and end of tables, rows and cells are recognised
    // from each paragraph's table flag and the class of its last character. Both bounds are
    // inclusive.
    void Write(int32_t first, int32_t last) {
        LastPar = last;
        for (int32_t i = first; i <= last; ++i) {
            const TPar& par = *Doc.GetPar(i);
            const int32_t count = par.GetCharCount();
            const uint8_t end = count > 0 ? par.GetCharClass(count - 1) : 0;
            if (par.Format.InTable) {
                // The row-end paragraph has no content to write. The cell is closed before the row
                // because CloseRow may add further cells.
                if (end == kClassRowEnd) {
                    CloseCell();
                    CoveredCell = false;
                    if (RowOpen) CloseRow();
                    RowOpen = false;
                    continue;
                }
                if (!TableOpen) {
                    // A list opened before the table would otherwise enclose it, and a list may
                    // hold nothing but items. FindColumns has to run before the first row, since
                    // ColumnOf searches the edges it collects.
                    CloseLists();
                    Lines.Line("<table style=\"border-spacing:0;border-collapse:collapse\">");
                    FindColumns(i);
                }
                if (!RowOpen) {
                    CurRow = Doc.GetTableRow(i);
                    Lines.Line(RowStart(i));
                    // A row that starts right of the table's first column edge: an empty cell up to it.
                    const TTableRow* row = Doc.GetTableRow(i);
                    // With edges 0, 1000 and 3000, a row starting at 1000 gets Column 1 and one
                    // empty cell in front.
                    Column = row ? ColumnOf(row->LeftOffset) : 0;
                    if (Column > 0) Lines.Line(FillerCell(Column));
                }
                TableOpen = RowOpen = true;
                if (!CellOpen && !CoveredCell) {
                    // CellStart moves Column on, so it must be called once for each cell, at its
                    // first paragraph; the two flags see to that. An empty result marks a covered
                    // cell.
                    const std::string td = CellStart(i);
                    if (td.empty()) CoveredCell = true;
                    else Lines.Line(td);
                    CellOpen = !CoveredCell;
                }
                // A cell that continues a vertical merge is drawn by the cell that starts it.
                if (CoveredCell) {
                    if (end == kClassCellEnd) CoveredCell = false;
                    continue;
                }
                WriteParagraph(i);
                if (end == kClassCellEnd) CloseCell();
                continue;
            }
            // Does nothing unless a table is open, so it can run before each paragraph outside
            // tables.
            CloseTable();
            WriteParagraph(i);
        }
        // The box goes first because it may stand inside a cell that CloseTable is about to end.
        CloseBorder();
        CloseTable();
        CloseLists();
    }

    std::vector<std::string> PendingAnchors;
    bool Wrote = false;

private:
    std::string RowStart(int32_t i) const {
        const TTableRow* row = Doc.GetTableRow(i);
        // The sign, which tells an exact height from a minimum, is dropped below: -400 and 400
        // give the same style. A height of 0 leaves the row to its content.
        if (!row || row->Height == 0) return "<tr>";
        return "<tr style=\"height:" + TwipsToEm(std::abs(row->Height), 22) + "\">";
    }

    // The index is the number in the class name. Styles are appended and never moved, so names
    // already written stay valid, and equal styles from any chapter of the pass share one class.
    int CellClass(const std::string& style) {
        const auto it = std::find(Pass.CellClasses.begin(), Pass.CellClasses.end(), style);
        if (it != Pass.CellClasses.end()) return static_cast<int>(it - Pass.CellClasses.begin());
        Pass.CellClasses.push_back(style);
        return static_cast<int>(Pass.CellClasses.size()) - 1;
    }

    // Stands in for grid columns that a row does not reach. Both callers that pass a computed
    // count make sure it is at least 1.
    std::string FillerCell(int32_t columns) {
        return "<td colspan=\"" + std::to_string(columns) + "\" class=\"td" + std::to_string(CellClass("border:none")) +
               "\"></td>";
    }

    // The sorted cell edges of all rows of the table that starts at the paragraph (near edges kept apart).
    void FindColumns(int32_t i) {
        Edges.clear();
        TList rows;
        TDocRangeRec range{};
        Doc.GetTableRows(i, rows, range);
        for (int r = 0; r < rows.Count(); ++r) {
            const auto* row = static_cast<const TTableRow*>(static_cast<TObject*>(rows[r]));
            Edges.push_back(row->LeftOffset);
            for (const TTableCell& cell : row->Cells) Edges.push_back(cell.RightX);
        }
        std::sort(Edges.begin(), Edges.end());
        Edges.erase(std::unique(Edges.begin(), Edges.end()), Edges.end());
        // Both flags describe the whole table and are needed before its rows are written.
        FullRow = HeightColumn = false;
        for (int r = 0; r < rows.Count(); ++r) {
            const auto* row = static_cast<const TTableRow*>(static_cast<TObject*>(rows[r]));
            if (row->Height == 0) continue;
            // One row with a height and a covered cell is enough. The extra column must then
            // appear in all rows, or their column counts would differ.
            for (const TTableCell& cell : row->Cells) HeightColumn |= cell.Merged && !cell.MergeFirst;
        }
        for (int r = 0; r < rows.Count() && !FullRow; ++r) {
            const auto* row = static_cast<const TTableRow*>(static_cast<TObject*>(rows[r]));
            // Three edges bound two columns, so a row at column 0 with two cells fills them. A
            // single such row is enough and ends the search.
            FullRow = ColumnOf(row->LeftOffset) == 0 && row->GetCellCount() + 1 == static_cast<int32_t>(Edges.size());
        }
    }

    // The first column edge within 4 twips of x.
    int32_t ColumnOf(int32_t x) const {
        // The first edge in reach wins: with 0, 1000 and 1003, both 1000 and 1003 give column 1.
        // CellStart makes up for this by moving at least one column on.
        for (size_t c = 0; c < Edges.size(); ++c)
            if (std::abs(Edges[c] - x) <= 4) return static_cast<int32_t>(c);
        return 0;
    }

    static TBorderRec BorderOf(const TCellBorder& b) {
        return TBorderRec{b.Width, b.Style, b.Color, b.Distance};
    }

    // The start tag of the cell the paragraph opens: its vertical alignment, the rows it spans, and a class of
    // its padding, shading and borders; empty for a cell that continues a vertical merge.
    std::string CellStart(int32_t i) {
        // Reset first, so that a cell without shading does not inherit the colour of the cell
        // before it.
        CellShading = kAutoColorValue;
        const TTableRow* row = Doc.GetTableRow(i);
        const int32_t index = Doc.GetCellIndex(i);
        if (!row || index < 0 || index >= row->GetCellCount()) return "<td>";
        const TTableCell& cell = row->Cells[static_cast<size_t>(index)];
        // A cell takes at least one column. With edges 0, 1000, 1003, 2000 and Column at 1, a cell
        // ending at 1003 is found at column 1 again; the maximum makes it 2 and the span 1.
        const int32_t right = std::max(ColumnOf(cell.RightX), Column + 1), columns = right - Column;
        // Moved on before the return for a covered cell, since such a cell still occupies its
        // columns and the next one is measured from there.
        Column = right;
        if (cell.Merged && !cell.MergeFirst) return {};
        std::string td = std::string("<td valign=\"") +
                         (cell.VertAlign == 0 ? "top" : cell.VertAlign == 1 ? "middle" : "bottom") + "\"";
        if (cell.MergeFirst) {
            const int32_t span = RowSpan(i, *row, index);
            if (span > 1) td += " rowspan=\"" + std::to_string(span) + "\"";
        }
        if (columns > 1) td += " colspan=\"" + std::to_string(columns) + "\"";
        int32_t inset[4];
        // Each side falls back to the row's default on its own. Insets are stored as left, top,
        // right, bottom, while PaddingToCss takes left, right, top, bottom.
        for (int k = 0; k < 4; ++k)
            inset[k] = cell.Insets[k] != kUndefinedCellValue ? cell.Insets[k] : row->DefaultInsets[k];
        std::string style = PaddingToCss(inset[0], inset[2], inset[1], inset[3]);
        const uint32_t shading = CellShadingColor(cell, row);
        if (shading != 0xFF000000u) {
            // Kept for the cell's paragraphs: automatic text colour is chosen to contrast with it.
            CellShading = static_cast<int32_t>(shading);
            style += "background:" + ColorToHtml(CellShading) + ";";
        }
        style += BordersToCss(BorderOf(cell.Borders[0]), BorderOf(cell.Borders[2]), BorderOf(cell.Borders[1]),
                              BorderOf(cell.Borders[3]));
        // Without the last semicolon the style is in the form in which it is compared and stored
        // as a class.
        if (!style.empty() && style.back() == ';') style.pop_back();
        return td + " class=\"td" + std::to_string(CellClass(style)) + "\">";
    }

    // A cell record holds its right edge alone; its left edge is that of the neighbour before it,
    // or the row's offset for the first cell.
    static int32_t LeftEdge(const TTableRow& row, int32_t index) {
        return index == 0 ? row.LeftOffset : row.Cells[static_cast<size_t>(index - 1)].RightX;
    }

    // 1 and the following rows holding a cell at the same left edge (within 4 twips) that continues the merge.
    int32_t RowSpan(int32_t i, const TTableRow& row, int32_t index) const {
        TList rows;
        TDocRangeRec range{};
        Doc.GetTableRows(i, rows, range);
        int32_t at = -1;
        // The row is found by identity, not by content, since rows can be alike. If it is not in
        // the list the cell spans just itself.
        for (int r = 0; r < rows.Count(); ++r)
            if (rows[r] == &row) at = r;
        if (at < 0) return 1;
        const int32_t left = LeftEdge(row, index);
        int32_t span = 1;
        for (int r = at + 1; r < rows.Count(); ++r) {
            const auto* next = static_cast<const TTableRow*>(static_cast<TObject*>(rows[r]));
            bool continues = false;
            // Cells are matched by position and not by index, as rows may be divided differently.
            // For a merge starting at 2000, continuing cells at 1998 and 2000 in the next two rows
            // give 3; a row without such a cell ends the count.
            for (int32_t c = 0; c < next->GetCellCount(); ++c)
                if (std::abs(LeftEdge(*next, c) - left) <= 4) {
                    continues = next->Cells[static_cast<size_t>(c)].Merged && !next->Cells[static_cast<size_t>(c)].MergeFirst;
                    break;
                }
            if (!continues) break;
            ++span;
        }
        return span;
    }

    // The list levels an item needs: lists that cannot go on are closed, missing levels opened (a deeper level in
    // an item of its own), deeper ones closed.
    void OpenListItem(int32_t i) {
        const int32_t level = Pass.ListItemLevel(i), format = Pass.ListItemFormat(i);
        // Decides between ul and ol; formats from 23 up, except 255, make a bulleted list.
        const bool bullets = format >= 23 && format != 255;
        const int32_t number = Doc.GetPar(i)->ListNumber;
        if (level < static_cast<int32_t>(OpenLists.size())) {
            const TOpenList& same = OpenLists[static_cast<size_t>(level)];
            // A numbered item goes on in the open list if it follows directly: 4 after 3 stays, 1
            // after 3 closes all levels and starts afresh. Bullets need just the same format.
            // Levels not open yet have nothing to compare with.
            if (same.Format != format || (!bullets && number != same.Number + 1)) CloseLists();
        }
        // A deeper list sits in an item of its own, so each step closes the list and then that
        // item. At least one level stays open, hence the item is always there.
        while (static_cast<int32_t>(OpenLists.size()) > level + 1) {
            Lines.Line("</" + OpenLists.back().Tag + ">");
            OpenLists.pop_back();
            Lines.Line("</li>");
        }
        // With nothing open, an item at level 2 opens three lists, the second and third each
        // inside a bare item. Levels opened on the way keep number 0, so a later item numbered 1
        // with the same format can continue them.
        while (static_cast<int32_t>(OpenLists.size()) < level + 1) {
            if (!OpenLists.empty()) Lines.Line("<li class=\"linone\">");
            const std::string tag = bullets ? "ul" : "ol";
            Lines.Line("<" + tag + ">");
            OpenLists.push_back({tag, format, 0});
        }
        OpenLists.back().Format = format;
        OpenLists.back().Number = number;
    }

    void CloseLists() {
        while (!OpenLists.empty()) {
            Lines.Line("</" + OpenLists.back().Tag + ">");
            OpenLists.pop_back();
            // The outermost list has no enclosing item, so nothing is closed for it.
            if (!OpenLists.empty()) Lines.Line("</li>");
        }
    }

    void CloseCell() {
        if (CellOpen) {
            // Must come before the td is closed, or the list would overlap it.
            CloseLists();  // a list inside a cell ends with it
            Lines.Line("</td>");
        }
        CellOpen = false;
    }

    void CloseRow() {
        const int32_t last = static_cast<int32_t>(Edges.size()) - 1;
        // With four edges the last index is 3; a row that has reached column 2 gets one empty
        // cell. This keeps the number of columns equal in all rows.
        if (Column < last) Lines.Line(FillerCell(last - Column));
        if (HeightColumn) {
            // A row whose cells are all covered by merges above would collapse; this empty cell holds its height.
            const int32_t height = CurRow ? std::abs(CurRow->Height) : 0;
            const std::string style =
                height == 0 ? "width:0;border:none" : "width:0;height:" + TwipsToEm(height, 22) + ";border:none";
            Lines.Line("<td class=\"td" + std::to_string(CellClass(style)) + "\"></td>");
        }
        Lines.Line("</tr>");
    }

    // Closes from the inside out: cell, row, table. Each step checks its own flag, so a chapter
    // that ends in mid-row still gives well-formed output.
    void CloseTable() {
        CloseCell();
        if (RowOpen) CloseRow();
        // A single column needs no such row, as its two edges are the table's own.
        if (TableOpen && !FullRow && Edges.size() > 2) {
            // No row has a cell in every column: a row of empty cells gives the columns their edges.
            Lines.Line("<tr style=\"height:0;border:none\">");
            const std::string cell = "<td class=\"td" + std::to_string(CellClass("border:none")) + "\"></td>";
            // One cell for each gap between neighbouring edges, so one fewer than there are edges.
            for (size_t c = 0; c + 1 < Edges.size(); ++c) Lines.Line(cell);
            if (HeightColumn)
                Lines.Line("<td class=\"td" + std::to_string(CellClass("width:0;border:none")) + "\"></td>");
            Lines.Line("</tr>");
        }
        if (TableOpen) Lines.Line("</table>");
        TableOpen = RowOpen = CoveredCell = false;
    }

    // For paragraphs that have no element able to hold an id. The ids wait in PendingAnchors and
    // are placed in the next paragraph written, so links to them still find a target.
    void CollectAnchors(int32_t i) {
        if (NavAnchors.count(i)) PendingAnchors.push_back("ncx" + std::to_string(i));
        for (int k = 0; k < Doc.FieldIndex.Count(); ++k) {
            const auto* f = static_cast<const TField*>(Doc.FieldIndex[k]);
            if (f->Range.StartPos.ParIndex != i) continue;
            // The number is the field's place in the index. Bookmarks with flag 2 are left out, as
            // in FieldStart.
            if ((f->Kind == fkBookmark && !(f->Flags & 2)) || f->Kind == fkNoteReference)
                PendingAnchors.push_back("a" + std::to_string(k));
        }
    }

    void WriteParagraph(int32_t i) {
        ParIndex = i;
        TPar& par = *Doc.GetPar(i);
        // Skipped before anything else is touched, so open lists and boxes carry on past it.
        if (Pass.IsSkippedParagraph(i)) {
            CollectAnchors(i);
            return;
        }
        Wrote = true;
        Slot = Pass.Slot(i);
        const bool item = !CoverChapter && Pass.IsHtmlListItem(i);
        // Any other paragraph ends the open lists; its element would otherwise stand directly
        // inside one.
        if (!item) CloseLists();
        if (const TShape* rule = RuleOf(i)) {
            WriteRule(i, *rule);
            return;
        }
        // Slot 0 is body text; slot 1 gives h1, slot 2 h2 and so on.
        const std::string tag = Slot == 0 ? "p" : "h" + std::to_string(Slot);
        // A bordered paragraph and a shaded one get blocks of their own around the element; a list item carries
        // them itself, since only items may stand in a list.
        int closers = 0;
        bool endsSpan = false;
        std::string itemStyle;
        if (const TBorderSetRec* set = BordersOf(i)) {
            const TBorderRec* b = set->Borders;
            const std::string css = BordersToCss(b[bdLeft], b[bdRight], b[bdTop], b[bdBottom]) +
                                    PaddingToCss(b[bdLeft].Distance, b[bdRight].Distance, b[bdTop].Distance,
                                                 b[bdBottom].Distance);
            if (item) {
                itemStyle += css;
            } else {
                // Adjacent paragraphs with the same borders and indents stand in one box, divided by the
                // between-border when the set has one.
                if (!BorderOpen) {
                    Lines.Line("<div style=\"" + css + "\">");
                    BorderOpen = true;
                } else if (b[bdInside].Style != kNoBorderLine && b[bdInside].Style != kUndefinedBorderStyle) {
                    Lines.Line("<div style=\"" + BorderToCss(b[bdInside], "border-top") +
                                    "padding-bottom:" + TwipsToEm(b[bdInside].Distance, 22) + "\"></div>");
                }
                // Looks one paragraph ahead to see whether the box goes on. It is closed after
                // this paragraph's line, at the end of the method.
                endsSpan = !SameBorderSpan(i, i + 1);
            }
        }
        if (par.Format.BackColor != kAutoColorValue && par.Format.BackColor != kUndefined && !par.Format.InTable) {
            const std::string css = "background:" + ColorToHtml(par.Format.BackColor);
            if (item) {
                // The border CSS may or may not end in a semicolon; one is added just where it is
                // missing, so the two declarations do not run together.
                itemStyle += (itemStyle.empty() || itemStyle.back() == ';' ? "" : ";") + css;
            } else {
                Lines.Line("<div style=\"" + css + "\">");
                ++closers;
            }
        }
        if (item) {
            // Writes the list tags straight to the output, so it has to run before the item's own
            // line is sent.
            OpenListItem(i);
            Line = "<li class=\"li" + std::to_string(Pass.ListItemClass(i)) + "\"" +
                   (itemStyle.empty() ? std::string() : " style=\"" + itemStyle + "\"") + ">";
        } else {
            Line = CoverChapter ? "<" + tag + " class=\"p0\">"
                                : "<" + tag + " class=\"" + tag + std::to_string(Pass.ParClass(i)) + "\">";
        }
        if (NavAnchors.count(i)) Line += "<a id=\"ncx" + std::to_string(i) + "\"></a>";
        for (const std::string& id : PendingAnchors) Line += "<a id=\"" + id + "\"></a>";
        PendingAnchors.clear();
        // Taken after the anchors, so a paragraph holding nothing but anchors still counts as
        // empty below and keeps its height.
        const size_t emptyLength = Line.size();

        // Formats do not carry over from the paragraph before: each starts from the default, and
        // the records in its content change it from there.
        Cur = DefaultCharFormat;
        LineHeight = Pass.LineHeightOf(i);
        // A table paragraph without a colour of its own stands on its cell's shading; any other
        // uses its own value.
        Shading = par.Format.InTable && (par.Format.BackColor == kAutoColorValue || par.Format.BackColor == kUndefined)
                      ? CellShading
                      : par.Format.BackColor;
        OpenLink = nullptr;
        DropText = false;
        // Floating pictures anchored here come first.
        if (par.AnchoredObjects)
            for (int k = 0; k < par.AnchoredObjects->Count(); ++k)
                if (auto* shape = dynamic_cast<TShape*>(static_cast<TObject*>((*par.AnchoredObjects)[k])))
                    WritePicture(*shape, i);
        bool lineStart = true;
        if (!item && par.Format.AutoList && par.ListLabel && par.ListLabel->Content.Length() > 0) {
            // The label as text in its own formats (a picture bullet at the label's scale), its follow character
            // a space; the paragraph's text then starts from its own format again.
            LabelScale = par.ListLabel->LabelPictureScale;
            WalkContent(*par.ListLabel, true);
            // Back to 0 before the text is walked, or pictures in the paragraph would be scaled as
            // bullets.
            LabelScale = 0;
            Flush();
            Cur = DefaultCharFormat;
            // After a label the text no longer starts a line, so its leading spaces stay ordinary
            // ones.
            lineStart = false;
        }
        // Cleared so that a field left open in the label or in an earlier paragraph does not
        // affect this text.
        SymbolField = nullptr;
        SymbolFont = kUndefined;
        NoteRef = nullptr;
        WalkContent(par, lineStart);
        Flush();
        if (DropCap) Line += "</span>";  // a drop cap never outlives its paragraph
        DropCap = nullptr;
        // A hyperlink that runs on into later paragraphs is cut here, since an a element cannot
        // cross the end of its paragraph. Its FieldEnd then finds no open link and writes nothing.
        if (OpenLink) Line += "</a>";
        OpenLink = nullptr;
        if (Line.size() == emptyLength) {
            // An empty paragraph keeps its line, as high as its mark's format makes it.
            const std::string cls = CoverChapter ? std::string() : Pass.CharClass(Slot, EmitFormat(), LineHeight);
            Line += cls.empty() ? "&nbsp;" : "<span class=\"" + cls + "\">&nbsp;</span>";
        }
        Line += item ? std::string("</li>") : "</" + tag + ">";
        Lines.Line(Line);
        // The shading block lies inside the border box, so it is closed first.
        for (; closers > 0; --closers) Lines.Line("</div>");
        if (endsSpan) CloseBorder();
    }

    void CloseBorder() {
        if (BorderOpen) Lines.Line("</div>");
        BorderOpen = false;
    }

    // The border set of a paragraph that draws lines; nil otherwise.
    const TBorderSetRec* BordersOf(int32_t i) const {
        const TPar& par = *Doc.GetPar(i);
        if (par.Format.BorderSet <= 0) return nullptr;
        const TBorderSetRec* set = GetBorderSet(par.Format.BorderSet);
        return set && HasBorderLines(*set) ? set : nullptr;
    }

    // The next paragraph goes on in the same box: the same borders and indents, in the same place, written as a
    // paragraph of its own (no list item, no rule).
    bool SameBorderSpan(int32_t i, int32_t next) const {
        if (next > LastPar || Pass.IsSkippedParagraph(next) || RuleOf(next)) return false;
        const TBorderSetRec* a = BordersOf(i);
        const TBorderSetRec* b = BordersOf(next);
        // The whole set is compared, the line between paragraphs included. Sets with equal
        // contents match even under different numbers.
        if (!a || !b || std::memcmp(a, b, sizeof *a) != 0) return false;
        const TParFormatRec& f = Doc.GetPar(i)->Format;
        const TParFormatRec& g = Doc.GetPar(next)->Format;
        if (f.LeftIndent != g.LeftIndent || f.RightIndent != g.RightIndent || f.FirstIndent != g.FirstIndent ||
            f.InTable != g.InTable)
            return false;
        // A box may not reach out of its cell, so the last paragraph of a cell ends it.
        if (f.InTable && Doc.GetPar(i)->GetCharClass(Doc.GetPar(i)->GetCharCount() - 1) == kClassCellEnd) return false;
        // On the cover nothing is written as a list item, so the test does not apply there.
        return CoverChapter || !Pass.IsHtmlListItem(next);
    }

    // A horizontal line standing alone in its paragraph; nil otherwise.
    const TShape* RuleOf(int32_t i) const {
        const TPar& par = *Doc.GetPar(i);
        // Two characters are the line itself and the paragraph's end; with any more the line would
        // not stand alone.
        if (par.GetCharCount() != 2) return nullptr;
        const auto* shape = dynamic_cast<const TShape*>(Doc.GetShapeAt(TDocPosRec{i, 0, 0, kLineToLookUp}));
        return shape && shape->IsHorizontalLine() ? shape : nullptr;
    }

    // The line as an hr element whose class holds its width, alignment, height and colour; the paragraph's
    // anchors go before it, since an hr holds nothing.
    void WriteRule(int32_t i, const TShape& rule) {
        const TPar& par = *Doc.GetPar(i);
        CollectAnchors(i);
        for (const std::string& id : PendingAnchors) Lines.Line("<div id=\"" + id + "\"></div>");
        PendingAnchors.clear();
        const TShapeProps& props = *rule.Props;
        const int32_t base = Pass.Slots[Slot].Base[cpSize];
        std::string width;
        const int32_t pct = props.GetProp(spPctHR);
        // The value is in tenths of a percent, valid from 1 % to 100 %. 500 gives a width of 50 %
        // and margins of 25 % on both sides, which centres the line.
        if (pct >= 10 && pct <= 1000) {
            const int32_t percent = pct / 10, side = std::max(0, (100 - percent) / 2);
            width = std::to_string(percent) + "%;margin-left:" + std::to_string(side) + "%;margin-right:" +
                    std::to_string(side) + "%;";
        } else {
            const int32_t w = props.GetProp(spWidthHR);
            // Without a usable width the line runs across the page.
            width = w < 1 || w == kUndefinedValue ? std::string("100%;") : TwipsToEm(w, base) + ";";
        }
        std::string align;
        const int32_t a = props.GetProp(spAlignHR);
        // Appended behind the width's margins on purpose: the later declaration wins, so a
        // left-aligned line of 50 % loses its 25 % left margin and starts at the edge.
        if (a == 0) align = ";text-align:left;margin-left:0";
        else if (a == 2) align = ";text-align:right;margin-right:0";
        int32_t height = props.GetProp(spHeightHR);
        // A height outside 2 to 31680 twips is replaced by 30 twips, which is 1.5 points.
        if (height < 2 || height > 31680) height = 30;
        int32_t color = props.GetProp(spFillColor);
        if (color == kUndefinedValue || color == kAutoColorValue) color = 0x808080;
        std::string style = "width:" + width + "height:" + TwipsToEm(height, base) + ";background:" +
                            ColorToHtml(color) + ";border:0" + align;
        // 0xFFFF means not set. The cast reads the rest as signed, so 0xFFEC becomes a margin of
        // -20 twips.
        if (par.EffSpaceBefore != 0xFFFF) style += ";margin-top:" + Em(static_cast<int16_t>(par.EffSpaceBefore));
        if (par.EffSpaceAfter != 0xFFFF) style += ";margin-bottom:" + Em(static_cast<int16_t>(par.EffSpaceAfter));
        const auto it = std::find(Pass.RuleClasses.begin(), Pass.RuleClasses.end(), style);
        // The index is taken before the push, which may move the vector's storage and invalidate
        // the iterator. For a new style it equals the old size, the very place where the style is
        // then stored.
        const size_t index = it - Pass.RuleClasses.begin();
        if (it == Pass.RuleClasses.end()) Pass.RuleClasses.push_back(style);
        Lines.Line("<hr class=\"hr" + std::to_string(index) + "\"/>");
    }

    // HTML drops spaces at the start of a line, so leading ones become no-break spaces; those
    // behind the first other character are added unchanged.
    void AddText(const std::wstring& text, bool lineStart) {
        size_t lead = 0;
        if (lineStart)
            while (lead < text.size() && text[lead] == L' ') {
                Pending += L'\u00a0';
                ++lead;
            }
        Pending.append(text, lead, std::wstring::npos);
    }

    // Puts tags in line with the text around them instead of straight into Line. They keep their
    // place among the characters and end up in the same span.
    void AddMarkup(const std::string& markup) {
        Pending += kMarkup;
        Pending += Utf8ToWide(markup);
        Pending += kMarkup;
    }

    // The format text is written in: a SYMBOL field's font, and no raise or drop for a note's number shown by a
    // cross-reference.
    TCharFormatRec EmitFormat(bool onShading = true) const {
        TCharFormatRec f = Cur;
        if (onShading) f[cpColor] = TextColorOn(f[cpColor], Shading);
        if (SymbolFont != kUndefined) f[cpFont] = SymbolFont;
        if (NoteRef) f[cpVertPos] = 0;
        return f;
    }

    // Writes the gathered text in the format valid up to now. It must be called before Cur,
    // SymbolFont, NoteRef or Line is changed.
    void Flush() {
        if (Pending.empty()) return;
        // The stored text of a field whose number has been written already is thrown away here.
        if (DropText) {
            Pending.clear();
            return;
        }
        const TCharFormatRec format = EmitFormat();
        if (format[cpSmallCaps] != 1) {
            Emit(Pending, format);
            Pending.clear();
            return;
        }
        // Small capitals: capitals throughout, the lower-case letters at 80 % of the size. Markup goes with the
        // run it stands in.
        TCharFormatRec small = format;
        // A size of 24 gives 19. In \"Word\" the W is emitted at full size and \"ord\" at the
        // reduced one; Emit then puts both in capitals, since the small-capitals property is still
        // set in both formats.
        if (small[cpSize] != kUndefined) small[cpSize] = RoundedMulDiv(small[cpSize], 80, 100);
        std::wstring run;
        bool runLower = false, markup = false;
        for (const wchar_t c : Pending) {
            if (c == kMarkup) markup = !markup;
            if (c != kMarkup && !markup) {
                const bool lower = IsCharLowerW(c) != 0;
                // Digits, spaces and signs are not lower case and so keep the full size. The test
                // for an empty run avoids an empty span at the start.
                if (lower != runLower && !run.empty()) {
                    Emit(run, runLower ? small : format);
                    run.clear();
                }
                runLower = lower;
            }
            run += c;
        }
        if (!run.empty()) Emit(run, runLower ? small : format);
        Pending.clear();
    }

    // Takes text with markup in it and works in three passes: spaces, capitals, then escaping. The
    // order matters, since capitals applied after escaping would spoil the entities.
    void Emit(const std::wstring& pending, const TCharFormatRec& format) {
        // Runs in the format of the run before them are the common case: their class is known.
        if (ClassSlot != Slot || ClassLineHeight != LineHeight || std::memcmp(&ClassFormat, &format, sizeof format) != 0) {
            ClassSlot = Slot;
            ClassLineHeight = LineHeight;
            ClassFormat = format;
            Class = Pass.CharClass(Slot, format, LineHeight);
        }
        const std::string& cls = Class;
        std::wstring text;
        bool markup = false;
        for (size_t k = 0; k < pending.size(); ++k) {
            const wchar_t c = pending[k];
            if (c == kMarkup) {
                markup = !markup;
                text += c;
                continue;
            }
            // Of two spaces the first becomes a no-break space, so a reader keeps both.
            if (!markup && c == L' ' && k + 1 < pending.size() && pending[k + 1] == L' ') text += L'\u00a0';
            else text += c;
        }
        if (format[cpAllCaps] == 1 || format[cpSmallCaps] == 1) {
            std::wstring upper;
            markup = false;
            size_t from = 0;
            // The loop runs one step past the end to handle the final piece. Pieces between
            // markers are copied as they are, because XHTML tag and attribute names must stay in
            // lower case.
            for (size_t k = 0; k <= text.size(); ++k)
                if (k == text.size() || text[k] == kMarkup) {
                    const std::wstring piece = text.substr(from, k - from);
                    upper += markup ? piece : LocaleUpperCaseW(piece);
                    if (k < text.size()) upper += kMarkup;
                    markup = !markup;
                    from = k + 1;
                }
            text = upper;
        }
        std::string out;
        markup = false;
        std::wstring run;
        // Writes the piece collected so far by the current state of the flag, so it has to be
        // called before the flag is flipped.
        auto emitRun = [&] {
            out += markup ? WideToUtf8(run) : Escape(XmlSafeText(run));
            run.clear();
        };
        for (wchar_t c : text) {
            if (c == kMarkup) {
                emitRun();
                markup = !markup;
            } else {
                run += c;
            }
        }
        emitRun();
        Line += cls.empty() ? out : "<span class=\"" + cls + "\">" + out + "</span>";
    }

    std::wstring NumberText(const TField* reference) const {
        // Under continuous numbering the pass's own number replaces the one stored with the note;
        // a note missing from that map falls back to its stored text.
        if (Pass.Continuous) {
            const auto it = Pass.NoteNumbers.find(reference);
            if (it != Pass.NoteNumbers.end()) return std::to_wstring(it->second);
        }
        return CodePageToWide(reference->NoteNumberText, 1252);
    }

    // Opens what a field needs in the output; FieldEnd closes it by comparing the field with the
    // members set here. Fields of other kinds write nothing, and their content passes through as
    // text.
    void FieldStart(TField* f) {
        switch (f->Kind) {
        case fkField: {
            if (f->Type == ftHyperlink) {
                Flush();
                const THyperlinkInstr instr = ParseHyperlinkInstr(f->Instruction);
                std::string href;
                // A bookmark without an address is a place in the book; all else goes through
                // LinkAddress. The bookmark is appended just to an address that was accepted, so a
                // refused one stays empty.
                if (!instr.Address.empty() || instr.Bookmark.empty()) {
                    std::wstring a = LinkAddress(instr.Address);
                    if (!a.empty() && !instr.Bookmark.empty()) a += L"#" + instr.Bookmark;
                    href = WideToUtf8(a);
                } else {
                    href = Pass.BookmarkHref(instr.Bookmark, Entry);
                }
                OpenLinkTo(f, href);
            } else if (f->Type == ftPageRef && FieldHasHyperlinkSwitch(*f)) {
                Flush();
                OpenLinkTo(f, Pass.BookmarkHref(ParseRefFieldInstr(f->Instruction).Bookmark, Entry));
            } else if (f->Type == ftNoteRef && FieldHasHyperlinkSwitch(*f)) {
                NoteRefStart(f);
            } else if (f->Type == ftSymbol) {
                // Text before the field must be written first, since EmitFormat applies SymbolFont
                // to all that is flushed from here on.
                Flush();
                SymbolField = f;
                SymbolFont = FontOfSymbolField(*f);
            }
            break;
        }
        case fkBookmark:
            if (f->Flags & 2) break;  // hidden bookmarks are the program's own
            [[fallthrough]];
        case fkNoteBody:
            Flush();
            if (f->Kind == fkNoteBody) NoteBody = f;
            // An a element may not contain another, so inside an open link the id is put on a
            // span.
            Line += std::string(OpenLink ? "<span" : "<a") + " id=\"a" + std::to_string(Pass.Anchor(f)) + "\"></" +
                    (OpenLink ? "span>" : "a>");
            break;
        case fkNoteReference:
            Flush();
            // Inside another link the reference gives up its own link and keeps just its id, so
            // the note can still point back here.
            if (OpenLink) {
                Line += "<span id=\"a" + std::to_string(Pass.Anchor(f)) + "\"></span>";
                break;
            }
            Line += "<a id=\"a" + std::to_string(Pass.Anchor(f)) + "\"></a>";
            if (f->Partner) Line += "<a href=\"" + Pass.AnchorHref(f->Partner, Entry) + "\">";
            // A reference without a partner shows its number without a link.
            NoteLink(f, f, f->Partner != nullptr);
            break;
        case fkDropCap:
            // The letter floats left of the text it drops into, at its distance from it.
            if (!DropCap) {
                Flush();
                Line += "<span style=\"float:left;margin-right:" + Em(DropCapRecordOf(f).Distance) + "\">";
                DropCap = f;
            }
            break;
        case fkNoteNumber: {
            const TField* reference = NoteBody ? NoteBody->Partner : nullptr;
            // The number is linked back just in the chapters that hold the notes and after a note
            // body has been met; elsewhere the field's text stays as it is.
            if (!reference || Entry < Pass.NotesFirst) break;
            Flush();
            if (!OpenLink) Line += "<a href=\"" + Pass.AnchorHref(reference, Entry) + "\">";
            NoteLink(f, reference, !OpenLink);
            break;
        }
        default: break;
        }
    }

    // An automatic number is written here with its brackets and the link closed; a mark of the user's own
    // follows as the field's text, inside the link.
    void NoteLink(TField* f, const TField* reference, bool linked) {
        if (reference->Flags & 1) {
            AddText(Utf8ToWide(Pass.OpenBracket) + NumberText(reference) + Utf8ToWide(Pass.CloseBracket), false);
            Flush();
            if (linked) Line += "</a>";
            // The field's stored number follows in the content and would appear a second time, so
            // text is discarded until FieldEnd meets DropField.
            DropText = true;
            DropField = f;
        } else {
            AddMarkup(Pass.OpenBracket);
            // The link stays open across the user's mark; FieldEnd then adds the closing bracket
            // and ends it.
            if (linked) OpenLink = f;
        }
    }

    // The number at the start of a note's text links back to its reference.
    void NoteMark() {
        const TField* reference = NoteBody ? NoteBody->Partner : nullptr;
        // An open link or dropped text means that a field is already writing the number, so the
        // mark must not add it again.
        if (!reference || Entry < Pass.NotesFirst || OpenLink || DropText) return;
        Flush();
        Line += "<a href=\"" + Pass.AnchorHref(reference, Entry) + "\">";
        const std::wstring number = (reference->Flags & 1) ? NumberText(reference)
                                                           : CodePageToWide(reference->NoteNumberText, 1252);
        AddText(Utf8ToWide(Pass.OpenBracket) + number + Utf8ToWide(Pass.CloseBracket), false);
        Flush();
        Line += "</a>";
    }

    void OpenLinkTo(TField* f, const std::string& href) {
        // Links do not nest: the one opened first stays. OpenLink keeps its field, so the end of a
        // field inside it does not close it.
        if (href.empty() || OpenLink) return;
        Line += "<a href=\"" + Attr(Utf8ToWide(href)) + "\">";
        OpenLink = f;
    }

    // A cross-reference to a note links to the note's text; an automatic number is shown as the note's own
    // running number in brackets instead of the field's stored result.
    void NoteRefStart(TField* f) {
        Flush();
        const TField* reference = ReferencedNote(ParseNoteRefInstr(WideToCodePage(f->Instruction, 1252)).Bookmark);
        if (!reference || !reference->Partner) return;
        OpenLinkTo(f, Pass.AnchorHref(reference->Partner, Entry));
        // Set before the number is flushed, so that EmitFormat already takes the raise or drop
        // away from it.
        NoteRef = f;
        NoteRefAutomatic = (reference->Flags & 1) != 0;
        if (NoteRefAutomatic) {
            AddText(Utf8ToWide(Pass.OpenBracket) + NumberText(reference) + Utf8ToWide(Pass.CloseBracket), false);
            Flush();
            if (OpenLink == f) DropText = true;
        } else {
            AddMarkup(Pass.OpenBracket);
        }
    }

    // The note reference inside the bookmark of that name; nil when there is none.
    const TField* ReferencedNote(const std::string& bookmark) const {
        if (bookmark.empty()) return nullptr;
        const std::wstring name = CodePageToWide(bookmark, 1252);
        for (int i = 0; i < Doc.FieldIndex.Count(); ++i) {
            const auto* mark = static_cast<const TField*>(Doc.FieldIndex[i]);
            if (mark->Kind != fkBookmark || CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, mark->Instruction.c_str(),
                                                           -1, name.c_str(), -1) != CSTR_EQUAL)
                continue;
            const TDocRangeRec& range = mark->Range;
            for (int k = 0; k < Doc.FieldIndex.Count(); ++k) {
                const auto* ref = static_cast<const TField*>(Doc.FieldIndex[k]);
                if (ref->Kind != fkNoteReference) continue;
                const TDocPosRec& at = ref->Range.StartPos;
                const bool after = at.ParIndex > range.StartPos.ParIndex ||
                                   (at.ParIndex == range.StartPos.ParIndex && at.CharIndex >= range.StartPos.CharIndex);
                const bool before = at.ParIndex < range.EndPos.ParIndex ||
                                    (at.ParIndex == range.EndPos.ParIndex && at.CharIndex <= range.EndPos.CharIndex);
                // Both ends of the bookmark count as inside, so a reference that begins exactly at
                // one of them is found.
                if (after && before) return ref;
            }
            return nullptr;
        }
        return nullptr;
    }

    // The registered font the "\f" switch names; undefined without one.
    static int32_t FontOfSymbolField(const TField& f) {
        const TSymbolInstr instr = ParseSymbolInstr(f.Instruction);
        if (instr.Font.empty()) return kUndefined;
        TFontManager& fm = FontManager();
        const int32_t known = fm.IndexOfRegFontW(instr.Font);
        // A font that is already registered is preferred; just an unknown name goes to
        // GetFontIndexW.
        return known >= 0 ? known : fm.GetFontIndexW(instr.Font, kUndefined, true);
    }

    // A field can be both the special one and the open link, so the special cases come first and
    // return. A field that opened nothing falls through without output.
    void FieldEnd(TField* f) {
        if (f == SymbolField) {
            // The symbol's text has to go out before the font is taken back.
            Flush();
            SymbolField = nullptr;
            SymbolFont = kUndefined;
            return;
        }
        if (f == NoteRef) {
            if (DropText && OpenLink == f) {
                // Pending holds the stored result at this point, which the number in brackets has
                // already replaced.
                Pending.clear();
                DropText = false;
            } else if (!NoteRefAutomatic) {
                AddMarkup(Pass.CloseBracket);
            }
            Flush();
            NoteRef = nullptr;
            if (OpenLink == f) {
                Line += "</a>";
                OpenLink = nullptr;
            }
            return;
        }
        if (f == DropCap) {
            Flush();
            Line += "</span>";
            DropCap = nullptr;
            return;
        }
        if (f == DropField) {
            Pending.clear();
            DropText = false;
            DropField = nullptr;
            return;
        }
        // Reached for a mark of the user's own: the closing bracket is flushed before the tag, so
        // it is part of the link like the opening one.
        if ((f->Kind == fkNoteReference || f->Kind == fkNoteNumber) && f == OpenLink) {
            AddMarkup(Pass.CloseBracket);
            Flush();
            Line += "</a>";
            OpenLink = nullptr;
            return;
        }
        if (f == OpenLink) {
            Flush();
            Line += "</a>";
            OpenLink = nullptr;
        }
    }

    // The content mixes text with records: a byte other than 0 starts a run of text, and a 0
    // starts a record of fixed size with its kind in the second byte. lineStart says whether the
    // next text begins a line, so that its leading spaces must be kept.
    void WalkContent(const TPar& par, bool lineStart) {
        const uint8_t* p = par.Content.Data();
        const int32_t n = par.Content.Length();
        // Text bytes are decoded by the code page of the current font, so this has to follow each
        // font change.
        int32_t codePage = FontCodePage(Cur[cpFont]);
        for (int32_t at = 0; at < n;) {
            if (p[at] != 0) {
                const int32_t run = TextRunLength(p + at, n - at);
                if (IsSymbolFont(EmitFormat()[cpFont])) {
                    // The byte is the glyph's place in the font, which readers lack: a picture of it instead.
                    for (int32_t k = 0; k < run; ++k) Glyph(0xF000u | p[at + k]);
                    lineStart = false;
                    at += run;
                    continue;
                }
                AddText(CodePageToWide(std::string_view(reinterpret_cast<const char*>(p + at), run),
                                       static_cast<TCodePage>(codePage)),
                        lineStart);
                lineStart = false;
                at += run;
                continue;
            }
            const uint8_t kind = p[at + 1];
            const int32_t value = RecordValue(p + at);
            at += kRecordSize;
            if (IsCharPropKind(kind)) {
                // A record that repeats the current value does not flush, so it does not split the
                // text into needless spans.
                if (Cur[kind] != value) {
                    Flush();
                    Cur[kind] = value;
                    if (kind == cpFont) codePage = FontCodePage(value);
                }
                continue;
            }
            if (IsFieldMarkKind(kind)) {
                // A handle that yields no field is passed over, and the text around it is still
                // written.
                if (auto* f = ObjectOf<TField>(static_cast<THandle>(value))) {
                    // The formats right after a mark apply to what it opens.
                    while (at < n && p[at] == 0 && IsCharPropKind(p[at + 1])) {
                        if (Cur[p[at + 1]] != RecordValue(p + at)) {
                            Flush();
                            Cur[p[at + 1]] = RecordValue(p + at);
                        }
                        at += kRecordSize;
                    }
                    codePage = FontCodePage(Cur[cpFont]);
                    if (kind == ckFieldStart) FieldStart(f);
                    else FieldEnd(f);
                }
                continue;
            }
            if (kind == ckSpecialChar) {
                const uint8_t code = static_cast<uint8_t>(value & 0xFF);
                switch (code) {
                case scLineBreak:
                case scColumnBreak:
                case scPageBreak: {
                    // Column and page breaks leave no tag behind; they just make the following
                    // text start a line.
                    if (code == scLineBreak) AddMarkup("<br/>");
                    // A break before the paragraph's end would lose its empty line.
                    bool next = false;
                    // Looks past format records and field marks for the next real character. Text
                    // ends the search at once, since then the new line is not empty.
                    for (int32_t k = at; k < n; k += kRecordSize) {
                        if (p[k] != 0) break;
                        if (IsCharacterKind(p[k + 1])) {
                            next = IsBreakClass(ClassOfRecord(p[k + 1], RecordValue(p + k)));
                            break;
                        }
                    }
                    // Two line breaks in a row thus have a no-break space between them, which
                    // gives the empty line its height.
                    if (code == scLineBreak && next) Pending += L'\u00a0';
                    lineStart = true;
                    continue;
                }
                case scNoteReference: NoteMark(); break;
                // XHTML text has no tab stops, so a tab becomes one space.
                case scTab: Pending += L' '; break;
                case scNoBreakSpace: Pending += L'\u00a0'; break;
                case scNoBreakHyphen: Pending += L'\u2011'; break;
                case scEmDash: Pending += L'\u2014'; break;
                case scEnDash: Pending += L'\u2013'; break;
                case scEnSpace: Pending += L'\u2002'; break;
                case scEmSpace: Pending += L'\u2003'; break;
                case scFourPerEmSpace: Pending += L'\u2005'; break;
                default: break;
                }
                lineStart = false;
                continue;
            }
            if (kind == ckUnicodeChar) {
                if (IsSymbolFont(EmitFormat()[cpFont])) Glyph(0xF000u | (static_cast<uint32_t>(value) & 0xFF));
                else Pending += static_cast<wchar_t>(value & 0xFFFF);
                lineStart = false;
                continue;
            }
            if (kind == ckAnchoredObject) {
                if (auto* shape = ObjectOf<TShape>(static_cast<THandle>(value))) WritePicture(*shape, ParIndex);
                lineStart = false;
                continue;
            }
            // A record of any other kind writes nothing, and text after it counts as the start of
            // a line.
            lineStart = true;
        }
    }

    static bool HoldsPicture(const TPar& label) {
        const uint8_t* p = label.Content.Data();
        const int32_t n = label.Content.Length();
        for (int32_t at = 0; at < n;) {
            if (p[at] != 0) {
                at += TextRunLength(p + at, n - at);
                continue;
            }
            if (p[at + 1] == ckAnchoredObject && ObjectOf<TShape>(static_cast<THandle>(RecordValue(p + at))))
                return true;
            at += kRecordSize;
        }
        return false;
    }

    static bool IsSymbolFont(int32_t font) {
        return font != kUndefined && FontManager().RegFontCharset(font) == kSymbolCharset;
    }

    // Straight into the line: a font class around a picture would say nothing.
    void Glyph(uint32_t code) {
        // The text before the picture goes out first, because the picture is appended to Line
        // directly and not to Pending.
        Flush();
        if (DropText) return;
        const std::string name = Pass.GlyphPicture(EmitFormat(false), code);  // drawn on white
        Line += "<img src=\"images/" + name + "\" alt=\"" + name + "\"/>";
    }

    // Lengths are relative to the base font size of the paragraph's slot, so they scale with the
    // reader's text size. Slot must therefore be set before the call.
    std::string Em(int32_t twips) const {
        return twips == 0 ? std::string("0") : TwipsToEm(twips, Pass.Slots[Slot].Base[cpSize]);
    }

    std::string EmuEm(int32_t emu) const {
        // Undefined and negative distances count as none.
        return emu == kUndefinedValue || emu <= 0 ? std::string("0") : Em(emu / kEmuPerTwip);
    }

    // The img element of a picture, its file written into the package.
    void WritePicture(TShape& shape, int32_t parIndex) {
        // Lines are left to WriteRule; one that shares its paragraph with text is not drawn.
        if (shape.IsHorizontalLine()) return;
        const TEbookPictureFile file = Pass.WritePicture(shape, Entry);
        const TShapeProps& props = *shape.Props;
        const bool floating = props.LayoutKind != lkInline;
        // Text before a floating picture is written first, so the picture does not share its run.
        if (floating) Flush();
        // The string keeps its last attribute open: each addition below begins with the quote that
        // closes the one before, and the alt text closes the last. A new branch has to follow the
        // same pattern.
        std::string markup = "<img src=\"images/" + file.Name;
        int32_t width = 0, height = 0;  // twips; 0: the file's own size
        int32_t sx = 100, sy = 100;
        shape.GetScale(sx, sy);
        const int64_t scaledWidth = static_cast<int64_t>(props.NaturalWidth) * sx / 100;
        const int64_t scaledHeight = static_cast<int64_t>(props.NaturalHeight) * sy / 100;
        // The cases below go from the most special to the general one. Those that size the picture
        // by the page leave width and height at 0, so no pixel size is written for them.
        const bool fullPage = props.FitToPage || &shape == Pass.Cover;
        if (fullPage && Doc.GetPar(parIndex)->Format.InTable) {
            markup += "\" style=\"width:100%;max-height:100%";
        } else if (PictureChapter) {
            // The longer side fills the page and the other is capped: 3000 by 4000 is fitted by
            // height, 4000 by 3000 by width.
            markup += scaledWidth < scaledHeight ? "\" style=\"height:100%;max-width:100%"
                                                 : "\" style=\"width:100%;max-height:100%";
        } else if (floating) {
            const int32_t posH = props.GetProp(spPosH);
            std::string left, right;
            if (props.LayoutKind == lkTopAndBottom) {
                markup += "\" style=\"display:block";
                // Automatic margins on both sides centre the block; position 1 pins it to the left
                // and 3 to the right.
                left = posH == 1 ? "0" : "auto";
                right = posH == 3 ? "0" : "auto";
            } else {
                const bool toRight = posH == 3;
                markup += std::string("\" style=\"float:") + (toRight ? "right" : "left");
                // The distance is kept just on the side that faces the text; the outer side stays
                // flush with the margin.
                left = toRight ? EmuEm(props.GetProp(spWrapDistLeft)) : "0";
                right = toRight ? "0" : EmuEm(props.GetProp(spWrapDistRight));
            }
            // CSS takes margins in the order top, right, bottom, left.
            markup += ";margin:" + EmuEm(props.GetProp(spWrapDistTop)) + " " + right + " " +
                      EmuEm(props.GetProp(spWrapDistBottom)) + " " + left;
            width = shape.Rect.Width();
            height = shape.Rect.bottom - shape.Rect.top;
            // A frame without area says nothing about the size, so the scaled natural size is
            // used.
            if (width <= 0 || height <= 0) {
                width = static_cast<int32_t>(scaledWidth);
                height = static_cast<int32_t>(scaledHeight);
            }
        } else if (LabelScale > 0) {
            width = static_cast<int32_t>(static_cast<int64_t>(props.NaturalWidth) * LabelScale / 100);
            height = static_cast<int32_t>(static_cast<int64_t>(props.NaturalHeight) * LabelScale / 100);
        } else {
            width = static_cast<int32_t>(scaledWidth);
            height = static_cast<int32_t>(scaledHeight);
        }
        if (width > 0 && height > 0) {
            // Twips to pixels at 96 per inch: 1440 twips give 96. The product is formed in 64 bits
            // so that it cannot overflow.
            const int32_t w = static_cast<int32_t>(static_cast<int64_t>(width) * 96 / 1440);
            const int32_t h = static_cast<int32_t>(static_cast<int64_t>(height) * 96 / 1440);
            // A size equal to the file's own is left out. Width and height are written together or
            // not at all.
            if (w > 0 && h > 0 && (w != file.Width || h != file.Height))
                markup += "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h);
        }
        markup += "\" alt=\"" + file.Name + "\"/>";
        AddMarkup(markup);
    }

    TEbookPass& Pass;
    TDoc& Doc;
    size_t Entry;
    TEbookChapterFiles& Lines;
    bool CoverChapter, PictureChapter;
    int32_t ParIndex = 0;  // the paragraph being written
    int32_t LabelScale = 0;  // percent, while a picture bullet of a list label is written; 0 otherwise
    const TField* DropCap = nullptr;  // the drop-cap field whose span is open
    struct TOpenList {
        std::string Tag;  // "ol" or "ul"
        int32_t Format = 0, Number = 0;  // of its last item
    };
    std::vector<TOpenList> OpenLists;  // level 0 first
    // First paragraphs of the merged chapters; each gets an id of \"ncx\" and its index.
    std::set<int32_t> NavAnchors;
    // The element being built; sent to Lines when its paragraph is complete.
    std::string Line;
    // Text and marked raw markup not yet in Line, all of it in the format that Cur has now.
    std::wstring Pending;
    TCharFormatRec Cur{};
    int Slot = 0;
    // With the slot and line height below, the key for which Class was last looked up.
    TCharFormatRec ClassFormat{};
    int ClassSlot = -1;
    int32_t ClassLineHeight = kUndefined;
    int32_t LineHeight = kUndefined;  // of the paragraph being written (LineHeightOf)
    std::string Class;
    // The field that opened the current a element; null when none is open.
    TField* OpenLink = nullptr;
    // The note field whose stored text is being discarded; its end clears DropText.
    TField* DropField = nullptr;
    const TField* SymbolField = nullptr;  // the SYMBOL field being written, whose "\f" font its text takes
    int32_t SymbolFont = kUndefined;
    int32_t Shading = kAutoColorValue;  // of the paragraph or its cell: automatic text contrasts with it
    int32_t CellShading = kAutoColorValue;
    bool CoveredCell = false;  // passing over a cell that continues a vertical merge
    std::vector<int32_t> Edges;  // of the table's columns, twips
    int32_t Column = 0;          // the column edge the row has reached
    bool FullRow = false;        // a row of the table has a cell in every column
    bool HeightColumn = false;   // a row with a height holds a cell that continues a vertical merge
    const TTableRow* CurRow = nullptr;
    bool BorderOpen = false;     // the box of a border span is open
    int32_t LastPar = 0;         // of the chapter
    const TField* NoteRef = nullptr;  // the note cross-reference being written
    bool NoteRefAutomatic = false;     // its note is numbered automatically
    // The note body met last. It is kept across paragraphs, so a number further on can still find
    // its reference.
    const TField* NoteBody = nullptr;
    // While set, Flush discards Pending instead of writing it.
    bool DropText = false;
    bool TableOpen = false, RowOpen = false, CellOpen = false;
};

}  // namespace

// Writes the fixed head, then the body through a fresh TChapterWriter, so no open list, table or
// link passes from one chapter to the next.
void TEbookPass::WriteChapter(size_t entry, TEbookChapterFiles& out) {
    const TEbookChapter& c = Chapters[entry];
    out.Line("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
    out.Line("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" \"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">");
    out.Line("<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"" + Language + "\">");
    out.Line("<head>");
    out.Line("<meta http-equiv=\"Content-Type\" content=\"application/xhtml+xml; charset=utf-8\"/>");
    out.Line("<meta name=\"Generator\" content=\"Velmoran Word Processor 4.1.2.0\"/>");
    out.Line(std::string("<link rel=\"stylesheet\" type=\"text/css\" href=\"") +
             (IsCoverChapter(entry) ? "cover.css" : "style.css") + "\"/>");
    out.Line("<title>" + Attr(c.Title) + "</title>");
    out.Line("</head>");
    out.Line("<body>");
    TChapterWriter writer(*this, entry, out);
    writer.Write(c.First, ChapterLastPar(entry));
    // Ids of skipped paragraphs at the chapter's end found no later element to hold them. They get
    // a paragraph here, so links to them still work.
    if (!writer.PendingAnchors.empty()) {
        std::string line = "<p>";
        for (const std::string& id : writer.PendingAnchors) line += "<a id=\"" + id + "\"></a>";
        out.Line(line + "</p>");
    } else if (!writer.Wrote) {
        // XHTML 1.1 does not allow an empty body, so a chapter that wrote nothing gets an empty
        // paragraph.
        out.Line("<p></p>");
    }
    out.Line("</body>");
    out.Line("</html>");
}
