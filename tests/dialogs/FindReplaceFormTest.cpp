// The "Find/Replace" window over a session of its own: the options it shows and takes, the layouts, tabs typed
// or pasted into a box, and its buttons searching the document it is given.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <memory>

#include "dialogs/FindReplaceForm.h"
#include "dialogs/bars/CommandBar.h"
#include "document/TextDocSupport.h"
#include "document/words/FindSymbols.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/settings/Options.h"
#include "document/Doc.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/GlyphButton.h"
#include "framework/controls/Label.h"
#include "framework/controls/TabControls.h"
#include "framework/menus/Menu.h"
#include "layout/pagination/Pagination.h"
#include "tests/document/ActiveDocScope.h"

namespace {

TDoc* gDoc = nullptr;
TDoc* TheDoc() {
    return gDoc;
}

class FindReplaceFormTest : public testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TFindReplaceForm>(nullptr, session);
    }
    void TearDown() override {
        form.reset();
        gDoc = nullptr;
    }
    TOptionsScope options_;
    TActiveDocScope active_{TheDoc};
    TFindSession session;
    std::unique_ptr<TFindReplaceForm> form;
};

}  // namespace

// Wildcards make their own word anchors: "Whole words" is off and disabled meanwhile and comes back after.
TEST_F(FindReplaceFormTest, WildcardsHideTheStoredWholeWordsState) {
    session.longLayout = true;
    form->Relayout();
    form->WholeWordsChkBx->SetChecked(true);
    EXPECT_EQ(session.optionFlags, ffWholeWords);
    form->WildcardChkBx->SetChecked(true);
    EXPECT_FALSE(form->WholeWordsChkBx->Checked());
    EXPECT_FALSE(form->WholeWordsChkBx->Enabled());
    EXPECT_EQ(session.optionFlags, ffWholeWords | ffWildcards);
    form->WildcardChkBx->SetChecked(false);
    EXPECT_TRUE(form->WholeWordsChkBx->Checked());
    EXPECT_TRUE(form->WholeWordsChkBx->Enabled());
}

TEST_F(FindReplaceFormTest, TheShortLayoutForgetsBothFormats) {
    session.longLayout = true;
    form->Relayout();
    form->FindFmtChkBx->SetChecked(true);
    form->RplcFmtChkBx->SetChecked(true);
    session.findFormat.styleName = "Heading 1";
    session.replaceFormat.styleName = "Quote";
    EXPECT_TRUE(session.useFindFormat && session.useReplaceFormat);
    form->MoreLessBtn->Click();
    EXPECT_FALSE(session.longLayout);
    EXPECT_FALSE(session.useFindFormat || session.useReplaceFormat);
    EXPECT_TRUE(IsFindFormatEmpty(session.findFormat));
    EXPECT_TRUE(IsFindFormatEmpty(session.replaceFormat));
    EXPECT_EQ(form->MoreLessBtn->GetCaption(), "More");
    form->MoreLessBtn->Click();
    EXPECT_EQ(form->MoreLessBtn->GetCaption(), "Less");
    EXPECT_FALSE(form->FindFmtChkBx->Checked());
}

TEST_F(FindReplaceFormTest, TabsInABoxBecomeCaretSequences) {
    EXPECT_EQ(TabsToCaretSequences(L"a\tb\t"), L"a^tb^t");
    form->FindCmbBx->SetTextW(L"x\ty");
    form->ControlChange(form->FindCmbBx);
    EXPECT_EQ(form->FindCmbBx->GetTextW(), L"x^ty");
    form->ReplaceCmbBx->SetTextW(L"\t");
    form->ReadBoxes();
    EXPECT_EQ(session.replaceText, L"^t");
}

TEST_F(FindReplaceFormTest, TheReplaceTabShowsItsBoxAndButtons) {
    form->ShowTab(ftReplace);
    EXPECT_TRUE(form->Visible());
    EXPECT_TRUE(form->ReplaceCmbBx->Visible());
    EXPECT_TRUE(form->RplcAllBtn->Visible());
    form->ShowTab(ftFind);
    EXPECT_FALSE(form->ReplaceCmbBx->Visible());
    EXPECT_FALSE(form->RplcBtn->Visible());
    form->CloseBtn->Click();
    EXPECT_FALSE(form->Visible());
}

