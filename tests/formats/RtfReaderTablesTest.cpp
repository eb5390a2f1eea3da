// The RTF reader's tables and information: colours, styles, lists, sections, table rows and \info.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RtfReaderSupport.h"
#include "document/lists/AutoList.h"
#include "document/formatting/FormatOps.h"
#include "document/sections/Section.h"
#include "document/tables/TableRow.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/lists/ListCommandsServices.h"
#include "foundation/Seam.h"

using namespace rtftest;

namespace {

// Returns the record by value so that a test can index one property of it directly. The paragraph
// and the character both count from zero.
TCharFormatRec FormatOfChar(const TDoc& doc, int32_t par, int32_t c) {
    TCharFormatRec f;
    doc.GetPar(par)->GetFormatOfChar(c, f);
    return f;
}

TEST(RtfReaderTables, AnEmptyFirstColourIsAutomatic) {
    const TReadResult r = ReadRtfText("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1 a\\cf0 b\\cf99 c\\par}");
    ASSERT_TRUE(r.Ok);
    // Colours keep red in the lowest byte, so \red255 is 0x0000FF. The bare semicolon that opens
    // the table is entry 0, which makes this red entry 1.
    EXPECT_EQ(0x0000FF, FormatOfChar(*r.Doc, 0, 0)[cpColor]);
    EXPECT_EQ(kAutoColorValue, FormatOfChar(*r.Doc, 0, 1)[cpColor]);
    // An index beyond the table, here 99, falls back to the automatic colour.
    EXPECT_EQ(kAutoColorValue, FormatOfChar(*r.Doc, 0, 2)[cpColor]);
}

TEST(RtfReaderTables, NormalChangesTheFirstStyleAndNamesAreUnique) {
    // Style 222 is RTF's way of saying "based on no style". The second "Mine" repeats a name under
    // another number, and "Other" carries a shortcut key.
    const TReadResult r = ReadRtfText(
        "{\\rtf1{\\stylesheet{\\s0\\qc Normal;}{\\s1\\b\\sbasedon0 Mine;}{\\s2\\sbasedon222 Mine;}"
        "{\\s3\\sbasedon222{\\*\\keycode \\ctrl \\fn5} Other;}}\\s1 a\\par}");
    ASSERT_TRUE(r.Ok);
    TStyleList& styles = r.Doc->GetStyles();
    ASSERT_GE(styles.Count(), 3);
    EXPECT_EQ("Normal", styles.GetStyle(0)->Name);
    // \qc, centred, reaches the style that is already first in the document; Normal is not added a
    // second time.
    EXPECT_EQ(1, styles.GetStyle(0)->ParFormat.Alignment);
    int mine = 0;
    for (int i = 0; i < styles.Count(); ++i) mine += styles.GetStyle(i)->Name == "Mine";
    EXPECT_EQ(1, mine);  // the second "Mine" is dropped
    const int other = styles.IndexOfName("Other");
    ASSERT_GE(other, 0);
    EXPECT_EQ(-1, styles.GetStyle(other)->Base);
    // The low byte holds the modifier, 4 for Ctrl, and the next byte the key code, 116 for F5. The
    // shift binds tighter than the bar, so the value is 4 + 116 * 256 = 29700.
    EXPECT_EQ(4 | 116 << 8, styles.GetStyle(other)->HotKey);  // Ctrl+F5
    // The paragraph's \s1 is a number of the file, so the expected index is looked up by name and
    // not taken to be 1.
    EXPECT_EQ(styles.IndexOfName("Mine"), r.Doc->GetPar(0)->Format.StyleIndex);
}

TEST(RtfReaderTables, FontsMissingFromTheTableGiveTheFirstFontRead) {
    // \f3 comes first in the table but has no name, so Arial is the first font really read. \f7 is
    // not in the table at all; both must give Arial, while \f2 finds its own font.
    const TReadResult r = ReadRtfText(
        "{\\rtf1{\\fonttbl{\\f3;}{\\f1\\fswiss\\fcharset0 Arial;}{\\f2\\froman Times New Roman;}}\\f2 a\\f7 b\\f3 c\\par}");
    ASSERT_TRUE(r.Ok);
    const int32_t arial = FormatOfChar(*r.Doc, 0, 1)[cpFont];
    EXPECT_EQ(arial, FormatOfChar(*r.Doc, 0, 2)[cpFont]);  // \f3 was dropped: empty name
    EXPECT_NE(arial, FormatOfChar(*r.Doc, 0, 0)[cpFont]);
}

TEST(RtfReaderTables, SectionBreaksAndTheirKinds) {
    const TReadResult r = ReadRtfText("{\\rtf1 \\margl1000 a\\sect\\sbkodd\\margtsxn2000 b\\sect\\sectd c\\par}");
    ASSERT_TRUE(r.Ok);
    ASSERT_EQ(3, r.Doc->Sections.Count());
    const auto* s0 = static_cast<TSection*>(r.Doc->Sections[0]);
    const auto* s1 = static_cast<TSection*>(r.Doc->Sections[1]);
    const auto* s2 = static_cast<TSection*>(r.Doc->Sections[2]);
    // \sbkodd is written after the first \sect, in the second section, yet the kind is stored with
    // the section before the break.
    EXPECT_EQ(3, s0->Format.BreakKind);
    EXPECT_EQ(2000, s1->PageParams.TopMargin);
    // A new section without \sectd goes on with the margins of the one before; only the top margin
    // was changed here.
    EXPECT_EQ(1000, s1->PageParams.LeftMargin);
    // \sectd in a later section takes the first section's margins.
    EXPECT_EQ(s0->PageParams.TopMargin, s2->PageParams.TopMargin);
    EXPECT_EQ(1000, s2->PageParams.LeftMargin);
}

TEST(RtfReaderTables, RowsCellsAndRepeatedDefinitions) {
    // The second row has no \trowd of its own and takes over the cell definitions of the first.
    // The offset of -50000 and the edge at 40000 lie outside the range and are limited to -31680
    // and 31680.
    const TReadResult r = ReadRtfText(
        "{\\rtf1 \\trowd\\trleft-50000\\cellx1000\\cellx40000\\intbl a\\cell b\\cell\\row"
        "\\intbl c\\cell d\\cell\\row\\pard e\\par}");
    ASSERT_TRUE(r.Ok);
    ASSERT_EQ(2u, r.Doc->TableRows.Count() + 0u);
    for (int i = 0; i < 2; ++i) {
        const auto* row = static_cast<TTableRow*>(r.Doc->TableRows[i]);
        ASSERT_EQ(2, row->GetCellCount());
        EXPECT_EQ(1000, row->Cells[0].RightX);
        EXPECT_EQ(31680, row->Cells[1].RightX);
        EXPECT_EQ(-31680, row->LeftOffset);
    }
    // "#4" ends a cell and "#5" ends a row, so every row shows as many "#4" as it has cells,
    // followed by one "#5".
    EXPECT_EQ("a#4b#4#5c#4d#4#5e|", MainText(*r.Doc));
}

// The cells a row defines but does not hold become empty cells, so marks and definitions agree.
TEST(RtfReaderTables, MissingCellsBecomeEmptyCells) {
    const TReadResult r = ReadRtfText("{\\rtf1 \\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl a\\cell b\\cell\\row\\pard z\\par}");
    ASSERT_TRUE(r.Ok);
    ASSERT_EQ(1, r.Doc->TableRows.Count());
    EXPECT_EQ(3, static_cast<TTableRow*>(r.Doc->TableRows[0])->GetCellCount());
    // Three cells are defined and two are written: the third "#4" right before "#5" is the empty
    // cell that was added.
    EXPECT_EQ("a#4b#4#4#5z|", MainText(*r.Doc));
    // More cells than definitions: definitions are added 720 twips apart.
    const TReadResult more = ReadRtfText("{\\rtf1 \\trowd\\cellx1000\\intbl a\\cell b\\cell\\row\\pard z\\par}");
    const auto* row = static_cast<TTableRow*>(more.Doc->TableRows[0]);
    ASSERT_EQ(2, row->GetCellCount());
    // The last defined edge is at 1000, so the added one lies at 1000 + 720 = 1720.
    EXPECT_EQ(1720, row->Cells[1].RightX);
}

TEST(RtfReaderTables, InformationAndDates) {
    const TReadResult r = ReadRtfText(
        "{\\rtf1{\\info{\\title T\\'e9}{\\author Ann}{\\creatim\\yr2020\\mo2\\dy3\\hr4\\min5}"
        "{\\revtim\\yr0}\\nofwords12}a\\par}");
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(L"T\u00e9", r.Doc->DocProps.Title);
    EXPECT_EQ(L"Ann", r.Doc->DocProps.Author);
    EXPECT_EQ(12, r.Doc->DocProps.Auto.Words);
    // Dates are counted in days, with 3 February 2020 as day 43864; 4:05 is 245 of the day's 1440
    // minutes. The tolerance of 1e-6 day is just under a tenth of a second.
    EXPECT_NEAR(43864 + (4 * 60 + 5) / 1440.0, r.Doc->DocProps.Auto.Created, 1e-6);
    EXPECT_GT(r.Doc->DocProps.Auto.Revised, 44000);  // \yr0: the present time
}

TEST(RtfReaderTables, ListOverridesMakeDocumentLists) {
    const TReadResult r = ReadRtfText(
        "{\\rtf1{\\*\\listtable{\\list\\listsimple1{\\listlevel\\levelnfc23\\levelstartat1{\\leveltext\\'01\\u8226 ?;}"
        "\\fi-360\\li720}\\listid7}}{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}"
        "{\\listoverride\\listid7\\listoverridecount0\\ls2}}\\ls2 a\\par}");
    ASSERT_TRUE(r.Ok);
    ASSERT_EQ(1, r.Doc->AutoLists.Count());  // the second override links to the first list
    const auto* list = static_cast<TAutoList*>(r.Doc->AutoLists[0]);
    EXPECT_EQ(1, list->Simple);
    EXPECT_EQ(23, list->Levels[0].NumberFormat);
    EXPECT_EQ(L"\u2022", list->Levels[0].LevelText);
    // The paragraph uses \ls2 and the list came from \ls1, so both numbers must lead to the same
    // list. The link is the list's handle, not its index.
    EXPECT_EQ(static_cast<int32_t>(list->Handle()), r.Doc->GetPar(0)->Format.AutoList);
}

// The formats start-up installed the reader for the gallery too.
TEST(RtfReaderTables, TheGalleryReadsThroughTheReader) {
    TDoc doc(true);
    // No reader is set up here as ReadRtfText does it. The unique_ptr deletes the list at the end
    // of the test, so each call has to give a list the caller owns.
    std::unique_ptr<TAutoList> numbered(doc.GetGalleryList(0));
    std::unique_ptr<TAutoList> bullets(doc.GetGalleryList(1));
    ASSERT_NE(nullptr, numbered);
    ASSERT_NE(nullptr, bullets);
    EXPECT_FALSE(numbered->IsBulletLevel(0));
    EXPECT_TRUE(bullets->IsBulletLevel(0));
}

}  // namespace

