// The selection: ordering and normalising ranges, cell blocks, multiple selections, the repaint of a change,
// collapsed headings, the anchor, and the queries commands ask about the selection.
#include <gtest/gtest.h>

#include <vector>

#include "InvariantTestSupport.h"
#include "TextDocSupport.h"
#include "document/services/DocViewServices.h"
#include "document/fields/Field.h"
#include "document/HandleTable.h"
#include "document/ViewDocSupport.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"

using doctest::BrokenDocumentInvariants;
using doctest::DocOf;
using viewtest::AddPar;
using viewtest::Range;
using viewtest::SetRanges;
using viewtest::Str;

namespace {

// Four main paragraphs of lengths 4, 4, 6 and 5.
std::unique_ptr<TDoc> FourPars() {
    return DocOf({"one{2}", "two{2}", "three{2}", "four{2}"});
}

std::string Ordered(const TDoc& doc, int32_t ap, int32_t ac, int32_t cp, int32_t cc, bool table) {
    doc.OrderRangeEnds(ap, ac, cp, cc, table);
    return Str(Range(ap, ac, cp, cc));
}

// An object with a handle, standing for a shape.
class TFakeShape : public TObject {
public:
    TFakeShape() : slot_(this) {}
    THandle Handle() const { return slot_.Get(); }

private:
    THandleSlot slot_;
};

// What the paint service was asked to paint: "all" for the whole view, else the ranges.
std::vector<std::string> gPainted;
void RecordPaint(TDoc&, const TCompoundFragment* ranges) {
    gPainted.push_back(ranges ? Str(*ranges) : "all");
}

viewtest::TViewFakes PaintRecorder() {
    viewtest::TViewFakes services;
    services.layout.paint = RecordPaint;
    return services;
}

}  // namespace

TEST(Selection, OrderingTwoEnds) {
    auto doc = FourPars();
    struct Case {
        int32_t ap, ac, cp, cc;
        const char* range;
    };
    const Case cases[] = {
        {0, 4, 3, 0, "1:0-2:6"},     // after a mark to character 0: the paragraphs between
        {0, 0, 1, 0, "0:0-0:4"},     // character 0 to character 0: the first paragraph with its mark
        {2, 3, 1, 1, "1:1-2:3"},     // the caret before the anchor
        {1, 3, 1, 1, "1:1-1:3"},     // within a paragraph, backwards
        {0, 99, 1, 2, "1:0-1:2"},    // a character past the paragraph is its end
        {-5, 0, 99, 0, "0:0-2:6"},   // paragraphs outside the document are brought in
        {0, 4, 0, 4, "1:0-1:0"},     // after a mark, empty: the end follows the start
        {3, 5, 3, 5, "3:5-3:5"},     // the document's last paragraph keeps its end
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ordered(*doc, c.ap, c.ac, c.cp, c.cc, false), c.range) << c.ap << ":" << c.ac;
}

TEST(Selection, OrderingInsideTablesKeepsCellEnds) {
    viewtest::TTableDoc t;
    EXPECT_EQ(Ordered(*t.doc, 4, 0, 7, 0, true), "4:0-7:0");    // the end stays at a cell start
    EXPECT_EQ(Ordered(*t.doc, 4, 0, 7, 0, false), "4:0-6:1");
    EXPECT_EQ(Ordered(*t.doc, 3, 3, 4, 1, true), "3:3-4:1");    // after a cell's last mark: no move
    EXPECT_EQ(Ordered(*t.doc, 2, 3, 4, 1, true), "3:0-4:1");    // after a mark inside the cell: moves
}

