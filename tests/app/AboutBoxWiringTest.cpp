// Help > About through the program's own start-up wiring: the help commands' About entry is the shell's box,
// and the command opens it; OK closes it.
#include <gtest/gtest.h>

#include <string>

#include "StartedProgram.h"
#include "commands/CommandManager.h"
#include "commands/help/HelpCommands.h"
#include "commands/state/CommandContext.h"
#include "dialogs/format/ModalDriver.h"
#include "foundation/CommandIds.h"

namespace aboutboxwiringtest {

namespace {

using D = TModalDriver;
constexpr const char* kAboutCaption = "About Velmoran Word Processor";

class AboutBoxWiring : public apptest::TStartedProgram {
protected:
    AboutBoxWiring() = default;
};

}  // namespace

TEST_F(AboutBoxWiring, TheCommandAndTheHelpEntryOpenTheBox) {
    const auto show = Answers<THelpCommandServices>().showAboutBox;
    ASSERT_NE(show, nullptr) << "the shell answers the help commands' About box";
    {
        D driver(kAboutCaption, {D::ClickOn("OK")});
        show();
        EXPECT_TRUE(driver.Finished());
    }
    InvalidateCommandContext();
    ASSERT_TRUE(CommandManager().IsCommandEnabled(kCmdAboutVelmoran));
    D driver(kAboutCaption, {D::ClickOn("OK")});
    CommandManager().ExecuteCommand(kCmdAboutVelmoran);
    EXPECT_TRUE(driver.Finished());
}

}  // namespace aboutboxwiringtest
