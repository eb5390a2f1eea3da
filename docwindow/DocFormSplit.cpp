// The split document window: the live pane laid out inside the client area, the inactive pane's control showing
// the engine's picture, and the split bar with its track line.
//
// The engine lays the window out for the other pane while it paints that pane's picture (its state taken on for
// one paint, the window's updates locked), so the controls may move there and back; nothing here marks the
// picture stale on a layout. A new window size or a moved divider does.
#include "docwindow/SplitControls.h"

#include <windows.h>

#include <algorithm>

#include "document/Doc.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocFormOleDrag.h"
#include "docwindow/DocHitTest.h"
#include "docwindow/DocWindowServices.h"
#include "docwindow/SplitPanes.h"
#include "foundation/CommandIds.h"
#include "framework/application/App.h"
#include "framework/application/HintWindow.h"
#include "graphics/ServiceBitmap.h"
#include "layout/view/DocView.h"
#include "layout/view/SplitView.h"

namespace {

// The application's cursor table: north-south and west-east sizing.
constexpr int32_t kCursorUpDownSize = 3;
constexpr int32_t kCursorLeftRightSize = 5;

// Rendering from inside a paint would lay the window out while it paints: the pane asks itself afterwards.
constexpr UINT kRenderPaneMessage = WM_APP + 0x105;

TSplitState SplitStateOf(const TDocView& view) {
    return TSplitState{view.SplitOn != 0, view.SplitVertical != 0, view.SplitPosition, (view.ActivePane & 1) != 0};
}

int32_t BarThickness() {
    return DocHitMetrics().SplitterBar;
}

bool Usable(const TDocForm* form) {
    return form && form->IsUsable() && form->Doc;
}

}  // namespace

// ---- the form's layout

TRect TDocForm::LayoutSplitPanes(const TRect& client) {
    const TDocView& view = Doc->View();
    const TPaneRects panes = CalcPaneRects(client, SplitStateOf(view), BarThickness());
    ActivePaneRect = panes.live;
    InactivePaneRect = panes.inactive;
    DividerRect = panes.bar;
    if (!HandleAllocated()) return panes.live;
    if (view.SplitOn) {
        if (!InactivePane) {
            InactivePane = new TSVInactivePane(this);
            SplitBar = new TSVResizer(this);
        }
        if (InactivePane->Parent() != this) InactivePane->SetParent(this);
        if (SplitBar->Parent() != this) SplitBar->SetParent(this);
        InactivePane->SetBoundsRect(panes.inactive);
        SplitBar->SetBoundsRect(panes.bar);
        SplitBar->SetCursor(view.SplitVertical ? kCursorLeftRightSize : kCursorUpDownSize);
        InactivePane->SetVisible(true);
        SplitBar->SetVisible(true);
    } else if (InactivePane) {
        InactivePane->SetVisible(false);
        SplitBar->SetVisible(false);
    }
    return panes.live;
}

bool SwitchToPaneUnderPoint(TDocForm& form, int32_t screenX, int32_t screenY) {
    if (!Usable(&form) || !form.Doc->View().SplitOn || !form.HandleAllocated()) return false;
    POINT p{screenX, screenY};
    ScreenToClient(form.Handle(), &p);
    const TRect& r = form.InactivePaneRect;
    if (p.x < r.left || p.x >= r.right || p.y < r.top || p.y >= r.bottom) return false;
    SwitchSplitPane(*form.Doc, false);
    return true;
}

// ---- the inactive pane

TSVInactivePane::TSVInactivePane(TDocForm* form) : TCustomControl(form), form_(form) {
    SetVisible(false);
}

void TSVInactivePane::CreateWindowHandle(const TWindowParams& params) {
    TCustomControl::CreateWindowHandle(params);
    if (HandleAllocated() && !dropTarget_) {
        dropTarget_ = NewInactivePaneDropTarget(*form_);
        RegisterDropTarget(Handle(), dropTarget_);
    }
}

