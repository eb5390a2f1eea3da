// The box tree: pools, page checkpoints, coordinates, lookups, hit test, stacking and growth.
#include <gtest/gtest.h>

#include <functional>

#include "layout/LayoutTestSupport.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/tables/TableRow.h"
#include "document/shapes/Shape.h"
#include "layout/boxes/Box.h"
#include "layout/boxes/BoxInvariants.h"
#include "layout/view/DocView.h"

using namespace layouttest;

namespace {

// Makes a box, appends it to the parent and returns it. The bounds are relative to the parent. The
// tree holds the box from then on, and releasing the page releases it too.
TBox* AddChild(TBox* parent, uint32_t flags, TRect bounds, uint8_t kind = kNoStoryKind,
               uint8_t classIndex = bcBox) {
    TBox* box = NewBox(classIndex, parent);
    box->Flags = flags;
    box->Bounds = bounds;
    box->ViewBounds = bounds;  // 1:1 view for the hit tests
    box->Kind = kind;
    parent->Add(box);
    return box;
}

class BoxFixture : public FlowFixture {
protected:
    // A paragraph of n fixed lines, laid out but not placed.
    TPar* LinesPar(int n) {
        TPar* par = AddLines(n);
        // The lines exist after this call, so GetLine can hand them to a box. The paragraph keeps
        // them, and a box just lists them.
        par->ResetLayout(true, 9360);
        return par;
    }
};

}  // namespace

TEST(BoxPool, AFullPoolDoublesAndARecycledBoxIsReset) {
    // The pools are shared by the whole program, so they are trimmed first to make the counts
    // below exact.
    TrimBoxPools();
    ASSERT_EQ(BoxPoolCapacity(bcBox), 32);
    std::vector<TBox*> boxes;
    // One more than the first capacity of 32. The pool grows when boxes come back to it, so it
    // doubles during the releases below.
    for (int i = 0; i < 33; ++i) {
        TBox* box = NewBox(bcBox, nullptr);
        // The fields get values other than their defaults, so a recycled box that was not reset
        // would be noticed.
        box->Flags = bfLines | bfDropCap;
        box->Kind = 2;
        box->Bounds = TRect{1, 2, 3, 4};
        box->Insets = TRect{5, 6, 7, 8};
        box->MaxHeight = 99;
        box->FlowY = 77;
        boxes.push_back(box);
    }
    for (TBox* box : boxes) ReleaseBox(box);
    EXPECT_EQ(BoxPoolCapacity(bcBox), 64);
    EXPECT_EQ(PooledBoxCount(bcBox), 33);
    // Taken from the pool, which drops from 33 to 32, so the fields checked below belong to a box
    // that was used before.
    TBox* again = NewBox(bcBox, nullptr);
    EXPECT_EQ(PooledBoxCount(bcBox), 32);
    EXPECT_EQ(again->Kind, kNoStoryKind);
    EXPECT_EQ(again->Flags, 0u);
    EXPECT_EQ(again->Bounds, TRect{});
    EXPECT_EQ(again->Insets, TRect{});
    EXPECT_EQ(again->MaxHeight, kUnlimitedHeight);
    EXPECT_EQ(again->FlowY, 0);
    ReleaseBox(again);
}

TEST(BoxPool, ReleasingAPageReturnsItsWholeTreeByClass) {
    TrimBoxPools();
    TDoc doc(true);
    // The page is not added to the document's view, so the test releases it itself.
    TPage* page = NewPage(&doc);
    TBox* story = AddChild(page, bfStory, TRect{0, 0, 100, 100});
    TBox* table = AddChild(story, bfTable, TRect{0, 0, 100, 50}, kNoStoryKind, bcTable);
    AddChild(table, bfCell | bfStory, TRect{0, 0, 50, 50}, kNoStoryKind, bcCell);
    EXPECT_EQ(story->Page, page);
    EXPECT_EQ(table->Page, page);
    EXPECT_STREQ(BrokenBoxInvariant(*page), nullptr);
    // Releasing the root is enough: its descendants go along, each into the pool of its own class.
    // That gives one page, one plain box for the story, one table and one cell.
    ReleaseBox(page);
    EXPECT_EQ(PooledBoxCount(bcPage), 1);
    EXPECT_EQ(PooledBoxCount(bcBox), 1);
    EXPECT_EQ(PooledBoxCount(bcTable), 1);
    EXPECT_EQ(PooledBoxCount(bcCell), 1);
    // This is the cell just released. It comes back with its class intact and its row pointer
    // cleared, so it cannot refer to an earlier table.
    TBox* cell = NewBox(bcCell, nullptr);
    EXPECT_EQ(cell->ClassIndex, bcCell);
    EXPECT_EQ(static_cast<TCellBox*>(cell)->Row, nullptr);
    ReleaseBox(cell);
}

