// The edit-operation dispatcher: what it commits and under which name, linked follow-ups, a failing command,
// messages, the selection's hyperlinks, and the index rebuild that must stop on a document that never settles.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "UndoTestSupport.h"
#include "document/services/DocViewServices.h"
#include "editing/DispatchFlags.h"
#include "editing/DispatchServices.h"
#include "editing/EditOperationCodes.h"
#include "editing/EditRoutines.h"
#include "editing/FieldMarkEditing.h"
#include "editing/OperationArgs.h"
#include "editing/OperationNames.h"
#include "editing/undo/ContentRecord.h"
#include "editing/undo/UndoHistory.h"
#include "editing/undo/UndoServices.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"

using undotest::Snapshot;

namespace {

// A record whose take-back fails.
class TStuckRecord : public TSubOperation {
public:
    explicit TStuckRecord(TDoc* doc) : TSubOperation(doc) {}
    void Undo() override {
        // The first call passes and sets applied; a second call throws. So the record can be
        // performed once, and the call that should take it back fails.
        if (applied) throw std::runtime_error("cannot take back");
        applied = true;
    }
    bool applied = false;
};

// What the test routines do, set by each test.
struct TRoutinePlan {
    bool insert = true;       // performs one insertion of "x" at the document start
    bool stuck = false;       // then performs a record that cannot be taken back
    bool raise = false;       // then fails
    // Raises dsfRulersChanged inside the routine, so the failure test can check that the entry
    // clears it on the way out.
    bool setRulerFlag = false;
    bool openBracket = false;  // lifts marks, as a deletion does, before failing
    // Returned by PlannedRoutine. Several codes decide their message or follow-up by it:
    // eoShrinkPageCount shows its message for 0 and none for 1.
    intptr_t result = 0;
    // Runs of PlannedRoutine since SetUp, including those the dispatcher starts by itself, such as
    // the index rebuilds.
    int calls = 0;
};
// Global because a routine is handed nothing but the document and its arguments. SetUp puts the
// defaults back, so one test's plan does not reach the next.
TRoutinePlan gPlan;

// Runs the steps of gPlan in a fixed order, with the throw last: whatever the command did before
// failing is then in place and has to be taken back by the dispatcher.
intptr_t PlannedRoutine(TDoc& doc, const TOperationArgs&) {
    ++gPlan.calls;
    if (gPlan.setRulerFlag) doc.SetStateFlag(dsfRulersChanged, true);
    if (gPlan.insert) {
        // Goes in before the first character of paragraph 0, so "abc{2}" becomes "xabc{2}". Each
        // further run puts one more x in front, and undo must remove them all to get back to
        // "abc{2}".
        auto* record = new TInsDelOperation(&doc);
        record->StartPar = 0;
        record->StartChar = 0;
        record->Content.AppendString("x");
        record->Execute();
    }
    if (gPlan.stuck) (new TStuckRecord(&doc))->Execute();
    // Called for what it leaves in doc.FieldMarkBrackets, not for a result; the failure test
    // expects that container to be empty again after the throw.
    if (gPlan.openBracket) CollectRangeMarks(doc, TDocPosRec{}, TDocPosRec{}, false);
    if (gPlan.raise) throw std::runtime_error("routine failed");
    return gPlan.result;
}

// Succeeds without a record, so the operation around it stays empty and there is nothing to
// commit.
intptr_t NothingRoutine(TDoc&, const TOperationArgs&) {
    return 0;
}

// Starts each test with the single paragraph "abc{2}" and undo switched on. Edit routines are
// registered per code and not per document, so the fixture remembers each one it replaces and puts
// it back in TearDown.
class DispatcherTest : public undotest::UndoFixture {
protected:
    void SetUp() override {
        UndoFixture::SetUp();
        Add("abc{2}");
        // With this flag down, commands leave undo steps, which the tests below count, name and
        // take back.
        doc->SetStateFlag(dsfKeepsNoUndo, false);
        gPlan = TRoutinePlan{};
    }
    void TearDown() override {
        // Latest first: a code registered twice gets back the routine it had before the test.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) RegisterEditRoutine(it->first, it->second);
        saved_.clear();
        UndoFixture::TearDown();
    }
    // Keeps the routine that RegisterEditRoutine returns, the one in force until now. If a test
    // registers A and then B for a code that had O, the list holds O, then A; walking it backwards
    // sets A first and O last.
    void Register(uint8_t code, TEditRoutine routine) { saved_.emplace_back(code, RegisterEditRoutine(code, routine)); }
    void Run(uint8_t code, const TOperationArgs& args = {}) { doc->ExecuteOperation(code, args); }
    // The newest step on the list. After a command with a linked follow-up this is the follow-up,
    // and the command's own step is the one before it.
    TOperation* Last() const { return doc->UndoHistory().Last(); }

private:
    std::vector<std::pair<uint8_t, TEditRoutine>> saved_;
};

// Covers a routine that records nothing and two codes left without a routine. None of them may add
// a step, leave an operation open, raise dsfCommitted or change the count of changes.
TEST_F(DispatcherTest, ACommandThatRecordsNothingLeavesNoUndoStep) {
    struct Case {
        uint8_t code;
        bool registered;
    };
    for (const Case c : {Case{eoFormatBrush, true}, Case{eoApplyStyle, false}, Case{200, false}}) {
        SCOPED_TRACE(int(c.code));
        // Passing nullptr takes away any routine the code had, so the dispatcher meets a code it
        // has nothing to run for.
        Register(c.code, c.registered ? NothingRoutine : nullptr);
        const int changes = ChangeCount();
        Run(c.code);
        EXPECT_EQ(0, doc->UndoHistory().Count());
        EXPECT_EQ(0, doc->UndoHistory().OpenCount());
        EXPECT_FALSE(doc->GetStateFlag(dsfCommitted));
        EXPECT_EQ(changes, ChangeCount());
    }
}

TEST_F(DispatcherTest, TheCommittedOperationIsNamedByItsCodeOrByTheOverride) {
    struct Case {
        uint8_t code;
        int32_t a2;       // *A2, for the codes whose name depends on it
        // 255 means no override, so the name comes from the code; other values choose the name
        // whatever the code is.
        uint8_t override;
        const char* name;
    };
    // For some codes the argument decides: eoResetToStyle gives "font format" when *A2 is 1 and
    // "format paragraph" when it is 0. An override goes before the code: eoTypeText is "text
    // input" by itself and "replace text" under 22.
    const Case cases[] = {
        {eoPageParams, 0, 255, "change page settings"},
        {eoResetToStyle, 1, 255, "font format"},
        {eoResetToStyle, 0, 255, "format paragraph"},
        {eoNudgeParagraph, 6, 255, "Lists"},
        {eoNudgeParagraph, 2, 255, "format paragraph"},
        {eoChangeCase, 1, 255, "upper case"},
        {eoChangeCase, 3, 255, "invert case"},
        {eoTypeText, 0, 255, "text input"},
        {eoDropCap, 0, 255, "drop caps"},
        {eoFastNavMarks, 0, 255, "operation"},
        {eoFastNavMarks, 0, 67, "fast navigation"},
        {eoEditField, 0, 49, "update fields"},
        {eoTypeText, 0, 22, "replace text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " " + c.name);
        Register(c.code, PlannedRoutine);
        int32_t a2 = c.a2;
        // The third slot is A2, handed over as a pointer to the local a2, which has to live until
        // Run returns. The first two slots stay null.
        void* const items[] = {nullptr, nullptr, &a2};
        doc->UndoHistory().SetNameOverride(c.override);
        Run(c.code, MakeOperationArgs(items));
        // Stops here if nothing was committed, because the next check reads the name from the last
        // step.
        ASSERT_TRUE(doc->GetStateFlag(dsfCommitted));
        EXPECT_STREQ(c.name, OperationName(Last()->NameIndex));
        // The override serves one command: the dispatcher must have used it up and set it back to
        // 255.
        EXPECT_EQ(255, doc->UndoHistory().NameOverride());
    }
}

// The flags a routine runs under, and what the entry leaves behind.
TEST_F(DispatcherTest, RoutinesRunUnderTheirCodesFlags) {
    struct Case {
        uint8_t code;
        uint8_t flag;
        // What the routine itself sees in the flag; the next field is its value once the entry has
        // returned.
        bool during;
        bool after;
    };
    // The entry does not clear every flag it raises: dsfPasting is still up after the paste.
    // dsfCommitted goes the other way, down while the routine runs and up once its operation is
    // committed.
    const Case cases[] = {
        {eoFormatBrush, dsfInsideEntry, true, false},  {eoFormatBrush, dsfHoldRepaint, true, false},
        {eoChangeCase, dsfHoldRepaint, false, false},  {eoPasteClipBank, dsfPastingClipBank, true, false},
        {eoDeleteText, dsfDeletingText, true, false},  {eoPaste, dsfPasting, true, true},
        {eoFormatBrush, dsfCommitted, false, true},
    };
    // Static, because the lambda registered below captures nothing and can still reach these two.
    static uint8_t watched = 0;
    static bool seen = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " flag " + std::to_string(c.flag));
        watched = c.flag;
        // Puts the flag down first, so the values seen belong to this run. The earlier rows commit
        // too and would otherwise leave dsfCommitted up for the last row.
        doc->SetStateFlag(c.flag, false);
        Register(c.code, [](TDoc& d, const TOperationArgs& a) {
            seen = d.GetStateFlag(watched);
            return PlannedRoutine(d, a);
        });
        Run(c.code);
        EXPECT_EQ(c.during, seen);
        EXPECT_EQ(c.after, doc->GetStateFlag(c.flag));
    }
}

