// THyperBox: life, the mouse (hot and pressed links, clicks, the drag of a link with its scrolling
// timer), hints and the scroll bar.
//
// Links, hot and pressed ones included, belong to the last layout: a layout cancels the mouse state
// first (except the one a drag's own first click makes, which keeps the press and the capture), and an
// event handler may lay the box out again (or free it), so nothing of a link is used after its event.
#include "framework/panels/HyperBox.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include "foundation/numbers/Units.h"
#include "framework/interaction/ControlCursor.h"
#include "framework/interaction/DragObject.h"
#include "framework/application/Hints.h"
#include "framework/themes/ToolbarLook.h"
#include "framework/panels/ScrollBarEx.h"
#include "framework/panels/TreeViewEx.h"
#include "graphics/DrawUtils.h"
#include "graphics/Font.h"
#include "graphics/GraphicsUnit.h"

namespace {

constexpr UINT_PTR kDragTimer = 1;
constexpr UINT kDragTimerMs = 200;

}  // namespace

const TClassInfo& THyperBox::StaticClass() {
    static const TClassInfo info("THyperBox", &TCustomControl::StaticClass(), ClassCreator<THyperBox>());
    return info;
}

int32_t THyperBox::LeftMargin() {
    static const int32_t size = ScaleToScreenDpi(8);
    return size;
}

int32_t THyperBox::Indent1Size() {
    static const int32_t size = ScaleToScreenDpi(12);
    return size;
}

int32_t THyperBox::Indent2Size() {
    return 22;
}

int32_t THyperBox::ExpandBoxSize() {
    static const int32_t size = [] {
        const int32_t s = ScaleToScreenDpi(9);
        return s % 2 == 0 ? s + 1 : s;
    }();
    return size;
}

int32_t THyperBox::CheckBoxSize() {
    static const int32_t size = ScaleToScreenDpi(13);
    return size;
}

THyperBox::THyperBox(TComponent* owner) : TCustomControl(owner), TopMargin(ScaleForLargeFont(4)) {
    SetColor(CurrentToolbarLook().barColor);
    Font().SetName("Arial");
    Font().SetSize(8);
    ScrollBar = new TScrollBarEx(this);
    ScrollBar->Vertical = true;
    ScrollBar->OnChange = [this](TObject*) { ScrollBarChanged(); };
    ScrollBar->SetVisible(false);
    ScrollBar->SetParent(this);
    WheelTarget = ScrollBar;
    SetNoErase(true);
}

THyperBox::~THyperBox() {
    HotLink = nullptr;
    PressedLink = nullptr;
    FreeFonts();
}

void THyperBox::ApplyColorScheme() {
    const TToolbarLook look = CurrentToolbarLook();
    SetColor(look.barColor);
    TextColor = look.text;
    LinkColor = look.hotFrame;
    HotColor = look.darkRedMark;
    GreyColor = look.secondText;
}

HFONT THyperBox::BoxFont(bool bold, bool underline) {
    HFONT& font = fonts_[(bold ? 1 : 0) + (underline ? 2 : 0)];
    if (!font) {
        LOGFONTW lf = {};
        lf.lfHeight = -MulDiv(Font().GetSize(), ScreenPixelsPerInchY(), 72);
        lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
        lf.lfUnderline = underline ? 1 : 0;
        lf.lfCharSet = DEFAULT_CHARSET;
        const std::string name = Font().GetName();
        MultiByteToWideChar(CP_ACP, 0, name.c_str(), -1, lf.lfFaceName, LF_FACESIZE - 1);
        font = CreateFontIndirectW(&lf);
    }
    return font;
}

void THyperBox::FreeFonts() {
    for (HFONT& font : fonts_) {
        if (font) DeleteObject(font);
        font = nullptr;
    }
}

void THyperBox::MeasureText() {
    HDC dc = CreateCompatibleDC(nullptr);
    SIZE size = {0, 0};
    if (dc) {
        SelectObject(dc, BoxFont(false, false));
        GetTextExtentPoint32W(dc, L"A", 1, &size);
        DeleteDC(dc);
    }
    TextHeight = std::max<int32_t>(1, size.cy);
    if (LineHeight <= 0) LineHeight = TextHeight;
}

int32_t THyperBox::GetLineHeight() {
    if (LineHeight <= 0 || TextHeight <= 0) MeasureText();
    return LineHeight;
}

int32_t THyperBox::LinesThatFit() {
    return std::max(1, (Height() - 2 * TopMargin) / std::max(1, GetLineHeight()));
}

