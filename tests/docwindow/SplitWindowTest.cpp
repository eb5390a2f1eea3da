// The split document window in a real MDI child: the panes and the bar laid out in the client area, the bar's
// drag with its inverted track line and per-cent hint, cancelled without a trace, the inactive pane's click and
// wheel making it live, and the bar's double click closing the split.
#include <windows.h>

#include <vector>

#include "DocWindowFixture.h"
#include "docwindow/SplitControls.h"
#include "docwindow/SplitPanes.h"
#include "framework/panels/ScrollBarEx.h"
#include "foundation/CommandIds.h"
#include "layout/view/DocView.h"
#include "layout/view/SplitView.h"

namespace {

using docwindowtest::DocWindowFixture;

std::vector<int32_t> gRun;
void Record(int32_t id) {
    gRun.push_back(id);
}

class SplitWindowTest : public DocWindowFixture {
protected:
    TDocForm& OpenSplit() {
        std::vector<std::string> paragraphs;
        for (int i = 0; i < 60; ++i) paragraphs.push_back("Paragraph number " + std::to_string(i));
        TDocForm& form = Open(paragraphs);
        ToggleSplitView(*doc_);
        doc_->View().SplitVertical = 0;  // one pane above the other, whatever the display option says
        form.Relayout();
        Pump();
        return form;
    }
    static LPARAM At(int32_t x, int32_t y) { return MAKELPARAM(static_cast<int16_t>(x), static_cast<int16_t>(y)); }
    // The pixel at a client point of the window, as the screen shows it.
    static COLORREF PixelAt(HWND window, int32_t x, int32_t y) {
        HDC dc = GetDCEx(window, nullptr, DCX_CACHE);
        const COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(window, dc);
        return c;
    }
};

TEST_F(SplitWindowTest, ThePanesAndTheBarShareTheClientArea) {
    TDocForm& form = OpenSplit();
    ASSERT_NE(nullptr, form.InactivePane);
    ASSERT_NE(nullptr, form.SplitBar);
    const TRect client = form.WindowClientRect();
    EXPECT_EQ(client.top, form.ActivePaneRect.top);
    EXPECT_EQ(form.ActivePaneRect.bottom, form.DividerRect.top);
    EXPECT_EQ(form.DividerRect.bottom, form.InactivePaneRect.top);
    EXPECT_EQ(client.bottom, form.InactivePaneRect.bottom);
    EXPECT_NEAR(form.ActivePaneRect.Height(), form.InactivePaneRect.Height(), 1) << "a new split is 50 %";
    EXPECT_TRUE(form.InactivePane->Visible());
    EXPECT_EQ(form.InactivePaneRect, form.InactivePane->GetBoundsRect());
    EXPECT_EQ(form.DividerRect, form.SplitBar->GetBoundsRect());
    // The document and its scroll bars stay in the live pane.
    EXPECT_LE(form.ViewRect.bottom, form.ActivePaneRect.bottom);
    if (form.VertScrollBar->Visible())
        EXPECT_LE(form.VertScrollBar->Top() + form.VertScrollBar->Height(), form.ActivePaneRect.bottom);

    ToggleSplitView(*doc_);
    Pump();
    EXPECT_FALSE(form.InactivePane->Visible());
    EXPECT_FALSE(form.SplitBar->Visible());
    EXPECT_EQ(client, form.ActivePaneRect);
}

TEST_F(SplitWindowTest, TheBarsDragMovesTheDividerInHalfPerCentStepsBetweenTwentyAndEighty) {
    TDocForm& form = OpenSplit();
    TSVResizer& bar = *form.SplitBar;
    const HWND handle = bar.Handle();
    const TPaneRects panes{form.ActivePaneRect, form.DividerRect, form.InactivePaneRect};
    const int32_t thickness = form.DividerRect.Height();
    const int32_t lineX = form.DividerRect.left + form.DividerRect.Width() / 2;
    const int32_t lineY =
        form.DividerRect.top + SplitRatioToOffset(panes, false, thickness, SplitOffsetToRatio(panes, false, -20)) + 1;
    const COLORREF before = PixelAt(form.Handle(), lineX, lineY);

    SendMessageA(handle, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 1));
    EXPECT_TRUE(bar.Dragging());
    EXPECT_EQ(handle, GetCapture());
    EXPECT_EQ(L"50%", bar.HintText());
    // One step up from the middle reads 49.5 %; past the top edge it stops at 20 %.
    const int32_t step = SplitRatioToOffset(panes, false, thickness, 4950);
    SendMessageA(handle, WM_MOUSEMOVE, MK_LBUTTON, At(10, 1 + step));
    EXPECT_EQ(L"49.5%", bar.HintText());
    SendMessageA(handle, WM_MOUSEMOVE, MK_LBUTTON, At(10, 1 - 20));
    EXPECT_TRUE(bar.LineDrawn());
    EXPECT_NE(before, PixelAt(form.Handle(), lineX, lineY)) << "the inverted track line";
    SendMessageA(handle, WM_MOUSEMOVE, MK_LBUTTON, At(10, 1 - 5000));
    EXPECT_EQ(L"20%", bar.HintText());
    SendMessageA(handle, WM_MOUSEMOVE, MK_LBUTTON, At(10, 1 + 5000));
    EXPECT_EQ(L"80%", bar.HintText());
    SendMessageA(handle, WM_LBUTTONUP, 0, At(10, 1 + 5000));
    Pump();
    EXPECT_FALSE(bar.Dragging());
    EXPECT_FALSE(bar.LineDrawn());
    EXPECT_NE(handle, GetCapture());
    EXPECT_EQ(8000, doc_->View().SplitPosition);
    EXPECT_GT(form.ActivePaneRect.Height(), 3 * form.InactivePaneRect.Height());
    EXPECT_EQ(form.InactivePaneRect, form.InactivePane->GetBoundsRect());
}

