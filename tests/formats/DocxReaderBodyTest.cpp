// The Word Open XML reader's body content: drop caps, fields, notes, headers and footers, hyperlinks,
// bookmarks and text boxes, and its tables.
#include <gtest/gtest.h>

#include "DocxReaderSupport.h"
#include "document/formatting/DropCapRecord.h"
#include "document/fields/Field.h"
#include "document/sections/Section.h"
#include "document/tables/TableRow.h"

using namespace docxtest;

namespace {

// Builds small WordprocessingML fragments as strings, opens them as documents through OpenBody,
// and checks the TDoc that comes back. The short builders nest: runs go into paragraphs,
// paragraphs into cells, and cells into rows of a table, with further parts such as styles or
// notes passed beside the body. Results are read from the flattened story text, where a paragraph
// ends in "|" and control characters show as "#" and their code, from the field list, and from the
// row and cell records. Text passed to the builders goes in as raw XML, so markup characters in it
// are not escaped.
std::string R(const std::string& text) {
    return "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
}

// An empty pPr leaves the w:pPr element out altogether. With a value, the element comes before the
// runs, where the schema wants paragraph properties.
std::string P(const std::string& runs, const std::string& pPr = "") {
    return "<w:p>" + (pPr.empty() ? "" : "<w:pPr>" + pPr + "</w:pPr>") + runs + "</w:p>";
}

// A complex field is a flat row of begin, separate and end characters among the runs. Nothing here
// pairs them, so a caller can also write unbalanced fields on purpose.
std::string Fld(const char* type) {
    return std::string("<w:r><w:fldChar w:fldCharType=\"") + type + "\"/></w:r>";
}

std::string Instr(const std::string& text) {
    return "<w:r><w:instrText xml:space=\"preserve\">" + text + "</w:instrText></w:r>";
}

// Picks the fields of one kind in the order of the document's list, which lets the tests address
// them by index. The pointers still belong to the document, so it has to outlive the returned
// vector.
std::vector<const TField*> FieldsOf(const TDoc& doc, uint8_t kind) {
    std::vector<const TField*> out;
    for (int i = 0; i < doc.Fields.Count(); ++i) {
        const auto* f = static_cast<const TField*>(doc.Fields[i]);
        if (f->Kind == kind) out.push_back(f);
    }
    return out;
}

std::string Notes(const std::string& notes) {
    return std::string("<w:footnotes ") + kW + ">" + notes + "</w:footnotes>";
}

// The cast and the index are unchecked, so the tests assert the row count before they call this.
const TTableRow* RowAt(const TDoc& doc, int i) {
    return static_cast<const TTableRow*>(doc.TableRows[i]);
}

// Takes the column widths as a comma-separated list, so "2000,3000" gives two gridCol elements. An
// empty list leaves out tblGrid itself, which is how the case of a table with no grid is made.
std::string Tbl(const std::string& grid, const std::string& rows, const std::string& tblPr = "") {
    std::string g;
    if (!grid.empty()) {
        g = "<w:tblGrid>";
        size_t at = 0;
        while (at < grid.size()) {
            // For the last width find returns npos, and the minimum turns that into the string's
            // length. With "2000,3000" the commas are taken at 4 and then 9, so the start moves to
            // 5 and then 10, which ends the loop.
            const size_t comma = std::min(grid.find(',', at), grid.size());
            g += "<w:gridCol w:w=\"" + grid.substr(at, comma - at) + "\"/>";
            at = comma + 1;
        }
        g += "</w:tblGrid>";
    }
    return "<w:tbl><w:tblPr>" + tblPr + "</w:tblPr>" + g + rows + "</w:tbl>";
}

// Gives the cell exactly one paragraph. Cells with no paragraph, several paragraphs or a nested
// table are written out by hand in the tests.
std::string Tc(const std::string& text, const std::string& tcPr = "") {
    return "<w:tc>" + (tcPr.empty() ? "" : "<w:tcPr>" + tcPr + "</w:tcPr>") + P(R(text)) + "</w:tc>";
}

}  // namespace