namespace {

// Breaks inside the stylesheet or the list table leave no paragraphs behind.
TEST(RtfReaderTables, BreaksInsideTablesOfTheDocumentAreIgnored) {
    const TReadResult r = ReadRtfText(
        "{\\rtf1{\\stylesheet{\\s1 \\par\\sect One;}}{\\*\\listtable{\\list{\\listlevel\\par\\cell x}\\row\\listid3}}"
        "a\\par}");
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ("a|", MainText(*r.Doc));
    EXPECT_EQ(1, r.Doc->Sections.Count());
}

}  // namespace

namespace {

// Inside a TOC field, formatting that only restates the "Hyperlink" character style is not applied.
TEST(RtfReaderTables, TocResultsDropHyperlinkStyleFormatting) {
    // The same formatted words stand once inside the TOC result and once after it, in paragraphs 0
    // and 1, so that only the field makes the difference.
    const TReadResult r = ReadRtfText(
        "{\\rtf1{\\colortbl;\\red0\\green0\\blue255;}{\\stylesheet{\\*\\cs10\\ul\\cf1 Hyperlink;}}"
        "{\\field{\\*\\fldinst TOC \\\\o \"1-3\" \\\\h}{\\fldrslt {\\cs10\\ul\\cf1 entry}\\par}}"
        "{\\cs10\\ul\\cf1 outside}\\par}");
    ASSERT_TRUE(r.Ok);
    TCharFormatRec inToc, outside;
    r.Doc->GetPar(0)->GetFormatOfChar(0, inToc);
    r.Doc->GetPar(1)->GetFormatOfChar(0, outside);
    EXPECT_EQ(10, inToc[cpCharStyle]);
    // The entry keeps its character style but loses the direct underline that repeats it.
    EXPECT_NE(1, inToc[cpUnderline]);
    EXPECT_EQ(1, outside[cpUnderline]);
    // Blue is in the highest of the three bytes, so \blue255 gives 0xFF0000.
    EXPECT_EQ(0xFF0000, outside[cpColor]);
}

TEST(RtfReaderTables, SectionAndParagraphFlags) {
    const TReadResult r = ReadRtfText("{\\rtf1 \\sectfullsaved a\\sect \\collapsedh b\\par}");
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(1, static_cast<TSection*>(r.Doc->Sections[0])->CompleteSection);
    // \sectfullsaved counts for its own section only; unlike a margin it does not pass on to the
    // next one.
    EXPECT_EQ(0, static_cast<TSection*>(r.Doc->Sections[1])->CompleteSection);
    EXPECT_EQ(1, r.Doc->GetPar(1)->Format.Collapsed);
    EXPECT_TRUE(r.Doc->GetStateFlag(169));
}

}  // namespace

