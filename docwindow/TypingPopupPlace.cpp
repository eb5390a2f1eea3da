// The work area is already in screen coordinates (it is the main window's monitor's); the tile origin only
// serves the right edge of the word-completion pop-up, which is kept on the main window's screen-sized tile.
#include "docwindow/TypingPopupPlace.h"

#include <windows.h>

#include <algorithm>

#include "framework/DesktopUtils.h"
#include "framework/application/App.h"
#include "framework/forms/Form.h"

int32_t PopupListHeight(const TPopupScreen& screen, int32_t itemHeight, int32_t count) {
    if (itemHeight <= 0) itemHeight = 1;
    const int32_t rows = std::max<int32_t>(1, (2 * screen.height / 5) / itemHeight);
    return std::min(rows, std::max<int32_t>(count, 0)) * itemHeight + 4;
}

bool PopupGoesAbove(const TPopupScreen& screen, const TPopupAnchor& anchor, int32_t formHeight) {
    return screen.workArea.bottom < formHeight + anchor.y;
}

int32_t PopupTop(const TPopupScreen& screen, const TPopupAnchor& anchor, int32_t formHeight) {
    return PopupGoesAbove(screen, anchor, formHeight) ? anchor.y - anchor.caretHeight - formHeight : anchor.y;
}

int32_t CompletionPopupLeft(const TPopupScreen& screen, const TPopupAnchor& anchor, int32_t typedWidth,
                            int32_t formWidth, bool shown, bool sameTop, int32_t currentLeft) {
    const int32_t x = anchor.x - typedWidth - 5;
    if (shown && sameTop && x >= currentLeft) return currentLeft;
    return std::min(x, screen.origin.x + screen.width - formWidth);
}

int32_t ClipPopupLeft(const TPopupScreen& screen, const TPopupAnchor& anchor, int32_t formWidth, bool shown,
                      int32_t currentLeft) {
    if (shown) return currentLeft;
    return std::min(anchor.x, screen.workArea.right - formWidth);
}

TPopupScreen CurrentPopupScreen() {
    TPopupScreen screen;
    screen.workArea = GetWorkArea();
    screen.width = std::max(1, GetSystemMetrics(SM_CXSCREEN));
    screen.height = std::max(1, GetSystemMetrics(SM_CYSCREEN));
    TApp* app = Application();
    TForm* main = app ? app->MainForm() : nullptr;
    RECT r{};
    if (main && main->HandleAllocated() && GetWindowRect(static_cast<HWND>(main->Handle()), &r)) {
        const auto tile = [](int32_t centre, int32_t size) {
            const int32_t n = centre >= 0 ? centre / size : (centre - size + 1) / size;  // rounded down
            return n * size;
        };
        screen.origin = {tile((r.left + r.right) / 2, screen.width), tile((r.top + r.bottom) / 2, screen.height)};
    }
    return screen;
}
