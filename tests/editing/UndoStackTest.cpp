// The undo list: merging of typing and key-deletion steps, the saved-position markers, ClearUndo, progress,
// unrecorded levels, and a failing record that must not leave the document half undone.
#include <gtest/gtest.h>

#include <stdexcept>

#include "UndoTestSupport.h"
#include "document/paragraphs/ContentStream.h"
#include "editing/undo/ContentRecord.h"
#include "editing/undo/DocRecords.h"
#include "editing/undo/UndoHistory.h"
#include "editing/undo/UndoServices.h"
#include "foundation/settings/Options.h"
#include "foundation/interaction/Progress.h"
#include "foundation/Seam.h"

using undotest::Snapshot;
using undotest::TProbeRecord;

namespace {

// The helpers build records without executing them; Perform executes them as one operation and
// commits it. A record that is built has to be handed to Perform, which takes it over.
class UndoStackTest : public undotest::UndoListFixture {
protected:
    // Direction is left at its default, which inserts; DeleteText has to set it.
    TInsDelOperation* InsertText(int32_t par, int32_t chr, const std::string& text) {
        auto* record = new TInsDelOperation(doc.get());
        record->StartPar = par;
        record->StartChar = chr;
        record->Content.AppendString(text);
        return record;
    }
    // The range excludes its end: from 2 to 3 removes the one character at index 2.
    TInsDelOperation* DeleteText(int32_t par, int32_t from, int32_t to) {
        auto* record = new TInsDelOperation(doc.get());
        record->Direction = idRemove;
        record->StartPar = record->EndPar = par;
        record->StartChar = from;
        record->EndChar = to;
        return record;
    }
    // One typing step per character, as the window's character handler commits them.
    void Type(const std::string& text, int32_t at = 0) {
        // Each character becomes an operation of its own, so "one two" gives seven; whether they
        // are undone together is decided at undo. The caret is put behind the character before the
        // step is performed, since the distance between steps matters for merging.
        for (size_t i = 0; i < text.size(); ++i) {
            const int32_t c = at + static_cast<int32_t>(i);
            SetDocPos(0, c + 1, doc->CaretPos);
            Perform({InsertText(0, c, text.substr(i, 1))}, text[i] == ' ' ? ofTypedSpace : ofTypedChar, ogTyping);
        }
    }
    // Carries the same ofTypedChar flag as typing, so the group ogKeyDeletion is what keeps the
    // two kinds of step apart. Backspace(3) removes the character at 2 and leaves the caret there.
    void Backspace(int32_t at) {
        SetDocPos(0, at - 1, doc->CaretPos);
        Perform({DeleteText(0, at - 1, at)}, ofTypedChar, ogKeyDeletion);
    }
    // The saved marker at a position of the list (kUndefined: none), as a save there left it; the index comes back.
    void MarkSavedAt(int32_t at) {
        // SetMarker takes the current index, so the list is walked to the position and back, which
        // keeps the redo steps. The position must lie within the list, or the loops would not end;
        // with merged steps one call can move past it, so the tests use this after single
        // commands.
        TUndoHistory& history = doc->UndoHistory();
        if (at == kUndefined) {
            history.ForgetMarker(umSaved);
            return;
        }
        const int32_t index = history.Index();
        while (history.Index() > at) doc->Undo(true);
        while (history.Index() < at) doc->Redo();
        history.SetMarker(umSaved);
        while (history.Index() > index) doc->Undo(true);
        while (history.Index() < index) doc->Redo();
    }
};

// The space belongs to the word after it when undoing and to the word before it when redoing. Of
// the seven operations the index goes from 6 to 2 to -1, then back over 3 to 6.
TEST_F(UndoStackTest, TypedWordsUndoWithTheSpaceBeforeAndRedoWithTheSpaceAfter) {
    Type("one two");
    ASSERT_EQ("one two{2}", Text(0));
    doc->Undo(true);
    EXPECT_EQ("one{2}", Text(0));
    doc->Undo(true);
    EXPECT_EQ("{2}", Text(0));
    doc->Redo();
    EXPECT_EQ("one {2}", Text(0));
    doc->Redo();
    EXPECT_EQ("one two{2}", Text(0));
}

TEST_F(UndoStackTest, ATrailingSpaceIsUndoneWithTheWordBeforeIt) {
    // No word follows the space, so it forms no step of its own: one undo takes all three
    // operations.
    Type("ab ");
    doc->Undo(true);
    EXPECT_EQ("{2}", Text(0));
}

TEST_F(UndoStackTest, WithoutGroupUndoEveryCharacterIsUndoneAlone) {
    // The operations carry the same flags and group as before, but one undo now moves the index by
    // one, from 1 to 0.
    Options().groupUndo = false;
    Type("ab");
    doc->Undo(true);
    EXPECT_EQ("a{2}", Text(0));
}

TEST_F(UndoStackTest, TypingAndKeyDeletionDoNotMerge) {
    // Five operations in all: the first undo moves the index from 4 to 2, the second from 2 to -1.
    Type("abc");
    Backspace(3);
    Backspace(2);
    ASSERT_EQ("a{2}", Text(0));
    doc->Undo(true);
    EXPECT_EQ("abc{2}", Text(0));  // both deletions together, not the typing
    doc->Undo(true);
    EXPECT_EQ("{2}", Text(0));
}

TEST_F(UndoStackTest, ACaretMoveSeparatesTypingSteps) {
    // Flag and group are the same for both strings, so the position alone separates them: "abcd"
    // ends with the caret at 4, the "x" leaves it at 1.
    Type("abcd");
    Type("xy", 0);  // typed at the paragraph start, far from the last step
    doc->Undo(true);
    EXPECT_EQ("abcd{2}", Text(0));
    doc->Undo(true);
    EXPECT_EQ("{2}", Text(0));
}

TEST_F(UndoStackTest, LinkedOperationsUndoAndRedoTogether) {
    Type("a");
    // The flag on the second operation ties it to the one before it, in both directions, without
    // the typing rules.
    Perform({InsertText(0, 1, "b")}, ofLinked);
    doc->Undo(true);
    EXPECT_EQ("{2}", Text(0));
    EXPECT_EQ(-1, doc->UndoHistory().Index());
    doc->Redo();
    EXPECT_EQ("ab{2}", Text(0));
}

TEST_F(UndoStackTest, SavedMarkerPastANewCommandLeavesTheDocumentModified) {
    // The index is 5 after six commands and 3 after two undos. The next command takes position 4
    // and drops the old 4 and 5. If the marker stayed at 5, a further command would reach that
    // index and the document would wrongly count as saved.
    for (int i = 0; i < 6; ++i) Command();
    doc->UndoHistory().SetMarker(umSaved);  // saved at 5
    doc->SetModified(false);
    doc->Undo(true);
    doc->Undo(true);
    EXPECT_TRUE(doc->Modified);
    Command();
    EXPECT_EQ(kUndefined, doc->UndoHistory().Marker(umSaved));
    doc->Undo(true);
    doc->Redo();
    EXPECT_TRUE(doc->Modified);
}

TEST_F(UndoStackTest, UndoBackToTheSavedIndexIsNotModified) {
    Command();
    // Modified follows from comparing the index with this marker at 0: the undo returns to 0 and
    // clears it, the redo moves to 1 and sets it.
    doc->UndoHistory().SetMarker(umSaved);
    Command();
    doc->Undo(true);
    EXPECT_FALSE(doc->Modified);
    doc->Redo();
    EXPECT_TRUE(doc->Modified);
}

TEST_F(UndoStackTest, CommittingAnEmptyOperationChangesNothing) {
    Command();
    doc->SetModified(false);
    // An operation without records doesn't enter the list; it would be an undo step with no
    // effect.
    Perform({});
    EXPECT_EQ(1, doc->UndoHistory().Count());
    EXPECT_FALSE(doc->Modified);
}

TEST_F(UndoStackTest, ClearUndoKeepsRedoAndRebasesMarkers) {
    struct TCase {
        int32_t marker, expected;
    };
    // The index is 2 when the list is cleared, so three operations go and a marker behind them
    // moves down by three: 4 to 1, 5 to 2. Markers at 2 or below become undefined, including the
    // one at the index itself, which is not turned into -1.
    const TCase cases[] = {{4, 1}, {5, 2}, {2, kUndefined}, {1, kUndefined}, {kUndefined, kUndefined}};
    for (const TCase& c : cases) {
        SetUp();
        for (int i = 0; i < 6; ++i) Command();
        doc->Undo(true);
        doc->Undo(true);
        doc->Undo(true);
        ASSERT_EQ(2, doc->UndoHistory().Index());
        MarkSavedAt(c.marker);
        doc->ClearUndo();
        EXPECT_EQ(c.expected, doc->UndoHistory().Marker(umSaved)) << c.marker;
        EXPECT_EQ(-1, doc->UndoHistory().Index());
        EXPECT_EQ(3, doc->UndoHistory().Count());
        // The three redo steps were kept, so the operation that was at 3 is now at 0 and can be
        // redone.
        doc->Redo();
        EXPECT_EQ(0, doc->UndoHistory().Index());
    }
}

TEST_F(UndoStackTest, DiscardRedoDropsTheOperationsAfterTheCurrentOne) {
    for (int i = 0; i < 4; ++i) Command();
    doc->Undo(true);
    // The marker is put on the undone operation at 3 and the index returns to 2, so discarding
    // removes the marked operation.
    MarkSavedAt(3);
    doc->DiscardRedo();
    EXPECT_EQ(3, doc->UndoHistory().Count());
    EXPECT_EQ(kUndefined, doc->UndoHistory().Marker(umSaved));
}

// Globals, because the service functions below are lambdas without captures.
int gProgressBegun = 0;
std::string gProgressMessage;

TEST_F(UndoStackTest, FiftyRecordsShowProgressFortyNineDoNot) {
    TProgressServices services;
    services.beginProgress = [](int64_t, const std::string& message) {
        ++gProgressBegun;
        gProgressMessage = message;
    };
    services.setProgressPosition = [](int64_t) {};
    services.endProgress = [] {};
    TSeamScope<TProgressServices> scope(services);
    // The values on either side of the threshold of 50 records.
    for (int n : {49, 50}) {
        std::vector<TSubOperation*> records;
        for (int i = 0; i < n; ++i) records.push_back(new TProbeRecord(doc.get()));
        Perform(records);
        // Reset after Perform, so that only what the undo shows is counted.
        gProgressBegun = 0;
        doc->Undo(true);
        EXPECT_EQ(n >= 50 ? 1 : 0, gProgressBegun) << n;
    }
    // Left by the pass with 50 records, the one that showed progress.
    EXPECT_EQ("Undoing operation ...", gProgressMessage);
}

TEST_F(UndoStackTest, RecordsOfAnUnrecordedLevelAreFreedAfterTheirChange) {
    int alive = 0;
    // An unrecorded level has no operation to keep the record, so the record is freed once its
    // change is made and the test must not delete it. The level still gets post actions of its
    // own.
    doc->BeginOperation(nullptr);
    (new TProbeRecord(doc.get(), &alive))->Execute();
    EXPECT_EQ(0, alive);
    EXPECT_EQ(doc->PostActions[1], &doc->GetPostActions());
    doc->EndOperation();
    (new TProbeRecord(doc.get(), &alive))->Execute();  // no operation open at all
    EXPECT_EQ(0, alive);
}

// A record failing halfway through an undo: the records already undone are redone and the index stays.
TEST_F(UndoStackTest, AFailingRecordLeavesTheDocumentAsBeforeTheUndo) {
    Type("ab");
    auto* failing = new TProbeRecord(doc.get());
    // Undo runs from the last record to the first: "d" and "c" are taken out before the failure,
    // so both have to be put back.
    Perform({failing, InsertText(0, 2, "c"), InsertText(0, 3, "d")});
    const std::string before = Snapshot(*doc);
    const int32_t index = doc->UndoHistory().Index();
    failing->failUndo = true;
    EXPECT_THROW(doc->Undo(true), std::runtime_error);
    EXPECT_EQ(before, Snapshot(*doc));
    EXPECT_EQ(index, doc->UndoHistory().Index());
    // An exception leaves the undo by another way than a normal return, and the state flags must
    // be down again there too.
    EXPECT_FALSE(doc->GetStateFlag(42));
    EXPECT_FALSE(doc->GetStateFlag(43));
    // The operation is still in the list and undoable; once the cause is gone, the same call
    // succeeds.
    failing->failUndo = false;
    doc->Undo(true);
    EXPECT_EQ("ab{2}", Text(0));
}

// The failing operation is the second of a merged group: the first is redone too.
TEST_F(UndoStackTest, AFailureInAMergedGroupTakesBackTheWholeCall) {
    Type("a");
    auto* failing = new TProbeRecord(doc.get());
    SetDocPos(0, 2, doc->CaretPos);
    // Undo begins with "c", goes on to this operation in the same group, takes out "b" and then
    // fails. Both letters return and the index is 2 again, not 1, although the undo of "c" had
    // succeeded.
    Perform({failing, InsertText(0, 1, "b")}, ofTypedChar);
    Type("c", 2);
    const std::string before = Snapshot(*doc);
    static_cast<TProbeRecord*>(failing)->failUndo = true;
    EXPECT_THROW(doc->Undo(true), std::runtime_error);
    EXPECT_EQ(before, Snapshot(*doc));
    EXPECT_EQ(2, doc->UndoHistory().Index());
}

TEST_F(UndoStackTest, AFailingRedoIsTakenBackToo) {
    auto* failing = new TProbeRecord(doc.get());
    // Redo runs from first to last, so "x" is already inserted when the second record fails and
    // has to be taken out again.
    Perform({InsertText(0, 0, "x"), failing});
    doc->Undo(true);
    const std::string before = Snapshot(*doc);
    failing->failRedo = true;
    EXPECT_THROW(doc->Redo(), std::runtime_error);
    EXPECT_EQ(before, Snapshot(*doc));
    EXPECT_EQ(-1, doc->UndoHistory().Index());
}

// When taking back fails as well, no recorded state matches the document: the list goes.
TEST_F(UndoStackTest, AFailedTakeBackDropsTheUndoList) {
    auto* first = new TProbeRecord(doc.get());
    auto* second = new TProbeRecord(doc.get());
    // Undoing passes the last record and the "x", then fails at the first. Taking that back needs
    // the last record redone, which fails too.
    Perform({first, InsertText(0, 0, "x"), second});
    Command();
    doc->Undo(true);
    // Saved exactly at the current index, so Modified can become true below only because the list
    // and its marker are dropped.
    doc->UndoHistory().SetMarker(umSaved);
    first->failUndo = true;
    second->failRedo = true;
    EXPECT_THROW(doc->Undo(true), std::runtime_error);
    EXPECT_EQ(0, doc->UndoHistory().Count());
    EXPECT_EQ(-1, doc->UndoHistory().Index());
    EXPECT_EQ(kUndefined, doc->UndoHistory().Marker(umSaved));
    EXPECT_TRUE(doc->Modified);
    doc->Undo(true);  // nothing left to undo, nothing fails
}

TEST_F(UndoStackTest, SequenceNumbersGrowAndNameTheNewestAndNextOperations) {
    // Sequence number 0 stands for no operation; after an undo the next number names the operation
    // that Redo would apply, while the last number does not go back.
    EXPECT_EQ(0u, doc->GetLastOperationSeq());
    Command();
    Command();
    const uint32_t last = doc->GetLastOperationSeq();
    EXPECT_EQ(0u, doc->GetNextOperationSeq());
    doc->Undo(true);
    EXPECT_EQ(last, doc->GetNextOperationSeq());
    EXPECT_EQ(last, doc->GetLastOperationSeq());
}

}  // namespace

