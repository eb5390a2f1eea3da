// The Selection pane's window on a real document: nothing selected shows the disabled header alone, the pieces
// are listed as rows, a double click on a row takes the caret to its piece, and several rows can be chosen only
// while the pieces are locked fragments.
#include <gtest/gtest.h>

#include <windows.h>

#include "docwindow/panels/SelPanel.h"
#include "document/DocPos.h"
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
    TSelPanel* pane_ = nullptr;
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

}  // namespace