// A box that counts its own visible lines lays itself out again for a new height: it would otherwise paint the
// lines that fitted before, or none at all.
void THyperBox::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    const int32_t oldHeight = Height();
    TCustomControl::SetBounds(left, top, width, height);
    if (!visibleFromHeight_ || !topLineRef_ || Height() == oldHeight) return;
    Layout(layoutWidth_, topLineRef_ == &OwnTopLine ? nullptr : topLineRef_);
}

bool THyperBox::LinkActive(const THyperBoxHLink* link) const {
    if (!link) return false;
    return link == PressedLink || (link == HotLink && (!PressedLink || Dragging));
}

void THyperBox::UpdateHot() {
    THyperBoxHLink* hot = nullptr;
    if (HandleAllocated()) {
        POINT p = {};
        GetCursorPos(&p);
        const TPoint32 client = ScreenToClient({p.x, p.y});
        hot = LinkAt(client.x, client.y);
    }
    if (hot == HotLink) return;
    HotLink = hot;
    if (OnHotChange) OnHotChange(this);
    Invalidate();
}

void THyperBox::StopTimer() {
    if (TimerOn && HandleAllocated()) KillTimer(Handle(), kDragTimer);
    TimerOn = 0;
}

void THyperBox::DestroyWindowHandle() {
    StopTimer();
    TCustomControl::DestroyWindowHandle();
}

void THyperBox::ScrollBarChanged() {
    if (!ScrollSync || !topLineRef_) return;
    ScrollSync = 0;
    const auto lines = static_cast<int32_t>(lines_.size());
    const int32_t top = std::max(0, std::min(ScrollBar->Position, lines - VisibleLines));
    ScrollBar->SetPosition(top);
    if (top != *topLineRef_) {
        *topLineRef_ = top;
        Invalidate();
    }
    ScrollSync = 1;
}

// ---------------------------------------------------------------- mouse

void THyperBox::MouseMoveAt(int32_t x, int32_t y) {
    UpdateHot();
    int32_t cursor = kCursorArrow;
    if (PressedLink && DragEnabled && OnDragMove) {
        if (!Dragging && (std::abs(x - PressX) >= DragThreshold() || std::abs(y - PressY) >= DragThreshold())) {
            if (OnLinkClick && !PressedLink->Disabled) {
                TControlLifeGuard alive(this);
                startingDrag_ = true;
                try {
                    OnLinkClick(PressedLink, {PressX, PressY}, false);
                } catch (...) {
                    if (alive.Alive()) startingDrag_ = false;
                    throw;
                }
                if (!alive.Alive()) return;
                startingDrag_ = false;
                // Something else took the mouse meanwhile: no drag.
                if (!PressedLink && (!HandleAllocated() || GetCapture() != Handle())) return;
            }
            PressedLink = LinkAt(PressX, PressY);
            UpdateHot();
            Dragging = 1;
            if (HandleAllocated() && SetTimer(Handle(), kDragTimer, kDragTimerMs, nullptr)) TimerOn = 1;
        }
    }
    if (Dragging) {
        if (OnDragMove) OnDragMove(this, cursor);
    } else if (OnGetCursor) {
        if (PressedLink) {
            if (!PressedLink->Disabled) cursor = OnGetCursor(PressedLink->LinkId);
        } else if (HotLink && !HotLink->Disabled) {
            cursor = OnGetCursor(HotLink->LinkId);
        }
    }
    SetControlCursor(this, cursor);
}

void THyperBox::ButtonUp(int32_t x, int32_t y) {
    TControlLifeGuard alive(this);
    // The release may come before the move that brought the pointer there: a press on one link
    // released over another clicks neither.
    if (!Dragging) {
        UpdateHot();
        if (!alive.Alive()) return;
    }
    if (Dragging) {
        Dragging = 0;
        StopTimer();
        if (OnDragEnd) OnDragEnd(this);
    } else if (OnLinkClick && HotLink && HotLink == PressedLink && !HotLink->Disabled) {
        OnLinkClick(HotLink, {x, y}, false);
    }
    if (!alive.Alive()) return;
    PressedLink = nullptr;
    UpdateHot();
    Invalidate();
}

void THyperBox::DoubleClickAt(int32_t x, int32_t y) {
    TControlLifeGuard alive(this);
    if (OnLinkClick && HotLink && !HotLink->Disabled) OnLinkClick(HotLink, {x, y}, true);
    if (!alive.Alive()) return;
    PressedLink = nullptr;
    UpdateHot();
    Invalidate();
}

