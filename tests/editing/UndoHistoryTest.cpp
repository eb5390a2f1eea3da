// The undo history on its own: the index and the markers through commits, undo and redo, clearing, discarding and
// dropping; its invariant after every step of a random run, and the check itself; the operation scope.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <stdexcept>

#include "UndoTestSupport.h"
#include "editing/undo/OperationScope.h"
#include "editing/undo/UndoFlags.h"
#include "editing/undo/UndoHistory.h"

using undotest::TProbeRecord;

// Writes the history's fields directly and leaves the others as they are, so a test can put it
// into a broken state. The caller has to put valid values back afterwards.
template <>
struct TInvariantProbe<TUndoHistory> {
    static void SetIndex(TUndoHistory& h, int32_t index) { h.index_ = index; }
    static void SetMarker(TUndoHistory& h, TUndoMarker marker, int32_t at) { h.markers_[marker] = at; }
    static void SetCurrent(TUndoHistory& h, TOperation* op) { h.current_ = op; }
};

namespace {

class UndoHistoryTest : public undotest::UndoListFixture {
protected:
    // Looked up through doc on every call, so a test that runs SetUp again within a loop doesn't
    // hold on to the history of an earlier document.
    TUndoHistory& History() { return doc->UndoHistory(); }
};

TEST_F(UndoHistoryTest, ANewDocumentsHistoryIsEmptyAndCountsAsSaved) {
    // The history is reached through a const document here; the last check compares its address
    // with the one reached through the non-const document.
    const TDoc& fresh = *doc;
    const TUndoHistory& history = fresh.UndoHistory();
    EXPECT_EQ(0, history.Count());
    EXPECT_EQ(-1, history.Index());
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(nullptr, history.Newest());
    EXPECT_EQ(nullptr, history.Next());
    // The saved marker starts at -1, equal to the index of an empty list, while the other two
    // markers start undefined.
    EXPECT_TRUE(history.AtMarker(umSaved));
    EXPECT_EQ(kUndefined, history.Marker(umSafeCopy));
    EXPECT_EQ(kUndefined, history.Marker(umBackup));
    EXPECT_EQ(kNoNameOverride, history.NameOverride());
    EXPECT_EQ(nullptr, history.BrokenInvariant());
    EXPECT_EQ(&history, &doc->UndoHistory()) << "made once";
}

// Each step, then the index, the count and the three markers it leaves.
TEST_F(UndoHistoryTest, IndexAndMarkersThroughEveryKindOfStep) {
    // The steps run on one document and each starts from what the step before left, so a row can't
    // be moved, added or removed without working out the numbers of the rows after it.
    struct TStep {
        const char* what;
        std::function<void()> run;
        int32_t index, count, saved, safeCopy, backup;
    };
    // Not the same as -1, which is a real position: the state before the first operation.
    constexpr int32_t U = kUndefined;
    const TStep steps[] = {
        {"three commands: the start stays saved",
         [&] {
             // The index goes from -1 to 2. The saved marker stays at -1, the state that undoing
             // all three would reach.
             for (int i = 0; i < 3; ++i) Command();
         },
         2, 3, -1, U, U},
        {"saved, safe copy and backup here",
         [&] {
             // SetMarker takes the current index, here 2. The undo in the next row leaves the
             // markers there; the command after it replaces operation 2, so index and count read 2
             // and 3 again, but position 2 now stands for a different state and the markers on it
             // go.
             for (TUndoMarker m : {umSaved, umSafeCopy, umBackup}) History().SetMarker(m);
         },
         2, 3, 2, 2, 2},
        {"undo", [&] { doc->Undo(true); }, 1, 3, 2, 2, 2},
        {"a command drops the redo step and the markers on it", [&] { Command(); }, 2, 3, U, U, U},
        {"saved", [&] { History().SetMarker(umSaved); }, 2, 3, 2, U, U},
        {"two undone",
         [&] {
             // This leaves the index at 0 and the marker at 2. ClearUndo in the next row removes
             // the one operation up to the index, so the count falls from 3 to 2 and the marker
             // from 2 to 1. After the redo, discarding takes out operation 1 together with that
             // marker.
             doc->Undo(true);
             doc->Undo(true);
         },
         0, 3, 2, U, U},
        {"cleared: the redo steps stay, the marker moves with them", [&] { doc->ClearUndo(); }, -1, 2, 1, U, U},
        {"redo", [&] { doc->Redo(); }, 0, 2, 1, U, U},
        {"redo discarded", [&] { doc->DiscardRedo(); }, 0, 1, U, U, U},
        {"safe copy", [&] { History().SetMarker(umSafeCopy); }, 0, 1, U, 0, U},
        {"undo all", [&] { doc->UndoAll(); }, -1, 1, U, 0, U},
        {"redo all", [&] { doc->RedoAll(); }, 0, 1, U, 0, U},
        {"safe copy forgotten", [&] { History().ForgetMarker(umSafeCopy); }, 0, 1, U, U, U},
        {"backup", [&] { History().SetMarker(umBackup); }, 0, 1, U, U, 0},
        {"dropped", [&] { History().DropAfterFailure(); }, -1, 0, U, U, U},
        {"undo of nothing", [&] { doc->Undo(true); }, -1, 0, U, U, U},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.what);
        step.run();
        EXPECT_EQ(step.index, History().Index());
        EXPECT_EQ(step.count, History().Count());
        EXPECT_EQ(step.saved, History().Marker(umSaved));
        EXPECT_EQ(step.safeCopy, History().Marker(umSafeCopy));
        EXPECT_EQ(step.backup, History().Marker(umBackup));
        EXPECT_EQ(nullptr, History().BrokenInvariant());
    }
    // Read after one more undo with an empty list, which must not reset either of them.
    EXPECT_TRUE(doc->Modified) << "a dropped history leaves the document changed";
    EXPECT_TRUE(doc->GetStateFlag(ufNoSafeCopy));
}

