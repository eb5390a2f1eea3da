// The wheel message goes to the window with the focus; it is handed to the window under the pointer
// once per notch (a flag stops a hand-over of a hand-over), or scrolls the bar or scrolling window
// the control stands for, by the system's wheel setting.
//
// A window of another program may hang: the hand-over gives up on it instead of waiting.
#include "framework/interaction/WheelRouting.h"

#include <windows.h>

#include <cstdlib>

#include "framework/base/Control.h"
#include "framework/base/ScrollingWinControl.h"
#include "framework/base/WinControl.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/ScrollBar.h"
#include "framework/panels/ScrollBarEx.h"

namespace {

bool gHandingOver = false;
constexpr UINT kHandOverTimeoutMs = 500;

int32_t WheelScrollLines() {
    UINT lines = 3;
    if (!SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0)) lines = 3;
    return lines == WHEEL_PAGESCROLL ? -1 : static_cast<int32_t>(lines);
}

bool PointerOver(TControl* control, POINT p) {
    RECT r;
    auto* windowed = dynamic_cast<TWinControl*>(control);
    if (windowed && windowed->HandleAllocated()) {
        if (!GetWindowRect(windowed->Handle(), &r)) return false;
    } else {
        if (!control->Parent() || !control->Parent()->HandleAllocated()) return false;
        const TPoint32 origin = control->Parent()->ClientToScreen({control->Left(), control->Top()});
        r = {origin.x, origin.y, origin.x + control->Width(), origin.y + control->Height()};
    }
    return PtInRect(&r, p) != 0;
}

// The passes of one wheel message over the control's scroll target; true when one did something.
bool ScrollByWheel(TControl* control, TControl* target, const TMessage& m) {
    const int32_t lines = WheelScrollLines();
    const auto distance = static_cast<int16_t>(HIWORD(m.wParam));
    const int32_t direction = distance > 0 ? -1 : 1;
    int32_t amount = std::abs(static_cast<int32_t>(distance));
    const uint8_t keys = WheelKeyState();
    if (control->WheelHandler) {
        control->WheelHandler(keys, amount, direction, lines);
        return true;
    }
    if (keys & ~1) return false;  // only Shift may be down
    auto* barEx = dynamic_cast<TScrollBarEx*>(target);
    auto* bar = dynamic_cast<TScrollBar*>(target);
    auto* scrolling = dynamic_cast<TScrollingWinControl*>(target);
    bool handled = false;
    for (; amount > 0; amount -= WHEEL_DELTA) {
        const bool page = (keys & 1) || lines == -1 ||
                          (barEx && barEx->SmallChange * lines >= barEx->LargeChange) ||
                          (bar && bar->SmallChange * lines >= bar->LargeChange);
        if (page) {
            if (barEx) {
                barEx->WheelPage(direction);
                handled = true;
            } else if (bar) {
                bar->SetPosition(bar->Position() + bar->LargeChange * direction);
                handled = true;
            } else if (scrolling) {
                // No page step is given for a scrolling window: its visible height less one line.
                TControlScrollBar& v = scrolling->VertScrollBar();
                const int32_t step = std::max<int32_t>(v.Increment(), v.ControlSize(false, false) - v.Increment());
                v.SetPosition(v.Position() + step * direction);
                handled = true;
            }
        } else if (lines > 0) {
            for (int32_t i = 0; i < lines; ++i) {
                if (barEx) {
                    barEx->WheelLine(direction);
                } else if (bar) {
                    bar->SetPosition(bar->Position() + bar->SmallChange * direction);
                } else if (scrolling) {
                    TControlScrollBar& v = scrolling->VertScrollBar();
                    v.SetPosition(v.Position() + v.Increment() * direction);
                }
            }
            handled = true;
        }
    }
    return handled;
}

}  // namespace

uint8_t WheelKeyState() {
    uint8_t keys = 0;
    if (GetKeyState(VK_SHIFT) < 0) keys |= 1;
    if (GetKeyState(VK_CONTROL) < 0) keys |= 4;
    if (GetKeyState(VK_LBUTTON) < 0) keys |= 8;
    if (GetKeyState(VK_RBUTTON) < 0) keys |= 16;
    return keys;
}

bool RouteMouseWheel(TControl* control, TMessage& m) {
    POINT p = {};
    GetCursorPos(&p);
    HWND under = WindowFromPoint(p);
    TControl* target = control->WheelTarget ? control->WheelTarget : control;
    auto* scrolling = dynamic_cast<TScrollingWinControl*>(target);
    const bool isBar = dynamic_cast<TScrollBarEx*>(target) || dynamic_cast<TScrollBar*>(target);
    if ((scrolling && scrolling->HandleAllocated() && under == scrolling->Handle()) ||
        (isBar && PointerOver(control, p))) {
        return ScrollByWheel(control, target, m);
    }
    if (control->WheelTarget && PointerOver(control->WheelTarget, p)) {
        m.result = control->WheelTarget->Perform(m.msg, m.wParam, m.lParam);
        return true;
    }
    auto* windowed = dynamic_cast<TWinControl*>(control);
    if (auto* combo = dynamic_cast<TComboBox*>(control)) {
        if (combo->EditHandle() && GetFocus() == combo->EditHandle()) return false;
    } else if (windowed && windowed->HandleAllocated() && under == windowed->Handle()) {
        return false;
    }
    if (under && !gHandingOver) {
        struct TFlag {
            TFlag() { gHandingOver = true; }
            ~TFlag() { gHandingOver = false; }
        } flag;
        DWORD_PTR answer = 0;
        SendMessageTimeoutA(under, m.msg, m.wParam, m.lParam, SMTO_ABORTIFHUNG | SMTO_NORMAL, kHandOverTimeoutMs,
                            &answer);
    }
    m.result = 0;
    return true;
}