TEST(DocxBody, DropCapJoinsTheNextParagraph) {
    const auto r = OpenBody(P(R("T"), "<w:framePr w:dropCap=\"drop\" w:lines=\"3\" w:hSpace=\"40\"/>") + P(R("he end")));
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ("The end|", rtftest::MainText(*r.Doc));
    const auto caps = FieldsOf(*r.Doc, fkDropCap);
    ASSERT_EQ(1u, caps.size());
    // An assertion that stops the test, because the next lines read through this pointer.
    ASSERT_TRUE(caps[0]->DropCapData);
    EXPECT_EQ(1, caps[0]->DropCapData->Data()[0]);
    EXPECT_EQ(3, caps[0]->DropCapData->Data()[1]);
    // The drop cap's marks enclose the "T" alone.
    const std::string dump = rtftest::Dump(*r.Doc->GetPar(0));
    // The opening mark has to be the very first thing in the paragraph, and the closing mark has
    // to follow the "T" before the text of the joined paragraph starts.
    EXPECT_EQ(0u, dump.find("<29=h>"));
    EXPECT_LT(dump.find("T<30=h>"), dump.find("he end"));
}

// The frame's values are taken into the record's ranges.
TEST(DocxBody, DropCapValuesOutOfRangeAreTakenIntoIt) {
    // Each case pairs the frame's attributes with the record expected from them. Twelve lines come
    // down to 10, a missing line count becomes 1, a distance of -5 becomes 0 and one of 70000
    // stops at kMaxDropCapDistance; 2 lines and a distance of 90 pass unchanged.
    struct Case {
        const char* frame;
        TDropCapRecord rec;
    } cases[] = {
        {"w:dropCap=\"margin\" w:lines=\"2\" w:hSpace=\"90\"", {dpInMargin, 2, 90, 0}},
        {"w:dropCap=\"drop\" w:lines=\"12\" w:hSpace=\"-5\"", {dpDropped, 10, 0, 0}},
        {"w:dropCap=\"drop\"", {dpDropped, 1, 0, 0}},
        {"w:dropCap=\"drop\" w:lines=\"3\" w:hSpace=\"70000\"", {dpDropped, 3, kMaxDropCapDistance, 0}},
    };
    for (const Case& c : cases) {
        const auto r = OpenBody(P(R("T"), std::string("<w:framePr ") + c.frame + "/>") + P(R("he end")));
        ASSERT_TRUE(r.Ok) << c.frame;
        const auto caps = FieldsOf(*r.Doc, fkDropCap);
        ASSERT_EQ(1u, caps.size()) << c.frame;
        const TDropCapRecord rec = DropCapRecordOf(caps[0]);
        EXPECT_EQ(c.rec.Position, rec.Position) << c.frame;
        EXPECT_EQ(c.rec.Lines, rec.Lines) << c.frame;
        EXPECT_EQ(c.rec.Distance, rec.Distance) << c.frame;
        EXPECT_EQ(c.rec.Height, rec.Height) << c.frame;
    }
}

TEST(DocxBody, ComplexFieldsNestInResultsNotInInstructions) {
    // The fields column counts only fields that reach the document. A PAGE inside the result of
    // REF counts, giving 2, while a PAGE inside the instruction of IF leaves neither a field nor
    // its "1" in the text. An unknown keyword makes no field but its result stays, and an end with
    // no begin is passed over without losing the text after it.
    const struct {
        const char* what;
        std::string runs;
        size_t fields;
        const char* text;
    } cases[] = {
        {"field in a result",
         Fld("begin") + Instr("REF a") + Fld("separate") + Fld("begin") + Instr(" PAGE ") + Fld("separate") + R("3") +
             Fld("end") + Fld("end"),
         2, "3|"},
        {"field in an instruction",
         Fld("begin") + Instr("IF ") + Fld("begin") + Instr("PAGE") + Fld("separate") + R("1") + Fld("end") +
             Instr(" = 1 \"a\"") + Fld("separate") + R("a") + Fld("end"),
         1, "a|"},
        {"instruction text stays out of the result", Fld("begin") + Instr("PAGE ") + R("junk") + Fld("separate") + R("2") +
             Fld("end"), 1, "2|"},
        {"unknown keyword keeps its text", Fld("begin") + Instr("NOSUCH x") + Fld("separate") + R("kept") + Fld("end"),
         0, "kept|"},
        {"empty result gets a space", Fld("begin") + Instr("PAGE") + Fld("separate") + Fld("end"), 1, " |"},
        {"no separate", Fld("begin") + Instr("PAGE") + Fld("end") + R("after"), 1, "after|"},
        {"stray end", Fld("end") + R("x"), 0, "x|"},
    };
    for (const auto& c : cases) {
        const auto r = OpenBody(P(c.runs));
        ASSERT_TRUE(r.Ok) << c.what;
        EXPECT_EQ(c.fields, FieldsOf(*r.Doc, fkField).size()) << c.what;
        EXPECT_EQ(c.text, rtftest::MainText(*r.Doc)) << c.what;
    }
}