TEST_F(BoxFixture, RestoringACheckpointPutsBackLinesBottomsAndFlowAndReleasesNewBoxes) {
    TPar* par = LinesPar(6);
    TTestPage t = AddPage(*doc, 9000);
    TBox* a = AddChild(t.story, bfLines, TRect{0, 0, 9360, 480}, stMain);
    TBox* b = AddChild(t.story, bfLines, TRect{0, 480, 9360, 720}, stMain);
    a->AddLine(par->GetLine(0));
    a->AddLine(par->GetLine(1));
    // FlowY is set by hand, as no flow runs in this test. The two boxes get different values so
    // that a mix-up between them would show.
    a->FlowY = 480;
    b->AddLine(par->GetLine(2));
    b->FlowY = 240;
    t.page->NextFootnoteNumber = 3;
    // The pending footnotes start with a range in paragraph 4, which the restore must bring back.
    t.page->PendingFootnotes = AcquireFragment();
    t.page->PendingFootnotes->SetSingleRange(4, 0, 4, 2);
    void* shape = par;  // the page's shape list only compares identities here
    // What follows changes each kind of state the checkpoint covers: lines, flow positions,
    // bottoms, child boxes, footnotes and shapes.
    t.page->PushCheckpoint();

    a->AddLine(par->GetLine(3));
    a->FlowY = 720;
    a->Bounds.bottom = 720;
    b->AddLine(par->GetLine(4));
    b->Bounds.bottom = 960;
    TBox* table = AddChild(t.story, bfTable, TRect{0, 960, 9360, 1200}, stMain, bcTable);
    AddChild(table, bfCell | bfStory, TRect{0, 0, 100, 100}, stMain, bcCell);
    t.page->NextFootnoteNumber = 9;
    // Changes the same fragment in place. The checkpoint therefore needs its own copy of the
    // ranges; a saved pointer would bring back paragraph 7.
    t.page->PendingFootnotes->SetSingleRange(7, 0, 7, 1);
    t.page->Shapes.Add(shape);

    t.page->RestoreCheckpoint();
    // The check starts at the story and not at the page, because a page with a checkpoint still on
    // it breaks an invariant of its own.
    EXPECT_STREQ(BrokenBoxInvariant(*t.story), nullptr);
    EXPECT_EQ(a->LineCount(), 2);
    EXPECT_EQ(a->FlowY, 480);
    EXPECT_EQ(a->Bounds.bottom, 480);
    EXPECT_EQ(b->LineCount(), 1);
    EXPECT_EQ(b->FlowY, 240);
    EXPECT_EQ(b->Bounds.bottom, 720);
    EXPECT_EQ(t.story->ChildCount(), 2);  // the table box went
    // Lines taken off again forget their box, so they can be placed somewhere else. Lines from
    // before the checkpoint keep theirs.
    EXPECT_EQ(par->GetLine(3)->Box, nullptr);
    EXPECT_EQ(par->GetLine(4)->Box, nullptr);
    EXPECT_EQ(par->GetLine(1)->Box, a);
    EXPECT_EQ(t.page->NextFootnoteNumber, 3);
    EXPECT_EQ(t.page->PendingFootnotes->GetRange(0)->StartPos.ParIndex, 4);
    EXPECT_EQ(t.page->Shapes.Count(), 0);
    EXPECT_EQ(t.page->CheckpointCount(), 1);  // a restore keeps the checkpoint

    // Restoring with the keep-shapes flag leaves shapes placed since.
    t.page->Shapes.Add(shape);
    t.page->Flags |= bfKeepShapes;
    t.page->RestoreCheckpoint();
    t.page->Flags &= ~static_cast<uint32_t>(bfKeepShapes);
    EXPECT_EQ(t.page->Shapes.Count(), 1);
    // Needed before the check of the whole document, which reports a checkpoint left on a page.
    t.page->DropCheckpoint();
    EXPECT_EQ(t.page->CheckpointCount(), 0);
    EXPECT_EQ(BrokenLayoutInvariants(*doc), "");
    // The list holds a paragraph in place of a shape, so it is emptied before the page is torn
    // down.
    t.page->Shapes.Clear();
}

TEST_F(BoxFixture, NestedCheckpointsRestoreInStackOrder) {
    TPar* par = LinesPar(3);
    TTestPage t = AddPage(*doc, 9000);
    TBox* a = AddChild(t.story, bfLines, TRect{0, 0, 9360, 0}, stMain);
    // The outer checkpoint knows the box with no lines, the inner one with one line.
    t.page->PushCheckpoint();
    a->AddLine(par->GetLine(0));
    t.page->PushCheckpoint();
    a->AddLine(par->GetLine(1));
    // A restore goes back to the newest checkpoint and leaves it in place. It takes a drop to
    // reach the outer one, so restoring twice in a row would stay at one line.
    t.page->RestoreCheckpoint();
    EXPECT_EQ(a->LineCount(), 1);
    t.page->DropCheckpoint();
    t.page->RestoreCheckpoint();
    EXPECT_EQ(a->LineCount(), 0);
    t.page->DropCheckpoint();
    EXPECT_EQ(t.page->CheckpointCount(), 0);
    EXPECT_EQ(BrokenLayoutInvariants(*doc), "");
}

