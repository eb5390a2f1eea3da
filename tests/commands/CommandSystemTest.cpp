// What the command system installs into lower folders at start-up.
#include <gtest/gtest.h>

#include "commands/CommandExecution.h"
#include "commands/CommandManager.h"
#include "commands/CommandSystem.h"
#include "document/styles/Style.h"
#include "layout/CaretBitmap.h"

TEST(CommandSystemTest, CaretMarkerStateAndStyleHotKeyTextsComeFromTheCommandSystem) {
    TCaretBitmapServices savedCaret = Answers<TCaretBitmapServices>();
    TStyleServices savedStyles = Answers<TStyleServices>();
    uint32_t savedFlags = CommandManager().Flags;
    const std::vector<TCommandExecutor> savedExecutors = RegisteredCommandExecutors();
    InstallCommandSystem();
    ASSERT_NE(nullptr, Answers<TCaretBitmapServices>().markerState);
    CommandManager().Flags &= ~cfCaretMarker;
    EXPECT_FALSE(Answers<TCaretBitmapServices>().markerState());
    CommandManager().Flags |= cfCaretMarker;
    EXPECT_TRUE(Answers<TCaretBitmapServices>().markerState());
    ASSERT_NE(nullptr, Answers<TStyleServices>().hotKeyText);
    EXPECT_EQ("Ctrl+Shift+Alt+1", Answers<TStyleServices>().hotKeyText(0x3107));
    EXPECT_EQ("", Answers<TStyleServices>().hotKeyText(0));
    CommandManager().Flags = savedFlags;
    Install<TCaretBitmapServices>(savedCaret);
    Install<TStyleServices>(savedStyles);
    RestoreCommandExecutors(savedExecutors);
}

TEST(CommandSystemTest, TheManagerStartsWithItsInitialState) {
    TCommandManager manager;
    EXPECT_EQ(0xE1u, manager.Flags);
    EXPECT_EQ(255, manager.ClipboardTableKind);
    EXPECT_EQ(255, manager.CopiedTableKind);
    EXPECT_NE(nullptr, manager.Favourites);
}
