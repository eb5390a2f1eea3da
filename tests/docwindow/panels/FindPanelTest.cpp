// The find pane in a host window: the documents each scope searches, the scope box's items, the results of a
// search in idle slices with their caption, a pattern error shown in place of results, and the hints of hits; a
// running search leaves the shown results alone, and a collapsed document keeps only its header line.
#include <gtest/gtest.h>

#include <windows.h>

#include "dialogs/bars/CommandBar.h"
#include "dialogs/bars/ToolbarImages.h"
#include "docwindow/panels/FindPanel.h"
#include "document/DocPos.h"
#include "foundation/CommandIds.h"
#include "foundation/settings/Options.h"
#include "graphics/DrawUtils.h"
#include "layout/view/DocView.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/GlyphButton.h"
#include "framework/controls/Label.h"
#include "framework/panels/HyperBox.h"
#include "document/Doc.h"
#include "document/ViewDocSupport.h"
#include "tests/docwindow/DocWindowFixture.h"
#include "tests/document/ActiveDocScope.h"
#include "tests/document/TextDocSupport.h"
#include "tools/find/FindSession.h"

namespace {

std::vector<TDoc*> gOpen, gSelected;
TDoc* gActive = nullptr;

class FindPanelTest : public docwindowtest::DocWindowFixture {
protected:
    void SetUp() override {
        DocWindowFixture::SetUp();
        gOpen.clear();
        gSelected.clear();
        gActive = nullptr;
        TFindSession& session = FindSession();
        session.findText.clear();
        session.optionFlags = 0;
        session.longLayout = false;
        session.useFindFormat = false;
    }
    void TearDown() override {
        if (doc_) ForgetPanelHits(*doc_);
        delete pane_;
        pane_ = nullptr;
        DocWindowFixture::TearDown();
    }
    TFindPanel& Pane() {
        pane_ = new TFindPanel(nullptr);
        pane_->SetParent(frame_);
        pane_->SetBounds(0, 0, 240, 420);
        pane_->SetVisible(true);
        Pump();
        return *pane_;
    }
    void Search(TFindPanel& pane) {
        for (int i = 0; i < 100 && pane.IdleStep(); ++i) {
        }
        pane.IdleStep();
        pane.Restart(GetTickCount() - kResultsDelayMs - 1);
        pane.Refresh(gActive);
    }

    TActiveDocScope active_{[] { return gActive; }};
    TSeamScope<TFindPanelServices> services_{[] {
        TFindPanelServices s;
        s.openDocs = [] { return gOpen; };
        s.selectedDocs = [] { return gSelected; };
        return s;
    }()};
    TFindPanel* pane_ = nullptr;
};

}  // namespace

TEST_F(FindPanelTest, EachScopeSearchesItsDocuments) {
    TDoc a(true), b(true), c(true);
    gOpen = {&a, &b, &c};
    gActive = &b;
    TFindPanel& pane = Pane();
    struct Case {
        TFindScope scope;
        std::vector<TDoc*> selected;
        std::vector<TDoc*> searched;
    } cases[] = {
        {fsCurrentDoc, {}, {&b}},
        {fsAllDocs, {}, {&a, &b, &c}},
        {fsSelectedDocs, {&a, &c}, {&a, &c}},
        {fsSelectedDocs, {&a}, {}},  // one selected document is no selection of documents
    };
    for (const Case& k : cases) {
        gSelected = k.selected;
        pane.SetScope(k.scope);
        EXPECT_EQ(pane.GetScopeDocs(), k.searched) << static_cast<int>(k.scope);
    }
    // With one document open "selected documents" is not offered, and a scope asking for it searches the
    // current document.
    gOpen = {&b};
    pane.SetScope(fsSelectedDocs);
    EXPECT_EQ(pane.GetScopeDocs(), std::vector<TDoc*>{&b});
    pane.Refresh(&b);
    EXPECT_EQ(pane.ScopeCmbBx->Items().Count(), 2);
    gOpen = {&a, &b};
    pane.Refresh(&b);
    EXPECT_EQ(pane.ScopeCmbBx->Items().Count(), 3);
}

