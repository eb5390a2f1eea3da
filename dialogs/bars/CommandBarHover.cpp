// TCommandBar: what a resting pointer does. Each bar's 50 ms timer opens the overflow pop-up once the pointer has
// rested half a second on the bar (crossing it on the way elsewhere opens nothing), keeps it open while the pointer
// is on the bar, the pop-up or its banner, and shows an item's rich tooltip after three seconds. All delays are
// measured with tick counts sampled in the timer, so they are rounded up to its period.
#include "dialogs/bars/CommandBar.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "dialogs/bars/BarMetrics.h"
#include "dialogs/bars/CommandBarPopups.h"
#include "dialogs/bars/CommandBarServices.h"
#include "dialogs/bars/TooltipPlacement.h"
#include "framework/DesktopUtils.h"
#include "framework/application/App.h"
#include "framework/base/WndProcObject.h"
#include "framework/own/RichViewer.h"

namespace {

constexpr UINT kHoverPeriod = 50;
constexpr uint32_t kTooltipDelay = 3000;
constexpr uint32_t kOpenDelay = 501;
constexpr uint32_t kCloseDelay = 201;
constexpr int32_t kDocumentBar = 31;
constexpr int32_t kWorkBottomRoom = 30;

TBarPointerSampler gSampler = nullptr;

TCommandBar* HoverOwner(TCommandBar* bar) {
    return bar && bar->IsOverflowBar && bar->OwnerBar ? bar->OwnerBar : bar;
}

bool Contains(const RECT& r, TPoint32 p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

bool WindowShown(TWinControl* control) {
    return control && control->HandleAllocated() && IsWindowVisible(control->Handle());
}

RECT ScreenRectOf(TWinControl* control) {
    RECT r{};
    if (control && control->HandleAllocated()) GetWindowRect(control->Handle(), &r);
    return r;
}

RECT ScreenRectOfItem(TControl* control) {
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) return ScreenRectOf(windowed);
    const TPoint32 origin = control->ClientToScreen(TPoint32{0, 0});
    return RECT{origin.x, origin.y, origin.x + control->Width(), origin.y + control->Height()};
}

bool BannersOn() {
    const auto on = Answers<TCommandBarServices>().bannersOn;
    return on && on();
}

bool DocumentBusy() {
    const auto busy = Answers<TCommandBarServices>().documentBusy;
    return busy && busy();
}

bool HoldsItems(const TCommandBar* bar) {
    return bar && (!bar->Items().empty() || (bar->Hosted && bar->Hosted->Visible() && bar->Height() > 0));
}

// The bar's own drop-down is open, or the keyboard is in one of its combo boxes (or its pop-up's).
bool OwnsMenuOrFocus(TCommandBar* bar) {
    for (TCommandBar* b : {bar, bar->OverflowBar()}) {
        if (!b) continue;
        for (TControl* item : b->Items())
            if (auto* button = dynamic_cast<TCommandBarButton*>(item); button && button->DropDownOpen) return true;
        if (HasFocusWithin(b)) return true;
    }
    return false;
}

bool FocusInPopup(TCommandBar* bar) {
    return bar->OverflowForm() && HasFocusWithin(bar->OverflowForm());
}

}  // namespace

void SetBarPointerSampler(TBarPointerSampler sampler) {
    gSampler = sampler;
}

TBarPointer SampleBarPointer() {
    if (gSampler) return gSampler();
    TBarPointer p;
    p.now = GetTickCount();
    POINT cursor{};
    GetCursorPos(&cursor);
    p.cursor = TPoint32{cursor.x, cursor.y};
    p.appActive = Application() && Application()->Active();
    p.captured = GetCapture() != nullptr;
    return p;
}

namespace {

// The pointer as the bars' timers see it. Every bar's timer fires in the same batch of messages, and one look at
// the pointer serves them all: under Wine each look is a round of server calls, and ten bars looked twice each,
// twenty times a second, in an idle program.
TBarPointer TimerPointer() {
    static TBarPointer last;
    static LONG lastTime = 0;
    static bool kept = false;
    const LONG time = GetMessageTime();
    if (gSampler || !kept || time != lastTime) {
        last = SampleBarPointer();
        lastTime = time;
        kept = !gSampler;
    }
    return last;
}

}  // namespace

bool IsMenuModeActive() {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (GetGUIThreadInfo(GetCurrentThreadId(), &info) &&
        (info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE | GUI_SYSTEMMENUMODE)) != 0)
        return true;
    HWND focus = GetFocus();
    if (!focus) return false;
    // A bar's combo box with its list open: the focus is in the box or its edit part.
    for (HWND window = focus; window; window = GetParent(window))
        if (dynamic_cast<TCommandBarComboBox*>(FindControl(window)))
            return SendMessageA(window, CB_GETDROPPEDSTATE, 0, 0) != 0;
    return false;
}

