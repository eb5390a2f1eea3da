// The Control Board's find pane as the program's start-up wires it: the Find command opens the pane instead of
// the window, typing in the pane's box searches the active document in idle slices and lists its hits, the
// painter shows them only in a searched document, a result link selects its hit, and an edit makes the pane
// search the changed document again.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <string>

#include "StartedProgram.h"

#include "app/DocDispatcher.h"
#include "app/DocumentsBridge.h"
#include "app/FindPanelSeams.h"
#include "app/MainForm.h"
#include "app/OptionsHolder.h"
#include "app/Startup.h"
#include "commands/CommandManager.h"
#include "commands/state/CommandContext.h"
#include "dialogs/FindReplaceForm.h"
#include "docwindow/panels/ControlBoard.h"
#include "docwindow/panels/ControlBoardTabs.h"
#include "docwindow/panels/FindPanel.h"
#include "document/Doc.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "foundation/settings/Settings.h"
#include "framework/FrameworkSettings.h"
#include "framework/application/App.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Label.h"
#include "framework/msgbox/MessageBox.h"
#include "framework/panels/HyperBox.h"
#include "layout/paint/Painting.h"
#include "layout/view/DocView.h"
#include "layout/view/FindHighlight.h"
#include "layout/view/ViewFeatures.h"
#include "tools/find/FindSession.h"
#include "tools/find/PanelHits.h"

namespace {

// The editing option that makes the Find command use the pane.
constexpr uint32_t kUseFindPane = 1u << 21;

int AnswerNo(const std::string&, TMsgKind, uint16_t) {
    return mrNo;
}

const char kHarbour[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 \\pard The harbour wall\\par \\pard No match here\\par "
    "\\pard A harbour and a harbour\\par}";
const char kOther[] = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 \\pard harbour too\\par}";

class FindPanelWiring : public apptest::TStartedProgram {
protected:
    FindPanelWiring() : TStartedProgram(AnswerNo) {}

    void SetUp() override {
        TStartedProgram::SetUp();
        form_->SetBounds(0, 0, 1000, 700);
        form_->Show();
        FindSession().findText.clear();
        FindSession().replaceText.clear();
        FindSession().optionFlags = 0;
        FindSession().longLayout = false;
    }
    TDoc* Open(const std::string& name, const std::string& rtf) {
        const std::string path = folder_ + name;
        std::ofstream(path, std::ios::binary) << rtf;
        EXPECT_TRUE(OpenDocumentFile(path));
        Refresh();
        return ActiveDocument();
    }
    void Refresh() {
        Application()->ProcessMessages();
        InvalidateCommandContext();
        form_->UpdateUI();
        Application()->ProcessMessages();
    }
    void Run(int32_t id) {
        InvalidateCommandContext();
        CommandManager().ExecuteCommand(id);
        Refresh();
    }
    // Idle passes until the pane has searched its scope through.
    void SearchThrough(TFindPanel& pane) {
        for (int i = 0; i < 200 && !(pane.ResultsComplete() && pane.PatternValid()); ++i) {
            FindPaneIdleStep();  // the idle handler's step, which the start-up's idle handler runs
            Refresh();
        }
        // The results show once the second after the last change has passed.
        pane.Restart(GetTickCount() - kResultsDelayMs - 1);
        Refresh();
    }
    TFindPanel& Type(const std::wstring& text) {
        TFindPanel* pane = FindPanel();
        EXPECT_NE(pane, nullptr);
        pane->FindCmbBx->SetTextW(text);
        pane->FindTextTyped();
        SearchThrough(*pane);
        return *pane;
    }
};

}  // namespace

TEST_F(FindPanelWiring, TheStartUpAnswersThePanesQuestions) {
    const TViewFeatureServices& view = Answers<TViewFeatureServices>();
    EXPECT_NE(view.findPageShown, nullptr);
    EXPECT_NE(view.findPanelHighlights, nullptr);
    EXPECT_NE(view.isFindScopeDoc, nullptr);
    EXPECT_NE(view.setFindRestartTick, nullptr);
    EXPECT_NE(view.showNextSelectedItem, nullptr);
    EXPECT_TRUE(BoardPaneAvailable(btFind)) << "the board can host the pane";
}

