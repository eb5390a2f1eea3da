// The alphabetical index (code 80): entries sorted and grouped under heading letters, page numbers and ranges,
// cross references, the run-in form, column sections and rebuilding in place; each build undone and redone.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "editing/FormatTestSupport.h"
#include "editing/RandomCommandsSupport.h"
#include "document/fields/Field.h"
#include "document/fields/FieldIndex.h"
#include "document/sections/PageParams.h"
#include "document/sections/Section.h"
#include "document/formatting/TabTable.h"
#include "document/styles/StyleManager.h"
#include "editing/fields/IndexEntries.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/strings/CodePages.h"
#include "layout/view/DocView.h"

namespace {

// Builds an index from hand-made entry fields and compares it, paragraph by paragraph, with the
// expected lines. Xe makes an entry, Pair writes its marks, and Page puts them on a new page, so
// the page numbers expected in the index follow from the order of the Page calls. Build refreshes
// the field and section data and runs the operation at the start of the document; tests that need
// the caret elsewhere repeat those steps themselves. Lines and ValueAtText then read the text and
// the formats of the result.
class IndexBuildTest : public formattest::FormatFixture {
protected:
    // The paragraph "Index" takes page 1 and is where Build puts the index, so the first Page call
    // of a test lands on page 2. The style sheet is needed because the expected lines name the
    // index styles.
    void SetUp() override {
        FormatFixture::SetUp();
        doc->ViewMode = vmPageLayout;
        doc->GetStyles().AssignStyles(StyleManager().DefaultStyleSheet());
        Add("Index{2}");
    }
    // The field has no place in the text until its marks are added, so a test must pass it to Pair
    // and add the result.
    TField* Xe(const std::wstring& instruction) {
        TField* field = NewField(fkField, ftIndexEntry);
        field->Instruction = instruction;
        return field;
    }
    // A paragraph on a page of its own; its text follows the given marks.
    void Page(const std::string& marks, const std::string& text = "text") { Add("{8}" + marks + text + "{2}"); }
    // Start and end mark with nothing between them: an entry takes its text from the instruction,
    // not from the document.
    std::string Pair(const TField* f) const { return "[" + H(f) + "]" + H(f); }
    // Builds, with undo and redo checked.
    void Build(const std::wstring& instruction) {
        // Fields and paragraphs were added directly, not through operations, so the field index,
        // the section index and the pixel metrics are brought up to date before the build, which
        // depends on page numbers.
        doc->MarkFieldsDirty();
        doc->RebuildSectionIndex();
        doc->UpdateSectionPixelMetrics();
        Caret(0, 0);
        std::wstring instr = instruction;
        void* const items[] = {&instr};
        EXPECT_TRUE(Run(eoBuildIndex, items));
    }
    // Returns the first index in the order of the field list, not of the text, so it suits
    // documents with a single index. Null when there is none.
    TField* IndexField() {
        for (int i = 0; i < doc->Fields.Count(); ++i) {
            auto* f = static_cast<TField*>(doc->Fields[i]);
            if (f->Kind == fkField && f->Type == ftIndex) return f;
        }
        return nullptr;
    }
    // "Style: text" for each paragraph of the index; tabs as "->".
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        TField* field = IndexField();
        TDocRangeRec range;
        // Without an index the list is empty, so a test should assert the size before it reads a
        // line.
        if (!field || !doc->GetFieldRange(field, range)) return out;
        for (int32_t p = range.StartPos.ParIndex; p <= range.EndPos.ParIndex; ++p) {
            const std::string line = LineText(p);
            const TStyle* style = doc->GetPar(p)->GetStyle();
            out.push_back((style ? style->Name : std::string("?")) + ": " + line);
        }
        return out;
    }
    // The paragraph's characters, a tab as "->", other special characters left out.
    std::string LineText(int32_t p) {
        TPar* par = doc->GetPar(p);
        // The wide text is derived from the paragraph and must be refreshed before it is read.
        par->UpdateWideText();
        const std::wstring& wide = par->GetWideText();
        std::string out;
        for (int32_t c = 0; c < par->GetCharCount(); ++c) {
            const uint8_t cls = par->Classes.Data()[c];
            if (cls == 9)
                out += "->";
            else if (cls >= 32 || cls == 17)
                out += WideToCodePage(std::wstring(1, wide[static_cast<size_t>(c)]), 1252);
        }
        return out;
    }
    int32_t ValueAtText(const std::string& needle, int prop) {
        for (int32_t p = 0; p < doc->GetParCount(); ++p) {
            const size_t at = LineText(p).find(needle);
            // The offset counts the characters of LineText, where a tab takes two places and a
            // left-out character none. Pick a needle with no tab before it, or the position read
            // lies too far right.
            if (at != std::string::npos) return ValueAt(p, static_cast<int32_t>(at) + 1, prop);
        }
        return kUndefined;
    }
};