TEST(Selection, SelectNormalisesAndZeroesAnEmptySelection) {
    auto doc = FourPars();
    doc->Select(0, 4, 3, 0);
    EXPECT_EQ(Str(*doc->Selection), "1:0-2:6");
    EXPECT_TRUE(doc->HasSingleRangeSelection());
    doc->Select(0, 0, 1, 0);
    EXPECT_EQ(Str(*doc->Selection), "0:0-0:4");
    doc->Select(2, 3, 2, 3);
    EXPECT_FALSE(doc->HasSelection());
    const TDocRangeRec& r = *doc->Selection->GetRange(0);
    EXPECT_EQ(r.StartPos.ParIndex | r.StartPos.CharIndex | r.StartPos.LineIndex | r.EndPos.ParIndex, 0);
    doc->Select(1, 1, 2, 2);
    doc->CaretPos.ParIndex = 3;
    doc->ClearSelection();
    EXPECT_FALSE(doc->HasSelection());
    EXPECT_EQ(doc->CaretPos.ParIndex, 3);  // the caret stays
}

TEST(Selection, RangesMeetingAtAParagraphBoundaryJoinWithinAStory) {
    auto doc = FourPars();
    AddPar(*doc, "note{2}", false, stFootnotes);  // paragraph 4
    TPooledFragment list;
    SetRanges(*list, {Range(1, 0, 1, 4), Range(0, 0, 0, 4)});
    doc->NormalizeRanges(*list);
    EXPECT_EQ(Str(*list), "0:0-1:4");
    SetRanges(*list, {Range(3, 0, 3, 5), Range(4, 0, 4, 5)});
    doc->NormalizeRanges(*list);
    EXPECT_EQ(Str(*list), "3:0-3:5, 4:0-4:5");  // main text and a footnote stay apart
    SetRanges(*list, {Range(0, 1, 0, 4), Range(1, 1, 1, 2)});
    doc->NormalizeRanges(*list);
    EXPECT_EQ(Str(*list), "0:1-0:4, 1:1-1:2");  // the second does not start at character 0
}

TEST(Selection, DraggingBetweenCellsSelectsTheBlockOfCells) {
    viewtest::TTableDoc t;
    TDoc& doc = *t.doc;
    doc.Select(1, 0, 9, 1);  // from "a" (row 0, column 0) to "g" (row 1, column 2)
    // Whole cells of one row join; the block's cells are one range each once split at cells.
    EXPECT_EQ(Str(*doc.Selection), "1:0-4:2, 7:0-9:2");
    EXPECT_EQ(doc.GetTableSelType(), tsCells);
    doc.RememberSelectionBase();
    EXPECT_EQ(Str(*doc.SelectionBase), "1:0-1:2, 2:0-3:3, 4:0-4:2, 7:0-7:2, 8:0-8:2, 9:0-9:2");
    doc.Select(9, 1, 1, 0);  // the same drag backwards
    EXPECT_EQ(Str(*doc.Selection), "1:0-4:2, 7:0-9:2");
    doc.Select(4, 1, 8, 0);  // from "c" down and left to "f": the columns of both
    EXPECT_EQ(Str(*doc.Selection), "2:0-4:2, 8:0-9:2");
    EXPECT_EQ(BrokenDocumentInvariants(doc), "");
    {
        TStateFlagScope rows(doc, sfRowsNotCells, true);
        doc.Select(1, 0, 9, 1);
        EXPECT_EQ(Str(*doc.Selection), "1:0-11:1");  // the two whole rows
        EXPECT_EQ(doc.GetTableSelType(), tsRows);
    }
}

TEST(Selection, TableEdgeCases) {
    viewtest::TTableDoc t;
    TDoc& doc = *t.doc;
    struct Case {
        int32_t ap, ac, cp, cc;
        const char* selection;
    };
    const Case cases[] = {
        {0, 2, 8, 1, "0:2-11:1"},   // from text above into a cell: through the end of that row
        {13, 1, 17, 2, "12:0-17:2"}, // from a cell to text below: from the start of that row
        {3, 2, 3, 3, "2:0-3:3"},    // only a cell's end mark: the whole cell
        {1, 1, 1, 2, "1:0-1:2"},
        {2, 1, 3, 1, "2:1-3:1"},    // across two paragraphs of one cell: stays
        {1, 0, 16, 1, "1:0-16:1"},  // the whole table stays one range
    };
    for (const Case& c : cases) {
        doc.Select(c.ap, c.ac, c.cp, c.cc);
        EXPECT_EQ(Str(*doc.Selection), c.selection) << c.ap << ":" << c.ac << " " << c.cp << ":" << c.cc;
        EXPECT_EQ(BrokenDocumentInvariants(doc), "") << c.selection;
    }
}