// The command manager knows the paste's document while the routine runs and none afterwards, also when the
// paste fails, so no closed document is left behind as the paste target.
TEST_F(DispatcherTest, APasteNamesItsTargetOnlyWhileItRuns) {
    // Logs every call of the hook, the null ones too, so the order and the number of the calls can
    // be checked.
    static std::vector<TDoc*> told;
    static TDoc* targetDuringRoutine = nullptr;
    TDispatchServices hooks = Answers<TDispatchServices>();
    hooks.setPasteTarget = [](TDoc* target) { told.push_back(target); };
    TSeamScope<TDispatchServices> scope(hooks);
    Register(eoPaste, [](TDoc& d, const TOperationArgs& a) {
        // The latest target told at the moment the routine starts, or null if the hook has not
        // been called by then.
        targetDuringRoutine = told.empty() ? nullptr : told.back();
        return PlannedRoutine(d, a);
    });
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "failing" : "succeeding");
        told.clear();
        targetDuringRoutine = nullptr;
        gPlan.raise = fails;
        if (fails)
            EXPECT_THROW(Run(eoPaste), std::runtime_error);
        else
            Run(eoPaste);
        EXPECT_EQ(doc.get(), targetDuringRoutine);
        // Exactly two calls in each round, the document and then null. The failing round expects
        // the same, so the target must also be reset while the exception passes through.
        EXPECT_EQ((std::vector<TDoc*>{doc.get(), nullptr}), told);
    }
}