TEST_F(UndoHistoryTest, NewestAndNextAreTheOperationsUndoAndRedoApply) {
    TOperation* first = Perform({new TProbeRecord(doc.get())});
    TOperation* second = Perform({new TProbeRecord(doc.get())});
    EXPECT_EQ(second, History().Newest());
    EXPECT_EQ(nullptr, History().Next());
    EXPECT_EQ(second, History().Last());
    // The index is now 0: Newest follows it down to the first operation and Next becomes the
    // second, while Last stays at the end of the list wherever the index is.
    doc->Undo(true);
    EXPECT_EQ(first, History().Newest());
    EXPECT_EQ(second, History().Next());
    EXPECT_EQ(second, History().Last());
    // With two operations the valid positions are 0 and 1. -1 is a valid index but holds no
    // operation, so it answers null like the positions past the end.
    for (int32_t outside : {-2, -1, 2, 3}) EXPECT_EQ(nullptr, History().At(outside)) << outside;
}

// Random steps of every kind, typed steps that merge and failures that are taken back or drop the list among
// them; the invariant holds after each.
TEST_F(UndoHistoryTest, TheInvariantHoldsThroughRandomSteps) {
    // Counted so that the test fails if the random choices stop reaching these two paths, which
    // would otherwise pass unnoticed.
    int drops = 0, merges = 0;
    // The seeds are fixed and mt19937 gives the same sequence on every platform, so a failure can
    // be repeated from the seed in the trace and the step number in the message.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        SetUp();
        std::mt19937 rng(seed);
        int32_t column = 0;
        for (int step = 0; step < 80; ++step) {
            const int32_t before = History().Index();
            switch (rng() % 10) {
            case 0:
            case 1: {  // a typed character next to the last: undone together with it
                // The column grows by one per typed step, so consecutive typed steps are
                // neighbours and can merge.
                SetDocPos(0, ++column, doc->CaretPos);
                Perform({new TProbeRecord(doc.get())}, rng() % 4 ? ofTypedChar : ofTypedSpace, ogTyping);
                break;
            }
            case 2:
                Command();
                break;
            case 3:
                doc->Undo(true);
                // One Undo call that lowers the index by more than one has undone several
                // operations as a group.
                if (before - History().Index() > 1) ++merges;
                break;
            case 4:
                doc->Redo();
                break;
            case 5:
                rng() % 2 ? doc->UndoAll() : doc->RedoAll();
                break;
            case 6:
                rng() % 2 ? doc->ClearUndo() : doc->DiscardRedo();
                break;
            case 7:
                History().SetMarker(static_cast<TUndoMarker>(rng() % kUndoMarkerCount));
                break;
            case 8: {  // a failing undo taken back: nothing moves
                auto* failing = new TProbeRecord(doc.get());
                // Records are undone from last to first. With the failing one in front, the second
                // record is already undone when the failure comes, so there is something to take
                // back.
                Perform({failing, new TProbeRecord(doc.get())});
                failing->failUndo = true;
                const int32_t index = History().Index();
                EXPECT_THROW(doc->Undo(true), std::runtime_error);
                EXPECT_EQ(index, History().Index());
                // The operation stays in the list, so a later random undo would throw outside an
                // EXPECT_THROW if the flag stayed set.
                failing->failUndo = false;
                break;
            }
            // Undo starts with the last record and fails at the first; redoing the last one to
            // take that back fails as well. The flags need no reset, since the operation goes with
            // the list.
            default: {  // a failing undo whose take-back fails too: the list goes
                auto* first = new TProbeRecord(doc.get());
                auto* second = new TProbeRecord(doc.get());
                Perform({first, new TProbeRecord(doc.get()), second});
                first->failUndo = true;
                second->failRedo = true;
                EXPECT_THROW(doc->Undo(true), std::runtime_error);
                EXPECT_EQ(0, History().Count());
                ++drops;
                break;
            }
            }
            // An assertion rather than an expectation: steps run on a history that is already
            // broken would tell nothing more.
            ASSERT_EQ(nullptr, History().BrokenInvariant()) << "step " << step;
        }
    }
    EXPECT_GT(drops, 0);
    EXPECT_GT(merges, 0) << "typed steps were undone together";
}