TEST_F(IndexBuildTest, EntriesSortUnderOneLetterWithLowerCaseFirst) {
    TField* a = Xe(L"XE \"apple\"");
    TField* b = Xe(L"XE \"Apple\"");
    TField* c = Xe(L"XE \"\u00C4pfel\"");
    TField* d = Xe(L"XE \"banana\"");
    Page(Pair(b) + Pair(d));
    Page(Pair(c) + Pair(a));
    Build(L"INDEX \\h \"A\"");
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(6u, lines.size());
    EXPECT_EQ("Index Heading: A", lines[0]);
    EXPECT_EQ("Index Heading: B", lines[4]);
    EXPECT_EQ("Index 1: banana, 2", lines[5]);
    std::vector<std::string> a3(lines.begin() + 1, lines.begin() + 4);
    // A line that is not found gives 3, the size of the group. The last check therefore only says
    // that the umlaut entry stands somewhere under A, without fixing its place beside the other
    // two.
    const auto pos = [&](const std::string& s) { return std::find(a3.begin(), a3.end(), s) - a3.begin(); };
    EXPECT_LT(pos("Index 1: apple, 3"), pos("Index 1: Apple, 2"));
    EXPECT_LT(pos("Index 1: \xC4pfel, 3"), 3);
}

// Two entries on page 3 give a single "3", while pages 3 and 5 stay separate numbers. The range
// entry is marked on page 3 but shows 4-6, the pages its bookmark spans, and not its own.
TEST_F(IndexBuildTest, PagesJoinAndRangesSpanTheirPages) {
    TField* mark = NewField(fkBookmark, 0);
    mark->Instruction = L"span";
    TField* x1 = Xe(L"XE \"same\"");
    TField* x2 = Xe(L"XE \"same\"");
    TField* y1 = Xe(L"XE \"two\"");
    TField* y2 = Xe(L"XE \"two\"");
    TField* r = Xe(L"XE \"range\" \\r span");
    Page("");                                            // page 2
    Page(Pair(x1) + Pair(x2) + Pair(y1) + Pair(r));     // page 3
    Page("[" + H(mark));                                 // page 4
    Page(Pair(y2));                                      // page 5
    // The end mark goes in with the text argument, behind the word, so the bookmark closes on page
    // 6.
    Page("", "end]" + H(mark));                          // page 6
    Build(L"INDEX");
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ("Index 1: range, 4-6", lines[0]);
    EXPECT_EQ("Index 1: same, 3", lines[1]);
    EXPECT_EQ("Index 1: two, 3, 5", lines[2]);
}

// Empty levels are dropped: "fruit::pear" and "fruit:pear" are the same subentry and join as "2,
// 3", and the colons at the ends of ":fruit:apple:" add no level.
TEST_F(IndexBuildTest, DoubledColonsAreOneLevelBreakAndSubentriesIndent) {
    TField* a = Xe(L"XE \"fruit::pear\"");
    TField* b = Xe(L"XE \"fruit:pear\"");
    TField* c = Xe(L"XE \":fruit:apple:\"");
    TField* d = Xe(L"XE \"fruit\" \\b");
    Page(Pair(a) + Pair(c) + Pair(d));
    Page(Pair(b));
    // The \e switch gives the separator before the page number, here a real tab character, which
    // Lines shows as "->".
    Build(L"INDEX \\e \"\t\" \\y 2");
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ("Index 1: fruit->2", lines[0]);
    EXPECT_EQ("Index 2: apple->2", lines[1]);
    EXPECT_EQ("Index 2: pear->2, 3", lines[2]);
    // The page number of the \b entry is bold, the tab before it is not taken for a marker.
    TField* field = IndexField();
    TDocRangeRec range;
    ASSERT_TRUE(doc->GetFieldRange(field, range));
    EXPECT_EQ(1, ValueAt(range.StartPos.ParIndex, 7, cpBold));
    EXPECT_NE(1, ValueAt(range.StartPos.ParIndex, 2, cpBold));
    // Both index styles carry one right-aligned stop with the dotted leader (\y 2).
    const TStyleList& styles = doc->GetStyles();
    const TStyle* index2 = styles.GetStyle(styles.IndexOfId(bsIndex1 + 1));
    const TTabTable* tabs = TabManager().GetTable(index2->ParFormat.TabTable);
    ASSERT_TRUE(tabs);
    ASSERT_EQ(1, tabs->Count());
    const TTabStop stop = UnpackTabStop(tabs->IntAt(0));
    EXPECT_EQ(tkRight, stop.kind);
    EXPECT_EQ(1, stop.leader);
    const TPageParamsRec& pp = static_cast<TSection*>(doc->Sections[0])->PageParams;
    // The stop sits at the right edge of the text: the page width less both margins.
    EXPECT_EQ(pp.PageWidth - pp.LeftMargin - pp.RightMargin, stop.position);
}