TEST_F(BoxFixture, LinesByStoryAndTheLastLineOfAnExcludedStoryIsNil) {
    TPar* main = LinesPar(2);
    TPar* notes = LinesPar(1);
    // Laid out but not placed in a box, to show what the lookups return for a paragraph that is
    // not on the page.
    TPar* unplaced = LinesPar(1);
    TTestPage t = AddPage(*doc, 9000);
    TBox* text = AddChild(t.story, bfLines, TRect{0, 0, 9360, 480}, stMain);
    text->AddLine(main->GetLine(0));
    text->AddLine(main->GetLine(1));
    // The footnote story is made on the first request. It takes the column's width and the page
    // margin as its inset.
    TBox* noteStory = t.column->GetStoryBox(stFootnotes);
    EXPECT_EQ(t.column->GetStoryBox(stFootnotes), noteStory);  // made once
    EXPECT_EQ(noteStory->Kind, stFootnotes);
    EXPECT_EQ(noteStory->Width(), t.column->Width());
    EXPECT_EQ(noteStory->Insets.left, kMargin);
    TBox* noteLines = AddChild(noteStory, bfLines, TRect{0, 0, 9360, 240}, stFootnotes);
    noteLines->AddLine(notes->GetLine(0));
    EXPECT_EQ(BrokenLayoutInvariants(*doc), "");

    EXPECT_EQ(t.page->GetLastLine(kAnyStory), notes->GetLine(0));
    // The page's last line is a footnote. When its story is left out the answer is nil: the search
    // does not go back to the last line that would match.
    EXPECT_EQ(t.page->GetLastLine(StorySetOf(stMain)), nullptr);
    EXPECT_EQ(t.page->GetFirstLine(StorySetOf(stMain)), main->GetLine(0));
    EXPECT_EQ(t.page->GetLineCount(kTextStories), 3);
    EXPECT_EQ(t.page->GetLineCount(StorySetOf(stFootnotes)), 1);
    TList* lines = t.page->CollectLines(StorySetOf(stMain));
    EXPECT_EQ(lines->Count(), 2);
    // The caller owns the list that CollectLines returns, but not the lines in it.
    delete lines;
    EXPECT_EQ(t.page->GetFirstLineOfPar(main->Index), 0);
    EXPECT_EQ(t.page->GetFirstLineOfPar(unplaced->Index), kNoLineOfPar);
    EXPECT_EQ(t.page->GetLineNumber(main->GetLine(1)), 1);
    EXPECT_EQ(t.page->GetLineNumber(notes->GetLine(0)), 2);
    EXPECT_FALSE(t.page->IsEmpty());
    EXPECT_EQ(noteLines->GetBodyBox(), t.column);
    EXPECT_EQ(noteLines->GetFlowBox(), t.column);
    EXPECT_TRUE(noteLines->IsDescendantOf(t.page));
    // A box does not count as its own descendant.
    EXPECT_FALSE(t.page->IsDescendantOf(t.page));
    TDocRangeRec within{};
    // The range ends at the start of the note's paragraph, and the note's line is still taken as
    // inside.
    SetDocRange(main->Index, 0, notes->Index, 0, within);
    EXPECT_TRUE(t.page->LinesWithinRange(kAnyStory, within));
    // An empty range at the start of the main paragraph. The note line lies outside it, but the
    // main story passes although its second line starts further on.
    SetDocRange(main->Index, 0, main->Index, 0, within);
    EXPECT_FALSE(t.page->LinesWithinRange(kAnyStory, within));
    EXPECT_TRUE(t.page->LinesWithinRange(StorySetOf(stMain), within));
}

// Lines placed, cut, detached and left by their paragraph; boxes added and released: the tree keeps its invariants
// after each step.
TEST_F(BoxFixture, LineEntriesAndChildrenKeepTheTreesInvariants) {
    TPar* par = LinesPar(4);
    TTestPage t = AddPage(*doc, 9000);
    TBox* a = AddChild(t.story, bfLines, TRect{0, 0, 9360, 480}, stMain);
    TBox* b = nullptr;
    // The steps share one tree and run in order, so each one builds on what the earlier ones left.
    // Moving or removing a step changes what the later ones test.
    struct Step {
        const char* name;
        std::function<void()> run;
    };
    const Step steps[] = {
        {"lines added",
         [&] {
             for (int i = 0; i < 3; ++i) a->AddLine(par->GetLine(i));
         }},
        {"the lines from 2 on leave for the pool", [&] { par->BuildLines(2, 9360, nullptr); }},
        {"lines cut", [&] { a->CutLines(1); }},
        {"a second box",
         [&] {
             b = AddChild(t.story, bfLines, TRect{0, 480, 9360, 960}, stMain);
             b->AddLine(par->GetLine(3));
         }},
        {"the paragraph laid out again", [&] { par->ResetLayout(true, 9360); }},
        {"a table with a cell",
         [&] {
             TBox* table = AddChild(t.story, bfTable, TRect{0, 960, 9360, 1200}, stMain, bcTable);
             AddChild(table, bfCell | bfStory, TRect{0, 0, 100, 100}, stMain, bcCell);
         }},
        {"the table released",
         [&] {
             TBox* table = t.story->LastChild();
             // Taken out of the story before it goes to the pool, so the tree does not list a box
             // that may be handed out again.
             t.story->Remove(table);
             ReleaseBox(table);
         }},
        {"lines detached", [&] { a->DetachLines(); }},
        {"stacked", [&] { t.story->StackChildren(); }},
    };
    for (const Step& step : steps) {
        step.run();
        // Checked after each step, so the first name in the output is the operation that broke the
        // tree.
        EXPECT_EQ(BrokenLayoutInvariants(*doc), "") << step.name;
    }
}

