// The find commands as the program's seams wire them: each is handled once the seams are in, the Find command
// opens the window on its tab, Find Next before any search opens it too, and the option commands switch what
// the command states show.
#include <gtest/gtest.h>

#include "app/FindSeams.h"
#include "app/OptionsHolder.h"
#include "app/Seams.h"
#include "commands/executors/EditCommands.h"
#include "commands/procedures/Procedures.h"
#include "commands/procedures/ProceduresHooks.h"
#include "commands/state/CommandContext.h"
#include "dialogs/FindReplaceForm.h"
#include "document/TextDocSupport.h"
#include "foundation/settings/Options.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/strings/StringList.h"
#include "framework/controls/ComboBox.h"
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
                                     kCmdFindWildcards, kCmdOpenFindReplaceDialog};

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
    EXPECT_FALSE(FindReplaceFormExists()) << "made when a command first needs it, not at start-up";
    RunCommand(kCmdReplace);
    EXPECT_TRUE(FindReplaceForm().Visible());
    EXPECT_EQ(FindReplaceForm().tab, ftReplace);
    EXPECT_TRUE(FindReplaceForm().closed) << "closing ends the series of searches";
    FindReplaceForm().Hide();
    // The window's scope choice counts only while it shows one.
    ASSERT_TRUE(FindSession().ui.scopeChoice);
    EXPECT_EQ(FindSession().ui.scopeChoice(), -1);
    RunCommand(kCmdFindNext);  // nothing searched yet: the window asks for the text
    EXPECT_TRUE(FindReplaceForm().Visible());
    EXPECT_EQ(FindReplaceForm().tab, ftFind);
    FindReplaceForm().Hide();
    RunCommand(kCmdOpenFindReplaceDialog);  // the tab it was left on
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

// The remembered window settings go into the session at start-up, into the window once a command makes it, and
// come back equal at exit:
// the first history item stays on top, the boxes start empty, a window never shown keeps its given place and a
// shown one gives where it stands.
TEST(FindSeams, SettingsTakenAtStartAndKeptAtExit) {
    TSeamsScope seams;
    TFindSession& session = FindSession();
    const uint8_t flagsBefore = session.optionFlags;
    const bool layoutBefore = session.longLayout;
    const std::vector<std::wstring> findsBefore = session.findHistory, replacesBefore = session.replaceHistory;
    TFindReplaceState stored;
    stored.x = 40;
    stored.y = 50;
    stored.size = 1;
    stored.flags = ffExactMatch | ffBackward;
    stored.finds = {L"newest", L"Newest", L"oldest"};  // exact match on: both spellings stay
    stored.replaces = {L"r1"};
    session.findText = L"typed";
    TakeFindSettings(stored);
    EXPECT_EQ(session.findHistory, stored.finds);
    EXPECT_EQ(session.replaceHistory, stored.replaces);
    EXPECT_TRUE(session.findText.empty());
    EXPECT_TRUE(session.longLayout);
    EXPECT_TRUE(session.Options().backward);
    EXPECT_FALSE(FindReplaceFormExists()) << "the settings alone do not make the window";

    TFindReplaceState back;
    KeepFindSettings(back);
    EXPECT_EQ(back.x, 40);
    EXPECT_EQ(back.y, 50);
    EXPECT_EQ(back.size, 1);
    EXPECT_EQ(back.flags, stored.flags);
    EXPECT_EQ(back.finds, stored.finds);
    EXPECT_EQ(back.replaces, stored.replaces);

    stored.flags = 0;  // exact match off: an entry differing only in case is one entry
    TakeFindSettings(stored);
    EXPECT_EQ(session.findHistory, (std::vector<std::wstring>{L"Newest", L"oldest"}));

    RunCommand(kCmdOpenFindReplaceDialog);
    ASSERT_TRUE(FindReplaceFormExists());
    EXPECT_EQ(FindReplaceForm().SavedLeft, 40) << "the window made late takes the stored place";
    EXPECT_EQ(FindReplaceForm().SavedTop, 50);
    TWideStringList finds;
    FindReplaceForm().FindCmbBx->GetItemsW(finds);
    ASSERT_EQ(finds.Count(), 2) << "and its box the history";
    EXPECT_EQ(finds[0], L"Newest");
    FindReplaceForm().SetBounds(70, 80, FindReplaceForm().Width(), FindReplaceForm().Height());
    KeepFindSettings(back);
    EXPECT_EQ(back.x, 70);
    EXPECT_EQ(back.y, 80);
    FindReplaceForm().Hide();
    session.optionFlags = flagsBefore;
    session.longLayout = layoutBefore;
    session.findHistory = findsBefore;
    session.replaceHistory = replacesBefore;
}

// Browse object "Find" as the seams wire it: Ctrl+PgDn and Ctrl+PgUp select the next and the previous match of
// the window's pattern, the window's own direction kept; without a pattern the window opens on its Find tab.
TEST(FindSeams, BrowseObjectFind) {
    const TOptionsScope options;
    Options().internal.navObjType = 0;  // "Find"
    EXPECT_FALSE(BrowseObjectBuilt(0));
    {
        TSeamsScope seams;
        EXPECT_TRUE(BrowseObjectBuilt(0));
        TFindSession& session = FindSession();
        const std::wstring textBefore = session.findText;
        const uint8_t flagsBefore = session.optionFlags;
        session.optionFlags = ffBackward;
        auto doc = doctest::DocOf({"cat one{2}", "dog{2}", "cat two{2}"});
        session.findText = L"cat";
        BrowseObject(*doc, kCmdNextBrowseObject);
        ASSERT_TRUE(doc->HasSelection());
        EXPECT_EQ(doc->Selection->GetRange(0)->StartPos.ParIndex, 0);
        BrowseObject(*doc, kCmdNextBrowseObject);
        EXPECT_EQ(doc->Selection->GetRange(0)->StartPos.ParIndex, 2);
        BrowseObject(*doc, kCmdPreviousBrowseObject);
        EXPECT_EQ(doc->Selection->GetRange(0)->StartPos.ParIndex, 0);
        EXPECT_EQ(session.optionFlags, ffBackward);
        EXPECT_FALSE(FindReplaceForm().Visible());

        session.findText.clear();
        BrowseObject(*doc, kCmdNextBrowseObject);
        EXPECT_TRUE(FindReplaceForm().Visible());
        EXPECT_EQ(FindReplaceForm().tab, ftFind);
        FindReplaceForm().Hide();
        session.findText = textBefore;
        session.optionFlags = flagsBefore;
        session.Forget(*doc);
    }
}