bool HasFocusWithin(TWinControl* control) {
    if (!control || !control->HandleAllocated()) return false;
    HWND focus = GetFocus();
    if (!focus) return false;
    HWND window = control->Handle();
    if (focus == window || IsChild(window, focus)) return true;
    // A combo box's list is a top-level window of its own.
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    for (HWND w = focus; w; w = GetParent(w))
        if (GetComboBoxInfo(w, &info) && (info.hwndList == focus || info.hwndItem == focus) &&
            (w == window || IsChild(window, w)))
            return true;
    return false;
}

void StartBarHover(TCommandBar* bar, TControl* control) {
    bar = HoverOwner(bar);
    if (!bar || !bar->RichTooltips || !control) return;
    const TBarPointer p = SampleBarPointer();
    if (p.captured) return;
    // A separator has something to say only while the toolbars are customised.
    if (auto* button = dynamic_cast<TCommandBarButton*>(control); button && button->IsSeparator && !ToolbarsCustomizing())
        return;
    bar->HoveredControl = control;
    bar->HoveredCommand = control->Tag();
    bar->HoverStart = std::max<uint32_t>(p.now, 1);
}

void ClearBarHotState(TCommandBar* bar) {
    bar = HoverOwner(bar);
    if (!bar) return;
    bar->HoverStart = 0;
    bar->HoveredControl = nullptr;  // a rebuild frees the items
    TCommandBarExtHintWindow* tip = BarTooltipWindow(false);
    if (tip && tip->Bar == bar) {
        tip->HideTooltip();
        tip->Bar = nullptr;
        if (const auto shown = Answers<TCommandBarServices>().tooltipShown) shown(0);
    }
}

bool IsBarShowingTooltip(const TCommandBar* bar) {
    bar = HoverOwner(const_cast<TCommandBar*>(bar));
    const TCommandBarExtHintWindow* tip = BarTooltipWindow(false);
    return bar && tip && tip->Bar == bar;
}

std::string ShownBarTooltip() {
    TCommandBarExtHintWindow* tip = BarTooltipWindow(false);
    if (!tip || !tip->Bar || !WindowShown(tip)) return {};
    return tip->Viewer->Text();
}

TCommandBar* BarTooltipOwner() {
    TCommandBarExtHintWindow* tip = BarTooltipWindow(false);
    return tip && WindowShown(tip) ? tip->Bar : nullptr;
}

TCommandBar* TCommandBar::OverflowBar() const {
    return overflowForm_ ? overflowForm_->Bar : nullptr;
}

bool TCommandBar::HasCategoryBanner() const {
    return CategoryBanner;
}

// The pop-up under a bar of the top band continues the bar when it shows items or a banner: no line between them.
bool TCommandBar::PopupJoinsBar() const {
    return BandAtTop && !IsOverflowBar && HasCategoryBanner() && overflowShown_ &&
           (HoldsItems(OverflowBar()) || BannersOn());
}

bool TCommandBar::IsCursorInside(int32_t margin) const {
    if (!HandleAllocated()) return false;
    RECT r = ScreenRectOf(const_cast<TCommandBar*>(this));
    InflateRect(&r, -margin, -margin);
    return Contains(r, SampleBarPointer().cursor);
}

namespace {

// One hover timer serves every bar: a timer of each bar's own woke the program ten times as often, and under Wine
// each wake costs the idle pass a round of server calls.
std::vector<TCommandBar*>& TickingBars() {
    static std::vector<TCommandBar*> bars;
    return bars;
}
UINT_PTR gBarsTimer = 0;

bool Ticking(TCommandBar* bar) {
    const std::vector<TCommandBar*>& bars = TickingBars();
    return std::find(bars.begin(), bars.end(), bar) != bars.end();
}

void CALLBACK BarsTimerProcedure(HWND, UINT, UINT_PTR, DWORD) {
    // A tick may take bars away (a tooltip's command rebuilding them): each is asked for only while it still ticks.
    const std::vector<TCommandBar*> bars = TickingBars();
    for (TCommandBar* bar : bars)
        if (Ticking(bar)) bar->Tick();
}

}  // namespace

void StopBarTicks(TCommandBar* bar) {
    std::vector<TCommandBar*>& bars = TickingBars();
    bars.erase(std::remove(bars.begin(), bars.end(), bar), bars.end());
    if (bars.empty() && gBarsTimer) {
        KillTimer(nullptr, gBarsTimer);
        gBarsTimer = 0;
    }
}