TEST_F(IndexBuildTest, RunInFormAndCrossReferences) {
    TField* a = Xe(L"XE \"fruit:pear\"");
    TField* b = Xe(L"XE \"fruit:apple:red\"");
    TField* c = Xe(L"XE \"fruit\" \\t \"See food\"");
    TField* d = Xe(L"XE \"veg\" \\r nowhere");
    Page(Pair(a) + Pair(b) + Pair(c) + Pair(d));
    Build(L"INDEX \\r \\z 1033");
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(2u, lines.size());
    // The run-in form puts the subentries into the paragraph of their main entry, so two main
    // entries give two lines. "apple" shows no page because only "red" below it was marked; the
    // cross reference stands before the colon.
    EXPECT_EQ("Index 1: fruit, See food: apple; red, 2; pear, 2", lines[0]);
    // A range whose bookmark does not exist becomes an error text in the index, with the
    // bookmark's name and the page of the entry, and the build still succeeds.
    EXPECT_EQ("Index 1: veg, Error: invalid bookmark \"nowhere\" in entry on page 2!", lines[1]);
    EXPECT_EQ(1, ValueAtText("See food", cpItalic));
    EXPECT_EQ(0xC0, ValueAtText("Error:", cpColor));
    EXPECT_EQ(1, ValueAtText("Error:", cpBold));
}

TEST_F(IndexBuildTest, FrenchLeavesTheCrossReferencePlain) {
    TField* c = Xe(L"XE \"fruit\" \\t \"See food\"");
    Page(Pair(c));
    // 1036 is French and 1033, in the test above, is US English; the language decides whether the
    // cross reference is italic, not only how entries sort.
    Build(L"INDEX \\z 1036");
    ASSERT_EQ(1u, Lines().size());
    EXPECT_EQ("Index 1: fruit, See food", Lines()[0]);
    EXPECT_NE(1, ValueAtText("See food", cpItalic));
}

// An unknown language must not leave the comparisons failing: the sort falls back to the user's language.
TEST_F(IndexBuildTest, AnUnknownLanguageSortsInTheUsersLanguage) {
    EXPECT_EQ(IndexSortLanguage(0x7ABC), IndexSortLanguage(0));
    EXPECT_EQ(IndexSortLanguage(1036), MAKELCID(1036, SORT_DEFAULT));
    const LCID32 bad = 0x7ABC;
    // Both directions are checked because a comparison that fails with the same result each time
    // could satisfy one of them, but not both.
    EXPECT_LT(CompareIndexEntries(L"apple", L"banana", IndexSortLanguage(bad)), 0);
    EXPECT_GT(CompareIndexEntries(L"banana", L"apple", IndexSortLanguage(bad)), 0);
    std::vector<TField*> fields;
    std::string marks;
    // The words are out of order and share one page, so the order of the lines can come only from
    // the sort.
    for (const wchar_t* word : {L"delta", L"alpha", L"charlie", L"bravo", L"echo"}) {
        fields.push_back(Xe(std::wstring(L"XE \"") + word + L"\""));
        marks += Pair(fields.back());
    }
    Page(marks);
    // 31420 is 0x7ABC, the unknown language from above, now given through the instruction.
    Build(L"INDEX \\z 31420");
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(5u, lines.size());
    EXPECT_EQ("Index 1: alpha, 2", lines[0]);
    EXPECT_EQ("Index 1: bravo, 2", lines[1]);
    EXPECT_EQ("Index 1: echo, 2", lines[4]);
}