TEST_F(FindPanelTest, TypingSearchesInSlicesAndListsTheHits) {
    Open({"The harbour wall", "A harbour and a harbour"});
    gOpen = {doc_};
    gActive = doc_;
    TFindPanel& pane = Pane();
    pane.FindCmbBx->SetTextW(L"harbour");
    pane.FindTextTyped();
    EXPECT_EQ(FindSession().findText, L"") << "taken over at the next idle pass, not while typing";
    Search(pane);
    EXPECT_EQ(FindSession().findText, L"harbour");
    ASSERT_TRUE(pane.ResultsComplete());
    EXPECT_EQ(pane.TotalHits(), 3);
    EXPECT_EQ(pane.StatusLbl->GetCaption(), "Results (3):");
    EXPECT_NE(pane.ResultBox->Text.find(L"\x0C" L"harbour\x0C"), std::wstring::npos);

    // Another text: the old hits go and the search starts over.
    pane.FindCmbBx->SetTextW(L"wall");
    pane.FindTextTyped();
    Search(pane);
    EXPECT_EQ(pane.TotalHits(), 1);
    pane.FindCmbBx->SetTextW(L"nothing");
    pane.FindTextTyped();
    Search(pane);
    EXPECT_EQ(pane.StatusLbl->GetCaption(), "Results:");
    EXPECT_EQ(pane.ResultBox->Text, L"No matches.");
}

TEST_F(FindPanelTest, APatternErrorIsShownInsteadOfResults) {
    Open({"text"});
    gOpen = {doc_};
    gActive = doc_;
    TFindPanel& pane = Pane();
    pane.FindCmbBx->SetTextW(L"abc^");
    pane.FindTextTyped();
    Search(pane);
    EXPECT_FALSE(pane.PatternValid());
    EXPECT_EQ(pane.ResultBox->Text, L"The \"Find what\" pattern is invalid.\r\r\"^\" must be followed by a character "
                                     L"to form a valid special character.");
    EXPECT_EQ(FindPanelHits(*doc_), nullptr) << "no hits are collected";
}

TEST(FindPanelHint, LineOrPageThenTheClickSentence) {
    EXPECT_EQ(HitHintText(false, 12), "Line 12\r\rClick to select item in the document");
    EXPECT_EQ(HitHintText(true, 3), "Page 3\r\rClick to select item in the document");
}

// Select All makes the hits the selection; a document with more hits than a selection holds is left with none.
TEST_F(FindPanelTest, SelectAllSelectsTheHitsOfEachDocument) {
    Open({"The harbour wall", "A harbour and a harbour"});
    gOpen = {doc_};
    gActive = doc_;
    TFindPanel& pane = Pane();
    pane.FindCmbBx->SetTextW(L"harbour");
    pane.FindTextTyped();
    Search(pane);
    ASSERT_TRUE(pane.SelectAllBtn->Enabled());
    pane.SelectAll();
    ASSERT_EQ(doc_->Selection->GetCount(), 3);
    EXPECT_EQ(doc_->Selection->GetRange(2)->StartPos.ParIndex, 1);
    EXPECT_EQ(doc_->Selection->GetRange(2)->StartPos.CharIndex, 16);
    EXPECT_EQ(FindSession().findHistory.front(), L"harbour") << "the text goes to the top of the history";

    // Past the limit the hits are not selected (nor listed).
    ForgetPanelHits(*doc_);
    Close();
    Open({std::string(kMostListedMatches + 1, 'x')});
    gOpen = {doc_};
    gActive = doc_;
    pane.FindCmbBx->SetTextW(L"x");
    pane.FindTextTyped();
    Search(pane);
    EXPECT_EQ(pane.TotalHits(), kMostListedMatches + 1);
    EXPECT_FALSE(pane.SelectAllBtn->Enabled());
    EXPECT_NE(pane.ResultBox->Text.find(L"Too many matches."), std::wstring::npos);
}

