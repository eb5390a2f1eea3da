// Middle-button auto-scroll of the document window: the origin mark drawn where the button went down, and the
// step the main window's timer runs, which moves the view by a twentieth of the pointer's distance from that
// origin on each axis beyond a dead zone. The mark is the one drawing that does not toggle: it is taken away by
// invalidating its square, so a scroll erases it first (the invalid square moves with the scrolled pixels) and
// draws it again over the new paint.
#include <windows.h>

#include <cmath>
#include <cstdlib>

#include "document/Doc.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocFormMouse.h"
#include "framework/application/App.h"
#include "layout/view/DocView.h"

namespace {

constexpr int32_t kCursorWheelOrigin = 39;  // "WhlScl11Stat"
constexpr int32_t kMarkOffset = 15;         // the mark's top-left lies this far up and left of the origin
constexpr int32_t kMarkSquare = 32;

RECT MarkSquare(const TPoint32& origin) {
    const LONG left = origin.x - kMarkOffset, top = origin.y - kMarkOffset;
    return RECT{left, top, left + kMarkSquare, top + kMarkSquare};
}

}  // namespace

int32_t MiddleScrollStep(int32_t distance) {
    if (std::abs(distance) <= kWheelDeadZone) return 0;
    return static_cast<int32_t>(std::lround(distance * 0.05));
}

void TDocForm::DrawAutoScrollMark() {
    if (AutoScrollMarkShown || !HandleAllocated()) return;
    HCURSOR mark = Application() ? Application()->GetCursorHandle(kCursorWheelOrigin) : nullptr;
    if (!mark) return;
    if (HDC dc = GetDC(Handle())) {
        DrawIconEx(dc, AutoScrollOrigin.x - kMarkOffset, AutoScrollOrigin.y - kMarkOffset, mark, 0, 0, 0, nullptr,
                   DI_NORMAL);
        ReleaseDC(Handle(), dc);
    }
    AutoScrollMarkShown = 1;
}

void TDocForm::EraseAutoScrollMark() {
    if (!AutoScrollMarkShown) return;
    AutoScrollMarkShown = 0;
    if (!HandleAllocated()) return;
    const RECT square = MarkSquare(AutoScrollOrigin);
    InvalidateRect(Handle(), &square, FALSE);
}

// A mark a paint took away is drawn again even while the view rests.
bool TDocForm::StepMiddleAutoScroll() {
    if (!(Flags & dmfMiddleAutoScroll) || !IsUsable() || !HandleAllocated()) return false;
    POINT cursor{};
    if (!GetCursorPos(&cursor)) return false;
    POINT origin{AutoScrollOrigin.x, AutoScrollOrigin.y};
    ::ClientToScreen(Handle(), &origin);
    TDoc& doc = *Doc;
    const TDocView& view = doc.View();
    int32_t x = view.ScrollX + MiddleScrollStep(cursor.x - origin.x);
    int32_t y = view.ScrollY + MiddleScrollStep(cursor.y - origin.y);
    doc.ClampScrollPos(x, y);
    if (x == view.ScrollX && y == view.ScrollY) {
        DrawAutoScrollMark();
        return false;
    }
    EraseAutoScrollMark();
    doc.ScrollTo(x, y);
    UpdateScrollBars();
    UpdateWindow(Handle());  // the mark goes over the finished paint, not under a later one
    DrawAutoScrollMark();
    return true;
}
