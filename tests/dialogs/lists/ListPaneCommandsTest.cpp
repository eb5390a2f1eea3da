// The Lists pane's commands on a document read from RTF, with the pane in a plain parent window: what their
// states read of the pane, removing, including, copying and editing the highlighted list, and the refusal to
// include the selection in a list a style carries.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/format/ModalDriver.h"
#include "dialogs/lists/ListManager.h"
#include "dialogs/lists/ListPaneCommands.h"
#include "document/Doc.h"
#include "document/HandleTable.h"
#include "document/lists/AutoList.h"
#include "document/paragraphs/Par.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "framework/controls/ListBox.h"
#include "framework/own/Panel.h"
#include "tests/formats/RtfReaderSupport.h"

namespace listpanecommandstest {

namespace {

// Runs the list commands through RunListPaneCommand and reads the outcome from the paragraphs'
// AutoList handles, the pane's highlight and the recorded message boxes. A command takes its list
// from the pane's highlighted row and its target from the document's caret or selection, so both
// have to be set before it runs. The fixture reads a fresh document and fills a new pane for every
// test. RecordBox stands in for the message box, so a refusal is stored in gBoxes instead of
// waiting for a user; gBoxes outlives the fixture and is cleared in SetUp.
std::vector<std::string> gBoxes;
int RecordBox(const std::string& text, TMsgKind, uint16_t) {
    gBoxes.push_back(text);
    return mrOK;
}

// ls1: a numbered list on paragraphs 1 and 2; ls2: an outline list only the style "Listed" carries.
const char* const kRtf =
    "{\\rtf1\\ansi{\\stylesheet{\\s0 Normal;}{\\s1\\ls2\\ilvl0 Listed;}}"
    "{\\*\\listtable{\\list\\listsimple1{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}\\fi-360\\li720}\\listid1}"
    "{\\list{\\listlevel\\levelnfc4{\\leveltext\\'02\\'00);}}{\\listlevel\\levelnfc2{\\leveltext\\'02\\'01);}}"
    "\\listid2}}{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}"
    "{\\listoverride\\listid2\\listoverridecount0\\ls2}}"
    "\\pard plain\\par\\pard\\ls1 one\\par\\pard\\ls1 two\\par\\pard last\\par}";

// Zero means the paragraph is in no list; another value is a handle that ObjectOf turns into the
// TAutoList.
int32_t ListOf(TDoc& doc, int32_t par) { return doc.GetPar(par)->Format.AutoList; }

// The caret alone at the paragraph's start, its format the typing one.
void CaretAt(TDoc& doc, int32_t par) {
    // A range left from an earlier step would otherwise be the command's target instead of the
    // caret's paragraph.
    doc.ClearSelection();
    doc.CaretPos.ParIndex = par;
    doc.CaretPos.CharIndex = 0;
    // Writing the caret's fields moves nothing else, so the typing format is copied by hand;
    // without this it would still describe the paragraph the caret came from.
    doc.CurParFormat = doc.GetPar(par)->Format;
}

class ListPaneCommandsTest : public testing::Test {
protected:
    void SetUp() override {
        gBoxes.clear();
        window_ = CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPEDWINDOW, 0, 0, 260, 420, nullptr, nullptr, nullptr,
                                  nullptr);
        // A failure here skips the test body but not TearDown; host_ is still null then, and
        // deleting null does nothing.
        ASSERT_NE(nullptr, window_);
        host_ = new TPanel(nullptr);
        host_->SetBounds(0, 0, 240, 400);
        host_->SetParentWindow(window_);
        pane_ = CreateListManager(host_);
        read_ = rtftest::ReadRtfText(kRtf);
        ASSERT_TRUE(read_.Ok);
        // Set before Fill, so that both lists get a row and a test can start by naming them as
        // rows 0 and 1.
        Options().view.lstManShowLists = kListFilterAll;
        pane_->Fill(read_.Doc.get());
    }
    void TearDown() override {
        // The pane goes with its host, before the window and before read_, a member that holds the
        // document the pane was filled from.
        delete host_;
        DestroyWindow(window_);
        EXPECT_EQ(nullptr, TListManager::Shown()) << "a freed pane is forgotten";
    }
    TDoc& Doc() { return *read_.Doc; }
    // The pane's row of the list: the numbered one first (paragraphs carry it), then the style's.
    void Highlight(int row) { pane_->ListBx->SetItemIndex(row); }

    TOptionsScope options_;
    TSeamScope<TAskUserServices> boxes_{{&RecordBox}};
    HWND window_ = nullptr;
    TPanel* host_ = nullptr;
    TListManager* pane_ = nullptr;
    rtftest::TReadResult read_;
};

}  // namespace