TEST_F(SplitWindowTest, ACancelledDragLeavesThePositionAndNoPixel) {
    TDocForm& form = OpenSplit();
    TSVResizer& bar = *form.SplitBar;
    const HWND handle = bar.Handle();
    const TPaneRects panes{form.ActivePaneRect, form.DividerRect, form.InactivePaneRect};
    const int32_t offset = SplitRatioToOffset(panes, false, form.DividerRect.Height(), SplitOffsetToRatio(panes, false, -40));
    const int32_t x = form.DividerRect.left + 30, y = form.DividerRect.top + offset + 1;
    const COLORREF before = PixelAt(form.Handle(), x, y);
    for (const UINT end : {static_cast<UINT>(WM_CANCELMODE), static_cast<UINT>(WM_CAPTURECHANGED)}) {
        SCOPED_TRACE(end);
        SendMessageA(handle, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 1));
        SendMessageA(handle, WM_MOUSEMOVE, MK_LBUTTON, At(10, 1 - 40));
        ASSERT_TRUE(bar.LineDrawn());
        EXPECT_NE(before, PixelAt(form.Handle(), x, y));
        if (end == WM_CAPTURECHANGED) {
            SetCapture(form.Handle());  // another window takes the mouse
            ReleaseCapture();
        } else {
            SendMessageA(handle, WM_CANCELMODE, 0, 0);
        }
        EXPECT_FALSE(bar.Dragging());
        EXPECT_FALSE(bar.LineDrawn());
        EXPECT_NE(handle, GetCapture());
        EXPECT_EQ(before, PixelAt(form.Handle(), x, y)) << "the line was inverted back";
        EXPECT_EQ(5000, doc_->View().SplitPosition);
    }
}

TEST_F(SplitWindowTest, TheInactivePaneOnlySwitchesOnAClickAndScrollsOnTheWheel) {
    TDocForm& form = OpenSplit();
    TDocView& view = doc_->View();
    const uint8_t live = view.ActivePane & 1;
    // A click in the middle of the other pane makes it live and leaves the caret where that pane had it.
    const TRect other = form.InactivePaneRect;
    SendMessageA(form.InactivePane->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(other.Width() / 2, other.Height() / 2));
    Pump();
    EXPECT_NE(live, view.ActivePane & 1);
    EXPECT_EQ(0, doc_->CaretPos.ParIndex);
    EXPECT_EQ(form.ActivePaneRect, other) << "the live pane took the other pane's place";
    // The wheel over the now inactive pane switches back and scrolls that pane by the notch.
    const TRect back = form.InactivePaneRect;
    POINT screen{back.left + back.Width() / 2, back.top + back.Height() / 2};
    ClientToScreen(form.Handle(), &screen);
    const int32_t scrollBefore = view.ScrollY;
    SendMessageA(form.Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), At(screen.x, screen.y));
    Pump();
    EXPECT_EQ(live, view.ActivePane & 1);
    EXPECT_GT(view.ScrollY, scrollBefore);
}

TEST_F(SplitWindowTest, ADoubleClickOnTheBarClosesTheSplit) {
    TDocWindowServices services;
    services.executeCommand = Record;
    Install<TDocWindowServices>(services);
    gRun.clear();
    TDocForm& form = OpenSplit();
    SendMessageA(form.SplitBar->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, At(10, 1));
    EXPECT_EQ(std::vector<int32_t>{kCmdCloseSplit}, gRun);
    EXPECT_FALSE(form.SplitBar->Dragging());
}

}  // namespace
