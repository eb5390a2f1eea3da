// The objects Go To counts: paragraphs that hold text (an empty last one still reachable), tables by their first
// paragraph, notes by their text; each with the caret's object, and the way a typed number reaches them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/navigate/GoToObjects.h"
#include "dialogs/navigate/GoToTargets.h"
#include "document/sections/PageParams.h"
#include "layout/view/DocView.h"
#include "document/sections/Section.h"
#include "editing/UndoTestSupport.h"

namespace {

class GoToObjectsTest : public undotest::UndoFixture {
protected:
    // Reduces the start positions to their paragraph indices, which is enough for objects that
    // begin at the start of a paragraph.
    std::vector<int32_t> Pars(const TGoToObjects& objects) {
        std::vector<int32_t> pars;
        for (const TDocPosRec& pos : objects.starts) pars.push_back(pos.ParIndex);
        return pars;
    }
    void Caret(int32_t par, int32_t chr = 0) { SetDocPos(par, chr, doc->CaretPos); }
    // One row of two cells, which takes three paragraphs: the expected starts and carets of the
    // tables test depend on this.
    void AddTable() { AddRow({"a", "b"}, {2000, 4000}); }
};

}  // namespace

TEST_F(GoToObjectsTest, ParagraphsCountOnlyThoseWithTextAndAnEmptyLastOneIsStillReached) {
    Add("One{2}");
    Add("{2}");
    Add("Two{2}");
    Add("Three{2}");
    Add("{2}");
    struct Case {
        // The second value is an index into starts, counted from 0. A caret in the empty paragraph
        // 1, which is not counted itself, gets the index of the next counted one, "Two". The last
        // paragraph is empty too but has its own entry, index 3.
        int32_t caretPar, current;
    } const cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caretPar);
        Caret(c.caretPar);
        // Collected anew for each caret, because the current index is worked out from the caret
        // position at the time of the call.
        const TGoToObjects pars = GoToParagraphs(*doc);
        EXPECT_EQ(c.current, pars.current);
        EXPECT_EQ(4, pars.count);
        EXPECT_EQ((std::vector<int32_t>{0, 2, 3, 4}), Pars(pars));
    }
    // "+9" from "Two" stops at the empty last paragraph; "2" is "Two".
    Caret(2);
    const TGoToObjects pars = GoToParagraphs(*doc);
    // From "Two", index 1, "+9" would be index 10 and is held at the last index, 3, which is
    // paragraph 4. The absolute "2" is index 1, paragraph 2.
    EXPECT_EQ(4, GoToObjectStart(pars, GoToTargetOf("+9", pars.current, pars.count).index).ParIndex);
    EXPECT_EQ(2, GoToObjectStart(pars, GoToTargetOf("2", pars.current, pars.count).index).ParIndex);
}

TEST_F(GoToObjectsTest, SectionsAreFoundByTheirFirstParagraph) {
    auto* first = new TSection(doc.get());
    first->SetDefaults();
    // Goes in front of the section the document already has, so that one becomes the second
    // section.
    doc->Sections.Insert(0, first);
    // The section mark with this handle ends both the paragraph and the first section. The second
    // section therefore starts at paragraph 1 and holds the rest of the text.
    Add("one{sect:" + std::to_string(first->Handle()) + "}");
    Add("two{2}");
    Add("three{2}");
    struct Case {
        int32_t caretPar, current;
    } const cases[] = {{0, 0}, {1, 1}, {2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caretPar);
        Caret(c.caretPar);
        const TGoToObjects sections = GoToSections(*doc);
        EXPECT_EQ((std::vector<int32_t>{0, 1}), Pars(sections));
        EXPECT_EQ(2, sections.count);
        EXPECT_EQ(c.current, sections.current);
    }
    Caret(2);
    const TGoToObjects sections = GoToSections(*doc);
    // From index 1, "-5" would lead to index -4 and is held at the first section.
    EXPECT_EQ(0, GoToObjectStart(sections, GoToTargetOf("-5", sections.current, sections.count).index).ParIndex);
}

TEST_F(GoToObjectsTest, TablesAreFoundByTheirFirstParagraphAndTheCaretsTableIsTheOneBefore) {
    Add("Before{2}");
    AddTable();
    Add("Between{2}");
    AddTable();
    Add("After{2}");
    struct Case {
        // Paragraph 0 is "Before", 1 to 3 are the first table, 4 is "Between", 5 to 7 are the
        // second table and 8 is "After". Between and after the tables the one before the caret is
        // current; ahead of the first table the index is 0 as well, not -1.
        int32_t caretPar, current;
    } const cases[] = {{0, 0}, {2, 0}, {4, 0}, {5, 1}, {8, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caretPar);
        Caret(c.caretPar);
        const TGoToObjects tables = GoToTables(*doc);
        EXPECT_EQ((std::vector<int32_t>{1, 5}), Pars(tables));
        EXPECT_EQ(2, tables.count);
        EXPECT_EQ(c.current, tables.current);
    }
    // Runs the set-up a second time to go on with a document that has no tables.
    SetUp();
    Add("Plain{2}");
    EXPECT_EQ(0, GoToTables(*doc).count);
    EXPECT_EQ(0, GoToTables(*doc).current);
}

