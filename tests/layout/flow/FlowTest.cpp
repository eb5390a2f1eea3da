// Flowing paragraphs into boxes: widows and orphans, keep-with-next chains, page breaks, spacing, footnotes,
// drop caps and the cost of a long flow. Lines come from the fixed builder (LayoutTestSupport.h): ten characters
// and 240 twips each, plus the paragraph's spacing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "layout/LayoutTestSupport.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/shapes/Shape.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"
#include "layout/flow/Flow.h"

using namespace layouttest;

namespace {

class FlowInto : public FlowFixture {
protected:
    // A footnote reference in the main story and its note of noteLines lines in the footnote story.
    TPar* AddNoteReference(const std::string& textBefore, int noteLines, int32_t number = 1) {
        auto* ref = new TField;
        auto* mark = new TField;
        doc->Fields.Add(ref);
        doc->Fields.Add(mark);
        ref->Kind = fkNoteReference;
        mark->Kind = fkNoteBody;
        ref->Partner = mark;
        mark->Partner = ref;
        ref->NoteNumber = number;
        const std::string r = std::to_string(ref->Handle()), m = std::to_string(mark->Handle());
        TPar* par = AddPar(textBefore + "[" + r + "{16}]" + r + "{2}");
        AddPar("[" + m + "{16}" + LinesOfText(noteLines).substr(1) + "]" + m + "{2}", stFootnotes);
        return par;
    }
};

}  // namespace

// Widow and orphan control: the body holds two lines of a first paragraph and `room` lines more.
TEST_F(FlowInto, WidowAndOrphanControlMoveLinesTogether) {
    struct Case {
        int lines;
        int room;
        bool widowControl;
        int placed;
    } cases[] = {
        {4, 3, true, 2},   // the last line alone would move: the last two go
        {3, 2, true, 2},   // three lines: the last one moves alone
        {4, 1, true, 0},   // only the first line fits: the whole paragraph moves
        {4, 3, false, 3},  // without control the lines fill the page
        {5, 4, true, 3},
    };
    for (const Case& c : cases) {
        SetUp();
        AddLines(2);
        TPar* par = AddLines(c.lines);
        par->Format.WidowControl = c.widowControl ? 1 : 0;
        TTestPage t = AddPage(*doc, (2 + c.room) * kLineHeight);
        const uint8_t result = Flow(*t.story);
        EXPECT_EQ(PlacedLines(*par, *t.page), c.placed) << c.lines << " lines, room " << c.room;
        EXPECT_TRUE(result & frPart);
        EXPECT_EQ(lastRange.StartPos.ParIndex, par->Index);
        const int32_t expectedStart = c.placed == 0 ? 0 : par->GetLine(c.placed)->FirstChar;
        EXPECT_EQ(lastRange.StartPos.CharIndex, expectedStart);
        EXPECT_EQ(t.page->CheckpointCount(), 0);
        TearDown();
    }
}

TEST_F(FlowInto, AKeepWithNextHeadingLeavesWithItsParagraphUnlessTheChainOpenedThePage) {
    // Heading at the page bottom: it goes with the next paragraph.
    AddLines(2);
    TPar* heading = AddLines(1);
    heading->Format.KeepWithNext = 1;
    TPar* next = AddLines(3);
    TTestPage t = AddPage(*doc, 3 * kLineHeight);
    uint8_t result = Flow(*t.story);
    EXPECT_TRUE(result & frPart);
    EXPECT_EQ(PlacedLines(*heading, *t.page), 0);
    EXPECT_EQ(PlacedLines(*next, *t.page), 0);
    EXPECT_EQ(lastRange.StartPos.ParIndex, heading->Index);
    EXPECT_EQ(lastRange.StartPos.CharIndex, 0);
    EXPECT_EQ(t.page->CheckpointCount(), 0);

    // When the next paragraph's first line fits, the chain holds.
    TTestPage roomy = AddPage(*doc, 4 * kLineHeight);
    ReleaseBox(t.page);
    doc->View().Pages.Delete(0);
    Flow(*roomy.story);
    EXPECT_EQ(PlacedLines(*heading, *roomy.page), 1);
    EXPECT_EQ(PlacedLines(*next, *roomy.page), 1);

    // A chain that starts at the page top stays, or nothing would ever be placed.
    ReleaseBox(roomy.page);
    doc->View().Pages.Clear();
    TTestPage top = AddPage(*doc, 1 * kLineHeight);
    result = Flow(*top.story, heading->Index);
    EXPECT_EQ(PlacedLines(*heading, *top.page), 1);
    EXPECT_TRUE(result & frPart);
    EXPECT_EQ(lastRange.StartPos.ParIndex, next->Index);
}

