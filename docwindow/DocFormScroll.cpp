// Scrolling: the window's own two scroll bars follow the view and their changes scroll the document; the
// vertical bar's browse buttons run the browse commands; while its thumb is dragged a hint names the page under
// the view's middle and its outline path; the wheel scrolls by notches and zooms with Ctrl.
#include <windows.h>

#include <algorithm>

#include "foundation/CommandIds.h"
#include "document/Doc.h"
#include "docwindow/TypingPopups.h"
#include "docwindow/DocForm.h"
#include "docwindow/SplitControls.h"
#include "docwindow/DocWindowServices.h"
#include "docwindow/ThumbTrackText.h"
#include "foundation/settings/Options.h"
#include "foundation/interaction/UserActivity.h"
#include "framework/application/App.h"
#include "framework/application/HintWindow.h"
#include "framework/panels/ScrollBarEx.h"
#include "layout/view/DocView.h"

namespace {

constexpr int32_t kLineStep = 16;
constexpr uint8_t kBrowseButtons = 0x70;

// The command of a browse button of the vertical bar (parts 4 to 6); 0 for any other part.
int32_t BrowseCommand(int32_t part) {
    return part == 4   ? kCmdPreviousBrowseObject
           : part == 5 ? kCmdSelectBrowseObject
           : part == 6 ? kCmdNextBrowseObject
                       : 0;
}

}  // namespace

int32_t TDocForm::VerticalPageStep() const {
    return std::max(ViewRect.height, 1);
}

// The bars take the view's extent and position; the engine's own update never feeds back into a scroll.
void TDocForm::UpdateScrollBars() {
    if (!Doc || !HandleAllocated() || !VertScrollBar) return;
    const TDocView& view = Doc->View();
    Flags |= dffEngineScrolling;
    const auto sync = [](TScrollBarEx* bar, int32_t extent, int32_t page, int32_t position, int32_t pageStep) {
        const int32_t max = std::max(extent - 1, 0);
        if (bar->Max == max && bar->PageSize == std::min(page, max) && bar->Position == position &&
            bar->LargeChange == pageStep)
            return;
        bar->Min = 0;
        bar->Max = max;
        bar->PageSize = page;
        bar->Position = position;
        bar->SmallChange = kLineStep;
        bar->LargeChange = pageStep;
        bar->Layout();
        if (bar->Visible()) bar->Invalidate();
    };
    sync(VertScrollBar, view.DocHeight, std::max(ViewRect.height, 0), view.ScrollY, VerticalPageStep());
    sync(HorzScrollBar, view.DocWidth, std::max(ViewRect.width, 0), view.ScrollX, std::max(ViewRect.width, 1));
    Flags &= ~dffEngineScrolling;
    // A vertical bar that comes or goes changes the view's width.
    const bool wantShown = VertBarWanted && VertScrollBar->Max > VertScrollBar->Min;
    if (wantShown != VertScrollBar->Visible() && !layingOut_) LayoutClientArea(WindowClientRect());
}

void TDocForm::ScrollBarChange(bool vertical, int32_t position) {
    if ((Flags & dffEngineScrolling) || !IsUsable()) return;
    HideRadedEzavPopup();
    TDocView& view = Doc->View();
    if (vertical) {
        const int32_t max = VertScrollBar ? VertScrollBar->Max : view.DocHeight;
        if (position > max / 10 * 9 && !view.FullyPaginated) {
            // A quarter more pages, and at least one: a short document's range grows too.
            const int32_t pages = Doc->GetPageCount();
            Doc->Paginate(pages, pages + std::max(pages / 4, 1));
        }
        Doc->SetScrollTop(position);
    } else {
        Doc->ScrollTo(position, view.ScrollY);
    }
    MarkUserActivity();
    UpdateScrollBars();
    RebuildCaret();
}

// The browse buttons name their commands in the bar's hint; the rest of the bar has none.
void TDocForm::ScrollBarHint(int32_t part) {
    if (!VertScrollBar) return;
    const int32_t id = BrowseCommand(part);
    const auto name = Answers<TDocWindowServices>().commandName;
    const std::string text = id && name ? name(id) : std::string();
    if (text == VertScrollBar->Hint()) return;
    VertScrollBar->SetHint(text);
    if (Application()) Application()->CancelHint();  // the next pause shows the new text
}

void TDocForm::ScrollBarButtonClick(int32_t button) {
    if (!IsUsable()) return;
    if (const int32_t id = BrowseCommand(button)) RunDocWindowCommand(id);
}