void TSVInactivePane::DestroyWindowHandle() {
    RevokeDropTarget(HandleAllocated() ? Handle() : nullptr, dropTarget_);
    TCustomControl::DestroyWindowHandle();
}

void TSVInactivePane::Paint() {
    if (!Usable(form_)) return;
    TDocView& view = form_->Doc->View();
    if (!view.SplitOn) return;
    if (!view.PaneBitmap || view.PaneRenderRequested) {
        if (!renderPosted_ && HandleAllocated() && PostMessageA(Handle(), kRenderPaneMessage, 0, 0))
            renderPosted_ = true;
        return;
    }
    // The picture covers the window's client area; the pane shows its own place in it.
    BitBlt(Canvas().Handle(), 0, 0, Width(), Height(), view.PaneBitmap->DC(), Left(), Top(), SRCCOPY);
}

void TSVInactivePane::Dispatch(TMessage& m) {
    switch (m.msg) {
        case kRenderPaneMessage:
            renderPosted_ = false;
            if (Usable(form_) && form_->Doc->View().SplitOn) {
                RenderInactivePane(*form_->Doc);
                Invalidate();
            }
            return;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            // The first click only makes the pane live; the caret stays where that pane had it.
            m.result = 0;
            if (Usable(form_)) SwitchSplitPane(*form_->Doc, false);
            return;
        case WM_MOUSEWHEEL:
            m.result = 0;
            if (ToolbarsCustomizing() || !Usable(form_)) return;
            SwitchToPaneUnderPoint(*form_, static_cast<int16_t>(LOWORD(m.lParam)),
                                   static_cast<int16_t>(HIWORD(m.lParam)));
            SendMessageA(form_->Handle(), WM_MOUSEWHEEL, m.wParam, m.lParam);
            return;
        default: break;
    }
    TCustomControl::Dispatch(m);
}

// ---- the split bar

TSVResizer::TSVResizer(TDocForm* form) : TCustomControl(form), form_(form) {
    SetVisible(false);
}

bool TSVResizer::SideBySide() const {
    return Usable(form_) && form_->Doc->View().SplitVertical != 0;
}

int32_t TSVResizer::AxisCoordinate(int64_t lParam) const {
    return SideBySide() ? static_cast<int16_t>(LOWORD(lParam)) : static_cast<int16_t>(HIWORD(lParam));
}

void TSVResizer::Paint() {
    HDC dc = Canvas().Handle();
    const RECT all{0, 0, Width(), Height()};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    // A line of shadow along each long side.
    RECT first = all, last = all;
    if (SideBySide()) {
        first.right = std::min<LONG>(all.right, 1);
        last.left = std::max<LONG>(0, all.right - 1);
    } else {
        first.bottom = std::min<LONG>(all.bottom, 1);
        last.top = std::max<LONG>(0, all.bottom - 1);
    }
    FillRect(dc, &first, GetSysColorBrush(COLOR_BTNSHADOW));
    FillRect(dc, &last, GetSysColorBrush(COLOR_BTNSHADOW));
}

void TSVResizer::ToggleTrackLine(int32_t offset) {
    lineDrawn_ = !lineDrawn_;
    if (!lineDrawn_) {
        HideHint();
        if (form_->HandleAllocated()) UpdateWindow(form_->Handle());
    }
    trackOffset_ = offset;
    if (form_->HandleAllocated()) {
        // Drawn over the panes and their children alike; the second inversion puts every pixel back.
        RECT r{Left(), Top(), Left() + Width(), Top() + Height()};
        if (SideBySide())
            OffsetRect(&r, offset, 0);
        else
            OffsetRect(&r, 0, offset);
        if (HDC dc = GetDCEx(form_->Handle(), nullptr, DCX_CACHE)) {
            InvertRect(dc, &r);
            ReleaseDC(form_->Handle(), dc);
        }
    }
    if (lineDrawn_) {
        const TPaneRects panes{form_->ActivePaneRect, form_->DividerRect, form_->InactivePaneRect};
        ShowHint(SplitOffsetToRatio(panes, SideBySide(), offset));
    }
}