TEST_F(FindPanelWiring, FindOpensThePaneWhoseHitsAreListedHighlightedAndSelectable) {
    TDoc* doc = Open("harbour.rtf", kHarbour);
    ASSERT_NE(doc, nullptr);
    Options().optionFlags |= kUseFindPane;
    Run(kCmdFind3640);
    ASSERT_NE(FindPanel(), nullptr) << "Find made the pane";
    EXPECT_TRUE(FindPanelShown());
    EXPECT_FALSE(FindReplaceFormExists() && FindReplaceForm().Visible()) << "the pane serves instead of the window";

    TFindPanel& pane = Type(L"harbour");
    EXPECT_EQ(FindSession().findText, L"harbour") << "the pane's box is the window's \"Find what\"";
    ASSERT_TRUE(pane.ResultsComplete());
    EXPECT_EQ(pane.TotalHits(), 3);
    EXPECT_EQ(pane.StatusLbl->GetCaption(), "Results (3):");
    EXPECT_NE(pane.ResultBox->Text.find(L"\x01\x02" L"1000:2\x03"), std::wstring::npos) << "the third hit's link";
    EXPECT_TRUE(ShowsFindHighlight(*doc));

    // A hit's link selects it in the document.
    pane.ResultLinkClick(frlFirstHit + 0, 1);
    ASSERT_TRUE(doc->HasSingleRangeSelection());
    const TDocRangeRec selected = *doc->Selection->GetRange(0);
    EXPECT_EQ(selected.StartPos.ParIndex, 2);
    EXPECT_EQ(selected.StartPos.CharIndex, 2);
    EXPECT_EQ(selected.EndPos.CharIndex, 9);

    // Another document becomes the active one: the pane searches it, and the first no longer shows hits.
    TDoc* other = Open("other.rtf", kOther);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(other, doc);
    SearchThrough(pane);
    EXPECT_TRUE(ShowsFindHighlight(*other));
    EXPECT_FALSE(ShowsFindHighlight(*doc)) << "not among the documents searched";
}

TEST_F(FindPanelWiring, AnEditMakesThePaneSearchTheDocumentAgain) {
    TDoc* doc = Open("harbour.rtf", kHarbour);
    ASSERT_NE(doc, nullptr);
    Options().optionFlags |= kUseFindPane;
    Run(kCmdFind3640);
    TFindPanel& pane = Type(L"harbour");
    ASSERT_EQ(pane.TotalHits(), 3);
    pane.ResultLinkClick(frlFirstHit + 0, 0);
    Run(kCmdDelete);  // the selected hit goes
    EXPECT_FALSE(PanelHitsCurrent(*doc)) << "the edit dropped the hits";
    SearchThrough(pane);
    EXPECT_EQ(pane.TotalHits(), 2);
    EXPECT_EQ(pane.StatusLbl->GetCaption(), "Results (2):");
}

TEST_F(FindPanelWiring, WithTheOptionOffFindOpensTheWindow) {
    ASSERT_NE(Open("harbour.rtf", kHarbour), nullptr);
    Options().optionFlags &= ~kUseFindPane;
    Run(kCmdFind3640);
    ASSERT_TRUE(FindReplaceFormExists());
    EXPECT_TRUE(FindReplaceForm().Visible());
    EXPECT_FALSE(FindPanelShown());
    FindReplaceForm().Hide();
}

TEST_F(FindPanelWiring, WhileTheWindowShowsThePaneSaysItIsUnavailable) {
    ASSERT_NE(Open("harbour.rtf", kHarbour), nullptr);
    Options().optionFlags |= kUseFindPane;
    Run(kCmdFind3640);
    TFindPanel* pane = FindPanel();
    ASSERT_NE(pane, nullptr);
    Run(kCmdOpenFindReplaceDialog);
    ASSERT_TRUE(FindReplaceForm().Visible());
    Refresh();
    EXPECT_EQ(pane->ResultBox->Text, L"This tool is unavailable because the \"Find/Replace\" dialog is displaying.");
    EXPECT_FALSE(pane->FindCmbBx->Enabled());
    FindReplaceForm().Hide();
    Refresh();
    EXPECT_TRUE(pane->FindCmbBx->Enabled());
}

// A repaint asked for with a delay (a dropped find highlight, among others) is carried out by the idle handler
// once it is due, and not before.
TEST_F(FindPanelWiring, TheIdleHandlerCarriesOutADelayedRepaintWhenDue) {
    TDoc* doc = Open("harbour.rtf", kHarbour);
    ASSERT_NE(doc, nullptr);
    ScheduleDocRepaint(*doc, 60000);
    FindPaneIdleStep();
    EXPECT_TRUE(doc->View().RepaintPending) << "not due yet";
    ScheduleDocRepaint(*doc, 0);
    FindPaneIdleStep();
    EXPECT_FALSE(doc->View().RepaintPending);
}