// While a new search runs the caption counts with its moving dots and the box keeps the results it showed; in a
// scope of several documents a collapsed document shows only its header line with the count.
TEST_F(FindPanelTest, ARunningSearchKeepsTheShownResultsAndACollapsedDocumentShowsItsHeaderOnly) {
    Open({"The harbour wall", "A harbour and a harbour"});
    std::unique_ptr<TDoc> other = doctest::DocOf({"harbour master{2}"});
    other->FileName = "C:\\Docs\\Other.rtf";
    gOpen = {doc_, other.get()};
    gActive = doc_;
    TFindPanel& pane = Pane();
    pane.SetScope(fsAllDocs);
    pane.FindCmbBx->SetTextW(L"harbour");
    pane.FindTextTyped();
    Search(pane);
    ASSERT_TRUE(pane.ResultsComplete());
    ASSERT_EQ(pane.TotalHits(), 4);
    const std::wstring shown = pane.ResultBox->Text;
    ASSERT_NE(shown.find(L"master"), std::wstring::npos);

    pane.FindCmbBx->SetTextW(L"wall");
    pane.FindTextTyped();
    ASSERT_TRUE(pane.IdleStep()) << "the first document searched, the second not yet";
    pane.Refresh(gActive);
    EXPECT_NE(pane.StatusLbl->GetCaption().find("..."), std::string::npos) << pane.StatusLbl->GetCaption();
    EXPECT_EQ(pane.ResultBox->Text, shown) << "the box is not rewritten while the search runs";
    pane.FindCmbBx->SetTextW(L"harbour");
    pane.FindTextTyped();
    Search(pane);
    ASSERT_TRUE(pane.ResultsComplete());

    pane.ResultLinkClick(frlDocHeader, 1);
    pane.Refresh(gActive);
    const std::wstring collapsed = pane.ResultBox->Text;
    EXPECT_EQ(collapsed.find(L"master"), std::wstring::npos) << "the collapsed document's match lines go";
    EXPECT_NE(collapsed.find(L"Other.rtf"), std::wstring::npos) << "its header stays";
    EXPECT_NE(collapsed.find(L"(1)"), std::wstring::npos) << "with its count";
    EXPECT_NE(collapsed.find(L"wall"), std::wstring::npos) << "the other document stays expanded";
    pane.ResultLinkClick(frlDocHeader, 1);
    pane.Refresh(gActive);
    EXPECT_NE(pane.ResultBox->Text.find(L"master"), std::wstring::npos) << "expanded again";
    ForgetPanelHits(*other);
}

// A hit's hint names its page in page layout, then says what a click does.
TEST_F(FindPanelTest, AHitsHintNamesItsPage) {
    Open({"The harbour wall", "A harbour and a harbour"});
    gOpen = {doc_};
    gActive = doc_;
    TFindPanel& pane = Pane();
    pane.FindCmbBx->SetTextW(L"harbour");
    pane.FindTextTyped();
    Search(pane);
    ASSERT_EQ(doc_->ViewMode, vmPageLayout);
    EXPECT_EQ(pane.ResultLinkHint(frlFirstHit + 0, 2), "Page 1\r\rClick to select item in the document");
    EXPECT_EQ(pane.ResultLinkHint(frlFirstReplace + 0, 2), "Replace");
    EXPECT_EQ(pane.ResultLinkHint(frlFirstHit + 0, 7), "") << "no such hit";
}

// Replace All of the pane replaces every hit of the document in one undoable step, without a question.
TEST_F(FindPanelTest, ReplaceAllIsOneUndoableStepWithoutQuestions) {
    Open({"The harbour wall", "A harbour and a harbour"});
    gOpen = {doc_};
    gActive = doc_;
    TFindSession& session = FindSession();
    session.longLayout = true;
    session.replaceText = L"port";
    int asked = 0;
    session.ui.confirm = [&](int) { return ++asked, true; };
    TFindPanel& pane = Pane();
    pane.FindCmbBx->SetTextW(L"harbour");
    pane.FindTextTyped();
    Search(pane);
    ASSERT_TRUE(pane.ReplaceAllBtn->Enabled());
    doc_->MoveCaretTo(1, 5, 0, 0);
    pane.ReplaceAll();
    session.ui.confirm = nullptr;
    std::string text;
    doc_->GetRangeTextInPar(viewtest::Range(1, 0, 1, 17), text);
    EXPECT_EQ(text, "A port and a port");
    doc_->GetRangeTextInPar(viewtest::Range(0, 0, 0, 13), text);
    EXPECT_EQ(text, "The port wall");
    EXPECT_EQ(asked, 0);
    doc_->Undo(true);
    doc_->GetRangeTextInPar(viewtest::Range(1, 0, 1, 23), text);
    EXPECT_EQ(text, "A harbour and a harbour");
    doc_->GetRangeTextInPar(viewtest::Range(0, 0, 0, 16), text);
    EXPECT_EQ(text, "The harbour wall");
}