TEST(DocxBody, FieldsNestedPastTheLimitKeepTheirText) {
    std::string runs;
    // Twenty fields are opened, each inside the result of the one before, and the twenty ends
    // follow after the text.
    for (int i = 0; i < 20; ++i) runs += Fld("begin") + Instr("PAGE") + Fld("separate");
    runs += R("deep");
    for (int i = 0; i < 20; ++i) runs += Fld("end");
    const auto r = OpenBody(P(runs) + P(R("next")));
    ASSERT_TRUE(r.Ok);
    // Sixteen levels become fields and the four deeper ones do not. Their begin and end characters
    // must still be matched, or the ends would close the wrong fields; the "next" paragraph shows
    // that ordinary reading resumes afterwards.
    EXPECT_EQ(16u, FieldsOf(*r.Doc, fkField).size());
    EXPECT_EQ("deep|next|", rtftest::MainText(*r.Doc));
}

TEST(DocxBody, SimpleFieldsHyperlinksAndPageNumbers) {
    const std::string rels = Rels(Rel("rId5", "hyperlink", "http://example.com/x", true));
    const auto r = OpenBody(P("<w:fldSimple w:instr=\" PAGE \"/>" + std::string("<w:hyperlink r:id=\"rId5\"/>") +
                              "<w:hyperlink w:anchor=\"here\">" + R("go") + "</w:hyperlink>"),
                            {{"word/_rels/document.xml.rels", rels}});
    ASSERT_TRUE(r.Ok);
    // The two leading spaces stand for the simple field and the first hyperlink, which both have
    // no content and get a space as their result. Only the second hyperlink brings text of its
    // own.
    EXPECT_EQ("  go|", rtftest::MainText(*r.Doc));
    const auto fields = FieldsOf(*r.Doc, fkField);
    ASSERT_EQ(3u, fields.size());
    EXPECT_EQ(ftPageNumber, fields[0]->Type);
    EXPECT_EQ(ftHyperlink, fields[1]->Type);
    // The address is not in the body. It has to be found by following rId5 through the
    // relationships part, whereas the anchor of the third field is written on the hyperlink
    // element itself.
    EXPECT_NE(std::wstring::npos, fields[1]->Instruction.find(L"http://example.com/x"));
    EXPECT_NE(std::wstring::npos, fields[2]->Instruction.find(L"here"));
}

TEST(DocxBody, NotesWithMarksAndMissingBodies) {
    // Only notes 1 and 2 have bodies. The body text below also refers to note 7, which has none.
    const std::string notes =
        Notes("<w:footnote w:id=\"1\"><w:p><w:r><w:footnoteRef/></w:r>" + R(" first") + "</w:p></w:footnote>"
              "<w:footnote w:id=\"2\"><w:p>" + R("custom") + "</w:p></w:footnote>");
    const std::string body =
        P(R("a") + "<w:r><w:footnoteReference w:id=\"1\"/></w:r>" + R("b") +
          "<w:r><w:footnoteReference w:customMarkFollows=\"1\" w:id=\"2\"/></w:r>" + R("*") + R("c") +
          "<w:r><w:footnoteReference w:id=\"7\"/></w:r>");
    const auto r = OpenBody(body, {{"word/footnotes.xml", notes}});
    ASSERT_TRUE(r.Ok);
    // The references to notes 1 and 7 put the mark character 16 in the text. Note 2 has a custom
    // mark, so the "*" that follows its reference stands there instead.
    EXPECT_EQ("a#16b*c#16|", rtftest::MainText(*r.Doc));
    // Note 7 still gets a body, a paragraph holding a single space, so that its reference has
    // something to belong to. This is also why three note bodies are counted at the end.
    EXPECT_EQ("#16 first|custom| |", StoryText(*r.Doc, stFootnotes));
    const auto refs = FieldsOf(*r.Doc, fkNoteReference);
    ASSERT_EQ(3u, refs.size());
    // The low bit of Flags tells an automatic mark from a custom one: set for note 1, clear for
    // note 2.
    EXPECT_EQ(1, refs[0]->Flags & 1);
    EXPECT_EQ(0, refs[1]->Flags & 1);
    // The custom reference encloses the mark.
    const std::string dump = rtftest::Dump(*r.Doc->GetPar(0));
    EXPECT_NE(std::string::npos, dump.find("b<29=h>"));
    EXPECT_NE(std::string::npos, dump.find("*<30=h>"));
    EXPECT_EQ(3u, FieldsOf(*r.Doc, fkNoteBody).size());
}

