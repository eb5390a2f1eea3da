// TCommandBarBand: placing the bars with the band's arrangement, the scroll buttons and the band's own surface
// where no bar covers it.
#include "dialogs/bars/CommandBarBand.h"

#include <windows.h>

#include <algorithm>

#include "dialogs/bars/BarMetrics.h"
#include "dialogs/bars/CommandBarPopups.h"
#include "dialogs/bars/ToolbarImages.h"
#include "graphics/DrawUtils.h"

namespace {

constexpr int32_t kBackCommand = kPictureScrollBack;
constexpr int32_t kForwardCommand = kPictureScrollForward;
// The pictures of the scroll buttons in a side band: up and down instead of left and right.
constexpr int32_t kUpImage = kPictureScrollUp;
constexpr int32_t kDownImage = kPictureScrollDown;

TCommandBarBand* gMainBand = nullptr;

}  // namespace

TCommandBarBand* MainCommandBand() {
    return gMainBand;
}

void SetMainCommandBand(TCommandBarBand* band) {
    gMainBand = band;
}

const TClassInfo& TCommandBarBand::StaticClass() {
    static const TClassInfo info("TCommandBarBand", &TCustomControl::StaticClass(), ClassCreator<TCommandBarBand>());
    return info;
}

TCommandBarBand::TCommandBarBand(TComponent* owner) : TCustomControl(owner) {
    SetControlStyle(ControlStyle() | csAcceptsControls | csOpaque);
    const int32_t size = ScaleToScreenDpi(24);
    for (bool forward : {false, true}) {
        auto* button = new TCommandBarButton(this);
        button->SetTag(forward ? kForwardCommand : kBackCommand);
        button->Caption = forward ? ">" : "<";
        button->ImageIndex = std::max<int32_t>(0, ImageIndexOfCommand(forward ? kForwardCommand : kBackCommand));
        button->HotFrame = true;
        button->SetBounds(0, 0, size, size);
        button->SetVisible(false);
        button->OnClick = [this, forward](TObject*) { ScrollClick(forward); };
        button->SetParent(this);
        (forward ? forward_ : back_) = button;
    }
}

void TCommandBarBand::Dispatch(TMessage& m) {
    if (m.msg == WM_ERASEBKGND) {
        m.result = 1;
        return;
    }
    TCustomControl::Dispatch(m);
    // The main window's width (or a side band's height) changed: the bars are placed for the new one.
    if (m.msg == WM_SIZE && Visible() && (Vertical() ? Height() : Width()) != arrangedLength_)
        ArrangeBars(lastRequest_);
}