namespace {

// A drag and drop between documents: each side's operation names the other.
TEST_F(UndoStackTest, UndoingALinkedOperationUndoesThePartnerOnlyWhenItIsCurrentThere) {
    for (bool partnerCurrent : {true, false}) {
        SetUp();
        TDoc other(true);
        other.GetPar(0)->AppendText("xy");
        other.GetPar(0)->AppendParEnd();
        TOperation* here = Perform({InsertText(0, 0, "ab")});
        // Built by hand because Perform works on the fixture's document: the record is executed
        // while the operation is open, and the operation is committed after it is closed.
        auto* there = new TOperation(&other, 21);
        other.BeginOperation(there);
        auto* removal = new TInsDelOperation(&other);
        removal->Direction = idRemove;
        removal->StartChar = 0;
        removal->EndChar = 2;
        removal->Execute();
        other.EndOperation();
        other.CommitOperation(there);
        here->Linked = there;
        there->Linked = here;
        // A newer operation on top means the partner is no longer the next one to undo there.
        // Undoing it out of order would not fit the text, so the other document is left alone.
        if (!partnerCurrent) {
            other.BeginOperation(new TOperation(&other, 0));
            // Fetched while the operation is open, since it is no longer current after
            // EndOperation and CommitOperation still needs it.
            TOperation* op = other.UndoHistory().CurrentOperation();
            (new TProbeRecord(&other))->Execute();
            other.EndOperation();
            other.CommitOperation(op);
        }
        doc->Undo(true);
        EXPECT_EQ("{2}", Text(0));
        EXPECT_EQ(partnerCurrent ? "xy{2}" : "{2}", doctest::Dump(*other.GetPar(0)));
        if (partnerCurrent) {
            // Redo follows the link as well: the removal in the other document is applied again.
            doc->Redo();
            EXPECT_EQ("{2}", doctest::Dump(*other.GetPar(0)));
        }
        doc.reset();  // the partner's link is cleared, so the other document never reaches a freed operation
        EXPECT_EQ(nullptr, there->Linked);
    }
}

}  // namespace