TEST_F(FlowInto, AKeepWithNextChainCoversSeveralHeadings) {
    AddLines(1);
    TPar* h1 = AddLines(1);
    TPar* h2 = AddLines(1);
    h1->Format.KeepWithNext = h2->Format.KeepWithNext = 1;
    AddLines(2);
    TTestPage t = AddPage(*doc, 3 * kLineHeight);
    Flow(*t.story);
    EXPECT_EQ(PlacedLines(*h1, *t.page), 0);
    EXPECT_EQ(PlacedLines(*h2, *t.page), 0);
    EXPECT_EQ(lastRange.StartPos.ParIndex, h1->Index);
}

TEST_F(FlowInto, PageBreakBeforeBreaksOnlyAPageThatHoldsText) {
    TPar* first = AddLines(1);
    TPar* second = AddLines(1);
    second->Format.PageBreakBefore = 1;
    TTestPage t = AddPage(*doc, 10 * kLineHeight);
    uint8_t result = Flow(*t.story);
    EXPECT_EQ(PlacedLines(*first, *t.page), 1);
    EXPECT_EQ(PlacedLines(*second, *t.page), 0);
    EXPECT_TRUE(result & frPageBreak);
    EXPECT_EQ(lastRange.StartPos.ParIndex, second->Index);

    // On the next, empty page it is placed: no blank page.
    TTestPage next = AddPage(*doc, 10 * kLineHeight);
    result = Flow(*next.story, second->Index);
    EXPECT_EQ(PlacedLines(*second, *next.page), 1);
    EXPECT_TRUE(result & frAll);
    EXPECT_FALSE(result & frPageBreak);
}

TEST_F(FlowInto, APageBreakCharacterEndsThePageAfterItsLine) {
    TPar* par = AddPar("ab{8}{2}");
    TPar* after = AddLines(1);
    TTestPage t = AddPage(*doc, 10 * kLineHeight);
    const uint8_t result = Flow(*t.story);
    EXPECT_TRUE(result & frPageBreak);
    EXPECT_EQ(PlacedLines(*par, *t.page), 1);
    EXPECT_EQ(PlacedLines(*after, *t.page), 0);
    // Normal view knows no page breaks.
    doc->ViewMode = vmNormal;
    TTestPage strip = AddPage(*doc, 10 * kLineHeight);
    EXPECT_FALSE(Flow(*strip.story) & frPageBreak);
    EXPECT_EQ(PlacedLines(*after, *strip.page), 1);
}

// The gap between two paragraphs is the larger of the space after and the space before, in every view.
TEST_F(FlowInto, SpaceAfterAndSpaceBeforeDoNotAdd) {
    for (uint8_t view : {vmNormal, vmPageLayout}) {
        SetUp();
        doc->ViewMode = view;
        TPar* a = AddLines(1);
        TPar* b = AddLines(1);
        a->Format.SpaceAfter = 240;
        b->Format.SpaceBefore = 120;
        TTestPage t = AddPage(*doc, 20 * kLineHeight);
        Flow(*t.story);
        const TLine* la = a->GetLine(0);
        const TLine* lb = b->GetLine(0);
        EXPECT_EQ(b->EffSpaceBefore, 0) << int(view);
        EXPECT_EQ(a->EffSpaceAfter, 240);
        EXPECT_EQ(lb->Top - la->Top, kLineHeight + 240) << int(view);
        TearDown();
    }
}