TEST_F(UndoHistoryTest, TheCheckReportsEachBrokenInvariant) {
    // Two commands give index 1 and count 2, so -1 to 1 are the valid positions and the cases
    // below use the nearest values outside, -2 and 2.
    Command();
    Command();
    using Probe = TInvariantProbe<TUndoHistory>;
    struct TCase {
        const char* what;
        // A plain function pointer, so the lambdas can't capture and work on the history passed to
        // them.
        void (*breakIt)(TUndoHistory& h);
        const char* expected;
    };
    const TCase cases[] = {
        {"index past the list", [](TUndoHistory& h) { Probe::SetIndex(h, 2); }, "TUndoHistory: -1 <= index < count"},
        {"index below -1", [](TUndoHistory& h) { Probe::SetIndex(h, -2); }, "TUndoHistory: -1 <= index < count"},
        {"marker past the list", [](TUndoHistory& h) { Probe::SetMarker(h, umBackup, 2); },
         "TUndoHistory: each marker undefined or -1 <= marker < count"},
        {"current operation not open",
         [](TUndoHistory& h) { Probe::SetCurrent(h, h.At(0)); },
         "TUndoHistory: the current operation is the innermost open one"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        c.breakIt(History());
        EXPECT_STREQ(c.expected, History().BrokenInvariant());
        // Restores the state the two commands left. The final check shows that the next case
        // starts from a valid history, so its message can't come from the case before.
        Probe::SetIndex(History(), 1);
        Probe::SetMarker(History(), umBackup, kUndefined);
        Probe::SetCurrent(History(), nullptr);
        EXPECT_EQ(nullptr, History().BrokenInvariant());
    }
}

// The scope closes what it opened on every way out and leaves the operation around it current again.
TEST_F(UndoHistoryTest, AnOperationScopeClosesOnEveryWayOut) {
    // Never committed, so it stays the test's own; it is declared outside the block because it has
    // to outlive the scope that opens it.
    TOperation outer(doc.get(), 0);
    {
        TOperationScope open(*doc, &outer);
        EXPECT_EQ(&outer, History().CurrentOperation());
        try {
            // A null operation opens a level that records nothing. It hides the outer operation,
            // which is still open beneath it, and has post actions of its own at index 1.
            TOperationScope unrecorded(*doc, nullptr);
            EXPECT_TRUE(History().InUnrecordedLevel());
            EXPECT_EQ(nullptr, History().CurrentOperation());
            EXPECT_EQ(doc->PostActions[1], &doc->GetPostActions());
            // Leaves the block by an exception, so the scope's destructor is all that can close
            // the level.
            throw std::runtime_error("inside");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(1, History().OpenCount());
        EXPECT_EQ(&outer, History().CurrentOperation());
        EXPECT_EQ(doc->PostActions[0], &doc->GetPostActions());
        (new TProbeRecord(doc.get()))->Execute();
        EXPECT_EQ(1, outer.Count()) << "recorded into the operation the scope opened";
    }
    EXPECT_EQ(0, History().OpenCount());
    EXPECT_EQ(nullptr, History().CurrentOperation());
    EXPECT_EQ(nullptr, History().BrokenInvariant());
}

}  // namespace