TEST_F(DispatcherTest, AnUnusedOverrideDoesNotNameALaterCommand) {
    Register(eoFormatBrush, NothingRoutine);
    Register(eoSelectionToBookmarks, PlannedRoutine);
    // The first command records nothing and so never uses this name. It must be dropped when that
    // command ends, or the next one would carry it instead of its own "operation".
    doc->UndoHistory().SetNameOverride(43);
    Run(eoFormatBrush);
    Run(eoSelectionToBookmarks);
    EXPECT_STREQ("operation", OperationName(Last()->NameIndex));
}

// Only eoSplitCells is run here; the dispatcher starts eoDistributeRows by itself. Both use
// PlannedRoutine, so each leaves one step on the list.
TEST_F(DispatcherTest, SplittingCellsDistributesTheRowsAsALinkedStep) {
    Register(eoSplitCells, PlannedRoutine);
    Register(eoDistributeRows, PlannedRoutine);
    Run(eoSplitCells);
    ASSERT_EQ(2, doc->UndoHistory().Count());
    EXPECT_STREQ("format table", OperationName(Last()->NameIndex));
    // The mark sits on the later step and ties it to the one before; the first step of a chain
    // does not carry it.
    EXPECT_TRUE(Last()->Flags & ofLinked);
    EXPECT_FALSE(doc->UndoHistory().At(0)->Flags & ofLinked);
    EXPECT_TRUE(doc->GetStateFlag(dsfCommitted));
    // One undo must take back both linked steps. After the two runs the text is "xxabc{2}", so
    // undoing just the last would leave "xabc{2}".
    doc->Undo(true);
    EXPECT_EQ("abc{2}", Text(0));
}