// In the long layout each "Format" box has its format bar at its right, shown while the box is checked, its
// buttons naming the format's criteria; the short layout hides both.
TEST_F(FindPanelTest, FormatBarsStandBesideTheFormatBoxes) {
    TFindSession& session = FindSession();
    session.longLayout = true;
    session.useReplaceFormat = false;
    TFindPanel& pane = Pane();
    pane.Relayout(pane.Width(), pane.Height());
    EXPECT_FALSE(pane.FindFmtBar->Visible());
    pane.FindFmtChkBx->SetChecked(true);
    EXPECT_TRUE(session.useFindFormat);
    EXPECT_TRUE(pane.FindFmtBar->Visible());
    EXPECT_FALSE(pane.RplcFmtBar->Visible());
    EXPECT_EQ(pane.FindFmtBar->FindItem(kCmdFindLanguage)->Hint(), "No language specified to search for");
    EXPECT_LE(pane.FindFmtChkBx->Left() + pane.FindFmtChkBx->Width(), pane.FindFmtBar->Left());
    EXPECT_LE(pane.FindFmtBar->Left() + pane.FindFmtBar->Width(), pane.Width());
    EXPECT_LT(pane.FindFmtBar->Top() + pane.FindFmtBar->Height(), pane.ReplaceLbl->Top() + pane.ReplaceLbl->Height());
    pane.RplcFmtChkBx->SetChecked(true);
    EXPECT_TRUE(pane.RplcFmtBar->Visible());
    pane.MoreLessBtn->Click();
    EXPECT_FALSE(pane.FindFmtBar->Visible());
    EXPECT_FALSE(pane.RplcFmtBar->Visible());
    session.longLayout = false;
    session.useFindFormat = session.useReplaceFormat = false;
}

// Beside 24-pixel bars the pane's pictures keep their own sizes: the options button's 12 pixels, the symbol
// buttons' 16 (at 96 dpi, scaled to the screen).
TEST_F(FindPanelTest, PicturesAreDrawnAtThePanesOwnSizes) {
    LoadToolbarImages(24);
    TFindPanel& pane = Pane();
    pane.Relayout(pane.Width(), pane.Height());
    EXPECT_EQ(pane.OptionsBtn->GlyphWidth, ScaleToScreenDpi(12));
    EXPECT_EQ(pane.FindSymBtn->GlyphWidth, ScaleToScreenDpi(16));
    EXPECT_EQ(pane.RplcSymBtn->GlyphWidth, ScaleToScreenDpi(16));
    EXPECT_EQ(pane.OptionsBtn->GetCaption(), "") << "a picture, not the stand-in";
    FreeToolbarImages();
}

// Hovering a hit (or its "Replace" link) with the view's hover option on highlights the hit in its document;
// leaving the links ends it. With the option off nothing is highlighted.
TEST_F(FindPanelTest, HoveringAHitHighlightsItInItsDocument) {
    Open({"The harbour wall", "A harbour and a harbour"});
    gOpen = {doc_};
    gActive = doc_;
    TFindPanel& pane = Pane();
    pane.FindCmbBx->SetTextW(L"harbour");
    pane.FindTextTyped();
    Search(pane);
    ASSERT_EQ(pane.TotalHits(), 3);
    const uint32_t flags = Options().viewFlags;
    Options().viewFlags = flags & ~0x200u;
    pane.ResultHover(frlFirstHit, 1);
    EXPECT_EQ(doc_->View().HighlightStep, 0);
    Options().viewFlags = flags | 0x200u;
    pane.ResultHover(frlFirstHit, 1);
    EXPECT_EQ(doc_->View().HighlightStep, 1);
    pane.ResultHover(0, 0);
    EXPECT_EQ(doc_->View().HighlightStep, 0);
    pane.ResultHover(frlFirstReplace, 2);
    EXPECT_EQ(doc_->View().HighlightStep, 1);
    pane.ResultHover(frlFirstHit, 7);  // no such hit
    EXPECT_EQ(doc_->View().HighlightStep, 0);
    Options().viewFlags = flags;
}