// The button searches the document the shell names, and the box then shows the history.
TEST_F(FindReplaceFormTest, FindNextSelectsTheMatchAndKeepsTheText) {
    auto doc = doctest::DocOf({"a cat{2}", "cat{2}"});
    gDoc = doc.get();
    form->FindCmbBx->SetTextW(L"cat");
    form->FindNextBtn->Click();
    ASSERT_TRUE(doc->HasSelection());
    EXPECT_EQ(doc->Selection->GetRange(0)->StartPos.CharIndex, 2);
    EXPECT_EQ(session.findHistory, std::vector<std::wstring>{L"cat"});
    EXPECT_EQ(form->FindCmbBx->GetTextW(), L"cat");
}

// With the editing option on, showing the window fills "Find what" from a short selection in one paragraph, or
// with nothing selected from the word at the caret; off, the box keeps its text.
TEST_F(FindReplaceFormTest, FindWhatFilledFromTheSelectionOrTheCaretWord) {
    auto doc = doctest::DocOf({"a kitten sat{2}", "dog{2}"});
    gDoc = doc.get();
    const uint32_t flags = Options().optionFlags;
    struct TCase {
        const char* name;
        bool option;
        int32_t startChr, endChr;  // equal: the caret
        const wchar_t* box;
    };
    const TCase cases[] = {
        {"the caret's word", true, 4, 4, L"kitten"},
        {"a selection", true, 9, 12, L"sat"},
        {"the option off", false, 4, 4, L"typed"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        Options().optionFlags = c.option ? (flags | 0x8) : (flags & ~0x8u);
        session.findText = L"typed";
        doc->ClearSelection();
        if (c.startChr == c.endChr) {
            TDocPosRec pos{};
            SetDocPos(0, c.startChr, pos);
            doc->SetCaretPos(pos, cpfClearSelection);
        } else {
            doc->Select(0, c.startChr, 0, c.endChr);
        }
        form->ShowTab(ftFind);
        EXPECT_EQ(form->FindCmbBx->GetTextW(), c.box);
        form->Hide();
    }
    Options().optionFlags = flags;
}

// Each box's symbol menu lists the symbols the box takes, in table order, and a chosen one replaces the box's
// selection with "^" and its letter.
TEST_F(FindReplaceFormTest, SymbolMenuOffersWhatTheBoxTakes) {
    form->ShowTab(ftReplace);
    std::vector<std::string> shown[2];
    for (int boxIndex : {0, 1}) {
        SCOPED_TRACE(boxIndex);
        form->FillSymbolMenu(boxIndex);
        const uint8_t bit = boxIndex == 0 ? fbFindWhat : fbReplaceWith;
        std::vector<std::string> expected;
        for (const TFindSymbol& symbol : FindSymbols())
            if (symbol.boxes & bit) expected.push_back(symbol.caption);
        TMenuItem* root = form->SymbolMenu->Items();
        shown[boxIndex].clear();
        for (int k = 0; k < root->GetCount(); ++k) shown[boxIndex].push_back(root->GetItem(k)->Caption());
        EXPECT_EQ(shown[boxIndex], expected);
    }
    EXPECT_NE(shown[0], shown[1]) << "the two boxes take different symbols";
    form->FillSymbolMenu(0);
    form->FindCmbBx->SetTextW(L"ab");
    TMenuItem* root = form->SymbolMenu->Items();
    for (int k = 0; k < root->GetCount(); ++k)
        if (root->GetItem(k)->Caption() == FindSymbolOfLetter(L't')->caption) root->GetItem(k)->Click();
    const std::wstring text = form->FindCmbBx->GetTextW();
    EXPECT_NE(text.find(L"^t"), std::wstring::npos) << "the box holds ^t";
    form->Hide();
}

// The scope line says where the searches keep to: the selection over paragraphs, then, answered Yes at its end,
// the rest of the document; a search over the whole document says nothing.
TEST_F(FindReplaceFormTest, ScopeLineFollowsTheSearch) {
    auto doc = doctest::DocOf({"cat zero{2}", "cat one{2}", "dog{2}", "cat three{2}"});
    gDoc = doc.get();
    session.ui.confirm = [](int) { return true; };
    doc->Select(1, 0, 2, 3);
    form->ShowTab(ftFind);
    // Before the first search the selection may still be taken for the search text: the choice, not the line.
    EXPECT_EQ(form->SearchScopeLbl->GetCaption(), "");
    EXPECT_TRUE(form->SelRadBtn->Visible() && form->SelRadBtn->Checked());
    form->FindCmbBx->SetTextW(L"cat");
    form->FindNextBtn->Click();
    EXPECT_EQ(form->SearchScopeLbl->GetCaption(), "Searching selection");
    form->FindNextBtn->Click();  // the selection is done: its remainder
    EXPECT_EQ(form->SearchScopeLbl->GetCaption(), "Searching document remainder");
    doc->ClearSelection();
    TDocPosRec pos{};
    SetDocPos(0, 0, pos);
    doc->SetCaretPos(pos, cpfClearSelection);
    form->UpdateScopeLabel();  // the user moved: the whole document again
    EXPECT_EQ(form->SearchScopeLbl->GetCaption(), "");
    form->Hide();
}

// The choice between the selection and the whole document is offered for a selection that may be either a scope
// or a search text, checked as proposed; what is checked decides the next search's scope.
TEST_F(FindReplaceFormTest, ScopeChoiceIsOfferedAndDecidesTheScope) {
    auto doc = doctest::DocOf({"cat zero{2}", "cat one{2}", "dog{2}", "cat three{2}"});
    gDoc = doc.get();
    session.ui.scopeChoice = [this] { return form->ScopeChoice(); };
    struct Case {
        const char* name;
        int32_t fromPar, fromChr, toPar, toChr;
        int choice;  // -1 not offered, 0 "whole document" checked, 1 "selection" checked
    };
    const Case cases[] = {
        {"two paragraphs", 1, 0, 2, 3, 1},
        {"a whole word", 2, 0, 2, 3, 0},
        {"inside a word", 2, 1, 2, 3, -1},
        {"one character", 2, 0, 2, 1, -1},
        {"nothing", 2, 0, 2, 0, -1},
    };
    form->ShowTab(ftFind);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc->Select(c.fromPar, c.fromChr, c.toPar, c.toChr);
        form->UpdateScopeLabel();
        EXPECT_EQ(form->SelRadBtn->Visible(), c.choice >= 0);
        EXPECT_EQ(form->WholeDocRadBtn->Visible(), c.choice >= 0);
        EXPECT_EQ(form->ScopeChoice(), c.choice);
        EXPECT_EQ(form->SearchScopeLbl->GetCaption(), "");
    }
    // The selection over two paragraphs searched as proposed, and with "whole document" chosen instead.
    form->FindCmbBx->SetTextW(L"cat");
    doc->Select(1, 0, 2, 3);
    form->UpdateScopeLabel();
    form->FindNextBtn->Click();
    EXPECT_EQ(doc->Selection->GetRange(0)->StartPos.ParIndex, 1);
    EXPECT_EQ(form->SearchScopeLbl->GetCaption(), "Searching selection");
    EXPECT_FALSE(form->SelRadBtn->Visible());
    doc->Select(1, 0, 2, 3);
    form->UpdateScopeLabel();
    form->WholeDocRadBtn->SetChecked(true);
    form->FindNextBtn->Click();
    EXPECT_EQ(doc->Selection->GetRange(0)->StartPos.ParIndex, 3) << "from the selection's end through the document";
    EXPECT_EQ(form->SearchScopeLbl->GetCaption(), "");
    form->Hide();
}