// Each invariant of the tree broken through the public fields is reported.
TEST_F(BoxFixture, TheTreeCheckReportsWhatIsBroken) {
    TPar* par = LinesPar(3);
    TTestPage t = AddPage(*doc, 9000);
    TBox* lines = AddChild(t.story, bfLines, TRect{0, 0, 9360, 480}, stMain);
    for (int i = 0; i < 2; ++i) lines->AddLine(par->GetLine(i));
    TBox* cell = nullptr;
    // The tree must be sound to begin with, or a case could report damage it did not do.
    ASSERT_STREQ(BrokenBoxInvariant(*t.page), nullptr);
    struct Case {
        const char* what;
        // The cases work on the same tree, so putBack has to undo its damage completely. The loop
        // checks this before the next case runs.
        std::function<void()> breakIt, putBack;
        const char* expected;
    } cases[] = {
        {"a line's index in its box", [&] { par->GetLine(1)->BoxIndex = 0; }, [&] { par->GetLine(1)->BoxIndex = 1; },
         "TBox: a Lines entry is nil, or its line's Box == this and BoxIndex == its index"},
        {"a line of another box", [&] { par->GetLine(0)->Box = t.story; }, [&] { par->GetLine(0)->Box = lines; },
         "TBox: a Lines entry is nil, or its line's Box == this and BoxIndex == its index"},
        {"a line its paragraph does not hold", [&] { par->GetLine(0)->Index = 2; }, [&] { par->GetLine(0)->Index = 0; },
         "TBox: a listed line is its paragraph's line at its Index"},
        {"a child of another parent", [&] { lines->Parent = t.column; }, [&] { lines->Parent = t.story; },
         "TBox: a child's Parent is its box, its Page the root page, its Doc the page's document"},
        {"a child of another page", [&] { lines->Page = nullptr; }, [&] { lines->Page = t.page; },
         "TBox: a child's Parent is its box, its Page the root page, its Doc the page's document"},
        {"a cell that is no story",
         [&] {
             // The cell stays in the tree. Putting it back means giving it the missing bfStory
             // flag, so the later cases run with this box present.
             cell = AddChild(t.story, bfCell, TRect{0, 480, 100, 600}, stMain, bcCell);
         },
         [&] { cell->Flags |= bfStory; }, "TBox: bfCell always with bfStory"},
        {"a page with a parent", [&] { t.page->Parent = t.story; }, [&] { t.page->Parent = nullptr; },
         "TPage: Parent and Page nil for a page"},
        {"a checkpoint left", [&] { t.page->PushCheckpoint(); }, [&] { t.page->DropCheckpoint(); },
         "TPage: Checkpoints empty between flow operations"},
    };
    for (const Case& c : cases) {
        c.breakIt();
        EXPECT_STREQ(BrokenBoxInvariant(*t.page), c.expected) << c.what;
        c.putBack();
        EXPECT_STREQ(BrokenBoxInvariant(*t.page), nullptr) << c.what << " put back";
    }
    // From the line's side: a line that names a box which does not list it.
    par->GetLine(2)->Box = lines;
    par->GetLine(2)->BoxIndex = 0;
    EXPECT_STREQ(BrokenLinePlacementInvariant(*par), "TLine: a placed line is its Box's entry at its BoxIndex");
    par->GetLine(2)->Box = nullptr;
    EXPECT_STREQ(BrokenLinePlacementInvariant(*par), nullptr);
}

TEST_F(BoxFixture, PointsConvertThroughTheAncestors) {
    TTestPage t = AddPage(*doc, 9000);
    t.story->Bounds.left = 10;
    t.story->Bounds.top = 20;
    TBox* lines = AddChild(t.story, bfLines, TRect{5, 7, 100, 100}, stMain);
    const TPoint32 onPage = lines->TwipsPointToAncestor(TPoint32{1, 2}, t.page);
    // The offsets of the boxes on the way add up: 5 for the lines and 10 for the story, then 0 for
    // the column and the column set. Vertically the column set adds the page margin.
    EXPECT_EQ(onPage.x, 1 + 5 + 10 + 0 + 0);
    EXPECT_EQ(onPage.y, 2 + 7 + 20 + 0 + kMargin);
    // The ancestor's own offset is not added, as the result is in its coordinates: 1 + 5 + 10 = 16
    // and 2 + 7 + 20 = 29.
    const TPoint32 inColumn = lines->TwipsPointToAncestor(TPoint32{1, 2}, t.column);
    EXPECT_EQ(inColumn.x, 16);
    EXPECT_EQ(inColumn.y, 29);
    // The view rectangles are set by hand and differ from the layout bounds, so an answer computed
    // from the wrong set would show.
    t.page->ViewBounds = TRect{300, 400, 1100, 1400};
    lines->ViewBounds = TRect{3, 4, 50, 50};
    t.story->ViewBounds = TRect{1, 1, 60, 60};
    t.column->ViewBounds = TRect{0, 0, 70, 70};
    t.columnSet->ViewBounds = TRect{0, 96, 70, 200};
    // PointToPage stops below the page, so the page's own 400 is missing from the sum. PointToView
    // adds the page's position too, here 300.
    EXPECT_EQ(lines->PointToPage(TPoint32{0, 0}).y, 4 + 1 + 0 + 96);
    EXPECT_EQ(lines->PointToView(TPoint32{0, 0}).x, 3 + 1 + 300);
    EXPECT_EQ(t.page->PointToPage(TPoint32{2, 2}).x, 2);
}