TEST(Selection, AddingRangesToTheBase) {
    auto doc = FourPars();
    doc->Select(0, 0, 0, 2, slAddRange);
    doc->RememberSelectionBase();
    doc->Select(2, 1, 2, 3, slAddRange);
    EXPECT_EQ(Str(*doc->Selection), "0:0-0:2, 2:1-2:3");
    // The anchor stays where the first range began when the new range lies around it.
    doc->Select(1, 1, 1, 3);
    EXPECT_EQ(Str(*doc->SelectionBase), "0:0-0:0");  // a plain selection forgets the base
    doc->RememberSelectionBase();
    doc->Select(0, 1, 2, 2, slAddRange);
    EXPECT_EQ(Str(*doc->Selection), "0:1-2:2");
    EXPECT_EQ(BrokenDocumentInvariants(*doc), "");
    EXPECT_EQ(doc->SelAnchor.ParIndex, 1);
    EXPECT_EQ(doc->SelAnchor.CharIndex, 1);
    doc->Select(3, 1, 3, 2, slAddRange | slReplace);  // replacing wins over adding
    EXPECT_EQ(Str(*doc->Selection), "3:1-3:2");
    EXPECT_EQ(doc->SelAnchor.ParIndex, 3);
}

TEST(Selection, RepaintCoversWhatChanged) {
    viewtest::TViewServicesScope services(PaintRecorder());
    auto doc = DocOf({"x{obj:1}yz{2}"});
    gPainted.clear();
    doc->Select(0, 1, 0, 2);  // the shape character alone
    doc->Select(0, 0, 0, 3);  // around it: the whole span, not only the difference
    doc->Select(0, 2, 0, 3);
    doc->Select(0, 0, 0, 3);  // from text: only what was added
    {
        TStateFlagScope quiet(*doc, sfNoSelectionRepaint, true);
        doc->Select(0, 1, 0, 2);
    }
    doc->Select(0, 0, 0, 0);
    const std::vector<std::string> expected = {"0:1-0:2", "0:0-0:3", "0:0-0:2", "0:0-0:2", "0:1-0:2"};
    EXPECT_EQ(gPainted, expected);
}

TEST(Selection, ACellOrRowEndInAChangedRangeRepaintsTheView) {
    viewtest::TViewServicesScope services(PaintRecorder());
    viewtest::TTableDoc t;
    gPainted.clear();
    t.doc->Select(2, 0, 2, 2);
    t.doc->Select(2, 0, 3, 3);  // now the cell end is selected
    const std::vector<std::string> expected = {"2:0-2:2", "all"};
    EXPECT_EQ(gPainted, expected);
}

TEST(Selection, InvertingWithinTheStory) {
    auto doc = FourPars();
    doc->Select(1, 0, 1, 4);
    doc->InvertSelection();
    EXPECT_EQ(Str(*doc->Selection), "0:0-0:4, 2:0-3:5");
    EXPECT_EQ(BrokenDocumentInvariants(*doc), "");
    doc->Select(0, 0, 3, 5);
    doc->InvertSelection();
    EXPECT_FALSE(doc->HasSelection());
    doc->InvertSelection();  // nothing selected: the whole story
    EXPECT_EQ(Str(*doc->Selection), "0:0-3:5");
}

TEST(Selection, ComplementOfNothingStaysInsideTheOuterRange) {
    auto doc = FourPars();
    AddPar(*doc, "note{2}", false, stFootnotes);
    AddPar(*doc, "more{2}", false, stFootnotes);
    TPooledFragment list;  // nothing selected: one empty range at the document start
    doc->ComplementRanges(*list, Range(4, 0, 5, 5));
    EXPECT_EQ(Str(*list), "4:0-5:5");
}