// A failing command takes its own records back: the document, the undo list and the open operations are as
// before, the entry's flags are cleared, and the count of changes stays raised for the emergency save.
TEST_F(DispatcherTest, AFailingCommandLeavesEverythingAsBefore) {
    Register(eoFontFormat, PlannedRoutine);
    Run(eoFontFormat);  // one step already on the list
    const std::string before = Snapshot(*doc);
    // Made by the test to stand for a command already in progress. In the second round the failing
    // command runs inside it and must leave it open, current and empty.
    auto* outer = new TOperation(doc.get(), 0);
    for (bool nested : {false, true}) {
        SCOPED_TRACE(nested);
        if (nested) doc->BeginOperation(outer);
        const int openBefore = doc->UndoHistory().OpenCount();
        const int changes = ChangeCount();
        // These stay raised for both rounds. The insertion is on by default, so each failing run
        // also has a record to take back.
        gPlan.raise = gPlan.setRulerFlag = gPlan.openBracket = true;
        EXPECT_THROW(Run(eoFontFormat), std::runtime_error);
        EXPECT_TRUE(doc->FieldMarkBrackets.empty());
        EXPECT_EQ(before, Snapshot(*doc));
        EXPECT_EQ(1, doc->UndoHistory().Count());
        // The step of the first, successful command is still the current one, so it can be undone
        // later.
        EXPECT_EQ(0, doc->UndoHistory().Index());
        EXPECT_EQ(openBefore, doc->UndoHistory().OpenCount());
        EXPECT_EQ(nested ? outer : nullptr, doc->UndoHistory().CurrentOperation());
        EXPECT_EQ(0, nested ? outer->Count() : 0);
        for (uint8_t flag : {dsfInsideEntry, dsfRulersChanged, dsfHoldRepaint})
            EXPECT_FALSE(doc->GetStateFlag(flag));
        EXPECT_EQ(changes + 1, ChangeCount());
        // Brings down the change that the failing command left counted, so the next round starts
        // from a balanced count.
        doc->EndChange();
    }
    doc->EndOperation();
    delete outer;
    // The next undo has to reach the first command's insertion, which shows that neither failure
    // nor the empty outer operation got in its way.
    doc->Undo(true);
    EXPECT_EQ("abc{2}", Text(0));
}

TEST_F(DispatcherTest, AFailingCommandWhoseRecordsCannotBeTakenBackDropsTheUndoList) {
    Register(eoFontFormat, PlannedRoutine);
    Run(eoFontFormat);
    // The stuck record is performed before the throw, so it is already in place when the
    // dispatcher starts to take the records back, and its second Undo call throws as well.
    gPlan.stuck = gPlan.raise = true;
    EXPECT_THROW(Run(eoFontFormat), std::runtime_error);
    doc->EndChange();
    // The list goes as a whole: the good step of the first command is lost too, so the count falls
    // from 1 to 0 and the index to -1.
    EXPECT_EQ(0, doc->UndoHistory().Count());
    EXPECT_EQ(-1, doc->UndoHistory().Index());
    EXPECT_EQ(0, doc->UndoHistory().OpenCount());
    EXPECT_FALSE(doc->GetStateFlag(dsfInsideEntry));
}