// Each box's format bar shows in the long layout while its "Format" is checked (the replace one on the Replace
// tab), with the font, paragraph, style and language criteria as buttons whose hints name the criterion set.
TEST_F(FindReplaceFormTest, FormatBarsFollowTheFormatBoxesAndNameTheCriteria) {
    session.longLayout = true;
    form->tab = ftReplace;
    form->Relayout();
    EXPECT_FALSE(form->FindFmtBar->Visible());
    EXPECT_FALSE(form->RplcFmtBar->Visible());
    form->FindFmtChkBx->SetChecked(true);
    form->RplcFmtChkBx->SetChecked(true);
    EXPECT_TRUE(form->FindFmtBar->Visible());
    EXPECT_TRUE(form->RplcFmtBar->Visible());
    for (int32_t id : {kCmdFindFontFormat, kCmdFindParagraphFormat, kCmdFindStyle, kCmdFindLanguage})
        EXPECT_NE(form->FindFmtBar->FindItem(id), nullptr) << id;
    for (int32_t id : {kCmdReplaceFontFormat, kCmdReplaceParagraphFormat, kCmdReplaceStyle, kCmdReplaceLanguage})
        EXPECT_NE(form->RplcFmtBar->FindItem(id), nullptr) << id;
    EXPECT_EQ(form->FindFmtBar->FindItem(kCmdFindStyle)->Hint(), "No style specified to search for");
    session.findFormat.styleName = "Heading 1";
    session.replaceFormat.styleName = "Quote";
    form->Relayout();
    EXPECT_EQ(form->FindFmtBar->FindItem(kCmdFindStyle)->Hint(), "Search for \"Heading 1\" style");
    EXPECT_EQ(form->RplcFmtBar->FindItem(kCmdReplaceStyle)->Hint(), "Apply \"Quote\" style to found text");
    // Each bar stands under its box, level with the symbol button's right edge.
    EXPECT_GE(form->FindFmtBar->Top(), form->FindCmbBx->Top() + form->FindCmbBx->Height());
    EXPECT_EQ(form->FindFmtBar->Left() + form->FindFmtBar->Width(), form->FindSymBtn->Left() + form->FindSymBtn->Width());
    // Every control the tab shows stands inside the tab control, on either tab.
    auto allInside = [&] {
        for (TControl* c : form->TabAreaControls()) {
            if (c->Visible()) {
                EXPECT_LE(c->Top() + c->Height(), form->PageControl->Height()) << c->ClassName();
            }
        }
    };
    allInside();
    form->tab = ftFind;
    form->Relayout();
    allInside();
    EXPECT_TRUE(form->FindFmtBar->Visible());
    EXPECT_FALSE(form->RplcFmtBar->Visible());
    form->MoreLessBtn->Click();  // the short layout: no formats, no bars
    EXPECT_FALSE(form->FindFmtBar->Visible());
    EXPECT_TRUE(session.findFormat.styleName.empty());
}