namespace {

// Paragraph 1 is a collapsed heading's hidden body: paragraphs 1 and 2.
int OneSpan(TDoc&) {
    return 1;
}
bool SpanByIndex(TDoc&, int, int32_t& first, int32_t& last) {
    first = 1;
    last = 2;
    return true;
}
bool SpanOfPar(TDoc&, int32_t par, int32_t& first, int32_t& last) {
    if (par < 1 || par > 2) return false;
    first = 1;
    last = 2;
    return true;
}

}  // namespace

TEST(Selection, CollapsedTextIsNotSelectedButKeptInThePreviousSelection) {
    viewtest::TViewFakes services;
    services.layout.collapsedSpanCount = OneSpan;
    services.layout.collapsedSpan = SpanByIndex;
    services.layout.collapsedSpanOfPar = SpanOfPar;
    viewtest::TViewServicesScope scope(services);
    auto doc = DocOf({"Head{2}", "body{2}", "more{2}", "tail{2}"});
    doc->Select(0, 0, 3, 0);  // the heading and its hidden body
    EXPECT_EQ(Str(*doc->Selection), "0:0-0:5");
    EXPECT_EQ(Str(*doc->PrevSelection), "0:0-2:5");
    doc->Select(0, 0, 1, 0);  // the heading alone: the previous selection takes the body with it
    EXPECT_EQ(Str(*doc->Selection), "0:0-0:5");
    EXPECT_EQ(Str(*doc->PrevSelection), "0:0-2:5");
    doc->Select(1, 1, 2, 2);  // only hidden text: nothing stays selected
    EXPECT_EQ(BrokenDocumentInvariants(*doc), "");
    EXPECT_FALSE(doc->HasSelection());
    EXPECT_TRUE(IsFragmentEmpty(doc->PrevSelection));
}

TEST(Selection, SnappingTheAnchor) {
    auto doc = DocOf({"abcdefgh{2}", "b{2}", "c{2}", "d{2}"});
    struct Case {
        TDocRangeRec selection;
        int32_t ap, ac;
        const char* anchor;
    };
    const Case cases[] = {
        {Range(0, 2, 0, 6), 0, 4, "0:2"},  // in the middle: the start wins
        {Range(0, 2, 0, 6), 0, 5, "0:6"},
        {Range(0, 2, 0, 6), 0, 6, "0:6"},  // at an end: stays
        {Range(0, 2, 0, 6), 1, 0, "0:2"},  // outside every range: the first start
        {Range(0, 2, 3, 1), 2, 0, "3:1"},  // by paragraphs: 2 to the start, 1 to the end
    };
    for (const Case& c : cases) {
        SetRanges(*doc->Selection, {c.selection});
        SetDocPos(c.ap, c.ac, doc->SelAnchor);
        doc->SnapAnchorToSelection();
        EXPECT_EQ(std::to_string(doc->SelAnchor.ParIndex) + ":" + std::to_string(doc->SelAnchor.CharIndex), c.anchor)
            << Str(c.selection) << " " << c.ap << ":" << c.ac;
    }
}

TEST(Selection, WholeWordRanges) {
    auto doc = DocOf({" abcd efg{2}", "a{obj:1}b{2}"});
    struct Case {
        TDocRangeRec range;
        bool whole;
    };
    const Case cases[] = {
        {Range(0, 2, 0, 4), false},  // "bc" inside "abcd"
        {Range(0, 1, 0, 5), true},   // "abcd" between spaces
        {Range(0, 0, 0, 5), true},   // from character 0: only the end counts
        {Range(0, 0, 0, 3), false},
        {Range(0, 3, 0, 7), false},
        {Range(0, 6, 0, 10), true},  // to after the mark
        {Range(0, 2, 0, 2), false},  // empty
        {Range(1, 1, 1, 2), false},  // one object character
        {Range(1, 0, 1, 2), true},   // "a" and the object: an object separates words
    };
    for (const Case& c : cases) EXPECT_EQ(doc->IsWholeWordRange(c.range), c.whole) << Str(c.range);
    TPooledFragment list;
    SetRanges(*list, {Range(0, 1, 0, 5), Range(0, 6, 0, 9)});
    EXPECT_TRUE(doc->AllRangesWholeWords(*list));
    list->Add(Range(0, 2, 0, 4));
    EXPECT_FALSE(doc->AllRangesWholeWords(*list));
}

