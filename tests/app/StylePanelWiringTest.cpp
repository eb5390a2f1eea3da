// The Styles pane through the program's own start-up wiring: the board has a pane for the styles tab, the
// pane's commands are answered and act on the active document's highlighted style, and the command states
// learn whether a style is highlighted, whether it is the default one and whether a paragraph carries it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/DocDispatcher.h"
#include "app/Seams.h"
#include "app/StylePanelSeams.h"
#include "commands/procedures/ProceduresHooks.h"
#include "commands/state/CommandContext.h"
#include "dialogs/panes/PaneMemory.h"
#include "dialogs/styles/StyleTestSupport.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "docwindow/panels/BoardPane.h"
#include "docwindow/panels/ControlBoardTabs.h"
#include "foundation/CommandIds.h"
#include "foundation/Seam.h"
#include "foundation/interaction/AskUser.h"

namespace {

int AnswerYes(const std::string&, TMsgKind, uint16_t) {
    return mrYes;
}

constexpr int32_t kPaneCommands[] = {kCmdNewStyle,
                                     kCmdModifyStyle,
                                     kCmdUpdateHighlightedStyleToMatchDocumentSelection,
                                     kCmdDeleteStyle,
                                     kCmdApplyStyleToDocumentSelection,
                                     kCmdSelectParagraphsAssociatedWithHighlightedStyle,
                                     kCmdImportStyles};

class StylePanelWiringTest : public styletest::StyleFamilyFixture {
protected:
    void TearDown() override {
        SetActiveDoc(nullptr);
        ForgetPaneMemory(*doc);
        StyleFamilyFixture::TearDown();
    }
};

}  // namespace

TEST_F(StylePanelWiringTest, TheStylesTabAndCommandsAreAnsweredAtStartUp) {
    Styles().GetStyle(kNormal)->BuiltInId = bsNormal;
    InstallSeams();
    EXPECT_TRUE(BoardPaneAvailable(btStyles));
    for (int32_t id : kPaneCommands) EXPECT_NE(CommandHook(id), nullptr) << id;
    SetActiveDoc(doc.get());
    TSeamScope<TAskUserServices> yes({&AnswerYes});

    // The states: nothing highlighted, then the default style, then a style no paragraph carries.
    TCommandContext none;
    FillStylePanelContext(none);
    EXPECT_FALSE(none.styleHighlighted);
    PaneMemoryOf(*doc).highlightedStyle = "Normal";
    TCommandContext normal;
    FillStylePanelContext(normal);
    EXPECT_TRUE(normal.styleHighlighted);
    EXPECT_TRUE(normal.styleIsDefault);
    EXPECT_TRUE(normal.styleHasReachablePars);
    EXPECT_EQ(normal.highlightedStyleName, "Normal");
    AddStyle("Unused", kNormal);
    PaneMemoryOf(*doc).highlightedStyle = "Unused";
    TCommandContext unused;
    FillStylePanelContext(unused);
    EXPECT_FALSE(unused.styleIsDefault);
    EXPECT_FALSE(unused.styleHasReachablePars);

    // Delete through the installed command: the highlighted style goes, in one undo step.
    PaneMemoryOf(*doc).highlightedStyle = "D";
    CommandHook(kCmdDeleteStyle)(kCmdDeleteStyle);
    EXPECT_LT(Styles().IndexOfName("D"), 0);
    doc->Undo(true);
    EXPECT_GE(Styles().IndexOfName("D"), 0);

    RemoveSeams();
    for (int32_t id : kPaneCommands) EXPECT_EQ(CommandHook(id), nullptr) << id;
    EXPECT_FALSE(BoardPaneAvailable(btStyles));
}
