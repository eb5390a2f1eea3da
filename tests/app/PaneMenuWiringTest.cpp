// The report boxes' "&Expand All" and "&Collapse All" through the program's command wiring: offered only while
// a pane holds the menu, and run on the pane last made or pressed.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>

#include "CommandWiringStartup.h"
#include "commands/CommandManager.h"
#include "commands/state/CommandContext.h"
#include "dialogs/panes/RevealPane.h"
#include "dialogs/panes/SectionsPane.h"
#include "document/Doc.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/settings/Options.h"
#include "framework/panels/HyperBox.h"

// The two commands act on one pane at a time, and the test tells which by the category masks in
// the options: collapsing sets a pane's mask to 0 and leaves the other's alone. The menu starts
// with the pane created last, moves with a right press, and goes away with the panes.
TEST(PaneMenuWiring, ExpandAndCollapseAllGoToThePaneHoldingTheMenu) {
    apptest::StartCommandWiring();
    TOptionsScope options;
    HWND host = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 40, 40, 300, 400, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(nullptr, host);
    auto doc = std::make_unique<TDoc>(true);
    InvalidateCommandContext();
    EXPECT_FALSE(CommandManager().IsCommandEnabled(kCmdExpandHyperBox)) << "no pane: not offered";
    {
        std::unique_ptr<TSectionsPane> sections(CreateSectionsPane(host, doc.get()));
        std::unique_ptr<TRevealPane> reveal(CreateRevealPane(host, doc.get()));
        // The context is invalidated whenever panes have come or gone, before the manager is asked
        // again whether the commands are enabled.
        InvalidateCommandContext();
        ASSERT_TRUE(CommandManager().IsCommandEnabled(kCmdCollapseHyperBox));
        CommandManager().ExecuteCommand(kCmdCollapseHyperBox);
        EXPECT_EQ(0, Options().internal.revealCategories) << "the pane made last";
        // The sections mask still has its starting value, so the collapse reached the reveal pane
        // alone.
        EXPECT_EQ(255, Options().internal.sectManPropCategories);
        // A press on the sections pane's box gives it the menu.
        SendMessageW(sections->Report()->Handle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
        SendMessageW(sections->Report()->Handle(), WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
        CommandManager().ExecuteCommand(kCmdCollapseHyperBox);
        EXPECT_EQ(0, Options().internal.sectManPropCategories);
        CommandManager().ExecuteCommand(kCmdExpandHyperBox);
        // Expanding sets the seven low bits, 127, and does not bring back the 255 the mask started
        // with.
        EXPECT_EQ(127, Options().internal.sectManPropCategories);
        EXPECT_EQ(0, Options().internal.revealCategories);
    }
    InvalidateCommandContext();
    EXPECT_FALSE(CommandManager().IsCommandEnabled(kCmdExpandHyperBox)) << "the panes went";
    // Both panes were freed at the end of the block above, before their host window is destroyed.
    DestroyWindow(host);
}