void TSVResizer::ShowHint(int32_t ratio) {
    hintText_.clear();
    for (const char c : SplitRatioText(ratio)) hintText_ += static_cast<wchar_t>(c);
    if (!form_->HandleAllocated()) return;
    if (!hint_) {
        hint_ = new THintWindow(this);
        hint_->SetColor(SystemColor(COLOR_INFOBK));
    }
    std::wstring shown = hintText_;
    const TRect size = hint_->CalcHintRect(GetSystemMetrics(SM_CXSCREEN), shown, nullptr);
    const int32_t width = size.Width() + 2 * GetSystemMetrics(SM_CXBORDER);
    const int32_t height = size.Height() + 2 * GetSystemMetrics(SM_CYBORDER);
    // Right of the line at its middle, or below it at its middle.
    POINT at{Left() + Width(), Top() + Height() / 2 - height / 2};
    if (SideBySide())
        at.x += trackOffset_;
    else
        at = POINT{Left() + Width() / 2 - width / 2, Top() + Height() + trackOffset_};
    ::ClientToScreen(form_->Handle(), &at);
    hint_->ActivateHint({at.x, at.y, at.x + width, at.y + height}, shown);
    hint_->Repaint();
}

void TSVResizer::HideHint() {
    hintText_.clear();
    if (hint_ && hint_->HandleAllocated()) ShowWindow(hint_->Handle(), SW_HIDE);
}

void TSVResizer::EndDrag(bool apply) {
    if (!dragging_) return;
    dragging_ = false;
    if (lineDrawn_) ToggleTrackLine(trackOffset_);
    SetMouseCapture(false);  // and the Esc key it took
    if (!apply || !Usable(form_)) return;
    const TPaneRects panes{form_->ActivePaneRect, form_->DividerRect, form_->InactivePaneRect};
    TDocView& view = form_->Doc->View();
    const int32_t ratio = SplitOffsetToRatio(panes, SideBySide(), trackOffset_);
    if (ratio == view.SplitPosition) return;
    view.SplitPosition = ratio;
    RequestInactivePaneRender(*form_->Doc);
    form_->Relayout();
    InvalidateRect(form_->Handle(), nullptr, FALSE);
    if (form_->InactivePane) form_->InactivePane->Invalidate();
    Invalidate();
}

void TSVResizer::Dispatch(TMessage& m) {
    switch (m.msg) {
        case WM_LBUTTONDOWN:
            m.result = 0;
            if (!Usable(form_) || dragging_) return;
            press_ = AxisCoordinate(m.lParam);
            lineDrawn_ = false;
            ToggleTrackLine(0);
            CaptureMouse(this);  // Esc cancels the drag as it cancels any capture
            dragging_ = true;
            return;
        case WM_MOUSEMOVE:
            if (!dragging_) break;
            m.result = 0;
            {
                const TPaneRects panes{form_->ActivePaneRect, form_->DividerRect, form_->InactivePaneRect};
                const int32_t ratio = SplitOffsetToRatio(panes, SideBySide(), AxisCoordinate(m.lParam) - press_);
                const int32_t offset = SplitRatioToOffset(panes, SideBySide(), BarThickness(), ratio);
                if (offset != trackOffset_) {
                    ToggleTrackLine(trackOffset_);
                    ToggleTrackLine(offset);
                }
            }
            return;
        case WM_LBUTTONUP:
            if (dragging_) {
                EndDrag(true);
                m.result = 0;
                return;
            }
            break;
        case WM_LBUTTONDBLCLK:
            m.result = 0;
            EndDrag(false);
            RunDocWindowCommand(kCmdCloseSplit);
            return;
        case WM_CANCELMODE:
            EndDrag(false);
            break;
        case WM_CAPTURECHANGED:
            // Another window took the mouse (or the program lost the focus): the drag ends unapplied.
            if (dragging_ && reinterpret_cast<HWND>(m.lParam) != Handle()) EndDrag(false);
            break;
        default: break;
    }
    TCustomControl::Dispatch(m);
}
