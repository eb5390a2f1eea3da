// A change run as one recorded step: what is committed, what is taken back, and where the caret ends.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "UndoTestSupport.h"
#include "document/DocPos.h"
#include "editing/OperationNames.h"
#include "editing/undo/ContentRecord.h"
#include "editing/undo/RecordedChange.h"
#include "editing/undo/UndoFlags.h"
#include "editing/undo/UndoHistory.h"

using undotest::TProbeRecord;

namespace {

// Checks what RunRecordedChange leaves behind for the different ways its body can end, and how
// linking and caret keeping alter the finished step. The tests start from two short paragraphs,
// edit them through Insert inside a body, and then read the text, the history and the caret.
// Insert executes its record at once, so it belongs inside a running body, where an operation is
// open to receive it.
class RecordedChangeTest : public undotest::UndoFixture {
protected:
    void SetUp() override {
        UndoFixture::SetUp();
        Add("abc{2}");
        Add("def{2}");
    }
    // Inserts the text through a record of the open operation, as every edit does.
    void Insert(int32_t par, int32_t chr, const std::string& text) {
        auto* record = new TInsDelOperation(doc.get());
        record->StartPar = par;
        record->StartChar = chr;
        record->Content.AppendString(text);
        record->Execute();
    }
    TUndoHistory& History() { return doc->UndoHistory(); }
};

// givesUp returns false after inserting, whereas recordsNothing returns true without inserting, so
// the two tell apart a refused change from an empty one.
enum class TBodyEnd { keeps, recordsNothing, givesUp, throws, throwsAndTakeBackFails };

struct TEndCase {
    const char* name;
    TBodyEnd end;
    // The expected return value; it is false for the throwing rows because the call never returns
    // and the variable keeps its initial value.
    bool committed;
    const char* text;   // the first paragraph afterwards
    int historyCount;   // the steps kept: a failed take-back drops the history it can no longer match
};

// One step that was there before shows what a failed take-back costs.
TEST_F(RecordedChangeTest, TheStepIsCommittedOnlyWhenTheBodyKeepsWhatItRecorded) {
    // Counts include the earlier step: 1 + 1 = 2 when the change is kept, 1 when it is taken back,
    // and 0 when taking back fails, with the X still in the text.
    const TEndCase cases[] = {
        {"keeps", TBodyEnd::keeps, true, "Xabc{2}", 2},
        {"records nothing", TBodyEnd::recordsNothing, false, "abc{2}", 1},
        {"gives up", TBodyEnd::givesUp, false, "abc{2}", 1},
        {"throws", TBodyEnd::throws, false, "abc{2}", 1},
        {"throws and the take-back fails", TBodyEnd::throwsAndTakeBackFails, false, "Xabc{2}", 0},
    };
    for (const TEndCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's SetUp runs once per test, not per row, so the loop calls SetUp and
        // TearDown itself; the counts in the table rely on each row starting with no steps.
        SetUp();
        // This body returns nothing and still counts as kept. It edits paragraph 1 while the
        // tested change edits paragraph 0, so the two steps can be told apart in the text.
        RunRecordedChange(*doc, {.nameIndex = 1}, [&] { Insert(1, 0, "first "); });
        ASSERT_EQ(1, History().Count());
        bool committed = false;
        bool passedOn = false;
        try {
            committed = RunRecordedChange(*doc, {.nameIndex = onFormatParagraph}, [&]() -> bool {
                if (c.end == TBodyEnd::recordsNothing) return true;
                Insert(0, 0, "X");
                // The probe is recorded after the insertion, in the same operation, and refuses to
                // be undone, so the take-back meets a failure with the X already in place.
                if (c.end == TBodyEnd::throwsAndTakeBackFails) {
                    auto* failing = new TProbeRecord(doc.get());
                    failing->failUndo = true;
                    failing->Execute();
                }
                if (c.end == TBodyEnd::throws || c.end == TBodyEnd::throwsAndTakeBackFails)
                    throw std::runtime_error("inside");
                return c.end == TBodyEnd::keeps;
            });
        } catch (const std::runtime_error&) {
            // The exception has to reach the caller even after a successful take-back, so passedOn
            // must be true for both throwing rows.
            passedOn = true;
        }
        EXPECT_EQ(c.end == TBodyEnd::throws || c.end == TBodyEnd::throwsAndTakeBackFails, passedOn);
        EXPECT_EQ(c.committed, committed);
        EXPECT_EQ(c.text, Text(0));
        EXPECT_EQ(c.historyCount, History().Count());
        // Holds for every row: however the body ends, no operation may stay open, or later edits
        // would land in it.
        EXPECT_EQ(0, History().OpenCount());
        if (c.committed) {
            EXPECT_EQ(onFormatParagraph, History().Newest()->NameIndex);
            doc->Undo(false);
            EXPECT_EQ("abc{2}", Text(0));
            EXPECT_EQ("first def{2}", Text(1)) << "only the step itself is undone";
        }
        TearDown();
    }
}

TEST_F(RecordedChangeTest, ALinkedStepIsUndoneWithTheOneBefore) {
    RunRecordedChange(*doc, {.nameIndex = 1}, [&] { Insert(1, 0, "first "); });
    // The same two edits as in the table test, but linked: one Undo(false) now restores both
    // paragraphs, where an unlinked step leaves "first " standing.
    ASSERT_TRUE(RunRecordedChange(*doc, {.nameIndex = 1, .linked = true}, [&] { Insert(0, 0, "X"); }));
    EXPECT_NE(0, History().Newest()->Flags & ofLinked);
    doc->Undo(false);
    EXPECT_EQ("abc{2}", Text(0));
    EXPECT_EQ("def{2}", Text(1));
}

// A kept caret stays where it was although the edit's post actions would move it; the step remembers it there.
TEST_F(RecordedChangeTest, AKeptCaretAndSelectionEndWhereTheyWere) {
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept" : "moved");
        SetUp();
        // The caret and selection start in paragraph 1, while the edit and its post actions
        // concern paragraph 0. The insertion therefore shifts nothing in paragraph 1, and the
        // paragraph index alone shows which position won.
        SetDocPos(1, 2, doc->CaretPos);
        doc->Selection->SetSingleRange(1, 1, 1, 2);
        ASSERT_TRUE(RunRecordedChange(*doc, {.nameIndex = 1, .keepCaret = keep}, [&] {
            Insert(0, 0, "XY");
            TPostActions& post = doc->GetPostActions();
            SetDocPos(0, 2, post.CaretPos);
            // Start and end coincide, so this selection is empty; HasSelection is then true only
            // if the earlier one, from 1 to 2, was kept.
            post.Selection->SetSingleRange(0, 2, 0, 2);
        }));
        EXPECT_EQ(keep ? 1 : 0, doc->CaretPos.ParIndex);
        // Both outcomes share character 2: the old caret stood there, and the post action puts it
        // after the two inserted characters.
        EXPECT_EQ(2, doc->CaretPos.CharIndex);
        EXPECT_EQ(keep, doc->HasSelection());
        EXPECT_EQ(keep ? 1 : 0, History().Newest()->CaretAfter.ParIndex) << "redo puts the caret back there";
        TearDown();
    }
}

}  // namespace