// Two columns at view x 100..400 and 403..700 of a column set, each with one line box.
TEST_F(BoxFixture, TheHitTestFindsTheBoxAtOrNearestThePoint) {
    TPar* par = LinesPar(2);
    TPage* page = NewPage(doc.get());
    doc->View().Pages.Add(page);
    // Layout and view bounds are equal, so the points below can be read against either. In page
    // coordinates the left lines cover 100..400 by 100..300.
    page->ViewBounds = page->Bounds = TRect{0, 0, 800, 1000};
    TBox* set = AddChild(page, bfColumnSet, TRect{0, 100, 800, 900});
    TBox* left = AddChild(set, bfColumn, TRect{100, 0, 400, 800});
    TBox* right = AddChild(set, bfColumn, TRect{403, 0, 700, 800});
    TBox* leftLines = AddChild(left, bfLines, TRect{0, 0, 300, 200}, stMain);
    TBox* rightLines = AddChild(right, bfLines, TRect{0, 0, 300, 200}, stMain);
    leftLines->AddLine(par->GetLine(0));
    rightLines->AddLine(par->GetLine(1));
    // With anyBox false a point outside the line boxes goes to the nearest one: x 20 is 80 from
    // the left box and 383 from the right. With anyBox true the deepest box that holds the point
    // wins, so (150, 800) gives the column, whose lines end at 300.
    struct Case {
        int32_t x, y;
        bool anyBox;
        TStorySet kinds;
        TBox* expected;
    } cases[] = {
        {150, 150, false, kAnyStory, leftLines},         // inside
        {450, 150, false, kAnyStory, rightLines},        // inside the other
        {20, 150, false, kAnyStory, leftLines},          // left of every box: the nearest
        {403, 500, false, kAnyStory, rightLines},        // below both, inside the right column only
        {400, 500, false, kAnyStory, leftLines},         // below both, in the gap: the nearer one
        {150, 150, true, kAnyStory, leftLines},          // any box: still the deepest holding the point
        {150, 800, true, kAnyStory, left},               // any box: the column when below its lines
        {150, 150, false, StorySetOf(stFootnotes), nullptr},  // the story is filtered out
    };
    for (const Case& c : cases) {
        EXPECT_EQ(page->FindLineAtPoint(c.x, c.y, c.anyBox, c.kinds), c.expected) << c.x << "," << c.y;
    }
    // A tie goes to the box visited later: the first child (children are visited last to first).
    EXPECT_EQ(page->FindLineAtPoint(401, 50, false, kAnyStory), leftLines);
    // Covered cells are never found.
    leftLines->Flags |= bfCoveredCell;
    // The point lies inside the covered box, yet the search skips it and takes the nearest one
    // left, in the other column.
    EXPECT_EQ(page->FindLineAtPoint(150, 150, false, kAnyStory), rightLines);
}

TEST_F(BoxFixture, StackingRewritesTops) {
    TPage* page = NewPage(doc.get());
    doc->View().Pages.Add(page);
    page->Bounds = TRect{0, 0, 1000, 1000};
    page->Insets.top = 100;
    page->Insets.bottom = 50;
    // The first tops are out of order on purpose. Stacking uses the heights, 100 and 200, and
    // rewrites the positions from the page's insets.
    TBox* a = AddChild(page, bfStory, TRect{0, 500, 10, 600}, stMain);
    TBox* b = AddChild(page, bfStory, TRect{0, 0, 10, 200}, stFootnotes);
    page->StackChildren();
    EXPECT_EQ(a->Bounds, (TRect{0, 100, 10, 200}));
    EXPECT_EQ(b->Bounds, (TRect{0, 200, 10, 400}));
    // Works upwards from 1000 - 50 = 950: the second box takes 750..950 and the first 650..750.
    // The order of the children stays the same.
    page->StackChildrenFromBottom(false);
    EXPECT_EQ(b->Bounds.bottom, 950);
    EXPECT_EQ(a->Bounds.top, 650);
    page->CentreChildren();  // content 300 in 850: starts 100 + 275
    EXPECT_EQ(a->Bounds.top, 375);
    EXPECT_EQ(b->Bounds.bottom, 675);
    // Moved out of the way to show that StackStoryBoxes leaves the footnote box where it is, while
    // the main story returns to the top inset of 100.
    b->Bounds = TRect{0, 0, 10, 50};
    page->StackStoryBoxes();  // kind 0 only here
    EXPECT_EQ(a->Bounds.top, 100);
    EXPECT_EQ(b->Bounds.top, 0);
}

