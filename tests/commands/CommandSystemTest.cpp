// What the command system installs into lower folders at start-up.
#include <gtest/gtest.h>

#include "commands/CommandExecution.h"
#include "commands/CommandManager.h"
#include "commands/CommandSystem.h"
#include "document/Doc.h"
#include "document/styles/Style.h"
#include "editing/DispatchServices.h"
#include "editing/commands/ChangeCase.h"
#include "layout/caret/CaretBitmap.h"

TEST(CommandSystemTest, CaretMarkerStateAndStyleHotKeyTextsComeFromTheCommandSystem) {
    // InstallCommandSystem replaces services and executors for the whole process, so everything it
    // touches is saved first and put back at the end.
    TCaretBitmapServices savedCaret = Answers<TCaretBitmapServices>();
    TStyleServices savedStyles = Answers<TStyleServices>();
    uint32_t savedFlags = CommandManager().Flags;
    const std::vector<TCommandExecutor> savedExecutors = RegisteredCommandExecutors();
    InstallCommandSystem();
    // Asserted and not merely expected, because the next lines call through this pointer.
    ASSERT_NE(nullptr, Answers<TCaretBitmapServices>().markerState);
    // Clearing and then setting the bit shows that markerState reads the manager's flag on each
    // call and keeps no copy from installation.
    CommandManager().Flags &= ~cfCaretMarker;
    EXPECT_FALSE(Answers<TCaretBitmapServices>().markerState());
    CommandManager().Flags |= cfCaretMarker;
    EXPECT_TRUE(Answers<TCaretBitmapServices>().markerState());
    ASSERT_NE(nullptr, Answers<TStyleServices>().hotKeyText);
    // The low byte holds the modifiers, 1 for Shift, 2 for Alt and 4 for Ctrl, so 07 is all three;
    // the next byte, 0x31, is the character 1.
    EXPECT_EQ("Ctrl+Shift+Alt+1", Answers<TStyleServices>().hotKeyText(0x3107));
    EXPECT_EQ("", Answers<TStyleServices>().hotKeyText(0));
    CommandManager().Flags = savedFlags;
    Install<TCaretBitmapServices>(savedCaret);
    Install<TStyleServices>(savedStyles);
    RestoreCommandExecutors(savedExecutors);
}

// Going to the last edit draws the caret with its marker while it runs: the command system answers the flag.
TEST(CommandSystemTest, GoingToTheLastEditMarksTheCaretWhileItRuns) {
    const TCaretBitmapServices savedCaret = Answers<TCaretBitmapServices>();
    const TStyleServices savedStyles = Answers<TStyleServices>();
    const TDispatchServices savedDispatch = Answers<TDispatchServices>();
    const uint32_t savedFlags = CommandManager().Flags;
    const std::vector<TCommandExecutor> savedExecutors = RegisteredCommandExecutors();
    InstallCommandSystem();
    // Static, so that the lambda can write it without a capture; it is reset separately because a
    // static keeps its value when the test is repeated.
    static bool markedWhileAsking;
    markedWhileAsking = false;
    // Copied after the installation, so the probe keeps the other dispatch services as they are
    // now.
    TDispatchServices probe = Answers<TDispatchServices>();
    probe.takeLastEdit = [](TDoc*&, TCompoundFragment*&, int32_t&, int32_t&) {
        // Samples the flag at the moment GoToLastEdit asks for the edit. Returning false without
        // filling the arguments gives it no place to go.
        markedWhileAsking = (CommandManager().Flags & cfCaretMarker) != 0;
        return false;
    };
    Install<TDispatchServices>(probe);
    // Starting with the bit clear means that only GoToLastEdit can have set it.
    CommandManager().Flags &= ~cfCaretMarker;
    TDoc doc(true);
    GoToLastEdit(doc);
    EXPECT_TRUE(markedWhileAsking);
    // The bit must be cleared again even though no edit was found.
    EXPECT_EQ(0u, CommandManager().Flags & cfCaretMarker);
    CommandManager().Flags = savedFlags;
    Install<TDispatchServices>(savedDispatch);
    Install<TCaretBitmapServices>(savedCaret);
    Install<TStyleServices>(savedStyles);
    RestoreCommandExecutors(savedExecutors);
}

TEST(CommandSystemTest, TheManagerStartsWithItsInitialState) {
    // A fresh local object, since the shared manager may carry flags left by other tests.
    TCommandManager manager;
    // 0xE1 is 0x80 + 0x40 + 0x20 + 0x01, so four flags are set from the start.
    EXPECT_EQ(0xE1u, manager.Flags);
    EXPECT_EQ(255, manager.ClipboardTableKind);
    EXPECT_EQ(255, manager.CopiedTableKind);
    EXPECT_NE(nullptr, manager.Favourites);
}