void TDocForm::ScrollThumbTrack() {
    if (!IsUsable() || Doc->GetPageCount() <= 1 || !VertScrollBar) return;
    TThumbTrackHint& hint = ThumbTrackHint;
    if (!(Flags & dffThumbHint)) {
        Flags |= dffThumbHint;
        hint.PageIndex = kUnsetGoalX;
        hint.Text.clear();
        hint.Window = new THintWindow(this);
        hint.Window->SetColor(static_cast<TColorValue>(0x80000018));  // clInfoBk
    }
    const int32_t page = PageAtViewMiddle(*Doc, VertScrollBar->Position + ViewRect.height / 2);
    if (page < 0) return;
    if (Doc->ViewMode == vmPageLayout && page == hint.PageIndex) return;
    hint.PageIndex = page;
    const int32_t screenWidth = GetSystemMetrics(SM_CXSCREEN);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    const std::wstring text = ThumbTrackText(*Doc, page, screenWidth * 2 / 5, dc);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    if (text == hint.Text) return;
    hint.Text = text;
    if (text.empty()) {
        if (hint.Window->HandleAllocated()) ShowWindow(hint.Window->Handle(), SW_HIDE);
        return;
    }
    std::wstring shown = text;
    TRect r = hint.Window->CalcHintRect(screenWidth / 2, shown, nullptr);
    hint.Width = std::max(hint.Width, r.Width() + 4);
    POINT corner{ViewRect.right, ViewRect.top};
    ::ClientToScreen(Handle(), &corner);
    const int32_t left = std::max<int32_t>(0, corner.x - hint.Width);
    hint.Window->ActivateHint({left, corner.y, left + hint.Width, corner.y + r.Height() + 4}, shown);
    hint.Window->Repaint();
}

void TDocForm::ScrollThumbTrackEnd() {
    if (!(Flags & dffThumbHint)) return;
    delete ThumbTrackHint.Window;
    ThumbTrackHint.Window = nullptr;
    ThumbTrackHint.Width = 0;
    Flags &= ~dffThumbHint;
}

// The bars and their callbacks, made with the window.
void TDocForm::MakeScrollBars() {
    VertScrollBar = new TScrollBarEx(this);
    VertScrollBar->Vertical = true;
    VertScrollBar->RequestedParts = kScrollArrowParts | kBrowseButtons;
    VertScrollBar->SmallChange = kLineStep;
    VertScrollBar->SetVisible(false);
    VertScrollBar->OnChange = [this](TObject*) { ScrollBarChange(true, VertScrollBar->Position); };
    VertScrollBar->OnTrack = [this](TObject*) {
        if (VertScrollBar->PressedPart == 2) ScrollThumbTrack();
    };
    VertScrollBar->OnEndScroll = [this](TObject*) { ScrollThumbTrackEnd(); };
    VertScrollBar->OnButtonClick = [this](TObject*, int32_t button) { ScrollBarButtonClick(button); };
    VertScrollBar->OnMouseMove = [this](TObject*, TShiftState, int x, int y) {
        ScrollBarHint(VertScrollBar->PartAt(x, y));
    };
    HorzScrollBar = new TScrollBarEx(this);
    HorzScrollBar->SmallChange = kLineStep;
    HorzScrollBar->SetVisible(false);
    HorzScrollBar->OnChange = [this](TObject*) { ScrollBarChange(false, HorzScrollBar->Position); };
}

void TDocForm::MouseWheel(uint8_t shift, int32_t delta, int32_t lines, int direction) {
    if (ToolbarsCustomizing() || !IsUsable()) return;
    HideRadedEzavPopup();
    if (shift == 4) {
        Wheel.Reset();
        RunDocWindowCommand(direction < 0 ? kCmdIncreaseZoomFactor10Percent : kCmdDecreaseZoomFactor10Percent);
    } else if (shift == 0 || shift == 1) {
        const int notches = Wheel.Add(delta, direction);
        const int32_t page = VerticalPageStep();
        for (int i = 0; i < notches; ++i) {
            TDocView& view = Doc->View();
            int32_t step;
            if (shift == 1 || lines == -1 || lines * kLineStep >= page) step = page;
            else step = lines * kLineStep;
            Doc->SetScrollTop(view.ScrollY + step * direction);
        }
        if (notches > 0) {
            UpdateScrollBars();
            RebuildCaret();
        }
    }
    MarkUserActivity();
}

void TDocForm::WMMouseWheel(TMessage& m) {
    // Over the inactive pane the wheel first makes it live, then scrolls it.
    if (!ToolbarsCustomizing())
        SwitchToPaneUnderPoint(*this, static_cast<int16_t>(LOWORD(m.lParam)), static_cast<int16_t>(HIWORD(m.lParam)));
    const auto raw = static_cast<int16_t>(HIWORD(m.wParam));
    const uint32_t keys = LOWORD(m.wParam);
    uint8_t shift = 0;
    if (keys & MK_SHIFT) shift |= 1;
    if (GetKeyState(VK_MENU) < 0) shift |= 2;
    if (keys & MK_CONTROL) shift |= 4;
    UINT lines = 3;
    SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    const int32_t linesValue = lines == WHEEL_PAGESCROLL ? -1 : static_cast<int32_t>(lines);
    MouseWheel(shift, raw < 0 ? -raw : raw, linesValue, raw < 0 ? 1 : -1);
    m.result = 0;
}
