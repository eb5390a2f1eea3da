// Running commands: the five steps, the ranges, nesting, customisation and the current-document override.
#include <stdexcept>

#include "CommandTestSupport.h"

namespace commandexecutiontest {

using cmdtest::CommandFixture;
using cmdtest::gLog;

class CommandExecutionTest : public CommandFixture {};

TEST_F(CommandExecutionTest, IdentifiersOutsideThePlainRangesRunNothing) {
    // Includes the neighbours of the accepted ranges, such as 99 just below 100 and 103000 just
    // above 102999, and data commands such as 212100, which the plain entry must refuse. The
    // expression 3000 - 3001 is simply -1 again.
    const int32_t ids[] = {0, -1, -3000, INT32_MIN, 50000, 95000, 150100, 150230, 200000, 206100, 212100, 217999,
                           99, 3000 - 3001, 103000};
    for (int32_t id : ids) {
        log.executed.clear();
        // The clock moves before each call, so the equality below holds only if this very call
        // renewed the activity time, even though nothing ran.
        log.tick += 10;
        CommandManager().ExecuteCommand(id);
        EXPECT_TRUE(log.executed.empty()) << id;
        EXPECT_EQ(log.tick, LastUserActivity()) << id;
    }
}

TEST_F(CommandExecutionTest, EachRangeReachesItsExecutor) {
    context.undoIndex = 0;  // Undo needs history
    context.headerEditing = true;
    // Takes in range edges such as 100, 2999, 6000 and 102999, so an executor registered one
    // identifier short would show up here.
    const int32_t ids[] = {100, 2999, 3840, 5999, 6000, 9000, 12000, 15001, 90000, 100000, 102999};
    for (int32_t id : ids) {
        log.executed.clear();
        CommandManager().ExecuteCommand(id);
        // Comparing the whole vector also catches a command that ran twice or reached two
        // executors.
        EXPECT_EQ(std::vector<int32_t>{id}, log.executed) << id;
    }
}

TEST_F(CommandExecutionTest, DataCommandsRunOnlyThroughTheDataEntry) {
    int32_t size = 24;
    // 217999 is the last identifier the data entry accepts; 218000 in the next loop is the first
    // one past it.
    for (int32_t id : {212200, 200600, 206100, 217999}) {
        log.executed.clear();
        CommandManager().ExecuteCommandWithData(id, &size);
        EXPECT_EQ(std::vector<int32_t>{id}, log.executed) << id;
    }
    // Plain commands, the neighbours on both sides of the data range, a negated data command and
    // zero are all refused, although a valid data pointer is passed.
    for (int32_t id : {100, 3000, 199999, 218000, -212200, 0}) {
        log.executed.clear();
        CommandManager().ExecuteCommandWithData(id, &size);
        EXPECT_TRUE(log.executed.empty()) << id;
    }
}

TEST_F(CommandExecutionTest, DuringCustomisationNothingRunsYetPopupsCloseAndActivityRenews) {
    ToolbarCustomizing = 1;
    // A marker value: IsCommandEnabled answers false below, and 77 must still be here afterwards,
    // which shows that it returned before storing any reason.
    CommandManager().DisabledReason[0] = 77;
    // Mixes plain commands with identifiers that have no plain executor, since the popups and the
    // activity time must behave alike for both.
    for (int32_t id : {100, 3840, 50000, 150230, 212100}) {
        int closed = log.popupsClosed;
        log.tick += 5;
        CommandManager().ExecuteCommand(id);
        EXPECT_EQ(closed + 1, log.popupsClosed) << id;
        EXPECT_EQ(log.tick, LastUserActivity()) << id;
        EXPECT_FALSE(CommandManager().IsCommandEnabled(id)) << id;
    }
    EXPECT_TRUE(log.executed.empty());
    EXPECT_EQ(77, CommandManager().DisabledReason[0]);  // no reason written
    // The depth must be back at -1 once all calls have returned.
    EXPECT_EQ(-1, CommandStateDepth);
}

TEST_F(CommandExecutionTest, CloseHeaderFooterRunsHeaderAndFooterNested) {
    context.headerEditing = true;
    // Takes over the view range and, on 7410, calls the manager again from inside the running
    // command. The identifier is recorded before the nested call, hence the order 7410, 7200.
    TCommandExecutor viewExecutor{6000, 8999, [](int32_t id, void*) {
                                      gLog->executed.push_back(id);
                                      if (id == 7410) CommandManager().ExecuteCommand(7200);
                                  }};
    RegisterCommandExecutor(viewExecutor);
    CommandManager().ExecuteCommand(7410);
    EXPECT_EQ((std::vector<int32_t>{7410, 7200}), log.executed);
    // One closing for the outer 7410 and one for the nested 7200 make two.
    EXPECT_EQ(2, log.popupsClosed);  // every step twice
    // Puts the recording executor back, because the registration does not end with the test body.
    RegisterCommandExecutor({6000, 8999, cmdtest::RecordExecution});
}

TEST_F(CommandExecutionTest, AnExecutorExceptionLeavesTheActivityTimeUnchanged) {
    RegisterCommandExecutor({100, 2999, [](int32_t, void*) { throw std::runtime_error("disk full"); }});
    log.tick = 5000;
    // Sets a known baseline of 5000 through a command that cannot throw.
    CommandManager().ExecuteCommand(50000);  // no executor: the mark is set
    EXPECT_EQ(5000u, LastUserActivity());
    log.tick = 6000;
    EXPECT_THROW(CommandManager().ExecuteCommand(100), std::runtime_error);
    // The clock stood at 6000 when the executor threw. Still finding 5000 shows that the time is
    // marked only after the executor returns.
    EXPECT_EQ(5000u, LastUserActivity());
    // The depth has to unwind on an exception too, or later commands would seem to be nested.
    EXPECT_EQ(-1, CommandStateDepth);
    RegisterCommandExecutor({100, 2999, cmdtest::RecordExecution});
}

TEST_F(CommandExecutionTest, CommandsWithoutAnExecutorAreDisabledAsNotYetAvailable) {
    // Only the range is filled in, so registering this leaves 15000 to 17999 without a function to
    // run. RegisterCommandExecutor hands back the entry it displaced, which the last line
    // restores.
    TCommandExecutor none;
    none.first = 15000;
    none.last = 17999;
    TCommandExecutor previous = RegisterCommandExecutor(none);
    EXPECT_FALSE(CommandManager().IsCommandEnabled(15001));
    EXPECT_EQ(kReasonNotAvailableYet, Reason());
    // Executing a disabled command must be harmless: it neither fails nor reaches a recorder.
    CommandManager().ExecuteCommand(15001);
    EXPECT_TRUE(log.executed.empty());
    // An executor that handles only some identifiers of its range bridges the rest.
    RegisterCommandExecutor({15000, 17999, cmdtest::RecordExecution, [](int32_t id) { return id == 15001; }});
    // The fourth member is asked for each identifier: 15001 is accepted, while 15750 lies in the
    // same range but is turned down.
    EXPECT_TRUE(CommandManager().IsCommandEnabled(15001));
    EXPECT_FALSE(CommandManager().IsCommandEnabled(15750));
    EXPECT_EQ(kReasonNotAvailableYet, Reason());
    // A rule's own reason comes first.
    context.doc = nullptr;
    // 15750 still has no handler, yet the missing document is reported (0) and not
    // kReasonNotAvailableYet.
    EXPECT_FALSE(CommandManager().IsCommandEnabled(15750));
    EXPECT_EQ(0, Reason());
    RegisterCommandExecutor(previous);
}

TEST_F(CommandExecutionTest, PushedDocumentsNestAndPopBackToTheActiveOne) {
    TDoc a(true), b(true);
    EXPECT_EQ(doc.get(), CurrentDoc());
    // The stack is given plain pointers to local documents, so both must be popped before they go
    // out of scope.
    PushCurrentDoc(&a);
    PushCurrentDoc(&b);
    EXPECT_EQ(&b, CurrentDoc());
    PopCurrentDoc();
    EXPECT_EQ(&a, CurrentDoc());
    PopCurrentDoc();
    EXPECT_EQ(doc.get(), CurrentDoc());
    PopCurrentDoc();  // unbalanced: still the active document
    EXPECT_EQ(doc.get(), CurrentDoc());
    // With nothing pushed, CurrentDoc follows the active document directly, null included.
    log.active = nullptr;
    EXPECT_EQ(nullptr, CurrentDoc());
}

TEST_F(CommandExecutionTest, EditMessagesBecomeCommands) {
    // Cut and paste depend on these states, so the context has to offer both a selection and
    // something to paste.
    context.hasSelection = true;
    context.pasteAvailable = true;
    struct Case {
        uint32_t message;
        int32_t command;
    };
    // The command names test gives 3420 the caption "C&ut" and 3360 the caption "&Paste".
    const Case cases[] = {{0x300, 3420}, {0x301, 3340}, {0x302, 3360}, {0x303, 3200}};
    for (const Case& c : cases) {
        log.executed.clear();
        intptr_t result = 0;
        EXPECT_TRUE(CommandManager().HandleEditMessage(c.message, result));
        EXPECT_EQ(1, result);
        EXPECT_EQ(std::vector<int32_t>{c.command}, log.executed);
    }
    // An unhandled message must leave the caller's result alone; 5 differs from the 1 that a
    // handled message stores.
    intptr_t result = 5;
    EXPECT_FALSE(CommandManager().HandleEditMessage(0x304, result));
    EXPECT_EQ(5, result);
}

}  // namespace commandexecutiontest
