// The style editor's key checks answered by the hot-key manager the command system installs at start-up: a
// command's built-in key is named in the question and leaves the command only on Yes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/CommandExecution.h"
#include "commands/CommandSystem.h"
#include "commands/hotkeys/HotKeyManager.h"
#include "dialogs/styles/StyleHotKeys.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "foundation/CommandIds.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/Seam.h"

namespace {

std::vector<std::string> gAsked;
int gReply = mrNo;

int Reply(const std::string& text, TMsgKind, uint16_t) {
    gAsked.push_back(text);
    return gReply;
}

}  // namespace

TEST(StyleHotKeyWiring, ACommandsKeyGoesToTheStyleOnlyOnYes) {
    const TStyleHotKeyServices savedKeys = Answers<TStyleHotKeyServices>();
    const TStyleServices savedStyles = Answers<TStyleServices>();
    const std::vector<TCommandExecutor> savedExecutors = RegisteredCommandExecutors();
    InstallCommandSystem();
    TAskUserServices user;
    user.msgBox = Reply;
    TSeamScope<TAskUserServices> answers(user);
    gAsked.clear();

    TStyleList styles;
    auto* style = new TStyle(&styles);
    style->Name = style->DisplayName = "Quote";
    styles.AddStyle(style);
    const uint32_t ctrlB = HotKeyCode(4, 'B');
    ASSERT_EQ(HotKeyManager().FindCommandOfKey(ctrlB), kCmdBold);
    TStyle edited(&styles, *style);
    edited.HotKey = static_cast<int32_t>(ctrlB);

    gReply = mrNo;
    EXPECT_FALSE(AcceptStyleHotKey(styles, 0, edited));
    EXPECT_EQ(HotKeyManager().FindCommandOfKey(ctrlB), kCmdBold);
    gReply = mrYes;
    EXPECT_TRUE(AcceptStyleHotKey(styles, 0, edited));
    EXPECT_EQ(HotKeyManager().FindCommandOfKey(ctrlB), -1);
    ASSERT_EQ(gAsked.size(), 2u);
    EXPECT_EQ(gAsked[0],
              "The \"Ctrl+B\" hot key is already assigned to the \"Bold\" command.\rWould you like to reassign this "
              "hot key to style \"Quote\"?");

    // Ctrl+Page Up moves the caret: reserved, refused before any owner is asked about.
    edited.HotKey = static_cast<int32_t>(HotKeyCode(4, 0x21));
    EXPECT_FALSE(AcceptStyleHotKey(styles, 0, edited));
    ASSERT_EQ(gAsked.size(), 3u);
    EXPECT_EQ(gAsked[2], "The \"Ctrl+PgUp\" hot key is reserved. Please choose another hot key.");

    HotKeyManager().DeleteOverride(kCmdBold);
    RestoreCommandExecutors(savedExecutors);
    Install<TStyleServices>(savedStyles);
    Install<TStyleHotKeyServices>(savedKeys);
}
