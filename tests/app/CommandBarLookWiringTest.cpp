// How the program's own start-up wiring reaches the command bars' painting: the buttons are drawn available
// while start-up runs and show their own states once it is over.
#include <gtest/gtest.h>

#include "StartedProgram.h"
#include "app/ShellState.h"
#include "dialogs/bars/CommandBarServices.h"

namespace {

class CommandBarLookWiringTest : public apptest::TStartedProgram {};

TEST_F(CommandBarLookWiringTest, TheBarsFollowTheProgramsStartUp) {
    ASSERT_NE(Answers<TCommandBarServices>().startingUp, nullptr);
    const bool saved = ShellState().startingUp;
    struct TCase {
        bool startingUp;
    } cases[] = {{true}, {false}};
    for (const TCase& c : cases) {
        ShellState().startingUp = c.startingUp;
        EXPECT_EQ(BarsStartingUp(), c.startingUp);
    }
    ShellState().startingUp = saved;
}

}  // namespace