TEST_F(ListPaneCommandsTest, TheStatesReadThePanesHighlightedList) {
    EXPECT_EQ(pane_, TListManager::Shown());
    TDoc& doc = Doc();
    // The range ends after two characters of "two", yet the test expects allSelected below:
    // touching a paragraph is enough, it need not be covered to its end.
    doc.Select(1, 0, 2, 2);
    Highlight(-1);
    TListPaneFacts facts = ListPaneFacts(doc);
    EXPECT_TRUE(facts.pane);
    EXPECT_FALSE(facts.highlighted);
    Highlight(0);
    facts = ListPaneFacts(doc);
    EXPECT_TRUE(facts.highlighted);
    EXPECT_TRUE(facts.allSelected) << "both of its paragraphs";
    EXPECT_TRUE(facts.caretList);
    // Paragraph 3 is in no list, so both facts must turn false although row 0 stays highlighted.
    doc.Select(3, 0, 3, 2);
    facts = ListPaneFacts(doc);
    EXPECT_FALSE(facts.allSelected);
    EXPECT_FALSE(facts.caretList);
}

TEST_F(ListPaneCommandsTest, IncludeCopyAndRemoveActOnTheHighlightedList) {
    TDoc& doc = Doc();
    Highlight(0);
    const int32_t numbered = ListOf(doc, 1);
    // With 0 here the comparisons below would also hold for a paragraph that is in no list.
    ASSERT_NE(0, numbered);

    CaretAt(doc, 3);
    RunListPaneCommand(doc, kCmdIncludeDocumentSelectionInTheListHighlightedAbove);
    EXPECT_EQ(numbered, ListOf(doc, 3)) << "the last paragraph joins the list";

    CaretAt(doc, 0);
    RunListPaneCommand(doc, kCmdUseHighlightedListTemplateToFormatDocumentSelectionNewList);
    EXPECT_NE(0, ListOf(doc, 0));
    EXPECT_NE(numbered, ListOf(doc, 0)) << "a new list of the same format";
    // The handles differ by now, so the formats are compared through the objects behind them.
    EXPECT_TRUE(SameAutoLists(*ObjectOf<TAutoList>(static_cast<THandle>(ListOf(doc, 0))),
                              *ObjectOf<TAutoList>(static_cast<THandle>(numbered)), 0));
    EXPECT_EQ(-1, pane_->ListBx->GetItemIndex()) << "the pane loses its highlight";

    // The highlight is gone and paragraph 0 now carries a list of its own, so the pane is filled
    // again and the numbered list looked up by its object: it may be in row 0 or row 1.
    pane_->Fill(&doc);
    Highlight(pane_->Lists()[0] == ObjectOf<TAutoList>(static_cast<THandle>(numbered)) ? 0 : 1);
    ASSERT_EQ(ObjectOf<TAutoList>(static_cast<THandle>(numbered)), pane_->Highlighted());
    RunListPaneCommand(doc, kCmdRemoveHighlightedListFormat);
    // Paragraph 3 is among them because it joined the list above; paragraph 0 belongs to the copy
    // and is left out.
    for (int32_t par : {1, 2, 3}) EXPECT_EQ(0, ListOf(doc, par)) << par;
    EXPECT_TRUE(gBoxes.empty());
}

TEST_F(ListPaneCommandsTest, AStylesListRefusesTheSelectionAndEditingCanBeCancelled) {
    TDoc& doc = Doc();
    const std::vector<TAutoList*>& lists = pane_->Lists();
    ASSERT_EQ(2u, lists.size());
    Highlight(1);  // the list only "Listed" carries
    CaretAt(doc, 3);
    RunListPaneCommand(doc, kCmdIncludeDocumentSelectionInTheListHighlightedAbove);
    ASSERT_EQ(1u, gBoxes.size());
    EXPECT_EQ("Sorry but you cannot include the document selection in a style-controlled list.", gBoxes[0]);
    EXPECT_EQ(0, ListOf(doc, 3));

    Highlight(0);
    // A copy by value: the highlighted object could be edited in place, and comparing it with
    // itself would prove nothing.
    TAutoList before;
    before.Assign(*pane_->Highlighted());
    {
        // The driver has to exist before the command runs, because a modal dialog keeps
        // RunListPaneCommand from returning until something closes it.
        TModalDriver driver("Edit List Format", {[](HWND d) { TModalDriver::PressEscape(d); }});
        RunListPaneCommand(doc, kCmdEditHighlightedListFormat9334);
        // Without this check a dialog that never opened would pass too, since the list would be
        // unchanged either way.
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_TRUE(SameAutoLists(before, *pane_->Highlighted(), 0)) << "Esc changes nothing";
}

}  // namespace listpanecommandstest