TEST(Selection, StoryOfASelection) {
    auto doc = FourPars();
    AddPar(*doc, "note{2}", false, stFootnotes);  // paragraph 4
    SetRanges(*doc->Selection, {Range(1, 0, 1, 2), Range(4, 0, 4, 3)});
    EXPECT_EQ(doc->GetSelectionStory(), stMixed);
    EXPECT_TRUE(doc->SelectionInNotes());
    SetRanges(*doc->Selection, {Range(1, 0, 1, 2), Range(2, 0, 2, 3)});
    EXPECT_EQ(doc->GetSelectionStory(), stMain);
    EXPECT_FALSE(doc->SelectionInNotes());
    doc->Selection->Clear();
    SetDocPos(4, 1, doc->CaretPos);
    EXPECT_EQ(doc->GetSelectionStory(), stFootnotes);
    EXPECT_TRUE(doc->SelectionInNotes());
}

TEST(Selection, WhatIsSelected) {
    auto doc = FourPars();
    SetRanges(*doc->Selection, {Range(0, 2, 2, 6)});
    struct Case {
        int32_t par;
        bool whole;
    };
    const Case cases[] = {{0, false}, {1, true}, {2, true}, {3, false}, {-1, false}, {9, false}};
    for (const Case& c : cases) EXPECT_EQ(doc->IsParInSelection(c.par), c.whole) << c.par;
    TDocPosRec pos{};
    SetDocPos(2, 5, pos);
    EXPECT_TRUE(doc->IsPosSelected(pos));
    SetDocPos(2, 6, pos);
    EXPECT_FALSE(doc->IsPosSelected(pos));
    doc->Selection->Clear();
    EXPECT_FALSE(doc->IsParInSelection(0));
}

TEST(Selection, ShapesAtPositionsAndInTheSelection) {
    TFakeShape shape;
    auto doc = DocOf({"a{obj:" + std::to_string(shape.Handle()) + "}b{2}"});
    TDocPosRec pos{};
    SetDocPos(0, 1, pos);
    EXPECT_EQ(doc->GetShapeAt(pos), &shape);
    SetDocPos(0, 0, pos);
    EXPECT_EQ(doc->GetShapeAt(pos), nullptr);
    SetRanges(*doc->Selection, {Range(0, 1, 0, 2)});
    EXPECT_TRUE(doc->IsSingleShapeSelected());
    TPooledList shapes;
    TPooledFragment ranges;
    SetRanges(*doc->Selection, {Range(0, 0, 0, 3)});
    EXPECT_EQ(doc->CollectSelectedShapes(shapes.get(), ranges.get(), 1), 1);
    ASSERT_EQ(shapes->Count(), 1);
    EXPECT_EQ((*shapes)[0], &shape);
    EXPECT_EQ(Str(*ranges), "0:1-0:2");
    EXPECT_EQ(doc->CollectSelectedShapes(nullptr, nullptr, 2), 0);  // no horizontal lines
}

TEST(Selection, SpecialCharacters) {
    auto doc = DocOf({"ab{9}c{2}", "d{U+0416}e{2}", "fgh{2}"});
    struct Case {
        TDocRangeRec range;
        bool special;
    };
    const Case cases[] = {
        {Range(0, 0, 0, 2), false}, {Range(0, 1, 0, 3), true},   // the tab
        {Range(1, 0, 1, 3), false},                              // a Unicode character is text
        {Range(1, 0, 1, 4), true},                               // the mark
        {Range(0, 3, 2, 1), true},  {Range(2, 0, 2, 3), false},
        {Range(1, 3, 2, 2), true},                               // across the mark of paragraph 1
    };
    for (const Case& c : cases) EXPECT_EQ(doc->RangeHasSpecialChars(c.range), c.special) << Str(c.range);
    EXPECT_FALSE(ParRunHasSpecialChars(*doc->GetPar(0), -5, 2));
    EXPECT_TRUE(ParRunHasSpecialChars(*doc->GetPar(0), 2, 99));
}