// Nested tables are read flat: each nested cell is a paragraph of the outer cell, and the fallback text for
// readers without nested tables is not read a second time.
TEST(RtfReaderTables, NestedCellsAreParagraphsOfTheOuterCell) {
    const TReadResult r = ReadRtfText(
        "{\\rtf1 \\trowd\\cellx4000\\cellx8000\\pard\\intbl Outer\\cell"
        "\\pard\\intbl\\itap2 Alpha\\nestcell Beta\\nestcell{\\*\\nesttableprops\\trowd\\cellx2000\\cellx4000\\nestrow}"
        "{\\nonesttables Fallback\\par}\\pard\\intbl\\itap1 After\\cell\\row\\pard z\\par}");
    ASSERT_TRUE(r.Ok);
    // The nested cells end in plain paragraph ends, and the "#4" after "After" closes the outer
    // cell around them. "Fallback" must not appear.
    EXPECT_EQ("Outer#4Alpha|Beta|After#4#5z|", MainText(*r.Doc));
    ASSERT_EQ(1, r.Doc->TableRows.Count());
    // The edges inside \nesttableprops belong to the nested row and must not add to the outer
    // row's two cells.
    EXPECT_EQ(2, static_cast<TTableRow*>(r.Doc->TableRows[0])->GetCellCount());
}