TEST_F(DispatcherTest, MessagesFollowTheCommandWhetherOrNotItRecorded) {
    struct Case {
        uint8_t code;
        bool records;
        intptr_t result;
        std::string message;  // empty: none
    };
    // The result decides, not the records: eoShrinkPageCount with result 0 shows its message with
    // and without an insertion, and with result 1 it stays silent.
    const Case cases[] = {
        {eoShrinkPageCount, false, 0, "Cannot shrink page count."},
        {eoShrinkPageCount, true, 0, "Cannot shrink page count."},
        {eoShrinkPageCount, true, 1, ""},
        {eoTableOfContents, false, 0, "Velmoran found no paragraph associated with \"Heading\" styles"},
        {eoTableOfContents, true, 3, ""},
    };
    static std::vector<std::string> shown;
    TAskUserServices ask;
    ask.msgBox = [](const std::string& text, TMsgKind, uint16_t) {
        shown.push_back(text);
        return int(mrOK);
    };
    TSeamScope<TAskUserServices> asking(ask);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.code));
        shown.clear();
        Register(c.code, PlannedRoutine);
        gPlan.insert = c.records;
        gPlan.result = c.result;
        Run(c.code);
        if (c.message.empty()) {
            EXPECT_TRUE(shown.empty());
        } else {
            ASSERT_EQ(1u, shown.size());
            // Position 0 means that the shown text begins with the expected one; it may go on
            // after it.
            EXPECT_EQ(0u, shown[0].find(c.message));
        }
    }
}

TEST_F(DispatcherTest, EditingHyperlinksRemovesOnlyTheSelectedOnes) {
    TField* first = NewField(fkField, ftHyperlink);
    TField* second = NewField(fkField, ftHyperlink);
    Add("[" + H(first) + "one]" + H(first) + " and [" + H(second) + "two]" + H(second) + "{2}");
    doc->MarkFieldsDirty();
    const std::string before = Snapshot(*doc);
    // Field marks take no character position here, so the paragraph counts as "one and two" and 9
    // to 11 is "wo".
    doc->Selection->SetSingleRange(1, 9, 1, 11);  // inside the second link
    // The routine does nothing, so the removal of the link and the step it leaves come from the
    // dispatcher itself.
    Register(eoSetHyperlink, NothingRoutine);
    Run(eoSetHyperlink);
    EXPECT_EQ("[" + H(first) + "one]" + H(first) + " and two{2}", Text(1));
    EXPECT_TRUE(doc->Fields.Contains(first));
    EXPECT_STREQ("format hyperlinks", OperationName(Last()->NameIndex));
    doc->Undo(true);
    EXPECT_EQ(before, Snapshot(*doc));
}

// Every index build moves entries to other pages; the rebuilds stop after a few linked runs.
TEST_F(DispatcherTest, AnIndexThatNeverSettlesStopsRebuilding) {
    static int collections = 0;
    // The static keeps its value when the test is run again in the same process, so it is set back
    // by hand.
    collections = 0;
    TDispatchServices hooks = Answers<TDispatchServices>();
    hooks.collectIndexEntries = [](TDoc&, std::vector<TIndexEntryPlace>& entries) {
        ++collections;
        // The first collection gives one entry, the second two, and so on. No two collections are
        // equal, so the comparison of pages never finds the index settled.
        for (int i = 0; i < collections; ++i) entries.push_back(TIndexEntryPlace{i + 1, {0, 0, 0, 0}});
    };
    TSeamScope<TDispatchServices> scope(hooks);
    Register(eoBuildIndex, PlannedRoutine);
    Run(eoBuildIndex);
    EXPECT_GT(gPlan.calls, 1);
    // Checks that the rebuilding is bounded without fixing the exact number of runs.
    EXPECT_LE(gPlan.calls, 8);
    EXPECT_EQ(gPlan.calls, doc->UndoHistory().Count());
    for (int i = 1; i < doc->UndoHistory().Count(); ++i)
        EXPECT_TRUE(doc->UndoHistory().At(i)->Flags & ofLinked);
    EXPECT_EQ(0, doc->UndoHistory().OpenCount());
    // All runs form one linked chain, so a single undo removes every inserted x.
    doc->Undo(true);
    EXPECT_EQ("abc{2}", Text(0));
}