// While a link is dragged, the pointer above or below the box scrolls it, faster the farther it is.
void THyperBox::TimerTick() {
    if (!topLineRef_) return;
    POINT p = {};
    GetCursorPos(&p);
    const int32_t y = ScreenToClient({p.x, p.y}).y;
    const int32_t height = std::max(1, GetLineHeight());
    const auto lines = static_cast<int32_t>(lines_.size());
    int32_t top = *topLineRef_;
    if (y < 0 && top > 0) {
        top = std::max(0, top - std::max(1, -y / height));
    } else if (y > Height() && top + VisibleLines < lines) {
        top = std::min(lines - VisibleLines, top + std::max(1, (y - Height()) / height));
    } else {
        return;
    }
    *topLineRef_ = top;
    if (ScrollBar && ScrollBar->Visible()) {
        ScrollSync = 0;
        ScrollBar->SetPosition(top);
        ScrollSync = 1;
    }
    Invalidate();
    // A tree's lines scroll with the tree's own bar; setting it quietly keeps the drag going, where
    // its change event would lay the box out again.
    if (auto* tree = dynamic_cast<TTreeViewEx*>(Parent()); tree && tree->VertBar) {
        tree->VertBar->Position = top;
        tree->VertBar->Layout();
        tree->VertBar->Invalidate();
    }
}

void THyperBox::HintShow(TMessage& m) {
    auto* info = reinterpret_cast<THintInfo*>(m.lParam);
    m.result = 1;
    if (!info) return;
    info->ReshowTimeout = 0;
    info->HintStr.clear();
    THyperBoxHLink* link = LinkAt(info->CursorPos.x, info->CursorPos.y);
    if (OnGetLinkHint && link && !link->Disabled) OnGetLinkHint(*info, link->LinkId, link->LinkId2);
    if (!info->HintStr.empty()) {
        m.result = 0;
        info->ReshowTimeout = 300;
        info->HintData = link;
    }
}

void THyperBox::Dispatch(TMessage& m) {
    static const UINT linkCentre = RegisterWindowMessageA(kHyperBoxLinkCentreMessage);
    if (m.msg == linkCentre && linkCentre != 0) {
        const TPoint32 at = LinkCentre(static_cast<int32_t>(m.wParam));
        m.result = at.x < 0 ? -1 : MAKELONG(at.x, at.y);
        return;
    }
    switch (m.msg) {
        case WM_MOUSEMOVE: {
            TControlLifeGuard alive(this);
            TCustomControl::Dispatch(m);
            if (alive.Alive()) MouseMoveAt(PointX(m.lParam), PointY(m.lParam));
            return;
        }
        case WM_LBUTTONDOWN: {
            TControlLifeGuard alive(this);
            TCustomControl::Dispatch(m);
            if (!alive.Alive()) return;
            UpdateHot();
            PressedLink = HotLink;
            PressX = PointX(m.lParam);
            PressY = PointY(m.lParam);
            Invalidate();
            return;
        }
        case WM_LBUTTONUP: {
            TControlLifeGuard alive(this);
            TCustomControl::Dispatch(m);
            if (alive.Alive()) ButtonUp(PointX(m.lParam), PointY(m.lParam));
            return;
        }
        case WM_LBUTTONDBLCLK: {
            TControlLifeGuard alive(this);
            TCustomControl::Dispatch(m);
            if (alive.Alive()) DoubleClickAt(PointX(m.lParam), PointY(m.lParam));
            return;
        }
        case WM_TIMER:
            if (m.wParam == kDragTimer) {
                TimerTick();
                return;
            }
            break;
        // The mouse state goes before the inherited handling, whose made-up release must not click.
        case WM_CANCELMODE:
            StopTimer();
            Dragging = 0;
            PressedLink = nullptr;
            HotLink = nullptr;
            TCustomControl::Dispatch(m);
            PressedLink = nullptr;
            HotLink = nullptr;
            Invalidate();
            return;
        case FM_MOUSELEAVE:
            TCustomControl::Dispatch(m);
            if (HotLink) {
                HotLink = nullptr;
                if (OnHotChange) OnHotChange(this);
                Invalidate();
            }
            return;
        case FM_HINTSHOW: HintShow(m); return;
        // The button's release gives the capture back too (the button is up by then); anything else
        // taking it while the button is down ends the press, and a drag without a drop.
        case WM_CAPTURECHANGED:
            if ((ControlState() & csLButtonDown) && HandleAllocated() && reinterpret_cast<HWND>(m.lParam) != Handle()) {
                StopTimer();
                Dragging = 0;
                PressedLink = nullptr;
            }
            break;
        case FM_FONTCHANGED:
            FreeFonts();
            TextHeight = 0;
            break;
    }
    TCustomControl::Dispatch(m);
}