TEST_F(IndexBuildTest, ColumnsMakeSectionsOutsideTablesOnly) {
    TField* a = Xe(L"XE \"alpha\"");
    Page(Pair(a));
    const int sectionsBefore = doc->Sections.Count();
    Build(L"INDEX \\c \"2\"");
    // The columns need a section of their own, which makes two sections more than before. The
    // field then covers three paragraphs, with the entry in the middle one.
    EXPECT_EQ(sectionsBefore + 2, doc->Sections.Count());
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ("Index 1: alpha, 2", lines[1]);
}

TEST_F(IndexBuildTest, InATableNoSectionBreaks) {
    AddRow({"cell"}, {4000});
    TField* a = Xe(L"XE \"alpha\"");
    Page(Pair(a));
    const int sectionsBefore = doc->Sections.Count();
    doc->MarkFieldsDirty();
    doc->RebuildSectionIndex();
    doc->UpdateSectionPixelMetrics();
    // Paragraph 1 is the cell, between "Index" and the row's end. Build would put the caret in
    // paragraph 0, outside the table, so its steps are repeated here.
    Caret(1, 0);
    std::wstring instr = L"INDEX \\c \"2\" \\e \"\t\"";
    void* const items[] = {&instr};
    EXPECT_TRUE(Run(eoBuildIndex, items));
    EXPECT_EQ(sectionsBefore, doc->Sections.Count());
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ("Index 1: alpha->2", lines[0]);
    TDocRangeRec range;
    ASSERT_TRUE(doc->GetFieldRange(IndexField(), range));
    EXPECT_EQ(1, doc->GetPar(range.StartPos.ParIndex)->Format.InTable);
}

// A row's end paragraph holds only the row's end: an index asked for there goes into the paragraph after it.
TEST_F(IndexBuildTest, AtARowEndTheIndexGoesAfterTheRow) {
    AddRow({"cell"}, {4000});
    TField* a = Xe(L"XE \"alpha\"");
    Page(Pair(a));
    doc->MarkFieldsDirty();
    doc->RebuildSectionIndex();
    doc->UpdateSectionPixelMetrics();
    // Paragraph 2 is the row's end and paragraph 3 the one made by Page, where the index is
    // expected to start.
    Caret(2, 0);
    std::wstring instr = L"INDEX";
    void* const items[] = {&instr};
    EXPECT_TRUE(Run(eoBuildIndex, items));
    EXPECT_EQ("", mixeddoc::BrokenStructure(*doc));
    TDocRangeRec range;
    ASSERT_TRUE(doc->GetFieldRange(IndexField(), range));
    EXPECT_EQ(3, range.StartPos.ParIndex);
    EXPECT_EQ(0, doc->GetPar(3)->Format.InTable);
}

// The index pushes its own entries to the next page: it is built again until the pages it shows are theirs.
TEST_F(IndexBuildTest, AnIndexThatMovesItsEntriesIsBuiltAgain) {
    TPageParamsRec& pp = static_cast<TSection*>(doc->Sections[0])->PageParams;
    // A text area of 4320 - 2 * 720 = 2880 each way holds so few lines that an index at the front
    // moves the entries. TextWidth is set along with the page width and margins it follows from.
    pp.PageWidth = pp.PageHeight = 4320;
    pp.LeftMargin = pp.RightMargin = pp.TopMargin = pp.BottomMargin = 720;
    pp.TextWidth = 4320 - 2 * 720;
    std::vector<TField*> entries;
    for (int i = 0; i < 8; ++i) {
        if (i >= 5) {
            entries.push_back(Xe(L"XE \"entry" + std::to_wstring(i) + L"\""));
            Add(Pair(entries.back()) + "line " + std::to_string(i) + "{2}");
        } else {
            Add("line " + std::to_string(i) + "{2}");
        }
    }
    Build(L"INDEX \\h");
    EXPECT_GT(doc->UndoHistory().Count(), 1) << "built again, as linked steps";
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(4u, lines.size());
    doc->PaginateToEnd();
    for (size_t i = 0; i < entries.size(); ++i) {
        TDocRangeRec range;
        ASSERT_TRUE(doc->GetFieldRange(entries[i], range));
        doc->LocatePosition(range.StartPos, kLineToLookUp);
        EXPECT_EQ("Index 1: entry" + std::to_string(i + 5) + ", " + std::to_string(range.StartPos.PageIndex + 1),
                  lines[i + 1]);
        // An entry still on the first page would mean the index had pushed nothing, and the test
        // would prove little.
        EXPECT_GT(range.StartPos.PageIndex, 0);
    }
}

