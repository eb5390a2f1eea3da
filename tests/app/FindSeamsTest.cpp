// The find commands as the program's seams wire them: each is handled once the seams are in, the Find command
// opens the window on its tab, Find Next before any search opens it too, and the option commands switch what
// the command states show.
#include <gtest/gtest.h>

#include "app/Seams.h"
#include "commands/executors/EditCommands.h"
#include "commands/procedures/ProceduresHooks.h"
#include "commands/state/CommandContext.h"
#include "dialogs/FindReplaceForm.h"
#include "foundation/CommandIds.h"
#include "tools/find/FindSession.h"

namespace {

class TSeamsScope {
public:
    TSeamsScope() { InstallSeams(); }
    ~TSeamsScope() { RemoveSeams(); }
};

constexpr int32_t kFindCommands[] = {kCmdFind3640,          kCmdReplace,       kCmdFindNext,
                                     kCmdReplaceNext,       kCmdRedoLastFindReplaceOperation,
                                     kCmdReplaceAllNextOccurrences, kCmdFindWholeWords, kCmdFindExactMatch,
                                     kCmdFindWildcards};

void RunCommand(int32_t id) {
    TCommandHook hook = CommandHook(id);
    ASSERT_NE(hook, nullptr) << id;
    hook(id);
}

}  // namespace

TEST(FindSeams, TheFindCommandsAreHandledOnlyOnceTheSeamsAreIn) {
    for (int32_t id : kFindCommands) EXPECT_FALSE(EditCommandHandles(id)) << id;
    {
        TSeamsScope seams;
        for (int32_t id : kFindCommands) EXPECT_TRUE(EditCommandHandles(id)) << id;
    }
    for (int32_t id : kFindCommands) EXPECT_FALSE(EditCommandHandles(id)) << id;
}

TEST(FindSeams, FindAndFindNextOpenTheWindow) {
    TSeamsScope seams;
    ASSERT_TRUE(FindReplaceFormExists());  // made hidden by the start-up
    EXPECT_FALSE(FindReplaceForm().Visible());
    RunCommand(kCmdReplace);
    EXPECT_TRUE(FindReplaceForm().Visible());
    EXPECT_EQ(FindReplaceForm().tab, ftReplace);
    FindReplaceForm().Hide();
    RunCommand(kCmdFindNext);  // nothing searched yet: the window asks for the text
    EXPECT_TRUE(FindReplaceForm().Visible());
    EXPECT_EQ(FindReplaceForm().tab, ftFind);
    FindReplaceForm().Hide();
}

TEST(FindSeams, OptionCommandsSwitchTheSessionAndTheCommandStates) {
    TSeamsScope seams;
    const uint8_t before = FindSession().optionFlags;
    RunCommand(kCmdFindWildcards);
    InvalidateCommandContext();
    EXPECT_EQ(FindSession().optionFlags, before ^ ffWildcards);
    EXPECT_EQ(CurrentCommandContext().findWildcards, (FindSession().optionFlags & ffWildcards) != 0);
    RunCommand(kCmdFindWildcards);
    RunCommand(kCmdFindExactMatch);
    InvalidateCommandContext();
    EXPECT_EQ(CurrentCommandContext().findExactMatch, (FindSession().optionFlags & ffExactMatch) != 0);
    RunCommand(kCmdFindExactMatch);
    EXPECT_EQ(FindSession().optionFlags, before);
}
