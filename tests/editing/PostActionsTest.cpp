// End-of-command processing: pagination from the first dirty page, caret and selection from the post actions,
// one repaint (of the range when nothing else moved), and the paging for selected shapes that must end.
#include <gtest/gtest.h>

#include <string>

#include "UndoTestSupport.h"
#include "document/services/DocViewServices.h"
#include "document/services/ModelLayoutServices.h"
#include "document/shapes/Shape.h"
#include "editing/DispatchFlags.h"
#include "editing/DispatchServices.h"
#include "editing/EditOperationCodes.h"
#include "editing/EditRoutines.h"
#include "editing/OperationArgs.h"
#include "editing/undo/ContentRecord.h"
#include "foundation/Seam.h"
#include "layout/view/DocView.h"

namespace {

struct TPaintLog {
    int paints = 0;
    bool partial = false;
};
// Global because the paint lambda captures nothing and has no other way to report to the tests.
TPaintLog gPaints;

// What the test command writes into the post actions after inserting "x" at the document start.
struct TPostPlan {
    // When false, the command writes its post actions without executing any insert record.
    bool records = true;
    TDocPosRec caret{};
    TDocRangeRec selection{};
    TDocRangeRec repaint{};
};
// The registered routine gets just the document and empty arguments from Run, so each test passes
// its wishes through this global.
TPostPlan gPost;

// Stands in for a real editing command: it optionally makes one recorded change, then fills in the
// post actions and leaves acting on them to the code that runs after the routine.
intptr_t CommandWithPostActions(TDoc& doc, const TOperationArgs&) {
    if (gPost.records) {
        auto* record = new TInsDelOperation(&doc);
        record->Content.AppendString("x");
        record->Execute();
    }
    TPostActions& post = doc.GetPostActions();
    // Page 0 asks for pagination from the start. Tests read the field back: kNoDirtyPage shows the
    // request was consumed, 0 that it is still pending.
    post.FirstDirtyPage = 0;
    post.CaretPos = gPost.caret;
    const TDocRangeRec& s = gPost.selection;
    // Just the paragraph and character indices are handed over; the other two members of each
    // position in the plan are not used here.
    post.Selection->SetSingleRange(s.StartPos.ParIndex, s.StartPos.CharIndex, s.EndPos.ParIndex, s.EndPos.CharIndex);
    post.RepaintRange = gPost.repaint;
    return 0;
}

// Borrows the eoFormatBrush operation for the test command and replaces the paint service with a
// counter, so Run goes through the document's normal ExecuteOperation path.
class PostActionsTest : public undotest::UndoFixture {
protected:
    void SetUp() override {
        UndoFixture::SetUp();
        // Six equal paragraphs let the tests use positions in paragraphs 1 to 3, which the "x"
        // inserted into paragraph 0 does not shift.
        for (int i = 0; i < 6; ++i) Add("one two three{2}");
        doc->SetStateFlag(dsfKeepsNoUndo, false);
        gPaints = TPaintLog{};
        gPost = TPostPlan{};
        TModelLayoutServices layout = Answers<TModelLayoutServices>();
        layout.paint = [](TDoc&, const TCompoundFragment* ranges) {
            ++gPaints.paints;
            gPaints.partial = ranges != nullptr;
        };
        // The layout services and the routine table outlive a test, so the previous entries are
        // kept for TearDown to put back.
        oldLayout_ = Install<TModelLayoutServices>(layout);
        oldRoutine_ = RegisterEditRoutine(eoFormatBrush, CommandWithPostActions);
    }
    void TearDown() override {
        RegisterEditRoutine(eoFormatBrush, oldRoutine_);
        Install<TModelLayoutServices>(oldLayout_);
        UndoFixture::TearDown();
    }
    void Run() { doc->ExecuteOperation(eoFormatBrush, TOperationArgs{}); }

private:
    TModelLayoutServices oldLayout_;
    TEditRoutine oldRoutine_ = nullptr;
};

// The cases share one document, so each run adds another "x" to paragraph 0. A partial paint is
// expected only in the second case: the first has an empty repaint range, and in the third the
// selection moves from 2:3 to characters 0 to 3 of paragraph 1, which overrides the range 1:0 to
// 1:4.
TEST_F(PostActionsTest, ACommittedCommandPaginatesPlacesCaretAndSelectionAndRepaintsOnce) {
    struct Case {
        const char* name;
        TDocRangeRec selection;
        TDocRangeRec repaint;
        bool partial;
    };
    const Case cases[] = {
        {"caret only, nothing to repaint", {{2, 3, 0, 0}, {2, 3, 0, 0}}, {}, false},
        {"range to repaint, selection unchanged", {{2, 3, 0, 0}, {2, 3, 0, 0}}, {{1, 0, 0, 0}, {1, 4, 0, 0}}, true},
        {"selection changes: the whole window", {{1, 0, 0, 0}, {1, 3, 0, 0}}, {{1, 0, 0, 0}, {1, 4, 0, 0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the same collapsed selection, or the third case's selection would
        // not count as a change.
        doc->Selection->SetSingleRange(2, 3, 2, 3);
        doc->SetStateFlag(dsfKeepCaretOnSelection, true);  // the caret stays where the command put it
        gPaints = TPaintLog{};
        gPost.caret = TDocPosRec{2, 3, 0, 0};
        gPost.selection = c.selection;
        gPost.repaint = c.repaint;
        Run();
        EXPECT_GT(doc->GetPageCount(), 0);
        EXPECT_EQ(kNoDirtyPage, doc->GetPostActions().FirstDirtyPage);
        EXPECT_EQ(2, doc->CaretPos.ParIndex);
        EXPECT_EQ(3, doc->CaretPos.CharIndex);
        const TDocRangeRec& sel = *doc->Selection->GetRange(0);
        EXPECT_TRUE(DocRangesEqual(c.selection, sel));
        EXPECT_EQ(1, gPaints.paints);
        EXPECT_EQ(c.partial, gPaints.partial);
        EXPECT_FALSE(doc->GetStateFlag(dsfProcessing));
        EXPECT_TRUE(doc->GetStateFlag(dsfCommandEnded));
    }
}

// The plan asks for a caret at 3:1, yet the caret stays in paragraph 0, nothing is painted and the
// dirty page keeps the 0 the command wrote.
TEST_F(PostActionsTest, ACommandThatRecordsNothingLeavesItsPostActionsPending) {
    gPost.records = false;
    gPost.caret = TDocPosRec{3, 1, 0, 0};
    Run();
    EXPECT_EQ(0, gPaints.paints);
    EXPECT_EQ(0, doc->GetPostActions().FirstDirtyPage);
    EXPECT_EQ(0, doc->CaretPos.ParIndex);
}

TEST_F(PostActionsTest, UndoEndsAsACommandDoes) {
    gPost.caret = TDocPosRec{1, 1, 0, 0};
    Run();
    // Drops the paint made by the command itself, so the one counted below belongs to the undo.
    gPaints = TPaintLog{};
    doc->Undo(true);
    EXPECT_EQ("one two three{2}", Text(0));
    EXPECT_EQ(1, gPaints.paints);
}

// A selected shape that is never placed: paging stops at the document's end, after a bounded number of rounds.
TEST_F(PostActionsTest, PagingForAShapeThatIsNeverPlacedEnds) {
    // Static so that the captureless hook can reach it; the assignment below resets it if the test
    // runs again in the same process.
    static int asked = 0;
    asked = 0;
    TDispatchServices hooks = Answers<TDispatchServices>();
    hooks.shapePlaced = [](TDoc&, TShape*) {
        ++asked;
        return false;
    };
    TSeamScope<TDispatchServices> scope(hooks);
    TShape shape(doc.get());
    doc->SelectedShapes.Add(&shape);
    doc->SetStateFlag(sfKeepSelectedShapes, true);  // the command selected the shape
    doc->Selection->SetSingleRange(0, 0, 0, 0);
    gPost.caret = TDocPosRec{0, 0, 0, 0};
    Run();
    // The shape lives on the stack, so the document's list must let go of it before the test
    // returns.
    doc->SelectedShapes.Clear();
    // The lower bound proves that paging did consult the hook; without it the upper bound would
    // also hold if the shape were ignored.
    EXPECT_GE(asked, 1);
    EXPECT_LE(asked, 64);
    EXPECT_EQ(1, gPaints.paints);
}

TEST_F(PostActionsTest, ACaretAskedForInAHeaderWhileNothingIsEditedThereGoesToTheBodyOfItsPage) {
    Add("header text{2}", stHeadersFooters);
    const int32_t headerPar = doc->GetParCount() - 1;
    gPost.caret = TDocPosRec{headerPar, 2, 0, 0};
    gPost.selection = TDocRangeRec{{headerPar, 0, 0, 0}, {headerPar, 4, 0, 0}};
    // Starts the caret away from the expected 0:0, so the final checks cannot pass just because it
    // never moved. The requested four-character header selection must also be gone afterwards.
    SetDocPos(3, 1, doc->CaretPos);
    Run();
    EXPECT_EQ(stMain, doc->GetStoryOfPar(doc->CaretPos.ParIndex));
    EXPECT_EQ(0, doc->CaretPos.ParIndex);
    EXPECT_EQ(0, doc->CaretPos.CharIndex);
    EXPECT_FALSE(doc->HasSelection());
}

}  // namespace