TEST_F(FlowInto, SpaceBeforeGoesAtAPageTopReachedByFlowAndStaysAfterAnExplicitBreak) {
    AddLines(1);
    TPar* b = AddLines(1);
    b->Format.SpaceBefore = 300;
    TTestPage t = AddPage(*doc, 10 * kLineHeight);
    Flow(*t.story, b->Index);
    EXPECT_EQ(b->EffSpaceBefore, 0);
    EXPECT_EQ(b->GetLine(0)->Height, kLineHeight);
    // The paragraph before ends with a page break: the space is kept.
    ReleaseBox(t.page);
    doc->View().Pages.Clear();
    TPar* c = AddPar("ab{8}{2}");
    TPar* d = AddLines(1);
    d->Format.SpaceBefore = 300;
    TTestPage u = AddPage(*doc, 10 * kLineHeight);
    c->ResetLayout(true, 9360);
    Flow(*u.story, d->Index);
    EXPECT_EQ(d->EffSpaceBefore, 300);
    EXPECT_EQ(d->GetLine(0)->Height, kLineHeight + 300);
}

TEST_F(FlowInto, TheLastLineFitsAtTheBodyBottomWithoutItsSpaceAfter) {
    TPar* a = AddLines(2);
    a->Format.SpaceAfter = 200;
    TTestPage t = AddPage(*doc, 2 * kLineHeight + 100);
    Flow(*t.story);
    EXPECT_EQ(PlacedLines(*a, *t.page), 2);
}

TEST_F(FlowInto, AFootnoteIsPlacedOnThePageOfItsReference) {
    TPar* par = AddNoteReference("text ", 2, 4);
    TTestPage t = AddPage(*doc, 10 * kLineHeight);
    const uint8_t result = Flow(*t.story);
    EXPECT_TRUE(result & frAll);
    TPar* note = doc->GetPar(doc->GetStoryFirstPar(stFootnotes));
    TBox* notes = t.column->GetStoryBox(stFootnotes);
    EXPECT_EQ(PlacedLines(*par, *t.page), 1);
    EXPECT_EQ(notes->GetLineCount(kAnyStory), note->GetLineCount());
    EXPECT_EQ(note->GetLine(0)->Box->Parent, notes);
    EXPECT_EQ(notes->Insets.top, kNoteSeparatorHeight);
    EXPECT_TRUE(IsFragmentEmpty(t.page->PendingFootnotes));
    EXPECT_EQ(t.page->NextFootnoteNumber, 5);
    EXPECT_EQ(t.page->CheckpointCount(), 0);
}

TEST_F(FlowInto, AReferenceWhoseNoteDoesNotFitLeavesWithIt) {
    TPar* before = AddLines(2);
    TPar* par = AddNoteReference("text ", 3);
    // Room for the reference line but not for its note.
    TTestPage t = AddPage(*doc, 3 * kLineHeight + 100);
    const uint8_t result = Flow(*t.story);
    EXPECT_TRUE(result & frPart);
    EXPECT_EQ(PlacedLines(*before, *t.page), 2);
    EXPECT_EQ(PlacedLines(*par, *t.page), 0);
    TPar* note = doc->GetPar(doc->GetStoryFirstPar(stFootnotes));
    for (int i = 0; i < note->GetLineCount(); ++i) EXPECT_EQ(note->GetLine(i)->Box, nullptr);
    EXPECT_TRUE(IsFragmentEmpty(t.page->PendingFootnotes));
    EXPECT_EQ(t.page->NextFootnoteNumber, 1);
    EXPECT_EQ(lastRange.StartPos.ParIndex, par->Index);
    EXPECT_EQ(t.page->CheckpointCount(), 0);
    // The story box before the reference is as it was: two lines high.
    EXPECT_EQ(t.story->LastChild()->FlowY, 2 * kLineHeight);
}

TEST_F(FlowInto, AReferenceAtThePageTopStaysAndItsNoteContinues) {
    TPar* par = AddNoteReference("", 5);
    TTestPage t = AddPage(*doc, 2 * kLineHeight);
    const uint8_t result = Flow(*t.story);
    EXPECT_EQ(PlacedLines(*par, *t.page), 1);
    EXPECT_FALSE(IsFragmentEmpty(t.page->PendingFootnotes));
    EXPECT_FALSE(result & frNothing);
    EXPECT_EQ(t.page->CheckpointCount(), 0);
}

