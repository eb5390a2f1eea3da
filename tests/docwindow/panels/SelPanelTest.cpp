// The Selection pane's window on a real document: nothing selected shows the disabled header alone, the pieces
// are listed as rows, a double click on a row takes the caret to its piece, several rows can be chosen only
// while the pieces are locked fragments, pointing at a row previews its piece and the wheel scrolls the rows.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "docwindow/panels/SelPanel.h"
#include "document/DocPos.h"
#include "foundation/OptionsScope.h"
#include "foundation/settings/Options.h"
#include "framework/FrameworkMessages.h"
#include "layout/view/DocView.h"
#include "tests/docwindow/DocWindowFixture.h"

namespace {

class SelPanelTest : public docwindowtest::DocWindowFixture {
protected:
    void TearDown() override {
        delete pane_;
        pane_ = nullptr;
        DocWindowFixture::TearDown();
    }
    TSelPanel& Pane() {
        pane_ = new TSelPanel(nullptr);
        pane_->SetParent(frame_);
        pane_->SetBounds(0, 0, 220, 300);
        pane_->SetVisible(true);
        Pump();
        return *pane_;
    }
    void Press(int32_t row, WPARAM keys, UINT msg = WM_LBUTTONDOWN) {
        int32_t y = 0;
        while (pane_->RowAt(y) != row && y < 300) ++y;
        ASSERT_EQ(pane_->RowAt(y), row);
        SendMessageA(pane_->Handle(), msg, keys | MK_LBUTTON, MAKELPARAM(20, y + 2));
        SendMessageA(pane_->Handle(), WM_LBUTTONUP, keys, MAKELPARAM(20, y + 2));
        Pump();
    }
    int32_t RowY(int32_t row) {
        for (int32_t y = 0; y < 300; ++y)
            if (pane_->RowAt(y) == row) return y + 2;
        ADD_FAILURE() << "no row " << row;
        return 0;
    }
    // The y of the n-th row shown from the top.
    int32_t RowYOrEnd(int32_t n) {
        int32_t first = 0;
        while (first < 300 && pane_->RowAt(first) < 0) ++first;
        return first + n * RowHeight() + 2;
    }
    int32_t RowHeight() {
        int32_t first = 0;
        while (first < 300 && pane_->RowAt(first) < 0) ++first;
        int32_t next = first;
        while (next < 300 && pane_->RowAt(next) == pane_->RowAt(first)) ++next;
        return next - first;
    }
    void PointAt(int32_t row) { SendMessageA(pane_->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(20, RowY(row))); }
    // Two pieces selected: "Alpha" and "paragraph".
    void SelectTwoPieces() {
        doc_->Selection->SetSingleRange(0, 0, 0, 5);
        TDocRangeRec second{};
        SetDocPos(1, 7, second.StartPos);
        SetDocPos(1, 16, second.EndPos);
        doc_->Selection->Add(second);
    }
    TSelPanel* pane_ = nullptr;
    TOptionsScope options_;
};

TEST_F(SelPanelTest, NothingSelectedShowsTheDisabledHeaderAlone) {
    Open({"Alpha beta gamma", "Second paragraph"});
    TSelPanel& pane = Pane();
    pane.Refresh(doc_);
    EXPECT_TRUE(pane.Content().empty);
    EXPECT_EQ(pane.Content().caption, "<No selected fragments>");
    EXPECT_EQ(pane.RowAt(100), -1) << "no rows";
    pane.Refresh(nullptr);
    EXPECT_TRUE(pane.Content().empty) << "no document, nothing to list";
}

TEST_F(SelPanelTest, ADoubleClickTakesTheCaretToItsPiece) {
    Open({"Alpha beta gamma", "Second paragraph"});
    doc_->Selection->SetSingleRange(0, 0, 0, 5);
    TDocRangeRec second{};
    SetDocPos(1, 7, second.StartPos);
    SetDocPos(1, 16, second.EndPos);
    doc_->Selection->Add(second);
    TSelPanel& pane = Pane();
    pane.Refresh(doc_);
    ASSERT_FALSE(pane.Content().empty);
    EXPECT_EQ(pane.Content().caption, "Selected fragments (2):");
    ASSERT_EQ(pane.Content().pieces.size(), 2u);
    EXPECT_EQ(pane.Content().pieces[1], L"paragraph");
    Press(1, 0, WM_LBUTTONDBLCLK);
    EXPECT_EQ(doc_->CaretPos.ParIndex, 1);
    EXPECT_EQ(doc_->CaretPos.CharIndex, 7);
    EXPECT_EQ(doc_->Selection->GetCount(), 2) << "the listed pieces stay selected";
}

TEST_F(SelPanelTest, SeveralRowsOnlyWithLockedFragments) {
    Open({"Alpha beta gamma delta"});
    doc_->Selection->SetSingleRange(0, 0, 0, 5);
    TDocRangeRec more{};
    SetDocPos(0, 6, more.StartPos);
    SetDocPos(0, 10, more.EndPos);
    doc_->Selection->Add(more);
    TSelPanel& pane = Pane();
    pane.Refresh(doc_);
    Press(0, 0);
    Press(1, MK_CONTROL);
    EXPECT_EQ(pane.SelectedRows(), (std::vector<int32_t>{1})) << "the selection's pieces: one row at a time";
    doc_->LockedRanges->SetSingleRange(0, 0, 0, 5);
    doc_->LockedRanges->Add(more);
    pane.Refresh(doc_);
    EXPECT_EQ(pane.Content().caption, "Locked fragments (2):");
    Press(0, 0);
    Press(1, MK_CONTROL);
    EXPECT_EQ(pane.SelectedRows(), (std::vector<int32_t>{0, 1}));
}

// With mouse hover previews on, the row under the pointer shows its piece selected in the document, another row
// its own piece; the list keeps both pieces meanwhile, and leaving the pane puts the user's selection back. With
// the option off nothing is previewed.
TEST_F(SelPanelTest, PointingAtARowPreviewsItsPieceAndLeavingPutsTheSelectionBack) {
    Open({"Alpha beta gamma", "Second paragraph"});
    SelectTwoPieces();
    TSelPanel& pane = Pane();
    SetActiveWindow(frame_->Handle());
    pane.Refresh(doc_);
    Options().viewFlags &= ~0x200u;
    PointAt(1);
    EXPECT_EQ(pane.PreviewedRow(), -1) << "previews are off";
    EXPECT_EQ(doc_->View().HighlightStep, 0);
    Options().viewFlags |= 0x200u;
    for (const int32_t row : {1, 0}) {
        SCOPED_TRACE(row);
        PointAt(row);
        EXPECT_EQ(pane.PreviewedRow(), row);
        ASSERT_NE(doc_->View().HighlightStep, 0);
        ASSERT_NE(doc_->View().HighlightRanges, nullptr);
        ASSERT_EQ(doc_->View().HighlightRanges->GetCount(), 1);
        EXPECT_EQ(doc_->View().HighlightRanges->GetRange(0)->StartPos.ParIndex, row == 1 ? 1 : 0);
        pane.Refresh(doc_);
        EXPECT_EQ(pane.Content().pieces.size(), 2u) << "the list keeps the user's pieces";
    }
    SendMessageA(pane.Handle(), FM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(pane.PreviewedRow(), -1);
    EXPECT_EQ(doc_->View().HighlightStep, 0);
    EXPECT_EQ(doc_->Selection->GetCount(), 2) << "the selection as it was";
    // A double click during a preview goes to the piece with the user's selection kept.
    PointAt(1);
    ASSERT_EQ(pane.PreviewedRow(), 1);
    SendMessageA(pane.Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, RowY(1)));
    SendMessageA(pane.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(20, RowY(1)));
    EXPECT_EQ(doc_->View().HighlightStep, 0);
    EXPECT_EQ(doc_->CaretPos.ParIndex, 1);
    EXPECT_EQ(doc_->CaretPos.CharIndex, 7);
    EXPECT_EQ(doc_->Selection->GetCount(), 2);
}

// More pieces than the pane shows: the wheel brings the later rows in, never past the last one or above the first.
TEST_F(SelPanelTest, TheWheelScrollsThroughMorePiecesThanThePaneShows) {
    std::vector<std::string> words;
    for (int i = 0; i < 40; ++i) words.push_back("Word" + std::to_string(i));
    Open(words);
    doc_->Selection->SetSingleRange(0, 0, 0, 4);
    for (int32_t par = 1; par < 40; ++par) {
        TDocRangeRec piece{};
        SetDocPos(par, 0, piece.StartPos);
        SetDocPos(par, 4, piece.EndPos);
        doc_->Selection->Add(piece);
    }
    TSelPanel& pane = Pane();
    pane.Refresh(doc_);
    ASSERT_EQ(pane.Content().pieces.size(), 40u);
    const int32_t shown = (pane.Height() - (RowYOrEnd(0) - 2)) / RowHeight();  // whole rows
    ASSERT_GT(shown, 0);
    ASSERT_LT(shown, 40) << "the pane is too tall for this test";
    const auto wheel = [&pane](int notches) {
        const int16_t step = notches > 0 ? -120 : 120;  // towards the user scrolls down
        for (int i = 0; i < std::abs(notches); ++i)
            SendMessageA(pane.Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(step)), 0);
    };
    wheel(1);
    EXPECT_EQ(pane.TopRow(), 3);
    EXPECT_EQ(pane.RowAt(RowYOrEnd(0)), 3) << "the first row shown is the fourth piece";
    wheel(100);
    EXPECT_EQ(pane.TopRow() + shown, 40) << "the last piece is the last row shown";
    wheel(-100);
    EXPECT_EQ(pane.TopRow(), 0);
}

}  // namespace