TEST(DocxBody, HeadersAndFootersBySlot) {
    const std::string hdr = std::string("<w:hdr ") + kW + ">" + P(R("Head")) + "</w:hdr>";
    const std::string ftr = std::string("<w:ftr ") + kW + ">" + P("") + "</w:ftr>";
    // The three targets are written in different ways: relative to the folder of the document
    // part, absolute from the package root, and naming a part that the package does not hold.
    const std::string rels = Rels(Rel("rId1", "header", "header1.xml") + Rel("rId2", "footer", "/word/footer1.xml") +
                                  Rel("rId3", "header", "missing.xml"));
    const std::string body = P(R("text")) +
        "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId1\"/><w:headerReference w:type=\"first\" r:id=\"rId1\"/>"
        "<w:footerReference w:type=\"even\" r:id=\"rId2\"/><w:headerReference w:type=\"even\" r:id=\"rId3\"/>"
        "<w:titlePg/></w:sectPr>";
    const auto r = OpenBody(body, {{"word/_rels/document.xml.rels", rels}, {"word/header1.xml", hdr},
                                   {"word/footer1.xml", ftr}});
    ASSERT_TRUE(r.Ok);
    const auto* s = static_cast<const TSection*>(r.Doc->Sections[0]);
    EXPECT_NE(nullptr, s->HeadersFooters[hfOddHeader]);
    EXPECT_NE(nullptr, s->HeadersFooters[hfFirstHeader]);
    // Both slots name the same part, yet they must hold separate objects rather than share one.
    EXPECT_NE(s->HeadersFooters[hfOddHeader], s->HeadersFooters[hfFirstHeader]);
    EXPECT_NE(nullptr, s->HeadersFooters[hfEvenFooter]);
    // The relationship exists but its part does not, so the slot stays null and the document still
    // opens.
    EXPECT_EQ(nullptr, s->HeadersFooters[hfEvenHeader]);
    // One header part named twice is read twice; the empty footer keeps its one paragraph.
    EXPECT_EQ("Head|Head||", StoryText(*r.Doc, stHeadersFooters));
}

TEST(DocxBody, BreaksBookmarksAndTextBoxes) {
    // The bookmark starts in the first paragraph and ends at the head of the second. The text box
    // sits in the Fallback branch beside an empty Choice, so its text is found only if the reader
    // goes on to the Fallback.
    const std::string body =
        P(R("a") + "<w:bookmarkStart w:id=\"0\" w:name=\"mark\"/>" + R("b") + "<w:r><w:br w:type=\"page\"/></w:r>" +
          R("c")) +
        P("<w:bookmarkEnd w:id=\"0\"/>" + R("d") + "<w:r><mc:AlternateContent><mc:Choice/><mc:Fallback><w:pict>"
          "<v:shape><v:textbox><w:txbxContent>" + P(R("box1")) + P(R("box2")) +
          "</w:txbxContent></v:textbox></v:shape></w:pict></mc:Fallback></mc:AlternateContent></w:r>" + R("e"));
    const auto r = OpenBody(body);
    ASSERT_TRUE(r.Ok);
    // The page break shows as #8. The text box has no story of its own here: its paragraphs are
    // put into the main text where the box stood, so "box1" continues the paragraph of "d", and
    // "e" begins a new one after "box2".
    EXPECT_EQ("ab#8c|dbox1|box2|e|", rtftest::MainText(*r.Doc));
    const auto marks = FieldsOf(*r.Doc, fkBookmark);
    ASSERT_EQ(1u, marks.size());
    // The end met at the start of the next paragraph closes the bookmark at the end of the previous one.
    EXPECT_NE(std::string::npos, rtftest::Dump(*r.Doc->GetPar(0)).find("<30=h>"));
    EXPECT_EQ(std::string::npos, rtftest::Dump(*r.Doc->GetPar(1)).find("<30=h>"));
}

// ---- tables