TEST_F(FlowInto, ALineThatDoesNotFitIsPlacedAtThePageTopAnyway) {
    TPar* tall = AddLines(1);
    tall->Format.LineSpacing = 5000;
    TTestPage t = AddPage(*doc, 1000);
    const uint8_t result = Flow(*t.story);
    EXPECT_EQ(PlacedLines(*tall, *t.page), 1);
    EXPECT_TRUE(result & frAll);
}

TEST_F(FlowInto, AParagraphOpeningThePageFillsItAndNoMore) {
    TPar* par = AddLines(8);
    par->Format.WidowControl = 0;
    TTestPage t = AddPage(*doc, 5 * kLineHeight + 100);
    const uint8_t result = Flow(*t.story);
    EXPECT_TRUE(result & frPart);
    EXPECT_EQ(PlacedLines(*par, *t.page), 5);
    EXPECT_LE(t.story->LastChild()->FlowY, 5 * kLineHeight + 100);
    EXPECT_EQ(t.columnSet->Bounds.bottom - t.columnSet->Bounds.top, 5 * kLineHeight);
}

TEST_F(FlowInto, NothingFitsReportsNothingAndLeavesNoBox) {
    AddLines(1);
    TPar* second = AddLines(1);
    TTestPage t = AddPage(*doc, kLineHeight);
    Flow(*t.story);
    TTestPage full = AddPage(*doc, 0);
    const int before = full.story->ChildCount();
    const uint8_t result = Flow(*full.story, second->Index);
    EXPECT_TRUE(result & frNothing) << int(result);
    EXPECT_EQ(full.story->ChildCount(), before);
}

TEST_F(FlowInto, ARangeEndingInsideAParagraphStopsThere) {
    TPar* par = AddLines(3);
    TTestPage t = AddPage(*doc, 10 * kLineHeight);
    TDocRangeRec range{};
    SetDocRange(par->Index, 0, par->Index, 15, range);
    const uint8_t result = t.story->LayoutRange(range);
    EXPECT_TRUE(result & frAll);
    EXPECT_EQ(range.StartPos.CharIndex, 15);
    EXPECT_EQ(PlacedLines(*par, *t.page), 2);
    EXPECT_EQ(par->GetLine(2)->Box, nullptr);
    EXPECT_EQ(par->Flags & pfLaidOutToRangeEnd, 0);
}

TEST_F(FlowInto, LinesAreNumberedWhenTheSectionAsksForIt) {
    auto* section = static_cast<TSection*>(doc->Sections[0]);
    section->PageParams.LineNumbering.Step = 1;
    section->PageParams.LineNumbering.Start = 1;
    section->PageParams.LineNumbering.Restart = 0;
    TPar* a = AddLines(2);
    TPar* b = AddLines(1);
    b->Format.NoLineNumbers = 1;
    TPar* c = AddLines(1);
    TTestPage t = AddPage(*doc, 20 * kLineHeight);
    Flow(*t.story);
    EXPECT_EQ(a->GetLine(0)->LineNumber, 1);
    EXPECT_EQ(a->GetLine(1)->LineNumber, 2);
    EXPECT_EQ(b->GetLine(0)->LineNumber, 0);
    EXPECT_EQ(c->GetLine(0)->LineNumber, 1);  // the unnumbered paragraph breaks the count
}

// The cost of a long document: 9,800 paragraphs over about a thousand pages, new pages as pagination makes them.
// The work does not grow with the pages already laid out: every line is built once, and no page builds more
// lines than it holds and the paragraph that moves on from it.
TEST_F(FlowInto, AThousandPagesBuildEachLineOnce) {
    int64_t lines = 0;
    for (int i = 0; i < 9800; ++i) {
        AddLines(1 + i % 3);
        lines += 1 + i % 3;
    }
    const TFlowTally flow = FlowMainStoryIntoPages(*doc, 20 * kLineHeight);
    EXPECT_TRUE(flow.allPlaced);
    EXPECT_GT(flow.pages, 900);
    EXPECT_EQ(flow.linesBuilt, lines);
    EXPECT_LE(flow.mostOnAPage, 20 + 3);
}

