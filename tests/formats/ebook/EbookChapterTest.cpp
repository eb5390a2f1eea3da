// Fields in a book's chapters: a SYMBOL field's text takes the font its "\f" switch names (a symbol font makes
// it a glyph picture), and a cross-reference to a note links to the note's text with the note's own number.
#include <gtest/gtest.h>

#include "EbookPackageSupport.h"
#include "document/Doc.h"
#include "formats/RtfReaderSupport.h"
#include "formats/ebook/EbookExport.h"
#include "foundation/files/TempFiles.h"

using namespace ebooktest;

namespace {

std::string Rtf(const std::string& body) {
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}"
           "{\\f2\\fnil\\fcharset2 Symbol;}}{\\colortbl;\\red0\\green0\\blue96;}"
           "\\pard\\plain\\fs24 " +
           body + "\\par}";
}

struct TChapterBook {
    std::string chapter, notes, css, bytes;
};

TChapterBook ExportBody(const std::string& body, const std::string& keep) {
    rtftest::TReadResult r = rtftest::ReadRtfText(Rtf(body));
    EXPECT_TRUE(r.Ok);
    if (!r.Ok) return {};
    TSaveDocAsEbook_Options meta;
    meta[TSaveDocAsEbook_Options::Title] = L"Fields";
    const std::string path = GetUniqueTempFileName(".epub");
    const bool ok = ExportEbook(*r.Doc, path, meta);
    EXPECT_TRUE(ok);
    TChapterBook book;
    book.bytes = ReadBytes(path);
    DeleteFileA(path.c_str());
    if (!ok) return book;
    KeepForChecks(keep, book.bytes);
    book.chapter = Entry(book.bytes, "Ops/001.html");
    book.notes = Entry(book.bytes, "Ops/notes.html");
    book.css = Entry(book.bytes, "Ops/style.css");
    return book;
}

// The parts in this order in the text.
void ExpectInOrder(const std::string& text, const std::vector<std::string>& parts) {
    size_t at = 0;
    for (const std::string& part : parts) {
        const size_t found = text.find(part, at);
        ASSERT_NE(found, std::string::npos) << part << "\n" << text;
        at = found + part.size();
    }
}

const char kNote[] = "{\\*\\bkmkstart n1}{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} The note.}"
                     "{\\*\\bkmkend n1}";