TEST_F(BoxFixture, GrowthStopsAtThePageAndForceTakesWhatIsLeft) {
    TTestPage t = AddPage(*doc, 1000);
    TBox* lines = AddChild(t.story, bfLines, TRect{0, 0, 9360, 0}, stMain);
    int32_t granted = 0;
    // The request climbs through the parents, so the column grows along with the lines box. It
    // must fit in the 1000 twips of the page.
    EXPECT_TRUE(t.story->GrowChild(lines, 600, granted, false));
    EXPECT_EQ(granted, 600);
    EXPECT_EQ(lines->Height(), 600);
    EXPECT_EQ(t.column->Height(), 600);
    // 600 + 500 would pass 1000. Without force the request fails as a whole and the heights stay
    // as they were.
    EXPECT_FALSE(t.story->GrowChild(lines, 500, granted, false));
    EXPECT_EQ(lines->Height(), 600);
    // With force the child gets what is left, 1000 - 600 = 400. The caller must read granted,
    // since a true result does not mean the full 500.
    EXPECT_TRUE(t.story->GrowChild(lines, 500, granted, true));
    EXPECT_EQ(granted, 400);
    EXPECT_EQ(lines->Height(), 1000);
    // Force cannot help when nothing is left: a grant of zero counts as a failure.
    EXPECT_FALSE(t.story->GrowChild(lines, 10, granted, true));  // no room at all
    // A child's own limit.
    TBox* other = AddChild(t.story, bfLines, TRect{0, 0, 9360, 0}, stMain);
    other->MaxHeight = 0;
    EXPECT_FALSE(t.story->GrowChild(other, 1, granted, true));
}

TEST_F(BoxFixture, PageTopAndPageBottom) {
    TTestPage t = AddPage(*doc, 9000);
    TPar* par = LinesPar(1);
    TBox* first = AddChild(t.story, bfLines, TRect{0, 0, 9360, 0}, stMain);
    // An empty box with nothing before or after it is at the top and at the bottom of the page at
    // once.
    EXPECT_TRUE(first->IsAtPageTop());
    EXPECT_TRUE(first->IsAtPageBottom());
    first->AddLine(par->GetLine(0));
    // The box's own line counts as well: once it holds one, the next line would no longer be the
    // first on the page.
    EXPECT_FALSE(first->IsAtPageTop());
    TBox* second = AddChild(t.story, bfLines, TRect{0, 0, 9360, 0}, stMain);
    EXPECT_FALSE(second->IsAtPageTop());
    // The second box is still empty, but its presence is enough to keep the first from being the
    // last.
    EXPECT_FALSE(first->IsAtPageBottom());
    EXPECT_TRUE(second->IsAtPageBottom());
    TBox* footer = AddChild(t.page, bfStory | bfFooter, TRect{0, 9000, 100, 9100}, stHeadersFooters);
    EXPECT_TRUE(second->IsAtPageBottom());  // a footer after the column set does not count
    ReleaseBox(footer);
    t.page->Delete(t.page->IndexOf(footer));
    // A box that belongs to no page counts as being at the top.
    TBox* outside = NewBox(bcBox, nullptr);
    EXPECT_TRUE(outside->IsAtPageTop());
    ReleaseBox(outside);
}

TEST_F(BoxFixture, ViewRectanglesAreClippedToTheParentAndTableHandlesStayOnThePage) {
    // Set before the view rectangles are computed, because UpdateViewRects converts with these
    // resolutions.
    doc->PixelsPerInchX = doc->PixelsPerInchY = 96;  // 15 twips a pixel
    TTestPage t = AddPage(*doc, 9000);
    // Just the top left corner is given here. UpdateViewRects keeps it and works out the other two
    // edges.
    t.page->ViewBounds = TRect{10, 20, 10, 20};
    t.page->UpdateViewRects();
    // 12240 / 15 = 816 across. Down, 9000 twips of text and two margins of 1440 make 11880, and
    // 11880 / 15 = 792.
    EXPECT_EQ(t.page->ViewBounds, (TRect{10, 20, 10 + 816, 20 + 792}));
    EXPECT_EQ(t.columnSet->ViewBounds.top, 96);
    TBox* wide = AddChild(t.story, bfLines, TRect{0, 0, 30000, 300}, stMain);
    auto* table = static_cast<TTableBox*>(AddChild(t.story, bfTable | bfTableStart | bfTableEnd,
                                                   TRect{0, 0, 6000, 3000}, stMain, bcTable));
    table->CellBounds = TRect{0, 0, 6000, 3000};
    // The boxes were added without growing their parents, so the heights are set by hand.
    // Otherwise the clipping would cut the table down to nothing.
    t.story->Bounds.bottom = t.column->Bounds.bottom = 3000;
    t.columnSet->Bounds.bottom = t.columnSet->Bounds.top + 3000;
    t.page->UpdateViewRects();
    // A view rectangle is relative to its parent, so the clipped right edge equals the parent's
    // width and not its right edge.
    EXPECT_EQ(wide->ViewBounds.right, t.story->ViewBounds.right - t.story->ViewBounds.left);
    EXPECT_EQ(table->ViewCellBounds, (TRect{0, 0, 400, 200}));
    // The move handle would stick out above and left of the page's left edge; it is moved inward.
    const TPoint32 origin = table->PointToPage(TPoint32{0, 0});
    EXPECT_GE(table->MoveHandle.left + origin.x, 0);
    EXPECT_EQ(table->MoveHandle.Width(), kTableHandleSize);
    // The size handle is 8 pixels square and hangs on the lower right corner of the cells: 6000 /
    // 15 = 400 and 3000 / 15 = 200.
    EXPECT_EQ(table->SizeHandle, (TRect{400, 200, 408, 208}));
}