TEST_F(DispatcherTest, AnIndexThatStaysOnItsPagesIsBuiltOnce) {
    TDispatchServices hooks = Answers<TDispatchServices>();
    hooks.collectIndexEntries = [](TDoc&, std::vector<TIndexEntryPlace>& entries) {
        // The same place at each collection, so the entries did not move after the first build and
        // no second run is due.
        entries.push_back(TIndexEntryPlace{7, {0, 1, 0, 0}});
    };
    TSeamScope<TDispatchServices> scope(hooks);
    Register(eoBuildIndex, PlannedRoutine);
    Run(eoBuildIndex);
    EXPECT_EQ(1, gPlan.calls);
    EXPECT_EQ(1, doc->UndoHistory().Count());
}

// What the optional question was asked with, and the answer it gives. A test sets answer before
// the command and reads the other two afterwards.
struct TAsked {
    int count = 0;
    int32_t identifier = 0;
    bool answer = true;
};
TAsked gAsked;

// Replaces the optional question by one that answers from gAsked, so follow-ups that depend on the
// user run without a dialog.
class DispatcherFollowUpTest : public DispatcherTest {
protected:
    void SetUp() override {
        DispatcherTest::SetUp();
        gAsked = TAsked{};
        TDispatchServices hooks = Answers<TDispatchServices>();
        hooks.msgBoxOptional = [](const std::string&, int32_t identifier) {
            ++gAsked.count;
            gAsked.identifier = identifier;
            return gAsked.answer;
        };
        // Install returns the services in force until now; TearDown puts them back before the base
        // fixture goes.
        old_ = Install<TDispatchServices>(hooks);
    }
    void TearDown() override {
        Install<TDispatchServices>(old_);
        DispatcherTest::TearDown();
    }

private:
    TDispatchServices old_;
};

TEST_F(DispatcherFollowUpTest, SortedDuplicatesAreSelectedOneRangeEachWhenTheUserAgrees) {
    // These become paragraphs 1 to 5, after "abc{2}". PlannedRoutine sorts nothing, so the equal
    // ones already stand next to each other: 2 and 3, then 4 and 5.
    for (const char* text : {"b{2}", "a{2}", "a{2}", "c{2}", "c{2}"}) Add(text);
    Register(eoSortParagraphs, PlannedRoutine);
    gPlan.result = 1;
    int32_t first = 1, last = 5;
    void* const items[] = {&first, &last, nullptr};
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        gAsked.answer = yes;
        gAsked.count = 0;
        // Back to one range, so a count of 1 after the answer no shows that the selection was left
        // alone.
        doc->Selection->SetSingleRange(0, 0, 0, 0);
        Run(eoSortParagraphs, MakeOperationArgs(items));
        EXPECT_EQ(1, gAsked.count);
        EXPECT_EQ(43, gAsked.identifier);
        if (!yes) {
            EXPECT_EQ(1, doc->Selection->GetCount());
            continue;
        }
        // The first paragraph of each equal group is left out: 3 repeats 2 and 5 repeats 4, which
        // makes two ranges.
        ASSERT_EQ(2, doc->Selection->GetCount());
        TDocRangeRec a, b;
        SetDocRange(3, 0, 3, 2, a);  // the whole paragraph, its mark included
        SetDocRange(5, 0, 5, 2, b);
        EXPECT_TRUE(DocRangesEqual(a, *doc->Selection->GetRange(0)));
        EXPECT_TRUE(DocRangesEqual(b, *doc->Selection->GetRange(1)));
        EXPECT_EQ(3, doc->CaretPos.ParIndex);
    }
    gPlan.result = 0;  // the sort changed nothing: no question
    gAsked.count = 0;
    Run(eoSortParagraphs, MakeOperationArgs(items));
    EXPECT_EQ(0, gAsked.count);
}