namespace {

// Main text "x" with a note reference; footnotes: one note of one paragraph and one of two.
class NotesFixture : public testing::Test {
protected:
    void SetUp() override {
        for (TField*& f : marks_) {
            f = new TField;
            f->Kind = fkNoteBody;
            doc_->Fields.Add(f);
        }
        const std::string m0 = std::to_string(marks_[0]->Handle()), m1 = std::to_string(marks_[1]->Handle());
        doctest::Append(*doc_->GetPar(0), "x{2}");
        AddPar(*doc_, "[" + m0 + "{16}one]" + m0 + "{2}", false, stFootnotes);  // 1
        AddPar(*doc_, "[" + m1 + "{16}two{2}", false, stFootnotes);             // 2
        AddPar(*doc_, "more]" + m1 + "{2}", false, stFootnotes);               // 3
    }

    std::unique_ptr<TDoc> doc_ = std::make_unique<TDoc>(true);
    TField* marks_[2] = {};
};

}  // namespace

TEST_F(NotesFixture, NotesOfAStoryAndTheirEnds) {
    TPooledList notes;
    doc_->ListStoryNotes(*notes, stFootnotes);
    ASSERT_EQ(notes->Count(), 2);
    EXPECT_EQ((*notes)[0], marks_[0]);
    EXPECT_EQ((*notes)[1], marks_[1]);
    doc_->ListStoryNotes(*notes, stEndnotes);
    EXPECT_EQ(notes->Count(), 0);
    struct Case {
        int32_t par, chr;
        bool atEnd;
    };
    const Case cases[] = {{1, 3, true}, {1, 2, false}, {3, 3, true}, {2, 3, false}, {0, 0, false}};
    for (const Case& c : cases) {
        TDocPosRec pos{};
        SetDocPos(c.par, c.chr, pos);
        EXPECT_EQ(doc_->IsAtNoteEnd(pos), c.atEnd) << c.par << ":" << c.chr;
    }
    EXPECT_TRUE(doc_->RangeHasNoteEnd(Range(1, 0, 1, 4)));
    EXPECT_FALSE(doc_->RangeHasNoteEnd(Range(1, 0, 1, 3)));
    EXPECT_TRUE(doc_->RangeHasNoteEnd(Range(2, 1, 3, 4)));
    EXPECT_FALSE(doc_->RangeHasNoteEnd(Range(0, 0, 0, 1)));  // main text
    SetRanges(*doc_->Selection, {Range(0, 0, 0, 1), Range(3, 2, 3, 5)});
    EXPECT_TRUE(doc_->SelectionHasNoteEnd());
}

TEST(Selection, FieldsAcrossParagraphs) {
    auto doc = std::make_unique<TDoc>(true);
    auto* field = new TField;
    auto* inline_ = new TField;
    doc->Fields.Add(field);
    doc->Fields.Add(inline_);
    const std::string f = std::to_string(field->Handle()), g = std::to_string(inline_->Handle());
    doctest::Append(*doc->GetPar(0), "a[" + f + "b{2}");
    AddPar(*doc, "c[" + g + "d]" + g + "{2}");
    AddPar(*doc, "e]" + f + "f{2}");
    AddPar(*doc, "g{2}");
    struct Case {
        TDocRangeRec range;
        bool overlaps;
    };
    const Case cases[] = {
        {Range(1, 0, 1, 2), false},  // inside the field on both sides
        {Range(0, 0, 1, 1), true},   // from before its start paragraph
        {Range(1, 0, 2, 2), true},   // to its end paragraph
        {Range(3, 0, 3, 1), false},  // after it
        {Range(1, 1, 1, 2), false},  // the one-paragraph field does not count
    };
    for (const Case& c : cases) EXPECT_EQ(doc->RangeOverlapsField(c.range), c.overlaps) << Str(c.range);
}