TEST_F(BoxFixture, AFooterIsLaidOutAgainAtTheBottomOfItsBox) {
    auto* anchor = new TField;
    doc->Fields.Add(anchor);
    anchor->Kind = fkHeaderFooter;
    const std::string h = std::to_string(anchor->Handle());
    TPar* footer = AddPar("[" + h + LinesOfText(2) + "]" + h + "{2}", stHeadersFooters);
    TTestPage t = AddPage(*doc, 9000);
    TBox* box = NewBox(bcBox, t.page);
    box->Flags = bfStory | bfFooter;
    box->Kind = stHeadersFooters;
    // The footer area is 1000 twips high, more than its two lines need, so the place of the
    // content in it can be told.
    box->Bounds = TRect{0, 10000, kPageWidth, 11000};
    box->MaxHeight = 1000;
    t.page->Add(box);
    t.page->FooterBox = box;
    t.page->FooterField = anchor;
    t.page->LayoutHeaderFooter(anchor);
    ASSERT_EQ(box->ChildCount(), 1);
    EXPECT_EQ(PlacedLines(*footer, *t.page), 2);
    // The child's bounds are relative to the footer box, so its bottom is the box's height of
    // 1000. Its top lies two line heights above that.
    EXPECT_EQ(box->Child(0)->Bounds.bottom, 1000);
    EXPECT_EQ(box->Child(0)->Bounds.top, 1000 - 2 * kLineHeight);
    // Laid out again: the same, not twice the lines.
    doc->EditedHeaderFooter = anchor;
    // Repeated with the footer as the one being edited. Layout replaces the earlier content, so
    // the child and line counts stay at 1 and 2.
    t.page->LayoutHeaderFooter(anchor);
    EXPECT_EQ(box->ChildCount(), 1);
    EXPECT_EQ(box->GetLineCount(kAnyStory), 2);
    doc->EditedHeaderFooter = nullptr;
}

// The anchor mark of a shape anchored at the left edge of a paragraph outside tables keeps 14 / 3 pixels from
// the page's left edge.
TEST(AnchorMark, AMarkAtTheLeftEdgeIsClampedToThePage) {
    auto doc = std::make_unique<TDoc>(true);
    doc->ViewMode = vmPageLayout;
    auto* shape = new TShape(doc.get());
    doc->AddShape(shape);
    shape->Props->LayoutKind = lkSquare;
    shape->Props->FloatRect = TRect{6000, 6000, 7000, 7000};  // below the text
    auto* anchor = new TField;
    doc->Fields.Add(anchor);
    anchor->Kind = fkObjectAnchor;
    LinkAnchorField(anchor, shape);
    const std::string h = std::to_string(anchor->Handle());
    TPar* par = doc->GetPar(0);
    doctest::Append(*par, "[" + h + "]" + h + "Anchored text{2}");
    TTestPage t = AddPage(*doc, 9000);
    TDocRangeRec range{};
    SetDocRange(0, 0, 0, par->GetCharCount(), range);
    // The first pass may stop early, because a newly placed shape can change how the text flows
    // around it. The range is set again before the second pass.
    t.story->LayoutRange(range);  // places the shape and asks for a restart
    // Keeps the shape just placed on the page. If it were dropped, the second pass would place it
    // again and ask for another restart.
    t.page->Flags |= bfKeepShapes;
    SetDocRange(0, 0, 0, par->GetCharCount(), range);
    const uint8_t again = t.story->LayoutRange(range);
    t.page->Flags &= ~static_cast<uint32_t>(bfKeepShapes);
    EXPECT_TRUE(again & frAll);
    ASSERT_TRUE(par->IsPlaced());
    ASSERT_EQ(t.page->Shapes.Count(), 1);
    t.page->ViewBounds = TRect{50, 60, 50, 60};
    t.page->UpdateViewRects();
    // The mark belongs to the anchor's paragraph. With the shape moved away, a mark computed from
    // the shape's rectangle would fail the checks below.
    shape->Rect = TRect{9000, 9000, 10000, 10000};  // far from the mark

    EXPECT_FALSE(t.page->CalcAnchorMarkRect());  // nothing selected
    doc->SelectedShapes.Add(shape);
    ASSERT_TRUE(t.page->CalcAnchorMarkRect());
    // The division is of integers: 14 / 3 gives 4, so the mark starts at 50 + 4 = 54 in the view.
    EXPECT_EQ(doc->View().AnchorMark.left, 50 + kAnchorMarkWidth / 3);
    EXPECT_EQ(doc->View().AnchorMark.right - doc->View().AnchorMark.left, kAnchorMarkWidth);
    EXPECT_EQ(doc->View().AnchorMark.bottom - doc->View().AnchorMark.top, kAnchorMarkHeight);
    EXPECT_GE(doc->View().AnchorMark.top, 60);

    doc->SelectedShapes.Clear();
    // This test has no fixture to clean up after it, so it releases the pages itself. The list is
    // cleared afterwards so that the document does not meet the released boxes.
    for (int i = 0; i < doc->View().Pages.Count(); ++i) ReleaseBox(static_cast<TBox*>(doc->View().Pages[i]));
    doc->View().Pages.Clear();
}

