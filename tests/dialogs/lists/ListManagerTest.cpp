// The lists pane in a plain parent window: lists carried by paragraphs come first, then those only a style
// carries, filtered by kind; without lists one disabled "<No list in document>"; selecting a list selects its
// paragraphs, and a list without paragraphs says so.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/lists/ListGallery.h"
#include "dialogs/lists/ListManager.h"
#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/lists/AutoList.h"
#include "foundation/OptionsScope.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/ListBox.h"
#include "framework/own/PaintBox.h"
#include "framework/own/Panel.h"
#include "tests/formats/RtfReaderSupport.h"

namespace listmanagertest {

namespace {

std::vector<std::string> gBoxes;
int RecordBox(const std::string& text, TMsgKind, uint16_t) {
    gBoxes.push_back(text);
    return mrOK;
}

// ls1: a numbered list on the second and third paragraphs; ls2: an outline list only the style "Listed" carries.
const char* const kRtf =
    "{\\rtf1\\ansi{\\stylesheet{\\s0 Normal;}{\\s1\\ls2\\ilvl0 Listed;}}"
    "{\\*\\listtable{\\list\\listsimple1{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}\\fi-360\\li720}\\listid1}"
    "{\\list{\\listlevel\\levelnfc4{\\leveltext\\'02\\'00);}}{\\listlevel\\levelnfc2{\\leveltext\\'02\\'01);}}"
    "\\listid2}}{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}"
    "{\\listoverride\\listid2\\listoverridecount0\\ls2}}"
    "\\pard plain\\par\\pard\\ls1 one\\par\\pard\\ls1 two\\par\\pard last\\par}";

class ListManagerTest : public testing::Test {
protected:
    void SetUp() override {
        gBoxes.clear();
        window_ = CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPEDWINDOW, 0, 0, 260, 420, nullptr, nullptr, nullptr,
                                  nullptr);
        ASSERT_NE(nullptr, window_);
        host_ = new TPanel(nullptr);
        host_->SetBounds(0, 0, 240, 400);
        host_->SetParentWindow(window_);
        pane_ = CreateListManager(host_);
    }
    void TearDown() override {
        delete host_;
        DestroyWindow(window_);
    }

    TOptionsScope options_;
    TSeamScope<TAskUserServices> boxes_{{&RecordBox}};
    HWND window_ = nullptr;
    TPanel* host_ = nullptr;
    TListManager* pane_ = nullptr;
};

}  // namespace

TEST_F(ListManagerTest, TheFilterChoosesTheListsShownParagraphListsFirst) {
    const rtftest::TReadResult read = rtftest::ReadRtfText(kRtf);
    ASSERT_TRUE(read.Ok);
    TDoc& doc = *read.Doc;
    ASSERT_EQ(2, doc.AutoLists.Count());
    struct TCase {
        uint8_t filter;
        std::vector<int> kinds;  // of the lists shown, in order
    };
    const TCase cases[] = {{kListFilterAll, {gkNumbered, gkOutline}},
                           {gkNumbered, {gkNumbered}},
                           {gkOutline, {gkOutline}},
                           {gkBulleted, {}}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.filter));
        // The filter chosen in the pane's own combo box, as the user does it.
        pane_->Fill(&doc);
        SendMessageA(pane_->FilterCmbBx->Handle(), CB_SETCURSEL, c.filter, 0);
        SendMessageA(pane_->Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(pane_->FilterCmbBx->Handle()), CBN_SELENDOK),
                     reinterpret_cast<LPARAM>(pane_->FilterCmbBx->Handle()));
        EXPECT_EQ(c.filter, Options().view.lstManShowLists);
        ASSERT_EQ(c.kinds.size(), pane_->Lists().size());
        for (size_t i = 0; i < c.kinds.size(); ++i) EXPECT_EQ(c.kinds[i], pane_->Lists()[i]->GetListKind()) << i;
        if (c.kinds.empty()) {
            ASSERT_EQ(1, pane_->ListBx->Items().Count());
            EXPECT_EQ("<No list in document>", pane_->ListBx->Items().Get(0));
            EXPECT_FALSE(pane_->ListBx->Enabled());
            pane_->SelectListParagraphs();  // nothing to act on
            EXPECT_TRUE(gBoxes.empty());
        }
        UpdateWindow(pane_->ListBx->Handle());  // the thumbnails paint without fault
    }
}

TEST_F(ListManagerTest, SelectingAListSelectsItsParagraphsOrSaysItHasNone) {
    const rtftest::TReadResult read = rtftest::ReadRtfText(kRtf);
    ASSERT_TRUE(read.Ok);
    TDoc& doc = *read.Doc;
    Options().view.lstManShowLists = kListFilterAll;
    pane_->Fill(&doc);
    ASSERT_EQ(2u, pane_->Lists().size());
    pane_->ListBx->SetItemIndex(0);
    // A double click on the item, as the list box reports it.
    HWND box = pane_->ListBx->Handle();
    SendMessageA(pane_->Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), LBN_DBLCLK), reinterpret_cast<LPARAM>(box));
    ASSERT_NE(nullptr, doc.Selection);
    const TDocRangeRec* first = doc.Selection->GetRange(0);
    const TDocRangeRec* last = doc.Selection->GetRange(doc.Selection->GetCount() - 1);
    EXPECT_EQ(1, first->StartPos.ParIndex);
    EXPECT_EQ(2, last->EndPos.ParIndex);
    EXPECT_TRUE(gBoxes.empty());

    pane_->ListBx->SetItemIndex(1);  // the list only the style carries
    TCompoundFragment ranges;
    EXPECT_FALSE(pane_->GetListParagraphs(1, ranges));
    pane_->SelectListParagraphs();
    ASSERT_EQ(1u, gBoxes.size());
    EXPECT_EQ(
        "This list actually includes no paragraphs, or such paragraphs are part of currently unavailable "
        "portions of this document.",
        gBoxes[0]);
}

// Each item shows its caption and a thumbnail: the painted list box holds ink in the thumbnail's area.
TEST_F(ListManagerTest, ItemsPaintTheirThumbnails) {
    const rtftest::TReadResult read = rtftest::ReadRtfText(kRtf);
    ASSERT_TRUE(read.Ok);
    Options().view.lstManShowLists = kListFilterAll;
    ShowWindow(window_, SW_SHOWNOACTIVATE);
    pane_->Relayout(240, 400);
    pane_->Fill(read.Doc.get());
    HWND box = pane_->ListBx->Handle();
    RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    RECT client{};
    GetClientRect(box, &client);
    HDC screen = GetDC(box);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, client.right, client.bottom, screen, 0, 0, SRCCOPY);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    int ink = 0;
    const int32_t itemHeight = pane_->ListBx->GetItemHeight();
    for (int32_t y = 24; y < std::min<int32_t>(itemHeight, client.bottom) - 6; ++y)
        for (int32_t x = 6; x < client.right - 6; ++x)
            if (GetPixel(memory, x, y) != face && GetPixel(memory, x, y) != 0xFFFFFF) ++ink;
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(box, screen);
    EXPECT_GT(ink, 50) << "the first item's thumbnail";
}

}  // namespace listmanagertest