TEST(Selection, TableQueries) {
    viewtest::TTableDoc t;
    TDoc& doc = *t.doc;
    struct Case {
        TDocRangeRec range;
        bool cellSelection, splitsRow;
    };
    const Case cases[] = {
        {Range(2, 0, 3, 3), true, true},     // one whole cell
        {Range(2, 1, 3, 1), false, false},   // text in one cell
        {Range(1, 0, 6, 1), true, false},    // a whole row
        {Range(1, 0, 9, 2), true, true},     // into the next row
        {Range(0, 0, 4, 1), false, true},    // from outside
    };
    for (const Case& c : cases) {
        TPooledFragment list;
        SetRanges(*list, {c.range});
        EXPECT_EQ(doc.IsTableCellSelection(*list), c.cellSelection) << Str(c.range);
        EXPECT_EQ(doc.RangeSplitsTableRow(c.range), c.splitsRow) << Str(c.range);
    }
    doc.Select(6, 0, 6, 1);  // only the row end
    EXPECT_TRUE(doc.SelectionOnlyRowEnds());
    EXPECT_TRUE(doc.IsAtRowEnd());
    EXPECT_TRUE(doc.SelectionInOneTable());
    doc.Select(1, 0, 9, 1);
    EXPECT_FALSE(doc.SelectionOnlyRowEnds());
    EXPECT_TRUE(doc.SelectionInOneTable());
    doc.Select(0, 0, 0, 2);
    EXPECT_FALSE(doc.SelectionInOneTable());
    doc.ClearSelection();
    SetDocPos(11, 0, doc.CaretPos);
    doc.SelectionChanged();
    EXPECT_TRUE(doc.IsAtRowEnd());
}

TEST(Selection, SelectResetsDialogStateUnlessKept) {
    auto doc = FourPars();
    TObject item;
    doc->FindInSelection[0] = doc->FindInSelection[1] = 1;
    doc->NavigationItems[1] = &item;
    doc->NavigationText = L"found";
    doc->StatisticsMarker = 5;
    doc->SetStateFlag(sfMarginParSelection, true);
    {
        TStateFlagScope keepFind(*doc, sfKeepFindInSelection, true), keepNav(*doc, sfKeepNavigationItems, true),
            keepMargin(*doc, sfKeepMarginSelection, true);
        doc->Select(0, 0, 0, 2);
        EXPECT_EQ(doc->FindInSelection[0], 1);
        EXPECT_EQ(doc->NavigationItems[1], &item);
        EXPECT_TRUE(doc->GetStateFlag(sfMarginParSelection));
    }
    doc->Select(0, 0, 0, 3);
    EXPECT_EQ(doc->FindInSelection[0] | doc->FindInSelection[1], 0);
    EXPECT_EQ(doc->NavigationItems[1], nullptr);
    EXPECT_TRUE(doc->NavigationText.empty());
    EXPECT_EQ(doc->StatisticsMarker, 0x7FFFFFFF);
    EXPECT_FALSE(doc->GetStateFlag(sfMarginParSelection));
}

TEST(Selection, CurrentFormatsFollowTheSelection) {
    auto doc = DocOf({"<2=1>bold<2=0> plain{2}", "<3=1>it{2}"});
    doc->Select(0, 0, 0, 4);
    EXPECT_EQ(doc->CurCharFormat[cpBold], 1);
    doc->Select(0, 0, 0, 8);
    EXPECT_EQ(doc->CurCharFormat[cpBold], kUndefined);
    doc->GetPar(1)->Format.Alignment = 2;
    doc->ClearSelection();
    SetDocPos(1, 1, doc->CaretPos);
    doc->SelectionChanged();
    EXPECT_EQ(doc->CurParFormat.Alignment, 2);
    EXPECT_EQ(doc->CurCharFormat[cpItalic], 1);
    {
        TStateFlagScope pinned(*doc, sfCharFormatPinned, true);
        SetDocPos(0, 1, doc->CaretPos);
        doc->SelectionChanged();
        EXPECT_EQ(doc->CurCharFormat[cpItalic], 1);  // pinned: not refreshed
    }
}