TEST(DocxTables, CellEdgesFromTheGrid) {
    // Edges are running sums from the left offset. In "before" the indent of 100 and the skipped
    // column of 2000 give an offset of 2100, and the 3000 column ends at 5100. Without a grid a
    // column counts 180. In "empty cell" the cell with no paragraph is dropped, and "c" keeps its
    // own width of 1000, ending at 3000. Huge counts stop at 64 columns: one of 2000 and 63 of 180
    // make 13340.
    const struct {
        const char* what;
        std::string table;
        std::vector<int32_t> edges;
        int32_t left, width;
    } cases[] = {
        {"grid", Tbl("2000,3000", "<w:tr>" + Tc("a") + Tc("b") + "</w:tr>"), {2000, 5000}, 0, 0},
        {"span", Tbl("2000,3000", "<w:tr>" + Tc("a", "<w:gridSpan w:val=\"2\"/>") + "</w:tr>"), {5000}, 0, 0},
        {"before", Tbl("2000,3000", "<w:tr><w:trPr><w:gridBefore w:val=\"1\"/></w:trPr>" + Tc("a") + "</w:tr>",
                       "<w:tblInd w:w=\"100\" w:type=\"dxa\"/>"),
         {5100}, 2100, 0},
        {"no grid", Tbl("", "<w:tr>" + Tc("a") + Tc("b") + "</w:tr>"), {180, 360}, 0, 5000},
        {"empty cell", Tbl("2000,3000,1000", "<w:tr>" + Tc("a") + "<w:tc/>" + Tc("c") + "</w:tr>"), {2000, 3000}, 0, 0},
        {"huge span", Tbl("2000", "<w:tr>" + Tc("a", "<w:gridSpan w:val=\"2147483647\"/>") + "</w:tr>"),
         {2000 + 63 * 180}, 0, 0},
        {"huge before", Tbl("2000", "<w:tr><w:trPr><w:gridBefore w:val=\"2147483647\"/></w:trPr>" + Tc("a") + "</w:tr>"),
         {2000 + 63 * 180 + 180}, 2000 + 63 * 180, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = OpenBody(c.table + P(R("after")));
        ASSERT_TRUE(r.Ok);
        ASSERT_EQ(1, r.Doc->TableRows.Count());
        const TTableRow* row = RowAt(*r.Doc, 0);
        // Sizes are compared with a stopping assertion first, since the loop below indexes both
        // vectors by the expected count.
        ASSERT_EQ(c.edges.size(), row->Cells.size());
        for (size_t i = 0; i < c.edges.size(); ++i) EXPECT_EQ(c.edges[i], row->Cells[i].RightX) << i;
        EXPECT_EQ(c.left, row->LeftOffset);
        EXPECT_EQ(c.width, row->RelativeWidth);
        EXPECT_EQ(1, r.Doc->GetPar(0)->Format.InTable);
        // The paragraph just before the last one closes the row and counts as part of the table,
        // while the "after" paragraph must not take over the table flag.
        EXPECT_EQ(1, r.Doc->GetPar(r.Doc->GetStoryLastPar(stMain) - 1)->Format.InTable);
        EXPECT_EQ(0, r.Doc->GetPar(r.Doc->GetStoryLastPar(stMain))->Format.InTable);
    }
}

TEST(DocxTables, TextOfNestedTablesAndLongRowsStays) {
    std::string cells;
    // Seventy cells are more than a row record takes, so the last ones have to be merged.
    for (int i = 0; i < 70; ++i) cells += Tc("c" + std::to_string(i));
    const std::string nested = "<w:tc>" + Tbl("500", "<w:tr>" + Tc("inner") + "</w:tr>") + P(R("outer")) + "</w:tc>";
    const auto r = OpenBody(Tbl("", "<w:tr>" + cells + "</w:tr><w:tr>" + nested + "</w:tr>") + P(R("after")));
    ASSERT_TRUE(r.Ok);
    // The nested table adds no row of its own; only the two outer rows are recorded.
    ASSERT_EQ(2, r.Doc->TableRows.Count());
    EXPECT_EQ(63u, RowAt(*r.Doc, 0)->Cells.size());
    const std::string text = rtftest::MainText(*r.Doc);
    // Cells c0 to c61 must be followed by the cell mark #4, which also keeps "c6" from matching
    // inside "c60". From c62 on the texts share the 63rd cell, so only their presence is checked
    // here.
    for (int i = 0; i < 70; ++i) EXPECT_NE(std::string::npos, text.find("c" + std::to_string(i) + (i < 62 ? "#4" : "")));
    EXPECT_NE(std::string::npos, text.find("c62|c63|"));
    EXPECT_NE(std::string::npos, text.find("c69#4#5"));
    // The nested cell's text becomes a plain paragraph of the outer cell, ahead of the outer
    // cell's own text. The row then closes with one cell mark and one row mark, as any other row
    // does.
    EXPECT_NE(std::string::npos, text.find("inner|outer#4#5after|"));
    EXPECT_EQ(1u, RowAt(*r.Doc, 1)->Cells.size());
}

TEST(DocxTables, TableStylesAndConditionalParts) {
    // Base and Loop are based on each other, so following basedOn has to stop at a style already
    // met. T inherits the top border from Base and adds a part for the first row.
    const std::string styles = std::string("<w:styles ") + kW + ">"
        "<w:style w:type=\"table\" w:styleId=\"Base\"><w:basedOn w:val=\"Loop\"/><w:tblPr><w:tblBorders>"
        "<w:top w:val=\"single\" w:sz=\"8\"/></w:tblBorders></w:tblPr></w:style>"
        "<w:style w:type=\"table\" w:styleId=\"Loop\"><w:basedOn w:val=\"Base\"/></w:style>"
        "<w:style w:type=\"table\" w:styleId=\"T\"><w:basedOn w:val=\"Base\"/>"
        "<w:tblStylePr w:type=\"firstRow\"><w:rPr><w:b/></w:rPr><w:tcPr><w:shd w:val=\"clear\" w:fill=\"FF0000\"/></w:tcPr>"
        "</w:tblStylePr></w:style></w:styles>";
    // The leading 1 in cnfStyle marks this row as the first row. The second row carries no
    // cnfStyle and must stay free of the conditional formatting.
    const std::string first = "<w:tr><w:trPr><w:cnfStyle w:val=\"100000000000\"/></w:trPr>" + Tc("head") + "</w:tr>";
    const std::string second = "<w:tr>" + Tc("body") + "</w:tr>";
    const auto r = OpenBody(Tbl("1000", first + second, "<w:tblStyle w:val=\"T\"/>") + P(R("after")),
                            {{"word/styles.xml", styles}});
    ASSERT_TRUE(r.Ok);
    ASSERT_EQ(2, r.Doc->TableRows.Count());
    // Colours are stored with red in the low byte, so the fill FF0000 reads back as 0x0000FF.
    // 0xFF000000 is the value of a cell with no fill.
    EXPECT_EQ(0x0000FFu, RowAt(*r.Doc, 0)->Cells[0].BackColor);
    EXPECT_EQ(0xFF000000u, RowAt(*r.Doc, 1)->Cells[0].BackColor);
    EXPECT_EQ(1, RowAt(*r.Doc, 0)->Cells[0].Borders[1].Style);
    // Border sizes in the file are eighths of a point and the record holds twips: 8 eighths are 1
    // point, or 20 twips. The border comes from Base, two steps away from the table.
    EXPECT_EQ(20, RowAt(*r.Doc, 0)->Cells[0].Borders[1].Width);
    TCharFormatRec head, body;
    r.Doc->GetPar(0)->GetFormatOfChar(0, head);
    // Paragraph 0 is the "head" cell and paragraph 1 the end of its row, so the "body" cell is
    // paragraph 2.
    r.Doc->GetPar(2)->GetFormatOfChar(0, body);
    EXPECT_EQ(1, head[cpBold]);
    EXPECT_EQ(0, body[cpBold]);
}

// Word's table styles draw the rule under the header row from their first-row part, which applies through the
// table's look when the rows carry no cnfStyle; a look without the first row leaves the part out.
TEST(DocxTables, TheTableLookAppliesConditionalPartsToRowsWithoutCnfStyle) {
    const std::string styles = std::string("<w:styles ") + kW + ">"
        "<w:style w:type=\"table\" w:styleId=\"G\"><w:tblPr><w:tblBorders>"
        "<w:insideH w:val=\"single\" w:sz=\"4\"/></w:tblBorders></w:tblPr>"
        "<w:tblStylePr w:type=\"firstRow\"><w:tcPr><w:tcBorders><w:bottom w:val=\"single\" w:sz=\"18\"/>"
        "</w:tcBorders><w:shd w:val=\"clear\" w:fill=\"D9D9D9\"/></w:tcPr></w:tblStylePr>"
        "<w:tblStylePr w:type=\"lastCol\"><w:tcPr><w:shd w:val=\"clear\" w:fill=\"00FF00\"/></w:tcPr>"
        "</w:tblStylePr></w:style></w:styles>";
    const std::string rows = "<w:tr>" + Tc("h1") + Tc("h2") + "</w:tr><w:tr>" + Tc("b1") + Tc("b2") + "</w:tr>";
    // The look is given as a hexadecimal mask, as separate attributes, or both. In 04A0 the bit
    // 0020 turns the first row on. In the second case the attributes switch parts on although the
    // mask is zero; in the third firstRow="0" overrules the mask's 0020, while its 0100 still
    // turns the last column on. With no tblLook no part applies.
    const struct {
        const char* look;
        bool header, lastColumn;
    } cases[] = {
        {"<w:tblLook w:val=\"04A0\"/>", true, false},
        {"<w:tblLook w:val=\"0000\" w:firstRow=\"1\" w:lastColumn=\"true\"/>", true, true},
        {"<w:tblLook w:val=\"0120\" w:firstRow=\"0\"/>", false, true},
        {"", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.look);
        const auto r = OpenBody(Tbl("1000,1000", rows, std::string("<w:tblStyle w:val=\"G\"/>") + c.look) + P(R("x")),
                                {{"word/styles.xml", styles}});
        ASSERT_TRUE(r.Ok);
        ASSERT_EQ(2, r.Doc->TableRows.Count());
        const TTableCell& head = RowAt(*r.Doc, 0)->Cells[0];
        // A size of 18 eighths is 2.25 points, or 45 twips, from the first-row part. The 10
        // matches the size 4 of the style's inner horizontal line.
        EXPECT_EQ(c.header ? 45 : 10, head.Borders[3].Width);
        EXPECT_EQ(c.header ? 0xD9D9D9u : 0xFF000000u, head.BackColor);
        // The second row's last cell lies outside the header, so its fill can come only from the
        // last-column part. The first cell of that row belongs to neither part and stays without
        // fill in all cases.
        EXPECT_EQ(c.lastColumn ? 0x00FF00u : 0xFF000000u, RowAt(*r.Doc, 1)->Cells[1].BackColor);
        EXPECT_EQ(0xFF000000u, RowAt(*r.Doc, 1)->Cells[0].BackColor);
        EXPECT_EQ(10, RowAt(*r.Doc, 1)->Cells[0].Borders[3].Width);
    }
}

// The table's borders and shading stay the row's own besides shaping the cells; a cell keeps its shading pattern
// and its relative-width mark.
TEST(DocxTables, RowBordersShadingPatternsAndRelativeWidthsAreKept) {
    // Gives the table a fill and a border of its own, so that the row's values can be told from
    // those of the first cell, which has its own shading.
    const std::string tblPr = "<w:tblBorders><w:top w:val=\"double\" w:sz=\"12\" w:color=\"FF0000\"/>"
                              "<w:insideV w:val=\"single\" w:sz=\"4\"/></w:tblBorders>"
                              "<w:shd w:val=\"clear\" w:fill=\"C6D9F1\"/>";
    // The second cell's relative-width mark is an XML comment inside tcPr, so the reader has to
    // look at comments there rather than skip them.
    const std::string row = "<w:tr>" + Tc("a", "<w:shd w:val=\"pct25\" w:color=\"0000FF\" w:fill=\"FFFF00\"/>") +
                            Tc("b", "<!-- vmq:tcRelativeWidth= -->") + "</w:tr>";
    const auto r = OpenBody(Tbl("1000,1000", row, tblPr) + P(R("x")));
    ASSERT_TRUE(r.Ok);
    ASSERT_EQ(1, r.Doc->TableRows.Count());
    const TTableRow& t = *RowAt(*r.Doc, 0);
    EXPECT_EQ(1, t.Borders[rbTop].Style);  // table lines are single after the fix-ups
    // 12 eighths of a point are 1.5 points, or 30 twips.
    EXPECT_EQ(30, t.Borders[rbTop].Width);
    EXPECT_EQ(0x0000FF, t.Borders[rbTop].Color);
    EXPECT_EQ(1, t.Borders[rbInsideV].Style);
    // The table names no bottom border, and an edge left unnamed reads as 255, not as 0.
    EXPECT_EQ(255, t.Borders[rbBottom].Style);
    EXPECT_EQ(0xF1D9C6u, t.BackColor);
    EXPECT_EQ(0x00FFFFu, t.Cells[0].BackColor);
    EXPECT_EQ(0xFF0000u, t.Cells[0].PatternColor);
    // The pattern's density is kept in hundredths of a percent, so pct25 becomes 2500. The
    // pattern's colour and the fill behind it are stored separately, and the "clear" pattern of
    // the other cell gives 0.
    EXPECT_EQ(2500, t.Cells[0].Shading);
    EXPECT_EQ(0, t.Cells[0].RelativeWidth);
    EXPECT_EQ(1, t.Cells[1].RelativeWidth);
    EXPECT_EQ(0, t.Cells[1].Shading);
}

TEST(DocxTables, PageBreakInACellIsALineBreak) {
    const auto r = OpenBody(Tbl("1000", "<w:tr><w:tc>" + P(R("a") + "<w:r><w:br w:type=\"page\"/></w:r>" + R("b")) +
                                            "</w:tc></w:tr>") + P(R("x")));
    ASSERT_TRUE(r.Ok);
    // The same break that gives #8 in body text comes out as #7 in a cell, and both letters stay
    // in the one paragraph that ends with the cell mark.
    EXPECT_EQ("a#7b#4#5x|", rtftest::MainText(*r.Doc));
}

// Runs one after another in a bold paragraph style: each character carries its own run's properties over the
// style's, toggles as 0 or 1, and a plain run after a formatted one goes back to the style's.
TEST(DocxBody, EachRunTakesItsPropertiesOverTheParagraphStyle) {
    const std::string styles = std::string("<w:styles ") + kW + ">"
        "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Strong\"><w:name w:val=\"Strong\"/>"
        "<w:rPr><w:b/><w:sz w:val=\"28\"/></w:rPr></w:style>"
        "<w:style w:type=\"character\" w:styleId=\"Em\"><w:name w:val=\"Emphasis\"/><w:rPr><w:i/></w:rPr></w:style>"
        "</w:styles>";
    const auto run = [](const char* text, const std::string& rPr) {
        return "<w:r>" + (rPr.empty() ? "" : "<w:rPr>" + rPr + "</w:rPr>") + "<w:t>" + text + "</w:t></w:r>";
    };
    // Each text is a single character, so a run's index is also its character position. The
    // expected values follow from Strong, which is bold at size 28: "b" and "e" turn bold off with
    // different spellings, "f" adds italic from a character style and keeps the bold, and the
    // plain runs "d" and "h" show that nothing leaks from the run before.
    const struct {
        const char* text;
        std::string rPr;
        int32_t bold, italic, size, caps;
    } runs[] = {
        {"a", "", 1, 0, 28, 0},
        {"b", "<w:b w:val=\"0\"/>", 0, 0, 28, 0},
        {"c", "<w:i/><w:sz w:val=\"20\"/>", 1, 1, 20, 0},
        {"d", "", 1, 0, 28, 0},
        {"e", "<w:caps w:val=\"true\"/><w:b w:val=\"off\"/>", 0, 0, 28, 1},
        {"f", "<w:rStyle w:val=\"Em\"/>", 1, 1, 28, 0},
        {"g", "<w:i w:val=\"0\"/>", 1, 0, 28, 0},
        {"h", "", 1, 0, 28, 0},
    };
    std::string body;
    for (const auto& r : runs) body += run(r.text, r.rPr);
    const auto r = OpenBody(P(body, "<w:pStyle w:val=\"Strong\"/>"), {{"word/styles.xml", styles}});
    ASSERT_TRUE(r.Ok);
    const TPar* par = r.Doc->GetPar(0);
    // The extra character is the paragraph mark.
    ASSERT_EQ(par->GetCharCount(), static_cast<int32_t>(std::size(runs)) + 1);
    for (size_t i = 0; i < std::size(runs); ++i) {
        TCharFormatRec f;
        par->GetFormatOfChar(static_cast<int32_t>(i), f);
        EXPECT_EQ(runs[i].bold, f[cpBold]) << runs[i].text;
        EXPECT_EQ(runs[i].italic, f[cpItalic]) << runs[i].text;
        EXPECT_EQ(runs[i].size, f[cpSize]) << runs[i].text;
        EXPECT_EQ(runs[i].caps, f[cpAllCaps]) << runs[i].text;
    }
}