void TCommandBar::CreateWnd() {
    TCustomControl::CreateWnd();
    if (IsOverflowBar || Ticking(this)) return;
    TickingBars().push_back(this);
    if (!gBarsTimer) gBarsTimer = SetTimer(nullptr, 0, kHoverPeriod, &BarsTimerProcedure);
}

void TCommandBar::DestroyWnd() {
    StopBarTicks(this);
    TCustomControl::DestroyWnd();
}

void TCommandBar::Tick() {
    const TBarPointer p = TimerPointer();
    UpdateOverflow(p.now);
    TCommandBarExtHintWindow* tip = BarTooltipWindow(false);
    const bool owns = tip && tip->Bar == this;
    if (HoverStart > 0 && p.now - HoverStart > kTooltipDelay && p.appActive && !owns && !p.captured) {
        if (IsMenuModeActive()) return ClearBarHotState(this);
        ShowTooltip(p);
        return;
    }
    if (owns && (!HoveredControl || !Contains(ScreenRectOfItem(HoveredControl), p.cursor))) ClearBarHotState(this);
}

void TCommandBar::ShowTooltip(const TBarPointer& p) {
    const auto text = Answers<TCommandBarServices>().tooltip;
    if (!text || !HoveredControl) return;
    const std::string tooltip = text(HoveredCommand);
    if (tooltip.empty()) return;
    if (Application()) Application()->CancelHint();
    TCommandBarExtHintWindow* tip = BarTooltipWindow(true);
    if (tip->Bar && tip->Bar != this) ClearBarHotState(tip->Bar);
    tip->Bar = this;
    tip->SetTooltipText(tooltip);
    TTooltipPlacement place;
    place.width = tip->Viewer->Width() + 2;  // and the border
    place.height = tip->Viewer->Height() + 2;
    const RECT bar = ScreenRectOf(this);
    place.bar = TRect{bar.left, bar.top, bar.right, bar.bottom};
    place.work = GetWorkAreaOf(place.bar);
    place.cursor = p.cursor;
    place.sideBand = !BandAtTop;
    place.rightBand = Mirrored;
    place.overflowAllowed = OverflowAllowed;
    place.tooltipAtTop = TooltipAtTop;
    place.categoryBanner = HasCategoryBanner();
    place.bannersOn = BannersOn();
    place.overflowHoldsItems = HoldsItems(OverflowBar());
    place.popupShown = overflowShown_ && WindowShown(overflowForm_);
    const RECT popup = ScreenRectOf(overflowForm_);
    place.popup = TRect{popup.left, popup.top, popup.right, popup.bottom};
    TCommandBarCatHintWindow* banner = BarBannerWindow(false);
    place.bannerShown = place.bannersOn && banner && banner->Bar == this && WindowShown(banner);
    if (place.bannerShown) place.banner = banner->Rect;
    const TPoint32 at = PlaceBarTooltip(place);
    tip->ShowAt(at.x, at.y);
    if (const auto shown = Answers<TCommandBarServices>().tooltipShown) shown(HoveredCommand);
}

void TCommandBar::UpdateOverflow(uint32_t now) {
    if (!OverflowAllowed) return;
    const TBarPointer p = TimerPointer();
    HWND root = HandleAllocated() ? GetAncestor(Handle(), GA_ROOT) : nullptr;
    if (!WindowShown(this) || !root || !IsWindowEnabled(root) || !p.appActive) return CloseOverflow();
    // While the toolbars are customised only the bar being edited shows its pop-up, whatever the pointer does.
    if (ToolbarsCustomizing()) {
        const auto customized = Answers<TCommandBarServices>().customizedBar;
        if (!customized || customized() != BarNumber() || IsOverflowBar) return CloseOverflow();
        if (!overflowShown_) return ShowOverflow();
        // Shown again, in front and without the activation, should anything have hidden or covered them.
        const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW;
        if (overflowForm_->HandleAllocated() && OverflowBar()->Height() > 0)
            SetWindowPos(overflowForm_->Handle(), HWND_TOPMOST, 0, 0, 0, 0, flags);
        TCommandBarCatHintWindow* banner = BarBannerWindow(false);
        if (BannersOn() && banner && banner->Bar == this && HasCategoryBanner() && !banner->Text.empty() &&
            banner->HandleAllocated())
            SetWindowPos(banner->Handle(), HWND_TOPMOST, 0, 0, 0, 0, flags);
        return;
    }

    const RECT bar = ScreenRectOf(this);
    const bool onBar = Contains(bar, p.cursor);
    const bool onPopup =
        overflowShown_ && WindowShown(overflowForm_) && Contains(ScreenRectOf(overflowForm_), p.cursor);
    TCommandBarCatHintWindow* banner = BarBannerWindow(false);
    const bool onBanner =
        banner && banner->Bar == this && WindowShown(banner) && Contains(ScreenRectOf(banner), p.cursor);
    const bool menu = IsMenuModeActive();
    const bool ownMenu = menu && OwnsMenuOrFocus(this);
    if (!onBar && !onPopup && !onBanner && !ownMenu) {
        if (!overflowShown_) {
            OverflowEnterTick = 0;
            return;
        }
        if (p.captured || FocusInPopup(this)) return;
        if (menu) return CloseOverflow();
        if (OverflowLeaveTick == 0)
            OverflowLeaveTick = std::max<uint32_t>(now, 1);
        else if (now - OverflowLeaveTick >= kCloseDelay)
            CloseOverflow();
        return;
    }
    OverflowLeaveTick = 0;
    if (overflowShown_) return;
    RECT inner = bar;
    InflateRect(&inner, -BarMetrics().buttonGap, -BarMetrics().buttonGap);
    if (!Contains(inner, p.cursor)) return;
    if (OverflowEnterTick == 0) {
        OverflowEnterTick = std::max<uint32_t>(now, 1);
        return;
    }
    if (now - OverflowEnterTick >= kOpenDelay && !(menu && !ownMenu) && !p.captured && !DocumentBusy()) ShowOverflow();
}