TEST_F(GoToObjectsTest, NotesAreFoundByTheirTextAndTheCaretsNoteIsTheOneHoldingIt) {
    TField* first = NewField(fkNoteReference);
    TField* firstBody = NewField(fkNoteBody);
    TField* second = NewField(fkNoteReference);
    TField* secondBody = NewField(fkNoteBody);
    // Reference and body point to each other, so both directions have to be set for each note.
    first->Partner = firstBody, firstBody->Partner = first;
    second->Partner = secondBody, secondBody->Partner = second;
    // Both references stand in paragraph 0, and the two note texts follow as paragraphs 1 and 2 of
    // the footnote kind. The handles in the brackets tie each piece of text to its field.
    Add("a[" + H(first) + "{16}]" + H(first) + "b[" + H(second) + "{16}]" + H(second) + "c{2}");
    Add("[" + H(firstBody) + "{16}one]" + H(firstBody) + "{2}", stFootnotes);
    Add("[" + H(secondBody) + "{16}two]" + H(secondBody) + "{2}", stFootnotes);
    Caret(2, 2);
    const TGoToObjects notes = GoToNotes(*doc, false);
    EXPECT_EQ(2, notes.count);
    EXPECT_EQ((std::vector<int32_t>{1, 2}), Pars(notes));
    // The caret is in paragraph 2, the text of the second note, hence index 1.
    EXPECT_EQ(1, notes.current);
    Caret(0, 1);
    EXPECT_EQ(-1, GoToNotes(*doc, false).current) << "the caret in the main text is in no note";
    // With true as the second argument these footnotes are not counted, so the result is empty.
    EXPECT_EQ(0, GoToNotes(*doc, true).count);
    // The starts are empty here, and index 0 must still give a usable position instead of reading
    // past the end.
    EXPECT_EQ(0, GoToObjectStart(GoToNotes(*doc, true), 0).ParIndex) << "no notes: the document start";
}

namespace {

// Three pages of one paragraph split by page breaks, on a page layout small enough to be quick.
class GoToPagesTest : public undotest::UndoFixture {
protected:
    void SetUp() override {
        UndoFixture::SetUp();
        doc->ViewMode = vmPageLayout;
        TPageParamsRec& pp = static_cast<TSection*>(doc->Sections[0])->PageParams;
        InitPageParams(pp);
        // Set after InitPageParams so that its values do not replace these. The margins leave 4320
        // - 2 * 720 = 2880 in each direction for the text.
        pp.PageWidth = pp.PageHeight = 4320;
        pp.LeftMargin = pp.RightMargin = pp.TopMargin = pp.BottomMargin = 720;
        pp.HeaderDistance = pp.FooterDistance = 360;
    }
    // Has to run after the text is added and before pages or lines are collected, as the tests
    // read the finished pagination. The section index and the metrics are brought up to date
    // before the pages are made.
    void Paginate() {
        doc->RebuildSectionIndex();
        doc->UpdateSectionPixelMetrics();
        doc->PaginateToEnd();
    }
    void Caret(int32_t par, int32_t chr) { SetDocPos(par, chr, doc->CaretPos); }
    // All pages of the first test lie in one paragraph, so here the character index tells the
    // starts apart, not the paragraph.
    std::vector<int32_t> Chars(const TGoToObjects& objects) {
        std::vector<int32_t> chars;
        for (const TDocPosRec& pos : objects.starts) chars.push_back(pos.CharIndex);
        return chars;
    }
};

}  // namespace

TEST_F(GoToPagesTest, EachPageGoesToItsFirstLineAndTheCaretsPageIsCurrent) {
    Add("Page one{8}Page two{8}Page three{2}");
    Paginate();
    // The expectations below make sense only with exactly three pages, so a different split ends
    // the test here.
    ASSERT_EQ(3, doc->GetPageCount());
    struct Case {
        // "Page one" has 8 characters and the break takes one more, so page two starts at 9 and
        // page three, by the same count, at 18. Character 12 is thus on the second page and 20 on
        // the third.
        int32_t caretChar, current;
    } const cases[] = {{0, 0}, {12, 1}, {20, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caretChar);
        Caret(0, c.caretChar);
        const TGoToObjects pages = GoToPages(*doc);
        EXPECT_EQ(3, pages.count);
        EXPECT_EQ(c.current, pages.current);
        EXPECT_EQ((std::vector<int32_t>{0, 9, 18}), Chars(pages));
    }
    // From page 3, "-2" is page 1 and "+20" stays at the last page; "4" is no page.
    Caret(0, 20);
    const TGoToObjects pages = GoToPages(*doc);
    EXPECT_EQ(0, GoToObjectStart(pages, GoToTargetOf("-2", pages.current, pages.count).index).CharIndex);
    EXPECT_EQ(18, GoToObjectStart(pages, GoToTargetOf("+20", pages.current, pages.count).index).CharIndex);
    // Relative numbers are held at the ends, but an absolute number beyond the last page is
    // refused with the valid range.
    EXPECT_EQ("The number must be between 1 and 3.", GoToTargetOf("4", pages.current, pages.count).refusal);
}

TEST_F(GoToPagesTest, LinesRunPageAfterPageAndTheCaretsLineIsCurrent) {
    Add("First{2}");
    Add("Second{8}Third{2}");
    Paginate();
    ASSERT_EQ(2, doc->GetPageCount());
    Caret(1, 8);  // in "Third", on the second page
    const TGoToObjects lines = GoToLines(*doc);
    // One line for "First", one for "Second" up to its page break and one for "Third". The count
    // is asserted because starts is indexed below.
    ASSERT_EQ(3, lines.count);
    EXPECT_EQ(2, lines.current);
    EXPECT_EQ(1, lines.starts[1].ParIndex);
    EXPECT_EQ(0, lines.starts[1].CharIndex);
    EXPECT_EQ(1, lines.starts[2].ParIndex);
    // "Second" has characters 0 to 5 and the break is 6, so the line on the next page begins at 7,
    // inside the same paragraph.
    EXPECT_EQ(7, lines.starts[2].CharIndex);
    Caret(0, 3);
    EXPECT_EQ(0, GoToLines(*doc).current);
}
