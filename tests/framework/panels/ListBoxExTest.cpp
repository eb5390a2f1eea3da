// The themed list boxes: the own scroll bar over the right border once the items outgrow the list,
// its steps moving the list, and the erasing below the last item.
#include <windows.h>

#include <string>

#include "PanelTestFixture.h"
#include "framework/panels/ListBoxEx.h"
#include "framework/panels/PanelServices.h"
#include "framework/panels/ScrollBarEx.h"

namespace {

class ListBoxExTest : public PanelTest {
protected:
    static void Fill(TListBox* list, int n) {
        for (int i = 0; i < n; ++i) list->Items().Add("Item " + std::to_string(i));
    }
    void Paint(TWinControl* control) {
        RedrawWindow(control->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        app->ProcessMessages();
    }
};

TEST_F(ListBoxExTest, OneItemMoreThanFitsShowsTheBarOverTheRightBorder) {
    auto* list = Add<TListBoxEx>(30, 20, 200, 120);
    Show();
    EXPECT_EQ(GetWindowLongA(list->Handle(), GWL_STYLE) & WS_VSCROLL, 0);
    const int fit = list->Height() / list->GetItemHeight();
    Fill(list, fit);
    Paint(list);
    TScrollBarEx* bar = list->ScrollBar();
    EXPECT_FALSE(list->NeedsScrollBar());
    EXPECT_FALSE(bar->Visible());
    list->Items().Add("One more");
    Paint(list);
    EXPECT_TRUE(list->NeedsScrollBar());
    ASSERT_TRUE(bar->Visible());
    EXPECT_EQ(bar->Parent(), form.get());
    const int border = (list->Width() - list->GetClientWidth()) / 2;
    EXPECT_EQ(bar->Left(), 30 + 200 - border - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(bar->Top(), 20 + (120 - list->GetClientHeight()) / 2);
    EXPECT_EQ(bar->Height(), list->GetClientHeight());
    EXPECT_EQ(bar->Max, fit + 1);
    EXPECT_EQ(bar->PageSize, fit);
    EXPECT_EQ(bar->LargeChange, fit - 1);
    EXPECT_TRUE(IsWindowVisible(bar->Handle()));
    EXPECT_EQ(list->WheelTarget, bar);
    // Two columns: no bar.
    list->SetColumns(2);
    Paint(list);
    EXPECT_FALSE(bar->Visible());
}

TEST_F(ListBoxExTest, TheBarMovesTheListAndFollowsIt) {
    auto* list = Add<TListBoxEx>(30, 20, 200, 120);
    Show();
    Fill(list, 40);
    Paint(list);
    TScrollBarEx* bar = list->ScrollBar();
    ASSERT_TRUE(bar->Visible());
    // A wheel notch at three lines: SmallChange × 3, as the wheel routing moves the bar.
    bar->SmallChange = 1;
    for (int line = 0; line < 3; ++line) bar->WheelLine(+1);
    EXPECT_EQ(list->GetTopIndex(), 3);
    // A click on the bar's down arrow steps the list by one.
    const int g = GetSystemMetrics(SM_CXVSCROLL);
    Mouse(bar->Handle(), WM_LBUTTONDOWN, g / 2, bar->Height() - g / 2);
    Mouse(bar->Handle(), WM_LBUTTONUP, g / 2, bar->Height() - g / 2);
    EXPECT_EQ(list->GetTopIndex(), 4);
    // The list scrolled by itself: the bar takes its position at the next paint.
    list->SetTopIndex(20);
    Paint(list);
    EXPECT_EQ(bar->Position, 20);
}

TEST_F(ListBoxExTest, AHiddenListHidesItsBar) {
    auto* list = Add<TListBoxEx>(30, 20, 200, 60);
    Show();
    Fill(list, 30);
    Paint(list);
    ASSERT_TRUE(list->ScrollBar()->Visible());
    list->Hide();
    app->ProcessMessages();
    EXPECT_FALSE(list->ScrollBar()->Visible());
}

TEST_F(ListBoxExTest, TheNonFlickListErasesOnlyBelowItsItems) {
    TPanelServices services = Answers<TPanelServices>();
    services.paletteBackground = [] { return TColorValue{0x00C0FF}; };
    const TPanelServices previous = Install<TPanelServices>(services);
    auto* list = Add<TNonFlickListBox>(30, 20, 200, 200);
    list->BackgroundColor = kListPaletteBackground;
    Show();
    Fill(list, 3);
    const int itemHeight = list->GetItemHeight();
    const int width = list->GetClientWidth();
    const int height = list->GetClientHeight();
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, width, height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(SendMessageA(list->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
    EXPECT_EQ(GetPixel(dc, 5, 3 * itemHeight - 1), 0u) << "behind the items nothing is erased";
    EXPECT_EQ(GetPixel(dc, 5, 3 * itemHeight), 0x00C0FFu);
    EXPECT_EQ(GetPixel(dc, width - 1, height - 1), 0x00C0FFu);
    // A plain RGB value is taken as it is.
    list->BackgroundColor = 0x123456;
    SendMessageA(list->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    EXPECT_EQ(GetPixel(dc, 5, height - 1), 0x123456u);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    Install<TPanelServices>(previous);
}

}  // namespace