// The message stands inside the index field, in place of entries, which is why Lines finds it.
TEST_F(IndexBuildTest, NoEntriesSaySo) {
    Build(L"INDEX");
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ("Normal: No index entries found.", lines[0]);
    EXPECT_EQ(0xC0, ValueAtText("No index", cpColor));
    EXPECT_EQ(1, ValueAtText("No index", cpBold));
}

TEST_F(IndexBuildTest, BuildingAgainReplacesTheIndex) {
    TField* a = Xe(L"XE \"alpha\"");
    Page(Pair(a));
    Build(L"INDEX");
    const int32_t pars = doc->GetParCount();
    const int fields = doc->Fields.Count();
    Build(L"INDEX \\h");
    EXPECT_EQ(pars + 1, doc->GetParCount());  // the heading letter only
    EXPECT_EQ(fields, doc->Fields.Count());
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ("Index 1: alpha, 2", lines[1]);
}

// Rows edited in across an old index's edges: building again neither cuts a row nor leaves a mark of the old
// index unpaired. A row the old index covers to its end goes with it; one it covers in part stays whole.
TEST_F(IndexBuildTest, RebuildingKeepsRowsAcrossTheOldIndexWhole) {
    struct TCase {
        const char* name;
        std::vector<std::string> pars;  // "|" marks a table paragraph; "{row}" the row's end
        int32_t rowsAfter;
    };
    // [A and ]A stand for the marks of the old index. In the first case it covers both cells and
    // the row's end, so no row is left; in the other three a part of the row lies outside it, and
    // the row remains.
    const TCase cases[] = {
        {"a row the index ends in", {"[A old{2}", "|a{cell}", "|b{cell}", "|]A{row}", "tail{2}"}, 0},
        {"a row the index ends inside", {"[A old{2}", "|a]A{cell}", "|b{cell}", "|{row}", "tail{2}"}, 1},
        {"a row the index starts inside", {"|x{cell}", "|[A y{cell}", "|{row}", "old{2}", "]A{2}"}, 1},
        {"inside one cell", {"|[A old{2}", "|old]A{cell}", "|b{cell}", "|{row}", "tail{2}"}, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh document, so the fixture is taken down and set up again by hand.
        TearDown();
        SetUp();
        TField* a = Xe(L"XE \"alpha\"");
        Page(Pair(a));
        TField* old = NewField(fkField, ftIndex);
        old->Instruction = L"INDEX";
        TParFormatRec inTable = DefaultParFormat;
        inTable.InTable = 1;
        int32_t start = -1;
        for (const std::string& given : c.pars) {
            std::string text = WithMarks(given[0] == '|' ? given.substr(1) : given, old);
            if (const size_t at = text.find("{row}"); at != std::string::npos) {
                auto* row = new TTableRow;
                doc->TableRows.Add(row);
                row->SetCellCount(2);
                row->Cells[0].RightX = 2000;
                row->Cells[1].RightX = 4000;
                text.replace(at, 5, "{row:" + std::to_string(row->Handle()) + "}");
            }
            // Add appends, so the paragraph count before the call is the index of the paragraph
            // about to be added.
            if (start < 0 && given.find("[A") != std::string::npos) start = doc->GetParCount();
            Add(text, stMain, given[0] == '|' ? inTable : DefaultParFormat);
        }
        ASSERT_EQ("", mixeddoc::BrokenStructure(*doc));
        doc->MarkFieldsDirty();
        doc->RebuildSectionIndex();
        doc->UpdateSectionPixelMetrics();
        // The caret goes just inside the old index, so the build replaces it instead of adding a
        // second one. The entry stands before the index, on page 2, and does not move.
        Caret(start, 1);
        std::wstring instr = L"INDEX";
        void* const items[] = {&instr};
        EXPECT_TRUE(Run(eoBuildIndex, items));
        EXPECT_EQ("", mixeddoc::BrokenStructure(*doc));
        EXPECT_EQ(c.rowsAfter, doc->TableRows.Count());
        const std::vector<std::string> lines = Lines();
        // Asserted first because back() on an empty vector is undefined.
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ("Index 1: alpha, 2", lines.back());
    }
}

}  // namespace