TEST(EbookChapter, FieldsThatChangeHowTheirTextIsWritten) {
    struct TCase {
        const char* name;
        std::string body;
        std::vector<std::string> order;   // in the chapter, in this order
        std::vector<std::string> absent;  // nowhere in the chapter
        std::vector<std::string> css;     // in the style sheet
    } const cases[] = {
        // The result is typed in the text font: the switch makes it the Symbol font's bullet, drawn as a picture.
        {"symbol-font-glyph", "Dot {\\field{\\*\\fldinst SYMBOL 183 \\\\f \"Symbol\" \\\\s 12}{\\fldrslt \\'b7}} end.",
         {">Dot <img src=\"images/img1.png\" alt=\"img1.png\"/> end.</p>"}, {"\xC2\xB7"}, {}},
        {"symbol-text-font", "Mark {\\field{\\*\\fldinst SYMBOL 65 \\\\f \"Arial\"}{\\fldrslt A}} end.",
         {">Mark <span class=\"t", ">A</span> end.</p>"}, {"<img"}, {"{font-family:Arial"}},
        {"symbol-no-font", "Plain {\\field{\\*\\fldinst SYMBOL 66}{\\fldrslt B}} end.", {">Plain B end.</p>"},
         {"<img", "<span"}, {}},
        // The stored result "9" gives way to the note's number, on the line rather than raised.
        {"noteref-linked", std::string("Text") + kNote + " see {\\field{\\*\\fldinst NOTEREF n1 \\\\h}{\\fldrslt {\\super 9}}}.",
         {">Text<a id=\"a", "\"></a><a href=\"notes.html#a", "{1}</span></a> see <a href=\"notes.html#a", "\">{1}</a>.</p>"},
         {"9"}, {}},
        {"noteref-without-link", std::string("Text") + kNote + " see {\\field{\\*\\fldinst NOTEREF n1}{\\fldrslt 9}}.",
         {"{1}</span></a> see 9.</p>"}, {}, {}},
        {"noteref-missing-bookmark", "See {\\field{\\*\\fldinst NOTEREF gone \\\\h}{\\fldrslt 7}}.", {">See 7.</p>"},
         {"<a href"}, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TChapterBook book = ExportBody(c.body, std::string("chapter-") + c.name);
        ExpectInOrder(book.chapter, c.order);
        for (const std::string& text : c.absent) {
            const size_t body = book.chapter.find("<body>");
            EXPECT_EQ(book.chapter.find(text, body), std::string::npos) << text << "\n" << book.chapter;
        }
        for (const std::string& rule : c.css) EXPECT_NE(book.css.find(rule), std::string::npos) << rule << "\n" << book.css;
    }
}

TEST(EbookChapter, ANoteCrossReferenceLeadsToTheNoteWhoseNumberLinksBack) {
    const TChapterBook book =
        ExportBody(std::string("Text") + kNote + " see {\\field{\\*\\fldinst NOTEREF n1 \\\\h}{\\fldrslt 1}}.",
                   "chapter-noteref-both-ways");
    // Both links of the chapter go to the note's own anchor, which links back to the reference.
    const size_t first = book.chapter.find("<a href=\"notes.html#a");
    ASSERT_NE(first, std::string::npos) << book.chapter;
    const size_t second = book.chapter.find("<a href=\"notes.html#a", first + 1);
    ASSERT_NE(second, std::string::npos) << book.chapter;
    const size_t from = first + 20;  // after "<a href=\"notes.html#"
    const std::string target = book.chapter.substr(from, book.chapter.find('"', from) - from);
    EXPECT_EQ(book.chapter.substr(second + 20, target.size() + 1), target + "\"");
    EXPECT_NE(book.notes.find("id=\"" + target + "\""), std::string::npos) << target << "\n" << book.notes;
    EXPECT_NE(book.notes.find("<a href=\"001.html#a"), std::string::npos) << book.notes;
}

TEST(EbookChapter, TableCellsKeepTheirAlignmentPaddingShadingBordersAndMerges) {
    // Two rows: the first cell is centred, shaded, framed and merged with the one below; the row is 400 twips high.
    const TChapterBook book = ExportBody(
        "Before.\\par"
        "\\trowd\\trrh400\\trpaddl100\\trpaddfl3\\clvertalc\\clvmgf\\clcbpat1"
        "\\clbrdrl\\brdrs\\brdrw20\\clbrdrt\\brdrs\\brdrw20\\clbrdrr\\brdrs\\brdrw20\\clbrdrb\\brdrs\\brdrw20"
        "\\cellx2000\\cellx4000\\pard\\plain\\intbl\\fs24 Merged\\cell\\pard\\plain\\intbl\\fs24 B\\cell\\row"
        "\\trowd\\clvmrg\\cellx2000\\cellx4000\\pard\\plain\\intbl\\fs24 Hidden\\cell\\pard\\plain\\intbl\\fs24 C\\cell\\row"
        "\\pard\\plain\\fs24 After.",
        "chapter-table-cells");
    ExpectInOrder(book.chapter, {"<table", "<tr style=\"height:1.818em\">", "<td valign=\"middle\" rowspan=\"2\" class=\"td0\">",
                                 "<span class=\"t0\">Merged</span>", "</td>", "<td valign=\"top\" class=\"td", ">B</p>",
                                 "</tr>", "<tr>", "<td valign=\"top\" class=\"td", ">C</p>", "</tr>", "</table>", ">After."});
    EXPECT_EQ(book.chapter.find("Hidden"), std::string::npos) << book.chapter;
    const size_t td0 = book.css.find(".td0{");
    ASSERT_NE(td0, std::string::npos) << book.css;
    const std::string rule = book.css.substr(td0, book.css.find('}', td0) - td0);
    for (const char* part : {"padding:0 0 0 .455em;", "background:#000060;", "border-left:solid .0909em;", "border-top:solid .0909em;"})
        EXPECT_NE(rule.find(part), std::string::npos) << part << "\n" << rule;
}

TEST(EbookChapter, CellsOfUnevenRowsSpanTheColumnsBetweenTheirEdges) {
    struct TCase {
        const char* name;
        std::string rows;
        std::vector<std::string> order;
        int gridCells;  // cells of the closing row that gives the columns their edges; 0: no such row
    } const cases[] = {
        // Edges 0, 2000, 3000, 6000: each row spans one pair of columns with one cell.
        {"staggered",
         "\\trowd\\cellx3000\\cellx6000\\pard\\plain\\intbl A\\cell\\pard\\plain\\intbl B\\cell\\row"
         "\\trowd\\cellx2000\\cellx6000\\pard\\plain\\intbl C\\cell\\pard\\plain\\intbl D\\cell\\row",
         {"<tr>", "colspan=\"2\"", ">A</p>", "</td>", "<td valign=\"top\" class=", ">B</p>", "</tr>", "<tr>",
          "<td valign=\"top\" class=", ">C</p>", "colspan=\"2\"", ">D</p>", "</tr>", "<tr style=\"height:0;border:none\">"},
         3},
        // The second row ends short of the first one's last edge: an empty cell fills the rest.
        {"short-row",
         "\\trowd\\cellx2000\\cellx4000\\pard\\plain\\intbl A\\cell\\pard\\plain\\intbl B\\cell\\row"
         "\\trowd\\cellx2000\\pard\\plain\\intbl C\\cell\\row",
         {">A</p>", ">B</p>", "</tr>", ">C</p>", "</td>", "<td colspan=\"1\" class=\"td", "\"></td>", "</tr>", "</table>"}, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TChapterBook book = ExportBody("Before.\\par" + c.rows + "\\pard\\plain\\fs24 After.",
                                             std::string("chapter-columns-") + c.name);
        ExpectInOrder(book.chapter, c.order);
        const size_t grid = book.chapter.find("<tr style=\"height:0;border:none\">");
        EXPECT_EQ(grid != std::string::npos, c.gridCells > 0) << book.chapter;
        if (grid != std::string::npos) {
            const std::string rest = book.chapter.substr(grid, book.chapter.find("</tr>", grid) - grid);
            int cells = 0;
            for (size_t at = rest.find("<td"); at != std::string::npos; at = rest.find("<td", at + 1)) ++cells;
            EXPECT_EQ(cells, c.gridCells) << rest;
        }
    }
}

int CountOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(EbookChapter, AdjacentParagraphsWithTheSameBordersShareOneBox) {
    const std::string box = "\\brdrt\\brdrs\\brdrw15\\brdrl\\brdrs\\brdrw15\\brdrb\\brdrs\\brdrw15\\brdrr\\brdrs\\brdrw15";
    struct TCase {
        const char* name;
        std::string body;
        int boxes;  // border blocks opened
        std::vector<std::string> order;
    } const cases[] = {
        {"one-box", "\\pard\\plain" + box + "\\fs24 One\\par\\pard\\plain" + box + "\\fs24 Two\\par\\pard\\plain\\fs24 Out", 1,
         {"<div style=\"border-left:solid", ">One</p>", ">Two</p>", "</div>", ">Out</p>"}},
        {"between-border",
         "\\pard\\plain" + box + "\\brdrbtw\\brdrs\\brdrw15\\fs24 One\\par\\pard\\plain" + box +
             "\\brdrbtw\\brdrs\\brdrw15\\fs24 Two\\par\\pard\\plain\\fs24 Out",
         1, {"<div style=\"", ">One</p>", "<div style=\"border-top:solid", "padding-bottom:", "\"></div>", ">Two</p>", "</div>", ">Out</p>"}},
        {"other-indent",
         "\\pard\\plain" + box + "\\fs24 One\\par\\pard\\plain\\li720" + box + "\\fs24 Two\\par\\pard\\plain\\fs24 Out", 2,
         {"<div style=\"border-left:solid", ">One</p>", "</div>", "<div style=\"border-left:solid", ">Two</p>", "</div>", ">Out</p>"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TChapterBook book = ExportBody(c.body, std::string("chapter-borders-") + c.name);
        EXPECT_EQ(CountOf(book.chapter, "<div style=\"border-left:"), c.boxes)
            << book.chapter;
        ExpectInOrder(book.chapter, c.order);
        EXPECT_EQ(CountOf(book.chapter, "<div"), CountOf(book.chapter, "</div>")) << book.chapter;
    }
}

}  // namespace

// A row with a height whose only cell is covered by a merge above would collapse in a reader: an empty cell at
// the row's end keeps its height, and the closing row of column edges gets one more cell for it.
TEST(EbookChapter, RowsWithAHeightUnderAVerticalMergeKeepItInAnEmptyCell) {
    struct TCase {
        const char* name;
        std::string rows;
        std::vector<std::string> order;
        bool keeps;
    } const cases[] = {
        {"covered row with a height",
         "\\trowd\\trrh400\\clvmgf\\cellx2000\\pard\\plain\\intbl A\\cell\\row"
         "\\trowd\\trrh600\\clvmrg\\cellx2000\\pard\\plain\\intbl Hidden\\cell\\row",
         {"<tr style=\"height:1.818em\">", "rowspan=\"2\"", ">A</p>", "</td>", "<td class=\"td", "\"></td>", "</tr>",
          "<tr style=\"height:2.727em\">", "<td class=\"td", "\"></td>", "</tr>", "</table>"},
         true},
        {"rows without a height",
         "\\trowd\\clvmgf\\cellx2000\\cellx4000\\pard\\plain\\intbl A\\cell\\pard\\plain\\intbl B\\cell\\row"
         "\\trowd\\clvmrg\\cellx2000\\cellx4000\\pard\\plain\\intbl Hidden\\cell\\pard\\plain\\intbl C\\cell\\row",
         {"<tr>", "rowspan=\"2\"", ">A</p>", ">B</p>", "</td>", "</tr>", "<tr>", ">C</p>", "</td>", "</tr>", "</table>"},
         false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TChapterBook book = ExportBody("Before.\\par" + c.rows + "\\pard\\plain\\fs24 After.",
                                             std::string("chapter-row-height-") + (c.keeps ? "kept" : "none"));
        ExpectInOrder(book.chapter, c.order);
        EXPECT_EQ(book.chapter.find("Hidden"), std::string::npos) << book.chapter;
        EXPECT_EQ(c.keeps, book.css.find("{width:0;height:2.727em;border:none}") != std::string::npos) << book.css;
        EXPECT_EQ(c.keeps, book.css.find("{width:0;height:1.818em;border:none}") != std::string::npos) << book.css;
        EXPECT_EQ(c.keeps, book.css.find("width:0") != std::string::npos) << book.css;
    }
}

// An empty paragraph keeps its line as high as its mark's format makes it: a mark in another size stands in
// that size's class, a plain mark needs none.
TEST(EbookChapter, AnEmptyParagraphsSpaceTakesTheFormatOfItsMark) {
    const TChapterBook book =
        ExportBody("Text one.\\par\\par{\\fs48\\par}Text two.\\par\\par Text three.", "chapter-empty-marks");
    ExpectInOrder(book.chapter, {">Text one.", "\">&nbsp;</p>", "<span class=\"t", "\">&nbsp;</span></p>",
                                 ">Text two.", "\">&nbsp;</p>", ">Text three."});
    const size_t span = book.chapter.find("<span class=\"t");
    ASSERT_NE(span, std::string::npos);
    const std::string cls = book.chapter.substr(span + 13, book.chapter.find('"', span + 13) - span - 13);
    const size_t rule = book.css.find("." + cls + "{");
    ASSERT_NE(rule, std::string::npos) << cls << "\n" << book.css;
    EXPECT_NE(book.css.substr(rule, book.css.find('}', rule) - rule).find("font-size:2em"), std::string::npos)
        << book.css;
}