TEST_F(FlowInto, ADropCapStandsInItsOwnBoxBesideTheParagraph) {
    auto* dropCap = new TField;
    doc->Fields.Add(dropCap);
    dropCap->Kind = fkDropCap;
    dropCap->DropCapData = std::make_unique<TMemory>();
    const uint8_t record[8] = {1, 3, 100, 0, 0, 0, 0, 0};  // dropped, 3 lines, 100 twips from the text
    dropCap->DropCapData->SetData(record, sizeof record);
    const std::string h = std::to_string(dropCap->Handle());
    TPar* par = AddPar("[" + h + "D]" + h + LinesOfText(2) + "{2}");
    TTestPage t = AddPage(*doc, 10 * kLineHeight);
    const uint8_t result = Flow(*t.story);
    EXPECT_TRUE(result & frAll);
    ASSERT_GE(par->GetLineCount(), 2);
    TLine* capLine = par->GetLine(0);
    ASSERT_NE(capLine->Box, nullptr);
    EXPECT_TRUE(capLine->Box->Is(bfDropCap));
    EXPECT_EQ(capLine->Box->Parent, t.story->LastChild());
    EXPECT_EQ(capLine->Box->Bounds.left, -280);
    EXPECT_EQ(capLine->Box->Bounds.Width(), 100 + 280);
    EXPECT_EQ(capLine->Box->Bounds.Height(), capLine->Height);
    EXPECT_EQ(capLine->Box->Insets.left, 280);
    int32_t stored = 0;
    std::memcpy(&stored, dropCap->DropCapData->Data() + 4, 4);
    EXPECT_EQ(stored, capLine->Height);
    for (int i = 1; i < par->GetLineCount(); ++i) EXPECT_EQ(par->GetLine(i)->Box, t.story->LastChild());
    EXPECT_EQ(par->GetLine(1)->Top, 0);
}

TEST_F(FlowInto, TextWidthFollowsTheView) {
    TPar* par = AddLines(1);
    TTestPage t = AddPage(*doc, 10 * kLineHeight);
    TBox* lines = NewBox(bcBox, t.story);
    lines->Bounds = TRect{0, 0, 8000, 0};
    lines->Insets.left = 500;
    lines->Insets.right = 300;
    t.story->Add(lines);
    EXPECT_EQ(lines->GetTextWidth(par->Index), 7200);
    doc->ViewMode = vmNormal;
    EXPECT_EQ(lines->GetTextWidth(par->Index), static_cast<TSection*>(doc->Sections[0])->PageParams.TextWidth);
    doc->ViewMode = vmWeb;
    TFlowServices services = Answers<TFlowServices>();
    TFlowServices web = services;
    web.normalViewWidth = [](TDoc&) { return 4321; };
    Install<TFlowServices>(web);
    EXPECT_EQ(lines->GetTextWidth(par->Index), 4321);
    Install<TFlowServices>(services);
}

// The real line builder: 9,800 paragraphs of text flow into about a thousand pages, with lines one below the
// other; as with the fixed builder, every line is built once and no page builds more than it holds and a
// paragraph more.
TEST(FlowRealLines, ParagraphsOfTextFillAThousandPagesBuildingEachLineOnce) {
    auto doc = std::make_unique<TDoc>(true);
    doc->ViewMode = vmPageLayout;
    // Two lines a paragraph whatever the fonts measure: a line break in the middle.
    const std::string text = "The quick brown fox jumps over the lazy dog.";
    for (int i = 0; i < 9800; ++i) {
        TPar* par = i == 0 ? doc->GetPar(0) : new TPar(doc.get());
        par->Format = DefaultParFormat;
        doctest::Append(*par, text + "{7}" + text + "{2}");
        if (i > 0) doc->AppendPar(par);
    }
    TPar* first = doc->GetPar(0);
    first->ResetLayout(true, 9360);
    ASSERT_EQ(first->GetLineCount(), 2);
    const int32_t lineHeight = first->GetLine(0)->Height;
    const TFlowTally flow = FlowMainStoryIntoPages(*doc, 20 * lineHeight);
    EXPECT_TRUE(flow.allPlaced);
    EXPECT_GT(flow.pages, 900);
    EXPECT_EQ(flow.linesBuilt, 2 * 9800);  // the first paragraph's, built above, once more
    EXPECT_LE(flow.mostOnAPage, 20 + 2);
    ASSERT_GE(first->GetLineCount(), 2);
    EXPECT_EQ(first->GetLine(1)->Top, first->GetLine(0)->Top + first->GetLine(0)->Height);
    for (int i = 0; i < doc->View().Pages.Count(); ++i) ReleaseBox(static_cast<TBox*>(doc->View().Pages[i]));
    doc->View().Pages.Clear();
}