TEST_F(BoxFixture, CellBoxesTakeTheirRowsEdgesHeightAndAlignment) {
    TTableRow row;
    row.SetCellCount(2);
    // A cell starts at the right edge of the one before it, and the first starts at the row's left
    // offset. That gives 100..2000 and 2000..5000.
    row.LeftOffset = 100;
    row.Cells[0].RightX = 2000;
    row.Cells[1].RightX = 5000;
    row.Cells[1].VertAlign = 2;
    row.Height = -500;  // exactly 500
    TTestPage t = AddPage(*doc, 9000);
    TBox* table = AddChild(t.story, bfTable, TRect{0, 0, 9360, 0}, stMain, bcTable);
    auto* first = static_cast<TCellBox*>(AddChild(table, bfCell | bfStory, TRect{100, 0, 2000, 0}, stMain, bcCell));
    auto* second = static_cast<TCellBox*>(AddChild(table, bfCell | bfStory, TRect{2000, 0, 5000, 0}, stMain, bcCell));
    auto* rowEnd = static_cast<TCellBox*>(
        AddChild(table, bfCell | bfStory | bfRowEnd, TRect{5000, 0, 5000, 0}, stMain, bcCell));
    for (TCellBox* cell : {first, second, rowEnd}) cell->Row = &row;
    first->CellIndex = 0;
    second->CellIndex = 1;
    second->Cell = &row.Cells[1];
    // The row end box stands for no cell. Index -1 makes GetCellXRange return kCellXNone for both
    // edges.
    rowEnd->CellIndex = -1;
    struct Case {
        TCellBox* cell;
        int32_t left, right;
    } cases[] = {{first, 100, 2000}, {second, 2000, 5000}, {rowEnd, kCellXNone, kCellXNone}};
    for (const Case& c : cases) {
        int32_t left = 0, right = 0;
        c.cell->GetCellXRange(left, right);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(right, c.right);
    }

    // An exact row height: the empty cell takes it at once and grows no further.
    TBox* lines = AddChild(second, bfLines, TRect{0, 0, 3000, 0}, stMain);
    int32_t granted = 0;
    // 240 is asked for, but the cell goes straight to the row's exact 500 and the table follows.
    EXPECT_TRUE(second->GrowChild(lines, 240, granted, false));
    EXPECT_EQ(second->Height(), 500);
    EXPECT_EQ(table->Height(), 500);
    // The lines grow to 240 + 100 = 340 inside the cell, which has room for them and keeps its
    // height.
    EXPECT_TRUE(second->GrowChild(lines, 100, granted, false));
    EXPECT_EQ(second->Height(), 500);

    // Bottom alignment: the content ends at the cell's bottom.
    TPar* par = LinesPar(1);
    lines->AddLine(par->GetLine(0));
    second->AlignContent();
    EXPECT_EQ(lines->Bounds.bottom, 500);
    // The content is 340 high in a cell of 500, so bottom alignment moves it down by 160.
    EXPECT_EQ(lines->Bounds.top, 500 - 340);
    first->AlignContent();  // empty: nothing moves
    EXPECT_EQ(first->Bounds.top, 0);

    // Selected when the selection reaches the end of the cell's range.
    second->CellRange = TDocRangeRec{};
    SetDocRange(par->Index, 0, par->Index, 3, second->CellRange);
    EXPECT_FALSE(lines->IsCellSelected());
    // The selection starts after the cell's first character but reaches its end at 3, and that is
    // what counts. From 0 to 1 it covers the start and stops short, so the cell is not selected.
    doc->Selection->SetSingleRange(par->Index, 1, par->Index, 3);
    EXPECT_TRUE(lines->IsCellSelected());
    doc->Selection->SetSingleRange(par->Index, 0, par->Index, 1);
    EXPECT_FALSE(lines->IsCellSelected());
    EXPECT_EQ(lines->GetCellBox(), second);
    EXPECT_EQ(lines->GetTableBox(), table);
    // The cell is a story too, but the flow box of the lines in it is still the column that holds
    // the table.
    EXPECT_EQ(lines->GetFlowBox(), t.column);
}