TEST(Selection, SwappingSelectionSetsTwiceRestoresThem) {
    auto doc = FourPars();
    doc->Select(1, 0, 1, 2);
    TCompoundFragment* selection = doc->Selection;
    TCompoundFragment* alternate = doc->AltSelection;
    doc->SelRegion = &selection;  // only compared
    doc->SwapSelectionSets();
    EXPECT_EQ(doc->Selection, alternate);
    EXPECT_EQ(doc->AltSelRegion, &selection);
    EXPECT_TRUE(doc->GetStateFlag(sfAltSelection));
    doc->SwapSelectionSets();
    EXPECT_EQ(doc->Selection, selection);
    EXPECT_EQ(doc->SelRegion, &selection);
    EXPECT_FALSE(doc->GetStateFlag(sfAltSelection));
    doc->SelRegion = nullptr;
}

TEST(Selection, LockedRangesShowOnlyOutsidePreview) {
    auto doc = FourPars();
    EXPECT_FALSE(doc->ShowsLockedRanges());
    SetRanges(*doc->LockedRanges, {Range(1, 0, 1, 2)});
    EXPECT_TRUE(doc->ShowsLockedRanges());
    doc->PrintPreview = 1;
    EXPECT_FALSE(doc->ShowsLockedRanges());
    doc->PrintPreview = 0;
    TStateFlagScope noLayer(*doc, sfNoInactiveLayer, true);
    EXPECT_FALSE(doc->ShowsLockedRanges());
}

TEST(Selection, HeadingsInRanges) {
    TDocViewServices noStyleSheet = Answers<TDocViewServices>();
    noStyleSheet.isHeadingStyle = nullptr;  // the fallback: the outline level tells
    const TDocViewServices old = Install<TDocViewServices>(noStyleSheet);
    auto doc = FourPars();
    doc->GetPar(2)->Format.OutlineLevel = 1;
    TPooledFragment list;
    SetRanges(*list, {Range(0, 0, 1, 2)});
    EXPECT_FALSE(doc->RangesHaveHeading(*list));
    SetRanges(*list, {Range(1, 3, 2, 0)});
    EXPECT_TRUE(doc->RangesHaveHeading(*list));
    SetDocPos(2, 1, doc->CaretPos);
    EXPECT_TRUE(doc->SelectionHasHeading());  // the caret's paragraph
    Install<TDocViewServices>(old);
}

// The model's start-up lets the style sheet answer: a heading style makes a heading, an outline level alone not.
TEST(Selection, AfterTheStartUpHeadingsAreParagraphsOfHeadingStyles) {
    auto doc = FourPars();
    TStyleList& styles = doc->GetStyles();
    auto* normal = new TStyle(&styles);
    normal->BuiltInId = bsNormal;
    styles.AddStyle(normal);
    auto* heading = new TStyle(&styles);
    heading->BuiltInId = bsHeading1 + 1;
    const int headingIndex = styles.AddStyle(heading);
    doc->GetPar(1)->Format.OutlineLevel = 1;  // an outline level in a Normal paragraph
    doc->GetPar(2)->Format.StyleIndex = static_cast<int16_t>(headingIndex);
    TPooledFragment list;
    SetRanges(*list, {Range(0, 0, 1, 2)});
    EXPECT_FALSE(doc->RangesHaveHeading(*list));
    SetRanges(*list, {Range(1, 3, 2, 0)});
    EXPECT_TRUE(doc->RangesHaveHeading(*list));
    doc->GetPar(2)->Format.StyleIndex = 99;  // a style index the sheet does not hold
    EXPECT_FALSE(doc->RangesHaveHeading(*list));
}

TEST(Selection, CaretToTheSelectionStart) {
    auto doc = FourPars();
    doc->Select(2, 3, 1, 1);
    doc->MoveCaretToSelectionStart();  // without the caret code the caret is put there
    EXPECT_EQ(doc->CaretPos.ParIndex, 1);
    EXPECT_EQ(doc->CaretPos.CharIndex, 1);
    EXPECT_EQ(doc->SelAnchor.ParIndex, 1);
    EXPECT_EQ(doc->SelAnchor.CharIndex, 1);
}