void TCommandBarBand::ArrangeBars(TBandRequest request) {
    ClearBandHotState();
    const bool vertical = Vertical();
    request.scrollPosition = ScrollPosition;
    request.bandLength = vertical ? Height() : Width();
    request.scrollButtonLength = vertical ? back_->Height() : back_->Width();
    request.vertical = vertical;
    for (int n = 0; n < kBandBarCount; ++n)
        if (!Bars[n]) request.enabled[n] = false;
    lastRequest_ = request;
    arrangedLength_ = request.bandLength;
    layout_ = ArrangeBand(request);
    ScrollPosition = layout_.scrollPosition;

    int32_t height = 0;
    for (int n = 0; n < kBandBarCount; ++n)
        if (request.enabled[n]) height = std::max(height, Bars[n]->LayoutHeight());
    if (!vertical && height != Height()) SetHeight(height);

    for (int n = 0; n < kBandBarCount; ++n) {
        TCommandBar* bar = Bars[n];
        if (!bar) continue;
        const TBandPlace& place = layout_.bars[n];
        if (!place.shown) {
            bar->CloseOverflow();
            bar->SetVisible(false);
            continue;
        }
        // At the top the document bar's slot after the Help bar is sized from its left edge.
        if (!vertical && n == kDocumentBarSlot) bar->Mirrored = !layout_.scrolling && request.enabled[kHelpBar];
        const bool reopen = bar->OverflowShown();
        if (reopen) bar->CloseOverflow();
        if (vertical) {
            // A side band's bars keep the band's width; one taller than the band shows its top.
            bar->SetBounds(0, place.position, Width(), bar->LayoutHeight());
        } else {
            // A bar given less room than its length keeps the rest for its pop-up; given its room back, takes it.
            bar->Relayout(std::min(place.length, request.length[n] > 0 ? request.length[n] : place.length));
            bar->SetBounds(place.position, 0, place.length, bar->LayoutHeight());
            bar->ShiftItems(place.itemShift);
        }
        bar->SetVisible(true);
        if (reopen) bar->ShowOverflow();
    }
    back_->SetVisible(layout_.scrolling);
    forward_->SetVisible(layout_.scrolling);
    if (layout_.scrolling) {
        back_->ImageIndex = std::max<int32_t>(0, ImageIndexOfCommand(vertical ? kUpImage : kBackCommand));
        forward_->ImageIndex = std::max<int32_t>(0, ImageIndexOfCommand(vertical ? kDownImage : kForwardCommand));
        if (vertical) {
            const int32_t left = std::max(0, (Width() - back_->Width()) / 2);
            back_->MoveTo(left, layout_.backPosition);
            forward_->MoveTo(left, layout_.forwardPosition);
        } else {
            const int32_t top = std::max(0, (height - back_->Height()) / 2);
            back_->MoveTo(layout_.backPosition, top);
            forward_->MoveTo(layout_.forwardPosition, top);
        }
        back_->SetEnabled(layout_.backEnabled);
        forward_->SetEnabled(layout_.forwardEnabled);
        back_->BringToFront();
        forward_->BringToFront();
    }
    // The band, its bars and their items in one call: invalidating each control on its own (as a themed band does)
    // asked the window server once for every button.
    if (HandleAllocated()) RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void TCommandBarBand::ScrollClick(bool forward) {
    ScrollPosition = ScrollBandPosition(lastRequest_, ScrollPosition, forward);
    ArrangeBars(lastRequest_);
}

void TCommandBarBand::UpdateBars() {
    for (TCommandBar* bar : Bars)
        if (bar && bar->Visible()) bar->UpdateCommandStates();
}

void TCommandBarBand::ClearBandHotState() {
    for (TCommandBar* bar : Bars)
        if (bar) bar->ClearHotState();
}

void TCommandBarBand::CloseOverflows() {
    for (int n = kBandBarCount - 1; n >= 0; --n)
        if (Bars[n] && Bars[n]->OverflowShown()) Bars[n]->CloseOverflow();
}

void TCommandBarBand::RefreshCategoryHint() {
    TCommandBarCatHintWindow* banner = BarBannerWindow(false);
    if (!banner || !banner->Bar || !banner->HandleAllocated() || !IsWindowVisible(banner->Handle())) return;
    if (BarBannerText(*banner->Bar) == banner->Text) return;
    for (TCommandBar* bar : Bars)
        if (bar && bar->OverflowShown()) {
            bar->CloseOverflow();
            bar->ShowOverflow();
        }
}

bool TCommandBarBand::MayHide() const {
    if (IsMenuModeActive()) return false;
    for (TCommandBar* bar : Bars)
        if (bar && (bar->OverflowShown() || HasFocusWithin(bar))) return false;
    return true;
}

TControl* TCommandBarBand::ShowCommand(int32_t command) {
    for (int n = 0; n < kBandBarCount; ++n) {
        TCommandBar* bar = Bars[n];
        if (!bar || !lastRequest_.enabled[n]) continue;
        TControl* item = bar->FindItem(command);
        TCommandBar* overflow = bar->OverflowBar();
        const bool onPopup = !item && overflow && (item = overflow->FindItem(command)) != nullptr;
        if (!item) continue;
        if (!bar->Visible()) {
            ScrollPosition = n;
            ArrangeBars(lastRequest_);
        }
        if (onPopup) {
            // Arranging may have rebuilt the bar at another width.
            bar->ShowOverflow();
            TControl* again = bar->FindItem(command);
            if (!again && bar->OverflowBar()) again = bar->OverflowBar()->FindItem(command);
            return again;
        }
        return bar->FindItem(command);
    }
    return nullptr;
}

// Where no bar covers it: the bar colour, and the edge line towards the documents: at a side below the top row, at
// the top only while the band lies over them.
void TCommandBarBand::Paint() {
    HDC dc = Canvas().RequireHandle();
    const int32_t w = Width(), h = Height();
    FillRectColor(dc, RECT{0, 0, w, h}, CommandBarColor());
    if (Side == bsLeft) FillRectColor(dc, RECT{w - 1, 1, w, h}, CommandBarEdgeColor());
    if (Side == bsRight) FillRectColor(dc, RECT{0, 1, 1, h}, CommandBarEdgeColor());
    if (Side == bsTop && AutoHiding) FillRectColor(dc, RECT{0, h - 1, w, h}, CommandBarEdgeColor());
}