namespace {

// The partner document fails: this document's part is taken back too, in both documents nothing moved.
TEST_F(UndoStackTest, AFailingPartnerOfALinkedUndoLeavesBothDocumentsAsBefore) {
    TDoc other(true);
    other.GetPar(0)->AppendText("xy");
    other.GetPar(0)->AppendParEnd();
    TOperation* here = Perform({InsertText(0, 0, "ab")});
    auto* there = new TOperation(&other, 21);
    other.BeginOperation(there);
    auto* failing = new TProbeRecord(&other);
    failing->Execute();
    other.EndOperation();
    other.CommitOperation(there);
    here->Linked = there;
    there->Linked = here;
    // The failure lies in the other document, so the exception has to restore this one across the
    // link. Both indexes stay at 0.
    failing->failUndo = true;
    EXPECT_THROW(doc->Undo(true), std::runtime_error);
    EXPECT_EQ("ab{2}", Text(0));
    EXPECT_EQ(0, doc->UndoHistory().Index());
    EXPECT_EQ(0, other.UndoHistory().Index());
    // The fixture would free its document after the local one is destroyed; freeing it here keeps
    // the partner alive while the link between them is taken down.
    doc.reset();
}

}  // namespace

namespace {

TField* gUpdatedField = nullptr;
bool gUnrecordedWhileUpdating = false;

// While a header is edited in place, its updatable fields' texts are kept with the operation, and undoing it has
// them computed again for the header without recording.
TEST_F(UndoStackTest, FieldTextsOfTheEditedHeaderAreCollectedAndRestored) {
    TField* header = NewField(fkHeaderFooter);
    TField* page = NewField(fkField, 33);
    TField* other = NewField(fkField, 88);  // a hyperlink: not updatable
    Add("[" + H(header) + "Page [" + H(page) + "xii]" + H(page) + " [" + H(other) + "x]" + H(other) + "]" +
            H(header) + "{2}",
        stHeadersFooters);
    // Has to be set before the operation is made, because its constructor collects the field
    // texts: TextsBefore is checked straight after it.
    doc->EditedHeaderFooter = header;
    TUndoServices services = Answers<TUndoServices>();
    services.updateFieldsOf = [](TDoc& d, TField* field) {
        // Noted during the call, since the unrecorded level is closed and the flag is down again
        // once Undo returns.
        gUpdatedField = field;
        gUnrecordedWhileUpdating = d.UndoHistory().InUnrecordedLevel() &&
                                   d.GetStateFlag(95);
    };
    TSeamScope<TUndoServices> scope(services);
    auto* op = new TOperation(doc.get(), 0);
    ASSERT_TRUE(op->TextsBefore);
    // Two fields lie in the header, but the hyperlink is passed over, which leaves the text "xii"
    // and the field it belongs to.
    ASSERT_EQ(1, op->TextsBefore->Count());
    EXPECT_EQ(L"xii", op->TextsBefore->Get(0));
    EXPECT_EQ(page, op->TextsBefore->GetObject(0));
    doc->BeginOperation(op);
    (new TProbeRecord(doc.get()))->Execute();
    doc->EndOperation();
    // Called after the change and before the commit, so the operation enters the list with the
    // texts of both sides.
    op->SaveFieldTextsAfter();
    doc->CommitOperation(op);
    doc->Undo(true);
    // The update is asked for the header as a whole, not for the field whose text was kept.
    EXPECT_EQ(header, gUpdatedField);
    EXPECT_TRUE(gUnrecordedWhileUpdating);
    EXPECT_FALSE(doc->GetStateFlag(95));
    EXPECT_EQ(0, doc->UndoHistory().OpenCount());
}

}  // namespace