// Close and the system menu's Close hide the window and end the series of searches.
TEST_F(FindReplaceFormTest, ClosingEndsTheSeries) {
    int closings = 0;
    form->closed = [&] { ++closings; };
    form->ShowTab(ftFind);
    form->CloseBtn->Click();
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(closings, 1);
    form->ShowTab(ftFind);
    SendMessageW(form->Handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(closings, 2);
}

// Find & Select All hides the window, keeping the scope chosen in it; Replace All hides it too and brings it back.
TEST_F(FindReplaceFormTest, TheAllCommandsRunWithTheWindowOutOfTheWay) {
    auto doc = doctest::DocOf({"cat zero{2}", "cat one{2}", "dog{2}", "cat three{2}"});
    gDoc = doc.get();
    session.ui.scopeChoice = [this] { return form->ScopeChoice(); };
    doc->Select(1, 0, 2, 3);
    form->ShowTab(ftFind);
    form->FindCmbBx->SetTextW(L"cat");
    ASSERT_TRUE(form->WholeDocRadBtn->Visible());
    form->WholeDocRadBtn->SetChecked(true);
    form->FindAllBtn->Click();
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(doc->Selection->GetCount(), 3) << "the whole document, as chosen before the window went";
    TDocPosRec top{};
    SetDocPos(0, 0, top);
    doc->SetCaretPos(top, cpfClearSelection);
    form->ShowTab(ftReplace);
    form->FindCmbBx->SetTextW(L"dog");
    form->ReplaceCmbBx->SetTextW(L"cow");
    form->RplcAllBtn->Click();
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(doctest::Classes(*doc->GetPar(2)), "cow{2}");
    form->Hide();
}

// The chevrons point the way the layout would change (down: more to show), each row symmetric, the pair a square
// of the asked width centred in the rectangle, the tip two pixels wide.
TEST_F(FindReplaceFormTest, MoreLessChevronsPointTheWayTheLayoutWouldChange) {
    EXPECT_GE(MoreLessGlyphSize(), 10);
    EXPECT_EQ(MoreLessGlyphSize() % 2, 0);
    constexpr int kSide = 24;
    const COLORREF ink = RGB(0, 0, 0);
    struct TCase {
        int32_t width;
        bool up;
    };
    for (const TCase c : {TCase{10, false}, TCase{10, true}, TCase{12, false}, TCase{6, true}, TCase{7, false}}) {
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, kSide, kSide);
        ReleaseDC(nullptr, screen);
        HGDIOBJ old = SelectObject(dc, bitmap);
        const RECT all{0, 0, kSide, kSide};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        DrawMoreLessChevrons(dc, TRect{0, 0, kSide, kSide}, c.width, c.up, ink);
        const int32_t w = c.width + c.width % 2;
        const int32_t x0 = (kSide - w) / 2, y0 = (kSide - w) / 2;
        int top = kSide, bottom = -1;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const bool inked = GetPixel(dc, x, y) == ink;
                if (!inked) continue;
                EXPECT_TRUE(x >= x0 && x < x0 + w && y >= y0 && y < y0 + w) << c.width << " at " << x << "," << y;
                EXPECT_EQ(GetPixel(dc, 2 * x0 + w - 1 - x, y), ink) << c.width << " row " << y << " not symmetric";
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        EXPECT_EQ(top, y0) << c.width;
        EXPECT_EQ(bottom, y0 + w - 1) << c.width;
        // The wide end of the chevrons is away from the tip.
        const int wideRow = c.up ? bottom : top, tipRow = c.up ? top : bottom;
        EXPECT_EQ(GetPixel(dc, x0, wideRow), ink) << c.width;
        EXPECT_EQ(GetPixel(dc, x0 + w - 1, wideRow), ink) << c.width;
        EXPECT_NE(GetPixel(dc, x0, tipRow), ink) << c.width;
        EXPECT_EQ(GetPixel(dc, x0 + w / 2 - 1, tipRow), ink) << c.width;
        EXPECT_EQ(GetPixel(dc, x0 + w / 2, tipRow), ink) << c.width;
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
}

// Switching the layouts keeps a window that sat on the main window's bottom edge there, and one inside it inside.
TEST_F(FindReplaceFormTest, TheWindowKeepsToTheMainWindowsBottom) {
    struct TCase {
        int32_t top, oldHeight, newHeight, mainBottom, expected;
        const char* what;
    };
    const TCase cases[] = {
        {600, 200, 280, 800, 520, "at the edge, growing: moves up"},
        {520, 280, 200, 800, 600, "at the edge, shrinking: moves down"},
        {100, 200, 280, 800, 100, "room below: stays"},
        {560, 200, 280, 800, 520, "inside, no room: its bottom on the edge"},
        {500, 280, 200, 800, 500, "above the edge, shrinking: stays"},
        {700, 200, 280, 800, 700, "already past the edge: left alone"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(KeepAtMainBottom(c.top, c.oldHeight, c.newHeight, c.mainBottom), c.expected) << c.what;
}

// With the system's snap-to-default-button setting the pointer goes onto "Find Next" when the window shows.
TEST_F(FindReplaceFormTest, ThePointerSnapsToTheDefaultButtonWhenTheSystemSaysSo) {
    BOOL before = FALSE;
    SystemParametersInfoW(SPI_GETSNAPTODEFBUTTON, 0, &before, 0);
    for (const BOOL snap : {FALSE, TRUE}) {
        SCOPED_TRACE(snap);
        SystemParametersInfoW(SPI_SETSNAPTODEFBUTTON, snap, nullptr, 0);
        form->Hide();
        SetCursorPos(1, 1);
        form->ShowTab(ftFind);
        RECT r{};
        GetWindowRect(form->FindNextBtn->Handle(), &r);
        POINT at{};
        GetCursorPos(&at);
        EXPECT_EQ(PtInRect(&r, at) != FALSE, snap == TRUE) << at.x << "," << at.y;
    }
    SystemParametersInfoW(SPI_SETSNAPTODEFBUTTON, before, nullptr, 0);
    form->Hide();
}