TEST_F(DispatcherFollowUpTest, InsertingAFieldCodeUpdatesItAsALinkedStepAndEndsAfterIt) {
    static TField* field = nullptr;
    field = NewField(fkField, 33);
    Add("ab[" + H(field) + "page]" + H(field) + "cd{2}");
    doc->MarkFieldsDirty();
    Register(eoInsertFieldCode, [](TDoc& d, const TOperationArgs& a) {
        PlannedRoutine(d, a);
        // The field travels back as the routine's result, and from there the dispatcher knows
        // which field to update and where to put the caret.
        return reinterpret_cast<intptr_t>(field);
    });
    Register(eoUpdateFields, PlannedRoutine);
    Run(eoInsertFieldCode);
    ASSERT_EQ(2, doc->UndoHistory().Count());
    EXPECT_TRUE(Last()->Flags & ofLinked);
    // The linked update step carries the name of the insertion and not "update fields", the name
    // seen for updates in the table above.
    EXPECT_STREQ("insert field", OperationName(Last()->NameIndex));
    TDocRangeRec range;
    ASSERT_TRUE(doc->GetFieldRange(field, range));
    EXPECT_EQ(range.EndPos.ParIndex, doc->CaretPos.ParIndex);
    EXPECT_EQ(range.EndPos.CharIndex, doc->CaretPos.CharIndex);
    // The step itself must hold the final caret too, not just the document.
    EXPECT_EQ(range.EndPos.CharIndex, Last()->CaretAfter.CharIndex);
    // Index -1 means that both steps were taken back by the one call.
    doc->Undo(true);
    EXPECT_EQ(-1, doc->UndoHistory().Index());
}

// The names handed to eoDeleteBookmark, in order of the calls; cleared before each answer.
std::vector<std::string> gDeletedBookmarks;

TEST_F(DispatcherFollowUpTest, RemovingATableOfContentsOffersToRemoveItsBookmarks) {
    TField* toc = NewField(fkField, 13);
    TField* link = NewField(fkField, ftHyperlink);
    // The quoted name matches the Instruction of the bookmark below, which is how the link inside
    // the table of contents leads to it.
    link->Instruction = L"HYPERLINK \\l \"Intro\"";
    TField* bookmark = NewField(fkBookmark);
    bookmark->Instruction = L"Intro";
    Add("[" + H(toc) + "[" + H(link) + "Intro]" + H(link) + "{2}");
    Add("]" + H(toc) + "{2}");
    Add("[" + H(bookmark) + "Intro]" + H(bookmark) + " text{2}");
    doc->MarkFieldsDirty();
    // The planned routine does not remove the field, so the second round finds the same table of
    // contents and link again.
    Register(eoRemoveTOC, PlannedRoutine);
    Register(eoDeleteBookmark, [](TDoc& d, const TOperationArgs& a) {
        gDeletedBookmarks.push_back(*a.Ref<std::string>(0));
        return PlannedRoutine(d, a);
    });
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        gAsked.answer = yes;
        gDeletedBookmarks.clear();
        const int before = doc->UndoHistory().Count();
        Run(eoRemoveTOC);
        EXPECT_EQ(16, gAsked.identifier);
        EXPECT_EQ(yes ? std::vector<std::string>{"Intro"} : std::vector<std::string>{}, gDeletedBookmarks);
        // The answer no leaves the one step of the command; yes adds a linked step for the one
        // bookmark found.
        ASSERT_EQ(before + (yes ? 2 : 1), doc->UndoHistory().Count());
        if (yes) EXPECT_STREQ("remove fields", OperationName(Last()->NameIndex));
        if (yes) EXPECT_TRUE(Last()->Flags & ofLinked);
    }
}

TEST_F(DispatcherFollowUpTest, ASymbolTakesTheTypingFormatAsALinkedStepWithFormattingWithoutSelectionOff) {
    static uint32_t flagsSeen = 0;
    Register(eoInsertSymbol, PlannedRoutine);
    Register(eoFontFormat, [](TDoc& d, const TOperationArgs& a) {
        // Reads the options while the follow-up runs; reading them after the command would miss a
        // change that is put back at the end.
        flagsSeen = Options().optionFlags;
        return PlannedRoutine(d, a);
    });
    {
        TOptionsScope options;
        Options().optionFlags |= ofFormatWithoutSelection;
        Run(eoInsertSymbol);
        EXPECT_FALSE(flagsSeen & ofFormatWithoutSelection);
        // The bit is off for the follow-up alone and must be on again when the command returns.
        EXPECT_TRUE(Options().optionFlags & ofFormatWithoutSelection);
    }
    ASSERT_EQ(2, doc->UndoHistory().Count());
    EXPECT_STREQ("insert symbol", OperationName(Last()->NameIndex));
    EXPECT_TRUE(Last()->Flags & ofLinked);
}

}  // namespace
