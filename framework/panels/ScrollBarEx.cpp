// TScrollBarEx: the layout of its parts, the mouse, and the repeat timer of arrow and page steps.
#include "framework/panels/ScrollBarEx.h"

#include <windows.h>

#include <algorithm>

#include "graphics/GdiScope.h"

namespace {

constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kRepeatMs = 50;
// Ticks of the repeat timer before the held step starts repeating: about half a second.
constexpr int32_t kRepeatDelayTicks = 10;

int32_t LowSigned(intptr_t lParam) {
    return static_cast<int16_t>(LOWORD(lParam));
}

int32_t HighSigned(intptr_t lParam) {
    return static_cast<int16_t>(HIWORD(lParam));
}

}  // namespace

const TClassInfo& TScrollBarEx::StaticClass() {
    static const TClassInfo info("TScrollBarEx", &TCustomControl::StaticClass(), ClassCreator<TScrollBarEx>());
    return info;
}

// Double clicks arrive as plain presses, so a quick second click on an arrow steps again.
TScrollBarEx::TScrollBarEx(TComponent* owner) : TCustomControl(owner) {
    SetNoErase(true);
    SetControlStyle(ControlStyle() & ~csDoubleClicks);
}

TScrollBarEx::~TScrollBarEx() = default;

int32_t TScrollBarEx::ButtonSize() const {
    return GetSystemMetrics(Vertical ? SM_CXVSCROLL : SM_CYHSCROLL);
}

void TScrollBarEx::SetPosition(int32_t value) {
    value = std::max(Min, std::min(value, Max - PageSize + 1));
    if (value == Position) return;
    Position = value;
    Layout();
    Invalidate();
    if (OnChange) OnChange(this);
}

// The parts are cut from the far end of the bar first (end cell, extra buttons, second arrow), so
// what does not fit drops out from the extra buttons and the track keeps what is left.
void TScrollBarEx::Layout(int32_t length) {
    if (length == 0) length = Vertical ? Height() : Width();
    const int32_t g = ButtonSize();
    Max = std::max(Max, Min);
    PageSize = std::min(PageSize, Max - Min);
    Position = std::max(Min, std::min(Position, Max));
    if (RequestedParts & kScrollArrowParts) RequestedParts |= kScrollArrowParts;

    uint8_t shown = 0;
    int32_t room = length;
    if (RequestedParts & 1) {
        shown |= 0x01 | 0x08;
        room -= 2 * g;
    }
    if ((RequestedParts & 0x70) == 0x70) {
        if (3 * g <= room) {
            shown |= 0x70;
            room -= 3 * g;
        } else if (2 * g <= room) {
            shown |= 0x50;
            room -= 2 * g;
        }
        if (RequestedParts & 0x80) {
            room -= g;
            if (room >= 0) shown |= 0x80;
        }
    } else {
        for (int part = 7; part >= 4; --part) {
            if (!((RequestedParts >> part) & 1)) continue;
            room -= g;
            if (room < 0) break;
            shown |= static_cast<uint8_t>(1u << part);
        }
    }

    partRects_.fill(TRect{});
    // Intervals along the bar first; the cross extent is added at the end.
    std::array<std::pair<int32_t, int32_t>, 8> along{};
    int32_t position = length;
    for (int part = 7; part >= 3; --part) {
        if (!((shown >> part) & 1)) continue;
        along[static_cast<size_t>(part)] = {position - g, position};
        position -= g;
    }
    ThumbTravel = 0;
    if (shown & 1) {
        along[0] = {0, g};
        if (g < position) {
            shown |= 0x02 | 0x04;
            along[1] = {g, position};
            const int32_t track = position - g;
            const int32_t thumb = std::min(track, std::max(g, MulDiv(track, PageSize, Max - Min)));
            ThumbTravel = track - thumb;
            const int32_t thumbEnd =
                std::min(position, MulDiv(track - thumb, Position - Min, Max - Min - PageSize) + g + thumb);
            along[2] = {std::max(g, thumbEnd - thumb), thumbEnd};
        }
    }
    ShownParts = shown;
    for (size_t part = 0; part < 8; ++part) {
        if (!((shown >> part) & 1)) continue;
        const auto [from, to] = along[part];
        partRects_[part] = Vertical ? TRect{0, from, g, to} : TRect{from, 0, to, g};
    }
}

void TScrollBarEx::RememberRange() {
    SavedMin = Min;
    SavedMax = Max;
    SavedPage = PageSize;
}

void TScrollBarEx::RelayoutIfRangeChanged() {
    if (SavedMin == Min && SavedMax == Max && SavedPage == PageSize) return;
    Layout();
    Invalidate();
}

void TScrollBarEx::WheelLine(int32_t direction) {
    SetPosition(std::min(Position + SmallChange * direction, Max - PageSize + 1));
}

void TScrollBarEx::WheelPage(int32_t direction) {
    SetPosition(std::min(Position + LargeChange * direction, Max - PageSize + 1));
}

uint8_t TScrollBarEx::PartAt(int32_t x, int32_t y) const {
    for (int part = 7; part >= 0; --part) {
        if (!PartShown(part)) continue;
        const TRect& r = partRects_[static_cast<size_t>(part)];
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return static_cast<uint8_t>(part);
    }
    return kScrollPartNone;
}