// A floating shape anchored in a line is placed on the page and the flow asks to start again; laid out again
// keeping the page's shapes, the text is placed and the shape stays, once.
TEST_F(FlowInto, AFloatingShapeAsksForARestartAndStaysOnThePage) {
    auto* shape = new TShape(doc.get());
    doc->AddShape(shape);
    shape->Props->LayoutKind = lkSquare;
    shape->Props->FloatRect = TRect{20000, 0, 22000, 1000};  // reaches past the page's right edge
    auto* anchor = new TField;
    doc->Fields.Add(anchor);
    anchor->Kind = fkObjectAnchor;
    LinkAnchorField(anchor, shape);
    const std::string h = std::to_string(anchor->Handle());
    AddLines(1);
    TPar* anchored = AddPar("ab[" + h + "]" + h + "cd{2}");
    TTestPage t = AddPage(*doc, 20 * kLineHeight);
    t.page->PushCheckpoint();
    uint8_t result = Flow(*t.story);
    EXPECT_TRUE(result & frRestart);
    EXPECT_FALSE(result & frAll);
    ASSERT_EQ(t.page->Shapes.Count(), 1);
    EXPECT_EQ(t.page->Shapes[0], shape);
    EXPECT_LE(shape->Rect.right, t.page->Width());
    EXPECT_EQ(shape->Rect.Width(), 2000);

    t.page->Flags |= bfKeepShapes;
    t.page->RestoreCheckpoint();
    t.page->Flags &= ~static_cast<uint32_t>(bfKeepShapes);
    result = Flow(*t.story);
    t.page->DropCheckpoint();
    EXPECT_EQ(BrokenLayoutInvariants(*doc), "");
    EXPECT_TRUE(result & frAll);
    EXPECT_EQ(t.page->Shapes.Count(), 1);
    EXPECT_EQ(PlacedLines(*anchored, *t.page), 1);
    EXPECT_EQ(t.page->CheckpointCount(), 0);
    t.page->Shapes.Clear();
}

// A column whose insets leave no width still gets lines (one character wide) and the flow ends.
TEST(FlowGuards, AZeroWidthColumnStillEndsItsFlow) {
    auto doc = std::make_unique<TDoc>(true);
    doc->ViewMode = vmPageLayout;
    TPar* par = doc->GetPar(0);
    doctest::Append(*par, "abcdef ghijk{2}");
    TTestPage t = AddPage(*doc, 90000);
    t.column->Insets.left = t.column->Insets.right = kPageWidth / 2;
    TBox* story = t.story;
    story->Insets = t.column->Insets;
    TDocRangeRec range{};
    SetDocRange(0, 0, 0, par->GetCharCount(), range);
    const uint8_t result = story->LayoutRange(range);
    EXPECT_TRUE(result & frAll);
    EXPECT_GT(par->GetLineCount(), 1);
    EXPECT_TRUE(par->IsPlaced());
    ReleaseBox(t.page);
    doc->View().Pages.Clear();
}

// A table branch that places nothing and does not move the range cannot hold the flow in a loop.
TEST_F(FlowInto, ATableBranchThatDoesNotAdvanceEndsTheRange) {
    TPar* cell = AddLines(1);
    cell->Format.InTable = 1;
    TFlowServices services = Answers<TFlowServices>();
    TFlowServices stuck = services;
    stuck.layoutTable = [](TRangeLayout&) { return true; };
    Install<TFlowServices>(stuck);
    TTestPage t = AddPage(*doc, 10 * kLineHeight);
    const uint8_t result = Flow(*t.story);
    Install<TFlowServices>(services);
    EXPECT_TRUE(result & frNothing);
    // Without a table layout the table's paragraphs flow as text.
    const uint8_t plain = Flow(*t.story);
    EXPECT_TRUE(plain & frAll);
    EXPECT_EQ(PlacedLines(*cell, *t.page), 1);
}