void TCommandBar::ShowOverflow() {
    if (!OverflowAllowed || overflowShown_ || !overflowForm_ || !GetHandle()) return;
    overflowShown_ = true;
    const bool banners = BannersOn();
    TCommandBarCatHintWindow* banner = nullptr;
    if (banners) {
        banner = BarBannerWindow(true);
        if (banner->Bar && banner->Bar != this) banner->Bar->CloseOverflow();
    }
    TCommandBar* overflow = OverflowBar();
    overflow->Mirrored = Mirrored;
    overflow->UpdateCommandStates();
    // The pop-up and the banner stand outside the band but answer a right click with the band's menu.
    TComponent* menu = BarContextMenu(this);
    overflowForm_->SetPopupMenu(menu);
    if (banner) banner->SetPopupMenu(menu);
    if (BandAtTop) RepaintBottomLine();

    const RECT bar = ScreenRectOf(this);
    const TRect work = GetWorkAreaOf(TRect{bar.left, bar.top, bar.right, bar.bottom});
    int32_t width = bar.right - bar.left;
    if (!BandAtTop && !HoldsItems(overflow) && banners && banner) {
        banner->Bar = this;
        banner->Place(TRect{0, 0, 0, 0});
        width = banner->Rect.right - banner->Rect.left - 12 + 50;
    } else if (!BandAtTop) {
        width = overflow->Width();
        // The banner above the pop-up keeps room for its text.
        if (banners && banner && HasCategoryBanner()) {
            banner->Bar = this;
            banner->Place(TRect{0, 0, 0, 0});
            width = std::max<int32_t>(width, banner->Rect.right - banner->Rect.left - 12 + 30);
        }
    }
    const int32_t height = overflow->Height();
    int32_t x = bar.left, y = bar.bottom;
    if (!BandAtTop) {
        x = Mirrored ? bar.left + 1 - width : bar.right - 1;
        y = std::min<int32_t>(bar.top, work.bottom - height - kWorkBottomRoom - (banners ? kWorkBottomRoom : 0));
    } else if (BarNumber() == kDocumentBar && HoldsItems(overflow)) {
        y -= 1;
    }
    overflow->SetBounds(0, 0, width, height);
    overflowForm_->SetBounds(x, y, width, height);
    if (height > 0) {
        // A top-most form shows without taking the activation.
        overflowForm_->SetVisible(true);
        RedrawWindow(overflowForm_->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    if (banners && banner) {
        banner->Bar = this;
        banner->Place(TRect{x, y, x + width, y + height});
        if (HasCategoryBanner() && !banner->Text.empty())
            banner->ShowNoActivate();
        else
            banner->HideBanner();
    }
    OverflowEnterTick = OverflowLeaveTick = 0;
}

void TCommandBar::CloseOverflow() {
    if (overflowShown_) {
        if (TCommandBarCatHintWindow* banner = BarBannerWindow(false); banner && banner->Bar == this) {
            banner->HideBanner();
            banner->Bar = nullptr;
        }
        overflowForm_->SetVisible(false);
        overflowShown_ = false;
        if (TCommandBar* overflow = OverflowBar()) overflow->ClearHotState();
        if (BandAtTop) RepaintBottomLine();
    }
    ClearBarHotState(this);
    OverflowEnterTick = OverflowLeaveTick = 0;
}

void TCommandBar::RepaintBottomLine() {
    if (!HandleAllocated()) return;
    RECT r{0, Height() - 3, Width(), Height()};
    InvalidateRect(Handle(), &r, FALSE);
    UpdateWindow(Handle());
}