int32_t TScrollBarEx::PartStart(int part) const {
    const TRect& r = partRects_[static_cast<size_t>(part & 7)];
    return Vertical ? r.top : r.left;
}

void TScrollBarEx::Press(int32_t x, int32_t y) {
    const uint8_t part = PartAt(x, y);
    if (part == kScrollPartNone || part == 7) return;
    HotPart = kScrollPartNone;
    PressedPart = part;
    DragStart = Along(x, y);
    DragOffset = DragStart - PartStart(part);
    SetMouseCapture(true);
    Invalidate();
    if (part == 2) {
        if (OnTrack) OnTrack(this);
    } else if (part <= 3) {
        Step();
        if (HandleAllocated() && PressedPart == part) {
            RepeatTicks = 1;
            ::SetTimer(Handle(), kRepeatTimer, kRepeatMs, nullptr);
        }
    }
}

void TScrollBarEx::Move(int32_t x, int32_t y) {
    const uint8_t part = PartAt(x, y);
    if ((PressedPart == kScrollPartNone || part == PressedPart) && part != HotPart) {
        HotPart = part;
        Invalidate();
    }
    const int32_t coordinate = Along(x, y);
    if (PressedPart == 2 && coordinate != DragStart) {
        // Past either end of the track the position stays put: a track only for a position that changed.
        const int32_t before = Position;
        SetPosition(Min + MulDiv(coordinate - PartStart(1) - DragOffset, Max - Min - PageSize, ThumbTravel));
        if (Position != before && OnTrack) OnTrack(this);
    }
}

void TScrollBarEx::Release(int32_t x, int32_t y) {
    const uint8_t pressed = PressedPart;
    // Cleared first, so that the capture change below is no loss of the capture.
    PressedPart = kScrollPartNone;
    StopRepeat();
    SetMouseCapture(false);
    if (pressed != kScrollPartNone) {
        if (pressed >= 4 && pressed <= 6 && PartAt(x, y) == pressed && OnButtonClick) OnButtonClick(this, pressed);
        Invalidate();
    }
    EndScroll();
}

// The part under the cursor decides: moving off the pressed arrow, or onto the thumb while paging,
// stops the steps until the cursor comes back.
void TScrollBarEx::Step() {
    if (!HandleAllocated()) return;
    POINT p{};
    GetCursorPos(&p);
    ::ScreenToClient(Handle(), &p);
    const uint8_t part = PartAt(p.x, p.y);
    if (part != PressedPart) return;
    switch (part) {
        case 0: SetPosition(Position - SmallChange); break;
        case 3: SetPosition(Position + SmallChange); break;
        case 1: SetPosition(Along(p.x, p.y) < PartStart(2) ? Position - LargeChange : Position + LargeChange); break;
        default: break;
    }
}

void TScrollBarEx::StopRepeat() {
    if (RepeatTicks != 0 && HandleAllocated()) ::KillTimer(Handle(), kRepeatTimer);
    RepeatTicks = 0;
}

void TScrollBarEx::EndScroll() {
    if (OnEndScroll) OnEndScroll(this);
}

void TScrollBarEx::DestroyWindowHandle() {
    StopRepeat();
    TCustomControl::DestroyWindowHandle();
}

void TScrollBarEx::Dispatch(TMessage& m) {
    static const UINT partCentre = RegisterWindowMessageA(kScrollPartCentreMessage);
    if (m.msg == partCentre && partCentre != 0) {
        m.result = -1;
        if (m.wParam < 8 && PartShown(static_cast<int>(m.wParam))) {
            const TRect& r = PartRect(static_cast<int>(m.wParam));
            m.result = MAKELONG((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        }
        return;
    }
    switch (m.msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            Press(LowSigned(m.lParam), HighSigned(m.lParam));
            m.result = 1;
            return;
        case WM_MOUSEMOVE:
            TCustomControl::Dispatch(m);
            Move(LowSigned(m.lParam), HighSigned(m.lParam));
            m.result = 1;
            return;
        case WM_LBUTTONUP:
            Release(LowSigned(m.lParam), HighSigned(m.lParam));
            m.result = 1;
            return;
        case WM_TIMER:
            if (m.wParam != kRepeatTimer) break;
            if (RepeatTicks == 0) return;
            ++RepeatTicks;
            if (RepeatTicks > kRepeatDelayTicks) Step();
            return;
        case WM_CAPTURECHANGED:
            // Our own release hands the capture to nobody; another window taking it ends the scroll.
            if (m.lParam != 0 && reinterpret_cast<HWND>(m.lParam) != Handle()) {
                StopRepeat();
                PressedPart = kScrollPartNone;
                // The other window keeps its capture; only our Esc hot key goes.
                SetMouseCapture(false);
                Invalidate();
                EndScroll();
            }
            break;
        case WM_CANCELMODE:
            StopRepeat();
            if (PressedPart != kScrollPartNone) {
                PressedPart = kScrollPartNone;
                SetMouseCapture(false);
            }
            EndScroll();
            break;
        case FM_MOUSELEAVE:
            HotPart = kScrollPartNone;
            Invalidate();
            break;
    }
    TCustomControl::Dispatch(m);
}
